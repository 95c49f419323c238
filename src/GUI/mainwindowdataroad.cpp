// The slots of the main window that bring data in and out and open the tool
// windows (made by the factories that the subsystems register, see
// toolwindowregistry.h).
#include "mainwindow.h"

#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/progressdialogreporter.h"
#include "Common/Widgets/savefilename.h"
#include "Common/Widgets/urlopener.h"
#include "Common/projectinfo.h"
#include "Common/replacegate.h"
#include "Common/workinprogress.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/Processor/Widgets/dataprocessordialogs.h"
#include "DataHandler/columnreference.h"
#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"
#include "DataHandler/rowstretch.h"
#include "FileHandler/FileImporter/fileimportwizard.h"
#include "FileHandler/datafilewriter.h"
#include "FileHandler/delimitedimport.h"
#include "GUI/aboutdialog.h"
#include "GUI/classwidget.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/overviewtimelinewidget.h"
#include "GUI/resultwidget.h"
#include "GUI/segmentviewspanel.h"
#include "GUI/surveyresultwriter.h"
#include "GroundTruith/projectimport.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "LabelHandler/labelfilewriter.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"
#include "Visualizers/VideoVisualiser/Widgets/videovisualiserwidget.h"
#include "Visualizers/VideoVisualiser/videofilesignature.h"
#include "Visualizers/VideoVisualiser/videosequence.h"
#include "Visualizers/VideoVisualiser/videosequencecollection.h"

#include <QAction>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsView>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <memory>

void MainWindow::SetDataSet(DataSet* data)
{
    if (!data)
        return;
    // The window owns what it is handed, and keeps the data that running
    // work reads.
    if (RefusedWhileBusy(tr("Open Data File"))) {
        delete data;
        return;
    }
    ReleaseData();
    m_UnsavedSegments = false;
    m_UnsavedColumns = false;
    m_DataSet = data;
    m_DataSet->ComputeMinMax();
    m_SavedContent = m_DataSet->GetContentRevision();
    m_ColumnWatch->Watch(m_DataSet);
    // One unlabelled segment over all rows.
    m_CutCollection = new CutCollection();
    m_CutCollection->InsertCut(0, m_DataSet->GetItemCount(), CutSegment::UNLABELED);
    m_LabelCollection = new LabelCollection();
    // Videos belong to the data they were attached to: the new data starts
    // without any (ReleaseData took the old bars away).
    m_VideoCollection = new VideoSequenceCollection();
    if (!m_VideoWidget)
        m_VideoWidget = new VideoVisualiserWidget(this);
    m_VideoWidget->SetVideoSequenceCollection(m_VideoCollection);
    AttachViews();
    UpdateAttributeMenu();
    UpdateActions();
    ShowAllRows();
}

void MainWindow::ShowAllRows()
{
    // The zoom and scroll position were the last data's: a new set opens
    // with every row in view and the slider saying so.
    if (!m_ZoomWidget)
        return;
    m_ZoomWidget->ShowValue(m_ZoomWidget->GetSlider()->minimum());
    resizeLinePlotWidget();
    m_ScrollArea->horizontalScrollBar()->setValue(0);
    updateSelection();
}

void MainWindow::ReleaseData()
{
    CloseToolWindows();
    DetachViews();
    // Labels point at segments, segments at rows: released in that order.
    delete m_LabelCollection;
    m_LabelCollection = nullptr;
    delete m_CutCollection;
    m_CutCollection = nullptr;
    if (m_VideoWidget) {
        m_VideoWidget->SetVideoSequenceCollection(nullptr);
        m_VideoWidget->clear();
    }
    if (m_VideoView) {
        m_VideoView->hide();
        m_VideoLabel->hide();
    }
    delete m_VideoCollection;
    m_VideoCollection = nullptr;
    m_ColumnWatch->Watch(nullptr);
    delete m_DataSet;
    m_DataSet = nullptr;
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
    m_LabeledDataTab->SetLabelCollection(nullptr);
    m_LabeledDataTab->SetCutCollection(nullptr);
    m_LabeledDataTab->SetDataSet(nullptr);
    m_ResultWidget->SetDataSet(nullptr);
    m_ResultWidget->SetCutCollection(nullptr);
    m_ResultWidget->SetLabelCollection(nullptr);
    if (m_SurveyWriter) {
        m_SurveyWriter->SetDataSet(nullptr);
        m_SurveyWriter->SetCutCollection(nullptr);
        m_SurveyWriter->SetLabelCollection(nullptr);
    }
    m_LabeledDataTab->Clear();
    m_ResultWidget->Clear();
}

