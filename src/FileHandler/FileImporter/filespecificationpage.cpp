#include "filespecificationpage.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/columnnames.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "FileHandler/Widgets/delimitedfilereaderdialog.h"
#include "FileHandler/delimiterdetector.h"
#include "FileHandler/filereader.h"
#include "FileHandler/textnumber.h"
#include "attributenamedialog.h"
#include "headernamedialog.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtDebug>
#include <algorithm>
#include <limits>
#include <memory>

namespace {

const int kPreviewRows = 10;
// "Preset 5": every column "Col_" and its number.
const int kColumnsPreset = 4;
const int kCustomPreset = 5;
// Shown only while the file's own header names the columns.
const int kHeaderPreset = 6;

struct Channel
{
    int name;         // DRAttributeName id, or -1 for a fixed text
    const char* text; // used when name is -1
    AttributeType type;
};

} // namespace

FileSpecificationPage::FileSpecificationPage(DataSet** target, QWidget* parent)
    : QWizardPage(parent)
    , m_Target(target)
{
    setTitle(QStringLiteral("File Specification"));
    auto* layout = new QVBoxLayout(this);

    auto* fileBox = new QGroupBox(QStringLiteral("File Specification"), this);
    auto* form = new QFormLayout(fileBox);
    auto* fileRow = new QHBoxLayout();
    m_FilePath = new QLineEdit(fileBox);
    m_FilePath->setObjectName(QStringLiteral("filePath"));
    m_FilePath->setReadOnly(true);
    auto* locate = new QPushButton(QStringLiteral("..."), fileBox);
    locate->setObjectName(QStringLiteral("locateButton"));
    connect(locate, &QPushButton::clicked, this, &FileSpecificationPage::locateFile);
    fileRow->addWidget(m_FilePath);
    fileRow->addWidget(locate);
    form->addRow(QStringLiteral("File:"), fileRow);

    m_StartRow = new TypedSpinBox(fileBox);
    m_StartRow->setObjectName(QStringLiteral("startRow"));
    // Any line of the file, another table's far down it too.
    m_StartRow->setRange(0, std::numeric_limits<int>::max() - 1);
    m_StartRow->setValue(0);
    m_StartRow->setMaximumWidth(100);
    connect(m_StartRow, QOverload<int>::of(&QSpinBox::valueChanged), this, &FileSpecificationPage::startRowChosen);
    form->addRow(QStringLiteral("Data Start Row"), m_StartRow);

    m_Delimiter = new QComboBox(fileBox);
    m_Delimiter->setObjectName(QStringLiteral("delimiter"));
    m_Delimiter->addItem(DelimitedFileReader::GetDelimiterName(0));
    m_Delimiter->addItem(DelimitedFileReader::GetDelimiterName(1));
    m_Delimiter->addItem(DelimitedFileReader::GetDelimiterName(2));
    m_Delimiter->addItem(DelimitedFileReader::GetDelimiterName(3));
    m_Delimiter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(m_Delimiter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FileSpecificationPage::delimiterChosen);
    form->addRow(QStringLiteral("File Deliminator:"), m_Delimiter);

    m_SamplingRate = new TypedSpinBox(fileBox);
    m_SamplingRate->setObjectName(QStringLiteral("samplingRate"));
    // A rate of 0 would make every window derived from it empty.
    m_SamplingRate->setRange(1, 99);
    m_SamplingRate->setValue(40);
    m_SamplingRate->setMaximumWidth(100);
    form->addRow(QStringLiteral("Sampling Rate (Hz):"), m_SamplingRate);

    m_StartColumn = new TypedSpinBox(fileBox);
    m_StartColumn->setValue(0);
    m_StartColumn->hide();

    m_ImportButton = new QPushButton(QStringLiteral("Import"), fileBox);
    m_ImportButton->setObjectName(QStringLiteral("importButton"));
    m_ImportButton->setMaximumWidth(100);
    connect(m_ImportButton, &QPushButton::clicked, this, &FileSpecificationPage::readFile);
    form->addRow(m_ImportButton);
    m_ProposalNote = new QLabel(fileBox);
    m_ProposalNote->setObjectName(QStringLiteral("proposalNote"));
    m_ProposalNote->setWordWrap(true);
    m_ProposalNote->setTextFormat(Qt::PlainText);
    m_ProposalNote->hide();
    form->addRow(m_ProposalNote);
    layout->addWidget(fileBox);

    auto* import = new QGroupBox(QStringLiteral("File Import"), this);
    auto* importLayout = new QVBoxLayout(import);
    auto* presetForm = new QFormLayout();
    m_Preset = new QComboBox(import);
    m_Preset->setObjectName(QStringLiteral("preset"));
    m_Preset->addItems({QStringLiteral("Preset 1"), QStringLiteral("Preset 2"), QStringLiteral("Preset 3"),
                        QStringLiteral("Preset 4"), QStringLiteral("Preset 5"), QStringLiteral("Custom")});
    m_Preset->setMaximumWidth(100);
    connect(m_Preset, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FileSpecificationPage::setPresetNames);
    presetForm->addRow(QStringLiteral("Preset Headers"), m_Preset);
    importLayout->addLayout(presetForm);
    m_Preview = new QTableWidget(import);
    m_Preview->setObjectName(QStringLiteral("preview"));
    connect(m_Preview->horizontalHeader(), &QHeaderView::sectionClicked, this, &FileSpecificationPage::headerClicked);
    importLayout->addWidget(m_Preview);
    m_PreviewNote = new QLabel(import);
    m_PreviewNote->setObjectName(QStringLiteral("previewNote"));
    m_PreviewNote->hide();
    importLayout->addWidget(m_PreviewNote);
    m_ReadNote = new QLabel(import);
    m_ReadNote->setObjectName(QStringLiteral("readNote"));
    m_ReadNote->setWordWrap(true);
    m_ReadNote->setTextFormat(Qt::PlainText);
    m_ReadNote->hide();
    importLayout->addWidget(m_ReadNote);
    layout->addWidget(import);
}

