/*
 * Checks the text that NumberText gives for doubles, first on fixed examples and then against
 * printf on generated values. text() runs once per row of text_data() and holds the three ways of
 * writing a value to the same characters. shortestThatReadsBack() needs no table: it draws values
 * from a seeded generator, reads each text back in two ways and compares its digit count with the
 * smallest that printf needs.
 */
#include "Common/numbertext.h"
#include "FileHandler/textnumber.h"
#include "testmain.h"

#include <QtTest>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

// The text of a value in the files the program writes: the fewest digits
// that read back as the same double, never an exponent for a whole number
// a logger counts or an epoch time.
class TestNumberText : public QObject
{
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void shortestThatReadsBack();
};

void TestNumberText::text_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("0.1") << 0.1 << QByteArray("0.1");
    QTest::newRow("one third") << 1.0 / 3.0 << QByteArray("0.3333333333333333");
    QTest::newRow("100") << 100.0 << QByteArray("100");
    QTest::newRow("epoch seconds") << 1.7e9 << QByteArray("1700000000");
    QTest::newRow("epoch with fraction") << 1718000000.125 << QByteArray("1718000000.125");
    QTest::newRow("epoch plus 0.025") << 1.7e9 + 0.025 << QByteArray("1700000000.025");
    QTest::newRow("latitude") << 51.1234567 << QByteArray("51.1234567");
    QTest::newRow("barometer") << 1013.2501 << QByteArray("1013.2501");
    QTest::newRow("count") << 1234567.0 << QByteArray("1234567");
    QTest::newRow("a million") << 1e6 << QByteArray("1000000");
    QTest::newRow("2^50") << std::ldexp(1.0, 50) << QByteArray("1125899906842624");
    // This row and the next bracket the switch to an exponent for whole numbers: the 16 digits of
    // 1e15 are written out, the 17 of 1e16 are not.
    QTest::newRow("15 digits") << 1e15 << QByteArray("1000000000000000");
    QTest::newRow("1e16") << 1e16 << QByteArray("1e+16");
    QTest::newRow("2^60") << std::ldexp(1.0, 60) << QByteArray("1.152921504606847e+18");
    QTest::newRow("0.0001") << 0.0001 << QByteArray("0.0001");
    // On the small side 0.0001 and -0.000123 stay plain, while this value, below 1e-4, takes an
    // exponent, padded to two digits as printf does.
    QTest::newRow("0.00001234") << 0.00001234 << QByteArray("1.234e-05");
    QTest::newRow("2.5e-7") << 2.5e-7 << QByteArray("2.5e-07");
    QTest::newRow("negative") << -3.9876543 << QByteArray("-3.9876543");
    QTest::newRow("negative small") << -0.000123 << QByteArray("-0.000123");
    QTest::newRow("zero") << 0.0 << QByteArray("0");
    // The comparison is on text, so the sign counts here; as doubles, -0.0 and 0.0 would be equal.
    QTest::newRow("negative zero") << -0.0 << QByteArray("-0");
    QTest::newRow("largest") << std::numeric_limits<double>::max() << QByteArray("1.7976931348623157e+308");
    QTest::newRow("denormal") << 5e-324 << QByteArray("5e-324");
    QTest::newRow("inf") << qInf() << QByteArray("inf");
    QTest::newRow("-inf") << -qInf() << QByteArray("-inf");
    QTest::newRow("nan: no value") << qQNaN() << QByteArray("");
}

void TestNumberText::text()
{
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    QCOMPARE(NumberText::Bytes(value), text);
    QCOMPARE(NumberText::Text(value), QString::fromLatin1(text));
    // Write() returns the position after the last character, so the length is that pointer minus
    // out and no closing zero byte is relied on. For NaN the two are equal and the length is 0.
    char out[NumberText::kMaxLength];
    QCOMPARE(QByteArray(out, int(NumberText::Write(value, out) - out)), text);
}

// Against printf: the text reads back (through the program's reader and
// QString::toDouble) as the very same double, and holds as many significant
// digits as the fewest "%.*e" needs to read back.
void TestNumberText::shortestThatReadsBack()
{
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(45);
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t bits = random();
        double value;
        switch (i % 4) {
        // Raw bits reach subnormal and huge values, and also infinities and NaNs, which are
        // skipped below.
        case 0: std::memcpy(&value, &bits, sizeof value); break;
        // The remainder lies in 0 to 2000000000, so the value runs from -100 to 100.
        case 1: value = double(std::int64_t(bits % 2000000001) - 1000000000) / 1e7; break; // degrees to 1e-7
        case 2: value = 1.7e9 + double(bits % 100000000) * 0.025; break;                   // epoch times
        // 53 random bits over 2^53 give a fraction in [0, 1), scaled by a power from 10^-20 to
        // 10^19.
        default: value = double(bits >> 11) / 9007199254740992.0 * std::pow(10.0, int(bits % 40) - 20); break;
        }
        // Zero would fail the digit count: stripping its leading zeros leaves no digit, while
        // printf needs one.
        if (!std::isfinite(value) || value == 0)
            continue;
        const QByteArray text = NumberText::Bytes(value);
        const double back = TextNumber::ToDouble(text.constData(), text.constData() + text.size());
        if (std::memcmp(&back, &value, sizeof value) != 0 || QString::fromLatin1(text).toDouble() != value)
            QFAIL(qPrintable(QStringLiteral("%1 written as %2").arg(value, 0, 'g', 17).arg(QString(text))));
        // The loop ends at 17 without trying it, because 17 significant digits are enough for any
        // double. The precision is fewest - 1 as "%e" puts one digit before the point.
        int fewest = 1;
        char printed[64];
        for (; fewest < 17; ++fewest) {
            std::snprintf(printed, sizeof printed, "%.*e", fewest - 1, value);
            if (std::strtod(printed, nullptr) == value)
                break;
        }
        // Reduces the text to its significant digits: -0.000123 becomes 0000123 and then 123,
        // which counts as 3.
        QByteArray mantissa = text.left(text.indexOf('e') < 0 ? text.size() : text.indexOf('e'));
        mantissa.replace("-", "").replace(".", "");
        while (mantissa.startsWith('0'))
            mantissa.remove(0, 1);
        // Trailing zeros of a whole number hold no digit of the value.
        int digits = mantissa.size();
        // 1700000000 counts as 2 digits, like printf's 1.7e+09. With a point or an exponent,
        // trailing zeros stay in the count, so surplus ones fail the test.
        if (!text.contains('.') && !text.contains('e'))
            while (digits > 1 && mantissa[digits - 1] == '0')
                --digits;
        if (digits != fewest)
            QFAIL(qPrintable(QStringLiteral("%1 written as %2: %3 digits, %4 would do")
                                 .arg(value, 0, 'g', 17)
                                 .arg(QString(text))
                                 .arg(digits)
                                 .arg(fewest)));
    }
}

KELVORA_TEST_MAIN(TestNumberText)
#include "tst_numbertext.moc"
