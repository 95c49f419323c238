/*
 * Draws points, line strips, triangles, a four-way triangle tree and prisms in immediate mode. For
 * the simple shapes Begin and End bracket a Draw that only emits vertices, whereas DrawNamed,
 * DrawFilled and the prism's Draw open their own brackets and must run outside any other.
 * Ownership differs: a strip deletes its points, a triangle its normal but not its corners, a tree
 * node its children, and a prism its top with the top's corners but not the face below.
 */
#include "primitives.h"

#include <QOpenGLFunctions_2_0>
#include <cmath>

Primitive::Primitive()
    : m_Colour(new QColor(Qt::black))
{
}

Primitive::~Primitive() = default;

void PointPrimitive::Begin(QOpenGLFunctions_2_0* gl)
{
    gl->glBegin(GL_POINTS);
}

void PointPrimitive::End(QOpenGLFunctions_2_0* gl)
{
    gl->glEnd();
}

void PointPrimitive::Draw(QOpenGLFunctions_2_0* gl)
{
    gl->glVertex3f(float(x), float(y), float(z));
}

LineStripPrimitive::LineStripPrimitive()
    : points(new QList<PointPrimitive*>())
{
}

LineStripPrimitive::~LineStripPrimitive()
{
    // The strip owns its points, so a point must not sit in two strips or be deleted elsewhere.
    qDeleteAll(*points);
    delete points;
}

void LineStripPrimitive::Begin(QOpenGLFunctions_2_0* gl)
{
    gl->glBegin(GL_LINE_STRIP);
}

void LineStripPrimitive::End(QOpenGLFunctions_2_0* gl)
{
    gl->glEnd();
}

void LineStripPrimitive::Draw(QOpenGLFunctions_2_0* gl)
{
    for (PointPrimitive* point : qAsConst(*points))
        point->Draw(gl);
}

// Clamps the half-open range [from, to) to the list; an empty or reversed one becomes 0, 0. With
// 10 points, -3 to 5 gives 0 to 5, and 12 to 20 gives 0 to 0.
void LineStripPrimitive::ClampRange(int count, int from, int to, int* first, int* last)
{
    *first = qMax(0, from);
    *last = qMin(to, count);
    if (*first >= *last)
        *first = *last = 0;
}

void LineStripPrimitive::DrawRange(QOpenGLFunctions_2_0* gl, int from, int to)
{
    int first = 0;
    int last = 0;
    ClampRange(points->size(), from, to, &first, &last);
    for (int i = first; i < last; ++i)
        points->at(i)->Draw(gl);
}

TrianglePrimitive::TrianglePrimitive(PointPrimitive* c0, PointPrimitive* c1, PointPrimitive* c2)
    : corner0(c0)
    , corner1(c1)
    , corner2(c2)
{
}

TrianglePrimitive::~TrianglePrimitive()
{
    delete normal;
}

void TrianglePrimitive::Begin(QOpenGLFunctions_2_0* gl)
{
    gl->glBegin(GL_TRIANGLES);
}

void TrianglePrimitive::End(QOpenGLFunctions_2_0* gl)
{
    gl->glEnd();
}

void TrianglePrimitive::Draw(QOpenGLFunctions_2_0* gl)
{
    corner0->Draw(gl);
    corner1->Draw(gl);
    corner2->Draw(gl);
}

void TrianglePrimitive::ComputeNormal()
{
    // Replaces the normal, so pointers to the earlier one are invalid after this call.
    delete normal;
    normal = FaceNormal(corner0, corner1, corner2);
}

TriangleTreePrimitive::TriangleTreePrimitive(PointPrimitive* c0, PointPrimitive* c1, PointPrimitive* c2)
    : TrianglePrimitive(c0, c1, c2)
{
}

TriangleTreePrimitive::~TriangleTreePrimitive()
{
    if (children) {
        // A node has either no children or exactly four; deleting them frees the whole subtree.
        for (int i = 0; i < 4; ++i)
            delete children[i];
        delete[] children;
    }
}

void TriangleTreePrimitive::DrawNamed(QOpenGLFunctions_2_0* gl)
{
    // Inner nodes only pass the call down, so just the leaves are drawn.
    if (children) {
        for (int i = 0; i < 4; ++i)
            children[i]->DrawNamed(gl);
        return;
    }
    // A name cannot be loaded between glBegin and glEnd, so each leaf gets its own pair.
    gl->glLoadName(id);
    Begin(gl);
    Draw(gl);
    End(gl);
}

