#ifndef TRACKPOSITIONTEXT_H
#define TRACKPOSITIONTEXT_H

#include <QString>

// Reads a start position typed as text: the latitude and the longitude must
// each be a number (QString::toDouble, surrounding blanks ignored) within
// -90 .. 90 and -180 .. 180. Anything else is refused with a message that
// names the field and the range.
namespace TrackPositionText {

QString ErrorTitle(); // "Error - Invalid Position"
bool Read(const QString& latitudeText, const QString& longitudeText, double* latitude, double* longitude,
          QString* error);

} // namespace TrackPositionText

#endif // TRACKPOSITIONTEXT_H
