/*
 * Checks a sphere of subdivided triangles and what is built on it: the look-up from a direction to
 * its leaf triangles, the plot that turns data rows into unit directions, and the histogram that
 * counts those directions per leaf. The helpers turn faces, leaves and points into plain ids,
 * vectors and data sets that can be compared. Two look-ups are played against each other, the
 * recursive walk in SphericalHistogram and the flat LeafLocator, and they must agree down to the
 * order of the ids. Plots and histograms follow one order of calls: set the inputs, call Compute,
 * then read the result.
 */
#include "CutHandler/cutcollection.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/colormap.h"
#include "DataHandler/dataset.h"
#include "Visualizers/CrystalBall/crystalsphere.h"
#include "Visualizers/CrystalBall/glsphericalplot.h"
#include "Visualizers/CrystalBall/sphericalhistogram.h"
#include "Visualizers/GLVis/primitives.h"
#include "testmain.h"
#include "testsupport.h"

#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <omp.h>

namespace {

// Keeps the order of the faces, so comparing two such lists checks the order of the leaves as well
// as which ones they are.
QList<int> SphereIds(const QList<TriangleTreePrimitive*>& faces)
{
    QList<int> ids;
    for (const TriangleTreePrimitive* face : faces)
        ids.append(int(face->id));
    return ids;
}

// Brings the locator's answer into the same form as SphereIds, again in the order in which it was
// found. The coordinates need not have unit length.
QList<int> LocatorIds(const LeafLocator& locator, double x, double y, double z)
{
    LeafLocator::Leaves leaves;
    locator.FindClosestLeaves(x, y, z, &leaves);
    return QList<int>(leaves.begin(), leaves.end());
}

// The mean of the three corners. Because the corners lie on the sphere, this point lies a little
// inside it, so callers that need a direction on the sphere normalise it first.
QVector3D SphereCentre(const TriangleTreePrimitive* t)
{
    return QVector3D(float(t->corner0->x + t->corner1->x + t->corner2->x),
                     float(t->corner0->y + t->corner1->y + t->corner2->y),
                     float(t->corner0->z + t->corner1->z + t->corner2->z))
           / 3.0f;
}

// FaceNormal hands back a heap object that the caller owns; the unique_ptr frees it once its
// coordinates are copied out.
QVector3D SphereNormal(const TriangleTreePrimitive* t)
{
    std::unique_ptr<PointPrimitive> n(FaceNormal(t->corner0, t->corner1, t->corner2));
    return QVector3D(float(n->x), float(n->y), float(n->z));
}

// Appends the leaves below t depth first, child 0 before child 3. Leaf ids are numbered in this
// same order, which sphereCountsAndIds relies on when it compares list positions with ids.
void SphereLeaves(TriangleTreePrimitive* t, QList<TriangleTreePrimitive*>* leaves)
{
    if (t->IsLeaf()) {
        leaves->append(t);
        return;
    }
    for (int i = 0; i < 4; ++i)
        SphereLeaves(t->children[i], leaves);
}

// Three columns x, y, z of the given directions.
std::unique_ptr<DataSet> SphereData(const std::vector<QVector3D>& rows)
{
    // Turns rows into columns, since the data set is stored by column. Attribute i is then
    // coordinate i, which is why the tests pass 0, 1, 2 as attributes.
    std::vector<std::vector<double>> columns(3);
    for (const QVector3D& row : rows)
        for (int i = 0; i < 3; ++i)
            columns[size_t(i)].push_back(double(row[i]));
    return TestSupport::MakeColumnDataSet({"x", "y", "z"}, std::move(columns));
}

} // namespace

