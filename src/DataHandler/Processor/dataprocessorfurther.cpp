// The further operations of DataProcessor (the "More Operations" menu):
// GPS import, KML export, compass corrections, constant, speed
// coefficients, dead-reckoned track, energy, heading, rotation, threshold.
// Each checks its parameters, leaves the arithmetic to ColumnMath or to the
// engine that already holds it (GPSFileReader, KmlTrackWriter,
// DRPathBuilder, DRDataProcessor, HeadingProcessor) and appends its columns.
#include "dataprocessor.h"

#include "DataHandler/Processor/columnmath.h"
#include "DataHandler/Processor/headingprocessor.h"
#include "DataHandler/dataset.h"
#include "DataHandler/geodesy.h"
#include "DataHandler/missingsamples.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "FileHandler/gpsfilereader.h"
#include "FileHandler/kmltrackwriter.h"

#include <QVector>
#include <QtDebug>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Hands the text back unchanged: the pattern is one bare %1, so the message built by the caller
// takes its place whole.
QString FurtherRefused(const QString& what)
{
    return QStringLiteral("%1").arg(what);
}

// A column of n rows that all hold one value. The filler matters where only some rows are written
// later: the GPS import and the speed coefficients pass NaN, so the rows they skip read as
// missing.
std::vector<double> FurtherColumn(size_t n, double value = 0.0)
{
    return std::vector<double>(n, value);
}

} // namespace

// Tests a half-open row range, start included and end not. With 100 rows, 0 to 100 is the whole
// column and passes, while 50 to 50 holds no row and is refused. It reads m_DataSet at once, so
// callers put CheckDataSet ahead of it in the same || chain.
bool DataProcessor::CheckRange(int start, int end, const char* what)
{
    const int rows = m_DataSet->GetItemCount();
    // Together the three tests also prove that start is below the row count and that the range has
    // at least one row, which the loops over it rely on.
    if (start < 0 || start >= end || end > rows) {
        m_ErrorText = FurtherRefused(QStringLiteral("Invalid %1: rows %2 to %3. Please give a start index from 0 "
                                                    "and an end index above it, at most %4 (the row count).")
                                         .arg(QLatin1String(what))
                                         .arg(start)
                                         .arg(end)
                                         .arg(rows));
        return false;
    }
    return true;
}

// Stops at the first index that CheckAttribute refuses, so the ones after it are not looked at.
bool DataProcessor::CheckAttributes(std::initializer_list<int> attributes)
{
    for (int attribute : attributes) {
        if (!CheckAttribute(attribute))
            return false;
    }
    return true;
}

