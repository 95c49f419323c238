// Delimited reader on arbitrary bytes: it must never crash, and it must read
// exactly what the literal rules (literaldelimited.h: text-mode stream,
// readLine, a split that keeps quoted fields whole, QString::toDouble,
// decimal commas and grouped thousands by regular expressions, the file's
// grouping taken from all its lines, mixed decimal marks refused) read,
// down to the fields with digits that read as no number, the blank fields
// and the missing samples. The first input byte picks the options (bit 0 the comma, else bit
// 5 the semicolon, or the space where bit 3 is set too, else the tab; bit
// 6: commas in numbers not read; bit 7: bits 3 and 4 choose Windows-1252
// text and carriage returns that end lines, in place of the column
// ReadColumn is asked for). The input's size picks the rest: a field count
// given as the import's proposal gives one (1 to 3 where the size is a
// multiple of 5), and a delimiter that ends the lines (a multiple of 3).
#include "DataHandler/dataset.h"
#include "FileHandler/delimitedfilereader.h"
#include "fuzzfile.h"
#include "literaldelimited.h"

#include <QStringList>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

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
                              : (options & 32) ? ((options & 8) ? QStringLiteral(" ") : QStringLiteral(";"))
                                               : QStringLiteral("\t");
    const int startRow = (options >> 1) & 3;
    const bool commas = !(options & 64);
    const bool textForm = options & 128;
    const bool windows1252 = textForm && (options & 8);
    const bool carriageReturns = textForm && (options & 16);
    const int fieldCount = size % 5 == 0 ? 1 + int(size / 5 % 3) : 0;
    const bool trailing = size % 3 == 0;
    const QString path = WriteScratchFile(data + 1, size - 1);

    DelimitedFileReader reader(path);
    reader.SetDelimiter(delimiter);
    reader.SetFieldCount(fieldCount);
    reader.SetTrailingDelimiter(trailing);
    reader.SetStartRow(startRow);
    reader.SetDecimalCommas(commas);
    if (windows1252)
        reader.SetEncoding(DelimitedFileReader::Encoding::kWindows1252);
    if (carriageReturns)
        reader.SetLineEnds(DelimitedFileReader::LineEnds::kCarriageReturn);
    const bool ok = reader.Read();
    const QString error = reader.GetErrorText();
    std::unique_ptr<DataSet> set(reader.GetDataSet());
    if (ok != (set != nullptr))
        __builtin_trap();
    std::unique_ptr<QStringList> column(reader.ReadColumn(textForm ? 0 : (options >> 3) & 3));

    // A text-mode stream mangles UTF-16 and UTF-32, which the reader decodes.
    const bool wide = size >= 3
                      && ((data[1] == 0xFF && data[2] == 0xFE) || (data[1] == 0xFE && data[2] == 0xFF)
                          || (size >= 5 && data[1] == 0 && data[2] == 0 && data[3] == 0xFE && data[4] == 0xFF));
    // A UTF-8 byte order mark says UTF-8 whatever the reader was told.
    const bool utf8Mark = size >= 4 && data[1] == 0xEF && data[2] == 0xBB && data[3] == 0xBF;
    if (wide || (windows1252 && utf8Mark))
        return 0;
    const LiteralDelimited::Result literal =
        LiteralDelimited::Read(path, delimiter, startRow, commas, windows1252, carriageReturns, fieldCount, trailing);
    if (literal.ok != ok || literal.warnings != reader.GetWarnings() || literal.error != error)
        __builtin_trap();
    if (!ok)
        return 0;
    if (reader.GetShortLines().count != literal.shortLines || reader.GetShortLines().firstLine != literal.firstShortLine
        || reader.GetLongLines().count != literal.longLines || reader.GetLongLines().firstLine != literal.firstLongLine)
        __builtin_trap();
    const std::vector<DelimitedFileReader::DigitFields>& digits = reader.GetDigitFieldsWithoutNumber();
    if (digits.size() != static_cast<size_t>(literal.digitFields.size()))
        __builtin_trap();
    for (size_t j = 0; j < digits.size(); ++j) {
        if (digits[j].count != literal.digitFields[int(j)] || digits[j].firstLine != literal.firstDigitLine[int(j)])
            __builtin_trap();
    }
    const std::vector<DelimitedFileReader::DigitFields>& empty = reader.GetEmptyFields();
    if (empty.size() != static_cast<size_t>(literal.emptyFields.size()))
        __builtin_trap();
    for (size_t j = 0; j < empty.size(); ++j) {
        if (empty[j].count != literal.emptyFields[int(j)] || empty[j].firstLine != literal.firstEmptyLine[int(j)])
            __builtin_trap();
    }
    const std::vector<DelimitedFileReader::DigitFields>& missing = reader.GetMissingFields();
    if (missing.size() != static_cast<size_t>(literal.missingFields.size()))
        __builtin_trap();
    for (size_t j = 0; j < missing.size(); ++j) {
        if (missing[j].count != literal.missingFields[int(j)]
            || missing[j].firstLine != literal.firstMissingLine[int(j)])
            __builtin_trap();
    }
    if (set->GetItemCount() != literal.rows.size())
        __builtin_trap();
    for (int i = 0; i < literal.rows.size(); ++i) {
        if (literal.rows[i].size() != set->GetAttributeCount())
            __builtin_trap();
        for (int j = 0; j < literal.rows[i].size(); ++j) {
            if (!Same(literal.rows[i][j], set->GetValue(i, j)))
                __builtin_trap();
        }
    }
    return 0;
}
