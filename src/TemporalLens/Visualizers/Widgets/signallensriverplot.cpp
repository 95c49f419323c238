/*
 * Paints one attribute as rivers of maximum, minimum and average in up to three regions, with a
 * value axis at the left. BinRegions fills m_Series and passes the arrays to the painters.
 * PaintRiver first places the axes, then calls computeBin, then sizes, shifts and draws each
 * painter. PaintPicture and PaintWidget both use it and differ in whether the lens outline is
 * drawn, while PaintOverlay adds frame, markers and labels on their own.
 */
#include "TemporalLens/Visualizers/Widgets/signallensriverplot.h"

#include "DataHandler/dataset.h"
#include "DataHandler/missingsamples.h"
#include "TemporalLens/Visualizers/binnedplotpainter.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"

#include <QPainter>

namespace {

// Lens columns are this many bin sizes wide.
constexpr int kLensColumns = 4;
// The value span runs from y = 9 to height - 9.
constexpr int kSpanPadding = 9;

} // namespace

SignalLensRiverPlot::SignalLensRiverPlot(StudyLabelCollection* labels, QWidget* parent)
    : LensRegionWidget(labels, kLensColumns, false, parent)
    , m_ValueAxis(std::make_unique<VerticalAxis>(-1))
{
}

SignalLensRiverPlot::~SignalLensRiverPlot() = default;

// Brings the axis up to date with the current data set and attribute before returning it. Without
// a data set, or with an attribute out of range, only the attribute ID changes and the old label
// and limits stay.
VerticalAxis* SignalLensRiverPlot::ValueAxis()
{
    DataSet* data = GetDataSet();
    const int attribute = GetDataAttribute();
    m_ValueAxis->SetAttributeID(attribute);
    if (data && attribute >= 0 && attribute < data->GetAttributeCount()) {
        // A column without values has no range (PaintRiver says so).
        const bool values = MissingSamples::ColumnHasValues(data, attribute);
        m_ValueAxis->SetLabel(data->GetAttributeName(attribute));
        m_ValueAxis->SetMaximum(values ? data->GetAxisMax(attribute) : 0.0);
        m_ValueAxis->SetMinimum(values ? data->GetAxisMin(attribute) : 0.0);
    }
    return m_ValueAxis.get();
}

// The axis starts at the bottom and ends at the top, since y grows downwards: a height of 200
// gives a start at 191 and an end at 9.
void SignalLensRiverPlot::UpdateValueAxis()
{
    m_ValueAxis->SetEndPoint(QPointF(GetLeftPadding(), kSpanPadding));
    m_ValueAxis->SetStartPoint(QPointF(GetLeftPadding(), height() - kSpanPadding));
    ValueAxis();
}

void SignalLensRiverPlot::BinRegions(const LensRegionLayout& regions, const bool rebin[3])
{
    DataSet* data = GetDataSet();
    const int attribute = GetDataAttribute();
    // A data set must be present here. An attribute out of range is accepted and gives the range 0
    // to 0.
    const bool valid = attribute >= 0 && attribute < data->GetAttributeCount();
    // The bands are scaled to the data range, while the value axis shows the
    // axis range (an override when one is set).
    const double minimum = valid ? data->GetMinValue(attribute) : 0.0;
    const double maximum = valid ? data->GetMaxValue(attribute) : 0.0;
    TemporalDataHelper helper;
    helper.SetDataSet(data);
    const LensRegion* layout[3] = {&regions.left, &regions.lens, &regions.right};
    for (int r = 0; r < 3; ++r) {
        // The lens and right regions exist only with a lens. The three
        // series of a region come from one pass over its rows, and the
        // regions do not overlap: the nine series read each row once. The
        // series are filled in place, so a move allocates nothing.
        if (r > 0 && !regions.hasLens)
            helper.FillBinSeries(attribute, std::vector<int>(), m_Series[r]);
        else if (rebin[r])
            helper.FillBinSeries(attribute, layout[r]->edges, m_Series[r]);
        RiverBandPainter& painter = m_Painters[r];
        // One count serves all three series, so the maxima, minima and averages of a region must
        // have equal lengths.
        const int count = int(m_Series[r].maxima.size());
        const double columnWidth = layout[r]->columnWidth;
        // An empty series is passed as a null pointer, because data() of an empty vector need not
        // be null.
        const bool any = count > 0;
        painter.SetMaximumValues(any ? m_Series[r].maxima.data() : nullptr, count, columnWidth);
        painter.SetMinimumValues(any ? m_Series[r].minima.data() : nullptr, count, columnWidth);
        painter.SetAverageValues(any ? m_Series[r].averages.data() : nullptr, count, columnWidth);
        painter.SetRange(minimum, maximum);
    }
}