// Spreads the fixes of a file over the rows, samplingRate rows apart from startIndex on: with
// start 10 and rate 40, places 0, 1 and 2 go to rows 10, 50 and 90. Places that would fall past
// the last row are dropped. The rows between stay missing and are not interpolated.
bool DataProcessor::DeriveGPSImport(const QString& fileName, int startIndex, int samplingRate)
{
    m_DoneText.clear();
    if (!CheckDataSet())
        return false;
    const int rows = m_DataSet->GetItemCount();
    if (fileName.isEmpty()) {
        m_ErrorText = QStringLiteral("Please choose a GPS file.");
        return false;
    }
    if (samplingRate < 1 || startIndex < 0 || startIndex >= rows) {
        m_ErrorText = QStringLiteral("The start index must be a row of the data (0 to %1) and the sampling rate "
                                     "at least 1.")
                          .arg(rows - 1);
        return false;
    }
    // The one reading of a fix file: the lines above its first data line
    // (a title, the names) are left out, a first line of numbers is a fix,
    // and where the lines hold times each fix goes to the row its time
    // gives it, a time without a line leaving its row without a fix.
    GPSFileReader reader(fileName);
    if (!reader.ReadFixes(0, 1)) {
        qDebug() << reader.GetErrorText();
        m_ErrorText = QStringLiteral("Error reading file: ") + reader.GetErrorText();
        return false;
    }
    // The smart pointer owns the list but not the points in it, so those are deleted separately
    // once the loop has copied their coordinates.
    std::unique_ptr<QList<QPointF*>> points(reader.GetPoints());
    // A row without a fix holds no value: a missing sample, which views,
    // statistics and saved files read as a gap.
    const double none = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> latitude = FurtherColumn(size_t(rows), none);
    std::vector<double> longitude = FurtherColumn(size_t(rows), none);
    // Kept in 64 bits because the loop adds samplingRate once more after the last usable row, and
    // a large rate would overflow an int there.
    qint64 row = startIndex;
    qint64 placed = 0;
    // Fix k goes to its own row whether the places before it held fixes or
    // not; a place without one (its line held none, or the file has no
    // line for its time) leaves its row without a fix.
    for (int k = 0; points && k < points->size() && row < rows; ++k, row += samplingRate) {
        const QPointF* fix = points->at(k);
        if (!Geodesy::IsFix(fix->x(), fix->y()))
            continue;
        latitude[size_t(row)] = fix->x();
        longitude[size_t(row)] = fix->y();
        ++placed;
    }
    qDebug() << "pos " << qint64(points ? points->size() : 0) * samplingRate << row << rows;
    // Must stay after the loop, which reads through these pointers. The list itself goes when the
    // unique_ptr leaves scope.
    if (points)
        qDeleteAll(*points);
    if (AddColumn(QStringLiteral("gps_lat"), std::move(latitude)) < 0
        || AddColumn(QStringLiteral("gps_long"), std::move(longitude)) < 0)
        return false;
    Finish(QStringLiteral("GPS Import"), ResultCoverage::OwnRow, {});
    // A GPS has a fix on few rows by nature (1 Hz in a 40 Hz file): the
    // done text counts the fixes, and no row lost a value it had.
    m_CoverageText.clear();
    // A file that gave no usable fix still counts as a success here: the columns are added with
    // missing values and the text says "0 fixes placed".
    m_DoneText = QStringLiteral("GPS Import: %1 %2 placed").arg(placed).arg(placed == 1 ? "fix" : "fixes");
    const int noFix = reader.GetNoFixCount();
    if (noFix == 1)
        m_DoneText += QStringLiteral("; 1 line without a fix left its row without one");
    else if (noFix > 1)
        m_DoneText += QStringLiteral("; %1 lines without a fix left their rows without one").arg(noFix);
    // Either text of the reader may be empty and is then skipped, so that no separator is left
    // hanging before the closing full stop.
    for (const QString& told : {reader.GetMissingTimesText(), reader.GetLeftOutText()}) {
        if (!told.isEmpty())
            m_DoneText += QStringLiteral("; ") + told;
    }
    m_DoneText += QLatin1Char('.');
    return true;
}

// Writes two columns as a track file and leaves the data set as it is, so no column is added and
// Finish is not called. The step goes to the writer as given.
bool DataProcessor::ExportKML(const QString& fileName, int latitudeAttr, int longitudeAttr, int step)
{
    m_DoneText.clear();
    if (!CheckDataSet() || !CheckAttributes({latitudeAttr, longitudeAttr}))
        return false;
    if (fileName.isEmpty()) {
        m_ErrorText = QStringLiteral("Please choose a file to export to.");
        return false;
    }
    const int rows = m_DataSet->GetItemCount();
    const double* lat = m_DataSet->GetColumnData(latitudeAttr);
    const double* lon = m_DataSet->GetColumnData(longitudeAttr);
    // The writer takes vectors, so both columns are copied whole, one entry for each row. The two
    // stay the same length, and equal indexes belong to the same row.
    QVector<double> latitudes(lat, lat + rows);
    QVector<double> longitudes(lon, lon + rows);
    QString error;
    int leftOut = 0;
    bool refused = false;
    // The writer reports in three ways: error holds the reason, refused selects which kind of
    // failure message is built from it, and leftOut counts what was not written although the
    // export succeeded.
    if (!KmlTrackWriter::Write(fileName, latitudes, longitudes, step, error, &leftOut, &refused)) {
        m_ErrorText = KmlTrackWriter::FailureMessage(error, refused).second;
        return false;
    }
    m_DoneText = QStringLiteral("KML file written");
    if (leftOut > 0)
        m_DoneText += QStringLiteral(". ") + KmlTrackWriter::LeftOutText(leftOut);
    return true;
}

namespace {

// The extremes of the values present of one compass axis over rows [from,
// to) (and, where given, [from2, to2) too), and how many rows held none.
struct CompassAxisExtremes
{
    // The extremes start inside out, so the first value present replaces both. Values 3, -1 and 5
    // end as minimum -1 and maximum 5, with the middle at 2.
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = -std::numeric_limits<double>::infinity();
    // Both counts add up over the calls of Over, so a row that lies in two overlapping stretches
    // is counted twice.
    int missing = 0;
    int rows = 0;

