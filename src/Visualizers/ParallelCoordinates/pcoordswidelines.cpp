// Wide lines on every core, to the pixels of QPainter's raster engine: each
// line becomes the pieces of rows the engine fills for it, then each core
// blends every piece that reaches its band of rows, in the order of the
// lines.
#include "pcoordswidelines.h"

#include "Visualizers/ParallelCoordinates/pcoordskernels.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QRgba64>
#include <QtDebug>
#include <QtMath>
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <omp.h>

namespace {

// The engine's fixed-point x: 16 bits of fraction.
using Fixed = qint32;

Fixed ToFixed(double value)
{
    const double scaled = value * 65536.;
    if (scaled > double(INT_MAX))
        return INT_MAX;
    if (scaled < double(INT_MIN))
        return -INT_MAX;
    return Fixed(scaled);
}

// value + step * times, wrapping as the engine's int sums do.
Fixed Step(Fixed value, Fixed step, int times)
{
    return Fixed(quint32(value) + quint32(step) * quint32(times));
}

double SafeDivide(double x, double y)
{
    if (y == 0)
        return x > 0 ? 1e20 : -1e20;
    return x / y;
}

// Whether two coordinates fall within a 64th of a pixel.
bool Within64th(double a, double b)
{
    return int((b - a) * 64.) == 0;
}

QPointF SnapTo64th(const QPointF& p)
{
    return QPointF(std::floor(p.x() * 64) * (1 / qreal(64)), std::floor(p.y() * 64) * (1 / qreal(64)));
}

// The pieces of the lines one core turned, in line order, cut at the
// bands of rows the cores blend: bands[b] gets the rows of band b.
class Outliner
{
public:
    Outliner(const QRect& image, int bandRows, std::vector<PCoordsPiece>* bands)
        : m_Clip(image)
        , m_BandRows(bandRows)
        , m_Bands(bands)
    {
    }

    // A line of a pen 'width' wide, the way QPainter strokes a line of a
    // solid pen wider than a pixel: a point becomes a short level line.
    void Stroke(const QLineF& line, double width, quint32 pen)
    {
        m_Pen = pen;
        if (line.p1() == line.p2()) {
            const QPointF p = line.p1();
            const QLineF level(QPointF(p.x() - width * 0.5, p.y()), QPointF(p.x() + width * 0.5, p.y()));
            Fill(level.p1(), level.p2(), width / level.length(), false);
            return;
        }
        Fill(line.p1(), line.p2(), width / line.length(), true);
    }

private:
    void Add(int top, int bottom, Fixed left, Fixed right, Fixed leftStep, Fixed rightStep)
    {
        for (int band = top / m_BandRows; band <= bottom / m_BandRows; ++band) {
            const int from = qMax(top, band * m_BandRows);
            const int to = qMin(bottom, (band + 1) * m_BandRows - 1);
            m_Bands[band].push_back(PCoordsPiece{from, to, Step(left, leftStep, from - top),
                                                 Step(right, rightStep, from - top), leftStep, rightStep, m_Pen});
        }
    }

    // The rows from 'y' to 'next' (brought into the image) between two
    // edges; 'y' and the edges move on past them.
    void Rows(int* y, int* next, Fixed* left, Fixed* right, Fixed leftStep, Fixed rightStep)
    {
        const int ny = qMin(*next + 1, m_Clip.top());
        if (*y < ny) {
            *left = Step(*left, leftStep, ny - *y);
            *right = Step(*right, rightStep, ny - *y);
            *y = ny;
        }
        if (*next > m_Clip.bottom())
            *next = m_Clip.bottom();
        if (*y <= *next) {
            Add(*y, *next, *left, *right, leftStep, rightStep);
            const int rows = *next - *y + 1;
            *left = Step(*left, leftStep, rows);
            *right = Step(*right, rightStep, rows);
            *y = *next + 1;
        }
    }

