#ifndef DATASET_H
#define DATASET_H

#include "datachanges.h"
#include "dataitem.h"
#include "rowtimes.h"

#include "Common/sourcerecord.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <atomic>
#include <limits>
#include <memory>
#include <vector>

class MinMaxPyramid;

// A column's finite range, as DataSet keeps it (DataSet::MeasureRange).
struct ValueRange
{
    double minimum = double(std::numeric_limits<float>::max());
    double maximum = -double(std::numeric_limits<float>::max());
};

// The loaded multi-channel time series: attributes (columns) with a name, a
// type and cached minimum and maximum (double, as the values), and the rows.
//
// Values are stored column by column, contiguously, so that a week of 40 Hz
// samples costs its 8 bytes per value and engines can walk a whole attribute
// at once (GetColumnData). Time texts are kept by row, as runs (RowTimes).
// A row's DataItem object is made only when someone asks for it (GetItem),
// together with the other rows of its page of kPageRows, and from then on it
// is the same object for that row, reachable in constant time both ways
// (GetItem, GetItemIndex). A set read from a file and used through the
// column calls makes none.
//
// The set also owns the min/max summaries of its columns (GetColumnSummary):
// one per attribute and revision, built on the first request and handed to
// every view that draws the column, instead of one per drawn line.
class DataSet
{
public:
    DataSet();
    DataSet(int attributeCount, QStringList* names, QList<AttributeType>* types);
    ~DataSet();

    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // Rows
    // The set takes the row (and frees it when a reading refuses it).
    void AddItem(DataItem* item);
    int GetItemCount() const { return m_RowCount; }
    // The row's object, made on the first request; null outside the rows.
    // Safe to call from several threads while the set does not change.
    inline DataItem* GetItem(int index) const;
    int GetItemIndex(const DataItem* item) const;
    // Inserts a row before position index (0 <= index <= rows); the set takes
    // ownership (and frees it when a reading refuses it). Rows shorter than
    // the set are padded with 0.
    bool InsertItem(int index, DataItem* item);
    // Inserts count rows of zeros (empty time text) before position index.
    bool InsertItems(int index, int count);
    // Removes the rows index .. index + count - 1 (refused, nothing changed,
    // unless 0 <= index and index + count <= rows); the rows below move up
    // with their objects and time texts. An object of a removed row keeps
    // its values and time text, detached from the set. The value ranges are
    // brought up to date when the change is taken (TakeChanges), or by
    // ComputeMinMax.
    bool RemoveItems(int index, int count);
    DataItem* FindItem(int attrA, int attrB, int attrC, int attrD, int attrE, double valA, double valB, double valC,
                       double valD, bool useD, double valE, bool useE, int startIndex) const;
    int GetItemIndexByTime(const QString& time) const;

    // Attributes
    // Each change of the columns below is refused (false, nothing changed)
    // while work reads the set (BeginReading).
    bool AddAttribute(const QString& name, AttributeType type);
    bool RemoveAttribute(int attribute);
    bool RemoveAttribute(const QString& name);
    int GetAttributeCount() const { return m_AttributeCount; }
    void SetAttributeCount(int count);
    QString GetAttributeName(int attribute) const { return m_Names->value(attribute); }
    int GetAttributeIndex(const QString& name) const { return m_Names->indexOf(name); }
    int GetAttributeIndexByType(AttributeType type) const;
    QStringList* GetAttributeNames() const { return m_Names; }
    QList<AttributeType>* GetAttributeTypes() const { return m_Types; }
    // Take the list (and free it when a reading refuses it).
    bool SetAttributeNames(QStringList* names);
    bool SetAttributeTypes(QList<AttributeType>* types);

    // Value ranges
    void ComputeMinMax();
    // The range of one attribute only, for a column just added or rewritten;
    // the others keep theirs. Where the ranges were never computed for the
    // other attributes this is ComputeMinMax().
    void ComputeMinMax(int attribute);
    // The data range of the last ComputeMinMax, exactly as the column holds
    // its extremes. A column without a finite value (or a set whose ranges
    // were never computed) reports kNoRange as minimum and -kNoRange as
    // maximum.
    double GetMaxValue(int attribute) const;
    double GetMinValue(int attribute) const;
    // The largest finite single-precision value: the start of every range,
    // and the bound of every range, so that a caller narrowing a range to
    // float still gets finite numbers.
    static constexpr double kNoRange = double(std::numeric_limits<float>::max());
    double GetAxisMax(int attribute) const;
    double GetAxisMin(int attribute) const;
    bool HasBaseline(int attribute) const { return m_Baselines.value(attribute, false); }
    void SetAxisRanges(const QHash<int, QPair<double, double>>& ranges);
    QHash<int, QPair<double, double>> GetAxisRanges() const { return m_AxisRanges; }
    void SetBaselines(const QHash<int, bool>& baselines);
    QHash<int, bool> GetBaselines() const { return m_Baselines; }

