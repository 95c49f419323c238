#include "handlesplittimeaxis.h"

#include <QDebug>
#include <QLoggingCategory>

// A rebuild runs on every handle drag: its lines stay out of the log unless
// asked for.
Q_LOGGING_CATEGORY(lcHandleAxis, "kelvora.lens.handleaxis", QtInfoMsg)

void ZoomSceneHandleAccess::LogRebuild(int, bool done)
{
    qCDebug(lcHandleAxis) << (done ? "fin stack handles" : "stack handles");
}

void StackLensHandleAccess::LogRebuild(int handles, bool done)
{
    if (done)
        qCDebug(lcHandleAxis) << "m_StackHandles " << handles;
}
