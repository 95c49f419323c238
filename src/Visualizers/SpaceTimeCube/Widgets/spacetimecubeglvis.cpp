/*
 * Draws a cube whose floor is a map picture and whose height carries time, with grid lines and
 * labels on two walls. Changes to the map only mark the texture as stale; the next paint renders
 * the tiles into an image and uploads it. The floor, outline and grid are plain GL, while labels
 * are queued as cube positions and painted last with QPainter. The rotation, translation and scale
 * fields are shared by the drawing and the label projection, so text stays on its lines.
 */
#include "Visualizers/SpaceTimeCube/Widgets/spacetimecubeglvis.h"

#include "Visualizers/GLVis/trackball.h"
#include "Visualizers/LocationPathVis/slippymap.h"
#include "DataHandler/trackpath.h"
#include "Visualizers/SpaceTimeCube/spacetimecubegeometry.h"

#include <QImage>
#include <QKeyEvent>
#include <QOpenGLFunctions_2_0>
#include <QPainter>

SpaceTimeCubeGLVis::SpaceTimeCubeGLVis(QWidget* parent)
    : GLVisWindow(parent)
    , m_Map(new SlippyMap(this))
{
    // Without a focus policy the widget would not get the key presses that move the view by click
    // or Tab.
    setFocusPolicy(Qt::StrongFocus);
    // A provisional size; resizeGL() replaces it with one derived from the widget.
    m_Map->SetSize(300, 300);
    m_Map->invalidate();
    connect(m_Map, &SlippyMap::updated, this, &SpaceTimeCubeGLVis::ReloadMap);
}

SpaceTimeCubeGLVis::~SpaceTimeCubeGLVis()
{
    // A texture can only be deleted with its context current. If the view was never initialised,
    // there is neither a texture nor a context to free.
    if (m_Texture && m_GL && context()) {
        makeCurrent();
        m_GL->glDeleteTextures(1, &m_Texture);
        doneCurrent();
    }
}

// The result depends on the map's present centre, zoom and size, so points projected earlier have
// to be projected again when one of these changes.
QPointF SpaceTimeCubeGLVis::ProjectToCube(double latitude, double longitude) const
{
    return SpaceTimeCubeGeometry::ProjectToCube(*m_Map, latitude, longitude);
}

QMatrix4x4 SpaceTimeCubeGLVis::GetViewMatrix() const
{
    return SpaceTimeCubeGeometry::ViewMatrix(m_RotationX, m_RotationY, m_RotationZ, m_TranslationX, m_TranslationY,
                                             m_TranslationZ, m_Scale);
}

void SpaceTimeCubeGLVis::ReloadMap()
{
    // The texture is loaded by the next paint, in this view's context.
    m_TextureStale = true;
    ReprojectPath();
    update();
}

void SpaceTimeCubeGLVis::SetLatitudeLongitude(double lati, double longi)
{
    // The centre is set before ReloadMap(), because that projects the path with whatever the map
    // holds at that moment.
    m_Map->SetCentre(lati, longi);
    m_Map->invalidate();
    ReloadMap();
}

void SpaceTimeCubeGLVis::SetZoom(int zoomLevel)
{
    m_Map->SetZoom(zoomLevel);
    m_Map->invalidate();
    ReloadMap();
}

int SpaceTimeCubeGLVis::GetZoom() const
{
    return m_Map->GetZoom();
}

// Resets the camera only; the map keeps its centre and zoom.
void SpaceTimeCubeGLVis::ResetViewPort()
{
    m_RotationX = m_RotationY = m_RotationZ = 0.0;
    m_TranslationX = m_TranslationY = m_TranslationZ = 0.0;
    m_Scale = 1.0;
    update();
}

void SpaceTimeCubeGLVis::ApplyMapSize()
{
    // The size depends on the turn about y as well as on the widget. Arrow keys change only the
    // turn, so the map size follows at the next ReskewMap() or resize. Both sides are kept at 1 or
    // more.
    const QSize size = SpaceTimeCubeGeometry::MapSize(width(), qMax(1, height()), m_RotationY);
    m_Map->SetSize(qMax(1, size.width()), qMax(1, size.height()));
}

void SpaceTimeCubeGLVis::ReskewMap()
{
    // The new size has to be in place before the path is projected onto the map.
    ApplyMapSize();
    m_Map->invalidate();
    ReprojectPath();
}

