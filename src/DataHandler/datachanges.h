#ifndef DATACHANGES_H
#define DATACHANGES_H

#include <QVector>

class DataSet;

// What changed in a data set since a watcher last looked, as a view needs it
// to show the data as it now is: the columns whose values were rewritten in
// place, whether columns were added, removed, renamed or restored (a view
// then finds its columns again by name), the rows inserted or removed in
// order (a view that shows a stretch of rows moves it with its rows), and
// whether the set was replaced as a whole (nothing a view knew holds).
//
// A record is filled by the data set (DataSet::TakeChanges hands it over)
// and read by the views; it costs a few integers per kind of change, not per
// changed value: a column rewritten a million times is one entry.
class DataChanges
{
public:
    struct RowChange
    {
        int first = 0; // the first row inserted, or the first removed, as the rows stood then
        int count = 0;
        bool inserted = true;
    };

    bool IsEmpty() const;

    // Columns whose values changed in place, by their index now, ascending.
    const QVector<int>& GetValueColumns() const { return m_ValueColumns; }
    bool ValuesChanged(int column) const;
    // Columns added, removed, renamed, retyped or restored.
    bool ColumnsChanged() const { return m_Columns; }
    // Rows inserted or removed, in the order it happened.
    const QVector<RowChange>& GetRowChanges() const { return m_Rows; }
    bool RowsChanged() const { return !m_Rows.isEmpty(); }
    // The whole set was replaced (its names list, or all its columns).
    bool Replaced() const { return m_Replaced; }
    // A user's axis range or baseline changed.
    bool AxisRangesChanged() const { return m_AxisRanges; }
    // Row time texts changed.
    bool TimesChanged() const { return m_Times; }

    // Where a row of before the changes is now; -1 when it was removed.
    int MapRow(int row) const;
    // A stretch of rows of before, moved with its rows; rows removed inside
    // it shorten it. False when none of its rows is left.
    bool MapRange(int* from, int* to) const;

    // Whether a view of `columns` (indices now, as followed) must draw anew:
    // their values, the rows, the axis ranges or the set changed.
    bool Touches(const QVector<int>& columns) const;
    // Whether what a view of `columns` read from the rows is no longer what
    // they hold: their values, the rows or the whole set changed (not other
    // columns, names or axis ranges). A view that built something costly
    // from the values (a track, points, lines) builds again only then.
    bool ChangesData(const QVector<int>& columns) const;

    // Recording (the data set's side).
    void AddValues(int column);
    void AddAllValues(int columnCount);
    void AddColumnsChanged() { m_Columns = true; }
    // A column removed: it leaves the value list, later ones move down.
    void RemoveColumn(int column);
    void AddRows(int first, int count, bool inserted);
    void SetReplaced() { m_Replaced = true; }
    void SetAxisRangesChanged() { m_AxisRanges = true; }
    void SetTimesChanged() { m_Times = true; }

private:
    QVector<int> m_ValueColumns;
    QVector<RowChange> m_Rows;
    bool m_Columns = false;
    bool m_Replaced = false;
    bool m_AxisRanges = false;
    bool m_Times = false;
};

// Told by a data set that it changed, and that it goes. The set keeps a
// record of changes per observer and tells it on the first change after
// it last took them (so an observer that schedules one look per telling
// looks once per burst of changes), on the thread that changes the set.
class DataSetObserver
{
public:
    virtual ~DataSetObserver() = default;

protected:
    friend class DataSet;
    virtual void DataSetChanged(DataSet* data) = 0;
    virtual void DataSetDeleted(DataSet* data) = 0;
};

#endif // DATACHANGES_H
