/*
 * Shared helpers for the benchmark programs: they read the process's memory figures, build
 * synthetic data sets and tracks, time a step against a floor, and let the window system settle.
 * The resident-memory readers all go through one parser of /proc/self/status, while heap use is
 * asked of glibc. FloorComparison gathers wall and CPU time in two sums, one for the step and one
 * for the floor, and Report sets their means side by side, so both must have been timed before it.
 */
#include "benchutil.h"

#include "DataHandler/dataset.h"
#include "DataHandler/trackpath.h"
#include "Visualizers/LocationPathVis/tileserverconfig.h"

#include <QApplication>
#include <QColor>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <time.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace BenchUtil {

namespace {
// Matches by line prefix, skips the colon and turns the kernel's kB into bytes: "VmRSS: 1234 kB"
// gives 1234 * 1024 = 1263616. A field that isn't found gives 0.
std::size_t StatusField(const char* name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(name);
    while (std::getline(status, line)) {
        if (line.compare(0, length, name) == 0)
            return static_cast<std::size_t>(std::stoull(line.substr(length + 1))) * 1024;
    }
    return 0;
}
} // namespace

std::size_t CurrentRss()
{
    return StatusField("VmRSS");
}

std::size_t CurrentRssAnon()
{
    return StatusField("RssAnon");
}

std::size_t CurrentRssFile()
{
    return StatusField("RssFile");
}

std::size_t HeapInUse()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    // Blocks that malloc maps on their own are not part of uordblks, so large columns would be
    // missed without hblkhd.
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

std::size_t PeakRss()
{
    return StatusField("VmHWM");
}

