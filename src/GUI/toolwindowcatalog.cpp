// The one list of the subsystems that have tool windows.
#include "toolwindowregistry.h"

#include "DataMiningTools/TemplateMatcher/templatematcherwindows.h"
#include "GUI/datawindows.h"
#include "GUI/segmentwindows.h"
#include "GroundTruith/groundtruithwindows.h"

void RegisterToolWindows(ToolWindowRegistry& registry)
{
    RegisterDataWindows(registry);
    RegisterTemplateMatcherWindows(registry);
    RegisterGroundTruithWindows(registry);
    RegisterSegmentWindows(registry);
}
