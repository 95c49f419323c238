/*
 * Handles the strip on which a recording is cut into segments: mouse selection, context menu,
 * dragging a segment out, and painting the time labels, segment colours and boundaries. The mouse
 * handlers store pixels in m_Selection, and the time axis turns them into rows when they are
 * needed. While labelled data is hidden, labelled segments are drawn collapsed, so a row read from
 * the axis has to go through computeAdjustedTimePosition() before it is looked up in the cut
 * collection. Changes to the plots themselves need RepaintCache(); what paintEvent() draws on top
 * needs just update().
 */
#include "cuttablelineplotwidget.h"

#include "Common/Widgets/columnwatch.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"
#include "DataHandler/rowstretch.h"
#include "Visualizers/CrystalBall/Widgets/crystalballwidget.h"
#include "Visualizers/CrystalBall/Widgets/crystalballwindows.h"
#include "Visualizers/TimeIntensityGraph/cuttableamplitudeline.h"
#include "Visualizers/TimeIntensityGraph/cuttablelineplot.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/Widgets/lineplotwidget.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"

#include <QDebug>
#include <QDrag>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStatusBar>
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {
// Each text is the menu caption before translation, the action's object name and its key in the
// action map. showContextMenu() compares object names, so a translated caption does not affect
// which entry is run.
const char* const kZoomOnRegion = "Zoom On Region";
const char* const kSaveTemplate = "Save Template";
const char* const kSearchSelection = "Search Selection";
const char* const kOpenPlot = "Open Plot";
const char* const kOpenCrystalBall = "Open Crystal Ball";
const char* const kShowClassification = "Show Classification";
const char* const kMoveTo = "Move To";
const char* const kRemoveLabels = "Remove Label(s)";
} // namespace

CuttableLinePlotWidget::CuttableLinePlotWidget(QWidget* parent)
    : PlotAreaWidget(parent)
{
    SetPlotType(1);
    // Without a focus policy the strip would not receive the keys handled in keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CuttableLinePlotWidget::showContextMenu);
    // Move events have to arrive with no button held too, because the axis overlay follows the
    // mouse through m_MouseX.
    setMouseTracking(true);
}

CuttableLinePlotWidget::~CuttableLinePlotWidget()
{
    // The windows opened from the context menu show this strip's data and are closed together with
    // it.
    CloseOpenedWindows();
}

void CuttableLinePlotWidget::AddPlot(int attributeID)
{
    PlotAreaWidget::AddPlot(attributeID);
    // Brings the new panel into line with the others, which may already be hiding labelled data.
    ShowLabeledData(m_ShowLabeledData);
}

void CuttableLinePlotWidget::ClearSelection()
{
    // Does not repaint; a caller that wants the band to disappear at once follows with update(),
    // as resizeEvent() does.
    m_Selection.Clear();
}

void CuttableLinePlotWidget::ShowLabeledData(bool show)
{
    m_ShowLabeledData = show;
    // Panels that are not cuttable plots have no such setting and are passed over.
    for (LinePlot* panel : qAsConst(m_Plots)) {
        if (auto* plot = dynamic_cast<CuttableLinePlot*>(panel))
            plot->SetShowLabeledData(show);
    }
    RepaintCache();
}

void CuttableLinePlotWidget::UpdateCutViz()
{
    // While labelled data is hidden, a changed cut alters how the plots are collapsed, so the
    // cached picture has to be made again. Otherwise cuts are just colours and lines that
    // paintEvent() draws over it.
    if (!m_ShowLabeledData)
        RepaintCache();
    else
        update();
}

void CuttableLinePlotWidget::ResetVerticalAxes()
{
    for (LinePlot* panel : qAsConst(m_Plots))
        panel->ResetAxisRange();
    SetSize(width(), height());
    RepaintCache();
}

void CuttableLinePlotWidget::SetEnableOverlay(bool enable)
{
    m_AxisOverlay = enable;
    update();
}

void CuttableLinePlotWidget::updateTimeAxis()
{
    // The time scale is drawn by the paint event from the panels' axes.
}

