/*
 * Shows a stack of zoom levels in a scroll area, with a transparent-to-layout cue layer laid over
 * the window. The root level holds the data and leads to the other levels through GetZoomLevels;
 * the cue layer reads the root and is repainted when the levels ask for it or scroll. The window's
 * own work is keeping that layer in place, charting the levels and painting both parts into one
 * export.
 */
#include "stackzoomstudywidget.h"

#include "TemporalLens/Visualizers/Widgets/stackzoomcueswidget.h"
#include "TemporalLens/Visualizers/Widgets/stackzoomselectionplotwidget.h"
#include "TemporalLens/Visualizers/Widgets/stackzoomvisualiser.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

StackZoomStudyWidget::StackZoomStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent)
    : BaseUserWidget(data, labels, parent)
{
    setWindowTitle(tr("Stack Zoom Graph"));
    m_ScrollArea = new QScrollArea();
    m_ScrollArea->setMinimumHeight(500);
    // The root level is stretched to the viewport; saveSVG has to switch this off for a while.
    m_ScrollArea->setWidgetResizable(true);
    PlaceView(m_ScrollArea);
    m_CentralLayout->setContentsMargins(0, 0, 0, 0);
    m_CentralLayout->setSpacing(0);

    m_RootLevel = new StackZoomVisualiser(labels, Qt::white, m_ScrollArea);
    m_RootLevel->setMinimumHeight(150);
    m_RootLevel->GetPlotWidget()->SetRightPadding(37);
    // The scroll area takes ownership of the root level here.
    m_ScrollArea->setWidget(m_RootLevel);
    m_RootLevel->SetDataSet(m_DataSet);
    m_RootLevel->SetDataAttribute(0);

    // A child of the window, not of the scroll area, so that it does not scroll away; it is in no
    // layout, hence the manual placing in resizeEvent.
    m_Cues = new StackZoomCuesWidget(m_RootLevel, this);
    connect(m_RootLevel, &StackZoomVisualiser::forceUpdate, m_Cues, QOverload<>::of(&QWidget::update));
    // The arrows follow the levels when they scroll.
    for (QScrollBar* bar : {m_ScrollArea->verticalScrollBar(), m_ScrollArea->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, m_Cues, QOverload<>::of(&QWidget::update));
    connect(m_AttributeCombo, QOverload<int>::of(&QComboBox::activated), m_RootLevel,
            &StackZoomVisualiser::SetDataAttribute);
    m_StatsButton->setEnabled(false);
    m_StatsButton->setToolTip(tr("The stack zoom has no statistics"));
    AddLabelCollectionWidget();
}

void StackZoomStudyWidget::resizeEvent(QResizeEvent* event)
{
    BaseUserWidget::resizeEvent(event);
    m_Cues->setGeometry(rect());
    // Keeps the layer above its sibling widgets, which would otherwise cover the arrows.
    m_Cues->raise();
}

void StackZoomStudyWidget::showStats() {}

void StackZoomStudyWidget::showMultiChart()
{
    const auto axisWidth = [](StackZoomVisualiser* level) {
        return TimeAxis::SafeTruncate(AxisWidth(level->GetPlotWidget()->GetTimeAxis()));
    };
    DualScaleChartWidget* chart = OpenWholeDataChart(axisWidth(m_RootLevel));
    // Depth first: a level, then the levels zoomed from it.
    QList<StackZoomVisualiser*> pending = m_RootLevel->GetZoomLevels();
    while (!pending.isEmpty()) {
        StackZoomVisualiser* level = pending.takeFirst();
        const double x = double(level->x());
        // Two points make the level's line: its first row at its left edge and its last row at its
        // right edge. Rows 100 to 200 at x 40 with width 300 run from (100, 40) to (200, 340).
        AddChartSeries(chart, Qt::gray,
                       {qMakePair(level->GetFirst(), x), qMakePair(level->GetLast(), x + double(axisWidth(level)))});
        // Putting the new levels in front gives the depth-first order: with A and B pending and A1
        // zoomed from A, the visits are A, A1, B.
        pending = level->GetZoomLevels() + pending;
    }
}

void StackZoomStudyWidget::saveSVG()
{
    QString fileName;
    QSize size;
    if (!AskExport(QString(), &fileName, &size))
        return;
    const QSize rootSize = m_RootLevel->size();
    const QSize cuesSize = m_Cues->size();
    // The scroll area would fit the levels back to its viewport at once.
    m_ScrollArea->setWidgetResizable(false);
    m_RootLevel->resize(size);
    m_Cues->resize(size);
    // Vector lines in the drawing rather than the levels' cached pictures.
    m_RootLevel->SetCachedPainting(false);
    WriteExport(fileName, size, m_RootLevel->rect(), [this](QPainter& painter) {
        m_RootLevel->render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        // Shifts only the arrows up, as the levels are already painted by now.
        painter.translate(0, -30);
        m_Cues->Paint(&painter);
    });
    m_RootLevel->SetCachedPainting(true);
    m_Cues->resize(cuesSize);
    m_RootLevel->resize(rootSize);
    // Comes last, since the scroll area takes over the root level's size again from here.
    m_ScrollArea->setWidgetResizable(true);
}

void StackZoomStudyWidget::FollowData(const DataChanges& changes)
{
    m_RootLevel->FollowData(changes);
}
