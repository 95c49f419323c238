#include "groundtruithreader.h"

#include "Common/csvcell.h"
#include "Common/pickedfile.h"
#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "FileHandler/delimitedfilereader.h"
#include "LabelHandler/labelfilewriter.h"
#include "groundtruithbehaviorcollection.h"

#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <vector>

namespace {

// The read block counts among what a read holds; a larger one reads no
// faster.
constexpr int kProjectBlockBytes = 64 * 1024;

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
            // Outside quotes a carriage return is a line end's; inside, it
            // belongs to the text (a time text may hold one).
            if (c == '\r' && m_Quotes % 2 == 0)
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

// A name loses its carriage returns wherever they stand, as names always
// have; only times must come back exactly. A quoted field loses the
// spreadsheet guard the project writer put in front of it.
QString NameOf(const SplitField& field)
{
    QString text = QString::fromUtf8(field.text);
    if (field.quoted)
        text = CsvCell::Unguarded(text);
    return text.remove(QLatin1Char('\r')).toLower();
}

// A hand-written file may pad its times with blanks; a time in quotes is
// taken as written, so that any time text a data file holds comes back.
QString TimeOf(const SplitField& field)
{
    const QString text = QString::fromUtf8(field.text);
    return field.quoted ? CsvCell::Unguarded(text) : text.trimmed();
}

// The fourth field of a record whose segment reaches the data's last row
// (LabelFileWriter::kThroughLastRow): its end takes that row in.
bool ThroughLastRow(const std::vector<SplitField>& fields)
{
    return fields.size() > 3
           && QString::fromUtf8(fields[3].text).trimmed().compare(
                  QLatin1String(LabelFileWriter::kThroughLastRow), Qt::CaseInsensitive)
                  == 0;
}

// The fourth field of a record whose times other rows hold too
// (LabelFileWriter::RowsField): the segment's own rows, or false.
bool RowsOf(const std::vector<SplitField>& fields, int* start, int* end)
{
    return fields.size() > 3 && !fields[3].quoted
           && LabelFileWriter::ReadRowsField(QString::fromUtf8(fields[3].text), start, end);
}

bool OwnFourthField(const std::vector<SplitField>& fields)
{
    int start = 0;
    int end = 0;
    return ThroughLastRow(fields) || RowsOf(fields, &start, &end);
}

// A line that is empty or blank is no record; any other line with fewer
// than three fields is one that lacks its times.
bool IsBlankLine(const std::vector<SplitField>& fields)
{
    return fields.size() == 1 && fields[0].text.trimmed().isEmpty();
}

// Control bytes other than tab, line feed and carriage return are in no
// text file; a picture or a program's own file holds them within its first
// lines. Bytes that are no UTF-8 are not counted: a hand-made file may be
// written in a Windows code page.
bool HasControlBytes(const QByteArray& bytes)
{
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7f)
            return true;
    }
    return false;
}

// A number, a date or a time of day as loggers and spreadsheets write them
// (signs, decimal marks, grouping, exponents, ISO date-times): what a
// logger's first column holds, never a behaviour's name.
bool IsReading(const QString& text)
{
    // Names begin with a letter: they are told apart without the pattern,
    // which would cost every line of a long project.
    const ushort first = text.isEmpty() ? 0 : text.at(0).unicode();
    if (first == 0 || first >= 128 || (!(first >= '0' && first <= '9') && !std::strchr("+-.,nNiI", first)))
        return false;
    static const QRegularExpression reading(
        QStringLiteral("^[+-]?[.,]?\\d[\\d .,:/'+\\x{00a0}\\x{202f}-]*(?:e[+-]?\\d+|t[\\d:.,+-]*z?|z)?$"
                       "|^[+-]?(?:nan|inf|infinity)$"),
        QRegularExpression::CaseInsensitiveOption);
    return reading.match(text).hasMatch();
}