bool CuttableLinePlotWidget::OrderedSelection(double& left, double& right) const
{
    // The results are still pixels, and they stay untouched when there is no selection. A press at
    // 300 dragged back to 120 gives left 120 and right 300.
    if (!m_Selection.IsValid())
        return false;
    left = std::min(m_Selection.GetStart(), m_Selection.GetEnd());
    right = std::max(m_Selection.GetStart(), m_Selection.GetEnd());
    return true;
}

bool CuttableLinePlotWidget::GetSelectionRange(int& from, int& to)
{
    TimeAxis* axis = GetTimeAxis();
    double left = 0.0;
    double right = 0.0;
    if (!axis || !OrderedSelection(left, right))
        return false;
    // A drag to the left selects the same rows as one to the right, and the
    // rows stay inside the data whatever pixel the mouse reached.
    const int rows = m_DataSet ? m_DataSet->GetItemCount() : 0;
    // With 1000 rows, a pixel that reads as row 1040 gives 1000 and one that reads as -3 gives 0,
    // so either end may equal the row count. Without a data set both ends become 0.
    from = std::max(0, std::min(rows, axis->PixelToIndex(float(left))));
    to = std::max(0, std::min(rows, axis->PixelToIndex(float(right))));
    return true;
}

void CuttableLinePlotWidget::SetSelectionRange(int from, int to)
{
    TimeAxis* axis = GetTimeAxis();
    if (!axis)
        return;
    if (from > to)
        std::swap(from, to);
    // The pixel of a row, nudged right where single-precision rounding
    // would read it back as the row before.
    auto pixelOf = [axis](int row) {
        float x = float(axis->GetStartPoint().x()) + axis->IndexToPixel(row);
        // If the pixel for row 7 reads back as row 6, x moves to the next larger float until it
        // reads as 7. Four steps are the limit, so an axis that never returns the row can't hold
        // up the loop.
        for (int step = 0; step < 4 && axis->PixelToIndex(x) < row; ++step)
            x = std::nextafter(x, std::numeric_limits<float>::max());
        return double(x);
    };
    // Set up in the same order as in mousePressEvent(): cleared, activated, then given its ends.
    m_Selection.Clear();
    m_Selection.SetActive(true);
    m_Selection.SetStart(pixelOf(from));
    m_Selection.SetEnd(pixelOf(to));
    update();
}

void CuttableLinePlotWidget::SetColumnWatch(ColumnWatch* watch)
{
    m_ColumnWatch = watch;
}

bool CuttableLinePlotWidget::FollowData(const DataChanges& changes)
{
    int from = 0;
    int to = 0;
    // Read as rows before the base class follows the change. m_Selection holds pixels, and those
    // stand for other rows once the axis has been updated.
    const bool selected = GetSelectionRange(from, to);
    if (!PlotAreaWidget::FollowData(changes))
        return false;
    // The cursor is a data row only while labelled data is shown. On a collapsed strip it is a
    // position on the axis, which MapRow() can't translate, so it is left alone.
    if (m_CursorIndex >= 0 && m_ShowLabeledData)
        m_CursorIndex = changes.MapRow(m_CursorIndex);
    if (!selected)
        return true;
    RowStretch rows(from, to);
    // The selection moves with its rows where they can be followed, and is dropped where they
    // can't.
    if (rows.Follow(changes))
        SetSelectionRange(rows.GetFrom(), rows.GetTo(m_DataSet));
    else
        m_Selection.Clear();
    return true;
}

bool CuttableLinePlotWidget::GetCursorIndex(int& index)
{
    // A negative value means that no cursor is set; mouse presses and double clicks put it back to
    // -1.
    if (m_CursorIndex < 0)
        return false;
    index = m_ShowLabeledData ? m_CursorIndex : computeAdjustedTimePosition(m_CursorIndex);
    return true;
}

