#ifndef BOOKMARKPLOTITEM_H
#define BOOKMARKPLOTITEM_H

#include "TemporalLens/bookmarklayout.h"
#include "Visualizers/TimeIntensityGraph/Widgets/labelwidgethelper.h"

#include <QGraphicsObject>
#include <QList>
#include <QPointer>
#include <QRectF>

class BookmarkChildItem;
class BookmarkLinePlot;
class BookmarkMainGraphItem;
class BookmarkScene;
class BookmarkSelectionItem;
class DataSet;
class LabelAttributeAction;
class NodeStatsWidget;
class QMenu;
class QPixmap;
class StudyLabelCollection;
class StudyLabelInstance;

// What the root of a bookmark scene and every stack have alike: a plot of
// rows of the data set in a rectangle, the band the user marks on it (to
// label it or to open a stack below), the context menu on the right button,
// the settings a new stack below inherits, the "Plot Attribute" actions and
// the statistics dialogs still open (they close with the item).
class BookmarkPlotItem : public QGraphicsObject, protected LabelWidgetHelper
{
public:
    ~BookmarkPlotItem() override;

    BookmarkLinePlot* GetPlot() const { return m_Plot; }
    void SetZoomFactor(float zoom) { m_ZoomFactor = zoom; }
    void SetLayerSpacing(int spacing, bool recursive);
    void SetDataAttribute(int attribute);
    void SetLayoutEnabled(bool enabled) { m_LayoutEnabled = enabled; }

    float GetZoomFactor() const { return m_ZoomFactor; }
    int GetPlotHeight() const { return m_PlotHeight; }
    int GetLayerSpacing() const { return m_LayerSpacing; }
    int GetDataAttribute() const { return m_DataAttribute; }
    int GetMode() const { return m_Mode; }
    bool IsLayoutEnabled() const { return m_LayoutEnabled; }
    QRectF GetPlotRect() const { return m_PlotRect; }
    QRectF GetRubberBand() const { return m_RubberBand; }
    const QPixmap* GetCachedPicture() const { return m_Cache; }
    // The rows the last "Label Section" menu was opened on.
    void GetSectionToLabel(int& from, int& to) const;
    const QList<LabelAttributeAction*>& GetAttributeActions() const { return m_AttributeActions; }
    // The "Statistics" dialogs still open.
    QList<NodeStatsWidget*> GetOpenStatistics() const;

    // The item's context menu, new and without parent; the caller owns it.
    virtual QMenu* GetContextMenu() = 0;
    // The rows under the marked band.
    virtual void GetBandRows(int& from, int& to) const = 0;
    virtual void labelClicked(StudyLabelInstance* label) = 0;
    virtual void selectDataAttribute(int dataAttr) = 0;
    // The plot shows another attribute; the stacks below keep theirs.
    void ShowAttribute(int attribute);
    // The open "Statistics" dialogs count over rows from..to now (the
    // item's rows moved with the data set's) and show their figures anew.
    void FollowStatistics(int from, int to);

protected:
    BookmarkPlotItem(QGraphicsItem* parent, BookmarkScene* scene, DataSet* data, StudyLabelCollection* labels,
                     const QRectF& rect, const QRectF& plotRect);

    // The stacks hanging directly below, in their row's order.
    virtual QList<BookmarkChildItem*> ChildStacks() const = 0;
    // The plot must be drawn again (attribute, colour, labels changed).
    virtual void PlotChanged() = 0;

    // A stack below for the rows from..to that the root's range tree holds
    // under id, with this item's settings, placed a layer down; the marker
    // is placed over its rows on this plot.
    BookmarkChildItem* MakeStack(int id, int from, int to, const BookmarkLayout::NewStack& place,
                                 BookmarkMainGraphItem* root, BookmarkSelectionItem* marker);
    void PlaceNewMarker(BookmarkSelectionItem* marker, const BookmarkLayout::NewStack& place) const;

    void SetBandEnd(qreal pointerX);
    void ClearBand();
    void PaintBand(QPainter* painter) const;
    // The "Label Section" and "Plot Attribute" entries of the context menu.
    void AddLabelAndAttributeMenus(QMenu* menu);
    // The rows of the last "Label Section" menu go to label; the band goes.
    void LabelSection(StudyLabelInstance* label);
    void OpenStatistics(int from, int to);

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

    bool m_OverlayEnabled = true;
    int m_PlotHeight = 200;
    int m_LayerSpacing = 40;
    float m_ZoomFactor = 3.0f;
    bool m_LayoutEnabled = true;
    int m_Mode = 0;
    int m_DataAttribute = 0;
    BookmarkScene* m_Scene;
    DataSet* m_DataSet;
    QRectF m_Rect;
    QRectF m_PlotRect;
    QRectF m_RubberBand;
    BookmarkLinePlot* m_Plot = nullptr;
    QPixmap* m_Cache = nullptr;
    QList<LabelAttributeAction*> m_AttributeActions;
    QList<QPointer<NodeStatsWidget>> m_Statistics;
};

#endif // BOOKMARKPLOTITEM_H
