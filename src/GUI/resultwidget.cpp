/*
 * Shows the segments in the RESULT state in a table and an overlay of curves, and lets the user
 * search for more, move them into a label or remove them. The cut collection decides what is a
 * result and the two views only mirror it, so code that changes a segment must also drop its rows
 * or rebuild them, then emit SegmentsUpdated for the listeners. All four searches pass through
 * OpenSearch, which takes its wizard from a factory table shared by all panels. Moving, removing
 * all and rebuilding do nothing until the data set, the labels and the cuts are all set.
 */
#include "resultwidget.h"

#include "Common/errorreporter.h"
#include "Common/modalseam.h"
#include "Common/resourcepaths.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/OrientationWizard/orientationwizard.h"
#include "DataMiningTools/RuleAssociationWizard/ruleassociationwizard.h"
#include "DataMiningTools/TemplateMatcher/TemplateWizard/templatewizard.h"
#include "DataMiningTools/ThresholdWizard/thresholdwizard.h"
#include "GUI/behaviorselectiondialog.h"
#include "GUI/resultsearchoptiondialog.h"
#include "GUI/segmentviewspanel.h"
#include "GUI/tableresultwidget.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "Visualizers/TimeIntensityGraph/multiplelineplotwidget.h"

#include <QAction>
#include <QComboBox>
#include <QDebug>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <array>

namespace {

// The enum value of a tool is its index here, so the values must stay within 0 to 3; a further
// tool needs a larger array and its own entry.
std::array<ResultWidget::SearchWizardFactory, 4> DefaultFactories()
{
    std::array<ResultWidget::SearchWizardFactory, 4> factories;
    factories[static_cast<size_t>(ResultWidget::SearchTool::Template)] =
        [](const ResultWidget::SearchRequest& request) -> QDialog* {
        return new TemplateWizard(request.data, request.cuts, CutSegment::SEGMENT_STATE(request.state), request.parent);
    };
    factories[static_cast<size_t>(ResultWidget::SearchTool::Threshold)] =
        [](const ResultWidget::SearchRequest& request) -> QDialog* {
        return new ThresholdWizard(request.data, request.cuts, CutSegment::SEGMENT_STATE(request.state),
                                   request.parent);
    };
    factories[static_cast<size_t>(ResultWidget::SearchTool::RuleAssociation)] =
        [](const ResultWidget::SearchRequest& request) -> QDialog* {
        return new RuleAssociationWizard(request.labels, request.data, request.cuts,
                                         CutSegment::SEGMENT_STATE(request.state), request.parent);
    };
    factories[static_cast<size_t>(ResultWidget::SearchTool::Orientation)] =
        [](const ResultWidget::SearchRequest& request) -> QDialog* {
        return new OrientationWizard(request.data, request.cuts, request.state, request.parent);
    };
    return factories;
}

// Built on first use and then kept for the life of the program, so a replaced factory applies to
// every ResultWidget, including those that already exist.
std::array<ResultWidget::SearchWizardFactory, 4>& Factories()
{
    static std::array<ResultWidget::SearchWizardFactory, 4> factories = DefaultFactories();
    return factories;
}

} // namespace

// An empty factory takes the tool out of use: HasSearchWizard then returns false and OpenSearch
// emits SearchUnavailable instead of opening a wizard.
void ResultWidget::SetSearchWizardFactory(SearchTool tool, SearchWizardFactory factory)
{
    Factories()[static_cast<size_t>(tool)] = std::move(factory);
}

bool ResultWidget::HasSearchWizard(SearchTool tool)
{
    return bool(Factories()[static_cast<size_t>(tool)]);
}

void ResultWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    FitToolBar();
}

