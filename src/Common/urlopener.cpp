/*
 * Passes a URL to the installed handler or else to the desktop, and records every request first,
 * whichever way it ends.
 */
#include "urlopener.h"

#include "Common/modalseam.h"

#include <QDesktopServices>
#include <QtDebug>

namespace UrlOpener {

namespace {

struct State
{
    std::function<bool(const QUrl&)> handler;
    QList<QUrl> requested;
};

State& S()
{
    static State state;
    return state;
}

} // namespace

bool Open(const QUrl& url)
{
    S().requested.append(url);
    // Asked before test mode, so a handler also runs in tests and its answer is what the caller
    // gets.
    if (S().handler)
        return S().handler(url);
    if (ModalSeam::IsTestMode()) {
        qWarning() << "test mode: address not opened:" << url.toString();
        return false;
    }
    return QDesktopServices::openUrl(url);
}

void SetHandler(std::function<bool(const QUrl&)> handler)
{
    S().handler = std::move(handler);
}

void ClearHandler()
{
    S().handler = nullptr;
}

QList<QUrl> Requested()
{
    return S().requested;
}

void ClearRequested()
{
    S().requested.clear();
}

} // namespace UrlOpener
