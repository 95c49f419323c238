#include "exactspinbox.h"

#include <QFontMetrics>
#include <QLocale>
#include <QRegularExpression>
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
}

QString ExactSpinBox::textFromValue(double value) const
{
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
    QString number = text;
    if (!prefix().isEmpty() && number.startsWith(prefix()))
        number.remove(0, prefix().size());
    if (!suffix().isEmpty() && number.endsWith(suffix()))
        number.chop(suffix().size());
    return number.trimmed();
}

bool ExactSpinBox::Read(const QString& number, double& value) const
{
    bool ok = false;
    value = locale().toDouble(number, &ok);
    return ok;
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
    const QString number = Number(text);
    double read = 0.0;
    if (Read(number, read))
        return read >= minimum() && read <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    // On the way to a number: a sign, digits, the decimal point, an exponent
    // without its digits yet ("2.55e", "2.55e-").
    const QLocale here = locale();
    const QString pattern = QStringLiteral("^[+%1-]?[0-9%2]*(%3[0-9]*)?([eE][+%1-]?[0-9]*)?$")
                                .arg(QRegularExpression::escape(QString(here.negativeSign())),
                                     isGroupSeparatorShown() ? QRegularExpression::escape(QString(here.groupSeparator()))
                                                             : QString(),
                                     QRegularExpression::escape(QString(here.decimalPoint())));
    return QRegularExpression(pattern).match(number).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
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
