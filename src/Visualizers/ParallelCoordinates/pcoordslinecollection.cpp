#include "pcoordslinecollection.h"

#include "CutHandler/cutcollection.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "Visualizers/ParallelCoordinates/axis.h"
#include "Visualizers/ParallelCoordinates/axiscollection.h"

#include <QOpenGLFunctions_2_0>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace {

// Where rows meet an axis, quantised to what the pixels can show: the pixel
// row of a line-shaped axis, the half-degree of a polar one.
struct PCoordsSlots
{
    const Axis* axis = nullptr;
    bool polar = false;
    float top = 0.0f;
    int count = 1;

    explicit PCoordsSlots(const Axis* a)
        : axis(a)
        , polar(a->GetType() == Axis::Polar)
    {
        if (polar) {
            count = 720;
        } else {
            top = float(a->GetRect().y());
            count = qMax(1, int(std::lround(a->GetRect().height())) + 1);
        }
    }
    // -1 for a value that cannot be placed (not finite).
    int Slot(float value) const
    {
        if (!std::isfinite(value))
            return -1;
        if (polar) {
            const float degrees = (value - axis->GetMinimum()) * 365.0f / axis->Span();
            if (!std::isfinite(degrees))
                return -1;
            float wrapped = std::fmod(degrees, 360.0f);
            if (wrapped < 0.0f)
                wrapped += 360.0f;
            return int(std::lround(wrapped * 2.0f)) % count;
        }
        const float y = axis->ValueHeight(value);
        if (!std::isfinite(y))
            return -1;
        // Clamped before rounding: a value far off the scale stays an int.
        return int(std::lround(qBound(0.0f, y - top, float(count - 1))));
    }
    // The place of a (possibly fractional, when slots were merged) slot.
    QPointF Point(double slot, bool exit) const
    {
        if (polar) {
            const double a = slot * 0.5 * 0.017453277;
            const QPointF c = static_cast<const PolarAxis*>(axis)->Centre();
            const double r = double(static_cast<const PolarAxis*>(axis)->Radius());
            return QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        }
        // The x of an entry or exit does not depend on the value.
        const QPointF at = exit ? axis->GetExitPoint(axis->GetMinimum()) : axis->GetEntryPoint(axis->GetMinimum());
        return QPointF(at.x(), double(top) + slot);
    }
};

// Halves the slots on both sides of a pair's counts, adding up the cells
// that fall together.
void PCoordsHalve(std::vector<quint32>* counts, int leftCount, int rightCount)
{
    if (counts->empty())
        return;
    const int l = (leftCount + 1) / 2;
    const int r = (rightCount + 1) / 2;
    std::vector<quint32> merged(size_t(l) * size_t(r), 0);
    for (int i = 0; i < leftCount; ++i)
        for (int j = 0; j < rightCount; ++j)
            merged[size_t(i / 2) * size_t(r) + size_t(j / 2)] += (*counts)[size_t(i) * size_t(rightCount) + size_t(j)];
    counts->swap(merged);
}

// Merges neighbouring slots two by two on both sides until at most 'budget'
// cells are occupied in 'counts' and 'faint' together ('faint' may be
// empty); returns the merge factor (slots per merged slot).
int PCoordsCoarsen(std::vector<quint32>* counts, std::vector<quint32>* faint, int* leftCount, int* rightCount,
                   size_t budget)
{
    int factor = 1;
    for (;;) {
        size_t occupied = 0;
        for (size_t c = 0; c < counts->size(); ++c)
            occupied += ((*counts)[c] != 0 || (!faint->empty() && (*faint)[c] != 0)) ? 1 : 0;
        if (occupied <= budget || (*leftCount <= 1 && *rightCount <= 1))
            return factor;
        PCoordsHalve(counts, *leftCount, *rightCount);
        PCoordsHalve(faint, *leftCount, *rightCount);
        *leftCount = (*leftCount + 1) / 2;
        *rightCount = (*rightCount + 1) / 2;
        factor *= 2;
    }
}

// Rows outside the brushed ranges are drawn grey at this share of the
// opacity their lines would have.
constexpr double kPCoordsFaintShare = 0.25;

