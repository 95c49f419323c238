#ifndef SIGNALLENSMODEL_H
#define SIGNALLENSMODEL_H

#include "Visualizers/Utilities/plotselection.h"

#include <functional>

class DataChanges;
class NonLinearAxis;

// What a lens view knows about its lens and what the mouse and keys do to
// it, without a widget: the lens's first and last data index (-1/-1 = no
// lens), the pixels of its edges, the dragged selection, which edge the
// left button holds, and the hover state. The view lays out the borrowed
// axis, calls ApplyLens, paints from the getters and rebuilds its picture
// whenever an operation here reports a change of the lens.
//
// Every index this model hands to the axis or to a label lies inside the
// data (0 .. item count - 1): pixels left or right of the axis give its
// first or last row, a lens that no longer fits a smaller data set is
// dropped, and a key moves the lens only while both ends stay inside. A
// region or a section taken from a selection dragged right to left is
// ordered, and so is the lens: an edge dragged past the other one becomes
// the other edge (the drag goes on holding it), so the lens never runs
// backwards and its first index never lies after its last.
//
// All operations are arithmetic on a few fields and one axis mapping per
// call; none reads the data.
class SignalLensModel
{
public:
    enum class Edge { None, Start, End };
    // Places a lens on the axis (the axis's own SetLens, which the smooth
    // axis extends with its zones).
    using LensSetter = std::function<void(int first, int last, int width, bool centred)>;

    // Pixels within this distance of a shown lens edge grab it.
    static constexpr double kEdgeDistance = 10.0;
    // A key moves the lens by this many items.
    static constexpr int kKeyStep = 20;

    SignalLensModel(NonLinearAxis* axis, LensSetter setLens);
    // The axis the lens lives on (null when the panel has none: then no
    // lens is placed and every index is 0).
    void SetAxis(NonLinearAxis* axis) { m_Axis = axis; }
    NonLinearAxis* GetAxis() const { return m_Axis; }

    // The rows of the data drawn (0 without data). A lens that does not fit
    // the new rows is dropped.
    void SetItemCount(int items);
    int GetItemCount() const { return m_Items; }
    // Rows were inserted or removed and the data now holds `items` rows:
    // the lens and a selection move with their rows (and go when they all
    // went); an edge drag or a selection still being dragged, which follow
    // the mouse through the old mapping, are dropped.
    void FollowRows(const DataChanges& changes, int items);
    void SetLensWidth(int width) { m_LensWidth = width; }
    int GetLensWidth() const { return m_LensWidth; }
    void SetCentred(bool centred) { m_Centred = centred; }
    bool IsCentred() const { return m_Centred; }

    int GetZoomStartIndex() const { return m_ZoomStartIndex; }
    int GetZoomEndIndex() const { return m_ZoomEndIndex; }
    double GetLensStartPixel() const { return m_LensStartPixel; }
    double GetLensEndPixel() const { return m_LensEndPixel; }
    // Sets the indices as they are (no check); the next ApplyLens orders
    // them and uses them.
    void SetZoomIndices(int first, int last);
    void SetLensPixels(double start, double end);
    // Both lens indices are 0 or more.
    bool HasLens() const { return m_ZoomStartIndex >= 0 && m_ZoomEndIndex >= 0; }
    // Both edge pixels lie right of 0: only then are the frame and edges
    // drawn and can be grabbed.
    bool LensShown() const { return m_LensStartPixel > 0.0 && m_LensEndPixel > 0.0; }

    // Places the lens on the axis as it is laid out now and takes its edge
    // pixels (nothing without a lens), and a selection that moved with its
    // rows is put over them.
    void ApplyLens();

    // The shown edge within kEdgeDistance of x (the start edge first).
    Edge EdgeAt(double x) const;

    // Left button pressed at x: grabs a shown edge near x, else starts a
    // new selection at max(x, axis start).
    void PressLeft(double x);
    // Mouse at x with the left button held: the selection's end or the held
    // edge follows (the picture need not be rebuilt); an edge taken past the
    // other one swaps with it.
    void DragTo(double x);
    // Mouse at x without a button: the hover state; true when it changed.
    bool HoverAt(double x);
    // The pointer left the view; true when an edge was hovered.
    bool ClearHover();
    // Left button released at x; true when an edge was released (the lens
    // has changed and the picture must be rebuilt). A selection narrower
    // than a pixel (a click) is dropped.
    bool ReleaseLeft(double x);
    bool IsSelecting() const { return m_Selecting; }
    Edge GetDraggedEdge() const { return m_Dragged; }
    Edge GetHoveredEdge() const { return m_Hovered; }

    // Moves the lens kKeyStep items left or right when both ends stay
    // inside the data; true when it moved. Without a lens the right move
    // makes a lens of the single index kKeyStep - 1.
    bool MoveLeft();
    bool MoveRight();

    // Turns a valid selection into the lens (its ends through the current
    // mapping, ordered) and clears the selection; true when it did.
    bool ZoomOnRegion();
    void ClearZoom();

    const PlotSelection& GetSelection() const { return m_Selection; }
    void ClearSelection();
    // The data indices under a selection at least one pixel wide, ordered
    // first <= last; false without one (or without data). A selection that
    // moved with its rows gives those rows, whatever pixels they now take.
    bool SelectedSection(int& from, int& to) const;

private:
    int LastIndex() const { return m_Items > 0 ? m_Items - 1 : 0; }
    // The data index under x through the current mapping, inside the data.
    int IndexAt(double x) const;
    double PixelOf(int index) const;
    // Puts the lens ends in order; the held edge follows its end.
    void OrderEnds();
    // The band of a selection that moved with its rows, over those rows
    // through the current mapping.
    void PlaceMovedSelection();

    NonLinearAxis* m_Axis;
    LensSetter m_SetLens;
    int m_Items = 0;
    int m_LensWidth = 100;
    bool m_Centred = false;
    int m_ZoomStartIndex = -1;
    int m_ZoomEndIndex = -1;
    double m_LensStartPixel = -1.0;
    double m_LensEndPixel = -1.0;
    PlotSelection m_Selection;
    // The rows of a selection since rows moved under it (-1: none); kept
    // until the selection is cleared or a new one started.
    int m_SelectedFirst = -1;
    int m_SelectedLast = -1;
    bool m_Selecting = false;
    Edge m_Dragged = Edge::None;
    Edge m_Hovered = Edge::None;
};

#endif // SIGNALLENSMODEL_H
