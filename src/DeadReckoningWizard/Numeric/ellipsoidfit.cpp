/*
 * Fits an ellipsoid to three-axis samples by constrained least squares and returns the matrix and
 * offset that map it onto the unit sphere, as matrix * (sample - offset). FitCompassEllipsoid
 * estimates a centre and spread, accumulates a 10 x 10 scatter matrix in that moved and scaled
 * frame, lets FitScaled solve for the shape, and converts the answer back to the samples' units.
 * Scaling keeps the squared, linear and constant terms at similar magnitudes, which the
 * factorisations depend on. On failure the outputs are the identity and a zero offset.
 */
#include "ellipsoidfit.h"

#include "densematrix.h"

#include "DataHandler/missingsamples.h"

#include <Eigen/Dense>
#include <Eigen/Eigenvalues>

#include <algorithm>
#include <cmath>

namespace {

using ColumnBlock = Eigen::Matrix<double, Eigen::Dynamic, 10>;
using Scatter = Eigen::Matrix<double, 10, 10>;

// Bounds the memory of the design matrix: 4096 rows of ten doubles take 320 KiB, however long the
// recording is.
const std::size_t kBlockRows = 4096;
// Sets the stride, not an exact count. As the division truncates, 10000 rows give a stride of 2
// and 5000 visited rows.
const std::size_t kSpreadSamples = 4096;

// Leaves a correction that changes nothing, so the outputs hold defined values even when the
// caller gets false.
void Fail(double* matrixOut, double* offsetOut)
{
    matrix_identity(matrixOut, 3);
    std::fill(offsetOut, offsetOut + 3, 0.0);
}

inline bool RowPresent(const double* x, const double* y, const double* z, std::size_t i)
{
    return !MissingSamples::IsMissing(x[i]) && !MissingSamples::IsMissing(y[i]) && !MissingSamples::IsMissing(z[i]);
}

// Mean and root-mean-square distance from it of evenly spaced rows present.
bool EstimateFrame(const double* x, const double* y, const double* z, std::size_t n, double mean[3],
                   double& spread)
{
    const std::size_t stride = std::max<std::size_t>(1, n / kSpreadSamples);
    double sum[3] = {0.0, 0.0, 0.0};
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; i += stride) {
        if (!RowPresent(x, y, z, i))
            continue;
        sum[0] += x[i];
        sum[1] += y[i];
        sum[2] += z[i];
        ++count;
    }
    if (count == 0)
        return false;
    for (int k = 0; k < 3; ++k)
        mean[k] = sum[k] / double(count);
    double squares = 0.0;
    for (std::size_t i = 0; i < n; i += stride) {
        if (!RowPresent(x, y, z, i))
            continue;
        const double dx = x[i] - mean[0], dy = y[i] - mean[1], dz = z[i] - mean[2];
        squares += dx * dx + dy * dy + dz * dz;
    }
    spread = std::sqrt(squares / double(count));
    // A spread of 0, when the visited samples all coincide, would make the scaling by 1 / spread
    // divide by zero.
    return std::isfinite(spread) && spread > 0.0 && std::isfinite(mean[0]) && std::isfinite(mean[1])
           && std::isfinite(mean[2]);
}

// S = sum over the rows present of d d^T, d = (x^2, y^2, z^2, 2yz, 2xz,
// 2xy, 2x, 2y, 2z, 1) of each moved and scaled sample: one pass, block by
// block, each block's products summed by Eigen's rank update before joining
// the total. Returns the number of rows present.
std::size_t ScatterMatrix(const double* x, const double* y, const double* z, std::size_t n, const double mean[3],
                          double spread, double* out)
{
    Scatter total = Scatter::Zero();
    ColumnBlock d(static_cast<Eigen::Index>(std::min(n, kBlockRows)), 10);
    const double inverse = 1.0 / spread;
    std::size_t present = 0;
    for (std::size_t from = 0; from < n; from += kBlockRows) {
        const std::size_t to = std::min(n, from + kBlockRows);
        Eigen::Index rows = 0;
        // Counting first gives d exactly as many rows as the block has present; with spare rows,
        // values left from the previous block would enter the product.
        for (std::size_t i = from; i < to; ++i)
            rows += RowPresent(x, y, z, i) ? 1 : 0;
        if (rows == 0)
            continue;
        present += std::size_t(rows);
        if (rows != d.rows())
            d.resize(rows, 10);
        Eigen::Index r = 0;
        for (std::size_t i = from; i < to; ++i) {
            if (!RowPresent(x, y, z, i))
                continue;
            const double u = (x[i] - mean[0]) * inverse;
            const double v = (y[i] - mean[1]) * inverse;
            const double w = (z[i] - mean[2]) * inverse;
            d(r, 0) = u * u;
            d(r, 1) = v * v;
            d(r, 2) = w * w;
            // The factor 2 on mixed and linear terms makes the fitted coefficients the matrix and
            // vector elements themselves, with no halving later.
            d(r, 3) = 2.0 * v * w;
            d(r, 4) = 2.0 * u * w;
            d(r, 5) = 2.0 * u * v;
            d(r, 6) = 2.0 * u;
            d(r, 7) = 2.0 * v;
            d(r, 8) = 2.0 * w;
            d(r, 9) = 1.0;
            ++r;
        }
        Scatter block = Scatter::Zero();
        // The rank update computes d^T * d in the lower triangle alone; the upper one is filled by
        // symmetry once all blocks are summed.
        block.selfadjointView<Eigen::Lower>().rankUpdate(d.transpose());
        total += block;
    }
    const Scatter full = total.selfadjointView<Eigen::Lower>();
    Eigen::Map<Eigen::Matrix<double, 10, 10, Eigen::RowMajor>> target(out);
    target = full;
    return present;
}

