#include "patterndatabase.h"

#include "DataMiningTools/TemplateMatcher/Data/collectionsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/patterndatabaseerror.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryFile>
#include <QtDebug>
#include <cerrno>
#include <unistd.h>

QString PatternDatabaseFolder()
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kelvora"),
                       QStringLiteral("Kelvora"));
    return QFileInfo(settings.fileName()).absolutePath() + QStringLiteral("/");
}

namespace {

struct TableColumns
{
    QString table;
    QStringList columns;
};

// The columns the record classes read and write, per table.
const QList<TableColumns>& RequiredSchema()
{
    static const QList<TableColumns> schema = {
        {QStringLiteral("pattern_collection"), {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("desc")}},
        {QStringLiteral("pattern"),
         {QStringLiteral("id"), QStringLiteral("collec_id"), QStringLiteral("name"), QStringLiteral("desc")}},
        {QStringLiteral("signal_template_collection"),
         {QStringLiteral("id"), QStringLiteral("pattern_id"), QStringLiteral("frequency_factor")}},
        {QStringLiteral("signal_template"),
         {QStringLiteral("id"), QStringLiteral("signal_collection_id"), QStringLiteral("signal"),
          QStringLiteral("signal_length"), QStringLiteral("signal_mean"), QStringLiteral("signal_sd"),
          QStringLiteral("att_name")}}};
    return schema;
}

// How long a statement waits for another program's lock before it gives up.
int g_BusyTimeoutMs = 5000;

QSqlError Refuse(const QString& file, const QString& reason, const QString& advice)
{
    const QString text = PatternDatabaseError::CannotBeUsed(file, reason);
    return QSqlError(QString(), advice.isEmpty() ? text : text + QLatin1Char(' ') + advice, QSqlError::ConnectionError);
}

using PatternDatabaseError::IsLocked;

// SQLite's own code for a damaged file (SQLITE_CORRUPT).
bool IsDamaged(const QSqlError& error)
{
    return error.nativeErrorCode() == QLatin1String("11")
           || error.databaseText().contains(QLatin1String("malformed"), Qt::CaseInsensitive);
}

QSqlError InUse(const QString& file, const QSqlError& error)
{
    return Refuse(file, PatternDatabaseError::InUseReason(error), QString());
}

QString DamagedAdvice()
{
    return QStringLiteral("Move the file aside (rename it, and keep it: SQLite's own tools may recover its "
                          "templates) and start Kelvora again: a fresh, empty pattern database is then made in its "
                          "place.");
}

// Where fdatasync() answers "not supported" (some FUSE and shared-folder
// file systems), every commit of SQLite's default synchronous mode fails
// with "disk I/O error"; the data files save there all the same
// (SafeFileWriter). Asked of a scratch file beside the database, never of
// the database itself: closing a second descriptor of it would drop the
// connection's locks.
bool SyncUnsupported(const QString& folder)
{
    QTemporaryFile probe(folder + QStringLiteral("sync_probe_XXXXXX"));
    if (!probe.open())
        return false;
    if (::fdatasync(probe.handle()) == 0)
        return false;
    const int error = errno;
    return error == EINVAL || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS;
}

QString MoveAsideAdvice()
{
    return QStringLiteral("Move the file aside (rename or delete it) and start Kelvora again: a fresh, empty "
                          "pattern database is then made in its place.");
}

// What is wrong with the tables of an existing database, or "" when every
// table holds every column the record classes use.
QString SchemaFault(const QSqlDatabase& db, const QStringList& present)
{
    QStringList missingTables;
    for (const TableColumns& required : RequiredSchema()) {
        if (!present.contains(required.table, Qt::CaseInsensitive))
            missingTables.append(required.table);
    }
    if (!missingTables.isEmpty()) {
        QStringList found;
        for (const TableColumns& required : RequiredSchema()) {
            if (present.contains(required.table, Qt::CaseInsensitive))
                found.append(required.table);
        }
        return QStringLiteral("it holds only some of the pattern tables (%1) and lacks %2.")
            .arg(found.join(QStringLiteral(", ")), missingTables.join(QStringLiteral(", ")));
    }
    QStringList faults;
    for (const TableColumns& required : RequiredSchema()) {
        QString name = required.table;
        for (const QString& table : present) {
            if (table.compare(required.table, Qt::CaseInsensitive) == 0)
                name = table;
        }
        const QSqlRecord record = db.record(name);
        QStringList missing;
        for (const QString& column : required.columns) {
            bool found = false;
            for (int i = 0; i < record.count() && !found; ++i)
                found = record.fieldName(i).compare(column, Qt::CaseInsensitive) == 0;
            if (!found)
                missing.append(column);
        }
        if (!missing.isEmpty())
            faults.append(QStringLiteral("table %1 lacks the column(s) %2").arg(required.table, missing.join(QStringLiteral(", "))));
    }
    if (faults.isEmpty())
        return QString();
    return faults.join(QStringLiteral("; ")) + QLatin1Char('.');
}

// SQLite's quick check reads every page once: a damaged table page, which
// the schema alone does not show, is found at start rather than by the
// search or the save that first reads it.
QSqlError CheckPages(const QSqlDatabase& db, const QString& file)
{
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("PRAGMA quick_check"))) {
        const QSqlError error = check.lastError();
        if (IsLocked(error))
            return InUse(file, error);
        return Refuse(file, QStringLiteral("it is damaged (%1).").arg(error.text()), DamagedAdvice());
    }
    QStringList found;
    while (check.next())
        found.append(check.value(0).toString());
    if (found == QStringList{QStringLiteral("ok")})
        return QSqlError();
    if (check.lastError().isValid() && IsLocked(check.lastError()))
        return InUse(file, check.lastError());
    const QString first = found.isEmpty() ? check.lastError().text() : found.first();
    return Refuse(file, QStringLiteral("it is damaged (SQLite's check found: %1).").arg(first), DamagedAdvice());
}

} // namespace

