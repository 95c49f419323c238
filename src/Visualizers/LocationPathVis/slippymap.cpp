/*
 * Keeps a Web Mercator tile map around a centre: which tiles cover the viewport, where they lie in
 * pixels, and their pictures. SetSize, SetZoom and SetCentre only store values; invalidate turns
 * them into m_TileRect and m_Offset, which drawing and the pixel conversions rely on. Tiles load
 * one at a time: download requests a missing one, handleNetworkData caches the result, purges
 * distant tiles and calls download again until none is missing. m_Pending marks the request under
 * way, and updated tells the owner which pixels to repaint.
 */
#include "slippymap.h"

#include "Common/mathconstants.h"

#include <QDir>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QtDebug>
#include <cmath>

namespace {

// Request attributes that carry the tile a reply belongs to.
const QNetworkRequest::Attribute kSlippyTileAttribute = QNetworkRequest::User;
const QNetworkRequest::Attribute kSlippyZoomAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 1);
const char* const kSlippyTooLarge = "kelvoraTileTooLarge";

// Tiles along one axis, two to the power of zoom: zoom 5 gives 32.
double SlippyTileCount(int zoom)
{
    return std::ldexp(1.0, zoom);
}

} // namespace

SlippyMap::SlippyMap(QObject* parent)
    : QObject(parent)
    , m_EmptyTile(kTileSize, kTileSize)
    , m_Manager(new QNetworkAccessManager(this))
{
    // A new QPixmap has undefined contents until it is filled.
    m_EmptyTile.fill(Qt::lightGray);
    connect(m_Manager, &QNetworkAccessManager::finished, this, &SlippyMap::handleNetworkData);
    SetTileServer(TileServerConfig::FromSettings());
}

SlippyMap::~SlippyMap()
{
    // Replies still in flight go with the manager; none may call back here.
    disconnect(m_Manager, nullptr, this, nullptr);
    delete m_Manager;
    m_Manager = nullptr;
}

void SlippyMap::SetTileServer(const TileServerConfig& config)
{
    m_Config = config;
    QString why;
    // An empty address stops download from sending requests, while cached tiles can still be
    // drawn.
    m_BaseUrl = config.UsableBaseUrl(&why);
    if (m_BaseUrl.isEmpty())
        qDebug() << "map tiles are not fetched:" << why;

    const QString folder = config.ResolvedCacheDirectory();
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        auto* cache = new QNetworkDiskCache(m_Manager);
        cache->setCacheDirectory(folder);
        // At least 1 MiB, so a configured size of 0 still gives 1048576 bytes.
        cache->setMaximumCacheSize(qMax<qint64>(config.cacheBytes, 1024 * 1024));
        m_Manager->setCache(cache); // the manager frees the cache it had
    } else {
        m_Manager->setCache(nullptr);
    }
}

void SlippyMap::SetSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
}

void SlippyMap::SetZoom(int zoom)
{
    m_Zoom = qBound(0, zoom, kMaxZoom);
}

bool SlippyMap::SetCentre(double latitude, double longitude)
{
    // A refused position leaves the old centre in place.
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return false;
    // The projection runs to infinity at the poles, hence the limit on latitude. Longitude is
    // stored as given, without wrapping.
    m_Latitude = qBound(-kMaxLatitude, latitude, kMaxLatitude);
    m_Longitude = longitude;
    return true;
}

// The whole part of each coordinate is the tile's index, the fraction the place inside it.
// Latitude 0, longitude 0 at zoom 1 gives n = 2 and the point (1, 1), the corner where the four
// tiles meet.
QPointF SlippyMap::tileFromLatLong(double latitude, double longitude, int zoom)
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return QPointF(std::nan(""), std::nan(""));
    const double n = SlippyTileCount(qBound(0, zoom, kMaxZoom));
    const double phi = qBound(-kMaxLatitude, latitude, kMaxLatitude) * MathConstants::kPi / 180.0;
    const double x = (longitude + 180.0) / 360.0 * n;
    const double y = (1.0 - std::log(std::tan(phi) + 1.0 / std::cos(phi)) / MathConstants::kPi) / 2.0 * n;
    return QPointF(x, y);
}

