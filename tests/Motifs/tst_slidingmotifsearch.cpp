#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "Motifs/motifinstance.h"
#include "Motifs/slidingmotifsearch.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <omp.h>
#include <random>
#include <vector>

namespace {

using Values = std::vector<double>;
using Ranges = QList<QPair<int, int>>;

// Noise with a two-period wave of 40 rows (amplitude 5) planted at the given rows.
Values PlantedSeries(int n, const QList<int>& planted, unsigned seed = 7)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 0.3);
    Values x(static_cast<std::size_t>(n));
    for (double& v : x)
        v = noise(random);
    for (int start : planted)
        for (int k = 0; k < 40; ++k)
            x[static_cast<std::size_t>(start + k)] += 5.0 * std::sin(2.0 * 3.141592653589793 * k / 20.0);
    return x;
}

std::unique_ptr<DataSet> Series(const Values& x)
{
    return TestSupport::MakeColumnDataSet({QStringLiteral("Acc X")}, {x});
}

// The search's scan of seed c's scores: positions w .. n - w - 1 outside the
// seed's own span; a position at the threshold starts a peak search over h
// positions (ties to the later one), whose peak b gives the m rows it was
// scored on, from b + h - w + 1 on, as the occurrence.
Ranges ScanScores(const std::vector<float>& score, int c, int w, double threshold)
{
    const int n = int(score.size());
    const int h = w / 2;
    Ranges found;
    int p = w;
    while (p < n - w) {
        if (c - h < p && p < c + h) {
            ++p;
            continue;
        }
        if (double(score[p]) >= threshold) {
            int best = p;
            for (int q = p; q < p + h; ++q)
                if (score[q] >= score[best])
                    best = q;
            found.append({best + h - w + 1, best + h - w + 1 + 2 * h});
            p += h + 1;
        } else {
            ++p;
        }
    }
    return found;
}

// The direct form of the search's numbers: position p compares the template
// with the m rows from a = p + h - w + 1 on, centred on their own mean and
// scaled by their own spread (population standard deviation), all summed
// afresh per position: the Pearson correlation of template and window. A
// position whose occurrence (rows a .. a + m) holds a missing sample has no
// score; a seed whose span (rows c - h .. c + h) holds one has no template;
// nor has a window or template whose spread is below 1e-10 of its mean.
struct MotifReference
{
    Values raw;
    std::vector<bool> noValue;
    std::vector<bool> seedNoValue;
    int n, w, h, m;

    MotifReference(const Values& x, int window)
        : raw(x)
        , n(int(x.size()))
        , w(window)
        , h(window / 2)
        , m(2 * (window / 2))
    {
        noValue.assign(x.size(), false);
        seedNoValue.assign(x.size(), false);
        for (int p = 0; p < n; ++p) {
            for (int r = p + h - w + 1; r <= p + h - w + 1 + m; ++r)
                if (r >= 0 && r < n && !std::isfinite(x[r]))
                    noValue[p] = true;
            for (int r = p - h; r <= p + h; ++r)
                if (r >= 0 && r < n && !std::isfinite(x[r]))
                    seedNoValue[p] = true;
        }
    }

    // Mean and spread of the m rows from a on.
    void Window(int a, double* mean, double* spread) const
    {
        double sum = 0.0;
        for (int j = 0; j < m; ++j)
            sum += raw[a + j];
        *mean = sum / m;
        double squares = 0.0;
        for (int j = 0; j < m; ++j)
            squares += (raw[a + j] - *mean) * (raw[a + j] - *mean);
        *spread = std::sqrt(squares / m);
    }

    // The numerators sum over j of (x[a + j] - mean_a) * t[j].
    Values Dots(int c, double* sigma) const
    {
        Values t(static_cast<std::size_t>(m));
        double mu = 0.0;
        for (int k = 0; k < m; ++k)
            mu += raw[c - h + k];
        mu /= m;
        double squares = 0.0;
        for (int k = 0; k < m; ++k) {
            t[k] = raw[c - h + k] - mu;
            squares += t[k] * t[k];
        }
        *sigma = std::sqrt(squares / m);
        Values dots(raw.size(), 0.0);
        for (int p = w; p < n - w + h - 1; ++p) {
            const int a = p + h - w + 1;
            double mean = 0.0, spread = 0.0;
            Window(a, &mean, &spread);
            double sum = 0.0;
            for (int j = 0; j < m; ++j)
                sum += (raw[a + j] - mean) * t[j];
            dots[p] = sum;
        }
        return dots;
    }

    // A window without spread but the rounding of its values has no score.
    static bool Flat(double mean, double spread) { return !(spread > 1e-10 * std::abs(mean)); }

    std::vector<float> Scores(int c) const
    {
        std::vector<float> score(raw.size(), 0.0f);
        double seedMean = 0.0, seedSpread = 0.0;
        if (!seedNoValue[c])
            Window(c - h, &seedMean, &seedSpread);
        if (seedNoValue[c] || Flat(seedMean, seedSpread)) {
            std::fill(score.begin() + w, score.begin() + (n - w + h - 1), NAN);
            return score;
        }
        double sigma = 0.0;
        const Values dots = Dots(c, &sigma);
        for (int p = w; p < n - w + h - 1; ++p) {
            double mean = 0.0, spread = 0.0;
            Window(p + h - w + 1, &mean, &spread);
            float d = float(sigma * spread);
            if (d == 0.0f)
                d = 1.0f;
            score[p] = noValue[p] || Flat(mean, spread) ? NAN
                                                         : std::min(std::max(float(dots[p]) / d / float(m), -1.0f), 1.0f);
        }
        return score;
    }

    Ranges Occurrences(int c, double threshold) const { return ScanScores(Scores(c), c, w, threshold); }
};

