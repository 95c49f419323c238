/*
 * Tells the user, before Finish, how many runs will be inserted and whether they replace the
 * earlier results; the text is made in Describe from the resizing page's current ranges.
 */
#include "orientationfinishpage.h"

#include "CutHandler/cutsegment.h"
#include "DataMiningTools/RuleAssociationWizard/resizewizardpage.h"

#include <QLabel>
#include <QVBoxLayout>

OrientationFinishPage::OrientationFinishPage(ResizeWizardPage* resizePage, int searchState, QWidget* parent)
    : QWizardPage(parent)
    , m_ResizePage(resizePage)
    , m_Refining(searchState == CutSegment::RESULT)
    , m_Label(new QLabel())
{
    m_Label->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Label);
    layout->addStretch();
}

// QWizard calls this when the page is reached by Next, so the count is taken afresh after each
// round of edits. A null resizing page counts as no runs.
void OrientationFinishPage::initializePage()
{
    m_Label->setText(Describe(m_ResizePage ? m_ResizePage->GetRanges().size() : 0, m_Refining));
}

QString OrientationFinishPage::Describe(int runs, bool refining)
{
    // The resizing page keeps the earlier results when it has nothing to
    // put in their place.
    if (runs <= 0)
        return tr("No runs to insert: Finish leaves the segments as they are.");
    const QString count = runs == 1 ? tr("1 run") : tr("%1 runs").arg(runs);
    if (refining)
        return tr("Finish removes the earlier results and inserts %1 as result segments.").arg(count);
    return tr("Finish inserts %1 as result segments.").arg(count);
}
