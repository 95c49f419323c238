// "Open Data File" from the user's side: a generated logger file of 1 M and
// 24 M rows x 12 columns (date, time, ten channels; tab-delimited) read by
// DelimitedFileReader with its progress dialog, then the import page's Finish
// work (Time and Date columns dropped, rows numbered, ranges computed).
// Reports MB/s and rows/s of the file and the peak memory growth per value.
// Also the comma-separated export of the same data.
//
// The files are made once under $KELVORA_BENCH_DIR (default
// /tmp/kelvora-bench) and kept, since the 24 M file takes a while to write.
// Run on one core for the single-core figure: taskset -c 2 bench_import
//
// BM_ImportQuotedDecimalCommas reads the same 1 M x 9 values twice, as a plain
// comma file ("-0.1234,...") and as LibreOffice's German CSV writes them
// (decimal commas, so every such field in quotes: "-0,1234","..."), and
// reports the time per value of each and their ratio (goal: at most 2).
//
// BM_ImportCommaFile is one plain read of a comma-separated file
// ($KELVORA_IMPORT_FILE, default a generated 24 M x 9 file: date, time and
// seven channels) on the cores the process may use; it reports the seconds,
// and the memory the set keeps and the peak, per value of the file.
// bench/compare_import.sh runs it on 1 and 6 cores beside R's data.table
// fread and the pandas C parser on the same file, and beside an older build
// of this program when one is given.
//
// BM_ImportBesideFread (only when named: minutes on a 1.7 GB file) reads
// the comma file on one thread and on every core the process may use,
// beside R's data.table::fread on one thread and on as many, and beside one
// pass over the file's bytes (the floor), in turn run by run, best of three;
// it prints wall and CPU seconds, MB/s per core and the ratios to fread.
// Four cores:
//   taskset -c 0-3 bench_import --benchmark_filter=BM_ImportBesideFread
// BM_ImportQuotedLineBreaks (only when named) reads a 24 M-row comma file
// whose last column holds a note in quotes with a line break every 1,000
// rows, and the same file with a space in the breaks' place, on one thread:
// the ratio of the two is the cost of the breaks (goal: at most 1.5).
//
// BM_ImportRareFixes reads a 24 M-row firmware file whose fix lines (three
// more fields) come once in 24,000 lines on the page's road, beside the same
// file with a fix in its first data line (in the proposal's sample) and one
// plain pass: a file the first decision fits is read once, one whose rare
// lines the reader meets costs at most one more pass.
//
// BM_ImportBlocks reads files of blocks on the page's road beside their
// plain twins, in turn, best of three, wall and process CPU time: two tags'
// downloads joined end to end (24 M rows; the second tag's metadata and
// names line in the middle, a channel more) beside the same rows under one
// names line, and an aligned 2 M-row file whose names hold units with blanks
// ("Acc X [g]"; the depth blank on one line in fifty) beside the same file
// under plain names (goal: at most 1.5 times the twin).
//
// BM_ImportProposedFile reads $KELVORA_IMPORT_FILE as "Open Data File"
// does: the proposal from its first lines (delimiter, first row, field
// count), then the read, so that a single-space and an aligned
// (fixed-width) logger are read as the page reads them. Without the
// variable it reads a generated 1 M-row aligned logger.
#include "benchutil.h"
#include "loggergenerator.h"

#include "Common/numbertext.h"
#include "Common/runtimesettings.h"
#include "DataHandler/dataset.h"
#include "FileHandler/Widgets/delimitedfilereaderdialog.h"
#include "FileHandler/datafilewriter.h"
#include "FileHandler/delimitedfilereader.h"
#include "FileHandler/delimitedimport.h"
#include "FileHandler/delimiterdetector.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const int kColumns = 12;

QString BenchDir()
{
    const QByteArray dir = qgetenv("KELVORA_BENCH_DIR");
    return dir.isEmpty() ? QStringLiteral("/tmp/kelvora-bench") : QString::fromLocal8Bit(dir);
}

// A generated logger file of the given shape, made once and kept.
QString GeneratedFile(std::int64_t rows, int columns, char delimiter, const char* suffix)
{
    QDir().mkpath(BenchDir());
    const QString path =
        QDir(BenchDir()).filePath(QStringLiteral("logger-%1x%2.%3").arg(rows).arg(columns).arg(QLatin1String(suffix)));
    const QString done = path + QStringLiteral(".complete");
    if (!QFileInfo::exists(done)) {
        LoggerGenerator::Options options;
        options.rows = rows;
        options.columns = columns;
        options.delimiter = delimiter;
        std::string error;
        if (!LoggerGenerator::WriteFile(options, path.toStdString(), &error)) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), error.c_str());
            std::exit(1);
        }
        QFile marker(done);
        marker.open(QIODevice::WriteOnly);
    }
    return path;
}