// The fit in the moved and scaled frame: centre c and W = A^(1/2) / scale.
bool FitScaled(const double* S, double centre[3], double W[9])
{
    double S11[36], S12[24], S21[24], S22[16];
    // Splits S by unknowns: indices 0 to 5 are the quadratic coefficients, 6 to 9 the linear ones
    // and the constant.
    matrix_get_block(S11, 6, 6, S, 10, 0, 0);
    matrix_get_block(S12, 6, 4, S, 10, 0, 6);
    matrix_get_block(S21, 4, 6, S, 10, 6, 0);
    matrix_get_block(S22, 4, 4, S, 10, 6, 6);

    // S22 is singular when the samples all lie in one plane, as the linear terms and the constant
    // are then dependent.
    if (cholesky_decompose(S22, 4) != 0 || cholesky_inverse(S22, 4) != 0)
        return false;
    double T[24];
    // For a given quadratic part u, the best linear part is -T * u with T = S22^-1 * S21.
    // Substituting it leaves M0 = S11 - S12 * T, a problem in the six quadratic coefficients.
    matrix_multiply(T, S22, 4, 4, S21, 6);
    double S12T[36];
    matrix_multiply(S12T, S12, 6, 4, T, 6);
    double M0[36];
    for (int i = 0; i < 36; ++i)
        M0[i] = S11[i] - S12T[i];

    // Inverse of the constraint matrix 4J - I^2 = 1 (k = 4).
    const double inverseConstraint[36] = {
        0.0, 0.5, 0.5, 0.0,   0.0,   0.0,   //
        0.5, 0.0, 0.5, 0.0,   0.0,   0.0,   //
        0.5, 0.5, 0.0, 0.0,   0.0,   0.0,   //
        0.0, 0.0, 0.0, -0.25, 0.0,   0.0,   //
        0.0, 0.0, 0.0, 0.0,   -0.25, 0.0,   //
        0.0, 0.0, 0.0, 0.0,   0.0,   -0.25, //
    };
    double M[36];
    // Minimising u^T * M0 * u under the constraint gives M0 * u = lambda * C * u; multiplying by
    // the inverse of C turns it into an ordinary eigenproblem, whose matrix is no longer
    // symmetric.
    matrix_multiply(M, inverseConstraint, 6, 6, M0, 6);

    double V[36], re[6], im[6];
    // The reduction overwrites M and fills V, and the eigen step needs both as they stand, so the
    // order is fixed.
    if (hessenberg_reduce(M, V, 6) != 0 || hessenberg_eigen(M, V, re, im, 6, 100) != 0)
        return false;
    // The constraint matrix has a single positive eigenvalue (1, beside -2, -2, -4, -4, -4). With
    // M0 positive definite, M therefore has one positive eigenvalue too, and its vector is the one
    // that meets the constraint.
    int best = 0;
    for (int i = 1; i < 6; ++i) {
        if (re[i] > re[best])
            best = i;
    }
    double u[6];
    double length = 0.0;
    for (int k = 0; k < 6; ++k) {
        u[k] = V[k * 6 + best];
        length += u[k] * u[k];
    }
    length = std::sqrt(length);
    // Written as a negation so that a NaN length is refused as well as a zero one.
    if (!(length > 0.0))
        return false;
    // An eigenvector's sign is arbitrary, but A must have a positive diagonal to pass the Cholesky
    // step below, so u is turned until its first element is not negative.
    const double sign = u[0] / length < 0.0 ? -1.0 : 1.0;
    for (double& value : u)
        value = value / length * sign;

    double w[4];
    matrix_multiply(w, T, 4, 6, u, 1);
    for (double& value : w)
        value = -value;

    // The order follows the scatter columns: f belongs to 2yz, g to 2xz and h to 2xy. The surface
    // is p^T * A * p + 2 * linear . p + d = 0.
    const double a = u[0], b = u[1], c = u[2], f = u[3], g = u[4], h = u[5];
    const double A[9] = {a, h, g, h, b, f, g, f, c};
    const double linear[3] = {w[0], w[1], w[2]};
    const double d = w[3];

    double Ainverse[9];
    std::copy(A, A + 9, Ainverse);
    // Also the test for an ellipsoid: a form that is not positive definite, such as a
    // hyperboloid's, fails here. A copy is factored because A itself is used again below.
    if (cholesky_decompose(Ainverse, 3) != 0 || cholesky_inverse(Ainverse, 3) != 0)
        return false;
    // The centre is where the gradient vanishes, A * c = -linear.
    matrix_multiply(centre, Ainverse, 3, 3, linear, 1);
    for (int k = 0; k < 3; ++k)
        centre[k] = -centre[k];

    double Ac[3];
    matrix_multiply(Ac, A, 3, 3, centre, 1);
    // Completing the square gives (p - c)^T * A * (p - c) = c^T * A * c - d. With A = I, c = 0 and
    // d = -4 this is 4, so scale is 2 and W is I / 2, right for a sphere of radius 2.
    const double scaleSquared = centre[0] * Ac[0] + centre[1] * Ac[1] + centre[2] * Ac[2] - d;
    if (!(scaleSquared > 0.0))
        return false;
    const double scale = std::sqrt(scaleSquared);

    const Eigen::Matrix3d form = Eigen::Map<const Eigen::Matrix<double, 3, 3, Eigen::RowMajor>>(A);
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(form);
    if (solver.info() != Eigen::Success || solver.eigenvalues().minCoeff() <= 0.0)
        return false;
    // The symmetric root stretches along the ellipsoid's own axes and adds no rotation, which
    // another factor of A, such as L^T, could bring in.
    const Eigen::Matrix3d root = solver.eigenvectors() * solver.eigenvalues().cwiseSqrt().asDiagonal()
                                 * solver.eigenvectors().transpose();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            // Exactly symmetric, whatever the rounding of the product.
            W[i * 3 + j] = 0.5 * (root(i, j) + root(j, i)) / scale;
    }
    return true;
}

} // namespace

