#ifndef DRVIEWWINDOWS_H
#define DRVIEWWINDOWS_H

class ToolWindowRegistry;

// "Dead Reckoning 3-D" (Path Ferret), "Rotation Vis (Pitch / Roll)" and
// "Dead Reckoning (Space Time Cube)": each asks its two columns, then opens
// its window over the main window's data set.
void RegisterDeadReckoningViewWindows(ToolWindowRegistry& registry);

#endif // DRVIEWWINDOWS_H