    // Can be called once for each stretch: the extremes are passed by reference and only widen.
    // The range must already have been checked against the row count, since nothing here does so.
    void Over(const double* v, int from, int to)
    {
        missing += ColumnMath::ExtendExtremes(v, from, to, minimum, maximum);
        rows += to - from;
    }
    // While no value has been seen the minimum is still plus infinity and the maximum minus
    // infinity, so this is false. Middle has a meaning only once this is true.
    bool Any() const { return minimum <= maximum; }
    double Middle() const { return ColumnMath::Midpoint(minimum, maximum); }
};

// Counts on from 'X', so 0, 1 and 2 give X, Y and Z. Other numbers are not caught.
QString CompassAxisLetter(int axis)
{
    return QString(QChar('X' + axis));
}

} // namespace

// Fills offsets in the order of axes and gives up at the first axis without a value. After a false
// return the later offsets are unset and note is untouched, so the caller may use them only on
// true.
bool DataProcessor::CompassOffsetsFromExtremes(const int axes[3], const AxisStretches& stretches, double offsets[3],
                                               QString* note)
{
    // The middle of each axis's extremes of the values present: a missing
    // sample at the stretch's first row (or anywhere) must not make the
    // offset, and with it every corrected row, no value.
    qint64 missing = 0;
    // These totals run over all three axes and their stretches, not over distinct rows: one
    // stretch of 100 rows used for each axis counts as 300.
    qint64 rows = 0;
    for (int k = 0; k < 3; ++k) {
        CompassAxisExtremes extremes;
        const double* v = m_DataSet->GetColumnData(axes[k]);
        for (const auto& stretch : stretches[k])
            extremes.Over(v, stretch.first, stretch.second);
        if (!extremes.Any()) {
            // Every stretch searched for this axis is named, as in "0 to 50 and 80 to 90", because
            // y can draw on two of them.
            QStringList ranges;
            for (const auto& stretch : stretches[k])
                ranges << QStringLiteral("%1 to %2").arg(stretch.first).arg(stretch.second);
            m_ErrorText = QStringLiteral("The compass %1 column (\"%2\") holds no value in rows %3: no offset can be "
                                         "found there. Choose rows where the compass was recording.")
                              .arg(CompassAxisLetter(k), m_DataSet->GetAttributeName(axes[k]),
                                   ranges.join(QStringLiteral(" and ")));
            return false;
        }
        // Extremes of -20 and 60 give an offset of 20. Only the two outermost values count, so how
        // often the compass pointed each way has no effect, but one stray spike does.
        offsets[k] = extremes.Middle();
        missing += extremes.missing;
        rows += extremes.rows;
    }
    // Cleared on success even when nothing was missing, so an empty note means that every sample
    // of the stretches was used.
    note->clear();
    if (missing > 0)
        *note = QStringLiteral("Compass Correction: ")
                + LeftOutText(missing, rows, QStringLiteral("the compass stretch"))
                + QStringLiteral("; the offsets are the middles of the values present.");
    return true;
}

bool DataProcessor::DeriveCompassCorrection3D(int x, int y, int z, int flatStart, int flatEnd, int sideStart,
                                              int sideEnd)
{
    if (!CheckDataSet() || !CheckAttributes({x, y, z}) || !CheckRange(flatStart, flatEnd, "flat range")
        || !CheckRange(sideStart, sideEnd, "side range"))
        return false;
    // x over the flat rows, y over both, z over the side rows.
    const std::pair<int, int> flat(flatStart, flatEnd), side(sideStart, sideEnd);
    // One list of stretches for each axis, in the order x, y, z. With flat rows 0 to 100 and side
    // rows 200 to 300, x is searched in the first, z in the second and y in both.
    return DeriveCompassFromExtremes(x, y, z, {{{flat}, {flat, side}, {side}}});
}

// The form with a single calibration stretch: all three axes take their extremes from the same
// rows, so these should hold turns about more than one axis.
bool DataProcessor::DeriveCompassCorrection(int x, int y, int z, int start, int end)
{
    if (!CheckDataSet() || !CheckAttributes({x, y, z}) || !CheckRange(start, end, "range"))
        return false;
    const std::pair<int, int> stretch(start, end);
    return DeriveCompassFromExtremes(x, y, z, {{{stretch}, {stretch}, {stretch}}});
}

// The common end of both calibrations: the stretches serve only to find the offsets, which are
// then applied to the whole columns. It checks no range itself, so its callers must have done so.
bool DataProcessor::DeriveCompassFromExtremes(int x, int y, int z, const AxisStretches& stretches)
{
    const int axes[3] = {x, y, z};
    double offsets[3];
    QString note;
    if (!CompassOffsetsFromExtremes(axes, stretches, offsets, &note)
        || !DeriveCompassOffset(x, y, z, offsets[0], offsets[1], offsets[2]))
        return false;
    // Set last, when the columns are in. An empty note also replaces whatever text was there
    // before.
    m_DoneText = note;
    return true;
}

