#include "delimitedfilereader.h"

#include "Common/hugepages.h"
#include "Common/pickedfile.h"
#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "delimiterdetector.h"
#include "textnumber.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <QTextStream>
#include <QtDebug>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <omp.h>
#include <string>
#include <utility>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

// The block buffers are members of the reader's nested classes, so their
// types have a name outside this file's anonymous namespace.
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

namespace {

const char* const kMismatchPrefix = "Attribute mis-match at line ";
const int kMaxMismatches = 10;
// Line numbers of lines left out that a read keeps to tell them.
const int kMaxLeftOutLines = 10;
const qint64 kEventInterval = 50; // ms between two rounds of event processing
// Text per thread and block: large enough that a block's start and end cost
// little, small enough that one core gets through a block within about
// twice the event interval.
const size_t kBlockPerThread = size_t(4) << 20;
const size_t kMaxBlock = size_t(64) << 20;
// Pieces per thread and block, so that a thread that drew short lines finds
// more work, and the smallest piece worth a thread. Eight rather than four:
// the round waits for its last piece, longer where another program holds
// that piece's core, and on four busy cores a read took 4-11 % less.
const int kPiecesPerThread = 8;
const size_t kMinPiece = size_t(64) << 10;
// Values of a block worth appending to the columns on several threads.
const qint64 kParallelValues = qint64(1) << 16;

inline bool IsLineSpace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

Q_NEVER_INLINE bool IsBlankText(const char* begin, const char* end)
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
FieldReading ReadField(const char* begin, const char* end, unsigned groups, bool commas)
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

QString FieldText(const char* begin, const char* end)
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
qint64 CountLines(const char* begin, const char* end)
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
bool EndsInsideCharacter(const char* begin, const char* end)
{
    if (end == begin || end[-1] == '\r')
        return false;
    for (int k = 0; k < 4 && end != begin; ++k) {
        if (static_cast<unsigned char>(*--end) >= 0x80)
            return true;
    }
    return false;
}

QByteArray CompleteCharacters(const char* begin, const char* end)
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

} // namespace

// A record of a block that spans lines (a text in quotes holds a line
// break), as offsets into the block: where it starts, its line feed (or the
// text's end) and where the next record starts. Every other record of a
// block is one line.
struct DelimitedFileReader::RecordSpan
{
    size_t begin;
    size_t end;
    size_t next;
};

// The file as blocks of whole lines: every line of a block ends with its
// line feed except the file's last one, which may have none. UTF-8 (the
// usual case) is read straight into the block; a file that announces UTF-16
// or UTF-32 with a byte order mark, or that is Windows-1252, is decoded to
// UTF-8 as it is read, and where carriage returns alone end lines they
// become line feeds. One thread at a time may call Read.
class DelimitedFileReader::BlockSource
{
public:
    struct Block
    {
        TextBuffer buffer;
        size_t size = 0;
        // Its records that span lines, in order (SetRecords).
        std::vector<RecordSpan> spans;
        const char* begin() const { return buffer.data(); }
        const char* end() const { return buffer.data() + size; }
    };

    BlockSource(QFile* file, size_t blockBytes, Encoding encoding = Encoding::kUtf8,
                LineEnds ends = LineEnds::kLineFeed)
        : m_File(file)
        , m_BlockBytes(blockBytes)
        , m_Windows1252(encoding == Encoding::kWindows1252)
        , m_WideCodec(WideCodecOf(encoding))
        , m_CarriageReturns(ends == LineEnds::kCarriageReturn)
    {
    }

    bool Open()
    {
        char head[4] = {0, 0, 0, 0};
        const qint64 got = m_File->read(head, 4);
        if (got < 0)
            return false;
        const ByteOrderMark mark = ByteOrderMarkOf(head, got);
        const char* codec = mark.codec;
        const int skip = mark.length;
        if (skip > 0 && !codec)
            m_Windows1252 = false; // the mark says UTF-8
        else if (skip == 0)
            codec = m_WideCodec; // wide text without a mark
        if (!m_File->seek(skip))
            return false;
        // A file a logger is still writing is read as it stood here: what it
        // gains meanwhile is left for the next import.
        m_Limit = m_File->size();
        m_Read = skip;
        m_Text = skip;
        if (codec) {
            m_Decoder.reset(new QTextDecoder(QTextCodec::codecForName(codec), QTextCodec::IgnoreHeader));
            m_Windows1252 = false;
        } else if (m_Windows1252) {
            // Each byte past ASCII as the UTF-8 of its character.
            QTextCodec* windows = QTextCodec::codecForName("windows-1252");
            for (int b = 0x80; b < 0x100; ++b) {
                const char byte = static_cast<char>(b);
                const QByteArray utf8 = windows ? windows->toUnicode(&byte, 1).toUtf8() : QByteArray("\xEF\xBF\xBD");
                m_Upper[b - 0x80] = utf8.left(3);
            }
        }
        // Small files get a small block.
        m_BlockBytes = static_cast<size_t>(qMax<qint64>(1, qMin<qint64>(m_File->size() + 1, qint64(m_BlockBytes))));
        return true;
    }

    // The next block, or false at the end of the file (or on a read error).
    bool Read(Block* block)
    {
        if (m_Eof && m_Carry.empty())
            return false;
        TextBuffer& buffer = block->buffer;
        const size_t carried = m_Carry.size();
        // Decoding needs room for a few characters at a time.
        const size_t room = m_Decoder || m_Windows1252 ? kMinFetch : 1;
        size_t limit = carried + std::max(m_BlockBytes, room); // what to read up to
        GrowText(buffer, limit);
        std::copy(m_Carry.begin(), m_Carry.end(), buffer.begin());
        size_t size = carried;
        // The carried text holds no line feed, unless it is the start of a
        // record whose quotes hold one.
        size_t scanned = m_Records ? 0 : carried;
        size_t cut = 0;
        for (;;) {
            if (!m_Eof) {
                const qint64 got = Fetch(buffer.data() + size, qint64(limit - size));
                if (got < 0) {
                    m_Failed = true;
                    return false;
                }
                size += static_cast<size_t>(got);
            }
            // A total below the data is cut at the end of the file: the
            // block that reaches the end holds the file's last lines whole.
            if (!m_Eof && m_FooterLines > 0 && m_Limit - m_Read <= kFooterBytes) {
                const size_t rest = room + 4 * static_cast<size_t>(m_Limit - m_Read);
                if (limit - size < rest) {
                    limit = size + rest;
                    GrowText(buffer, limit);
                }
                continue;
            }
            const void* feed = size > scanned ? memrchr(buffer.data() + scanned, '\n', size - scanned) : nullptr;
            if (feed || m_Eof) {
                // At the end of the file every line and record is whole.
                cut = m_Eof ? size : static_cast<size_t>(static_cast<const char*>(feed) - buffer.data()) + 1;
                if (m_Eof) {
                    EndOfText(buffer.data(), &cut, &size);
                    CompleteLastLine(buffer, &size);
                    cut = size;
                }
                // Whole records, where a text in quotes may hold line breaks.
                if (m_Records)
                    cut = RecordCut(buffer.data(), cut, size, &block->spans);
                if (cut > 0 || m_Eof)
                    break;
            }
            scanned = size;
            if (limit - size < room) {
                // One line longer than the block.
                limit *= 2;
                GrowText(buffer, limit);
            }
        }
        m_Carry.assign(buffer.begin() + static_cast<std::ptrdiff_t>(cut),
                       buffer.begin() + static_cast<std::ptrdiff_t>(size));
        block->size = cut;
        m_HandedOut += static_cast<qint64>(block->size);
        return block->size > 0;
    }

    // Blocks end with whole records of this splitter (LineSplitter::Records),
    // the first of which starts after the file's first skipLines lines.
    void SetRecords(const LineSplitter* splitter, int skipLines);
    bool Failed() const { return m_Failed; }
    // Bytes of the file behind the blocks read so far.
    qint64 Consumed() const
    {
        const qint64 carry = static_cast<qint64>(m_Carry.size());
        if (m_Text == m_Read || m_Text <= 0)
            return m_Read - carry;
        return static_cast<qint64>(double(m_Read) * double(m_Text - carry) / double(m_Text));
    }
    // Bytes of text handed out so far, for the text per file byte.
    qint64 HandedOut() const { return m_HandedOut; }
    // The file's last `lines` non-blank lines are left out (a total below
    // the data); Footers then gives their places, counted from 1 after the
    // last line handed out.
    void SetFooterLines(int lines) { m_FooterLines = lines; }
    const std::vector<qint64>& Footers() const { return m_Footers; }
    // Whether the file's last line was left out as unfinished: the file grew
    // while it was read, and that line had no line end when the read began.
    bool LeftOutUnfinishedLine() const { return m_Unfinished; }

private:
    // Room a fetch needs: a character decoded to UTF-8 takes up to four
    // bytes.
    static constexpr size_t kMinFetch = 16;
    // The most bytes of total or footer lines at a file's end.
    static constexpr qint64 kFooterBytes = 64 * 1024;

    // Up to max bytes of UTF-8 text into to (at least one unless the file
    // ended, which sets m_Eof), or -1 on a read error.
    qint64 Fetch(char* to, qint64 max)
    {
        for (;;) {
            qint64 got = 0;
            if (m_Decoder) {
                got = FetchDecoded(to, max);
            } else if (m_Windows1252) {
                got = FetchWindows1252(to, max);
            } else {
                got = m_File->read(to, std::min(max, m_Limit - m_Read));
                if (got > 0)
                    m_Read += got;
                if (got == 0 || m_Read >= m_Limit)
                    m_Eof = true;
            }
            if (got < 0)
                return -1;
            if (m_CarriageReturns)
                got = EndLinesAtCarriageReturns(to, got);
            m_Text += got;
            if (got > 0 || m_Eof)
                return got;
        }
    }

    qint64 FetchRaw(qint64 max)
    {
        m_Raw.resize(static_cast<size_t>(qMax<qint64>(4, max)));
        const qint64 got = m_File->read(m_Raw.data(), std::min(qint64(m_Raw.size()), m_Limit - m_Read));
        if (got == 0)
            m_Eof = true;
        if (got > 0)
            m_Read += got;
        return got;
    }

    qint64 FetchDecoded(char* to, qint64 max)
    {
        // Two bytes of UTF-16 give at most three of UTF-8, four of UTF-32 at
        // most four.
        const qint64 got = FetchRaw(max / 3);
        if (got <= 0)
            return got;
        const QByteArray text = m_Decoder->toUnicode(m_Raw.data(), static_cast<int>(got)).toUtf8();
        std::memcpy(to, text.constData(), static_cast<size_t>(text.size()));
        return text.size();
    }

    qint64 FetchWindows1252(char* to, qint64 max)
    {
        const qint64 got = FetchRaw(max / 3);
        if (got <= 0)
            return got;
        char* out = to;
        for (qint64 k = 0; k < got; ++k) {
            const unsigned char c = static_cast<unsigned char>(m_Raw[static_cast<size_t>(k)]);
            if (c < 0x80) {
                *out++ = static_cast<char>(c);
                continue;
            }
            const QByteArray& utf8 = m_Upper[c - 0x80];
            std::memcpy(out, utf8.constData(), static_cast<size_t>(utf8.size()));
            out += utf8.size();
        }
        return out - to;
    }

    // The file's last line of text[0, *size), where it has no line feed and
    // ends inside a multi-byte character, made what a text stream reads
    // (before its records are found, as they are in that text).
    void CompleteLastLine(TextBuffer& buffer, size_t* size)
    {
        const char* begin = buffer.data();
        if (*size == 0 || begin[*size - 1] == '\n' || m_Decoder || m_Windows1252)
            return;
        const void* feed = memrchr(begin, '\n', *size);
        const char* line = feed ? static_cast<const char*>(feed) + 1 : begin;
        if (!EndsInsideCharacter(line, begin + *size))
            return;
        const QByteArray whole = CompleteCharacters(line, begin + *size);
        const size_t at = static_cast<size_t>(line - begin);
        GrowText(buffer, at + static_cast<size_t>(whole.size()));
        std::memcpy(buffer.data() + at, whole.constData(), static_cast<size_t>(whole.size()));
        *size = at + static_cast<size_t>(whole.size());
    }

    // The end of the file's text, text[0, *size) with *cut == *size: NUL
    // bytes an SD card leaves after the last line are no line; and where the
    // file grew since the read began, a last line without its line end was
    // still being written, and is left out.
    void EndOfText(const char* text, size_t* cut, size_t* size)
    {
        while (*size > 0 && text[*size - 1] == '\0')
            --*size;
        if (*size > 0 && text[*size - 1] != '\n' && m_File->size() > m_Limit) {
            const void* feed = memrchr(text, '\n', *size);
            *size = feed ? static_cast<size_t>(static_cast<const char*>(feed) - text) + 1 : 0;
            m_Unfinished = true;
        }
        if (m_FooterLines > 0 && *size > 0)
            CutFooters(text, size);
        *cut = *size;
    }

    // The last m_FooterLines non-blank lines of text[0, *size) go; m_Footers
    // gets their places among the lines from the first of them.
    void CutFooters(const char* text, size_t* size)
    {
        std::vector<size_t> starts; // line starts from the end
        size_t end = *size;
        if (end > 0 && text[end - 1] == '\n')
            --end;
        int found = 0;
        size_t from = *size;
        for (;;) {
            const void* feed = end > 0 ? memrchr(text, '\n', end) : nullptr;
            const size_t start = feed ? static_cast<size_t>(static_cast<const char*>(feed) - text) + 1 : 0;
            starts.push_back(start);
            if (!IsBlank(text + start, text + end)) {
                from = start;
                if (++found == m_FooterLines)
                    break;
            }
            if (start == 0)
                break;
            end = start - 1;
        }
        if (found == 0)
            return;
        // Places of the non-blank lines cut, counted over every line cut.
        qint64 place = 0;
        for (auto s = starts.rbegin(); s != starts.rend(); ++s) {
            if (*s < from)
                continue;
            ++place;
            const void* feed = memchr(text + *s, '\n', *size - *s);
            const char* lineEnd = feed ? static_cast<const char*>(feed) : text + *size;
            if (!IsBlank(text + *s, lineEnd))
                m_Footers.push_back(place);
        }
        *size = from;
    }

