#ifndef URLOPENER_H
#define URLOPENER_H

#include <QList>
#include <QUrl>
#include <functional>

// Hands an address to the desktop (QDesktopServices::openUrl). Tests install
// a handler so that no browser is ever started; in test mode without a
// handler nothing is opened and the call fails.
namespace UrlOpener {

bool Open(const QUrl& url);

// Test side.
void SetHandler(std::function<bool(const QUrl&)> handler);
void ClearHandler();
// Every address asked for, in order.
QList<QUrl> Requested();
void ClearRequested();

} // namespace UrlOpener

#endif // URLOPENER_H
