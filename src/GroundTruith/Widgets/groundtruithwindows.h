#ifndef GROUNDTRUITHWINDOWS_H
#define GROUNDTRUITHWINDOWS_H

class ToolWindowRegistry;

// "Ground Truith Comparision": asks for a ground-truth file and compares its
// intervals with the labels of the open data set.
void RegisterGroundTruithWindows(ToolWindowRegistry& registry);

#endif // GROUNDTRUITHWINDOWS_H