int CuttableLinePlotWidget::computeAdjustedTimePosition(int index)
{
    qDebug() << "start index " << index;
    // Walks the segments in row order and adds up what each collapsed one hides. Suppose a
    // labelled segment covers rows 0 to 100 with length 100 and is drawn 10 wide: it adds 90, so
    // position 30 becomes row 120, in the segment after it. The segment's own share is added
    // before the range test, so position 4 becomes 94 and still falls inside it. Without a cut
    // collection the index comes back unchanged.
    int offset = 0;
    if (m_CutCollection) {
        const int count = m_CutCollection->GetSegmentCount();
        for (int i = 0; i < count; ++i) {
            const CutSegment* segment = m_CutCollection->GetSegment(i);
            if (segment->GetState() == CutSegment::LABELED)
                offset += segment->GetLength() - CuttableAmplitudeLine::CollapsedLength(segment->GetLength());
            if (index + offset >= segment->GetStart() && index + offset <= segment->GetEnd())
                break;
        }
    }
    qDebug() << "new index " << index + offset;
    return index + offset;
}

QMenu* CuttableLinePlotWidget::CreateContextMenu(const QPoint& point)
{
    TimeAxis* axis = GetTimeAxis();
    if (!axis || !m_CutCollection)
        return nullptr;
    int row = axis->PixelToIndex(float(point.x()));
    // Stored before the adjustment below, because GetCursorIndex() makes that adjustment itself;
    // storing the adjusted row would apply it twice.
    m_CursorIndex = row;
    if (!m_ShowLabeledData)
        row = computeAdjustedTimePosition(row);
    int position = 0;
    CutSegment* segment = m_CutCollection->GetSegmentAt(row, &position);
    if (!segment)
        return nullptr;

    // The caller deletes the menu after use.
    auto* menu = new QMenu(this);
    QMap<QString, QAction*> actions;
    // The entries are created hidden in a fixed order, and those that fit the situation are shown
    // below, so the order does not depend on the case.
    for (const char* text : {kZoomOnRegion, kSaveTemplate, kSearchSelection, kOpenPlot, kOpenCrystalBall,
                             kShowClassification, kMoveTo, kRemoveLabels}) {
        QAction* action = menu->addAction(tr(text));
        action->setObjectName(QString::fromLatin1(text));
        action->setVisible(false);
        actions.insert(QString::fromLatin1(text), action);
    }
    double left = 0.0;
    double right = 0.0;
    // Called for its answer alone; the two pixel values are not used here. With a selection the
    // entries for a range of rows are offered, without one those for the clicked segment.
    if (OrderedSelection(left, right)) {
        for (const char* text : {kZoomOnRegion, kSaveTemplate, kSearchSelection, kRemoveLabels})
            actions[QString::fromLatin1(text)]->setVisible(true);
    } else {
        for (const char* text : {kSaveTemplate, kOpenPlot, kOpenCrystalBall, kMoveTo})
            actions[QString::fromLatin1(text)]->setVisible(true);
        // A segment that is neither labelled nor a search result has nothing to remove.
        if (segment->GetState() == CutSegment::LABELED || segment->GetState() == CutSegment::RESULT)
            actions[QString::fromLatin1(kRemoveLabels)]->setVisible(true);
    }
    // The segment the menu was opened on, for the entries that act on it.
    menu->setProperty("segmentStart", segment->GetStart());
    menu->setProperty("segmentEnd", segment->GetEnd());
    return menu;
}

void CuttableLinePlotWidget::showContextMenu(QPoint point)
{
    QMenu* menu = CreateContextMenu(point);
    if (!menu)
        return;
    // The rows and the chosen name are copied out first, since the properties and the action are
    // gone once the menu is deleted.
    const int start = menu->property("segmentStart").toInt();
    const int end = menu->property("segmentEnd").toInt();
    QAction* chosen = ExecMenu(menu, mapToGlobal(point));
    const QString name = chosen ? chosen->objectName() : QString();
    delete menu;
    if (name.isEmpty())
        return;
    if (name == QLatin1String(kZoomOnRegion)) {
        int from = 0;
        int to = 0;
        if (GetSelectionRange(from, to))
            emit ZoomOnRegion(from, to);
    } else if (name == QLatin1String(kSaveTemplate)) {
        emit SaveActionRequested();
    } else if (name == QLatin1String(kSearchSelection)) {
        emit SearchActionRequested();
    } else if (name == QLatin1String(kMoveTo)) {
        emit MoveActionRequested();
    } else if (name == QLatin1String(kRemoveLabels)) {
        emit DeleteActionRequested();
    } else if (name == QLatin1String(kShowClassification)) {
        emit ShowInClassificationRequest();
    } else if (name == QLatin1String(kOpenPlot)) {
        OpenPlot(start, end);
    } else if (name == QLatin1String(kOpenCrystalBall)) {
        OpenCrystalBall(start, end);
    }
}

