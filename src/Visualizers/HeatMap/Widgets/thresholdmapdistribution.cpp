/*
 * Draws a histogram of match positions along the strip. BinCounts adds the model's per-pixel
 * counts up in threes, and paintEvent scales the bars so that the fullest bin reaches the widget's
 * full height. The selection is painted last and so lies over the bars.
 */
#include "Visualizers/HeatMap/Widgets/thresholdmapdistribution.h"

#include <QDebug>
#include <QPainter>
#include <algorithm>

ThresholdMapDistribution::ThresholdMapDistribution(float threshold, QWidget* parent)
    : ThresholdStripWidget(threshold, parent)
{
    setMinimumHeight(60);
}

std::vector<int> ThresholdMapDistribution::BinCounts(int& maxCount)
{
    const ThresholdStripModel::PixelSums& sums = m_Model.Aggregate(width(), false);
    // Pixel columns are whole and not negative, so bin = pixel / 3 is the
    // bin of every x inside the column.
    std::vector<int> bins(size_t(sums.width) / 3 + 1, 0);
    for (int p = 0; p < sums.width; ++p)
        bins[size_t(p) / 3] += sums.count[size_t(p)];
    // Starting at 1 keeps the divisions in paintEvent valid when nothing is shown.
    maxCount = 1;
    for (int c : bins)
        maxCount = std::max(maxCount, c);
    return bins;
}

void ThresholdMapDistribution::paintEvent(QPaintEvent*)
{
    qDebug() << "ThresholdMapDistribution::paintEvent(QPaintEvent *)";
    QPainter painter(this);
    PaintBackground(painter);
    const int w = width();
    const int h = height();
    int maxCount = 1;
    const std::vector<int> bins = BinCounts(maxCount);
    for (size_t b = 0; b < bins.size(); ++b) {
        const int c = bins[b];
        if (!c)
            continue;
        // The scheme is fixed here, so SetColorMap does not alter the bars.
        const QColor color = SchemeColor(float(c) / float(maxCount), 3);
        // A count of 5 with a maximum of 20 at height 60 gives a bar of 15 pixels, starting at y =
        // 45.
        const int barHeight = int(double(c) * h / maxCount);
        const QRect bar(int(3 * b + 1), h - barHeight, 3, barHeight);
        painter.fillRect(bar, color);
        painter.setPen(QPen(Qt::black));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(bar);
    }
    painter.setPen(QPen(Qt::black));
    painter.drawText(30, h, QStringLiteral("0"));
    painter.drawText(maxCount < 10 ? 30 : 25, 10, QString::number(maxCount));
    // Left out for a maximum of 1, whose half would round down to a second "0".
    if (maxCount > 1)
        painter.drawText(30, h / 2 + 5, QString::number(maxCount / 2));
    if (w > ThresholdStripModel::kMargin + 1) {
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(ThresholdStripModel::kMargin, 0, w - ThresholdStripModel::kMargin - 1, h - 1));
    }
    m_Selection.Paint(painter, false);
    painter.setOpacity(1.0);
}
