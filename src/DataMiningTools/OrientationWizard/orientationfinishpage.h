#ifndef ORIENTATIONFINISHPAGE_H
#define ORIENTATIONFINISHPAGE_H

#include <QWizardPage>

// A closing page of the crystal-ball wizard without content; the wizard
// ends on its resizing page and does not add this one.
class OrientationFinishPage : public QWizardPage
{
    Q_OBJECT
public:
    explicit OrientationFinishPage(QWidget* parent = nullptr);
};

#endif // ORIENTATIONFINISHPAGE_H
