// The crystal ball over a week of 40 Hz data (24 M rows): finding the leaf
// of every unit vector (all cores against one; the counts must be equal),
// computing the spherical plot and histogram, and the frames per second of
// turning the ball with every point shown. The frame benchmark needs a GL
// display: run it under xvfb-run (it is skipped without a context).
#include "Common/runtimesettings.h"
#include "benchutil.h"

#include "DataHandler/dataset.h"
#include "Visualizers/CrystalBall/crystalsphere.h"
#include "Visualizers/CrystalBall/Widgets/glcrystalball.h"
#include "Visualizers/CrystalBall/glsphericalplot.h"
#include "Visualizers/CrystalBall/sphericalhistogram.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <omp.h>
#include <vector>

namespace {

// At 40 Hz, 24,000,000 rows are 600,000 s, just under seven days. The rate and drawn-point
// counters use this constant too, so they follow if it changes.
const int kBallRows = 24'000'000;

// Directions of a tag on a moving animal: a slowly turning gravity vector
// with noise, so that most leaves stay empty and a few are crowded.
std::vector<std::vector<double>> BallColumns(int rows)
{
    std::vector<std::vector<double>> columns(3, std::vector<double>(size_t(rows)));
    // A fixed seed and the wrap-around of unsigned arithmetic give the same rows on each run, so
    // timings and leaf counts can be compared between runs.
    unsigned state = 12345u;
    for (int i = 0; i < rows; ++i) {
        state = state * 1664525u + 1013904223u;
        // The shift leaves 24 bits, so the quotient lies in [0, 1) and the noise in [-0.5, 0.5); x
        // is therefore shaken by at most 0.1.
        const double noise = double(state >> 8) / double(1u << 24) - 0.5;
        // Over 24 M rows t climbs to 240 radians, about 38 slow turns of the x term.
        const double t = i * 1e-5;
        columns[0][size_t(i)] = std::sin(t) * 0.3 + noise * 0.2;
        columns[1][size_t(i)] = std::cos(3 * t) * 0.4 - noise * 0.1;
        // z stays between -1.2 and -0.8, so no row is a zero vector and each one has a direction.
        columns[2][size_t(i)] = -1.0 + std::sin(t * 7) * 0.2;
    }
    return columns;
}

// Built on the first call and shared by all three benchmarks. The static pointer keeps ownership:
// callers must not delete the set, and a change made to it would be seen by the benchmarks that
// run later.
DataSet* BallData()
{
    static std::unique_ptr<DataSet> data;
    if (!data) {
        data = std::make_unique<DataSet>();
        auto* types = new QList<AttributeType>{Other, Other, Other};
        data->SetAttributeNames(new QStringList{"x", "y", "z"});
        data->SetAttributeTypes(types);
        data->SetAttributeCount(3);
        data->AdoptColumns(BallColumns(kBallRows));
        data->SetRowNumberTimes();
    }
    return data.get();
}

// The plot is static because the reference handed out comes from it and is used after this
// function returns. The attribute array is static too, so it lives as long as the plot that was
// given its address.
const SphericalPoints& BallPoints()
{
    static std::unique_ptr<GLSphericalPlot> plot;
    static int attributes[3] = {0, 1, 2};
    if (!plot) {
        plot = std::make_unique<GLSphericalPlot>();
        plot->SetAttributes(attributes);
        plot->SetDataSet(BallData());
        plot->Compute();
    }
    return *plot->GetPoints();
}

// An argument of 0 stands for all cores, any other value is the thread count itself. Data and
// points are built before the timed loop, and before the thread count is changed.
void BM_LeafLookup(benchmark::State& state)
{
    const int threads = int(state.range(0)) == 0 ? omp_get_max_threads() : int(state.range(0));
    const SphericalPoints& points = BallPoints();
    CrystalSphere sphere;
    LeafLocator locator(sphere.GetFaces());
    static std::vector<qint64> reference;
    // The thread count is a setting that outlives this function, so it is put back after the loop.
    // Left at 1 by the first run, it would make the argument 0 resolve to one thread and slow the
    // benchmarks that follow.
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads);
    std::vector<qint64> counts;
    for (auto _ : state)
        locator.CountLeaves(points.xyz.data(), points.Count(), &counts);
    omp_set_num_threads(before);
    // The first run only stores its counts; a later run must match them exactly. If a filter
    // selects a single argument, nothing is compared.
    if (reference.empty())
        reference = counts;
    else if (reference != counts)
        state.SkipWithError("counts differ from the earlier thread count");
    state.counters["threads"] = threads;
    state.counters["points/s"] =
        benchmark::Counter(double(points.Count()), benchmark::Counter::kIsIterationInvariantRate);
}

// Times the whole path from columns to filled bins. Plot and histogram are made anew in each
// iteration, so their construction and release are timed as well, while the sphere is shared.
void BM_ComputeVisualisation(benchmark::State& state)
{
    DataSet* data = BallData();
    static int attributes[3] = {0, 1, 2};
    CrystalSphere sphere;
    BenchUtil::ResetPeakRss();
    // Taken after the data set and the sphere exist, so the reported peak leaves both out.
    const std::size_t before = BenchUtil::CurrentRss();
    for (auto _ : state) {
        GLSphericalPlot plot;
        plot.SetAttributes(attributes);
        plot.SetDataSet(data);
        plot.Compute();
        // Declared after the plot whose points it is given, so it is destroyed first and never
        // outlives them.
        SphericalHistogram histogram;
        histogram.SetSphere(sphere.GetFaces());
        histogram.SetPoints(plot.GetPoints());
        histogram.Compute();
        benchmark::DoNotOptimize(histogram.GetBins()->size());
    }
    state.counters["rows/s"] = benchmark::Counter(double(kBallRows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak MB over data"] = double(BenchUtil::PeakRss() - before) / 1e6;
}

void BM_TurnFrames(benchmark::State& state)
{
    static int attributes[3] = {0, 1, 2};
    GLCrystalBall ball(attributes);
    ball.resize(730, 540);
    ball.SetDataSet(BallData());
    ball.ComputeVisualisation();
    ball.ToggleVizLayer(0);
    ball.show();
    QElapsedTimer waited;
    waited.start();
    // The window handle is null until the native window exists, and exposure arrives as an event,
    // so events are pumped here. After 5 s the wait ends anyway, and the context check below
    // decides whether to go on.
    while ((!ball.windowHandle() || !ball.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    ball.grabFramebuffer(); // makes the context and the first picture
    if (!ball.HasGL()) {
        state.SkipWithError("no GL display (run under xvfb-run)");
        return;
    }
    for (auto _ : state) {
        // sendEvent delivers the key before it returns, so the grab that follows shows the turned
        // ball. The event may live on the stack because sendEvent does not take ownership. Reading
        // the picture back is part of the frame time.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(&ball, &key);
        benchmark::DoNotOptimize(ball.grabFramebuffer().constBits());
    }
    state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["drawn"] = double(ball.GetSphericalPlot()->DrawnVertexCount(kBallRows));
}

} // namespace

// The one-thread run comes first and supplies the reference counts for the run on all cores.
BENCHMARK(BM_LeafLookup)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ComputeVisualisation)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TurnFrames)->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char** argv)
{
    // As the program (see Common/runtimesettings.h).
    RuntimeSettings::RestartWithRuntimeSettings(argv);
    // The platform is chosen when QApplication is constructed, so this must be set before it.
    // Without a display the offscreen platform lets the application start, so the benchmarks that
    // need no window can still run.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    // QApplication has already taken its own options out of argc and argv; the benchmark library
    // parses what is left.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
