#ifndef PATTERNDATABASEERROR_H
#define PATTERNDATABASEERROR_H

#include <QString>

// The text of the last failed write on the pattern database (insert, update
// or delete through the record classes), kept so that the windows that store
// or delete rows can tell the user why it failed. Reads that fail only go to
// the debug log. PatternQuery logs the text and keeps it here; this only
// keeps it.
namespace PatternDatabaseError {

void Set(const QString& text);
QString Last();
void Clear();

} // namespace PatternDatabaseError

#endif // PATTERNDATABASEERROR_H
