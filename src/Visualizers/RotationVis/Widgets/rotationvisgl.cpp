/*
 * Paints the cube for the row at which the playback cursor stands. The cursor's signals only ask
 * for a repaint; paintGL() itself reads the current row, takes the angles from RotationCube and
 * draws the faces under one fixed light. No angles are kept between paints, so changed columns or
 * values show with the next one.
 */
#include "Visualizers/RotationVis/Widgets/rotationvisgl.h"

#include "Visualizers/GLVis/playback.h"
#include "Visualizers/RotationVis/rotationcube.h"

#include <QOpenGLFunctions_2_0>

RotationVisGL::RotationVisGL(DataSet* dataSet, int pitchAttr, int rollAttr, QWidget* parent)
    : GLVisWindow(parent)
    , m_DataSet(dataSet)
    , m_PitchAttr(pitchAttr)
    , m_RollAttr(rollAttr)
{
}

void RotationVisGL::SetPlayBack(PlayBack* cursor)
{
    // The former cursor must no longer trigger repaints here; passing null only detaches it.
    if (m_Cursor)
        disconnect(m_Cursor, nullptr, this, nullptr);
    m_Cursor = cursor;
    if (cursor) {
        connect(cursor, &PlayBack::NewTime, this, [this](int) { update(); });
        connect(cursor, &PlayBack::Stopped, this, [this]() { update(); });
    }
}

void RotationVisGL::initializeGL()
{
    GLVisWindow::initializeGL();
    if (!m_GL)
        return;
    m_GL->glEnable(GL_LINE_SMOOTH);
}

void RotationVisGL::resizeGL(int w, int h)
{
    if (!m_GL)
        return;
    const qreal ratio = devicePixelRatioF();
    // The sizes come in logical pixels and the viewport needs device pixels: a width of 500 at a
    // ratio of 1.5 gives 750.
    m_GL->glViewport(0, 0, int(w * ratio), int(h * ratio));
}

void RotationVisGL::paintGL()
{
    // Reset first, so that each early return below leaves -1 for GetShownRow().
    m_ShownRow = -1;
    if (!m_GL)
        return;
    SetCommonState();
    m_GL->glShadeModel(GL_SMOOTH);
    m_GL->glMatrixMode(GL_PROJECTION);
    m_GL->glLoadIdentity();
    // A corner of the cube lies about 1.73 from the centre, so no turn carries it out of the depth
    // range -5 .. 5.
    m_GL->glOrtho(-10, 10, -10, 10, -5, 5);
    m_GL->glMatrixMode(GL_MODELVIEW);
    m_GL->glLoadIdentity();
    // An opaque white ground: the widget composes as drawn.
    m_GL->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_GL->glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    m_GL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (!m_Cursor || !(m_Cursor->IsPlaying() || m_Cursor->IsPaused()))
        return;
    const qint64 row = m_Cursor->GetCurrentTime();
    double pitch = 0.0;
    double roll = 0.0;
    if (!RotationCube::RowAngles(m_DataSet, m_PitchAttr, m_RollAttr, row, &pitch, &roll))
        return;

    m_GL->glEnable(GL_LIGHTING);
    m_GL->glEnable(GL_LIGHT0);
    const GLfloat diffuse[] = {1.0f, 1.0f, 1.0f, 1.0f};
    m_GL->glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    m_GL->glEnable(GL_COLOR_MATERIAL);
    m_GL->glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    const GLfloat position[] = {5.0f, 5.0f, 5.0f, 1.0f};
    // GL transforms the light position by the modelview matrix in force at this call. That is
    // still the identity, so the light stands still while the cube turns; set after the
    // multiplication below, it would turn along.
    m_GL->glLightfv(GL_LIGHT0, GL_POSITION, position);

    const QMatrix4x4 model = RotationCube::ModelMatrix(pitch, roll);
    m_GL->glMultMatrixf(model.constData());
    m_GL->glBegin(GL_QUADS);
    for (int f = 0; f < RotationCube::FaceCount; ++f) {
        const RotationCube::FaceShape& face = RotationCube::GetFace(f);
        m_GL->glNormal3f(face.normal.x(), face.normal.y(), face.normal.z());
        m_GL->glColor3f(float(face.colour.redF()), float(face.colour.greenF()), float(face.colour.blueF()));
        for (const QVector3D& c : face.corners)
            m_GL->glVertex3f(c.x(), c.y(), c.z());
    }
    m_GL->glEnd();
    m_GL->glDisable(GL_LIGHT0);
    m_GL->glDisable(GL_LIGHTING);
    // Puts back GL's default colour tracking, which was narrowed to the diffuse part for the cube.
    m_GL->glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    m_ShownRow = row;
}
