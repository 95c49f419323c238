/*
 * Searches the first column of a data set for recurring stretches, lists them as candidate rows to
 * edit, and moves accepted ones as tiles into a graphics scene. A run goes from the form through
 * m_Search into m_Candidates; RebuildRows then filters, sorts and hands the candidates to the
 * model, whose rows the delegate paints. The motifs hang on m_Pool as QObject children, while
 * collection, model and tiles share plain pointers to them. So a step that makes motifs has to
 * give them that parent, and the model must let go of motifs before a step that may delete them.
 */
#include "Motifs/Widgets/motifwindow.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/backgroundwork.h"
#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/progressdialogreporter.h"
#include "Common/workinprogress.h"
#include "Common/Widgets/typedspinbox.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/datareading.h"
#include "DataHandler/dataset.h"
#include "GUI/classwidget.h"
#include "LabelHandler/behaviorlabel.h"
#include "Motifs/Utilities/MotifScene/motifgraphicsitem.h"
#include "Motifs/Utilities/MotifScene/motifscene.h"
#include "Motifs/Utilities/MotifWizard/similiarmotifwizard.h"
#include "Motifs/Utilities/motifinstancelineplotwidget.h"
#include "Motifs/Widgets/motifcandidatelistwidget.h"
#include "Motifs/Widgets/motifinstancepushbutton.h"
#include "Motifs/motifcandidatemodel.h"
#include "Motifs/motifcollection.h"
#include "Motifs/motifinstance.h"
#include "Motifs/motifsorter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

MotifInstancePushButton* MotifButtonOf(QObject* sender)
{
    return qobject_cast<MotifInstancePushButton*>(sender);
}

QLabel* MotifFormLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Hands one phase of a longer run to a reporter without closing it: the
// search and the rows it makes share one dialog.
class PhaseReporter : public ProgressReporter
{
public:
    explicit PhaseReporter(ProgressReporter& outer)
        : m_Outer(outer)
    {
    }
    void Start(const QString& label, qint64 maximum) override { m_Outer.Start(label, maximum); }
    void Update(qint64 value) override { m_Outer.Update(value); }
    // Left empty so that the end of one phase does not close the dialog; ComputeMotifs calls
    // Finish on the outer reporter itself once the rows are in.
    void Finish() override {}
    bool Cancelled() const override { return m_Outer.Cancelled(); }
    bool Idle() override { return m_Outer.Idle(); }

private:
    ProgressReporter& m_Outer;
};

// Rows between two progress updates of the row rebuild.
const int kRowsPerUpdate = 1024;

} // namespace

// CreateForm has to run before the search is wired up, because it creates m_Scene.
MotifWindow::MotifWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_Candidates(new MotifCollection())
    , m_Pool(new QObject())
{
    setWindowTitle(tr("Motif Finder"));
    CreateForm();
    // Room for the parameter form, a few candidate rows and the scene
    // beside them; the form's own size would cut the button texts.
    resize(1100, 750);
    // "Search on Accept:" and a tile's "More" both run the similar-motif wizard.
    m_SimilarSearch = [](MotifWindow* window, MotifInstance* motif) {
        SimiliarMotifWizard::Run(window->m_Scene, window->m_CutCollection, window->m_DataSet, motif, window);
    };
    m_Scene->SetMotifSearch([this](MotifScene* scene, MotifInstance* motif) {
        SimiliarMotifWizard::Run(scene, m_CutCollection, m_DataSet, motif, nullptr);
    });
}

// The model is a child object of the window and would be deleted only after the members, m_Pool
// and its motifs included.
MotifWindow::~MotifWindow()
{
    // The rows point at the pooled motifs: they go first.
    m_Model->Clear();
}

