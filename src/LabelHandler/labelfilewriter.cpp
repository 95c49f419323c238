/*
 * Writes labels and the rows they cover in several shapes: a project file for a later import, the
 * segments of one group, a summary with statistics, the rows per segment or per label, and the
 * whole data with a label index per row. An export checks its input, fills an ExportSink and
 * commits it; on failure it leaves the reason in m_Error and returns false. The exports of many
 * files commit all of them first and put them in place at the end through PlaceAll, so an error
 * while writing replaces nothing. The data set must be set beforehand, since the helpers for
 * times, columns and names use it without a test of their own.
 */
#include "labelfilewriter.h"

#include "Common/csvcell.h"
#include "Common/numbertext.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/columnnames.h"
#include "DataHandler/dataset.h"
#include "DataHandler/missingsamples.h"
#include "FileHandler/exportsink.h"
#include "behaviorlabel.h"
#include "labelcollection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace {

// Rows of a segment that exist in the data set.
void ClipRows(const CutSegment* segment, int rows, int* from, int* to)
{
    *from = std::max(0, segment->GetStart());
    *to = std::min(rows, segment->GetEnd());
}

// The header of the separate and combined exports.
// What a label file holds, for the question before it replaces the file the
// data came from.
ReplaceGate::Content WriteOf(const char* writer, const char* kind, bool data = false)
{
    // The data flag is set only by the export that carries all rows of the data; the others write
    // labels or selected rows and leave it false.
    return ReplaceGate::OtherKind(QString::fromUtf8(writer), QString::fromUtf8(kind), data);
}

void WriteTabHeader(ExportSink& out, const DataSet* data, const QString& time)
{
    // The time heading is followed by a space and a tab, while the rows below have the tab alone.
    // Code that splits the header at tabs therefore gets a first heading with a space at its end.
    out << ExportSink::NameCell(time, QLatin1Char('\t')) << " \t";
    for (int a = 0; a < data->GetAttributeCount(); ++a)
        out << ExportSink::NameCell(data->GetAttributeName(a), QLatin1Char('\t')) << '\t';
    out << '\n';
}

// Holds the column pointers and lengths, fetched once, so that the row loops do not ask the data
// set for them at each cell. The pointers are borrowed: the data set's columns must stay as they
// are while this object is in use.
struct Columns
{
    std::vector<const double*> values;
    std::vector<int> lengths;

    explicit Columns(const DataSet* data)
    {
        for (int a = 0; a < data->GetAttributeCount(); ++a) {
            values.push_back(data->GetColumnData(a));
            lengths.push_back(data->GetColumnLength(a));
        }
    }

    void Write(ExportSink& out, int row, char separator) const
    {
        for (size_t a = 0; a < values.size(); ++a) {
            // A column without data, or one that ends before this row, leaves its cell empty but
            // still gets its separator, so the columns after it keep their place. A column of 3
            // values has empty cells from row 3 on.
            if (values[a] && row < lengths[a])
                out.AppendReal(values[a][row]);
            out << separator;
        }
    }
};

} // namespace

LabelFileWriter::LabelFileWriter(const QString& path) : m_Path(path) {}

// Takes an untyped pointer since it only tests for null: WriteBehaviorLabel passes a single label,
// the other exports pass the collection.
bool LabelFileWriter::CheckInput(const void* labels)
{
    if (!labels || !m_DataSet) {
        m_Error = QStringLiteral("Label collection or data set is invalid");
        return false;
    }
    return true;
}

QString LabelFileWriter::GetMessage() const
{
    // A text that already begins with "Error" is passed on as it is, so the prefix does not appear
    // twice.
    if (m_Error.startsWith(QLatin1String("Error")))
        return m_Error;
    return QStringLiteral("Error: ") + m_Error;
}

