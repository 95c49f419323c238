#ifndef LINEGRAPHSTUDYWIDGET_H
#define LINEGRAPHSTUDYWIDGET_H

#include "TemporalLens/Widgets/baseuserwidget.h"

class PlotAreaLabelWidget;

// "Traditional Line Graph": one labelling plot panel of the chosen attribute
// over the whole data set.
class LineGraphStudyWidget : public BaseUserWidget
{
    Q_OBJECT
public:
    LineGraphStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent = nullptr);

    PlotAreaLabelWidget* GetView() const { return m_View; }

    // The view follows the data set as it now is.
    void FollowData(const DataChanges& changes) override;
public slots:
    void saveSVG() override;
    void showStats() override;
    void showMultiChart() override;

private:
    PlotAreaLabelWidget* m_View;
};

#endif // LINEGRAPHSTUDYWIDGET_H
