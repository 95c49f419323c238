/*
 * Builds the whole dialog in its constructor: a label inside a scroll area, above an OK button.
 */
#include "Common/Widgets/scrollablemessage.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

ScrollableMessage::ScrollableMessage(const QString& text, QWidget* parent)
    : QDialog(parent)
    , m_Text(text)
{
    setWindowTitle(tr("Warning Message"));
    auto* layout = new QVBoxLayout(this);

    auto* scrollArea = new QScrollArea(this);
    scrollArea->setWidgetResizable(true);
    scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* label = new QLabel(m_Text);
    // QLabel guesses the format by default and would render a text that looks like HTML.
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scrollArea->setWidget(label);
    layout->addWidget(scrollArea);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("OK"), QDialogButtonBox::ActionRole);
    // A button with ActionRole does not make the box emit accepted(), so its click is connected
    // directly.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(buttons);
}