// The crystal ball's sphere, leaf look-up, spherical plot and histogram, on
// exact numbers and without GL.
class TestCrystalSphere : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots one by one in the order of declaration. Each slot builds the
    // objects it needs, so none depends on what an earlier one left behind.
    void sphereCountsAndIds();
    void sphereLiesOnTheUnitSphereWoundOutwards();
    void leafCentresFindTheirLeaf();
    void locatorEqualsTheTreeWalk();
    void tiesKeepEveryTyingLeaf();
    void noDirectionLandsOnNoLeaf();
    void countsDoNotDependOnThreads();
    void plotOfARange();
    void plotOfSegmentsInAState();
    void plotOfOneAttributeThrice();
    void plotRefusesAttributesOutsideTheData();
    void drawnPatchesGrowWithTheSamples();
    void histogramOfOneDirection();
    void histogramWithEqualCounts();
};

void TestCrystalSphere::sphereCountsAndIds()
{
    CrystalSphere sphere;
    QList<TriangleTreePrimitive*> leaves;
    // Each face is divided three times into four, giving 4 * 4 * 4 = 64 leaves, and 20 faces give
    // 1280. Leaf id / 64 is therefore the face it belongs to.
    for (int f = 0; f < CrystalSphere::kFaceCount; ++f) {
        QList<TriangleTreePrimitive*> faceLeaves;
        SphereLeaves(sphere.GetFaces()[f], &faceLeaves);
        QCOMPARE(faceLeaves.size(), 64);
        leaves += faceLeaves;
    }
    QCOMPARE(leaves.size(), 1280);
    for (int i = 0; i < leaves.size(); ++i) {
        // Ids are dense and follow the walk, so leaf 70 is the seventh leaf of face 1. FindLeaf
        // must return the very same object, not an equal one.
        QCOMPARE(int(leaves[i]->id), i);
        QCOMPARE(sphere.FindLeaf(quint32(i)), leaves[i]);
    }
    // The first id past the end yields null instead of a neighbouring leaf.
    QVERIFY(!sphere.FindLeaf(1280));
    TriangleTreePrimitive* first = sphere.GetFaces()[0]->children[0]->children[0]->children[0];
    QVERIFY(first->IsLeaf());
    QCOMPARE(first->id, 0u);
    // The last leaf: the last child, depth first, of the last face.
    QCOMPARE(sphere.GetFaces()[19]->children[3]->children[3]->children[3]->id, 1279u);
    // Face 0 is vertices (1, 3, 10): (0, -phi, 1), (0, -phi, -1), (phi, -1, 0)
    // on the unit sphere.
    const double phi = double(float(2.0 * std::cos(M_PI / 5.0)));
    // The length of an unscaled vertex, about 1.902, so the expected coordinates are about 0.851
    // and 0.526. QCOMPARE allows doubles to differ by roughly one part in 10^12 only, so rounding
    // phi to float first matters for a match.
    const double s = std::sqrt(phi * phi + 1.0);
    const TriangleTreePrimitive* face0 = sphere.GetFaces()[0];
    QCOMPARE(face0->corner0->y, -phi / s);
    QCOMPARE(face0->corner1->z, -1.0 / s);
    QCOMPARE(face0->corner2->x, phi / s);
}

void TestCrystalSphere::sphereLiesOnTheUnitSphereWoundOutwards()
{
    CrystalSphere sphere;
    QList<TriangleTreePrimitive*> all;
    for (int f = 0; f < CrystalSphere::kFaceCount; ++f) {
        // The undivided face goes in beside its leaves, so both the coarsest and the finest
        // triangles are tested: 20 + 1280 in total.
        all.append(sphere.GetFaces()[f]);
        SphereLeaves(sphere.GetFaces()[f], &all);
    }
    for (const TriangleTreePrimitive* t : qAsConst(all)) {
        for (const PointPrimitive* c : {t->corner0, t->corner1, t->corner2})
            QVERIFY(std::fabs(std::sqrt(c->x * c->x + c->y * c->y + c->z * c->z) - 1.0) < 1e-6);
        // The sphere is centred on the origin, so the centre of a triangle, read as a vector,
        // points outwards. A positive dot product means the corner order makes the normal point
        // outwards too; swapping two corners would flip its sign.
        QVERIFY(QVector3D::dotProduct(SphereNormal(t), SphereCentre(t)) > 0.0f);
    }
    // Midpoints are the triangle's own: children of neighbouring faces do not
    // share them, but they lie at the same place.
    const TriangleTreePrimitive* f0 = sphere.GetFaces()[0];
    // These compare addresses. Children of one triangle share the midpoint object between them,
    // and an outer child reuses the parent's own corner instead of a copy.
    QCOMPARE(f0->children[0]->corner1, f0->children[1]->corner0);
    QCOMPARE(f0->children[2]->corner1, f0->corner1);
}

