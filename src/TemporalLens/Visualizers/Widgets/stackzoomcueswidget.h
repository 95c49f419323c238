#ifndef STACKZOOMCUESWIDGET_H
#define STACKZOOMCUESWIDGET_H

#include <QWidget>

class QPainter;
class StackZoomVisualiser;

// A transparent layer over a stack zoom that draws, for every zoom level, a
// black arrow from the level's top down to the middle of the range it shows
// on the level above. It takes no mouse input and paints no background; the
// host lays it over the whole window and repaints it on the root level's
// forceUpdate(). The root level and the parent are borrowed.
class StackZoomCuesWidget : public QWidget
{
    Q_OBJECT
public:
    StackZoomCuesWidget(StackZoomVisualiser* rootLevel, QWidget* parent = nullptr);

    // The arrows into another painter (an export), in this layer's
    // coordinates.
    void Paint(QPainter* painter);
    void DrawCues(StackZoomVisualiser* level, QPainter* painter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // p in w's coordinates, in the coordinates of the widget this layer
    // covers.
    QPointF MapToLayer(const QWidget* w, const QPointF& p) const;

    QWidget* m_Parent;
    StackZoomVisualiser* m_RootLevel;
};

#endif // STACKZOOMCUESWIDGET_H
