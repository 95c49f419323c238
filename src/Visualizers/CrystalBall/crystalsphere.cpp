/*
 * Builds a triangulated unit sphere and finds which of its leaf triangles a direction belongs to.
 * CrystalSphere splits an icosahedron's faces recursively and numbers the leaves; LeafLocator
 * copies the centroids into a flat array and descends from the best face to the best child at each
 * level. Counting and marking run that search for many points in parallel. Leaf ids tie the parts
 * together, as they index the leaf lists, the counts and the marks.
 */
#include "crystalsphere.h"

#include "Common/mathconstants.h"
#include "Visualizers/GLVis/primitives.h"

#include <cmath>

namespace {

// (c0 + c1 + c2) / 3, not normalised: the score of a triangle is the dot
// product of a direction with it.
void SphereCentroid(const TriangleTreePrimitive* t, double* x, double* y, double* z)
{
    *x = (t->corner0->x + t->corner1->x + t->corner2->x) / 3.0;
    *y = (t->corner0->y + t->corner1->y + t->corner2->y) / 3.0;
    *z = (t->corner0->z + t->corner1->z + t->corner2->z) / 3.0;
}

// The counter is shared by all faces, so ids have no gaps and an id equals the leaf's position in
// the list. Face 0 gets 0 to 63, face 1 gets 64 to 127.
void SphereAssignIds(TriangleTreePrimitive* t, quint32* next, std::vector<TriangleTreePrimitive*>* leaves)
{
    if (t->IsLeaf()) {
        t->id = (*next)++;
        leaves->push_back(t);
        return;
    }
    for (int i = 0; i < 4; ++i)
        SphereAssignIds(t->children[i], next, leaves);
}

} // namespace

CrystalSphere::CrystalSphere()
{
    // This is the golden ratio, about 1.618. An icosahedron's corners have the coordinates 0, 1
    // and phi in some order and sign, so their length is sqrt(phi * phi + 1), about 1.902.
    // Dividing by it puts them on the unit sphere, at about 0.526 and 0.851.
    const float phi = float(2.0 * std::cos(MathConstants::kPi / 5.0));
    const double p = double(phi);
    const double scale = std::sqrt(p * p + 1.0);
    const double vertices[12][3] = {{0, p, 1},  {0, -p, 1},  {0, p, -1}, {0, -p, -1}, {1, 0, p},  {-1, 0, p},
                                    {1, 0, -p}, {-1, 0, -p}, {p, 1, 0},  {-p, 1, 0},  {p, -1, 0}, {-p, -1, 0}};
    PointPrimitive* corners[12];
    for (int i = 0; i < 12; ++i) {
        corners[i] = new PointPrimitive(vertices[i][0] / scale, vertices[i][1] / scale, vertices[i][2] / scale);
        m_Points.push_back(corners[i]);
    }
    const int faces[kFaceCount][3] = {{1, 3, 10}, {4, 1, 10}, {8, 4, 10}, {6, 8, 10}, {6, 10, 3},
                                      {3, 1, 11}, {5, 11, 1}, {1, 4, 5},  {0, 5, 4},  {4, 8, 0},
                                      {2, 0, 8},  {8, 6, 2},  {7, 2, 6},  {6, 3, 7},  {11, 7, 3},
                                      {11, 5, 9}, {5, 0, 9},  {0, 2, 9},  {2, 7, 9},  {11, 9, 7}};
    quint32 next = 0;
    for (int f = 0; f < kFaceCount; ++f) {
        m_Faces[f] = new TriangleTreePrimitive(corners[faces[f][0]], corners[faces[f][1]], corners[faces[f][2]]);
        Subdivide(m_Faces[f], kDepth);
        // Must follow Subdivide, since an undivided face would itself count as a leaf.
        SphereAssignIds(m_Faces[f], &next, &m_Leaves);
    }
}

CrystalSphere::~CrystalSphere()
{
    for (TriangleTreePrimitive* face : m_Faces)
        delete face;
    // Corner points are shared by several triangles, so they are freed once, from this list.
    for (PointPrimitive* point : m_Points)
        delete point;
}

