#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "DataMiningTools/TemplateMatcher/templatematcher.h"
#include "templatebuilder.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <omp.h>
#include <random>
#include <vector>

namespace {

using Values = std::vector<double>;

SignalTemplateDataObject* MatcherTemplate(const QString& attribute, const Values& values)
{
    return TemplateBuilder::Make(attribute, values);
}

// One template collection per entry, frequency factors 1, 2, 3, ...
std::unique_ptr<PatternsDataObject>
MatcherPattern(const std::vector<std::vector<SignalTemplateDataObject*>>& collections)
{
    auto pattern = std::make_unique<PatternsDataObject>();
    pattern->SetName(QStringLiteral("gallop"));
    double factor = 1.0;
    for (const auto& templates : collections) {
        auto* collection = new SignalTemplateCollectionDataObject();
        collection->SetFrequencyFactor(factor++);
        for (SignalTemplateDataObject* signal : templates)
            collection->AddSignal(signal);
        pattern->AddSignalCollection(collection);
    }
    return pattern;
}

// Attributes "a", "b", ... holding the given columns.
std::unique_ptr<DataSet> Data(std::vector<Values> columns)
{
    auto data = std::make_unique<DataSet>();
    QStringList names;
    auto* types = new QList<AttributeType>();
    for (size_t i = 0; i < columns.size(); ++i) {
        names << QString(QChar('a' + static_cast<int>(i)));
        types->append(Other);
    }
    data->SetAttributeNames(new QStringList(names));
    data->SetAttributeTypes(types);
    data->SetAttributeCount(static_cast<int>(columns.size()));
    data->AdoptColumns(std::move(columns));
    return data;
}

Values MatcherNoise(int n, unsigned seed, double offset = 0.0, double spread = 1.0)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(offset, spread);
    Values v(static_cast<size_t>(n));
    for (double& x : v)
        x = noise(random);
    return v;
}

// Holds a matrix taken from a matcher and frees it.
struct Matrix
{
    float** cells = nullptr;
    int rows = 0;
    int columns = 0;
    explicit Matrix(const TemplateMatcher& matcher)
        : cells(matcher.GetResults())
        , rows(matcher.GetResultRows())
        , columns(matcher.GetResultColumns())
    {
    }
    ~Matrix() { TemplateMatcher::FreeResults(cells, rows); }
    float at(int r, int c) const { return cells[r][c]; }
};

// The plain correlation as the score alignment defines it, summed directly:
// the score of column c, and whether c has a window.
double DirectScore(const Values& x, const Values& t, int c, bool* hasWindow = nullptr, double* scale = nullptr)
{
    const int n = static_cast<int>(x.size()), m = static_cast<int>(t.size());
    const int h = (m - 1) / 2;
    const bool has = m <= n && c >= h && c <= n - 1 - m / 2;
    if (hasWindow)
        *hasWindow = has;
    double sum = 0.0, magnitude = 0.0;
    if (has) {
        for (int j = 0; j < m; ++j) {
            sum += t[static_cast<size_t>(j)] * x[static_cast<size_t>(c - h + j)];
            magnitude += std::abs(t[static_cast<size_t>(j)] * x[static_cast<size_t>(c - h + j)]);
        }
    }
    if (scale)
        *scale = magnitude;
    return sum;
}

// The normalised correlation written out directly: per window, the Pearson
// correlation of the template with the window's rows (each about its own
// mean, population spreads), summed in two passes; NaN where the window's
// spread is below 1e-10 of its mean (no score), 0 where no window fits.
Values DirectNormalizedExact(const Values& x, const Values& t)
{
    const int n = static_cast<int>(x.size()), m = static_cast<int>(t.size());
    const int h = (m - 1) / 2;
    double tm = 0.0;
    for (double v : t)
        tm += v;
    tm /= m;
    double tv = 0.0;
    for (double v : t)
        tv += (v - tm) * (v - tm);
    Values scores(static_cast<size_t>(n), 0.0);
    for (int c = h; c < n - m / 2; ++c) {
        const double* w = x.data() + c - h;
        double mean = 0.0;
        for (int j = 0; j < m; ++j)
            mean += w[j];
        mean /= m;
        double numerator = 0.0, squares = 0.0;
        for (int j = 0; j < m; ++j) {
            numerator += (t[static_cast<size_t>(j)] - tm) * (w[j] - mean);
            squares += (w[j] - mean) * (w[j] - mean);
        }
        const double spread = std::sqrt(squares / m);
        scores[static_cast<size_t>(c)] =
            spread > 1e-10 * std::abs(mean) ? numerator / std::sqrt(squares * tv) : std::nan("");
    }
    return scores;
}

std::vector<float> DirectNormalized(const Values& x, const Values& t)
{
    const Values exact = DirectNormalizedExact(x, t);
    return std::vector<float>(exact.begin(), exact.end());
}

// The rows whose values a score at column c reads, [first, last): the
// template's window, rows c - h .. c - h + m - 1, for both algorithms.
std::pair<int, int> RowsRead(int c, int m)
{
    const int h = (m - 1) / 2;
    return {c - h, c - h + m};
}

} // namespace

class TestTemplateMatcher : public QObject
{
    Q_OBJECT
private slots:
    void algorithmNames();
    void scoreAlignment_data();
    void scoreAlignment();
    void tinyInputs_data();
    void tinyInputs();
    void onlyWindowColumnsAreWritten();
    void templateOfOneValue();
    void collectionAveragesClippedScores();
    void attributeMap();
    void plainCorrelationMatchesDirectSums_data();
    void plainCorrelationMatchesDirectSums();
    void normalizedCorrelationMatchesDirectForm_data();
    void normalizedCorrelationMatchesDirectForm();
    void normalizedCorrelationIsPearsonOnPeriodicData();
    void normalizedCorrelationOfFlatWindowsAndTemplates();
    void loudImpactLeavesSoundScores();
    void rowRangeIsSearchedOnItsOwn();
    void resultsDoNotDependOnThreads();
    void missingSamplesLeaveOnlyTheirWindows_data();
    void missingSamplesLeaveOnlyTheirWindows();
    void gapBeforeAnExactMatch_data();
    void gapBeforeAnExactMatch();
    void quietRestsBesideMovement_data();
    void quietRestsBesideMovement();
    void failures_data();
    void failures();
    void progressIsReportedPerTemplate();
    void cancelStopsTheSearch_data();
    void cancelStopsTheSearch();
    void normalizeResults();
    void normalizeEqualAndMaskedMatrices();
    void normalizeWithGivenRange();
    void maskColumnsIsClipped();
    void positionByPositionForms();
};

void TestTemplateMatcher::algorithmNames()
{
    QCOMPARE(TemplateMatcher::GetAlgorithmName(0), QStringLiteral("Correlation"));
    QCOMPARE(TemplateMatcher::GetAlgorithmName(1), QStringLiteral("Normalized Correlation"));
    QCOMPARE(TemplateMatcher::GetAlgorithmName(2), QString());
    TemplateMatcher matcher(nullptr, nullptr, 0, 1);
    QCOMPARE(matcher.GetError(), QStringLiteral("N/A"));
    QVERIFY(!matcher.GetResults());
}

