// The dead-reckoning engine on 1 M and 24 M rows (a week at 40 Hz), meant to
// run on one core (OMP_NUM_THREADS=1, taskset -c N): pitch and roll (window
// 80), heading, VeDBA (window 80), the dead-reckoned track (the Cartesian
// track of the path page, and the great-circle construction) and the compass
// ellipsoid fit.
//
// The tracks: "Cartesian" is the path page's track (one array of
// positions); "GreatCircle" the great-circle construction into one array,
// "GreatCircle_List" the same through the path builder's list interface
// (one heap object per point and a list of pointers, as before). "TrackFloor" is the floor they are held to: one memory
// pass that reads the heading and speed columns and writes two new columns. Today's figure for the tracks before they
// were built into arrays comes from the same program built from the earlier commit, run in the same session (see
// docs/DEVELOPING.md).
//
// "_Missing" runs a track over the same data with 0.1 % of the heading rows
// and 0.1 % of the speed rows missing (NaN, scattered), which the walk
// carries across (the last heading and speed held): it should cost no more
// than twice the clean track.
//
// "extra MB" is the peak resident size during one operation above the size
// before it, the data set excluded: the columns the operation returns and
// the track are part of it, its own working memory is what exceeds them
// ("extra - result MB"). Operations that return a new column or track pay
// for the first touch of its pages, which on some virtual machines costs
// more than the arithmetic.
#include "benchmain.h"
#include "benchutil.h"
#include "loggergenerator.h"

#include "DataHandler/dataset.h"
#include "DataHandler/headyawcollection.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "DeadReckoningWizard/drpathbuilder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Columns 0-2 of the generated data are the acceleration axes, 3-5 the
// magnetometer; a heading and a speed column are added.
const int kGenerated = 8;
const int kAccX = 0, kCompX = 3, kHeading = kGenerated, kSpeed = kGenerated + 1;
const int kWindow = 80;

// With `missing`, one heading in a thousand and one speed in a thousand is
// a missing sample, at rows spread by a fixed hash.
DataSet* Get(std::int64_t rows, bool missing = false)
{
    static std::int64_t builtRows = -1;
    static bool builtMissing = false;
    static std::unique_ptr<DataSet> data;
    if (builtRows != rows || builtMissing != missing) {
        data.reset();
        LoggerGenerator::Options options;
        options.rows = rows;
        std::vector<std::vector<double>> columns = LoggerGenerator::Columns(options, kGenerated);
        BenchUtil::AppendHeadingAndSpeed(columns, kCompX, kAccX);
        if (missing) {
            const double none = std::numeric_limits<double>::quiet_NaN();
            for (std::int64_t r = 0; r < rows; ++r) {
                const std::uint64_t hash = std::uint64_t(r) * 0x9E3779B97F4A7C15ull >> 40;
                if (hash % 1000 == 0)
                    columns[kHeading][size_t(r)] = none;
                else if (hash % 1000 == 500)
                    columns[kSpeed][size_t(r)] = none;
            }
        }
        const int count = int(columns.size());
        data = BenchUtil::MakeColumnDataSet(BenchUtil::ColumnNames(count), std::move(columns));
        builtRows = rows;
        builtMissing = missing;
    }
    return data.get();
}

