/*
 * Draws a plot whose time axis is split by movable handles, each tying a row index to a pixel, and
 * lets the user add, collapse, restore and remove them. The handle list is the shared state:
 * methods that change it rebuild the axis first and deal with the picture afterwards. Structural
 * changes mostly redraw at once, while handle signals only request a picture. The layout stored
 * with the picture is compared with the current index and pixel pairs, so a signal that changes
 * neither costs no redraw.
 */
#include "zoomscenegraphitem.h"

#include "DataHandler/datachanges.h"
#include "TemporalLens/Visualizers/handlesplittimeaxis.h"
#include "TemporalLens/ZoomScene/zoomscene.h"
#include "TemporalLens/ZoomScene/zoomscenehandle.h"
#include "TemporalLens/rowfollow.h"
#include "TemporalLens/sectioncollapse.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"

#include <QDebug>
#include <QFont>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcZoomGraph, "kelvora.lens.zoomgraph", QtInfoMsg)

namespace {

const double kGraphWidth = 800.0;
const double kFullHeight = 200.0;
const double kMinimisedHeight = 30.0;

// How the collapse rules reach a zoom graph's handles: by the stored pixel
// position, moved with SetPixelPosition.
struct ZoomHandleOps
{
    double Pixel(ZoomSceneHandle* h) const { return h->GetPixelPosition(); }
    void Move(ZoomSceneHandle* h, double x) const { h->SetPixelPosition(x); }
    bool IsCollapsed(ZoomSceneHandle* h) const { return h->IsCollapsed(); }
    void SetCollapsed(ZoomSceneHandle* h, bool collapsed) const { h->SetCollapsed(collapsed); }
    QList<ZoomSceneHandle*> Linked(ZoomSceneHandle* h) const { return h->GetLinkedHandles(); }
    void AddLinked(ZoomSceneHandle* h, const QList<ZoomSceneHandle*>& others) const { h->AddLinkedHandles(others); }
    void ClearLinked(ZoomSceneHandle* h) const { h->ClearLinkedHandles(); }
};

// Out of the scene and its graph now, deleted once control is back in the
// event loop: the request may come from the handle's own menu.
void DiscardHandle(ZoomSceneHandle* handle)
{
    if (handle->scene())
        handle->scene()->removeItem(handle);
    // Detached so that the graph's destructor, which deletes its child items, cannot delete the
    // handle a second time, and disconnected so that no late signal reaches the graph.
    handle->setParentItem(nullptr);
    handle->disconnect();
    handle->deleteLater();
}

} // namespace

ZoomSceneGraphItem::ZoomSceneGraphItem(ZoomScene* scene, DataSet* data, StudyLabelCollection* labels, bool snapshot)
    : SceneGraphItem(data, labels, QRectF(0, 0, kGraphWidth, snapshot ? kMinimisedHeight : kFullHeight),
                     QRectF(0, 0, kGraphWidth, snapshot ? kMinimisedHeight : kFullHeight))
    , m_Scene(scene)
    , m_Axis(new ZoomLensTimeAxis())
    , m_Snapshot(snapshot)
{
    m_Plot->SetSize(float(m_Rect.height()), float(kGraphWidth));
    if (snapshot) {
        m_Plot->SetTopPadding(0);
        m_Plot->GetVerticalAxis()->SetVisible(false);
    }
    // Comes before the measuring below, which needs the value range of the column.
    m_Plot->SetDataSet(data);
    // Room for the value axis's widest number and its name, at least 40 px;
    // a snapshot, which hides its axis, takes the same room, so that the
    // handles it copies from the live graph lie on its rows.
    const int least = m_Plot->GetLeftPadding();
    // A copy is measured, so making it visible does not bring back the axis a snapshot hides.
    VerticalAxis measured = *m_Plot->GetVerticalAxis();
    measured.SetVisible(true);
    const int padding = std::max(least, measured.RequiredPadding(QFontMetrics(scene ? scene->font() : QFont())));
    m_Plot->SetLeftPadding(padding);
    // The right side grows by as much as the left: with a least padding of 40 and 52 required, the
    // left becomes 52 and the right 47.
    m_Plot->SetRightPadding(35 + padding - least);
    // The plot takes the axis over and runs it from the padding to 800.
    m_Plot->SetTimeAxis(m_Axis);

    m_Handles.append(NewBoundaryHandle(0, AxisStartX(), AxisStartX()));
    // The stored pixel is the axis end, but the item itself sits at the right edge of the
    // rectangle. Without rows its index is -1.
    m_Handles.append(NewBoundaryHandle(ItemCount() - 1, AxisEndX(), m_Rect.width()));
    RebuildAxis();
}

