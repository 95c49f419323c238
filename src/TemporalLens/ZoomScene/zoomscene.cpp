/*
 * Keeps a live graph at the top of a scene and a column of snapshots below it. Column, cache mode
 * and data changes go to each graph found among the scene's items; column and cache mode are also
 * stored, so that later graphs start with them. addGraph copies the live graph's handles into a
 * new snapshot, and expandSignal toggles a snapshot's height and restacks the column.
 */
#include "zoomscene.h"

#include "TemporalLens/ZoomScene/zoomscenegraphitem.h"
#include "TemporalLens/ZoomScene/zoomscenehandle.h"

ZoomScene::ZoomScene(StudyLabelCollection* labels)
    : QGraphicsScene(nullptr)
    , m_Labels(labels)
{
}

void ZoomScene::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    m_Graph = new ZoomSceneGraphItem(this, data, m_Labels, false);
    // A graph's plot is created on attribute 0, so only another column has to be shown.
    if (m_DataAttribute != 0)
        m_Graph->ShowAttribute(m_DataAttribute);
    m_Graph->SetMinimised(false);
    m_Graph->SetCacheEnabled(m_CacheEnabled);
    m_Graph->setPos(0, 0);
    addItem(m_Graph);
}

void ZoomScene::SetCacheEnabled(bool enabled)
{
    m_CacheEnabled = enabled;
    // Every graph of the scene, earlier live graphs too, so that an export
    // draws them all as lines.
    for (QGraphicsItem* item : items()) {
        if (auto* graph = dynamic_cast<ZoomSceneGraphItem*>(item))
            graph->SetCacheEnabled(enabled);
    }
}

void ZoomScene::RepaintPictures(ZoomSceneGraphItem* except)
{
    // The list also holds the handles, which are child items of the graphs, so the cast picks out
    // the graphs.
    for (QGraphicsItem* item : items()) {
        auto* graph = dynamic_cast<ZoomSceneGraphItem*>(item);
        if (graph && graph != except)
            graph->RepaintCache();
    }
}

void ZoomScene::SetDataAttribute(int attribute)
{
    m_DataAttribute = attribute;
    for (QGraphicsItem* item : items()) {
        if (auto* graph = dynamic_cast<ZoomSceneGraphItem*>(item))
            graph->ShowAttribute(attribute);
    }
}

void ZoomScene::FollowData(const DataChanges& changes)
{
    for (QGraphicsItem* item : items()) {
        if (auto* graph = dynamic_cast<ZoomSceneGraphItem*>(item))
            graph->FollowData(changes);
    }
}

void ZoomScene::addGraph()
{
    if (!m_Graph)
        return;
    auto* graph = new ZoomSceneGraphItem(this, m_DataSet, m_Labels, true);
    if (m_DataAttribute != 0)
        graph->ShowAttribute(m_DataAttribute);
    connect(graph, &ZoomSceneGraphItem::expandSignal, this, &ZoomScene::expandSignal);
    graph->SetMinimised(true);
    graph->SetCacheEnabled(m_CacheEnabled);
    double y = m_Graph->boundingRect().height();
    if (!m_Snapshots.isEmpty()) {
        // With the live graph 200 high and two minimised snapshots of 30 at 200 and 230, the next
        // one goes to 260.
        const ZoomSceneGraphItem* last = m_Snapshots.last();
        y = last->y() + last->boundingRect().height();
    }
    graph->setPos(0, y);
    m_Snapshots.append(graph);

    // The live layout of this moment; collapsed marks and links stay with
    // the live graph.
    QList<ZoomSceneHandle*> copies;
    for (const ZoomSceneHandle* handle : m_Graph->GetHandles()) {
        auto* copy =
            new ZoomSceneHandle(handle->GetType(), graph->GetTimeAxis(), graph->boundingRect().height(), graph);
        copy->SetTimeIndex(handle->GetTimeIndex());
        copy->SetPixelPosition(handle->GetPixelPosition());
        copy->setPos(handle->x(), 0);
        copy->SetArrowsVisible(false);
        copies.append(copy);
    }
    // Replaces the two boundary handles the snapshot was built with. The copies are connected only
    // here, so setting them up above caused no rebuilds.
    graph->SetHandleCollection(copies);
    addItem(graph);
}

void ZoomScene::expandSignal(ZoomSceneGraphItem* graph)
{
    if (!graph || !m_Graph)
        return;
    graph->SetMinimised(!graph->IsMinimised());
    int y = int(m_Graph->boundingRect().height());
    // Restacked from the top, since one new height shifts all below it: expanding the first of two
    // snapshots at 200 and 230 moves the second to 400.
    for (ZoomSceneGraphItem* snapshot : m_Snapshots) {
        snapshot->setPos(0, y);
        y = int(y + snapshot->boundingRect().height());
    }
    update();
}
