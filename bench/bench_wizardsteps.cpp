// The steps of the dead-reckoning wizard and the strip's template search
// over a week of 40 Hz data, as a user meets them: whether the window keeps
// answering while each runs, alone and beside two busy programs on the same
// cores, in one run (as bench_busyworker does for the other long jobs).
// Steps, over the main window's data (7 columns of a tag, made anew per run):
//   Open             the wizard opened from the main window's menu entry,
//   EnterSteps       Next on its welcome page,
//   EnterAlignment   Next on "Analysis Steps" ("VL Alignment" entered, the
//                    gravity sign proposed from the data),
//   AlignmentNext    "VL Alignment"'s Next: six aligned columns computed and
//                    written,
//   VedbaCompute     "VeDBA Calculation"'s Compute,
//   VedbaNext        its Next: the column written,
//   Cancel           the wizard's Cancel: the run's seven columns taken back,
//   Search/<minutes> the search of one template of that many minutes of
//                    rows cut out of the data ("Normalized Correlation", as
//                    after "Search Selection"), through the dialog's run,
//   RerunAlignment   a second run's "VL Alignment" Next over the first run's
//                    six columns, kept (the user lets it write over them:
//                    their old values are kept for Cancel),
//   RerunCancel      that run's Cancel: the old values put back,
//   Cancel<step>     the step again, its dialog's Cancel pressed part way
//                    (after kCancelAfterMs); "cancel_ms" is how long the step
//                    took from the press to its end.
// Reported per step and run (busy 0: alone, 1: beside the busy programs):
//   op_s            the step's wall time,
//   cpu_s           the CPU time this process took meanwhile,
//   longest_gap_ms  the longest stretch between two turns of the event loop
//                   (a timer asks every 5 ms),
//   idle_gap_ms     the same timer over an idle event loop (the floor),
// and at the end a table of each step's figures alone and busy.
//
// --cores=N (default 2) keeps the benchmark to its first N cores and pins the
// busy programs to them; --rows=N (default 24 M).
#include "Common/runtimesettings.h"
#include "benchutil.h"
#include "busyloops.h"
#include "loggergenerator.h"
#include "loopwatch.h"

#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "DataMiningTools/TemplateMatcher/TemplateWizard/searchrundialog.h"
#include "DataMiningTools/TemplateMatcher/matchresult.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/vedbawizardpage.h"
#include "DeadReckoningWizard/Wizard/breltwizard.h"
#include "GUI/mainwindow.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMessageBox>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::int64_t gRows = 24000000;
int gCores = 2;

enum Step {
    Open,
    EnterSteps,
    EnterAlignment,
    AlignmentNext,
    VedbaCompute,
    VedbaNext,
    Cancel,
    Search20,
    Search180,
    RerunAlignment,
    RerunCancel,
    CancelAlignment,
    CancelVedba,
    CancelSearch20,
    CancelSearch180,
    StepCount
};

// When a step's Cancel is pressed: well inside each step at 24 M rows.
constexpr qint64 kCancelAfterMs = 250;

const char* StepName(int step)
{
    static const char* const names[] = {"Open",           "EnterSteps",      "EnterAlignment",  "AlignmentNext",
                                        "VedbaCompute",   "VedbaNext",       "Cancel",          "Search/20 min",
                                        "Search/180 min", "RerunAlignment",  "RerunCancel",     "CancelAlignment",
                                        "CancelVedba",    "CancelSearch/20", "CancelSearch/180"};
    static_assert(sizeof(names) / sizeof(names[0]) == StepCount, "a name per step");
    return names[step];
}

std::unique_ptr<DataSet> MakeData()
{
    LoggerGenerator::Options options;
    options.rows = gRows;
    options.dateTimeColumns = false;
    std::unique_ptr<DataSet> data = BenchUtil::MakeColumnDataSet(
        {"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "Pressure"}, LoggerGenerator::Columns(options, 7));
    data->ComputeMinMax();
    return data;
}

// The data the searches read (the wizard's runs each get a set of their
// own, which the main window owns).
DataSet* SharedData()
{
    static std::unique_ptr<DataSet> data = MakeData();
    return data.get();
}

BreltWizard* OpenWizard()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* wizard = qobject_cast<BreltWizard*>(top))
            return wizard;
    return nullptr;
}

