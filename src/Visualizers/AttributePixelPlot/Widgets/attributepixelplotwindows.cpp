#include "Visualizers/AttributePixelPlot/Widgets/attributepixelplotwindows.h"

#include "Common/Widgets/toolwindowregistry.h"
#include "Visualizers/AttributePixelPlot/Widgets/attributepixelplotwindow.h"

void RegisterAttributePixelPlotWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Attribute Pixel Plot"), [](const ToolWindowContext& context) {
        if (!context.data)
            return ToolWindow();
        auto* window = new AttributePixelPlotWindow(nullptr);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->SetDataSet(context.data);
        return ToolWindow::Modeless(window);
    });
}
