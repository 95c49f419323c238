#ifndef VIDEOVISUALISERWIDGET_H
#define VIDEOVISUALISERWIDGET_H

#include <QGraphicsScene>

class VideoGraphicsItem;
class VideoSequence;
class VideoSequenceCollection;

// The video time line: a 1000 x 20 scene with one movable, resizable bar
// per imported video.
class VideoVisualiserWidget : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit VideoVisualiserWidget(QObject* parent = nullptr);
    void SetVideoSequenceCollection(VideoSequenceCollection* videos) { m_Videos = videos; }
    VideoSequenceCollection* GetVideoSequenceCollection() const { return m_Videos; }
    // A new bar at (0, 0); the bar does not know its video.
    VideoGraphicsItem* AddVideoSequence(VideoSequence* video);

private:
    VideoSequenceCollection* m_Videos = nullptr;
};

#endif // VIDEOVISUALISERWIDGET_H
