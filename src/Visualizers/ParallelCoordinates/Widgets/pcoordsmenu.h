#ifndef PCOORDSMENU_H
#define PCOORDSMENU_H

#include <QString>

class AxisCollection;
class PCoordsLineCollection;
class QAction;
class QMenu;
class QWidget;

// The axis menu both parallel-coordinates views open on a right click:
// "Move Left", "Move Right", "Clear Axis Selection" and "Axis Type" with
// the three kinds, the axis's own kind marked.
namespace PCoordsMenu {

// Null when no axis lies under x; writes the display position.
QMenu* Create(AxisCollection* axes, float x, int* position);
// Carries out the chosen entry (null: nothing) on the axis at the position;
// returns whether the picture changed. "Clear Axis Selection" brings the
// lines to the selection as a brush does, over `view`'s `rows` rows
// (PCoordsBrush::Clear, `stop` as there); cancelled, the axis keeps its
// ranges.
bool Act(QAction* chosen, AxisCollection* axes, PCoordsLineCollection* lines, int position, QWidget* view = nullptr,
         int rows = 0, const bool* stop = nullptr);

} // namespace PCoordsMenu

#endif // PCOORDSMENU_H
