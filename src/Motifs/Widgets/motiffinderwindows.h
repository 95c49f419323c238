#ifndef MOTIFFINDERWINDOWS_H
#define MOTIFFINDERWINDOWS_H

class ToolWindowRegistry;

// The motif finder's entries of the main window ("Motif Finder").
void RegisterMotifFinderWindows(ToolWindowRegistry& registry);

#endif // MOTIFFINDERWINDOWS_H
