#include "drpathbuilder.h"

#include "Common/mathconstants.h"
#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using MathConstants::kPi;
const double kEarthRadius = 6.371e6;
const double kPiR = kPi * kEarthRadius;

struct Inputs
{
    const double* heading = nullptr; // the heading column from startIndex on
    const double* offsets = nullptr; // per-row heading offsets, or null
    double offset = 0.0;             // the offset when there is no array
    int count = 0;
    LatLongPoint* block = nullptr; // positions go here in order, or null: one allocation each
    mutable int blockUsed = 0;

    LatLongPoint* NewPoint() const { return block ? &block[blockUsed++] : new LatLongPoint; }
    double Heading(int k) const { return heading[k] + (offsets ? offsets[k] : offset); }
};

// Rows between two progress reports.
const int kPathProgressRows = 1 << 16;

// Reports progress between blocks of rows; false once the user cancelled.
struct PathProgress
{
    ProgressReporter* reporter = nullptr;

    bool Step(int k) const
    {
        if (!reporter || (k & (kPathProgressRows - 1)) != 0 || k == 0)
            return true;
        reporter->Update(k);
        return !reporter->Cancelled();
    }
};

inline double Threshold(double step, bool thresholdOn, double threshold)
{
    return thresholdOn && threshold >= step ? 0.0 : step;
}

template <typename Step>
bool CartesianPath(QList<LatLongPoint*>& list, LatLongPoint* start, const Inputs& in, Step step, bool thresholdOn,
                   double threshold, const PathProgress& progress)
{
    list.reserve(in.count + 2);
    list.append(start);
    const double startLat = start->latitude;
    const double startLong = start->longitude;
    const double longScale = kPiR * std::cos(startLat * kPi / 180.0);
    double x = 0.0;
    double y = 0.0;
    // Every planar point, (0, 0) included, is converted with the start's
    // latitude; no planar list is kept.
    auto append = [&]() {
        auto* point = in.NewPoint();
        point->latitude = startLat + x * 180.0 / kPiR;
        point->longitude = startLong + y * 180.0 / longScale;
        list.append(point);
    };
    append();
    for (int k = 0; k < in.count; ++k) {
        if (!progress.Step(k))
            return false;
        const double h = in.Heading(k) * kPi / 180.0;
        const double s = Threshold(step(k), thresholdOn, threshold);
        x = x - std::cos(h) * s;
        y = y + std::sin(h) * s;
        append();
    }
    return true;
}

// The sine and cosine of the last angle seen, reused while the angle stays
// the same to the bit: libm's sin/cos of one value always give the same
// result, so skipping a repeated call changes nothing.
struct PathSinCos
{
    std::uint64_t bits = 0;
    bool valid = false;
    double sine = 0.0;
    double cosine = 0.0;

    static std::uint64_t Bits(double angle)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &angle, sizeof bits);
        return bits;
    }

    void Set(double angle)
    {
        const std::uint64_t angleBits = Bits(angle);
        if (valid && angleBits == bits)
            return;
        bits = angleBits;
        valid = true;
        ::sincos(angle, &sine, &cosine);
    }
};

// Great-circle steps from the start. Each row turns the position on the unit
// sphere, written in the frame of its start point (x towards the equator at
// the start's longitude, y east, z north): the end point is
//   x = cos d cos lat1 + sin d cos h sin lat1,  y = sin d sin h,
//   z = cos d sin lat1 - sin d cos h cos lat1
// for the angular step d and heading h (bearing 180 - h), so the end latitude
// is atan2(z, |(x, y)|) and the longitude moves by atan2(y, x). The walk
// carries the sine and cosine of the latitude from row to row (normalised,
// so rounding does not pile up in the length) and the longitude in radians:
// a row costs one sine/cosine pair of its heading, two arctangents and a
// square root or two, and stays well conditioned at the poles. out(k, lat,
// lon) receives row k's end position in degrees.
template <typename Step, typename Out>
bool LatLongWalk(const LatLongPoint& start, const Inputs& in, Step step, bool thresholdOn, double threshold,
                 const PathProgress& progress, Out out)
{
    double sinLat = 0.0;
    double cosLat = 1.0;
    ::sincos(start.latitude * kPi / 180.0, &sinLat, &cosLat);
    double longitude = start.longitude * kPi / 180.0;
    PathSinCos heading;
    PathSinCos angularStep;
    for (int k = 0; k < in.count; ++k) {
        if (!progress.Step(k))
            return false;
        heading.Set(in.Heading(k) * kPi / 180.0);
        angularStep.Set(Threshold(step(k), thresholdOn, threshold) / kEarthRadius);
        const double sinH = heading.sine;
        const double cosH = heading.cosine;
        const double sinDelta = angularStep.sine;
        const double cosDelta = angularStep.cosine;
        const double x = cosDelta * cosLat + sinDelta * cosH * sinLat;
        const double y = sinDelta * sinH;
        const double z = cosDelta * sinLat - sinDelta * cosH * cosLat;
        const double horizontal = std::sqrt(x * x + y * y);
        longitude += std::atan2(y, x);
        const double latitude = std::atan2(z, horizontal);
        const double length = std::sqrt(horizontal * horizontal + z * z);
        sinLat = z / length;
        cosLat = horizontal / length;
        out(k, latitude * 180.0 / kPi, longitude * 180.0 / kPi);
    }
    return true;
}