    // A carriage return alone ends a line: it becomes a line feed, and a line
    // feed right after one goes. The text shrinks in place.
    qint64 EndLinesAtCarriageReturns(char* text, qint64 size)
    {
        qint64 kept = 0;
        for (qint64 k = 0; k < size; ++k) {
            const char c = text[k];
            if (c == '\n' && m_AfterCarriageReturn) {
                m_AfterCarriageReturn = false;
                continue;
            }
            m_AfterCarriageReturn = c == '\r';
            text[kept++] = c == '\r' ? '\n' : c;
        }
        return kept;
    }

    QFile* m_File;
    size_t m_BlockBytes;
    bool m_Windows1252;
    const char* m_WideCodec;
    bool m_CarriageReturns;
    bool m_AfterCarriageReturn = false;
    std::unique_ptr<QTextDecoder> m_Decoder;
    QByteArray m_Upper[128];   // Windows-1252 bytes 0x80-0xFF as UTF-8
    std::vector<char> m_Raw;   // bytes read before decoding
    // The end of the last whole record of text[0, size) that ends within
    // [0, cut); 0 where none does. The records before it that span lines
    // into spans.
    size_t RecordCut(const char* text, size_t cut, size_t size, std::vector<RecordSpan>* spans);

    const LineSplitter* m_Records = nullptr;
    int m_SkipLines = 0;
    std::vector<char> m_Carry; // the start of a line the last block did not end
    qint64 m_Read = 0;         // bytes read from the file
    qint64 m_Limit = 0;        // the file's size when the read began
    int m_FooterLines = 0;
    std::vector<qint64> m_Footers;
    bool m_Unfinished = false;
    qint64 m_Text = 0;         // bytes of text those gave
    qint64 m_HandedOut = 0;
    bool m_Eof = false;
    bool m_Failed = false;
};

const unsigned kLoneBits = TextNumber::kLonePoint | TextNumber::kLoneComma;

// What a line's fields told: the fields that hold digits but read as no
// number, those that are blank and the missing samples (their indices into
// digitText, emptyText and missingText, unless null, which have room for one
// a field), the TextNumber
// evidence bits of its numbers, and the first "1.234" and "1,234" read as
// decimals where the lines before showed none (into loneTexts[0] and [1]
// while they are empty). Only a field that the plain parse does not take
// notes anything, so a line of plain numbers costs one test (`noted`), and a
// line that shows only evidence the lines before showed (`known`) little more.
struct LineNotes
{
    int* digitText = nullptr;
    int digitTexts = 0;
    int* emptyText = nullptr;
    int emptyTexts = 0;
    int* missingText = nullptr;
    int missingTexts = 0;
    int* wordText = nullptr;
    int wordTexts = 0;
    std::string* loneTexts = nullptr;
    unsigned evidence = 0;
    unsigned known = 0; // the evidence bits of the lines before
    bool noted = false;
    const char* extra = nullptr; // where a line's first field past the limit starts

    // Notes that keep nothing.
    static LineNotes None()
    {
        LineNotes notes;
        notes.known = ~0u;
        return notes;
    }
    void Digits(int index)
    {
        if (digitText) {
            digitText[digitTexts++] = index;
            noted = true;
        }
    }
    void Empty(int index)
    {
        if (emptyText) {
            emptyText[emptyTexts++] = index;
            noted = true;
        }
    }
    void Missing(int index)
    {
        if (missingText) {
            missingText[missingTexts++] = index;
            noted = true;
        }
    }
    void Word(int index)
    {
        if (wordText) {
            wordText[wordTexts++] = index;
            noted = true;
        }
    }
    // A number's evidence bits, the number written as [begin, end).
    void Evidence(unsigned bits, const char* begin, const char* end)
    {
        evidence |= bits;
        noted = true;
        if (bits & kLoneBits)
            Lone(bits & ~known, begin, end);
    }
    void Lone(unsigned fresh, const char* begin, const char* end)
    {
        for (int k = 0; k < 2; ++k) {
            const unsigned bit = k == 0 ? TextNumber::kLonePoint : TextNumber::kLoneComma;
            if ((fresh & bit) && loneTexts[k].empty())
                loneTexts[k].assign(begin, end);
        }
    }
    void Clear()
    {
        if (evidence & kLoneBits) {
            loneTexts[0].clear();
            loneTexts[1].clear();
        }
        digitTexts = 0;
        emptyTexts = 0;
        missingTexts = 0;
        wordTexts = 0;
        evidence = 0;
        noted = false;
    }
};

// Splits one line into numbers, as a line of the file is read: a trailing
// carriage return goes, a blank line (Blank) or one without a field from the
// start column on holds nothing, every other line is cut at each delimiter
// (empty fields kept; a field in quotes runs to its closing quote) and each
// field reads as written (TextNumber::ReadWritten). Between blanks where the
// file aligns its columns (the space delimiter with `blankRuns`) a run of
// spaces and tabs is one separator and blanks at the line's start or end make
// no field, as R's read.table and fread read aligned columns; a quoted field
// keeps its blanks. Without `blankRuns` each space separates, as pandas and R
// write a gap between single spaces ("-242.0  51.12346": an empty field).
// Where every data line of the file ends with the delimiter (`trailing`),
// the one at a line's end ends the line and makes no field.
class DelimitedFileReader::LineSplitter
{
public:
    LineSplitter(const QString& delimiter, int startColumn, bool commas, bool trailing = false, bool blankRuns = true)
        : m_Delimiter(delimiter.toUtf8())
        , m_StartColumn(startColumn)
        // At the comma only a field in quotes holds commas: those are read.
        , m_Commas(commas || delimiter.contains(QLatin1Char(',')))
    {
        // A tab is white space, so a line of empty cells between tabs
        // trims to nothing; it is a row all the same, as the same line
        // between semicolons is, and so is a line of single spaces where
        // each one separates. (Between aligned columns a line of spaces is
        // blank: spaces trail many a line.)
        const bool space = delimiter == QLatin1String(" ");
        m_BlankCells = !delimiter.isEmpty() && delimiter.trimmed().isEmpty() && (!space || !blankRuns);
        m_Blanks = space && blankRuns;
        m_Trailing = trailing && !m_Blanks && !m_Delimiter.isEmpty();
        if (m_Delimiter.size() == 1) {
            m_DelimiterByte = m_Delimiter.at(0);
            // A number may not run over the delimiter, so the plain-number
            // fast path needs one that no number contains.
            m_SingleByte = !std::strchr("0123456789+-.eE", m_DelimiterByte);
            // A comma between two digits is a decimal mark wherever it
            // separates no fields and the file's commas are read.
            m_CommaMark = m_Commas && m_DelimiterByte != ',';
        }
    }

    // Whether c separates fields: the delimiter, or between blanks a space
    // or a tab.
    Q_ALWAYS_INLINE bool Separates(char c) const { return m_Blanks ? c == ' ' || c == '\t' : c == m_DelimiterByte; }

    const char* FindDelimiter(const char* p, const char* end) const
    {
        if (m_Delimiter.isEmpty())
            return end;
        if (m_Blanks) {
            while (p != end && *p != ' ' && *p != '\t')
                ++p;
            return p;
        }
        if (m_Delimiter.size() == 1) {
            const void* at = std::memchr(p, m_DelimiterByte, static_cast<size_t>(end - p));
            return at ? static_cast<const char*>(at) : end;
        }
        const size_t n = static_cast<size_t>(m_Delimiter.size());
        for (const char* q = p; static_cast<size_t>(end - q) >= n; ++q) {
            if (std::memcmp(q, m_Delimiter.constData(), n) == 0)
                return q;
        }
        return end;
    }

    // Past the blanks at p (carriage returns count for nothing, as a
    // text-mode read drops them); p itself elsewhere.
    Q_ALWAYS_INLINE const char* SkipBlanks(const char* p, const char* end) const
    {
        if (m_Blanks) {
            while (p != end && (*p == ' ' || *p == '\t' || *p == '\r'))
                ++p;
        }
        return p;
    }

    // Where the field after the one that ends at `at` (its delimiter, or
    // end) starts; end where none follows.
    Q_ALWAYS_INLINE const char* NextField(const char* at, const char* end) const
    {
        if (at == end)
            return end;
        return m_Blanks ? SkipBlanks(at + 1, end) : at + m_Delimiter.size();
    }

    // The line's text that holds fields: its carriage returns at the end
    // gone, and a delimiter that ends it where the file's lines end so.
    Q_ALWAYS_INLINE const char* FieldsEnd(const char* begin, const char* end) const
    {
        if (m_Trailing && end - begin >= m_Delimiter.size()
            && std::memcmp(end - m_Delimiter.size(), m_Delimiter.constData(), size_t(m_Delimiter.size())) == 0)
            return end - m_Delimiter.size();
        return end;
    }

    int DelimiterLength() const { return m_Delimiter.size(); }
    // Without plain numbers every field goes the long way (ReadSlowField).
    void SetPlainNumbers(bool plain) { m_SingleByte = m_SingleByte && plain; }
    bool Blanks() const { return m_Blanks; }
    // Whether a field in quotes may hold line breaks (a record is then read
    // whole, RecordEnd), as the reader reads every file.
    void SetRecords(bool records) { m_Records = records; }
    bool Records() const { return m_Records; }

    // The end of the record that starts at p: its line feed (or end) outside
    // any field in quotes, and where the next record starts. Without
    // SetRecords, the end of the line. Null where a field's quotes do not
    // close before end and more text may follow (`final` false). Quotes left
    // open over kMaxRecordLines lines, or to the end of the file, open no
    // field in quotes: the record ends with its first line, as a line read
    // alone would.
    const char* RecordEnd(const char* p, const char* end, bool final, const char** next) const
    {
        if (!m_Records)
            return LineEnd(p, end, next);
        return ScanRecord(p, end, final, next);
    }
    const char* ScanRecord(const char* p, const char* end, bool final, const char** next) const
    {
        const char* q = SkipBlanks(p, end);
        for (;;) {
            // Carriage returns count for nothing, as in QuotedField.
            while (q != end && *q == '\r')
                ++q;
            if (q != end && *q == '"') {
                int lines = 0;
                const char* close = ClosingQuote(q, end, &lines);
                if (!close && !final && lines < kMaxRecordLines)
                    return nullptr;
                if (close && close != q && lines < kMaxRecordLines)
                    q = close;
            }
            while (q != end && *q != '\n' && !Separates(*q))
                ++q;
            if (q == end || *q == '\n') {
                *next = q == end ? end : q + 1;
                return q;
            }
            q = NextField(q, end);
        }
    }

    // Columns aligned with blanks: each column's place in the lines
    // (DelimitedFileReader::SetColumnPlaces); empty where none was decided.
    void SetPlaces(std::vector<Place> places) { m_Places = std::move(places); }
    bool HasPlaces() const { return !m_Places.empty(); }
    // A line of `count` fields, fewer than the columns, read by its fields'
    // places: into `at` the column of each (scratch has room for count
    // places). False where they fit no order of the columns.
    bool PlaceLine(const char* begin, const char* end, int count, Place* scratch, int* at) const
    {
        if (m_Places.empty() || count <= 0 || size_t(count) >= m_Places.size())
            return false;
        return FieldPlaces(begin, end, scratch, count) == count && PlaceFields(scratch, count, m_Places, at);
    }
    // The places of the line's fields, cut as Split cuts them (its start
    // column aside), at most `limit` of them: how many it holds, up to limit.
    int FieldPlaces(const char* begin, const char* end, Place* places, int limit) const
    {
        while (end != begin && end[-1] == '\r')
            --end;
        end = FieldsEnd(begin, end);
        int chars = 0;
        const char* counted = begin;
        // Characters, not bytes: a UTF-8 continuation byte counts for none.
        auto charsTo = [&](const char* q) {
            for (; counted != q; ++counted)
                chars += (static_cast<unsigned char>(*counted) & 0xC0u) != 0x80u ? 1 : 0;
            return chars;
        };
        if (m_Delimiter.isEmpty() || limit <= 0)
            return 0;
        const char* p = SkipBlanks(begin, end);
        int count = 0;
        for (;;) {
            const char* at = FieldEnd(p, end);
            const int first = charsTo(p);
            places[count++] = Place{first, charsTo(at)};
            if (at == end || count == limit)
                return count;
            p = NextField(at, end);
            if (p == end && m_Blanks)
                return count;
        }
    }

    // Per column whether words are its values (a column of text), as the
    // file's layout decided; empty where none was decided, and then no line
    // is left out for a word.
    void SetTextColumns(std::vector<unsigned char> text) { m_TextColumns = std::move(text); }
    // Per column whether the layout found no number in it (dates, times,
    // text); empty where none was decided.
    void SetNoNumberColumns(std::vector<unsigned char> none) { m_NoNumberColumns = std::move(none); }
    bool NoNumberColumn(int j) const
    {
        return size_t(j) < m_NoNumberColumns.size() && m_NoNumberColumns[size_t(j)];
    }
    // Comments are left out only where a layout decided the columns: a
    // plain read keeps every line.
    bool CommentsLeftOut() const { return !m_TextColumns.empty(); }
    // The delimiter where it is one byte, else 0.
    char DelimiterByte() const { return m_Delimiter.size() == 1 ? m_Delimiter.at(0) : '\0'; }
    // Whether a line of `count` fields is no data line of the file: it
    // holds a word (at the indices `words`) in a column of numbers or of
    // dates and times, and either has another number of fields than the
    // columns, reads no number or is a comment (`comment`: it starts with
    // "#"): "Total rows,12", "# end of data, 12 rows", a second names line.
    // A marker of a missing sample ("NA", "None", "#DIV/0!") is no word:
    // its line stays data.
    bool NoDataLine(int count, int fields, const int* words, int wordCount, int numbers, bool comment) const
    {
        return WordOverData(words, wordCount) && (count != fields || numbers == 0 || comment);
    }
    // Whether one of the words (at the indices `words`) stands in a column
    // of numbers or of dates and times, as the layout decided the columns;
    // false where none was decided.
    bool WordOverData(const int* words, int wordCount) const
    {
        if (m_TextColumns.empty())
            return false;
        for (int k = 0; k < wordCount; ++k) {
            const size_t j = static_cast<size_t>(words[k]);
            if (j < m_TextColumns.size() && !m_TextColumns[j])
                return true;
        }
        return false;
    }

