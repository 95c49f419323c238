// The one list of the subsystems that have tool windows.
#include "toolwindowregistry.h"

#include "DataMiningTools/TemplateMatcher/templatematcherwindows.h"
#include "DeadReckoningWizard/deadreckoningwindows.h"
#include "GUI/DataProcessor/pathcorrectionwindows.h"
#include "GUI/datawindows.h"
#include "GUI/segmentwindows.h"
#include "GroundTruith/groundtruithwindows.h"
#include "Visualizers/LocationPathVis/locationpathwindows.h"
#include "Motifs/motiffinderwindows.h"
#include "Visualizers/AttributePixelPlot/attributepixelplotwindows.h"
#include "Visualizers/CrystalBall/crystalballwindows.h"
#include "Visualizers/ParallelCoords/parallelcoordswindows.h"
#include "Motifs/grammarinductionwindows.h"
#include "Visualizers/Pathferret/drviewwindows.h"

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
}
