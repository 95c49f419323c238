/*
 * Creates crystal ball windows: it asks for the three attributes, builds and computes the widget,
 * and optionally narrows it to a range of rows. The registration function offers the same path as
 * a tool without passing a range.
 */
#include "crystalballwindows.h"

#include "Common/modalseam.h"
#include "DataHandler/dataset.h"
#include "GUI/toolwindowregistry.h"
#include "Visualizers/CrystalBall/crystalballwidget.h"
#include "Visualizers/CrystalBall/glcrystalball.h"
#include "Visualizers/CrystalBall/sphereattributedialog.h"

namespace CrystalBallWindows {

// Returns null without data, without attributes or when the dialog is cancelled.
CrystalBallWidget* Create(DataSet* data, CutCollection* cuts, QWidget* dialogParent, int from, int to)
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
    window->ComputeVisualisation();
    const int rows = data->GetItemCount();
    // An empty, reversed or out-of-bounds range is ignored rather than clamped, and the window
    // keeps the rows it has.
    if (from >= 0 && from < to && to <= rows)
        window->GetCrystalBall()->SetRange(from, to);
    return window;
}

} // namespace CrystalBallWindows

void RegisterCrystalBallWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Crystal Ball"), [](const ToolWindowContext& context) {
        CrystalBallWidget* window = CrystalBallWindows::Create(context.data, context.cuts, context.parent);
        // A null window becomes an empty ToolWindow.
        return window ? ToolWindow::Modeless(window) : ToolWindow();
    });
}
