// The painting of PCoordsLineCollection: bundles of a set with QPainter
// (on every core where that gives the same pixels: wide pens band by band,
// one-pixel pens pair by pair on separate pictures) and with OpenGL, and the
// lines of a data set's segments.
#include "pcoordslinecollection.h"

#include "CutHandler/cutcollection.h"
#include "CutHandler/cutsegment.h"
#include "Visualizers/ParallelCoordinates/axis.h"
#include "Visualizers/ParallelCoordinates/axiscollection.h"
#include "Visualizers/ParallelCoordinates/pcoordswidelines.h"

#include <QOpenGLFunctions_2_0>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <omp.h>

namespace {

// Rows outside the brushed ranges are drawn grey at this share of the
// opacity their lines would have.
constexpr double kPCoordsFaintShare = 0.25;

double PCoordsBundleAlpha(double alpha, quint32 count)
{
    return 1.0 - std::pow(1.0 - qBound(0.0, alpha, 1.0), double(count));
}

// What painting a set's bundles keeps from one picture to the next, on each
// thread that paints: memory taken afresh for every picture costs more than
// the work done in it.
struct PCoordsPaintBuffers
{
    std::vector<quint64> keys;
    std::vector<size_t> order;
    std::vector<size_t> sorted;
    std::vector<QLineF> lines;
    std::vector<PCoordsWideLines::Run> runs;
};

PCoordsPaintBuffers& PCoordsBuffers()
{
    thread_local PCoordsPaintBuffers buffers;
    return buffers;
}

// Bundles [from, to) of a set by kind (faint first) and count, in bundle
// order where both are equal, into buffers.order: a stable sort, by the 33
// bits of the key eleven at a time (a round where every key has the same
// digits is left out). 'earlier': with std::stable_sort, as the earlier way
// did.
void PCoordsOrderByKind(const PCoordsLineCollection::LineSet& set, size_t from, size_t to, bool earlier,
                        PCoordsPaintBuffers* buffers)
{
    const size_t n = to - from;
    std::vector<size_t>& order = buffers->order;
    order.resize(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = from + i;
    if (earlier) {
        auto key = [&set](size_t i) { return std::make_pair(set.bundles[i].full, set.bundles[i].count); };
        std::stable_sort(order.begin(), order.end(), [&key](size_t a, size_t b) { return key(a) < key(b); });
        return;
    }
    std::vector<quint64>& keys = buffers->keys;
    keys.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const PCoordsLineCollection::Bundle& bundle = set.bundles[from + i];
        keys[i] = (quint64(bundle.full ? 1 : 0) << 32) | bundle.count;
    }
    std::vector<size_t>& sorted = buffers->sorted;
    sorted.resize(n);
    constexpr int kDigitBits = 11;
    constexpr size_t kDigits = size_t(1) << kDigitBits;
    size_t starts[kDigits];
    for (int shift = 0; shift < 33; shift += kDigitBits) {
        std::fill(starts, starts + kDigits, 0);
        for (size_t i = 0; i < n; ++i)
            ++starts[size_t(keys[i] >> shift) & (kDigits - 1)];
        if (std::find(starts, starts + kDigits, n) != starts + kDigits)
            continue;
        size_t at = 0;
        for (size_t& start : starts) {
            const size_t count = start;
            start = at;
            at += count;
        }
        for (size_t i = 0; i < n; ++i)
            sorted[starts[size_t(keys[order[i] - from] >> shift) & (kDigits - 1)]++] = order[i];
        order.swap(sorted);
    }
}

// Bundles [from, to) of a set in the order they are painted, in runs of
// one pen (buffers.runs over buffers.lines): one opacity per count, lines
// of equal count together, the faint ones first (in bundle order within a
// run). Merged ends stand for slotPixels pixels: the lines are as wide, so
// the picture keeps no gaps between them.
void PCoordsBundleRuns(const PCoordsLineCollection::LineSet& set, size_t from, size_t to, double lineAlpha,
                       bool earlier, PCoordsPaintBuffers* buffers)
{
    PCoordsOrderByKind(set, from, to, earlier, buffers);
    const std::vector<size_t>& order = buffers->order;
    auto key = [&set](size_t i) { return std::make_pair(set.bundles[i].full, set.bundles[i].count); };
    std::vector<QLineF>& lines = buffers->lines;
    lines.resize(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        lines[i] = set.bundles[order[i]].line;
    std::vector<PCoordsWideLines::Run>& runs = buffers->runs;
    runs.clear();
    for (size_t start = 0; start < order.size();) {
        const auto group = key(order[start]);
        size_t end = start + 1;
        while (end < order.size() && key(order[end]) == group)
            ++end;
        const bool full = group.first;
        const double alpha = PCoordsBundleAlpha(lineAlpha, group.second);
        PCoordsWideLines::Run run;
        run.lines = lines.data() + start;
        run.count = end - start;
        run.colour = QColor(full ? Qt::black : Qt::gray);
        run.width = set.slotPixels;
        run.opacity = full ? alpha : alpha * kPCoordsFaintShare;
        runs.push_back(run);
        start = end;
    }
}

// Paints bundles [from, to) of a set with the painter, run by run ('earlier':
// put in order the earlier way).
void PCoordsPaintBundles(QPainter& painter, const PCoordsLineCollection::LineSet& set, size_t from, size_t to,
                         double lineAlpha, bool earlier)
{
    PCoordsPaintBuffers& buffers = PCoordsBuffers();
    PCoordsBundleRuns(set, from, to, lineAlpha, earlier, &buffers);
    for (const PCoordsWideLines::Run& run : buffers.runs) {
        painter.setPen(QPen(run.colour, run.width));
        painter.setOpacity(run.opacity);
        painter.drawLines(run.lines, int(run.count));
    }
}

// The picture a painter paints on, as an image to paint into and draw back
// with PCoordsPutBack: only a raster picture painted unclipped and
// untransformed is read back and written again exactly. Null otherwise.
QImage PCoordsTakePicture(QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !painter.deviceTransform().isIdentity()
        || painter.hasClipping() || painter.compositionMode() != QPainter::CompositionMode_SourceOver
        || painter.testRenderHint(QPainter::Qt4CompatiblePainting))
        return QImage();
    QPaintDevice* device = painter.device();
    QImage base;
    if (device->devType() == QInternal::Image)
        base = static_cast<QImage*>(device)->copy();
    else if (device->devType() == QInternal::Pixmap)
        base = static_cast<QPixmap*>(device)->toImage(); // its own (written through bits(), it detaches)
    if (base.isNull()
        || (base.format() != QImage::Format_RGB32 && base.format() != QImage::Format_ARGB32_Premultiplied))
        return QImage();
    return base;
}

void PCoordsPutBack(QPainter& painter, const QImage& picture)
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setOpacity(1.0);
    painter.drawImage(0, 0, picture);
    painter.restore();
}

