#include "Visualizers/AttributePixelPlot/Widgets/attributepixelplotwindows.h"

#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/toolwindowregistry.h"
#include "DataHandler/dataset.h"
#include "Visualizers/AttributePixelPlot/Widgets/attributepixelplotwindow.h"

#include <numeric>

void RegisterAttributePixelPlotWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Attribute Pixel Plot"), [](const ToolWindowContext& context) {
        if (!context.data)
            return ToolWindow();
        auto* window = new AttributePixelPlotWindow(nullptr);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->SetDataSet(context.data);
        // One list row per column, in column order.
        if (context.columns) {
            QVector<int> columns(context.data->GetAttributeCount());
            std::iota(columns.begin(), columns.end(), 0);
            context.columns->Follow(window, context.data, columns,
                                    [window](const QVector<int>& now) { window->FollowColumns(now); });
        }
        return ToolWindow::Modeless(window);
    });
}
