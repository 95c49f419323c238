#include "pathcorrectionwindows.h"

#include "GUI/DataProcessor/pathcorrectiondialog.h"
#include "Common/Widgets/toolwindowregistry.h"

void RegisterPathCorrectionWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Path Correction"), [](const ToolWindowContext& context) {
        if (!context.data)
            return ToolWindow();
        auto* dialog = new PathCorrectionDialog(context.data);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        return ToolWindow::Modeless(dialog);
    });
}
