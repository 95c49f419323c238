#ifndef SPACETIMECUBEGEOMETRY_H
#define SPACETIMECUBEGEOMETRY_H

#include <QMatrix4x4>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

class SlippyMap;

// The maths of the space-time cube, free of GL: where a position lies on the
// map floor, how high a track point stands, the time grid and its labels,
// the camera, the size of the skewed map and which points are drawn.
//
// The cube spans -1 .. 1 on every axis; the map floor lies on y = -1 with
// its left (west) edge at x = -1 and its top (north) edge at z = -1. Point i
// of n stands at y = 2 i / n - 1.
namespace SpaceTimeCubeGeometry {

// At most this many track points are drawn (the line strips, the shadow);
// the curtain's quads at most kMaxCurtainQuads.
constexpr int kMaxDrawnPoints = 20000;
constexpr int kMaxCurtainQuads = 4000;

// (x, z) on the floor of a position: its pixel in the map's area scaled to
// -1 .. 1. NaN for a position the map cannot place (non-finite).
QPointF ProjectToCube(const SlippyMap& map, double latitude, double longitude);
double PointHeight(qint64 index, qint64 count);

// The map's size for a widget: the bounding box, truncated to whole pixels,
// of a (width / 1.9) x (height / 1.9) rectangle (each truncated) turned by
// rotationY degrees about its centre.
QSize MapSize(int widgetWidth, int widgetHeight, double rotationY);

// The points a track of n points draws: 0, step, 2 step, ... with
// step = n / kMaxDrawnPoints + 1, and the last point n - 1.
std::vector<int> DrawnIndices(int count);
// Of the drawn indices, those below m (the playback cursor), and m - 1 when
// it lies between two drawn ones: the line reaches the cursor exactly.
std::vector<int> IndicesBelow(const std::vector<int>& drawn, int m);
// Drop lines: i = 0, s, 2 s, ... below m, s = n * 0.01 truncated, at least 1.
std::vector<int> DropLineIndices(int count, int m);
// Curtain quads: i = 0, k, 2 k, ... below m, k the smallest multiple of 5
// that keeps them within kMaxCurtainQuads.
std::vector<int> CurtainIndices(int count, int m);

struct GridLine
{
    double value;
    double y;
};
// The lines of the time grid from first to last: the values first + step,
// first + 2 step, ... up to last (a step below 1 counts as 1), each with its
// height. A span of zero or less has no lines.
QVector<GridLine> GridLines(double first, double last, double step);
// The labelled values: first, first + step, ... up to last.
QVector<GridLine> GridLabels(double first, double last, double step);
// The text of grid value t: the time label with index t (the last label
// when t is at or beyond their count), the number itself without labels or
// with an empty label list.
QString GridLabel(const QStringList* labels, double t);
// The grid step of a track of n points: n * 0.1 truncated.
double GridStep(int count);

// The camera: translate (0, 0, -5), turn about x, y and z by the rotations,
// translate, scale uniformly.
QMatrix4x4 ViewMatrix(double rotationX, double rotationY, double rotationZ, double translationX, double translationY,
                      double translationZ, double scale);
// glOrtho(-2, 2, -2, 2, -10, 10).
QMatrix4x4 Projection();

} // namespace SpaceTimeCubeGeometry

#endif // SPACETIMECUBEGEOMETRY_H
