#ifndef SEGMENTTABLEMODEL_H
#define SEGMENTTABLEMODEL_H

#include <QAbstractTableModel>
#include <QColor>
#include <QSet>
#include <QVector>

class CutSegment;
class DataSet;

// The rows of a results or label table: one segment each, with the data
// set, attribute, row range and colour its sparkline draws. Column 0 is the
// sparkline, column 1 the accept and reject buttons; both are painted by
// the table's delegate, so a row costs a few words, not widgets or
// pixmaps.
class SegmentTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum { SegmentRole = Qt::UserRole + 1 };

    struct Row
    {
        CutSegment* segment = nullptr;
        DataSet* data = nullptr;
        int attribute = 0;
        int start = 0;
        int end = 0;
        QColor colour;
    };

    explicit SegmentTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // While a batch is open, appended rows wait and join the table at once
    // when it closes (one insertion instead of thousands).
    void SetBatch(bool batch);
    bool IsBatch() const { return m_Batch; }
    void Append(const Row& row);
    // First row of a segment, or -1.
    int Find(const CutSegment* segment);
    bool RemoveAt(int row);
    // Removes every row of the given segments in one pass.
    int RemoveSegments(const QSet<const CutSegment*>& segments);
    void Clear();
    void SetAttribute(int attribute);
    // Every row takes its segment's rows as they are now (rows were
    // inserted or removed and the segments moved with them).
    void FollowSegments();
    const Row& At(int row) const { return m_Rows.at(row); }
    CutSegment* SegmentAt(int row) const;

private:
    void Flush();

    QVector<Row> m_Rows;
    QVector<Row> m_Pending;
    bool m_Batch = false;
};

#endif // SEGMENTTABLEMODEL_H
