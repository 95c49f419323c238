#ifndef LENSREGIONWIDGET_H
#define LENSREGIONWIDGET_H

#include "TemporalLens/Visualizers/Widgets/lensplotwidget.h"
#include "TemporalLens/Visualizers/lensregions.h"
#include "TemporalLens/temporaldatahelper.h"

#include <memory>

// What the two binned lens views share: a lens time axis of their own from
// the left padding to the right edge, cut by the lens into three regions
// that are binned on their own (LensRegions), and the attribute's line drawn
// inside the lens by the panel of LensPlotWidget, laid over the lens pixels.
// The lens, the selection, the menu, the edge drags and the keys are
// LensPlotWidget's (an edge dragged past the other one swaps with it).
//
// Every rebuild re-applies the lens and bins the regions whose columns
// changed (LensRegionKey): a region whose columns stay on the same rows
// keeps its values. Each column holds the rows the lens axis draws in it, so
// every row is drawn, where the line would be. A binning reads each row at
// most once, and the drawing costs columns, not rows.
class LensRegionWidget : public LensPlotWidget
{
    Q_OBJECT
public:
    ~LensRegionWidget() override;

    int GetBinSize() const { return m_BinSize; }
    int GetIntensityFunction() const { return m_IntensityFunction; }
    // The lens axis of the columns and label bands.
    NonLinearAxis* GetLensAxis() const { return m_Axis.get(); }
    // The regions of the last binning.
    const LensRegionLayout& GetRegions() const { return m_Regions; }
    // Regions binned since the view was made (a region whose bins did not
    // change is not binned again).
    int GetRegionBinnings() const { return m_RegionBinnings; }

    // Axis from (left padding, height) to (width, height) over the rows; the
    // lens placed on it and the lens panel laid over the lens pixels.
    void setAxis();
    // setAxis, then the regions binned (nothing without a data set).
    void computeBin();
    // The view drawn for an export at its current size.
    virtual void PaintWidget(QPainter& painter) = 0;
    void PaintView(QPainter& painter) override { PaintWidget(painter); }

public slots:
    void SetBinSize(int binSize);
    // Stored; the regions keep their own rule whatever is chosen.
    void SetIntensityFunction(int intensityFunction);
    void SetIntensityFunction(TemporalDataHelper::Intensity_Functions intensityFunction);
    void GetLensDataIndex(int& start, int& end);
    void GetLensPixelIndex(double& start, double& end);

protected:
    // lensColumnFactor: lens columns are this many bin sizes wide;
    // lensGrid: the lens line is drawn with its grid.
    LensRegionWidget(StudyLabelCollection* labels, int lensColumnFactor, bool lensGrid, QWidget* parent);

    // Bins the regions laid out (the data set is there): region r (0 left,
    // 1 lens, 2 right) only where rebin[r]; the others keep the values of
    // their last binning, which are those their binning would give again.
    // A region that does not exist (no lens) is always to rebin.
    virtual void BinRegions(const LensRegionLayout& regions, const bool rebin[3]) = 0;
    void DataSetReplaced() override;
    // Drawn over the cached picture and the selection: the lens frame, the
    // edge markers, the label bands.
    virtual void PaintOverlay(QPainter& painter) = 0;
    void paintEvent(QPaintEvent* event) override;

    // The frame of a shown lens from x = its start pixel, the edges' distance
    // less shorten wide, from y = top over height pixels.
    void PaintLensFrame(QPainter& painter, int top, int height, int shorten);
    // Every labelled section at opacity 0.2 through the lens mapping.
    void PaintLabelBands(QPainter& painter, int top, int height);
    // The line inside the lens over its rows (with the panel's grid when
    // the view asked for it).
    void PaintPanel(QPainter& painter) override;
    bool HasLens() const { return GetModel().HasLens(); }

private:
    LensRegionWidget(StudyLabelCollection* labels, int lensColumnFactor, bool lensGrid, NonLinearAxis* axis,
                     QWidget* parent);

    std::unique_ptr<NonLinearAxis> m_Axis;
    int m_LensColumnFactor;
    bool m_LensGrid;
    int m_BinSize = 1;
    int m_IntensityFunction = TemporalDataHelper::Maximum;
    LensRegionLayout m_Regions;
    // The keys of the values the subclass holds per region.
    LensRegionKey m_Binned[3];
    int m_RegionBinnings = 0;
};

#endif // LENSREGIONWIDGET_H