void MotifWindow::CreateForm()
{
    auto* splitter = new QSplitter(this);
    setCentralWidget(splitter);

    auto* left = new QWidget();
    left->setMaximumWidth(500);
    left->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    auto* leftLayout = new QVBoxLayout(left);

    auto* group = new QGroupBox(tr("Motif Parameters"));
    auto* grid = new QGridLayout(group);
    // A window or step of 0 has no sound search (no template, a seed loop
    // that never advances): both start at 1.
    m_WindowSize = new TypedSpinBox();
    m_WindowSize->setRange(1, 10000);
    m_WindowSize->setValue(300);
    m_OverlapSize = new TypedSpinBox();
    m_OverlapSize->setRange(1, 10000);
    m_OverlapSize->setValue(300);
    m_Threshold = new ExactSpinBox();
    m_Threshold->SetFixedDecimals(2);
    m_Threshold->setRange(0.0, 1.0);
    m_Threshold->setSingleStep(0.01);
    m_Threshold->setValue(0.80);
    m_SearchOnAccept = new QCheckBox();
    grid->addWidget(MotifFormLabel(tr("Window Size:")), 0, 0);
    grid->addWidget(m_WindowSize, 0, 1);
    grid->addWidget(MotifFormLabel(tr("Overlap Size:")), 0, 2);
    grid->addWidget(m_OverlapSize, 0, 3);
    grid->addWidget(MotifFormLabel(tr("Threshold:")), 1, 0);
    grid->addWidget(m_Threshold, 1, 1);
    grid->addWidget(MotifFormLabel(tr("Search on Accept:")), 1, 2);
    grid->addWidget(m_SearchOnAccept, 1, 3);
    auto* compute = new QPushButton(tr("Compute Motifs"));
    auto* minimise = new QPushButton(tr("Minimise Overlapping"));
    auto* add = new QPushButton(tr("Add Classifications"));
    // The buttons share a row of their own: in the form's columns, under
    // the narrow boxes, their texts were cut.
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    for (QPushButton* button : {compute, minimise, add})
        buttons->addWidget(button);
    grid->addLayout(buttons, 2, 0, 1, 4);
    connect(compute, &QPushButton::clicked, this, &MotifWindow::ComputeMotifs);
    connect(minimise, &QPushButton::clicked, this, &MotifWindow::minimiseClassifications);
    connect(add, &QPushButton::clicked, this, &MotifWindow::generateClassifications);
    leftLayout->addWidget(group);

    // The rows: a list whose delegate paints the rows on screen.
    auto* rowsWidget = new QWidget();
    auto* rowsWidgetLayout = new QVBoxLayout(rowsWidget);
    rowsWidgetLayout->setContentsMargins(0, 0, 0, 0);
    auto* orderForm = new QFormLayout();
    m_OrderBox = new QComboBox();
    m_OrderBox->setMaximumWidth(120);
    m_OrderBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    // The position of an entry is the order number that orderingChanged stores and RebuildRows
    // passes to MotifSorter, so the entries have to be added in that numbering.
    for (int order = 0; order < 4; ++order)
        m_OrderBox->addItem(MotifSorter::GetOrderName(order));
    m_OrderBox->setCurrentIndex(0);
    connect(m_OrderBox, QOverload<int>::of(&QComboBox::activated), this, &MotifWindow::orderingChanged);
    orderForm->addRow(tr("Motif Order:"), m_OrderBox);
    rowsWidgetLayout->addLayout(orderForm);
    m_Model = new MotifCandidateModel(this);
    m_Delegate = new MotifCandidateDelegate(m_Model, this);
    m_List = new MotifCandidateView();
    m_List->setModel(m_Model);
    m_List->SetDelegate(m_Delegate);
    connect(m_List, &MotifCandidateView::ButtonClicked, this, &MotifWindow::rowButtonClicked);
    connect(m_Model, &QAbstractItemModel::rowsRemoved, this, &MotifWindow::listChanged);
    connect(m_Model, &QAbstractItemModel::rowsInserted, this, &MotifWindow::listChanged);
    connect(m_Model, &QAbstractItemModel::modelReset, this, &MotifWindow::listChanged);
    rowsWidgetLayout->addWidget(m_List, 1);
    leftLayout->addWidget(rowsWidget, 1);
    splitter->addWidget(left);

    auto* right = new QMainWindow();
    m_Scene = new MotifScene(nullptr, nullptr);
    // A QGraphicsView does not own its scene, so the window becomes the parent that deletes it.
    m_Scene->setParent(this);
    m_View = new QGraphicsView(m_Scene);
    m_View->setGeometry(100, 100, 400, 200);
    m_View->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    m_View->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    right->setCentralWidget(m_View);
    QToolBar* tools = right->addToolBar(tr("Tools"));
    tools->addWidget(new QLabel(tr("Scale:   ")));
    m_ScaleBox = new QComboBox();
    m_ScaleBox->addItems({tr("Fit all"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                          QStringLiteral("125%"), QStringLiteral("150%"), QStringLiteral("175%"),
                          QStringLiteral("200%")});
    connect(m_ScaleBox, &QComboBox::textActivated, this, &MotifWindow::sceneScaleChanged);
    tools->addWidget(m_ScaleBox);
    tools->addWidget(new QLabel(QStringLiteral("   ")));
    auto* exportButton = new QPushButton(tr("Export Classifications"));
    connect(exportButton, &QPushButton::clicked, this, &MotifWindow::exportClassifications);
    tools->addWidget(exportButton);
    tools->addWidget(new QLabel(QStringLiteral("   ")));
    auto* concatenate = new QPushButton(tr("Concatinate Motifs"));
    concatenate->setObjectName(QStringLiteral("concatinateButton"));
    connect(concatenate, &QPushButton::clicked, m_Scene, &MotifScene::ConcatinateMotifs);
    tools->addWidget(concatenate);
    splitter->addWidget(right);
}

// The cached pictures go because they were drawn from the old data. m_Search is not touched: it
// gets the data set when ComputeMotifs prepares it.
void MotifWindow::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    m_Model->SetDataSet(data);
    m_Scene->SetDataSet(data);
    m_Delegate->ClearCache();
    m_List->viewport()->update();
}

