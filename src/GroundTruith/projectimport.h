#ifndef PROJECTIMPORT_H
#define PROJECTIMPORT_H

#include "GroundTruith/groundtruithreader.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <map>
#include <set>
#include <tuple>
#include <utility>

class BehaviorLabel;
class CutCollection;
class CutSegment;
class DataSet;
class LabelCollection;
class ProgressReporter;

// What File > "Import Project" would add to the open work, worked out before
// anything changes, so that the main window can refuse a file that is no
// project of this data or ask before it makes many groups; Cut() then makes
// the segments.
//
// Read() takes the file's matched records as the reader hands them over
// (GroundTruithReader::SetMatchedSink) and keeps a record only when it can
// be cut: it lies inside one unlabelled segment, overlaps no record taken
// before it, and is not a segment its label already lists (a project read
// back into the data it came from). The records taken overlap nowhere, so
// what the import holds is bounded by the rows, whatever the file holds; a
// name is kept only with a record taken, so a behaviour none of whose
// records can be cut makes no group. The borrowed collections are not
// changed until Cut().
//
// A file is known for a project by the shape of its lines (a label name and
// two times, GroundTruithReader::SetProjectRecordsOnly), never by how many
// of its numbers happen to name rows: a logger of counts at rest names rows
// on nearly every line. A file of another shape, an empty one, and one
// without a single project line are refused (IsProject, GetRefusal) with
// nothing kept; so is one most of whose records name no rows of the data
// (IsForeign: the project of other data).
class ProjectImport
{
public:
    // Up to this many records a file may drop most of its lines and is
    // still imported (with a word on what was dropped): a short hand-made
    // file, not the project of other data.
    static constexpr qint64 kFewRecords = 10;

    ProjectImport(DataSet* data, CutCollection* cuts, LabelCollection* labels);

    // False when the file cannot be read (GetError). A file read whole, or
    // refused for its shape, or a read cancelled through the progress
    // reporter (borrowed, may be null) gives true.
    bool Read(const QString& path, ProgressReporter* progress = nullptr);
    QString GetError() const { return m_Error; }
    bool WasCancelled() const { return m_Cancelled; }

    // Whether the file is a project of this data that the import may take
    // (its records may still all be left out); when not, GetRefusal says
    // why in plain words, ending in "Nothing was imported."
    bool IsProject() const;
    QString GetRefusal() const;

    // Most of the file's records name no rows of the data: it is no project
    // of this data. GetForeignText says so in plain words, with the counts.
    bool IsForeign() const;
    QString GetForeignText() const;

    // The names of the records taken, in the order of their first one, and
    // for each the label of that name already there (null: a new group).
    QStringList GetNames() const { return m_Names; }
    BehaviorLabel* GetExistingLabel(int name) const { return m_Existing.at(name); }
    int GetNewGroupCount() const;
    int GetSegmentCount() const { return static_cast<int>(m_Taken.size()); }

    // Cuts the records taken, in file order, as unlabelled segments; per
    // name, the segments made. A record that still cannot be cut is counted
    // with the ones left out.
    QList<QList<CutSegment*>> Cut();

    // A sentence for each kind of record not imported (empty: none).
    QStringList GetDroppedTexts() const;
    // Records that name rows but were not taken: across a segment boundary,
    // or inside a labelled segment, a result or a record taken before.
    int GetCrossingCount() const { return m_Crossing; }
    int GetLeftOutCount() const { return m_InLabelled; }
    // Records naming a segment that their group lists already.
    int GetHeldCount() const { return m_AlreadyHeld; }

    // The most bytes the import held at once: the reader's own and the
    // records taken, with their names (for tests and benchmarks).
    qint64 GetPeakWorkingBytes() const;
    const GroundTruithReader::Dropped& GetReaderDropped() const { return m_ReaderDropped; }
    qint64 GetMatchedCount() const { return m_Matched; }

private:
    struct Taken
    {
        int name;
        qint64 order; // in the file
    };
    using Interval = std::pair<int, int>; // first and last row

    void Take(QStringView name, int start, int end);
    // The one segment holding the rows from start to end, or null.
    CutSegment* Holding(int start, int end) const;
    // The record taken that the interval overlaps, or end().
    std::map<Interval, Taken>::const_iterator Overlapping(const Interval& interval) const;
    int NameIndex(const QString& name);
    qint64 HeldBytes() const;
    // Lines in the shape of a project record, whether they name rows or not.
    qint64 ProjectRecordCount() const;

    DataSet* m_Data;
    CutCollection* m_Cuts;
    LabelCollection* m_Labels;
    QString m_Error;
    QString m_FileName;
    QString m_NotProject; // the reader's word on a line of another shape
    bool m_Cancelled = false;

    QHash<QString, BehaviorLabel*> m_LabelByName;                // lower-cased name, first label
    std::set<std::tuple<const BehaviorLabel*, int, int>> m_Held; // what the labels list already
    QStringList m_Names;
    QHash<QString, int> m_NameIndex;
    QList<BehaviorLabel*> m_Existing;
    qint64 m_NameBytes = 0;
    std::map<Interval, Taken> m_Taken;
    qint64 m_Order = 0;

    GroundTruithReader::Dropped m_ReaderDropped;
    qint64 m_Matched = 0;
    qint64 m_ReaderPeakBytes = 0;
    int m_Crossing = 0;
    int m_InLabelled = 0;
    int m_AlreadyHeld = 0;
};

#endif // PROJECTIMPORT_H