void SlippyMap::latLongFromTile(double tx, double ty, int zoom, double& latitude, double& longitude)
{
    const double n = SlippyTileCount(qBound(0, zoom, kMaxZoom));
    longitude = tx / n * 360.0 - 180.0;
    // The inverse of the projection above, with the hyperbolic sine written out: ty = 1 at zoom 1
    // gives a = 0 and so latitude 0.
    const double a = MathConstants::kPi - 2.0 * MathConstants::kPi * ty / n;
    latitude = std::atan((std::exp(a) - std::exp(-a)) / 2.0) * 180.0 / MathConstants::kPi;
}

void SlippyMap::invalidate()
{
    if (m_Width <= 0 || m_Height <= 0)
        return;
    const QPointF t = tileFromLatLong(m_Latitude, m_Longitude, m_Zoom);
    const double tx = t.x();
    const double ty = t.y();
    // xp and yp are the pixel position of the centre tile's top left corner. For example, with
    // 256-pixel tiles, width 720 and a fraction of 0.5, xp = 360 - 128 = 232. One column is then
    // needed on the left (xa = 1), starting at 232 - 256 = -24, and one on the right, since (720 -
    // 232 - 1) / 256 = 1.
    const int xp = int(m_Width / 2 - (tx - std::floor(tx)) * kTileSize);
    const int yp = int(m_Height / 2 - (ty - std::floor(ty)) * kTileSize);
    const int xa = (xp + kTileSize - 1) / kTileSize;
    const int ya = (yp + kTileSize - 1) / kTileSize;
    const int cx = int(tx);
    const int cy = int(ty);
    const int left = cx - xa;
    const int top = cy - ya;
    m_Offset = QPoint(xp - xa * kTileSize, yp - ya * kTileSize);
    const int right = cx + (m_Width - xp - 1) / kTileSize;
    const int bottom = cy + (m_Height - yp - 1) / kTileSize;
    m_TileRect = QRect(QPoint(left, top), QPoint(right, bottom));

    // With a request under way nothing is started here; its handler calls download, which then
    // reads the new rectangle.
    if (m_Pending.isEmpty())
        download();
    emit updated(QRect(0, 0, m_Width, m_Height));
}

void SlippyMap::download()
{
    if (m_TileRect.isNull() || !m_Manager) {
        m_Pending.clear();
        return;
    }
    bool found = false;
    QPoint grab;
    // Looks one column and one row past the rectangle, the same range drawTiles covers.
    for (int x = m_TileRect.left(); x <= m_TileRect.right() + 1; ++x) {
        for (int y = m_TileRect.top(); y <= m_TileRect.bottom() + 1; ++y) {
            if (!m_Cache.contains(TileKey{m_Zoom, x, y})) {
                grab = QPoint(x, y);
                found = true;
                // Leaves only the inner loop, so the tile fetched is the topmost missing one in
                // the rightmost column that lacks any.
                break;
            }
        }
    }
    if (!found || m_BaseUrl.isEmpty()) {
        // An empty m_Pending lets the next invalidate start loading again.
        m_Pending.clear();
        return;
    }

    QUrl url = m_BaseUrl;
    url.setPath(m_BaseUrl.path() + QStringLiteral("/%1/%2/%3.png").arg(m_Zoom).arg(grab.x()).arg(grab.y()));
    m_Pending = url;

    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", m_Config.userAgent);
    request.setAttribute(kSlippyTileAttribute, grab);
    request.setAttribute(kSlippyZoomAttribute, m_Zoom);
    // Follows redirects except those from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // A stalled transfer ends with an error; otherwise it would hold up the tiles waiting behind
    // it.
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply* reply = m_Manager->get(request);
    GuardReplySize(reply);
}

void SlippyMap::GuardReplySize(QNetworkReply* reply)
{
    // Stop a reply as soon as it announces or delivers more than a tile may
    // hold; the abort ends it with an error, so it becomes the empty tile.
    auto check = [reply](qint64 received, qint64 total) {
        // total is -1 while the size is unknown, which passes this test, so the received bytes are
        // checked as well.
        if (received > kMaxTileBytes || total > kMaxTileBytes) {
            // Set before the abort, because abort emits finished and the handler reads this
            // property.
            reply->setProperty(kSlippyTooLarge, true);
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::downloadProgress, reply, check);
    // Catches an oversized Content-Length as soon as the headers arrive, before the body.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, check] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            check(0, length.toLongLong());
    });
}

