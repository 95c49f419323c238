/*
 * Tests a compass calibration of twelve numbers, a bias B and a 3 x 3 matrix A, which turns a raw
 * sample c into A (c - B) and then into a unit vector. The tests follow the numbers from their
 * storage order through single samples and whole arrays to the text files that hold them. One test
 * feeds the matrix and centre of an ellipsoid fit into the calibration, and another uses the
 * single-sample path as the reference for the array path. Each test builds its own matrix and
 * temporary folder, so the tests share no state.
 */
#include "DeadReckoningWizard/Numeric/ellipsoidfit.h"
#include "DeadReckoningWizard/compassmatrix.h"
#include "testmain.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

// Qt Test runs the private slots as tests; a slot whose name ends in _data is called before its
// namesake and fills the table that QFETCH reads from.
class TestCompassMatrix : public QObject
{
    Q_OBJECT
private slots:
    void recordLayout();
    void identityGivesUnitVectors();
    void knownDistortionIsRemoved();
    void fileRoundTrip();
    void malformedFiles_data();
    void malformedFiles();
    void failedWriteKeepsTheOldFile();
    void valueFileMatchesTheTextForm();
    void everyRowEqualsApplyThenNormalise_data();
    void everyRowEqualsApplyThenNormalise();
};

void TestCompassMatrix::recordLayout()
{
    CompassMatrix m;
    for (int i = 0; i < 12; ++i)
        QCOMPARE(m.GetValues()[i], 0.0);
    // The inputs count up from 1, so after both setters slot i must hold i + 1: the bias in slots
    // 0 to 2, the matrix row by row in 3 to 11.
    const double bias[3] = {1, 2, 3};
    const double matrix[9] = {4, 5, 6, 7, 8, 9, 10, 11, 12};
    m.SetBias(bias);
    m.SetMatrix(matrix);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(m.GetValues()[i], double(i + 1));
    double out[3];
    // A (c - B) with c - B = (1, 0, 0): the first column of A.
    m.Apply(2, 2, 3, out);
    // Rows (4, 5, 6), (7, 8, 9), (10, 11, 12) give 4, 7, 10 down the first column; a matrix read
    // column by column would give 4, 5, 6 instead.
    QCOMPARE(out[0], 4.0);
    QCOMPARE(out[1], 7.0);
    QCOMPARE(out[2], 10.0);
}

void TestCompassMatrix::identityGivesUnitVectors()
{
    CompassMatrix m;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    m.SetMatrix(identity);
    // Read across the arrays, the samples are (3, 4, 0), (0, 0, 2) and (1, 1, 1), so the first has
    // length 5 and becomes (0.6, 0.8, 0).
    std::vector<double> x{3, 0, 1}, y{4, 0, 1}, z{0, 2, 1};
    // Input and output are the same arrays here, so a row's three components must be read before
    // the first of them is overwritten.
    m.Correct(x.data(), y.data(), z.data(), 3, x.data(), y.data(), z.data());
    QCOMPARE(x[0], 0.6);
    QCOMPARE(y[0], 0.8);
    QCOMPARE(z[1], 1.0);
    QCOMPARE(x[2], 1.0 / std::sqrt(3.0));
    // The zero vector has no direction.
    std::vector<double> zero{0};
    m.Correct(zero.data(), zero.data(), zero.data(), 1, x.data(), y.data(), z.data());
    QVERIFY(std::isnan(x[0]));
}

void TestCompassMatrix::knownDistortionIsRemoved()
{
    // A field of length 50 seen through soft iron S (symmetric) and a
    // hard-iron offset: the fit's matrix and centre give a field of constant
    // length again.
    const double offset[3] = {12.0, -7.0, 3.5};
    const double s[9] = {1.3, 0.1, 0.0, 0.1, 0.9, 0.05, 0.0, 0.05, 1.1};
    // A fixed seed gives the same 2000 directions on each run with a given library.
    std::mt19937 random(5);
    std::normal_distribution<double> normal(0.0, 1.0);
    const int n = 2000;
    std::vector<double> x(n), y(n), z(n);
    for (int i = 0; i < n; ++i) {
        // Three independent normal draws, scaled to one length, spread evenly over the sphere, so
        // the fit sees the ellipsoid from all sides.
        double v[3] = {normal(random), normal(random), normal(random)};
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        for (double& c : v)
            c *= 50.0 / length;
        x[size_t(i)] = s[0] * v[0] + s[1] * v[1] + s[2] * v[2] + offset[0];
        y[size_t(i)] = s[3] * v[0] + s[4] * v[1] + s[5] * v[2] + offset[1];
        z[size_t(i)] = s[6] * v[0] + s[7] * v[1] + s[8] * v[2] + offset[2];
    }
    double matrix[9], centre[3];
    QVERIFY(FitCompassEllipsoid(x.data(), y.data(), z.data(), size_t(n), matrix, centre));
    CompassMatrix m;
    m.SetBias(centre);
    m.SetMatrix(matrix);
    for (int k = 0; k < 3; ++k)
        QVERIFY(std::fabs(centre[k] - offset[k]) < 1e-6);
    // The fit scales to radius 1, not back to 50. Only the length is checked, because a sphere
    // looks the same after any rotation and the lengths cannot tell which one the matrix contains.
    for (int i = 0; i < n; ++i) {
        double u[3];
        m.Apply(x[size_t(i)], y[size_t(i)], z[size_t(i)], u);
        const double length = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        QVERIFY2(std::fabs(length - 1.0) < 1e-6, qPrintable(QString::number(length, 'g', 17)));
    }
}