// Paints the bundles of a set drawn with pens wider than a pixel on every
// core, each core blending every line into rows of its own
// (PCoordsWideLines), to the pixels of PCoordsPaintBundles. False (nothing
// painted) where the pens are a pixel wide (the painter draws those another
// way), the painter does not allow it or this Qt paints otherwise.
bool PCoordsPaintWide(QPainter& painter, const PCoordsLineCollection::LineSet& set, double lineAlpha)
{
    if (set.slotPixels < 2 || set.bundles.empty() || !PCoordsWideLines::MatchesPainter())
        return false;
    QImage picture = PCoordsTakePicture(painter);
    if (picture.isNull())
        return false;
    PCoordsPaintBuffers& buffers = PCoordsBuffers();
    PCoordsBundleRuns(set, 0, set.bundles.size(), lineAlpha, false, &buffers);
    if (!PCoordsWideLines::Paint(&picture, buffers.runs))
        return false;
    PCoordsPutBack(painter, picture);
    return true;
}

// Paints the bundles of a set on every core, to the same pixels as
// PCoordsPaintBundles. A pixel's colour depends on the order of the lines
// over it, and a line must be drawn whole (the painter draws a clipped wide
// line a little differently). But the lines of a pair of axes only reach the
// columns between them, so picture j gets the lines of pairs j and j + 1 in
// the order of the whole, and each column is taken from a picture that holds
// every line that reaches it. False (nothing painted) where the painter or
// the layout does not allow it: then the caller paints on one thread.
bool PCoordsPaintPairsApart(QPainter& painter, const PCoordsLineCollection::LineSet& set, double lineAlpha)
{
    const int pairs = int(set.pairStarts.size());
    if (pairs < 2 || omp_get_max_threads() < 2 || set.bundles.empty())
        return false;
    QImage base = PCoordsTakePicture(painter);
    if (base.isNull())
        return false;
    // The columns each pair's lines may touch: their ends, the pen and its
    // square caps, and a pixel of rounding either side.
    const int width = base.width();
    const double reach = set.slotPixels + 2.0;
    std::vector<int> source(size_t(width), -1); // the picture of each column; -1: no line reaches it
    std::vector<int> reached(size_t(width), 0);
    for (int k = 0; k < pairs; ++k) {
        const size_t from = set.pairStarts[size_t(k)];
        const size_t to = k + 1 < pairs ? set.pairStarts[size_t(k + 1)] : set.bundles.size();
        if (from == to)
            continue;
        double left = set.bundles[from].line.x1();
        double right = left;
        for (size_t i = from; i < to; ++i) {
            const QLineF& line = set.bundles[i].line;
            left = qMin(left, qMin(line.x1(), line.x2()));
            right = qMax(right, qMax(line.x1(), line.x2()));
        }
        if (!std::isfinite(left) || !std::isfinite(right))
            return false;
        const int first = int(qBound(0.0, std::floor(left - reach), double(width)));
        const int last = int(qBound(-1.0, std::ceil(right + reach), double(width - 1)));
        for (int x = first; x <= last; ++x) {
            const size_t c = size_t(x);
            if (reached[c] == 0)
                source[c] = qMin(k, pairs - 2);
            else if (reached[c] == 1 && source[c] == k - 1)
                source[c] = k - 1; // pairs k - 1 and k: picture k - 1
            else
                return false; // lines of pairs that share no picture meet here
            ++reached[c];
        }
    }
    std::vector<QImage> pictures(size_t(pairs - 1));
    std::vector<bool> used(pictures.size(), false);
    for (int c : source)
        if (c >= 0)
            used[size_t(c)] = true;
#pragma omp parallel for schedule(dynamic, 1)
    for (int j = 0; j < pairs - 1; ++j) {
        if (!used[size_t(j)])
            continue;
        pictures[size_t(j)] = base.copy();
        QPainter local(&pictures[size_t(j)]);
        local.setRenderHint(QPainter::Antialiasing, false);
        const size_t to = j + 2 < pairs ? set.pairStarts[size_t(j + 2)] : set.bundles.size();
        PCoordsPaintBundles(local, set, set.pairStarts[size_t(j)], to, lineAlpha, false);
    }
    for (int y = 0; y < base.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(base.scanLine(y));
        for (int x = 0; x < width;) {
            const int j = source[size_t(x)];
            int end = x + 1;
            while (end < width && source[size_t(end)] == j)
                ++end;
            if (j >= 0) {
                const auto* from = reinterpret_cast<const QRgb*>(pictures[size_t(j)].constScanLine(y));
                std::copy(from + x, from + end, line + x);
            }
            x = end;
        }
    }
    PCoordsPutBack(painter, base);
    return true;
}

