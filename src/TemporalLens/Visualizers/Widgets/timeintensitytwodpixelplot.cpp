/*
 * Shows the cell grid as a pixmap that is built once and then blitted on each paint. A changed
 * data set size or intensity function requests a build; computeBin makes the normalised grid and
 * its two counts, and asks for the cache to be repainted. paintCache draws the cells into that
 * pixmap, and paintEvent lays the selection, label bands and frame over it. PaintWidget draws the
 * picture straight to a given painter instead. The grid is owned here and has to be freed with the
 * column count it was built with.
 */
#include "TemporalLens/Visualizers/Widgets/timeintensitytwodpixelplot.h"

#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/binnedplotpainter.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QPixmap>

// Off unless asked for: the cell values come on every paint.
Q_LOGGING_CATEGORY(lcTwoDPixels, "kelvora.temporallens.twodpixels", QtInfoMsg)

TimeIntensityTwoDPixelPlot::TimeIntensityTwoDPixelPlot(StudyLabelCollection* labels, QWidget* parent)
    : LabelledBinPlot(labels, parent)
{
}

TimeIntensityTwoDPixelPlot::~TimeIntensityTwoDPixelPlot()
{
    ReleaseGrid();
}

void TimeIntensityTwoDPixelPlot::ReleaseGrid()
{
    // m_XBins must still be the count this grid was built with, so release before changing it. The
    // null pointer then tells the paint methods there is nothing to draw.
    TemporalDataHelper::FreeGrid(m_Grid, m_XBins);
    m_Grid = nullptr;
}

void TimeIntensityTwoDPixelPlot::SetIntensityFunction(int intensityFunction)
{
    SetIntensityFunction(TemporalDataHelper::Intensity_Functions(intensityFunction));
}

void TimeIntensityTwoDPixelPlot::SetIntensityFunction(TemporalDataHelper::Intensity_Functions intensityFunction)
{
    m_Function = intensityFunction;
    RequestBuild();
    update();
}

void TimeIntensityTwoDPixelPlot::computeBin()
{
    // Without a data set the old grid and its counts stay together unchanged.
    if (!m_DataSet)
        return;
    ReleaseGrid();
    // A width of 800 with padding 50 and bins of 5 pixels gives 150 columns; a height of 310 gives
    // 100 cells in each.
    const int xBins = BinnedPlotPainter::BinCount(width(), m_LeftPadding, m_BinSize);
    const int yBins = BinnedPlotPainter::CellRows(height());
    TemporalDataHelper helper;
    helper.SetDataSet(m_DataSet);
    // Every row, each column holding the rows a line view of this width
    // draws in it, down its cells.
    setAxis();
    m_Grid = TemporalDataHelper::NormalizeArray(helper.Get2DMinimumGrid(m_Attribute, ColumnEdges(xBins), yBins), xBins,
                                                yBins);
    // Grid and counts change together before the repaint, because painting and the next release
    // index the grid by them.
    m_XBins = xBins;
    m_YBins = yBins;
    RepaintCache();
}

void TimeIntensityTwoDPixelPlot::LogCells() const
{
    // Tested before the loops so that a paint with logging off doesn't walk the cells. The grid
    // itself is not tested: callers do that first.
    if (!lcTwoDPixels().isDebugEnabled())
        return;
    for (int x = 0; x < std::min(m_XBins, 10); ++x)
        for (int y = 0; y < m_YBins; ++y)
            qCDebug(lcTwoDPixels) << m_Grid[x][y];
}

void TimeIntensityTwoDPixelPlot::paintCache(QPixmap* pixmap)
{
    qCDebug(lcTwoDPixels) << "paintCache";
    QPainter painter(pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(pixmap->rect(), Qt::white);
    qCDebug(lcTwoDPixels) << "paintCache1";
    if (m_Grid) {
        qCDebug(lcTwoDPixels) << "paintCach2";
        LogCells();
        BinnedPlotPainter::PaintCells(painter, m_Grid, m_XBins, m_YBins, m_LeftPadding, m_BinSize);
        // The bands take the bottom 10 pixels, which CellRows left free: at height 310 the cells
        // end at y = 299 and the bands start at 300.
        PaintBands(painter, height() - BinnedPlotPainter::kLabelStrip, BinnedPlotPainter::kLabelStrip);
    }
    BinnedPlotPainter::Outline(painter, QPointF(m_LeftPadding, 0), QPointF(width() - 2, height() - 2));
}

void TimeIntensityTwoDPixelPlot::PaintWidget(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), Qt::white);
    BinnedPlotPainter::Outline(painter, QPointF(m_LeftPadding, 0), QPointF(width() - 2, height() - 2));
    qCDebug(lcTwoDPixels) << "paintCache1";
    if (m_Grid) {
        qCDebug(lcTwoDPixels) << "paintCach2";
        LogCells();
        BinnedPlotPainter::PaintCells(painter, m_Grid, m_XBins, m_YBins, m_LeftPadding, m_BinSize);
        PaintBands(painter, height() - BinnedPlotPainter::kLabelStrip, BinnedPlotPainter::kLabelStrip);
    }
    painter.setPen(Qt::black);
    // This second frame has its bottom edge at height - 11, the last row above the label strip, so
    // it closes off the cells alone.
    BinnedPlotPainter::Outline(painter, QPointF(m_LeftPadding, 0), QPointF(width() - 2, height() - 11));
}

void TimeIntensityTwoDPixelPlot::paintEvent(QPaintEvent*)
{
    if (!m_Cache)
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, *m_Cache);
    // Drawn over the blitted pixmap, so a changing selection needs no new cells.
    PaintSelection(painter);
    PaintBands(painter, height() - BinnedPlotPainter::kLabelStrip, BinnedPlotPainter::kLabelStrip);
    painter.setPen(Qt::black);
    BinnedPlotPainter::Outline(painter, QPointF(m_LeftPadding, 0), QPointF(width() - 2, height() - 11));
}

void TimeIntensityTwoDPixelPlot::resizeEvent(QResizeEvent*)
{
    setAxis();
    // Both cell counts follow from the widget's size, so a resize needs a new grid and not just a
    // repaint.
    RequestBuild();
}
