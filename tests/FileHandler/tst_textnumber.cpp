// The byte-level number conversion must give exactly what QString::toDouble
// gives on the same text: same value, same sign of zero, same infinities, and
// the same answer to whether the text was a number at all.
#include "FileHandler/textnumber.h"
#include "testmain.h"

#include <QTextCodec>
#include <QtTest>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <random>

namespace {

// Equality here is stricter than ==: the bytes are compared, so 0.0 and -0.0 differ, and two
// neighbouring doubles are never taken as equal. NaN is the exception, handled first.
bool SameNumber(double a, double b)
{
    // A NaN can carry different sign and payload bits, so a byte comparison could reject two of
    // them. Any NaN matches any other; a NaN against a number is a mismatch.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Percent-encoding keeps control characters and broken UTF-8 readable in a failure message: a tab
// shows as %09 and the byte 0xff as %FF.
QString Show(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toPercentEncoding());
}

// Every field gives what the toolkit gives, or the failure names the field.
bool Agrees(const QByteArray& field, QString* why)
{
    // Decoded as a text stream decodes inside a file: NUL characters and a
    // byte order mark are kept as characters.
    // The field is followed by a delimiter in the file, which ends a
    // character left open.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    bool expectedOk = false;
    const double expected = QTextCodec::codecForName("UTF-8")
                                ->toUnicode(field + ',', field.size() + 1, &state)
                                .chopped(1)
                                .toDouble(&expectedOk);
    const double got = TextNumber::ToDouble(field.constData(), field.constData() + field.size());
    bool gotOk = !expectedOk;
    // The same bytes are converted a second time, now asking for the flag; the value has to be the
    // same with and without it.
    const double gotWithOk = TextNumber::ToDouble(field.constData(), field.constData() + field.size(), &gotOk);
    // The value counts even where the text is no number, because callers that pass no flag see
    // nothing else.
    if (SameNumber(expected, got) && SameNumber(expected, gotWithOk) && gotOk == expectedOk)
        return true;
    *why = QStringLiteral("field \"") + Show(field) + QStringLiteral("\": toolkit ")
           + QString::number(expected, 'g', 17) + (expectedOk ? QString() : QStringLiteral(" (not a number)"))
           + QStringLiteral(", bytes ") + QString::number(got, 'g', 17) + QStringLiteral(" / ")
           + QString::number(gotWithOk, 'g', 17) + (gotOk ? QString() : QStringLiteral(" (not a number)"));
    // The message is written only on this path; after a match the caller's string is untouched.
    return false;
}

} // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which fill the table for
// the slot of the same name. That slot then runs once per row. The tests share no members, so they
// do not depend on their order.
class TestTextNumber : public QObject
{
    Q_OBJECT
private slots:
    void agreesWithToolkit_data();
    void agreesWithToolkit();
    void knownMeanings_data();
    void knownMeanings();
    void randomTextsAgree();
    void randomNumbersAgree();
    void plainParserIsCorrectlyRounded();
    void plainParserStopsAtOtherBytes();
    void readsAsWritten_data();
    void readsAsWritten();
    void settlesFiles_data();
    void settlesFiles();
    void tellsWhatANonNumberIs_data();
    void tellsWhatANonNumberIs();
};

