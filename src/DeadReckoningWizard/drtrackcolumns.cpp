#include "drtrackcolumns.h"

#include "Common/hugepages.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/drcolumnwriter.h"

#include <QObject>

#include <algorithm>
#include <limits>

namespace DRTrackColumns {

bool FindStartPosition(const DataSet* data, double* latitude, double* longitude)
{
    if (!data)
        return false;
    const int latAttr = data->GetAttributeIndex(DRAttributeName(DR_GPS_LATITUDE));
    const int longAttr = data->GetAttributeIndex(DRAttributeName(DR_GPS_LONGITUDE));
    if (latAttr < 0 || longAttr < 0)
        return false;
    const int rows = std::min(data->GetColumnLength(latAttr), data->GetColumnLength(longAttr));
    const double* lat = data->GetColumnData(latAttr);
    const double* lon = data->GetColumnData(longAttr);
    for (int i = 0; i < rows; ++i) {
        if (lat[i] != 0.0 && lon[i] != 0.0) {
            *latitude = lat[i];
            *longitude = lon[i];
            return true;
        }
    }
    return false;
}

bool MakeColumns(const TrackPath& track, int startIndex, int rows, std::vector<double>* latitudes,
                 std::vector<double>* longitudes, QString* error)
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
    if (array) {
        for (int k = 0; k < needed; ++k) {
            latitudes->push_back(array[k].latitude);
            longitudes->push_back(array[k].longitude);
        }
        return true;
    }
    for (int k = 0; k < needed; ++k) {
        const LatLongPoint* point = points->at(k);
        latitudes->push_back(point->latitude);
        longitudes->push_back(point->longitude);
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
    std::vector<std::vector<double>> columns(2);
    if (!MakeColumns(track, startIndex, data->GetItemCount(), &columns[0], &columns[1], error))
        return false;
    return DRColumnWriter::Replace(data, {DRAttributeName(DR_DR_LATITUDE), DRAttributeName(DR_DR_LONGITUDE)},
                                   std::move(columns), error);
}

} // namespace DRTrackColumns
