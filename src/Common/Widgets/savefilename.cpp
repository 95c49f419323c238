/*
 * Completes a name from a save dialog with the wanted suffix, and asks before the completed name
 * would replace a file.
 */
#include "Common/Widgets/savefilename.h"

#include "Common/Widgets/modalseam.h"

#include <QFileInfo>
#include <QObject>

namespace SaveFileName {

QString WithSuffix(QWidget* parent, const QString& title, const QString& name, const QString& suffix)
{
    if (name.isEmpty() || name.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
        return name;
    // A trailing point is reused: with the suffix "svg", both "zoom" and "zoom." become
    // "zoom.svg".
    const QString named = name + (name.endsWith(QLatin1Char('.')) ? suffix : QLatin1Char('.') + suffix);
    if (QFileInfo::exists(named)
        && ModalSeam::Question(
               parent, title, QFileInfo(named).fileName() + QObject::tr(" already exists.\nDo you want to replace it?"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return QString();
    return named;
}

} // namespace SaveFileName
