/*
 * Builds the column of levels and keeps the handles between neighbours in step with it. A handle
 * is filed twice: in the handle list of its lower level, whose axis it splits, and in the child
 * handle list of its upper level, so code that adds or looks up handles has to mind both. Requests
 * for new handles come by signal from a level, requests to remove or uncollapse from the handle
 * itself. After a data change the order is fixed: new indices first, then the levels are rebuilt,
 * then top lines are placed on the rebuilt axes.
 */
#include "stacklensscene.h"

#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/StackLensScene/stacklensgraphitem.h"
#include "TemporalLens/StackLensScene/stacklenshandle.h"
#include "TemporalLens/rowfollow.h"
#include "TemporalLens/sectioncollapse.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QDebug>
#include <QHash>
#include <QLoggingCategory>
#include <QPair>
#include <algorithm>

// The threshold is info, so the debug output in addStackLevel stays silent until a logging rule
// turns it on.
Q_LOGGING_CATEGORY(lcStackLensScene, "kelvora.lens.stacklensscene", QtInfoMsg)

namespace {

// The handles between two levels as the collapse rules see them when a
// group is spread out (moving one moves its bottom line only: the mirrors
// below keep their top lines where they are) or copied with its links.
struct BottomLineOps
{
    double Pixel(StackLensHandle* h) { return h->GetBottomPixel(); }
    void Move(StackLensHandle* h, double x) { h->MoveBottomLine(TimeAxis::SafeTruncate(x), false); }
    bool IsCollapsed(StackLensHandle* h) { return h->IsCollapsed(); }
    void SetCollapsed(StackLensHandle* h, bool collapsed) { h->SetCollapsed(collapsed); }
    QList<StackLensHandle*> Linked(StackLensHandle* h) { return h->GetLinkedHandles(); }
    void AddLinked(StackLensHandle* h, const QList<StackLensHandle*>& others) { h->AddLinkedHandles(others); }
    void ClearLinked(StackLensHandle* h) { h->ClearLinkedHandles(); }
};

double AxisStart(const StackLensGraphItem* level)
{
    return level->GetTimeAxis()->GetStartPoint().x();
}

double AxisEnd(const StackLensGraphItem* level)
{
    return level->GetTimeAxis()->GetEndPoint().x();
}

} // namespace

StackLensScene::StackLensScene(StudyLabelCollection* labels)
    : QGraphicsScene(nullptr)
    , m_Labels(labels)
{
}

StackLensGraphItem* StackLensScene::NewLevel(const QPointF& at)
{
    // The level is given the data set as it stands now, so SetDataSet stores the pointer before it
    // asks for levels.
    auto* level = new StackLensGraphItem(this, m_DataSet, m_Labels);
    if (m_DataAttribute != 0)
        level->ShowAttribute(m_DataAttribute);
    connect(level, qOverload<StackLensGraphItem*, int>(&StackLensGraphItem::addZoomHandle), this,
            &StackLensScene::addZoomHandle);
    connect(level, &StackLensGraphItem::updateAll, this, &StackLensScene::updateAll);
    level->SetCacheEnabled(m_CacheEnabled);
    level->setPos(at);
    addItem(level);
    m_Levels.append(level);
    return level;
}

void StackLensScene::SetDataAttribute(int attribute)
{
    m_DataAttribute = attribute;
    for (StackLensGraphItem* level : qAsConst(m_Levels))
        level->ShowAttribute(attribute);
}

void StackLensScene::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    NewLevel(QPointF(0, 0));
    addStackLevel();
}

