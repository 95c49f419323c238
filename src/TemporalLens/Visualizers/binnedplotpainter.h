#ifndef BINNEDPLOTPAINTER_H
#define BINNEDPLOTPAINTER_H

#include <QColor>
#include <QImage>
#include <QPair>
#include <QPolygonF>
#include <QVector>

class PlotSelection;
class QPainter;
class StudyLabelCollection;
class TimeAxis;
class VerticalAxis;

// The geometry and drawing the pixel and river views share, free of
// widgets so that it can be checked on a QImage: how many bins fit, where
// bins, cells and label bands stand, their colours, and the section a
// dragged selection stands for. Every drawing costs bins or cells, never
// rows.
namespace BinnedPlotPainter {

// Bins of binSize pixels right of the left padding: (width - padding) /
// binSize, never below 0; a bin size below 1 counts as 1.
int BinCount(int width, int leftPadding, int binSize);
// Cells 3 pixels high above the 10-pixel label strip.
int CellRows(int height);
constexpr int kLabelStrip = 10;
constexpr int kCellHeight = 3;

// Colour of a normalised value in the pixel plots' scheme ("Yellow To
// Black", yellow at 0 to blue at 1); values outside 0..1 take the nearer
// end, and NaN (a bin of nothing but missing samples) the colour of no value
// (ColorMap::NoValueColor).
QColor BinColor(double value);
// Colour of a normalised density in the "Rainbow" scheme, clamped alike.
QRgb DensityColor(double value);

// The rectangle from one corner point to the other, with the current pen.
void Outline(QPainter& painter, const QPointF& topLeft, const QPointF& bottomRight);

// 1-D bins: bin b filled from x = padding + b * binSize, binSize wide, from
// y = 0 to height - 11.
void PaintBins(QPainter& painter, const double* bins, int count, int leftPadding, int binSize, int height);
// 2-D cells: cell (x, y) at x = padding + x * binSize, y = 3y, binSize by 3.
// Drawn as one picture scaled by whole pixels, so a grid of many cells costs
// one image, not a rectangle each.
void PaintCells(QPainter& painter, double* const* grid, int xBins, int yBins, int leftPadding, int binSize);

// Where the band of a section stands on a linear time axis: x = start x +
// IndexToPixel(first) truncated, width IndexToPixel(last) - IndexToPixel(first)
// truncated.
QPair<int, int> BandSpan(TimeAxis& axis, int first, int last);
// Every section of every label, in collection order, as a band from y = top
// with the given height in the label's colour (the caller sets the opacity).
void PaintLabelBands(QPainter& painter, const StudyLabelCollection* labels, TimeAxis& axis, int top, int height);

// The section a selection stands for: the indices under its start and end
// x, in order (first <= last) and inside 0 .. itemCount - 1. False without a
// valid selection or rows, so that no meaningless section is labelled.
bool SectionOfSelection(const PlotSelection& selection, TimeAxis& axis, int itemCount, QPair<int, int>& section);

// The density picture of a histogram grid: pixel (x, y) in the rainbow
// colour of grid[x][y] where that is above 0, in the colour of no value
// where it is NaN (a column of nothing but missing samples), white
// elsewhere; width xSize, height ySize, filled line by line.
QImage DensityImage(double* const* grid, int xSize, int ySize);

// The river of the three series in data units: the outline through the
// maxima and back through the minima, and one series as a line; each point
// at the left edge of its bin, at y = the value axis's bottom y -
// ValueToPixel(value). A bin whose value is NaN holds nothing but missing
// samples: the river and its lines have a gap there, so each run of bins
// with values has an outline and a line of its own.
QVector<QPolygonF> RiverOutlines(const double* maxima, const double* minima, int count, int leftPadding, int binSize,
                                 const VerticalAxis& axis);
QVector<QPolygonF> SeriesLines(const double* values, int count, int leftPadding, int binSize,
                               const VerticalAxis& axis);
// The river views' drawing of the three series: the outlines filled blue
// with the painter's pen (DrawRiverOutline), then maxima, minima and
// averages as black lines (with two bins or more).
void DrawRiver(QPainter& painter, const double* maxima, const double* minima, const double* averages, int count,
               int leftPadding, int binSize, const VerticalAxis& axis);
// Draws a river outline with the painter's pen and brush, pixel for pixel
// as painter.drawPolygon(outline) does. Qt's antialiased fill of a long
// zigzag outline is slow (its rasteriser runs out of cell memory and renders
// the whole outline again for thin bands), so on an untransformed, unclipped
// raster painter the outline is drawn in vertical strips kStripWidth pixels
// wide, each clipped to its strip and given only the points that reach it:
// a run of points lying all more than kStripMargin pixels on one side of the
// strip keeps its first and last point, which leaves the coverage of every
// pixel inside the strip as it was (it depends on such points only through
// the rows they cross). Elsewhere (an SVG, a scaled or clipped painter, a
// short outline) it is drawPolygon itself.
void DrawRiverOutline(QPainter& painter, const QPolygonF& outline);
constexpr int kStripWidth = 32;
constexpr int kStripMargin = 3;
// What a river view shows for a column without any value (every sample
// missing): "No values: every sample of <name> is missing." centred in the
// plot area, in black.
void PaintNoValues(QPainter& painter, const QRectF& area, const QString& name);
QString NoValuesText(const QString& name);
// The river views' 10-pixel grid, black at opacity 0.2: vertical lines at
// x = leftPadding, +10, ... while x <= right, from bottom to top; horizontal
// lines at y = 9, 19, ... while y < height - 9, from left to right.
void PaintGrid(QPainter& painter, int leftPadding, double left, double right, double top, double bottom, int height);

} // namespace BinnedPlotPainter

#endif // BINNEDPLOTPAINTER_H
