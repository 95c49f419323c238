#include "temporallenswindows.h"

#include "Common/Widgets/toolwindowregistry.h"
#include "TemporalLens/Widgets/temporallensuserwindow.h"
#include "TemporalLens/Widgets/temporallenswindow.h"

#include <QObject>

namespace {

ToolWindow NoDataSet()
{
    return ToolWindow::Failed(QObject::tr("Error - No Data Set"),
                              QObject::tr("Invalid Data Set. Please load a valid data set into the application."));
}

ToolWindow MakeTemporalLensStudy(const ToolWindowContext& context)
{
    // Every study window reads the data set as soon as it is built.
    if (!context.data)
        return NoDataSet();
    auto* launcher = new TemporalLensUserWindow(context.data, context.parent);
    launcher->FollowColumns(context.columns);
    return ToolWindow::Modeless(launcher);
}

ToolWindow MakeTemporalDataInspector(const ToolWindowContext& context)
{
    // Its views read the data set as they are built.
    if (!context.data)
        return NoDataSet();
    // A window of its own that goes with the main window, like the study
    // launcher.
    auto* inspector = new TemporalLensWindow(context.data, context.parent);
    inspector->SetDataSet(context.data);
    inspector->FollowColumns(context.columns);
    return ToolWindow::Modeless(inspector);
}

} // namespace

void RegisterTemporalLensWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Temporal Lens Study"), MakeTemporalLensStudy);
    registry.Register(QStringLiteral("Temporal Data Inspector"), MakeTemporalDataInspector);
}