double PCoordsBundleAlpha(double alpha, quint32 count)
{
    return 1.0 - std::pow(1.0 - qBound(0.0, alpha, 1.0), double(count));
}

} // namespace

PCoordsLineCollection::PCoordsLineCollection() = default;

PCoordsLineCollection::~PCoordsLineCollection() = default;

void PCoordsLineCollection::Clear()
{
    m_All.reset();
    m_Subsets.clear();
}

void PCoordsLineCollection::Generate()
{
    Clear();
    m_Alpha = 0.1;
    m_Selection.clear();
    if (!m_DataSet || !m_Axes)
        return;
    ReadSelection();
    m_All = Build({{0, m_DataSet->GetItemCount()}});
}

void PCoordsLineCollection::ReadSelection()
{
    m_Selection.clear();
    if (!m_DataSet || !m_Axes)
        return;
    const int rows = m_DataSet->GetItemCount();
    for (int p = 0; p < m_Axes->GetAxisCount(); ++p) {
        const Axis* axis = m_Axes->GetAxisAtPosition(p);
        if (!axis || !axis->IsEnabled() || axis->GetRangeCount() == 0)
            continue;
        const int attribute = axis->GetAttributeID();
        if (attribute < 0 || attribute >= m_DataSet->GetAttributeCount()
            || m_DataSet->GetColumnLength(attribute) < rows)
            continue;
        SelectedAxis selected{m_DataSet->GetColumnData(attribute), {}};
        for (int r = 0; r < axis->GetRangeCount(); ++r) {
            const QPointF* range = axis->GetRange(r);
            selected.ranges.emplace_back(qMin(range->x(), range->y()), qMax(range->x(), range->y()));
        }
        m_Selection.push_back(std::move(selected));
    }
}

void PCoordsLineCollection::UpdateSelection()
{
    ReadSelection();
    if (m_All && m_All->bundled)
        m_All = Build(m_All->ranges);
    for (auto it = m_Subsets.begin(); it != m_Subsets.end();) {
        if (it->second->bundled)
            it = m_Subsets.erase(it);
        else
            ++it;
    }
}

bool PCoordsLineCollection::RowSelected(int row) const
{
    for (const SelectedAxis& axis : m_Selection) {
        // As drawn: the value in single precision.
        const double v = double(float(axis.column[row]));
        bool inside = false;
        for (const auto& range : axis.ranges) {
            if (range.first <= v && v <= range.second) {
                inside = true;
                break;
            }
        }
        if (!inside)
            return false;
    }
    return true;
}

