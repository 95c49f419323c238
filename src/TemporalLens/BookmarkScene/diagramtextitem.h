#ifndef DIAGRAMTEXTITEM_H
#define DIAGRAMTEXTITEM_H

#include <QGraphicsTextItem>

class QMenu;

// A free text note of a bookmark scene (or one hung below a stack): moved
// with the mouse, edited in place after a double-click, given another font
// and removed from its own menu.
class DiagramTextItem : public QGraphicsTextItem
{
    Q_OBJECT
public:
    enum { Type = UserType + 3 };

    explicit DiagramTextItem(QGraphicsItem* parent = nullptr);

    int type() const override { return Type; }

    // A note just made takes the keyboard at once: it gets the focus, with
    // its text selected so that the first key replaces the placeholder.
    // Call it once the note is in its scene.
    void StartEditing();

    // The note's context menu ("Remove Text", "Edit Font.."), new and
    // without parent; the caller owns it.
    QMenu* GetContextMenu();

signals:
    void lostFocus(DiagramTextItem* item);
    void selectedChange(QGraphicsItem* item);

public slots:
    void editFont();
    void removeText();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
};

#endif // DIAGRAMTEXTITEM_H