// Applies one known offset to each axis. It repeats the data set and column checks, so it does not
// depend on having been reached through the search for extremes.
bool DataProcessor::DeriveCompassOffset(int x, int y, int z, double offsetX, double offsetY, double offsetZ)
{
    if (!CheckDataSet() || !CheckAttributes({x, y, z}))
        return false;
    qDebug() << "Values " << offsetX << offsetY << offsetZ;
    const size_t n = size_t(m_DataSet->GetItemCount());
    // Held in a named local so that it lives until the method returns. The 3 matches the three
    // passes over n rows below, one for each axis.
    const WorkScope work(this, QStringLiteral("Compass Correction"), n, 3);
    const int axes[3] = {x, y, z};
    const double offsets[3] = {offsetX, offsetY, offsetZ};
    // All three results are computed before any is added, so a stop in the middle of the work
    // leaves the data set without half a correction.
    std::vector<double> columns[3];
    for (int k = 0; k < 3; ++k) {
        columns[k] = NewColumn(n);
        const double* v = m_DataSet->GetColumnData(axes[k]);
        double* out = columns[k].data();
        // Each block reads and writes only its own rows from..to, with the pointers moved to the
        // start of the block, so no block needs the result of another.
        if (!InBlocks(n,
                      [&](size_t from, size_t to) { ColumnMath::Offset(v + from, to - from, offsets[k], out + from); }))
            return false;
    }
    // The vectors are passed by address and must stay alive until AddColumns returns.
    if (!AddColumns({{QStringLiteral("CompX_Cor"), &columns[0]},
                     {QStringLiteral("CompY_Cor"), &columns[1]},
                     {QStringLiteral("CompZ_Cor"), &columns[2]}}))
        return false;
    Finish(QStringLiteral("Compass Correction"), ResultCoverage::OwnRow, {x, y, z});
    return true;
}

// Finds the longest and the shortest horizontal vector in the stretch. The direction of the
// longest gives the angle and shortest over longest the ratio, and both are then applied to every
// row of the data. Magnitudes are measured from zero, so a constant offset still present in x or y
// would distort both.
bool DataProcessor::DeriveCompassSoftIron(int x, int y, int start, int end)
{
    if (!CheckDataSet() || !CheckAttributes({x, y}) || !CheckRange(start, end, "range"))
        return false;
    const double* vx = m_DataSet->GetColumnData(x);
    const double* vy = m_DataSet->GetColumnData(y);
    // The magnitudes of the rows whose x and y are both present.
    double largest = -std::numeric_limits<double>::infinity();
    double smallest = std::numeric_limits<double>::infinity();
    double x1 = 0.0;
    double y1 = 0.0;
    qint64 missing = 0;
    for (int i = start; i < end; ++i) {
        // A magnitude needs both axes, so a row with only one of them is left out and counted
        // once.
        if (MissingSamples::IsMissing(vx[i]) || MissingSamples::IsMissing(vy[i])) {
            ++missing;
            continue;
        }
        const double m = std::hypot(vx[i], vy[i]);
        // Strictly greater, so among equal magnitudes the earliest row sets the direction.
        if (m > largest) {
            largest = m;
            x1 = vx[i];
            y1 = vy[i];
        }
        smallest = std::min(smallest, m);
    }
    // Tested ahead of the magnitude check: with no row present largest is still minus infinity,
    // and the next test would refuse it too, but with a message that hides the real cause.
    if (missing == qint64(end) - start) {
        m_ErrorText = QStringLiteral("Rows %1 to %2 hold no row with both compass values (\"%3\", \"%4\"): the "
                                     "soft-iron correction needs the values present. Choose rows where the compass "
                                     "was recording.")
                          .arg(start)
                          .arg(end)
                          .arg(m_DataSet->GetAttributeName(x), m_DataSet->GetAttributeName(y));
        return false;
    }
    // largest is the divisor of the ratio below. It is 0 when every present row is (0, 0), and an
    // infinite one would leave no usable ratio.
    if (!(largest > 0.0) || !std::isfinite(largest)) {
        m_ErrorText =
            QStringLiteral("The compass values of rows %1 to %2 have no horizontal magnitude.").arg(start).arg(end);
        return false;
    }
    const size_t n = size_t(m_DataSet->GetItemCount());
    const WorkScope work(this, QStringLiteral("Compass Soft Iron"), n);
    std::vector<double> outX = NewColumn(n);
    std::vector<double> outY = NewColumn(n);
    // In radians, with the quadrant taken from both signs. If the stretch holds (3, 4) and (0, 2),
    // the magnitudes are 5 and 2, the angle is that of (3, 4), about 53 degrees, and the ratio is
    // 2 / 5 = 0.4.
    const double angle = std::atan2(y1, x1);
    const double ratio = smallest / largest;
    // ApplySoftIron changes the values it is given, so each block is first copied to the result
    // columns and corrected there, and the measured columns stay as they were.
    if (!InBlocks(n, [&](size_t from, size_t to) {
            std::copy(vx + from, vx + to, outX.data() + from);
            std::copy(vy + from, vy + to, outY.data() + from);
            DRDataProcessor::ApplySoftIron(outX.data() + from, outY.data() + from, int(to - from), angle, ratio);
        }))
        return false;
    if (!AddColumns({{QStringLiteral("CompX_Cor_Soft_Iron"), &outX}, {QStringLiteral("CompY_Cor_Soft_Iron"), &outY}}))
        return false;
    // The count concerns the calibration stretch alone, not the rows of the whole column.
    if (missing > 0)
        m_DoneText = QStringLiteral("Compass Soft Iron: ")
                     + LeftOutText(missing, qint64(end) - start, QStringLiteral("the compass stretch"))
                     + QStringLiteral("; the ratio and direction are of the rows present.");
    Finish(QStringLiteral("Compass Soft Iron"), ResultCoverage::OwnRow, {x, y});
    return true;
}

