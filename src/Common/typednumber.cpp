#include "typednumber.h"

#include "Common/numbertext.h"

#include <QCoreApplication>
#include <charconv>
#include <cmath>
#include <string>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("TypedNumber", text);
}

TypedNumber::Reading Refused(const QString& reason)
{
    TypedNumber::Reading reading;
    reading.reason = reason;
    return reading;
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsMark(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',');
}

// The parts of a number as the text writes it, in ASCII for from_chars
// (the mark always a point). `end` is where the grammar stopped.
struct Parts
{
    std::string ascii;
    int end = 0;
    int digits = 0;         // of the mantissa
    int whole = 0;          // of them before the mark
    bool mark = false;      // a decimal mark was written
    bool comma = false;     // the mark was a comma
    bool exponentWritten = false;
    int firstNonZero = -1;  // place of the first non-zero mantissa digit,
    int pointPlace = 0;     // counted like the digits before the mark
    long long exponent = 0; // as written, held within a bound
};

// Reads the grammar from the start of t as far as it goes.
bool Scan(const QString& t, Parts& p)
{
    const int n = t.size();
    int i = 0;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        if (t[i] == QLatin1Char('-'))
            p.ascii.push_back('-');
        ++i;
    }
    auto digitsFrom = [&](int& count) {
        while (i < n && IsDigit(t[i])) {
            if (p.firstNonZero < 0 && t[i] != QLatin1Char('0'))
                p.firstNonZero = p.digits + count;
            p.ascii.push_back(char(t[i].unicode()));
            ++count;
            ++i;
        }
    };
    int whole = 0;
    digitsFrom(whole);
    p.digits = whole;
    p.whole = whole;
    p.pointPlace = whole;
    if (i < n && IsMark(t[i])) {
        p.mark = true;
        p.comma = t[i] == QLatin1Char(',');
        p.ascii.push_back('.');
        ++i;
        int decimals = 0;
        digitsFrom(decimals);
        p.digits += decimals;
    }
    p.end = i;
    if (p.digits == 0)
        return false;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        p.exponentWritten = true;
        ++i;
        bool negative = false;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
            negative = t[i] == QLatin1Char('-');
            ++i;
        }
        const int first = i;
        std::string exponent;
        while (i < n && IsDigit(t[i])) {
            exponent.push_back(char(t[i].unicode()));
            // Far beyond what a double holds either way; no overflow here.
            if (p.exponent < 1000000)
                p.exponent = p.exponent * 10 + (t[i].unicode() - '0');
            ++i;
        }
        if (i == first) {
            p.end = i;
            return false;
        }
        if (negative)
            p.exponent = -p.exponent;
        p.ascii.push_back('e');
        if (negative)
            p.ascii.push_back('-');
        p.ascii += exponent;
    }
    p.end = i;
    return true;
}

// Why a text that stops short of its end is no number of the box.
QString WhyNot(const QString& t, const Parts& p)
{
    const int n = t.size();
    bool more = false;
    for (int i = p.end; i < n; ++i)
        more = more || IsMark(t[i]);
    // "1,000.5", "1.000,5", "1,000,000": a mark after the first.
    if (more && p.ascii.find('.') != std::string::npos)
        return Tr("it holds more than one decimal mark (digits are not grouped)");
    return Tr("it is no number");
}

// "1,000", "-12.345", "999.999": one to three digits, the first not 0, a
// mark and exactly three digits, nothing else. Such a text is a number with
// three decimals or a number with its thousands grouped, and the text alone
// does not tell which: a German "1.000" is a thousand, an English one 1.
// Any other text has one reading ("0,500", "1,5", "1234,567", "1,000e3").
bool Grouped(const Parts& p)
{
    const size_t first = p.ascii[0] == '-' ? 1 : 0;
    return p.mark && !p.exponentWritten && p.whole >= 1 && p.whole <= 3 && p.digits == p.whole + 3
           && p.ascii[first] != '0';
}

// The grouped reading: the digits run together (at most six, exact).
double GroupedValue(const Parts& p)
{
    double value = 0.0;
    for (char c : p.ascii)
        if (c >= '0' && c <= '9')
            value = value * 10.0 + double(c - '0');
    return p.ascii[0] == '-' ? -value : value;
}

QString Range(double minimum, double maximum)
{
    return Tr("%1 .. %2").arg(NumberText::Text(minimum), NumberText::Text(maximum));
}

