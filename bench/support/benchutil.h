#ifndef BENCHUTIL_H
#define BENCHUTIL_H

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace benchmark {
class State;
}

class DataSet;
class TrackPath;

namespace BenchUtil {

// Resident set size of this process now and at its peak, in bytes (Linux).
std::size_t CurrentRss();
std::size_t PeakRss();
// Of the resident set: anonymous memory (the heap, mapped blocks, stacks)
// and pages of files (libraries, a driver's code loaded on first use).
std::size_t CurrentRssAnon();
std::size_t CurrentRssFile();
// Bytes the C library's allocator has handed out and not taken back
// (glibc: mallinfo2; 0 elsewhere).
std::size_t HeapInUse();
// Resets the peak so a later PeakRss() covers only what follows (Linux 4.0+);
// false when the kernel does not allow it.
bool ResetPeakRss();

// "Col_0" .. "Col_<count - 1>".
QStringList ColumnNames(int count);
// A data set that adopts `columns` (one per name, all of one length) under
// `names`, every attribute of type Other, row-number times.
std::unique_ptr<DataSet> MakeColumnDataSet(const QStringList& names, std::vector<std::vector<double>>&& columns);
// Appends a heading column (degrees, atan2 of the magnetometer's y over its
// x, the columns compassX + 1 and compassX) and a speed column
// (0.05 + 0.01 |acceleration x|, column accelerationX) to generated data.
void AppendHeadingAndSpeed(std::vector<std::vector<double>>& columns, int compassX, int accelerationX);
// A red track of `points` positions, a random walk (steps N(0, 2e-6)
// degrees, generator seeded with `seed`) from the given start.
std::unique_ptr<TrackPath> RandomWalkTrack(std::int64_t points, unsigned seed, double latitude, double longitude);
// The same, kept for the process and made again only when `points` changes,
// so benchmark cases of one size share it.
TrackPath* SharedRandomWalkTrack(std::int64_t points, unsigned seed, double latitude, double longitude);
// The floor an operation on whole columns is held to: one memory pass that
// reads each input column (n values) once and writes `outputs` new columns
// of n values (reserved, each value written once, first touch of the pages
// included), as a column-producing operation must at least do. Returns a
// value of the result so the pass is not optimised away.
double ReadWritePass(const std::vector<const double*>& inputs, int n, int outputs);

// A step timed beside its floor in the same run, so that the step's figure,
// the floor's and their ratio come out of one line, under the same load:
// after each timed run of the step (Time), the caller pauses the benchmark's
// timing and runs the floor once (TimeFloor). Report sets the counters
// "step ms" and "floor ms" (means per run of the wall time) and "x floor"
// (their ratio), and the same of the process's CPU time ("step cpu ms",
// "floor cpu ms", "x floor cpu"): on a machine that other programs keep
// busy the wall time also counts the time the core served them, the CPU
// time does not (first touches of fresh memory, in the kernel, included).
class FloorComparison
{
public:
    explicit FloorComparison(std::function<void()> floor);

    // Runs `step` and adds its times; returns what it returned.
    bool Time(const std::function<bool()>& step);
    void TimeFloor();
    void Report(benchmark::State& state) const;

private:
    struct Sum
    {
        double wall = 0.0;
        double cpu = 0.0;
        int runs = 0;
    };
    static void Measure(const std::function<void()>& run, Sum* sum);

    std::function<void()> m_Floor;
    Sum m_Step;
    Sum m_FloorSum;
};
// No tile server and no disk cache for this process: maps show grey tiles.
void UseNoTileServer();
// Delivers every posted event, paints what is waiting to be painted and
// waits for the window system to catch up (widget benchmarks).
void WaitForPaint();

} // namespace BenchUtil

#endif // BENCHUTIL_H