void TestTextNumber::agreesWithToolkit_data()
{
    // Name and type have to match the QFETCH in the test, which looks the column up at run time.
    QTest::addColumn<QByteArray>("field");
    // These are C strings, so a field with a NUL inside cannot stand here and is added further
    // down with its length. Some literals are split after a hex escape because the escape would
    // swallow a following hex digit: "\xa0" and "1" written together would be one escape.
    const char* fields[] = {
        "",
        " ",
        "\t",
        "1",
        "-1",
        "+1",
        " 1.5 ",
        "\t-2\r",
        "\v3\f",
        "1,5",
        "1,000",
        ",5",
        "0x10",
        "0X1A",
        "0x",
        "1p3",
        "0x1p3",
        "nan",
        "NaN",
        "NAN",
        "-nan",
        "+nan",
        "nan1",
        "nana",
        "inf",
        "INF",
        "Inf",
        "+inf",
        "-inf",
        "-INF",
        "+Inf",
        "infinity",
        "Infinity",
        "-infinity",
        "1e",
        "1e+",
        "1e-",
        "e5",
        "E5",
        ".",
        "-.",
        "+.",
        ".5",
        "5.",
        "-.5e-3",
        "+.5",
        "0.",
        "-0.",
        "1.2.3",
        "1e5.5",
        "1e5e5",
        "1E5",
        "1e+05",
        "1e-05",
        "++1",
        "+-1",
        "--1",
        "- 1",
        "1 2",
        "1_000",
        "1e400",
        "-1e400",
        "1e-400",
        "-1e-400",
        "4.9e-324",
        "5e-324",
        "2e-324",
        "2.4703282292062327e-324",
        "2.4703282292062328e-324",
        "-2e-324",
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "1.797693134862315807e308",
        "1.7976931348623159e308",
        "0.1",
        "-0",
        "-0.0",
        "0e5",
        "-0e-999",
        "0e999999999999",
        "00000123",
        "000.000",
        "-000.0001",
        "1e0000000000000000000001",
        "1e-0000000000000000000001",
        "1e99999999999999999999",
        "1e-99999999999999999999",
        "123456789012345678901234567890",
        "9007199254740993",
        "9007199254740992",
        "18446744073709551615",
        "18446744073709551616",
        "0.30000000000000004",
        "3.14159265358979323846264338327950288",
        "1e22",
        "1e23",
        "9e22",
        "123456789e-22",
        "4503599627370497.5",
        "2.2250738585072011e-308",
        "2.2250738585072012e-308",
        "1.00000000000000011102230246251565404236316680908203125",
        "1.00000000000000011102230246251565404236316680908203124",
        "1.00000000000000011102230246251565404236316680908203126",
        "\xc2\xa0"
        "1",
        "1\xc2\xa0",
        "\xe2\x88\x92"
        "1",
        "\xe2\x88\x92"
        "1.5e\xe2\x88\x92"
        "3",
        "\xef\xbc\x91",
        "\xd9\xa1",
        "\xff"
        "1",
        "1\xff",
        "\xef\xbb\xbf"
        "1",
        "\xe2\x80\x83"
        "2\xe3\x80\x80",
        "1%",
        "1;",
        "#1",
        "1d",
        "1f",
        "1e5f",
        "$1",
        "1.5\x01",
        "\x1f"
        "1",
        "1\x1c",
        "\x7f",
    };
    // The field itself names its row, so a failure and a command-line selection both show the text
    // concerned.
    for (const char* field : fields)
        QTest::newRow(field) << QByteArray(field);
    // The explicit length keeps the NUL; built from the pointer alone, the array would be empty.
    QTest::newRow("nul alone") << QByteArray("\0", 1);
    QTest::newRow("nul after") << QByteArray("1\0", 2);
    // Split in two because "\01" would be a single octal escape, one byte of value 1, instead of a
    // NUL followed by the digit.
    QTest::newRow("nul before") << QByteArray("\0"
                                              "1",
                                              2);
    // About 7.8e799, far above the largest double of about 1.8e308, so this overflows through its
    // digits alone, without an exponent.
    QTest::newRow("long digits") << QByteArray(800, '7');
    // 900 fraction digits are far more than a double holds, and the exponent comes only after all
    // of them: the value is about 33.33.
    QTest::newRow("long fraction") << (QByteArray("0.") + QByteArray(900, '3') + "e2");
    // This is 1e-401, below the smallest subnormal of about 4.9e-324, so it underflows with no
    // exponent written.
    QTest::newRow("long zeros then 1") << (QByteArray("0.") + QByteArray(400, '0') + "1");
    // A two-digit number in a field of 602 bytes: the length of the field says nothing about the
    // length of the number.
    QTest::newRow("long spaces") << (QByteArray(300, ' ') + "42" + QByteArray(300, '\t'));
    // Each letter could open an exponent, but no digit comes before or after, so this is no number
    // however long it gets.
    QTest::newRow("long letters") << QByteArray(100, 'e');
}

void TestTextNumber::agreesWithToolkit()
{
    QFETCH(QByteArray, field);
    QString why;
    QVERIFY2(Agrees(field, &why), qPrintable(why));
}

