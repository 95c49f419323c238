/*
 * Presents a borrowed track to Qt views, building each cell's text when a view asks for it.
 * SetTrack takes the track together with the run's settings, and the row count, the cells and the
 * position search then read from that one state. Positions come from the track's points, while the
 * other two columns come from its arrays or, for rows ahead of the first fix, from the stored run
 * settings.
 */
#include "correctionvaluesmodel.h"

#include "DataHandler/geodesy.h"
#include "DataHandler/trackpath.h"

#include <cmath>

CorrectionValuesModel::CorrectionValuesModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void CorrectionValuesModel::SetTrack(const TrackPath* track, int rowValues, int firstFix, double headingOffset,
                                     double speedCoefficient)
{
    // The fields change between begin and end of the reset, so that attached views drop their
    // indexes and ask for the row count again.
    beginResetModel();
    m_Track = track;
    m_RowValues = track ? rowValues : 0;
    m_FirstFix = firstFix;
    m_HeadingOffset = headingOffset;
    m_SpeedCoefficient = speedCoefficient;
    endResetModel();
}

int CorrectionValuesModel::FirstRowWithPosition() const
{
    const int rows = m_Track ? m_Track->GetPointCount() : 0;
    for (int row = 0; row < rows; ++row) {
        const LatLongPoint* point = m_Track->GetPoints()->at(row);
        if (Geodesy::IsFix(point->latitude, point->longitude))
            return row;
    }
    return -1;
}

int CorrectionValuesModel::rowCount(const QModelIndex& parent) const
{
    // A table has no children: only the invisible root, an invalid parent, has rows.
    if (parent.isValid() || !m_Track)
        return 0;
    return m_Track->GetPointCount();
}

int CorrectionValuesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant CorrectionValuesModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !m_Track || !index.isValid() || index.row() >= m_Track->GetPointCount())
        return QVariant();
    const int row = index.row();
    const LatLongPoint* point = m_Track->GetPoints()->at(row);
    // No position, nothing written for the row.
    if (!Geodesy::IsFix(point->latitude, point->longitude))
        return QVariant();
    double value = 0.0;
    switch (index.column()) {
    case 0: value = point->latitude; break;
    case 1: value = point->longitude; break;
    case 2:
        // With m_FirstFix 10 and m_RowValues 100, row 5 shows the run's coefficient, row 10 reads
        // array entry 10, and row 100 stays empty because the array is not read from there on.
        if (row < m_FirstFix && row < m_RowValues)
            value = m_SpeedCoefficient;
        else if (row >= m_RowValues || !m_Track->GetSpeedCoefficients())
            return QVariant();
        else
            value = m_Track->GetSpeedCoefficients()[row];
        break;
    case 3:
        if (row < m_FirstFix && row < m_RowValues)
            value = m_HeadingOffset;
        else if (row >= m_RowValues || !m_Track->GetHeadingOffsets())
            return QVariant();
        else
            value = m_Track->GetHeadingOffsets()[row];
        break;
    default: return QVariant();
    }
    // An infinite or NaN array value gives an empty cell too.
    if (!std::isfinite(value))
        return QVariant();
    return QString::number(value, 'g', 6);
}

QVariant CorrectionValuesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    static const char* const names[] = {"Cor_Lat", "Cor_Long", "Speed Factor", "Heading Offset"};
    if (section < 0 || section > 3)
        return QVariant();
    return QString::fromLatin1(names[section]);
}

Qt::ItemFlags CorrectionValuesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemFlags();
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
