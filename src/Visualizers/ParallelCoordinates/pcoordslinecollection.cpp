// PCoordsLineCollection: its sets of lines, the brushed selection it reads
// from the axes, and which way a set is built (see pcoordslinecollectionwork.h
// for the other files).
#include "pcoordslinecollection.h"

#include "DataHandler/datareading.h"
#include "DataHandler/dataset.h"
#include "Visualizers/ParallelCoordinates/axis.h"
#include "Visualizers/ParallelCoordinates/axiscollection.h"
#include "Visualizers/ParallelCoordinates/pcoordslinecollectionwork.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

PCoordsLineCollection::Placement PCoordsLineCollection::Placement::Of(const Axis& axis, const double* column)
{
    Placement p;
    p.column = column;
    p.polar = axis.GetType() == Axis::Polar;
    p.minimum = axis.GetMinimum();
    p.span = axis.Span();
    if (p.polar) {
        p.count = 720;
    } else {
        p.top = axis.GetRect().y();
        p.height = axis.GetRect().height();
        p.count = qMax(1, int(std::lround(axis.GetRect().height())) + 1);
    }
    return p;
}

bool PCoordsLineCollection::Placement::operator==(const Placement& other) const
{
    // Bit for bit: a scale that is not a number still places like itself.
    auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    return column == other.column && polar == other.polar && same(minimum, other.minimum) && same(span, other.span)
           && same(top, other.top) && same(height, other.height) && count == other.count;
}

quint64 PCoordsLineCollection::NextRevision()
{
    static std::atomic<quint64> next{1};
    return ++next;
}

PCoordsLineCollection::PCoordsLineCollection()
    : m_Scratch(std::make_unique<BrushScratch>())
{
}

PCoordsLineCollection::~PCoordsLineCollection() = default;

DataReading PCoordsLineCollection::KeepAxisColumns() const
{
    // What a build or a brush reads: the columns of the axes, until the work
    // has returned (its dialog lets the event loop run).
    std::vector<int> columns;
    for (int p = 0; m_Axes && p < m_Axes->GetAxisCount(); ++p) {
        const Axis* axis = m_Axes->GetAxisAtPosition(p);
        if (axis && axis->GetAttributeID() >= 0)
            columns.push_back(axis->GetAttributeID());
    }
    return DataReading(m_DataSet, QString(), columns);
}

void PCoordsLineCollection::Clear()
{
    m_Revision = NextRevision();
    m_PartSet = nullptr;
    m_All.reset();
    m_Subsets.clear();
    m_Slots.clear();
    m_SlotRows = 0;
    ++m_SlotsStamp;
    m_SpareMarks.reset();
    m_SpareMarkCount = 0;
    m_Scratch = std::make_unique<BrushScratch>();
}

void PCoordsLineCollection::Generate(ProgressReporter* progress)
{
    // A brush's buffers, sized to the rows, serve the new layout too.
    std::unique_ptr<quint8[]> marks = m_All ? std::move(m_All->marks) : nullptr;
    const size_t markCount = marks ? m_All->markCount : 0;
    std::unique_ptr<BrushScratch> scratch = std::move(m_Scratch);
    Clear();
    m_SpareMarks = std::move(marks);
    m_SpareMarkCount = markCount;
    m_Scratch = std::move(scratch);
    m_Alpha = 0.1;
    m_Selection.clear();
    if (!m_DataSet || !m_Axes)
        return;
    const DataReading reading = KeepAxisColumns();
    ReadSelection();
    m_All = Build({{0, m_DataSet->GetItemCount()}}, progress);
    // What a brush of all rows writes is made now, while the view builds,
    // so that the first brush costs what the next ones do.
    if (m_All && m_All->bundled && !m_All->totals.empty() && !m_ReferenceMode) {
        SizeMarks(m_All.get(), true);
        SizeCounts(*m_All);
    }
}

PCoordsLineCollection::PlacedAxes PCoordsLineCollection::ReadAxes() const
{
    PlacedAxes placed;
    const int rows = m_DataSet->GetItemCount();
    for (int p = 0; p < m_Axes->GetAxisCount(); ++p) {
        const Axis* axis = m_Axes->GetAxisAtPosition(p);
        if (!axis || !axis->IsEnabled())
            continue;
        const int attribute = axis->GetAttributeID();
        if (attribute < 0 || attribute >= m_DataSet->GetAttributeCount()
            || m_DataSet->GetColumnLength(attribute) < rows)
            continue;
        placed.axes.push_back(axis);
        placed.placements.push_back(Placement::Of(*axis, m_DataSet->GetColumnData(attribute)));
    }
    return placed;
}

