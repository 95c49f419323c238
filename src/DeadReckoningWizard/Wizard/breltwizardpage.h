#ifndef BRELTWIZARDPAGE_H
#define BRELTWIZARDPAGE_H

#include <QList>
#include <QVector>
#include <QWizardPage>

class DataSet;
class NavigationWidget;

// The base of the dead-reckoning wizard's step pages. Which page follows is
// not fixed: the analysis-steps page fills the wizard's step queue, and each
// page takes its successor from it when it is entered.
//
// The protocol (the visited-page stack holds every id taken off the queue,
// so its top is the page after the current one and the entry below the top
// is the current page):
// - initializePage marks the page in the navigation panel and takes the
//   head of the queue as the next page id, pushing it on the stack; an
//   empty queue leads to the "File Export" page (14), stack unchanged.
// - cleanupPage (leaving backwards) pops the top back to the front of the
//   queue and re-marks the page below it, or empties the panel when the
//   stack held one id or none.
// - nextId returns the stored next page id; validatePage returns true.
// A subclass that overrides initializePage or cleanupPage calls the base
// first and does its own work after it; it builds its widgets in its own
// CreateLayout, called from its constructor.
class BreltWizardPage : public QWizardPage
{
    Q_OBJECT
public:
    BreltWizardPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                    DataSet** dataSetField);

    void initializePage() override;
    void cleanupPage() override;
    bool validatePage() override;
    int nextId() const override;

    // The page's fixed id in the wizard.
    virtual int GetPageId() const = 0;
    virtual void CreateLayout();

    // The wizard's current main data set (read through its field, so a page
    // always sees the one that is current); null without one.
    DataSet* GetDataSet() const { return m_DataSetField ? *m_DataSetField : nullptr; }

    // The protocol steps on their own, for a page that cannot derive from
    // this class: each returns the new next page id.
    static int EnterStep(int ownId, QVector<int>* visitedPageStack, QList<int>* stepQueue,
                         NavigationWidget* navigation);
    static int LeaveStep(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation);

protected:
    int m_NextPageId;
    QVector<int>* m_VisitedPageStack;
    QList<int>* m_StepQueue;
    NavigationWidget* m_Navigation;
    DataSet** m_DataSetField;
};

#endif // BRELTWIZARDPAGE_H
