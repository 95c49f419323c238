#include "Visualizers/ParallelCoordinates/pcoordskernels.h"

#include "Common/vectorkernels.h"
#include "Visualizers/ParallelCoordinates/pcoordslinecollectionwork.h"

#include <algorithm>
#ifdef KELVORA_X86_KERNELS
#include <immintrin.h>
#endif

namespace {

// The pixel column of a fixed-point x (rounded down).
inline int PCoordsPixelOf(qint32 value)
{
    return value >> 16;
}

// The engine's x * a / 255 on each byte of a pixel.
inline quint32 PCoordsByteMultiply(quint32 x, quint32 a)
{
    quint64 t = ((quint64(x) | (quint64(x) << 24)) & 0x00ff00ff00ff00ffULL) * a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return quint32(t) | quint32(t >> 24);
}

// Spans blended a pixel at a time. Span blends pixels [0, count) of a row;
// 'room' pixels from the first are in the row (count <= room).
struct PCoordsSpanOne
{
    static inline void Span(quint32* pixels, int count, int /*room*/, const PCoordsBlendPen& pen)
    {
        if (pen.inverseAlpha == 0) {
            std::fill(pixels, pixels + count, pen.colour);
            return;
        }
        for (int i = 0; i < count; ++i)
            pixels[i] = pen.colour + PCoordsByteMultiply(pixels[i], pen.inverseAlpha);
    }
};

#ifdef KELVORA_X86_KERNELS
#define PCOORDS_AVX2 __attribute__((target("avx2")))

// Four pixels blended at once, as the engine's vector loops do it: each
// byte x becomes colour + (x * a + (x * a >> 8) + 128) >> 8.
inline __m128i PCoordsBlendFour(__m128i pixels, __m128i colour, __m128i inverseAlpha)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), inverseAlpha);
    __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), inverseAlpha);
    low = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(low, _mm_srli_epi16(low, 8)), half), 8);
    high = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(high, _mm_srli_epi16(high, 8)), half), 8);
    return _mm_add_epi8(_mm_packus_epi16(low, high), colour);
}

// Spans blended four pixels at a time. A last group of fewer than four is
// blended four wide where the row has room, the pixels past the span
// written back unchanged.
struct PCoordsSpanFour
{
    static inline void Span(quint32* pixels, int count, int room, const PCoordsBlendPen& pen)
    {
        if (pen.inverseAlpha == 0) {
            std::fill(pixels, pixels + count, pen.colour);
            return;
        }
        const __m128i colour = _mm_set1_epi32(int(pen.colour));
        const __m128i inverseAlpha = _mm_set1_epi16(short(pen.inverseAlpha));
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            auto* at = reinterpret_cast<__m128i*>(pixels + i);
            _mm_storeu_si128(at, PCoordsBlendFour(_mm_loadu_si128(at), colour, inverseAlpha));
        }
        if (i == count)
            return;
        if (i + 4 <= room) {
            auto* at = reinterpret_cast<__m128i*>(pixels + i);
            const __m128i before = _mm_loadu_si128(at);
            const __m128i keep = _mm_cmpgt_epi32(_mm_set1_epi32(count - i), _mm_setr_epi32(0, 1, 2, 3));
            const __m128i blended = PCoordsBlendFour(before, colour, inverseAlpha);
            _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(keep, blended), _mm_andnot_si128(keep, before)));
            return;
        }
        PCoordsSpanOne::Span(pixels + i, count - i, room - i, pen);
    }
};

// Spans blended eight pixels at a time (AVX2), the same way.
struct PCoordsSpanEight
{
    PCOORDS_AVX2 static inline __m256i BlendEight(__m256i pixels, __m256i colour, __m256i inverseAlpha)
    {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i half = _mm256_set1_epi16(0x80);
        __m256i low = _mm256_mullo_epi16(_mm256_unpacklo_epi8(pixels, zero), inverseAlpha);
        __m256i high = _mm256_mullo_epi16(_mm256_unpackhi_epi8(pixels, zero), inverseAlpha);
        low = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(low, _mm256_srli_epi16(low, 8)), half), 8);
        high = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(high, _mm256_srli_epi16(high, 8)), half), 8);
        return _mm256_add_epi8(_mm256_packus_epi16(low, high), colour);
    }

    PCOORDS_AVX2 static inline void Span(quint32* pixels, int count, int room, const PCoordsBlendPen& pen)
    {
        if (pen.inverseAlpha == 0) {
            std::fill(pixels, pixels + count, pen.colour);
            return;
        }
        const __m256i colour = _mm256_set1_epi32(int(pen.colour));
        const __m256i inverseAlpha = _mm256_set1_epi16(short(pen.inverseAlpha));
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        if (count <= 8 && room >= 8) {
            // Most spans: one group, the same steps whatever their length.
            auto* at = reinterpret_cast<__m256i*>(pixels);
            const __m256i before = _mm256_loadu_si256(at);
            const __m256i keep = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), lanes);
            _mm256_storeu_si256(at, _mm256_blendv_epi8(before, BlendEight(before, colour, inverseAlpha), keep));
            return;
        }
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            auto* at = reinterpret_cast<__m256i*>(pixels + i);
            _mm256_storeu_si256(at, BlendEight(_mm256_loadu_si256(at), colour, inverseAlpha));
        }
        if (i == count)
            return;
        if (i + 8 <= room) {
            auto* at = reinterpret_cast<__m256i*>(pixels + i);
            const __m256i before = _mm256_loadu_si256(at);
            const __m256i keep = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), lanes);
            _mm256_storeu_si256(at, _mm256_blendv_epi8(before, BlendEight(before, colour, inverseAlpha), keep));
            return;
        }
        PCoordsSpanFour::Span(pixels + i, count - i, room - i, pen);
    }
};
#endif

