/*
 * Shows two lists side by side, collections and patterns, whose entries carry database keys.
 * Activating a collection loads its patterns; each button acts on the current entry of its own
 * list and does nothing without one. Records are read afresh by key for every action and freed
 * when it ends. After a change the affected list is filled again from the database, which deletes
 * its old entries, so no item pointer may be kept across a refill.
 */
#include "DataMiningTools/TemplateMatcher/Widgets/databasecontrolpanel.h"

#include "Common/Widgets/modalseam.h"
#include "DataMiningTools/TemplateMatcher/Data/collectionsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/patterndatabaseerror.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Widgets/addcollectionform.h"
#include "DataMiningTools/TemplateMatcher/Widgets/formparts.h"
#include "DataMiningTools/TemplateMatcher/Widgets/idlistwidgetitem.h"
#include "DataMiningTools/TemplateMatcher/Widgets/viewpatternform.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace {

QLabel* CentredLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

DatabaseControlPanel::DatabaseControlPanel(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Database Control Panel"));
    auto* layout = new QFormLayout(this);
    AddFormHeading(layout, QStringLiteral("<h2>Database Control Panel</h2>"), this);

    auto* columns = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    left->addWidget(CentredLabel(tr("Collections"), this));
    m_CollectionsList = new QListWidget(this);
    m_CollectionsList->setObjectName(QStringLiteral("collectionsList"));
    left->addWidget(m_CollectionsList);
    auto* leftButtons = new QHBoxLayout();
    QPushButton* add = NewFormButton(tr("Add"), QStringLiteral("addCollectionButton"), this);
    QPushButton* edit = NewFormButton(tr("Edit"), QStringLiteral("editCollectionButton"), this);
    QPushButton* deleteCollectionButton = NewFormButton(tr("Delete"), QStringLiteral("deleteCollectionButton"), this);
    leftButtons->addWidget(add);
    leftButtons->addWidget(edit);
    leftButtons->addWidget(deleteCollectionButton);
    left->addLayout(leftButtons);

    auto* right = new QVBoxLayout();
    right->addWidget(CentredLabel(tr("Patterns"), this));
    m_PatternsList = new QListWidget(this);
    m_PatternsList->setObjectName(QStringLiteral("patternsList"));
    right->addWidget(m_PatternsList);
    auto* rightButtons = new QHBoxLayout();
    QPushButton* view = NewFormButton(tr("View"), QStringLiteral("viewPatternButton"), this);
    QPushButton* deletePatternButton = NewFormButton(tr("Delete"), QStringLiteral("deletePatternButton"), this);
    rightButtons->addWidget(view);
    rightButtons->addWidget(deletePatternButton);
    right->addLayout(rightButtons);

    columns->addLayout(left);
    columns->addLayout(right);
    layout->addRow(columns);

    // Patterns are loaded on activation, such as Return or a double click, and not when the
    // selection merely moves.
    connect(m_CollectionsList, &QListWidget::itemActivated, this, &DatabaseControlPanel::populatePatternsList);
    connect(add, &QPushButton::clicked, this, &DatabaseControlPanel::addCollection);
    connect(edit, &QPushButton::clicked, this, &DatabaseControlPanel::editCollection);
    connect(deleteCollectionButton, &QPushButton::clicked, this, &DatabaseControlPanel::deleteCollection);
    connect(view, &QPushButton::clicked, this, &DatabaseControlPanel::viewPattern);
    connect(deletePatternButton, &QPushButton::clicked, this, &DatabaseControlPanel::deletePattern);

    populateListWidget();
}

// Reads all collections anew and rebuilds the left list. It runs at construction, after a save in
// AddCollectionForm and after a delete.
void DatabaseControlPanel::populateListWidget()
{
    m_CollectionsList->clear();
    // The unique_ptr frees only the list object; the records in it are freed by qDeleteAll below,
    // once their names and keys are in the entries.
    std::unique_ptr<QList<CollectionsDataObject*>> collections(CollectionsDataObject::GetAllCollections());
    // A failed read is told and leaves the list off, not empty.
    m_CollectionsList->setEnabled(collections != nullptr);
    if (!collections) {
        ShowPatternReadFailure(this);
        return;
    }
    for (CollectionsDataObject* c : *collections)
        new IDListWidgetItem(c->GetName(), c->GetID(), m_CollectionsList);
    qDeleteAll(*collections);
    if (m_CollectionsList->count() > 0)
        m_CollectionsList->item(0)->setSelected(true);
}

