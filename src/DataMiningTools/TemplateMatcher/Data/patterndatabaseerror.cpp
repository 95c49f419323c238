#include "patterndatabaseerror.h"

namespace PatternDatabaseError {

namespace {
QString& Text()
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
    QStringList texts;
    texts.swap(Skipped());
    return texts;
}

int SkippedCount()
{
    return Skipped().size();
}

} // namespace PatternDatabaseError
