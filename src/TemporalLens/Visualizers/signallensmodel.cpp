/*
 * Keeps a lens and a selection in step between pixels and data rows. Mouse and key operations turn
 * pixels into clamped row indices through the axis's current mapping, change the lens indices, and
 * call ApplyLens to place the lens and read its edge pixels back. During an edge drag only the
 * model changes; the axis gets the new lens on release. A selection is held as pixels until rows
 * move under it, and from then on as rows.
 */
#include "signallensmodel.h"

#include "DataHandler/datachanges.h"
#include "TemporalLens/rowfollow.h"
#include "nonlinearaxis.h"

#include <algorithm>
#include <cmath>
#include <utility>

SignalLensModel::SignalLensModel(NonLinearAxis* axis, LensSetter setLens)
    : m_Axis(axis)
    , m_SetLens(std::move(setLens))
{
}

void SignalLensModel::SetItemCount(int items)
{
    m_Items = std::max(0, items);
    // The larger end is tested because the ends may still be unordered: a lens 40..80 is dropped
    // when 80 items remain, as the last index is then 79.
    if (HasLens() && (m_Items == 0 || std::max(m_ZoomStartIndex, m_ZoomEndIndex) > LastIndex()))
        ClearZoom();
    if (m_SelectedFirst >= 0 && (m_Items == 0 || m_SelectedLast > LastIndex()))
        ClearSelection();
}

void SignalLensModel::FollowRows(const DataChanges& changes, int items)
{
    // The rows under the selection, read through the mapping they were
    // selected on, before the axis takes the new rows.
    int from = -1;
    int to = -1;
    const bool selected = !m_Selecting && SelectedSection(from, to);
    // Must follow the read above, since it wipes both the pixels and the stored rows that
    // SelectedSection works from.
    ClearSelection();
    m_Selecting = false;
    m_Dragged = Edge::None;
    if (selected && RowFollow::Stretch(changes, from, to)) {
        m_SelectedFirst = from;
        m_SelectedLast = to;
    }
    if (HasLens()) {
        int first = m_ZoomStartIndex;
        int last = m_ZoomEndIndex;
        if (RowFollow::Stretch(changes, first, last))
            SetZoomIndices(first, last);
        else
            ClearZoom();
    }
    // Comes last, so that the lens and selection are checked against the new count at their moved
    // positions, not their old ones.
    SetItemCount(items);
}

void SignalLensModel::SetZoomIndices(int first, int last)
{
    m_ZoomStartIndex = first;
    m_ZoomEndIndex = last;
}

void SignalLensModel::SetLensPixels(double start, double end)
{
    m_LensStartPixel = start;
    m_LensEndPixel = end;
}

void SignalLensModel::ApplyLens()
{
    if (HasLens() && m_Axis) {
        OrderEnds();
        m_SetLens(m_ZoomStartIndex, m_ZoomEndIndex, m_LensWidth, m_Centred);
        // Read back from the axis rather than computed here, because the axis decides where the
        // lens ends up and may narrow it.
        m_LensStartPixel = double(m_Axis->GetLensStartPixel());
        m_LensEndPixel = double(m_Axis->GetLensEndPixel());
    }
    PlaceMovedSelection();
}

void SignalLensModel::PlaceMovedSelection()
{
    if (m_SelectedFirst < 0 || !m_Axis || m_Items == 0)
        return;
    m_Selection.SetActive(true);
    m_Selection.SetStart(PixelOf(m_SelectedFirst));
    m_Selection.SetEnd(PixelOf(m_SelectedLast));
    m_Selection.SetActive(false);
}

void SignalLensModel::ClearSelection()
{
    m_Selection.Clear();
    m_SelectedFirst = -1;
    m_SelectedLast = -1;
}

SignalLensModel::Edge SignalLensModel::EdgeAt(double x) const
{
    if (!LensShown())
        return Edge::None;
    // The start edge wins where both are in reach: with edges at 100 and 115, x = 108 is 8 and 7
    // pixels away and grabs the start.
    if (std::fabs(x - m_LensStartPixel) < kEdgeDistance)
        return Edge::Start;
    if (std::fabs(x - m_LensEndPixel) < kEdgeDistance)
        return Edge::End;
    return Edge::None;
}

void SignalLensModel::PressLeft(double x)
{
    ClearSelection();
    m_Selecting = false;
    m_Dragged = EdgeAt(x);
    if (m_Dragged != Edge::None)
        return;
    m_Selecting = true;
    const double axisStart = m_Axis ? std::trunc(m_Axis->GetStartPoint().x()) : 0.0;
    m_Selection.SetActive(true);
    m_Selection.SetStart(std::max(x, axisStart));
}

void SignalLensModel::DragTo(double x)
{
    if (m_Selecting) {
        m_Selection.SetEnd(x);
        return;
    }
    if (m_Dragged == Edge::None || m_Items == 0)
        return;
    const int index = IndexAt(x);
    if (m_Dragged == Edge::Start) {
        m_ZoomStartIndex = index;
        // The edge jumps to the pixel of its row, through the mapping the axis has had since the
        // last ApplyLens.
        m_LensStartPixel = PixelOf(index);
    } else {
        m_ZoomEndIndex = index;
        m_LensEndPixel = PixelOf(index);
    }
    OrderEnds();
}