// A text of two readings in a box of decimals: the one reading the box
// takes is read; where both lie in its range, or neither, it is refused
// naming both.
TypedNumber::Reading OneOfTwo(double decimal, const Parts& parts, double minimum, double maximum)
{
    const double grouped = GroupedValue(parts);
    const bool decimalFits = decimal >= minimum && decimal <= maximum;
    const bool groupedFits = grouped >= minimum && grouped <= maximum;
    const QString one = NumberText::Text(decimal), other = NumberText::Text(grouped);
    if (decimalFits && groupedFits)
        return Refused(Tr("it reads as %1 or as %2 (a decimal mark or digits grouped)").arg(one, other));
    if (!decimalFits && !groupedFits)
        return Refused(Tr("it reads as %1 or as %2, both outside %3").arg(one, other, Range(minimum, maximum)));
    TypedNumber::Reading reading;
    reading.ok = true;
    reading.value = decimalFits ? decimal : grouped;
    return reading;
}

// Why a box of whole numbers refuses a text with a mark ("1.000", "1,5",
// "1.5e3"): it takes no decimal mark, whatever the digits after it.
QString WholeWithMark(const Parts& parts, double decimal)
{
    const QString why =
        parts.comma ? Tr("a whole number is written without a comma") : Tr("a whole number is written without a point");
    if (!Grouped(parts))
        return why;
    return Tr("it reads as %1 or as %2: %3").arg(NumberText::Text(decimal), NumberText::Text(GroupedValue(parts)), why);
}

// The whole text as a number of the kind; `typed` where a user typed it.
TypedNumber::Reading ReadText(const QString& text, TypedNumber::Kind kind, double minimum, double maximum, bool typed)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Refused(Tr("nothing is typed"));
    Parts parts;
    if (!Scan(t, parts) || parts.end != t.size())
        return Refused(WhyNot(t, parts));
    if (parts.comma && kind == TypedNumber::PointDecimal)
        return Refused(Tr("a comma is no decimal mark here: write the decimals after a point"));

    double value = 0.0;
    const char* begin = parts.ascii.data();
    const char* end = begin + parts.ascii.size();
    const std::from_chars_result result = std::from_chars(begin, end, value, std::chars_format::general);
    // The decimal exponent of the first non-zero digit: above 0 a number
    // that does not fit is too large, below it too small.
    const long long magnitude = parts.firstNonZero < 0 ? 0 : parts.pointPlace - parts.firstNonZero - 1 + parts.exponent;
    const bool outside =
        result.ec == std::errc::result_out_of_range || std::isinf(value) || (value == 0.0 && parts.firstNonZero >= 0);
    if (result.ec != std::errc() && result.ec != std::errc::result_out_of_range)
        return Refused(Tr("it is no number"));
    if (kind == TypedNumber::Whole && parts.mark)
        return Refused(WholeWithMark(parts, value));
    if (outside)
        return Refused(magnitude >= 0 ? Tr("it is too large to hold") : Tr("it is too small to tell from 0"));
    if (typed && Grouped(parts))
        return OneOfTwo(value, parts, minimum, maximum);
    if (kind == TypedNumber::Whole && std::trunc(value) != value)
        return Refused(Tr("a whole number is needed"));
    if (value < minimum || value > maximum)
        return Refused(Tr("it lies outside %1").arg(Range(minimum, maximum)));
    TypedNumber::Reading reading;
    reading.ok = true;
    reading.value = value;
    return reading;
}

} // namespace

TypedNumber::Reading TypedNumber::Read(const QString& text, Kind kind, double minimum, double maximum)
{
    return ReadText(text, kind, minimum, maximum, true);
}

TypedNumber::Reading TypedNumber::ReadWritten(const QString& text, Kind kind, double minimum, double maximum)
{
    return ReadText(text, kind, minimum, maximum, false);
}

QString TypedNumber::RefusalText(const QString& field, const QString& text, const QString& reason)
{
    return Tr("Invalid %1 \"%2\": %3.").arg(field, text, reason);
}

bool TypedNumber::ReadField(const QString& field, const QString& text, Kind kind, double* value, QString* refusal,
                            double minimum, double maximum)
{
    const Reading reading = Read(text, kind, minimum, maximum);
    if (reading.ok) {
        if (value)
            *value = reading.value;
        return true;
    }
    if (refusal)
        *refusal = RefusalText(field, text, reading.reason);
    return false;
}
