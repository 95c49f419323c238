#ifndef LENSREGIONS_H
#define LENSREGIONS_H

#include <QtGlobal>
#include <functional>
#include <vector>

class DataSet;

// How a lens view over binned columns cuts its plot area: the context left
// of the lens, the lens and the context right of it, each binned on its own
// (so each has its own scale) into columns of its own width. Without a lens
// one region spans the whole area.
struct LensRegion
{
    // The rows binned: first .. last - 1.
    int first = 0;
    int last = 0;
    // The bin count handed to the binning, which truncates it.
    double binCount = 0.0;
    // Width of one column in pixels, and x of the first column.
    int columnWidth = 1;
    int xOffset = 0;

    // The rows of each column (TemporalDataHelper::ColumnEdges): those the
    // view's lens axis draws in it, every row of the region in one; empty
    // until RegionEdges lays them out.
    std::vector<int> edges;

    // Whole columns, and the rows a column holds at the least (0 when one
    // would hold fewer than two).
    int Columns() const;
    int ItemsPerColumn() const;
};

struct LensRegionLayout
{
    bool hasLens = false;
    // The whole area without a lens; else the context left of the lens.
    LensRegion left;
    LensRegion lens;
    LensRegion right;
};

// The regions of a plot width pixels wide whose columns start at the left
// padding. lensFirst and lensLast are the lens's rows (a lens counts while
// both are 0 or more), lensStart and lensEnd its edge pixels; lens columns
// are lensColumnFactor times the bin size wide, context columns the bin size.
// Counts are taken as the views have always taken them: the context and lens
// counts from the edge pixels in single precision, the whole-width count by
// integer division. A lens whose ends were left the other way round counts
// ordered; rows are kept inside 0 .. items. A context of at least a pixel
// that holds rows but is narrower than a column gets one column of its own
// width.
LensRegionLayout LensRegions(int width, int leftPadding, int binSize, int lensColumnFactor, int items, int lensFirst,
                             int lensLast, double lensStart, double lensEnd);

// The columns of every region of the layout laid out over the rows: the rows
// of a column are those xOf (the x at which the view's lens axis draws a row)
// puts in it.
void RegionEdges(LensRegionLayout& layout, const std::function<double(int)>& xOf);

// What the binned values of a region depend on: the column read (data
// set, its revision, attribute, readable rows) and the columns laid over it
// (their rows, as the region's edges give them). Regions with equal keys
// bin to the same values bit for bit: a lens change that leaves a region's
// columns on the same rows leaves its bins as they were, so a view bins
// again only the regions whose key changed. The default key matches no
// binned region.
struct LensRegionKey
{
    const DataSet* data = nullptr;
    quint64 revision = 0;
    int attribute = -1;
    int rows = 0;
    std::vector<int> edges;

    bool operator==(const LensRegionKey& other) const;
    bool operator!=(const LensRegionKey& other) const { return !(*this == other); }
};

// The key of a region of an attribute's column (the default key without a
// data set).
LensRegionKey KeyOfRegion(const DataSet* data, int attribute, const LensRegion& region);

#endif // LENSREGIONS_H
