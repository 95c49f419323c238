/*
 * Shows segments as rows of a sparkline and two buttons, which the delegate paints, so no row
 * needs child widgets. The view finds the button under the mouse with the same ButtonRect that
 * painting uses and reports clicks by row; the widget turns the row into its segment through the
 * model and emits the accept or reject signal. Context-menu tools work on the data set and cut
 * collection the owner has set. Their dialogs run nested event loops, after which a QPointer tells
 * whether the widget still exists.
 */
#include "tableresultwidget.h"

#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/TemplateWizard/templatewizard.h"
#include "DataMiningTools/TemplateMatcher/Widgets/templatedialog.h"
#include "GUI/segmentresizewidget.h"
#include "GUI/segmenttablemodel.h"
#include "Visualizers/CrystalBall/Widgets/crystalballwidget.h"
#include "Visualizers/CrystalBall/Widgets/crystalballwindows.h"
#include "Visualizers/TimeIntensityGraph/sparkline.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {
const int kRowHeight = 100;
const int kSparklineWidth = 300;
// The sparkline column gives way down to this width to leave the buttons theirs; SetAcceptText
// builds the view's minimum width on it too.
const int kNarrowestSparkline = 80;
// ButtonRect's margins around the two buttons and between them.
const int kCellMarginX = 6;
const int kCellMarginY = 4;
const int kButtonSpacing = 6;
// About 40 MB of sparklines, in kilobytes: many screens of rows.
const int kCacheKilobytes = 40 * 1024;

// Menu entries are recognised by their translated text, so CreateContextMenu's list and
// ContextAction must go through tr() with the same constants.
const char* const kSearchTemplate = "Search Template";
const char* const kRowSaveTemplate = "Save Template";
const char* const kShowInTimeSeries = "Show In Time-Series";
const char* const kResizeSegment = "Resize Segment";
const char* const kRowOpenCrystalBall = "Open Crystal Ball";
} // namespace

// ---------------------------------------------------------------------------

SegmentTableDelegate::SegmentTableDelegate(SegmentTableModel* model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_Model(model)
{
    // The limit is in kilobytes, the unit SparklinePicture uses for each picture's cost; the two
    // must change together.
    m_Cache.setMaxCost(kCacheKilobytes);
}

QRect SegmentTableDelegate::ButtonRect(const QRect& cell, int which)
{
    // A cell 100 high leaves 92 inside the margins; (92 - 6) / 2 = 43 is capped at 30, and the
    // pair is centred, with the buttons 17 and 53 below the cell's top. A cell 50 high gives two
    // buttons of 18. The floor of 1 keeps the rectangles from turning negative in a very low cell.
    const QRect inner = cell.adjusted(kCellMarginX, kCellMarginY, -kCellMarginX, -kCellMarginY);
    const int spacing = kButtonSpacing;
    const int height = std::max(1, std::min(30, (inner.height() - spacing) / 2));
    const int top = inner.top() + (inner.height() - (2 * height + spacing)) / 2;
    return QRect(inner.left(), top + which * (height + spacing), inner.width(), height);
}

QPixmap SegmentTableDelegate::SparklinePicture(int row, const QSize& size) const
{
    const SegmentTableModel::Row& r = m_Model->At(row);
    const quint64 revision = r.data ? r.data->GetRevision() : 0;
    // The key holds everything the picture is drawn from, the data's revision included. A changed
    // value, range, colour or cell size therefore misses the cache and renders anew, and outdated
    // pictures fall out as the cache fills, without being cleared by hand.
    const QString key = QStringLiteral("%1/%2/%3/%4/%5/%6/%7x%8/%9")
                            .arg(quintptr(r.segment))
                            .arg(quintptr(r.data))
                            .arg(r.attribute)
                            .arg(r.start)
                            .arg(r.end)
                            .arg(r.colour.rgba())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(revision);
    if (QPixmap* cached = m_Cache.object(key))
        return *cached;
    ++m_Renders;
    QPixmap picture = Sparkline::Render(r.data, r.attribute, r.start, r.end, r.colour, size.width(), size.height());
    // Four bytes a pixel: 300 x 100 costs 117, so about 350 such pictures fit in the cache. The
    // floor of 1 keeps tiny pictures from counting as free.
    const int cost = std::max(1, size.width() * size.height() * 4 / 1024);
    // The cache owns the copy and may delete it at once if it costs more than the whole limit,
    // which is why the local picture is returned and not the cached one.
    m_Cache.insert(key, new QPixmap(picture), cost);
    return picture;
}

void SegmentTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_Model->rowCount())
        return;
    const bool selected = option.state & QStyle::State_Selected;
    if (index.column() == 0) {
        painter->drawPixmap(option.rect.topLeft(), SparklinePicture(index.row(), option.rect.size()));
        if (selected) {
            painter->save();
            // The picture fills the cell, so the selection is laid over it as a tint; behind the
            // buttons a plain fill drawn first is enough. save and restore keep the opacity from
            // reaching the cells painted next.
            painter->setOpacity(0.25);
            painter->fillRect(option.rect, option.palette.highlight());
            painter->restore();
        }
        return;
    }
    if (selected)
        painter->fillRect(option.rect, option.palette.highlight());
    // An option may come without a widget; the application's style stands in then.
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    for (int which = 0; which < 2; ++which) {
        QStyleOptionButton button;
        button.rect = ButtonRect(option.rect, which);
        button.text = which == 0 ? m_AcceptText : tr("Reject");
        button.state = QStyle::State_Enabled;
        button.state |=
            (m_PressedRow == index.row() && m_PressedButton == which) ? QStyle::State_Sunken : QStyle::State_Raised;
        button.palette = option.palette;
        button.fontMetrics = option.fontMetrics;
        style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
    }
}