void MotifWindow::SetCutCollection(CutCollection* cuts)
{
    m_CutCollection = cuts;
    m_Scene->SetCutCollection(cuts);
}

void MotifWindow::ShowError(const QString& title, const QString& text)
{
    ErrorReporter::Show(this, title, text);
}

int MotifWindow::RowCount() const
{
    return m_DataSet ? m_DataSet->GetItemCount() : 0;
}

// Gives the pool ownership of candidates that have no parent yet; the others keep theirs, so a
// repeated call changes nothing. It follows a search, an overlap split and a minimisation, the
// steps that may bring in motifs without a parent.
void MotifWindow::AdoptCandidates()
{
    for (MotifInstance* motif : m_Candidates->GetMotifs())
        if (!motif->parent())
            motif->setParent(m_Pool.get());
}

// Works on the series that ComputeMotifs last prepared, but with the threshold the box holds now,
// which may differ from the one that search ran with.
MotifInstance* MotifWindow::FindOccurrences(int centre)
{
    return m_Search.FindOccurrences(centre, m_Threshold->value());
}

QString MotifWindow::SearchRunningText()
{
    return tr("A search is running: cancel it or wait until it ends before you start another.");
}

// Checks the input, prepares the series in the background, searches, then swaps the candidates and
// rebuilds the rows. A failure in either search step returns before the swap, so the old
// candidates and rows stay. After a cancel the swap still happens with what was found up to then,
// which is nothing if the cancel came during the preparation.
void MotifWindow::ComputeMotifs()
{
    // The search's state (series, transforms, threads) is one per window: a
    // second start from inside the first one's wait (while it cancels, say)
    // would make it anew under the running search.
    if (m_Computing) {
        ShowStatus(SearchRunningText());
        return;
    }
    if (TypedBox::ReportFirstRefusal(this, tr("Error")))
        return;
    m_MissingNote.clear();
    if (!m_DataSet || m_DataSet->GetItemCount() == 0) {
        ShowError(tr("Error - No Data Set"),
                  tr("Invalid Data Set. Please load a valid data set into the application."));
        return;
    }
    // One dialog for the search and the rows: Cancel stops the search and
    // keeps what it found so far. It shows before the series is prepared,
    // which takes a while over a week of rows (on a thread of its own, so
    // the window answers meanwhile, and asking between stretches of rows
    // whether to stop).
    m_Computing = true;
    // Declared before the hold, the reading and the dialog, so it is destroyed after them: a new
    // search can start only once all three are gone.
    const auto ended = qScopeGuard([this]() { m_Computing = false; });
    // Held for the whole run, whatever shows its progress: the data set,
    // its segments and this window stay until it ends.
    const WorkInProgress::Hold hold(tr("Motif Progress"));
    // The search reads the first column: the data set keeps it meanwhile.
    const DataReading reading(m_DataSet, tr("Motif Progress"), {0});
    ProgressDialogReporter dialog(this, {tr("Motif Progress"), tr("Cancel")});
    ProgressReporter& progress = m_Progress ? *m_Progress : static_cast<ProgressReporter&>(dialog);
    PhaseReporter phase(progress);
    // The rows on screen are about to be replaced: their pictures are not
    // drawn on meanwhile, so the turns of the event loop stay short.
    m_Delegate->SetDrawingPaused(true);
    const auto resume = qScopeGuard([this]() { m_Delegate->SetDrawingPaused(false); });
    const int window = m_WindowSize->value();
    // Half a window, rounded down, is left off at the end and is also the first number shown:
    // 10000 rows and a window of 300 give "Processing 150 of 9850".
    const int total = m_DataSet->GetItemCount() - window / 2;
    progress.Start(tr("Processing %1 of %2").arg(window / 2).arg(total), total);
    bool prepared = false;
    // prepared is filled by reference from the background work and read right after, so this
    // relies on Run returning only when the work has ended.
    BackgroundWork::Run(&phase,
                        [&](ProgressReporter& relay) { prepared = m_Search.Prepare(m_DataSet, window, &relay); });
    bool cancelled = progress.Cancelled();
    if (!prepared && !cancelled) {
        progress.Finish();
        ShowError(tr("Error"), tr("Error: ") + m_Search.GetError());
        return;
    }
    std::vector<MotifInstance*> found;
    // A false return counts as an error only if the flag shows no cancel; after a cancel the
    // motifs already in found go on to the list.
    if (!cancelled && !m_Search.Run(m_OverlapSize->value(), m_Threshold->value(), &phase, found, &cancelled, true)
        && !cancelled) {
        progress.Finish();
        ShowError(tr("Error"), tr("Error: ") + m_Search.GetError());
        return;
    }
    // listChanged stays quiet while the rows are replaced, so the search's own message below is
    // the one shown.
    m_Searching = true;
    // The previous candidates stay in the pool: accepted ones live on as tiles.
    m_Candidates.reset(new MotifCollection());
    for (MotifInstance* motif : found)
        m_Candidates->AddMotif(motif);
    AdoptCandidates();
    // Until this call the model still points at the previous candidates, which is a further reason
    // for those to stay alive in the pool.
    RebuildRows(&phase);
    progress.Finish();
    m_Searching = false;
    const int count = int(found.size());
    m_MissingNote = MissingSamplesText(m_Search.GetLeftOutWindows(), m_Search.SeedCount(1));
    // An empty list would otherwise look like a search that did not run.
    QString message;
    if (cancelled)
        message = tr("Search cancelled: %n candidate motif(s) found before the cancel.", nullptr, count);
    else if (count == 0)
        message = NoMotifsText();
    else
        message = tr("%n candidate motif(s) found.", nullptr, count);
    ShowStatus(message);
}

