#ifndef GROUNDTRUITHCOMPARISIONWIDGET_H
#define GROUNDTRUITHCOMPARISIONWIDGET_H

#include <QMainWindow>

class ColumnWatch;
class CutCollection;
class CuttableLinePlotWidget;
class DataSet;
class GroundTruithBehaviorCollection;
class GroundTruithWidget;
class LabelCollection;
class QComboBox;
class QScrollArea;
class ZoomWidget;

// Ground-truth intervals from a file as bands over a plot of the data,
// above a labelling strip of the program's own segments and labels, both
// zoomed and scrolled together. Everything it shows is borrowed.
class GroundTruithComparisionWidget : public QMainWindow
{
    Q_OBJECT
public:
    explicit GroundTruithComparisionWidget(QWidget* parent = nullptr);
    ~GroundTruithComparisionWidget() override;

    void SetLabelCollection(LabelCollection* labels);
    void SetBehaviorCollection(GroundTruithBehaviorCollection* behaviors);
    void SetCutCollection(CutCollection* cuts);
    void SetDataSet(DataSet* data);
    // The plot keeps its column when the data set's columns move, and the
    // attribute box lists the columns as they are then; the window closes,
    // saying so, when the plotted column goes.
    void FollowColumns(ColumnWatch* watch);

    GroundTruithWidget* GetGroundTruithWidget() const { return m_GroundTruithWidget; }
    CuttableLinePlotWidget* GetLinePlotWidget() const { return m_LinePlotWidget; }
    ZoomWidget* GetZoomWidget() const { return m_ZoomWidget; }
    QComboBox* GetAttributeBox() const { return m_AttributeBox; }
    QScrollArea* GetScrollArea() const { return m_ScrollArea; }
    QWidget* GetInnerWidget() const { return m_Inner; }

public slots:
    void resizeLinePlotWidget();
    void attributeChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Tells the strip which part of it is in view, so that only the tiles
    // there are painted.
    void updateVisibleRange();
    void ListAttributes();

    DataSet* m_DataSet = nullptr;
    CutCollection* m_CutCollection = nullptr;
    ZoomWidget* m_ZoomWidget = nullptr;
    QComboBox* m_AttributeBox = nullptr;
    QScrollArea* m_ScrollArea = nullptr;
    QWidget* m_Inner = nullptr;
    GroundTruithWidget* m_GroundTruithWidget = nullptr;
    CuttableLinePlotWidget* m_LinePlotWidget = nullptr;
    int m_Column = 0; // the plotted column's index
};

#endif // GROUNDTRUITHCOMPARISIONWIDGET_H
