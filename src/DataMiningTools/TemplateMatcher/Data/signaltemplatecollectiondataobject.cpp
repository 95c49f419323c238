/*
 * Stores and loads rows of signal_template_collection along with the templates each one owns. On
 * insert the row goes in first, and its new key is passed to every template before that template
 * is written. On load the collection rows are read completely, then each gets its templates from
 * SignalTemplateDataObject. Inserting opens no transaction, so undoing a partly stored collection
 * is up to the caller.
 */
#include "signaltemplatecollectiondataobject.h"

#include "patterndatabaseerror.h"
#include "patternquery.h"
#include "signaltemplatedataobject.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QtDebug>

SignalTemplateCollectionDataObject::SignalTemplateCollectionDataObject()
    : m_Signals(new QList<SignalTemplateDataObject*>())
{
}

SignalTemplateCollectionDataObject::~SignalTemplateCollectionDataObject()
{
    qDeleteAll(*m_Signals);
    delete m_Signals;
}

void SignalTemplateCollectionDataObject::AddSignal(SignalTemplateDataObject* signal)
{
    m_Signals->append(signal);
}

// Passing the list already held must do nothing, since it would otherwise be freed and then kept.
// Null is replaced by an empty list, so m_Signals can be used without a check elsewhere.
void SignalTemplateCollectionDataObject::SetSignals(QList<SignalTemplateDataObject*>* signalList)
{
    if (signalList == m_Signals)
        return;
    qDeleteAll(*m_Signals);
    delete m_Signals;
    m_Signals = signalList ? signalList : new QList<SignalTemplateDataObject*>();
}

int SignalTemplateCollectionDataObject::InsertSignal(bool addSignals)
{
    return InsertSignal(addSignals, nullptr);
}

// The return value speaks for the collection row alone; allChildrenStored tells whether the
// templates followed. A caller that passes no pointer cannot see a failed template from the
// returned key.
int SignalTemplateCollectionDataObject::InsertSignal(bool addSignals, bool* allChildrenStored)
{
    Q_UNUSED(addSignals)
    qDebug() << "SignalTemplateCollectionDataObject::InsertSignal(bool addSignals)";
    // Set to false up front so that the early return below also reports the children as not
    // stored.
    if (allChildrenStored)
        *allChildrenStored = false;
    QSqlQuery query;
    if (!PatternQuery::Write(
            query,
            QStringLiteral("INSERT INTO signal_template_collection (id, pattern_id, frequency_factor)"
                           "VALUES (:id, :pattern_id, :frequency_factor)"),
            {{QStringLiteral(":pattern_id"), m_PatternID}, {QStringLiteral(":frequency_factor"), m_FrequencyFactor}}))
        return -1;
    m_ID = query.lastInsertId().toInt();
    query.finish();
    bool all = true;
    // A failed template does not end the loop: the remaining ones are still tried, and a later
    // failure replaces the stored reason of an earlier one.
    for (SignalTemplateDataObject* signal : *m_Signals) {
        signal->SetSignalCollectionID(m_ID);
        if (signal->InsertSignal() == -1)
            all = false;
    }
    if (allChildrenStored)
        *allChildrenStored = all;
    qDebug() << "Finished SignalTemplateCollectionDataObject::InsertSignal(bool addSignals)";
    return m_ID;
}

bool SignalTemplateCollectionDataObject::DeleteSignalTemplate(int id)
{
    return PatternQuery::DeleteRow(QStringLiteral("signal_template_collection"), id);
}

SignalTemplateCollectionDataObject* SignalTemplateCollectionDataObject::GetSignal(int id, bool loadSignals)
{
    QSqlQuery query;
    if (!PatternQuery::Read(
            query, QStringLiteral("SELECT * FROM signal_template_collection WHERE id = ? ORDER BY frequency_factor"),
            id))
        return nullptr;
    if (!query.next()) {
        PatternQuery::Ended(query);
        return nullptr;
    }
    const QSqlRecord record = query.record();
    auto* collection = new SignalTemplateCollectionDataObject();
    collection->SetID(id);
    collection->SetPatternID(query.value(record.indexOf(QStringLiteral("pattern_id"))).toInt());
    collection->SetFrequencyFactor(
        query.value(record.indexOf(QStringLiteral("frequency_factor"))).toDouble());
    query.finish();
    if (loadSignals) {
        QList<SignalTemplateDataObject*>* signalList = SignalTemplateDataObject::GetSignalsByCollectionID(id);
        // Null means the read failed, whereas a collection without templates comes back as an
        // empty list and is accepted.
        if (!signalList) {
            delete collection;
            return nullptr;
        }
        collection->SetSignals(signalList);
    }
    return collection;
}

// Returns an empty list when the pattern has no collections and null when a read fails. The caller
// owns the list and the collections in it.
QList<SignalTemplateCollectionDataObject*>* SignalTemplateCollectionDataObject::GetSignalsByPatternID(int patternId)
{
    QSqlQuery query;
    if (!PatternQuery::Read(
            query,
            QStringLiteral("SELECT * FROM signal_template_collection WHERE pattern_id = ? ORDER BY frequency_factor"),
            patternId))
        return nullptr;
    auto* list = new QList<SignalTemplateCollectionDataObject*>();
    const QSqlRecord record = query.record();
    const int idColumn = record.indexOf(QStringLiteral("id"));
    const int factorColumn = record.indexOf(QStringLiteral("frequency_factor"));
    while (query.next()) {
        auto* collection = new SignalTemplateCollectionDataObject();
        collection->SetID(query.value(idColumn).toInt());
        collection->SetPatternID(patternId);
        collection->SetFrequencyFactor(query.value(factorColumn).toDouble());
        list->append(collection);
    }
    const bool read = PatternQuery::Ended(query);
    query.finish();
    // The index moves on only when a collection is kept. If the second of three is removed, the
    // third slides to index 1 and is examined next.
    for (int i = 0; read && i < list->size();) {
        SignalTemplateCollectionDataObject* collection = list->at(i);
        // Comparing the count before and after tells two kinds of empty list apart. Going from 3
        // to 5 means rows were left out and the collection is dropped; staying at 3 means it has
        // no templates stored and it is kept.
        const int skipped = PatternDatabaseError::SkippedCount();
        QList<SignalTemplateDataObject*>* signalList
            = SignalTemplateDataObject::GetSignalsByCollectionID(collection->GetID());
        // A factor whose every template was left out would stop a search
        // that the other factors can still run.
        if (signalList && signalList->isEmpty() && PatternDatabaseError::SkippedCount() > skipped) {
            delete signalList;
            delete list->takeAt(i);
            continue;
        }
        // Returning at once keeps the reason of this failure, which the next successful read would
        // clear.
        if (!signalList) {
            qDeleteAll(*list);
            delete list;
            return nullptr;
        }
        collection->SetSignals(signalList);
        ++i;
    }
    if (!read) {
        qDeleteAll(*list);
        delete list;
        return nullptr;
    }
    return list;
}
