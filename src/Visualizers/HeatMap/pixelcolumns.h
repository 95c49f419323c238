#ifndef PIXELCOLUMNS_H
#define PIXELCOLUMNS_H

#include <vector>

// The strips lay column i of a result out at x = i * step + margin in
// single precision and draw it in pixel column int(x). Since x grows with i,
// every pixel column holds one run of columns: starts[p] .. starts[p + 1] - 1
// for 0 <= p < width (pixels left of the margin hold none). Columns that
// float rounding pushes past the right edge count in the last pixel column.
// Summing over these runs costs one pass over the columns per change,
// however many columns share a pixel.
std::vector<int> PixelColumnStarts(int columns, int width, float step, int margin);

#endif // PIXELCOLUMNS_H
