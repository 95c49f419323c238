#ifndef STUDYSVGEXPORT_H
#define STUDYSVGEXPORT_H

#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QPainter;
class QWidget;

// The drawing export every study window and the pixel-to-data chart share:
// a file name, then a size from the "Size" dialog, then an SVG document of
// that size written in one piece (an old file is replaced only by a whole
// new one). A failed write is reported as "Error writing file".
namespace StudySvgExport {

extern const char* const kTitle;
extern const char* const kDescription;

// Asks for the file name and then the size; false when either dialog was
// cancelled (the size dialog is not shown after a cancelled file dialog). A
// name typed without a suffix ends in ".svg" (SaveFileName::WithSuffix).
// A valid size on entry is what the size dialog proposes.
bool Ask(QWidget* parent, const QString& startDirectory, QString* fileName, QSize* size);

// Writes the drawing that paint makes, declared size by size with the
// given view box; false (and reported) when the file could not be written.
bool Write(QWidget* parent, const QString& fileName, const QSize& size, const QRect& viewBox,
           const std::function<void(QPainter&)>& paint);
// The same with a title and description of the window's own.
bool Write(QWidget* parent, const QString& fileName, const QSize& size, const QRect& viewBox,
           const std::function<void(QPainter&)>& paint, const QString& title, const QString& description);

} // namespace StudySvgExport

#endif // STUDYSVGEXPORT_H
