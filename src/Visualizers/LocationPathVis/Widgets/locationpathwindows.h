#ifndef LOCATIONPATHWINDOWS_H
#define LOCATIONPATHWINDOWS_H

class ToolWindowRegistry;

// The map path windows: "Path View (Map)" (a recorded track from a latitude
// and a longitude column) and "Behavior Geo-Map" (a dead-reckoned track from
// a heading and a speed column).
void RegisterLocationPathWindows(ToolWindowRegistry& registry);

#endif // LOCATIONPATHWINDOWS_H
