/*
 * Shows motif candidates as list rows with a caption, an overlay picture and buttons, all painted
 * by the delegate instead of being widgets. Overlays that take long are drawn over several timer
 * turns: paint asks Overlay for a picture, DrawOn continues the unfinished ones, and OverlaysGrew
 * makes the view repaint, which in turn marks the visible ones as still wanted. The view finds
 * buttons through the same rectangles the delegate paints. A press on an overlay opens a live plot
 * over it, at most one at a time, and the drag is forwarded to that plot.
 */
#include "Motifs/Widgets/motifcandidatelistwidget.h"

#include "DataHandler/dataset.h"
#include "Motifs/motifinstance.h"
#include "Motifs/Utilities/motifinstancelineplotwidget.h"
#include "Motifs/motifcandidatemodel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <algorithm>

namespace {
const int kMargin = 6;
const int kCaptionHeight = 20;
const int kButtonWidth = 100;
const int kButtonSpacing = 5;
const int kMinimumPlotWidth = 60;
// About 60 MB of overlays, in kilobytes: many screens of rows.
const int kCacheKilobytes = 60 * 1024;
// How long a paint draws on a new overlay (a screenful of new rows a few
// times that), and a turn on the unfinished ones (together), before the
// event loop runs again: well inside the 100 ms a window may take to
// answer. The turns come every kDrawPause.
const qint64 kFirstSliceNs = 5 * 1000 * 1000;
const qint64 kTurnNs = 30 * 1000 * 1000;
const int kDrawPause = 10;
// Turns an unfinished overlay may go without its row being painted.
const int kMissedTurns = 3;

MotifInstance* MotifOf(const QModelIndex& index)
{
    // Null for an invalid index or one whose object is not a MotifInstance.
    return qobject_cast<MotifInstance*>(index.data(MotifCandidateModel::MotifRole).value<QObject*>());
}
} // namespace

// ---------------------------------------------------------------------------

MotifCandidateDelegate::MotifCandidateDelegate(MotifCandidateModel* model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_Model(model)
{
    // Costs are in kilobytes: an overlay of 800 x 200 pixels costs 800 * 200 * 4 / 1024 = 625, so
    // about 98 of them fit before the least recently used are dropped.
    m_Cache.setMaxCost(kCacheKilobytes);
    m_DrawTimer = new QTimer(this);
    m_DrawTimer->setInterval(kDrawPause);
    connect(m_DrawTimer, &QTimer::timeout, this, &MotifCandidateDelegate::DrawOn);
}

void MotifCandidateDelegate::SetDrawingPaused(bool paused)
{
    // Overlay reads this flag too: while paused, a new overlay is registered but stays blank, and
    // the timer starts again on resuming only if something is unfinished.
    m_Paused = paused;
    if (paused)
        m_DrawTimer->stop();
    else if (!m_Drawing.empty())
        m_DrawTimer->start();
}

void MotifCandidateDelegate::ClearCache()
{
    // Keys name motifs and data sets by address, which a new object may reuse after an old one is
    // freed. Clearing keeps the new one from being shown with the old picture.
    m_Cache.clear();
    m_Drawing.clear();
    m_DrawTimer->stop();
}

const QStringList& MotifCandidateDelegate::ButtonTexts()
{
    // The order fixes the button numbers used for painting, hit testing and ButtonClicked: 0 is
    // Accept, 4 is Split. The texts are translated once, on the first call.
    static const QStringList texts{tr("Accept"), tr("Reject"), tr("Expand"), tr("Resize"), tr("Split")};
    return texts;
}

QRect MotifCandidateDelegate::CaptionRect(const QRect& row)
{
    return QRect(row.left() + kMargin, row.top() + 2, std::max(1, row.width() - 2 * kMargin), kCaptionHeight);
}

QRect MotifCandidateDelegate::PlotRect(const QRect& row)
{
    // A row 500 wide gives a plot of 500 - 18 - 100 = 382, with the buttons from 394 to 494. Below
    // a row width of 178 the plot stays at 60 and the buttons reach past the margin.
    const int width = std::max(kMinimumPlotWidth, row.width() - 3 * kMargin - kButtonWidth);
    return QRect(row.left() + kMargin, row.top() + kCaptionHeight + 4, width, kPlotHeight);
}

QRect MotifCandidateDelegate::ButtonRect(const QRect& row, int which)
{
    const QRect plot = PlotRect(row);
    const int count = ButtonTexts().size();
    // Five buttons have four gaps, so each gets (kPlotHeight - 20) / 5, rounded down; the
    // remainder stays free below the last one.
    const int height = (kPlotHeight - (count - 1) * kButtonSpacing) / count;
    // QRect::right() is the last pixel inside the rectangle, hence the + 1.
    return QRect(plot.right() + 1 + kMargin, plot.top() + which * (height + kButtonSpacing), kButtonWidth, height);
}

QSize MotifCandidateDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The index plays no part, which setUniformItemSizes in the view depends on. The height is
    // kPlotHeight + 30, and the width leaves 200 for the plot.
    return QSize(3 * kMargin + kButtonWidth + 200, kCaptionHeight + 4 + kPlotHeight + kMargin);
}