    // A line (its carriage returns gone) that holds no field: blank after
    // trimming, and no line of empty cells between tabs.
    Q_ALWAYS_INLINE bool Blank(const char* begin, const char* end) const
    {
        return IsBlank(begin, end) && !(m_BlankCells && FindDelimiter(begin, end) != end);
    }
    bool ReadsCommas() const { return m_Commas; }

    // The values of the line's fields into row, whether each read as a
    // number into isNumber (unless null) and what they told into notes
    // (LineNotes; the first form keeps nothing). Returns the number of
    // fields, or -1 for a line that holds nothing. Splitting stops after
    // limit + 1 fields: a line of more than limit is not cut further, and
    // notes->extra is where its field `limit` starts. row,
    // isNumber, digitText and emptyText have room for limit + 1 entries. `groups` are the file's known grouping marks
    // (TextNumber::kPointGroups, kCommaGroups); a number's decimal point
    // tells the file nothing more once it is known to write them
    // (pointsKnown).
    int Split(const char* begin, const char* end, int limit, double* row, unsigned char* isNumber) const
    {
        LineNotes ignored = LineNotes::None();
        return Split(begin, end, limit, row, isNumber, &ignored);
    }
    Q_ALWAYS_INLINE int Split(const char* begin, const char* end, int limit, double* row, unsigned char* isNumber,
                              LineNotes* notes, unsigned groups = 0, bool pointsKnown = true) const
    {
        while (end != begin && end[-1] == '\r')
            --end;
        if (Blank(begin, end))
            return -1;
        end = FieldsEnd(begin, end);
        const char* p = SkipBlanks(begin, end);
        for (int skip = m_StartColumn; skip > 0; --skip) {
            const char* at = FieldEnd(p, end);
            if (at == end)
                return -1;
            p = NextField(at, end);
            if (p == end && m_Blanks)
                return -1;
        }
        // The decimal marks whose note the fast path takes: a comma, and a
        // point until the file is known to write them.
        const unsigned markWatch = TextNumber::kPlainComma | (pointsKnown ? 0u : TextNumber::kPlainPoint);
        int count = 0;
        if (m_SingleByte) {
            // A field is read once, by PlainField, up to the delimiter;
            // any other (one it does not take whole) goes to ReadSlowField,
            // so that this loop holds little.
            for (;;) {
                if (count == limit)
                    notes->extra = p;
                double value;
                const char* stop = nullptr;
                const char* fieldEnd = PlainField(p, end, groups, markWatch, &value, notes, &stop);
                bool number = true;
                if (!fieldEnd) {
                    const SlowField field = ReadSlowField(p, stop, end, groups, count, notes);
                    value = field.value;
                    fieldEnd = field.end;
                    number = field.number;
                }
                row[count] = value;
                if (isNumber)
                    isNumber[count] = number;
                ++count;
                if (fieldEnd == end || count > limit)
                    return count;
                p = NextField(fieldEnd, end);
                if (p == end && m_Blanks)
                    return count; // blanks at the end make no field
            }
        }
        for (;;) {
            if (count == limit)
                notes->extra = p;
            const SlowField field = ReadSlowField(p, nullptr, end, groups, count, notes);
            row[count] = field.value;
            if (isNumber)
                isNumber[count] = field.number;
            ++count;
            if (field.end == end || m_Delimiter.isEmpty() || count > limit)
                return count;
            p = NextField(field.end, end);
            if (p == end && m_Blanks)
                return count;
        }
    }

    // A line of more fields than the columns, as an unquoted text that
    // holds the delimiter writes it ("turned, then dived", "Dive start"
    // between spaces): read with the fields from a column of text on joined
    // into that column (each joined field a word), at the first column of
    // text after which every field then fits its column (no word in a
    // column of numbers or of dates and times). The line so written goes
    // into `joined`, and is read into row, isNumber and notes as Split reads
    // it. False where no column of text takes the fields: row, isNumber and
    // notes then hold the line as Split reads it.
    bool JoinText(const char* begin, const char* end, int fields, double* row, unsigned char* isNumber,
                  LineNotes* notes, unsigned groups, bool pointsKnown, std::string* joined) const
    {
        if (m_TextColumns.empty() || m_Delimiter.isEmpty() || FirstTextColumn() < 0)
            return false;
        while (end != begin && end[-1] == '\r')
            --end;
        const char* fieldsEnd = FieldsEnd(begin, end);
        std::vector<std::pair<const char*, const char*>> spans;
        for (const char* p = SkipBlanks(begin, fieldsEnd);;) {
            const char* at = FieldEnd(p, fieldsEnd);
            spans.emplace_back(p, at);
            if (at == fieldsEnd)
                break;
            p = NextField(at, fieldsEnd);
            if (p == fieldsEnd && m_Blanks)
                break;
        }
        const int extra = int(spans.size()) - m_StartColumn - fields;
        if (extra <= 0)
            return false;
        // A field joined to the one before it is a word ("then dived"),
        // never a number cut from its neighbours.
        auto word = [this](const char* from, const char* to) {
            while (from != to && (*from == ' ' || *from == '\t'))
                ++from;
            while (to != from && (to[-1] == ' ' || to[-1] == '\t'))
                --to;
            return !TextNumber::ReadWritten(from, to, 0, m_Commas).number
                   && TextNumber::WhatIsNoNumber(from, to) == TextNumber::NoNumber::kWord;
        };
        for (int t = 0; t < fields && size_t(t) < m_TextColumns.size(); ++t) {
            if (!m_TextColumns[size_t(t)])
                continue;
            const size_t first = size_t(m_StartColumn + t);
            bool words = true;
            for (size_t k = first + 1; k <= first + size_t(extra) && words; ++k)
                words = word(spans[k].first, spans[k].second);
            if (!words)
                continue;
            joined->clear();
            for (size_t k = 0; k < spans.size(); ++k) {
                if (k > first && k <= first + size_t(extra))
                    continue;
                if (k > 0)
                    joined->append(m_Delimiter.constData(), size_t(m_Delimiter.size()));
                if (k != first) {
                    joined->append(spans[k].first, spans[k].second);
                    continue;
                }
                // The joined fields in quotes, as a writer that quotes
                // would have written them.
                joined->push_back('"');
                for (const char* c = spans[k].first; c != spans[k + size_t(extra)].second; ++c) {
                    if (*c == '"')
                        joined->push_back('"');
                    joined->push_back(*c);
                }
                joined->push_back('"');
            }
            if (m_Trailing)
                joined->append(m_Delimiter.constData(), size_t(m_Delimiter.size()));
            notes->Clear();
            const int count =
                Split(joined->data(), joined->data() + joined->size(), fields, row, isNumber, notes, groups, pointsKnown);
            bool fit = count == fields;
            for (int k = 0; k < notes->wordTexts && fit; ++k) {
                const size_t j = size_t(notes->wordText[k]);
                fit = j < m_TextColumns.size() && m_TextColumns[j];
            }
            if (fit)
                return true;
        }
        notes->Clear();
        Split(begin, end, fields, row, isNumber, notes, groups, pointsKnown);
        return false;
    }
    // A line of more fields than the columns that is one record cut short
    // and glued to the next (DelimitedFileReader::GluedRecordStart): the
    // next record is the line's last `fields` fields, the first starting
    // inside the field where the two meet. Into `cutEnd` where the cut
    // record's whole fields end and into `next` where the next record
    // starts. Only where a layout decided the columns.
    bool GluedRecord(const char* begin, const char* end, int fields, const char** cutEnd, const char** next) const
    {
        if (m_TextColumns.empty() || m_Delimiter.isEmpty() || fields < 2)
            return false;
        while (end != begin && end[-1] == '\r')
            --end;
        const char* fieldsEnd = FieldsEnd(begin, end);
        std::vector<std::pair<const char*, const char*>> spans;
        for (const char* p = SkipBlanks(begin, fieldsEnd);;) {
            const char* at = FieldEnd(p, fieldsEnd);
            spans.emplace_back(p, at);
            if (at == fieldsEnd)
                break;
            p = NextField(at, fieldsEnd);
            if (p == fieldsEnd && m_Blanks)
                break;
        }
        const size_t first = size_t(m_StartColumn);
        if (spans.size() <= first + size_t(fields))
            return false;
        const size_t glued = spans.size() - size_t(fields);
        if (glued <= first || glued - first >= size_t(fields))
            return false;
        const char* start = GluedRecordStart(spans[first].first, spans[first].second, spans[glued].first,
                                             spans[glued].second);
        if (!start)
            return false;
        *cutEnd = spans[glued - 1].second;
        *next = start;
        return true;
    }

    // The first column of text, or -1.
    int FirstTextColumn() const
    {
        for (size_t j = 0; j < m_TextColumns.size(); ++j) {
            if (m_TextColumns[j])
                return int(j);
        }
        return -1;
    }

    // The line's fields as written (quotes kept), cut as Split cuts them.
    QStringList Texts(const QString& line) const
    {
        const QByteArray bytes = line.toUtf8();
        const char* begin = bytes.constData();
        const char* end = begin + bytes.size();
        while (end != begin && end[-1] == '\r')
            --end;
        end = FieldsEnd(begin, end);
        if (m_Delimiter.isEmpty())
            return QStringList{TextNumber::Decode(begin, end)};
        const char* p = SkipBlanks(begin, end);
        QStringList fields;
        for (;;) {
            const char* at = FieldEnd(p, end);
            fields.append(TextNumber::Decode(p, at));
            if (at == end)
                return fields;
            p = NextField(at, end);
            if (p == end && m_Blanks)
                return fields; // blanks at the end make no field
        }
    }

    // The end of the field that starts at p: its delimiter, or end.
    const char* FieldEnd(const char* p, const char* end) const
    {
        std::string quoted;
        const char* at = QuotedField(p, end, &quoted);
        return at ? at : FindDelimiter(p, end);
    }

private:
    // The fast path: the field at p read in one pass straight from the
    // line where it is a plain number up to its delimiter, ASCII digits
    // with at most a sign, one decimal mark (a point, or a comma where
    // commas are read and separate no fields) and an exponent, in the range
    // of a double, or such a number in quotes: its end, its value into
    // *value and what a mark in `markWatch` (in quotes any mark) tells of
    // the file into notes (NoteMark), as ReadWritten reads the field. Null
    // for any other field, which takes the long way from *stop
    // (ReadSlowField).
    Q_ALWAYS_INLINE const char* PlainField(const char* p, const char* end, unsigned groups, unsigned markWatch,
                                           double* value, LineNotes* notes, const char** stop) const
    {
        unsigned plain = 0;
        const char* at = TextNumber::ParsePlain(p, end, value, &plain, m_CommaMark);
        if (Q_UNLIKELY(!at || (at != end && !Separates(*at)) || (plain & TextNumber::kPlainOutOfRange))) {
            // The long way starts where a parse without decimal commas
            // stops ("1,000.5": at its comma). A number in quotes, as
            // spreadsheets quote a decimal comma between commas, is read
            // the short way where that can.
            *stop = (plain & TextNumber::kPlainComma) ? TextNumber::ParsePlain(p, end, value) : at;
            if (!at && p != end && *p == '"')
                return QuotedShortWay(p, end, groups, value, notes);
            return nullptr;
        }
        if (plain & markWatch)
            NoteMark(p, at, plain, groups, value, notes);
        return at;
    }

    // A plain number [p, at) with one decimal mark, read by ParsePlain into
    // *value: what ReadWritten tells of it, a sure decimal point or comma,
    // unless it may be a thousand (NoteLoneMark).
    Q_ALWAYS_INLINE void NoteMark(const char* p, const char* at, unsigned plain, unsigned groups, double* value,
                                  LineNotes* notes) const
    {
        const bool comma = plain & TextNumber::kPlainComma;
        const char* whole = p + (*p == '-' || *p == '+' ? 1 : 0);
        const std::ptrdiff_t digits = at - 4 - whole;
        auto digit = [](char c) { return static_cast<unsigned>(c - '0') < 10u; };
        if (Q_UNLIKELY(digits >= 1 && digits <= 3 && *whole != '0' && at[-4] == (comma ? ',' : '.') && digit(at[-3])
                       && digit(at[-2]) && digit(at[-1]))) {
            NoteLoneMark(p, at, comma, groups, value, notes);
            return;
        }
        const unsigned bit = comma ? unsigned(TextNumber::kCommaDecimal) : unsigned(TextNumber::kPointDecimal);
        if (bit & ~notes->known)
            notes->Evidence(bit, p, at);
    }
    // "[+-]d{1,3}<mark>ddd", the first digit not 0 ("1,234"): a thousand
    // where the file groups with that mark, and else a decimal that tells
    // only that it may be one.
    Q_NEVER_INLINE void NoteLoneMark(const char* p, const char* at, bool comma, unsigned groups, double* value,
                                     LineNotes* notes) const
    {
        if (groups & (comma ? TextNumber::kCommaGroups : TextNumber::kPointGroups)) {
            int thousand = 0;
            for (const char* q = p + (*p == '-' || *p == '+' ? 1 : 0); q != at; ++q) {
                if (q != at - 4)
                    thousand = thousand * 10 + (*q - '0');
            }
            *value = *p == '-' ? -double(thousand) : double(thousand);
            return;
        }
        const unsigned bit = comma ? TextNumber::kLoneComma : m_Commas ? TextNumber::kLonePoint : 0u;
        if (bit & ~notes->known)
            notes->Evidence(bit, p, at);
    }

    struct SlowField
    {
        double value;
        const char* end;
        bool number;
    };

