#include "thresholdfinishpage.h"

ThresholdFinishPage::ThresholdFinishPage(QWidget* parent)
    : QWizardPage(parent)
{
}
