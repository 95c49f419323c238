#ifndef LENSBINSTUDYWIDGETS_H
#define LENSBINSTUDYWIDGETS_H

#include "TemporalLens/Widgets/signallensstudywidget.h"

class LensRegionWidget;
class SignalLensPixelPlot;
class SignalLensRiverPlot;

// The study windows of the two binned lens views: the lens windows' tools,
// statistics and chart, with a "Bin Tools" bar whose bin size reaches the
// view. The intensity combo is shown but disabled: each view keeps its own
// rule per column (the maximum in the pixel lens, all three in the river).
class LensBinStudyWidget : public LensLineStudyWidget
{
    Q_OBJECT
protected:
    LensBinStudyWidget(DataSet* data, StudyLabelCollection* labels, LensRegionWidget* view, QWidget* parent);
};

// "Pixel Lens Graph": a SignalLensPixelPlot, exported without its left
// padding.
class PixelLensStudyWidget : public LensBinStudyWidget
{
    Q_OBJECT
public:
    PixelLensStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent = nullptr);
    SignalLensPixelPlot* GetPixelLens() const { return m_Plot; }

public slots:
    void saveSVG() override;

private:
    SignalLensPixelPlot* m_Plot;
};

// "River Lens Graph": a SignalLensRiverPlot.
class RiverLensStudyWidget : public LensBinStudyWidget
{
    Q_OBJECT
public:
    RiverLensStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent = nullptr);
    SignalLensRiverPlot* GetRiverLens() const { return m_Plot; }

private:
    SignalLensRiverPlot* m_Plot;
};

#endif // LENSBINSTUDYWIDGETS_H
