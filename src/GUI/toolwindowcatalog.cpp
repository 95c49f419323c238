// The one list of the subsystems that have tool windows.
#include "toolwindowcatalog.h"

#include "Common/Widgets/toolwindowregistry.h"
#include "DataMiningTools/TemplateMatcher/Widgets/templatematcherwindows.h"
#include "DeadReckoningWizard/Wizard/deadreckoningwindows.h"
#include "GUI/DataProcessor/pathcorrectionwindows.h"
#include "GUI/datawindows.h"
#include "GUI/segmentwindows.h"
#include "GroundTruith/Widgets/groundtruithwindows.h"
#include "Visualizers/LocationPathVis/Widgets/locationpathwindows.h"
#include "Motifs/Widgets/motiffinderwindows.h"
#include "Visualizers/AttributePixelPlot/Widgets/attributepixelplotwindows.h"
#include "Visualizers/CrystalBall/Widgets/crystalballwindows.h"
#include "Visualizers/ParallelCoordinates/Widgets/parallelcoordswindows.h"
#include "Motifs/GrammarInduction/grammarinductionwindows.h"
#include "Visualizers/Pathferret/Widgets/drviewwindows.h"
#include "TemporalLens/Widgets/temporallenswindows.h"
#include "TemporalLens/BookmarkScene/bookmarkwindows.h"

// Fills the registry by handing it to one registration function per subsystem, each declared in a
// header included above, so an added call needs its include as well. No result comes back to
// check, and the calls run in the order listed. RegisterGroundTruithWindows shows what such a
// function does: it passes the registry a title, "Ground Truith Comparision", together with the
// function MakeComparison, which is handed over as a function and not called there.
void RegisterToolWindows(ToolWindowRegistry& registry)
{
    RegisterDataWindows(registry);
    RegisterTemplateMatcherWindows(registry);
    RegisterGroundTruithWindows(registry);
    RegisterDeadReckoningWindows(registry);
    RegisterLocationPathWindows(registry);
    RegisterMotifFinderWindows(registry);
    RegisterCrystalBallWindows(registry);
    RegisterParallelCoordsWindows(registry);
    RegisterGrammarInductionWindows(registry);
    RegisterPathCorrectionWindows(registry);
    RegisterDeadReckoningViewWindows(registry);
    RegisterSegmentWindows(registry);
    RegisterAttributePixelPlotWindows(registry);
    RegisterTemporalLensWindows(registry);
    RegisterBookmarkWindows(registry);
}
