/*
 * Checks the ellipsoid fit behind the compass correction against ellipsoids whose centre, axes and
 * rotation are known. Samples are generated on such an ellipsoid, and the fit has to return its
 * centre c and the symmetric matrix W for which W (p - c) has length 1 for samples p on the
 * surface. FitCompassEllipsoid() is called directly in most tests; DRDataProcessor::EllipsoidFit()
 * is tested as the layer above it, which also keeps an error text and the number of rows left out.
 * Other tests cover sample order, noise, rows with gaps, and samples that determine no ellipsoid.
 */
#include "DeadReckoningWizard/Numeric/ellipsoidfit.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "testmain.h"

#include <QtTest>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

using Mat3 = std::array<double, 9>;
using FitVec3 = std::array<double, 3>;
// Lets QtTest carry these types in data columns. The aliases are needed because the macro takes
// one argument, and the comma in std::array<double, 9> would split it in two.
Q_DECLARE_METATYPE(Mat3)
Q_DECLARE_METATYPE(FitVec3)

namespace {

const double kFitPi = 3.141592653589793;

// One array per axis, because the fit takes three separate pointers. Adding through Add() keeps
// the three the same length.
struct Samples
{
    std::vector<double> x, y, z;
    void Add(const FitVec3& v)
    {
        x.push_back(v[0]);
        y.push_back(v[1]);
        z.push_back(v[2]);
    }
    int Size() const { return int(x.size()); }
};

// Rotation by angle (degrees) about a unit axis, row major.
Mat3 Rotation(FitVec3 axis, double angle)
{
    // The axis is passed by value and scaled here, so callers can give one of any length but zero,
    // such as {1, 2, 3}.
    const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    for (double& a : axis)
        a /= length;
    // Rodrigues' formula written out. For 90 degrees about z, c = 0 and s = 1, and the rows become
    // (0, -1, 0), (1, 0, 0), (0, 0, 1), which turns x into y.
    const double c = std::cos(angle * kFitPi / 180.0), s = std::sin(angle * kFitPi / 180.0), t = 1.0 - c;
    const double x = axis[0], y = axis[1], z = axis[2];
    return {t * x * x + c,     t * x * y - s * z, t * x * z + s * y,
            t * x * y + s * z, t * y * y + c,     t * y * z - s * x,
            t * x * z - s * y, t * y * z + s * x, t * z * z + c};
}

FitVec3 Apply(const Mat3& m, const FitVec3& v)
{
    return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
            m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
}

// Points on the ellipsoid centre + R diag(axes) d for unit directions d
// spread evenly over the sphere (a Fibonacci lattice).
Samples OnEllipsoid(int n, const FitVec3& centre, const FitVec3& axes, const Mat3& rotation)
{
    Samples samples;
    // The golden angle in radians, about 137.5 degrees. Turning by it from point to point keeps
    // the samples from lining up in meridians.
    const double golden = kFitPi * (3.0 - std::sqrt(5.0));
    for (int i = 0; i < n; ++i) {
        // Heights at the middle of n equal slices, which have equal areas on a sphere. For n = 4
        // they are 0.75, 0.25, -0.25 and -0.75, so the poles are not reached and r stays above 0.
        const double zd = 1.0 - 2.0 * (i + 0.5) / n;
        const double r = std::sqrt(1.0 - zd * zd);
        const FitVec3 d = {r * std::cos(golden * i), r * std::sin(golden * i), zd};
        // Stretch along the ellipsoid's own axes first, then turn, then shift. ExpectedMatrix()
        // undoes the steps in this order, so the two must be changed together.
        const FitVec3 p = Apply(rotation, {axes[0] * d[0], axes[1] * d[1], axes[2] * d[2]});
        samples.Add({centre[0] + p[0], centre[1] + p[1], centre[2] + p[2]});
    }
    return samples;
}

// The soft-iron matrix of that ellipsoid: R diag(1 / axes) R^T.
Mat3 ExpectedMatrix(const FitVec3& axes, const Mat3& r)
{
    Mat3 w{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The index j * 3 + k reads the rotation transposed. The product turns a sample back,
            // divides by the axes and turns it forward again, which makes it symmetric. That
            // matters because a further rotation would also map the samples onto the unit sphere,
            // so symmetry is what singles out one answer.
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += r[size_t(i * 3 + k)] / axes[size_t(k)] * r[size_t(j * 3 + k)];
            w[size_t(i * 3 + j)] = sum;
        }
    }
    return w;
}

const Mat3 kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

} // namespace

class TestEllipsoidFit : public QObject
{
    Q_OBJECT

private slots:
    void unitSphereOfTwentySixPoints();
    void recoversEllipsoid_data();
    void recoversEllipsoid();
    void orderOfSamplesDoesNotMatter();
    void correctedSamplesLieOnUnitSphere();
    void refusesUndeterminedSamples();
    void fitsTheRowsPresent_data();
    void fitsTheRowsPresent();
};

