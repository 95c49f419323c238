#include "datafilewriter.h"

#include "Common/csvcell.h"
#include "Common/numbertext.h"
#include "Common/safefilewriter.h"
#include "DataHandler/dataset.h"

#include <vector>

namespace {

const size_t kFlushAt = size_t(1) << 20;

} // namespace

DataFileWriter::DataFileWriter(const QString& fileName)
    : m_FileName(fileName)
{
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

    std::vector<char> buffer(kFlushAt + (NumberText::kMaxLength + 1) * static_cast<size_t>(attributes + 1));
    char* const start = buffer.data();
    char* o = start;
    for (int i = 0; i < rows && ok; ++i) {
        const int values = complete ? attributes : qMin(attributes, m_DataSet->GetValueCount(i));
        for (int j = 0; j < values; ++j) {
            if (j > 0)
                *o++ = ',';
            // A value that is not there (a position before a track's
            // start) is an empty field: a 0 or "nan" would be read as data.
            o = NumberText::Write(columns[static_cast<size_t>(j)][i], o);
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
