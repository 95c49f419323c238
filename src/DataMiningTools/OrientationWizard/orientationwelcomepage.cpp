/*
 * Shows one word-wrapped sentence on the wizard's purpose; it takes no input and keeps no state.
 */
#include "orientationwelcomepage.h"

#include <QLabel>
#include <QVBoxLayout>

OrientationWelcomePage::OrientationWelcomePage(QWidget* parent)
    : QWizardPage(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("Wizard for the semi-automatic identification and labeling of animal behavior."));
    label->setWordWrap(true);
    layout->addWidget(label);
}
