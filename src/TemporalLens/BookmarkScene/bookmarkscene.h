#ifndef BOOKMARKSCENE_H
#define BOOKMARKSCENE_H

#include <QGraphicsScene>
#include <QPointF>
#include <QPointer>
#include <QVector>

class BookmarkMainGraphItem;
class ColumnFollower;
class ColumnWatch;
class DataChanges;
class DataSet;
class QMenu;
class QWidget;
class StudyLabelCollection;

// The scene of a bookmark view: one attribute of a data set as a tree of
// stacks below a root plot, and free text notes. The owner window sets the
// data set once, then changes attribute, sizes and width as the user does.
class BookmarkScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit BookmarkScene(StudyLabelCollection* labels);

    // Makes the root over the data set. Called once; a further call
    // replaces the root (and everything below it) by a new one.
    void SetDataSet(DataSet* data);
    void SetDataAttribute(int attribute);
    void SetPlotHeight(int height, bool recursive);
    void SetLayerSpacing(int spacing, bool recursive);
    void SetSceneWidth(int width);
    // Off while a window renders the scene into an SVG drawing, so that the
    // root plot is written as lines rather than as a picture.
    void SetRootFlag(bool cached);
    void SetMode(int mode) { m_Mode = mode; }

    BookmarkMainGraphItem* GetRoot() const { return m_Root; }
    int GetPlotHeight() const { return m_PlotHeight; }
    int GetLayerSpacing() const { return m_LayerSpacing; }
    int GetSceneWidth() const { return m_SceneWidth; }
    int GetDataAttribute() const { return m_DataAttribute; }
    float GetZoomFactor() const { return m_ZoomFactor; }
    bool GetOverlayEnabled() const { return m_OverlayEnabled; }
    DataSet* GetDataSet() const { return m_DataSet; }
    StudyLabelCollection* GetLabels() const { return m_Labels; }
    QPointF GetPressPosition() const { return m_PressPosition; }

    // The menu of a right click at a scene position: "Add Text" on empty
    // space, none (null) over an item. New and without parent; the caller
    // owns it.
    QMenu* GetContextMenu(const QPointF& scenePosition);

    // Keeps every plot of the scene on its column when the data set's
    // columns move (each reads its column where it is then, and
    // AttributesMoved follows); `window` closes, saying so, when a column a
    // plot shows goes.
    void FollowColumns(ColumnWatch* watch, QWidget* window);
    // The watch FollowColumns was given (null before): the statistics
    // windows of the plots follow their columns through it.
    ColumnWatch* GetColumnWatch() const;
    // The data set changed: the root and every stack follow it
    // (BookmarkMainGraphItem::FollowData). FollowColumns calls it after
    // every change of the columns the plots show, of the rows or ranges.
    void FollowData(const DataChanges& changes);
    // A plot shows another column: it is followed from now on.
    void AttributeShown();
    // The columns the plots show, each once, in ascending order.
    QVector<int> GetShownAttributes() const;

public slots:
    void addTextItem();

signals:
    void AttributesMoved();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    int m_PlotHeight = 200;
    int m_LayerSpacing = 40;
    int m_SceneWidth = 700;
    int m_DataAttribute = 0;
    bool m_OverlayEnabled = true;
    float m_ZoomFactor = 3.0f;
    QPointF m_PressPosition;
    int m_Mode = 0;
    DataSet* m_DataSet = nullptr;
    BookmarkMainGraphItem* m_Root = nullptr;
    StudyLabelCollection* m_Labels;
    QPointer<ColumnFollower> m_Follower;
    QPointer<ColumnWatch> m_Watch;
    // The columns the follower knows, as they were before a change.
    QVector<int> m_Followed;
    bool m_Moving = false;

    // The plots from m_Followed onto `now` (the same columns' indices now).
    void MoveAttributes(const QVector<int>& now);
};

#endif // BOOKMARKSCENE_H
