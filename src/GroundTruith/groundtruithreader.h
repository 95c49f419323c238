#ifndef GROUNDTRUITHREADER_H
#define GROUNDTRUITHREADER_H

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <memory>

class DataSet;
class GroundTruithBehaviorCollection;
class ProgressReporter;

// Reads a ground-truth file (also a project file) into behaviour intervals:
// comma-separated lines of name, start time and end time, with double-quote
// quoting. Names are lower-cased; a time in double quotes is matched exactly
// as written (carriage returns inside the quotes included), one without
// quotes trimmed of surrounding blanks. Carriage returns outside quotes are
// line-end noise and go. Times are matched against the time texts of the
// data set's rows; the first row whose text equals the time is taken.
//
// The file is read in blocks and parsed as bytes. Records wait in a batch
// (their distinct names and times and three numbers each) until the batch
// holds half as many bytes as the data set's values, and are then matched
// in one pass over the rows and let go: what the read holds grows with the
// data set, not with the file, also when every line of the file names
// times of its own (a logger file picked by mistake). A record (a line, or
// more where quoted line feeds join lines) longer than kMaxRecordBytes or a
// file larger than kMaxFileBytes is refused with an error text before
// anything is kept. Records that name a time no row has, a time past the
// rows, or an end before the start, and lines without a start or an end,
// are dropped and counted (GetDroppedText); the debug log shows the first
// few of each kind in full and then each kind once with its count.
//
// Matched records go the same way when a sink is set (SetMatchedSink): each
// is handed over, in file order, once its batch has been matched, and the
// read keeps none of them. Without a sink they are kept in the collection,
// which then grows with the records that match.
//
// Import Project reads project files only (SetProjectRecordsOnly): each line
// a label name and the times of its first and last row, as the project
// writer writes them. The first line of another shape ends the read
// (Outcome::NotProject), wherever it stands, so a file picked by mistake is
// refused after its first lines, not after all of it: a line of more than
// three fields (a logger, a spreadsheet) but the writer's fourth
// (LabelFileWriter::kThroughLastRow, or LabelFileWriter::RowsField: the
// record's rows, taken where they hold its times), one whose name is a number, a date
// or a time (a logger of readings: its counts may well look like row
// numbers), one cut by tabs rather than commas (a label tab's export), and
// bytes no text file holds (a picture). A line with a name and no times
// stays a record that lacks them, as in any ground-truth file. The writer
// quotes its times and only those names that need it, so a label whose name
// is a number keeps its place in the writer's own form.
//
// With a progress reporter (SetProgress) the read reports the bytes read and
// stops when it is cancelled (Outcome::Cancelled); nothing is handed on
// after that.
class GroundTruithReader : public QFile
{
    Q_OBJECT
public:
    static constexpr int kMaxRecordBytes = 64 * 1024;
    static constexpr qint64 kMaxFileBytes = qint64(1) << 30;

    struct Dropped
    {
        int unknownTimes = 0; // a time that no row has
        int pastData = 0;     // a row number past the last row
        int reversed = 0;     // the end before the start
        int incomplete = 0;   // a line without a start or an end field
        int Total() const { return unknownTimes + pastData + reversed + incomplete; }
    };

    // What ended the last read: the whole file read, a file that could not
    // be read (GetError), a line that is no project record (GetError names
    // it), or the user's cancel.
    enum class Outcome { Read, Unreadable, NotProject, Cancelled };

    // A matched record: its name (lower-cased) and its first and last row.
    using MatchedSink = std::function<void(QStringView name, int start, int end)>;
    // How many records of each kind of drop the debug log shows in full.
    static constexpr int kLoggedPerKind = 3;

    explicit GroundTruithReader(const QString& path);
    ~GroundTruithReader() override;

    void SetDataSet(DataSet* data) { m_DataSet = data; }
    // Hands matched records to the sink instead of keeping them; the
    // collection of a read with a sink is empty.
    void SetMatchedSink(MatchedSink sink) { m_Sink = std::move(sink); }
    // Refuses a file with a line that is no project record (see above).
    void SetProjectRecordsOnly(bool only) { m_ProjectOnly = only; }
    // Borrowed; null: no progress, no cancel.
    void SetProgress(ProgressReporter* progress) { m_Progress = progress; }
    // False unless the whole file was read (GetOutcome says why).
    bool ReadFile();
    Outcome GetOutcome() const { return m_Outcome; }
    // The collection of the last successful read; the caller takes it over.
    GroundTruithBehaviorCollection* GetBehaviorCollection();
    QString GetError() const { return m_Error; }
    // The records the last read dropped, and a sentence saying how many and
    // why (empty when it dropped none).
    Dropped GetDropped() const { return m_Dropped; }
    // The records the last read matched to rows.
    qint64 GetMatchedCount() const { return m_Matched; }
    QString GetDroppedText() const;
    // The kinds of drop with their counts, e.g. "3 past the last row of the
    // data, 1 ending before they start."
    static QString DroppedReasonsText(const Dropped& dropped);
    // The most bytes the last read held at once in its own structures: the
    // read block and the records waiting to be matched, with their names and
    // times (for tests and benchmarks).
    qint64 GetPeakWorkingBytes() const { return m_PeakWorkingBytes; }

    // The records of a text as the reader splits them (exposed for tests):
    // names lower-cased and without carriage returns, other fields as
    // written, without their quotes.
    static QList<QStringList> ParseRecords(const QString& text);

private:
    // The steps of ReadFile: the checks before a byte is read (false with
    // the error), the file's blocks fed to the splitter (false, after Fail,
    // when a block stops the read), and a failed read's outcome.
    bool OpenForReading();
    template <class Splitter, class Take>
    bool ReadBlocks(Splitter& splitter, Take& take, const QString& notProject);
    bool Fail(Outcome outcome, const QString& error);

    QString m_Path;
    QString m_Error = QStringLiteral("N/A");
    DataSet* m_DataSet = nullptr;
    std::unique_ptr<GroundTruithBehaviorCollection> m_Collection;
    MatchedSink m_Sink;
    bool m_ProjectOnly = false;
    ProgressReporter* m_Progress = nullptr;
    Outcome m_Outcome = Outcome::Read;
    Dropped m_Dropped;
    qint64 m_Matched = 0;
    qint64 m_PeakWorkingBytes = 0;
};

#endif // GROUNDTRUITHREADER_H
