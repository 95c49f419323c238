/*
 * Paints one vertical line per pixel column, coloured by the mean score that the model reports for
 * that column. The base class supplies the model, the selection and the background. The order of
 * painting matters: the selection goes over the background but under the columns, and the frame
 * comes last.
 */
#include "Visualizers/HeatMap/Widgets/thresholdmap.h"

#include <QDebug>
#include <QPainter>

ThresholdMap::ThresholdMap(float threshold, QWidget* parent)
    : ThresholdStripWidget(threshold, parent)
{
    setMinimumHeight(30);
}

void ThresholdMap::paintEvent(QPaintEvent*)
{
    qDebug() << "ThresholdMap::paintEvent(QPaintEvent *)";
    QPainter painter(this);
    PaintBackground(painter);
    const int w = width();
    const int h = height();
    m_Selection.Paint(painter, false);
    const ThresholdStripModel::PixelSums& sums = m_Model.Aggregate(w, true);
    for (int p = 0; p < sums.width; ++p) {
        // Empty columns keep the background and avoid a division by zero; a sum of 2.4 over 3
        // positions gives the colour of 0.8.
        const int count = sums.count[size_t(p)];
        if (!count)
            continue;
        painter.setPen(QPen(SchemeColor(float(sums.sum[size_t(p)] / count), m_ColorScheme)));
        // Through the pixel's centre, so the column is one pixel wide and
        // not smeared over two at half strength.
        painter.drawLine(QPointF(p + 0.5, 0), QPointF(p + 0.5, h));
    }
    if (w > ThresholdStripModel::kMargin + 1) {
        painter.setPen(QPen(Qt::black));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(ThresholdStripModel::kMargin, 0, w - ThresholdStripModel::kMargin - 1, h - 1));
    }
}
