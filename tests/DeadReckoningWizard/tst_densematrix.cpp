/*
 * Tests free functions for small dense matrices stored row by row in flat arrays: products and
 * blocks, Cholesky factors, triangular inverses and solves, and eigenvalues by way of Hessenberg
 * form. Expected values are either worked out by hand or checked by multiplying the result back
 * against the input. Many of the functions overwrite their input, so tests that need the original
 * afterwards work on a copy. Factor, inverse, solve and eigen functions return 0 on success and -1
 * on refusal. The eigen path runs in two stages, where the reduction hands both its matrix and its
 * transformation to the solver.
 */
#include "DeadReckoningWizard/Numeric/densematrix.h"
#include "testmain.h"

#include <QtTest>

#include <cmath>
#include <vector>

using Matrix = std::vector<double>;
// Lets a matrix travel through the QVariant cells of a Qt Test data table.
Q_DECLARE_METATYPE(Matrix)

namespace {

bool Near(const double* a, const double* b, int count, double tolerance)
{
    for (int i = 0; i < count; ++i) {
        // Written as "not within" so that a NaN fails: a plain "greater than" would be false for
        // NaN and let it pass. A tolerance of 0 asks for equal values.
        if (!(std::fabs(a[i] - b[i]) <= tolerance))
            return false;
    }
    return true;
}

// Multiplies two n x n matrices into a new buffer, so neither argument changes and calls can be
// nested.
Matrix Multiply(const Matrix& a, const Matrix& b, int n)
{
    Matrix c(size_t(n * n));
    matrix_multiply(c.data(), a.data(), n, n, b.data(), n);
    return c;
}

// Eigenvector check A v = lambda v for a real eigenvalue.
bool IsEigenvector(const Matrix& a, const double* v, int stride, double lambda, int n)
{
    // Both figures are largest absolute elements. The stride lets v be a column of a row-wise
    // matrix: element i of column c in an n x n matrix is n places after element i - 1.
    double norm = 0.0, residual = 0.0;
    for (int i = 0; i < n; ++i) {
        double av = 0.0;
        for (int k = 0; k < n; ++k)
            av += a[size_t(i * n + k)] * v[k * stride];
        residual = std::max(residual, std::fabs(av - lambda * v[i * stride]));
        norm = std::max(norm, std::fabs(v[i * stride]));
    }
    // A zero vector would satisfy the equation for any lambda, hence norm > 0. The tolerance grows
    // with the vector, whose scale is free, and with lambda once that exceeds 1 in size.
    return norm > 0.0 && residual <= 1e-10 * norm * std::max(1.0, std::fabs(lambda));
}

} // namespace

class TestDenseMatrix : public QObject
{
    Q_OBJECT

private slots:
    void productsAndBlocks();
    void choleskyOfPartExample();
    void choleskyRefusesIndefinite();
    void choleskySolve();
    void triangularInverseStopsAtZero();
    void upperTriangularInverseAndSolve();
    void eigenOfSymmetricTwoByTwo();
    void eigenOfRotationIsComplex();
    void eigenIterationLimit();
    void hessenbergReduceThenEigen_data();
    void hessenbergReduceThenEigen();
    void accumulateBuildsTransformation();
    void complexDivide();
};