// Gives the heading for a column the export adds itself, changed when the data has a column of
// that name, and notes the change for GetNamingNote.
QString LabelFileWriter::OwnColumn(const QString& name)
{
    const QStringList names = *m_DataSet->GetAttributeNames();
    QStringList trimmed;
    // The data's names are compared without the blanks around them, so a column " Time " also
    // counts as "Time".
    for (const QString& each : names)
        trimmed.append(each.trimmed());
    const QString apart = ColumnNames::Apart(name, trimmed);
    // The two lists grow together because GetNamingNote pairs them by position. A name noted
    // before is not noted again when the writer is used for another export.
    if (apart != name && !m_Renamed.contains(name)) {
        m_Renamed.append(name);
        m_RenamedTo.append(apart);
    }
    return apart;
}

QString LabelFileWriter::GetNamingNote() const
{
    QStringList parts;
    for (int i = 0; i < m_Renamed.size(); ++i)
        parts.append(QStringLiteral("the export's own column \"%1\" is named \"%2\", as the data has a column "
                                    "\"%1\"")
                         .arg(m_Renamed.at(i), m_RenamedTo.at(i)));
    return parts.join(QStringLiteral("; "));
}

QString LabelFileWriter::TimeText(int row) const
{
    const int rows = m_DataSet->GetItemCount();
    // Without rows there is no last row to clamp to: the upper bound would be -1, below the lower
    // one.
    if (rows == 0)
        return QString();
    // A segment's end is the row after its last one, so it can equal the row count. With 100 rows,
    // an end of 100 gives the time of row 99.
    return m_DataSet->GetRowTime(std::clamp(row, 0, rows - 1));
}

QString LabelFileWriter::QuoteField(const QString& name)
{
    return CsvCell::Text(name);
}

QString LabelFileWriter::QuoteTime(const QString& time)
{
    return CsvCell::QuotedCell(time);
}