// Series for comparing the two ways of computing a run.
Values ComparisonSeries(const QString& kind, int n)
{
    std::mt19937 random(23);
    std::normal_distribution<double> noise(0.0, 1.0);
    Values x(static_cast<std::size_t>(n));
    if (kind == QLatin1String("random walk")) {
        // A large offset: the centring has to cancel it.
        double v = 5000.0;
        for (double& value : x)
            value = (v += noise(random));
    } else if (kind == QLatin1String("planted")) {
        QList<int> starts;
        for (int start = 150; start + 40 < n; start += 577)
            starts.append(start);
        x = PlantedSeries(n, starts, 5);
    } else if (kind == QLatin1String("gait")) {
        // Strides of drifting period and height, quiet bouts in between, and
        // a stretch where the sensor reads one value (no spread at all).
        double phase = 0.0;
        for (int i = 0; i < n; ++i) {
            const bool moving = (i / 700) % 3 != 2;
            phase += 2.0 * 3.141592653589793 / (25.0 + 4.0 * std::sin(i / 300.0));
            x[i] = 9.81 + (moving ? 3.0 * std::sin(phase) + std::sin(2.0 * phase) : 0.0) + 0.2 * noise(random);
        }
        for (int i = n / 2; i < n / 2 + 120 && i < n; ++i)
            x[i] = 9.75;
    }
    if (kind.startsWith(QLatin1String("gait, "))) {
        // The same strides far from zero (the rows' means must not leave
        // their rounding in the dot products; without the flat stretch,
        // whose spread would be the running mean's rounding alone), or
        // scaled exactly (a power of two) to where every template's spread
        // is below 1e-8 and d = sigma * r lies near the smallest floats.
        x = ComparisonSeries(QStringLiteral("gait"), n);
        const bool offset = kind.endsWith(QLatin1String("offset"));
        for (int i = 0; i < n; ++i) {
            if (offset && i >= n / 2 && i < n / 2 + 120)
                x[i] = x[i - 240];
            x[i] = offset ? x[i] + 1048576.0 : std::ldexp(x[i], -34);
        }
    }
    return x;
}

using Candidates = QList<Ranges>;

// Rows made missing (NaN) by a table row's name, in a series of n rows.
QList<int> MissingRows(const QString& where, int n)
{
    QList<int> rows;
    if (where == QLatin1String("scattered"))
        rows = {100, 740, 1310, 1500, 1950};
    else if (where == QLatin1String("in a run"))
        for (int r = 1240; r < 1290; ++r)
            rows.append(r);
    else if (where == QLatin1String("first"))
        rows = {0, 1, 2, 3, 4};
    else if (where == QLatin1String("last"))
        rows = {n - 3, n - 2, n - 1};
    else if (where == QLatin1String("whole column"))
        for (int r = 0; r < n; ++r)
            rows.append(r);
    return rows;
}

// The expected run on the values present: per seed the direct form's
// occurrences, then the seed's own span; a seed over a missing sample has none.
Candidates ReferenceRun(const MotifReference& reference, int step, double threshold)
{
    Candidates expected;
    for (int c = reference.h; c < reference.n - reference.h; c += step) {
        Ranges found = reference.Occurrences(c, threshold);
        if (found.isEmpty())
            continue;
        found.append({c - reference.h, c + reference.h});
        expected.append(found);
    }
    return expected;
}

// Sets a build of the diagonal form's row loop for one scope.
struct KernelScope
{
    explicit KernelScope(SlidingMotifSearch::Kernel kernel) { SlidingMotifSearch::SetKernel(kernel); }
    ~KernelScope() { SlidingMotifSearch::SetKernel(SlidingMotifSearch::Kernel::Automatic); }
};

Candidates RunSearch(SlidingMotifSearch& search, SlidingMotifSearch::Method method, int threads, int step,
                     double threshold)
{
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads);
    search.SetMethod(method);
    std::vector<MotifInstance*> found;
    const bool ran = search.Run(step, threshold, nullptr, found);
    omp_set_num_threads(before);
    Candidates result;
    for (MotifInstance* motif : found) {
        if (motif->GetLength() != search.GetWindow())
            result.append(Ranges{{-1, motif->GetLength()}});
        result.append(motif->GetInstances());
    }
    qDeleteAll(found);
    if (!ran)
        result.append(Ranges{{-2, -2}});
    return result;
}

class CancelSearchAfter : public ProgressReporter
{
public:
    explicit CancelSearchAfter(int updates)
        : m_Left(updates)
    {
    }
    void Start(const QString& label, qint64) override { labels.append(label); }
    void Update(qint64) override { --m_Left; }
    void Finish() override { finished = true; }
    bool Cancelled() const override { return m_Left <= 0; }
    QStringList labels;
    bool finished = false;

private:
    int m_Left;
};

// Reports a cancel from the given ask of Cancelled() on, counting the asks.
class CancelOnAsk : public ProgressReporter
{
public:
    explicit CancelOnAsk(int ask)
        : m_Ask(ask)
    {
    }
    void Start(const QString&, qint64) override {}
    void Update(qint64) override {}
    void Finish() override {}
    bool Cancelled() const override { return ++asks >= m_Ask; }
    mutable int asks = 0;

private:
    int m_Ask;
};

// Rows in each stretch the preparation goes in between two asks whether to
// stop (CentredSeries::kStretch).
constexpr int kStretchRows = 1 << 20;

} // namespace

