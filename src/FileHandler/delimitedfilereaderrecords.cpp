#include "delimitedfilereaderrecords.h"
#include "delimitedfilereader.h"
#include "delimitedfilereaderfields.h"
#include "delimitedfilereaderparts.h"
#include "delimitedfilereaderpieces.h"

#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <vector>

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
            spans->push_back(
                {static_cast<size_t>(p - text), static_cast<size_t>(end - text), static_cast<size_t>(next - text)});
        whole = next;
        p = next;
    }
    return static_cast<size_t>(whole - text);
}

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