bool FitCompassEllipsoid(const double* x, const double* y, const double* z, std::size_t n, double* matrixOut,
                         double* offsetOut, std::size_t* leftOut)
{
    if (leftOut)
        *leftOut = 0;
    if (!x || !y || !z || n == 0) {
        Fail(matrixOut, offsetOut);
        return false;
    }
    // A missing sample is left out of the fit, never spread through it: the
    // rows present determine the ellipsoid as well as the clean rows would.
    std::size_t present = 0;
    for (std::size_t i = 0; i < n; ++i)
        present += RowPresent(x, y, z, i) ? 1 : 0;
    if (leftOut)
        *leftOut = n - present;
    double mean[3];
    double spread = 0.0;
    // S sums one outer product per row present, so fewer than ten rows cannot give it full rank.
    if (present < 10 || !EstimateFrame(x, y, z, n, mean, spread)) {
        Fail(matrixOut, offsetOut);
        return false;
    }
    double S[100];
    ScatterMatrix(x, y, z, n, mean, spread, S);
    // The estimate may have visited just part of the rows, so an infinite or overflowing value in
    // another row first shows up in these sums.
    for (double value : S) {
        if (!std::isfinite(value)) {
            Fail(matrixOut, offsetOut);
            return false;
        }
    }
    double centre[3], W[9];
    if (!FitScaled(S, centre, W)) {
        Fail(matrixOut, offsetOut);
        return false;
    }
    // Undoes the moved and scaled frame: with mean 100, spread 50 and centre 0.1 the offset is
    // 105, and a W element of 1 becomes 0.02.
    for (int k = 0; k < 3; ++k)
        offsetOut[k] = mean[k] + spread * centre[k];
    for (int k = 0; k < 9; ++k)
        matrixOut[k] = W[k] / spread;
    for (int k = 0; k < 9; ++k) {
        // One loop checks the nine matrix elements and, while k is below 3, the offsets; Fail then
        // replaces both outputs together.
        if (!std::isfinite(matrixOut[k]) || (k < 3 && !std::isfinite(offsetOut[k]))) {
            Fail(matrixOut, offsetOut);
            return false;
        }
    }
    return true;
}
