/*
 * Registers a factory that opens the pixel plot on the context's data set as a modeless window
 * deleted on close, or returns a default ToolWindow when there is no data.
 */
#include "attributepixelplotwindows.h"

#include "Common/toolwindowregistry.h"
#include "Visualizers/AttributePixelPlot/attributepixelplotwindow.h"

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
