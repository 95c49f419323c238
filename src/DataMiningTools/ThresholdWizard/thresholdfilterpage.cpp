/*
 * Lets the user set up threshold tests, runs them over the data set and later turns the runs found
 * into cut segments. The parameter rows and the minimum length feed an extractor made anew for
 * each extraction, whose runs are kept in m_Results. That pointer stays null until an extraction
 * has run, and both validatePage and InsertResults depend on this to tell "not run" from "nothing
 * found". InsertResults therefore has to come after extractMatches. The parallel coordinates
 * window is a separate view of the same data and cuts and does not affect the results.
 */
#include "thresholdfilterpage.h"

#include "Common/Widgets/progressdialogreporter.h"
#include "Common/Widgets/typedspinbox.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DataHandler/missingsamples.h"
#include "DataMiningTools/ThresholdWizard/thresholdextractorui.h"
#include "DataMiningTools/ThresholdWizard/thresholdparameterwidget.h"
#include "DataMiningTools/ThresholdWizard/thresholdpcoordswidget.h"
#include "DataMiningTools/Widgets/searchmatchespanel.h"
#include "DataMiningTools/searchresultinserter.h"

#include <QDebug>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

ThresholdFilterPage::ThresholdFilterPage(DataSet* data, CutCollection* cuts, CutSegment::SEGMENT_STATE searchState,
                                         QWidget* parent)
    : QWizardPage(parent)
    , m_DataSet(data)
    , m_CutCollection(cuts)
    , m_SearchState(searchState)
{
    auto* layout = new QVBoxLayout(this);

    auto* selection = new QGroupBox(tr("Threshold Selection"), this);
    selection->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* selectionLayout = new QVBoxLayout(selection);
    m_ParameterBox = new QWidget(selection);
    m_ParameterLayout = new QVBoxLayout(m_ParameterBox);
    selectionLayout->addWidget(m_ParameterBox);
    auto* buttonRow = new QHBoxLayout();
    m_ParallelCoordsButton = new QPushButton(tr("Parallel Coordinates"), selection);
    connect(m_ParallelCoordsButton, &QPushButton::clicked, this, &ThresholdFilterPage::showParallelCoords);
    m_Add = new QPushButton(tr("Add Parameter"), selection);
    buttonRow->addWidget(m_ParallelCoordsButton);
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_Add);
    selectionLayout->addLayout(buttonRow);
    connect(m_Add, &QPushButton::clicked, this, &ThresholdFilterPage::addThresholdParameter);

    auto* lengthRow = new QHBoxLayout();
    auto* lengthLabel = new QLabel(tr("Minimum Length"), selection);
    lengthLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_LengthSlider = new QSlider(Qt::Horizontal, selection);
    m_LengthSlider->setRange(12, 10000);
    m_LengthSlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_LengthBox = new TypedSpinBox(selection);
    const int rows = data ? data->GetItemCount() : 0;
    // The lower bound shrinks with the data: 5 rows give the range 5 to 5, and no data set gives 0
    // to 0.
    m_LengthBox->setRange(std::min(12, rows), std::max(rows, 0));
    m_LengthBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Slider and box drive each other. This does not loop, because setting a value that a control
    // already has emits no valueChanged.
    connect(m_LengthSlider, &QSlider::valueChanged, m_LengthBox, &QSpinBox::setValue);
    connect(m_LengthBox, qOverload<int>(&QSpinBox::valueChanged), m_LengthSlider, &QSlider::setValue);
    m_LengthBox->setValue(12);
    lengthRow->addWidget(lengthLabel);
    lengthRow->addWidget(m_LengthSlider);
    lengthRow->addWidget(m_LengthBox);
    selectionLayout->addLayout(lengthRow);

    auto* extractRow = new QHBoxLayout();
    m_Extract = new QPushButton(tr("Extract Results"), selection);
    m_Extract->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_Extract, &QPushButton::clicked, this, &ThresholdFilterPage::extractMatches);
    auto* spacer = new QWidget(selection);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_ResultLabel = new QLabel(tr("No results extracted"), selection);
    extractRow->addWidget(m_Extract);
    extractRow->addWidget(spacer);
    extractRow->addWidget(m_ResultLabel);
    selectionLayout->addLayout(extractRow);
    layout->addWidget(selection);

    auto* results = new QGroupBox(tr("Extracted Results"), this);
    results->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* form = new QFormLayout(results);
    m_Matches = AddSearchMatchesPanel(form, results, data);
    layout->addWidget(results);

    // The page starts with one parameter row. The call needs m_ParameterBox and m_ParameterLayout,
    // so it has to follow their creation.
    addThresholdParameter();
}

ThresholdFilterPage::~ThresholdFilterPage() = default;

// The new row is a child of m_ParameterBox, which frees it; m_Parameters holds plain pointers in
// the order added, and the extractor receives the tests in that order.
void ThresholdFilterPage::addThresholdParameter()
{
    auto* parameter = new ThresholdParameterWidget(m_DataSet, m_ParameterBox);
    m_ParameterLayout->addWidget(parameter);
    m_Parameters.append(parameter);
}

