#ifndef DENSEMATRIX_H
#define DENSEMATRIX_H

// Dense real matrices for the compass ellipsoid fit: products and blocks,
// Cholesky factorisation and inversion, triangular inverses and solves,
// reduction to upper Hessenberg form and the eigenvalues and eigenvectors of
// a Hessenberg matrix.
//
// A matrix is a double array in row-major order (A[i][j] is element
// i * cols + j); a square one is given with its order n. The caller owns
// every array and sizes it; no routine checks sizes or aliasing except where
// noted. Results: 0 for success, -1 for failure (a zero or non-positive
// pivot, an exhausted iteration, a failed allocation).
//
// The products, blocks and swaps are plain loops (their order of summation
// is part of their contract). The factorisations and the eigen-solver hand
// the numerics to Eigen and keep these routines' interfaces and failure
// cases. The matrices are tiny (orders 3 to 10), so copying into and out of
// Eigen's types costs nothing worth saving.

// C (nrows x mcols) = A (nrows x ncols) * B (ncols x mcols), each element
// summed over k in increasing order.
void matrix_multiply(double* C, const double* A, int nrows, int ncols, const double* B, int mcols);
// C (nrows x nrows) = A * A^T; each C[i][j], j >= i, is computed once and
// written to both C[i][j] and C[j][i].
void matrix_multiply_transpose(double* C, const double* A, int nrows, int ncols);
void matrix_transpose_square(double* A, int n);
// For n <= 1 only A[0] = 1 is written.
void matrix_identity(double* A, int n);
// Copies the rows x cols block of src whose top-left element is
// src[row][col] into dst, row by row.
void matrix_get_block(double* dst, int rows, int cols, const double* src, int srcCols, int row, int col);
void matrix_swap_rows(double* A, int row1, int row2, int ncols);
void matrix_swap_columns(double* A, int col1, int col2, int nrows, int ncols);

// In place, for a symmetric positive-definite A: L of A = L * L^T in the
// lower triangle, L^T mirrored into the upper one. -1 when A is not
// positive definite (A is then left partly factored); n < 1 gives 0.
int cholesky_decompose(double* A, int n);
// From cholesky_decompose's output: A^-1 into both triangles. -1 when the
// triangular inverse fails.
int cholesky_inverse(double* LU, int n);
// x = A^-1 * b from cholesky_decompose's output. -1 when a solve fails.
int cholesky_solve(const double* LU, const double* b, double* x, int n);

// The inverse of the lower triangle of L in place (the strict upper
// triangle is neither read nor written). Diagonal elements are inverted in
// order; at the first one that is exactly 0 the routine stops and returns
// -1, the ones before it inverted and nothing else changed.
int lower_triangular_inverse(double* L, int n);
// The same for the upper triangle, from the last diagonal element up.
int upper_triangular_inverse(double* U, int n);
// Forward substitution L * x = b; -1 (x untouched) when a diagonal element
// is exactly 0.
int lower_triangular_solve(const double* L, const double* b, double* x, int n);
// Back substitution U * x = b; x may be b. -1 (x untouched) when a
// diagonal element is exactly 0.
int upper_triangular_solve(const double* U, const double* b, double* x, int n);

// A becomes upper Hessenberg (zero below the subdiagonal) and S a
// transformation with A0 = S * H * S^-1 for the matrix A0 that was given;
// for n <= 2 A stays as it is and S is the identity. The transformation is
// orthogonal (Householder). -1 for a negative order.
int hessenberg_reduce(double* A, double* S, int n);
// Builds S from elimination multipliers kept below A's subdiagonal and the
// pivot rows of each step (pivots[k] for k = 1 .. n - 2), zeroing the
// multipliers in A: the accumulation of a stabilised elementary reduction,
// for callers that keep their transformation in that form.
void hessenberg_accumulate(double* A, double* S, const int* pivots, int n);
// Eigenvalues re[k] + i im[k] of the upper Hessenberg H, and in S (which
// enters holding the reduction's transformation) the eigenvectors of the
// matrix that was reduced, unnormalised: a real eigenvalue's vector in its
// own column; for a complex pair (positive imaginary part first) the real
// part of the first one's vector in the first column and its imaginary part
// in the second. A conjugate pair sits in neighbouring entries. H is
// destroyed. -1 (re, im, S unspecified) when maxIterations < 1 or the
// iteration does not converge within maxIterations sweeps per eigenvalue
// (counted over the whole matrix, n * maxIterations in all).
int hessenberg_eigen(double* H, double* S, double* re, double* im, int n, int maxIterations);

// (a + ib) / (c + id), unscaled.
void complex_divide(double a, double b, double c, double d, double* re, double* im);

#endif // DENSEMATRIX_H
