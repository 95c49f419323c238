/*
 * Turns tracks into clipped, thinned polylines, dots and alignment lines in pixel coordinates. In
 * ReduceTrack a segment is kept only if it passes Moved, then Clip, then MarkLine, in that order,
 * because MarkLine needs ends inside the area. The marks live in the caller's PixelCells and
 * outlast the call, so cells that are not cleared beforehand suppress whatever an earlier track
 * covered.
 */
#include "Visualizers/Utilities/trackreducer.h"

#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/pathcorrection.h"

#include <algorithm>
#include <cmath>

bool TrackReducer::Clip(const QRectF& rect, QPointF& a, QPointF& b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    // Each side i asks for p[i] * t <= q[i], with t running from 0 at a to 1 at b. For a rectangle
    // from 0 to 10 both ways and a segment from (-5, 5) to (15, 5), the left side gives t0 = -5 /
    // -20 = 0.25 and the right side t1 = 15 / 20 = 0.75, so the ends become (0, 5) and (10, 5).
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(), rect.bottom() - a.y()};
    double t0 = 0.0;
    double t1 = 1.0;
    for (int i = 0; i < 4; ++i) {
        // Parallel to this side, the segment lies wholly within it or wholly beyond it, and there
        // is no crossing to divide for.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
    }
    const QPointF from = a;
    // An end is rewritten only when it was really cut, because ReduceTrack joins segments by
    // comparing their ends.
    if (t1 < 1.0)
        b = QPointF(from.x() + t1 * dx, from.y() + t1 * dy);
    if (t0 > 0.0)
        a = QPointF(from.x() + t0 * dx, from.y() + t0 * dy);
    return true;
}

bool TrackReducer::Moved(const QPointF& last, const QPointF& p, double step)
{
    return std::fabs(p.x() - last.x()) >= step || std::fabs(p.y() - last.y()) >= step;
}

TrackReducer::PixelCells::PixelCells(int w, int h, int margin)
    : m_Margin(margin)
    , m_Columns(w + 2 * margin)
    , m_Rows(h + 2 * margin)
    , m_Marks(std::size_t(m_Columns) * std::size_t(m_Rows), 0)
{
}

void TrackReducer::PixelCells::Clear()
{
    std::fill(m_Marks.begin(), m_Marks.end(), 0);
}

bool TrackReducer::PixelCells::Clip(QPointF& a, QPointF& b) const
{
    return TrackReducer::Clip(QRectF(QPointF(-m_Margin, -m_Margin), QPointF(m_Columns - m_Margin, m_Rows - m_Margin)),
                              a, b);
}

bool TrackReducer::PixelCells::MarkLine(const QPointF& a, const QPointF& b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    // Steps follow the longer direction: dx 3.4 and dy 1 give 4 steps, hence 5 samples. A
    // zero-length line gives one sample.
    const int steps = int(std::ceil(std::max(std::fabs(dx), std::fabs(dy))));
    bool added = false;
    for (int i = 0; i <= steps; ++i) {
        const double t = steps == 0 ? 0.0 : double(i) / steps;
        // Mark has to run for each sample, which |= ensures; a short-circuiting || would leave
        // pixels after the first new one unmarked.
        added |= Mark(int(std::floor(a.x() + t * dx)), int(std::floor(a.y() + t * dy)));
    }
    return added;
}

bool TrackReducer::PixelCells::Mark(int x, int y)
{
    // Clip lets the far edge through: with w 100 and margin 2, x = 102 would be column 104 of 0 to
    // 103, so it shares the last one.
    const int column = std::clamp(x + m_Margin, 0, m_Columns - 1);
    const int row = std::clamp(y + m_Margin, 0, m_Rows - 1);
    unsigned char& mark = m_Marks[std::size_t(row) * std::size_t(m_Columns) + std::size_t(column)];
    if (mark)
        return false;
    mark = 1;
    return true;
}

bool TrackReducer::PixelCells::Contains(const QPointF& p) const
{
    return p.x() >= -m_Margin && p.y() >= -m_Margin && p.x() <= m_Columns - m_Margin && p.y() <= m_Rows - m_Margin;
}

TrackReducer::PlainProjection::PlainProjection(double xStart, double xEnd, double yStart, double yEnd, double minLat,
                                               double maxLat, double minLong, double maxLong)
    : m_XStart(xStart)
    , m_XLength(xEnd - xStart)
    , m_YStart(yStart)
    , m_YLength(yStart - yEnd)
    , m_MinLat(minLat)
    , m_LatSpan(maxLat - minLat == 0.0 ? 1.0 : maxLat - minLat)
    , m_MinLong(minLong)
    , m_LongSpan(maxLong - minLong == 0.0 ? 1.0 : maxLong - minLong)
{
}