void MainWindow::AttachViews()
{
    m_LinePlotWidget->SetDataSet(m_DataSet);
    m_LinePlotWidget->SetCutCollection(m_CutCollection);
    m_LinePlotWidget->SetLabelCollection(m_LabelCollection);
    m_OverviewWidget->SetDataSet(m_DataSet);
    m_OverviewWidget->SetLabelCollection(m_LabelCollection);
    m_LabeledDataTab->SetLabelCollection(m_LabelCollection);
    m_LabeledDataTab->SetCutCollection(m_CutCollection);
    m_LabeledDataTab->SetDataSet(m_DataSet);
    m_ResultWidget->SetDataSet(m_DataSet);
    m_ResultWidget->SetCutCollection(m_CutCollection);
    m_ResultWidget->SetLabelCollection(m_LabelCollection);
    if (m_SurveyWriter) {
        m_SurveyWriter->SetDataSet(m_DataSet);
        m_SurveyWriter->SetCutCollection(m_CutCollection);
        m_SurveyWriter->SetLabelCollection(m_LabelCollection);
    }
    m_LabeledDataTab->Clear();
    m_ResultWidget->Clear();
}

void MainWindow::openFile()
{
    // The wizard runs first: the current data, its segments and labels go
    // only when a new data set has actually been read. Cancel keeps them.
    // A set without rows or columns never replaces the current work, and
    // work no file holds goes only when the user says so. Refused at once
    // while work runs on the current data, rather than after the wizard.
    if (RefusedWhileBusy(tr("Open Data File")))
        return;
    FileImportWizard wizard(this);
    if (ModalSeam::Exec(&wizard) == QDialog::Accepted) {
        std::unique_ptr<DataSet> data(wizard.GetDataSet());
        if (data && (data->GetItemCount() == 0 || data->GetAttributeCount() == 0))
            ShowReadError(DelimitedImport::NoDataRowsText());
        else if (data && ConfirmDiscard() && ConfirmToolWindowsClose()) {
            SetDataSet(data.release());
        }
    }
    UpdateActions();
}

