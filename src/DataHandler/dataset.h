#ifndef DATASET_H
#define DATASET_H

#include "dataitem.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <memory>
#include <vector>

class MinMaxPyramid;

// The loaded multi-channel time series: attributes (columns) with a name, a
// type and cached single-precision minimum and maximum, and the rows.
//
// Values are stored column by column, contiguously, so that a week of 40 Hz
// samples costs little more than its 8 bytes per value and engines can walk
// a whole attribute at once (GetColumnData). Each row still has its stable
// DataItem object, reachable in constant time both ways (GetItem,
// GetItemIndex).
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
    void AddItem(DataItem* item);
    int GetItemCount() const { return static_cast<int>(m_Items.size()); }
    DataItem* GetItem(int index) const { return m_Items[static_cast<size_t>(index)]; }
    int GetItemIndex(const DataItem* item) const;
    // Inserts a row before position index (0 <= index <= rows); the set takes
    // ownership. Rows shorter than the set are padded with 0.
    void InsertItem(int index, DataItem* item);
    // Inserts count rows of zeros (empty time text) before position index.
    void InsertItems(int index, int count);
    DataItem* FindItem(int attrA, int attrB, int attrC, int attrD, int attrE,
                       double valA, double valB, double valC, double valD, bool useD,
                       double valE, bool useE, int startIndex) const;
    int GetItemIndexByTime(const QString& time) const;

    // Attributes
    void AddAttribute(const QString& name, AttributeType type);
    void RemoveAttribute(int attribute);
    void RemoveAttribute(const QString& name);
    int GetAttributeCount() const { return m_AttributeCount; }
    void SetAttributeCount(int count) { m_AttributeCount = count; }
    QString GetAttributeName(int attribute) const { return m_Names->value(attribute); }
    int GetAttributeIndex(const QString& name) const { return m_Names->indexOf(name); }
    int GetAttributeIndexByType(AttributeType type) const;
    QStringList* GetAttributeNames() const { return m_Names; }
    QList<AttributeType>* GetAttributeTypes() const { return m_Types; }
    void SetAttributeNames(QStringList* names);
    void SetAttributeTypes(QList<AttributeType>* types);

    // Value ranges
    void ComputeMinMax();
    float GetMaxValue(int attribute) const;
    float GetMinValue(int attribute) const;
    double GetAxisMax(int attribute) const;
    double GetAxisMin(int attribute) const;
    bool HasBaseline(int attribute) const { return m_Baselines.value(attribute, false); }
    void SetAxisRanges(const QHash<int, QPair<double, double>>& ranges) { m_AxisRanges = ranges; }
    QHash<int, QPair<double, double>> GetAxisRanges() const { return m_AxisRanges; }
    void SetBaselines(const QHash<int, bool>& baselines) { m_Baselines = baselines; }
    QHash<int, bool> GetBaselines() const { return m_Baselines; }

    int GetSamplingRate() const { return m_SamplingRate; }
    void SetSamplingRate(int rate) { m_SamplingRate = rate; }

    // Bulk access for engines and readers.
    // The values of one attribute, one per row; null when no row holds it.
    // Valid until the next change of rows or attributes.
    const double* GetColumnData(int attribute) const;
    // Number of rows that hold a value of the attribute (normally the row count).
    int GetColumnLength(int attribute) const;
    double GetValue(int row, int attribute) const { return m_Columns[attribute][row]; }
    void Reserve(int rows);
    // Appends one row holding the given values (time text empty).
    void AppendRow(const double* values, int count);
    // Appends whole columns to an empty set: one DataItem per row is created.
    // Every column must have the same length.
    void AdoptColumns(std::vector<std::vector<double>>&& columns);
    // Sets every row's time text to its 1-based row number.
    void SetRowNumberTimes();
    // Appends an attribute together with its whole column (one value per
    // row, in row order), without a pass over the row objects. Refused (false,
    // nothing changed) when the column length is not the row count or when an
    // earlier attribute lacks values for some rows.
    bool AddAttributeColumn(const QString& name, AttributeType type, std::vector<double>&& values);
    // Counts every change of values, rows or attributes, so that caches built
    // from the values know when to rebuild.
    quint64 GetRevision() const { return m_Revision; }
    void Touch() { ++m_Revision; }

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

private:
    friend class DataItem;

    DataItem* NewRow();
    void Renumber(int from);
    int RowValueCount(int row) const;
    void AddRowValue(int row, double value);
    void RemoveRowValue(int row, int index);
    QString RowTime(const DataItem* item) const;
    void SetRowTime(DataItem* item, const QString& time);
    void Attach(DataItem* item);

    int m_AttributeCount = 0;
    std::vector<float> m_MaxValues;
    std::vector<float> m_MinValues;
    QHash<int, QPair<double, double>> m_AxisRanges;
    QStringList* m_Names = nullptr;
    QList<AttributeType>* m_Types = nullptr;
    QHash<int, bool> m_Baselines;
    int m_SamplingRate = 40;

    std::vector<std::vector<double>> m_Columns;
    std::vector<DataItem*> m_Items;       // row order
    // Rows created by the set itself live in large blocks, built in place:
    // blocks that grow from 4 Ki to 1 Mi rows, so a small set stays small
    // and a week of samples costs a few dozen allocations, not a million.
    struct RowBlockDeleter
    {
        size_t count = 0;
        size_t capacity = 0;
        void operator()(DataItem* rows) const;
    };
    using RowBlock = std::unique_ptr<DataItem, RowBlockDeleter>;
    std::vector<RowBlock> m_OwnRows;
    DataItem* AllocateRow(int row);
    std::vector<DataItem*> m_Adopted;     // rows handed over with AddItem/InsertItem
    QHash<const DataItem*, QString> m_OtherTimes; // time texts that are not row numbers
    quint64 m_Revision = 0;

    struct ColumnSummaries;
    std::unique_ptr<ColumnSummaries> m_Summaries;
};

inline double DataItem::GetValue(int attribute) const
{
    if (m_Set)
        return m_Set->m_Columns[static_cast<size_t>(attribute)][static_cast<size_t>(m_Row)];
    return m_Detached->values[static_cast<size_t>(attribute)];
}

#endif // DATASET_H
