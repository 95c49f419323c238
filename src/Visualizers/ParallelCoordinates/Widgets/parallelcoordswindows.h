#ifndef PARALLELCOORDSWINDOWS_H
#define PARALLELCOORDSWINDOWS_H

class ToolWindowRegistry;

// "Parallel Coordinates" of the Visualization menu.
void RegisterParallelCoordsWindows(ToolWindowRegistry& registry);

#endif // PARALLELCOORDSWINDOWS_H
