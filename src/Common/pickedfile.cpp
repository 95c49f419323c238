#include "pickedfile.h"

#include <QFileInfo>
#include <QTextCodec>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace PickedFile {

namespace {

QString Quoted(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return QLatin1Char('"') + (name.isEmpty() ? path : name) + QLatin1Char('"');
}

Check Named(Kind kind, const QString& path, const QString& what)
{
    Check check;
    check.kind = kind;
    check.refusal = Quoted(path) + QLatin1Char(' ') + what;
    return check;
}

#ifdef Q_OS_UNIX
// What an lstat/stat pair says of a path, or of an opened descriptor's
// fstat (st only).
Check FromMode(mode_t mode, const QString& path)
{
    if (S_ISREG(mode))
        return Check{Kind::kRegular, QString()};
    if (S_ISDIR(mode))
        return Named(Kind::kFolder, path, QStringLiteral("is a folder, not a file."));
    if (S_ISFIFO(mode))
        return Named(Kind::kNamedPipe, path, QStringLiteral("is a named pipe, not a file."));
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Named(Kind::kDevice, path, QStringLiteral("is a device, not a file."));
    if (S_ISSOCK(mode))
        return Named(Kind::kSocket, path, QStringLiteral("is a socket, not a file."));
    return Named(Kind::kOther, path, QStringLiteral("is no regular file."));
}

Check FromErrno(int error, const QString& path)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: {
        // A link whose target is gone is there, and says so.
        struct stat link;
        const QByteArray local = QFile::encodeName(path);
        if (::lstat(local.constData(), &link) == 0 && S_ISLNK(link.st_mode))
            return Named(Kind::kMissing, path, QStringLiteral("is a link to a file that no longer exists."));
        return Named(Kind::kMissing, path, QStringLiteral("does not exist."));
    }
    case ELOOP:
        return Named(Kind::kLoop, path, QStringLiteral("is a symbolic link that leads round in a loop, not a file."));
    case EACCES:
    case EPERM:
        return Named(Kind::kUnreadable, path, QStringLiteral("cannot be read: permission denied."));
    default:
        return Named(Kind::kOther, path,
                     QStringLiteral("cannot be read: %1.").arg(QString::fromLocal8Bit(std::strerror(error))));
    }
}
#endif

} // namespace

Check Inspect(const QString& path)
{
    if (path.isEmpty())
        return Named(Kind::kMissing, path, QStringLiteral("does not exist."));
#ifdef Q_OS_UNIX
    struct stat st;
    const QByteArray local = QFile::encodeName(path);
    if (::stat(local.constData(), &st) != 0)
        return FromErrno(errno, path);
    Check check = FromMode(st.st_mode, path);
    if (check.IsRegular() && ::access(local.constData(), R_OK) != 0)
        return FromErrno(errno, path);
    return check;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return Named(Kind::kMissing, path, QStringLiteral("does not exist."));
    if (info.isDir())
        return Named(Kind::kFolder, path, QStringLiteral("is a folder, not a file."));
    if (!info.isFile())
        return Named(Kind::kOther, path, QStringLiteral("is no regular file."));
    if (!info.isReadable())
        return Named(Kind::kUnreadable, path, QStringLiteral("cannot be read: permission denied."));
    return Check{Kind::kRegular, QString()};
#endif
}

Check InspectTarget(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat st;
    const QByteArray local = QFile::encodeName(path);
    if (!path.isEmpty() && ::stat(local.constData(), &st) == 0)
        return FromMode(st.st_mode, path);
    const int error = path.isEmpty() ? ENOENT : errno;
    if (error == ELOOP)
        return FromErrno(error, path);
    // Nothing there yet (a new file, the file a dangling link names), or a
    // path the system will not look into: the save tells what it meets.
    Check check;
    check.kind = error == ENOENT ? Kind::kMissing : Kind::kOther;
    return check;
#else
    Check check = Inspect(path);
    if (check.kind == Kind::kMissing || check.kind == Kind::kUnreadable)
        check.refusal.clear();
    return check;
#endif
}