void PCoordsLineCollection::ReadSelection()
{
    const std::vector<SelectedAxis> before = std::move(m_Selection);
    m_Selection.clear();
    m_GrownFrom = m_SelectionStamp;
    m_GrownAxis = -1;
    m_SelectionStamp = ++m_LastSelectionStamp;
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
        const double* column = m_DataSet->GetColumnData(attribute);
        SelectedAxis selected{column, {}, Placement::Of(*axis, column)};
        for (int r = 0; r < axis->GetRangeCount(); ++r) {
            const QPointF* range = axis->GetRange(r);
            selected.ranges.emplace_back(qMin(range->x(), range->y()), qMax(range->x(), range->y()));
        }
        m_Selection.push_back(std::move(selected));
    }
    // A brush that added ranges to one axis that held some, and changed
    // nothing else, turns only rows in the added ranges.
    if (before.size() != m_Selection.size())
        return;
    int grown = -1;
    for (size_t a = 0; a < before.size(); ++a) {
        const SelectedAxis& was = before[a];
        const SelectedAxis& now = m_Selection[a];
        if (was.column != now.column || !(was.placement == now.placement))
            return;
        if (was.ranges == now.ranges)
            continue;
        if (grown >= 0 || was.ranges.empty() || was.ranges.size() >= now.ranges.size()
            || !std::equal(was.ranges.begin(), was.ranges.end(), now.ranges.begin()))
            return;
        grown = int(a);
    }
    m_GrownAxis = grown;
    m_GrownRanges = grown >= 0 ? before[size_t(grown)].ranges.size() : 0;
}

bool PCoordsLineCollection::UpdateSelection(ProgressReporter* progress)
{
    std::vector<SelectedAxis> selection = m_Selection;
    const quint64 stamp = m_SelectionStamp;
    const quint64 grownFrom = m_GrownFrom;
    const int grownAxis = m_GrownAxis;
    const size_t grownRanges = m_GrownRanges;
    const DataReading reading = KeepAxisColumns();
    m_Revision = NextRevision();
    ReadSelection();
    // The subsets are brought to the new selection when next asked for.
    if (!m_All || !m_All->bundled || Reselect(m_All.get(), progress))
        return true;
    // Cancelled: the selection before, under its own stamp (the sets made
    // for it are still for it).
    m_Selection = std::move(selection);
    m_SelectionStamp = stamp;
    m_GrownFrom = grownFrom;
    m_GrownAxis = grownAxis;
    m_GrownRanges = grownRanges;
    return false;
}

bool PCoordsLineCollection::RowSelected(int row) const
{
    for (const SelectedAxis& axis : m_Selection)
        if (!PCoordsInRanges(axis.column[row], axis.ranges))
            return false;
    return true;
}

std::unique_ptr<PCoordsLineCollection::LineSet>
PCoordsLineCollection::Build(const std::vector<std::pair<int, int>>& requested, ProgressReporter* progress)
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
    set->selectionStamp = m_SelectionStamp;
    const PlacedAxes placed = ReadAxes();
    if (set->rows <= m_ExactRowLimit) {
        set->lines.reserve(size_t(set->rows));
        for (const auto& range : ranges) {
            for (int row = range.first; row < range.second; ++row) {
                PCoordsLine line;
                line.ReserveCrossings(int(placed.axes.size()));
                for (size_t k = 0; k < placed.axes.size(); ++k) {
                    const double v = placed.placements[k].column[row];
                    line.AddCrossing(placed.axes[k]->GetEntryPoint(v), placed.axes[k]->GetExitPoint(v));
                }
                set->lines.push_back(line);
            }
        }
        return set;
    }
    set->bundled = true;
    bool fits = true; // a slot is kept in two bytes
    for (const Placement& placement : placed.placements)
        fits = fits && placement.count < int(kPCoordsNoSlot);
    if (!m_ReferenceMode && fits)
        BuildFromSlots(set.get(), placed, progress);
    else
        BuildPlacingRows(set.get(), placed);
    return set;
}

bool PCoordsLineCollection::Reselect(LineSet* set, ProgressReporter* progress)
{
    if (!set->bundled)
        return true;
    const PlacedAxes placed = ReadAxes();
    bool current = !m_ReferenceMode && set->slotsStamp == m_SlotsStamp && m_SlotRows == m_DataSet->GetItemCount()
                   && placed.placements.size() == m_Slots.size();
    for (size_t k = 0; current && k < m_Slots.size(); ++k)
        current = m_Slots[k].placement == placed.placements[k];
    if (current) {
        m_Recounting = true;
        const bool counted = CountSelection(set, placed, progress);
        m_Recounting = false;
        if (!counted)
            return false;
    } else {
        *set = std::move(*Build(set->ranges));
    }
    for (PCoordsLine& line : set->lines)
        line.SetAlpha(m_Alpha);
    return true;
}

void PCoordsLineCollection::SetLineAlpha(double alpha)
{
    m_Revision = NextRevision();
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
    if (m_Recounting) // painted while a brush recounts: as they were
        return found == m_Subsets.end() ? nullptr : found->second.get();
    if (found == m_Subsets.end()) {
        auto set = Build(ranges);
        for (PCoordsLine& line : set->lines)
            line.SetAlpha(m_Alpha);
        found = m_Subsets.emplace(ranges, std::move(set)).first;
    } else if (found->second->selectionStamp != m_SelectionStamp) {
        Reselect(found->second.get());
    }
    return found->second.get();
}

PCoordsLine* PCoordsLineCollection::GetLine(int row)
{
    if (!m_All || row < 0 || size_t(row) >= m_All->lines.size())
        return nullptr;
    // The line may be changed through it: the GL arrays are made again.
    m_All->glAlpha = -1.0;
    m_Revision = NextRevision();
    return &m_All->lines[size_t(row)];
}

int PCoordsLineCollection::GetLineCount() const
{
    return m_All ? int(m_All->lines.size()) : 0;
}
