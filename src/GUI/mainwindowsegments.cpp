// The slots of the main window that act on the segments of the labelling
// strip and keep the strip, scroll bar, zoom and overview in step.
#include "mainwindow.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "CutHandler/Widgets/cutautomationdialogs.h"
#include "CutHandler/cutcollection.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/TemplateWizard/templatewizard.h"
#include "DataMiningTools/TemplateMatcher/Widgets/templatedialog.h"
#include "GUI/behaviorselectiondialog.h"
#include "GUI/classwidget.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/overviewtimelinewidget.h"
#include "GUI/resultwidget.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"

#include <QDebug>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <algorithm>
#include <memory>

void MainWindow::ShowNoDataMessage()
{
    ErrorReporter::Show(this, tr("Error - No Data Set"),
                        tr("Invalid Data Set. Please load a valid data set into the application."));
}

void MainWindow::ShowSelectionMessage()
{
    ErrorReporter::Show(this, tr("Error - Invalid Selection"),
                        tr("Invalid Selection. Please make a valid selection on the graph."));
}

void MainWindow::RefreshSegmentViews()
{
    m_LinePlotWidget->UpdateCutViz();
    m_OverviewWidget->UpdateLabels();
}

bool MainWindow::CheckSegmentData()
{
    if (m_DataSet && m_CutCollection)
        return true;
    ShowNoDataMessage();
    return false;
}

bool MainWindow::CursorRow(int& row)
{
    if (m_LinePlotWidget->GetCursorIndex(row))
        return true;
    ShowSelectionMessage();
    return false;
}

void MainWindow::ReleaseSegment(CutSegment* segment)
{
    if (m_LabelCollection->ReleaseSegment(segment) == LabelCollection::Holder::Results)
        m_ResultWidget->RemoveSegment(segment);
}

void MainWindow::cutGraph()
{
    if (!CheckSegmentData())
        return;
    int from = 0;
    int to = 0;
    int row = 0;
    if (m_LinePlotWidget->GetSelectionRange(from, to)) {
        // The strip hands the rows over in order; a refused cut (a range
        // across a boundary) changes nothing and is not reported.
        if (m_CutCollection->InsertCut(from, to, CutSegment::UNLABELED))
            MarkSegmentsChanged();
        qDebug() << "from index: " << from << "to index: " << to;
    } else if (CursorRow(row)) {
        if (m_CutCollection->InsertCut(row, CutSegment::UNLABELED))
            MarkSegmentsChanged();
    } else {
        return;
    }
    RefreshSegmentViews();
    m_LinePlotWidget->ClearSelection();
    m_LinePlotWidget->update();
}

void MainWindow::mergeCuts()
{
    if (!CheckSegmentData())
        return;
    int from = 0;
    int to = 0;
    if (!m_LinePlotWidget->GetSelectionRange(from, to)) {
        ShowSelectionMessage();
        return;
    }
    // A label or the results panel must not keep listing a segment that
    // left the collection, nor show a survivor at its old rows.
    SegmentChanges changes;
    m_CutCollection->MergeCuts(from, to, &changes);
    if (!changes.removed.isEmpty() || !changes.resized.isEmpty())
        MarkSegmentsChanged();
    for (CutSegment* segment : qAsConst(changes.removed))
        ReleaseSegment(segment);
    bool labelsMoved = false;
    bool resultsMoved = false;
    for (const CutSegment* segment : qAsConst(changes.resized)) {
        labelsMoved |= segment->GetState() == CutSegment::LABELED;
        resultsMoved |= segment->GetState() == CutSegment::RESULT;
    }
    if (labelsMoved)
        m_LabeledDataTab->RefreshGroups();
    if (resultsMoved)
        m_ResultWidget->ClearAndUpdateSegments();
    RefreshSegmentViews();
}

void MainWindow::showSegment()
{
    int row = 0;
    if (!CheckSegmentData() || !CursorRow(row))
        return;
    // Showing the segment in its label tab is not settled; the request only
    // checks that there is one.
    int index = 0;
    m_CutCollection->GetSegmentAt(row, &index);
}