void TestDenseMatrix::productsAndBlocks()
{
    const double a[6] = {1, 2, 3, 4, 5, 6};      // 2 x 3
    const double b[6] = {7, 8, 9, 10, 11, 12};   // 3 x 2
    double c[4];
    // The output comes first, then A with its rows and columns, then B with its column count.
    // Element (0, 0) is 1*7 + 2*9 + 3*11 = 58; small whole numbers are exact, so the tolerance is
    // 0.
    matrix_multiply(c, a, 2, 3, b, 2);
    const double expected[4] = {58, 64, 139, 154};
    QVERIFY(Near(c, expected, 4, 0.0));

    double aat[4];
    // A times its own transpose, from the rows of A: 1 + 4 + 9 = 14 on the diagonal and 4 + 10 +
    // 18 = 32 beside it.
    matrix_multiply_transpose(aat, a, 2, 3);
    const double expectedAat[4] = {14, 32, 32, 77};
    QVERIFY(Near(aat, expectedAat, 4, 0.0));

    double t[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    matrix_transpose_square(t, 3);
    const double expectedT[9] = {1, 4, 7, 2, 5, 8, 3, 6, 9};
    QVERIFY(Near(t, expectedT, 9, 0.0));

    double block[4];
    const double src[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};  // 3 x 4
    // A 2 x 2 block out of a matrix four columns wide, starting at row 1, column 2: index 1*4 + 2
    // = 6, and 10 one row further down.
    matrix_get_block(block, 2, 2, src, 4, 1, 2);
    const double expectedBlock[4] = {6, 7, 10, 11};
    QVERIFY(Near(block, expectedBlock, 4, 0.0));

    double id[9];
    matrix_identity(id, 3);
    const double expectedId[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    QVERIFY(Near(id, expectedId, 9, 0.0));
    double one = 5.0;
    matrix_identity(&one, 1);
    QCOMPARE(one, 1.0);

    double s[6] = {1, 2, 3, 4, 5, 6};  // 2 x 3
    matrix_swap_rows(s, 0, 1, 3);
    const double swappedRows[6] = {4, 5, 6, 1, 2, 3};
    QVERIFY(Near(s, swappedRows, 6, 0.0));
    // Columns 0 and 2 of a 2 x 3 matrix, applied to the rows already swapped: (4, 5, 6) becomes
    // (6, 5, 4).
    matrix_swap_columns(s, 0, 2, 2, 3);
    const double swappedColumns[6] = {6, 5, 4, 3, 2, 1};
    QVERIFY(Near(s, swappedColumns, 6, 0.0));
}

void TestDenseMatrix::choleskyOfPartExample()
{
    double a[4] = {4, 2, 2, 3};
    QCOMPARE(cholesky_decompose(a, 2), 0);
    // The factor is L = (2, 0; 1, sqrt 2), and its transpose is written above the diagonal, so
    // both triangles are filled.
    const double expected[4] = {2, 1, 1, std::sqrt(2.0)};
    QVERIFY(Near(a, expected, 4, 1e-15));
    // Takes the factor and leaves the inverse of the original matrix in its place: the determinant
    // is 4*3 - 2*2 = 8, so the elements are 3/8, -2/8 and 4/8.
    QCOMPARE(cholesky_inverse(a, 2), 0);
    const double inverse[4] = {0.375, -0.25, -0.25, 0.5};
    QVERIFY(Near(a, inverse, 4, 1e-15));
    // Size 0 succeeds and touches nothing.
    double none = 3.0;
    QCOMPARE(cholesky_decompose(&none, 0), 0);
    QCOMPARE(none, 3.0);
}

void TestDenseMatrix::choleskyRefusesIndefinite()
{
    // The first pivot is fine, but the second is 1 - 2*2 = -3. The next two matrices fail at the
    // first pivot, one negative and one exactly 0: a pivot must be strictly positive.
    double a[4] = {1, 2, 2, 1};
    QCOMPARE(cholesky_decompose(a, 2), -1);
    double b[4] = {-1, 0, 0, 1};
    QCOMPARE(cholesky_decompose(b, 2), -1);
    double c[4] = {0, 0, 0, 0};
    QCOMPARE(cholesky_decompose(c, 2), -1);
}

void TestDenseMatrix::choleskySolve()
{
    const double a[9] = {25, 15, -5, 15, 18, 0, -5, 0, 11};
    double lu[9];
    // Factoring overwrites its input, and the original is needed again to check A x = b.
    std::copy(a, a + 9, lu);
    QCOMPARE(cholesky_decompose(lu, 3), 0);
    const double b[3] = {1, 2, 3};
    double x[3];
    QCOMPARE(cholesky_solve(lu, b, x, 3), 0);
    double ax[3];
    matrix_multiply(ax, a, 3, 3, x, 1);
    QVERIFY(Near(ax, b, 3, 1e-13));
}

void TestDenseMatrix::triangularInverseStopsAtZero()
{
    // The diagonal is 2, 0, 5. Work goes down the rows, so 2 has become 0.5 when the zero stops
    // it, and a caller must not use the array after -1.
    double l[9] = {2, 9, 9, 3, 0, 9, 1, 4, 5};
    QCOMPARE(lower_triangular_inverse(l, 3), -1);
    const double after[9] = {0.5, 9, 9, 3, 0, 9, 1, 4, 5};  // only the first diagonal element inverted
    QVERIFY(Near(l, after, 9, 0.0));

    double m[9] = {2, 7, 7, 1, 4, 7, 3, -2, 5};
    QCOMPARE(lower_triangular_inverse(m, 3), 0);
    // The strict upper triangle is left alone.
    QCOMPARE(m[1], 7.0);
    QCOMPARE(m[5], 7.0);
    const double lower[9] = {2, 0, 0, 1, 4, 0, 3, -2, 5};
    // The 7s above the diagonal are not part of the result, so the inverse is copied out with
    // zeros there before multiplying.
    double inverse[9] = {m[0], 0, 0, m[3], m[4], 0, m[6], m[7], m[8]};
    double product[9];
    matrix_multiply(product, lower, 3, 3, inverse, 3);
    double id[9];
    matrix_identity(id, 3);
    QVERIFY(Near(product, id, 9, 1e-15));

    const double zero[4] = {1, 0, 2, 0};
    const double b[2] = {1, 1};
    // Row 0 alone would give x = 1; the 7 that remains shows that a refused solve writes no
    // partial answer.
    double x[2] = {7, 7};
    QCOMPARE(lower_triangular_solve(zero, b, x, 2), -1);
    QCOMPARE(x[0], 7.0);
}

void TestDenseMatrix::upperTriangularInverseAndSolve()
{
    double u[9] = {2, 1, -1, 9, 4, 3, 9, 9, 5};
    const double upper[9] = {2, 1, -1, 0, 4, 3, 0, 0, 5};
    QCOMPARE(upper_triangular_inverse(u, 3), 0);
    QCOMPARE(u[3], 9.0);  // strict lower triangle untouched
    double inverse[9] = {u[0], u[1], u[2], 0, u[4], u[5], 0, 0, u[8]};
    double product[9];
    matrix_multiply(product, upper, 3, 3, inverse, 3);
    double id[9];
    matrix_identity(id, 3);
    QVERIFY(Near(product, id, 9, 1e-15));

    double b[3] = {1, 2, 5};
    // Solved from the bottom up: 5/5 = 1, then (2 - 3*1)/4 = -0.25, then (1 + 0.25 + 1)/2 = 1.125.
    // Right-hand side and solution may share an array.
    QCOMPARE(upper_triangular_solve(upper, b, b, 3), 0);  // in place
    const double expected[3] = {1.125, -0.25, 1.0};
    QVERIFY(Near(b, expected, 3, 1e-15));
    double singular[4] = {1, 2, 0, 0};
    double c[2] = {1, 1};
    QCOMPARE(upper_triangular_inverse(singular, 2), -1);
    QCOMPARE(singular[0], 1.0);
    QCOMPARE(upper_triangular_solve(singular, c, c, 2), -1);
}

void TestDenseMatrix::eigenOfSymmetricTwoByTwo()
{
    const Matrix a = {2, 1, 1, 2};
    Matrix h = a, s(4);
    // The solver multiplies its rotations onto this matrix. Starting from the identity leaves the
    // eigenvectors in the coordinates of A; a 2 x 2 matrix is already in Hessenberg form.
    matrix_identity(s.data(), 2);
    double re[2], im[2];
    QCOMPARE(hessenberg_eigen(h.data(), s.data(), re, im, 2, 100), 0);
    QCOMPARE(im[0], 0.0);
    QCOMPARE(im[1], 0.0);
    // The order of the eigenvalues is left open, so the test looks up which column belongs to 3.
    const double larger = std::max(re[0], re[1]), smaller = std::min(re[0], re[1]);
    QVERIFY(std::fabs(larger - 3.0) < 1e-14);
    QVERIFY(std::fabs(smaller - 1.0) < 1e-14);
    const int big = re[0] > re[1] ? 0 : 1;
    // Proportional to (1, 1) and (1, -1).
    QVERIFY(std::fabs(s[size_t(big)] - s[size_t(2 + big)]) < 1e-14 * std::fabs(s[size_t(big)]));
    QVERIFY(std::fabs(s[size_t(1 - big)] + s[size_t(3 - big)]) < 1e-14 * std::fabs(s[size_t(1 - big)]));
    QVERIFY(IsEigenvector(a, &s[size_t(big)], 2, 3.0, 2));
}

void TestDenseMatrix::eigenOfRotationIsComplex()
{
    Matrix h = {0, -1, 1, 0}, s(4);
    matrix_identity(s.data(), 2);
    double re[2], im[2];
    QCOMPARE(hessenberg_eigen(h.data(), s.data(), re, im, 2, 100), 0);
    QVERIFY(std::fabs(re[0]) < 1e-15 && std::fabs(re[1]) < 1e-15);
    QVERIFY(std::fabs(im[0] - 1.0) < 1e-15);  // positive part first
    QVERIFY(std::fabs(im[1] + 1.0) < 1e-15);
    // The vector of +i: real part in column 0, imaginary part in column 1:
    // A (u + iv) = i (u + iv) means A u = -v and A v = u.
    const double u[2] = {s[0], s[2]}, v[2] = {s[1], s[3]};
    // Multiplying by (0, -1; 1, 0) is written out here, because h no longer holds the matrix after
    // the call.
    const double au[2] = {-u[1], u[0]}, av[2] = {-v[1], v[0]};
    QVERIFY(std::fabs(au[0] + v[0]) < 1e-15 && std::fabs(au[1] + v[1]) < 1e-15);
    QVERIFY(std::fabs(av[0] - u[0]) < 1e-15 && std::fabs(av[1] - u[1]) < 1e-15);
}

void TestDenseMatrix::eigenIterationLimit()
{
    Matrix h = {2, 1, 1, 2}, s(4);
    matrix_identity(s.data(), 2);
    double re[2], im[2];
    // The same matrix is solved when 100 iterations are allowed; a limit of 0 or below gives -1.
    QCOMPARE(hessenberg_eigen(h.data(), s.data(), re, im, 2, 0), -1);
    QCOMPARE(hessenberg_eigen(h.data(), s.data(), re, im, 2, -5), -1);
}

void TestDenseMatrix::hessenbergReduceThenEigen_data()
{
    QTest::addColumn<Matrix>("a");
    QTest::addColumn<int>("n");
    QTest::newRow("symmetric 3x3") << Matrix{4, 1, 2, 1, 3, 0, 2, 0, 5} << 3;
    QTest::newRow("general 4x4") << Matrix{4, -2, 1, 3, 1, 5, 2, -1, 0, 2, 6, 1, 2, 1, -3, 7} << 4;
    QTest::newRow("6x6 with a complex pair")
        << Matrix{1, 2, 0, 0, 1, 0,  -2, 1, 0, 1, 0, 0, 0, 0, 3, 1, 0, 0,
                  0, 1, 0, 4, 0, 1, 1, 0, 0, 0, 5, 2,  0, 0, 1, 0, 0, 6}
        << 6;
}

// Reduce, solve, and check A v = lambda v for every real eigenvalue against
// the matrix that was given.
void TestDenseMatrix::hessenbergReduceThenEigen()
{
    QFETCH(Matrix, a);
    QFETCH(int, n);
    // The reduction overwrites h and fills s, while a stays as given for the checks.
    Matrix h = a, s(size_t(n * n));
    QCOMPARE(hessenberg_reduce(h.data(), s.data(), n), 0);
    // Below the first subdiagonal the elements must be set to exact zeros: for n = 4 these are (2,
    // 0), (3, 0) and (3, 1).
    for (int i = 2; i < n; ++i) {
        for (int j = 0; j < i - 1; ++j)
            QCOMPARE(h[size_t(i * n + j)], 0.0);
    }
    // A = S H S^-1, and S is orthogonal here.
    Matrix st = s;
    matrix_transpose_square(st.data(), n);
    const Matrix back = Multiply(Multiply(s, h, n), st, n);
    QVERIFY(Near(back.data(), a.data(), n * n, 1e-12));

    std::vector<double> re(static_cast<size_t>(n)), im(static_cast<size_t>(n));
    // s goes in with the transformation of the reduction, so the vectors that come out belong to
    // a, not to the reduced matrix.
    QCOMPARE(hessenberg_eigen(h.data(), s.data(), re.data(), im.data(), n, 100), 0);
    double trace = 0.0, sum = 0.0;
    for (int i = 0; i < n; ++i) {
        // The eigenvalues add up to the trace. Imaginary parts of conjugate pairs cancel, so the
        // real parts suffice, and this also covers the pairs that the vector check skips.
        trace += a[size_t(i * n + i)];
        sum += re[size_t(i)];
        if (im[size_t(i)] == 0.0)
            QVERIFY2(IsEigenvector(a, &s[size_t(i)], n, re[size_t(i)], n), qPrintable(QString::number(i)));
    }
    QVERIFY(std::fabs(trace - sum) < 1e-12);
}

void TestDenseMatrix::accumulateBuildsTransformation()
{
    // Multipliers of a 4 x 4 below the subdiagonal (column 0: rows 2 and 3,
    // column 1: row 3), the other elements filler; the second step exchanged
    // rows 2 and 3.
    double a[16] = {9, 9, 9, 9, 9, 9, 9, 9, 0.5, 9, 9, 9, 0.25, 0.75, 9, 9};
    // Entry 1 names its own row, so nothing is exchanged there; entry 2 is 3, the exchange of rows
    // 2 and 3.
    const int pivots[4] = {0, 1, 3, 0};
    double s[16];
    hessenberg_accumulate(a, s, pivots, 4);
    QCOMPARE(a[8], 0.0);
    QCOMPARE(a[12], 0.0);
    QCOMPARE(a[13], 0.0);
    // Only the stored multipliers are cleared; element (2, 1) lies on the subdiagonal and belongs
    // to the Hessenberg matrix.
    QCOMPARE(a[9], 9.0);
    // Multipliers move one column to the right: 0.5 and 0.25 stand in column 1, 0.75 in column 2.
    // The exchange swaps rows 2 and 3 in the last two columns, which puts 0.75 above the 1.
    const double expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0.5, 0.75, 1, 0, 0.25, 1, 0};
    QVERIFY(Near(s, expected, 16, 0.0));
}

void TestDenseMatrix::complexDivide()
{
    double re = 0, im = 0;
    complex_divide(1, 2, 3, 4, &re, &im);  // (1 + 2i) / (3 + 4i) = (11 + 2i) / 25
    QCOMPARE(re, 0.44);
    QCOMPARE(im, 0.08);
}

KELVORA_TEST_MAIN(TestDenseMatrix)
#include "tst_densematrix.moc"
