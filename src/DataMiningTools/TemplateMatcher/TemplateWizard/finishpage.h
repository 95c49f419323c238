#ifndef FINISHPAGE_H
#define FINISHPAGE_H

#include <QWizardPage>

// A closing page; the template wizard does not show it.
class FinishPage : public QWizardPage
{
    Q_OBJECT
public:
    explicit FinishPage(QWidget* parent = nullptr);
};

#endif // FINISHPAGE_H
