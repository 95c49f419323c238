#ifndef VIDEOFILESIGNATURE_H
#define VIDEOFILESIGNATURE_H

#include <QByteArray>
#include <QString>

// Tells a video file from any other by the signature at its start, not by
// its name: MP4, QuickTime and 3GP ("ftyp" or a QuickTime atom at byte 4),
// AVI ("RIFF" .... "AVI "), Matroska and WebM (EBML 1A 45 DF A3), MPEG
// program and video streams (00 00 01 BA / B3), MPEG transport streams (47
// every 188 bytes), Ogg ("OggS"), ASF/WMV/WMA (its header GUID) and FLV.
namespace VideoFileSignature {

// How many bytes of a file's start Recognise looks at.
constexpr int kHeadSize = 512;

// The container's name for a file that starts with `head`, or an empty text.
QString Recognise(const QByteArray& head);

// Reads the file's start: true for a video; otherwise false with a text
// for the user in `error`.
bool Check(const QString& path, QString* error);

} // namespace VideoFileSignature

#endif // VIDEOFILESIGNATURE_H
