#ifndef DUALSCALEVISUALISER_H
#define DUALSCALEVISUALISER_H

#include "TemporalLens/Visualizers/dualscaleaxis.h"

#include <QWidget>
#include <memory>
#include <vector>

struct DualScaleSeries;

// The drawing of the "Pixel - Data Mapping" chart: data positions 0 .. data
// size along the bottom, pixel positions 0 .. visible width up the side, and
// every series as a translucent area under its points. The visualiser owns
// the series handed to it (a series may still gain points after it was
// added; they show at the next repaint).
class DualScaleVisualiser : public QWidget
{
    Q_OBJECT
public:
    explicit DualScaleVisualiser(QWidget* parent = nullptr);
    ~DualScaleVisualiser() override;

    void SetDataSize(int items);
    void SetVisWidth(int pixels);
    void AddSeries(DualScaleSeries* series);

    int GetDataSize() const { return m_DataSize; }
    int GetVisWidth() const { return m_VisWidth; }
    int GetSeriesCount() const { return int(m_Series.size()); }
    DualScaleSeries* GetSeries(int i) const { return m_Series.at(size_t(i)).get(); }
    const DualScaleHorizontalAxis& GetHorizontalAxis() const { return m_HorizontalAxis; }
    const DualScaleVerticalAxis& GetVerticalAxis() const { return m_VerticalAxis; }

    // The whole chart at the widget's size: what the window shows and what
    // the export writes.
    void PaintChart(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutAxes();
    void PlaceAxes();

    int m_DataSize = 0;
    int m_VisWidth = 0;
    DualScaleHorizontalAxis m_HorizontalAxis;
    DualScaleVerticalAxis m_VerticalAxis;
    std::vector<std::unique_ptr<DualScaleSeries>> m_Series;
};

#endif // DUALSCALEVISUALISER_H