class TestSlidingMotifSearch : public QObject
{
    Q_OBJECT
private slots:
    void plantedRepeatsBecomeOneCandidate_data();
    void plantedRepeatsBecomeOneCandidate();
    void numbersMatchDirectForm_data();
    void numbersMatchDirectForm();
    void resultDoesNotDependOnThreads();
    void shortSeriesAndTinyWindowFindNothing();
    void refusesUnusableParameters();
    void cancelStopsAndHandsNothingOver_data();
    void cancelStopsAndHandsNothingOver();
    void stretchesGiveTheNumbersOfOnePass();
    void diagonalFormMatchesTransform_data();
    void diagonalFormMatchesTransform();
    void kernelsGiveTheSameNumbers_data();
    void kernelsGiveTheSameNumbers();
    void missingSamplesAreLeftOut_data();
    void missingSamplesAreLeftOut();
    void scoresBesideAGapAreTheCleanOnes_data();
    void scoresBesideAGapAreTheCleanOnes();
    void quietRestsBesideMovement_data();
    void quietRestsBesideMovement();
    void methodIsChosenPerRun();
    void seedRangeIsPartOfTheRun();
};

void TestSlidingMotifSearch::plantedRepeatsBecomeOneCandidate_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("method");
    using Method = SlidingMotifSearch::Method;
    for (int window : {40, 41})
        for (Method method : {Method::Transform, Method::Diagonal})
            QTest::addRow("window %d, %s", window, method == Method::Transform ? "transform" : "diagonal")
                << window << int(method);
}

void TestSlidingMotifSearch::plantedRepeatsBecomeOneCandidate()
{
    QFETCH(int, window);
    QFETCH(int, method);
    const Values x = PlantedSeries(2000, {200, 700, 1300});
    auto data = Series(x);
    SlidingMotifSearch search;
    QVERIFY(search.Prepare(data.get(), window));
    search.SetMethod(SlidingMotifSearch::Method(method));
    std::vector<MotifInstance*> candidates;
    QVERIFY(search.Run(20, 0.9, nullptr, candidates));
    QVERIFY(!candidates.empty());

    // The seed over the whole copy at 200 (centre 220) finds the other two,
    // each at the rows its peak was scored on, for even and odd windows.
    const MotifInstance* seed = nullptr;
    for (const MotifInstance* motif : candidates) {
        QVERIFY(motif->GetInstanceCount() >= 2);
        QCOMPARE(motif->GetLength(), window);
        const auto own = motif->GetInstance(motif->GetInstanceCount() - 1);
        QCOMPARE(own.second - own.first, 40);
        for (const auto& range : motif->GetInstances()) {
            // Nothing is found in the noise: every occurrence touches a copy.
            bool nearCopy = false;
            for (int start : {200, 700, 1300})
                nearCopy = nearCopy || (range.second > start && range.first < start + 40);
            QVERIFY2(nearCopy, qPrintable(QStringLiteral("%1-%2").arg(range.first).arg(range.second)));
        }
        if (own == qMakePair(200, 240))
            seed = motif;
    }
    QVERIFY(seed);
    QCOMPARE(seed->GetInstances(), (Ranges{{700, 740}, {1300, 1340}, {200, 240}}));
    qDeleteAll(candidates);
}

void TestSlidingMotifSearch::numbersMatchDirectForm_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("threshold");
    QTest::newRow("even window") << 40 << 1500 << 0.6;
    QTest::newRow("odd window") << 41 << 1500 << 0.6;
    QTest::newRow("small window, low threshold") << 6 << 400 << 0.3;
    QTest::newRow("window longer than a block") << 300 << 9000 << 0.5;
}

void TestSlidingMotifSearch::numbersMatchDirectForm()
{
    QFETCH(int, window);
    QFETCH(int, rows);
    QFETCH(double, threshold);
    // A random walk with an offset: the centring and the spread matter.
    std::mt19937 random(11);
    std::normal_distribution<double> step(0.0, 1.0);
    Values x(static_cast<std::size_t>(rows));
    double v = 1000.0;
    for (double& value : x)
        value = (v += step(random));
    auto data = Series(x);
    SlidingMotifSearch search;
    QVERIFY(search.Prepare(data.get(), window));
    const MotifReference reference(x, window);
    const int h = window / 2;
    for (int c : {h, h + 3 * window, rows / 2, rows - h - 1}) {
        double sigma = 0.0;
        const Values expected = reference.Dots(c, &sigma);
        const Values dots = search.DotProducts(c);
        for (int p = window; p < rows - window + h - 1; ++p)
            QVERIFY2(std::abs(dots[p] - expected[p]) <= 1e-9 * std::max(1.0, std::abs(expected[p])),
                     qPrintable(QStringLiteral("seed %1 position %2: %3 vs %4")
                                    .arg(c)
                                    .arg(p)
                                    .arg(dots[p], 0, 'g', 17)
                                    .arg(expected[p], 0, 'g', 17)));
        std::unique_ptr<MotifInstance> found(search.FindOccurrences(c, threshold));
        QCOMPARE(found->GetLength(), 0);
        QCOMPARE(found->GetInstances(), reference.Occurrences(c, threshold));
    }
}

void TestSlidingMotifSearch::resultDoesNotDependOnThreads()
{
    const Values x = PlantedSeries(3000, {100, 900, 1500, 2400}, 3);
    auto data = Series(x);
    SlidingMotifSearch search;
    QVERIFY(search.Prepare(data.get(), 30));
    const int before = omp_get_max_threads();
    QList<Ranges> runs[2];
    for (int pass = 0; pass < 2; ++pass) {
        omp_set_num_threads(pass == 0 ? 1 : 4);
        std::vector<MotifInstance*> candidates;
        QVERIFY(search.Run(7, 0.5, nullptr, candidates));
        for (MotifInstance* motif : candidates)
            runs[pass].append(motif->GetInstances());
        qDeleteAll(candidates);
    }
    omp_set_num_threads(before);
    QVERIFY(!runs[0].isEmpty());
    QCOMPARE(runs[1], runs[0]);
}

