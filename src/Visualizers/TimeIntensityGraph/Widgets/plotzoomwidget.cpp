/*
 * Sizes a plot to a multiple of its scroll area's width and tells it which pixel span is in sight.
 * A zoom change goes through resizeLinePlotWidget, which resizes the plot and repaints its tiles.
 * Scrolling and changes of the scroll range go to SetVisibleRange, which decides the tiles worth
 * painting.
 */
#include "Visualizers/TimeIntensityGraph/Widgets/plotzoomwidget.h"

#include "Visualizers/TimeIntensityGraph/Widgets/plotarealabelwidget.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

PlotZoomWidget::PlotZoomWidget(StudyLabelCollection* labels, QWidget* parent)
    : QWidget(parent)
    , m_Labels(labels)
{
    auto* layout = new QVBoxLayout(this);
    m_Zoom = new ZoomWidget(this);
    connect(m_Zoom, &ZoomWidget::ValueChanged, this, &PlotZoomWidget::resizeLinePlotWidget);
    m_Zoom->setMaximumWidth(400);
    m_Zoom->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_Zoom->SetMinimum(1);
    m_Zoom->SetMaximum(500);
    m_Zoom->SetSingleStep(1);
    layout->addWidget(m_Zoom);

    m_Scroll = new QScrollArea(this);
    m_Scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_Scroll->setMinimumHeight(180);
    layout->addWidget(m_Scroll);

    m_Plot = new PlotAreaLabelWidget(labels, m_Scroll);
    m_Plot->SetPaintVisibleOnly(true);
    m_Plot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_Plot->SetRightPadding(30);
    m_Scroll->setWidget(m_Plot);
    resizeLinePlotWidget();

    QScrollBar* bar = m_Scroll->horizontalScrollBar();
    connect(bar, &QScrollBar::sliderMoved, this, &PlotZoomWidget::updateSelection);
    connect(bar, &QScrollBar::valueChanged, this, &PlotZoomWidget::updateSelection);
    connect(bar, &QScrollBar::rangeChanged, this, &PlotZoomWidget::sliderRange);
    m_Plot->RepaintCache();
}

void PlotZoomWidget::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    m_Plot->SetDataSet(data);
    m_Plot->AddPlot(0);
    m_Plot->RepaintCache();
}

void PlotZoomWidget::resizeLinePlotWidget()
{
    const float w = float(m_Scroll->width());
    const float h = float(m_Scroll->height());
    const float zoom = float(m_Zoom->GetValue());
    // At zoom 3 in a scroll area 805 wide and 420 high the plot becomes 2400 by 400 pixels.
    // SetSize discards the tiles, so RepaintCache has to follow it.
    m_Plot->SetSize(int(zoom * (w - 5.0f)), int(h - 20.0f));
    m_Plot->RepaintCache();
}

void PlotZoomWidget::sliderRange(int from, int to)
{
    // A range of 0 to 0 leaves nothing to scroll, so -1, -1 takes the place of a pixel span.
    if (from == 0 && to == 0)
        m_Plot->SetVisibleRange(-1, -1);
    else
        updateSelection();
}

void PlotZoomWidget::updateSelection()
{
    QScrollBar* bar = m_Scroll->horizontalScrollBar();
    const int v = bar->value();
    // The bar's value is the plot's x at the left edge of the view: value 500 with a bar 800 wide
    // gives 500 to 1300.
    m_Plot->SetVisibleRange(v, v + bar->width());
}
