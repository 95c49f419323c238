#ifndef CRYSTALBALLWINDOWS_H
#define CRYSTALBALLWINDOWS_H

class ColumnWatch;
class CrystalBallWidget;
class CutCollection;
class DataSet;
class QWidget;
class ToolWindowRegistry;

// "Crystal Ball" of the Visualization menu.
void RegisterCrystalBallWindows(ToolWindowRegistry& registry);

namespace CrystalBallWindows {

// Asks for the three attributes ("Sphere Attributes") and makes the window
// over the data set with the cut collection; with from < to (a segment's
// range, checked against the data) the ball shows only those rows. The
// window follows its three columns through `watch` (when given). Null when
// the dialog is cancelled or there is no data. The caller shows the window
// and closes it before the data set goes.
CrystalBallWidget* Create(DataSet* data, CutCollection* cuts, QWidget* dialogParent, ColumnWatch* watch, int from = -1,
                          int to = -1);

} // namespace CrystalBallWindows

#endif // CRYSTALBALLWINDOWS_H
