/*
 * Wraps the import form for the second logger's file in a wizard page that derives from
 * QWizardPage directly, so it calls the shared step functions itself on entry and on going back
 * and keeps the page id they return for nextId.
 */
#include "importvldatawizardpage.h"

#include "DeadReckoningWizard/Wizard/breltwizard.h"
#include "DeadReckoningWizard/Wizard/breltwizardpage.h"
#include "DeadReckoningWizard/Wizard/DataImport/supplementaryimportform.h"

#include <QVBoxLayout>

ImportVLDataWizardPage::ImportVLDataWizardPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                               NavigationWidget* navigation, DataSet** dataSetField,
                                               DataSet** loggerDataSetField, QWidget* wizard)
    : QWizardPage(wizard)
    , m_NextPageId(BreltWizard::kExportPageId)
    , m_VisitedPageStack(visitedPageStack)
    , m_StepQueue(stepQueue)
    , m_Navigation(navigation)
    , m_DataSetField(dataSetField)
    , m_LoggerDataSetField(loggerDataSetField)
{
    setTitle(tr("Import VL Data"));
    auto* layout = new QVBoxLayout(this);
    m_Form = new SupplementaryImportForm(SupplementaryImport::Logger, m_LoggerDataSetField, this);
    layout->addWidget(m_Form);
}

void ImportVLDataWizardPage::initializePage()
{
    m_NextPageId = BreltWizardPage::EnterStep(kPageId, m_VisitedPageStack, m_StepQueue, m_Navigation);
}

void ImportVLDataWizardPage::cleanupPage()
{
    m_NextPageId = BreltWizardPage::LeaveStep(m_VisitedPageStack, m_StepQueue, m_Navigation);
}

// Names are checked first because Apply writes them into the data set and removes the columns
// without numbers. Before any import there are no names to clash, so Apply is what refuses and
// tells the user.
bool ImportVLDataWizardPage::validatePage()
{
    return m_Form->NamesUnique() && m_Form->Apply();
}

void ImportVLDataWizardPage::headerClicked(int id)
{
    m_Form->headerClicked(id);
}

void ImportVLDataWizardPage::readFile()
{
    m_Form->readFile();
}

void ImportVLDataWizardPage::locateFile()
{
    m_Form->locateFile();
}
