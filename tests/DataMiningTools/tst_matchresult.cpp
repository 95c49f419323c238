/*
 * Follows a template search from the matcher's score matrix to the result a view shows.
 * TemplateMatcher produces the matrix, MatchResult takes ownership of it together with the pattern
 * and marks centres by threshold, SearchRunner does both steps from a request, and
 * MatchResultState holds the shown result and signals its changes. Much of the checking is about
 * who owns the raw matrix and when it is freed. Some slots write the scores by hand through the
 * small helpers, others run real searches over generated data.
 */
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "DataMiningTools/TemplateMatcher/centrepointscanner.h"
#include "DataMiningTools/TemplateMatcher/matchresult.h"
#include "DataMiningTools/TemplateMatcher/matchresultstate.h"
#include "DataMiningTools/TemplateMatcher/searchrunner.h"
#include "DataMiningTools/TemplateMatcher/templatematcher.h"
#include "templatebuilder.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Hands out a raw pointer that Pattern passes straight on to AddSignal; nothing here deletes it.
SignalTemplateDataObject* Template(const QString& attribute, const std::vector<double>& values)
{
    return TemplateBuilder::Make(attribute, values);
}

// A pattern of one collection per entry, each holding templates of those
// lengths over attribute "x" (an empty entry: a collection without templates).
std::unique_ptr<PatternsDataObject> Pattern(const std::vector<std::vector<int>>& lengths)
{
    auto pattern = std::make_unique<PatternsDataObject>();
    for (const std::vector<int>& collectionLengths : lengths) {
        auto* collection = new SignalTemplateCollectionDataObject();
        // The refusal text checked in failedRunKeepsTheShownResult names this factor.
        collection->SetFrequencyFactor(1.0);
        for (int m : collectionLengths) {
            std::vector<double> values;
            // The values depend on the length alone, so two calls of Pattern with the same lengths
            // give equal patterns. runnerGivesTheMatcherNumbers relies on that. A template of
            // length 1 holds the single value 0.
            for (int k = 0; k < m; ++k)
                values.push_back(std::sin(1.3 * k) + 0.2 * k);
            collection->AddSignal(Template("x", values));
        }
        pattern->AddSignalCollection(collection);
    }
    return pattern;
}

// A matrix in the engine's form (rows made with new[]) of the given cells.
float** EngineMatrix(const std::vector<std::vector<float>>& cells)
{
    // One allocation for the row pointers and one for each row. The matrix does not carry its own
    // row count, so whoever frees it through FreeResults has to pass the count along.
    auto** matrix = new float*[cells.size()];
    for (size_t r = 0; r < cells.size(); ++r) {
        matrix[r] = new float[cells[r].size()];
        std::copy(cells[r].begin(), cells[r].end(), matrix[r]);
    }
    return matrix;
}

// Row r of the cells belongs to entry r of the lengths, so both lists need the same number of
// entries. The column count is read from the first row, so all rows must be equally long.
std::unique_ptr<MatchResult> Result(const std::vector<std::vector<float>>& cells,
                                    const std::vector<std::vector<int>>& lengths)
{
    return std::make_unique<MatchResult>(EngineMatrix(cells), int(cells.size()),
                                         cells.empty() ? 0 : int(cells[0].size()), Pattern(lengths),
                                         QHash<QString, int>{{"x", 0}});
}

// Returns the marked columns in ascending order, ready to compare with a literal list. The matrix
// must exist: callers that may have none check the pointer instead.
QList<int> Marked(bool* const* centres, int row, int columns)
{
    QList<int> out;
    for (int c = 0; c < columns; ++c)
        if (centres[row][c])
            out.append(c);
    return out;
}

// 200 rows of attributes "x" and "y"; rows 60-90 a RESULT segment.
struct SearchFixture
{
    std::unique_ptr<DataSet> data;
    CutCollection cuts;