QString FileSpecificationPage::NoDataColumnText()
{
    return QStringLiteral("Error - No numeric column would be left: every column is a Time or Date column.");
}

void FileSpecificationPage::PresetNames(int id, int count, QStringList* names, QList<AttributeType>* types)
{
    names->clear();
    types->clear();
    static const Channel logger[] = {
        {-1, "Date", Date},         {-1, "Time", Time},         {DR_ACC_X, nullptr, AccX},
        {DR_ACC_Y, nullptr, AccY},  {DR_ACC_Z, nullptr, AccZ},  {DR_COMP_X, nullptr, MagX},
        {DR_COMP_Y, nullptr, MagY}, {DR_COMP_Z, nullptr, MagZ}, {DR_VL_PRESURE, nullptr, Pressure}};
    static const Channel extra[] = {{DR_VL_PRESURE, nullptr, Pressure},
                                    {DR_VL_UNKNOWN, nullptr, Other},
                                    {DR_VL_SEC, nullptr, Other},
                                    {DR_VL_MIN, nullptr, Other},
                                    {DR_VL_HOUR, nullptr, Other}};
    auto add = [&](const Channel& c) {
        names->append(c.name >= 0 ? DRAttributeName(c.name) : QString::fromLatin1(c.text));
        types->append(c.type);
    };
    // Presets name a fixed run of leading columns (first, count) of the
    // logger layout; the rest are "Col_" and their zero-based index.
    int first = 0;
    int fixed = 0;
    int minimum = 0;
    switch (id) {
    case 0:
        first = 0;
        fixed = 9;
        minimum = 9;
        break;
    case 1:
        first = 1;
        fixed = 8;
        minimum = 8;
        break;
    case 2:
        first = 2;
        fixed = 6;
        minimum = 6;
        break;
    case 3:
        first = 2;
        fixed = 3;
        minimum = 3;
        break;
    default: minimum = -1; break;
    }
    if (minimum < 0 || count < minimum) {
        for (int i = 0; i < count; ++i) {
            names->append(QStringLiteral("Col_") + QString::number(i + 1));
            types->append(Other);
        }
        return;
    }
    for (int i = 0; i < fixed; ++i)
        add(logger[first + i]);
    if (id == 2) {
        for (int i = 0; i < 5 && names->size() < count; ++i)
            add(extra[i]);
    }
    for (int i = names->size(); i < count; ++i) {
        names->append(QStringLiteral("Col_") + QString::number(i));
        types->append(Other);
    }
}

