/*
 * Builds the window around the zoom scene, feeds it the data set and the chosen attribute, and
 * reports on its root graph. Statistics and chart both walk neighbouring handles in pairs and look
 * up the axis section between them under the left handle. A scene without a root graph is accepted
 * throughout and gives width 0 and no sections.
 */
#include "zoomscenewidget.h"

#include "TemporalLens/Visualizers/handlesplittimeaxis.h"
#include "TemporalLens/ZoomScene/zoomscene.h"
#include "TemporalLens/ZoomScene/zoomscenegraphitem.h"
#include "TemporalLens/ZoomScene/zoomscenehandle.h"

#include <QComboBox>
#include <QDebug>
#include <QGraphicsView>
#include <QPushButton>
#include <QToolBar>

ZoomSceneWidget::ZoomSceneWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent)
    : SceneStudyWidget(data, labels, tr("Zoom Scene"), parent)
{
    // Comes first because it creates m_Scene, which the calls and connections below dereference.
    CreateLayout();
    AddLabelCollectionWidget();
    m_Scene->SetDataSet(m_DataSet);

    QToolBar* stacks = addToolBar(tr("Stacks"));
    m_SaveStateButton = new QPushButton(tr("Save State"), stacks);
    stacks->addWidget(m_SaveStateButton);
    connect(m_SaveStateButton, &QPushButton::clicked, m_Scene, &ZoomScene::addGraph);
    // The activated signal fires only when the user picks an entry, not when code changes the
    // current index.
    connect(m_AttributeCombo, QOverload<int>::of(&QComboBox::activated), this,
            [this](int attribute) { m_Scene->SetDataAttribute(attribute); });
}

void ZoomSceneWidget::CreateLayout()
{
    m_Scene = new ZoomScene(m_Labels);
    m_View = PlaceSceneView(m_Scene);
}

void ZoomSceneWidget::SetDataSet(DataSet*)
{
    m_Scene->SetDataSet(m_DataSet);
}

double ZoomSceneWidget::VisWidth() const
{
    ZoomSceneGraphItem* graph = m_Scene->GetRootGraph();
    return graph ? AxisWidth(graph->GetTimeAxis()) : 0.0;
}

void ZoomSceneWidget::showStats()
{
    QStringList lines{tr("Vis Width: ") + Real(VisWidth()), tr("\nHandles: ")};
    if (ZoomSceneGraphItem* graph = m_Scene->GetRootGraph()) {
        const QList<ZoomSceneHandle*>& handles = graph->GetHandles();
        const QHash<ZoomSceneHandle*, TimeAxis*> sections = graph->GetTimeAxis()->GetSectionAxes();
        // A section lies between handles k - 1 and k, so n handles give n - 1 lines, numbered from
        // 1. Handles at rows 0, 40 and 100 report 40 items for section 1 and 60 for section 2. A
        // section without an axis is still listed, with width 0.
        for (int k = 1; k < handles.size(); ++k) {
            const TimeAxis* section = sections.value(handles.at(k - 1), nullptr);
            const int items = handles.at(k)->GetTimeIndex() - handles.at(k - 1)->GetTimeIndex();
            const int width = section ? TimeAxis::SafeTruncate(AxisWidth(section)) : 0;
            lines << SectionStatistics(k, items, width);
        }
    }
    ShowStatistics(lines);
}

void ZoomSceneWidget::showMultiChart()
{
    ZoomSceneGraphItem* graph = m_Scene->GetRootGraph();
    const TimeAxis* axis = graph ? graph->GetTimeAxis() : nullptr;
    const double start = axis ? axis->GetStartPoint().x() : 0.0;
    qDebug() << "visWidth: " << (axis ? axis->GetEndPoint().x() : 0.0) << start;
    DualScaleChartWidget* chart = OpenChart(TimeAxis::SafeTruncate(VisWidth()));
    QList<QPair<int, double>> points;
    if (graph) {
        const QList<ZoomSceneHandle*>& handles = graph->GetHandles();
        const QHash<ZoomSceneHandle*, TimeAxis*> sections = graph->GetTimeAxis()->GetSectionAxes();
        for (int k = 0; k + 1 < handles.size(); ++k) {
            const TimeAxis* section = sections.value(handles.at(k), nullptr);
            if (!section)
                continue;
            // Each section adds its two ends as (row, pixels from the axis start), so an inner
            // handle appears twice, once as an end and once as a start. With the axis starting at
            // 40, a section ending at x 240 gives 200.
            points << qMakePair(handles.at(k)->GetTimeIndex(), section->GetStartPoint().x() - start)
                   << qMakePair(handles.at(k + 1)->GetTimeIndex(), section->GetEndPoint().x() - start);
        }
    }
    AddChartSeries(chart, Qt::gray, points);
}

void ZoomSceneWidget::saveSVG()
{
    ExportScene(
        m_Scene, [this](bool enabled) { m_Scene->SetCacheEnabled(enabled); }, Qt::KeepAspectRatio);
}

void ZoomSceneWidget::FollowData(const DataChanges& changes)
{
    m_Scene->FollowData(changes);
}
