#include "Motifs/Widgets/motiffinderwindows.h"

#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/toolwindowregistry.h"
#include "DataHandler/dataset.h"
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
    // Its search, candidates and plots are of the first column: when that
    // goes, so does the window.
    if (context.columns && context.data && context.data->GetAttributeCount() > 0)
        context.columns->Follow(window, context.data, {0}, nullptr);
    return ToolWindow::Modeless(window);
}

} // namespace

void RegisterMotifFinderWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Motif Finder"), MakeMotifFinder);
}
