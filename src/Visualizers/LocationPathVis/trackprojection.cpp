/*
 * Converts track positions into painter paths in map pixels and works out the zoom and centre that
 * show a whole track. TileBounds measures the extent at zoom 0 and FitTileBounds turns it into a
 * map placement. TrackPolyline and MarkPolyline walk the points, pass over tiny steps and clip
 * each segment. Both keep the previous point, the end of the drawn line and whether the two pieces
 * can join, so that connected segments form one continuous subpath.
 */
#include "trackprojection.h"

#include "DataHandler/geodesy.h"
#include "Visualizers/Utilities/trackreducer.h"
#include "slippymap.h"

#include <algorithm>
#include <cmath>

namespace {

// Adds segment a-b (already known visible, clipped) to the path, joining it
// to the piece before when that ended at ca.
void TrackProjectionAppend(QPainterPath& path, bool& joined, QPointF& last, const QPointF& ca, const QPointF& cb)
{
    if (!joined || last != ca)
        path.moveTo(ca);
    path.lineTo(cb);
    joined = true;
    last = cb;
}

} // namespace

// Keeps the points looked at below kMaxDrawnPoints: 75000 points give 75000 / 30000 + 1 = 3, so
// 25000 are visited.
int TrackProjection::DecimationStep(int pointCount)
{
    return qMax(0, pointCount) / kMaxDrawnPoints + 1;
}

bool TrackProjection::IsPosition(const LatLongPoint* point)
{
    return point && Geodesy::IsFix(point->latitude, point->longitude);
}

// The outputs are written only when part of the segment is visible.
bool TrackProjection::ClipSegment(const QPointF& a, const QPointF& b, const QRectF& rect, QPointF* ca, QPointF* cb)
{
    QPointF from = a;
    QPointF to = b;
    if (!TrackReducer::Clip(rect, from, to))
        return false;
    *ca = from;
    *cb = to;
    return true;
}

bool TrackProjection::TileBounds(const QList<LatLongPoint*>& points, QRectF* bounds)
{
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    bool any = false;
    for (const LatLongPoint* point : points) {
        if (!IsPosition(point))
            continue;
        // At zoom 0 the world is a single tile, so the extent is independent of the map's zoom and
        // scales by powers of two.
        const QPointF t = SlippyMap::tileFromLatLong(point->latitude, point->longitude, 0);
        if (!any) {
            minX = maxX = t.x();
            minY = maxY = t.y();
            any = true;
            continue;
        }
        minX = std::min(minX, t.x());
        maxX = std::max(maxX, t.x());
        minY = std::min(minY, t.y());
        maxY = std::max(maxY, t.y());
    }
    if (any && bounds)
        *bounds = QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
    return any;
}

TrackProjection::MapFit TrackProjection::FitTileBounds(const QRectF& bounds, const QSizeF& area, double margin,
                                                       int maxZoom)
{
    // At least one pixel of room remains when the margins exceed the area; a negative room would
    // reject even the extent of a single point.
    const double roomX = std::max(1.0, area.width() - 2.0 * margin);
    const double roomY = std::max(1.0, area.height() - 2.0 * margin);
    MapFit fit;
    // Tests the next zoom before moving to it. A width of 0.01 with 560 pixels of room takes
    // 327.68 pixels at zoom 7 and 655.36 at zoom 8, so it stops at 7. An extent of zero size runs
    // up to maxZoom.
    while (fit.zoom < maxZoom) {
        const double scale = 256.0 * std::ldexp(1.0, fit.zoom + 1);
        if (bounds.width() * scale > roomX || bounds.height() * scale > roomY)
            break;
        ++fit.zoom;
    }
    const QPointF centre = bounds.center();
    SlippyMap::latLongFromTile(centre.x(), centre.y(), 0, fit.latitude, fit.longitude);
    return fit;
}

QPainterPath TrackProjection::TrackPolyline(const SlippyMap& map, const QList<LatLongPoint*>& points,
                                            const QSizeF& area, int* visited)
{
    QPainterPath path;
    const int n = points.size();
    const int step = DecimationStep(n);
    const QRectF clip = QRectF(QPointF(0, 0), area).adjusted(-kMargin, -kMargin, kMargin, kMargin);
    bool havePrevious = false;
    QPointF previous;
    bool joined = false;
    QPointF last;
    int count = 0;
    for (qint64 i = 0; i < n; i += step) {
        ++count;
        // A skipped point leaves previous as it was, so the line bridges the gap; MarkPolyline
        // breaks there instead.
        const LatLongPoint* point = points.at(int(i));
        if (!IsPosition(point))
            continue;
        const QPointF p = map.pixelFromLatLong(point->latitude, point->longitude);
        const bool outside = p.x() < 0 || p.y() < 0 || p.x() > area.width() || p.y() > area.height();
        // A point within a pixel of where the line already stands adds
        // nothing to the picture: the line goes on from there.
        if (!outside && joined && previous == last && !TrackReducer::Moved(last, p, kMinStep))
            continue;
        // Every segment is drawn as far as it crosses the area, also one
        // that leaves it or passes over it between two points outside: zoomed
        // in, consecutive drawn points often both lie off the widget.
        QPointF ca;
        QPointF cb;
        // When the end was clipped, last lies on the clip edge and differs from previous, so a
        // later re-entry starts a new subpath.
        if (havePrevious && ClipSegment(previous, p, clip, &ca, &cb)) {
            TrackProjectionAppend(path, joined, last, ca, cb);
        } else if (!havePrevious && !outside) {
            path.moveTo(p);
            joined = true;
            last = p;
        } else {
            joined = false;
        }
        // Not reached for a passed-over point, so small steps add up: at 0.4 pixels each, the
        // third, 1.2 pixels away, is drawn.
        previous = p;
        havePrevious = true;
    }
    if (visited)
        *visited = count;
    return path;
}

QPainterPath TrackProjection::MarkPolyline(const SlippyMap& map, const QList<LatLongPoint*>& points, int start, int end,
                                           int step, const QSizeF& area)
{
    QPainterPath path;
    const int n = points.size();
    const int first = qMax(0, start);
    const int lastRow = qMin(end - 1, n - 1); // line k -> k + 1 for k up to end - 2
    if (first >= lastRow)
        return path;
    step = qMax(1, step);
    const QRectF clip = QRectF(QPointF(0, 0), area).adjusted(-kMargin, -kMargin, kMargin, kMargin);
    bool havePrevious = false;
    QPointF previous;
    bool joined = false;
    QPointF last;
    // The last row is visited even when the step misses it: rows 0 to 9 with step 4 give 0, 4, 8
    // and then 12 cut back to 9. The 64-bit counter keeps a large step from overflowing.
    for (qint64 k = first;; k += step) {
        if (k > lastRow)
            k = lastRow;
        const LatLongPoint* point = points.at(int(k));
        if (IsPosition(point)) {
            const QPointF p = map.pixelFromLatLong(point->latitude, point->longitude);
            // The last row must not be passed over: continue would skip the break below, and k
            // would be cut back to lastRow forever.
            if (k != lastRow && joined && previous == last && !TrackReducer::Moved(last, p, kMinStep))
                continue;
            QPointF ca;
            QPointF cb;
            if (havePrevious && ClipSegment(previous, p, clip, &ca, &cb))
                TrackProjectionAppend(path, joined, last, ca, cb);
            else
                joined = false;
            previous = p;
            havePrevious = true;
        } else {
            // Forgetting the previous point leaves a gap in the mark where a visited row has no
            // position.
            havePrevious = false;
            joined = false;
        }
        if (k == lastRow)
            break;
    }
    return path;
}
