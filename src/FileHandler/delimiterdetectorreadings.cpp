#include "delimiterdetector.h"
#include "delimiterdetectorparts.h"

#include "delimitedfilereader.h"
#include "textnumber.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <climits>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

using namespace DetectorParts;

namespace {

bool IsPlainNumber(const QString& field)
{
    bool ok = false;
    field.toDouble(&ok);
    return ok;
}

} // namespace

namespace DetectorParts {

// What a field holds as the reader reads it: the text between its quotes
// where it is written in quotes.
QString Content(const QString& field)
{
    if (field.size() < 2 || !field.startsWith(QLatin1Char('"')) || !field.endsWith(QLatin1Char('"')))
        return field;
    return field.mid(1, field.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

// As the reader reads a field: a number as written, grouped thousands
// included, with a decimal comma only where commas are read; what the field
// tells of its file's marks into evidence.
bool IsNumber(const QString& field, bool decimalCommas, unsigned* evidence)
{
    const TextNumber::WrittenNumber written = TextNumber::ReadWritten(Content(field), 0, decimalCommas);
    if (evidence)
        *evidence = written.number ? written.evidence : 0u;
    return written.number;
}

// No number, not even with a decimal comma, but two or more between commas:
// commas that separate ("1.5,2", "1,2,3").
bool CommasBetweenNumbers(const QString& field)
{
    if (!field.contains(QLatin1Char(',')) || IsNumber(field, true))
        return false;
    int numbers = 0;
    for (const QString& part : field.split(QLatin1Char(',')))
        numbers += IsPlainNumber(part) ? 1 : 0;
    return numbers >= 2;
}

} // namespace DetectorParts

namespace {

// Where commas are read in numbers: at the comma only those in quotes, which
// the comma does not split.
bool ReadsCommas(const QStringList& lines, int id)
{
    return id == kComma || DelimiterDetector::DecimalCommasApply(lines, id);
}

} // namespace

namespace DetectorParts {

// What a field is as the reader reads it (TextNumber::WhatIsNoNumber): a
// marker of a missing sample ("NA", "None", "----", "#DIV/0!") is no more
// text than an empty cell, so a data line that holds one is no title. A
// "nan" reads as a number but holds none: a marker too, so that a column
// of words with "NaN" for their gaps (an observer's behaviour codes) is a
// column of words.
Kind KindOf(const QString& field, bool commas)
{
    const QString text = Content(field).trimmed();
    const TextNumber::WrittenNumber written = TextNumber::ReadWritten(text, 0, commas);
    if (written.number)
        return std::isnan(written.value) ? Kind::kEmpty : Kind::kNumber;
    switch (TextNumber::WhatIsNoNumber(text)) {
    case TextNumber::NoNumber::kBlank:
    case TextNumber::NoNumber::kMarker: return Kind::kEmpty;
    case TextNumber::NoNumber::kDigits: return Kind::kDigits;
    case TextNumber::NoNumber::kWord: return Kind::kText;
    }
    return Kind::kText;
}

// A field written in quotes as a whole: a quote inside is doubled.
bool IsQuoted(const QString& field)
{
    const QString text = field.trimmed();
    if (text.size() < 2 || !text.startsWith(QLatin1Char('"')) || !text.endsWith(QLatin1Char('"')))
        return false;
    for (int q = 1; q + 1 < text.size(); ++q) {
        if (text.at(q) != QLatin1Char('"'))
            continue;
        if (q + 2 >= text.size() || text.at(q + 1) != QLatin1Char('"'))
            return false;
        ++q;
    }
    return true;
}

QString PluralName(int id)
{
    switch (id) {
    case 0: return QStringLiteral("tabs");
    case 1: return QStringLiteral("commas");
    case 2: return QStringLiteral("semicolons");
    default: return QStringLiteral("spaces");
    }
}

bool IsBlank(const QString& line)
{
    return line.trimmed().isEmpty();
}

} // namespace DetectorParts

namespace {

// A field without letters that is nothing but numbers between another
// delimiter than id ("19 -16", "5\t2", "1,2,3"): where a reading leaves it
// whole, it has not cut the line where its writer did.
bool NumbersBetween(const QString& field, int id)
{
    const QString text = Content(field).trimmed();
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }))
        return false;
    for (int other = 0; other < DelimiterDetector::kDelimiters; ++other) {
        const QString delimiter = DelimitedFileReader::GetDelimiter(other);
        if (other == id || !text.contains(delimiter))
            continue;
        const QStringList parts = text.split(delimiter);
        if (std::all_of(parts.begin(), parts.end(), [](const QString& part) { return IsNumber(part, true); }))
            return true;
    }
    return false;
}

// How a reading cuts the lines: its delimiter; at the space, whether a run
// of blanks is one separator (aligned columns) or each blank separates; and
// whether a delimiter at a data line's end ends it.
struct Cut
{
    int id = 0;
    bool runs = true;
    bool trailing = false;
    const QVector<bool>* follows = nullptr; // Sample::follows, or none
};

} // namespace

namespace DetectorParts {

// A line that says nothing of the columns: every field empty or a marker of
// a missing sample ("NA,NA,NA", "-", ",,"), as a logger writes while its
// sensors warm up, whatever the delimiter.
bool MarkerLine(const QString& line)
{
    if (IsBlank(line))
        return false;
    // Token by token, so that a line of numbers says so at its first.
    auto separator = [](QChar c) {
        return c == QLatin1Char('\t') || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char(' ');
    };
    for (int at = 0; at < line.size();) {
        if (separator(line.at(at))) {
            ++at;
            continue;
        }
        int end = at;
        while (end < line.size() && !separator(line.at(end)))
            ++end;
        const QString text = Content(line.mid(at, end - at)).trimmed();
        const bool nan = text.compare(QLatin1String("nan"), Qt::CaseInsensitive) == 0;
        if (!nan && TextNumber::WhatIsNoNumber(text) != TextNumber::NoNumber::kMarker)
            return false;
        at = end;
    }
    return true;
}

} // namespace DetectorParts

