/*
 * Lays a lens time axis over the whole plot, bins the regions the lens cuts it into, and fits the
 * attribute's line over the lens pixels. computeBin drives this: setAxis places the axis, the lens
 * and the line panel, then the regions are laid out and compared by key with the last binning, and
 * BinRegions in the subclass is told which ones to compute. m_Binned therefore has to match the
 * values the subclass holds, and DataSetReplaced clears it when the data is replaced. Painting
 * puts the selection, the subclass's overlay and the focus frame over the cached picture.
 */
#include "TemporalLens/Visualizers/Widgets/lensregionwidget.h"

#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/binnedplotpainter.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"

#include <QPainter>
#include <algorithm>

namespace {

// The lens panel: the attribute's line without its value axis.
LinePlot* NewLensLine()
{
    // The caller takes ownership; the base class constructor puts the panel into its unique_ptr.
    auto* plot = new LinePlot(0);
    plot->SetShowVerticalAxis(false);
    return plot;
}

} // namespace

// The axis is created here, ahead of the delegated constructor, because the base class, the lens
// setter and m_Axis all need the same object and m_Axis is initialised only after the base.
LensRegionWidget::LensRegionWidget(StudyLabelCollection* labels, int lensColumnFactor, bool lensGrid, QWidget* parent)
    : LensRegionWidget(labels, lensColumnFactor, lensGrid, new NonLinearAxis(), parent)
{
}

LensRegionWidget::LensRegionWidget(StudyLabelCollection* labels, int lensColumnFactor, bool lensGrid,
                                   NonLinearAxis* axis, QWidget* parent)
    : LensPlotWidget(
        labels, NewLensLine(), axis,
        [axis](int first, int last, int width, bool centred) { axis->SetLens(first, last, width, centred); }, parent)
    , m_Axis(axis)
    , m_LensColumnFactor(lensColumnFactor)
    , m_LensGrid(lensGrid)
{
    // The panel's axis ends where its width does: exactly at the lens end.
    Plot()->SetRightPadding(-5);
    // Focus by click and by Tab lets the arrow keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setAxis();
}

LensRegionWidget::~LensRegionWidget() = default;

void LensRegionWidget::SetBinSize(int binSize)
{
    // Columns are at least one pixel wide: 0 or -3 becomes 1.
    m_BinSize = std::max(binSize, 1);
    SetupPlotZoom();
}

void LensRegionWidget::SetIntensityFunction(int intensityFunction)
{
    m_IntensityFunction = intensityFunction;
    SetupPlotZoom();
}

void LensRegionWidget::SetIntensityFunction(TemporalDataHelper::Intensity_Functions intensityFunction)
{
    // The cast selects the int overload; without it this function would call itself endlessly.
    SetIntensityFunction(int(intensityFunction));
}

void LensRegionWidget::GetLensDataIndex(int& start, int& end)
{
    start = GetModel().GetZoomStartIndex();
    end = GetModel().GetZoomEndIndex();
}

void LensRegionWidget::GetLensPixelIndex(double& start, double& end)
{
    start = GetModel().GetLensStartPixel();
    end = GetModel().GetLensEndPixel();
}

void LensRegionWidget::setAxis()
{
    const int h = height();
    // Without a data set the axis is still laid out, over zero rows, so the constructor can call
    // this.
    const int items = GetDataSet() ? GetDataSet()->GetItemCount() : 0;
    m_Axis->SetStartPoint(QPointF(GetLeftPadding(), h));
    m_Axis->SetEndPoint(QPointF(width(), h));
    m_Axis->SetNumberOfItems(items);
    SignalLensModel& model = Model();
    model.SetAxis(m_Axis.get());
    if (!model.HasLens())
        return;
    // Ordered by the model: the regions and the line read the rows in order.
    model.ApplyLens();
    const double p = model.GetLensStartPixel();
    const double q = model.GetLensEndPixel();
    LinePlot* line = Plot();
    if (line->GetAxisType() != GetAxisType())
        line->SetAxisType(GetAxisType());
    // With the right padding of -5 the panel's axis ends at left padding plus width. A lens from
    // 200 to 500 gives a padding of 200 and a width of 300, so the line ends at 500.
    line->SetLeftPadding(TimeAxis::SafeTruncate(p));
    line->SetSize(float(h), float(q - p));
}

