/*
 * Gives a binned plot its time axis, its selection by left drag, its label menu on the right
 * button and its cached picture. New data, bin size or attribute leads to RequestBuild, while
 * mouse input only changes the selection and repaints. The selection is held in pixels; opening
 * the menu turns it into a section of rows, which is kept in members until a label is picked and
 * labelClicked stores it there.
 */
#include "TemporalLens/Visualizers/Widgets/labelledbinplot.h"

#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/binnedplotpainter.h"
#include "TemporalLens/Widgets/labelinstanceaction.h"
#include "TemporalLens/rowfollow.h"
#include "TemporalLens/studylabelinstance.h"
#include "TemporalLens/temporaldatahelper.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/Utilities/plotselection.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

LabelledBinPlot::LabelledBinPlot(StudyLabelCollection* labels, QWidget* parent)
    : CachedPictureWidget(parent)
    , LabelWidgetHelper(labels)
    , m_Selection(std::make_unique<PlotSelection>())
    , m_Labels(labels)
    , m_TimeAxis(std::make_unique<TimeAxis>())
{
}

LabelledBinPlot::~LabelledBinPlot()
{
    // The menu is created without a parent and its actions call back into this plot, so an open
    // one has to go with it.
    if (m_Menu)
        delete m_Menu.data();
}

void LabelledBinPlot::SetDataSet(DataSet* dataSet)
{
    m_DataSet = dataSet;
    setAxis();
    RequestBuild();
}

void LabelledBinPlot::FollowData(const DataChanges& changes)
{
    // The selection is in pixels and would cover other rows once rows have come or gone; a change
    // of values alone leaves it standing.
    if (RowFollow::RowsMoved(changes))
        m_Selection->Clear();
    // The axis needs the new row count before the build is requested.
    setAxis();
    RequestBuild();
    update();
}

void LabelledBinPlot::SetBinSize(int binSize)
{
    // The tool bar's spin box starts at 1; a smaller size has no meaning.
    m_BinSize = std::max(binSize, 1);
    RequestBuild();
    update();
}

void LabelledBinPlot::SetDataAttribute(int dataAttr)
{
    m_Attribute = dataAttr;
    RequestBuild();
    update();
}

// Lays the axis along the bottom edge, from the left padding to the right border. It uses the
// widget's present size and row count, so it has to run again when either changes.
void LabelledBinPlot::setAxis()
{
    m_TimeAxis->SetStartPoint(QPointF(m_LeftPadding, height()));
    m_TimeAxis->SetEndPoint(QPointF(width(), height()));
    if (m_DataSet)
        m_TimeAxis->SetNumberOfItems(m_DataSet->GetItemCount());
}

void LabelledBinPlot::RepaintCache()
{
    // PaintPixmap supplies the picture and paintCache fills it; the widget then repaints with the
    // result.
    m_Cache = PaintPixmap([this](QPixmap* picture) { paintCache(picture); });
    update();
}

void LabelledBinPlot::labelClicked(StudyLabelInstance* label)
{
    // Works with the section stored when the menu opened, not with the current selection; a
    // negative bound means none has been stored.
    if (!label || m_SectionFrom < 0 || m_SectionTo < 0)
        return;
    label->AddSection(qMakePair(m_SectionFrom, m_SectionTo));
    m_Selection->Clear();
    update();
}

void LabelledBinPlot::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_Selection->Clear();
        // A press in the left padding starts at the axis: with the axis at 40, a press at 12
        // counts as 40.
        const double x = std::max<double>(event->x(), m_TimeAxis->GetStartPoint().x());
        m_Selection->SetActive(true);
        m_Selection->SetStart(x);
    } else if (event->button() == Qt::RightButton) {
        OpenMenu();
    }
    update();
}

void LabelledBinPlot::mouseMoveEvent(QMouseEvent* event)
{
    // A move event reports no button(), so the held buttons are tested.
    if (event->buttons() & Qt::LeftButton) {
        m_Selection->SetEnd(event->x());
        update();
    }
}

void LabelledBinPlot::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_Selection->SetEnd(event->x());
    update();
}

void LabelledBinPlot::OpenMenu()
{
    // Without a selection there is nothing to label: no menu, rather than
    // a section under pixel -1.
    QPair<int, int> section;
    const int rows = m_DataSet ? m_DataSet->GetItemCount() : 0;
    if (!BinnedPlotPainter::SectionOfSelection(*m_Selection, *m_TimeAxis, rows, section))
        return;
    m_SectionFrom = section.first;
    m_SectionTo = section.second;
    // Only one menu is tracked; an earlier one is deleted from the event loop, as it may still be
    // handling an event.
    if (m_Menu)
        m_Menu->deleteLater();
    auto* menu = new QMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    LabelInstanceAction::AddLabelSectionMenu(menu, m_Labels, this,
                                             [this](StudyLabelInstance* label) { labelClicked(label); });
    m_Menu = menu;
    // popup() returns at once, which is why the menu lives on the heap and the section in members.
    menu->popup(QCursor::pos());
}

// Leaves the grouping of rows into columns to TemporalDataHelper, which gets the bin size and a
// function from row to x on this widget. Without a data set it is asked for 0 rows.
std::vector<int> LabelledBinPlot::ColumnEdges(int columns) const
{
    const int rows = m_DataSet ? m_DataSet->GetItemCount() : 0;
    TimeAxis* axis = m_TimeAxis.get();
    const double start = axis->GetStartPoint().x();
    return TemporalDataHelper::ColumnEdges(0, rows, columns, m_LeftPadding, m_BinSize,
                                           [axis, start](int row) { return start + double(axis->IndexToPixel(row)); });
}

void LabelledBinPlot::PaintSelection(QPainter& painter)
{
    if (!m_Selection->IsValid())
        return;
    painter.setOpacity(0.4);
    m_Selection->Paint(painter, height());
    // Back to full opacity, or whatever the caller draws next would be see-through too.
    painter.setOpacity(1.0);
}

// Paints the label sections at 0.2, fainter than the selection's 0.4, and leaves the painter at
// full opacity whatever it had before.
void LabelledBinPlot::PaintBands(QPainter& painter, int top, int height)
{
    painter.setOpacity(0.2);
    BinnedPlotPainter::PaintLabelBands(painter, m_Labels, *m_TimeAxis, top, height);
    painter.setOpacity(1.0);
}