    // 'width' is relative to the length of a -> b.
    void Fill(const QPointF& a, const QPointF& b, qreal width, bool squareCap)
    {
        if (a == b || !(width > 0.0) || m_Clip.isEmpty())
            return;
        QPointF pa = a;
        QPointF pb = b;
        if (squareCap) {
            const QPointF delta = pb - pa;
            pa -= (0.5f * width) * delta;
            pb += (0.5f * width) * delta;
        }
        if (!ClipToImage(a, b, width, &pa, &pb))
            return;
        {
            const QPointF d0 = a - b;
            const qreal w0 = d0.x() * d0.x() + d0.y() * d0.y();
            const QPointF d = pa - pb;
            const qreal w = d.x() * d.x() + d.y() * d.y();
            if (w == 0)
                return;
            width *= qSqrt(w0 / w);
        }
        if (Within64th(pa.y(), pb.y())) {
            // A level line is filled as an upright one of the same box.
            const qreal x = (pa.x() + pb.x()) * 0.5f;
            const qreal dx = qAbs(pb.x() - pa.x()) * 0.5f;
            const qreal y = pa.y();
            const qreal dy = width * dx;
            pa = QPointF(x, y - dy);
            pb = QPointF(x, y + dy);
            width = 1 / width;
        }
        if (Within64th(pa.x(), pb.x()))
            FillUpright(pa, pb, width);
        else
            FillSlanted(pa, pb, width);
    }

    // Cuts a -> b (already extended to pa -> pb) to the image and the reach
    // of the pen; false when nothing of it is left.
    bool ClipToImage(const QPointF& a, const QPointF& b, qreal width, QPointF* pa, QPointF* pb) const
    {
        const QPointF offs = QPointF(qAbs(b.y() - a.y()), qAbs(b.x() - a.x())) * width * 0.5;
        const QRectF clip(m_Clip.topLeft() - offs, m_Clip.bottomRight() + QPoint(1, 1) + offs);
        if (clip.contains(*pa) && clip.contains(*pb))
            return true;
        qreal t1 = 0;
        qreal t2 = 1;
        const qreal o[2] = {pa->x(), pa->y()};
        const qreal d[2] = {pb->x() - pa->x(), pb->y() - pa->y()};
        const qreal low[2] = {clip.left(), clip.top()};
        const qreal high[2] = {clip.right(), clip.bottom()};
        for (int i = 0; i < 2; ++i) {
            if (d[i] == 0) {
                if (o[i] <= low[i] || o[i] >= high[i])
                    return false;
                continue;
            }
            const qreal dInverse = 1 / d[i];
            qreal tLow = (low[i] - o[i]) * dInverse;
            qreal tHigh = (high[i] - o[i]) * dInverse;
            if (tLow > tHigh)
                qSwap(tLow, tHigh);
            if (t1 < tLow)
                t1 = tLow;
            if (t2 > tHigh)
                t2 = tHigh;
            if (t1 >= t2)
                return false;
        }
        const QPointF from = *pa;
        const QPointF to = *pb;
        *pa = from + (to - from) * t1;
        *pb = from + (to - from) * t2;
        return true;
    }

    void FillUpright(QPointF pa, QPointF pb, qreal width)
    {
        if (pa.y() > pb.y())
            qSwap(pa, pb);
        const qreal dy = pb.y() - pa.y();
        const qreal halfWidth = 0.5f * width * dy;
        qreal left = pa.x() - halfWidth;
        qreal right = pa.x() + halfWidth;
        left = qBound(qreal(m_Clip.left()), left, qreal(m_Clip.right() + 1));
        right = qBound(qreal(m_Clip.left()), right, qreal(m_Clip.right() + 1));
        pa.ry() = qBound(qreal(m_Clip.top()), pa.y(), qreal(m_Clip.bottom() + 1));
        pb.ry() = qBound(qreal(m_Clip.top()), pb.y(), qreal(m_Clip.bottom() + 1));
        if (Within64th(left, right) || Within64th(pa.y(), pb.y()))
            return;
        const int top = int(pa.y() + 0.5f);
        const int bottom = pb.y() < 0.5f ? -1 : int(pb.y() - 0.5f);
        const int first = int(left + 0.5f);
        const int last = right < 0.5f ? -1 : int(right - 0.5f);
        if (last >= first && top <= bottom)
            Add(top, bottom, Fixed(quint32(first) << 16), Fixed(quint32(last) << 16), 0, 0);
    }

