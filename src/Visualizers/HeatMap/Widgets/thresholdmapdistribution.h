#ifndef THRESHOLDMAPDISTRIBUTION_H
#define THRESHOLDMAPDISTRIBUTION_H

#include "Visualizers/HeatMap/Widgets/thresholdstripwidget.h"

#include <vector>

// A histogram along the time axis of a template-match result: how many of
// the shown match positions fall into each 3-pixel bin.
class ThresholdMapDistribution : public ThresholdStripWidget
{
    Q_OBJECT
public:
    explicit ThresholdMapDistribution(float threshold, QWidget* parent = nullptr);

    // Counts per 3-pixel bin for the current width, and their largest value
    // (at least 1).
    std::vector<int> BinCounts(int& maxCount);

protected:
    void paintEvent(QPaintEvent* event) override;
};

#endif // THRESHOLDMAPDISTRIBUTION_H
