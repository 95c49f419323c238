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
    // The names lines the piece met, each heading the block of the lines
    // below it (LineSplitter::KnownLine): its line and the block. The piece
    // parses from the block in force at its start as it was when the round
    // began (`startBlock`); where the pieces before it end in another one,
    // it is parsed again from that (TakeWarnings), as only then, in file
    // order, is the block known in which a piece starts.
    struct Switch
    {
        qint64 line = 0;
        int block = 0;
    };
    std::vector<Switch> switches;
    int startBlock = 0;
    int endBlock = 0;
    int fields = 0; // the table's columns when the piece was parsed
    // A names line the layout did not know, which the decision names a
    // block of the table or another table's names (DelimiterDetector::
    // JudgeNamesLine): the piece ends before it, and TakeWarnings has the
    // decision take it before the piece is parsed again. Its line (0:
    // none), text and the lines after it.
    qint64 pendingLine = 0;
    QString pendingText;
    QStringList pendingFollowing;
    // The end of the block's text (the lines after the piece's are looked
    // at for what a line is) and whether it reaches the file's end.
    const char* blockEnd = nullptr;
    bool blockAtEnd = false;
    // The line of the piece that starts another table, 0 where none: the
    // piece ends before it.
    qint64 tableEnd = 0;
    // Separator lines (dashes), left out.
    DigitFields separatorLines;
    // Lines written with another delimiter, read at it
    // (LineSplitter::OtherDelimiter).
    DigitFields otherDelimiterLines;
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
    bool LeaveOutStrayNumbers(const BlockColumns& block, int count, const LineNotes& notes)
    {
        bool stray = false;
        for (int j = 0; j < count; ++j) {
            const size_t at = static_cast<size_t>(j);
            if (!block.NoNumber(j) || !std::isfinite(row[at]))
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
        unforeseen.push_back(UnforeseenLine{line, kind, LineText(lineBegin, lineEnd)});
    }
    static QString LineText(const char* lineBegin, const char* lineEnd)
    {
        QString text = QString::fromUtf8(lineBegin, int(lineEnd - lineBegin));
        text.remove(QLatin1Char('\r'));
        return text;
    }

    // What a line left out of the data is (a line with a word in a column
    // of numbers or of dates and times, as the block's columns have it).
    enum class WordLine { kRow, kLeftOut, kNames, kTableEnd };

    // Where a parse stands: the next line and record, the next record of a
    // line cut short and glued to it (read next), the line in hand, the
    // block of lines in force, whether columns are still watched for a
    // number (Watch), what the file is known to write, and the line's notes.
    struct Walk
    {
        const char* next = nullptr;
        qint64 nextLine = 1; // the line the next record starts on
        const RecordSpan* span = nullptr;
        const char* gluedBegin = nullptr;
        const char* gluedEnd = nullptr;
        qint64 line = 0;
        int block = 0;
        bool watch = true;
        unsigned groups = 0;
        bool pointsKnown = true;
        LineNotes notes;
    };
    // What becomes of a line: a row, no row, or the piece ends at it.
    enum class Step { kRow, kSkip, kStop };

    // groups and pointsKnown: what the file is known to write at the
    // piece's start (LineSplitter::Split). Its values go to room, or, parsed
    // again (`again`), where they went the first time when they fit.
    void Parse(const LineSplitter& splitter, int tableFields, unsigned groups, bool pointsKnown, ValueRoom& room,
               bool again = false)
    {
        if (!Prepare(tableFields, room, again))
            return;
        Walk walk;
        walk.next = begin;
        walk.span = spans;
        walk.block = startBlock;
        walk.groups = groups;
        walk.pointsKnown = pointsKnown;
        walk.notes = Notes();
        const char* lineBegin = nullptr;
        const char* lineEnd = nullptr;
        while (NextLine(&walk, &lineBegin, &lineEnd)) {
            const BlockColumns& columns = splitter.Block(walk.block);
            bool joinedLine = false;
            int count = CutLine(splitter, columns, lineBegin, lineEnd, &walk, &joinedLine);
            if (count < 0)
                continue;
            const Step step = NoRow(splitter, columns, count, lineBegin, lineEnd, &walk);
            if (step == Step::kStop)
                break;
            if (step == Step::kSkip)
                continue;
            count = FitRow(splitter, columns, count, joinedLine, lineBegin, &lineEnd, &walk);
            KeepRow(columns, tableFields, &walk);
        }
        endBlock = walk.block;
    }

private:
    // The next line of the piece (or record, or the next record glued to a
    // line) into [*lineBegin, *lineEnd); false at the piece's end.
    Q_ALWAYS_INLINE bool NextLine(Walk* walk, const char** lineBegin, const char** lineEnd)
    {
        if (walk->gluedBegin) {
            *lineBegin = walk->gluedBegin;
            *lineEnd = walk->gluedEnd;
            walk->gluedBegin = nullptr;
            return true;
        }
        if (walk->next == end)
            return false;
        *lineBegin = walk->next;
        walk->line = walk->nextLine;
        if (walk->span != spansEnd && spanBase + walk->span->begin == *lineBegin) {
            // A record whose quotes hold line breaks (BlockSource found it).
            *lineEnd = spanBase + walk->span->end;
            walk->next = spanBase + walk->span->next;
            walk->nextLine += CountLines(*lineBegin, walk->next);
            ++walk->span;
        } else {
            *lineEnd = LineEnd(*lineBegin, end, &walk->next);
            ++walk->nextLine;
        }
        return true;
    }

    // The line's fields into row, isNumber and the notes: cut at the
    // delimiter, or at another one a line of fewer fields is written with,
    // or between aligned columns at the columns' places, or with a text
    // that holds the delimiter joined into its column (*joinedLine). The
    // fields it holds, or -1 for a line that holds none.
    Q_ALWAYS_INLINE int CutLine(const LineSplitter& splitter, const BlockColumns& columns, const char* lineBegin,
                                const char* lineEnd, Walk* walk, bool* joinedLine)
    {
        const int fields = columns.fields;
        unsigned char* numbers = walk->watch ? isNumber.data() : nullptr;
        int count = splitter.Split(lineBegin, lineEnd, fields, row.data(), numbers, &walk->notes, walk->groups,
                                   walk->pointsKnown);
        if (count < 0 || count == fields)
            return Q_LIKELY(columns.places.empty() || columns.firstText < 0)
                       ? count
                       : (count < 0 ? count : Placed(splitter, columns, count, lineBegin, lineEnd, walk));
        // A line written with another delimiter: no delimiter of the file's
        // on it.
        if (count == 1 && fields > 1 && splitter.Decided()
            && splitter.OtherDelimiter(lineBegin, lineEnd, fields, row.data(), numbers, &walk->notes, walk->groups,
                                       walk->pointsKnown)
                   == fields) {
            Note(otherDelimiterLines, walk->line);
            return fields;
        }
        // A separator line is no line of places.
        if (!columns.places.empty() && !(count == 1 && DelimitedFileReader::SeparatorLine(lineBegin, lineEnd)))
            return Placed(splitter, columns, count, lineBegin, lineEnd, walk);
        // A line of more fields: an unquoted text with the delimiter in a
        // column of text takes them (JoinText), whatever follows it (empty
        // fields too), and the line is one of the columns' count.
        *joinedLine = count > fields
                      && splitter.JoinText(columns, lineBegin, lineEnd, row.data(), numbers, &walk->notes, walk->groups,
                                           walk->pointsKnown, &joined);
        return count;
    }

    // Between aligned columns a line of another number of fields, or one
    // with a column of text (whose words may hold a blank), is read at the
    // columns' places; the fields it then holds.
    int Placed(const LineSplitter& splitter, const BlockColumns& columns, int count, const char* lineBegin,
               const char* lineEnd, Walk* walk)
    {
        return ReadAtPlaces(splitter, columns, lineBegin, lineEnd, &walk->notes, walk->groups, walk->pointsKnown,
                            walk->watch ? isNumber.data() : nullptr)
                   ? columns.fields
                   : count;
    }

    // What a line that may be no row is: a comment or a separator line, a
    // line of words (OfWordLine) left out, a names line that switches the
    // block in force or that the decision is to take first, another table's
    // names where the piece ends; else a row, met where it holds a word over
    // the data. A line of no word and of fields of the file's delimiter that
    // opens with no comment mark is a row at once.
    Q_ALWAYS_INLINE Step NoRow(const LineSplitter& splitter, const BlockColumns& columns, int count,
                               const char* lineBegin, const char* lineEnd, Walk* walk)
    {
        if (Q_LIKELY(!walk->notes.wordTexts && count != 1 && !Comment(lineBegin, lineEnd)))
            return Step::kRow;
        return LineOfNoRow(splitter, columns, count, lineBegin, lineEnd, walk);
    }
    Q_NEVER_INLINE Step LineOfNoRow(const LineSplitter& splitter, const BlockColumns& columns, int count,
                                    const char* lineBegin, const char* lineEnd, Walk* walk)
    {
        LineNotes& notes = walk->notes;
        const qint64 line = walk->line;
        // A separator line holds no delimiter of the file's: one field.
        if (splitter.CommentsLeftOut()
            && ((Comment(lineBegin, lineEnd) && CommentLine(lineBegin, lineEnd, splitter.DelimiterByte()))
                || (count == 1 && DelimitedFileReader::SeparatorLine(lineBegin, lineEnd)))) {
            if (!Comment(lineBegin, lineEnd))
                Note(separatorLines, line);
            notes.Clear();
            LeaveOut(line);
            return Step::kSkip;
        }
        if (!notes.wordTexts || !LineSplitter::WordOverData(columns, wordText.data(), notes.wordTexts))
            return Step::kRow;
        const WordLine kind = OfWordLine(splitter, columns, count, notes, lineBegin, lineEnd, walk->next);
        if (kind == WordLine::kRow) {
            Meet(Unforeseen::kOtherKind, line, lineBegin, lineEnd);
            return Step::kRow;
        }
        notes.Clear();
        if (kind == WordLine::kTableEnd) {
            tableEnd = line;
            return Step::kStop;
        }
        if (kind == WordLine::kLeftOut) {
            LeaveOut(line);
            Meet(Unforeseen::kLeftOut, line, lineBegin, lineEnd);
            return Step::kSkip;
        }
        const int known = splitter.KnownLine(lineBegin, lineEnd);
        if (known < 0) {
            // A names line the decision is to take first.
            pendingLine = line;
            pendingText = LineText(lineBegin, lineEnd);
            pendingFollowing = FollowingLines(walk->next);
            return Step::kStop;
        }
        walk->block = known;
        switches.push_back(Switch{line, known});
        LeaveOut(line);
        return Step::kSkip;
    }

    // A row of the line's `count` fields in the block's: a record cut short
    // and glued to the next (or a line written on after a record whole) is
    // read to the cut, the rest next (*lineEnd moves there); the fields past
    // the last column, and those a line lacks, as their rules say. The
    // fields the row then holds.
    int FitRow(const LineSplitter& splitter, const BlockColumns& columns, int count, bool joinedLine,
               const char* lineBegin, const char** lineEnd, Walk* walk)
    {
        const int fields = columns.fields;
        const qint64 line = walk->line;
        const char* cutEnd = nullptr;
        if (Q_UNLIKELY(!joinedLine && count > fields) && static_cast<size_t>(rows) + 2 <= capacity
            && ((HoldsDigit(walk->notes.extra, *lineEnd)
                 && splitter.GluedRecord(columns, lineBegin, *lineEnd, &cutEnd, &walk->gluedBegin))
                || splitter.GluedLine(columns, lineBegin, *lineEnd, &cutEnd, &walk->gluedBegin))) {
            // The cut record keeps the fields it has whole; the next one (or
            // the line written on after a record whole) is read as its own,
            // on the same line.
            walk->gluedEnd = *lineEnd;
            *lineEnd = cutEnd;
            walk->notes.Clear();
            count = splitter.Split(lineBegin, *lineEnd, fields, row.data(), walk->watch ? isNumber.data() : nullptr,
                                   &walk->notes, walk->groups, walk->pointsKnown);
            Note(gluedLines, line);
        }
        if (joinedLine) {
            Note(longLines, line);
            Note(joinedLines, line);
        } else if (count > fields) {
            LongerRow(columns, line, lineBegin, *lineEnd, walk->notes);
        } else if (count < fields) {
            // The fields a line lacks are missing samples.
            for (int j = count; j < fields; ++j) {
                row[static_cast<size_t>(j)] = std::numeric_limits<double>::quiet_NaN();
                isNumber[static_cast<size_t>(j)] = 0;
            }
            if (LeaveOutStrayNumbers(columns, count, walk->notes))
                Note(strayNumbers, line);
            if (!cutEnd)
                Note(shortLines, line);
        }
        return count;
    }

    // Fields past the last column that hold a digit and that no column of
    // text places: the row stays, told, with its columns past the first one
    // of text missing samples (where its fields belong is not known);
    // without a column of text its fields stand at their places and those
    // past the last column are left out. Words or empty fields there (a
    // trailing delimiter on some lines, a note) leave the row as it was.
    void LongerRow(const BlockColumns& columns, qint64 line, const char* lineBegin, const char* lineEnd,
                   const LineNotes& notes)
    {
        if (!HoldsDigit(notes.extra, lineEnd)) {
            Note(longLines, line);
            Note(paddedLines, line);
            return;
        }
        const int text = columns.firstText;
        for (int j = text < 0 ? columns.fields : text + 1; j < columns.fields; ++j) {
            row[static_cast<size_t>(j)] = std::numeric_limits<double>::quiet_NaN();
            isNumber[static_cast<size_t>(j)] = 0;
        }
        mismatches.push_back(line);
        Meet(Unforeseen::kLonger, line, lineBegin, lineEnd);
    }

    // The row into the piece's columns, each field in the table's column it
    // names, what its fields told into the columns' counts.
    Q_ALWAYS_INLINE void KeepRow(const BlockColumns& columns, int tableFields, Walk* walk)
    {
        const bool identity = columns.Identity(tableFields);
        if (walk->notes.noted) {
            if (!identity)
                ToColumns(columns, &walk->notes);
            TakeNotes(&walk->notes, walk->line, &walk->groups, &walk->pointsKnown);
        }
        double* out = values + rows;
        if (identity) {
            for (int j = 0; j < tableFields; ++j)
                out[static_cast<size_t>(j) * capacity] = row[static_cast<size_t>(j)];
        } else {
            PutRow(columns, tableFields, out, walk->watch);
        }
        ++rows;
        if (walk->watch)
            walk->watch = Watch(identity ? isNumber.data() : columnIsNumber.data());
    }

    // Empties what the last block found and makes room for this one's
    // lines; false where the memory is not there. Parsed again, the piece
    // keeps the room it had where that is enough.
    bool Prepare(int fields, ValueRoom& valueRoom, bool again)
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
        separatorLines = DigitFields();
        otherDelimiterLines = DigitFields();
        unforeseen.clear();
        std::fill(std::begin(unforeseenKinds), std::end(unforeseenKinds), 0);
        switches.clear();
        pendingLine = 0;
        pendingText.clear();
        pendingFollowing.clear();
        tableEnd = 0;
        endBlock = startBlock;
        this->fields = fields;
        evidence = Evidence();
        lines = CountLines(begin, end);
        // Room for a few more rows than lines: a line cut short and glued
        // to the next record gives two.
        capacity = static_cast<size_t>(lines) + static_cast<size_t>(lines) / 64 + 1;
        const size_t need = capacity * static_cast<size_t>(fields);
        if (!again || need > heldValues) {
            values = valueRoom.Take(need);
            heldValues = values ? need : 0;
        }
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
            heldValues = ownCapacity;
        }
        const size_t room = static_cast<size_t>(fields) + 1;
        for (std::vector<int>* texts : {&digitText, &emptyText, &missingText, &wordText})
            texts->resize(room);
        row.resize(room);
        isNumber.resize(room);
        columnIsNumber.resize(room);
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

    // A line of aligned columns read at the columns' places
    // (DelimitedFileReader::ColumnTexts): each column's text, joined by a
    // tab, read as a line of the columns' count. False where its fields fall
    // out of the columns' order (it is read as it is cut).
    bool ReadAtPlaces(const LineSplitter& splitter, const BlockColumns& columns, const char* lineBegin,
                      const char* lineEnd, LineNotes* notes, unsigned groups, bool pointsKnown, unsigned char* numbers)
    {
        if (!ColumnTexts(splitter, lineBegin, lineEnd, columns.places, &texts, &spansAt))
            return false;
        atPlaces.clear();
        for (size_t j = 0; j < texts.size(); ++j) {
            if (j > 0)
                atPlaces.push_back('\t');
            if (texts[j].first)
                atPlaces.append(texts[j].first, texts[j].second);
        }
        notes->Clear();
        splitter.Columns().Split(atPlaces.data(), atPlaces.data() + atPlaces.size(), columns.fields, row.data(),
                                 numbers, notes, groups, pointsKnown);
        return true;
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

    // The columns that showed a number on the row just kept (`numbers`, per
    // column of the table); whether any is still to be watched.
    Q_ALWAYS_INLINE bool Watch(const unsigned char* numbers)
    {
        size_t kept = 0;
        for (const int j : missing) {
            if (numbers[static_cast<size_t>(j)])
                hasNumber[static_cast<size_t>(j)] = 1;
            else
                missing[kept++] = j;
        }
        missing.resize(kept);
        return kept > 0;
    }

    // A line of a block whose fields are not the table's columns in their
    // order: each field's value to the column it names, the table's other
    // columns no value; whether each column read a number into
    // columnIsNumber where watched.
    void PutRow(const BlockColumns& block, int tableFields, double* out, bool watch)
    {
        for (int j = 0; j < tableFields; ++j)
            out[static_cast<size_t>(j) * capacity] = std::numeric_limits<double>::quiet_NaN();
        if (watch)
            std::fill(columnIsNumber.begin(), columnIsNumber.end(), 0);
        for (int k = 0; k < block.fields; ++k) {
            const size_t j = static_cast<size_t>(block.Column(k));
            out[j * capacity] = row[static_cast<size_t>(k)];
            if (watch)
                columnIsNumber[j] = isNumber[static_cast<size_t>(k)];
        }
    }

    // What the fields of a line of such a block told, under the table's
    // columns (a field past the block's fields told nothing of one).
    void ToColumns(const BlockColumns& block, LineNotes* notes) const
    {
        auto move = [&](int* indices, int* n) {
            int kept = 0;
            for (int i = 0; i < *n; ++i) {
                if (indices[i] < block.fields)
                    indices[kept++] = block.Column(indices[i]);
            }
            *n = kept;
        };
        move(notes->digitText, &notes->digitTexts);
        move(notes->emptyText, &notes->emptyTexts);
        move(notes->missingText, &notes->missingTexts);
        move(notes->wordText, &notes->wordTexts);
    }

    // What a line with a word in a column of numbers or of dates and times
    // is: a names line (known by its text, or one the decision names so:
    // DelimiterDetector::NamesLineKind), another table's names, a line of no
    // sample (a note, an event, a title: no number on it, or a comment), a
    // title of the block below it or a total at the file's end (a line with
    // a number whose next lines with fields, past such lines, are a names
    // line or the end of the file), or a row whose words are missing
    // samples. `next`: where the line after it starts.
    WordLine OfWordLine(const LineSplitter& splitter, const BlockColumns& columns, int count, const LineNotes& notes,
                        const char* lineBegin, const char* lineEnd, const char* next)
    {
        const int known = splitter.KnownLine(lineBegin, lineEnd);
        if (known == LineSplitter::kTableEnd)
            return WordLine::kTableEnd;
        if (known >= 0)
            return WordLine::kNames;
        const int numbers = Numbers(count, columns.fields, notes);
        if (known == LineSplitter::kNotKnown && numbers == 0 && NamesWords(count, columns.fields, notes)) {
            switch (splitter.NamesLineKind(LineText(lineBegin, lineEnd), FollowingLines(next))) {
            case LineSplitter::kNotKnown: break;
            default: return WordLine::kNames;
            }
        }
        if (numbers == 0 || Comment(lineBegin, lineEnd)
            || splitter.LabelOverData(columns, lineBegin, lineEnd, wordText.data(), notes.wordTexts))
            return WordLine::kLeftOut;
        return AboveNamesOrEnd(splitter, columns, next) ? WordLine::kLeftOut : WordLine::kRow;
    }

    // Every field of the line a word or empty, two words at least: what a
    // names line holds.
    static bool NamesWords(int count, int fields, const LineNotes& notes)
    {
        const int split = std::min(count, fields + 1);
        return notes.wordTexts >= 2 && notes.digitTexts == 0 && notes.wordTexts + notes.emptyTexts >= split;
    }

    // Whether the lines from `next` on, past blank lines and lines of words
    // with a number such as this one, reach a line of names or the file's
    // end before a line of data (a line with no word over the data): then
    // the line is a title of the block below ("Rate,40" above a joined
    // file's names) or a total below the data, no row.
    bool AboveNamesOrEnd(const LineSplitter& splitter, const BlockColumns& columns, const char* next)
    {
        std::vector<double> values(static_cast<size_t>(columns.fields) + 1);
        for (int looked = 0; looked < kLookAhead; ++looked) {
            if (next == blockEnd)
                return blockAtEnd;
            const char* lineBegin = next;
            const char* lineEnd = LineEnd(lineBegin, blockEnd, &next);
            LineNotes notes = Scratch();
            const int count = splitter.Split(lineBegin, lineEnd, columns.fields, values.data(), nullptr, &notes);
            if (count < 0 || Comment(lineBegin, lineEnd) || DelimitedFileReader::SeparatorLine(lineBegin, lineEnd))
                continue;
            if (!notes.wordTexts || !LineSplitter::WordOverData(columns, scratchWords.data(), notes.wordTexts))
                return false;
            if (splitter.KnownLine(lineBegin, lineEnd) != LineSplitter::kNotKnown)
                return true;
            int numbers = 0;
            for (int j = 0; j < count && j < columns.fields; ++j)
                numbers += std::isfinite(values[static_cast<size_t>(j)]) ? 1 : 0;
            if (numbers == 0 && NamesWords(count, columns.fields, notes))
                return true;
        }
        return false;
    }
    static constexpr int kLookAhead = 64;

    // Notes of a line looked at, not kept.
    LineNotes Scratch()
    {
        const size_t room = row.size();
        for (std::vector<int>* texts : {&scratchDigits, &scratchEmpty, &scratchMissing, &scratchWords})
            texts->resize(room);
        LineNotes notes;
        notes.digitText = scratchDigits.data();
        notes.emptyText = scratchEmpty.data();
        notes.missingText = scratchMissing.data();
        notes.wordText = scratchWords.data();
        notes.loneTexts = scratchLone;
        notes.known = ~0u;
        return notes;
    }

    // The lines with fields after a names line, up to kFollowingLines of
    // them within the block: what the decision looks at to take it.
    QStringList FollowingLines(const char* next) const
    {
        QStringList lines;
        while (next != blockEnd && lines.size() < kFollowingLines) {
            const char* lineBegin = next;
            const char* lineEnd = LineEnd(lineBegin, blockEnd, &next);
            if (!IsBlank(lineBegin, lineEnd))
                lines.append(LineText(lineBegin, lineEnd));
        }
        return lines;
    }
    static constexpr int kFollowingLines = 24;

    std::vector<unsigned char> columnIsNumber; // a row's numbers under the table's columns (PutRow)
    std::vector<Span> texts;                   // a line's columns' texts (ReadAtPlaces)
    std::vector<FieldSpan> spansAt;            // and its fields
    std::string atPlaces;                      // those texts between tabs
    std::vector<int> scratchDigits;
    std::vector<int> scratchEmpty;
    std::vector<int> scratchMissing;
    std::vector<int> scratchWords;
    std::string scratchLone[2];
    size_t heldValues = 0; // the values the room it took holds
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
    // What the file was known to write when the round began, which a piece
    // parsed again starts from too.
    unsigned groups = 0;
    bool pointsKnown = true;
};
