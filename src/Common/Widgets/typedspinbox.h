#ifndef TYPEDSPINBOX_H
#define TYPEDSPINBOX_H

#include "Common/typednumber.h"

#include <QSpinBox>
#include <QValidator>
#include <functional>

class QLineEdit;

// What the typed spin boxes share (TypedSpinBox, ExactSpinBox). A plain
// spin box drops every key its validator calls invalid and, when editing
// ends on an unfinished text, shows the last number it read on the way:
// "1,5" became 15, 400 in a box that ends at 360 became 40, "1e400" the
// 10000 of "1e4". These boxes keep every key, take the text only when it
// reads whole (TypedNumber, which also says why it does not), and when
// editing ends on a text that does not (Enter, leaving the box) they keep
// what was typed, in red with the reason as its tip, so the window that
// reads them can refuse it with that reason (Refusal) instead of reading the
// last number read on the way. Nothing is refused for its key alone.
namespace TypedBox {

// The number in a box's text: without its prefix and suffix.
QString Number(const QString& text, const QString& prefix, const QString& suffix);
// Acceptable when the number reads whole within the range, else
// Intermediate: no key is dropped.
QValidator::State Validate(const QString& number, TypedNumber::Kind kind, double minimum, double maximum);
// After the box ended an edit of `typed`: where `reason` says it was
// refused, the text typed is shown again and marked; a box whose text reads
// again loses the mark (Follow).
void KeepRefused(QLineEdit* edit, const QString& typed, const QString& reason);
// Clears the mark of a refused text as soon as the text reads whole.
void Follow(QLineEdit* edit, const std::function<bool(const QString&)>& reads);

} // namespace TypedBox

// A spin box of whole numbers typed as TypedNumber reads them (Whole): the
// text "1,5", "400" past a maximum of 360 or "1e400" is refused with its
// reason, not read as 15, 40 or a prefix.
class TypedSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit TypedSpinBox(QWidget* parent = nullptr);

    // Empty while the text reads whole as a number in range; otherwise the
    // refusal, TypedNumber::RefusalText with the field named.
    QString Refusal(const QString& field) const;

    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
    // Leaves a text as typed: grouping removed by the box would read "1,500"
    // as 1500.
    void fixup(QString& input) const override;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TypedNumber::Reading Read(const QString& text) const;
};

#endif // TYPEDSPINBOX_H