// The note on left-out windows is added to each message until the next search clears it, so it
// also stands behind the counts that listChanged shows.
void MotifWindow::ShowStatus(const QString& message)
{
    statusBar()->showMessage(m_MissingNote.isEmpty() ? message : message + QLatin1Char(' ') + m_MissingNote);
}

QString MotifWindow::MissingSamplesText(int leftOut, int windows)
{
    if (leftOut <= 0)
        return QString();
    if (leftOut >= windows)
        return tr("All %1 windows hold missing samples (values that are not numbers): none could be a seed or an "
                  "occurrence.")
            .arg(windows);
    return tr("%1 of %2 windows hold missing samples (values that are not numbers) and were left out: none is a "
              "seed or an occurrence.")
        .arg(leftOut)
        .arg(windows);
}

// Counts the model's rows and not m_Candidates, since candidates without occurrences stay in the
// collection but get no row.
void MotifWindow::listChanged()
{
    if (m_Searching)
        return;
    const int rows = m_Model->rowCount();
    if (rows == 0)
        ShowStatus(tr("No candidate motif left in the list."));
    else
        ShowStatus(tr("%n candidate motif(s) in the list.", nullptr, rows));
}

QString MotifWindow::NoMotifsText()
{
    return tr("No motifs found with these settings: no window recurs above the threshold.");
}

// Empties the layout from the front until takeAt returns null. With deleteWidgets false only the
// layout items go and the widgets stay.
void MotifWindow::ClearLayout(QLayout* layout, bool deleteWidgets)
{
    if (!layout)
        return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (deleteWidgets) {
            if (QWidget* widget = item->widget()) {
                // The row's own button may be the one whose click got us
                // here: it goes when its click has been handled.
                widget->hide();
                widget->deleteLater();
            }
        }
        if (QLayout* child = item->layout())
            ClearLayout(child, deleteWidgets);
        delete item;
    }
}

