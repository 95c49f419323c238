#ifndef SUPPLEMENTARYIMPORTFORM_H
#define SUPPLEMENTARYIMPORTFORM_H

#include "Common/Widgets/typedspinbox.h"
#include "DeadReckoningWizard/supplementaryimport.h"
#include "FileHandler/delimitedimport.h"

#include <QStringList>
#include <QWidget>

class DataSet;
class QAbstractTableModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The widgets and the reading of the two supplementary import pages ("Import
// VL Data" and "GPS Import"): the "File Specification" group (file, start
// row, delimiter, sampling rate, "Import") and the "File Import" preview,
// whose column headers the user renames with a click (choosing one of the
// preset's names, or typing another).
//
// A file is read on the main import's road (DelimitedImport): choosing it
// proposes its layout (the text's encoding and line ends, the delimiter of
// tab, comma, semicolon or space, the first data row, the header's names)
// and says so; a delimiter or start row the user picks derives the first
// data row and the names again. "Import" refuses a delimiter that would cut
// the file's numbers apart and a file without a data row or a number, each
// with its cause, reads decimal commas, grouped thousands and quoted fields
// as the file writes them, and says under the preview what the main import
// says before Finish, here before Next (DelimitedImport::NotesText).
//
// "Import" reads the file with DelimitedFileReader into a new data set that
// replaces (and frees) the one in the wizard's field, names the columns and
// shows the rows: at most 50 for a logger file, every row for a GPS file.
// The columns are named by the file's own header line while the proposed
// delimiter and start row are kept (a GPS header's "Latitude", "lat", ...
// become the GPS names), else from the preset when the column count fits,
// else "Col_1", "Col_2", ... A GPS file is named by the preset only when
// its columns hold what the preset's names say (SupplementaryImport::
// GpsMisfitText); otherwise the page says why and names them "Col_".
// The preview is a view over the data set, so a long file costs no table
// items. Apply (the page's Next) leaves out the columns that hold no number
// and gives the data set the header names and the sampling rate. Names that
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
    // The names of the columns Apply keeps: those that hold a number.
    QStringList GetKeptNames() const;
    // False, after an "Error - Two columns are named ..." report, while two
    // kept columns share a name.
    bool NamesUnique();
    // For a GPS file: false, after a report that names the column, the row
    // and the value, while a kept column's GPS name does not fit what it
    // holds (SupplementaryImport::GpsMisfitText).
    bool NamesFitValues();
    // Leaves out the columns without a number and hands names and rate to
    // the imported data set; false (after the "Error - No data file has been
    // imported." report) without one.
    bool Apply();

    QLineEdit* GetFileEdit() const { return m_FileEdit; }
    TypedSpinBox* GetStartRowBox() const { return m_StartRowBox; }
    QComboBox* GetDelimiterBox() const { return m_DelimiterBox; }
    TypedSpinBox* GetRateBox() const { return m_RateBox; }
    QPushButton* GetImportButton() const { return m_ImportButton; }
    QTableView* GetPreview() const { return m_Preview; }
    // The proposal for the chosen file, and what the last read found.
    QLabel* GetProposalNote() const { return m_ProposalNote; }
    QLabel* GetReadNote() const { return m_ReadNote; }

public slots:
    // The user picked a delimiter or a start row: the names and (for a
    // delimiter) the first data row are derived for it again.
    void delimiterChosen(int id);
    void startRowChosen(int row);
    void headerClicked(int id);
    void readFile();
    void locateFile();

private:
    void ProposeLayout(const QString& path);
    // Shows a proposal: its delimiter and start row (where its first lines
    // hold numbers), and the note, for a file chosen or a choice picked.
    void ShowProposal(const DelimitedLayout& layout, bool picked);
    bool HeaderApplies(int columns) const;
    void NameColumns();
    void UpdateNotes();

    SupplementaryImport::Kind m_Kind;
    DataSet** m_DataSetField;
    DataSet* m_Imported = nullptr;
    QStringList m_HeaderNames;
    QLineEdit* m_FileEdit = nullptr;
    TypedSpinBox* m_StartRowBox = nullptr;
    QComboBox* m_DelimiterBox = nullptr;
    TypedSpinBox* m_RateBox = nullptr;
    QPushButton* m_ImportButton = nullptr;
    QTableView* m_Preview = nullptr;
    QAbstractTableModel* m_Model = nullptr;
    QLabel* m_ProposalNote = nullptr;
    QLabel* m_ReadNote = nullptr;
    DelimitedLayout m_Proposal; // for the file, delimiter and start row on the form
    // Of the last read: what its columns hold, and why the GPS preset was
    // not given.
    DelimitedImport::ColumnNotes m_Notes;
    QString m_PresetRefusal;
    bool m_Reading = false;
};

#endif // SUPPLEMENTARYIMPORTFORM_H
