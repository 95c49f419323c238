#ifndef SIGNALLENSSTUDYWIDGET_H
#define SIGNALLENSSTUDYWIDGET_H

#include "TemporalLens/Widgets/baseuserwidget.h"

class LensPlotWidget;
class NonLinearAxis;

// The study windows of the two lens line views: the "Lens Tools" bar
// drives the view's lens width, centring, axis type and "Clear Focus"; the
// statistics and the chart give the rows and pixels of each stretch of the
// lens axis (LensBreaks), and the export is the view's own drawing at the
// size asked for.
class LensLineStudyWidget : public BaseUserWidget
{
    Q_OBJECT
public:
    LensPlotWidget* GetView() const { return m_View; }

    // The view follows the data set as it now is.
    void FollowData(const DataChanges& changes) override;
public slots:
    void saveSVG() override;
    void showStats() override;
    void showMultiChart() override;

protected:
    // view: the window's lens view, placed and connected here; binTools: a
    // "Bin Tools" bar before the lens tools (its controls are the
    // subclass's to connect).
    LensLineStudyWidget(DataSet* data, StudyLabelCollection* labels, LensPlotWidget* view, QWidget* parent,
                        bool binTools = false);

private:
    NonLinearAxis* LensAxis() const;

    LensPlotWidget* m_View;
};

// "Signal Lens Graph": a SignalLensPlot.
class SignalLensStudyWidget : public LensLineStudyWidget
{
    Q_OBJECT
public:
    SignalLensStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent = nullptr);
};

// "Smooth Signal Lens Graph": a SmoothSignalLensPlot, whose statistics and
// chart also give the transition zones.
class SmoothSignalLensStudyWidget : public LensLineStudyWidget
{
    Q_OBJECT
public:
    SmoothSignalLensStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent = nullptr);
};

#endif // SIGNALLENSSTUDYWIDGET_H
