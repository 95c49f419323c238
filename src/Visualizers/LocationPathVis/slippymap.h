#ifndef SLIPPYMAP_H
#define SLIPPYMAP_H

#include "tileserverconfig.h"

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QPainter;

// The tiles of a web map (Web Mercator, 256-pixel tiles numbered zoom/x/y)
// that cover an area of a given pixel size around a centre. It fetches the
// missing tiles one request at a time, keeps them in a memory cache (backed
// by a disk cache) and paints them; it has no window of its own. Views
// repaint on updated(rect).
//
// Position maths stays finite: the centre latitude is clamped to the
// Mercator limit, a non-finite centre is refused (the old one stays), the
// zoom is kept within 0 .. kMaxZoom, and pixel positions are doubles.
//
// Fetching never blocks: replies arrive through the event loop, every
// request has a transfer timeout, a reply larger than kMaxTileBytes is
// aborted, only PNG data is decoded, and a tile that fails for any reason
// is the light grey empty tile. Without a usable tile server nothing is
// requested and every tile is the empty one.
class SlippyMap : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTileSize = 256;
    static constexpr int kMaxZoom = 30;
    static constexpr double kMaxLatitude = 85.0511287798066;
    static constexpr qint64 kMaxTileBytes = 1024 * 1024;
    static constexpr int kTransferTimeoutMs = 20000;

    explicit SlippyMap(QObject* parent = nullptr);
    ~SlippyMap() override;

    // Replaces the tile server (the constructor reads the user's settings).
    // Tiles already cached stay.
    void SetTileServer(const TileServerConfig& config);
    const TileServerConfig& GetTileServer() const { return m_Config; }

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    void SetSize(int width, int height);
    int GetZoom() const { return m_Zoom; }
    void SetZoom(int zoom); // clamped to 0 .. kMaxZoom
    double GetLatitude() const { return m_Latitude; }
    double GetLongitude() const { return m_Longitude; }
    // False (centre unchanged) for a non-finite position; the latitude is
    // clamped to +-kMaxLatitude.
    bool SetCentre(double latitude, double longitude);

    // Fractional tile coordinates of a position (latitude clamped to the
    // Mercator limit); NaN for a non-finite position.
    static QPointF tileFromLatLong(double latitude, double longitude, int zoom);
    // The inverse: the position of fractional tile coordinates.
    static void latLongFromTile(double tx, double ty, int zoom, double& latitude, double& longitude);

    // Recomputes the tile rectangle and offset, starts fetching when no
    // request is in flight and asks for a repaint of the whole area.
    void invalidate();
    void drawTiles(QPainter* painter, const QRect& rect);
    // Moves the picture by delta pixels (a positive x moves the centre west).
    void panBy(const QPoint& delta);
    QRect tilePixelRect(const QPoint& tile) const;
    // Where a position lies in the area, in pixels (NaN when non-finite).
    QPointF pixelFromLatLong(double latitude, double longitude) const;

    QRect GetTileRect() const { return m_TileRect; }
    QPoint GetOffset() const { return m_Offset; }
    const QPixmap& GetEmptyTile() const { return m_EmptyTile; }
    // Memory cache of the current zoom.
    bool IsCached(const QPoint& tile) const;
    QPixmap GetCachedTile(const QPoint& tile) const;
    int GetCachedTileCount() const { return m_Cache.size(); }
    bool IsFetching() const { return !m_Pending.isEmpty(); }
    QUrl GetPendingRequest() const { return m_Pending; }
    QNetworkAccessManager* GetNetworkAccessManager() const { return m_Manager; }

signals:
    void updated(const QRect& rect);

public slots:
    void handleNetworkData(QNetworkReply* reply);
    void download();

private:
    struct TileKey
    {
        int zoom;
        int x;
        int y;
        bool operator==(const TileKey& other) const { return zoom == other.zoom && x == other.x && y == other.y; }
    };
    friend uint qHash(const TileKey& key, uint seed) { return ::qHash((key.x * 17) ^ key.y, seed) ^ uint(key.zoom); }

    void Purge();
    void GuardReplySize(QNetworkReply* reply);

    int m_Width = 400;
    int m_Height = 300;
    int m_Zoom = 15;
    double m_Latitude = 59.9138204;
    double m_Longitude = 10.7387413;
    QRect m_TileRect;
    QPoint m_Offset;
    QPixmap m_EmptyTile;
    QHash<TileKey, QPixmap> m_Cache;
    QNetworkAccessManager* m_Manager = nullptr;
    QUrl m_Pending;
    TileServerConfig m_Config;
    QUrl m_BaseUrl;
};

#endif // SLIPPYMAP_H
