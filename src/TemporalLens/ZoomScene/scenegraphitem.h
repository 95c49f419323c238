#ifndef SCENEGRAPHITEM_H
#define SCENEGRAPHITEM_H

#include "TemporalLens/Visualizers/lineplotlabel.h"
#include "TemporalLens/coalescedrebuild.h"
#include "Visualizers/TimeIntensityGraph/Widgets/labelwidgethelper.h"

#include <QGraphicsObject>
#include <QMenu>
#include <QPointer>
#include <memory>

class DataSet;
class QPixmap;
class StudyLabelCollection;
class StudyLabelInstance;

// The plot of a scene graph: a study-label plot whose top and bottom padding
// the graph chooses (none in a snapshot or a stack level).
class SceneGraphPlot : public LinePlotLabel
{
public:
    SceneGraphPlot(StudyLabelCollection* labels, int attribute);
    // Stores the padding and lays the axes out again.
    void SetTopPadding(int padding);
    int GetTopPadding() const { return m_TopPadding; }
};

// What the zoom graph and the stack lens level share: one attribute drawn on
// a handle-split axis into a cached picture (or, while the cache is off for
// an export, straight into the painter as lines), a dragged selection band
// and its "Label Section" menu.
//
// A handle drag announces itself several times per mouse event (its pixel,
// its index, its linked handles); the graph rebuilds its axis on each (a few
// handles, cheap) and its picture once, when the event is handled
// (RequestPicture). A paint always shows the picture of the current handles.
class SceneGraphItem : public QGraphicsObject, public LabelWidgetHelper
{
    Q_OBJECT
public:
    // rect is the item's bounding rectangle; plotRect the part the plot and
    // the selection band take.
    SceneGraphItem(DataSet* data, StudyLabelCollection* labels, const QRectF& rect, const QRectF& plotRect);
    ~SceneGraphItem() override;

    QRectF boundingRect() const override { return m_Rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void SetCacheEnabled(bool enabled);
    bool IsCacheEnabled() const { return m_CacheEnabled; }
    // Draws the picture again now, and drops a rebuild that was due.
    void RepaintCache();
    // The plot reads another column (the same one, moved), drawn now.
    void ShowAttribute(int attribute);
    // The plot reads the data set's rows and its column's value range as
    // they are now; the caller draws the picture again once its axis is
    // laid out.
    void ReadDataAnew();
    virtual void PaintCache(QPixmap* pixmap);
    // Asks for the picture to be drawn again once the current event is
    // handled; any number of asks make one picture.
    void RequestPicture();
    // Draws a picture that was asked for now (false when none was due).
    bool FlushPicture();
    bool IsPicturePending() const { return m_PictureRebuild.IsPending(); }
    // How often the picture was drawn (tests and benchmarks).
    int GetCacheBuilds() const { return m_CacheBuilds; }
    const QPixmap* GetCache() const { return m_Cache.get(); }

    SceneGraphPlot* GetPlot() const { return m_Plot.get(); }
    DataSet* GetDataSet() const { return m_DataSet; }
    StudyLabelCollection* GetLabels() const { return m_Labels; }
    // Rows of the data set, 0 without one.
    int ItemCount() const;
    QRectF GetPlotRect() const { return m_PlotRect; }
    QRectF GetSelection() const { return m_Selection; }
    QPointF GetPressPosition() const { return m_PressPosition; }
    // The context menu last opened on the graph, while it is open.
    QMenu* GetContextMenu() const { return m_Menu; }

    // The rows under the selection band through the plot's axis, ordered and
    // inside the data; false without a band (never pressed, or cleared by
    // labelling) or without rows. A click without a drag gives the row under
    // it.
    bool RowsUnderSelection(int& from, int& to) const;

public slots:
    // Gives the section found when the menu opened to the label; the band
    // goes and the picture shows the new section.
    virtual void labelClicked(StudyLabelInstance* label);

protected:
    // White ground, then the plot with its grid and study-label bands.
    virtual void PaintPlot(QPainter& painter);
    // Drawn over the picture after the selection band (the stack level's
    // funnels).
    virtual void PaintOver(QPainter& painter);
    // Bands at most this wide are not drawn (they are still labelled).
    virtual double SelectionThreshold() const { return 5.0; }

    // A band from x over the plot rectangle's height, no width yet.
    void StartSelection(double x);
    // The band's right edge follows x (a band dragged leftwards gets a
    // negative width and is not drawn).
    void StretchSelection(double x);
    // Stores the rows under the band for the "Label Section" entries.
    void TakeSelectedSection();
    // A new context menu (no parent) replacing the previous one; popped up
    // by the caller.
    QMenu* NewContextMenu();
    // The "Label Section" sub-menu; its entries are disabled without a
    // section to label.
    void AddLabelSectionMenu(QMenu* menu);
    void PopupContextMenu(QMenu* menu);

    DataSet* m_DataSet;
    StudyLabelCollection* m_Labels;
    std::unique_ptr<SceneGraphPlot> m_Plot;
    QRectF m_Rect;
    QRectF m_PlotRect;
    QRectF m_Selection;
    bool m_Selecting = false;
    QPointF m_PressPosition;

private:
    bool m_CacheEnabled = true;
    std::unique_ptr<QPixmap> m_Cache;
    int m_CacheBuilds = 0;
    CoalescedRebuild m_PictureRebuild;
    QPointer<QMenu> m_Menu;
};

#endif // SCENEGRAPHITEM_H