int FileSpecificationPage::ProposedPreset(const std::vector<bool>& columnsWithNumbers)
{
    const auto text = [&](size_t column) { return column < columnsWithNumbers.size() && !columnsWithNumbers[column]; };
    if (text(0) && text(1))
        return 0;
    if (text(0))
        return 1;
    // Naming a column of numbers "Date" or "Time" would take it out of the
    // data; without them the logger layout starts at the accelerometer and
    // compass. Fewer columns say too little to name them.
    return columnsWithNumbers.size() >= 6 ? 2 : 4;
}

void FileSpecificationPage::setPresetNames(int id)
{
    DataSet* data = *m_Target;
    if (!data)
        return;
    const int count = data->GetAttributeCount();
    if (id == kHeaderPreset) {
        HeaderNames(&m_Names, &m_Types);
        UpdateHeaders();
        return;
    }
    if (id == kCustomPreset) {
        AttributeNameDialog dialog(count, this);
        if (ModalSeam::Exec(&dialog) == QDialog::Accepted) {
            m_Names = dialog.GetAttributeNames();
            m_Types = dialog.GetAttributeTypes();
            UpdateHeaders();
        } else {
            // Back to "Preset 1", which the combo's change applies.
            m_Preset->setCurrentIndex(0);
        }
        return;
    }
    PresetNames(id, count, &m_Names, &m_Types);
    UpdateHeaders();
}

void FileSpecificationPage::UpdateHeaders()
{
    // Every way of naming (a preset, the file's own header, "Custom", a
    // header click) ends here: a name given twice is named apart now
    // ("Acc_X", "Acc_X_2"), so the preview shows the names Finish gives and
    // no two columns of the set share one.
    m_Names = ColumnNames::Unique(m_Names);
    m_Preview->setHorizontalHeaderLabels(m_Names.mid(0, kPreviewColumns));
    // The note names the columns as the preview does.
    const QString note = DelimitedImport::NotesText(m_Notes, m_Names, QStringLiteral("Finish"));
    m_ReadNote->setText(note);
    m_ReadNote->setVisible(!note.isEmpty());
}

void FileSpecificationPage::ClearPreview()
{
    m_Preview->clear();
    m_Preview->setRowCount(0);
    m_Preview->setColumnCount(0);
    m_PreviewNote->hide();
    m_ReadNote->hide();
    m_Notes.Clear();
    m_Names.clear();
    m_Types.clear();
}

void FileSpecificationPage::headerClicked(int id)
{
    if (id < 0 || id >= m_Names.size() || id >= m_Types.size())
        return;
    HeaderNameDialog dialog(this);
    dialog.SetName(m_Names.at(id));
    dialog.SetType(m_Types.at(id));
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return;
    m_Names[id] = dialog.GetName();
    m_Types[id] = static_cast<AttributeType>(dialog.GetType());
    UpdateHeaders();
}

void FileSpecificationPage::locateFile()
{
    const QString path = ModalSeam::GetOpenFileName(this, QStringLiteral("Locate file"), QDir::homePath(),
                                                    QStringLiteral("Text file (*)"));
    if (path.isEmpty())
        return;
    m_FilePath->setText(path);
    ProposeLayout(path);
}

void FileSpecificationPage::ProposeLayout(const QString& path)
{
    m_Proposal = DelimitedLayout();
    m_ProposalNote->hide();
    if (FileReader::HoldsXml(path))
        return;
    const DelimitedLayout layout = DelimiterDetector::Propose(path);
    // A file that cannot be read at all says nothing, and the read names
    // why; one the road refuses is told at once.
    if (layout.sample.isEmpty() && layout.fault == DelimitedLayout::Fault::kNone)
        return;
    ShowProposal(layout, false);
}

