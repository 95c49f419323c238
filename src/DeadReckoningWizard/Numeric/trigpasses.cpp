#include "trigpasses.h"

#include "Common/vectorkernels.h"

#include <cmath>

#if defined(KELVORA_X86_KERNELS) && defined(__GLIBC__) && __GLIBC_PREREQ(2, 35)
#define TRIGPASSES_LIBMVEC 1
#endif

#ifdef TRIGPASSES_LIBMVEC
#include <immintrin.h>

// The AVX2 forms of libmvec (the "d" variants of the x86-64 vector ABI), four
// doubles per call. They take and return 256-bit registers, so every caller
// is compiled for AVX2 and only reached after the run-time check. The
// attribute, not a "GCC target" pragma, which clang ignores; AVX2 only (no
// FMA), so the results match the scalar build bit for bit.
#define TRIGPASSES_AVX2 __attribute__((target("avx2")))
extern "C" {
TRIGPASSES_AVX2 __m256d _ZGVdN4v_sin(__m256d);
TRIGPASSES_AVX2 __m256d _ZGVdN4v_cos(__m256d);
TRIGPASSES_AVX2 __m256d _ZGVdN4vv_atan2(__m256d, __m256d);
}

namespace {

// The last partial group goes through a padded copy, so every value takes
// the same vector form wherever it falls in the array.
TRIGPASSES_AVX2 __attribute__((noinline)) void VectorSinCos(const double* angle, double* sine, double* cosine, int count)
{
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256d a = _mm256_loadu_pd(angle + i);
        _mm256_storeu_pd(sine + i, _ZGVdN4v_sin(a));
        _mm256_storeu_pd(cosine + i, _ZGVdN4v_cos(a));
    }
    if (i < count) {
        double a[4] = {0.0, 0.0, 0.0, 0.0};
        double s[4];
        double c[4];
        for (int j = 0; i + j < count; ++j)
            a[j] = angle[i + j];
        const __m256d v = _mm256_loadu_pd(a);
        _mm256_storeu_pd(s, _ZGVdN4v_sin(v));
        _mm256_storeu_pd(c, _ZGVdN4v_cos(v));
        for (int j = 0; i + j < count; ++j) {
            sine[i + j] = s[j];
            cosine[i + j] = c[j];
        }
    }
}

TRIGPASSES_AVX2 __attribute__((noinline)) void VectorAtan2(const double* y, const double* x, double* out, int count)
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        _mm256_storeu_pd(out + i, _ZGVdN4vv_atan2(_mm256_loadu_pd(y + i), _mm256_loadu_pd(x + i)));
    if (i < count) {
        double a[4] = {0.0, 0.0, 0.0, 0.0};
        double b[4] = {1.0, 1.0, 1.0, 1.0};
        double r[4];
        for (int j = 0; i + j < count; ++j) {
            a[j] = y[i + j];
            b[j] = x[i + j];
        }
        _mm256_storeu_pd(r, _ZGVdN4vv_atan2(_mm256_loadu_pd(a), _mm256_loadu_pd(b)));
        for (int j = 0; i + j < count; ++j)
            out[i + j] = r[j];
    }
}

} // namespace
#endif

namespace TrigPasses {

bool Available()
{
#ifdef TRIGPASSES_LIBMVEC
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
#else
    return false;
#endif
}

void SinCos(const double* angle, double* sine, double* cosine, int count, bool vector)
{
#ifdef TRIGPASSES_LIBMVEC
    if (vector && Available()) {
        VectorSinCos(angle, sine, cosine, count);
        return;
    }
#endif
    (void)vector;
    for (int i = 0; i < count; ++i)
        ::sincos(angle[i], &sine[i], &cosine[i]);
}

void Atan2(const double* y, const double* x, double* out, int count, bool vector)
{
#ifdef TRIGPASSES_LIBMVEC
    if (vector && Available()) {
        VectorAtan2(y, x, out, count);
        return;
    }
#endif
    (void)vector;
    for (int i = 0; i < count; ++i)
        out[i] = std::atan2(y[i], x[i]);
}

} // namespace TrigPasses
