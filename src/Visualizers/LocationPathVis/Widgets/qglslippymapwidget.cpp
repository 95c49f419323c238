/*
 * Draws a tile map and a track into an image with QPainter and shows that image as a texture on a
 * tilted quad. A change in the map or a new track asks for a repaint; paintGL then sets up the
 * camera, has UploadTexture build and upload the picture, and draws the quad. The GL calls depend
 * on m_GL, which is tested before use because the view may have no usable GL functions.
 */
#include "Visualizers/LocationPathVis/Widgets/qglslippymapwidget.h"

#include "DataHandler/trackpath.h"
#include "Visualizers/LocationPathVis/slippymap.h"
#include "Visualizers/LocationPathVis/trackprojection.h"

#include <QDebug>
#include <QOpenGLFunctions_2_0>
#include <QPainter>
#include <QPen>
#include <QPixmap>

QGLSlippyMap::QGLSlippyMap(QWidget* parent)
    : GLWindow(parent)
    , m_Map(new SlippyMap(this))
{
    connect(m_Map, &SlippyMap::updated, this, [this] { update(); });
}

QGLSlippyMap::~QGLSlippyMap()
{
    // Deleting a texture needs this view's context to be current. A view that was never
    // initialised has no texture and skips this.
    if (m_Texture && m_GL && context()) {
        makeCurrent();
        m_GL->glDeleteTextures(1, &m_Texture);
        doneCurrent();
    }
}

void QGLSlippyMap::SetPath(const TrackPath* path)
{
    m_Path = path;
    update();
}

bool QGLSlippyMap::FitPath()
{
    QRectF bounds;
    if (!m_Path || !m_Path->GetPoints() || !TrackProjection::TileBounds(*m_Path->GetPoints(), &bounds))
        return false;
    const TrackProjection::MapFit fit = TrackProjection::FitTileBounds(bounds, size(), 20.0, 19);
    // The map takes this view's size before zoom and centre, as the fit was computed for that
    // size. The map is invalidated once all three are set.
    m_Map->SetSize(width(), height());
    m_Map->SetZoom(fit.zoom);
    m_Map->SetCentre(fit.latitude, fit.longitude);
    m_Map->invalidate();
    update();
    return true;
}

void QGLSlippyMap::initializeGL()
{
    GLWindow::initializeGL();
    if (!m_GL)
        return;
    m_GL->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    m_GL->glGenTextures(1, &m_Texture);
}

void QGLSlippyMap::resizeGL(int width, int height)
{
    m_Map->SetSize(width, height);
    m_Map->invalidate();
    if (m_GL)
        m_GL->glViewport(0, 0, width, height);
}

void QGLSlippyMap::UploadTexture()
{
    // At least one pixel each way, since a painter cannot work on an empty pixmap.
    QPixmap tiles(qMax(1, m_Map->GetWidth()), qMax(1, m_Map->GetHeight()));
    tiles.fill(Qt::white);
    {
        // The inner block ends the painter before the pixmap is read back as an image.
        QPainter painter(&tiles);
        m_Map->drawTiles(&painter, tiles.rect());
        if (m_Path && m_Path->GetPoints()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(m_Path->GetColor(), 3));
            painter.drawPath(TrackProjection::TrackPolyline(*m_Map, *m_Path->GetPoints(), tiles.size()));
        }
    }
    // This format stores the bytes as red, green, blue, alpha on every platform, which is what
    // GL_RGBA with GL_UNSIGNED_BYTE reads below.
    const QImage picture = tiles.toImage().convertToFormat(QImage::Format_RGBA8888);
    if (picture.isNull()) {
        qDebug() << "big error";
        return;
    }
    m_Picture = picture;
    // GL reads the texture bottom row first; the map's top goes to the top
    // of the quad.
    const QImage rows = picture.mirrored();
    m_GL->glBindTexture(GL_TEXTURE_2D, m_Texture);
    // Rows of four-byte pixels are always a multiple of 4 bytes long, so this alignment matches
    // the image without padding.
    m_GL->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    m_GL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    m_GL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering from mixing in pixels of the opposite edge at the border.
    m_GL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    m_GL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // GL copies the pixels during this call, so the local image may go afterwards.
    m_GL->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rows.width(), rows.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       rows.constBits());
}

void QGLSlippyMap::paintGL()
{
    if (!m_GL)
        return;
    qDebug() << "here";
    m_GL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_GL->glDisable(GL_DEPTH_TEST);
    m_GL->glDisable(GL_LIGHTING);
    m_GL->glDisable(GL_BLEND);

    // A quad of the picture's proportions, half-height 1, seen from 2.6
    // units away through a frustum of half-height 0.5 at distance 1: tipped
    // back by 35 degrees its near edge (2.03 away) still fits inside the view.
    const double aspect = height() > 0 ? double(width()) / double(height()) : 1.0;
    m_GL->glMatrixMode(GL_PROJECTION);
    m_GL->glLoadIdentity();
    // For a view of 800 by 400 the aspect is 2: the frustum spans 1 to each side and 0.5 up and
    // down at distance 1, and the quad spans 2 by 1 from its middle. At 2.03 away the visible
    // half-width is about 2.03, just over the quad's 2.
    m_GL->glFrustum(-0.5 * aspect, 0.5 * aspect, -0.5, 0.5, 1.0, 20.0);
    m_GL->glMatrixMode(GL_MODELVIEW);
    m_GL->glLoadIdentity();
    m_GL->glTranslatef(0.0f, 0.0f, -2.6f);
    // The negative angle brings the lower edge towards the viewer and moves the upper edge away.
    m_GL->glRotatef(-kTiltDegrees, 1.0f, 0.0f, 0.0f);

    UploadTexture();
    const float halfWidth = float(aspect);
    m_GL->glEnable(GL_TEXTURE_2D);
    m_GL->glBindTexture(GL_TEXTURE_2D, m_Texture);
    // The texture's colours replace the quad's own, so the map appears unshaded.
    m_GL->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    m_GL->glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    m_GL->glBegin(GL_QUADS);
    m_GL->glTexCoord2f(0.0f, 0.0f);
    m_GL->glVertex3f(-halfWidth, -1.0f, 0.0f);
    m_GL->glTexCoord2f(1.0f, 0.0f);
    m_GL->glVertex3f(halfWidth, -1.0f, 0.0f);
    m_GL->glTexCoord2f(1.0f, 1.0f);
    m_GL->glVertex3f(halfWidth, 1.0f, 0.0f);
    m_GL->glTexCoord2f(0.0f, 1.0f);
    m_GL->glVertex3f(-halfWidth, 1.0f, 0.0f);
    m_GL->glEnd();
    m_GL->glDisable(GL_TEXTURE_2D);
}