// Paints lines as PCoordsLine::Paint paints each in turn, with one
// drawLines per run of lines of one opacity and colour (in pieces of at most
// kPieces lines): the painter draws each line of a call on its own, as it
// would one line a call, so the pixels are those of a call per row.
class PCoordsLineBatch
{
public:
    explicit PCoordsLineBatch(QPainter& painter)
        : m_Painter(painter)
    {
    }
    ~PCoordsLineBatch() { Flush(); }
    PCoordsLineBatch(const PCoordsLineBatch&) = delete;
    PCoordsLineBatch& operator=(const PCoordsLineBatch&) = delete;

    void Add(const PCoordsLine& line)
    {
        // A line without two crossings sets neither opacity nor pen.
        if (line.GetCrossingCount() < 2)
            return;
        if (!m_Open || line.GetAlpha() != m_Alpha || line.GetColor() != m_Colour) {
            Flush();
            m_Open = true;
            m_Alpha = line.GetAlpha();
            m_Colour = line.GetColor();
        }
        line.ForEachPiece([this](const QPointF& from, const QPointF& to) {
            m_Pieces.emplace_back(from, to);
            if (m_Pieces.size() >= kPieces)
                Draw();
        });
    }
    void Flush()
    {
        if (!m_Open)
            return;
        Draw();
        m_Open = false;
    }

private:
    static constexpr size_t kPieces = size_t(1) << 16;
    void Draw()
    {
        m_Painter.setOpacity(m_Alpha);
        m_Painter.setPen(m_Colour);
        if (!m_Pieces.empty())
            m_Painter.drawLines(m_Pieces.data(), int(m_Pieces.size()));
        m_Pieces.clear();
    }

