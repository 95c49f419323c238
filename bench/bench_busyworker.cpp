// Long work on a busy machine: each long job run whole under its progress
// dialog, first alone and then beside two busy programs that spin on the
// same cores, in one run, so that the two times compare. A job's work runs
// at the program's own priority, so two busy programs on its two cores
// should slow it about as much as they slow anything else (the import:
// 5.0 s alone, 5.4 s beside them), not ten times.
//   Cuts/Sharp Transitions  the automatic cut with its dialog's defaults,
//   SaveDataFile            Save Data File of every column,
//   MotifFinder             "Compute Motifs" with the window's defaults, run
//                           whole on the first --motif_rows rows.
// Reported per job and run (busy 0: alone, 1: beside the busy programs):
//   op_s            the job's wall time,
//   cpu_s           the CPU time this process took meanwhile (user and
//                   system, every thread; the busy programs are processes of
//                   their own and not in it),
//   longest_gap_ms  the longest stretch between two turns of the event loop
//                   (a timer asks every 5 ms).
// and at the end a table of each job's busy/alone ratios.
//
// The cores: the benchmark keeps to the first --cores=N (default 2) of the
// cores it may use, started again on them so that OpenMP counts them, and
// pins the busy programs (forked children that spin until killed, or 600 s at
// most) to the same ones. Rows: --rows=N (default 6 M), 10 columns. The
// machine may be shared: the CPU times say what the job itself cost.
#include "Common/runtimesettings.h"
#include "benchutil.h"
#include "busyloops.h"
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

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <sched.h>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::int64_t gRows = 6000000;
std::int64_t gMotifRows = 1000000;
int gCores = 2;

std::unique_ptr<DataSet> MakeData(std::int64_t rows)
{
    LoggerGenerator::Options options;
    options.rows = rows;
    options.dateTimeColumns = false;
    auto data = BenchUtil::MakeColumnDataSet(BenchUtil::ColumnNames(10), LoggerGenerator::Columns(options, 10));
    data->ComputeMinMax();
    return data;
}

DataSet* SharedData()
{
    static std::unique_ptr<DataSet> data = MakeData(gRows);
    return data.get();
}

DataSet* MotifData()
{
    static std::unique_ptr<DataSet> data = MakeData(gMotifRows);
    return data.get();
}

enum Job { SharpTransitions, SaveDataFile, MotifFinder };

const char* JobName(int job)
{
    switch (job) {
    case SharpTransitions:
        return "Cuts/Sharp Transitions";
    case SaveDataFile:
        return "SaveDataFile";
    default:
        return "MotifFinder";
    }
}

// False when the job refused or failed.
bool RunJob(int job, LoopWatch& watch)
{
    QMainWindow parent;
    parent.resize(1100, 800);
    parent.show();
    BenchUtil::WaitForPaint();
    if (job == SharpTransitions) {
        DataSet* data = SharedData();
        CutCollection collection;
        collection.InsertCut(0, int(data->GetItemCount()), CutSegment::UNLABELED);
        CutAutomationDialogs automation;
        automation.SetDataSet(data);
        automation.SetCutCollection(&collection);
        ModalSeam::PushDialogHandler([](QDialog*) { return int(QDialog::Accepted); });
        watch.Begin();
        const bool ok = automation.GenerateCuts(CutAutomation::SharpTransitions, &parent);
        watch.End();
        return ok;
    }
    if (job == SaveDataFile) {
        QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("kelvora-busyworker-XXXXXX")));
        DataFileWriter writer(dir.filePath(QStringLiteral("week.csv")));
        writer.SetDataSet(SharedData());
        ProgressDialogReporter progress(&parent, {QStringLiteral("Save Data File"), QStringLiteral("Cancel")});
        watch.Begin();
        const bool ok = writer.Write(&progress);
        watch.End();
        return ok;
    }
    MotifWindow window;
    window.SetDataSet(MotifData());
    window.resize(1100, 800);
    window.show();
    BenchUtil::WaitForPaint();
    watch.Begin();
    window.ComputeMotifs();
    watch.End();
    return true;
}

struct Figures
{
    double seconds = 0.0;
    double cpu = 0.0;
    double gap = 0.0;
};
std::map<std::pair<int, int>, Figures>& Results()
{
    static std::map<std::pair<int, int>, Figures> results;
    return results;
}

void BM_LongJob(benchmark::State& state)
{
    const int job = int(state.range(0));
    const bool busy = state.range(1) != 0;
    // The data made before the clock (and the busy programs) start.
    if (job == MotifFinder)
        MotifData();
    else
        SharedData();
    for (auto _ : state) {
        LoopWatch watch;
        bool ok = false;
        {
            BusyLoops loops(busy);
            ok = RunJob(job, watch);
        }
        if (!ok) {
            state.SkipWithError("the job failed");
            break;
        }
        state.SetIterationTime(watch.OperationS());
        state.counters["op_s"] = watch.OperationS();
        state.counters["cpu_s"] = watch.CpuSeconds();
        state.counters["longest_gap_ms"] = watch.LongestGapMs();
        Results()[{job, busy ? 1 : 0}] = {watch.OperationS(), watch.CpuSeconds(), watch.LongestGapMs()};
    }
}

void PrintSummary()
{
    std::printf("\nBeside two busy programs on the same %d cores, as a multiple of the job alone\n", gCores);
    std::printf("%-24s %9s %9s %7s %9s %9s %9s %9s\n", "job", "alone s", "busy s", "x", "cpu alone", "cpu busy",
                "gap alone", "gap busy");
    for (int job : {SharpTransitions, SaveDataFile, MotifFinder}) {
        const auto alone = Results().find({job, 0});
        const auto busy = Results().find({job, 1});
        if (alone == Results().end() || busy == Results().end())
            continue;
        std::printf("%-24s %9.2f %9.2f %7.2f %9.2f %9.2f %9.1f %9.1f\n", JobName(job), alone->second.seconds,
                    busy->second.seconds, busy->second.seconds / alone->second.seconds, alone->second.cpu,
                    busy->second.cpu, alone->second.gap, busy->second.gap);
    }
}

} // namespace

int main(int argc, char** argv)
{
    gCores = int(std::max<std::int64_t>(1, BusyMachine::Option(argc, argv, "--cores=", 2)));
    if (BusyMachine::KeepToCores(gCores)) {
        ::execv("/proc/self/exe", argv);
        std::perror("execv");
        return 1;
    }
    RuntimeSettings::RestartWithRuntimeSettings(argv);
    gRows = BusyMachine::Option(argc, argv, "--rows=", gRows);
    gMotifRows = BusyMachine::Option(argc, argv, "--motif_rows=", gMotifRows);
    // Ours, not Google Benchmark's.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i)
        if (i == 0 || (std::strncmp(argv[i], "--cores=", 8) != 0 && std::strncmp(argv[i], "--rows=", 7) != 0
                       && std::strncmp(argv[i], "--motif_rows=", 13) != 0))
            rest.push_back(argv[i]);
    int restCount = int(rest.size());
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(restCount, rest.data());
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    for (int job : {SharpTransitions, SaveDataFile, MotifFinder}) {
        for (int busy : {0, 1}) {
            benchmark::RegisterBenchmark((std::string("BusyWorker/") + JobName(job)).c_str(), BM_LongJob)
                ->Args({job, busy})
                ->ArgNames({"job", "busy"})
                ->Unit(benchmark::kSecond)
                ->UseManualTime()
                ->Iterations(1);
        }
    }
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
