#ifndef PRIMITIVES_H
#define PRIMITIVES_H

#include <QColor>
#include <QList>
#include <memory>

class QOpenGLFunctions_2_0;

// Drawable pieces of the fixed-function 3-D views. Geometry is plain code
// (tested without a context); the drawing calls go through the function
// table of the view's compatibility-profile context.
class Primitive
{
public:
    Primitive();
    virtual ~Primitive();
    Primitive(const Primitive&) = delete;
    Primitive& operator=(const Primitive&) = delete;

    virtual void Begin(QOpenGLFunctions_2_0* gl) = 0;
    virtual void End(QOpenGLFunctions_2_0* gl) = 0;
    virtual void Draw(QOpenGLFunctions_2_0* gl) = 0;

    QColor* GetColour() const { return m_Colour.get(); }

private:
    std::unique_ptr<QColor> m_Colour;
};

class PointPrimitive : public Primitive
{
public:
    PointPrimitive(double px, double py, double pz)
        : x(px)
        , y(py)
        , z(pz)
    {
    }
    void Begin(QOpenGLFunctions_2_0* gl) override;
    void End(QOpenGLFunctions_2_0* gl) override;
    void Draw(QOpenGLFunctions_2_0* gl) override;

    double x;
    double y;
    double z;
};

class LineStripPrimitive : public Primitive
{
public:
    LineStripPrimitive();
    ~LineStripPrimitive() override;
    void Begin(QOpenGLFunctions_2_0* gl) override;
    void End(QOpenGLFunctions_2_0* gl) override;
    void Draw(QOpenGLFunctions_2_0* gl) override;
    // The points from 'from' up to, not including, the smaller of 'to' and
    // the point count.
    void DrawRange(QOpenGLFunctions_2_0* gl, int from, int to);
    // The indices DrawRange visits: [first, last).
    static void ClampRange(int count, int from, int to, int* first, int* last);

    QList<PointPrimitive*>* points;
};

class TrianglePrimitive : public Primitive
{
public:
    TrianglePrimitive(PointPrimitive* c0, PointPrimitive* c1, PointPrimitive* c2);
    ~TrianglePrimitive() override;
    void Begin(QOpenGLFunctions_2_0* gl) override;
    void End(QOpenGLFunctions_2_0* gl) override;
    void Draw(QOpenGLFunctions_2_0* gl) override;
    // Replaces the normal by FaceNormal of the corners.
    void ComputeNormal();
    PointPrimitive* GetNormal() const { return normal; }

    PointPrimitive* corner0;
    PointPrimitive* corner1;
    PointPrimitive* corner2;
    PointPrimitive* normal = nullptr; // owned
};

class TriangleTreePrimitive : public TrianglePrimitive
{
public:
    TriangleTreePrimitive(PointPrimitive* c0, PointPrimitive* c1, PointPrimitive* c2);
    ~TriangleTreePrimitive() override;
    // A leaf loads its id as the picking name and draws itself; an inner
    // triangle draws its children.
    virtual void DrawNamed(QOpenGLFunctions_2_0* gl);
    virtual void DrawFilled(QOpenGLFunctions_2_0* gl);
    bool IsLeaf() const { return children == nullptr; }

    quint32 id = 0;
    TriangleTreePrimitive** children = nullptr; // four, owned; null for a leaf
};

class PrismPrimitive : public Primitive
{
public:
    PrismPrimitive() = default;
    ~PrismPrimitive() override;
    void Begin(QOpenGLFunctions_2_0*) override {}
    void End(QOpenGLFunctions_2_0*) override {}
    void Draw(QOpenGLFunctions_2_0* gl) override;
    // A new prism over the face whose top lies 'height' along the face's
    // normal; the caller owns it.
    static PrismPrimitive* Create(TriangleTreePrimitive* face, float height);

    PointPrimitive* sideNormal1 = nullptr;
    PointPrimitive* sideNormal2 = nullptr;
    PointPrimitive* sideNormal3 = nullptr;
    int id = -1;
    TriangleTreePrimitive* face = nullptr; // not owned
    TrianglePrimitive* top = nullptr;      // owned with its corners
};

// The right-hand unit normal of a, b, c (of (b - a) x (c - a)), worked in
// single precision; the zero vector for collinear corners. The caller owns
// the new point.
PointPrimitive* FaceNormal(const PointPrimitive* a, const PointPrimitive* b, const PointPrimitive* c);

#endif // PRIMITIVES_H