bool MainWindow::RemoveResultSegment(CutSegment* segment)
{
    // Only a result that really left the collection leaves the results
    // panel: one whose removal is refused (a result next to another result)
    // stays a result and keeps its row there.
    if (!m_CutCollection->RemoveSegment(segment))
        return false;
    m_ResultWidget->RemoveSegment(segment);
    return true;
}

void MainWindow::deleteSegment()
{
    if (!CheckSegmentData())
        return;
    int from = 0;
    int to = 0;
    int row = 0;
    QList<CutSegment*> segments;
    if (m_LinePlotWidget->GetSelectionRange(from, to)) {
        segments = m_CutCollection->GetSegmentsInRange(from, to);
        if (segments.isEmpty())
            return;
    } else if (CursorRow(row)) {
        int index = 0;
        CutSegment* segment = m_CutCollection->GetSegmentAt(row, &index);
        if (!segment) {
            qDebug() << "No cut found";
            return;
        }
        segments.append(segment);
    } else {
        return;
    }
    // Deleting a labelled segment unlabels it; a result is joined into its
    // neighbours. Labels go first, so a result joins neighbours already
    // unlabelled.
    QList<CutSegment*> results;
    for (CutSegment* segment : qAsConst(segments)) {
        if (segment->GetState() != CutSegment::UNLABELED)
            MarkSegmentsChanged();
        if (m_LabelCollection->ReleaseSegment(segment) == LabelCollection::Holder::Results)
            results.append(segment);
    }
    for (CutSegment* segment : qAsConst(results))
        RemoveResultSegment(segment);
    RefreshSegmentViews();
}

void MainWindow::moveSegment()
{
    int row = 0;
    if (!CheckSegmentData() || !CursorRow(row))
        return;
    int index = 0;
    CutSegment* segment = m_CutCollection->GetSegmentAt(row, &index);
    if (!segment)
        return;
    // The chooser needs a label to offer.
    if (!m_LabelCollection || m_LabelCollection->GetBehaviorLabelCount() == 0) {
        ErrorReporter::Show(this, tr("Move Segment"), tr("Error: No behavior collections present."));
        return;
    }
    BehaviorLabel* target = BehaviorSelectionDialog::Choose(this, tr("Select Behavior"), m_LabelCollection);
    if (!target)
        return;
    ReleaseSegment(segment);
    target->LabelSegment(segment);
    MarkSegmentsChanged();
    RefreshSegmentViews();
}

void MainWindow::searchSegment()
{
    std::unique_ptr<PatternsDataObject> pattern(saveSegment());
    if (!pattern)
        return;
    TemplateWizard wizard(m_DataSet, m_CutCollection, CutSegment::UNLABELED, pattern.get());
    if (ModalSeam::Exec(&wizard) != QDialog::Accepted)
        return;
    MarkSegmentsChanged();
    m_ResultWidget->ClearAndUpdateSegments();
    RefreshSegmentViews();
}

void MainWindow::ZoomOnRegion(int fromTime, int toTime)
{
    TimeAxis* axis = m_LinePlotWidget->GetTimeAxis();
    if (!axis || !m_DataSet)
        return;
    if (fromTime > toTime)
        std::swap(fromTime, toTime);
    const int w = m_ScrollArea->width();
    // A region of no rows has no width to fill the view with.
    if (toTime == fromTime || w <= 0)
        return;
    const double r = double(w) / double(toTime - fromTime);
    // No wider than the zoom control can show, so the width stays an int.
    const double widest = double(w) * m_ZoomWidget->GetSlider()->maximum();
    const int width = int(std::min(double(m_DataSet->GetItemCount()) * r, widest));
    m_LinePlotWidget->SetSize(width, StripHeight());
    m_ZoomWidget->GetSlider()->setValue(width / w);
    updateSelection();
    QScrollBar* bar = m_ScrollArea->horizontalScrollBar();
    const double stripWidth = double(std::max(1, m_LinePlotWidget->width()));
    const double middle =
        (TimeAxis::SafeTruncate(axis->IndexToPixel(fromTime)) + TimeAxis::SafeTruncate(axis->IndexToPixel(toTime)))
        * 0.5;
    bar->setValue(TimeAxis::SafeTruncate(middle * (double(bar->maximum()) / stripWidth)));
}

