#ifndef TIMEINTENSITYRIVERPLOT_H
#define TIMEINTENSITYRIVERPLOT_H

#include "TemporalLens/Visualizers/Widgets/labelledbinplot.h"
#include "TemporalLens/temporaldatahelper.h"

class VerticalAxis;

// The spread of an attribute over time with the whole recording in the
// widget's width: per bin of rows the maximum, minimum and average (in data
// units), a blue river between maxima and minima with the three series as
// black lines over it, against a value axis and a 10-pixel grid. Labelled
// sections show as full-height bands (over the picture, not in exports).
// The left padding is the least room set or, where the value axis's widest
// number and its name need more, that room; it follows the data, the
// attribute and the font at each build. A bin of nothing but missing
// samples is a gap in the river and its lines; a column without any value
// has no range: the plot says so in place of the river and its axis.
class TimeIntensityRiverPlot : public LabelledBinPlot
{
    Q_OBJECT
public:
    explicit TimeIntensityRiverPlot(StudyLabelCollection* labels, QWidget* parent = nullptr);
    ~TimeIntensityRiverPlot() override;

    int GetBinCount() const { return m_BinCount; }
    const TemporalDataHelper::BinSeries& GetSeries() const { return m_Series; }
    // False for a column of nothing but missing samples.
    bool HasValues() const { return m_HasValues; }
    VerticalAxis* GetValueAxis() const { return m_ValueAxis.get(); }

    void computeBin() override;
    void paintCache(QPixmap* pixmap) override;
    void PaintWidget(QPainter& painter);
    void PaintGrid(QPainter& painter);

public slots:
    void SetDataAttribute(int dataAttr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A new font needs another room for the numbers.
    void changeEvent(QEvent* event) override;

private:
    // The value axis at the left padding, the time axis from it.
    void PlaceAxes();
    // The left padding from the least room and the value axis, as the main
    // window's plots measure theirs; the axes move with it.
    void FitAxisPadding();

    TemporalDataHelper::BinSeries m_Series;
    bool m_HasSeries = false;
    bool m_HasValues = true;
    int m_BinCount = 0;
    std::unique_ptr<VerticalAxis> m_ValueAxis;
};

#endif // TIMEINTENSITYRIVERPLOT_H
