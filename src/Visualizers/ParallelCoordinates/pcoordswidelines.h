#ifndef PCOORDSWIDELINES_H
#define PCOORDSWIDELINES_H

#include <QColor>
#include <QLineF>
#include <cstddef>
#include <vector>

class QImage;

// Solid wide lines painted on every core, to the pixels QPainter's raster
// engine gives them.
//
// A bundled parallel-coordinates picture is tens of thousands of lines a
// few pixels wide, each blended over the ones before it; QPainter draws
// them on one thread, and a line it draws clipped comes out a little
// different. Here every line is first turned into the rows and edges the
// raster engine would fill for it (square caps, no antialiasing, on the
// whole image), and then each core blends the lines in order into a band
// of rows of its own. The rows a line fills and the blending of a solid pen
// follow the engine's fixed-point steps, so the picture is that of
// QPainter::drawLines, pixel for pixel; Paint checks that against QPainter
// once per process and refuses (painting nothing) where this Qt differs,
// which it says once in the debug log.
namespace PCoordsWideLines {

// Lines drawn with one pen: solid, square caps, 'width' pixels wide (more
// than one: a one-pixel pen takes the engine's other way), at 'opacity'.
struct Run
{
    const QLineF* lines = nullptr;
    size_t count = 0;
    QColor colour;
    double width = 2.0;
    double opacity = 1.0;
};

// Whether Paint draws as QPainter does here: the first call paints a set
// of awkward lines both ways and compares them; later calls return that.
bool MatchesPainter();

// Paints the runs in order onto 'image' (Format_RGB32 or
// Format_ARGB32_Premultiplied) as a QPainter would with no transform, clip
// or antialiasing and the SourceOver mode. False, with nothing painted,
// when the image or a run is not of that kind or MatchesPainter() is false.
bool Paint(QImage* image, const std::vector<Run>& runs);

// How many pixels are blended at once: as many as the processor allows, or
// four (SSE2, every x86-64 processor). Elsewhere one at a time either way
// (PCoordsKernels::BlendBand).
enum class Blending { Widest, FourWide };

// Paint without the check against QPainter; for that check and its test.
bool PaintUnchecked(QImage* image, const std::vector<Run>& runs, Blending blending = Blending::Widest);

} // namespace PCoordsWideLines

#endif // PCOORDSWIDELINES_H
