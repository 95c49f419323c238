#include "groundtruithreader.h"

#include "DataHandler/dataset.h"
#include "groundtruithbehaviorcollection.h"

#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <climits>
#include <vector>

namespace {

struct SplitField
{
    QByteArray text; // without enclosing quotes, doubled quotes made single
    bool quoted = false;
};

// The field and record rules of the file, over bytes fed in blocks: the
// delimiters, quotes and carriage returns are ASCII, so a UTF-8 text splits
// the same as its decoded form. A field ends at a comma or line feed unless
// it holds an odd number of double quotes; then the delimiter is part of it.
class RecordSplitter
{
public:
    // Returns false when the record being read grows past the bound; Line()
    // then names the line it started on.
    template <class OnRecord>
    bool Feed(const char* data, qint64 size, OnRecord&& onRecord)
    {
        for (qint64 i = 0; i < size; ++i) {
            const char c = data[i];
            if (c == '\r')
                continue;
            m_Last = c;
            if (c == '\n' || c == ',') {
                if (EndField(c) && c == '\n')
                    EndRecord(onRecord);
                if (c == '\n')
                    ++m_Lines;
                if (m_RecordBytes > GroundTruithReader::kMaxRecordBytes)
                    return false;
                continue;
            }
            m_Field.append(c);
            if (c == '"')
                ++m_Quotes;
            if (++m_RecordBytes > GroundTruithReader::kMaxRecordBytes)
                return false;
        }
        return true;
    }

    // A text whose last character is no delimiter ends its last field as if
    // a line feed followed; a record still open after that is lost.
    template <class OnRecord>
    void Finish(OnRecord&& onRecord)
    {
        if (m_Last != 0 && m_Last != '\n' && m_Last != ',' && EndField('\n'))
            EndRecord(onRecord);
    }

    qint64 Line() const { return m_RecordLine; }

private:
    bool EndField(char delimiter)
    {
        if (m_Quotes % 2 == 1) {
            m_Field.append(delimiter);
            ++m_RecordBytes;
            return false;
        }
        SplitField field;
        if (m_Field.size() >= 2 && m_Field.startsWith('"') && m_Field.endsWith('"')) {
            field.text = m_Field.mid(1, m_Field.size() - 2);
            field.quoted = true;
        } else {
            field.text = m_Field;
        }
        field.text.replace("\"\"", "\"");
        m_Record.push_back(std::move(field));
        m_Field.clear();
        m_Quotes = 0;
        return true;
    }

    template <class OnRecord>
    void EndRecord(OnRecord& onRecord)
    {
        onRecord(m_Record);
        m_Record.clear();
        m_RecordBytes = 0;
        m_RecordLine = m_Lines + 2; // the next record starts after this line feed
    }

    QByteArray m_Field;
    std::vector<SplitField> m_Record;
    int m_Quotes = 0;
    qint64 m_RecordBytes = 0;
    qint64 m_Lines = 0;
    qint64 m_RecordLine = 1;
    char m_Last = 0;
};

QString NameOf(const SplitField& field)
{
    return QString::fromUtf8(field.text).toLower();
}

// A hand-written file may pad its times with blanks; a time in quotes is
// taken as written, so that any time text a data file holds comes back.
QString TimeOf(const SplitField& field)
{
    const QString text = QString::fromUtf8(field.text);
    return field.quoted ? text : text.trimmed();
}

// Whether an unmatched time is a row number past the last row (the time
// texts of an imported data set are its 1-based row numbers).
bool IsPastRows(const QString& time, int rows)
{
    if (time.isEmpty() || time.at(0) == QLatin1Char('0'))
        return false;
    for (const QChar c : time)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return time.size() > 10 || time.toLongLong() > rows;
}

} // namespace

GroundTruithReader::GroundTruithReader(const QString& path) : QFile(path), m_Path(path) {}

GroundTruithReader::~GroundTruithReader() = default;

GroundTruithBehaviorCollection* GroundTruithReader::GetBehaviorCollection()
{
    return m_Collection.release();
}

QList<QStringList> GroundTruithReader::ParseRecords(const QString& source)
{
    QList<QStringList> records;
    RecordSplitter splitter;
    auto take = [&records](const std::vector<SplitField>& fields) {
        QStringList record;
        for (size_t f = 0; f < fields.size(); ++f)
            record << (f == 0 ? NameOf(fields[f]) : QString::fromUtf8(fields[f].text));
        records.append(record);
    };
    const QByteArray text = source.toUtf8();
    if (!splitter.Feed(text.constData(), text.size(), take))
        return records;
    splitter.Finish(take);
    return records;
}

