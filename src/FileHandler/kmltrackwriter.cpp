/*
 * Turns a series of latitude and longitude values into a KML line string and saves it through
 * SafeFileWriter. Both Write overloads check their own kind of input, then hand WriteDocument a
 * small accessor that fetches point i, so the document logic exists once. WriteDocument goes over
 * the points twice: first to learn whether there is anything to draw, then to format and write
 * them. The outcome comes back as the return value plus errorText, leftOut and refused, of which
 * the last two may be null.
 */
#include "kmltrackwriter.h"

#include "Common/safefilewriter.h"
#include "DataHandler/geodesy.h"
#include "DataHandler/trackpath.h"

namespace {

const char* const kOpening = "<kml>\n"
                             "<Document>\n"
                             "<name>tt_GPS.kml</name>\n"
                             "<Placemark id='plot'>\n"
                             "<name>ge_plot</name>\n"
                             "<visibility>1</visibility>\n"
                             "<LineString id='poly_plot'>\n"
                             "<extrude>0</extrude>\n"
                             "<tessellate>1</tessellate>\n"
                             "<altitudeMode>clampToGround</altitudeMode>\n"
                             "<coordinates>\n";

// Closes, innermost first, the five elements kOpening leaves open; a change to the nesting there
// needs the same change here.
const char* const kClosing = "</coordinates>\n"
                             "</LineString>\n"
                             "</Placemark>\n"
                             "</Document>\n"
                             "</kml>\n";

const int kKmlFlushAt = 1 << 20;

// Writes the document with the points point(0), point(step), ...; point(i)
// sets latitude and longitude.
template <typename Point>
bool WriteDocument(const QString& fileName, int count, int step, Point point, QString& errorText, int* leftOut,
                   bool* refused)
{
    if (leftOut)
        *leftOut = 0;
    // Every failure before the file is opened turns the track down.
    if (refused)
        *refused = true;
    // Both loops advance by step, so 0 would never end and a negative step would ask for points
    // before the first.
    if (step < 1) {
        errorText = QStringLiteral("The point step must be at least 1 (%1 given).").arg(step);
        return false;
    }
    // A document without a point draws nothing where a map looks for the
    // track: it is not written, and the text says why.
    qint64 visited = 0;
    bool anyPosition = false;
    // The index is 64 bits wide because i + step can pass the int range before the comparison with
    // count ends the loop. The loop stops at the first position, so visited is complete only when
    // none was found, the one case that uses it: 10 points with step 4 visit 0, 4 and 8, giving 3.
    for (qint64 i = 0; i < count && !anyPosition; i += step, ++visited) {
        double latitude = 0.0, longitude = 0.0;
        point(int(i), latitude, longitude);
        anyPosition = KmlTrackWriter::IsPosition(latitude, longitude);
    }
    if (!anyPosition) {
        errorText = count == 0 ? QStringLiteral("The track has no point; no KML file was written.")
                               : QStringLiteral("None of the track's %1 points holds a position (a latitude and a "
                                                "longitude with a value); no KML file was written.")
                                     .arg(visited);
        if (leftOut)
            *leftOut = int(visited);
        return false;
    }
    // From here on a failure counts as a file error, unless the user declines the replacement
    // below.
    if (refused)
        *refused = false;
    SafeFileWriter file(fileName);
    file.SetContent(ReplaceGate::OtherKind(QStringLiteral("the KML export"), QStringLiteral("a KML track file")));
    if (!file.Open()) {
        // The user kept the data's own file: a refusal, nothing failed.
        if (file.WasDeclined() && refused)
            *refused = true;
        errorText = file.WasDeclined() ? file.GetReason()
                                       : QStringLiteral("Unable to open file %1: %2").arg(fileName, file.GetReason());
        return false;
    }
    QByteArray buffer(kOpening);
    bool ok = true;
    int skipped = 0;
    for (qint64 i = 0; i < count && ok; i += step) {
        double latitude = 0.0, longitude = 0.0;
        point(int(i), latitude, longitude);
        if (!KmlTrackWriter::IsPosition(latitude, longitude)) {
            ++skipped;
            continue;
        }
        // KML puts longitude before latitude. Latitude 52.5 and longitude 13.25 become
        // "13.25000000000000,52.50000000000000,1.000000 "; the fixed format never yields an
        // exponent.
        buffer += QString::number(longitude, 'f', 14).toLatin1();
        buffer += ',';
        buffer += QString::number(latitude, 'f', 14).toLatin1();
        buffer += ",1.000000 \n";
        // Flushing in blocks of about 1 MiB keeps memory use bounded on long tracks; what remains
        // goes out with the closing lines.
        if (buffer.size() >= kKmlFlushAt) {
            ok = file.Write(buffer);
            buffer.clear();
        }
    }
    buffer += kClosing;
    // No write failure returns by itself: the result is taken from Commit alone, which therefore
    // has to report earlier failed writes too.
    if (ok)
        file.Write(buffer);
    // Callers show "Error writing file: " before this text.
    if (!file.Commit()) {
        errorText = file.GetReason();
        return false;
    }
    errorText.clear();
    if (leftOut)
        *leftOut = skipped;
    return true;
}

} // namespace

bool KmlTrackWriter::IsPosition(double latitude, double longitude)
{
    return Geodesy::IsFix(latitude, longitude);
}

QPair<QString, QString> KmlTrackWriter::FailureMessage(const QString& errorText, bool refused)
{
    if (refused)
        return {QStringLiteral("Error"), QStringLiteral("Error - ") + errorText};
    return {QStringLiteral("Error writing file"), QStringLiteral("Error writing file: ") + errorText};
}

QString KmlTrackWriter::LeftOutText(int leftOut)
{
    if (leftOut == 1)
        return QStringLiteral("1 point without a position was left out.");
    return QStringLiteral("%1 points without a position were left out.").arg(leftOut);
}

bool KmlTrackWriter::Write(const QString& fileName, const QVector<double>& latitudes, const QVector<double>& longitudes,
                           int step, QString& errorText, int* leftOut, bool* refused)
{
    if (refused)
        *refused = true;
    // The point count is taken from the latitudes alone, so a shorter longitude list would be read
    // past its end.
    if (latitudes.size() != longitudes.size()) {
        errorText = QStringLiteral("The track has %1 latitudes but %2 longitudes.")
                        .arg(latitudes.size())
                        .arg(longitudes.size());
        return false;
    }
    auto point = [&](int i, double& latitude, double& longitude) {
        latitude = latitudes[i];
        longitude = longitudes[i];
    };
    return WriteDocument(fileName, latitudes.size(), step, point, errorText, leftOut, refused);
}

bool KmlTrackWriter::Write(const QString& fileName, const TrackPath& track, int step, QString& errorText,
                           int* leftOut, bool* refused)
{
    if (refused)
        *refused = true;
    const QList<LatLongPoint*>* points = track.GetPoints();
    // A null list is refused here, while an empty one goes on to WriteDocument and gets its
    // message there.
    if (!points) {
        errorText = QStringLiteral("The track has no points.");
        return false;
    }
    // Checks every point, including those the step passes over, because the accessor below
    // dereferences without a test.
    for (const LatLongPoint* p : *points) {
        if (!p) {
            errorText = QStringLiteral("The track has an empty point.");
            return false;
        }
    }
    auto point = [points](int i, double& latitude, double& longitude) {
        latitude = points->at(i)->latitude;
        longitude = points->at(i)->longitude;
    };
    return WriteDocument(fileName, points->size(), step, point, errorText, leftOut, refused);
}