void LensRegionWidget::computeBin()
{
    // The axis and lens come first, since the layout below reads the lens pixels they produce.
    setAxis();
    DataSet* data = GetDataSet();
    if (!data)
        return;
    const SignalLensModel& model = GetModel();
    m_Regions = LensRegions(width(), GetLeftPadding(), m_BinSize, m_LensColumnFactor, data->GetItemCount(),
                            model.GetZoomStartIndex(), model.GetZoomEndIndex(), model.GetLensStartPixel(),
                            model.GetLensEndPixel());
    // Every row in the column the lens axis draws it in.
    NonLinearAxis* axis = m_Axis.get();
    const double start = axis->GetStartPoint().x();
    // IndexToPixel counts from the start of the axis, so the start is added to get a widget x: a
    // start of 40 and an offset of 12.5 give 52.5.
    RegionEdges(m_Regions, [axis, start](int row) { return start + double(axis->IndexToPixel(row)); });
    // The order left, lens, right is the index shared by rebin, m_Binned and BinRegions.
    const LensRegion* layout[3] = {&m_Regions.left, &m_Regions.lens, &m_Regions.right};
    bool rebin[3];
    for (int r = 0; r < 3; ++r) {
        // Without a lens only the left region exists. The other two get a blank key and are marked
        // to rebin, but are not counted as binnings.
        const bool exists = r == 0 || m_Regions.hasLens;
        const LensRegionKey key = exists ? KeyOfRegion(data, GetDataAttribute(), *layout[r]) : LensRegionKey();
        // Compared before the new key overwrites the old one. If moving the lens leaves the left
        // columns on the same rows, rebin[0] is false and the subclass keeps its values.
        rebin[r] = !exists || key != m_Binned[r];
        m_Binned[r] = key;
        m_RegionBinnings += exists && rebin[r] ? 1 : 0;
    }
    BinRegions(m_Regions, rebin);
}

void LensRegionWidget::DataSetReplaced()
{
    // The keys are built from the data set pointer, the attribute and the region, so new contents
    // behind the same pointer could otherwise pass for values already binned.
    for (LensRegionKey& key : m_Binned)
        key = LensRegionKey();
}

void LensRegionWidget::paintEvent(QPaintEvent*)
{
    const QPixmap* cache = GetCachedPicture();
    if (!cache)
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, *cache);
    PlotSelection selection = GetModel().GetSelection();
    if (selection.IsValid()) {
        painter.setOpacity(0.4);
        selection.Paint(painter, height());
        painter.setOpacity(1.0);
    }
    // The lens frame and edge markers that the base class paints itself are left to the subclass
    // here. Opacity is back at 1.0 by now, and the focus frame goes on top.
    PaintOverlay(painter);
    PaintFocus(painter);
}

void LensRegionWidget::PaintLensFrame(QPainter& painter, int top, int height, int shorten)
{
    if (!GetModel().LensShown())
        return;
    // The frame follows the stored edges, which move live while dragged.
    const double p = GetModel().GetLensStartPixel();
    const double q = GetModel().GetLensEndPixel();
    painter.setPen(QPen(Qt::black));
    painter.setBrush(Qt::NoBrush);
    // A lens 300 pixels wide with shorten = 1 gives a frame 299 wide.
    painter.drawRect(TimeAxis::SafeTruncate(p), top, TimeAxis::SafeTruncate(q - p) - shorten, height);
}

void LensRegionWidget::PaintLabelBands(QPainter& painter, int top, int height)
{
    painter.setOpacity(0.2);
    BinnedPlotPainter::PaintLabelBands(painter, m_HelperLabels, *m_Axis, top, height);
    painter.setOpacity(1.0);
}

void LensRegionWidget::PaintPanel(QPainter& painter)
{
    const SignalLensModel& model = GetModel();
    // A lens over a single row has no line to draw.
    if (model.GetZoomEndIndex() <= model.GetZoomStartIndex())
        return;
    // The rows are set at every paint because the lens may have moved since the last one; a lens
    // over rows 7 to 7 has already returned above.
    Plot()->SetDataRange(model.GetZoomStartIndex(), model.GetZoomEndIndex());
    Plot()->Paint(painter, m_LensGrid);
}
