/*
 * Registers a factory for the tool window called "Motif Finder". Each call builds a new
 * MotifWindow from the context's data set, labels and cuts, and connects its
 * ClassificationsUpdated signal to the line plot, the overview and the label tabs of the main
 * window.
 */
#include "motiffinderwindows.h"

#include "GUI/classwidget.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/mainwindow.h"
#include "GUI/overviewtimelinewidget.h"
#include "GUI/toolwindowregistry.h"
#include "Motifs/motifwindow.h"

namespace {

ToolWindow MakeMotifFinder(const ToolWindowContext& context)
{
    // Null when the parent is missing or is not a MainWindow; the window then opens without label
    // tabs and without these connections.
    auto* main = qobject_cast<MainWindow*>(context.parent);
    auto* window = new MotifWindow(context.parent);
    // Closing the window deletes it, so a pointer kept elsewhere dangles afterwards.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->SetDataSet(context.data);
    window->SetLabelCollection(context.labels);
    window->SetCutCollection(context.cuts);
    if (main) {
        window->SetLabeledDataTabWidget(main->GetLabeledDataTab());
        QObject::connect(window, &MotifWindow::ClassificationsUpdated, main->GetLinePlotWidget(),
                         &CuttableLinePlotWidget::UpdateCutViz);
        QObject::connect(window, &MotifWindow::ClassificationsUpdated, main->GetOverviewWidget(),
                         &OverviewTimelineWidget::UpdateLabels);
        // New labels are work that no file holds yet.
        QObject::connect(window, &MotifWindow::ClassificationsUpdated, main->GetLabeledDataTab(),
                         &LabeledDataTabWidget::LabelsEdited);
    }
    return ToolWindow::Modeless(window);
}

} // namespace

void RegisterMotifFinderWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Motif Finder"), MakeMotifFinder);
}
