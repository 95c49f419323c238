/*
 * Offers the names of a collection's behaviour labels in a combo box and turns the chosen position
 * back into a label. Choose runs the whole sequence: fill, execute, look up. The combo stores
 * names only, so item i must stay label i while the dialog is open.
 */
#include "behaviorselectiondialog.h"

#include "Common/Widgets/modalseam.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

BehaviorSelectionDialog::BehaviorSelectionDialog(QWidget* parent)
    : QDialog(parent)
    , m_Combo(new QComboBox())
{
    auto* form = new QFormLayout(this);
    auto* heading = new QLabel(tr("<h2>Behavior Selection</h2>"));
    heading->setAlignment(Qt::AlignCenter);
    form->addRow(heading);
    form->addRow(tr("Behavior"), m_Combo);
    auto* buttons = new QDialogButtonBox();
    QPushButton* save = buttons->addButton(tr("Save"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    form->addRow(buttons);
}

// Meant for one call per dialog: names are appended without clearing the combo, and a second fill
// would shift positions against m_Labels.
void BehaviorSelectionDialog::SetLabelCollection(LabelCollection* labels)
{
    m_Labels = labels;
    if (!labels)
        return;
    // The first name added to an empty combo becomes current, so Save without a choice yields
    // label 0.
    for (int i = 0; i < labels->GetBehaviorLabelCount(); ++i)
        m_Combo->addItem(labels->GetBehaviorLabel(i)->GetName());
}

BehaviorLabel* BehaviorSelectionDialog::GetSelectedBehaviorLabel() const
{
    const int index = m_Combo->currentIndex();
    // An empty combo reports index -1. With 3 labels, indexes 0 to 2 pass and 3 gives null.
    if (!m_Labels || index < 0 || index >= m_Labels->GetBehaviorLabelCount())
        return nullptr;
    return m_Labels->GetBehaviorLabel(index);
}

BehaviorLabel* BehaviorSelectionDialog::Choose(QWidget* parent, const QString& title, LabelCollection* labels)
{
    BehaviorSelectionDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.SetLabelCollection(labels);
    // Needed because the combo has a current item even after Cancel.
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return nullptr;
    return dialog.GetSelectedBehaviorLabel();
}
