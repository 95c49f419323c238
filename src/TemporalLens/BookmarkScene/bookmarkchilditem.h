#ifndef BOOKMARKCHILDITEM_H
#define BOOKMARKCHILDITEM_H

#include "TemporalLens/BookmarkScene/bookmarkplotitem.h"
#include "TemporalLens/bookmarklayout.h"
#include "TemporalLens/bookmarkstackmodel.h"

#include <QColor>
#include <QList>
#include <QRectF>

class BookmarkBaseConnection;
class BookmarkConnection;
class BookmarkMainGraphItem;
class BookmarkResizeHandle;
class BookmarkScene;
class BookmarkSelectionItem;
class DataSet;
class StudyLabelCollection;
class StudyLabelInstance;
class TimeAxis;

// A stack of a bookmark scene: a zoomed line plot of rows first..last of
// the data set, one layer below its parent (the root or another stack),
// tied to it by a range marker on the parent's plot and a connection
// funnel. The user drags or resizes the marker to change the rows, marks a
// range on the stack to open a nested stack, moves (double-click, drag) and
// resizes the stack, moves its rows with the arrow keys, overlays it on
// another stack, minimises it through its connection and removes it.
//
// The item paints and holds the graphics items; what it knows and decides
// on plain numbers is its BookmarkStackModel: rows and id in the root's
// BookmarkRangeTree, overlay state, drag state and the rules of geometry,
// keys and modes. Every change of rows goes through the tree, which refuses
// or fits what would leave the parent's rows (a first-level stack stays
// inside the data set); the model says what keeps the branch in step and
// the stack applies that to the plots, markers and connections.
//
// The plot is drawn into a cached picture (per-column extremes from the
// column summary, so the cost follows the width, not the rows), rebuilt
// lazily after a change of rows, size, attribute, colour or labels; with
// the root's cache switched off (SVG export) it paints as vector lines.
//
// Ownership: the stack is a child item of its parent item and owns its plot,
// handles, nested stacks and their markers through the item tree; its own
// marker is a child item of the parent; connections are scene items that
// the stacks discard (Detach, deleteLater). A removed stack leaves the scene
// at once and is freed later (deleteLater), as removal is reached from its
// own menu.
class BookmarkChildItem : public BookmarkPlotItem
{
    Q_OBJECT
public:
    enum { Type = UserType + 5 };

    BookmarkChildItem(const QRectF& rect, BookmarkScene* scene, QGraphicsItem* parent, DataSet* data,
                      StudyLabelCollection* labels, BookmarkMainGraphItem* root, BookmarkSelectionItem* marker);
    ~BookmarkChildItem() override;

    QRectF boundingRect() const override { return m_Rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }

    // A nested stack for absolute rows from..to (fitted into this stack's
    // rows), with its marker and connection; not laid out. Null when the
    // rows hold nothing to plot.
    BookmarkChildItem* AddChildPlot(int from, int to);

    void GetRange(int& from, int& to) const;
    int GetFirstRow() const { return m_Model.GetFirstRow(); }
    int GetLastRow() const { return m_Model.GetLastRow(); }
    // Shows rows from..to (as the range tree holds them for this stack).
    void SetRange(int from, int to);
    // Moves the rows to from..to and the nested stacks by delta; refused
    // (false, nothing changed) when the rows would leave the parent's, or,
    // with checkBounds, when delta would carry the stack out of them.
    bool ShiftRange(int from, int to, int delta, bool checkBounds, bool moveMarker);
    // The marker drag: the rows fitted into the parent's, markers left
    // where the user put them.
    void MoveRange(int from, int to, int delta);
    void UpdateSelectionMarker();
    // Shows the rows the root's range tree holds for this stack now and the
    // data set's values and range as they are; its marker and funnel go
    // over those rows.
    void ReadRowsAnew();

    void SetRect(const QRectF& rect, bool withOverlay, bool checkBounds);
    void SetPlotHeight(int height, bool recursive);
    void SetOverlayEnabled(bool enabled) { m_OverlayEnabled = enabled; }
    void SetColor(const QColor& color);
    void SetMode(int mode);
    void UpdateTree();

    void AddParentConnection(BookmarkBaseConnection* connection);
    void RemoveParentConnection(BookmarkBaseConnection* connection);
    TimeAxis* GetTimeAxis() const;

    // Overlay, minimising and removal.
    void SetOverlaid(bool overlaid);
    void Overlay(QList<BookmarkChildItem*> targets, bool average);
    void SetMinimised(bool minState, bool checkOverlap);
    void CheckNodeOrdering();
    // The visible stacks a drop at a scene point may be overlaid on: those
    // that meet this stack and hold the point, neither inside this stack's
    // branch nor above it.
    QList<BookmarkChildItem*> OverlayTargetsAt(const QPointF& scenePoint) const;
    void SetDropPoint(const QPointF& scenePoint) { m_DropPoint = scenePoint; }

