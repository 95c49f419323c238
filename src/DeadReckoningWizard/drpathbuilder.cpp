#include "drpathbuilder.h"

#include "Common/hugepages.h"
#include "Common/mathconstants.h"
#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/Numeric/trigpasses.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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
    bool vectorMath = true; // the great-circle passes may take vector forms
    DRPathBuilder::HeldMotion* held = nullptr; // carries the walk over missing rows

    double Heading(int k) const { return heading[k] + (offsets ? offsets[k] : offset); }
};

// Rows between two progress reports.
const int kPathProgressRows = 1 << 16;
// Rows whose angles, sines and cosines are computed in one pass before the
// serial part of the walk goes over them; a divisor of kPathProgressRows,
// so progress is reported at the same rows as row by row.
const int kPathBlockRows = 256;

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

// A block of rows is walked first from its headings and steps as they are,
// in one pass that asks nothing of the carry (GatherBlock). A missing
// heading or step makes every later value of the walk's carried position no
// number, so a block whose carried position comes out a number had none, and
// the carry learns its last row (KeepBlock). Only a block that comes out no
// number is walked again from where it began, each row's heading and step
// held over a missing one (GatherHeldBlock, DRPathBuilder::HeldMotion). The
// steps are kept as they came (rawSteps): a step may hold a value from row
// to row, so it is asked once a row, in row order.
//
// The angles are in radians, the steps after the threshold and in the walk's
// unit (length(metres)).
template <typename Step, typename Length>
void GatherBlock(const Inputs& in, int first, int rows, Step& step, bool thresholdOn, double threshold, Length length,
                 double* angles, double* steps, double* rawSteps)
{
    for (int i = 0; i < rows; ++i) {
        rawSteps[i] = step(first + i);
        angles[i] = in.Heading(first + i) * kPi / 180.0;
        steps[i] = length(Threshold(rawSteps[i], thresholdOn, threshold));
    }
}

template <typename Length>
void GatherHeldBlock(const Inputs& in, int first, int rows, const double* rawSteps, bool thresholdOn,
                     double threshold, Length length, double* angles, double* steps)
{
    for (int i = 0; i < rows; ++i) {
        double heading = in.Heading(first + i);
        double rowStep = rawSteps[i];
        in.held->Take(heading, rowStep);
        angles[i] = heading * kPi / 180.0;
        steps[i] = length(Threshold(rowStep, thresholdOn, threshold));
    }
}

