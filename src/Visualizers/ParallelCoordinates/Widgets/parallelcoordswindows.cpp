/*
 * Registers a factory for the parallel-coordinates window, which runs when the window is asked
 * for. Without data it hands back an empty ToolWindow; otherwise it builds the widget, fills it
 * and ties its axes to the data's columns, so that later column changes reach the view through
 * FollowData.
 */
#include "Visualizers/ParallelCoordinates/Widgets/parallelcoordswindows.h"

#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/toolwindowregistry.h"
#include "Visualizers/ParallelCoordinates/Widgets/parallelcoords.h"
#include "Visualizers/ParallelCoordinates/Widgets/parallelcoordswidget.h"
#include "Visualizers/ParallelCoordinates/axiscollection.h"

#include <numeric>

void RegisterParallelCoordsWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Parallel Coordinates"), [](const ToolWindowContext& context) {
        if (!context.data)
            return ToolWindow();
        auto* window = new ParallelCoordsWidget(nullptr);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // Data set and cuts go in before GenerateVisualisation, which reads the row count from the
        // data set to choose its note and progress dialog.
        window->SetDataSet(context.data);
        window->SetCutCollection(context.cuts);
        window->GenerateVisualisation();
        // One axis per column, in column order: each keeps its column (name
        // and range) when others move; the window closes when one goes.
        if (context.columns) {
            QVector<int> columns(window->GetView()->GetAxisCollection()->GetAxisCount());
            // With three axes the list is 0, 1, 2.
            std::iota(columns.begin(), columns.end(), 0);
            ParallelCoords* view = window->GetView();
            context.columns->Follow(
                window, context.data, columns,
                [view](const QVector<int>& now, const DataChanges& changes) { view->FollowData(now, changes); });
        }
        return ToolWindow::Modeless(window);
    });
}
