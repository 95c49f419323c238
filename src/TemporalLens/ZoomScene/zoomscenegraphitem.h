#ifndef ZOOMSCENEGRAPHITEM_H
#define ZOOMSCENEGRAPHITEM_H

#include "TemporalLens/ZoomScene/scenegraphitem.h"

#include <QList>
#include <QPair>
#include <QVector>

class DataChanges;
class ZoomLensTimeAxis;
class ZoomScene;
class ZoomSceneHandle;

// The zoom graph: attribute 0 over the whole data set, 800 pixels wide, on
// an axis (from 40, or from the room the value axis's numbers and name need
// in the scene's font, to 800) that handles split into sections. Dragging a handle
// stretches the sections beside it; "Collapse Section" squeezes the section
// under the mouse to one pixel, "Uncollapse Handle" spreads a collapsed
// group out again. The same class is a snapshot: 30 pixels high, without
// value axis or padding, with copies of the live graph's handles.
//
// The graph owns its handles (its child items), kept in ascending index
// order; the two fixed boundary handles carry index 0 and the last row.
class ZoomSceneGraphItem : public SceneGraphItem
{
    Q_OBJECT
public:
    ZoomSceneGraphItem(ZoomScene* scene, DataSet* data, StudyLabelCollection* labels, bool snapshot);
    ~ZoomSceneGraphItem() override;

    // 30 pixels high (true) or 200.
    void SetMinimised(bool minimised);
    bool IsMinimised() const { return m_Minimised; }
    bool IsSnapshot() const { return m_Snapshot; }
    // The handles replace the graph's own (which are deleted unless listed)
    // and become its children; they must be in ascending index order.
    void SetHandleCollection(const QList<ZoomSceneHandle*>& handles);
    const QList<ZoomSceneHandle*>& GetHandles() const { return m_Handles; }
    ZoomLensTimeAxis* GetTimeAxis() const { return m_Axis; }
    ZoomScene* GetScene() const { return m_Scene; }

    // The data set changed: the rows and the value range are read anew and
    // the picture drawn again; when rows came or went, each movable handle
    // stays on its row (one whose row went takes the row now in its place)
    // and the boundary handles on the first and the last row.
    void FollowData(const DataChanges& changes);

    // Collapses the section under x, as "Collapse Section" after a right
    // press there; false when no section lies under x.
    bool CollapseAt(double x);
    // A movable handle at x, as "Add Handle" after a right press there;
    // null when x lies off the axis or there are no rows.
    ZoomSceneHandle* AddHandleAt(double x);

signals:
    void expandSignal(ZoomSceneGraphItem* signal);

public slots:
    void uncollapseHandle(ZoomSceneHandle* handle);
    void handleChanged();
    void addZoomHandle();
    void collapseHandle();
    void removeHandle(ZoomSceneHandle* handle);
    // The study labels are the scene's: every graph of it shows the new
    // section.
    void labelClicked(StudyLabelInstance* label) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    using Layout = QVector<QPair<int, double>>;

    ZoomSceneHandle* NewBoundaryHandle(int index, double pixel, double x);
    void Connect(ZoomSceneHandle* handle);
    // The axis rebuilt from the handles as they stand.
    void RebuildAxis();
    Layout CurrentLayout() const;
    double AxisStartX() const;
    double AxisEndX() const;

    ZoomScene* m_Scene;
    QList<ZoomSceneHandle*> m_Handles;
    ZoomLensTimeAxis* m_Axis; // owned by the plot
    bool m_Minimised = false;
    bool m_Snapshot;
    // The handles the picture was last asked for with; a drag event that
    // moved nothing asks for no picture.
    Layout m_PictureLayout;
};

#endif // ZOOMSCENEGRAPHITEM_H
