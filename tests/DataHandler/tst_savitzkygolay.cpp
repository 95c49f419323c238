/*
 * Tests the weights that ComputeSavitzkyGolayCoefficients writes for a least-squares polynomial
 * fit of order m over nl earlier and nr later samples. They are compared with known fractions,
 * checked for properties a fit must have (sum, symmetry, exact return of polynomials), and refused
 * inputs must leave zeros behind. The weights lie in wrap-around order, with the centre at index
 * 0, earlier samples counting up from 1 and later ones counting down from the end. WeightAt turns
 * an offset into that index for the tests that walk the window from left to right.
 */
#include "DataHandler/savitzkygolay.h"
#include "testmain.h"

#include <QtTest>
#include <cmath>
#include <vector>

using Weights = std::vector<float>;
// Lets QTest::addColumn and QFETCH carry the expected weights through a QVariant.
Q_DECLARE_METATYPE(Weights)

namespace {

// The weight of offset k (negative = earlier samples) in wrap-around order.
float WeightAt(const Weights& c, int k)
{
    // With np = 5, offset -1 lands on index 1 and offset 1 on (5 - 1) % 5 = 4. The second modulo
    // keeps the index from going negative when k exceeds np. An empty c would divide by zero.
    const int np = static_cast<int>(c.size());
    return c[static_cast<size_t>(((np - k) % np + np) % np)];
}

} // namespace

// Qt Test runs each _data slot before the slot of the same name, then calls that slot once per
// row, so the two must agree on column names and types.
class TestSavitzkyGolay : public QObject
{
    Q_OBJECT
private slots:
    void knownWeights_data();
    void knownWeights();
    void meanForOrderZero();
    void unusedPositionsStayZero();
    void smoothingWeightsSumToOneAndAreSymmetric_data();
    void smoothingWeightsSumToOneAndAreSymmetric();
    void reproducesPolynomials_data();
    void reproducesPolynomials();
    void refusesImpossibleFits_data();
    void refusesImpossibleFits();
};

void TestSavitzkyGolay::knownWeights_data()
{
    QTest::addColumn<int>("nl");
    QTest::addColumn<int>("nr");
    QTest::addColumn<int>("ld");
    QTest::addColumn<int>("m");
    QTest::addColumn<Weights>("expected"); // wrap-around order, np = nl + nr + 1

    QTest::newRow("5-point quadratic smoothing")
        << 2 << 2 << 0 << 2 << Weights{17 / 35.f, 12 / 35.f, -3 / 35.f, -3 / 35.f, 12 / 35.f};
    // Read from offset -2 to 2 these are -0.2, -0.1, 0, 0.1, 0.2, that is k / 10: the sum of k
    // squared over the window is 4 + 1 + 0 + 1 + 4 = 10.
    QTest::newRow("5-point first derivative") << 2 << 2 << 1 << 2 << Weights{0.f, -0.1f, -0.2f, 0.2f, 0.1f};
    QTest::newRow("7-point quadratic smoothing")
        << 3 << 3 << 0 << 2
        << Weights{7 / 21.f, 6 / 21.f, 3 / 21.f, -2 / 21.f, -2 / 21.f, 3 / 21.f, 6 / 21.f};
    // A cubic fit smooths like the quadratic one on a symmetric window.
    QTest::newRow("5-point cubic smoothing")
        << 2 << 2 << 0 << 3 << Weights{17 / 35.f, 12 / 35.f, -3 / 35.f, -3 / 35.f, 12 / 35.f};
    // Second derivative / 2 of the quadratic: (2, -1, -2, -1, 2) / 14.
    QTest::newRow("5-point second derivative")
        << 2 << 2 << 2 << 2 << Weights{-2 / 14.f, -1 / 14.f, 2 / 14.f, 2 / 14.f, -1 / 14.f};
    // Straight line through the centre and one later sample.
    QTest::newRow("one-sided line") << 0 << 1 << 0 << 1 << Weights{1.f, 0.f};
}