    SearchFixture()
    {
        std::vector<std::vector<double>> rows;
        for (int i = 0; i < 200; ++i)
            rows.push_back({std::sin(i * 0.37) * (1 + i % 5), std::cos(i * 0.11) + 0.01 * i});
        data.reset(TestSupport::MakeDataSet({"x", "y"}, rows));
        // One segment over all rows, split at 60 and again at 90, leaves three: 0 .. 59, 60 .. 89
        // and 90 .. 199. Index 1 is therefore the middle one, and a search for UNLABELED segments
        // has to skip its 30 rows.
        cuts.InsertCut(0, 200, CutSegment::UNLABELED);
        cuts.InsertCut(60, CutSegment::UNLABELED);
        cuts.InsertCut(90, CutSegment::UNLABELED);
        cuts.GetSegment(1)->SetState(CutSegment::RESULT);
    }
};

} // namespace

class TestMatchResult : public QObject
{
    Q_OBJECT
private slots:
    void takesOverTheEngineMatrix();
    void centresFollowTheScanner_data();
    void centresFollowTheScanner();
    void releaseHandsTheMatrixBack();
    void stateNotifiesBeforeFreeing();
    void thresholdRescansTheCentres();
    void runnerGivesTheMatcherNumbers_data();
    void runnerGivesTheMatcherNumbers();
    void failedRunKeepsTheShownResult();
    void runnerTellsASearchOverASparseChannel_data();
    void runnerTellsASearchOverASparseChannel();
};

// The matrix the matcher hands out is owned as it is (no copy) and its row
// pointers survive moves; a moved-from result holds nothing. The sanitizer
// build checks that everything is freed exactly once.
void TestMatchResult::takesOverTheEngineMatrix()
{
    SearchFixture f;
    std::unique_ptr<PatternsDataObject> pattern = Pattern({{7}, {5, 9}});
    // Kept because the unique_ptr is moved into the result below. The matcher holds the same
    // address, which stays valid as long as some result owns the pattern.
    PatternsDataObject* raw = pattern.get();
    TemplateMatcher matcher(f.data.get(), raw, 0, 1);
    QVERIFY(matcher.Convolve({{"x", 0}}));
    float** cells = matcher.GetResults();
    // Read before the matrix changes hands, to show later that the contents came through the move
    // as well as the address.
    const float probe = cells[1][100];

    MatchResult result(cells, matcher.GetResultRows(), matcher.GetResultColumns(), std::move(pattern),
                       {{"x", 0}});
    // Compares addresses, so a copy of the matrix would fail even with equal scores.
    QCOMPARE(result.GetScores(), cells);
    // Two collections give two rows, although the second holds two templates; the columns are the
    // 200 rows of the data set.
    QCOMPARE(result.GetRows(), 2);
    QCOMPARE(result.GetColumns(), 200);
    QCOMPARE(result.GetPattern(), raw);
    QVERIFY(result.GetCentres());
    QCOMPARE(Marked(result.GetCentres(), 1, 200), QList<int>{}); // clear until scanned

    MatchResult moved(std::move(result));
    QCOMPARE(moved.GetScores(), cells);
    QCOMPARE(moved.GetScores()[1][100], probe);
    QCOMPARE(moved.GetPattern(), raw);
    // Reading a moved-from object is intended here: MatchResult promises to be empty then, so that
    // its destructor does not free the matrix a second time.
    QVERIFY(!result.GetScores());
    QVERIFY(!result.GetCentres());
    QVERIFY(!result.GetPattern());
    QCOMPARE(result.GetRows(), 0);

    // Assigning over a result frees what it held.
    MatchResult other = std::move(*Result({{0.9f, 0.1f}}, {{1}}));
    // The small matrix with one row is freed in this assignment. The count of 2 below belongs to
    // the matcher's matrix, so the row count has to travel with the pointer.
    other = std::move(moved);
    QCOMPARE(other.GetScores(), cells);
    QCOMPARE(other.GetCentreRowCount(), 2);

    MatchResult empty;
    QVERIFY(!empty.GetScores());
    QVERIFY(!empty.GetCentres());
    // Asking an empty result for a row gives an empty list, not an access through a null matrix.
    QCOMPARE(empty.GetCentreColumns(0).size(), size_t(0));
}

