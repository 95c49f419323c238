/*
 * Builds two recurring pieces of a form: a named push button and a centred rich-text heading that
 * spans a row.
 */
#include "formparts.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

QPushButton* NewFormButton(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    // Inside a dialog, an auto-default button could be triggered by the Enter key.
    button->setAutoDefault(false);
    return button;
}

void AddFormHeading(QFormLayout* layout, const QString& html, QWidget* parent)
{
    auto* heading = new QLabel(html, parent);
    heading->setTextFormat(Qt::RichText);
    heading->setAlignment(Qt::AlignHCenter);
    layout->addRow(heading);
}
