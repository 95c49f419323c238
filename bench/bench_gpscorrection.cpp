// GPS alignment and GPS path correction at 1 M and 24 M rows (a week at
// 40 Hz) with 20 000 fixes, meant to run on one core (taskset -c N):
// - Match: the fixes put on logger rows by exact clock time (nothing
//   written); a third of the fixes have no row. "GpsMatch" merges the fixes
//   into the runs of the logger clock (the clock wraps at midnight: seven
//   runs), "GpsMatchIndexed" is the hashed search used before (and still
//   where the clock jumps back often), "GpsMatchFloor" one pass over the
//   three clock columns;
// - Align: Match plus the nine GPS columns appended and filled, each with
//   its range; "GpsAlignFloor" reads the clock columns once and writes nine
//   new columns once;
// - one heading pass and one distance pass of the correction;
// - the correction loop with one iteration (two generate steps and two
//   passes).
// "_Missing": the passes and the loop over the same data with 0.1 % of the
// heading rows missing (NaN, carried across by the integration) and one fix
// in a thousand without its latitude (no fix); no more than twice the clean
// figure is the aim.
// "extra MB" is the peak resident size during one operation above the size
// before it; "kept MB" is what stays after it (the corrected track is
// replaced, so it stays flat from pass to pass).
#include "benchmain.h"
#include "benchutil.h"

#include "DataHandler/dataset.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "DeadReckoningWizard/gpsalignment.h"
#include "DeadReckoningWizard/gpspathcorrector.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

const int kFixes = 20000;
// Columns of the main set.
const int kHour = 0, kMin = 1, kSec = 2, kHeading = 3, kSpeed = 4, kGpsLat = 5, kGpsLon = 6;

struct BenchWorld
{
    std::int64_t rows = -1;
    bool missing = false;
    std::unique_ptr<DataSet> main;
    std::unique_ptr<DataSet> gps;
    std::unique_ptr<TrackPath> drTrack;
};

BenchWorld& Get(std::int64_t rows, bool missing = false)
{
    static BenchWorld world;
    if (world.rows == rows && world.missing == missing)
        return world;
    world = BenchWorld();
    const size_t n = size_t(rows);
    std::vector<std::vector<double>> columns(7, std::vector<double>(n, 0.0));
    for (size_t i = 0; i < n; ++i) {
        const std::int64_t second = std::int64_t(i) / 40;
        columns[kHour][i] = double((second / 3600) % 24);
        columns[kMin][i] = double((second / 60) % 60);
        columns[kSec][i] = double(second % 60);
        columns[kHeading][i] = 90.0 + 60.0 * std::sin(double(i) / 4000.0);
        columns[kSpeed][i] = 1.0;
    }
    // The true track: the heading 12 degrees to the side, 1.3 m per row.
    std::vector<double> truth(n);
    for (size_t i = 0; i < n; ++i)
        truth[i] = columns[kHeading][i] + 12.0;
    auto trueSet = BenchUtil::MakeColumnDataSet({"Heading", "Speed"}, {truth, columns[kSpeed]});
    QList<LatLongPoint*> truePath;
    DRPathBuilder(trueSet.get(), 0, 1)
        .ComputePath(truePath, DRPathBuilder::NativeLatLong, new LatLongPoint{51.5, -3.2}, 0, 1.3, 0, int(n), false,
                     0.0);
    const size_t every = n / kFixes;
    std::vector<std::vector<double>> gps(9);
    for (int j = 0; j < kFixes; ++j) {
        const size_t row = size_t(j) * every;
        columns[kGpsLat][row] = truePath[int(row)]->latitude;
        columns[kGpsLon][row] = truePath[int(row)]->longitude;
        // Every third fix at a time of day the logger never reaches.
        const bool unmatched = j % 3 == 2;
        gps[0].push_back(unmatched ? 99.0 : columns[kHour][row]);
        gps[1].push_back(columns[kMin][row]);
        gps[2].push_back(columns[kSec][row]);
        gps[3].push_back(1.0);
        gps[4].push_back(truePath[int(row)]->latitude);
        gps[5].push_back(truePath[int(row)]->longitude);
        gps[6].push_back(10.0);
        gps[7].push_back(1.0);
        gps[8].push_back(7.0);
    }
    qDeleteAll(truePath);
    if (missing) {
        const double none = std::numeric_limits<double>::quiet_NaN();
        for (size_t i = 0; i < n; ++i) {
            if ((std::uint64_t(i) * 0x9E3779B97F4A7C15ull >> 40) % 1000 == 0)
                columns[kHeading][i] = none;
        }
        for (int j = 0; j < kFixes; j += 1000)
            columns[kGpsLat][size_t(j) * every] = none;
    }
    world.main = BenchUtil::MakeColumnDataSet(
        {"VL_Hour", "VL_Min", "VL_Sec", "Heading", "Speed", "GPS_Latitude", "GPS_Longitude"}, std::move(columns));
    world.gps = BenchUtil::MakeColumnDataSet({"GPS_Hour", "GPS_Min", "GPS_Sec", "GPS_HDOP", "GPS_Latitude",
                                              "GPS_Longitude", "GPS_Altitude", "GPS_Valid", "GPS_No_Satellites"},
                                             std::move(gps));
    QList<LatLongPoint*> drPath;
    DRPathBuilder(world.main.get(), kHeading, kSpeed)
        .ComputePath(drPath, DRPathBuilder::NativeLatLong, new LatLongPoint{51.5, -3.2}, 0, 1.0, 0, int(n), false, 0.0);
    delete drPath.takeLast(); // one point per row
    world.drTrack = std::make_unique<TrackPath>();
    world.drTrack->SetPoints(new QList<LatLongPoint*>(drPath));
    world.rows = rows;
    world.missing = missing;
    return world;
}

