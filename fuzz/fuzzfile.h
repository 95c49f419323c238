#ifndef FUZZFILE_H
#define FUZZFILE_H

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <unistd.h>

// The readers take file names, so every input goes through one scratch file
// of this process.
inline QString WriteScratchFile(const uint8_t* data, size_t size)
{
    static const QString path =
        QDir::temp().filePath(QStringLiteral("kelvora-fuzz-%1.txt").arg(static_cast<qint64>(getpid())));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        __builtin_trap();
    if (size && file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != qint64(size))
        __builtin_trap();
    return path;
}

#endif // FUZZFILE_H
