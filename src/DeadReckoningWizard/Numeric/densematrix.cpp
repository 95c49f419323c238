/*
 * Implements small dense matrix routines on plain row-major arrays, with simple loops for products
 * and copies and Eigen for factorisations, triangular solves and eigenvalues. Eigen::Map lets
 * Eigen work on the caller's arrays without changing their layout. The routines chain through
 * their output formats: cholesky_decompose leaves L and its mirrored transpose for
 * cholesky_inverse and cholesky_solve, and the transformation from hessenberg_reduce or
 * hessenberg_accumulate is an input of hessenberg_eigen. Most inputs are overwritten, so a caller
 * that still needs the original matrix has to copy it first.
 */
#include "densematrix.h"

#include <Eigen/Cholesky>
#include <Eigen/Dense>
#include <Eigen/Eigenvalues>

#include <cmath>
#include <utility>

namespace {

using RowMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
using MatrixMap = Eigen::Map<RowMatrix>;
using ConstMatrixMap = Eigen::Map<const RowMatrix>;

// Index of a diagonal element of an n x n matrix.
inline int Diag(int i, int n)
{
    return i * n + i;
}

} // namespace

void matrix_multiply(double* C, const double* A, int nrows, int ncols, const double* B, int mcols)
{
    // C is written while A and B are still being read, so it must not overlap either of them.
    for (int i = 0; i < nrows; ++i) {
        for (int j = 0; j < mcols; ++j) {
            double sum = 0.0;
            for (int k = 0; k < ncols; ++k)
                sum += A[i * ncols + k] * B[k * mcols + j];
            C[i * mcols + j] = sum;
        }
    }
}

void matrix_multiply_transpose(double* C, const double* A, int nrows, int ncols)
{
    for (int i = 0; i < nrows; ++i) {
        for (int j = i; j < nrows; ++j) {
            double sum = 0.0;
            for (int k = 0; k < ncols; ++k)
                sum += A[i * ncols + k] * A[j * ncols + k];
            C[i * nrows + j] = sum;
            C[j * nrows + i] = sum;
        }
    }
}

void matrix_transpose_square(double* A, int n)
{
    for (int i = 0; i < n; ++i) {
        // Starting right of the diagonal swaps each pair once; a full loop would swap every pair
        // back again.
        for (int j = i + 1; j < n; ++j)
            std::swap(A[i * n + j], A[j * n + i]);
    }
}

void matrix_identity(double* A, int n)
{
    if (n <= 1) {
        // This runs for n = 0 too, so the array needs room for one element even then.
        A[0] = 1.0;
        return;
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            A[i * n + j] = i == j ? 1.0 : 0.0;
    }
}

void matrix_get_block(double* dst, int rows, int cols, const double* src, int srcCols, int row, int col)
{
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j)
            dst[i * cols + j] = src[(row + i) * srcCols + col + j];
    }
}

void matrix_swap_rows(double* A, int row1, int row2, int ncols)
{
    if (row1 == row2)
        return;
    for (int j = 0; j < ncols; ++j)
        std::swap(A[row1 * ncols + j], A[row2 * ncols + j]);
}

void matrix_swap_columns(double* A, int col1, int col2, int nrows, int ncols)
{
    if (col1 == col2)
        return;
    for (int i = 0; i < nrows; ++i)
        std::swap(A[i * ncols + col1], A[i * ncols + col2]);
}

int cholesky_decompose(double* A, int n)
{
    if (n < 1)
        return 0;
    // The in-place factorisation writes L over the lower triangle of A's own
    // storage and leaves the factored part there when a pivot fails.
    MatrixMap map(A, n, n);
    // LLT over a Ref factors in the referenced storage; over a plain matrix type it would factor a
    // copy and leave A unchanged.
    Eigen::Ref<RowMatrix> ref(map);
    Eigen::LLT<Eigen::Ref<RowMatrix>, Eigen::Lower> llt(ref);
    if (llt.info() != Eigen::Success)
        return -1;
    // The upper triangle still holds A's old values here. Replacing them with L^T lets
    // cholesky_solve hand the same array to upper_triangular_solve.
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j)
            A[i * n + j] = A[j * n + i];
    }
    return 0;
}

