/*
 * Hosts a zoomable plot in a study window and feeds it one attribute at a time: a choice in the
 * combo box or a change of the data set ends in ShowAttribute, which replaces the plotted column.
 * Statistics and chart take their width from the plot's current time axis. Export resizes the live
 * scroll area for a moment, renders it and puts the old size back.
 */
#include "zoomstudywidget.h"

#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/rowfollow.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotarealabelwidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotzoomwidget.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QComboBox>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

ZoomStudyWidget::ZoomStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent)
    : BaseUserWidget(data, labels, parent)
    , m_View(new PlotZoomWidget(labels))
{
    setWindowTitle(tr("Zoom Graph"));
    PlaceView(m_View);
    if (m_DataSet)
        m_View->SetDataSet(m_DataSet);
    AddLabelCollectionWidget();
    PlotZoomWidget* view = m_View;
    // The activated signal comes from a choice by the user, even of the entry already shown, and
    // not from an index set in code.
    connect(m_AttributeCombo, QOverload<int>::of(&QComboBox::activated), this,
            [view](int attribute) { ShowAttribute(view, attribute); });
}

double ZoomStudyWidget::ZoomAxisWidth() const
{
    return AxisWidth(m_View->GetPlot()->GetTimeAxis());
}

void ZoomStudyWidget::showStats()
{
    ShowStatistics(WidthStatistics(ZoomAxisWidth()));
}

void ZoomStudyWidget::showMultiChart()
{
    const int width = TimeAxis::SafeTruncate(ZoomAxisWidth());
    DualScaleChartWidget* chart = OpenChart(width);
    TimeAxis* axis = m_View->GetPlot()->GetTimeAxis();
    if (!axis)
        return;
    // The bar's value is taken as the left edge of the view in plot pixels and its own width as
    // the view's width: value 300 and width 500 ask for the rows at pixels 300 and 800.
    const QScrollBar* bar = m_View->GetScrollArea()->horizontalScrollBar();
    const int first = std::max(0, axis->PixelToIndex(float(bar->value())));
    const int last = axis->PixelToIndex(float(bar->value() + bar->width()));
    AddChartSeries(chart, Qt::gray, {qMakePair(first, 0.0), qMakePair(last, double(width))});
}

void ZoomStudyWidget::saveSVG()
{
    QString fileName;
    QSize size;
    if (!AskExport(QStringLiteral("path"), &fileName, &size))
        return;
    QScrollArea* scroll = m_View->GetScrollArea();
    // The drawing is what the scroll area shows. The plot keeps painting
    // only the tiles in view (told the view's new extent), rather than every
    // tile of a plot zoomed up to 500 times the view's width: the same
    // picture without hundreds of megabytes of tiles.
    const QSize previous = scroll->size();
    scroll->resize(size);
    m_View->resizeLinePlotWidget();
    m_View->updateSelection();
    WriteExport(fileName, size, QRect(0, 0, size.width(), size.height()), [scroll](QPainter& painter) {
        scroll->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    });
    // The widget rendered is the one on screen, so its size and the plot's layout are restored
    // before control returns to the event loop.
    scroll->resize(previous);
    m_View->resizeLinePlotWidget();
    m_View->updateSelection();
}

void ZoomStudyWidget::FollowData(const DataChanges& changes)
{
    FollowData(m_View, m_AttributeCombo->currentIndex(), changes);
}

void ZoomStudyWidget::ShowAttribute(PlotZoomWidget* view, int attribute)
{
    DataSet* data = view->GetPlot()->GetDataSet();
    // A combo box without a current entry reports -1, which ends here and leaves the plot as it
    // is.
    if (!data || attribute < 0 || attribute >= data->GetAttributeCount())
        return;
    view->GetPlot()->ClearAndAddPlot(attribute);
    view->GetPlot()->RepaintCache();
}

void ZoomStudyWidget::FollowData(PlotZoomWidget* view, int attribute, const DataChanges& changes)
{
    PlotAreaLabelWidget* plot = view->GetPlot();
    QScrollBar* bar = view->GetScrollArea()->horizontalScrollBar();
    // The row at the left edge of the view, to keep it there.
    TimeAxis* axis = plot->GetTimeAxis();
    // Read before ShowAttribute replaces the plot, while the axis still describes the old rows; -1
    // means there is no position to restore.
    const int shown = axis && changes.RowsChanged() ? axis->PixelToIndex(float(bar->value())) : -1;
    ShowAttribute(view, attribute);
    axis = plot->GetTimeAxis();
    if (shown < 0 || !axis)
        return;
    // A negative answer falls back to row 0. An axis starting at 40 and a row 260 pixels along it
    // set the bar to 300, which setValue limits to the bar's range.
    const int row = std::max(RowFollow::Row(changes, std::max(shown, 0)), 0);
    bar->setValue(TimeAxis::SafeTruncate(axis->GetStartPoint().x() + double(axis->IndexToPixel(row))));
}
