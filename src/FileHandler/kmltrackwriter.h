#ifndef KMLTRACKWRITER_H
#define KMLTRACKWRITER_H

#include <QPair>
#include <QString>
#include <QVector>

class TrackPath;

// Writes a track as the program's KML document: one placemark "ge_plot"
// holding one line string, eleven fixed opening lines, one line per written
// point ("longitude,latitude,1.000000 ", each coordinate as
// QString::number(value, 'f', 14)), five closing lines, LF line ends, ASCII.
// Points are written in track order with the given step: points 0, step,
// 2 * step, ... below the point count. A point among those that holds no
// position (IsPosition: a row between GPS fixes, a track row before its
// start) is left out, and *leftOut (when given) counts it, so a map never
// draws the track out to 0 N 0 E and back. Every KML export of the program
// goes through this writer.
//
// The file is written through SafeFileWriter: an existing file is replaced
// only after the whole document is on disk. False, with the error text set and
// no file written, for a step below 1, latitude and longitude lists of
// different lengths, a track whose point list was never set, a track without
// a point to write (no point, or none of those visited holding a position:
// the text says which), and any open, write, flush or commit failure (the
// error text is then the system's reason). *refused (when given) tells the
// two apart: true for a track the writer turns down before any file is
// touched, false for a file that could not be written, so a caller never
// calls a refusal a write error (FailureMessage).
class KmlTrackWriter
{
public:
    static bool Write(const QString& fileName, const QVector<double>& latitudes,
                      const QVector<double>& longitudes, int step, QString& errorText, int* leftOut = nullptr,
                      bool* refused = nullptr);
    // The track's points ({latitude, longitude} each).
    static bool Write(const QString& fileName, const TrackPath& track, int step, QString& errorText,
                      int* leftOut = nullptr, bool* refused = nullptr);

    // The title and text an export shows for a failed Write: "Error" and
    // "Error - " + the reason for a refusal, "Error writing file" and
    // "Error writing file: " + the reason where the file failed.
    static QPair<QString, QString> FailureMessage(const QString& errorText, bool refused);

    // Whether a point is a position on the globe: a GPS fix as
    // Geodesy::IsFix takes it (both coordinates finite and in range, and not
    // exactly 0 N 0 E, which the program's GPS columns hold on every row
    // without a fix). A point with one coordinate missing is never written.
    static bool IsPosition(double latitude, double longitude);
    // What an export tells of the points it left out, e.g. "15241 points
    // without a position were left out."
    static QString LeftOutText(int leftOut);
};

#endif // KMLTRACKWRITER_H
