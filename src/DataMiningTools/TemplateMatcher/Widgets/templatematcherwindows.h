#ifndef TEMPLATEMATCHERWINDOWS_H
#define TEMPLATEMATCHERWINDOWS_H

class ToolWindowRegistry;

// "Template Database": the pattern database's control panel.
void RegisterTemplateMatcherWindows(ToolWindowRegistry& registry);

#endif // TEMPLATEMATCHERWINDOWS_H
