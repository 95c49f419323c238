#include "typedspinbox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>

namespace TypedBox {

QString Number(const QString& text, const QString& prefix, const QString& suffix)
{
    QString number = text;
    if (!prefix.isEmpty() && number.startsWith(prefix))
        number.remove(0, prefix.size());
    if (!suffix.isEmpty() && number.endsWith(suffix))
        number.chop(suffix.size());
    return number;
}

QValidator::State Validate(const QString& number, TypedNumber::Kind kind, double minimum, double maximum)
{
    return TypedNumber::Read(number, kind, minimum, maximum).ok ? QValidator::Acceptable : QValidator::Intermediate;
}

void KeepRefused(QLineEdit* edit, const QString& typed, const QString& reason)
{
    if (reason.isEmpty())
        return;
    if (edit->text() != typed) {
        edit->setText(typed);
        // Still the user's text, not one the box wrote for its value.
        edit->setModified(true);
    }
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, Qt::red);
    edit->setPalette(palette);
    edit->setToolTip(reason);
}

void Follow(QLineEdit* edit, const std::function<bool(const QString&)>& reads)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, reads](const QString& text) {
        if (edit->toolTip().isEmpty() || !reads(text))
            return;
        edit->setPalette(QPalette());
        edit->setToolTip(QString());
    });
}

} // namespace TypedBox

TypedSpinBox::TypedSpinBox(QWidget* parent)
    : QSpinBox(parent)
{
    TypedBox::Follow(lineEdit(), [this](const QString& text) { return Read(text).ok; });
}

TypedNumber::Reading TypedSpinBox::Read(const QString& text) const
{
    return TypedNumber::Read(TypedBox::Number(text, prefix(), suffix()), TypedNumber::Whole, minimum(), maximum());
}

QString TypedSpinBox::Refusal(const QString& field) const
{
    // A text the box wrote for its value (or none yet, before it is shown)
    // stands for that value.
    if (!lineEdit()->isModified())
        return QString();
    const QString text = lineEdit()->text();
    const TypedNumber::Reading reading = Read(text);
    return reading.ok
               ? QString()
               : TypedNumber::RefusalText(field, TypedBox::Number(text, prefix(), suffix()).trimmed(), reading.reason);
}

int TypedSpinBox::valueFromText(const QString& text) const
{
    const TypedNumber::Reading reading = Read(text);
    return reading.ok ? int(reading.value) : value();
}

QValidator::State TypedSpinBox::validate(QString& text, int& pos) const
{
    Q_UNUSED(pos);
    return TypedBox::Validate(TypedBox::Number(text, prefix(), suffix()), TypedNumber::Whole, minimum(), maximum());
}

void TypedSpinBox::fixup(QString& input) const
{
    Q_UNUSED(input);
}

void TypedSpinBox::focusOutEvent(QFocusEvent* event)
{
    const QString typed = lineEdit()->text();
    const QString reason = lineEdit()->isModified() ? Read(typed).reason : QString();
    QSpinBox::focusOutEvent(event);
    TypedBox::KeepRefused(lineEdit(), typed, reason);
}

void TypedSpinBox::keyPressEvent(QKeyEvent* event)
{
    const bool ends = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = lineEdit()->text();
    const QString reason = ends && lineEdit()->isModified() ? Read(typed).reason : QString();
    QSpinBox::keyPressEvent(event);
    TypedBox::KeepRefused(lineEdit(), typed, reason);
}
