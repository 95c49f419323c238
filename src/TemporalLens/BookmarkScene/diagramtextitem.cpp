/*
 * Keeps a text note that can be dragged and selected, and that is editable only between a
 * double-click and the next loss of focus. Focus and selection changes go out as signals carrying
 * the note itself, while a right click opens a menu whose entries lead back to the note's own
 * slots.
 */
#include "diagramtextitem.h"

#include "Common/Widgets/modalseam.h"

#include <QCursor>
#include <QFontDialog>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QTextCursor>

DiagramTextItem::DiagramTextItem(QGraphicsItem* parent)
    : QGraphicsTextItem(parent)
{
    setFlag(QGraphicsItem::ItemIsMovable);
    setFlag(QGraphicsItem::ItemIsSelectable);
    setFlag(QGraphicsItem::ItemIsFocusable);
}

void DiagramTextItem::StartEditing()
{
    // This cursor is separate from the note's own; the selection shows only once setTextCursor
    // hands it back.
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    setTextCursor(cursor);
    setFocus(Qt::OtherFocusReason);
}

QMenu* DiagramTextItem::GetContextMenu()
{
    auto* menu = new QMenu();
    connect(menu->addAction(QStringLiteral("Remove Text")), &QAction::triggered, this, &DiagramTextItem::removeText);
    connect(menu->addAction(QStringLiteral("Edit Font..")), &QAction::triggered, this, &DiagramTextItem::editFont);
    return menu;
}

void DiagramTextItem::editFont()
{
    QFontDialog dialog(font(), nullptr);
    if (ModalSeam::Exec(&dialog) == QDialog::Accepted)
        setFont(dialog.selectedFont());
}

void DiagramTextItem::removeText()
{
    // Reached from the note's own menu: it leaves the scene and its stack at
    // once, and is freed once the menu's signal has returned.
    setParentItem(nullptr);
    if (scene())
        scene()->removeItem(this);
    deleteLater();
}

void DiagramTextItem::focusOutEvent(QFocusEvent* event)
{
    setTextInteractionFlags(Qt::NoTextInteraction);
    // The base handler still runs on this note afterwards, so a directly connected slot must not
    // delete it on the spot; deleteLater is fine.
    emit lostFocus(this);
    QGraphicsTextItem::focusOutEvent(event);
}

void DiagramTextItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsTextItem::mousePressEvent(event);
    if (event->button() == Qt::RightButton) {
        QMenu* menu = GetContextMenu();
        // popup returns at once and the menu has no parent, so it frees itself on closing.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(QCursor::pos());
    }
}

void DiagramTextItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // Switched on before the base handler, so that this same double-click already acts on editable
    // text.
    if (textInteractionFlags() == Qt::NoTextInteraction)
        setTextInteractionFlags(Qt::TextEditorInteraction);
    QGraphicsTextItem::mouseDoubleClickEvent(event);
}

QVariant DiagramTextItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Sent after the fact, for selecting and deselecting alike; the receiver asks the item which
    // it was.
    if (change == QGraphicsItem::ItemSelectedHasChanged)
        emit selectedChange(this);
    return value;
}