void TestCrystalSphere::leafCentresFindTheirLeaf()
{
    CrystalSphere sphere;
    for (quint32 id = 0; id < 1280; ++id) {
        TriangleTreePrimitive* leaf = sphere.FindLeaf(id);
        // Normalising moves the centre out to the sphere along the same direction, which keeps it
        // well inside its leaf and away from edges where neighbours would tie.
        const QVector3D c = SphereCentre(leaf).normalized();
        PointPrimitive point(double(c.x()), double(c.y()), double(c.z()));
        const QList<TriangleTreePrimitive*> found = SphericalHistogram::FindClosestFaces(sphere.GetFaces(), &point);
        // Exactly one leaf is expected: a second one would mean that a tie is seen where there is
        // none, and the histogram would count the sample twice.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first(), leaf);
    }
}

void TestCrystalSphere::locatorEqualsTheTreeWalk()
{
    CrystalSphere sphere;
    LeafLocator locator(sphere.GetFaces());
    QCOMPARE(locator.GetLeafCount(), 1280);
    QCOMPARE(locator.GetLeaf(5), sphere.FindLeaf(5));
    // The fixed seed makes a failing point come up again on the next run.
    QRandomGenerator random(29);
    for (int i = 0; i < 20000; ++i) {
        // Coordinates between -1 and 1 are left unnormalised, so the two look-ups must agree for
        // directions of differing length too.
        const double x = random.generateDouble() * 2 - 1;
        const double y = random.generateDouble() * 2 - 1;
        const double z = random.generateDouble() * 2 - 1;
        PointPrimitive point(x, y, z);
        const QList<int> walked = SphereIds(SphericalHistogram::FindClosestFaces(sphere.GetFaces(), &point));
        QCOMPARE(LocatorIds(locator, x, y, z), walked);
        // Without this check two look-ups that both found nothing would pass as equal.
        QVERIFY(!walked.isEmpty());
    }
}

void TestCrystalSphere::tiesKeepEveryTyingLeaf()
{
    CrystalSphere sphere;
    LeafLocator locator(sphere.GetFaces());
    // (0, 0, 1) is the midpoint of the edge between vertices 4 and 5, which
    // faces 7 (1, 4, 5) and 8 (0, 5, 4) share: their scores tie exactly, and
    // each descends to the leaves at that edge.
    PointPrimitive point(0, 0, 1);
    const QList<TriangleTreePrimitive*> found = SphericalHistogram::FindClosestFaces(sphere.GetFaces(), &point);
    QVERIFY(found.size() >= 2);
    QSet<int> faces;
    // The whole division recovers the face: ids 448 to 511 belong to face 7 and 512 to 575 to face
    // 8.
    for (const TriangleTreePrimitive* leaf : found)
        faces.insert(int(leaf->id) / 64);
    QCOMPARE(faces, (QSet<int>{7, 8}));
    QCOMPARE(LocatorIds(locator, 0, 0, 1), SphereIds(found));
    // The order is the walk's: face 7's leaves before face 8's.
    QVERIFY(found.first()->id / 64 == 7 && found.last()->id / 64 == 8);
}

