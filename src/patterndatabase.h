#ifndef PATTERNDATABASE_H
#define PATTERNDATABASE_H

#include <QByteArray>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// Locates, opens and on first use creates the pattern database beside the
// per-user settings file, as the application's default connection (left
// open for the life of the process). NoError on success, otherwise the
// error of the step that failed, saying what is wrong: the file in use by
// another program (locked past the busy timeout), a folder of its name, no
// home folder, a file that is no database of the pattern tables, or one
// with damaged pages (SQLite's quick check, one read of every page, runs on
// every start). Where the file system cannot sync at all, the connection
// commits without syncing (SQLite's synchronous mode OFF), as the data files
// save there; a sync that fails otherwise still fails the commit.
QSqlError InitPatternDatabase();

// Tests shorten the 5 seconds a statement waits for another program's lock.
void SetPatternDatabaseBusyTimeoutForTesting(int milliseconds);

// The folder that holds the pattern database, ending in "/".
QString PatternDatabaseFolder();

// Row inserts on a query of the pattern database; each returns the new key.
QVariant AddCollectionRow(QSqlQuery& query, const QString& name, const QString& desc);
QVariant AddPatternRow(QSqlQuery& query, int collecId, const QString& name, const QString& desc);
QVariant AddSignalTemplateRow(QSqlQuery& query, int signalCollectionId, const QByteArray& signal,
                              int signalLength, double signalMean, double signalSd, const QString& attName);
QVariant AddSignalCollectionRow(QSqlQuery& query, int patternId, double frequencyFactor);

#endif // PATTERNDATABASE_H
