#ifndef TILESERVERCONFIG_H
#define TILESERVERCONFIG_H

#include <QByteArray>
#include <QString>
#include <QUrl>

// Where the map tiles come from and how the program introduces itself to
// the tile server. Read from the user's settings file (INI, organisation and
// application "Kelvora"), group "Map":
//   TileServer         base address, http or https; tiles are fetched from
//                      <TileServer>/<zoom>/<x>/<y>.png. Empty: no tile is
//                      fetched and the map shows grey tiles.
//   UserAgent          the product string sent with every request
//   AttributionDomain  named by the map's credit line
// Missing keys take the defaults below. Maps take a copy when they are made;
// tests hand their own to SlippyMap::SetTileServer.
struct TileServerConfig
{
    QString baseUrl;
    QByteArray userAgent;
    QString attributionDomain;
    // Folder of the disk cache; empty: the per-user cache location plus
    // "/Kelvora/tiles". An unusable folder, or diskCache false, means no
    // disk cache.
    QString cacheDirectory;
    qint64 cacheBytes = 64 * 1024 * 1024;
    bool diskCache = true;

    static QString DefaultBaseUrl();
    static QByteArray DefaultUserAgent();
    static QString DefaultAttributionDomain();

    static TileServerConfig Defaults();
    // The settings, or the process-wide replacement while one is set (test
    // programs set one without a server so that nothing leaves the machine).
    static TileServerConfig FromSettings();
    static void SetProcessOverride(const TileServerConfig& config);
    static void ClearProcessOverride();

    // The base address as a URL when it is one the map may fetch from (an
    // absolute http or https address with a host); an empty URL otherwise,
    // with the reason in *why when asked.
    QUrl UsableBaseUrl(QString* why = nullptr) const;
    // "Map data CCBYSA 2009 <domain> contributors".
    QString CreditText() const;
    QString ResolvedCacheDirectory() const;
};

#endif // TILESERVERCONFIG_H
