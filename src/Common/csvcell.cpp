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

} // namespace

QString Text(const QString& text, QChar separator)
{
    const bool formula = StartsLikeFormula(text);
    if (!formula && !text.contains(separator) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    if (formula)
        quoted.prepend(QLatin1Char('\''));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString QuotedText(const QString& inner)
{
    QString text = inner;
    text.replace(QLatin1String("\"\""), QLatin1String("\""));
    if (text.startsWith(QLatin1Char('\'')) && StartsLikeFormula(text.mid(1)))
        text.remove(0, 1);
    return text;
}

} // namespace CsvCell