void TestEllipsoidFit::unitSphereOfTwentySixPoints()
{
    Samples samples;
    for (int a = -1; a <= 1; ++a) {
        for (int b = -1; b <= 1; ++b) {
            for (int c = -1; c <= 1; ++c) {
                // The centre of the cube has no direction. The other 27 - 1 = 26 grid points point
                // to its 6 faces, 12 edges and 8 corners.
                if (a == 0 && b == 0 && c == 0)
                    continue;
                const double length = std::sqrt(double(a * a + b * b + c * c));
                samples.Add({a / length, b / length, c / length});
            }
        }
    }
    QCOMPARE(samples.Size(), 26);
    double matrix[9], offset[3];
    DRDataProcessor processor;
    QVERIFY(processor.EllipsoidFit(matrix, offset, samples.x.data(), samples.y.data(), samples.z.data(), 26));
    for (int k = 0; k < 9; ++k)
        QVERIFY2(std::fabs(matrix[k] - kIdentity[size_t(k)]) < 1e-9, qPrintable(QString::number(matrix[k], 'g', 17)));
    for (int k = 0; k < 3; ++k)
        QVERIFY(std::fabs(offset[k]) < 1e-9);

    // The same directions on a sphere of radius 2 around (1, -2, 3).
    for (int i = 0; i < 26; ++i) {
        // Changed in place: (1, 0, 0) becomes (3, -2, 3). The expected matrix is half the
        // identity, since 0.5 * (3 - 1) is 1 again.
        samples.x[size_t(i)] = 1.0 + 2.0 * samples.x[size_t(i)];
        samples.y[size_t(i)] = -2.0 + 2.0 * samples.y[size_t(i)];
        samples.z[size_t(i)] = 3.0 + 2.0 * samples.z[size_t(i)];
    }
    QVERIFY(processor.EllipsoidFit(matrix, offset, samples.x.data(), samples.y.data(), samples.z.data(), 26));
    for (int k = 0; k < 9; ++k)
        QVERIFY(std::fabs(matrix[k] - 0.5 * kIdentity[size_t(k)]) < 1e-9);
    QVERIFY(std::fabs(offset[0] - 1.0) < 1e-9);
    QVERIFY(std::fabs(offset[1] + 2.0) < 1e-9);
    QVERIFY(std::fabs(offset[2] - 3.0) < 1e-9);
}

void TestEllipsoidFit::recoversEllipsoid_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<FitVec3>("centre");
    QTest::addColumn<FitVec3>("axes");
    QTest::addColumn<Mat3>("rotation");

    // With no rotation the expected matrix is simply diagonal: 1, 0.8 and 0.625.
    QTest::newRow("axis aligned 1, 1.25, 1.6") << 200 << FitVec3{0, 0, 0} << FitVec3{1, 1.25, 1.6} << kIdentity;
    QTest::newRow("turned, off centre") << 500 << FitVec3{2.5, -1.5, 0.75} << FitVec3{1.2, 1.5, 1.9}
                                        << Rotation({1, 2, 3}, 37.0);
    // The centre lies several axis lengths from the origin, so large squared terms nearly cancel
    // and a fit that loses digits there would miss the tolerance.
    QTest::newRow("raw counts far from the origin")
        << 2000 << FitVec3{400, -350, 1200} << FitVec3{180, 150, 240} << Rotation({-2, 1, 0.5}, 71.0);
    // With axes this close, the principal directions are barely determined, but the matrix itself
    // still is; the fit may not depend on which directions it finds.
    QTest::newRow("near sphere, turned") << 300 << FitVec3{0.1, 0.2, -0.3} << FitVec3{1.0, 1.0 + 1e-7, 1.0 - 1e-7}
                                         << Rotation({0.3, -1, 0.2}, 123.0);
    QTest::newRow("many rows over several blocks")
        << 20000 << FitVec3{-30, 12, 5} << FitVec3{40, 45, 52} << Rotation({1, 1, 1}, -50.0);
}

