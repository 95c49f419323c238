/*
 * Browses and prunes one stored pattern through two linked lists. SetPattern fills the left list
 * with the pattern's collections, and activating one of them fills the right list with its
 * templates. The rows of both lists carry the database key of their record, which the view and
 * delete methods use to reach it. Deletions go to the database at once and the list is then read
 * again, so Cancel does not bring anything back. A list read that returns null has failed: it
 * disables the list and shows an error, whereas an empty result just leaves the list empty.
 */
#include "DataMiningTools/TemplateMatcher/Widgets/viewpatternform.h"

#include "Common/Widgets/modalseam.h"
#include "DataMiningTools/TemplateMatcher/Data/patterndatabaseerror.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "DataMiningTools/TemplateMatcher/Widgets/formparts.h"
#include "DataMiningTools/TemplateMatcher/Widgets/idlistwidgetitem.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/Widgets/oldlineplotwidget.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

ViewPatternForm::ViewPatternForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Edit Pattern"));
    auto* layout = new QFormLayout(this);
    AddFormHeading(layout, QStringLiteral("<h2>Edit Pattern</h2>"), this);
    m_NameEdit = new QLineEdit(this);
    m_NameEdit->setObjectName(QStringLiteral("nameEdit"));
    layout->addRow(tr("Name:"), m_NameEdit);
    m_DescriptionEdit = new QLineEdit(this);
    m_DescriptionEdit->setObjectName(QStringLiteral("descriptionEdit"));
    layout->addRow(tr("Description:"), m_DescriptionEdit);

    // These layouts start without a parent; addLayout and addRow hand them over to the form's
    // layout, which then owns them.
    auto* columns = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    m_TemplateList = new QListWidget(this);
    m_TemplateList->setObjectName(QStringLiteral("templateList"));
    left->addWidget(m_TemplateList);
    auto* leftButtons = new QHBoxLayout();
    QPushButton* resample = NewFormButton(tr("Resample"), QStringLiteral("resampleButton"), this);
    QPushButton* deleteTemplateButton = NewFormButton(tr("Delete"), QStringLiteral("deleteTemplateButton"), this);
    leftButtons->addWidget(resample);
    leftButtons->addWidget(deleteTemplateButton);
    left->addLayout(leftButtons);

    auto* right = new QVBoxLayout();
    m_SignalList = new QListWidget(this);
    m_SignalList->setObjectName(QStringLiteral("signalList"));
    right->addWidget(m_SignalList);
    auto* rightButtons = new QHBoxLayout();
    QPushButton* view = NewFormButton(tr("View Signal"), QStringLiteral("viewSignalButton"), this);
    // Has the same caption as the Delete button of the left column, so only the object name tells
    // the two apart.
    QPushButton* deleteSignalButton = NewFormButton(tr("Delete"), QStringLiteral("deleteSignalButton"), this);
    rightButtons->addWidget(view);
    rightButtons->addWidget(deleteSignalButton);
    right->addLayout(rightButtons);
    columns->addLayout(left);
    columns->addLayout(right);
    layout->addRow(columns);

    auto* bottom = new QHBoxLayout();
    QPushButton* saveButton = NewFormButton(tr("Save"), QStringLiteral("saveButton"), this);
    QPushButton* cancelButton = NewFormButton(tr("Cancel"), QStringLiteral("cancelButton"), this);
    bottom->addWidget(saveButton);
    bottom->addWidget(cancelButton);
    layout->addRow(bottom);

    // Activation is a double click or Enter, depending on the platform. Merely selecting another
    // collection does not refill the signal list, which goes on showing the one activated last.
    connect(m_TemplateList, &QListWidget::itemActivated, this, &ViewPatternForm::populateSignalList);
    connect(resample, &QPushButton::clicked, this, &ViewPatternForm::resampleTempate);
    connect(deleteTemplateButton, &QPushButton::clicked, this, &ViewPatternForm::deleteTemplate);
    connect(view, &QPushButton::clicked, this, &ViewPatternForm::viewSignal);
    connect(deleteSignalButton, &QPushButton::clicked, this, &ViewPatternForm::deleteSignal);
    connect(saveButton, &QPushButton::clicked, this, &ViewPatternForm::save);
    connect(cancelButton, &QPushButton::clicked, this, &ViewPatternForm::cancel);
}

void ViewPatternForm::SetPattern(PatternsDataObject* p)
{
    // Kept beyond this call: populateTemplateList asks it for its ID again after each deletion, so
    // the pattern must live as long as the form is in use.
    m_Pattern = p;
    if (!p)
        return;
    m_NameEdit->setText(p->GetName());
    m_DescriptionEdit->setText(p->GetDescription());
    populateTemplateList();
}

