#ifndef THRESHOLDPCOORDSWIDGET_H
#define THRESHOLDPCOORDSWIDGET_H

#include <QWidget>

class ParallelCoordsQt;

// A parallel-coordinates view of the threshold wizard's data, filling the
// widget; the wizard's pages do not show it.
class ThresholdPCoordsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ThresholdPCoordsWidget(QWidget* parent = nullptr);

    ParallelCoordsQt* GetParallelCoords() const { return m_ParallelCoords; }

private:
    ParallelCoordsQt* m_ParallelCoords;
};

#endif // THRESHOLDPCOORDSWIDGET_H
