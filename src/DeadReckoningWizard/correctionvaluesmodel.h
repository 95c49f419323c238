#ifndef CORRECTIONVALUESMODEL_H
#define CORRECTIONVALUESMODEL_H

#include <QAbstractTableModel>

class TrackPath;

// The values of a corrected track as a read-only table: one row per point,
// columns "Cor_Lat", "Cor_Long", "Speed Factor", "Heading Offset", each
// written as QString::number(value, 'g', 6). Cells are made only when a view
// asks for them, so a track of 24 M points costs no per-cell objects. The
// point after the last row value (the track's end position) shows empty
// array cells. The track is borrowed: whoever replaces or frees it calls
// SetTrack first.
class CorrectionValuesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CorrectionValuesModel(QObject* parent = nullptr);

    // rowValues: how many array entries belong to data rows.
    void SetTrack(const TrackPath* track, int rowValues);
    const TrackPath* GetTrack() const { return m_Track; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const TrackPath* m_Track = nullptr;
    int m_RowValues = 0;
};

#endif // CORRECTIONVALUESMODEL_H
