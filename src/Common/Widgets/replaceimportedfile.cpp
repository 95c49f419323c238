#include "replaceimportedfile.h"

#include "Common/Widgets/modalseam.h"
#include "Common/replacegate.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

namespace ReplaceImportedFile {

void Install()
{
    ReplaceGate::SetAsker([](const QString& title, const QString& text) {
        QWidget* parent = QApplication::activeModalWidget();
        if (!parent)
            parent = QApplication::activeWindow();
        return ModalSeam::Question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    });
}

bool ToldKept(QWidget* parent, const QString& writer)
{
    const QString kept = ReplaceGate::TakeDeclined();
    if (kept.isEmpty())
        return false;
    // A window with a status bar (the main window) says it there, as it
    // says a cancel; another, in a box titled as the write was asked.
    auto* main = parent ? qobject_cast<QMainWindow*>(parent->window()) : nullptr;
    if (auto* bar = main ? main->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr) {
        bar->showMessage(QObject::tr("%1 cancelled: nothing was written to %2.").arg(writer, kept), 8000);
        return true;
    }
    QString text = ReplaceGate::KeptText(kept);
    text[0] = text[0].toUpper();
    ModalSeam::Information(parent, writer, text + QLatin1Char('.'), QMessageBox::Ok);
    return true;
}

} // namespace ReplaceImportedFile