DeadReckoningParams BenchParams()
{
    DeadReckoningParams params;
    params.headingAttribute = kHeading;
    params.speedAttribute = kSpeed;
    params.speedCoefficient = 1.0;
    params.valid = true;
    return params;
}

// With a floor, the floor runs once after each operation (untimed), and
// the counters give both figures and their ratio ("x floor").
void Measure(benchmark::State& state, const std::function<bool()>& operation, const std::function<void()>& release,
             const std::function<void()>& floor = nullptr)
{
    double extra = 0.0;
    double kept = 0.0;
    BenchUtil::FloorComparison comparison(floor);
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t before = BenchUtil::CurrentRss();
        BenchUtil::ResetPeakRss();
        state.ResumeTiming();
        if (!comparison.Time(operation)) {
            state.SkipWithError("operation refused");
            break;
        }
        state.PauseTiming();
        extra = std::max(extra, double(BenchUtil::PeakRss()) - double(before));
        kept = double(BenchUtil::CurrentRss()) - double(before);
        release();
        if (floor)
            comparison.TimeFloor();
        state.ResumeTiming();
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(state.range(0)) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["extra MB"] = extra / 1048576.0;
    state.counters["kept MB"] = kept / 1048576.0;
    if (floor)
        comparison.Report(state);
}

// One pass over the three clock columns that writes `outputs` new columns.
void ClockFloorPass(const DataSet& main, int outputs)
{
    benchmark::DoNotOptimize(BenchUtil::ReadWritePass(
        {main.GetColumnData(kHour), main.GetColumnData(kMin), main.GetColumnData(kSec)}, main.GetItemCount(), outputs));
}

void GpsMatch(benchmark::State& state, bool indexed)
{
    BenchWorld& world = Get(state.range(0));
    std::vector<int> rows;
    Measure(
        state,
        [&]() {
            GPSAlignment alignment(world.main.get(), world.gps.get());
            alignment.SetIndexedSearch(indexed);
            alignment.SetLoggerColumns({kHour, kMin, kSec, -1, -1});
            alignment.SetGpsColumns({0, 1, 2, -1, -1});
            return alignment.Match(&rows) && alignment.GetUnmatchedCount() == kFixes / 3;
        },
        [&]() { std::vector<int>().swap(rows); });
}

