// The slots of the main window that bring data in and out and open the tool
// windows.
#include "mainwindow.h"

#include "Common/errorreporter.h"
#include "Common/modalseam.h"
#include "Common/projectinfo.h"
#include "Common/urlopener.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/Processor/dataprocessor.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/databasecontrolpanel.h"
#include "FileHandler/FileImporter/fileimportwizard.h"
#include "FileHandler/datafilewriter.h"
#include "GUI/aboutdialog.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/datatabledialog.h"
#include "GUI/overviewtimelinewidget.h"
#include "GUI/surveyresultwriter.h"
#include "LabelHandler/labelcollection.h"

#include <QUrl>

void MainWindow::SetDataSet(DataSet* data)
{
    if (!data)
        return;
    CloseToolWindows();
    DetachViews();
    // Labels point at segments, segments at rows: released in that order.
    delete m_LabelCollection;
    m_LabelCollection = nullptr;
    delete m_CutCollection;
    m_CutCollection = nullptr;
    delete m_DataSet;
    m_DataSet = data;
    m_DataSet->ComputeMinMax();
    // One unlabelled segment over all rows.
    m_CutCollection = new CutCollection();
    m_CutCollection->InsertCut(0, m_DataSet->GetItemCount(), CutSegment::UNLABELED);
    m_LabelCollection = new LabelCollection();
    AttachViews();
    UpdateAttributeMenu();
    UpdateActions();
}

void MainWindow::DetachViews()
{
    m_LinePlotWidget->CloseOpenedWindows();
    m_LinePlotWidget->SetDataSet(nullptr);
    m_LinePlotWidget->SetCutCollection(nullptr);
    m_LinePlotWidget->SetLabelCollection(nullptr);
    m_LinePlotWidget->ClearPlot();
    m_LinePlotWidget->SetSize(m_LinePlotWidget->width(), m_LinePlotWidget->height());
    m_LinePlotWidget->RepaintCache();
    m_LinePlotWidget->update();
    m_OverviewWidget->SetDataSet(nullptr);
    m_OverviewWidget->SetLabelCollection(nullptr);
    if (m_SurveyWriter) {
        m_SurveyWriter->SetDataSet(nullptr);
        m_SurveyWriter->SetCutCollection(nullptr);
        m_SurveyWriter->SetLabelCollection(nullptr);
    }
}

void MainWindow::AttachViews()
{
    m_LinePlotWidget->SetDataSet(m_DataSet);
    m_LinePlotWidget->SetCutCollection(m_CutCollection);
    m_LinePlotWidget->SetLabelCollection(m_LabelCollection);
    m_OverviewWidget->SetDataSet(m_DataSet);
    m_OverviewWidget->SetLabelCollection(m_LabelCollection);
    if (m_SurveyWriter) {
        m_SurveyWriter->SetDataSet(m_DataSet);
        m_SurveyWriter->SetCutCollection(m_CutCollection);
        m_SurveyWriter->SetLabelCollection(m_LabelCollection);
    }
}

void MainWindow::openFile()
{
    // The wizard runs first: the current data, its segments and labels go
    // only when a new data set has actually been read. Cancel keeps them.
    FileImportWizard wizard(this);
    if (ModalSeam::Exec(&wizard) == QDialog::Accepted) {
        if (DataSet* data = wizard.GetDataSet())
            SetDataSet(data);
    }
    UpdateActions();
}