QPixmap MotifCandidateDelegate::Overlay(const QModelIndex& index, const QSize& size) const
{
    MotifInstance* motif = MotifOf(index);
    DataSet* data = m_Model->GetDataSet();
    // Everything the picture depends on is in the key, so a changed motif, data set or size misses
    // the cache instead of showing an old overlay. Entries under former keys are no longer asked
    // for and drop out in time.
    const QString key = QStringLiteral("%1/%2/%3/%4/%5x%6")
                            .arg(quintptr(motif))
                            .arg(index.data(MotifCandidateModel::RevisionRole).toULongLong())
                            .arg(quintptr(data))
                            .arg(data ? data->GetRevision() : 0)
                            .arg(size.width())
                            .arg(size.height());
    if (QPixmap* cached = m_Cache.object(key))
        return *cached;
    auto drawing = m_Drawing.find(key);
    if (drawing == m_Drawing.end()) {
        ++m_Renders;
        Unfinished unfinished;
        unfinished.painter = std::make_shared<MotifOverlayPainter>(data, motif, size);
        unfinished.data = data;
        unfinished.revision = data ? data->GetRevision() : 0;
        // An overlay finished within its first slice goes straight to the cache and never enters
        // m_Drawing.
        if (!m_Paused && unfinished.painter->Continue(kFirstSliceNs)) {
            QPixmap picture = QPixmap::fromImage(unfinished.painter->Picture());
            // The cache owns the new pixmap and deletes it at once if it costs more than the whole
            // limit, so the local copy is returned. The cost is at least 1 so that tiny pictures
            // count as well.
            m_Cache.insert(key, new QPixmap(picture), std::max(1, size.width() * size.height() * 4 / 1024));
            return picture;
        }
        drawing = m_Drawing.emplace(key, std::move(unfinished)).first;
        if (!m_Paused)
            m_DrawTimer->start();
    }
    // Tells DrawOn that the row was painted since the last turn; without it the overlay is soon
    // discarded.
    drawing->second.seen = true;
    return QPixmap::fromImage(drawing->second.painter->Picture());
}

void MotifCandidateDelegate::DrawOn()
{
    QElapsedTimer clock;
    clock.start();
    const DataSet* data = m_Model->GetDataSet();
    bool grew = false;
    for (auto it = m_Drawing.begin(); it != m_Drawing.end();) {
        Unfinished& unfinished = it->second;
        // Off screen for a while, or drawn from data that has changed since:
        // a paint starts it afresh when it is wanted again.
        const bool stale = unfinished.data != data || (data && data->GetRevision() != unfinished.revision);
        // An overlay last painted before turn 1 has missed 0 there, then 1, 2 and 3, and is
        // dropped on turn 5 when the count reaches 4.
        unfinished.missed = unfinished.seen ? 0 : unfinished.missed + 1;
        unfinished.seen = false;
        if (stale || unfinished.missed > kMissedTurns) {
            it = m_Drawing.erase(it);
            continue;
        }
        // All overlays share one turn: each gets what the ones before it have left.
        const qint64 left = kTurnNs - clock.nsecsElapsed();
        // With the time used up the loop still runs on, so that the remaining entries have their
        // missed turns counted and stale ones removed.
        if (left <= 0) {
            ++it;
            continue;
        }
        grew = true;
        if (unfinished.painter->Continue(left)) {
            const QImage& picture = unfinished.painter->Picture();
            m_Cache.insert(it->first, new QPixmap(QPixmap::fromImage(picture)),
                           std::max(1, picture.width() * picture.height() * 4 / 1024));
            it = m_Drawing.erase(it);
            continue;
        }
        ++it;
    }
    if (m_Drawing.empty())
        m_DrawTimer->stop();
    // Emitted after the loop because a connected slot may cause a paint, and Overlay then adds to
    // m_Drawing, which must not happen while it is being walked.
    if (grew)
        emit OverlaysGrew();
}

void MotifCandidateDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    const QRect row = option.rect;
    painter->save();
    // The highlight goes under everything else, and the opacity is put back so that caption,
    // overlay and buttons are drawn at full strength.
    if (option.state & QStyle::State_Selected) {
        painter->setOpacity(0.25);
        painter->fillRect(row, option.palette.highlight());
        painter->setOpacity(1.0);
    }
    painter->setPen(option.palette.color(QPalette::WindowText));
    painter->setFont(option.font);
    painter->drawText(CaptionRect(row), Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    const QRect plot = PlotRect(row);
    painter->drawPixmap(plot.topLeft(), Overlay(index, plot.size()));
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const QStringList& texts = ButtonTexts();
    for (int which = 0; which < texts.size(); ++which) {
        QStyleOptionButton button;
        button.rect = ButtonRect(row, which);
        button.text = texts.at(which);
        button.state = QStyle::State_Enabled;
        // Sunken follows what the view last passed to SetPressed; row and button must both match,
        // as every row has the same button numbers.
        button.state |=
            (m_PressedRow == index.row() && m_PressedButton == which) ? QStyle::State_Sunken : QStyle::State_Raised;
        button.palette = option.palette;
        button.fontMetrics = option.fontMetrics;
        style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
    }
    painter->restore();
}

QWidget* MotifCandidateDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                              const QModelIndex& index) const
{
    MotifInstance* motif = MotifOf(index);
    // No motif, no editor: the view then has no live plot for the row.
    if (!motif)
        return nullptr;
    auto* plot = new MotifInstanceLinePlotWidget(parent);
    // A motif of a week of rows can have a hundred thousand occurrences.
    plot->SetDrawnInSlices(true);
    MotifInstanceLinePlotWidget::AddOccurrenceLines(*plot, m_Model->GetDataSet(), motif);
    // The same offset as the painted overlay uses, so the markers do not jump when the live plot
    // covers it. Drawing is not started here: updateEditorGeometry sizes the plot, and its resize
    // event begins the picture.
    if (motif->GetInstanceCount() > 0)
        plot->AddMarkers(motif->GetMarkers(), std::max(motif->GetInstance(0).first, 0));
    return plot;
}

void MotifCandidateDelegate::setEditorData(QWidget*, const QModelIndex&) const
{
    // The window redraws the live plot itself when it changes the motif,
    // keeping the plot's selection as a row plot does.
}

// The plot holds nothing to write back; a selection is read from the plot itself.
void MotifCandidateDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {}

void MotifCandidateDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                  const QModelIndex&) const
{
    // Lies exactly over the painted overlay, and follows it when the row is laid out anew.
    editor->setGeometry(PlotRect(option.rect));
}

bool MotifCandidateDelegate::eventFilter(QObject*, QEvent*)
{
    // The inherited filter would close the editor on keys such as Escape or when it loses focus.
    // Returning false without calling it keeps the live plot open and passes its events on.
    return false;
}

// ---------------------------------------------------------------------------

MotifCandidateView::MotifCandidateView(QWidget* parent)
    : QListView(parent)
{
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(30);
    // Every row has the same height: the layout of thousands of rows asks
    // the delegate once.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editors open only through OpenLivePlot, not by a click or key of the user.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void MotifCandidateView::SetDelegate(MotifCandidateDelegate* delegate)
{
    m_Delegate = delegate;
    setItemDelegate(delegate);
    // Connected to the viewport, since that is the widget the rows are painted on. The unique
    // connection keeps a repeated call with the same delegate from doubling the repaints.
    if (delegate)
        connect(delegate, &MotifCandidateDelegate::OverlaysGrew, viewport(), qOverload<>(&QWidget::update),
                Qt::UniqueConnection);
}

int MotifCandidateView::ButtonAt(const QPoint& point, int* row) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return -1;
    const QRect rect = visualRect(index);
    for (int which = 0; which < MotifCandidateDelegate::ButtonTexts().size(); ++which) {
        // The point and the row's rectangle are both in viewport coordinates. Row is written only
        // on a hit.
        if (MotifCandidateDelegate::ButtonRect(rect, which).contains(point)) {
            if (row)
                *row = index.row();
            return which;
        }
    }
    return -1;
}