struct Figures
{
    double seconds = 0.0;
    double cpu = 0.0;
    double gap = 0.0;
    double idle = 0.0;
    double cancel = -1.0; // from the press of Cancel to the step's end
};
std::map<std::pair<int, int>, Figures> gResults;

void Note(int step, bool busy, const LoopWatch& watch)
{
    gResults[{step, busy ? 1 : 0}] = {watch.OperationS(), watch.CpuSeconds(), watch.LongestGapMs(),
                                      LoopWatch::IdleGapMs(300), watch.CancelMs()};
}

// The main window over a fresh copy of the data, as a user has it.
std::unique_ptr<MainWindow> ShowMainWindow()
{
    auto window = std::make_unique<MainWindow>();
    window->resize(1100, 800);
    window->show();
    window->SetDataSet(MakeData().release());
    BenchUtil::WaitForPaint();
    return window;
}

// The wizard opened from the menu entry and led to "VL Alignment".
BreltWizard* OpenAtAlignment(MainWindow& window)
{
    window.deadReckWizard();
    BreltWizard* wizard = OpenWizard();
    BenchUtil::WaitForPaint();
    if (!wizard)
        return nullptr;
    wizard->next();
    wizard->next();
    return wizard->currentId() == 17 ? wizard : nullptr;
}

// One step watched, its dialog's Cancel pressed part way where asked.
void Watch(int step, bool busy, const std::function<void()>& run, qint64 cancelAfterMs = -1)
{
    LoopWatch watch(cancelAfterMs);
    watch.Begin();
    run();
    watch.End();
    Note(step, busy, watch);
}

// One run of the wizard's default steps over the main window's data, as the
// menu entry opens it, each step watched.
bool RunWizard(bool busy)
{
    MainWindow window;
    window.resize(1100, 800);
    window.show();
    window.SetDataSet(MakeData().release());
    DataSet* data = window.GetDataSet();
    BenchUtil::WaitForPaint();
    LoopWatch open;
    open.Begin();
    window.deadReckWizard();
    BreltWizard* wizard = OpenWizard();
    BenchUtil::WaitForPaint();
    open.End();
    Note(Open, busy, open);
    if (!wizard)
        return false;
    LoopWatch steps;
    steps.Begin();
    wizard->next(); // Welcome -> Analysis Steps
    steps.End();
    Note(EnterSteps, busy, steps);
    LoopWatch enter;
    enter.Begin();
    wizard->next(); // -> VL Alignment, which proposes the gravity sign
    enter.End();
    Note(EnterAlignment, busy, enter);
    if (wizard->currentId() != 17)
        return false;
    LoopWatch alignment;
    alignment.Begin();
    wizard->next();
    alignment.End();
    Note(AlignmentNext, busy, alignment);
    auto* vedba = qobject_cast<VedbaWizardPage*>(wizard->currentPage());
    if (!vedba)
        return false;
    LoopWatch compute;
    compute.Begin();
    vedba->computeVeDBA();
    compute.End();
    Note(VedbaCompute, busy, compute);
    LoopWatch next;
    next.Begin();
    wizard->next();
    next.End();
    Note(VedbaNext, busy, next);
    if (wizard->currentId() != 14)
        return false;
    LoopWatch cancel;
    cancel.Begin();
    wizard->reject();
    cancel.End();
    Note(Cancel, busy, cancel);
    return data->GetAttributeCount() == 7;
}

// A run kept (its columns stay), then a second run that writes over them
// (the user says Yes to "Replace Columns") and is cancelled.
bool RunAgain(bool busy)
{
    std::unique_ptr<MainWindow> window = ShowMainWindow();
    DataSet* data = window->GetDataSet();
    BreltWizard* first = OpenAtAlignment(*window);
    if (!first)
        return false;
    first->next();
    first->accept(); // the run's columns are kept
    QApplication::processEvents();
    const int kept = data->GetAttributeCount();
    BreltWizard* second = OpenAtAlignment(*window);
    if (!second || first == second)
        return false;
    ModalSeam::PushAnswer(int(QMessageBox::Yes));
    Watch(RerunAlignment, busy, [second]() { second->next(); });
    if (data->GetAttributeCount() != kept || second->currentId() == 17)
        return false;
    Watch(RerunCancel, busy, [second]() { second->reject(); });
    return data->GetAttributeCount() == kept;
}

