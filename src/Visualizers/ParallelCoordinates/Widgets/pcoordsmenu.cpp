/*
 * Builds the axis menu and carries out its entries. Each entry holds its meaning in the action's
 * data, a word for the moves and the clearing and a number for an axis kind, so Act does not
 * depend on translated labels. The caller keeps the position Create wrote and passes it to Act,
 * and it owns the menu, which has no parent.
 */
#include "Visualizers/ParallelCoordinates/Widgets/pcoordsmenu.h"

#include "Visualizers/ParallelCoordinates/Widgets/pcoordsbrush.h"
#include "Visualizers/ParallelCoordinates/axis.h"
#include "Visualizers/ParallelCoordinates/axiscollection.h"
#include "Visualizers/ParallelCoordinates/pcoordslinecollection.h"

#include <QMenu>

namespace PCoordsMenu {

QMenu* Create(AxisCollection* axes, float x, int* position)
{
    if (!axes)
        return nullptr;
    Axis* axis = axes->AxisAt(x, position);
    if (!axis)
        return nullptr;
    auto* menu = new QMenu();
    menu->addAction(QObject::tr("Move Left"))->setData(QStringLiteral("left"));
    menu->addAction(QObject::tr("Move Right"))->setData(QStringLiteral("right"));
    menu->addAction(QObject::tr("Clear Axis Selection"))->setData(QStringLiteral("clear"));
    QMenu* types = menu->addMenu(QObject::tr("Axis Type"));
    for (int type = 0; type < 3; ++type) {
        QAction* entry = types->addAction(Axis::TypeName(type));
        entry->setCheckable(true);
        entry->setChecked(type == axis->GetType());
        entry->setData(type);
    }
    return menu;
}

bool Act(QAction* chosen, AxisCollection* axes, PCoordsLineCollection* lines, int position, QWidget* view, int rows,
         const bool* stop)
{
    if (!chosen || !axes)
        return false;
    const QVariant data = chosen->data();
    if (data.type() == QVariant::Int) {
        axes->ChangeAxisType(data.toInt(), position);
    } else if (data.toString() == QLatin1String("left")) {
        axes->MoveAxisLeft(position);
    } else if (data.toString() == QLatin1String("right")) {
        axes->MoveAxisRight(position);
    } else if (data.toString() == QLatin1String("clear")) {
        // Clearing returns from here, since PCoordsBrush::Clear has already brought the lines to
        // the new selection. Without lines only the ranges are deleted.
        Axis* axis = axes->GetAxisAtPosition(position);
        if (axis && lines)
            return PCoordsBrush::Clear(view, rows, axis, lines, stop);
        if (axis)
            axis->ClearRanges();
        return true;
    } else {
        return false;
    }
    // Moving an axis or changing its kind shifts the points where lines meet it, so the lines are
    // generated anew.
    if (lines)
        lines->Generate();
    return true;
}

} // namespace PCoordsMenu