// Why a file whose first bytes are these is no text the reader can read
// (UTF-8 text), as a sentence; empty when they are text. Told before any
// line is split, so that quotes a picture or an archive leaves open never
// make it read as an empty file.
QString NotTextCause(const char* bytes, qint64 size)
{
    const DelimitedFileReader::ByteOrderMark mark = DelimitedFileReader::ByteOrderMarkOf(bytes, size);
    const char* wide = mark.codec ? mark.codec : PickedFile::WideTextCodec(bytes, size);
    if (wide)
        return QStringLiteral("The file is text in %1, where a project file is UTF-8 text.").arg(QLatin1String(wide));
    // The bytes a line of a project refuses (HasControlBytes), found where
    // a line would.
    const char* at = std::find_if(bytes, bytes + size, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7f;
    });
    if (at == bytes + size)
        return QString();
    const qint64 line = 1 + std::count(bytes, at, '\n');
    return QStringLiteral("Line %1 holds bytes that no text file holds: the file is no text file.").arg(line);
}

// What a line is to Import Project.
enum class LineShape {
    Record,    // a name and two times
    Short,     // a name without its times: dropped and counted
    Blank,     // no record at all
    NoProject, // another kind of file: the read ends
};

// The shape of a line, and for a line of another kind of file what it
// holds, as a phrase that follows "Line n ".
LineShape ProjectLineShape(const std::vector<SplitField>& fields, QString* what)
{
    for (const SplitField& field : fields) {
        if (HasControlBytes(field.text)) {
            *what = QStringLiteral("holds bytes that no text file holds: the file is no text file");
            return LineShape::NoProject;
        }
    }
    if (IsBlankLine(fields))
        return LineShape::Blank;
    // Spreadsheets end lines with empty cells where a row is shorter.
    size_t used = fields.size();
    while (used > 3 && !fields[used - 1].quoted && fields[used - 1].text.trimmed().isEmpty())
        --used;
    const bool throughLast = used == 4 && OwnFourthField(fields);
    if (used > 3 && !throughLast) {
        *what = QStringLiteral("holds %1 fields, where a project line holds three").arg(used);
        return LineShape::NoProject;
    }
    const SplitField& name = fields[0];
    // A label tab's export is cut by tabs and begins with a row's time.
    const int tab = name.quoted ? -1 : name.text.indexOf('\t');
    const QByteArray leadBytes = (tab < 0 ? name.text : name.text.left(tab)).trimmed();
    QString lead = QString::fromUtf8(leadBytes);
    // A spreadsheet's byte-order mark in front of the first line.
    if (lead.startsWith(QChar(0xfeff)))
        lead.remove(0, 1);
    if (IsReading(lead)) {
        // The writer's own line for a label named by a number: both times
        // quoted, the name only where it must be.
        const bool mustQuote =
            name.text.contains(',') || name.text.contains('"') || name.text.contains('\n') || name.text.contains('\r');
        const bool writers = tab < 0 && (used == 3 || throughLast) && fields[1].quoted && fields[2].quoted
                             && name.quoted == mustQuote;
        if (!writers) {
            *what = tab >= 0 ? QStringLiteral("is divided by tabs, where a project line is divided by commas")
                             : QStringLiteral("begins with the number %1, where a project line begins with a label "
                                              "name")
                                   .arg(lead.left(24));
            return LineShape::NoProject;
        }
    }
    return used >= 3 ? LineShape::Record : LineShape::Short;
}

// Distinct texts, each kept once in one buffer and found again through an
// open-addressing table: a text costs its characters and three words, not a
// string object and a hash node, and the bytes held are known exactly.
class DistinctTexts
{
public:
    int Intern(QStringView text)
    {
        size_t slot = 0;
        const int found = Lookup(text, qHash(text), &slot);
        if (found >= 0)
            return found;
        const int index = Size();
        m_Chars.insert(m_Chars.end(), text.utf16(), text.utf16() + text.size());
        m_Ends.push_back(m_Chars.size());
        if (2 * m_Ends.size() > m_Slots.size())
            Rehash(std::max<size_t>(16, 2 * m_Slots.size()));
        else
            m_Slots[slot] = index;
        return index;
    }

