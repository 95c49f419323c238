/*
 * Stores, loads and deletes rows of the pattern table together with the template collections below
 * them. An insert runs top down, since each level needs the key of the row above it, and is undone
 * as a whole when a part fails. A load reads the pattern rows first and then asks
 * SignalTemplateCollectionDataObject for the collections of each one. The object owns its
 * collections, and the list pointer is never null between construction and destruction.
 */
#include "patternsdataobject.h"

#include "patterndatabaseerror.h"
#include "patternquery.h"
#include "signaltemplatecollectiondataobject.h"
#include "signaltemplatedataobject.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QtDebug>
#include <memory>

PatternsDataObject::PatternsDataObject()
    : m_SignalCollections(new QList<SignalTemplateCollectionDataObject*>())
{
}

PatternsDataObject::~PatternsDataObject()
{
    qDeleteAll(*m_SignalCollections);
    delete m_SignalCollections;
}

void PatternsDataObject::AddSignalCollection(SignalTemplateCollectionDataObject* collection)
{
    m_SignalCollections->append(collection);
}

int PatternsDataObject::InsertRow()
{
    QSqlQuery query;
    if (!PatternQuery::Write(
            query,
            QStringLiteral("INSERT INTO pattern (id, collec_id, name, desc) VALUES (:id, :collec_id, :name, :desc)"),
            {{QStringLiteral(":collec_id"), m_CollecID},
             {QStringLiteral(":name"), m_Name},
             {QStringLiteral(":desc"), m_Desc}}))
        return -1;
    // The :id placeholder is given no value, so the key is chosen by the database and read back
    // here.
    const int id = query.lastInsertId().toInt();
    query.finish();
    return id;
}

void PatternsDataObject::ForgetKeys()
{
    // After a rolled-back insert no key below the pattern names a stored row.
    for (SignalTemplateCollectionDataObject* collection : *m_SignalCollections) {
        collection->SetID(-1);
        collection->SetPatternID(-1);
        for (int i = 0; i < collection->GetSignalCount(); ++i) {
            collection->GetSignalAt(i)->SetID(-1);
            collection->GetSignalAt(i)->SetSignalCollectionID(-1);
        }
    }
}

// m_ID is assigned only once the insert has succeeded, so a failed call leaves the pattern's own
// key as it was.
int PatternsDataObject::InsertPattern(bool addSignals)
{
    qDebug() << "PatternsDataObject::InsertPattern(bool addSignals)";
    if (!addSignals) {
        const int id = InsertRow();
        if (id == -1)
            return -1;
        m_ID = id;
        qDebug() << "Finished PatternsDataObject::InsertPattern(bool addSignals)";
        return m_ID;
    }

    // A pattern is stored whole or not at all.
    QSqlDatabase db = QSqlDatabase::database();
    // transaction() fails, for example, when the caller already has one open on this connection.
    // The inserts then run without one begun here, and neither commit nor rollback is called
    // below, as they would end the caller's work.
    const bool ownTransaction = db.transaction();
    if (!ownTransaction)
        qDebug() << "no transaction for the pattern insert:" << db.lastError().text();

    const int id = InsertRow();
    if (id == -1) {
        if (ownTransaction)
            db.rollback();
        return -1;
    }
    bool all = true;
    for (SignalTemplateCollectionDataObject* collection : *m_SignalCollections) {
        collection->SetPatternID(id);
        bool childrenStored = false;
        // Both results are needed: InsertSignal() still returns the collection's key when its own
        // row went in but a template below it failed.
        if (collection->InsertSignal(true, &childrenStored) == -1 || !childrenStored) {
            all = false;
            break;
        }
    }
    if (all && ownTransaction && !db.commit()) {
        qDebug() << "commit failed:" << db.lastError().text();
        // The reason is recorded before rollback() runs, because that call can replace the
        // connection's last error.
        PatternDatabaseError::Set(PatternDatabaseError::WriteFailureText(db.databaseName(), db.lastError()));
        all = false;
    }
    if (!all) {
        if (ownTransaction) {
            db.rollback();
        } else {
            // Without a transaction of our own, undo through the cascades.
            DeletePattern(id);
        }
        // The collections and templates took their new keys while they were being inserted, so
        // those have to be reset once the rows are gone.
        ForgetKeys();
        return -1;
    }
    m_ID = id;
    qDebug() << "Finished PatternsDataObject::InsertPattern(bool addSignals)";
    return m_ID;
}

bool PatternsDataObject::LoadSignals()
{
    // Collections already present are kept, so a second call does not read again, and a pattern
    // without a key has nothing to look up.
    if (!m_SignalCollections->isEmpty() || m_ID == -1)
        return true;
    QList<SignalTemplateCollectionDataObject*>* list
        = SignalTemplateCollectionDataObject::GetSignalsByPatternID(m_ID);
    if (!list)
        return false;
    // Deleting the bare list is enough here: the check above lets only an empty one get this far.
    delete m_SignalCollections;
    m_SignalCollections = list;
    return true;
}

bool PatternsDataObject::DeletePattern(int id)
{
    return PatternQuery::DeleteRow(QStringLiteral("pattern"), id);
}

QList<PatternsDataObject*>* PatternsDataObject::GetAllPatterns()
{
    QSqlQuery query;
    if (!PatternQuery::Read(query, QStringLiteral("SELECT * FROM pattern")))
        return nullptr;
    auto* list = new QList<PatternsDataObject*>();
    const QSqlRecord record = query.record();
    while (query.next())
        list->append(FromRow(query, record));
    // Ended() has to come before finish(), which resets the query's error.
    bool read = PatternQuery::Ended(query);
    query.finish();
    // The loop stops at the first failed load, because a later successful read would clear the
    // stored reason. The patterns read so far are then freed and null is returned, never a partial
    // list.
    for (int i = 0; read && i < list->size(); ++i)
        read = list->at(i)->LoadSignals();
    if (!read) {
        qDeleteAll(*list);
        delete list;
        return nullptr;
    }
    return list;
}

PatternsDataObject* PatternsDataObject::GetPattern(int id, bool loadSignals)
{
    QSqlQuery query;
    if (!PatternQuery::Read(query, QStringLiteral("SELECT * FROM pattern WHERE id = ?"), id))
        return nullptr;
    if (!query.next()) {
        // The result is ignored on purpose: the call records a failed step, while a row that does
        // not exist leaves ReadFailure() empty.
        PatternQuery::Ended(query);
        return nullptr;
    }
    std::unique_ptr<PatternsDataObject> pattern(FromRow(query, query.record()));
    pattern->SetID(id);
    query.finish();
    if (loadSignals && !pattern->LoadSignals())
        return nullptr;
    return pattern.release();
}

PatternsDataObject* PatternsDataObject::FromRow(const QSqlQuery& query, const QSqlRecord& record)
{
    auto* pattern = new PatternsDataObject();
    pattern->SetID(query.value(record.indexOf(QStringLiteral("id"))).toInt());
    pattern->SetCollectionID(query.value(record.indexOf(QStringLiteral("collec_id"))).toInt());
    pattern->SetName(query.value(record.indexOf(QStringLiteral("name"))).toString());
    pattern->SetDescription(query.value(record.indexOf(QStringLiteral("desc"))).toString());
    return pattern;
}
