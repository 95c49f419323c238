/*
 * Counts a data set's rows into a grid of pixel columns by value bands and paints it as one image.
 * The setters, FollowData and a resize only ask the base class for a build; BuildPicture then runs
 * computeBin, and paintEvent draws the finished m_Picture without touching the data.
 */
#include "TemporalLens/Visualizers/Widgets/temporalrivervisualiser.h"

#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/binnedplotpainter.h"
#include "TemporalLens/temporaldatahelper.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QPainter>
#include <algorithm>

TemporalRiverVisualiser::TemporalRiverVisualiser(QWidget* parent)
    : CachedPictureWidget(parent)
{
}

TemporalRiverVisualiser::~TemporalRiverVisualiser()
{
    ReleaseGrid();
}

void TemporalRiverVisualiser::ReleaseGrid()
{
    // The grid is freed by its column count, so m_XSize must still be the one it was made with;
    // computeBin stores the new size only after this call.
    TemporalDataHelper::FreeGrid(m_Grid, m_XSize);
    m_Grid = nullptr;
}

void TemporalRiverVisualiser::SetDataAttribute(int attr)
{
    m_Attribute = attr;
    RequestBuild();
}

void TemporalRiverVisualiser::SetDataSet(DataSet* dataSet)
{
    m_DataSet = dataSet;
    RequestBuild();
}

void TemporalRiverVisualiser::FollowData(const DataChanges&)
{
    RequestBuild();
}

void TemporalRiverVisualiser::SetLeftPlotPadding(int padding)
{
    m_LeftPadding = padding;
    RequestBuild();
}

void TemporalRiverVisualiser::SetXBinSize(int binSize)
{
    m_XBinSize = binSize;
    RequestBuild();
}

void TemporalRiverVisualiser::SetYBinSize(int binSize)
{
    m_YBinSize = binSize;
    RequestBuild();
}

void TemporalRiverVisualiser::computeBin()
{
    // Without a data set the grid and the picture stay as they are.
    if (!m_DataSet)
        return;
    ReleaseGrid();
    // A padding wider than the widget gives 0 columns, not a negative count. With a width of 500
    // and a padding of 60 the picture has 440 columns, and the 60 pixels to its right stay white.
    const int xSize = std::max(width() - m_LeftPadding, 0);
    const int ySize = std::max(height(), 0);
    TemporalDataHelper helper;
    helper.SetDataSet(m_DataSet);
    // Every row, in the column a line over the picture's width (a time axis
    // from x = 0 to the width) draws it in.
    TimeAxis axis;
    axis.SetStartPoint(QPointF(0, ySize));
    axis.SetEndPoint(QPointF(xSize, ySize));
    axis.SetNumberOfItems(m_DataSet->GetItemCount());
    const std::vector<int> edges = TemporalDataHelper::ColumnEdges(
        0, m_DataSet->GetItemCount(), xSize, 0.0, 1.0, [&axis](int row) { return double(axis.IndexToPixel(row)); });
    m_Grid = helper.Get2DBinnedItems(m_Attribute, edges, ySize);
    m_XSize = xSize;
    m_YSize = ySize;
    m_Picture = BinnedPlotPainter::DensityImage(m_Grid, m_XSize, m_YSize);
    CountRebuild();
}

void TemporalRiverVisualiser::BuildPicture()
{
    computeBin();
    update();
}

void TemporalRiverVisualiser::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), Qt::white);
    // Column 0 at x = 0: the padding shortens the picture, it does not shift it.
    if (!m_Picture.isNull())
        painter.drawImage(0, 0, m_Picture);
}

void TemporalRiverVisualiser::resizeEvent(QResizeEvent*)
{
    RequestBuild();
}