bool Open(QFile& file, QIODevice::OpenMode mode, Check* check)
{
    const QString path = file.fileName();
    Check found = Inspect(path);
#ifdef Q_OS_UNIX
    if (found.IsRegular()) {
        // A look without waiting first, so that a path that became a pipe
        // since Inspect is never opened the way that waits. (The file keeps
        // its name, which a QFile opened on a descriptor would lose.)
        const int probe = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0) {
            found = FromErrno(errno, path);
        } else {
            struct stat st;
            found = ::fstat(probe, &st) == 0 ? FromMode(st.st_mode, path) : FromErrno(errno, path);
            ::close(probe);
        }
    }
#endif
    if (found.IsRegular()) {
        if (file.open(mode)) {
#ifdef Q_OS_UNIX
            // What was opened is what the checks saw.
            struct stat st;
            if (::fstat(file.handle(), &st) == 0)
                found = FromMode(st.st_mode, path);
#endif
            if (found.IsRegular()) {
                if (check)
                    *check = found;
                return true;
            }
        } else {
            found = Named(Kind::kOther, path, QStringLiteral("cannot be read: %1.").arg(file.errorString()));
        }
    }
    if (file.isOpen())
        file.close();
    if (check)
        *check = found;
    return false;
}

qint64 FirstBinaryByte(const char* bytes, qint64 size)
{
    for (qint64 i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20)
            continue;
        // Tab, line feed, vertical tab, form feed, carriage return; Ctrl-Z
        // ends old DOS texts and escape starts terminal colours in logs.
        if ((c >= 0x09 && c <= 0x0D) || c == 0x1A || c == 0x1B)
            continue;
        return i;
    }
    return -1;
}

bool HoldsNoText(QIODevice& device)
{
    const QByteArray sample = device.peek(kSampleBytes);
    // UTF-16 and UTF-32 hold NUL bytes in nearly every character.
    const QTextCodec* marked = QTextCodec::codecForUtfText(sample, nullptr);
    if ((marked && marked->mibEnum() != 106) || WideTextCodec(sample.constData(), sample.size()))
        return false;
    return FirstBinaryByte(sample.constData(), sample.size()) >= 0;
}

QString NotTextText()
{
    return QStringLiteral("The file is not a text file: its first bytes hold bytes that no text holds (a picture, an "
                          "archive or another program's file).");
}

const char* WideTextCodec(const char* bytes, qint64 size)
{
    const auto byte = [bytes](qint64 i) { return static_cast<unsigned char>(bytes[i]); };
    // Most characters of a data file are ASCII, so their code units carry
    // zero bytes in fixed places; a character outside ASCII may fill them,
    // so nine in ten is enough.
    const qint64 quads = size / 4;
    if (quads >= 2) {
        qint64 little = 0;
        qint64 big = 0;
        for (qint64 q = 0; q < quads; ++q) {
            const qint64 at = 4 * q;
            if (byte(at) != 0 && byte(at + 1) == 0 && byte(at + 2) == 0 && byte(at + 3) == 0)
                ++little;
            if (byte(at) == 0 && byte(at + 1) == 0 && byte(at + 2) == 0 && byte(at + 3) != 0)
                ++big;
        }
        if (little * 10 >= quads * 9)
            return "UTF-32LE";
        if (big * 10 >= quads * 9)
            return "UTF-32BE";
    }
    const qint64 pairs = size / 2;
    if (pairs >= 2) {
        qint64 little = 0;
        qint64 big = 0;
        for (qint64 p = 0; p < pairs; ++p) {
            const qint64 at = 2 * p;
            if (byte(at) != 0 && byte(at + 1) == 0)
                ++little;
            if (byte(at) == 0 && byte(at + 1) != 0)
                ++big;
        }
        if (little * 10 >= pairs * 9)
            return "UTF-16LE";
        if (big * 10 >= pairs * 9)
            return "UTF-16BE";
    }
    return nullptr;
}

} // namespace PickedFile