// Refuses names that would lead to another folder or to none of their own: an empty name, the two
// dot names and names with a slash of either kind. Control characters are refused as well. Dots
// inside a name, as in "a..b", are allowed.
bool LabelFileWriter::IsFileNameSafe(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

// Fills names with one file name per label, at the label's own position. The first pass checks the
// names and collects them, so that in the second a suffix does not take the name of a label still
// to come. "Run", "run" and "run_2" become "Run", "run_3" and "run_2".
bool LabelFileWriter::ExportNames(LabelCollection* labels, QStringList* names)
{
    QSet<QString> taken;
    for (int i = 0; i < labels->GetBehaviorLabelCount(); ++i) {
        const QString name = labels->GetBehaviorLabel(i)->GetName();
        if (!IsFileNameSafe(name)) {
            m_Error = QStringLiteral("Label name cannot be used as a file name: \"%1\"").arg(name);
            return false;
        }
        // Names are compared in lower case because a file system that ignores case would give
        // "Run" and "run" the same file.
        taken.insert(name.toLower());
    }
    QSet<QString> used;
    for (int i = 0; i < labels->GetBehaviorLabelCount(); ++i) {
        const QString name = labels->GetBehaviorLabel(i)->GetName();
        QString chosen = name;
        // A later label of a used name gets the first free suffix that no
        // label carries as its own name.
        for (int n = 2; used.contains(chosen.toLower()); ++n) {
            const QString candidate = name + QStringLiteral("_%1").arg(n);
            if (!used.contains(candidate.toLower()) && !taken.contains(candidate.toLower()))
                chosen = candidate;
        }
        used.insert(chosen.toLower());
        names->append(chosen);
    }
    return true;
}

bool LabelFileWriter::InsideFolder(const QString& path) const
{
    const QString folder = QDir(m_Path).absolutePath();
    const QString target = QFileInfo(path).absoluteFilePath();
    // The slash behind the folder keeps a neighbour from passing: "/a/out2/x" begins with "/a/out"
    // but not with "/a/out/". Both paths are cleaned first, so that ".." parts are resolved before
    // the comparison.
    return QDir::cleanPath(target).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

QString LabelFileWriter::RowsField(int start, int end)
{
    // Turns a start counted from 0 and an end one past the last row into first and last row
    // counted from 1, so only the start shifts: 4 and 9 give "rows 5-9". An empty cut at 5 gives
    // "rows 6-5". The sum is made in 64 bits, so the largest int does not overflow.
    return QStringLiteral("rows %1-%2").arg(qint64(start) + 1).arg(end);
}

// The inverse of RowsField: "rows 5-9" gives 4 and 9. The outputs are written only on success. The
// order of the two numbers is not checked, as an empty cut is written with its end below its
// start; the caller has to judge the range.
bool LabelFileWriter::ReadRowsField(const QString& field, int* start, int* end)
{
    // Ten digits are enough for any int and always fit into 64 bits, so the conversion cannot
    // overflow and the test against INT_MAX decides.
    static const QRegularExpression rows(QStringLiteral("^rows (\\d{1,10})-(\\d{1,10})$"));
    const QRegularExpressionMatch match = rows.match(field.trimmed());
    if (!match.hasMatch())
        return false;
    const qint64 first = match.captured(1).toLongLong();
    const qint64 last = match.captured(2).toLongLong();
    if (first < 1 || first > INT_MAX || last > INT_MAX)
        return false;
    *start = int(first - 1);
    *end = int(last);
    return true;
}

QHash<QString, int> LabelFileWriter::FirstRowsOfTimes(LabelCollection* labels) const
{
    // The rows Import Project would take for each time text the records
    // name: the first row that holds it. Found in one pass, which stops
    // once every text is found; none is needed where no two rows share a
    // text (the row numbers an import gives).
    QHash<QString, int> first;
    const int rows = m_DataSet->GetItemCount();
    // WriteProject takes an empty result to mean that no record needs its row numbers.
    if (rows == 0 || m_DataSet->HasDistinctRowTimes())
        return first;
    for (int i = 0; i < labels->GetBehaviorLabelCount(); ++i) {
        const BehaviorLabel* label = labels->GetBehaviorLabel(i);
        for (int k = 0; k < label->GetLabelCount(); ++k) {
            const CutSegment* segment = label->GetLabel(k)->GetCutSegment();
            // The value -1 marks a text whose row is still to be found. Texts named by several
            // segments share one entry.
            first.insert(TimeText(segment->GetStart()), -1);
            first.insert(TimeText(segment->GetEnd()), -1);
        }
    }
    // Counts different texts, not records, so it reaches zero exactly when each of them has its
    // row.
    int left = first.size();
    for (int r = 0; r < rows && left > 0; ++r) {
        const auto it = first.find(m_DataSet->GetRowTime(r));
        // Only an entry still at -1 is filled, so later rows with the same text do not replace the
        // first.
        if (it != first.end() && it.value() < 0) {
            it.value() = r;
            --left;
        }
    }
    return first;
}

// Writes a line per listed segment: the name, the start time, the end time and, where these alone
// would lead to other rows, a fourth field that settles it.
bool LabelFileWriter::WriteProject(LabelCollection* labels)
{
    if (!CheckInput(labels))
        return false;
    ExportSink out(m_Path);
    out.SetContent(WriteOf("Export Project", "a project file of the labelled segments"));
    if (!out.Open()) {
        m_Error = out.GetError();
        return false;
    }
    const int rows = m_DataSet->GetItemCount();
    const QHash<QString, int> firstRows = FirstRowsOfTimes(labels);
    for (int i = 0; i < labels->GetBehaviorLabelCount(); ++i) {
        BehaviorLabel* label = labels->GetBehaviorLabel(i);
        const QString name = QuoteField(label->GetName());
        for (int k = 0; k < label->GetLabelCount(); ++k) {
            const CutSegment* segment = label->GetLabel(k)->GetCutSegment();
            const int start = segment->GetStart();
            const int end = segment->GetEnd();
            const QString startTime = TimeText(start);
            // With 10 rows, the ends 9 and 10 both give the time of row 9. The fourth field is
            // what tells the two segments apart.
            const QString endTime = TimeText(end);
            out << name << ',' << QuoteTime(startTime) << ',' << QuoteTime(endTime);
            // Times an earlier row holds too name other rows: the record
            // names its own.
            const bool shared = !firstRows.isEmpty()
                                && (firstRows.value(startTime, -1) != std::clamp(start, 0, rows - 1)
                                    || firstRows.value(endTime, -1) != std::clamp(end, 0, rows - 1));
            // With the row times a, a, b, b, a segment from 1 to 3 starts at a time that row 0
            // holds first, so its line ends in "rows 2-3". This field goes before the last-row
            // mark because it already gives the exact end.
            if (shared)
                out << ',' << RowsField(start, end);
            // The end's time is that of the row after the segment, clipped
            // to the last row: one that takes in the last row says so.
            else if (end >= rows && start < rows)
                out << ',' << kThroughLastRow;
            out << '\n';
        }
    }
    // The writes above are not checked one by one; the result of Commit decides whether the export
    // succeeded.
    if (!out.Commit()) {
        m_Error = out.GetError();
        return false;
    }
    return true;
}

// Writes the start time, end time, length and name of each listed segment, separated by tabs and
// without a header. The text cells are told of the tab, so that they are quoted for this separator
// and not for a comma.
bool LabelFileWriter::WriteBehaviorLabel(BehaviorLabel* label)
{
    if (!CheckInput(label))
        return false;
    ExportSink out(m_Path);
    out.SetContent(WriteOf("the group's export", "a list of the group's segments"));
    if (!out.Open()) {
        m_Error = out.GetError();
        return false;
    }
    for (int k = 0; k < label->GetLabelCount(); ++k) {
        const CutSegment* segment = label->GetLabel(k)->GetCutSegment();
        out << CsvCell::Text(TimeText(segment->GetStart()), QLatin1Char('\t')) << '\t'
            << CsvCell::Text(TimeText(segment->GetEnd()), QLatin1Char('\t')) << '\t' << segment->GetLength() << '\t'
            << CsvCell::Text(label->GetName(), QLatin1Char('\t')) << '\n';
    }
    if (!out.Commit()) {
        m_Error = out.GetError();
        return false;
    }
    return true;
}

bool LabelFileWriter::WriteSummary(LabelCollection* labels, int attribute)
{
    if (!CheckInput(labels))
        return false;
    if (attribute < 0 || attribute >= m_DataSet->GetAttributeCount()) {
        m_Error = QStringLiteral("Invalid attribute");
        return false;
    }
    ExportSink out(m_Path);
    out.SetContent(WriteOf("Write Label Collection (Summary)", "a summary of the labels"));
    if (!out.Open()) {
        m_Error = out.GetError();
        return false;
    }
    const QString attributeName = m_DataSet->GetAttributeName(attribute);
    const double* values = m_DataSet->GetColumnData(attribute);
    // The column's own length also limits the rows, because the values are read through the bare
    // pointer. With 100 rows and a column of 80 values, a segment from 70 to 90 is measured over
    // rows 70 to 79.
    const int rows = std::min(m_DataSet->GetItemCount(), m_DataSet->GetColumnLength(attribute));
    const auto number = NumberText::Text;
    // Starts anew with each summary and is then summed over the segments, so a missing sample in a
    // segment listed twice counts twice.
    m_MissingCount = 0;

    for (int i = 0; i < labels->GetBehaviorLabelCount(); ++i) {
        BehaviorLabel* label = labels->GetBehaviorLabel(i);
        const int count = label->GetLabelCount();
        // Summed in 64 bits, since many int lengths together can exceed an int.
        qint64 total = 0;
        std::map<int, int> lengths; // ascending lengths: a fixed order
        for (int k = 0; k < count; ++k) {
            const int length = label->GetLabel(k)->GetCutSegment()->GetLength();
            total += length;
            ++lengths[length];
        }
        out << "Name:," << CsvCell::Text(label->GetName()) << '\n';
        out << "Number instances:," << count << '\n';
        out << "Total Duration (Data Rows):," << total << '\n';
        // Segments of the lengths 5, 3 and 5 give two lines: length 3 once, then length 5 twice.
        for (const auto& entry : lengths)
            out << "Data length:," << entry.first << ", Number Instances:, " << entry.second << '\n';
        out << "Time From, Time To, Data Row From, Data Row To, Data Length, " << CsvCell::Text("Max " + attributeName)
            << ", " << CsvCell::Text("Min " + attributeName) << ", " << CsvCell::Text("Mean " + attributeName) << ", "
            << CsvCell::Text("Standard Deviation " + attributeName + ' ') << "\n";
        for (int k = 0; k < count; ++k) {
            const CutSegment* segment = label->GetLabel(k)->GetCutSegment();
            out << CsvCell::Text(TimeText(segment->GetStart())) << ',' << CsvCell::Text(TimeText(segment->GetEnd()))
                << ',' << segment->GetStart() << ',' << segment->GetEnd() << ',' << segment->GetLength() << ',';
            // The line just written gives the segment's rows as they are; only the statistics use
            // the clipped range.
            int from = 0;
            int to = 0;
            ClipRows(segment, rows, &from, &to);
            // Of the values present; a segment without any (no rows, or
            // only missing samples) writes empty fields, never "nan".
            const PresentStatistics present =
                values && to > from ? PresentStatistics::Of(values + from, to - from) : PresentStatistics();
            m_MissingCount += present.missing;
            out << number(present.max) << ',' << number(present.min) << ',' << number(present.mean) << ','
                << number(present.StdDev()) << '\n';
        }
        out << "\n \n \n";
    }
    if (!out.Commit()) {
        m_Error = out.GetError();
        return false;
    }
    return true;
}

// Makes a folder for each label and in it a file for each segment, numbered in list order from
// cut0.txt. The target folders are filled in two stages: all files are written and committed
// first, then placed together.
bool LabelFileWriter::WriteSeparateData(LabelCollection* labels)
{
    if (!CheckInput(labels))
        return false;
    QStringList names;
    if (!ExportNames(labels, &names))
        return false;
    const Columns columns(m_DataSet);
    const int rows = m_DataSet->GetItemCount();
    const QString time = OwnColumn(QStringLiteral("Time"));
    int count = 0;
    // The total over all labels, for the "file 3 of 12" in an error text.
    for (int i = 0; i < labels->GetBehaviorLabelCount(); ++i)
        count += labels->GetBehaviorLabel(i)->GetLabelCount();
    // A failed export takes away the files it staged and the folders it
    // made and left empty; a folder that was there before, and every file in
    // one, stays.
    QStringList made;
    StagedFiles files;
    const auto fail = [&made, &files] {
        // The staged files go first, as rmdir removes only empty folders. The folders then go from
        // last to first, because MakeFolders lists a parent before its child.
        files.clear();
        for (int i = made.size() - 1; i >= 0; --i)
            QDir().rmdir(made[i]);
        return false;
    };
    for (int i = 0; i < labels->GetBehaviorLabelCount(); ++i) {
        BehaviorLabel* label = labels->GetBehaviorLabel(i);
        const QString folder = m_Path + QLatin1Char('/') + names[i] + QLatin1Char('/');
        // Tested before any folder is made, so a name that leads out of the target creates nothing
        // there. The name cut0.txt stands for all the label's files, as they share the folder.
        if (!InsideFolder(folder + QStringLiteral("cut0.txt"))) {
            m_Error = QStringLiteral("Label name cannot be used as a file name: \"%1\"").arg(label->GetName());
            return fail();
        }
        QString reason;
        // A label without segments gets its folder too, though no file in it.
        if (!MakeFolders(folder, &made, &reason)) {
            m_Error = QStringLiteral("Unable to create folder: ") + QDir::toNativeSeparators(QDir::cleanPath(folder))
                      + QStringLiteral(": ") + reason;
            return fail();
        }
        for (int k = 0; k < label->GetLabelCount(); ++k) {
            files.push_back(std::make_unique<ExportSink>(folder + QStringLiteral("cut%1.txt").arg(k),
                                                         SafeFileWriter::Replace::OnPlace));
            // The sink stays in the list after its commit because PlaceAll still has to put it in
            // place.
            ExportSink& out = *files.back();
            out.SetContent(WriteOf("Write Label Collection (Data - Seperate Files)", "the rows of one segment"));
            if (!out.Open()) {
                // The empty list stands for no file replaced, which holds throughout these loops:
                // placing starts only after them.
                m_Error = StoppedText(out, static_cast<int>(files.size()), count, QStringList());
                return fail();
            }
            WriteTabHeader(out, m_DataSet, time);
            int from = 0;
            int to = 0;
            ClipRows(label->GetLabel(k)->GetCutSegment(), rows, &from, &to);
            for (int r = from; r < to; ++r) {
                out << CsvCell::Text(m_DataSet->GetRowTime(r), QLatin1Char('\t')) << '\t';
                columns.Write(out, r, '\t');
                out << '\n';
            }
            if (!out.Commit()) {
                m_Error = StoppedText(out, static_cast<int>(files.size()), count, QStringList());
                return fail();
            }
        }
    }
    // When placing stops halfway, the files already placed stay. The folders holding them stay as
    // well, since rmdir leaves a folder that is not empty.
    if (!PlaceAll(files))
        return fail();
    // Files of an earlier export into the same folders that this one did
    // not replace (a label that had more segments then) stay: named, the
    // user tells them from this export's.
    m_Leftovers.clear();
    const QRegularExpression cutFile(QStringLiteral("^cut(\\d+)\\.txt$"));
    for (int i = 0; i < labels->GetBehaviorLabelCount(); ++i) {
        const QDir folder(m_Path + QLatin1Char('/') + names[i]);
        QList<QPair<qint64, QString>> older;
        for (const QString& file : folder.entryList(QDir::Files)) {
            const QRegularExpressionMatch match = cutFile.match(file);
            // The numbers start at 0, so a label with 3 segments has just written cut0 to cut2,
            // and cut3.txt is from before. For a label without segments, every numbered file
            // counts as left over.
            if (match.hasMatch() && match.captured(1).toLongLong() >= labels->GetBehaviorLabel(i)->GetLabelCount())
                older.append(qMakePair(match.captured(1).toLongLong(), InFolder(folder.filePath(file))));
        }
        // Sorted by number first, so cut9.txt comes before cut10.txt, which the order of the names
        // would turn round.
        std::sort(older.begin(), older.end());
        for (const auto& file : qAsConst(older))
            m_Leftovers.append(file.second);
    }
    return true;
}

QString LabelFileWriter::GetLeftoverNote() const
{
    if (m_Leftovers.isEmpty())
        return QString();
    // At most ten names are listed: 12 files give ten names and "and 2 more".
    const int shown = std::min<int>(m_Leftovers.size(), 10);
    QString list = m_Leftovers.mid(0, shown).join(QStringLiteral(", "));
    if (m_Leftovers.size() > shown)
        list += QStringLiteral(" and %1 more").arg(m_Leftovers.size() - shown);
    return QStringLiteral("%1 of an earlier export %2 still there beside the new files: %3")
        .arg(m_Leftovers.size() == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(m_Leftovers.size()),
             m_Leftovers.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"), list);
}

QString LabelFileWriter::InFolder(const QString& file) const
{
    // Relative to the export folder, so this is of use only to the exports for which m_Path is a
    // folder and not a file.
    return QDir::toNativeSeparators(QDir(m_Path).relativeFilePath(file));
}

// Builds the error text for an export of many files: the sink's own error, then which file it
// stopped at, counted from 1, and what became of the others. The list of replaced files chooses
// the wording; empty means that the folder is as it was.
QString LabelFileWriter::StoppedText(const ExportSink& file, int number, int count,
                                     const QStringList& replaced) const
{
    const QString where = InFolder(file.GetFileName());
    if (replaced.isEmpty())
        return file.GetError()
               + QStringLiteral("\nThe export stopped at %1 (file %2 of %3) and replaced no file: the folder holds "
                                "what it held before.")
                     .arg(where)
                     .arg(number)
                     .arg(count);
    // Named, the user knows which files are of this export and which are of
    // an earlier one.
    const int shown = std::min<int>(replaced.size(), 10);
    QString list = replaced.mid(0, shown).join(QStringLiteral(", "));
    if (replaced.size() > shown)
        list += QStringLiteral(" and %1 more").arg(replaced.size() - shown);
    return file.GetError()
           + QStringLiteral("\nThe export stopped at %1 (file %2 of %3): %4 already replaced (%5); the others hold "
                            "what they held before.")
                 .arg(where)
                 .arg(number)
                 .arg(count)
                 .arg(replaced.size() == 1 ? QStringLiteral("1 file was")
                                           : QStringLiteral("%1 files were").arg(replaced.size()),
                      list);
}

// Puts the committed files in place in their order and stops at the first that fails. Those before
// it are not taken back, so the error names them: a failure at the third of five files reports
// number 3 and two files replaced.
bool LabelFileWriter::PlaceAll(const StagedFiles& files)
{
    QStringList placed;
    for (const std::unique_ptr<ExportSink>& file : files) {
        if (!file->Place()) {
            m_Error = StoppedText(*file, placed.size() + 1, static_cast<int>(files.size()), placed);
            return false;
        }
        placed.append(InFolder(file->GetFileName()));
    }
    return true;
}

// Creates the missing part of a path one folder at a time and adds each one to made, so that the
// caller can remove exactly those after a failure. The list also holds what was created before an
// error here.
bool LabelFileWriter::MakeFolders(const QString& folder, QStringList* made, QString* reason)
{
    // A file where a folder should be: the system's word for it.
    const QString inTheWay = qt_error_string(EEXIST);
    QStringList missing;
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    // Climbs until something exists. Putting each path in front leaves the outermost first, the
    // order in which they can be created: with only "/a" there, "/a/b/c" gives "/a/b" and then
    // "/a/b/c".
    while (!QFileInfo::exists(path)) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).path();
        // A root is its own parent; without this test the climb would never end where the root
        // itself does not exist.
        if (parent == path)
            break;
        path = parent;
    }
    for (const QString& each : qAsConst(missing)) {
        std::error_code error;
        // The call can return false without setting an error when the name already exists, hence
        // the second text for the reason.
        if (!std::filesystem::create_directory(std::filesystem::path(QFile::encodeName(each).toStdString()), error)) {
            *reason = error ? QString::fromLocal8Bit(error.message().c_str()) : inTheWay;
            return false;
        }
        made->append(each);
    }
    // The climb stops at anything that exists, a file included. If a file has the folder's own
    // name, nothing was missing and the loop did not run, so it is caught here.
    if (!QFileInfo(folder).isDir()) {
        *reason = inTheWay;
        return false;
    }
    return true;
}

// Writes one file per label, named after it, with the rows of its segments one after another in
// list order. Nothing marks where one segment ends and the next begins, and a row that lies in two
// listed segments is written twice.
bool LabelFileWriter::WriteCombinedData(LabelCollection* labels)
{
    if (!CheckInput(labels))
        return false;
    QStringList names;
    if (!ExportNames(labels, &names))
        return false;
    const Columns columns(m_DataSet);
    const int rows = m_DataSet->GetItemCount();
    const QString time = OwnColumn(QStringLiteral("Time"));
    const int count = labels->GetBehaviorLabelCount();
    StagedFiles files;
    for (int i = 0; i < count; ++i) {
        BehaviorLabel* label = labels->GetBehaviorLabel(i);
        const QString file = m_Path + QLatin1Char('/') + names[i] + QStringLiteral(".txt");
        if (!InsideFolder(file)) {
            m_Error = QStringLiteral("Label name cannot be used as a file name: \"%1\"").arg(label->GetName());
            // A plain return is enough here: unlike the export to separate files, this one makes
            // no folders that would have to be removed.
            return false;
        }
        files.push_back(std::make_unique<ExportSink>(file, SafeFileWriter::Replace::OnPlace));
        ExportSink& out = *files.back();
        out.SetContent(WriteOf("Write Label Collection (Data - Combined)", "the rows of one label's segments"));
        if (!out.Open()) {
            m_Error = StoppedText(out, i + 1, count, QStringList());
            return false;
        }
        WriteTabHeader(out, m_DataSet, time);
        for (int k = 0; k < label->GetLabelCount(); ++k) {
            int from = 0;
            int to = 0;
            ClipRows(label->GetLabel(k)->GetCutSegment(), rows, &from, &to);
            for (int r = from; r < to; ++r) {
                out << CsvCell::Text(m_DataSet->GetRowTime(r), QLatin1Char('\t')) << '\t';
                columns.Write(out, r, '\t');
                out << '\n';
            }
        }
        if (!out.Commit()) {
            m_Error = StoppedText(out, i + 1, count, QStringList());
            return false;
        }
    }
    // Reached only when every label's file is committed, so a label that fails to write leaves the
    // files of all labels as they were.
    return PlaceAll(files);
}

// Writes all rows of the data in order, each with its time, its values and, in the last column,
// the index of its label in the collection. The indexes are worked out for all rows before the
// file is opened.
bool LabelFileWriter::WriteDataWithBehaviors(LabelCollection* labels)
{
    if (!CheckInput(labels))
        return false;
    const int rows = m_DataSet->GetItemCount();
    // Rows that no label covers keep -1.
    std::vector<int> behavior(static_cast<size_t>(rows), -1);
    for (int i = 0; i < labels->GetBehaviorLabelCount(); ++i) {
        BehaviorLabel* label = labels->GetBehaviorLabel(i);
        for (int k = 0; k < label->GetLabelCount(); ++k) {
            int from = 0;
            int to = 0;
            ClipRows(label->GetLabel(k)->GetCutSegment(), rows, &from, &to);
            // Labels are applied in order, so the later one wins where two share rows: with label
            // 0 on 2 to 6 and label 1 on 4 to 8, rows 2 and 3 get 0 and rows 4 to 7 get 1. The
            // maximum turns a reversed range into an empty one.
            std::fill(behavior.begin() + from, behavior.begin() + std::max(from, to), i);
        }
    }
    ExportSink out(m_Path);
    out.SetContent(WriteOf("Write Data Aligned With Behaviors",
                           "the data with a column of the row times and one of the behaviours", true));
    if (!out.Open()) {
        m_Error = out.GetError();
        return false;
    }
    out << ExportSink::NameCell(OwnColumn(QStringLiteral("Time"))) << ',';
    for (int a = 0; a < m_DataSet->GetAttributeCount(); ++a)
        out << ExportSink::NameCell(m_DataSet->GetAttributeName(a)) << ',';
    // Both names the export adds go through OwnColumn, so a data column called "Time" or
    // "Behavior" keeps its heading and the added one gives way.
    out << ExportSink::NameCell(OwnColumn(QStringLiteral("Behavior"))) << '\n';
    const Columns columns(m_DataSet);
    for (int r = 0; r < rows; ++r) {
        out << CsvCell::Text(m_DataSet->GetRowTime(r)) << ',';
        // Ends with a comma after the last value, so the label index follows directly, in line
        // with the header.
        columns.Write(out, r, ',');
        out << behavior[static_cast<size_t>(r)] << '\n';
    }
    if (!out.Commit()) {
        m_Error = out.GetError();
        return false;
    }
    return true;
}
