#ifndef TEXTNUMBER_H
#define TEXTNUMBER_H

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

class QString;

// Number conversion on raw bytes with exactly the meaning of
// QString::toDouble on the UTF-8 decoded text: surrounding white space is
// ignored, a decimal point only (never a comma, "1,5" gives 0), "nan", "inf",
// "+inf" and "-inf" in any letter case convert, hexadecimal does not, an
// overflow gives an infinity, an underflow and anything unreadable give 0.
// Readers of large files use it so that no QString is built per field.
namespace TextNumber {

// The value QString::toDouble gives on the UTF-8 text [begin, end) decoded
// as a text stream decodes it mid-file (Decode).
double ToDouble(const char* begin, const char* end);
// The same, with ok telling whether the text was a number (as
// QString::toDouble's ok does); a text that is not gives 0.
double ToDouble(const char* begin, const char* end, bool* ok);

// A number written with a decimal comma ("-2,25"), as spreadsheets write
// them where the comma is the decimal separator: the text holds one comma,
// with an ASCII digit on each side, and no point, and with that comma read
// as a point it reads as a number (ToDouble with ok). Otherwise ok is false
// and the result 0. Only for fields that a delimiter other than the comma
// ends; "1,234" is 1.234 here, never a thousand.
double DecimalCommaToDouble(const char* begin, const char* end, bool* ok);
double DecimalCommaToDouble(const QString& text, bool* ok);

// How a field is written where spreadsheets group thousands and may write a
// decimal comma, and what it tells about its file (ReadWritten). A file keeps
// to one decimal mark; its points or commas group thousands only where a
// field shows it: one with both marks ("1.000,28", "1,000.28") or with two
// groups of exactly three digits ("1.000.000"). A field of one mark that
// fits both readings ("1.234", "1,234": one to three digits, the first not
// 0, the mark, three digits) is a decimal unless its file groups with that
// mark.
enum : unsigned {
    kPointDecimal = 1, // only a decimal point reads it ("2.25", "1,000.28", "1,000,000")
    kCommaDecimal = 2, // only a decimal comma reads it ("2,25", "1.000,28", "1.000.000")
    kPointGroups = 4,  // its points group thousands ("1.000,28", "1.000.000")
    kCommaGroups = 8,  // its commas group thousands ("1,000.28", "1,000,000")
    kLonePoint = 16,   // "1.234" read as a decimal: a thousand where points group
    kLoneComma = 32,   // "1,234" read as a decimal: a thousand where commas group
};

struct WrittenNumber
{
    double value;      // as QString::toDouble gives it where no number is read
    bool number;       // reads as a number
    unsigned evidence; // the k*Decimal, k*Groups and kLone* bits above
};

// The field [begin, end) read as written: what ToDouble reads, and else a
// number with a decimal comma ("-2,25", "1,5e3"), or with its thousands
// grouped by points, commas, apostrophes (also U+2019, as Swiss exports
// write "65'535") or spaces (also U+00A0, U+2009 and U+202F) in groups of
// three digits, with a decimal part after the other mark ("1.000,28",
// "1,000.28", "1 000,28", "1'234.5", "1 000"), or in the Indian way with
// commas ("1,23,456.78": groups of two before the last three). A minus sign
// may be U+2212, as Gnumeric and some locales write it, or an en or em dash
// (U+2013, U+2014), which a Windows-1252 export writes as the bytes 0x96 and
// 0x97. Apostrophes, spaces and the Indian
// groups mean one thing only, so they read wherever they stand. `groups`
// holds kPointGroups or kCommaGroups when the file is known to group with
// that mark (FileGroups): then "1.234" or "1,234" is 1234. Without `commas`
// a field that holds a comma or needs a decimal comma is no number.
// Surrounding white space is ignored; a field with other non-ASCII
// characters reads as ToDouble reads it.
WrittenNumber ReadWritten(const char* begin, const char* end, unsigned groups, bool commas);
WrittenNumber ReadWritten(const QString& text, unsigned groups, bool commas);

// The one rule by which the evidence of a whole file (the union of its
// fields' bits) settles its reading; the reader and the import's proposal
// both ask it. A file writes one decimal mark, so a sure decimal comma makes
// its points group thousands and a sure decimal point its commas: the
// grouping marks returned, for ReadWritten's `groups`. "1.234" beside
// "-1,5" is then 1234 (the only reading that fits both), and "1.234" or
// "1,234" where nothing decides stays the decimal it reads as.
inline unsigned FileGroups(unsigned evidence);
enum class Settled {
    kOneReading,  // every field fits the reading FileGroups gives
    kNoReading,   // a sure decimal point and a sure decimal comma
    kTwoReadings, // "1.234" and "1,234" with no sure mark: either may be the decimal
};
Settled Settle(unsigned evidence);

inline unsigned FileGroups(unsigned evidence)
{
    return ((evidence & (kPointGroups | kCommaDecimal)) ? unsigned(kPointGroups) : 0u)
           | ((evidence & (kCommaGroups | kPointDecimal)) ? unsigned(kCommaGroups) : 0u);
}

// What a field that reads as no number holds, one rule for the reader and
// the import's proposal (WhatIsNoNumber):
// - kBlank: nothing but white space;
// - kMarker: a writer's or a spreadsheet's mark of a missing sample: "NA",
//   "N/A", "#N/A", "n.a.", "null", "None", "<NA>", "nan", "NaT", "ERR",
//   an infinity in any spelling ("inf", "-Infinity", "1.#INF"), an error
//   cell ("#DIV/0!", "#VALUE!", "#NAME?", "Err:502"), and a field of marks
//   alone ("-", "--", "*", "?", "."), digits or not;
// - kDigits: a text that starts as a number does (a digit, or a point and a
//   digit, after a sign) or holds digits
//   and no letter: a date, a clock time, a number with a unit ("3 Stk");
// - kWord: anything else with a letter ("walk", "Total rows", "hh:mm:ss").
enum class NoNumber { kBlank, kMarker, kDigits, kWord };
NoNumber WhatIsNoNumber(const char* begin, const char* end);
NoNumber WhatIsNoNumber(const QString& text);

// UTF-8 to text the way a text stream does it inside a file: invalid bytes
// and a character cut off at the end become U+FFFD, and a byte order mark
// stays a character (QString::fromUtf8 would drop one at the start).
QString Decode(const char* begin, const char* end);

namespace Detail {
extern const double kPow10[23];
}

// Reads a plain number "[+-]digits[.digits][(e|E)[+-]digits]" (at least one
// mantissa digit) from the start of [p, end) and returns the position after
// it, or null when the text there is not of that form. Nothing else (no white
// space, no letters) is taken, so the caller decides what may follow. The
// value is the correctly rounded double, as QString::toDouble would give.
// With `commas` a comma between two digits is the decimal mark as a point
// is ("-2,25e3" reads as "-2.25e3" would); a number holds one mark at most.
// *flags (unless null) gets kPlainPoint when the number holds a decimal
// point, kPlainComma when it holds a decimal comma, and kPlainOutOfRange
// when it overflows to an infinity or underflows to 0: then
// QString::toDouble reads the value but says it is no number.
// Always inlined: it is the reader's per-field fast path, and called out of
// line the plain file pays a tenth more.
enum : unsigned { kPlainPoint = 1, kPlainOutOfRange = 2, kPlainComma = 4 };
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline const char* ParsePlain(const char* p, const char* end, double* out, unsigned* flags = nullptr,
                              bool commas = false)
{
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    const char* numberStart = p;
    std::uint64_t mantissa = 0;
    int taken = 0;     // significant digits held in mantissa
    bool exact = true; // false when significant digits did not fit
    bool anyDigit = false;
    long integerDigits = 0; // significant digits before the point
    long leadingFractionZeros = 0;
    long scale = 0; // power of ten of the mantissa's last digit
    while (p != end && static_cast<unsigned>(*p - '0') < 10u) {
        anyDigit = true;
        const unsigned d = static_cast<unsigned>(*p - '0');
        if (mantissa != 0 || d != 0) {
            if (taken < 19) {
                mantissa = mantissa * 10 + d;
                ++taken;
            } else {
                exact = false;
            }
            ++integerDigits;
        }
        ++p;
    }
    const char* mark = nullptr; // a decimal comma
    if (p != end
        && (*p == '.'
            || (commas && *p == ',' && anyDigit && p + 1 != end && static_cast<unsigned>(p[1] - '0') < 10u))) {
        if (*p == ',')
            mark = p;
        if (flags)
            *flags |= mark ? kPlainComma : kPlainPoint;
        ++p;
        while (p != end && static_cast<unsigned>(*p - '0') < 10u) {
            anyDigit = true;
            const unsigned d = static_cast<unsigned>(*p - '0');
            if (mantissa == 0 && d == 0) {
                if (integerDigits == 0)
                    ++leadingFractionZeros;
                --scale;
            } else if (taken < 19) {
                mantissa = mantissa * 10 + d;
                ++taken;
                --scale;
            } else {
                exact = false;
            }
            ++p;
        }
    }
    if (!anyDigit)
        return nullptr;
    long exponent = 0;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p != end && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        if (p == end || static_cast<unsigned>(*p - '0') >= 10u)
            return nullptr;
        while (p != end && static_cast<unsigned>(*p - '0') < 10u) {
            if (exponent < 100000000L)
                exponent = exponent * 10 + (*p - '0');
            ++p;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (mantissa == 0 && exact) {
        *out = negative ? -0.0 : 0.0;
        return p;
    }
    if (exact) {
        // Both factors exact, so one rounding: the correctly rounded result.
        const long e10 = exponent + scale;
        if (mantissa <= (std::uint64_t(1) << 53) && e10 >= -22 && e10 <= 22) {
            double v = static_cast<double>(mantissa);
            v = e10 < 0 ? v / Detail::kPow10[-e10] : v * Detail::kPow10[e10];
            *out = negative ? -v : v;
            return p;
        }
    }
    double v = 0;
    std::from_chars_result r;
    if (mark) {
        // The C library reads a point only: the number with its comma made
        // one, on the stack (a longer one is left to the caller's long way).
        char text[64];
        const size_t length = static_cast<size_t>(p - numberStart);
        if (length > sizeof text)
            return nullptr;
        std::memcpy(text, numberStart, length);
        text[mark - numberStart] = '.';
        r = std::from_chars(text, text + length, v);
        r.ptr = r.ptr == text + length ? p : nullptr;
    } else {
        r = std::from_chars(numberStart, p, v);
    }
    if (r.ptr != p)
        return nullptr;
    if (r.ec == std::errc::result_out_of_range) {
        if (flags)
            *flags |= kPlainOutOfRange;
        // Out of range is either far above 1 or far below it.
        const long magnitude = exponent + (integerDigits > 0 ? integerDigits : -leadingFractionZeros);
        if (magnitude > 0) {
            const double inf = std::numeric_limits<double>::infinity();
            *out = negative ? -inf : inf;
        } else {
            *out = 0.0; // an underflow reads as an unsigned 0
        }
        return p;
    }
    *out = negative ? -v : v;
    return p;
}

} // namespace TextNumber

#endif // TEXTNUMBER_H
