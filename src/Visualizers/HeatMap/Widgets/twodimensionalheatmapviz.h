#ifndef TWODIMENSIONALHEATMAPVIZ_H
#define TWODIMENSIONALHEATMAPVIZ_H

#include "Visualizers/Utilities/mouseselectionmanager.h"

#include <QWidget>
#include <vector>

class DataSet;
class PatternsDataObject;
class QPixmap;

// The match-score matrix of a template search as a strip over time: every
// data row whose best score over all template collections is above 0 is a
// vertical line in that score's colour, 40 pixels from the left edge on.
// Where several rows fall on one pixel column the highest score shows, so
// the strip keeps one value per pixel column, rebuilt from the matrix when
// the matrix or the width changes, and renders them into a cached picture.
//
// Dragging over the strip opens the "Line Plot" pop-up over the dragged
// rows, one LabelLineGraphWidget per template attribute of the pattern.
//
// The matrix, the pattern and the data set are borrowed; their owner hands
// the strip a new matrix (or none) before freeing the old one.
class TwoDimensionalHeatMapViz : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMargin = 40;

    explicit TwoDimensionalHeatMapViz(QWidget* parent = nullptr);
    ~TwoDimensionalHeatMapViz() override;

    void SetResults(float** results, int rows, int columns);
    void SetPattern(PatternsDataObject* pattern) { m_Pattern = pattern; }
    void SetDataSet(DataSet* data) { m_DataSet = data; }
    void SetColorMap(int scheme);
    void UpdatePixmap();
    void computePositionValueList();

    int GetColorMap() const { return m_ColorScheme; }
    float** GetResults() const { return m_Results; }
    int GetRows() const { return m_Rows; }
    int GetColumns() const { return m_Columns; }
    PatternsDataObject* GetPattern() const { return m_Pattern; }
    QPixmap* GetPixmap() const { return m_Pixmap; }
    const MouseSelectionManager& GetSelection() const { return m_Selection; }
    // Per pixel column of the current width: the highest best score above 0
    // of the rows drawn there, or a negative value for none.
    const std::vector<float>& GetPixelValues() const { return m_PixelValues; }
    // The step (width - 40) / columns, 0 when nothing can be laid out.
    float GetStep() const;
    // The rows [from, to) a drag between two x covers, ordered and kept
    // inside the matrix.
    void DragRange(int x0, int x1, int& from, int& to) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Runs the "Line Plot" pop-up over rows [from, to).
    void OpenLinePlots(int from, int to);

private:
    MouseSelectionManager m_Selection;
    int m_ColorScheme = 3;
    std::vector<float> m_PixelValues;
    QPixmap* m_Pixmap = nullptr;
    float** m_Results = nullptr;
    int m_Rows = -1;
    int m_Columns = -1;
    PatternsDataObject* m_Pattern = nullptr;
    DataSet* m_DataSet = nullptr;
};

#endif // TWODIMENSIONALHEATMAPVIZ_H