void StackLensScene::FollowData(const DataChanges& changes)
{
    if (!m_DataSet)
        return;
    // The count after the change; it is also the index of the right boundary, one past the last
    // row.
    const int count = m_DataSet->GetItemCount();
    if (RowFollow::RowsMoved(changes)) {
        // Each handle stands on one level (its lower one). Every new row is
        // found before any is set: setting a handle's row sets its mirrors'
        // too.
        QList<QPair<StackLensHandle*, int>> moves;
        for (StackLensGraphItem* level : qAsConst(m_Levels)) {
            for (StackLensHandle* handle : *level->GetHandles()) {
                // A boundary handle is told apart by its index: 0 stays 0, any other value becomes
                // the new count. When 100 rows grow to 120, the handle at 100 goes to 120 without
                // asking RowFollow.
                const int row = handle->GetType() == 1 ? (handle->GetTimeIndex() == 0 ? 0 : count)
                                                       : RowFollow::Row(changes, handle->GetTimeIndex());
                // Kept within 0 to count, both included: with 50 rows left, a result of 70 becomes
                // 50 and a negative one 0.
                moves.append({handle, std::min(std::max(row, 0), count)});
            }
        }
        // A mirror can be written twice, through its parent and by its own entry. Both writes
        // agree, because it shared its parent's index when the entries were worked out.
        for (const QPair<StackLensHandle*, int>& move : qAsConst(moves))
            move.first->SetTimeIndex(move.second);
    }
    // This runs for changed values as well as for moved rows. It has to follow the index update
    // and precede the placing of top lines below, which reads the axes.
    for (StackLensGraphItem* level : qAsConst(m_Levels)) {
        level->ReadDataAnew();
        level->Rebuild();
        level->RepaintCache();
    }
    if (!RowFollow::RowsMoved(changes))
        return;
    // A handle's top line stands where its row lies on the level above (a
    // mirror's where its parent's bottom line is, which stays): on that
    // level's axis as it is now.
    for (StackLensGraphItem* level : qAsConst(m_Levels)) {
        const double start = level->GetTimeAxis()->GetStartPoint().x();
        for (StackLensHandle* handle : *level->GetChildHandles()) {
            if (handle->GetType() == 1 || !handle->GetParents().isEmpty())
                continue;
            // IndexToPixel counts from the start of the axis, so the start is added: a row 120
            // pixels along an axis starting at 10 stands at 130.
            const double x = start + double(level->GetTimeAxis()->IndexToPixel(handle->GetTimeIndex()));
            handle->MoveTopLine(TimeAxis::SafeTruncate(x));
        }
    }
}

void StackLensScene::SetCacheEnabled(bool enabled)
{
    // Remembered as well as passed on, since NewLevel hands the setting to levels made later.
    m_CacheEnabled = enabled;
    for (StackLensGraphItem* level : m_Levels)
        level->SetCacheEnabled(enabled);
}

void StackLensScene::mirrorParentHandles(bool on)
{
    // Read only when a level is added: switching it neither adds copies to existing levels nor
    // removes them.
    m_MirrorMarkers = on;
}

void StackLensScene::updateAll()
{
    for (StackLensGraphItem* level : m_Levels)
        level->RepaintCache();
}

// Makes a handle without a parent item; addItem then puts it under the scene's ownership. The
// caller still has to file it with both levels, or loops over the levels' lists, such as the one
// in FollowData, will pass it by.
StackLensHandle* StackLensScene::NewHandle(int type, StackLensGraphItem* upper, StackLensGraphItem* lower,
                                           double topPixel, double bottomPixel, int timeIndex, bool collapsed)
{
    auto* handle = new StackLensHandle(nullptr);
    connect(handle, &StackLensHandle::removeHandle, this, &StackLensScene::removeZoomHandle);
    connect(handle, &StackLensHandle::uncollapseHandle, this, &StackLensScene::uncollapseHandle);
    handle->SetType(type);
    handle->SetCollapsed(collapsed);
    handle->SetUpperGraph(upper);
    handle->SetLowerGraph(lower);
    handle->SetTopPixel(topPixel);
    handle->SetBottomPixel(bottomPixel);
    handle->SetTimeIndex(timeIndex);
    // Lays out the lines from the levels and pixels set above, so it has to come after them.
    handle->UpdateGeometry();
    addItem(handle);
    return handle;
}