void TestSavitzkyGolay::knownWeights()
{
    QFETCH(int, nl);
    QFETCH(int, nr);
    QFETCH(int, ld);
    QFETCH(int, m);
    QFETCH(Weights, expected);
    // Filled with 99 so that an entry the function leaves unwritten fails the comparison.
    Weights c(expected.size(), 99.f);
    QVERIFY(ComputeSavitzkyGolayCoefficients(c.data(), int(c.size()), nl, nr, ld, m));
    for (size_t i = 0; i < c.size(); ++i)
        QVERIFY2(std::fabs(c[i] - expected[i]) < 2e-6f,
                 qPrintable(QString("c[%1] = %2, expected %3").arg(i).arg(c[i]).arg(expected[i])));
}

void TestSavitzkyGolay::meanForOrderZero()
{
    // A fit of order 0 is a constant, so every sample weighs 1 / np wherever the centre lies: 3
    // earlier and 1 later give five weights of 0.2.
    for (const auto& [nl, nr] : std::vector<std::pair<int, int>>{{0, 0}, {2, 2}, {3, 1}, {0, 6}, {5, 0}}) {
        const int np = nl + nr + 1;
        Weights c(static_cast<size_t>(np), 99.f);
        QVERIFY(ComputeSavitzkyGolayCoefficients(c.data(), np, nl, nr, 0, 0));
        for (int k = -nl; k <= nr; ++k)
            QVERIFY2(std::fabs(WeightAt(c, k) - 1.0f / float(np)) < 1e-6f, qPrintable(QString("nl %1 nr %2 k %3").arg(nl).arg(nr).arg(k)));
    }
}

void TestSavitzkyGolay::unusedPositionsStayZero()
{
    // Nine positions for a window of five: offsets 0, -1, -2 take c[0] to c[2], offsets 2 and 1
    // take c[7] and c[8], and the four between belong to no sample.
    Weights c(9, 99.f);
    QVERIFY(ComputeSavitzkyGolayCoefficients(c.data(), 9, 2, 2, 0, 2));
    QCOMPARE(c[0], c[0]); // not NaN
    // Against 0 the relative tolerance of QCOMPARE shrinks to nothing, so these must be exactly
    // zero, not merely small.
    for (int i = 3; i <= 6; ++i)
        QCOMPARE(c[static_cast<size_t>(i)], 0.0f);
    QVERIFY(std::fabs(c[0] - 17 / 35.f) < 2e-6f);
    QVERIFY(std::fabs(c[1] - 12 / 35.f) < 2e-6f); // one sample to the left
    QVERIFY(std::fabs(c[8] - 12 / 35.f) < 2e-6f); // one sample to the right
    QVERIFY(std::fabs(c[2] + 3 / 35.f) < 2e-6f);
    QVERIFY(std::fabs(c[7] + 3 / 35.f) < 2e-6f);
}

void TestSavitzkyGolay::smoothingWeightsSumToOneAndAreSymmetric_data()
{
    QTest::addColumn<int>("nl");
    QTest::addColumn<int>("nr");
    QTest::addColumn<int>("m");
    QTest::newRow("h 2, order 2") << 2 << 2 << 2;
    QTest::newRow("h 4, order 4") << 4 << 4 << 4;
    QTest::newRow("h 16, order 4 (template smoothing)") << 16 << 16 << 4;
    QTest::newRow("asymmetric 3/5, order 2") << 3 << 5 << 2;
    QTest::newRow("asymmetric 6/2, order 3") << 6 << 2 << 3;
}

void TestSavitzkyGolay::smoothingWeightsSumToOneAndAreSymmetric()
{
    QFETCH(int, nl);
    QFETCH(int, nr);
    QFETCH(int, m);
    const int np = nl + nr + 1;
    Weights c(static_cast<size_t>(np));
    QVERIFY(ComputeSavitzkyGolayCoefficients(c.data(), np, nl, nr, 0, m));
    double sum = 0;
    for (float w : c)
        sum += w;
    // A sum of one means a constant series passes through smoothing unchanged, on lopsided windows
    // too.
    QVERIFY2(std::fabs(sum - 1.0) < 1e-5, qPrintable(QString("sum %1").arg(sum)));
    // Mirrored offsets share a weight only when the window itself is its own mirror image, so the
    // 3/5 and 6/2 rows stop at the sum.
    if (nl == nr) {
        for (int k = 1; k <= nl; ++k)
            QVERIFY(std::fabs(WeightAt(c, k) - WeightAt(c, -k)) < 1e-5f);
    }
}

