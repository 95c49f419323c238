#ifndef CHARTSLEAFWINDOW_H
#define CHARTSLEAFWINDOW_H

#include "Common/Widgets/typedspinbox.h"

#include <QMainWindow>
#include <QVector>
#include <memory>
#include <vector>

class BookmarkScene;
class ColumnWatch;
class DataSet;
class LabelCollection;
class QAction;
class QComboBox;
class QGraphicsView;
class QHBoxLayout;
class StudyLabelCollection;
class StudyLabelInstance;

// "Chartleaf": a bookmark scene over one attribute of the loaded data set,
// its stacks saved to and loaded from a chart-annotation file, the scene
// exported as an SVG drawing. The stacks' "Label Section" menus offer the
// behaviour labels as study labels of this window only (copies: sections
// given to them change neither the behaviour labels nor the file).
// Borrows the data set and the label collection; the main window closes
// the window before it replaces them.
class ChartsleafWindow : public QMainWindow
{
    Q_OBJECT
public:
    ChartsleafWindow(LabelCollection* labels, QWidget* parent = nullptr);
    ~ChartsleafWindow() override;

    void SetDataSet(DataSet* data);
    // Every plot keeps its column when the data set's columns move, and
    // "Attribute:" lists the columns as they are then; the window closes,
    // saying so, when a column a plot shows goes.
    void FollowColumns(ColumnWatch* watch);

    BookmarkScene* GetScene() const { return m_Scene; }
    QGraphicsView* GetView() const { return m_View; }
    QComboBox* GetAttributeCombo() const { return m_AttributeCombo; }
    TypedSpinBox* GetPlotHeightBox() const { return m_PlotHeightBox; }
    TypedSpinBox* GetLayerSpacingBox() const { return m_LayerSpacingBox; }
    StudyLabelCollection* GetStudyLabels() const { return m_StudyLabels.get(); }

    // The scene's stacks differ from those of the last file saved, or
    // loaded into an empty scene (a load beside other stacks makes a tree
    // no file holds).
    bool HasUnsavedStacks() const;
    // Before the window closes with stacks no file holds: asks Save /
    // Discard / Cancel. True when the window may close (nothing unsaved, a
    // save that succeeded, or Discard). The main window calls it on every
    // tool window that has it before it replaces the data set.
    Q_INVOKABLE bool ConfirmClose();
    // Writes the stacks to a file the user chooses; false when cancelled or
    // failed (the failure is shown).
    bool Save();

public slots:
    void fitToContents();
    void saveSVG();
    void saveFile();
    void loadFile();
    void setDataAttribute(int attr);
    void setLayerSpacing(int spacing);
    void setPlotHeight(int height);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // "Attribute:" names the columns now, on the root's.
    void ListAttributes();
    void CreateLayout();
    void CreateActions();
    // After a load that built stacks: says how many stacks are too narrow
    // to show a plot.
    void ReportNarrowStacks();

    LabelCollection* m_Labels;
    QGraphicsView* m_View = nullptr;
    BookmarkScene* m_Scene = nullptr;
    QHBoxLayout* m_Layout = nullptr;
    QComboBox* m_AttributeCombo = nullptr;
    DataSet* m_DataSet = nullptr;
    TypedSpinBox* m_PlotHeightBox = nullptr;
    TypedSpinBox* m_LayerSpacingBox = nullptr;
    std::vector<std::unique_ptr<StudyLabelInstance>> m_LabelInstances;
    std::unique_ptr<StudyLabelCollection> m_StudyLabels;
    QVector<int> m_SavedOutline; // what the last save (or load into an empty scene) left in a file
};

#endif // CHARTSLEAFWINDOW_H