// Either pointer may be null, so callers can pass the result of GetPlot as it is. The plot is
// cleared first, or the new lines would join the old ones.
void MotifWindow::RedrawPlot(MotifInstanceLinePlotWidget* plot, MotifInstance* motif)
{
    if (!plot || !motif)
        return;
    plot->Clear();
    MotifInstanceLinePlotWidget::AddOccurrenceLines(*plot, m_DataSet, motif);
    plot->Redraw();
}

// A row can have two pictures, the painted one and the live plot over it; the model's change
// covers the first and RedrawPlot the second.
void MotifWindow::RedrawRow(MotifInstance* motif)
{
    m_Model->MotifChanged(motif);
    RedrawPlot(GetPlot(motif), motif);
}

bool MotifWindow::HasRow(MotifInstance* motif) const
{
    return m_Model->RowOf(motif) >= 0;
}

// Only the live row has a plot. The check for row >= 0 is needed because RowOf gives a negative
// number for a motif without a row and GetLiveRow gives -1 when no row is live; without it the two
// could match.
MotifInstanceLinePlotWidget* MotifWindow::GetPlot(MotifInstance* motif) const
{
    const int row = m_Model->RowOf(motif);
    return row >= 0 && row == m_List->GetLiveRow() ? m_List->GetLivePlot() : nullptr;
}

MotifInstanceLinePlotWidget* MotifWindow::OpenPlot(MotifInstance* motif)
{
    const int row = m_Model->RowOf(motif);
    return row >= 0 ? m_List->OpenLivePlot(row) : nullptr;
}

// Scrolls before measuring, because visualRect is in viewport coordinates and changes with the
// scroll position. An unknown text or a motif without a row gives a null rectangle.
QRect MotifWindow::GetRowButtonRect(MotifInstance* motif, const QString& text)
{
    const int row = m_Model->RowOf(motif);
    const int which = MotifCandidateDelegate::ButtonTexts().indexOf(text);
    if (row < 0 || which < 0)
        return QRect();
    const QModelIndex index = m_Model->index(row, 0);
    m_List->scrollTo(index);
    return MotifCandidateDelegate::ButtonRect(m_List->visualRect(index), which);
}

QList<MotifInstance*> MotifWindow::GetShownMotifs() const
{
    return m_Model->GetMotifs();
}

QString MotifWindow::GetRowCaption(MotifInstance* motif) const
{
    return m_Model->Caption(m_Model->RowOf(motif));
}

void MotifWindow::visClassifications()
{
    RebuildRows(nullptr);
}

// Skips candidates without occurrences, sorts the rest by the chosen order and gives them to the
// model. progress may be null, and calling Finish is left to the caller.
void MotifWindow::RebuildRows(ProgressReporter* progress)
{
    const QList<MotifInstance*> candidates = m_Candidates->GetMotifs();
    const int count = candidates.size();
    QList<MotifInstance*> shown;
    shown.reserve(count);
    for (int k = 0; k < count; ++k) {
        if (progress && k % kRowsPerUpdate == 0) {
            // The maximum is twice the candidate count, one half for collecting and one for the
            // rows. With 3000 candidates the updates are 0, 1024 and 2048 of 6000, and the next
            // phase begins at 3000.
            progress->Start(tr("Adding data item %1 of %2").arg(k).arg(count), 2 * count);
            progress->Update(k);
        }
        if (candidates.at(k)->GetInstanceCount() > 0)
            shown.append(candidates.at(k));
    }
    if (progress) {
        progress->Start(tr("Adding plot %1 of %2").arg(0).arg(shown.size()), 2 * count);
        progress->Update(count);
    }
    MotifSorter::SortMotifs(shown, m_OrderIndex, RowCount());
    // A row is a few words: its picture is drawn when it is first seen.
    m_Model->SetMotifs(shown);
}

// The number in which is the button's place from top to bottom, so the cases have to keep the
// order of MotifCandidateDelegate::ButtonTexts. A row without a motif is ignored.
void MotifWindow::rowButtonClicked(int row, int which)
{
    MotifInstance* motif = m_Model->MotifAt(row);
    if (!motif)
        return;
    switch (which) {
    case 0: AcceptRow(motif); break;
    case 1: RejectRow(motif); break;
    case 2: ExpandRow(motif); break;
    case 3: ResizeRow(motif); break;
    case 4: SplitRow(motif); break;
    default: break;
    }
}

