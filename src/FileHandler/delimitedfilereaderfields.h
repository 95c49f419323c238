#pragma once

// Internal to the delimited reader: how it splits a line into fields and
// places them in columns (see delimitedfilereaderparts.h).

#include "delimitedfilereader.h"
#include "delimitedfilereaderparts.h"
#include "delimiterdetector.h"
#include "textnumber.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// The columns of one block of lines, those under one names line (the
// table's first names line heads the first block; a later one that names
// the table's columns, in another order, some of them or with some added,
// heads another: DelimitedLayout::reorders): how many fields its lines
// hold, the table's column each field stands in, and per field what the
// layout found that column to hold and, between aligned columns, its place.
// A plain read (no layout) has one block of the first line's fields.
struct DelimitedFileReader::BlockColumns
{
    int fields = 0;
    std::vector<int> columns;            // per field, the table's column; empty: the field's own index
    std::vector<unsigned char> text;     // per field: a column of text
    std::vector<unsigned char> noNumber; // per field: a column of no number (dates, times, text)
    std::vector<Place> places;           // per field, aligned columns' places; empty: none decided
    int firstText = -1;                  // the first field of a column of text, or -1

    int Column(int k) const { return columns.empty() ? k : columns[size_t(k)]; }
    bool Text(int k) const { return size_t(k) < text.size() && text[size_t(k)]; }
    bool NoNumber(int k) const { return size_t(k) < noNumber.size() && noNumber[size_t(k)]; }
    // Whether its fields are the table's columns in their order.
    bool Identity(int tableFields) const { return columns.empty() && fields == tableFields; }
    void Finish()
    {
        firstText = -1;
        for (size_t k = 0; k < text.size() && firstText < 0; ++k)
            firstText = text[k] ? int(k) : -1;
    }
};

// A field of a line: its bytes and its place in characters.
struct DelimitedFileReader::FieldSpan
{
    const char* begin;
    const char* end;
    Place place;
};