void TestMatchResult::centresFollowTheScanner_data()
{
    QTest::addColumn<float>("threshold");
    QTest::newRow("0.8") << 0.8f;
    QTest::newRow("0.5") << 0.5f;
    QTest::newRow("0") << 0.0f;
}

// Each row is scanned with half its collection's first template's length;
// a collection without templates gets no centres.
void TestMatchResult::centresFollowTheScanner()
{
    QFETCH(float, threshold);
    // Row 0 has peaks of different height, row 1 is high throughout but belongs to the collection
    // without templates, and row 2 has a masked cell between its scores.
    const std::vector<std::vector<float>> cells{
        {0.1f, 0.85f, 0.9f, 0.2f, 0.95f, 0.81f, 0.0f, 0.3f, 0.99f, 0.5f},
        {0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f},
        {0.6f, 0.1f, 0.6f, 0.1f, 0.6f, TemplateMatcher::MaskValue, 0.7f, 0.1f, 0.9f, 0.2f},
    };
    std::unique_ptr<MatchResult> result = Result(cells, {{5, 3}, {}, {2}});
    result->ComputeCentres(threshold);
    // Integer halves of the first template's length: 5 / 2 = 2 for {5, 3} and 2 / 2 = 1 for {2}.
    // The -1 stands for the empty collection, which is not scanned, so its expected list stays
    // empty.
    const std::vector<int> halves{2, -1, 1};
    for (int r = 0; r < 3; ++r) {
        // Chars and not std::vector<bool>, which packs its values into bits and has no bool array
        // the scanner could write to.
        std::vector<char> expected(10, 0);
        std::vector<int> list;
        if (halves[size_t(r)] >= 0)
            CentrePointScanner::ScanRow(cells[size_t(r)].data(), 10, threshold, halves[size_t(r)],
                                        reinterpret_cast<bool*>(expected.data()), &list);
        const QList<int> marked = Marked(result->GetCentres(), r, 10);
        // The marks in the matrix and the column list must both agree with the scanner, in the
        // same ascending order.
        QCOMPARE(marked, QList<int>(list.begin(), list.end()));
        QCOMPARE(result->GetCentreColumns(r), list);
    }
    // The thresholds used are 0.8 and below, so the second condition is false for every data row
    // and row 0 must have a centre. Otherwise two empty lists could agree and prove nothing.
    QVERIFY(!Marked(result->GetCentres(), 0, 10).isEmpty() || threshold > 0.99f);
    QCOMPARE(result->GetCentreColumns(3).size(), size_t(0)); // out of range

    // The scan before is kept; clearing drops both.
    const QList<int> first = Marked(result->GetCentres(), 0, 10);
    // A threshold of 2 lies above all scores of row 0, so the new scan finds no centre there while
    // the marks of the scan before move to the previous ones.
    result->ComputeCentres(2.0f);
    QCOMPARE(Marked(result->GetCentres(), 0, 10), QList<int>{});
    QCOMPARE(Marked(result->GetPreviousCentres(), 0, 10), first);
    result->ComputeCentres(threshold);
    result->ClearCentres();
    QCOMPARE(Marked(result->GetCentres(), 0, 10), QList<int>{});
    QCOMPARE(Marked(result->GetPreviousCentres(), 0, 10), QList<int>{});
    QCOMPARE(result->GetCentreColumns(0).size(), size_t(0));
}

void TestMatchResult::releaseHandsTheMatrixBack()
{
    std::unique_ptr<MatchResult> result = Result({{0.9f, 0.1f, 0.95f}, {0.2f, 0.3f, 0.4f}}, {{1}, {1}});
    float** cells = result->GetScores();
    PatternsDataObject* pattern = result->GetPattern();
    // Releasing the scores also drops the centres and sets the row count to 0, but leaves the
    // pattern, which has its own release.
    QCOMPARE(result->ReleaseScores(), cells);
    QVERIFY(!result->GetScores());
    QVERIFY(!result->GetCentres());
    QCOMPARE(result->GetRows(), 0);
    result->ComputeCentres(0.5f); // nothing to scan
    QCOMPARE(result->GetPattern(), pattern);
    QCOMPARE(cells[0][2], 0.95f);
    // The caller owns the matrix now and gives the row count itself, since the result already
    // answers 0.
    TemplateMatcher::FreeResults(cells, 2);
    std::unique_ptr<PatternsDataObject> released(result->ReleasePattern());
    QCOMPARE(released.get(), pattern);
    QVERIFY(!result->GetPattern());
}

