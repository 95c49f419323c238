/*
 * Draws a cloud of 3D points with a wireframe sphere and three outlined cube faces, using
 * fixed-function OpenGL. SetPoints stores a thinned copy of the data, and paintGL draws it under
 * the current rotation angles. Mouse drags and arrow keys change those angles and request a
 * repaint.
 */
#include "scatterplotwidget.h"

#include "Common/mathconstants.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_0>
#include <QSurfaceFormat>

#include <cmath>

ScatterPlotWidget::ScatterPlotWidget(QWidget* parent)
    : QOpenGLWidget(parent)
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    // The glBegin calls, matrix stack and quads used below do not exist in a core profile. The
    // format has to be set before the widget's context is created.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    setFormat(format);
    setFocusPolicy(Qt::StrongFocus);
}

void ScatterPlotWidget::SetPoints(const double* x, const double* y, const double* z, int count)
{
    m_Points.clear();
    if (count > 0 && x && y && z) {
        // Rounded up so that the limit holds: with a limit of 1000, 2500 points give step 3 and
        // 834 candidates, where rounding down to 2 would give 1250.
        const int step = count > kMaxDrawnPoints ? (count + kMaxDrawnPoints - 1) / kMaxDrawnPoints : 1;
        m_Points.reserve(count / step + 1);
        for (int i = 0; i < count; i += step) {
            // One NaN or infinite coordinate drops the whole point, so fewer points may be stored
            // than were sampled.
            if (std::isfinite(x[i]) && std::isfinite(y[i]) && std::isfinite(z[i]))
                m_Points.append(QVector3D(float(x[i]), float(y[i]), float(z[i])));
        }
    }
    update();
}

void ScatterPlotWidget::initializeGL()
{
    // Null when the context cannot supply the 2.0 functions; resizeGL and paintGL test for this
    // too and then draw nothing.
    auto* gl = context()->versionFunctions<QOpenGLFunctions_2_0>();
    if (!gl || !gl->initializeOpenGLFunctions())
        return;
    gl->glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    gl->glClearDepth(1.0);
    gl->glEnable(GL_LINE_SMOOTH);
    gl->glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    gl->glEnable(GL_BLEND);
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void ScatterPlotWidget::resizeGL(int w, int h)
{
    auto* gl = context()->versionFunctions<QOpenGLFunctions_2_0>();
    if (!gl)
        return;
    if (h == 0)
        h = 1;
    // The viewport is in device pixels while w and h are logical: a width of 400 at ratio 2 needs
    // 800.
    const qreal ratio = devicePixelRatioF();
    gl->glViewport(0, 0, GLsizei(w * ratio), GLsizei(h * ratio));
    gl->glMatrixMode(GL_PROJECTION);
    gl->glLoadIdentity();
    // Leaves room for any rotation: a cube corner at (2, 2, 2) is about 3.46 from the centre,
    // inside the 4 shown. In depth, the shift of -5 in paintGL puts it between about -8.5 and
    // -1.5, within the clipping range.
    gl->glOrtho(-4.0, 4.0, -4.0, 4.0, -10.0, 10.0);
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glLoadIdentity();
}

void ScatterPlotWidget::paintGL()
{
    auto* gl = context()->versionFunctions<QOpenGLFunctions_2_0>();
    if (!gl)
        return;
    using MathConstants::kPi;
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glLoadIdentity();
    gl->glTranslatef(0.0f, 0.0f, -5.0f);
    // The call nearest the vertices acts first, so points turn about z, then y, then x.
    gl->glRotated(m_RotationX, 1.0, 0.0, 0.0);
    gl->glRotated(m_RotationY, 0.0, 1.0, 0.0);
    gl->glRotated(m_RotationZ, 0.0, 0.0, 1.0);

    gl->glColor3f(1.0f, 0.0f, 0.0f);
    gl->glPointSize(2.0f);
    gl->glBegin(GL_POINTS);
    // Doubled so that coordinates of -1 to 1 fill the cube of -2 to 2; a point 0.5 from the origin
    // lands on the unit sphere.
    for (const QVector3D& p : m_Points)
        gl->glVertex3f(2.0f * p.x(), 2.0f * p.y(), 2.0f * p.z());
    gl->glEnd();

    // Outlines only, so the points stay visible through the shapes; the fill mode is restored at
    // the end.
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    gl->glColor4f(0.0f, 0.0f, 0.0f, 0.3f);
    const int bands = 20;
    for (int i = 0; i <= bands; ++i) {
        // Bands are 9 degrees high: i = 10 runs from -9 degrees to the equator, and i = 20 ends at
        // the upper pole.
        const double lat0 = kPi * (double(i - 1) / bands - 0.5);
        const double lat1 = kPi * (double(i) / bands - 0.5);
        gl->glBegin(GL_QUAD_STRIP);
        for (int j = 0; j <= bands; ++j) {
            // The first and last j, -18 and 342 degrees, are the same meridian, which closes the
            // ring.
            const double lng = 2.0 * kPi * double(j - 1) / bands;
            const double x = std::cos(lng), y = std::sin(lng);
            gl->glNormal3d(x * std::cos(lat0), y * std::cos(lat0), std::sin(lat0));
            gl->glVertex3d(x * std::cos(lat0), y * std::cos(lat0), std::sin(lat0));
            gl->glNormal3d(x * std::cos(lat1), y * std::cos(lat1), std::sin(lat1));
            gl->glVertex3d(x * std::cos(lat1), y * std::cos(lat1), std::sin(lat1));
        }
        gl->glEnd();
    }
    gl->glBegin(GL_QUADS);
    // z = 2
    gl->glVertex3f(-2, -2, 2);
    gl->glVertex3f(2, -2, 2);
    gl->glVertex3f(2, 2, 2);
    gl->glVertex3f(-2, 2, 2);
    // y = -2
    gl->glVertex3f(-2, -2, -2);
    gl->glVertex3f(2, -2, -2);
    gl->glVertex3f(2, -2, 2);
    gl->glVertex3f(-2, -2, 2);
    // x = -2
    gl->glVertex3f(-2, -2, -2);
    gl->glVertex3f(-2, -2, 2);
    gl->glVertex3f(-2, 2, 2);
    gl->glVertex3f(-2, 2, -2);
    gl->glEnd();
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void ScatterPlotWidget::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left: m_RotationY += 2.0; break;
    case Qt::Key_Right: m_RotationY -= 2.0; break;
    case Qt::Key_Up: m_RotationX += 2.0; break;
    case Qt::Key_Down: m_RotationX -= 2.0; break;
    // Other keys go to the base class, so a parent widget can still receive them.
    default: QOpenGLWidget::keyPressEvent(event); break;
    }
    update();
}

void ScatterPlotWidget::mousePressEvent(QMouseEvent* event)
{
    // Gives the drag its starting point; without it the first move would be measured from where
    // the previous drag ended.
    m_LastMouse = event->pos();
}

void ScatterPlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint delta = event->pos() - m_LastMouse;
    m_LastMouse = event->pos();
    // Half a degree per pixel: dragging 90 pixels sideways turns the view 45 degrees about y.
    m_RotationY += 0.5 * delta.x();
    m_RotationX += 0.5 * delta.y();
    update();
}
