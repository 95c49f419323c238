#include "deadreckoningwindows.h"

#include "Common/Widgets/toolwindowregistry.h"
#include "DeadReckoningWizard/Wizard/breltwizard.h"

void RegisterDeadReckoningWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Dead Reckoning Wizard"), [](const ToolWindowContext& context) {
        if (!context.data)
            return ToolWindow();
        // No parent: a window of its own beside the main window, which
        // closes it before the data it borrows is replaced.
        auto* wizard = new BreltWizard(context.data, context.labels, nullptr);
        wizard->SetCutCollection(context.cuts);
        wizard->StartOnWelcomePage();
        // Wide enough for a page's plots beside the step list; its pages
        // scroll, so any screen height does (the window is kept on screen).
        wizard->resize(1000, 760);
        // Finish and Cancel end it; nothing of it is kept.
        QObject::connect(wizard, &QDialog::finished, wizard, &QObject::deleteLater);
        // Columns the pages write show in the main window's "Attributes"
        // menu as soon as a page is left.
        if (context.columnsChanged)
            QObject::connect(wizard, &BreltWizard::DataColumnsChanged, wizard, context.columnsChanged);
        return ToolWindow::Modeless(wizard);
    });
}