// The meanings the readers rely on, stated outright.
void TestTextNumber::knownMeanings_data()
{
    // Unlike the table above, the expected values are literals, so these rows hold without asking
    // the toolkit. A change in what the toolkit accepts would show up here too.
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<double>("value");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("spaces around") << QByteArray("  2.5\t") << 2.5;
    QTest::newRow("comma decimal") << QByteArray("1,5") << 0.0;
    QTest::newRow("hex") << QByteArray("0x10") << 0.0;
    QTest::newRow("empty") << QByteArray("") << 0.0;
    QTest::newRow("word") << QByteArray("walk") << 0.0;
    QTest::newRow("inf") << QByteArray("inf") << inf;
    QTest::newRow("-INF") << QByteArray("-INF") << -inf;
    // Out of range still yields a value: infinity above and, in the next row, 0 below.
    QTest::newRow("overflow") << QByteArray("1e400") << inf;
    QTest::newRow("underflow") << QByteArray("1e-400") << 0.0;
    QTest::newRow("exponent") << QByteArray("-1.25E2") << -125.0;
    QTest::newRow("unicode minus") << QByteArray("\xe2\x88\x92"
                                                 "4")
                                   << -4.0;
    // The mark counts as an ordinary character here, so the text is no number and gives 0, not 4.
    QTest::newRow("byte order mark inside a file") << QByteArray("\xef\xbb\xbf"
                                                                 "4")
                                                   << 0.0;
}

void TestTextNumber::knownMeanings()
{
    QFETCH(QByteArray, field);
    QFETCH(double, value);
    // QCOMPARE on doubles tolerates tiny differences; exact bits are the business of the
    // comparisons with the toolkit.
    QCOMPARE(TextNumber::ToDouble(field.constData(), field.constData() + field.size()), value);
    // NaN is unequal to itself, so it is asked for with isnan instead of having a row in the
    // table.
    const QByteArray nan("NaN");
    QVERIFY(std::isnan(TextNumber::ToDouble(nan.constData(), nan.constData() + nan.size())));
}

// Short texts from an alphabet of the characters that matter.
void TestTextNumber::randomTextsAgree()
{
    // A piece is one byte or a whole sequence. The byte 0xff is never valid UTF-8, and 0xcb opens
    // a two-byte character that no piece here can complete, so broken text turns up in every
    // position.
    const char* pieces[] = {"0",
                            "1",
                            "5",
                            "9",
                            "00",
                            ".",
                            "e",
                            "E",
                            "+",
                            "-",
                            " ",
                            "\t",
                            "\r",
                            ",",
                            "x",
                            "n",
                            "a",
                            "i",
                            "f",
                            "N",
                            "I",
                            "\xc2\xa0",
                            "\xe2\x88\x92",
                            "\xff",
                            "\xef\xbb\xbf",
                            "\xcb",
                            "\0"};
    // The fixed seed makes a failure repeatable with the same standard library. The distributions
    // below are not specified bit for bit, so another library may draw other texts.
    std::mt19937 random(12345);
    // Both bounds are inclusive, hence the -1; without it the last draw would read past the array.
    std::uniform_int_distribution<int> piece(0, int(sizeof pieces / sizeof *pieces) - 1);
    // Counted in pieces, not bytes; 0 gives the empty field.
    std::uniform_int_distribution<int> length(0, 9);
    int failures = 0;
    QString first;
    for (int i = 0; i < 60000; ++i) {
        QByteArray field;
        const int n = length(random);
        for (int k = 0; k < n; ++k) {
            const int p = piece(random);
            // As a C string this piece is empty, and appending it would add nothing. The
            // single-character append puts a real NUL into the field.
            if (pieces[p][0] == '\0')
                field.append('\0');
            else
                field.append(pieces[p]);
        }
        QString why;
        // The count goes up only after a disagreement, since && stops earlier otherwise. The loop
        // runs on to give the total, while the first message is kept.
        if (!Agrees(field, &why) && failures++ == 0)
            first = why;
    }
    QVERIFY2(failures == 0, qPrintable(QString::number(failures) + QStringLiteral(" disagreements, first: ") + first));
}