    void FillSlanted(QPointF pa, QPointF pb, qreal width)
    {
        if (pa.y() > pb.y())
            qSwap(pa, pb);
        QPointF delta = pb - pa;
        delta *= 0.5f * width;
        const QPointF perp(delta.y(), -delta.x());
        QPointF top;
        QPointF left;
        QPointF right;
        QPointF bottom;
        if (pa.x() < pb.x()) {
            top = pa + perp;
            left = pa - perp;
            right = pb + perp;
            bottom = pb - perp;
        } else {
            top = pa - perp;
            left = pb - perp;
            right = pa + perp;
            bottom = pb + perp;
        }
        top = SnapTo64th(top);
        bottom = SnapTo64th(bottom);
        left = SnapTo64th(left);
        right = SnapTo64th(right);

        const QPointF topLeftEdge = left - top;
        const QPointF topRightEdge = right - top;
        const QPointF bottomLeftEdge = bottom - left;
        const QPointF bottomRightEdge = bottom - right;
        const qreal topLeftSlope = SafeDivide(topLeftEdge.x(), topLeftEdge.y());
        const qreal bottomLeftSlope = SafeDivide(bottomLeftEdge.x(), bottomLeftEdge.y());
        const qreal topRightSlope = SafeDivide(topRightEdge.x(), topRightEdge.y());
        const qreal bottomRightSlope = SafeDivide(bottomRightEdge.x(), bottomRightEdge.y());
        const Fixed topLeftStep = ToFixed(topLeftSlope);
        const Fixed topRightStep = ToFixed(topRightSlope);
        const Fixed bottomLeftStep = ToFixed(bottomLeftSlope);
        const Fixed bottomRightStep = ToFixed(bottomRightSlope);

        // The rows of the four corners, and where the edges cross the
        // middle of the first row each edge fills.
        int iTop = int(top.y() + 0.5f);
        int iLeft = left.y() < 0.5f ? -1 : int(left.y() - 0.5f);
        int iRight = right.y() < 0.5f ? -1 : int(right.y() - 0.5f);
        int iBottom = bottom.y() < 0.5f ? -1 : int(bottom.y() - 0.5f);
        int iMiddle = qMin(iLeft, iRight);
        Fixed leftAbove = ToFixed(top.x() + 0.5f + (iTop + 0.5f - top.y()) * topLeftSlope);
        Fixed leftBelow = ToFixed(left.x() + 0.5f + (iLeft + 1.5f - left.y()) * bottomLeftSlope);
        Fixed rightAbove = ToFixed(top.x() - 0.5f + (iTop + 0.5f - top.y()) * topRightSlope);
        Fixed rightBelow = ToFixed(right.x() - 0.5f + (iRight + 1.5f - right.y()) * bottomRightSlope);

        // From the top corner to the higher side corner, past it to the
        // other, then to the bottom corner.
        int y = iTop;
        Rows(&y, &iMiddle, &leftAbove, &rightAbove, topLeftStep, topRightStep);
        Rows(&y, &iRight, &leftBelow, &rightAbove, bottomLeftStep, topRightStep);
        Rows(&y, &iLeft, &leftAbove, &rightBelow, topLeftStep, bottomRightStep);
        Rows(&y, &iBottom, &leftBelow, &rightBelow, bottomLeftStep, bottomRightStep);
    }

