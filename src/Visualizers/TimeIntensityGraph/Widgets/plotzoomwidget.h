#ifndef PLOTZOOMWIDGET_H
#define PLOTZOOMWIDGET_H

#include <QWidget>

class DataSet;
class PlotAreaLabelWidget;
class QScrollArea;
class StudyLabelCollection;
class ZoomWidget;

// A zoom control above a scrolling labelling plot of attribute 0: at zoom z
// the plot is z times the view's width, and only the tiles that scroll into
// view are painted.
class PlotZoomWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PlotZoomWidget(StudyLabelCollection* labels, QWidget* parent = nullptr);

    void SetDataSet(DataSet* data);
    ZoomWidget* GetZoom() const { return m_Zoom; }
    PlotAreaLabelWidget* GetPlot() const { return m_Plot; }
    QScrollArea* GetScrollArea() const { return m_Scroll; }

public slots:
    void resizeLinePlotWidget();
    void sliderRange(int from, int to);
    void updateSelection();

private:
    DataSet* m_DataSet = nullptr;
    ZoomWidget* m_Zoom = nullptr;
    PlotAreaLabelWidget* m_Plot = nullptr;
    QScrollArea* m_Scroll = nullptr;
    StudyLabelCollection* m_Labels = nullptr;
};

#endif // PLOTZOOMWIDGET_H