// Real numbers in every notation a logger or a spreadsheet writes.
void TestTextNumber::randomNumbersAgree()
{
    std::mt19937_64 random(777);
    int failures = 0;
    QString first;
    char buffer[128];
    for (int i = 0; i < 30000; ++i) {
        double v;
        const std::uint64_t bits = random();
        // The four shapes take turns, so each gets a quarter of the rounds. Raw bits also produce
        // NaN and infinities, which to_chars spells as words.
        switch (i % 4) {
        case 0: std::memcpy(&v, &bits, sizeof v); break; // any double
        // The shift leaves 53 bits, which a double holds exactly; the power of ten runs from -20
        // to 19.
        case 1: v = double(std::int64_t(bits >> 11)) * std::pow(10.0, int(bits % 40) - 20); break;
        // Gives -100 to 100 in steps of 0.0001.
        case 2: v = double(std::int64_t(bits % 2000001) - 1000000) / 10000.0; break; // logger style
        // 54 bits are one more than a double's significand holds, so the conversion itself may
        // already round.
        default: v = double(bits >> 10); break;                                      // big integers
        }
        const std::chars_format formats[] = {std::chars_format::general, std::chars_format::scientific,
                                             std::chars_format::fixed};
        for (std::chars_format format : formats) {
            // -1 picks the overload without a precision, which writes the shortest text that reads
            // back as the same double. 3 drops digits and 17 is enough to identify any double in
            // scientific notation.
            for (int precision : {-1, 3, 17}) {
                std::to_chars_result r = precision < 0
                                             ? std::to_chars(buffer, buffer + sizeof buffer, v, format)
                                             : std::to_chars(buffer, buffer + sizeof buffer, v, format, precision);
                // Fixed notation of a large double does not fit the buffer: 1e300 alone takes 301
                // digits. to_chars then reports an error and leaves no usable text, so that
                // combination is skipped.
                if (r.ec != std::errc())
                    continue;
                QString why;
                // to_chars writes no terminating NUL, so the length has to come from the returned
                // pointer.
                if (!Agrees(QByteArray(buffer, int(r.ptr - buffer)), &why) && failures++ == 0)
                    first = why;
            }
        }
    }
    QVERIFY2(failures == 0, qPrintable(QString::number(failures) + QStringLiteral(" disagreements, first: ") + first));
}

