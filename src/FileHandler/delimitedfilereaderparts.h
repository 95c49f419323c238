#pragma once

// Internal to the delimited reader (delimitedfilereader*.cpp and the private
// headers beside them); nothing else includes it. It holds what the reader's
// parts share: the text buffers of its blocks and the small rules of bytes
// (blank text, line ends, one field's number) that finding records, splitting
// fields and parsing pieces all apply, so each rule has one place. No part of
// it is an interface: it may change with the reader at any time.

#include "Common/hugepages.h"
#include "textnumber.h"

#include <QByteArray>
#include <QString>
#include <QTextCodec>
#include <QtGlobal>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

// The block buffers are members of the reader's nested classes, so their
// types have a name outside an anonymous namespace.
namespace DelimitedReaderText {

// Text buffers are written by a read before anything looks at them, so
// growing one writes no zeros first (a vector's resize would, touching every
// page of a fresh buffer twice). A block's buffer takes huge pages of its
// own (AllocateHugeBuffer): faulted in 4 KB at a time, the first block alone
// would keep the other threads waiting while thousands of pages come in.
template <typename T>
struct UninitialisedAllocator
{
    using value_type = T;
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t n)
    {
        if (n > std::numeric_limits<size_t>::max() / sizeof(T))
            throw std::bad_alloc();
        void* data = AllocateHugeBuffer(n * sizeof(T));
        if (!data)
            throw std::bad_alloc();
        return static_cast<T*>(data);
    }
    void deallocate(T* p, size_t n) noexcept { FreeHugeBuffer(p, n * sizeof(T)); }
    template <typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    bool operator==(const UninitialisedAllocator&) const { return true; }
    bool operator!=(const UninitialisedAllocator&) const { return false; }
};

using TextBuffer = std::vector<char, UninitialisedAllocator<char>>;

// At least size bytes.
inline void GrowText(TextBuffer& buffer, size_t size)
{
    if (buffer.size() < size)
        buffer.resize(size);
}

// The values a block's pieces read, before they reach the columns: one
// buffer of huge pages for the whole block, kept from block to block, from
// which each piece takes the room of its lines as it starts. Reading into
// buffers of their own, the pieces would fault in thousands of fresh 4 KB
// pages a block (a heap gives back what is freed), costing the cores more
// than the copy into the columns.
class ValueRoom
{
public:
    ValueRoom() = default;
    ValueRoom(const ValueRoom&) = delete;
    ValueRoom& operator=(const ValueRoom&) = delete;
    ~ValueRoom() { Release(); }

    // Room for `values` values, the last block's kept where it is enough;
    // empties it. False where the memory is not there (the pieces then use
    // their own).
    bool Reserve(size_t values)
    {
        m_Taken.store(0, std::memory_order_relaxed);
        if (values <= m_Capacity)
            return true;
        Release();
        if (values > std::numeric_limits<size_t>::max() / sizeof(double))
            return false;
        m_Data = static_cast<double*>(AllocateHugeBuffer(values * sizeof(double)));
        m_Capacity = m_Data ? values : 0;
        return m_Data != nullptr;
    }
    // Room for a piece's `values` values, or null where the block needs more
    // than was reserved. Safe from several threads.
    double* Take(size_t values)
    {
        const size_t at = m_Taken.fetch_add(values, std::memory_order_relaxed);
        return values <= m_Capacity && at <= m_Capacity - values ? m_Data + at : nullptr;
    }
    // What the pieces asked for since Reserve, given or not.
    size_t Asked() const { return m_Taken.load(std::memory_order_relaxed); }
    void Release()
    {
        FreeHugeBuffer(m_Data, m_Capacity * sizeof(double));
        m_Data = nullptr;
        m_Capacity = 0;
    }

private:
    double* m_Data = nullptr;
    size_t m_Capacity = 0;
    std::atomic<size_t> m_Taken{0};
};

} // namespace DelimitedReaderText

using DelimitedReaderText::GrowText;
using DelimitedReaderText::TextBuffer;
using DelimitedReaderText::ValueRoom;

