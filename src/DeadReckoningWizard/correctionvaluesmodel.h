#ifndef CORRECTIONVALUESMODEL_H
#define CORRECTIONVALUESMODEL_H

#include <QAbstractTableModel>

class TrackPath;

// The values of a corrected track as a read-only table: one row per point,
// columns "Cor_Lat", "Cor_Long", "Speed Factor", "Heading Offset", each
// written as QString::number(value, 'g', 6). Cells are made only when a view
// asks for them, so a track of 24 M points costs no per-cell objects. A row
// shows what Next writes for it (GPSPathCorrector::WriteColumns): a row
// without a position (before the run's start index) shows empty cells, not
// "nan"; rows before the first fix show the run's own heading offset and
// speed coefficient, which their positions were computed with. The point
// after the last row value (the track's end position) shows empty array
// cells. The track is borrowed: whoever replaces or frees it calls SetTrack
// first.
class CorrectionValuesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CorrectionValuesModel(QObject* parent = nullptr);

    // rowValues: how many array entries belong to data rows; firstFix: the
    // first row integrated from a fix, rows before it carrying the heading
    // offset and speed coefficient given.
    void SetTrack(const TrackPath* track, int rowValues, int firstFix = 0, double headingOffset = 0.0,
                  double speedCoefficient = 0.0);
    const TrackPath* GetTrack() const { return m_Track; }
    // The first row with a position, -1 when none has one.
    int FirstRowWithPosition() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const TrackPath* m_Track = nullptr;
    int m_RowValues = 0;
    int m_FirstFix = 0;
    double m_HeadingOffset = 0.0;
    double m_SpeedCoefficient = 0.0;
};

#endif // CORRECTIONVALUESMODEL_H
