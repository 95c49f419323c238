#include "delimiterdetector.h"

#include "Common/csvcell.h"
#include "delimitedfilereader.h"
#include "textnumber.h"

#include <QFile>
#include <QVector>

namespace {

const qint64 kSampleBytes = 64 * 1024;

const int kTab = 0;
const int kComma = 1;
const int kSpace = 3;

QStringList Split(const QString& line, int id)
{
    return DelimiterDetector::Fields(line, id);
}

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
// included, with a decimal comma only where commas are read; decimalComma
// tells whether it needs or may have one.
bool IsNumber(const QString& field, bool decimalCommas, bool* decimalComma = nullptr)
{
    const TextNumber::WrittenNumber written = TextNumber::ReadWritten(Content(field), 0, decimalCommas);
    if (decimalComma)
        *decimalComma = written.number && (written.evidence & (TextNumber::kCommaDecimal | TextNumber::kLoneComma));
    return written.number;
}

// Where commas are read in numbers: at the comma only those in quotes, which
// the comma does not split.
bool ReadsCommas(const QStringList& lines, int id)
{
    return id == kComma || DelimiterDetector::DecimalCommasApply(lines, id);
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

struct Count
{
    int numbers = 0;
    // A number with a decimal comma stands between two delimiters.
    bool decimalCommas = false;
};

Count NumberCount(const QStringList& lines, int id)
{
    Count count;
    const bool decimalCommas = ReadsCommas(lines, id);
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = Split(line, id);
        for (const QString& field : fields) {
            bool decimalComma = false;
            count.numbers += IsNumber(field, decimalCommas, &decimalComma) ? 1 : 0;
            count.decimalCommas = count.decimalCommas || (decimalComma && fields.size() > 1);
        }
    }
    return count;
}

// A comma split of the lines leaves a field that is no number but holds two
// or more numbers between the delimiter id: the comma cut numbers apart
// ("1,5 2,5" cut as "1", "5 2", "5").
bool CommaGluesNumbers(const QStringList& lines, int id)
{
    for (const QString& line : lines) {
        for (const QString& field : Split(line, kComma)) {
            if (IsPlainNumber(field) || !field.contains(DelimitedFileReader::GetDelimiter(id)))
                continue;
            int numbers = 0;
            for (const QString& part : Split(field, id))
                numbers += IsPlainNumber(part) ? 1 : 0;
            if (numbers >= 2)
                return true;
        }
    }
    return false;
}

// The lines write their numbers with decimal commas between the delimiters
// id (a tab, a semicolon, a space), which a comma split would cut apart.
// Words with spaces beside a number ("Tag 1,5") are common, so for the
// space the comma split must also be seen to cut numbers apart.
bool DecimalCommaLayout(const QStringList& lines, int id, const Count& count)
{
    if (id == kComma || !count.decimalCommas)
        return false;
    return id != kSpace || CommaGluesNumbers(lines, id);
}

// The delimiter under which the most fields read as numbers, never the comma
// where it would cut decimal commas apart (CutNumbersCause); on a tie a
// delimiter whose numbers have decimal commas goes before the comma that
// would cut them, then the lower id goes first, so a one-column file keeps
// the tab.
int BestDelimiter(const QStringList& lines, int* numbers)
{
    int best = 0;
    bool bestDecimalCommas = false;
    *numbers = -1;
    for (int id = 0; id < DelimiterDetector::kDelimiters; ++id) {
        if (id == kComma && !DelimiterDetector::CutNumbersCause(lines, kComma).isEmpty())
            continue; // the page would refuse it
        const Count count = NumberCount(lines, id);
        const bool decimalCommas = DecimalCommaLayout(lines, id, count);
        if (count.numbers > *numbers || (count.numbers == *numbers && decimalCommas && !bestDecimalCommas)) {
            *numbers = count.numbers;
            best = id;
            bestDecimalCommas = decimalCommas;
        }
    }
    return best;
}

// A first line of one name (one word: no white space, comma or semicolon)
// right above lines that each read as one number: one column, whatever
// commas its numbers hold ("20,00" is not two columns under the name
// "Temperatur").
bool OneNamedColumn(const QStringList& lines)
{
    const QString separators = QStringLiteral("\t ,;");
    auto holdsSeparator = [&](const QString& line) {
        for (const QChar c : separators) {
            if (line.contains(c))
                return true;
        }
        return false;
    };
    int first = 0;
    while (first < lines.size() && lines.at(first).trimmed().isEmpty())
        ++first;
    if (first + 1 >= lines.size() || holdsSeparator(lines.at(first).trimmed()) || IsNumber(lines.at(first), true)
        || lines.at(first + 1).trimmed().isEmpty())
        return false;
    const bool decimalCommas = DelimiterDetector::DecimalCommasApply(lines, kTab);
    int data = 0;
    for (int i = first + 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        if (line.contains(QLatin1Char('\t')) || line.contains(QLatin1Char(';')) || !IsNumber(line, decimalCommas))
            return false;
        ++data;
    }
    return data > 0;
}

// A leading line that is not data: it holds a text that is not a number where
// the data holds numbers, or a text beside a field count the data does not
// have. Empty fields are missing values, not text.
bool IsNoData(const QStringList& fields, const QStringList& reference, bool decimalCommas)
{
    for (int j = 0; j < fields.size(); ++j) {
        const QString field = fields.at(j).trimmed();
        if (field.isEmpty() || IsNumber(field, decimalCommas))
            continue;
        if (fields.size() != reference.size())
            return true;
        if (IsNumber(reference.at(j), decimalCommas))
            return true;
    }
    return false;
}

QString HeaderName(QString name, int column)
{
    name = name.trimmed();
    // Quoted as the program's own exports write a name, spreadsheet guard,
    // doubled quotes and blanks inside the quotes and all.
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        name = CsvCell::QuotedText(name.mid(1, name.size() - 2));
    // A comma or a line break would cut the name apart where names stand
    // in a comma-separated list (the XML data files' attribute names).
    const bool unsafe =
        name.contains(QLatin1Char(',')) || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r'));
    if (name.isEmpty() || unsafe)
        return QStringLiteral("Col_") + QString::number(column + 1);
    return name;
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

} // namespace

namespace DelimiterDetector {

QStringList FirstLines(const QString& path, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(kSampleBytes);
    const bool cut = !file.atEnd();
    // With its size: a NUL byte is a character of the line, as the reader
    // reads it, not the end of the text.
    QStringList lines = QString::fromUtf8(head.constData(), head.size()).split(QLatin1Char('\n'));
    if (!head.isEmpty() && head.endsWith('\n'))
        lines.removeLast(); // the empty text after the last line end
    if (cut && lines.size() > 1)
        lines.removeLast();
    if (lines.size() > count)
        lines.erase(lines.begin() + count, lines.end());
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

DelimitedLayout Detect(const QStringList& lines)
{
    DelimitedLayout layout;
    int numbers = 0;
    layout.delimiter = BestDelimiter(lines, &numbers);
    if (numbers <= 0)
        return layout; // nothing reads as a number: no guess at the rows either
    layout.numbers = true;
    if (OneNamedColumn(lines))
        layout.delimiter = kTab;

    // The last sample line stands for the data: a file starts with its titles
    // and header, not ends with them.
    int last = lines.size() - 1;
    while (last >= 0 && lines.at(last).trimmed().isEmpty())
        --last;
    const QStringList reference = Split(lines.at(last), layout.delimiter);
    const bool decimalCommas = ReadsCommas(lines, layout.delimiter);
    int header = -1;
    for (int i = 0; i < last; ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        const QStringList fields = Split(lines.at(i), layout.delimiter);
        if (!IsNoData(fields, reference, decimalCommas))
            break;
        layout.startRow = i + 1;
        header = fields.size() == reference.size() ? i : -1;
    }
    // The spin box of the page reaches 99.
    if (layout.startRow > 99) {
        layout.startRow = 0;
        header = -1;
    }
    if (header >= 0) {
        layout.headerLine = header;
        const QStringList fields = Split(lines.at(header), layout.delimiter);
        for (int j = 0; j < fields.size(); ++j)
            layout.names.append(HeaderName(fields.at(j), j));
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
    QString cause = QStringLiteral("no field reads as a number with the delimiter ") + ShortName(id);
    int numbers = 0;
    int other = BestDelimiter(lines, &numbers);
    if (numbers <= 0 || other == id) {
        // No delimiter gives numbers; still name one the lines hold, spaces
        // aside (names and dates hold them).
        other = -1;
        for (int candidate = 0; candidate < kDelimiters - 1 && other < 0; ++candidate) {
            if (candidate == id)
                continue;
            for (const QString& line : lines) {
                if (line.contains(DelimitedFileReader::GetDelimiter(candidate))) {
                    other = candidate;
                    break;
                }
            }
        }
    }
    if (other >= 0)
        cause += QStringLiteral("; the lines hold ") + PluralName(other);
    return cause;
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
        for (const QString& field : Split(line, id)) {
            if (CommasBetweenNumbers(field)) {
                if (field.contains(QLatin1Char('.')))
                    return false;
                ++between;
            } else if (field.contains(QLatin1Char(',')) && IsNumber(field, true)) {
                ++read;
            }
        }
    }
    return between <= read;
}

QStringList Fields(const QString& line, int id)
{
    // Cut as the reader cuts: a field that starts with a quote runs to the
    // quote that stands before the delimiter or the line end.
    const QString delimiter = DelimitedFileReader::GetDelimiter(id);
    if (!line.contains(QLatin1Char('"')) || delimiter.isEmpty())
        return line.split(delimiter);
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
                if (q + 1 == line.size() || line.midRef(q + 1).startsWith(delimiter))
                    end = q + 1;
                break;
            }
        }
        if (end < 0) {
            end = line.indexOf(delimiter, at);
            if (end < 0)
                end = line.size();
        }
        fields.append(line.mid(at, end - at));
        if (end == line.size())
            return fields;
        at = end + delimiter.size();
    }
}

QString CutNumbersCause(const QStringList& lines, int id)
{
    if (id != kComma)
        return QString();
    // Tabs and semicolons between decimal commas are the file's delimiter
    // however many pieces the comma would cut; spaces are that only where
    // they give as many numbers (words hold spaces).
    const int commaNumbers = NumberCount(lines, kComma).numbers;
    for (int other = 0; other < kDelimiters; ++other) {
        if (other == kComma)
            continue;
        const Count count = NumberCount(lines, other);
        if ((other != kSpace || count.numbers >= commaNumbers) && DecimalCommaLayout(lines, other, count)) {
            return QStringLiteral("the lines hold numbers with decimal commas between ") + PluralName(other)
                   + QStringLiteral(", which the delimiter Comma cuts apart");
        }
    }
    return QString();
}

} // namespace DelimiterDetector