    // Past the quoted field that starts at q, over line breaks: after its
    // closing quote (where a delimiter, a line end or the end follows it);
    // q itself where a quote closes it with something else after it (no
    // field in quotes); null where no quote closes it before end. `lines`
    // counts the line feeds passed.
    const char* ClosingQuote(const char* q, const char* end, int* lines) const
    {
        for (const char* r = q + 1; r != end; ++r) {
            if (*r == '\n' && ++*lines >= kMaxRecordLines)
                return nullptr;
            if (*r != '"')
                continue;
            const char* after = r + 1;
            while (after != end && *after == '\r')
                ++after;
            if (after != end && *after == '"') {
                r = after;
                continue;
            }
            if (after == end || *after == '\n' || FindDelimiter(after, end) == after)
                return after;
            return q;
        }
        return nullptr;
    }

    // A field written in quotes, as spreadsheets write a field that holds
    // the delimiter ("1,5" between commas): it starts with a quote, a quote
    // inside is doubled, and its closing quote stands before the delimiter
    // or the line end. Its end (the delimiter or end), its text into
    // content, or null for a field that is not so written. Carriage returns
    // count for nothing, as text-mode reading drops them.
    const char* QuotedField(const char* p, const char* end, std::string* content) const
    {
        while (p != end && *p == '\r')
            ++p;
        if (p == end || *p != '"')
            return nullptr;
        content->clear();
        for (const char* q = p + 1; q != end; ++q) {
            if (*q == '\r')
                continue;
            if (*q != '"') {
                content->push_back(*q);
                continue;
            }
            const char* after = q + 1;
            while (after != end && *after == '\r')
                ++after;
            if (after != end && *after == '"') {
                content->push_back('"');
                q = after;
                continue;
            }
            if (after == end || FindDelimiter(after, end) == after)
                return after;
            return nullptr;
        }
        return nullptr;
    }

    // Field `index`, which the plain parse did not take whole, or took with
    // a mark to look at (it stopped at stop, null when it took nothing): its
    // value, its end and whether it reads as a number; what it tells of the
    // file goes into notes. Out of line, so that the plain path keeps its
    // values in registers.
    Q_NEVER_INLINE SlowField ReadSlowField(const char* p, const char* stop, const char* end, unsigned groups, int index,
                                           LineNotes* notes) const
    {
        SlowField field{0.0, nullptr, true};
        // A plain number cut short by a character that the toolkit never
        // takes after one and no spreadsheet groups (an apostrophe does) or
        // marks decimals with ("01/03/2026", "12:00:00") is no number: the toolkit would read the
        // same digits and stop there too. (Another script is left to the
        // toolkit.)
        if (stop && stop != end && !Separates(*stop) && static_cast<unsigned char>(*stop) < 0x80
            && !IsLineSpace(static_cast<unsigned char>(*stop)) && *stop != ',' && *stop != '.' && *stop != '\''
            && *stop != '#') {
            field.end = FindDelimiter(stop, end);
            field.number = false;
            notes->Digits(index);
            return field;
        }
        // The usual decimal comma ("-2,25") and grouped thousands
        // ("1.013,25") without the long way.
        if (stop && stop != end && *stop == ',' && *stop != m_DelimiterByte && m_Commas) {
            unsigned evidence = 0;
            const char* last = FindDelimiter(stop, end);
            field.end = PlainDecimalComma(p, stop, last, groups, &field.value, &evidence);
            if (!field.end && PlainGrouped(p, last, &field.value, &evidence))
                field.end = last;
            if (field.end) {
                if (evidence)
                    notes->Evidence(evidence, p, field.end);
                return field;
            }
        }
        FieldReading reading;
        std::string text;
        const char* from = p; // the text read, for a note
        const char* to = nullptr;
        if (const char* quotedEnd = QuotedField(p, end, &text)) {
            field.end = quotedEnd;
            from = text.data();
            to = text.data() + text.size();
            reading = ReadField(from, to, groups, m_Commas);
        } else {
            field.end = FindDelimiter(p, end);
            if (std::memchr(p, '\r', static_cast<size_t>(field.end - p))) {
                // Text-mode reading drops every carriage return, not only
                // those before a line feed, after decoding: a field keeps
                // the meaning of its text (E2 0D 88 92 is three invalid
                // characters, not a minus sign).
                text = FieldText(p, field.end).toStdString();
                from = text.data();
                to = text.data() + text.size();
                reading = ReadField(from, to, groups, m_Commas);
            } else {
                to = field.end;
                reading = ReadField(p, field.end, groups, m_Commas);
            }
        }
        field.value = reading.written.value;
        field.number = reading.written.number;
        if (reading.written.evidence)
            notes->Evidence(reading.written.evidence, from, to);
        if (reading.digits)
            notes->Digits(index);
        if (reading.empty)
            notes->Empty(index);
        if (reading.missing)
            notes->Missing(index);
        if (reading.word)
            notes->Word(index);
        return field;
    }

    // A field "[+-]digits,digits" up to the delimiter, the plain number
    // before the comma already read up to it, read as ReadWritten reads it:
    // the field's end, or null to leave the field to the long way (as for a
    // zero or an infinity, which may be an underflow or overflow).
    Q_ALWAYS_INLINE const char* PlainDecimalComma(const char* p, const char* comma, const char* last, unsigned groups,
                                                  double* value, unsigned* evidence) const
    {
        const size_t length = static_cast<size_t>(last - p);
        auto digit = [](char c) { return static_cast<unsigned>(c - '0') < 10u; };
        if (comma == p || comma + 1 == last || length > 64 || !digit(comma[-1]) || !digit(comma[1]))
            return nullptr;
        // "1,234": a thousand where commas group (ParsePlain below takes the
        // rest, an exponent included, or leaves the field to the long way).
        const char* whole = p + (*p == '-' || *p == '+' ? 1 : 0);
        bool lone = comma - whole <= 3 && *whole != '0' && last - comma == 4 && digit(comma[2]) && digit(comma[3]);
        for (const char* q = whole; lone && q != comma; ++q)
            lone = digit(*q);
        const bool thousand = lone && (groups & TextNumber::kCommaGroups);
        char text[64];
        std::memcpy(text, p, length);
        size_t used = length;
        if (thousand)
            std::memmove(text + (comma - p), text + (comma - p) + 1, --used - static_cast<size_t>(comma - p));
        else
            text[comma - p] = '.';
        if (TextNumber::ParsePlain(text, text + used, value) != text + used || *value == 0 || std::isinf(*value))
            return nullptr;
        *evidence = thousand ? 0u : lone ? unsigned(TextNumber::kLoneComma) : unsigned(TextNumber::kCommaDecimal);
        return last;
    }

    // A field [p, last) "[+-]d{1,3}(.ddd)+,d+" (or with the marks the other
    // way round), as spreadsheets write values past 999, read as ReadWritten
    // reads it: whether it is one (else the long way decides).
    static bool PlainGrouped(const char* p, const char* last, double* value, unsigned* evidence)
    {
        const size_t length = static_cast<size_t>(last - p);
        if (length > 64 || length < 7)
            return false;
        auto digit = [](char c) { return static_cast<unsigned>(c - '0') < 10u; };
        const char* q = p + (*p == '-' || *p == '+' ? 1 : 0);
        const char* first = q;
        while (q != last && digit(*q))
            ++q;
        if (q == first || q - first > 3 || *first == '0' || q == last || (*q != '.' && *q != ','))
            return false;
        const char group = *q;
        const char decimal = group == '.' ? ',' : '.';
        char text[64];
        size_t used = static_cast<size_t>(q - p);
        std::memcpy(text, p, used);
        while (q != last && *q == group) {
            if (last - q < 4 || !digit(q[1]) || !digit(q[2]) || !digit(q[3]))
                return false;
            std::memcpy(text + used, q + 1, 3);
            used += 3;
            q += 4;
        }
        if (q == last || *q != decimal || q + 1 == last)
            return false;
        text[used++] = '.';
        for (++q; q != last; ++q) {
            if (!digit(*q))
                return false;
            text[used++] = *q;
        }
        if (TextNumber::ParsePlain(text, text + used, value) != text + used || *value == 0 || std::isinf(*value))
            return false;
        *evidence = group == '.' ? unsigned(TextNumber::kPointGroups | TextNumber::kCommaDecimal)
                                 : unsigned(TextNumber::kCommaGroups | TextNumber::kPointDecimal);
        return true;
    }

    // A field in quotes that holds no quote and no carriage return, as
    // LibreOffice writes "1,5" and "1.234,5" between commas: its content
    // read the short way where that can (a plain number with either decimal
    // mark, thousands grouped before a decimal mark). Its end, or null for
    // the long way.
    Q_NEVER_INLINE const char* QuotedShortWay(const char* p, const char* end, unsigned groups, double* value,
                                              LineNotes* notes) const
    {
        // Mostly a plain number with either mark, read up to its closing
        // quote (the first quote after it).
        const char* from = p + 1;
        unsigned plain = 0;
        const char* stop = TextNumber::ParsePlain(from, end, value, &plain, m_Commas);
        if (stop && stop != end && *stop == '"' && (stop + 1 == end || Separates(stop[1]))
            && !(plain & TextNumber::kPlainOutOfRange)) {
            if (plain)
                NoteMark(from, stop, plain, groups, value, notes);
            return stop + 1;
        }
        const char* close = static_cast<const char*>(std::memchr(from, '"', static_cast<size_t>(end - from)));
        if (!close || (close + 1 != end && !Separates(close[1])))
            return nullptr;
        plain = 0;
        stop = TextNumber::ParsePlain(from, close, value, &plain);
        if (!stop || stop == close)
            return nullptr; // no digit, an overflow or an underflow
        unsigned evidence = 0;
        if (*stop == ',' && m_Commas && !(plain & TextNumber::kPlainPoint)
            && PlainDecimalComma(from, stop, close, groups, value, &evidence)) {
        } else if (m_Commas && PlainGrouped(from, close, value, &evidence)) {
        } else {
            return nullptr;
        }
        if (evidence)
            notes->Evidence(evidence, from, close);
        return close + 1;
    }

    QByteArray m_Delimiter;
    int m_StartColumn;
    char m_DelimiterByte = 0;
    bool m_SingleByte = false; // one-byte delimiter that no number contains
    bool m_Commas = true;
    bool m_CommaMark = false; // the fast path reads a decimal comma (PlainField)
    bool m_BlankCells = false; // a white-space delimiter that makes a blank line a row
    bool m_Blanks = false;     // a run of blanks is one separator
    bool m_Trailing = false;   // a delimiter at a line's end ends it
    bool m_Records = false;    // a field in quotes may hold line breaks
    std::vector<unsigned char> m_TextColumns;
    std::vector<unsigned char> m_NoNumberColumns;
    std::vector<Place> m_Places;
    std::vector<std::string> m_Reorders; // later names lines of the same columns, as UTF-8
    std::string m_TableEnd;              // the names line of another table, as UTF-8; empty: none

public:
    // The layout's later names lines (DelimitedLayout::reorders, tableEnd),
    // known by their text.
    void SetLaterNames(std::vector<std::string> reorders, std::string tableEnd)
    {
        m_Reorders = std::move(reorders);
        m_TableEnd = std::move(tableEnd);
    }
    bool HasLaterNames() const { return !m_Reorders.empty() || !m_TableEnd.empty(); }
    // Whether a line left out as no data line is the names line of another
    // table; else the index of the later names line of the same columns it
    // is, or -1.
    bool EndsTable(const char* begin, const char* end) const { return SameText(begin, end, m_TableEnd); }
    int ReorderOf(const char* begin, const char* end) const
    {
        for (size_t k = 0; k < m_Reorders.size(); ++k) {
            if (SameText(begin, end, m_Reorders[k]))
                return int(k);
        }
        return -1;
    }

private:
    static bool SameText(const char* begin, const char* end, const std::string& text)
    {
        while (end != begin && end[-1] == '\r')
            --end;
        return !text.empty() && size_t(end - begin) == text.size() && std::memcmp(begin, text.data(), text.size()) == 0;
    }
};

void DelimitedFileReader::BlockSource::SetRecords(const LineSplitter* splitter, int skipLines)
{
    m_Records = splitter && splitter->Records() ? splitter : nullptr;
    m_SkipLines = skipLines;
}

size_t DelimitedFileReader::BlockSource::RecordCut(const char* text, size_t cut, size_t size,
                                                   std::vector<RecordSpan>* spans)
{
    spans->clear();
    const char* whole = text;
    const char* p = text;
    const char* const limit = text + cut;
    // The lines before the start row are lines, whatever quotes they hold.
    int skipped = 0;
    for (; skipped < m_SkipLines && p < limit; ++skipped) {
        LineEnd(p, text + size, &p);
        whole = p;
    }
    m_SkipLines -= skipped;
    while (p < limit) {
        // The lines before the next quote are records of one line each.
        const void* found = std::memchr(p, '"', static_cast<size_t>(limit - p));
        if (!found)
            return cut;
        const char* quote = static_cast<const char*>(found);
        const void* feed = memrchr(p, '\n', static_cast<size_t>(quote - p));
        p = feed ? static_cast<const char*>(feed) + 1 : p;
        whole = p;
        const char* next = nullptr;
        const char* end = m_Records->RecordEnd(p, text + size, m_Eof, &next);
        if (!end || next > limit)
            break;
        if (std::memchr(p, '\n', static_cast<size_t>(end - p)))
            spans->push_back({static_cast<size_t>(p - text), static_cast<size_t>(end - text),
                              static_cast<size_t>(next - text)});
        whole = next;
        p = next;
    }
    return static_cast<size_t>(whole - text);
}

