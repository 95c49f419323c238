/*
 * Serves canned HTTP replies through Qt signals, without a thread of its own, so replies go out
 * only while the owning thread's event loop runs. Bytes from each connection are cut into request
 * heads, each head is logged and given a mode, and that mode shapes the reply or parks the
 * request. Start must succeed before BaseUrl gives a usable address. A mode is read when a request
 * arrives, so a later change does not touch requests already parked.
 */
#ifndef LOCALTILESERVER_H
#define LOCALTILESERVER_H

// A tile server on 127.0.0.1 for the map tests: answers GET /<z>/<x>/<y>.png
// (HTTP/1.1, keep-alive) with a generated 256 by 256 PNG whose colour is
// ColourOf(z, x, y), and records every path and User-Agent it was asked.
// Modes make it fail on purpose; Hold keeps requests unanswered until
// ReleaseHeld. Header-only: several test files of one folder use it.

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

class LocalTileServer
{
public:
    enum class Mode { Png, NotFound, NotImage, Jpeg, OversizedAnnounced, OversizedUnannounced, Hold };

    LocalTileServer()
    {
        QObject::connect(&m_Server, &QTcpServer::newConnection, [this] { Accept(); });
    }

    // Port 0 lets the system pick a free port, so servers running side by side do not collide.
    bool Start() { return m_Server.listen(QHostAddress::LocalHost, 0); }
    QString BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_Server.serverPort()); }

    static QColor ColourOf(int z, int x, int y)
    {
        // The mask wraps each product into 0 to 255, negatives included: z 3, x 10, y 5 gives 370,
        // 265 and 133, hence the colour (114, 9, 133).
        return QColor((x * 37) & 0xff, (y * 53) & 0xff, (z * 11 + 100) & 0xff);
    }
    static QByteArray TilePng(const QColor& colour, const char* format = "PNG")
    {
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }

    Mode mode = Mode::Png;
    // Keys must equal the requested path exactly, leading slash included, as in "/3/10/5.png".
    QHash<QString, Mode> pathModes; // overrides mode for single paths
    QStringList paths;
    QList<QByteArray> userAgents;

    int HeldCount() const { return m_Held.size(); }
    void ReleaseHeld()
    {
        // Works on a copy with the list already emptied. The mode stays as it is, so under Hold
        // new requests are parked again.
        const auto held = m_Held;
        m_Held.clear();
        for (const Held& h : held) {
            if (h.socket)
                Answer(h.socket, h.path, Mode::Png);
        }
    }

private:
    struct Held
    {
        // Becomes null when the socket is deleted after a disconnect, so a client that gave up
        // while parked is skipped.
        QPointer<QTcpSocket> socket;
        QString path;
    };

    void Accept()
    {
        while (QTcpSocket* socket = m_Server.nextPendingConnection()) {
            // One buffer per connection, kept alive by the lambda: a head may arrive in pieces, or
            // several in one read.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                for (;;) {
                    const int end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray head = buffer->left(end);
                    // Drops the head and its four-byte terminator; what remains is the start of
                    // the next request.
                    buffer->remove(0, end + 4);
                    Handle(socket, head);
                }
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void Handle(QTcpSocket* socket, const QByteArray& head)
    {
        const QList<QByteArray> lines = head.split('\n');
        // value() yields an empty string for a malformed request line instead of going out of
        // bounds.
        const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
        const QString path = QString::fromLatin1(request.value(1));
        QByteArray agent;
        for (const QByteArray& line : lines) {
            if (line.toLower().startsWith("user-agent:"))
                agent = line.mid(11).trimmed();
        }
        // Both lists grow together, so equal indexes belong to the same request; a missing header
        // leaves an empty agent.
        paths.append(path);
        userAgents.append(agent);
        const Mode how = pathModes.value(path, mode);
        if (how == Mode::Hold) {
            m_Held.append(Held{socket, path});
            return;
        }
        Answer(socket, path, how);
    }

    void Answer(QTcpSocket* socket, const QString& path, Mode how)
    {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^/(-?\\d+)/(-?\\d+)/(-?\\d+)\\.png$")).match(path);
        QByteArray status = "200 OK";
        QByteArray body;
        QByteArray type = "image/png";
        bool announce = true;
        bool close = false;
        // A path that is not a tile gets 404 whatever the mode.
        if (!m.hasMatch() || how == Mode::NotFound) {
            status = "404 Not Found";
            body = "no such tile";
            type = "text/plain";
        } else {
            const QColor colour = ColourOf(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
            switch (how) {
            case Mode::NotImage:
                body = "<html>not a tile</html>";
                type = "text/html";
                break;
            // The type stays image/png, so header and content disagree here.
            case Mode::Jpeg: body = TilePng(colour, "JPEG"); break;
            case Mode::OversizedAnnounced:
            case Mode::OversizedUnannounced: {
                // A valid PNG padded far beyond what a tile may hold.
                body = TilePng(colour) + QByteArray(2 * 1024 * 1024, '\0');
                // Without a Content-Length only the closing connection marks the end of the body,
                // so close must be the opposite of announce.
                announce = how == Mode::OversizedAnnounced;
                close = !announce;
                break;
            }
            default: body = TilePng(colour); break;
            }
        }
        QByteArray reply = "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\n";
        if (status.startsWith("200"))
            reply += "Cache-Control: max-age=3600\r\nLast-Modified: Mon, 01 Jun 2026 00:00:00 GMT\r\n";
        if (announce)
            reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        reply += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
        socket->write(reply);
        socket->write(body);
        // disconnectFromHost waits until pending data is written, so the body is not cut short.
        if (close)
            socket->disconnectFromHost();
    }

    QTcpServer m_Server;
    QList<Held> m_Held;
};

#endif // LOCALTILESERVER_H