// Tries the layouts from roomiest to tightest: text beside the icons, then text under them, both
// with the gaps shown, then the same two without gaps. If none fits, only the icons stay. It runs
// on each resize, so the text and gaps return when the panel widens.
void ResultWidget::FitToolBar()
{
    // The empty labels between the tools are only room; they give it up first.
    QList<QAction*> gaps;
    for (QAction* action : m_ToolBar->actions()) {
        auto* label = qobject_cast<QLabel*>(m_ToolBar->widgetForAction(action));
        if (label && label->text().isEmpty())
            gaps << action;
    }
    // Size hints depend on the button style, so measuring a style also applies it. The result is
    // the width of the bar on a single row: with margins of 4 and 4, a spacing of 2 and two
    // buttons of 80, it is 8 + 82 + 82 = 172. Hidden actions do not count, which is why the gaps
    // are shown or hidden before the call.
    const auto needed = [this](Qt::ToolButtonStyle style) {
        m_ToolBar->setToolButtonStyle(style);
        QLayout* layout = m_ToolBar->layout();
        const QMargins margins = layout ? layout->contentsMargins() : QMargins();
        const int spacing = layout ? layout->spacing() : 0;
        int width = margins.left() + margins.right();
        for (QAction* action : m_ToolBar->actions()) {
            if (!action->isVisible())
                continue;
            if (QWidget* widget = m_ToolBar->widgetForAction(action))
                width += widget->sizeHint().width() + spacing;
            else if (action->isSeparator())
                width += m_ToolBar->style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent) + spacing;
        }
        return width;
    };
    const int room = m_ToolBar->contentsRect().width();
    for (bool withGaps : {true, false}) {
        for (QAction* gap : qAsConst(gaps))
            gap->setVisible(withGaps);
        // The second style is measured only if the first is too wide, so on return the bar is left
        // in the style that fitted.
        if (needed(Qt::ToolButtonTextBesideIcon) <= room || needed(Qt::ToolButtonTextUnderIcon) <= room)
            return;
    }
    // The gaps are already hidden here, from the second pass of the loop.
    m_ToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

QString ResultWidget::SearchToolName(SearchTool tool)
{
    switch (tool) {
    case SearchTool::Template: return tr("Template Search");
    case SearchTool::Threshold: return tr("Threshold");
    case SearchTool::RuleAssociation: return tr("Rule Association");
    case SearchTool::Orientation: return tr("Orientation Search");
    }
    return QString();
}

// The table and the overlay come from the panel, so m_Panel must be declared before them in the
// class: members are initialised in declaration order, not in the order of this list.
ResultWidget::ResultWidget(QWidget* parent)
    : QFrame(parent)
    , m_ToolBar(new QToolBar(tr("Search Tools")))
    , m_Panel(new SegmentViewsPanel(tr("Results")))
    , m_Table(m_Panel->GetTable())
    , m_Overlay(m_Panel->GetOverlay())
    , m_MoveSelected(new QPushButton(tr("Move Selected")))
    , m_MoveAll(new QPushButton(tr("Move All")))
    , m_RemoveAll(new QPushButton(tr("Remove All")))
{
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* layout = new QVBoxLayout(this);

    m_ToolBar->setObjectName(QStringLiteral("Search Tools"));
    m_ToolBar->addSeparator();
    QAction* templateSearch =
        m_ToolBar->addAction(ResourcePaths::Icon(QStringLiteral("icons/wizard.png")), tr("Template Search"));
    connect(templateSearch, &QAction::triggered, this, &ResultWidget::openTemplateSearch);
    // FitToolBar recognises a gap by its empty text; a label with text would be kept and measured
    // like a tool.
    m_ToolBar->addWidget(new QLabel());
    QAction* threshold =
        m_ToolBar->addAction(ResourcePaths::Icon(QStringLiteral("icons/threshold.png")), tr("Threshold"));
    connect(threshold, &QAction::triggered, this, &ResultWidget::openThresholdSearch);
    m_ToolBar->addWidget(new QLabel());
    QAction* rules =
        m_ToolBar->addAction(ResourcePaths::Icon(QStringLiteral("icons/rule.png")), tr("Rule Association"));
    connect(rules, &QAction::triggered, this, &ResultWidget::openRuleAssociationSearch);
    m_ToolBar->addWidget(new QLabel());
    // The crystal-ball search has no other way in.
    QAction* orientation = m_ToolBar->addAction(ResourcePaths::Icon(QStringLiteral("icons/Light.png")),
                                                SearchToolName(SearchTool::Orientation));
    connect(orientation, &QAction::triggered, this, &ResultWidget::openOrientationSearch);
    m_ToolBar->addWidget(new QLabel());
    m_ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(m_ToolBar);

    m_Table->SetAcceptText(tr("Accept"));
    // Rejections from the table and from the overlay share one slot, which brings the other view
    // into line.
    connect(m_Table, &TableResultWidget::SegmentRejected, this, &ResultWidget::RejectFromView);
    connect(m_Table, &TableResultWidget::SegmentAccepted, this, &ResultWidget::acceptSegment);
    // A template search from a row's menu leaves new results to show.
    connect(m_Table, &TableResultWidget::NewResultsFound, this, [this] {
        ClearAndUpdateSegments();
        emit SegmentsUpdated();
    });
    // A resized result: its row and the strip show the new range.
    connect(m_Table, &TableResultWidget::RemoveAndAddAll, this, [this] {
        ClearAndUpdateSegments();
        emit SegmentsUpdated();
    });
    connect(m_Overlay, &MultipleLinePlotWidget::SegmentRejected, this, &ResultWidget::RejectFromView);

    auto* buttons = new QDialogButtonBox();
    buttons->addButton(m_MoveSelected, QDialogButtonBox::ActionRole);
    buttons->addButton(m_MoveAll, QDialogButtonBox::ActionRole);
    buttons->addButton(m_RemoveAll, QDialogButtonBox::ActionRole);
    connect(m_MoveSelected, &QPushButton::clicked, this, &ResultWidget::moveSelectedResults);
    connect(m_MoveAll, &QPushButton::clicked, this, &ResultWidget::moveAllResults);
    connect(m_RemoveAll, &QPushButton::clicked, this, &ResultWidget::removeAllResults);
    m_Panel->layout()->addWidget(buttons);
    layout->addWidget(m_Panel);
}