// A run of whole lines that one thread parses, and what it found: its
// accepted rows, column by column (column j at values + j * capacity, in the
// block's ValueRoom), the lines (counted from 1 within the piece) kept with
// fields no column placed, and those kept short or cut at the last column.
// Its buffers are kept from block to block.
struct DelimitedFileReader::Piece
{
    // Adds a line's fields (column indices) to the columns' counts; a field
    // past the last column counts for none.
    static void Count(const std::vector<int>& indices, int n, std::vector<DigitFields>& counts, qint64 line)
    {
        for (int k = 0; k < n; ++k) {
            const size_t j = static_cast<size_t>(indices[static_cast<size_t>(k)]);
            if (j >= counts.size())
                continue;
            Note(counts[j], line);
        }
    }
    static void Note(DigitFields& fields, qint64 line)
    {
        fields.count += 1;
        if (!fields.firstLine)
            fields.firstLine = line;
    }

    const char* begin = nullptr;
    const char* end = nullptr;
    // The records of the piece that span lines, in order.
    const char* spanBase = nullptr; // what their offsets count from
    const RecordSpan* spans = nullptr;
    const RecordSpan* spansEnd = nullptr;
    qint64 lines = 0;
    int rows = 0;
    size_t capacity = 0;
    double* values = nullptr;
    // Where the values stand when the block's room falls short.
    std::unique_ptr<double[]> ownValues;
    size_t ownCapacity = 0;
    std::vector<qint64> mismatches;
    // The first accepted line (counted as mismatches are) with a field of
    // each TextNumber evidence bit, or 0.
    Evidence evidence;
    std::vector<unsigned char> hasNumber;
    // Per column, the accepted fields that hold digits but read as no
    // number, those that are blank and the missing samples, with the first
    // line of one.
    std::vector<DigitFields> digitFields;
    std::vector<DigitFields> emptyFields;
    std::vector<DigitFields> missingFields;
    std::vector<double> row;
    std::vector<unsigned char> isNumber;
    std::vector<int> digitText;
    std::vector<int> emptyText;
    std::vector<int> missingText;
    std::vector<int> wordText;
    std::string lineTexts[2]; // a line's first lone point and comma
    // A short line's fields' places and the columns they stand in
    // (LineSplitter::PlaceLine).
    std::vector<Place> places;
    std::vector<int> placed;
    std::vector<int> missing; // columns that have not shown a number yet
    // Lines of fewer fields than the columns (their last columns hold no
    // value), and lines of more whose fields past the last column hold no
    // digit (kept, those fields left out).
    DigitFields shortLines;
    DigitFields longLines;
    DigitFields joinedLines; // longer lines whose text column took their extra fields
    DigitFields paddedLines; // longer lines with no digit past the last column
    // Lines that are no data lines of the file (LineSplitter::NoDataLine),
    // left out: how many, and the first few.
    DigitFields leftOut;
    std::vector<qint64> leftOutLines;
    // Lines of fewer fields whose numbers stood in columns of no number,
    // kept with those numbers left out (LeaveOutStrayNumbers).
    DigitFields strayNumbers;
    // Lines cut short and glued to the next record (GluedRecord).
    DigitFields gluedLines;
    // Lines the layout did not foresee (Unforeseen), the first few of each
    // kind, their line counted within the piece.
    std::vector<UnforeseenLine> unforeseen;
    int unforeseenKinds[3] = {0, 0, 0};
    // Later names lines of the same columns in another order: from row
    // `row` of the piece on, its fields stand in the order `order`
    // (LineSplitter::ReorderOf). The rows are parsed as the lines write
    // them and put in order in file order (TakeWarnings), as only then is
    // the order known in which a piece starts.
    struct Switch
    {
        int row = 0;
        int order = 0;
        qint64 line = 0;
    };
    std::vector<Switch> switches;
    // The line of the piece that starts another table, 0 where none: the
    // piece ends before it.
    qint64 tableEnd = 0;
    bool outOfMemory = false;
    std::string joined; // a long line as LineSplitter::JoinText reads it

    // The numbers a line read (its first `count` fields, at most `fields`):
    // finite values that are no digits read as 0.
    int Numbers(int count, int fields, const LineNotes& notes) const
    {
        int numbers = 0;
        for (int j = 0; j < count && j < fields; ++j)
            numbers += std::isfinite(row[static_cast<size_t>(j)]) ? 1 : 0;
        for (int k = 0; k < notes.digitTexts; ++k)
            numbers -= digitText[static_cast<size_t>(k)] < fields ? 1 : 0;
        return numbers;
    }
    // A line whose text starts with a comment mark.
    static bool Comment(const char* begin, const char* end)
    {
        while (begin != end && (*begin == ' ' || *begin == '\t'))
            ++begin;
        return begin != end && *begin == '#';
    }
    // A number on a line of fewer fields (a lone "999" among dated lines)
    // standing in a column the layout found to hold no number (dates,
    // times, text): no value there, so that one line never turns a column
    // of dates into one of zeros. Whether the line held one.
    bool LeaveOutStrayNumbers(const LineSplitter& splitter, int count, const LineNotes& notes)
    {
        bool stray = false;
        for (int j = 0; j < count; ++j) {
            const size_t at = static_cast<size_t>(j);
            if (!splitter.NoNumberColumn(j) || !std::isfinite(row[at]))
                continue;
            const int* digits = digitText.data();
            if (std::find(digits, digits + notes.digitTexts, j) != digits + notes.digitTexts)
                continue; // digits that read as no number: of the column's kind
            row[at] = std::numeric_limits<double>::quiet_NaN();
            isNumber[at] = 0;
            stray = true;
        }
        return stray;
    }
    void LeaveOut(qint64 line)
    {
        Note(leftOut, line);
        if (leftOutLines.size() < size_t(kMaxLeftOutLines))
            leftOutLines.push_back(line);
    }
    // A line the layout did not foresee, kept to go back to the decision.
    void Meet(Unforeseen kind, qint64 line, const char* lineBegin, const char* lineEnd)
    {
        int& met = unforeseenKinds[int(kind)];
        if (met >= kMaxUnforeseenLines)
            return;
        ++met;
        QString text = QString::fromUtf8(lineBegin, int(lineEnd - lineBegin));
        text.remove(QLatin1Char('\r'));
        unforeseen.push_back(UnforeseenLine{line, kind, text});
    }

    // groups and pointsKnown: what the file is known to write at the
    // piece's start (LineSplitter::Split). Its values go to room.
    void Parse(const LineSplitter& splitter, int fields, unsigned groups, bool pointsKnown, ValueRoom& room)
    {
        if (!Prepare(fields, room))
            return;
        bool watch = true; // columns without a number yet (Watch)
        qint64 line = 0;
        const char* next = begin;
        LineNotes notes = Notes();
        qint64 nextLine = 1; // the line the next record starts on
        const RecordSpan* span = spans;
        // The next record of a line cut short and glued to it, read next.
        const char* gluedBegin = nullptr;
        const char* gluedEnd = nullptr;
        while (next != end || gluedBegin) {
            const char* lineBegin = next;
            const char* lineEnd = nullptr;
            if (gluedBegin) {
                lineBegin = gluedBegin;
                lineEnd = gluedEnd;
                gluedBegin = nullptr;
            } else {
                line = nextLine;
                if (span != spansEnd && spanBase + span->begin == lineBegin) {
                    // A record whose quotes hold line breaks (BlockSource found it).
                    lineEnd = spanBase + span->end;
                    next = spanBase + span->next;
                    nextLine += CountLines(lineBegin, next);
                    ++span;
                } else {
                    lineEnd = LineEnd(lineBegin, end, &next);
                    ++nextLine;
                }
            }
            int count = splitter.Split(lineBegin, lineEnd, fields, row.data(), watch ? isNumber.data() : nullptr,
                                       &notes, groups, pointsKnown);
            if (count < 0)
                continue;
            if (count < fields && splitter.HasPlaces()
                && splitter.PlaceLine(lineBegin, lineEnd, count, places.data(), placed.data()))
                count = PlaceRow(count, fields, &notes);
            // A line of more fields: an unquoted text with the delimiter in
            // a column of text takes them (JoinText), whatever follows it
            // (empty fields too), and the line is one of the columns' count.
            const bool joinedLine = count > fields
                                    && splitter.JoinText(lineBegin, lineEnd, fields, row.data(),
                                                         watch ? isNumber.data() : nullptr, &notes, groups,
                                                         pointsKnown, &joined);
            if (splitter.CommentsLeftOut() && Comment(lineBegin, lineEnd)
                && CommentLine(lineBegin, lineEnd, splitter.DelimiterByte())) {
                notes.Clear();
                LeaveOut(line);
                continue;
            }
            if (notes.wordTexts
                && splitter.NoDataLine(joinedLine ? fields : count, fields, wordText.data(), notes.wordTexts,
                                       Numbers(count, fields, notes), Comment(lineBegin, lineEnd))) {
                notes.Clear();
                if (splitter.HasLaterNames()) {
                    // Another table's names: the data end here.
                    if (splitter.EndsTable(lineBegin, lineEnd)) {
                        tableEnd = line;
                        break;
                    }
                    const int order = splitter.ReorderOf(lineBegin, lineEnd);
                    if (order >= 0)
                        switches.push_back(Switch{rows, order, line});
                }
                LeaveOut(line);
                Meet(Unforeseen::kLeftOut, line, lineBegin, lineEnd);
                continue;
            }
            if (notes.wordTexts && splitter.WordOverData(wordText.data(), notes.wordTexts))
                Meet(Unforeseen::kOtherKind, line, lineBegin, lineEnd);
            const char* cutEnd = nullptr;
            if (!joinedLine && count > fields && static_cast<size_t>(rows) + 2 <= capacity && HoldsDigit(notes.extra, lineEnd)
                && splitter.GluedRecord(lineBegin, lineEnd, fields, &cutEnd, &gluedBegin)) {
                // The cut record keeps the fields it has whole; the next one
                // is read as its own row, on the same line.
                gluedEnd = lineEnd;
                lineEnd = cutEnd;
                notes.Clear();
                count = splitter.Split(lineBegin, lineEnd, fields, row.data(), watch ? isNumber.data() : nullptr,
                                       &notes, groups, pointsKnown);
                Note(gluedLines, line);
            }
            if (joinedLine) {
                Note(longLines, line);
                Note(joinedLines, line);
            } else if (count > fields) {
                // Fields past the last column that hold a digit and that
                // no column of text places: the row stays, told, with its
                // columns past the first one of text missing samples
                // (where its fields belong is not known); without a column
                // of text its fields stand at their places and those past
                // the last column are left out. Words or empty fields
                // there (a trailing delimiter on some lines, a note) leave
                // the row as it was.
                if (HoldsDigit(notes.extra, lineEnd)) {
                    const int text = splitter.FirstTextColumn();
                    for (int j = text < 0 ? fields : text + 1; j < fields; ++j) {
                        row[static_cast<size_t>(j)] = std::numeric_limits<double>::quiet_NaN();
                        isNumber[static_cast<size_t>(j)] = 0;
                    }
                    mismatches.push_back(line);
                    Meet(Unforeseen::kLonger, line, lineBegin, lineEnd);
                } else {
                    Note(longLines, line);
                    Note(paddedLines, line);
                }
            } else if (count < fields) {
                // The fields a line lacks are missing samples.
                for (int j = count; j < fields; ++j) {
                    row[static_cast<size_t>(j)] = std::numeric_limits<double>::quiet_NaN();
                    isNumber[static_cast<size_t>(j)] = 0;
                }
                if (LeaveOutStrayNumbers(splitter, count, notes))
                    Note(strayNumbers, line);
                if (!cutEnd)
                    Note(shortLines, line);
            }
            if (notes.noted)
                TakeNotes(&notes, line, &groups, &pointsKnown);
            double* out = values + rows;
            for (int j = 0; j < fields; ++j)
                out[static_cast<size_t>(j) * capacity] = row[static_cast<size_t>(j)];
            ++rows;
            if (watch)
                watch = Watch();
        }
    }

private:
    // Empties what the last block found and makes room for this one's
    // lines; false where the memory is not there.
    bool Prepare(int fields, ValueRoom& valueRoom)
    {
        rows = 0;
        mismatches.clear();
        shortLines = DigitFields();
        longLines = DigitFields();
        joinedLines = DigitFields();
        paddedLines = DigitFields();
        leftOut = DigitFields();
        leftOutLines.clear();
        strayNumbers = DigitFields();
        gluedLines = DigitFields();
        unforeseen.clear();
        std::fill(std::begin(unforeseenKinds), std::end(unforeseenKinds), 0);
        switches.clear();
        tableEnd = 0;
        evidence = Evidence();
        lines = CountLines(begin, end);
        // Room for a few more rows than lines: a line cut short and glued
        // to the next record gives two.
        capacity = static_cast<size_t>(lines) + static_cast<size_t>(lines) / 64 + 1;
        const size_t need = capacity * static_cast<size_t>(fields);
        values = valueRoom.Take(need);
        if (!values) {
            if (need > ownCapacity) {
                ownValues.reset(new (std::nothrow) double[need]);
                ownCapacity = ownValues ? need : 0;
                if (!ownValues) {
                    outOfMemory = true;
                    return false;
                }
            }
            values = ownValues.get();
        }
        const size_t room = static_cast<size_t>(fields) + 1;
        for (std::vector<int>* texts : {&digitText, &emptyText, &missingText, &wordText})
            texts->resize(room);
        row.resize(room);
        isNumber.resize(room);
        places.resize(room);
        placed.resize(room);
        hasNumber.assign(static_cast<size_t>(fields), 0);
        digitFields.assign(static_cast<size_t>(fields), DigitFields());
        emptyFields.assign(static_cast<size_t>(fields), DigitFields());
        missingFields.assign(static_cast<size_t>(fields), DigitFields());
        // Whether each field reads as a number is watched only until every
        // column has shown one, and then only in the columns still without
        // one (a logger file's date and time columns never show one).
        missing.resize(static_cast<size_t>(fields));
        for (int j = 0; j < fields; ++j)
            missing[static_cast<size_t>(j)] = j;
        return true;
    }

