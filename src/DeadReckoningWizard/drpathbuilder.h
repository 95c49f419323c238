#ifndef DRPATHBUILDER_H
#define DRPATHBUILDER_H

#include "DataHandler/latlongpoint.h"

#include <QList>
#include <QString>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class DataSet;
class ProgressReporter;

// Dead reckoning of a heading column (degrees) and a speed source into a
// track of latitude/longitude positions: from a start position, each row
// startIndex .. endIndex - 1 moves the position by that row's step (metres)
// along the bearing 180 - heading (a heading of 0 moves south, 90 east, 180
// north, 270 west).
//
// Two constructions: Cartesian (type 0) integrates on a flat plane and
// converts every planar point to degrees with the cosine of the start
// latitude (pi * R = 20015086.79602057 m); its result is the start, a copy
// of the start, then one position per row (endIndex - startIndex + 2
// entries). Native Lat/Long (type 1) moves along great circles of a sphere
// of radius 6.371e6 m (the longitude is not wrapped); its result is the
// start, then one position per row (endIndex - startIndex + 1 entries).
// Callers that copy a result into per-row columns rely on these lengths.
//
// The four entry operations differ only in where the heading offset and the
// step come from. Each replaces the content of the result list (earlier
// entries are dropped from it, not freed). The first entry is the start
// point handed in, the same pointer: the caller owns the list and every
// point in it, the start included. With thresholdOn, a step not above the
// threshold becomes 0 (a step equal to it counts as standing still).
//
// A row whose heading or step is missing (not finite: a missing sample, or
// an array entry of no value) is carried across (HeldMotion): the last
// heading and the last step present are held over it, and before the first
// of either the track stands at its start. So one missing sample never ends
// the track in no value; GetBridgedRows() says how many rows were bridged.
//
// A refusal (unknown construction type, null start, a heading or speed
// column outside the data set, rows outside 0 .. row count, a missing
// array, a heading or step of no value on every row of the range) returns
// false with an error text and an empty list; the start then stays with
// the caller. startIndex >= endIndex integrates nothing.
// The builder borrows the data set. One pass over the rows in blocks (the
// angles, their sines and cosines and the arctangents in passes of
// independent calls, only the position's recurrence serial), one
// allocation per position (or one block, see SetBlockAllocation; or one
// array, see ComputePathPoints). With a progress reporter set, the pass reports
// every 65536 rows and stops when it is cancelled: false, WasCancelled(),
// an empty list, the positions made so far freed, the start with the caller.
class DRPathBuilder
{
public:
    enum ConstructionType { Cartesian = 0, NativeLatLong = 1 };

    // The one way a dead-reckoning walk meets a row whose heading or step is
    // missing: the last heading and the last step present are held over it,
    // and until a heading and a step have both been present the track stands
    // still (step 0). bridged counts the rows taken so. The path builder's
    // walks and the "Path Ferret" strip go through it.
    struct HeldMotion
    {
        double heading = std::numeric_limits<double>::quiet_NaN();
        double step = std::numeric_limits<double>::quiet_NaN();
        std::int64_t bridged = 0;

        // The row's heading and step, each replaced by the held one where
        // it is missing.
        void Take(double& rowHeading, double& rowStep)
        {
            if (std::isfinite(rowHeading) && std::isfinite(rowStep)) {
                heading = rowHeading;
                step = rowStep;
                return;
            }
            Bridge(rowHeading, rowStep);
        }
        void Bridge(double& rowHeading, double& rowStep);
        // A run of rows without a gap, of which these are the last values.
        void Keep(double lastHeading, double lastStep)
        {
            heading = lastHeading;
            step = lastStep;
        }
    };
    // What a window says of the rows a track bridged, e.g. "3 rows without
    // a heading or a speed were bridged: ..."; empty for none.
    static QString BridgedText(std::int64_t rows);

    DRPathBuilder(DataSet* dataSet, int headingAttr, int speedAttr);

    // "Cartesian", "Native Lat/Long", "N/A" for any other type.
    static QString GetConstructionName(int type);

