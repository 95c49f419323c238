#ifndef URLOPENER_H
#define URLOPENER_H

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

class QObject;

// Hands an address to the desktop. Tests install a handler so that no
// browser is ever started; in test mode without a handler (or an opener
// program, below) nothing is opened and the call fails.
//
// On the Unix desktops QDesktopServices hands the address to xdg-open and
// counts it as opened once that program started: where no browser is set
// up, xdg-open then fails on its own and nobody hears of it. So where
// xdg-open is installed it is run here and its exit awaited (it returns at
// once from a running browser, or stays while a browser it started runs);
// a program that cannot start, crashes or exits with a failure calls
// `failed`. Elsewhere, and without xdg-open, QDesktopServices answers at
// once.
namespace UrlOpener {

// False when the address could not be handed on at all (`failed` has run
// then). `failed` (may be empty) runs at most once: at once, or later when
// the opener reports its failure, but never after `context` (may be null)
// was destroyed.
bool Open(const QUrl& url, QObject* context = nullptr, std::function<void()> failed = {});

// Test side.
void SetHandler(std::function<bool(const QUrl&)> handler);
void ClearHandler();
// The program run with the address as its one argument in place of
// xdg-open, also in test mode (an empty text: xdg-open again).
void SetOpenerProgram(const QString& program);
// Every address asked for, in order.
QList<QUrl> Requested();
void ClearRequested();

} // namespace UrlOpener

#endif // URLOPENER_H