QSize SegmentTableDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return QSize(index.column() == 0 ? kSparklineWidth : 100, kRowHeight);
}

// ---------------------------------------------------------------------------

SegmentTableView::SegmentTableView(QWidget* parent)
    : QTableView(parent)
{
}

int SegmentTableView::MinimumRowHeight() const
{
    QStyleOptionButton button;
    button.initFrom(this);
    const QSize text(fontMetrics().horizontalAdvance(QStringLiteral("Reject")), fontMetrics().height());
    const int buttonHeight = style()->sizeFromContents(QStyle::CT_PushButton, &button, text, this).height();
    // The inverse of ButtonRect's split: a button height of 25 gives 2 * 25 + 6 + 2 * 4 = 64, and
    // a cell 64 high yields two buttons of 25 again. A change to the margins or spacing must go
    // through the shared constants to keep both in agreement.
    return 2 * buttonHeight + kButtonSpacing + 2 * kCellMarginY;
}

int SegmentTableView::MinimumButtonColumnWidth() const
{
    QStyleOptionButton button;
    button.initFrom(this);
    // Both buttons share one width, so the longer text decides. Before SetDelegate only the reject
    // text is known.
    int widest = fontMetrics().horizontalAdvance(QStringLiteral("Reject"));
    if (m_Delegate)
        widest = std::max(widest, fontMetrics().horizontalAdvance(m_Delegate->GetAcceptText()));
    const QSize text(widest, fontMetrics().height());
    return style()->sizeFromContents(QStyle::CT_PushButton, &button, text, this).width() + 2 * kCellMarginX;
}

void SegmentTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    FitRowsToViewport();
}

