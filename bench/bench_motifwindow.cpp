// The motif finder window as a user runs it: "Compute Motifs" with the
// window's defaults (window 300, step 300, threshold 0.80) on attribute 0 of
// a generated recording, then the first display of the candidate list and
// a scroll to its end. Reported per run:
//   search_s     the search (seeds correlated, candidates made),
//   rows_ms      the rows built from the candidates (sorting, the list model),
//   display_ms   the first paint of the window with its list,
//   scroll_ms    a jump to the last row and its paint,
//   candidates   rows in the list,
//   extra_MB     peak resident memory above what the data set already took,
//   kept_MB      resident memory kept after the run above the same base.
//
// Run it under an X server to see what the user sees (xvfb-run -a
// bench/bench_motifwindow); without one it uses the offscreen platform.
// KELVORA_BENCH_ROWS=N picks the rows (default: 4 M).
#include "Common/runtimesettings.h"
#include "benchutil.h"
#include "loggergenerator.h"

#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "Motifs/Widgets/motifcandidatelistwidget.h"
#include "Motifs/motifcandidatemodel.h"
#include "Motifs/Widgets/motifwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using BenchUtil::WaitForPaint;

// Notes when the run moves from the search to building the rows.
class PhaseClock : public ProgressReporter
{
public:
    explicit PhaseClock(QElapsedTimer& clock)
        : m_Clock(clock)
    {
    }
    void Start(const QString& label, qint64) override
    {
        if (searchEnd < 0 && label.startsWith(QStringLiteral("Adding data item")))
            searchEnd = m_Clock.nsecsElapsed();
        QCoreApplication::processEvents();
    }
    void Update(qint64) override { QCoreApplication::processEvents(); }
    void Finish() override {}
    qint64 searchEnd = -1;

private:
    QElapsedTimer& m_Clock;
};

void BM_MotifWindow(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const std::int64_t rows = state.range(0);
    LoggerGenerator::Options options;
    options.rows = rows;
    std::unique_ptr<DataSet> data =
        BenchUtil::MakeColumnDataSet({QStringLiteral("Acc X")}, LoggerGenerator::Columns(options, 1));
    data->ComputeMinMax();
    for (auto _ : state) {
        auto window = std::make_unique<MotifWindow>();
        window->SetDataSet(data.get());
        window->resize(1100, 800);
        window->show();
        WaitForPaint();
        BenchUtil::ResetPeakRss();
        const std::size_t base = BenchUtil::CurrentRss();
        QElapsedTimer clock;
        PhaseClock phases(clock);
        window->SetProgressReporter(&phases);
        clock.start();
        window->ComputeMotifs();
        const qint64 computed = clock.nsecsElapsed();
        WaitForPaint();
        const qint64 displayed = clock.nsecsElapsed();
        window->GetCandidateView()->scrollToBottom();
        WaitForPaint();
        const qint64 scrolled = clock.nsecsElapsed();
        const std::size_t peak = BenchUtil::PeakRss();
        const std::size_t kept = BenchUtil::CurrentRss();
        const qint64 searchEnd = phases.searchEnd < 0 ? computed : phases.searchEnd;
        state.counters["search_s"] = double(searchEnd) * 1e-9;
        state.counters["rows_ms"] = double(computed - searchEnd) * 1e-6;
        state.counters["display_ms"] = double(displayed - computed) * 1e-6;
        state.counters["scroll_ms"] = double(scrolled - displayed) * 1e-6;
        state.counters["candidates"] = double(window->GetCandidateModel()->rowCount());
        state.counters["overlays"] = double(window->GetCandidateDelegate()->GetRenderCount());
        state.counters["extra_MB"] = double(peak > base ? peak - base : 0) / 1048576.0;
        state.counters["kept_MB"] = double(kept > base ? kept - base : 0) / 1048576.0;
        state.SetIterationTime(double(displayed) * 1e-9);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // As the program (see Common/runtimesettings.h).
    RuntimeSettings::RestartWithRuntimeSettings(argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::int64_t rows = 4000000;
    if (!qEnvironmentVariableIsEmpty("KELVORA_BENCH_ROWS"))
        rows = qEnvironmentVariable("KELVORA_BENCH_ROWS").toLongLong();
    benchmark::RegisterBenchmark("MotifWindow_ComputeAndShow", BM_MotifWindow)
        ->Arg(rows)
        ->Unit(benchmark::kSecond)
        ->UseManualTime()
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
