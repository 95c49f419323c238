/*
 * Opens the two path windows on request from the tool window registry. Each maker asks for two
 * columns in a modal dialog, checks them against the data, creates the window and has the column
 * watch report later changes to it. A missing data set or a cancelled dialog gives an empty
 * ToolWindow, while unusable columns give a failure with a message.
 */
#include "Visualizers/LocationPathVis/Widgets/locationpathwindows.h"

#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "Visualizers/LocationPathVis/Widgets/latlongparamsdialog.h"
#include "Common/Widgets/toolwindowregistry.h"
#include "Visualizers/Pathferret/Widgets/deadreckoningparamsdialog.h"
#include "Visualizers/LocationPathVis/Widgets/slippymappathvisualisationwidget.h"
#include "Visualizers/LocationPathVis/Widgets/trackpathviswidget.h"

#include <QCoreApplication>

namespace {

// Refuses the -1 of an empty combo as well as an index past the last column. The data must not be
// null; both makers check that first.
bool LocationPathColumnOk(const DataSet* data, int attribute)
{
    return attribute >= 0 && attribute < data->GetAttributeCount();
}

ToolWindow LocationPathNoColumns()
{
    return ToolWindow::Failed(
        QCoreApplication::translate("MainWindow", "Error - Invalid Selection"),
        QCoreApplication::translate("MainWindow", "Please choose two attributes of the data set."));
}

// The window keeps its two columns when others move, and draws from the
// data as it now is when their values or the rows change.
template <typename Window>
void LocationPathFollow(const ToolWindowContext& context, Window* window, int first, int second)
{
    // Without a column watch the window still opens, but is not told of changes. The watch hands
    // the columns back in the order given here, so now[0] is the current place of the first one.
    if (context.columns)
        context.columns->Follow(window, context.data, {first, second},
                                [window](const QVector<int>& now, const DataChanges& changes) {
                                    window->FollowData(now[0], now[1], changes);
                                });
}

ToolWindow MakeTrackPathView(const ToolWindowContext& context)
{
    if (!context.data)
        return ToolWindow();
    LatLongParamsDialog dialog(context.data, context.parent);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return ToolWindow();
    // The indexes are read while the dialog still exists on the stack; the window gets plain
    // numbers and keeps no tie to it.
    const int latitude = dialog.GetLatitudeAttribute();
    const int longitude = dialog.GetLongitudeAttribute();
    if (!LocationPathColumnOk(context.data, latitude) || !LocationPathColumnOk(context.data, longitude))
        return LocationPathNoColumns();
    auto* window = new TrackPathVisWidget(context.labels, context.data, latitude, longitude);
    // The window deletes itself when closed, so it has to be made with new and nothing here frees
    // it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    LocationPathFollow(context, window, latitude, longitude);
    return ToolWindow::Modeless(window);
}

ToolWindow MakeDeadReckonedMap(const ToolWindowContext& context)
{
    if (!context.data)
        return ToolWindow();
    DeadReckoningParamsDialog dialog(context.data, context.parent);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return ToolWindow();
    const int heading = dialog.GetHeadingAttribute();
    const int speed = dialog.GetSpeedAttribute();
    if (!LocationPathColumnOk(context.data, heading) || !LocationPathColumnOk(context.data, speed))
        return LocationPathNoColumns();
    // Heading comes before speed here and in the follow call below, so that FollowData receives
    // them in the same order.
    auto* window = new SlippyMapPathVisualisationWidget(context.cuts, context.data, heading, speed);
    window->setAttribute(Qt::WA_DeleteOnClose);
    LocationPathFollow(context, window, heading, speed);
    return ToolWindow::Modeless(window);
}

} // namespace

void RegisterLocationPathWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Path View (Map)"), MakeTrackPathView);
    registry.Register(QStringLiteral("Behavior Geo-Map"), MakeDeadReckonedMap);
}
