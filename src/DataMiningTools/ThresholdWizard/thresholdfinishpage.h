#ifndef THRESHOLDFINISHPAGE_H
#define THRESHOLDFINISHPAGE_H

#include <QWizardPage>

// A closing page of the threshold wizard without content; the wizard ends
// on its filter page and does not add this one.
class ThresholdFinishPage : public QWizardPage
{
    Q_OBJECT
public:
    explicit ThresholdFinishPage(QWidget* parent = nullptr);
};

#endif // THRESHOLDFINISHPAGE_H