QPointF TrackReducer::PlainProjection::Position(double latitude, double longitude) const
{
    // The y length is start minus end and is subtracted: with yStart 200, yEnd 0 and a longitude
    // halfway up, y = 200 - 200 * 0.5 = 100.
    return QPointF(m_XStart + m_XLength * (latitude - m_MinLat) / m_LatSpan,
                   m_YStart - m_YLength * (longitude - m_MinLong) / m_LongSpan);
}

TrackReducer::TrackPixels TrackReducer::ReduceTrack(const QList<LatLongPoint*>& points,
                                                    const PlainProjection& projection, PixelCells& lineCells,
                                                    PixelCells& dotCells, bool wantLine, bool wantDots, double minStep)
{
    TrackPixels pixels;
    QPolygonF run;
    auto endRun = [&pixels, &run]() {
        if (run.size() >= 2)
            pixels.lines.append(run);
        run.clear();
    };
    bool started = false;
    bool moved = false;
    QPointF first;
    QPointF last;
    for (const LatLongPoint* p : points) {
        if (!std::isfinite(p->latitude) || !std::isfinite(p->longitude))
            continue;
        const QPointF q = projection.Position(p->latitude, p->longitude);
        if (wantLine) {
            if (!started) {
                started = true;
                first = last = q;
            } else if (Moved(last, q, minStep)) {
                moved = true;
                QPointF a = last;
                QPointF b = q;
                if (lineCells.Clip(a, b) && lineCells.MarkLine(a, b)) {
                    // While the track stays inside, a equals the end of the run and the segment is
                    // joined on. After the track left the area and came back, a is a new border
                    // point, so a new run starts.
                    if (run.isEmpty() || run.last() != a) {
                        endRun();
                        run.append(a);
                    }
                    run.append(b);
                } else {
                    endRun();
                }
                // Advances even when the segment was dropped, so the next one starts at the
                // track's real point and not at a clipped one.
                last = q;
            }
        }
        // Contains is false for NaN and infinite positions, which keeps them from the conversions
        // to int.
        if (wantDots && dotCells.Contains(q)) {
            const int x = int(q.x());
            const int y = int(q.y());
            if (dotCells.Mark(x, y))
                pixels.dots.append(QPoint(x, y));
        }
    }
    if (wantLine) {
        endRun();
        // No point came minStep away from the first, so there is no segment; the zero-length line
        // keeps the track's place in the result.
        if (started && !moved && lineCells.Contains(first)) {
            QPolygonF still;
            still << first << first;
            pixels.lines.append(still);
        }
    }
    return pixels;
}

QVector<QLineF> TrackReducer::AlignmentLines(const TrackPath& a, const TrackPath& b, int skip, int maxLines,
                                             const PlainProjection& projection, const PixelCells& cells)
{
    QVector<QLineF> lines;
    if (!a.GetPoints() || !b.GetPoints())
        return lines;
    const QList<LatLongPoint*>& pointsA = *a.GetPoints();
    const QList<LatLongPoint*>& pointsB = *b.GetPoints();
    const auto pairs =
        PathCorrection::AlignmentPairs(pointsA.size(), a.GetWidth(), pointsB.size(), b.GetWidth(), skip, maxLines);
    lines.reserve(int(pairs.size()));
    for (const auto& pair : pairs) {
        // The first number of a pair indexes b's points, the second a's.
        const LatLongPoint* pb = pointsB.at(pair.first);
        const LatLongPoint* pa = pointsA.at(pair.second);
        const QPointF from = projection.Position(pb->latitude, pb->longitude);
        const QPointF to = projection.Position(pa->latitude, pa->longitude);
        QPointF ca(std::trunc(from.x()), std::trunc(from.y()));
        QPointF cb(std::trunc(to.x()), std::trunc(to.y()));
        // Tested before Clip, whose comparisons are false for NaN and could let such a line
        // through.
        if (std::isfinite(ca.x()) && std::isfinite(ca.y()) && std::isfinite(cb.x()) && std::isfinite(cb.y())
            && cells.Clip(ca, cb))
            lines.append(QLineF(ca, cb));
    }
    return lines;
}
