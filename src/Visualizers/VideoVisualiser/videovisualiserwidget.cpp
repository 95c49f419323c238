/*
 * A fixed-size graphics scene that places a new bar at its origin per call.
 */
#include "videovisualiserwidget.h"

#include "Visualizers/VideoVisualiser/videographicsitem.h"

VideoVisualiserWidget::VideoVisualiserWidget(QObject* parent)
    : QGraphicsScene(parent)
{
    setSceneRect(0, 0, 1000, 20);
}

VideoGraphicsItem* VideoVisualiserWidget::AddVideoSequence(VideoSequence*)
{
    // The scene takes ownership in addItem and deletes the bar with itself.
    auto* bar = new VideoGraphicsItem();
    addItem(bar);
    bar->setPos(0, 0);
    return bar;
}
