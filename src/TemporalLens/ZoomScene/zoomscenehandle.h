#ifndef ZOOMSCENEHANDLE_H
#define ZOOMSCENEHANDLE_H

#include <QGraphicsObject>
#include <QList>
#include <QMenu>
#include <QPointer>

class ZoomLensTimeAxis;

// A vertical handle that splits a zoom graph's axis: it marks a data index
// (never changed by dragging) at a pixel x. Dragging a movable handle
// sideways moves its section boundary on screen and carries the handles
// collapsed together with it. Type 0 is movable, type 1 fixed (the two
// boundary handles of every graph).
class ZoomSceneHandle : public QGraphicsObject
{
    Q_OBJECT
public:
    ZoomSceneHandle(int type, ZoomLensTimeAxis* axis, double height, QGraphicsItem* parent = nullptr);
    ~ZoomSceneHandle() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    int GetTimeIndex() const { return m_TimeIndex; }
    void SetTimeIndex(int index) { m_TimeIndex = index; }
    double GetPixelPosition() const { return m_PixelPosition; }
    // Also puts the handle at (x, 0).
    void SetPixelPosition(double x);
    bool IsCollapsed() const { return m_Collapsed; }
    void SetCollapsed(bool collapsed);
    bool AreArrowsVisible() const { return m_ArrowsVisible; }
    void SetArrowsVisible(bool visible);
    double GetHeight() const { return m_Height; }
    void SetHeight(int height);
    int GetType() const { return m_Type; }
    ZoomLensTimeAxis* GetAxis() const { return m_Axis; }
    bool IsHovered() const { return m_Hovered; }

    // Handles collapsed together with this one (duplicates allowed).
    void AddLinkedHandle(ZoomSceneHandle* handle);
    void AddLinkedHandles(const QList<ZoomSceneHandle*>& handles);
    QList<ZoomSceneHandle*> GetLinkedHandles() const { return m_LinkedHandles; }
    void ClearLinkedHandles() { m_LinkedHandles.clear(); }
    // Drops every occurrence; a handle left without links is no longer
    // collapsed.
    void RemoveLinkedHandle(ZoomSceneHandle* handle);

    // The menu last opened on the handle, while it is open.
    QMenu* GetContextMenu() const { return m_Menu; }

signals:
    void uncollapseHandle(ZoomSceneHandle* handle);
    void timeIndexChanged(int pos);
    void pixelPositionChanged(double pos);
    void removeHandle(ZoomSceneHandle* handle);

public slots:
    void deleteHandle();
    void uncollapseCurrentHandle();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // Back on the axis line at the x the drag reached, with its linked
    // handles, and announced.
    void FollowDrag();
    void PopupMenu();

    double m_Height;
    bool m_Collapsed = false;
    bool m_ArrowsVisible = true;
    double m_PixelPosition = 0.0;
    int m_TimeIndex = 0;
    bool m_Hovered = false;
    int m_Type;
    ZoomLensTimeAxis* m_Axis;
    QList<ZoomSceneHandle*> m_LinkedHandles;
    QPointer<QMenu> m_Menu;
};

#endif // ZOOMSCENEHANDLE_H