void FileSpecificationPage::ShowProposal(const DelimitedLayout& layout, bool chosen)
{
    m_Proposal = layout;
    // Nothing to go by (words): the user's settings stand. A names line
    // over no row (the names of a set without rows) is read as names.
    if (layout.numbers || layout.headerLine >= 0) {
        const QSignalBlocker delimiter(m_Delimiter);
        const QSignalBlocker startRow(m_StartRow);
        m_Delimiter->setCurrentIndex(layout.delimiter);
        m_StartRow->setValue(layout.startRow);
    }
    m_ProposalNote->setText(DelimitedImport::ProposalNote(layout, chosen));
    m_ProposalNote->show();
}

void FileSpecificationPage::delimiterChosen(int id)
{
    const QString path = m_FilePath->text();
    if (path.isEmpty() || FileReader::HoldsXml(path))
        return;
    // The first data line and the names as they stand for this delimiter.
    ShowProposal(DelimiterDetector::Propose(path, id), true);
}

void FileSpecificationPage::startRowChosen(int row)
{
    const QString path = m_FilePath->text();
    if (path.isEmpty() || FileReader::HoldsXml(path))
        return;
    // The names from the line above the data, where they fit it.
    ShowProposal(DelimiterDetector::Propose(path, m_Delimiter->currentIndex(), row), true);
}

bool FileSpecificationPage::HeaderApplies(const DataSet* data) const
{
    return !m_Proposal.names.isEmpty() && m_StartRow->value() == m_Proposal.startRow
           && m_Delimiter->currentIndex() == m_Proposal.delimiter && m_StartColumn->value() == 0
           && data->GetAttributeCount() == m_Proposal.names.size();
}

void FileSpecificationPage::HeaderNames(QStringList* names, QList<AttributeType>* types) const
{
    // A header that uses the logger's channel names gets their types, so a
    // Date and a Time column of texts still go on Finish; a column of
    // numbers is data whatever its name (a "Time" of seconds since 1970),
    // and is never taken out for it.
    QStringList known;
    QList<AttributeType> knownTypes;
    for (int id : {0, 2}) {
        QStringList presetNames;
        QList<AttributeType> presetTypes;
        PresetNames(id, 11, &presetNames, &presetTypes);
        known += presetNames;
        knownTypes += presetTypes;
    }
    names->clear();
    types->clear();
    for (int j = 0; j < m_Proposal.names.size(); ++j) {
        const QString& name = m_Proposal.names.at(j);
        const int at = known.indexOf(name);
        AttributeType type = at >= 0 && !name.startsWith(QStringLiteral("Col_")) ? knownTypes.at(at) : Other;
        const bool numbers = size_t(j) < m_Notes.withNumbers.size() && m_Notes.withNumbers[size_t(j)];
        if (numbers && (type == Date || type == Time))
            type = Other;
        names->append(name);
        types->append(type);
    }
}