// The halfway point is pushed out to the unit sphere: (1, 0, 0) and (0, 1, 0) give (0.5, 0.5, 0),
// then about (0.707, 0.707, 0). Two triangles that share an edge each make their own point for it.
PointPrimitive* CrystalSphere::Midpoint(const PointPrimitive* a, const PointPrimitive* b)
{
    const double x = (a->x + b->x) / 2.0;
    const double y = (a->y + b->y) / 2.0;
    const double z = (a->z + b->z) / 2.0;
    // The length is rounded to float before dividing. This affects the last digits of the
    // coordinates, and so which centroid scores tie exactly.
    const double length = double(float(std::sqrt(x * x + y * y + z * z)));
    auto* point = new PointPrimitive(x / length, y / length, z / length);
    m_Points.push_back(point);
    return point;
}

// Each level replaces a triangle by four, so depth 3 gives 4 * 4 * 4 = 64 leaves per face.
void CrystalSphere::Subdivide(TriangleTreePrimitive* t, int depth)
{
    if (depth == 0)
        return;
    PointPrimitive* m01 = Midpoint(t->corner0, t->corner1);
    PointPrimitive* m12 = Midpoint(t->corner1, t->corner2);
    PointPrimitive* m20 = Midpoint(t->corner2, t->corner0);
    t->children = new TriangleTreePrimitive*[4];
    // The order of the children fixes the leaf ids: corner 0, the middle triangle, corner 1,
    // corner 2.
    t->children[0] = new TriangleTreePrimitive(t->corner0, m01, m20);
    t->children[1] = new TriangleTreePrimitive(m01, m12, m20);
    t->children[2] = new TriangleTreePrimitive(m01, t->corner1, m12);
    t->children[3] = new TriangleTreePrimitive(m20, m12, t->corner2);
    for (int i = 0; i < 4; ++i)
        Subdivide(t->children[i], depth - 1);
}

TriangleTreePrimitive* CrystalSphere::FindLeaf(quint32 id) const
{
    return id < m_Leaves.size() ? m_Leaves[id] : nullptr;
}

LeafLocator::LeafLocator(TriangleTreePrimitive* const* faces)
{
    m_Nodes.reserve(20 + 80 + 320 + 1280);
    // Breadth first: the 20 faces, then each node's four children together.
    for (int f = 0; f < CrystalSphere::kFaceCount; ++f)
        AddNode(faces[f]);
    std::vector<const TriangleTreePrimitive*> triangles(faces, faces + CrystalSphere::kFaceCount);
    for (size_t i = 0; i < triangles.size(); ++i) {
        const TriangleTreePrimitive* t = triangles[i];
        if (t->IsLeaf())
            continue;
        // m_Nodes and triangles grow in step, so index i means the same triangle in both. Face 0
        // has its children at 20 to 23 and face 1 at 24 to 27, which is why one index is enough to
        // find all four.
        m_Nodes[i].firstChild = int(m_Nodes.size());
        for (int c = 0; c < 4; ++c) {
            AddNode(t->children[c]);
            triangles.push_back(t->children[c]);
        }
    }
    int maxId = -1;
    for (const TriangleTreePrimitive* t : triangles)
        if (t->IsLeaf())
            maxId = qMax(maxId, int(t->id));
    // Without leaves maxId stays -1 and the list is empty.
    m_LeafFaces.resize(maxId + 1);
    for (const TriangleTreePrimitive* t : triangles)
        if (t->IsLeaf())
            m_LeafFaces[int(t->id)] = const_cast<TriangleTreePrimitive*>(t);
}

int LeafLocator::AddNode(const TriangleTreePrimitive* triangle)
{
    Node node;
    SphereCentroid(triangle, &node.cx, &node.cy, &node.cz);
    node.firstChild = -1;
    node.leafId = triangle->IsLeaf() ? int(triangle->id) : -1;
    m_Nodes.push_back(node);
    return int(m_Nodes.size()) - 1;
}

