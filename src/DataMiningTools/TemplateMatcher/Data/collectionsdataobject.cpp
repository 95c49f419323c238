/*
 * Stores pattern collections in the database and loads them back, with PatternQuery running the
 * SQL. A collection read from the database starts without its patterns, which LoadPatterns adds on
 * request. Each collection owns its loaded patterns, and the caller owns the collections and lists
 * returned by the static getters.
 */
#include "collectionsdataobject.h"

#include "patternquery.h"
#include "patternsdataobject.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QtDebug>
#include <memory>

namespace {
// A new collection from the current row of a query over pattern_collection.
CollectionsDataObject* FromRow(const QSqlQuery& query, const QSqlRecord& record)
{
    auto* collection = new CollectionsDataObject();
    collection->SetID(query.value(record.indexOf(QStringLiteral("id"))).toInt());
    collection->SetName(query.value(record.indexOf(QStringLiteral("name"))).toString());
    collection->SetDescription(query.value(record.indexOf(QStringLiteral("desc"))).toString());
    return collection;
}
} // namespace

// The list exists from the start, so the pattern count is 0, not a null access, before anything is
// loaded.
CollectionsDataObject::CollectionsDataObject()
    : m_Patterns(new QList<PatternsDataObject*>())
{
}

CollectionsDataObject::~CollectionsDataObject()
{
    // qDeleteAll frees the patterns but not the list holding them.
    qDeleteAll(*m_Patterns);
    delete m_Patterns;
}

// Returns the new row's id, also kept in m_ID, or -1 on failure, when m_ID stays as it was.
int CollectionsDataObject::InsertCollection(bool insertPatterns)
{
    Q_UNUSED(insertPatterns)
    QSqlQuery query;
    if (!PatternQuery::Write(
            query, QStringLiteral("INSERT INTO pattern_collection (id, name, desc) VALUES (:id, :name, :desc)"),
            {{QStringLiteral(":name"), m_Name}, {QStringLiteral(":desc"), m_Desc}}))
        return -1;
    m_ID = query.lastInsertId().toInt();
    return m_ID;
}

bool CollectionsDataObject::UpdateCollection()
{
    QSqlQuery query;
    return PatternQuery::Write(
        query, QStringLiteral("UPDATE pattern_collection SET name=:name, desc=:desc WHERE id=:id"),
        {{QStringLiteral(":id"), m_ID}, {QStringLiteral(":name"), m_Name}, {QStringLiteral(":desc"), m_Desc}});
}

bool CollectionsDataObject::LoadPatterns()
{
    // Patterns already loaded are not read again, and an id of -1 means there is no row to read
    // for.
    if (!m_Patterns->isEmpty() || m_ID == -1)
        return true;
    QSqlQuery query;
    if (!PatternQuery::Read(query, QStringLiteral("SELECT * FROM pattern WHERE collec_id = ?"), m_ID))
        return false;
    const QSqlRecord record = query.record();
    while (query.next()) {
        PatternsDataObject* pattern = PatternsDataObject::FromRow(query, record);
        pattern->SetCollectionID(m_ID);
        m_Patterns->append(pattern);
    }
    // next() returns false both at the end of the rows and on an error, and Ended tells the two
    // apart. After an error the partial list is dropped, or the next call would take it for a
    // complete one.
    if (PatternQuery::Ended(query))
        return true;
    qDeleteAll(*m_Patterns);
    m_Patterns->clear();
    return false;
}

bool CollectionsDataObject::DeleteCollection(int id)
{
    return PatternQuery::DeleteRow(QStringLiteral("pattern_collection"), id);
}

// Null means the read failed; a table without rows gives an empty list.
QList<CollectionsDataObject*>* CollectionsDataObject::GetAllCollections()
{
    QSqlQuery query;
    if (!PatternQuery::Read(query, QStringLiteral("SELECT * FROM pattern_collection")))
        return nullptr;
    auto* list = new QList<CollectionsDataObject*>();
    const QSqlRecord record = query.record();
    while (query.next())
        list->append(FromRow(query, record));
    if (!PatternQuery::Ended(query)) {
        qDeleteAll(*list);
        delete list;
        return nullptr;
    }
    return list;
}

CollectionsDataObject* CollectionsDataObject::GetCollection(int id, bool loadPatterns)
{
    QSqlQuery query;
    if (!PatternQuery::Read(query, QStringLiteral("SELECT * FROM pattern_collection WHERE id = ?"), id))
        return nullptr;
    if (!query.next()) {
        // The result is null either way, so the return value is not used.
        PatternQuery::Ended(query);
        return nullptr;
    }
    // Held by a unique_ptr so that the collection is freed if its patterns fail to load.
    auto collection = std::unique_ptr<CollectionsDataObject>(FromRow(query, query.record()));
    collection->SetID(id);
    query.finish();
    if (loadPatterns && !collection->LoadPatterns())
        return nullptr;
    return collection.release();
}