QString LoggerFile(std::int64_t rows)
{
    return GeneratedFile(rows, kColumns, '\t', "txt");
}

QString CommaFile()
{
    const QByteArray given = qgetenv("KELVORA_IMPORT_FILE");
    if (!given.isEmpty())
        return QString::fromLocal8Bit(given);
    return GeneratedFile(24000000, 9, ',', "csv");
}

// What the import page does on Finish with Preset 1.
void Finish(DataSet* data)
{
    auto* names = new QStringList();
    auto* types = new QList<AttributeType>();
    for (int c = 0; c < data->GetAttributeCount(); ++c) {
        names->append(QStringLiteral("Col_%1").arg(c));
        types->append(c == 0 ? Date : (c == 1 ? Time : Other));
    }
    data->SetAttributeNames(names);
    data->SetAttributeTypes(types);
    data->RemoveAttribute(1);
    data->RemoveAttribute(0);
    data->SetRowNumberTimes();
    data->ComputeMinMax();
}

void BM_ImportLoggerFile(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    const QString path = LoggerFile(rows);
    const double bytes = double(QFileInfo(path).size());
    // Peak over all iterations against the resident size before the first:
    // memory freed by one iteration may stay with the process for the next.
    const std::size_t before = BenchUtil::CurrentRss();
    BenchUtil::ResetPeakRss();
    double perValue = 0;
    for (auto _ : state) {
        DelimitedFileReaderDialog reader(nullptr, path);
        if (!reader.Read()) {
            state.SkipWithError(qPrintable(reader.GetErrorText()));
            return;
        }
        std::unique_ptr<DataSet> data(reader.GetDataSet());
        Finish(data.get());
        perValue = double(BenchUtil::PeakRss() - before) / double(rows * kColumns);
        if (data->GetItemCount() != rows) {
            state.SkipWithError("wrong row count");
            return;
        }
        state.PauseTiming();
        data.reset();
        state.ResumeTiming();
    }
    state.counters["MB/s"] = benchmark::Counter(bytes * state.iterations() / 1e6, benchmark::Counter::kIsRate);
    state.counters["rows/s"] = benchmark::Counter(double(rows) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_bytes/value"] = perValue;
}

void BM_ImportCommaFile(benchmark::State& state)
{
    const QString path = CommaFile();
    const double bytes = double(QFileInfo(path).size());
    double seconds = 0;
    double kept = 0;
    double peak = 0;
    double values = 0;
    for (auto _ : state) {
        const std::size_t before = BenchUtil::CurrentRss();
        BenchUtil::ResetPeakRss();
        QElapsedTimer clock;
        clock.start();
        DelimitedFileReaderDialog reader(nullptr, path);
        reader.SetDelimiter(QStringLiteral(","));
        if (!reader.Read()) {
            state.SkipWithError(qPrintable(reader.GetErrorText()));
            return;
        }
        std::unique_ptr<DataSet> data = reader.TakeDataSet();
        seconds = double(clock.nsecsElapsed()) / 1e9;
        values = double(data->GetItemCount()) * double(data->GetAttributeCount());
        kept = double(BenchUtil::CurrentRss() - before) / values;
        peak = double(BenchUtil::PeakRss() - before) / values;
        state.PauseTiming();
        data.reset();
        state.ResumeTiming();
    }
    state.counters["seconds"] = seconds;
    state.counters["MB/s"] = bytes / seconds / 1e6;
    state.counters["values"] = values;
    state.counters["kept_bytes/value"] = kept;
    state.counters["peak_bytes/value"] = peak;
}

void BM_ImportProposedFile(benchmark::State& state)
{
    QString path = QString::fromLocal8Bit(qgetenv("KELVORA_IMPORT_FILE"));
    if (path.isEmpty()) {
        QDir().mkpath(BenchDir());
        path = QDir(BenchDir()).filePath(QStringLiteral("logger-1000000x12-aligned.txt"));
        if (!QFileInfo::exists(path + QStringLiteral(".complete"))) {
            LoggerGenerator::Options options;
            options.rows = 1000000;
            options.columns = 12;
            options.delimiter = ' ';
            options.aligned = true;
            std::string error;
            if (!LoggerGenerator::WriteFile(options, path.toStdString(), &error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            QFile marker(path + QStringLiteral(".complete"));
            marker.open(QIODevice::WriteOnly);
        }
    }
    const double bytes = double(QFileInfo(path).size());
    double seconds = 0;
    double values = 0;
    double rows = 0;
    double missing = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const DelimitedLayout layout = DelimiterDetector::Propose(path);
        DelimitedFileReader reader(path);
        DelimitedImport::Outcome read = DelimitedImport::Read(reader, layout);
        if (!read.data) {
            state.SkipWithError(qPrintable(read.error));
            return;
        }
        seconds = double(clock.nsecsElapsed()) / 1e9;
        values = double(read.data->GetItemCount()) * double(read.data->GetAttributeCount());
        state.PauseTiming();
        // What was read, beside what a peer reads: the rows and the missing
        // samples of the columns of numbers.
        rows = double(read.data->GetItemCount());
        missing = 0;
        for (int j = 0; j < read.data->GetAttributeCount(); ++j) {
            if (!read.notes.withNumbers.at(size_t(j)))
                continue;
            for (int i = 0; i < read.data->GetItemCount(); ++i)
                missing += std::isnan(read.data->GetValue(i, j)) ? 1 : 0;
        }
        read.data.reset();
        state.ResumeTiming();
    }
    state.counters["seconds"] = seconds;
    state.counters["MB/s"] = bytes / seconds / 1e6;
    state.counters["values"] = values;
    state.counters["rows"] = rows;
    state.counters["missing"] = missing;
}

// The 1 M x 9 channel values as a comma file, plain or as LibreOffice's
// German CSV, made once and kept.
QString ValuesFile(bool germanQuoted)
{
    QDir().mkpath(BenchDir());
    const QString path = QDir(BenchDir())
                             .filePath(germanQuoted ? QStringLiteral("values-1000000x9-de.csv")
                                                    : QStringLiteral("values-1000000x9.csv"));
    const QString done = path + QStringLiteral(".complete");
    if (QFileInfo::exists(done))
        return path;
    LoggerGenerator::Options options;
    options.dateTimeColumns = false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    QByteArray text;
    double values[9];
    char number[64];
    for (std::int64_t row = 0; row < 1000000; ++row) {
        LoggerGenerator::Values(options, row, values, 9);
        for (int j = 0; j < 9; ++j) {
            std::snprintf(number, sizeof number, "%.4f", values[j]);
            if (j)
                text += ',';
            if (germanQuoted) {
                text += '"';
                text += QByteArray(number).replace('.', ',');
                text += '"';
            } else {
                text += number;
            }
        }
        text += '\n';
        if (text.size() > (1 << 20)) {
            file.write(text);
            text.clear();
        }
    }
    file.write(text);
    file.close();
    QFile marker(done);
    marker.open(QIODevice::WriteOnly);
    return path;
}

// Seconds of one read of a comma file on the cores the process may use.
double ReadSeconds(const QString& path, benchmark::State& state)
{
    QElapsedTimer clock;
    clock.start();
    DelimitedFileReader reader(path);
    reader.SetDelimiter(QStringLiteral(","));
    if (!reader.Read()) {
        state.SkipWithError(qPrintable(reader.GetErrorText()));
        return 0;
    }
    std::unique_ptr<DataSet> data = reader.TakeDataSet();
    if (data->GetItemCount() != 1000000 || data->GetAttributeCount() != 9)
        state.SkipWithError("wrong shape");
    return double(clock.nsecsElapsed()) / 1e9;
}

void BM_ImportQuotedDecimalCommas(benchmark::State& state)
{
    const QString plain = ValuesFile(false);
    const QString quoted = ValuesFile(true);
    double plainBest = 1e9;
    double quotedBest = 1e9;
    for (auto _ : state) {
        plainBest = std::min(plainBest, ReadSeconds(plain, state));
        quotedBest = std::min(quotedBest, ReadSeconds(quoted, state));
    }
    const double values = 9e6;
    state.counters["plain_ns/value"] = plainBest / values * 1e9;
    state.counters["quoted_ns/value"] = quotedBest / values * 1e9;
    state.counters["x_plain"] = quotedBest / plainBest;
}

// The machine's load average over 1, 5 and 15 minutes.
QString LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readLine()).section(QLatin1Char(' '), 0, 2);
}

