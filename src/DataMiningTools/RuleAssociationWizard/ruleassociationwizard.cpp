/*
 * Sets up a three-page wizard: welcome, rule search and resizing. The resizing page is last, so
 * its validatePage, which inserts the segments, runs on Finish.
 */
#include "ruleassociationwizard.h"

#include "DataMiningTools/RuleAssociationWizard/resizewizardpage.h"
#include "DataMiningTools/RuleAssociationWizard/ruleassociationfilterpage.h"

#include <QLabel>
#include <QVBoxLayout>

RuleAssociationWelcomePage::RuleAssociationWelcomePage(QWidget* parent)
    : QWizardPage(parent)
{
    auto* label = new QLabel(tr("Wizard for the semi-automatic identification and labeling of animal behavior."), this);
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}

RuleAssociationWizard::RuleAssociationWizard(LabelCollection* labels, DataSet* data, CutCollection* cuts,
                                             CutSegment::SEGMENT_STATE searchState, QWidget* parent)
    : QWizard(parent)
{
    setWindowTitle(tr("Rule Association Wizard"));
    // Made before the filter page, which takes a pointer to it. The page ids below, not the order
    // of creation, decide the order shown.
    m_ResizePage = new ResizeWizardPage(data, cuts, searchState, this);
    m_FilterPage = new RuleAssociationFilterPage(m_ResizePage, labels, data, cuts, searchState, this);
    setPage(0, new RuleAssociationWelcomePage(this));
    setPage(1, m_FilterPage);
    setPage(2, m_ResizePage);
}
