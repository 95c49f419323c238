// The slots of the main window that bring data in and out and open the tool
// windows (made by the factories that the subsystems register, see
// toolwindowregistry.h).
#include "mainwindow.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/projectinfo.h"
#include "Common/Widgets/urlopener.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/Processor/Widgets/dataprocessordialogs.h"
#include "DataHandler/dataset.h"
#include "FileHandler/FileImporter/fileimportwizard.h"
#include "FileHandler/FileImporter/filespecificationpage.h"
#include "FileHandler/datafilewriter.h"
#include "GUI/aboutdialog.h"
#include "GUI/classwidget.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/overviewtimelinewidget.h"
#include "GUI/resultwidget.h"
#include "GUI/surveyresultwriter.h"
#include "GroundTruith/groundtruithbehaviorcollection.h"
#include "GroundTruith/groundtruithreader.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "LabelHandler/labelfilewriter.h"
#include "Visualizers/VideoVisualiser/videofilesignature.h"
#include "Visualizers/VideoVisualiser/videosequence.h"
#include "Visualizers/VideoVisualiser/videosequencecollection.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"
#include "Visualizers/VideoVisualiser/Widgets/videovisualiserwidget.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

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
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>
#include <algorithm>
#include <memory>

void MainWindow::SetDataSet(DataSet* data)
{
    if (!data)
        return;
    ReleaseData();
    m_UnsavedSegments = false;
    m_UnsavedColumns = false;
    m_DataSet = data;
    m_DataSet->ComputeMinMax();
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
    // work no file holds goes only when the user says so.
    FileImportWizard wizard(this);
    if (ModalSeam::Exec(&wizard) == QDialog::Accepted) {
        std::unique_ptr<DataSet> data(wizard.GetDataSet());
        if (data && (data->GetItemCount() == 0 || data->GetAttributeCount() == 0))
            ShowReadError(FileSpecificationPage::NoDataRowsText());
        else if (data && ConfirmDiscard() && ConfirmToolWindowsClose())
            SetDataSet(data.release());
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
        m_UnsavedColumns = false;
        ModalSeam::Information(this, tr("Success"), tr("File exported successfully"), QMessageBox::Ok);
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
    if (!m_DataSet)
        return;
    if (id == DataProcessor::PathCorrectionOp) {
        OpenToolWindow(QStringLiteral("Path Correction"));
        return;
    }
    DataProcessorDialogs processor;
    processor.SetDataSet(m_DataSet);
    if (!processor.Process(id)) {
        // A cancelled dialog says nothing; a refusal says why.
        if (!processor.GetErrorText().isEmpty())
            ErrorReporter::Show(this, tr("Error - Derive Attributes"), processor.GetErrorText());
        return;
    }
    if (id == DataProcessor::ExportKMLOp)
        statusBar()->showMessage(tr("KML file written"), 8000);
    const QList<DerivedAttribute> added = processor.GetNewAttributes();
    if (!added.isEmpty())
        m_UnsavedColumns = true;
    for (const DerivedAttribute& attribute : added) {
        AddAttributeEntry(attribute.name, attribute.attributeIndex);
        m_ResultWidget->AddAttribute(attribute.name, attribute.attributeIndex);
        m_LabeledDataTab->AddAttribute(attribute.name, attribute.attributeIndex);
    }
}

void MainWindow::dataColumnsChanged()
{
    if (!m_DataSet)
        return;
    m_UnsavedColumns = true;
    // Entries keep their check marks; a column that moved shows its new name.
    const QList<QAction*> entries = m_AttributesMenu->actions();
    const int count = m_DataSet->GetAttributeCount();
    // Fewer columns (a cancelled wizard run, a correction that went with the
    // track it corrected): the entries, strip panels and chooser entries of
    // the indices past the last column go, so that none reads past it.
    for (int i = int(entries.size()) - 1; i >= count; --i) {
        if (m_LinePlotWidget->HasPlot(i))
            m_LinePlotWidget->RemovePlot(i);
        m_AttributesMenu->removeAction(entries[i]);
        delete entries[i];
    }
    QList<QComboBox*> choosers{m_ResultWidget->GetAttributeCombo()};
    for (int t = 0; t < m_LabeledDataTab->GetTabWidget()->count(); ++t) {
        if (ClassWidget* tab = m_LabeledDataTab->GetClassWidget(t))
            choosers.append(tab->GetAttributeCombo());
    }
    for (QComboBox* chooser : qAsConst(choosers)) {
        while (chooser->count() > count)
            chooser->removeItem(chooser->count() - 1);
        for (int i = 0; i < chooser->count(); ++i)
            chooser->setItemText(i, m_DataSet->GetAttributeName(i));
    }
    for (int i = 0; i < entries.size() && i < count; ++i)
        entries[i]->setText(m_DataSet->GetAttributeName(i));
    for (int i = entries.size(); i < count; ++i) {
        const QString name = m_DataSet->GetAttributeName(i);
        AddAttributeEntry(name, i);
        m_ResultWidget->AddAttribute(name, i);
        m_LabeledDataTab->AddAttribute(name, i);
    }
    // A wizard page that added rows (a merged second logger): the strip's
    // panels span every row again.
    for (int i = 0; i < m_LinePlotWidget->GetPlotCount(); ++i) {
        LinePlot* panel = m_LinePlotWidget->GetPlot(i);
        if (panel->GetTimeAxis()->GetLastIndex() + 1 != m_DataSet->GetItemCount())
            panel->SetDataSet(m_DataSet);
    }
    m_LinePlotWidget->RepaintCache();
    m_LinePlotWidget->update();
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
    if (!UrlOpener::Open(QUrl(address)))
        ModalSeam::Warning(this, tr("Cannot open"), tr("Cannot open") + QStringLiteral("\r\n") + address);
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
    QString path =
        ModalSeam::GetSaveFileName(this, tr("Export Labels"), QString(), tr("Fauncraft (*.fcr)"));
    if (path.isEmpty())
        return;
    // "Import Project" lists only *.fcr files, so a name typed without it
    // would write a project the program cannot find again.
    if (!path.endsWith(QStringLiteral(".fcr"), Qt::CaseInsensitive))
        path += QStringLiteral(".fcr");
    LabelFileWriter writer(path);
    writer.SetDataSet(m_DataSet);
    if (!writer.WriteProject(m_LabelCollection)) {
        ErrorReporter::Show(this, tr("Error writing label collection"), writer.GetMessage());
        return;
    }
    m_UnsavedSegments = false;
    statusBar()->showMessage(tr("Project exported: %1").arg(QFileInfo(path).fileName()), 8000);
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
        ErrorReporter::Show(this, tr("Error writing label collection"), writer.GetMessage());
        return;
    }
    statusBar()->showMessage(tr("Labels exported: %1").arg(QFileInfo(path).fileName()), 8000);
}