// The cores this process may run on (taskset narrows them).
int UsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    return std::max(1, CPU_COUNT(&set));
}

// CPU seconds (user and system) of this process's threads so far.
double ProcessCpuSeconds()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Wall and CPU seconds of a run (negative where it failed).
struct Timing
{
    double wall = -1;
    double cpu = -1;
};

// One read of a comma file by this program on `threads` threads (0: every
// core).
Timing KelvoraSeconds(const QString& path, int threads)
{
    const double cpu = ProcessCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    DelimitedFileReader reader(path);
    reader.SetDelimiter(QStringLiteral(","));
    reader.SetThreadCount(threads);
    if (!reader.Read()) {
        std::fprintf(stderr, "read failed: %s\n", qPrintable(reader.GetErrorText()));
        return {};
    }
    std::unique_ptr<DataSet> data = reader.TakeDataSet();
    return {double(clock.nsecsElapsed()) / 1e9, ProcessCpuSeconds() - cpu};
}

// The wall and CPU seconds R's data.table::fread reports of its read of the
// file on `threads` threads (failed where R or data.table is missing).
Timing FreadSeconds(const QString& path, int threads)
{
    const std::string command =
        "Rscript -e \"suppressMessages(library(data.table)); t <- system.time(d <- fread('"
        + path.toStdString() + "', header = FALSE, nThread = " + std::to_string(threads)
        + ")); cat(sprintf('%.3f %.3f\\n', t[['elapsed']], t[['user.self']] + t[['sys.self']]))\" 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    Timing timing;
    if (std::fscanf(pipe, "%lf %lf", &timing.wall, &timing.cpu) != 2)
        timing = Timing();
    pclose(pipe);
    return timing;
}

