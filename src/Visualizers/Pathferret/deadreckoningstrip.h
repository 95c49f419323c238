#ifndef DEADRECKONINGSTRIP_H
#define DEADRECKONINGSTRIP_H

#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

class DataSet;
class ProgressReporter;

// The flat track of the "Path Ferret" view: a heading column (degrees) and a
// speed column (distance per row) integrated from the origin. Point 0 is
// (0, 0); point k + 1 is point k moved by (sin h, -cos h) * speed with
// h = (heading + offset) * pi / 180 of row k, heading and speed each taken in
// single precision, so x grows eastward and y northward. That is the
// dead-reckoning wizard's rule (DRPathBuilder: bearing 180 - heading, so
// heading 0 runs south and 90 east), and the view draws the track the maps
// draw. Rows before the start row do not move the track (points 0 .. start
// stay at the origin): a run's calibration tumble before its start index is
// no part of its path. A data set of n rows gives n + 1 points. A row
// without a heading or a speed (a missing sample) is carried across as the
// path builder does it (DRPathBuilder::HeldMotion: the last heading and
// speed held, standing still before the first), so the whole track is
// drawn; GetBridgedRows() counts those rows.
//
// Fit() lays the track into a w x h pixel area (origin at the lower left):
// scale = min(w / x extent, h / y extent), a zero extent setting no limit in
// its direction and a track whose points all coincide getting scale 1; the
// bounding box (which always holds the origin) starts at the area's corner.
//
// Drawing never costs the rows: Fit() also keeps the indices of the points
// that move at least GetMinStep() pixels (in x or y) away from the last kept
// one, with the minimum step doubled until at most kMaxDrawnPoints remain;
// AppendDrawnRange() hands out the fitted points of a stretch from those,
// with the stretch's first and last point always exact.
class DeadReckoningStrip
{
public:
    static constexpr int kMaxDrawnPoints = 100000;

    // False with an error text (and an empty strip) for a column outside
    // the data set. With a progress reporter (borrowed), the pass reports
    // every 65536 rows; it cannot be cancelled.
    bool Build(const DataSet* data, int headingAttr, int speedAttr, double headingOffset = 0.0,
               ProgressReporter* progress = nullptr, qint64 startRow = 0);
    void Build(const double* heading, const double* speed, qint64 rows, double headingOffset = 0.0,
               ProgressReporter* progress = nullptr, qint64 startRow = 0);
    // The start index of the wizard's run on data: the first row whose
    // "DR_Latitude" and "DR_Longitude" hold a position (Geodesy::IsFix,
    // DRTrackColumns::FirstPositionRow; the rows before it hold none), 0
    // without those columns or any position in them.
    static qint64 RunStartRow(const DataSet* data);
    void Clear();

    int GetPointCount() const { return int(m_X.size()); }
    QPointF GetPoint(int index) const { return QPointF(double(m_X[size_t(index)]), double(m_Y[size_t(index)])); }
    // Smallest and largest x and y over all points, each starting from 0.
    QRectF GetBounds() const { return m_Bounds; }

    void Fit(int width, int height);
    double GetScale() const { return m_Scale; }
    // Where the fitted track's corner goes to stand in the middle of a
    // width x height area (the one given to Fit()): half the room the
    // fitted bounds leave in each direction.
    QPointF GetCentringOffset(double width, double height) const;
    QPointF GetFittedPoint(int index) const;
    const std::vector<int>& GetDrawnIndices() const { return m_Drawn; }
    double GetMinStep() const { return m_MinStep; }
    // Appends the fitted points of from .. to - 1 (clamped to the points):
    // the first, the kept points between, the last.
    void AppendDrawnRange(int from, int to, std::vector<QPointF>* out) const;

    QString GetErrorText() const { return m_ErrorText; }
    qint64 GetBridgedRows() const { return m_Bridged; }

private:
    void Decimate();

    std::vector<float> m_X;
    std::vector<float> m_Y;
    QRectF m_Bounds;
    double m_Scale = 1.0;
    std::vector<int> m_Drawn;
    double m_MinStep = 1.0;
    qint64 m_Bridged = 0;
    QString m_ErrorText;
};

#endif // DEADRECKONINGSTRIP_H
