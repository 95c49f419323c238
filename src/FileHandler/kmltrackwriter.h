#ifndef KMLTRACKWRITER_H
#define KMLTRACKWRITER_H

#include <QString>
#include <QVector>

class TrackPath;

// Writes a track as the program's KML document: one placemark "ge_plot"
// holding one line string, eleven fixed opening lines, one line per written
// point ("longitude,latitude,1.000000 ", each coordinate as
// QString::number(value, 'f', 14)), five closing lines, LF line ends, ASCII.
// Points are written in track order with the given step: points 0, step,
// 2 * step, ... below the point count. Every KML export of the program goes
// through this writer.
//
// The file is written through SafeFileWriter: an existing file is replaced
// only after the whole document is on disk. False, with the error text set and
// no file written, for a step below 1, latitude and longitude lists of
// different lengths, a track whose point list was never set (an empty list
// writes the opening and closing lines only), and any open, write, flush or
// commit failure (the error text is then the system's reason).
class KmlTrackWriter
{
public:
    static bool Write(const QString& fileName, const QVector<double>& latitudes,
                      const QVector<double>& longitudes, int step, QString& errorText);
    // The track's points ({latitude, longitude} each).
    static bool Write(const QString& fileName, const TrackPath& track, int step, QString& errorText);
};

#endif // KMLTRACKWRITER_H