void TestTemplateMatcher::scoreAlignment_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("hot");         // the one row holding 1
    QTest::addColumn<int>("firstColumn"); // columns with a window
    QTest::addColumn<int>("lastColumn");

    // m = 4, n = 10: columns 1 .. 7 have windows; column 1 compares rows 0 .. 3.
    QTest::newRow("even template") << 10 << 4 << 0 << 1 << 7;
    QTest::newRow("even template, later row") << 10 << 4 << 6 << 1 << 7;
    // m = 5: column 2 compares rows 0 .. 4.
    QTest::newRow("odd template") << 10 << 5 << 0 << 2 << 7;
    QTest::newRow("odd template, last row") << 10 << 5 << 9 << 2 << 7;
    // m = n: one score, at column (m - 1) / 2.
    QTest::newRow("as long as the data") << 10 << 10 << 3 << 4 << 4;
    QTest::newRow("odd, as long as the data") << 9 << 9 << 8 << 4 << 4;
    QTest::newRow("template of one") << 6 << 1 << 2 << 0 << 5;
    // A pattern whose only template is longer than the data: see failures().
}

void TestTemplateMatcher::scoreAlignment()
{
    QFETCH(int, n);
    QFETCH(int, m);
    QFETCH(int, hot);
    QFETCH(int, firstColumn);
    QFETCH(int, lastColumn);
    // A single 1 in the data picks out the template value laid over it, so
    // each score shows which rows its window covers.
    Values x(static_cast<size_t>(n), 0.0);
    x[static_cast<size_t>(hot)] = 1.0;
    Values t(static_cast<size_t>(m));
    for (int j = 0; j < m; ++j)
        t[static_cast<size_t>(j)] = 10 + j;
    auto data = Data({x});
    auto pattern = MatcherPattern({{MatcherTemplate("a", t)}});
    TemplateMatcher matcher(data.get(), pattern.get(), 0, 0);
    QVERIFY(matcher.Convolve({}));
    Matrix result(matcher);
    QCOMPARE(result.rows, 1);
    QCOMPARE(result.columns, n);
    const int h = (m - 1) / 2;
    for (int c = 0; c < n; ++c) {
        float expected = 0.0f;
        if (c >= firstColumn && c <= lastColumn) {
            const int j = hot - (c - h); // the template value over the hot row
            if (j >= 0 && j < m)
                expected = static_cast<float>(t[static_cast<size_t>(j)]);
        }
        if (c < firstColumn || c > lastColumn)
            QCOMPARE(result.at(0, c), 0.0f); // no window: exactly 0
        else
            QVERIFY2(std::abs(result.at(0, c) - expected) < 1e-5f,
                     qPrintable(QString("column %1: %2 instead of %3").arg(c).arg(result.at(0, c)).arg(expected)));
    }
}

void TestTemplateMatcher::tinyInputs_data()
{
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<Values>("x");
    QTest::addColumn<Values>("t");
    QTest::addColumn<Values>("expected"); // per column; NaN: no window there; infinity: no score

    const double none = std::nan("");
    const Values x{1, 4, 2, 8, 5, 7, 3, 6};
    // h = 1: column c lays 1, 0, -1 over rows c - 1 .. c + 1.
    QTest::newRow("plain, odd template") << 0 << x << Values{1, 0, -1} << Values{none, -1, -4, -3, 1, 2, 1, none};
    // h = 1, one row further after the column than before it: rows c - 1 .. c + 2.
    QTest::newRow("plain, even template")
        << 0 << x << Values{1, 2, 3, 4} << Values{none, 47, 52, 61, 51, 52, none, none};
    QTest::newRow("plain, as long as the data")
        << 0 << x << Values{1, 2, 3, 4, 5, 6, 7, 8} << Values{none, none, none, 183, none, none, none, none};
    QTest::newRow("plain, one value") << 0 << x << Values{-2} << Values{-2, -8, -4, -16, -10, -14, -6, -12};
    // m = 2, h = 0: the Pearson correlation of two rows with 0, 2 is the sign
    // of their change; rows 3, 3 have no spread and no score.
    const double noScore = std::numeric_limits<double>::infinity();
    QTest::newRow("normalised, even template")
        << 1 << Values{1, 3, 3, 1, 5} << Values{0, 2} << Values{1, noScore, -1, 1, none};
    // m = 3, h = 1: column c correlates rows c - 1 .. c + 1 with 1, 2, 6.
    // Column 1: rows 2, 0, 4 about their mean 2 against -2, -1, 3 about 3:
    // 8 / sqrt(8 * 14).
    QTest::newRow("normalised, odd template")
        << 1 << Values{2, 0, 4, 1, 3, 8} << Values{1, 2, 6}
        << Values{none, 0.7559289460184544, -0.09078412990032032, 0.0, 0.9958705948858224, none};
}

void TestTemplateMatcher::tinyInputs()
{
    QFETCH(int, algorithm);
    QFETCH(Values, x);
    QFETCH(Values, t);
    QFETCH(Values, expected);
    const int n = static_cast<int>(x.size());
    auto data = Data({x});
    std::unique_ptr<SignalTemplateDataObject> signal(MatcherTemplate("a", t));
    TemplateMatcher matcher(data.get(), nullptr, 0, algorithm);
    std::vector<float> scores(static_cast<size_t>(n), 99.0f);
    if (algorithm == 0)
        QVERIFY(matcher.fastCorrelation(data.get(), signal.get(), 0, scores.data(), 0, n, 0));
    else
        QVERIFY(matcher.fastNormalizedRunningCorrelation(data.get(), signal.get(), 0, scores.data(), 0, n));
    // The engine's matrix: the clipped scores, 0 where no window fits.
    auto pattern = MatcherPattern({{MatcherTemplate("a", t)}});
    TemplateMatcher engine(data.get(), pattern.get(), 0, algorithm);
    QVERIFY(engine.Convolve({}));
    Matrix result(engine);
    for (int c = 0; c < n; ++c) {
        const double e = expected[static_cast<size_t>(c)];
        const float got = scores[static_cast<size_t>(c)];
        if (std::isnan(e)) {
            QCOMPARE(got, 99.0f);
            QCOMPARE(result.at(0, c), 0.0f);
        } else if (std::isinf(e)) {
            QVERIFY(std::isnan(got));
            QVERIFY(std::isnan(result.at(0, c)));
        } else if (algorithm == 0) {
            // Whole numbers: the transforms' rounding vanishes in single precision.
            QCOMPARE(got, static_cast<float>(e));
            QCOMPARE(result.at(0, c), std::max(0.0f, static_cast<float>(e)));
        } else {
            // Within 1e-9 of the exact value before the one rounding to single precision.
            const double bound = 1e-9 + std::abs(e) * 0.5 * FLT_EPSILON;
            QVERIFY2(std::abs(got - e) <= bound,
                     qPrintable(QString("column %1: %2 instead of %3").arg(c).arg(got).arg(e)));
            QVERIFY(std::abs(result.at(0, c) - std::max(0.0, e)) <= bound);
        }
    }
}

