/*
 * Turns SQL errors into sentences for the user and holds three pieces of process-wide state: the
 * last write failure, the last read failure and the list of skipped rows. The wording functions
 * work from their arguments alone and store nothing; a caller passes their result to a setter.
 * Both failure wordings test for a lock before anything else, so a busy file is reported as busy.
 */
#include "patterndatabaseerror.h"

#include <QSqlError>

namespace PatternDatabaseError {

namespace {
// Each accessor owns a function-local static, built on first use, and returns a reference that the
// functions below read or change in place.
QString& Text()
{
    static QString text;
    return text;
}
QString& ReadText()
{
    static QString text;
    return text;
}
QStringList& Skipped()
{
    static QStringList texts;
    return texts;
}
} // namespace

QString CannotBeUsed(const QString& file, const QString& reason)
{
    // One arg() call with both strings keeps a "%2" inside the file name from being replaced by
    // the reason.
    return QStringLiteral("The pattern database \"%1\" cannot be used: %2").arg(file, reason);
}

bool IsLocked(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6")
           || error.databaseText().contains(QLatin1String("database is locked"), Qt::CaseInsensitive);
}

QString InUseReason(const QSqlError& error)
{
    return QStringLiteral("it is in use by another program; close it and start again (%1).").arg(error.databaseText());
}

QString ReadFailureText(const QString& file, const QSqlError& error)
{
    if (IsLocked(error))
        return CannotBeUsed(file, InUseReason(error));
    return QStringLiteral("The pattern database \"%1\" cannot be read: %2").arg(file, error.text());
}

QString WriteFailureText(const QString& file, const QSqlError& error)
{
    // SQLITE_READONLY: a file (or folder) without write permission, or a
    // connection opened for reading only.
    const bool readOnly = error.nativeErrorCode() == QLatin1String("8")
                          || error.databaseText().contains(QLatin1String("readonly"), Qt::CaseInsensitive);
    if (IsLocked(error))
        return QStringLiteral("the pattern database \"%1\" is in use by another program; close that program and try "
                              "again (%2).")
            .arg(file, error.databaseText());
    if (readOnly)
        return QStringLiteral("the pattern database \"%1\" is read-only (%2).").arg(file, error.databaseText());
    return error.text();
}

void SetReadFailure(const QString& text)
{
    ReadText() = text;
}

QString ReadFailure()
{
    return ReadText();
}

void Set(const QString& text)
{
    Text() = text;
}

QString Last()
{
    return Text();
}

void Clear()
{
    Text().clear();
}

void AddSkipped(const QString& text)
{
    Skipped().append(text);
}

QStringList TakeSkipped()
{
    // Swapping with an empty list hands the texts over and resets SkippedCount() to 0 in one step.
    QStringList texts;
    texts.swap(Skipped());
    return texts;
}

int SkippedCount()
{
    return Skipped().size();
}

} // namespace PatternDatabaseError