// Replacing, taking or dropping the result tells the views while the old
// result is still alive: a receiver reads the old cells (the sanitizer
// build would stop on a freed one) and already sees the new result.
void TestMatchResult::stateNotifiesBeforeFreeing()
{
    // On the heap so that reset() can destroy it in the middle of the test, while the lists the
    // receiver writes to are still there.
    auto state = std::make_unique<MatchResultState>();
    // The receiver needs this plain pointer: unique_ptr::reset() clears itself before it deletes,
    // so state is already null when the destructor signals.
    MatchResultState* s = state.get();
    float** shown = nullptr; // what a view shows: the cells it was last given
    QList<float> readAtChange;
    QList<MatchResult*> seen;
    // Reads the old cells first and only then asks for the new result, as a view does that still
    // shows the old one. If the old matrix were freed before the signal, the first read would
    // touch freed memory.
    QObject::connect(state.get(), &MatchResultState::ResultChanged, [&] {
        if (shown)
            readAtChange.append(shown[0][0]);
        seen.append(s->GetResult());
        shown = s->GetResult() ? s->GetResult()->GetScores() : nullptr;
    });

    // Nothing is shown yet, so this change records the new result but reads no old cell. That is
    // why the list of read values starts with 0.25 at the next change.
    state->SetResult(Result({{0.25f, 0.9f}}, {{1}}), 0.8f);
    MatchResult* first = state->GetResult();
    QCOMPARE(seen, QList<MatchResult*>{first});
    QCOMPARE(Marked(first->GetCentres(), 0, 2), QList<int>{1}); // scanned at 0.8
    QCOMPARE(state->GetThreshold(), 0.8f);

    // The threshold comes with the result and is applied to it at once: at 0.3 only the 0.5 in
    // column 0 is a centre.
    state->SetResult(Result({{0.5f, 0.1f}}, {{1}}), 0.3f);
    MatchResult* second = state->GetResult();
    QCOMPARE(seen.last(), second);
    QCOMPARE(readAtChange, QList<float>{0.25f});
    QCOMPARE(Marked(second->GetCentres(), 0, 2), QList<int>{0});

    std::unique_ptr<MatchResult> taken = state->TakeResult();
    QCOMPARE(taken.get(), second);
    QVERIFY(!state->GetResult());
    QCOMPARE(seen.last(), static_cast<MatchResult*>(nullptr));
    QCOMPARE(readAtChange.last(), 0.5f);
    QCOMPARE(taken->GetScores()[0][0], 0.5f); // handed over, not freed

    // Put back so that the state owns a result again when it is destroyed.
    state->SetResult(std::move(taken), 0.3f);
    const int changes = seen.size();
    state.reset(); // a state going away lets its views go first
    QCOMPARE(seen.size(), changes + 1);
    QCOMPARE(readAtChange.last(), 0.5f);
    // The receiver found no result during that last signal, so a view is left without a pointer
    // into the matrix about to be freed.
    QVERIFY(!shown);
}

void TestMatchResult::thresholdRescansTheCentres()
{
    MatchResultState state;
    int centreChanges = 0;
    int resultChanges = 0;
    connect(&state, &MatchResultState::CentresChanged, [&] { ++centreChanges; });
    connect(&state, &MatchResultState::ResultChanged, [&] { ++resultChanges; });
    state.SetThreshold(0.5f); // no result: nothing to scan, still told
    QCOMPARE(centreChanges, 1);
    // Setting a result scans it but raises only ResultChanged, so the centre count stays at 1
    // until the threshold moves.
    state.SetResult(Result({{0.6f, 0.0f, 0.0f, 0.9f}}, {{1}}), 0.5f);
    // The template has one value, so its half length is 0 and neighbours do not compete: 0.6 and
    // 0.9 both pass 0.5, and only 0.9 passes 0.7 further down.
    QCOMPARE(Marked(state.GetResult()->GetCentres(), 0, 4), (QList<int>{0, 3}));
    state.SetThreshold(0.7f);
    QCOMPARE(centreChanges, 2);
    QCOMPARE(state.GetThreshold(), 0.7f);
    QCOMPARE(Marked(state.GetResult()->GetCentres(), 0, 4), QList<int>{3});
    QCOMPARE(Marked(state.GetResult()->GetPreviousCentres(), 0, 4), (QList<int>{0, 3}));
    // A rescan changes the marks inside the same result, so views need not fetch a new one.
    QCOMPARE(resultChanges, 1);
}

