#ifndef RESOURCEPATHS_H
#define RESOURCEPATHS_H

#include <QIcon>
#include <QString>

// Icons and pictures are read at run time from icons/ and resources/ under
// the working directory, then beside the executable (and one level above it,
// for a build folder inside the checkout).
namespace ResourcePaths {

// The path of a relative file such as "icons/Folder3.png", or the relative
// path itself when no copy is found.
QString Find(const QString& relative);
QIcon Icon(const QString& relative);

} // namespace ResourcePaths

#endif // RESOURCEPATHS_H
