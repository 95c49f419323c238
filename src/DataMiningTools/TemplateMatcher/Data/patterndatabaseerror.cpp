#include "patterndatabaseerror.h"

namespace PatternDatabaseError {

namespace {
QString& Text()
{
    static QString text;
    return text;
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

} // namespace PatternDatabaseError