void MainWindow::showGroundTruith() { OpenToolWindow(QStringLiteral("Ground Truith Comparision")); }

void MainWindow::importLabels()
{
    if (!m_DataSet || !m_CutCollection || !m_LabelCollection)
        return;
    const QString path =
        ModalSeam::GetOpenFileName(this, tr("Open Ground Truith Data"), QString(), tr("Fauncraft (*.fcr)"));
    if (path.isEmpty())
        return;
    GroundTruithReader reader(path);
    reader.SetDataSet(m_DataSet);
    if (!reader.ReadFile()) {
        ShowReadError(reader.GetError());
        return;
    }
    // What comes from the project file is held by it; earlier changes that
    // no file holds stay unsaved.
    const bool unsaved = m_UnsavedSegments;
    const std::unique_ptr<GroundTruithBehaviorCollection> behaviors(reader.GetBehaviorCollection());
    const QStringList names = behaviors->GetBehaviorNames();

    // A name the data set already has as a group (the reader folds case)
    // adds to that group: a project read back into the data set it came
    // from must not double every group, nor its segments.
    QList<BehaviorLabel*> existing;
    for (const QString& name : names) {
        BehaviorLabel* found = nullptr;
        for (int i = 0; i < m_LabelCollection->GetBehaviorLabelCount() && !found; ++i) {
            BehaviorLabel* label = m_LabelCollection->GetBehaviorLabel(i);
            if (label->GetName().compare(name, Qt::CaseInsensitive) == 0)
                found = label;
        }
        existing.append(found);
    }
    const int lastRow = m_DataSet->GetItemCount() - 1;
    auto alreadyHeld = [lastRow](const BehaviorLabel* label, const GroundTruithBehavior* interval) {
        for (int k = 0; label && k < label->GetLabelCount(); ++k) {
            const CutSegment* segment = label->GetLabel(k)->GetCutSegment();
            // The project names the end by its row's time, so a segment that
            // ends at the row count comes back ending at the last row.
            if (segment->GetStart() == interval->GetStart()
                && std::min(segment->GetEnd(), lastRow) == interval->GetEnd())
                return true;
        }
        return false;
    };

    // The one segment holding the rows from start to end, or null.
    auto holding = [this](int start, int end) -> CutSegment* {
        int i = 0;
        for (CutSegment* segment = m_CutCollection->GetSegmentAt(start, &i); segment && segment->GetStart() <= start;
             segment = m_CutCollection->GetSegment(++i))
            if (segment->GetEnd() >= end)
                return segment;
        return nullptr;
    };

    // Every interval becomes a segment first, so that the tabs made below
    // show each label's segments at once. Cutting inside a labelled
    // segment, a result or a segment this import made would take rows from
    // it, so such a record is left out and counted.
    QList<QList<CutSegment*>> segments;
    QSet<const CutSegment*> made;
    int crossing = 0;
    int inLabelled = 0;
    for (int n = 0; n < names.size(); ++n) {
        QList<CutSegment*> cut;
        for (const GroundTruithBehavior* interval : *behaviors->GetBehaviors(names.at(n))) {
            if (alreadyHeld(existing.at(n), interval))
                continue;
            const CutSegment* host = holding(interval->GetStart(), interval->GetEnd());
            if (!host) {
                ++crossing;
                continue;
            }
            if (host->GetState() != CutSegment::UNLABELED || made.contains(host)) {
                ++inLabelled;
                continue;
            }
            if (CutSegment* segment =
                    m_CutCollection->InsertCut(interval->GetStart(), interval->GetEnd(), CutSegment::UNLABELED)) {
                cut.append(segment);
                made.insert(segment);
            } else {
                ++crossing;
            }
        }
        segments.append(cut);
    }
    m_LinePlotWidget->UpdateCutViz();
    m_OverviewWidget->UpdateLabels();

    QList<BehaviorLabel*> labels;
    for (int n = 0; n < names.size(); ++n) {
        BehaviorLabel* label = existing.at(n);
        if (!label)
            label = m_LabeledDataTab->AddGroup(names.at(n));
        labels.append(label);
    }
    for (int i = 0; i < names.size(); ++i) {
        BehaviorLabel* label = labels.at(i);
        if (!label || segments.at(i).isEmpty())
            continue;
        // One batch per label: a project of thousands of segments fills its
        // tab in one go rather than one row at a time.
        label->LabelSegments(segments.at(i));
    }
    m_UnsavedSegments = unsaved;
    RefreshSegmentViews();
    int read = 0;
    for (const QList<CutSegment*>& cut : segments)
        read += cut.size();
    statusBar()->showMessage(tr("Project imported: %1 (%2 labels, %3 segments)")
                                 .arg(QFileInfo(path).fileName())
                                 .arg(names.size())
                                 .arg(read),
                             8000);

    QStringList dropped;
    if (reader.GetDropped().Total() > 0)
        dropped << reader.GetDroppedText();
    if (crossing > 0)
        dropped << tr("%n record(s) could not be cut: they reach across the boundary of a segment.", nullptr, crossing);
    if (inLabelled > 0)
        dropped << tr("%n record(s) left out: they lie in a segment that is labelled or a search result already.",
                      nullptr, inLabelled);
    if (!dropped.isEmpty())
        ModalSeam::Information(this, tr("Import Project"), dropped.join(QLatin1Char('\n')));
}