// The reader's one-pass parse of plain numbers against the C library's
// strtod (correctly rounded in glibc) on random doubles of every range,
// subnormals included, written with up to 17 significant digits and more,
// and on random digit strings longer than a double holds: the same bits,
// with a decimal point or a decimal comma.
void TestTextNumber::plainParserIsCorrectlyRounded()
{
    std::mt19937_64 random(4242);
    int failures = 0;
    QByteArray first;
    // The longest text printed below is "%.4f" of the most negative double: a sign, 309 digits,
    // the point and 4 decimals, 315 bytes in all.
    char buffer[400];
    // Checks one text twice, first as written and then with its point turned into a comma. It
    // counts into failures and keeps the first offending text, and can add two failures for one
    // text.
    auto check = [&](const char* text, size_t length) {
        double plain = 0;
        unsigned flags = 0;
        const char* end = TextNumber::ParsePlain(text, text + length, &plain, &flags);
        const std::string copy(text, length);
        // The reference is the value of the text, not of the double it was printed from, so
        // formats that drop digits are valid input. strtod and snprintf both follow the C locale's
        // decimal mark, so this needs a locale that uses a point.
        const double reference = std::strtod(copy.c_str(), nullptr);
        // Past the range of a double: an infinity, or an underflow to 0
        // (unsigned, as the toolkit gives it).
        const bool same = (flags & TextNumber::kPlainOutOfRange)
                              ? (std::isinf(reference) && plain == reference) || (reference == 0 && plain == 0)
                              : std::memcmp(&plain, &reference, sizeof plain) == 0;
        // The texts hold nothing but the number, so the parser must also consume every byte; a
        // right value with an early stop counts as a failure.
        if (end != text + length || !same) {
            if (failures++ == 0)
                first = QByteArray(text, int(length));
        }
        // The same number with a decimal comma, where commas are read: the
        // same bits, or a stop at a comma without a digit on each side (no
        // number where no digit stands before it). A number of more than 64
        // bytes with a comma may be left to the reader's long way.
        std::string comma = copy;
        // Without a point there is nothing to swap, and the first check already covers the text.
        const size_t mark = comma.find('.');
        if (mark == std::string::npos)
            return;
        comma[mark] = ',';
        double withComma = 0;
        unsigned commaFlags = 0;
        const char* commaEnd =
            TextNumber::ParsePlain(comma.data(), comma.data() + length, &withComma, &commaFlags, true);
        // The casts matter because isdigit is undefined for negative char values. For ",5e3" no
        // digit stands before the mark, so the expected result is a null pointer.
        const bool after = mark > 0 && std::isdigit(static_cast<unsigned char>(comma[mark - 1]));
        // The bound is tested before the byte after the mark is read.
        const bool between = after && mark + 1 < length && std::isdigit(static_cast<unsigned char>(comma[mark + 1]));
        // With digits on both sides, "1,5e3" has to give the bits of "1.5e3" and the same flags,
        // except that kPlainComma replaces kPlainPoint. Above 64 bytes a null pointer is accepted
        // as well, but a wrong value is not.
        const bool agrees = between ? (!commaEnd && length > 64) || (commaEnd == comma.data() + length
                                          && std::memcmp(&withComma, &plain, sizeof plain) == 0
                                          && commaFlags == ((flags & ~TextNumber::kPlainPoint) | TextNumber::kPlainComma))
                                    : commaEnd == (after ? comma.data() + mark : nullptr);
        if (!agrees && failures++ == 0)
            first = QByteArray(comma.data(), int(length));
    };
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = random();
        double v;
        // Five shapes in turn, each aimed at another part of the range or another number of
        // digits.
        switch (i % 5) {
        case 0: std::memcpy(&v, &bits, sizeof v); break;                                     // any double
        // A 52-bit integer times 2^-1074 or less stays below 2^-1022, the smallest normal double,
        // so each result is subnormal or zero.
        case 1: v = std::ldexp(double(bits >> 12), -1074 - int(bits % 60)); break;             // subnormals
        // Gives -1000 to 1000 in steps of 0.0001.
        case 2: v = double(std::int64_t(bits % 20000001) - 10000000) / 10000.0; break;        // logger style
        case 3: v = double(bits >> 11) * std::pow(10.0, int(bits % 60) - 30); break;           // 16-17 digits
        default: v = double(bits); break;                                                     // 19-20 digits
        }
        // Raw bits can be an infinity or NaN, which print as words and not as the plain digits
        // tested here.
        if (!std::isfinite(v))
            continue;
        // "%.17g" identifies the double exactly, the shorter formats land on other values nearby,
        // and the last two write more digits than a double holds, which tests the rounding.
        for (const char* format : {"%.17g", "%.16g", "%.15g", "%.6g", "%.4f", "%.25e", "%.40g"}) {
            const int n = std::snprintf(buffer, sizeof buffer, format, v);
            // snprintf returns the length it needed, so a result that reaches the buffer size
            // means a cut-off text.
            if (n > 0 && n < int(sizeof buffer))
                check(buffer, size_t(n));
        }
    }
    // Digit strings longer than 19 digits, with a point and an exponent.
    for (int i = 0; i < 50000; ++i) {
        int n = 0;
        const int digits = 1 + int(random() % 40);
        // Ranges from 0 to digits inclusive. For three digits, 0 gives ".123" and 1 gives "1.23",
        // while 3 is never reached in the loop and leaves "123" without a point.
        const int point = int(random() % (digits + 1));
        if (random() % 2)
            buffer[n++] = '-';
        for (int k = 0; k < digits; ++k) {
            if (k == point)
                buffer[n++] = '.';
            buffer[n++] = char('0' + random() % 10);
        }
        // Exponents from -350 to 349 pass both ends of a double's range, so overflow and underflow
        // occur too. The whole text is at most 47 bytes: sign, 40 digits, point and "e-350". The
        // allowance for more than 64 bytes therefore never applies to these.
        n += std::snprintf(buffer + n, 16, "e%d", int(random() % 700) - 350);
        check(buffer, size_t(n));
    }
    QVERIFY2(failures == 0, qPrintable(QString::number(failures) + QStringLiteral(" disagreements, first: ") + first));
}

void TestTextNumber::plainParserStopsAtOtherBytes()
{
    const char text[] = "-12.5e1\t7";
    double v = 0;
    // sizeof counts the terminating NUL, so the -1 ends the range at the last character. The
    // number is -12.5 times 10, and the parser has to stop at the tab without touching the 7.
    const char* end = TextNumber::ParsePlain(text, text + sizeof text - 1, &v);
    // QVERIFY leaves the function on failure, which protects the dereference in the next line from
    // a null pointer.
    QVERIFY(end);
    QCOMPARE(*end, '\t');
    QCOMPARE(v, -125.0);
    // An exponent that was begun but has no digit makes the whole text no number; the parser does
    // not fall back to the 1 before it.
    const char bad[] = "1e+x";
    QVERIFY(!TextNumber::ParsePlain(bad, bad + 4, &v));
}

