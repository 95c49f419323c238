/*
 * Keeps each error's title and text in a process-wide list and shows it in a dialog, except in
 * test mode, where the list alone can be asked what would have appeared.
 */
#include "errorreporter.h"

#include "modalseam.h"

#include <QErrorMessage>
#include <QtDebug>

namespace ErrorReporter {

namespace {
QList<QPair<QString, QString>>& Log()
{
    static QList<QPair<QString, QString>> log;
    return log;
}
} // namespace

void Show(QWidget* parent, const QString& title, const QString& text)
{
    Log().append(qMakePair(title, text));
    qDebug().noquote() << "error shown:" << title << "/" << text;
    if (ModalSeam::IsTestMode())
        return;
    // showMessage() does not block, so the dialog outlives this call and deletes itself on
    // closing.
    auto* message = new QErrorMessage(parent);
    message->setAttribute(Qt::WA_DeleteOnClose);
    message->setWindowTitle(title);
    message->showMessage(text.toHtmlEscaped());
}

QList<QPair<QString, QString>> Shown()
{
    return Log();
}

QPair<QString, QString> Last()
{
    return Log().isEmpty() ? QPair<QString, QString>() : Log().last();
}

void Clear()
{
    Log().clear();
}

} // namespace ErrorReporter