void TriangleTreePrimitive::DrawFilled(QOpenGLFunctions_2_0* gl)
{
    if (children) {
        for (int i = 0; i < 4; ++i)
            children[i]->DrawFilled(gl);
        return;
    }
    Begin(gl);
    Draw(gl);
    End(gl);
}

PrismPrimitive::~PrismPrimitive()
{
    delete sideNormal1;
    delete sideNormal2;
    delete sideNormal3;
    if (top) {
        // The lifted corners were allocated for this prism alone and the triangle's destructor
        // leaves corners alone, so they are freed here, before top.
        delete top->corner0;
        delete top->corner1;
        delete top->corner2;
        delete top;
    }
}

namespace {

PointPrimitive* PrismLift(const PointPrimitive* corner, const PointPrimitive* normal, float height)
{
    // Moves the corner along the normal: z = 1 with normal (0, 0, 1) and height 0.25 becomes 1.25.
    return new PointPrimitive(corner->x + double(height) * normal->x, corner->y + double(height) * normal->y,
                              corner->z + double(height) * normal->z);
}

void PrismNormal(QOpenGLFunctions_2_0* gl, const PointPrimitive* normal)
{
    gl->glNormal3f(float(normal->x), float(normal->y), float(normal->z));
}

} // namespace

PrismPrimitive* PrismPrimitive::Create(TriangleTreePrimitive* face, float height)
{
    auto* prism = new PrismPrimitive();
    prism->face = face;
    // Has to come first, since the lift below reads this normal; it also replaces the one stored
    // in the shared face.
    face->ComputeNormal();
    prism->id = int(face->id);
    const PointPrimitive* n = face->GetNormal();
    prism->top = new TrianglePrimitive(PrismLift(face->corner0, n, height), PrismLift(face->corner1, n, height),
                                       PrismLift(face->corner2, n, height));
    prism->top->ComputeNormal();
    // Each side normal comes from two base corners and one lifted corner. At height 0 the lifted
    // corner meets its base corner and the normal is the zero vector.
    prism->sideNormal1 = FaceNormal(face->corner0, face->corner2, prism->top->corner2);
    prism->sideNormal2 = FaceNormal(face->corner1, face->corner0, prism->top->corner0);
    prism->sideNormal3 = FaceNormal(face->corner1, face->corner2, prism->top->corner2);
    return prism;
}

void PrismPrimitive::Draw(QOpenGLFunctions_2_0* gl)
{
    // One name covers the whole prism, so picking any part of it yields the id of its face.
    gl->glLoadName(GLuint(id));
    face->Begin(gl);
    if (face->GetNormal())
        PrismNormal(gl, face->GetNormal());
    face->Draw(gl);
    face->End(gl);
    top->Begin(gl);
    if (top->GetNormal())
        PrismNormal(gl, top->GetNormal());
    top->Draw(gl);
    top->End(gl);
    gl->glBegin(GL_QUADS);
    // Corners a and b lie on the face, c and d on the top above b and a, which walks round each
    // quad without crossing.
    const struct
    {
        PointPrimitive* normal;
        PointPrimitive* a;
        PointPrimitive* b;
        PointPrimitive* c;
        PointPrimitive* d;
    } sides[3] = {{sideNormal1, face->corner0, face->corner2, top->corner2, top->corner0},
                  {sideNormal2, face->corner1, face->corner0, top->corner0, top->corner1},
                  {sideNormal3, face->corner1, face->corner2, top->corner2, top->corner1}};
    for (const auto& side : sides) {
        if (!side.normal)
            continue;
        PrismNormal(gl, side.normal);
        side.a->Draw(gl);
        side.b->Draw(gl);
        side.c->Draw(gl);
        side.d->Draw(gl);
    }
    gl->glEnd();
}

// Unit normal from the negated cross product of a - b and c - b, owned by the caller. For (0,0,0),
// (1,0,0), (0,1,0) the product is (0,0,-1) and the result points to +z, the side from which the
// corners run counter-clockwise.
PointPrimitive* FaceNormal(const PointPrimitive* a, const PointPrimitive* b, const PointPrimitive* c)
{
    const float ux = float(a->x - b->x);
    const float uy = float(a->y - b->y);
    const float uz = float(a->z - b->z);
    const float wx = float(c->x - b->x);
    const float wy = float(c->y - b->y);
    const float wz = float(c->z - b->z);
    const float nx = uy * wz - uz * wy;
    const float ny = uz * wx - ux * wz;
    const float nz = ux * wy - uy * wx;
    float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Corners on one line or coinciding give length 0; dividing by 1 then returns a zero vector
    // instead of NaN.
    if (length == 0.0f)
        length = 1.0f;
    return new PointPrimitive(double(-nx / length), double(-ny / length), double(-nz / length));
}