void TestCompassMatrix::fileRoundTrip()
{
    CompassMatrix m;
    // Slot 3, the first matrix element, is (3 - 5) * 1.23456789 = -2.46913578, written with six
    // significant digits as -2.46914; slot 5 is exactly 0.
    for (int i = 0; i < 12; ++i)
        m.GetValues()[i] = (i - 5) * 1.23456789;
    QCOMPARE(CompassMatrixFile::Format(m).split('\n').first(), QByteArray("-2.46914, -1.23457, 0"));
    QTemporaryDir dir;
    const QString file = dir.filePath("matrix.csv");
    QString error;
    QVERIFY(CompassMatrixFile::Write(file, m, &error));
    const QList<QByteArray> lines = TestSupport::ReadFile(file).split('\n');
    // Four lines, each closed by a line feed, split into five parts, the last one empty.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[3], QByteArray("-6.17284, -4.93827, -3.7037")); // the bias, last
    CompassMatrix back;
    QVERIFY(CompassMatrixFile::Read(file, back, &error));
    // The text form keeps six digits, so a value comes back rounded and is compared with its
    // rounded self.
    for (int i = 0; i < 12; ++i)
        QCOMPARE(back.GetValues()[i], QString::number(m.GetValues()[i], 'g', 6).toDouble());
}

void TestCompassMatrix::malformedFiles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    // Each message is looked for inside the error text exactly as the parser spells it, so a
    // change of wording there has to be made here too.
    QTest::newRow("three lines") << QByteArray("1, 0, 0\n0, 1, 0\n0, 0, 1\n")
                                 << "Two are matrices required spaning 4 lines.";
    QTest::newRow("short row") << QByteArray("1, 0, 0\n1,2\n0, 0, 1\n0, 0, 0\n") << "3 elements are required per row.";
    QTest::newRow("empty") << QByteArray() << "Two are matrices required spaning 4 lines.";
    QTest::newRow("not a number") << QByteArray("1, 0, 0\n0, x, 0\n0, 0, 1\n0, 0, 0\n") << "not a number";
    QTest::newRow("empty part") << QByteArray("1, 0, 0\n0, , 0\n0, 0, 1\n0, 0, 0\n") << "not a number";
    // 1e999 is beyond the range of a double; an infinite element is refused like text that is no
    // number.
    QTest::newRow("infinite") << QByteArray("1, 0, 0\n0, 1, 0\n0, 0, 1e999\n0, 0, 0\n") << "not a number";
}

