/*
 * Checks how faces picked on a sphere are turned back into row ranges of the data. GLSphericalPlot
 * makes points from the rows of the segments in a given state, and OrientationExtractor flags the
 * points whose closest face is picked and joins the flagged rows into runs. Points are paired with
 * rows by their order, so the plot has to be computed with the same data, cuts and state as the
 * extraction that follows. The fixture keeps sphere, plot and picked faces together, and two
 * progress reporters record what a search announces.
 */
#include "Common/progressreporter.h"
#include "CutHandler/cutcollection.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/orientationextractor.h"
#include "Visualizers/CrystalBall/crystalsphere.h"
#include "Visualizers/CrystalBall/glsphericalplot.h"
#include "Visualizers/CrystalBall/sphericalhistogram.h"
#include "Visualizers/GLVis/primitives.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>
#include <functional>
#include <limits>
#include <memory>

namespace {

using Runs = QList<QPair<int, int>>;

// The direction the picked leaf stands for, and one far from it.
const QVector3D kOrientationPicked(0.3f, -0.5f, 0.7f);
// Must fall on another leaf than the picked direction, otherwise every row of the test data would
// be found.
const QVector3D kOrientationOther(-0.8f, 0.2f, -0.1f);

// rows rows along kOrientationOther, with the listed [from, to) row ranges
// along kOrientationPicked.
std::unique_ptr<DataSet> OrientationData(int rows, const QList<QPair<int, int>>& picked)
{
    std::vector<std::vector<double>> columns(3, std::vector<double>(size_t(rows)));
    for (int r = 0; r < rows; ++r) {
        // Picked rows get twice the length of the picked direction. That must make no difference,
        // since the points are compared with the normalized vector.
        QVector3D v = kOrientationOther;
        for (const auto& range : picked)
            if (r >= range.first && r < range.second)
                v = kOrientationPicked * 2.0f;
        for (int i = 0; i < 3; ++i)
            columns[size_t(i)][size_t(r)] = double(v[i]);
    }
    return TestSupport::MakeColumnDataSet({"x", "y", "z"}, std::move(columns));
}

class OrientationCounter : public ProgressReporter
{
public:
    // The parameter hides the member of the same name, hence the this->.
    void Start(const QString&, qint64 maximum) override { this->maximum = maximum; }
    void Update(qint64 value) override { last = value; }
    void Finish() override { ++finished; }
    // Starts at -1, which no search reports, so a reporter that was never started can be told from
    // one started with 0.
    qint64 maximum = -1;
    qint64 last = -1;
    int finished = 0;
};

// Keeps every label and value it is given; cancels once a value reaches
// cancelAt (never when it is negative).
class OrientationLog : public ProgressReporter
{
public:
    void Start(const QString& label, qint64 maximum) override
    {
        // Both lists grow together, so entry i of each belongs to the same call of Start.
        labels << label;
        maxima << maximum;
    }
    void Update(qint64 value) override { updates << value; }
    void Finish() override { ++finished; }
    // Looks at the last value received, so it can turn true only after an Update. With cancelAt =
    // 4 the updates 0 .. 3 pass and the one with 4 cancels.
    bool Cancelled() const override { return cancelAt >= 0 && !updates.isEmpty() && updates.last() >= cancelAt; }
    QStringList labels;
    QList<qint64> maxima;
    QList<qint64> updates;
    int finished = 0;
    qint64 cancelAt = -1;
};

// A ball's sphere and plot as the wizard page makes them.
struct OrientationFixture
{
    CrystalSphere sphere;
    GLSphericalPlot plot;
    // A member, so that the array given to SetAttributes lives on after Compute returns.
    int attributes[3] = {0, 1, 2};
    // Holds leaves of the sphere above by pointer; a leaf of another sphere does not count as
    // picked.
    QList<TriangleTreePrimitive*> selected;