void TestCrystalSphere::noDirectionLandsOnNoLeaf()
{
    CrystalSphere sphere;
    LeafLocator locator(sphere.GetFaces());
    const double nan = std::nan("");
    PointPrimitive point(nan, nan, nan);
    QVERIFY(SphericalHistogram::FindClosestFaces(sphere.GetFaces(), &point).isEmpty());
    // One coordinate that is not finite is enough to make the direction land nowhere, even when
    // the other two are zero.
    QVERIFY(LocatorIds(locator, nan, 0, 0).isEmpty());
    QVERIFY(LocatorIds(locator, 0, std::numeric_limits<double>::infinity(), 0).isEmpty());

    // A zero sample in the data: its point is NaN, and nothing counts it;
    // nor one whose length does not fit a float.
    auto big = TestSupport::MakeColumnDataSet({"x", "y", "z"}, {{1e200}, {0.0}, {0.0}});
    int bigAttributes[3] = {0, 1, 2};
    GLSphericalPlot bigPlot;
    bigPlot.SetAttributes(bigAttributes);
    bigPlot.SetDataSet(big.get());
    bigPlot.Compute();
    // The refused sample keeps its place as a NaN point, so point indices still match the rows; it
    // is left out only when points are drawn or counted.
    QVERIFY(std::isnan(bigPlot.GetPoints()->X(0)));
    QCOMPARE(bigPlot.DrawnVertexCount(1), 0);
    auto data = SphereData({{0, 0, 0}, {1, 0, 0}});
    int attributes[3] = {0, 1, 2};
    GLSphericalPlot plot;
    plot.SetAttributes(attributes);
    plot.SetDataSet(data.get());
    plot.Compute();
    QCOMPARE(plot.GetPoints()->Count(), 2);
    QVERIFY(std::isnan(plot.GetPoints()->X(0)));
    SphericalHistogram histogram;
    histogram.SetSphere(sphere.GetFaces());
    histogram.SetPoints(plot.GetPoints());
    histogram.Compute();
    int total = 0;
    // Bins exist for leaves that were hit, so adding them up gives the number of hits, not the
    // number of samples.
    for (const HistogramBin* bin : *histogram.GetBins())
        total += bin->count;
    // Only the sample (1, 0, 0) counts, once in each leaf that ties for it. The expected total is
    // therefore the length of the locator's list, which may be more than one.
    QCOMPARE(total, LocatorIds(locator, 1, 0, 0).size());
    QCOMPARE(plot.DrawnVertexCount(2), 1);
}

void TestCrystalSphere::countsDoNotDependOnThreads()
{
    CrystalSphere sphere;
    LeafLocator locator(sphere.GetFaces());
    QRandomGenerator random(7);
    std::vector<float> xyz;
    for (int i = 0; i < 200000; ++i)
        xyz.push_back(float(random.generateDouble() * 2 - 1));
    // Some exact ties and zero samples among them.
    xyz.insert(xyz.end(), {0, 0, 1, 0, 0, 1, std::nanf(""), 0, 0});
    const qint64 count = qint64(xyz.size() / 3);
    std::vector<qint64> many;
    locator.CountLeaves(xyz.data(), count, &many);
    // The thread count is a setting of the OpenMP runtime that outlives this test, so it is saved
    // here and put back below. The second MarkPoints call needs the restored value, or both runs
    // would use one thread.
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    std::vector<qint64> one;
    locator.CountLeaves(xyz.data(), count, &one);
    // One flag per leaf, indexed by leaf id: 7 * 64 + 10 = 458 lies on face 7 and 100 lies on face
    // 1.
    std::vector<char> marked(1280, 0);
    marked[7 * 64 + 10] = 1;
    marked[100] = 1;
    std::vector<char> selectedOne;
    locator.MarkPoints(xyz.data(), count, marked, &selectedOne);
    omp_set_num_threads(threads);
    std::vector<char> selectedMany;
    locator.MarkPoints(xyz.data(), count, marked, &selectedMany);
    QVERIFY(many == one);
    QVERIFY(selectedOne == selectedMany);
    // Serial reference.
    std::vector<qint64> reference(1280, 0);
    // The reference looks up one point at a time. A tying point adds to several leaves, yet it is
    // selected only once if at least one of them is marked.
    qint64 selected = 0;
    for (qint64 i = 0; i < count; ++i) {
        const QList<int> ids = LocatorIds(locator, xyz[size_t(3 * i)], xyz[size_t(3 * i + 1)], xyz[size_t(3 * i + 2)]);
        bool hit = false;
        for (int id : ids) {
            ++reference[size_t(id)];
            hit = hit || marked[size_t(id)];
        }
        QCOMPARE(bool(selectedOne[size_t(i)]), hit);
        selected += hit;
    }
    QVERIFY(many == reference);
    // Guards against an empty success in which no point hits a marked leaf and the comparisons
    // above hold trivially. With about 52 points per leaf on average, two marked leaves are sure
    // to be met.
    QVERIFY(selected > 0);
}

