#include "DataMiningTools/TemplateMatcher/Widgets/templatematcherwindows.h"

#include "DataMiningTools/TemplateMatcher/Widgets/databasecontrolpanel.h"
#include "Common/Widgets/toolwindowregistry.h"

void RegisterTemplateMatcherWindows(ToolWindowRegistry& registry)
{
    // Offered with a data set only, like the other entries of its menu.
    registry.Register(QStringLiteral("Template Database"), [](const ToolWindowContext& context) {
        if (!context.data)
            return ToolWindow();
        return ToolWindow::Modal(new DatabaseControlPanel(context.parent));
    });
}