// RemoveMotif takes the motif out of the collection without deleting it, which AcceptRow relies on
// too; the object lives on in the pool.
void MotifWindow::RejectRow(MotifInstance* motif)
{
    m_Candidates->RemoveMotif(motif);
    m_Model->Remove(motif);
}

void MotifWindow::rejectMotif(QObject* sender)
{
    if (MotifInstancePushButton* button = MotifButtonOf(sender))
        RejectRow(button->GetMotif());
}

void MotifWindow::ExpandRow(MotifInstance* motif)
{
    // A fifth of the length, rounded down: 302 gives 60 rows, and a length below 5 gives 0. The
    // first and last data rows are passed along as limits.
    const int rows = static_cast<int>(motif->GetLength() * 0.2);
    motif->Expand(0, RowCount() - 1, rows);
    RedrawRow(motif);
}

void MotifWindow::expandMotif(QObject* sender)
{
    if (MotifInstancePushButton* button = MotifButtonOf(sender))
        ExpandRow(button->GetMotif());
}

// Replaces the occurrences by the ranges selected in the live plot. Without a live plot on this
// row, or without a valid selection, nothing changes.
void MotifWindow::ResizeRow(MotifInstance* motif)
{
    MotifInstanceLinePlotWidget* plot = GetPlot(motif);
    if (!plot || !plot->GetPlotSelection().IsValid())
        return;
    const int last = RowCount() - 1;
    QList<MotifInstance::Range> ranges = plot->GetSelectedRanges();
    // Keeps the ranges inside the data: with 1000 rows, a range of -20 to 1010 becomes 0 to 999.
    for (MotifInstance::Range& range : ranges) {
        range.first = qBound(0, range.first, last);
        range.second = qBound(0, range.second, last);
    }
    if (ranges.isEmpty())
        return;
    motif->SetInstances(ranges);
    motif->SetLength(ranges.last().second - ranges.last().first);
    RedrawRow(motif);
    plot->ClearSelection();
}

void MotifWindow::resizeMotif(QObject* sender)
{
    if (MotifInstancePushButton* button = MotifButtonOf(sender))
        ResizeRow(button->GetMotif());
}

// Cuts each occurrence in three at the selection. Rows 100 to 399 with 200 to 299 selected give
// 100 to 199 for before, 200 to 299 for the motif itself and 300 to 399 for after. The motif
// object stays the same, so pointers to it, such as AcceptRow's, remain good.
void MotifWindow::SplitRow(MotifInstance* motif)
{
    MotifInstanceLinePlotWidget* plot = GetPlot(motif);
    if (!plot || !plot->GetPlotSelection().IsValid())
        return;
    // The three lists are read with one index, so entry j has to mean the same line in each. They
    // are taken before the redraw further down changes the plot.
    const QList<MotifInstance::Range> selected = plot->GetSelectedRanges();
    const QList<int> starts = plot->GetLineStarts();
    const QList<int> ends = plot->GetLineEnds();
    if (selected.isEmpty())
        return;
    const int last = RowCount() - 1;
    auto* before = new MotifInstance();
    auto* after = new MotifInstance();
    QList<MotifInstance::Range> middle;
    for (int j = 0; j < selected.size(); ++j) {
        const int a = qBound(0, selected.at(j).first, last);
        const int b = qBound(0, selected.at(j).second, last);
        // A piece that would end before it starts (a selection from a
        // line's first or to its last row) has no rows: it is left out.
        if (a - 1 >= starts.at(j))
            before->AddInstance(starts.at(j), a - 1);
        if (ends.at(j) >= b + 1)
            after->AddInstance(b + 1, ends.at(j));
        middle.append(qMakePair(a, b));
    }
    const MotifInstance::Range lastSelected = middle.last();
    // The lengths come from the last occurrence: a start of 100, a selection of 200 to 299 and an
    // end of 399 give both pieces 99.
    before->SetLength(lastSelected.first - starts.last() - 1);
    after->SetLength(ends.last() - lastSelected.second - 1);
    // Has to be worked out before SetLength below replaces the old length. A motif of length 299
    // gives 59.8, so a piece of length 99 is kept and one of 59 is deleted.
    const float least = float(motif->GetLength()) * 0.2f;
    for (MotifInstance* piece : {before, after}) {
        if (float(piece->GetLength()) > least && piece->GetInstanceCount() > 0) {
            piece->setParent(m_Pool.get());
            m_Candidates->AddMotif(piece);
        } else {
            delete piece;
        }
    }
    motif->SetInstances(middle);
    motif->SetLength(lastSelected.second - lastSelected.first);
    RedrawRow(motif);
    plot->ClearSelection();
    visClassifications();
}

