#ifndef TIMEINTENSITYTWODPIXELPLOT_H
#define TIMEINTENSITYTWODPIXELPLOT_H

#include "TemporalLens/Visualizers/Widgets/labelledbinplot.h"
#include "TemporalLens/temporaldatahelper.h"

// The pixel plot with each column cut further, top to bottom, into cells 3
// pixels high: time runs down a column and on to the next, and each cell
// shows the scaled minimum of its rows. The intensity function is kept and
// recomputes, but the cells always hold minima.
class TimeIntensityTwoDPixelPlot : public LabelledBinPlot
{
    Q_OBJECT
public:
    explicit TimeIntensityTwoDPixelPlot(StudyLabelCollection* labels, QWidget* parent = nullptr);
    ~TimeIntensityTwoDPixelPlot() override;

    int GetXBins() const { return m_XBins; }
    int GetYBins() const { return m_YBins; }
    TemporalDataHelper::Intensity_Functions GetIntensityFunction() const { return m_Function; }
    // Normalised cells, [x][y]; null before a data set.
    double* const* GetGrid() const { return m_Grid; }

    void paintCache(QPixmap* pixmap) override;
    void PaintWidget(QPainter& painter);

public slots:
    void SetIntensityFunction(int intensityFunction);
    void SetIntensityFunction(TemporalDataHelper::Intensity_Functions intensityFunction);
    void setAxis() { LabelledBinPlot::setAxis(); }
    void computeBin() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ReleaseGrid();
    void LogCells() const;

    double** m_Grid = nullptr;
    int m_XBins = 0;
    int m_YBins = 0;
    TemporalDataHelper::Intensity_Functions m_Function = TemporalDataHelper::Maximum;
};

#endif // TIMEINTENSITYTWODPIXELPLOT_H
