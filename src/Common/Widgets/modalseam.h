#ifndef MODALSEAM_H
#define MODALSEAM_H

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;

// The one road to every modal question the program asks: file and folder
// choosers, yes/no and information boxes, item choosers and exec() of small
// dialogs. The program calls these instead of the QFileDialog/QMessageBox/
// QInputDialog statics so that a test can pre-answer them.
//
// Answers queued with the Push* calls are taken first in, first out. With
// no queued answer the real dialog runs, except in test mode (set by
// SetTestMode or the KELVORA_TEST_MODE environment variable), where an
// unanswered question is logged, recorded and answered "cancel" so that a
// test never blocks.
namespace ModalSeam {

enum class Kind { OpenFile, SaveFile, Directory, Question, Information, Warning, Critical, Item, Integer, Dialog, Text };

struct Asked
{
    Kind kind;
    QString title;
    QString text; // of a file or folder chooser: the folder it starts in
    // Of a question: the button Enter presses (NoButton: the box's own choice).
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// File and folder choosers: the chosen path, empty on cancel.
QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
QString GetExistingDirectory(QWidget* parent, const QString& caption, const QString& dir);

// Message boxes: the button pressed.
QMessageBox::StandardButton Question(QWidget* parent, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton Information(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);
QMessageBox::StandardButton Warning(QWidget* parent, const QString& title, const QString& text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok);
QMessageBox::StandardButton Critical(QWidget* parent, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// Item chooser (QInputDialog::getItem); *ok is false on cancel.
QString GetItem(QWidget* parent, const QString& title, const QString& label, const QStringList& items,
                int current, bool editable, bool* ok);
// Integer chooser: a whole-number box that reads the text typed whole and
// refuses on OK what does not read (TypedSpinBox); *ok is false on cancel.
int GetInt(QWidget* parent, const QString& title, const QString& label, int value, int min, int max,
           int step, bool* ok);

// Line of text (QInputDialog::getText, normal echo); *ok is false on cancel.
QString GetText(QWidget* parent, const QString& title, const QString& label, const QString& text, bool* ok);

// exec() of a dialog. A queued handler receives the dialog (to fill it in
// as a user would) and returns the result code.
int Exec(QDialog* dialog);

// Test side.
void SetTestMode(bool on);
bool IsTestMode();
void PushAnswer(const QVariant& answer); // path, StandardButton (int), item text, int
void PushCancel();                       // cancels the next question of any kind
void PushDialogHandler(std::function<int(QDialog*)> handler);
int PendingAnswers();
void ClearAnswers();
// Every question asked, answered or not, in order.
QList<Asked> AskedQuestions();
void ClearAsked();

} // namespace ModalSeam

#endif // MODALSEAM_H