ResultWidget::~ResultWidget() = default;

// The result rows are not refilled here; that takes a call to ClearAndUpdateSegments once the
// labels and cuts are set too.
void ResultWidget::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    m_Overlay->SetDataSet(data);
    m_Table->SetDataSet(data);
    m_Panel->ListAttributes(data);
}

void ResultWidget::AddAttribute(const QString& name, int id)
{
    Q_UNUSED(id) // combo positions follow the data set's attribute order
    m_Panel->AddAttribute(name);
}

// Empties the views only: the segments stay results in the collection, and no signal is sent.
void ResultWidget::Clear()
{
    m_Table->Clear();
    m_Overlay->ClearLines();
}

// For a segment that another part of the program has already relabelled or removed. Only the views
// change here, not the collection.
void ResultWidget::RemoveSegment(CutSegment* segment)
{
    m_Table->RemoveSegment(segment);
    m_Overlay->RemoveCutSegment(segment);
    emit SegmentsUpdated();
}

bool ResultWidget::Ready() const
{
    return m_DataSet && m_LabelCollection && m_CutCollection;
}

QComboBox* ResultWidget::GetAttributeCombo() const
{
    return m_Panel->GetAttributeCombo();
}

QRadioButton* ResultWidget::GetTableButton() const
{
    return m_Panel->GetTableButton();
}

QRadioButton* ResultWidget::GetOverlayButton() const
{
    return m_Panel->GetOverlayButton();
}

QStackedWidget* ResultWidget::GetStack() const
{
    return m_Panel->GetStack();
}

void ResultWidget::SetCutCollection(CutCollection* cuts)
{
    m_CutCollection = cuts;
    m_Table->SetCutCollection(cuts);
}

// Rebuilds both views from the collection, in its order. It emits nothing, so a caller whose
// change also affects the strips must emit SegmentsUpdated itself.
void ResultWidget::ClearAndUpdateSegments()
{
    if (!Ready())
        return;
    Clear();
    // Each BeginBatch needs its EndBatch, so no return may be added between the two.
    m_Panel->BeginBatch();
    const int count = m_CutCollection->GetSegmentCount();
    for (int i = 0; i < count; ++i) {
        CutSegment* segment = m_CutCollection->GetSegment(i);
        if (segment->GetState() == CutSegment::RESULT)
            m_Panel->AddSegment(m_DataSet, segment, Qt::black);
    }
    m_Panel->EndBatch();
}

void ResultWidget::changeAttribute(int id)
{
    m_Panel->changeAttribute(id);
}

void ResultWidget::updateResultPlot()
{
    m_Panel->updateResultPlot();
}

