/*
 * Holds the calculations behind the cube as free functions without state: positions, thinning of
 * long tracks, time grid and camera. Heights of points and grid lines both map a span linearly to
 * -1 .. 1, so a grid over 0 .. n lines up with the points of a track of n.
 */
#include "spacetimecubegeometry.h"

#include "Visualizers/LocationPathVis/slippymap.h"

#include <QRectF>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace SpaceTimeCubeGeometry {

// Pixel 150 of a 600 wide map gives x = -0.5. Nothing is clamped, so a position off the map lands
// outside -1 .. 1; the minimum size of 1 avoids a division by zero.
QPointF ProjectToCube(const SlippyMap& map, double latitude, double longitude)
{
    const QPointF pixel = map.pixelFromLatLong(latitude, longitude);
    const double width = std::max(1, map.GetWidth());
    const double height = std::max(1, map.GetHeight());
    return QPointF(pixel.x() / width * 2.0 - 1.0, pixel.y() / height * 2.0 - 1.0);
}

double PointHeight(qint64 index, qint64 count)
{
    if (count <= 0)
        return -1.0;
    return 2.0 * double(index) / double(count) - 1.0;
}

// A 600 x 600 widget gives 315 x 315 unturned and 445 x 445 at 45 degrees.
QSize MapSize(int widgetWidth, int widgetHeight, double rotationY)
{
    const int w = int(widgetWidth / 1.9);
    const int h = int(widgetHeight / 1.9);
    QTransform turn;
    turn.rotate(rotationY);
    const QRectF box = turn.mapRect(QRectF(-w / 2.0, -h / 2.0, w, h));
    return QSize(int(box.width()), int(box.height()));
}

std::vector<int> DrawnIndices(int count)
{
    std::vector<int> indices;
    if (count <= 0)
        return indices;
    const int step = count / kMaxDrawnPoints + 1;
    indices.reserve(size_t(count / step + 2));
    for (int i = 0; i < count; i += step)
        indices.push_back(i);
    // With 50000 points the step is 3 and the loop ends at 49998, so 49999 is added to let the
    // line reach the track's end.
    if (indices.back() != count - 1)
        indices.push_back(count - 1);
    return indices;
}

// drawn must ascend for the binary search. From 0, 3, 6, 9 and m = 5 come 0, 3 and then 4.
std::vector<int> IndicesBelow(const std::vector<int>& drawn, int m)
{
    auto end = std::lower_bound(drawn.begin(), drawn.end(), m);
    std::vector<int> below(drawn.begin(), end);
    if (m > 0 && (below.empty() || below.back() != m - 1) && end != drawn.end())
        below.push_back(m - 1);
    return below;
}

std::vector<int> DropLineIndices(int count, int m)
{
    std::vector<int> indices;
    const int step = std::max(1, int(count * 0.01));
    for (int i = 0; i < m && i < count; i += step)
        indices.push_back(i);
    return indices;
}

std::vector<int> CurtainIndices(int count, int m)
{
    std::vector<int> indices;
    int step = 5;
    // 50000 points give 10000 quads at step 5, 5000 at 10 and 3333 at 15, so 15 is taken.
    while (count / step >= kMaxCurtainQuads)
        step += 5;
    for (int i = 0; i < m && i < count; i += step)
        indices.push_back(i);
    return indices;
}

namespace {

// start only fixes the first k: 1 for lines, 0 for labels. Over 0 .. 1000 with step 100 the lines
// run from 100 (y = -0.8) to 1000 (y = 1). The negated comparison also turns away NaN bounds.
QVector<GridLine> SpaceTimeGridValues(double first, double last, double step, double start)
{
    QVector<GridLine> values;
    if (step < 1.0)
        step = 1.0;
    if (!(last > first) || !std::isfinite(first) || !std::isfinite(last))
        return values;
    // k * step from first, never by repeated addition.
    for (qint64 k = qint64(std::llround((start - first) / step));; ++k) {
        const double t = first + double(k) * step;
        if (t > last)
            break;
        values.append({t, (t - first) / (last - first) * 2.0 - 1.0});
    }
    return values;
}

} // namespace

QVector<GridLine> GridLines(double first, double last, double step)
{
    // The step is raised to 1 here as well; otherwise a step of 0.2 would round to k = 0 and put a
    // line on first.
    return SpaceTimeGridValues(first, last, step, first + std::max(step, 1.0));
}

QVector<GridLine> GridLabels(double first, double last, double step)
{
    if (last == first && std::isfinite(first))
        return {{first, -1.0}};
    return SpaceTimeGridValues(first, last, step, first);
}

QString GridLabel(const QStringList* labels, double t)
{
    if (!labels || labels->isEmpty())
        return QString::number(t);
    // The fraction is cut off. The grid of n points ends at n, one past the last index, hence the
    // clamp to the last label.
    const qint64 index = qint64(t);
    if (index < 0)
        return labels->first();
    return index >= labels->size() ? labels->last() : labels->at(int(index));
}

// Below 10 points this is 0, which the grid functions raise to 1.
double GridStep(int count)
{
    return double(int(count * 0.1));
}

// Each call multiplies from the right, so a vertex is scaled first and moved by -5 last. The
// translation therefore runs along the turned axes and is not scaled.
QMatrix4x4 ViewMatrix(double rotationX, double rotationY, double rotationZ, double translationX, double translationY,
                      double translationZ, double scale)
{
    QMatrix4x4 m;
    m.translate(0.0f, 0.0f, -5.0f);
    m.rotate(float(rotationX), 1.0f, 0.0f, 0.0f);
    m.rotate(float(rotationY), 0.0f, 1.0f, 0.0f);
    m.rotate(float(rotationZ), 0.0f, 0.0f, 1.0f);
    m.translate(float(translationX), float(translationY), float(translationZ));
    m.scale(float(scale));
    return m;
}

// Without perspective the shift by -5 changes no sizes. A corner lies about 1.73 from the centre,
// so the unscaled, unmoved cube fits within 2 at any turn.
QMatrix4x4 Projection()
{
    QMatrix4x4 m;
    m.ortho(-2.0f, 2.0f, -2.0f, 2.0f, -10.0f, 10.0f);
    return m;
}

} // namespace SpaceTimeCubeGeometry
