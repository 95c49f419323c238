/*
 * Lets the user chain behaviour labels into a rule, searches the data for row ranges that match it
 * and passes them on for resizing. addRuleRow adds one label box per link of the chain.
 * extractMatches reads the boxes and the search length, runs a RuleExtractor and stores its ranges
 * in m_Results. validatePage hands that list to the resizing page, so an extraction has to come
 * before Next.
 */
#include "ruleassociationfilterpage.h"

#include "Common/Widgets/progressdialogreporter.h"
#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/RuleAssociationWizard/resizewizardpage.h"
#include "DataMiningTools/Widgets/searchmatchespanel.h"
#include "DataMiningTools/ruleextractor.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"

#include <QComboBox>
#include <QDebug>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

RuleAssociationFilterPage::RuleAssociationFilterPage(ResizeWizardPage* resizePage, LabelCollection* labels,
                                                     DataSet* data, CutCollection* cuts,
                                                     CutSegment::SEGMENT_STATE searchState, QWidget* parent)
    : QWizardPage(parent)
    , m_ResizePage(resizePage)
    , m_Labels(labels)
    , m_DataSet(data)
    , m_CutCollection(cuts)
    , m_SearchState(searchState)
{
    auto* layout = new QVBoxLayout(this);
    auto* rules = new QGroupBox(tr("Rule Association"), this);
    rules->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* rulesLayout = new QVBoxLayout(rules);
    auto* scroll = new QScrollArea(rules);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget(scroll);
    m_RuleLayout = new QFormLayout(inner);
    scroll->setWidget(inner);
    rulesLayout->addWidget(scroll);

    auto* addRow = new QHBoxLayout();
    addRow->addStretch();
    m_Add = new QPushButton(tr("Add New"), rules);
    m_Add->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_Add, &QPushButton::clicked, this, &RuleAssociationFilterPage::addRuleRow);
    addRow->addWidget(m_Add);
    rulesLayout->addLayout(addRow);

    auto* lengthRow = new QHBoxLayout();
    auto* lengthLabel = new QLabel(tr("Search Length"), rules);
    lengthLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const int rows = data ? data->GetItemCount() : 0;
    m_LengthSlider = new QSlider(Qt::Horizontal, rules);
    // Slider and box must share one range. The lower end is 12 unless the data has fewer rows: 500
    // rows give 12 to 500, 8 rows give 8 to 8, and no data gives 0 to 0.
    m_LengthSlider->setRange(std::min(12, rows), std::max(rows, 0));
    m_LengthBox = new TypedSpinBox(rules);
    m_LengthBox->setRange(std::min(12, rows), std::max(rows, 0));
    // Each control sets the other. This does not go round forever, because setting a value that is
    // already there emits no signal.
    connect(m_LengthSlider, &QSlider::valueChanged, m_LengthBox, &QSpinBox::setValue);
    connect(m_LengthBox, qOverload<int>(&QSpinBox::valueChanged), m_LengthSlider, &QSlider::setValue);
    lengthRow->addWidget(lengthLabel);
    lengthRow->addWidget(m_LengthSlider);
    lengthRow->addWidget(m_LengthBox);
    rulesLayout->addLayout(lengthRow);

    auto* extractRow = new QHBoxLayout();
    m_Extract = new QPushButton(tr("Extract Results"), rules);
    m_Extract->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_Extract, &QPushButton::clicked, this, &RuleAssociationFilterPage::extractMatches);
    m_ResultLabel = new QLabel(tr("No results extracted"), rules);
    m_ResultLabel->setWordWrap(true);
    if (!labels || labels->GetBehaviorLabelCount() == 0)
        m_ResultLabel->setText(tr("No label to build a rule from: label some segments first."));
    extractRow->addWidget(m_Extract);
    extractRow->addStretch();
    extractRow->addWidget(m_ResultLabel);
    rulesLayout->addLayout(extractRow);
    layout->addWidget(rules);

    auto* results = new QGroupBox(tr("Results"), this);
    results->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* form = new QFormLayout(results);
    m_Matches = AddSearchMatchesPanel(form, results, data);
    layout->addWidget(results);

    // Starts with two rows, the shortest rule in which one label follows another. These calls need
    // m_RuleLayout, set above.
    addRuleRow();
    addRuleRow();
}

