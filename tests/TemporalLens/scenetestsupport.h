#ifndef SCENETESTSUPPORT_H
#define SCENETESTSUPPORT_H

#include <QAction>
#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>

// What the scene-lens tests share: mouse events sent to a scene as a view
// would send them, menu entries found by their text, and the deletions a
// scene leaves to the event loop.

// A mouse event of the given type at a scene position; down is where the
// button went down (at itself when null).
inline void SendSceneMouse(QGraphicsScene* scene, QEvent::Type type, QPointF at, Qt::MouseButton button,
                           QPointF down = QPointF())
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(at);
    event.setScreenPos(at.toPoint());
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : button);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::MouseButtons(button));
    event.setButtonDownScenePos(button, down.isNull() ? at : down);
    event.setButtonDownScreenPos(button, (down.isNull() ? at : down).toPoint());
    QApplication::sendEvent(scene, &event);
}

// The entry of a menu or of any of its sub-menus with that text.
inline QAction* MenuAction(QMenu* menu, const QString& text)
{
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu()) {
            if (QAction* inner = MenuAction(action->menu(), text))
                return inner;
        }
    }
    return nullptr;
}

inline void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

#endif // SCENETESTSUPPORT_H
