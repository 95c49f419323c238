#ifndef TEMPORALLENSWINDOWS_H
#define TEMPORALLENSWINDOWS_H

class ToolWindowRegistry;

// Registers the temporal-lens launchers ("Temporal Lens Study", "Temporal
// Data Inspector").
void RegisterTemporalLensWindows(ToolWindowRegistry& registry);

#endif // TEMPORALLENSWINDOWS_H
