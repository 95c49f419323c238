// The one list of the subsystems that have tool windows.
#include "toolwindowcatalog.h"

#include "Common/toolwindowregistry.h"
#include "DataMiningTools/TemplateMatcher/templatematcherwindows.h"
#include "DeadReckoningWizard/Wizard/deadreckoningwindows.h"
#include "GUI/DataProcessor/pathcorrectionwindows.h"
#include "GUI/datawindows.h"
#include "GUI/segmentwindows.h"
#include "GroundTruith/groundtruithwindows.h"
#include "Visualizers/LocationPathVis/locationpathwindows.h"
#include "Motifs/motiffinderwindows.h"
#include "Visualizers/AttributePixelPlot/attributepixelplotwindows.h"
#include "Visualizers/CrystalBall/crystalballwindows.h"
#include "Visualizers/ParallelCoordinates/parallelcoordswindows.h"
#include "Motifs/GrammarInduction/grammarinductionwindows.h"
#include "Visualizers/Pathferret/drviewwindows.h"
#include "TemporalLens/Widgets/temporallenswindows.h"
#include "TemporalLens/BookmarkScene/bookmarkwindows.h"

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