void MainWindow::showRange(int fromTime, int toTime)
{
    TimeAxis* axis = m_LinePlotWidget->GetTimeAxis();
    if (!axis)
        return;
    const float middle = (axis->IndexToPixel(fromTime) + axis->IndexToPixel(toTime)) * 0.5f;
    m_ScrollArea->horizontalScrollBar()->setValue(TimeAxis::SafeTruncate(double(middle) - axis->GetStartPoint().x()));
}

void MainWindow::hideShowLabeledData(bool show)
{
    m_LinePlotWidget->ShowLabeledData(show);
}
QString MainWindow::CutCancelledText(int id)
{
    return tr("%1 cancelled: no cut was made.").arg(CutAutomation::GetMethodName(id));
}

void MainWindow::cutAutomationAttribute(int id)
{
    if (!m_DataSet || !m_CutCollection || RefusedWhileBusy(CutAutomation::GetMethodName(id)))
        return;
    CutAutomationDialogs automation;
    automation.SetDataSet(m_DataSet);
    automation.SetCutCollection(m_CutCollection);
    if (!automation.GenerateCuts(id, this)) {
        ErrorReporter::Show(this, tr("Error Generating Cuts"), tr("Error: ") + automation.GetError());
        return;
    }
    // A run stopped while it measured says so, as Save and the motif search
    // say theirs, so that an empty status bar is not taken for a run that
    // found nothing; a parameter dialog closed with Cancel ran nothing.
    if (automation.WasCancelled()) {
        if (!automation.WasCancelledAtDialog())
            statusBar()->showMessage(CutCancelledText(id));
        return;
    }
    // The strip may show too little to tell: the count (or why there is
    // none) goes to the status bar.
    const QString method = CutAutomation::GetMethodName(id);
    const int made = automation.GetInsertedCount();
    if (made > 0) {
        MarkSegmentsChanged();
        RefreshSegmentViews();
        QString text = tr("%1: %n cut(s) made.", nullptr, made).arg(method);
        if (automation.GetKeptCount() > 0)
            text += tr(" %n position(s) inside labelled segments or search results left uncut.", nullptr,
                       automation.GetKeptCount());
        // Cuts made on the few rows a sparse channel gave a measure: the
        // rest of the data was not cut, and why.
        if (!automation.GetCoverageNote().isEmpty())
            text += QLatin1Char(' ') + automation.GetCoverageNote();
        statusBar()->showMessage(text);
    } else {
        statusBar()->showMessage(tr("%1 made no cut: %2.").arg(method, automation.GetNoCutReason()));
    }
}

PatternsDataObject* MainWindow::saveSegment()
{
    if (!CheckSegmentData())
        return nullptr;
    int from = 0;
    int to = 0;
    int cursor = 0;
    if (!m_LinePlotWidget->GetSelectionRange(from, to)) {
        if (!CursorRow(cursor))
            return nullptr;
        CutSegment* segment = m_CutCollection->GetSegmentAt(cursor, nullptr);
        if (!segment)
            return nullptr;
        from = segment->GetStart();
        to = segment->GetEnd();
    }
    // A segment of its own, outside the collection: the dialog only reads its rows.
    CutSegment selection(from, to);
    TemplateDialog dialog(m_DataSet, &selection, this);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return nullptr;
    return dialog.GetPattern();
}

void MainWindow::addTemplateForm()
{
    if (!m_DataSet)
        return;
    int from = 0;
    int to = 0;
    if (!m_LinePlotWidget->GetSelectionRange(from, to) || to <= from) {
        ErrorReporter::Show(this, tr("Error - Invalid Selection"),
                            tr("Invalid selection made. Please make a valid selection on the time-series graph."));
        return;
    }
    qDebug() << "toIndex " << to << from;
    CutSegment selection(from, to);
    TemplateDialog dialog(m_DataSet, &selection, this);
    ModalSeam::Exec(&dialog);
}
