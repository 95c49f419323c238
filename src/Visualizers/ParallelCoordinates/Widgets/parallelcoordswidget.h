#ifndef PARALLELCOORDSWIDGET_H
#define PARALLELCOORDSWIDGET_H

#include "Common/Widgets/exactspinbox.h"

#include <QWidget>

class CutCollection;
class DataSet;
class PCoordsAttributeWidget;
class ParallelCoords;
class QCheckBox;
class QLabel;
class QToolBar;

// The "Parallel Coordinates" window: tool bar, attribute list and the GL
// view; a segment dropped on it becomes the focus subset of rows.
class ParallelCoordsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ParallelCoordsWidget(QWidget* parent = nullptr);

    void SetDataSet(DataSet* data);
    void SetCutCollection(CutCollection* cuts) { m_CutCollection = cuts; }
    void GenerateVisualisation();
    // Takes "signal_start_end" data; false (nothing changed) without a cut
    // collection or for an index with no segment.
    bool DropSegment(const QByteArray& data);

    ParallelCoords* GetView() const { return m_View; }
    PCoordsAttributeWidget* GetAttributeList() const { return m_Attributes; }
    ExactSpinBox* GetOpacityBox() const { return m_Opacity; }
    QCheckBox* GetFocusBox() const { return m_Focus; }
    QCheckBox* GetAngularBox() const { return m_Angular; }
    QCheckBox* GetLinesBox() const { return m_Lines; }
    // Says when the rows are drawn as bundles (more rows than pixels).
    QLabel* GetNote() const { return m_Note; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateLayout();
    void UpdateNote();

    ParallelCoords* m_View;
    CutCollection* m_CutCollection = nullptr;
    PCoordsAttributeWidget* m_Attributes;
    DataSet* m_DataSet = nullptr;
    QToolBar* m_ToolBar = nullptr;
    ExactSpinBox* m_Opacity = nullptr;
    QCheckBox* m_Angular = nullptr;
    QCheckBox* m_Lines = nullptr;
    QCheckBox* m_Focus = nullptr;
    QLabel* m_Note = nullptr;
};

#endif // PARALLELCOORDSWIDGET_H
