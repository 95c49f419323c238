#include "Common/typednumber.h"
#include "testmain.h"

#include <QtTest>

// What a user types into a box: the whole text as a number of the box's
// kind, or a refusal that says why; never a prefix, another number or 0.
class TestTypedNumber : public QObject
{
    Q_OBJECT
private slots:
    void read_data();
    void read();
    void refusalNamesFieldTextAndReason();
};

namespace {

const double kAny = std::numeric_limits<double>::max();

} // namespace

void TestTypedNumber::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("limit"); // the box takes -limit .. limit
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("reason"); // a part of the reason

    const int comma = TypedNumber::Decimal;
    const int point = TypedNumber::PointDecimal;
    const int whole = TypedNumber::Whole;
    const QString thirty = QStringLiteral("123456789012345678901234567890");

    // A box that takes a decimal comma.
    QTest::newRow("comma 1,5") << "1,5" << comma << kAny << true << 1.5 << "";
    QTest::newRow("comma 1.5") << "1.5" << comma << kAny << true << 1.5 << "";
    QTest::newRow("comma 2,55e-7") << "2,55e-7" << comma << kAny << true << 2.55e-7 << "";
    QTest::newRow("comma 1e400") << "1e400" << comma << kAny << false << 0.0 << "too large";
    QTest::newRow("comma -1e400") << "-1e400" << comma << kAny << false << 0.0 << "too large";
    QTest::newRow("comma 1e-400") << "1e-400" << comma << kAny << false << 0.0 << "too small";
    QTest::newRow("comma 30 digits") << thirty << comma << kAny << true << 1.2345678901234568e29 << "";
    QTest::newRow("comma 30 digits in a box to 100000")
        << thirty << comma << 100000.0 << false << 0.0 << "outside -100000 .. 100000";
    QTest::newRow("comma 1e400 in a box to 100000") << "1e400" << comma << 100000.0 << false << 0.0 << "too large";
    QTest::newRow("comma empty") << "" << comma << kAny << false << 0.0 << "nothing is typed";
    QTest::newRow("comma blanks") << "   " << comma << kAny << false << 0.0 << "nothing is typed";
    QTest::newRow("comma 51.1234567 N") << "51.1234567 N" << comma << kAny << false << 0.0 << "no number";
    QTest::newRow("comma 1.5e3") << "1.5e3" << comma << kAny << true << 1500.0 << "";
    QTest::newRow("comma blanks around") << " -2,5 " << comma << kAny << true << -2.5 << "";
    QTest::newRow("comma grouped 1,000.5")
        << "1,000.5" << comma << kAny << false << 0.0 << "more than one decimal mark";
    QTest::newRow("comma grouped 1.000,5")
        << "1.000,5" << comma << kAny << false << 0.0 << "more than one decimal mark";
    QTest::newRow("comma 1,000 is one") << "1,000" << comma << kAny << true << 1.0 << "";
    QTest::newRow("comma sign only") << "-" << comma << kAny << false << 0.0 << "no number";
    QTest::newRow("comma exponent without digits") << "2.55e" << comma << kAny << false << 0.0 << "no number";
    QTest::newRow("comma plus and no leading digit") << "+.5" << comma << kAny << true << 0.5 << "";
    QTest::newRow("comma nan") << "nan" << comma << kAny << false << 0.0 << "no number";
    QTest::newRow("comma inf") << "inf" << comma << kAny << false << 0.0 << "no number";
    QTest::newRow("comma hex") << "0x10" << comma << kAny << false << 0.0 << "no number";
    QTest::newRow("comma at the limit") << "-100000" << comma << 100000.0 << true << -100000.0 << "";

    // A box that takes the point only (a position).
    QTest::newRow("point 1,5") << "1,5" << point << kAny << false << 0.0 << "comma is no decimal mark";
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
    QTest::newRow("whole 2.5") << "2.5" << whole << kAny << false << 0.0 << "whole number is needed";
    QTest::newRow("whole 1e400") << "1e400" << whole << kAny << false << 0.0 << "too large";
    QTest::newRow("whole -1e400") << "-1e400" << whole << kAny << false << 0.0 << "too large";
    QTest::newRow("whole 30 digits") << thirty << whole << 360.0 << false << 0.0 << "outside -360 .. 360";
    QTest::newRow("whole 400 past 360") << "400" << whole << 360.0 << false << 0.0 << "outside -360 .. 360";
    QTest::newRow("whole empty") << "" << whole << kAny << false << 0.0 << "nothing is typed";
    QTest::newRow("whole blanks") << "  " << whole << kAny << false << 0.0 << "nothing is typed";
    QTest::newRow("whole 51.1234567 N") << "51.1234567 N" << whole << kAny << false << 0.0 << "no number";
    QTest::newRow("whole 1.5e3") << "1.5e3" << whole << kAny << true << 1500.0 << "";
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
        QCOMPARE(reading.value, value);
        QVERIFY(reading.reason.isEmpty());
    } else {
        QVERIFY2(reading.reason.contains(reason), qPrintable(reading.reason));
    }
}

void TestTypedNumber::refusalNamesFieldTextAndReason()
{
    double value = 7.0;
    QString refusal;
    QVERIFY(!TypedNumber::ReadField("Speed Coef", "1e400", TypedNumber::Decimal, &value, &refusal, -4.0, 4.0));
    QCOMPARE(refusal, QString("Invalid Speed Coef \"1e400\": it is too large to hold."));
    QCOMPARE(value, 7.0); // a refusal leaves the value alone
    QVERIFY(TypedNumber::ReadField("Speed Coef", "0,5", TypedNumber::Decimal, &value, &refusal, -4.0, 4.0));
    QCOMPARE(value, 0.5);
}

KELVORA_TEST_MAIN(TestTypedNumber)
#include "tst_typednumber.moc"
