/*
 * Probes for a relative path in a fixed order, the first hit winning, and builds icons from
 * whatever path results.
 */
#include "resourcepaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ResourcePaths {

QString Find(const QString& relative)
{
    if (QFileInfo::exists(relative))
        return relative;
    // applicationDirPath() needs the application object; before one exists, only the working
    // directory is searched.
    if (QCoreApplication::instance()) {
        const QDir appDir(QCoreApplication::applicationDirPath());
        const QString beside = appDir.filePath(relative);
        if (QFileInfo::exists(beside))
            return beside;
        const QString above = appDir.filePath(QStringLiteral("../") + relative);
        // Folds the "..": /a/build/../icons/x.png becomes /a/icons/x.png.
        if (QFileInfo::exists(above))
            return QDir::cleanPath(above);
    }
    return relative;
}

QIcon Icon(const QString& relative)
{
    return QIcon(Find(relative));
}

} // namespace ResourcePaths