void SegmentTableView::FitRowsToViewport()
{
    // If a row needs at least 64, a viewport 400 high gives rows of 100, one of 70 gives 70, and
    // one of 40 gives 64, which then scrolls.
    const int rowHeight = std::max(MinimumRowHeight(), std::min(kRowHeight, viewport()->height()));
    if (verticalHeader()->defaultSectionSize() != rowHeight)
        verticalHeader()->setDefaultSectionSize(rowHeight);
    // With buttons needing 90, a viewport 350 wide leaves the sparkline 260; one 150 wide would
    // leave 60 and gets the floor of 80. The button column needs no resize of its own because the
    // last section stretches.
    const int sparkline =
        std::max(kNarrowestSparkline, std::min(kSparklineWidth, viewport()->width() - MinimumButtonColumnWidth()));
    // resizeSection reports sectionResized, which ends in a repaint, so an unchanged width is left
    // alone.
    if (horizontalHeader()->sectionSize(0) != sparkline)
        horizontalHeader()->resizeSection(0, sparkline);
}

int SegmentTableView::ButtonAt(const QPoint& point, int* row) const
{
    const QModelIndex index = indexAt(point);
    // Points outside the rows or over the sparkline are no button. In every case that returns -1,
    // *row keeps the caller's value.
    if (!index.isValid() || index.column() != 1)
        return -1;
    const QRect cell = visualRect(index);
    for (int which = 0; which < 2; ++which) {
        if (SegmentTableDelegate::ButtonRect(cell, which).contains(point)) {
            if (row)
                *row = index.row();
            return which;
        }
    }
    return -1;
}

void SegmentTableView::mousePressEvent(QMouseEvent* event)
{
    int row = -1;
    // Other mouse buttons count as no hit, so a right click on a button still gets the base
    // class's handling.
    const int which = event->button() == Qt::LeftButton ? ButtonAt(event->pos(), &row) : -1;
    if (which < 0) {
        QTableView::mousePressEvent(event);
        return;
    }
    // The press is recorded twice: here to be matched with the release, and in the delegate to
    // paint the button sunken.
    m_PressedRow = row;
    m_PressedButton = which;
    if (m_Delegate)
        m_Delegate->SetPressed(row, which);
    viewport()->update();
}

void SegmentTableView::mouseMoveEvent(QMouseEvent* event)
{
    // While a button is held the base class must not see the moves, or it could drag a selection
    // across the rows.
    if (m_PressedButton < 0)
        QTableView::mouseMoveEvent(event);
}

void SegmentTableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_PressedButton < 0) {
        QTableView::mouseReleaseEvent(event);
        return;
    }
    // The press is copied and cleared before the signal goes out, because a receiver may remove
    // rows or open a dialog; a press left over would keep swallowing mouse moves.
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

// ---------------------------------------------------------------------------

TableResultWidget::TableResultWidget(QWidget* parent)
    : QWidget(parent)
    , m_Model(new SegmentTableModel(this))
    , m_Delegate(new SegmentTableDelegate(m_Model, this))
    , m_View(new SegmentTableView())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_View);
    m_View->setModel(m_Model);
    m_View->setItemDelegate(m_Delegate);
    // The view also needs the delegate by its own type, for the accept text and the pressed state.
    // Neither call hands over ownership: the delegate is this widget's child.
    m_View->SetDelegate(m_Delegate);
    m_View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_View->setContextMenuPolicy(Qt::CustomContextMenu);
    m_View->horizontalHeader()->resizeSection(0, kSparklineWidth);
    m_View->horizontalHeader()->setStretchLastSection(true);
    m_View->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // A header refuses sections smaller than its minimum, so a low one leaves the choice of row
    // height to FitRowsToViewport.
    m_View->verticalHeader()->setMinimumSectionSize(10);
    // Room for the header and one low row with both its buttons, so a
    // squeezed pane still shows a whole segment (the plot strip above keeps
    // the larger share).
    m_View->setMinimumHeight(m_View->horizontalHeader()->sizeHint().height() + m_View->MinimumRowHeight()
                             + 2 * m_View->frameWidth());
    connect(m_View, &QWidget::customContextMenuRequested, this, &TableResultWidget::provideContextMenu);
    connect(m_View->horizontalHeader(), &QHeaderView::sectionResized, this, &TableResultWidget::tableResized);
    connect(m_View->verticalHeader(), &QHeaderView::sectionResized, this, &TableResultWidget::tableResized);
    connect(m_View, &SegmentTableView::ButtonClicked, this, &TableResultWidget::buttonClicked);
}

