#include "patterndatabase.h"

#include "DataMiningTools/TemplateMatcher/Data/collectionsdataobject.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSqlDatabase>
#include <QStringList>
#include <QtDebug>

QString PatternDatabaseFolder()
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kelvora"),
                       QStringLiteral("Kelvora"));
    return QFileInfo(settings.fileName()).absolutePath() + QStringLiteral("/");
}

QSqlError InitPatternDatabase()
{
    const QString folder = PatternDatabaseFolder();
    // A fresh account may not even have ~/.config: make every missing level.
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        qDebug() << "cannot create the settings folder" << folder;

    QSqlDatabase db = QSqlDatabase::contains(QLatin1String(QSqlDatabase::defaultConnection))
        ? QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(folder + QStringLiteral("pattern_db.sqlite"));
    if (!db.open())
        return db.lastError();

    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON;"));
    pragma.finish();

    const QStringList required = {QStringLiteral("pattern_collection"), QStringLiteral("pattern"),
                                  QStringLiteral("signal_template_collection"),
                                  QStringLiteral("signal_template")};
    const QStringList tables = db.tables(QSql::Tables);
    bool all = true;
    for (const QString& name : required) {
        if (!tables.contains(name, Qt::CaseInsensitive)) {
            all = false;
            break;
        }
    }
    if (all)
        return QSqlError();

    const QStringList schema = {
        QStringLiteral("create table pattern_collection(id integer primary key, name varchar, desc varchar)"),
        QStringLiteral("create table pattern(id integer primary key, collec_id integer, name varchar, desc "
                       "varchar, foreign key(collec_id) references pattern_collection(id) ON DELETE CASCADE)"),
        QStringLiteral("create table signal_template_collection(id integer primary key, pattern_id integer, "
                       "frequency_factor float,foreign key(pattern_id) references pattern(id) ON DELETE "
                       "CASCADE)"),
        QStringLiteral("create table signal_template(id integer primary key, signal_collection_id integer, "
                       "signal mediumblob, signal_length integer, signal_mean float, signal_sd float, "
                       "att_name varchar,foreign key(signal_collection_id) references "
                       "signal_template_collection(id) ON DELETE CASCADE)")};
    QSqlQuery query(db);
    for (const QString& statement : schema) {
        if (!query.exec(statement))
            return query.lastError();
    }
    query.finish();

    CollectionsDataObject templates;
    templates.SetName(QStringLiteral("Templates"));
    templates.SetDescription(QStringLiteral("Collection of templates"));
    templates.InsertCollection(false);
    return QSqlError();
}

QVariant AddCollectionRow(QSqlQuery& query, const QString& name, const QString& desc)
{
    query.prepare(QStringLiteral("INSERT INTO pattern_collection (id, name, desc) VALUES (:id, :name, :desc)"));
    query.bindValue(QStringLiteral(":name"), name);
    query.bindValue(QStringLiteral(":desc"), desc);
    query.exec();
    return query.lastInsertId();
}

QVariant AddPatternRow(QSqlQuery& query, int collecId, const QString& name, const QString& desc)
{
    query.prepare(QStringLiteral(
        "INSERT INTO pattern (id, collec_id, name, desc) VALUES (:id, :collec_id, :name, :desc)"));
    query.bindValue(QStringLiteral(":collec_id"), collecId);
    query.bindValue(QStringLiteral(":name"), name);
    query.bindValue(QStringLiteral(":desc"), desc);
    query.exec();
    return query.lastInsertId();
}

QVariant AddSignalTemplateRow(QSqlQuery& query, int signalCollectionId, const QByteArray& signal,
                              int signalLength, double signalMean, double signalSd, const QString& attName)
{
    query.prepare(QStringLiteral(
        "INSERT INTO signal_template (id, signal_collection_id, signal, signal_length, signal_mean, "
        "signal_sd, att_name) VALUES (:id, :signal_collection_id, :signal, :signal_length, :signal_mean, "
        ":signal_sd, :att_name)"));
    query.bindValue(QStringLiteral(":signal_collection_id"), signalCollectionId);
    query.bindValue(QStringLiteral(":att_name"), attName);
    query.bindValue(QStringLiteral(":signal"), signal);
    query.bindValue(QStringLiteral(":signal_length"), signalLength);
    query.bindValue(QStringLiteral(":signal_mean"), signalMean);
    query.bindValue(QStringLiteral(":signal_sd"), signalSd);
    query.exec();
    return query.lastInsertId();
}

QVariant AddSignalCollectionRow(QSqlQuery& query, int patternId, double frequencyFactor)
{
    query.prepare(QStringLiteral("INSERT INTO signal_template_collection (id, pattern_id, frequency_factor) "
                                 "VALUES (:id, :pattern_id, :frequency_factor)"));
    query.bindValue(QStringLiteral(":pattern_id"), patternId);
    query.bindValue(QStringLiteral(":frequency_factor"), static_cast<float>(frequencyFactor));
    query.exec();
    return query.lastInsertId();
}
