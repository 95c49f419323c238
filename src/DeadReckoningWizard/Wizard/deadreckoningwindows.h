#ifndef DEADRECKONINGWINDOWS_H
#define DEADRECKONINGWINDOWS_H

class ToolWindowRegistry;

// "Dead Reckoning Wizard": the modeless dead-reckoning wizard on the main
// window's data set and labels.
void RegisterDeadReckoningWindows(ToolWindowRegistry& registry);

#endif // DEADRECKONINGWINDOWS_H