    void Compute(DataSet* data, CutCollection* cuts, int state)
    {
        // Everything is set before Compute, which can be repeated with other data or another state
        // on the same fixture.
        plot.SetAttributes(attributes);
        plot.SetDataSet(data);
        plot.SetCutCollection(cuts);
        plot.SetSegmentState(state);
        plot.Compute();
    }
    TriangleTreePrimitive* LeafOf(const QVector3D& v)
    {
        PointPrimitive p(double(v.x()), double(v.y()), double(v.z()));
        // A direction on an edge has several closest faces; the first is enough here because the
        // two directions used are compared with themselves.
        return SphericalHistogram::FindClosestFaces(sphere.GetFaces(), &p).first();
    }
    // Makes a new extractor for every call, so nothing carries over between searches. A refused
    // search answers {-1, -1} and a missing list {-2, -2}; real rows are never negative, so
    // neither can be mistaken for a run.
    Runs Extract(DataSet* data, CutCollection* cuts, int state, int minimum, ProgressReporter* progress = nullptr)
    {
        OrientationExtractor extractor;
        extractor.SetSphere(sphere.GetFaces());
        extractor.SetPoints(plot.GetPoints());
        extractor.SetSelectedFaces(&selected);
        extractor.SetDataSet(data);
        if (!extractor.Extract(progress, cuts, state, minimum))
            return {{-1, -1}};
        // GetResults hands over the list, so it is owned here and freed on return.
        std::unique_ptr<Runs> runs(extractor.GetResults());
        return runs ? *runs : Runs{{-2, -2}};
    }
};

} // namespace

class TestOrientationExtractor : public QObject
{
    Q_OBJECT

private slots:
    void pointsPairWithTheSegmentsRows();
    void runsStopAtSegmentBoundaries();
    void shortRunsAreRemoved_data();
    void shortRunsAreRemoved();
    void nothingPickedFindsNothing();
    void tiedPointIsSelectedByEitherFace();
    void extractAllAndRefusals();
    void runsFromFlags();
    void runsSpanRowsWithoutADirection();
    void progressNamesTheCuts_data();
    void progressNamesTheCuts();
    void cancelLeavesNoResults();
};

void TestOrientationExtractor::pointsPairWithTheSegmentsRows()
{
    // Picked rows inside [100, 200) and [500, 520), and outside them.
    auto data = OrientationData(600, {{120, 150}, {505, 520}, {300, 400}});
    CutCollection cuts;
    cuts.InsertCut(0, 600, CutSegment::UNLABELED);
    cuts.InsertCut(100, 200, CutSegment::RESULT);
    cuts.InsertCut(500, 520, CutSegment::RESULT);
    OrientationFixture f;
    f.Compute(data.get(), &cuts, CutSegment::RESULT);
    // The two RESULT segments add 100 and 20 rows. Point 105 is the sixth of the second segment:
    // 500 + (105 - 100) = 505.
    QCOMPARE(f.plot.GetPoints()->Count(), 120);
    // Point 0 is row 100 (not picked), point 20 is row 120 (picked), point
    // 105 is row 505.
    QVERIFY(std::fabs(f.plot.GetPoints()->X(0) - kOrientationOther.normalized().x()) < 1e-6f);
    QVERIFY(std::fabs(f.plot.GetPoints()->X(20) - kOrientationPicked.normalized().x()) < 1e-6f);
    QVERIFY(std::fabs(f.plot.GetPoints()->X(105) - kOrientationPicked.normalized().x()) < 1e-6f);
    f.selected.append(f.LeafOf(kOrientationPicked));
    OrientationCounter progress;
    // The ranges given to OrientationData exclude their end while runs include it, so {120, 150}
    // comes back as {120, 149}. The picked rows 300 .. 399 lie outside the searched segments and
    // are missing.
    QCOMPARE(f.Extract(data.get(), &cuts, CutSegment::RESULT, 12, &progress), (Runs{{120, 149}, {505, 519}}));
    // The maximum counts all segments of the collection, searched or not.
    QCOMPARE(progress.maximum, qint64(cuts.GetSegmentCount()));
    QCOMPARE(progress.finished, 1);
    // Searching the unlabelled segments pairs points with their rows.
    f.Compute(data.get(), &cuts, CutSegment::UNLABELED);
    // The other 600 - 120 = 480 rows. The plot must be computed again first, because the old
    // points belong to the RESULT rows.
    QCOMPARE(f.plot.GetPoints()->Count(), 480);
    QCOMPARE(f.Extract(data.get(), &cuts, CutSegment::UNLABELED, 12), (Runs{{300, 399}}));
}

