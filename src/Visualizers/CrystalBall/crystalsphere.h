#ifndef CRYSTALSPHERE_H
#define CRYSTALSPHERE_H

#include <QVarLengthArray>
#include <QVector>
#include <vector>

class PointPrimitive;
class TriangleTreePrimitive;

// The crystal ball's surface: an icosahedron on the unit sphere whose
// twenty faces are each subdivided three times (64 leaves a face, 1280 in
// all, ids 0..1279 face by face, depth first). Owns the faces and every
// corner point for its whole life.
class CrystalSphere
{
public:
    static constexpr int kFaceCount = 20;
    static constexpr int kDepth = 3;
    static constexpr int kLeafCount = 1280;

    CrystalSphere();
    ~CrystalSphere();
    CrystalSphere(const CrystalSphere&) = delete;
    CrystalSphere& operator=(const CrystalSphere&) = delete;

    TriangleTreePrimitive** GetFaces() { return m_Faces; }
    // The leaf with that id (walking the faces in order, depth first), or
    // null.
    TriangleTreePrimitive* FindLeaf(quint32 id) const;

private:
    void Subdivide(TriangleTreePrimitive* triangle, int depth);
    PointPrimitive* Midpoint(const PointPrimitive* a, const PointPrimitive* b);

    TriangleTreePrimitive* m_Faces[kFaceCount];
    std::vector<PointPrimitive*> m_Points;        // every corner and midpoint
    std::vector<TriangleTreePrimitive*> m_Leaves; // by id
};

// The leaves whose centres point most nearly in a direction, found on a flat
// copy of a sphere's tree (same numbers, same order, same ties as walking the
// faces) so that millions of samples are looked up quickly and on every core.
class LeafLocator
{
public:
    using Leaves = QVarLengthArray<int, 4>;

    // Copies the centroids of the tree under the 20 faces.
    explicit LeafLocator(TriangleTreePrimitive* const* faces);

    // Ids of the closest leaves in the order a depth-first walk reaches
    // them; one for a point in general position, several when scores tie
    // exactly; none for a point with a non-finite coordinate (a zero
    // sample has no direction).
    void FindClosestLeaves(double x, double y, double z, Leaves* leaves) const;
    // The same as leaf pointers of the tree it was built from.
    TriangleTreePrimitive* GetLeaf(int id) const { return m_LeafFaces.value(id); }
    int GetLeafCount() const { return m_LeafFaces.size(); }

    // Adds 1 to counts[id] for every closest leaf of every point (xyz holds
    // 3 floats a point); runs on all cores, the counts do not depend on it.
    void CountLeaves(const float* xyz, qint64 pointCount, std::vector<qint64>* counts) const;
    // selected[i] = 1 when any closest leaf of point i is marked in 'marked'
    // (indexed by leaf id), else 0; on all cores.
    void MarkPoints(const float* xyz, qint64 pointCount, const std::vector<char>& marked,
                    std::vector<char>* selected) const;
    // The same into out[0 .. pointCount), for a caller that marks a long
    // list a block at a time.
    void MarkPoints(const float* xyz, qint64 pointCount, const std::vector<char>& marked, char* out) const;

private:
    struct Node
    {
        double cx;
        double cy;
        double cz;
        int firstChild; // index of the first of four children, -1 for a leaf
        int leafId;
    };
    int AddNode(const TriangleTreePrimitive* triangle);
    void Descend(int node, double x, double y, double z, Leaves* leaves) const;

    std::vector<Node> m_Nodes; // the 20 faces first
    QVector<TriangleTreePrimitive*> m_LeafFaces;
};

#endif // CRYSTALSPHERE_H
