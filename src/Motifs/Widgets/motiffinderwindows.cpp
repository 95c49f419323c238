#include "Motifs/Widgets/motiffinderwindows.h"

#include "Common/Widgets/toolwindowregistry.h"
#include "Motifs/Widgets/motifwindow.h"

namespace {

ToolWindow MakeMotifFinder(const ToolWindowContext& context)
{
    auto* window = new MotifWindow(context.parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->SetDataSet(context.data);
    window->SetLabelCollection(context.labels);
    window->SetCutCollection(context.cuts);
    window->SetLabeledDataTabWidget(context.labelTabs);
    // New labels repaint the labelling and overview strips and are work
    // that no file holds yet.
    if (context.segmentsChanged)
        QObject::connect(window, &MotifWindow::ClassificationsUpdated, window, context.segmentsChanged);
    return ToolWindow::Modeless(window);
}

} // namespace

void RegisterMotifFinderWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Motif Finder"), MakeMotifFinder);
}
