#ifndef PCOORDSBRUSH_H
#define PCOORDSBRUSH_H

class Axis;
class PCoordsLineCollection;
class QPointF;
class QWidget;

// What both parallel-coordinates views do once a brushed range was added to
// an axis, or an axis's ranges cleared ("Clear Axis Selection"): the lines
// brought to the new selection, from BusyDialog::kRows rows under the
// "Drawing the rows..." dialog over the view, which moves on while they are
// counted and bundled and offers Cancel.
namespace PCoordsBrush {

// False when the user cancelled: `range` is taken off `axis` again (and
// deleted), and the lines keep the selection they had. `stop` (may be
// null) cancels it too when it turns true while the dialog is up.
bool Apply(QWidget* view, int rows, Axis* axis, QPointF* range, PCoordsLineCollection* lines,
           const bool* stop = nullptr);
// Takes every range off `axis`; false when the user cancelled: the axis
// has its ranges again, and the lines keep the selection they had.
bool Clear(QWidget* view, int rows, Axis* axis, PCoordsLineCollection* lines, const bool* stop = nullptr);

// From how many rows the dialog shows (BusyDialog::kRows unless set): tests
// show it, and what its event loop lets through, over a few rows.
int GetDialogRows();
void SetDialogRows(int rows);

} // namespace PCoordsBrush

#endif // PCOORDSBRUSH_H
