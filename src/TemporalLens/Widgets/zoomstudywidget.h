#ifndef ZOOMSTUDYWIDGET_H
#define ZOOMSTUDYWIDGET_H

#include "TemporalLens/Widgets/baseuserwidget.h"

class PlotZoomWidget;

// "Zoom Graph": a labelling plot that zooms to a multiple of the view's
// width and scrolls.
class ZoomStudyWidget : public BaseUserWidget
{
    Q_OBJECT
public:
    ZoomStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent = nullptr);

    PlotZoomWidget* GetView() const { return m_View; }

public slots:
    void saveSVG() override;
    void showStats() override;
    void showMultiChart() override;

private:
    double ZoomAxisWidth() const;

    PlotZoomWidget* m_View;
};

#endif // ZOOMSTUDYWIDGET_H
