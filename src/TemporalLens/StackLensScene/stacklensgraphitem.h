#ifndef STACKLENSGRAPHITEM_H
#define STACKLENSGRAPHITEM_H

#include "TemporalLens/Visualizers/handlesplittimeaxis.h"
#include "TemporalLens/ZoomScene/scenegraphitem.h"

#include <QList>
#include <QPair>
#include <QVector>

class StackLensHandle;
class StackLensScene;
class StudyLabelCollection;
class StudyLabelInstance;

// One level of the stack lens: attribute 0 over the whole data set on an
// 800 x 200 plot whose axis the handles standing on it (joining it to the
// level above) split into sections, and below it a 100 px band of funnels
// between the handles that lead on to the next level.
//
// The picture is drawn again only when the index or bottom x of a handle
// standing on the level changed, once per mouse event however many handle
// signals arrived; handles leading on from the level move only the funnels,
// which are painted over the picture.
class StackLensGraphItem : public SceneGraphItem
{
    Q_OBJECT
public:
    using HandleList = QList<StackLensHandle*>;

    StackLensGraphItem(StackLensScene* scene, DataSet* data, StudyLabelCollection* labels);

    StackLensTimeAxis* GetTimeAxis() const { return m_Axis; }
    // Space above the plot's value axis (and below its time axis).
    int GetPlotTopPadding() const { return m_Plot->GetTopPadding(); }
    // Handles whose bottom line stands here, and those whose top line does.
    HandleList* GetHandles() { return &m_Handles; }
    HandleList* GetChildHandles() { return &m_ChildHandles; }
    const HandleList* GetHandles() const { return &m_Handles; }
    const HandleList* GetChildHandles() const { return &m_ChildHandles; }
    void AddHandle(StackLensHandle* handle);
    void AddChildHandle(StackLensHandle* handle);
    void InsertHandle(StackLensHandle* handle);
    void InsertChildHandle(StackLensHandle* handle);
    // Takes the handle out of both lists (false when it was in neither).
    bool RemoveHandle(StackLensHandle* handle);
    void PaintCache(QPixmap* pixmap) override;
    // The last row of the data, -1 without rows.
    int LastRow() const { return ItemCount() - 1; }
    // The axis from the handles now; the picture once the event is handled
    // when they changed it.
    void Rebuild();

signals:
    void addZoomHandle(StackLensGraphItem* graph, int timePos);
    void updateAll();

public slots:
    void handleChanged();
    void handleChanged(StackLensHandle* handle, double position);
    void collapseLevel();
    void addZoomHandle();
    void labelClicked(StudyLabelInstance* label) override;

protected:
    void PaintOver(QPainter& painter) override;
    double SelectionThreshold() const override { return 4.0; }
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // What the axis is made of: each handle's index and bottom x.
    QVector<QPair<int, double>> AxisInput() const;
    void ConnectHandle(StackLensHandle* handle);
    void ConnectChildHandle(StackLensHandle* handle);

    StackLensTimeAxis* m_Axis; // owned by the plot
    HandleList m_Handles;
    HandleList m_ChildHandles;
    StackLensScene* m_Scene;
    QVector<QPair<int, double>> m_DrawnInput;
};

#endif // STACKLENSGRAPHITEM_H