ZoomSceneGraphItem::~ZoomSceneGraphItem()
{
    // The handles point at the axis, which goes with the plot.
    const QList<QGraphicsItem*> children = childItems();
    // Works on a copy of the child list, because each deletion takes an item out of the graph's
    // own list.
    qDeleteAll(children);
}

ZoomSceneHandle* ZoomSceneGraphItem::NewBoundaryHandle(int index, double pixel, double x)
{
    // Type 1 marks a boundary handle, which FollowData keeps on an end row and removeHandle
    // refuses. Connecting comes last, so setting pixel and index here cannot call handleChanged
    // before the handle is in the list.
    auto* handle = new ZoomSceneHandle(1, m_Axis, m_Rect.height(), this);
    handle->SetPixelPosition(pixel);
    handle->setPos(x, 0.0);
    handle->SetTimeIndex(index);
    Connect(handle);
    return handle;
}

void ZoomSceneGraphItem::Connect(ZoomSceneHandle* handle)
{
    // Once each, whatever the caller did before: one change, one request.
    const auto unique = Qt::UniqueConnection;
    connect(handle, &ZoomSceneHandle::pixelPositionChanged, this, &ZoomSceneGraphItem::handleChanged, unique);
    connect(handle, &ZoomSceneHandle::timeIndexChanged, this, &ZoomSceneGraphItem::handleChanged, unique);
    connect(handle, &ZoomSceneHandle::uncollapseHandle, this, &ZoomSceneGraphItem::uncollapseHandle, unique);
    // The boundary handles cannot be removed.
    if (handle->GetType() != 1)
        connect(handle, &ZoomSceneHandle::removeHandle, this, &ZoomSceneGraphItem::removeHandle, unique);
}

double ZoomSceneGraphItem::AxisStartX() const
{
    return m_Axis->GetStartPoint().x();
}

double ZoomSceneGraphItem::AxisEndX() const
{
    return m_Axis->GetEndPoint().x();
}

void ZoomSceneGraphItem::FollowData(const DataChanges& changes)
{
    // Stays at 0 for an empty data set, so that the range used for clamping below is valid.
    const int last = std::max(ItemCount() - 1, 0);
    if (RowFollow::RowsMoved(changes)) {
        for (ZoomSceneHandle* handle : qAsConst(m_Handles)) {
            // A boundary handle stays at its end instead of following its row: when 100 rows grow
            // to 150, index 0 stays and 99 becomes 149. Other handles follow their row, and a
            // negative answer puts them on row 0.
            int row = handle->GetType() == 1 ? (handle->GetTimeIndex() == 0 ? 0 : last)
                                             : RowFollow::Row(changes, handle->GetTimeIndex());
            handle->SetTimeIndex(std::min(std::max(row, 0), last));
        }
    }
    // The order matters: the plot reads the new rows, the axis is laid out over them, and the
    // picture is drawn last. That final draw also cancels a request the index changes above may
    // have made.
    ReadDataAnew();
    RebuildAxis();
    m_PictureLayout = CurrentLayout();
    RepaintCache();
}

void ZoomSceneGraphItem::RebuildAxis()
{
    m_Axis->SetStackHandleCollection(&m_Handles);
}

