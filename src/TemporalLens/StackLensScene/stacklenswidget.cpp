/*
 * Puts the stack lens scene into the study frame, wires its controls to it, and reads the levels
 * back for statistics and charts. The constructor's order matters: the scene has to exist before
 * the tool bar connects to it, and the mirror setting is passed on before the first levels are
 * made. For both reports a section is the stretch between two neighbouring handles of a level's
 * axis, looked up by its left handle.
 */
#include "stacklenswidget.h"

#include "TemporalLens/StackLensScene/stacklensgraphitem.h"
#include "TemporalLens/StackLensScene/stacklenshandle.h"
#include "TemporalLens/StackLensScene/stacklensscene.h"
#include "TemporalLens/Visualizers/lineplotlabel.h"
#include "TemporalLens/Widgets/dualscalechartwidget.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsView>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>

StackLensWidget::StackLensWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent)
    : SceneStudyWidget(data, labels, tr("Stack Lens"), parent)
{
    CreateLayout();
    AddLabelCollectionWidget();
    CreateStackToolBar();
    m_Scene->SetDataSet(m_DataSet);
    // QComboBox::activated fires on a user's choice only, so setting the combo's index from code
    // does not reach the scene.
    connect(m_AttributeCombo, QOverload<int>::of(&QComboBox::activated), this,
            [this](int attribute) { m_Scene->SetDataAttribute(attribute); });
}

void StackLensWidget::CreateLayout()
{
    m_Scene = new StackLensScene(m_Labels);
    m_View = PlaceSceneView(m_Scene);
}

void StackLensWidget::CreateStackToolBar()
{
    m_AddStackButton = new QPushButton(tr("Add Stack"), this);
    connect(m_AddStackButton, &QPushButton::clicked, m_Scene, &StackLensScene::addStackLevel);
    m_MirrorCheckBox = new QCheckBox(tr("Mirror Markers"), this);
    connect(m_MirrorCheckBox, &QCheckBox::toggled, m_Scene, &StackLensScene::mirrorParentHandles);
    // toggled fires only on a change, so the starting state is handed over once by hand.
    m_Scene->mirrorParentHandles(m_MirrorCheckBox->isChecked());
    QToolBar* stacks = addToolBar(tr("Tools"));
    stacks->addWidget(m_AddStackButton);
    stacks->addWidget(m_MirrorCheckBox);
}

void StackLensWidget::SetDataSet(DataSet*)
{
    // The levels always show the data set the window was made with.
    m_Scene->SetDataSet(m_DataSet);
}

double StackLensWidget::VisWidth() const
{
    const QList<StackLensGraphItem*>* levels = m_Scene->GetLevels();
    // The width of the first level stands for all of them; without levels it is 0.
    return levels->isEmpty() ? 0.0 : AxisWidth(levels->first()->GetTimeAxis());
}

void StackLensWidget::showStats()
{
    QStringList lines{tr("Vis Width: ") + Real(VisWidth())};
    int number = 1;
    for (StackLensGraphItem* level : *m_Scene->GetLevels()) {
        lines << tr("Stack ") + QString::number(number++) + tr(":") + tr("\nHandles: ");
        StackLensTimeAxis* axis = level->GetTimeAxis();
        const QList<StackLensHandle*>* handles = axis->GetStackHandleCollection();
        // Without a handle collection the level keeps its heading line but lists no sections.
        if (!handles)
            continue;
        const auto sections = axis->GetSectionAxes();
        // Starts at 1 because each section needs a left and a right handle: indices 0, 40 and 100
        // give section 1 with 40 rows and section 2 with 60.
        for (int j = 1; j < handles->size(); ++j) {
            const TimeAxis* section = sections.value(handles->at(j - 1));
            // value() gives null for a handle without a section axis; the section is still listed,
            // with width 0, so the numbering keeps its order.
            const int width = section ? TimeAxis::SafeTruncate(AxisWidth(section)) : 0;
            lines << SectionStatistics(j, handles->at(j)->GetTimeIndex() - handles->at(j - 1)->GetTimeIndex(), width);
        }
    }
    ShowStatistics(lines);
}

void StackLensWidget::showMultiChart()
{
    // Every chart gets the first level's width, which keeps the levels comparable.
    const int width = TimeAxis::SafeTruncate(VisWidth());
    int number = 1;
    for (StackLensGraphItem* level : *m_Scene->GetLevels()) {
        DualScaleChartWidget* chart = OpenChart(width);
        chart->setWindowTitle(tr("Level - ") + QString::number(number++));
        StackLensTimeAxis* axis = level->GetTimeAxis();
        const QList<StackLensHandle*>* handles = axis->GetStackHandleCollection();
        if (!handles) {
            // An undivided level is one even scale: a straight line from row 0 at x 0 to the row
            // count at the full width.
            AddChartSeries(chart, Qt::gray, {qMakePair(0, 0.0), qMakePair(ItemCount(), VisWidth())});
            continue;
        }
        const double start = axis->GetStartPoint().x();
        const auto sections = axis->GetSectionAxes();
        QList<QPair<int, double>> points;
        for (int j = 1; j < handles->size(); ++j) {
            const TimeAxis* section = sections.value(handles->at(j - 1));
            // Unlike in the statistics, a section without an axis is left out, as it has no x to
            // plot.
            if (!section)
                continue;
            // Each section adds its two ends as row against distance from the axis start, so a
            // steeper piece means more pixels per row. Rows 40 to 100 drawn from x 150 to 450 on
            // an axis starting at 10 give (40, 140) and (100, 440).
            points << qMakePair(handles->at(j - 1)->GetTimeIndex(), section->GetStartPoint().x() - start)
                   << qMakePair(handles->at(j)->GetTimeIndex(), section->GetEndPoint().x() - start);
        }
        AddChartSeries(chart, Qt::gray, points);
    }
}

void StackLensWidget::saveSVG()
{
    // The export is handed the cache switch, since a cached level would enter the drawing as a
    // picture and not as lines.
    ExportScene(
        m_Scene, [this](bool enabled) { m_Scene->SetCacheEnabled(enabled); }, Qt::IgnoreAspectRatio);
}

void StackLensWidget::FollowData(const DataChanges& changes)
{
    m_Scene->FollowData(changes);
}
