#ifndef SEGMENTWINDOWS_H
#define SEGMENTWINDOWS_H

class ToolWindowRegistry;

// "Merge Labels" and "Axes Settings".
void RegisterSegmentWindows(ToolWindowRegistry& registry);

#endif // SEGMENTWINDOWS_H
