#ifndef ATTRIBUTEPIXELPLOTWINDOWS_H
#define ATTRIBUTEPIXELPLOTWINDOWS_H

class ToolWindowRegistry;

// "Attribute Pixel Plot" of the Visualization menu.
void RegisterAttributePixelPlotWindows(ToolWindowRegistry& registry);

#endif // ATTRIBUTEPIXELPLOTWINDOWS_H