void TestMatchResult::runnerGivesTheMatcherNumbers_data()
{
    QTest::addColumn<int>("algorithm");
    QTest::newRow("correlation, normalised after") << 0;
    QTest::newRow("normalized correlation, as scored") << 1;
}

// The runner's result is the masked search, normalised for "Correlation"
// only, and owns the pattern and the attribute map it was run with.
void TestMatchResult::runnerGivesTheMatcherNumbers()
{
    QFETCH(int, algorithm);
    SearchFixture f;
    const QHash<QString, int> map{{"x", 0}};
    // The direct search has a pattern of its own, because the runner takes ownership of the one it
    // is given.
    std::unique_ptr<PatternsDataObject> reference = Pattern({{9}, {5, 11}});
    TemplateMatcher matcher(f.data.get(), reference.get(), 0, algorithm);
    QVERIFY(matcher.Search(map, &f.cuts, CutSegment::UNLABELED));
    float** expected = matcher.GetResults();
    if (algorithm == 0) {
        float min = 0, max = 0;
        // Rescales the matrix in place; both its rows and all 200 columns go in. The normalized
        // correlation is compared as the matcher left it.
        TemplateMatcher::NormalizeResults(expected, 2, 200, &min, &max);
    }

    std::unique_ptr<PatternsDataObject> pattern = Pattern({{9}, {5, 11}});
    PatternsDataObject* raw = pattern.get();
    SearchRunner runner;
    SearchRunner::Request request;
    request.data = f.data.get();
    request.cuts = &f.cuts;
    request.searchState = CutSegment::UNLABELED;
    request.algorithm = algorithm;
    request.attributeMap = map;
    QList<int> segmentSteps;
    TemplateMatcher::SearchProgress progress;
    // Counts all three segments of the fixture, including the one that is not searched, from 0
    // before the first to 3 at the end.
    progress.segments = [&](int done, int) { segmentSteps.append(done); };
    std::unique_ptr<MatchResult> result = runner.Run(std::move(pattern), request, progress);
    QVERIFY(result);
    QCOMPARE(runner.GetError(), QString());
    QCOMPARE(segmentSteps, (QList<int>{0, 1, 2, 3}));
    QCOMPARE(result->GetPattern(), raw);
    QCOMPARE(result->GetAttributeMap(), map);
    QCOMPARE(result->GetRows(), 2);
    QCOMPARE(result->GetColumns(), 200);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 200; ++c)
            QCOMPARE(result->GetScores()[r][c], expected[r][c]);
    // Column 70 lies in the RESULT segment, which was not searched. It keeps the mask value even
    // for the algorithm whose scores are normalised afterwards.
    QCOMPARE(result->GetScores()[0][70], TemplateMatcher::MaskValue);
    // This matrix never went into a MatchResult, so the test frees it.
    TemplateMatcher::FreeResults(expected, 2);
}

