#include "pathcorrection.h"

#include "DeadReckoningWizard/gpspathcorrector.h"

#include "Common/mathconstants.h"
#include "DataHandler/dataset.h"
#include "DataHandler/geodesy.h"
#include "DataHandler/trackpath.h"
#include "FileHandler/gpsfilereader.h"

#include <QCoreApplication>
#include <QPointF>
#include <QtDebug>
#include <algorithm>
#include <cmath>

namespace {

double PathCorrectionDistance(const LatLongPoint* a, const LatLongPoint* b)
{
    return Geodesy::HaversineDistance(a->latitude, a->longitude, b->latitude, b->longitude);
}

// What a GPS track read from a file says of its places without a fix and
// of the lines the reading left out, for the path correction's note.
QString GpsTrackNote(const GPSFileReader& reader)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("PathCorrectionDialog", text); };
    QStringList gaps;
    const int noFix = reader.GetNoFixCount();
    if (noFix == 1)
        gaps.append(tr("1 line of the file holds no fix"));
    else if (noFix > 1)
        gaps.append(tr("%1 lines of the file hold no fix").arg(noFix));
    if (reader.GetMissingTimes() > 0)
        gaps.append(reader.GetMissingTimesText());
    QStringList sentences;
    if (!gaps.isEmpty()) {
        QString text = gaps.join(QStringLiteral("; "));
        text[0] = text[0].toUpper();
        sentences.append(text
                         + (noFix + reader.GetMissingTimes() == 1
                                ? tr("; the track and the correction join the fixes on either side of it.")
                                : tr("; the track and the correction join the fixes on either side of them.")));
    }
    QString leftOut = reader.GetLeftOutText();
    if (!leftOut.isEmpty()) {
        leftOut[0] = leftOut[0].toUpper();
        sentences.append(leftOut + QLatin1Char('.'));
    }
    return sentences.join(QLatin1Char(' '));
}

// Whether a point of a track is a position (a GPS line without a fix, a row
// before a track's start, hold none): the program's one rule.
bool PathCorrectionPosition(const LatLongPoint* p)
{
    return Geodesy::IsFix(p->latitude, p->longitude);
}

// Segments join consecutive fixes present: fix f (rows from f * w on) to the
// next fix g, and corrected points f * w and g * w; rows [f * w, g * w) take
// its value. A fix line without a fix is left out, so the rows around it
// are compared over the longer segment and every later fix keeps its rows.
template <typename Value>
std::vector<double> PathCorrectionWalk(const TrackPath& gps, int stride, const TrackPath& corrected, int n,
                                       double start, Value value)
{
    std::vector<double> out(size_t(std::max(n, 0)), start);
    if (stride < 1 || n <= 0)
        return out;
    const QList<LatLongPoint*>* fixes = gps.GetPoints();
    const QList<LatLongPoint*>* points = corrected.GetPoints();
    const qint64 fixCount = fixes ? fixes->size() : 0;
    const qint64 pointCount = points ? points->size() : 0;
    const qint64 w = stride;
    auto nextFix = [fixes, fixCount](qint64 from) {
        while (from < fixCount && !PathCorrectionPosition(fixes->at(int(from))))
            ++from;
        return from;
    };
    double v = start;
    qint64 segment = 1;
    qint64 f = nextFix(0);
    // Rows before the first fix keep the starting value.
    qint64 row = std::min<qint64>(w * f, n);
    while (f < fixCount && row < n) {
        const qint64 g = nextFix(f + 1);
        if (g >= fixCount || w * g >= pointCount)
            break;
        const LatLongPoint* t0 = points->at(int(w * f));
        const LatLongPoint* t1 = points->at(int(w * g));
        // A track point without a position compares nothing: the value held.
        if (PathCorrectionPosition(t0) && PathCorrectionPosition(t1))
            v = value(fixes->at(int(f)), fixes->at(int(g)), t0, t1, segment);
        ++segment;
        const qint64 end = std::min<qint64>(w * g, n);
        std::fill(out.begin() + row, out.begin() + end, v);
        row = end;
        f = g;
    }
    // Rows past the last whole segment keep the last value.
    std::fill(out.begin() + row, out.end(), v);
    return out;
}

} // namespace

double PathCorrection::TrackLength(const TrackPath* track)
{
    if (!track || !track->GetPoints())
        return 0.0;
    const QList<LatLongPoint*>& points = *track->GetPoints();
    // Over the points that are positions, a gap joined end to end.
    double sum = 0.0;
    const LatLongPoint* last = nullptr;
    for (const LatLongPoint* point : points) {
        if (!PathCorrectionPosition(point))
            continue;
        if (last)
            sum += PathCorrectionDistance(last, point);
        last = point;
    }
    return sum;
}

const LatLongPoint* PathCorrection::FirstPosition(const TrackPath* track)
{
    if (!track || !track->GetPoints())
        return nullptr;
    for (const LatLongPoint* point : *track->GetPoints()) {
        if (PathCorrectionPosition(point))
            return point;
    }
    return nullptr;
}

int PathCorrection::NoFixCount(const TrackPath* track)
{
    if (!track || !track->GetPoints())
        return 0;
    const QList<LatLongPoint*>& points = *track->GetPoints();
    return int(std::count_if(points.begin(), points.end(),
                             [](const LatLongPoint* point) { return !PathCorrectionPosition(point); }));
}