RuleAssociationFilterPage::~RuleAssociationFilterPage() = default;

// The names are read when the row is made, so a label created later appears only in rows added
// after it. The row is numbered after the append, so the first one is 1.
void RuleAssociationFilterPage::addRuleRow()
{
    auto* box = new QComboBox();
    box->setMinimumWidth(150);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (m_Labels) {
        for (int i = 0; i < m_Labels->GetBehaviorLabelCount(); ++i)
            box->addItem(m_Labels->GetBehaviorLabel(i)->GetName());
    }
    m_RuleBoxes.append(box);
    m_RuleLayout->addRow(tr("Label ") + QString::number(m_RuleBoxes.size()), box);
}

// Searches with the rule and length as they stand now. A refused input shows its reason in the
// result label and returns early, leaving the results of the previous extraction in place for
// Next.
void RuleAssociationFilterPage::extractMatches()
{
    const QString refusal = TypedBox::FirstRefusal(this);
    if (!refusal.isEmpty()) {
        m_ResultLabel->setText(refusal);
        return;
    }
    ProgressDialogReporter progress(this, {tr("Rule Extraction"), QString()});
    progress.Start(tr("Initalizing Rule Extractor"), 2);
    QStringList rule;
    // A box is empty when there was no label to fill it with. Such rows are left out, so the rule
    // can be shorter than the number of rows, or empty.
    for (const QComboBox* box : qAsConst(m_RuleBoxes)) {
        if (!box->currentText().isEmpty())
            rule.append(box->currentText());
    }
    RuleExtractor extractor;
    extractor.SetDataSet(m_DataSet);
    extractor.SetSearchLength(m_LengthSlider->value());
    extractor.SetLabelCollection(m_Labels);
    extractor.SetRule(rule);
    extractor.Extract(&progress, m_CutCollection, m_SearchState);
    // Set even when nothing was found: an empty list means that a search ran, null that none has,
    // and validatePage relies on the difference.
    m_Results = std::make_unique<QList<QPair<int, int>>>(extractor.TakeResults());
    for (const auto& result : qAsConst(*m_Results))
        qDebug() << "Rule result" << result.first << result.second;
    ShowSearchMatches(progress, m_Matches, m_ResultLabel, *m_Results, m_DataSet);
    // Must follow ShowSearchMatches, which is given the same label: the reason is added to the
    // text the label holds by then.
    if (m_Results->isEmpty())
        m_ResultLabel->setText(m_ResultLabel->text() + QStringLiteral(" (") + NoMatchReason(rule) + QLatin1Char(')'));
}

// Tries the causes from the most basic on: no rule at all, then a label without segments, then the
// search length. The first that applies is returned.
QString RuleAssociationFilterPage::NoMatchReason(const QStringList& rule) const
{
    if (rule.isEmpty())
        return tr("there is no label to build a rule from: label some segments first");
    for (const QString& name : rule) {
        // Labels are matched by name, in rule order. For a rule of A then B where only B has a
        // label count of 0, the text names B. Without a label collection the loop body does not
        // run.
        for (int i = 0; m_Labels && i < m_Labels->GetBehaviorLabelCount(); ++i) {
            const BehaviorLabel* label = m_Labels->GetBehaviorLabel(i);
            if (label->GetName() == name && label->GetLabelCount() == 0)
                return tr("the label \"%1\" has no segments").arg(name);
        }
    }
    // rule.first() is valid here because an empty rule has already returned.
    return tr("no segment of \"%1\" is followed by the next label within the search length; "
              "try a longer search length")
        .arg(rule.first());
}

bool RuleAssociationFilterPage::validatePage()
{
    // Keeps the wizard here until an extraction has run. An empty result list passes, and the
    // resizing page then says it has nothing to resize.
    if (!m_Results)
        return false;
    // The resizing page starts over from this list, so going Back and then Next again discards the
    // edits made there.
    if (m_ResizePage)
        m_ResizePage->SetResults(*m_Results);
    return true;
}
