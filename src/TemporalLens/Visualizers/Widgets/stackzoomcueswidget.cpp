/*
 * Draws the arrows that tie each zoom level to its range on the level above. DrawCues walks the
 * tree of levels from the root, drawing a level's arrow before going down into its own zooms.
 * MapToLayer brings positions from different widgets into one coordinate system first.
 */
#include "TemporalLens/Visualizers/Widgets/stackzoomcueswidget.h"

#include "TemporalLens/Visualizers/Widgets/stackzoomselectionplotwidget.h"
#include "TemporalLens/Visualizers/Widgets/stackzoomvisualiser.h"

#include <QPainter>
#include <QPolygonF>
#include <QtMath>
#include <cmath>

StackZoomCuesWidget::StackZoomCuesWidget(StackZoomVisualiser* rootLevel, QWidget* parent)
    : QWidget(parent)
    , m_Parent(parent)
    , m_RootLevel(rootLevel)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void StackZoomCuesWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Paint(&painter);
}

void StackZoomCuesWidget::Paint(QPainter* painter)
{
    if (!painter || !m_RootLevel)
        return;
    painter->setOpacity(1.0);
    DrawCues(m_RootLevel, painter);
}

// The mapping works on whole pixels, so the fraction is split off and added back: 10.7 maps as 11
// with a rest of -0.3.
QPointF StackZoomCuesWidget::MapToLayer(const QWidget* w, const QPointF& p) const
{
    const QWidget* target = m_Parent ? m_Parent : m_RootLevel->window();
    const QPoint whole = p.toPoint();
    const QPointF rest = p - QPointF(whole);
    return QPointF(target->mapFromGlobal(w->mapToGlobal(whole))) + rest;
}

void StackZoomCuesWidget::DrawCues(StackZoomVisualiser* level, QPainter* painter)
{
    if (!level || !painter)
        return;
    for (StackZoomVisualiser* zoom : level->GetZoomLevels()) {
        if (!zoom)
            continue;
        int first = 0;
        int last = 0;
        zoom->GetRange(first, last);
        // pos() is relative to the parent widget, so this relies on zoom levels being placed in
        // the root level's coordinates.
        const QPointF topLeft = MapToLayer(m_RootLevel, QPointF(zoom->pos()));
        const int middle = int((first + last) * 0.5);
        const double x2 = MapToLayer(level->GetPlotWidget(), QPointF(double(level->GetIndexPixel(middle)), 0.0)).x();
        // The arrow runs from a sixth of the level's height below its top to the same distance
        // above it.
        const QPointF p1(topLeft.x() + zoom->width() * 0.5, topLeft.y() + zoom->height() / 6);
        const QPointF p2(x2, topLeft.y() - zoom->height() / 6);
        const double dx = p2.x() - p1.x();
        const double length = std::hypot(dx, p2.y() - p1.y());
        painter->setPen(QPen(Qt::black, 3));
        painter->setBrush(Qt::black);
        painter->drawLine(p1, p2);
        // A line of no length has no direction, and dividing by it must be avoided.
        if (length > 0.0) {
            double a = std::acos(dx / length);
            // acos covers only half a turn, so the other half is mirrored. For a line straight up,
            // a is 90 degrees and the head corners lie at about (5, -8.7) and (-5, -8.7) from the
            // tip p1.
            if (p2.y() - p1.y() >= 0.0)
                a = 2.0 * M_PI - a;
            const QPointF head1 = p1 + QPointF(std::sin(a + M_PI / 3.0), std::cos(a + M_PI / 3.0)) * 10.0;
            const QPointF head2 = p1 + QPointF(std::sin(a + M_PI - M_PI / 3.0), std::cos(a + M_PI - M_PI / 3.0)) * 10.0;
            painter->drawPolygon(QPolygonF({p1, head1, head2}));
        }
        DrawCues(zoom, painter);
    }
}
