// Long work under its progress dialog, as a user meets it over a week of
// 40 Hz data: whether the window keeps answering. While each operation runs,
// a timer asks to fire every 5 ms; the longest time between two of its turns
// is the longest the window was frozen. Operations:
//   MotifFinder       "Compute Motifs" with the window's defaults, cancelled
//                     after 8 s (a whole search of a week takes hours; by then
//                     the first chunks of seeds are in, even on a busy
//                     machine); then
//                     the rows of what it found drawn for 3 s (rows_gap_ms),
//                     and a second search cancelled at 0.3 s, while the
//                     series is being prepared (prep_cancel_ms,
//                     prep_cancel_gap_ms),
//   Cuts/<method>     each automatic cut method with its dialog's defaults,
//                     run whole, then once more cancelled half way,
//   SaveDataFile      Save Data File of every column, run whole, then
//                     cancelled half way.
// Reported per operation:
//   op_s             the operation's own time (to the cancel, for the finder),
//   longest_gap_ms   the longest stretch between two turns of the event loop,
//   dialog_ms        when its progress dialog first showed,
//   cancel_ms        from the press on Cancel to the operation's return,
//   unchanged        1 when the cancelled run left the segments (or the
//                    file at the path) as they were, -1 when the run was
//                    over before Cancel could be pressed,
//   idle_gap_ms      the floor: the longest gap of the same timer over an
//                    idle event loop for as long.
//
// Rows: the first argument or KELVORA_BENCH_ROWS (default 4 M; a week of 40
// Hz data is 24000000), 10 columns. Without a DISPLAY the offscreen platform.
#include "Common/runtimesettings.h"
#include "benchutil.h"
#include "loggergenerator.h"
#include "loopwatch.h"

#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/progressdialogreporter.h"
#include "CutHandler/Widgets/cutautomationdialogs.h"
#include "CutHandler/cutautomation.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "FileHandler/datafilewriter.h"
#include "Motifs/Widgets/motifwindow.h"
#include "Motifs/motifcollection.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>

