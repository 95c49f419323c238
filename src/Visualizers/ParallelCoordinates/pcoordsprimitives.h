#ifndef PCOORDSPRIMITIVES_H
#define PCOORDSPRIMITIVES_H

#include <QRectF>
#include <memory>

class AxisCollection;
class CutCollection;
class DataSet;
class PCoordsLineCollection;
class ProgressReporter;

// What the OpenGL and the painter parallel-coordinates views share in
// laying out their axes and lines.
namespace PCoordsPrimitives {

// The axes' area in a view of width by height pixels: `margin` pixels free
// left and right, the top and bottom tenth of the height (truncated) free;
// its origin is the bottom left, so the height is negative (y runs upwards).
QRectF AxisRect(int width, int height, float margin);

// Replaces `axes` and `lines` with new ones over `data` (and `cuts`, which
// may be null): the axes generated in the view's area with a `margin`-pixel
// margin (70 unless given), the lines generated over them, telling
// `progress` (may be null) how far they got.
void Rebuild(std::unique_ptr<AxisCollection>& axes, std::unique_ptr<PCoordsLineCollection>& lines, DataSet* data,
             CutCollection* cuts, int width, int height, float margin = 70.0f, ProgressReporter* progress = nullptr);

} // namespace PCoordsPrimitives

#endif // PCOORDSPRIMITIVES_H