// Runs one operation per iteration; `release` (untimed) frees what it made.
// resultBytes is what the operation hands back (columns, track), reported
// beside the peak.
// With a floor, the floor runs once after each operation (untimed), and
// the counters give both figures and their ratio ("x floor").
void Run(benchmark::State& state, const std::function<bool()>& operation, const std::function<void()>& release,
         double resultBytes, const std::function<void()>& floor = nullptr)
{
    const double rows = double(state.range(0));
    double extra = 0.0;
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
        release();
        if (floor)
            comparison.TimeFloor();
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(rows * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["extra MB"] = extra / 1048576.0;
    state.counters["extra - result MB"] = (extra - resultBytes) / 1048576.0;
    if (floor)
        comparison.Report(state);
}

// The floor of the tracks (TrackFloor): one pass that reads the heading and
// speed columns and writes two new columns.
void TrackFloorPass(const DataSet* data)
{
    benchmark::DoNotOptimize(
        BenchUtil::ReadWritePass({data->GetColumnData(kHeading), data->GetColumnData(kSpeed)}, data->GetItemCount(), 2));
}

// The pitch/roll page passes its own arrays: allocated once and touched, so
// the figure is the computation, not the first touch of fresh pages.
void BM_PitchRoll_w80(benchmark::State& state)
{
    DataSet* data = Get(state.range(0));
    const int n = data->GetItemCount();
    std::vector<double> pitch(static_cast<size_t>(n)), roll(static_cast<size_t>(n));
    Run(
        state,
        [&]() {
            DRDataProcessor processor;
            return processor.PitchRoll(pitch.data(), roll.data(), data, kAccX, kAccX + 1, kAccX + 2, kWindow);
        },
        []() {}, 0.0);
}

void BM_Heading(benchmark::State& state)
{
    DataSet* data = Get(state.range(0));
    const int n = data->GetItemCount();
    // Pitch and roll come from the pitch/roll page; not timed.
    std::vector<double> pitch(static_cast<size_t>(n)), roll(static_cast<size_t>(n));
    DRDataProcessor::ComputePitchRoll(data->GetColumnData(kAccX), data->GetColumnData(kAccX + 1),
                                      data->GetColumnData(kAccX + 2), n, kWindow, pitch.data(), roll.data());
    std::unique_ptr<double[]> heading;
    Run(
        state,
        [&]() {
            HeadYawCollection collection;
            collection.SetCompassAttributes(kCompX, kCompX + 1, kCompX + 2);
            collection.GetCalibration()->SetFlatRange(0, 4000);
            collection.GetCalibration()->SetSideRange(4000, 8000);
            DRDataProcessor processor;
            heading.reset(processor.Heading(pitch.data(), roll.data(), data, &collection, false));
            return bool(heading);
        },
        [&]() { heading.reset(); }, 8.0 * n);
}

void BM_VeDBA_w80(benchmark::State& state)
{
    DataSet* data = Get(state.range(0));
    const int n = data->GetItemCount();
    std::unique_ptr<double[]> vedba;
    Run(
        state,
        [&]() {
            DRDataProcessor processor;
            vedba.reset(processor.VeDBA(data, kAccX, kAccX + 1, kAccX + 2, kWindow));
            return bool(vedba);
        },
        [&]() { vedba.reset(); }, 8.0 * n);
}

// Bytes of a track of `points` positions: the list's pointers and one small
// heap block per point.
double TrackBytes(int points)
{
    return double(points) * (sizeof(void*) + 32.0);
}

// Bytes of a track held as one array of positions.
double ArrayTrackBytes(int points)
{
    return double(points) * sizeof(LatLongPoint);
}

void CartesianTrack(benchmark::State& state, bool missing)
{
    DataSet* data = Get(state.range(0), missing);
    const int n = data->GetItemCount();
    std::unique_ptr<TrackPath> track;
    Run(
        state,
        [&]() {
            DRDataProcessor processor;
            track.reset(processor.DeadReckoningTrack(data, kHeading, kSpeed, 0, 1.0, 0, 51.5, -3.25, false, 0.0));
            return bool(track);
        },
        [&]() { track.reset(); }, ArrayTrackBytes(n + 2), [data]() { TrackFloorPass(data); });
}

void BM_DeadReckoningTrack_Cartesian(benchmark::State& state)
{
    if (state.range(0) == 24000000)
        state.SetLabel("before: 847 ms, 45x TrackFloor; 2 MB pages, load 19-26: 1195 ms, 5.3x");
    CartesianTrack(state, false);
}

void BM_DeadReckoningTrack_Cartesian_Missing(benchmark::State& state)
{
    CartesianTrack(state, true);
}

void GreatCircleTrack(benchmark::State& state, bool vectorMath, bool withFloor, bool missing = false)
{
    DataSet* data = Get(state.range(0), missing);
    const int n = data->GetItemCount();
    std::unique_ptr<TrackPath> track;
    Run(
        state,
        [&]() {
            std::vector<LatLongPoint> points;
            DRPathBuilder builder(data, kHeading, kSpeed);
            builder.SetVectorMath(vectorMath);
            if (!builder.ComputePathPoints(&points, DRPathBuilder::NativeLatLong, LatLongPoint{51.5, -3.25}, 0, 1.0, 0,
                                           n, false, 0.0))
                return false;
            track = std::make_unique<TrackPath>();
            track->SetPointArray(std::move(points));
            return true;
        },
        [&]() { track.reset(); }, ArrayTrackBytes(n + 1),
        withFloor ? std::function<void()>([data]() { TrackFloorPass(data); }) : nullptr);
}

void BM_DeadReckoningTrack_GreatCircle(benchmark::State& state)
{
    if (state.range(0) == 24000000)
        state.SetLabel("before: 1219 ms, 64x TrackFloor; 2 MB pages, load 19-26: 3206 ms, 7.9x");
    GreatCircleTrack(state, true, true);
}

void BM_DeadReckoningTrack_GreatCircle_Missing(benchmark::State& state)
{
    GreatCircleTrack(state, true, true, true);
}

// The same walk with libm's scalar sines, cosines and arctangents (what the
// walk falls back to without AVX2).
void BM_DeadReckoningTrack_GreatCircle_Scalar(benchmark::State& state)
{
    GreatCircleTrack(state, false, false);
}

void BM_TrackFloor(benchmark::State& state)
{
    DataSet* data = Get(state.range(0));
    const int n = data->GetItemCount();
    Run(
        state,
        [&]() {
            TrackFloorPass(data);
            return true;
        },
        []() {}, 16.0 * n);
}

void BM_DeadReckoningTrack_GreatCircle_List(benchmark::State& state)
{
    DataSet* data = Get(state.range(0));
    const int n = data->GetItemCount();
    std::unique_ptr<TrackPath> track;
    Run(
        state,
        [&]() {
            auto points = std::make_unique<QList<LatLongPoint*>>();
            auto* start = new LatLongPoint{51.5, -3.25};
            DRPathBuilder builder(data, kHeading, kSpeed);
            if (!builder.ComputePath(*points, DRPathBuilder::NativeLatLong, start, 0, 1.0, 0, n, false, 0.0)) {
                delete start;
                return false;
            }
            track = std::make_unique<TrackPath>();
            track->SetPoints(points.release());
            return true;
        },
        [&]() { track.reset(); }, TrackBytes(n + 1));
}

// Freeing a week-long track (what replacing a track on the path pages costs).
void BM_TrackPathFree(benchmark::State& state)
{
    DataSet* data = Get(state.range(0));
    std::unique_ptr<TrackPath> track;
    for (auto _ : state) {
        state.PauseTiming();
        DRDataProcessor processor;
        track.reset(processor.DeadReckoningTrack(data, kHeading, kSpeed, 0, 1.0, 0, 51.5, -3.25, false, 0.0));
        state.ResumeTiming();
        track.reset();
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(state.range(0)) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EllipsoidFit(benchmark::State& state)
{
    DataSet* data = Get(state.range(0));
    const int n = data->GetItemCount();
    double matrix[9], offset[3];
    Run(
        state,
        [&]() {
            DRDataProcessor processor;
            return processor.EllipsoidFit(matrix, offset, data->GetColumnData(kCompX), data->GetColumnData(kCompX + 1),
                                          data->GetColumnData(kCompX + 2), n);
        },
        []() {}, 0.0);
}

} // namespace

// All operations on one size, then on the next: the data set is built once per size. Freeing a track takes
// far less time than building the one it frees (untimed), and a 24 M rows operation takes seconds, so those
// cases run a fixed number of iterations rather than until the timed part adds up to the minimum time.
BENCHMARK(BM_PitchRoll_w80)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Heading)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VeDBA_w80)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeadReckoningTrack_Cartesian)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeadReckoningTrack_GreatCircle)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeadReckoningTrack_GreatCircle_Scalar)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeadReckoningTrack_GreatCircle_List)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackFloor)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackPathFree)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EllipsoidFit)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeadReckoningTrack_Cartesian_Missing)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeadReckoningTrack_GreatCircle_Missing)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PitchRoll_w80)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Heading)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VeDBA_w80)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeadReckoningTrack_Cartesian)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeadReckoningTrack_GreatCircle)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeadReckoningTrack_GreatCircle_Scalar)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeadReckoningTrack_GreatCircle_List)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TrackFloor)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TrackPathFree)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EllipsoidFit)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeadReckoningTrack_Cartesian_Missing)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeadReckoningTrack_GreatCircle_Missing)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(3);

KELVORA_BENCHMARK_MAIN();