void MotifWindow::splitMotif(QObject* sender)
{
    if (MotifInstancePushButton* button = MotifButtonOf(sender))
        SplitRow(button->GetMotif());
}

void MotifWindow::acceptMotif(QObject* sender)
{
    if (MotifInstancePushButton* button = MotifButtonOf(sender))
        AcceptRow(button->GetMotif());
}

// Asks first about a live selection, then about overlaps, and only then turns the candidate into a
// tile. Without a cut collection nothing happens.
void MotifWindow::AcceptRow(MotifInstance* motif)
{
    if (!motif || !m_CutCollection)
        return;
    const QString title = tr("Motif Options");
    MotifInstanceLinePlotWidget* plot = GetPlot(motif);
    if (plot && plot->GetPlotSelection().IsValid()) {
        const QString split = tr("Split Motif");
        const QString resize = tr("Resize Motif");
        bool ok = false;
        const QString choice = ModalSeam::GetItem(
            this, title, tr("Would you like to split or resize the current motif?: "), {split, resize}, 1, false, &ok);
        if (!ok)
            return;
        // A split rebuilds every row; from here on the motif's row is found
        // through the motif.
        if (choice == split)
            SplitRow(motif);
        else
            ResizeRow(motif);
    }
    // Asked before anything changes, so that Cancel leaves the motif a
    // candidate with its row.
    const QString splitOverlaps = tr("Split Overlapping Motifs");
    const QString removeOverlaps = tr("Remove Overlapping Motifs");
    bool ok = false;
    const QString choice =
        ModalSeam::GetItem(this, title, tr("Would you like to split or remove overlapping motifs?: "),
                           {splitOverlaps, removeOverlaps}, 1, false, &ok);
    // A split or resize done above is kept on Cancel; just the acceptance is called off.
    if (!ok)
        return;
    if (m_SearchOnAccept->isChecked() && m_SimilarSearch)
        m_SimilarSearch(this, motif);
    // The motif leaves the collection before the overlap step, so that step works on the other
    // candidates only.
    m_Candidates->RemoveMotif(motif);
    if (choice == splitOverlaps) {
        m_Candidates->SplitOverlappingWith(motif);
        AdoptCandidates();
    } else {
        // Thousands of candidates at a week of data: the window says it works.
        ProgressDialogReporter dialog(this, {tr("Motif Progress"), QString()});
        ProgressReporter& progress = m_Progress ? *m_Progress : static_cast<ProgressReporter&>(dialog);
        const QList<MotifInstance*> detached = m_Candidates->RemoveOverlappingWith(motif, &progress);
        m_Model->RemoveMotifs(detached);
    }
    // Every remaining row shows its candidate as the overlap step left it.
    m_Model->AllMotifsChanged();
    // The live plot keeps the lines it was given, so it is redrawn here as well. The accepted
    // motif is skipped, since its row goes at the end.
    if (MotifInstance* live = m_Model->MotifAt(m_List->GetLiveRow()))
        if (live != motif)
            RedrawPlot(m_List->GetLivePlot(), live);
    auto* tile = new MotifGraphicsItem(m_Scene, m_DataSet);
    tile->SetMotif(motif);
    m_Scene->AddMotif(tile);
    // From here on the motif is shown by its tile and no longer by the list, while the pool still
    // owns it.
    m_Model->Remove(motif);
}

// The algorithm is chosen by the entry's position, so items and the cases below have to keep the
// same order. Cancel returns before the model is cleared and leaves the rows as they are.
void MotifWindow::minimiseClassifications()
{
    const QStringList items{tr("Hybrid (Split + Merge Overlaps based on Coverage)"), tr("Split Overlapping"),
                            tr("Combine Classes Containing Overlapping"),
                            tr("Assign Overlapping Instance to One of Classes"), tr("Merge Overlapping Motifs")};
    bool ok = false;
    const QString choice =
        ModalSeam::GetItem(this, tr("Minimisation Algorithm"), tr("Algorithm: "), items, 1, false, &ok);
    if (!ok)
        return;
    // The rows point at candidates a minimisation may delete: they go first.
    m_Model->Clear();
    switch (items.indexOf(choice)) {
    case 0: m_Candidates->MinimiseHybrid(); break;
    case 1: m_Candidates->MinimiseSplit(); break;
    case 2: m_Candidates->MinimiseCombine(); break;
    case 3: m_Candidates->MinimiseAssign(); break;
    case 4: m_Candidates->MinimiseMerge(); break;
    default: break;
    }
    AdoptCandidates();
    visClassifications();
}

