#ifndef FILEIMPORTWIZARD_H
#define FILEIMPORTWIZARD_H

#include <QStringList>
#include <QWizard>

class DataSet;
class FileSpecificationPage;

// "File Import Wizard": reads a delimited file into a new DataSet. Whoever
// calls GetDataSet owns the set; a set nobody took goes with the wizard.
class FileImportWizard : public QWizard
{
    Q_OBJECT
public:
    explicit FileImportWizard(QWidget* parent = nullptr);
    ~FileImportWizard() override;

    DataSet* GetDataSet();
    // After Finish: the file the set came from and what of it Save Data File
    // will not write (FileSpecificationPage::GetLeftOutOfSave).
    QString GetSourcePath() const;
    QStringList GetLeftOutOfSave() const;
    void AddSpecificationPage();
    FileSpecificationPage* GetSpecificationPage() const { return m_Page; }

public slots:
    // Neither Finish nor Cancel while a file is being read.
    void done(int result) override;

private:
    DataSet* m_DataSet = nullptr;
    bool m_Taken = false;
    FileSpecificationPage* m_Page = nullptr;
};

#endif // FILEIMPORTWIZARD_H
