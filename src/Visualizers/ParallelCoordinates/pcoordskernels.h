#ifndef PCOORDSKERNELS_H
#define PCOORDSKERNELS_H

// The loops of the parallel-coordinates view that run in x86 vector
// registers where the processor has them: the spans of wide lines blended
// into a band of rows (PCoordsWideLines) and the scan of a block of rows
// when a brush grows by a run of slots (PCoordsLineCollection). Each keeps
// its plain form beside it (Common/vectorkernels.h), which every other
// processor runs; both forms give the same pixels and marks, to the bit.
//
// The test build compiles pcoordskernels.cpp a second time with the x86
// forms off and this namespace named PCoordsPortableKernels
// (tests/CMakeLists.txt), so that the tests run the plain forms beside the
// vector ones and compare them.

#include <QtGlobal>
#include <vector>

// Rows top..bottom of a wide line: on row top its pixels run from left >> 16
// to right >> 16 (fixed point, 16 bits of fraction, as the raster engine
// steps its edges), and each row down adds the steps; pen indexes the pens
// of the picture.
struct PCoordsPiece
{
    int top;
    int bottom;
    qint32 left;
    qint32 right;
    qint32 leftStep;
    qint32 rightStep;
    quint32 pen;
};

// A pen as the raster engine blends it: its premultiplied colour over
// (255 - alpha) of the pixel.
struct PCoordsBlendPen
{
    quint32 colour;
    quint32 inverseAlpha;
};

// What the scan of a grown run looks for in a row's slot: inside the run
// [first, last], or one of its ends' slots or none. Signed: slots stay below
// 2^15 and kPCoordsNoSlot reads as -1.
struct PCoordsRunSlots
{
    qint16 first;
    qint16 last;
    qint16 tested0;
    qint16 tested1;
};

namespace PCoordsKernels {

// Blends the pieces of one band into a Format_RGB32 or
// Format_ARGB32_Premultiplied picture ('stride' bytes a row, 'width' pixels
// wide) as the raster engine blends a solid pen: band[c * bands] for each
// of the 'chunks' in order, each piece in order, each of its rows clipped to
// the picture. 'widest': as many pixels at a time as the processor allows,
// else four (SSE2, every x86-64 processor); the plain form blends one at a
// time either way. A vector form may read pixels past a span and write them
// back unchanged: a band's rows must be its caller's alone.
void BlendBand(uchar* bits, qsizetype stride, int width, const std::vector<PCoordsPiece>* band, int chunks, int bands,
               const std::vector<PCoordsBlendPen>& pens, bool widest);

// The first pass over a block of 'rows' rows (placedAt: their slots, marks:
// their marks) when a brush grows by a run of slots: each mark becomes the
// one it held in both bits, the rows that passed are added to '*in', and
// those that did not and whose slot is in the run, at its ends or none are
// listed in 'candidates' from '*found' on, which is moved past them.
void ScanRun(const quint16* placedAt, int rows, const PCoordsRunSlots& run, quint8* marks, quint16* candidates,
             int* found, quint32* in);

} // namespace PCoordsKernels

#endif // PCOORDSKERNELS_H
