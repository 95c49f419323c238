#include "supplementaryimportform.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/dataset.h"
#include "FileHandler/Widgets/delimitedfilereaderdialog.h"
#include "FileHandler/gpsfilereader.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <limits>

#include <algorithm>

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
    m_StartRowBox = new TypedSpinBox(fileBox);
    // Any line of the file, another table's far down it too.
    m_StartRowBox->setRange(0, std::numeric_limits<int>::max() - 1);
    m_StartRowBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_StartRowBox->setMaximumWidth(100);
    form->addRow(tr("Data Start Row"), m_StartRowBox);
    m_DelimiterBox = new QComboBox(fileBox);
    // Every delimiter the main import reads, in its order.
    for (int id = 0; id < DelimiterDetector::kDelimiters; ++id)
        m_DelimiterBox->addItem(DelimitedFileReader::GetDelimiterName(id));
    m_DelimiterBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_DelimiterBox->setMaximumWidth(100);
    form->addRow(tr("File Deliminator:"), m_DelimiterBox);
    m_RateBox = new TypedSpinBox(fileBox);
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
    m_ProposalNote = new QLabel(fileBox);
    m_ProposalNote->setWordWrap(true);
    m_ProposalNote->setTextFormat(Qt::PlainText);
    m_ProposalNote->hide();
    form->addRow(m_ProposalNote);
    layout->addWidget(fileBox);

    auto* importBox = new QGroupBox(tr("File Import"), this);
    auto* importLayout = new QHBoxLayout(importBox);
    m_Preview = new QTableView(importBox);
    m_Model = new SupplementaryPreviewModel(this);
    m_Preview->setModel(m_Model);
    m_Preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    importLayout->addWidget(m_Preview);
    layout->addWidget(importBox);
    m_ReadNote = new QLabel(this);
    m_ReadNote->setWordWrap(true);
    m_ReadNote->setTextFormat(Qt::PlainText);
    m_ReadNote->hide();
    layout->addWidget(m_ReadNote);

    connect(locate, &QPushButton::clicked, this, &SupplementaryImportForm::locateFile);
    connect(m_ImportButton, &QPushButton::clicked, this, &SupplementaryImportForm::readFile);
    connect(m_DelimiterBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SupplementaryImportForm::delimiterChosen);
    connect(m_StartRowBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &SupplementaryImportForm::startRowChosen);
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
    // GPS fixes often come as ".csv": any file may be chosen.
    const QString file =
        ModalSeam::GetOpenFileName(this, tr("Locate file"), QStringLiteral("/home"),
                                   tr("Text file (*.txt)") + QStringLiteral(";;") + tr("All files (*)"));
    if (file.isEmpty())
        return;
    m_FileEdit->setText(file);
    ProposeLayout(file);
}

void SupplementaryImportForm::ProposeLayout(const QString& path)
{
    // The main import's proposal, from the same first lines.
    m_Proposal = DelimitedLayout();
    m_ProposalNote->hide();
    DelimitedLayout layout = DelimiterDetector::Propose(path);
    // A file that cannot be read at all says nothing, and the read names
    // why; one the road refuses is told at once.
    if (layout.sample.isEmpty() && layout.fault == DelimitedLayout::Fault::kNone)
        return;
    // A fix file starts where every road that reads one starts it: a
    // logger's line before its first fix ("0,nofix,nofix") is a row, not
    // the names.
    if (m_Kind == SupplementaryImport::Gps && layout.numbers) {
        const int first = GPSFileReader::FirstFixLine(layout);
        if (first != layout.startRow)
            layout = DelimiterDetector::Propose(path, layout.delimiter, first);
    }
    ShowProposal(layout, false);
}

void SupplementaryImportForm::ShowProposal(const DelimitedLayout& layout, bool picked)
{
    m_Proposal = layout;
    // Nothing to go by (a header alone, words): the user's settings stand.
    if (layout.numbers) {
        const QSignalBlocker delimiter(m_DelimiterBox);
        const QSignalBlocker startRow(m_StartRowBox);
        m_DelimiterBox->setCurrentIndex(layout.delimiter);
        m_StartRowBox->setValue(layout.startRow);
    }
    m_ProposalNote->setText(DelimitedImport::ProposalNote(layout, picked));
    m_ProposalNote->show();
}