void TestSlidingMotifSearch::shortSeriesAndTinyWindowFindNothing()
{
    // n <= 2w leaves no position to scan; window 1 has an empty template.
    const Values x = PlantedSeries(400, {10, 120});
    for (const auto& [rows, window] : {std::pair<int, int>{80, 40}, {400, 1}, {400, 500}}) {
        auto data = Series(Values(x.begin(), x.begin() + rows));
        SlidingMotifSearch search;
        QVERIFY(search.Prepare(data.get(), window));
        std::vector<MotifInstance*> candidates;
        QVERIFY(search.Run(1, 0.0, nullptr, candidates));
        QVERIFY(candidates.empty());
    }
}

void TestSlidingMotifSearch::refusesUnusableParameters()
{
    SlidingMotifSearch search;
    QVERIFY(!search.Prepare(nullptr, 40));
    auto data = Series(PlantedSeries(300, {}));
    QVERIFY(!search.Prepare(data.get(), 0));
    QVERIFY(search.Prepare(data.get(), 20));
    std::vector<MotifInstance*> candidates;
    QVERIFY(!search.Run(0, 0.5, nullptr, candidates));
    QVERIFY(!search.GetError().isEmpty());
}

// A cancel while the series is prepared (three stretches of rows and more),
// while the run prepares its diagonals, or after the run's first chunk: the
// search stops there and hands nothing over.
void TestSlidingMotifSearch::cancelStopsAndHandsNothingOver_data()
{
    QTest::addColumn<QString>("during");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("step");
    QTest::newRow("the preparation") << "preparation" << 3 * kStretchRows + 500 << 1;
    QTest::newRow("the run's preparation") << "run" << 3 * kStretchRows + 500 << 1;
    QTest::newRow("the run") << "run" << 6000 << 1;
}

void TestSlidingMotifSearch::cancelStopsAndHandsNothingOver()
{
    QFETCH(QString, during);
    QFETCH(int, rows);
    QFETCH(int, step);
    auto data = Series(PlantedSeries(rows, {100, 900, 1500, 2400}));
    SlidingMotifSearch search;
    if (during == QLatin1String("preparation")) {
        // Cancelled at the second ask, the first stretch done: the
        // preparation stops there (a whole one asks some 25 times) and keeps
        // no series.
        CancelOnAsk progress(2);
        QVERIFY(!search.Prepare(data.get(), 30, &progress));
        QVERIFY2(progress.asks <= 3, qPrintable(QString::number(progress.asks)));
        QCOMPARE(search.GetRowCount(), 0);
        QVERIFY(search.GetSeries().empty());
        QVERIFY(search.GetSpread().empty());
        QCOMPARE(search.SeedCount(1), 0);
        std::vector<MotifInstance*> candidates;
        QVERIFY(!search.Run(step, 0.5, nullptr, candidates));
        QVERIFY(candidates.empty());
        // Prepared again whole, it is the search of a fresh preparation.
        CancelOnAsk never(1 << 30);
        QVERIFY(search.Prepare(data.get(), 30, &never));
        QVERIFY(never.asks > 3 * 4);
        QCOMPARE(search.GetRowCount(), rows);
        SlidingMotifSearch fresh;
        QVERIFY(fresh.Prepare(data.get(), 30));
        QVERIFY(search.GetSpread() == fresh.GetSpread());
        QVERIFY(search.GetSeries() == fresh.GetSeries());
        return;
    }
    QVERIFY(search.Prepare(data.get(), 30));
    // Long series: cancelled before any chunk, while the run's worker
    // copies the series for its diagonals.
    CancelSearchAfter progress(rows > 6000 ? 0 : 1);
    std::vector<MotifInstance*> candidates;
    bool cancelled = false;
    QVERIFY(!search.Run(step, 0.5, &progress, candidates, &cancelled));
    QVERIFY(cancelled);
    QVERIFY(candidates.empty());
    QVERIFY(progress.finished);
    QVERIFY(progress.labels.first().startsWith(QStringLiteral("Processing 15 of %1").arg(rows - 15)));
}

// The preparation and the diagonals go a stretch of rows at a time: around
// the seams the windows have the spread summed afresh, missing samples
// just before and after a seam are left out as anywhere else, and the
// diagonal form's scores (which read the copies made stretch by stretch)
// are the transform's.
void TestSlidingMotifSearch::stretchesGiveTheNumbersOfOnePass()
{
    using Method = SlidingMotifSearch::Method;
    const int n = 2 * kStretchRows + 777;
    const int window = 40;
    Values x = PlantedSeries(n, {kStretchRows - 20, 2 * kStretchRows - 7, 5000});
    x[kStretchRows - 3] = std::nan("");
    x[2 * kStretchRows + 60] = std::nan("");
    auto data = Series(x);
    SlidingMotifSearch search;
    QVERIFY(search.Prepare(data.get(), window));
    QCOMPARE(search.GetMissingCount(), qint64(2));
    const int h = window / 2;
    const int m = 2 * h;
    const int lag = h - window + 1;
    const std::vector<double>& spread = search.GetSpread();
    for (int seam : {kStretchRows, 2 * kStretchRows}) {
        for (int p = seam - 3 * window; p < seam + 3 * window; ++p) {
            const int a = p + lag;
            bool gap = false;
            double sum = 0.0;
            for (int j = 0; j < m; ++j) {
                gap = gap || !std::isfinite(x[a + j]);
                sum += x[a + j];
            }
            double expected = 0.0;
            if (!gap) {
                const double mean = sum / m;
                double squares = 0.0;
                for (int j = 0; j < m; ++j)
                    squares += (x[a + j] - mean) * (x[a + j] - mean);
                expected = std::sqrt(squares / m);
            }
            QVERIFY2(std::abs(spread[p] - expected) <= 1e-12 * std::max(1.0, expected),
                     qPrintable(QStringLiteral("position %1: %2 vs %3").arg(p).arg(spread[p]).arg(expected)));
        }
    }
    // The second seed: one step of the diagonals' recurrence at every
    // position, from values, means and changes copied a stretch at a time.
    const int c = h + 1;
    const std::vector<float> transform = search.Scores(c, Method::Transform);
    const std::vector<float> diagonal = search.Scores(c, Method::Diagonal);
    int scored = 0;
    for (int p = window; p < n - window + h - 1; ++p) {
        if (std::isnan(transform[p]) || std::isnan(diagonal[p])) {
            QVERIFY2(std::isnan(transform[p]) && std::isnan(diagonal[p]), qPrintable(QString::number(p)));
            continue;
        }
        ++scored;
        QVERIFY2(
            std::abs(transform[p] - diagonal[p]) <= 3e-7f * std::max(1.0f, std::abs(transform[p])),
            qPrintable(
                QStringLiteral("position %1: %2 vs %3").arg(p).arg(double(diagonal[p])).arg(double(transform[p]))));
    }
    QVERIFY(scored > n - 4 * window - 2 * (m + 1));
    // The windows over either missing sample have no score.
    QVERIFY(std::isnan(diagonal[kStretchRows - 3 - lag]));
    QVERIFY(std::isnan(diagonal[2 * kStretchRows + 60 - lag - m]));
}

