#ifndef BOOKMARKMAINGRAPHITEM_H
#define BOOKMARKMAINGRAPHITEM_H

#include "TemporalLens/BookmarkScene/bookmarkplotitem.h"
#include "TemporalLens/bookmarkrangetree.h"

#include <QHash>
#include <QList>

class BookmarkBaseConnection;
class BookmarkChildItem;
class BookmarkScene;
class DataChanges;
class DataSet;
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
class BookmarkMainGraphItem : public BookmarkPlotItem
{
    Q_OBJECT
public:
    BookmarkMainGraphItem(BookmarkScene* scene, DataSet* data, StudyLabelCollection* labels);
    ~BookmarkMainGraphItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void GetRange(int& from, int& to) const;
    TimeAxis* GetTimeAxis() const;
    QList<BookmarkBaseConnection*>* GetConnections() const { return m_Connections; }

    void SetWidth(int width);
    void SetPlotHeight(int height, bool recursive);
    void SetOverlayEnabled(bool enabled);
    void SetCacheEnabled(bool enabled) { m_CacheEnabled = enabled; }
    void SetMode(int mode) { m_Mode = mode; }

    int GetWidth() const { return m_Width; }
    bool GetOverlayEnabled() const { return m_OverlayEnabled; }
    bool GetCacheEnabled() const { return m_CacheEnabled; }
    // The rows under the marked band, as "Label Section" takes them.
    void GetBandRows(int& from, int& to) const override;

    // A first-level stack for rows from..to (fitted into the data), laid
    // out with its siblings; null when the rows hold nothing to plot.
    BookmarkChildItem* AddChildPlot(int from, int to);
    // While set, AddChildPlot leaves the layout to the caller (a file with
    // many stacks is laid out once, at the end).
    void SetDeferLayout(bool defer) { m_DeferLayout = defer; }
    void RemoveConnection(BookmarkBaseConnection* connection);
    void CheckNodeOrdering();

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
    // The data set changed: the root and every stack read their rows and
    // value range anew and draw again; when rows came or went, every stack
    // moves with its rows (the markers and funnels with it), and a stack
    // whose rows all went is removed with the stacks below it.
    void FollowData(const DataChanges& changes);

    QMenu* GetContextMenu() override;

public slots:
    void OptimalSpaceUse(bool itemWidth);
    void OptimalSpaceUse();
    void toggleLayoutState();
    void addStack();
    void removeChild(BookmarkChildItem* stack);
    void selectDataAttribute(int dataAttr) override;
    void viewStats();
    void labelClicked(StudyLabelInstance* label) override;

protected:
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QList<BookmarkChildItem*> ChildStacks() const override;
    void PlotChanged() override;
    void RebuildRects();
    // Left room for the value axis's widest number and its name (at least
    // the 40 px the plot starts with); the time axis keeps its end. True
    // when the room changed, and with it where every row lies.
    bool FitAxisPadding();
    // Room above the value axis for the top tick's number, which stands
    // over its tick: a drawing of the scene (the SVG export) ends at the
    // root's top edge, and a number is printed only where it fits whole
    // inside the root (NumberMargin), so the least top padding from the
    // plot's own at which the top number fits is taken. The scene's font is
    // the root's for its life: this is found once, before any stack is
    // placed against the plot's rows.
    void FitTopPadding();
    // The root's rectangle, a pixel in from its top and bottom, bounds its
    // numbers.
    void BoundNumbers();
    // Puts the first-level stacks one layer below the plot and their
    // markers over their rows again.
    void PlaceFirstLevel();

    int m_Width = 3600;
    bool m_CacheEnabled = true;
    QList<BookmarkBaseConnection*>* m_Connections;
    bool m_DeferLayout = false;
    BookmarkRangeTree m_Tree;
    QHash<int, BookmarkChildItem*> m_Stacks;
};

#endif // BOOKMARKMAINGRAPHITEM_H
