/*
 * Lets the user collect pattern ids for the template search. Clicking a collection loads its
 * patterns, and applying one copies its name and id into the selected list; the list items carry
 * the ids, so the loaded database objects are freed straight away. The ids reach the shared vector
 * only in validatePage, which appends them in list order. The later pages take ids off the end, so
 * the pattern selected last is searched first.
 */
#include "selectpatternspage.h"

#include "Common/Widgets/errorreporter.h"
#include "DataMiningTools/TemplateMatcher/Widgets/formparts.h"
#include "DataMiningTools/TemplateMatcher/Data/collectionsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Widgets/idlistwidgetitem.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

SelectPatternsPage::SelectPatternsPage(QVector<int>* patternIds, QWidget* parent)
    : QWizardPage(parent)
    , m_PatternIds(patternIds)
{
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(tr("Select Patterns"));
    auto* lists = new QHBoxLayout(group);
    m_Collections = new QListWidget();
    m_Collections->setObjectName(QStringLiteral("collectionsList"));
    m_Patterns = new QListWidget();
    m_Patterns->setObjectName(QStringLiteral("patternsList"));
    lists->addWidget(m_Collections);
    lists->addWidget(m_Patterns);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout();
    m_Apply = new QPushButton(tr("Apply Pattern"));
    m_Remove = new QPushButton(tr("Remove Pattern"));
    buttons->addWidget(m_Apply);
    buttons->addWidget(m_Remove);
    layout->addLayout(buttons);
    m_Selected = new QListWidget();
    m_Selected->setObjectName(QStringLiteral("selectedList"));
    layout->addWidget(m_Selected);

    connect(m_Collections, &QListWidget::itemClicked, this, &SelectPatternsPage::populatePatternsList);
    connect(m_Apply, &QPushButton::clicked, this, &SelectPatternsPage::addTemplate);
    connect(m_Remove, &QPushButton::clicked, this, &SelectPatternsPage::removeTemplate);
}

// Empties the shared ids on entry because validatePage only appends. The selected list is not
// touched, so a selection made earlier stays visible and counts again on Next.
void SelectPatternsPage::initializePage()
{
    if (m_PatternIds)
        m_PatternIds->clear();
    m_Collections->clear();
    std::unique_ptr<QList<CollectionsDataObject*>> collections(CollectionsDataObject::GetAllCollections());
    // A failed read is told and leaves the list off, not empty.
    m_Collections->setEnabled(collections != nullptr);
    if (!collections) {
        ShowPatternReadFailure(this);
        return;
    }
    for (CollectionsDataObject* c : *collections)
        new IDListWidgetItem(c->GetName(), c->GetID(), m_Collections);
    // The unique_ptr frees only the list itself, so the collections it points to are deleted here.
    // Their names and ids have been passed to the items by then.
    qDeleteAll(*collections);
}

void SelectPatternsPage::populatePatternsList(QListWidgetItem* item)
{
    auto* entry = dynamic_cast<IDListWidgetItem*>(item);
    if (!entry)
        return;
    std::unique_ptr<CollectionsDataObject> collection(CollectionsDataObject::GetCollection(entry->GetID(), true));
    // Cleared before the result is checked, so a failed load does not leave the previous
    // collection's patterns on show.
    m_Patterns->clear();
    // The failure check runs only for a null collection. The list is disabled only if a read
    // failure was reported; a null without one leaves it enabled and empty.
    const bool failed = !collection && ShowPatternReadFailure(this);
    m_Patterns->setEnabled(!failed);
    if (!collection)
        return;
    for (int i = 0; i < collection->GetPatternCount(); ++i) {
        PatternsDataObject* pattern = collection->GetPattern(i);
        new IDListWidgetItem(pattern->GetName(), pattern->GetID(), m_Patterns);
    }
}

void SelectPatternsPage::addTemplate()
{
    // The cast also gives null when there is no current item, so one test covers both cases.
    auto* current = dynamic_cast<IDListWidgetItem*>(m_Patterns->currentItem());
    if (!current)
        return;
    new IDListWidgetItem(current->text(), current->GetID(), m_Selected);
}

void SelectPatternsPage::removeTemplate()
{
    if (m_Selected->count() == 0)
        return;
    QListWidgetItem* current = m_Selected->currentItem();
    if (!current)
        return;
    // takeItem hands ownership back to the caller, so the item has to be deleted here.
    delete m_Selected->takeItem(m_Selected->row(current));
}

bool SelectPatternsPage::validatePage()
{
    if (m_Selected->count() == 0) {
        ErrorReporter::Show(this, tr("Select Patterns"), tr("Error: No pattern selected"));
        return false;
    }
    // Duplicates are kept, and each one leads to its own search: entries 4, 7, 7 append 4, 7, 7.
    for (int i = 0; i < m_Selected->count(); ++i) {
        auto* entry = dynamic_cast<IDListWidgetItem*>(m_Selected->item(i));
        if (entry && m_PatternIds)
            m_PatternIds->append(entry->GetID());
    }
    return true;
}