void TestSlidingMotifSearch::diagonalFormMatchesTransform_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("step");
    QTest::addColumn<double>("threshold");
    // Rows enough for several blocks of seeds and several tiles of
    // diagonals; steps that cross blocks at different rows.
    QTest::newRow("walk, every window") << "random walk" << 3000 << 40 << 1 << 0.8;
    QTest::newRow("walk, odd window, step 3") << "random walk" << 3500 << 41 << 3 << 0.6;
    QTest::newRow("walk, no pruning at 0") << "random walk" << 3000 << 40 << 7 << 0.0;
    QTest::newRow("walk, step 2, high") << "random walk" << 3000 << 40 << 2 << 0.9;
    QTest::newRow("planted, step 20") << "planted" << 6000 << 40 << 20 << 0.9;
    QTest::newRow("planted, tiny window") << "planted" << 2500 << 6 << 1 << 0.5;
    QTest::newRow("gait, step 1") << "gait" << 3000 << 30 << 1 << 0.7;
    // Nearly every tile row is ruled out by the bound: the few that pass decide.
    QTest::newRow("gait, every window, high") << "gait" << 3000 << 40 << 1 << 0.97;
    QTest::newRow("gait, step 5, high") << "gait" << 4000 << 40 << 5 << 0.95;
    QTest::newRow("gait, long window") << "gait" << 5000 << 300 << 4 << 0.5;
    QTest::newRow("gait, step beyond a block") << "gait" << 9000 << 20 << 1500 << 0.6;
    QTest::newRow("gait far from zero, every window") << "gait, offset" << 3000 << 40 << 1 << 0.9;
    QTest::newRow("gait far from zero, step 3, high") << "gait, offset" << 3000 << 41 << 3 << 0.97;
    QTest::newRow("gait at 1e-10, every window") << "gait, tiny" << 3000 << 40 << 1 << 0.9;
}

void TestSlidingMotifSearch::diagonalFormMatchesTransform()
{
    QFETCH(QString, kind);
    QFETCH(int, rows);
    QFETCH(int, window);
    QFETCH(int, step);
    QFETCH(double, threshold);
    auto data = Series(ComparisonSeries(kind, rows));
    SlidingMotifSearch search;
    QVERIFY(search.Prepare(data.get(), window));
    const Candidates expected = RunSearch(search, SlidingMotifSearch::Method::Transform, 1, step, threshold);
    QVERIFY(!expected.isEmpty());
    // The widest build of the row loop the processor has: one thread reuses
    // one workspace for every block, eight share the blocks out (the other
    // builds give the same numbers, see kernelsGiveTheSameNumbers).
    for (const int threads : {1, 8}) {
        const Candidates found = RunSearch(search, SlidingMotifSearch::Method::Diagonal, threads, step, threshold);
        QCOMPARE(found.size(), expected.size());
        for (int k = 0; k < expected.size(); ++k)
            QVERIFY2(found[k] == expected[k],
                     qPrintable(QStringLiteral("%1 threads, candidate %2 (seed %3-%4): %5 vs %6 occurrences")
                                    .arg(threads)
                                    .arg(k)
                                    .arg(expected[k].last().first)
                                    .arg(expected[k].last().second)
                                    .arg(found[k].size())
                                    .arg(expected[k].size())));
    }
}

void TestSlidingMotifSearch::kernelsGiveTheSameNumbers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("window");
    QTest::addColumn<double>("threshold");
    QTest::addColumn<QString>("missing");
    QTest::newRow("walk far from zero") << "random walk" << 40 << 0.8 << "";
    // Nearly every row is ruled out by the bound.
    QTest::newRow("gait, high") << "gait" << 40 << 0.97 << "";
    QTest::newRow("gait at 1e-10") << "gait, tiny" << 40 << 0.9 << "";
    QTest::newRow("odd window, missing samples") << "planted" << 41 << 0.8 << "scattered";
}

