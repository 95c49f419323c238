#ifndef SPACETIMECUBEGLVIS_H
#define SPACETIMECUBEGLVIS_H

#include "Visualizers/GLVis/Widgets/glviswindow.h"

#include <QMatrix4x4>
#include <QStringList>

class SlippyMap;
class TrackPath;

// A cube whose floor is a web map, seen through a camera the keys turn,
// move and scale (SpaceTimeCubeGeometry holds the maths). The map fetches
// its tiles in the background; every tile that arrives marks the floor
// texture stale and the next paint reloads it in the view's own context, so
// nothing ever waits for the network. Subclasses place what they show with
// ProjectToCube and rebuild it in ReprojectPath.
class SpaceTimeCubeGLVis : public GLVisWindow
{
    Q_OBJECT
public:
    explicit SpaceTimeCubeGLVis(QWidget* parent = nullptr);
    ~SpaceTimeCubeGLVis() override;

    SlippyMap* GetMap() const { return m_Map; }
    // (x, z) on the floor of a position.
    QPointF ProjectToCube(double latitude, double longitude) const;
    virtual void ReprojectPath() = 0;

    double GetRotationX() const { return m_RotationX; }
    double GetRotationY() const { return m_RotationY; }
    double GetRotationZ() const { return m_RotationZ; }
    double GetTranslationX() const { return m_TranslationX; }
    double GetTranslationY() const { return m_TranslationY; }
    double GetTranslationZ() const { return m_TranslationZ; }
    double GetScale() const { return m_Scale; }
    QMatrix4x4 GetViewMatrix() const;
    // How often the floor texture was loaded, for tests and benchmarks.
    int GetTextureLoads() const { return m_TextureLoads; }
    bool IsTextureValid() const { return m_TextureValid; }

public slots:
    void ReloadMap();
    void SetLatitudeLongitude(double lati, double longi);
    void SetZoom(int zoomLevel);
    int GetZoom() const;
    void ResetViewPort();
    void ReskewMap();

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void keyPressEvent(QKeyEvent* event) override;

    // The time grid over first .. last: grid lines in the current colour,
    // labels (from the track's time labels when it has any) queued for
    // DrawQueuedText.
    void DrawTimeGrid(const TrackPath* track, double first, double last, double step);
    // Writes the queued texts with a painter over the GL picture.
    void DrawQueuedText();
    void LoadMapTexture();

private:
    void ApplyMapSize();

    SlippyMap* m_Map = nullptr;
    double m_RotationX = 0.0;
    double m_RotationY = 0.0;
    double m_RotationZ = 0.0;
    double m_TranslationX = 0.0;
    double m_TranslationY = 0.0;
    double m_TranslationZ = 0.0;
    double m_Scale = 1.0;
    unsigned int m_Texture = 0;
    bool m_TextureValid = false;
    bool m_TextureStale = true;
    int m_TextureLoads = 0;

    struct QueuedText
    {
        QVector3D position;
        QString text;
    };
    QVector<QueuedText> m_Text;
};

#endif // SPACETIMECUBEGLVIS_H
