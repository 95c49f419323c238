/*
 * Turns the selection dragged in the base class into labelled rows or a zoom selection, and tints
 * the labelled sections over the plot. A press other than the left button converts the selection
 * to rows, stores them and opens a menu. The chosen entry later runs labelClicked, which uses the
 * stored rows, or zoomRegion, which copies the pixel selection.
 */
#include "Visualizers/TimeIntensityGraph/Widgets/selectionplotlabelwidget.h"

#include "DataHandler/dataset.h"
#include "TemporalLens/Widgets/labelinstanceaction.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

SelectionPlotLabelWidget::SelectionPlotLabelWidget(StudyLabelCollection* labels, int attributeID, QWidget* parent)
    : SelectionPlotWidget(attributeID, parent)
    , LabelWidgetHelper(labels)
    , m_Labels(labels)
{
}

void SelectionPlotLabelWidget::labelClicked(StudyLabelInstance* label)
{
    if (!label)
        return;
    label->AddSection(qMakePair(m_SectionFrom, m_SectionTo));
    emit sectionLabelled();
    update();
}

void SelectionPlotLabelWidget::zoomRegion()
{
    // Copied before the signal goes out, so that a directly connected slot already finds the new
    // zoom selection.
    m_ZoomSelection = m_Selection;
    emit selectionMade();
    update();
}

void SelectionPlotLabelWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        SelectionPlotWidget::mousePressEvent(event);
        return;
    }
    TimeAxis* axis = GetTimeAxis();
    if (!m_Selection.IsValid() || !axis)
        return;
    // The axis gives an index within the plotted rows, so RangeStart is added to get the data
    // set's row: index 20 in a plot starting at row 100 is row 120.
    m_SectionFrom = axis->PixelToIndex(float(m_Selection.GetStart())) + RangeStart();
    m_SectionTo = axis->PixelToIndex(float(m_Selection.GetEnd())) + RangeStart();
    // The menu has no parent and deletes itself on closing, which sets the QPointer to null; one
    // that still exists here is disposed of before the pointer moves on.
    if (m_Menu)
        m_Menu->deleteLater();
    auto* menu = new QMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    LabelInstanceAction::AddLabelSectionMenu(menu, m_Labels, this,
                                             [this](StudyLabelInstance* label) { labelClicked(label); });
    QAction* zoom = menu->addAction(tr("Zoom"));
    connect(zoom, &QAction::triggered, this, &SelectionPlotLabelWidget::zoomRegion);
    m_Menu = menu;
    menu->popup(QCursor::pos());
}

void SelectionPlotLabelWidget::paintEvent(QPaintEvent* event)
{
    SelectionPlotWidget::paintEvent(event);
    TimeAxis* axis = GetTimeAxis();
    if (!m_Labels || !axis)
        return;
    QPainter painter(this);
    painter.setOpacity(0.2);
    const int rangeStart = RangeStart();
    // An m_To below 0 means no end was set, so the range runs to the data set's item count.
    const int rangeEnd = m_To >= 0 ? m_To : (m_DataSet ? m_DataSet->GetItemCount() : 0);
    const double startX = axis->GetStartPoint().x();
    const double endX = axis->GetEndPoint().x();
    for (int l = 0; l < m_Labels->GetLabelCount(); ++l) {
        const StudyLabelInstance* label = m_Labels->GetLabel(l);
        for (int s = 0; s < label->GetSectionCount(); ++s) {
            const QPair<int, int> section = label->GetSection(s);
            // With rows 100 to 200 plotted, a section of rows 50 to 99 is skipped, while one of
            // rows 50 to 120 goes on and is clipped below.
            if (section.second < rangeStart || section.first > rangeEnd)
                continue;
            const double x0 = startX + double(axis->IndexToPixel(section.first - rangeStart));
            const double x1 = startX + double(axis->IndexToPixel(section.second - rangeStart));
            // Clipped at the axis on both sides: a section that starts before
            // the plotted rows is not drawn wider than it is.
            const int left = TimeAxis::SafeTruncate(std::max(startX, x0));
            const int right = TimeAxis::SafeTruncate(std::min(endX, x1));
            painter.fillRect(QRect(left, 0, right - left, height()), label->GetColor());
        }
    }
}