void SpaceTimeCubeGLVis::initializeGL()
{
    GLVisWindow::initializeGL();
    m_TextureValid = false;
    m_TextureStale = true;
    // A texture name belongs to the context that made it. The old name is dropped here, or
    // LoadMapTexture() would delete a name in a fresh context that never created it.
    m_Texture = 0;
}

void SpaceTimeCubeGLVis::resizeGL(int w, int h)
{
    if (h == 0)
        h = 1;
    if (m_GL) {
        const qreal ratio = devicePixelRatioF();
        m_GL->glViewport(0, 0, int(w * ratio), int(h * ratio));
    }
    ApplyMapSize();
    m_Map->invalidate();
}

// Needs the view's context to be current, which paintGL() provides.
void SpaceTimeCubeGLVis::LoadMapTexture()
{
    if (!m_GL)
        return;
    if (m_Texture) {
        m_GL->glBindTexture(GL_TEXTURE_2D, 0);
        m_GL->glDeleteTextures(1, &m_Texture);
        m_Texture = 0;
    }
    m_TextureValid = false;
    // Cleared before the early returns below. A load that fails leaves m_TextureValid false, and
    // that alone makes the next paint try again.
    m_TextureStale = false;
    const int w = m_Map->GetWidth();
    const int h = m_Map->GetHeight();
    if (w <= 0 || h <= 0)
        return;
    QImage picture(w, h, QImage::Format_ARGB32_Premultiplied);
    // White shows wherever no tile is drawn.
    picture.fill(Qt::white);
    {
        // The inner scope ends the painter before the picture is converted.
        QPainter painter(&picture);
        m_Map->drawTiles(&painter, QRect(0, 0, w, h));
    }
    // GL rows run bottom-up.
    const QImage image = picture.convertToFormat(QImage::Format_RGBA8888).mirrored();
    if (image.isNull())
        return;
    m_GL->glGenTextures(1, &m_Texture);
    m_GL->glBindTexture(GL_TEXTURE_2D, m_Texture);
    // Pixels take 4 bytes, so each row is a multiple of 4 without padding; 300 pixels make 1200
    // bytes.
    m_GL->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    m_GL->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       image.constBits());
    // GL's default minifying filter expects mipmaps. None are uploaded, so without this line the
    // texture would be incomplete and the floor would lose its map.
    m_GL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    m_GL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    m_TextureValid = true;
    ++m_TextureLoads;
}

