#ifndef THRESHOLDFINISHPAGE_H
#define THRESHOLDFINISHPAGE_H

#include <QWizardPage>

class QLabel;

// The threshold wizard's closing page: says what Finish will do with the
// runs the filter page found, and does it (ThresholdFilterPage::
// InsertResults). The label is made when the wizard reaches the page, from
// the filter page's results of that moment; a page outside a
// ThresholdWizard stays empty and its Finish does nothing.
class ThresholdFinishPage : public QWizardPage
{
    Q_OBJECT
public:
    explicit ThresholdFinishPage(QWidget* parent = nullptr);

    void initializePage() override;
    bool validatePage() override;

    // Null until the page was first reached.
    QLabel* GetSummaryLabel() const { return m_Summary; }

private:
    QLabel* m_Summary = nullptr;
};

#endif // THRESHOLDFINISHPAGE_H
