#include "textnumber.h"

#include <QString>
#include <QTextCodec>
#include <cmath>
#include <cstring>
#include <string>

namespace TextNumber {

namespace Detail {
const double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
}

namespace {

inline bool IsAsciiSpace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

QString Decode(const char* begin, const char* end)
{
    static QTextCodec* const utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    QString text = utf8->toUnicode(begin, static_cast<int>(end - begin), &state);
    // A character cut off by the end of the field: in the file the next byte
    // (a delimiter or line end) breaks it, which makes it invalid.
    if (state.remainingChars > 0)
        text.append(QChar::ReplacementCharacter);
    return text;
}

double ToDouble(const char* begin, const char* end)
{
    bool ok = false;
    return ToDouble(begin, end, &ok);
}

double ToDouble(const char* begin, const char* end, bool* ok)
{
    *ok = false;
    for (const char* p = begin; p != end; ++p) {
        // Other scripts' spaces, minus signs and digits: the toolkit decides.
        if (static_cast<unsigned char>(*p) >= 0x80)
            return Decode(begin, end).toDouble(ok);
    }
    while (begin != end && IsAsciiSpace(static_cast<unsigned char>(*begin)))
        ++begin;
    while (end != begin && IsAsciiSpace(static_cast<unsigned char>(end[-1])))
        --end;
    if (begin == end)
        return 0.0;

    // Letters count in either case ("NaN", "1E5"); anything outside digits,
    // signs, point, comma and letters makes the text unreadable.
    const size_t length = static_cast<size_t>(end - begin);
    char small[64];
    std::string large;
    char* text = small;
    if (length > sizeof small) {
        large.resize(length);
        text = &large[0];
    }
    for (size_t i = 0; i < length; ++i) {
        const char c = begin[i];
        if (c >= 'A' && c <= 'Z')
            text[i] = static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == ',')
            text[i] = c;
        else
            return 0.0;
    }
    auto is = [&](const char* word) { return std::strlen(word) == length && std::memcmp(text, word, length) == 0; };
    if (length <= 4) {
        *ok = true;
        if (is("nan"))
            return std::numeric_limits<double>::quiet_NaN();
        if (is("inf") || is("+inf"))
            return std::numeric_limits<double>::infinity();
        if (is("-inf"))
            return -std::numeric_limits<double>::infinity();
        *ok = false;
    }
    double value = 0;
    const char* stop = ParsePlain(text, text + length, &value);
    if (stop != text + length)
        return 0.0;
    // Like the toolkit, a value too large or too small for a double is
    // read (infinity, zero) but is not a number.
    if (std::isinf(value))
        return value;
    if (value == 0.0) {
        for (size_t i = 0; i < length && text[i] != 'e'; ++i) {
            if (text[i] >= '1' && text[i] <= '9')
                return value;
        }
    }
    *ok = true;
    return value;
}

double DecimalCommaToDouble(const char* begin, const char* end, bool* ok)
{
    *ok = false;
    const size_t length = static_cast<size_t>(end - begin);
    // Most texts that come here (dates, clock times, words) hold no comma.
    const char* comma = static_cast<const char*>(std::memchr(begin, ',', length));
    auto digit = [](char c) { return static_cast<unsigned>(c - '0') < 10u; };
    if (!comma || comma == begin || comma + 1 == end || !digit(comma[-1]) || !digit(comma[1])
        || std::memchr(comma + 1, ',', static_cast<size_t>(end - comma - 1)) || std::memchr(begin, '.', length))
        return 0.0;
    char small[64];
    std::string large;
    char* text = small;
    if (length > sizeof small) {
        large.resize(length);
        text = &large[0];
    }
    std::memcpy(text, begin, length);
    text[comma - begin] = '.';
    const double value = ToDouble(text, text + length, ok);
    return *ok ? value : 0.0;
}

double DecimalCommaToDouble(const QString& text, bool* ok)
{
    const QByteArray bytes = text.toUtf8();
    return DecimalCommaToDouble(bytes.constData(), bytes.constData() + bytes.size(), ok);
}

namespace {

bool IsDigit(char c)
{
    return static_cast<unsigned>(c - '0') < 10u;
}

// Text of up to a few dozen bytes on the stack, longer ones on the heap: most
// fields are short, and a read meets millions of them.
class Scratch
{
public:
    explicit Scratch(size_t size)
        : m_Text(size <= sizeof m_Small ? m_Small : (m_Large.resize(size), &m_Large[0]))
    {
    }
    char* data() { return m_Text; }

private:
    char m_Small[64];
    std::string m_Large;
    char* m_Text;
};

// "[+-]d{1,3}<mark>ddd": a decimal or a thousand, as the file groups.
bool FitsBoth(const char* t, size_t n, char mark)
{
    size_t i = n > 0 && (t[0] == '+' || t[0] == '-') ? 1 : 0;
    const size_t first = i;
    while (i < n && IsDigit(t[i]))
        ++i;
    const size_t whole = i - first;
    if (whole < 1 || whole > 3 || t[first] == '0' || i + 4 != n || t[i] != mark)
        return false;
    return IsDigit(t[i + 1]) && IsDigit(t[i + 2]) && IsDigit(t[i + 3]);
}

// "d{1,2}(,dd)+,ddd(.d+)?" after the sign: lakh and crore grouping, as
// Indian locales write "1,23,456.78". Never a western grouping (a group of
// two), so it reads wherever it stands.
bool IsIndian(const char* t, size_t n)
{
    size_t i = 0;
    while (i < n && IsDigit(t[i]))
        ++i;
    if (i < 1 || i > 2 || t[0] == '0')
        return false;
    int pairs = 0;
    for (;;) {
        if (i >= n || t[i] != ',')
            return false;
        size_t start = ++i;
        while (i < n && IsDigit(t[i]))
            ++i;
        if (i - start == 3)
            break;
        if (i - start != 2)
            return false;
        ++pairs;
    }
    if (pairs == 0)
        return false;
    if (i == n)
        return true;
    if (t[i] != '.' || i + 1 == n)
        return false;
    for (++i; i < n; ++i) {
        if (!IsDigit(t[i]))
            return false;
    }
    return true;
}

const int kNoMark = -1;

// t read with its grouping mark left out and its decimal mark a point (each
// kNoMark for none); fallback and no number when that does not read.
WrittenNumber Plain(const char* t, size_t n, int group, int decimal, double fallback, unsigned evidence)
{
    Scratch buffer(n);
    char* text = buffer.data();
    size_t length = 0;
    for (size_t k = 0; k < n; ++k) {
        if (t[k] != group)
            text[length++] = t[k] == decimal ? '.' : t[k];
    }
    bool ok = false;
    const double value = ToDouble(text, text + length, &ok);
    return ok ? WrittenNumber{value, true, evidence} : WrittenNumber{fallback, false, 0};
}

} // namespace

WrittenNumber ReadWritten(const char* begin, const char* end, unsigned groups, bool commas)
{
    bool ok = false;
    double plain = ToDouble(begin, end, &ok);
    // The field with the marks spreadsheets write in numbers made ASCII
    // (spaces that group, an apostrophe that groups, a minus sign), and
    // trimmed.
    Scratch buffer(static_cast<size_t>(end - begin));
    char* t = buffer.data();
    size_t n = 0;
    bool minus = false;
    for (const char* p = begin; p != end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const unsigned char c1 = end - p >= 2 ? static_cast<unsigned char>(p[1]) : 0;
        const unsigned char c2 = end - p >= 3 ? static_cast<unsigned char>(p[2]) : 0;
        if (c < 0x80) {
            t[n++] = *p;
        } else if (c == 0xC2 && c1 == 0xA0) { // U+00A0
            t[n++] = ' ';
            p += 1;
        } else if (c == 0xE2 && c1 == 0x80 && (c2 == 0xAF || c2 == 0x89)) { // U+202F, U+2009
            t[n++] = ' ';
            p += 2;
        } else if (c == 0xE2 && c1 == 0x80 && c2 == 0x99) { // U+2019
            t[n++] = '\'';
            p += 2;
        } else if ((c == 0xE2 && c1 == 0x88 && c2 == 0x92) || (c == 0xE2 && c1 == 0x80 && (c2 == 0x93 || c2 == 0x94))) {
            // U+2212, and the en and em dashes that Windows-1252 exports
            // write for a minus (bytes 0x96, 0x97).
            t[n++] = '-';
            minus = true;
            p += 2;
        } else {
            const bool point = ok && std::memchr(begin, '.', static_cast<size_t>(end - begin));
            return {plain, ok, point ? unsigned(kPointDecimal) : 0u};
        }
    }
    while (n > 0 && IsAsciiSpace(static_cast<unsigned char>(t[0]))) {
        ++t;
        --n;
    }
    while (n > 0 && IsAsciiSpace(static_cast<unsigned char>(t[n - 1])))
        --n;
    if (minus && !ok)
        plain = ToDouble(t, t + n, &ok);
    if (ok) {
        if (!std::memchr(t, '.', n))
            return {plain, true, 0};
        if (!FitsBoth(t, n, '.'))
            return {plain, true, kPointDecimal};
        if (groups & kPointGroups)
            return Plain(t, n, '.', kNoMark, plain, 0);
        return {plain, true, commas ? unsigned(kLonePoint) : 0u};
    }
    const WrittenNumber none{plain, false, 0};
    if (n == 0 || (!commas && std::memchr(t, ',', n)))
        return none;

    // Digit runs between single marks, after an optional sign; one comma may
    // be followed by an exponent.
    auto isMark = [](char c) { return c == '.' || c == ',' || c == ' ' || c == '\''; };
    const size_t sign = t[0] == '+' || t[0] == '-' ? 1 : 0;
    size_t i = sign;
    size_t marks = 0;
    char first = 0;     // the first mark
    char last = 0;      // the last mark
    bool same = true;   // the marks before the last are all the first
    bool threes = true; // the runs between two marks have three digits
    size_t run = 0;     // digits of the last run
    size_t firstRun = 0;
    for (;;) {
        const size_t start = i;
        while (i < n && IsDigit(t[i]))
            ++i;
        if (i == start)
            return none;
        if (marks == 0)
            firstRun = i - start;
        else if (i - start != 3 && i < n && isMark(t[i]))
            threes = false;
        run = i - start;
        if (i == n || !isMark(t[i]))
            break;
        if (marks == 0)
            first = t[i];
        else if (last != first)
            same = false;
        last = t[i];
        ++marks;
        ++i;
    }
    const bool rest = i != n;
    if (marks == 1 && first == ',') {
        // A decimal comma, an exponent allowed, or a thousand where commas
        // group.
        const bool lone = !rest && FitsBoth(t, n, ',');
        if (lone && (groups & kCommaGroups))
            return Plain(t, n, ',', kNoMark, plain, 0);
        const WrittenNumber read =
            Plain(t, n, kNoMark, ',', plain, lone ? unsigned(kLoneComma) : unsigned(kCommaDecimal));
        return read.number ? read : none;
    }
    if (!rest && !threes && same && first == ',' && IsIndian(t + sign, n - sign))
        return Plain(t, n, ',', '.', plain, kCommaGroups | kPointDecimal);
    // Groups of three after one to three digits (the first not 0), all
    // with one mark; after them, maybe the other mark and a decimal part.
    if (rest || marks == 0 || !same || !threes || firstRun > 3 || t[sign] == '0')
        return none;
    if (last == first) {
        // Whole thousands: one point or comma alone is a decimal (above).
        if (run != 3)
            return none;
        if (first == ' ' || first == '\'')
            return Plain(t, n, first, kNoMark, plain, 0);
        if (marks < 2)
            return none;
        const unsigned evidence = first == '.' ? kPointGroups | kCommaDecimal : kCommaGroups | kPointDecimal;
        if (!commas && (evidence & kCommaDecimal))
            return none;
        return Plain(t, n, first, kNoMark, plain, evidence);
    }
    if (last == ' ' || last == '\'')
        return none;
    unsigned evidence = last == '.' ? kPointDecimal : kCommaDecimal;
    if (first == '.')
        evidence |= kPointGroups;
    else if (first == ',')
        evidence |= kCommaGroups;
    const WrittenNumber read = Plain(t, n, first, last, plain, evidence);
    return read.number ? read : none;
}

Settled Settle(unsigned evidence)
{
    if ((evidence & kPointDecimal) && (evidence & kCommaDecimal))
        return Settled::kNoReading;
    if ((evidence & kLonePoint) && (evidence & kLoneComma) && !(evidence & (kPointDecimal | kCommaDecimal)))
        return Settled::kTwoReadings;
    return Settled::kOneReading;
}

namespace {

// The words writers put for no value, in lower case ("NA" from R, "None"
// and "<NA>" from pandas, "NaT" for a time, "n.a." by hand, infinities as C,
// Java, JavaScript and MSVC print them).
bool IsMissingWord(const QString& lower)
{
    static const char* const words[] = {"na",   "n/a",      "#n/a",      "n.a.",      "n.a",  "null",
                                        "none", "<na>",     "nan",       "-nan",      "+nan", "nat",
                                        "err",  "inf",      "-inf",      "+inf",      "infinity",
                                        "-infinity", "+infinity", "1.#inf", "-1.#inf", "1.#ind", "-1.#ind",
                                        "1.#qnan", "-1.#qnan"};
    for (const char* word : words) {
        if (lower == QLatin1String(word))
            return true;
    }
    return false;
}

// A spreadsheet's error cell: "#DIV/0!", "#VALUE!", "#REF!", "#NAME?",
// "#NUM!", "#NULL!", "#SPILL!" (Excel, LibreOffice), "Err:502" (LibreOffice).
bool IsErrorCell(const QString& text)
{
    if (text.startsWith(QLatin1String("Err:"), Qt::CaseInsensitive) && text.size() > 4) {
        for (int i = 4; i < text.size(); ++i) {
            if (!text.at(i).isDigit())
                return false;
        }
        return true;
    }
    if (text.size() < 3 || text.at(0) != QLatin1Char('#')
        || (!text.endsWith(QLatin1Char('!')) && !text.endsWith(QLatin1Char('?'))))
        return false;
    for (int i = 1; i + 1 < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!(c.isUpper() || c.isDigit() || c == QLatin1Char('/') || c == QLatin1Char('_')))
            return false;
    }
    return true;
}

} // namespace