int cholesky_inverse(double* LU, int n)
{
    if (lower_triangular_inverse(LU, n) != 0)
        return -1;
    // From A = L * L^T follows A^-1 = L^-T * L^-1. The triangular view is needed because
    // lower_triangular_inverse leaves L^T standing in the upper triangle, which would otherwise
    // enter the product.
    RowMatrix lowerInverse = ConstMatrixMap(LU, n, n).triangularView<Eigen::Lower>();
    const RowMatrix inverse = lowerInverse.transpose() * lowerInverse;
    MatrixMap(LU, n, n) = inverse;
    return 0;
}

int cholesky_solve(const double* LU, const double* b, double* x, int n)
{
    // First L * y = b with y stored in x, then L^T * x = y in place, which works because the
    // second solve allows its input and output to be the same array.
    if (lower_triangular_solve(LU, b, x, n) != 0)
        return -1;
    // L^T sits mirrored in the upper triangle.
    if (upper_triangular_solve(LU, x, x, n) != 0)
        return -1;
    return 0;
}

int lower_triangular_inverse(double* L, int n)
{
    // The solve below needs the original diagonal, which the loop replaces with reciprocals, so
    // the copy has to be taken first.
    const RowMatrix original = ConstMatrixMap(L, n, n);
    for (int i = 0; i < n; ++i) {
        if (L[Diag(i, n)] == 0.0)
            return -1;
        L[Diag(i, n)] = 1.0 / L[Diag(i, n)];
    }
    const RowMatrix inverse = original.triangularView<Eigen::Lower>().solve(RowMatrix::Identity(n, n));
    // The diagonal already holds its reciprocals, which are the diagonal of the inverse, so just
    // the elements below it are copied.
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < i; ++j)
            L[i * n + j] = inverse(i, j);
    }
    return 0;
}

int upper_triangular_inverse(double* U, int n)
{
    const RowMatrix original = ConstMatrixMap(U, n, n);
    // Going from the last element up means that a zero at position i leaves those after i inverted
    // and those before it untouched.
    for (int i = n - 1; i >= 0; --i) {
        if (U[Diag(i, n)] == 0.0)
            return -1;
        U[Diag(i, n)] = 1.0 / U[Diag(i, n)];
    }
    const RowMatrix inverse = original.triangularView<Eigen::Upper>().solve(RowMatrix::Identity(n, n));
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j)
            U[i * n + j] = inverse(i, j);
    }
    return 0;
}

int lower_triangular_solve(const double* L, const double* b, double* x, int n)
{
    for (int i = 0; i < n; ++i) {
        if (L[Diag(i, n)] == 0.0)
            return -1;
    }
    // Solving into a separate vector before writing x is what allows x and b to be the same array.
    const Eigen::VectorXd solution =
        ConstMatrixMap(L, n, n).triangularView<Eigen::Lower>().solve(Eigen::Map<const Eigen::VectorXd>(b, n));
    Eigen::Map<Eigen::VectorXd>(x, n) = solution;
    return 0;
}

int upper_triangular_solve(const double* U, const double* b, double* x, int n)
{
    for (int i = 0; i < n; ++i) {
        if (U[Diag(i, n)] == 0.0)
            return -1;
    }
    const Eigen::VectorXd solution =
        ConstMatrixMap(U, n, n).triangularView<Eigen::Upper>().solve(Eigen::Map<const Eigen::VectorXd>(b, n));
    Eigen::Map<Eigen::VectorXd>(x, n) = solution;
    return 0;
}

