#include "stacklensgraphitem.h"

#include "TemporalLens/StackLensScene/stacklenshandle.h"
#include "TemporalLens/StackLensScene/stacklensscene.h"
#include "TemporalLens/sectioncollapse.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"

#include <QDebug>
#include <QFont>
#include <QFontMetrics>
#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>

// The funnels are painted on every repaint of a level.
Q_LOGGING_CATEGORY(lcStackLens, "kelvora.lens.stacklens", QtInfoMsg)

namespace {

const QRectF kRect(0, 0, 800, 300);
const QRectF kPlotRect(0, 0, 800, 200);
// The plot is as wide as the level less the value axis's least room and the
// right margin: its axis runs from 40 (or the room its numbers need) to 780.
const double kPlotWidthLoss = 60.0;

// A level's handles as the collapse rules see them: moving a handle moves
// its bottom line (its children's top lines with it), and its mark covers
// both lines.
struct LevelCollapseOps
{
    double Pixel(StackLensHandle* h) { return h->GetBottomPixel(); }
    void Move(StackLensHandle* h, double x) { h->MoveBottomLine(TimeAxis::SafeTruncate(x), true); }
    bool IsCollapsed(StackLensHandle* h) { return h->IsCollapsed(); }
    void SetCollapsed(StackLensHandle* h, bool collapsed) { h->SetCollapsed(collapsed); }
    QList<StackLensHandle*> Linked(StackLensHandle* h) { return h->GetLinkedHandles(); }
    void AddLinked(StackLensHandle* h, const QList<StackLensHandle*>& others) { h->AddLinkedHandles(others); }
    void ClearLinked(StackLensHandle* h) { h->ClearLinkedHandles(); }
};

void InsertByIndex(QList<StackLensHandle*>& list, StackLensHandle* handle)
{
    int at = 0;
    while (at < list.size() && list[at]->GetTimeIndex() <= handle->GetTimeIndex())
        ++at;
    list.insert(at, handle);
}

} // namespace

StackLensGraphItem::StackLensGraphItem(StackLensScene* scene, DataSet* data, StudyLabelCollection* labels)
    : SceneGraphItem(data, labels, kRect, kPlotRect)
    , m_Axis(new StackLensTimeAxis())
    , m_Scene(scene)
{
    m_Plot->SetTopPadding(0);
    m_Plot->SetSize(float(m_PlotRect.height()), float(m_PlotRect.width() - kPlotWidthLoss));
    m_Plot->SetDataSet(data);
    // Room for the value axis's widest number and its name, at least 40 px;
    // the axis keeps its end. Every level has the same data and so the same
    // room: the funnels join handles over the same rows.
    const int least = m_Plot->GetLeftPadding();
    const QFontMetrics metrics(scene ? scene->font() : QFont());
    const int padding = std::max(least, m_Plot->GetVerticalAxis()->RequiredPadding(metrics));
    m_Plot->SetLeftPadding(padding);
    m_Plot->SetRightPadding(m_Plot->GetRightPadding() + padding - least);
    m_Plot->SetTimeAxis(m_Axis);
    m_Plot->GetVerticalAxis()->SetLabelOffset(6);
}

void StackLensGraphItem::ConnectHandle(StackLensHandle* handle)
{
    connect(handle, &StackLensHandle::pixelPosHandleChanged, this,
            qOverload<StackLensHandle*, double>(&StackLensGraphItem::handleChanged));
    connect(handle, &StackLensHandle::timePosHandleChanged, this, qOverload<>(&StackLensGraphItem::handleChanged));
}

void StackLensGraphItem::ConnectChildHandle(StackLensHandle* handle)
{
    connect(handle, &StackLensHandle::pixelPosHandleChanged, this,
            qOverload<StackLensHandle*, double>(&StackLensGraphItem::handleChanged));
    connect(handle, &StackLensHandle::timePosHandleChanged, this, [this] { update(); });
}

void StackLensGraphItem::AddHandle(StackLensHandle* handle)
{
    m_Handles.append(handle);
    ConnectHandle(handle);
    Rebuild();
    update();
}

void StackLensGraphItem::InsertHandle(StackLensHandle* handle)
{
    InsertByIndex(m_Handles, handle);
    ConnectHandle(handle);
    Rebuild();
    update();
}

void StackLensGraphItem::AddChildHandle(StackLensHandle* handle)
{
    m_ChildHandles.append(handle);
    ConnectChildHandle(handle);
    update();
}

void StackLensGraphItem::InsertChildHandle(StackLensHandle* handle)
{
    InsertByIndex(m_ChildHandles, handle);
    ConnectChildHandle(handle);
    update();
}

bool StackLensGraphItem::RemoveHandle(StackLensHandle* handle)
{
    const bool held = m_Handles.removeAll(handle) + m_ChildHandles.removeAll(handle) > 0;
    disconnect(handle, nullptr, this, nullptr);
    return held;
}

QVector<QPair<int, double>> StackLensGraphItem::AxisInput() const
{
    QVector<QPair<int, double>> input;
    input.reserve(m_Handles.size());
    for (const StackLensHandle* handle : m_Handles)
        input.append(qMakePair(handle->GetTimeIndex(), handle->GetBottomPixel()));
    return input;
}