void TestOrientationExtractor::runsStopAtSegmentBoundaries()
{
    auto data = OrientationData(300, {{180, 231}});
    CutCollection cuts;
    cuts.InsertCut(0, 300, CutSegment::UNLABELED);
    cuts.InsertCut(200, CutSegment::UNLABELED);
    OrientationFixture f;
    f.Compute(data.get(), &cuts, CutSegment::UNLABELED);
    f.selected.append(f.LeafOf(kOrientationPicked));
    // Both segments have the same state, yet the rows 180 .. 230 are not joined across the
    // boundary at 200. The pieces have 20 and 31 rows, so a minimum of 12 removes neither.
    QCOMPARE(f.Extract(data.get(), &cuts, CutSegment::UNLABELED, 12), (Runs{{180, 199}, {200, 230}}));
    // A run reaching the data's end is closed there.
    auto tail = OrientationData(50, {{30, 50}});
    CutCollection whole;
    whole.InsertCut(0, 50, CutSegment::UNLABELED);
    f.Compute(tail.get(), &whole, CutSegment::UNLABELED);
    // No unselected row follows row 49, so the run has to be closed by the end of the segment.
    QCOMPARE(f.Extract(tail.get(), &whole, CutSegment::UNLABELED, 0), (Runs{{30, 49}}));
}

void TestOrientationExtractor::shortRunsAreRemoved_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<bool>("kept");
    // A run stays only if it has more rows than the minimum, which is the same as last - first >=
    // minimum: rows 40 .. 52 give 12 and stay, rows 40 .. 51 give 11 and go.
    QTest::newRow("13 rows survive 12") << 13 << 12 << true;
    QTest::newRow("12 rows do not") << 12 << 12 << false;
    QTest::newRow("one row with minimum 0") << 1 << 0 << true;
    QTest::newRow("two rows with minimum 2") << 2 << 2 << false;
}

void TestOrientationExtractor::shortRunsAreRemoved()
{
    QFETCH(int, length);
    QFETCH(int, minimum);
    QFETCH(bool, kept);
    // The second run has 25 rows and survives each minimum used here, which shows that dropping
    // one run does not disturb the next.
    auto data = OrientationData(100, {{40, 40 + length}, {70, 95}});
    CutCollection cuts;
    cuts.InsertCut(0, 100, CutSegment::UNLABELED);
    OrientationFixture f;
    f.Compute(data.get(), &cuts, CutSegment::UNLABELED);
    f.selected.append(f.LeafOf(kOrientationPicked));
    Runs expected;
    if (kept)
        expected.append({40, 40 + length - 1});
    expected.append({70, 94});
    QCOMPARE(f.Extract(data.get(), &cuts, CutSegment::UNLABELED, minimum), expected);
}

void TestOrientationExtractor::nothingPickedFindsNothing()
{
    auto data = OrientationData(100, {{10, 90}});
    CutCollection cuts;
    cuts.InsertCut(0, 100, CutSegment::UNLABELED);
    OrientationFixture f;
    f.Compute(data.get(), &cuts, CutSegment::UNLABELED);
    QCOMPARE(f.Extract(data.get(), &cuts, CutSegment::UNLABELED, 0), Runs());
    // A face that is not a leaf of this sphere picks nothing either.
    CrystalSphere other;
    // This leaf has the same id as the picked one but belongs to another sphere. Matching by id
    // alone would wrongly find rows 10 .. 89.
    f.selected.append(other.FindLeaf(f.LeafOf(kOrientationPicked)->id));
    QCOMPARE(f.Extract(data.get(), &cuts, CutSegment::UNLABELED, 0), Runs());
    // Zero samples have no direction and are never selected, whatever is
    // picked (leaf 0 included).
    auto zeros = TestSupport::MakeColumnDataSet(
        {"x", "y", "z"}, {std::vector<double>(30, 0.0), std::vector<double>(30, 0.0), std::vector<double>(30, 0.0)});
    CutCollection zeroCuts;
    zeroCuts.InsertCut(0, 30, CutSegment::UNLABELED);
    f.Compute(zeros.get(), &zeroCuts, CutSegment::UNLABELED);
    // Replaces the foreign leaf and then picks leaves 0 .. 1279, so a zero sample that was
    // assigned to any one of them would be found.
    f.selected = {f.sphere.FindLeaf(0)};
    for (quint32 id = 1; id < 1280; ++id)
        f.selected.append(f.sphere.FindLeaf(id));
    QCOMPARE(f.Extract(zeros.get(), &zeroCuts, CutSegment::UNLABELED, 0), Runs());
}

