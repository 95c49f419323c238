/*
 * Asks for a group name and closes as accepted only once validateInput has passed it. A caller
 * that edits a group fills the field with SetName first, and reads GetName after acceptance. The
 * text is handed back exactly as typed.
 */
#include "addgroupdialog.h"

#include "Common/Widgets/errorreporter.h"
#include "LabelHandler/labelfilewriter.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The name field starts without a parent; adding it to the form, which is installed on this
// dialog, gives it one.
AddGroupDialog::AddGroupDialog(int mode, QWidget* parent)
    : QDialog(parent)
    , m_Name(new QLineEdit())
{
    setWindowTitle(mode == 1 ? tr("Add Group") : tr("Edit Group"));
    auto* form = new QFormLayout(this);
    auto* heading = new QLabel(tr("<b>Add Group<b>"));
    heading->setAlignment(Qt::AlignCenter);
    form->addRow(heading);
    form->addRow(tr("Group Name"), m_Name);
    auto* buttons = new QDialogButtonBox();
    QPushButton* save = buttons->addButton(tr("Save Group"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    // Save goes to validateInput instead of accept(), and the button box's own accepted signal
    // stays unconnected, so the button's role alone cannot close the dialog.
    connect(save, &QPushButton::clicked, this, &AddGroupDialog::validateInput);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    form->addRow(buttons);
}

QString AddGroupDialog::GetName() const
{
    return m_Name->text();
}

void AddGroupDialog::SetName(const QString& name)
{
    m_Name->setText(name);
}

void AddGroupDialog::validateInput()
{
    const QString name = m_Name->text();
    // Tested before the file name rule so that an empty field gets its own message. Each refusal
    // returns without accept(), leaving the dialog open with its text.
    if (name.isEmpty()) {
        ErrorReporter::Show(this, tr("Error - Group Name"), tr("No name entered. Please enter a group name."));
        return;
    }
    // A group's name becomes a file or folder name in the label exports.
    if (!LabelFileWriter::IsFileNameSafe(name)) {
        ErrorReporter::Show(this, tr("Error - Group Name"),
                            tr("The group name cannot be used as a file name. Please enter a name without "
                               "'/', '\\' or control characters that is not '.' or '..'."));
        return;
    }
    accept();
}