// A refused entry in one of the page's boxes ends the call before m_Results is touched, so the
// runs of an earlier extraction stay in place and can still be inserted.
void ThresholdFilterPage::extractMatches()
{
    const QString refusal = TypedBox::FirstRefusal(this);
    if (!refusal.isEmpty()) {
        m_ResultLabel->setText(refusal);
        return;
    }
    ProgressDialogReporter progress(this, {tr("Threshold Extraction"), QString()});
    progress.Start(tr("Initalizing Threshold Extractor"), 2);
    ThresholdExtractorUi extractor;
    extractor.SetParameters(m_Parameters);
    extractor.SetMinimumLength(m_LengthBox->value());
    extractor.SetDataSet(m_DataSet);
    extractor.Extract(&progress, m_CutCollection, m_SearchState);
    // Set even when no run was found: an empty list behind a non-null pointer means that the
    // extraction ran.
    m_Results = std::make_unique<QList<QPair<int, int>>>(extractor.TakeResults());
    ShowSearchMatches(progress, m_Matches, m_ResultLabel, *m_Results, m_DataSet);
    // Appended last, in brackets, to whatever text the label holds once the matches are shown.
    const QString cause = GetEmptyCause();
    if (!cause.isEmpty())
        m_ResultLabel->setText(m_ResultLabel->text() + QStringLiteral(" (") + cause + QLatin1Char(')'));
}

// Gives a reason only when an extraction ran, found nothing and there is a data set; otherwise the
// text is empty. Two parameter rows that test the same empty column name it once, so the singular
// sentence is used.
QString ThresholdFilterPage::GetEmptyCause() const
{
    if (!m_Results || !m_Results->isEmpty() || !m_DataSet)
        return QString();
    // A test decides on the values present: a column without any cannot
    // give a run, and that is the reason to tell.
    QStringList empty;
    for (const ThresholdParameterWidget* parameter : m_Parameters) {
        const int attribute = parameter->GetTest().attribute;
        // The index is checked against the attribute count first, so that the column is looked up
        // only when it exists.
        if (attribute >= 0 && attribute < m_DataSet->GetAttributeCount()
            && !MissingSamples::ColumnHasValues(m_DataSet, attribute)) {
            const QString name = m_DataSet->GetAttributeName(attribute);
            if (!empty.contains(name))
                empty << name;
        }
    }
    if (empty.isEmpty())
        return QString();
    return empty.size() == 1
               ? tr("%1 holds no value: every row is a missing sample").arg(empty.first())
               : tr("%1 hold no value: every row is a missing sample").arg(empty.join(QStringLiteral(", ")));
}

// An extraction without matches still lets the user go on; only a page on which none has run holds
// the wizard back.
bool ThresholdFilterPage::validatePage()
{
    return m_Results != nullptr;
}

// Returns false only when no extraction has run. Without a cut collection there is nothing to fill
// and it returns true, and a run that cannot be inserted is logged and passed over without
// changing the return value. Old result segments are removed before the loop, so the removal
// cannot touch the segments it adds.
bool ThresholdFilterPage::InsertResults()
{
    if (!m_Results)
        return false;
    if (!m_CutCollection)
        return true;
    // Refining with nothing found keeps the earlier results: there is
    // nothing to replace them with.
    if (m_SearchState == CutSegment::RESULT && !m_Results->isEmpty())
        m_CutCollection->RemoveSegments(CutSegment::RESULT);
    const int n = m_Results->size();
    ProgressDialogReporter progress(this, {tr("Inserting Cuts"), QString()});
    progress.Start(tr("Initalizing Cut Insertion"), n);
    // Limits the progress updates: 1050 runs give a stride of 10, so every tenth run is reported,
    // while up to 199 runs give a stride of 1. The last run is reported whatever the stride, so
    // the count ends at n.
    const int stride = std::max(1, n / 100);
    for (int k = 1; k <= n; ++k) {
        if (k % stride == 0 || k == n) {
            progress.Start(tr("Inserting Cut ") + QString::number(k) + tr(" of ") + QString::number(n), n);
            progress.Update(k);
        }
        const QPair<int, int>& run = m_Results->at(k - 1);
        // A run names its last row; the segment ends after it.
        const int first = std::min(run.first, run.second);
        // The ends are sorted, so a run may name them in either order: (199, 100) gives first 100
        // and last 199, and is inserted as 100 to 200, end excluded, which is 100 rows.
        const int last = std::max(run.first, run.second);
        if (!SearchResultInserter::InsertResult(m_CutCollection, first, last + 1))
            qDebug() << "Cant insert segment" << first << last;
    }
    progress.Finish();
    return true;
}

// Keeps to one window: while one is open, a further click brings it to the front and does not
// reload its data.
void ThresholdFilterPage::showParallelCoords()
{
    if (m_ParallelCoordsWindow) {
        m_ParallelCoordsWindow->raise();
        m_ParallelCoordsWindow->activateWindow();
        return;
    }
    // A window of its own, child of the page: it stays usable beside the
    // modal wizard and goes with it. Closing it frees its lines.
    auto* window = new QWidget(this, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(tr("Threshold Parallel Coordinates"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new ThresholdPCoordsWidget(window);
    layout->addWidget(view);
    window->resize(900, 500);
    m_ParallelCoordsWindow = window;
    // Built once shown, at the size it is drawn at.
    window->show();
    view->ShowData(m_DataSet, m_CutCollection);
}

// Closing also deletes the window, since it is created with WA_DeleteOnClose. Without an open
// window the call does nothing.
void ThresholdFilterPage::closeParallelCoords()
{
    if (m_ParallelCoordsWindow)
        m_ParallelCoordsWindow->close();
}
