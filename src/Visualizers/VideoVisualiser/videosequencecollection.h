#ifndef VIDEOSEQUENCECOLLECTION_H
#define VIDEOSEQUENCECOLLECTION_H

#include <QList>

class VideoSequence;

// The videos imported for the open data set, in import order; owns them.
class VideoSequenceCollection
{
public:
    VideoSequenceCollection() = default;
    ~VideoSequenceCollection();
    VideoSequenceCollection(const VideoSequenceCollection&) = delete;
    VideoSequenceCollection& operator=(const VideoSequenceCollection&) = delete;

    void AddVideoSequence(VideoSequence* video);
    // The first video in import order with start <= index <= end, or null.
    VideoSequence* FindVideoSequence(int index) const;
    VideoSequence* GetVideoSequence(int index) const { return m_Videos.value(index); }
    int GetVideoSequenceCount() const { return m_Videos.size(); }

private:
    QList<VideoSequence*> m_Videos;
};

#endif // VIDEOSEQUENCECOLLECTION_H
