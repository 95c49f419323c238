/*
 * Registers two modal tools under their names, each as a function that builds its dialog from the
 * context when called. A context lacking what the tool needs gives an empty ToolWindow instead of
 * a dialog. Results travel back through signals connected here, so the dialogs need no knowledge
 * of who refreshes.
 */
#include "segmentwindows.h"

#include "GUI/axessettingsdialog.h"
#include "GUI/classwidget.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/mainwindow.h"
#include "GUI/mergelabelsdialog.h"
#include "Common/Widgets/toolwindowregistry.h"

#include <QStatusBar>

void RegisterSegmentWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Merge Labels"), [](const ToolWindowContext& context) {
        auto* main = qobject_cast<MainWindow*>(context.parent);
        // The dialog needs the main window's strip and tabs, so another kind of parent, or none,
        // opens nothing.
        if (!context.data || !context.cuts || !main)
            return ToolWindow();
        LabeledDataTabWidget* tabs = main->GetLabeledDataTab();
        auto* dialog =
            new MergeLabelsDialog(main->GetLinePlotWidget(), tabs, context.labels, context.cuts, context.parent);
        // The tabs' signal refreshes the overview and marks the work unsaved.
        QObject::connect(dialog, &MergeLabelsDialog::LabelsMerged, tabs, &LabeledDataTabWidget::SegmentsUpdated);
        QObject::connect(dialog, &MergeLabelsDialog::Reported, main,
                         [main](const QString& text) { main->statusBar()->showMessage(text); });
        return ToolWindow::Modal(dialog);
    });
    registry.Register(QStringLiteral("Axes Settings"), [](const ToolWindowContext& context) {
        if (!context.data)
            return ToolWindow();
        auto* dialog = new AxesSettingsDialog(context.data, context.parent);
        // Whatever the answer, every panel takes its range from the data set
        // again.
        if (auto* main = qobject_cast<MainWindow*>(context.parent)) {
            CuttableLinePlotWidget* strip = main->GetLinePlotWidget();
            // With the strip as context object, the connection goes away if the strip is destroyed
            // before the dialog finishes.
            QObject::connect(dialog, &QDialog::finished, strip, [strip] { strip->ResetVerticalAxes(); });
        }
        return ToolWindow::Modal(dialog);
    });
}
