#ifndef GPSPATHCORRECTOR_H
#define GPSPATHCORRECTOR_H

#include "DeadReckoningWizard/deadreckoningparams.h"
#include "DataHandler/latlongpoint.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class DataSet;
class ProgressReporter;
class TrackPath;

// The direction of the segment from a to b (latitude, longitude in
// degrees), counted from east, counter-clockwise, in [0, 360). Double
// precision throughout: in single precision a 1 m segment turns by up to
// 16 degrees.
double SegmentDirection(const LatLongPoint& a, const LatLongPoint& b);

// Corrects a dead-reckoned track against the GPS fixes of the same data set
// so that it passes through the fixes.
//
// A row has a fix when its GPS latitude and longitude are a position
// (Geodesy::IsFix): a missing sample in either, as between fixes, or
// the 0.0 of both that older files hold between fixes, is no fix, so the correction works from the fixes present.
// Anchors are the first fix, then every fix at least "resolution" rows
// after the previous anchor, up to the last fix; each pair of consecutive
// anchors is a segment. The corrected track carries one step (metres) and
// one heading offset (degrees) per data row; a pass replaces it by the
// great-circle integration (DRPathBuilder, Native Lat/Long) of every row
// from the first fix with the heading column of the parameters plus the
// offsets and the steps:
// - the distance pass scales each segment's steps (rows prev .. cur - 1) by
//   the ratio of the GPS distance to the track distance between the two
//   anchors (0 when the track does not move), leaves 0 before the first
//   fix, from the last anchor to the last fix, and keeps the old steps
//   after the last fix;
// - the heading pass adds to each segment's offsets (rows prev + 1 .. cur)
//   the angle between the GPS segment and the track segment, wrapped into
//   [0, 360], leaving the offsets from the last fix on as they were.
// The generate steps start a new corrected track from copies of the
// dead-reckoned points with constant steps (the parameters' speed
// coefficient) or constant offsets (the parameters' heading offset), keep
// the other array of the track before, and run one pass.
//
// The integration carries a row whose heading is missing across it (the
// last heading held, DRPathBuilder::HeldMotion); GetBridgedRows() says how
// many rows the last step bridged.
//
// Rows before the first fix are not integrated from it: their positions are
// the dead-reckoned track's, shifted so that it meets the corrected track at
// the first fix, and rows where the dead-reckoned track has no position
// (before its start index) have none (NaN) in the corrected track either.
//
// The corrected track is owned here. The first generate step makes it; later
// steps and passes work in its own arrays and positions (same rows, so the
// same shape) and tell the listener after they changed it. When the rows
// changed, a step makes a new track and frees the one before (its point list
// and both arrays) after telling the listener, so a view that shows it can
// switch first. The arrays hold an entry for every point: the
// row count n, and after a pass (n + 1 points, the last one the end
// position) one more, 0, which belongs to no row. The dead-reckoned track is
// borrowed and must have one point per data row.
//
// A refusal returns false with GetErrorText and leaves the corrected track
// as it was. A pass costs a scan of the GPS columns, one haversine or two
// directions per segment and one integration of all rows.
class GPSPathCorrector
{
public:
    explicit GPSPathCorrector(DataSet* data);
    ~GPSPathCorrector();

    GPSPathCorrector(const GPSPathCorrector&) = delete;
    GPSPathCorrector& operator=(const GPSPathCorrector&) = delete;

    void SetParams(const DeadReckoningParams& params) { m_Params = params; }
    void SetGpsColumns(int latitude, int longitude);
    void SetResolution(int resolution) { m_Resolution = resolution; }
    void SetDeadReckonedTrack(const TrackPath* track) { m_DRTrack = track; }
    // Called with the corrected track after every step: a new track just
    // before the old one is freed, or the same one rewritten in place.
    void SetTrackListener(std::function<void(TrackPath*)> listener) { m_Listener = std::move(listener); }

    bool GenerateDistanceCorrection();
    bool GenerateHeadingCorrection();
    bool DistancePass();
    bool HeadingPass();
    // Generate heading, generate distance, then iterations times a heading
    // and a distance pass (iterations below 1 count as 1). The progress
    // hears once per iteration.
    bool RunLoop(int iterations, ProgressReporter* progress = nullptr);

    // Null until a generate step ran.
    TrackPath* GetCorrectedTrack() const { return m_Corrected.get(); }
    // Number of array entries that belong to data rows (the row count when
    // the track was made); 0 without a track.
    int GetRowValueCount() const { return m_Corrected ? m_RowValues : 0; }
    // The first anchor of the last step (0 before any): rows before it are
    // written with the parameters' heading offset and speed coefficient.
    int GetFirstFix() const { return m_FirstFix; }
    const DeadReckoningParams& GetParams() const { return m_Params; }
    // Rows whose heading (or step) the last integration carried across.
    std::int64_t GetBridgedRows() const { return m_Bridged; }
    // The anchor rows (first fix first); false when no row has a fix.
    bool FindAnchors(std::vector<int>* anchors, int* lastFix) const;

    // Writes "Corrected_Latitude", "Corrected_Longitude", "Heading Offset"
    // and "Speed Coefficent". Rows without a position in the corrected track
    // are empty (NaN); rows before the first fix carry the parameters' heading
    // offset and speed coefficient, which their shifted positions were
    // computed with. True without a corrected track (nothing written).
    bool WriteColumns(QString* error);

    QString GetErrorText() const { return m_ErrorText; }

private:
    // What a generate step that makes a new track starts from: the
    // dead-reckoned points and fresh arrays.
    struct Source
    {
        const QList<LatLongPoint*>* points = nullptr;
        const double* steps = nullptr;
        const double* offsets = nullptr;
    };

    bool CheckInputs(bool needCorrected);
    // FindAnchors, with the error text of a data set without a fix.
    bool FindAnchorsOrRefuse(std::vector<int>* anchors, int* lastFix);
    bool Generate(bool distance);
    // New arrays from the source, one integration, the track replaced.
    bool RunPass(bool distance, const Source& source);
    // True when the corrected track has the shape a pass makes for the
    // current rows, so a step can work in it.
    bool CanRewrite() const;
    // A pass (or with generate, a generate step) done in the corrected
    // track's own arrays and positions: the segment values are read from
    // track first (the dead-reckoned points, or the corrected ones), then
    // the arrays change and the positions are written over. Nothing is
    // allocated, so repeated passes cost no fresh memory.
    bool RewritePass(bool distance, const QList<LatLongPoint*>& track, bool generate);
    // The distance ratio or heading angle of the segment between two anchors.
    double SegmentValue(bool distance, const QList<LatLongPoint*>& track, int prev, int cur) const;
    // The rows before the first fix: the dead-reckoned positions moved onto
    // the corrected one at that fix, none where the dead-reckoned track has
    // none.
    void ShapeBeforeFirstFix(QList<LatLongPoint*>& points, int firstFix) const;

    DataSet* m_Data;
    DeadReckoningParams m_Params;
    int m_Latitude = -1;
    int m_Longitude = -1;
    int m_Resolution = 0;
    const TrackPath* m_DRTrack = nullptr;
    std::unique_ptr<TrackPath> m_Corrected;
    int m_RowValues = 0;
    int m_FirstFix = 0;
    std::int64_t m_Bridged = 0;
    std::function<void(TrackPath*)> m_Listener;
    QString m_ErrorText;
};

#endif // GPSPATHCORRECTOR_H
