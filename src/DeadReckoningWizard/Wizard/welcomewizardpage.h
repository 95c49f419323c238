#ifndef WELCOMEWIZARDPAGE_H
#define WELCOMEWIZARDPAGE_H

#include <QWizardPage>

class QLabel;

// "Welcome": a greeting page for importing Varnlog data. The dead-reckoning
// wizard opened from the main window starts on it (id 0,
// BreltWizard::StartOnWelcomePage); Next leads to the analysis steps page.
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
