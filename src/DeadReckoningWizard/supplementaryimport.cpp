#include "supplementaryimport.h"

#include "DataHandler/columnnames.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// What a GPS column may hold, for the columns the later pages read or that
// have a range of their own.
struct GpsRange
{
    int id;
    double low;
    double high; // inclusive unless openHigh
    bool openHigh;
    bool whole;
    const char* what; // "no hour (...)"
};

const GpsRange kGpsRanges[] = {
    {DR_GPS_HOUR, 0.0, 23.0, false, true, "no hour (a whole number from 0 to 23)"},
    {DR_GPS_MIN, 0.0, 59.0, false, true, "no minute (a whole number from 0 to 59)"},
    {DR_GPS_SEC, 0.0, 60.0, true, false, "no second (from 0 to below 60)"},
    {DR_GPS_HDOP, 0.0, HUGE_VAL, false, false, "no HDOP (0 or more)"},
    {DR_GPS_LATITUDE, -90.0, 90.0, false, false, "no latitude (-90 to 90 degrees)"},
    {DR_GPS_LONGITUDE, -180.0, 180.0, false, false, "no longitude (-180 to 180 degrees)"},
    {DR_GPS_NO_SATELLITES, 0.0, HUGE_VAL, false, true, "no satellite count (a whole number, 0 or more)"},
};

bool GpsValueFits(const GpsRange& range, double v)
{
    // No value ("nan", "NA", as a receiver writes a row without a fix) is
    // no misfit: the row holds no fix, as with an empty field.
    if (std::isnan(v))
        return true;
    if (!std::isfinite(v) || v < range.low || v > range.high || (range.openHigh && v >= range.high))
        return false;
    return !range.whole || v == std::floor(v);
}

// A header's name as a key: lower case, letters and digits only, units in
// brackets and a leading "gps" left out ("GPS_Latitude [deg]" -> "latitude").
QString GpsHeaderKey(const QString& name)
{
    static const QRegularExpression brackets(QStringLiteral("\\([^)]*\\)|\\[[^\\]]*\\]|\\{[^}]*\\}"));
    QString plain = name;
    plain.remove(brackets);
    QString key;
    for (const QChar c : plain) {
        if (c.isLetterOrNumber())
            key.append(c.toLower());
    }
    if (key.startsWith(QLatin1String("gps")) && key.size() > 3)
        key.remove(0, 3);
    return key;
}

int GpsHeaderId(const QString& name)
{
    static const struct
    {
        int id;
        const char* keys[6];
    } known[] = {
        {DR_GPS_HOUR, {"hour", "hours", "hr"}},
        {DR_GPS_MIN, {"min", "mins", "minute", "minutes"}},
        {DR_GPS_SEC, {"sec", "secs", "second", "seconds"}},
        {DR_GPS_HDOP, {"hdop"}},
        {DR_GPS_LATITUDE, {"lat", "latitude"}},
        {DR_GPS_LONGITUDE, {"lon", "long", "lng", "longitude"}},
        {DR_GPS_ALTITUDE, {"alt", "altitude"}},
        {DR_GPS_VALID, {"valid"}},
        {DR_GPS_NO_SATELLITES, {"sats", "satellites", "nosatellites", "numsats", "nosats", "numsatellites"}},
    };
    const QString key = GpsHeaderKey(name);
    for (const auto& entry : known) {
        for (const char* k : entry.keys) {
            if (k && key == QLatin1String(k))
                return entry.id;
        }
    }
    return -1;
}

const GpsRange* RangeOf(int id)
{
    for (const GpsRange& r : kGpsRanges) {
        if (r.id == id)
            return &r;
    }
    return nullptr;
}

// True when more than half of the values column j holds lie outside what a
// GPS field of this range allows: a "Seconds" column counting the seconds
// of the day is no second of the minute, whatever its name says.
bool MostlyOutside(const DataSet* data, int j, const GpsRange* range)
{
    if (!data || !range || j >= data->GetAttributeCount())
        return false;
    const double* values = data->GetColumnData(j);
    const int rows = std::min(data->GetItemCount(), data->GetColumnLength(j));
    long long present = 0;
    long long outside = 0;
    for (int r = 0; values && r < rows; ++r) {
        if (std::isnan(values[r]))
            continue;
        ++present;
        if (!GpsValueFits(*range, values[r]))
            ++outside;
    }
    return outside * 2 > present;
}

} // namespace

