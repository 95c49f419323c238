#ifndef LABELLINEGRAPHWIDGET_H
#define LABELLINEGRAPHWIDGET_H

#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/Widgets/oldlineplotwidget.h"
#include "Visualizers/HeatMap/positionvalue.h"

#include <QVector>

class DataSet;
class QPixmap;

// One panel of a heat map's "Line Plot" pop-up: a data attribute drawn red
// over bands of match scores, one horizontal band per row of the result
// matrix and one coloured cell per data row of the panel's index range
// (scheme "Blue To Yellow", opacity 0.3, each cell reaching 40 pixels into
// its right neighbours). Cells are painted from the lowest score to the
// highest, so the best scores of a band lie on top.
//
// The matrix is borrowed from the heat map; the panel owns its cell lists
// and its cached picture. Set the index range through the plot part
// (OldLinePlot::SetRange) before SetResults.
//
// A range with more rows than the panel has pixel columns keeps, per pixel
// column and band, only the highest scores (kCellsPerPixel of them): at an
// opacity of 0.3 the cells below them no longer show, so the picture stays
// the same while its cost follows the pixels, not the rows.
class LabelLineGraphWidget : public OldLinePlotWidget
{
    Q_OBJECT
public:
    static constexpr int kCellsPerPixel = 16;

    LabelLineGraphWidget(int attributeID, QWidget* parent = nullptr);
    ~LabelLineGraphWidget() override;

    // Hands the data set to the plot part (its range becomes all rows).
    void SetDataSet(DataSet* data);
    void SetResults(float** results, int rowCount, int columnCount);
    void RepaintCache();

    const QVector<QVector<PositionValue>>& GetPositionLists() const { return m_PositionLists; }
    QPixmap* GetCache() const { return m_Cache; }
    // The cell step (W - 50) / (to - from), 0 for an empty range.
    float GetStep() const { return m_Step; }
    // The plot part's range kept inside the matrix's columns.
    void GetCellRange(int& from, int& to) const;

protected:
    void computePositionValueList();
    void PaintCache(QPixmap* cache);
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QVector<QVector<PositionValue>> m_PositionLists;
    bool m_HasLists = false;
    QPixmap* m_Cache = nullptr;
    float** m_Results = nullptr;
    int m_RowCount = 0;
    int m_ColumnCount = 0;
    float m_Step = 0.0f;
};

#endif // LABELLINEGRAPHWIDGET_H