    QPainter& m_Painter;
    std::vector<QLineF> m_Pieces;
    bool m_Open = false;
    double m_Alpha = 0.0;
    QColor m_Colour;
};

} // namespace

void PCoordsLineCollection::PaintSet(QPainter& painter, const LineSet& set) const
{
    if (!set.bundled) {
        if (m_Selection.empty()) {
            if (m_ReferenceMode) {
                for (const PCoordsLine& line : set.lines)
                    line.Paint(painter);
            } else {
                PCoordsLineBatch batch(painter);
                for (const PCoordsLine& line : set.lines)
                    batch.Add(line);
            }
            m_FullRowsPainted = qint64(set.lines.size());
            return;
        }
        // The rows outside the ranges first, faint and in one batch; the
        // selected ones over them as usual.
        QVector<QLineF> faint;
        std::vector<const PCoordsLine*> full;
        size_t index = 0;
        for (const auto& range : set.ranges) {
            for (int row = range.first; row < range.second && index < set.lines.size(); ++row, ++index) {
                const PCoordsLine& line = set.lines[index];
                if (RowSelected(row))
                    full.push_back(&line);
                else
                    faint += line.Pieces();
            }
        }
        painter.save();
        painter.setOpacity(m_Alpha * kPCoordsFaintShare);
        painter.setPen(Qt::gray);
        painter.drawLines(faint);
        painter.restore();
        if (m_ReferenceMode) {
            for (const PCoordsLine* line : full)
                line->Paint(painter);
        } else {
            PCoordsLineBatch batch(painter);
            for (const PCoordsLine* line : full)
                batch.Add(*line);
        }
        m_FullRowsPainted = qint64(full.size());
        return;
    }
    // Bundles already stand on whole pixels: drawn without antialiasing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (m_ReferenceMode || (!PCoordsPaintWide(painter, set, m_Alpha) && !PCoordsPaintPairsApart(painter, set, m_Alpha)))
        PCoordsPaintBundles(painter, set, 0, set.bundles.size(), m_Alpha, m_ReferenceMode);
    painter.restore();
    m_FullRowsPainted = set.fullRows;
}

