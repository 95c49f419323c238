#include "groundtruithreader.h"

#include "DataHandler/dataset.h"
#include "groundtruithbehaviorcollection.h"

#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <climits>
#include <vector>

GroundTruithReader::GroundTruithReader(const QString& path) : QFile(path), m_Path(path) {}

GroundTruithReader::~GroundTruithReader() = default;

GroundTruithBehaviorCollection* GroundTruithReader::GetBehaviorCollection()
{
    return m_Collection.release();
}

QList<QStringList> GroundTruithReader::ParseRecords(const QString& source)
{
    QString text = source;
    text.remove(QLatin1Char('\r'));
    QList<QStringList> records;
    QStringList record;
    QString field;
    int quotes = 0; // double quotes in the field so far

    // Ends the field at a delimiter; false when the field is inside quotes
    // and the delimiter belongs to it.
    auto endField = [&](QChar delimiter) {
        if (quotes % 2 == 1) {
            field += delimiter;
            return false;
        }
        if (field.size() >= 2 && field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"')))
            field = field.mid(1, field.size() - 2);
        field.replace(QLatin1String("\"\""), QLatin1String("\""));
        record.append(field.toLower());
        field.clear();
        quotes = 0;
        return true;
    };

    const int length = text.size();
    for (int i = 0; i < length; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') || c == QLatin1Char(',')) {
            if (endField(c) && c == QLatin1Char('\n')) {
                records.append(record);
                record.clear();
            }
            continue;
        }
        field += c;
        if (c == QLatin1Char('"'))
            ++quotes;
        if (i == length - 1 && endField(QLatin1Char('\n'))) {
            records.append(record);
            record.clear();
        }
    }
    // A record still open here (quotes never closed, or a trailing comma)
    // is not complete and is dropped.
    return records;
}

bool GroundTruithReader::ReadFile()
{
    m_Collection.reset();
    m_Records.clear();
    if (!QFileInfo::exists(m_Path)) {
        m_Error = QStringLiteral("Unable to find data file.");
        return false;
    }
    // A file that cannot be read is an error, not an empty file.
    if (QFileInfo(m_Path).isDir() || !open(QIODevice::ReadOnly)) {
        m_Error = QStringLiteral("Unable to open data file.");
        return false;
    }
    const QByteArray content = readAll();
    const bool failed = error() != QFileDevice::NoError;
    close();
    if (failed) {
        m_Error = QStringLiteral("Unable to read data file.");
        return false;
    }
    if (!m_DataSet) {
        m_Error = QStringLiteral("No data set to match the times against.");
        return false;
    }
    m_Records = ParseRecords(QString::fromUtf8(content));

    // One pass over the rows finds the first row of every time text the
    // records name (a scan per field would be rows x records). The rows are
    // shared out between threads; each keeps the first row it saw per text
    // and the smallest wins, so the answer is the serial one.
    QHash<QString, int> wanted; // time text -> its place in first
    for (const QStringList& record : qAsConst(m_Records))
        if (record.size() >= 3) {
            for (int f = 1; f <= 2; ++f) {
                const QString time = record.at(f).trimmed();
                if (!wanted.contains(time))
                    wanted.insert(time, wanted.size());
            }
        }
    const int rows = m_DataSet->GetItemCount();
    const int texts = wanted.size();
    std::vector<int> first(static_cast<size_t>(texts), INT_MAX);
    if (texts > 0) {
        const DataSet* data = m_DataSet;
#pragma omp parallel
        {
            std::vector<int> mine(static_cast<size_t>(texts), INT_MAX);
#pragma omp for schedule(static)
            for (int r = 0; r < rows; ++r) {
                const auto it = wanted.constFind(data->GetRowTime(r));
                if (it != wanted.constEnd() && mine[static_cast<size_t>(it.value())] > r)
                    mine[static_cast<size_t>(it.value())] = r;
            }
#pragma omp critical
            for (int k = 0; k < texts; ++k)
                first[static_cast<size_t>(k)] = std::min(first[static_cast<size_t>(k)], mine[static_cast<size_t>(k)]);
        }
    }
    auto rowOf = [&](const QString& field) {
        const int row = first[static_cast<size_t>(wanted.value(field.trimmed()))];
        return row == INT_MAX ? -1 : row;
    };

    auto collection = std::make_unique<GroundTruithBehaviorCollection>();
    for (const QStringList& record : qAsConst(m_Records)) {
        if (record.size() < 3)
            continue;
        const int start = rowOf(record.at(1));
        const int end = rowOf(record.at(2));
        // A record whose end comes before its start would cut a segment of
        // negative length.
        if (start < 0 || end < 0 || end < start) {
            qDebug() << "Error -Skipping" << record.at(0) << record.at(1) << record.at(2);
            continue;
        }
        collection->AddBehavior(record.at(0), new GroundTruithBehavior(start, end));
    }
    m_Collection = std::move(collection);
    return true;
}
