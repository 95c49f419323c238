#include "templatematcherwindows.h"

#include "DataMiningTools/TemplateMatcher/databasecontrolpanel.h"
#include "Common/toolwindowregistry.h"

void RegisterTemplateMatcherWindows(ToolWindowRegistry& registry)
{
    // Offered with a data set only, like the other entries of its menu.
    registry.Register(QStringLiteral("Template Database"), [](const ToolWindowContext& context) {
        if (!context.data)
            return ToolWindow();
        return ToolWindow::Modal(new DatabaseControlPanel(context.parent));
    });
}
