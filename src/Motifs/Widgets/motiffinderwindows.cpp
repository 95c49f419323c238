#include "Motifs/Widgets/motiffinderwindows.h"

#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/toolwindowregistry.h"
#include "DataHandler/dataset.h"
#include "Motifs/Widgets/motifwindow.h"
#include "Motifs/motifcollection.h"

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
    // goes, so does the window; so it does when the motifs it found stand
    // on rows or values that changed (a search reads the data anew).
    if (context.columns && context.data && context.data->GetAttributeCount() > 0) {
        QWidget* parent = context.parent;
        context.columns->Follow(window, context.data, {0},
                                [window, parent](const QVector<int>& now, const DataChanges& changes) {
                                    const MotifCollection* found = window->GetCandidates();
                                    if (found && found->GetMotifCount() > 0 && changes.ChangesData(now))
                                        ColumnWatch::CloseWindow(window, parent, ColumnWatch::ChangedTitle(),
                                                                 ColumnWatch::ChangedText(window->windowTitle()));
                                });
    }
    return ToolWindow::Modeless(window);
}

} // namespace

void RegisterMotifFinderWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Motif Finder"), MakeMotifFinder);
}
