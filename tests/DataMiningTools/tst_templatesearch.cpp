/*
 * Checks that a template search scores only the segments in the requested state and masks the
 * columns of the others. A fixture supplies 40 rows, two template collections and four segments.
 * The main test runs a plain matcher for reference scores, then the segment-aware search, and
 * compares the two cell by cell. Matrices come back as raw pointers, which the tests release with
 * FreeResults when they are done. The other tests cover a search without segments and two failures
 * that must leave no matrix behind.
 */
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "DataMiningTools/TemplateMatcher/Widgets/templatematchersearch.h"
#include "templatebuilder.h"
#include "testmain.h"
#include "testsupport.h"

#include <QProgressDialog>
#include <QtTest>
#include <memory>

namespace {

SignalTemplateDataObject* SearchedTemplate(const QString& attribute, const std::vector<double>& values)
{
    return TemplateBuilder::Make(attribute, values);
}

// Two template collections over attributes "x" and "y" of 40 rows.
struct Fixture
{
    std::unique_ptr<DataSet> data;
    std::unique_ptr<PatternsDataObject> pattern;
    CutCollection cuts;

    Fixture()
    {
        std::vector<std::vector<double>> rows;
        // The amplitude of x cycles through 1, 2 and 3 while y swings around a rising line, so the
        // scores differ from column to column.
        for (int i = 0; i < 40; ++i)
            rows.push_back({std::sin(i * 0.7) * (1 + i % 3), std::cos(i * 0.3) + 0.1 * i});
        data.reset(TestSupport::MakeDataSet({"x", "y"}, rows));
        pattern = std::make_unique<PatternsDataObject>();
        // Each factor adds one collection, and each collection gives one row of the result matrix,
        // hence the two rows expected below.
        for (double factor : {1.0, 2.0})
            pattern->AddSignalCollection(TemplateBuilder::Collection(
                factor, {SearchedTemplate("x", {0.5, 1.0, -0.25, 2.0}), SearchedTemplate("y", {1.0, -1.0, 0.5})}));
        // 0-10 labelled, 10-25 unlabelled, 25-32 a result, 32-40 unlabelled.
        cuts.InsertCut(0, 40, CutSegment::UNLABELED);
        // Each further cut splits the segment it falls in. The four segments, by index, are 0-9,
        // 10-24, 25-31 and 32-39.
        cuts.InsertCut(10, CutSegment::UNLABELED);
        cuts.InsertCut(25, CutSegment::UNLABELED);
        cuts.InsertCut(32, CutSegment::UNLABELED);
        // States are set by index, so this must come after the last cut; segments 1 and 3 stay
        // unlabelled.
        cuts.GetSegment(0)->SetState(CutSegment::LABELED);
        cuts.GetSegment(2)->SetState(CutSegment::RESULT);
    }
};

} // namespace

class TestTemplateSearch : public QObject
{
    Q_OBJECT
private slots:
    void segmentsNotSearchedAreMasked_data();
    void segmentsNotSearchedAreMasked();
    void searchWithoutProgressOrSegments();
    void failedSearchMakesNoMatrix();
};

void TestTemplateSearch::segmentsNotSearchedAreMasked_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QList<int>>("masked"); // segment indices whose columns hold the mask
    // Segments 1 and 3 are searched here, so the labelled segment 0 and the result segment 2 are
    // masked.
    QTest::newRow("unlabelled") << int(CutSegment::UNLABELED) << QList<int>{0, 2};
    QTest::newRow("results") << int(CutSegment::RESULT) << QList<int>{0, 1, 3};
}