NoNumber WhatIsNoNumber(const QString& field)
{
    const QString text = field.trimmed();
    if (text.isEmpty())
        return NoNumber::kBlank;
    if (IsMissingWord(text.toLower()) || IsErrorCell(text))
        return NoNumber::kMarker;
    bool letter = false;
    bool digit = false;
    for (const QChar c : text) {
        letter = letter || c.isLetter();
        digit = digit || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    }
    if (!letter && !digit)
        return NoNumber::kMarker; // "-", "--", "*", "?", "."
    int first = 0;
    while (first < text.size()
           && (text.at(first) == QLatin1Char('-') || text.at(first) == QLatin1Char('+')
               || text.at(first) == QChar(0x2212) || text.at(first) == QChar(0x2013)
               || text.at(first) == QChar(0x2014)))
        ++first;
    // A text that starts as a number does ("12:00:00", ".5 m", "3 Stk").
    const bool point = first + 1 < text.size() && text.at(first) == QLatin1Char('.') && text.at(first + 1).isDigit();
    if ((first < text.size() && text.at(first).isDigit()) || point || !letter)
        return NoNumber::kDigits;
    return NoNumber::kWord;
}

NoNumber WhatIsNoNumber(const char* begin, const char* end)
{
    while (begin != end && IsAsciiSpace(static_cast<unsigned char>(*begin)))
        ++begin;
    while (end != begin && IsAsciiSpace(static_cast<unsigned char>(end[-1])))
        --end;
    if (begin == end)
        return NoNumber::kBlank;
    return WhatIsNoNumber(Decode(begin, end));
}

WrittenNumber ReadWritten(const QString& text, unsigned groups, bool commas)
{
    const QByteArray bytes = text.toUtf8();
    return ReadWritten(bytes.constData(), bytes.constData() + bytes.size(), groups, commas);
}

} // namespace TextNumber
