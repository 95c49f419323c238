#ifndef QGLSLIPPYMAPWIDGET_H
#define QGLSLIPPYMAPWIDGET_H

#include "Visualizers/GLVis/Widgets/glwindow.h"

#include <QImage>

class SlippyMap;
class TrackPath;

// A GL view of the tile map: it owns a SlippyMap sized to itself, paints the
// tiles and the track it is given into a picture on every repaint, uploads
// it as a texture and shows it on a quad of the view's proportions tipped
// back by kTiltDegrees about the horizontal axis, seen in perspective so that
// the whole quad stays in view and its middle (the map's centre) falls on
// the view's middle. It repaints whenever the map has news (a tile arrived,
// the area changed). The Behavior Geo-Map's "Tilted Map" button opens one
// over its track.
class QGLSlippyMap : public GLWindow
{
    Q_OBJECT
public:
    explicit QGLSlippyMap(QWidget* parent = nullptr);
    ~QGLSlippyMap() override;

    static constexpr float kTiltDegrees = 35.0f;

    SlippyMap* GetMap() const { return m_Map; }
    // The track drawn over the tiles (borrowed; null for none): the owner
    // takes it off before deleting it.
    void SetPath(const TrackPath* path);
    const TrackPath* GetPath() const { return m_Path; }
    // Zooms and centres the map on the track's positions at this view's
    // size (see TrackProjection::FitTileBounds); false without any.
    bool FitPath();
    // The picture of the last upload (top row first), null before the first.
    const QImage& GetTexturePicture() const { return m_Picture; }

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    void UploadTexture();

    SlippyMap* m_Map;
    const TrackPath* m_Path = nullptr;
    unsigned int m_Texture = 0;
    QImage m_Picture;
};

#endif // QGLSLIPPYMAPWIDGET_H
