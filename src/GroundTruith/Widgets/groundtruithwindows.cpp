/*
 * Offers the ground-truth comparison as a tool window: the registered maker asks for a file, reads
 * it against the open data set and fills a new window. It gives back an empty ToolWindow without a
 * data set or a chosen file, and a failed one with the reader's error when the read does not
 * succeed.
 */
#include "GroundTruith/Widgets/groundtruithwindows.h"

#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/toolwindowregistry.h"
#include "GroundTruith/groundtruithbehaviorcollection.h"
#include "GroundTruith/Widgets/groundtruithcomparisionwidget.h"
#include "GroundTruith/groundtruithreader.h"

#include <QCoreApplication>

namespace {

ToolWindow MakeComparison(const ToolWindowContext& context)
{
    if (!context.data)
        return ToolWindow();
    const QString path =
        ModalSeam::GetOpenFileName(context.parent, QCoreApplication::translate("MainWindow", "Open Ground Truith Data"),
                                   QString(), QCoreApplication::translate("MainWindow", "Text (*.txt)"));
    if (path.isEmpty())
        return ToolWindow();
    GroundTruithReader reader(path);
    reader.SetDataSet(context.data);
    if (!reader.ReadFile()) {
        const QString title = QCoreApplication::translate("MainWindow", "Error reading file");
        return ToolWindow::Failed(title, QCoreApplication::translate("MainWindow", "Error reading file: ")
                                             + reader.GetError());
    }
    // The window borrows the intervals; they go with it.
    GroundTruithBehaviorCollection* behaviors = reader.GetBehaviorCollection();
    auto* window = new GroundTruithComparisionWidget();
    window->setAttribute(Qt::WA_DeleteOnClose);
    // GetBehaviorCollection released the intervals to this function, so they are freed here.
    // QObject sends destroyed after QWidget's destructor has deleted the child views that borrow
    // them.
    QObject::connect(window, &QObject::destroyed, [behaviors] { delete behaviors; });
    window->SetLabelCollection(context.labels);
    window->SetBehaviorCollection(behaviors);
    window->SetCutCollection(context.cuts);
    window->SetDataSet(context.data);
    window->FollowColumns(context.columns);
    return ToolWindow::Modeless(window);
}

} // namespace

void RegisterGroundTruithWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Ground Truith Comparision"), MakeComparison);
}