void TestEllipsoidFit::recoversEllipsoid()
{
    QFETCH(int, n);
    QFETCH(FitVec3, centre);
    QFETCH(FitVec3, axes);
    QFETCH(Mat3, rotation);
    const Samples samples = OnEllipsoid(n, centre, axes, rotation);
    double matrix[9], offset[3];
    QVERIFY(FitCompassEllipsoid(samples.x.data(), samples.y.data(), samples.z.data(), size_t(n), matrix, offset));
    const Mat3 expected = ExpectedMatrix(axes, rotation);
    // The matrix entries shrink as the axes grow, so the tolerance shrinks with them. For a
    // longest axis of 240 it is about 4.2e-12 instead of 1e-9.
    const double scale = 1.0 / std::max({axes[0], axes[1], axes[2]});
    for (int k = 0; k < 9; ++k)
        QVERIFY2(std::fabs(matrix[k] - expected[size_t(k)]) < 1e-9 * scale,
                 qPrintable(QStringLiteral("%1: %2 vs %3").arg(k).arg(matrix[k], 0, 'g', 17).arg(expected[size_t(k)])));
    // QCOMPARE on doubles is relative, so mirrored entries must agree closely even where they are
    // almost 0.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            QCOMPARE(matrix[i * 3 + j], matrix[j * 3 + i]);
    }
    // Relative for large centres and absolute for small ones: 1.2e-6 for a coordinate of 1200, but
    // 1e-9 for 0.1.
    for (int k = 0; k < 3; ++k)
        QVERIFY2(std::fabs(offset[k] - centre[size_t(k)]) < 1e-9 * std::max(1.0, std::fabs(centre[size_t(k)])),
                 qPrintable(QString::number(offset[k], 'g', 17)));
}

void TestEllipsoidFit::orderOfSamplesDoesNotMatter()
{
    const Samples samples = OnEllipsoid(999, {3, 2, 1}, {2.0, 2.4, 3.1}, Rotation({0, 1, 1}, 20.0));
    Samples reversed;
    // The same points from last to first. Sums taken in another order round differently, so the
    // results are compared within 1e-12 and not for equality.
    for (int i = samples.Size() - 1; i >= 0; --i)
        reversed.Add({samples.x[size_t(i)], samples.y[size_t(i)], samples.z[size_t(i)]});
    double a[9], b[9], oa[3], ob[3];
    QVERIFY(FitCompassEllipsoid(samples.x.data(), samples.y.data(), samples.z.data(), 999, a, oa));
    QVERIFY(FitCompassEllipsoid(reversed.x.data(), reversed.y.data(), reversed.z.data(), 999, b, ob));
    for (int k = 0; k < 9; ++k)
        QVERIFY(std::fabs(a[k] - b[k]) < 1e-12);
    for (int k = 0; k < 3; ++k)
        QVERIFY(std::fabs(oa[k] - ob[k]) < 1e-12);
}

// With noise the fit is approximate, but the correction it gives still puts
// the samples near the unit sphere.
void TestEllipsoidFit::correctedSamplesLieOnUnitSphere()
{
    Samples samples = OnEllipsoid(5000, {120, -80, 40}, {300, 340, 410}, Rotation({2, -1, 1}, 64.0));
    quint32 seed = 7;
    for (int i = 0; i < samples.Size(); ++i) {
        // Unsigned arithmetic wraps by definition, so this gives the same noise on all platforms.
        seed = seed * 1664525u + 1013904223u;
        // The noise runs from -1 to 0.998 and is added to x alone. Against axes of 300 and more
        // that is about a third of a percent, well inside the bound of 0.01 below.
        samples.x[size_t(i)] += (double(seed % 1000) / 1000.0 - 0.5) * 2.0;
    }
    double w[9], c[3];
    QVERIFY(FitCompassEllipsoid(samples.x.data(), samples.y.data(), samples.z.data(), 5000, w, c));
    double worst = 0.0;
    for (int i = 0; i < samples.Size(); ++i) {
        const FitVec3 v =
            Apply({w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8]},
                  {samples.x[size_t(i)] - c[0], samples.y[size_t(i)] - c[1], samples.z[size_t(i)] - c[2]});
        // Keeps the largest distance from the unit sphere, so a single badly corrected sample is
        // enough to fail.
        worst = std::max(worst, std::fabs(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) - 1.0));
    }
    QVERIFY2(worst < 0.01, qPrintable(QString::number(worst)));
}

