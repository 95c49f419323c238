/*
 * Assembles the welcome, filter and finish pages into one wizard. The data, segments and search
 * state go to the filter page alone; the finish page gets none of them and asks the wizard for the
 * filter page instead.
 */
#include "thresholdwizard.h"

#include "DataMiningTools/ThresholdWizard/thresholdfilterpage.h"
#include "DataMiningTools/ThresholdWizard/thresholdfinishpage.h"

#include <QLabel>
#include <QVBoxLayout>

ThresholdWelcomePage::ThresholdWelcomePage(QWidget* parent)
    : QWizardPage(parent)
{
    setTitle(tr("Threshold Wizard"));
    auto* label = new QLabel(tr("Wizard for the semi-automatic identification and labeling of animal behavior."), this);
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}

ThresholdWizard::ThresholdWizard(DataSet* data, CutCollection* cuts, CutSegment::SEGMENT_STATE searchState,
                                 QWidget* parent)
    : QWizard(parent)
{
    setWindowTitle(tr("Threshold Wizard"));
    resize(520, 700);
    m_FilterPage = new ThresholdFilterPage(data, cuts, searchState, this);
    m_FinishPage = new ThresholdFinishPage(this);
    // QWizard's default order follows ascending page ids, so 0, 1, 2 set the path of Next; a page
    // placed between two of these needs an id between theirs.
    setPage(0, new ThresholdWelcomePage(this));
    setPage(1, m_FilterPage);
    setPage(2, m_FinishPage);
    // The parallel-coordinates window borrows the data: it goes with the
    // wizard, however the wizard ends.
    connect(this, &QDialog::finished, m_FilterPage, &ThresholdFilterPage::closeParallelCoords);
}
