/*
 * Runs single statements on the default connection and files their failures in
 * PatternDatabaseError. A reader calls Read(), steps through the rows, then calls Ended(), because
 * next() returns false both at the end and on an error.
 */
#include "patternquery.h"

#include "patterndatabaseerror.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

namespace PatternQuery {

namespace {
bool ReadFailed(const QSqlQuery& query)
{
    qDebug() << query.lastError().text();
    PatternDatabaseError::SetReadFailure(
        PatternDatabaseError::ReadFailureText(QSqlDatabase::database().databaseName(), query.lastError()));
    return false;
}
} // namespace

bool Write(QSqlQuery& query, const QString& sql, NamedValues values)
{
    query.prepare(sql);
    for (const auto& value : values)
        query.bindValue(value.first, value.second);
    if (!query.exec()) {
        qDebug() << query.lastError().text();
        PatternDatabaseError::Set(
            PatternDatabaseError::WriteFailureText(QSqlDatabase::database().databaseName(), query.lastError()));
        return false;
    }
    return true;
}

// A new read replaces the outcome of the one before, so ReadFailure() has to be asked for before
// another read succeeds.
bool Read(QSqlQuery& query, const QString& sql, const QVariant& key)
{
    query.prepare(sql);
    // An invalid key means the statement has no placeholder, as in a read of a whole table.
    if (key.isValid())
        query.addBindValue(key);
    if (!query.exec())
        return ReadFailed(query);
    PatternDatabaseError::SetReadFailure(QString());
    return true;
}

bool Ended(const QSqlQuery& query)
{
    if (query.lastError().isValid())
        return ReadFailed(query);
    return true;
}

bool DeleteRow(const QString& table, int id)
{
    QSqlQuery query;
    return Write(query, QStringLiteral("DELETE FROM %1 WHERE id = :id").arg(table), {{QStringLiteral(":id"), id}});
}

} // namespace PatternQuery