MotifInstanceLinePlotWidget* MotifCandidateView::OpenLivePlot(int row)
{
    if (!model())
        return nullptr;
    const QModelIndex index = model()->index(row, 0);
    if (!index.isValid())
        return nullptr;
    scrollTo(index);
    // A row that is already live keeps its plot and with it the selection. If its widget is gone,
    // the code below closes and opens it again.
    if (m_Live == index)
        if (MotifInstanceLinePlotWidget* plot = GetLivePlot())
            return plot;
    if (m_Live.isValid())
        closePersistentEditor(m_Live);
    openPersistentEditor(index);
    // Must be set before GetLivePlot, which looks the widget up through m_Live.
    m_Live = index;
    return GetLivePlot();
}

MotifInstanceLinePlotWidget* MotifCandidateView::GetLivePlot() const
{
    if (!m_Live.isValid())
        return nullptr;
    return qobject_cast<MotifInstanceLinePlotWidget*>(indexWidget(m_Live));
}

void MotifCandidateView::Forward(QMouseEvent* event)
{
    if (!m_DragTarget)
        return;
    // Only the local position is converted to the plot's coordinates; window and screen positions
    // hold for both widgets.
    QMouseEvent mapped(event->type(), m_DragTarget->mapFrom(viewport(), event->pos()), event->windowPos(),
                       event->screenPos(), event->button(), event->buttons(), event->modifiers());
    // Delivered before the call returns, so the event can live on the stack and the plot has
    // handled it when the caller goes on.
    QCoreApplication::sendEvent(m_DragTarget, &mapped);
}

void MotifCandidateView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    int row = -1;
    const int which = ButtonAt(event->pos(), &row);
    // Buttons are tested first, and a press on one does not change the current row.
    if (which >= 0) {
        m_PressedRow = row;
        m_PressedButton = which;
        if (m_Delegate)
            m_Delegate->SetPressed(row, which);
        viewport()->update();
        return;
    }
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid() && MotifCandidateDelegate::PlotRect(visualRect(index)).contains(event->pos())) {
        setCurrentIndex(index);
        // The press came to the viewport, which also receives the moves and the release that
        // follow. Forwarding them lets the drag that opens the plot select a range at once.
        // Without a plot the target is null and Forward does nothing.
        m_DragTarget = OpenLivePlot(index.row());
        Forward(event);
        return;
    }
    QListView::mousePressEvent(event);
}

void MotifCandidateView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second click on a button or an overlay is another press there.
    mousePressEvent(event);
}

void MotifCandidateView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_DragTarget) {
        Forward(event);
        return;
    }
    // While a button is held down the list does not see the moves, so they cannot start a
    // selection or drag of its own.
    if (m_PressedButton < 0)
        QListView::mouseMoveEvent(event);
}

void MotifCandidateView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_DragTarget) {
        // Forwarded before the target is cleared, as Forward needs it. The plot emits
        // selectionMade during this call if the drag set a range.
        Forward(event);
        m_DragTarget = nullptr;
        return;
    }
    if (m_PressedButton < 0) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    // Copied and reset before the signal, so a slot that changes the rows or opens a dialog finds
    // no button held down.
    const int pressedRow = m_PressedRow;
    const int pressedButton = m_PressedButton;
    m_PressedRow = -1;
    m_PressedButton = -1;
    if (m_Delegate)
        m_Delegate->SetPressed(-1, -1);
    viewport()->update();
    int row = -1;
    const int which = ButtonAt(event->pos(), &row);
    // A click is a press and a release on the same button.
    if (which == pressedButton && row == pressedRow)
        emit ButtonClicked(row, which);
}