// Blends the pieces of one band, chunk after chunk ('bands' apart), with
// the spans of 'Blend'.
template <class Blend>
inline void PCoordsBlendBandWith(uchar* bits, qsizetype stride, int width, const std::vector<PCoordsPiece>* band,
                                 int chunks, int bands, const std::vector<PCoordsBlendPen>& pens)
{
    const int rightmost = width - 1;
    for (int c = 0; c < chunks; ++c) {
        for (const PCoordsPiece& piece : band[size_t(c) * size_t(bands)]) {
            quint32 left = quint32(piece.left);
            quint32 right = quint32(piece.right);
            const PCoordsBlendPen& pen = pens[piece.pen];
            for (int y = piece.top; y <= piece.bottom; ++y) {
                const int x1 = qMax(PCoordsPixelOf(qint32(left)), 0);
                const int x2 = qMin(PCoordsPixelOf(qint32(right)), rightmost);
                if (x2 >= x1)
                    Blend::Span(reinterpret_cast<quint32*>(bits + stride * y) + x1, x2 - x1 + 1, rightmost + 1 - x1,
                                pen);
                left += quint32(piece.leftStep);
                right += quint32(piece.rightStep);
            }
        }
    }
}

#ifndef KELVORA_X86_KERNELS
__attribute__((flatten)) void PCoordsBlendBandOneWide(uchar* bits, qsizetype stride, int width,
                                                      const std::vector<PCoordsPiece>* band, int chunks, int bands,
                                                      const std::vector<PCoordsBlendPen>& pens)
{
    PCoordsBlendBandWith<PCoordsSpanOne>(bits, stride, width, band, chunks, bands, pens);
}
#else
__attribute__((flatten)) void PCoordsBlendBandFourWide(uchar* bits, qsizetype stride, int width,
                                                       const std::vector<PCoordsPiece>* band, int chunks, int bands,
                                                       const std::vector<PCoordsBlendPen>& pens)
{
    PCoordsBlendBandWith<PCoordsSpanFour>(bits, stride, width, band, chunks, bands, pens);
}

PCOORDS_AVX2 __attribute__((flatten)) void PCoordsBlendBandEightWide(uchar* bits, qsizetype stride, int width,
                                                                     const std::vector<PCoordsPiece>* band, int chunks,
                                                                     int bands,
                                                                     const std::vector<PCoordsBlendPen>& pens)
{
    PCoordsBlendBandWith<PCoordsSpanEight>(bits, stride, width, band, chunks, bands, pens);
}

// ScanRun thirty-two rows at a time (AVX2), from row 0 while 32 rows are
// left. Returns the rows scanned.
__attribute__((target("avx2"))) int PCoordsScanRunAvx2(const quint16* placedAt, int rows, const PCoordsRunSlots& run,
                                                       quint8* marks, quint16* candidates, int* found, quint32* in)
{
    const __m256i low = _mm256_set1_epi16(run.first);
    const __m256i high = _mm256_set1_epi16(run.last);
    const __m256i tested0 = _mm256_set1_epi16(run.tested0);
    const __m256i tested1 = _mm256_set1_epi16(run.tested1);
    const __m256i none = _mm256_set1_epi16(qint16(kPCoordsNoSlot));
    const __m256i ones = _mm256_set1_epi8(1);
    const __m256i zero = _mm256_setzero_si256();
    __m256i passing = zero;
    int count = *found;
    int i = 0;
    for (; i + 32 <= rows; i += 32) {
        __m256i look[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i slot = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(placedAt + i + 16 * h));
            const __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi16(low, slot), _mm256_cmpgt_epi16(slot, high));
            const __m256i ends =
                _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi16(slot, tested0), _mm256_cmpeq_epi16(slot, tested1)),
                                _mm256_cmpeq_epi16(slot, none));
            look[h] = _mm256_or_si256(_mm256_andnot_si256(outside, _mm256_cmpeq_epi16(slot, slot)), ends);
        }
        // The packing works within halves: put the rows back in order.
        const __m256i looked = _mm256_permute4x64_epi64(_mm256_packs_epi16(look[0], look[1]), 0xD8);
        auto* at = reinterpret_cast<__m256i*>(marks + i);
        const __m256i before = _mm256_and_si256(_mm256_loadu_si256(at), ones);
        _mm256_storeu_si256(at, _mm256_or_si256(before, _mm256_add_epi8(before, before)));
        const quint32 passedBefore = quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(before, ones)));
        passing = _mm256_add_epi64(passing, _mm256_sad_epu8(before, zero));
        quint32 bits = quint32(_mm256_movemask_epi8(looked)) & ~passedBefore;
        while (bits) {
            candidates[count++] = quint16(i + __builtin_ctz(bits));
            bits &= bits - 1;
        }
    }
    quint64 sums[4];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums), passing);
    *in += quint32(sums[0] + sums[1] + sums[2] + sums[3]);
    *found = count;
    return i;
}