void TestTemplateMatcher::onlyWindowColumnsAreWritten()
{
    const Values x = MatcherNoise(50, 1);
    auto data = Data({x});
    std::unique_ptr<SignalTemplateDataObject> signal(MatcherTemplate("a", MatcherNoise(8, 2)));
    TemplateMatcher matcher(data.get(), nullptr, 0, 0);
    for (int algorithm = 0; algorithm < 2; ++algorithm) {
        std::vector<float> scores(50, 99.0f);
        if (algorithm == 0)
            QVERIFY(matcher.fastCorrelation(data.get(), signal.get(), 0, scores.data(), 0, 50, 0));
        else
            QVERIFY(matcher.fastNormalizedRunningCorrelation(data.get(), signal.get(), 0, scores.data(), 0, 50));
        for (int c = 0; c < 50; ++c) {
            const bool window = c >= 3 && c <= 45; // h = 3, n - 1 - m / 2 = 45
            QCOMPARE(scores[static_cast<size_t>(c)] == 99.0f, !window);
        }
    }
    // convolveFast: out[i - m / 2] for i = m - 1 .. n - 1.
    std::vector<float> out(50, 99.0f);
    QVERIFY(matcher.convolveFast(x.data(), 50, signal->GetData(), 8, out.data()));
    QCOMPARE(out[2], 99.0f);
    QVERIFY(out[3] != 99.0f);
    QVERIFY(out[45] != 99.0f);
    QCOMPARE(out[46], 99.0f);
    QVERIFY(!matcher.convolveFast(x.data(), 7, signal->GetData(), 8, out.data()));
    // A template longer than the rows is refused, not read past the data.
    std::vector<float> scores(7, 99.0f);
    QVERIFY(!matcher.fastNormalizedRunningCorrelation(data.get(), signal.get(), 0, scores.data(), 43, 50));
    QCOMPARE(matcher.GetError(), QStringLiteral("The template of 8 values is longer than the 7 rows searched."));
    QVERIFY(!matcher.fastCorrelation(data.get(), signal.get(), 0, scores.data(), 43, 50, 0));
    QCOMPARE(scores, std::vector<float>(7, 99.0f));
}

void TestTemplateMatcher::templateOfOneValue()
{
    // Column t scores value(t) times the template's one value.
    const Values x = MatcherNoise(3000, 5, 2.0);
    auto data = Data({x});
    std::unique_ptr<SignalTemplateDataObject> signal(MatcherTemplate("a", {-1.75}));
    TemplateMatcher matcher(data.get(), nullptr, 0, 0);
    std::vector<float> scores(3000, 0.0f);
    QVERIFY(matcher.fastCorrelation(data.get(), signal.get(), 0, scores.data(), 0, 3000, 0));
    for (int c = 0; c < 3000; ++c) {
        const float expected = static_cast<float>(x[static_cast<size_t>(c)] * -1.75);
        QVERIFY(std::abs(scores[static_cast<size_t>(c)] - expected) <= 1e-6f * std::abs(expected) + 1e-12f);
    }
}

void TestTemplateMatcher::collectionAveragesClippedScores()
{
    // Three templates, one longer than the data: each cell is the sum of the
    // other two templates' clipped scores divided by 3.
    const Values a = MatcherNoise(40, 7), b = MatcherNoise(40, 8);
    const Values t1 = MatcherNoise(5, 9), t2 = MatcherNoise(6, 10), tooLong = MatcherNoise(41, 11);
    auto data = Data({a, b});
    auto pattern =
        MatcherPattern({{MatcherTemplate("a", t1), MatcherTemplate("b", t2), MatcherTemplate("a", tooLong)}});
    TemplateMatcher matcher(data.get(), pattern.get(), 0, 0);
    QVERIFY(matcher.Convolve({{"a", 0}, {"b", 1}}));
    Matrix result(matcher);
    bool sawClipped = false;
    for (int c = 0; c < 40; ++c) {
        double scale1 = 0, scale2 = 0;
        const double s1 = DirectScore(a, t1, c, nullptr, &scale1);
        const double s2 = DirectScore(b, t2, c, nullptr, &scale2);
        sawClipped = sawClipped || s1 < 0 || s2 < 0;
        const float expected = (std::max(0.0f, static_cast<float>(s1)) + std::max(0.0f, static_cast<float>(s2))) / 3.0f;
        QVERIFY(std::abs(result.at(0, c) - expected) <= 1e-6 * (scale1 + scale2) + 1e-6);
        QVERIFY(result.at(0, c) >= 0.0f);
    }
    QVERIFY(sawClipped);
}

void TestTemplateMatcher::attributeMap()
{
    const Values a = MatcherNoise(30, 12), b = MatcherNoise(30, 13);
    const Values tb = MatcherNoise(4, 14), tz = MatcherNoise(3, 15);
    auto data = Data({a, b});
    auto expect = [&](const QHash<QString, int>& map, const Values* forB, const Values* forZ) {
        auto pattern = MatcherPattern({{MatcherTemplate("b", tb), MatcherTemplate("zz", tz)}});
        TemplateMatcher matcher(data.get(), pattern.get(), 0, 0);
        QVERIFY(matcher.Convolve(map));
        Matrix result(matcher);
        for (int c = 0; c < 30; ++c) {
            float sum = 0.0f;
            if (forB)
                sum += std::max(0.0f, static_cast<float>(DirectScore(*forB, tb, c)));
            if (forZ)
                sum += std::max(0.0f, static_cast<float>(DirectScore(*forZ, tz, c)));
            QVERIFY2(std::abs(result.at(0, c) - sum / 2.0f) < 1e-5f, qPrintable(QString::number(c)));
        }
    };
    // An empty map searches attribute 0 for every template.
    expect({}, &a, &a);
    // A name the map does not hold reads attribute 0.
    expect({{"b", 1}}, &b, &a);
    // A negative index skips the template, which still counts in the mean.
    expect({{"b", 1}, {"zz", -1}}, &b, nullptr);
    expect({{"b", -1}, {"zz", 1}}, nullptr, &b);
}

void TestTemplateMatcher::plainCorrelationMatchesDirectSums_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("m");
    QTest::addColumn<double>("offset");
    QTest::newRow("short data") << 50 << 7 << 0.0;
    QTest::newRow("even template") << 20000 << 100 << 0.0;
    QTest::newRow("odd template") << 20001 << 33 << 0.0;
    QTest::newRow("long template") << 9000 << 400 << 0.0;
    QTest::newRow("offset data") << 12000 << 64 << 1013.0;
}

void TestTemplateMatcher::plainCorrelationMatchesDirectSums()
{
    QFETCH(int, n);
    QFETCH(int, m);
    QFETCH(double, offset);
    const Values x = MatcherNoise(n, static_cast<unsigned>(n), offset);
    const Values t = MatcherNoise(m, static_cast<unsigned>(m));
    auto data = Data({x});
    std::unique_ptr<SignalTemplateDataObject> signal(MatcherTemplate("a", t));
    TemplateMatcher matcher(data.get(), nullptr, 0, 0);
    std::vector<float> scores(static_cast<size_t>(n), 0.0f);
    QVERIFY(matcher.fastCorrelation(data.get(), signal.get(), 0, scores.data(), 0, n, 0));
    for (int c = 0; c < n; ++c) {
        bool has = false;
        double scale = 0.0;
        const double direct = DirectScore(x, t, c, &has, &scale);
        const float got = scores[static_cast<size_t>(c)];
        // One rounding to single precision apart at most.
        if (std::abs(got - static_cast<float>(direct)) > 1e-9 * scale + 1.2e-7 * std::abs(direct))
            QFAIL(qPrintable(QString("column %1: %2 instead of %3").arg(c).arg(got).arg(direct)));
    }
}

