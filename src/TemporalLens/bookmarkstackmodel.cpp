/*
 * Turns a request to move, resize or extend a stack into an edit of the shared range tree and a
 * description of what to redraw. The tree is edited first and the resulting rows are read back, so
 * the answer shows what the tree accepted and not what was asked. These edits are const and leave
 * the model's own rows alone: SetRows has to be called with the new ones before the next key move,
 * marker or band is worked out from them. Overlay and drag state are plain flags that do not touch
 * the tree.
 */
#include "bookmarkstackmodel.h"

#include "DataHandler/colormap.h"
#include "TemporalLens/bookmarkrangetree.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

void BookmarkStackModel::SetRows(int first, int last)
{
    m_FirstRow = first;
    m_LastRow = last;
}

// ---- Rows -------------------------------------------------------------

BookmarkStackModel::InStep BookmarkStackModel::InStepAfter(const BookmarkRangeTree& tree,
                                                           const std::vector<int>& changed, bool ownMarker) const
{
    InStep step;
    for (int id : changed)
        step.shown.push_back({id, tree.GetFirst(id), tree.GetLast(id)});
    step.ownMarker = ownMarker;
    // Every marker below sits on a plot of this branch, which may have been
    // rescaled or moved: all of them are placed again, not only those of
    // stacks whose rows changed.
    std::vector<int> pending{m_RangeId};
    while (!pending.empty()) {
        const int parent = pending.back();
        pending.pop_back();
        for (int child : tree.GetChildren(parent)) {
            Rows rows{child, 0, 0};
            tree.GetConnectionRange(child, rows.first, rows.last);
            step.below.push_back(rows);
            pending.push_back(child);
        }
    }
    step.incoming.id = m_RangeId;
    tree.GetConnectionRange(m_RangeId, step.incoming.first, step.incoming.last);
    return step;
}

bool BookmarkStackModel::Shift(BookmarkRangeTree& tree, int from, int to, int delta, bool checkBounds,
                               InStep& step) const
{
    std::vector<int> changed;
    if (!tree.ShiftRange(m_RangeId, from, to, delta, checkBounds, &changed))
        return false;
    step = InStepAfter(tree, changed, checkBounds);
    return true;
}

BookmarkStackModel::InStep BookmarkStackModel::Move(BookmarkRangeTree& tree, int from, int to, int delta) const
{
    std::vector<int> changed;
    tree.MoveRange(m_RangeId, from, to, delta, &changed);
    // If rows 90..120 were asked for in a parent of 0..100, the tree now holds 70..100, so the
    // marker must be placed again.
    const bool fitted = tree.GetFirst(m_RangeId) != from || tree.GetLast(m_RangeId) != to;
    return InStepAfter(tree, changed, fitted);
}

bool BookmarkStackModel::Resize(BookmarkRangeTree& tree, int from, int to, InStep& step) const
{
    // The test has to come first: Shift would not refuse but fit a nested stack into the smaller
    // range and so change its rows.
    return tree.HoldsChildren(m_RangeId, from, to) && Shift(tree, from, to, 0, false, step);
}

int BookmarkStackModel::KeyStep(int key, int mode)
{
    if (!TakesInput(mode) || mode == 2 || mode == 3)
        return 0;
    if (key == Qt::Key_Left)
        return -kKeyStep;
    return key == Qt::Key_Right ? kKeyStep : 0;
}

bool BookmarkStackModel::KeyMove(BookmarkRangeTree& tree, int key, int mode, InStep& step) const
{
    const int delta = KeyStep(key, mode);
    // Rows 100..150 with the left key ask for 90..140. First-level rows 5..55 would reach -5, and
    // the tree refuses the whole step instead of shortening it.
    return delta != 0 && Shift(tree, m_FirstRow + delta, m_LastRow + delta, delta, true, step);
}

bool BookmarkStackModel::AddNested(BookmarkRangeTree& tree, TimeAxis& axis, float rectX, float zoom, int from, int to,
                                   NewNested& nested) const
{
    const int id = tree.AddStack(m_RangeId, from, to);
    if (id < 0)
        return false;
    // The rows are read back since AddStack may have cut them: on a stack of 100..200, a request
    // for 150..250 gives plot rows 150..200 and connection rows 50..100.
    nested.rows = {id, tree.GetFirst(id), tree.GetLast(id)};
    nested.connection.id = id;
    tree.GetConnectionRange(id, nested.connection.first, nested.connection.last);
    nested.place = BookmarkLayout::PlaceNewStack(axis, m_FirstRow, rectX, nested.rows.first, nested.rows.last, zoom);
    return true;
}