void FileSpecificationPage::readFile()
{
    if (TypedBox::ReportFirstRefusal(this, QStringLiteral("Error")))
        return;
    if (m_Reading)
        return;
    const QString path = m_FilePath->text();
    if (path.isEmpty()) {
        ErrorReporter::Show(this, QStringLiteral("Error"),
                            QStringLiteral("Error - No data file has been specified to be imported."));
        return;
    }

    if (FileReader::HoldsXml(path)) {
        ReadXmlFile(path);
        return;
    }
    // What the set the page holds was read with: a cancelled read keeps
    // that set, and Finish takes it as it was read.
    const DelimitedLayout heldProposal = m_Proposal;
    const bool heldFromXml = m_FromXml;
    m_FromXml = false;
    // The file as it is now, read as the proposal for the page's delimiter
    // and start row has it: its text, whether commas are read, the names.
    m_Proposal = DelimiterDetector::Propose(path, m_Delimiter->currentIndex(), m_StartRow->value());
    DelimitedFileReaderDialog reader(this, path);
    reader.SetStartColumn(m_StartColumn->value());
    m_Reading = true;
    m_ImportButton->setEnabled(false);
    DelimitedImport::Outcome read = DelimitedImport::Read(reader, m_Proposal);
    m_ImportButton->setEnabled(true);
    m_Reading = false;
    // The user asked for the stop; nothing more to say.
    if (!read.data && !read.cancelled)
        ErrorReporter::Show(this, QStringLiteral("Error reading file"),
                            QStringLiteral("Error reading file: ") + read.error);

    // The user stopped a new read: the set read before stays, with its
    // preview and notes, and Finish still takes it.
    if (read.cancelled && *m_Target) {
        m_Proposal = heldProposal;
        m_FromXml = heldFromXml;
        return;
    }
    // A failed read hands over no set, so Finish stays refused. The names
    // are those of the decision the data was read under: taken again where
    // the read met lines the proposal's sample did not hold.
    if (read.data)
        m_Proposal = read.layout;
    delete *m_Target;
    *m_Target = read.data.release();
    DataSet* data = *m_Target;
    if (!data) {
        m_ReadPath.clear();
        ClearPreview();
        return;
    }

    m_Notes = read.notes;
    m_ReadPath = path;
    m_ReadStamp = read.stamp;
    m_ReadLayout = m_Proposal;
    m_ReadStartColumn = m_StartColumn->value();
    data->ComputeMinMax();
    FillPreview(data);
    // The combo shows the preset in force after every import.
    // Names that do not fit the columns are the file's all the same: no
    // preset names its columns by their place then.
    const int preset = HeaderApplies(data)     ? kHeaderPreset
                       : m_Proposal.namesUnfit ? kColumnsPreset
                                               : ProposedPreset(m_Notes.withNumbers);
    {
        const QSignalBlocker blocker(m_Preset);
        if (preset == kHeaderPreset && m_Preset->count() == kHeaderPreset)
            m_Preset->addItem(QStringLiteral("File Header"));
        else if (preset != kHeaderPreset && m_Preset->count() > kHeaderPreset)
            m_Preset->removeItem(kHeaderPreset);
        m_Preset->setCurrentIndex(preset);
    }
    setPresetNames(preset);

    // Rows kept with fields left out: say which once.
    if (!read.warnings.isEmpty()) {
        ModalSeam::Information(this, QStringLiteral("Lines kept in part"),
                               DelimitedImport::MismatchesKeptText(read.notes) + QLatin1Char('\n')
                                   + read.warnings.join(QLatin1Char('\n')));
    }
}

void FileSpecificationPage::ReadXmlFile(const QString& path)
{
    // An XML data file names and types its own columns and carries its own
    // time texts.
    FileReader reader(path);
    std::unique_ptr<DataSet> read(reader.ReadFile() ? reader.GetDataSet() : nullptr);
    QString error = reader.GetErrorText();
    if (read && (read->GetItemCount() == 0 || read->GetAttributeCount() == 0)) {
        read.reset();
        error = DelimitedImport::NoDataRowsText();
    }
    if (!read)
        ErrorReporter::Show(this, QStringLiteral("Error reading file"), QStringLiteral("Error reading file: ") + error);
    delete *m_Target;
    *m_Target = read.release();
    DataSet* data = *m_Target;
    m_FromXml = data != nullptr;
    if (!data) {
        m_ReadPath.clear();
        ClearPreview();
        return;
    }
    m_ReadPath = path;
    m_XmlRecord = reader.GetRecord();
    m_XmlNames = reader.GetFileNames();
    m_Notes.Clear();
    // Fields that read as no number are told as the delimited road tells
    // them, by column, count and first line.
    m_Notes.columns = data->GetAttributeCount();
    m_Notes.withNumbers.assign(size_t(data->GetAttributeCount()), true);
    m_Notes.missingFields = reader.GetMissingFields();
    data->ComputeMinMax();
    FillPreview(data);
    m_Names = *data->GetAttributeNames();
    m_Types = *data->GetAttributeTypes();
    UpdateHeaders();
}

