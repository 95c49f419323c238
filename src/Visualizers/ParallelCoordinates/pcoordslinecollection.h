#ifndef PCOORDSLINECOLLECTION_H
#define PCOORDSLINECOLLECTION_H

#include "DataHandler/datareading.h"

#include <QLineF>
#include <QVector>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Visualizers/ParallelCoordinates/pcoordsline.h"

class Axis;
class AxisCollection;
class CutCollection;
class DataSet;
class ProgressReporter;
class QOpenGLFunctions_2_0;
class QPainter;

// The polylines of a parallel-coordinates view, one per row through every
// enabled axis in display order, drawn at one opacity (0.1 after every
// generation).
//
// While the rows drawn fit kExactRowLimit each is its own polyline. Beyond
// that the rows outnumber what the pixels can show: between two neighbouring
// axes every row is counted into the pixel where it leaves the left axis and
// the pixel where it enters the right one (the half-degree on a polar axis),
// and each such pair of pixels is drawn once at the opacity of as many
// overlapping lines, 1 - (1 - alpha)^count. Every row counts, the picture is
// that of all rows to the pixel (to a few pixels when the pairs are too many
// to draw quickly, kMaxBundlesPerPair), and the work is one pass over the
// rows per pair of axes (on every core) plus one line per bundle.
//
// Value ranges brushed on the axes narrow the picture: while any enabled axis
// holds ranges, a row is drawn in full only when its value on every enabled
// axis that holds ranges lies inside one of that axis's ranges (bounds
// included); the other rows are drawn faint and grey, under the selected
// ones. Bundles are made apart for the two kinds, so a full bundle counts
// only the rows that pass.
//
// A row's slot on an axis does not change when another axis is brushed. So a
// bundled set places every row on every enabled axis once per Generate (two
// bytes a row and axis, kept by the collection) and counts all rows per pair
// of slots once (kept by the set). A brush then finds the rows that pass (on
// a line-shaped axis from the slots: only rows in the slots at a range's ends
// read their values, each on the ranges that end there) and counts the
// fewest of the passing rows, the other rows and the rows the brush turned
// (against the passing rows' counts the set keeps from the brush before);
// the rest of each bundle follows from the totals. The bundles, and so the
// picture, are those of placing every row anew. Bundles drawn with wide
// pens are painted on every core, each core blending every line into a band
// of rows of its own (PCoordsWideLines), to the pixels of painting them all
// with QPainter on one thread.
class PCoordsLineCollection
{
public:
    // A polyline per row costs the GL view a smoothed line per piece, which
    // a software OpenGL (no graphics card, a virtual machine, a remote
    // desktop) draws many times slower than a bundle: up to this many rows
    // the lines of all rows take about as long as the bundles of any number.
    static constexpr int kExactRowLimit = 6000;
    // Between two axes at most this many bundles: beyond it neighbouring
    // pixels are merged two by two (the ends then stand for 2, 4, ... pixels).
    static constexpr size_t kMaxBundlesPerPair = 12000;
    // A brush lists up to this many changed rows per thread while marking;
    // beyond, it counts from the marks.
    static constexpr size_t kChangeListRows = size_t(1) << 18;
    // Rows counted between two reports of a Generate's progress.
    static constexpr int kProgressRows = 1 << 22;
    // About how long a brush's recount works between two reports to its
    // progress, in milliseconds.
    static constexpr double kSliceMs = 20.0;

    // The lines of a set of rows, exact or bundled.
    struct Bundle
    {
        QLineF line;
        quint32 count;
        bool full = true; // false: rows outside the brushed ranges
    };
    struct LineSet
    {
        qint64 rows = 0;
        bool bundled = false;
        std::vector<std::pair<int, int>> ranges; // the rows, clamped, in order
        qint64 fullRows = 0;                     // bundled: rows that pass the selection
        std::vector<PCoordsLine> lines;          // exact: one per row, in row order
        std::vector<Bundle> bundles;             // bundled: one per occupied pixel pair
        int slotPixels = 1;                      // bundled: pixels a bundle's ends stand for
        std::vector<size_t> pairStarts;          // bundled: each pair of axes' first bundle
        // Bundled from kept slots: all rows per pair of slots for each pair
        // of neighbouring axes (left slot x right slots + right slot), the
        // slots they were counted from and the selection the bundles are for.
        std::vector<std::vector<quint32>> totals;
        quint64 slotsStamp = 0;
        quint64 selectionStamp = 0;
        // Bundled from kept slots, while ranges are brushed: each row's mark
        // in the order of 'ranges' (bit 0: passes; bit 1: passed at the count
        // before) and the counts of the passing rows per pair of slots (as
        // 'totals'), so that the next brush counts only the rows it changed.
        std::unique_ptr<quint8[]> marks; // markCount, not zeroed: each brush writes them all
        size_t markCount = 0;
        std::vector<std::vector<quint32>> passing;
        bool passingKept = false;
        quint64 marksStamp = 0; // the selection they stand for
        // The bundles as GL arrays, for the opacity they were made for.
        // Exact: the pieces of the rows drawn, in runs of one opacity, for
        // the opacity and the selection (glStamp) they were made for.
        std::vector<float> glVertices;
        std::vector<float> glColours;
        double glAlpha = -1.0;
        struct GLRun
        {
            float alpha;
            size_t first; // vertices
            size_t count;
        };
        std::vector<GLRun> glRuns;
        quint64 glStamp = 0;
    };

