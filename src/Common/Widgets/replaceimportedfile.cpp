#include "replaceimportedfile.h"

#include "Common/Widgets/modalseam.h"
#include "Common/replacegate.h"

#include <QApplication>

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
    QString text = ReplaceGate::KeptText(kept);
    text[0] = text[0].toUpper();
    ModalSeam::Information(parent, writer, text + QLatin1Char('.'), QMessageBox::Ok);
    return true;
}

} // namespace ReplaceImportedFile
