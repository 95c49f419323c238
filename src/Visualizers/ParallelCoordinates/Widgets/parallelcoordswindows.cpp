#include "Visualizers/ParallelCoordinates/Widgets/parallelcoordswindows.h"

#include "Common/Widgets/toolwindowregistry.h"
#include "Visualizers/ParallelCoordinates/Widgets/parallelcoordswidget.h"

void RegisterParallelCoordsWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Parallel Coordinates"), [](const ToolWindowContext& context) {
        if (!context.data)
            return ToolWindow();
        auto* window = new ParallelCoordsWidget(nullptr);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->SetDataSet(context.data);
        window->SetCutCollection(context.cuts);
        window->GenerateVisualisation();
        return ToolWindow::Modeless(window);
    });
}