void ResultWidget::acceptSegment(CutSegment* seg)
{
    Move(MoveKind::One, seg);
}

void ResultWidget::moveSelectedResults()
{
    Move(MoveKind::Selected, nullptr);
}

void ResultWidget::moveAllResults()
{
    Move(MoveKind::All, nullptr);
}

// Gathers the results, drops stale rows, asks for the label, takes the rows out of the views and
// only then labels the segments. Cancelling the choice leaves every segment as it was, although
// stale rows are gone by then.
void ResultWidget::Move(MoveKind kind, CutSegment* one)
{
    if (!Ready())
        return;
    if (m_LabelCollection->GetBehaviorLabelCount() == 0) {
        ErrorReporter::Show(this, tr("Move Labels"), tr("Error: No behavior collections present."));
        return;
    }
    QList<CutSegment*> segments;
    if (kind == MoveKind::One) {
        // A null segment leaves the list empty, and the check for empty results further down ends
        // the move.
        if (one)
            segments.append(one);
    } else if (kind == MoveKind::Selected) {
        segments = m_Table->GetSelectedSegments();
        if (segments.isEmpty()) {
            ErrorReporter::Show(this, tr("Move Labels"), tr("Error: No patterns selected."));
            return;
        }
    } else {
        // Read from the collection rather than the table, so the list holds current results and
        // needs no check for stale rows.
        const int count = m_CutCollection->GetSegmentCount();
        for (int i = 0; i < count; ++i) {
            CutSegment* segment = m_CutCollection->GetSegment(i);
            if (segment->GetState() == CutSegment::RESULT)
                segments.append(segment);
        }
    }
    if (kind != MoveKind::All) {
        // A row whose segment left the results some other way (dropped on a
        // label tab, deleted) is stale: it goes, and its segment stays where
        // it is now.
        QList<CutSegment*> stale;
        // Both tests count: the state rules out a segment that was relabelled, IndexOf one that
        // the collection no longer holds. With rows A, B and C selected and B already labelled
        // elsewhere, B only loses its row while A and C go on to be moved.
        QList<CutSegment*> results;
        for (CutSegment* segment : qAsConst(segments)) {
            if (segment->GetState() == CutSegment::RESULT && m_CutCollection->IndexOf(segment) >= 0)
                results.append(segment);
            else
                stale.append(segment);
        }
        if (!stale.isEmpty()) {
            m_Table->RemoveSegments(stale);
            for (CutSegment* segment : qAsConst(stale))
                m_Overlay->RemoveCutSegment(segment);
        }
        if (results.isEmpty())
            return;
        segments = results;
    }

    BehaviorLabel* target = BehaviorSelectionDialog::Choose(this, tr("Move Labels"), m_LabelCollection);
    if (!target)
        return;

    // Moving everything leaves no result to show, so the views are emptied at once; otherwise only
    // the moved rows go and the rest stay listed.
    if (kind == MoveKind::All) {
        Clear();
    } else {
        m_Table->RemoveSegments(segments);
        for (CutSegment* segment : qAsConst(segments))
            m_Overlay->RemoveCutSegment(segment);
    }
    const QString name = target->GetName();
    target->LabelSegments(segments);
    emit SegmentsUpdated();
    // Sent only when all results were moved, and after SegmentsUpdated; it carries the name of the
    // label that received them.
    if (kind == MoveKind::All)
        emit MoveResults(name);
}

// Changes nothing and only writes a debug line; rejections by the user go through RejectFromView.
void ResultWidget::rejectSegment(CutSegment* seg)
{
    Q_UNUSED(seg)
    // Only the panel's own views say which result the user rejected.
    qDebug() << "Fatal error";
}

// Both views drop the segment before its state is checked, so that a stale row disappears as well
// even though its segment is left alone.
void ResultWidget::RejectFromView(CutSegment* seg)
{
    // The view that rejected it has dropped it already; the other one
    // drops it here (a view that does not list it ignores the call).
    m_Overlay->RemoveCutSegment(seg);
    m_Table->RemoveSegment(seg);
    // Only a segment that is still a result is joined back into its
    // neighbours; a stale row's segment now belongs elsewhere.
    if (!m_CutCollection || !seg || seg->GetState() != CutSegment::RESULT || m_CutCollection->IndexOf(seg) < 0)
        return;
    m_CutCollection->RemoveSegment(seg);
    emit SegmentsUpdated();
}

