/*
 * Shows a motif's ranges as overlaid lines in a movable tile and lets the user trim, merge and
 * split them. The motif holds the ranges, the plot holds a line for each, and m_Lines ties a range
 * to its line so that a picked line leads back to the range to remove. After an edit the lines
 * have to match the motif again and Render has to refresh the cached picture, since paint only
 * copies it. Motifs made by a split leave through a signal. The split mode decides whether mouse
 * events move the tile or draw a region.
 */
#include "motifgraphicsitem.h"

#include "arrowgraphicsitem.h"
#include "motifscene.h"
#include "resizehandle.h"

#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/oldamplitudeline.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/oldmultiplelineplot.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

MotifGraphicsItem::MotifGraphicsItem(MotifScene* scene, DataSet* data)
    : m_DataSet(data)
    , m_Plot(new OldMultipleLinePlot())
{
    setFlags(ItemIsMovable | ItemIsFocusable | ItemIsSelectable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    // The height comes first. The numbers agree with what SetRect works out for a tile 350 wide
    // and 250 high: 250 - 45 = 205.
    m_Plot->SetSize(205.0f, 350.0f);
    if (m_DataSet && m_DataSet->GetAttributeCount() > 0)
        m_Plot->GetVerticalAxis()->SetLabel(m_DataSet->GetAttributeName(0));
    m_Handle = new ResizeHandle(this, scene);
    m_Handle->setPos(350, 250);
    m_LeftArrow = new ArrowGraphicsItem(0, this, scene);
    m_LeftArrow->setPos(0, 125);
    m_RightArrow = new ArrowGraphicsItem(1, this, scene);
    m_RightArrow->setPos(350, 125);
    CreateButtons();
    // Comes last because the selection change reaches itemChange, which shows the handle and both
    // arrows and so needs them to exist.
    setSelected(true);
}

MotifGraphicsItem::~MotifGraphicsItem() = default;

// Compares with the text shown on the button, which went through tr, so under a translation the
// translated text is needed. Gives null when no button matches.
QPushButton* MotifGraphicsItem::GetButton(const QString& text) const
{
    for (QPushButton* button : m_Buttons)
        if (button->text() == text)
            return button;
    return nullptr;
}

void MotifGraphicsItem::CreateButtons()
{
    struct Entry
    {
        const char* text;
        void (MotifGraphicsItem::*slot)();
    };
    // The order here is the order from right to left in the tile, as PlaceButtons starts at the
    // right edge.
    const Entry entries[] = {{"Delete", &MotifGraphicsItem::removeCurrentMotif},
                             {"More", &MotifGraphicsItem::searchCurrentMotif},
                             {"Split Motif", &MotifGraphicsItem::splitCurrentMotif},
                             {"Split Time", &MotifGraphicsItem::splitCurrentMotifTime}};
    for (const Entry& entry : entries) {
        auto* button = new QPushButton(tr(entry.text));
        connect(button, &QPushButton::clicked, this, entry.slot);
        // The proxy is a child of the tile and takes over the button, so both go when the tile
        // goes.
        auto* proxy = new QGraphicsProxyWidget(this);
        proxy->setWidget(button);
        // Sized before PlaceButtons runs, because the layout reads the buttons' widths.
        button->resize(button->sizeHint());
        m_Buttons.append(button);
        m_Proxies.append(proxy);
    }
    PlaceButtons();
}

// Lays the buttons out leftwards in the strip below the plot, with gaps of 10 pixels. In a strip
// ending at 350, a first button 80 wide lands at 350 - 80 - 10 = 260 and a second one 60 wide at
// 260 - 60 - 10 = 190.
void MotifGraphicsItem::PlaceButtons()
{
    const QRectF strip(m_PlotRect.bottomLeft(), m_Rect.bottomRight());
    double x = strip.right();
    for (int i = 0; i < m_Proxies.size(); ++i) {
        const double width = m_Buttons.at(i)->width();
        x = (i == 0) ? double(int(strip.right() - width - 10)) : x - width - 10;
        m_Proxies.at(i)->setPos(x, strip.top() + 3);
    }
}

// The line is limited to rows the data has, but the map keeps the range as the motif holds it,
// because RemoveInstance is later called with that range. Without data the line's end falls to -1
// or below.
OldAmplitudeLine* MotifGraphicsItem::AddRangeLine(const MotifInstance::Range& range)
{
    const int rows = m_DataSet ? m_DataSet->GetItemCount() : 0;
    OldAmplitudeLine* line =
        m_Plot->AddLine(m_DataSet, 0, std::max(range.first, 0), std::min(range.second, rows - 1), Qt::black, 0.0f);
    m_Lines.insert(range, line);
    return line;
}

// The map and the plot are emptied together so that no entry points at a line the plot has
// dropped. It does not redraw; callers render afterwards.
void MotifGraphicsItem::RebuildLines()
{
    m_Lines.clear();
    m_Plot->Clear();
    if (!m_Motif)
        return;
    for (const MotifInstance::Range& range : m_Motif->GetInstances())
        AddRangeLine(range);
}

// Also called with the motif the tile already has, to read its ranges again after a split changed
// them.
void MotifGraphicsItem::SetMotif(MotifInstance* motif)
{
    m_Motif = motif;
    RebuildLines();
}

// Draws the whole tile into a pixmap that paint can copy cheaply. A tile without area gives a null
// pixmap, on which no painter can be opened, so drawing is skipped then.
void MotifGraphicsItem::Render()
{
    m_Picture.reset(new QPixmap(int(boundingRect().width()), int(boundingRect().height())));
    if (!m_Picture->isNull()) {
        QPainter painter(m_Picture.get());
        DrawTile(painter);
    }
    ++m_RenderCount;
    update(boundingRect());
}

void MotifGraphicsItem::DrawTile(QPainter& painter)
{
    painter.fillRect(QRect(0, 0, m_Picture->width() - 1, m_Picture->height() - 1), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawRect(m_Rect);
    const int count = m_Motif ? m_Motif->GetInstanceCount() : 0;
    const int length = m_Motif ? m_Motif->GetLength() : 0;
    painter.drawText(QPointF(10, 10), tr("Showing %1 Motifs of Average Length %2").arg(count).arg(length));
    painter.drawRect(m_PlotRect);
    // The plot paints from its own origin, so the painter is shifted below the caption and shifted
    // back afterwards.
    painter.translate(0, m_PlotRect.top());
    m_Plot->Paint(painter);
    painter.translate(0, -m_PlotRect.top());
}

// The picture is made on the first paint if nothing rendered it earlier. The drag region is drawn
// over it at 30 percent opacity, so following the mouse does not need the lines drawn again.
void MotifGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_Picture)
        Render();
    painter->drawPixmap(0, 0, *m_Picture);
    painter->setOpacity(0.3);
    painter->setPen(Qt::black);
    painter->drawRect(m_DragRect);
    painter->fillRect(m_DragRect, Qt::yellow);
    painter->setOpacity(1.0);
}