void TestTemplateMatcher::normalizedCorrelationMatchesDirectForm_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("m");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("templateOffset");
    QTest::addColumn<double>("templateSpread");
    QTest::newRow("short data") << 40 << 9 << 0.0 << 0.0 << 1.0;
    QTest::newRow("data barely longer") << 65 << 64 << 0.0 << 0.0 << 1.0;
    QTest::newRow("as long as the data") << 31 << 31 << 0.0 << 0.0 << 1.0;
    QTest::newRow("even template") << 15000 << 64 << 0.0 << 0.0 << 1.0;
    QTest::newRow("odd template") << 15001 << 201 << 0.0 << 0.0 << 1.0;
    QTest::newRow("many stretches of blocks") << 70001 << 33 << 0.0 << 0.0 << 1.0;
    QTest::newRow("long template") << 9000 << 400 << 0.0 << 0.0 << 1.0;
    QTest::newRow("pressure-like") << 12000 << 80 << 1013.0 << 0.0 << 1.0;
    // A template of small changes on a large level: its mean must not be
    // rounded to single precision, or the scores leave [-1, 1].
    QTest::newRow("template far from zero") << 12000 << 80 << 1013.0 << 1013.25 << 0.002;
}

void TestTemplateMatcher::normalizedCorrelationMatchesDirectForm()
{
    QFETCH(int, n);
    QFETCH(int, m);
    QFETCH(double, offset);
    QFETCH(double, templateOffset);
    QFETCH(double, templateSpread);
    // Data with slow trends and noise, so running means vary along the data.
    Values x = MatcherNoise(n, static_cast<unsigned>(n + 1), offset, 0.5);
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t>(i)] += 3.0 * std::sin(i / 37.0);
    const Values t = MatcherNoise(m, static_cast<unsigned>(m + 1), templateOffset, templateSpread);
    // The template's shape appears in the data twice, so some scores are near 1.
    for (int copy : {n / 3, 2 * n / 3}) {
        if (copy + m > n)
            break;
        for (int j = 0; j < m; ++j)
            x[static_cast<size_t>(copy + j)] = offset + (t[static_cast<size_t>(j)] - templateOffset) / templateSpread;
    }
    auto data = Data({x});
    auto pattern = MatcherPattern({{MatcherTemplate("a", t)}});
    TemplateMatcher matcher(data.get(), pattern.get(), 0, 1);
    QVERIFY(matcher.Convolve({}));
    Matrix result(matcher);
    const Values direct = DirectNormalizedExact(x, t);
    for (int c = 0; c < n; ++c) {
        // 1e-9 of the direct form in double, then one rounding to single precision.
        const double expected = std::max(0.0, direct[static_cast<size_t>(c)]);
        if (std::isnan(direct[static_cast<size_t>(c)])
                ? !std::isnan(result.at(0, c))
                : !(std::abs(result.at(0, c) - expected) <= 1e-9 + 0.5 * FLT_EPSILON * expected))
            QFAIL(qPrintable(QString("column %1: %2 instead of %3")
                                 .arg(c)
                                 .arg(result.at(0, c), 0, 'g', 9)
                                 .arg(expected, 0, 'g', 17)));
        QVERIFY(result.at(0, c) <= 1.000001f);
    }
    if (n > 3 * m) {
        // The copies are the template's shape: they score 1.
        const int h = (m - 1) / 2;
        QVERIFY(std::abs(result.at(0, n / 3 + h) - 1.0f) <= 1e-6f);
    }
}

void TestTemplateMatcher::normalizedCorrelationIsPearsonOnPeriodicData()
{
    // Data of period m: every score is the Pearson correlation of the
    // template with the window.
    const int m = 20, n = 400;
    Values x(n);
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t>(i)] = 5.0 + std::sin(2 * M_PI * i / m) + 0.5 * std::cos(6 * M_PI * i / m);
    Values t(m);
    for (int j = 0; j < m; ++j)
        t[static_cast<size_t>(j)] = 2.0 * x[static_cast<size_t>(j + 3)] + 1.0; // one period, scaled and shifted
    auto data = Data({x});
    std::unique_ptr<SignalTemplateDataObject> signal(MatcherTemplate("a", t));
    TemplateMatcher matcher(data.get(), nullptr, 0, 1);
    std::vector<float> scores(n, 0.0f);
    QVERIFY(matcher.fastNormalizedRunningCorrelation(data.get(), signal.get(), 0, scores.data(), 0, n));
    const int h = (m - 1) / 2;
    // Columns whose window rows all have a running mean.
    for (int c = 2 * h; c + m / 2 < n - m / 2; ++c) {
        const double* w = x.data() + c - h;
        double wm = 0, tm = 0;
        for (int j = 0; j < m; ++j) {
            wm += w[j];
            tm += t[static_cast<size_t>(j)];
        }
        wm /= m;
        tm /= m;
        double cov = 0, vw = 0, vt = 0;
        for (int j = 0; j < m; ++j) {
            cov += (w[j] - wm) * (t[static_cast<size_t>(j)] - tm);
            vw += (w[j] - wm) * (w[j] - wm);
            vt += (t[static_cast<size_t>(j)] - tm) * (t[static_cast<size_t>(j)] - tm);
        }
        const double pearson = cov / std::sqrt(vw * vt);
        QVERIFY2(std::abs(scores[static_cast<size_t>(c)] - pearson) < 1e-5, qPrintable(QString::number(c)));
    }
    // The template's own period (rows 3 .. 22, and every m rows on) matches perfectly.
    QVERIFY(std::abs(scores[static_cast<size_t>(43 + h)] - 1.0f) < 1e-5f);
}

void TestTemplateMatcher::normalizedCorrelationOfFlatWindowsAndTemplates()
{
    // Rows 0 .. 29 constant, then noise: windows without spread have no
    // score.
    Values x(60, 4.0);
    const Values noise = MatcherNoise(30, 16);
    std::copy(noise.begin(), noise.end(), x.begin() + 30);
    auto data = Data({x});
    std::unique_ptr<SignalTemplateDataObject> signal(MatcherTemplate("a", {1, 3, 2, 5, 4}));
    TemplateMatcher matcher(data.get(), nullptr, 0, 1);
    std::vector<float> scores(60, 99.0f);
    QVERIFY(matcher.fastNormalizedRunningCorrelation(data.get(), signal.get(), 0, scores.data(), 0, 60));
    // Windows of columns 2 .. 27 lie in the flat part.
    for (int c = 2; c < 60 - 2; ++c)
        QCOMPARE(std::isnan(scores[static_cast<size_t>(c)]), c <= 27);

    // A constant template (standard deviation 0) scores 0 everywhere.
    std::unique_ptr<SignalTemplateDataObject> flat(MatcherTemplate("a", Values(6, 0.1)));
    std::vector<float> flatScores(60, 99.0f);
    QVERIFY(matcher.fastNormalizedRunningCorrelation(data.get(), flat.get(), 0, flatScores.data(), 0, 60));
    for (int c = 2; c < 57; ++c)
        QCOMPARE(flatScores[static_cast<size_t>(c)], 0.0f);
    auto pattern = MatcherPattern({{MatcherTemplate("a", Values(6, 0.1))}});
    TemplateMatcher engine(data.get(), pattern.get(), 0, 1);
    QVERIFY(engine.Convolve({}));
    Matrix result(engine);
    for (int c = 0; c < 60; ++c)
        QCOMPARE(result.at(0, c), 0.0f);
}

