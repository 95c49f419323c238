/*
 * Integrates a heading and a speed column into a flat track, then scales and thins it for drawing.
 * Build() makes the points and their bounds, Fit() derives the scale from those bounds and picks
 * the points worth drawing, and AppendDrawnRange() reads that pick. Fit() therefore has to run
 * again after each Build(), which empties the pick through Clear().
 */
#include "deadreckoningstrip.h"

#include "Common/mathconstants.h"
#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "DeadReckoningWizard/drtrackcolumns.h"
#include "Visualizers/Utilities/trackreducer.h"

#include <algorithm>
#include <cmath>

bool DeadReckoningStrip::Build(const DataSet* data, int headingAttr, int speedAttr, double headingOffset,
                               ProgressReporter* progress, qint64 startRow)
{
    Clear();
    const int attributes = data ? data->GetAttributeCount() : 0;
    if (headingAttr < 0 || headingAttr >= attributes || speedAttr < 0 || speedAttr >= attributes) {
        m_ErrorText = QStringLiteral("The heading or speed column is not in the data set.");
        return false;
    }
    // Clear() leaves the error text alone, so an earlier refusal is wiped here once the columns
    // are accepted.
    m_ErrorText.clear();
    Build(data->GetColumnData(headingAttr), data->GetColumnData(speedAttr), data->GetItemCount(), headingOffset,
          progress, startRow);
    return true;
}

qint64 DeadReckoningStrip::RunStartRow(const DataSet* data)
{
    // Where the columns first hold a position: the rows before a run's start
    // hold none, written as NaN now and as 0.0 (0 N 0 E) by earlier versions.
    return std::max<qint64>(DRTrackColumns::FirstPositionRow(data), 0);
}

