/*
 * Puts a scripted layer between the program and its modal dialogs. A question is first logged,
 * then answered from the front of a queue; with the queue empty it is cancelled in test mode and
 * shown as a real Qt dialog otherwise. Queue, log and test flag sit in one process-wide state that
 * the test-side calls fill, read and clear. Choosers and message boxes share a helper for this
 * sequence and hand it the real dialog as a callback, while the input questions and Exec walk
 * through the same steps themselves. Queued answers are used outside test mode too.
 */
#include "Common/Widgets/modalseam.h"

#include "Common/Widgets/typedspinbox.h"
#include "Common/Widgets/windowfit.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QQueue>
#include <QtDebug>

namespace ModalSeam {

namespace {

// One queue entry. All forms share one queue, and the question that takes an entry decides which
// fields it reads: cancel is looked at first, and only Exec uses the handler. Answers must
// therefore be pushed in the order the questions will come; a handler taken by a file chooser
// would read as an empty path.
struct Answer
{
    bool cancel = false;
    QVariant value;
    std::function<int(QDialog*)> handler;
};

struct State
{
    // Read once, when the state is first used; later changes go through SetTestMode. Being set is
    // what counts, not the value, so "0" turns test mode on as well.
    bool testMode = qEnvironmentVariableIsSet("KELVORA_TEST_MODE");
    QQueue<Answer> answers;
    QList<Asked> asked;
};

// Built on first use, so a call made during another static's construction still finds it ready.
State& S()
{
    static State state;
    return state;
}

// Removes the entry before the caller acts on it, so a question asked while a dialog handler runs
// gets the next answer, not the same one again.
bool Take(Answer* answer)
{
    if (S().answers.isEmpty())
        return false;
    *answer = S().answers.dequeue();
    return true;
}

// Logs outside test mode too, and the list grows until ClearAsked. The default button stays
// NoButton here; Question fills it in afterwards.
void Record(Kind kind, const QString& title, const QString& text)
{
    S().asked.append(Asked{kind, title, text});
}

// Meant to be asked only after Take has failed. True tells the caller to answer as cancelled and
// not open its dialog, which would block a test.
bool Unanswered(const QString& title)
{
    if (!S().testMode)
        return false;
    qWarning() << "unanswered modal question in test mode, cancelled:" << title;
    return true;
}

// "/home" holds every user's home folder and none of their files: a chooser
// asked to start there starts in the user's own home.
QString StartFolder(const QString& dir)
{
    // cleanPath lets "/home/" and "/home/." match as well; "/home/x" or an empty folder is passed
    // on unchanged.
    if (QDir::cleanPath(dir) == QLatin1String("/home"))
        return QDir::homePath();
    return dir;
}

QString FileAnswer(Kind kind, const QString& caption, const QString& dir, const std::function<QString()>& real)
{
    // The folder the chooser starts in is what a test can check of it.
    Record(kind, caption, dir);
    Answer answer;
    if (Take(&answer))
        return answer.cancel ? QString() : answer.value.toString();
    if (Unanswered(caption))
        return QString();
    return real();
}

// The caller passes record as false when it has already logged the question itself; otherwise the
// question would appear twice in the log.
QMessageBox::StandardButton BoxAnswer(Kind kind, const QString& title, const QString& text,
                                      QMessageBox::StandardButtons buttons,
                                      const std::function<QMessageBox::StandardButton()>& real, bool record = true)
{
    if (record)
        Record(kind, title, text);
    Answer answer;
    if (Take(&answer)) {
        // A pushed cancel picks the button that stands for refusal, Cancel before No. A box with
        // only Ok has neither, so it gives NoButton, whereas the same box left unanswered in test
        // mode gives Ok.
        if (answer.cancel) {
            if (buttons & QMessageBox::Cancel)
                return QMessageBox::Cancel;
            if (buttons & QMessageBox::No)
                return QMessageBox::No;
            return QMessageBox::NoButton;
        }
        // The number is not checked against the buttons offered: a pushed Yes comes back as Yes
        // even from a box that has only Ok.
        return static_cast<QMessageBox::StandardButton>(answer.value.toInt());
    }
    if (Unanswered(title)) {
        if (buttons & QMessageBox::Cancel)
            return QMessageBox::Cancel;
        if (buttons & QMessageBox::No)
            return QMessageBox::No;
        if (buttons & QMessageBox::Ok)
            return QMessageBox::Ok;
        return QMessageBox::NoButton;
    }
    return real();
}

} // namespace

QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    const QString start = StartFolder(dir);
    return FileAnswer(Kind::OpenFile, caption, start,
                      [&] { return QFileDialog::getOpenFileName(parent, caption, start, filter); });
}

QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    const QString start = StartFolder(dir);
    return FileAnswer(Kind::SaveFile, caption, start,
                      [&] { return QFileDialog::getSaveFileName(parent, caption, start, filter); });
}

QString GetExistingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    const QString start = StartFolder(dir);
    return FileAnswer(Kind::Directory, caption, start, [&] {
        // The options argument replaces Qt's default, so ShowDirsOnly has to be repeated beside
        // the flag that keeps a chosen link's own path.
        return QFileDialog::getExistingDirectory(parent, caption, start,
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    });
}

QMessageBox::StandardButton Question(QWidget* parent, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton)
{
    Record(Kind::Question, title, text);
    // Has to follow Record directly, as last() is the entry just added.
    S().asked.last().defaultButton = defaultButton;
    return BoxAnswer(Kind::Question, title, text, buttons,
                     [&] { return QMessageBox::question(parent, title, text, buttons, defaultButton); }, false);
}

QMessageBox::StandardButton Information(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons)
{
    return BoxAnswer(Kind::Information, title, text, buttons,
                     [&] { return QMessageBox::information(parent, title, text, buttons); });
}

QMessageBox::StandardButton Warning(QWidget* parent, const QString& title, const QString& text,
                                    QMessageBox::StandardButtons buttons)
{
    return BoxAnswer(Kind::Warning, title, text, buttons,
                     [&] { return QMessageBox::warning(parent, title, text, buttons); });
}

QMessageBox::StandardButton Critical(QWidget* parent, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons)
{
    return BoxAnswer(Kind::Critical, title, text, buttons,
                     [&] { return QMessageBox::critical(parent, title, text, buttons); });
}

namespace {

// QInputDialog's statics size their dialog for the field alone, so a title
// longer than the field was cut in the title bar; these run the same dialog
// fitted like every other one.
bool RunInput(QInputDialog& dialog, const QString& title, const QString& label)
{
    // Title and label go in before the fit, so that the size can take them into account.
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    WindowFit::Fit(&dialog, false);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

QString GetItem(QWidget* parent, const QString& title, const QString& label, const QStringList& items,
                int current, bool editable, bool* ok)
{
    Record(Kind::Item, title, label);
    bool accepted = false;
    QString result;
    Answer answer;
    if (Take(&answer)) {
        accepted = !answer.cancel;
        result = accepted ? answer.value.toString() : QString();
    } else if (!Unanswered(title)) {
        QInputDialog dialog(parent);
        dialog.setComboBoxItems(items);
        dialog.setComboBoxEditable(editable);
        // value() gives an empty string for an index outside the list, where at() would assert.
        dialog.setTextValue(items.value(current));
        accepted = RunInput(dialog, title, label);
        if (accepted)
            result = dialog.textValue();
    }
    if (ok)
        *ok = accepted;
    return result;
}

int GetInt(QWidget* parent, const QString& title, const QString& label, int value, int min, int max,
           int step, bool* ok)
{
    Record(Kind::Integer, title, label);
    bool accepted = false;
    int result = value;
    Answer answer;
    // A queued number is returned as it is; min and max bind only the real box. On cancel the
    // caller gets its starting value back, so *ok is what tells a cancel from an unchanged number.
    if (Take(&answer)) {
        accepted = !answer.cancel;
        if (accepted)
            result = answer.value.toInt();
    } else if (!Unanswered(title)) {
        // QInputDialog's own spin box drops the keys it calls invalid and
        // takes the number read on the way ("1,5" as 15, 400 past 360 as
        // 40); a typed box keeps the text and OK refuses it with the reason.
        QDialog dialog(parent);
        dialog.setWindowTitle(title);
        auto* text = new QLabel(label, &dialog);
        auto* box = new TypedSpinBox(&dialog);
        // The range comes before the value because a Qt spin box clamps to the range it has at
        // that moment, 0 to 99 at first: 200 set too early would become 99.
        box->setRange(min, max);
        box->setSingleStep(step);
        box->setValue(value);
        text->setBuddy(box);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog] { TypedBox::AcceptIfRead(&dialog); });
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(text);
        layout->addWidget(box);
        layout->addWidget(buttons);
        WindowFit::Fit(&dialog, false);
        accepted = dialog.exec() == QDialog::Accepted;
        if (accepted)
            result = box->value();
    }
    if (ok)
        *ok = accepted;
    return result;
}