// The floor: one pass over the file's bytes through read(), each byte looked
// at once (its line feeds counted), on `threads` threads at once, each
// reading its own stretch of the file.
Timing MemoryPassSeconds(const QString& path, int threads)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY);
    if (fd < 0)
        return {};
    const double cpu = ProcessCpuSeconds();
    struct stat info;
    ::fstat(fd, &info);
    const std::int64_t size = info.st_size;
    const std::int64_t chunk = std::int64_t(4) << 20;
    const std::int64_t chunks = (size + chunk - 1) / chunk;
    std::int64_t lines = 0;
    QElapsedTimer clock;
    clock.start();
#pragma omp parallel num_threads(threads) reduction(+ : lines)
    {
        std::vector<char> buffer(static_cast<size_t>(chunk));
#pragma omp for schedule(static)
        for (std::int64_t k = 0; k < chunks; ++k) {
            const ssize_t got = ::pread(fd, buffer.data(), static_cast<size_t>(chunk), k * chunk);
            for (ssize_t i = 0; i < got; ++i)
                lines += buffer[static_cast<size_t>(i)] == '\n';
        }
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    ::close(fd);
    benchmark::DoNotOptimize(lines);
    return {seconds, ProcessCpuSeconds() - cpu};
}

// The comma file read by this program and by fread, on one core and on all
// the process may use, in turn run by run (so that the machine's load falls
// on all alike), beside one pass over the file's bytes (the floor); the best
// of the runs of each. Run it on four cores with
// taskset -c 0-3 bench_import --benchmark_filter=BM_ImportBesideFread.
void BM_ImportBesideFread(benchmark::State& state)
{
    const QString path = CommaFile();
    const double megabytes = double(QFileInfo(path).size()) / 1e6;
    const int cores = UsableCores();
    enum { kOne, kFreadOne, kAll, kFreadAll, kFloorOne, kFloorAll, kKinds };
    // The best wall time of each, and the least CPU time (on a busy machine
    // the wall time also counts the time other programs held the cores).
    Timing best[kKinds];
    auto keep = [&](int kind, Timing t) {
        if (t.wall <= 0)
            return;
        Timing& b = best[kind];
        b.wall = b.wall < 0 ? t.wall : std::min(b.wall, t.wall);
        b.cpu = b.cpu < 0 ? t.cpu : std::min(b.cpu, t.cpu);
    };
    const QString loadBefore = LoadAverage();
    for (auto _ : state) {
        keep(kFloorOne, MemoryPassSeconds(path, 1));
        keep(kOne, KelvoraSeconds(path, 1));
        keep(kFreadOne, FreadSeconds(path, 1));
        keep(kFloorAll, MemoryPassSeconds(path, cores));
        keep(kAll, KelvoraSeconds(path, 0));
        keep(kFreadAll, FreadSeconds(path, cores));
    }
    const char* names[kKinds] = {"Kelvora, 1 core", "fread, 1 thread", "Kelvora, all cores", "fread, all threads",
                                 "one pass, 1 core", "one pass, all cores"};
    const int used[kKinds] = {1, 1, cores, cores, 1, cores};
    std::printf("\n%s (%.0f MB), %d cores usable, best of %lld runs each; load before: %s\n", qPrintable(path),
                megabytes, cores, static_cast<long long>(state.iterations()), qPrintable(loadBefore));
    std::printf("%-22s %9s %9s %14s %9s\n", "reader", "wall s", "MB/s", "MB/s per core", "CPU s");
    for (int k = 0; k < kKinds; ++k) {
        if (best[k].wall < 0) {
            std::printf("%-22s %9s\n", names[k], "failed");
            continue;
        }
        std::printf("%-22s %9.2f %9.0f %14.0f %9.2f\n", names[k], best[k].wall, megabytes / best[k].wall,
                    megabytes / best[k].wall / used[k], best[k].cpu);
    }
    auto ratio = [](double a, double b) { return a > 0 && b > 0 ? a / b : 0.0; };
    const double oneCore = ratio(best[kFreadOne].wall, best[kOne].wall);
    const double allCores = ratio(best[kFreadAll].wall, best[kAll].wall);
    const double scale = ratio(best[kOne].wall, best[kAll].wall);
    std::printf("fread 1 thread / Kelvora 1 core:        wall %.2f, CPU %.2f (goal >= 1)\n", oneCore,
                ratio(best[kFreadOne].cpu, best[kOne].cpu));
    std::printf("fread all threads / Kelvora all cores:  wall %.2f, CPU %.2f (goal >= 1, on four cores >= 2)\n",
                allCores, ratio(best[kFreadAll].cpu, best[kAll].cpu));
    std::printf("Kelvora 1 core / all cores:             wall %.2f (on four cores goal >= 3.5)\n", scale);
    std::printf("load after: %s\n", qPrintable(LoadAverage()));
    std::fflush(stdout);
    state.counters["onecore"] = oneCore;
    state.counters["allcores"] = allCores;
    state.counters["scale"] = scale;
}

