// How stacks are overlaid, minimised, moved up and removed.
#include "TemporalLens/BookmarkScene/bookmarkchilditem.h"

#include "Common/Widgets/modalseam.h"
#include "TemporalLens/BookmarkScene/bookmarkconnection.h"
#include "TemporalLens/BookmarkScene/bookmarklineplot.h"
#include "TemporalLens/BookmarkScene/bookmarkmaingraphitem.h"
#include "TemporalLens/BookmarkScene/bookmarkscene.h"
#include "TemporalLens/BookmarkScene/bookmarkselectionitem.h"
#include "TemporalLens/bookmarkoverlaygroups.h"
#include "TemporalLens/bookmarkrangetree.h"
#include "TemporalLens/bookmarkstackmodel.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QDebug>
#include <QGraphicsScene>

namespace {

// Puts a stack at a scene position, whatever its parent item.
void MoveToScenePos(BookmarkChildItem* stack, const QPointF& scenePos)
{
    QGraphicsItem* parent = stack->parentItem();
    // setPos expects parent coordinates. With an unscaled parent at scene position (100, 0), the
    // scene point (130, 20) becomes (30, 20).
    stack->setPos(parent ? parent->mapFromScene(scenePos) : scenePos);
}

// Takes an item out of the scene and its parent item, to be freed once the
// signal that led here has returned.
void Discard(QGraphicsObject* item)
{
    // Without a parent item or a scene nothing else owns the item, so deleteLater is the one place
    // that frees it.
    item->setParentItem(nullptr);
    if (item->scene())
        item->scene()->removeItem(item);
    item->deleteLater();
}

void Discard(BookmarkBaseConnection* connection)
{
    // Does not touch the lists that hold the connection; the caller must take it out of the
    // parent's and the child's list, or they keep a dangling pointer.
    connection->Detach();
    connection->deleteLater();
}

} // namespace

// ---- Overlay ----------------------------------------------------------

QList<BookmarkChildItem*> BookmarkChildItem::OverlayTargetsAt(const QPointF& scenePoint) const
{
    QList<BookmarkChildItem*> targets;
    // Colliding items can be of other kinds as well; the type test is what makes the cast below
    // valid.
    for (QGraphicsItem* item : collidingItems(Qt::IntersectsItemShape)) {
        if (item->type() != Type || !item->isVisible())
            continue;
        // A stack of this branch, or one it hangs below, moves with it: an
        // overlay with it would chase itself.
        if (isAncestorOf(item) || item->isAncestorOf(this))
            continue;
        // Overlapping is not enough: the given point itself has to lie inside the other stack.
        if (!item->contains(item->mapFromScene(scenePoint)))
            continue;
        targets.append(static_cast<BookmarkChildItem*>(item));
    }
    return targets;
}

void BookmarkChildItem::updateOverlapItems()
{
    updateOverlapItems(false);
}

