#include "TemporalLens/Visualizers/Widgets/timeintensityriverplot.h"

#include "DataHandler/dataset.h"
#include "DataHandler/missingsamples.h"
#include "TemporalLens/Visualizers/binnedplotpainter.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

TimeIntensityRiverPlot::TimeIntensityRiverPlot(StudyLabelCollection* labels, QWidget* parent)
    : LabelledBinPlot(labels, parent)
    , m_ValueAxis(std::make_unique<VerticalAxis>(-1))
{
}

TimeIntensityRiverPlot::~TimeIntensityRiverPlot() = default;

void TimeIntensityRiverPlot::SetDataAttribute(int dataAttr)
{
    m_Attribute = dataAttr;
    m_ValueAxis->SetAttributeID(dataAttr);
    RequestBuild();
    update();
}

void TimeIntensityRiverPlot::PlaceAxes()
{
    m_ValueAxis->SetEndPoint(QPointF(m_LeftPadding, 9));
    m_ValueAxis->SetStartPoint(QPointF(m_LeftPadding, height() - 9));
    setAxis();
}

void TimeIntensityRiverPlot::FitAxisPadding()
{
    const int padding = std::max(m_LeastPadding, m_ValueAxis->RequiredPadding(fontMetrics()));
    if (padding == m_LeftPadding)
        return;
    m_LeftPadding = padding;
    PlaceAxes();
}

void TimeIntensityRiverPlot::computeBin()
{
    if (!m_DataSet)
        return;
    const bool valid = m_Attribute >= 0 && m_Attribute < m_DataSet->GetAttributeCount();
    // A column of nothing but missing samples has no range to scale to:
    // the plot says so in place of an axis of the largest float.
    m_HasValues = MissingSamples::ColumnHasValues(m_DataSet, m_Attribute);
    m_ValueAxis->SetLabel(valid ? m_DataSet->GetAttributeName(m_Attribute) : QString());
    m_ValueAxis->SetMaximum(m_HasValues ? m_DataSet->GetAxisMax(m_Attribute) : 0.0);
    m_ValueAxis->SetMinimum(m_HasValues ? m_DataSet->GetAxisMin(m_Attribute) : 0.0);
    // The bins fill what the numbers and the name leave of the width.
    FitAxisPadding();
    setAxis();
    const int n = BinnedPlotPainter::BinCount(width(), m_LeftPadding, m_BinSize);
    TemporalDataHelper helper;
    helper.SetDataSet(m_DataSet);
    // The three series of the same columns from one pass over the rows:
    // every row, in the column a line view of this width draws it in.
    helper.FillBinSeries(m_Attribute, ColumnEdges(n), m_Series);
    m_HasSeries = true;
    m_BinCount = n;
    RepaintCache();
}

void TimeIntensityRiverPlot::PaintGrid(QPainter& painter)
{
    BinnedPlotPainter::PaintGrid(painter, m_LeftPadding, m_TimeAxis->GetStartPoint().x(), m_TimeAxis->GetEndPoint().x(),
                                 m_ValueAxis->GetEndPoint().y(), m_ValueAxis->GetStartPoint().y(), height());
}

void TimeIntensityRiverPlot::PaintWidget(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), Qt::white);
    BinnedPlotPainter::Outline(painter, QPointF(m_LeftPadding, 0), QPointF(width() - 2, height() - 2));
    PaintGrid(painter);
    BinnedPlotPainter::Outline(painter, QPointF(m_LeftPadding, 9), QPointF(width() - 2, height() - 10));
    if (!m_HasSeries)
        return;
    if (!m_HasValues) {
        const QRectF area(QPointF(m_LeftPadding, 9), QPointF(width() - 2, height() - 10));
        BinnedPlotPainter::PaintNoValues(painter, area, m_ValueAxis->GetLabel());
        return;
    }
    m_ValueAxis->Paint(painter);
    painter.setPen(QPen(Qt::black));
    BinnedPlotPainter::DrawRiver(painter, m_Series.maxima.data(), m_Series.minima.data(), m_Series.averages.data(),
                                 m_BinCount, m_LeftPadding, m_BinSize, *m_ValueAxis);
}

void TimeIntensityRiverPlot::paintCache(QPixmap* pixmap)
{
    QPainter painter(pixmap);
    // The numbers are drawn in the font their room was measured with.
    painter.setFont(font());
    PaintWidget(painter);
}

void TimeIntensityRiverPlot::paintEvent(QPaintEvent*)
{
    if (!m_Cache)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawPixmap(0, 0, *m_Cache);
    PaintSelection(painter);
    PaintBands(painter, 0, height() - 1);
}

void TimeIntensityRiverPlot::resizeEvent(QResizeEvent*)
{
    PlaceAxes();
    RequestBuild();
}

void TimeIntensityRiverPlot::changeEvent(QEvent* event)
{
    LabelledBinPlot::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        RequestBuild();
}