void TestEllipsoidFit::refusesUndeterminedSamples()
{
    double w[9], c[3];
    // Nine points are one fewer than the ten rows the fit asks for, even though they lie on a
    // perfect sphere.
    const Samples few = OnEllipsoid(9, {0, 0, 0}, {1, 1, 1}, kIdentity);
    QVERIFY(!FitCompassEllipsoid(few.x.data(), few.y.data(), few.z.data(), 9, w, c));
    // The arrays were not initialised here, so these values come from the fit: on refusal it hands
    // back the identity and a zero offset, which would leave a compass vector unchanged.
    for (int k = 0; k < 9; ++k)
        QCOMPARE(w[k], kIdentity[size_t(k)]);
    QCOMPARE(c[1], 0.0);

    // All in one plane.
    Samples flat;
    // All points have z = 2. Endless quadrics contain that plane, so a hundred samples still
    // determine no ellipsoid.
    for (int i = 0; i < 100; ++i)
        flat.Add({std::cos(i * 0.1) * (1 + i % 3), std::sin(i * 0.1), 2.0});
    QVERIFY(!FitCompassEllipsoid(flat.x.data(), flat.y.data(), flat.z.data(), 100, w, c));
    QCOMPARE(w[4], 1.0);

    // A count well above ten does not help when the rows repeat one point.
    Samples same;
    for (int i = 0; i < 50; ++i)
        same.Add({1, 2, 3});
    QVERIFY(!FitCompassEllipsoid(same.x.data(), same.y.data(), same.z.data(), 50, w, c));

    // Missing samples leave fewer than ten rows present.
    Samples bad = OnEllipsoid(12, {0, 0, 0}, {1, 1, 1}, kIdentity);
    // Three different rows lose one coordinate each, which leaves 12 - 3 = 9. An infinite value
    // counts as lacking just as NaN does.
    bad.x[7] = std::nan("");
    bad.z[2] = std::numeric_limits<double>::infinity();
    bad.y[11] = std::nan("");
    std::size_t leftOut = 0;
    QVERIFY(!FitCompassEllipsoid(bad.x.data(), bad.y.data(), bad.z.data(), 12, w, c, &leftOut));
    // The count is delivered even though the fit was refused.
    QCOMPARE(leftOut, std::size_t(3));

    DRDataProcessor processor;
    QVERIFY(!processor.EllipsoidFit(w, c, flat.x.data(), flat.y.data(), flat.z.data(), 100));
    // The processor turns the refusal into a message for the user, where the plain function just
    // returns false.
    QVERIFY(!processor.GetErrorText().isEmpty());
    // Null pointers go with a count of 0: no samples is a refusal too.
    QVERIFY(!processor.EllipsoidFit(w, c, nullptr, nullptr, nullptr, 0));
}

// A row that lacks a compass value is left out: the fit is exactly the fit
// of the rows present (one block of rows, so the same sums in the same
// order), and the count of rows left out is told.
void TestEllipsoidFit::fitsTheRowsPresent_data()
{
    QTest::addColumn<QVector<int>>("missing"); // rows; the axis is the row modulo 3
    QTest::newRow("one among many") << QVector<int>{1234};
    QTest::newRow("scattered") << QVector<int>{3, 77, 78, 501, 1800, 2999};
    // Ten neighbouring rows, with the gap moving on from axis to axis.
    QTest::newRow("in a run") << QVector<int>{900, 901, 902, 903, 904, 905, 906, 907, 908, 909};
    // The ends of the data, where a loop that starts or stops one row off would go wrong: row 0
    // lacks x and row 2999 lacks z.
    QTest::newRow("first and last") << QVector<int>{0, 2999};
}

void TestEllipsoidFit::fitsTheRowsPresent()
{
    QFETCH(QVector<int>, missing);
    const Samples all = OnEllipsoid(3000, {400, -350, 1200}, {180, 150, 240}, Rotation({-2, 1, 0.5}, 71.0));
    Samples gapped = all;
    Samples present;
    for (int i = 0; i < all.Size(); ++i) {
        if (missing.contains(i)) {
            // Two data sets come out of one loop: gapped keeps all 3000 rows with a NaN in one
            // coordinate, while present drops such a row whole, including its two good
            // coordinates.
            std::vector<double>* axes[3] = {&gapped.x, &gapped.y, &gapped.z};
            (*axes[i % 3])[size_t(i)] = std::nan("");
        } else {
            present.Add({all.x[size_t(i)], all.y[size_t(i)], all.z[size_t(i)]});
        }
    }
    double expected[9], expectedCentre[3], got[9], centre[3];
    // The reference comes from the plain function on the rows present, the tested result from the
    // processor on the rows with gaps, so passing the data through the processor is covered as
    // well.
    QVERIFY(FitCompassEllipsoid(present.x.data(), present.y.data(), present.z.data(), size_t(present.Size()), expected,
                                expectedCentre));
    DRDataProcessor processor;
    QVERIFY(processor.EllipsoidFit(got, centre, gapped.x.data(), gapped.y.data(), gapped.z.data(), gapped.Size()));
    QCOMPARE(processor.GetLeftOutCount(), missing.size());
    // Compared with == and no tolerance: a skipped row must add nothing at all to the sums, so
    // even the last bit has to match.
    for (int k = 0; k < 9; ++k)
        QVERIFY2(got[k] == expected[k], qPrintable(QString::number(got[k] - expected[k])));
    for (int k = 0; k < 3; ++k)
        QVERIFY(centre[k] == expectedCentre[k]);
}

KELVORA_TEST_MAIN(TestEllipsoidFit)
#include "tst_ellipsoidfit.moc"
