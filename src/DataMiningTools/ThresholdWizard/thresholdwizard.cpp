#include "thresholdwizard.h"

#include "DataMiningTools/ThresholdWizard/thresholdfilterpage.h"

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
    setPage(0, new ThresholdWelcomePage(this));
    setPage(1, m_FilterPage);
}
