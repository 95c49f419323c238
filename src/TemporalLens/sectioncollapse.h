#ifndef SECTIONCOLLAPSE_H
#define SECTIONCOLLAPSE_H

#include <QHash>
#include <QList>
#include <algorithm>
#include <cmath>

// Collapsing and spreading out the sections of a handle-split axis, on a
// list of handles in ascending index order. Only pixel positions change,
// never indices: a collapsed section's rows all land on one pixel and the
// sections beside it stretch over the freed width. Handles collapsed
// together are linked, so that a drag of one carries the others and
// "Uncollapse Handle" on one spreads the whole group.
//
// The zoom graph and the stack lens level both collapse this way; Ops says
// how to reach their handles:
//   double Pixel(H*)                    the handle's x on the axis it splits;
//   void Move(H*, double x)             puts it there;
//   bool IsCollapsed(H*)                void SetCollapsed(H*, bool);
//   QList<H*> Linked(H*)                a copy of its linked handles;
//   void AddLinked(H*, const QList<H*>&)  appends (duplicates allowed);
//   void ClearLinked(H*).
// Kept free of graphics items, so the rules run on plain handles.
namespace SectionCollapse {

// The list position of the left handle of the section under x: the last
// handle left of x, 0 when x lies at or left of the first handle, and the
// last position when x lies right of every handle.
template <typename H, typename Ops>
int SectionUnder(const QList<H*>& handles, double x, Ops& ops)
{
    int i = 0;
    for (int j = 0; j < handles.size(); ++j) {
        if (!(ops.Pixel(handles.at(j)) < x))
            break;
        i = j;
    }
    return i;
}

// Collapses the section under x to a single pixel; axisStart and axisEnd are
// where the first and the last section collapse to. Returns false when no
// section lies under x (fewer than two handles, or x right of the last
// handle, which only a collapsed right end allows).
template <typename H, typename Ops>
bool Collapse(const QList<H*>& handles, double x, double axisStart, double axisEnd, Ops& ops)
{
    const int n = handles.size();
    if (n < 2)
        return false;
    const int i = SectionUnder(handles, x, ops);
    auto moveWithLinked = [&](H* handle, double to) {
        ops.Move(handle, to);
        ops.SetCollapsed(handle, true);
        for (H* linked : ops.Linked(handle))
            ops.Move(linked, to);
    };
    if (i == 0) {
        moveWithLinked(handles.at(1), axisStart);
        return true;
    }
    if (i + 1 == n - 1) {
        moveWithLinked(handles.at(i), axisEnd);
        return true;
    }
    if (i + 1 >= n)
        return false;
    H* a = handles.at(i);
    H* b = handles.at(i + 1);
    const bool aCollapsed = ops.IsCollapsed(a);
    const bool bCollapsed = ops.IsCollapsed(b);
    auto link = [&ops](H* one, H* other) {
        ops.AddLinked(one, QList<H*>{other});
        ops.AddLinked(other, QList<H*>{one});
    };
    if (aCollapsed && bCollapsed) {
        // Two collapsed groups meet in the middle and take every collapsed
        // handle next to them along.
        const double m = std::trunc((ops.Pixel(a) + ops.Pixel(b)) * 0.5);
        ops.Move(b, m);
        ops.Move(a, m);
        ops.AddLinked(b, ops.Linked(a));
        ops.AddLinked(a, ops.Linked(b));
        for (int k = i + 2; k < n && ops.IsCollapsed(handles.at(k)); ++k)
            ops.Move(handles.at(k), m);
        for (int k = i - 1; k >= 1 && ops.IsCollapsed(handles.at(k)); --k)
            ops.Move(handles.at(k), m);
    } else if (aCollapsed) {
        ops.AddLinked(b, ops.Linked(a));
        link(a, b);
        ops.Move(b, ops.Pixel(a));
        ops.SetCollapsed(b, true);
    } else if (bCollapsed) {
        ops.AddLinked(a, ops.Linked(b));
        link(b, a);
        ops.Move(a, ops.Pixel(b));
        ops.SetCollapsed(a, true);
    } else {
        const double m = std::trunc((ops.Pixel(a) + ops.Pixel(b)) * 0.5);
        ops.Move(b, m);
        ops.SetCollapsed(b, true);
        ops.Move(a, m);
        ops.SetCollapsed(a, true);
        link(b, a);
    }
    return true;
}

// The list positions a group spans: from its leftmost to its rightmost
// member; (-1, -1) when the handle is not in the list.
struct GroupSpan
{
    int from = -1;
    int to = -1;
};

// Spreads the group of h (h and its linked handles, with every handle
// between them) evenly between the handles left and right of it: with a
// group from lo to hi and bounds L and R (whole pixels), handle lo + j goes
// to L + (j + 1) * step, step = (R - L) / (hi - lo + 2) in whole pixels.
// Every handle of the span is no longer collapsed and has no links.
//
// A group that holds the last handle of the list has no handle right of
// it: it spreads up to axisEnd, where the last handle goes back, so that a
// graph collapsed whole onto its start comes back whole.
template <typename H, typename Ops>
GroupSpan Uncollapse(const QList<H*>& handles, H* h, double axisEnd, Ops& ops)
{
    GroupSpan span;
    const int n = handles.size();
    const int at = handles.indexOf(h);
    if (at < 0)
        return span;
    const QList<H*> linked = ops.Linked(h);
    int lo = at;
    int hi = at;
    for (H* other : linked) {
        const int k = handles.indexOf(other);
        if (k >= 0)
            lo = std::min(lo, k);
    }
    for (H* other : linked) {
        const int k = handles.indexOf(other);
        if (k >= 0)
            hi = std::max(hi, k);
    }
    const long long left = static_cast<long long>(std::trunc(ops.Pixel(handles.at(std::max(lo - 1, 0)))));
    const bool toEnd = hi == n - 1 && hi > 0;
    const long long right =
        static_cast<long long>(std::trunc(toEnd ? axisEnd : ops.Pixel(handles.at(std::min(hi + 1, n - 1)))));
    const int gaps = toEnd ? hi - lo + 1 : hi - lo + 2;
    const long long step = (right - left) / gaps;
    for (int k = lo; k <= hi; ++k) {
        ops.SetCollapsed(handles.at(k), false);
        ops.ClearLinked(handles.at(k));
    }
    for (int k = lo; k <= hi; ++k) {
        const bool last = toEnd && k == hi;
        ops.Move(handles.at(k), last ? double(right) : double(left + step * (k - lo + 1)));
    }
    span.from = lo;
    span.to = hi;
    return span;
}

// Links among mirrored copies: for every original p and each handle q
// linked to p, copy(p) gets copy(q) appended; originals without a copy
// (and their links to handles without one) are passed over.
template <typename H, typename Ops>
void CopyLinks(const QHash<H*, H*>& copyOf, Ops& ops)
{
    for (auto it = copyOf.constBegin(); it != copyOf.constEnd(); ++it) {
        QList<H*> links;
        for (H* q : ops.Linked(it.key())) {
            if (H* copy = copyOf.value(q, nullptr))
                links.append(copy);
        }
        if (!links.isEmpty())
            ops.AddLinked(it.value(), links);
    }
}

} // namespace SectionCollapse

#endif // SECTIONCOLLAPSE_H
