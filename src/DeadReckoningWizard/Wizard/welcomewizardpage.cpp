/*
 * Fills a wizard page with one word-wrapped label, which the page owns once the layout holds it.
 */
#include "welcomewizardpage.h"

#include <QLabel>
#include <QVBoxLayout>

WelcomeWizardPage::WelcomeWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_Label(new QLabel(tr("Wizard for importing Varnlog data.")))
{
    setTitle(tr("Welcome"));
    m_Label->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Label);
}