void ResultWidget::removeAllResults()
{
    if (!Ready())
        return;
    // Collected before anything is removed, because each removal changes the collection and would
    // shift the indices this loop walks over. Results at indices 1 and 4 are stored as 4, 1, so
    // removing the later one leaves the earlier one in its place.
    QList<CutSegment*> results;
    for (int i = m_CutCollection->GetSegmentCount() - 1; i >= 0; --i) {
        CutSegment* segment = m_CutCollection->GetSegment(i);
        if (segment->GetState() == CutSegment::RESULT)
            results.append(segment);
    }
    m_Table->RemoveSegments(results);
    for (CutSegment* segment : qAsConst(results))
        m_Overlay->RemoveCutSegment(segment);
    // Last to first, so that a join never moves a result not yet visited.
    for (CutSegment* segment : qAsConst(results))
        m_CutCollection->RemoveSegment(segment);
    emit SegmentsUpdated();
}

QString ResultWidget::RefineTitle()
{
    return tr("Refine Results");
}

QString ResultWidget::RefineText(int results)
{
    return tr("The search replaces the %n result(s) shown with those it finds among them; results not accepted "
              "into a label that it does not find again are lost. Continue?",
              nullptr, results);
}

// Runs one search from the choice of segments to the report. Every check and question comes before
// the wizard is created, so stopping at one of them leaves the segments and the views as they
// were.
void ResultWidget::OpenSearch(SearchTool tool)
{
    if (!m_DataSet)
        return;
    if (!HasSearchWizard(tool)) {
        emit SearchUnavailable(SearchToolName(tool));
        return;
    }
    ResultSearchOptionDialog option(this);
    if (ModalSeam::Exec(&option) != QDialog::Accepted)
        return;
    const int state = option.GetSearchState();
    // This also guarantees a collection for the question below, which asks it for the number of
    // results. A search of unlabelled data skips both.
    if (state == CutSegment::RESULT && (!m_CutCollection || m_CutCollection->GetStateCount(CutSegment::RESULT) == 0)) {
        ErrorReporter::Show(this, tr("Refine Results"),
                            tr("Error: No results currently labeled.  Nothing to refine results."));
        return;
    }
    // A refining search replaces the results shown with those it finds
    // among them: the others are gone, accepted into no label.
    if (state == CutSegment::RESULT
        && ModalSeam::Question(this, RefineTitle(), RefineText(m_CutCollection->GetStateCount(CutSegment::RESULT)),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    const SearchRequest request{tool, m_DataSet, m_CutCollection, m_LabelCollection, state, this};
    // The QPointer becomes null if something else destroys the wizard while it runs; the delete
    // below then does nothing instead of freeing it twice.
    QPointer<QDialog> wizard = Factories()[static_cast<size_t>(tool)](request);
    if (!wizard)
        return;
    const int result = ModalSeam::Exec(wizard);
    delete wizard.data();
    if (result == QDialog::Accepted) {
        // The views are rebuilt before the signal goes out, so listeners find the panel already
        // showing the new results. A cancelled wizard skips the rebuild, the signal and the
        // report.
        ClearAndUpdateSegments();
        // The search changed the segments the strips draw.
        emit SegmentsUpdated();
        // Counts all results now in the collection, not just the new ones: if 2 earlier results
        // remain and the search adds 3, the report says 5 results.
        const int results = m_CutCollection ? m_CutCollection->GetStateCount(CutSegment::RESULT) : 0;
        emit Reported(tr("%1: %2 in the results panel.")
                          .arg(SearchToolName(tool), results == 1 ? tr("1 result") : tr("%1 results").arg(results)));
    }
}

void ResultWidget::openTemplateSearch()
{
    OpenSearch(SearchTool::Template);
}

void ResultWidget::openThresholdSearch()
{
    OpenSearch(SearchTool::Threshold);
}

void ResultWidget::openOrientationSearch()
{
    OpenSearch(SearchTool::Orientation);
}

void ResultWidget::openRuleAssociationSearch()
{
    OpenSearch(SearchTool::RuleAssociation);
}
