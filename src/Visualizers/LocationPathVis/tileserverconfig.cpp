/*
 * Assembles the tile server configuration and checks it before use. FromSettings starts from the
 * defaults and lays the user's settings over them, unless a process-wide override is set, which
 * then replaces both. The values are taken as typed apart from trimming; UsableBaseUrl decides
 * later whether the address can be fetched from. The disk cache fields are not read from the
 * settings and keep their defaults there.
 */
#include "tileserverconfig.h"

#include "Common/projectinfo.h"

#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <memory>

QString TileServerConfig::DefaultBaseUrl()
{
    return QStringLiteral("https://tile.openstreetmap.org");
}

QByteArray TileServerConfig::DefaultUserAgent()
{
    return QByteArray("Kelvora/2.5 (+") + ProjectInfo::WebSite() + "; " + ProjectInfo::ContactAddress() + ")";
}

QString TileServerConfig::DefaultAttributionDomain()
{
    return QStringLiteral("OpenStreetMap.org");
}

TileServerConfig TileServerConfig::Defaults()
{
    TileServerConfig config;
    config.baseUrl = DefaultBaseUrl();
    config.userAgent = DefaultUserAgent();
    config.attributionDomain = DefaultAttributionDomain();
    return config;
}

namespace {

// Holds the override in a function-local static, created at first use; a null pointer means that
// none is set.
std::unique_ptr<TileServerConfig>& TileServerOverride()
{
    static std::unique_ptr<TileServerConfig> config;
    return config;
}

} // namespace

// Stores a copy and replaces an earlier override. Configurations already returned by FromSettings
// are copies too and do not change.
void TileServerConfig::SetProcessOverride(const TileServerConfig& config)
{
    TileServerOverride() = std::make_unique<TileServerConfig>(config);
}

void TileServerConfig::ClearProcessOverride()
{
    TileServerOverride().reset();
}

TileServerConfig TileServerConfig::FromSettings()
{
    if (TileServerOverride())
        return *TileServerOverride();
    TileServerConfig config = Defaults();
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kelvora"),
                       QStringLiteral("Kelvora"));
    settings.beginGroup(QStringLiteral("Map"));
    // The default applies only when the key is missing. A key present but empty stays empty and so
    // switches fetching off, whereas an empty user agent below falls back to the default.
    config.baseUrl = settings.value(QStringLiteral("TileServer"), config.baseUrl).toString().trimmed();
    const QString agent = settings.value(QStringLiteral("UserAgent")).toString().trimmed();
    if (!agent.isEmpty())
        config.userAgent = agent.toUtf8();
    const QString domain = settings.value(QStringLiteral("AttributionDomain")).toString().trimmed();
    if (!domain.isEmpty()) {
        config.attributionDomain = domain;
    } else if (config.baseUrl != DefaultBaseUrl()) {
        // Another server's tiles are not the default provider's: without a
        // domain of its own the credit names the server.
        const QString host = QUrl(config.baseUrl).host();
        config.attributionDomain = host.isEmpty() ? QString() : host;
    }
    settings.endGroup();
    return config;
}

// The tests run from general to specific, so the reason names the first one that fails. baseUrl
// itself is left unchanged.
QUrl TileServerConfig::UsableBaseUrl(QString* why) const
{
    auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return QUrl();
    };
    if (baseUrl.trimmed().isEmpty())
        return refuse(QStringLiteral("no tile server is set"));
    // Trailing slashes go so that appending "/zoom/x/y.png" does not produce a double slash.
    QString text = baseUrl.trimmed();
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return refuse(QStringLiteral("the tile server address is not valid"));
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return refuse(QStringLiteral("the tile server address must start with http:// or https://"));
    if (url.host().isEmpty())
        return refuse(QStringLiteral("the tile server address names no host"));
    // A tile path appended after a query or fragment would become part of it instead of the path.
    if (url.hasQuery() || url.hasFragment())
        return refuse(QStringLiteral("the tile server address must not carry a query or fragment"));
    return url;
}

QString TileServerConfig::CreditText() const
{
    return QStringLiteral("Map data CCBYSA 2009 ") + attributionDomain + QStringLiteral(" contributors");
}

// An empty result means no disk cache. diskCache false wins even over an explicit folder; the
// folder is neither created nor checked here.
QString TileServerConfig::ResolvedCacheDirectory() const
{
    if (!diskCache)
        return QString();
    if (!cacheDirectory.isEmpty())
        return cacheDirectory;
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        return QString();
    return base + QStringLiteral("/Kelvora/tiles");
}