void TestCrystalSphere::plotOfARange()
{
    auto data = SphereData({{3, 0, 4}, {0, 2, 0}, {1, 1, 1}, {0, 0, -5}, {-1, 0, 0}});
    int attributes[3] = {0, 1, 2};
    GLSphericalPlot plot;
    QVERIFY(!plot.GetPoints());
    plot.SetAttributes(attributes);
    plot.SetDataSet(data.get());
    // Handing over the data set opens the range to its five rows; SetRange must come afterwards to
    // narrow it.
    QCOMPARE(plot.GetRangeTo(), 5);
    plot.SetRange(1, 4);
    plot.Compute();
    const SphericalPoints* points = plot.GetPoints();
    // The end is exclusive, so 1 to 4 covers rows 1, 2 and 3. Point 0 is then row 1, and (0, 2, 0)
    // becomes (0, 1, 0).
    QCOMPARE(points->Count(), 3);
    QCOMPARE(points->X(0), 0.0f);
    QCOMPARE(points->Y(0), 1.0f);
    QCOMPARE(points->Z(2), -1.0f);
    // The length passes through float before the division, and the expected value has to be
    // rounded the same way to match.
    const double len = double(float(std::sqrt(3.0)));
    QCOMPARE(points->X(1), float(1.0 / len));
    // The colour is the rainbow colour of |(x + y + z) / 3|.
    float r = 0;
    float g = 0;
    float b = 0;
    // The three coordinates of this point are equal, so their mean is simply x, about 0.577.
    ColorMap::GetRainbowColor(std::fabs((points->X(1) * 3.0f) / 3.0f), &r, &g, &b);
    // Red sits in the lowest byte, then green, then blue, with an opaque alpha of 255 in the
    // highest.
    const quint32 rgba = points->rgba[1];
    QCOMPARE(int(rgba & 0xFF), int(std::lround(r * 255)));
    QCOMPARE(int((rgba >> 8) & 0xFF), int(std::lround(g * 255)));
    QCOMPARE(int((rgba >> 16) & 0xFF), int(std::lround(b * 255)));
    QCOMPARE(int(rgba >> 24), 255);

    // A range beyond the data is clamped to it.
    plot.SetRange(3, 50);
    plot.Compute();
    QCOMPARE(plot.GetPoints()->Count(), 2);
    // The start -4 becomes 0, leaving row 0 alone: (3, 0, 4) has length 5, so x is 3 / 5 = 0.6.
    plot.SetRange(-4, 1);
    plot.Compute();
    QCOMPARE(plot.GetPoints()->Count(), 1);
    QCOMPARE(plot.GetPoints()->X(0), 0.6f);
}

void TestCrystalSphere::plotOfSegmentsInAState()
{
    std::vector<QVector3D> rows;
    for (int i = 0; i < 30; ++i)
        rows.emplace_back(float(i + 1), 0.0f, 0.0f);
    auto data = SphereData(rows);
    CutCollection cuts;
    cuts.InsertCut(0, 30, CutSegment::UNLABELED);
    cuts.InsertCut(5, 10, CutSegment::RESULT);
    cuts.InsertCut(20, 22, CutSegment::RESULT);
    int attributes[3] = {0, 1, 2};
    GLSphericalPlot plot;
    plot.SetAttributes(attributes);
    plot.SetDataSet(data.get());
    plot.SetCutCollection(&cuts);
    plot.SetSegmentState(CutSegment::RESULT);
    plot.Compute();
    // Rows 5 to 9 and 20 to 21 lie in RESULT segments: 5 + 2 = 7 points, gathered from two
    // separate stretches.
    QCOMPARE(plot.GetPoints()->Count(), 7);
    plot.SetSegmentState(CutSegment::LABELED);
    plot.Compute();
    // No segment has this state, which gives an empty plot and not a fall-back to the whole range.
    QCOMPARE(plot.GetPoints()->Count(), 0);
    // State 3 is the range, whatever the segments.
    plot.SetSegmentState(3);
    plot.Compute();
    QCOMPARE(plot.GetPoints()->Count(), 30);
}

