#include "datafilewriter.h"

#include "Common/csvcell.h"
#include "Common/safefilewriter.h"
#include "DataHandler/dataset.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

const size_t kFlushAt = size_t(1) << 20;

char* CopyToolkitText(double value, char* out)
{
    const QByteArray text = QString::number(value, 'g', 14).toLatin1();
    std::memcpy(out, text.constData(), static_cast<size_t>(text.size()));
    return out + text.size();
}

} // namespace

DataFileWriter::DataFileWriter(const QString& fileName)
    : m_FileName(fileName)
{
}

char* DataFileWriter::FormatValue(double value, char* out)
{
    // Subnormal values carry too few bits for the shortcut below.
    if (!std::isfinite(value) || (value != 0 && std::fabs(value) < std::numeric_limits<double>::min()))
        return CopyToolkitText(value, out);
    if (value == 0) {
        *out = '0'; // the toolkit writes no sign on a zero
        return out + 1;
    }

    // The shortest text that reads back as the value lies so close to it
    // that no 14-digit rounding boundary can fall between the two, so its
    // digits round to the same 14 as the exact value, with one exception:
    // 15 digits ending in 5 are such a boundary themselves, and which side
    // the value lies on (the toolkit rounds half-way away from zero) is
    // left to the toolkit for that rare value.
    char digits[24];
    int have = 0;
    int exponent = 0;
    const bool negative = value < 0;
    // Values read from a logger file mostly have a few decimals: then the
    // shortest text is those decimals (no two texts of up to 15 digits read
    // as the same double), found without the general conversion.
    const double magnitude = std::fabs(value);
    const double scaled = magnitude * 1e6;
    if (magnitude < 1e9 && scaled >= 1) {
        const std::uint64_t m = static_cast<std::uint64_t>(std::llround(scaled));
        if (static_cast<double>(m) / 1e6 == magnitude) {
            char reversed[24];
            int n = 0;
            for (std::uint64_t x = m; x; x /= 10)
                reversed[n++] = static_cast<char>('0' + x % 10);
            for (int i = 0; i < n; ++i)
                digits[i] = reversed[n - 1 - i];
            have = n;
            while (have > 1 && digits[have - 1] == '0')
                --have;
            exponent = n - 1 - 6;
        }
    }
    if (have == 0) {
        char text[40];
        const std::to_chars_result r = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
        const char* p = text;
        if (*p == '-')
            ++p;
        while (p != r.ptr && *p != 'e') {
            if (*p != '.')
                digits[have++] = *p;
            ++p;
        }
        ++p; // 'e'
        std::from_chars(*p == '+' ? p + 1 : p, r.ptr, exponent);
    }
    if (have == 15 && digits[14] == '5')
        return CopyToolkitText(value, out);
    for (int i = have; i < 15; ++i)
        digits[i] = '0';

    if (digits[14] >= '5') {
        int i = 13;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            ++exponent;
        }
    }
    int count = 14;
    while (count > 1 && digits[count - 1] == '0')
        --count;

    char* o = out;
    if (negative)
        *o++ = '-';
    if (exponent < -4 || exponent >= 14) {
        *o++ = digits[0];
        if (count > 1) {
            *o++ = '.';
            std::memcpy(o, digits + 1, static_cast<size_t>(count - 1));
            o += count - 1;
        }
        *o++ = 'e';
        *o++ = exponent < 0 ? '-' : '+';
        const int e = exponent < 0 ? -exponent : exponent;
        if (e < 10)
            *o++ = '0';
        o = std::to_chars(o, o + 4, e).ptr;
    } else if (exponent >= 0) {
        const int whole = exponent + 1;
        for (int i = 0; i < whole; ++i)
            *o++ = i < count ? digits[i] : '0';
        if (count > whole) {
            *o++ = '.';
            std::memcpy(o, digits + whole, static_cast<size_t>(count - whole));
            o += count - whole;
        }
    } else {
        *o++ = '0';
        *o++ = '.';
        for (int i = 0; i < -exponent - 1; ++i)
            *o++ = '0';
        std::memcpy(o, digits, static_cast<size_t>(count));
        o += count;
    }
    return o;
}

bool DataFileWriter::Write()
{
    m_ErrorText.clear();
    if (!m_DataSet) {
        m_ErrorText = QStringLiteral("Data set not initalized.");
        return false;
    }
    SafeFileWriter file(m_FileName);
    if (!file.Open()) {
        m_ErrorText = QStringLiteral("Unable to open file: ") + file.GetReason();
        return false;
    }

    const int attributes = qMax(0, m_DataSet->GetAttributeCount());
    const int rows = m_DataSet->GetItemCount();
    QStringList names;
    for (int j = 0; j < attributes; ++j) {
        // The import trims the blanks around an unquoted name.
        const QString name = m_DataSet->GetAttributeName(j);
        names.append(name == name.trimmed() ? CsvCell::Text(name) : CsvCell::QuotedCell(name));
    }
    QByteArray header = names.join(QLatin1Char(',')).toUtf8();
    header.append('\n');
    bool ok = file.Write(header);

    std::vector<const double*> columns(static_cast<size_t>(attributes));
    bool complete = true; // every row holds a value of every attribute
    for (int j = 0; j < attributes; ++j) {
        columns[static_cast<size_t>(j)] = m_DataSet->GetColumnData(j);
        if (m_DataSet->GetColumnLength(j) < rows)
            complete = false;
    }

    std::vector<char> buffer(kFlushAt + 64 * static_cast<size_t>(attributes + 1));
    char* const start = buffer.data();
    char* o = start;
    for (int i = 0; i < rows && ok; ++i) {
        const int values = complete ? attributes : qMin(attributes, m_DataSet->GetValueCount(i));
        for (int j = 0; j < values; ++j) {
            if (j > 0)
                *o++ = ',';
            // A value that is not there (a position before a track's
            // start) is an empty field: a 0 or "nan" would be read as data.
            const double value = columns[static_cast<size_t>(j)][i];
            if (!std::isnan(value))
                o = FormatValue(value, o);
        }
        *o++ = '\n';
        if (static_cast<size_t>(o - start) >= kFlushAt) {
            const qint64 size = o - start;
            ok = file.Write(start, size);
            o = start;
        }
    }
    if (ok && o != start)
        file.Write(start, o - start);
    // The caller shows "Error writing file: " before this text.
    if (!file.Commit()) {
        m_ErrorText = file.GetReason();
        return false;
    }
    return true;
}
