/*
 * Fits a dead-reckoned track to the GPS fixes held in the same rows of the data set. A generate
 * step measures its segments on the dead-reckoned points, a pass on the corrected track as it
 * stands, so generate steps come first and passes refine their result. Both check the inputs, find
 * the anchor rows, turn each pair of neighbouring anchors into a ratio or an angle, spread it over
 * the rows between and have DRPathBuilder integrate the rows anew. RunPass builds a new track,
 * while RewritePass works in the arrays and points of the present one; the two must assign the
 * same factors to the same rows. WriteColumns finally copies positions, offsets and steps into the
 * data set.
 */
#include "gpspathcorrector.h"

#include "Common/mathconstants.h"
#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DataHandler/geodesy.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/drcolumnwriter.h"
#include "DeadReckoningWizard/drpathbuilder.h"

#include <QDebug>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

double PathCorrectionDistance(const LatLongPoint& a, const LatLongPoint& b)
{
    return Geodesy::HaversineDistance(a.latitude, a.longitude, b.latitude, b.longitude);
}

// Once into [0, 360]: below 0 gains 360, above 360 loses 360.
double PathCorrectionWrap(double d)
{
    // One turn is enough for the sums made here as long as the stored offset lies in [0, 360]:
    // angle and offset then add up to at most 720. For example 350 + 30 = 380 becomes 20, and 10 -
    // 350 = -340 becomes 20. Exactly 360 stays 360.
    if (d < 0.0)
        return d + 360.0;
    if (d > 360.0)
        return d - 360.0;
    return d;
}

// The length test matters because the callers read the column through a raw pointer up to the item
// count; a shorter column would be read past its end.
bool PathCorrectionColumnOk(const DataSet* data, int attribute)
{
    return attribute >= 0 && attribute < data->GetAttributeCount()
           && data->GetColumnLength(attribute) >= data->GetItemCount();
}

} // namespace

double SegmentDirection(const LatLongPoint& a, const LatLongPoint& b)
{
    const double toRad = MathConstants::kPi / 180.0;
    const double phiA = a.latitude * toRad;
    const double lambdaA = a.longitude * toRad;
    const double phiB = b.latitude * toRad;
    const double lambdaB = b.longitude * toRad;
    const double dLambda = lambdaB - lambdaA;
    // y is the part of the direction towards north and x the part towards east, so atan2(y, x)
    // counts from east, not from north as a compass bearing does. From 0 N 0 E, a point at 0 N 1 E
    // gives y = 0 and x > 0, hence 0; one at 1 N 0 E gives 90; one at 1 S 0 E gives -90, which
    // becomes 270.
    const double y = std::sin(phiB) * std::cos(phiA) - std::sin(phiA) * std::cos(phiB) * std::cos(dLambda);
    const double x = std::sin(dLambda) * std::cos(phiB);
    double direction = std::atan2(y, x) * 180.0 / MathConstants::kPi;
    if (direction < 0.0)
        direction += 360.0;
    // A direction a hair below 0 comes out as 360 after the addition.
    return direction >= 360.0 ? 0.0 : direction;
}

GPSPathCorrector::GPSPathCorrector(DataSet* data)
    : m_Data(data)
{
}

// Defined here, where TrackPath is a complete type: the header only declares it, and the
// unique_ptr that owns the corrected track needs the full type to delete it.
GPSPathCorrector::~GPSPathCorrector() = default;

// The indices are stored unchecked; CheckInputs and FindAnchors test them against the data set
// when a step runs. An existing corrected track stays as it is until then.
void GPSPathCorrector::SetGpsColumns(int latitude, int longitude)
{
    m_Latitude = latitude;
    m_Longitude = longitude;
}