void TableResultWidget::SetDataSet(DataSet* data)
{
    // Setting the same data set again keeps the opened windows. For a new one they close before
    // the pointer changes.
    if (data != m_DataSet)
        CloseOpenedWindows();
    m_DataSet = data;
}

void TableResultWidget::CloseOpenedWindows()
{
    // A window that has already been destroyed leaves a null QPointer, and deleting null does
    // nothing.
    for (const QPointer<QWidget>& window : qAsConst(m_OpenedWindows))
        delete window.data();
    m_OpenedWindows.clear();
}

TableResultWidget::~TableResultWidget()
{
    CloseOpenedWindows();
    // The view's headers report their last resizes while the base class
    // takes the children down; this object must be gone from them first.
    delete m_View;
    m_View = nullptr;
}

void TableResultWidget::SetAcceptText(const QString& text)
{
    m_Delegate->SetAcceptText(text);
    // The minimum depends on the accept text, so it is worked out again with each new one. The
    // scroll bar's width is counted even while the bar is hidden, so that its appearing does not
    // squeeze the buttons.
    m_View->setMinimumWidth(kNarrowestSparkline + m_View->MinimumButtonColumnWidth() + 2 * m_View->frameWidth()
                            + m_View->verticalScrollBar()->sizeHint().width());
    m_View->viewport()->update();
}

QString TableResultWidget::GetAcceptText() const
{
    return m_Delegate->GetAcceptText();
}

void TableResultWidget::AddSegment(DataSet* data, CutSegment* segment, int attribute, int start, int end, QColor colour)
{
    SegmentTableModel::Row row;
    row.segment = segment;
    row.data = data;
    row.attribute = attribute;
    row.start = start;
    row.end = end;
    row.colour = colour;
    m_Model->Append(row);
    tableResized();
}

bool TableResultWidget::RemoveSegment(CutSegment* segment)
{
    const int row = m_Model->Find(segment);
    if (row < 0)
        return false;
    return m_Model->RemoveAt(row);
}

int TableResultWidget::RemoveSegments(const QList<CutSegment*>& segments)
{
    // Repeated segments in the list collapse in the set, and the model gets them all in one call
    // instead of one search and removal per segment.
    QSet<const CutSegment*> set;
    set.reserve(segments.size());
    for (CutSegment* segment : segments)
        set.insert(segment);
    return m_Model->RemoveSegments(set);
}

void TableResultWidget::Clear()
{
    m_Model->Clear();
}

void TableResultWidget::SetAttribute(int attribute)
{
    m_Model->SetAttribute(attribute);
    m_View->viewport()->update();
}

void TableResultWidget::FollowSegments()
{
    // The sparklines are kept by data revision and rows: the rows of now
    // make new ones.
    m_Model->FollowSegments();
    m_View->viewport()->update();
}

void TableResultWidget::SetBatch(bool batch)
{
    // The widget's flag holds back the repaint in tableResized, and the model gets the same flag.
    // Ending a batch repaints nothing here, so the caller follows with tableResized, as
    // SegmentViewsPanel::EndBatch does.
    m_Batch = batch;
    m_Model->SetBatch(batch);
}

QList<CutSegment*> TableResultWidget::GetSelectedSegments() const
{
    QList<CutSegment*> segments;
    // A row with both cells selected appears twice among the indexes; the set lets it through
    // once. Selecting row 4 and then row 2 gives their segments in the order the indexes come, not
    // sorted by row.
    QSet<int> rows;
    const QModelIndexList indexes = m_View->selectionModel()->selectedIndexes();
    for (const QModelIndex& index : indexes) {
        if (rows.contains(index.row()))
            continue;
        rows.insert(index.row());
        if (CutSegment* segment = m_Model->SegmentAt(index.row()))
            segments.append(segment);
    }
    return segments;
}

