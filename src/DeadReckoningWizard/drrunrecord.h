#ifndef DRRUNRECORD_H
#define DRRUNRECORD_H

#include "DataHandler/dataset.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class CutCollection;

// Columns fitted to some of the columns a step writes: the four columns of a
// GPS correction were fitted to a track and its fixes. Once what they were
// fitted to is written over they say nothing any more, so they are emptied
// in place (every value NaN, "no value") with it, and no column moves.
struct DRFittedColumns
{
    enum Kind { Nothing, Track, Fixes };
    // What they were fitted to, for the question that names them.
    Kind kind = Nothing;
    // Their standard names.
    QStringList names;
    // The standard names, among those the step writes, they were fitted to:
    // a column that merely shares a name with one of them goes only with
    // these, never because the step wrote over some other column.
    QStringList to;

    // The columns a GPS correction writes ("Corrected_Latitude",
    // "Corrected_Longitude", "Heading Offset", "Speed Coefficent"), fitted
    // to the positions `to` of a track or of the fixes.
    static DRFittedColumns Correction(Kind kind, const QStringList& to);
};

// What one run of the dead-reckoning wizard did to the open data set, so
// that Cancel takes back exactly that and nothing the user did meanwhile
// (the wizard is modeless: a column derived in the main window while it is
// open is the user's, not the run's).
//
// The record keeps, in the order they happened: the columns the run added,
// the old values of every column it wrote over that it had not added itself
// (once, the first time), and the rows a merge of a second logger added in
// front and at the end, with the columns that merge added. TakeBack undoes
// them from the last to the first, through the data set's public calls, so
// the views hear of every change. What cannot be put back exactly (a column
// the run wrote over is gone; segments were cut or labelled on the merged
// rows) stays, and TakeBack says what and why.
//
// It also holds the run's rule for names: a step writes its standard name
// ("VeDBA") over a column only where this run wrote that column. A column of
// that name that the run did not write (the user's own, or an earlier
// run's) is asked about first; the default answer keeps it and names the
// run's column apart ("VeDBA_2", ColumnNames::Apart), and from then on the
// run writes and reads that name: the pages find their inputs through
// ColumnName. DRColumnWriter and LoggerDataMerge consult the record of the
// data set they write (Of); with none (engine code outside a run) they
// write as they always did.
//
// Records register themselves by data set; where two wizards are open on
// one data set, the one activated last (Activate: on every page change and
// when its window becomes active) takes the writes.
class DRRunRecord
{
public:
    enum class Answer { Replace, Apart };
    // Asked when a step would write the columns `taken` that this run did
    // not write: Replace writes over them and empties `emptied` (the
    // columns fitted to what goes, the run's own and those beside the
    // taken ones), Apart names the run's own `apart` instead and leaves
    // every column the run did not write as it is. Nothing else changes on
    // either answer. Without an asker the answer is Apart.
    struct Question
    {
        QStringList taken;
        QStringList apart;
        QStringList emptied;
        DRFittedColumns::Kind fittedTo = DRFittedColumns::Nothing;
    };
    using Asker = std::function<Answer(const Question& question)>;
    // What a write does, decided before anything changes: the column each
    // name goes to, and the columns emptied beside them (each present in
    // the data set). The writer applies exactly this, so the question and
    // the write cannot say different things.
    struct Plan
    {
        QStringList targets;
        QStringList emptied;
    };

    // cuts may be null (no segments move with merged rows).
    DRRunRecord(DataSet* data, CutCollection* cuts);
    ~DRRunRecord();
    DRRunRecord(const DRRunRecord&) = delete;
    DRRunRecord& operator=(const DRRunRecord&) = delete;

    void SetAsker(Asker asker) { m_Asker = std::move(asker); }
    void SetCutCollection(CutCollection* cuts) { m_Cuts = cuts; }
    // This record takes the writes to its data set from now on.
    void Activate();
    // The live record of a data set (the one activated last), or null.
    static DRRunRecord* Of(const DataSet* data);

    DataSet* GetDataSet() const { return m_Data; }
    // The name this run writes and reads for a standard name: the name
    // itself, or the one it named its own column apart with.
    QString NameOf(const QString& standard) const { return m_Names.value(standard, standard); }
    // The same through the data set's live record (the name itself without
    // one), and its column index (-1 when the data set has no such column).
    static QString ColumnName(const DataSet* data, const QString& standard);
    static QString ColumnName(const DataSet* data, int id);
    static int ColumnIndex(const DataSet* data, int id);

    // For the writers. Where each of `names` goes: for every name the run's
    // own column, or a free name, or (asked) a column the run did not
    // write. Of the `fitted` columns present, the run's own are emptied,
    // and one the run did not write only where the question named it: it
    // lies beside a column the user let the run write over that it was
    // fitted to. Records nothing yet.
    Plan Claim(const QStringList& names, const DRFittedColumns& fitted = DRFittedColumns());
    bool IsOwn(const QString& name) const { return m_Own.contains(name); }
    // A change of the run begins and ends: whatever changed the data set in
    // between was the user's (the take-back then leaves it unsaved).
    void BeginChange();
    void EndChange();
    // The run wrote over the column at `attribute` in place; `old` holds the
    // values it had (DataSet::SwapColumnValues gave them back) and `range`
    // (may be null) their range as the set held it: kept the first time for
    // a column the run did not add, else let go. Cancel puts them back
    // without a pass over them where the range was given.
    void WroteOver(int attribute, std::vector<double>&& old, const ValueRange* range = nullptr);
    // The run added a column; `merge` names the rows entry of the merge that
    // added it (the index RowsAdded gave), -1 for none.
    void Added(const QString& name, int merge = -1);
    // A merge added `front` rows before the first row and `back` after the
    // last one to a set of `rowsBefore` rows. Gives the entry's index.
    int RowsAdded(int front, int back, int rowsBefore);

    // Whether the run changed anything.
    bool IsEmpty() const { return m_Journal.empty(); }
    // The work that keeps the data set from taking the run back now (it
    // reads the set, DataSet::BeginReading); empty when TakeBack can run.
    QString KeptBy() const;
    // Undoes the run from its last change to its first, then forgets it.
    // While work reads the set (KeptBy) nothing is undone and the record
    // stays: false, and *notes names the work.
    // True when everything was put back; otherwise *notes says, one line
    // each, what stays and why. When nothing else changed the data set
    // meanwhile, its content revision is the one the run began with again
    // (nothing is left to save that was not before).
    bool TakeBack(QStringList* notes);

private:
    struct Entry
    {
        enum Kind { AddedColumn, KeptValues, AddedRows } kind = AddedColumn;
        QString name;
        std::vector<double> values;
        ValueRange range;
        bool ranged = false;
        int front = 0;
        int back = 0;
        int rowsBefore = 0;
        int merge = -1;
    };

    // Whether the rows of the merge entry `index` can go now (decided once).
    bool RowsCanGo(size_t index, QStringList* notes);

    DataSet* m_Data;
    CutCollection* m_Cuts;
    Asker m_Asker;
    std::vector<Entry> m_Journal;
    std::vector<int> m_RowsFate;     // per entry: -1 undecided, 0 stay, 1 go
    QHash<QString, QString> m_Names; // standard name -> the run's own name
    QSet<QString> m_Own;             // columns this run added or wrote over
    QSet<QString> m_Consented;       // columns the user let the run write over
    quint64 m_StartContent = 0;
    quint64 m_Seen = 0;
    bool m_Foreign = false;
};

#endif // DRRUNRECORD_H