// The value is taken as given and fills every row. There is no input column, hence the empty list
// handed to Finish.
bool DataProcessor::DeriveConstantValue(const QString& name, double value)
{
    if (!CheckDataSet() || !CheckName(name))
        return false;
    if (AddColumn(name, FurtherColumn(size_t(m_DataSet->GetItemCount()), value)) < 0)
        return false;
    Finish(QStringLiteral("Constant Value"), ResultCoverage::OwnRow, {});
    return true;
}

QString DataProcessor::SameTrackText()
{
    return QStringLiteral("The GPS and the dead-reckoned positions are the same columns: the coefficients would "
                          "compare the track with itself (1 on every row). Choose the columns of the dead-reckoned "
                          "track (compute it first: \"Dead Reckoning\").");
}

// Compares the distance between neighbouring fixes along the GPS with the same stretch of the
// dead-reckoned track, and scales the speed by the ratio until the next fix. With fixes on rows 0
// and 40, a GPS distance of 60 and a dead-reckoned one of 50, the coefficient is 1.2, and a speed
// of 1.5 becomes 1.8 on rows 0 to 39.
bool DataProcessor::DeriveCorrectSpeed(int gpsLatitude, int gpsLongitude, int drLatitude, int drLongitude, int speed)
{
    if (!CheckDataSet())
        return false;
    // An empty box of the dialog: no column fitted.
    if (gpsLatitude < 0 || gpsLongitude < 0 || drLatitude < 0 || drLongitude < 0) {
        m_ErrorText = QStringLiteral("Choose the GPS and the dead-reckoned latitude and longitude columns (compute "
                                     "the dead-reckoned track first: \"Dead Reckoning\").");
        return false;
    }
    // Runs after the test for empty boxes, so that a column not yet chosen gets the advice to
    // compute the track first.
    if (!CheckAttributes({gpsLatitude, gpsLongitude, drLatitude, drLongitude, speed}))
        return false;
    // One track compared with itself gives a coefficient of 1 on every row,
    // which would read as a dead-reckoned track that needs no correction.
    if (gpsLatitude == drLatitude || gpsLatitude == drLongitude || gpsLongitude == drLatitude
        || gpsLongitude == drLongitude) {
        m_ErrorText = SameTrackText();
        return false;
    }
    const int rows = m_DataSet->GetItemCount();
    const double* gLat = m_DataSet->GetColumnData(gpsLatitude);
    const double* gLon = m_DataSet->GetColumnData(gpsLongitude);
    const double* dLat = m_DataSet->GetColumnData(drLatitude);
    const double* dLon = m_DataSet->GetColumnData(drLongitude);
    const double* v = m_DataSet->GetColumnData(speed);
    // A fix holds a GPS position (never a missing sample, the -10000 of
    // older files or 0 N 0 E) on a row where the dead-reckoned track has
    // one to compare it with, by the same rule (files of earlier versions
    // hold 0.0 in the track's columns before its start); the coefficients
    // come from those alone.
    std::vector<int> fixes;
    // Walking the rows upwards leaves fixes in ascending order, which the pairing of neighbours
    // below depends on.
    for (int i = 0; i < rows; ++i) {
        if (Geodesy::IsFix(gLat[i], gLon[i]) && Geodesy::IsFix(dLat[i], dLon[i]))
            fixes.push_back(i);
    }
    if (fixes.empty()) {
        m_ErrorText = QStringLiteral("The GPS columns hold no fix on a row of the dead-reckoned track (a GPS "
                                     "latitude and longitude beside a dead-reckoned position).");
        return false;
    }
    // Rows without a fix hold no value (a missing sample).
    const double none = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> gpsDist = FurtherColumn(size_t(rows), none);
    std::vector<double> drDist = FurtherColumn(size_t(rows), none);
    std::vector<double> coef = FurtherColumn(size_t(rows), none);
    // Needs no missing filler, since the last loop writes every row.
    std::vector<double> adjusted = FurtherColumn(size_t(rows));
    // The first fix pairs with itself until the next one overwrites it.
    gpsDist[size_t(fixes[0])] = 0.0;
    drDist[size_t(fixes[0])] = 0.0;
    coef[size_t(fixes[0])] = 0.0;
    // Each pass stores its result on the earlier fix of the pair. The last of several fixes has no
    // successor, so its row keeps no value, and a single fix makes no pass at all.
    for (size_t k = 0; k + 1 < fixes.size(); ++k) {
        const int f = fixes[k];
        const int g = fixes[k + 1];
        // The points carry latitude as x and longitude as y. Both tracks go through the same
        // function, so its unit cancels out in the ratio.
        const double gd = HaversineDistance(QPointF(gLat[f], gLon[f]), QPointF(gLat[g], gLon[g]));
        const double dd = HaversineDistance(QPointF(dLat[f], dLon[f]), QPointF(dLat[g], dLon[g]));
        gpsDist[size_t(f)] = gd;
        drDist[size_t(f)] = dd;
        // The test keeps a distance of 0 out of the division. The coefficient is then 0, and so is
        // the adjusted speed up to the next coefficient.
        coef[size_t(f)] = (gd != 0.0 && dd != 0.0) ? gd / dd : 0.0;
    }
    // Rows before the first fix have no coefficient yet, and 1 leaves their speed as measured.
    double running = 1.0;
    for (int i = 0; i < rows; ++i) {
        // Only rows of fixes hold a coefficient; the others carry on the latest one, which after
        // the last pair runs to the end of the data.
        if (!MissingSamples::IsMissing(coef[size_t(i)]))
            running = coef[size_t(i)];
        adjusted[size_t(i)] = v[i] * running;
    }
    // The moves empty the vectors, so this has to follow the loop that still reads coef.
    if (AddColumn(QStringLiteral("gps_dist"), std::move(gpsDist)) < 0
        || AddColumn(QStringLiteral("dr_dist"), std::move(drDist)) < 0
        || AddColumn(QStringLiteral("speed_coef"), std::move(coef)) < 0
        || AddColumn(QStringLiteral("adjusted_speed"), std::move(adjusted)) < 0)
        return false;
    Finish(QStringLiteral("Speed Coefficients"), ResultCoverage::OwnRow, {speed});
    // The distances and coefficients stand on the fixes alone, few by
    // nature; the adjusted speed is the result that has a value on every
    // row where the speed has one.
    ResultCoverage coverage(QStringLiteral("Speed Coefficients"), rows, ResultCoverage::OwnRow);
    // The local vector was moved away above, so the values are fetched back from the data set by
    // column name.
    const int adjustedColumn = m_DataSet->GetAttributeIndex(QStringLiteral("adjusted_speed"));
    if (adjustedColumn >= 0)
        coverage.AddResult(QStringLiteral("adjusted_speed"), m_DataSet->GetColumnData(adjustedColumn));
    coverage.AddInputs(m_DataSet, {speed});
    m_CoverageText = coverage.Text();
    return true;
}