int TableResultWidget::GetRowCount() const
{
    return m_Model->rowCount();
}

CutSegment* TableResultWidget::GetSegment(int row) const
{
    return m_Model->SegmentAt(row);
}

int TableResultWidget::GetRowAttribute(int row) const
{
    // The range is checked before At is reached; an unknown row gives -1 here and an invalid
    // colour in GetRowColour.
    return row >= 0 && row < m_Model->rowCount() ? m_Model->At(row).attribute : -1;
}

QColor TableResultWidget::GetRowColour(int row) const
{
    return row >= 0 && row < m_Model->rowCount() ? m_Model->At(row).colour : QColor();
}

void TableResultWidget::tableResized()
{
    // The sparklines follow their cells' size when they are painted.
    if (!m_Batch)
        m_View->viewport()->update();
}

const QStringList& TableResultWidget::ContextEntries()
{
    static const QStringList entries = {tr(kSearchTemplate), tr(kRowSaveTemplate), tr(kShowInTimeSeries),
                                        tr(kResizeSegment), tr(kRowOpenCrystalBall)};
    return entries;
}

QMenu* TableResultWidget::CreateContextMenu()
{
    // Callers must expect null for an empty table; otherwise the menu is theirs to delete.
    if (m_Model->rowCount() == 0)
        return nullptr;
    auto* menu = new QMenu(this);
    for (const QString& entry : ContextEntries())
        menu->addAction(entry);
    return menu;
}

QAction* TableResultWidget::ExecMenu(QMenu* menu, const QPoint& globalPosition)
{
    return menu->exec(globalPosition);
}

void TableResultWidget::provideContextMenu(QPoint pos)
{
    QMenu* menu = CreateContextMenu();
    if (!menu)
        return;
    // The position is in viewport coordinates, as rowAt and the mapping below expect. Beneath the
    // last row this is -1.
    const int row = m_View->rowAt(pos.y());
    QPointer<TableResultWidget> self(this);
    QAction* chosen = ExecMenu(menu, m_View->viewport()->mapToGlobal(pos));
    // The actions belong to the menu, so the text is copied before the menu is deleted.
    const QString entry = chosen ? chosen->text() : QString();
    delete menu;
    if (self && !entry.isEmpty())
        ContextAction(entry, row);
}

void TableResultWidget::ContextAction(const QString& entry, int row)
{
    CutSegment* segment = m_Model->SegmentAt(row);
    if (!segment)
        return;
    if (entry == tr(kShowInTimeSeries)) {
        emit ShowSelected(segment->GetStart(), segment->GetEnd());
    } else if (entry == tr(kSearchTemplate)) {
        SearchTemplate(segment);
    } else if (entry == tr(kRowSaveTemplate)) {
        // Unlike SearchTemplate, this leaves the dialog's answer and its pattern unread.
        TemplateDialog dialog(m_DataSet, segment, this);
        ModalSeam::Exec(&dialog);
    } else if (entry == tr(kRowOpenCrystalBall)) {
        QWidget* ball = CrystalBallWindows::Create(m_DataSet, m_CutCollection, this, ColumnWatch::Of(this),
                                                   segment->GetStart(), segment->GetEnd());
        if (ball) {
            ball->show();
            // Entries of windows destroyed since are dropped first, so the list does not grow with
            // every window opened. The new one is kept so that a change of data set, or this
            // widget's end, can close it.
            m_OpenedWindows.removeAll(QPointer<QWidget>());
            m_OpenedWindows.append(QPointer<QWidget>(ball));
        }
    } else if (entry == tr(kResizeSegment)) {
        ResizeSegment(segment);
    }
}

