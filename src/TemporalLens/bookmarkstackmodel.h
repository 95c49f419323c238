#ifndef BOOKMARKSTACKMODEL_H
#define BOOKMARKSTACKMODEL_H

#include "TemporalLens/bookmarklayout.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <array>
#include <vector>

class BookmarkRangeTree;
class TimeAxis;

// What a stack of a bookmark scene knows and decides apart from painting
// and graphics items: its rows and its id in the scene's BookmarkRangeTree,
// how an edit of rows (arrow keys, marker drag or resize, stack resize)
// goes through the tree and what the items must then do to keep plots,
// markers and connections in step, where its marker and a new nested stack
// go, the rows under a marked band, the geometry rules of its rectangle and
// handles, its overlay state (overlaid, primary, grid, colour) and what the
// interaction mode allows.
//
// The model owns no item and no tree: the root item owns the tree and hands
// it in; a stack item holds one model and applies its answers (InStep,
// MarkerPlace, NewNested) to the items. A refused edit returns false and
// leaves tree and model as they were. Every call costs the size of the
// branch it touches, never the rows of the data set.
//
// Axes map as in BookmarkLayout: the x of index i is the axis start x plus
// IndexToPixel(i); on a stack's plot index 0 is the stack's first row and
// the plot is shifted by the stack's rectangle x.
class BookmarkStackModel
{
public:
    // A stack of the tree and two rows: absolute rows for a plot, or the
    // rows a connection holds (relative to a parent stack's first row,
    // absolute below the root).
    struct Rows
    {
        int id = -1;
        int first = 0;
        int last = 0;
    };

    // What keeps a branch in step after its rows changed in the tree.
    struct InStep
    {
        std::vector<Rows> shown; // the plots that show new rows, absolute
        bool ownMarker = false;  // this stack's marker is placed again
        // Every stack below this one, parents before their children: its
        // marker is placed again over its rows and its connection takes
        // these rows (without redrawing; the incoming connection below
        // redraws the funnels of the whole branch).
        std::vector<Rows> below;
        Rows incoming; // this stack's own connection, redrawn
    };

    // Where a marker goes on its parent's plot, in the parent's coordinates.
    struct MarkerPlace
    {
        QPointF pos;
        QRectF rect;
    };

    // A nested stack to make: its id and rows in the tree, its connection's
    // rows, and where it and its marker go on this stack's plot.
    struct NewNested
    {
        Rows rows;
        Rows connection;
        BookmarkLayout::NewStack place;
    };

    // What a change of selection does to a resize handle.
    enum class HandleChange {
        Hide,
        Show,
        Keep,
    };

    static constexpr int kKeyStep = 10; // rows per arrow key on a stack
    // Wider bands than this offer "Add Stack" on a stack; narrower or
    // flatter rectangles than this are refused as a stack's size.
    static constexpr double kMinSize = 5.0;

    int GetRangeId() const { return m_RangeId; }
    void SetRangeId(int id) { m_RangeId = id; }
    int GetFirstRow() const { return m_FirstRow; }
    int GetLastRow() const { return m_LastRow; }
    void SetRows(int first, int last);
    int GetChildMode() const { return m_ChildMode; }
    void SetChildMode(int mode) { m_ChildMode = mode; }

