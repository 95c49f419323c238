#ifndef COLUMNREFERENCE_H
#define COLUMNREFERENCE_H

#include <QString>
#include <QStringList>
#include <QVector>

class DataSet;

// A column that a page or dialog chose earlier (by combo box, by name or by
// an index kept in a calibration), asked again before it is read: is it
// still a column of this data set, does it still carry the name it was
// chosen under, and does it hold one value per row? Columns are renamed,
// removed and appended between the moment a choice is made and the moment
// a button uses it, and a data set may be replaced by another one; a
// reference answers with the first thing that no longer holds, so callers
// need not repeat the comparisons of indices, names and lengths.
//
// The reference remembers the data set it was taken on (when given), the
// index, and the name (when given; an empty name is not compared). It owns
// nothing and reads the data set only when asked. A refusal is a Problem
// value; RefusalText turns a problem into the one message every page
// shows. Each question is O(1) apart from the name comparison.
class ColumnReference
{
public:
    enum class Problem {
        None,         // the column can be read: rows values at Values()
        NoDataSet,    // no data set to read, or the reference names no column
        OtherDataSet, // taken on another data set than the one asked about
        Missing,      // the index is no column of the data set any more
        Renamed,      // the column at that index carries another name now
        WrongLength,  // the column does not hold one value per row
    };

    ColumnReference() = default;
    // The column at index of data; name, when not empty, is the name it was
    // chosen under (a combo box's current text).
    ColumnReference(const DataSet* data, int index, const QString& name = QString());
    // The first column of that exact name (index -1 when there is none).
    static ColumnReference Named(const DataSet* data, const QString& name);

    int GetIndex() const { return m_Index; }
    const QString& GetName() const { return m_Name; }
    const DataSet* GetDataSet() const { return m_DataSet; }

    // What stops reading the column from data now (None when nothing does).
    // A reference taken without a data set accepts any data set.
    Problem Check(const DataSet* data) const;
    bool IsValid(const DataSet* data) const { return Check(data) == Problem::None; }
    // The index when valid on data, else -1.
    int Resolve(const DataSet* data) const { return IsValid(data) ? m_Index : -1; }
    // The column's values (one per row of data) when valid, else null.
    const double* Values(const DataSet* data) const;
    // The same column after other columns were removed or appended (every
    // index after a removed column moves down): this reference while it is
    // still valid on data, else the one column of data that carries the
    // chosen name. No name, no such column or two of that name give a
    // reference that names no column (index -1), so a caller refuses rather
    // than read a neighbour.
    ColumnReference Follow(const DataSet* data) const;
    // Follow for a view that keeps showing the column: it also refuses when
    // two columns of data carry the name, even where one of them still
    // stands at the index (which of the two it showed cannot be told).
    ColumnReference FollowUnique(const DataSet* data) const;
    // FollowUnique for every column a view knew: `before` names the columns
    // at their indices as the view last saw them (its panels, entries,
    // choice); the result gives, per index of `before`, the index of that
    // column in data now, or -1 for one that went (or that two columns now
    // claim). Costs a pass over the names per column.
    static QVector<int> FollowAll(const QStringList& before, const DataSet* data);

    // "Error - Choose <what> of the data set." for a column the user picks;
    // `what` says which ("a speed column", "three compass columns").
    static QString ChooseText(const QString& what);
    // "Error - The column "<name>" is missing; <writer>." for a column an
    // earlier step writes under a fixed name.
    static QString MissingText(const QString& name, const QString& writer);

private:
    const DataSet* m_DataSet = nullptr;
    int m_Index = -1;
    QString m_Name;
};

#endif // COLUMNREFERENCE_H
