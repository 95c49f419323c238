#ifndef TYPEDSPINBOX_H
#define TYPEDSPINBOX_H

#include "Common/typednumber.h"

#include <QSpinBox>
#include <QValidator>
#include <functional>

class QDialog;
class QLineEdit;
class QWidget;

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

// The number in a line edit. A text the program put there (setText, not
// edited since: a computed value shown for the user to check) reads as the
// program wrote it, its point a decimal point (TypedNumber::ReadWritten), so
// a shown 1.002 is 1.002; a typed one as TypedNumber::Read reads it.
TypedNumber::Reading ReadEdit(const QLineEdit* edit, TypedNumber::Kind kind,
                              double minimum = -std::numeric_limits<double>::max(),
                              double maximum = std::numeric_limits<double>::max());
// ReadEdit told as TypedNumber::ReadField tells a text: the value in
// *value, or the refusal with the field named in *refusal.
bool ReadEditField(const QString& field, const QLineEdit* edit, TypedNumber::Kind kind, double* value, QString* refusal,
                   double minimum = -std::numeric_limits<double>::max(),
                   double maximum = std::numeric_limits<double>::max());

// The name of a box as the user sees it: its accessible name where one is
// set, else the text of its label (a label whose buddy it is, its form row's
// label, the cell to its left in a grid, the label before it in a row),
// without markup, mnemonic and colon.
QString FieldName(const QWidget* box);
// The one check a window makes before it acts on its boxes: the first
// typed box (TypedSpinBox, ExactSpinBox, a line edit read through a
// TypedNumberValidator) among the enabled ones of `window` whose text does
// not read, as its refusal with the field named; empty when all read. The
// box refused is put in *box.
QString FirstRefusal(const QWidget* window, QWidget** box = nullptr);
// FirstRefusal told as a dialog tells a refusal: a warning titled `title`
// (ModalSeam), the refused box given the focus. True when a text was
// refused, and the window then does nothing else.
bool WarnFirstRefusal(QWidget* window, const QString& title);
// FirstRefusal told through ErrorReporter, for windows that tell their
// errors so; true when a text was refused.
bool ReportFirstRefusal(QWidget* window, const QString& title);
// Accepts the dialog unless WarnFirstRefusal refuses a text (titled as the
// dialog): the slot of an OK button.
void AcceptIfRead(QDialog* dialog);

} // namespace TypedBox

// The validator of a line edit that holds one number: keeps every key and
// calls a text Acceptable only when it reads whole (TypedNumber) within the
// range, so the window reads the text with Read and refuses it with the
// reason (TypedBox::FirstRefusal) instead of a number read on the way. Set
// on a line edit (its parent), Return on a text that does not read marks it
// as the typed spin boxes do, and the mark goes when the text reads again.
class TypedNumberValidator : public QValidator
{
    Q_OBJECT
public:
    TypedNumberValidator(TypedNumber::Kind kind, double minimum, double maximum, QLineEdit* edit);

    void SetRange(double minimum, double maximum);
    TypedNumber::Reading Read(const QString& text) const;
    // Empty while the edit's text reads; otherwise its refusal with the
    // field named.
    static QString Refusal(const QLineEdit* edit, const QString& field);

    State validate(QString& input, int& pos) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TypedNumber::Kind m_Kind;
    double m_Minimum;
    double m_Maximum;
};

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
