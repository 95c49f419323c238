#include "collectionsdataobject.h"

#include "patternsdataobject.h"
#include "patterndatabaseerror.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QtDebug>

CollectionsDataObject::CollectionsDataObject()
    : m_Patterns(new QList<PatternsDataObject*>())
{
}

CollectionsDataObject::~CollectionsDataObject()
{
    qDeleteAll(*m_Patterns);
    delete m_Patterns;
}

int CollectionsDataObject::InsertCollection(bool insertPatterns)
{
    Q_UNUSED(insertPatterns)
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT INTO pattern_collection (id, name, desc) VALUES (:id, :name, :desc)"));
    query.bindValue(QStringLiteral(":name"), m_Name);
    query.bindValue(QStringLiteral(":desc"), m_Desc);
    if (!query.exec()) {
        qDebug() << query.lastError().text();
        PatternDatabaseError::Set(query.lastError().text());
        return -1;
    }
    m_ID = query.lastInsertId().toInt();
    return m_ID;
}

bool CollectionsDataObject::UpdateCollection()
{
    QSqlQuery query;
    query.prepare(QStringLiteral("UPDATE pattern_collection SET name=:name, desc=:desc WHERE id=:id"));
    query.bindValue(QStringLiteral(":id"), m_ID);
    query.bindValue(QStringLiteral(":name"), m_Name);
    query.bindValue(QStringLiteral(":desc"), m_Desc);
    if (!query.exec()) {
        qDebug() << query.lastError().text();
        PatternDatabaseError::Set(query.lastError().text());
        return false;
    }
    return true;
}

void CollectionsDataObject::LoadPatterns()
{
    if (!m_Patterns->isEmpty() || m_ID == -1)
        return;
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT * FROM pattern WHERE collec_id = ?"));
    query.addBindValue(m_ID);
    if (!query.exec()) {
        qDebug() << query.lastError().text();
        return;
    }
    const QSqlRecord record = query.record();
    const int idColumn = record.indexOf(QStringLiteral("id"));
    const int nameColumn = record.indexOf(QStringLiteral("name"));
    const int descColumn = record.indexOf(QStringLiteral("desc"));
    while (query.next()) {
        auto* pattern = new PatternsDataObject();
        pattern->SetID(query.value(idColumn).toInt());
        pattern->SetCollectionID(m_ID);
        pattern->SetName(query.value(nameColumn).toString());
        pattern->SetDescription(query.value(descColumn).toString());
        m_Patterns->append(pattern);
    }
}

bool CollectionsDataObject::DeleteCollection(int id)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("DELETE FROM pattern_collection WHERE id = :id"));
    query.bindValue(QStringLiteral(":id"), id);
    if (!query.exec()) {
        qDebug() << query.lastError().text();
        PatternDatabaseError::Set(query.lastError().text());
        return false;
    }
    return true;
}

QList<CollectionsDataObject*>* CollectionsDataObject::GetAllCollections()
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT * FROM pattern_collection"));
    if (!query.exec()) {
        qDebug() << query.lastError().text();
        return nullptr;
    }
    auto* list = new QList<CollectionsDataObject*>();
    const QSqlRecord record = query.record();
    const int idColumn = record.indexOf(QStringLiteral("id"));
    const int nameColumn = record.indexOf(QStringLiteral("name"));
    const int descColumn = record.indexOf(QStringLiteral("desc"));
    while (query.next()) {
        auto* collection = new CollectionsDataObject();
        collection->SetID(query.value(idColumn).toInt());
        collection->SetName(query.value(nameColumn).toString());
        collection->SetDescription(query.value(descColumn).toString());
        list->append(collection);
    }
    return list;
}

CollectionsDataObject* CollectionsDataObject::GetCollection(int id, bool loadPatterns)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT * FROM pattern_collection WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec()) {
        qDebug() << query.lastError().text();
        return nullptr;
    }
    if (!query.next())
        return nullptr;
    const QSqlRecord record = query.record();
    auto* collection = new CollectionsDataObject();
    collection->SetID(id);
    collection->SetName(query.value(record.indexOf(QStringLiteral("name"))).toString());
    collection->SetDescription(query.value(record.indexOf(QStringLiteral("desc"))).toString());
    query.finish();
    if (loadPatterns)
        collection->LoadPatterns();
    return collection;
}