// Replaces the pattern list with the patterns of the collection that item stands for. The item
// belongs to the other list, so clearing this one leaves it valid.
void DatabaseControlPanel::populatePatternsList(QListWidgetItem* item)
{
    if (!item)
        return;
    std::unique_ptr<CollectionsDataObject> collection(CollectionsDataObject::GetCollection(IDListWidgetItem::KeyOf(item), true));
    m_PatternsList->clear();
    // The failure check runs only when no collection came back. A null without a recorded failure
    // therefore leaves the list empty but enabled, while a failed read also disables it until a
    // later call succeeds.
    const bool failed = !collection && ShowPatternReadFailure(this);
    m_PatternsList->setEnabled(!failed);
    if (!collection)
        return;
    for (int i = 0; i < collection->GetPatternCount(); ++i) {
        PatternsDataObject* pattern = collection->GetPattern(i);
        new IDListWidgetItem(pattern->GetName(), pattern->GetID(), m_PatternsList);
    }
    if (m_PatternsList->count() > 0) {
        m_PatternsList->item(0)->setSelected(true);
        // viewPattern and deletePattern go by currentItem, which setSelected alone does not set.
        m_PatternsList->setCurrentRow(0);
    }
}

// Goes through populatePatternsList, so the names and rows shown come from a new read. Without a
// current collection the pattern list is left alone.
void DatabaseControlPanel::RefillPatterns()
{
    if (QListWidgetItem* current = m_CollectionsList->currentItem())
        populatePatternsList(current);
}

void DatabaseControlPanel::addCollection()
{
    AddCollectionForm form(nullptr);
    // The signal comes only after a successful save, so Cancel costs no new read.
    connect(&form, &QDialog::accepted, this, &DatabaseControlPanel::populateListWidget);
    ModalSeam::Exec(&form);
}

void DatabaseControlPanel::editCollection()
{
    QListWidgetItem* current = m_CollectionsList->currentItem();
    if (!current)
        return;
    // Reads the row again by key, so the form starts from what the database holds now and not from
    // the text in the list.
    std::unique_ptr<CollectionsDataObject> collection(CollectionsDataObject::GetCollection(IDListWidgetItem::KeyOf(current), false));
    if (!collection) {
        ShowPatternReadFailure(this);
        return; // unread, or gone meanwhile: there is nothing to edit
    }
    // Declared after collection and so destroyed before it, which keeps the form's borrowed
    // pointer valid for its whole life.
    AddCollectionForm form(nullptr);
    form.SetCollection(collection.get());
    // The refill runs inside Exec and deletes the entry behind current, so current must not be
    // used after this dialog.
    connect(&form, &QDialog::accepted, this, &DatabaseControlPanel::populateListWidget);
    ModalSeam::Exec(&form);
}

void DatabaseControlPanel::deleteCollection()
{
    QListWidgetItem* current = m_CollectionsList->currentItem();
    if (!current)
        return;
    // The delete cascades over every pattern of the collection and their
    // templates, so it is confirmed first.
    const QMessageBox::StandardButton answer = ModalSeam::Question(
        this, tr("Delete Collection"),
        tr("Are you sure you want to delete the collection \"%1\"? All its patterns and their templates "
           "are deleted with it.")
            .arg(current->text()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // No is the default button, and any answer other than Yes leaves the database untouched.
    if (answer != QMessageBox::Yes)
        return;
    // Clears the last error first, so that the reason ShowPatternDeleteFailure reads from Last()
    // comes from this delete.
    PatternDatabaseError::Clear();
    if (!CollectionsDataObject::DeleteCollection(IDListWidgetItem::KeyOf(current))) {
        ShowPatternDeleteFailure(this, tr("collection"));
        return;
    }
    ModalSeam::Information(this, tr("Collection Deleted"), tr("Collection succesfully deleted"));
    // Comes last because it deletes the entry current points to.
    populateListWidget();
}

// Opens the current pattern in a ViewPatternForm, which borrows the record until this method
// returns.
void DatabaseControlPanel::viewPattern()
{
    QListWidgetItem* current = m_PatternsList->currentItem();
    if (!current)
        return;
    std::unique_ptr<PatternsDataObject> pattern(PatternsDataObject::GetPattern(IDListWidgetItem::KeyOf(current), false));
    // Returns only if a read failure was recorded and shown; a null without one goes on to
    // SetPattern.
    if (!pattern && ShowPatternReadFailure(this))
        return;
    ViewPatternForm form(nullptr);
    form.SetPattern(pattern.get());
    ModalSeam::Exec(&form);
    // Runs however the form was closed, so a change made there shows in the list.
    RefillPatterns();
}

void DatabaseControlPanel::deletePattern()
{
    QListWidgetItem* current = m_PatternsList->currentItem();
    if (!current)
        return;
    // As in deleteCollection, the error is cleared before the write and the list is refilled only
    // on success. On failure the entry stays, and stays current, so the delete can be tried again.
    PatternDatabaseError::Clear();
    if (!PatternsDataObject::DeletePattern(IDListWidgetItem::KeyOf(current))) {
        ShowPatternDeleteFailure(this, tr("pattern"));
        return;
    }
    ModalSeam::Information(this, tr("Pattern Deleted"), tr("Pattern succesfully deleted"));
    RefillPatterns();
}
