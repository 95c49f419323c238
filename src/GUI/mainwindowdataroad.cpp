// The slots of the main window that bring data in and out and open the tool
// windows.
#include "mainwindow.h"

#include "DataHandler/dataset.h"

void MainWindow::SetDataSet(DataSet* data)
{
    if (!data)
        return;
    CloseToolWindows();
    DetachViews();
    delete m_DataSet;
    m_DataSet = data;
    m_DataSet->ComputeMinMax();
    AttachViews();
    UpdateAttributeMenu();
    UpdateActions();
}

void MainWindow::DetachViews()
{
}

void MainWindow::AttachViews()
{
}

void MainWindow::openFile() { NotAvailableYet(tr("Open Data File")); }
void MainWindow::saveDataFile() { NotAvailableYet(tr("Save Data File")); }
void MainWindow::importLabels() { NotAvailableYet(tr("Import Project")); }
void MainWindow::exportProject() { NotAvailableYet(tr("Export Project")); }
void MainWindow::exportSummaryLabels() { NotAvailableYet(tr("Export Label Summary")); }
void MainWindow::processAttribute(int id) { Q_UNUSED(id) NotAvailableYet(tr("Derive Attributes")); }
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
void MainWindow::showDataTable() { NotAvailableYet(tr("Data Table")); }
void MainWindow::axesSettings() { NotAvailableYet(tr("Axes Settings")); }
void MainWindow::showTemplateDBSettings() { NotAvailableYet(tr("Template Database")); }
void MainWindow::aboutDialog() { NotAvailableYet(tr("About")); }
void MainWindow::openHelp() { NotAvailableYet(tr("Online Help")); }
void MainWindow::importVideo() { NotAvailableYet(tr("Import Video")); }