// Numbers as spreadsheets write them, and what each tells of its file.
void TestTextNumber::readsAsWritten_data()
{
    QTest::addColumn<QByteArray>("field");
    // groups goes in, as the marks already known to group thousands in the file; evidence comes
    // out, as what this one field tells about the marks. The flags are cast to unsigned throughout
    // because the table checks the type of each cell.
    QTest::addColumn<unsigned>("groups");
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("value");
    QTest::addColumn<unsigned>("evidence");
    using namespace TextNumber;
    QTest::newRow("plain") << QByteArray(" -12 ") << 0u << true << -12.0 << 0u;
    QTest::newRow("decimal point") << QByteArray("2.25") << 0u << true << 2.25 << unsigned(kPointDecimal);
    // One point followed by exactly three digits could be a decimal or a thousands mark. It is
    // read as a decimal, and kLonePoint records the doubt.
    QTest::newRow("lone point") << QByteArray("-1.234") << 0u << true << -1.234 << unsigned(kLonePoint);
    // The same text with points known to group: the value becomes -1234, and the field adds no
    // evidence of its own.
    QTest::newRow("lone point, points group")
        << QByteArray("-1.234") << unsigned(kPointGroups) << true << -1234.0 << 0u;
    // No thousands group follows a leading 0, so the three digits leave no doubt here.
    QTest::newRow("leading zero is a decimal") << QByteArray("0.234") << 0u << true << 0.234 << unsigned(kPointDecimal);
    QTest::newRow("decimal comma") << QByteArray("2,25") << 0u << true << 2.25 << unsigned(kCommaDecimal);
    QTest::newRow("decimal comma, exponent") << QByteArray("1,5e3") << 0u << true << 1500.0 << unsigned(kCommaDecimal);
    QTest::newRow("lone comma") << QByteArray("1,234") << 0u << true << 1.234 << unsigned(kLoneComma);
    QTest::newRow("lone comma, commas group") << QByteArray("1,234") << unsigned(kCommaGroups) << true << 1234.0 << 0u;
    QTest::newRow("point groups, comma") << QByteArray("1.000,28") << 0u << true << 1000.28
                                         << unsigned(kPointGroups | kCommaDecimal);
    QTest::newRow("comma groups, point") << QByteArray("1,000.28") << 0u << true << 1000.28
                                         << unsigned(kCommaGroups | kPointDecimal);
    // A number has one decimal mark at most, so two points must be groups. That leaves the comma
    // as the decimal mark, which is why kCommaDecimal is set although no comma appears.
    QTest::newRow("two point groups") << QByteArray("+1.000.000") << 0u << true << 1e6
                                      << unsigned(kPointGroups | kCommaDecimal);
    // A space can only group, so it tells nothing about point or comma and the evidence stays 0.
    QTest::newRow("space groups") << QByteArray("1 234 567") << 0u << true << 1234567.0 << 0u;
    QTest::newRow("no-break space groups, comma") << QByteArray("12\xc2\xa0"
                                                                "345,5")
                                                  << 0u << true << 12345.5 << unsigned(kCommaDecimal);
    // Marks that mean one thing only read wherever they stand.
    QTest::newRow("apostrophe groups") << QByteArray("65'535") << 0u << true << 65535.0 << 0u;
    QTest::newRow("apostrophe groups, point")
        << QByteArray("-1'234'567.5") << 0u << true << -1234567.5 << unsigned(kPointDecimal);
    QTest::newRow("right quotation mark groups, comma") << QByteArray("1\xe2\x80\x99"
                                                                      "234,5")
                                                        << 0u << true << 1234.5 << unsigned(kCommaDecimal);
    QTest::newRow("thin space groups") << QByteArray("1\xe2\x80\x89"
                                                     "013,25")
                                       << 0u << true << 1013.25 << unsigned(kCommaDecimal);
    QTest::newRow("minus sign, decimal comma") << QByteArray("\xe2\x88\x92"
                                                             "3,75")
                                               << 0u << true << -3.75 << unsigned(kCommaDecimal);
    QTest::newRow("minus sign, lone point") << QByteArray("\xe2\x88\x92"
                                                          "1.234")
                                            << 0u << true << -1.234 << unsigned(kLonePoint);
    // A Windows-1252 export writes the minus as an en dash (0x96), some as
    // an em dash (0x97); decoded, U+2013 and U+2014.
    QTest::newRow("en dash minus") << QByteArray("\xe2\x80\x93"
                                                 "12.5")
                                   << 0u << true << -12.5 << unsigned(kPointDecimal);
    QTest::newRow("en dash minus, decimal comma") << QByteArray(" \xe2\x80\x93"
                                                                "0,25 ")
                                                  << 0u << true << -0.25 << unsigned(kCommaDecimal);
    QTest::newRow("em dash minus, whole") << QByteArray("\xe2\x80\x94"
                                                        "7")
                                          << 0u << true << -7.0 << 0u;
    QTest::newRow("en dash alone") << QByteArray("\xe2\x80\x93") << 0u << false << 0.0 << 0u;
    // A dash is a minus only in front of the number; between two numbers the field is no number.
    QTest::newRow("en dash between numbers") << QByteArray("5\xe2\x80\x93"
                                                           "10")
                                             << 0u << false << 0.0 << 0u;
    // Groups of two are accepted before a last group of three, here 1, 23 and 456.
    QTest::newRow("Indian groups") << QByteArray("1,23,456.78") << 0u << true << 123456.78
                                   << unsigned(kCommaGroups | kPointDecimal);
    QTest::newRow("Indian groups, whole")
        << QByteArray("-12,34,567") << 0u << true << -1234567.0 << unsigned(kCommaGroups | kPointDecimal);
    // The groups of two are accepted for commas only; the apostrophe here and the point two rows
    // on are refused.
    QTest::newRow("apostrophe group of two") << QByteArray("1'23") << 0u << false << 0.0 << 0u;
    // Even with commas, the last group needs three digits.
    QTest::newRow("Indian groups, last of two") << QByteArray("1,23,45") << 0u << false << 0.0 << 0u;
    QTest::newRow("group of two") << QByteArray("1.23.456") << 0u << false << 0.0 << 0u;
    QTest::newRow("leading zero group") << QByteArray("0.000,5") << 0u << false << 0.0 << 0u;
    // Point and space would both have to group within one number, which is refused.
    QTest::newRow("three marks") << QByteArray("1.000 000,5") << 0u << false << 0.0 << 0u;
    QTest::newRow("list") << QByteArray("1,2,3") << 0u << false << 0.0 << 0u;
    QTest::newRow("clock time") << QByteArray("12:00:00,5") << 0u << false << 0.0 << 0u;
    QTest::newRow("overflow") << QByteArray("1,5e400") << 0u << false << 0.0 << 0u;
}