void DeadReckoningStrip::Build(const double* heading, const double* speed, qint64 rows, double headingOffset,
                               ProgressReporter* progress, qint64 startRow)
{
    // This has to stay a power of two, because the loop finds the reporting rows with a bit mask.
    constexpr qint64 kStripProgressRows = qint64(1) << 16;
    Clear();
    if (rows < 0 || !heading || !speed)
        rows = 0;
    // Null columns or a negative count become zero rows, which still leaves one point, the origin.
    m_X.resize(size_t(rows) + 1);
    m_Y.resize(size_t(rows) + 1);
    double x = 0.0;
    double y = 0.0;
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    m_X[0] = 0.0f;
    m_Y[0] = 0.0f;
    if (progress)
        progress->Start(QStringLiteral("Building the track"), rows);
    // A start past the end is cut to the row count, so the loop does not run and the whole track
    // stays at the origin.
    const qint64 start = std::clamp<qint64>(startRow, 0, rows);
    std::fill(m_X.begin(), m_X.begin() + start + 1, 0.0f);
    std::fill(m_Y.begin(), m_Y.begin() + start + 1, 0.0f);
    // A row without a heading or a speed is carried across as the path
    // builder carries it, so one missing sample does not end the track.
    DRPathBuilder::HeldMotion held;
    for (qint64 row = start; row < rows; ++row) {
        if (progress && row > 0 && (row & (kStripProgressRows - 1)) == 0)
            progress->Update(row);
        double rowHeading = double(float(heading[row])) + headingOffset;
        double s = double(float(speed[row]));
        // The offset is already in the heading handed over, so a held heading must not get it a
        // second time.
        held.Take(rowHeading, s);
        const double h = rowHeading * MathConstants::kPi / 180.0;
        // Heading 90 with speed 2 adds 2 to x; heading 0 with speed 2 takes 2 from y. The sums run
        // in double and only the stored points are rounded to float, so rounding does not build up
        // from row to row.
        x += std::sin(h) * s;
        y -= std::cos(h) * s;
        m_X[size_t(row) + 1] = float(x);
        m_Y[size_t(row) + 1] = float(y);
        // A sum that is no longer finite stays out of the bounds, as an infinite extent would
        // leave no usable scale.
        if (std::isfinite(x) && std::isfinite(y)) {
            minX = std::min(minX, double(float(x)));
            maxX = std::max(maxX, double(float(x)));
            minY = std::min(minY, double(float(y)));
            maxY = std::max(maxY, double(float(y)));
        }
    }
    if (progress)
        progress->Finish();
    m_Bridged = held.bridged;
    m_Bounds = QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

void DeadReckoningStrip::Clear()
{
    m_X.clear();
    m_Y.clear();
    m_Drawn.clear();
    m_Bounds = QRectF();
    m_Scale = 1.0;
    m_Bridged = 0;
}

void DeadReckoningStrip::Fit(int width, int height)
{
    const double xExtent = m_Bounds.width();
    const double yExtent = m_Bounds.height();
    // A negative scale means that no direction has set a limit yet. A track of 200 x 50 in an area
    // of 400 x 300 gets 2 from the width and 6 from the height, and keeps 2.
    double scale = -1.0;
    if (xExtent > 0.0)
        scale = double(width) / xExtent;
    if (yExtent > 0.0) {
        const double byHeight = double(height) / yExtent;
        scale = scale < 0.0 ? byHeight : std::min(scale, byHeight);
    }
    m_Scale = scale < 0.0 ? 1.0 : scale;
    // The thinning measures in fitted pixels, so it has to follow the new scale.
    Decimate();
}

QPointF DeadReckoningStrip::GetCentringOffset(double width, double height) const
{
    return QPointF((width - m_Bounds.width() * m_Scale) / 2.0, (height - m_Bounds.height() * m_Scale) / 2.0);
}

// The index is not checked; it must lie in 0 .. GetPointCount() - 1.
QPointF DeadReckoningStrip::GetFittedPoint(int index) const
{
    return QPointF((double(m_X[size_t(index)]) - m_Bounds.left()) * m_Scale,
                   (double(m_Y[size_t(index)]) - m_Bounds.top()) * m_Scale);
}

void DeadReckoningStrip::Decimate()
{
    m_Drawn.clear();
    const int count = GetPointCount();
    if (count == 0)
        return;
    double step = 1.0;
    // Each pass starts over from point 0 and stops as soon as it has kept one point too many; the
    // step then doubles (1, 2, 4 pixels) and the next pass keeps fewer.
    for (;;) {
        m_Drawn.clear();
        QPointF last = GetFittedPoint(0);
        m_Drawn.push_back(0);
        bool tooMany = false;
        for (int i = 1; i < count; ++i) {
            const QPointF p = GetFittedPoint(i);
            if (TrackReducer::Moved(last, p, step)) {
                m_Drawn.push_back(i);
                last = p;
                if (int(m_Drawn.size()) > kMaxDrawnPoints) {
                    tooMany = true;
                    break;
                }
            }
        }
        if (!tooMany)
            break;
        step *= 2.0;
    }
    // The track's end is kept even when it lies less than a step from the last kept point. The
    // indices stay ascending, which the binary searches in AppendDrawnRange() rely on.
    if (m_Drawn.back() != count - 1)
        m_Drawn.push_back(count - 1);
    m_MinStep = step;
}

void DeadReckoningStrip::AppendDrawnRange(int from, int to, std::vector<QPointF>* out) const
{
    from = std::max(from, 0);
    to = std::min(to, GetPointCount());
    if (from >= to)
        return;
    out->push_back(GetFittedPoint(from));
    // Both searches leave out the ends, which are added exactly on their own. With 0, 4, 9, 12
    // kept, the range 4 .. 12 gives the points 4, 9 and 11.
    auto first = std::upper_bound(m_Drawn.begin(), m_Drawn.end(), from);
    auto last = std::lower_bound(first, m_Drawn.end(), to - 1);
    for (auto it = first; it != last; ++it)
        out->push_back(GetFittedPoint(*it));
    if (to - 1 > from)
        out->push_back(GetFittedPoint(to - 1));
}
