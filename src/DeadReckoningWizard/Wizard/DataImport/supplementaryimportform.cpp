#include "supplementaryimportform.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "FileHandler/FileImporter/filespecificationpage.h"
#include "FileHandler/Widgets/delimitedfilereaderdialog.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The first rows of a data set under the form's header names.
class SupplementaryPreviewModel : public QAbstractTableModel
{
public:
    explicit SupplementaryPreviewModel(QObject* parent)
        : QAbstractTableModel(parent)
    {
    }

    void Show(const DataSet* data, int rows, int columns, const QStringList* names)
    {
        beginResetModel();
        m_Data = data;
        m_Rows = rows;
        m_Columns = columns;
        m_Names = names;
        endResetModel();
    }
    void NamesChanged() { emit headerDataChanged(Qt::Horizontal, 0, std::max(0, m_Columns - 1)); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_Rows; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_Columns;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Rows the file does not have stay empty.
        if (role != Qt::DisplayRole || !m_Data || !index.isValid() || index.row() >= m_Data->GetItemCount()
            || index.column() >= m_Data->GetAttributeCount())
            return QVariant();
        return QString::number(m_Data->GetValue(index.row(), index.column()), 'g', 6);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QVariant();
        if (orientation == Qt::Vertical)
            return section + 1;
        return m_Names ? m_Names->value(section) : QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemFlags();
    }

private:
    const DataSet* m_Data = nullptr;
    const QStringList* m_Names = nullptr;
    int m_Rows = 0;
    int m_Columns = 0;
};

} // namespace

SupplementaryImportForm::SupplementaryImportForm(SupplementaryImport::Kind kind, DataSet** dataSetField,
                                                 QWidget* parent)
    : QWidget(parent)
    , m_Kind(kind)
    , m_DataSetField(dataSetField)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* fileBox = new QGroupBox(tr("File Specification"), this);
    auto* form = new QFormLayout(fileBox);
    auto* fileRow = new QHBoxLayout();
    m_FileEdit = new QLineEdit(fileBox);
    m_FileEdit->setReadOnly(true);
    // Room for a path: the wizard's side panel leaves the page narrow.
    m_FileEdit->setMinimumWidth(220);
    auto* locate = new QPushButton(QStringLiteral("..."), fileBox);
    fileRow->addWidget(m_FileEdit);
    fileRow->addWidget(locate);
    form->addRow(tr("File:"), fileRow);
    m_StartRowBox = new QSpinBox(fileBox);
    m_StartRowBox->setRange(0, 99);
    m_StartRowBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_StartRowBox->setMaximumWidth(100);
    form->addRow(tr("Data Start Row"), m_StartRowBox);
    m_DelimiterBox = new QComboBox(fileBox);
    m_DelimiterBox->addItem(DelimitedFileReader::GetDelimiterName(0));
    m_DelimiterBox->addItem(DelimitedFileReader::GetDelimiterName(1));
    m_DelimiterBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_DelimiterBox->setMaximumWidth(100);
    form->addRow(tr("File Deliminator:"), m_DelimiterBox);
    m_RateBox = new QSpinBox(fileBox);
    // A rate of 0 would give the later pages a window of no rows.
    m_RateBox->setRange(1, 99);
    m_RateBox->setValue(40);
    m_RateBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_RateBox->setMaximumWidth(100);
    form->addRow(tr("Sampling Rate (Hz):"), m_RateBox);
    m_ImportButton = new QPushButton(tr("Import"), fileBox);
    m_ImportButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_ImportButton->setMaximumWidth(100);
    form->addRow(m_ImportButton);
    layout->addWidget(fileBox);

    auto* importBox = new QGroupBox(tr("File Import"), this);
    auto* importLayout = new QHBoxLayout(importBox);
    m_Preview = new QTableView(importBox);
    m_Model = new SupplementaryPreviewModel(this);
    m_Preview->setModel(m_Model);
    m_Preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    importLayout->addWidget(m_Preview);
    layout->addWidget(importBox);

    connect(locate, &QPushButton::clicked, this, &SupplementaryImportForm::locateFile);
    connect(m_ImportButton, &QPushButton::clicked, this, &SupplementaryImportForm::readFile);
    connect(m_Preview->horizontalHeader(), &QHeaderView::sectionClicked, this, &SupplementaryImportForm::headerClicked);
}

SupplementaryImportForm::~SupplementaryImportForm() = default;