    PCoordsLineCollection();
    ~PCoordsLineCollection();

    void SetDataSet(DataSet* data) { m_DataSet = data; }
    void SetAxisCollection(AxisCollection* axes) { m_Axes = axes; }
    // Rebuilds every polyline; every line gets the opacity 0.1. Takes the
    // brushed ranges as they stand on the axes. A bundled build tells
    // `progress` (may be null) how far it got, once per axis whose rows it
    // placed and once per kProgressRows rows it counted, so that a dialog
    // can be painted between those steps.
    void Generate(ProgressReporter* progress = nullptr);
    // Takes the brushed ranges anew from the axes (after one was added or
    // cleared); bundles are rebuilt, the opacity stays. With `progress` (may
    // be null) a bundled set is recounted in slices of about kSliceMs,
    // telling it how far the recount got between them and asking whether it
    // was cancelled. A cancelled recount returns false and leaves the
    // collection as it was before the call (the selection it held, the
    // lines it draws); the caller takes back what it changed on the axes.
    bool UpdateSelection(ProgressReporter* progress = nullptr);
    // The columns of the axes, kept by the data set (DataReading) for as
    // long as the result lives: Generate and UpdateSelection keep them while
    // they run; a caller that lets the event loop run before (a dialog shown
    // first) takes it earlier.
    DataReading KeepAxisColumns() const;
    // Whether any enabled axis holds a range.
    bool HasSelection() const { return !m_Selection.empty(); }
    // True without a selection; else whether the row passes it.
    bool RowSelected(int row) const;
    // The rows the last Paint drew in full (all it drew without a selection).
    qint64 GetFullRowsPainted() const { return m_FullRowsPainted; }
    void SetLineAlpha(double alpha);
    // Rows above this many are bundled (kExactRowLimit unless changed).
    void SetExactRowLimit(qint64 rows) { m_ExactRowLimit = rows; }
    // Changed rows a thread lists at a brush (kChangeListRows unless changed).
    void SetChangeListLimit(size_t rows) { m_ChangeListLimit = rows; }
    // Rows counted between two progress reports (kProgressRows unless changed).
    void SetProgressRows(int rows) { m_ProgressRows = qMax(1, rows); }
    // The earlier way, kept to check and time the present one against: every
    // build and every brush places every row anew, and bundles are painted
    // on one thread. Takes effect at the next Generate.
    void SetReferenceMode(bool on)
    {
        m_ReferenceMode = on;
        m_Revision = NextRevision();
    }
    double GetLineAlpha() const { return m_Alpha; }
    void Clear();

    void PaintGL(QOpenGLFunctions_2_0* gl);
    // Rows [max(from, 0), min(to, rows)); nothing when from or to is -1.
    void PaintGLFocus(QOpenGLFunctions_2_0* gl, int from, int to);
    // A picture drawn in parts, each a draw of its own (a frame a software
    // OpenGL would take long over): BeginGLParts takes the set PaintGL
    // (`focus`: PaintGLFocus with from and to) draws and returns how many
    // lines that draws, numbered in drawing order (0: nothing, or a set
    // that is only drawn whole, in the earlier way). PaintGLPart draws lines
    // [first, first + count) of it with the state PaintGL draws with, so
    // the parts in order make the pixels of one PaintGL; it returns the
    // lines drawn (0 once the set begun is gone: GetRevision changed).
    size_t BeginGLParts(bool focus, int from, int to);
    size_t PaintGLPart(QOpenGLFunctions_2_0* gl, size_t first, size_t count);
    // Changes whenever what PaintGL draws may have changed (a build, a
    // brush, the opacity, a line handed out through GetLine).
    quint64 GetRevision() const { return m_Revision; }
    void Paint(QPainter& painter);
    void PaintSegments(QPainter& painter, CutCollection* cuts, int state);

    // Null before Generate or without data set or axes.
    const LineSet* GetAll() const { return m_All.get(); }
    // The lines of given row ranges (kept until the next Generate).
    LineSet* GetRows(const std::vector<std::pair<int, int>>& ranges);
    PCoordsLine* GetLine(int row);
    int GetLineCount() const;

