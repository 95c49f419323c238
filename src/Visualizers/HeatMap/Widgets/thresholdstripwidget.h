#ifndef THRESHOLDSTRIPWIDGET_H
#define THRESHOLDSTRIPWIDGET_H

#include "Visualizers/Utilities/mouseselectionmanager.h"
#include "Visualizers/HeatMap/thresholdstripmodel.h"

#include <QList>
#include <QPair>
#include <QWidget>

class DataSet;
class PatternsDataObject;
class QDialog;
class QPainter;

// What the two threshold strips (ThresholdMap, ThresholdMapDistribution)
// share: the match-score matrix and the centre points they summarise, the
// positions struck out here, in the twin strip and in the overlay plots,
// and the drags. A left-button drag removes the centre positions under it;
// a right-button drag opens the "Line Plot" dialog over the dragged rows,
// one ThresholdLineGraphWidget per template of the pattern.
//
// The strip borrows the matrix, the centre matrix, the data set and the
// pattern; their owner replaces or clears them here before freeing them.
class ThresholdStripWidget : public QWidget
{
    Q_OBJECT
public:
    ThresholdStripWidget(float threshold, QWidget* parent = nullptr);
    ~ThresholdStripWidget() override;

    void SetColorMap(int scheme);
    int GetColorMap() const { return m_ColorScheme; }
    void SetDataSet(DataSet* data) { m_DataSet = data; }
    DataSet* GetDataSet() const { return m_DataSet; }
    void SetPattern(PatternsDataObject* pattern) { m_Pattern = pattern; }
    PatternsDataObject* GetPattern() const { return m_Pattern; }
    // Stores the matrix (null for none) and repaints.
    void SetResults(float** results, int rows, int columns);
    // The centre matrix, and the (pattern row, position) pairs rejected in
    // the overlay plots; repaints.
    void SetMatches(const QList<QPair<int, int>>& matches, bool** centres);
    // Positions removed in the twin strip (no repaint of its own).
    void SetExcludedItems(const QList<int>& positions);
    QList<int> GetRemovedItems() const { return m_Model.GetRemovedList(); }
    // The same without a copy, and its counterpart, for the owner that hands
    // each strip the other's removals after every drag.
    const std::vector<int>& GetRemovedPositions() const { return m_Model.GetRemoved(); }
    void SetExcludedItems(const std::vector<int>& positions);
    float GetThreshold() const { return m_Threshold; }
    ThresholdStripModel& GetModel() { return m_Model; }
    const MouseSelectionManager& GetSelection() const { return m_Selection; }

public slots:
    // Positions removed in a line plot of the "Line Plot" dialog.
    void ItemsRemovedFromPlot(QList<int> positions);
    void SetThreshold(float threshold);

signals:
    void ItemsRemoved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Runs the "Line Plot" dialog over rows [from, to).
    void OpenLinePlots(int from, int to);
    // The pen colour of a score in the strip's scheme.
    static QColor SchemeColor(float value, int scheme);
    // Antialiasing on and the strip right of the margin cleared to white.
    void PaintBackground(QPainter& painter) const;

    ThresholdStripModel m_Model;
    MouseSelectionManager m_Selection;
    int m_ColorScheme = 3;
    float m_Threshold;
    PatternsDataObject* m_Pattern = nullptr;
    DataSet* m_DataSet = nullptr;
};

#endif // THRESHOLDSTRIPWIDGET_H
