// The slots of the main window that act on the segments of the labelling
// strip and keep the strip, scroll bar, zoom and overview in step.
#include "mainwindow.h"

#include "Common/errorreporter.h"
#include "DataHandler/dataset.h"

void MainWindow::cutGraph() { NotAvailableYet(tr("Cut Graph")); }
void MainWindow::mergeCuts() { NotAvailableYet(tr("Merge Graph")); }
void MainWindow::showSegment() { NotAvailableYet(tr("Show Classification")); }
void MainWindow::deleteSegment() { NotAvailableYet(tr("Remove Label(s)")); }
void MainWindow::moveSegment() { NotAvailableYet(tr("Move To")); }
PatternsDataObject* MainWindow::saveSegment() { NotAvailableYet(tr("Save Template")); return nullptr; }
void MainWindow::searchSegment() { NotAvailableYet(tr("Search Selection")); }
void MainWindow::addTemplateForm() { NotAvailableYet(tr("Add Template")); }
void MainWindow::ZoomOnRegion(int fromTime, int toTime) { Q_UNUSED(fromTime) Q_UNUSED(toTime) }
void MainWindow::showRange(int fromTime, int toTime) { Q_UNUSED(fromTime) Q_UNUSED(toTime) }
void MainWindow::hideShowLabeledData(bool show) { Q_UNUSED(show) }
void MainWindow::cutAutomationAttribute(int id) { Q_UNUSED(id) NotAvailableYet(tr("Automatic Cuts")); }
