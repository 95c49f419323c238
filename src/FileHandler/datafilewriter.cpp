#include "datafilewriter.h"

#include "DataHandler/dataset.h"

#include <QSaveFile>
#include <charconv>
#include <cmath>
#include <cstring>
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
    if (!std::isfinite(value))
        return CopyToolkitText(value, out);
    if (value == 0) {
        *out = '0'; // the toolkit writes no sign on a zero
        return out + 1;
    }

    // 17 significant digits decide the rounding to 14 unless the three
    // digits after the 14th read "500": then the true value may lie exactly
    // half-way, where the toolkit rounds away from zero and not to even, so
    // it formats that (rare) value itself.
    char text[40];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 16);
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[17];
    digits[0] = *p++;
    ++p; // point
    std::memcpy(digits + 1, p, 16);
    p += 16;
    ++p; // 'e'
    int exponent = 0;
    std::from_chars(p[0] == '+' ? p + 1 : p, r.ptr, exponent);
    if (digits[14] == '5' && digits[15] == '0' && digits[16] == '0')
        return CopyToolkitText(value, out);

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
    QSaveFile file(m_FileName);
    if (!file.open(QIODevice::WriteOnly)) {
        m_ErrorText = QStringLiteral("Unable to open file");
        return false;
    }

    const int attributes = qMax(0, m_DataSet->GetAttributeCount());
    const int rows = m_DataSet->GetItemCount();
    QStringList names;
    for (int j = 0; j < attributes; ++j)
        names.append(m_DataSet->GetAttributeName(j));
    QByteArray header = names.join(QLatin1Char(',')).toUtf8();
    header.append('\n');
    bool ok = file.write(header) == header.size();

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
        const int values = complete ? attributes : qMin(attributes, m_DataSet->GetItem(i)->GetValueCount());
        for (int j = 0; j < values; ++j) {
            if (j > 0)
                *o++ = ',';
            o = FormatValue(columns[static_cast<size_t>(j)][i], o);
        }
        *o++ = '\n';
        if (static_cast<size_t>(o - start) >= kFlushAt) {
            const qint64 size = o - start;
            ok = file.write(start, size) == size;
            o = start;
        }
    }
    if (ok && o != start) {
        const qint64 size = o - start;
        ok = file.write(start, size) == size;
    }
    if (!ok || !file.commit()) {
        file.cancelWriting();
        m_ErrorText = QStringLiteral("Unable to write file");
        return false;
    }
    return true;
}
