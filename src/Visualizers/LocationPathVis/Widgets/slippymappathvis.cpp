/*
 * Shows tracks and their label marks over a tile map in a plain widget. The SlippyMap holds zoom,
 * centre and size, and its updated signal leads to a repaint; input handlers change the map and do
 * not draw. paintEvent lays down the tiles, then the credit line, then each visible track with its
 * marks, projecting the points anew every time. Tracks and visible ids are kept apart, so an id
 * can be visible without a track. Tracks and labels are borrowed pointers read at each paint.
 */
#include "Visualizers/LocationPathVis/Widgets/slippymappathvis.h"

#include "CutHandler/cutsegment.h"
#include "DataHandler/trackpath.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelinstance.h"
#include "Visualizers/LocationPathVis/slippymap.h"
#include "Visualizers/LocationPathVis/trackprojection.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Strokes a long polyline in short pieces: one fill of a self-crossing
// path of thousands of segments costs far more than many small ones, and
// for an opaque pen the picture is the same.
void SlippyMapStrokeInPieces(QPainter& painter, const QPainterPath& path, const QPen& pen)
{
    const int kPiece = 64;
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPolygonF piece;
    piece.reserve(kPiece + 1);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // A move-to starts a separate stretch: what was collected is drawn first, so that no line
        // bridges the gap.
        if (e.isMoveTo()) {
            if (piece.size() > 1)
                painter.drawPolyline(piece);
            piece.clear();
        }
        piece.append(QPointF(e.x, e.y));
        // A full piece has 65 points, that is 64 segments. The last point also opens the next
        // piece, so the line has no break: 130 points give pieces of 64, 64 and 1 segments.
        if (piece.size() > kPiece) {
            painter.drawPolyline(piece);
            const QPointF last = piece.last();
            piece.clear();
            piece.append(last);
        }
    }
    if (piece.size() > 1)
        painter.drawPolyline(piece);
}

} // namespace

SlippyMapPathVis::SlippyMapPathVis(QWidget* parent)
    : QWidget(parent)
    , m_Map(new SlippyMap(this))
{
    connect(m_Map, &SlippyMap::updated, this, &SlippyMapPathVis::updateMap);
}

void SlippyMapPathVis::AddPath(int id, TrackPath* path)
{
    // A track without points has nothing to centre on and nothing to draw.
    if (path && path->GetPointCount() > 0) {
        const LatLongPoint* first = path->GetPoints()->first();
        // The map is invalidated only when SetCentre reports true; a first point that is no
        // position leaves the map where it is.
        if (TrackProjection::IsPosition(first) && m_Map->SetCentre(first->latitude, first->longitude))
            m_Map->invalidate();
    }
    // A null track is stored as well; painting and fitting skip it.
    if (!m_Paths.contains(id))
        m_Paths.insert(id, path);
    if (!m_Visible.contains(id))
        m_Visible.append(id);
    update();
}

bool SlippyMapPathVis::FitPaths()
{
    QRectF bounds;
    bool any = false;
    for (int id : qAsConst(m_Visible)) {
        const TrackPath* path = m_Paths.value(id, nullptr);
        QRectF one;
        if (!path || !path->GetPoints() || !TrackProjection::TileBounds(*path->GetPoints(), &one))
            continue;
        // Not QRectF::united: it drops a one-point track's empty rectangle.
        if (any)
            one = QRectF(QPointF(std::min(bounds.left(), one.left()), std::min(bounds.top(), one.top())),
                         QPointF(std::max(bounds.right(), one.right()), std::max(bounds.bottom(), one.bottom())));
        // The first track's bounds are taken as they are. Merging them with the initial empty
        // rectangle would pull the point (0, 0) into the area.
        bounds = one;
        any = true;
    }
    if (!any)
        return false;
    const TrackProjection::MapFit fit = TrackProjection::FitTileBounds(bounds, size(), 20.0, kFitMaxZoom);
    // A widget not shown yet has had no resize event.
    m_Map->SetSize(width(), height());
    m_Map->SetZoom(fit.zoom);
    m_Map->SetCentre(fit.latitude, fit.longitude);
    m_Map->invalidate();
    update();
    return true;
}

void SlippyMapPathVis::RemovePath(int id)
{
    // Only the pointer is dropped. An owner must call this before deleting a track, as the next
    // paint would otherwise read it.
    m_Paths.remove(id);
    update();
}

void SlippyMapPathVis::SetPath(TrackPath* path)
{
    // The old tracks go first, because AddPath would keep a track already stored under id 0.
    m_Paths.clear();
    update();
    AddPath(0, path);
}

void SlippyMapPathVis::SetPathVisible(int id, bool visible)
{
    if (visible) {
        // The check keeps each id in the list once, so FitPaths does not visit a track twice.
        if (!m_Visible.contains(id))
            m_Visible.append(id);
    } else {
        m_Visible.removeAll(id);
    }
    update();
}

void SlippyMapPathVis::SetLabels(const QList<BehaviorLabel*>& labels)
{
    // The list is copied but the labels are not, so they must live until another list replaces it.
    m_Labels = labels;
}

int SlippyMapPathVis::GetZoom() const
{
    return m_Map->GetZoom();
}

