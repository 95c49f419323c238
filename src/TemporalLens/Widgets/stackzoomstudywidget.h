#ifndef STACKZOOMSTUDYWIDGET_H
#define STACKZOOMSTUDYWIDGET_H

#include "TemporalLens/Widgets/baseuserwidget.h"

class QScrollArea;
class StackZoomCuesWidget;
class StackZoomVisualiser;

// "Stack Zoom Graph": the root level of a stack zoom in a scroll area, and
// the cue layer over the whole window drawing the arrows from each zoomed
// range to the level that shows it. The chart gives the whole data and each
// zoom level's rows against its pixels; the export draws the levels and the
// arrows. The stack zoom has no statistics, so "View Stats" is disabled.
// The data set and the labels are borrowed; the levels and the layer are the
// window's children.
class StackZoomStudyWidget : public BaseUserWidget
{
    Q_OBJECT
public:
    StackZoomStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent = nullptr);

    StackZoomVisualiser* GetRootLevel() const { return m_RootLevel; }
    StackZoomCuesWidget* GetCuesWidget() const { return m_Cues; }
    QScrollArea* GetScrollArea() const { return m_ScrollArea; }

    // The view follows the data set as it now is.
    void FollowData(const DataChanges& changes) override;
public slots:
    void saveSVG() override;
    void showStats() override;
    void showMultiChart() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    StackZoomCuesWidget* m_Cues = nullptr;
    StackZoomVisualiser* m_RootLevel = nullptr;
    QScrollArea* m_ScrollArea = nullptr;
};

#endif // STACKZOOMSTUDYWIDGET_H