namespace ReaderParts {

// Line numbers of lines left out that a read keeps to tell them.
const int kMaxLeftOutLines = 10;

inline bool IsLineSpace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline Q_NEVER_INLINE bool IsBlankText(const char* begin, const char* end)
{
    return TextNumber::Decode(begin, end).trimmed().isEmpty();
}

// Blank after trimming, with the toolkit's idea of white space (which
// includes some non-ASCII spaces).
Q_ALWAYS_INLINE bool IsBlank(const char* begin, const char* end)
{
    for (const char* p = begin; p != end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (IsLineSpace(c))
            continue;
        if (c >= 0x80)
            return IsBlankText(begin, end);
        return false;
    }
    return true;
}

// A field read as written (TextNumber::ReadWritten), with whether it holds
// an ASCII digit though it reads as no number, whether it is blank, whether
// it is a missing sample, and whether it is a word (which a column of
// numbers holds only on a line that is no data line, or as a missing sample).
struct FieldReading
{
    TextNumber::WrittenNumber written;
    bool digits;
    bool empty;
    bool missing;
    bool word;
};

inline bool HoldsDigit(const char* begin, const char* end)
{
    for (const char* p = begin; p != end; ++p) {
        if (static_cast<unsigned>(*p - '0') < 10u)
            return true;
    }
    return false;
}

// A missing sample is never a reading. A field that reads as no number is
// one of the kinds TextNumber::WhatIsNoNumber tells: blank (no value, as R,
// pandas and the program's own files write one), a marker of a missing
// sample ("NA", "-", "#DIV/0!", "Err:502", "inf", no value), digits (a date,
// a clock time: read as 0 and told) or a word (no value). A number that is
// not finite ("nan", "inf" in any spelling, an overflow such as "1e400")
// holds no value either: a quiet NaN, told as a missing sample.
inline FieldReading ReadField(const char* begin, const char* end, unsigned groups, bool commas)
{
    FieldReading reading{TextNumber::ReadWritten(begin, end, groups, commas), false, false, false, false};
    TextNumber::WrittenNumber& written = reading.written;
    if (written.number) {
        reading.missing = !std::isfinite(written.value);
    } else if (std::isinf(written.value)) {
        reading.missing = true;
    } else {
        switch (TextNumber::WhatIsNoNumber(begin, end)) {
        case TextNumber::NoNumber::kBlank: reading.empty = true; break;
        case TextNumber::NoNumber::kMarker: reading.missing = true; break;
        case TextNumber::NoNumber::kDigits: reading.digits = true; break;
        case TextNumber::NoNumber::kWord: reading.missing = reading.word = true; break;
        }
    }
    if (reading.missing || reading.empty)
        written.value = std::numeric_limits<double>::quiet_NaN();
    return reading;
}

inline QString FieldText(const char* begin, const char* end)
{
    QString text = TextNumber::Decode(begin, end);
    text.remove(QLatin1Char('\r'));
    return text;
}

// The end of the line that starts at p (its line feed, or end) and where the
// next one starts.
inline const char* LineEnd(const char* p, const char* end, const char** next)
{
    const void* feed = std::memchr(p, '\n', static_cast<size_t>(end - p));
    if (!feed) {
        *next = end;
        return end;
    }
    *next = static_cast<const char*>(feed) + 1;
    return static_cast<const char*>(feed);
}

// Lines in [begin, end): one per line feed, and one for a last line
// without one.
inline qint64 CountLines(const char* begin, const char* end)
{
    qint64 lines = 0;
    const char* p = begin;
    // Runs of 64 bytes with a small counter, which the compiler makes vector
    // compares of.
    for (; end - p >= 64; p += 64) {
        unsigned run = 0;
        for (int k = 0; k < 64; ++k)
            run += p[k] == '\n' ? 1u : 0u;
        lines += run;
    }
    for (; p != end; ++p)
        lines += *p == '\n';
    return lines + (end != begin && end[-1] != '\n');
}

// A file cut off inside a multi-byte character: a text stream keeps the
// started character waiting for bytes that never come, so it is not part of
// the last line. (A carriage return after it reaches the stream and breaks
// the character, which then reads as invalid like any other.)
inline bool EndsInsideCharacter(const char* begin, const char* end)
{
    if (end == begin || end[-1] == '\r')
        return false;
    for (int k = 0; k < 4 && end != begin; ++k) {
        if (static_cast<unsigned char>(*--end) >= 0x80)
            return true;
    }
    return false;
}

inline QByteArray CompleteCharacters(const char* begin, const char* end)
{
    // Carriage returns go after decoding, as in a text stream: one between
    // two stray bytes ends the first (EF 0D 83 is two invalid characters,
    // not the start of one that never ends).
    const QByteArray line(begin, static_cast<int>(end - begin));
    QTextDecoder decoder(QTextCodec::codecForName("UTF-8"), QTextCodec::IgnoreHeader);
    QString text = decoder.toUnicode(line);
    text.remove(QLatin1Char('\r'));
    return text.toUtf8();
}

} // namespace ReaderParts

using ReaderParts::CompleteCharacters;
using ReaderParts::CountLines;
using ReaderParts::EndsInsideCharacter;
using ReaderParts::FieldReading;
using ReaderParts::FieldText;
using ReaderParts::HoldsDigit;
using ReaderParts::IsBlank;
using ReaderParts::IsBlankText;
using ReaderParts::IsLineSpace;
using ReaderParts::kMaxLeftOutLines;
using ReaderParts::LineEnd;
using ReaderParts::ReadField;