std::vector<double> PathCorrection::DistanceFactors(const TrackPath& gps, int stride, const TrackPath& corrected, int n)
{
    return PathCorrectionWalk(
        gps, stride, corrected, n, 1.0,
        [](const LatLongPoint* g0, const LatLongPoint* g1, const LatLongPoint* t0, const LatLongPoint* t1, qint64) {
            const double track = PathCorrectionDistance(t0, t1);
            return track == 0.0 ? 0.0 : PathCorrectionDistance(g0, g1) / track;
        });
}

std::vector<double> PathCorrection::HeadingDifferences(const TrackPath& gps, int stride, const TrackPath& corrected,
                                                       int n)
{
    return PathCorrectionWalk(
        gps, stride, corrected, n, 0.0,
        [](const LatLongPoint* g0, const LatLongPoint* g1, const LatLongPoint* t0, const LatLongPoint* t1, qint64 k) {
            const double gpsDirection = ::SegmentDirection(*g0, *g1);
            const double trackDirection = ::SegmentDirection(*t0, *t1);
            const double difference = gpsDirection - trackDirection;
            qDebug() << "Headings " << k - 1 << " gps_heading:" << gpsDirection << " dr_heading:" << trackDirection
                     << " factor:" << difference;
            return difference;
        });
}

double* PathCorrection::PerPointArray(const std::vector<double>& values, int count, double fill)
{
    const int size = std::max(count, 0);
    auto* array = new double[size_t(std::max(size, 1))];
    const double last = values.empty() ? fill : values.back();
    for (int i = 0; i < size; ++i)
        array[i] = size_t(i) < values.size() ? values[size_t(i)] : last;
    return array;
}

std::vector<double> PathCorrection::FirstEntries(const double* array, int available, int n, double fill)
{
    std::vector<double> out(size_t(std::max(n, 0)), fill);
    if (!array)
        return out;
    const int copy = std::min(std::max(available, 0), n);
    std::copy(array, array + copy, out.begin());
    return out;
}

std::vector<std::pair<int, int>> PathCorrection::AlignmentPairs(int countA, int strideA, int countB, int strideB,
                                                                int skip, int maxLines)
{
    std::vector<std::pair<int, int>> pairs;
    const qint64 wa = std::max(strideA, 1);
    const qint64 wb = std::max(strideB, 1);
    const qint64 a = std::max(countA, 0);
    const qint64 b = std::max(countB, 0);
    qint64 count = 0; // correspondences
    if (wa == wb)
        count = std::min(a, b);
    else if (wa > wb)
        count = std::min(a, (b + wa - 1) / wa);
    else
        count = std::min(b, (a + wb - 1) / wb);
    if (count <= 0)
        return pairs;
    qint64 step = std::max(skip, 0);
    if (step == 0) {
        count = 1; // only the first
        step = 1;
    } else if (maxLines > 0 && count / step > maxLines) {
        step *= (count / step + maxLines - 1) / maxLines;
    }
    const qint64 first = skip > 0 ? step : 0;
    for (qint64 m = first; m < count; m += step) {
        if (wa == wb)
            pairs.emplace_back(int(m), int(m));
        else if (wa > wb)
            pairs.emplace_back(int(wa * m), int(m));
        else
            pairs.emplace_back(int(m), int(wb * m));
    }
    return pairs;
}

PathCorrection::Setup PathCorrection::SetupFor(const DataSet* data)
{
    Setup setup;
    if (!data)
        return setup;
    if (data->GetAttributeNames())
        setup.columns = *data->GetAttributeNames();
    setup.speedColumn = setup.columns.indexOf(QStringLiteral("Speed"));
    setup.headingColumn = setup.columns.indexOf(QStringLiteral("Heading"));
    const int rows = data->GetItemCount();
    setup.lastStartIndex = std::max(0, rows - 1);
    setup.lastDataStartIndex = std::max(0, rows);
    return setup;
}

std::unique_ptr<TrackPath> PathCorrection::ReadGpsTrack(const QString& file, int dataStartIndex, int samplingRate,
                                                        int stride, QString* error, QString* note)
{
    const auto refuse = [error](const QString& text) {
        if (error)
            *error = text;
        return std::unique_ptr<TrackPath>();
    };
    if (file.isEmpty())
        return refuse(QCoreApplication::translate("PathCorrectionDialog", "no file chosen."));
    // The one reading of a fix file that "GPS Import" takes too: the track
    // from the file's first data line, "Data Start Index" counting places
    // of the track from there.
    GPSFileReader reader(file);
    if (!reader.ReadFixes(dataStartIndex, samplingRate)) {
        qDebug() << reader.GetErrorText();
        return refuse(reader.GetErrorText());
    }
    std::unique_ptr<QList<QPointF*>> fixes(reader.GetPoints());
    if (!fixes || fixes->isEmpty()) {
        if (fixes)
            qDeleteAll(*fixes);
        return refuse(QCoreApplication::translate("PathCorrectionDialog", "the file holds no GPS fix."));
    }
    auto* points = new QList<LatLongPoint*>();
    points->reserve(fixes->size());
    for (QPointF* fix : *fixes)
        points->append(new LatLongPoint{fix->x(), fix->y()});
    qDeleteAll(*fixes);
    auto track = std::make_unique<TrackPath>();
    track->SetPoints(points);
    track->SetWidth(stride);
    if (note)
        *note = GpsTrackNote(reader);
    return track;
}
