// Delimited reader on arbitrary bytes: it must never crash, and it must read
// exactly what the literal rules (text-mode stream, readLine, split,
// QString::toDouble, and where the delimiter is not a comma decimal commas,
// a file with both separators refused) read. The first input byte picks the
// options.
#include "DataHandler/dataset.h"
#include "FileHandler/delimitedfilereader.h"
#include "fuzzfile.h"

#include <QStringList>
#include <QTextStream>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Result
{
    bool ok = false;
    QStringList warnings;
    std::vector<std::vector<double>> rows;
};

// One comma with an ASCII digit on each side, no point, and with the comma
// taken for a point toDouble reads it.
bool DecimalComma(const QString& field, double* value)
{
    const int at = field.indexOf(QLatin1Char(','));
    if (at <= 0 || at + 1 >= field.size() || field.count(QLatin1Char(',')) != 1 || field.contains(QLatin1Char('.')))
        return false;
    auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (!digit(field.at(at - 1)) || !digit(field.at(at + 1)))
        return false;
    QString text = field;
    text[at] = QLatin1Char('.');
    bool ok = false;
    const double read = text.toDouble(&ok);
    if (ok)
        *value = read;
    return ok;
}

Result Literal(const QString& path, const QString& delimiter, int startRow)
{
    Result result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return result;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    for (int i = 0; i < startRow; ++i)
        stream.readLine();
    int lineNumber = startRow;
    int accepted = 0;
    const bool decimalCommas = !delimiter.contains(QLatin1Char(','));
    bool point = false;
    bool comma = false;
    while (!stream.atEnd()) {
        ++lineNumber;
        const QString line = stream.readLine();
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(delimiter, Qt::KeepEmptyParts);
        if (accepted == 0 && fields.size() > DelimitedFileReader::kMaxColumns)
            return result;
        if (accepted >= 1 && accepted != fields.size()) {
            result.warnings.append(QStringLiteral("Attribute mis-match at line ") + QString::number(lineNumber));
            if (result.warnings.size() > 10) {
                result.rows.clear();
                return result;
            }
            continue;
        }
        accepted = fields.size();
        std::vector<double> row;
        for (const QString& field : fields) {
            bool number = false;
            double value = field.toDouble(&number);
            point = point || (number && field.contains(QLatin1Char('.')));
            if (!number && decimalCommas && DecimalComma(field, &value))
                comma = true;
            row.push_back(value);
        }
        if (decimalCommas && point && comma) {
            result.warnings.clear();
            result.rows.clear();
            return result;
        }
        result.rows.push_back(row);
    }
    result.ok = true;
    return result;
}

bool Same(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t options = data[0];
    const QString delimiter = (options & 1)    ? QStringLiteral(",")
                              : (options & 32) ? QStringLiteral(";")
                                               : QStringLiteral("\t");
    const int startRow = (options >> 1) & 3;
    const QString path = WriteScratchFile(data + 1, size - 1);

    DelimitedFileReader reader(path);
    reader.SetDelimiter(delimiter);
    reader.SetStartRow(startRow);
    const bool ok = reader.Read();
    std::unique_ptr<DataSet> set(reader.GetDataSet());
    if (ok != (set != nullptr))
        __builtin_trap();
    std::unique_ptr<QStringList> column(reader.ReadColumn((options >> 3) & 3));

    // A text-mode stream mangles UTF-16 and UTF-32, which the reader decodes.
    const bool wide = size >= 3 && ((data[1] == 0xFF && data[2] == 0xFE) || (data[1] == 0xFE && data[2] == 0xFF)
                                    || (size >= 5 && data[1] == 0 && data[2] == 0 && data[3] == 0xFE && data[4] == 0xFF));
    if (wide)
        return 0;
    const Result literal = Literal(path, delimiter, startRow);
    if (literal.ok != ok || literal.warnings != reader.GetWarnings())
        __builtin_trap();
    if (!ok)
        return 0;
    if (static_cast<size_t>(set->GetItemCount()) != literal.rows.size())
        __builtin_trap();
    for (size_t i = 0; i < literal.rows.size(); ++i) {
        if (literal.rows[i].size() != static_cast<size_t>(set->GetAttributeCount()))
            __builtin_trap();
        for (size_t j = 0; j < literal.rows[i].size(); ++j) {
            if (!Same(literal.rows[i][j], set->GetValue(static_cast<int>(i), static_cast<int>(j))))
                __builtin_trap();
        }
    }
    return 0;
}
