#pragma once

// Internal to the delimited reader: how it finds records in the file (see
// delimitedfilereaderparts.h).

#include "delimitedfilereader.h"
#include "delimitedfilereaderparts.h"

#include <QFile>
#include <QTextCodec>
#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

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
    // Whether the blocks read so far reach the file's end: the last one
    // read is its last.
    bool AtEnd() const { return m_Eof && m_Carry.empty(); }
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
    QByteArray m_Upper[128]; // Windows-1252 bytes 0x80-0xFF as UTF-8
    std::vector<char> m_Raw; // bytes read before decoding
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
    qint64 m_Text = 0; // bytes of text those gave
    qint64 m_HandedOut = 0;
    bool m_Eof = false;
    bool m_Failed = false;
};