void SpaceTimeCubeGLVis::paintGL()
{
    // Drops labels left from a paint that did not draw them, so they cannot pile up.
    m_Text.clear();
    if (!m_GL)
        return;
    SetCommonState();
    m_GL->glShadeModel(GL_SMOOTH);
    m_GL->glEnable(GL_LINE_SMOOTH);
    m_GL->glDepthFunc(GL_LEQUAL);
    m_GL->glClearDepth(1.0);
    // The translucent curtain blends its colour only: the picture stays
    // opaque, so the widget composes as drawn.
    m_GL->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!m_TextureValid || m_TextureStale)
        LoadMapTexture();

    m_GL->glMatrixMode(GL_PROJECTION);
    m_GL->glLoadMatrixf(SpaceTimeCubeGeometry::Projection().constData());
    m_GL->glMatrixMode(GL_MODELVIEW);
    m_GL->glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    m_GL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_GL->glLoadMatrixf(GetViewMatrix().constData());

    m_GL->glLineWidth(2.0f);
    // Pushes the floor slightly back in depth, so outlines and other lines lying in its plane are
    // not broken up by it.
    m_GL->glEnable(GL_POLYGON_OFFSET_FILL);
    m_GL->glPolygonOffset(5.0f, 5.0f);
    // White multiplied with the texture leaves the map's colours as they are; without a texture
    // the floor is plain white.
    m_GL->glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (m_TextureValid) {
        m_GL->glEnable(GL_TEXTURE_2D);
        m_GL->glBindTexture(GL_TEXTURE_2D, m_Texture);
        m_GL->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    // The image's top row (north) lies along z = -1; the texture's rows run
    // bottom-up, so its top is t = 1.
    m_GL->glBegin(GL_QUADS);
    m_GL->glTexCoord2f(0.0f, 1.0f);
    m_GL->glVertex3f(-1.0f, -1.0f, -1.0f);
    m_GL->glTexCoord2f(1.0f, 1.0f);
    m_GL->glVertex3f(1.0f, -1.0f, -1.0f);
    m_GL->glTexCoord2f(1.0f, 0.0f);
    m_GL->glVertex3f(1.0f, -1.0f, 1.0f);
    m_GL->glTexCoord2f(0.0f, 0.0f);
    m_GL->glVertex3f(-1.0f, -1.0f, 1.0f);
    m_GL->glEnd();
    // Texturing has to end here, or the lines that follow would take their colour from the map.
    m_GL->glDisable(GL_TEXTURE_2D);
    m_GL->glDisable(GL_POLYGON_OFFSET_FILL);

    m_GL->glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    m_GL->glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    m_GL->glBegin(GL_QUADS);
    // The outlined faces are z = 1, the floor y = -1 and x = -1. The time grid runs along the two
    // upright ones.
    const float faces[3][4][3] = {{{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
                                  {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
                                  {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}};
    for (const auto& face : faces)
        for (const auto& corner : face)
            m_GL->glVertex3f(corner[0], corner[1], corner[2]);
    m_GL->glEnd();
    // Back to filled polygons, since the mode would otherwise carry over to whatever is drawn
    // next.
    m_GL->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// Relies on the matrices that paintGL() loaded and draws in the current colour, so it belongs
// after it in the same frame. The labels are only queued here; DrawQueuedText() paints them.
void SpaceTimeCubeGLVis::DrawTimeGrid(const TrackPath* track, double first, double last, double step)
{
    if (!m_GL)
        return;
    m_GL->glBegin(GL_LINES);
    for (const SpaceTimeCubeGeometry::GridLine& line : SpaceTimeCubeGeometry::GridLines(first, last, step)) {
        const float y = float(line.y);
        // Each time value gives two segments that meet at the upright edge x = -1, z = 1, one
        // along each wall.
        m_GL->glVertex3f(-1.0f, y, 1.0f);
        m_GL->glVertex3f(1.0f, y, 1.0f);
        m_GL->glVertex3f(-1.0f, y, 1.0f);
        m_GL->glVertex3f(-1.0f, y, -1.0f);
    }
    m_GL->glEnd();
    const QStringList* labels = track ? track->GetTimeLabels() : nullptr;
    for (const SpaceTimeCubeGeometry::GridLine& value : SpaceTimeCubeGeometry::GridLabels(first, last, step)) {
        const QString text = SpaceTimeCubeGeometry::GridLabel(labels, value.value);
        const float y = float(value.y);
        // Three copies of the label: just outside the right end of the front wall, near the shared
        // edge, and at the far end of the left wall.
        m_Text.append({QVector3D(1.1f, y, 1.0f), text});
        m_Text.append({QVector3D(-0.9f, y, 1.0f), text});
        m_Text.append({QVector3D(-0.9f, y, -1.0f), text});
    }
}

void SpaceTimeCubeGLVis::DrawQueuedText()
{
    if (m_Text.isEmpty())
        return;
    // The same matrices as in paintGL(), so a label lands where GL would draw its point.
    const QMatrix4x4 mvp = SpaceTimeCubeGeometry::Projection() * GetViewMatrix();
    // Logical pixels, unlike the GL viewport, because QPainter applies the device pixel ratio
    // itself.
    const QRect viewport(0, 0, width(), height());
    // QPainter changes GL state on this widget, so this has to come after the GL drawing of the
    // frame.
    QPainter painter(this);
    painter.setPen(Qt::black);
    for (const QueuedText& text : qAsConst(m_Text)) {
        const QVector3D at = GLMaths::ProjectToWidget(mvp, text.position, viewport);
        painter.drawText(QPointF(double(at.x()), double(at.y())), text.text);
    }
    m_Text.clear();
}

void SpaceTimeCubeGLVis::keyPressEvent(QKeyEvent* event)
{
    // The keys handled here alter only the view matrix; map and projected path stay valid, so a
    // repaint is enough. Other keys go on to the base class.
    switch (event->key()) {
    case Qt::Key_Up: m_RotationX += 2.0; break;
    case Qt::Key_Down: m_RotationX -= 2.0; break;
    case Qt::Key_Left: m_RotationY += 2.0; break;
    case Qt::Key_Right: m_RotationY -= 2.0; break;
    case Qt::Key_A: m_TranslationX += 0.2; break;
    case Qt::Key_D: m_TranslationX -= 0.2; break;
    case Qt::Key_W: m_TranslationZ += 0.2; break;
    case Qt::Key_S: m_TranslationZ -= 0.2; break;
    case Qt::Key_Equal: m_Scale += 0.1; break;
    case Qt::Key_Minus: m_Scale -= 0.1; break;
    default: GLVisWindow::keyPressEvent(event); break;
    }
    update();
}
