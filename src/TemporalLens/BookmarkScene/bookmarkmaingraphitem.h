#ifndef BOOKMARKMAINGRAPHITEM_H
#define BOOKMARKMAINGRAPHITEM_H

#include "TemporalLens/bookmarkrangetree.h"
#include "Visualizers/TimeIntensityGraph/labelwidgethelper.h"

#include <QGraphicsObject>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRectF>

class BookmarkBaseConnection;
class BookmarkChildItem;
class BookmarkLinePlot;
class BookmarkScene;
class DataSet;
class LabelAttributeAction;
class NodeStatsWidget;
class QMenu;
class QPixmap;
class StudyLabelCollection;
class StudyLabelInstance;
class TimeAxis;

// The root of a bookmark scene: a line plot of the whole data set at the
// top, on which the user marks a range (the rubber band) to label it or to
// open a stack below. The plot is drawn once into a cached picture and the
// band painted over it; with the cache switched off (SVG export) the plot
// paints itself as vector lines and the band is left out.
//
// The first-level stacks hang below through the connection list, each a
// child item with its range marker on this plot. The root keeps the rows of
// the whole tree (GetRangeTree) and finds a stack by its id there; it lays
// its row of stacks out (OptimalSpaceUse) until the user drags one of them.
// Removing the root drops every connection of the tree with it.
class BookmarkMainGraphItem : public QGraphicsObject, private LabelWidgetHelper
{
    Q_OBJECT
public:
    BookmarkMainGraphItem(BookmarkScene* scene, DataSet* data, StudyLabelCollection* labels);
    ~BookmarkMainGraphItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void GetRange(int& from, int& to) const;
    TimeAxis* GetTimeAxis() const;
    BookmarkLinePlot* GetPlot() const { return m_Plot; }
    QList<BookmarkBaseConnection*>* GetConnections() const { return m_Connections; }

    void SetWidth(int width);
    void SetPlotHeight(int height, bool recursive);
    void SetLayerSpacing(int spacing, bool recursive);
    void SetZoomFactor(float zoom) { m_ZoomFactor = zoom; }
    void SetOverlayEnabled(bool enabled);
    void SetCacheEnabled(bool enabled) { m_CacheEnabled = enabled; }
    void SetDataAttribute(int attribute);
    void SetMode(int mode) { m_Mode = mode; }

    int GetWidth() const { return m_Width; }
    int GetPlotHeight() const { return m_PlotHeight; }
    int GetLayerSpacing() const { return m_LayerSpacing; }
    float GetZoomFactor() const { return m_ZoomFactor; }
    bool GetOverlayEnabled() const { return m_OverlayEnabled; }
    bool GetCacheEnabled() const { return m_CacheEnabled; }
    int GetDataAttribute() const { return m_DataAttribute; }
    QRectF GetPlotRect() const { return m_PlotRect; }
    QRectF GetRubberBand() const { return m_RubberBand; }
    const QPixmap* GetCachedPicture() const { return m_Cache; }
    // The rows under the marked band, as "Label Section" takes them.
    void GetBandRows(int& from, int& to) const;
    // The rows the last "Label Section" menu was opened on.
    void GetSectionToLabel(int& from, int& to) const;
    const QList<LabelAttributeAction*>& GetAttributeActions() const { return m_AttributeActions; }
    // The "Statistics" dialogs still open; they close with the root.
    QList<NodeStatsWidget*> GetOpenStatistics() const;

    // A first-level stack for rows from..to (fitted into the data), laid
    // out with its siblings; null when the rows hold nothing to plot.
    BookmarkChildItem* AddChildPlot(int from, int to);
    // While set, AddChildPlot leaves the layout to the caller (a file with
    // many stacks is laid out once, at the end).
    void SetDeferLayout(bool defer) { m_DeferLayout = defer; }
    void RemoveConnection(BookmarkBaseConnection* connection);
    void CheckNodeOrdering();
    void SetLayoutEnabled(bool enabled) { m_LayoutEnabled = enabled; }
    bool IsLayoutEnabled() const { return m_LayoutEnabled; }

    BookmarkRangeTree& GetRangeTree() { return m_Tree; }
    const BookmarkRangeTree& GetRangeTree() const { return m_Tree; }
    BookmarkChildItem* GetStack(int id) const { return m_Stacks.value(id, nullptr); }
    void RegisterStack(int id, BookmarkChildItem* stack) { m_Stacks.insert(id, stack); }
    void UnregisterStack(int id) { m_Stacks.remove(id); }
    // Every stack of the tree, parents before their children.
    QList<BookmarkChildItem*> GetAllStacks() const;

    void RepaintCache();
    void PaintCache(QPixmap* picture);
    void RepaintStacks();

    // The root's context menu, new and without parent; the caller owns it.
    QMenu* GetContextMenu();

public slots:
    void OptimalSpaceUse(bool itemWidth);
    void OptimalSpaceUse();
    void toggleLayoutState();
    void addStack();
    void removeChild(BookmarkChildItem* stack);
    void selectDataAttribute(int dataAttr);
    void viewStats();
    void labelClicked(StudyLabelInstance* label);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void SetBandEnd(qreal pointerX);
    void RebuildRects();
    // Puts the first-level stacks one layer below the plot and their
    // markers over their rows again.
    void PlaceFirstLevel();

    bool m_OverlayEnabled = true;
    int m_PlotHeight = 200;
    int m_LayerSpacing = 40;
    int m_Width = 3600;
    int m_DataAttribute = 0;
    float m_ZoomFactor = 3.0f;
    bool m_CacheEnabled = true;
    QRectF m_RubberBand;
    QPixmap* m_Cache = nullptr;
    DataSet* m_DataSet;
    BookmarkScene* m_Scene;
    QRectF m_Rect;
    QRectF m_PlotRect;
    QList<BookmarkBaseConnection*>* m_Connections;
    BookmarkLinePlot* m_Plot;
    int m_Mode = 0;
    QList<LabelAttributeAction*> m_AttributeActions;
    QList<QPointer<NodeStatsWidget>> m_Statistics;
    bool m_LayoutEnabled = true;
    bool m_DeferLayout = false;
    BookmarkRangeTree m_Tree;
    QHash<int, BookmarkChildItem*> m_Stacks;
};

#endif // BOOKMARKMAINGRAPHITEM_H