void TestTextNumber::readsAsWritten()
{
    QFETCH(QByteArray, field);
    QFETCH(unsigned, groups);
    QFETCH(bool, number);
    QFETCH(double, value);
    QFETCH(unsigned, evidence);
    const TextNumber::WrittenNumber read =
        TextNumber::ReadWritten(field.constData(), field.constData() + field.size(), groups, true);
    QCOMPARE(read.number, number);
    // Compared bit for bit, so "1.000,28" has to give the very double of the literal 1000.28, not
    // one next to it.
    QVERIFY2(SameNumber(read.value, value), qPrintable(QString::number(read.value, 'g', 17)));
    QCOMPARE(read.evidence, evidence);
    // Without commas, a field that holds one or needs a decimal comma is no
    // number, and "1.234" tells nothing.
    const TextNumber::WrittenNumber pointsOnly =
        TextNumber::ReadWritten(field.constData(), field.constData() + field.size(), groups, false);
    // The evidence is needed besides the search for a comma: "+1.000.000" holds none, yet its
    // points group only where the comma is the decimal mark, so it is no number here.
    const bool needsComma = field.contains(',') || (evidence & TextNumber::kCommaDecimal);
    QCOMPARE(pointsOnly.number, number && !needsComma);
}

// A file's evidence settles its reading: a sure decimal mark makes the other
// one group thousands; both sure fit no reading; a lone point and a lone
// comma with neither sure fit two.
void TestTextNumber::settlesFiles_data()
{
    using namespace TextNumber;
    QTest::addColumn<unsigned>("evidence");
    QTest::addColumn<unsigned>("groups");
    QTest::addColumn<int>("settled");
    // The enumerators travel through the table as int, and the test casts the result of Settle the
    // same way.
    const int one = int(Settled::kOneReading);
    QTest::newRow("nothing") << 0u << 0u << one;
    // As in a file holding both "2,25" and "1.234": the first is sure, so the second is 1234.
    QTest::newRow("decimal comma: points group")
        << unsigned(kCommaDecimal | kLonePoint) << unsigned(kPointGroups) << one;
    QTest::newRow("decimal point: commas group")
        << unsigned(kPointDecimal | kLoneComma) << unsigned(kCommaGroups) << one;
    QTest::newRow("lone point alone stays a decimal") << unsigned(kLonePoint) << 0u << one;
    // FileGroups still reports both marks as grouping; that the file fits no reading shows only in
    // Settle.
    QTest::newRow("both decimal marks") << unsigned(kPointDecimal | kCommaDecimal)
                                        << unsigned(kPointGroups | kCommaGroups) << int(Settled::kNoReading);
    // As in a file with "1.234" and "1,234": either could be the decimal, so no grouping is
    // reported and the file stays open.
    QTest::newRow("lone point and lone comma") << unsigned(kLonePoint | kLoneComma) << 0u << int(Settled::kTwoReadings);
    // The same two doubtful marks plus the evidence of a field like "1.000,28", which settles
    // both: points group and commas are decimal.
    QTest::newRow("lone both, point groups")
        << unsigned(kLonePoint | kLoneComma | kPointGroups | kCommaDecimal) << unsigned(kPointGroups) << one;
}

