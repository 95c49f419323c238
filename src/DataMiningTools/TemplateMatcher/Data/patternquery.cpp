#include "patternquery.h"

#include "patterndatabaseerror.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

namespace PatternQuery {

bool Write(QSqlQuery& query, const QString& sql, NamedValues values)
{
    query.prepare(sql);
    for (const auto& value : values)
        query.bindValue(value.first, value.second);
    if (!query.exec()) {
        qDebug() << query.lastError().text();
        PatternDatabaseError::Set(query.lastError().text());
        return false;
    }
    return true;
}

bool Read(QSqlQuery& query, const QString& sql, const QVariant& key)
{
    query.prepare(sql);
    if (key.isValid())
        query.addBindValue(key);
    if (!query.exec()) {
        qDebug() << query.lastError().text();
        return false;
    }
    return true;
}

bool DeleteRow(const QString& table, int id)
{
    QSqlQuery query;
    return Write(query, QStringLiteral("DELETE FROM %1 WHERE id = :id").arg(table), {{QStringLiteral(":id"), id}});
}

} // namespace PatternQuery
