#include "orientationfinishpage.h"

OrientationFinishPage::OrientationFinishPage(QWidget* parent)
    : QWizardPage(parent)
{
}