// Builds a track from heading and speed over rows start to end and stores it as two columns over
// all rows. The speed is scaled either by the column correctedSpeed or, when that is -1, by the
// one number speedCoefficient; the number is not used when a column is given.
bool DataProcessor::DeriveDeadReckoning(int construction, int heading, int speed, int correctedSpeed, int headingOffset,
                                        double speedCoefficient, double latitude, double longitude, const QString& name,
                                        int start, int end)
{
    qDebug() << "bool DataProcessor::deadReckoning()";
    m_DoneText.clear();
    if (!CheckDataSet() || !CheckAttributes({heading, speed}) || !CheckName(name)
        || !CheckRange(start, end, "row range"))
        return false;
    // Only -1 stands for "no column"; any other value has to pass as a real one.
    if (correctedSpeed != -1 && !CheckAttribute(correctedSpeed))
        return false;
    // The finite test is needed beside the limits, because a NaN compares false with both of them
    // and would pass. The limits themselves, such as 90 and -180, are allowed.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(latitude) > 90.0
        || std::fabs(longitude) > 180.0) {
        m_ErrorText = QStringLiteral("The start position must be a latitude from -90 to 90 and a longitude from "
                                     "-180 to 180.");
        return false;
    }
    DRPathBuilder builder(m_DataSet, heading, speed);
    QList<LatLongPoint*> points;
    auto* startPoint = new LatLongPoint{latitude, longitude};
    const bool built = correctedSpeed != -1 ? builder.ComputePathFromSparseSpeed(
                           points, construction, startPoint, headingOffset, correctedSpeed, start, end, false, 0.0)
                                            : builder.ComputePath(points, construction, startPoint, headingOffset,
                                                                  speedCoefficient, start, end, false, 0.0);
    // A success without points is treated as a failure too, because the filling loop below would
    // otherwise index entry -1.
    if (!built || points.isEmpty()) {
        // The start point may or may not have reached the list when the build failed. If it is in
        // the list, qDeleteAll frees it; if not, it is freed here, so it is deleted exactly once.
        if (!points.contains(startPoint))
            delete startPoint;
        qDeleteAll(points);
        m_ErrorText = QStringLiteral("Error: ") + builder.GetErrorText();
        return false;
    }
    const int rows = m_DataSet->GetItemCount();
    std::vector<double> lat = FurtherColumn(size_t(rows));
    std::vector<double> lon = FurtherColumn(size_t(rows));
    const int count = points.size();
    for (int row = 0; row < rows; ++row) {
        // Rows before start repeat the first point and rows past the track repeat the last. With
        // start 100 and 50 points, row 20 takes point 0, row 120 point 20 and row 500 point 49.
        const int k = row < start ? 0 : std::min(row - start, count - 1);
        lat[size_t(row)] = points.at(k)->latitude;
        lon[size_t(row)] = points.at(k)->longitude;
    }
    qDeleteAll(points);
    if (AddColumn(name + QStringLiteral("_lat"), std::move(lat)) < 0
        || AddColumn(name + QStringLiteral("_long"), std::move(lon)) < 0)
        return false;
    Finish(QStringLiteral("Dead Reckoning"), ResultCoverage::OwnRow, {heading, speed});
    m_DoneText = DRPathBuilder::BridgedText(builder.GetBridgedRows());
    qDebug() << "Finished bool DataProcessor::deadReckoning()";
    return true;
}