void FileSpecificationPage::FillPreview(DataSet* data)
{
    m_Preview->clear();
    // Ten rows of every column of a very wide file would be more cells than
    // anyone reads and a long wait for the table.
    const int columns = qMin(data->GetAttributeCount(), kPreviewColumns);
    m_Preview->setColumnCount(columns);
    m_Preview->setRowCount(kPreviewRows);
    m_PreviewNote->setVisible(columns < data->GetAttributeCount());
    m_PreviewNote->setText(
        QStringLiteral("The preview shows the first %1 of %2 columns.").arg(columns).arg(data->GetAttributeCount()));
    const int rows = qMin(data->GetItemCount(), kPreviewRows);
    // A column that holds no number (dates, times, words) holds 0 in the
    // set until Finish leaves it out: it shows what the file writes there.
    const bool asProposed =
        !m_FromXml && m_StartRow->value() == m_Proposal.startRow && m_Delimiter->currentIndex() == m_Proposal.delimiter;
    const QVector<QStringList> written =
        asProposed ? DelimiterDetector::FirstRowTexts(m_Proposal, rows) : QVector<QStringList>();
    const int from = m_StartColumn->value();
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const bool text = size_t(j) < m_Notes.withNumbers.size() && !m_Notes.withNumbers[size_t(j)];
            QString shown = QString::number(data->GetValue(i, j), 'g', 6);
            if (text)
                shown = i < written.size() && from + j < written[i].size() ? written[i].at(from + j) : QString();
            auto* cell = new QTableWidgetItem(shown);
            cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            m_Preview->setItem(i, j, cell);
        }
    }
}

bool FileSpecificationPage::validatePage()
{
    if (TypedBox::ReportFirstRefusal(this, QStringLiteral("Error")))
        return false;
    if (m_Reading)
        return false;
    DataSet* data = *m_Target;
    if (!data) {
        ErrorReporter::Show(this, QStringLiteral("Error"), QStringLiteral("Error - No data file has been imported."));
        return false;
    }

    // Finish drops the first Time and the first Date column (the rows are
    // numbered instead) and every column of a delimited file that holds no
    // number, which would read as zeros or no values; something must be
    // left to show.
    std::vector<int> dropped;
    for (int j = 0; j < m_Names.size(); ++j) {
        const bool empty = !m_FromXml && size_t(j) < m_Notes.withNumbers.size() && !m_Notes.withNumbers[size_t(j)];
        if (empty || j == m_Types.indexOf(Time) || j == m_Types.indexOf(Date))
            dropped.push_back(j);
    }
    if (m_Names.size() - int(dropped.size()) <= 0) {
        ErrorReporter::Show(this, QStringLiteral("Error"), NoDataColumnText());
        return false;
    }

    // The reading's record of what the file holds that the set does not,
    // with the columns Finish leaves out.
    const QStringList unique = ColumnNames::Unique(m_Names);
    SourceRecord record;
    if (m_FromXml) {
        record = m_XmlRecord;
        QList<SourceRecord::Item> first;
        QStringList droppedNames;
        for (const int j : dropped)
            droppedNames.append(unique.at(j));
        if (!droppedNames.isEmpty())
            first.append({QStringLiteral("%1 the import left out (%2)")
                              .arg(droppedNames.size() == 1 ? QStringLiteral("1 column")
                                                            : QStringLiteral("%1 columns").arg(droppedNames.size()),
                                   droppedNames.join(QStringLiteral(", "))),
                          SourceRecord::HeldBy::Nothing});
        const QString renamed = DelimitedImport::NamesWrittenOtherwise(m_XmlNames, unique);
        if (!renamed.isEmpty())
            first.append({renamed, SourceRecord::HeldBy::Nothing});
        record.Prepend(first);
    } else {
        record =
            DelimitedImport::Record(m_ReadPath, m_ReadStamp, m_ReadLayout, m_Notes, m_ReadStartColumn, dropped, unique);
    }
    m_LeftOutOfSave.clear();
    for (const SourceRecord::Item& item : qAsConst(record.items))
        m_LeftOutOfSave.append(item.text);

    data->SetAttributeNames(new QStringList(ColumnNames::Unique(m_Names)));
    data->SetAttributeTypes(new QList<AttributeType>(m_Types));
    data->SetAttributeCount(m_Names.size());
    for (auto j = dropped.rbegin(); j != dropped.rend(); ++j)
        data->RemoveAttribute(*j);

    if (!m_FromXml)
        data->SetRowNumberTimes();
    for (int i = 0; i < qMin(3, data->GetItemCount()); ++i)
        qDebug().noquote() << "Time" << data->GetRowTime(i);
    data->SetSamplingRate(m_SamplingRate->value());
    // Every writer that would replace this file names what of it it will not
    // hold.
    data->SetSource(record);
    qDebug() << "fin adding";
    m_Names.clear();
    m_Types.clear();
    return true;
}