namespace {

// The data lines' field count: the most common count of the lower half of
// the file's first lines and of the lines taken through it (a file starts
// with its titles, not ends with them), on a tie the one more common in the
// whole sample, then the later one. Lines of nothing but missing samples
// count only where there is no other.
int DataFieldCount(const QVector<QStringList>& split, const QVector<int>& nonBlank, const QVector<bool>& markers,
                   int head)
{
    QVector<int> lines;
    for (const int i : nonBlank) {
        if (!markers.at(i))
            lines.append(i);
    }
    if (lines.isEmpty())
        lines = nonBlank;
    int headLines = 0;
    while (headLines < lines.size() && lines.at(headLines) < head)
        ++headLines;
    const int lower = headLines / 2;
    auto occurrences = [&](int count, int from) {
        int n = 0;
        for (int k = from; k < lines.size(); ++k)
            n += split.at(lines.at(k)).size() == count ? 1 : 0;
        return n;
    };
    int best = 0;
    std::pair<int, int> bestScore(-1, -1);
    for (int k = lines.size() - 1; k >= lower; --k) {
        const int count = split.at(lines.at(k)).size();
        const std::pair<int, int> score(occurrences(count, lower), occurrences(count, 0));
        if (score > bestScore) {
            best = count;
            bestScore = score;
        }
    }
    return best;
}

} // namespace

