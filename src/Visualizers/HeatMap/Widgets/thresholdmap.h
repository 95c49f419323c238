#ifndef THRESHOLDMAP_H
#define THRESHOLDMAP_H

#include "Visualizers/HeatMap/Widgets/thresholdstripwidget.h"

// A strip along the time axis of a template-match result: each pixel column
// is drawn in the colour of the mean best score of the shown match positions
// that fall into it.
class ThresholdMap : public ThresholdStripWidget
{
    Q_OBJECT
public:
    explicit ThresholdMap(float threshold, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

#endif // THRESHOLDMAP_H
