#include "importgpswizardpage.h"

#include "DeadReckoningWizard/Wizard/DataImport/supplementaryimportform.h"

#include <QVBoxLayout>

ImportGPSWizardPage::ImportGPSWizardPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                         NavigationWidget* navigation, DataSet** dataSetField,
                                         DataSet** gpsDataSetField, QWidget* /*wizard*/)
    : BreltWizardPage(visitedPageStack, stepQueue, navigation, dataSetField)
    , m_GpsDataSetField(gpsDataSetField)
{
    setTitle(tr("GPS Import"));
    CreateLayout();
}

void ImportGPSWizardPage::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);
    m_Form = new SupplementaryImportForm(SupplementaryImport::Gps, m_GpsDataSetField, this);
    layout->addWidget(m_Form);
}

bool ImportGPSWizardPage::validatePage()
{
    return BreltWizardPage::validatePage() && m_Form->Apply();
}

void ImportGPSWizardPage::headerClicked(int id)
{
    m_Form->headerClicked(id);
}

void ImportGPSWizardPage::readFile()
{
    m_Form->readFile();
}

void ImportGPSWizardPage::locateFile()
{
    m_Form->locateFile();
}
