/*
 * Declares a text-only opening page with nothing to fill in or validate.
 */
#ifndef ORIENTATIONWELCOMEPAGE_H
#define ORIENTATIONWELCOMEPAGE_H

#include <QWizardPage>

class OrientationWelcomePage : public QWizardPage
{
    Q_OBJECT
public:
    explicit OrientationWelcomePage(QWidget* parent = nullptr);
};

#endif // ORIENTATIONWELCOMEPAGE_H