std::unique_ptr<PCoordsLineCollection::LineSet>
PCoordsLineCollection::Build(const std::vector<std::pair<int, int>>& requested) const
{
    auto set = std::make_unique<LineSet>();
    const int rows = m_DataSet->GetItemCount();
    std::vector<std::pair<int, int>> ranges;
    for (const auto& range : requested) {
        const int from = qBound(0, range.first, rows);
        const int to = qBound(0, range.second, rows);
        if (from < to) {
            ranges.emplace_back(from, to);
            set->rows += to - from;
        }
    }
    set->ranges = ranges;
    set->fullRows = set->rows;
    std::vector<const Axis*> axes;
    std::vector<const double*> columns;
    for (int p = 0; p < m_Axes->GetAxisCount(); ++p) {
        const Axis* axis = m_Axes->GetAxisAtPosition(p);
        if (!axis || !axis->IsEnabled())
            continue;
        const int attribute = axis->GetAttributeID();
        if (attribute < 0 || attribute >= m_DataSet->GetAttributeCount()
            || m_DataSet->GetColumnLength(attribute) < rows)
            continue;
        axes.push_back(axis);
        columns.push_back(m_DataSet->GetColumnData(attribute));
    }
    if (set->rows <= m_ExactRowLimit) {
        set->lines.reserve(size_t(set->rows));
        for (const auto& range : ranges) {
            for (int row = range.first; row < range.second; ++row) {
                PCoordsLine line;
                for (size_t k = 0; k < axes.size(); ++k) {
                    const float v = float(columns[k][row]);
                    line.AddCrossing(axes[k]->GetEntryPoint(v), axes[k]->GetExitPoint(v));
                }
                set->lines.push_back(line);
            }
        }
        return set;
    }
    set->bundled = true;
    // With ranges brushed, which rows pass: one pass over the rows, then
    // each pair of axes counts the passing and the other rows apart.
    const bool selecting = !m_Selection.empty();
    std::vector<quint8> pass;
    if (selecting) {
        pass.assign(size_t(rows), 0);
        qint64 passed = 0;
        for (const auto& range : ranges) {
#pragma omp parallel for schedule(static) reduction(+ : passed)
            for (int row = range.first; row < range.second; ++row) {
                const bool in = RowSelected(row);
                pass[size_t(row)] = in ? 1 : 0;
                passed += in ? 1 : 0;
            }
        }
        set->fullRows = passed;
    }
    for (size_t k = 0; k + 1 < axes.size(); ++k) {
        const PCoordsSlots left(axes[k]);
        const PCoordsSlots right(axes[k + 1]);
        const size_t cells = size_t(left.count) * size_t(right.count);
        std::vector<quint32> counts(cells, 0);
        std::vector<quint32> faint(selecting ? cells : 0, 0);
        const double* a = columns[k];
        const double* b = columns[k + 1];
        for (const auto& range : ranges) {
#pragma omp parallel
            {
                // Passing rows in the first half, the others in the second.
                std::vector<quint32> local(selecting ? 2 * cells : cells, 0);
#pragma omp for schedule(static)
                for (int row = range.first; row < range.second; ++row) {
                    const int s1 = left.Slot(float(a[row]));
                    const int s2 = right.Slot(float(b[row]));
                    if (s1 >= 0 && s2 >= 0) {
                        const size_t cell = size_t(s1) * size_t(right.count) + size_t(s2);
                        ++local[selecting && !pass[size_t(row)] ? cells + cell : cell];
                    }
                }
#pragma omp critical
                {
                    for (size_t c = 0; c < cells; ++c)
                        counts[c] += local[c];
                    if (selecting)
                        for (size_t c = 0; c < cells; ++c)
                            faint[c] += local[cells + c];
                }
            }
        }
        int leftSlots = left.count;
        int rightSlots = right.count;
        const int factor = PCoordsCoarsen(&counts, &faint, &leftSlots, &rightSlots, kMaxBundlesPerPair);
        // A merged slot stands at the middle of the slots it holds.
        const double middle = (factor - 1) / 2.0;
        auto addBundles = [&](const std::vector<quint32>& cellCounts, bool full) {
            for (size_t c = 0; c < cellCounts.size(); ++c) {
                if (cellCounts[c] == 0)
                    continue;
                const int s1 = int(c / size_t(rightSlots));
                const int s2 = int(c % size_t(rightSlots));
                set->bundles.push_back(
                    {QLineF(left.Point(s1 * factor + middle, true), right.Point(s2 * factor + middle, false)),
                     cellCounts[c], full});
            }
        };
        addBundles(counts, true);
        addBundles(faint, false);
        set->slotPixels = qMax(set->slotPixels, factor);
    }
    return set;
}

void PCoordsLineCollection::SetLineAlpha(double alpha)
{
    m_Alpha = alpha;
    auto apply = [alpha](LineSet* set) {
        if (set)
            for (PCoordsLine& line : set->lines)
                line.SetAlpha(alpha);
    };
    apply(m_All.get());
    for (auto& subset : m_Subsets)
        apply(subset.second.get());
}

PCoordsLineCollection::LineSet* PCoordsLineCollection::GetRows(const std::vector<std::pair<int, int>>& ranges)
{
    if (!m_All)
        return nullptr;
    auto found = m_Subsets.find(ranges);
    if (found == m_Subsets.end()) {
        auto set = Build(ranges);
        for (PCoordsLine& line : set->lines)
            line.SetAlpha(m_Alpha);
        found = m_Subsets.emplace(ranges, std::move(set)).first;
    }
    return found->second.get();
}