    QRect m_Clip;
    int m_BandRows;
    std::vector<PCoordsPiece>* m_Bands;
    quint32 m_Pen = 0;
};

// A pen's colour as the engine blends it at the painter's opacity.
PCoordsBlendPen PenOf(const QColor& colour, double opacity, bool* visible)
{
    const int intOpacity = int(qBound(0.0, opacity, 1.0) * 256);
    const QRgba64 rgba = colour.rgba64();
    const QRgba64 faded = QRgba64::fromRgba64(rgba.red(), rgba.green(), rgba.blue(),
                                              quint16((uint(rgba.alpha()) * uint(intOpacity)) >> 8));
    const QRgba64 premultiplied = faded.premultiplied();
    *visible = !premultiplied.isTransparent();
    const quint32 argb = premultiplied.toArgb32();
    return PCoordsBlendPen{argb, 255u - qAlpha(argb)};
}

// The awkward lines MatchesPainter draws: crossing the image's edges,
// level, upright, nearly so, points and very long ones, pens 2 to 8 wide.
std::vector<QLineF> CheckLines(const QSize& size)
{
    std::vector<QLineF> lines;
    unsigned state = 12345u;
    auto next = [&state](int range) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % unsigned(range));
    };
    for (int i = 0; i < 160; ++i) {
        const double x1 = next(4 * (size.width() + 30)) / 4.0 - 15;
        const double y1 = next(4 * (size.height() + 30)) / 4.0 - 15;
        double x2 = next(4 * (size.width() + 30)) / 4.0 - 15;
        double y2 = next(4 * (size.height() + 30)) / 4.0 - 15;
        switch (i % 8) {
        case 1: y2 = y1; break;
        case 2: x2 = x1; break;
        case 3: y2 = y1 + 1.0 / 128; break;
        case 4: x2 = x1 + 1.0 / 100; break;
        case 5:
            x2 = x1;
            y2 = y1;
            break;
        default: break;
        }
        lines.emplace_back(x1, y1, x2, y2);
    }
    lines.emplace_back(-5000.5, 3.25, 5000.0, size.height() - 2.0);
    lines.emplace_back(2.0, -4000.0, size.width() - 3.5, 4000.0);
    lines.emplace_back(0.0, 0.0, size.width(), size.height());
    return lines;
}

bool CheckAgainstPainter(QImage::Format format)
{
    const QSize size(83, 67);
    QImage base(size, format);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            base.setPixel(x, y,
                          qRgba((x * 7) & 255, (y * 11) & 255, (x * y) & 255,
                                format == QImage::Format_RGB32 ? 255 : 255 - ((x + y) & 127)));
    if (format != QImage::Format_RGB32)
        base = base.convertToFormat(format);
    const std::vector<QLineF> lines = CheckLines(size);
    const QColor colours[3] = {QColor(Qt::black), QColor(Qt::gray), QColor(10, 200, 30, 128)};
    const double widths[5] = {2.0, 3.0, 4.0, 8.0, 2.5};
    const double opacities[5] = {0.1, 0.025, 0.5, 1.0, 0.0};
    std::vector<PCoordsWideLines::Run> runs;
    const size_t perRun = 8;
    for (size_t start = 0, k = 0; start < lines.size(); start += perRun, ++k) {
        PCoordsWideLines::Run run;
        run.lines = lines.data() + start;
        run.count = qMin(perRun, lines.size() - start);
        run.colour = colours[k % 3];
        run.width = widths[k % 5];
        run.opacity = opacities[(k / 3) % 5];
        runs.push_back(run);
    }
    QImage painted = base.copy();
    {
        QPainter painter(&painted);
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const PCoordsWideLines::Run& run : runs) {
            painter.setPen(QPen(run.colour, run.width));
            painter.setOpacity(run.opacity);
            painter.drawLines(run.lines, int(run.count));
        }
    }
    QImage ours = base.copy();
    return PCoordsWideLines::PaintUnchecked(&ours, runs) && ours == painted;
}

} // namespace