void SignalLensRiverPlot::PaintRiver(QPainter& painter, bool lensOutline)
{
    const int w = width();
    const int h = height();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(Qt::black));
    BinnedPlotPainter::Outline(painter, QPointF(GetLeftPadding(), 0), QPointF(w - 2, h - 2));
    // Both axes must be placed before the grid, which takes its extent from their end points.
    setAxis();
    UpdateValueAxis();
    const NonLinearAxis& axis = *GetLensAxis();
    BinnedPlotPainter::PaintGrid(painter, GetLeftPadding(), axis.GetStartPoint().x(), axis.GetEndPoint().x(),
                                 m_ValueAxis->GetEndPoint().y(), m_ValueAxis->GetStartPoint().y(), h);
    painter.setPen(QPen(Qt::black));
    BinnedPlotPainter::Outline(painter, QPointF(GetLeftPadding(), kSpanPadding), QPointF(w - 2, h - 10));
    computeBin();
    if (!GetDataSet())
        return;
    // The message uses the label that UpdateValueAxis set above. Background, grid and outline are
    // already drawn at this point and stay visible.
    if (!MissingSamples::ColumnHasValues(GetDataSet(), GetDataAttribute())) {
        const QRectF area(QPointF(GetLeftPadding(), kSpanPadding), QPointF(w - 2, h - 10));
        BinnedPlotPainter::PaintNoValues(painter, area, m_ValueAxis->GetLabel());
        return;
    }
    const double p = GetModel().GetLensStartPixel();
    const double q = GetModel().GetLensEndPixel();
    RiverBandPainter& left = m_Painters[0];
    // With a width of 800 and a lens from 300 to 500, the left painter gets size 300, the lens
    // painter 200 at offset 300 and the right painter 300 at offset 500. Without a lens the left
    // painter gets the full width.
    left.SetSize(TimeAxis::SafeTruncate(HasLens() ? p : w), h);
    left.SetXOffset(GetLeftPadding());
    left.Paint(painter);
    if (HasLens()) {
        // The line goes down first and the faint river over it. Opacity must be back at 1 before
        // the right region and the value axis are drawn.
        PaintPanel(painter);
        painter.setOpacity(double(0.2f));
        m_Painters[1].SetSize(TimeAxis::SafeTruncate(q - p), h);
        m_Painters[1].SetXOffset(TimeAxis::SafeTruncate(p));
        m_Painters[1].Paint(painter);
        painter.setOpacity(1.0);
        m_Painters[2].SetSize(TimeAxis::SafeTruncate(w - q), h);
        m_Painters[2].SetXOffset(TimeAxis::SafeTruncate(q));
        m_Painters[2].Paint(painter);
    }
    if (lensOutline) {
        // Aliased, as the frame on screen.
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Starting at y = 9 with a height of h - 19, the frame ends at h - 10, the lower edge of
        // the inner outline: for h = 200, 9 + 181 = 190.
        PaintLensFrame(painter, kSpanPadding, h - 10 - kSpanPadding, 0);
        painter.setRenderHint(QPainter::Antialiasing, true);
    }
    // Painted last, so that the rivers do not cover the axis.
    m_ValueAxis->Paint(painter);
}

void SignalLensRiverPlot::PaintPicture(QPainter& painter)
{
    PaintRiver(painter, false);
}

void SignalLensRiverPlot::PaintWidget(QPainter& painter)
{
    painter.save();
    PaintRiver(painter, true);
    painter.restore();
}

void SignalLensRiverPlot::PaintOverlay(QPainter& painter)
{
    PaintLensFrame(painter, kSpanPadding, height() - 10 - kSpanPadding, 0);
    PaintEdgeMarkers(painter);
    PaintLabelBands(painter, 0, height() - 1);
}

void SignalLensRiverPlot::resizeEvent(QResizeEvent* event)
{
    // Qt has already applied the new size when this handler runs, so height() is current and the
    // base class finds the axis in its new place.
    UpdateValueAxis();
    LensRegionWidget::resizeEvent(event);
}
