#ifndef SPHERICALHISTOGRAM_H
#define SPHERICALHISTOGRAM_H

#include <QHash>
#include <QList>
#include <memory>

class LeafLocator;
class PointPrimitive;
class PrismPrimitive;
class QOpenGLFunctions_2_0;
class TriangleTreePrimitive;
struct SphericalPoints;

// One non-empty leaf of the histogram.
struct HistogramBin
{
    ~HistogramBin();
    // t = (count - minimum) / (maximum - minimum), or count - minimum when
    // they are equal; a prism of height t in the rainbow colour of t.
    void BuildPrism(int minimum, int maximum);
    void Draw(QOpenGLFunctions_2_0* gl, bool coloured);

    int count = 0;
    TriangleTreePrimitive* face = nullptr; // not owned
    PrismPrimitive* prism = nullptr;       // owned
};

// How many samples point through each leaf of the crystal ball, drawn as one
// prism per non-empty leaf whose height and colour grow with the count.
class SphericalHistogram
{
public:
    SphericalHistogram();
    ~SphericalHistogram();
    SphericalHistogram(const SphericalHistogram&) = delete;
    SphericalHistogram& operator=(const SphericalHistogram&) = delete;

    void SetSphere(TriangleTreePrimitive** faces);
    void SetPoints(const SphericalPoints* points) { m_Points = points; }
    // Rebuilds the bins (counting on every core; the counts do not depend on
    // it) and their prisms. Nothing without points or sphere.
    void Compute();
    void Draw(QOpenGLFunctions_2_0* gl);
    // Null before the first computation.
    const QHash<TriangleTreePrimitive*, HistogramBin*>* GetBins() const { return m_Bins.get(); }

    // The leaves under the 20 faces closest to the point's direction, walking
    // the tree; empty for a point with a non-finite coordinate.
    static QList<TriangleTreePrimitive*> FindClosestFaces(TriangleTreePrimitive** faces, const PointPrimitive* point);

private:
    void ClearBins();

    TriangleTreePrimitive** m_Sphere = nullptr;
    const SphericalPoints* m_Points = nullptr;
    std::unique_ptr<LeafLocator> m_Locator;
    std::unique_ptr<QHash<TriangleTreePrimitive*, HistogramBin*>> m_Bins;
};

#endif // SPHERICALHISTOGRAM_H
