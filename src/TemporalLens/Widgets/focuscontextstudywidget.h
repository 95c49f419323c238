#ifndef FOCUSCONTEXTSTUDYWIDGET_H
#define FOCUSCONTEXTSTUDYWIDGET_H

#include "TemporalLens/Widgets/baseuserwidget.h"

class FocusAndContextWidget;

// "Focus & Context Graph": the focus-and-context view in the study frame,
// both plots on the column "Data Attribute:" names.
class FocusContextStudyWidget : public BaseUserWidget
{
    Q_OBJECT
public:
    FocusContextStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent = nullptr);

    FocusAndContextWidget* GetView() const { return m_View; }

    // The view follows the data set as it now is.
    void FollowData(const DataChanges& changes) override;
public slots:
    void saveSVG() override;
    void showStats() override;
    void showMultiChart() override;

private:
    // Width of the context plot's time axis.
    double ContextWidth() const;

    FocusAndContextWidget* m_View;
};

#endif // FOCUSCONTEXTSTUDYWIDGET_H
