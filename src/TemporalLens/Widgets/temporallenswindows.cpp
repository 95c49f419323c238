#include "temporallenswindows.h"

#include "Common/toolwindowregistry.h"
#include "TemporalLens/Widgets/temporallensuserwindow.h"

#include <QObject>

namespace {

ToolWindow MakeTemporalLensStudy(const ToolWindowContext& context)
{
    // Every study window reads the data set as soon as it is built.
    if (!context.data)
        return ToolWindow::Failed(QObject::tr("Error - No Data Set"),
                                  QObject::tr("Invalid Data Set. Please load a valid data set into the application."));
    return ToolWindow::Modeless(new TemporalLensUserWindow(context.data, context.parent));
}

} // namespace

void RegisterTemporalLensWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Temporal Lens Study"), MakeTemporalLensStudy);
}