void PCoordsLineCollection::PrepareSetGL(LineSet& set) const
{
    if (!set.bundled) {
        // The pieces of the rows drawn (rows outside brushed ranges are left
        // out here), in row order, made once per selection and opacity; a
        // run of rows of one opacity is one draw, the same lines in the
        // same order as a batch per row.
        if (set.glAlpha == m_Alpha && set.glStamp == m_SelectionStamp)
            return;
        set.glVertices.clear();
        set.glRuns.clear();
        set.glVertices.reserve(set.lines.empty() ? 0 : 4 * set.lines.size() * size_t(set.lines.front().GetCrossingCount()));
        size_t index = 0;
        for (const auto& range : set.ranges) {
            for (int row = range.first; row < range.second && index < set.lines.size(); ++row, ++index) {
                const PCoordsLine& line = set.lines[index];
                if (line.GetCrossingCount() < 2 || !(m_Selection.empty() || RowSelected(row)))
                    continue;
                const float alpha = float(line.GetAlpha());
                const size_t first = set.glVertices.size() / 2;
                line.ForEachPiece([&set](const QPointF& from, const QPointF& to) {
                    set.glVertices.insert(set.glVertices.end(),
                                          {float(from.x()), float(from.y()), float(to.x()), float(to.y())});
                });
                const size_t count = set.glVertices.size() / 2 - first;
                if (count == 0)
                    continue;
                if (!set.glRuns.empty() && set.glRuns.back().alpha == alpha)
                    set.glRuns.back().count += count;
                else
                    set.glRuns.push_back({alpha, first, count});
            }
        }
        set.glAlpha = m_Alpha;
        set.glStamp = m_SelectionStamp;
        return;
    }
    // Vertex and colour arrays, made once per opacity: the faint bundles
    // first, so that the rows outside the brushed ranges lie under the ones
    // that pass, as the painter draws them.
    if (set.glAlpha == m_Alpha && set.glVertices.size() == 4 * set.bundles.size())
        return;
    set.glVertices.clear();
    set.glColours.clear();
    set.glVertices.reserve(4 * set.bundles.size());
    set.glColours.reserve(8 * set.bundles.size());
    for (const bool full : {false, true}) {
        for (const Bundle& bundle : set.bundles) {
            if (bundle.full != full)
                continue;
            set.glVertices.insert(set.glVertices.end(), {float(bundle.line.x1()), float(bundle.line.y1()),
                                                         float(bundle.line.x2()), float(bundle.line.y2())});
            const double alpha = PCoordsBundleAlpha(m_Alpha, bundle.count);
            const float a = float(full ? alpha : alpha * kPCoordsFaintShare);
            const float g = full ? 0.0f : 0.5f;
            set.glColours.insert(set.glColours.end(), {g, g, g, a, g, g, g, a});
        }
    }
    set.glAlpha = m_Alpha;
}

// Lines are numbered over the set's GL arrays (two vertices each), so a
// part is a range of vertices: GL_LINES draws each line on its own, and the
// lines of several draws in order give the fragments, and the blending, of
// one draw.
void PCoordsLineCollection::DrawSetGL(QOpenGLFunctions_2_0* gl, const LineSet& set, size_t first,
                                      size_t count) const
{
    const size_t lines = set.glVertices.size() / 4;
    if (first >= lines || count == 0)
        return;
    const size_t from = 2 * first;
    const size_t to = 2 * qMin(lines, first + count);
    gl->glDisable(GL_DEPTH_TEST);
    gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl->glEnable(GL_BLEND);
    if (!set.bundled) {
        gl->glEnableClientState(GL_VERTEX_ARRAY);
        gl->glVertexPointer(2, GL_FLOAT, 0, set.glVertices.data());
        for (const LineSet::GLRun& run : set.glRuns) {
            const size_t begin = qMax(from, run.first);
            const size_t end = qMin(to, run.first + run.count);
            if (begin >= end)
                continue;
            gl->glColor4f(0, 0, 0, run.alpha);
            gl->glDrawArrays(GL_LINES, GLint(begin), GLsizei(end - begin));
        }
        gl->glDisableClientState(GL_VERTEX_ARRAY);
    } else {
        // Bundles stand on whole pixels: no line smoothing (as in the painter).
        const GLboolean smooth = gl->glIsEnabled(GL_LINE_SMOOTH);
        gl->glDisable(GL_LINE_SMOOTH);
        gl->glEnableClientState(GL_VERTEX_ARRAY);
        gl->glEnableClientState(GL_COLOR_ARRAY);
        gl->glVertexPointer(2, GL_FLOAT, 0, set.glVertices.data());
        gl->glColorPointer(4, GL_FLOAT, 0, set.glColours.data());
        gl->glLineWidth(float(set.slotPixels));
        gl->glDrawArrays(GL_LINES, GLint(from), GLsizei(to - from));
        gl->glLineWidth(1.0f);
        gl->glDisableClientState(GL_COLOR_ARRAY);
        gl->glDisableClientState(GL_VERTEX_ARRAY);
        if (smooth)
            gl->glEnable(GL_LINE_SMOOTH);
    }
    gl->glDisable(GL_BLEND);
    gl->glEnable(GL_DEPTH_TEST);
}

