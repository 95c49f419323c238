#include "sparkline.h"

#include "DataHandler/dataset.h"
#include "amplitudeline.h"
#include "lineplot.h"
#include "scannedamplitudeline.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

// A panel whose line is drawn once, by a plain scan of its rows.
class SparklinePlot : public LinePlot
{
public:
    explicit SparklinePlot(int attributeID)
        : LinePlot(attributeID)
    {
        ReplaceAmplitudeLine(new ScannedAmplitudeLine(attributeID));
    }
};

} // namespace

namespace Sparkline {

void Paint(QPainter& painter, const QRect& rect, DataSet* data, int attributeID, int from, int to,
           const QColor& colour)
{
    painter.fillRect(rect, Qt::white);
    if (!data || attributeID < 0 || attributeID >= data->GetAttributeCount() || rect.isEmpty())
        return;
    const int rows = std::min(data->GetItemCount(), data->GetColumnLength(attributeID));
    const int first = std::max(0, std::min(from, rows));
    const int last = std::max(first, std::min(to, rows));
    SparklinePlot plot(attributeID);
    // The panel's default layout runs the line 40 pixels past its right
    // edge; a sparkline must show its segment's last rows too.
    const int least = plot.GetLeftPadding();
    plot.SetRightPadding(least);
    plot.SetDataSet(data);
    plot.SetDataRange(first, last);
    plot.SetSize(float(rect.height()), float(rect.width()));
    plot.FitLeftPadding(QFontMetrics(painter.font()), least);
    plot.GetAmplitudeLine()->SetColor(colour);
    painter.save();
    painter.translate(rect.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), rect.size()));
    plot.Paint(painter, true);
    painter.restore();
}

QPixmap Render(DataSet* data, int attributeID, int from, int to, const QColor& colour, int width, int height)
{
    QPixmap pixmap(std::max(1, width), std::max(1, height));
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    Paint(painter, QRect(0, 0, width, height), data, attributeID, from, to, colour);
    return pixmap;
}

} // namespace Sparkline
