#ifndef LINEARCOLORMAPWIDGET_H
#define LINEARCOLORMAPWIDGET_H

#include "Visualizers/Utilities/linearcolormap.h"

#include <QWidget>

// The colour-scale bar as a small widget (at least 100 x 30) placed beside
// views coloured by match score.
class LinearColorMapWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LinearColorMapWidget(QWidget* parent = nullptr);

    void SetMaxValue(double value);
    void SetMinValue(double value);
    LinearColorMap& GetColorMap() { return m_Map; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    LinearColorMap m_Map;
};

#endif // LINEARCOLORMAPWIDGET_H