void StackLensScene::addStackLevel()
{
    if (m_Levels.isEmpty())
        return;
    // Fetched before NewLevel, which appends to the list and so changes what last() returns.
    StackLensGraphItem* upper = m_Levels.last();
    // The new level starts where the upper one ends: an upper level at y 300 with a height of 250
    // puts it at 550.
    StackLensGraphItem* lower = NewLevel(QPointF(upper->x(), upper->y() + upper->boundingRect().height()));
    const int count = m_DataSet ? m_DataSet->GetItemCount() : 0;

    // The boundary handles (type 1) join the axis ends of both levels, with index 0 on the left
    // and the row count on the right. They are filed before any copies, left before right.
    StackLensHandle* left = NewHandle(1, upper, lower, AxisStart(upper), AxisStart(lower), 0);
    lower->AddHandle(left);
    upper->AddChildHandle(left);
    StackLensHandle* right = NewHandle(1, upper, lower, AxisEnd(upper), AxisEnd(lower), count);
    lower->AddHandle(right);
    upper->AddChildHandle(right);

    if (!m_MirrorMarkers)
        return;
    // The upper level's lens layout is repeated below: same indices at the
    // same x, collapsed marks and links carried over to the copies.
    QHash<StackLensHandle*, StackLensHandle*> copies;
    // Handles are filed here only on the lower of two levels, so a level fresh from SetDataSet has
    // none and the level under it gets no copies.
    const QList<StackLensHandle*> parents = *upper->GetHandles();
    for (StackLensHandle* parent : parents) {
        // Boundaries are not copied; the new level got its own pair above.
        if (parent->GetType() == 1)
            continue;
        // The parent's bottom x serves for both lines of the copy. A parent ending at 240 gives a
        // copy running straight down from 240 to 240.
        const double x = parent->GetBottomPixel();
        StackLensHandle* copy = NewHandle(0, upper, lower, x, x, parent->GetTimeIndex(), parent->IsCollapsed());
        lower->InsertHandle(copy);
        upper->InsertChildHandle(copy);
        // Both directions are needed: the parent hands its index down through its children, and
        // FollowData asks for parents to tell a mirror from a free handle.
        parent->AddChild(copy);
        copy->AddParent(parent);
        copies.insert(parent, copy);
    }
    BottomLineOps ops;
    // Done after the loop, because a link may lead to a handle whose copy is made later in it.
    SectionCollapse::CopyLinks(copies, ops);
    for (StackLensHandle* copy : copies)
        qCDebug(lcStackLensScene) << "correspondingHandle " << copy->GetLinkedHandles().size();
}

void StackLensScene::addZoomHandle(StackLensGraphItem* graph, int timePos)
{
    const int at = m_Levels.indexOf(graph);
    // The bottom level has no level below it to join.
    if (at < 0 || at + 1 >= m_Levels.size())
        return;
    StackLensGraphItem* lower = m_Levels[at + 1];
    // Each line stands where timePos already lies on its own level's axis, so the two x differ
    // wherever the levels are magnified differently.
    const double top = AxisStart(graph) + double(graph->GetTimeAxis()->IndexToPixel(timePos));
    const double bottom = AxisStart(lower) + double(lower->GetTimeAxis()->IndexToPixel(timePos));
    StackLensHandle* handle = NewHandle(0, graph, lower, top, bottom, timePos);
    graph->update();
    lower->InsertHandle(handle);
    graph->InsertChildHandle(handle);
}

void StackLensScene::removeZoomHandle(StackLensHandle* handle)
{
    // A handle that has left the scene has a null scene(), so a second request arriving before the
    // deferred deletion does nothing.
    if (!handle || handle->scene() != this)
        return;
    for (StackLensGraphItem* level : m_Levels) {
        for (QList<StackLensHandle*>* list : {level->GetHandles(), level->GetChildHandles()}) {
            // Other handles may hold this one as child, parent or link, and those plain pointers
            // would dangle after the deletion. A mirror that loses its last parent here is placed
            // by its own index in FollowData from then on.
            for (int k = list->size() - 1; k >= 0; --k)
                list->at(k)->Forget(handle);
        }
        if (level->RemoveHandle(handle))
            level->handleChanged();
        level->update();
    }
    // Reached from the handle's own menu: it leaves the scene now and is
    // deleted once control is back in the event loop.
    removeItem(handle);
    handle->deleteLater();
}

void StackLensScene::uncollapseHandle(StackLensHandle* handle)
{
    // The level that lists the handle as a child is its upper level, and that list holds the other
    // handles between the same two levels, which the spreading has to take into account.
    for (StackLensGraphItem* level : m_Levels) {
        if (!level->GetChildHandles()->contains(handle))
            continue;
        BottomLineOps ops;
        // A copy of the list, so the rules work on a fixed sequence while handles are moved.
        const QList<StackLensHandle*> children = *level->GetChildHandles();
        // Bottom lines are what moves, so the right limit is the end of the lower level's axis;
        // the upper level's stands in if the handle has no lower one.
        SectionCollapse::Uncollapse(children, handle,
                                    AxisEnd(handle->GetLowerGraph() ? handle->GetLowerGraph() : level), ops);
        return;
    }
}
