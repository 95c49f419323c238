/*
 * Counts how many points fall on each leaf triangle of a subdivided sphere and shows every
 * non-empty leaf as a coloured prism. Compute needs points and sphere set beforehand: the locator
 * counts per leaf id, each non-zero count becomes a bin, and prisms follow once the largest count
 * is known. Draw paints the bins twice, filled and then as outlines. FindClosestFaces uses no bins
 * and only walks the triangle tree.
 */
#include "sphericalhistogram.h"

#include "DataHandler/colormap.h"
#include "Visualizers/CrystalBall/crystalsphere.h"
#include "Visualizers/CrystalBall/glsphericalplot.h"
#include "Visualizers/GLVis/primitives.h"

#include <QOpenGLFunctions_2_0>
#include <cmath>
#include <limits>

HistogramBin::~HistogramBin()
{
    delete prism;
}

void HistogramBin::BuildPrism(int minimum, int maximum)
{
    // With bounds 0 and 8 a count of 2 gives 0.25; equal bounds skip the division, which would be
    // by zero.
    const float t = maximum == minimum ? float(count - minimum) : float(count - minimum) / float(maximum - minimum);
    delete prism;
    prism = PrismPrimitive::Create(face, t);
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    ColorMap::GetRainbowColor(t, &r, &g, &b);
    prism->GetColour()->setRgbF(double(r), double(g), double(b), 1.0);
}

void HistogramBin::Draw(QOpenGLFunctions_2_0* gl, bool coloured)
{
    if (!prism)
        return;
    // Without coloured the current GL colour stays in force, so the outline pass can set black
    // once for all bins.
    if (coloured) {
        const QColor* c = prism->GetColour();
        gl->glColor4f(float(c->redF()), float(c->greenF()), float(c->blueF()), float(c->alphaF()));
    }
    prism->Draw(gl);
}

SphericalHistogram::SphericalHistogram() = default;

SphericalHistogram::~SphericalHistogram()
{
    ClearBins();
}

void SphericalHistogram::SetSphere(TriangleTreePrimitive** faces)
{
    m_Sphere = faces;
    // The locator belongs to one set of faces and is replaced with it. Existing bins keep pointing
    // to the earlier faces until the next Compute, so those must outlive any Draw before it.
    m_Locator.reset(faces ? new LeafLocator(faces) : nullptr);
}

void SphericalHistogram::ClearBins()
{
    // The hash holds raw pointers, so the bins have to be deleted before it goes.
    if (m_Bins)
        qDeleteAll(*m_Bins);
    m_Bins.reset();
}

void SphericalHistogram::Compute()
{
    if (!m_Points || !m_Sphere || !m_Locator)
        return;
    ClearBins();
    m_Bins.reset(new QHash<TriangleTreePrimitive*, HistogramBin*>());
    std::vector<qint64> counts;
    m_Locator->CountLeaves(m_Points->xyz.data(), m_Points->Count(), &counts);
    int maximum = 0;
    for (size_t id = 0; id < counts.size(); ++id) {
        if (counts[id] == 0)
            continue;
        auto* bin = new HistogramBin();
        bin->face = m_Locator->GetLeaf(int(id));
        // Counts are 64-bit; a larger one is capped at the int maximum instead of wrapping
        // negative.
        bin->count = int(qMin<qint64>(counts[id], std::numeric_limits<int>::max()));
        maximum = qMax(maximum, bin->count);
        m_Bins->insert(bin->face, bin);
    }
    // Heights are relative to the largest count, hence a second pass: counts 1 and 4 give heights
    // 0.25 and 1.
    for (HistogramBin* bin : qAsConst(*m_Bins))
        bin->BuildPrism(0, maximum);
}

void SphericalHistogram::Draw(QOpenGLFunctions_2_0* gl)
{
    if (!m_Bins)
        return;
    // Pushes filled faces slightly back in depth. The offset does not apply to polygons in line
    // mode, so the outlines at the same place stay visible.
    gl->glEnable(GL_POLYGON_OFFSET_FILL);
    gl->glPolygonOffset(1.0f, 1.0f);
    for (HistogramBin* bin : qAsConst(*m_Bins))
        bin->Draw(gl, true);
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    gl->glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    for (HistogramBin* bin : qAsConst(*m_Bins))
        bin->Draw(gl, false);
    gl->glDisable(GL_POLYGON_OFFSET_FILL);
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

namespace {

double HistogramScore(const TriangleTreePrimitive* t, const PointPrimitive* p)
{
    const double cx = (t->corner0->x + t->corner1->x + t->corner2->x) / 3.0;
    const double cy = (t->corner0->y + t->corner1->y + t->corner2->y) / 3.0;
    const double cz = (t->corner0->z + t->corner1->z + t->corner2->z) / 3.0;
    return p->x * cx + p->y * cy + p->z * cz;
}

QList<TriangleTreePrimitive*> HistogramBest(TriangleTreePrimitive* const* triangles, int count, const PointPrimitive* p)
{
    QList<TriangleTreePrimitive*> best;
    double bestScore = 0.0;
    for (int i = 0; i < count; ++i) {
        const double score = HistogramScore(triangles[i], p);
        // The first triangle always sets the score, so negative scores work too; exact ties are
        // all kept.
        if (i == 0 || score > bestScore) {
            bestScore = score;
            best = {triangles[i]};
        } else if (score == bestScore) {
            best.append(triangles[i]);
        }
    }
    return best;
}

void HistogramDescend(TriangleTreePrimitive* t, const PointPrimitive* p, QList<TriangleTreePrimitive*>* leaves)
{
    if (t->IsLeaf()) {
        leaves->append(t);
        return;
    }
    // Follows only the best child and its exact ties, so a direction between leaves can return
    // several.
    for (TriangleTreePrimitive* child : HistogramBest(t->children, 4, p))
        HistogramDescend(child, p, leaves);
}

} // namespace

QList<TriangleTreePrimitive*> SphericalHistogram::FindClosestFaces(TriangleTreePrimitive** faces,
                                                                   const PointPrimitive* point)
{
    QList<TriangleTreePrimitive*> leaves;
    if (!faces || !point || !std::isfinite(point->x) || !std::isfinite(point->y) || !std::isfinite(point->z))
        return leaves;
    for (TriangleTreePrimitive* face : HistogramBest(faces, CrystalSphere::kFaceCount, point))
        HistogramDescend(face, point, &leaves);
    return leaves;
}