void SlippyMapPathVis::SetZoom(int zoom)
{
    m_Map->SetZoom(zoom);
    m_Map->invalidate();
}

void SlippyMapPathVis::updateMap(const QRect& rect)
{
    update(rect);
}

void SlippyMapPathVis::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Only the exposed part gets its tiles again; the painter clips the tracks drawn below to that
    // same part.
    m_Map->drawTiles(&painter, event->rect());

    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignBottom | Qt::TextWordWrap, m_Map->GetTileServer().CreditText());

    painter.setRenderHint(QPainter::Antialiasing, true);
    const QSizeF area(width(), height());
    // Both counters start again with each paint and add up over all tracks drawn in it.
    m_DrawnPoints = 0;
    m_DrawnMarks = 0;
    for (auto it = m_Paths.constBegin(); it != m_Paths.constEnd(); ++it) {
        TrackPath* track = it.value();
        if (!track || !m_Visible.contains(it.key()) || track->GetPointCount() == 0)
            continue;
        const QList<LatLongPoint*>& points = *track->GetPoints();
        int visited = 0;
        const QPainterPath line = TrackProjection::TrackPolyline(*m_Map, points, area, &visited);
        m_DrawnPoints += visited;
        // The marks of the previous track left the painter at 0.4, so full opacity is restored for
        // each track line.
        painter.setOpacity(1.0);
        SlippyMapStrokeInPieces(painter, line, QPen(track->GetColor(), 3));

        // Label marks, decimated like the track so that a long labelled
        // stretch costs no more than the track itself.
        const int step = TrackProjection::DecimationStep(points.size());
        // At this opacity the track stays visible beneath the wider marks.
        painter.setOpacity(0.4);
        for (BehaviorLabel* label : qAsConst(m_Labels)) {
            if (!label)
                continue;
            // Every mark line of the label in one call: thousands of short
            // stretches cost one batch, not one call each.
            QVector<QLineF> lines;
            for (int i = 0; i < label->GetLabelCount(); ++i) {
                const LabelInstance* instance = label->GetLabel(i);
                const CutSegment* segment = instance ? instance->GetCutSegment() : nullptr;
                if (!segment)
                    continue;
                const QPainterPath mark =
                    TrackProjection::MarkPolyline(*m_Map, points, segment->GetStart(), segment->GetEnd(), step, area);
                if (mark.isEmpty())
                    continue;
                for (int e = 1; e < mark.elementCount(); ++e) {
                    const QPainterPath::Element to = mark.elementAt(e);
                    // Only line-to elements make a segment with the element before them; a move-to
                    // starts a new stretch, and joining it would draw across a gap. Starting at 1
                    // keeps e - 1 valid.
                    if (to.isLineTo()) {
                        const QPainterPath::Element from = mark.elementAt(e - 1);
                        lines.append(QLineF(from.x, from.y, to.x, to.y));
                    }
                }
                // Counts label segments that left something to draw, not the single lines they
                // consist of.
                ++m_DrawnMarks;
            }
            painter.setPen(QPen(label->GetColor(), 4));
            painter.drawLines(lines);
        }
    }
}

void SlippyMapPathVis::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // A positive x shifts the picture right, so the left key reveals what lies to the west. The
    // vertical keys work the same way.
    case Qt::Key_Left: m_Map->panBy(QPoint(20, 0)); break;
    case Qt::Key_Right: m_Map->panBy(QPoint(-20, 0)); break;
    case Qt::Key_Up: m_Map->panBy(QPoint(0, 20)); break;
    case Qt::Key_Down: m_Map->panBy(QPoint(0, -20)); break;
    // Other keys go to the base class, which lets the parent widget have them.
    default: QWidget::keyPressEvent(event); return;
    }
}

void SlippyMapPathVis::mousePressEvent(QMouseEvent* event)
{
    // The left button must be the only one held; a press with another button down starts no drag.
    if (event->buttons() != Qt::LeftButton)
        return;
    m_Pressed = true;
    m_Snapped = true;
    m_PressPoint = event->pos();
}

void SlippyMapPathVis::mouseMoveEvent(QMouseEvent* event)
{
    if (!event->buttons())
        return;
    if (m_Pressed && m_Snapped) {
        const QPoint d = event->pos() - m_PressPoint;
        // Stays true while both offsets are within 9 pixels: (9, -9) keeps the map still, (10, 0)
        // releases it. The releasing move does not pan and leaves the press point alone, so the
        // next move covers the whole way: pressed at x 100, released at 112, then moved to 115
        // pans by 15.
        m_Snapped = d.x() > -10 && d.x() < 10 && d.y() > -10 && d.y() < 10;
        return;
    }
    const QPoint d = event->pos() - m_PressPoint;
    // From here on each move pans by the distance since the last one.
    m_PressPoint = event->pos();
    m_Map->panBy(d);
}

void SlippyMapPathVis::mouseReleaseEvent(QMouseEvent*)
{
    update();
}

void SlippyMapPathVis::resizeEvent(QResizeEvent*)
{
    // The map must know the new size before it is invalidated, since the size decides which area
    // is shown.
    m_Map->SetSize(width(), height());
    m_Map->invalidate();
}
