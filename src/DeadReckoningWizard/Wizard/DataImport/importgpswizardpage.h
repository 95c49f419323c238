#ifndef IMPORTGPSWIZARDPAGE_H
#define IMPORTGPSWIZARDPAGE_H

#include "DeadReckoningWizard/Wizard/breltwizardpage.h"

class SupplementaryImportForm;

// Page 23, "GPS Import": reads a GPS fix file into the wizard's GPS data
// set (SupplementaryImportForm: the main import's proposal and reader,
// the file's header or the nine-column preset where the values fit it,
// every row previewed); Next refuses until a file was imported, while two
// columns share a name, and while a column's GPS name does not fit what it
// holds. A header click offers the preset's names, so the columns of a file
// of another layout ("Col_1", ...) are mapped onto them; whatever the
// layout, Next refuses (FixesUnnamedText) while no column is named
// "GPS_Latitude" and "GPS_Longitude", so the later pages never go on with
// an earlier import's fixes unawares. The alignment (page 24) writes the GPS
// columns under their names; where the data set holds a column of such a
// name that the run did not write, it asks first ("Replace Columns", which
// also names the correction columns Yes empties beside the fixes; No names
// the run's own apart), as every step of the wizard does.
class ImportGPSWizardPage : public BreltWizardPage
{
    Q_OBJECT
public:
    static constexpr int kPageId = 23;

    ImportGPSWizardPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                        DataSet** dataSetField, DataSet** gpsDataSetField, QWidget* wizard);

    bool validatePage() override;
    int GetPageId() const override { return kPageId; }
    void CreateLayout() override;

    SupplementaryImportForm* GetForm() const { return m_Form; }
    static QString FixesUnnamedText();

public slots:
    void headerClicked(int id);
    void readFile();
    void locateFile();

private:
    bool FixesNamed();
    bool NamesFit();

    SupplementaryImportForm* m_Form = nullptr;
    DataSet** m_GpsDataSetField;
};

#endif // IMPORTGPSWIZARDPAGE_H
