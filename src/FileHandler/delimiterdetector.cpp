#include "delimiterdetector.h"

#include "Common/csvcell.h"
#include "delimitedfilereader.h"

#include <QFile>
#include <QVector>

namespace {

const qint64 kSampleBytes = 64 * 1024;

bool IsNumber(const QString& field)
{
    bool ok = false;
    field.toDouble(&ok);
    return ok;
}

QStringList Split(const QString& line, int id)
{
    return line.split(DelimitedFileReader::GetDelimiter(id));
}

int NumberCount(const QStringList& lines, int id)
{
    int numbers = 0;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        for (const QString& field : Split(line, id))
            numbers += IsNumber(field) ? 1 : 0;
    }
    return numbers;
}

// The delimiter under which the most fields read as numbers; ties go to the
// lower id, so a one-column file keeps the tab.
int BestDelimiter(const QStringList& lines, int* numbers)
{
    int best = 0;
    *numbers = -1;
    for (int id = 0; id < DelimiterDetector::kDelimiters; ++id) {
        const int count = NumberCount(lines, id);
        if (count > *numbers) {
            *numbers = count;
            best = id;
        }
    }
    return best;
}

// A leading line that is not data: it holds a text that is not a number where
// the data holds numbers, or a text beside a field count the data does not
// have. Empty fields are missing values, not text.
bool IsNoData(const QStringList& fields, const QStringList& reference)
{
    for (int j = 0; j < fields.size(); ++j) {
        const QString field = fields.at(j).trimmed();
        if (field.isEmpty() || IsNumber(field))
            continue;
        if (fields.size() != reference.size())
            return true;
        if (IsNumber(reference.at(j)))
            return true;
    }
    return false;
}

QString HeaderName(QString name, int column)
{
    name = name.trimmed();
    // Quoted as the program's own exports write a name, spreadsheet guard
    // and all.
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        name = CsvCell::QuotedText(name.mid(1, name.size() - 2).trimmed());
    // Names go into comma-separated project files unquoted elsewhere.
    const bool unsafe = name.contains(QLatin1Char(',')) || name.contains(QLatin1Char('"'))
                        || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r'));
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
    QStringList lines = QString::fromUtf8(head).split(QLatin1Char('\n'));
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

    // The last sample line stands for the data: a file starts with its titles
    // and header, not ends with them.
    int last = lines.size() - 1;
    while (last >= 0 && lines.at(last).trimmed().isEmpty())
        --last;
    const QStringList reference = Split(lines.at(last), layout.delimiter);
    int header = -1;
    for (int i = 0; i < last; ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        const QStringList fields = Split(lines.at(i), layout.delimiter);
        if (!IsNoData(fields, reference))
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

} // namespace DelimiterDetector