// A window result: each row depends on its neighbours as well as on its own value, which is why
// the coverage is reported as Window and not as OwnRow.
bool DataProcessor::DeriveEnergy(const QString& name, int attribute, int window)
{
    if (!CheckDataSet() || !CheckAttribute(attribute) || !CheckName(name) || !CheckWindow(window))
        return false;
    const size_t n = size_t(m_DataSet->GetItemCount());
    const WorkScope work(this, QStringLiteral("Energy"), n);
    const double* v = m_DataSet->GetColumnData(attribute);
    // Built once over the whole column and then only read by the blocks.
    const MissingSamples missing(v, std::int64_t(n));
    std::vector<double> out = NewColumn(n);
    // Unlike the row-by-row operations, the blocks get the full column and its length, so a window
    // at the edge of a block can reach into the rows beside it. Only the output pointer is moved.
    if (!InBlocks(n, [&](size_t from, size_t to) {
            ColumnMath::EnergyRows(v, n, window, missing, from, to, out.data() + from);
        }))
        return false;
    if (AddColumn(name, std::move(out)) < 0)
        return false;
    Finish(QStringLiteral("Energy"), ResultCoverage::Window, {attribute});
    return true;
}

// Two ways to a heading: with orientationAdjusted the engine first corrects the tilt using pitch
// and roll; without it x and y alone are used, and declination and inclination have no effect. z
// must be a valid column in both cases.
bool DataProcessor::DeriveHeading(const QString& name, int pitch, int roll, int x, int y, int z,
                                  bool orientationAdjusted, int declination, int inclination)
{
    if (!CheckDataSet() || !CheckAttributes({x, y, z}) || !CheckName(name))
        return false;
    const size_t n = size_t(m_DataSet->GetItemCount());
    std::vector<double> out;
    if (orientationAdjusted) {
        // Checked only here, since the plain heading does not read pitch and roll and need not be
        // given them.
        if (!CheckAttributes({pitch, roll}))
            return false;
        int compass[3] = {x, y, z};
        // The engine returns an array made with new[], so the array form of unique_ptr takes it
        // over and frees it after the copy. Null means that it refused the columns.
        std::unique_ptr<double[]> headings(HeadingProcessor::GetHeadingsOrientationCorrected(
            m_DataSet, compass, pitch, roll, declination, inclination));
        if (!headings) {
            m_ErrorText = QStringLiteral("The heading could not be computed from these columns.");
            return false;
        }
        out.assign(headings.get(), headings.get() + n);
    } else {
        const WorkScope work(this, QStringLiteral("Heading"), n);
        const double* vx = m_DataSet->GetColumnData(x);
        const double* vy = m_DataSet->GetColumnData(y);
        out = NewColumn(n);
        if (!InBlocks(n, [&](size_t from, size_t to) {
                ColumnMath::CompassHeading(vx + from, vy + from, to - from, out.data() + from);
            }))
            return false;
    }
    if (AddColumn(name, std::move(out)) < 0)
        return false;
    // The inputs named are those the chosen way really read, so gaps in z, pitch or roll are not
    // held against a plain heading.
    Finish(QStringLiteral("Heading"), ResultCoverage::OwnRow,
           orientationAdjusted ? std::vector<int>{x, y, z, pitch, roll} : std::vector<int>{x, y});
    return true;
}

