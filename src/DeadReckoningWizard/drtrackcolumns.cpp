#include "drtrackcolumns.h"

#include "Common/hugepages.h"
#include "Common/progressreporter.h"
#include "DataHandler/columnproposal.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DataHandler/geodesy.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/drcolumnwriter.h"
#include "DeadReckoningWizard/drrunrecord.h"

#include <QObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace DRTrackColumns {

bool FindGpsColumns(const DataSet* data, int* latitude, int* longitude)
{
    if (!data)
        return false;
    // The fixes of the run under way, where it named its own apart.
    int lat = DRRunRecord::ColumnIndex(data, DR_GPS_LATITUDE);
    int lon = DRRunRecord::ColumnIndex(data, DR_GPS_LONGITUDE);
    if (lat < 0 || lon < 0) {
        // Fixes under names of their own ("gps_lat", "Latitude"): the
        // columns the names say, but never a track the program wrote, which
        // is named as a latitude and a longitude too.
        QStringList names = *data->GetAttributeNames();
        for (const int id : {DR_DR_LATITUDE, DR_DR_LONGITUDE, DR_CORRECTED_LATITUDE, DR_CORRECTED_LONGITUDE}) {
            const int own = DRRunRecord::ColumnIndex(data, id);
            if (own >= 0)
                names[own].clear();
        }
        // Tracks under names of their own ("dead_reckoning_lat" of the
        // "Dead Reckoning" operation, "DR_Latitude_2") are no fixes either.
        static const QRegularExpression track(QStringLiteral("(^|[^a-z])(dr|dead|reckoning|corrected)([^a-z]|$)"),
                                              QRegularExpression::CaseInsensitiveOption);
        for (QString& name : names) {
            if (track.match(name).hasMatch())
                name.clear();
        }
        const QVector<int> proposed = ColumnProposal::Match(ColumnProposal::Position, names, QStringLiteral("gps"));
        if (proposed.size() != 2)
            return false;
        lat = proposed[0];
        lon = proposed[1];
    }
    if (latitude)
        *latitude = lat;
    if (longitude)
        *longitude = lon;
    return true;
}

bool FindStartPosition(const DataSet* data, double* latitude, double* longitude, int startIndex, int* row)
{
    int latAttr = -1;
    int longAttr = -1;
    if (!FindGpsColumns(data, &latAttr, &longAttr))
        return false;
    const int rows = std::min(data->GetColumnLength(latAttr), data->GetColumnLength(longAttr));
    const double* lat = data->GetColumnData(latAttr);
    const double* lon = data->GetColumnData(longAttr);
    auto fix = [lat, lon](int i) { return Geodesy::IsFix(lat[i], lon[i]); };
    int found = -1;
    for (int i = std::min(std::max(startIndex, 0), rows - 1); i >= 0 && found < 0; --i) {
        if (fix(i))
            found = i;
    }
    for (int i = std::max(startIndex, 0) + 1; i < rows && found < 0; ++i) {
        if (fix(i))
            found = i;
    }
    if (found < 0)
        return false;
    *latitude = lat[found];
    *longitude = lon[found];
    if (row)
        *row = found;
    return true;
}

bool PositionAt(const DataSet* data, int row, double* latitude, double* longitude)
{
    if (!data || row < 0)
        return false;
    const int latAttr = DRRunRecord::ColumnIndex(data, DR_DR_LATITUDE);
    const int longAttr = DRRunRecord::ColumnIndex(data, DR_DR_LONGITUDE);
    if (latAttr < 0 || longAttr < 0 || row >= std::min(data->GetColumnLength(latAttr), data->GetColumnLength(longAttr)))
        return false;
    const double lat = data->GetColumnData(latAttr)[row];
    const double lon = data->GetColumnData(longAttr)[row];
    // Files of earlier versions hold 0.0 in both on the rows before a run's
    // start: 0 N 0 E, no position.
    if (!Geodesy::IsFix(lat, lon))
        return false;
    *latitude = lat;
    *longitude = lon;
    return true;
}