// Each long step again, cancelled part way: the data as it was.
bool RunCancelled(bool busy)
{
    std::unique_ptr<MainWindow> window = ShowMainWindow();
    DataSet* data = window->GetDataSet();
    BreltWizard* wizard = OpenAtAlignment(*window);
    if (!wizard)
        return false;
    Watch(
        CancelAlignment, busy, [wizard]() { wizard->next(); }, kCancelAfterMs);
    if (wizard->currentId() != 17 || data->GetAttributeCount() != 7)
        return false;
    wizard->next();
    auto* vedba = qobject_cast<VedbaWizardPage*>(wizard->currentPage());
    if (!vedba)
        return false;
    Watch(
        CancelVedba, busy, [vedba]() { vedba->computeVeDBA(); }, kCancelAfterMs);
    wizard->reject();
    return data->GetAttributeCount() == 7;
}

// A pattern of one template: `rows` rows of the first column from a third
// of the way in, as "Save Template" cuts it from a selection.
std::unique_ptr<PatternsDataObject> Pattern(const DataSet* data, int rows)
{
    auto pattern = std::make_unique<PatternsDataObject>();
    auto* collection = new SignalTemplateCollectionDataObject();
    collection->SetFrequencyFactor(1);
    auto* values = new double[size_t(rows)];
    const int start = data->GetItemCount() / 3;
    for (int j = 0; j < rows; ++j)
        values[j] = data->GetValue(start + j, 0);
    auto* signal = new SignalTemplateDataObject();
    signal->SetData(values, rows);
    signal->SetAttributeName(data->GetAttributeName(0));
    signal->ComputeMean();
    signal->ComputeStandardDeviation();
    collection->AddSignal(signal);
    pattern->AddSignalCollection(collection);
    return pattern;
}

bool RunSearch(int step, bool busy)
{
    DataSet* data = SharedData();
    const bool cancel = step == CancelSearch20 || step == CancelSearch180;
    const int minutes = step == Search20 || step == CancelSearch20 ? 20 : 180;
    std::unique_ptr<PatternsDataObject> pattern = Pattern(data, minutes * 60 * 40);
    QMainWindow parent;
    parent.resize(1100, 800);
    parent.show();
    BenchUtil::WaitForPaint();
    SearchRunner::Request request;
    request.data = data;
    request.algorithm = 1;
    LoopWatch watch(cancel ? kCancelAfterMs : -1);
    watch.Begin();
    const std::unique_ptr<MatchResult> result = SearchRunDialog::Run(&parent, std::move(pattern), request);
    watch.End();
    Note(step, busy, watch);
    return cancel ? result == nullptr && watch.CancelPressed() : result != nullptr;
}

void BM_WizardSteps(benchmark::State& state)
{
    const bool busy = state.range(0) != 0;
    for (auto _ : state) {
        bool ok = false;
        {
            BusyLoops loops(busy);
            ok = RunWizard(busy);
        }
        if (!ok) {
            state.SkipWithError("a step was refused");
            break;
        }
        for (int step = Open; step <= Cancel; ++step) {
            const Figures& f = gResults[{step, busy ? 1 : 0}];
            state.counters[std::string(StepName(step)) + "_gap_ms"] = f.gap;
            state.counters[std::string(StepName(step)) + "_s"] = f.seconds;
        }
        state.SetIterationTime(gResults[{AlignmentNext, busy ? 1 : 0}].seconds);
    }
}

