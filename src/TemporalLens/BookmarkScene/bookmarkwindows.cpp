/*
 * Registers a factory under the name "Chartleaf"; the factory answers with an error when there is
 * no data set and otherwise with a modeless window already filled from it.
 */
#include "bookmarkwindows.h"

#include "Common/Widgets/toolwindowregistry.h"
#include "TemporalLens/BookmarkScene/chartsleafwindow.h"

#include <QObject>

namespace {

ToolWindow MakeChartleaf(const ToolWindowContext& context)
{
    // The scene's root plots the data set as soon as it is given.
    if (!context.data)
        return ToolWindow::Failed(QObject::tr("Error - No Data Set"),
                                  QObject::tr("Invalid Data Set. Please load a valid data set into the application."));
    auto* window = new ChartsleafWindow(context.labels, nullptr);
    // The window has no parent, so closing it is what frees it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->SetDataSet(context.data);
    window->FollowColumns(context.columns);
    return ToolWindow::Modeless(window);
}

} // namespace

void RegisterBookmarkWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Chartleaf"), MakeChartleaf);
}