QAction* CuttableLinePlotWidget::ExecMenu(QMenu* menu, const QPoint& globalPosition)
{
    // Blocks until the menu closes, and returns null when nothing was chosen.
    return menu->exec(globalPosition);
}

Qt::DropAction CuttableLinePlotWidget::ExecDrag(QDrag* drag)
{
    return drag->exec(Qt::MoveAction);
}

void CuttableLinePlotWidget::OpenPlot(int from, int to)
{
    if (!m_DataSet)
        return;
    auto* plot = new LinePlotWidget(0);
    // The window deletes itself when the user closes it, which is why m_OpenedWindows holds
    // guarded pointers.
    plot->setAttribute(Qt::WA_DeleteOnClose);
    plot->setWindowTitle(tr("Rows %1 - %2").arg(from).arg(to));
    plot->SetDataSet(m_DataSet);
    plot->SetDataRange(from, to);
    plot->resize(600, 250);
    // The plot stays on the segment's rows, its title with them, and on its
    // column; it draws the values as they now are on an axis that holds them.
    ColumnWatch* watch = m_ColumnWatch ? m_ColumnWatch.data() : ColumnWatch::Of(this);
    if (watch) {
        // A local copy lets the callback capture the data set without capturing the strip.
        DataSet* data = m_DataSet;
        watch->Follow(
            plot, data, {plot->GetAttributeID()}, [plot] { return RowStretch(plot->GetFrom(), plot->GetTo()); },
            [plot, data](const QVector<int>& now, const RowStretch& rows, const DataChanges& changes) {
                // One column was handed to Follow(), so its present number is the single entry of
                // the list.
                plot->SetAttributeID(now[0]);
                if (changes.RowsChanged()) {
                    // Set again in the order used when the window was made: first the data set,
                    // then the range of rows within it.
                    plot->SetDataSet(data);
                    plot->SetDataRange(rows.GetFrom(), rows.GetTo(data));
                    plot->setWindowTitle(tr("Rows %1 - %2").arg(rows.GetFrom()).arg(rows.GetTo(data)));
                }
                plot->update();
            });
    }
    plot->show();
    // Windows closed in the meantime have left null pointers behind; removing them keeps the list
    // from growing with each window opened.
    m_OpenedWindows.removeAll(QPointer<QWidget>());
    m_OpenedWindows.append(QPointer<QWidget>(plot));
}

void CuttableLinePlotWidget::OpenCrystalBall(int from, int to)
{
    QWidget* ball = CrystalBallWindows::Create(m_DataSet, m_CutCollection, this, ColumnWatch::Of(this), from, to);
    // Create() may give no window, and then there is nothing to show or to track.
    if (!ball)
        return;
    ball->show();
    m_OpenedWindows.removeAll(QPointer<QWidget>());
    m_OpenedWindows.append(QPointer<QWidget>(ball));
}

void CuttableLinePlotWidget::CloseOpenedWindows()
{
    // An entry is null when its window was closed earlier. The list itself is cleared after the
    // loop, not changed during it.
    for (const QPointer<QWidget>& window : qAsConst(m_OpenedWindows)) {
        if (window)
            delete window.data();
    }
    m_OpenedWindows.clear();
}

QMimeData* CuttableLinePlotWidget::CreateSegmentMimeData(int position)
{
    auto* mime = new QMimeData();
    // The position travels as decimal text, 12 as "12", which is the form
    // ClassWidget::DropSegment() reads back.
    mime->setData(QString::fromLatin1(kSegmentMimeType), QByteArray::number(position, 10));
    return mime;
}