void TestCrystalSphere::plotOfOneAttributeThrice()
{
    auto data = TestSupport::MakeColumnDataSet({"a"}, {{2.0, -0.5}});
    int attributes[3] = {0, 0, 0};
    GLSphericalPlot plot;
    plot.SetAttributes(attributes);
    plot.SetDataSet(data.get());
    plot.Compute();
    // The same column serves as x, y and z, so 2.0 gives the direction (2, 2, 2) and each
    // coordinate is 1 / sqrt(3). The size of the value cancels out and only its sign survives, as
    // the second row shows.
    const float d = float(1.0 / double(float(std::sqrt(3.0))));
    QCOMPARE(plot.GetPoints()->X(0), d);
    QCOMPARE(plot.GetPoints()->Z(0), d);
    QCOMPARE(plot.GetPoints()->Y(1), -d);
}

void TestCrystalSphere::plotRefusesAttributesOutsideTheData()
{
    auto data = SphereData({{1, 0, 0}});
    int attributes[3] = {0, 1, 3};
    GLSphericalPlot plot;
    plot.Compute(); // nothing set: nothing happens
    QVERIFY(!plot.GetPoints());
    plot.SetAttributes(attributes);
    plot.SetDataSet(data.get());
    plot.Compute();
    // A refused attribute still leaves a point list, but an empty one. Before the first successful
    // set-up the list is null, so callers must tell the two apart.
    QCOMPARE(plot.GetPoints()->Count(), 0);
    attributes[2] = -1;
    plot.Compute();
    QCOMPARE(plot.GetPoints()->Count(), 0);
}

void TestCrystalSphere::drawnPatchesGrowWithTheSamples()
{
    std::vector<QVector3D> rows;
    for (int i = 0; i < 1000; ++i)
        rows.push_back(i % 2 ? QVector3D(1, 0, 0) : QVector3D(0, 1, 0));
    rows.emplace_back(0, 0, -1);
    auto data = SphereData(rows);
    int attributes[3] = {0, 1, 2};
    GLSphericalPlot plot;
    plot.SetAttributes(attributes);
    plot.SetDataSet(data.get());
    QCOMPARE(plot.DrawnVertexCount(10), 0); // nothing computed
    plot.Compute();
    QCOMPARE(plot.DrawnVertexCount(0), 0);
    QCOMPARE(plot.DrawnVertexCount(-3), 0);
    QCOMPARE(plot.DrawnVertexCount(1), 1);
    // Repeated directions share one patch. The first 1000 rows alternate between two directions,
    // so two patches are enough until row 1000 brings in the third.
    QCOMPARE(plot.DrawnVertexCount(2), 2);
    QCOMPARE(plot.DrawnVertexCount(1000), 2);
    QCOMPARE(plot.DrawnVertexCount(1001), 3);
    // A sample count beyond the data is cut to the 1001 points there are.
    QCOMPARE(plot.DrawnVertexCount(1 << 30), 3);
    // As a line every sample is a vertex while they fit the vertex budget.
    plot.SetLines(true);
    // A line has to pass through the samples in their order, so repeats are not merged here as
    // they are for patches.
    QCOMPARE(plot.DrawnVertexCount(500), 500);
    QCOMPARE(plot.DrawnVertexCount(5000), 1001);
}