namespace SupplementaryImport {

int PresetColumnCount(Kind kind)
{
    return kind == Logger ? 12 : 9;
}

QStringList ColumnNames(Kind kind, int columns)
{
    QStringList names;
    if (columns < 1)
        return names;
    if (columns == PresetColumnCount(kind)) {
        if (kind == Logger) {
            const int ids[] = {DR_ACC_X,      DR_ACC_Y,      DR_ACC_Z,  DR_COMP_X, DR_COMP_Y,  DR_COMP_Z,
                               DR_VL_PRESURE, DR_VL_UNKNOWN, DR_VL_SEC, DR_VL_MIN, DR_VL_HOUR, DR_VL_UNKNOWN};
            for (int id : ids)
                names.append(DRAttributeName(id));
            return ::ColumnNames::Unique(names);
        }
        for (int id = DR_GPS_HOUR; id <= DR_GPS_NO_SATELLITES; ++id)
            names.append(DRAttributeName(id));
        return names;
    }
    names.reserve(columns);
    for (int i = 1; i <= columns; ++i)
        names.append(QStringLiteral("Col_") + QString::number(i));
    return names;
}

QStringList PresetNames(Kind kind)
{
    return ColumnNames(kind, PresetColumnCount(kind));
}

bool IsUsableColumnName(const QString& name, QString* error)
{
    for (const QChar c : name) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (error)
                *error = QStringLiteral("Error - A column name must not hold a comma, a double quote or a line "
                                        "break (it would break the comma-separated export).");
            return false;
        }
    }
    return true;
}

QString GpsMisfitText(const DataSet& data, const QStringList& names, const std::vector<bool>& columnsWithNumbers)
{
    const int columns = std::min(int(names.size()), data.GetAttributeCount());
    for (int j = 0; j < columns; ++j) {
        const GpsRange* range = nullptr;
        for (const GpsRange& r : kGpsRanges) {
            if (names.at(j) == DRAttributeName(r.id))
                range = &r;
        }
        if (!range)
            continue;
        const QString column = QStringLiteral("column %1 (\"%2\")").arg(j + 1).arg(names.at(j));
        if (size_t(j) < columnsWithNumbers.size() && !columnsWithNumbers[size_t(j)])
            return column + QStringLiteral(" holds no number");
        const double* values = data.GetColumnData(j);
        const int rows = std::min(data.GetItemCount(), data.GetColumnLength(j));
        for (int r = 0; values && r < rows; ++r) {
            if (!GpsValueFits(*range, values[r])) {
                return column + QStringLiteral(" holds ") + QString::number(values[r], 'g', 10)
                       + QStringLiteral(" in row ") + QString::number(r + 1) + QStringLiteral(", which is ")
                       + QLatin1String(range->what);
            }
        }
    }
    return QString();
}

QStringList HeaderNames(const QStringList& header)
{
    QStringList names;
    for (int j = 0; j < header.size(); ++j) {
        // A file's own name is kept as the file writes it, a comma or a
        // quote included ("Lat, deg"): the program's exports quote such a
        // name. Only a name that is no single line is numbered.
        const QString name = header.at(j).trimmed();
        const bool oneLine = !name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('\r'));
        names.append(name.isEmpty() || !oneLine ? QStringLiteral("Col_") + QString::number(j + 1) : name);
    }
    return ::ColumnNames::Unique(names);
}

QStringList GpsHeaderNames(const QStringList& header, const DataSet* data)
{
    QStringList named = header;
    // A GPS name once, for its first column, and only over values it
    // allows: the page would otherwise refuse the very name it gave.
    QList<int> given;
    for (int j = 0; j < named.size(); ++j) {
        QString& name = named[j];
        const int id = GpsHeaderId(name);
        if (id >= 0 && !given.contains(id) && !MostlyOutside(data, j, RangeOf(id))) {
            name = DRAttributeName(id);
            given.append(id);
        }
    }
    return HeaderNames(named);
}

} // namespace SupplementaryImport