    // The row of a line whose `count` fields stand in the columns `placed`
    // (in order): each value and what its field told moved to its column,
    // the columns between them empty fields, missing samples. Returns the
    // columns' count: the row is whole.
    int PlaceRow(int count, int fields, LineNotes* notes)
    {
        for (int k = count - 1; k >= 0; --k) {
            const size_t j = static_cast<size_t>(placed[static_cast<size_t>(k)]);
            row[j] = row[static_cast<size_t>(k)];
            isNumber[j] = isNumber[static_cast<size_t>(k)];
        }
        int k = 0;
        for (int j = 0; j < fields; ++j) {
            if (k < count && placed[static_cast<size_t>(k)] == j) {
                ++k;
                continue;
            }
            row[static_cast<size_t>(j)] = std::numeric_limits<double>::quiet_NaN();
            isNumber[static_cast<size_t>(j)] = 0;
        }
        auto move = [&](int* indices, int n) {
            for (int i = 0; i < n; ++i)
                indices[i] = placed[static_cast<size_t>(indices[i])];
        };
        move(digitText.data(), notes->digitTexts);
        move(emptyText.data(), notes->emptyTexts);
        move(missingText.data(), notes->missingTexts);
        move(wordText.data(), notes->wordTexts);
        k = 0;
        for (int j = 0; j < fields; ++j) {
            if (k < count && placed[static_cast<size_t>(k)] == j)
                ++k;
            else
                notes->Empty(j);
        }
        return fields;
    }

    LineNotes Notes()
    {
        LineNotes notes;
        notes.digitText = digitText.data();
        notes.emptyText = emptyText.data();
        notes.missingText = missingText.data();
        notes.wordText = wordText.data();
        notes.loneTexts = lineTexts;
        return notes;
    }

    // A kept line's notes into the columns' counts and the piece's evidence,
    // which the lines after it read with.
    Q_ALWAYS_INLINE void TakeNotes(LineNotes* notes, qint64 line, unsigned* groups, bool* pointsKnown)
    {
        if (notes->digitTexts)
            Count(digitText, notes->digitTexts, digitFields, line);
        if (notes->emptyTexts)
            Count(emptyText, notes->emptyTexts, emptyFields, line);
        if (notes->missingTexts)
            Count(missingText, notes->missingTexts, missingFields, line);
        if (notes->evidence & ~notes->known) {
            if ((notes->evidence & TextNumber::kLonePoint) && !evidence.lonePoint)
                evidence.lonePointText = lineTexts[0];
            if ((notes->evidence & TextNumber::kLoneComma) && !evidence.loneComma)
                evidence.loneCommaText = lineTexts[1];
            evidence.Note(notes->evidence, line);
            notes->known |= notes->evidence;
            *groups |= TextNumber::FileGroups(notes->evidence);
            *pointsKnown = *pointsKnown || (notes->evidence & TextNumber::kPointDecimal);
        }
        notes->Clear();
    }

    // The columns that showed a number on the row just kept; whether any is
    // still to be watched.
    Q_ALWAYS_INLINE bool Watch()
    {
        size_t kept = 0;
        for (const int j : missing) {
            if (isNumber[static_cast<size_t>(j)])
                hasNumber[static_cast<size_t>(j)] = 1;
            else
                missing[kept++] = j;
        }
        missing.resize(kept);
        return kept > 0;
    }
};

// The pieces of one block: parsed in one round, appended to the columns in
// the next, while the following block is parsed into the other set. Each set
// keeps its pieces' buffers and its room for their values from block to
// block.
struct DelimitedFileReader::PieceSet
{
    std::vector<Piece> pieces;
    int count = 0;
    qint64 rows = 0; // accepted rows of the pieces, once their warnings are taken
    ValueRoom room;
};

DelimitedFileReader::ByteOrderMark DelimitedFileReader::ByteOrderMarkOf(const char* head, qint64 size)
{
    auto starts = [&](const char* mark, int n) { return size >= n && std::memcmp(head, mark, size_t(n)) == 0; };
    // UTF-32's marks first: UTF-32LE's begins with UTF-16LE's.
    if (starts("\xFF\xFE\x00\x00", 4))
        return {"UTF-32LE", 4};
    if (starts("\x00\x00\xFE\xFF", 4))
        return {"UTF-32BE", 4};
    if (starts("\xFF\xFE", 2))
        return {"UTF-16LE", 2};
    if (starts("\xFE\xFF", 2))
        return {"UTF-16BE", 2};
    if (starts("\xEF\xBB\xBF", 3))
        return {nullptr, 3};
    return {};
}

DelimitedFileReader::DelimitedFileReader(const QString& fileName)
    : m_FileName(fileName)
    , m_Delimiter(QStringLiteral("\t"))
{
}

// A dialog the reader made itself goes with it (the reporter closes it).
DelimitedFileReader::~DelimitedFileReader() = default;

void DelimitedFileReader::SetProgressReporter(ProgressReporter* progress)
{
    m_OwnProgress.reset();
    m_Progress = progress;
}

void DelimitedFileReader::SetDelimiter(const QString& delimiter)
{
    m_Delimiter = delimiter;
}

void DelimitedFileReader::SetDecimalCommas(bool read)
{
    m_DecimalCommas = read;
}

void DelimitedFileReader::SetEncoding(Encoding encoding)
{
    m_Encoding = encoding;
}

bool DelimitedFileReader::OpenFile(QFile& file)
{
    PickedFile::Check check;
    if (PickedFile::Open(file, QIODevice::ReadOnly | QIODevice::Unbuffered, &check))
        return true;
    m_ErrorText = check.kind == PickedFile::Kind::kMissing
                      ? QStringLiteral("File does not exist or is no longer present")
                      : QStringLiteral("Can't open file: ") + check.refusal;
    return false;
}

const char* DelimitedFileReader::WideCodecOf(Encoding encoding)
{
    switch (encoding) {
    case Encoding::kUtf16LE: return "UTF-16LE";
    case Encoding::kUtf16BE: return "UTF-16BE";
    case Encoding::kUtf32LE: return "UTF-32LE";
    case Encoding::kUtf32BE: return "UTF-32BE";
    default: return nullptr;
    }
}

DelimitedFileReader::Encoding DelimitedFileReader::WideEncodingOf(const char* codec)
{
    for (Encoding encoding : {Encoding::kUtf16LE, Encoding::kUtf16BE, Encoding::kUtf32LE, Encoding::kUtf32BE}) {
        if (codec && std::strcmp(codec, WideCodecOf(encoding)) == 0)
            return encoding;
    }
    return Encoding::kUtf8;
}

void DelimitedFileReader::SetLineEnds(LineEnds ends)
{
    m_LineEnds = ends;
}

void DelimitedFileReader::SetLayout(const DelimitedLayout& layout)
{
    SetDelimiter(GetDelimiter(layout.delimiter));
    SetStartRow(layout.startRow);
    SetDecimalCommas(layout.decimalCommas);
    SetEncoding(layout.encoding);
    SetLineEnds(layout.lineEnds);
    SetFieldCount(layout.fields);
    SetTrailingDelimiter(layout.trailingDelimiter);
    SetBlankRuns(layout.blankRuns);
    SetColumnPlaces(layout.places);
    m_TextColumns.assign(layout.textColumns.begin(), layout.textColumns.end());
    m_NoNumberColumns.assign(layout.noNumberColumns.begin(), layout.noNumberColumns.end());
    m_ReorderTexts.clear();
    m_Orders.clear();
    for (const DelimitedLayout::NamesOrder& later : layout.reorders) {
        m_ReorderTexts.append(later.line);
        m_Orders.emplace_back(later.order.begin(), later.order.end());
    }
    m_TableEndText = layout.tableEnd;
    m_FooterLines = layout.footerLines;
}

bool DelimitedFileReader::CommentLine(const char* begin, const char* end, char delimiter)
{
    while (begin != end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    if (begin == end || *begin != '#')
        return false;
    const char* token = begin + 1;
    while (token != end && *token != ' ' && *token != '\t' && *token != '\r' && *token != '\n'
           && (delimiter == '\0' || *token != delimiter))
        ++token;
    if (token == begin + 1)
        return token == end || *token != delimiter || delimiter == ' ';
    return TextNumber::WhatIsNoNumber(begin, token) != TextNumber::NoNumber::kMarker;
}

const char* DelimitedFileReader::GluedRecordStart(const char* firstBegin, const char* firstEnd, const char* begin,
                                                  const char* end)
{
    const std::ptrdiff_t width = firstEnd - firstBegin;
    if (width <= 0 || end - begin <= width)
        return nullptr;
    const char* start = end - width;
    // What stands before the next record: the start of a number, cut.
    for (const char* c = begin; c != start; ++c) {
        if (!((*c >= '0' && *c <= '9') || *c == '-' || *c == '+' || *c == '.'))
            return nullptr;
    }
    // Glued, the field reads as no number; the next record's first field is
    // written as the line's own: a digit where it has one, its other
    // characters the same.
    if (TextNumber::ReadWritten(begin, end, 0, false).number)
        return nullptr;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::ptrdiff_t k = 0; k < width; ++k) {
        const char a = firstBegin[k];
        const char b = start[k];
        if (digit(a) != digit(b) || (!digit(a) && a != b))
            return nullptr;
    }
    auto kind = [](const char* from, const char* to) {
        if (TextNumber::ReadWritten(from, to, 0, false).number)
            return 1;
        return TextNumber::WhatIsNoNumber(from, to) == TextNumber::NoNumber::kDigits ? 2 : 0;
    };
    const int first = kind(firstBegin, firstEnd);
    return first != 0 && kind(start, end) == first ? start : nullptr;
}

bool DelimitedFileReader::CommentLine(const QString& line, const QString& delimiter)
{
    const QByteArray bytes = line.toUtf8();
    const QByteArray mark = delimiter.toUtf8();
    return CommentLine(bytes.constData(), bytes.constData() + bytes.size(), mark.size() == 1 ? mark.at(0) : '\0');
}

void DelimitedFileReader::SetColumnPlaces(std::vector<Place> places)
{
    m_ColumnPlaces = std::move(places);
}

void DelimitedFileReader::SetBlankRuns(bool runs)
{
    m_BlankRuns = runs;
}

void DelimitedFileReader::SetFieldCount(int fields)
{
    m_FieldCount = qMax(0, fields);
}

void DelimitedFileReader::SetTrailingDelimiter(bool ends)
{
    m_TrailingDelimiter = ends;
}

void DelimitedFileReader::SetStartRow(int row)
{
    m_StartRow = row;
}

void DelimitedFileReader::SetStartColumn(int column)
{
    m_StartColumn = column;
}

DataSet* DelimitedFileReader::GetDataSet()
{
    return m_DataSet.release();
}

std::unique_ptr<DataSet> DelimitedFileReader::TakeDataSet()
{
    return std::move(m_DataSet);
}

QString DelimitedFileReader::TooManyColumnsText()
{
    return QStringLiteral("The first data line holds more than %1 columns, more than can be loaded. Check the "
                          "delimiter, and that every line of the file ends with a line break.")
        .arg(kMaxColumns);
}

QString DelimitedFileReader::MixedDecimalsText(qint64 pointLine, qint64 commaLine)
{
    return QStringLiteral("The file writes decimals with a point (line %1) and with a comma (line %2), so its "
                          "numbers cannot be read right.")
        .arg(pointLine)
        .arg(commaLine);
}

QString DelimitedFileReader::TwoReadingsText(const QString& pointField, qint64 pointLine, const QString& commaField,
                                             qint64 commaLine)
{
    return QStringLiteral("The file's numbers fit two readings: %1 (line %2) and %3 (line %4) may each be a decimal or "
                          "a thousand, and no number of the file writes a decimal mark that decides which.")
        .arg(pointField)
        .arg(pointLine)
        .arg(commaField)
        .arg(commaLine);
}

QString DelimitedFileReader::MismatchesText()
{
    return QStringLiteral("A large number of attriubte mis-matches have been found. Please check the data is in the "
                          "correct format with the same number of columns are present on each row.");
}

QString DelimitedFileReader::CancelledText()
{
    return QStringLiteral("Reading the file was cancelled.");
}

QStringList DelimitedFileReader::FieldTexts(const QString& line, const QString& delimiter, bool trailing, bool blankRuns)
{
    return LineSplitter(delimiter, 0, true, trailing, blankRuns).Texts(line);
}

std::vector<DelimitedFileReader::Place> DelimitedFileReader::FieldPlaces(const QString& line,
                                                                         const QString& delimiter, bool trailing,
                                                                         bool blankRuns)
{
    const LineSplitter splitter(delimiter, 0, true, trailing, blankRuns);
    const QByteArray bytes = line.toUtf8();
    std::vector<Place> places(static_cast<size_t>(bytes.size()) + 1);
    const int count = splitter.FieldPlaces(bytes.constData(), bytes.constData() + bytes.size(), places.data(),
                                           int(places.size()));
    places.resize(static_cast<size_t>(count));
    return places;
}

bool DelimitedFileReader::PlaceFields(const Place* fields, int count, const std::vector<Place>& columns, int* at)
{
    int previous = -1;
    for (int k = 0; k < count; ++k) {
        const Place& field = fields[k];
        // The first column that ends past the field's start, and those
        // after it that start before its end: the columns it stands in.
        const auto first = std::partition_point(columns.begin(), columns.end(),
                                                [&](const Place& column) { return column.end <= field.begin; });
        int best = -1;
        int most = 0;
        for (auto column = first; column != columns.end() && column->begin < field.end; ++column) {
            const int overlap = std::min(column->end, field.end) - std::max(column->begin, field.begin);
            if (overlap > most) {
                most = overlap;
                best = int(column - columns.begin());
            }
        }
        if (best < 0) {
            // Between two columns' places: the nearer one.
            const int right = first == columns.end() ? -1 : int(first - columns.begin());
            const int left = int(first - columns.begin()) - 1;
            const int toRight = right < 0 ? INT_MAX : columns[size_t(right)].begin - field.end;
            const int toLeft = left < 0 ? INT_MAX : field.begin - columns[size_t(left)].end;
            best = toLeft <= toRight ? left : right;
        }
        if (best <= previous)
            return false;
        at[k] = previous = best;
    }
    return true;
}

