#include "Common/powerscale.h"
#include "testmain.h"

#include <QtTest>
#include <cmath>
#include <limits>

// The factor that brings a vector's largest component into [1, 2): a power
// of two, so scaling and scaling back are exact, at every exponent a double
// holds (subnormal ones and those past 2^1022 included).
class TestPowerScale : public QObject
{
    Q_OBJECT
private slots:
    void factorAtEveryExponent();
    void specialValues();
};

void TestPowerScale::factorAtEveryExponent()
{
    for (int e = -1074; e <= 1023; ++e) {
        for (double mantissa : {1.0, 1.5, 1.9999999999999998}) {
            const double largest = std::ldexp(mantissa, e);
            if (largest == 0.0 || std::isinf(largest))
                continue;
            const double factor = PowerScale::Down(0.25 * largest, -largest, 0.0);
            const int expected = std::max(std::ilogb(largest), -PowerScale::kMaxUpExponent);
            QVERIFY2(factor == std::ldexp(1.0, -expected), qPrintable(QString("2^%1").arg(e)));
            const double scaled = largest * factor;
            QVERIFY2(e < -PowerScale::kMaxUpExponent || (scaled >= 1.0 && scaled < 2.0),
                     qPrintable(QString("2^%1: %2").arg(e).arg(scaled)));
            QVERIFY2(PowerScale::Up(scaled, factor) == largest, qPrintable(QString("2^%1").arg(e)));
        }
    }
}

void TestPowerScale::specialValues()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QCOMPARE(PowerScale::Down(0.0, 0.0, 0.0), 1.0);
    QCOMPARE(PowerScale::Down(-0.0), 1.0);
    QCOMPARE(PowerScale::Down(1.0, nan, 2.0), 1.0);
    QCOMPARE(PowerScale::Down(inf), 1.0);
    // A length past the largest double is infinite once scaled back.
    QVERIFY(std::isinf(PowerScale::Up(2.0, PowerScale::Down(std::numeric_limits<double>::max()))));
}

KELVORA_TEST_MAIN(TestPowerScale)

#include "tst_powerscale.moc"
