#ifndef STACKLENSWIDGET_H
#define STACKLENSWIDGET_H

#include "TemporalLens/Widgets/scenestudywidget.h"

class QCheckBox;
class QPushButton;
class StackLensScene;

// "Stack Lens": the stack lens scene in the study frame, with "Add Stack"
// and "Mirror Markers". Its statistics and chart list every level's
// sections, top to bottom.
class StackLensWidget : public SceneStudyWidget
{
    Q_OBJECT
public:
    StackLensWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent = nullptr);

    // Adds a further pair of levels to the scene.
    void SetDataSet(DataSet* data) override;
    // The scene follows the data set as it now is.
    void FollowData(const DataChanges& changes) override;
    StackLensScene* GetScene() const { return m_Scene; }
    QPushButton* GetAddStackButton() const { return m_AddStackButton; }
    QCheckBox* GetMirrorCheckBox() const { return m_MirrorCheckBox; }

public slots:
    void saveSVG() override;
    void showStats() override;
    void showMultiChart() override;

private:
    void CreateLayout();
    void CreateStackToolBar();
    // Width of the first level's time axis.
    double VisWidth() const override;

    StackLensScene* m_Scene = nullptr;
    QPushButton* m_AddStackButton = nullptr;
    QCheckBox* m_MirrorCheckBox = nullptr;
};

#endif // STACKLENSWIDGET_H