bool GPSPathCorrector::CheckInputs(bool needCorrected)
{
    m_ErrorText.clear();
    if (!m_Data || m_Data->GetItemCount() == 0) {
        m_ErrorText = QStringLiteral("Error - There is no data to correct.");
        return false;
    }
    const int n = m_Data->GetItemCount();
    if (!m_DRTrack || m_DRTrack->GetPointCount() == 0) {
        m_ErrorText = QStringLiteral("Error - Add the DR path before correcting it.");
        return false;
    }
    // An anchor row indexes the GPS columns and the track's point list alike, so the two must have
    // the same length.
    if (m_DRTrack->GetPointCount() != n) {
        m_ErrorText = QStringLiteral("Error - The DR path does not have one point per data row; press \"Add Path\" "
                                     "of the DR path again.");
        return false;
    }
    if (!PathCorrectionColumnOk(m_Data, m_Latitude) || !PathCorrectionColumnOk(m_Data, m_Longitude)) {
        m_ErrorText = QStringLiteral("Error - Choose the GPS latitude and longitude columns.");
        return false;
    }
    if (!PathCorrectionColumnOk(m_Data, m_Params.headingAttribute)) {
        m_ErrorText = QStringLiteral("Error - The heading column of the dead-reckoning parameters is not a column "
                                     "of the data; compute the DR path again.");
        return false;
    }
    // Missing headings are carried across, but a column of none leaves
    // nothing to carry (stops at the first value: one read on most data).
    const double* heading = m_Data->GetColumnData(m_Params.headingAttribute);
    if (std::none_of(heading, heading + n, [](double v) { return std::isfinite(v); })) {
        m_ErrorText = QStringLiteral("Error - The heading column of the dead-reckoning parameters holds no value.");
        return false;
    }
    // Passes read and change the corrected track in place, so they need one made for the present
    // row count; generate steps can do without and pass false.
    if (needCorrected && (!m_Corrected || m_RowValues != n)) {
        m_ErrorText = QStringLiteral("Error - Apply the correction loop before repeating a correction.");
        return false;
    }
    return true;
}

bool GPSPathCorrector::FindAnchors(std::vector<int>* anchors, int* lastFix) const
{
    anchors->clear();
    if (!m_Data || !PathCorrectionColumnOk(m_Data, m_Latitude) || !PathCorrectionColumnOk(m_Data, m_Longitude))
        return false;
    const double* lat = m_Data->GetColumnData(m_Latitude);
    const double* lon = m_Data->GetColumnData(m_Longitude);
    const int n = m_Data->GetItemCount();
    // A fix on a row the dead-reckoned track has no position for (before
    // its start) cannot anchor it.
    const QList<LatLongPoint*>* track = m_DRTrack ? m_DRTrack->GetPoints() : nullptr;
    auto tracked = [track](int row) {
        // Without a track, or for a row beyond its end, the fix is judged by its GPS columns
        // alone, so FindAnchors can also be asked before a track is set.
        if (!track || row >= track->size())
            return true;
        const LatLongPoint* p = track->at(row);
        return Geodesy::IsFix(p->latitude, p->longitude);
    };
    auto anchorable = [lat, lon, &tracked](int row) { return Geodesy::IsFix(lat[row], lon[row]) && tracked(row); };
    // The first fix from the front and the last from the back: the rows
    // between them are walked once, below.
    int first = 0;
    while (first < n && !anchorable(first))
        ++first;
    if (first >= n)
        return false;
    int last = n - 1;
    // Needs no lower bound: row first is anchorable, so the walk stops there at the latest.
    while (!anchorable(last))
        --last;
    anchors->push_back(first);
    int counter = 0;
    for (int cur = first + 1; cur <= last; ++cur) {
        ++counter;
        // The counter holds the rows since the previous anchor and runs on over rows without a
        // fix. With a resolution of 3 and fixes at rows 0, 1, 2, 3, 5 and 7 the anchors are 0, 3
        // and 7. Were row 5 the last fix, the anchors would be 0 and 3 with lastFix 5, so the last
        // fix need not be an anchor. A resolution of 0 or 1 takes every usable fix.
        if (counter >= m_Resolution && anchorable(cur)) {
            anchors->push_back(cur);
            counter = 0;
        }
    }
    if (lastFix)
        *lastFix = last;
    return true;
}

