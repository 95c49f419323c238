#ifndef LABELFILEWRITER_H
#define LABELFILEWRITER_H

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class BehaviorLabel;
class ExportSink;
class DataSet;
class LabelCollection;

// Writes the behaviour labels of the open data set: the project file that
// Import Project reads back, a label tab's export, and the four label
// exports. Every file is written whole or not at all (an existing file is
// kept when a write fails). Rows are named by their time texts, with a
// segment's end (which may equal the row count) clipped to the last row.
// Every text cell, names and time texts alike, goes through CsvCell, so no
// cell is a formula when a spreadsheet opens the file.
class LabelFileWriter
{
public:
    explicit LabelFileWriter(const QString& path);

    // A project record's end field names the row after its segment, clipped
    // to the last row: a segment that takes in the last row is written with
    // this fourth field, so that Import Project brings it back ending there.
    static constexpr char kThroughLastRow[] = "through the last row";
    // A segment whose start or end time text an earlier row holds too (a
    // logger that writes whole seconds, forty rows each) would come back on
    // that earlier row: its record names its rows in this fourth field
    // instead, "rows <first>-<last>" (1-based, as the rows are numbered on
    // import), which Import Project takes where those rows still hold the
    // record's times. Records of rows their times name alone, and files
    // written before, have no such field and are read by their times.
    static QString RowsField(int start, int end);
    // The segment [*start, *end) of a rows field; false for any other text.
    static bool ReadRowsField(const QString& field, int* start, int* end);

    void SetDataSet(DataSet* data) { m_DataSet = data; }
    QString GetError() const { return m_Error; }
    // The error as the user reads it: "Error: " and the error, unless the
    // error says so itself ("Error writing file: " and the reason).
    QString GetMessage() const;

    // "name,start time,end time" per labelled segment, the end time that of
    // the row after the segment, clipped to the last row; a segment that
    // takes in the last row gets a fourth field,
    // kThroughLastRow.
    bool WriteProject(LabelCollection* labels);
    // "start time\tend time\tlength\tname" per segment of the label.
    bool WriteBehaviorLabel(BehaviorLabel* label);
    // Counts, length histogram and per-segment statistics of one attribute,
    // each statistic of the values present (an empty field where a segment
    // holds none); the file's columns leave no room for the count of missing
    // samples, which GetMissingCount tells afterwards.
    bool WriteSummary(LabelCollection* labels, int attribute);
    // The missing samples the last WriteSummary left out of its statistics,
    // summed over the segment lines it wrote.
    qint64 GetMissingCount() const { return m_MissingCount; }
    // path/<name>/cut<k>.txt per segment.
    bool WriteSeparateData(LabelCollection* labels);
    // path/<name>.txt per label.
    bool WriteCombinedData(LabelCollection* labels);
    // Both write every file whole beside its target before they replace any
    // (SafeFileWriter::Replace::OnPlace): a file that cannot be written
    // leaves every old file as it was, never a folder of new files beside
    // old ones of an earlier labelling. The error names the file the
    // export stopped at and, should a rename fail once the files are
    // written, those it already replaced.
    // Every row with the index of its label (-1 for none).
    bool WriteDataWithBehaviors(LabelCollection* labels);

    // The data exports' own columns ("Time", "Behavior") take a name no
    // data column has (the first free of "Time_2", "Time_3", ...), so that
    // every data column opens again under its own name; empty when none
    // had to, else what the last export named otherwise, for the caller to
    // tell.
    QString GetNamingNote() const;
    // After WriteSeparateData: the cut files in the label folders that the
    // export did not replace (of an earlier export of more segments), named
    // relative to the chosen folder; empty when there are none.
    QString GetLeftoverNote() const;

    // A label name as a project-file field (CsvCell::Text): quoted, with
    // doubled quotes, when it holds a comma, a double quote or a line break,
    // and guarded when a spreadsheet would run it.
    static QString QuoteField(const QString& name);
    // A time text as a project-file field: always quoted (CsvCell::QuotedCell),
    // so that the reader takes it exactly as written (case, blanks, commas
    // and line feeds included), and guarded as names are.
    static QString QuoteTime(const QString& time);
    // Whether a label name can be one file or folder name.
    static bool IsFileNameSafe(const QString& name);

private:
    using StagedFiles = std::vector<std::unique_ptr<ExportSink>>;

    bool CheckInput(const void* labels);
    // The name an own column of the export is written under.
    QString OwnColumn(const QString& name);
    QString TimeText(int row) const;
    // The first row of each time text the labels' records name, where rows
    // share texts; empty where every row's text is its own.
    QHash<QString, int> FirstRowsOfTimes(LabelCollection* labels) const;
    // One file-name component per label: the label's name, with a numeric
    // suffix for later labels whose name was already used (compared without
    // case, as on case-insensitive disks). False when a name cannot be a
    // file name.
    bool ExportNames(LabelCollection* labels, QStringList* names);
    bool InsideFolder(const QString& path) const;
    // A file of the export as the user finds it in the chosen folder.
    QString InFolder(const QString& file) const;
    // The error of a write of several files that stopped at file `number`
    // of `count`, with the files it had replaced before.
    QString StoppedText(const ExportSink& file, int number, int count, const QStringList& replaced) const;
    // Replaces each target with its staged file, in turn; false, with the
    // error, at the first that fails.
    bool PlaceAll(const StagedFiles& files);
    // Makes the folder and any missing folder above it, listing in `made`
    // (outermost first) each one it made. False with the system's reason
    // ("Permission denied", "Not a directory", "File exists").
    static bool MakeFolders(const QString& folder, QStringList* made, QString* reason);

    QString m_Path;
    QString m_Error = QStringLiteral("N/A");
    DataSet* m_DataSet = nullptr;
    qint64 m_MissingCount = 0;
    QStringList m_Renamed;
    QStringList m_RenamedTo;
    QStringList m_Leftovers;
};

#endif // LABELFILEWRITER_H
