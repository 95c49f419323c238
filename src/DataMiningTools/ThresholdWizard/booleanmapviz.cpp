/*
 * Turns found row runs into black bars in a pixmap, which is built in SetMatches and only copied
 * to the screen in paintEvent. Until the first SetMatches the pixmap is null and nothing is
 * painted.
 */
#include "booleanmapviz.h"

#include "DataHandler/dataset.h"

#include <QPainter>

BooleanMapViz::BooleanMapViz(QWidget* parent)
    : QWidget(parent)
{
    setMinimumHeight(30);
}

void BooleanMapViz::SetMatches(const QList<QPair<int, int>>& runs, DataSet* data)
{
    m_Runs = runs;
    m_DataSet = data;
    const int w = width();
    const int h = height();
    m_Pixmap = QPixmap(qMax(1, w), qMax(1, h));
    m_Pixmap.fill(Qt::white);
    QPainter painter(&m_Pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(40, 0, w - 41, h - 1);
    const int rows = data ? data->GetItemCount() : 0;
    if (rows > 0) {
        // Pixels per row inside the frame: at a width of 441 and 1000 rows it is 0.4, so run (100,
        // 200) spans x 79 to 119.
        const float scale = float(w - 41) / float(rows);
        for (const auto& run : qAsConst(m_Runs)) {
            const double x0 = double(run.first * scale) + 39.0;
            const double x1 = double(run.second * scale) + 39.0;
            painter.fillRect(QRectF(x0, 0.0, x1 - x0, h), Qt::black);
        }
    }
    painter.end();
    update();
}

void BooleanMapViz::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    if (m_Pixmap.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_Pixmap);
}
