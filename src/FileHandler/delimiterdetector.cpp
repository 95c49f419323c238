#include "delimiterdetector.h"

#include "Common/csvcell.h"
#include "Common/pickedfile.h"
#include "delimitedfilereader.h"
#include "textnumber.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>
#include <QVector>
#include <algorithm>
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

// A marker of a missing sample, as R ("NA"), spreadsheets ("#N/A", "-") and
// loggers ("null", "ERR") write one in a column of numbers: no more text
// than an empty cell, so a data line that holds one is no title.
bool IsMissingMarker(const QString& text)
{
    static const char* const markers[] = {"na", "n/a", "#n/a", "-", "null", "err"};
    if (text.size() == 1 && (text.at(0) == QChar(0x2212) || text.at(0) == QChar(0x2013) || text.at(0) == QChar(0x2014)))
        return true;
    const QString lower = text.toLower();
    for (const char* marker : markers) {
        if (lower == QLatin1String(marker))
            return true;
    }
    return false;
}

Kind KindOf(const QString& field, bool commas)
{
    const QString text = Content(field).trimmed();
    if (text.isEmpty() || IsMissingMarker(text))
        return Kind::kEmpty;
    if (IsNumber(text, commas))
        return Kind::kNumber;
    int first = 0;
    while (first < text.size()
           && (text.at(first) == QLatin1Char('-') || text.at(first) == QLatin1Char('+')
               || text.at(first) == QChar(0x2212) || text.at(first) == QChar(0x2013)
               || text.at(first) == QChar(0x2014)))
        ++first;
    if (first < text.size() && text.at(first).isDigit())
        return Kind::kDigits;
    bool digit = false;
    for (const QChar c : text) {
        if (c.isLetter())
            return Kind::kText;
        digit = digit || c.isDigit();
    }
    return digit ? Kind::kDigits : Kind::kText;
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
    // doubled quotes, commas and blanks inside the quotes and all.
    if (IsQuoted(name))
        name = CsvCell::QuotedText(name.mid(1, name.size() - 2));
    // A line break would make the name two lines of every file it goes to.
    if (name.isEmpty() || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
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

// The lines as one delimiter reads them.
struct Reading
{
    int id = 0;
    bool commas = false; // commas read in numbers
    bool trailing = false; // a delimiter ends every data line and makes no field
    int startRow = 0;
    int headerLine = -1;
    int fields = 0; // the data lines' field count
    int dataLines = 0;
    int mismatches = 0;    // data lines that do not fit the columns
    int told = 0;          // data lines of fewer fields, or of more with no digit past the columns
    bool conflict = false; // the numbers need both decimal marks
    int named = 0;         // columns the header names cleanly
    bool rowNames = false; // the header is one short: the first column holds row names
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
        if (!text.isEmpty() && !IsMissingMarker(text) && text.compare(QLatin1String("nan"), Qt::CaseInsensitive) != 0)
            return false;
        at = end;
    }
    return true;
}

// The data lines' field count: the most common count of the lower half of
// the sample's lines (a file starts with its titles, not ends with them),
// on a tie the one more common in the whole sample, then the later one.
// Lines of nothing but missing samples count only where there is no other.
int DataFieldCount(const QVector<QStringList>& split, const QVector<int>& nonBlank, const QVector<bool>& markers)
{
    QVector<int> lines;
    for (const int i : nonBlank) {
        if (!markers.at(i))
            lines.append(i);
    }
    if (lines.isEmpty())
        lines = nonBlank;
    auto occurrences = [&](int count, int from) {
        int n = 0;
        for (int k = from; k < lines.size(); ++k)
            n += split.at(lines.at(k)).size() == count ? 1 : 0;
        return n;
    };
    int best = 0;
    std::pair<int, int> bestScore(-1, -1);
    for (int k = lines.size() - 1; k >= lines.size() / 2; --k) {
        const int count = split.at(lines.at(k)).size();
        const std::pair<int, int> score(occurrences(count, lines.size() / 2), occurrences(count, 0));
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

Reading EvaluateAs(const QStringList& lines, int id, int forcedStart, bool trailing)
{
    Reading r;
    r.id = id;
    r.commas = ReadsCommas(lines, id);
    r.trailing = trailing;
    QVector<QStringList> split(lines.size());
    QVector<bool> markers(lines.size(), false);
    QVector<int> nonBlank;
    for (int i = 0; i < lines.size(); ++i) {
        if (IsBlank(lines.at(i)))
            continue;
        split[i] = DelimiterDetector::Fields(lines.at(i), id, trailing);
        markers[i] = MarkerLine(lines.at(i));
        nonBlank.append(i);
    }
    if (nonBlank.isEmpty()) {
        r.startRow = qMax(0, forcedStart);
        return r;
    }
    r.fields = DataFieldCount(split, nonBlank, markers);
    // The kind of each column: its lowest field that is not empty, on a
    // line of the data's field count where one has it.
    QVector<bool> numeric(r.fields, false);
    for (int j = 0; j < r.fields; ++j) {
        for (const bool full : {true, false}) {
            Kind kind = Kind::kEmpty;
            for (int k = nonBlank.size() - 1; k >= 0 && kind == Kind::kEmpty; --k) {
                const QStringList& fields = split.at(nonBlank.at(k));
                if (full ? fields.size() != r.fields : fields.size() <= j)
                    continue;
                kind = KindOf(fields.at(j), r.commas);
            }
            if (kind == Kind::kEmpty)
                continue;
            numeric[j] = kind != Kind::kText;
            break;
        }
    }
    // A line that differs from the data in kind: letters over a column of
    // numbers. (Its field count alone says nothing: a first record one
    // field too long is data.)
    auto noData = [&](int i) {
        const QStringList& fields = split.at(i);
        for (int j = 0; j < fields.size() && j < r.fields; ++j) {
            if (numeric.at(j) && KindOf(fields.at(j), r.commas) == Kind::kText)
                return true;
        }
        return false;
    };
    // A line that does not fit the columns: a number past the last one
    // (its data would be left out), or, shorter, a number in a column of
    // text.
    auto misfit = [&](int i) {
        const QStringList& fields = split.at(i);
        if (fields.size() > r.fields)
            return HoldsDigit(fields, r.fields);
        for (int j = 0; j < fields.size() && fields.size() < r.fields; ++j) {
            if (!numeric.at(j) && IsNumber(fields.at(j), r.commas))
                return true;
        }
        return false;
    };
    int above = -1; // the names line above the data, where there is one
    if (forcedStart < 0) {
        // Titles and the names line stand above the first line that fits
        // the columns; a shorter line above a names line is a title too
        // (one "Logger export" over a column of words), one below it the
        // first record.
        for (int k = 0; k + 1 < nonBlank.size(); ++k) {
            const int i = nonBlank.at(k);
            if (noData(i) || misfit(i)) {
                r.startRow = i + 1;
                above = noData(i) ? i : -1;
            } else if (split.at(i).size() >= r.fields) {
                break;
            }
        }
        // The spin box of the page reaches 99.
        if (r.startRow > 99) {
            r.startRow = 0;
            above = -1;
        }
    } else {
        r.startRow = forcedStart;
        for (const int i : nonBlank) {
            if (i < forcedStart)
                above = i;
        }
        if (above >= 0 && !noData(above))
            above = -1;
    }
    QVector<int> columnNumbers(r.fields, 0);
    QVector<bool> columnText(r.fields, false);
    QVector<bool> columnDigits(r.fields, false); // a field with digits that reads as no number
    QSet<QString> firstFields;
    bool distinct = true; // the first column's fields differ from line to line
    bool numbersLeftWhole = false;
    unsigned evidence = 0;
    for (const int i : nonBlank) {
        if (i < r.startRow)
            continue;
        ++r.dataLines;
        QStringList fields = split.at(i);
        // A longer line keeps its row where no digit stands past the
        // columns (a word, an empty field); a shorter one where its fields
        // are of their columns' kinds.
        if (misfit(i)) {
            ++r.mismatches;
            continue;
        }
        if (fields.size() != r.fields)
            ++r.told;
        if (fields.size() > r.fields)
            fields.erase(fields.begin() + r.fields, fields.end());
        r.data.append(fields);
        if (!fields.isEmpty()) {
            const QString first = Content(fields.first().trimmed()).trimmed();
            distinct = distinct && !firstFields.contains(first);
            firstFields.insert(first);
        }
        for (int j = 0; j < fields.size(); ++j) {
            unsigned bits = 0;
            if (IsNumber(fields.at(j), r.commas, &bits)) {
                ++r.numbers;
                ++columnNumbers[j];
                evidence |= bits;
            } else if (!Content(fields.at(j)).trimmed().isEmpty()) {
                columnText[j] = true;
                if (KindOf(fields.at(j), r.commas) == Kind::kDigits) {
                    columnDigits[j] = true;
                    numbersLeftWhole = numbersLeftWhole || NumbersBetween(fields.at(j), id);
                }
            }
        }
    }
    r.numeric.fill(false, r.fields);
    for (int j = 0; j < r.fields; ++j) {
        r.numeric[j] = columnNumbers.at(j) > 0 && !columnText.at(j);
        r.numericColumns += r.numeric.at(j) ? 1 : 0;
    }
    r.conflict = TextNumber::Settle(evidence) == TextNumber::Settled::kNoReading;
    bool mixed = false;
    for (int j = 0; j < r.fields; ++j)
        mixed = mixed || (columnNumbers.at(j) > 0 && columnDigits.at(j));
    r.fits = !r.data.isEmpty() && r.mismatches == 0 && !r.conflict && !mixed && !numbersLeftWhole;
    // The line above the data names the columns: a name a column, or one
    // fewer over R's row names (a first column of distinct names, as
    // write.table and print() write them).
    if (above >= 0) {
        const QStringList names = WithoutCommentMark(split.at(above));
        const bool rowNames = r.fields > 1 && names.size() == r.fields - 1 && distinct;
        if (names.size() == r.fields || rowNames) {
            r.headerLine = above;
            r.rowNames = rowNames;
            for (const QString& name : names)
                r.named += CleanName(name) ? 1 : 0;
        }
    }
    return r;
}

// Whether every data line of r (and no fewer) ends with the delimiter.
bool DataLinesEndWithDelimiter(const QStringList& lines, const Reading& r)
{
    const QString delimiter = DelimitedFileReader::GetDelimiter(r.id);
    int ending = 0;
    for (int i = r.startRow; i < lines.size(); ++i) {
        if (IsBlank(lines.at(i)))
            continue;
        if (!lines.at(i).endsWith(delimiter))
            return false;
        ++ending;
    }
    return ending > 0;
}

Reading Evaluate(const QStringList& lines, int id, int forcedStart)
{
    const Reading plain = EvaluateAs(lines, id, forcedStart, false);
    // Between blanks a delimiter at the end is no field anyway.
    if (id == kSpace || !DataLinesEndWithDelimiter(lines, plain))
        return plain;
    // A delimiter that ends every data line ends the line: read so, the
    // lines are read again, titles and names with them.
    const Reading trailing = EvaluateAs(lines, id, forcedStart, true);
    return DataLinesEndWithDelimiter(lines, trailing) ? trailing : plain;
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

QVector<Reading> EvaluateAll(const QStringList& lines)
{
    QVector<Reading> readings;
    for (int id = 0; id < DelimiterDetector::kDelimiters; ++id)
        readings.append(Evaluate(lines, id, -1));
    return readings;
}

// How well a reading accounts for the lines: whether it fits every data
// field, then how many columns a header names that names them all ("x,y"
// over "1,2" is two columns, not 1.2 under one name; a header one short
// over row names, or none, says nothing so: "Rate 40 Hz" over
// "08:00:00 13,69" never makes "13,69" two numbers).
std::pair<bool, int> Standing(const Reading& r)
{
    return {r.fits, r.headerLine >= 0 && !r.rowNames ? r.named : 0};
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

SampleText DecodeSample(const QByteArray& head, Sample* sample)
{
    SampleText decoded;
    const DelimitedFileReader::ByteOrderMark mark = DelimitedFileReader::ByteOrderMarkOf(head.constData(), head.size());
    const char* codec = mark.codec;
    const int skip = mark.length;
    const char* bytes = head.constData() + skip;
    const int size = head.size() - skip;
    sample->encoding = DelimitedFileReader::Encoding::kUtf8;
    sample->encodingName = QStringLiteral("UTF-8");
    if (!codec && skip == 0) {
        // Wide text without a mark: its zero bytes are no binary.
        codec = PickedFile::WideTextCodec(bytes, size);
        sample->encoding = DelimitedFileReader::WideEncodingOf(codec);
    }
    if (codec) {
        std::unique_ptr<QTextDecoder> decoder(Codec(codec)->makeDecoder(QTextCodec::IgnoreHeader));
        decoded.text = decoder->toUnicode(bytes, size);
        sample->encodingName = QString::fromLatin1(codec).left(6);
        // Control characters keep their bytes in UTF-8.
        const QByteArray utf8 = decoded.text.toUtf8();
        decoded.binary = PickedFile::FirstBinaryByte(utf8.constData(), utf8.size()) >= 0;
        return decoded;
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

Sample ReadSample(const QString& path, int delimiter)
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
    QByteArray head = file.read(kSampleBytes);
    SampleText decoded = DecodeSample(head, &sample);
    for (;;) {
        const bool ended = file.atEnd();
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
        const QByteArray more = file.read(head.size());
        if (more.isEmpty())
            break;
        head += more;
        decoded = DecodeSample(head, &sample);
    }
    const bool ended = file.atEnd();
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
    QStringList lines = WholeLines(text, ended);
    if (lines.isEmpty() && !text.isEmpty())
        lines.append(text); // one line cut off by the sample's end: all there is
    // Past 64 KB a few lines that tell something are enough: a wide file's
    // every line costs its thousands of fields in each reading.
    int through = 0;
    TellingLines(lines, head.size() > kSampleBytes ? kMinSampleLines : DelimiterDetector::kSampleLines, &through);
    through = std::min(through, DelimiterDetector::kMaxSampleLines);
    if (lines.size() > through)
        lines.erase(lines.begin() + through, lines.end());
    sample.lines = lines;
    return sample;
}

// The decision of Propose over lines already read (the text fields of the
// layout keep their defaults; `sample` is the lines).
DelimitedLayout Decide(const QStringList& lines, int delimiter = -1, int startRow = -1)
{
    DelimitedLayout layout;
    layout.sample = lines;
    Reading chosen;
    if (delimiter >= 0 && delimiter < DelimiterDetector::kDelimiters) {
        chosen = Evaluate(lines, delimiter, startRow);
    } else {
        const QVector<Reading> readings = EvaluateAll(lines);
        const int best = BestReading(readings);
        chosen = best >= 0 ? readings.at(best) : Evaluate(lines, kTab, -1);
        if (startRow >= 0)
            chosen = Evaluate(lines, chosen.id, startRow);
    }
    layout.delimiter = chosen.id;
    layout.decimalCommas = chosen.id != kComma && chosen.commas;
    layout.numbers = chosen.numbers > 0;
    if (!layout.numbers) {
        // Nothing to go by: no guess at the rows either.
        layout.startRow = qMax(0, startRow);
        return layout;
    }
    layout.startRow = chosen.startRow;
    layout.headerLine = chosen.headerLine;
    layout.fields = chosen.fields;
    layout.trailingDelimiter = chosen.trailing;
    if (chosen.headerLine >= 0) {
        const QStringList fields =
            WithoutCommentMark(DelimiterDetector::Fields(lines.at(chosen.headerLine), chosen.id, chosen.trailing));
        // A header one short leaves the row names' column without a name.
        const int first = chosen.rowNames ? 1 : 0;
        if (first == 1)
            layout.names.append(HeaderName(QString(), 0));
        for (int j = 0; j < fields.size(); ++j)
            layout.names.append(HeaderName(fields.at(j), first + j));
    }
    return layout;
}

} // namespace

namespace DelimiterDetector {

DelimitedLayout Propose(const QString& path, int delimiter, int startRow)
{
    const Sample sample = ReadSample(path, delimiter);
    DelimitedLayout layout = Decide(sample.lines, delimiter, startRow);
    layout.encoding = sample.encoding;
    layout.lineEnds = sample.lineEnds;
    layout.encodingName = sample.encodingName;
    layout.fault = sample.fault;
    layout.faultDetail = sample.faultDetail;
    if (layout.fault == DelimitedLayout::Fault::kNone) {
        // The first line the reader takes, where the sample holds it whole:
        // the reader would refuse it only after the proposal.
        for (int i = layout.startRow; i < layout.sample.size(); ++i) {
            if (IsBlank(layout.sample.at(i)))
                continue;
            if (Fields(layout.sample.at(i), layout.delimiter).size() > DelimitedFileReader::kMaxColumns) {
                layout.fault = DelimitedLayout::Fault::kTooManyColumns;
            }
            break;
        }
    }
    return layout;
}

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

QString NoNumbersCause(const QStringList& lines, int id)
{
    const QString none = QStringLiteral("no field reads as a number with ");
    const QVector<Reading> readings = EvaluateAll(lines);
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
    for (int other = 0; other < kDelimiters; ++other)
        names.append(ShortName(other));
    const QString tried =
        none + QStringLiteral("any delimiter (tried: ") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
    for (int i = 0; i < lines.size(); ++i) {
        for (const QString& field : Fields(lines.at(i), id)) {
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

QStringList Fields(const QString& text, int id, bool trailing)
{
    // Cut as the reader cuts: a field that starts with a quote runs to the
    // quote that stands before the delimiter or the line end; between
    // blanks a run of spaces and tabs is one delimiter, and none stands at
    // either end; a delimiter that ends a line of a file whose data lines
    // all end so makes no field.
    const QString delimiter = DelimitedFileReader::GetDelimiter(id);
    const bool blanks = id == kSpace;
    QString line = text;
    if (blanks) {
        int from = 0;
        int to = line.size();
        auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
        while (from < to && blank(line.at(from)))
            ++from;
        while (to > from && blank(line.at(to - 1)))
            --to;
        line = line.mid(from, to - from);
    } else if (trailing && !delimiter.isEmpty() && line.endsWith(delimiter)) {
        line.chop(delimiter.size());
    }
    if (delimiter.isEmpty())
        return QStringList{line};
    static const QRegularExpression run(QStringLiteral("[ \\t]+"));
    if (!line.contains(QLatin1Char('"')))
        return blanks ? line.split(run) : line.split(delimiter);
    // The length of the delimiter at `at`, 0 where none stands there.
    auto delimiterAt = [&](int at) {
        if (!blanks)
            return line.midRef(at).startsWith(delimiter) ? delimiter.size() : 0;
        int end = at;
        while (end < line.size() && (line.at(end) == QLatin1Char(' ') || line.at(end) == QLatin1Char('\t')))
            ++end;
        return end - at;
    };
    QStringList fields;
    int at = 0;
    for (;;) {
        int end = -1;
        if (at < line.size() && line.at(at) == QLatin1Char('"')) {
            for (int q = at + 1; q < line.size(); ++q) {
                if (line.at(q) != QLatin1Char('"'))
                    continue;
                if (q + 1 < line.size() && line.at(q + 1) == QLatin1Char('"')) {
                    ++q;
                    continue;
                }
                if (q + 1 == line.size() || delimiterAt(q + 1) > 0)
                    end = q + 1;
                break;
            }
        }
        if (end < 0) {
            end = at;
            while (end < line.size() && delimiterAt(end) == 0)
                ++end;
        }
        fields.append(line.mid(at, end - at));
        if (end == line.size())
            return fields;
        at = end + delimiterAt(end);
    }
}

QString CutNumbersCause(const QStringList& lines, int id)
{
    if (!Cuttable(id))
        return QString();
    return CutCauseAmong(EvaluateAll(lines), id);
}

QString TextColumnKind(const DelimitedLayout& layout, int column)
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
    int percents = 0;
    int amounts = 0;
    int others = 0;
    for (int i = layout.startRow; i < layout.sample.size(); ++i) {
        if (IsBlank(layout.sample.at(i)))
            continue;
        const QStringList fields = Fields(layout.sample.at(i), layout.delimiter, layout.trailingDelimiter);
        if (column >= fields.size())
            continue;
        const QString text = Content(fields.at(column)).trimmed();
        if (text.isEmpty())
            continue;
        if (withUnit(text, percent))
            ++percents;
        else if (withUnit(text, money))
            ++amounts;
        else
            ++others;
    }
    if (others == 0 && percents > 0 && amounts == 0)
        return QStringLiteral("percentages");
    if (others == 0 && amounts > 0 && percents == 0)
        return QStringLiteral("amounts of money");
    return QStringLiteral("dates, times, text");
}

} // namespace DelimiterDetector