// The comma file's rows with a last column of notes, a note every 1,000
// rows, holding a line break in quotes or a space in its place.
QString NotesFile(bool breaks)
{
    QDir().mkpath(BenchDir());
    const QString path = QDir(BenchDir()).filePath(breaks ? QStringLiteral("notes-24000000x10-breaks.csv")
                                                          : QStringLiteral("notes-24000000x10-spaces.csv"));
    if (QFileInfo::exists(path + QStringLiteral(".complete")))
        return path;
    LoggerGenerator::Options options;
    options.rows = 24000000;
    options.columns = 9;
    options.delimiter = ',';
    options.noteEvery = 1000;
    options.noteBreaks = breaks;
    std::string error;
    if (!LoggerGenerator::WriteFile(options, path.toStdString(), &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), error.c_str());
        std::exit(1);
    }
    QFile marker(path + QStringLiteral(".complete"));
    marker.open(QIODevice::WriteOnly);
    return path;
}

// A file whose quotes hold a line break every 1,000 lines against the same
// file with a space in its place, on one core, in turn run by run; the best
// of each and their ratio (goal: at most 1.5).
void BM_ImportQuotedLineBreaks(benchmark::State& state)
{
    const QString breaks = NotesFile(true);
    const QString spaces = NotesFile(false);
    Timing withBreaks;
    Timing without;
    auto keep = [](Timing& best, Timing t) {
        best.wall = best.wall < 0 ? t.wall : std::min(best.wall, t.wall);
        best.cpu = best.cpu < 0 ? t.cpu : std::min(best.cpu, t.cpu);
    };
    for (auto _ : state) {
        const Timing a = KelvoraSeconds(spaces, 1);
        const Timing b = KelvoraSeconds(breaks, 1);
        if (a.wall < 0 || b.wall < 0) {
            state.SkipWithError("read failed");
            return;
        }
        keep(without, a);
        keep(withBreaks, b);
    }
    state.counters["spaces_s"] = without.wall;
    state.counters["breaks_s"] = withBreaks.wall;
    state.counters["x_spaces"] = withBreaks.wall / without.wall;
    state.counters["spaces_cpu_s"] = without.cpu;
    state.counters["breaks_cpu_s"] = withBreaks.cpu;
    state.counters["x_spaces_cpu"] = withBreaks.cpu / without.cpu;
}

void BM_ExportDataFile(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    LoggerGenerator::Options options;
    options.rows = rows;
    auto* data = new DataSet();
    auto* names = new QStringList();
    for (int c = 0; c < kColumns; ++c)
        names->append(QStringLiteral("Col_%1").arg(c));
    data->SetAttributeNames(names);
    data->SetAttributeCount(kColumns);
    data->AdoptColumns(LoggerGenerator::Columns(options, kColumns));
    std::unique_ptr<DataSet> owner(data);
    const QString path = QDir(BenchDir()).filePath(QStringLiteral("export.csv"));
    double bytes = 0;
    for (auto _ : state) {
        DataFileWriter writer(path);
        writer.SetDataSet(data);
        if (!writer.Write()) {
            state.SkipWithError(qPrintable(writer.GetErrorText()));
            return;
        }
        bytes += double(QFileInfo(path).size());
    }
    QFile::remove(path);
    state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
    state.counters["rows/s"] = benchmark::Counter(double(rows) * state.iterations(), benchmark::Counter::kIsRate);
}

// The floor of Save Data File: a plain C loop that writes the same values
// (shortest text, std::to_chars) with commas and line ends through stdio on
// one thread, then syncs the file as the writer does.
bool WriteFloor(const std::vector<const double*>& columns, std::int64_t rows, const QString& path)
{
    std::FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    std::vector<char> buffer(std::size_t(1) << 20);
    char* const end = buffer.data() + buffer.size();
    char* o = buffer.data();
    for (std::int64_t i = 0; i < rows; ++i) {
        if (end - o < 64 * std::ptrdiff_t(columns.size() + 1)) {
            std::fwrite(buffer.data(), 1, std::size_t(o - buffer.data()), out);
            o = buffer.data();
        }
        for (std::size_t j = 0; j < columns.size(); ++j) {
            if (j > 0)
                *o++ = ',';
            o = std::to_chars(o, end, columns[j][i]).ptr;
        }
        *o++ = '\n';
    }
    std::fwrite(buffer.data(), 1, std::size_t(o - buffer.data()), out);
    const bool ok = std::fflush(out) == 0 && ::fdatasync(fileno(out)) == 0;
    return std::fclose(out) == 0 && ok;
}