template <typename Step>
bool LatLongPath(QList<LatLongPoint*>& list, LatLongPoint* start, const Inputs& in, Step step, bool thresholdOn,
                 double threshold, const PathProgress& progress)
{
    list.reserve(in.count + 1);
    list.append(start);
    return LatLongWalk(*start, in, step, thresholdOn, threshold, progress, [&](int, double lat, double lon) {
        auto* point = in.NewPoint();
        point->latitude = lat;
        point->longitude = lon;
        list.append(point);
    });
}

} // namespace

DRPathBuilder::DRPathBuilder(DataSet* dataSet, int headingAttr, int speedAttr)
    : m_DataSet(dataSet)
    , m_HeadingAttr(headingAttr)
    , m_SpeedAttr(speedAttr)
{
}

QString DRPathBuilder::GetConstructionName(int type)
{
    switch (type) {
    case Cartesian: return QStringLiteral("Cartesian");
    case NativeLatLong: return QStringLiteral("Native Lat/Long");
    default: return QStringLiteral("N/A");
    }
}

bool DRPathBuilder::CheckAttribute(int attribute, const char* what)
{
    if (attribute < 0 || attribute >= m_DataSet->GetAttributeCount()
        || m_DataSet->GetColumnLength(attribute) < m_DataSet->GetItemCount()) {
        m_ErrorText = QStringLiteral("The %1 attribute %2 is not a column of the data set.")
                          .arg(QLatin1String(what))
                          .arg(attribute);
        return false;
    }
    return true;
}

bool DRPathBuilder::Check(QList<LatLongPoint*>& list, int type, const LatLongPoint* start, int startIndex, int endIndex)
{
    list.clear();
    m_ErrorText.clear();
    m_Cancelled = false;
    m_Block.reset();
    m_BlockSize = 0;
    if (type != Cartesian && type != NativeLatLong) {
        m_ErrorText = QStringLiteral("Unknown path construction %1.").arg(type);
        return false;
    }
    if (!start) {
        m_ErrorText = QStringLiteral("No start position.");
        return false;
    }
    if (!m_DataSet) {
        m_ErrorText = QStringLiteral("No data set.");
        return false;
    }
    if (!CheckAttribute(m_HeadingAttr, "heading"))
        return false;
    const int rows = m_DataSet->GetItemCount();
    if (startIndex < 0 || startIndex > rows || endIndex > rows) {
        m_ErrorText = QStringLiteral("The rows %1 to %2 are outside the data set (0 to %3).")
                          .arg(startIndex)
                          .arg(endIndex)
                          .arg(rows);
        return false;
    }
    return true;
}

template <typename Step>
bool DRPathBuilder::Build(QList<LatLongPoint*>& list, int type, LatLongPoint* start, const double* headingOffsets,
                          double headingOffset, Step step, int startIndex, int endIndex, bool thresholdOn,
                          double threshold)
{
    Inputs in;
    in.count = endIndex > startIndex ? endIndex - startIndex : 0;
    in.heading = in.count > 0 ? m_DataSet->GetColumnData(m_HeadingAttr) + startIndex : nullptr;
    in.offsets = headingOffsets;
    in.offset = headingOffset;
    if (m_UseBlock) {
        // Cartesian adds the copy of the start; the start itself is the caller's.
        m_BlockSize = in.count + (type == Cartesian ? 1 : 0);
        m_Block.reset(new LatLongPoint[size_t(m_BlockSize)]);
        in.block = m_Block.get();
    }
    PathProgress progress;
    progress.reporter = m_Progress;
    if (m_Progress)
        m_Progress->Start(QStringLiteral("Computing the track"), in.count);
    const bool done = type == Cartesian ? CartesianPath(list, start, in, step, thresholdOn, threshold, progress)
                                        : LatLongPath(list, start, in, step, thresholdOn, threshold, progress);
    if (m_Progress)
        m_Progress->Finish();
    if (!done) {
        // The positions made so far go; the start stays with the caller.
        if (!m_Block) {
            for (int i = 1; i < list.size(); ++i)
                delete list[i];
        }
        list.clear();
        m_Block.reset();
        m_BlockSize = 0;
        m_Cancelled = true;
        m_ErrorText = QStringLiteral("The track computation was cancelled.");
        return false;
    }
    return true;
}

