#ifndef SIGNALLENSRIVERPLOT_H
#define SIGNALLENSRIVERPLOT_H

#include "TemporalLens/Visualizers/Widgets/lensregionwidget.h"
#include "TemporalLens/Visualizers/riverbandpainter.h"

#include <memory>

class VerticalAxis;

// The river plot of one attribute with a lens: each of the three regions
// shows its own maximum-minimum river with the maximum, minimum and average
// lines, scaled to the attribute's data range; the lens's columns are four
// bin sizes wide and its river lies faint over the attribute's line. The
// value axis at the left padding shows the attribute's axis range. Labelled
// sections show over the full height. A column of nothing but missing
// samples is a gap in a river; a column without any value has no range,
// and the plot says so in place of rivers and axis.
class SignalLensRiverPlot : public LensRegionWidget
{
    Q_OBJECT
public:
    explicit SignalLensRiverPlot(StudyLabelCollection* labels, QWidget* parent = nullptr);
    ~SignalLensRiverPlot() override;

    const RiverBandPainter& GetLeftPainter() const { return m_Painters[0]; }
    const RiverBandPainter& GetLensPainter() const { return m_Painters[1]; }
    const RiverBandPainter& GetRightPainter() const { return m_Painters[2]; }
    // The three series of a region's columns (0 left, 1 lens, 2 right).
    const TemporalDataHelper::BinSeries& GetRegionSeries(int region) const { return m_Series[region]; }
    const VerticalAxis& GetValueAxis() const { return *m_ValueAxis; }

    // Background, grid, rivers, lens line and outline, value axis: the
    // picture without label bands.
    void PaintWidget(QPainter& painter) override;

protected:
    VerticalAxis* ValueAxis() override;
    void PaintPicture(QPainter& painter) override;
    void BinRegions(const LensRegionLayout& regions, const bool rebin[3]) override;
    void PaintOverlay(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PaintRiver(QPainter& painter, bool lensOutline);
    void UpdateValueAxis();

    RiverBandPainter m_Painters[3];
    TemporalDataHelper::BinSeries m_Series[3];
    std::unique_ptr<VerticalAxis> m_ValueAxis;
};

#endif // SIGNALLENSRIVERPLOT_H