QString DelimitedFileReader::GetDelimiterName(int id)
{
    switch (id) {
    case 0: return QStringLiteral("Tabulated");
    case 1: return QStringLiteral("Comma Seperated (CSV)");
    case 2: return QStringLiteral("Semicolon");
    case 3: return QStringLiteral("Space");
    default: return QString();
    }
}

QString DelimitedFileReader::GetDelimiter(int id)
{
    switch (id) {
    case 0: return QStringLiteral("\t");
    case 1: return QStringLiteral(",");
    case 2: return QStringLiteral(";");
    case 3: return QStringLiteral(" ");
    default: return QString();
    }
}

void DelimitedFileReader::SetThreadCount(int threads)
{
    m_ThreadCount = qMax(0, threads);
}

void DelimitedFileReader::SetPlainNumbers(bool plain)
{
    m_PlainNumbers = plain;
}

void DelimitedFileReader::SetBlockBytes(int bytes)
{
    m_BlockBytes = qMax(0, bytes);
}

bool DelimitedFileReader::StartProgress(const QString& label, qint64 maximum)
{
    if (!m_Progress)
        return true;
    m_Progress->Start(label, maximum);
    return !m_Progress->Cancelled();
}

bool DelimitedFileReader::UpdateProgress(qint64 value)
{
    if (!m_Progress)
        return true;
    m_Progress->Update(value);
    return !m_Progress->Cancelled();
}

void DelimitedFileReader::EndProgress()
{
    if (m_Progress)
        m_Progress->Finish();
}

bool DelimitedFileReader::Cancel()
{
    m_ErrorText = CancelledText();
    m_Cancelled = true;
    m_Warnings.clear();
    EndProgress();
    return false;
}

bool DelimitedFileReader::Fail(const QString& text)
{
    m_ErrorText = text;
    EndProgress();
    return false;
}

bool DelimitedFileReader::Read()
{
    m_Cancelled = false;
    m_ErrorText.clear();
    m_Warnings.clear();
    m_DataSet.reset();
    m_PresetGroups = 0;
    // A second pass where the first read "1.234" as a decimal before a
    // later field showed that the file groups thousands with points.
    for (;;) {
        m_DataSet.reset();
        m_ColumnHasNumber.clear();
        m_DigitFields.clear();
        m_EmptyFields.clear();
        m_MissingFields.clear();
        m_ShortLines = DigitFields();
        m_LongLines = DigitFields();
        m_JoinedLines = DigitFields();
        m_PaddedLines = DigitFields();
        m_LeftOut = DigitFields();
        m_LeftOutLines.clear();
        m_StrayNumbers = DigitFields();
        m_GluedLines = DigitFields();
        m_Mismatches = 0;
        m_MismatchLines = DigitFields();
        m_Unforeseen.clear();
        m_Order = -1;
        m_ReorderLines.clear();
        m_TableEnd = 0;
        m_UnfinishedLine = false;
        m_Evidence = Evidence();
        m_RereadGroups = 0;
        QFile file(m_FileName);
        if (!OpenFile(file))
            return false;
        try {
            const bool read = ReadOpenFile(&file);
            if (!m_RereadGroups || m_PresetGroups) {
                if (read && m_Mismatches > kMaxMismatches)
                    m_Warnings.append(QStringLiteral("Attribute mis-match at %1 more lines")
                                          .arg(m_Mismatches - kMaxMismatches));
                return read;
            }
        } catch (const std::bad_alloc&) {
            m_Warnings.clear();
            return Fail(OutOfMemoryText());
        }
        m_PresetGroups = m_RereadGroups;
        m_Warnings.clear();
        m_ErrorText.clear();
    }
}

QString DelimitedFileReader::OutOfMemoryText()
{
    return QStringLiteral("The file holds more data than fits in memory.");
}

// The text of a read as the steps of ReadOpenFile share it: the block in
// hand and the one read ahead, what of the block in hand is not parsed yet,
// the number of lines before that, and the clock of event processing.
struct DelimitedFileReader::TextCursor
{
    explicit TextCursor(BlockSource& blockSource)
        : source(blockSource)
    {
    }

    // The next line of the text (false at its end), from the next block
    // when this one is used up.
    bool NextLine(const char** begin, const char** end)
    {
        if (from == to) {
            if (!source.Read(block))
                return false;
            from = block->begin();
            to = block->end();
        }
        *begin = from;
        *end = LineEnd(from, to, &from);
        return true;
    }

    BlockSource& source;
    BlockSource::Block blocks[2];
    BlockSource::Block* block = &blocks[0];
    BlockSource::Block* spare = &blocks[1];
    const char* from = nullptr;
    const char* to = nullptr;
    qint64 lineNumber = 0; // lines before from
    QElapsedTimer clock;
};

namespace {

// Sizes the columns for the lines the rest of the file likely holds, at the
// lines per byte of what was read so far, with a little to spare; reserved
// memory that no row fills is never touched. Should the file hold more, they
// grow once more by the same rule. rowsKnown rows, and the text not yet
// parsed (a block read ahead and the rest of the file, of which `consumed`
// bytes gave `handedOut` bytes of text) at linesPerText lines per
// textPerLines bytes.
void ReserveColumns(std::vector<std::vector<double>>& columns, qint64 fileSize, qint64 consumed, qint64 handedOut,
                    qint64 rowsKnown, qint64 textReadAhead, qint64 linesPerText, qint64 textPerLines)
{
    const double textPerFileByte = consumed > 0 ? double(handedOut) / double(consumed) : 1.0;
    const double textAhead = double(textReadAhead) + double(qMax<qint64>(0, fileSize - consumed)) * textPerFileByte;
    const double ahead = textPerLines > 0 ? textAhead * double(linesPerText) / double(textPerLines) : 0.0;
    const double wanted = double(rowsKnown) + ahead * 1.02 + 1024.0;
    const size_t capacity = static_cast<size_t>(std::min(wanted, double(INT_MAX - 1)));
    for (std::vector<double>& column : columns) {
        if (column.capacity() >= capacity)
            continue;
        column.reserve(capacity);
        AdviseHugePages(column.data(), column.capacity() * sizeof(double));
    }
}

} // namespace

bool DelimitedFileReader::ReadOpenFile(QFile* file)
{
    const int threads = m_ThreadCount > 0 ? m_ThreadCount : qMax(1, omp_get_max_threads());
    const size_t blockBytes = m_BlockBytes > 0 ? static_cast<size_t>(m_BlockBytes)
                                               : std::min(kMaxBlock, kBlockPerThread * static_cast<size_t>(threads));
    BlockSource source(file, blockBytes, m_Encoding, m_LineEnds);
    if (!source.Open()) {
        m_ErrorText = QStringLiteral("Can't open file");
        return false;
    }
    const qint64 fileSize = file->size();
    m_ProgressShift = 0;
    while ((fileSize >> m_ProgressShift) > INT_MAX)
        ++m_ProgressShift;
    TextCursor text(source);
    text.clock.start();
    if (!StartProgress(QStringLiteral("Initalizing File Reader"), 0))
        return Cancel();

    LineSplitter splitter(m_Delimiter, m_StartColumn, m_DecimalCommas, m_TrailingDelimiter, m_BlankRuns);
    if (m_StartColumn == 0) {
        splitter.SetTextColumns(m_TextColumns);
        splitter.SetNoNumberColumns(m_NoNumberColumns);
        if (splitter.Blanks())
            splitter.SetPlaces(m_ColumnPlaces);
        std::vector<std::string> reorders;
        for (const QString& line : m_ReorderTexts)
            reorders.push_back(line.toUtf8().toStdString());
        splitter.SetLaterNames(std::move(reorders), m_TableEndText.toUtf8().toStdString());
    }
    // A text in quotes may hold line breaks anywhere in the file: records
    // are found as the blocks are read, so that one pass reads them whole.
    splitter.SetRecords(true);
    splitter.SetPlainNumbers(m_PlainNumbers);
    source.SetRecords(&splitter, m_StartRow);
    source.SetFooterLines(m_StartColumn == 0 ? m_FooterLines : 0);
    int fields = 0;
    if (!FindFirstRow(text, splitter, &fields))
        return false;
    if (!StartProgress(QStringLiteral("Reading file"), fileSize >> m_ProgressShift))
        return Cancel();

    std::vector<std::vector<double>> columns(static_cast<size_t>(fields));
    std::vector<unsigned char> hasNumber(static_cast<size_t>(fields), 0);
    m_DigitFields.assign(static_cast<size_t>(fields), DigitFields());
    m_EmptyFields.assign(static_cast<size_t>(fields), DigitFields());
    m_MissingFields.assign(static_cast<size_t>(fields), DigitFields());
    if (fields > 0) {
        const qint64 lines = CountLines(text.from, text.to);
        ReserveColumns(columns, fileSize, source.Consumed(), source.HandedOut(), lines, 0, lines, text.to - text.from);
        if (!ReadRows(text, splitter, threads, blockBytes, fileSize, lines, columns, hasNumber))
            return false;
    }
    if (source.Failed())
        return Fail(QStringLiteral("Can't read file"));
    m_UnfinishedLine = source.LeftOutUnfinishedLine();
    // The total or footer lines the file ends with, left out before the
    // pieces saw them: told by their numbers after the last line read.
    for (const qint64 place : source.Footers()) {
        const qint64 line = text.lineNumber + place;
        ++m_LeftOut.count;
        if (!m_LeftOut.firstLine)
            m_LeftOut.firstLine = line;
        if (m_LeftOutLines.size() < size_t(kMaxLeftOutLines))
            m_LeftOutLines.push_back(line);
    }
    if (!SettleDecimals() || m_RereadGroups)
        return false;

    text.blocks[0].buffer = TextBuffer();
    text.blocks[1].buffer = TextBuffer();
#ifdef __GLIBC__
    // The pieces' buffers were allocated by the worker threads, in their own
    // heaps, which keep freed memory; give it back, so that the set is all
    // the read leaves behind.
    malloc_trim(0);
#endif
    m_ColumnHasNumber.assign(hasNumber.begin(), hasNumber.end());
    auto data = std::make_unique<DataSet>();
    data->AdoptColumns(std::move(columns));
    data->SetAttributeCount(fields);
    m_DataSet = std::move(data);
    EndProgress();
    return true;
}

bool DelimitedFileReader::FindFirstRow(TextCursor& text, const LineSplitter& splitter, int* fields)
{
    // Skip the start rows and then the lines that hold nothing, up to the
    // first line with fields: it fixes the number of fields unless the
    // file's layout gave it.
    if (m_FieldCount > kMaxColumns)
        return Fail(TooManyColumnsText());
    const char* begin = nullptr;
    const char* end = nullptr;
    for (int i = 0; i < m_StartRow && text.NextLine(&begin, &end); ++i)
        ++text.lineNumber;
    std::vector<double> row(static_cast<size_t>(kMaxColumns) + 1);
    while (text.NextLine(&begin, &end)) {
        if (splitter.Records()) {
            // The next line starts after the record, as the blocks are cut.
            end = splitter.RecordEnd(begin, text.to, true, &text.from);
        }
        const int count = splitter.Split(begin, end, kMaxColumns, row.data(), nullptr);
        if (count > kMaxColumns && m_FieldCount == 0)
            return Fail(TooManyColumnsText());
        if (count > 0) {
            *fields = m_FieldCount > 0 ? m_FieldCount : count;
            text.from = begin; // read again with the lines after it
            break;
        }
        if ((++text.lineNumber & 1023) == 0 && text.clock.elapsed() >= kEventInterval) {
            if (!UpdateProgress(0))
                return Cancel();
            text.clock.restart();
        }
    }
    if (text.source.Failed())
        return Fail(QStringLiteral("Can't read file"));
    return true;
}

bool DelimitedFileReader::ReadRows(TextCursor& text, const LineSplitter& splitter, int threads, size_t blockBytes,
                                   qint64 fileSize, qint64 firstLines, std::vector<std::vector<double>>& columns,
                                   std::vector<unsigned char>& hasNumber)
{
    const int maxPieces = threads * kPiecesPerThread;
    const size_t minPiece = qMax<size_t>(1, qMin(kMinPiece, blockBytes / static_cast<size_t>(maxPieces)));
    // A block is appended in the round after its parse, beside the next
    // block's pieces: no thread waits between a parse and its append for a
    // thread that another program holds back, and the appends fill the
    // time in which the threads would otherwise wait for the last piece.
    PieceSet sets[2];
    for (PieceSet& set : sets)
        set.pieces.resize(static_cast<size_t>(maxPieces));
    PieceSet* parsing = &sets[0];
    const PieceSet* parsed = nullptr;
    qint64 rows = 0; // rows of the blocks parsed so far, appended or not
    qint64 textDone = 0;
    // Room for the values of the block of most lines so far (a row a line
    // at most), and an eighth more for a block of shorter lines.
    size_t roomWanted = static_cast<size_t>(firstLines) * columns.size();
    for (;;) {
        const size_t textSize = static_cast<size_t>(text.to - text.from);
        parsing->count = CutPieces(text.from, text.to, minPiece, text.block->begin(), text.block->spans, parsing->pieces);
        parsing->room.Reserve(roomWanted + roomWanted / 8);
        bool readOutOfMemory = false;
        // What the blocks before this one showed of the file's marks; a
        // piece learns the rest from its own lines.
        const unsigned groups = m_PresetGroups | m_Evidence.Groups();
        const bool pointsKnown = !splitter.ReadsCommas() || m_Evidence.pointDecimal != 0;
        bool more = RunRound(text, true, splitter, threads, groups, pointsKnown, parsing, parsed, columns,
                             hasNumber, &readOutOfMemory);
        roomWanted = std::max(roomWanted, parsing->room.Asked());
        parsing->rows = 0;
        if (!TakeWarnings(parsing->pieces, parsing->count, &text.lineNumber, &parsing->rows))
            return false;
        // Another table starts: its lines are not read.
        more = more && !m_TableEnd;
        if (readOutOfMemory) {
            m_Warnings.clear();
            return Fail(OutOfMemoryText());
        }
        if (rows + parsing->rows > INT_MAX - 1)
            return Fail(QStringLiteral("The file holds more rows than can be loaded."));
        textDone += static_cast<qint64>(textSize);
        rows += parsing->rows;
        // Room for this block before the next round appends it.
        if (static_cast<size_t>(rows) > columns.front().capacity())
            ReserveColumns(columns, fileSize, text.source.Consumed(), text.source.HandedOut(), rows,
                           more ? static_cast<qint64>(text.spare->size) : 0, rows, textDone);
        parsed = parsing;
        parsing = parsing == &sets[0] ? &sets[1] : &sets[0];

        if (text.clock.elapsed() >= kEventInterval) {
            if (!UpdateProgress(text.source.Consumed() >> m_ProgressShift))
                return Cancel();
            text.clock.restart();
        }
        if (!more) {
            RunRound(text, false, splitter, threads, 0, true, nullptr, parsed, columns, hasNumber, &readOutOfMemory);
            return true;
        }
        std::swap(text.block, text.spare);
        text.from = text.block->begin();
        text.to = text.block->end();
    }
}