void KeepBlock(const Inputs& in, int first, int rows, const double* rawSteps)
{
    in.held->Keep(in.Heading(first + rows - 1), rawSteps[rows - 1]);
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

// The flat-earth walk: out(lat, lon) receives the start's planar point
// (0, 0) converted, then the point after each row. Every planar point is
// converted with the start's latitude; no planar list is kept. Per block of
// rows, the headings and steps are gathered first (the step may hold a
// value from row to row, so in row order), then their cosines and sines in
// a pass of independent calls, and only the running sums are serial. The
// expressions are those of a row-by-row walk (no contraction into fused
// multiply-adds), so with libm's scalar forms the positions are the same to
// the bit. With the vector forms (TrigPasses, four rows per call) a sine or
// cosine may differ from libm's in its last bits; each only scales a step
// of a few metres, so the positions differ from the scalar walk's by about
// the rounding of the running sums themselves: within 1e-12 degrees over
// tens of thousands of rows (tst_drpathbuilder holds them to that), a few
// micrometres over a week.
template <typename Step, typename Out>
bool CartesianWalk(const LatLongPoint& start, const Inputs& in, Step step, bool thresholdOn, double threshold,
                   const PathProgress& progress, Out out)
{
    const double startLat = start.latitude;
    const double startLong = start.longitude;
    const double longScale = kPiR * std::cos(startLat * kPi / 180.0);
    double x = 0.0;
    double y = 0.0;
    out(startLat + x * 180.0 / kPiR, startLong + y * 180.0 / longScale);
    const bool vector = in.vectorMath && TrigPasses::Available();
    double angle[kPathBlockRows];
    double length[kPathBlockRows];
    double rawSteps[kPathBlockRows];
    double cosine[kPathBlockRows];
    double sine[kPathBlockRows];
    double px[kPathBlockRows];
    double py[kPathBlockRows];
    const auto metres = [](double value) { return value; };
    // The sines and cosines of a block, then its running sums.
    const auto walkBlock = [&](int rows) {
        if (vector) {
            TrigPasses::SinCos(angle, sine, cosine, rows, true);
        } else {
            for (int i = 0; i < rows; ++i) {
                cosine[i] = std::cos(angle[i]);
                sine[i] = std::sin(angle[i]);
            }
        }
        for (int i = 0; i < rows; ++i) {
            x = x - cosine[i] * length[i];
            y = y + sine[i] * length[i];
            px[i] = x;
            py[i] = y;
        }
    };
    for (int first = 0; first < in.count; first += kPathBlockRows) {
        if (!progress.Step(first))
            return false;
        const int rows = std::min(kPathBlockRows, in.count - first);
        const double blockX = x;
        const double blockY = y;
        GatherBlock(in, first, rows, step, thresholdOn, threshold, metres, angle, length, rawSteps);
        walkBlock(rows);
        if (std::isfinite(x) && std::isfinite(y)) {
            KeepBlock(in, first, rows, rawSteps);
        } else {
            x = blockX;
            y = blockY;
            GatherHeldBlock(in, first, rows, rawSteps, thresholdOn, threshold, metres, angle, length);
            walkBlock(rows);
        }
        for (int i = 0; i < rows; ++i)
            out(startLat + px[i] * 180.0 / kPiR, startLong + py[i] * 180.0 / longScale);
    }
    return true;
}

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
// square root or two, and stays well conditioned at the poles. out(lat,
// lon) receives each row's end position in degrees, in row order.
//
// Only the carried latitude is serial. Per block of rows: the angles are
// gathered (in row order, for a step that holds a value), their sines and
// cosines taken in one pass, then the serial pass turns the position and
// keeps x, y, z and |(x, y)| of each row, the arctangents follow in a pass
// of independent calls, and a last pass sums the longitude. Every value is
// computed by the same expression as in a row-by-row walk, so with libm's
// scalar forms the positions are the same to the bit. With the vector forms
// (TrigPasses, four rows per call) the sines, cosines and arctangents may
// differ from libm's in their last bits. The heading's and the step's sines
// only turn a step of a few metres, and an arctangent feeds no later row, so
// the positions stay within 1e-12 degrees of the scalar walk
// (tst_drpathbuilder holds them to that). The serial pass keeps its two
// roots and division a row: putting the carried pair back on the unit
// circle less often is faster but lets the rounding of the carried latitude
// drift from the scalar walk's by more than that over a few thousand rows.
template <typename Step, typename Out>
bool LatLongWalk(const LatLongPoint& start, const Inputs& in, Step step, bool thresholdOn, double threshold,
                 const PathProgress& progress, Out out)
{
    double sinLat = 0.0;
    double cosLat = 1.0;
    ::sincos(start.latitude * kPi / 180.0, &sinLat, &cosLat);
    double longitude = start.longitude * kPi / 180.0;
    const bool vector = in.vectorMath && TrigPasses::Available();
    PathSinCos heading;
    PathSinCos angularStep;
    double headingAngle[kPathBlockRows];
    double stepAngle[kPathBlockRows];
    double rawSteps[kPathBlockRows];
    double sinH[kPathBlockRows];
    double cosH[kPathBlockRows];
    double sinDelta[kPathBlockRows];
    double cosDelta[kPathBlockRows];
    double px[kPathBlockRows];
    double py[kPathBlockRows];
    double pz[kPathBlockRows];
    double horizontal[kPathBlockRows];
    const auto angular = [](double metres) { return metres / kEarthRadius; };
    // The sines and cosines of a block, then its serial pass.
    const auto walkBlock = [&](int rows) {
        if (vector) {
            TrigPasses::SinCos(headingAngle, sinH, cosH, rows, true);
            TrigPasses::SinCos(stepAngle, sinDelta, cosDelta, rows, true);
        } else {
            for (int i = 0; i < rows; ++i) {
                heading.Set(headingAngle[i]);
                angularStep.Set(stepAngle[i]);
                sinH[i] = heading.sine;
                cosH[i] = heading.cosine;
                sinDelta[i] = angularStep.sine;
                cosDelta[i] = angularStep.cosine;
            }
        }
        for (int i = 0; i < rows; ++i) {
            const double x = cosDelta[i] * cosLat + sinDelta[i] * cosH[i] * sinLat;
            const double y = sinDelta[i] * sinH[i];
            const double z = cosDelta[i] * sinLat - sinDelta[i] * cosH[i] * cosLat;
            const double h = std::sqrt(x * x + y * y);
            const double length = std::sqrt(h * h + z * z);
            sinLat = z / length;
            cosLat = h / length;
            px[i] = x;
            py[i] = y;
            pz[i] = z;
            horizontal[i] = h;
        }
    };
    for (int first = 0; first < in.count; first += kPathBlockRows) {
        if (!progress.Step(first))
            return false;
        const int rows = std::min(kPathBlockRows, in.count - first);
        const double blockSin = sinLat;
        const double blockCos = cosLat;
        GatherBlock(in, first, rows, step, thresholdOn, threshold, angular, headingAngle, stepAngle, rawSteps);
        walkBlock(rows);
        if (std::isfinite(sinLat) && std::isfinite(cosLat)) {
            KeepBlock(in, first, rows, rawSteps);
        } else {
            sinLat = blockSin;
            cosLat = blockCos;
            GatherHeldBlock(in, first, rows, rawSteps, thresholdOn, threshold, angular, headingAngle, stepAngle);
            walkBlock(rows);
        }
        // The arctangents go into the arrays they read from.
        TrigPasses::Atan2(py, px, px, rows, vector);
        TrigPasses::Atan2(pz, horizontal, pz, rows, vector);
        for (int i = 0; i < rows; ++i) {
            longitude += px[i];
            out(pz[i] * 180.0 / kPi, longitude * 180.0 / kPi);
        }
    }
    return true;
}

template <typename Step, typename Out>
bool Walk(int type, const LatLongPoint& start, const Inputs& in, Step step, bool thresholdOn, double threshold,
          const PathProgress& progress, Out out)
{
    return type == DRPathBuilder::Cartesian ? CartesianWalk(start, in, step, thresholdOn, threshold, progress, out)
                                            : LatLongWalk(start, in, step, thresholdOn, threshold, progress, out);
}

// Positions after the start: the copy of the start and one per row
// (Cartesian), one per row (Native Lat/Long).
int PositionCount(int type, int rows)
{
    return rows + (type == DRPathBuilder::Cartesian ? 1 : 0);
}

} // namespace

