/*
 * Turns the form's settings into a list of grammar rules and lets the user view and keep a rule's
 * occurrences. computeMotifs checks the settings, calls the subclass's Induce and stores every
 * rule's row ranges in its list item, so the overlay and the extraction work from the items and
 * need no second run. The data set has to be set before a run, and the segments, labels and label
 * tabs before an extraction; otherwise those two slots return without effect. The overlay's lines
 * point at keys owned here, which ties the order in which both are cleared.
 */
#include "motifgrammarwindow.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/progressdialogreporter.h"
#include "Common/Widgets/typedspinbox.h"
#include "CutHandler/cutcollection.h"
#include "CutHandler/cutsegment.h"
#include "GUI/classwidget.h"
#include "LabelHandler/behaviorlabel.h"
#include "Visualizers/TimeIntensityGraph/Widgets/multiplelineplotwidget.h"

#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>

namespace {

TypedSpinBox* MotifGrammarSpinBox(int minimum, int maximum, int value)
{
    auto* box = new TypedSpinBox();
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

QLabel* MotifGrammarLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

MotifGrammarWindow::MotifGrammarWindow(bool withCutOptions, QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(tr("Motif Finder"));
    BuildForm(withCutOptions);
}

// The key vector is destroyed with the other members, before QWidget's destructor deletes the
// child plot, so without this call the plot would outlive the keys its lines point at.
MotifGrammarWindow::~MotifGrammarWindow()
{
    // The plot's lines name the keys; they go first.
    ClearPlot();
}

void MotifGrammarWindow::BuildForm(bool withCutOptions)
{
    auto* parameters = new QGroupBox(tr("Motif Parameters"));
    parameters->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* grid = new QGridLayout(parameters);
    // Steps, frames and windows below these would never end a loop or make
    // empty windows.
    m_WindowSize = MotifGrammarSpinBox(2, 10000, 300);
    // GetParameters hands this value over as the step, not as a number of shared rows: with the
    // defaults of 300 and 300 the step equals the window size.
    m_OverlapSize = MotifGrammarSpinBox(1, 10000, 300);
    // The box admits more values than a run may accept; CheckParameters has the last word in
    // computeMotifs.
    m_AlphabetSize = MotifGrammarSpinBox(0, 26, 5);
    m_PaaSize = MotifGrammarSpinBox(1, 100, 6);
    grid->addWidget(MotifGrammarLabel(tr("Window Size:")), 0, 0);
    grid->addWidget(m_WindowSize, 0, 1);
    grid->addWidget(MotifGrammarLabel(tr("Overlap Size:")), 0, 2);
    grid->addWidget(m_OverlapSize, 0, 3);
    grid->addWidget(MotifGrammarLabel(tr("Alphabet Size:")), 1, 0);
    grid->addWidget(m_AlphabetSize, 1, 1);
    grid->addWidget(MotifGrammarLabel(tr("PAA Size:")), 1, 2);
    grid->addWidget(m_PaaSize, 1, 3);
    int buttonRow = 2;
    if (withCutOptions) {
        // The entries are added in code order from 0, so the current index is itself the code that
        // GetParameters passes on. Sorting or inserting entries would break that.
        m_CutOption = new QComboBox();
        for (int code = 0; code < 2; ++code)
            m_CutOption->addItem(SAXConverter::GetCutTypeName(code));
        m_Preprocessing = new QComboBox();
        for (int code = 0; code < 3; ++code)
            m_Preprocessing->addItem(SAXConverter::GetNormalisationName(code));
        grid->addWidget(MotifGrammarLabel(tr("Cut Option:")), 2, 0);
        grid->addWidget(m_CutOption, 2, 1);
        grid->addWidget(MotifGrammarLabel(tr("Preprocessing Option:")), 2, 2);
        grid->addWidget(m_Preprocessing, 2, 3);
        buttonRow = 3;
    }
    m_Compute = new QPushButton(tr("Compute Motifs"));
    m_Compute->setMaximumWidth(120);
    m_Extract = new QPushButton(tr("Extract Motif"));
    m_Extract->setMaximumWidth(120);
    grid->addWidget(m_Compute, buttonRow, 1);
    grid->addWidget(m_Extract, buttonRow, 2);

    auto* results = new QGroupBox(tr("Results"));
    results->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* row = new QHBoxLayout(results);
    m_List = new QListWidget();
    m_List->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_Plot = new MultipleLinePlotWidget();
    m_Plot->setMinimumSize(300, 300);
    m_Plot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row->addWidget(m_List);
    row->addWidget(m_Plot);
    m_Summary = new QLabel();
    m_Summary->setWordWrap(true);
    m_WindowsNote = new QLabel();
    m_WindowsNote->setWordWrap(true);
    m_WindowsNote->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(parameters);
    layout->addWidget(results);
    layout->addWidget(m_Summary);
    layout->addWidget(m_WindowsNote);

    connect(m_Compute, &QPushButton::clicked, this, &MotifGrammarWindow::computeMotifs);
    connect(m_Extract, &QPushButton::clicked, this, &MotifGrammarWindow::extractCurrentMotif);
    // Activation (a double-click or Enter, depending on the platform) draws the overlay, while
    // extraction uses the list's current item, so a rule can be extracted without having been
    // shown.
    connect(m_List, &QListWidget::itemActivated, this, &MotifGrammarWindow::itemClicked);
}

// The plot gets the same pointer, since itemClicked draws from the data set directly. Rules
// already listed are not touched here.
void MotifGrammarWindow::SetDataSet(DataSet* data)
{
    m_Data = data;
    m_Plot->SetDataSet(data);
}

// Without the cut options row both combo boxes are null, and the Gaussian cut with local
// normalisation stands in for them.
GrammarInduction::Parameters MotifGrammarWindow::GetParameters() const
{
    GrammarInduction::Parameters parameters;
    parameters.windowSize = m_WindowSize->value();
    parameters.step = m_OverlapSize->value();
    parameters.alphabetSize = m_AlphabetSize->value();
    parameters.paaSize = m_PaaSize->value();
    parameters.cutType = m_CutOption ? m_CutOption->currentIndex() : int(SAXConverter::GaussianCut);
    parameters.normalisation =
        m_Preprocessing ? m_Preprocessing->currentIndex() : int(SAXConverter::LocalNormalisation);
    return parameters;
}

// Lines go before the keys they point at. The plot is not redrawn here, so callers follow up with
// RepaintCache.
void MotifGrammarWindow::ClearPlot()
{
    m_Plot->ClearLines();
    m_OverlayKeys.clear();
}

void MotifGrammarWindow::computeMotifs()
{
    // The checks that can refuse a run come before the clearing below, so a refused run leaves the
    // earlier list and overlay in place.
    if (!m_Data || TypedBox::ReportFirstRefusal(this, tr("Motif Finder")))
        return;
    const GrammarInduction::Parameters parameters = GetParameters();
    const QString refusal = GrammarInduction::CheckParameters(parameters, IsCorrelation());
    if (!refusal.isEmpty()) {
        ErrorReporter::Show(this, tr("Motif Finder"), refusal);
        return;
    }
    ClearPlot();
    m_Plot->RepaintCache();
    // Clearing the list deletes its items together with their row ranges, so no item pointer may
    // be kept across a run.
    m_List->clear();

    m_Compute->setEnabled(false);
    m_Extract->setEnabled(false);
    QList<GrammarInduction::ListedRule> rules;
    GrammarInduction::WindowCount windows;
    {
        // The inner block ends the progress reporter's life before the buttons are enabled again.
        ProgressDialogReporter progress(this, {tr("Motif Finder"), QString()});
        rules = Induce(m_Data, parameters, &progress, &windows);
    }
    m_Compute->setEnabled(true);
    m_Extract->setEnabled(true);

    for (const GrammarInduction::ListedRule& rule : rules) {
        // The item is created without a list; addItem below hands it to m_List, which then owns
        // it.
        auto* item = new SAXStringListItem();
        item->setText(rule.text);
        for (const auto& rows : rule.rows)
            item->AddOccurrence(rows.first, rows.second);
        m_List->addItem(item);
    }
    m_Summary->setText(SummaryText(rules));
    // The integer division rounds an odd window size down to an even number of rows: 301 is
    // reported as 300.
    m_WindowsNote->setText(WindowsText(windows, 2 * (parameters.windowSize / 2)));
    // An empty note hides its label, so a run with nothing to remark on takes no space in the
    // layout.
    m_WindowsNote->setVisible(!m_WindowsNote->text().isEmpty());
}

// Chooses between four messages by whether the start rule is in the list and how many rules are
// with it. It is static and works on the list alone.
QString MotifGrammarWindow::SummaryText(const QList<GrammarInduction::ListedRule>& rules)
{
    // The start rule is listed like any other unless its text is left out;
    // the count says what the list shows.
    bool startListed = false;
    for (const GrammarInduction::ListedRule& rule : rules)
        if (rule.text.startsWith(QStringLiteral("R0 ")))
            startListed = true;
    if (startListed && rules.size() <= 1)
        // A list of the start rule alone looks like a search that did nothing.
        return NoRulesText();
    // The start rule is not counted: five listed rules, one of them R0, are announced as four.
    if (startListed)
        return tr("%1 rules below the start rule R0; activate one (double-click) to see where it occurs.")
            .arg(rules.size() - 1);
    if (rules.isEmpty())
        return tr("No rule listed: no rule is short enough to list (the start rule R0, which spells out the whole "
                  "series, and every rule whose text holds more than eight letters \"c\" are left out). A smaller "
                  "Alphabet Size or PAA Size makes words that repeat more often.");
    return tr("%1 rules listed (the start rule R0, which spells out the whole series, is too long to list); "
              "activate one (double-click) to see where it occurs.")
        .arg(rules.size());
}

QString MotifGrammarWindow::WindowsText(const GrammarInduction::WindowCount& windows, int windowRows)
{
    // This has to come first: with zero windows the test for "all missing" below would also hold
    // (0 == 0) and report "All 0 windows".
    if (windows.windows == 0)
        return tr("The data set is too short for one window of %1 rows.").arg(windowRows);
    QStringList notes;
    if (windows.missing == windows.windows)
        notes << tr("All %1 windows hold missing samples (values that are not numbers), so no word was made.")
                     .arg(windows.windows);
    else if (windows.missing > 0)
        notes << tr("%1 of %2 windows hold missing samples (values that are not numbers) and were left out: no word "
                    "or rule stands on one.")
                     .arg(windows.missing)
                     .arg(windows.windows);
    if (windows.flat > 0) {
        // The numbers become strings first because the two-string form of arg fills the two lowest
        // placeholders still open in one pass, after the counts have taken theirs.
        const QString limit = QString::number(GrammarInduction::FlatSpan(), 'g', 2);
        const QString span = QString::number(windows.widestFlatSpan, 'g', 3);
        if (windows.flat == windows.windows)
            notes << tr("All %1 windows were skipped as flat: their values span less than %2 (the widest %3), so no "
                        "word was made.")
                         .arg(windows.windows)
                         .arg(limit, span);
        else
            notes << tr("%1 of %2 windows were skipped as flat: their values span less than %3 (the widest %4).")
                         .arg(windows.flat)
                         .arg(windows.windows)
                         .arg(limit, span);
        // Neither "all" message fires when the two causes only together cover everything. With 10
        // windows, 4 missing and 6 flat, this adds that no word came out.
        if (windows.missing > 0 && windows.flat + windows.missing == windows.windows)
            notes << tr("No word was made.");
    }
    // With no notes the join gives an empty string, which is what makes computeMotifs hide the
    // label.
    return notes.join(QLatin1Char(' '));
}

QString MotifGrammarWindow::NoRulesText()
{
    return tr("No repeated pattern: the grammar holds only its start rule R0. The words are made from the data "
              "set's first column.");
}

// Replaces the overlay with the ranges stored in the activated item. A null item, or one of
// another type, fails the cast and just empties the plot.
void MotifGrammarWindow::itemClicked(QListWidgetItem* item)
{
    ClearPlot();
    auto* rule = dynamic_cast<SAXStringListItem*>(item);
    if (rule && m_Data) {
        qDebug() << "Start";
        for (const auto& rows : rule->GetOccurrences()) {
            qDebug() << "Showing from: " << rows.first << " to " << rows.second;
            // The plot receives the raw address of the key. Each key has its own allocation, so
            // that address stays valid when the vector grows.
            m_OverlayKeys.push_back(std::make_unique<CutSegment>(rows.first, rows.second));
            m_Plot->AddLine(m_Data, m_OverlayKeys.back().get(), 0, rows.first, rows.second, Qt::black);
        }
        qDebug() << "End";
    }
    // Runs even when nothing was added, so that the cleared lines also vanish from the screen.
    m_Plot->RepaintCache();
}

// Needs m_Cuts, which extractCurrentMotif checks beforehand. With no segments at all any range may
// be cut; otherwise the first segment holding the whole range decides, and a range that crosses a
// boundary is refused.
bool MotifGrammarWindow::CanCut(int start, int end) const
{
    if (m_Cuts->GetSegmentCount() == 0)
        return true;
    int index = 0;
    if (!m_Cuts->GetSegmentAt(start, &index))
        return false;
    // Neighbours share their boundary row: the range may lie in the next one.
    for (int i = index; i <= index + 1 && i < m_Cuts->GetSegmentCount(); ++i) {
        // For segments 0 to 100 and 100 to 200, row 100 may be found in the first. The range 100
        // to 150 does not fit there, so the second one is tried and its state counts.
        const CutSegment* segment = m_Cuts->GetSegment(i);
        if (segment->GetStart() <= start && end <= segment->GetEnd())
            return segment->GetState() == CutSegment::UNLABELED;
    }
    return false;
}

// Makes one new label and gives it a segment for every occurrence that CanCut admits. The label is
// added before the occurrences are tested, so it exists even if all of them are skipped.
void MotifGrammarWindow::extractCurrentMotif()
{
    auto* rule = dynamic_cast<SAXStringListItem*>(m_List->currentItem());
    if (!rule || !m_Cuts || !m_Labels || !m_LabelTabs)
        return;
    BehaviorLabel* label = m_LabelTabs->AddGroup(QStringLiteral("Motif") + rule->text());
    if (!label)
        return;
    m_LastLabel = label;
    for (const auto& rows : rule->GetOccurrences()) {
        // Asked anew for each occurrence because the insertions below change the segments. After
        // 100 to 200 has been labelled, an occurrence 150 to 250 starts in a labelled segment and
        // is skipped.
        if (!CanCut(rows.first, rows.second)) {
            qDebug() << "Occurrence not cut:" << rows.first << rows.second;
            continue;
        }
        label->LabelSegment(m_Cuts->InsertCut(rows.first, rows.second, CutSegment::UNLABELED));
    }
    // Sent once after the loop, so listeners see the finished set of segments instead of each
    // step.
    emit ClassificationsUpdated();
}