void PCoordsLineCollection::PaintSetGL(QOpenGLFunctions_2_0* gl, LineSet& set) const
{
    if (!set.bundled && m_ReferenceMode) {
        gl->glDisable(GL_DEPTH_TEST);
        gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl->glEnable(GL_BLEND);
        // Rows outside brushed ranges are left out here.
        size_t index = 0;
        for (const auto& range : set.ranges)
            for (int row = range.first; row < range.second && index < set.lines.size(); ++row, ++index)
                if (m_Selection.empty() || RowSelected(row))
                    set.lines[index].PaintGL(gl);
        gl->glDisable(GL_BLEND);
        gl->glEnable(GL_DEPTH_TEST);
        return;
    }
    PrepareSetGL(set);
    DrawSetGL(gl, set, 0, set.glVertices.size() / 4);
}

size_t PCoordsLineCollection::BeginGLParts(bool focus, int from, int to)
{
    m_PartSet = nullptr;
    if (!m_All || (focus && (from == -1 || to == -1)))
        return 0;
    LineSet* set = focus ? GetRows({{qMax(from, 0), to}}) : m_All.get();
    if (!set || (!set->bundled && m_ReferenceMode))
        return 0;
    PrepareSetGL(*set);
    m_PartSet = set;
    return set->glVertices.size() / 4;
}

size_t PCoordsLineCollection::PaintGLPart(QOpenGLFunctions_2_0* gl, size_t first, size_t count)
{
    if (!m_PartSet)
        return 0;
    const size_t lines = m_PartSet->glVertices.size() / 4;
    if (first >= lines)
        return 0;
    DrawSetGL(gl, *m_PartSet, first, count);
    return qMin(count, lines - first);
}

void PCoordsLineCollection::PaintGL(QOpenGLFunctions_2_0* gl)
{
    if (m_All)
        PaintSetGL(gl, *m_All);
}

void PCoordsLineCollection::PaintGLFocus(QOpenGLFunctions_2_0* gl, int from, int to)
{
    if (!m_All || from == -1 || to == -1)
        return;
    if (LineSet* set = GetRows({{qMax(from, 0), to}}))
        PaintSetGL(gl, *set);
}

void PCoordsLineCollection::Paint(QPainter& painter)
{
    m_FullRowsPainted = 0;
    if (m_All)
        PaintSet(painter, *m_All);
}

void PCoordsLineCollection::PaintSegments(QPainter& painter, CutCollection* cuts, int state)
{
    m_FullRowsPainted = 0;
    if (!m_All || !cuts)
        return;
    std::vector<std::pair<int, int>> ranges;
    for (int i = 0; i < cuts->GetSegmentCount(); ++i) {
        const CutSegment* segment = cuts->GetSegment(i);
        if (int(segment->GetState()) == state)
            ranges.emplace_back(segment->GetStart(), segment->GetEnd());
    }
    if (const LineSet* set = GetRows(ranges))
        PaintSet(painter, *set);
}