namespace {

std::int64_t gRows = 4000000;

DataSet* SharedData()
{
    static std::unique_ptr<DataSet> data;
    if (!data) {
        LoggerGenerator::Options options;
        options.rows = gRows;
        options.dateTimeColumns = false;
        data = BenchUtil::MakeColumnDataSet(BenchUtil::ColumnNames(10), LoggerGenerator::Columns(options, 10));
        data->ComputeMinMax();
    }
    return data.get();
}

void Report(benchmark::State& state, const LoopWatch& watch)
{
    state.counters["op_s"] = watch.OperationS();
    state.counters["longest_gap_ms"] = watch.LongestGapMs();
    state.counters["dialog_ms"] = watch.DialogMs();
    state.counters["idle_gap_ms"] = LoopWatch::IdleGapMs(std::min(2000, int(watch.OperationS() * 1000) + 1));
    state.SetIterationTime(watch.OperationS());
}

void BM_MotifFinder(benchmark::State& state)
{
    DataSet* data = SharedData();
    for (auto _ : state) {
        MotifWindow window;
        window.SetDataSet(data);
        window.resize(1100, 800);
        window.show();
        BenchUtil::WaitForPaint();
        BenchUtil::ResetPeakRss();
        const std::size_t base = BenchUtil::CurrentRss();
        LoopWatch watch(8000);
        watch.Begin();
        window.ComputeMotifs();
        watch.End();
        Report(state, watch);
        state.counters["cancel_ms"] = watch.CancelMs();
        state.counters["candidates"] = double(window.GetCandidates()->GetMotifCount());
        const std::size_t peak = BenchUtil::PeakRss();
        state.counters["extra_MB"] = double(peak > base ? peak - base : 0) / 1048576.0;
        // The rows of the candidates on screen, drawn while the window answers.
        LoopWatch rows;
        rows.Begin();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        rows.End();
        state.counters["rows_gap_ms"] = rows.LongestGapMs();
        LoopWatch preparing(300);
        preparing.Begin();
        window.ComputeMotifs();
        preparing.End();
        state.counters["prep_cancel_ms"] = preparing.CancelMs();
        state.counters["prep_cancel_gap_ms"] = preparing.LongestGapMs();
    }
}

// One method with its dialog's defaults, watched (and cancelled, where the
// watch is told when) by `watch`. True when the segments are as they were after a cancel (or
// when the run was not cancelled).
bool RunCuts(int method, LoopWatch& watch, int* cuts)
{
    DataSet* data = SharedData();
    CutCollection collection;
    collection.InsertCut(0, int(data->GetItemCount()), CutSegment::UNLABELED);
    const int before = collection.GetSegmentCount();
    QMainWindow parent;
    parent.resize(1100, 800);
    parent.show();
    BenchUtil::WaitForPaint();
    CutAutomationDialogs automation;
    automation.SetDataSet(data);
    automation.SetCutCollection(&collection);
    ModalSeam::PushDialogHandler([](QDialog*) { return int(QDialog::Accepted); });
    watch.Begin();
    const bool ok = automation.GenerateCuts(method, &parent);
    watch.End();
    *cuts = collection.GetSegmentCount() - before;
    if (!ok)
        return false;
    return !automation.WasCancelled() || collection.GetSegmentCount() == before;
}

void BM_Cuts(benchmark::State& state)
{
    const int method = int(state.range(0));
    for (auto _ : state) {
        LoopWatch whole;
        int cuts = 0;
        if (!RunCuts(method, whole, &cuts)) {
            state.SkipWithError("refused");
            break;
        }
        Report(state, whole);
        state.counters["cuts"] = cuts;
        LoopWatch cancelled(qint64(whole.OperationS() * 500));
        int left = 0;
        const bool unchanged = RunCuts(method, cancelled, &left);
        state.counters["cancel_ms"] = cancelled.CancelMs();
        state.counters["cancel_gap_ms"] = cancelled.LongestGapMs();
        // -1: over before the press (nothing to cancel).
        state.counters["unchanged"] = !cancelled.CancelPressed() ? -1 : unchanged && left == 0 ? 1 : 0;
    }
}

void BM_SaveDataFile(benchmark::State& state)
{
    DataSet* data = SharedData();
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("kelvora-longwork-XXXXXX")));
    const QString path = dir.filePath(QStringLiteral("week.csv"));
    QMainWindow parent;
    parent.show();
    BenchUtil::WaitForPaint();
    for (auto _ : state) {
        QFile::remove(path);
        LoopWatch whole;
        {
            DataFileWriter writer(path);
            writer.SetDataSet(data);
            ProgressDialogReporter progress(&parent, {QStringLiteral("Save Data File"), QStringLiteral("Cancel")});
            whole.Begin();
            const bool ok = writer.Write(&progress);
            whole.End();
            if (!ok) {
                state.SkipWithError("write failed");
                break;
            }
        }
        Report(state, whole);
        const qint64 size = QFileInfo(path).size();
        const QDateTime modified = QFileInfo(path).lastModified();
        state.counters["file_MB"] = double(size) / 1048576.0;
        LoopWatch cancelled(qint64(whole.OperationS() * 500));
        {
            DataFileWriter writer(path);
            writer.SetDataSet(data);
            ProgressDialogReporter progress(&parent, {QStringLiteral("Save Data File"), QStringLiteral("Cancel")});
            cancelled.Begin();
            writer.Write(&progress);
            cancelled.End();
            // The file as it was (neither replaced nor written to) and
            // nothing left beside it.
            const bool kept = QFileInfo(path).size() == size && QFileInfo(path).lastModified() == modified
                              && QDir(dir.path()).entryList(QDir::Files | QDir::Hidden) == QStringList{"week.csv"};
            state.counters["unchanged"] = writer.WasCancelled() && kept ? 1 : 0;
        }
        state.counters["cancel_ms"] = cancelled.CancelMs();
        state.counters["cancel_gap_ms"] = cancelled.LongestGapMs();
        QFile::remove(path);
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
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    if (!qEnvironmentVariableIsEmpty("KELVORA_BENCH_ROWS"))
        gRows = qEnvironmentVariable("KELVORA_BENCH_ROWS").toLongLong();
    if (argc > 1 && argv[1][0] != '-') {
        gRows = QByteArray(argv[1]).toLongLong();
        for (int i = 1; i + 1 < argc; ++i)
            argv[i] = argv[i + 1];
        --argc;
    }
    benchmark::RegisterBenchmark("LongWork/MotifFinder", BM_MotifFinder)
        ->Arg(gRows)
        ->Unit(benchmark::kSecond)
        ->UseManualTime()
        ->Iterations(1);
    for (int method : {CutAutomation::PerceptuallyImportantPoints, CutAutomation::Periodic,
                       CutAutomation::SharpTransitions, CutAutomation::MinimaMaxima}) {
        benchmark::RegisterBenchmark(
            ("LongWork/Cuts/" + CutAutomation::GetMethodName(method).toStdString()).c_str(), BM_Cuts)
            ->Args({method, gRows})
            ->Unit(benchmark::kSecond)
            ->UseManualTime()
            ->Iterations(1);
    }
    benchmark::RegisterBenchmark("LongWork/SaveDataFile", BM_SaveDataFile)
        ->Arg(gRows)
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
