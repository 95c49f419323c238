#include "exactspinbox.h"

#include <QLocale>
#include <cfloat>

ExactSpinBox::ExactSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    // The spin box rounds every value to its decimals; with as many as a
    // double can have after the point, that rounding gives the value back.
    setDecimals(DBL_MAX_10_EXP + DBL_DIG);
}

QString ExactSpinBox::textFromValue(double value) const
{
    QString text = locale().toString(value, 'f', QLocale::FloatingPointShortest);
    if (!isGroupSeparatorShown())
        text.remove(locale().groupSeparator());
    return text;
}