ZoomSceneGraphItem::Layout ZoomSceneGraphItem::CurrentLayout() const
{
    Layout layout;
    layout.reserve(m_Handles.size());
    for (const ZoomSceneHandle* handle : m_Handles)
        layout.append(qMakePair(handle->GetTimeIndex(), handle->GetPixelPosition()));
    return layout;
}

void ZoomSceneGraphItem::SetMinimised(bool minimised)
{
    // Must come before the rectangle changes, because boundingRect returns it and the scene would
    // otherwise keep a stale area for the item.
    prepareGeometryChange();
    m_Minimised = minimised;
    const double height = minimised ? kMinimisedHeight : kFullHeight;
    m_Rect = QRectF(0, 0, kGraphWidth, height);
    m_PlotRect = m_Rect;
    m_Plot->SetSize(float(height), float(kGraphWidth));
    // Only heights change. Width, indexes and pixels stay, so the axis needs no rebuild.
    for (ZoomSceneHandle* handle : m_Handles)
        handle->SetHeight(int(height));
    m_PictureLayout = CurrentLayout();
    RepaintCache();
}

void ZoomSceneGraphItem::SetHandleCollection(const QList<ZoomSceneHandle*>& handles)
{
    const QList<ZoomSceneHandle*> old = m_Handles;
    m_Handles = handles;
    // The new list is already in place, so a handle found in both lists survives and only the
    // dropped ones are discarded.
    for (ZoomSceneHandle* handle : old) {
        if (!m_Handles.contains(handle))
            DiscardHandle(handle);
    }
    for (ZoomSceneHandle* handle : m_Handles) {
        if (handle->parentItem() != this)
            handle->setParentItem(this);
        Connect(handle);
    }
    RebuildAxis();
    m_PictureLayout = CurrentLayout();
    RepaintCache();
}

void ZoomSceneGraphItem::handleChanged()
{
    RebuildAxis();
    const Layout layout = CurrentLayout();
    // The axis is rebuilt on each signal, but when one drag step signals repeatedly with the same
    // pairs, the repeats end here. Without any picture yet, the request is made regardless.
    if (layout == m_PictureLayout && GetCache())
        return;
    m_PictureLayout = layout;
    RequestPicture();
}

bool ZoomSceneGraphItem::CollapseAt(double x)
{
    ZoomHandleOps ops;
    if (!SectionCollapse::Collapse(m_Handles, x, AxisStartX(), AxisEndX(), ops))
        return false;
    // Moving handles may already have requested a picture; RepaintCache draws the final layout
    // once and drops that request.
    RebuildAxis();
    m_PictureLayout = CurrentLayout();
    RepaintCache();
    return true;
}

void ZoomSceneGraphItem::collapseHandle()
{
    CollapseAt(m_PressPosition.x());
}

void ZoomSceneGraphItem::uncollapseHandle(ZoomSceneHandle* handle)
{
    ZoomHandleOps ops;
    const SectionCollapse::GroupSpan span = SectionCollapse::Uncollapse(m_Handles, handle, AxisEndX(), ops);
    // A negative start means no group was opened, so axis and picture stand.
    if (span.from < 0)
        return;
    qCDebug(lcZoomGraph) << "fromBound " << span.from << span.to;
    RebuildAxis();
    m_PictureLayout = CurrentLayout();
    RepaintCache();
}

void ZoomSceneGraphItem::removeHandle(ZoomSceneHandle* handle)
{
    if (!handle || handle->GetType() == 1 || !m_Handles.contains(handle))
        return;
    // The others must forget the handle before it is deleted, or their link lists would keep a
    // dangling pointer.
    for (ZoomSceneHandle* other : m_Handles)
        other->RemoveLinkedHandle(handle);
    m_Handles.removeAll(handle);
    // The axis is given the shortened list before the handle is discarded.
    RebuildAxis();
    DiscardHandle(handle);
    m_PictureLayout = CurrentLayout();
    RepaintCache();
}

