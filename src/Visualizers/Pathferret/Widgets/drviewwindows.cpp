/*
 * Makes the windows of three tools that each work on a pair of columns. Each maker follows the
 * same order: ask for the columns, check both indices, create the window, then have it follow the
 * data. An empty ToolWindow is returned when there is no data set or the dialog is cancelled, and
 * a failed one with a message when a column is not in the data set. The registry gets the makers
 * as plain functions, and all they need comes in through the context.
 */
#include "Visualizers/Pathferret/Widgets/drviewwindows.h"

#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "Common/Widgets/toolwindowregistry.h"
#include "Visualizers/Pathferret/Widgets/deadreckoningparamsdialog.h"
#include "Visualizers/Pathferret/Widgets/deadreckoningwindow.h"
#include "Visualizers/RotationVis/Widgets/rotationvisdialog.h"
#include "Visualizers/RotationVis/Widgets/rotationviswindow.h"
#include "Visualizers/SpaceTimeCube/Widgets/spacetimecubewidget.h"

#include <QCoreApplication>

namespace {

// Needs a data set; the makers test for one before they call this. With five columns, 0 to 4 pass,
// while 5 and the -1 that stands for no choice fail.
bool DRViewColumnOk(const DataSet* data, int attribute)
{
    return attribute >= 0 && attribute < data->GetAttributeCount();
}

// A free function has no tr() of its own, so the texts are looked up in the "MainWindow" context.
// Changing the context or a text loses its translation.
ToolWindow DRViewNoColumns()
{
    return ToolWindow::Failed(
        QCoreApplication::translate("MainWindow", "Error - Invalid Selection"),
        QCoreApplication::translate("MainWindow", "Please choose two attributes of the data set."));
}

// Runs the "Dead Reckoning Parameters" dialog; false when cancelled.
bool DRViewAskColumns(const ToolWindowContext& context, int* heading, int* speed)
{
    // The outputs are written only after the dialog is accepted, so a cancelled one leaves them as
    // the caller set them.
    DeadReckoningParamsDialog dialog(context.data, context.parent);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    *heading = dialog.GetHeadingAttribute();
    *speed = dialog.GetSpeedAttribute();
    return true;
}

// The window keeps its two columns (heading and speed, pitch and roll)
// when others move, and draws from the data as it now is when their
// values or the rows change.
template <typename Window>
void DRViewFollow(const ToolWindowContext& context, Window* window, int heading, int speed)
{
    // Without a column watch the window simply keeps the indices it was opened with. With one, the
    // indices arrive in the order of the list given here, so now[0] is the first column and now[1]
    // the second. Window can be any type with a matching FollowData.
    if (context.columns)
        context.columns->Follow(window, context.data, {heading, speed},
                                [window](const QVector<int>& now, const DataChanges& changes) {
                                    window->FollowData(now[0], now[1], changes);
                                });
}

ToolWindow MakeDeadReckoning3D(const ToolWindowContext& context)
{
    int heading = -1;
    int speed = -1;
    // The data set is tested first because the dialog is built over it; without one, no dialog
    // appears.
    if (!context.data || !DRViewAskColumns(context, &heading, &speed))
        return ToolWindow();
    if (!DRViewColumnOk(context.data, heading) || !DRViewColumnOk(context.data, speed))
        return DRViewNoColumns();
    // The window has no parent that would delete it, so it must delete itself on closing, which
    // the attribute below arranges.
    auto* window = new DeadReckoningWindow(context.cuts, context.data, heading, speed, nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    DRViewFollow(context, window, heading, speed);
    return ToolWindow::Modeless(window);
}

ToolWindow MakeRotationVis(const ToolWindowContext& context)
{
    if (!context.data)
        return ToolWindow();
    RotationVisDialog dialog(context.data, context.parent);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return ToolWindow();
    const int pitch = dialog.GetPitchAttribute();
    const int roll = dialog.GetRollAttribute();
    // Checked after the dialog because accepting it does not by itself prove that both columns
    // were chosen.
    if (!DRViewColumnOk(context.data, pitch) || !DRViewColumnOk(context.data, roll))
        return DRViewNoColumns();
    auto* window = new RotationVisWindow(context.cuts, context.data, pitch, roll, nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Pitch and roll travel in the helper's heading and speed places; only their order matters,
    // and it must match the window's FollowData.
    DRViewFollow(context, window, pitch, roll);
    return ToolWindow::Modeless(window);
}

ToolWindow MakeSpaceTimeCube(const ToolWindowContext& context)
{
    int heading = -1;
    int speed = -1;
    if (!context.data || !DRViewAskColumns(context, &heading, &speed))
        return ToolWindow();
    if (!DRViewColumnOk(context.data, heading) || !DRViewColumnOk(context.data, speed))
        return DRViewNoColumns();
    // Asks with the same dialog as the 3-D tool and differs from it only in the window it opens.
    auto* window = new SpaceTimeCubeWidget(context.cuts, context.data, heading, speed);
    window->setAttribute(Qt::WA_DeleteOnClose);
    DRViewFollow(context, window, heading, speed);
    return ToolWindow::Modeless(window);
}

} // namespace

void RegisterDeadReckoningViewWindows(ToolWindowRegistry& registry)
{
    // The names are registered as written, without translation, so they are the same in any
    // interface language.
    registry.Register(QStringLiteral("Dead Reckoning 3-D"), MakeDeadReckoning3D);
    registry.Register(QStringLiteral("Rotation Vis (Pitch / Roll)"), MakeRotationVis);
    registry.Register(QStringLiteral("Dead Reckoning (Space Time Cube)"), MakeSpaceTimeCube);
}
