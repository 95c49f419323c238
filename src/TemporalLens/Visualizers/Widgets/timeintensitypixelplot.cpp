/*
 * Reduces an attribute to one value per bin and paints the bins as coloured columns above a strip
 * of label bands. computeBin fills m_Bins and has the cached pixmap repainted through paintCache;
 * paintEvent then copies the pixmap and adds what lies over it. PaintWidget draws the same plot
 * straight to a given painter, without the pixmap.
 */
#include "TemporalLens/Visualizers/Widgets/timeintensitypixelplot.h"

#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/binnedplotpainter.h"

#include <QPainter>
#include <QPixmap>

TimeIntensityPixelPlot::TimeIntensityPixelPlot(StudyLabelCollection* labels, QWidget* parent)
    : LabelledBinPlot(labels, parent)
{
}

void TimeIntensityPixelPlot::SetIntensityFunction(int intensityFunction)
{
    // The number is cast unchecked; computeBin makes no bins for a value other than its three
    // known functions.
    SetIntensityFunction(TemporalDataHelper::Intensity_Functions(intensityFunction));
}

void TimeIntensityPixelPlot::SetIntensityFunction(TemporalDataHelper::Intensity_Functions intensityFunction)
{
    m_Function = intensityFunction;
    RequestBuild();
    update();
}

void TimeIntensityPixelPlot::computeBin()
{
    if (!m_DataSet)
        return;
    m_Bins.reset();
    const int n = BinnedPlotPainter::BinCount(width(), m_LeftPadding, m_BinSize);
    TemporalDataHelper helper;
    helper.SetDataSet(m_DataSet);
    // Every row, in the column a line view of this width draws it in.
    setAxis();
    const bool known = m_Function == TemporalDataHelper::Maximum || m_Function == TemporalDataHelper::Minimum
                       || m_Function == TemporalDataHelper::Average;
    double* bins = known ? helper.GetBinnedItems(m_Function, m_Attribute, ColumnEdges(n)) : nullptr;
    // An unknown function gives no bins: the plot shows its outline only.
    m_BinCount = bins ? n : 0;
    // Scales the values in place, before m_Bins takes ownership of the array.
    if (bins)
        TemporalDataHelper::NormalizeValues(bins, n);
    m_Bins.reset(bins);
    RepaintCache();
}

void TimeIntensityPixelPlot::paintCache(QPixmap* pixmap)
{
    QPainter painter(pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(pixmap->rect(), Qt::white);
    BinnedPlotPainter::Outline(painter, QPointF(m_LeftPadding, 0), QPointF(width() - 2, height() - 2));
    // Without bins the white ground and the outline are all that is painted.
    if (m_Bins) {
        BinnedPlotPainter::PaintBins(painter, m_Bins.get(), m_BinCount, m_LeftPadding, m_BinSize, height());
        PaintBands(painter, height() - BinnedPlotPainter::kLabelStrip, BinnedPlotPainter::kLabelStrip);
    }
}

void TimeIntensityPixelPlot::PaintWidget(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), Qt::white);
    if (!m_Bins)
        return;
    BinnedPlotPainter::PaintBins(painter, m_Bins.get(), m_BinCount, m_LeftPadding, m_BinSize, height());
    PaintBands(painter, height() - BinnedPlotPainter::kLabelStrip, BinnedPlotPainter::kLabelStrip);
    // Drawn after the bins here, so that they do not cover it.
    BinnedPlotPainter::Outline(painter, QPointF(m_LeftPadding, 0), QPointF(width() - 2, height() - 2));
    painter.setPen(Qt::black);
    // The lower edge of the columns, just above the label strip: at a height of 100 the strip
    // starts at 90 and this line runs at 89.
    BinnedPlotPainter::Outline(painter, QPointF(m_LeftPadding, 0), QPointF(width() - 2, height() - 11));
}

void TimeIntensityPixelPlot::paintEvent(QPaintEvent*)
{
    if (!m_Cache)
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, *m_Cache);
    // The bands come after the selection, so a labelled section stays visible over it.
    PaintSelection(painter);
    PaintBands(painter, height() - BinnedPlotPainter::kLabelStrip, BinnedPlotPainter::kLabelStrip);
    painter.setPen(Qt::black);
    BinnedPlotPainter::Outline(painter, QPointF(m_LeftPadding, 0), QPointF(width() - 2, height() - 11));
}

void TimeIntensityPixelPlot::resizeEvent(QResizeEvent*)
{
    // computeBin sets the axis too, but returns early without a data set; here it follows the new
    // size even then.
    setAxis();
    RequestBuild();
}