void MotifWindow::orderingChanged(int index)
{
    m_OrderIndex = index;
    visClassifications();
}

// Reads the part before the percent sign, so "75%" gives a scale of 0.75; a text that is not a
// number leaves the view alone.
void MotifWindow::sceneScaleChanged(const QString& text)
{
    const int percent = text.indexOf(QLatin1Char('%'));
    bool ok = false;
    const double number = (percent < 0 ? text : text.left(percent)).toDouble(&ok);
    if (!ok)
        return;
    const QTransform current = m_View->transform();
    const qreal dx = current.dx();
    const qreal dy = current.dy();
    // Reset first because scale multiplies onto the current transform: going from 50% to 150%
    // would otherwise give 75%. The shift is put back before scaling.
    m_View->resetTransform();
    m_View->translate(dx, dy);
    m_View->scale(number / 100.0, number / 100.0);
}

// Cuts a segment for an occurrence that lies within one unlabelled segment and gives it the label;
// the others are counted in m_LeftOut, which the callers set to 0 first. The callers also check
// that m_CutCollection is there.
void MotifWindow::LabelOccurrences(BehaviorLabel* label, MotifInstance* motif)
{
    for (const MotifInstance::Range& range : motif->GetInstances()) {
        int index = 0;
        CutSegment* holder = m_CutCollection->GetSegmentAt(range.first, &index);
        // Neighbours share their boundary row: the range may start the next one.
        if (holder && range.second > holder->GetEnd()) {
            // Say segments 0 to 500 and 500 to 900 share row 500. For an occurrence of 500 to 650
            // the lookup may give the first, which ends too early; the second starts at or before
            // 500 and is taken instead.
            CutSegment* next = m_CutCollection->GetSegment(index + 1);
            if (next && next->GetStart() <= range.first)
                holder = next;
        }
        // Cutting into a labelled segment would take rows from its label.
        if (!holder || holder->GetState() != CutSegment::UNLABELED || range.second > holder->GetEnd()) {
            ++m_LeftOut;
            continue;
        }
        CutSegment* segment = m_CutCollection->InsertCut(range.first, range.second, CutSegment::UNLABELED);
        if (!segment) {
            ++m_LeftOut;
            continue;
        }
        label->LabelSegment(segment);
    }
}

// Gives each candidate that has occurrences a label group of its own. The number is the
// candidate's position in the collection, so gaps can occur: if the second of three has no
// occurrences, the groups are Motif1 and Motif3.
void MotifWindow::generateClassifications()
{
    if (!m_CutCollection || !m_LabelCollection)
        return;
    m_LeftOut = 0;
    const QList<MotifInstance*> candidates = m_Candidates->GetMotifs();
    for (int k = 0; k < candidates.size(); ++k) {
        MotifInstance* motif = candidates.at(k);
        if (motif->GetInstanceCount() == 0 || !m_LabelTabs)
            continue;
        if (BehaviorLabel* label = m_LabelTabs->AddGroup(QStringLiteral("Motif") + QString::number(k + 1)))
            LabelOccurrences(label, motif);
    }
    if (m_LeftOut > 0)
        qDebug() << m_LeftOut << "occurrences lay in labelled segments or across a boundary and were left out";
    emit ClassificationsUpdated();
}

// Does for the accepted motifs, the tiles of the scene, what generateClassifications does for the
// candidates. The names have a space here, as in "Motif 1", which keeps them apart from "Motif1".
void MotifWindow::exportClassifications()
{
    if (!m_CutCollection)
        return;
    m_LeftOut = 0;
    const QList<MotifGraphicsItem*> tiles = m_Scene->GetMotifs();
    for (int k = 0; k < tiles.size(); ++k) {
        MotifInstance* motif = tiles.at(k)->GetMotif();
        if (!motif || !m_LabelTabs)
            continue;
        if (BehaviorLabel* label = m_LabelTabs->AddGroup(QStringLiteral("Motif ") + QString::number(k + 1)))
            LabelOccurrences(label, motif);
    }
    emit ClassificationsUpdated();
}