QPixmap CuttableLinePlotWidget::CreateDragPixmap(int from, int to)
{
    QPixmap pixmap(300, 100);
    pixmap.fill(Qt::white);
    // A temporary plot limited to the segment's rows is painted into the pixmap, so the strip's
    // own panels keep their range and size.
    LinePlot plot(0);
    plot.SetDataSet(m_DataSet);
    plot.SetDataRange(from, to);
    plot.SetSize(100.0f, 300.0f);
    QPainter painter(&pixmap);
    plot.Paint(painter, true);
    return pixmap;
}

void CuttableLinePlotWidget::mousePressEvent(QMouseEvent* event)
{
    TimeAxis* axis = GetTimeAxis();
    if (m_Plots.isEmpty() || !axis)
        return;
    m_CursorIndex = -1;
    // Leaves before the selection is cleared, so that the context menu opened by this click still
    // finds it.
    if (event->button() == Qt::RightButton)
        return;
    if (event->button() == Qt::LeftButton) {
        m_Selection.Clear();
        double x = event->pos().x();
        // A press left of the axis starts the selection at the axis: with the axis at 40, a press
        // at 10 counts as 40.
        const int axisStart = TimeAxis::SafeTruncate(axis->GetStartPoint().x());
        if (x < axisStart)
            x = axisStart;
        m_Selection.SetActive(true);
        m_Selection.SetStart(x);
    }
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
        if (m_ShowLabeledData)
            update();
        else
            RepaintCache();
    }
}

void CuttableLinePlotWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The selection stays active and keeps its end until the next press.
    Q_UNUSED(event)
}

void CuttableLinePlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    m_MouseX = event->pos().x();
    if (m_Plots.isEmpty())
        return;
    // buttons() gives the buttons held during the move; button() reports none for move events.
    // Moves without the left button just shift the axis overlay.
    if (event->buttons() & Qt::LeftButton)
        m_Selection.SetEnd(event->pos().x());
    update();
}

void CuttableLinePlotWidget::leaveEvent(QEvent* event)
{
    PlotAreaWidget::leaveEvent(event);
    if (m_MouseX < 0)
        return;
    // A negative value stands for a mouse outside the strip, and paintEvent() then leaves out the
    // axis overlay.
    m_MouseX = -1;
    update();
}

void CuttableLinePlotWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    TimeAxis* axis = GetTimeAxis();
    if (!axis || !m_CutCollection)
        return;
    m_CursorIndex = -1;
    int row = axis->PixelToIndex(float(event->pos().x()));
    // The cut collection knows data rows, so a position on the collapsed strip has to be converted
    // before the lookup.
    if (!m_ShowLabeledData)
        row = computeAdjustedTimePosition(row);
    int position = 0;
    CutSegment* segment = m_CutCollection->GetSegmentAt(row, &position);
    if (!segment)
        return;
    auto* drag = new QDrag(this);
    // The drag carries the segment's position and no pointer, so the receiver has to look it up in
    // the same cut collection.
    drag->setMimeData(CreateSegmentMimeData(position));
    drag->setPixmap(CreateDragPixmap(segment->GetStart(), segment->GetEnd()));
    // Blocks until the segment is dropped or the drag is given up, so the repaint below already
    // shows the outcome. A segment labelled by the drop collapses when labelled data is hidden,
    // which takes a new cached picture.
    ExecDrag(drag);
    if (!m_ShowLabeledData)
        RepaintCache();
    else
        update();
}

void CuttableLinePlotWidget::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // Steps of five stop at 0: from 3 the cursor goes to 0, and an unset cursor of -1 also becomes
    // 0.
    case Qt::Key_Left: m_CursorIndex = std::max(m_CursorIndex - 5, 0); break;
    case Qt::Key_Right:
        if (m_DataSet)
            m_CursorIndex = std::min(m_CursorIndex + 5, m_DataSet->GetItemCount());
        break;
    case Qt::Key_C: emit CutRequested(); break;
    // Keys not used here go to the base class, and the repaint at the end is left out for them.
    default: PlotAreaWidget::keyPressEvent(event); return;
    }
    update();
}

