/*
 * Tells the user what Finish will do and then has the filter page do it. Both overrides reach the
 * filter page through the enclosing wizard and keep no copy of the runs, so the wording and the
 * insertion each read its state when they are called. The text depends on the number of runs and
 * on whether the search refines earlier results.
 */
#include "thresholdfinishpage.h"

#include "DataMiningTools/ThresholdWizard/thresholdfilterpage.h"
#include "DataMiningTools/ThresholdWizard/thresholdwizard.h"

#include <QLabel>
#include <QVBoxLayout>

ThresholdFinishPage::ThresholdFinishPage(QWidget* parent)
    : QWizardPage(parent)
{
}

void ThresholdFinishPage::initializePage()
{
    auto* owner = qobject_cast<ThresholdWizard*>(wizard());
    ThresholdFilterPage* filter = owner ? owner->GetFilterPage() : nullptr;
    if (!filter)
        return;
    // The page can be entered again after Back, so the label and layout are built once and later
    // visits replace just the text.
    if (!m_Summary) {
        setTitle(tr("Insert Results"));
        m_Summary = new QLabel(this);
        m_Summary->setWordWrap(true);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_Summary);
        layout->addStretch(1);
    }
    // A null list (no extraction yet) and an empty one both count as 0 runs.
    const int runs = filter->GetResults() ? filter->GetResults()->size() : 0;
    QString text;
    if (runs == 0) {
        text = filter->GetSearchState() == CutSegment::RESULT
                   ? tr("No run was found: Finish keeps the current result segments.")
                   : tr("No run was found: Finish inserts no result segment.");
        const QString cause = filter->GetEmptyCause();
        if (!cause.isEmpty())
            text += QLatin1Char(' ') + cause + QLatin1Char('.');
    } else {
        text = runs == 1 ? tr("Finish inserts the found run as a result segment")
                         : tr("Finish inserts the %1 found runs as result segments").arg(runs);
        text += filter->GetSearchState() == CutSegment::RESULT ? tr(", replacing the current result segments.")
                                                               : tr(".");
    }
    text += QLatin1Char(' ') + tr("Use Back to change the tests, Cancel to leave the segments as they are.");
    m_Summary->setText(text);
}

bool ThresholdFinishPage::validatePage()
{
    // Returning false keeps the wizard open, which happens when InsertResults refuses; without a
    // filter page there is nothing to insert and the page passes.
    auto* owner = qobject_cast<ThresholdWizard*>(wizard());
    ThresholdFilterPage* filter = owner ? owner->GetFilterPage() : nullptr;
    return !filter || filter->InsertResults();
}