bool GPSPathCorrector::FindAnchorsOrRefuse(std::vector<int>* anchors, int* lastFix)
{
    if (FindAnchors(anchors, lastFix))
        return true;
    qDebug() << "Problem with alignment";
    m_ErrorText = QStringLiteral("Error - No row of \"%1\" and \"%2\" holds a GPS fix (a latitude and a longitude "
                                 "on the globe, not 0 N 0 E) where the dead-reckoned track has a position.")
                      .arg(m_Data ? m_Data->GetAttributeName(m_Latitude) : QString(),
                           m_Data ? m_Data->GetAttributeName(m_Longitude) : QString());
    return false;
}

bool GPSPathCorrector::Generate(bool distance)
{
    if (!CheckInputs(false))
        return false;
    const int n = m_Data->GetItemCount();
    // The segments are measured on the dead-reckoned points even when the result goes into the
    // existing corrected track. The array this step does not compute stays in place, which is how
    // the distance step in RunLoop builds on the offsets of the heading step before it.
    if (CanRewrite())
        return RewritePass(distance, *m_DRTrack->GetPoints(), true);
    // If the row count has changed, the old arrays no longer match the rows, and both start again
    // from the constants of the parameters.
    const bool keep = m_Corrected && m_RowValues == n;
    std::vector<double> steps(size_t(n), m_Params.speedCoefficient);
    std::vector<double> offsets(size_t(n), m_Params.headingOffset);
    // The array the step does not recompute comes from the track before.
    if (keep && distance && m_Corrected->GetHeadingOffsets())
        std::copy(m_Corrected->GetHeadingOffsets(), m_Corrected->GetHeadingOffsets() + n, offsets.begin());
    if (keep && !distance && m_Corrected->GetSpeedCoefficients())
        std::copy(m_Corrected->GetSpeedCoefficients(), m_Corrected->GetSpeedCoefficients() + n, steps.begin());
    // The new track would start as copies of the dead-reckoned points; the
    // pass reads them straight from that track.
    Source source;
    source.points = m_DRTrack->GetPoints();
    source.steps = steps.data();
    source.offsets = offsets.data();
    return RunPass(distance, source);
}

bool GPSPathCorrector::GenerateDistanceCorrection()
{
    return Generate(true);
}

bool GPSPathCorrector::GenerateHeadingCorrection()
{
    return Generate(false);
}

// Measures the corrected track as the last step left it and multiplies onto its steps, so
// corrections accumulate: a step of 2 m scaled by 1.2 and in the next pass by 1.05 ends at 2.52 m.
bool GPSPathCorrector::DistancePass()
{
    if (!CheckInputs(true))
        return false;
    // A checked corrected track always has the shape of the current rows.
    return RewritePass(true, *m_Corrected->GetPoints(), false);
}

bool GPSPathCorrector::HeadingPass()
{
    if (!CheckInputs(true))
        return false;
    // A checked corrected track always has the shape of the current rows.
    return RewritePass(false, *m_Corrected->GetPoints(), false);
}

bool GPSPathCorrector::CanRewrite() const
{
    // The extra point is the end position a pass appends. RewritePass writes over the points and
    // arrays without resizing them, so the shape has to fit beforehand.
    const int n = m_Data->GetItemCount();
    return m_Corrected && m_RowValues == n && m_Corrected->GetPointCount() == n + 1
           && m_Corrected->GetSpeedCoefficients() && m_Corrected->GetHeadingOffsets();
}

