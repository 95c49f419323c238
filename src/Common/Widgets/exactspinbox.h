#ifndef EXACTSPINBOX_H
#define EXACTSPINBOX_H

#include <QDoubleSpinBox>

// A double spin box that holds a value as the data holds it and shows it
// as the shortest text that reads back to that value: a file's 1012.7 reads
// "1012.7" (not 1012.700000 or, once narrowed to float, 1012.700012), and a
// channel of 2.5e-07 is not rounded to 0 by a fixed number of decimals. A
// computed value (a mean, a derived column) is shown to at most DBL_DIG (15)
// significant digits, as a value read from a file is, and keeps every digit
// it holds until something else is typed. Typed text is read in the box's
// locale, in exponent notation too ("2.55e-7", "-1.5E+3"); the arrows step
// by singleStep as in any spin box. Nothing is refused beyond the range.
// The box asks for the width its value's text needs (0.00000025 is wider
// than the range's ends).
class ExactSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit ExactSpinBox(QWidget* parent = nullptr);

    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
    QSize sizeHint() const override;

private:
    // The number in `text` without prefix, suffix and surrounding blanks.
    QString Number(const QString& text) const;
    bool Read(const QString& number, double& value) const;
};

#endif // EXACTSPINBOX_H