// The same sixteen rows at a time (SSE2), from row 'start'.
int PCoordsScanRunSse2(const quint16* placedAt, int start, int rows, const PCoordsRunSlots& run, quint8* marks,
                       quint16* candidates, int* found, quint32* in)
{
    const __m128i low = _mm_set1_epi16(run.first);
    const __m128i high = _mm_set1_epi16(run.last);
    const __m128i tested0 = _mm_set1_epi16(run.tested0);
    const __m128i tested1 = _mm_set1_epi16(run.tested1);
    const __m128i none = _mm_set1_epi16(qint16(kPCoordsNoSlot));
    const __m128i ones = _mm_set1_epi8(1);
    const __m128i zero = _mm_setzero_si128();
    __m128i passing = zero; // rows that passed before, in two sums
    int count = *found;
    int i = start;
    for (; i + 16 <= rows; i += 16) {
        __m128i look[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i slot = _mm_loadu_si128(reinterpret_cast<const __m128i*>(placedAt + i + 8 * h));
            const __m128i outside = _mm_or_si128(_mm_cmplt_epi16(slot, low), _mm_cmpgt_epi16(slot, high));
            const __m128i ends =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(slot, tested0), _mm_cmpeq_epi16(slot, tested1)),
                             _mm_cmpeq_epi16(slot, none));
            look[h] = _mm_or_si128(_mm_andnot_si128(outside, _mm_cmpeq_epi16(slot, slot)), ends);
        }
        auto* at = reinterpret_cast<__m128i*>(marks + i);
        const __m128i before = _mm_and_si128(_mm_loadu_si128(at), ones);
        _mm_storeu_si128(at, _mm_or_si128(before, _mm_add_epi8(before, before)));
        const int passedBefore = _mm_movemask_epi8(_mm_cmpeq_epi8(before, ones));
        passing = _mm_add_epi64(passing, _mm_sad_epu8(before, zero));
        int looked = _mm_movemask_epi8(_mm_packs_epi16(look[0], look[1])) & ~passedBefore;
        while (looked) {
            candidates[count++] = quint16(i + __builtin_ctz(unsigned(looked)));
            looked &= looked - 1;
        }
    }
    quint64 sums[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums), passing);
    *in += quint32(sums[0] + sums[1]);
    *found = count;
    return i;
}

#undef PCOORDS_AVX2
#endif

} // namespace

namespace PCoordsKernels {

void BlendBand(uchar* bits, qsizetype stride, int width, const std::vector<PCoordsPiece>* band, int chunks, int bands,
               const std::vector<PCoordsBlendPen>& pens, bool widest)
{
#ifdef KELVORA_X86_KERNELS
    static const bool eightWide = __builtin_cpu_supports("avx2");
    if (eightWide && widest)
        PCoordsBlendBandEightWide(bits, stride, width, band, chunks, bands, pens);
    else
        PCoordsBlendBandFourWide(bits, stride, width, band, chunks, bands, pens);
#else
    (void)widest;
    PCoordsBlendBandOneWide(bits, stride, width, band, chunks, bands, pens);
#endif
}

void ScanRun(const quint16* placedAt, int rows, const PCoordsRunSlots& run, quint8* marks, quint16* candidates,
             int* found, quint32* in)
{
    int i = 0;
#ifdef KELVORA_X86_KERNELS
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        i = PCoordsScanRunAvx2(placedAt, rows, run, marks, candidates, found, in);
    i = PCoordsScanRunSse2(placedAt, i, rows, run, marks, candidates, found, in);
#endif
    int count = *found;
    quint32 passed = 0;
    for (; i < rows; ++i) {
        const quint8 before = quint8(marks[i] & 1);
        marks[i] = quint8(before | (before << 1));
        passed += before;
        const qint16 slot = qint16(placedAt[i]);
        const bool inRun = slot >= run.first && slot <= run.last;
        const bool ends = slot == run.tested0 || slot == run.tested1 || slot == qint16(kPCoordsNoSlot);
        if (!before && (inRun || ends))
            candidates[count++] = quint16(i);
    }
    *in += passed;
    *found = count;
}

} // namespace PCoordsKernels
