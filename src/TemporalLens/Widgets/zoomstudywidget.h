#ifndef ZOOMSTUDYWIDGET_H
#define ZOOMSTUDYWIDGET_H

#include "TemporalLens/Widgets/baseuserwidget.h"

class PlotZoomWidget;

// "Zoom Graph": a labelling plot that zooms to a multiple of the view's
// width and scrolls; it shows the column "Data Attribute:" names.
class ZoomStudyWidget : public BaseUserWidget
{
    Q_OBJECT
public:
    ZoomStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent = nullptr);

    PlotZoomWidget* GetView() const { return m_View; }

    // The view follows the data set as it now is.
    void FollowData(const DataChanges& changes) override;
    // A zoom view shows another column (nothing for a column the data set
    // does not have).
    static void ShowAttribute(PlotZoomWidget* view, int attribute);
    // A zoom view over `attribute` follows the data set as it now is: a new
    // panel over the rows and the value range, the row at the view's left
    // edge kept there when rows came or went.
    static void FollowData(PlotZoomWidget* view, int attribute, const DataChanges& changes);
public slots:
    void saveSVG() override;
    void showStats() override;
    void showMultiChart() override;

private:
    double ZoomAxisWidth() const;

    PlotZoomWidget* m_View;
};

#endif // ZOOMSTUDYWIDGET_H
