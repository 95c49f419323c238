#include "fileimportwizard.h"

#include "DataHandler/dataset.h"
#include "filespecificationpage.h"

FileImportWizard::FileImportWizard(QWidget* parent)
    : QWizard(parent)
{
    setWindowTitle(QStringLiteral("File Import Wizard"));
    // Room for the whole ten-row preview.
    resize(720, 760);
    m_Page = new FileSpecificationPage(&m_DataSet, this);
    addPage(m_Page);
    // Start on the page now, so that Finish validates it even when the
    // wizard is driven without being shown.
    restart();
}

FileImportWizard::~FileImportWizard()
{
    if (!m_Taken)
        delete m_DataSet;
}

DataSet* FileImportWizard::GetDataSet()
{
    m_Taken = true;
    return m_DataSet;
}

QString FileImportWizard::GetSourcePath() const { return m_Page->GetSourcePath(); }

QStringList FileImportWizard::GetLeftOutOfSave() const { return m_Page->GetLeftOutOfSave(); }

void FileImportWizard::AddSpecificationPage()
{
    addPage(new FileSpecificationPage(&m_DataSet, this));
}

void FileImportWizard::done(int result)
{
    for (const int id : pageIds()) {
        auto* page = qobject_cast<FileSpecificationPage*>(this->page(id));
        if (page && page->IsReading())
            return;
    }
    QWizard::done(result);
}