void SetPatternDatabaseBusyTimeoutForTesting(int milliseconds)
{
    g_BusyTimeoutMs = milliseconds;
}

QSqlError InitPatternDatabase()
{
    const QString folder = PatternDatabaseFolder();
    const QString file = folder + QStringLiteral("pattern_db.sqlite");
    // Without HOME, Qt takes the root of the file system for the home folder,
    // and the settings folder would be made there (/.config/Kelvora): by root
    // at the top of every user's file system, for anyone else a folder that
    // cannot be made. An absolute XDG_CONFIG_HOME names the folder without
    // HOME. Nothing is created; start-up ends with the reason.
    if (qEnvironmentVariableIsEmpty("HOME") && !QDir::isAbsolutePath(qEnvironmentVariable("XDG_CONFIG_HOME")))
        return Refuse(file, QStringLiteral("HOME is not set, so there is no home folder to keep it in."),
                      QStringLiteral("Set HOME to your home folder (or XDG_CONFIG_HOME to a settings folder) and "
                                     "start Kelvora again."));
    // A fresh account may not even have ~/.config: make every missing level.
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        return Refuse(file, QStringLiteral("its folder \"%1\" does not exist and cannot be made.").arg(folder),
                      QStringLiteral("Check that the folder above it can be written to."));
    if (QFileInfo(file).isDir())
        return Refuse(file, QStringLiteral("it is a folder, not a file."),
                      QStringLiteral("Kelvora keeps its templates in a file of that name: move the folder out of "
                                     "the way and start Kelvora again."));

    QSqlDatabase db = QSqlDatabase::contains(QLatin1String(QSqlDatabase::defaultConnection))
        ? QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(g_BusyTimeoutMs));
    if (!db.open())
        return Refuse(file, QStringLiteral("it cannot be opened (%1).").arg(db.lastError().text()),
                      QStringLiteral("Check that its folder can be written to."));

    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON;"));
    pragma.finish();
    // Without a sync the file system has, a commit can only hand its pages
    // to the system, as the data files do there; a sync that fails for any
    // other reason still fails the commit.
    if (SyncUnsupported(folder)) {
        qDebug() << "the file system of" << folder << "cannot sync: the pattern database commits without it";
        pragma.exec(QStringLiteral("PRAGMA synchronous = OFF;"));
        pragma.finish();
    }

    // Asked directly rather than through tables(), which takes a file that
    // is no database at all for an empty one.
    QStringList tables;
    {
        QSqlQuery list(db);
        if (!list.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
            const QSqlError error = list.lastError();
            if (IsLocked(error))
                return InUse(file, error);
            if (IsDamaged(error))
                return Refuse(file, QStringLiteral("it is damaged (%1).").arg(error.text()), DamagedAdvice());
            return Refuse(file, QStringLiteral("it is not a database Kelvora can read (%1).").arg(error.text()),
                          MoveAsideAdvice());
        }
        while (list.next())
            tables.append(list.value(0).toString());
    }
    bool any = false;
    for (const TableColumns& required : RequiredSchema())
        any = any || tables.contains(required.table, Qt::CaseInsensitive);
    if (any) {
        const QString fault = SchemaFault(db, tables);
        if (!fault.isEmpty())
            return Refuse(file, fault, MoveAsideAdvice());
        return CheckPages(db, file);
    }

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
    // All four tables and the first collection, or nothing: a start that
    // fails halfway (a full disk) must not leave a file that every later
    // start refuses.
    if (!db.transaction()) {
        if (IsLocked(db.lastError()))
            return InUse(file, db.lastError());
        return Refuse(file, QStringLiteral("it cannot be written (%1).").arg(db.lastError().text()),
                      QStringLiteral("Check the free space and the rights on its folder."));
    }
    QSqlQuery query(db);
    for (const QString& statement : schema) {
        if (!query.exec(statement)) {
            const QSqlError error = query.lastError();
            const QString reason = error.text();
            query.finish();
            db.rollback();
            if (IsLocked(error))
                return InUse(file, error);
            return Refuse(file, QStringLiteral("its tables could not be made (%1); nothing was added to it.").arg(reason),
                          QStringLiteral("Check the free space on its disk; if the file holds other tables, move it "
                                         "aside so that a fresh one is made."));
        }
    }
    query.finish();

    CollectionsDataObject templates;
    templates.SetName(QStringLiteral("Templates"));
    templates.SetDescription(QStringLiteral("Collection of templates"));
    templates.InsertCollection(false);
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        const QString reason = error.text();
        db.rollback();
        if (IsLocked(error))
            return InUse(file, error);
        return Refuse(file, QStringLiteral("its tables could not be stored (%1); nothing was added to it.").arg(reason),
                      QStringLiteral("Check the free space on its disk and start Kelvora again."));
    }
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