namespace PCoordsWideLines {

bool MatchesPainter()
{
    static const bool matches = [] {
        const bool same =
            CheckAgainstPainter(QImage::Format_RGB32) && CheckAgainstPainter(QImage::Format_ARGB32_Premultiplied);
        // The view then paints its wide lines with QPainter on one thread:
        // the same picture, much slower. Said once, where it is decided.
        if (!same)
            qDebug() << "Wide lines differ from QPainter's pixels here; they are painted with QPainter";
        return same;
    }();
    return matches;
}

bool Paint(QImage* image, const std::vector<Run>& runs)
{
    return MatchesPainter() && PaintUnchecked(image, runs);
}

bool PaintUnchecked(QImage* image, const std::vector<Run>& runs, Blending blending)
{
    if (!image || image->isNull()
        || (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied))
        return false;
    // The fixed-point x holds 15 bits of whole pixels.
    if (image->width() > 16384 || image->height() > 16384)
        return false;
    // Where each run's lines start in the order of all; a pen that shows
    // nothing draws nothing.
    std::vector<PCoordsBlendPen> pens;
    std::vector<size_t> starts;
    size_t lineCount = 0;
    for (const Run& run : runs) {
        if (!(run.width > 1.0) || !std::isfinite(run.width))
            return false;
        for (size_t i = 0; i < run.count; ++i) {
            const QLineF& line = run.lines[i];
            if (!std::isfinite(line.x1()) || !std::isfinite(line.y1()) || !std::isfinite(line.x2())
                || !std::isfinite(line.y2()))
                return false;
        }
        bool visible = false;
        pens.push_back(PenOf(run.colour, run.opacity, &visible));
        starts.push_back(lineCount);
        if (visible)
            lineCount += run.count;
    }
    starts.push_back(lineCount);
    // Every line into pieces, a share of the lines on each core, cut at the
    // bands of rows each core then blends as it comes free. The pieces are
    // kept from one picture to the next, so that their memory is not taken
    // afresh each time.
    const QRect whole(QPoint(0, 0), image->size());
    const int threads = qMax(1, omp_get_max_threads());
    const int chunks = lineCount < 4096 ? 1 : threads * 4;
    const int rows = image->height();
    const int bandRows = qMax(4, rows / (threads * 8));
    const int bands = (rows + bandRows - 1) / bandRows;
    thread_local std::vector<std::vector<PCoordsPiece>> kept;
    if (kept.size() < size_t(chunks) * size_t(bands))
        kept.resize(size_t(chunks) * size_t(bands));
    std::vector<PCoordsPiece>* pieces = kept.data(); // the painting thread's, shared with the cores
#pragma omp parallel for schedule(dynamic, 1)
    for (int c = 0; c < chunks; ++c) {
        const size_t from = lineCount * size_t(c) / size_t(chunks);
        const size_t to = lineCount * size_t(c + 1) / size_t(chunks);
        std::vector<PCoordsPiece>* out = pieces + size_t(c) * size_t(bands);
        for (int b = 0; b < bands; ++b)
            out[b].clear();
        Outliner outliner(whole, bandRows, out);
        size_t r = size_t(std::upper_bound(starts.begin(), starts.end(), from) - starts.begin()) - 1;
        for (size_t i = from; i < to; ++i) {
            while (i >= starts[r + 1])
                ++r;
            const Run& run = runs[r];
            outliner.Stroke(run.lines[i - starts[r]], run.width, quint32(r));
        }
    }
    const bool widest = blending == Blending::Widest;
    uchar* bits = image->bits(); // detached here, before the cores write into it
    const qsizetype stride = image->bytesPerLine();
    const int width = image->width();
    // Lines crowd some rows (those a brush leads every passing line to):
    // the bands with the most pieces go first, so that no core is left with
    // a heavy band at the end.
    std::vector<std::pair<size_t, int>> heaviest(static_cast<size_t>(bands));
    for (int b = 0; b < bands; ++b) {
        size_t count = 0;
        for (int c = 0; c < chunks; ++c)
            count += pieces[size_t(c) * size_t(bands) + size_t(b)].size();
        heaviest[size_t(b)] = {count, b};
    }
    std::sort(heaviest.begin(), heaviest.end(), std::greater<>());
#pragma omp parallel for schedule(dynamic, 1)
    for (int i = 0; i < bands; ++i)
        PCoordsKernels::BlendBand(bits, stride, width, pieces + heaviest[size_t(i)].second, chunks, bands, pens,
                                  widest);
    return true;
}

} // namespace PCoordsWideLines
