/*
 * Checks how a typed text becomes a number or a refusal, with no widget in between. Two tables
 * feed one checking function each: the first runs plain, broken, empty and out-of-range texts
 * through the three kinds of number, the second the texts whose comma or point may be a decimal
 * mark or may group thousands. Both go through TypedNumber::Read, or ReadWritten for a text the
 * program wrote, and look at the ok, value and reason of the Reading that comes back. The last
 * test goes through ReadField, which puts the reason into a sentence for the user and writes the
 * value only when the text is read.
 */
#include "Common/typednumber.h"
#include "testmain.h"

#include <QtTest>

// What a user types into a box: the whole text as a number of the box's
// kind, or a refusal that says why; never a prefix, another number or 0.
class TestTypedNumber : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name plus _data: read_data fills the table
    // once, then read runs once per row. Renaming one of the two alone breaks the pair.
    void read_data();
    void read();
    void twoReadings_data();
    void twoReadings();
    void refusalNamesFieldTextAndReason();
};

namespace {

// The largest finite double, so -kAny .. kAny takes every finite number. A text refused under it
// is refused for its form or because no double can hold it, not for its range.
const double kAny = std::numeric_limits<double>::max();

} // namespace

void TestTypedNumber::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("limit"); // the box takes -limit .. limit
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    // Only a part is compared, so a reason may say more than its row does. Rows that are read
    // leave it empty, and read() then asks for an empty reason.
    QTest::addColumn<QString>("reason"); // a part of the reason

    // The kinds travel through the table as int, a type a column takes without a metatype
    // declaration; read() casts them back.
    const int comma = TypedNumber::Decimal;
    const int point = TypedNumber::PointDecimal;
    const int whole = TypedNumber::Whole;
    // Thirty digits are far past a 64-bit integer but well inside a double, so the text must be
    // read as about 1.23e29 and not wrap or be cut off.
    const QString thirty = QStringLiteral("123456789012345678901234567890");

    // A box that takes a decimal comma.
    QTest::newRow("comma 1,5") << "1,5" << comma << kAny << true << 1.5 << "";
    QTest::newRow("comma 1.5") << "1.5" << comma << kAny << true << 1.5 << "";
    QTest::newRow("comma 2,55e-7") << "2,55e-7" << comma << kAny << true << 2.55e-7 << "";
    QTest::newRow("comma 1e400") << "1e400" << comma << kAny << false << 0.0 << "too large";
    QTest::newRow("comma -1e400") << "-1e400" << comma << kAny << false << 0.0 << "too large";
    // A number too close to 0 for a double is refused; taking it as 0 would hand over a value the
    // user did not type.
    QTest::newRow("comma 1e-400") << "1e-400" << comma << kAny << false << 0.0 << "too small";
    QTest::newRow("comma 30 digits") << thirty << comma << kAny << true << 1.2345678901234568e29 << "";
    QTest::newRow("comma 30 digits in a box to 100000")
        << thirty << comma << 100000.0 << false << 0.0 << "outside -100000 .. 100000";
    // The same box refuses thirty digits for its range but 1e400 for its size: a number no double
    // holds has no value that could be compared with the limits.
    QTest::newRow("comma 1e400 in a box to 100000") << "1e400" << comma << 100000.0 << false << 0.0 << "too large";
    QTest::newRow("comma empty") << "" << comma << kAny << false << 0.0 << "nothing is typed";
    QTest::newRow("comma blanks") << "   " << comma << kAny << false << 0.0 << "nothing is typed";
    QTest::newRow("comma 51.1234567 N") << "51.1234567 N" << comma << kAny << false << 0.0 << "no number";
    QTest::newRow("comma 1.5e3") << "1.5e3" << comma << kAny << true << 1500.0 << "";
    QTest::newRow("comma blanks around") << " -2,5 " << comma << kAny << true << -2.5 << "";
    // With both marks present one of them must group digits, and neither order is guessed at: this
    // text and "1.000,5" are both refused.
    QTest::newRow("comma grouped 1,000.5")
        << "1,000.5" << comma << kAny << false << 0.0 << "more than one decimal mark";
    QTest::newRow("comma grouped 1.000,5")
        << "1.000,5" << comma << kAny << false << 0.0 << "more than one decimal mark";
    QTest::newRow("comma sign only") << "-" << comma << kAny << false << 0.0 << "no number";
    QTest::newRow("comma exponent without digits") << "2.55e" << comma << kAny << false << 0.0 << "no number";
    QTest::newRow("comma plus and no leading digit") << "+.5" << comma << kAny << true << 0.5 << "";
    // "nan", "inf" and "0x10" are texts the C library's strtod takes as numbers. A box must refuse
    // them, so a reader built on strtod alone would fail these three rows.
    QTest::newRow("comma nan") << "nan" << comma << kAny << false << 0.0 << "no number";
    QTest::newRow("comma inf") << "inf" << comma << kAny << false << 0.0 << "no number";
    QTest::newRow("comma hex") << "0x10" << comma << kAny << false << 0.0 << "no number";
    // The limits belong to the range: -100000 is taken in a box of -100000 .. 100000.
    QTest::newRow("comma at the limit") << "-100000" << comma << 100000.0 << true << -100000.0 << "";

    // A box that takes the point only (a position).
    QTest::newRow("point 1,5") << "1,5" << point << kAny << false << 0.0 << "comma is no decimal mark";
    // 51.1234567 would lie within -90 .. 90, so the comma itself is the cause of the refusal, and
    // the reason must say that.
    QTest::newRow("point 51,1234567") << "51,1234567" << point << 90.0 << false << 0.0 << "comma is no decimal mark";
    QTest::newRow("point 2,55e-7") << "2,55e-7" << point << kAny << false << 0.0 << "comma is no decimal mark";
    QTest::newRow("point -1.2345678") << "-1.2345678" << point << 180.0 << true << -1.2345678 << "";
    QTest::newRow("point 1e400") << "1e400" << point << kAny << false << 0.0 << "too large";
    QTest::newRow("point -1e400") << "-1e400" << point << kAny << false << 0.0 << "too large";
    QTest::newRow("point 30 digits") << thirty << point << 90.0 << false << 0.0 << "outside -90 .. 90";
    QTest::newRow("point empty") << "" << point << kAny << false << 0.0 << "nothing is typed";
    QTest::newRow("point blanks") << " \t " << point << kAny << false << 0.0 << "nothing is typed";
    QTest::newRow("point 51.1234567 N") << "51.1234567 N" << point << 90.0 << false << 0.0 << "no number";
    QTest::newRow("point 1.5e3") << "1.5e3" << point << kAny << true << 1500.0 << "";

    // A box of whole numbers.
    QTest::newRow("whole 1,5") << "1,5" << whole << kAny << false << 0.0 << "without a comma";
    QTest::newRow("whole 1,500") << "1,500" << whole << kAny << false << 0.0 << "without a comma";
    QTest::newRow("whole 2,55e-7") << "2,55e-7" << whole << kAny << false << 0.0 << "without a comma";
    QTest::newRow("whole 2.5") << "2.5" << whole << kAny << false << 0.0 << "without a point";
    // No mark to object to here, but 25e-1 is 2.5, so the value decides. In "15e2" below the
    // exponent gives 1500, which is whole and is read.
    QTest::newRow("whole 25e-1") << "25e-1" << whole << kAny << false << 0.0 << "whole number is needed";
    QTest::newRow("whole 1e400") << "1e400" << whole << kAny << false << 0.0 << "too large";
    QTest::newRow("whole -1e400") << "-1e400" << whole << kAny << false << 0.0 << "too large";
    QTest::newRow("whole 30 digits") << thirty << whole << 360.0 << false << 0.0 << "outside -360 .. 360";
    QTest::newRow("whole 400 past 360") << "400" << whole << 360.0 << false << 0.0 << "outside -360 .. 360";
    QTest::newRow("whole empty") << "" << whole << kAny << false << 0.0 << "nothing is typed";
    QTest::newRow("whole blanks") << "  " << whole << kAny << false << 0.0 << "nothing is typed";
    QTest::newRow("whole 51.1234567 N") << "51.1234567 N" << whole << kAny << false << 0.0 << "no number";
    // The value, 1500, is whole, yet the point alone refuses the text: a box of whole numbers
    // judges the mark before the value.
    QTest::newRow("whole 1.5e3") << "1.5e3" << whole << kAny << false << 0.0 << "without a point";
    QTest::newRow("whole 15e2") << "15e2" << whole << kAny << true << 1500.0 << "";
    QTest::newRow("whole 2.0") << "2.0" << whole << kAny << false << 0.0 << "without a point";
    QTest::newRow("whole -360") << "-360" << whole << 360.0 << true << -360.0 << "";
}