bool DRPathBuilder::ComputePath(QList<LatLongPoint*>& list, int type, LatLongPoint* start, int headingOffset,
                                double speedCoef, int startIndex, int endIndex, bool thresholdOn, double threshold)
{
    if (!Check(list, type, start, startIndex, endIndex) || !CheckAttribute(m_SpeedAttr, "speed"))
        return false;
    const double* speed = m_DataSet->GetColumnData(m_SpeedAttr);
    auto step = [speed, startIndex, speedCoef](int k) { return speed[startIndex + k] * speedCoef; };
    return Build(list, type, start, nullptr, double(headingOffset), step, startIndex, endIndex, thresholdOn, threshold);
}

bool DRPathBuilder::ComputePathFromSpeedArray(QList<LatLongPoint*>& list, int type, LatLongPoint* start,
                                              int headingOffset, const double* speeds, int startIndex, int endIndex,
                                              bool thresholdOn, double threshold)
{
    if (!Check(list, type, start, startIndex, endIndex))
        return false;
    if (!speeds && endIndex > startIndex) {
        m_ErrorText = QStringLiteral("No speed values.");
        return false;
    }
    auto step = [speeds](int k) { return speeds[k]; };
    return Build(list, type, start, nullptr, double(headingOffset), step, startIndex, endIndex, thresholdOn, threshold);
}

bool DRPathBuilder::ComputeCorrectedPath(QList<LatLongPoint*>& list, int type, LatLongPoint* start,
                                         const double* headingOffsets, const double* steps, int startIndex,
                                         int endIndex, bool thresholdOn, double threshold)
{
    if (!Check(list, type, start, startIndex, endIndex))
        return false;
    if ((!headingOffsets || !steps) && endIndex > startIndex) {
        m_ErrorText = QStringLiteral("No heading offsets or steps.");
        return false;
    }
    auto step = [steps](int k) { return steps[k]; };
    return Build(list, type, start, headingOffsets, 0.0, step, startIndex, endIndex, thresholdOn, threshold);
}

bool DRPathBuilder::RewriteCorrectedPath(const QList<LatLongPoint*>& points, const LatLongPoint& start,
                                         const double* headingOffsets, const double* steps, int startIndex,
                                         int endIndex)
{
    QList<LatLongPoint*> unused;
    if (!Check(unused, NativeLatLong, &start, startIndex, endIndex))
        return false;
    Inputs in;
    in.count = endIndex > startIndex ? endIndex - startIndex : 0;
    if (in.count > 0 && (!headingOffsets || !steps)) {
        m_ErrorText = QStringLiteral("No heading offsets or steps.");
        return false;
    }
    if (points.size() != in.count + 1) {
        m_ErrorText = QStringLiteral("The track holds %1 positions, not %2.").arg(points.size()).arg(in.count + 1);
        return false;
    }
    in.heading = in.count > 0 ? m_DataSet->GetColumnData(m_HeadingAttr) + startIndex : nullptr;
    in.offsets = headingOffsets;
    const LatLongPoint from = start; // start may be points[0] itself
    points[0]->latitude = from.latitude;
    points[0]->longitude = from.longitude;
    auto step = [steps](int k) { return steps[k]; };
    return LatLongWalk(from, in, step, false, 0.0, PathProgress(), [&points](int k, double lat, double lon) {
        LatLongPoint* point = points[k + 1];
        point->latitude = lat;
        point->longitude = lon;
    });
}

bool DRPathBuilder::ComputePathFromSparseSpeed(QList<LatLongPoint*>& list, int type, LatLongPoint* start,
                                               int headingOffset, int sparseSpeedAttr, int startIndex, int endIndex,
                                               bool thresholdOn, double threshold)
{
    if (!Check(list, type, start, startIndex, endIndex) || !CheckAttribute(sparseSpeedAttr, "sparse speed"))
        return false;
    const double* sparse = m_DataSet->GetColumnData(sparseSpeedAttr);
    double held = 1.0;
    // Rows are visited once, in order, so the held value can live in the step.
    auto step = [sparse, startIndex, &held](int k) {
        const double value = sparse[startIndex + k];
        if (value != -10000.0)
            held = std::trunc(value);
        return held;
    };
    return Build(list, type, start, nullptr, double(headingOffset), step, startIndex, endIndex, thresholdOn, threshold);
}
