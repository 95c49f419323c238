#ifndef PATHVISUALISATIONWIDGET_H
#define PATHVISUALISATIONWIDGET_H

#include "Visualizers/Utilities/pathhorizontalaxis.h"
#include "Visualizers/Utilities/pathverticalaxis.h"
#include "Visualizers/Utilities/trackreducer.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <QWidget>

class TrackPath;

// Latitude/longitude tracks on plain axes (latitude along x, longitude up),
// without a map: each visible track as a polyline in its colour, every held
// track's points as dots, and half-transparent black alignment lines
// between corresponding points of two tracks (a track's width is its
// stride: data rows between two of its points). Tracks are borrowed under
// small ids.
//
// The wheel zooms about the pointer (kWheelZoomStep per notch), a drag with
// the left button pans, and a double-click (ResetView) returns to the extent
// of the tracks. Zooming and panning make the bounds user-specified, as if
// typed into SetBounds, and emit ViewBoundsChanged.
//
// The picture is cached and drawn again only when what it shows changes
// (one pass over each track's points). A line passes over points within
// 1.5 pixels (half its pen) of where it stands, and a segment is drawn only
// when its centre line enters a pixel that no earlier segment of the track
// passed through: so a track draws at most one segment per pixel of the
// widget (and its margin), however often it runs over the same place,
// while a zoomed-in view, where steps are long, draws every one of them.
// Dots are drawn once per pixel, and at most kMaxAlignmentLines alignment
// lines are drawn per pair: a track of millions of points costs its
// pixels, not its points, once the picture is built (bench/bench_pathvis).
class PathVisualisationWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxAlignmentLines = 4000;
    // Span divisor of one wheel notch (120 eighths of a degree).
    static constexpr double kWheelZoomStep = 1.25;
    // The narrowest and widest span, in degrees, zooming goes to.
    static constexpr double kMinZoomSpan = 1e-7;
    static constexpr double kMaxZoomSpan = 1000.0;

    explicit PathVisualisationWidget(QWidget* parent = nullptr);

    // An id already held keeps its track.
    void AddPath(int id, TrackPath* track);
    void RemovePath(int id);
    TrackPath* GetPath(int id) const { return m_Paths.value(id, nullptr); }
    // Extent of every held track's points (visible or not), starting from
    // 180, -180, 180, -180.
    void GetBounds(double& minLat, double& maxLat, double& minLong, double& maxLong) const;
    // Only while user-specified is set.
    void SetBounds(double minLat, double maxLat, double minLong, double maxLong);
    void SetPathVisible(int id, bool visible);
    void SetAlignVisible(int idA, int idB, bool visible);
    void SetRenderLayer(int layer, bool on);
    bool GetRenderLayer(int layer) const;
    int GetAlignmentSkip() const { return m_AlignmentSkip; }
    bool IsUserSpecified() const { return m_UserSpecified; }
    QList<int> GetVisiblePaths() const { return m_VisiblePaths; }
    QList<QPair<int, int>> GetVisibleAligns() const { return m_VisibleAligns; }

    // The bounds shown now (user-specified or the tracks' extent).
    void GetShownBounds(double& minLat, double& maxLat, double& minLong, double& maxLong) const;
    // Back to the extent of the tracks (user-specified off); emits ViewBoundsChanged.
    void ResetView();

    // Where a position is drawn, and the position (latitude as x, longitude
    // as y) drawn at a point of the widget.
    QPointF Position(double latitude, double longitude) const;
    QPointF PositionAt(const QPointF& pixel) const;
    // The axes' mapping as the reducer uses it.
    TrackReducer::PlainProjection Projection() const;
    const PathHorizontalAxis& GetHorizontalAxis() const { return m_Horizontal; }
    const PathVerticalAxis& GetVerticalAxis() const { return m_Vertical; }
    // What the last drawing of the picture drew, and how often it was drawn.
    int GetDrawnSegments() const { return m_DrawnSegments; }
    int GetDrawnDots() const { return m_DrawnDots; }
    int GetDrawnAlignments() const { return m_DrawnAlignments; }
    int GetPictureBuilds() const { return m_PictureBuilds; }

public slots:
    void SetUserSpecified(bool on);
    void SetAlignmentSkip(int val);

signals:
    // The mouse zoomed, panned or reset the view (not sent for SetBounds or
    // SetUserSpecified).
    void ViewBoundsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void UpdateAxes();
    void LayoutAxes();
    void Changed();
    void BuildPicture();
    // Degrees per pixel along x (latitude) and y (longitude); 0 when the
    // widget is too small to show anything.
    double LatPerPixel() const;
    double LongPerPixel() const;
    void MoveView(double minLat, double maxLat, double minLong, double maxLong);

    int m_AlignmentSkip = 50;
    double m_MinLat = 0.0;
    double m_MaxLat = 0.0;
    double m_MinLong = 0.0;
    double m_MaxLong = 0.0;
    bool m_UserSpecified = false;
    QHash<int, TrackPath*> m_Paths;
    PathHorizontalAxis m_Horizontal;
    PathVerticalAxis m_Vertical;
    bool m_Layers[3] = {true, true, true}; // 0 points, 1 lines, 2 alignment lines
    QList<int> m_VisiblePaths;
    QList<QPair<int, int>> m_VisibleAligns;

    bool m_Dragging = false;
    QPointF m_DragFrom;
    double m_DragBounds[4] = {0.0, 0.0, 0.0, 0.0};
    double m_DragPerPixel[2] = {0.0, 0.0};

    QImage m_Picture;
    bool m_Dirty = true;
    int m_DrawnSegments = 0;
    int m_DrawnDots = 0;
    int m_DrawnAlignments = 0;
    int m_PictureBuilds = 0;
};

#endif // PATHVISUALISATIONWIDGET_H