void TestSlidingMotifSearch::kernelsGiveTheSameNumbers()
{
    using Kernel = SlidingMotifSearch::Kernel;
    QFETCH(QString, kind);
    QFETCH(int, window);
    QFETCH(double, threshold);
    QFETCH(QString, missing);
    const int rows = 2600;
    Values x = ComparisonSeries(kind, rows);
    for (int r : MissingRows(missing, rows))
        x[r] = std::nan("");
    auto data = Series(x);
    SlidingMotifSearch search;
    QVERIFY(search.Prepare(data.get(), window));
    // The widest build the processor has, against each narrower one: a
    // seed deep in a block of rows (its dot products carried down the
    // diagonals over a thousand rows) and one in the next block, score for
    // score to the bit; and whole runs, whose rows each build rules out
    // by its own test.
    const int h = window / 2;
    const QList<int> seeds{h + 1000, h + 1300};
    QList<std::vector<float>> widest;
    for (int c : seeds)
        widest.append(search.Scores(c, SlidingMotifSearch::Method::Diagonal));
    const Candidates expected = RunSearch(search, SlidingMotifSearch::Method::Diagonal, 2, 3, threshold);
    QVERIFY(!expected.isEmpty());
    for (Kernel kernel : {Kernel::Wide, Kernel::Avx2, Kernel::Plain}) {
        const KernelScope scope(kernel);
        const char* name = kernel == Kernel::Wide ? "AVX-512" : kernel == Kernel::Avx2 ? "AVX2" : "plain";
        for (int k = 0; k < seeds.size(); ++k) {
            const std::vector<float> scores = search.Scores(seeds[k], SlidingMotifSearch::Method::Diagonal);
            QVERIFY2(std::memcmp(scores.data(), widest[k].data(), sizeof(float) * scores.size()) == 0,
                     qPrintable(QStringLiteral("%1 build, seed %2").arg(QLatin1String(name)).arg(seeds[k])));
        }
        QVERIFY2(RunSearch(search, SlidingMotifSearch::Method::Diagonal, 2, 3, threshold) == expected, name);
    }
}

void TestSlidingMotifSearch::missingSamplesAreLeftOut_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("step");
    QTest::newRow("scattered") << "scattered" << 40 << 13;
    QTest::newRow("in a run, odd window") << "in a run" << 41 << 17;
    QTest::newRow("first") << "first" << 40 << 19;
    QTest::newRow("last") << "last" << 40 << 19;
    QTest::newRow("whole column") << "whole column" << 40 << 11;
}

void TestSlidingMotifSearch::missingSamplesAreLeftOut()
{
    using Method = SlidingMotifSearch::Method;
    QFETCH(QString, where);
    QFETCH(int, window);
    QFETCH(int, step);
    const int n = 2000;
    const double threshold = 0.8;
    // Copies at 150, 727, 1304 and 1881: the scattered samples fall in two
    // of them, the run ends 15 rows before one.
    const Values clean = PlantedSeries(n, {150, 727, 1304, 1881}, 5);
    Values x = clean;
    const QList<int> missing = MissingRows(where, n);
    for (int r : missing)
        x[r] = std::nan("");
    auto data = Series(x);
    auto cleanData = Series(clean);
    SlidingMotifSearch search;
    SlidingMotifSearch cleanSearch;
    QVERIFY(search.Prepare(data.get(), window));
    QVERIFY(cleanSearch.Prepare(cleanData.get(), window));
    const MotifReference reference(x, window);
    const int h = window / 2;

    QCOMPARE(search.GetMissingCount(), qint64(missing.size()));
    int leftOut = 0;
    for (int c = h; c < n - h; ++c)
        leftOut += reference.seedNoValue[c] ? 1 : 0;
    QCOMPARE(search.GetLeftOutWindows(), leftOut);
    QVERIFY(leftOut > 0);

    // Seeds: over a copy, just past the first missing sample's windows, and
    // over the first missing sample (no template: no score at all).
    const int past = std::min(missing.first() + h + 1, n - h - 1);
    for (int c : {170, past, std::min(std::max(missing.first(), h), n - h - 1)}) {
        const std::vector<float> expected = reference.Scores(c);
        const std::vector<float> cleanScores = cleanSearch.Scores(c);
        for (Method method : {Method::Transform, Method::Diagonal}) {
            const std::vector<float> scores = search.Scores(c, method);
            const auto at = [&](int p, float other) {
                return QStringLiteral("%1 seed %2 position %3: %4 vs %5")
                    .arg(method == Method::Transform ? "transform" : "diagonal")
                    .arg(c)
                    .arg(p)
                    .arg(double(scores[p]))
                    .arg(double(other));
            };
            for (int p = window; p < n - window + h - 1; ++p) {
                if (std::isnan(expected[p])) {
                    if (!std::isnan(scores[p]))
                        QFAIL(qPrintable(at(p, expected[p])));
                    continue;
                }
                const float tolerance = 3e-7f * std::max(1.0f, std::abs(expected[p]));
                if (!(std::abs(scores[p] - expected[p]) <= tolerance))
                    QFAIL(qPrintable(at(p, expected[p])));
                // A window without a missing sample scores as in the clean series.
                if (!(std::abs(scores[p] - cleanScores[p]) <= tolerance))
                    QFAIL(qPrintable(at(p, cleanScores[p]) + " (clean)"));
            }
        }
    }

    // Whole runs: no seed or occurrence stands on a missing sample, and
    // the rest is the run on the values present.
    const Candidates expected = ReferenceRun(reference, step, threshold);
    for (Method method : {Method::Transform, Method::Diagonal}) {
        const Candidates found = RunSearch(search, method, 2, step, threshold);
        for (const Ranges& candidate : found)
            for (const auto& range : candidate)
                for (int r = range.first; r <= range.second; ++r)
                    QVERIFY2(std::isfinite(x[r]),
                             qPrintable(QStringLiteral("%1-%2").arg(range.first).arg(range.second)));
        QCOMPARE(found, expected);
    }
    if (where != QLatin1String("whole column"))
        QVERIFY(!expected.isEmpty());
}

