#ifndef TIMEINTENSITYPIXELPLOT_H
#define TIMEINTENSITYPIXELPLOT_H

#include "TemporalLens/Visualizers/Widgets/labelledbinplot.h"
#include "TemporalLens/temporaldatahelper.h"

// A whole attribute squeezed into the widget's width: one bin of rows per
// bin size pixels, reduced by the intensity function, scaled to 0..1 and
// painted as a column from the top to the 10-pixel label strip ("Yellow To
// Black" scheme). Labelled sections show in the strip.
class TimeIntensityPixelPlot : public LabelledBinPlot
{
    Q_OBJECT
public:
    explicit TimeIntensityPixelPlot(StudyLabelCollection* labels, QWidget* parent = nullptr);

    int GetBinCount() const { return m_BinCount; }
    TemporalDataHelper::Intensity_Functions GetIntensityFunction() const { return m_Function; }
    // Normalised bin values (GetBinCount of them); null before a data set.
    const double* GetBins() const { return m_Bins.get(); }

    void computeBin() override;
    void paintCache(QPixmap* pixmap) override;
    // The whole plot without the selection, for exports.
    void PaintWidget(QPainter& painter);

public slots:
    void SetIntensityFunction(int intensityFunction);
    void SetIntensityFunction(TemporalDataHelper::Intensity_Functions intensityFunction);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<double[]> m_Bins;
    int m_BinCount = 0;
    TemporalDataHelper::Intensity_Functions m_Function = TemporalDataHelper::Maximum;
};

#endif // TIMEINTENSITYPIXELPLOT_H