    // The index of the text, or -1.
    int Find(QStringView text) const
    {
        size_t slot = 0;
        return Lookup(text, qHash(text), &slot);
    }

    QStringView At(int index) const
    {
        const size_t begin = index == 0 ? 0 : m_Ends[static_cast<size_t>(index) - 1];
        const size_t end = m_Ends[static_cast<size_t>(index)];
        return QStringView(m_Chars.data() + begin, static_cast<qsizetype>(end - begin));
    }

    int Size() const { return static_cast<int>(m_Ends.size()); }

    // Lets the memory go too, so that what a batch holds is what it grew to.
    void Clear()
    {
        m_Chars = std::vector<char16_t>();
        m_Ends = std::vector<size_t>();
        m_Slots = std::vector<int>();
    }

    qint64 HeldBytes() const
    {
        return qint64(m_Chars.capacity() * sizeof(char16_t) + m_Ends.capacity() * sizeof(size_t)
                      + m_Slots.capacity() * sizeof(int));
    }

private:
    int Lookup(QStringView text, uint hash, size_t* slot) const
    {
        if (m_Slots.empty())
            return -1;
        const size_t mask = m_Slots.size() - 1;
        for (size_t s = hash & mask;; s = (s + 1) & mask) {
            const int index = m_Slots[s];
            if (index < 0) {
                *slot = s;
                return -1;
            }
            if (At(index) == text)
                return index;
        }
    }

    void Rehash(size_t count)
    {
        m_Slots.assign(count, -1);
        const size_t mask = count - 1;
        for (int index = 0; index < Size(); ++index) {
            size_t s = qHash(At(index)) & mask;
            while (m_Slots[s] >= 0)
                s = (s + 1) & mask;
            m_Slots[s] = index;
        }
    }

    std::vector<char16_t> m_Chars;
    std::vector<size_t> m_Ends; // text i ends where text i + 1 begins
    std::vector<int> m_Slots;   // a power of two, at most half full; -1 free
};

// Records read but not matched yet: each is its name and its two times, as
// indices into the batch's tables.
struct PendingRecords
{
    struct Record
    {
        int name;
        int start;
        int end;
        bool throughLast; // the end row is the segment's last (LabelFileWriter::kThroughLastRow)
        int rowsFrom;     // the segment's rows as the record names them (LabelFileWriter::RowsField),
        int rowsTo;       // -1 when it names none
    };

    DistinctTexts names;
    DistinctTexts times;
    std::vector<Record> records;

    qint64 HeldBytes() const
    {
        return names.HeldBytes() + times.HeldBytes() + qint64(records.capacity() * sizeof(Record));
    }

    void Clear()
    {
        names.Clear();
        times.Clear();
        records = std::vector<Record>();
    }
};

// Whether an unmatched time is a row number past the last row (the time
// texts of an imported data set are its 1-based row numbers).
bool IsPastRows(QStringView time, int rows)
{
    if (time.isEmpty() || time.at(0) == QLatin1Char('0'))
        return false;
    for (const QChar c : time)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return time.size() > 10 || time.toString().toLongLong() > rows;
}

// The kinds of dropped records, each with its count, in the order the
// reader names them.
QList<QPair<int, QString>> DropReasons(const GroundTruithReader::Dropped& dropped)
{
    return {{dropped.pastData, QStringLiteral("past the last row of the data")},
            {dropped.reversed, QStringLiteral("ending before they start")},
            {dropped.unknownTimes, QStringLiteral("naming a time no row of the data has")},
            {dropped.incomplete, QStringLiteral("lacking a start or an end time")}};
}

