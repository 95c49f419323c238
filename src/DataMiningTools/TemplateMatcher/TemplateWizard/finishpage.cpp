/*
 * Shows a closing wizard page with a fixed title and one word-wrapped message; it takes no input
 * and adds no patterns itself.
 */
#include "finishpage.h"

#include <QLabel>
#include <QVBoxLayout>

FinishPage::FinishPage(QWidget* parent)
    : QWizardPage(parent)
{
    setTitle(tr("Finish"));
    auto* label = new QLabel(tr("Finished capturing animal behaviour patterns. The associated patterns will now be "
                                "added to the application and are accessible by the Visualization -> Labels menu."));
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}