void DRPathBuilder::HeldMotion::Bridge(double& rowHeading, double& rowStep)
{
    ++bridged;
    if (std::isfinite(rowHeading))
        heading = rowHeading;
    else
        rowHeading = heading;
    if (std::isfinite(rowStep))
        step = rowStep;
    else
        rowStep = step;
    // Nothing to hold yet: no direction or no speed is known, so the track
    // stays where it starts rather than going anywhere.
    if (!std::isfinite(rowHeading) || !std::isfinite(rowStep)) {
        rowHeading = 0.0;
        rowStep = 0.0;
    }
}

QString DRPathBuilder::BridgedText(std::int64_t rows)
{
    if (rows <= 0)
        return QString();
    if (rows == 1)
        return QStringLiteral("1 row without a heading or a speed was bridged: the track holds the last heading "
                              "and speed over it.");
    return QStringLiteral("%1 rows without a heading or a speed were bridged: the track holds the last heading and "
                          "speed over them.")
        .arg(rows);
}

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
    m_Bridged = 0;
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
bool DRPathBuilder::CheckPresent(const double* heading, const double* headingOffsets, double headingOffset, Step step,
                                 int startIndex, int endIndex)
{
    // Stops at the first row that holds one: a single read on most data. A
    // step that keeps state (the sparse speed) is asked for a row again by
    // the walk, which gives the same step for it.
    auto any = [startIndex, endIndex](auto value) {
        for (int k = 0; k < endIndex - startIndex; ++k) {
            if (std::isfinite(value(k)))
                return true;
        }
        return false;
    };
    const auto refuse = [this, startIndex, endIndex](const char* what) {
        m_ErrorText = QStringLiteral("The %1 column holds no value in rows %2 to %3, so no track can be reckoned "
                                     "there.")
                          .arg(QLatin1String(what))
                          .arg(startIndex)
                          .arg(endIndex - 1);
        return false;
    };
    if (endIndex <= startIndex)
        return true;
    if (!any([heading, headingOffsets, headingOffset](int k) {
            return heading[k] + (headingOffsets ? headingOffsets[k] : headingOffset);
        }))
        return refuse("heading");
    if (!any(step))
        return refuse("speed");
    return true;
}

