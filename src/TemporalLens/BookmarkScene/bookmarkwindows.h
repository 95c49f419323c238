#ifndef BOOKMARKWINDOWS_H
#define BOOKMARKWINDOWS_H

class ToolWindowRegistry;

// "Chartleaf" of the Visualization menu.
void RegisterBookmarkWindows(ToolWindowRegistry& registry);

#endif // BOOKMARKWINDOWS_H
