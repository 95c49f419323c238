#include "Visualizers/VideoVisualiser/Widgets/videovisualiserwidget.h"

#include "Visualizers/VideoVisualiser/Widgets/videographicsitem.h"
#include "Visualizers/VideoVisualiser/videosequence.h"

#include <QDir>

VideoVisualiserWidget::VideoVisualiserWidget(QObject* parent)
    : QGraphicsScene(parent)
{
    setSceneRect(0, 0, 1000, 20);
}

VideoGraphicsItem* VideoVisualiserWidget::AddVideoSequence(VideoSequence* video)
{
    auto* bar = new VideoGraphicsItem();
    addItem(bar);
    bar->setPos(0, 0);
    // Bars look alike: the pointer tells which file a bar stands for.
    if (video)
        bar->setToolTip(QDir::toNativeSeparators(video->GetPath()));
    return bar;
}