void TestOrientationExtractor::tiedPointIsSelectedByEitherFace()
{
    CrystalSphere sphere;
    PointPrimitive tie(0, 0, 1);
    const QList<TriangleTreePrimitive*> leaves = SphericalHistogram::FindClosestFaces(sphere.GetFaces(), &tie);
    // The point is equally close to at least two faces; without such a tie the loop would not test
    // what it is meant to.
    QVERIFY(leaves.size() >= 2);
    for (TriangleTreePrimitive* leaf : leaves) {
        QList<TriangleTreePrimitive*> selected{leaf};
        OrientationExtractor extractor;
        extractor.SetSphere(sphere.GetFaces());
        extractor.SetSelectedFaces(&selected);
        // Each tied leaf is picked alone. A check that looked only at the first closest face would
        // fail for the others. IsSelected needs the sphere and the picked faces, but neither
        // points nor data.
        QVERIFY(extractor.IsSelected(&tie));
    }
    QList<TriangleTreePrimitive*> elsewhere{sphere.FindLeaf(0)};
    OrientationExtractor extractor;
    extractor.SetSphere(sphere.GetFaces());
    extractor.SetSelectedFaces(&elsewhere);
    // Leaf 0 is not among the closest faces, so a tie does not make the point match everything.
    QVERIFY(!extractor.IsSelected(&tie));
}

void TestOrientationExtractor::extractAllAndRefusals()
{
    auto data = OrientationData(100, {{5, 30}, {60, 65}});
    OrientationFixture f;
    // Without a cut collection the plot takes all rows, whatever the state, and that is what
    // ExtractAll expects.
    f.Compute(data.get(), nullptr, 3);
    f.selected.append(f.LeafOf(kOrientationPicked));
    OrientationExtractor extractor;
    QVERIFY(!extractor.ExtractAll(0)); // nothing set
    QVERIFY(!extractor.GetResults());
    extractor.SetSphere(f.sphere.GetFaces());
    extractor.SetPoints(f.plot.GetPoints());
    extractor.SetSelectedFaces(&f.selected);
    extractor.SetDataSet(data.get());
    QVERIFY(extractor.ExtractAll(3));
    std::unique_ptr<Runs> runs(extractor.GetResults());
    // The runs have 25 and 5 rows, both more than the minimum of 3.
    QCOMPARE(*runs, (Runs{{5, 29}, {60, 64}}));
    // The first call passed ownership to the caller, so a second one has nothing to give and must
    // not return the same pointer.
    QVERIFY(!extractor.GetResults()); // taken
    // Extract needs cuts to search and refuses without them, even though the rest is set.
    QVERIFY(!extractor.Extract(nullptr, nullptr, CutSegment::UNLABELED, 0));
}

void TestOrientationExtractor::runsFromFlags()
{
    // More rows than points: the rows without a point are not selected.
    const std::vector<char> flags{1, 1, 0, 1, 1, 1};
    // Flags 0 .. 3 go to rows 10 .. 13 and flags 4 and 5 to rows 20 and 21; rows 22 .. 29 have
    // none. The flags of rows 13 and 20 are neighbours, but the rows lie in different ranges and
    // are not joined.
    QCOMPARE(OrientationExtractor::Runs(flags, {{10, 14}, {20, 30}}, 0), (Runs{{10, 11}, {13, 13}, {20, 21}}));
    // The single row 13 is not longer than the minimum of 1 and goes.
    QCOMPARE(OrientationExtractor::Runs(flags, {{10, 14}, {20, 30}}, 1), (Runs{{10, 11}, {20, 21}}));
    QCOMPARE(OrientationExtractor::Runs({}, {{0, 5}}, 0), Runs());
}

