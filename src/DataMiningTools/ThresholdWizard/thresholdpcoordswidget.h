#ifndef THRESHOLDPCOORDSWIDGET_H
#define THRESHOLDPCOORDSWIDGET_H

#include <QWidget>

class CutCollection;
class DataSet;
class ParallelCoordsQt;

// A parallel-coordinates view of the threshold wizard's data, filling the
// widget; the filter page's "Parallel Coordinates" window holds one.
class ThresholdPCoordsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ThresholdPCoordsWidget(QWidget* parent = nullptr);

    ParallelCoordsQt* GetParallelCoords() const { return m_ParallelCoords; }
    // Hands the data set and the segments (may be null) to the view and
    // builds its axes and lines at the view's present size (with a busy
    // dialog on large data sets).
    void ShowData(DataSet* data, CutCollection* cuts);

private:
    ParallelCoordsQt* m_ParallelCoords;
};

#endif // THRESHOLDPCOORDSWIDGET_H