void SignalLensModel::OrderEnds()
{
    if (m_ZoomStartIndex <= m_ZoomEndIndex)
        return;
    // Dragging the start of a lens 100..200 to row 250 gives 200..250, and the mouse now holds the
    // end edge, so the next move changes the right index.
    std::swap(m_ZoomStartIndex, m_ZoomEndIndex);
    std::swap(m_LensStartPixel, m_LensEndPixel);
    if (m_Dragged != Edge::None)
        m_Dragged = m_Dragged == Edge::Start ? Edge::End : Edge::Start;
}

bool SignalLensModel::HoverAt(double x)
{
    const Edge edge = EdgeAt(x);
    const bool changed = edge != m_Hovered;
    m_Hovered = edge;
    return changed;
}

bool SignalLensModel::ClearHover()
{
    const bool changed = m_Hovered != Edge::None;
    m_Hovered = Edge::None;
    return changed;
}

bool SignalLensModel::ReleaseLeft(double x)
{
    bool lensChanged = false;
    if (m_Selecting) {
        m_Selection.SetEnd(x);
        m_Selection.SetActive(false);
        // A click without a drag selects nothing: left standing, it would be
        // drawn as a black line over the plot until the next drag.
        if (std::abs(m_Selection.GetEnd() - m_Selection.GetStart()) < 1.0)
            m_Selection.Clear();
    } else if (m_Dragged != Edge::None && m_Items > 0) {
        (m_Dragged == Edge::Start ? m_ZoomStartIndex : m_ZoomEndIndex) = IndexAt(x);
        // The index above had to be read first, as this call changes the mapping. The held edge is
        // reset only afterwards, because ordering the ends may still swap it.
        ApplyLens();
        lensChanged = true;
    }
    m_Selecting = false;
    m_Dragged = Edge::None;
    m_Hovered = Edge::None;
    return lensChanged;
}

bool SignalLensModel::MoveLeft()
{
    // A lens 20..60 moves to 0..40, while one starting at 19 stays. Without a lens the ends are
    // -1, so the test fails too.
    if (std::min(m_ZoomStartIndex, m_ZoomEndIndex) - kKeyStep < 0)
        return false;
    m_ZoomStartIndex -= kKeyStep;
    m_ZoomEndIndex -= kKeyStep;
    ApplyLens();
    return true;
}

bool SignalLensModel::MoveRight()
{
    // With 100 items, a lens ending at 79 moves to end at 99; one ending at 80 stays.
    if (m_Items == 0 || std::max(m_ZoomStartIndex, m_ZoomEndIndex) + kKeyStep > LastIndex())
        return false;
    m_ZoomStartIndex += kKeyStep;
    m_ZoomEndIndex += kKeyStep;
    ApplyLens();
    return true;
}

bool SignalLensModel::ZoomOnRegion()
{
    int from = 0;
    int to = 0;
    if (!SelectedSection(from, to))
        return false;
    m_ZoomStartIndex = from;
    m_ZoomEndIndex = to;
    // Cleared before ApplyLens, which would otherwise put the band of a moved selection back over
    // its rows.
    ClearSelection();
    ApplyLens();
    return true;
}

void SignalLensModel::ClearZoom()
{
    if (m_Axis)
        m_Axis->ClearLens();
    m_ZoomStartIndex = -1;
    m_ZoomEndIndex = -1;
    m_LensStartPixel = -1.0;
    m_LensEndPixel = -1.0;
}

bool SignalLensModel::SelectedSection(int& from, int& to) const
{
    // Stored rows take precedence over pixels, so a moved selection keeps its exact rows even
    // where the mapping squeezes them into less than a pixel.
    if (m_SelectedFirst >= 0 && m_Items > 0) {
        from = m_SelectedFirst;
        to = m_SelectedLast;
        return true;
    }
    if (!m_Selection.IsValid() || m_Items == 0 || !m_Axis)
        return false;
    // The same limit as in ReleaseLeft, needed again here because a selection still being dragged
    // has not passed that test.
    if (std::fabs(m_Selection.GetEnd() - m_Selection.GetStart()) < 1.0)
        return false;
    const int a = IndexAt(std::trunc(m_Selection.GetStart()));
    const int b = IndexAt(std::trunc(m_Selection.GetEnd()));
    from = std::min(a, b);
    to = std::max(a, b);
    return true;
}

int SignalLensModel::IndexAt(double x) const
{
    if (!m_Axis)
        return 0;
    // LastIndex gives 0 for an empty data set, so the bounds handed to clamp are never reversed.
    return std::clamp(m_Axis->PixelToIndex(float(x)), 0, LastIndex());
}

double SignalLensModel::PixelOf(int index) const
{
    // The axis gives pixels relative to its start, so the start is added to get a position
    // comparable with the mouse.
    return m_Axis ? m_Axis->GetStartPoint().x() + double(m_Axis->IndexToPixel(index)) : 0.0;
}