    int GetSamplingRate() const { return m_SamplingRate; }
    void SetSamplingRate(int rate) { m_SamplingRate = rate; }

    // The file the set was read from and the reading's record of what of it
    // the set does not hold (SourceRecord), kept where every write passes
    // (ReplaceGate), so that any writer about to replace that file names
    // what of it the write will not hold first. Empty for a set no file
    // gave; let go once a file of another kind has taken its place.
    void SetSource(const SourceRecord& record);
    SourceRecord GetSource() const;
    QString GetSourceFile() const { return GetSource().path; }

    // Bulk access for engines and readers.
    // The values of one attribute, one per row; null when no row holds it.
    // Valid until the next change of rows or attributes.
    const double* GetColumnData(int attribute) const;
    // Number of rows that hold a value of the attribute (normally the row count).
    int GetColumnLength(int attribute) const;
    double GetValue(int row, int attribute) const { return m_Columns[attribute][row]; }
    // What GetItem(row)->GetValueCount(), GetTime() and SetTime(time) give
    // and do, without making the row's object.
    int GetValueCount(int row) const;
    QString GetRowTime(int row) const { return m_Times.Get(row); }
    // Whether every row's time text is its own (RowTimes::Distinct): then a
    // row is found again by its time text alone.
    bool HasDistinctRowTimes() const { return m_Times.Distinct(m_RowCount); }
    void SetRowTime(int row, const QString& time);
    // Row objects made so far (for tests and benchmarks).
    int GetItemObjectCount() const;
    void Reserve(int rows);
    // Appends one row holding the given values (time text empty).
    bool AppendRow(const double* values, int count);
    // Appends whole columns to an empty set (no row objects are made). Every
    // column must have the same length.
    void AdoptColumns(std::vector<std::vector<double>>&& columns);
    // Sets every row's time text to its 1-based row number.
    void SetRowNumberTimes();
    // Appends an attribute together with its whole column (one value per
    // row, in row order), without a pass over the row objects. Refused (false,
    // nothing changed) when the column length is not the row count or when an
    // earlier attribute lacks values for some rows.
    // With `measured` (MeasureRange of the same values), the column's range
    // is taken as measured, without a pass here.
    bool AddAttributeColumn(const QString& name, AttributeType type, std::vector<double>&& values,
                            const ValueRange* measured = nullptr);
    // Replaces every value of an attribute's full column (count must be the
    // row count) in place, one copy, and recomputes that column's range.
    // False, nothing changed, otherwise.
    bool SetColumnValues(int attribute, const double* values, int count, const ValueRange* measured = nullptr);
    // The same without a copy: `values` (one per row) becomes the column's
    // array and receives the values the column held, for the caller to keep
    // or free (a week of rows is 190 MB: a rewrite costs no pass while the
    // window waits). Pointers to the column's values (GetColumnData) are not
    // valid after it, as after any change of the set. False, nothing
    // changed, where SetColumnValues refuses.
    bool SwapColumnValues(int attribute, std::vector<double>& values, const ValueRange* measured = nullptr);
    // The range ComputeMinMax(attribute) finds in a column of these values
    // (kNoRange and its negative when none is finite). A pure pass: work
    // measures the columns it made on its own thread, and the set then takes
    // them with their range (AddAttributeColumn, SetColumnValues) without a
    // pass while the window waits.
    static ValueRange MeasureRange(const double* values, size_t count);
    // The range the set holds for a column where it is current (it is kept
    // with every change of values; a change of rows leaves it to be
    // measured again): what MeasureRange of the column gives, without a
    // pass. False otherwise.
    bool HeldRange(int attribute, ValueRange* range) const;
    // Counts every change of values, rows or attributes, so that caches built
    // from the values know when to rebuild.
    quint64 GetRevision() const { return m_Revision; }
    void Touch() { ++m_Revision; }
    // The revision of what the set holds: a change gives a number never
    // given before, and a restored checkpoint gives back the number its
    // Begin saw, so that the owner can tell whether the set differs from
    // what it wrote to a file (a cancelled run does not).
    quint64 GetContentRevision() const { return m_Revision == m_RestoredRevision ? m_RestoredContent : m_Revision; }
    // Work undone through the other calls (a cancelled wizard run taken
    // back) left the set holding exactly what it held at content revision
    // `content`: GetContentRevision gives that number until the next change.
    void RestoreContentRevision(quint64 content)
    {
        m_RestoredRevision = m_Revision;
        m_RestoredContent = content;
    }