template <typename Step, typename Out>
bool DRPathBuilder::Run(int type, const LatLongPoint& start, const double* headingOffsets, double headingOffset,
                        Step step, int startIndex, int endIndex, bool thresholdOn, double threshold, Out out)
{
    Inputs in;
    in.count = endIndex > startIndex ? endIndex - startIndex : 0;
    in.heading = in.count > 0 ? m_DataSet->GetColumnData(m_HeadingAttr) + startIndex : nullptr;
    in.offsets = headingOffsets;
    in.offset = headingOffset;
    in.vectorMath = m_VectorMath;
    if (!CheckPresent(in.heading, headingOffsets, headingOffset, step, startIndex, endIndex))
        return false;
    HeldMotion held;
    in.held = &held;
    PathProgress progress;
    progress.reporter = m_Progress;
    if (m_Progress)
        m_Progress->Start(QStringLiteral("Computing the track"), in.count);
    const bool done = Walk(type, start, in, step, thresholdOn, threshold, progress, out);
    if (m_Progress)
        m_Progress->Finish();
    if (!done) {
        m_Cancelled = true;
        m_ErrorText = QStringLiteral("The track computation was cancelled.");
        return false;
    }
    m_Bridged = held.bridged;
    return true;
}

template <typename Step>
bool DRPathBuilder::Build(QList<LatLongPoint*>& list, int type, LatLongPoint* start, const double* headingOffsets,
                          double headingOffset, Step step, int startIndex, int endIndex, bool thresholdOn,
                          double threshold)
{
    const int positions = PositionCount(type, endIndex > startIndex ? endIndex - startIndex : 0);
    LatLongPoint* block = nullptr;
    if (m_UseBlock) {
        // The start itself is the caller's.
        m_BlockSize = positions;
        m_Block.reset(new LatLongPoint[size_t(m_BlockSize)]);
        block = m_Block.get();
    }
    list.reserve(positions + 1);
    list.append(start);
    int used = 0;
    auto out = [&list, block, &used](double latitude, double longitude) {
        LatLongPoint* point = block ? &block[used++] : new LatLongPoint;
        point->latitude = latitude;
        point->longitude = longitude;
        list.append(point);
    };
    if (!Run(type, *start, headingOffsets, headingOffset, step, startIndex, endIndex, thresholdOn, threshold, out)) {
        // The positions made so far go; the start stays with the caller.
        if (!m_Block) {
            for (int i = 1; i < list.size(); ++i)
                delete list[i];
        }
        list.clear();
        m_Block.reset();
        m_BlockSize = 0;
        return false;
    }
    return true;
}

