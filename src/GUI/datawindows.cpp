#include "datawindows.h"

#include "GUI/datatabledialog.h"
#include "Common/Widgets/toolwindowregistry.h"

void RegisterDataWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Data Table"), [](const ToolWindowContext& context) {
        if (!context.data)
            return ToolWindow();
        return ToolWindow::Modal(new DataTableDialog(context.data, context.parent));
    });
}