    // Heading: column + headingOffset; step: speed column * speedCoef.
    bool ComputePath(QList<LatLongPoint*>& list, int type, LatLongPoint* start, int headingOffset, double speedCoef,
                     int startIndex, int endIndex, bool thresholdOn, double threshold);
    // ComputePath into one array of positions instead of a list of new
    // points: the start's coordinates first, then the same positions (same
    // count, same values). The array is reserved once and each position
    // written once. A refusal or a cancel leaves it empty.
    bool ComputePathPoints(std::vector<LatLongPoint>* points, int type, const LatLongPoint& start, int headingOffset,
                           double speedCoef, int startIndex, int endIndex, bool thresholdOn, double threshold);
    // ComputePathPoints written straight into per-row columns of the data
    // set's rows, as DRTrackColumns lays a track out: rows before startIndex
    // hold NaN, row startIndex + k holds position k (the start being
    // position 0), positions past the last row are dropped and rows past the
    // last position hold NaN. The values are those of ComputePathPoints, to
    // the bit; no array of positions is made between the walk and the
    // columns. A refusal or a cancel leaves both empty.
    bool ComputePathColumns(std::vector<double>* latitudes, std::vector<double>* longitudes, int type,
                            const LatLongPoint& start, int headingOffset, double speedCoef, int startIndex,
                            int endIndex, bool thresholdOn, double threshold);
    // Heading: column + headingOffset; step: speeds[row - startIndex].
    bool ComputePathFromSpeedArray(QList<LatLongPoint*>& list, int type, LatLongPoint* start, int headingOffset,
                                   const double* speeds, int startIndex, int endIndex, bool thresholdOn,
                                   double threshold);
    // Heading: column + headingOffsets[k]; step: steps[k]; k = row - startIndex.
    bool ComputeCorrectedPath(QList<LatLongPoint*>& list, int type, LatLongPoint* start, const double* headingOffsets,
                              const double* steps, int startIndex, int endIndex, bool thresholdOn, double threshold);
    // The Native Lat/Long track of ComputeCorrectedPath written over the
    // positions of an earlier track of the same rows instead of new ones:
    // points[0] takes the start's coordinates and points[k + 1] row
    // startIndex + k's end. points must hold endIndex - startIndex + 1
    // entries. Nothing is allocated and no progress is reported (a half
    // written track cannot be given back); a refusal leaves the points as
    // they were.
    bool RewriteCorrectedPath(const QList<LatLongPoint*>& points, const LatLongPoint& start,
                              const double* headingOffsets, const double* steps, int startIndex, int endIndex);
    // Heading: column + headingOffset; step: the last value of the sparse
    // speed column that is a value (neither a missing sample nor the -10000.0
    // of older files), truncated toward zero (1 before the first such
    // value). The rows between values are the column's own gaps, not
    // bridged rows.
    bool ComputePathFromSparseSpeed(QList<LatLongPoint*>& list, int type, LatLongPoint* start, int headingOffset,
                                    int sparseSpeedAttr, int startIndex, int endIndex, bool thresholdOn,
                                    double threshold);

    QString GetErrorText() const { return m_ErrorText; }
    // Rows of the last computation whose heading or step was missing and
    // carried across (HeldMotion); 0 after a refusal.
    std::int64_t GetBridgedRows() const { return m_Bridged; }
    // Borrowed; null (the default) reports nothing.
    void SetProgressReporter(ProgressReporter* progress) { m_Progress = progress; }
    bool WasCancelled() const { return m_Cancelled; }

    // With block allocation on, every position but the start is made in one
    // block instead of one allocation each. After a successful computation
    // the caller takes the block (and its size) and keeps it while the list
    // is used, freeing only the start itself; TrackPath::SetPoints(list,
    // block, size) does that. A refusal or a cancel leaves no block.
    void SetBlockAllocation(bool on) { m_UseBlock = on; }
    std::unique_ptr<LatLongPoint[]> TakePointBlock() { return std::move(m_Block); }
    int GetPointBlockSize() const { return m_BlockSize; }

    // Both walks take their sines and cosines (the great-circle walk also its
    // arctangents) four rows at a time from the vector math library where the
    // processor allows (TrigPasses::Available()); those may differ from
    // libm's in the last bits, so the positions stay within 1e-12 degrees of
    // the walk with libm's forms, not equal to the bit. Off (it is on by
    // default), the walks call libm one row at a time and their positions
    // equal a row-by-row walk to the bit.
    void SetVectorMath(bool on) { m_VectorMath = on; }

private:
    template <typename Step, typename Out>
    bool Run(int type, const LatLongPoint& start, const double* headingOffsets, double headingOffset, Step step,
             int startIndex, int endIndex, bool thresholdOn, double threshold, Out out);
    template <typename Step>
    bool BuildPoints(std::vector<LatLongPoint>& points, int type, const LatLongPoint& start, double headingOffset,
                     Step step, int startIndex, int endIndex, bool thresholdOn, double threshold);
    template <typename Step>
    bool Build(QList<LatLongPoint*>& list, int type, LatLongPoint* start, const double* headingOffsets,
               double headingOffset, Step step, int startIndex, int endIndex, bool thresholdOn, double threshold);
    bool Check(QList<LatLongPoint*>& list, int type, const LatLongPoint* start, int startIndex, int endIndex);
    bool CheckAttribute(int attribute, const char* what);
    // False, with the error text, when no row of the range holds a heading
    // or none holds a step: there is nothing to hold.
    template <typename Step>
    bool CheckPresent(const double* heading, const double* headingOffsets, double headingOffset, Step step,
                      int startIndex, int endIndex);

    DataSet* m_DataSet = nullptr;
    int m_HeadingAttr = -1;
    int m_SpeedAttr = -1;
    QString m_ErrorText;
    ProgressReporter* m_Progress = nullptr;
    bool m_Cancelled = false;
    std::int64_t m_Bridged = 0;
    bool m_UseBlock = false;
    std::unique_ptr<LatLongPoint[]> m_Block;
    int m_BlockSize = 0;
    bool m_VectorMath = true;
};

#endif // DRPATHBUILDER_H