bool ResetPeakRss()
{
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    // Writing 5 sets VmHWM back to the current resident size. The text is buffered, so a refusal
    // by the kernel may show only in fclose.
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

QStringList ColumnNames(int count)
{
    QStringList names;
    for (int c = 0; c < count; ++c)
        names.append(QStringLiteral("Col_%1").arg(c));
    return names;
}

std::unique_ptr<DataSet> MakeColumnDataSet(const QStringList& names, std::vector<std::vector<double>>&& columns)
{
    auto set = std::make_unique<DataSet>();
    auto* types = new QList<AttributeType>();
    for (int c = 0; c < names.size(); ++c)
        types->append(Other);
    set->SetAttributeNames(new QStringList(names));
    set->SetAttributeTypes(types);
    set->SetAttributeCount(names.size());
    set->AdoptColumns(std::move(columns));
    set->SetRowNumberTimes();
    return set;
}

// Expects the compass Y column right after compassX, and every column read to be at least as long
// as the first. Heading is in degrees from -180 to 180: X = 0, Y = 1 gives 90.
void AppendHeadingAndSpeed(std::vector<std::vector<double>>& columns, int compassX, int accelerationX)
{
    const size_t rows = columns.empty() ? 0 : columns[0].size();
    std::vector<double> heading(rows), speed(rows);
    for (size_t i = 0; i < rows; ++i) {
        heading[i] = std::atan2(columns[size_t(compassX + 1)][i], columns[size_t(compassX)][i]) * 57.29577951308232;
        speed[i] = 0.05 + 0.01 * std::fabs(columns[size_t(accelerationX)][i]);
    }
    columns.push_back(std::move(heading));
    columns.push_back(std::move(speed));
}

// Each point adds a normal step to both coordinates, so the first one already lies a step away
// from the given start. The same seed repeats the same track.
std::unique_ptr<TrackPath> RandomWalkTrack(std::int64_t points, unsigned seed, double latitude, double longitude)
{
    auto* list = new QList<LatLongPoint*>();
    list->reserve(int(points));
    std::mt19937 random(seed);
    std::normal_distribution<double> step(0.0, 2e-6);
    for (std::int64_t i = 0; i < points; ++i) {
        latitude += step(random);
        longitude += step(random);
        list->append(new LatLongPoint{latitude, longitude});
    }
    auto track = std::make_unique<TrackPath>();
    track->SetPoints(list);
    track->SetColor(Qt::red);
    return track;
}

// Sums the inputs block by block and appends each block to every output: 10000 rows go as 4096,
// 4096 and 1808. The returned value depends on the data written and read, which gives the caller
// something to consume.
double ReadWritePass(const std::vector<const double*>& inputs, int n, int outputs)
{
    std::vector<std::vector<double>> out(size_t(outputs > 0 ? outputs : 0));
    for (std::vector<double>& column : out)
        column.reserve(size_t(n));
    const int kRows = 4096;
    std::vector<double> sum(kRows);
    for (int first = 0; first < n; first += kRows) {
        const int rows = std::min(kRows, n - first);
        std::fill(sum.begin(), sum.begin() + rows, 0.0);
        for (const double* column : inputs) {
            for (int i = 0; i < rows; ++i)
                sum[size_t(i)] += column[first + i];
        }
        for (std::vector<double>& column : out)
            column.insert(column.end(), sum.begin(), sum.begin() + rows);
    }
    double result = 0.0;
    for (const std::vector<double>& column : out)
        result += column.empty() ? 0.0 : column.back();
    return inputs.empty() || n == 0 ? result : result + inputs.front()[n - 1];
}

FloorComparison::FloorComparison(std::function<void()> floor)
    : m_Floor(std::move(floor))
{
}

void FloorComparison::Measure(const std::function<void()>& run, Sum* sum)
{
    timespec cpuStart{}, cpuEnd{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
    const auto start = std::chrono::steady_clock::now();
    run();
    sum->wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuEnd);
    // The nanosecond difference may be negative: from 1.9 s to 2.1 s it is 1 - 0.8 = 0.2 s. This
    // clock adds up all threads, so CPU time can exceed wall time.
    sum->cpu += double(cpuEnd.tv_sec - cpuStart.tv_sec) + 1e-9 * double(cpuEnd.tv_nsec - cpuStart.tv_nsec);
    ++sum->runs;
}

// The time counts towards the mean even when the step returns false.
bool FloorComparison::Time(const std::function<bool()>& step)
{
    bool done = false;
    Measure([&]() { done = step(); }, &m_Step);
    return done;
}

void FloorComparison::TimeFloor()
{
    Measure(m_Floor, &m_FloorSum);
}

void FloorComparison::Report(benchmark::State& state) const
{
    if (m_Step.runs == 0 || m_FloorSum.runs == 0)
        return;
    const double step = m_Step.wall / m_Step.runs, stepCpu = m_Step.cpu / m_Step.runs;
    const double floor = m_FloorSum.wall / m_FloorSum.runs, floorCpu = m_FloorSum.cpu / m_FloorSum.runs;
    state.counters["step ms"] = step * 1e3;
    state.counters["floor ms"] = floor * 1e3;
    state.counters["x floor"] = floor > 0.0 ? step / floor : 0.0;
    state.counters["step cpu ms"] = stepCpu * 1e3;
    state.counters["floor cpu ms"] = floorCpu * 1e3;
    state.counters["x floor cpu"] = floorCpu > 0.0 ? stepCpu / floorCpu : 0.0;
}

void UseNoTileServer()
{
    TileServerConfig offline = TileServerConfig::Defaults();
    offline.baseUrl.clear();
    offline.diskCache = false;
    TileServerConfig::SetProcessOverride(offline);
}

// The static keeps ownership, and a call with another point count invalidates the pointer returned
// before.
TrackPath* SharedRandomWalkTrack(std::int64_t points, unsigned seed, double latitude, double longitude)
{
    static std::int64_t built = -1;
    static std::unique_ptr<TrackPath> track;
    if (built != points) {
        // Frees the old track first, so that two large ones are never held at once.
        track.reset();
        track = RandomWalkTrack(points, seed, latitude, longitude);
        built = points;
    }
    return track.get();
}

void WaitForPaint()
{
    // Handling one event can post others, such as a layout followed by a repaint, hence several
    // rounds.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QApplication::sync();
}

} // namespace BenchUtil