// Save Data File of a week of 40 Hz data (24 M rows x 9 columns) beside
// the floor, in turn in one run: the writer on the threads given (0: all)
// against the one-thread C loop. "x floor" below 1 is faster than the loop.
void BM_SaveDataFileBesideFloor(benchmark::State& state)
{
    std::int64_t rows = state.range(0);
    const int threads = int(state.range(1));
    int columns = 9;
    std::unique_ptr<DataSet> owner;
    // KELVORA_SAVE_SOURCE: the values of a comma file, read as Open Data
    // File reads it (what bench/compare_save.sh gives fwrite too); else the
    // generator's full-precision values.
    const QString source = QString::fromLocal8Bit(qgetenv("KELVORA_SAVE_SOURCE"));
    if (!source.isEmpty()) {
        DelimitedFileReaderDialog reader(nullptr, source);
        reader.SetDelimiter(QStringLiteral(","));
        if (!reader.Read()) {
            state.SkipWithError(qPrintable(reader.GetErrorText()));
            return;
        }
        owner = reader.TakeDataSet();
        columns = owner->GetAttributeCount();
        rows = owner->GetItemCount();
    } else {
        LoggerGenerator::Options options;
        options.rows = rows;
        owner = std::make_unique<DataSet>();
        auto* names = new QStringList();
        for (int c = 0; c < columns; ++c)
            names->append(QStringLiteral("Col_%1").arg(c));
        owner->SetAttributeNames(names);
        owner->SetAttributeCount(columns);
        owner->AdoptColumns(LoggerGenerator::Columns(options, columns));
    }
    DataSet* data = owner.get();
    std::vector<const double*> pointers;
    for (int c = 0; c < columns; ++c)
        pointers.push_back(data->GetColumnData(c));
    const QString path = QDir(BenchDir()).filePath(QStringLiteral("save.csv"));
    const QString floorPath = QDir(BenchDir()).filePath(QStringLiteral("floor.csv"));
    QDir().mkpath(BenchDir());
    BenchUtil::FloorComparison comparison([&] { WriteFloor(pointers, rows, floorPath); });
    double bytes = 0;
    for (auto _ : state) {
        const bool written = comparison.Time([&] {
            DataFileWriter writer(path);
            writer.SetDataSet(data);
            writer.SetThreadCount(threads);
            return writer.Write();
        });
        if (!written) {
            state.SkipWithError("not written");
            return;
        }
        bytes = double(QFileInfo(path).size());
        comparison.TimeFloor();
    }
    state.counters["file MB"] = bytes / 1e6;
    state.counters["floor file MB"] = double(QFileInfo(floorPath).size()) / 1e6;
    comparison.Report(state);
    QFile::remove(path);
    QFile::remove(floorPath);
}

// The export's number text alone, on values of the kind derived columns hold
// (17 significant digits) and of the kind a logger writes (4 decimals).
void BM_NumberText(benchmark::State& state)
{
    LoggerGenerator::Options options;
    options.rows = 100000;
    std::vector<double> values = LoggerGenerator::Columns(options, 1).front();
    if (state.range(0) == 4) {
        for (double& v : values)
            v = std::round(v * 10000.0) / 10000.0;
    }
    char out[64];
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (double v : values)
            bytes += std::size_t(NumberText::Write(v, out) - out);
        benchmark::DoNotOptimize(out);
    }
    state.counters["values/s"] =
        benchmark::Counter(double(values.size()) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["bytes/value"] = double(bytes) / double(values.size() * state.iterations());
}