// Goes down into the best-scoring child only, so the result is the best at each level and not a
// comparison of all leaves. Tied children are all followed, in child order.
void LeafLocator::Descend(int index, double x, double y, double z, Leaves* leaves) const
{
    const Node& node = m_Nodes[size_t(index)];
    if (node.firstChild < 0) {
        leaves->append(node.leafId);
        return;
    }
    int best[4];
    int bestCount = 0;
    double bestScore = 0.0;
    for (int c = 0; c < 4; ++c) {
        const Node& child = m_Nodes[size_t(node.firstChild + c)];
        const double score = x * child.cx + y * child.cy + z * child.cz;
        // The first child always sets the score, as scores can be negative and the initial 0 would
        // then win.
        if (c == 0 || score > bestScore) {
            bestScore = score;
            best[0] = node.firstChild + c;
            bestCount = 1;
        } else if (score == bestScore) {
            // Ties are exact on purpose: a tolerance here would put points near an edge into
            // several leaves.
            best[bestCount++] = node.firstChild + c;
        }
    }
    for (int i = 0; i < bestCount; ++i)
        Descend(best[i], x, y, z, leaves);
}

void LeafLocator::FindClosestLeaves(double x, double y, double z, Leaves* leaves) const
{
    leaves->clear();
    // Samples without a direction arrive as NaN. Their comparisons would all be false, and the
    // first face would win by default.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return;
    int best[CrystalSphere::kFaceCount];
    int bestCount = 0;
    double bestScore = 0.0;
    for (int f = 0; f < CrystalSphere::kFaceCount; ++f) {
        const Node& face = m_Nodes[size_t(f)];
        const double score = x * face.cx + y * face.cy + z * face.cz;
        if (f == 0 || score > bestScore) {
            bestScore = score;
            best[0] = f;
            bestCount = 1;
        } else if (score == bestScore) {
            best[bestCount++] = f;
        }
    }
    for (int i = 0; i < bestCount; ++i)
        Descend(best[i], x, y, z, leaves);
}

void LeafLocator::CountLeaves(const float* xyz, qint64 pointCount, std::vector<qint64>* counts) const
{
    counts->assign(size_t(m_LeafFaces.size()), 0);
    const int leafCount = m_LeafFaces.size();
#pragma omp parallel
    {
        // Each thread counts into its own array, so the hot loop needs no locking.
        std::vector<qint64> local(size_t(leafCount), 0);
        Leaves leaves;
#pragma omp for schedule(static)
        for (qint64 i = 0; i < pointCount; ++i) {
            FindClosestLeaves(double(xyz[3 * i]), double(xyz[3 * i + 1]), double(xyz[3 * i + 2]), &leaves);
            for (int id : qAsConst(leaves))
                ++local[size_t(id)];
        }
#pragma omp critical
        // Threads add their counts one at a time. The sums are integers, so the order in which
        // threads finish does not matter.
        for (int id = 0; id < leafCount; ++id)
            (*counts)[size_t(id)] += local[size_t(id)];
    }
}

void LeafLocator::MarkPoints(const float* xyz, qint64 pointCount, const std::vector<char>& marked,
                             std::vector<char>* selected) const
{
    selected->assign(size_t(pointCount), 0);
    MarkPoints(xyz, pointCount, marked, selected->data());
}

// Each point writes only its own out[i], so the threads need no lock. The caller provides room for
// pointCount entries.
void LeafLocator::MarkPoints(const float* xyz, qint64 pointCount, const std::vector<char>& marked, char* out) const
{
#pragma omp parallel
    {
        Leaves leaves;
#pragma omp for schedule(static)
        for (qint64 i = 0; i < pointCount; ++i) {
            FindClosestLeaves(double(xyz[3 * i]), double(xyz[3 * i + 1]), double(xyz[3 * i + 2]), &leaves);
            char hit = 0;
            // An id beyond the end of marked counts as unmarked.
            for (int id : qAsConst(leaves))
                if (size_t(id) < marked.size() && marked[size_t(id)])
                    hit = 1;
            out[i] = hit;
        }
    }
}