// The characters of a line from its start up to a byte, counted on as the
// line is walked forwards: a UTF-8 continuation byte counts for none.
struct CharsCounter
{
    const char* counted;
    int chars = 0;
    int operator()(const char* to)
    {
        for (; counted != to; ++counted)
            chars += (static_cast<unsigned char>(*counted) & 0xC0u) != 0x80u ? 1 : 0;
        return chars;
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

    // The blocks of the file's lines (the layout's, or none for a plain
    // read) and the names lines known by their text: the block each heads,
    // kTableEnd for another table's names, kNoNames for a line judged no
    // names line (a note, an event). Set between rounds only: the threads
    // that parse read them.
    static constexpr int kNotKnown = -1;
    static constexpr int kTableEnd = -2;
    static constexpr int kNoNames = -3;
    void SetBlocks(std::vector<BlockColumns> blocks)
    {
        m_Blocks = std::move(blocks);
        // The delimiters a line of a decided file may be written with
        // instead (never the comma where commas are read in numbers).
        if (m_Layout && m_Others.empty() && m_DelimiterByte && !m_Blanks) {
            for (const char other : {';', '\t', ','}) {
                if (other != m_DelimiterByte && !(other == ',' && m_Commas))
                    m_Others.push_back(
                        std::make_unique<LineSplitter>(QString(QLatin1Char(other)), 0, m_Commas, false, false));
            }
        }
        // Aligned columns' texts are read between tabs, each blank kept.
        const bool places = std::any_of(m_Blocks.begin(), m_Blocks.end(),
                                        [](const BlockColumns& block) { return !block.places.empty(); });
        if (places && !m_Columns)
            m_Columns = std::make_unique<LineSplitter>(QStringLiteral("\t"), 0, m_Commas, false, false);
    }
    // The splitter of aligned columns' texts between tabs (SetBlocks).
    const LineSplitter& Columns() const { return *m_Columns; }
    // A line of one field, none of the file's delimiter on it, that is
    // written with another delimiter (a ";" line in a comma file, a line of
    // tabs): read at that
    // one where it gives exactly the block's fields, one of them a number,
    // into row, isNumber and notes; the fields it gives, or -1 (row and
    // notes then hold it cut at the file's delimiter again).
    int OtherDelimiter(const char* begin, const char* end, int fields, double* row, unsigned char* isNumber,
                       LineNotes* notes, unsigned groups, bool pointsKnown) const
    {
        bool tried = false;
        for (const std::unique_ptr<LineSplitter>& other : m_Others) {
            if (!std::memchr(begin, other->m_DelimiterByte, size_t(end - begin)))
                continue;
            tried = true;
            notes->Clear();
            const int count = other->Split(begin, end, fields, row, isNumber, notes, groups, pointsKnown);
            bool number = false;
            for (int j = 0; j < count && j < fields && !number; ++j)
                number = std::isfinite(row[j]);
            if (count == fields && number)
                return count;
        }
        if (tried) {
            notes->Clear();
            Split(begin, end, fields, row, isNumber, notes, groups, pointsKnown);
        }
        return -1;
    }
    void SetKnownLines(std::vector<std::pair<std::string, int>> lines) { m_Known = std::move(lines); }
    // Where a layout decided the columns (SetLayout): comments, separator
    // lines and lines of words are then told apart from rows.
    void SetLayout(const DelimitedLayout* layout) { m_Layout = layout; }
    bool Decided() const { return m_Layout != nullptr; }
    // What the decision makes of a line of words below the data that is no
    // names line it knows (DelimiterDetector::NamesLineKind, given the lines
    // after it): kNotKnown for none (a note, an event), else kTableEnd for
    // another table's names or 0 for names of the table's columns. Safe
    // from several threads: it changes nothing.
    int NamesLineKind(const QString& line, const QStringList& following) const
    {
        if (!m_Layout)
            return kNotKnown;
        switch (DelimiterDetector::NamesLineKind(*m_Layout, line, following)) {
        case DelimiterDetector::LaterNames::kNone: return kNotKnown;
        case DelimiterDetector::LaterNames::kOtherTable: return kTableEnd;
        case DelimiterDetector::LaterNames::kContinues: return 0;
        }
        return kNotKnown;
    }
    int BlockCount() const { return int(m_Blocks.size()); }
    const BlockColumns& Block(int b) const { return m_Blocks[size_t(b)]; }
    // What the line [begin, end) is, where it is a names line known by its
    // text: the block it heads, kTableEnd or kNoNames; else kNotKnown.
    int KnownLine(const char* begin, const char* end) const
    {
        for (const auto& known : m_Known) {
            if (SameText(begin, end, known.first))
                return known.second;
        }
        return kNotKnown;
    }
    // The fields of a line as Split cuts them (its start column aside), each
    // with its bytes and its place in characters.
    void FieldSpansAt(const char* begin, const char* end, std::vector<FieldSpan>* spans) const
    {
        spans->clear();
        while (end != begin && end[-1] == '\r')
            --end;
        end = FieldsEnd(begin, end);
        if (m_Delimiter.isEmpty())
            return;
        CharsCounter charsTo{begin};
        const char* p = SkipBlanks(begin, end);
        for (;;) {
            const char* at = FieldEnd(p, end);
            const int first = charsTo(p);
            spans->push_back(FieldSpan{p, at, Place{first, charsTo(at)}});
            if (at == end)
                return;
            p = NextField(at, end);
            if (p == end && m_Blanks)
                return;
        }
    }
    // The places of the line's fields, cut as Split cuts them (its start
    // column aside), at most `limit` of them: how many it holds, up to limit.
    int FieldPlaces(const char* begin, const char* end, Place* places, int limit) const
    {
        while (end != begin && end[-1] == '\r')
            --end;
        end = FieldsEnd(begin, end);
        CharsCounter charsTo{begin};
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

    // Comments are left out only where a layout decided the columns: a
    // plain read keeps every line.
    bool CommentsLeftOut() const { return Decided(); }
    // The delimiter where it is one byte, else 0.
    char DelimiterByte() const { return m_Delimiter.size() == 1 ? m_Delimiter.at(0) : '\0'; }
    // Whether one of the words (at the indices `words`, fields of a line of
    // the block) stands in a column of numbers or of dates and times, as the
    // layout decided the columns; false where none was decided. A marker of
    // a missing sample ("NA", "None", "#DIV/0!") is no word.
    static bool WordOverData(const BlockColumns& block, const int* words, int wordCount)
    {
        if (block.text.empty())
            return false;
        for (int k = 0; k < wordCount; ++k) {
            if (words[k] < block.fields && !block.Text(words[k]))
                return true;
        }
        return false;
    }

    // Whether a line's words over the data label it rather than stand for
    // samples: one holds a blank between its words ("Total rows", "Tag ID",
    // "end of data"): a total, a title or a note, no row. Single words
    // beside numbers ("error,14.5", a logger's "10,0,1,nofix,nofix") are
    // missing samples of a row. (`words`: the indices of its word fields.)
    bool LabelOverData(const BlockColumns& block, const char* begin, const char* end, const int* words,
                       int wordCount) const
    {
        const std::vector<std::pair<const char*, const char*>> spans = FieldSpans(begin, &end);
        for (int k = 0; k < wordCount; ++k) {
            const size_t at = size_t(m_StartColumn + words[k]);
            if (words[k] >= block.fields || block.Text(words[k]) || at >= spans.size())
                continue;
            const char* from = spans[at].first;
            const char* to = spans[at].second;
            while (from != to && IsLineSpace(static_cast<unsigned char>(*from)))
                ++from;
            while (to != from && IsLineSpace(static_cast<unsigned char>(to[-1])))
                --to;
            for (const char* p = from; p != to; ++p) {
                if (*p == ' ' || *p == '\t')
                    return true;
            }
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
    bool JoinText(const BlockColumns& block, const char* begin, const char* end, double* row, unsigned char* isNumber,
                  LineNotes* notes, unsigned groups, bool pointsKnown, std::string* joined) const
    {
        const int fields = block.fields;
        if (m_Delimiter.isEmpty() || block.firstText < 0)
            return false;
        const std::vector<std::pair<const char*, const char*>> spans = FieldSpans(begin, &end);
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
        for (int t = block.firstText; t < fields; ++t) {
            if (!block.Text(t))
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
            const int count = Split(joined->data(), joined->data() + joined->size(), fields, row, isNumber, notes,
                                    groups, pointsKnown);
            bool fit = count == fields;
            for (int k = 0; k < notes->wordTexts && fit; ++k) {
                fit = block.Text(notes->wordText[k]);
            }
            if (fit)
                return true;
        }
        notes->Clear();
        Split(begin, end, fields, row, isNumber, notes, groups, pointsKnown);
        return false;
    }
    // Where each field of a line starts and ends, the line's end moved
    // before a carriage return.
    std::vector<std::pair<const char*, const char*>> FieldSpans(const char* begin, const char** end) const
    {
        while (*end != begin && (*end)[-1] == '\r')
            --*end;
        const char* fieldsEnd = FieldsEnd(begin, *end);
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
        return spans;
    }
    // A line of more fields than the columns that is one record cut short
    // and glued to the next (DelimitedFileReader::GluedRecordStart): the
    // next record is the line's last `fields` fields, the first starting
    // inside the field where the two meet. Into `cutEnd` where the cut
    // record's whole fields end and into `next` where the next record
    // starts. Only where a layout decided the columns.
    bool GluedRecord(const BlockColumns& block, const char* begin, const char* end, const char** cutEnd,
                     const char** next) const
    {
        const int fields = block.fields;
        if (block.text.empty() || m_Delimiter.isEmpty() || fields < 2)
            return false;
        const std::vector<std::pair<const char*, const char*>> spans = FieldSpans(begin, &end);
        const size_t first = size_t(m_StartColumn);
        if (spans.size() <= first + size_t(fields))
            return false;
        const size_t glued = spans.size() - size_t(fields);
        if (glued <= first || glued - first >= size_t(fields))
            return false;
        const char* start = GluedRecordStart(spans[first].first, spans[first].second, spans[glued].first,
                                             spans[glued].second, m_Commas && m_DelimiterByte != ',');
        if (!start)
            return false;
        *cutEnd = spans[glued - 1].second;
        *next = start;
        return true;
    }

    // A line of more fields than the block's whose record ends inside its
    // last field, the next line of the file written on without a line end
    // between them (a file joined on to one whose last line had none:
    // "...,-0.046Tag ID,B22"): that field a number written against a word.
    // Into `cutEnd` where the number ends and into `next` where the line
    // glued on starts.
    bool GluedLine(const BlockColumns& block, const char* begin, const char* end, const char** cutEnd,
                   const char** next) const
    {
        if (block.text.empty() || m_Delimiter.isEmpty() || block.fields < 1)
            return false;
        const std::vector<std::pair<const char*, const char*>> spans = FieldSpans(begin, &end);
        const size_t last = size_t(m_StartColumn + block.fields - 1);
        if (spans.size() <= last + 1)
            return false;
        const char* from = spans[last].first;
        auto starts = [](const char* p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '#' || c == '"' || c == 0xEF;
        };
        for (const char* p = from + 1; p < spans[last].second; ++p) {
            if (!starts(p) || !((p[-1] >= '0' && p[-1] <= '9') || p[-1] == '.'))
                continue;
            if (!TextNumber::ReadWritten(from, p, 0, m_Commas && m_DelimiterByte != ',').number)
                return false;
            *cutEnd = p;
            *next = p;
            return true;
        }
        return false;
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
    bool m_CommaMark = false;  // the fast path reads a decimal comma (PlainField)
    bool m_BlankCells = false; // a white-space delimiter that makes a blank line a row
    bool m_Blanks = false;     // a run of blanks is one separator
    bool m_Trailing = false;   // a delimiter at a line's end ends it
    bool m_Records = false;    // a field in quotes may hold line breaks
    const DelimitedLayout* m_Layout = nullptr;
    std::vector<BlockColumns> m_Blocks;
    std::unique_ptr<LineSplitter> m_Columns;
    std::vector<std::unique_ptr<LineSplitter>> m_Others; // OtherDelimiter
    std::vector<std::pair<std::string, int>> m_Known;    // names lines by their UTF-8 text (KnownLine)

    static bool SameText(const char* begin, const char* end, const std::string& text)
    {
        while (end != begin && end[-1] == '\r')
            --end;
        return !text.empty() && size_t(end - begin) == text.size() && std::memcmp(begin, text.data(), text.size()) == 0;
    }
};
