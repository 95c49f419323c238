#include "Common/Widgets/windowfit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace WindowFit {

namespace {
// A title bar of the common window managers: borders, the title's margins
// and the icon, minimise, maximise and close buttons.
const int kTitleBarButtons = 140;
const QSize kUsualFrame(16, 48);

QRect& FreeAreaOverride()
{
    static QRect area;
    return area;
}

QScreen* ScreenOf(const QWidget* window, QScreen* screen)
{
    if (screen)
        return screen;
    if (window && window->screen())
        return window->screen();
    return QGuiApplication::primaryScreen();
}
} // namespace

void SetFreeArea(const QRect& area)
{
    FreeAreaOverride() = area;
}

QRect FreeArea(const QWidget* window)
{
    if (!FreeAreaOverride().isEmpty())
        return FreeAreaOverride();
    QScreen* screen = ScreenOf(window, nullptr);
    return screen ? screen->availableGeometry() : QRect();
}

QSize FrameExtra(const QWidget* window)
{
    const QSize extra = window->frameGeometry().size() - window->geometry().size();
    if (window->isVisible() && extra.width() > 0 && extra.height() > 0)
        return extra;
    return kUsualFrame;
}

int TitleWidth(const QWidget* window)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + kTitleBarButtons;
}

void Fit(QWidget* window, bool place, QScreen* screen)
{
    if (!window)
        return;
    QRect free = screen ? screen->availableGeometry() : FreeArea(window);
    if (!FreeAreaOverride().isEmpty())
        free = FreeAreaOverride();
    if (free.isEmpty())
        return;
    const QSize extra = FrameExtra(window);
    const QSize room = free.size() - extra;
    // A window not shown yet has not laid itself out: its layout's minimum
    // (a view with a minimum height, a second row of tool bars) would only
    // grow it once shown, past the place chosen below.
    // The resize a hidden window keeps for its show is handed on now: a
    // window may arrange itself by its width (tool bars in rows).
    if (!window->isVisible() && window->testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent resize(window->size(), window->size());
        QCoreApplication::sendEvent(window, &resize);
    }
    if (window->layout())
        window->layout()->activate();

    // A minimum or fixed size larger than the screen would keep the window
    // from fitting: it gives way, and the window's layout shrinks or scrolls.
    if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height())
        window->setMinimumSize(window->minimumSize().boundedTo(room));
    if (window->maximumWidth() > room.width() || window->maximumHeight() > room.height())
        window->setMaximumSize(window->maximumSize().boundedTo(room).expandedTo(window->minimumSize()));

    QSize size = window->size();
    if (!window->testAttribute(Qt::WA_Resized) && !window->isVisible())
        size = window->sizeHint();
    size = size.expandedTo(window->minimumSize());
    const int title = std::min(TitleWidth(window), room.width());
    if (size.width() < title && window->maximumWidth() >= title)
        size.setWidth(title);
    size = size.boundedTo(room);
    if (size != window->size())
        window->resize(size);

    if (!place)
        return;
    // A window not shown yet and never placed goes to the middle of the free
    // area, where the window manager keeps it; one the window manager or the
    // user placed is moved in only as far as needed.
    QPoint at = window->pos();
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Moved))
        at = free.center() - QPoint((size.width() + extra.width()) / 2, (size.height() + extra.height()) / 2);
    const int x = std::clamp(at.x(), free.left(), free.right() + 1 - (size.width() + extra.width()));
    const int y = std::clamp(at.y(), free.top(), free.bottom() + 1 - (size.height() + extra.height()));
    if (QPoint(x, y) != window->pos())
        window->move(x, y);
}

} // namespace WindowFit
