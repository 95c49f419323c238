/*
 * Builds the overlay picture on the first paint, on every resize and on request, and otherwise
 * just copies it to the screen.
 */
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/Widgets/oldmultiplelineplotwidget.h"

#include <QDebug>
#include <QPainter>
#include <QPixmap>

OldMultipleLinePlotWidget::OldMultipleLinePlotWidget(QWidget* parent)
    : QWidget(parent)
{
    SetFont(font());
    SetSize(float(height()), float(width()));
}

OldMultipleLinePlotWidget::~OldMultipleLinePlotWidget()
{
    delete m_Cache;
}

void OldMultipleLinePlotWidget::RepaintCache()
{
    delete m_Cache;
    m_Cache = new QPixmap(contentsRect().size());
    paintCache(m_Cache);
    update();
}

void OldMultipleLinePlotWidget::paintCache(QPixmap* cache)
{
    qDebug() << "void MultipleLinePlotWidget::paintCache(QPixmap *cache)";
    // A widget without width or height yields a null pixmap, on which no painter can begin.
    if (cache->isNull())
        return;
    QPainter painter(cache);
    // A new QPixmap has undefined contents, so the background must be filled before the lines are
    // drawn.
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, true);
    Paint(painter);
    qDebug() << "finish void MultipleLinePlotWidget::paintCache(QPixmap *cache)";
}

void OldMultipleLinePlotWidget::paintEvent(QPaintEvent*)
{
    if (!m_Cache)
        RepaintCache();
    QPainter painter(this);
    painter.drawPixmap(0, 0, *m_Cache);
}

void OldMultipleLinePlotWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The plot must know the new size before the cache is redrawn from it.
    SetSize(float(height()), float(width()));
    RepaintCache();
}
