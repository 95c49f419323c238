#ifndef THRESHOLDLINEGRAPHWIDGET_H
#define THRESHOLDLINEGRAPHWIDGET_H

#include "Visualizers/TimeIntensityGraph/Widgets/lineplotwidget.h"
#include "Visualizers/Utilities/mouseselectionmanager.h"

#include <QList>
#include <cstdint>
#include <vector>

class DataSet;

// One panel of a threshold strip's "Line Plot" dialog: a data attribute
// drawn red over bars that mark the matches still shown in its row range,
// each bar as wide as the template and coloured by the match's best score.
// Dragging over the panel removes the matches under the drag.
//
// The matrix and the centre matrix are borrowed from the strip's owner.
class ThresholdLineGraphWidget : public LinePlotWidget
{
    Q_OBJECT
public:
    ThresholdLineGraphWidget(int attributeID, QWidget* parent = nullptr);

    void SetDataSet(DataSet* data, int templateLength);
    // Copies of the strip's lists and its centre matrix (row 0 is read).
    void SetItems(const QList<int>& rejected, const QList<int>& removedInMap, const QList<int>& excluded,
                  bool** centres);
    void SetResults(float** results, int rows, int columns);
    QList<int> GetRemovedItems() const { return m_Removed; }
    float GetThreshold() const { return m_Threshold; }
    int GetTemplateLength() const { return m_TemplateLength; }
    // Whether the match at a data row is shown (inside the range, a centre
    // of row 0 or no centre matrix, and in none of the four lists).
    bool IsShown(int position);
    // The rows the panel covers, clipped to the data and the matrix.
    void GetShownRange(int& from, int& to) const;
    // The layout step s' = (width - 50) / (to - from); 0 without rows.
    float GetStep() const;

public slots:
    void SetThreshold(float threshold);
    // Positions removed in another panel of the dialog (repeats kept).
    void UpdateItems(QList<int> positions);

signals:
    void ItemsRemoved();
    void ItemsRemoved(QList<int> positions);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void computePositionValueList();
    void paintThreshold(QPainter& painter);
    void EnsureHidden();
    float BestScore(int position) const;

    MouseSelectionManager m_Selection;
    int m_TemplateLength = 0;
    bool** m_Centres = nullptr;
    QList<int> m_Rejected;
    QList<int> m_RemovedInMap;
    QList<int> m_Excluded;
    QList<int> m_Removed;
    float** m_Results = nullptr;
    int m_Rows = 0;
    int m_Columns = 0;
    float m_Threshold = 0.7f;

    // Hidden positions of the panel's range, offset by its start.
    std::vector<uint64_t> m_Hidden;
    int m_HiddenFrom = 0;
    int m_HiddenTo = 0;
    bool m_HiddenDirty = true;
};

#endif // THRESHOLDLINEGRAPHWIDGET_H