QString GroundTruithReader::GetDroppedText() const
{
    if (m_Dropped.Total() == 0)
        return QString();
    QStringList why;
    if (m_Dropped.pastData > 0)
        why << QStringLiteral("%1 past the last row of the data").arg(m_Dropped.pastData);
    if (m_Dropped.reversed > 0)
        why << QStringLiteral("%1 ending before they start").arg(m_Dropped.reversed);
    if (m_Dropped.unknownTimes > 0)
        why << QStringLiteral("%1 naming a time no row of the data has").arg(m_Dropped.unknownTimes);
    return QStringLiteral("%1 of the file's records were not imported: %2.")
        .arg(m_Dropped.Total())
        .arg(why.join(QStringLiteral(", ")));
}

bool GroundTruithReader::ReadFile()
{
    m_Collection.reset();
    m_Names.clear();
    m_Times.clear();
    m_Records.clear();
    m_Dropped = Dropped();
    if (!QFileInfo::exists(m_Path)) {
        m_Error = QStringLiteral("Unable to find data file.");
        return false;
    }
    // A file that cannot be read is an error, not an empty file.
    if (QFileInfo(m_Path).isDir() || !open(QIODevice::ReadOnly)) {
        m_Error = QStringLiteral("Unable to open data file.");
        return false;
    }
    if (size() > kMaxFileBytes) {
        close();
        m_Error = QStringLiteral("Unable to read data file: it is larger than %1 MB.").arg(kMaxFileBytes >> 20);
        return false;
    }
    if (!m_DataSet) {
        close();
        m_Error = QStringLiteral("No data set to match the times against.");
        return false;
    }

    // Names and times are kept once each; a record is three indices.
    QHash<QString, int> names;
    QHash<QString, int> times;
    auto indexOf = [](QHash<QString, int>& hash, QStringList& list, const QString& text) {
        auto it = hash.constFind(text);
        if (it != hash.constEnd())
            return it.value();
        hash.insert(text, list.size());
        list << text;
        return list.size() - 1;
    };
    auto take = [&](const std::vector<SplitField>& fields) {
        if (fields.size() < 3)
            return;
        m_Records.push_back({indexOf(names, m_Names, NameOf(fields[0])), indexOf(times, m_Times, TimeOf(fields[1])),
                             indexOf(times, m_Times, TimeOf(fields[2]))});
    };
    RecordSplitter splitter;
    QByteArray block(1 << 20, Qt::Uninitialized);
    bool failed = false;
    for (;;) {
        const qint64 got = read(block.data(), block.size());
        if (got < 0) {
            failed = true;
            break;
        }
        if (got == 0)
            break;
        if (!splitter.Feed(block.constData(), got, take)) {
            close();
            m_Records.clear();
            m_Error = QStringLiteral("Unable to read data file: the record on line %1 is longer than %2 KB.")
                          .arg(splitter.Line())
                          .arg(kMaxRecordBytes / 1024);
            return false;
        }
    }
    failed = failed || error() != QFileDevice::NoError;
    close();
    if (failed) {
        m_Records.clear();
        m_Error = QStringLiteral("Unable to read data file.");
        return false;
    }
    splitter.Finish(take);
    names.clear();
    return MatchRecords(times);
}

bool GroundTruithReader::MatchRecords(const QHash<QString, int>& wanted)
{
    // One pass over the rows finds the first row of every time text the
    // records name (a scan per field would be rows x records). The rows are
    // shared out between threads; each keeps the first row it saw per text
    // and the smallest wins, so the answer is the serial one.
    const int rows = m_DataSet->GetItemCount();
    const int texts = m_Times.size();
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
    auto rowOf = [&](int time) {
        const int row = first[static_cast<size_t>(time)];
        return row == INT_MAX ? -1 : row;
    };

    auto collection = std::make_unique<GroundTruithBehaviorCollection>();
    for (const Record& record : m_Records) {
        const int start = rowOf(record.start);
        const int end = rowOf(record.end);
        // A record whose end comes before its start would cut a segment of
        // negative length.
        if (start < 0 || end < 0 || end < start) {
            qDebug() << "Error -Skipping" << m_Names.at(record.name) << m_Times.at(record.start)
                     << m_Times.at(record.end);
            if (start >= 0 && end >= 0)
                ++m_Dropped.reversed;
            else if ((start < 0 && IsPastRows(m_Times.at(record.start), rows))
                     || (end < 0 && IsPastRows(m_Times.at(record.end), rows)))
                ++m_Dropped.pastData;
            else
                ++m_Dropped.unknownTimes;
            continue;
        }
        collection->AddBehavior(m_Names.at(record.name), new GroundTruithBehavior(start, end));
    }
    m_Records.clear();
    m_Records.shrink_to_fit();
    m_Collection = std::move(collection);
    return true;
}