void MainWindow::saveDataFile()
{
    if (!m_DataSet || RefusedWhileBusy(tr("Save Data File")))
        return;
    const QString path = ModalSeam::GetSaveFileName(this, tr("Export Data"), QString(), tr("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    // The file dialog asks only whether to replace a file; over the file the
    // data came from the write asks first (ReplaceGate), naming what of it
    // the save will not hold, and No is a cancel.
    DataFileWriter writer(path);
    writer.SetDataSet(m_DataSet);
    // A week of samples takes seconds to write: the window shows how far it
    // got, and Cancel leaves the file at the path as it was.
    ProgressDialogReporter progress(this, {tr("Save Data File"), tr("Cancel")});
    // The file holds the state the write began on (the set keeps it while
    // the writer reads): that state, and no later one, counts as saved.
    const quint64 writing = m_DataSet->GetContentRevision();
    if (writer.Write(&progress)) {
        m_SavedContent = writing;
        m_UnsavedColumns = m_DataSet->GetContentRevision() != writing;
        ModalSeam::Information(this, tr("Success"), tr("File exported successfully"), QMessageBox::Ok);
    } else if (writer.WasCancelled()) {
        ReplaceGate::TakeDeclined();
        statusBar()->showMessage(
            tr("Save Data File cancelled: nothing was written to %1.").arg(QFileInfo(path).fileName()), 8000);
    } else if (writer.WasRefused()) {
        // Nothing failed: the set cannot stand in the form the name asks for.
        ErrorReporter::Show(this, tr("Save Data File"), tr("Not saved: ") + writer.GetErrorText());
    } else {
        ErrorReporter::Show(this, tr("Error writing file"), tr("Error writing file: ") + writer.GetErrorText());
    }
}

void MainWindow::showCrystalBall() { OpenToolWindow(QStringLiteral("Crystal Ball")); }
void MainWindow::showChartleaf() { OpenToolWindow(QStringLiteral("Chartleaf")); }
void MainWindow::showPathView() { OpenToolWindow(QStringLiteral("Path View (Map)")); }
void MainWindow::showPCoords() { OpenToolWindow(QStringLiteral("Parallel Coordinates")); }
void MainWindow::showDeadReckoningSlippyMap() { OpenToolWindow(QStringLiteral("Behavior Geo-Map")); }
void MainWindow::showDeadReckoningSpaceTime() { OpenToolWindow(QStringLiteral("Dead Reckoning (Space Time Cube)")); }
void MainWindow::showRotationVis() { OpenToolWindow(QStringLiteral("Rotation Vis (Pitch / Roll)")); }
void MainWindow::showDeadReckoning() { OpenToolWindow(QStringLiteral("Dead Reckoning 3-D")); }
void MainWindow::showMotifs() { OpenToolWindow(QStringLiteral("Motif Finder")); }
void MainWindow::showMotifCorrelationInduction()
{
    OpenToolWindow(QStringLiteral("Motif Finder (Correlation Induction)"));
}
void MainWindow::showMotifGrammarInduction() { OpenToolWindow(QStringLiteral("Motif Finder (Grammar Induction)")); }
void MainWindow::showTempLens() { OpenToolWindow(QStringLiteral("Temporal Data Inspector")); }
void MainWindow::showTempLensStudy() { OpenToolWindow(QStringLiteral("Temporal Lens Study")); }
void MainWindow::showAttributePixelPlot() { OpenToolWindow(QStringLiteral("Attribute Pixel Plot")); }
void MainWindow::mergeLabels() { OpenToolWindow(QStringLiteral("Merge Labels")); }
void MainWindow::deadReckWizard() { OpenToolWindow(QStringLiteral("Dead Reckoning Wizard")); }
void MainWindow::axesSettings() { OpenToolWindow(QStringLiteral("Axes Settings")); }
void MainWindow::showTemplateDBSettings() { OpenToolWindow(QStringLiteral("Template Database")); }
void MainWindow::importVideo()
{
    if (!m_VideoCollection || !m_VideoWidget)
        return;
    // Only the path is kept; the file's first bytes are read to refuse
    // what is no video (a text file, a data file picked by mistake).
    const QString path = ModalSeam::GetOpenFileName(this, tr("Add video sequence"), QString(), tr("All Files (*)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!VideoFileSignature::Check(path, &error)) {
        ErrorReporter::Show(this, tr("Error adding video"), error);
        return;
    }
    auto* video = new VideoSequence(path);
    m_VideoCollection->AddVideoSequence(video);
    m_VideoWidget->AddVideoSequence(video);
    if (m_VideoView) {
        m_VideoView->setScene(m_VideoWidget);
        m_VideoView->show();
        m_VideoLabel->show();
    }
    statusBar()->showMessage(tr("Video sequence added: %1").arg(QFileInfo(path).fileName()), 5000);
}

void MainWindow::processAttribute(int id)
{
    if (!m_DataSet || RefusedWhileBusy(tr("Derive Attributes")))
        return;
    if (id == DataProcessor::PathCorrectionOp) {
        OpenToolWindow(QStringLiteral("Path Correction"));
        return;
    }
    DataProcessorDialogs processor;
    processor.SetDataSet(m_DataSet);
    const quint64 before = m_DataSet->GetContentRevision();
    if (!processor.Process(id)) {
        // A cancelled dialog says nothing; a refusal says why.
        if (!processor.GetErrorText().isEmpty())
            ErrorReporter::Show(this, tr("Error - Derive Attributes"), processor.GetErrorText());
        return;
    }
    // What an operation says of its result (the points a KML export left
    // out, the fixes a GPS import placed, the rows a track bridged, the
    // missing samples a statistic left out).
    if (!processor.GetDoneText().isEmpty())
        statusBar()->showMessage(processor.GetDoneText(), 8000);
    // A derived column that replaced one of its name moved the columns
    // after it: the views follow as after any tool's change.
    if (m_DataSet->GetContentRevision() != before)
        dataColumnsChanged();
    // A column with a value on few rows or none (a window over a sparse
    // sensor) is kept, and told with the count and the cause: in the status
    // bar it would pass unseen beside an empty strip.
    if (!processor.GetCoverageText().isEmpty())
        ErrorReporter::Show(this, tr("Derive Attributes"), processor.GetCoverageText());
}

void MainWindow::dataColumnsChanged()
{
    if (m_DataSet)
        m_ColumnWatch->Announce();
}

void MainWindow::FollowData(const DataSet* data, const DataChanges& changes)
{
    if (!m_DataSet || data != m_DataSet)
        return;
    // Unsaved only while the columns differ from what was opened or saved:
    // a cancelled run that put them back leaves nothing to save.
    m_UnsavedColumns = m_DataSet->GetContentRevision() != m_SavedContent;
    // What the strip shows, in rows, before its panels learn the rows of now.
    int first = 0;
    int last = 0;
    const bool hadRows = StripRowsInSight(&first, &last);
    const QStringList gone = FollowColumns(changes);
    KeepStripOnRows(hadRows, first, last, changes);
    if (!gone.isEmpty())
        statusBar()->showMessage(
            tr("No longer in the data set, taken off the strip and the attribute choices: %1").arg(gone.join(", ")));
}

bool MainWindow::StripRowsInSight(int* first, int* last)
{
    TimeAxis* axis = m_LinePlotWidget->GetTimeAxis();
    if (!axis)
        return false;
    const int rows = axis->GetLastIndex() + 1;
    const int left = m_ScrollArea->horizontalScrollBar()->value();
    const int right = left + m_ScrollArea->viewport()->width();
    *first = std::max(0, std::min(rows, axis->PixelToIndex(float(left))));
    *last = std::max(*first, std::min(rows, axis->PixelToIndex(float(right)) + 1));
    return true;
}

void MainWindow::KeepStripOnRows(bool hadRows, int first, int last, const DataChanges& changes)
{
    if (!changes.RowsChanged() && !changes.Replaced())
        return;
    m_OverviewWidget->UpdateLabels();
    QScrollBar* bar = m_ScrollArea->horizontalScrollBar();
    RowStretch inSight(first, last);
    // With every row in sight every row stays in sight; zoomed in, the
    // strip is zoomed and scrolled so that the same rows fill the view.
    if (!hadRows || bar->maximum() == bar->minimum() || !inSight.Follow(changes)) {
        updateSelection();
        return;
    }
    int from = 0;
    int to = 0;
    const bool selected = m_LinePlotWidget->GetSelectionRange(from, to);
    const double view = double(m_ScrollArea->viewport()->width());
    const double zoomUnit = std::max(1.0, double(StripViewWidth()) - 5.0);
    const int shown = std::max(1, inSight.GetTo(m_DataSet) - inSight.GetFrom());
    const double zoom = double(m_DataSet->GetItemCount()) * view / (double(shown) * zoomUnit);
    QSlider* slider = m_ZoomWidget->GetSlider();
    m_ZoomWidget->ShowValue(std::max(slider->minimum(), std::min(slider->maximum(), int(std::lround(zoom)))));
    resizeLinePlotWidget();
    if (TimeAxis* axis = m_LinePlotWidget->GetTimeAxis()) {
        const double middle = axis->GetStartPoint().x()
                              + 0.5
                                    * (double(axis->IndexToPixel(inSight.GetFrom()))
                                       + double(axis->IndexToPixel(inSight.GetTo(m_DataSet))));
        bar->setValue(TimeAxis::SafeTruncate(middle - 0.5 * view));
    }
    // A new zoom lays the strip out anew, which drops the selection.
    if (selected)
        m_LinePlotWidget->SetSelectionRange(from, to);
    updateSelection();
}

QStringList MainWindow::FollowColumns(const DataChanges& changes)
{
    QStringList shown;
    QList<int> ticked;
    const QList<QAction*> entries = m_AttributesMenu->actions();
    for (int i = 0; i < entries.size(); ++i) {
        shown.append(entries[i]->text());
        if (entries[i]->isChecked())
            ticked.append(i);
    }
    const QVector<int> now = ColumnReference::FollowAll(shown, m_DataSet);
    QStringList gone;
    for (int i : m_LinePlotWidget->FollowColumns(now))
        gone.append(shown.value(i));
    UpdateAttributeMenu();
    const QList<QAction*> followed = m_AttributesMenu->actions();
    for (int i : qAsConst(ticked)) {
        if (now[i] >= 0)
            followed[now[i]]->setChecked(true);
    }
    QList<SegmentViewsPanel*> choosers{m_ResultWidget->GetViewsPanel()};
    for (int t = 0; t < m_LabeledDataTab->GetTabWidget()->count(); ++t) {
        if (ClassWidget* tab = m_LabeledDataTab->GetClassWidget(t))
            choosers.append(tab->GetViewsPanel());
    }
    for (SegmentViewsPanel* chooser : qAsConst(choosers)) {
        const int lost = chooser->FollowColumns(m_DataSet, now);
        if (lost >= 0)
            gone.append(shown.value(lost));
    }
    gone.removeDuplicates();
    // Values rewritten, rows inserted or removed, a user's axis range: the
    // panels, the tables and the overlays draw the data as it now is.
    m_LinePlotWidget->FollowData(changes);
    for (SegmentViewsPanel* chooser : qAsConst(choosers))
        chooser->FollowData(changes);
    m_LinePlotWidget->RepaintCache();
    m_LinePlotWidget->update();
    UpdateStripHint();
    return gone;
}

void MainWindow::showDataTable() { OpenToolWindow(QStringLiteral("Data Table")); }

void MainWindow::aboutDialog()
{
    AboutDialog dialog(this);
    ModalSeam::Exec(&dialog);
}

void MainWindow::openHelp()
{
    const QString address = QString::fromLatin1(ProjectInfo::HelpPage());
    // The desktop may say only later that nothing could open the address
    // (no browser set up): the warning comes then.
    UrlOpener::Open(QUrl(address), this, [this, address] {
        ModalSeam::Warning(this, tr("Cannot open"), tr("Cannot open") + QStringLiteral("\r\n") + address);
    });
}

void MainWindow::ShowReadError(const QString& error)
{
    qDebug() << error;
    ErrorReporter::Show(this, tr("Error reading file"), tr("Error reading file: ") + error);
}

void MainWindow::exportProject()
{
    if (!m_DataSet || !m_LabelCollection || !m_CutCollection)
        return;
    // "Import Project" lists only *.fcr files, so a name typed without it
    // would write a project the program cannot find again.
    const QString path = SaveFileName::WithSuffix(
        this, tr("Export Labels"),
        ModalSeam::GetSaveFileName(this, tr("Export Labels"), QString(), tr("Fauncraft (*.fcr)")),
        QStringLiteral("fcr"));
    if (path.isEmpty())
        return;
    LabelFileWriter writer(path);
    writer.SetDataSet(m_DataSet);
    if (!writer.WriteProject(m_LabelCollection)) {
        if (!ToldKept(tr("Export Project")))
            ErrorReporter::Show(this, tr("Error writing label collection"), writer.GetMessage());
        return;
    }
    m_UnsavedSegments = false;
    statusBar()->showMessage(tr("Project exported: %1").arg(QFileInfo(path).fileName()), 8000);
}

bool MainWindow::ToldKept(const QString& writer)
{
    const QString kept = ReplaceGate::TakeDeclined();
    if (kept.isEmpty())
        return false;
    statusBar()->showMessage(tr("%1 cancelled: nothing was written to %2.").arg(writer, kept), 8000);
    return true;
}

void MainWindow::exportSummaryLabels()
{
    if (!m_DataSet || !m_LabelCollection || !m_CutCollection)
        return;
    int labelled = 0;
    for (int i = 0; i < m_LabelCollection->GetBehaviorLabelCount(); ++i)
        labelled += m_LabelCollection->GetBehaviorLabel(i)->GetLabelCount();
    if (labelled == 0) {
        statusBar()->showMessage(tr("Export Label Summary: no segment is labelled yet, so there is nothing to "
                                    "export; nothing was written."));
        return;
    }
    const QString summary = tr("Write Label Collection (Summary)");
    const QString separate = tr("Write Label Collection (Data - Seperate Files)");
    const QString combined = tr("Write Label Collection (Data - Combined)");
    const QString aligned = tr("Write Data Aligned With Behaviors");
    bool ok = false;
    const QString format = ModalSeam::GetItem(this, tr("Export Labels"), tr("Format:"),
                                              {summary, separate, combined, aligned}, 0, false, &ok);
    if (!ok)
        return;

    QString path;
    int attribute = -1;
    if (format == summary || format == aligned) {
        path = ModalSeam::GetSaveFileName(this, format == summary ? tr("Export Labels") : tr("Export Data"),
                                          QString(), tr("CSV (*.csv)"));
        if (path.isEmpty())
            return;
        if (format == summary) {
            const QStringList names = *m_DataSet->GetAttributeNames();
            const QString name = ModalSeam::GetItem(this, tr("Attribute to export"), tr("Attribute: "), names,
                                                    std::min(1, names.size() - 1), false, &ok);
            if (!ok)
                return;
            attribute = names.indexOf(name);
        }
    } else if (format == separate || format == combined) {
        path = ModalSeam::GetExistingDirectory(this, tr("Export Labels Directory"), QDir::homePath());
        if (path.isEmpty())
            return;
    } else {
        return;
    }

    LabelFileWriter writer(path);
    writer.SetDataSet(m_DataSet);
    bool written = false;
    if (format == summary)
        written = writer.WriteSummary(m_LabelCollection, attribute);
    else if (format == separate)
        written = writer.WriteSeparateData(m_LabelCollection);
    else if (format == combined)
        written = writer.WriteCombinedData(m_LabelCollection);
    else
        written = writer.WriteDataWithBehaviors(m_LabelCollection);
    if (!written) {
        if (!ToldKept(format))
            ErrorReporter::Show(this, tr("Error writing label collection"), writer.GetMessage());
        return;
    }
    QString message = tr("Labels exported: %1").arg(QFileInfo(path).fileName());
    // An own column of the export that a data column's name took.
    if (!writer.GetNamingNote().isEmpty())
        message += QStringLiteral("; ") + writer.GetNamingNote();
    if (format == separate && !writer.GetLeftoverNote().isEmpty())
        message += QStringLiteral("; ") + writer.GetLeftoverNote();
    // The summary's columns hold no count of what its statistics left out.
    const qint64 missing = format == summary ? writer.GetMissingCount() : 0;
    if (missing > 0)
        message += tr("; %1 missing %2 of %3 left out of the statistics")
                       .arg(missing)
                       .arg(missing == 1 ? tr("sample") : tr("samples"), m_DataSet->GetAttributeName(attribute));
    statusBar()->showMessage(message, 8000);
}

void MainWindow::showGroundTruith() { OpenToolWindow(QStringLiteral("Ground Truith Comparision")); }

void MainWindow::importLabels()
{
    if (!m_DataSet || !m_CutCollection || !m_LabelCollection || RefusedWhileBusy(tr("Import Project")))
        return;
    const QString path =
        ModalSeam::GetOpenFileName(this, tr("Open Ground Truith Data"), QString(), tr("Fauncraft (*.fcr)"));
    if (path.isEmpty())
        return;
    // The whole import is worked out before anything changes: a file that
    // is no project (a logger picked by mistake, a picture, a label tab's
    // export) or no project of this data is refused, and one that would
    // make more than a few groups, each a label tab, is asked about first.
    ProjectImport import(m_DataSet, m_CutCollection, m_LabelCollection);
    std::unique_ptr<ProgressDialogReporter> progress;
    if (QFileInfo(path).size() > kImportProgressBytes)
        progress = std::make_unique<ProgressDialogReporter>(
            this, ProgressDialogReporter::Options{tr("Import Project"), tr("Cancel")});
    const bool read = import.Read(path, progress.get());
    progress.reset();
    if (!read) {
        statusBar()->showMessage(tr("Import Project: nothing was imported."), 8000);
        ShowReadError(import.GetError());
        return;
    }
    if (import.WasCancelled()) {
        statusBar()->showMessage(tr("Import Project cancelled: nothing was imported."), 8000);
        return;
    }
    if (!import.IsProject()) {
        statusBar()->showMessage(tr("Import Project: nothing was imported."), 8000);
        ErrorReporter::ShowAlways(this, tr("Import Project"), import.GetRefusal());
        return;
    }
    const QStringList names = import.GetNames();
    const int newGroups = import.GetNewGroupCount();
    if (newGroups > kAskAboveNewGroups
        && ModalSeam::Question(this, tr("Import Project"),
                               tr("The file would add %1 new groups, each with a label tab of its own, and %2 "
                                  "segments. Import them?")
                                   .arg(newGroups)
                                   .arg(import.GetSegmentCount()),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;

    // Every interval becomes a segment first, so that the tabs made below
    // show each label's segments at once.
    const QList<QList<CutSegment*>> segments = import.Cut();
    m_LinePlotWidget->UpdateCutViz();
    m_OverviewWidget->UpdateLabels();
    int made = 0;
    int labels = 0;
    for (int n = 0; n < names.size(); ++n) {
        // A name none of whose records could be cut after all makes no
        // empty group.
        if (segments.at(n).isEmpty())
            continue;
        BehaviorLabel* label = import.GetExistingLabel(n);
        if (!label)
            label = m_LabeledDataTab->AddGroup(names.at(n));
        // One batch per label: a project of thousands of segments fills its
        // tab in one go rather than one row at a time.
        if (label)
            label->LabelSegments(segments.at(n));
        made += segments.at(n).size();
        ++labels;
    }
    const QString fileName = QFileInfo(path).fileName();
    QStringList dropped = import.GetDroppedTexts();
    // Every record was left out: the work is as it was, and the user is
    // told so rather than shown an import of nothing.
    if (made == 0) {
        if (import.GetHeldCount() > 0)
            dropped.prepend(tr("%1 record(s) name a segment that its group lists already.").arg(import.GetHeldCount()));
        statusBar()->showMessage(tr("Import Project: nothing was imported from %1.").arg(fileName), 8000);
        dropped.prepend(tr("Nothing was imported from \"%1\".").arg(fileName));
        ModalSeam::Information(this, tr("Import Project"), dropped.join(QLatin1Char('\n')));
        return;
    }
    // What the file added is not in any file together with the work it
    // joined.
    MarkSegmentsChanged();
    RefreshSegmentViews();
    statusBar()->showMessage(tr("Project imported: %1 (%2 labels, %3 segments)").arg(fileName).arg(labels).arg(made),
                             8000);
    if (!dropped.isEmpty())
        ModalSeam::Information(this, tr("Import Project"), dropped.join(QLatin1Char('\n')));
}
