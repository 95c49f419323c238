/*
 * Turns a polynomial fit into one weight per sample by solving its normal equations once. The main
 * function clears the output, checks the arguments, fills a matrix of power sums, has DecomposeLU
 * factor it and SubstituteLU solve it for a unit right-hand side, then evaluates the solution as a
 * polynomial at each offset. SubstituteLU relies on both the factored matrix and the row swaps in
 * index, so the two must come from the same DecomposeLU call.
 */
#include "savitzkygolay.h"

#include <cmath>
#include <vector>

namespace {

// LU decomposition in place (Crout's method with partial pivoting and
// implicit row scaling). a is size x size, row-major; index receives the row
// permutation.
void DecomposeLU(std::vector<float>& a, int size, std::vector<int>& index)
{
    auto at = [&a, size](int row, int col) -> float& { return a[static_cast<size_t>(row * size + col)]; };
    std::vector<float> scale(static_cast<size_t>(size));
    // Pivots are compared relative to the largest entry of their own row: a row (2, 4) gets the
    // factor 0.25, so its 2 counts as 0.5.
    for (int i = 0; i < size; ++i) {
        float largest = 0.0f;
        for (int j = 0; j < size; ++j)
            largest = std::max(largest, std::fabs(at(i, j)));
        // A row of zeros only arises from a singular fit, which the caller's
        // argument check rules out; keep it harmless all the same.
        scale[static_cast<size_t>(i)] = largest == 0.0f ? 1.0f : 1.0f / largest;
    }
    for (int j = 0; j < size; ++j) {
        // The part above the diagonal goes top down, because each entry uses the finished ones
        // above it in the same column.
        for (int i = 0; i < j; ++i) {
            float sum = at(i, j);
            for (int k = 0; k < i; ++k)
                sum -= at(i, k) * at(k, j);
            at(i, j) = sum;
        }
        float largest = 0.0f;
        int pivotRow = j;
        for (int i = j; i < size; ++i) {
            float sum = at(i, j);
            for (int k = 0; k < j; ++k)
                sum -= at(i, k) * at(k, j);
            at(i, j) = sum;
            const float scaled = scale[static_cast<size_t>(i)] * std::fabs(sum);
            if (scaled >= largest) {
                largest = scaled;
                pivotRow = i;
            }
        }
        if (pivotRow != j) {
            for (int k = 0; k < size; ++k)
                std::swap(at(pivotRow, k), at(j, k));
            // Only the row moved down needs its factor again; row j is finished.
            scale[static_cast<size_t>(pivotRow)] = scale[static_cast<size_t>(j)];
        }
        index[static_cast<size_t>(j)] = pivotRow;
        // A tiny pivot replaces an exact zero, which would otherwise be a divisor here and in
        // SubstituteLU.
        if (at(j, j) == 0.0f)
            at(j, j) = 1.0e-20f;
        if (j != size - 1) {
            const float inverse = 1.0f / at(j, j);
            for (int i = j + 1; i < size; ++i)
                at(i, j) *= inverse;
        }
    }
}

// Solves A x = b with the decomposition above; b is replaced by x.
void SubstituteLU(const std::vector<float>& a, int size, const std::vector<int>& index, std::vector<float>& b)
{
    auto at = [&a, size](int row, int col) { return a[static_cast<size_t>(row * size + col)]; };
    int first = -1; // first non-zero element of b, where the forward sums start
    for (int i = 0; i < size; ++i) {
        // Replays the row swaps in the order they were made, while the forward pass runs. The
        // lower factor has an implied diagonal of ones, so nothing is divided here.
        const int p = index[static_cast<size_t>(i)];
        float sum = b[static_cast<size_t>(p)];
        b[static_cast<size_t>(p)] = b[static_cast<size_t>(i)];
        if (first >= 0) {
            for (int j = first; j < i; ++j)
                sum -= at(i, j) * b[static_cast<size_t>(j)];
        } else if (sum != 0.0f) {
            first = i;
        }
        b[static_cast<size_t>(i)] = sum;
    }
    for (int i = size - 1; i >= 0; --i) {
        float sum = b[static_cast<size_t>(i)];
        for (int j = i + 1; j < size; ++j)
            sum -= at(i, j) * b[static_cast<size_t>(j)];
        b[static_cast<size_t>(i)] = sum / at(i, i);
    }
}

} // namespace

bool ComputeSavitzkyGolayCoefficients(float* c, int np, int nl, int nr, int ld, int m)
{
    if (!c || np <= 0)
        return false;
    for (int i = 0; i < np; ++i)
        c[i] = 0.0f;
    if (nl < 0 || nr < 0 || m < 0 || ld < 0 || ld > m || nl + nr < m || np < nl + nr + 1)
        return false;

    const int size = m + 1;
    // Normal equations: A[i][j] = sum over the window of k^(i + j).
    std::vector<float> a(static_cast<size_t>(size * size), 0.0f);
    // An entry depends only on i + j = p, so each power sum is computed once and written along its
    // anti-diagonal. With m = 2 and p = 2, r is 2 and q takes -2, 0, 2, which fills (0, 2), (1, 1)
    // and (2, 0).
    for (int p = 0; p <= 2 * m; ++p) {
        // The centre sample, k = 0, adds 1 to the sum for p = 0 and nothing to the higher powers.
        float sum = p == 0 ? 1.0f : 0.0f;
        for (int k = 1; k <= nr; ++k)
            sum += std::pow(static_cast<float>(k), static_cast<float>(p));
        for (int k = 1; k <= nl; ++k)
            sum += std::pow(static_cast<float>(-k), static_cast<float>(p));
        const int r = std::min(p, 2 * m - p);
        for (int q = -r; q <= r; q += 2)
            a[static_cast<size_t>(((p + q) / 2) * size + (p - q) / 2)] = sum;
    }
    std::vector<int> index(static_cast<size_t>(size), 0);
    DecomposeLU(a, size, index);

    std::vector<float> b(static_cast<size_t>(size), 0.0f);
    // The unit vector selects column ld of the inverse matrix, which is all the weights of that
    // one coefficient need.
    b[static_cast<size_t>(ld)] = 1.0f;
    SubstituteLU(a, size, index, b);

    for (int k = -nl; k <= nr; ++k) {
        float weight = b[0];
        float power = 1.0f;
        for (int q = 1; q <= m; ++q) {
            power *= static_cast<float>(k);
            weight += b[static_cast<size_t>(q)] * power;
        }
        // With np = 7, offset -2 lands at 9 mod 7 = 2 and offset 2 at 5.
        c[((np - k) % np + np) % np] = weight;
    }
    return true;
}