bool GPSPathCorrector::RewritePass(bool distance, const QList<LatLongPoint*>& track, bool generate)
{
    std::vector<int> anchors;
    int last = -1;
    if (!FindAnchorsOrRefuse(&anchors, &last))
        return false;
    const int n = m_Data->GetItemCount();
    const double* lat = m_Data->GetColumnData(m_Latitude);
    const double* lon = m_Data->GetColumnData(m_Longitude);
    // Each segment's ratio or angle, read before any position is rewritten.
    std::vector<double> values(anchors.size() - 1);
    for (size_t i = 0; i + 1 < anchors.size(); ++i)
        values[i] = SegmentValue(distance, track, anchors[i], anchors[i + 1]);
    double* steps = m_Corrected->GetSpeedCoefficients();
    double* offsets = m_Corrected->GetHeadingOffsets();
    if (generate) {
        // A generate step starts its array afresh; the other one stays.
        if (distance)
            std::fill(steps, steps + n, m_Params.speedCoefficient);
        else
            std::fill(offsets, offsets + n, double(m_Params.headingOffset));
    }
    // The same factors and angles as RunPass, row by row in place: segment i
    // scales the steps of rows anchors[i] .. anchors[i + 1] - 1 and turns the
    // offsets of rows anchors[i] + 1 .. anchors[i + 1].
    const size_t segments = values.size();
    size_t seg = 0;
    if (distance) {
        for (int k = 0; k < n; ++k) {
            double factor = 1.0;
            if (k < anchors.front()) {
                factor = 0.0;
            } else if (k <= last) {
                // Rows and anchors both ascend, so seg only moves forward and one walk serves all
                // segments. With anchors 10, 20, 30 and last fix 33, rows 10 to 19 take values[0],
                // 20 to 29 take values[1], 30 to 33 take 0, and rows from 34 on keep their steps.
                while (seg < segments && k >= anchors[seg + 1])
                    ++seg;
                factor = seg < segments ? values[seg] : 0.0;
            }
            steps[k] = factor * steps[k];
        }
    } else {
        for (int k = 0; k < n; ++k) {
            double angle = 0.0;
            // The ranges sit one row later than for steps: with anchors 10, 20, 30 and last fix
            // 33, rows 11 to 20 take values[0] and 21 to 30 take values[1]. The bound is strict,
            // so if row 30 is itself the last fix it keeps its old offset, as in RunPass.
            if (k < last) {
                while (seg < segments && k > anchors[seg + 1])
                    ++seg;
                if (seg < segments && k > anchors[seg])
                    angle = values[seg];
            }
            offsets[k] = PathCorrectionWrap(angle + offsets[k]);
        }
    }
    DRPathBuilder builder(m_Data, m_Params.headingAttribute, m_Params.speedAttribute);
    // The steps before the first anchor are 0, so the integration begun at row 0 stays on this fix
    // until it reaches the anchor's row.
    const LatLongPoint start{lat[anchors.front()], lon[anchors.front()]};
    if (!builder.RewriteCorrectedPath(*m_Corrected->GetPoints(), start, offsets, steps, 0, n)) {
        // Not reached: the inputs were checked above.
        m_ErrorText = QStringLiteral("Error - ") + builder.GetErrorText();
        return false;
    }
    m_Bridged = builder.GetBridgedRows();
    // Has to follow the integration, which writes the leading rows too and sets the point at the
    // first fix from which the shift is measured.
    ShapeBeforeFirstFix(*m_Corrected->GetPoints(), anchors.front());
    m_FirstFix = anchors.front();
    if (m_Listener)
        m_Listener(m_Corrected.get());
    return true;
}

void GPSPathCorrector::ShapeBeforeFirstFix(QList<LatLongPoint*>& points, int firstFix) const
{
    const QList<LatLongPoint*>& raw = *m_DRTrack->GetPoints();
    if (firstFix >= points.size() || firstFix >= raw.size())
        return;
    // The shift is a constant in degrees. If the dead-reckoned track is at latitude 10.0 on the
    // first fix's row and the corrected one at 10.5, a leading row at 9.8 moves to 10.3.
    const double dLatitude = points[firstFix]->latitude - raw[firstFix]->latitude;
    const double dLongitude = points[firstFix]->longitude - raw[firstFix]->longitude;
    const double none = std::numeric_limits<double>::quiet_NaN();
    for (int k = 0; k < firstFix; ++k) {
        const LatLongPoint& r = *raw[k];
        LatLongPoint& p = *points[k];
        if (Geodesy::IsFix(r.latitude, r.longitude)) {
            p.latitude = r.latitude + dLatitude;
            p.longitude = r.longitude + dLongitude;
        } else {
            p.latitude = none;
            p.longitude = none;
        }
    }
}