void BM_GpsMatch(benchmark::State& state)
{
    GpsMatch(state, false);
}

void BM_GpsMatchIndexed(benchmark::State& state)
{
    GpsMatch(state, true);
}

void GpsFloor(benchmark::State& state, int outputs)
{
    BenchWorld& world = Get(state.range(0));
    const DataSet& main = *world.main;
    Measure(
        state,
        [&]() {
            ClockFloorPass(main, outputs);
            return true;
        },
        []() {});
}

void BM_GpsMatchFloor(benchmark::State& state)
{
    GpsFloor(state, 0);
}

void BM_GpsAlignFloor(benchmark::State& state)
{
    GpsFloor(state, 9);
}

void BM_GpsAlign(benchmark::State& state)
{
    if (state.range(0) == 24000000)
        state.SetLabel("before: 8011 ms, 80x GpsAlignFloor; 2 MB pages, load 19-26: 6902 ms, 7.6x");
    BenchWorld& world = Get(state.range(0));
    const int before = world.main->GetAttributeCount();
    Measure(
        state,
        [&]() {
            GPSAlignment alignment(world.main.get(), world.gps.get());
            alignment.SetLoggerColumns({kHour, kMin, kSec, -1, -1});
            alignment.SetGpsColumns({0, 1, 2, -1, -1});
            return alignment.Align();
        },
        [&]() {
            while (world.main->GetAttributeCount() > before)
                world.main->RemoveAttribute(world.main->GetAttributeCount() - 1);
        },
        [&world]() { ClockFloorPass(*world.main, 9); });
}

// One pass after the first loop: each iteration replaces the track.
void BenchPass(benchmark::State& state, bool distance, bool missing = false)
{
    BenchWorld& world = Get(state.range(0), missing);
    GPSPathCorrector corrector(world.main.get());
    corrector.SetParams(BenchParams());
    corrector.SetGpsColumns(kGpsLat, kGpsLon);
    corrector.SetDeadReckonedTrack(world.drTrack.get());
    if (!corrector.RunLoop(1)) {
        state.SkipWithError("setup refused");
        return;
    }
    Measure(
        state, [&]() { return distance ? corrector.DistancePass() : corrector.HeadingPass(); }, []() {});
}

void BM_CorrectionHeadingPass(benchmark::State& state)
{
    BenchPass(state, false);
}

void BM_CorrectionDistancePass(benchmark::State& state)
{
    BenchPass(state, true);
}

void BM_CorrectionHeadingPass_Missing(benchmark::State& state)
{
    BenchPass(state, false, true);
}

void BM_CorrectionDistancePass_Missing(benchmark::State& state)
{
    BenchPass(state, true, true);
}

void CorrectionLoop1(benchmark::State& state, bool missing)
{
    BenchWorld& world = Get(state.range(0), missing);
    std::unique_ptr<GPSPathCorrector> corrector;
    Measure(
        state,
        [&]() {
            corrector = std::make_unique<GPSPathCorrector>(world.main.get());
            corrector->SetParams(BenchParams());
            corrector->SetGpsColumns(kGpsLat, kGpsLon);
            corrector->SetDeadReckonedTrack(world.drTrack.get());
            return corrector->RunLoop(1);
        },
        [&]() { corrector.reset(); });
}

void BM_CorrectionLoop1(benchmark::State& state)
{
    CorrectionLoop1(state, false);
}

void BM_CorrectionLoop1_Missing(benchmark::State& state)
{
    CorrectionLoop1(state, true);
}

} // namespace

BENCHMARK(BM_GpsMatch)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GpsMatchIndexed)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GpsMatchFloor)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GpsAlign)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GpsAlignFloor)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CorrectionHeadingPass)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CorrectionDistancePass)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CorrectionLoop1)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CorrectionHeadingPass_Missing)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CorrectionDistancePass_Missing)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CorrectionLoop1_Missing)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(1);

KELVORA_BENCHMARK_MAIN();
