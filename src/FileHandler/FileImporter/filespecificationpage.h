#ifndef FILESPECIFICATIONPAGE_H
#define FILESPECIFICATIONPAGE_H

#include "DataHandler/dataitem.h"
#include "FileHandler/delimitedfilereader.h"
#include "FileHandler/delimiterdetector.h"

#include <QList>
#include <QStringList>
#include <QWizardPage>
#include <vector>

class DataSet;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// The one page of the import wizard: choose a delimited file, the lines to
// skip, the delimiter and the sampling rate, read it, look at its first ten
// rows and name and type the columns. Finish drops the Time and Date columns,
// numbers the rows and hands names, types and rate to the data set.
//
// Choosing a file proposes the delimiter and the lines to skip from its first
// lines and says so on the page; a header line that fits the data names the
// columns ("File Header", shown while it is in force) as long as the user
// keeps that delimiter and start row.
//
// A read that fails, is cancelled or finds no data row keeps no set, so
// Finish stays refused; so is Finish when no column would be left after the
// Time and Date columns go. After a read the page says which columns hold
// fields with digits that read as no number, and that the columns without
// any number (dates, times, words) go on Finish. The preview shows at most kPreviewColumns
// columns, whatever the file holds.
class FileSpecificationPage : public QWizardPage
{
    Q_OBJECT
public:
    FileSpecificationPage(DataSet** target, QWidget* parent = nullptr);

    bool validatePage() override;

    static constexpr int kPreviewColumns = 100;
    // The refusals of a file without data rows, of a file in which no field
    // reads as a number, and of columns that are all Time or Date.
    static QString NoDataRowsText();
    static QString NoNumbersText(const QString& cause = QString());
    // The refusal of a delimiter that would cut the file's numbers apart
    // (DelimiterDetector::CutNumbersCause).
    static QString CutNumbersText(const QString& cause);
    // What the page proposes for a file, as it shows it.
    static QString ProposalText(const DelimitedLayout& layout);
    static QString NoProposalText();
    static QString NoDataColumnText();
    // What the page says after a read of a file whose fields hold digits but
    // read as no number (per column: how many, the first line), and whose
    // columns hold no number at all (left out on Finish); empty when there
    // is nothing to say. names: the columns' names as the preview shows them.
    static QString UnreadFieldsText(const QStringList& names, const std::vector<bool>& columnsWithNumbers,
                                    const std::vector<DelimitedFileReader::DigitFields>& digitFields);

    // True while a file is being read (events are processed meanwhile).
    bool IsReading() const { return m_Reading; }
    QStringList GetAttributeNames() const { return m_Names; }
    QList<AttributeType> GetAttributeTypes() const { return m_Types; }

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
    void headerClicked(int id);
    void readFile();
    void locateFile();

private:
    void UpdateHeaders();
    void ClearPreview();
    void FillPreview(DataSet* data);
    void ReadXmlFile(const QString& path);
    void ProposeLayout(const QString& path);
    bool HeaderApplies(const DataSet* data) const;
    void HeaderNames(QStringList* names, QList<AttributeType>* types) const;

    QTableWidget* m_Preview = nullptr;
    QLabel* m_PreviewNote = nullptr;
    QLabel* m_ReadNote = nullptr;
    // Of the last delimited read: the columns with a number and the fields
    // with digits that read as none, per column.
    std::vector<bool> m_ColumnsWithNumbers;
    std::vector<DelimitedFileReader::DigitFields> m_DigitFields;
    QLabel* m_ProposalNote = nullptr;
    DelimitedLayout m_Proposal; // proposed when the file was chosen
    QSpinBox* m_SamplingRate = nullptr;
    QSpinBox* m_StartRow = nullptr;
    QSpinBox* m_StartColumn = nullptr;
    QLineEdit* m_FilePath = nullptr;
    QComboBox* m_Delimiter = nullptr;
    QComboBox* m_Preset = nullptr;
    QPushButton* m_ImportButton = nullptr;
    QStringList m_Names;
    DataSet** m_Target = nullptr;
    QList<AttributeType> m_Types;
    bool m_Reading = false;
    bool m_FromXml = false; // the set came from an XML data file
};

#endif // FILESPECIFICATIONPAGE_H
