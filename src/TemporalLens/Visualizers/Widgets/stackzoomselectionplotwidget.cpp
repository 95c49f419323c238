/*
 * Shows one level of a stack zoom as a line plot with selections, coloured regions and label
 * bands. paintEvent settles the padding, then draws the line or reuses it from a pixmap, and puts
 * everything that changes often on top at each paint. A right click opens a menu and stores the
 * selected section, which labelClicked later adds to the chosen label. The widget owns the regions
 * it is given.
 */
#include "TemporalLens/Visualizers/Widgets/stackzoomselectionplotwidget.h"

#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/lineplotlabel.h"
#include "TemporalLens/Visualizers/stackzoomregion.h"
#include "TemporalLens/Widgets/labelinstanceaction.h"
#include "TemporalLens/studylabelinstance.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"

#include <QCursor>
#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

// Whatever alters the output of PaintLine has to be compared here and filled in by CurrentKey, or
// an outdated pixmap stays on screen. The frame colour is absent because the frame is drawn
// outside the pixmap.
bool StackZoomSelectionPlotWidget::CacheKey::operator==(const CacheKey& o) const
{
    return size == o.size && data == o.data && revision == o.revision && attribute == o.attribute && from == o.from
           && to == o.to && left == o.left && right == o.right && axis == o.axis && minimum == o.minimum
           && maximum == o.maximum;
}

StackZoomSelectionPlotWidget::StackZoomSelectionPlotWidget(StudyLabelCollection* labels, int attributeID,
                                                           const QColor& colour, QWidget* parent)
    : SelectionPlotWidget(attributeID, parent)
    , LabelWidgetHelper(labels)
    , m_Labels(labels)
    , m_Colour(colour)
{
    // Without tracking, Qt sends move events only while a button is held, and the cursor handling
    // in mouseMoveEvent needs the others too.
    setMouseTracking(true);
}

StackZoomSelectionPlotWidget::~StackZoomSelectionPlotWidget()
{
    ClearRegions();
    // Deleted later, not at once, as one of the menu's actions may still be running.
    if (m_Menu)
        m_Menu->deleteLater();
}

// Takes ownership, since ClearRegions deletes what is in the list. Adding the same pointer twice
// would delete it twice.
void StackZoomSelectionPlotWidget::AddRegion(StackZoomRegion* region)
{
    if (region)
        m_Regions.append(region);
}

void StackZoomSelectionPlotWidget::ClearRegions()
{
    qDeleteAll(m_Regions);
    m_Regions.clear();
}

void StackZoomSelectionPlotWidget::SetCachedPainting(bool cached)
{
    m_Cached = cached;
    if (!cached)
        m_Cache.reset();
}

// Clips the selection to the level's rows, where m_To is one past the last. With m_From = 100 and
// m_To = 200, a selection of 150 to 250 becomes 150 to 199, and one of 210 to 250 yields false.
// The outputs are written only on success.
bool StackZoomSelectionPlotWidget::GetLevelSelection(int& from, int& to)
{
    int first = 0;
    int last = 0;
    if (!GetSelectionRange(first, last))
        return false;
    // A drag past the end of the axis covers the level's last row.
    if (m_To > m_From && m_From >= 0) {
        first = std::max(first, m_From);
        last = std::min(last, m_To - 1);
    }
    if (first > last)
        return false;
    from = first;
    to = last;
    return true;
}

// Works on the section stored when the menu opened, not on the current selection. The selection is
// cleared before the signal, so receivers already see it gone.
void StackZoomSelectionPlotWidget::labelClicked(StudyLabelInstance* label)
{
    if (!label || m_SectionFrom < 0 || m_SectionTo < m_SectionFrom)
        return;
    label->AddSection(qMakePair(m_SectionFrom, m_SectionTo));
    ClearSelection();
    emit LabelAdded();
    update();
}

void StackZoomSelectionPlotWidget::OpenContextMenu()
{
    int from = -1;
    int to = -1;
    const bool section = GetLevelSelection(from, to);
    // popup() returns at once, so the section must outlive this method in members; -1 marks that
    // there is none.
    m_SectionFrom = section ? from : -1;
    m_SectionTo = section ? to : -1;
    QMenu* menu = LabelInstanceAction::NewSectionMenu(m_Menu, section, m_Labels, this,
                                                      [this](StudyLabelInstance* label) { labelClicked(label); });
    QAction* add = menu->addAction(tr("Add Stack"));
    add->setEnabled(section);
    connect(add, &QAction::triggered, this, &SelectionPlotWidget::selectionMade);
    QAction* remove = menu->addAction(tr("Remove Stack"));
    remove->setEnabled(m_Removable);
    connect(remove, &QAction::triggered, this, &SelectionPlotWidget::removeZoom);
    menu->popup(QCursor::pos());
}

void StackZoomSelectionPlotWidget::mousePressEvent(QMouseEvent* event)
{
    // A right press is not passed to the base class, and the menu takes the selection as it
    // stands.
    if (event->button() == Qt::RightButton)
        OpenContextMenu();
    else if (event->button() == Qt::LeftButton)
        SelectionPlotWidget::mousePressEvent(event);
    update();
}

void StackZoomSelectionPlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        qDebug() << "Mouse move";
        SelectionPlotWidget::mouseMoveEvent(event);
        return;
    }
    TimeAxis* axis = GetTimeAxis();
    if (axis) {
        const double startX = axis->GetStartPoint().x();
        // Over a region the method returns early and leaves the cursor as it is; elsewhere the
        // arrow is set.
        for (const StackZoomRegion* region : qAsConst(m_Regions)) {
            const double x0 = startX + double(axis->IndexToPixel(region->m_First));
            const double x1 = startX + double(axis->IndexToPixel(region->m_Last));
            if (event->x() >= x0 && event->x() <= x1)
                return;
        }
    }
    setCursor(Qt::ArrowCursor);
}

void StackZoomSelectionPlotWidget::mouseReleaseEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
    setCursor(Qt::ArrowCursor);
    update();
}

StackZoomSelectionPlotWidget::CacheKey StackZoomSelectionPlotWidget::CurrentKey() const
{
    CacheKey key;
    key.size = size();
    key.data = m_DataSet;
    // The revision stands beside the pointer so that a data set that changed in place also gives a
    // new key.
    key.revision = m_DataSet ? m_DataSet->GetRevision() : 0;
    key.attribute = m_AttributeID;
    key.from = m_From;
    key.to = m_To;
    key.left = GetLeftPadding();
    key.right = GetRightPadding();
    key.axis = GetShowVerticalAxis();
    key.minimum = double(GetVerticalAxis()->GetMinimum());
    key.maximum = double(GetVerticalAxis()->GetMaximum());
    return key;
}

void StackZoomSelectionPlotWidget::PaintLine(QPainter& painter)
{
    painter.fillRect(rect(), Qt::white);
    LinePlot::Paint(painter, true);
}

void StackZoomSelectionPlotWidget::PaintLabels(QPainter& painter, int from, int to)
{
    LinePlotLabel::PaintBands(painter, m_Labels, GetTimeAxis(), GetHeight(), from, to);
}

void StackZoomSelectionPlotWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    // The room the numbers take comes off the plot: the time axis keeps its
    // end, so the last rows stay on the widget.
    const int left = GetLeftPadding();
    // This must come before CurrentKey, which includes both paddings. If the left one grows from
    // 40 to 55, a right one of 10 becomes 25, and shrinking back to 40 returns it to 10.
    FitLeftPadding();
    if (GetLeftPadding() != left) {
        SetRightPadding(GetRightPadding() + GetLeftPadding() - left);
        LinePlot::SetSize(float(height()), float(width()));
    }
    QPainter painter(this);
    if (m_Cached && width() > 0 && height() > 0) {
        const CacheKey key = CurrentKey();
        if (!m_Cache || !(key == m_CacheKey)) {
            m_Cache.reset(new QPixmap(size()));
            // This painter ends with the block, as painting on the pixmap must be finished before
            // it is drawn below.
            QPainter cachePainter(m_Cache.get());
            PaintLine(cachePainter);
            m_CacheKey = key;
            ++m_CacheBuilds;
        }
        painter.drawPixmap(0, 0, *m_Cache);
    } else {
        PaintLine(painter);
    }

    // Selections, regions and labels stay out of the pixmap, so a drag does not force the line to
    // be drawn again.
    painter.setOpacity(0.4);
    if (m_Selection.IsValid())
        m_Selection.Paint(painter, height());
    if (m_ZoomSelection.IsValid())
        m_ZoomSelection.Paint(painter, height());

    TimeAxis* axis = GetTimeAxis();
    const int plotHeight = TimeAxis::SafeTruncate(double(GetHeight()));
    if (axis) {
        painter.setOpacity(0.2);
        // IndexToPixel counts from the start of the axis: with a start at 50, pixels 100 to 180
        // give a rectangle at 150 that is 80 wide.
        const double startX = axis->GetStartPoint().x();
        for (const StackZoomRegion* region : qAsConst(m_Regions)) {
            const double x0 = double(axis->IndexToPixel(region->m_First));
            const double x1 = double(axis->IndexToPixel(region->m_Last));
            painter.fillRect(QRect(TimeAxis::SafeTruncate(startX + x0), 0, TimeAxis::SafeTruncate(x1 - x0), plotHeight),
                             region->m_Colour);
        }
        painter.setOpacity(1.0);
        // A negative bound means no limit on that side, so the labels then run from row 0 or up to
        // the item count.
        const int from = m_From >= 0 ? m_From : 0;
        const int to = m_To >= 0 ? m_To : (m_DataSet ? m_DataSet->GetItemCount() : 0);
        PaintLabels(painter, from, to);
    }

    painter.setOpacity(1.0);
    painter.setPen(QPen(m_Colour, 3));
    painter.setBrush(Qt::NoBrush);
    // drawRect strokes the right edge one pixel past the QRect. At a width of 400 the corner is
    // 397, the line centres on 398 and the 3 pixel pen covers 397 to 399, the last column.
    const int right = TimeAxis::SafeTruncate(double(GetWidth()) - 3.0);
    const int bottom = TimeAxis::SafeTruncate(double(GetHeight()) - 3.0) - 1;
    painter.drawRect(QRect(QPoint(1, 0), QPoint(right, bottom)));
}
