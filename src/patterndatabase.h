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
// error of the step that failed.
QSqlError InitPatternDatabase();

// The folder that holds the pattern database, ending in "/".
QString PatternDatabaseFolder();

// Row inserts on a query of the pattern database; each returns the new key.
QVariant AddCollectionRow(QSqlQuery& query, const QString& name, const QString& desc);
QVariant AddPatternRow(QSqlQuery& query, int collecId, const QString& name, const QString& desc);
QVariant AddSignalTemplateRow(QSqlQuery& query, int signalCollectionId, const QByteArray& signal,
                              int signalLength, double signalMean, double signalSd, const QString& attName);
QVariant AddSignalCollectionRow(QSqlQuery& query, int patternId, double frequencyFactor);

#endif // PATTERNDATABASE_H
