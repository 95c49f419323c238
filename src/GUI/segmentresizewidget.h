#ifndef SEGMENTRESIZEWIDGET_H
#define SEGMENTRESIZEWIDGET_H

#include "Common/Widgets/typedspinbox.h"

#include <QDialog>
#include <QWidget>

class CutCollection;
class DataSet;
class SelectionPlotAreaWidget;

// Shows a stretch of the data around a segment with the segment's rows as a
// band, and four spin boxes: the proposed cut range ("Cut Size") and the
// visible range ("Viz Range"). The cut range is edited only through the
// spin boxes.
class SegmentResizeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SegmentResizeWidget(QWidget* parent = nullptr);

    void SetDataSet(DataSet* data);
    void SetCutCollection(CutCollection* cuts) { m_CutCollection = cuts; }
    SelectionPlotAreaWidget* GetPlot() const { return m_Plot; }
    void SetPlotRange(int from, int to);
    void SetCutRange(int from, int to);
    void GetCutRange(int& from, int& to) const;
    void GetPlotRange(int& from, int& to) const;
    // Bounds of all four spin boxes.
    void SetRangeLimits(int minimum, int maximum);
    // Bounds of the two "Cut Size" boxes only (the neighbours' far
    // boundaries of the segment being resized).
    void SetCutLimits(int minimum, int maximum);
    int GetCutMinimum() const;
    int GetCutMaximum() const;

    TypedSpinBox* GetCutFromBox() const { return m_CutFromBox; }
    TypedSpinBox* GetCutToBox() const { return m_CutToBox; }
    TypedSpinBox* GetPlotFromBox() const { return m_PlotFromBox; }
    TypedSpinBox* GetPlotToBox() const { return m_PlotToBox; }

public slots:
    void SetFromPlotRange(int fromPlot);
    void SetToPlotRange(int toPlot);
    void SetSelectionFromRange(int fromPlot);
    void SetSelectionToRange(int toPlot);

private:
    int m_PlotFrom = 0;
    int m_PlotTo = 0;
    int m_CutFrom = 0;
    int m_CutTo = 0;
    int m_LimitMinimum = -1;
    int m_LimitMaximum = -1;
    CutCollection* m_CutCollection = nullptr;
    DataSet* m_DataSet = nullptr;
    SelectionPlotAreaWidget* m_Plot = nullptr;
    TypedSpinBox* m_PlotFromBox = nullptr;
    TypedSpinBox* m_PlotToBox = nullptr;
    TypedSpinBox* m_CutFromBox = nullptr;
    TypedSpinBox* m_CutToBox = nullptr;
};

// The resize editor in a dialog with "Save" and "Cancel". "Save" is refused
// (with a message, the dialog stays open) while the cut range is reversed
// or leaves the limits set with SetCutLimits.
class SegmentResizeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SegmentResizeDialog(QWidget* parent = nullptr);

    void SetDataSet(DataSet* data);
    void SetCutCollection(CutCollection* cuts);
    void SetPlotRange(int from, int to);
    void SetCutRange(int from, int to);
    void SetCutLimits(int minimum, int maximum);
    SegmentResizeWidget* GetWidget() const { return m_Widget; }

public slots:
    void accept() override;

private:
    int m_PlotFrom = 0;
    int m_PlotTo = 0;
    int m_CutFrom = 0;
    int m_CutTo = 0;
    DataSet* m_DataSet = nullptr;
    CutCollection* m_CutCollection = nullptr;
    SegmentResizeWidget* m_Widget = nullptr;
};

#endif // SEGMENTRESIZEWIDGET_H
