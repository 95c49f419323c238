#include "signaltemplatedataobject.h"

#include <QDataStream>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QtDebug>
#include <cmath>

SignalTemplateDataObject::SignalTemplateDataObject() = default;

SignalTemplateDataObject::~SignalTemplateDataObject()
{
    delete[] m_Signal;
}

void SignalTemplateDataObject::SetData(double* values, int length)
{
    if (values != m_Signal)
        delete[] m_Signal;
    m_Signal = values;
    m_SignalLength = values ? length : 0;
}

void SignalTemplateDataObject::ComputeMean()
{
    if (!m_Signal || m_SignalLength <= 0) {
        m_SignalMean = 0.0;
        return;
    }
    double sum = 0.0;
    for (int i = 0; i < m_SignalLength; ++i)
        sum += m_Signal[i];
    m_SignalMean = sum / m_SignalLength;
}

void SignalTemplateDataObject::ComputeStandardDeviation()
{
    if (!m_Signal || m_SignalLength <= 0) {
        m_SignalSD = 0.0;
        return;
    }
    double sum = 0.0;
    for (int i = 0; i < m_SignalLength; ++i) {
        const double d = m_Signal[i] - m_SignalMean;
        sum += d * d;
    }
    m_SignalSD = std::sqrt(sum / m_SignalLength);
}

QByteArray SignalTemplateDataObject::EncodeSignal(const double* values, int length)
{
    QByteArray blob;
    QDataStream stream(&blob, QIODevice::WriteOnly);
    for (int i = 0; i < length; ++i)
        stream << values[i];
    return blob;
}

void SignalTemplateDataObject::ReadSignalBlob(const QByteArray& blob, int length)
{
    if (length < 0)
        length = 0;
    delete[] m_Signal;
    m_Signal = new double[static_cast<size_t>(length)];
    m_SignalLength = length;
    QDataStream stream(blob);
    for (int i = 0; i < length; ++i) {
        double value = 0.0;
        if (stream.atEnd() || blob.size() < (i + 1) * 8) {
            m_Signal[i] = 0.0; // a short blob reads as zeros
            continue;
        }
        stream >> value;
        m_Signal[i] = value;
    }
}

int SignalTemplateDataObject::InsertSignal()
{
    qDebug() << "SignalTemplateDataObject::InsertSignal()";
    if (!m_Signal)
        return -1;
    ComputeMean();
    ComputeStandardDeviation();
    QSqlQuery query;
    query.prepare(QStringLiteral(
        "INSERT INTO signal_template (id, signal_collection_id, signal, signal_length, signal_mean, "
        "signal_sd, att_name) VALUES (:id, :signal_collection_id, :signal, :signal_length, "
        ":signal_mean, :signal_sd, :att_name)"));
    query.bindValue(QStringLiteral(":signal_collection_id"), m_SignalCollectionID);
    query.bindValue(QStringLiteral(":att_name"), m_AttName);
    query.bindValue(QStringLiteral(":signal"), EncodeSignal(m_Signal, m_SignalLength));
    query.bindValue(QStringLiteral(":signal_length"), m_SignalLength);
    query.bindValue(QStringLiteral(":signal_mean"), m_SignalMean);
    query.bindValue(QStringLiteral(":signal_sd"), m_SignalSD);
    if (!query.exec()) {
        qDebug() << query.lastError().text();
        return -1;
    }
    m_ID = query.lastInsertId().toInt();
    query.finish();
    qDebug() << "Finish SignalTemplateDataObject::InsertSignal()";
    return m_ID;
}

bool SignalTemplateDataObject::DeleteSignal(int id)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("DELETE FROM signal_template WHERE id = :id"));
    query.bindValue(QStringLiteral(":id"), id);
    if (!query.exec()) {
        qDebug() << query.lastError().text();
        return false;
    }
    return true;
}

namespace {
SignalTemplateDataObject* ReadTemplateRow(const QSqlQuery& query, const QSqlRecord& record)
{
    auto* signal = new SignalTemplateDataObject();
    signal->SetAttributeName(query.value(record.indexOf(QStringLiteral("att_name"))).toString());
    signal->SetMean(query.value(record.indexOf(QStringLiteral("signal_mean"))).toDouble());
    signal->SetStandardDeviation(query.value(record.indexOf(QStringLiteral("signal_sd"))).toDouble());
    signal->ReadSignalBlob(query.value(record.indexOf(QStringLiteral("signal"))).toByteArray(),
                           query.value(record.indexOf(QStringLiteral("signal_length"))).toInt());
    return signal;
}
} // namespace

SignalTemplateDataObject* SignalTemplateDataObject::GetSignal(int id)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT * FROM signal_template WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec()) {
        qDebug() << query.lastError().text();
        return nullptr;
    }
    if (!query.next())
        return nullptr;
    const QSqlRecord record = query.record();
    SignalTemplateDataObject* signal = ReadTemplateRow(query, record);
    signal->SetID(id);
    signal->SetSignalCollectionID(
        query.value(record.indexOf(QStringLiteral("signal_collection_id"))).toInt());
    return signal;
}

QList<SignalTemplateDataObject*>* SignalTemplateDataObject::GetSignalsByCollectionID(int collectionId)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT * FROM signal_template WHERE signal_collection_id = ?"));
    query.addBindValue(collectionId);
    if (!query.exec()) {
        qDebug() << query.lastError().text();
        return nullptr;
    }
    auto* list = new QList<SignalTemplateDataObject*>();
    const QSqlRecord record = query.record();
    const int idColumn = record.indexOf(QStringLiteral("id"));
    while (query.next()) {
        SignalTemplateDataObject* signal = ReadTemplateRow(query, record);
        signal->SetID(query.value(idColumn).toInt());
        signal->SetSignalCollectionID(collectionId);
        list->append(signal);
    }
    return list;
}
