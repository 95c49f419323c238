#ifndef PATTERNDATABASEERROR_H
#define PATTERNDATABASEERROR_H

#include <QString>
#include <QStringList>

class QSqlError;

// The text of the last failed write on the pattern database (insert, update
// or delete through the record classes), kept so that the windows that store
// or delete rows can tell the user why it failed, and of the last read when
// it failed, so that a window that lists collections, patterns or templates
// says why it has none to show rather than showing none. PatternQuery logs
// the text and keeps it here; this only keeps it.
namespace PatternDatabaseError {

// One wording for the file's faults, at start-up and on every later read:
// "The pattern database "<file>" cannot be used: <reason>".
QString CannotBeUsed(const QString& file, const QString& reason);
// SQLite's own codes for a file another connection holds (SQLITE_BUSY,
// SQLITE_LOCKED), met once the busy timeout has run out.
bool IsLocked(const QSqlError& error);
// A healthy file another program holds: nothing is wrong with it, so the
// reason does not send the user to move or delete it.
QString InUseReason(const QSqlError& error);
// What a failed read of the file at `file` tells the user.
QString ReadFailureText(const QString& file, const QSqlError& error);
// Why a write (insert, update, delete) of the file at `file` was refused, to
// follow "could not be ...:": another program holding it and a file that is
// read-only are named as such, anything else in the database's own words.
QString WriteFailureText(const QString& file, const QSqlError& error);

// The last read's failure, or "" when it succeeded: a read that succeeds
// clears it, so a window asks right after the read it made.
void SetReadFailure(const QString& text);
QString ReadFailure();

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
