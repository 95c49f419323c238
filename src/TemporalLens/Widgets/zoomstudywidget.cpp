#include "zoomstudywidget.h"

#include "Visualizers/TimeIntensityGraph/Widgets/plotarealabelwidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotzoomwidget.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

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
    scroll->resize(previous);
    m_View->resizeLinePlotWidget();
    m_View->updateSelection();
}