// The firmware file of `rows` lines with a fix once in 24,000, the first
// data line a fix where `fixFirst`, made once and kept.
QString FirmwareFile(std::int64_t rows, bool fixFirst)
{
    QDir().mkpath(BenchDir());
    const QString path = QDir(BenchDir()).filePath(
        QStringLiteral("firmware-%1-%2.csv").arg(rows).arg(fixFirst ? QLatin1String("fix-first") : QLatin1String("rare")));
    const QString done = path + QStringLiteral(".complete");
    if (!QFileInfo::exists(done)) {
        LoggerGenerator::Firmware options;
        options.rows = rows;
        options.fixFirst = fixFirst;
        std::string error;
        if (!LoggerGenerator::WriteFirmwareFile(options, path.toStdString(), &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        QFile marker(done);
        marker.open(QIODevice::WriteOnly);
    }
    return path;
}

// One read of the page's road (the proposal, then DelimitedImport::Read):
// its seconds, whether the proposal's sample held a fix line (seven
// fields), and the fixes read under "lat" (-1 where the names are lost).
struct RoadRead
{
    double seconds = 0;
    bool sampleHeldFix = false;
    qint64 fixes = -1;
    qint64 rows = 0;
    QString error;
};

RoadRead ReadOnRoad(const QString& path)
{
    RoadRead result;
    QElapsedTimer clock;
    clock.start();
    const DelimitedLayout layout = DelimiterDetector::Propose(path);
    DelimitedFileReader reader(path);
    DelimitedImport::Outcome read = DelimitedImport::Read(reader, layout);
    result.seconds = double(clock.nsecsElapsed()) / 1e9;
    if (!read.data) {
        result.error = read.error;
        return result;
    }
    for (int i = layout.startRow; i < layout.sample.size(); ++i)
        result.sampleHeldFix = result.sampleHeldFix || layout.sample.at(i).count(QLatin1Char(',')) == 6;
    result.rows = read.data->GetItemCount();
    const int lat = layout.names.indexOf(QStringLiteral("lat"));
    if (lat >= 0 && lat < read.data->GetAttributeCount()) {
        result.fixes = 0;
        const double* values = read.data->GetColumnData(lat);
        for (qint64 i = 0; values && i < result.rows; ++i)
            result.fixes += std::isnan(values[i]) ? 0 : 1;
    }
    return result;
}

// Tag firmware that writes "t,ax,ay,az" and, once in 24,000 lines, a fix
// line with "lat,lon,sats" after them, under a names line of all seven: the
// file whose first data line is a fix (the proposal's sample holds one: the
// first decision fits, the file is read once) beside the same file without
// it, whose fixes the sample misses (the reader meets them: at most one
// more pass). Also one plain read of the rare file with the reader set up
// as the first decision has it, which is the cost of one pass. Prints the
// seconds of each, the ratio of the extra cost to one pass, and what was
// read (rows, fixes under "lat", whether the sample held a fix).
void BM_ImportRareFixes(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    const QString inSample = FirmwareFile(rows, true);
    const QString rare = FirmwareFile(rows, false);
    LoggerGenerator::Firmware firmware;
    firmware.rows = rows;
    qint64 expected = 0;
    for (std::int64_t row = 0; row < rows; ++row)
        expected += LoggerGenerator::FirmwareFix(firmware, row) ? 1 : 0;
    // The best of the iterations of each, read in turn.
    RoadRead fits;
    RoadRead met;
    double pass = 0;
    for (auto _ : state) {
        const RoadRead fitsNow = ReadOnRoad(inSample);
        const RoadRead metNow = ReadOnRoad(rare);
        QElapsedTimer clock;
        clock.start();
        DelimitedFileReader plain(rare);
        plain.SetLayout(DelimiterDetector::Propose(inSample));
        if (!plain.Read()) {
            state.SkipWithError(qPrintable(plain.GetErrorText()));
            return;
        }
        plain.TakeDataSet().reset();
        const double passNow = double(clock.nsecsElapsed()) / 1e9;
        if (fits.seconds == 0 || fitsNow.seconds < fits.seconds)
            fits = fitsNow;
        if (met.seconds == 0 || metNow.seconds < met.seconds)
            met = metNow;
        if (pass == 0 || passNow < pass)
            pass = passNow;
    }
    if (!fits.error.isEmpty() || !met.error.isEmpty()) {
        state.SkipWithError(qPrintable(fits.error + met.error));
        return;
    }
    std::printf("rare fixes, %lld rows: one pass %.2f s; fix in the sample %.2f s (sample held a fix: %s, %lld rows, "
                "%lld of %lld fixes); fixes past the sample %.2f s (sample held a fix: %s, %lld rows, %lld fixes); "
                "extra cost %.2f passes\n",
                static_cast<long long>(rows), pass, fits.seconds, fits.sampleHeldFix ? "yes" : "no",
                static_cast<long long>(fits.rows), static_cast<long long>(fits.fixes),
                static_cast<long long>(expected + 1), met.seconds, met.sampleHeldFix ? "yes" : "no",
                static_cast<long long>(met.rows), static_cast<long long>(met.fixes),
                pass > 0 ? (met.seconds - fits.seconds) / pass : 0.0);
    state.counters["one_pass_s"] = pass;
    state.counters["fits_s"] = fits.seconds;
    state.counters["rare_s"] = met.seconds;
    state.counters["rare_fixes"] = double(met.fixes);
    state.counters["fixes_written"] = double(expected);
}

// A generated file made once and kept.
QString KeptFile(const QString& name, const std::function<bool(const std::string&, std::string*)>& write)
{
    QDir().mkpath(BenchDir());
    const QString path = QDir(BenchDir()).filePath(name);
    const QString done = path + QStringLiteral(".complete");
    if (!QFileInfo::exists(done)) {
        std::string error;
        if (!write(path.toStdString(), &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        QFile marker(done);
        marker.open(QIODevice::WriteOnly);
    }
    return path;
}

// One read on the page's road; the set's rows and columns and the layout's
// names, or empty names where it failed.
struct BlocksRead
{
    qint64 rows = 0;
    int columns = 0;
    int reads = 0;
    QStringList names;
};

BlocksRead ReadBlocks(const QString& path)
{
    BlocksRead result;
    DelimitedFileReader reader(path);
    const DelimitedImport::Outcome read = DelimitedImport::Read(reader, DelimiterDetector::Propose(path));
    if (!read.data)
        return result;
    result.rows = read.data->GetItemCount();
    result.columns = read.data->GetAttributeCount();
    result.reads = read.reads;
    result.names = read.layout.names;
    return result;
}

// Arg 0: two joined tags of 24 M rows beside their one-table twin; arg 1: an
// aligned 2 M-row file with unit names beside its twin under plain names.
void BM_ImportBlocks(benchmark::State& state)
{
    const bool aligned = state.range(0) == 1;
    const std::int64_t rows = aligned ? 2000000 : 24000000;
    auto file = [&](bool blocks) {
        const QString name = QStringLiteral("%1-%2-%3.%4")
                                 .arg(aligned ? QStringLiteral("aligned-units") : QStringLiteral("joined-tags"))
                                 .arg(rows)
                                 .arg(blocks ? QStringLiteral("blocks") : QStringLiteral("twin"))
                                 .arg(aligned ? QStringLiteral("txt") : QStringLiteral("csv"));
        return KeptFile(name, [&](const std::string& path, std::string* error) {
            if (aligned) {
                LoggerGenerator::AlignedUnits options;
                options.rows = rows;
                options.units = blocks;
                return LoggerGenerator::WriteAlignedUnitsFile(options, path, error);
            }
            LoggerGenerator::JoinedTags options;
            options.rows = rows;
            options.joined = blocks;
            return LoggerGenerator::WriteJoinedTagsFile(options, path, error);
        });
    };
    const QString blocks = file(true);
    const QString twin = file(false);
    BlocksRead floor;
    BlocksRead step;
    BenchUtil::FloorComparison compare([&] { floor = ReadBlocks(twin); });
    for (auto _ : state) {
        compare.TimeFloor();
        compare.Time([&] {
            step = ReadBlocks(blocks);
            return step.rows > 0;
        });
    }
    if (step.rows != floor.rows || step.columns != floor.columns) {
        state.SkipWithError("the file of blocks and its twin read as different tables");
        return;
    }
    compare.Report(state);
    std::printf("%s: %lld rows x %d columns, read %d time(s), names %s\n",
                aligned ? "aligned, unit names" : "two joined tags", static_cast<long long>(step.rows), step.columns,
                step.reads, qPrintable(step.names.join(QStringLiteral(" | "))));
}

} // namespace

BENCHMARK(BM_ImportBlocks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_NumberText)->Arg(17)->Arg(4);
BENCHMARK(BM_ImportRareFixes)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ImportQuotedDecimalCommas)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ImportProposedFile)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ImportLoggerFile)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveDataFileBesideFloor)
    ->Args({24000000, 0})
    ->Args({24000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_ExportDataFile)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    // As the program: idle worker threads sleep and large blocks take 2 MB pages (see Common/runtimesettings.h).
    RuntimeSettings::RestartWithRuntimeSettings(argv);
    // A widget application, so that the read shows its progress dialog and
    // processes events as it does for the user.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The comparison read only on request (a filter naming it, or a file
    // given): its default file is 1.9 GB.
    bool comparison = !qEnvironmentVariableIsEmpty("KELVORA_IMPORT_FILE");
    bool peers = false;
    bool breaks = false;
    for (int i = 1; i < argc; ++i) {
        comparison = comparison || std::strstr(argv[i], "ImportCommaFile");
        peers = peers || std::strstr(argv[i], "ImportBesideFread");
        breaks = breaks || std::strstr(argv[i], "ImportQuotedLineBreaks");
    }
    if (comparison)
        benchmark::RegisterBenchmark("BM_ImportCommaFile", BM_ImportCommaFile)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    // Minutes each, on files of 1.7 GB and more: only when named.
    if (peers)
        benchmark::RegisterBenchmark("BM_ImportBesideFread", BM_ImportBesideFread)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    if (breaks)
        benchmark::RegisterBenchmark("BM_ImportQuotedLineBreaks", BM_ImportQuotedLineBreaks)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
