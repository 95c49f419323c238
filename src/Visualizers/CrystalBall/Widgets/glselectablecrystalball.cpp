/*
 * Adds picking to the crystal ball by redrawing the scene in OpenGL's selection mode. A double
 * click goes to SelectAt, which asks Pick for the name under the pointer, searches the sphere's
 * trees for the leaf with that id and adds it to the selection. The next repaint draws the
 * selected leaves on top of the base scene.
 */
#include "Visualizers/CrystalBall/Widgets/glselectablecrystalball.h"

#include "Visualizers/CrystalBall/crystalsphere.h"
#include "Visualizers/GLVis/primitives.h"

#include <QMouseEvent>
#include <QOpenGLFunctions_2_0>
#include <vector>

GLSelectableCrystalBall::GLSelectableCrystalBall(int* attributes, QWidget* parent)
    : GLCrystalBall(attributes, parent)
    , m_Selected(new QList<TriangleTreePrimitive*>())
{
}

GLSelectableCrystalBall::~GLSelectableCrystalBall() = default;

// Lighting is turned off for the leaves so that they appear in plain red.
void GLSelectableCrystalBall::DrawScene(bool picking)
{
    GLCrystalBall::DrawScene(picking);
    if (m_Selected->isEmpty())
        return;
    QOpenGLFunctions_2_0* gl = GL();
    gl->glDisable(GL_LIGHTING);
    gl->glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    for (TriangleTreePrimitive* face : qAsConst(*m_Selected))
        face->DrawFilled(gl);
}

qint64 GLSelectableCrystalBall::Pick(const QPoint& position)
{
    if (!GL() || !isValid())
        return -1;
    makeCurrent();
    QOpenGLFunctions_2_0* gl = GL();
    std::vector<GLuint> buffer(512, 0);
    gl->glSelectBuffer(GLsizei(buffer.size()), buffer.data());
    gl->glRenderMode(GL_SELECT);
    gl->glInitNames();
    // glLoadName needs an entry on the name stack to replace, and DrawScene uses it before pushing
    // one.
    gl->glPushName(0);
    gl->glMatrixMode(GL_PROJECTION);
    gl->glPushMatrix();
    gl->glLoadIdentity();
    const QRect viewport(0, 0, width(), height());
    gl->glViewport(0, 0, width(), height());
    // The pick matrix goes before the projection, so it narrows the finished view to the few
    // pixels around the pointer.
    gl->glMultMatrixf(GLMaths::PickMatrix(QPointF(position), float(kPickSize), viewport).constData());
    gl->glMultMatrixf(GLMaths::OrthoBox(size()).constData());
    gl->glMatrixMode(GL_MODELVIEW);
    DrawScene(true);
    gl->glMatrixMode(GL_PROJECTION);
    gl->glPopMatrix();
    gl->glMatrixMode(GL_MODELVIEW);
    // Leaving selection mode returns the number of hit records, or a negative number if the buffer
    // overflowed; both a miss and an overflow end as -1.
    const GLint hits = gl->glRenderMode(GL_RENDER);
    doneCurrent();
    if (hits <= 0)
        return -1;
    return GLMaths::NearestHitName(buffer.data(), int(buffer.size()), hits);
}

bool GLSelectableCrystalBall::SelectAt(const QPoint& position)
{
    const qint64 name = Pick(position);
    if (name < 0 || qint32(quint32(name)) < 0)
        return false;
    const auto id = quint32(name);
    TriangleTreePrimitive* leaf = nullptr;
    // Walk the faces in order and each tree depth first.
    std::vector<TriangleTreePrimitive*> stack;
    TriangleTreePrimitive** faces = GetSphere();
    // Pushed in reverse so that face 0 is popped first; the children below are pushed the same
    // way.
    for (int f = CrystalSphere::kFaceCount - 1; f >= 0; --f)
        stack.push_back(faces[f]);
    while (!stack.empty() && !leaf) {
        TriangleTreePrimitive* t = stack.back();
        stack.pop_back();
        if (t->IsLeaf()) {
            if (t->id == id)
                leaf = t;
            continue;
        }
        for (int c = 3; c >= 0; --c)
            stack.push_back(t->children[c]);
    }
    if (!leaf)
        return false;
    // A leaf already selected is not added twice and sends no signal, but the call still returns
    // true.
    if (!m_Selected->contains(leaf)) {
        m_Selected->append(leaf);
        emit SelectionChanged();
    }
    RequestRepaint();
    return true;
}

void GLSelectableCrystalBall::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        SelectAt(event->pos());
}