void MotifGraphicsItem::removeCurrentMotif()
{
    emit removeMotif(this);
}

void MotifGraphicsItem::searchCurrentMotif()
{
    emit searchMotif(this);
}

void MotifGraphicsItem::splitCurrentMotif()
{
    emit splitMotif(this);
}

void MotifGraphicsItem::splitCurrentMotifTime()
{
    // Only arms the gesture: the next right-button drag on the tile marks the time band, and the
    // release ends the mode.
    m_SplitMode = 2;
}

namespace {

// Motifs made by a split carry the mean length of their ranges, so that the
// caption says something and the correlator has a window.
void MotifTileSetMeanLength(MotifInstance* motif)
{
    const int count = motif->GetInstanceCount();
    // SplitTime can leave its last motif without ranges, when every cut falls on the final row of
    // its line. The return avoids a division by zero.
    if (count == 0)
        return;
    // Summed in a wider type so that many long ranges cannot overflow an int. The mean is cut to a
    // whole number: lengths 10 and 15 give 12.
    long long lengths = 0;
    for (const MotifInstance::Range& range : motif->GetInstances())
        lengths += range.second - range.first;
    motif->SetLength(int(lengths / count));
}

} // namespace

// Brings every range back into the data's rows and keeps start <= end by letting the edge that was
// moved give way. With 1000 rows, 950 to 1005 becomes 950 to 999; starts dragged to 520 against an
// end of 500 give 500 to 500. Without rows nothing is changed.
void MotifGraphicsItem::ClampRanges(bool startsMoved)
{
    const int last = (m_DataSet ? m_DataSet->GetItemCount() : 0) - 1;
    if (!m_Motif || last < 0)
        return;
    for (int i = 0; i < m_Motif->GetInstanceCount(); ++i) {
        // This is a copy, so the corrected values have to be written back with SetInstance.
        MotifInstance::Range range = m_Motif->GetInstance(i);
        range.first = qBound(0, range.first, last);
        range.second = qBound(0, range.second, last);
        if (range.first > range.second) {
            if (startsMoved)
                range.first = range.second;
            else
                range.second = range.first;
        }
        m_Motif->SetInstance(i, range.first, range.second);
    }
}