void TestTemplateMatcher::loudImpactLeavesSoundScores()
{
    // Quiet data with one loud impact: the scores after it must be the same
    // as if the running sums had never seen it.
    const int n = 60000, m = 64;
    Values x = MatcherNoise(n, 17, 0.0, 0.005);
    for (int i = 1000; i < 1064; ++i)
        x[static_cast<size_t>(i)] += 500.0;
    const Values t = MatcherNoise(m, 18);
    auto data = Data({x});
    std::unique_ptr<SignalTemplateDataObject> signal(MatcherTemplate("a", t));
    TemplateMatcher matcher(data.get(), nullptr, 0, 1);
    std::vector<float> scores(static_cast<size_t>(n), 0.0f);
    QVERIFY(matcher.fastNormalizedRunningCorrelation(data.get(), signal.get(), 0, scores.data(), 0, n));
    Values tail(x.begin() + 2000, x.end());
    const std::vector<float> quiet = DirectNormalized(tail, t);
    for (int c = 0; c < n; ++c) {
        const float s = scores[static_cast<size_t>(c)];
        QVERIFY(std::isfinite(s));
        QVERIFY(std::abs(s) <= 1.000001f);
        // Far past the impact, the scores equal those of the quiet data alone.
        if (c >= 2000 + m && c < n - m)
            QVERIFY2(std::abs(s - quiet[static_cast<size_t>(c - 2000)]) <= 2e-6f, qPrintable(QString::number(c)));
    }
}

void TestTemplateMatcher::rowRangeIsSearchedOnItsOwn()
{
    const Values x = MatcherNoise(300, 19, 1.0);
    const Values t = MatcherNoise(12, 20);
    auto data = Data({x});
    const Values slice(x.begin() + 40, x.begin() + 250);
    auto sliced = Data({slice});
    for (int algorithm = 0; algorithm < 2; ++algorithm) {
        auto pattern = MatcherPattern({{MatcherTemplate("a", t)}});
        TemplateMatcher whole(data.get(), pattern.get(), 0, algorithm);
        QVERIFY(whole.Convolve(40, 250, {}));
        Matrix range(whole);
        QCOMPARE(range.columns, 210);
        TemplateMatcher alone(sliced.get(), pattern.get(), 0, algorithm);
        QVERIFY(alone.Convolve({}));
        Matrix expected(alone);
        for (int c = 0; c < 210; ++c)
            QCOMPARE(range.at(0, c), expected.at(0, c));
    }
}

void TestTemplateMatcher::resultsDoNotDependOnThreads()
{
    const int n = 150000;
    auto data = Data({MatcherNoise(n, 21), MatcherNoise(n, 22, 9.81)});
    const int threads = omp_get_max_threads();
    for (int algorithm = 0; algorithm < 2; ++algorithm) {
        auto pattern = MatcherPattern(
            {{MatcherTemplate("a", MatcherNoise(33, 23)), MatcherTemplate("b", MatcherNoise(33, 24))},
             {MatcherTemplate("a", MatcherNoise(130, 25)), MatcherTemplate("b", MatcherNoise(130, 26))}});
        omp_set_num_threads(1);
        TemplateMatcher single(data.get(), pattern.get(), 0, algorithm);
        QVERIFY(single.Convolve({{"a", 0}, {"b", 1}}));
        Matrix one(single);
        omp_set_num_threads(4);
        TemplateMatcher parallel(data.get(), pattern.get(), 0, algorithm);
        QVERIFY(parallel.Convolve({{"a", 0}, {"b", 1}}));
        Matrix four(parallel);
        omp_set_num_threads(threads);
        for (int r = 0; r < 2; ++r)
            QVERIFY(std::memcmp(one.cells[r], four.cells[r], sizeof(float) * n) == 0);
    }
}

void TestTemplateMatcher::missingSamplesLeaveOnlyTheirWindows_data()
{
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<QString>("layout");
    for (int algorithm : {0, 1})
        for (const char* layout : {"scattered", "run", "first", "last", "whole column"})
            QTest::addRow("%s, %s", algorithm == 0 ? "plain" : "normalised", layout) << algorithm << QString(layout);
}

// A missing sample takes away exactly the scores whose windows hold it; every
// other score is the one the same search gives on the data with the values
// there, to rounding. Row 0 holds a template of each column, so a missing
// sample of "a" takes its cells; row 1 searches "b" alone and keeps them all.
void TestTemplateMatcher::missingSamplesLeaveOnlyTheirWindows()
{
    QFETCH(int, algorithm);
    QFETCH(QString, layout);
    const int n = 6000;
    Values a = MatcherNoise(n, 31, 2.0);
    const Values b = MatcherNoise(n, 32, -1.0);
    for (int i = 0; i < n; ++i)
        a[static_cast<size_t>(i)] += 3.0 * std::sin(i / 41.0);
    std::vector<int> gaps;
    if (layout == "scattered")
        gaps = {700, 2500, 2530, 5100};
    else if (layout == "run")
        for (int i = 3000; i < 3090; ++i)
            gaps.push_back(i);
    else if (layout == "first")
        gaps = {0};
    else if (layout == "last")
        gaps = {n - 1};
    else
        for (int i = 0; i < n; ++i)
            gaps.push_back(i);
    Values gapped = a;
    for (int g : gaps)
        gapped[static_cast<size_t>(g)] = std::nan("");
    const Values ta = MatcherNoise(41, 33), tb = MatcherNoise(24, 34);
    auto search = [&](const Values& column, Matrix** out) {
        auto data = Data({column, b});
        auto pattern =
            MatcherPattern({{MatcherTemplate("a", ta), MatcherTemplate("b", tb)}, {MatcherTemplate("b", tb)}});
        TemplateMatcher matcher(data.get(), pattern.get(), 0, algorithm);
        QVERIFY2(matcher.Convolve({{"a", 0}, {"b", 1}}), qPrintable(matcher.GetError()));
        *out = new Matrix(matcher);
    };
    Matrix* cleanResult = nullptr;
    Matrix* gappedResult = nullptr;
    search(a, &cleanResult);
    search(gapped, &gappedResult);
    std::unique_ptr<Matrix> clean(cleanResult), result(gappedResult);
    QVERIFY(clean && result);

    // Missing samples among rows [0, i): whether rows [first, last) hold one.
    std::vector<int> before(static_cast<size_t>(n) + 1, 0);
    for (int g : gaps)
        before[static_cast<size_t>(g) + 1] = 1;
    for (int i = 0; i < n; ++i)
        before[static_cast<size_t>(i) + 1] += before[static_cast<size_t>(i)];
    int taken = 0;
    const int h = (41 - 1) / 2;
    for (int c = 0; c < n; ++c) {
        const auto [first, last] = RowsRead(c, 41);
        const bool window = c >= h && c <= n - 1 - 41 / 2;
        const bool held =
            window && before[static_cast<size_t>(std::min(last, n))] > before[static_cast<size_t>(std::max(first, 0))];
        const float got = result->at(0, c), expected = clean->at(0, c);
        taken += held ? 1 : 0;
        if (held && !std::isnan(got))
            QFAIL(qPrintable(QString("column %1 reads a missing sample but scores %2").arg(c).arg(got)));
        if (!held && !(std::abs(got - expected) <= 1e-6f * (1.0f + std::abs(expected))))
            QFAIL(qPrintable(QString("column %1: %2 instead of %3").arg(c).arg(got).arg(expected)));
    }
    QVERIFY(taken > 0);
    QVERIFY(std::memcmp(result->cells[1], clean->cells[1], sizeof(float) * n) == 0);
}