void TestSlidingMotifSearch::scoresBesideAGapAreTheCleanOnes_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("layout");
    for (int window : {8, 40, 128})
        for (const char* layout : {"one sample", "run of 4", "run of 400", "many scattered", "at the start", "at the end"})
            QTest::addRow("window %d, %s", window, layout) << window << QString::fromLatin1(layout);
}

void TestSlidingMotifSearch::scoresBesideAGapAreTheCleanOnes()
{
    using Method = SlidingMotifSearch::Method;
    QFETCH(int, window);
    QFETCH(QString, layout);
    const int n = 6000;
    const int h = window / 2;
    const Values clean = ComparisonSeries(QStringLiteral("gait"), n);
    QList<int> gaps;
    if (layout == QLatin1String("one sample"))
        gaps = {n / 2};
    else if (layout == QLatin1String("run of 4"))
        gaps = {n / 2, n / 2 + 1, n / 2 + 2, n / 2 + 3};
    else if (layout == QLatin1String("run of 400"))
        for (int r = n / 2 - 200; r < n / 2 + 200; ++r)
            gaps.append(r);
    else if (layout == QLatin1String("at the start"))
        gaps = {0, 1, 2, 3, 4};
    else if (layout == QLatin1String("at the end"))
        gaps = {n - 5, n - 4, n - 3, n - 2, n - 1};
    else {
        std::mt19937 random(9);
        std::uniform_int_distribution<int> row(0, n - 1);
        for (int k = 0; k < 30; ++k)
            gaps.append(row(random));
        std::sort(gaps.begin(), gaps.end());
    }
    Values x = clean;
    for (int r : gaps)
        x[r] = std::nan("");
    // Whether seed c's span, rows c - h .. c + h, holds a missing sample;
    // whether position p's occurrence, rows a .. a + 2h (a = p + h - w + 1), does.
    std::vector<int> before(std::size_t(n) + 1, 0);
    for (int r = 0; r < n; ++r)
        before[r + 1] = before[r] + (std::isfinite(x[r]) ? 0 : 1);
    const auto held = [&](int c) { return before[std::min(n, c + h + 1)] > before[std::max(0, c - h)]; };
    const auto heldAt = [&](int p) {
        const int a = p + h - window + 1;
        return before[std::min(n, a + 2 * h + 1)] > before[std::max(0, a)];
    };

    auto data = Series(x);
    auto cleanData = Series(clean);
    SlidingMotifSearch search;
    SlidingMotifSearch cleanSearch;
    QVERIFY(search.Prepare(data.get(), window));
    QVERIFY(cleanSearch.Prepare(cleanData.get(), window));

    // Seeds right beside the first and the last missing sample, one far from
    // them, and one over a missing sample (no template: no score at all).
    QList<int> seeds;
    for (int c : {gaps.first() - h - 1, gaps.last() + h + 1, gaps.first() > n / 2 ? n / 4 : 3 * n / 4}) {
        while (c >= h && c < n - h && held(c))
            ++c;
        if (c >= h && c < n - h && !seeds.contains(c))
            seeds.append(c);
    }
    QVERIFY(seeds.size() >= 2);
    seeds.append(std::min(std::max(gaps.first(), h), n - h - 1));
    for (int c : seeds) {
        const std::vector<float> cleanScores = cleanSearch.Scores(c);
        for (Method method : {Method::Transform, Method::Diagonal}) {
            const std::vector<float> scores = search.Scores(c, method);
            for (int p = window; p < n - window + h - 1; ++p) {
                // No score over a missing sample, nor where the clean series has
                // none (the stretch that reads one value has no spread).
                const bool none = held(c) || heldAt(p) || std::isnan(cleanScores[p]);
                const float tolerance = 3e-7f * std::max(1.0f, std::abs(cleanScores[p]));
                if (none ? !std::isnan(scores[p]) : !(std::abs(scores[p] - cleanScores[p]) <= tolerance))
                    QFAIL(qPrintable(QStringLiteral("%1 seed %2 position %3: %4, clean %5")
                                         .arg(method == Method::Transform ? "transform" : "diagonal")
                                         .arg(c)
                                         .arg(p)
                                         .arg(double(scores[p]), 0, 'g', 9)
                                         .arg(double(cleanScores[p]), 0, 'g', 9)));
            }
        }
    }

    // Whole runs: the clean scores with the windows over missing samples
    // left out, so a seed's match differs only where its clean match holds one.
    const int step = 37;
    const double threshold = 0.9;
    Candidates expected;
    for (int c = h; c < n - h; c += step) {
        if (held(c))
            continue;
        std::vector<float> scores = cleanSearch.Scores(c);
        for (int p = 0; p < n; ++p)
            if (heldAt(p))
                scores[p] = std::nan("");
        Ranges found = ScanScores(scores, c, window, threshold);
        if (!found.isEmpty()) {
            found.append({c - h, c + h});
            expected.append(found);
        }
    }
    QVERIFY(!expected.isEmpty());
    for (Method method : {Method::Transform, Method::Diagonal}) {
        const Candidates found = RunSearch(search, method, 2, step, threshold);
        int k = 0;
        while (k < std::min(found.size(), expected.size()) && found[k] == expected[k])
            ++k;
        QVERIFY2(found == expected, qPrintable(QStringLiteral("%1: candidate %2 of %3 differs")
                                                   .arg(method == Method::Transform ? "transform" : "diagonal")
                                                   .arg(k)
                                                   .arg(expected.size())));
    }
}

