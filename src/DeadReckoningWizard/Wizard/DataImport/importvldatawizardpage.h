#ifndef IMPORTVLDATAWIZARDPAGE_H
#define IMPORTVLDATAWIZARDPAGE_H

#include <QList>
#include <QVector>
#include <QWizardPage>

class DataSet;
class NavigationWidget;
class SupplementaryImportForm;

// Page 20, "Import VL Data": reads a second logger file into the wizard's
// second logger data set (SupplementaryImportForm, twelve-column preset);
// Next refuses until a file was imported. It follows the step protocol of
// BreltWizardPage through EnterStep/LeaveStep.
class ImportVLDataWizardPage : public QWizardPage
{
    Q_OBJECT
public:
    static constexpr int kPageId = 20;

    ImportVLDataWizardPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                           DataSet** dataSetField, DataSet** loggerDataSetField, QWidget* wizard);

    void initializePage() override;
    void cleanupPage() override;
    bool validatePage() override;
    int nextId() const override { return m_NextPageId; }

    SupplementaryImportForm* GetForm() const { return m_Form; }

public slots:
    void headerClicked(int id);
    void readFile();
    void locateFile();

private:
    SupplementaryImportForm* m_Form = nullptr;
    int m_NextPageId;
    QVector<int>* m_VisitedPageStack;
    QList<int>* m_StepQueue;
    NavigationWidget* m_Navigation;
    DataSet** m_DataSetField;
    DataSet** m_LoggerDataSetField;
};

#endif // IMPORTVLDATAWIZARDPAGE_H