qint64 FirstPositionRow(const DataSet* data)
{
    if (!data)
        return -1;
    const int latAttr = DRRunRecord::ColumnIndex(data, DR_DR_LATITUDE);
    const int longAttr = DRRunRecord::ColumnIndex(data, DR_DR_LONGITUDE);
    if (latAttr < 0 || longAttr < 0)
        return -1;
    const qint64 rows = std::min(data->GetColumnLength(latAttr), data->GetColumnLength(longAttr));
    const double* lat = data->GetColumnData(latAttr);
    const double* lon = data->GetColumnData(longAttr);
    for (qint64 row = 0; row < rows; ++row) {
        if (Geodesy::IsFix(lat[row], lon[row]))
            return row;
    }
    return -1;
}

double ProposedSpeedCoefficient(const QString& speedColumn, int samplingRate)
{
    if (speedColumn == DRAttributeName(DR_VEDBA) || samplingRate < 1)
        return 0.2;
    return 1.0 / samplingRate;
}

bool MakeColumns(const TrackPath& track, int startIndex, int rows, std::vector<double>* latitudes,
                 std::vector<double>* longitudes, QString* error, ProgressReporter* progress)
{
    auto refuse = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (rows < 0 || startIndex < 0 || startIndex > rows)
        return refuse(
            QObject::tr("Error - The start index %1 is outside the data (0 to %2).").arg(startIndex).arg(rows));
    const int needed = rows - startIndex;
    // The array first: asking for the list would make the list view.
    const LatLongPoint* array = track.GetPointArray();
    const QList<LatLongPoint*>* points = array ? nullptr : track.GetPoints();
    if ((!array && !points) || track.GetPointCount() < needed)
        return refuse(QObject::tr("Error - The track does not cover the rows from the start index on; "
                                  "press Compute again."));
    // Rows before the start have no position: NaN, so no export writes them
    // as 0° N 0° E and no view draws them. Each value is written once: the
    // columns are reserved, not filled first.
    const double none = std::numeric_limits<double>::quiet_NaN();
    for (std::vector<double>* column : {latitudes, longitudes}) {
        std::vector<double>().swap(*column);
        column->reserve(size_t(rows));
        AdviseHugePages(column->data(), column->capacity() * sizeof(double));
        column->insert(column->end(), size_t(startIndex), none);
    }
    // A few milliseconds a block.
    constexpr int kBlock = 1 << 16;
    for (int from = 0; from < needed; from += kBlock) {
        if (progress && progress->Cancelled()) {
            std::vector<double>().swap(*latitudes);
            std::vector<double>().swap(*longitudes);
            if (error)
                error->clear();
            return false;
        }
        const int to = std::min(needed, from + kBlock);
        for (int k = from; k < to; ++k) {
            const LatLongPoint& point = array ? array[k] : *points->at(k);
            latitudes->push_back(point.latitude);
            longitudes->push_back(point.longitude);
        }
    }
    return true;
}

bool Write(DataSet* data, const TrackPath& track, int startIndex, QString* error)
{
    if (!data) {
        if (error)
            *error = QObject::tr("Error - No data set is loaded.");
        return false;
    }
    std::vector<double> latitudes, longitudes;
    if (!MakeColumns(track, startIndex, data->GetItemCount(), &latitudes, &longitudes, error))
        return false;
    return WriteColumns(data, std::move(latitudes), std::move(longitudes), error);
}

bool WriteColumns(DataSet* data, std::vector<double>&& latitudes, std::vector<double>&& longitudes, QString* error,
                  const std::vector<ValueRange>* ranges, const DRColumnWriter::Beside& beside)
{
    std::vector<std::vector<double>> columns(2);
    columns[0] = std::move(latitudes);
    columns[1] = std::move(longitudes);
    // A correction of the track just replaced would be exported beside the
    // new one as if it belonged to it: emptied where it stands, until the
    // correction of this track is written there.
    const QStringList track = {DRAttributeName(DR_DR_LATITUDE), DRAttributeName(DR_DR_LONGITUDE)};
    return DRColumnWriter::Replace(data, track, std::move(columns), error,
                                   DRFittedColumns::Correction(DRFittedColumns::Track, track), ranges, beside);
}

} // namespace DRTrackColumns
