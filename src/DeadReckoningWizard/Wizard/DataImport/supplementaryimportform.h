#ifndef SUPPLEMENTARYIMPORTFORM_H
#define SUPPLEMENTARYIMPORTFORM_H

#include "DeadReckoningWizard/supplementaryimport.h"

#include <QStringList>
#include <QWidget>

class DataSet;
class QAbstractTableModel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

// The widgets and the reading of the two supplementary import pages ("Import
// VL Data" and "GPS Import"): the "File Specification" group (file, start
// row, delimiter, sampling rate, "Import") and the "File Import" preview,
// whose column headers the user renames with a click (choosing one of the
// preset's names, or typing another).
//
// "Import" reads the file with DelimitedFileReader into a new data set that
// replaces (and frees) the one in the wizard's field, names the columns
// from the preset when the column count fits and shows the rows: at most 50
// for a logger file, every row for a GPS file. The preview is a view over
// the data set, so a long file costs no table items. Apply (the page's Next)
// gives the data set the header names and the sampling rate. Names that
// would break a comma-separated file are refused at the rename.
class SupplementaryImportForm : public QWidget
{
    Q_OBJECT
public:
    SupplementaryImportForm(SupplementaryImport::Kind kind, DataSet** dataSetField, QWidget* parent);
    ~SupplementaryImportForm() override;

    // The data set this form imported last (null before and after a failed
    // first import).
    DataSet* GetImported() const;
    QStringList GetHeaderNames() const { return m_HeaderNames; }
    // False, after an "Error - Two columns are named ..." report, while two
    // columns share a name.
    bool NamesUnique();
    // Hands names and rate to the imported data set; false (after the
    // "Error - No data file has been imported." report) without one.
    bool Apply();

    QLineEdit* GetFileEdit() const { return m_FileEdit; }
    QSpinBox* GetStartRowBox() const { return m_StartRowBox; }
    QComboBox* GetDelimiterBox() const { return m_DelimiterBox; }
    QSpinBox* GetRateBox() const { return m_RateBox; }
    QPushButton* GetImportButton() const { return m_ImportButton; }
    QTableView* GetPreview() const { return m_Preview; }

public slots:
    void headerClicked(int id);
    void readFile();
    void locateFile();

private:
    SupplementaryImport::Kind m_Kind;
    DataSet** m_DataSetField;
    DataSet* m_Imported = nullptr;
    QStringList m_HeaderNames;
    QLineEdit* m_FileEdit = nullptr;
    QSpinBox* m_StartRowBox = nullptr;
    QComboBox* m_DelimiterBox = nullptr;
    QSpinBox* m_RateBox = nullptr;
    QPushButton* m_ImportButton = nullptr;
    QTableView* m_Preview = nullptr;
    QAbstractTableModel* m_Model = nullptr;
};

#endif // SUPPLEMENTARYIMPORTFORM_H