void TestSavitzkyGolay::reproducesPolynomials_data()
{
    QTest::addColumn<int>("nl");
    QTest::addColumn<int>("nr");
    QTest::addColumn<int>("m");
    QTest::newRow("h 6, order 4") << 6 << 6 << 4;
    QTest::newRow("3/5, order 3") << 3 << 5 << 3;
    QTest::newRow("4/0, order 2") << 4 << 0 << 2;
}

void TestSavitzkyGolay::reproducesPolynomials()
{
    // A polynomial of order m is its own least-squares fit: the weights give
    // back p(0) and the coefficient of x^ld.
    QFETCH(int, nl);
    QFETCH(int, nr);
    QFETCH(int, m);
    // Five coefficients cover orders up to 4; a data row with a larger m would read past the end.
    const double coefficients[] = {0.7, -1.3, 0.25, 0.05, -0.01};
    auto p = [&](double x) {
        double value = 0, power = 1;
        for (int q = 0; q <= m; ++q, power *= x)
            value += coefficients[q] * power;
        return value;
    };
    const int np = nl + nr + 1;
    // The target is the coefficient, not the derivative: for ld = 2 it is 0.25, while the second
    // derivative at 0 is 2 * 0.25 = 0.5.
    for (int ld = 0; ld <= m; ++ld) {
        Weights c(static_cast<size_t>(np));
        QVERIFY(ComputeSavitzkyGolayCoefficients(c.data(), np, nl, nr, ld, m));
        double value = 0;
        for (int k = -nl; k <= nr; ++k)
            value += double(WeightAt(c, k)) * p(k);
        QVERIFY2(std::fabs(value - coefficients[ld]) < 2e-4,
                 qPrintable(QString("ld %1: %2, expected %3").arg(ld).arg(value).arg(coefficients[ld])));
    }
}

void TestSavitzkyGolay::refusesImpossibleFits_data()
{
    QTest::addColumn<int>("np");
    QTest::addColumn<int>("nl");
    QTest::addColumn<int>("nr");
    QTest::addColumn<int>("ld");
    QTest::addColumn<int>("m");
    // The window needs 2 + 2 + 1 = 5 positions, one more than given.
    QTest::newRow("too few positions") << 4 << 2 << 2 << 0 << 2;
    QTest::newRow("derivative above the order") << 5 << 2 << 2 << 3 << 2;
    // Three samples cannot fix the four coefficients of a cubic; np = 5 is ample, so the order
    // alone is the reason to refuse.
    QTest::newRow("window too short for the order") << 5 << 1 << 1 << 0 << 3;
    // Order 0 asks for just one sample, which leaves the negative side as the cause of the refusal
    // here and in the next row.
    QTest::newRow("negative left") << 5 << -1 << 2 << 0 << 0;
    QTest::newRow("negative right") << 5 << 2 << -1 << 0 << 0;
    QTest::newRow("negative derivative") << 5 << 2 << 2 << -1 << 2;
}

void TestSavitzkyGolay::refusesImpossibleFits()
{
    QFETCH(int, np);
    QFETCH(int, nl);
    QFETCH(int, nr);
    QFETCH(int, ld);
    QFETCH(int, m);
    Weights c(static_cast<size_t>(np), 99.f);
    // A refusal must also overwrite the 99s with zeros, so a caller that ignores the result finds
    // no stale weights.
    QVERIFY(!ComputeSavitzkyGolayCoefficients(c.data(), np, nl, nr, ld, m));
    for (float w : c)
        QCOMPARE(w, 0.0f);
    // The remaining arguments are those of the valid 5-point quadratic, so the null array alone
    // must cause the refusal.
    QVERIFY(!ComputeSavitzkyGolayCoefficients(nullptr, 5, 2, 2, 0, 2));
    // Even a window of just the centre sample needs one position, so np = 0 is refused.
    QVERIFY(!ComputeSavitzkyGolayCoefficients(c.data(), 0, 0, 0, 0, 0));
}

KELVORA_TEST_MAIN(TestSavitzkyGolay)
#include "tst_savitzkygolay.moc"
