#ifndef CHRONOLENSWIDGET_H
#define CHRONOLENSWIDGET_H

#include "TemporalLens/Widgets/scenestudywidget.h"

class ChronoLensScene;

// "ChronoLense": the chrono lens scene in the study frame. Its statistics
// and chart list the overview and every lens, in the order they were made.
class ChronoLensWidget : public SceneStudyWidget
{
    Q_OBJECT
public:
    ChronoLensWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent = nullptr);

    // Adds a further overview of the data set to the scene.
    void SetDataSet(DataSet* data) override;
    // The scene follows the data set as it now is.
    void FollowData(const DataChanges& changes) override;
    ChronoLensScene* GetScene() const { return m_Scene; }

public slots:
    void saveSVG() override;
    void showStats() override;
    void showMultiChart() override;

private:
    void CreateLayout();
    // Width of the overview's time axis.
    double VisWidth() const override;

    ChronoLensScene* m_Scene = nullptr;
};

#endif // CHRONOLENSWIDGET_H
