#ifndef BINNEDSTUDYWIDGETS_H
#define BINNEDSTUDYWIDGETS_H

#include "TemporalLens/Widgets/baseuserwidget.h"

class TimeIntensityPixelPlot;
class TimeIntensityRiverPlot;
class TimeIntensityTwoDPixelPlot;

// "Pixel Graph": the whole attribute as one coloured column per bin.
class PixelPlotStudyWidget : public BaseUserWidget
{
    Q_OBJECT
public:
    PixelPlotStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent = nullptr);
    TimeIntensityPixelPlot* GetView() const { return m_View; }

public slots:
    void saveSVG() override;
    void showStats() override;
    void showMultiChart() override;

private:
    TimeIntensityPixelPlot* m_View;
};

// "2D Pixel Plot Graph": each column cut into cells of 3 pixels.
class PixelPlot2DStudyWidget : public BaseUserWidget
{
    Q_OBJECT
public:
    PixelPlot2DStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent = nullptr);
    TimeIntensityTwoDPixelPlot* GetView() const { return m_View; }

public slots:
    void saveSVG() override;
    void showStats() override;
    void showMultiChart() override;

private:
    TimeIntensityTwoDPixelPlot* m_View;
};

// "River Graph": maximum, minimum and average per bin as a river. The
// intensity combo is shown but disabled: the river draws all three.
class RiverPlotStudyWidget : public BaseUserWidget
{
    Q_OBJECT
public:
    RiverPlotStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent = nullptr);
    TimeIntensityRiverPlot* GetView() const { return m_View; }

public slots:
    void saveSVG() override;
    void showStats() override;
    void showMultiChart() override;

private:
    TimeIntensityRiverPlot* m_View;
};

#endif // BINNEDSTUDYWIDGETS_H
