/*
 * Lets the user drag a selection with the left button and attach it to a study label through a
 * right-click menu. The left press and the moves set the ends of the selection in pixels; the
 * right press converts them to rows, stores those and opens the menu. Choosing a label there leads
 * to labelClicked, which adds the stored rows as a section and clears the selection. paintEvent
 * draws the selection and then every label's sections over the cached panels.
 */
#include "Visualizers/TimeIntensityGraph/Widgets/plotarealabelwidget.h"

#include "TemporalLens/Widgets/labelinstanceaction.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

PlotAreaLabelWidget::PlotAreaLabelWidget(StudyLabelCollection* labels, QWidget* parent)
    : PlotAreaWidget(parent)
    , LabelWidgetHelper(labels)
    , m_Labels(labels)
    , m_Selection(std::make_unique<PlotSelection>())
{
    // CreatePlot reads the type when a panel is made, and type 1 gives CuttableLinePlot panels, so
    // it is set before any panel is added.
    SetPlotType(1);
}

PlotAreaLabelWidget::~PlotAreaLabelWidget()
{
    // The menu has no parent widget to delete it. The pointer is already null if the menu was
    // closed and deleted itself.
    if (m_Menu)
        delete m_Menu;
}

void PlotAreaLabelWidget::ClearSelection()
{
    m_Selection->Clear();
    update();
}

void PlotAreaLabelWidget::labelClicked(StudyLabelInstance* label)
{
    if (!label)
        return;
    // Uses the rows stored when the menu was opened, not the present pixels of the selection.
    label->AddSection(qMakePair(m_SectionFrom, m_SectionTo));
    m_Selection->Clear();
    update();
}

void PlotAreaLabelWidget::mousePressEvent(QMouseEvent* event)
{
    TimeAxis* axis = GetTimeAxis();
    if (event->button() == Qt::LeftButton) {
        m_Selection->Clear();
        m_Selection->SetActive(true);
        double start = event->x();
        // A press left of the axis starts on it: with the axis at 45, a press at 20 starts the
        // selection at 45.
        if (axis)
            start = std::max(start, double(TimeAxis::SafeTruncate(axis->GetStartPoint().x())));
        m_Selection->SetStart(start);
        update();
        return;
    }
    if (event->button() == Qt::RightButton) {
        if (!m_Selection->IsValid() || !axis)
            return;
        // popup() returns at once and the label is chosen later, so the rows are fixed here for
        // labelClicked to use.
        m_SectionFrom = axis->PixelToIndex(float(m_Selection->GetStart()));
        m_SectionTo = axis->PixelToIndex(float(m_Selection->GetEnd()));
        if (m_Menu)
            m_Menu->deleteLater();
        auto* menu = new QMenu();
        // Closing the menu deletes it, which also resets the QPointer in m_Menu.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        LabelInstanceAction::AddLabelSectionMenu(menu, m_Labels, this,
                                                 [this](StudyLabelInstance* label) { labelClicked(label); });
        QAction* clear = menu->addAction(tr("Clear Selection"));
        connect(clear, &QAction::triggered, this, &PlotAreaLabelWidget::ClearSelection);
        m_Menu = menu;
        menu->popup(QCursor::pos());
    }
    update();
}

void PlotAreaLabelWidget::mouseMoveEvent(QMouseEvent* event)
{
    // In a move event button() is always Qt::NoButton; the held buttons are in buttons().
    if (event->buttons() & Qt::LeftButton) {
        m_Selection->SetEnd(event->x());
        update();
    }
}

void PlotAreaLabelWidget::mouseReleaseEvent(QMouseEvent* event)
{
    m_Selection->SetEnd(event->x());
}

void PlotAreaLabelWidget::paintEvent(QPaintEvent* event)
{
    // The panels come from the tile cache in either mode, so a drag repaints
    // pixels, not rows.
    PlotAreaWidget::paintEvent(event);
    QPainter painter(this);
    painter.setOpacity(0.4);
    // The selection is in pixels and needs no axis, so it is painted before the check that ends
    // the method without one.
    if (m_Selection->IsValid())
        m_Selection->Paint(painter, height());
    TimeAxis* axis = GetTimeAxis();
    if (!axis || !m_Labels)
        return;
    painter.setOpacity(0.2);
    const double startX = axis->GetStartPoint().x();
    for (int l = 0; l < m_Labels->GetLabelCount(); ++l) {
        const StudyLabelInstance* label = m_Labels->GetLabel(l);
        for (int s = 0; s < label->GetSectionCount(); ++s) {
            const QPair<int, int> section = label->GetSection(s);
            // Both pixels count from the axis start, so the offset goes into the left edge but
            // cancels out of the width: start 40 with pixels 100 and 160 gives x 140 and width 60.
            const float from = axis->IndexToPixel(section.first);
            const float to = axis->IndexToPixel(section.second);
            painter.fillRect(QRect(TimeAxis::SafeTruncate(startX + double(from)), 0,
                                   TimeAxis::SafeTruncate(double(to) - double(from)), height()),
                             label->GetColor());
        }
    }
}
