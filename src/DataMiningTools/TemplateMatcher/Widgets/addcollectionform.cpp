/*
 * Drives one dialog in two modes, chosen by whether m_Collection is set: null inserts a new row,
 * anything else updates that record. Save checks the name, writes the row and reports the outcome;
 * accept() comes last, so the accepted signal tells a caller that the database has changed.
 * Failures return early and leave the dialog open.
 */
#include "DataMiningTools/TemplateMatcher/Widgets/addcollectionform.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataMiningTools/TemplateMatcher/Data/collectionsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/patterndatabaseerror.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

AddCollectionForm::AddCollectionForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Add Collection"));
    auto* layout = new QFormLayout(this);
    auto* heading = new QLabel(QStringLiteral("<b>New Collection</b>"), this);
    heading->setTextFormat(Qt::RichText);
    layout->addRow(heading);
    m_NameEdit = new QLineEdit(this);
    m_NameEdit->setObjectName(QStringLiteral("nameEdit"));
    layout->addRow(tr("Name: "), m_NameEdit);
    m_DescriptionEdit = new QLineEdit(this);
    m_DescriptionEdit->setObjectName(QStringLiteral("descriptionEdit"));
    layout->addRow(tr("Description: "), m_DescriptionEdit);

    auto* buttons = new QHBoxLayout();
    auto* save = new QPushButton(tr("Save"), this);
    auto* cancelButton = new QPushButton(tr("Cancel"), this);
    // Buttons in a QDialog are auto-default at first, so Return in a line edit would press one of
    // them.
    save->setAutoDefault(false);
    cancelButton->setAutoDefault(false);
    buttons->addWidget(save);
    buttons->addWidget(cancelButton);
    layout->addRow(buttons);
    connect(save, &QPushButton::clicked, this, &AddCollectionForm::saveCollection);
    connect(cancelButton, &QPushButton::clicked, this, &AddCollectionForm::cancel);
}

// Must run before the dialog is shown, since it overwrites both edits. The record has to outlive
// the form because saveCollection writes through the pointer. Null switches back to insert mode
// but leaves the text as it is.
void AddCollectionForm::SetCollection(CollectionsDataObject* c)
{
    m_Collection = c;
    if (c) {
        m_NameEdit->setText(c->GetName());
        m_DescriptionEdit->setText(c->GetDescription());
    }
}

void AddCollectionForm::saveCollection()
{
    // Trimming comes before the check, so a name of blanks alone counts as empty. An empty
    // description is accepted.
    const QString name = m_NameEdit->text().trimmed();
    const QString description = m_DescriptionEdit->text().trimmed();
    if (name.isEmpty()) {
        ErrorReporter::Show(this, tr("Error"), tr("Error: No name entered"));
        return;
    }
    // Done before the write, so that the reason shown from Last() belongs to this attempt.
    PatternDatabaseError::Clear();
    if (m_Collection) {
        m_Collection->SetName(name);
        m_Collection->SetDescription(description);
        if (!m_Collection->UpdateCollection()) {
            // The user's text stays in the form so it can be saved again.
            ErrorReporter::Show(this, tr("Error updating collection"),
                                tr("Error: The collection could not be updated: %1").arg(PatternDatabaseError::Last()));
            return;
        }
        ModalSeam::Information(this, tr("Collection Updated"), tr("Collection succesfully updated"));
    } else {
        CollectionsDataObject collection;
        collection.SetName(name);
        collection.SetDescription(description);
        // A result of zero or less counts as failure; only a positive one goes on to the success
        // message.
        if (collection.InsertCollection(false) <= 0) {
            ErrorReporter::Show(this, tr("Error adding collection"),
                                tr("Error: The collection could not be added: %1").arg(PatternDatabaseError::Last()));
            return;
        }
        ModalSeam::Information(this, tr("Collection Added"), tr("Collection succesfully added"));
    }
    accept();
}

void AddCollectionForm::cancel()
{
    reject();
}