template <typename Step>
bool DRPathBuilder::BuildPoints(std::vector<LatLongPoint>& points, int type, const LatLongPoint& start,
                                double headingOffset, Step step, int startIndex, int endIndex, bool thresholdOn,
                                double threshold)
{
    const int positions = PositionCount(type, endIndex > startIndex ? endIndex - startIndex : 0);
    // Reserved, not sized: every position is written once.
    points.reserve(size_t(positions) + 1);
    AdviseHugePages(points.data(), points.capacity() * sizeof(LatLongPoint));
    points.push_back(start);
    auto out = [&points](double latitude, double longitude) { points.push_back({latitude, longitude}); };
    if (!Run(type, start, nullptr, headingOffset, step, startIndex, endIndex, thresholdOn, threshold, out)) {
        std::vector<LatLongPoint>().swap(points);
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

bool DRPathBuilder::ComputePathPoints(std::vector<LatLongPoint>* points, int type, const LatLongPoint& start,
                                      int headingOffset, double speedCoef, int startIndex, int endIndex,
                                      bool thresholdOn, double threshold)
{
    QList<LatLongPoint*> unused;
    if (!points) {
        m_ErrorText = QStringLiteral("No place for the track.");
        return false;
    }
    std::vector<LatLongPoint>().swap(*points);
    if (!Check(unused, type, &start, startIndex, endIndex) || !CheckAttribute(m_SpeedAttr, "speed"))
        return false;
    const double* speed = m_DataSet->GetColumnData(m_SpeedAttr);
    auto step = [speed, startIndex, speedCoef](int k) { return speed[startIndex + k] * speedCoef; };
    return BuildPoints(*points, type, start, double(headingOffset), step, startIndex, endIndex, thresholdOn, threshold);
}

bool DRPathBuilder::ComputePathColumns(std::vector<double>* latitudes, std::vector<double>* longitudes, int type,
                                       const LatLongPoint& start, int headingOffset, double speedCoef, int startIndex,
                                       int endIndex, bool thresholdOn, double threshold)
{
    QList<LatLongPoint*> unused;
    if (!latitudes || !longitudes) {
        m_ErrorText = QStringLiteral("No place for the track.");
        return false;
    }
    std::vector<double>().swap(*latitudes);
    std::vector<double>().swap(*longitudes);
    if (!Check(unused, type, &start, startIndex, endIndex) || !CheckAttribute(m_SpeedAttr, "speed"))
        return false;
    const size_t rows = size_t(m_DataSet->GetItemCount());
    const double none = std::numeric_limits<double>::quiet_NaN();
    // Reserved, not sized: every value is written once.
    for (std::vector<double>* column : {latitudes, longitudes}) {
        column->reserve(rows);
        AdviseHugePages(column->data(), column->capacity() * sizeof(double));
        column->insert(column->end(), size_t(startIndex), none);
    }
    size_t row = size_t(startIndex);
    auto out = [latitudes, longitudes, rows, &row](double latitude, double longitude) {
        if (row < rows) {
            latitudes->push_back(latitude);
            longitudes->push_back(longitude);
            ++row;
        }
    };
    out(start.latitude, start.longitude);
    const double* speed = m_DataSet->GetColumnData(m_SpeedAttr);
    auto step = [speed, startIndex, speedCoef](int k) { return speed[startIndex + k] * speedCoef; };
    if (!Run(type, start, nullptr, double(headingOffset), step, startIndex, endIndex, thresholdOn, threshold, out)) {
        std::vector<double>().swap(*latitudes);
        std::vector<double>().swap(*longitudes);
        return false;
    }
    latitudes->resize(rows, none);
    longitudes->resize(rows, none);
    return true;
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
    in.vectorMath = m_VectorMath;
    auto step = [steps](int k) { return steps[k]; };
    if (!CheckPresent(in.heading, headingOffsets, 0.0, step, startIndex, endIndex))
        return false;
    HeldMotion held;
    in.held = &held;
    const LatLongPoint from = start; // start may be points[0] itself
    points[0]->latitude = from.latitude;
    points[0]->longitude = from.longitude;
    int next = 1;
    auto out = [&points, &next](double latitude, double longitude) {
        LatLongPoint* point = points[next++];
        point->latitude = latitude;
        point->longitude = longitude;
    };
    LatLongWalk(from, in, step, false, 0.0, PathProgress(), out);
    m_Bridged = held.bridged;
    return true;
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
    // A sparse column has a value on some rows only: the others hold no
    // value (a missing sample, or the -10000 of older files) and keep the
    // speed held, as the column means them to.
    auto step = [sparse, startIndex, &held](int k) {
        const double value = sparse[startIndex + k];
        if (value == -10000.0 || !std::isfinite(value))
            return held;
        held = std::trunc(value);
        return held;
    };
    return Build(list, type, start, nullptr, double(headingOffset), step, startIndex, endIndex, thresholdOn, threshold);
}
