#pragma once

// Internal to the delimited reader: the pieces of a block that threads parse
// into rows, column by column (see delimitedfilereaderparts.h).

#include "delimitedfilereader.h"
#include "delimitedfilereaderfields.h"
#include "delimitedfilereaderparts.h"
#include "delimitedfilereaderrecords.h"

#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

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
