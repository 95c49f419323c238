#ifndef MOTIFGRAPHICSITEM_H
#define MOTIFGRAPHICSITEM_H

#include "Motifs/motifinstance.h"

#include <QGraphicsObject>
#include <QHash>
#include <QList>
#include <QRectF>
#include <memory>

class ArrowGraphicsItem;
class DataSet;
class MotifScene;
class ResizeHandle;
class OldAmplitudeLine;
class OldMultipleLinePlot;
class QGraphicsProxyWidget;
class QPixmap;
class QPushButton;

// One accepted motif as a 350 by 250 tile of the motif scene: a caption, a
// plot with one black line of attribute 0 per occurrence (each stretched
// over the plot's width) and a strip of four buttons ("Delete", "More",
// "Split Motif", "Split Time", right-aligned). The tile is drawn once into a
// cached picture (Render) and painting only copies it, so a motif with
// thousands of occurrences repaints at the cost of one picture; the cache
// is rebuilt when the motif or the tile's size changes.
//
// The tile borrows its data set and its motif; its plot, picture and
// buttons are its own. It asks its scene, through signals, to delete it,
// to search for more occurrences, to choose a split, and to take each motif
// a split produced.
class MotifGraphicsItem : public QGraphicsObject
{
    Q_OBJECT
public:
    enum { Type = QGraphicsItem::UserType + 1 };

    MotifGraphicsItem(MotifScene* scene, DataSet* data);
    ~MotifGraphicsItem() override;

    void SetMotif(MotifInstance* motif);
    MotifInstance* GetMotif() const { return m_Motif; }
    // 0 normal, 1 line-selection split, 2 time split.
    void SetSplitMode(int mode) { m_SplitMode = mode; }
    int GetSplitMode() const { return m_SplitMode; }

    // Re-draws the cached picture and asks for a repaint.
    void Render();
    const QPixmap* GetPicture() const { return m_Picture.get(); }
    int GetRenderCount() const { return m_RenderCount; }

    // Called by the arrows while dragged: pixels > 0 when the arrow moved
    // left. Every occurrence's start (end) moves by 3 rows per pixel; starts
    // and ends stay inside the data and a start never passes its end.
    void MoveStarts(int pixels);
    void MoveEnds(int pixels);
    // Called by the resize handle: the tile takes the rectangle, the plot,
    // arrows and buttons follow, and the picture is re-drawn.
    void SetRect(const QRectF& rect);
    // The occurrences whose line passes through the drag rectangle, each
    // once, in plot order.
    QList<MotifInstance::Range> GetRangesInRegion() const;
    QRectF GetDragRect() const { return m_DragRect; }
    void SetDragRect(const QRectF& rect) { m_DragRect = rect; }

    ResizeHandle* GetResizeHandle() const { return m_Handle; }
    ArrowGraphicsItem* GetArrow(int side) const { return side == 0 ? m_LeftArrow : m_RightArrow; }

    QRectF GetPlotRect() const { return m_PlotRect; }
    OldMultipleLinePlot* GetPlot() const { return m_Plot.get(); }
    QList<QPushButton*> GetButtons() const { return m_Buttons; }
    QPushButton* GetButton(const QString& text) const;

    QRectF boundingRect() const override { return m_Rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }

signals:
    void newMotifInstance(MotifInstance* item);
    void removeMotif(MotifGraphicsItem* item);
    void searchMotif(MotifGraphicsItem* item);
    void splitMotif(MotifGraphicsItem* item);

public slots:
    void removeCurrentMotif();
    void searchCurrentMotif();
    void splitCurrentMotif();
    void splitCurrentMotifTime();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

    void MergeDropped();
    void SplitSelectedLines();
    void SplitTime(double width);
    // The range a line was drawn for (linear scan of the table).
    MotifInstance::Range RangeOf(const OldAmplitudeLine* line) const;
    // Keeps every range inside the data with start <= end; the moved end
    // gives way.
    void ClampRanges(bool startsMoved);
    void DrawTile(QPainter& painter);
    void CreateButtons();
    void PlaceButtons();
    // Empties the plot and adds one line per occurrence, clamped to the data.
    void RebuildLines();
    OldAmplitudeLine* AddRangeLine(const MotifInstance::Range& range);

    DataSet* m_DataSet;
    MotifInstance* m_Motif = nullptr;
    std::unique_ptr<OldMultipleLinePlot> m_Plot;
    QHash<MotifInstance::Range, OldAmplitudeLine*> m_Lines;
    QRectF m_Rect{0, 0, 350, 250};
    QRectF m_PlotRect{0, 15, 350, 205};
    QRectF m_DragRect{0, 0, 0, 0};
    bool m_Gesture = false; // a right-button split gesture is under way
    int m_SplitMode = 0;
    std::unique_ptr<QPixmap> m_Picture;
    int m_RenderCount = 0;
    ResizeHandle* m_Handle = nullptr;
    ArrowGraphicsItem* m_LeftArrow = nullptr;
    ArrowGraphicsItem* m_RightArrow = nullptr;
    QList<QPushButton*> m_Buttons;
    QList<QGraphicsProxyWidget*> m_Proxies;
};

#endif // MOTIFGRAPHICSITEM_H