DataSet* SupplementaryImportForm::GetImported() const
{
    // Only while the wizard's field still holds what this form read.
    return m_DataSetField && *m_DataSetField == m_Imported ? m_Imported : nullptr;
}

void SupplementaryImportForm::locateFile()
{
    const QString file =
        ModalSeam::GetOpenFileName(this, tr("Locate file"), QStringLiteral("/home"), tr("Text file (*.txt)"));
    if (!file.isEmpty())
        m_FileEdit->setText(file);
}

void SupplementaryImportForm::headerClicked(int id)
{
    if (id < 0 || id >= m_HeaderNames.size())
        return;
    bool ok = false;
    // The preset's names to choose from (any other may be typed): a file of
    // another layout is mapped so, its latitude and longitude columns named
    // as the later pages look for them.
    const QStringList presets = SupplementaryImport::PresetNames(m_Kind);
    const QString name =
        ModalSeam::GetItem(this, tr("Header name"), tr("Name"), presets, presets.indexOf(m_HeaderNames[id]), true, &ok)
            .trimmed();
    if (!ok || name.isEmpty())
        return;
    QString error;
    if (!SupplementaryImport::IsUsableColumnName(name, &error)) {
        ErrorReporter::Show(this, tr("Error"), error);
        return;
    }
    m_HeaderNames[id] = name;
    static_cast<SupplementaryPreviewModel*>(m_Model)->NamesChanged();
}

bool SupplementaryImportForm::NamesUnique()
{
    // The later pages find a column by its name: of two, only the first.
    for (int i = 0; i < m_HeaderNames.size(); ++i) {
        if (m_HeaderNames.indexOf(m_HeaderNames[i]) != i) {
            ErrorReporter::Show(this, tr("Error"),
                                tr("Error - Two columns are named \"%1\". Click a column's header to rename it.")
                                    .arg(m_HeaderNames[i]));
            return false;
        }
    }
    return true;
}

void SupplementaryImportForm::readFile()
{
    if (m_FileEdit->text().isEmpty()) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - No data file has been specified to be imported."));
        return;
    }
    DelimitedFileReaderDialog reader(this, m_FileEdit->text());
    reader.SetStartRow(m_StartRowBox->value());
    reader.SetDelimiter(DelimitedFileReader::GetDelimiter(m_DelimiterBox->currentIndex()));
    if (!reader.Read()) {
        ErrorReporter::Show(this, tr("Error reading file"), tr("Error reading file: ") + reader.GetErrorText());
        return;
    }
    std::unique_ptr<DataSet> data = reader.TakeDataSet();
    // A file without a data line would leave the later pages nothing to read.
    if (!data || data->GetItemCount() == 0 || data->GetAttributeCount() == 0) {
        ErrorReporter::Show(this, tr("Error reading file"),
                            tr("Error reading file: ") + FileSpecificationPage::NoDataRowsText());
        return;
    }
    const QStringList warnings = reader.GetWarnings();
    if (m_Kind == SupplementaryImport::Logger && !warnings.isEmpty()) {
        ModalSeam::Warning(this, tr("Warning"),
                           QStringLiteral("There are ") + QString::number(warnings.size())
                               + QStringLiteral(" attribute mis-match warnings: \n") + QStringLiteral("1. ")
                               + warnings.first());
    }
    // The preview lets go of the old set before it is freed.
    auto* model = static_cast<SupplementaryPreviewModel*>(m_Model);
    model->Show(nullptr, 0, 0, nullptr);
    // The wizard owns what its field holds: the set imported before goes.
    if (m_DataSetField) {
        delete *m_DataSetField;
        *m_DataSetField = data.get();
    } else {
        delete m_Imported;
    }
    m_Imported = data.release();
    m_Imported->ComputeMinMax();
    const int columns = m_Imported->GetAttributeCount();
    m_HeaderNames = SupplementaryImport::ColumnNames(m_Kind, columns);
    const int rows = m_Kind == SupplementaryImport::Logger ? 50 : m_Imported->GetItemCount();
    model->Show(m_Imported, rows, columns, &m_HeaderNames);
}

bool SupplementaryImportForm::Apply()
{
    DataSet* data = GetImported();
    if (!data) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - No data file has been imported."));
        return false;
    }
    data->SetAttributeNames(new QStringList(m_HeaderNames));
    data->SetSamplingRate(m_RateBox->value());
    return true;
}
