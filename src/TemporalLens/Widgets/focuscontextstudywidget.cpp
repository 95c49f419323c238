/*
 * Sets the focus-and-context view into the study frame and supplies its statistics, mapping chart
 * and export. Widths are taken from the time axes of the plots rather than from the widgets. The
 * focus rows are read from the focus plot at each call, so the figures follow the current pick
 * without a copy kept here.
 */
#include "focuscontextstudywidget.h"

#include "TemporalLens/Widgets/focusandcontextwidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/selectionplotlabelwidget.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QComboBox>
#include <QPainter>

FocusContextStudyWidget::FocusContextStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent)
    : BaseUserWidget(data, labels, parent)
    , m_View(new FocusAndContextWidget(labels))
{
    setWindowTitle(tr("Focus & Context Graph"));
    PlaceView(m_View);
    if (m_DataSet)
        m_View->SetDataSet(m_DataSet);
    AddLabelCollectionWidget();
    connect(m_AttributeCombo, QOverload<int>::of(&QComboBox::activated), m_View,
            &FocusAndContextWidget::SetDataAttribute);
}

double FocusContextStudyWidget::ContextWidth() const
{
    return AxisWidth(m_View->GetContextPlot()->GetTimeAxis());
}

void FocusContextStudyWidget::showStats()
{
    const double width = ContextWidth();
    SelectionPlotLabelWidget* focus = m_View->GetFocusPlot();
    // The focus plot shows the rows [from, to) over its own axis.
    const int focusRows = focus->GetFrom() >= 0 && focus->GetTo() >= 0 ? focus->GetTo() - focus->GetFrom() : 0;
    ShowStatistics(
        {tr("Vis Width: ") + Real(width), tr("Top Items Per Pixel: ") + Real(double(ItemsPerPixel(ItemCount(), width))),
         tr("Bottom Items Per Pixel: ") + Real(double(ItemsPerPixel(focusRows, AxisWidth(focus->GetTimeAxis()))))});
}

void FocusContextStudyWidget::showMultiChart()
{
    const int width = TimeAxis::SafeTruncate(ContextWidth());
    DualScaleChartWidget* chart = OpenWholeDataChart(width);
    SelectionPlotLabelWidget* focus = m_View->GetFocusPlot();
    // Adds the focus stretch as a line over the full width: rows 200 to 300 at a width of 500 give
    // the points (200, 0) and (300, 500), steeper than a line spreading more rows over the same
    // pixels.
    if (focus->GetFrom() >= 0 && focus->GetTo() >= 0)
        AddChartSeries(chart, Qt::blue, {qMakePair(focus->GetFrom(), 0.0), qMakePair(focus->GetTo(), double(width))});
}

void FocusContextStudyWidget::saveSVG()
{
    QString fileName;
    QSize size;
    if (!AskExport(QString(), &fileName, &size))
        return;
    const QSize previous = m_View->size();
    m_View->resize(size);
    WriteExport(fileName, size, QRect(0, 0, size.width(), size.height()), [this](QPainter& painter) {
        // The two plots are child widgets, so DrawChildren is needed for them to appear in the
        // file. The resize before this call lets the layout fit them to the export size.
        m_View->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    });
    m_View->resize(previous);
    m_View->update();
}

void FocusContextStudyWidget::FollowData(const DataChanges& changes)
{
    m_View->FollowData(changes);
}
