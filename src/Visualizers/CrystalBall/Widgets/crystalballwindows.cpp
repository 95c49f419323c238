#include "Visualizers/CrystalBall/Widgets/crystalballwindows.h"

#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "Common/Widgets/toolwindowregistry.h"
#include "Visualizers/CrystalBall/Widgets/crystalballwidget.h"
#include "Visualizers/GLVis/Widgets/busydialog.h"
#include "Visualizers/CrystalBall/Widgets/glcrystalball.h"
#include "Visualizers/CrystalBall/Widgets/sphereattributedialog.h"

#include <QAction>
#include <QProgressDialog>

namespace CrystalBallWindows {

CrystalBallWidget* Create(DataSet* data, CutCollection* cuts, QWidget* dialogParent, ColumnWatch* watch, int from,
                          int to)
{
    if (!data || data->GetAttributeCount() == 0)
        return nullptr;
    SphereAttributeDialog dialog(data, dialogParent);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return nullptr;
    auto* window = new CrystalBallWidget(dialog.GetAttributes(), nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->SetDataSet(data);
    window->GetCrystalBall()->SetCutCollection(cuts);
    const int rows = data->GetItemCount();
    auto busy = BusyDialog::Show(dialogParent, rows, QObject::tr("Crystal Ball"),
                                 QObject::tr("Computing the spherical plot and histogram..."));
    window->ComputeVisualisation();
    // With every layer hidden the ball shows an empty sphere: the window
    // opens with its points in sight, and the menu shows the layer checked.
    if (QAction* points = window->GetLayerAction(QStringLiteral("Spherical Plot"))) {
        if (!window->GetCrystalBall()->IsLayerShown(0))
            points->trigger();
    }
    if (from >= 0 && from < to && to <= rows)
        window->GetCrystalBall()->SetRange(from, to);
    // A dropped segment computes the ball again: on its own columns. The
    // ball stays on its rows (a segment's moves with them; every row stays
    // every row) and is computed again from the values as they now are.
    if (watch) {
        const int* columns = window->GetAttributes();
        GLCrystalBall* ball = window->GetCrystalBall();
        watch->Follow(
            window, data, {columns[0], columns[1], columns[2]}, [ball] { return ball->GetRows(); },
            [window, ball, data](const QVector<int>& now, const RowStretch& rows, const DataChanges& changes) {
                window->SetColumns(now);
                if (!changes.ChangesData(now))
                    return;
                auto busy = BusyDialog::Show(window, rows.GetTo(data) - rows.GetFrom(), QObject::tr("Crystal Ball"),
                                             QObject::tr("Computing the spherical plot and histogram..."));
                ball->SetRows(rows);
            });
    }
    return window;
}

} // namespace CrystalBallWindows

void RegisterCrystalBallWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Crystal Ball"), [](const ToolWindowContext& context) {
        CrystalBallWidget* window =
            CrystalBallWindows::Create(context.data, context.cuts, context.parent, context.columns);
        return window ? ToolWindow::Modeless(window) : ToolWindow();
    });
}
