#ifndef ERRORREPORTER_H
#define ERRORREPORTER_H

#include <QList>
#include <QPair>
#include <QString>

class QFontMetrics;
class QSize;
class QWidget;

// Error reports: each one a new QErrorMessage, parented to the reporting
// window, with its own title. The text is shown as plain text (it often
// carries file names or file contents). Tests read back what was shown.
namespace ErrorReporter {

void Show(QWidget* parent, const QString& title, const QString& text);
// The same report in a plain warning box, which has no "Show this message
// again" choice: for failures a user must see every time (a file that would
// not load), however often they come.
void ShowAlways(QWidget* parent, const QString& title, const QString& text);

// The size of the box that shows `text` whole in the given font.
QSize MessageSize(const QFontMetrics& metrics, const QString& text);

// Title and text of every report shown, in order.
QList<QPair<QString, QString>> Shown();
QPair<QString, QString> Last();
void Clear();

} // namespace ErrorReporter

#endif // ERRORREPORTER_H
