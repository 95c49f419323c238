#ifndef PARALLELCOORDSQT_H
#define PARALLELCOORDSQT_H

#include <QWidget>
#include <memory>

class AxisCollection;
class CutCollection;
class DataSet;
class MouseSelectionManager;
class PCoordsLineCollection;
class QMenu;

// The painter twin of the parallel-coordinates view: a cached picture of
// axes and lines, and value ranges brushed on an axis by dragging within its
// rectangle (a range that partly overlaps an earlier one is refused and the
// rubber band stays). Brushed ranges narrow the lines drawn in full to the
// rows inside them (PCoordsLineCollection); the picture is rebuilt when a
// range is added or an axis's ranges are cleared.
class ParallelCoordsQt : public QWidget
{
    Q_OBJECT
public:
    explicit ParallelCoordsQt(QWidget* parent = nullptr);
    ~ParallelCoordsQt() override;

    void SetDataSet(DataSet* data);
    void SetCutCollection(CutCollection* cuts) { m_CutCollection = cuts; }
    void SetSegmentState(int state) { m_SegmentState = state; }
    AxisCollection* GetAxisCollection() const { return m_Axes.get(); }
    PCoordsLineCollection* GetLineCollection() const { return m_Lines.get(); }
    MouseSelectionManager* GetSelection() const { return m_Selection.get(); }
    const QPixmap* GetCache() const { return m_Cache.get(); }
    void RepaintCache();
    void PaintCache(QPixmap* picture);

public slots:
    void ShowContextMenu(QPoint pos);
    void MoveAxisLeft(int id);
    void MoveAxisRight(int id);
    void SetEnableAxis(int id, bool on);
    void SetLineAlpha(double val);
    void SetAxisPositions();
    void GeneratePrimatives();
    void SetVizFocus(bool state) { m_Focus = state; }
    void SetFocusRegion(int fromStep, int toStep);
    void ChangeAxisType(int axisType, int axisID);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    virtual QAction* ExecMenu(QMenu* menu, const QPoint& globalPosition);

private:
    // While a brush counts its rows (its dialog lets events through), a new
    // size is laid out only once it ends.
    bool m_Brushing = false;
    bool m_LayoutDeferred = false;

    DataSet* m_DataSet = nullptr;
    int m_SegmentState = 3;
    CutCollection* m_CutCollection = nullptr;
    std::unique_ptr<AxisCollection> m_Axes;
    std::unique_ptr<PCoordsLineCollection> m_Lines;
    std::unique_ptr<MouseSelectionManager> m_Selection;
    std::unique_ptr<QPixmap> m_Cache;
    int m_FocusFrom = -1;
    int m_FocusTo = -1;
    bool m_Focus = false;
};

#endif // PARALLELCOORDSQT_H
