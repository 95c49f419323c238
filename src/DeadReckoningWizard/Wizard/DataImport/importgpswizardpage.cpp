#include "importgpswizardpage.h"

#include "Common/Widgets/errorreporter.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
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
    // Every check before Apply, which leaves out the columns of no number.
    return BreltWizardPage::validatePage() && FixesNamed() && m_Form->NamesUnique() && m_Form->NamesFitValues()
           && NamesFit() && m_Form->Apply();
}

bool ImportGPSWizardPage::FixesNamed()
{
    if (!m_Form->GetImported())
        return true; // Apply says that nothing was imported
    // Whatever the file's layout, its fixes must land in "GPS_Latitude" and
    // "GPS_Longitude": the start position and the correction read those,
    // and would otherwise go on with an earlier import's fixes.
    const QStringList names = m_Form->GetKeptNames();
    if (names.contains(DRAttributeName(DR_GPS_LATITUDE)) && names.contains(DRAttributeName(DR_GPS_LONGITUDE)))
        return true;
    ErrorReporter::Show(this, tr("Error"), FixesUnnamedText());
    return false;
}

QString ImportGPSWizardPage::FixesUnnamedText()
{
    return tr("Error - No column is named \"GPS_Latitude\" and \"GPS_Longitude\", so which columns hold the "
              "fixes cannot be told (a file that is not the nine GPS columns in their order, and has no header "
              "line that names them, is named \"Col_1\", \"Col_2\", ...). Click the header of the latitude column and "
              "of the longitude column and choose "
              "their names; name the time columns \"GPS_Hour\", \"GPS_Min\" and \"GPS_Sec\" likewise.");
}

bool ImportGPSWizardPage::NamesFit()
{
    // The alignment puts the GPS columns in place of the data set's columns
    // of their names: two of one name would leave one of them unreachable by
    // name. Whether a GPS column may write over a column of the data set
    // that this run did not write is asked when it is written (the run's
    // rule for every step).
    return m_Form->NamesUnique();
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
