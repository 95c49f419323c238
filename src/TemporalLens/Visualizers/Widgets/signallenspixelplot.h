#ifndef SIGNALLENSPIXELPLOT_H
#define SIGNALLENSPIXELPLOT_H

#include "TemporalLens/Visualizers/Widgets/lensregionwidget.h"
#include "TemporalLens/Visualizers/pixelbinpainter.h"

#include <memory>

// A pixel plot of one attribute with a lens: the rows left of the lens, in
// it and right of it are each binned to their maximum per column and scaled
// to 0..1 on their own, so each region spans the whole colour scale; inside
// the lens the attribute's line is drawn over faded columns. The bottom 10
// pixels show the labelled sections, widened with the lens.
class SignalLensPixelPlot : public LensRegionWidget
{
    Q_OBJECT
public:
    explicit SignalLensPixelPlot(StudyLabelCollection* labels, QWidget* parent = nullptr);
    ~SignalLensPixelPlot() override;

    // The painters of the last binning: left (the whole width without a
    // lens), lens and right.
    const PixelBinPainter& GetLeftPainter() const { return m_Painters[0]; }
    const PixelBinPainter& GetLensPainter() const { return m_Painters[1]; }
    const PixelBinPainter& GetRightPainter() const { return m_Painters[2]; }
    // The normalised values of a region's columns (0 left, 1 lens, 2 right).
    const double* GetRegionValues(int region) const { return m_Values[region].get(); }

    // Regions, lens line, label bands and outlines, without background.
    void PaintWidget(QPainter& painter) override;

protected:
    void PaintPicture(QPainter& painter) override;
    void BinRegions(const LensRegionLayout& regions, const bool rebin[3]) override;
    void PaintOverlay(QPainter& painter) override;

private:
    void PaintRegions(QPainter& painter);
    void PaintOutlines(QPainter& painter);

    PixelBinPainter m_Painters[3];
    std::unique_ptr<double[]> m_Values[3];
};

#endif // SIGNALLENSPIXELPLOT_H
