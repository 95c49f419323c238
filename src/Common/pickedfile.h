#ifndef PICKEDFILE_H
#define PICKEDFILE_H

#include <QFile>
#include <QString>

// A file the user picked in a dialog is whatever the path names: a named
// pipe (open() waits until another program writes to it, and the program
// freezes), a device (/dev/zero never ends), a folder, a socket, a symbolic
// link that leads round in a loop. Every road that reads a picked path asks
// here first, and opens it here, so that only a regular file (after
// following links) is ever read, and a refusal names what the path is.
// Every file the program writes asks here too (InspectTarget): a save
// replaces what stands at its path, and would put a regular file in place of
// a pipe or a device node and call that a success. Widget-free.
namespace PickedFile {

enum class Kind {
    kRegular,    // a file that can be read
    kMissing,    // nothing at the path (a link to nothing included)
    kLoop,       // symbolic links that lead round in a loop
    kFolder,
    kNamedPipe,
    kDevice,     // character or block device
    kSocket,
    kUnreadable, // a regular file the user may not read
    kOther,      // any other kind of node, or a path the system refuses
};

struct Check
{
    Kind kind = Kind::kOther;
    // Why the path is refused, as a sentence that names it ("\"x\" is a
    // named pipe, not a file."); empty for a regular file. A road with a
    // text of its own for a missing file uses that instead.
    QString refusal;
    bool IsRegular() const { return kind == Kind::kRegular; }
};

// What the path is, following symbolic links, without opening it.
Check Inspect(const QString& path);

// What a path about to be written is, following symbolic links. A regular
// file (also through a link: the file the link names is written) or
// nothing at all (a new file, or a link to a file that is gone, which the
// save makes) may be written: refusal is empty, whatever the kind. A folder,
// named pipe, device, socket, link loop or other node is refused by name,
// as Inspect names it. Whatever else keeps the save from writing (no such
// folder, no permission) is left to the save, which tells the system's
// reason.
Check InspectTarget(const QString& path);

// Opens `file` (its file name set) with `mode` where the path is a regular
// file: Inspect, then a look at the node through a descriptor opened
// without waiting, then the open, checked again on the opened file. A path
// that is no regular file is never opened the way that waits on a pipe
// (only a pipe put in its place between the look and the open could still
// wait). On a refusal the file is closed and *check says why.
bool Open(QFile& file, QIODevice::OpenMode mode, Check* check);

// The offset of the first byte that no text file holds (NUL, or a control
// byte other than tab, line feed, vertical tab, form feed, carriage return,
// Ctrl-Z or escape), or -1. Pictures, archives and files of NUL bytes have
// one within their first bytes.
qint64 FirstBinaryByte(const char* bytes, qint64 size);

// Whether the first bytes of an opened file (up to kSampleBytes, peeked,
// so nothing is read away) hold a byte no text file holds (FirstBinaryByte):
// a picture, an archive, NUL bytes. Text in UTF-16 or UTF-32, with a byte
// order mark or without one (WideTextCodec), is text.
inline constexpr qint64 kSampleBytes = 64 * 1024;
bool HoldsNoText(QIODevice& device);
// How every road tells such a file, in the words of the delimited pages:
// "The file is not a text file: its first bytes hold bytes that no text
// holds (a picture, an archive or another program's file)."
QString NotTextText();

// How a text without a byte order mark is written when it is UTF-16 or
// UTF-32 (every second, or three of every four, bytes zero): the codec name
// ("UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE"), or null.
const char* WideTextCodec(const char* bytes, qint64 size);

} // namespace PickedFile

#endif // PICKEDFILE_H