void TestTypedNumber::read()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(double, limit);
    QFETCH(bool, ok);
    QFETCH(double, value);
    QFETCH(QString, reason);
    const TypedNumber::Reading reading = TypedNumber::Read(text, TypedNumber::Kind(kind), -limit, limit);
    QCOMPARE(reading.ok, ok);
    if (ok) {
        // QCOMPARE on doubles allows a tiny relative difference, so the last bits of a long number
        // are not pinned down, while 1 and 1000 are told apart.
        QCOMPARE(reading.value, value);
        QVERIFY(reading.reason.isEmpty());
    } else {
        QVERIFY2(reading.reason.contains(reason), qPrintable(reading.reason));
    }
}

// A typed "1,000" or "12.345" is a number with three decimals to one user
// and one with its thousands grouped to another. A box of decimals reads
// the one reading that lies in its range and refuses the text naming both
// where both do (or neither); a box of whole numbers takes no mark at all.
// Other texts with a mark have one reading, and a text the program wrote
// (ReadWritten) has its mark as a decimal mark.
void TestTypedNumber::twoReadings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<bool>("written"); // by the program, not typed
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    // Compared as a whole, unlike in the first table, since the two numbers named and the advice
    // after them are what the user has to go by.
    QTest::addColumn<QString>("reason"); // the whole reason

    const int comma = TypedNumber::Decimal;
    const int point = TypedNumber::PointDecimal;
    const int whole = TypedNumber::Whole;
    // The numbers go in as plain text: no grouping, no trailing zeros and no plus sign, so
    // "+1.000" is named as 1 or 1000.
    const QString both = QStringLiteral("it reads as %1 or as %2 (a decimal mark or digits grouped)");

    QTest::newRow("decimal 1,000") << "1,000" << comma << -kAny << kAny << false << false << 0.0
                                   << both.arg("1", "1000");
    QTest::newRow("decimal 1.000") << "1.000" << comma << -kAny << kAny << false << false << 0.0
                                   << both.arg("1", "1000");
    QTest::newRow("decimal 12.345") << "12.345" << comma << -kAny << kAny << false << false << 0.0
                                    << both.arg("12.345", "12345");
    // The blanks are dropped and the sign goes with both readings: -999.999 and -999999.
    QTest::newRow("decimal -999,999") << " -999,999 " << comma << -kAny << kAny << false << false << 0.0
                                      << both.arg("-999.999", "-999999");
    QTest::newRow("decimal +1.000") << "+1.000" << comma << -kAny << kAny << false << false << 0.0
                                    << both.arg("1", "1000");
    // Only one reading lies in the box's range: that one is read.
    QTest::newRow("decimal 1,000 in 0 .. 99.99") << "1,000" << comma << 0.0 << 99.99 << false << true << 1.0 << "";
    // 1 lies below the minimum 2 and 1000 fits, so the mark is taken as grouping. The row above
    // has the same text in 0 .. 99.99, where only 1 fits.
    QTest::newRow("decimal 1,000 in 2 .. 10000") << "1,000" << comma << 2.0 << 10000.0 << false << true << 1000.0 << "";
    QTest::newRow("decimal 12.345 in -100 .. 100")
        << "12.345" << comma << -100.0 << 100.0 << false << true << 12.345 << "";
    // Neither reading helps, as 1 is below 2 and 1000 above 99.99, so the reason names both and
    // the range they miss.
    QTest::newRow("decimal 1,000 in 2 .. 99.99") << "1,000" << comma << 2.0 << 99.99 << false << false << 0.0
                                                 << "it reads as 1 or as 1000, both outside 2 .. 99.99";
    // One reading only.
    QTest::newRow("decimal 0,500") << "0,500" << comma << -kAny << kAny << false << true << 0.5 << "";
    // Grouping needs one to three digits without a leading 0 in front of the mark, exactly three
    // after it and no exponent. Each row from "0,500" to ",500" breaks one of these conditions,
    // and its mark is then a decimal mark even in an unlimited range.
    QTest::newRow("decimal 2,50") << "2,50" << comma << -kAny << kAny << false << true << 2.5 << "";
    QTest::newRow("decimal 1,0000") << "1,0000" << comma << -kAny << kAny << false << true << 1.0 << "";
    QTest::newRow("decimal 1234,567") << "1234,567" << comma << -kAny << kAny << false << true << 1234.567 << "";
    QTest::newRow("decimal 01,000") << "01,000" << comma << -kAny << kAny << false << true << 1.0 << "";
    QTest::newRow("decimal 1,000e3") << "1,000e3" << comma << -kAny << kAny << false << true << 1000.0 << "";
    QTest::newRow("decimal ,500") << ",500" << comma << -kAny << kAny << false << true << 0.5 << "";
    // Typed, this text would be refused in the same range. As written text its point can only be a
    // decimal mark, so no second reading comes up.
    QTest::newRow("decimal written 1.002") << "1.002" << comma << -kAny << kAny << true << true << 1.002 << "";
    QTest::newRow("decimal written -12.345") << "-12.345" << comma << -kAny << kAny << true << true << -12.345 << "";

    QTest::newRow("point 12.345") << "12.345" << point << -kAny << kAny << false << false << 0.0
                                  << both.arg("12.345", "12345");
    QTest::newRow("point 12.345 in -180 .. 180")
        << "12.345" << point << -180.0 << 180.0 << false << true << 12.345 << "";
    QTest::newRow("point 1,000") << "1,000" << point << -kAny << kAny << false << false << 0.0
                                 << "a comma is no decimal mark here: write the decimals after a point";
    QTest::newRow("point written 51.123") << "51.123" << point << -kAny << kAny << true << true << 51.123 << "";

    QTest::newRow("whole 1.000") << "1.000" << whole << -kAny << kAny << false << false << 0.0
                                 << "it reads as 1 or as 1000: a whole number is written without a point";
    // Only 1000 lies in 2 .. 10000, and a box of decimals would take it. A box of whole numbers
    // does not let the range decide.
    QTest::newRow("whole 1,000 in 2 .. 10000") << "1,000" << whole << 2.0 << 10000.0 << false << false << 0.0
                                               << "it reads as 1 or as 1000: a whole number is written without a comma";
    // The exponent rules out grouping, so there is no second number to name and the reason is the
    // short one.
    QTest::newRow("whole 1.5e3") << "1.5e3" << whole << -kAny << kAny << false << false << 0.0
                                 << "a whole number is written without a point";
    // ReadWritten settles what a mark means but does not allow one in a whole number, so the
    // refusal stays the same as for typed text.
    QTest::newRow("whole written 1.000") << "1.000" << whole << -kAny << kAny << true << false << 0.0
                                         << "it reads as 1 or as 1000: a whole number is written without a point";
    QTest::newRow("whole 1000") << "1000" << whole << 2.0 << 10000.0 << false << true << 1000.0 << "";
    QTest::newRow("whole 1e3") << "1e3" << whole << 2.0 << 10000.0 << false << true << 1000.0 << "";
}

