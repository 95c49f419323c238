#ifndef PATHCORRECTIONWINDOWS_H
#define PATHCORRECTIONWINDOWS_H

class ToolWindowRegistry;

// "Path Correction" (Derive Attributes > More Operations): the path
// correction dialog on the current data set, modeless.
void RegisterPathCorrectionWindows(ToolWindowRegistry& registry);

#endif // PATHCORRECTIONWINDOWS_H