void CuttableLinePlotWidget::resizeEvent(QResizeEvent* event)
{
    PlotAreaWidget::resizeEvent(event);
    // The selection is held in pixels, which would stand for other rows at the new width.
    ClearSelection();
    update();
}

void CuttableLinePlotWidget::PaintTimeScale(QPainter& painter, const QRect& exposed)
{
    TimeAxis* axis = GetTimeAxis();
    const int h = height();
    painter.setPen(QPen(Qt::black));
    painter.drawLine(axis->GetStartPoint(), axis->GetEndPoint());
    if (!m_DataSet)
        return;
    const int rows = m_DataSet->GetItemCount();
    const double startX = axis->GetStartPoint().x();
    const double endX = axis->GetEndPoint().x();
    const QFontMetrics metrics(painter.font());
    // Labels every 200 pixels from the axis start; only those near the
    // exposed part are drawn (a zoomed strip is hundreds of thousands wide).
    long long k = std::max<long long>(0, static_cast<long long>(std::floor((exposed.left() - 200 - startX) / 200.0)));
    // With the axis starting at 40 and the exposed part at 1000, k begins at floor(760 / 200) = 3,
    // so the first tick tried is at 640. The margin on both sides lets a label be drawn when its
    // tick lies outside the exposed part but its text reaches in.
    for (;; ++k) {
        const double x = startX + 200.0 * double(k);
        // Written as a negation so that a coordinate that is not a number ends the loop too.
        if (!(x < endX) || x > exposed.right() + 200)
            break;
        // A negative m_VisibleEnd means that no visible part is set, and then the whole width
        // counts.
        if (m_VisibleEnd >= 0 && (x < m_VisibleStart || x > m_VisibleEnd))
            continue;
        const int row = axis->PixelToIndex(float(x));
        if (row < 0 || row >= rows)
            continue;
        const QString text = m_DataSet->GetRowTime(row);
        const int xi = TimeAxis::SafeTruncate(x);
        // Centred under its tick, but never past either end of the strip or
        // of the part in sight (a zoomed strip is cut by its scroll area).
        const int textWidth = metrics.horizontalAdvance(text);
        const int lowest = m_VisibleEnd >= 0 ? std::max(0, m_VisibleStart + kVisibleMargin) : 0;
        const int highest = m_VisibleEnd >= 0 ? std::min(width(), m_VisibleEnd - kVisibleMargin) : width();
        // In a strip 500 wide, a text of 60 under a tick at 490 would start at 460 and is moved to
        // 439; under a tick at 10 it would start at -20 and is moved to 0. Where the text does not
        // fit at all, the outer max makes the left limit win.
        const int textLeft = std::max(lowest, std::min(xi - textWidth / 2, highest - textWidth - 1));
        painter.drawText(textLeft, h - 5, text);
        painter.drawLine(xi, h - 20, xi, h - 15);
    }
}

