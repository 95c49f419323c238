#ifndef PATTERNDATABASEERROR_H
#define PATTERNDATABASEERROR_H

#include <QString>
#include <QStringList>

// The text of the last failed write on the pattern database (insert, update
// or delete through the record classes), kept so that the windows that store
// or delete rows can tell the user why it failed. Reads that fail only go to
// the debug log. PatternQuery logs the text and keeps it here; this only
// keeps it.
namespace PatternDatabaseError {

void Set(const QString& text);
QString Last();
void Clear();

// Rows a read left out because what they hold disagrees with itself (a
// template whose values do not fill its stored length), one reason each,
// kept until a window takes them to show.
void AddSkipped(const QString& text);
QStringList TakeSkipped();
int SkippedCount();

} // namespace PatternDatabaseError

#endif // PATTERNDATABASEERROR_H