void TestSlidingMotifSearch::quietRestsBesideMovement_data()
{
    QTest::addColumn<double>("level");
    QTest::addColumn<int>("window");
    QTest::newRow("about 0") << 0.0 << 40;
    QTest::newRow("about 1, odd window") << 1.0 << 41;
    // Variation of 1e-9 on 9.81 is below 1e-10 of the level: no score there.
    QTest::newRow("about 1 g") << 9.81 << 40;
}

// Rests whose values vary by 1e-9 between strides of 0.3: both forms give
// every score within [-1, 1] and the direct per-window correlation.
void TestSlidingMotifSearch::quietRestsBesideMovement()
{
    using Method = SlidingMotifSearch::Method;
    QFETCH(double, level);
    QFETCH(int, window);
    const int n = 3000;
    std::mt19937 random(29);
    std::uniform_real_distribution<double> tiny(-0.5e-9, 0.5e-9);
    Values x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const bool moving = (i / 300) % 2 == 1;
        x[i] = level + (moving ? 0.3 * std::sin(i / 4.0) + 0.1 * std::sin(i / 1.3) : 0.0) + tiny(random);
    }
    auto data = Series(x);
    SlidingMotifSearch search;
    QVERIFY(search.Prepare(data.get(), window));
    const MotifReference reference(x, window);
    const int h = window / 2;
    int scored = 0;
    // Seeds in a rest, across a rest's end and in a stride.
    for (int c : {150, 290, 301, 450, 2150}) {
        const std::vector<float> expected = reference.Scores(c);
        for (Method method : {Method::Transform, Method::Diagonal}) {
            const std::vector<float> scores = search.Scores(c, method);
            for (int p = window; p < n - window + h - 1; ++p) {
                const bool none = std::isnan(expected[p]);
                scored += none ? 0 : 1;
                if (none ? !std::isnan(scores[p])
                         : !(std::abs(scores[p] - expected[p]) <= 1e-5f && std::abs(scores[p]) <= 1.0f))
                    QFAIL(qPrintable(QStringLiteral("%1 seed %2 position %3: %4, direct %5")
                                         .arg(method == Method::Transform ? "transform" : "diagonal")
                                         .arg(c)
                                         .arg(p)
                                         .arg(double(scores[p]), 0, 'g', 9)
                                         .arg(double(expected[p]), 0, 'g', 9)));
            }
        }
    }
    QVERIFY(scored > 0);
    // Whole runs: the two forms find the same (each position's score being
    // the direct one, as above).
    const Candidates transform = RunSearch(search, Method::Transform, 2, 7, 0.8);
    QVERIFY(!transform.isEmpty());
    QCOMPARE(RunSearch(search, Method::Diagonal, 2, 7, 0.8), transform);
}

void TestSlidingMotifSearch::methodIsChosenPerRun()
{
    using Method = SlidingMotifSearch::Method;
    auto data = Series(ComparisonSeries(QStringLiteral("gait"), 4000));
    SlidingMotifSearch search;
    QVERIFY(search.Prepare(data.get(), 40));
    // Small steps go down the diagonals, large ones transform per seed.
    QCOMPARE(search.ChooseMethod(1), Method::Diagonal);
    QCOMPARE(search.ChooseMethod(8), Method::Diagonal);
    QCOMPARE(search.ChooseMethod(400), Method::Transform);
    // The automatic run gives the chosen form's result.
    const Candidates automatic = RunSearch(search, Method::Automatic, 2, 400, 0.7);
    QCOMPARE(automatic, RunSearch(search, Method::Transform, 2, 400, 0.7));
    QVERIFY(!automatic.isEmpty());

    // A value too large for the diagonal form's rounding bound leaves only
    // the transform, even when the diagonal one is asked for; a missing
    // sample does not (both forms leave it out).
    Values broken = ComparisonSeries(QStringLiteral("gait"), 4000);
    broken[2500] = 1e16;
    auto brokenData = Series(broken);
    QVERIFY(search.Prepare(brokenData.get(), 40));
    QCOMPARE(search.ChooseMethod(1), Method::Transform);
    QCOMPARE(RunSearch(search, Method::Diagonal, 2, 3, 0.7), RunSearch(search, Method::Transform, 2, 3, 0.7));
    broken[2500] = std::nan("");
    auto missingData = Series(broken);
    QVERIFY(search.Prepare(missingData.get(), 40));
    QCOMPARE(search.ChooseMethod(1), Method::Diagonal);
}

void TestSlidingMotifSearch::seedRangeIsPartOfTheRun()
{
    using Method = SlidingMotifSearch::Method;
    auto data = Series(ComparisonSeries(QStringLiteral("planted"), 5000));
    SlidingMotifSearch search;
    QVERIFY(search.Prepare(data.get(), 40));
    const int step = 2;
    for (Method method : {Method::Diagonal, Method::Transform}) {
        search.SetSeedRange(0, -1);
        std::vector<MotifInstance*> all;
        search.SetMethod(method);
        QVERIFY(search.Run(step, 0.85, nullptr, all));
        // Seeds 700 .. 1899: a block boundary of the diagonal form inside.
        search.SetSeedRange(700, 1200);
        std::vector<MotifInstance*> part;
        QVERIFY(search.Run(step, 0.85, nullptr, part));
        Candidates expected;
        for (const MotifInstance* motif : all) {
            const int centre = motif->GetInstances().last().first + 20;
            if (centre >= 20 + 700 * step && centre < 20 + 1900 * step)
                expected.append(motif->GetInstances());
        }
        Candidates found;
        for (const MotifInstance* motif : part)
            found.append(motif->GetInstances());
        QVERIFY(!expected.isEmpty());
        QCOMPARE(found, expected);
        qDeleteAll(all);
        qDeleteAll(part);
    }
}

KELVORA_TEST_MAIN(TestSlidingMotifSearch)
#include "tst_slidingmotifsearch.moc"