void SupplementaryImportForm::delimiterChosen(int id)
{
    const QString path = m_FileEdit->text();
    if (path.isEmpty())
        return;
    // The first data row and the names as they stand for this delimiter.
    ShowProposal(DelimiterDetector::Propose(path, id), true);
}

void SupplementaryImportForm::startRowChosen(int row)
{
    const QString path = m_FileEdit->text();
    if (path.isEmpty())
        return;
    // The names from the line above the data, where they fit it.
    ShowProposal(DelimiterDetector::Propose(path, m_DelimiterBox->currentIndex(), row), true);
}

bool SupplementaryImportForm::HeaderApplies(int columns) const
{
    return !m_Proposal.names.isEmpty() && m_StartRowBox->value() == m_Proposal.startRow
           && m_DelimiterBox->currentIndex() == m_Proposal.delimiter && columns == m_Proposal.names.size();
}

void SupplementaryImportForm::NameColumns()
{
    const int columns = m_Imported->GetAttributeCount();
    m_PresetRefusal.clear();
    if (HeaderApplies(columns)) {
        m_HeaderNames = m_Kind == SupplementaryImport::Gps ? SupplementaryImport::GpsHeaderNames(m_Proposal.names, m_Imported)
                                                           : SupplementaryImport::HeaderNames(m_Proposal.names);
        return;
    }
    m_HeaderNames = SupplementaryImport::ColumnNames(m_Kind, columns);
    if (m_Proposal.namesUnfit) {
        // The file names its columns, only not these: none is named by its
        // place after the preset.
        m_HeaderNames.clear();
        for (int j = 1; j <= columns; ++j)
            m_HeaderNames.append(QStringLiteral("Col_") + QString::number(j));
        return;
    }
    if (m_Kind != SupplementaryImport::Gps || columns != SupplementaryImport::PresetColumnCount(m_Kind))
        return;
    // Nine columns of another order would otherwise be named by their place.
    const QString misfit = SupplementaryImport::GpsMisfitText(*m_Imported, m_HeaderNames, m_Notes.withNumbers);
    if (misfit.isEmpty())
        return;
    m_PresetRefusal = tr("The columns are not named as the nine GPS columns, whose order they do not follow: %1. "
                         "Click a column's header to name it as what it holds.")
                          .arg(misfit);
    m_HeaderNames.clear();
    for (int j = 1; j <= columns; ++j)
        m_HeaderNames.append(QStringLiteral("Col_") + QString::number(j));
}

void SupplementaryImportForm::UpdateNotes()
{
    QStringList notes;
    // The main import's note; this page goes on with Next.
    const QString unread = DelimitedImport::NotesText(m_Notes, m_HeaderNames, QStringLiteral("Next"));
    if (!unread.isEmpty())
        notes.append(unread);
    if (!m_PresetRefusal.isEmpty())
        notes.append(m_PresetRefusal);
    if (m_Kind == SupplementaryImport::Gps && GetImported()) {
        const QString misfit = SupplementaryImport::GpsMisfitText(*m_Imported, m_HeaderNames, m_Notes.withNumbers);
        if (!misfit.isEmpty())
            notes.append(tr("The names do not fit the values: %1.").arg(misfit));
    }
    m_ReadNote->setText(notes.join(QLatin1Char('\n')));
    m_ReadNote->setVisible(!notes.isEmpty());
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
    UpdateNotes();
}

QStringList SupplementaryImportForm::GetKeptNames() const
{
    QStringList kept;
    for (int j = 0; j < m_HeaderNames.size(); ++j) {
        if (size_t(j) >= m_Notes.withNumbers.size() || m_Notes.withNumbers[size_t(j)])
            kept.append(m_HeaderNames.at(j));
    }
    return kept;
}

bool SupplementaryImportForm::NamesFitValues()
{
    const DataSet* data = GetImported();
    if (m_Kind != SupplementaryImport::Gps || !data)
        return true;
    const QString misfit = SupplementaryImport::GpsMisfitText(*data, m_HeaderNames, m_Notes.withNumbers);
    if (misfit.isEmpty())
        return true;
    ErrorReporter::Show(this, tr("Error"),
                        tr("Error - The column names do not fit the values: %1. Click the column's header and name "
                           "it as what it holds before continuing.")
                            .arg(misfit));
    return false;
}

