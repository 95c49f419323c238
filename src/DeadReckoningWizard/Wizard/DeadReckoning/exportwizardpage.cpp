/*
 * Previews the start of the data set in a table and writes the whole set to a path the user picks.
 * The data set is reached through a pointer to the shared field at each use, so a set replaced
 * since construction is picked up. locateFile fills the file field and exportFile takes its path
 * from there, so a file must be located before an export can do anything. Leaving the page does
 * not depend on an export.
 */
#include "exportwizardpage.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/progressdialogreporter.h"
#include "Common/Widgets/replaceimportedfile.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/Wizard/breltwizard.h"
#include "DeadReckoningWizard/Wizard/navigationwidget.h"
#include "FileHandler/datafilewriter.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

ExportWizardPage::ExportWizardPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                                   DataSet** dataSetField, QWidget* parent)
    : QWizardPage(parent)
    , m_DataSetField(dataSetField)
    , m_Navigation(navigation)
    , m_VisitedPageStack(visitedPageStack)
    , m_StepQueue(stepQueue)
{
    setTitle(tr("Export File"));
    CreateLayout();
}

void ExportWizardPage::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* fileBox = new QGroupBox(tr("Export File"), this);
    auto* form = new QFormLayout(fileBox);
    auto* fileRow = new QHBoxLayout();
    fileRow->addWidget(new QLabel(tr("File:"), fileBox));
    m_FileField = new QLineEdit(fileBox);
    // Typing is blocked, so the path changes only through the locate button or code that sets the
    // field.
    m_FileField->setReadOnly(true);
    fileRow->addWidget(m_FileField);
    auto* locateButton = new QPushButton(tr("..."), fileBox);
    fileRow->addWidget(locateButton);
    form->addRow(fileRow);
    m_ExportButton = new QPushButton(tr("Export"), fileBox);
    m_ExportButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_ExportButton->setMaximumWidth(100);
    form->addRow(m_ExportButton);
    layout->addWidget(fileBox);
    connect(locateButton, &QPushButton::clicked, this, &ExportWizardPage::locateFile);
    connect(m_ExportButton, &QPushButton::clicked, this, &ExportWizardPage::exportFile);

    auto* previewBox = new QGroupBox(tr("Preview"), this);
    auto* previewLayout = new QVBoxLayout(previewBox);
    m_Preview = new QTableWidget(previewBox);
    previewLayout->addWidget(m_Preview);
    layout->addWidget(previewBox);
}

void ExportWizardPage::initializePage()
{
    // Clearing drops the old cells and headers but keeps the table's size, which is set again
    // below for the current data.
    m_Preview->clear();
    DataSet* data = m_DataSetField ? *m_DataSetField : nullptr;
    const int columns = data ? data->GetAttributeCount() : 0;
    // A set of fewer rows shows just those: nothing past the last row is read.
    const int rows = data ? std::min(kPreviewRows, data->GetItemCount()) : 0;
    m_Preview->setColumnCount(columns);
    m_Preview->setRowCount(rows);
    if (data)
        m_Preview->setHorizontalHeaderLabels(*data->GetAttributeNames());
    for (int c = 0; c < columns; ++c) {
        const int length = data->GetColumnLength(c);
        // A column may be shorter than the set. With 100 rows and a column of 30 values the table
        // has 50 rows, and cells 30 to 49 of that column stay blank.
        for (int r = 0; r < rows && r < length; ++r) {
            // Six significant digits are for display only: 51.123456 appears as 51.1235, while the
            // export works from the data set and not from these cells.
            auto* item = new QTableWidgetItem(QString::number(data->GetValue(r, c), 'g', 6));
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_Preview->setItem(r, c, item);
        }
    }
    if (m_Navigation)
        m_Navigation->SetCurrentPage(BreltWizard::kExportPageId);
}

void ExportWizardPage::cleanupPage()
{
    // Only the panel half of leaving a page backwards: the queue and the
    // stack stay as they are.
    if (!m_Navigation)
        return;
    // Two entries are needed for size() - 2 to be a valid index; with three, the panel moves to
    // entry 1. A shorter or absent stack clears the panel.
    if (m_VisitedPageStack && m_VisitedPageStack->size() > 1)
        m_Navigation->SetCurrentPage(m_VisitedPageStack->at(m_VisitedPageStack->size() - 2));
    else
        m_Navigation->Clear();
}

bool ExportWizardPage::validatePage()
{
    return true;
}

int ExportWizardPage::nextId() const
{
    // QWizard takes -1 as no following page, which makes this a final page with Finish in place of
    // Next.
    return -1;
}

void ExportWizardPage::locateFile()
{
    const QString file = ModalSeam::GetSaveFileName(this, tr("Export"), QString(), tr("CSV (*.csv)"));
    // A cancelled prompt returns an empty name, and the path chosen earlier is kept.
    if (!file.isEmpty())
        m_FileField->setText(file);
}

bool ExportWizardPage::exportFile()
{
    // Without a path there is nothing to write to, so the call ends quietly with false.
    if (m_FileField->text().isEmpty())
        return false;
    DataSet* data = m_DataSetField ? *m_DataSetField : nullptr;
    // Written as Save Data File writes it: over the file the data came
    // from, the same question first (the write's own, ReplaceGate).
    DataFileWriter writer(m_FileField->text());
    writer.SetDataSet(data);
    // As Save Data File: a week of samples takes seconds, so the page shows
    // how far it got, and Cancel leaves the file at the path as it was.
    ProgressDialogReporter progress(this, {tr("Export"), tr("Cancel")});
    // A cancel is told apart from a refusal and from a write error, since each gets its own
    // message. All three return false, and the success message is reached only after a completed
    // write.
    if (!writer.Write(&progress)) {
        if (writer.WasCancelled())
            ReplaceImportedFile::ToldKept(this, tr("Export"));
        else if (writer.WasRefused())
            ErrorReporter::Show(this, tr("Export"), tr("Not saved: ") + writer.GetErrorText());
        else
            ErrorReporter::Show(this, tr("Error writing file"), tr("Error writing file: ") + writer.GetErrorText());
        return false;
    }
    ModalSeam::Information(this, tr("Success"), tr("File exported successfully"), QMessageBox::Ok);
    return true;
}