    // A checkpoint of the attributes, for work that may be cancelled as a
    // whole while nothing else changes the set (the dead-reckoning wizard,
    // which is modeless, keeps a record of its own run instead:
    // DRRunRecord). From BeginColumnCheckpoint on, a column
    // the set removes (RemoveAttribute) is kept instead of freed, and one it
    // overwrites (SetColumnValues) has its old values copied first, so that
    // RestoreColumnCheckpoint can put every attribute back as it was: names,
    // types, values, ranges, axis ranges and baselines, in their order;
    // attributes added since go. Memory: the columns of the checkpoint that
    // were removed or overwritten, until it ends. A change of the rows (or of
    // the whole name or type list) cannot be put back: it ends the
    // checkpoint.
    //
    // One checkpoint at a time. Begin gives its id (never 0; 0 when one is
    // open or a column is not whole), and only that id restores or ends it.
    quint64 BeginColumnCheckpoint();
    bool HasColumnCheckpoint(quint64 id) const;
    // False, nothing changed, when id is not the open checkpoint. Ends it.
    bool RestoreColumnCheckpoint(quint64 id);
    // Keeps the attributes as they are and frees what the checkpoint kept.
    void EndColumnCheckpoint(quint64 id);

    // Long work keeps what it reads. Work that reads the set while the
    // event loop runs (a brush, a cut, a save, a search, a wizard step on a
    // worker thread or in slices) declares it for as long as it runs, most
    // simply through a DataReading (datareading.h): the columns it reads, or
    // the whole set. Meanwhile the set itself refuses, whoever calls (a
    // wizard's Cancel, Next or re-run, a derived step, a menu):
    // - every change of its columns or rows (a column added, removed or put
    //   back, rows in or out, the name or type list), since work finds its
    //   columns by their place and reads them by pointer;
    // - a rewrite of the values or time texts of what a reading keeps
    //   (SetColumnValues, DataItem::SetValue; a whole-set reading keeps
    //   every column and the time texts).
    // A refused call changes nothing and returns false; GetRefusedBy() then
    // names the work, and GetReadingWork() asks before acting, so that the
    // caller can tell the user which work runs and that the change waits
    // until it has returned. Readings are begun and ended on the thread that
    // changes the set (the GUI thread); the check costs one atomic load when
    // nothing reads.
    static constexpr int kColumnsOrRows = -1;
    // Gives the reading's id (never 0). `work` is the name the user knows
    // the work by (empty: the running work's progress title); no columns
    // means the whole set.
    quint64 BeginReading(const QString& work, const std::vector<int>& columns = {});
    // The reading keeps one more column (a column checked before it is read).
    void AddToReading(quint64 id, int attribute);
    void EndReading(quint64 id);
    bool IsBeingRead() const { return m_ReadingCount.load(std::memory_order_acquire) > 0; }
    // The work that keeps the set from a rewrite of `attribute`'s values,
    // or (kColumnsOrRows) from a change of its columns or rows; empty when
    // none does.
    QString GetReadingWork(int attribute = kColumnsOrRows) const;
    // The work that refused the last refused change.
    QString GetRefusedBy() const { return m_RefusedBy; }

    // The min/max summary of an attribute's column (GetColumnData over
    // GetColumnLength rows), shared by every caller until the revision
    // changes: the first request after a change builds a new one (a pass over
    // the column, about 2/3 byte per row) and the set lets go of all older
    // ones. A caller that keeps the pointer keeps its summary alive across
    // changes, but must ask again before reading values of a newer revision.
    // Null for an attribute without values. Safe to call from several
    // threads; the set must not change meanwhile, as for GetColumnData.
    std::shared_ptr<const MinMaxPyramid> GetColumnSummary(int attribute) const;
    // Summaries built so far (for tests and benchmarks).
    quint64 GetColumnSummaryBuilds() const;

    // Announcements of change. Whatever changes the set (values rewritten in
    // place, columns added, removed or restored, rows inserted, the whole set
    // replaced, a user's axis range) is recorded for every observer, and the
    // observer is told on the first change after it last took its record,
    // so that it can look once per burst of changes (a queued call).
    // TakeChanges hands the record over, after bringing the value ranges of
    // columns rewritten through their rows (DataItem::SetValue) or grown by
    // inserted rows up to date. The set owns no observer and tells each that
    // it goes; an observer must not add or remove observers while told.
    void AddObserver(DataSetObserver* observer);
    void RemoveObserver(DataSetObserver* observer);
    DataChanges TakeChanges(DataSetObserver* observer);