    QRectF GetRect() const { return m_Rect; }
    void SetRubberBand(const QRectF& band) { m_RubberBand = band; }
    int GetRangeId() const { return m_Model.GetRangeId(); }
    void SetRangeId(int id) { m_Model.SetRangeId(id); }
    BookmarkSelectionItem* GetMarker() const { return m_Marker; }
    BookmarkMainGraphItem* GetRoot() const { return m_Root; }
    QList<BookmarkConnection*>* GetChildConnections() const { return m_ChildConnections; }
    const QList<BookmarkBaseConnection*>& GetRootConnections() const { return m_RootConnections; }
    const QList<BookmarkBaseConnection*>& GetParentConnections() const { return m_ParentConnections; }
    // The parent stack, null below the root.
    BookmarkChildItem* GetParentStack() const;
    // The incoming connection (from the root or the parent stack).
    BookmarkBaseConnection* GetIncoming() const;
    QList<BookmarkChildItem*>* GetOverlayGroup() const { return m_OverlayGroup; }
    QList<BookmarkResizeHandle*> GetResizeHandles() const;
    QColor GetColor() const { return m_Model.GetColor(); }
    bool GetShowGrid() const { return m_Model.GetShowGrid(); }
    bool IsOverlaid() const { return m_Model.IsOverlaid(); }
    bool IsOverlayPrimary() const { return m_Model.IsOverlayPrimary(); }
    bool IsDragEnabled() const { return m_Model.IsDragEnabled(); }
    const BookmarkStackModel& GetModel() const { return m_Model; }
    // The rows under the marked band, cut to this stack's rows.
    void GetBandRows(int& from, int& to) const override;

    QMenu* GetContextMenu() override;

signals:
    void removeItem(BookmarkChildItem* childItem);

public slots:
    void selectDataAttribute(int dataAttr) override;
    void RemoveChild(BookmarkChildItem* item);
    void updatePositionFromSelection();
    void updateSizeFromSelection();
    void OptimalSpaceUse(bool itemWidth);
    void OptimalSpaceUse();
    void toggleLayoutState();
    void addText();
    void cancelOverlay();
    void addStack();
    void viewStats();
    void breakawayStack();
    void removeStack();
    void labelClicked(StudyLabelInstance* label) override;
    void labelClicked(StudyLabelInstance* label, int i);
    void removeChild(BookmarkChildItem* child);
    void updateOverlapItems(bool removeOnly);
    void updateOverlapItems();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    friend class BookmarkMainGraphItem;

    void PlaceHandles();
    // The rows the marker's pixels stand for on the parent's plot, with the
    // clamps at the parent's ends; parentRect receives the parent's rect.
    BookmarkLayout::MarkerRows RowsFromMarker(QRectF& parentRect) const;
    QList<BookmarkChildItem*> ChildStacks() const override;
    void PlotChanged() override { InvalidateCache(); }
    void InvalidateCache();
    void PaintPlot(QPainter& painter);
    // Puts plots, markers and connections of this branch in step with the
    // range tree after a change of rows, as the model says.
    void Apply(const BookmarkStackModel::InStep& step);
    void UpdateIncomingPolygons();
    void ConnectMarker();
    // Leaves the overlay group (removal, break-away).
    void LeaveOverlayGroup();
    // The list the overlay-group edits keep mutual.
    static QList<BookmarkChildItem*>* OverlayGroupOf(BookmarkChildItem* stack);
    // The parent (root or stack) lays its row out again.
    void RelayoutParent();
    // Hangs this stack below a new parent (the root or a stack) with a new
    // marker and connection there.
    void ReattachTo(BookmarkChildItem* parentStack);
    // Takes the connections of this branch out of the scene and drops them.
    void DropBranchConnections();
    // Everything of this branch but its stacks leaves the scene: nested
    // connections, markers, overlay groups, the root's registry.
    void DetachBranch();

    BookmarkStackModel m_Model;
    BookmarkResizeHandle* m_LeftHandle;
    BookmarkResizeHandle* m_RightHandle;
    BookmarkResizeHandle* m_TopHandle;
    BookmarkResizeHandle* m_BottomHandle;
    QList<BookmarkBaseConnection*> m_RootConnections;
    QList<BookmarkConnection*>* m_ChildConnections;
    QList<BookmarkBaseConnection*> m_ParentConnections;
    QList<BookmarkChildItem*>* m_OverlayGroup;
    BookmarkMainGraphItem* m_Root;
    BookmarkSelectionItem* m_Marker;
    QPointF m_DropPoint; // scene position of the last drop after a drag
};

#endif // BOOKMARKCHILDITEM_H