// The re-run and the cancelled steps (Arg 0: re-run, 1: cancelled).
void BM_WizardAgain(benchmark::State& state)
{
    const bool cancelled = state.range(0) != 0;
    const bool busy = state.range(1) != 0;
    for (auto _ : state) {
        bool ok = false;
        {
            BusyLoops loops(busy);
            ok = cancelled ? RunCancelled(busy) : RunAgain(busy);
        }
        if (!ok) {
            state.SkipWithError("a step went otherwise");
            break;
        }
        const int first = cancelled ? CancelAlignment : RerunAlignment;
        const int last = cancelled ? CancelVedba : RerunCancel;
        for (int step = first; step <= last; ++step) {
            const Figures& f = gResults[{step, busy ? 1 : 0}];
            state.counters[std::string(StepName(step)) + "_gap_ms"] = f.gap;
            state.counters[std::string(StepName(step)) + "_s"] = f.seconds;
            if (cancelled)
                state.counters[std::string(StepName(step)) + "_cancel_ms"] = f.cancel;
        }
        state.SetIterationTime(gResults[{first, busy ? 1 : 0}].seconds);
    }
}

void BM_TemplateSearch(benchmark::State& state)
{
    const int step = int(state.range(0));
    const bool busy = state.range(1) != 0;
    SharedData();
    for (auto _ : state) {
        bool ok = false;
        {
            BusyLoops loops(busy);
            ok = RunSearch(step, busy);
        }
        if (!ok) {
            state.SkipWithError("the search failed");
            break;
        }
        const Figures& f = gResults[{step, busy ? 1 : 0}];
        state.SetIterationTime(f.seconds);
        state.counters["op_s"] = f.seconds;
        state.counters["cpu_s"] = f.cpu;
        state.counters["longest_gap_ms"] = f.gap;
        state.counters["idle_gap_ms"] = f.idle;
        if (f.cancel >= 0.0)
            state.counters["cancel_ms"] = f.cancel;
    }
}

void PrintSummary()
{
    std::printf("\n%lld rows; alone and beside two busy programs on the same %d cores\n", static_cast<long long>(gRows),
                gCores);
    std::printf("%-16s %8s %8s %6s %9s %9s %9s %9s %8s %12s %11s\n", "step", "alone s", "busy s", "x", "cpu alone",
                "cpu busy", "gap alone", "gap busy", "idle gap", "cancel alone", "cancel busy");
    for (int step = Open; step < StepCount; ++step) {
        const auto alone = gResults.find({step, 0});
        const auto busy = gResults.find({step, 1});
        if (alone == gResults.end() || busy == gResults.end())
            continue;
        std::printf("%-16s %8.2f %8.2f %6.2f %9.2f %9.2f %9.1f %9.1f %8.1f %12.1f %11.1f\n", StepName(step),
                    alone->second.seconds, busy->second.seconds,
                    busy->second.seconds / std::max(1e-9, alone->second.seconds), alone->second.cpu, busy->second.cpu,
                    alone->second.gap, busy->second.gap, alone->second.idle, alone->second.cancel, busy->second.cancel);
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
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i)
        if (i == 0 || (std::strncmp(argv[i], "--cores=", 8) != 0 && std::strncmp(argv[i], "--rows=", 7) != 0))
            rest.push_back(argv[i]);
    int restCount = int(rest.size());
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(restCount, rest.data());
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    ModalSeam::SetTestMode(true);
    for (int busy : {0, 1}) {
        benchmark::RegisterBenchmark("WizardSteps/DefaultRun", BM_WizardSteps)
            ->Arg(busy)
            ->ArgNames({"busy"})
            ->Unit(benchmark::kSecond)
            ->UseManualTime()
            ->Iterations(1);
    }
    for (int cancelled : {0, 1}) {
        for (int busy : {0, 1}) {
            benchmark::RegisterBenchmark(cancelled ? "WizardSteps/Cancelled" : "WizardSteps/Rerun", BM_WizardAgain)
                ->Args({cancelled, busy})
                ->ArgNames({"cancelled", "busy"})
                ->Unit(benchmark::kSecond)
                ->UseManualTime()
                ->Iterations(1);
        }
    }
    for (int step : {Search20, Search180, CancelSearch20, CancelSearch180}) {
        for (int busy : {0, 1}) {
            benchmark::RegisterBenchmark((std::string("WizardSteps/") + StepName(step)).c_str(), BM_TemplateSearch)
                ->Args({step, busy})
                ->ArgNames({"step", "busy"})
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
