#ifndef BOOKMARKOVERLAYGROUPS_H
#define BOOKMARKOVERLAYGROUPS_H

#include <QList>

// The edits of the overlay groups of a bookmark scene, apart from the items
// that paint them: each stack keeps the list of the stacks it is drawn over
// with, and the edits keep the lists mutual (a stack is in B's list exactly
// when B is in its own). groupOf(stack) gives a stack's list; the lists
// belong to the stacks. Each edit returns the partners left with an empty
// list, in the order they were dropped: those are no longer overlaid, and
// the caller resets them (colour, grid, marker). Nothing is allocated but
// the returned list; the cost is the size of the lists touched.
namespace BookmarkOverlayGroups {

// Drops every partner of self that is not in keep, from both lists.
template <class Stack, class GroupOf>
QList<Stack*> DropPartnersExcept(Stack* self, const QList<Stack*>& keep, GroupOf groupOf)
{
    QList<Stack*> alone;
    QList<Stack*>* own = groupOf(self);
    for (int i = own->size() - 1; i >= 0; --i) {
        Stack* partner = own->at(i);
        if (keep.contains(partner))
            continue;
        QList<Stack*>* theirs = groupOf(partner);
        theirs->removeAll(self);
        if (theirs->isEmpty())
            alone.append(partner);
        own->removeAt(i);
    }
    return alone;
}

// Self is overlaid on the targets (self among them is ignored): each
// target joins self's list and self joins each target's; self's earlier
// partners that are not targets leave it.
template <class Stack, class GroupOf>
QList<Stack*> Join(Stack* self, QList<Stack*> targets, GroupOf groupOf)
{
    targets.removeAll(self);
    QList<Stack*>* own = groupOf(self);
    for (Stack* target : targets) {
        if (!own->contains(target))
            own->append(target);
        QList<Stack*>* theirs = groupOf(target);
        if (!theirs->contains(self))
            theirs->append(self);
    }
    return DropPartnersExcept(self, targets, groupOf);
}

// The scene x where an overlay puts the group, from the stacks' scene x's
// in whole pixels: the first target's, or with average the mean of self's
// and every target's, cut towards zero to a whole pixel. targetXs holds at
// least one x.
inline double OverlayX(int selfX, const QList<int>& targetXs, bool average)
{
    if (!average)
        return double(targetXs.first());
    long long sum = selfX;
    for (int x : targetXs)
        sum += x;
    return double(sum / (targetXs.size() + 1));
}

// Self leaves every partner; its own list ends empty.
template <class Stack, class GroupOf>
QList<Stack*> Leave(Stack* self, GroupOf groupOf)
{
    return DropPartnersExcept(self, QList<Stack*>(), groupOf);
}

} // namespace BookmarkOverlayGroups

#endif // BOOKMARKOVERLAYGROUPS_H