void SlippyMap::handleNetworkData(QNetworkReply* reply)
{
    // The tile and zoom come from the request because the map may have moved on since it was sent.
    const QPoint tile = reply->request().attribute(kSlippyTileAttribute).toPoint();
    const int zoom = reply->request().attribute(kSlippyZoomAttribute).toInt();
    QImage image;
    if (reply->error() == QNetworkReply::NoError && !reply->property(kSlippyTooLarge).toBool()) {
        // Reads one byte beyond the limit, so an oversized body shows up as too long and is not
        // decoded.
        const QByteArray data = reply->read(kMaxTileBytes + 1);
        if (data.size() <= kMaxTileBytes && !image.loadFromData(data, "PNG"))
            image = QImage();
    }
    // The reply is still emitting its signal, so it must not be deleted at once.
    reply->deleteLater();
    m_Pending.clear(); // one request at a time: this was it

    // A failed tile is cached as the empty one; otherwise download would pick it again at once. It
    // is asked for again only after Purge has dropped it.
    m_Cache.insert(TileKey{zoom, tile.x(), tile.y()}, image.isNull() ? m_EmptyTile : QPixmap::fromImage(image));
    if (zoom == m_Zoom)
        emit updated(tilePixelRect(tile));
    Purge();
    download();
}

void SlippyMap::Purge()
{
    if (m_TileRect.isNull())
        return;
    // The margin must cover the extra row and column that download looks at. If it did not, those
    // tiles would be purged after arriving and fetched over and over.
    const QRect bounds = m_TileRect.adjusted(-2, -2, 2, 2);
    for (auto it = m_Cache.begin(); it != m_Cache.end();) {
        if (it.key().zoom != m_Zoom || !bounds.contains(QPoint(it.key().x, it.key().y)))
            it = m_Cache.erase(it);
        else
            ++it;
    }
}

void SlippyMap::drawTiles(QPainter* painter, const QRect& rect)
{
    if (m_TileRect.isNull())
        return;
    for (int x = m_TileRect.left(); x <= m_TileRect.right() + 1; ++x) {
        for (int y = m_TileRect.top(); y <= m_TileRect.bottom() + 1; ++y) {
            const QPoint tile(x, y);
            const QRect box = tilePixelRect(tile);
            if (!box.intersects(rect))
                continue;
            const auto it = m_Cache.constFind(TileKey{m_Zoom, x, y});
            painter->drawPixmap(box, it == m_Cache.constEnd() ? m_EmptyTile : it.value());
        }
    }
}

void SlippyMap::panBy(const QPoint& delta)
{
    const QPointF t = tileFromLatLong(m_Latitude, m_Longitude, m_Zoom);
    // The centre moves against the drag: pulling the map right by one tile width lowers tx by 1.
    const double tx = t.x() - double(delta.x()) / kTileSize;
    const double ty = t.y() - double(delta.y()) / kTileSize;
    double latitude = 0.0;
    double longitude = 0.0;
    latLongFromTile(tx, ty, m_Zoom, latitude, longitude);
    SetCentre(latitude, longitude);
    invalidate();
}

// Counts from the rectangle and offset of the last invalidate, so the result holds for that
// layout.
QRect SlippyMap::tilePixelRect(const QPoint& tile) const
{
    const int x = (tile.x() - m_TileRect.left()) * kTileSize + m_Offset.x();
    const int y = (tile.y() - m_TileRect.top()) * kTileSize + m_Offset.y();
    return QRect(x, y, kTileSize, kTileSize);
}

// Uses the current zoom with the last rectangle, so after SetZoom call invalidate before
// converting.
QPointF SlippyMap::pixelFromLatLong(double latitude, double longitude) const
{
    const QPointF t = tileFromLatLong(latitude, longitude, m_Zoom);
    return QPointF((t.x() - m_TileRect.left()) * kTileSize + m_Offset.x(),
                   (t.y() - m_TileRect.top()) * kTileSize + m_Offset.y());
}

// Also true for a tile whose download failed, since the empty tile stands in the cache for it.
bool SlippyMap::IsCached(const QPoint& tile) const
{
    return m_Cache.contains(TileKey{m_Zoom, tile.x(), tile.y()});
}

// Returns a null pixmap for a tile that is not cached, where drawTiles would paint the empty one.
QPixmap SlippyMap::GetCachedTile(const QPoint& tile) const
{
    return m_Cache.value(TileKey{m_Zoom, tile.x(), tile.y()});
}