void TestTextNumber::settlesFiles()
{
    QFETCH(unsigned, evidence);
    QFETCH(unsigned, groups);
    QFETCH(int, settled);
    QCOMPARE(TextNumber::FileGroups(evidence), groups);
    QCOMPARE(int(TextNumber::Settle(evidence)), settled);
}

// What a field that reads as no number holds, as the reader and the
// import's proposal both ask it: a marker of a missing sample (whatever
// writer or spreadsheet wrote it, an infinity in any spelling, an error
// cell), digits (a date, a clock time, a number with its unit: read as 0 and
// told), a word, or nothing.
void TestTextNumber::tellsWhatANonNumberIs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    const int blank = int(TextNumber::NoNumber::kBlank);
    const int marker = int(TextNumber::NoNumber::kMarker);
    const int digits = int(TextNumber::NoNumber::kDigits);
    const int word = int(TextNumber::NoNumber::kWord);
    for (const char* text : {"", " ", "\t"})
        QTest::newRow(qPrintable(QString("blank '%1'").arg(text))) << QString(text) << blank;
    // Markers win over digits: "1.#INF" and "-1.#IND" start like numbers but still count as
    // missing samples. Spaces around a marker do not matter, as " - " shows.
    for (const char* text : {"NA", "n/a", "#N/A", "n.a.", "N.A", "null", "NULL", "None", "<NA>", "nan", "NaT", "ERR",
                             "inf", "-inf", "+Inf", "INF", "Infinity", "-Infinity", "1.#INF", "-1.#IND", "#DIV/0!",
                             "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#NULL!", "Err:502", "-", "--", "----", "*", "?",
                             ".", " - "})
        QTest::newRow(qPrintable(QString("marker '%1'").arg(text))) << QString(text) << marker;
    // A digit at the start decides, with a sign or a point allowed before it, as in "-1x" and ".5
    // m".
    for (const char* text : {"01.03.2026", "12:00:00", "12:00:00,5", "3 Stk", ".5 m", "-1x", "65 535 m", "1/2"})
        QTest::newRow(qPrintable(QString("digits '%1'").arg(text))) << QString(text) << digits;
    // Digits further in do not change a word, as in "T2" and "# 12 rows". Nor does the start of a
    // marker suffice: "Err:" without its number and "#comment" are words.
    for (const char* text : {"walk", "Total rows", "hh:mm:ss", "m", "\xc2\xb0" "C", "T2", "x,5", "Err:", "#comment",
                             "Gr\xc3\xb6\xc3\x9f" "e 1,5", "# 12 rows"})
        QTest::newRow(qPrintable(QString("word '%1'").arg(QString::fromUtf8(text)))) << QString::fromUtf8(text) << word;
}

void TestTextNumber::tellsWhatANonNumberIs()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    // The decoded text and its UTF-8 bytes go through separate overloads, and both have to give
    // the same kind.
    QCOMPARE(int(TextNumber::WhatIsNoNumber(text)), kind);
    const QByteArray bytes = text.toUtf8();
    QCOMPARE(int(TextNumber::WhatIsNoNumber(bytes.constData(), bytes.constData() + bytes.size())), kind);
}

// The include after this line brings in the meta-object code for the class. It is needed because a
// Q_OBJECT class is defined in this source file and not in a header; without it the program does
// not link.
KELVORA_TEST_MAIN(TestTextNumber)
#include "tst_textnumber.moc"