// Where every record matched goes: into the collection, or to the caller's
// sink.
struct MatchTarget
{
    GroundTruithBehaviorCollection* collection;
    const GroundTruithReader::MatchedSink* sink;
    GroundTruithReader::Dropped* dropped;
    qint64* matched;
    qint64* peakBytes;
};

// Matches the batch's records against the rows of the data, hands on those
// that match, counts the others, and empties the batch.
void MatchPending(const DataSet* data, PendingRecords& batch, const MatchTarget& target)
{
    // One pass over the rows finds the first row of every time text the
    // batch names (a scan per field would be rows x records). The rows are
    // shared out between threads; the smallest row seen per text wins, so
    // the answer is the serial one. A small set is not worth waking the
    // threads for, once per batch.
    const int rows = data->GetItemCount();
    const int texts = batch.times.Size();
    std::vector<std::atomic<int>> first(static_cast<size_t>(texts));
    *target.peakBytes =
        std::max(*target.peakBytes, kProjectBlockBytes + batch.HeldBytes() + qint64(texts) * qint64(sizeof(int)));
    for (std::atomic<int>& row : first)
        row.store(INT_MAX, std::memory_order_relaxed);
    if (texts > 0) {
        const DistinctTexts& times = batch.times;
#pragma omp parallel for schedule(static) if (rows >= 65536)
        for (int r = 0; r < rows; ++r) {
            const int k = times.Find(data->GetRowTime(r));
            if (k < 0)
                continue;
            std::atomic<int>& row = first[static_cast<size_t>(k)];
            int seen = row.load(std::memory_order_relaxed);
            while (r < seen && !row.compare_exchange_weak(seen, r, std::memory_order_relaxed)) {}
        }
    }
    auto rowOf = [&](int time) {
        const int row = first[static_cast<size_t>(time)].load(std::memory_order_relaxed);
        return row == INT_MAX ? -1 : row;
    };

    // Rows a record names are its rows where they still hold its times (the
    // same data); else the times decide, as for a record that names none.
    auto ownRows = [&](const PendingRecords::Record& record, int* start, int* end) {
        if (record.rowsFrom < 0 || record.rowsFrom >= rows || record.rowsTo < record.rowsFrom || record.rowsTo > rows)
            return false;
        if (data->GetRowTime(record.rowsFrom) != batch.times.At(record.start)
            || data->GetRowTime(std::min(record.rowsTo, rows - 1)) != batch.times.At(record.end))
            return false;
        *start = record.rowsFrom;
        *end = record.rowsTo;
        return true;
    };

    GroundTruithReader::Dropped& dropped = *target.dropped;
    for (const PendingRecords::Record& record : batch.records) {
        int own = 0;
        int ownEnd = 0;
        if (ownRows(record, &own, &ownEnd)) {
            ++*target.matched;
            if (*target.sink)
                (*target.sink)(batch.names.At(record.name), own, ownEnd);
            else
                target.collection->AddBehavior(batch.names.At(record.name).toString(),
                                               new GroundTruithBehavior(own, ownEnd));
            continue;
        }
        const int start = rowOf(record.start);
        const int end = rowOf(record.end);
        // A record whose end comes before its start would cut a segment of
        // negative length.
        if (start < 0 || end < 0 || end < start) {
            const QStringView startText = batch.times.At(record.start);
            const QStringView endText = batch.times.At(record.end);
            int* kind = &dropped.unknownTimes;
            if (start >= 0 && end >= 0)
                kind = &dropped.reversed;
            else if ((start < 0 && IsPastRows(startText, rows)) || (end < 0 && IsPastRows(endText, rows)))
                kind = &dropped.pastData;
            // A file that is no project drops every line: the log shows a
            // few and counts the rest (ReadFile), a line each would run to
            // gigabytes.
            if (++*kind <= GroundTruithReader::kLoggedPerKind)
                qDebug() << "Error -Skipping" << batch.names.At(record.name).toString() << startText.toString()
                         << endText.toString();
            continue;
        }
        ++*target.matched;
        // The end field names the row after the segment, clipped to the
        // last row: a segment through the last row says so, and one of
        // that row alone (start and end on it) can be no other, also in
        // files written before the mark.
        const int to = record.throughLast || (start == end && end == rows - 1) ? end + 1 : end;
        if (*target.sink)
            (*target.sink)(batch.names.At(record.name), start, to);
        else
            target.collection->AddBehavior(batch.names.At(record.name).toString(),
                                           new GroundTruithBehavior(start, to));
    }
    batch.Clear();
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

QString GroundTruithReader::DroppedReasonsText(const Dropped& dropped)
{
    QStringList why;
    for (const QPair<int, QString>& reason : DropReasons(dropped))
        if (reason.first > 0)
            why << QStringLiteral("%1 %2").arg(reason.first).arg(reason.second);
    return why.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QString GroundTruithReader::GetDroppedText() const
{
    if (m_Dropped.Total() == 0)
        return QString();
    return QStringLiteral("%1 of the file's records were not imported: %2")
        .arg(m_Dropped.Total())
        .arg(DroppedReasonsText(m_Dropped));
}

bool GroundTruithReader::OpenForReading()
{
    // A file that cannot be read is an error, not an empty file, and a
    // named pipe or a folder is never opened as one.
    PickedFile::Check check;
    if (!PickedFile::Open(*this, QIODevice::ReadOnly, &check)) {
        m_Error = check.kind == PickedFile::Kind::kMissing ? QStringLiteral("Unable to find data file.")
                                                           : QStringLiteral("Unable to open data file: ") + check.refusal;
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
    return true;
}

bool GroundTruithReader::Fail(Outcome outcome, const QString& error)
{
    close();
    m_Dropped = Dropped();
    m_Matched = 0;
    m_Outcome = outcome;
    m_Error = error;
    return false;
}

template <class Splitter, class Take>
bool GroundTruithReader::ReadBlocks(Splitter& splitter, Take& take, const QString& notProject)
{
    // A long read (a large file picked by mistake) says how far it got and
    // can be stopped; the report comes every 1 % of the file or so.
    const qint64 fileBytes = size();
    const qint64 reportEvery = std::max<qint64>(fileBytes / 100, 4 * kProjectBlockBytes);
    qint64 readBytes = 0;
    qint64 nextReport = reportEvery;
    QByteArray block(kProjectBlockBytes, Qt::Uninitialized);
    bool first = true;
    for (;;) {
        const qint64 got = read(block.data(), block.size());
        if (got < 0)
            return Fail(Outcome::Unreadable, QStringLiteral("Unable to read data file."));
        if (got == 0)
            break;
        if (first) {
            // A picture, an archive or a file of NUL bytes is told as no
            // text at once, wherever its quotes would leave a record open.
            first = false;
            const QString notText = NotTextCause(block.constData(), got);
            if (!notText.isEmpty())
                return Fail(m_ProjectOnly ? Outcome::NotProject : Outcome::Unreadable,
                            m_ProjectOnly ? notText : QStringLiteral("Unable to read data file: ") + notText);
        }
        if (!splitter.Feed(block.constData(), got, take)) {
            if (!notProject.isEmpty())
                return Fail(Outcome::NotProject, notProject);
            if (m_ProjectOnly)
                return Fail(Outcome::NotProject,
                            QStringLiteral("Line %1 is longer than %2 KB, far more than a project line holds.")
                                .arg(splitter.Line())
                                .arg(kMaxRecordBytes / 1024));
            return Fail(Outcome::Unreadable,
                        QStringLiteral("Unable to read data file: the record on line %1 is longer than %2 KB.")
                            .arg(splitter.Line())
                            .arg(kMaxRecordBytes / 1024));
        }
        if (!notProject.isEmpty())
            return Fail(Outcome::NotProject, notProject);
        readBytes += got;
        if (m_Progress && readBytes >= nextReport) {
            nextReport = readBytes + reportEvery;
            m_Progress->Update(readBytes);
            if (m_Progress->Cancelled())
                return Fail(Outcome::Cancelled, QStringLiteral("The read was cancelled."));
        }
    }
    if (error() != QFileDevice::NoError)
        return Fail(Outcome::Unreadable, QStringLiteral("Unable to read data file."));
    return true;
}

bool GroundTruithReader::ReadFile()
{
    m_Collection.reset();
    m_Dropped = Dropped();
    m_Matched = 0;
    m_PeakWorkingBytes = 0;
    m_Outcome = Outcome::Unreadable;
    if (!OpenForReading())
        return false;

    // A batch is matched once it holds half as many bytes as the data set's
    // values (32 KB for a tiny set): as its buffers grow by doubling, it
    // never holds more than the values, and a pass over the rows then costs
    // each record a few rows' worth of work, whatever the sizes.
    const qint64 values = qint64(m_DataSet->GetItemCount()) * m_DataSet->GetAttributeCount() * qint64(sizeof(double));
    const qint64 batchBytes = std::max<qint64>(values, 64 * 1024) / 2;

    auto collection = std::make_unique<GroundTruithBehaviorCollection>();
    const MatchTarget target{collection.get(), &m_Sink, &m_Dropped, &m_Matched, &m_PeakWorkingBytes};
    PendingRecords batch;
    RecordSplitter splitter;
    QString notProject;
    auto take = [&](const std::vector<SplitField>& fields) {
        if (!notProject.isEmpty())
            return;
        if (m_ProjectOnly) {
            QString what;
            const LineShape shape = ProjectLineShape(fields, &what);
            if (shape == LineShape::NoProject) {
                notProject = QStringLiteral("Line %1 %2.").arg(splitter.Line()).arg(what);
                return;
            }
        }
        if (fields.size() < 3) {
            if (!IsBlankLine(fields))
                ++m_Dropped.incomplete;
            return;
        }
        int rowsFrom = -1;
        int rowsTo = -1;
        if (!RowsOf(fields, &rowsFrom, &rowsTo))
            rowsFrom = rowsTo = -1;
        batch.records.push_back({batch.names.Intern(NameOf(fields[0])), batch.times.Intern(TimeOf(fields[1])),
                                 batch.times.Intern(TimeOf(fields[2])), ThroughLastRow(fields), rowsFrom, rowsTo});
        const qint64 held = batch.HeldBytes();
        m_PeakWorkingBytes = std::max(m_PeakWorkingBytes, kProjectBlockBytes + held);
        if (held >= batchBytes)
            MatchPending(m_DataSet, batch, target);
    };
    struct FinishProgress
    {
        ProgressReporter* progress;
        ~FinishProgress()
        {
            if (progress)
                progress->Finish();
        }
    } finishProgress{m_Progress};
    if (m_Progress)
        m_Progress->Start(QStringLiteral("Reading %1").arg(QFileInfo(m_Path).fileName()), size());
    const qint64 fileBytes = size();
    if (!ReadBlocks(splitter, take, notProject))
        return false;
    close();
    splitter.Finish(take);
    if (!notProject.isEmpty())
        return Fail(Outcome::NotProject, notProject);
    if (m_Progress)
        m_Progress->Update(fileBytes);
    MatchPending(m_DataSet, batch, target);
    for (const QPair<int, QString>& reason : DropReasons(m_Dropped))
        if (reason.first > 0)
            qDebug().noquote()
                << QStringLiteral("Error -Skipping %1 record(s) %2").arg(reason.first).arg(reason.second);
    m_Collection = std::move(collection);
    m_Outcome = Outcome::Read;
    return true;
}
