/*
 * Builds a static introduction page: a title and one word-wrapped sentence, with no fields and
 * nothing to validate.
 */
#include "welcomepage.h"

#include <QLabel>
#include <QVBoxLayout>

WelcomePage::WelcomePage(QWidget* parent)
    : QWizardPage(parent)
{
    setTitle(tr("Animal Behavior Wizard"));
    auto* label = new QLabel(tr("Wizard for the semi-automatic identification and labeling of animal behavior."));
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}
