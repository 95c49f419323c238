#include "patternsdataobject.h"

#include "patterndatabaseerror.h"
#include "signaltemplatecollectiondataobject.h"
#include "signaltemplatedataobject.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QtDebug>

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
    query.prepare(QStringLiteral(
        "INSERT INTO pattern (id, collec_id, name, desc) VALUES (:id, :collec_id, :name, :desc)"));
    query.bindValue(QStringLiteral(":collec_id"), m_CollecID);
    query.bindValue(QStringLiteral(":name"), m_Name);
    query.bindValue(QStringLiteral(":desc"), m_Desc);
    if (!query.exec()) {
        qDebug() << query.lastError().text();
        PatternDatabaseError::Set(query.lastError().text());
        return -1;
    }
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
        if (collection->InsertSignal(true, &childrenStored) == -1 || !childrenStored) {
            all = false;
            break;
        }
    }
    if (all && ownTransaction && !db.commit()) {
        qDebug() << "commit failed:" << db.lastError().text();
        PatternDatabaseError::Set(db.lastError().text());
        all = false;
    }
    if (!all) {
        if (ownTransaction) {
            db.rollback();
        } else {
            // Without a transaction of our own, undo through the cascades.
            DeletePattern(id);
        }
        ForgetKeys();
        return -1;
    }
    m_ID = id;
    qDebug() << "Finished PatternsDataObject::InsertPattern(bool addSignals)";
    return m_ID;
}

void PatternsDataObject::LoadSignals()
{
    if (!m_SignalCollections->isEmpty() || m_ID == -1)
        return;
    QList<SignalTemplateCollectionDataObject*>* list
        = SignalTemplateCollectionDataObject::GetSignalsByPatternID(m_ID);
    if (!list)
        return;
    delete m_SignalCollections;
    m_SignalCollections = list;
}

bool PatternsDataObject::DeletePattern(int id)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("DELETE FROM pattern WHERE id = :id"));
    query.bindValue(QStringLiteral(":id"), id);
    if (!query.exec()) {
        qDebug() << query.lastError().text();
        PatternDatabaseError::Set(query.lastError().text());
        return false;
    }
    return true;
}

QList<PatternsDataObject*>* PatternsDataObject::GetAllPatterns()
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT * FROM pattern"));
    if (!query.exec()) {
        qDebug() << query.lastError().text();
        return nullptr;
    }
    auto* list = new QList<PatternsDataObject*>();
    const QSqlRecord record = query.record();
    const int idColumn = record.indexOf(QStringLiteral("id"));
    const int collecColumn = record.indexOf(QStringLiteral("collec_id"));
    const int nameColumn = record.indexOf(QStringLiteral("name"));
    const int descColumn = record.indexOf(QStringLiteral("desc"));
    while (query.next()) {
        auto* pattern = new PatternsDataObject();
        pattern->SetID(query.value(idColumn).toInt());
        pattern->SetCollectionID(query.value(collecColumn).toInt());
        pattern->SetName(query.value(nameColumn).toString());
        pattern->SetDescription(query.value(descColumn).toString());
        list->append(pattern);
    }
    query.finish();
    for (PatternsDataObject* pattern : *list)
        pattern->LoadSignals();
    return list;
}

PatternsDataObject* PatternsDataObject::GetPattern(int id, bool loadSignals)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT * FROM pattern WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec()) {
        qDebug() << query.lastError().text();
        return nullptr;
    }
    if (!query.next())
        return nullptr;
    const QSqlRecord record = query.record();
    auto* pattern = new PatternsDataObject();
    pattern->SetID(id);
    pattern->SetCollectionID(query.value(record.indexOf(QStringLiteral("collec_id"))).toInt());
    pattern->SetName(query.value(record.indexOf(QStringLiteral("name"))).toString());
    pattern->SetDescription(query.value(record.indexOf(QStringLiteral("desc"))).toString());
    query.finish();
    if (loadSignals)
        pattern->LoadSignals();
    return pattern;
}