// A cancel returns the text passed in, unlike GetItem, which returns an empty string.
QString GetText(QWidget* parent, const QString& title, const QString& label, const QString& text, bool* ok)
{
    Record(Kind::Text, title, label);
    bool accepted = false;
    QString result = text;
    Answer answer;
    if (Take(&answer)) {
        accepted = !answer.cancel;
        if (accepted)
            result = answer.value.toString();
    } else if (!Unanswered(title)) {
        QInputDialog dialog(parent);
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setTextValue(text);
        accepted = RunInput(dialog, title, label);
        if (accepted)
            result = dialog.textValue();
    }
    if (ok)
        *ok = accepted;
    return result;
}

int Exec(QDialog* dialog)
{
    // A null dialog is still logged, with an empty title, but is rejected before it can use up a
    // queued answer.
    Record(Kind::Dialog, dialog ? dialog->windowTitle() : QString(), QString());
    if (!dialog)
        return QDialog::Rejected;
    // Within the screen's free area, its title whole; Qt places it over its
    // parent and inside the screen when it shows.
    WindowFit::Fit(dialog, false);
    Answer answer;
    if (Take(&answer)) {
        if (answer.cancel) {
            dialog->reject();
            return QDialog::Rejected;
        }
        // A marker that differs from Accepted and Rejected. If the handler presses OK, result()
        // becomes 1, no longer matches the marker, and the handler's own return code is ignored.
        const int untouched = -0x4b4c;
        dialog->setResult(untouched);
        // Without a handler the pushed value is the code: 1 (Accepted) runs accept(), and any
        // other number runs reject().
        int code = answer.handler ? answer.handler(dialog) : answer.value.toInt();
        // A handler that pressed one of the dialog's own buttons has finished it.
        if (dialog->result() != untouched)
            return dialog->result();
        // Otherwise run the dialog's own accept()/reject() as a button would.
        if (code == QDialog::Accepted)
            dialog->accept();
        else
            dialog->reject();
        return dialog->result();
    }
    if (Unanswered(dialog->windowTitle())) {
        // Rejecting the dialog, not just returning the code, lets its own reject() and whatever is
        // connected to its signals run as on a real cancel.
        dialog->reject();
        return QDialog::Rejected;
    }
    return dialog->exec();
}

void SetTestMode(bool on)
{
    S().testMode = on;
}

bool IsTestMode()
{
    return S().testMode;
}

void PushAnswer(const QVariant& answer)
{
    Answer a;
    a.value = answer;
    S().answers.enqueue(a);
}

void PushCancel()
{
    Answer a;
    a.cancel = true;
    S().answers.enqueue(a);
}

void PushDialogHandler(std::function<int(QDialog*)> handler)
{
    Answer a;
    a.handler = std::move(handler);
    S().answers.enqueue(a);
}

// Above zero at the end of a test, this shows that fewer questions were asked than answers queued.
int PendingAnswers()
{
    return S().answers.size();
}

// Drops only the queued answers; the log of questions and the test mode stay as they are.
void ClearAnswers()
{
    S().answers.clear();
}

// Returns a copy, so questions asked later do not show up in a list already fetched.
QList<Asked> AskedQuestions()
{
    return S().asked;
}

void ClearAsked()
{
    S().asked.clear();
}

} // namespace ModalSeam
