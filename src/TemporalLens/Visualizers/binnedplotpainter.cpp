/*
 * Turns bins, cells and series into pixels for the plot widgets, using only the painter, arrays
 * and axes passed in. Values pass through one clamp on their way to a colour, and through PixelY
 * on their way to a height, so missing or extreme numbers are dealt with in one place each. The
 * river is built in steps: ForRuns splits a series at its gaps, RiverOutlines and SeriesLines make
 * one polygon per run, and DrawRiver paints them, cutting long outlines into strips where the
 * painter allows it. No state is kept between calls, but some functions leave the painter's pen or
 * brush changed.
 */
#include "binnedplotpainter.h"

#include "DataHandler/colormap.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "Visualizers/Utilities/plotselection.h"

#include <QCoreApplication>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace BinnedPlotPainter {

namespace {

// The scheme of the pixel plots: "Yellow To Black", painted yellow to blue.
const int kPixelScheme = 3;

// A float for the colour look-up that stays inside 0..1; NaN, no value,
// stays NaN for the look-up to give it the colour of no value.
float Clamped(double value)
{
    // NaN has to be caught first: it fails the comparison below and would come out as 0, a real
    // value's colour. Otherwise -0.2 gives 0, 0.4 stays and 1.7 gives 1.
    if (std::isnan(value))
        return std::numeric_limits<float>::quiet_NaN();
    if (!(value > 0.0))
        return 0.0f;
    if (value >= 1.0)
        return 1.0f;
    return float(value);
}

// A pixel coordinate from a value that may lie far off the picture.
double PixelY(const VerticalAxis& axis, double value)
{
    // Pixel y grows downwards while the axis measures upwards from its start point: with the start
    // at y = 300, a value 120 pixels along the axis lands at 180.
    const double y = axis.GetStartPoint().y() - axis.ValueToPixel(value);
    // A value without a finite position falls on the axis's start, so no polygon gets a NaN or
    // infinite point.
    if (!std::isfinite(y))
        return axis.GetStartPoint().y();
    return std::max(-1.0e6, std::min(1.0e6, y));
}

// The runs of bins [first, last) that hold a value: a bin whose series
// value is no number holds nothing but missing samples and is a gap.
template <class Run>
void ForRuns(const double* values, int count, Run run)
{
    // For the values NaN, 1, 2, NaN, 3 the calls are run(1, 3) and run(4, 5).
    int b = 0;
    while (b < count) {
        while (b < count && std::isnan(values[b]))
            ++b;
        const int first = b;
        while (b < count && !std::isnan(values[b]))
            ++b;
        // Trailing gaps leave first equal to count, and an empty run must not be reported.
        if (first < b)
            run(first, b);
    }
}

} // namespace

int BinCount(int width, int leftPadding, int binSize)
{
    const int size = std::max(binSize, 1);
    const int room = width - leftPadding;
    // Whole bins only: 753 pixels of room at 5 pixels a bin give 150 bins and leave 3 pixels
    // unused on the right.
    return room > 0 ? room / size : 0;
}

int CellRows(int height)
{
    const int room = height - kLabelStrip;
    // A height of 108 leaves 98 pixels above the strip, so 32 cells and 2 spare pixels.
    return room > 0 ? room / kCellHeight : 0;
}

QColor BinColor(double value)
{
    float r = 0, g = 0, b = 0;
    ColorMap::GetColor(Clamped(value), &r, &g, &b, kPixelScheme);
    return QColor::fromRgbF(double(r), double(g), double(b), 1.0);
}

QRgb DensityColor(double value)
{
    float r = 0, g = 0, b = 0;
    ColorMap::GetRainbowColor(Clamped(value), &r, &g, &b);
    // The channels are truncated, not rounded: 0.5 becomes 127.
    return qRgba(int(r * 255.0f), int(g * 255.0f), int(b * 255.0f), 255);
}

