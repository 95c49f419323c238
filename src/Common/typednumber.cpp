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
    bool comma = false;     // the mark was a comma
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
    p.pointPlace = whole;
    if (i < n && IsMark(t[i])) {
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

} // namespace

TypedNumber::Reading TypedNumber::Read(const QString& text, Kind kind, double minimum, double maximum)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Refused(Tr("nothing is typed"));
    Parts parts;
    if (!Scan(t, parts) || parts.end != t.size())
        return Refused(WhyNot(t, parts));
    if (parts.comma && kind == PointDecimal)
        return Refused(Tr("a comma is no decimal mark here: write the decimals after a point"));
    if (parts.comma && kind == Whole)
        return Refused(Tr("a whole number is written without a comma"));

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
    if (outside)
        return Refused(magnitude >= 0 ? Tr("it is too large to hold") : Tr("it is too small to tell from 0"));
    if (kind == Whole && std::trunc(value) != value)
        return Refused(Tr("a whole number is needed"));
    if (value < minimum || value > maximum)
        return Refused(Tr("it lies outside %1 .. %2").arg(NumberText::Text(minimum), NumberText::Text(maximum)));
    Reading reading;
    reading.ok = true;
    reading.value = value;
    return reading;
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
