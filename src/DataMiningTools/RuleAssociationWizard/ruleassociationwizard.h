#ifndef RULEASSOCIATIONWIZARD_H
#define RULEASSOCIATIONWIZARD_H

#include "CutHandler/cutsegment.h"

#include <QWizard>
#include <QWizardPage>

class CutCollection;
class DataSet;
class LabelCollection;
class ResizeWizardPage;
class RuleAssociationFilterPage;

class RuleAssociationWelcomePage : public QWizardPage
{
    Q_OBJECT
public:
    explicit RuleAssociationWelcomePage(QWidget* parent = nullptr);
};

// Proposes the stretches that follow chains of behaviour labels, lets the
// user resize them and inserts them as RESULT segments on Finish.
class RuleAssociationWizard : public QWizard
{
    Q_OBJECT
public:
    RuleAssociationWizard(LabelCollection* labels, DataSet* data, CutCollection* cuts,
                          CutSegment::SEGMENT_STATE searchState, QWidget* parent = nullptr);
    RuleAssociationFilterPage* GetFilterPage() const { return m_FilterPage; }
    ResizeWizardPage* GetResizePage() const { return m_ResizePage; }

private:
    RuleAssociationFilterPage* m_FilterPage = nullptr;
    ResizeWizardPage* m_ResizePage = nullptr;
};

#endif // RULEASSOCIATIONWIZARD_H
