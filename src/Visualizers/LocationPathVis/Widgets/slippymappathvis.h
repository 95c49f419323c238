#ifndef SLIPPYMAPPATHVIS_H
#define SLIPPYMAPPATHVIS_H

#include <QHash>
#include <QList>
#include <QPoint>
#include <QWidget>

class BehaviorLabel;
class SlippyMap;
class TrackPath;

// Tracks over web map tiles. Tracks are kept by integer id (borrowed, never
// freed here) and drawn when their id is visible: each through at most
// about 30000 of its points, 3 pixels wide in its colour. The segments of
// the given behaviour labels are marked along every shown track in the
// label's colour (point indices are data rows). The credit line of the tile
// server is printed at the bottom. Arrow keys pan by 20 pixels; dragging
// pans once the pointer has left a 10-pixel dead zone around the press.
class SlippyMapPathVis : public QWidget
{
    Q_OBJECT
public:
    explicit SlippyMapPathVis(QWidget* parent = nullptr);

    // Centres the map on the track's first point; an id already in use keeps
    // its track. The id becomes visible.
    void AddPath(int id, TrackPath* path);
    // Zooms and centres the map so that every position of the visible
    // tracks lies inside the widget (a margin of 20 pixels around them), at
    // the closest zoom that holds them (at most kFitMaxZoom); points that are
    // not positions are left out. False, changing nothing, without any
    // position.
    static constexpr int kFitMaxZoom = 19;
    bool FitPaths();
    // Forgets the track of the id (the id stays visible).
    void RemovePath(int id);
    // Forgets every track, then adds this one (may be null) under id 0.
    void SetPath(TrackPath* path);
    void SetPathVisible(int id, bool visible);
    void SetLabels(const QList<BehaviorLabel*>& labels);
    int GetZoom() const;

    SlippyMap* GetMap() const { return m_Map; }
    TrackPath* GetPath(int id) const { return m_Paths.value(id, nullptr); }
    bool HasPath(int id) const { return m_Paths.contains(id); }
    QList<int> GetVisibleIds() const { return m_Visible; }
    QList<BehaviorLabel*> GetLabels() const { return m_Labels; }
    // Points looked at and label stretches drawn by the last paint.
    int GetDrawnPointCount() const { return m_DrawnPoints; }
    int GetDrawnMarkCount() const { return m_DrawnMarks; }

public slots:
    void SetZoom(int zoom);
    void updateMap(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QHash<int, TrackPath*> m_Paths;
    QList<BehaviorLabel*> m_Labels;
    QList<int> m_Visible;
    SlippyMap* m_Map = nullptr;
    bool m_Pressed = false;
    bool m_Snapped = false;
    QPoint m_PressPoint;
    int m_DrawnPoints = 0;
    int m_DrawnMarks = 0;
};

#endif // SLIPPYMAPPATHVIS_H
