#include "delimiterdetector.h"

#include "Common/csvcell.h"
#include "Common/pickedfile.h"
#include "delimitedfilereader.h"
#include "textnumber.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QTextCodec>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <tuple>

namespace {

const qint64 kSampleBytes = 64 * 1024;
// The sample's bounds past the first 64 KB: lines that tell something of
// the columns enough there, and at most so many bytes and lines.
const int kMinSampleLines = 8;
const qint64 kMaxSampleBytes = 16 * 1024 * 1024;

const int kTab = 0;
const int kComma = 1;
const int kSpace = 3;

bool IsPlainNumber(const QString& field)
{
    bool ok = false;
    field.toDouble(&ok);
    return ok;
}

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
bool IsNumber(const QString& field, bool decimalCommas, unsigned* evidence = nullptr)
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

// Where commas are read in numbers: at the comma only those in quotes, which
// the comma does not split.
bool ReadsCommas(const QStringList& lines, int id)
{
    return id == kComma || DelimiterDetector::DecimalCommasApply(lines, id);
}

// What a field is, to tell data lines from titles and headers: a number as
// the reader reads it, digits that read as no number (a date, a clock time,
// a number with a unit or a mark the reader does not know: data all the
// same), or text (letters, and no number in front).
enum class Kind { kEmpty, kNumber, kDigits, kText };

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

// A header name the page keeps as it stands, as a column of this reading:
// no separator of another reading inside it, unless its writer put it in
// quotes ("Lat, deg").
bool CleanName(const QString& field)
{
    const QString name = Content(field.trimmed()).trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return false;
    if (IsQuoted(field))
        return true;
    for (const QChar c : {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t')}) {
        if (name.contains(c))
            return false;
    }
    return true;
}

QString HeaderName(QString name, int column)
{
    name = name.trimmed();
    // Quoted as the program's own exports write a name, spreadsheet guard,
    // doubled quotes, commas and blanks inside the quotes and all; an empty
    // name in quotes is the empty name a column had.
    const bool quoted = IsQuoted(name);
    if (quoted)
        name = CsvCell::QuotedText(name.mid(1, name.size() - 2));
    // A line break would make the name two lines of every file it goes to.
    if ((name.isEmpty() && !quoted) || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return QStringLiteral("Col_") + QString::number(column + 1);
    return name;
}

// A names line as numpy's savetxt and many loggers write it, after a
// comment mark ("# Depth Lat Temp", "#Depth,Lat"): its names without it.
QStringList WithoutCommentMark(QStringList names)
{
    if (names.isEmpty())
        return names;
    const QString first = names.first().trimmed();
    if (first == QLatin1String("#"))
        names.removeFirst();
    else if (first.startsWith(QLatin1Char('#')) && first.size() > 1 && !IsQuoted(first))
        names.first() = first.mid(1).trimmed();
    return names;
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
};

// The sample as one cut splits it: its lines' fields, which lines hold
// something, and which of those hold nothing but missing samples. Lines
// [0, head) are the file's first lines (titles, names and the first data);
// the rest were taken through the file and at its end.
struct SplitLines
{
    QVector<QStringList> fields;
    QVector<int> nonBlank;
    QVector<bool> markers;
    int head = 0;
};

// The lines as one delimiter reads them.
struct Reading
{
    int id = 0;
    bool runs = true;      // at the space: a run of blanks is one separator
    bool commas = false;   // commas read in numbers
    bool trailing = false; // a delimiter ends every data line and makes no field
    int startRow = 0;
    int headerLine = -1;
    int fields = 0; // the data lines' field count
    int dataLines = 0;
    int full = 0;          // data lines of the field count
    int mismatches = 0;    // data lines that do not fit the columns
    int told = 0;          // data lines of fewer fields, or of more with no digit past the columns
    int leftOut = 0;       // lines below the start that are no data lines (a footer, a second names line)
    bool conflict = false; // the numbers need both decimal marks
    int named = 0;         // columns the header names cleanly
    bool rowNames = false; // the header is one short: the first column holds row names
    int unnamed = 0;       // leading columns the header does not name (row names, a date split from its time)
    bool endsEmpty = false; // every data line kept ends with the delimiter
    int numericColumns = 0;
    int numbers = 0;
    // Every data line fits the columns (of the data's field count, or
    // fewer fields of their columns' kinds, or more with no digit past
    // them), each column in one convention (numbers, or no number at all:
    // dates, times, text), and no field left whole that is only numbers
    // between another delimiter ("19 -16").
    bool fits = false;
    QVector<QStringList> data; // the data lines, at most `fields` fields each
    QVector<bool> numeric;     // per column: every field that is not empty a number
    QVector<Kind> kinds;       // per column: what its data fields are (kEmpty where all are empty)
    QVector<bool> emptyColumn; // per column: empty on every data line
    QStringList names;         // the names line's names, from column `unnamed` on
    std::vector<DelimitedFileReader::Place> places; // aligned columns' places (ColumnPlaces)
    bool namesUnfit = false;   // a line of names above the data that does not fit its columns
    // The names line set the field count: data lines of fewer fields (a
    // logger writing only the fields it has) are rows under its columns.
    bool namesSet = false;
    int namesAt = -1; // that names line
    // Marks of a table printed in blocks of columns in the data lines:
    // a line of other names inside them, row names that start again.
    QString blocksMark;
    // The first data lines start with row names counting up from 0 or 1
    // under a names line one short (R's print()): later names lines are
    // the blocks of one table, not another table.
    bool countedRowNames = false;
};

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

bool HoldsDigit(const QStringList& fields, int from)
{
    for (int j = from; j < fields.size(); ++j) {
        if (std::any_of(fields.at(j).begin(), fields.at(j).end(),
                        [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
            return true;
    }
    return false;
}

SplitLines SplitAt(const QStringList& lines, int head, const Cut& cut)
{
    SplitLines split;
    split.head = std::min<int>(head, lines.size());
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

// A line below the names that is no data line, as the reader leaves it out
// (DelimitedFileReader's LineSplitter::NoDataLine): a word over a column of
// numbers or of dates and times, and another field count than the data's, a
// comment mark in front, or no number at all ("Total rows,12", "# end of
// data, 12 rows", a second names line).
bool NoDataLine(const QString& line, const QStringList& fields, const QVector<Kind>& kinds, int count, bool commas,
                int id)
{
    if (DelimitedFileReader::CommentLine(line, DelimitedFileReader::GetDelimiter(id)))
        return true;
    if (!WordOverData(fields, kinds, commas))
        return false;
    if (fields.size() != count || line.trimmed().startsWith(QLatin1Char('#')))
        return true;
    return std::none_of(fields.begin(), fields.end(),
                        [&](const QString& field) { return KindOf(field, commas) == Kind::kNumber; });
}

// A line of more fields than the columns that is a record cut short and
// glued to the next (DelimitedFileReader::GluedRecordStart): `fields` then
// holds the cut record's whole fields followed by the next record's
// `count`, the cut number between them gone.
bool GluedRecord(QStringList* fields, int count)
{
    // The cut record holds fewer whole fields than the columns.
    const int glued = fields->size() - count;
    if (count < 2 || glued < 1 || glued >= count)
        return false;
    const QByteArray first = fields->at(0).toUtf8();
    const QByteArray field = fields->at(glued).toUtf8();
    const char* start = DelimitedFileReader::GluedRecordStart(first.constData(), first.constData() + first.size(),
                                                              field.constData(), field.constData() + field.size());
    if (!start)
        return false;
    (*fields)[glued] = QString::fromUtf8(start, int(field.constData() + field.size() - start));
    return true;
}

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

// A line of units under the names: every field empty or a unit, which is
// short ("s", "m", "hPa", "degC") or written with a sign no name needs
// ("°C", "m/s", "(m)", "hh:mm:ss", "%").
bool UnitsLine(const QStringList& fields)
{
    bool any = false;
    for (const QString& field : fields) {
        const QString text = Content(field).trimmed();
        if (text.isEmpty())
            continue;
        if (TextNumber::WhatIsNoNumber(text) != TextNumber::NoNumber::kWord)
            return false;
        const bool sign = std::any_of(text.begin(), text.end(), [](QChar c) {
            return !c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char(' ');
        });
        if (text.size() > 4 && !sign)
            return false;
        any = true;
    }
    return any;
}

// The names line of the lines above the data, given the lowest of them that
// differs from the data in kind: that line, unless the one right above it
// differs so too and both hold only words, when the lower one is a units
// line under the names ("s;m;°C").
int NamesLine(const SplitLines& split, int lowest, const QVector<Kind>& kinds, bool commas)
{
    const int at = split.nonBlank.indexOf(lowest);
    if (at <= 0)
        return lowest;
    const int upper = split.nonBlank.at(at - 1);
    if (upper + 1 != lowest)
        return lowest;
    const QStringList& above = split.fields.at(upper);
    const QStringList& below = split.fields.at(lowest);
    if (above.size() == below.size() && WordOverData(above, kinds, commas) && OnlyWords(above, commas)
        && UnitsLine(below))
        return upper;
    return lowest;
}

// The names of a line of names: its fields without a comment mark in
// front, and without the empty one a delimiter ending it makes.
QStringList NamesOf(const QStringList& fields)
{
    QStringList names = WithoutCommentMark(fields);
    if (!names.isEmpty() && Content(names.last()).trimmed().isEmpty())
        names.removeLast();
    return names;
}

// A line of more fields than the columns, as an unquoted text that holds the
// delimiter writes it ("turned, then dived"; R's write.table without quotes
// of "Dive start" between spaces), as the reader places it
// (DelimitedFileReader's LineSplitter::JoinText): the fields from a column of
// text on joined into that column (each joined field a word), at the first
// such column after which every field fits its column (no word in a column
// of numbers or of dates and times). Empty where no column places them.
QStringList Joined(const QStringList& fields, const QVector<Kind>& kinds, int count, bool commas, int id)
{
    const int extra = int(fields.size()) - count;
    if (extra <= 0)
        return QStringList();
    const QString delimiter = DelimitedFileReader::GetDelimiter(id);
    for (int t = 0; t < count && t < kinds.size(); ++t) {
        if (kinds.at(t) != Kind::kText)
            continue;
        // A joined field is a word ("then dived"), never a number cut from
        // its neighbours.
        bool fit = true;
        for (int k = t + 1; k <= t + extra && fit; ++k)
            fit = KindOf(fields.at(k), commas) == Kind::kText;
        for (int j = t + 1; j < count && fit; ++j)
            fit = j < kinds.size() && (kinds.at(j) == Kind::kText || KindOf(fields.at(j + extra), commas) != Kind::kText);
        if (!fit)
            continue;
        QStringList placed = fields.mid(0, t);
        placed.append(fields.mid(t, extra + 1).join(delimiter));
        placed += fields.mid(t + extra + 1);
        return placed;
    }
    return QStringList();
}

// Where a names line names the columns, it sets how many there are: the
// first line of two or more names (each a word) right above a line that
// holds a number (lines of missing samples and a units line between them
// aside), where it names more columns than the data's common field count
// `fields` (a logger that writes only the fields it has: the fast ones on
// most lines, its 1 Hz and GPS fields on some, perhaps on none of the lines
// sampled), unless more lines below it hold digits past its names than
// within them, or fewer where a
// column of text places the fields of every longer line (Joined). That
// line, its number of names into *count; -1 where no names line sets the
// count.
int NamesSettingCount(const SplitLines& split, int fields, bool commas, int id, int* count)
{
    const QVector<int>& nonBlank = split.nonBlank;
    for (int k = 0; k < nonBlank.size() && nonBlank.at(k) < split.head; ++k) {
        const QStringList names = NamesOf(split.fields.at(nonBlank.at(k)));
        const bool words = names.size() >= 2 && std::all_of(names.begin(), names.end(), [&](const QString& name) {
                               return KindOf(name, commas) == Kind::kText;
                           });
        auto holdsNumber = [&](int at) {
            const QStringList& line = split.fields.at(nonBlank.at(at));
            return std::any_of(line.begin(), line.end(),
                               [&](const QString& field) { return KindOf(field, commas) == Kind::kNumber; });
        };
        // Past the first two lines of numbers the data has started.
        if (!words && k + 1 < nonBlank.size() && holdsNumber(k) && holdsNumber(k + 1))
            return -1;
        if (!words)
            continue;
        int below = k + 1;
        while (below < nonBlank.size()
               && (split.markers.at(nonBlank.at(below)) || UnitsLine(split.fields.at(nonBlank.at(below)))))
            ++below;
        if (below >= nonBlank.size())
            return -1;
        if (!holdsNumber(below))
            continue;
        if (names.size() < fields) {
            // Fewer names than the common count: they set it where lines
            // of their count hold numbers and a column of text places the
            // fields of every longer line (a comment with commas on most
            // lines).
            QVector<int> data;
            for (int m = below; m < nonBlank.size(); ++m)
                data.append(nonBlank.at(m));
            const QVector<Kind> kinds = ColumnKinds(split, data, names.size(), commas);
            int exact = 0;
            for (const int i : data) {
                const QStringList& line = split.fields.at(i);
                if (line.size() == names.size() && HoldsDigit(line, 0))
                    ++exact;
                else if (line.size() > names.size() && Joined(line, kinds, names.size(), commas, id).isEmpty())
                    return -1;
            }
            if (exact == 0)
                return -1;
            *count = names.size();
            return nonBlank.at(k);
        }
        if (names.size() == fields)
            return -1;
        int within = 0;
        int past = 0;
        for (int m = below; m < nonBlank.size(); ++m) {
            const QStringList& line = split.fields.at(nonBlank.at(m));
            if (line.size() > names.size() && HoldsDigit(line, names.size()))
                ++past;
            else if (line.size() > fields && HoldsDigit(line, fields))
                ++within;
        }
        // Directly above the data, a line of names sets the count whatever
        // the sample holds: a fix once in 36,000 lines is rarely in it.
        // Lines with digits past its names are another layout; between
        // blanks a name may itself hold one ("Depth (m)"), so there the
        // lines must show the further columns.
        if ((past > 0 && past >= within) || (within == 0 && id == kSpace))
            return -1;
        *count = names.size();
        return nonBlank.at(k);
    }
    return -1;
}

// A names line as the program's own writers write it (ExportSink::NameCell),
// and as R's write.csv does: a name that reads as a number, a marker or a
// date ("10", "NA") stands in quotes over bare data. Such a field, over a
// column whose fields below it are bare, differs from the data in kind, as
// R and pandas take it; over a column quoted throughout (a logger that
// quotes every value) it is data as before, and so is a line with a bare
// number or date beside it. A line with no line below it (the names of a
// file without rows) is a names line when every field is a word, empty or
// in quotes, one of them a quoted name of that kind.
bool QuotedNameOverData(const SplitLines& split, int k, bool commas)
{
    const QVector<int>& nonBlank = split.nonBlank;
    const QStringList& fields = split.fields.at(nonBlank.at(k));
    const bool last = k + 1 == nonBlank.size();
    bool named = false;
    for (int j = 0; j < fields.size(); ++j) {
        const QString& field = fields.at(j);
        const bool quoted = IsQuoted(field);
        // An empty or blank name is written in quotes too ("", " "), as no
        // data line of bare fields writes a missing sample.
        const bool blankName = quoted && Content(field.trimmed()).trimmed().isEmpty();
        const Kind kind = KindOf(field, commas);
        // A bare number or date beside it makes the line data that quotes
        // only what holds its delimiter ("1,013.25" between commas).
        if (!quoted) {
            if (kind != Kind::kText && kind != Kind::kEmpty)
                return false;
            continue;
        }
        if (kind == Kind::kText && !blankName)
            continue;
        if (last) {
            named = true;
            continue;
        }
        // The first field below it in its column tells how the data is written.
        for (int m = k + 1; m < nonBlank.size(); ++m) {
            const QStringList& below = split.fields.at(nonBlank.at(m));
            if (j >= below.size() || below.at(j).trimmed().isEmpty())
                continue;
            named = named || !IsQuoted(below.at(j));
            break;
        }
    }
    return named;
}

// A title stands above the names line whatever it holds: "Tag 17" over
// "Behaviour Depth" reads as a row of a word and a number. Within the first
// kTitleLines lines below the top, a line of words alone, of the data's
// field count, with a word over a column of numbers or of dates and times,
// is the names line, and the lines above it are titles: that line, with the
// data from the line after it, or -1.
const int kTitleLines = 3;

int NamesBelowTitles(const SplitLines& split, Reading* r, const QVector<Kind>& kinds)
{
    const QVector<int>& nonBlank = split.nonBlank;
    for (int k = 1; k <= kTitleLines && k + 1 < nonBlank.size() && nonBlank.at(k) < split.head; ++k) {
        const QStringList& fields = split.fields.at(nonBlank.at(k));
        const bool words = std::all_of(fields.begin(), fields.end(), [&](const QString& field) {
            return KindOf(field, r->commas) == Kind::kText;
        });
        if (words && fields.size() == r->fields && WordOverData(fields, kinds, r->commas)) {
            r->startRow = nonBlank.at(k) + 1;
            return nonBlank.at(k);
        }
    }
    return -1;
}

// Where the data starts (the first line of the head that fits the columns,
// after the titles and the names) and the names line above it, or -1. With
// a start row picked by hand, the names are on the line above it where that
// differs from the data in kind.
int FindStart(const SplitLines& split, Reading* r, const QVector<Kind>& kinds, int forcedStart)
{
    int lowest = -1; // the lowest line above the data that differs from it in kind
    if (forcedStart < 0) {
        // Titles and the names line stand above the first line that fits
        // the columns; a shorter line above a names line is a title too
        // (one "Logger export" over a column of words), one below it the
        // first record.
        const QVector<int>& nonBlank = split.nonBlank;
        for (int k = 0; k + 1 < nonBlank.size() && nonBlank.at(k) < split.head; ++k) {
            const int i = nonBlank.at(k);
            QStringList fields = split.fields.at(i);
            // A first record whose text holds the delimiter ("dive up" in
            // aligned columns) is a record, as the reader reads it.
            if (fields.size() > r->fields) {
                const QStringList joined = Joined(fields, kinds, r->fields, r->commas, r->id);
                if (!joined.isEmpty())
                    fields = joined;
            }
            const bool other = WordOverData(fields, kinds, r->commas) || QuotedNameOverData(split, k, r->commas);
            if (other || Misfit(fields, kinds, r->fields, r->commas)) {
                r->startRow = i + 1;
                lowest = other ? i : -1;
            } else if (fields.size() >= r->fields || (r->namesAt >= 0 && i > r->namesAt)) {
                // Below a names line that set the count, a shorter line
                // is the first record.
                break;
            }
        }
        if (nonBlank.size() == 1 && nonBlank.first() < split.head && QuotedNameOverData(split, 0, r->commas)) {
            r->startRow = nonBlank.first() + 1;
            lowest = nonBlank.first();
        }
        if (lowest < 0)
            lowest = NamesBelowTitles(split, r, kinds);
        // The spin box of the page reaches 99.
        if (r->startRow > 99) {
            r->startRow = 0;
            lowest = -1;
        }
    } else {
        r->startRow = forcedStart;
        for (const int i : split.nonBlank) {
            if (i < forcedStart && i < split.head)
                lowest = i;
        }
        if (lowest >= 0 && !WordOverData(split.fields.at(lowest), kinds, r->commas)
            && !QuotedNameOverData(split, split.nonBlank.indexOf(lowest), r->commas))
            lowest = -1;
    }
    return lowest < 0 ? -1 : NamesLine(split, lowest, kinds, r->commas);
}

// Whether the first column holds row names as R's write.table and print()
// and pandas' to_string() write them: distinct, and whole numbers or no
// numbers at all.
bool RowNames(const Reading& r)
{
    QSet<QString> seen;
    for (const QStringList& fields : r.data) {
        if (fields.isEmpty())
            return false;
        const QString first = Content(fields.first().trimmed()).trimmed();
        if (seen.contains(first) || first.contains(QLatin1Char('.')) || first.contains(QLatin1Char(',')))
            return false;
        seen.insert(first);
    }
    return !seen.isEmpty();
}

// How the names of line `names` stand over the columns: the number of
// leading columns they leave unnamed, or -1 where they do not fit. A name a
// column; or fewer, named from the right, where the columns left unnamed
// hold no number (a date and a time written apart under one name, R's
// write.table of a date-time column), or one fewer over row names.
int UnnamedColumns(const QStringList& names, const Reading& r)
{
    const int short_ = r.fields - names.size();
    if (short_ == 0)
        return 0;
    if (short_ < 0 || r.fields < 2)
        return -1;
    const bool rowNames = RowNames(r);
    if (short_ == 1 && rowNames)
        return 1;
    // Dates and times written apart under one name, after row names or not,
    // under a line of names (one name over a line of columns names nothing).
    bool apart = names.size() >= 2 && short_ <= 2 && OnlyWords(names, r.commas);
    for (int j = 0; j < short_ && apart; ++j)
        apart = (j < r.kinds.size() && r.kinds.at(j) == Kind::kDigits) || (j == 0 && rowNames);
    return apart ? short_ : -1;
}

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
        if (!placed && fields.size() > r->fields && GluedRecord(&fields, r->fields)) {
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

// The names line names the columns: a name a column, or fewer over columns
// of no number or row names (UnnamedColumns).
void NameColumns(const SplitLines& split, int namesLine, Reading* r)
{
    if (namesLine < 0)
        return;
    QStringList names = WithoutCommentMark(split.fields.at(namesLine));
    // A names line that ends with the delimiter where the data lines do not.
    if (names.size() == r->fields + 1 && Content(names.last()).trimmed().isEmpty())
        names.removeLast();
    const int unnamed = UnnamedColumns(names, *r);
    if (unnamed < 0) {
        r->namesUnfit = names.size() >= 2 && OnlyWords(names, r->commas);
        return;
    }
    r->headerLine = namesLine;
    r->unnamed = unnamed;
    r->names = names;
    r->rowNames = unnamed > 0 && RowNames(*r);
    for (const QString& name : names)
        r->named += CleanName(name) ? 1 : 0;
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
        const bool wordsOnly = std::all_of(fields.begin(), fields.end(), [&](const QString& field) {
            return KindOf(field, r.commas) == Kind::kText;
        });
        const int after = k + 1 < data.size() ? split.fields.at(data.at(k + 1)).size() : 0;
        // The same names in another order continue the table (LaterNamesLines).
        QStringList these = NamesOf(fields);
        QStringList those = names;
        std::sort(these.begin(), these.end());
        std::sort(those.begin(), those.end());
        if (wordsOnly && data.at(k) != r.headerLine && these != those && after != before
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

// Between aligned columns, the columns' places over the data lines (from
// the start row on, no line left out), as read_fwf infers its column specs:
// the runs of characters that some line's field fills. Only where they are
// one a column; then each line of fewer fields is cut again by its fields'
// places, the columns between them empty fields. Empty otherwise.
std::vector<DelimitedFileReader::Place> ColumnPlaces(const QStringList& lines, SplitLines* split,
                                                     const QVector<Kind>& kinds, const Reading& r)
{
    using Place = DelimitedFileReader::Place;
    const QString space = DelimitedFileReader::GetDelimiter(kSpace);
    QVector<int> data;
    std::vector<Place> filled;
    for (const int i : split->nonBlank) {
        const QStringList& fields = split->fields.at(i);
        if (i < r.startRow || NoDataLine(lines.at(i), fields, kinds, r.fields, r.commas, r.id))
            continue;
        data.append(i);
        for (const Place& place : DelimitedFileReader::FieldPlaces(lines.at(i), space, false, true))
            filled.push_back(place);
    }
    if (r.fields < 2)
        return {};
    std::sort(filled.begin(), filled.end(), [](const Place& a, const Place& b) { return a.begin < b.begin; });
    std::vector<Place> places;
    for (const Place& place : filled) {
        if (!places.empty() && place.begin <= places.back().end)
            places.back().end = std::max(places.back().end, place.end);
        else
            places.push_back(place);
    }
    if (int(places.size()) != r.fields)
        return {};
    std::vector<int> at(size_t(r.fields), 0);
    for (const int i : data) {
        QStringList& fields = split->fields[i];
        const int count = fields.size();
        if (count >= r.fields)
            continue;
        const std::vector<Place> own = DelimitedFileReader::FieldPlaces(lines.at(i), space, false, true);
        if (int(own.size()) != count || !DelimitedFileReader::PlaceFields(own.data(), count, places, at.data())
            || at[size_t(count - 1)] == count - 1)
            continue; // fields in their order's columns: a line that ends early
        QStringList placed;
        for (int k = 0; k < count; ++k) {
            while (placed.size() < at[size_t(k)])
                placed.append(QString());
            placed.append(fields.at(k));
        }
        while (placed.size() < r.fields)
            placed.append(QString());
        fields = placed;
    }
    return places;
}

Reading EvaluateAs(const QStringList& lines, int head, const Cut& cut, int forcedStart)
{
    Reading r;
    r.id = cut.id;
    r.runs = cut.runs;
    r.commas = ReadsCommas(lines, cut.id);
    r.trailing = cut.trailing;
    SplitLines split = SplitAt(lines, head, cut);
    if (split.nonBlank.isEmpty()) {
        r.startRow = qMax(0, forcedStart);
        return r;
    }
    r.fields = DataFieldCount(split.fields, split.nonBlank, split.markers, split.head);
    int named = 0;
    r.namesAt = NamesSettingCount(split, r.fields, r.commas, r.id, &named);
    if (r.namesAt >= 0) {
        r.fields = named;
        r.namesSet = true;
    }
    // The columns' kinds over every line first, to find the data (below a
    // names line that set the count: the names may be the only line of
    // every field); then over the data lines alone.
    QVector<int> below;
    for (const int i : split.nonBlank) {
        if (i > r.namesAt)
            below.append(i);
    }
    const QVector<Kind> kinds = ColumnKinds(split, below, r.fields, r.commas);
    const int namesLine = FindStart(split, &r, kinds, forcedStart);
    if (cut.id == kSpace && cut.runs)
        r.places = ColumnPlaces(lines, &split, kinds, r);
    ReadData(lines, split, kinds, &r);
    CountNumbers(&r);
    r.emptyColumn.fill(true, r.fields);
    for (int j = 0; j < r.fields; ++j)
        r.emptyColumn[j] = r.kinds.at(j) == Kind::kEmpty;
    NameColumns(split, namesLine, &r);
    r.blocksMark = BlocksMark(lines, split, r, &r.countedRowNames);
    return r;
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

Reading Evaluate(const QStringList& lines, int head, int id, int forcedStart)
{
    if (id == kSpace) {
        // Each blank separates unless that gives the lines no agreement:
        // then the columns are aligned with runs of blanks.
        const Reading single = EvaluateAs(lines, head, Cut{id, false, false}, forcedStart);
        if (SingleBlanksAgree(single))
            return single;
        return EvaluateAs(lines, head, Cut{id, true, false}, forcedStart);
    }
    const Reading plain = EvaluateAs(lines, head, Cut{id, true, false}, forcedStart);
    // A delimiter that ends every data line ends the line, unless the names
    // line names the field after it (a column empty in the lines sampled;
    // not where the names line set the count over lines of other lengths,
    // each ending so): read so, the lines are read again, titles and names
    // with them.
    if (!plain.endsEmpty || (NamesLastField(plain) && !plain.namesSet))
        return plain;
    const Reading trailing = EvaluateAs(lines, head, Cut{id, true, true}, forcedStart);
    return trailing.endsEmpty ? trailing : plain;
}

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

bool Cuttable(int id)
{
    return id == kComma || id == kSpace;
}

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

// Every delimiter's reading of the sample (lines [0, head) the file's first).
QVector<Reading> EvaluateAll(const QStringList& lines, int head)
{
    QVector<Reading> readings;
    for (int id = 0; id < DelimiterDetector::kDelimiters; ++id)
        readings.append(Evaluate(lines, head, id, -1));
    return readings;
}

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

QTextCodec* Codec(const char* name)
{
    return QTextCodec::codecForName(name);
}

// The first lines of a file (up to kSampleLines, at most kSampleBytes; a
// line cut off by that limit is left out unless it is the only one), how
// its text is written, and what its first bytes show before any delimiter
// is tried. Empty lines when the file cannot be read.
struct Sample
{
    QStringList lines;
    int head = 0; // lines [0, head) are the file's first; the rest were taken through it and at its end
    // How its bytes become text past the start: the codec (empty for
    // UTF-8) and the bytes of a byte order mark.
    QByteArray codec;
    int markLength = 0;
    // The line of the file each of the first lines starts on, where a text
    // in quotes holds line breaks (Records), and whether one did.
    QVector<int> firstLines;
    bool quotedLineBreaks = false;
    DelimitedFileReader::Encoding encoding = DelimitedFileReader::Encoding::kUtf8;
    DelimitedFileReader::LineEnds lineEnds = DelimitedFileReader::LineEnds::kLineFeed;
    QString encodingName = QStringLiteral("UTF-8");
    DelimitedLayout::Fault fault = DelimitedLayout::Fault::kNone;
    QString faultDetail;
};

// A first line that does not end within the bytes read (`text`, from the
// first kMaxLineBytes of the file): its fields at the delimiter asked for,
// or else at the one it holds most of. Too many fields, or no end within
// the limit, is the sample's fault.
void CheckLongFirstLine(const QString& text, int delimiter, Sample* sample)
{
    const int candidates = delimiter >= 0 ? 1 : DelimiterDetector::kDelimiters - 1; // spaces stand in names
    qint64 most = 0;
    for (int k = 0; k < candidates; ++k) {
        const QChar mark = DelimitedFileReader::GetDelimiter(delimiter >= 0 ? delimiter : k).at(0);
        most = std::max<qint64>(most, text.count(mark));
    }
    sample->fault = most + 1 > DelimitedFileReader::kMaxColumns ? DelimitedLayout::Fault::kTooManyColumns
                                                                : DelimitedLayout::Fault::kLineTooLong;
}

// The bytes of the sample as text: decoded by the byte order mark, as wide
// text without one, as UTF-8, or as Windows-1252 where they are no UTF-8 (a
// character cut off at their end aside); whether they hold what no text
// holds.
struct SampleText
{
    QString text;
    bool binary = false;
};

// The NUL characters an SD-card logger leaves after its last line, at the
// end of a text that reached the file's end, are no text: they go, unless
// the text is nothing else (then no text at all).
void DropTrailingNuls(QString* text)
{
    int size = text->size();
    while (size > 0 && text->at(size - 1).isNull())
        --size;
    if (size > 0)
        text->truncate(size);
}

SampleText DecodeSample(const QByteArray& head, Sample* sample, bool ended)
{
    SampleText decoded;
    const DelimitedFileReader::ByteOrderMark mark = DelimitedFileReader::ByteOrderMarkOf(head.constData(), head.size());
    const char* codec = mark.codec;
    const int skip = mark.length;
    const char* bytes = head.constData() + skip;
    int size = head.size() - skip;
    sample->encoding = DelimitedFileReader::Encoding::kUtf8;
    sample->encodingName = QStringLiteral("UTF-8");
    if (!codec && skip == 0) {
        // Wide text without a mark: its zero bytes are no binary.
        codec = PickedFile::WideTextCodec(bytes, size);
        sample->encoding = DelimitedFileReader::WideEncodingOf(codec);
    }
    sample->codec = QByteArray(codec);
    sample->markLength = skip;
    if (codec) {
        std::unique_ptr<QTextDecoder> decoder(Codec(codec)->makeDecoder(QTextCodec::IgnoreHeader));
        decoded.text = decoder->toUnicode(bytes, size);
        if (ended)
            DropTrailingNuls(&decoded.text);
        sample->encodingName = QString::fromLatin1(codec).left(6);
        // Control characters keep their bytes in UTF-8.
        const QByteArray utf8 = decoded.text.toUtf8();
        decoded.binary = PickedFile::FirstBinaryByte(utf8.constData(), utf8.size()) >= 0;
        return decoded;
    }
    if (ended) {
        int text = size;
        while (text > 0 && bytes[text - 1] == '\0')
            --text;
        if (text > 0)
            size = text;
    }
    decoded.binary = PickedFile::FirstBinaryByte(bytes, size) >= 0;
    // With its size: a NUL byte is a character of the line, as the
    // reader reads it, not the end of the text.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    decoded.text = Codec("UTF-8")->toUnicode(bytes, size, &state);
    // Bytes that are no UTF-8 (a character cut off by the sample's
    // end aside): a spreadsheet on Windows wrote them.
    if (state.invalidChars > 0 && Codec("windows-1252")) {
        decoded.text = Codec("windows-1252")->toUnicode(bytes, size);
        sample->codec = QByteArrayLiteral("windows-1252");
        sample->encoding = DelimitedFileReader::Encoding::kWindows1252;
        sample->encodingName = QStringLiteral("Windows-1252");
    }
    return decoded;
}

// The text's line end: a line feed, or a carriage return where no line
// feed stands.
QChar LineEndOf(const QString& text)
{
    return !text.contains(QLatin1Char('\n')) && text.contains(QLatin1Char('\r')) ? QLatin1Char('\r')
                                                                                 : QLatin1Char('\n');
}

// The whole lines of the text (those a line end closes, all of them where
// the file ended), carriage returns before a line feed gone.
QStringList WholeLines(const QString& text, bool ended)
{
    const QChar end = LineEndOf(text);
    QStringList lines = text.split(end);
    if (!ended || (!text.isEmpty() && text.endsWith(end)))
        lines.removeLast(); // what the last line end leaves, or a line cut off
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

// How many of the lines tell something of the columns (MarkerLine: a run
// of "NA" lines says nothing), up to `enough`; and the number of lines up
// to and with the one that made it enough (all where it was not).
int TellingLines(const QStringList& lines, int enough, int* through)
{
    int telling = 0;
    *through = lines.size();
    for (int i = 0; i < lines.size(); ++i) {
        if (!IsBlank(lines.at(i)) && !MarkerLine(lines.at(i)) && ++telling == enough) {
            *through = i + 1;
            break;
        }
    }
    return telling;
}

// The lines as records: a line whose text in quotes is still open at its end
// (a quote at a field's start, after a tab, comma, semicolon or blank, not
// yet closed by a quote before one or the line's end) goes on with the next,
// as pandas and R write a text with a line break, for at most
// DelimitedFileReader::kMaxRecordLines lines. `first` gets the line each
// record starts on.

bool OpenAtEnd(const QString& line)
{
    auto separator = [](QChar c) {
        return c == QLatin1Char('\t') || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char(' ');
    };
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (!quoted) {
            quoted = c == QLatin1Char('"') && (i == 0 || separator(line.at(i - 1)));
            continue;
        }
        if (c != QLatin1Char('"'))
            continue;
        if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"'))
            ++i;
        else
            quoted = !(i + 1 == line.size() || separator(line.at(i + 1)));
    }
    return quoted;
}

QStringList Records(const QStringList& lines, QVector<int>* first, bool* joined)
{
    QStringList records;
    for (int i = 0; i < lines.size(); ++i) {
        QString record = lines.at(i);
        if (first)
            first->append(i);
        int taken = 1;
        while (OpenAtEnd(record) && i + taken < lines.size() && taken < DelimitedFileReader::kMaxRecordLines) {
            record += QLatin1Char('\n') + lines.at(i + taken);
            ++taken;
        }
        // A quote still open where the record may end no further (a stray
        // quote that never closes) joins nothing: the line stands as it is,
        // and the names and rows after it stay where they are.
        if (OpenAtEnd(record)) {
            record = lines.at(i);
            taken = 1;
        }
        *joined = *joined || taken > 1;
        i += taken - 1;
        records.append(record);
    }
    return records;
}

// Lines of the rest of a file, as many as the decision reads there: some
// spread evenly through it, and its last ones (a footer, a total line).
const int kSpreadLines = 128;
const int kEndLines = 24;

QStringList Spread(const QStringList& rest)
{
    if (rest.size() <= kSpreadLines + kEndLines)
        return rest;
    QStringList lines;
    const int middle = rest.size() - kEndLines;
    for (int k = 0; k < kSpreadLines; ++k)
        lines.append(rest.at(int(qint64(middle) * k / kSpreadLines)));
    return lines + rest.mid(middle);
}

// The whole lines of `bytes` read at a place inside the file (the first is
// cut off there, and unless the file ends there, the last).
QStringList LinesInside(const QByteArray& bytes, bool ended, const Sample& sample)
{
    QString text;
    if (sample.codec.isEmpty())
        text = TextNumber::Decode(bytes.constData(), bytes.constData() + bytes.size());
    else if (QTextCodec* codec = Codec(sample.codec.constData()))
        text = codec->toUnicode(bytes);
    const QChar end = sample.lineEnds == DelimitedFileReader::LineEnds::kCarriageReturn ? QLatin1Char('\r')
                                                                                        : QLatin1Char('\n');
    if (ended)
        DropTrailingNuls(&text);
    const int first = text.indexOf(end);
    if (first < 0)
        return QStringList();
    bool joined = false;
    return Records(WholeLines(text.mid(first + 1), ended), nullptr, &joined);
}

// Lines taken through a large file past its first `from` bytes: a few from
// each of kWindows places spread evenly, and its last lines.
QStringList SpreadThrough(QFile& file, qint64 from, const Sample& sample, qint64 limit)
{
    const int kWindows = 16;
    const qint64 kWindowBytes = 16 * 1024;
    const qint64 size = limit >= 0 ? std::min(limit, file.size()) : file.size();
    // Wide text is read from the start of a character.
    const qint64 unit = sample.codec.startsWith("UTF-32") ? 4 : sample.codec.startsWith("UTF-16") ? 2 : 1;
    QStringList lines;
    for (int w = 0; w <= kWindows; ++w) {
        const bool last = w == kWindows;
        qint64 at = last ? std::max(from, size - kWindowBytes / 2) : from + (size - from) * w / kWindows;
        at -= (at - sample.markLength) % unit;
        if (!file.seek(at))
            break;
        const QByteArray bytes = file.read(last ? size - at : std::min(kWindowBytes, size - at));
        const QStringList inside = LinesInside(bytes, last, sample);
        lines += last ? inside.mid(std::max(0, inside.size() - kEndLines)) : inside.mid(0, kSpreadLines / kWindows);
    }
    return lines;
}

// Where line `line` (counted from 1) of the file at path starts, in bytes,
// for text whose line ends are single bytes (UTF-8, Windows-1252); -1 for
// wide text or a file without so many lines.
qint64 LineStart(const QString& path, qint64 line, const Sample& sample)
{
    if (!sample.codec.isEmpty() || line < 1)
        return -1;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const char end = sample.lineEnds == DelimitedFileReader::LineEnds::kCarriageReturn ? '\r' : '\n';
    qint64 ends = 0;
    qint64 at = 0;
    if (line == 1)
        return 0;
    while (!file.atEnd()) {
        const QByteArray block = file.read(qint64(1) << 20);
        if (block.isEmpty())
            break;
        for (const char* p = block.constData(), *stop = p + block.size();;) {
            const void* found = std::memchr(p, end, size_t(stop - p));
            if (!found)
                break;
            p = static_cast<const char*>(found) + 1;
            if (++ends == line - 1)
                return at + (p - block.constData());
        }
        at += block.size();
    }
    return -1;
}

Sample ReadSample(const QString& path, int delimiter, qint64 limit = -1)
{
    Sample sample;
    QFile file(path);
    PickedFile::Check check;
    if (!PickedFile::Open(file, QIODevice::ReadOnly, &check)) {
        // A missing file is the reader's to name, in its own words.
        if (check.kind != PickedFile::Kind::kMissing) {
            sample.fault = DelimitedLayout::Fault::kNotAFile;
            sample.faultDetail = check.refusal;
        }
        return sample;
    }
    // The first kSampleLines lines that tell something of the columns, read
    // in bytes that double until they hold them: a wide file's names line
    // and first data lines (10,000 columns are far past 64 KB), and the data
    // past a logger's first lines of missing samples. Past kSampleBytes a
    // few such lines do, so that a wide file costs few lines.
    // With a limit only the file's bytes before it are its (the first table's).
    auto read = [&](qint64 bytes) {
        return file.read(limit >= 0 ? std::max<qint64>(0, std::min(bytes, limit - file.pos())) : bytes);
    };
    auto atEnd = [&] { return file.atEnd() || (limit >= 0 && file.pos() >= limit); };
    QByteArray head = read(kSampleBytes);
    SampleText decoded = DecodeSample(head, &sample, atEnd());
    for (;;) {
        const bool ended = atEnd();
        if (ended || decoded.binary || head.size() >= kMaxSampleBytes)
            break;
        const bool lineEnd = decoded.text.contains(QLatin1Char('\n')) || decoded.text.contains(QLatin1Char('\r'));
        if (!lineEnd && head.size() >= DelimiterDetector::kMaxLineBytes)
            break;
        int through = 0;
        const QStringList lines = WholeLines(decoded.text, false);
        const int telling = TellingLines(lines, DelimiterDetector::kSampleLines, &through);
        if (lineEnd
            && (telling >= DelimiterDetector::kSampleLines
                || (telling >= kMinSampleLines && head.size() >= kSampleBytes)
                || lines.size() >= DelimiterDetector::kMaxSampleLines))
            break;
        const QByteArray more = read(head.size());
        if (more.isEmpty())
            break;
        head += more;
        decoded = DecodeSample(head, &sample, atEnd());
    }
    const bool ended = atEnd();
    const QString& text = decoded.text;
    if (decoded.binary) {
        sample.fault = DelimitedLayout::Fault::kNotText;
    } else if (!ended && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        // Delimiters and line ends are ASCII: in UTF-8 or Windows-1252 each
        // byte of one is the character.
        CheckLongFirstLine(text, delimiter, &sample);
    }
    if (LineEndOf(text) == QLatin1Char('\r'))
        sample.lineEnds = DelimitedFileReader::LineEnds::kCarriageReturn;
    QStringList lines = Records(WholeLines(text, ended), &sample.firstLines, &sample.quotedLineBreaks);
    if (lines.isEmpty() && !text.isEmpty())
        lines.append(text); // one line cut off by the sample's end: all there is
    // Past 64 KB a few lines that tell something are enough: a wide file's
    // every line costs its thousands of fields in each reading.
    int through = 0;
    TellingLines(lines, head.size() > kSampleBytes ? kMinSampleLines : DelimiterDetector::kSampleLines, &through);
    through = std::min(through, DelimiterDetector::kMaxSampleLines);
    // The rest of the file decides with the first lines: lines taken through
    // it and at its end.
    QStringList rest;
    if (lines.size() > through) {
        rest = lines.mid(through);
        lines.erase(lines.begin() + through, lines.end());
    }
    sample.lines = lines;
    sample.head = lines.size();
    sample.firstLines.resize(std::min(sample.firstLines.size(), sample.head));
    if (sample.fault == DelimitedLayout::Fault::kNone)
        sample.lines += ended ? Spread(rest) : SpreadThrough(file, head.size(), sample, limit);
    return sample;
}

// Why no reading fits the file, else empty: where a mark in its data lines
// says they do not agree on their number of fields (BlocksMark), what the
// lines hold.
QString NoReadingCause(const Reading& r)
{
    if (r.blocksMark.isEmpty())
        return QString();
    return DelimitedFileReader::MismatchesText() + QLatin1Char(' ') + r.blocksMark;
}

// The names the layout gives the columns: none for the columns the names
// line leaves unnamed, then its names.
QStringList LayoutNames(const Reading& r)
{
    QStringList names;
    for (int j = 0; j < r.unnamed; ++j)
        names.append(HeaderName(QString(), j));
    for (int j = 0; j < r.names.size(); ++j) {
        QString name = HeaderName(r.names.at(j), r.unnamed + j);
        // R's write.csv heads its quoted row names with an empty name; an
        // empty name over bare data is the name a column had.
        const int column = r.unnamed + j;
        if (name.isEmpty() && !r.data.isEmpty() && column < r.data.first().size()
            && IsQuoted(r.data.first().at(column)))
            name = HeaderName(QString(), column);
        names.append(name);
    }
    return names;
}

// The decision of Propose over lines already read (the text fields of the
// layout keep their defaults; `sample` is the lines, [0, head) the file's
// first ones, the rest taken through it and at its end).
// How many of the last lines (the sample ends with the file's) are a total
// or a footer below the data: each holds a word in a column of numbers or
// of dates and times ("Total rows,12"), up to kMaxFooterLines of them,
// blank lines among them aside, with a data line above them all.
const int kMaxFooterLines = 8;

int FooterLines(const Reading& r, const QStringList& lines)
{
    int footers = 0;
    for (int i = int(lines.size()) - 1; i > r.startRow && footers < kMaxFooterLines; --i) {
        if (IsBlank(lines.at(i)))
            continue;
        QStringList fields = DelimiterDetector::Fields(lines.at(i), r.id, r.trailing, r.runs);
        // A data line whose text holds the delimiter is read with it whole.
        const QStringList placed = Joined(fields, r.kinds, r.fields, r.commas, r.id);
        if (!placed.isEmpty())
            fields = placed;
        bool word = false;
        for (int j = 0; j < fields.size() && !word; ++j)
            word = OverData(r.kinds, j) && KindOf(fields.at(j), r.commas) == Kind::kText;
        if (!word)
            break;
        ++footers;
    }
    return footers;
}

// Of the readings of a file without a number in its data (the given
// delimiter's, or each one's), the one that finds a names line with no data
// line below it, naming most columns; false where none does.
bool NamesOnly(const QStringList& lines, int head, int delimiter, int startRow, Reading* found)
{
    bool any = false;
    for (int id = 0; id < DelimiterDetector::kDelimiters; ++id) {
        if (delimiter >= 0 && id != delimiter)
            continue;
        const Reading r = Evaluate(lines, head, id, startRow);
        if (r.headerLine >= 0 && r.dataLines == 0 && r.named > 0 && (!any || r.named > found->named)) {
            *found = r;
            any = true;
        }
    }
    return any;
}

QString NoNumbersCauseAmong(const QVector<Reading>& readings, const QStringList& lines, int id);
QStringList TextColumnKindsOf(const DelimitedLayout& layout, int columns, const QVector<bool>& numeric);

// The names lines below the data of a reading (the sample's, in its order;
// never a comment, a units line or the names line itself): lines of two or
// more words (three, or as many as the columns, for another table), one over
// a column of numbers or of dates and times. Those
// that name the columns of the names line in another order continue the
// table (`reorders`: the line, the column each field names); the first that
// names other columns starts another table (`tableEnd`, -1 where none).
// Over row names (R's print() in blocks) no line starts one: that is a
// table printed in blocks (BlocksMark).
struct LaterNames
{
    int tableEnd = -1;
    QVector<QPair<int, QVector<int>>> reorders;
};

LaterNames LaterNamesLines(const QStringList& lines, const Reading& r)
{
    LaterNames later;
    if (r.numbers == 0)
        return later;
    auto plain = [](const QStringList& names) {
        QStringList texts;
        for (const QString& name : names)
            texts.append(Content(name.trimmed()).trimmed());
        return texts;
    };
    const QStringList named = r.unnamed == 0 ? plain(r.names) : QStringList();
    for (int i = r.startRow; i < lines.size(); ++i) {
        if (i == r.headerLine || IsBlank(lines.at(i)) || lines.at(i).trimmed().startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = DelimiterDetector::Fields(lines.at(i), r.id, r.trailing, r.runs);
        const QStringList names = plain(NamesOf(fields));
        if (names.size() < 2 || !OnlyWords(names, r.commas) || UnitsLine(fields)
            || std::any_of(names.begin(), names.end(), [&](const QString& name) {
                   return KindOf(name, r.commas) != Kind::kText;
               })
            || !WordOverData(fields, r.kinds, r.commas))
            continue;
        if (names.size() == named.size() && QSet<QString>(names.begin(), names.end()).size() == names.size()) {
            QVector<int> order;
            for (const QString& name : names) {
                const int column = int(named.indexOf(name));
                if (column < 0)
                    break;
                order.append(r.unnamed + column);
            }
            if (order.size() == names.size()) {
                bool same = true;
                for (int k = 0; k < order.size() && same; ++k)
                    same = order.at(k) == k;
                // The same names again (a table printed in pages): left
                // out, the table goes on as it was.
                if (!same)
                    later.reorders.append(qMakePair(i, order));
                continue;
            }
        }
        // Two words on a line of more columns are an event or a note
        // ("Logger,restarted"), not the names of a table.
        if (r.rowNames || r.unnamed > 0 || r.countedRowNames || (names.size() < 3 && names.size() != r.fields))
            continue;
        later.tableEnd = i;
        break;
    }
    return later;
}

DelimitedLayout Decide(const QStringList& lines, int head, int delimiter = -1, int startRow = -1, int met = 0,
                       bool cut = false);

// The decision over the first table of lines whose line `end` starts
// another: the lines from it on that stand after it in the file left out
// (all of them, but for the lines a read met, `met` of them after `head`,
// of which only that one where it is one of them).
DelimitedLayout DecideFirstTable(const QStringList& lines, int head, int delimiter, int startRow, int met, int end)
{
    QStringList first;
    int firstHead = head;
    int firstMet = met;
    if (end >= head && end < head + met) {
        first = lines;
        first.removeAt(end);
        --firstMet;
    } else {
        first = lines.mid(0, end);
        if (end < head) {
            firstHead = end;
            firstMet = 0;
        }
    }
    DelimitedLayout layout = Decide(first, firstHead, delimiter, startRow, firstMet, true);
    layout.tableEnd = lines.at(end);
    // The sample no longer ends with the file's last lines.
    layout.footerLines = 0;
    return layout;
}

DelimitedLayout Decide(const QStringList& lines, int head, int delimiter, int startRow, int met, bool cut)
{
    DelimitedLayout layout;
    layout.sample = lines;
    layout.sampleHead = head;
    Reading chosen;
    // Every delimiter's reading: the one that stands, and the causes the
    // road tells with the layout.
    const QVector<Reading> readings = EvaluateAll(lines, head);
    if (delimiter >= 0 && delimiter < DelimiterDetector::kDelimiters) {
        chosen = Evaluate(lines, head, delimiter, startRow);
    } else {
        const int best = BestReading(readings);
        chosen = best >= 0 ? readings.at(best) : Evaluate(lines, head, kTab, -1);
        if (startRow >= 0)
            chosen = Evaluate(lines, head, chosen.id, startRow);
    }
    const LaterNames later = LaterNamesLines(lines, chosen);
    if (later.tableEnd >= 0 && !cut)
        return DecideFirstTable(lines, head, delimiter, startRow, met, later.tableEnd);
    for (const auto& reorder : later.reorders)
        layout.reorders.append(DelimitedLayout::NamesOrder{lines.at(reorder.first), reorder.second});
    layout.delimiter = chosen.id;
    layout.blankRuns = chosen.runs;
    layout.decimalCommas = chosen.id != kComma && chosen.commas;
    layout.numbers = chosen.numbers > 0;
    if (Cuttable(chosen.id))
        layout.cutNumbersCause = CutCauseAmong(readings, chosen.id);
    layout.noNumbersCause = NoNumbersCauseAmong(readings, lines, chosen.id);
    if (!layout.numbers) {
        // Nothing to go by: no guess at the rows either, but for a names
        // line over no data line (the names of a set without rows, as a
        // label export writes a group without segments): names, not a row
        // of the numbers some of them read as.
        if (NamesOnly(lines, head, delimiter, startRow, &chosen)) {
            layout.delimiter = chosen.id;
            layout.blankRuns = chosen.runs;
            layout.startRow = chosen.startRow;
            layout.headerLine = chosen.headerLine;
            layout.names = LayoutNames(chosen);
            // A delimiter that ends the line stands before no name.
            if (layout.names.size() > 1 && !chosen.names.isEmpty() && chosen.names.last().trimmed().isEmpty()) {
                layout.names.removeLast();
                layout.trailingDelimiter = true;
            }
            layout.fields = layout.names.size();
            return layout;
        }
        layout.startRow = qMax(0, startRow);
        return layout;
    }
    layout.startRow = chosen.startRow;
    layout.headerLine = chosen.headerLine;
    layout.fields = chosen.fields;
    layout.trailingDelimiter = chosen.trailing;
    layout.places = chosen.places;
    for (const Kind kind : chosen.kinds) {
        layout.textColumns.append(kind == Kind::kText);
        layout.noNumberColumns.append(kind == Kind::kText || kind == Kind::kDigits);
    }
    if (chosen.headerLine >= 0)
        layout.names = LayoutNames(chosen);
    layout.footerLines = FooterLines(chosen, lines);
    layout.namesUnfit = chosen.namesUnfit;
    layout.columnTexts = TextColumnKindsOf(layout, layout.fields, chosen.numeric);
    const QString cause = NoReadingCause(chosen);
    if (!cause.isEmpty()) {
        layout.fault = DelimitedLayout::Fault::kNoReading;
        layout.faultDetail = cause;
    }
    return layout;
}

// Propose over its sample and the lines `met` a read found that the sample
// did not hold.
DelimitedLayout ProposeOver(const QString& path, int delimiter, int startRow, const QStringList& met,
                            qint64 limit = -1);

} // namespace

namespace DelimiterDetector {

DelimitedLayout Propose(const QString& path, int delimiter, int startRow)
{
    return ProposeOver(path, delimiter, startRow, QStringList());
}

DelimitedLayout Redecide(const QString& path, const DelimitedLayout& layout,
                         const std::vector<DelimitedFileReader::UnforeseenLine>& met)
{
    const int delimiter = layout.askedDelimiter >= 0 ? layout.askedDelimiter : layout.delimiter;
    QStringList texts = layout.met;
    for (const auto& line : met)
        texts.append(line.text);
    DelimitedLayout again = ProposeOver(path, delimiter, layout.askedStartRow, texts);
    // Another table starts at a line the read met: the data end there, and
    // the decision is the first table's, over the lines before it alone
    // (lines sampled through the file past it are the other table's).
    const auto end = std::find_if(met.begin(), met.end(), [&](const DelimitedFileReader::UnforeseenLine& line) {
        return !again.tableEnd.isEmpty() && line.text == again.tableEnd;
    });
    if (end == met.end())
        return again;
    QStringList before = layout.met;
    for (auto line = met.begin(); line != end; ++line)
        before.append(line->text);
    Sample sample;
    sample.codec = again.encodingName == QLatin1String("UTF-8") || again.encodingName == QLatin1String("Windows-1252")
                       ? QByteArray()
                       : again.encodingName.toLatin1();
    sample.lineEnds = again.lineEnds;
    const qint64 limit = LineStart(path, end->line, sample);
    if (limit < 0)
        return again;
    DelimitedLayout first = ProposeOver(path, delimiter, layout.askedStartRow, before, limit);
    first.tableEnd = again.tableEnd;
    first.footerLines = 0;
    first.met = texts;
    return first;
}

bool ReadsOtherwise(const DelimitedLayout& a, const DelimitedLayout& b)
{
    auto samePlaces = [](const std::vector<DelimitedFileReader::Place>& x,
                         const std::vector<DelimitedFileReader::Place>& y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                          [](const auto& p, const auto& q) { return p.begin == q.begin && p.end == q.end; });
    };
    return a.delimiter != b.delimiter || a.startRow != b.startRow || a.fields != b.fields
           || a.trailingDelimiter != b.trailingDelimiter || a.blankRuns != b.blankRuns
           || !samePlaces(a.places, b.places) || a.textColumns != b.textColumns || a.footerLines != b.footerLines
           || a.quotedLineBreaks != b.quotedLineBreaks || a.decimalCommas != b.decimalCommas
           || a.encoding != b.encoding || a.lineEnds != b.lineEnds || a.tableEnd != b.tableEnd
           || a.reorders.size() != b.reorders.size()
           || !std::equal(a.reorders.begin(), a.reorders.end(), b.reorders.begin(), b.reorders.end(),
                          [](const DelimitedLayout::NamesOrder& x, const DelimitedLayout::NamesOrder& y) {
                              return x.line == y.line && x.order == y.order;
                          });
}

} // namespace DelimiterDetector

namespace {

DelimitedLayout ProposeOver(const QString& path, int delimiter, int startRow, const QStringList& met,
                            qint64 limit)
{
    Sample sample = ReadSample(path, delimiter, limit);
    // Lines a read met that the sample did not hold stand among the lines
    // taken through the file: below the first lines, above the last.
    if (!met.isEmpty() && !sample.lines.isEmpty()) {
        const int at = std::min<int>(sample.head, sample.lines.size());
        QStringList lines = sample.lines.mid(0, at);
        lines += met;
        lines += sample.lines.mid(at);
        sample.lines = lines;
    }
    // The sample's first lines are records (a text in quotes may hold a line
    // break); the start row and the names line are lines of the file.
    const QVector<int>& first = sample.firstLines;
    const int startRecord =
        startRow < 0 ? -1 : int(std::lower_bound(first.begin(), first.end(), startRow) - first.begin());
    DelimitedLayout layout = Decide(sample.lines, sample.head, delimiter, startRecord, sample.lines.isEmpty() ? 0 : int(met.size()));
    layout.encoding = sample.encoding;
    layout.lineEnds = sample.lineEnds;
    layout.encodingName = sample.encodingName;
    layout.quotedLineBreaks = sample.quotedLineBreaks;
    layout.askedDelimiter = delimiter;
    layout.askedStartRow = startRow;
    layout.met = met;
    const int dataRecord = layout.startRow;
    auto line = [&](int record) {
        if (record < first.size())
            return first.at(record);
        return first.isEmpty() ? record : first.last() + 1 + record - int(first.size());
    };
    layout.startRow = startRow >= 0 ? startRow : line(layout.startRow);
    if (layout.headerLine >= 0)
        layout.headerLine = line(layout.headerLine);
    // The page's spin box reaches line 99: past it (titles whose texts in
    // quotes span lines), the data is read from the first line.
    if (layout.startRow > 99) {
        layout.startRow = 0;
        layout.headerLine = -1;
        layout.names.clear();
    }
    if (sample.fault != DelimitedLayout::Fault::kNone) {
        layout.fault = sample.fault;
        layout.faultDetail = sample.faultDetail;
    }
    if (layout.fault == DelimitedLayout::Fault::kNone) {
        // The first line the reader takes, where the sample holds it whole:
        // the reader would refuse it only after the proposal.
        for (int i = dataRecord; i < layout.sample.size(); ++i) {
            if (IsBlank(layout.sample.at(i)))
                continue;
            if (DelimiterDetector::Fields(layout.sample.at(i), layout.delimiter, false, layout.blankRuns).size()
                > DelimitedFileReader::kMaxColumns) {
                layout.fault = DelimitedLayout::Fault::kTooManyColumns;
            }
            break;
        }
    }
    return layout;
}

// Why no field reads as a number at delimiter `id`, from every delimiter's
// reading of the lines (NoNumbersCause).
QString NoNumbersCauseAmong(const QVector<Reading>& readings, const QStringList& lines, int id)
{
    using DelimiterDetector::ShortName;
    const QString none = QStringLiteral("no field reads as a number with ");
    const int best = BestReading(readings);
    if (best >= 0 && readings.at(best).numbers > 0) {
        const int other = readings.at(best).id;
        if (other == id)
            return none + QStringLiteral("the delimiter ") + ShortName(id)
                   + QStringLiteral(" below the data start row");
        // The way out: the delimiter that reads them.
        return none + QStringLiteral("the delimiter ") + ShortName(id)
               + QStringLiteral(": the lines hold numbers between ") + PluralName(other)
               + QStringLiteral(", which the delimiter ") + ShortName(other) + QStringLiteral(" reads");
    }
    QStringList names;
    for (int other = 0; other < DelimiterDetector::kDelimiters; ++other)
        names.append(ShortName(other));
    const QString tried =
        none + QStringLiteral("any delimiter (tried: ") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
    for (int i = 0; i < lines.size(); ++i) {
        for (const QString& field : DelimiterDetector::Fields(lines.at(i), id)) {
            QString text = Content(field).trimmed();
            if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); })) {
                if (text.size() > 24)
                    text = text.left(24) + QStringLiteral("...");
                return tried + QStringLiteral(": fields such as \"") + text + QStringLiteral("\" (line ")
                       + QString::number(i + 1) + QStringLiteral(") hold digits but read as no number");
            }
        }
    }
    return tried + QStringLiteral(": the lines hold no digits");
}

} // namespace

namespace DelimiterDetector {

QString ShortName(int id)
{
    switch (id) {
    case 0: return QStringLiteral("Tab");
    case 1: return QStringLiteral("Comma");
    case 2: return QStringLiteral("Semicolon");
    case 3: return QStringLiteral("Space");
    default: return QString();
    }
}

QString NoNumbersCause(const QStringList& lines, int id, int head)
{
    return NoNumbersCauseAmong(EvaluateAll(lines, head < 0 ? lines.size() : head), lines, id);
}

bool DecimalCommasApply(const QStringList& lines, int id)
{
    if (id == kComma)
        return false;
    // Commas beside a decimal point ("1.5,2") separate numbers; a field of
    // whole numbers between commas may be a name or a list ("1,2,3") and
    // decides nothing alone: those separate only where more fields show it
    // than read with their comma.
    int between = 0;
    int read = 0;
    for (const QString& line : lines) {
        for (const QString& field : Fields(line, id)) {
            if (CommasBetweenNumbers(field)) {
                if (field.contains(QLatin1Char('.')))
                    return false;
                ++between;
            } else if (field.contains(QLatin1Char(',')) && IsNumber(field, true)) {
                ++read;
            }
        }
    }
    // The space is judged as every other delimiter: whether "Tag 1,5" is a
    // word and 1.5 or "Tag 1" and 5 is for the readings to settle
    // (CutNumbersCause), not for the commas.
    return between <= read;
}

QStringList Fields(const QString& text, int id, bool trailing, bool blankRuns)
{
    // Cut as the reader cuts, by the reader's own splitter.
    return DelimitedFileReader::FieldTexts(text, DelimitedFileReader::GetDelimiter(id), trailing, blankRuns);
}

QString CutNumbersCause(const QStringList& lines, int id, int head)
{
    if (!Cuttable(id))
        return QString();
    return CutCauseAmong(EvaluateAll(lines, head < 0 ? lines.size() : head), id);
}

QVector<QStringList> FirstRowTexts(const DelimitedLayout& layout, int rows)
{
    QVector<QStringList> texts;
    const int head = std::min(layout.sampleHead, int(layout.sample.size()));
    for (int i = layout.startRow; i < head && texts.size() < rows; ++i) {
        if (IsBlank(layout.sample.at(i)))
            continue;
        QStringList fields = Fields(layout.sample.at(i), layout.delimiter, layout.trailingDelimiter, layout.blankRuns);
        for (QString& field : fields)
            field = Content(field);
        texts.append(fields);
    }
    return texts;
}

QString TouchingNumbers(const DelimitedLayout& layout, int* line)
{
    const bool commas = layout.delimiter == kComma || layout.decimalCommas;
    auto touching = [&](const QString& field) {
        const QString text = Content(field).trimmed();
        for (int at = 1; at + 1 < text.size(); ++at) {
            const QChar sign = text.at(at);
            if ((sign == QLatin1Char('-') || sign == QLatin1Char('+')) && text.at(at - 1).isDigit()
                && IsNumber(text.left(at), commas) && IsNumber(text.mid(at), commas))
                return true;
        }
        return false;
    };
    for (int i = layout.startRow; i < layout.sample.size(); ++i) {
        for (const QString& field :
             Fields(layout.sample.at(i), layout.delimiter, layout.trailingDelimiter, layout.blankRuns)) {
            if (!touching(field))
                continue;
            if (line)
                *line = i + 1;
            return Content(field).trimmed();
        }
    }
    return QString();
}

QString TextColumnKind(const DelimitedLayout& layout, int column)
{
    const QStringList kinds = TextColumnKinds(layout, column + 1);
    return column >= 0 && column < kinds.size() ? kinds.at(column)
                                                : QStringLiteral("dates, times, text");
}

QStringList TextColumnKinds(const DelimitedLayout& layout, int columns)
{
    return TextColumnKindsOf(layout, columns < 0 ? layout.fields : columns, QVector<bool>());
}

} // namespace DelimiterDetector

namespace {

// TextColumnKinds of the columns `numeric` does not mark (all where it is
// empty); empty for the others: a file of many columns of numbers is not
// walked column by column for them.
QStringList TextColumnKindsOf(const DelimitedLayout& layout, int columns, const QVector<bool>& numeric)
{
    const bool commas = layout.delimiter == kComma || layout.decimalCommas;
    // A number with a sign of its unit before or after it.
    auto withUnit = [&](const QString& text, auto isUnit) {
        for (int length = 1; length <= 3 && length < text.size(); ++length) {
            if (isUnit(text.left(length).trimmed()) && IsNumber(text.mid(length).trimmed(), commas))
                return true;
            if (isUnit(text.right(length).trimmed()) && IsNumber(text.left(text.size() - length).trimmed(), commas))
                return true;
        }
        return false;
    };
    auto percent = [](const QString& unit) { return unit == QLatin1String("%") || unit == QString(QChar(0x2030)); };
    auto money = [](const QString& unit) {
        if (unit.size() == 1)
            return unit.at(0).category() == QChar::Symbol_Currency;
        // ISO codes: EUR, USD, CHF.
        return unit.size() == 3 && std::all_of(unit.begin(), unit.end(), [](QChar c) {
                   return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
               });
    };
    struct Counts
    {
        int percents = 0;
        int amounts = 0;
        int others = 0;
        bool numbers = false;
    };
    std::vector<Counts> counts(size_t(std::max(0, columns)));
    for (int i = layout.startRow; i < layout.sample.size() && columns > 0; ++i) {
        if (IsBlank(layout.sample.at(i)))
            continue;
        const QStringList fields =
            DelimiterDetector::Fields(layout.sample.at(i), layout.delimiter, layout.trailingDelimiter, layout.blankRuns);
        for (int column = 0; column < columns && column < fields.size(); ++column) {
            if (column < numeric.size() && numeric.at(column))
                continue;
            const QString text = Content(fields.at(column)).trimmed();
            if (text.isEmpty())
                continue;
            Counts& c = counts[size_t(column)];
            if (withUnit(text, percent))
                ++c.percents;
            else if (withUnit(text, money))
                ++c.amounts;
            else
                ++c.others;
        }
    }
    QStringList kinds;
    for (const Counts& c : counts) {
        if (kinds.size() < numeric.size() && numeric.at(kinds.size()))
            kinds.append(QString());
        else if (c.others == 0 && c.percents > 0 && c.amounts == 0)
            kinds.append(QStringLiteral("percentages"));
        else if (c.others == 0 && c.amounts > 0 && c.percents == 0)
            kinds.append(QStringLiteral("amounts of money"));
        else
            kinds.append(QStringLiteral("dates, times, text"));
    }
    return kinds;
}

} // namespace