// Reads the collections from the database by pattern ID and not from the pattern object, which is
// why deleteTemplate can call it to show the result of a deletion.
void ViewPatternForm::populateTemplateList()
{
    // Cleared ahead of both early returns, so that neither a missing pattern nor a failed read
    // leaves old rows standing.
    m_TemplateList->clear();
    if (!m_Pattern)
        return;
    std::unique_ptr<QList<SignalTemplateCollectionDataObject*>> collections(
        SignalTemplateCollectionDataObject::GetSignalsByPatternID(m_Pattern->GetID()));
    // Set on success as well as on failure, so a good read enables a list that an earlier failed
    // one had disabled.
    m_TemplateList->setEnabled(collections != nullptr);
    if (!collections) {
        ShowPatternReadFailure(this);
        return;
    }
    // Six significant digits hide the float rounding of a factor: 0.33333334 shows as 0.333333,
    // and 2 as plain 2. The new items are not kept here because the list passed as their parent
    // takes them over.
    for (SignalTemplateCollectionDataObject* c : *collections)
        new IDListWidgetItem(QString::number(c->GetFrequencyFactor(), 'g', 6), c->GetID(), m_TemplateList);
    // The rows hold their own label and key by now, so the records are no longer needed.
    qDeleteAll(*collections);
    ShowSkippedPatternRows(this);
    if (m_TemplateList->count() > 0)
        m_TemplateList->item(0)->setSelected(true);
}

void ViewPatternForm::populateSignalList(QListWidgetItem* item)
{
    if (!item)
        return;
    std::unique_ptr<QList<SignalTemplateDataObject*>> templates(
        SignalTemplateDataObject::GetSignalsByCollectionID(IDListWidgetItem::KeyOf(item)));
    // Emptied before the result is tested, so a failed read cannot leave the templates of another
    // collection under this one. The passed item belongs to the other list and outlives the
    // clearing.
    m_SignalList->clear();
    ShowSkippedPatternRows(this);
    m_SignalList->setEnabled(templates != nullptr);
    if (!templates) {
        ShowPatternReadFailure(this);
        return;
    }
    // The ID and not the label identifies a row, so two templates may show the same attribute
    // name.
    for (SignalTemplateDataObject* t : *templates)
        new IDListWidgetItem(t->GetAttributeName(), t->GetID(), m_SignalList);
    qDeleteAll(*templates);
    if (m_SignalList->count() > 0)
        m_SignalList->item(0)->setSelected(true);
}

// Deletes the whole collection selected as current on the left, without asking first.
void ViewPatternForm::deleteTemplate()
{
    QListWidgetItem* current = m_TemplateList->currentItem();
    if (!current)
        return;
    // Drops any earlier error, so that a failure reported below is that of this deletion.
    PatternDatabaseError::Clear();
    if (!SignalTemplateCollectionDataObject::DeleteSignalTemplate(IDListWidgetItem::KeyOf(current))) {
        ShowPatternDeleteFailure(this, tr("signal collection"));
        return;
    }
    ModalSeam::Information(this, tr("Signal Collection Deleted"), tr("Signal Collection succesfully deleted"));
    // Clears the list and with it the item that current points to, so current must not be used
    // after this call.
    populateTemplateList();
}

void ViewPatternForm::resampleTempate()
{
    // Stored templates are resampled when they are created, not here.
}

void ViewPatternForm::viewSignal()
{
    QListWidgetItem* current = m_SignalList->currentItem();
    if (!current)
        return;
    // The rows keep only a name and a key, so the values are read now. Declared ahead of the plot
    // window, the signal is destroyed after it, which the borrowed values need.
    std::unique_ptr<SignalTemplateDataObject> signal(SignalTemplateDataObject::GetSignal(IDListWidgetItem::KeyOf(current)));
    ShowSkippedPatternRows(this);
    if (!signal) {
        ShowPatternReadFailure(this);
        return; // unread, deleted meanwhile, or damaged
    }
    // The plot is its own modal window; it borrows the values, which live
    // until it has closed.
    OldLinePlotWidget window(0, nullptr);
    window.setWindowTitle(signal->GetAttributeName());
    window.SetData(signal->GetData(), signal->GetSignalLength());
    window.resize(500, 300);
    ModalSeam::Exec(&window);
}

// Works like deleteTemplate, but on one template of the right list; the refill at the end deletes
// the row that current points to.
void ViewPatternForm::deleteSignal()
{
    QListWidgetItem* current = m_SignalList->currentItem();
    if (!current)
        return;
    PatternDatabaseError::Clear();
    if (!SignalTemplateDataObject::DeleteSignal(IDListWidgetItem::KeyOf(current))) {
        ShowPatternDeleteFailure(this, tr("signal template"));
        return;
    }
    ModalSeam::Information(this, tr("Signal Template Deleted"), tr("Signal template succesfully deleted"));
    // A template row knows only its own key, so the collection to read again is taken from the
    // left list.
    if (QListWidgetItem* collection = m_TemplateList->currentItem())
        populateSignalList(collection);
}

// Closes the form as accepted; text typed into the two fields is not copied back to the pattern.
void ViewPatternForm::save()
{
    accept();
}

void ViewPatternForm::cancel()
{
    reject();
}