bool SupplementaryImportForm::NamesUnique()
{
    // The later pages find a column by its name: of two, only the first.
    const QStringList names = GetKeptNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names.indexOf(names[i]) != i) {
            ErrorReporter::Show(
                this, tr("Error"),
                tr("Error - Two columns are named \"%1\". Click a column's header to rename it.").arg(names[i]));
            return false;
        }
    }
    return true;
}

void SupplementaryImportForm::readFile()
{
    if (TypedBox::ReportFirstRefusal(this, tr("Error")))
        return;
    if (m_Reading)
        return;
    if (m_FileEdit->text().isEmpty()) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - No data file has been specified to be imported."));
        return;
    }
    // The main import's road: the file as the proposal for the form's
    // delimiter and start row has it, refused with the cause where its
    // numbers would be cut apart or none is read.
    const QString path = m_FileEdit->text();
    const DelimitedLayout layout =
        DelimiterDetector::Propose(path, m_DelimiterBox->currentIndex(), m_StartRowBox->value());
    DelimitedFileReaderDialog reader(this, path);
    m_Reading = true;
    m_ImportButton->setEnabled(false);
    DelimitedImport::Outcome read = DelimitedImport::Read(reader, layout);
    m_ImportButton->setEnabled(true);
    m_Reading = false;
    if (!read.data) {
        // What was imported before stays; a cancel needs no word.
        if (!read.cancelled)
            ErrorReporter::Show(this, tr("Error reading file"), tr("Error reading file: ") + read.error);
        return;
    }
    // The decision the data was read under, taken again where the read met
    // lines the proposal's sample did not hold: its names are the columns'.
    m_Proposal = read.layout;
    // Longer lines whose fields no column places keep their rows: told by
    // the number of lines (not of the reader's list, which stops at ten),
    // and what became of them, as the main import says it.
    if (!read.warnings.isEmpty()) {
        ModalSeam::Warning(this, tr("Warning"),
                           QStringLiteral("There are ") + QString::number(read.notes.mismatchLines.count)
                               + QStringLiteral(" attribute mis-match warnings: \n") + QStringLiteral("1. ")
                               + read.warnings.first() + QLatin1Char('\n')
                               + DelimitedImport::MismatchesKeptText(read.notes));
    }
    // The preview lets go of the old set before it is freed.
    auto* model = static_cast<SupplementaryPreviewModel*>(m_Model);
    model->Show(nullptr, 0, 0, nullptr);
    // The wizard owns what its field holds: the set imported before goes.
    if (m_DataSetField) {
        delete *m_DataSetField;
        *m_DataSetField = read.data.get();
    } else {
        delete m_Imported;
    }
    m_Imported = read.data.release();
    m_Imported->ComputeMinMax();
    m_Notes = read.notes;
    NameColumns();
    const int columns = m_Imported->GetAttributeCount();
    const int rows = m_Kind == SupplementaryImport::Logger ? 50 : m_Imported->GetItemCount();
    model->Show(m_Imported, rows, columns, &m_HeaderNames);
    UpdateNotes();
}

bool SupplementaryImportForm::Apply()
{
    if (TypedBox::ReportFirstRefusal(this, tr("Error")))
        return false;
    DataSet* data = GetImported();
    if (!data) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - No data file has been imported."));
        return false;
    }
    // Columns of no number (dates, times, words) would read as zeros or no
    // values. Once
    // left out they are gone from the form too, so a second Next (after a
    // later check held the page) finds names and columns as they are.
    data->SetAttributeNames(new QStringList(m_HeaderNames));
    auto* model = static_cast<SupplementaryPreviewModel*>(m_Model);
    const int rows = model->rowCount();
    model->Show(nullptr, 0, 0, nullptr);
    for (int j = int(m_Notes.withNumbers.size()) - 1; j >= 0; --j) {
        if (m_Notes.withNumbers[size_t(j)] || j >= data->GetAttributeCount())
            continue;
        data->RemoveAttribute(j);
        m_HeaderNames.removeAt(j);
        m_Notes.RemoveColumn(j);
    }
    data->SetSamplingRate(m_RateBox->value());
    model->Show(data, rows, data->GetAttributeCount(), &m_HeaderNames);
    UpdateNotes();
    return true;
}