namespace DetectorParts {

bool HoldsDigit(const QStringList& fields, int from)
{
    for (int j = from; j < fields.size(); ++j) {
        if (std::any_of(fields.at(j).begin(), fields.at(j).end(),
                        [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
            return true;
    }
    return false;
}

} // namespace DetectorParts

namespace {

SplitLines SplitAt(const QStringList& lines, int head, const Cut& cut)
{
    SplitLines split;
    split.head = std::min<int>(head, lines.size());
    if (cut.follows && cut.follows->size() == lines.size())
        split.follows = *cut.follows;
    split.fields.resize(lines.size());
    split.markers.fill(false, lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        if (IsBlank(lines.at(i)))
            continue;
        split.fields[i] = DelimiterDetector::Fields(lines.at(i), cut.id, cut.trailing, cut.runs);
        split.markers[i] = MarkerLine(lines.at(i));
        split.nonBlank.append(i);
    }
    return split;
}

} // namespace

namespace DetectorParts {

// What each column's fields are, over the given lines: the kind most of
// them are (markers and empty fields count for none), on a tie the kind of
// the lowest field; kEmpty where no line has one. Lines of the data's field
// count decide where they hold one.
QVector<Kind> ColumnKinds(const SplitLines& split, const QVector<int>& lines, int fields, bool commas)
{
    QVector<Kind> kinds(fields, Kind::kEmpty);
    for (int j = 0; j < fields; ++j) {
        int votes[4] = {0, 0, 0, 0};
        Kind lowest = Kind::kEmpty;
        for (const bool full : {true, false}) {
            for (const int i : lines) {
                const QStringList& line = split.fields.at(i);
                if (full ? line.size() != fields : (line.size() == fields || line.size() <= j))
                    continue;
                const Kind kind = KindOf(line.at(j), commas);
                if (kind == Kind::kEmpty)
                    continue;
                ++votes[int(kind)];
                lowest = kind;
            }
            if (lowest != Kind::kEmpty)
                break;
        }
        Kind best = lowest;
        for (const Kind kind : {Kind::kNumber, Kind::kDigits, Kind::kText}) {
            if (votes[int(kind)] > votes[int(best)])
                best = kind;
        }
        kinds[j] = best;
    }
    return kinds;
}

// Columns whose data are numbers or dates and times: a word there tells a
// line of another kind.
bool OverData(const QVector<Kind>& kinds, int j)
{
    return j < kinds.size() && (kinds.at(j) == Kind::kNumber || kinds.at(j) == Kind::kDigits);
}

// A line that differs from the data in kind: a word over a column of numbers
// or of dates and times. (Its field count alone says nothing: a first record
// one field too long is data.)
bool WordOverData(const QStringList& fields, const QVector<Kind>& kinds, bool commas)
{
    for (int j = 0; j < fields.size() && j < kinds.size(); ++j) {
        if (OverData(kinds, j) && KindOf(fields.at(j), commas) == Kind::kText)
            return true;
    }
    return false;
}

} // namespace DetectorParts

namespace {

// A line below the names that is no data line, as the reader leaves it out
// (the reader's Piece::OfWordLine): a comment, a separator line of dashes,
// or a word over a column of numbers or of dates and times on a line of no
// number, after a comment mark, or whose words label it (a word with a blank
// inside, or two over the data: "Total rows,12", "# end of data, 12 rows", a
// second names line). A single word beside numbers ("error,14.5") is a
// missing sample of a row. (That such a line above a names line is a title
// of its block the reader sees from the lines below it.)
bool NoDataLine(const QString& line, const QStringList& fields, const QVector<Kind>& kinds, int, bool commas, int id)
{
    if (DelimitedFileReader::CommentLine(line, DelimitedFileReader::GetDelimiter(id))
        || DelimitedFileReader::SeparatorLine(line))
        return true;
    if (!WordOverData(fields, kinds, commas))
        return false;
    if (line.trimmed().startsWith(QLatin1Char('#')))
        return true;
    int over = 0;
    for (int j = 0; j < fields.size() && j < kinds.size(); ++j) {
        if (!OverData(kinds, j) || KindOf(fields.at(j), commas) != Kind::kText)
            continue;
        if (++over >= 2 || Content(fields.at(j)).trimmed().contains(QRegularExpression(QStringLiteral("\\s"))))
            return true;
    }
    return std::none_of(fields.begin(), fields.end(),
                        [&](const QString& field) { return KindOf(field, commas) == Kind::kNumber; });
}

// A line of more fields than the columns that is a record cut short and
// glued to the next (DelimitedFileReader::GluedRecordStart): `fields` then
// holds the cut record's whole fields followed by the next record's
// `count`, the cut number between them gone.
bool GluedRecord(QStringList* fields, int count, bool commas)
{
    // The cut record holds fewer whole fields than the columns.
    const int glued = fields->size() - count;
    if (count < 2 || glued < 1 || glued >= count)
        return false;
    const QByteArray first = fields->at(0).toUtf8();
    const QByteArray field = fields->at(glued).toUtf8();
    const char* start =
        DelimitedFileReader::GluedRecordStart(first.constData(), first.constData() + first.size(), field.constData(),
                                              field.constData() + field.size(), commas);
    if (!start)
        return false;
    (*fields)[glued] = QString::fromUtf8(start, int(field.constData() + field.size() - start));
    return true;
}

} // namespace

namespace DetectorParts {

// A line that does not fit the columns: a number past the last one (its data
// would be left out), or, shorter, a number in a column of text.
bool Misfit(const QStringList& fields, const QVector<Kind>& kinds, int count, bool commas)
{
    if (fields.size() > count)
        return HoldsDigit(fields, count);
    for (int j = 0; j < fields.size() && fields.size() < count; ++j) {
        if (!OverData(kinds, j) && IsNumber(fields.at(j), commas))
            return true;
    }
    return false;
}

// A names line that holds no number: only words (and empty names).
bool OnlyWords(const QStringList& fields, bool commas)
{
    return std::none_of(fields.begin(), fields.end(),
                        [&](const QString& field) { return KindOf(field, commas) == Kind::kNumber; });
}

} // namespace DetectorParts

namespace {

// Reads the data lines (from the start row on, and every line taken
// through the file): which are left out as no data lines, which do not fit
// the columns, which are shorter or longer, the numbers, and what each
// column holds. `lines` are the sample's texts (for a delimiter ending
// each line).
void ReadData(const QStringList& lines, const SplitLines& split, const QVector<Kind>& kinds, Reading* r)
{
    const QString delimiter = DelimitedFileReader::GetDelimiter(r->id);
    QVector<int> kept;
    for (const int i : split.nonBlank) {
        if (i < r->startRow)
            continue;
        QStringList fields = split.fields.at(i);
        // A longer line whose fields a column of text places is a line of
        // the columns' count.
        bool placed = false;
        if (fields.size() > r->fields) {
            const QStringList joined = Joined(fields, kinds, r->fields, r->commas, r->id);
            placed = !joined.isEmpty();
            if (placed)
                fields = joined;
        }
        if (NoDataLine(lines.at(i), fields, kinds, r->fields, r->commas, r->id)) {
            ++r->leftOut;
            continue;
        }
        ++r->dataLines;
        // A record cut short and glued to the next (a logger that lost
        // power mid-line) is two rows, as the reader reads it.
        if (!placed && fields.size() > r->fields && GluedRecord(&fields, r->fields, r->commas && r->id != kComma)) {
            ++r->told;
            r->data.append(fields.mid(0, fields.size() - r->fields));
            r->data.append(fields.mid(fields.size() - r->fields));
            continue;
        }
        // A longer line keeps its row where no digit stands past the
        // columns (a word, an empty field); a shorter one where its fields
        // are of their columns' kinds.
        if (Misfit(fields, kinds, r->fields, r->commas)) {
            ++r->mismatches;
            continue;
        }
        kept.append(i);
        if (fields.size() != r->fields || placed)
            ++r->told;
        else
            ++r->full;
        r->data.append(fields.mid(0, r->fields));
    }
    r->endsEmpty = !kept.isEmpty() && r->id != kSpace;
    for (const int i : kept)
        r->endsEmpty = r->endsEmpty && lines.at(i).endsWith(delimiter);
    r->kinds = ColumnKinds(split, kept, r->fields, r->commas);
}

// The numbers of the data lines and the conventions of their columns.
void CountNumbers(Reading* r)
{
    QVector<int> columnNumbers(r->fields, 0);
    QVector<bool> columnText(r->fields, false);
    QVector<bool> columnDigits(r->fields, false); // a field with digits that reads as no number
    bool numbersLeftWhole = false;
    unsigned evidence = 0;
    for (const QStringList& fields : r->data) {
        // A line of fewer fields decides no column's kind: its number in a
        // column of dates, times or text (a lone "999") is left out of its
        // row by the reader, not a sign of another reading.
        const bool shorter = fields.size() < r->fields;
        for (int j = 0; j < fields.size(); ++j) {
            unsigned bits = 0;
            if (shorter && j < r->kinds.size() && (r->kinds.at(j) == Kind::kDigits || r->kinds.at(j) == Kind::kText))
                continue;
            if (IsNumber(fields.at(j), r->commas, &bits)) {
                ++r->numbers;
                ++columnNumbers[j];
                evidence |= bits;
                continue;
            }
            const Kind kind = KindOf(fields.at(j), r->commas);
            if (kind == Kind::kEmpty)
                continue;
            columnText[j] = true;
            if (kind == Kind::kDigits) {
                columnDigits[j] = true;
                numbersLeftWhole = numbersLeftWhole || NumbersBetween(fields.at(j), r->id);
            }
        }
    }
    r->numeric.fill(false, r->fields);
    bool mixed = false;
    for (int j = 0; j < r->fields; ++j) {
        r->numeric[j] = columnNumbers.at(j) > 0 && !columnText.at(j);
        r->numericColumns += r->numeric.at(j) ? 1 : 0;
        mixed = mixed || (columnNumbers.at(j) > 0 && columnDigits.at(j));
    }
    r->conflict = TextNumber::Settle(evidence) == TextNumber::Settled::kNoReading;
    r->fits = !r->data.isEmpty() && r->mismatches == 0 && !r->conflict && !mixed && !numbersLeftWhole;
}

// What marks a table printed in blocks of columns (R's print() of a wide
// frame, wrapped) or two tables in one file among the data lines of a
// reading, in the sample's order (the file's): a line of other names than
// the names line over lines of another field count (its names', or one more
// with row names), or row names (a first field the names line leaves
// unnamed, counting up by one from 0 or 1 over the first data lines) that
// go back on a line of another field count. What the lines hold and
// the mark, or empty where nothing marks one: a data line of another length
// is a row (a logger writing only the fields it has), never a sign of
// another layout.
QString BlocksMark(const QStringList& lines, const SplitLines& split, const Reading& r, bool* countedRowNames)
{
    // From the first two lines that hold numbers on, whatever start the
    // reading found (a block of other lines may have moved it down).
    auto holdsNumber = [&](int i) {
        const QStringList& line = split.fields.at(i);
        return std::any_of(line.begin(), line.end(),
                           [&](const QString& field) { return KindOf(field, r.commas) == Kind::kNumber; });
    };
    QVector<int> data;
    for (int k = 0; k < split.nonBlank.size(); ++k) {
        const int i = split.nonBlank.at(k);
        if (data.isEmpty()
            && !(holdsNumber(i) && k + 1 < split.nonBlank.size() && holdsNumber(split.nonBlank.at(k + 1))))
            continue;
        if (!split.markers.at(i))
            data.append(i);
    }
    auto whole = [](const QStringList& fields, qint64* value) {
        if (fields.isEmpty())
            return false;
        bool ok = false;
        *value = Content(fields.first()).trimmed().toLongLong(&ok);
        return ok;
    };
    // Row names: the first data lines count up by one from 0 or 1, in the
    // column a names line one name short leaves unnamed.
    bool rowNames = data.size() >= 3;
    qint64 last = 0;
    for (int k = 0; k < data.size() && k < 3 && rowNames; ++k) {
        qint64 value = 0;
        rowNames = whole(split.fields.at(data.at(k)), &value) && (k == 0 || value == last + 1);
        last = value;
    }
    // The line above the data, where it names columns.
    QStringList names;
    const int at = data.isEmpty() ? -1 : split.nonBlank.indexOf(data.first());
    if (at > 0)
        names = NamesOf(split.fields.at(split.nonBlank.at(at - 1)));
    if (rowNames) {
        qint64 first = 0;
        whole(split.fields.at(data.first()), &first);
        rowNames = (first == 0 || first == 1) && names.size() + 1 == split.fields.at(data.first()).size();
    }
    *countedRowNames = rowNames;
    // What the lines hold: how many hold the most common field count, how
    // many another, and the mark.
    auto told = [&](const QString& mark) {
        QMap<int, int> counts;
        for (const int i : data)
            ++counts[split.fields.at(i).size()];
        int common = 0;
        for (auto c = counts.begin(); c != counts.end(); ++c) {
            if (c.value() > counts.value(common))
                common = c.key();
        }
        return QStringLiteral("Of the %1 data lines read from the file's start, through it and at its end, %2 hold "
                              "%3 fields and %4 hold more or fewer; ")
                   .arg(data.size())
                   .arg(counts.value(common))
                   .arg(common)
                   .arg(data.size() - counts.value(common))
               + mark + QLatin1Char('.');
    };
    for (int k = 1; k < data.size(); ++k) {
        const QStringList& fields = split.fields.at(data.at(k));
        const int before = split.fields.at(data.at(k - 1)).size();
        const bool wordsOnly = std::all_of(
            fields.begin(), fields.end(), [&](const QString& field) { return KindOf(field, r.commas) == Kind::kText; });
        const int after = k + 1 < data.size() ? split.fields.at(data.at(k + 1)).size() : 0;
        // The same names in another order continue the table (LaterNamesLines).
        QStringList these = NamesOf(fields);
        QStringList those = names;
        std::sort(these.begin(), these.end());
        std::sort(those.begin(), those.end());
        // Names over lines of numbers, the first two of them: words over a
        // line without one are notes ("Logger restarted", "Tag ID,B27" above
        // "Firmware,2.1.3"), a metadata block ("Logger,TDR-10" above
        // "Serial,12345" and "Start,2024-03-12") no table.
        const bool overNumbers =
            k + 1 < data.size() && holdsNumber(data.at(k + 1)) && (k + 2 >= data.size() || holdsNumber(data.at(k + 2)));
        if (wordsOnly && overNumbers && data.at(k) != r.headerLine && these != those && after != before
            && (after == fields.size() || after == fields.size() + 1)) {
            QString text = lines.at(data.at(k)).simplified();
            if (text.size() > 40)
                text = text.left(40) + QStringLiteral("...");
            return told(QStringLiteral("a line of other names (\"%1\") stands among them, over lines of %2 fields")
                            .arg(text)
                            .arg(after));
        }
        if (!rowNames || fields.size() == before)
            continue;
        qint64 value = 0;
        qint64 previous = 0;
        if (whole(fields, &value) && whole(split.fields.at(data.at(k - 1)), &previous) && value <= previous)
            return told(QStringLiteral("the row names in the first column start again (%1 after %2) on lines of %3 "
                                       "fields")
                            .arg(value)
                            .arg(previous)
                            .arg(fields.size()));
    }
    return QString();
}

} // namespace

namespace DetectorParts {

// A line that may name columns: two or more fields, every one a word (its
// first starting as a word does, so that a line of data is let go at once).
bool WordsLine(const QStringList& fields, bool commas)
{
    if (fields.size() < 2)
        return false;
    const QString first = fields.first().trimmed();
    if (first.isEmpty() || first.at(0).isDigit() || first.at(0) == QLatin1Char('-') || first.at(0) == QLatin1Char('+')
        || first.at(0) == QLatin1Char('.'))
        return false;
    return std::all_of(fields.begin(), fields.end(),
                       [&](const QString& field) { return KindOf(field, commas) == Kind::kText; });
}

// Between aligned columns (runs of blanks one separator), the columns'
// places from where the data lines' fields stand, as read_fwf infers its
// column specs: the runs of characters that some data line's field fills
// (numbers written against each other at a sign each apart, as fixed widths
// print a value that fills its width), a run after one blank that holds
// only the second word of some lines' text joined to that text ("walk
// fast": left-aligned words), or a name over both. Only where every data
// line's fields stand in them in order (DelimitedFileReader::ColumnTexts);
// empty otherwise.
std::vector<DelimitedFileReader::Place> DataPlaces(const QStringList& lines, const QVector<int>& data,
                                                   const QString& names, bool commas)
{
    using Place = DelimitedFileReader::Place;
    std::vector<Place> filled;
    std::vector<std::vector<Place>> placed; // each data line's fields
    for (const int i : data) {
        // A tab stands for any width: lines with tabs align nothing.
        if (lines.at(i).contains(QLatin1Char('\t')))
            return {};
        placed.push_back(DelimitedFileReader::AlignedPlaces(lines.at(i)));
        if (placed.back().size() > size_t(DelimitedFileReader::kMaxColumns))
            return {};
        filled.insert(filled.end(), placed.back().begin(), placed.back().end());
    }
    std::sort(filled.begin(), filled.end(), [](const Place& a, const Place& b) { return a.begin < b.begin; });
    std::vector<Place> runs;
    for (const Place& place : filled) {
        if (!runs.empty() && place.begin < runs.back().end)
            runs.back().end = std::max(runs.back().end, place.end);
        else
            runs.push_back(place);
    }
    const std::vector<Place> named = names.isEmpty()
                                         ? std::vector<Place>()
                                         : DelimitedFileReader::FieldPlaces(names, QStringLiteral(" "), false, true);
    // Whether run b, at most one blank after run a, holds the second words of texts
    // that start in a: on every line with a field in b, that field is a word
    // right after a word; and b is empty on some line, or one name stands
    // over both.
    auto joins = [&](const Place& a, const Place& b) {
        if (b.begin - a.end > 1)
            return false;
        bool empty = std::any_of(named.begin(), named.end(),
                                 [&](const Place& name) { return name.begin < a.end && name.end > b.begin; });
        for (int d = 0; d < data.size(); ++d) {
            const int i = data.at(d);
            const std::vector<Place>& own = placed[size_t(d)];
            bool in = false;
            const auto first =
                std::partition_point(own.begin(), own.end(), [&](const Place& place) { return place.end <= b.begin; });
            for (size_t k = size_t(first - own.begin()); k < own.size() && own[k].begin < b.end; ++k) {
                in = true;
                const QString word = lines.at(i).mid(own[k].begin, own[k].end - own[k].begin);
                if (k == 0 || own[k - 1].end + 1 != own[k].begin || KindOf(word, commas) != Kind::kText)
                    return false;
                const QString before = lines.at(i).mid(own[k - 1].begin, own[k - 1].end - own[k - 1].begin);
                if (KindOf(before, commas) != Kind::kText)
                    return false;
            }
            empty = empty || !in;
        }
        return empty;
    };
    if (runs.size() < 2 || runs.size() > size_t(DelimitedFileReader::kMaxColumns))
        return {};
    std::vector<Place> places;
    for (const Place& run : runs) {
        if (!places.empty() && joins(places.back(), run))
            places.back().end = run.end;
        else
            places.push_back(run);
    }
    if (places.size() < 2)
        return {};
    // Every data line's fields in the columns' order, two in one column
    // only where both are words (a text with a blank): lines of fields of
    // any width between single blanks give no such places.
    for (int d = 0; d < data.size(); ++d) {
        const QString& line = lines.at(data.at(d));
        if (DelimitedFileReader::ColumnTexts(line, places).isEmpty())
            return {};
        const std::vector<Place>& own = placed[size_t(d)];
        for (size_t k = 1; k < own.size(); ++k) {
            const auto column = [&](const Place& field) {
                return std::partition_point(places.begin(), places.end(),
                                            [&](const Place& p) { return p.end <= field.begin; })
                       - places.begin();
            };
            if (column(own[k]) != column(own[k - 1]))
                continue;
            const QString a = line.mid(own[k - 1].begin, own[k - 1].end - own[k - 1].begin);
            const QString b = line.mid(own[k].begin, own[k].end - own[k].begin);
            if (KindOf(a, commas) != Kind::kText || KindOf(b, commas) != Kind::kText)
                return {};
        }
    }
    return places;
}

// The names of an aligned names line cut at the columns' places: each of
// its words in the column whose place holds most of it, else the nearest,
// the words of one column one name ("Depth (m)"); words past the last
// column name columns of their own, which no line fills (a word after two
// blanks or more starts another), their places added to `places`. Empty
// where a column gets no name.
QStringList NamesAtPlaces(const QString& line, std::vector<DelimitedFileReader::Place>* places)
{
    using Place = DelimitedFileReader::Place;
    const std::vector<Place> words = DelimitedFileReader::FieldPlaces(line, QStringLiteral(" "), false, true);
    const int columns = int(places->size());
    QVector<Place> spans(columns, Place{-1, -1});
    for (const Place& word : words) {
        int column = -1;
        if (word.begin >= places->back().end + 1) {
            // Past the data: a column of its own, or the name before it
            // goes on after one blank.
            if (int(places->size()) > columns && word.begin - places->back().end <= 1)
                column = int(places->size()) - 1;
            else {
                places->push_back(word);
                spans.append(Place{-1, -1});
                column = int(places->size()) - 1;
            }
        } else {
            int most = 0;
            for (int c = 0; c < columns; ++c) {
                const int overlap =
                    std::min((*places)[size_t(c)].end, word.end) - std::max((*places)[size_t(c)].begin, word.begin);
                if (overlap > most) {
                    most = overlap;
                    column = c;
                }
            }
            if (column < 0) {
                int distance = INT_MAX;
                for (int c = 0; c < columns; ++c) {
                    const Place& p = (*places)[size_t(c)];
                    const int d = p.end <= word.begin ? word.begin - p.end : p.begin - word.end;
                    if (d < distance) {
                        distance = d;
                        column = c;
                    }
                }
            }
        }
        Place& span = spans[column];
        if (span.begin < 0)
            span.begin = word.begin;
        span.end = word.end;
        if (column >= columns)
            (*places)[size_t(column)].end = word.end;
    }
    QStringList names;
    for (const Place& span : spans) {
        if (span.begin < 0)
            return QStringList();
        names.append(line.mid(span.begin, span.end - span.begin));
    }
    return names;
}

} // namespace DetectorParts

namespace {

// An aligned reading's columns at their places: the data lines (from the
// start row on, no line left out) read at them, each field in its column,
// the names line cut at them, the field count theirs. The places, or empty
// where the data lines give none (the fields then fill the columns from the
// first).
std::vector<DelimitedFileReader::Place> AlignedColumns(const QStringList& lines, SplitLines* split,
                                                       const QVector<Kind>& kinds, Reading* r, int namesLine)
{
    using Place = DelimitedFileReader::Place;
    QVector<int> data;
    for (const int i : split->nonBlank) {
        if (i < r->startRow || i == namesLine
            || NoDataLine(lines.at(i), split->fields.at(i), kinds, r->fields, r->commas, r->id)
            || (i >= split->head && WordsLine(split->fields.at(i), r->commas)))
            continue;
        data.append(i);
    }
    const QString names = namesLine >= 0 ? lines.at(namesLine) : QString();
    std::vector<Place> places = DataPlaces(lines, data, names, r->commas);
    std::vector<Place> named = places;
    QStringList cut = places.empty() || namesLine < 0 ? QStringList() : NamesAtPlaces(names, &named);
    if (namesLine >= 0 && cut.isEmpty()) {
        // A column the names line does not name: lines through the file of
        // another block (a session with a channel added, whose names line
        // the sample missed) or no places of these names. The places of
        // the first lines, where those fit the names.
        QVector<int> first;
        for (const int i : data) {
            if (i < split->head)
                first.append(i);
        }
        const std::vector<Place> own = DataPlaces(lines, first, names, r->commas);
        named = own;
        cut = own.empty() ? QStringList() : NamesAtPlaces(names, &named);
        if (!cut.isEmpty())
            places = own;
    }
    if (places.empty())
        return places;
    // Names that hold blanks, or name columns no line fills: the names line
    // as the places cut it.
    if (!cut.isEmpty() && (cut.size() != split->fields.at(namesLine).size() || cut.size() > int(places.size()))) {
        places = named;
        split->fields[namesLine] = cut;
    }
    r->fields = int(places.size());
    for (const int i : data) {
        QStringList placed = DelimitedFileReader::ColumnTexts(lines.at(i), places);
        while (placed.size() < r->fields)
            placed.append(QString());
        split->fields[i] = placed;
    }
    return places;
}

// Runs of lines taken through the file (a window of lines that follow each
// other) whose every line differs from the table's first lines in shape: of
// a number of fields the first lines never hold, or with a word or a date
// where they hold numbers, or a number where they hold words or dates. Such
// a run is a block below a names line the sample missed (a second tag's
// file joined on, a session in another order): its lines are left out of
// the table's columns (marked in `other`), as the reader reads them under
// their own names. A lone line of another shape (a GPS fix once in 36,000
// lines) is the table's.
void OrphanRuns(const QStringList& lines, const SplitLines& split, const Reading& r, QVector<bool>* other)
{
    const int kMinRun = 4;
    QVector<int> head;
    QSet<int> counts;
    for (const int i : split.nonBlank) {
        if (i >= r.startRow && i < split.head && !split.markers.at(i) && (other->isEmpty() || !other->at(i))) {
            head.append(i);
            counts.insert(split.fields.at(i).size());
        }
    }
    if (head.size() < 2 || r.fields < 2)
        return;
    const QVector<Kind> kinds = ColumnKinds(split, head, r.fields, r.commas);
    // Between aligned columns a line is of another shape where a field of it
    // stands past the table's last column.
    const int lastPlace = r.places.empty() ? -1 : r.places.back().end;
    auto foreign = [&](int i) {
        const QStringList& fields = split.fields.at(i);
        if (lastPlace >= 0) {
            const std::vector<DelimitedFileReader::Place> own = DelimitedFileReader::AlignedPlaces(lines.at(i));
            if (!own.empty() && own.back().begin > lastPlace)
                return true;
        } else if (!counts.contains(fields.size())) {
            return true;
        }
        for (int j = 0; j < fields.size() && j < kinds.size(); ++j) {
            const Kind kind = KindOf(fields.at(j), r.commas);
            if (kind == Kind::kEmpty || kinds.at(j) == Kind::kEmpty)
                continue;
            if ((kinds.at(j) == Kind::kNumber) != (kind == Kind::kNumber))
                return true;
        }
        return false;
    };
    QVector<int> run;
    bool all = true;
    auto close = [&]() {
        if (run.size() >= kMinRun && all) {
            other->resize(split.fields.size());
            for (const int i : run)
                (*other)[i] = true;
        }
        run.clear();
        all = true;
    };
    for (const int i : split.nonBlank) {
        if (i < split.head)
            continue;
        if (!run.isEmpty() && !split.Follows(i))
            close();
        if (!other->isEmpty() && other->at(i))
            continue;
        if (split.markers.at(i))
            continue;
        run.append(i);
        all = all && foreign(i);
    }
    close();
}

// Blocks first: the names lines of the sample below the data of reading r
// (in the sample's order, which is the file's) each head the block of lines
// below them, and the decision names what each is
// (DelimiterDetector::TakeNamesLine): the table's names in another order,
// some of them or with some added (into r->laterNames), or another table's
// (r->tableEnd, from which on nothing is the table's). The lines of those
// blocks and the names lines are marked in the result, whose columns are
// not the table's in their order; a names line the same as the table's
// brings its order back. Empty where the sample holds no such line.
QVector<bool> LaterBlocks(const QStringList& lines, const SplitLines& split, Reading* r)
{
    QVector<bool> other;
    if (r->headerLine < 0 || r->numbers == 0 || r->headerLine >= lines.size()) {
        OrphanRuns(lines, split, *r, &other);
        return other;
    }
    DelimitedLayout table;
    table.delimiter = r->id;
    table.trailingDelimiter = r->trailing;
    table.blankRuns = r->runs;
    table.decimalCommas = r->commas;
    table.numbers = true;
    table.headerLine = r->headerLine;
    table.headerText = lines.at(r->headerLine);
    table.countedRowNames = r->countedRowNames;
    table.names = LayoutNames(*r);
    table.fields = r->fields;
    for (const Kind kind : r->kinds) {
        table.textColumns.append(kind == Kind::kText);
        table.noNumberColumns.append(kind == Kind::kText || kind == Kind::kDigits);
    }
    bool inOther = false;
    for (const int i : split.nonBlank) {
        if (i <= r->headerLine || i < r->startRow)
            continue;
        if (WordsLine(split.fields.at(i), r->commas)) {
            if (lines.at(i) == table.headerText) {
                other.resize(lines.size());
                other[i] = true;
                inOther = false;
                continue;
            }
            const DelimiterDetector::LaterNames kind =
                DelimiterDetector::TakeNamesLine(&table, lines.at(i), FollowingOf(lines, i, split.follows));
            if (kind == DelimiterDetector::LaterNames::kOtherTable) {
                other.resize(lines.size());
                for (int k = i; k < lines.size(); ++k)
                    other[k] = true;
                r->tableEnd = i;
                OrphanRuns(lines, split, *r, &other);
                return other;
            }
            if (kind == DelimiterDetector::LaterNames::kContinues) {
                other.resize(lines.size());
                other[i] = true;
                r->laterNames.append(i);
                inOther = true;
                continue;
            }
        }
        if (inOther)
            other[i] = true;
    }
    r->endsInOtherBlock = inOther;
    OrphanRuns(lines, split, *r, &other);
    return other;
}

Reading EvaluateAs(const QStringList& lines, int head, const Cut& cut, int forcedStart,
                   const QVector<bool>* otherBlocks = nullptr)
{
    Reading r;
    r.id = cut.id;
    r.runs = cut.runs;
    r.commas = ReadsCommas(lines, cut.id);
    r.trailing = cut.trailing;
    SplitLines split = SplitAt(lines, head, cut);
    if (otherBlocks) {
        // The table's columns are decided on its own lines.
        QVector<int> own;
        for (const int i : split.nonBlank) {
            if (i >= otherBlocks->size() || !otherBlocks->at(i))
                own.append(i);
        }
        split.nonBlank = own;
    }
    if (split.nonBlank.isEmpty()) {
        r.startRow = qMax(0, forcedStart);
        return r;
    }
    r.fields = DataFieldCount(split.fields, split.nonBlank, split.markers, split.head);
    int named = 0;
    r.namesAt = NamesSettingCount(split, r.fields, r.commas, r.id, r.runs, &named);
    if (r.namesAt >= 0) {
        r.fields = named;
        r.namesSet = true;
    }
    // The columns' kinds over every line first, to find the data (below a
    // names line that set the count: the names may be the only line of
    // every field); then over the data lines alone.
    // A line of names below the data (the names line repeated, a later
    // session's) tells nothing of what the columns hold.
    QVector<int> below;
    for (const int i : split.nonBlank) {
        if (i > r.namesAt && !(i >= split.head && WordsLine(split.fields.at(i), r.commas)))
            below.append(i);
    }
    QVector<Kind> kinds = ColumnKinds(split, below, r.fields, r.commas);
    const int namesLine = FindStart(split, &r, kinds, forcedStart);
    // The lines as cut, for what marks a table printed in blocks.
    const SplitLines cutAt = split;
    if (cut.id == kSpace && cut.runs) {
        // Aligned columns take their places from the data lines, and the
        // lines and the names line are read at them.
        r.places = AlignedColumns(lines, &split, kinds, &r, namesLine);
        if (!r.places.empty())
            kinds = ColumnKinds(split, below, r.fields, r.commas);
    }
    ReadData(lines, split, kinds, &r);
    CountNumbers(&r);
    r.emptyColumn.fill(true, r.fields);
    for (int j = 0; j < r.fields; ++j)
        r.emptyColumn[j] = r.kinds.at(j) == Kind::kEmpty;
    NameColumns(split, namesLine, &r);
    r.blocksMark = BlocksMark(lines, cutAt, r, &r.countedRowNames);
    if (otherBlocks)
        return r;
    const QVector<bool> other = LaterBlocks(lines, split, &r);
    if (other.isEmpty())
        return r;
    Reading own = EvaluateAs(lines, head, cut, forcedStart, &other);
    own.laterNames = r.laterNames;
    own.tableEnd = r.tableEnd;
    own.endsInOtherBlock = r.endsInOtherBlock;
    return own;
}

// At the space, whether each blank separates: where the data lines, every
// empty field counted, agree with each other and with the names line in
// their number of fields, and no column is empty on every line that no name
// names (aligned columns cut at single blanks give lines of other lengths,
// or columns of padding).
bool SingleBlanksAgree(const Reading& single)
{
    // Lines shorter than the columns agree where the names line set their
    // number (a logger writing only the fields it has).
    if (single.fields < 2 || single.dataLines == 0 || (single.told > 0 && !single.namesSet) || single.mismatches > 0)
        return false;
    if (single.headerLine >= 0 && single.unnamed > 0 && !single.rowNames)
        return false;
    const QStringList& names = single.names;
    const int first = single.unnamed;
    auto named = [&](int j) {
        return j >= first && j - first < names.size() && !Content(names.at(j - first)).trimmed().isEmpty();
    };
    // A named column empty on every line beside an unnamed one that holds a
    // value on every line (not the row names in front): the names stand
    // over other places than the values, as "Depth Lat Temp " over
    // "-250.75  51.12 13.5", whose gap is padding and whose last name is
    // the blank after "Temp".
    bool emptyUnderName = false;
    bool fullWithoutName = false;
    for (int j = 0; j < single.fields; ++j) {
        if (single.emptyColumn.at(j) && !named(j))
            return false;
        emptyUnderName = emptyUnderName || single.emptyColumn.at(j);
        if (j > 0 && !named(j) && single.headerLine >= 0) {
            bool full = true;
            for (const QStringList& fields : single.data)
                full = full && j < fields.size() && KindOf(fields.at(j), single.commas) != Kind::kEmpty;
            fullWithoutName = fullWithoutName || full;
        }
    }
    return !(emptyUnderName && fullWithoutName);
}

// Whether the names line names the last field of a reading's lines (a
// delimiter at each line's end then stands before a column that is empty on
// them all, not at the end of the line).
bool NamesLastField(const Reading& plain)
{
    if (plain.headerLine < 0 || plain.unnamed > 0 || plain.names.size() != plain.fields)
        return false;
    return !Content(plain.names.last()).trimmed().isEmpty();
}

} // namespace

namespace DetectorParts {

// The lines of the sample after line `i` (those with fields), as many as
// the decision looks at below a names line.
QStringList FollowingOf(const QStringList& lines, int i, const QVector<bool>& follows)
{
    QStringList following;
    for (int k = i + 1; k < lines.size() && following.size() < 24; ++k) {
        if (!follows.isEmpty() && (k >= follows.size() || !follows.at(k)))
            break;
        if (!IsBlank(lines.at(k)))
            following.append(lines.at(k));
    }
    return following;
}

Reading Evaluate(const QStringList& lines, int head, int id, int forcedStart, const QVector<bool>& follows)
{
    const QVector<bool>* runs = follows.isEmpty() ? nullptr : &follows;
    if (id == kSpace) {
        // Each blank separates unless that gives the lines no agreement:
        // then the columns are aligned with runs of blanks.
        const Reading single = EvaluateAs(lines, head, Cut{id, false, false, runs}, forcedStart);
        if (SingleBlanksAgree(single))
            return single;
        return EvaluateAs(lines, head, Cut{id, true, false, runs}, forcedStart);
    }
    const Reading plain = EvaluateAs(lines, head, Cut{id, true, false, runs}, forcedStart);
    // A delimiter that ends every data line ends the line, unless the names
    // line names the field after it (a column empty in the lines sampled;
    // not where the names line set the count over lines of other lengths,
    // each ending so): read so, the lines are read again, titles and names
    // with them.
    if (!plain.endsEmpty || (NamesLastField(plain) && !plain.namesSet))
        return plain;
    const Reading trailing = EvaluateAs(lines, head, Cut{id, true, true, runs}, forcedStart);
    return trailing.endsEmpty ? trailing : plain;
}

} // namespace DetectorParts

namespace {

// A field of e's data lines that reads as one number in a column of numbers
// (a column of one kind) and holds the delimiter id (commas and spaces stand
// in numbers; tabs and semicolons never): its evidence, and whether it has
// a decimal part ("1,5", "1 234.5"; not "1,234,567"). With fraction, only
// such a field counts.
struct HeldNumber
{
    bool found = false;
    unsigned evidence = 0;
};

HeldNumber NumberHolding(const Reading& e, int id, bool fraction)
{
    const QChar mark = id == kComma ? QLatin1Char(',') : QLatin1Char(' ');
    for (const QStringList& fields : e.data) {
        for (int j = 0; j < fields.size(); ++j) {
            if (!e.numeric.at(j))
                continue;
            const QString text = Content(fields.at(j)).trimmed();
            unsigned bits = 0;
            if (!text.contains(mark) || !IsNumber(text, e.commas, &bits))
                continue;
            const bool decimals =
                (text.contains(QLatin1Char('.')) && (bits & (TextNumber::kPointDecimal | TextNumber::kLonePoint)))
                || (text.contains(QLatin1Char(',')) && (bits & (TextNumber::kCommaDecimal | TextNumber::kLoneComma)));
            if (fraction && !decimals)
                continue;
            return {true, bits};
        }
    }
    return {};
}

} // namespace

namespace DetectorParts {

bool Cuttable(int id)
{
    return id == kComma || id == kSpace;
}

} // namespace DetectorParts

namespace {

// e splits every data line into the same two or more fields and reads one
// that holds id's delimiter as one number: id cuts numbers apart.
HeldNumber CutBetween(int id, const Reading& e)
{
    if (!Cuttable(id) || e.id == id || e.fields < 2 || e.mismatches > 0 || e.data.isEmpty())
        return {};
    return NumberHolding(e, id, false);
}

// e reads each data line as one number with a decimal part that id would
// cut: a column of "994,12" is not two of whole numbers.
bool CutWhole(int id, const Reading& e)
{
    if (!Cuttable(id) || e.id == id || e.fields != 1 || e.mismatches > 0 || e.data.isEmpty())
        return false;
    return NumberHolding(e, id, true).found;
}

QString CutCause(int id, const Reading& e, const HeldNumber& held)
{
    const bool decimalComma = id == kComma && (held.evidence & (TextNumber::kCommaDecimal | TextNumber::kLoneComma));
    const QString numbers = decimalComma ? QStringLiteral("numbers with decimal commas")
                                         : QStringLiteral("numbers with thousands grouped by ") + PluralName(id);
    return QStringLiteral("the lines hold ") + numbers + QStringLiteral(" between ") + PluralName(e.id)
           + QStringLiteral(", which the delimiter ") + DelimiterDetector::ShortName(id)
           + QStringLiteral(" cuts apart");
}

} // namespace

namespace DetectorParts {

// Every delimiter's reading of the sample (lines [0, head) the file's first).
QVector<Reading> EvaluateAll(const QStringList& lines, int head, const QVector<bool>& follows)
{
    QVector<Reading> readings;
    for (int id = 0; id < DelimiterDetector::kDelimiters; ++id)
        readings.append(Evaluate(lines, head, id, -1, follows));
    return readings;
}

} // namespace DetectorParts

namespace {

// How well a reading accounts for the lines: whether it fits every data
// field, then how many columns a header names that names them all ("x,y"
// over "1,2" is two columns, not 1.2 under one name; a header one short
// over row names, or none, says nothing so: "Rate 40 Hz" over
// "08:00:00 13,69" never makes "13,69" two numbers).
std::pair<bool, int> Standing(const Reading& r)
{
    return {r.fits, r.headerLine >= 0 && r.unnamed == 0 ? r.named : 0};
}

// Whether e refuses r: r cuts apart a field that e reads as one number, and
// e accounts for the lines at least as well. A reading that fits is not
// refused by one that does not ("-162,19 -16,40 192" is three numbers
// between spaces, whatever "40 192" between commas would read as); where
// two account for them equally and each cuts the other's numbers, the cut
// settles nothing.
HeldNumber Refusal(const Reading& r, const Reading& e)
{
    HeldNumber held = CutBetween(r.id, e);
    // One column of numbers under its name ("Count" over "978 616") against
    // a reading whose header names fewer of its columns: the name says the
    // blanks group thousands.
    if (!held.found && Cuttable(r.id) && e.id != r.id && e.fields == 1 && e.mismatches == 0 && !e.data.isEmpty()
        && Standing(r) < Standing(e))
        held = NumberHolding(e, r.id, false);
    if (!held.found || Standing(e) < Standing(r))
        return {};
    if (Standing(e) == Standing(r) && CutBetween(e.id, r).found)
        return {};
    return held;
}

} // namespace

namespace DetectorParts {

QString CutCauseAmong(const QVector<Reading>& readings, int id)
{
    const Reading& r = readings.at(id);
    for (const Reading& e : readings) {
        const HeldNumber held = Refusal(r, e);
        if (held.found)
            return CutCause(id, e, held);
    }
    return QString();
}

// The reading that stands, of those no other reading refuses.
int BestReading(const QVector<Reading>& readings)
{
    using Key = std::tuple<bool, bool, int, bool, bool, int, int, int, int, int>;
    int best = -1;
    Key bestKey;
    for (int k = 0; k < readings.size(); ++k) {
        const Reading& r = readings.at(k);
        if (!CutCauseAmong(readings, r.id).isEmpty())
            continue; // the page would refuse it
        // A header that names r's columns all ("x,y" over "1,2") stands
        // against a column that reads "1,2" whole.
        bool whole = false;
        for (const Reading& e : readings)
            whole = whole || (CutWhole(r.id, e) && !(Standing(e) < Standing(r)));
        // Numbers first: of the readings that fit (every line of the data's
        // field count before one with lines shorter or longer), the one
        // that reads more fields as numbers; the header's names only
        // between equals.
        const Key key(r.numbers > 0, r.fits, -r.told, !r.conflict, !whole, r.numbers, r.named, r.numericColumns,
                      -r.mismatches, -r.id);
        if (best < 0 || key > bestKey) {
            best = k;
            bestKey = key;
        }
    }
    return best;
}

} // namespace DetectorParts
