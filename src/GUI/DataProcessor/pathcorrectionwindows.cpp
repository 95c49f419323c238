#include "pathcorrectionwindows.h"

#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/toolwindowregistry.h"
#include "DataHandler/dataset.h"
#include "GUI/DataProcessor/pathcorrectiondialog.h"

#include <QComboBox>
#include <QPointer>
#include <QSignalBlocker>
#include <memory>

namespace {

// "Heading" and "Speed" keep their columns when the data set's columns move
// (the boxes list the columns as they are then), from the moment both name
// one; the window closes, saying so, when one of them goes. Its start rows
// and tracks follow the rows and values (PathCorrectionDialog::FollowData).
void FollowColumns(PathCorrectionDialog* dialog, DataSet* data, ColumnWatch* watch)
{
    if (!watch)
        return;
    QComboBox* heading = dialog->m_Heading;
    QComboBox* speed = dialog->m_Speed;
    const ColumnWatch::Update show = [dialog, heading, speed, data](const QVector<int>& now,
                                                                    const DataChanges& changes) {
        const QList<QComboBox*> boxes{heading, speed};
        for (int b = 0; b < boxes.size(); ++b) {
            const QSignalBlocker quiet(boxes[b]);
            boxes[b]->clear();
            for (int i = 0; i < data->GetAttributeCount(); ++i)
                boxes[b]->addItem(data->GetAttributeName(i));
            boxes[b]->setCurrentIndex(now[b]);
        }
        dialog->FollowData(now[0], now[1], changes);
    };
    auto follower = std::make_shared<QPointer<ColumnFollower>>();
    const auto chosen = [dialog, data, watch, heading, speed, show, follower] {
        const QVector<int> columns{heading->currentIndex(), speed->currentIndex()};
        if (columns.contains(-1))
            return;
        if (*follower)
            (*follower)->SetColumns(columns);
        else
            *follower = watch->Follow(dialog, data, columns, show);
    };
    chosen();
    QObject::connect(heading, QOverload<int>::of(&QComboBox::activated), dialog, chosen);
    QObject::connect(speed, QOverload<int>::of(&QComboBox::activated), dialog, chosen);
}

} // namespace

void RegisterPathCorrectionWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Path Correction"), [](const ToolWindowContext& context) {
        if (!context.data)
            return ToolWindow();
        auto* dialog = new PathCorrectionDialog(context.data);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        FollowColumns(dialog, context.data, context.columns);
        return ToolWindow::Modeless(dialog);
    });
}