void TestTypedNumber::twoReadings()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(bool, written);
    QFETCH(bool, ok);
    QFETCH(double, value);
    QFETCH(QString, reason);
    const TypedNumber::Reading reading = written
                                             ? TypedNumber::ReadWritten(text, TypedNumber::Kind(kind), minimum, maximum)
                                             : TypedNumber::Read(text, TypedNumber::Kind(kind), minimum, maximum);
    // The reason is compared before ok, so a row that fails shows the text of an unexpected
    // refusal and not just a wrong flag. Rows that are read expect an empty reason.
    QCOMPARE(reading.reason, reason);
    QCOMPARE(reading.ok, ok);
    if (ok)
        QCOMPARE(reading.value, value);
}

void TestTypedNumber::refusalNamesFieldTextAndReason()
{
    // A value none of the texts below stands for, so any write by a refused read shows up.
    double value = 7.0;
    QString refusal;
    QVERIFY(!TypedNumber::ReadField("Speed Coef", "1e400", TypedNumber::Decimal, &value, &refusal, -4.0, 4.0));
    QCOMPARE(refusal, QString("Invalid Speed Coef \"1e400\": it is too large to hold."));
    QCOMPARE(value, 7.0); // a refusal leaves the value alone
    QVERIFY(TypedNumber::ReadField("Speed Coef", "0,5", TypedNumber::Decimal, &value, &refusal, -4.0, 4.0));
    QCOMPARE(value, 0.5);
    // Field name, quoted text and reason make up the sentence, and ReadField adds the full stop;
    // the reason itself is the one the table above lists without it.
    QVERIFY(!TypedNumber::ReadField("Window Size", "1.000", TypedNumber::Whole, &value, &refusal, 2.0, 10000.0));
    QCOMPARE(refusal, QString("Invalid Window Size \"1.000\": it reads as 1 or as 1000: a whole number is written "
                              "without a point."));
    QVERIFY(!TypedNumber::ReadField("Threshold", "12,345", TypedNumber::Decimal, &value, &refusal, 0.0, 100000.0));
    QCOMPARE(refusal, QString("Invalid Threshold \"12,345\": it reads as 12.345 or as 12345 (a decimal mark or "
                              "digits grouped)."));
    // Still the 0.5 of the only text that was read: the two refusals after it, for a whole number
    // and for two readings, wrote nothing.
    QCOMPARE(value, 0.5);
}

KELVORA_TEST_MAIN(TestTypedNumber)
#include "tst_typednumber.moc"