void CuttableLinePlotWidget::PaintSegments(QPainter& painter, const QRect& exposed)
{
    // Needs an axis and a cut collection, which paintEvent() checks. Colours are filled in one
    // pass and outlines drawn in a second, so no fill covers a boundary line. The painter arrives
    // with reduced opacity, so the plots stay visible through the colours.
    TimeAxis* axis = GetTimeAxis();
    const int h = height();
    const int count = m_CutCollection->GetSegmentCount();
    const double startX = axis->GetStartPoint().x();
    // Segments wholly left or right of the exposed part are skipped without
    // drawing: a strip may hold tens of thousands of them.
    auto outside = [&](double x1, double x2) { return x2 < exposed.left() - 1 || x1 > exposed.right() + 1; };
    // On a monotonic axis over a tiled list the segments in view are one run
    // of the list: the first is found by bisection, the walk ends past the
    // right edge, and where many segments share a pixel column it jumps to
    // the one that reaches the next column. The work then follows the
    // pixels, not the number of segments (a million fit in one strip).
    const bool direct = m_ShowLabeledData && axis->IsMonotonic() && m_CutCollection->IsTiled();
    int first = 0;
    // The search starts two pixels before the exposed part, so a segment that just touches its
    // edge is included. If no segment is found there, the walk begins at the first one.
    if (direct) {
        int index = 0;
        if (m_CutCollection->GetSegmentAt(std::max(0, axis->PixelToIndex(float(exposed.left() - 2))), &index))
            first = index;
    }
    auto pixelOf = [&](int row) { return startX + double(axis->IndexToPixel(row)); };
    // The segment to visit after segment i, whose end lies at pixel x2.
    auto following = [&](int i, double x2) {
        // Goes one step on when jumping is not possible, when i is the last segment, or when the
        // next one ends in a later column. If segments end at 50.2, 50.6 and 51.3, the first two
        // share column 50 and the search looks for the row past pixel 51.
        if (!direct || i + 1 >= count
            || std::floor(pixelOf(m_CutCollection->GetSegment(i + 1)->GetEnd())) > std::floor(x2))
            return i + 1;
        // The next segment ends in this column too: go to the one holding
        // the first row past it.
        int index = 0;
        const int row = axis->PixelToIndex(float(std::floor(x2) + 1.0)) + 1;
        // No segment holds that row, so the walk is over.
        if (!m_CutCollection->GetSegmentAt(row, &index))
            return count;
        // Always at least one step forward; an index at or before i would keep the loops below
        // from ending.
        return std::max(i + 1, index);
    };
    if (m_ShowLabeledData) {
        for (int i = first; i < count;) {
            const CutSegment* segment = m_CutCollection->GetSegment(i);
            const double x1 = pixelOf(segment->GetStart());
            const double x2 = pixelOf(segment->GetEnd());
            // In a tiled list the segments after this one lie further right still. Without that
            // order the walk has to visit them all.
            if (direct && x1 > exposed.right() + 1)
                break;
            const CutSegment::SEGMENT_STATE state = segment->GetState();
            if (state != CutSegment::UNLABELED && !outside(x1, x2)) {
                const float left = float(startX) + axis->IndexToPixel(segment->GetStart());
                const float right = float(startX) + axis->IndexToPixel(segment->GetEnd());
                const QRect area(TimeAxis::SafeTruncate(double(left)), 0, TimeAxis::SafeTruncate(double(right - left)),
                                 h);
                // What is neither unlabelled nor labelled, such as a search result, is filled in
                // grey.
                painter.fillRect(area, state == CutSegment::LABELED ? segment->GetColor() : QColor(Qt::gray));
            }
            i = following(i, x2);
        }
    }
    // Each drawn segment is outlined: its two ends as vertical lines, its
    // top and bottom as horizontal ones. Thousands of segments can share a
    // pixel column (a dense search on a long recording), so a column gets
    // at most one vertical line, and touching top and bottom edges are
    // drawn as one line: the same picture where segments are wide, and no
    // solid black block where they are not.
    painter.setPen(QPen(Qt::black));
    painter.setBrush(Qt::NoBrush);
    // Where boundaries crowd closer than a few pixels, full-height lines
    // would still fill the strip; there they are short ticks at the top and
    // bottom, which show where the cuts are without hiding the data.
    const double kTick = 6.0;
    const long long kCrowded = 3;
    m_BoundariesDrawn = 0;
    // Half the minimum is far enough left for the first boundary to count as uncrowded, and it
    // leaves room for the subtraction below, which would overflow with LLONG_MIN itself.
    long long lastColumn = LLONG_MIN / 2;
    auto boundary = [&](double x) {
        const long long column = static_cast<long long>(std::floor(x));
        if (column == lastColumn)
            return;
        // Boundaries in columns 100, 102 and 110 give a full line, a short tick because 2 is less
        // than 3, and a full line again. A second boundary in column 102 has already returned
        // above, as happens where two segments meet.
        const bool crowded = column - lastColumn < kCrowded;
        lastColumn = column;
        if (crowded) {
            painter.drawLine(QPointF(x, 0.0), QPointF(x, kTick));
            painter.drawLine(QPointF(x, double(h) - kTick), QPointF(x, double(h)));
        } else {
            painter.drawLine(QPointF(x, 0.0), QPointF(x, double(h)));
        }
        ++m_BoundariesDrawn;
    };
    bool spanOpen = false;
    double spanLeft = 0.0;
    double spanRight = 0.0;
    auto closeSpan = [&] {
        if (!spanOpen)
            return;
        painter.drawLine(QPointF(spanLeft, 0.0), QPointF(spanRight, 0.0));
        painter.drawLine(QPointF(spanLeft, double(h)), QPointF(spanRight, double(h)));
        spanOpen = false;
    };
    int offset = 0;
    // Whether the walk jumped over segments that share a column: the span
    // goes on across them.
    bool jumped = false;
    for (int i = first; i < count;) {
        const CutSegment* segment = m_CutCollection->GetSegment(i);
        // A hidden labelled segment gets no outline, but what follows it shifts left. If its
        // length of 100 is drawn 10 wide, the offset becomes -90 and a segment starting at row 100
        // is drawn from position 10. This is the reverse of computeAdjustedTimePosition().
        if (!m_ShowLabeledData && segment->GetState() == CutSegment::LABELED) {
            offset += CuttableAmplitudeLine::CollapsedLength(segment->GetLength()) - segment->GetLength();
            ++i;
            continue;
        }
        const double x1 = pixelOf(offset + segment->GetStart());
        const double x2 = pixelOf(offset + segment->GetEnd());
        if (direct && x1 > exposed.right() + 1)
            break;
        const int next = following(i, x2);
        if (outside(x1, x2)) {
            jumped = false;
            i = next;
            continue;
        }
        // Two segments that meet at the same row get exactly the same pixel value, so a plain
        // comparison is enough. A real gap ends the span, while a jump does not, because the
        // segments passed over fill the space between.
        if (spanOpen && x1 != spanRight && !jumped)
            closeSpan();
        if (!spanOpen) {
            spanOpen = true;
            spanLeft = x1;
        }
        spanRight = x2;
        boundary(x1);
        boundary(x2);
        jumped = next > i + 1;
        i = next;
    }
    // The last span has no later segment that would close it.
    closeSpan();
}

