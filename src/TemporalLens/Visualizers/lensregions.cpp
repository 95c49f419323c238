/*
 * Cuts a plot's width into up to three row ranges around a lens and works out how many columns
 * each gets and how wide they are. LensRegions sets rows, counts and positions but leaves the
 * edges empty; RegionEdges fills these from the view's mapping, and KeyOfRegion copies them, so
 * the calls have to come in that order. Nothing is kept between calls: all results travel in the
 * layout and the key.
 */
#include "lensregions.h"

#include "DataHandler/dataset.h"
#include "TemporalLens/temporaldatahelper.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <algorithm>
#include <utility>

int LensRegion::Columns() const
{
    return TemporalDataHelper::BinCount(binCount);
}

int LensRegion::ItemsPerColumn() const
{
    const int k = TemporalDataHelper::ItemsPerBin(last - first, binCount);
    return k < 2 ? 0 : k;
}

void RegionEdges(LensRegionLayout& layout, const std::function<double(int)>& xOf)
{
    for (LensRegion* region : {&layout.left, &layout.lens, &layout.right}) {
        // Without a lens the other two regions get an empty list, which also drops edges left from
        // an earlier use of the layout.
        const bool exists = region == &layout.left || layout.hasLens;
        region->edges = exists ? TemporalDataHelper::ColumnEdges(region->first, region->last, region->Columns(),
                                                                 region->xOffset, region->columnWidth, xOf)
                               : std::vector<int>();
    }
}

namespace {

// Pixels over a column width, as a float quotient; nothing when negative.
double SingleCount(double pixels, int columnWidth)
{
    const float count = float(pixels) / float(columnWidth);
    return count > 0.0f ? double(count) : 0.0;
}

} // namespace

LensRegionLayout LensRegions(int width, int leftPadding, int binSize, int lensColumnFactor, int items, int lensFirst,
                             int lensLast, double lensStart, double lensEnd)
{
    const int size = std::max(binSize, 1);
    const int rows = std::max(items, 0);
    LensRegionLayout layout;
    layout.hasLens = lensFirst >= 0 && lensLast >= 0;
    if (!layout.hasLens) {
        const int room = width - leftPadding;
        layout.left = {0, rows, room > 0 ? double(room / size) : 0.0, size, leftPadding, {}};
        return layout;
    }
    // Clamping comes before the swap: with 100 rows, a lens given as 120 and 80 becomes 80 .. 100,
    // which leaves the right context empty.
    int first = std::min(lensFirst, rows);
    int last = std::min(lensLast, rows);
    if (first > last)
        std::swap(first, last);
    const double start = std::min(lensStart, lensEnd);
    const double end = std::max(lensStart, lensEnd);
    const int lensWidth = size * std::max(lensColumnFactor, 1);
    // The ranges are half open and share their bounds, so no row is binned twice: row last already
    // belongs to the right context.
    layout.left = {0, first, SingleCount(start - leftPadding, size), size, leftPadding, {}};
    layout.lens = {first, last, SingleCount(end - start, lensWidth), lensWidth, TimeAxis::SafeTruncate(start), {}};
    layout.right = {last, rows, SingleCount(double(width) - end, size), size, TimeAxis::SafeTruncate(end), {}};
    // A context narrower than one column still shows its rows: in one
    // column as wide as the context.
    for (auto* context : {&layout.left, &layout.right}) {
        const double pixels = context == &layout.left ? start - leftPadding : double(width) - end;
        // At a bin size of 20, 11 pixels give a count of 0.55 and so no whole column; two or more
        // rows there then share one column 11 pixels wide.
        if (context->Columns() == 0 && context->last - context->first > 1 && pixels >= 1.0) {
            context->binCount = 1.0;
            context->columnWidth = TimeAxis::SafeTruncate(pixels);
        }
    }
    return layout;
}

bool LensRegionKey::operator==(const LensRegionKey& other) const
{
    return data == other.data && revision == other.revision && attribute == other.attribute && rows == other.rows
           && edges == other.edges;
}

LensRegionKey KeyOfRegion(const DataSet* data, int attribute, const LensRegion& region)
{
    LensRegionKey key;
    if (!data)
        return key;
    key.data = data;
    key.revision = data->GetRevision();
    key.attribute = attribute;
    const bool readable = attribute >= 0 && attribute < data->GetAttributeCount() && data->GetColumnData(attribute);
    key.rows = readable ? std::min(data->GetItemCount(), data->GetColumnLength(attribute)) : 0;
    key.edges = region.edges;
    return key;
}
