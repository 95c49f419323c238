// The one list of the subsystems that have tool windows.
#include "toolwindowregistry.h"

#include "DataMiningTools/TemplateMatcher/templatematcherwindows.h"
#include "GUI/DataProcessor/pathcorrectionwindows.h"
#include "GUI/datawindows.h"
#include "GroundTruith/groundtruithwindows.h"
#include "Visualizers/LocationPathVis/locationpathwindows.h"

void RegisterToolWindows(ToolWindowRegistry& registry)
{
    RegisterDataWindows(registry);
    RegisterTemplateMatcherWindows(registry);
    RegisterGroundTruithWindows(registry);
    RegisterLocationPathWindows(registry);
    RegisterPathCorrectionWindows(registry);
}
