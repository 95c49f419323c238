#ifndef PATHVISUALISATIONWIDGET_H
#define PATHVISUALISATIONWIDGET_H

#include "Visualizers/Utilities/pathhorizontalaxis.h"
#include "Visualizers/Utilities/pathverticalaxis.h"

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
// The picture is cached and drawn again only when what it shows changes
// (one pass over each track's points); a line passes over points within
// 1.5 pixels (half its pen) of where it stands, dots are drawn once per
// pixel, and at most kMaxAlignmentLines alignment lines are drawn per pair,
// so a track of millions of points costs its pixels, not its points, once
// the picture is built (bench/bench_pathvis).
class PathVisualisationWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxAlignmentLines = 4000;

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

    // Where a position is drawn.
    QPointF Position(double latitude, double longitude) const;
    const PathHorizontalAxis& GetHorizontalAxis() const { return m_Horizontal; }
    const PathVerticalAxis& GetVerticalAxis() const { return m_Vertical; }
    // What the last drawing of the picture drew, and how often it was drawn.
    int GetDrawnSegments() const { return m_DrawnSegments; }
    int GetDrawnDots() const { return m_DrawnDots; }
    int GetDrawnAlignments() const { return m_DrawnAlignments; }
    int GetPictureBuilds() const { return m_PictureBuilds; }

public slots:
    void SetUserSpecified(bool spec);
    void SetAlignmentSkip(int val);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateAxes();
    void LayoutAxes();
    void Changed();
    void BuildPicture();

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

    QImage m_Picture;
    bool m_Dirty = true;
    int m_DrawnSegments = 0;
    int m_DrawnDots = 0;
    int m_DrawnAlignments = 0;
    int m_PictureBuilds = 0;
};

#endif // PATHVISUALISATIONWIDGET_H