void MainWindow::saveDataFile()
{
    if (!m_DataSet)
        return;
    const QString path = ModalSeam::GetSaveFileName(this, tr("Export Data"), QString(), tr("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    DataFileWriter writer(path);
    writer.SetDataSet(m_DataSet);
    if (writer.Write()) {
        ModalSeam::Information(this, tr("Success"), tr("File exported successfully"), QMessageBox::Ok);
    } else {
        ErrorReporter::Show(this, tr("Error writing file"), tr("Error writing file: ") + writer.GetErrorText());
    }
}

void MainWindow::importLabels() { NotAvailableYet(tr("Import Project")); }
void MainWindow::exportProject() { NotAvailableYet(tr("Export Project")); }
void MainWindow::exportSummaryLabels() { NotAvailableYet(tr("Export Label Summary")); }
void MainWindow::showCrystalBall() { NotAvailableYet(tr("Crystal Ball")); }
void MainWindow::showChartleaf() { NotAvailableYet(tr("Chartleaf")); }
void MainWindow::showPathView() { NotAvailableYet(tr("Path View (Map)")); }
void MainWindow::showPCoords() { NotAvailableYet(tr("Parallel Coordinates")); }
void MainWindow::showDeadReckoningSlippyMap() { NotAvailableYet(tr("Behavior Geo-Map")); }
void MainWindow::showDeadReckoningSpaceTime() { NotAvailableYet(tr("Dead Reckoning (Space Time Cube)")); }
void MainWindow::showRotationVis() { NotAvailableYet(tr("Rotation Vis (Pitch / Roll)")); }
void MainWindow::showGroundTruith() { NotAvailableYet(tr("Ground Truith Comparision")); }
void MainWindow::showDeadReckoning() { NotAvailableYet(tr("Dead Reckoning 3-D")); }
void MainWindow::showMotifs() { NotAvailableYet(tr("Motif Finder")); }
void MainWindow::showMotifCorrelationInduction() { NotAvailableYet(tr("Motif Finder (Correlation Induction)")); }
void MainWindow::showMotifGrammarInduction() { NotAvailableYet(tr("Motif Finder (Grammar Induction)")); }
void MainWindow::showTempLens() { NotAvailableYet(tr("Temporal Data Inspector")); }
void MainWindow::showTempLensStudy() { NotAvailableYet(tr("Temporal Lens Study")); }
void MainWindow::mergeLabels() { NotAvailableYet(tr("Merge Labels")); }
void MainWindow::deadReckWizard() { NotAvailableYet(tr("Dead Reckoning Wizard")); }
void MainWindow::axesSettings() { NotAvailableYet(tr("Axes Settings")); }
void MainWindow::showTemplateDBSettings()
{
    if (!m_DataSet)
        return;
    DatabaseControlPanel panel(this);
    ModalSeam::Exec(&panel);
}
void MainWindow::importVideo() { NotAvailableYet(tr("Import Video")); }

void MainWindow::processAttribute(int id)
{
    if (!m_DataSet)
        return;
    DataProcessor processor;
    processor.SetDataSet(m_DataSet);
    if (!processor.Process(id)) {
        // A cancelled dialog says nothing; a refusal says why.
        if (!processor.GetErrorText().isEmpty())
            ErrorReporter::Show(this, tr("Error - Derive Attributes"), processor.GetErrorText());
        return;
    }
    const QList<DerivedAttribute> added = processor.GetNewAttributes();
    for (const DerivedAttribute& attribute : added) {
        AddAttributeEntry(attribute.name, attribute.attributeIndex);
        // The results panel and the label tabs learn of the new column here:
        // ResultWidget::AddAttribute(name, index), then
        // LabeledDataTabWidget::AddAttribute(name, index).
    }
}

void MainWindow::showDataTable()
{
    if (!m_DataSet)
        return;
    DataTableDialog dialog(m_DataSet, this);
    ModalSeam::Exec(&dialog);
}

void MainWindow::aboutDialog()
{
    AboutDialog dialog(this);
    ModalSeam::Exec(&dialog);
}

void MainWindow::openHelp()
{
    const QString address = QString::fromLatin1(ProjectInfo::HelpPage());
    if (!UrlOpener::Open(QUrl(address)))
        ModalSeam::Warning(this, tr("Cannot open"), tr("Cannot open") + QStringLiteral("\r\n") + address);
}