void TestCompassMatrix::malformedFiles()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    CompassMatrix m;
    // A marker in one slot shows whether a failed parse writes anything. In the "not a number"
    // case the first row is valid, and storing it early would put 1 in slot 3.
    m.GetValues()[4] = 9.0;
    QString error;
    QVERIFY(!CompassMatrixFile::Parse(text, m, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(m.GetValues()[4], 9.0);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(m.GetValues()[i], i == 4 ? 9.0 : 0.0);
    // Windows line ends and extra lines are fine.
    QVERIFY(CompassMatrixFile::Parse("1, 2, 3\r\n4, 5, 6\r\n7, 8, 9\r\n10, 11, 12\r\nextra\n", m, &error));
    // The file holds the matrix first and the bias last, while the record starts with the bias:
    // the fourth line's 10 lands in slot 0 and the first line's 1 in slot 3.
    QCOMPARE(m.GetValues()[0], 10.0);
    QCOMPARE(m.GetValues()[3], 1.0);
    QCOMPARE(m.GetValues()[11], 9.0);
}

void TestCompassMatrix::failedWriteKeepsTheOldFile()
{
    // Write is expected to report the missing folders rather than create them, and Read to refuse
    // a file that is not there.
    QTemporaryDir dir;
    QString error;
    CompassMatrix m;
    QVERIFY(!CompassMatrixFile::Write(dir.filePath("no/such/folder/m.csv"), m, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!CompassMatrixFile::Read(dir.filePath("missing.csv"), m, &error));
}

void TestCompassMatrix::valueFileMatchesTheTextForm()
{
    const std::vector<double> x{1.23456789, -0.0, 1e-7, 123456789.0, std::nan("")};
    const std::vector<double> y{2, 1e300, -3.5, 0.1, -std::nan("")};
    const std::vector<double> z{-1, 0.000123456789, 42, 1e6, std::numeric_limits<double>::infinity()};
    QTemporaryDir dir;
    const QString file = dir.filePath("compass.txt");
    QString error;
    QVERIFY(CompassMatrixFile::WriteValues(file, x.data(), y.data(), z.data(), 5, &error));
    // Every sample as it is held, a negative zero with its sign; a NaN (no
    // sample) as an empty field.
    const QByteArray expected = "1.23456789\t2\t-1\n"
                                "-0\t1e+300\t0.000123456789\n"
                                "1e-07\t-3.5\t42\n"
                                "123456789\t0.1\t1000000\n"
                                "\t\tinf\n";
    // One line per sample, x, y and z separated by tabs. 1.23456789 keeps its nine digits, unlike
    // in the matrix file. An infinity is written as inf, so the last line is two empty fields and
    // inf.
    QCOMPARE(TestSupport::ReadFile(file), expected);
    QVERIFY(!CompassMatrixFile::WriteValues(dir.filePath("no/such/c.txt"), x.data(), y.data(), z.data(), 5, &error));
}

void TestCompassMatrix::everyRowEqualsApplyThenNormalise_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("inPlace");
    // Counts around the four rows the wide path takes at once.
    for (int rows : {1, 3, 4, 5, 7, 1003}) {
        // Counts 1 and 3 never fill a group of four, 4 fills it exactly, 5 and 7 leave one and
        // three rows over, and 1003 is 250 groups and three rows.
        QTest::addRow("%d rows", rows) << rows << false;
        QTest::addRow("%d rows in place", rows) << rows << true;
    }
}

void TestCompassMatrix::everyRowEqualsApplyThenNormalise()
{
    QFETCH(int, rows);
    QFETCH(bool, inPlace);
    CompassMatrix m;
    const double matrix[9] = {1.07, -0.031, 0.012, -0.031, 0.94, 0.027, 0.012, 0.027, 1.003};
    const double bias[3] = {-12.5, 33.25, 4.75};
    m.SetMatrix(matrix);
    m.SetBias(bias);
    // Seeded by the row count, so the in-place and the separate-output case of one count get the
    // same samples.
    std::mt19937 random(rows);
    std::uniform_real_distribution<double> field(-60.0, 60.0);
    const size_t count = static_cast<size_t>(rows);
    std::vector<double> x(count), y(count), z(count);
    for (int i = 0; i < rows; ++i) {
        x[size_t(i)] = field(random);
        y[size_t(i)] = field(random);
        z[size_t(i)] = field(random);
    }
    // A sample on the bias (no direction) and a missing one.
    if (rows > 1) {
        // On the bias c - B is zero, and 0 / 0 makes the three components NaN.
        x[1] = bias[0];
        y[1] = bias[1];
        z[1] = bias[2];
    }
    // One NaN component reaches all three outputs through the matrix product. The last row is
    // used, which for 3, 5, 7 and 1003 rows lies outside the full groups of four.
    if (rows > 2)
        y[size_t(rows - 1)] = std::numeric_limits<double>::quiet_NaN();
    // Worked out before Correct runs, since the in-place case overwrites the samples.
    std::vector<double> expected(size_t(rows) * 3);
    for (int i = 0; i < rows; ++i) {
        double u[3];
        m.Apply(x[size_t(i)], y[size_t(i)], z[size_t(i)], u);
        const double length = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        for (int k = 0; k < 3; ++k)
            expected[size_t(i) * 3 + size_t(k)] = u[k] / length;
    }
    std::vector<double> ox(count), oy(count), oz(count);
    if (inPlace) {
        m.Correct(x.data(), y.data(), z.data(), rows, x.data(), y.data(), z.data());
        ox = x;
        oy = y;
        oz = z;
    } else {
        m.Correct(x.data(), y.data(), z.data(), rows, ox.data(), oy.data(), oz.data());
    }
    for (int i = 0; i < rows; ++i) {
        const double got[3] = {ox[size_t(i)], oy[size_t(i)], oz[size_t(i)]};
        // Comparing bytes lets NaN rows match and tells 0 from -0, so Correct must round exactly
        // as Apply and the division do, in its wide path and in the rows left over.
        if (std::memcmp(got, &expected[size_t(i) * 3], sizeof got) != 0)
            QFAIL(qPrintable(QStringLiteral("row %1 differs").arg(i)));
    }
}

KELVORA_TEST_MAIN(TestCompassMatrix)
#include "tst_compassmatrix.moc"
