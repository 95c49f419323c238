#ifndef CHRONOLENSSCENE_H
#define CHRONOLENSSCENE_H

#include "TemporalLens/chronolensbars.h"
#include "Visualizers/TimeIntensityGraph/Widgets/labelwidgethelper.h"

#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QMenu>
#include <QPointer>
#include <memory>

class ChronoGraphPositionHandle;
class ChronoLensGraph;
class DataChanges;
class DataSet;
class LensGraphItem;
class LinePlotLabel;

class QPixmap;
class StudyLabelCollection;
class StudyLabelInstance;

// The chrono lens scene: an overview graph of attribute 0 on which lenses
// are made from dragged ranges.
class ChronoLensScene : public QGraphicsScene
{
public:
    explicit ChronoLensScene(StudyLabelCollection* labels);

    // Adds an overview graph of the data set (each call one more).
    void SetDataSet(DataSet* data);
    // Off while a drawing is exported, so the overview paints vector lines.
    void SetCacheEnabled(bool enabled);
    bool IsCacheEnabled() const { return m_CacheEnabled; }
    DataSet* GetDataSet() const { return m_DataSet; }
    // The overview graph the last SetDataSet made, null before.
    ChronoLensGraph* GetGraph() const { return m_Graph; }
    // Every overview and lens, and each one made later, reads this column.
    void SetDataAttribute(int attribute);
    int GetDataAttribute() const { return m_DataAttribute; }
    // The data set changed: every overview follows it (ChronoLensGraph::
    // FollowData).
    void FollowData(const DataChanges& changes);

private:
    DataSet* m_DataSet = nullptr;
    bool m_CacheEnabled = true;
    StudyLabelCollection* m_Labels;
    ChronoLensGraph* m_Graph = nullptr;
    int m_DataAttribute = 0;
};

// The 800 x 200 overview of the whole series. It owns its lenses and their
// bars; a lens's rows follow its bar.
class ChronoLensGraph : public QGraphicsObject, public LabelWidgetHelper
{
    Q_OBJECT
public:
    using LensTable = ChronoLensTable<ChronoGraphPositionHandle, LensGraphItem>;

    ChronoLensGraph(StudyLabelCollection* labels, DataSet* data, QGraphicsItem* parent, ChronoLensScene* scene);
    ~ChronoLensGraph() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void RepaintCache();
    void SetCacheEnabled(bool enabled);
    // The overview and its lenses read another column (the same one, moved).
    void ShowAttribute(int attribute);
    // The data set changed: the overview and the lenses read its rows and
    // value range anew and draw again; when rows came or went, each lens
    // stays on its rows and its bar moves to them on the overview (a lens
    // whose rows all went goes with its bar).
    void FollowData(const DataChanges& changes);
    LinePlotLabel* GetPlot() const { return m_Plot.get(); }
    // The lenses with their bars, in the order they were made.
    const LensTable& GetLenses() const { return m_Lenses; }
    int GetMode() const { return m_Mode; }
    QRectF GetRubberBand() const { return m_RubberBand; }
    // How often the overview picture was drawn (tests and benchmarks).
    int GetCacheBuilds() const { return m_CacheBuilds; }
    QMenu* GetContextMenu() const { return m_Menu; }
    // The overview rows as an inclusive range, (-1, -1) without rows.
    int LastRow() const;
    // The rows under a bar on the overview axis, inside the data set.
    QPair<int, int> RowsOfBar(const ChronoGraphPositionHandle* handle) const;

public slots:
    void graphHandleSizeChanged(ChronoGraphPositionHandle* handle);
    void graphHandleMoved(ChronoGraphPositionHandle* handle);
    void addLens();
    void removeLensItem(LensGraphItem* graph);
    void labelClicked(StudyLabelInstance* label);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void PaintCache(QPainter& painter);
    // The scene's font, in which the value axis is measured and drawn.
    QFont PlotFont() const;
    void PaintPlot(QPainter& painter);
    // The dragged range, ordered and held on the axis: (left, width).
    QPair<double, double> Span() const;

    LensTable m_Lenses;
    bool m_CacheEnabled = true;
    std::unique_ptr<QPixmap> m_Cache;
    DataSet* m_DataSet;
    StudyLabelCollection* m_Labels;
    std::unique_ptr<LinePlotLabel> m_Plot;
    int m_Mode = 0;
    QRectF m_RubberBand;
    QRectF m_Rect;
    QRectF m_Frame;
    ChronoLensScene* m_Scene;
    QPointer<QMenu> m_Menu;
    int m_CacheBuilds = 0;
};

#endif // CHRONOLENSSCENE_H