void TableResultWidget::ResizeSegment(CutSegment* segment)
{
    if (!m_DataSet || !m_CutCollection)
        return;
    const int rows = m_DataSet->GetItemCount();
    const int index = m_CutCollection->IndexOf(segment);
    // A segment that is not in the collection has no neighbours to take limits from.
    if (index < 0)
        return;
    // Only ranges inside the data and up to the neighbours' far boundaries
    // can be set: the neighbours shrink, none disappears or turns round.
    const CutSegment* previous = m_CutCollection->GetSegment(index - 1);
    const CutSegment* next = m_CutCollection->GetSegment(index + 1);
    // Neighbours 100-200 and 300-450 around a segment 200-300 allow 100 to 450. The first and last
    // segments have a null neighbour and are bounded by the data instead.
    const int minimum = previous ? previous->GetStart() : 0;
    const int maximum = next ? next->GetEnd() : rows;
    // The dialog stands on the stack without a parent, so it survives if this widget is destroyed
    // while it runs.
    SegmentResizeDialog dialog;
    dialog.SetDataSet(m_DataSet);
    dialog.SetCutCollection(m_CutCollection);
    // Up to 200 rows of context on either side, cut off at the data's ends: a segment 200-300 in
    // 1000 rows is plotted from 0 to 500.
    dialog.SetPlotRange(std::max(segment->GetStart() - 200, 0), std::min(segment->GetEnd() + 200, rows));
    dialog.SetCutLimits(std::max(0, minimum), std::min(rows, maximum));
    dialog.SetCutRange(segment->GetStart(), segment->GetEnd());
    QPointer<TableResultWidget> self(this);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted || !self)
        return;
    int from = 0;
    int to = 0;
    dialog.GetWidget()->GetCutRange(from, to);
    // A resize can move the neighbours' boundaries too, so the signal asks for all rows to be
    // rebuilt and not just this one. If the collection refuses the range, nothing is emitted.
    if (m_CutCollection->ResizeSegment(m_DataSet, segment, from, to))
        emit RemoveAndAddAll();
}

void TableResultWidget::SearchTemplate(CutSegment* segment)
{
    // The pattern is owned here, outside the dialog's block: the dialog is gone before the wizard
    // opens, and the wizard's raw pointer stays valid because the pattern is destroyed after it.
    std::unique_ptr<PatternsDataObject> pattern;
    {
        TemplateDialog dialog(m_DataSet, segment, this);
        if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
            return;
        pattern.reset(dialog.GetPattern());
    }
    if (!pattern)
        return;
    QPointer<TableResultWidget> self(this);
    TemplateWizard wizard(m_DataSet, m_CutCollection, CutSegment::UNLABELED, pattern.get());
    if (ModalSeam::Exec(&wizard) == QDialog::Accepted && self)
        emit NewResultsFound();
}

void TableResultWidget::buttonClicked(int row, int which)
{
    // The row is resolved only now, at the click; one without a segment is ignored.
    CutSegment* segment = m_Model->SegmentAt(row);
    if (!segment)
        return;
    if (which == 0)
        acceptItem(segment);
    else
        rejectItem(segment);
}

void TableResultWidget::acceptItem(QObject* seg)
{
    // The slot takes any QObject; null or an object of another class fails the cast and is
    // ignored.
    auto* segment = qobject_cast<CutSegment*>(seg);
    if (!segment)
        return;
    // The row stays in place here, in contrast to rejectItem, which removes it itself.
    emit SegmentAccepted(segment);
}

void TableResultWidget::rejectItem(QObject* seg)
{
    auto* segment = qobject_cast<CutSegment*>(seg);
    if (!segment)
        return;
    // A receiver may destroy this widget, hence the guard before the row is removed. If the
    // receiver has already removed the row, RemoveSegment finds none and returns false.
    QPointer<TableResultWidget> self(this);
    emit SegmentRejected(segment);
    if (self)
        RemoveSegment(segment);
}
