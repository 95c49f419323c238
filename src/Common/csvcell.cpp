#include "csvcell.h"

namespace CsvCell {

namespace {

bool StartsLikeFormula(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.at(0);
    if (first != QLatin1Char('=') && first != QLatin1Char('+') && first != QLatin1Char('-') && first != QLatin1Char('@')
        && first != QLatin1Char('\t') && first != QLatin1Char('\r'))
        return false;
    // A signed number is data, not a formula.
    bool number = false;
    text.toDouble(&number);
    return !number;
}

// A formula-like text, or one that only single quotes part from a formula
// ("'=x"): the second kind is guarded too, so that taking off one quote
// always gives back the text that was written.
bool NeedsGuard(const QString& text)
{
    int quotes = 0;
    while (quotes < text.size() && text.at(quotes) == QLatin1Char('\''))
        ++quotes;
    return StartsLikeFormula(quotes ? text.mid(quotes) : text);
}

QString Quote(const QString& text, bool guard)
{
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    if (guard)
        quoted.prepend(QLatin1Char('\''));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString Text(const QString& text, QChar separator)
{
    const bool guard = NeedsGuard(text);
    if (!guard && !text.contains(separator) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    return Quote(text, guard);
}

QString QuotedCell(const QString& text)
{
    return Quote(text, NeedsGuard(text));
}

QString Unguarded(const QString& text)
{
    if (text.startsWith(QLatin1Char('\'')) && NeedsGuard(text.mid(1)))
        return text.mid(1);
    return text;
}

QString QuotedText(const QString& inner)
{
    QString text = inner;
    text.replace(QLatin1String("\"\""), QLatin1String("\""));
    return Unguarded(text);
}

} // namespace CsvCell
