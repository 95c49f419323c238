#ifndef STACKLENSWIDGET_H
#define STACKLENSWIDGET_H

#include "TemporalLens/Widgets/baseuserwidget.h"

class QCheckBox;
class QGraphicsView;
class QPushButton;
class StackLensScene;

// "Stack Lens": the stack lens scene in the study frame, with "Add Stack"
// and "Mirror Markers". Its statistics and chart list every level's
// sections, top to bottom.
class StackLensWidget : public BaseUserWidget
{
    Q_OBJECT
public:
    StackLensWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent = nullptr);

    // Adds a further pair of levels to the scene.
    void SetDataSet(DataSet* data);
    StackLensScene* GetScene() const { return m_Scene; }
    QGraphicsView* GetView() const { return m_View; }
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
    double VisWidth() const;

    QGraphicsView* m_View = nullptr;
    StackLensScene* m_Scene = nullptr;
    QPushButton* m_AddStackButton = nullptr;
    QCheckBox* m_MirrorCheckBox = nullptr;
};

#endif // STACKLENSWIDGET_H