void TestCrystalSphere::histogramOfOneDirection()
{
    CrystalSphere sphere;
    LeafLocator locator(sphere.GetFaces());
    // A general direction: one leaf, counted five times.
    std::vector<QVector3D> rows(5, QVector3D(0.3f, -0.5f, 0.7f));
    auto data = SphereData(rows);
    int attributes[3] = {0, 1, 2};
    GLSphericalPlot plot;
    plot.SetAttributes(attributes);
    plot.SetDataSet(data.get());
    plot.Compute();
    SphericalHistogram histogram;
    QVERIFY(!histogram.GetBins());
    histogram.SetSphere(sphere.GetFaces());
    histogram.SetPoints(plot.GetPoints());
    histogram.Compute();
    QCOMPARE(histogram.GetBins()->size(), 1);
    // The bins are keyed by leaf face; with a single entry the first one is the one wanted.
    const HistogramBin* bin = histogram.GetBins()->begin().value();
    QCOMPARE(bin->count, 5);
    const QList<int> leaf = LocatorIds(locator, plot.GetPoints()->X(0), plot.GetPoints()->Y(0), plot.GetPoints()->Z(0));
    QCOMPARE(leaf, QList<int>{int(bin->face->id)});
    QCOMPARE(bin->prism->id, int(bin->face->id));
    // The fullest bin rises one radius above its face.
    const PointPrimitive* n = bin->face->GetNormal();
    // The normal has length 1, so a corner of the prism's top is the face's corner moved by the
    // whole normal.
    QVERIFY(std::fabs(bin->prism->top->corner0->x - (bin->face->corner0->x + n->x)) < 1e-6);
    float r = 0;
    float g = 0;
    float b = 0;
    ColorMap::GetRainbowColor(1.0f, &r, &g, &b);
    QCOMPARE(bin->prism->GetColour()->redF(), double(r));
    // Recomputing replaces the bins.
    histogram.Compute();
    QCOMPARE(histogram.GetBins()->size(), 1);
}

void TestCrystalSphere::histogramWithEqualCounts()
{
    CrystalSphere sphere;
    std::vector<QVector3D> rows;
    // The leaves lie on faces 0, 4 and 15. Each centre goes in twice, so three bins hold the same
    // count of 2.
    for (quint32 id : {3u, 300u, 1000u}) {
        const QVector3D c = SphereCentre(sphere.FindLeaf(id)).normalized();
        rows.push_back(c);
        rows.push_back(c);
    }
    auto data = SphereData(rows);
    int attributes[3] = {0, 1, 2};
    GLSphericalPlot plot;
    plot.SetAttributes(attributes);
    plot.SetDataSet(data.get());
    plot.Compute();
    SphericalHistogram histogram;
    histogram.SetSphere(sphere.GetFaces());
    histogram.SetPoints(plot.GetPoints());
    histogram.Compute();
    QCOMPARE(histogram.GetBins()->size(), 3);
    for (const HistogramBin* bin : *histogram.GetBins()) {
        QCOMPARE(bin->count, 2);
        const PointPrimitive* n = bin->face->GetNormal();
        // With equal counts there is no spread to scale by, yet each prism keeps the full height
        // of 1 and they share one colour.
        QVERIFY(std::fabs(bin->prism->top->corner2->z - (bin->face->corner2->z + n->z)) < 1e-6);
        QCOMPARE(bin->prism->GetColour()->rgb(), histogram.GetBins()->begin().value()->prism->GetColour()->rgb());
    }
    QVERIFY(histogram.GetBins()->contains(sphere.FindLeaf(300)));

    // One bin alone with a count of 1 still has the height 1 (1 - 0 over 1 - 0).
    HistogramBin single;
    single.face = sphere.FindLeaf(0);
    single.count = 4;
    // Here the top stays level with the face: handing in bounds equal to the count gives height 0
    // and must not divide by zero.
    single.BuildPrism(4, 4); // equal bounds: t = count - minimum = 0
    QVERIFY(std::fabs(single.prism->top->corner0->x - single.face->corner0->x) < 1e-9);
}

#include "tst_crystalsphere.moc"
// The class is declared in a source file, so the moc output is included just above to give its
// slots and meta-object a definition.
KELVORA_TEST_MAIN(TestCrystalSphere)