void BookmarkChildItem::updateOverlapItems(bool removeOnly)
{
    // With removeOnly the question is skipped and the stack just leaves its group, as SetMinimised
    // needs. Otherwise the user is asked only if a stack lies under the drop point. Answering No,
    // or dropping on free space, also ends in leaving the group, so dragging a stack out of an
    // overlay dissolves its membership.
    if (!m_OverlayEnabled)
        return;
    if (!removeOnly) {
        const QList<BookmarkChildItem*> targets = OverlayTargetsAt(m_DropPoint);
        if (!targets.isEmpty()
            && ModalSeam::Question(nullptr, QStringLiteral("Overlay"), QStringLiteral("Would you like to overlay?"),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
                   == QMessageBox::Yes) {
            Overlay(targets, false);
            return;
        }
    }
    LeaveOverlayGroup();
}

QList<BookmarkChildItem*>* BookmarkChildItem::OverlayGroupOf(BookmarkChildItem* stack)
{
    // Handed to BookmarkOverlayGroups as a callback, which gives it access to the private list of
    // each stack.
    return stack->m_OverlayGroup;
}

void BookmarkChildItem::LeaveOverlayGroup()
{
    // Must come before SetOverlaid(false) on this stack, which empties the very list that leads to
    // the other members. The stacks returned here stop being overlaid too.
    for (BookmarkChildItem* alone : BookmarkOverlayGroups::Leave(this, &OverlayGroupOf))
        alone->SetOverlaid(false);
    SetOverlaid(false);
}

void BookmarkChildItem::Overlay(QList<BookmarkChildItem*> targets, bool average)
{
    // The list is a copy, so dropping this stack from it leaves the caller's list alone.
    targets.removeAll(this);
    if (targets.isEmpty())
        return;
    BookmarkChildItem* first = targets.first();
    // Every member takes the size of the first target. It is copied because the SetRect calls
    // below also change stacks in the list.
    const QRectF rect = first->m_Rect;
    QList<int> targetXs;
    for (BookmarkChildItem* target : targets)
        targetXs << TimeAxis::SafeTruncate(target->scenePos().x());
    const double x = BookmarkOverlayGroups::OverlayX(TimeAxis::SafeTruncate(scenePos().x()), targetXs, average);
    MoveToScenePos(this, QPointF(x, first->scenePos().y()));
    SetRect(rect, true, true);

    m_Model.JoinAsDropped();
    SetColor(BookmarkStackModel::OverlayColor(0));
    bool hadPrimary = false;
    for (int i = 0; i < targets.size(); ++i) {
        BookmarkChildItem* target = targets.at(i);
        // Read before JoinAsTarget, so it tells whether the target was primary before this
        // overlay. If no target was, the dropped stack becomes primary after the loop.
        hadPrimary = hadPrimary || target->IsOverlayPrimary();
        // This stack is already in place, so its scene position serves as the common one.
        MoveToScenePos(target, scenePos());
        target->SetRect(rect, true, true);
        target->m_Model.JoinAsTarget();
        // Colour 0 belongs to the dropped stack; two targets get colours 1 and 2.
        target->SetColor(BookmarkStackModel::OverlayColor(i + 1));
    }
    if (!hadPrimary)
        m_Model.SetOverlayPrimary(true);

    // Stacks that Join returns are no longer part of an overlay and get their plain look back.
    for (BookmarkChildItem* alone : BookmarkOverlayGroups::Join(this, targets, &OverlayGroupOf))
        alone->SetOverlaid(false);
    RelayoutParent();
}

void BookmarkChildItem::SetOverlaid(bool overlaid)
{
    m_Model.SetOverlaid(overlaid);
    // Turning the state off also resets the colours of connections and marker and empties this
    // stack's own list. The other members are not told, so use LeaveOverlayGroup to take a single
    // stack out of a group.
    if (!overlaid) {
        for (BookmarkBaseConnection* connection : m_RootConnections + m_ParentConnections) {
            connection->SetColor(Qt::blue);
            connection->UpdatePolygon();
        }
        if (BookmarkChildItem* parent = GetParentStack())
            parent->update();
        m_OverlayGroup->clear();
        m_Marker->SetColor(Qt::blue);
    }
    InvalidateCache();
}

void BookmarkChildItem::cancelOverlay()
{
    // A copy, because SetOverlaid(false) clears the member's list, and that may be the one being
    // walked. The call after the loop covers this stack whether or not the list contains it.
    const QList<BookmarkChildItem*> members = *m_OverlayGroup;
    for (BookmarkChildItem* member : members)
        member->SetOverlaid(false);
    SetOverlaid(false);
    RelayoutParent();
}

// ---- Minimising -------------------------------------------------------

void BookmarkChildItem::SetMinimised(bool minState, bool checkOverlap)
{
    // Lays out the row this stack stands in again, in a parent stack or the root, before passing
    // the state on to the child connections.
    for (BookmarkBaseConnection* connection : m_ParentConnections)
        static_cast<BookmarkConnection*>(connection)->GetParentStack()->OptimalSpaceUse(true);
    if (!m_RootConnections.isEmpty())
        m_Root->OptimalSpaceUse(true);
    for (BookmarkConnection* connection : *m_ChildConnections)
        connection->minimiseChildren(minState, checkOverlap);
    // True means remove only: the stack leaves its overlay and no question appears.
    if (checkOverlap)
        updateOverlapItems(true);
}

// ---- Removal ----------------------------------------------------------

void BookmarkChildItem::removeStack()
{
    LeaveOverlayGroup();
    if (!m_ChildConnections->isEmpty()
        && ModalSeam::Question(nullptr, QStringLiteral("Move upwards"),
                               QStringLiteral("This stack has child stacks. Would you like to move them upwards?"),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
               == QMessageBox::Yes) {
        // Null for a first-level stack; ReattachTo then hangs the children on the root.
        BookmarkChildItem* newParent = GetParentStack();
        QList<BookmarkChildItem*> moved;
        // Taking from the end keeps the remaining indices valid, but reverses the order: children
        // 1, 2, 3 are attached again as 3, 2, 1.
        for (int i = m_ChildConnections->size() - 1; i >= 0; --i) {
            BookmarkConnection* connection = m_ChildConnections->takeAt(i);
            BookmarkChildItem* child = connection->GetChild();
            // Needed before ReattachTo, which discards whatever is still in this list and would
            // otherwise handle the same connection twice.
            child->m_ParentConnections.removeAll(connection);
            Discard(connection);
            moved.append(child);
        }
        for (BookmarkChildItem* child : moved)
            child->ReattachTo(newParent);
    }
    // Comes last, because the receiving parent takes down everything still attached. Children
    // moved above survive; with the answer No they go with this stack.
    emit removeItem(this);
}

void BookmarkChildItem::ReattachTo(BookmarkChildItem* parentStack)
{
    // Moves the stack under another stack, or under the root when parentStack is null. Old links,
    // marker and signal are taken down first, then built anew; the stack's own children are not
    // touched and come along.
    for (BookmarkBaseConnection* connection : m_RootConnections) {
        m_Root->RemoveConnection(connection);
        Discard(connection);
    }
    for (BookmarkBaseConnection* connection : m_ParentConnections) {
        static_cast<BookmarkConnection*>(connection)
            ->GetParentStack()
            ->m_ChildConnections->removeAll(static_cast<BookmarkConnection*>(connection));
        Discard(connection);
    }
    m_RootConnections.clear();
    m_ParentConnections.clear();
    // Otherwise the former parent would also react when the stack is removed later.
    disconnect(this, &BookmarkChildItem::removeItem, nullptr, nullptr);
    // The marker is a child item of the old parent, so it is replaced rather than moved.
    // Disconnecting keeps a late signal of the old one from changing the rows.
    disconnect(m_Marker, nullptr, this, nullptr);
    Discard(m_Marker);

    QGraphicsItem* parent = parentStack ? static_cast<QGraphicsItem*>(parentStack) : m_Root;
    // The unchanged value now counts from the new parent, so the place in the scene can shift.
    setParentItem(parent); // keeps its position value
    m_Root->GetRangeTree().MoveUnder(GetRangeId(), parentStack ? parentStack->GetRangeId() : BookmarkRangeTree::kRoot);
    m_Marker = new BookmarkSelectionItem(parent);
    m_Marker->SetMode(m_Mode);
    ConnectMarker();
    if (parentStack) {
        auto* connection = new BookmarkConnection(parentStack, this, m_Marker);
        // Each connection is recorded on both sides, in the parent's list and in the child's;
        // removal has to clear both.
        parentStack->m_ChildConnections->append(connection);
        m_ParentConnections.append(connection);
        m_Scene->addItem(connection);
        connect(this, &BookmarkChildItem::removeItem, parentStack, &BookmarkChildItem::removeChild);
    } else {
        auto* connection = new BookmarkBaseConnection(m_Root, this, m_Marker, m_Root->GetPlot()->GetTopPadding());
        m_Root->GetConnections()->append(connection);
        m_RootConnections.append(connection);
        m_Scene->addItem(connection);
        connect(this, &BookmarkChildItem::removeItem, m_Root, &BookmarkMainGraphItem::removeChild);
    }
    const BookmarkRangeTree& tree = m_Root->GetRangeTree();
    // The rows are read back from the tree, so this has to follow MoveUnder.
    SetRange(tree.GetFirst(GetRangeId()), tree.GetLast(GetRangeId()));
    ShiftRange(GetFirstRow(), GetLastRow(), 0, true, true);
}

void BookmarkChildItem::breakawayStack()
{
    LeaveOverlayGroup();
    // A stack with no link to a parent or the root has nothing to break away from; it has only
    // left its overlay.
    if (m_RootConnections.isEmpty() && m_ParentConnections.isEmpty())
        return;
    ReattachTo(nullptr);
    m_Root->OptimalSpaceUse(true);
}

void BookmarkChildItem::DropBranchConnections()
{
    for (int i = m_ChildConnections->size() - 1; i >= 0; --i) {
        BookmarkConnection* connection = m_ChildConnections->takeAt(i);
        BookmarkChildItem* child = connection->GetChild();
        // DetachBranch calls back into this method, so the branch is taken apart from the deepest
        // stack upwards: for A over B over C, C is finished first, then B, then A.
        child->DetachBranch();
        child->m_ParentConnections.removeAll(connection);
        Discard(connection);
    }
}

void BookmarkChildItem::DetachBranch()
{
    DropBranchConnections();
    // Has to run while the marker still exists, since SetOverlaid(false) sets its colour.
    LeaveOverlayGroup();
    m_Root->UnregisterStack(GetRangeId());
    disconnect(m_Marker, nullptr, this, nullptr);
    Discard(m_Marker);
}

void BookmarkChildItem::RemoveChild(BookmarkChildItem* item)
{
    // The argument serves the log line only; the work is done on this stack. Nothing is freed
    // here, which is left to removeChild of the parent.
    qDebug() << "RemoveChild " << (item == this);
    DetachBranch();
    // The nested stacks leave with this one: they are its child items.
    setParentItem(nullptr);
    if (scene())
        scene()->removeItem(this);
}

void BookmarkChildItem::removeChild(BookmarkChildItem* child)
{
    // Walks backwards because matching entries are removed inside the loop.
    for (int i = m_ChildConnections->size() - 1; i >= 0; --i) {
        BookmarkConnection* connection = m_ChildConnections->at(i);
        if (connection->GetChild() != child)
            continue;
        child->RemoveChild(child);
        child->m_ParentConnections.removeAll(connection);
        m_ChildConnections->removeAt(i);
        Discard(connection);
    }
    // After the loop, as DetachBranch still uses the range id to unregister the stack.
    m_Root->GetRangeTree().RemoveStack(child->GetRangeId());
    // A child found in the loop has already left the scene and only needs freeing. Freeing is
    // deferred in both cases, because the child's own removeItem signal may still be running.
    if (child->scene())
        Discard(child);
    else
        child->deleteLater();
    update();
}