void StackLensGraphItem::Rebuild()
{
    m_Axis->SetStackHandleCollection(&m_Handles);
    // The picture shows the line through the axis alone: a signal that
    // left every handle's index and x as they were drawn changes nothing
    // in it (a top line moved, a neighbour level's handle).
    if (GetCache() && AxisInput() == m_DrawnInput)
        return;
    RequestPicture();
}

void StackLensGraphItem::PaintCache(QPixmap* pixmap)
{
    m_DrawnInput = AxisInput();
    SceneGraphItem::PaintCache(pixmap);
}

void StackLensGraphItem::handleChanged()
{
    Rebuild();
}

void StackLensGraphItem::handleChanged(StackLensHandle* handle, double)
{
    if (handle && !handle->GetLinkedHandles().isEmpty()) {
        // The whole collapsed group (the handle's links, their links, ...)
        // goes to the handle's x. Its members are kept quiet while they
        // move, so a group does not chase itself round its links; their
        // levels are rebuilt once afterwards.
        QList<StackLensHandle*> group{handle};
        for (int k = 0; k < group.size(); ++k) {
            for (StackLensHandle* linked : group[k]->GetLinkedHandles()) {
                if (linked && !group.contains(linked))
                    group.append(linked);
            }
        }
        QList<bool> wasBlocked;
        for (StackLensHandle* member : group)
            wasBlocked.append(member->blockSignals(true));
        const int x = TimeAxis::SafeTruncate(handle->GetBottomPixel());
        for (StackLensHandle* member : group) {
            if (member != handle)
                member->MoveBottomLine(x, true);
        }
        for (int k = 0; k < group.size(); ++k)
            group[k]->blockSignals(wasBlocked[k]);
        for (StackLensHandle* member : group) {
            if (member == handle)
                continue;
            for (StackLensGraphItem* level : {member->GetUpperGraph(), member->GetLowerGraph()}) {
                if (level && level != this) {
                    level->Rebuild();
                    level->update();
                }
            }
        }
    }
    // A handle that leads on from here moves only the funnels.
    if (m_Handles.contains(handle))
        Rebuild();
    update();
}

void StackLensGraphItem::collapseLevel()
{
    LevelCollapseOps ops;
    SectionCollapse::Collapse(m_Handles, m_PressPosition.x(), double(m_Plot->GetLeftPadding()),
                              double(TimeAxis::SafeTruncate(m_Axis->GetEndPoint().x())), ops);
    Rebuild();
    update();
}

void StackLensGraphItem::addZoomHandle()
{
    const double x = m_PressPosition.x();
    // A handle is made only where the axis shows rows.
    if (LastRow() < 0 || m_Axis->GetStartPoint().x() > x || x > m_Axis->GetEndPoint().x())
        return;
    const int index = std::min(std::max(m_Axis->PixelToIndex(float(x)), 0), LastRow());
    emit addZoomHandle(this, index);
}

void StackLensGraphItem::labelClicked(StudyLabelInstance* label)
{
    SceneGraphItem::labelClicked(label);
    emit updateAll();
}

void StackLensGraphItem::PaintOver(QPainter& painter)
{
    const QColor colours[] = {Qt::blue, Qt::red};
    painter.setOpacity(0.3);
    painter.setPen(Qt::NoPen);
    qCDebug(lcStackLens) << "m_ChildStackHandles" << m_ChildHandles.size();
    const double base = m_PlotRect.height() - GetPlotTopPadding();
    for (int k = 0; k + 1 < m_ChildHandles.size(); ++k) {
        QPolygonF polygon;
        const StackLensJoinLine* left = m_ChildHandles[k]->GetJoinLine();
        const StackLensJoinLine* right = m_ChildHandles[k + 1]->GetJoinLine();
        const QPainterPath leftPath = left->path();
        const QPainterPath rightPath = right->path();
        for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
            const QPointF p = leftPath.pointAtPercent(double(t));
            polygon << QPointF(left->x() + p.x(), base + p.y());
        }
        for (float t = 1.0f; t >= 0.0f; t -= 0.01f) {
            const QPointF p = rightPath.pointAtPercent(double(t));
            polygon << QPointF(right->x() + p.x(), base + p.y());
        }
        const QRectF bounds = polygon.boundingRect();
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, colours[k % 2]);
        painter.setBrush(gradient);
        painter.drawPolygon(polygon, Qt::OddEvenFill);
    }
}

void StackLensGraphItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    SceneGraphItem::mousePressEvent(event);
    const QPointF pos = event->pos();
    event->accept();
    if (event->button() != Qt::RightButton) {
        StartSelection(pos.x());
        return;
    }
    m_PressPosition = pos;
    TakeSelectedSection();
    QMenu* menu = NewContextMenu();
    QAction* add = menu->addAction(tr("Add Zoom Level"));
    connect(add, &QAction::triggered, this, qOverload<>(&StackLensGraphItem::addZoomHandle));
    QAction* collapse = menu->addAction(tr("Collapse Level"));
    connect(collapse, &QAction::triggered, this, &StackLensGraphItem::collapseLevel);
    AddLabelSectionMenu(menu);
    PopupContextMenu(menu);
}

void StackLensGraphItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_Selecting)
        StretchSelection(event->pos().x());
    SceneGraphItem::mouseMoveEvent(event);
}

void StackLensGraphItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_Selecting)
        StretchSelection(event->pos().x());
    m_Selecting = false;
    SceneGraphItem::mouseReleaseEvent(event);
}