// A row with a missing sample has no direction and decides nothing: the
// run goes on across it, and three slow columns have their runs across the
// rows between their values.
void TestOrientationExtractor::runsSpanRowsWithoutADirection()
{
    const char none = OrientationExtractor::kNoDirection;
    const std::vector<char> flags{1, none, none, 1, 0, 1, none};
    // Rows 1 and 2 have no direction and lie between two selected rows, so the run covers 0 .. 3.
    // Row 4 has a direction that is not picked and ends it. Row 6 has none and no selected row
    // after it, so the second run stops at 5.
    QCOMPARE(OrientationExtractor::Runs(flags, {{0, 7}}, 0), (Runs{{0, 3}, {5, 5}}));
    // Rows without a direction do not extend a run at its start or end.
    QCOMPARE(OrientationExtractor::Runs({none, 1, none}, {{0, 3}}, 0), (Runs{{1, 1}}));

    const double no = std::numeric_limits<double>::quiet_NaN();
    // The picked direction on rows 10 to 39, with missing samples where
    // `missing` says.
    auto withGaps = [no](const std::function<bool(int row, int column)>& missing) {
        auto full = OrientationData(100, {{10, 40}});
        std::vector<std::vector<double>> columns(3);
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 100; ++r)
                columns[size_t(c)].push_back(missing(r, c) ? no : full->GetColumnData(c)[r]);
        return TestSupport::MakeColumnDataSet({"x", "y", "z"}, std::move(columns));
    };
    // One missing coordinate is enough to leave row 20 without a direction.
    auto gap = withGaps([](int r, int c) { return r == 20 && c == 0; });
    // Only every fourth row has values. The first such row in 10 .. 39 is 12 and the last is 36,
    // which gives the run {12, 36}.
    auto slow = withGaps([](int r, int) { return r % 4 != 0; });
    // The bridged row counts towards the length: 10 .. 39 has 30 rows, so it stays with a minimum
    // of 29 and goes with 30.
    const struct
    {
        DataSet* data;
        int minimum;
        Runs runs;
    } cases[] = {{gap.get(), 29, Runs{{10, 39}}}, {gap.get(), 30, Runs()}, {slow.get(), 0, Runs{{12, 36}}}};
    for (const auto& c : cases) {
        CutCollection cuts;
        cuts.InsertCut(0, 100, CutSegment::UNLABELED);
        OrientationFixture f;
        f.Compute(c.data, &cuts, CutSegment::UNLABELED);
        f.selected.append(f.LeafOf(kOrientationPicked));
        QCOMPARE(f.Extract(c.data, &cuts, CutSegment::UNLABELED, c.minimum), c.runs);
        // The same data without cuts must give the same runs, as the single segment above covers
        // all rows.
        OrientationExtractor all;
        all.SetSphere(f.sphere.GetFaces());
        all.SetPoints(f.plot.GetPoints());
        all.SetSelectedFaces(&f.selected);
        all.SetDataSet(c.data);
        QVERIFY(all.ExtractAll(c.minimum));
        std::unique_ptr<Runs> runs(all.GetResults());
        QCOMPARE(*runs, c.runs);
    }
}

void TestOrientationExtractor::progressNamesTheCuts_data()
{
    QTest::addColumn<int>("segments");
    QTest::addColumn<int>("every");
    QTest::newRow("each of 10 cuts") << 10 << 1;
    QTest::newRow("each of 100 cuts") << 100 << 1;
    // Above some number of cuts not every one is announced: here 0, 2, 4 and so on up to 248, 125
    // in all.
    QTest::newRow("every second of 250 cuts") << 250 << 2;
}

