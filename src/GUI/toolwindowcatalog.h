#ifndef TOOLWINDOWCATALOG_H
#define TOOLWINDOWCATALOG_H

class ToolWindowRegistry;

// Registers every subsystem's tool windows; the main window calls it once.
// A subsystem with new windows adds its registration function to the list in
// toolwindowcatalog.cpp.
void RegisterToolWindows(ToolWindowRegistry& registry);

#endif // TOOLWINDOWCATALOG_H
