/*
 * Shows a modal busy dialog for large row counts; the caller owns it and closes it by dropping the
 * pointer.
 */
#include "Visualizers/GLVis/Widgets/busydialog.h"

#include <QApplication>
#include <QProgressDialog>

namespace BusyDialog {

std::unique_ptr<QProgressDialog> Show(QWidget* parent, int rows, const QString& title, const QString& label)
{
    if (rows < kRows)
        return nullptr;
    auto dialog = std::make_unique<QProgressDialog>(label, QString(), 0, 0, parent);
    dialog->setWindowTitle(title);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(0);
    dialog->show();
    // Lets the dialog appear before the caller's work blocks the event loop, while holding back
    // clicks.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return dialog;
}

} // namespace BusyDialog
