#ifndef DATAWINDOWS_H
#define DATAWINDOWS_H

class ToolWindowRegistry;

// "Data Table": the data inspector over the open data set.
void RegisterDataWindows(ToolWindowRegistry& registry);

#endif // DATAWINDOWS_H