PCoordsLine* PCoordsLineCollection::GetLine(int row)
{
    if (!m_All || row < 0 || size_t(row) >= m_All->lines.size())
        return nullptr;
    return &m_All->lines[size_t(row)];
}

int PCoordsLineCollection::GetLineCount() const
{
    return m_All ? int(m_All->lines.size()) : 0;
}

void PCoordsLineCollection::PaintSet(QPainter& painter, const LineSet& set) const
{
    if (!set.bundled) {
        if (m_Selection.empty()) {
            for (const PCoordsLine& line : set.lines)
                line.Paint(painter);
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
        for (const PCoordsLine* line : full)
            line->Paint(painter);
        m_FullRowsPainted = qint64(full.size());
        return;
    }
    // One opacity per count: lines of equal count go out together, the
    // faint ones first. Bundles already stand on whole pixels: drawn without
    // antialiasing.
    std::map<std::pair<bool, quint32>, QVector<QLineF>> byCount;
    for (const Bundle& bundle : set.bundles)
        byCount[{bundle.full, bundle.count}].append(bundle.line);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Merged ends stand for slotPixels pixels: the lines are as wide, so the
    // picture keeps no gaps between them.
    for (const auto& group : byCount) {
        const bool full = group.first.first;
        painter.setPen(QPen(full ? Qt::black : Qt::gray, set.slotPixels));
        const double alpha = PCoordsBundleAlpha(m_Alpha, group.first.second);
        painter.setOpacity(full ? alpha : alpha * kPCoordsFaintShare);
        painter.drawLines(group.second);
    }
    painter.restore();
    m_FullRowsPainted = set.fullRows;
}

void PCoordsLineCollection::PaintSetGL(QOpenGLFunctions_2_0* gl, LineSet& set) const
{
    gl->glDisable(GL_DEPTH_TEST);
    gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl->glEnable(GL_BLEND);
    if (!set.bundled) {
        // Rows outside brushed ranges are left out here.
        size_t index = 0;
        for (const auto& range : set.ranges)
            for (int row = range.first; row < range.second && index < set.lines.size(); ++row, ++index)
                if (m_Selection.empty() || RowSelected(row))
                    set.lines[index].PaintGL(gl);
    } else {
        // Vertex and colour arrays, made once per opacity.
        if (set.glAlpha != m_Alpha || set.glVertices.size() != 4 * set.bundles.size()) {
            set.glVertices.clear();
            set.glColours.clear();
            for (const Bundle& bundle : set.bundles) {
                set.glVertices.insert(set.glVertices.end(), {float(bundle.line.x1()), float(bundle.line.y1()),
                                                             float(bundle.line.x2()), float(bundle.line.y2())});
                const double alpha = PCoordsBundleAlpha(m_Alpha, bundle.count);
                const float a = float(bundle.full ? alpha : alpha * kPCoordsFaintShare);
                const float g = bundle.full ? 0.0f : 0.5f;
                set.glColours.insert(set.glColours.end(), {g, g, g, a, g, g, g, a});
            }
            set.glAlpha = m_Alpha;
        }
        // Bundles stand on whole pixels: no line smoothing (as in the painter).
        const GLboolean smooth = gl->glIsEnabled(GL_LINE_SMOOTH);
        gl->glDisable(GL_LINE_SMOOTH);
        gl->glEnableClientState(GL_VERTEX_ARRAY);
        gl->glEnableClientState(GL_COLOR_ARRAY);
        gl->glVertexPointer(2, GL_FLOAT, 0, set.glVertices.data());
        gl->glColorPointer(4, GL_FLOAT, 0, set.glColours.data());
        gl->glLineWidth(float(set.slotPixels));
        gl->glDrawArrays(GL_LINES, 0, GLsizei(2 * set.bundles.size()));
        gl->glLineWidth(1.0f);
        gl->glDisableClientState(GL_COLOR_ARRAY);
        gl->glDisableClientState(GL_VERTEX_ARRAY);
        if (smooth)
            gl->glEnable(GL_LINE_SMOOTH);
    }
    gl->glDisable(GL_BLEND);
    gl->glEnable(GL_DEPTH_TEST);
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