void TestTemplateMatcher::gapBeforeAnExactMatch_data()
{
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("before"); // rows between the missing sample and the match
    QTest::addColumn<double>("level");
    for (int algorithm : {0, 1}) {
        const char* name = algorithm == 0 ? "plain" : "normalised";
        QTest::addRow("%s, 80 rows, 9 before", name) << algorithm << 80 << 9 << 0.0;
        QTest::addRow("%s, 80 rows, right before", name) << algorithm << 80 << 1 << 0.0;
        QTest::addRow("%s, 41 rows, 9 before", name) << algorithm << 41 << 9 << 0.0;
        QTest::addRow("%s, 80 rows, 9 before, barometer", name) << algorithm << 80 << 9 << 101325.0;
    }
}

// One missing sample a few rows before an exact copy of the template: the
// copy keeps its match, exactly m windows (those that hold the sample) lose
// their scores, and every other window scores as in the file without the gap.
void TestTemplateMatcher::gapBeforeAnExactMatch()
{
    QFETCH(int, algorithm);
    QFETCH(int, m);
    QFETCH(int, before);
    QFETCH(double, level);
    const int n = 20000, copy = 12345;
    Values x = MatcherNoise(n, 41, level, 0.4);
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t>(i)] += 0.3 * std::sin(i / 23.0);
    // The template: a shape on its own level; the copy has the data's level.
    const Values shape = MatcherNoise(m, 42, 0.0, 1.0);
    Values t(static_cast<size_t>(m));
    for (int j = 0; j < m; ++j) {
        t[static_cast<size_t>(j)] = 2.0 + shape[static_cast<size_t>(j)];
        x[static_cast<size_t>(copy + j)] = level + shape[static_cast<size_t>(j)];
    }
    Values gapped = x;
    const int gap = copy - before;
    gapped[static_cast<size_t>(gap)] = std::nan("");
    const auto run = [&](const Values& column) {
        auto data = Data({column});
        std::unique_ptr<SignalTemplateDataObject> signal(MatcherTemplate("a", t));
        TemplateMatcher matcher(data.get(), nullptr, 0, algorithm);
        std::vector<float> scores(static_cast<size_t>(n), 0.0f);
        if (algorithm == 0)
            matcher.fastCorrelation(data.get(), signal.get(), 0, scores.data(), 0, n, 0);
        else
            matcher.fastNormalizedRunningCorrelation(data.get(), signal.get(), 0, scores.data(), 0, n);
        return scores;
    };
    const std::vector<float> clean = run(x), scores = run(gapped);
    const int h = (m - 1) / 2;
    // The match: 1 for the normalised form, the sum of template times copy for the plain one.
    double exact = 1.0;
    if (algorithm == 0) {
        exact = 0.0;
        for (int j = 0; j < m; ++j)
            exact += t[static_cast<size_t>(j)] * x[static_cast<size_t>(copy + j)];
    }
    QVERIFY2(std::abs(scores[static_cast<size_t>(copy + h)] - exact) <= 1e-6 * std::abs(exact),
             qPrintable(QString::number(double(scores[static_cast<size_t>(copy + h)]), 'g', 9)));
    int taken = 0;
    for (int c = h; c < n - m / 2; ++c) {
        const bool held = c - h <= gap && gap < c - h + m;
        const float got = scores[static_cast<size_t>(c)], expected = clean[static_cast<size_t>(c)];
        taken += std::isnan(got) ? 1 : 0;
        // Each score rounded once to single precision from sums equal to
        // about 1e-12 of the window's scale.
        const float tolerance =
            (algorithm == 0 ? 1e-12f * float(m) * float(level + 3.0) * 3.0f : 0.0f) + FLT_EPSILON * std::abs(expected);
        if (held ? !std::isnan(got) : !(std::abs(got - expected) <= tolerance))
            QFAIL(qPrintable(QString("column %1: %2, without the gap %3")
                                 .arg(c)
                                 .arg(double(got), 0, 'g', 9)
                                 .arg(double(expected), 0, 'g', 9)));
    }
    QCOMPARE(taken, m);
}

void TestTemplateMatcher::quietRestsBesideMovement_data()
{
    QTest::addColumn<double>("level");
    QTest::newRow("about 0") << 0.0;
    QTest::newRow("about 1 g") << 9.81;
}

// Rests whose values vary by 1e-9 between strides of 0.3: every score lies in
// [-1, 1] and is the Pearson correlation of its own window, also where the
// window is quiet and its block is not. A rest as the template has no shape
// where its variation is below 1e-10 of its level: it scores 0.
void TestTemplateMatcher::quietRestsBesideMovement()
{
    QFETCH(double, level);
    const int n = 12000, m = 40;
    std::mt19937 random(43);
    std::uniform_real_distribution<double> tiny(-0.5e-9, 0.5e-9);
    Values x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const bool moving = (i / 500) % 2 == 0;
        x[static_cast<size_t>(i)] =
            level + (moving ? 0.3 * std::sin(i / 5.0) + 0.05 * std::sin(i / 1.7) : 0.0) + tiny(random);
    }
    // A rest's own shape as the template, and a stride's.
    for (const int from : {1700, 2000}) {
        const Values t(x.begin() + from, x.begin() + from + m);
        auto data = Data({x});
        std::unique_ptr<SignalTemplateDataObject> signal(MatcherTemplate("a", t));
        TemplateMatcher matcher(data.get(), nullptr, 0, 1);
        std::vector<float> scores(static_cast<size_t>(n), 0.0f);
        QVERIFY(matcher.fastNormalizedRunningCorrelation(data.get(), signal.get(), 0, scores.data(), 0, n));
        const Values direct = DirectNormalizedExact(x, t);
        double tm = 0.0, tv = 0.0;
        for (double v : t)
            tm += v / m;
        for (double v : t)
            tv += (v - tm) * (v - tm) / m;
        const bool shapeless = !(std::sqrt(tv) > 1e-10 * std::abs(tm));
        for (int c = (m - 1) / 2; c < n - m / 2; ++c) {
            const double e = shapeless ? 0.0 : direct[static_cast<size_t>(c)];
            const float got = scores[static_cast<size_t>(c)];
            if (std::isnan(e) ? !std::isnan(got) : !(std::abs(got - e) <= 1e-6 && std::abs(got) <= 1.0f))
                QFAIL(qPrintable(QString("template at %1, column %2: %3 instead of %4")
                                     .arg(from)
                                     .arg(c)
                                     .arg(double(got), 0, 'g', 9)
                                     .arg(e, 0, 'g', 9)));
        }
        QVERIFY(std::abs(scores[static_cast<size_t>(from + (m - 1) / 2)] - (shapeless ? 0.0f : 1.0f)) <= 1e-6f);
    }
}