ZoomSceneHandle* ZoomSceneGraphItem::AddHandleAt(double x)
{
    const int count = ItemCount();
    if (count < 1 || x < AxisStartX() || x > AxisEndX())
        return nullptr;
    auto* handle = new ZoomSceneHandle(0, m_Axis, m_Rect.height(), this);
    handle->SetPixelPosition(x);
    // Clamped to the rows of the data, since the conversion from a pixel at the edge of the axis
    // may fall outside them.
    const int index = std::max(0, std::min(count - 1, m_Axis->PixelToIndex(float(x))));
    handle->SetTimeIndex(index);
    // Connected once pixel and index are set, so placing the handle does not call handleChanged
    // while it is missing from the list.
    Connect(handle);
    // After every handle of the same index.
    int at = 0;
    // With indexes 0, 40 and 99 and a new handle at 40, the scan passes 0 and 40, stops at 99 and
    // inserts at place 2.
    while (at < m_Handles.size() && m_Handles.at(at)->GetTimeIndex() <= index)
        ++at;
    m_Handles.insert(at, handle);
    // The new handle splits a section where it lies: the picture stands.
    RebuildAxis();
    // The stored picture layout still lacks this handle, so the next change signal finds a
    // difference and requests a picture.
    return handle;
}

void ZoomSceneGraphItem::addZoomHandle()
{
    AddHandleAt(m_PressPosition.x());
}

void ZoomSceneGraphItem::labelClicked(StudyLabelInstance* label)
{
    // The base class stores the section and redraws this graph, which is why this one is left out
    // when the scene redraws the others that share the labels.
    SceneGraphItem::labelClicked(label);
    if (m_Scene)
        m_Scene->RepaintPictures(this);
}

void ZoomSceneGraphItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    SceneGraphItem::mousePressEvent(event);
    const QPointF pos = event->pos();
    if (event->button() == Qt::RightButton) {
        // Set after the base handler, which may ignore the press; an item whose press stays
        // ignored gets no move or release events.
        event->accept();
        // Taken before the sub-menu is built, since the section decides whether its entries are
        // enabled.
        TakeSelectedSection();
        QMenu* menu = NewContextMenu();
        AddLabelSectionMenu(menu);
        // Kept in a member because the menu opens without blocking; addZoomHandle and
        // collapseHandle read it when their entry is triggered.
        m_PressPosition = pos;
        QAction* add = menu->addAction(tr("Add Handle"));
        connect(add, &QAction::triggered, this, &ZoomSceneGraphItem::addZoomHandle);
        // Off the axis there is no index to mark.
        add->setEnabled(ItemCount() > 0 && pos.x() >= AxisStartX() && pos.x() <= AxisEndX());
        QAction* collapse = menu->addAction(tr("Collapse Section"));
        connect(collapse, &QAction::triggered, this, &ZoomSceneGraphItem::collapseHandle);
        // Right of every handle (the right end collapsed onto the start)
        // there is no section to collapse.
        const bool underSection = std::any_of(m_Handles.cbegin(), m_Handles.cend(), [&pos](ZoomSceneHandle* h) {
            return !(h->GetPixelPosition() < pos.x());
        });
        collapse->setEnabled(m_Handles.size() >= 2 && underSection);
        PopupContextMenu(menu);
        return;
    }
    event->accept();
    // Right presses have returned above, so opening the menu leaves the current band in place to
    // be labelled.
    StartSelection(pos.x());
}

void ZoomSceneGraphItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_Selecting)
        StretchSelection(event->pos().x());
    SceneGraphItem::mouseMoveEvent(event);
}

void ZoomSceneGraphItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // Stretched once more so the band ends where the button is let go. The band itself stays after
    // the flag is cleared, ready for the menu.
    if (m_Selecting)
        StretchSelection(event->pos().x());
    m_Selecting = false;
    SceneGraphItem::mouseReleaseEvent(event);
}

void ZoomSceneGraphItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    SceneGraphItem::mouseDoubleClickEvent(event);
    // The graph does not resize itself: the slot in the scene toggles the height, because the
    // snapshots below have to move as well.
    emit expandSignal(this);
}