    // ---- Rows ----------------------------------------------------------
    // Rows from..to and the nested stacks moved by delta (tree ShiftRange);
    // with checkBounds the marker follows the rows.
    bool Shift(BookmarkRangeTree& tree, int from, int to, int delta, bool checkBounds, InStep& step) const;
    // The marker drag: the rows fitted into the parent's; the marker stays
    // where the user put it unless the fit moved the rows.
    InStep Move(BookmarkRangeTree& tree, int from, int to, int delta) const;
    // The marker resize: refused when a nested stack's rows would fall
    // outside from..to; the nested stacks keep their rows.
    bool Resize(BookmarkRangeTree& tree, int from, int to, InStep& step) const;
    // The rows an arrow key moves a stack by in a mode: -10, 10, or 0 for
    // another key or a mode that does not move (1, 2, 3).
    static int KeyStep(int key, int mode);
    // An arrow key's move of the rows and the nested stacks along, marker
    // following; false when the key or mode does not move the stack or the
    // move would leave the parent's rows.
    bool KeyMove(BookmarkRangeTree& tree, int key, int mode, InStep& step) const;
    // A nested stack for rows from..to, cut to this stack's rows, below
    // this stack's plot (axis, rectangle x, zoom factor). False when this
    // stack is not in the tree.
    bool AddNested(BookmarkRangeTree& tree, TimeAxis& axis, float rectX, float zoom, int from, int to,
                   NewNested& nested) const;

    // ---- Markers and bands ---------------------------------------------
    // This stack's marker over its rows on a parent stack's plot, or on the
    // root's (whose marker keeps the plot's top and bottom padding free).
    MarkerPlace MarkerOnStack(TimeAxis& parentAxis, int parentFirst, const QRectF& parentRect) const;
    MarkerPlace MarkerOnRoot(TimeAxis& rootAxis, const QRectF& rootRect, int padding) const;
    // The rows under a band marked on this stack, ordered and cut to its rows.
    void BandRows(TimeAxis& axis, float rectX, const QRectF& band, int& from, int& to) const;
    static bool OffersAddStack(const QRectF& band) { return band.width() > kMinSize; }

    // ---- Geometry ------------------------------------------------------
    static bool AcceptsRect(const QRectF& rect) { return rect.width() > kMinSize && rect.height() > kMinSize; }
    // The middles of the left, right, top and bottom edges.
    static std::array<QPointF, 4> HandlePositions(const QRectF& rect);
    // The rectangle at another height, its top at 0.
    static QRectF WithHeight(const QRectF& rect, int height);
    // The y of the row of nested stacks below a stack's rectangle.
    static float NestedRowY(const QRectF& rect, int layerSpacing);

    // ---- Interaction ---------------------------------------------------
    static bool TakesInput(int mode) { return mode != 1; }
    static bool Draggable(int mode) { return mode != 1 && mode != 2; }
    static bool Removable(int mode) { return mode != 2; }
    static HandleChange OnSelection(int mode, bool selected, bool underMouse);
    // A double-click enables dragging unless the mode forbids it.
    bool StartDrag(int mode);
    void EndDrag() { m_DragEnabled = false; }
    bool IsDragEnabled() const { return m_DragEnabled; }

    // ---- Overlay -------------------------------------------------------
    bool IsOverlaid() const { return m_Overlaid; }
    bool IsOverlayPrimary() const { return m_OverlayPrimary; }
    bool GetShowGrid() const { return m_ShowGrid; }
    QColor GetColor() const { return m_Color; }
    void SetColor(const QColor& color) { m_Color = color; }
    // Overlaid: no grid. Not overlaid: single again (black, grid, no primary).
    void SetOverlaid(bool overlaid);
    // The dropped stack of an overlay keeps its grid; the targets lose it.
    void JoinAsDropped();
    void JoinAsTarget();
    void SetOverlayPrimary(bool primary) { m_OverlayPrimary = primary; }
    // The colour of the index-th stack of an overlay (0 the dropped one).
    static QColor OverlayColor(int index);

private:
    InStep InStepAfter(const BookmarkRangeTree& tree, const std::vector<int>& changed, bool ownMarker) const;

    int m_RangeId = -1;
    int m_FirstRow = 0;
    int m_LastRow = 0;
    int m_ChildMode = 0;
    bool m_DragEnabled = false;
    QColor m_Color = Qt::black;
    bool m_ShowGrid = true;
    bool m_Overlaid = false;
    bool m_OverlayPrimary = false;
};

#endif // BOOKMARKSTACKMODEL_H