void TestOrientationExtractor::progressNamesTheCuts()
{
    QFETCH(int, segments);
    QFETCH(int, every);
    // Segments of 4 rows; the picked rows cross segment boundaries.
    const int rows = 4 * segments;
    // The 13 picked rows 6 .. 18 cross the boundaries at 8, 12 and 16, which cuts them into pieces
    // of 2, 4, 4 and 3 rows. The minimum of 0 keeps them all.
    auto data = OrientationData(rows, {{6, 19}});
    CutCollection cuts;
    cuts.InsertCut(0, rows, CutSegment::UNLABELED);
    for (int k = 1; k < segments; ++k)
        cuts.InsertCut(4 * k, CutSegment::UNLABELED);
    QCOMPARE(cuts.GetSegmentCount(), segments);
    OrientationFixture f;
    f.Compute(data.get(), &cuts, CutSegment::UNLABELED);
    f.selected.append(f.LeafOf(kOrientationPicked));
    OrientationLog log;
    QCOMPARE(f.Extract(data.get(), &cuts, CutSegment::UNLABELED, 0, &log),
             (Runs{{6, 7}, {8, 11}, {12, 15}, {16, 18}}));
    QStringList labels;
    QList<qint64> updates;
    QList<qint64> maxima;
    // Cuts are numbered from 0, so the last of 10 is announced as cut 9. Each announced cut brings
    // one Start with its label and one Update with its number, and the maximum stays the number of
    // segments.
    for (int i = 0; i < segments; i += every) {
        labels << QStringLiteral("Searching cut %1 of %2").arg(i).arg(segments);
        updates << i;
        maxima << segments;
    }
    QCOMPARE(log.labels, labels);
    QCOMPARE(log.updates, updates);
    QCOMPARE(log.maxima, maxima);
    // Start is called again for each announced cut, but Finish only once at the end.
    QCOMPARE(log.finished, 1);
}

void TestOrientationExtractor::cancelLeavesNoResults()
{
    // Every row is picked, so the cuts before the cancel do contain runs; the empty result below
    // shows that they are thrown away.
    auto data = OrientationData(40, {{0, 40}});
    CutCollection cuts;
    cuts.InsertCut(0, 40, CutSegment::UNLABELED);
    for (int k = 1; k < 10; ++k)
        cuts.InsertCut(4 * k, CutSegment::UNLABELED);
    OrientationFixture f;
    f.Compute(data.get(), &cuts, CutSegment::UNLABELED);
    f.selected.append(f.LeafOf(kOrientationPicked));
    OrientationExtractor extractor;
    extractor.SetSphere(f.sphere.GetFaces());
    extractor.SetPoints(f.plot.GetPoints());
    extractor.SetSelectedFaces(&f.selected);
    extractor.SetDataSet(data.get());

    // Cancelled at the fifth cut: the search stops there and keeps nothing.
    OrientationLog log;
    log.cancelAt = 4;
    QVERIFY(!extractor.Extract(&log, &cuts, CutSegment::UNLABELED, 0));
    // Extract returns false for a cancel and for a refusal alike; WasCancelled tells the two
    // apart.
    QVERIFY(extractor.WasCancelled());
    QVERIFY(!extractor.GetResults());
    // The cut is announced before the cancel is noticed, so its label and value are the last ones
    // logged.
    QCOMPARE(log.labels.last(), QStringLiteral("Searching cut 4 of 10"));
    QCOMPARE(log.updates.last(), qint64(4));
    // Finish is called for a cancelled search too, so a progress display can be closed.
    QCOMPARE(log.finished, 1);

    // The next search runs whole again.
    OrientationLog whole;
    // The same extractor is used again, so the cancel must not stick to it. The new log has
    // cancelAt at -1 and never cancels.
    QVERIFY(extractor.Extract(&whole, &cuts, CutSegment::UNLABELED, 0));
    QVERIFY(!extractor.WasCancelled());
    std::unique_ptr<Runs> runs(extractor.GetResults());
    // One run for each of the ten segments of 4 rows.
    QCOMPARE(runs->size(), 10);
    QCOMPARE(whole.labels.size(), 10);
    // Refusals are not cancels.
    QVERIFY(!extractor.Extract(&whole, nullptr, CutSegment::UNLABELED, 0));
    QVERIFY(!extractor.WasCancelled());
}

#include "tst_orientationextractor.moc"
// Stands after the included meta-object code, which the class needs because it is declared in this
// source file.
KELVORA_TEST_MAIN(TestOrientationExtractor)
