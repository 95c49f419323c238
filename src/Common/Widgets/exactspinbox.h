#ifndef EXACTSPINBOX_H
#define EXACTSPINBOX_H

#include <QDoubleSpinBox>

// A double spin box that holds a value as the data holds it and shows it
// as the shortest text that reads back to that value: a file's 1012.7 reads
// "1012.7" (not 1012.700000 or, once narrowed to float, 1012.700012), and a
// channel of 2.5e-07 is not rounded to 0 by a fixed number of decimals. A
// computed value (a mean, a derived column) is shown to at most DBL_DIG (15)
// significant digits, as a value read from a file is, and keeps every digit
// it holds until something else is typed. Typed text is read whole by
// TypedNumber as a decimal box reads it: a point or a comma before the
// decimals ("1,5" is 1.5, "2,55e-7" 2.55e-07), exponent notation too, and
// of a text's two readings ("1,000") the one in the range; a text that does
// not read whole within the range (a word, "1e400", a number past the range,
// "12,345" where 12.345 and 12345 both lie in it) is kept as typed and
// refused with its reason (Refusal, and the marks of TypedBox), never read
// as the number read on the way. The arrows
// step by singleStep as in any spin box. The box asks for the width its
// value's text needs (0.00000025 is wider than the range's ends).
class ExactSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit ExactSpinBox(QWidget* parent = nullptr);

    // For a box that shows its value with a fixed number of decimals
    // ("80.00"): values are held to that many, and a typed text with more
    // decimals is refused with the reason, never rounded to another number.
    void SetFixedDecimals(int decimals);

    // Empty while the text reads whole as a number in range (the text the
    // box shows for its value always does); otherwise the refusal,
    // TypedNumber::RefusalText with the field named.
    QString Refusal(const QString& field) const;

    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
    // Leaves a text as typed: grouping removed by the box would read
    // "1,000.5" as 1000.5.
    void fixup(QString& input) const override;
    QSize sizeHint() const override;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The number in `text` without prefix, suffix and surrounding blanks.
    QString Number(const QString& text) const;
    // The reason the text does not read within the range, empty when it does.
    QString Refused(const QString& text) const;
    QString Ascii(const QString& number) const;
    bool Read(const QString& number, double& value) const;

    int m_FixedDecimals = -1;
};

#endif // EXACTSPINBOX_H