int hessenberg_reduce(double* A, double* S, int n)
{
    if (n < 0)
        return -1;
    if (n == 0)
        return 0;
    if (n <= 2) {
        matrix_identity(S, n);
        return 0;
    }
    const Eigen::HessenbergDecomposition<RowMatrix> decomposition(ConstMatrixMap(A, n, n));
    RowMatrix h = decomposition.matrixH();
    // matrixH leaves rounding residue below the subdiagonal; the contract
    // says those elements are zero.
    for (int i = 2; i < n; ++i) {
        // Row i keeps its elements from column i - 1 on: in row 3, columns 0 and 1 are cleared and
        // the subdiagonal element h(3, 2) stays.
        for (int j = 0; j < i - 1; ++j)
            h(i, j) = 0.0;
    }
    MatrixMap(A, n, n) = h;
    MatrixMap(S, n, n) = RowMatrix(decomposition.matrixQ());
    return 0;
}

void hessenberg_accumulate(double* A, double* S, const int* pivots, int n)
{
    matrix_identity(S, n);
    // Step k's multipliers lie in column k - 1 of A below row k and move to column k of S. Steps
    // are taken last to first, so the part of S below and right of k is already accumulated when k
    // is reached. Entries 0 and n - 1 of pivots are not read.
    for (int k = n - 2; k >= 1; --k) {
        for (int i = k + 1; i < n; ++i) {
            S[i * n + k] = A[i * n + k - 1];
            A[i * n + k - 1] = 0.0;
        }
        const int p = pivots[k];
        // Undoes the row exchange of step k: row p moves up to row k from column k on, and row p
        // is left with a single 1 in column k. This relies on pivots[k] being at least k.
        if (p != k) {
            for (int j = k; j < n; ++j) {
                S[k * n + j] = S[p * n + j];
                S[p * n + j] = 0.0;
            }
            S[p * n + k] = 1.0;
        }
    }
}

int hessenberg_eigen(double* H, double* S, double* re, double* im, int n, int maxIterations)
{
    if (maxIterations < 1 || n < 0)
        return -1;
    if (n == 0)
        return 0;
    // The matrix that was reduced, A0 = S * H * S^-1, goes to Eigen's solver
    // whole: it does the Hessenberg and Schur steps again (nothing at these
    // orders) and returns the eigenvectors of A0 directly.
    const ConstMatrixMap h(H, n, n);
    const ConstMatrixMap s(S, n, n);
    // S may come from elimination and need not be orthogonal, so its true inverse is used rather
    // than its transpose, and a singular S is refused.
    const Eigen::FullPivLU<RowMatrix> lu(s);
    if (!lu.isInvertible())
        return -1;
    const RowMatrix a0 = s * h * lu.inverse();

    Eigen::EigenSolver<RowMatrix> solver;
    // The limit covers the whole matrix: order 6 with maxIterations 100 allows 600. The cast comes
    // first so that the product is formed in Eigen's index type.
    solver.setMaxIterations(static_cast<Eigen::Index>(maxIterations) * n);
    solver.compute(a0, true);
    if (solver.info() != Eigen::Success)
        return -1;
    const Eigen::VectorXcd values = solver.eigenvalues();
    for (int k = 0; k < n; ++k) {
        re[k] = values(k).real();
        im[k] = values(k).imag();
    }
    // The pseudo-eigenvectors are real, so a complex pair fits into two real columns, and H
    // receives the matching block-diagonal form.
    MatrixMap(S, n, n) = solver.pseudoEigenvectors();
    MatrixMap(H, n, n) = solver.pseudoEigenvalueMatrix();
    return 0;
}

// Multiplies above and below by the conjugate c - id, so c and d must not both be 0. (1 + 2i) / (3
// + 4i) has denominator 25 and gives 0.44 + 0.08i.
void complex_divide(double a, double b, double c, double d, double* re, double* im)
{
    const double denominator = c * c + d * d;
    *re = (a * c + b * d) / denominator;
    *im = (b * c - a * d) / denominator;
}
