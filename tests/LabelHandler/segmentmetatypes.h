#ifndef SEGMENTMETATYPES_H
#define SEGMENTMETATYPES_H

#include "CutHandler/cutsegment.h"

#include <QList>
#include <QMetaType>

// Segment pointers travel through the label signals and the data tables of
// several test files; a type may be declared to the meta-type system only
// once per program unit, and the files of this folder may share one.
Q_DECLARE_METATYPE(CutSegment*)
Q_DECLARE_METATYPE(QList<CutSegment*>)

#endif // SEGMENTMETATYPES_H
