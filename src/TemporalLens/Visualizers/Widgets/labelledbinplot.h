#ifndef LABELLEDBINPLOT_H
#define LABELLEDBINPLOT_H

#include "Visualizers/TimeIntensityGraph/Widgets/labelwidgethelper.h"
#include "Visualizers/Utilities/Widgets/cachedpicturewidget.h"

#include <QMenu>
#include <QPointer>
#include <memory>
#include <vector>

class DataChanges;
class DataSet;
class PlotSelection;
class QPixmap;
class StudyLabelCollection;
class StudyLabelInstance;
class TimeAxis;

// What the binned views over a whole attribute share: the borrowed data
// set and study labels, the attribute, bin size and left padding, the time
// axis from the padding to the right edge that turns sections into pixels
// and selections into rows, the cached picture, and the selection dragged
// with the left button that the right-click menu's "Label Section" puts
// into a study label. The menu opens only over a valid selection, and the
// section it labels is ordered and inside the rows.
class LabelledBinPlot : public CachedPictureWidget, protected LabelWidgetHelper
{
    Q_OBJECT
public:
    LabelledBinPlot(StudyLabelCollection* labels, QWidget* parent);
    ~LabelledBinPlot() override;

    // Stores the padding only: it takes effect at the next resize. A view
    // with a value axis takes it as its least room.
    void SetLeftPlotPadding(int padding) { m_LeftPadding = m_LeastPadding = padding; }
    int GetLeftPadding() const { return m_LeftPadding; }
    int GetBinSize() const { return m_BinSize; }
    int GetDataAttribute() const { return m_Attribute; }
    DataSet* GetDataSet() const { return m_DataSet; }
    TimeAxis* GetTimeAxis() const { return m_TimeAxis.get(); }
    const PlotSelection& GetSelection() const { return *m_Selection; }
    const QPixmap* GetCache() const { return m_Cache.get(); }
    using LabelWidgetHelper::GetSectionFrom;
    using LabelWidgetHelper::GetSectionTo;
    // The menu of the last right-click while it is open (for tests).
    QMenu* GetContextMenu() const { return m_Menu; }

    // Stores the data set, lays out the axis and computes.
    void SetDataSet(DataSet* dataSet);
    // The data set changed: the axis over its rows now and the bins anew (a
    // selection, which stood for rows through the old axis, goes when rows
    // came or went).
    void FollowData(const DataChanges& changes);
    // Time axis from (left padding, height) to (width, height) over the
    // data set's rows.
    void setAxis();
    // Recomputes the bins from the data set (nothing without one) and
    // repaints the cache.
    virtual void computeBin() = 0;
    // A new cache of the widget's size, painted by paintCache.
    void RepaintCache();
    virtual void paintCache(QPixmap* pixmap) = 0;

public slots:
    void SetBinSize(int binSize);
    void SetDataAttribute(int dataAttr);
    void labelClicked(StudyLabelInstance* label);

protected:
    // The bins are the picture: each build computes them anew.
    void BuildPicture() override { computeBin(); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    // The rows of each of `columns` columns binSize pixels wide from the
    // left padding: those this view's time axis (laid out by setAxis) draws
    // there, as a line view of the same axis draws them; every row falls in
    // a column (TemporalDataHelper::ColumnEdges).
    std::vector<int> ColumnEdges(int columns) const;
    // The selection at opacity 0.4 over the whole height.
    void PaintSelection(QPainter& painter);
    // Every labelled section at opacity 0.2, from y = top, height high.
    void PaintBands(QPainter& painter, int top, int height);

    std::unique_ptr<QPixmap> m_Cache;
    int m_BinSize = 1;
    std::unique_ptr<PlotSelection> m_Selection;
    DataSet* m_DataSet = nullptr;
    int m_Attribute = 0;
    int m_LeftPadding = 40;
    int m_LeastPadding = 40;
    StudyLabelCollection* m_Labels;
    std::unique_ptr<TimeAxis> m_TimeAxis;

private:
    void OpenMenu();

    QPointer<QMenu> m_Menu;
};

#endif // LABELLEDBINPLOT_H