void TestTemplateMatcher::failures_data()
{
    QTest::addColumn<int>("situation");
    QTest::addColumn<QString>("error");
    QTest::newRow("no data set") << 0 << "There is no data set to search.";
    QTest::newRow("no pattern") << 1 << "There is no pattern to search for.";
    QTest::newRow("unknown algorithm") << 2 << "Unknown matching algorithm 2.";
    QTest::newRow("rows past the end") << 3 << "The rows 0 to 21 lie outside the data set of 20 rows.";
    QTest::newRow("reversed rows") << 4 << "The rows 5 to 4 lie outside the data set of 20 rows.";
    QTest::newRow("pattern without collections") << 5 << "The pattern \"gallop\" holds no templates.";
    QTest::newRow("collection without templates")
        << 6 << "The template collection at frequency factor 2 holds no templates.";
    QTest::newRow("template without values") << 7 << "The template of attribute \"a\" holds no values.";
    QTest::newRow("attribute the data lacks")
        << 8 << "The template of attribute \"b\" is matched with attribute 2, which the data set does not have.";
    // One template too long beside one that fits only adds zeros
    // (collectionAveragesClippedScores); none that fits is a failure.
    QTest::newRow("every template longer than the data")
        << 9 << "Every template of the pattern \"gallop\" is longer than the 20 rows searched.";
    // Stored before templates were checked, or written by another program.
    QTest::newRow("template with missing samples")
        << 10
        << "The template of attribute \"b\" holds 2 missing samples (the first is value 2 of 4); a template is made "
           "of values that are there.";
}

void TestTemplateMatcher::failures()
{
    QFETCH(int, situation);
    QFETCH(QString, error);
    auto data = Data({MatcherNoise(20, 27), MatcherNoise(20, 28)});
    std::unique_ptr<PatternsDataObject> pattern;
    switch (situation) {
    case 5: pattern = MatcherPattern({}); break;
    case 6: pattern = MatcherPattern({{MatcherTemplate("a", {1, 2})}, {}}); break;
    case 7: pattern = MatcherPattern({{MatcherTemplate("a", {1, 2}), MatcherTemplate("a", {})}}); break;
    case 10:
        pattern =
            MatcherPattern({{MatcherTemplate("a", {1, 2}), MatcherTemplate("b", {3, std::nan(""), 2, INFINITY})}});
        break;
    case 9:
        // The skipped template would fit; the searched ones are too long.
        pattern = MatcherPattern({{MatcherTemplate("a", MatcherNoise(21, 3)), MatcherTemplate("b", {1, 2})},
                                  {MatcherTemplate("a", MatcherNoise(30, 4))}});
        break;
    default: pattern = MatcherPattern({{MatcherTemplate("a", {1, 2}), MatcherTemplate("b", {3, 1, 2})}});
    }
    TemplateMatcher matcher(situation == 0 ? nullptr : data.get(), situation == 1 ? nullptr : pattern.get(), 0,
                            situation == 2 ? 2 : 1);
    bool ok = false;
    if (situation == 3)
        ok = matcher.Convolve(0, 21, {});
    else if (situation == 4)
        ok = matcher.Convolve(5, 4, {});
    else if (situation == 8)
        ok = matcher.Convolve({{"a", 0}, {"b", 2}});
    else if (situation == 9)
        ok = matcher.Convolve({{"a", 0}, {"b", -1}});
    else
        ok = matcher.Convolve({});
    QVERIFY(!ok);
    QCOMPARE(matcher.GetError(), error);
    QVERIFY(!matcher.GetResults());
    QCOMPARE(matcher.GetResultRows(), 0);

    // Searching with that template alone is refused the same way, whoever asks.
    if (situation == 10) {
        SignalTemplateDataObject* gapped = pattern->GetSignalCollection(0)->GetSignalAt(1);
        std::vector<float> scores(20, 99.0f);
        QVERIFY(!matcher.fastCorrelation(data.get(), gapped, 1, scores.data(), 0, 20, 0));
        QCOMPARE(matcher.GetError(), error);
        QVERIFY(!matcher.fastNormalizedRunningCorrelation(data.get(), gapped, 1, scores.data(), 0, 20));
        QCOMPARE(matcher.GetError(), error);
        QCOMPARE(scores, std::vector<float>(20, 99.0f));
    }

    // The same matcher succeeds once the cause is gone, and the error text
    // no longer speaks of the old failure.
    if (situation == 8) {
        QVERIFY(matcher.Convolve({{"a", 0}, {"b", -1}}));
        Matrix result(matcher);
        QCOMPARE(matcher.GetError(), QStringLiteral("N/A"));
    }
}

