/*
 * Paints one attribute as columns of colour in up to three regions, left of a lens, inside it and
 * right of it. BinRegions turns each region's rows into one scaled maximum per column and passes
 * the array to that region's painter. PaintRegions calls computeBin before it draws the painters,
 * and both PaintPicture and PaintWidget go through it. PaintOverlay adds the lens frame, edge
 * markers, labels and outlines without touching the columns.
 */
#include "TemporalLens/Visualizers/Widgets/signallenspixelplot.h"

#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/binnedplotpainter.h"

#include <QPainter>

SignalLensPixelPlot::SignalLensPixelPlot(StudyLabelCollection* labels, QWidget* parent)
    : LensRegionWidget(labels, 1, true, parent)
{
}

SignalLensPixelPlot::~SignalLensPixelPlot() = default;

void SignalLensPixelPlot::BinRegions(const LensRegionLayout& regions, const bool rebin[3])
{
    TemporalDataHelper helper;
    helper.SetDataSet(GetDataSet());
    const LensRegion* layout[3] = {&regions.left, &regions.lens, &regions.right};
    // A widget lower than the label strip gets a column height of 0, not a negative one.
    const int columnHeight = std::max(height() - BinnedPlotPainter::kLabelStrip, 0);
    for (int r = 0; r < 3; ++r) {
        PixelBinPainter& painter = m_Painters[r];
        // The lens and right regions exist only with a lens.
        if (r > 0 && !regions.hasLens) {
            // The painter is emptied before the array is released, so it is not left with the
            // address of freed values.
            painter.SetValues(nullptr, 0, GetBinSize());
            m_Values[r].reset();
            continue;
        }
        const LensRegion& region = *layout[r];
        const int count = region.Columns();
        // The maximum of each column, always: the columns show peaks. A
        // region whose bins did not change keeps its scaled values.
        if (rebin[r] || !m_Values[r]) {
            m_Values[r].reset(helper.GetBinnedItems(TemporalDataHelper::Maximum, GetDataAttribute(), region.edges));
            TemporalDataHelper::NormalizeValues(m_Values[r].get(), count);
        }
        // Passed on even when the values were kept, because a region can move or change its column
        // width without being binned again.
        painter.SetValues(m_Values[r].get(), count, region.columnWidth);
        painter.SetXOffset(region.xOffset);
        painter.SetSize(width(), columnHeight);
    }
}

void SignalLensPixelPlot::PaintRegions(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    computeBin();
    if (!GetDataSet())
        return;
    m_Painters[0].Paint(painter);
    if (!HasLens())
        return;
    // The lens columns are faint so that the line drawn over them at full opacity stays readable.
    painter.setOpacity(double(0.2f));
    m_Painters[1].Paint(painter);
    painter.setOpacity(1.0);
    PaintPanel(painter);
    m_Painters[2].Paint(painter);
}

void SignalLensPixelPlot::PaintOutlines(QPainter& painter)
{
    painter.setPen(QPen(Qt::black));
    painter.setBrush(Qt::NoBrush);
    // For a height of 100 this outline ends at y = 89, above the label strip, while the outer one
    // ends at 98.
    BinnedPlotPainter::Outline(painter, QPointF(GetLeftPadding(), 0), QPointF(width() - 2, height() - 11));
}

void SignalLensPixelPlot::PaintPicture(QPainter& painter)
{
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(Qt::black));
    BinnedPlotPainter::Outline(painter, QPointF(GetLeftPadding(), 0), QPointF(width() - 2, height() - 2));
    PaintRegions(painter);
}

void SignalLensPixelPlot::PaintWidget(QPainter& painter)
{
    // PaintRegions changes the render hint and opacity; the restore keeps both from reaching the
    // labels and outlines.
    painter.save();
    PaintRegions(painter);
    painter.restore();
    PaintLabelBands(painter, height() - BinnedPlotPainter::kLabelStrip, BinnedPlotPainter::kLabelStrip);
    painter.setPen(QPen(Qt::black));
    BinnedPlotPainter::Outline(painter, QPointF(GetLeftPadding(), 0), QPointF(width() - 2, height() - 2));
    PaintOutlines(painter);
}

void SignalLensPixelPlot::PaintOverlay(QPainter& painter)
{
    PaintLensFrame(painter, 0, height() - 1, 1);
    PaintEdgeMarkers(painter);
    PaintLabelBands(painter, height() - BinnedPlotPainter::kLabelStrip, BinnedPlotPainter::kLabelStrip);
    PaintOutlines(painter);
}
