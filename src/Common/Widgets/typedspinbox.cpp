/*
 * Reads numbers typed into spin boxes and line edits, and keeps a text that does not read on
 * screen instead of replacing it. Validation answers Acceptable or Intermediate, and the refusal
 * comes when editing ends: KeepRefused marks the text, and Follow clears the mark at a later
 * change that reads. Two states of the line edit carry this: its tooltip doubles as the flag for a
 * marked text, and its modified flag tells a typed text from one the program wrote. Before a
 * window acts, FirstRefusal or a wrapper of it searches the child widgets and names the refused
 * field from its label.
 */
#include "typedspinbox.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/modalseam.h"

#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPair>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVector>

namespace TypedBox {

QString Number(const QString& text, const QString& prefix, const QString& suffix)
{
    QString number = text;
    // The user can edit into the prefix or suffix, so each is removed only where it stands
    // complete: with the suffix " px", "12 px" gives "12", while "12 p" stays as it is.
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
    // QSpinBox may have rewritten the text when editing ended. Putting it back with setText clears
    // the modified flag, and without that flag Refusal would take the text for one the box wrote
    // and let it pass.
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
        // No tooltip means no mark, so ordinary typing returns here without reading the text.
        if (edit->toolTip().isEmpty() || !reads(text))
            return;
        // A default palette sets no colours of its own, so the edit inherits them again and the
        // red goes.
        edit->setPalette(QPalette());
        edit->setToolTip(QString());
    });
}

TypedNumber::Reading ReadEdit(const QLineEdit* edit, TypedNumber::Kind kind, double minimum, double maximum)
{
    return edit->isModified() ? TypedNumber::Read(edit->text(), kind, minimum, maximum)
                              : TypedNumber::ReadWritten(edit->text(), kind, minimum, maximum);
}

bool ReadEditField(const QString& field, const QLineEdit* edit, TypedNumber::Kind kind, double* value, QString* refusal,
                   double minimum, double maximum)
{
    const TypedNumber::Reading reading = ReadEdit(edit, kind, minimum, maximum);
    if (reading.ok) {
        if (value)
            *value = reading.value;
        return true;
    }
    // On a refusal *value keeps what it held; either output pointer may be null.
    if (refusal)
        *refusal = TypedNumber::RefusalText(field, edit->text(), reading.reason);
    return false;
}

namespace {

// The layouts from `layout` down to the one that holds `item` itself, each
// with the index of the entry that leads on; empty when `layout` holds it not.
bool PathTo(QLayout* layout, const QWidget* item, QVector<QPair<QLayout*, int>>& path)
{
    // Depth first with backtracking: an entry is appended before it is examined and taken off
    // again when the item is not below it. On success the path runs from the outermost layout to
    // the one holding the item; on failure it is as it was on entry.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* entry = layout->itemAt(i);
        path.append(qMakePair(layout, i));
        if (entry->widget() == item)
            return true;
        if (entry->layout() && PathTo(entry->layout(), item, path))
            return true;
        path.removeLast();
    }
    return false;
}

const QLabel* LabelOf(QLayoutItem* item)
{
    return item ? qobject_cast<const QLabel*>(item->widget()) : nullptr;
}

// The label beside an entry of a layout: a form row's label, the cell to the
// left in a grid, the entry before it in a row.
const QLabel* LabelBeside(QLayout* layout, int index)
{
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        int row = 0;
        QFormLayout::ItemRole role = QFormLayout::LabelRole;
        form->getItemPosition(index, &row, &role);
        // A widget that spans the whole form row has no label of its own, and a label is not its
        // own neighbour; both give null.
        return role == QFormLayout::FieldRole ? LabelOf(form->itemAt(row, QFormLayout::LabelRole)) : nullptr;
    }
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        // A cell in column 0 has nothing to its left. An entry spanning several cells is looked up
        // by its top left one.
        return column > 0 ? LabelOf(grid->itemAtPosition(row, column - 1)) : nullptr;
    }
    if (qobject_cast<QBoxLayout*>(layout))
        return index > 0 ? LabelOf(layout->itemAt(index - 1)) : nullptr;
    return nullptr;
}

const QLabel* LabelNextTo(const QWidget* box)
{
    // Climbs through the parents because a box may sit inside a container widget whose label
    // stands beside the container. The window itself ends the climb, so labels outside it are not
    // considered.
    for (const QWidget* item = box; item && !item->isWindow(); item = item->parentWidget()) {
        QWidget* holder = item->parentWidget();
        if (!holder || !holder->layout())
            continue;
        QVector<QPair<QLayout*, int>> path;
        if (!PathTo(holder->layout(), item, path))
            continue;
        // Innermost layout first. For a box that comes first in a row nested in a form's field,
        // the row has no entry before index 0, so the next step outwards finds the label of the
        // form row.
        for (int i = path.size() - 1; i >= 0; --i)
            if (const QLabel* label = LabelBeside(path[i].first, path[i].second))
                return label;
    }
    return nullptr;
}

QString LabelText(const QString& text)
{
    // For example, "&Size (R&&D):" becomes "Size (R&D)": the double ampersand is parked as \x01
    // while the single one is removed, then put back as one, and the final colon is dropped.
    QString plain = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    // "&&" is a written ampersand, a single one marks the mnemonic.
    plain.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    plain = plain.simplified();
    if (plain.endsWith(QLatin1Char(':')))
        plain.chop(1);
    return plain.trimmed();
}

} // namespace

