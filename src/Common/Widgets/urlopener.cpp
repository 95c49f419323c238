#include "Common/Widgets/urlopener.h"

#include "Common/Widgets/modalseam.h"

#include <QDesktopServices>
#include <QtDebug>

namespace UrlOpener {

namespace {

struct OpenerState
{
    std::function<bool(const QUrl&)> handler;
    QList<QUrl> requested;
};

OpenerState& Opener()
{
    static OpenerState state;
    return state;
}

} // namespace

bool Open(const QUrl& url)
{
    Opener().requested.append(url);
    if (Opener().handler)
        return Opener().handler(url);
    if (ModalSeam::IsTestMode()) {
        qWarning() << "test mode: address not opened:" << url.toString();
        return false;
    }
    return QDesktopServices::openUrl(url);
}

void SetHandler(std::function<bool(const QUrl&)> handler)
{
    Opener().handler = std::move(handler);
}

void ClearHandler()
{
    Opener().handler = nullptr;
}

QList<QUrl> Requested()
{
    return Opener().requested;
}

void ClearRequested()
{
    Opener().requested.clear();
}

} // namespace UrlOpener