void Outline(QPainter& painter, const QPointF& topLeft, const QPointF& bottomRight)
{
    // drawRect also fills with the current brush, so a caller that wants just the frame must have
    // no brush set.
    painter.drawRect(QRectF(topLeft, bottomRight));
}

void PaintBins(QPainter& painter, const double* bins, int count, int leftPadding, int binSize, int height)
{
    if (!bins)
        return;
    // The same lower limit as in BinCount, so that the count and the drawn width agree.
    const int size = std::max(binSize, 1);
    const int h = std::max(height - kLabelStrip, 0);
    for (int b = 0; b < count; ++b)
        painter.fillRect(QRect(leftPadding + b * size, 0, size, h), BinColor(bins[b]));
}

void PaintCells(QPainter& painter, double* const* grid, int xBins, int yBins, int leftPadding, int binSize)
{
    if (!grid || xBins < 1 || yBins < 1)
        return;
    // One image pixel per cell; the enlargement is left to drawImage.
    QImage cells(xBins, yBins, QImage::Format_RGB32);
    for (int y = 0; y < yBins; ++y) {
        // Rows are filled one scan line at a time, though the grid is stored column first, hence
        // grid[x][y] with x in the inner loop.
        auto* line = reinterpret_cast<QRgb*>(cells.scanLine(y));
        for (int x = 0; x < xBins; ++x)
            line[x] = BinColor(grid[x][y]).rgb();
    }
    const int size = std::max(binSize, 1);
    painter.save();
    // Without smoothing each cell keeps its own flat colour and hard edges; smoothing would blend
    // neighbours when scaling up.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The target is a whole multiple of the image in both directions: 150 by 100 cells with bins
    // of 5 pixels cover 750 by 300.
    painter.drawImage(QRect(leftPadding, 0, xBins * size, yBins * kCellHeight), cells);
    painter.restore();
}

QPair<int, int> BandSpan(TimeAxis& axis, int first, int last)
{
    const float a = axis.IndexToPixel(first);
    const float b = axis.IndexToPixel(last);
    const int x = TimeAxis::SafeTruncate(axis.GetStartPoint().x() + double(a));
    // The width comes from the untruncated ends, so it may differ from the distance between
    // truncated ones. With the start at x = 50 and ends at 10.6 and 20.4, x is 60 and the width 9,
    // not 10.
    const int width = TimeAxis::SafeTruncate(double(b) - double(a));
    return qMakePair(x, width);
}

void PaintLabelBands(QPainter& painter, const StudyLabelCollection* labels, TimeAxis& axis, int top, int height)
{
    if (!labels)
        return;
    for (int l = 0; l < labels->GetLabelCount(); ++l) {
        const StudyLabelInstance* label = labels->GetLabel(l);
        for (int s = 0; s < label->GetSectionCount(); ++s) {
            const QPair<int, int> section = label->GetSection(s);
            const QPair<int, int> span = BandSpan(axis, section.first, section.second);
            // Where bands overlap, the later one is painted over the earlier.
            painter.fillRect(QRect(span.first, top, span.second, height), label->GetColor());
        }
    }
}

bool SectionOfSelection(const PlotSelection& selection, TimeAxis& axis, int itemCount, QPair<int, int>& section)
{
    // On false the caller's section is left untouched.
    if (!selection.IsValid() || itemCount < 1)
        return false;
    int a = axis.PixelToIndex(float(selection.GetStart()));
    int b = axis.PixelToIndex(float(selection.GetEnd()));
    // A selection dragged from right to left arrives with its ends reversed.
    if (a > b)
        std::swap(a, b);
    // A drag beyond the data is cut to it: with 100 items, -5 and 130 become 0 and 99. The order
    // of the two survives the cut.
    a = std::max(0, std::min(a, itemCount - 1));
    b = std::max(0, std::min(b, itemCount - 1));
    section = qMakePair(a, b);
    return true;
}

