#ifndef WELCOMEWIZARDPAGE_H
#define WELCOMEWIZARDPAGE_H

#include <QWizardPage>

class QLabel;

// "Welcome": a greeting page for importing Varnlog data. The dead-reckoning
// wizard opens on its analysis-steps page and does not add this one.
class WelcomeWizardPage : public QWizardPage
{
    Q_OBJECT
public:
    explicit WelcomeWizardPage(QWidget* parent);

    QLabel* GetLabel() const { return m_Label; }

private:
    QLabel* m_Label;
};

#endif // WELCOMEWIZARDPAGE_H