// Turns the vector (x, y, z) of each row by the pitch and roll of that same row.
bool DataProcessor::DeriveRotate(int x, int y, int z, int pitch, int roll)
{
    if (!CheckDataSet() || !CheckAttributes({x, y, z, pitch, roll}))
        return false;
    const size_t n = size_t(m_DataSet->GetItemCount());
    const WorkScope work(this, QStringLiteral("Rotate"), n);
    const double* in[5] = {m_DataSet->GetColumnData(x), m_DataSet->GetColumnData(y), m_DataSet->GetColumnData(z),
                           m_DataSet->GetColumnData(pitch), m_DataSet->GetColumnData(roll)};
    // Each output can depend on all three axes, so the three are written in one pass to separate
    // columns and no input is overwritten before it is used.
    std::vector<double> outX = NewColumn(n), outY = NewColumn(n), outZ = NewColumn(n);
    if (!InBlocks(n, [&](size_t from, size_t to) {
            ColumnMath::RotateVectors(in[0] + from, in[1] + from, in[2] + from, in[3] + from, in[4] + from, to - from,
                                      outX.data() + from, outY.data() + from, outZ.data() + from);
        }))
        return false;
    // The result names follow the source columns: one called "AccX" gives "AccX_Rotated".
    const QString suffix = QStringLiteral("_Rotated");
    if (!AddColumns({{m_DataSet->GetAttributeName(x) + suffix, &outX},
                     {m_DataSet->GetAttributeName(y) + suffix, &outY},
                     {m_DataSet->GetAttributeName(z) + suffix, &outZ}}))
        return false;
    Finish(QStringLiteral("Rotate"), ResultCoverage::OwnRow, {x, y, z, pitch, roll});
    return true;
}

// Handles each row by itself against one fixed limit, so the blocks get shifted pointers and need
// no knowledge of their neighbours.
bool DataProcessor::DeriveThreshold(const QString& name, int attribute, double threshold)
{
    if (!CheckDataSet() || !CheckAttribute(attribute) || !CheckName(name))
        return false;
    const size_t n = size_t(m_DataSet->GetItemCount());
    const WorkScope work(this, QStringLiteral("Threshold"), n);
    const double* v = m_DataSet->GetColumnData(attribute);
    std::vector<double> out = NewColumn(n);
    if (!InBlocks(n, [&](size_t from, size_t to) {
            ColumnMath::Threshold(v + from, to - from, threshold, out.data() + from);
        }))
        return false;
    if (AddColumn(name, std::move(out)) < 0)
        return false;
    Finish(QStringLiteral("Threshold"), ResultCoverage::OwnRow, {attribute});
    return true;
}
