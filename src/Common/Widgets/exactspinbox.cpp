#include "exactspinbox.h"

#include "Common/Widgets/typedspinbox.h"
#include "Common/typednumber.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <algorithm>
#include <cfloat>
#include <cmath>

ExactSpinBox::ExactSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    // The spin box rounds every value to its decimals; with as many as a
    // double can have after the point, that rounding gives the value back.
    setDecimals(DBL_MAX_10_EXP + DBL_DIG);
    connect(this, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this] { updateGeometry(); });
    TypedBox::Follow(lineEdit(), [this](const QString& text) { return Refused(text).isEmpty(); });
}

void ExactSpinBox::SetFixedDecimals(int decimals)
{
    m_FixedDecimals = decimals;
    setDecimals(decimals);
    lineEdit()->setText(textFromValue(value()));
}

QString ExactSpinBox::textFromValue(double value) const
{
    if (m_FixedDecimals >= 0) {
        QString text = locale().toString(value, 'f', m_FixedDecimals);
        if (!isGroupSeparatorShown())
            text.remove(locale().groupSeparator());
        return text;
    }
    // Every decimal of DBL_DIG significant digits reads back to a double
    // that prints as the same text, so a value read from a file shows as
    // the file wrote it; a computed one gives up only its noise digits
    // (-0.053927272727272706 reads -0.0539272727272727).
    const double shown = std::isfinite(value) ? QString::number(value, 'g', DBL_DIG).toDouble() : value;
    QString text = locale().toString(shown, 'f', QLocale::FloatingPointShortest);
    if (!isGroupSeparatorShown())
        text.remove(locale().groupSeparator());
    return text;
}

QString ExactSpinBox::Number(const QString& text) const
{
    return TypedBox::Number(text, prefix(), suffix()).trimmed();
}

QString ExactSpinBox::Ascii(const QString& number) const
{
    // The locale's own minus: the box writes its value in the locale.
    QString ascii = number;
    if (locale().negativeSign() != QLatin1Char('-'))
        ascii.replace(locale().negativeSign(), QLatin1Char('-'));
    return ascii;
}

bool ExactSpinBox::Read(const QString& number, double& value) const
{
    // Within the range: of a text's two readings ("1,000") the box takes
    // the one that lies in it.
    const TypedNumber::Reading reading = TypedNumber::Read(Ascii(number), TypedNumber::Decimal, minimum(), maximum());
    if (reading.ok)
        value = reading.value;
    return reading.ok;
}

QString ExactSpinBox::Refused(const QString& text) const
{
    // The text shown for the value held stands for that value.
    if (Number(text) == Number(textFromValue(value())))
        return QString();
    const TypedNumber::Reading reading =
        TypedNumber::Read(Ascii(Number(text)), TypedNumber::Decimal, minimum(), maximum());
    if (reading.ok && m_FixedDecimals >= 0
        && QString::number(reading.value, 'f', m_FixedDecimals).toDouble() != reading.value)
        return tr("it has more than %1 decimals").arg(m_FixedDecimals);
    return reading.reason;
}

QString ExactSpinBox::Refusal(const QString& field) const
{
    // A text the box wrote for its value (or none yet, before it is shown)
    // stands for that value.
    if (!lineEdit()->isModified())
        return QString();
    const QString text = lineEdit()->text();
    const QString reason = Refused(text);
    return reason.isEmpty() ? QString() : TypedNumber::RefusalText(field, Number(text), reason);
}

double ExactSpinBox::valueFromText(const QString& text) const
{
    // The text shown for the value held stands for that value, every digit
    // of it: Enter in an untouched box changes nothing.
    if (text == textFromValue(value()) || Number(text) == Number(textFromValue(value())))
        return value();
    double read = 0.0;
    return Read(Number(text), read) ? read : value();
}

QValidator::State ExactSpinBox::validate(QString& text, int& pos) const
{
    Q_UNUSED(pos);
    // Every key stays: a text on its way to a number ("2.55e-") or past it
    // is left as typed, and refused with its reason where editing ends on it.
    return Refused(text).isEmpty() ? QValidator::Acceptable : QValidator::Intermediate;
}

void ExactSpinBox::fixup(QString& input) const
{
    Q_UNUSED(input);
}

void ExactSpinBox::focusOutEvent(QFocusEvent* event)
{
    const QString typed = lineEdit()->text();
    const QString reason = lineEdit()->isModified() ? Refused(typed) : QString();
    QDoubleSpinBox::focusOutEvent(event);
    TypedBox::KeepRefused(lineEdit(), typed, reason);
}

void ExactSpinBox::keyPressEvent(QKeyEvent* event)
{
    const bool ends = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = lineEdit()->text();
    const QString reason = ends && lineEdit()->isModified() ? Refused(typed) : QString();
    QDoubleSpinBox::keyPressEvent(event);
    TypedBox::KeepRefused(lineEdit(), typed, reason);
}

QSize ExactSpinBox::sizeHint() const
{
    // The spin box makes room for the texts of the range's ends; a value's
    // text may be longer.
    QSize size = QDoubleSpinBox::sizeHint();
    const QFontMetrics metrics = fontMetrics();
    const int ends = std::max(metrics.horizontalAdvance(textFromValue(minimum())),
                              metrics.horizontalAdvance(textFromValue(maximum())));
    size.rwidth() += std::max(0, metrics.horizontalAdvance(textFromValue(value())) - ends);
    return size;
}