int DelimitedFileReader::CutPieces(const char* from, const char* to, size_t minPiece, const char* base,
                                   const std::vector<RecordSpan>& spans, std::vector<Piece>& pieces)
{
    // Cut the block into pieces at record ends: line ends, but for those
    // inside a record whose quotes hold line breaks.
    const size_t text = static_cast<size_t>(to - from);
    const int wanted = static_cast<int>(std::clamp<size_t>(text / minPiece, 1, pieces.size()));
    const RecordSpan* span = spans.data();
    const RecordSpan* const spansEnd = span + spans.size();
    auto skipSpans = [&](const char* at) {
        while (span != spansEnd && base + span->next <= at)
            ++span;
    };
    int count = 0;
    for (const char* p = from; p != to; ++count) {
        const char* cut = count + 1 >= wanted
                              ? to
                              : std::max(p, from + text * static_cast<size_t>(count + 1) / static_cast<size_t>(wanted));
        if (cut != to) {
            const void* feed = std::memchr(cut, '\n', static_cast<size_t>(to - cut));
            cut = feed ? static_cast<const char*>(feed) + 1 : to;
        }
        Piece& piece = pieces[static_cast<size_t>(count)];
        skipSpans(p);
        piece.spanBase = base;
        piece.spans = span;
        skipSpans(cut);
        if (span != spansEnd && base + span->begin < cut)
            cut = base + span->next; // not inside a record
        skipSpans(cut);
        piece.spansEnd = span;
        piece.begin = p;
        piece.end = cut;
        p = cut;
    }
    return count;
}

bool DelimitedFileReader::RunRound(TextCursor& text, bool readNext, const LineSplitter& splitter, int threads,
                                   unsigned groups, bool pointsKnown, PieceSet* parsing, const PieceSet* parsed,
                                   std::vector<std::vector<double>>& columns, std::vector<unsigned char>& hasNumber,
                                   bool* readOutOfMemory)
{
    const int fields = static_cast<int>(columns.size());
    const int appends = parsed ? fields : 0;
    const int parses = parsing ? parsing->count : 0;
    const int tasks = appends + parses;
    // Threads are worth waking for two pieces or for a large append.
    const bool parallel =
        threads > 1 && tasks > 1 && (parses > 1 || (parsed && parsed->rows * fields >= kParallelValues));
    bool more = false;
#pragma omp parallel num_threads(threads) if (parallel)
    {
        if (readNext) {
#pragma omp single nowait
            {
                try {
                    more = text.source.Read(text.spare);
                } catch (const std::bad_alloc&) {
                    *readOutOfMemory = true;
                }
            }
        }
        // The appends first: they are the larger tasks, and the pieces'
        // smaller ones then even out the threads' ends.
#pragma omp for schedule(dynamic, 1)
        for (int t = 0; t < tasks; ++t) {
            if (t < appends) {
                AppendColumn(*parsed, t, columns[static_cast<size_t>(t)], &hasNumber[static_cast<size_t>(t)]);
                continue;
            }
            Piece& piece = parsing->pieces[static_cast<size_t>(t - appends)];
            try {
                piece.Parse(splitter, fields, groups, pointsKnown, parsing->room);
            } catch (const std::bad_alloc&) {
                piece.outOfMemory = true;
            }
        }
    }
    return more;
}

void DelimitedFileReader::PutInOrder(Piece& piece, qint64 lineNumber)
{
    if (!piece.values || (piece.switches.empty() && m_Order < 0))
        return;
    const size_t fields = piece.hasNumber.size();
    std::vector<double> row(fields);
    int from = 0;
    auto order = [&](int to) {
        if (m_Order < 0 || size_t(m_Order) >= m_Orders.size())
            return;
        const std::vector<int>& columns = m_Orders[size_t(m_Order)];
        for (int r = from; r < to; ++r) {
            double* values = piece.values + r;
            for (size_t k = 0; k < fields; ++k)
                row[k] = values[k * piece.capacity];
            for (size_t k = 0; k < fields; ++k) {
                const int j = k < columns.size() ? columns[k] : int(k);
                if (j >= 0 && size_t(j) < fields)
                    values[size_t(j) * piece.capacity] = row[k];
            }
        }
    };
    for (const Piece::Switch& change : piece.switches) {
        order(change.row);
        from = change.row;
        m_Order = change.order;
        m_ReorderLines.push_back(lineNumber + change.line);
    }
    order(piece.rows);
}

bool DelimitedFileReader::TakeWarnings(std::vector<Piece>& pieces, int count, qint64* lineNumber,
                                       qint64* blockRows)
{
    // In file order: warnings with their line numbers (the first
    // kMaxMismatches lines, then how many more), then the rows. A file
    // whose numbers need both decimal marks is refused at the line where
    // the second shows.
    for (int i = 0; i < count; ++i) {
        Piece& piece = pieces[static_cast<size_t>(i)];
        // Past the names line of another table nothing is the data's.
        if (m_TableEnd) {
            piece.rows = 0;
            continue;
        }
        PutInOrder(piece, *lineNumber);
        if (piece.tableEnd)
            m_TableEnd = *lineNumber + piece.tableEnd;
        m_Evidence.Take(piece.evidence, *lineNumber);
        const qint64 pointLine = m_Evidence.pointDecimal;
        const qint64 commaLine = m_Evidence.commaDecimal;
        const qint64 mixed = pointLine && commaLine ? qMax(pointLine, commaLine) : 0;
        for (qint64 line : piece.mismatches) {
            if (mixed && mixed < *lineNumber + line)
                break;
            if (++m_Mismatches <= kMaxMismatches)
                m_Warnings.append(QLatin1String(kMismatchPrefix) + QString::number(*lineNumber + line));
            Piece::Note(m_MismatchLines, *lineNumber + line);
        }
        if (mixed) {
            m_Warnings.clear();
            return Fail(MixedDecimalsText(pointLine, commaLine));
        }
        if (piece.outOfMemory) {
            m_Warnings.clear();
            return Fail(OutOfMemoryText());
        }
        auto add = [&](std::vector<DigitFields>& counts, const std::vector<DigitFields>& parts) {
            for (size_t j = 0; j < counts.size() && j < parts.size(); ++j) {
                counts[j].count += parts[j].count;
                if (parts[j].firstLine && !counts[j].firstLine)
                    counts[j].firstLine = *lineNumber + parts[j].firstLine;
            }
        };
        add(m_DigitFields, piece.digitFields);
        add(m_EmptyFields, piece.emptyFields);
        add(m_MissingFields, piece.missingFields);
        auto addLines = [&](DigitFields& lines, const DigitFields& part) {
            lines.count += part.count;
            if (part.firstLine && !lines.firstLine)
                lines.firstLine = *lineNumber + part.firstLine;
        };
        addLines(m_ShortLines, piece.shortLines);
        addLines(m_LongLines, piece.longLines);
        addLines(m_JoinedLines, piece.joinedLines);
        addLines(m_PaddedLines, piece.paddedLines);
        addLines(m_LeftOut, piece.leftOut);
        addLines(m_StrayNumbers, piece.strayNumbers);
        addLines(m_GluedLines, piece.gluedLines);
        for (qint64 line : piece.leftOutLines) {
            if (m_LeftOutLines.size() < size_t(kMaxLeftOutLines))
                m_LeftOutLines.push_back(*lineNumber + line);
        }
        for (const UnforeseenLine& met : piece.unforeseen) {
            const auto ofKind = std::count_if(m_Unforeseen.begin(), m_Unforeseen.end(),
                                              [&](const UnforeseenLine& held) { return held.kind == met.kind; });
            if (ofKind < kMaxUnforeseenLines)
                m_Unforeseen.push_back(UnforeseenLine{*lineNumber + met.line, met.kind, met.text});
        }
        *lineNumber += piece.lines;
        *blockRows += piece.rows;
    }
    return true;
}

bool DelimitedFileReader::SettleDecimals()
{
    // The rule the proposal of the import page follows too
    // (TextNumber::Settle): a file with one reading is read in it, which
    // for a "1.234" read as a decimal where the file groups with points
    // (a decimal comma or a point group anywhere) means a second read.
    const Evidence& e = m_Evidence;
    auto refuse = [this](const QString& text) {
        m_Warnings.clear();
        return Fail(text);
    };
    switch (TextNumber::Settle(e.Bits())) {
    case TextNumber::Settled::kNoReading: return refuse(MixedDecimalsText(e.pointDecimal, e.commaDecimal));
    case TextNumber::Settled::kTwoReadings:
        return refuse(TwoReadingsText(
            QString::fromUtf8(e.lonePointText.data(), int(e.lonePointText.size())).trimmed(), e.lonePoint,
            QString::fromUtf8(e.loneCommaText.data(), int(e.loneCommaText.size())).trimmed(), e.loneComma));
    case TextNumber::Settled::kOneReading: break;
    }
    const unsigned groups = e.Groups();
    if ((e.lonePoint && (groups & TextNumber::kPointGroups)) || (e.loneComma && (groups & TextNumber::kCommaGroups)))
        m_RereadGroups = groups;
    return true;
}

void DelimitedFileReader::Evidence::Note(unsigned bits, qint64 line)
{
    auto note = [&](unsigned bit, qint64& first) {
        if ((bits & bit) && !first)
            first = line;
    };
    note(TextNumber::kPointDecimal, pointDecimal);
    note(TextNumber::kCommaDecimal, commaDecimal);
    note(TextNumber::kPointGroups, pointGroups);
    note(TextNumber::kCommaGroups, commaGroups);
    note(TextNumber::kLonePoint, lonePoint);
    note(TextNumber::kLoneComma, loneComma);
}

void DelimitedFileReader::Evidence::Take(const Evidence& piece, qint64 base)
{
    auto take = [&](qint64 line, qint64& first) {
        if (line && !first) {
            first = base + line;
            return true;
        }
        return false;
    };
    take(piece.pointDecimal, pointDecimal);
    take(piece.commaDecimal, commaDecimal);
    take(piece.pointGroups, pointGroups);
    take(piece.commaGroups, commaGroups);
    if (take(piece.lonePoint, lonePoint))
        lonePointText = piece.lonePointText;
    if (take(piece.loneComma, loneComma))
        loneCommaText = piece.loneCommaText;
}

unsigned DelimitedFileReader::Evidence::Bits() const
{
    return (pointDecimal ? unsigned(TextNumber::kPointDecimal) : 0u)
           | (commaDecimal ? unsigned(TextNumber::kCommaDecimal) : 0u)
           | (pointGroups ? unsigned(TextNumber::kPointGroups) : 0u)
           | (commaGroups ? unsigned(TextNumber::kCommaGroups) : 0u)
           | (lonePoint ? unsigned(TextNumber::kLonePoint) : 0u) | (loneComma ? unsigned(TextNumber::kLoneComma) : 0u);
}

unsigned DelimitedFileReader::Evidence::Groups() const
{
    return TextNumber::FileGroups(Bits());
}

void DelimitedFileReader::AppendColumn(const PieceSet& parsed, int j, std::vector<double>& column,
                                       unsigned char* hasNumber)
{
    // The columns were reserved for the block: no allocation here.
    for (int i = 0; i < parsed.count; ++i) {
        const Piece& piece = parsed.pieces[static_cast<size_t>(i)];
        const double* values = piece.values + static_cast<size_t>(j) * piece.capacity;
        column.insert(column.end(), values, values + piece.rows);
        *hasNumber |= piece.hasNumber[static_cast<size_t>(j)];
    }
}

QStringList* DelimitedFileReader::ReadColumn(int column)
{
    auto* values = new QStringList();
    m_ErrorText.clear();
    QFile file(m_FileName);
    if (!OpenFile(file))
        return values;
    BlockSource source(&file, kBlockPerThread, m_Encoding, m_LineEnds);
    if (!source.Open()) {
        m_ErrorText = QStringLiteral("Can't open file");
        return values;
    }
    const LineSplitter splitter(m_Delimiter, 0, false, m_TrailingDelimiter, m_BlankRuns);
    BlockSource::Block block;
    qint64 lineNumber = 0;
    while (source.Read(&block)) {
        const char* next = block.begin();
        while (next != block.end()) {
            const char* begin = next;
            const char* end = LineEnd(begin, block.end(), &next);
            if (++lineNumber <= m_StartRow)
                continue;
            while (end != begin && end[-1] == '\r')
                --end;
            if (splitter.Blank(begin, end))
                continue;
            end = splitter.FieldsEnd(begin, end);
            const char* p = splitter.SkipBlanks(begin, end);
            const char* fieldEnd = splitter.FindDelimiter(p, end);
            bool present = column >= 0;
            for (int k = 0; present && k < column; ++k) {
                p = splitter.NextField(fieldEnd, end);
                if (fieldEnd == end || splitter.DelimiterLength() == 0 || (p == end && splitter.Blanks())) {
                    present = false;
                    break;
                }
                fieldEnd = splitter.FindDelimiter(p, end);
            }
            values->append(present ? FieldText(p, fieldEnd) : QString());
        }
    }
    if (source.Failed())
        m_ErrorText = QStringLiteral("Can't read file");
    return values;
}