QImage DensityImage(double* const* grid, int xSize, int ySize)
{
    if (!grid || xSize < 1 || ySize < 1)
        return QImage();
    QImage image(xSize, ySize, QImage::Format_ARGB32);
    const QRgb white = qRgba(255, 255, 255, 255);
    // Looked up once, since a column without values repeats it for each of its pixels.
    const QRgb none = DensityColor(std::nan(""));
    for (int y = 0; y < ySize; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < xSize; ++x) {
            const double v = grid[x][y];
            // NaN fails v > 0.0 just as 0 does, so the second test is what keeps a missing column
            // apart from an empty cell.
            line[x] = v > 0.0 ? DensityColor(v) : (std::isnan(v) ? none : white);
        }
    }
    return image;
}

QVector<QPolygonF> RiverOutlines(const double* maxima, const double* minima, int count, int leftPadding, int binSize,
                                 const VerticalAxis& axis)
{
    QVector<QPolygonF> outlines;
    if (!maxima || !minima || count < 1)
        return outlines;
    // The maxima alone decide where the gaps are; the minima are expected to be missing in the
    // same bins.
    ForRuns(maxima, count, [&](int first, int last) {
        QPolygonF outline;
        outline.reserve(2 * (last - first));
        for (int b = first; b < last; ++b)
            outline << QPointF(leftPadding + b * binSize, PixelY(axis, maxima[b]));
        // Going back from right to left keeps the outline from crossing itself: bins 2 to 4 give
        // the maxima of 2, 3, 4 and then the minima of 4, 3, 2. drawPolygon closes it from the
        // last point to the first.
        for (int b = last - 1; b >= first; --b)
            outline << QPointF(leftPadding + b * binSize, PixelY(axis, minima[b]));
        outlines.append(outline);
    });
    return outlines;
}

QVector<QPolygonF> SeriesLines(const double* values, int count, int leftPadding, int binSize, const VerticalAxis& axis)
{
    QVector<QPolygonF> lines;
    if (!values)
        return lines;
    // A count of 0 or less reports no run, so the result is simply empty.
    ForRuns(values, count, [&](int first, int last) {
        QPolygonF line;
        line.reserve(last - first);
        for (int b = first; b < last; ++b)
            line << QPointF(leftPadding + b * binSize, PixelY(axis, values[b]));
        lines.append(line);
    });
    return lines;
}

void DrawRiver(QPainter& painter, const double* maxima, const double* minima, const double* averages, int count,
               int leftPadding, int binSize, const VerticalAxis& axis)
{
    painter.setBrush(QBrush(Qt::blue));
    // The outline's edge takes whatever pen the caller has set; black is set only afterwards, for
    // the series.
    for (const QPolygonF& outline : RiverOutlines(maxima, minima, count, leftPadding, binSize, axis))
        DrawRiverOutline(painter, outline);
    // The brush and pen are not restored: the painter returns with no brush and a black pen.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black));
    if (count < 2)
        return;
    for (const double* series : {maxima, minima, averages})
        for (const QPolygonF& line : SeriesLines(series, count, leftPadding, binSize, axis))
            painter.drawPolyline(line);
}