    // Rows whose objects are made together.
    static constexpr int kPageShift = 12;
    static constexpr int kPageRows = 1 << kPageShift;

private:
    friend class DataItem;

    struct RowPage
    {
        RowPage();
        std::atomic<DataItem*> items[kPageRows];
    };
    struct RowObjects;

    // The slow part of GetItem: makes the missing objects of the row's page.
    DataItem* MakeItems(int index) const;
    // New rows at the end, without objects yet.
    void AddRows(int count);
    // Makes room for count rows before row index: the objects of the rows
    // from index on move down with their rows.
    void ShiftRows(int index, int count);
    void PlaceItem(int row, DataItem* item);
    void EnsurePages(int rows);
    void AddRowValue(int row, double value);
    void RemoveRowValue(int row, int index);
    void Attach(DataItem* item);

    int m_AttributeCount = 0;
    std::vector<double> m_MaxValues;
    std::vector<double> m_MinValues;
    QHash<int, QPair<double, double>> m_AxisRanges;
    QStringList* m_Names = nullptr;
    QList<AttributeType>* m_Types = nullptr;
    QHash<int, bool> m_Baselines;
    int m_SamplingRate = 40;

    std::vector<std::vector<double>> m_Columns;
    int m_RowCount = 0;
    size_t m_ReservedRows = 0; // what Reserve asked for, for columns made later
    RowTimes m_Times;
    // One slot per page of rows: null until a row object of the page is
    // made. Grown only by changes of the rows, which no reader overlaps.
    std::unique_ptr<std::atomic<RowPage*>[]> m_Pages;
    size_t m_PageCapacity = 0;
    std::unique_ptr<RowObjects> m_RowObjects; // owns pages and objects
    quint64 m_Revision = 0;

    struct ColumnSummaries;
    std::unique_ptr<ColumnSummaries> m_Summaries;

    struct ColumnCheckpoint;
    std::unique_ptr<ColumnCheckpoint> m_Checkpoint;
    quint64 m_CheckpointsBegun = 0;
    // After a restore: the revision it left and the content revision it put back.
    quint64 m_RestoredRevision = ~quint64(0);
    quint64 m_RestoredContent = 0;
    // Row or list changes: the open checkpoint (if any) ends.
    void DropCheckpoint();

    struct Reading
    {
        quint64 id = 0;
        QString work;
        std::vector<int> columns; // empty: the whole set
    };
    std::vector<Reading> m_Readings;
    std::atomic<int> m_ReadingCount{0};
    quint64 m_LastReading = 0;
    QString m_RefusedBy;
    // True (and the work named in m_RefusedBy) when a reading refuses the change.
    bool Refused(int attribute = kColumnsOrRows);
    bool RefusedTimes();
    static QString WorkName(const QString& work);

    struct Watcher
    {
        DataSetObserver* observer;
        DataChanges pending;
    };
    std::vector<Watcher> m_Observers;
    // Columns whose range no longer holds their values (rewritten row by row).
    std::vector<int> m_StaleRanges;
    template <typename Record>
    void Announce(Record record);
    // Stores a column's range (ComputeMinMax(attribute) without the pass).
    void StoreRange(int attribute, const ValueRange& range);
    // A column's values were replaced whole: a new revision, its range (the
    // one measured, or a pass), and the observers told.
    void ColumnRewritten(int attribute, const ValueRange* measured);
    // A value of the column changed through its row (DataItem).
    void NoteValues(int attribute);
    void NoteAllValues();
    void NoteRows(int first, int count, bool inserted);
    void NoteColumns();
};

inline DataItem* DataSet::GetItem(int index) const
{
    if (index < 0 || index >= m_RowCount)
        return nullptr;
    const RowPage* page = m_Pages[static_cast<size_t>(index) >> kPageShift].load(std::memory_order_acquire);
    if (page) {
        DataItem* item = page->items[index & (kPageRows - 1)].load(std::memory_order_acquire);
        if (item)
            return item;
    }
    return MakeItems(index);
}

inline double DataItem::GetValue(int attribute) const
{
    if (m_Set)
        return m_Set->m_Columns[static_cast<size_t>(attribute)][static_cast<size_t>(m_Row)];
    return m_Detached->values[static_cast<size_t>(attribute)];
}

#endif // DATASET_H
