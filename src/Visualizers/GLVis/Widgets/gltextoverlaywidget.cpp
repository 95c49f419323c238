/*
 * Lays a transparent child over a view, lets a callback paint on it and follows the view's size
 * through an event filter.
 */
#include "Visualizers/GLVis/Widgets/gltextoverlaywidget.h"

#include <QEvent>
#include <QPainter>

GLTextOverlayWidget::GLTextOverlayWidget(QWidget* view, Writer writer)
    : QWidget(view)
    , m_Writer(std::move(writer))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(view->rect());
    view->installEventFilter(this);
}

void GLTextOverlayWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_Writer)
        m_Writer(painter);
}

bool GLTextOverlayWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(static_cast<QWidget*>(parent())->rect());
    // False passes the event on, so the view still handles its own resize.
    return false;
}
