/*
 * Puts the chrono lens scene into the study frame and reports on what it shows. CreateLayout makes
 * the scene and its view before the first overview is added; later data, column and export
 * requests are handed to the scene. Statistics and chart read the latest overview and its lens
 * table, so lenses on earlier overviews are not listed.
 */
#include "chronolenswidget.h"

#include "TemporalLens/ChronoLenseScene/chronolensscene.h"
#include "TemporalLens/ChronoLenseScene/lensgraphitem.h"
#include "TemporalLens/Visualizers/lineplotlabel.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QComboBox>
#include <QGraphicsView>
#include <QPainter>
#include <QStyle>

ChronoLensWidget::ChronoLensWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent)
    : SceneStudyWidget(data, labels, tr("ChronoLense"), parent)
{
    CreateLayout();
    // activated is sent when the user picks an entry, not when code changes the index, so filling
    // the combo box does not reach the scene.
    connect(m_AttributeCombo, QOverload<int>::of(&QComboBox::activated), this,
            [this](int attribute) { m_Scene->SetDataAttribute(attribute); });
}

void ChronoLensWidget::CreateLayout()
{
    m_Scene = new ChronoLensScene(m_Labels);
    m_View = PlaceSceneView(m_Scene);
    AddLabelCollectionWidget();
    m_Scene->SetDataSet(m_DataSet);
    // A lens's arrows reach past the overview's edges and widen the scene:
    // the scroll bars that brings must not cover the lens bars along the
    // overview's bottom, nor its right edge.
    const int bar = m_View->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_View);
    const int frame = 2 * m_View->frameWidth();
    if (ChronoLensGraph* graph = m_Scene->GetGraph()) {
        const QSize overview = graph->boundingRect().size().toSize();
        // For the 800 x 200 overview, a 16 px scroll bar and a 1 px frame on each side give at
        // least 818 x 218.
        m_View->setMinimumSize(overview.width() + bar + frame, overview.height() + bar + frame);
    }
}

void ChronoLensWidget::SetDataSet(DataSet* data)
{
    m_Scene->SetDataSet(data);
}

double ChronoLensWidget::VisWidth() const
{
    ChronoLensGraph* graph = m_Scene->GetGraph();
    return graph ? AxisWidth(graph->GetPlot()->GetTimeAxis()) : 0.0;
}

void ChronoLensWidget::showStats()
{
    QStringList lines = WidthStatistics(VisWidth());
    if (ChronoLensGraph* graph = m_Scene->GetGraph()) {
        int number = 1;
        for (const ChronoLensGraph::LensTable::Entry& entry : graph->GetLenses().Entries()) {
            const LensGraphItem* lens = entry.second;
            const int items = lens->GetTo() - lens->GetFrom();
            const int width = TimeAxis::SafeTruncate(AxisWidth(lens->GetPlot()->GetTimeAxis()));
            lines << PartStatistics(tr("Lens "), number++, items, width);
        }
    }
    ShowStatistics(lines);
}

void ChronoLensWidget::showMultiChart()
{
    const int width = TimeAxis::SafeTruncate(VisWidth());
    DualScaleChartWidget* chart = OpenChart(width);
    // The gray line leads from row 0 at pixel 0 to the item count at the full axis width, as the
    // measure for the lenses.
    AddChartSeries(chart, Qt::gray, {qMakePair(0, 0.0), qMakePair(ItemCount(), double(width))});
    ChronoLensGraph* graph = m_Scene->GetGraph();
    if (!graph)
        return;
    // Lens positions count from the overview's edge, so the padding is taken off to count from its
    // axis. A lens at x 140 with a 200 px axis and a padding of 40 runs from 100 to 300.
    const int padding = graph->GetPlot()->GetLeftPadding();
    for (const ChronoLensGraph::LensTable::Entry& entry : graph->GetLenses().Entries()) {
        const LensGraphItem* lens = entry.second;
        const int x = TimeAxis::SafeTruncate(lens->x());
        const int w = TimeAxis::SafeTruncate(AxisWidth(lens->GetPlot()->GetTimeAxis()));
        AddChartSeries(
            chart, Qt::blue,
            {qMakePair(lens->GetFrom(), double(x - padding)), qMakePair(lens->GetTo(), double(x + w - padding))});
    }
}

void ChronoLensWidget::saveSVG()
{
    ExportScene(
        m_Scene, [this](bool enabled) { m_Scene->SetCacheEnabled(enabled); }, Qt::KeepAspectRatio);
}

void ChronoLensWidget::FollowData(const DataChanges& changes)
{
    m_Scene->FollowData(changes);
}
