/*
 * Writes a double as the shortest decimal text that reads back as the same value, taking digits
 * and exponent from std::to_chars and laying them out in plain or exponent form. Write returns the
 * end of the text and adds no terminating zero, so callers work out the length from the pointers.
 * NaN gives no characters, except that WriteField puts kMissingAlone for a lone field.
 */
#include "numbertext.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace NumberText {

char* Write(double value, char* out)
{
    if (std::isnan(value))
        return out;
    if (value == 0) {
        // A negative zero (a small negative value rounded, a product with a
        // negative factor) keeps its sign, as the data holds it.
        if (std::signbit(value))
            *out++ = '-';
        *out = '0';
        return out + 1;
    }
    if (std::isinf(value)) {
        const char* text = value < 0 ? "-inf" : "inf";
        const size_t length = std::strlen(text);
        std::memcpy(out, text, length);
        return out + length;
    }

    // The shortest digits in exponent form: "d.ddde+XX".
    char scientific[kMaxLength];
    const std::to_chars_result r =
        std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific);
    // The shortest form of a double has at most 17 significant digits, so they fit.
    char digits[20];
    int count = 0;
    const char* p = scientific;
    char* o = out;
    if (*p == '-') {
        *o++ = '-';
        ++p;
    }
    const char* mantissa = p;
    for (; p != r.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            digits[count++] = *p;
    }
    const char* exponentText = p; // "e+XX" / "e-XXX"
    int exponent = 0;
    // std::from_chars accepts a minus but no plus, so only a plus is skipped.
    std::from_chars(exponentText[1] == '+' ? exponentText + 2 : exponentText + 1, r.ptr, exponent);

    // Very small and very large values keep the exponent form: 0.00001 stays "1e-05" and 1e16
    // stays "1e+16".
    if (exponent < -4 || exponent >= 16) {
        std::memcpy(o, mantissa, static_cast<size_t>(r.ptr - mantissa));
        return o + (r.ptr - mantissa);
    }
    // For 0.00123 the digits are "123" and the exponent is -3, so two zeros follow the point.
    if (exponent < 0) {
        *o++ = '0';
        *o++ = '.';
        for (int i = 0; i < -exponent - 1; ++i)
            *o++ = '0';
        std::memcpy(o, digits, static_cast<size_t>(count));
        return o + count;
    }
    // 1500 has digits "15" and exponent 3: four whole places, padded with zeros. 12.5 has "125"
    // and exponent 1: two whole places, then the rest after the point.
    const int whole = exponent + 1;
    for (int i = 0; i < whole; ++i)
        *o++ = i < count ? digits[i] : '0';
    if (count > whole) {
        *o++ = '.';
        std::memcpy(o, digits + whole, static_cast<size_t>(count - whole));
        o += count - whole;
    }
    return o;
}

char* WriteField(double value, int fields, char* out)
{
    if (fields == 1 && std::isnan(value)) {
        std::memcpy(out, kMissingAlone, sizeof kMissingAlone - 1);
        return out + sizeof kMissingAlone - 1;
    }
    return Write(value, out);
}

QByteArray Bytes(double value)
{
    char text[kMaxLength];
    return QByteArray(text, static_cast<int>(Write(value, text) - text));
}

QString Text(double value)
{
    return QString::fromLatin1(Bytes(value));
}

} // namespace NumberText
