/*
 * Owns the videos added to it and finds the one covering a data row.
 */
#include "videosequencecollection.h"

#include "Visualizers/VideoVisualiser/videosequence.h"

VideoSequenceCollection::~VideoSequenceCollection()
{
    qDeleteAll(m_Videos);
}

void VideoSequenceCollection::AddVideoSequence(VideoSequence* video)
{
    // Refusing duplicates also keeps the destructor from deleting a video twice.
    if (video && !m_Videos.contains(video))
        m_Videos.append(video);
}

VideoSequence* VideoSequenceCollection::FindVideoSequence(int index) const
{
    // Both bounds count, and where ranges overlap the video added first wins.
    for (VideoSequence* video : m_Videos)
        if (video->GetStart() <= index && index <= video->GetEnd())
            return video;
    return nullptr;
}
