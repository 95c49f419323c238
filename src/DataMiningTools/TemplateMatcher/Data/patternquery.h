#ifndef PATTERNQUERY_H
#define PATTERNQUERY_H

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

class QSqlQuery;

// The one way the pattern record classes talk to the pattern database
// (pattern_collection, pattern, signal_template_collection,
// signal_template) on the default connection: prepare a statement, bind its
// values, run it and report a failure. A failed write is logged and kept as
// PatternDatabaseError::Last() for the windows that store or delete rows; a
// failed read is logged and kept as PatternDatabaseError::ReadFailure() (a
// file another program holds worded as at start-up), and the reader returns
// null, never a list that only looks empty. Transactions stay with the
// caller (a pattern and everything below it are stored in one).
namespace PatternQuery {

using NamedValues = std::initializer_list<std::pair<QString, QVariant>>;

// Prepares `sql`, binds each value to its placeholder (":name") and runs it;
// false (reported as a failed write) when it did not run.
bool Write(QSqlQuery& query, const QString& sql, NamedValues values);
// Prepares `sql`, binds `key` to its one "?" when `key` is valid, and runs
// it; false (kept as the read's failure) when it did not run.
bool Read(QSqlQuery& query, const QString& sql, const QVariant& key = QVariant());
// After the rows of a read were stepped through: false (kept as the read's
// failure) when a step failed, so the rows read are not all there are.
bool Ended(const QSqlQuery& query);
// Deletes the row `id` of `table` (rows below it go with it through the
// schema's cascades); false as a failed write.
bool DeleteRow(const QString& table, int id);

} // namespace PatternQuery

#endif // PATTERNQUERY_H