double GPSPathCorrector::SegmentValue(bool distance, const QList<LatLongPoint*>& track, int prev, int cur) const
{
    const double* lat = m_Data->GetColumnData(m_Latitude);
    const double* lon = m_Data->GetColumnData(m_Longitude);
    const LatLongPoint g0{lat[prev], lon[prev]};
    const LatLongPoint g1{lat[cur], lon[cur]};
    if (distance) {
        const double trackDistance = PathCorrectionDistance(*track[prev], *track[cur]);
        // A track that does not move between the anchors would divide by 0. Otherwise 120 m
        // between the fixes over 100 m of track gives 1.2.
        return trackDistance == 0.0 ? 0.0 : PathCorrectionDistance(g0, g1) / trackDistance;
    }
    return PathCorrectionWrap(SegmentDirection(g0, g1) - SegmentDirection(*track[prev], *track[cur]));
}

bool GPSPathCorrector::RunPass(bool distance, const Source& source)
{
    std::vector<int> anchors;
    int last = -1;
    if (!FindAnchorsOrRefuse(&anchors, &last))
        return false;
    const int n = m_Data->GetItemCount();
    const double* lat = m_Data->GetColumnData(m_Latitude);
    const double* lon = m_Data->GetColumnData(m_Longitude);
    const QList<LatLongPoint*>& track = *source.points;
    // One entry more than rows: the end point of the new track has none.
    std::unique_ptr<double[]> steps(new double[size_t(n) + 1]());
    std::unique_ptr<double[]> offsets(new double[size_t(n) + 1]());
    for (size_t i = 0; i + 1 < anchors.size(); ++i) {
        const int prev = anchors[i];
        const int cur = anchors[i + 1];
        const double value = SegmentValue(distance, track, prev, cur);
        // Both fills exclude their end: steps cover rows prev to cur - 1, offsets rows prev + 1 to
        // cur. Rows in no segment keep the 0 the arrays were created with.
        if (distance)
            std::fill(steps.get() + prev, steps.get() + cur, value);
        else
            std::fill(offsets.get() + prev + 1, offsets.get() + cur + 1, value);
    }
    if (distance) {
        // Rows after the last fix get the neutral factor 1 before the multiplication below, so
        // they keep the source steps; those between the last anchor and the last fix stay at 0.
        std::fill(steps.get() + std::min(n, last + 1), steps.get() + n, 1.0);
        for (int k = 0; k < n; ++k)
            steps[size_t(k)] *= source.steps[k];
        std::copy(source.offsets, source.offsets + n, offsets.get());
    } else {
        // The last fix's own row is included, which takes back the angle the final segment wrote
        // there when that fix is an anchor.
        std::fill(offsets.get() + last, offsets.get() + n, 0.0);
        for (int k = 0; k < n; ++k)
            offsets[size_t(k)] = PathCorrectionWrap(offsets[size_t(k)] + source.offsets[k]);
        std::copy(source.steps, source.steps + n, steps.get());
    }

    DRPathBuilder builder(m_Data, m_Params.headingAttribute, m_Params.speedAttribute);
    auto* start = new LatLongPoint{lat[anchors.front()], lon[anchors.front()]};
    auto* points = new QList<LatLongPoint*>();
    // The corrected track owns its points: one block, not one allocation per row.
    builder.SetBlockAllocation(true);
    if (!builder.ComputeCorrectedPath(*points, DRPathBuilder::NativeLatLong, start, offsets.get(), steps.get(), 0, n,
                                      false, 0.0)) {
        m_ErrorText = QStringLiteral("Error - ") + builder.GetErrorText();
        delete start;
        delete points;
        return false;
    }
    m_Bridged = builder.GetBridgedRows();
    ShapeBeforeFirstFix(*points, anchors.front());
    m_FirstFix = anchors.front();
    auto* corrected = new TrackPath();
    const int blockSize = builder.GetPointBlockSize();
    // The new track takes over the points here and the two arrays below, hence the release calls.
    // Until this point a failure leaves m_Corrected untouched, and the unique_ptrs free the
    // arrays.
    corrected->SetPoints(points, builder.TakePointBlock(), blockSize);
    corrected->SetSpeedCoefficients(steps.release());
    corrected->SetHeadingOffsets(offsets.release());
    corrected->SetColor(Qt::green);
    corrected->SetWidth(1);
    // While the listener runs, GetCorrectedTrack still gives the previous track, or null on the
    // first step, so a listener has to use its argument.
    if (m_Listener)
        m_Listener(corrected);
    // The old track (points and both arrays) goes only now: the pass read it.
    m_Corrected.reset(corrected);
    m_RowValues = n;
    return true;
}

