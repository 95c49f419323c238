#ifndef TRACKREDUCER_H
#define TRACKREDUCER_H

#include "DataHandler/latlongpoint.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QPolygon>
#include <QPolygonF>
#include <QRectF>
#include <QVector>
#include <vector>

class TrackPath;

// Where every track view turns a track into pixels: the map
// (TrackProjection), the path correction's plain axes
// (PathVisualisationWidget) and the 3-D strip (DeadReckoningStrip) clip
// segments, thin points and pick per-pixel marks here, so a view only
// paints what comes back. Nothing here paints or holds a widget; every
// function works on plain numbers and borrowed tracks and is tested on
// exact coordinates.
//
// The shared rules:
// - Clip: a segment is cut to a rectangle (Liang-Barsky); an end inside
//   stays exactly as it was, so a track that never leaves the area is
//   drawn through its own points.
// - Moved: a point is drawn only once it lies at least a step (pixels, in
//   x or in y) from where the line stands; nearer ones add nothing the pen
//   shows.
// - PixelCells: one mark per pixel of an area and its margin, so a segment
//   or a dot that falls on pixels already drawn is passed over; a track of
//   millions of points then costs its pixels, not its points.
namespace TrackReducer {

// The part of segment a-b inside rect; false when none is. Ends inside rect
// are left untouched.
bool Clip(const QRectF& rect, QPointF& a, QPointF& b);

// True when p lies at least step away from last in x or in y.
bool Moved(const QPointF& last, const QPointF& p, double step);

// One mark per pixel of a w by h area and a margin around it.
class PixelCells
{
public:
    PixelCells(int w, int h, int margin);

    void Clear();
    // Clips a segment to the area with its margin; false when it lies outside.
    bool Clip(QPointF& a, QPointF& b) const;
    // Marks the pixels the line from a to b (inside the area) passes
    // through, sampled at most a pixel apart; true when one of them was not
    // marked before.
    bool MarkLine(const QPointF& a, const QPointF& b);
    // Marks the pixel (x, y) (clamped to the area); true when it was not marked.
    bool Mark(int x, int y);
    bool Contains(const QPointF& p) const;

private:
    int m_Margin;
    int m_Columns;
    int m_Rows;
    std::vector<unsigned char> m_Marks;
};

// Plain axes: latitude along x from xStart to xEnd, longitude up from
// yStart to yEnd, the span between the bounds (a zero span counts as 1, as
// the axes draw it). Computed in double precision in the order the axes
// use, so zoomed-in views keep spans far below a float's resolution.
class PlainProjection
{
public:
    PlainProjection() = default;
    PlainProjection(double xStart, double xEnd, double yStart, double yEnd, double minLat, double maxLat,
                    double minLong, double maxLong);
    QPointF Position(double latitude, double longitude) const;

private:
    double m_XStart = 0.0;
    double m_XLength = 0.0;
    double m_YStart = 0.0;
    double m_YLength = 0.0;
    double m_MinLat = 0.0;
    double m_LatSpan = 1.0;
    double m_MinLong = 0.0;
    double m_LongSpan = 1.0;
};

// What the plain-axes view draws of one track.
struct TrackPixels
{
    // Polylines of the drawn segments, in track order; segments that meet
    // are joined. A track that never leaves its first point gives one line
    // from that point to itself.
    QVector<QPolygonF> lines;
    // One dot per pixel the track's points fall on (first come first).
    QPolygon dots;
};

// One pass over the finite points of a track: the line stands at a point
// until one comes at least minStep away; the segment to it is kept when,
// clipped to lineCells' area, it passes a pixel no kept segment of this
// track passed (lineCells must be cleared per track). Dots mark dotCells.
// wantLine / wantDots choose what is gathered.
TrackPixels ReduceTrack(const QList<LatLongPoint*>& points, const PlainProjection& projection, PixelCells& lineCells,
                        PixelCells& dotCells, bool wantLine, bool wantDots, double minStep);

// The alignment lines between tracks a and b (PathCorrection::AlignmentPairs
// over their widths, at most maxLines), from b's point to a's, each end
// truncated to whole pixels and clipped to cells' area; lines with a
// non-finite end are dropped.
QVector<QLineF> AlignmentLines(const TrackPath& a, const TrackPath& b, int skip, int maxLines,
                               const PlainProjection& projection, const PixelCells& cells);

} // namespace TrackReducer

#endif // TRACKREDUCER_H
