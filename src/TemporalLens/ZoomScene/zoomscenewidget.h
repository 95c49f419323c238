#ifndef ZOOMSCENEWIDGET_H
#define ZOOMSCENEWIDGET_H

#include "TemporalLens/Widgets/scenestudywidget.h"

class QToolBar;
class ZoomScene;

// "Zoom Scene": the zoom scene in the study frame, with a "Stacks" tool bar
// whose "Save State" stacks a snapshot of the live graph below it. The
// statistics and the chart list the live graph's sections.
class ZoomSceneWidget : public SceneStudyWidget
{
    Q_OBJECT
public:
    ZoomSceneWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent = nullptr);

    // A further live graph of the data set the window was made with.
    void SetDataSet(DataSet* data) override;
    // The scene follows the data set as it now is.
    void FollowData(const DataChanges& changes) override;
    ZoomScene* GetScene() const { return m_Scene; }
    QPushButton* GetSaveStateButton() const { return m_SaveStateButton; }

public slots:
    void saveSVG() override;
    void showStats() override;
    void showMultiChart() override;

private:
    void CreateLayout();
    // Width of the live graph's axis (760 for an 800-pixel graph).
    double VisWidth() const override;

    ZoomScene* m_Scene = nullptr;
    QPushButton* m_SaveStateButton = nullptr;
};

#endif // ZOOMSCENEWIDGET_H
