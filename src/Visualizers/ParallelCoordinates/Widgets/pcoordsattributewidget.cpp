/*
 * Shows the axes as a checkable list and turns clicks into signals that carry a display position;
 * it changes no axis itself. After a move or a change of kind the list is rebuilt from the
 * collection by Refresh, so the receivers must have acted by the time the emit returns. A check
 * box click needs no rebuild, as the item already shows its new state.
 */
#include "Visualizers/ParallelCoordinates/Widgets/pcoordsattributewidget.h"

#include "Visualizers/ParallelCoordinates/axis.h"
#include "Visualizers/ParallelCoordinates/axiscollection.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

PCoordsAttributeWidget::PCoordsAttributeWidget(QWidget* parent)
    : QWidget(parent)
    , m_Left(new QPushButton(tr("Left")))
    , m_Right(new QPushButton(tr("Right")))
    , m_List(new QListWidget())
{
    auto* layout = new QVBoxLayout(this);
    m_List->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_List);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(m_Left);
    buttons->addWidget(m_Right);
    layout->addLayout(buttons);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_Left, &QPushButton::clicked, this, &PCoordsAttributeWidget::leftButton);
    connect(m_Right, &QPushButton::clicked, this, &PCoordsAttributeWidget::rightButton);
}

void PCoordsAttributeWidget::Clear()
{
    m_Axes = nullptr;
    Refresh();
}

void PCoordsAttributeWidget::SetAxisCollection(AxisCollection* axes)
{
    m_Axes = axes;
    Refresh();
}

void PCoordsAttributeWidget::Refresh()
{
    // Both connections come off while the list is filled, so that filling it is not taken for a
    // click. They must also be off before the connects below, as each connect adds another
    // delivery of the same signal.
    disconnect(m_List, &QListWidget::itemChanged, this, &PCoordsAttributeWidget::checkBoxClicked);
    disconnect(m_List, &QWidget::customContextMenuRequested, this, &PCoordsAttributeWidget::showContextMenu);
    m_List->clear();
    if (m_Axes) {
        for (int p = 0; p < m_Axes->GetAxisCount(); ++p) {
            const Axis* axis = m_Axes->GetAxisAtPosition(p);
            // The item's type number holds the display position; showContextMenu reads it back
            // from there.
            auto* item = new QListWidgetItem(axis->GetName() + QStringLiteral(" - ") + axis->GetTypeName(), nullptr, p);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(axis->IsEnabled() ? Qt::Checked : Qt::Unchecked);
            QPixmap icon(10, 10);
            icon.fill(axis->GetColor());
            item->setIcon(QIcon(icon));
            m_List->addItem(item);
        }
    }
    connect(m_List, &QListWidget::itemChanged, this, &PCoordsAttributeWidget::checkBoxClicked);
    connect(m_List, &QWidget::customContextMenuRequested, this, &PCoordsAttributeWidget::showContextMenu);
}

void PCoordsAttributeWidget::checkBoxClicked(QListWidgetItem* item)
{
    const int row = m_List->row(item);
    if (!m_Axes || row < 0)
        return;
    // Items changed by a receiver of EnableAtt do not lead back into this slot. The earlier
    // blocking state is put back, not simply switched off.
    const bool blocked = m_List->blockSignals(true);
    emit EnableAtt(row, item->checkState() == Qt::Checked);
    m_List->blockSignals(blocked);
}

void PCoordsAttributeWidget::leftButton()
{
    const int row = m_List->currentRow();
    // Turns away both the first row and -1, which stands for no current row.
    if (row < 1)
        return;
    emit MoveAttLeft(row);
    Refresh();
    // The rebuild loses the current row, so it is set to the axis's new place: from row 2 it
    // becomes row 1, and pressing again moves the same axis on.
    m_List->setCurrentRow(row - 1);
}

void PCoordsAttributeWidget::rightButton()
{
    const int row = m_List->currentRow();
    // Without axes last is -1, so no row passes the test below; with four axes it is 3, and row 3
    // stays where it is.
    const int last = m_Axes ? m_Axes->GetAxisCount() - 1 : -1;
    if (row == -1 || row >= last)
        return;
    emit MoveAttRight(row);
    Refresh();
    m_List->setCurrentRow(row + 1);
}

QAction* PCoordsAttributeWidget::ExecMenu(QMenu* menu, const QPoint& globalPosition)
{
    return menu->exec(globalPosition);
}

void PCoordsAttributeWidget::showContextMenu(QPoint pos)
{
    QListWidgetItem* item = m_List->itemAt(pos);
    if (!item || !m_Axes)
        return;
    const int position = item->type();
    const Axis* axis = m_Axes->GetAxisAtPosition(position);
    if (!axis)
        return;
    auto menu = std::make_unique<QMenu>(tr("Axis Type"));
    for (int type = 0; type < 3; ++type) {
        QAction* entry = menu->addAction(Axis::TypeName(type));
        entry->setCheckable(true);
        entry->setChecked(axis->GetType() == type);
        entry->setData(type);
    }
    QAction* chosen = ExecMenu(menu.get(), m_List->viewport()->mapToGlobal(pos));
    if (!chosen)
        return;
    // The chosen action belongs to the menu, so its data is read while the menu still exists.
    emit ChangeAxisType(chosen->data().toInt(), position);
    Refresh();
}
