#ifndef LENSGRAPHITEM_H
#define LENSGRAPHITEM_H

#include "Visualizers/TimeIntensityGraph/Widgets/labelwidgethelper.h"

#include <QGraphicsObject>
#include <QMenu>
#include <QPointer>
#include <memory>

class ChronoGraphPositionHandle;
class ChronoLensArrowHandle;
class ChronoLensScene;
class DataSet;
class LinePlotLabel;

class StudyLabelCollection;
class StudyLabelInstance;

// One lens: a translucent panel over the overview showing its own rows as a
// plot of its own width. Widened with its arrows it magnifies the same rows;
// its bar on the overview chooses the rows.
class LensGraphItem : public QGraphicsObject, public LabelWidgetHelper
{
    Q_OBJECT
public:
    LensGraphItem(const QRectF& rect, ChronoGraphPositionHandle* handle, QGraphicsItem* parent, DataSet* data,
                  StudyLabelCollection* labels, ChronoLensScene* scene);
    ~LensGraphItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void SetRange(int from, int to);
    // Takes r when wider than 5 px; the arrows go back to the edges either way.
    void SetRect(const QRectF& r);
    QRectF GetRect() const { return m_Rect; }
    int GetFrom() const { return m_From; }
    int GetTo() const { return m_To; }
    int GetMode() const { return m_Mode; }
    QRectF GetRubberBand() const { return m_RubberBand; }
    LinePlotLabel* GetPlot() const { return m_Plot.get(); }
    ChronoGraphPositionHandle* GetPositionHandle() const { return m_Handle; }
    ChronoLensArrowHandle* GetArrow(int side) const { return side == 0 ? m_LeftArrow : m_RightArrow; }
    QMenu* GetContextMenu() const { return m_Menu; }

signals:
    void removeLensItem(LensGraphItem* graph);

public slots:
    void removeLens();
    void labelClicked(StudyLabelInstance* label);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void StretchRubberBand(double x);
    void PopupMenu(bool withLabels);
    // A locked bar follows the lens, and the lens takes the bar's rows.
    void CarryLockedBar();

    DataSet* m_DataSet;
    StudyLabelCollection* m_Labels;
    std::unique_ptr<LinePlotLabel> m_Plot;
    int m_X = 0;
    QRectF m_Rect;
    QRectF m_PlotFrame;
    QGraphicsItem* m_ParentItem;
    ChronoLensArrowHandle* m_LeftArrow;
    ChronoLensArrowHandle* m_RightArrow;
    ChronoGraphPositionHandle* m_Handle;
    ChronoLensScene* m_Scene;
    int m_From = 0;
    int m_To = 0;
    QRectF m_RubberBand;
    int m_Mode = 1;
    QPointer<QMenu> m_Menu;
};

// A blue double arrow at one side of a lens (0 left, 1 right); dragging it
// widens or narrows the lens.
class ChronoLensArrowHandle : public QGraphicsItem
{
public:
    ChronoLensArrowHandle(int side, LensGraphItem* parent);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void ResizeLens();

    LensGraphItem* m_ParentItem;
    int m_Side;
};

#endif // LENSGRAPHITEM_H