// Shifts the start of every range by three rows per pixel, so 4 pixels ask for 12 rows. Clamping
// has to precede the rebuild, because the lines and the map's keys are made from the corrected
// ranges.
void MotifGraphicsItem::MoveStarts(int pixels)
{
    if (!m_Motif)
        return;
    const int last = (m_DataSet ? m_DataSet->GetItemCount() : 0) - 1;
    m_Motif->MoveStarts(0, last, 3 * pixels);
    ClampRanges(true);
    RebuildLines();
    Render();
}

void MotifGraphicsItem::MoveEnds(int pixels)
{
    if (!m_Motif)
        return;
    const int last = (m_DataSet ? m_DataSet->GetItemCount() : 0) - 1;
    m_Motif->MoveEnds(0, last, 3 * pixels);
    // False because the ends were moved: an end dragged before its start is set to that start.
    ClampRanges(false);
    RebuildLines();
    Render();
}

void MotifGraphicsItem::SetRect(const QRectF& rect)
{
    // Qt has to be told before the rectangle changes, or the scene would keep looking for the tile
    // in its old area.
    prepareGeometryChange();
    m_Rect = rect;
    // The caption takes 15 pixels above and the buttons 30 below, 45 in all: a tile 200 high
    // leaves 155 for the plot.
    m_PlotRect = QRectF(0, 15, rect.width(), rect.height() - 45);
    m_Plot->SetSize(float(rect.height() - 45), float(rect.width()));
    m_LeftArrow->setPos(rect.x(), rect.y() + rect.height() / 2);
    m_RightArrow->setPos(rect.x() + rect.width(), rect.y() + rect.height() / 2);
    PlaceButtons();
    Render();
}

// Searches the map by line instead of by range. For a line that is not in the map the rows of the
// line itself are returned, which are already limited to the data.
MotifInstance::Range MotifGraphicsItem::RangeOf(const OldAmplitudeLine* line) const
{
    for (auto it = m_Lines.cbegin(); it != m_Lines.cend(); ++it)
        if (it.value() == line)
            return it.key();
    return MotifInstance::Range(line->GetFrom(), line->GetTo());
}

// Collects the ranges whose line has at least one sample inside the dragged rectangle, testing
// both the rows and the values it covers.
QList<MotifInstance::Range> MotifGraphicsItem::GetRangesInRegion() const
{
    QList<MotifInstance::Range> picked;
    const QRectF drag = m_DragRect;
    const double top = m_PlotRect.top();
    const double a = m_Plot->GetVerticalAxis()->PixelToValue(drag.y() + drag.height() - top - 10.0);
    const double b = m_Plot->GetVerticalAxis()->PixelToValue(drag.y() - top - 10.0);
    // Sorted because the drag may run upwards, which swaps the two edges.
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    for (int l = 0; l < m_Plot->GetNumberOfLines(); ++l) {
        OldAmplitudeLine* line = m_Plot->GetLine(l);
        DataSet* data = line->GetDataSet();
        if (!data || line->GetFrom() == -1 || line->GetTo() == -1)
            continue;
        const double* values = data->GetColumnData(line->GetAttributeID());
        if (!values)
            continue;
        int p1 = line->GetTimeAxis()->PixelToIndex(float(drag.x()));
        int p2 = line->GetTimeAxis()->PixelToIndex(float(drag.x() + drag.width()));
        if (p1 > p2)
            std::swap(p1, p2);
        // The axis counts from the line's first row. For a line starting at row 500, indexes 20
        // and 40 stand for rows 520 up to but not including 540.
        const int first = std::max(p1 + line->GetFrom(), 0);
        const int end = std::min(p2 + line->GetFrom(), data->GetColumnLength(line->GetAttributeID()));
        for (int row = first; row < end; ++row) {
            const double value = values[row];
            // A sample that is not a number fails both comparisons and so never picks a line.
            if (low <= value && value <= high) {
                const MotifInstance::Range range = RangeOf(line);
                // Lines with equal ranges count as a single pick.
                if (!picked.contains(range))
                    picked.append(range);
                break;
            }
        }
    }
    return picked;
}

void MotifGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_SplitMode == 0) {
        QGraphicsObject::mousePressEvent(event);
        return;
    }
    // The split gestures keep the moves and the release for this tile.
    event->accept();
    // Other buttons are accepted above but start no region, and their release ends the mode
    // without a split.
    if (event->button() != Qt::RightButton)
        return;
    m_Gesture = true;
    const QPointF at = event->pos();
    // Mode 1 draws a free rectangle from the pressed point; the other mode draws a band over the
    // plot's full height, where only x matters.
    if (m_SplitMode == 1)
        m_DragRect = QRectF(at.x(), at.y(), 0, 0);
    else
        m_DragRect = QRectF(at.x(), m_PlotRect.top(), 0, m_PlotRect.height());
    update();
}

void MotifGraphicsItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_SplitMode == 0) {
        QGraphicsObject::mouseMoveEvent(event);
        return;
    }
    if (!m_Gesture)
        return;
    const QPointF at = event->pos();
    // The width turns negative when the mouse goes left of the starting point. GetRangesInRegion
    // sorts the edges for that case, and SplitTime treats it as a single cut.
    m_DragRect.setWidth(at.x() - m_DragRect.x());
    if (m_SplitMode == 1)
        m_DragRect.setHeight(at.y() - m_DragRect.y());
    else
        m_DragRect.setHeight(m_PlotRect.bottom() - m_DragRect.y());
    update();
}

void MotifGraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_SplitMode == 0) {
        QGraphicsObject::mouseReleaseEvent(event);
        // Follows the base class's release handling, so the merge looks at the place where the
        // tile was dropped.
        MergeDropped();
        Render();
        return;
    }
    // A gesture not begun with the right button only ends the mode.
    if (m_Gesture) {
        if (m_SplitMode == 1)
            SplitSelectedLines();
        else
            SplitTime(event->pos().x() - m_DragRect.x());
    }
    // Reset only after the split has run, because both split methods read the drag rectangle.
    m_Gesture = false;
    m_DragRect = QRectF(m_DragRect.x(), m_DragRect.y(), 0, 0);
    m_SplitMode = 0;
    Render();
}

// Takes over the ranges of tiles that lie under this one, asking separately for each. It needs the
// tile to be in a MotifScene and to have a motif.
void MotifGraphicsItem::MergeDropped()
{
    auto* motifScene = qobject_cast<MotifScene*>(scene());
    if (!motifScene || !m_Motif)
        return;
    const QPolygonF area = mapToScene(m_Rect);
    // Topmost first puts a tile's child items ahead of the tile itself, so they have been passed
    // by the time RemoveMotif is called for it.
    const QList<QGraphicsItem*> under = motifScene->items(area, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem* item : under) {
        if (item == this || item->type() != Type)
            continue;
        auto* other = static_cast<MotifGraphicsItem*>(item);
        if (ModalSeam::Question(nullptr, tr("Merge Motifs"), tr("Are you sure you want to merge the motifs?"))
            != QMessageBox::Yes)
            continue;
        // The ranges are copied before RemoveMotif is called, while the other tile can still be
        // read. Lines are added singly here; the release handler renders once at the end.
        if (MotifInstance* theirs = other->GetMotif()) {
            for (const MotifInstance::Range& range : theirs->GetInstances()) {
                m_Motif->AddInstance(range.first, range.second);
                AddRangeLine(range);
            }
        }
        motifScene->RemoveMotif(other);
    }
}