    // How an axis places a column's values into slots (the pixel rows of a
    // line-shaped axis, the half-degrees of a polar one); equal placements
    // give every row the same slot.
    struct Placement
    {
        const double* column = nullptr;
        bool polar = false;
        double minimum = 0.0;
        double span = 1.0;
        double top = 0.0;    // line-shaped: the axis rectangle's y
        double height = 0.0; // line-shaped: its height
        int count = 1;
        static Placement Of(const Axis& axis, const double* column);
        bool operator==(const Placement& other) const;
    };

private:
    // The enabled axes that have a usable column, in display order.
    struct PlacedAxes
    {
        std::vector<const Axis*> axes;
        std::vector<Placement> placements;
    };
    PlacedAxes ReadAxes() const;
    std::unique_ptr<LineSet> Build(const std::vector<std::pair<int, int>>& ranges,
                                   ProgressReporter* progress = nullptr);
    // The bundles of a set: from kept slots, or placing every row anew.
    void BuildFromSlots(LineSet* set, const PlacedAxes& placed, ProgressReporter* progress);
    void BuildPlacingRows(LineSet* set, const PlacedAxes& placed) const;
    // Brings a bundled set to the selection as it stands: recounted from
    // its totals where the kept slots still place the rows, else rebuilt.
    // False (the set as it was) when `progress` (may be null) was cancelled.
    bool Reselect(LineSet* set, ProgressReporter* progress = nullptr);
    void SizeMarks(LineSet* set, bool touch);
    void SizeCounts(const LineSet& set);
    // A brush's count: the marks of the rows that pass, the counts per
    // cell of pairs split into passing and faint, the bundles of each pair
    // (made beside the caller, which keeps `progress` turning). False (the
    // set as it was, the scratch ready for the next) when `progress` (may
    // be null) was cancelled between two slices or while the bundles were
    // made.
    bool CountSelection(LineSet* set, const PlacedAxes& placed, ProgressReporter* progress = nullptr);
    void ResetCounts(LineSet* set);
    void CutBlocks(const LineSet& set);
    // Marks the blocks of the brush's scratch in slices (one without
    // `progress`), reporting after each from *step on; false when cancelled,
    // the marks of the blocks done then taken back.
    bool MarkSelection(LineSet* set, bool since, qint64* passed, qint64* changed, ProgressReporter* progress,
                       qint64* step);
    void PrepareChangeLists();
    void JoinPairBundles(LineSet* set);
    // Reports each axis placed to `progress` (may be null) as one step.
    void KeepSlots(const PlacedAxes& placed, ProgressReporter* progress, qint64* step);
    void PaintSet(QPainter& painter, const LineSet& set) const;
    void PaintSetGL(QOpenGLFunctions_2_0* gl, LineSet& set) const;
    // The GL arrays of a set (not in reference mode) for the opacity and
    // selection as they stand; then lines [first, first + count) of them.
    void PrepareSetGL(LineSet& set) const;
    void DrawSetGL(QOpenGLFunctions_2_0* gl, const LineSet& set, size_t first, size_t count) const;

    // One brushed axis: its column, its ranges (lower, upper) and how it
    // places values.
    struct SelectedAxis
    {
        const double* column;
        std::vector<std::pair<double, double>> ranges;
        Placement placement;
    };
    void ReadSelection();

    // Every row's slot on one enabled axis (kNoSlot where the value cannot
    // be placed), for the placement it was made with.
    struct AxisSlots
    {
        Placement placement;
        std::vector<quint16> rowSlots;
    };
    std::vector<AxisSlots> m_Slots; // display order, m_SlotRows rows each
    int m_SlotRows = 0;
    quint64 m_SlotsStamp = 1; // changes whenever m_Slots does
    // The rest of a brush's scratch (blocks of rows, each thread's counts,
    // each pair's cells and bundles), kept so that a brush allocates
    // nothing in proportion to the rows or the cells once sized.
    struct BrushScratch;
    std::unique_ptr<BrushScratch> m_Scratch;
    std::unique_ptr<quint8[]> m_SpareMarks; // the marks of the set before the last Generate
    size_t m_SpareMarkCount = 0;

    std::unique_ptr<LineSet> m_All;
    // Revisions are never given twice, also across collections: a view that
    // keeps a picture for a revision never takes a new collection's for it.
    static quint64 NextRevision();
    quint64 m_Revision = NextRevision();
    LineSet* m_PartSet = nullptr; // the set BeginGLParts took; null once it may be gone
    std::vector<SelectedAxis> m_Selection;
    quint64 m_SelectionStamp = 1;
    quint64 m_LastSelectionStamp = 1; // each selection read gets a stamp never given before
    // A recount is under way (a report to its progress may let the views
    // paint): a subset asked for meanwhile is not brought to the selection.
    bool m_Recounting = false;
    // When the selection only added ranges to one axis that held some: the
    // selection before, that axis (in m_Selection; -1: not so) and how many
    // ranges it held.
    quint64 m_GrownFrom = 0;
    int m_GrownAxis = -1;
    size_t m_GrownRanges = 0;
    bool m_ReferenceMode = false;
    mutable qint64 m_FullRowsPainted = 0;
    std::map<std::vector<std::pair<int, int>>, std::unique_ptr<LineSet>> m_Subsets;
    AxisCollection* m_Axes = nullptr;
    DataSet* m_DataSet = nullptr;
    double m_Alpha = 0.1;
    qint64 m_ExactRowLimit = kExactRowLimit;
    size_t m_ChangeListLimit = kChangeListRows;
    int m_ProgressRows = kProgressRows;
};

#endif // PCOORDSLINECOLLECTION_H