void CuttableLinePlotWidget::paintEvent(QPaintEvent* event)
{
    PlotAreaWidget::paintEvent(event);
    TimeAxis* axis = GetTimeAxis();
    // Created after the base class has finished painting, since a widget can have only one active
    // painter at a time.
    QPainter painter(this);
    const QRect exposed = event->rect();
    if (axis)
        PaintTimeScale(painter, exposed);
    // Set after the time scale, which stays opaque; the selection band, the axis overlay and the
    // segments let the plots show through.
    painter.setOpacity(0.4);

    double left = 0.0;
    double right = 0.0;
    if (axis && OrderedSelection(left, right)) {
        // A copy with its ends in order is drawn, so m_Selection keeps the direction in which the
        // user dragged.
        PlotSelection band;
        band.SetActive(true);
        band.SetStart(left);
        band.SetEnd(right);
        band.Paint(painter, height());
        const int items = axis->PixelToIndex(float(right)) - axis->PixelToIndex(float(left));
        painter.setPen(QPen(Qt::black));
        painter.drawText(TimeAxis::SafeTruncate(right + 5.0), 10, QString::number(items) + tr(" Items Selected"));
    }

    if (m_MouseX > 0 && !m_Plots.isEmpty() && m_AxisOverlay) {
        painter.save();
        const int ph = PanelHeight(m_Plots.size());
        for (int k = 0; k < m_Plots.size(); ++k) {
            // The shifts add up: with panels 100 high, the third one is drawn 210 pixels down. The
            // surrounding save() and restore() undo them before the segments are painted.
            if (k > 0)
                painter.translate(0, 5);
            VerticalAxis* vertical = m_Plots[k]->GetVerticalAxis();
            // Moves the tick labels next to the mouse, ten pixels to its left: with the mouse at
            // 300 and the axis at 40 they shift by 250, to 290.
            vertical->PaintTicks(painter, TimeAxis::SafeTruncate(m_MouseX - vertical->GetStartPoint().x() - 10.0));
            painter.translate(0, ph);
        }
        painter.restore();
    }

    if (m_CutCollection && axis)
        PaintSegments(painter, exposed);
}
