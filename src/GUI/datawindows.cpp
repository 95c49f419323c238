#include "datawindows.h"

#include "GUI/datatabledialog.h"
#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/toolwindowregistry.h"
#include "DataHandler/dataset.h"

void RegisterDataWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Data Table"), [](const ToolWindowContext& context) {
        if (!context.data)
            return ToolWindow();
        auto* table = new DataTableDialog(context.data, context.parent);
        // It shows every column: after a change it names and reads them as
        // they are then, on the rows it showed.
        if (context.columns)
            QObject::connect(context.columns, &ColumnWatch::DataChanged, table, &DataTableDialog::FollowData);
        return ToolWindow::Modal(table);
    });
}
