#ifndef EXPORTWIZARDPAGE_H
#define EXPORTWIZARDPAGE_H

#include <QList>
#include <QVector>
#include <QWizardPage>

class DataSet;
class NavigationWidget;
class QLineEdit;
class QPushButton;
class QTableWidget;

// Page 14, "Export File": the last page of every run. It previews the first
// rows of the data set with every column the run added and writes the
// whole set as comma-separated text (DataFileWriter). It takes nothing off
// the step queue; Finish ends the wizard here.
class ExportWizardPage : public QWizardPage
{
    Q_OBJECT
public:
    static constexpr int kPreviewRows = 50;

    ExportWizardPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                     DataSet** dataSetField, QWidget* parent);

    void initializePage() override;
    void cleanupPage() override;
    bool validatePage() override;
    int nextId() const override;

    QTableWidget* GetPreview() const { return m_Preview; }
    QLineEdit* GetFileField() const { return m_FileField; }
    QPushButton* GetExportButton() const { return m_ExportButton; }

public slots:
    void locateFile();
    // True when the file was written.
    bool exportFile();

private:
    void CreateLayout();

    DataSet** m_DataSetField;
    QTableWidget* m_Preview = nullptr;
    QLineEdit* m_FileField = nullptr;
    QPushButton* m_ExportButton = nullptr;
    NavigationWidget* m_Navigation;
    QVector<int>* m_VisitedPageStack;
    QList<int>* m_StepQueue;
};

#endif // EXPORTWIZARDPAGE_H