void TestTemplateMatcher::progressIsReportedPerTemplate()
{
    auto data = Data({MatcherNoise(100, 29)});
    auto pattern = MatcherPattern({{MatcherTemplate("a", {1, 2, 3}), MatcherTemplate("a", MatcherNoise(200, 1))},
                                   {MatcherTemplate("a", {2, 1})}});
    TemplateMatcher matcher(data.get(), pattern.get(), 0, 0);
    QList<QPair<int, int>> calls;
    matcher.SetProgressCallback([&calls](int done, int total) { calls.append({done, total}); });
    QVERIFY(matcher.Convolve({}));
    Matrix result(matcher);
    QCOMPARE(calls, (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
}

void TestTemplateMatcher::cancelStopsTheSearch_data()
{
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<int>("cancelAt");
    for (int algorithm : {0, 1}) {
        const char* name = algorithm == 0 ? "plain" : "normalised";
        QTest::addRow("%s, at the first look", name) << algorithm << 1;
        QTest::addRow("%s, part way", name) << algorithm << 5;
        QTest::addRow("%s, never", name) << algorithm << 0;
    }
}

// The search looks for a cancel from its threads every stretch of windows;
// once told, it makes no matrix and says so. Asked and never told, it gives
// the numbers of a search that was not asked.
void TestTemplateMatcher::cancelStopsTheSearch()
{
    QFETCH(int, algorithm);
    QFETCH(int, cancelAt);
    const int n = 150000;
    auto data = Data({MatcherNoise(n, 31), MatcherNoise(n, 32, 9.81)});
    auto pattern =
        MatcherPattern({{MatcherTemplate("a", MatcherNoise(33, 33)), MatcherTemplate("b", MatcherNoise(130, 34))}});
    const QHash<QString, int> map{{"a", 0}, {"b", 1}};
    TemplateMatcher plain(data.get(), pattern.get(), 0, algorithm);
    QVERIFY(plain.Search(map, nullptr, CutSegment::UNLABELED));
    Matrix expected(plain);

    TestSupport::CancelAtAsk progress(cancelAt);
    TemplateMatcher::SearchProgress steps;
    steps.cancelled = [&progress]() { return progress.Cancelled(); };
    TemplateMatcher asked(data.get(), pattern.get(), 0, algorithm);
    const bool done = asked.Search(map, nullptr, CutSegment::UNLABELED, steps);
    QCOMPARE(done, cancelAt == 0);
    QCOMPARE(asked.WasCancelled(), cancelAt != 0);
    QVERIFY(progress.Asked() >= (cancelAt == 0 ? 2 : cancelAt));
    if (!done) {
        QVERIFY(!asked.GetResults());
        QCOMPARE(asked.GetError(), QString("The search was cancelled."));
        return;
    }
    Matrix out(asked);
    QCOMPARE(out.columns, n);
    QVERIFY(std::memcmp(out.cells[0], expected.cells[0], sizeof(float) * n) == 0);
}

void TestTemplateMatcher::normalizeResults()
{
    // A search of unlabelled segments whose first segment is labelled: its
    // columns are masked in every row, and normalising still maps the
    // smallest unmasked cell to 0 and the largest to 1.
    std::vector<float> r0{9, 9, 9, 2, 4, 6}, r1{9, 9, 9, 3, 12, 0.5f};
    float* rows[2] = {r0.data(), r1.data()};
    TemplateMatcher::MaskColumns(rows, 2, 6, 0, 3);
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(r0[static_cast<size_t>(c)], -200000.0f);
        QCOMPARE(r1[static_cast<size_t>(c)], -200000.0f);
    }
    float min = 0, max = 0;
    TemplateMatcher::NormalizeResults(rows, 2, 6, &min, &max);
    QCOMPARE(min, 0.5f);
    QCOMPARE(max, 12.0f);
    QCOMPARE(r0, (std::vector<float>{-200000.0f, -200000.0f, -200000.0f, 1.5f / 11.5f, 3.5f / 11.5f, 5.5f / 11.5f}));
    QCOMPARE(r1, (std::vector<float>{-200000.0f, -200000.0f, -200000.0f, 2.5f / 11.5f, 1.0f, 0.0f}));
}

void TestTemplateMatcher::normalizeEqualAndMaskedMatrices()
{
    // All unmasked cells equal: they all become 0.
    std::vector<float> equal{3, 3, TemplateMatcher::MaskValue, 3};
    float* one[1] = {equal.data()};
    float min = 0, max = 0;
    TemplateMatcher::NormalizeResults(one, 1, 4, &min, &max);
    QCOMPARE(equal, (std::vector<float>{0, 0, -200000.0f, 0}));
    QCOMPARE(min, 3.0f);
    QCOMPARE(max, 3.0f);

    // Every cell masked: unchanged, and the mask value reported as both.
    std::vector<float> masked(5, TemplateMatcher::MaskValue);
    float* all[1] = {masked.data()};
    TemplateMatcher::NormalizeResults(all, 1, 5, &min, &max);
    QCOMPARE(masked, std::vector<float>(5, -200000.0f));
    QCOMPARE(min, -200000.0f);
    QCOMPARE(max, -200000.0f);

    // Cells that are not numbers neither set nor spoil the range.
    std::vector<float> odd{std::nanf(""), 2, 6, 4};
    float* withNan[1] = {odd.data()};
    TemplateMatcher::NormalizeResults(withNan, 1, 4, &min, &max);
    QCOMPARE(min, 2.0f);
    QCOMPARE(max, 6.0f);
    QCOMPARE(odd[3], 0.5f);
}

void TestTemplateMatcher::normalizeWithGivenRange()
{
    std::vector<float> values{1, 3, 5};
    TemplateMatcher::NormalizeResults(values.data(), 3, 1.0f, 5.0f);
    QCOMPARE(values, (std::vector<float>{0, 0.5f, 1}));
    std::vector<float> a{2, 4}, b{6, 2};
    float* rows[2] = {a.data(), b.data()};
    TemplateMatcher::NormalizeResults(rows, 2, 2, 2.0f, 2.0f); // span 0 counts as 1
    QCOMPARE(a, (std::vector<float>{0, 2}));
    QCOMPARE(b, (std::vector<float>{4, 0}));
}

void TestTemplateMatcher::maskColumnsIsClipped()
{
    std::vector<float> row{1, 2, 3};
    float* rows[1] = {row.data()};
    TemplateMatcher::MaskColumns(rows, 1, 3, 2, 10);
    TemplateMatcher::MaskColumns(rows, 1, 3, -5, 1);
    TemplateMatcher::MaskColumns(rows, 1, 3, 3, 2);
    QCOMPARE(row, (std::vector<float>{-200000.0f, 2, -200000.0f}));
}

void TestTemplateMatcher::positionByPositionForms()
{
    const Values x{1, 4, 2, 8, 5, 7, 3, 6};
    const Values t{1, 0, -1};
    auto data = Data({x});
    std::unique_ptr<SignalTemplateDataObject> signal(MatcherTemplate("a", t));
    TemplateMatcher matcher(data.get(), nullptr, 0, 0);

    // The plain form adds to what the scores hold, at the aligned columns.
    std::vector<float> scores(8, 1.0f);
    QVERIFY(matcher.correlation(data.get(), signal.get(), 0, scores.data(), 0, 8));
    QCOMPARE(scores,
             (std::vector<float>{1, 1 + (1 - 2), 1 + (4 - 8), 1 + (2 - 5), 1 + (8 - 7), 1 + (5 - 3), 1 + (7 - 6), 1}));

    // Normalised by the whole attribute's statistics, written from index 0.
    std::vector<float> results(8, 99.0f);
    QVERIFY(matcher.normalizedCorrelation(data.get(), signal.get(), 0, results.data(), 0, 8));
    const double mean = 4.5;
    double variance = 0;
    for (double v : x)
        variance += (v - mean) * (v - mean);
    const double sd = std::sqrt(variance / 8);
    const double tsd = std::sqrt(2.0 / 3.0);
    for (int k = 1; k <= 6; ++k) {
        const double expected =
            ((x[static_cast<size_t>(k - 1)] - mean) - (x[static_cast<size_t>(k + 1)] - mean)) / (sd * tsd) / 3;
        QVERIFY(std::abs(results[static_cast<size_t>(k - 1)] - expected) < 1e-6);
    }
    QCOMPARE(results[6], 99.0f);

    // Normalised by each window's own statistics: the Pearson correlation.
    std::vector<float> local(8, 0.0f);
    QVERIFY(matcher.localNormalizedCorrelation(data.get(), signal.get(), 0, local.data(), 0, 8));
    // Window 2, 8, 5 at column 3 against 1, 0, -1.
    const double wm = 5.0;
    const double wsd = std::sqrt((9.0 + 9.0 + 0.0) / 3.0);
    QVERIFY(std::abs(local[3] - ((2 - wm) * 1 + (5 - wm) * -1) / (wsd * tsd) / 3) < 1e-6);
    QVERIFY(!matcher.correlation(data.get(), signal.get(), 1, scores.data(), 0, 8));
}

KELVORA_TEST_MAIN(TestTemplateMatcher)
#include "tst_templatematcher.moc"
