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
    auto is = [&](const char* word) {
        return std::strlen(word) == length && std::memcmp(text, word, length) == 0;
    };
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

} // namespace TextNumber