namespace {

// Below this many points a single fill is cheap.
constexpr int kStripedPoints = 64;
// Coordinates this far off make Qt clip the outline before filling it.
constexpr double kPlainBound = 16384.0;

bool DrawsInStrips(const QPainter& painter, const QPolygonF& outline, double& left, double& right)
{
    // Strips are cut in whole device pixels from y = 0, which fits only if painter and device
    // coordinates are the same, so even a plain shift rules them out. An existing clip does too,
    // because each strip's setClipRect would replace it. The engine is tested for null before its
    // type is read.
    if (outline.size() < kStripedPoints || !painter.paintEngine()
        || painter.paintEngine()->type() != QPaintEngine::Raster || painter.hasClipping()
        || painter.deviceTransform().type() != QTransform::TxNone
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    left = right = outline.first().x();
    for (const QPointF& point : outline) {
        // Written as a negated comparison so that a NaN coordinate also fails and sends the
        // outline to the plain drawPolygon.
        if (!(std::abs(point.x()) < kPlainBound) || !(std::abs(point.y()) < kPlainBound))
            return false;
        left = std::min(left, point.x());
        right = std::max(right, point.x());
    }
    return true;
}

// Zone of x against a strip: -1 far left, 1 far right, 0 near or inside.
inline int Zone(double x, double farLeft, double farRight)
{
    return x <= farLeft ? -1 : (x >= farRight ? 1 : 0);
}

// The outline for the strip from x = from, width wide: every point but the
// inner ones of runs that lie all in one far zone.
void StripOutline(const QPolygonF& outline, int from, int width, QPolygonF& strip)
{
    // For the strip from 32 to 64 the far zones start at x = 29 and x = 67.
    const double farLeft = from - kStripMargin;
    const double farRight = from + width + kStripMargin;
    const int n = outline.size();
    strip.clear();
    // The polygon is closed, so the last point is the neighbour before the first, and the modulo
    // below makes the first the one after the last.
    int before = Zone(outline[n - 1].x(), farLeft, farRight);
    int here = Zone(outline[0].x(), farLeft, farRight);
    for (int i = 0; i < n; ++i) {
        const int after = Zone(outline[(i + 1) % n].x(), farLeft, farRight);
        // Of four successive points far to the left, the first and last stay, because one
        // neighbour of each lies in another zone, and the two between go. If every point lies in
        // one far zone none is kept, and the strip draws nothing.
        if (here == 0 || before != here || after != here)
            strip << outline[i];
        before = here;
        here = after;
    }
}

} // namespace

void DrawRiverOutline(QPainter& painter, const QPolygonF& outline)
{
    double left = 0.0;
    double right = 0.0;
    if (!DrawsInStrips(painter, outline, left, right)) {
        painter.drawPolygon(outline);
        return;
    }
    // The margin leaves room for the pen and the soft edge beyond the outermost points. An outline
    // from 50.4 to 149.2 gives 47 and 154, so strips start at 47, 79, 111 and 143.
    const int from = int(std::floor(left)) - kStripMargin;
    const int to = int(std::ceil(right)) + kStripMargin + 1;
    const int height = painter.device()->height();
    QPolygonF strip;
    strip.reserve(outline.size());
    // Restoring afterwards removes the strips' clip, so the caller's painter is unclipped again.
    painter.save();
    for (int x = from; x < to; x += kStripWidth) {
        StripOutline(outline, x, kStripWidth, strip);
        // Neighbouring clips share no pixel column. If they overlapped, half-covered edge pixels
        // would be blended twice and come out darker than from a single fill.
        painter.setClipRect(QRect(x, 0, kStripWidth, height));
        painter.drawPolygon(strip);
    }
    painter.restore();
}

QString NoValuesText(const QString& name)
{
    // The name is put in after translation, so the text looked up is the same for all columns.
    return QCoreApplication::translate("BinnedPlotPainter", "No values: every sample of %1 is missing.").arg(name);
}

void PaintNoValues(QPainter& painter, const QRectF& area, const QString& name)
{
    painter.save();
    painter.setPen(Qt::black);
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, NoValuesText(name));
    painter.restore();
}

void PaintGrid(QPainter& painter, int leftPadding, double left, double right, double top, double bottom, int height)
{
    painter.setPen(Qt::black);
    painter.setOpacity(0.2);
    // With padding 50 and right at 75.5 the lines stand at 50, 60 and 70.
    for (int x = leftPadding; x <= right; x += 10)
        painter.drawLine(QPointF(x, bottom), QPointF(x, top));
    // A height of 100 gives nine lines, from y = 9 to y = 89.
    for (int y = 9; y < height - 9; y += 10)
        painter.drawLine(QPointF(left, y), QPointF(right, y));
    // Opacity is set to 1, not to its earlier value, and the pen stays black; a caller using
    // another opacity has to set it again.
    painter.setOpacity(1.0);
}

} // namespace BinnedPlotPainter
