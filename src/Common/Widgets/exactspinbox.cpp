#include "exactspinbox.h"

#include <QFontMetrics>
#include <QLocale>
#include <algorithm>
#include <cfloat>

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
    QString text = locale().toString(value, 'f', QLocale::FloatingPointShortest);
    if (!isGroupSeparatorShown())
        text.remove(locale().groupSeparator());
    return text;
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
