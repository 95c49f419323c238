// Motif Finder > Accept > "Remove Overlapping Motifs" as a user runs it:
// "Compute Motifs" with the window's defaults on attribute 0 of a generated
// recording, then Accept on the first row with that choice. Reported:
//   accept_ms     the whole Accept in the window (overlaps removed, rows and
//                 scene updated), what the user waits for,
//   engine_ms     MotifCollection::RemoveOverlappingWith alone,
//   pairwise_ms   the same result by trying every pair of occurrences, as
//                 the overlap steps once did: the old figure beside the new,
//   candidates    rows before the Accept, occurrences their occurrences,
//   accepted      occurrences of the accepted motif.
// The run stops with an error if the two ways disagree.
//
// KELVORA_BENCH_ROWS=N picks the rows (default: 1 M). KELVORA_BENCH_PAIRWISE=0
// leaves the every-pair figure out (it takes minutes in a debug build).
#include "Common/runtimesettings.h"
#include "benchutil.h"
#include "loggergenerator.h"

#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "Motifs/motifcandidatemodel.h"
#include "Motifs/motifcollection.h"
#include "Motifs/motifinstance.h"
#include "Motifs/Widgets/motifwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using Ranges = QList<MotifInstance::Range>;

// Every pair of occurrences tried, removing by index from the last: the
// overlap step before it was indexed.
QList<int> RemoveByEveryPair(const Ranges& accepted, QList<Ranges>& candidates)
{
    QList<int> detached;
    for (int k = candidates.size() - 1; k >= 0; --k) {
        Ranges& ranges = candidates[k];
        for (int i = accepted.size() - 1; i >= 0; --i) {
            for (int j = ranges.size() - 1; j >= 0; --j) {
                if (MotifCollection::Overlaps(accepted[i].first, accepted[i].second, ranges[j].first,
                                              ranges[j].second))
                    ranges.removeAt(j);
            }
        }
        if (ranges.size() <= 1) {
            candidates.removeAt(k);
            detached.append(k);
        }
    }
    return detached;
}

void BM_RemoveOverlapping(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const std::int64_t rows = state.range(0);
    LoggerGenerator::Options options;
    options.rows = rows;
    std::unique_ptr<DataSet> data =
        BenchUtil::MakeColumnDataSet({QStringLiteral("Acc X")}, LoggerGenerator::Columns(options, 1));
    data->ComputeMinMax();
    for (auto _ : state) {
        CutCollection cuts;
        cuts.InsertCut(0, data->GetItemCount(), CutSegment::UNLABELED);
        auto window = std::make_unique<MotifWindow>();
        window->SetDataSet(data.get());
        window->SetCutCollection(&cuts);
        window->GetSearchOnAcceptBox()->setChecked(false);
        window->resize(1100, 800);
        window->show();
        BenchUtil::WaitForPaint();
        window->ComputeMotifs();
        BenchUtil::WaitForPaint();
        MotifInstance* accepted = window->GetCandidateModel()->MotifAt(0);
        if (!accepted) {
            state.SkipWithError("the search found no candidate");
            return;
        }

        // The same lists, once through every pair and once through the
        // collection on copies, before the window does it for real.
        QList<Ranges> lists;
        MotifCollection copies;
        qint64 occurrences = 0;
        for (MotifInstance* motif : window->GetCandidates()->GetMotifs()) {
            if (motif == accepted)
                continue;
            lists.append(motif->GetInstances());
            auto* copy = new MotifInstance();
            copy->SetInstances(motif->GetInstances());
            copies.AddMotif(copy);
            occurrences += motif->GetInstanceCount();
        }
        const QList<MotifInstance*> before = copies.GetMotifs();
        QElapsedTimer clock;
        clock.start();
        const bool withPairs = qEnvironmentVariable("KELVORA_BENCH_PAIRWISE") != QLatin1String("0");
        const QList<int> pairwiseDetached =
            withPairs ? RemoveByEveryPair(accepted->GetInstances(), lists) : QList<int>();
        const qint64 pairwise = clock.nsecsElapsed();
        clock.restart();
        const QList<MotifInstance*> detached = copies.RemoveOverlappingWith(accepted);
        const qint64 engine = clock.nsecsElapsed();
        bool same = !withPairs
                    || (detached.size() == pairwiseDetached.size() && copies.GetMotifCount() == lists.size());
        for (int i = 0; withPairs && same && i < detached.size(); ++i)
            same = detached[i] == before[pairwiseDetached[i]];
        for (int k = 0; withPairs && same && k < lists.size(); ++k)
            same = copies.GetMotif(k)->GetInstances() == lists[k];
        qDeleteAll(before);
        if (!same) {
            state.SkipWithError("the indexed removal and every pair disagree");
            return;
        }

        const int candidates = window->GetCandidateModel()->rowCount();
        ModalSeam::PushAnswer(QStringLiteral("Remove Overlapping Motifs"));
        clock.restart();
        QMetaObject::invokeMethod(window.get(), "rowButtonClicked", Q_ARG(int, 0), Q_ARG(int, 0));
        const qint64 accept = clock.nsecsElapsed();
        BenchUtil::WaitForPaint();
        state.counters["accept_ms"] = double(accept) * 1e-6;
        state.counters["engine_ms"] = double(engine) * 1e-6;
        if (withPairs)
            state.counters["pairwise_ms"] = double(pairwise) * 1e-6;
        state.counters["candidates"] = double(candidates);
        state.counters["occurrences"] = double(occurrences);
        state.counters["accepted"] = double(accepted->GetInstanceCount());
        state.SetIterationTime(double(accept) * 1e-9);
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
    std::int64_t rows = 1000000;
    if (!qEnvironmentVariableIsEmpty("KELVORA_BENCH_ROWS"))
        rows = qEnvironmentVariable("KELVORA_BENCH_ROWS").toLongLong();
    benchmark::RegisterBenchmark("MotifWindow_RemoveOverlapping", BM_RemoveOverlapping)
        ->Arg(rows)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
