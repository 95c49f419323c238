#include "trackprojection.h"

#include "Visualizers/Utilities/trackreducer.h"
#include "slippymap.h"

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

int TrackProjection::DecimationStep(int pointCount)
{
    return qMax(0, pointCount) / kMaxDrawnPoints + 1;
}

bool TrackProjection::IsPosition(const LatLongPoint* point)
{
    return point && std::isfinite(point->latitude) && std::isfinite(point->longitude)
           && std::fabs(point->latitude) <= 90.0 && std::fabs(point->longitude) <= 180.0;
}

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
        if (havePrevious && ClipSegment(previous, p, clip, &ca, &cb)) {
            TrackProjectionAppend(path, joined, last, ca, cb);
        } else if (!havePrevious && !outside) {
            path.moveTo(p);
            joined = true;
            last = p;
        } else {
            joined = false;
        }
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
    for (qint64 k = first;; k += step) {
        if (k > lastRow)
            k = lastRow;
        const LatLongPoint* point = points.at(int(k));
        if (IsPosition(point)) {
            const QPointF p = map.pixelFromLatLong(point->latitude, point->longitude);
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
            havePrevious = false;
            joined = false;
        }
        if (k == lastRow)
            break;
    }
    return path;
}