QString FieldName(const QWidget* box)
{
    if (!box->accessibleName().isEmpty())
        return box->accessibleName();
    // A buddy is an explicit link, so it wins over a label that merely stands nearby.
    const QWidget* window = box->window();
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() == box)
            return LabelText(label->text());
    const QLabel* beside = LabelNextTo(box);
    return beside ? LabelText(beside->text()) : QObject::tr("number");
}

QString FirstRefusal(const QWidget* window, QWidget** box)
{
    // In the order the boxes were made, which is the order of the form.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // A box counts as disabled when a parent is disabled too. Hidden boxes are not skipped: an
        // enabled one on a page out of sight can still be the one refused.
        if (!child->isEnabled())
            continue;
        QString refusal;
        // The inner line edit of a TypedSpinBox turns up in this search as well, but it carries no
        // TypedNumberValidator and so yields no second refusal.
        if (const auto* whole = qobject_cast<const TypedSpinBox*>(child))
            refusal = whole->Refusal(FieldName(whole));
        else if (const auto* decimal = qobject_cast<const ExactSpinBox*>(child))
            refusal = decimal->Refusal(FieldName(decimal));
        else if (const auto* edit = qobject_cast<const QLineEdit*>(child))
            refusal = TypedNumberValidator::Refusal(edit, FieldName(edit));
        if (refusal.isEmpty())
            continue;
        if (box)
            *box = child;
        return refusal;
    }
    return QString();
}

bool WarnFirstRefusal(QWidget* window, const QString& title)
{
    // FirstRefusal sets the box whenever it returns a text, so past the empty check below it is
    // not null.
    QWidget* box = nullptr;
    const QString refusal = FirstRefusal(window, &box);
    if (refusal.isEmpty())
        return false;
    ModalSeam::Warning(window, title, refusal);
    box->setFocus();
    return true;
}

bool ReportFirstRefusal(QWidget* window, const QString& title)
{
    QWidget* box = nullptr;
    const QString refusal = FirstRefusal(window, &box);
    if (refusal.isEmpty())
        return false;
    ErrorReporter::Show(window, title, refusal);
    box->setFocus();
    return true;
}

void AcceptIfRead(QDialog* dialog)
{
    if (!WarnFirstRefusal(dialog, dialog->windowTitle()))
        dialog->accept();
}

} // namespace TypedBox

TypedNumberValidator::TypedNumberValidator(TypedNumber::Kind kind, double minimum, double maximum, QLineEdit* edit)
    : QValidator(edit)
    , m_Kind(kind)
    , m_Minimum(minimum)
    , m_Maximum(maximum)
{
    // A line edit says nothing when Return or leaving it ends an edit on a
    // text its validator does not accept.
    edit->installEventFilter(this);
    // The range is looked up at each text change, so one set later through SetRange applies here
    // too.
    TypedBox::Follow(edit, [this](const QString& text) { return Read(text).ok; });
}

void TypedNumberValidator::SetRange(double minimum, double maximum)
{
    m_Minimum = minimum;
    m_Maximum = maximum;
    emit changed();
}

TypedNumber::Reading TypedNumberValidator::Read(const QString& text) const
{
    return TypedNumber::Read(text, m_Kind, m_Minimum, m_Maximum);
}

QString TypedNumberValidator::Refusal(const QLineEdit* edit, const QString& field)
{
    // An edit with another validator, or none, is not a typed field. Returning empty lets
    // FirstRefusal pass in every line edit it meets.
    const auto* validator = qobject_cast<const TypedNumberValidator*>(edit->validator());
    if (!validator)
        return QString();
    const TypedNumber::Reading reading =
        TypedBox::ReadEdit(edit, validator->m_Kind, validator->m_Minimum, validator->m_Maximum);
    return reading.ok ? QString() : TypedNumber::RefusalText(field, edit->text().trimmed(), reading.reason);
}

bool TypedNumberValidator::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Leaving the edit or pressing Return or Enter ends an edit. The filter sees the event before
    // the edit does, marks the text if needed, and passes the event on.
    const bool ends = event->type() == QEvent::FocusOut
                      || (event->type() == QEvent::KeyPress
                          && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
                              || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter));
    // The filter stays installed when the edit is given another validator, hence the comparison
    // with this. A text the program wrote is not marked.
    if (edit && ends && edit->validator() == this && edit->isModified())
        TypedBox::KeepRefused(edit, edit->text(), Read(edit->text()).reason);
    return QValidator::eventFilter(watched, event);
}

QValidator::State TypedNumberValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    return TypedBox::Validate(input, m_Kind, m_Minimum, m_Maximum);
}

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
    // A text that does not read leaves the value alone. If 40 was taken just before, typing 400 in
    // a box that ends at 360 leaves it at 40, so a window has to ask Refusal before it relies on
    // value().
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
    // Text and reason are taken before the base class runs, as it may replace the text with that
    // of its current value and clear the modified flag. A typed 400 could then show as 40 and
    // would seem to read.
    const QString typed = lineEdit()->text();
    const QString reason = lineEdit()->isModified() ? Read(typed).reason : QString();
    QSpinBox::focusOutEvent(event);
    TypedBox::KeepRefused(lineEdit(), typed, reason);
}

void TypedSpinBox::keyPressEvent(QKeyEvent* event)
{
    const bool ends = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = lineEdit()->text();
    // For other keys the reason stays empty and KeepRefused does nothing. That matters because
    // `typed` is the text from before the key, and putting it back would undo the keystroke.
    const QString reason = ends && lineEdit()->isModified() ? Read(typed).reason : QString();
    QSpinBox::keyPressEvent(event);
    TypedBox::KeepRefused(lineEdit(), typed, reason);
}
