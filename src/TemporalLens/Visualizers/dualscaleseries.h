#ifndef DUALSCALESERIES_H
#define DUALSCALESERIES_H

#include <QColor>
#include <QList>
#include <QPair>

// One region of a view for the "Pixel - Data Mapping" chart: its colour and
// the (data index, pixel position) points of its upper edge, in drawing
// order. Blue when made; the study windows colour context regions gray.
struct DualScaleSeries
{
    QColor m_Color = Qt::blue;
    QList<QPair<int, double>> m_Points;

    void AddPoint(int dataIndex, double pixel) { m_Points.append(qMakePair(dataIndex, pixel)); }
    int GetPointCount() const { return m_Points.size(); }
};

#endif // DUALSCALESERIES_H