bool GPSPathCorrector::RunLoop(int iterations, ProgressReporter* progress)
{
    iterations = std::max(1, iterations);
    // Heading comes first because the distance step keeps the offsets and refills the steps. Both
    // return before the progress is started, so a refusal here needs no Finish.
    if (!GenerateHeadingCorrection() || !GenerateDistanceCorrection())
        return false;
    if (progress)
        progress->Start(QStringLiteral("Initalizing Path Correction"), iterations);
    bool ok = true;
    for (int i = 1; i <= iterations && ok; ++i) {
        if (progress) {
            progress->Start(QStringLiteral("Correction Itteration %1 of %2").arg(i).arg(iterations), iterations);
            progress->Update(i);
        }
        // A failed heading pass skips the distance pass and ends the loop, with the progress still
        // finished below. Every pass integrates all rows: 5 iterations make 10 integrations on top
        // of the 2 of the generate steps.
        ok = HeadingPass() && DistancePass();
    }
    if (progress)
        progress->Finish();
    return ok;
}

bool GPSPathCorrector::WriteColumns(QString* error)
{
    if (!m_Corrected)
        return true;
    if (!m_Data) {
        if (error)
            *error = QStringLiteral("Error - There is no data to write to.");
        return false;
    }
    const int n = m_Data->GetItemCount();
    const double none = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::vector<double>> columns(4, std::vector<double>(size_t(n), none));
    const QList<LatLongPoint*>& points = *m_Corrected->GetPoints();
    const double* steps = m_Corrected->GetSpeedCoefficients();
    const double* offsets = m_Corrected->GetHeadingOffsets();
    // Leaves out the end position, which belongs to no row, and keeps the index inside both the
    // columns and the point list if the row count has changed since the track was made.
    const int count = std::min(n, int(points.size()));
    for (int k = 0; k < count; ++k) {
        const double latitude = points[k]->latitude;
        const double longitude = points[k]->longitude;
        if (!Geodesy::IsFix(latitude, longitude))
            continue;
        columns[0][size_t(k)] = latitude;
        columns[1][size_t(k)] = longitude;
        // The arrays hold steps of 0 here, put there to hold the integration at the first fix, so
        // the constants of the parameters are written in their place.
        if (k < m_FirstFix) {
            columns[2][size_t(k)] = m_Params.headingOffset;
            columns[3][size_t(k)] = m_Params.speedCoefficient;
        } else if (k < m_RowValues) {
            columns[2][size_t(k)] = offsets ? offsets[k] : 0.0;
            columns[3][size_t(k)] = steps ? steps[k] : 0.0;
        }
    }
    // The order must match the column indices filled above: 0 latitude, 1 longitude, 2 offset, 3
    // step.
    const QStringList names = {DRAttributeName(DR_CORRECTED_LATITUDE), DRAttributeName(DR_CORRECTED_LONGITUDE),
                               DRAttributeName(DR_HEADING_OFFSET), DRAttributeName(DR_SPEED_COEFFICENT)};
    return DRColumnWriter::Replace(m_Data, names, std::move(columns), error);
}
