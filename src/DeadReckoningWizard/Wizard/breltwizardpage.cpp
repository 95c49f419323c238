/*
 * Settles the route through the wizard one page at a time, by moving ids between the queue and
 * stack that the step pages share. The virtual hooks pass the member pointers to static helpers,
 * which keep no state of their own, and store the id they get back. QWizard then reads that stored
 * id through nextId.
 */
#include "breltwizardpage.h"

#include "DeadReckoningWizard/Wizard/breltwizard.h"
#include "DeadReckoningWizard/Wizard/navigationwidget.h"

BreltWizardPage::BreltWizardPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                                 DataSet** dataSetField)
    : QWizardPage(nullptr)
    , m_NextPageId(BreltWizard::kExportPageId)
    , m_VisitedPageStack(visitedPageStack)
    , m_StepQueue(stepQueue)
    , m_Navigation(navigation)
    , m_DataSetField(dataSetField)
{
    setTitle(tr("Brelt Page"));
}

void BreltWizardPage::CreateLayout() {}

int BreltWizardPage::EnterStep(int ownId, QVector<int>* visitedPageStack, QList<int>* stepQueue,
                               NavigationWidget* navigation)
{
    if (navigation)
        navigation->SetCurrentPage(ownId);
    // With [4, 5] queued and [3] on the stack, entering page 3 leaves [5] and [3, 4] and gives 4.
    if (!stepQueue || !visitedPageStack || stepQueue->isEmpty())
        return BreltWizard::kExportPageId;
    const int next = stepQueue->takeFirst();
    visitedPageStack->append(next);
    return next;
}

int BreltWizardPage::LeaveStep(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation)
{
    int next = BreltWizard::kExportPageId;
    if (visitedPageStack && !visitedPageStack->isEmpty()) {
        next = visitedPageStack->takeLast();
        if (stepQueue)
            stepQueue->prepend(next);
    }
    if (navigation) {
        // Popping 5 off [3, 4, 5] leaves [3, 4], so index 0, page 3, is marked.
        if (visitedPageStack && visitedPageStack->size() > 1)
            navigation->SetCurrentPage(visitedPageStack->at(visitedPageStack->size() - 2));
        else
            navigation->Clear();
    }
    return next;
}

void BreltWizardPage::initializePage()
{
    m_NextPageId = EnterStep(GetPageId(), m_VisitedPageStack, m_StepQueue, m_Navigation);
}

void BreltWizardPage::cleanupPage()
{
    m_NextPageId = LeaveStep(m_VisitedPageStack, m_StepQueue, m_Navigation);
}

bool BreltWizardPage::validatePage()
{
    return true;
}

// Must not take from the queue: QWizard may ask more than once per page.
int BreltWizardPage::nextId() const
{
    return m_NextPageId;
}
