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
    double v = start;
    qint64 k = 1;
    qint64 c = w;
    for (int j = 0; j < n; ++j) {
        if (fixCount > k && pointCount > w * k) {
            if (c != w) {
                ++c;
            } else {
                const LatLongPoint* g0 = fixes->at(int(k - 1));
                const LatLongPoint* g1 = fixes->at(int(k));
                const LatLongPoint* t0 = points->at(int(w * (k - 1)));
                const LatLongPoint* t1 = points->at(int(w * k));
                v = value(g0, g1, t0, t1, k);
                ++k;
                c = 1;
            }
        }
        out[size_t(j)] = v;
    }
    return out;
}

} // namespace

double PathCorrection::TrackLength(const TrackPath* track)
{
    if (!track || !track->GetPoints())
        return 0.0;
    const QList<LatLongPoint*>& points = *track->GetPoints();
    double sum = 0.0;
    for (int i = 1; i < points.size(); ++i)
        sum += PathCorrectionDistance(points.at(i - 1), points.at(i));
    return sum;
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
                                                        int stride, QString* error)
{
    const auto refuse = [error](const QString& text) {
        if (error)
            *error = text;
        return std::unique_ptr<TrackPath>();
    };
    if (file.isEmpty())
        return refuse(QCoreApplication::translate("PathCorrectionDialog", "no file chosen."));
    GPSFileReader reader(file);
    if (!reader.Read(dataStartIndex, samplingRate)) {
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
    return track;
}
