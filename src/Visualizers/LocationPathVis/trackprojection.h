#ifndef TRACKPROJECTION_H
#define TRACKPROJECTION_H

#include "DataHandler/latlongpoint.h"

#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

class SlippyMap;

// How a track is laid over the tiles of a SlippyMap in an area of a given
// size: the polylines the map view strokes, with the clipping and thinning
// rules every track view shares (TrackReducer). Points that are not positions
// (Geodesy::IsFix: non-finite, off the globe, or 0 N 0 E, a row between
// GPS fixes in files written before such rows held no value) are skipped;
// every segment is clipped to the area grown by kMargin pixels, so far-off
// points never reach the painter as huge coordinates.
namespace TrackProjection {

constexpr int kMaxDrawnPoints = 30000;
constexpr double kMargin = 16.0;
// A track point closer than this (pixels, in x and in y) to the end of the
// line drawn so far is passed over.
constexpr double kMinStep = 1.0;

// Every step-th point is drawn: n / 30000 + 1.
int DecimationStep(int pointCount);
bool IsPosition(const LatLongPoint* point);

// The track through points 0, step, 2 * step, ...: a segment is drawn only
// when it ends at a point inside the area (a point outside starts a new
// piece); a point within kMinStep of the line's end is passed over. *visited
// counts the points looked at.
QPainterPath TrackPolyline(const SlippyMap& map, const QList<LatLongPoint*>& points, const QSizeF& area,
                           int* visited = nullptr);

// The stretch of rows start .. end - 1 of a track that has one point per
// row (the marks of a labelled segment): through start, start + step, ...
// and the last row, limited to the track's last point.
QPainterPath MarkPolyline(const SlippyMap& map, const QList<LatLongPoint*>& points, int start, int end, int step,
                          const QSizeF& area);

// Where a map must stand to show a set of positions whole: the closest zoom
// at which their extent fits the area less `margin` pixels on every side
// (at most maxZoom, zoom 0 when even that is too small) and the centre of
// their extent.
struct MapFit
{
    int zoom = 0;
    double latitude = 0.0;
    double longitude = 0.0;
};
// The extent of the positions among points in tiles of zoom 0 (Web
// Mercator, y grows southwards); false without any position.
bool TileBounds(const QList<LatLongPoint*>& points, QRectF* bounds);
// The fit of an extent in tiles of zoom 0 (see TileBounds) to an area.
MapFit FitTileBounds(const QRectF& bounds, const QSizeF& area, double margin, int maxZoom);

// The part of segment a-b inside rect (TrackReducer::Clip: an end inside
// stays as it was); false when none is.
bool ClipSegment(const QPointF& a, const QPointF& b, const QRectF& rect, QPointF* ca, QPointF* cb);

} // namespace TrackProjection

#endif // TRACKPROJECTION_H
