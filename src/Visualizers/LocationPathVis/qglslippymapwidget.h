#ifndef QGLSLIPPYMAPWIDGET_H
#define QGLSLIPPYMAPWIDGET_H

#include "Visualizers/GLVis/glwindow.h"

#include <QImage>

class SlippyMap;

// A GL view of the tile map: it owns a SlippyMap sized to itself, paints the
// tiles into a picture on every repaint, uploads it as a texture and shows
// it on a quad from (-4, 0, 0) to (4, 4, 0) under an orthographic box of
// +-5 turned 80 degrees about the vertical axis, with guide lines along the
// three axes and a white triangle below the quad. It repaints whenever the
// map has news (a tile arrived, the area changed). The Behavior Geo-Map's
// "Tilted Map" button opens one around its map's centre.
class QGLSlippyMap : public GLWindow
{
    Q_OBJECT
public:
    explicit QGLSlippyMap(QWidget* parent = nullptr);
    ~QGLSlippyMap() override;

    SlippyMap* GetMap() const { return m_Map; }
    // The picture of the last upload (top row first), null before the first.
    const QImage& GetTexturePicture() const { return m_Picture; }

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    void UploadTexture();

    SlippyMap* m_Map;
    unsigned int m_Texture = 0;
    QImage m_Picture;
};

#endif // QGLSLIPPYMAPWIDGET_H
