/*
 * Builds a push button that answers a click by emitting triggered() with the segment given at
 * construction, passed through a signal mapper.
 */
#include "cutsegmentpushbutton.h"

#include "CutHandler/cutsegment.h"

#include <QSignalMapper>

CutSegmentPushButton::CutSegmentPushButton(const QString& text, CutSegment* segment)
    : QPushButton(text)
    , m_Segment(segment)
    , m_Mapper(new QSignalMapper(this))
{
    connect(this, &QPushButton::clicked, m_Mapper, qOverload<>(&QSignalMapper::map));
    m_Mapper->setMapping(this, segment);
    connect(m_Mapper, &QSignalMapper::mappedObject, this, &CutSegmentPushButton::triggered);
}
