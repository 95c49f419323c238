// The user's settings file on arbitrary bytes: reading the map settings and
// the pattern database folder from it never crashes or hangs, and what is
// read is either refused with a reason or an address the map may fetch from.
#include "Visualizers/LocationPathVis/tileserverconfig.h"
#include "patterndatabase.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <unistd.h>

namespace {

QString SettingsFile()
{
    static const QString file = [] {
        const QString root =
            QDir::temp().filePath(QStringLiteral("kelvora-fuzz-settings-%1").arg(static_cast<qint64>(getpid())));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, root);
        QDir().mkpath(root + QStringLiteral("/Kelvora"));
        return root + QStringLiteral("/Kelvora/Kelvora.ini");
    }();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = SettingsFile();
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            __builtin_trap();
        if (size && out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != qint64(size))
            __builtin_trap();
    }
    const TileServerConfig config = TileServerConfig::FromSettings();
    QString why;
    const QUrl url = config.UsableBaseUrl(&why);
    if (url.isEmpty() == why.isEmpty())
        __builtin_trap();
    if (!url.isEmpty()) {
        const QString scheme = url.scheme().toLower();
        if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
            __builtin_trap();
    }
    if (!config.CreditText().contains(config.attributionDomain))
        __builtin_trap();
    if (!PatternDatabaseFolder().endsWith(QLatin1Char('/')))
        __builtin_trap();
    return 0;
}
