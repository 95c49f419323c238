#ifndef WINDOWFIT_H
#define WINDOWFIT_H

#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

// Keeps top-level windows inside the screen's free area (the available
// geometry, without panels and docks) at small screens such as 1100x800:
// buttons and status bars at a window's bottom stay in sight, and a title
// bar is wide enough for its title.
namespace WindowFit {

// What the window manager adds around a window (frame and title bar): the
// real difference once the window is mapped, otherwise a usual allowance.
QSize FrameExtra(const QWidget* window);

// Width a title bar needs to show the title whole, beside its buttons.
int TitleWidth(const QWidget* window);

// Shrinks the window (and any minimum or fixed size) to the free area less
// the frame, widens it to show its title where there is room, and, when
// `place` is set, moves it so that its frame lies within the free area.
void Fit(QWidget* window, bool place = true, QScreen* screen = nullptr);

// The free area Fit uses instead of the screen's, for tests that try a
// screen size the test platform does not have; an empty rectangle (the
// default) uses the screen's.
void SetFreeArea(const QRect& area);
QRect FreeArea(const QWidget* window);

} // namespace WindowFit

#endif // WINDOWFIT_H