void TestTemplateSearch::segmentsNotSearchedAreMasked()
{
    QFETCH(int, state);
    QFETCH(QList<int>, masked);
    Fixture f;
    // The engine alone, for the unmasked numbers.
    TemplateMatcher plain(f.data.get(), f.pattern.get(), 0, 0);
    const QHash<QString, int> map{{"x", 0}, {"y", 1}};
    QVERIFY(plain.Convolve(map));
    float** expected = plain.GetResults();

    QProgressDialog progress(QStringLiteral("Initalizing Template Matcher"), QString(), 0, 2);
    progress.setValue(0);
    TemplateMatcherSearch matcher(f.data.get(), f.pattern.get(), 0, 0);
    QVERIFY(matcher.Convolve(&progress, map, &f.cuts, CutSegment::SEGMENT_STATE(state)));
    // One step per segment added to the range, and taken.
    QCOMPARE(progress.maximum(), 2 + 4);
    QCOMPARE(progress.value(), 4);

    float** results = matcher.GetResults();
    QCOMPARE(matcher.GetResultRows(), 2);
    QCOMPARE(matcher.GetResultColumns(), 40);
    for (int s = 0; s < f.cuts.GetSegmentCount(); ++s) {
        const CutSegment* segment = f.cuts.GetSegment(s);
        // The end of a segment is exclusive: it is the start of the next one.
        for (int c = segment->GetStart(); c < segment->GetEnd(); ++c) {
            for (int r = 0; r < 2; ++r) {
                if (masked.contains(s))
                    QCOMPARE(results[r][c], -200000.0f);
                else
                    QCOMPARE(results[r][c], expected[r][c]);
            }
        }
    }

    // Normalising maps the smallest unmasked cell to 0 and the largest to 1
    // and leaves the mask alone.
    float min = 0, max = 0;
    TemplateMatcher::NormalizeResults(results, 2, 40, &min, &max);
    QVERIFY(max > min);
    bool sawZero = false, sawOne = false;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 40; ++c) {
            const float v = results[r][c];
            // Masked cells must be passed over, as they lie far outside the range 0 to 1.
            if (v == -200000.0f)
                continue;
            QVERIFY(v >= 0.0f && v <= 1.0f);
            sawZero = sawZero || v == 0.0f;
            sawOne = sawOne || v == 1.0f;
        }
    }
    QVERIFY(sawZero && sawOne);
    // Column 0 belongs to the labelled segment, which neither data row searches, so it still holds
    // the mask after normalising.
    QCOMPARE(results[0][0], -200000.0f);
    TemplateMatcher::FreeResults(results, 2);
    TemplateMatcher::FreeResults(expected, 2);
}

void TestTemplateSearch::searchWithoutProgressOrSegments()
{
    Fixture f;
    TemplateMatcherSearch matcher(f.data.get(), f.pattern.get(), 0, 1);
    // With no segments nothing may be masked: a single mask value in row 0 would fail the range
    // check below.
    QVERIFY(matcher.Convolve(nullptr, {}, nullptr, CutSegment::UNLABELED));
    float** results = matcher.GetResults();
    for (int c = 0; c < 40; ++c)
        QVERIFY(results[0][c] >= 0.0f && results[0][c] <= 1.0f);
    TemplateMatcher::FreeResults(results, matcher.GetResultRows());
}

void TestTemplateSearch::failedSearchMakesNoMatrix()
{
    Fixture f;
    QProgressDialog progress(QStringLiteral("Initalizing Template Matcher"), QString(), 0, 2);
    TemplateMatcherSearch noPattern(f.data.get(), nullptr, 0, 1);
    QVERIFY(!noPattern.Convolve(&progress, {}, &f.cuts, CutSegment::UNLABELED));
    QVERIFY(!noPattern.GetResults());
    QCOMPARE(noPattern.GetError(), QStringLiteral("There is no pattern to search for."));
    // The last argument picks the algorithm. A bad number is reported by Convolve, not by the
    // constructor, and again leaves no matrix to free.
    TemplateMatcherSearch badAlgorithm(f.data.get(), f.pattern.get(), 0, 5);
    QVERIFY(!badAlgorithm.Convolve(&progress, {}, &f.cuts, CutSegment::UNLABELED));
    QVERIFY(!badAlgorithm.GetResults());
    QCOMPARE(badAlgorithm.GetError(), QStringLiteral("Unknown matching algorithm 5."));
}

KELVORA_TEST_MAIN(TestTemplateSearch)
#include "tst_templatesearch.moc"