// Moves the ranges picked by the rectangle into a new motif after a confirmation. An empty pick or
// a refusal leaves the motif as it was.
void MotifGraphicsItem::SplitSelectedLines()
{
    if (!m_Motif)
        return;
    const QList<MotifInstance::Range> picked = GetRangesInRegion();
    if (picked.isEmpty())
        return;
    if (ModalSeam::Question(nullptr, tr("Split Motifs"),
                            tr("Are you sure you want to split %1 motifs?").arg(picked.size()))
        != QMessageBox::Yes)
        return;
    auto* split = new MotifInstance();
    for (int i = picked.size() - 1; i >= 0; --i) {
        split->AddInstance(picked.at(i).first, picked.at(i).second);
        m_Motif->RemoveInstance(picked.at(i));
    }
    MotifTileSetMeanLength(split);
    // Rebuilds this tile's lines from what is left before the signal tells others about the new
    // motif.
    SetMotif(m_Motif);
    emit newMotifInstance(split);
}

// Cuts every line at the drag's start, or at both edges when the band is at least 10 pixels wide.
// Rows 100 to 200 cut at 140 and 160 give 100 to 139, 140 to 160 and 161 to 200; a single cut at
// 140 gives 100 to 140 and 141 to 200.
void MotifGraphicsItem::SplitTime(double width)
{
    if (!m_Motif)
        return;
    const bool band = width >= 10;
    auto* middle = band ? new MotifInstance() : nullptr;
    auto* after = new MotifInstance();
    const double x = m_DragRect.x();
    QList<OldAmplitudeLine*> lines;
    // The loop below changes only the motif; the plot keeps these lines until SetMotif, so the
    // pointers stay usable.
    for (int l = 0; l < m_Plot->GetNumberOfLines(); ++l)
        lines.append(m_Plot->GetLine(l));
    for (OldAmplitudeLine* line : lines) {
        if (!line->GetDataSet() || line->GetFrom() == -1 || line->GetTo() == -1)
            continue;
        const MotifInstance::Range range = RangeOf(line);
        const int s = range.first;
        const int e = range.second;
        // Cuts fall inside the line's own rows, so every piece keeps start <= end.
        const int c1 =
            qBound(line->GetFrom(), line->GetFrom() + line->GetTimeAxis()->PixelToIndex(float(x)), line->GetTo());
        m_Motif->RemoveInstance(range);
        if (band) {
            // The lower limit is c1, so the band's end cannot come before its start.
            const int c2 =
                qBound(c1, line->GetFrom() + line->GetTimeAxis()->PixelToIndex(float(x + width)), line->GetTo());
            // No left piece is made when the band starts on the range's first row: with s and c1
            // both 100, c1 - 1 is 99. The check on e does the same for the right side.
            if (c1 - 1 >= s)
                m_Motif->AddInstance(s, c1 - 1);
            middle->AddInstance(c1, c2);
            if (e >= c2 + 1)
                after->AddInstance(c2 + 1, e);
        } else {
            m_Motif->AddInstance(s, c1);
            if (e >= c1 + 1)
                after->AddInstance(c1 + 1, e);
        }
    }
    SetMotif(m_Motif);
    if (middle) {
        MotifTileSetMeanLength(middle);
        emit newMotifInstance(middle);
    }
    MotifTileSetMeanLength(after);
    emit newMotifInstance(after);
}

QVariant MotifGraphicsItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // The handle is tested because selection changes are only of use once the constructor has made
    // the children.
    if (change == ItemSelectedHasChanged && m_Handle) {
        const bool selected = value.toBool();
        for (QGraphicsItem* child : {static_cast<QGraphicsItem*>(m_Handle), static_cast<QGraphicsItem*>(m_LeftArrow),
                                     static_cast<QGraphicsItem*>(m_RightArrow)}) {
            // Pressing an arrow selects it and can deselect the tile. Hiding the child under the
            // mouse at that moment would take the mouse away from it and end the drag.
            if (selected)
                child->show();
            else if (!child->isUnderMouse())
                child->hide();
        }
    }
    return QGraphicsObject::itemChange(change, value);
}
