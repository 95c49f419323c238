/*
 * Registers a factory that opens the pixel plot on the context's data set and, when the context
 * offers column tracking, keeps each strip on its column as the data changes. User choices flow
 * back to the follower, so both sides hold the same columns in the same order.
 */
#include "Visualizers/AttributePixelPlot/Widgets/attributepixelplotwindows.h"

#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/toolwindowregistry.h"
#include "DataHandler/dataset.h"
#include "Visualizers/AttributePixelPlot/Widgets/attributepixelplotwidget.h"
#include "Visualizers/AttributePixelPlot/Widgets/attributepixelplotwindow.h"

void RegisterAttributePixelPlotWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Attribute Pixel Plot"), [](const ToolWindowContext& context) {
        if (!context.data)
            return ToolWindow();
        auto* window = new AttributePixelPlotWindow(nullptr);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->SetDataSet(context.data);
        // The window follows the columns its strips show (it closes when one
        // of them goes); the list offers the columns as they are now.
        if (context.columns) {
            // Read after SetDataSet, which creates the first strips.
            const QVector<int> shown = window->GetPlot()->GetAttributes().toVector();
            ColumnFollower* follower = context.columns->Follow(
                window, context.data, shown,
                [window](const QVector<int>& now, const DataChanges& changes) { window->FollowData(now, changes); });
            // The follower is the connection's context object, so the lambda is disconnected when
            // the follower is destroyed and cannot use a dangling pointer to it.
            QObject::connect(window, &AttributePixelPlotWindow::AttributesChosen, follower, [window, follower] {
                follower->SetColumns(window->GetPlot()->GetAttributes().toVector());
            });
        }
        return ToolWindow::Modeless(window);
    });
}
