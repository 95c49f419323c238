#ifndef FILESPECIFICATIONPAGE_H
#define FILESPECIFICATIONPAGE_H

#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/dataitem.h"
#include "FileHandler/delimitedimport.h"

#include <QList>
#include <QStringList>
#include <QWizardPage>
#include <vector>

class DataSet;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The one page of the import wizard: choose a delimited file, the lines to
// skip, the delimiter and the sampling rate, read it, look at its first ten
// rows and name and type the columns. Finish drops the Time and Date columns,
// numbers the rows and hands names, types and rate to the data set.
//
// The file is read on the road every delimited page shares (DelimitedImport):
// choosing a file proposes its layout (DelimiterDetector::Propose: the text's
// encoding and line ends, the delimiter, the lines to skip, the names) and
// says so on the page; a delimiter or start row the user picks goes through
// the same proposal, which derives the first data line and the names for it
// again. "Import" reads the file as the proposal for the page's delimiter
// and start row has it (DelimitedImport::Read), and a header line that fits
// the data names the columns ("File Header", shown while it is in force).
//
// A read that is refused, fails, is cancelled or finds no data row keeps no
// set, so Finish stays refused; so is Finish when no column would be left
// after the Time and Date columns go. After a read the page says which
// columns hold fields with digits that read as no number, which columns of
// numbers hold missing samples (no value: "NA", "-", "nan", empty fields),
// which lines hold fewer or more fields than the columns, and that the
// columns without
// any number (dates, times, words, percentages, amounts of money) go on
// Finish (DelimitedImport::NotesText). The preview shows at most
// kPreviewColumns columns, whatever the file holds.
class FileSpecificationPage : public QWizardPage
{
    Q_OBJECT
public:
    FileSpecificationPage(DataSet** target, QWidget* parent = nullptr);

    bool validatePage() override;

    static constexpr int kPreviewColumns = 100;
    // The refusal of Finish when every column is a Time or Date column.
    static QString NoDataColumnText();

    // True while a file is being read (events are processed meanwhile).
    bool IsReading() const { return m_Reading; }
    QStringList GetAttributeNames() const { return m_Names; }
    QList<AttributeType> GetAttributeTypes() const { return m_Types; }
    // After Finish: the file the set was read from, and what that file holds
    // that Save Data File will not write (the columns Finish left out, the
    // lines that are no rows, a delimiter other than the comma, decimal
    // commas), one short phrase each: "2 columns the import left out (Date,
    // Time)". Empty for an XML data file, which the save does not restore
    // either way, and for a file of numbers between commas under a names line.
    QString GetSourcePath() const { return m_ReadPath; }
    QStringList GetLeftOutOfSave() const { return m_LeftOutOfSave; }

    // Names and types of the presets 0 to 4 for a file of the given number
    // of columns; a preset whose columns are missing falls back to
    // "Col_1", "Col_2", ...
    static void PresetNames(int id, int count, QStringList* names, QList<AttributeType>* types);
    // The preset whose layout the columns follow, from which leading
    // columns hold no number (dates and times are text): "Preset 1" for a
    // date and a time first, "Preset 2" for a time, and for columns of
    // numbers from the first one "Preset 3", which starts at the
    // accelerometer, when there are six or more, else "Preset 5".
    static int ProposedPreset(const std::vector<bool>& columnsWithNumbers);

public slots:
    void setPresetNames(int id);
    // The user picked a delimiter or a start row: the names and (for a
    // delimiter) the first data line are derived for it again.
    void delimiterChosen(int id);
    void startRowChosen(int row);
    void headerClicked(int id);
    void readFile();
    void locateFile();

private:
    void UpdateHeaders();
    void ClearPreview();
    void FillPreview(DataSet* data);
    void ReadXmlFile(const QString& path);
    void ProposeLayout(const QString& path);
    // Shows a proposal on the page: its delimiter and start row (unless
    // chosen by the user), and the note.
    void ShowProposal(const DelimitedLayout& layout, bool chosen);
    bool HeaderApplies(const DataSet* data) const;
    void HeaderNames(QStringList* names, QList<AttributeType>* types) const;

    QTableWidget* m_Preview = nullptr;
    QLabel* m_PreviewNote = nullptr;
    QLabel* m_ReadNote = nullptr;
    DelimitedImport::ColumnNotes m_Notes; // of the last delimited read
    QLabel* m_ProposalNote = nullptr;
    DelimitedLayout m_Proposal; // for the file, delimiter and start row on the page
    TypedSpinBox* m_SamplingRate = nullptr;
    TypedSpinBox* m_StartRow = nullptr;
    TypedSpinBox* m_StartColumn = nullptr;
    QLineEdit* m_FilePath = nullptr;
    QComboBox* m_Delimiter = nullptr;
    QComboBox* m_Preset = nullptr;
    QPushButton* m_ImportButton = nullptr;
    QStringList m_Names;
    DataSet** m_Target = nullptr;
    QList<AttributeType> m_Types;
    bool m_Reading = false;
    bool m_FromXml = false; // the set came from an XML data file
    QString m_ReadPath;            // the file the set the page holds was read from
    FileStamp m_ReadStamp;         // that file as the read found it
    DelimitedLayout m_ReadLayout;  // the layout it was read under
    int m_ReadStartColumn = 0;
    SourceRecord m_XmlRecord;      // an XML file's reading's record
    QStringList m_XmlNames;        // its names as the file writes them
    QStringList m_LeftOutOfSave;   // set on Finish
};

#endif // FILESPECIFICATIONPAGE_H
