#ifndef GLTEXTOVERLAYWIDGET_H
#define GLTEXTOVERLAYWIDGET_H

#include <QWidget>
#include <functional>

// The texts of a GL view, written with a raster painter on a see-through
// child laid over the view (same size, no mouse), so that the GL picture and
// the texts never share GL state.
class GLTextOverlayWidget : public QWidget
{
    Q_OBJECT
public:
    using Writer = std::function<void(QPainter&)>;
    GLTextOverlayWidget(QWidget* view, Writer writer);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Writer m_Writer;
};

#endif // GLTEXTOVERLAYWIDGET_H