// A run that fails hands out nothing and keeps the matcher's reason; the
// result a page shows stays shown.
void TestMatchResult::failedRunKeepsTheShownResult()
{
    SearchFixture f;
    MatchResultState state;
    state.SetResult(Result({{0.9f, 0.1f}}, {{1}}), 0.8f);
    MatchResult* shown = state.GetResult();
    int changes = 0;
    connect(&state, &MatchResultState::ResultChanged, [&] { ++changes; });

    SearchRunner runner;
    SearchRunner::Request request;
    request.data = f.data.get();
    request.algorithm = 1;
    // One collection with no templates in it, which is a different refusal from the missing
    // pattern below.
    std::unique_ptr<PatternsDataObject> empty = Pattern({{}});
    std::unique_ptr<MatchResult> result = runner.Run(std::move(empty), request);
    QVERIFY(!result);
    QCOMPARE(runner.GetError(), QString("The template collection at frequency factor 1 holds no templates."));
    QVERIFY(!runner.Run(nullptr, request));
    QCOMPARE(runner.GetError(), QString("There is no pattern to search for."));
    // Every failed run replaces the error text, so the runner can be used again and its message
    // belongs to the latest run.
    request.data = nullptr;
    QVERIFY(!runner.Run(Pattern({{3}}), request));
    QCOMPARE(runner.GetError(), QString("There is no data set to search."));
    // The runner does not touch the state; a result is shown only once someone passes it to
    // SetResult.
    QCOMPARE(state.GetResult(), shown);
    QCOMPARE(changes, 0);
}

void TestMatchResult::runnerTellsASearchOverASparseChannel_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<QString>("note");
    // A template of 9 rows has a window at columns 4 .. 3995 of 4,000.
    const QString none = "Template Search: none of the 3,992 rows has a score; the window of every row holds "
                         "missing samples (x has ";
    // Both algorithms must give the same note, since it depends on which windows are complete and
    // not on how they are scored.
    for (int algorithm : {0, 1}) {
        const QString form = algorithm == 0 ? ", correlation" : ", normalized correlation";
        QTest::newRow(qPrintable("clean" + form)) << "clean" << algorithm << QString();
        QTest::newRow(qPrintable("1 in 40" + form)) << "1 in 40" << algorithm << none + "a value on 1 row in 40).";
        // Any 9 neighbouring rows miss 4 or 5 samples when every other row has one, so although
        // half the channel is there no window is complete.
        QTest::newRow(qPrintable("every other row" + form))
            << "every other row" << algorithm << none + "a value on every other row).";
        QTest::newRow(qPrintable("none" + form)) << "none" << algorithm << none + "no value at all).";
        // Half the rows out in one stretch: every window beside it scores.
        QTest::newRow(qPrintable("an outage" + form)) << "an outage" << algorithm << QString();
    }
}

// A search over a channel whose windows nearly all hold a missing sample
// hands its result over, and says how many rows it could score and why.
void TestMatchResult::runnerTellsASearchOverASparseChannel()
{
    QFETCH(QString, layout);
    QFETCH(int, algorithm);
    QFETCH(QString, note);
    std::vector<double> x(4000);
    for (int i = 0; i < 4000; ++i) {
        // In the outage rows 1000 .. 2999 are missing. Windows centred on 4 .. 995 and 3004 ..
        // 3995 are complete, 992 on either side, so the search is useful and the note stays empty.
        const bool has = layout == "1 in 40" ? i % 40 == 0
                         : layout == "every other row" ? i % 2 == 0
                         : layout == "none"            ? false
                         : layout == "an outage"       ? i < 1000 || i >= 3000
                                                       : true;
        // NaN marks a missing sample.
        x[size_t(i)] = has ? std::sin(0.37 * i) + 0.1 * (i % 13) : std::nan("");
    }
    std::unique_ptr<DataSet> data = TestSupport::MakeColumnDataSet({"x"}, {x});
    SearchRunner runner;
    SearchRunner::Request request;
    request.data = data.get();
    request.algorithm = algorithm;
    request.attributeMap = {{"x", 0}};
    std::unique_ptr<MatchResult> result = runner.Run(Pattern({{9}}), request);
    // A result must come back even when no row has a score; the runner's error is printed if it
    // does not.
    QVERIFY2(result, qPrintable(runner.GetError()));
    QCOMPARE(result->GetColumns(), 4000);
    QCOMPARE(runner.GetCoverageNote(), note);
}

// The class with Q_OBJECT is declared in this source file, so its generated meta-object code is
// included below, after the declaration.
KELVORA_TEST_MAIN(TestMatchResult)
#include "tst_matchresult.moc"