// ---- Markers and bands ------------------------------------------------

BookmarkStackModel::MarkerPlace BookmarkStackModel::MarkerOnStack(TimeAxis& parentAxis, int parentFirst,
                                                                  const QRectF& parentRect) const
{
    float x = 0.0f;
    int width = 0;
    BookmarkLayout::MarkerOnStack(parentAxis, parentFirst, float(parentRect.x()), m_FirstRow, m_LastRow, x, width);
    return {QPointF(double(x), parentRect.y()), QRectF(0, 0, width, TimeAxis::SafeTruncate(parentRect.height()))};
}

BookmarkStackModel::MarkerPlace BookmarkStackModel::MarkerOnRoot(TimeAxis& rootAxis, const QRectF& rootRect,
                                                                 int padding) const
{
    float x = 0.0f;
    int width = 0;
    BookmarkLayout::MarkerOnRoot(rootAxis, m_FirstRow, m_LastRow, x, width);
    // The padding goes into the rect and not into the position: height 200 with padding 10 gives a
    // rect from y 10 that is 180 high.
    return {QPointF(double(x), rootRect.y()),
            QRectF(0, padding, width, TimeAxis::SafeTruncate(rootRect.height() - 2 * padding))};
}

void BookmarkStackModel::BandRows(TimeAxis& axis, float rectX, const QRectF& band, int& from, int& to) const
{
    // m_FirstRow goes in twice, as the row at index 0 of this plot and as the lower limit of the
    // result.
    BookmarkLayout::RowsUnderBand(axis, m_FirstRow, rectX, float(band.x()), float(band.width()), m_FirstRow, m_LastRow,
                                  from, to);
}

// ---- Geometry ---------------------------------------------------------

std::array<QPointF, 4> BookmarkStackModel::HandlePositions(const QRectF& r)
{
    return {QPointF(r.x(), r.y() + r.height() / 2), QPointF(r.x() + r.width(), r.y() + r.height() / 2),
            QPointF(r.x() + r.width() / 2, r.y()), QPointF(r.x() + r.width() / 2, r.y() + r.height())};
}

QRectF BookmarkStackModel::WithHeight(const QRectF& rect, int height)
{
    return QRectF(rect.x(), 0, rect.width(), height);
}

float BookmarkStackModel::NestedRowY(const QRectF& rect, int layerSpacing)
{
    return float(rect.y() + rect.height()) + float(layerSpacing);
}

// ---- Interaction ------------------------------------------------------

BookmarkStackModel::HandleChange BookmarkStackModel::OnSelection(int mode, bool selected, bool underMouse)
{
    // Mode 2 comes before the other tests, so its handles hide even on a selected stack or under
    // the pointer.
    if (mode == 2)
        return HandleChange::Hide;
    if (selected)
        return HandleChange::Show;
    // A handle under the pointer is being used: it stays as it is.
    return underMouse ? HandleChange::Keep : HandleChange::Hide;
}

bool BookmarkStackModel::StartDrag(int mode)
{
    // A refusal leaves an earlier enabled drag as it is; only EndDrag clears the flag.
    if (!Draggable(mode))
        return false;
    m_DragEnabled = true;
    return true;
}

// ---- Overlay ----------------------------------------------------------

void BookmarkStackModel::SetOverlaid(bool overlaid)
{
    m_Overlaid = overlaid;
    m_ShowGrid = !overlaid;
    // Joining leaves the colour and the primary mark for the caller to set; leaving resets both,
    // so nothing of the old overlay remains.
    if (!overlaid) {
        m_Color = Qt::black;
        m_OverlayPrimary = false;
    }
}

void BookmarkStackModel::JoinAsDropped()
{
    m_Overlaid = true;
    m_ShowGrid = true;
}

void BookmarkStackModel::JoinAsTarget()
{
    m_Overlaid = true;
    m_ShowGrid = false;
}

QColor BookmarkStackModel::OverlayColor(int index)
{
    // The colours repeat once index reaches the number of label colours. The index must not be
    // negative, as % would keep the sign.
    return ColorMap::GetLabelColors()[index % ColorMap::GetLabelColorCount()];
}
