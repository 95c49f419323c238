// Segment model and label files at the scale of automatic cuts over a week
// of data: 100 000 cuts inserted one by one, look-ups by row, bulk removal,
// the project export and import of 100 000 labelled segments, and a 100 MB
// logger file read as a project, and 100 MB of records that all match.
#include "benchmain.h"

#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "GroundTruith/groundtruithbehaviorcollection.h"
#include "GroundTruith/groundtruithreader.h"
#include "GroundTruith/projectimport.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "LabelHandler/labelfilewriter.h"
#include "benchutil.h"

#include <QFile>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <vector>

namespace {

const int kRowsPerCut = 40; // one cut per second at 40 Hz

void QuietLog()
{
    // The model writes debug lines per refused cut; keep them out of the timing.
    static bool done = false;
    if (!done) {
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        done = true;
    }
}

std::unique_ptr<DataSet> MakeData(int rows)
{
    auto data = std::make_unique<DataSet>();
    data->SetAttributeNames(new QStringList({QStringLiteral("x")}));
    data->SetAttributeTypes(new QList<AttributeType>({Other}));
    data->SetAttributeCount(1);
    std::vector<std::vector<double>> columns(1, std::vector<double>(static_cast<size_t>(rows)));
    for (int r = 0; r < rows; ++r)
        columns[0][static_cast<size_t>(r)] = r % 97;
    data->AdoptColumns(std::move(columns));
    data->SetRowNumberTimes();
    return data;
}

// Two-way cuts at every kRowsPerCut-th row, left to right (automatic cuts).
void BM_InsertCutsInOrder(benchmark::State& state)
{
    QuietLog();
    const int cuts = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CutCollection collection;
        collection.InsertCut(0, cuts * kRowsPerCut, CutSegment::UNLABELED);
        for (int k = 1; k < cuts; ++k)
            collection.InsertCut(k * kRowsPerCut, CutSegment::UNLABELED);
        benchmark::DoNotOptimize(collection.GetSegmentCount());
    }
    state.SetItemsProcessed(state.iterations() * cuts);
}
BENCHMARK(BM_InsertCutsInOrder)->Arg(100000)->Unit(benchmark::kMillisecond);

// Three-way RESULT cuts in random order (search hits arriving unsorted).
void BM_InsertCutsRandomOrder(benchmark::State& state)
{
    QuietLog();
    const int cuts = static_cast<int>(state.range(0));
    std::vector<int> positions(static_cast<size_t>(cuts));
    for (int k = 0; k < cuts; ++k)
        positions[static_cast<size_t>(k)] = k;
    std::shuffle(positions.begin(), positions.end(), std::mt19937(3));
    for (auto _ : state) {
        CutCollection collection;
        collection.InsertCut(0, cuts * kRowsPerCut, CutSegment::UNLABELED);
        for (int k : positions)
            collection.InsertCut(k * kRowsPerCut + 5, k * kRowsPerCut + 25, CutSegment::RESULT);
        benchmark::DoNotOptimize(collection.GetSegmentCount());
    }
    state.SetItemsProcessed(state.iterations() * cuts);
}
BENCHMARK(BM_InsertCutsRandomOrder)->Arg(100000)->Unit(benchmark::kMillisecond);

CutCollection* MakeResults(int cuts)
{
    auto* collection = new CutCollection();
    collection->InsertCut(0, cuts * kRowsPerCut, CutSegment::UNLABELED);
    for (int k = 0; k < cuts; ++k)
        collection->InsertCut(k * kRowsPerCut + 5, k * kRowsPerCut + 25, CutSegment::RESULT);
    return collection;
}

void BM_SegmentAtRow(benchmark::State& state)
{
    QuietLog();
    const int cuts = static_cast<int>(state.range(0));
    std::unique_ptr<CutCollection> collection(MakeResults(cuts));
    QRandomGenerator random(5);
    const int rows = cuts * kRowsPerCut;
    for (auto _ : state) {
        int index = 0;
        benchmark::DoNotOptimize(collection->GetSegmentAt(random.bounded(rows), &index));
    }
    state.counters["segments"] = collection->GetSegmentCount();
}
BENCHMARK(BM_SegmentAtRow)->Arg(100000);

// "Remove All" of the results panel: every RESULT segment joined back.
void BM_RemoveAllResults(benchmark::State& state)
{
    QuietLog();
    const int cuts = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CutCollection> collection(MakeResults(cuts));
        state.ResumeTiming();
        collection->RemoveSegments(CutSegment::RESULT);
        benchmark::DoNotOptimize(collection->GetSegmentCount());
        state.PauseTiming();
        collection.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * cuts);
}
BENCHMARK(BM_RemoveAllResults)->Arg(100000)->Unit(benchmark::kMillisecond);

struct Labelled
{
    std::unique_ptr<DataSet> data;
    std::unique_ptr<CutCollection> cuts;
    std::unique_ptr<LabelCollection> labels;
};

// 100 000 labelled segments spread over ten labels.
Labelled& GetLabelled(int segments)
{
    static Labelled fixture;
    static int built = -1;
    if (built != segments) {
        fixture = Labelled();
        const int rows = segments * kRowsPerCut;
        fixture.data = MakeData(rows);
        fixture.cuts.reset(MakeResults(segments));
        fixture.labels = std::make_unique<LabelCollection>();
        std::vector<BehaviorLabel*> labels;
        for (int l = 0; l < 10; ++l) {
            auto* label = new BehaviorLabel();
            label->SetName(QStringLiteral("behaviour %1").arg(l));
            fixture.labels->AddBehaviorLabel(label->GetName(), label);
            labels.push_back(label);
        }
        int k = 0;
        for (int i = 0; i < fixture.cuts->GetSegmentCount(); ++i) {
            CutSegment* segment = fixture.cuts->GetSegment(i);
            if (segment->GetState() != CutSegment::RESULT)
                continue;
            segment->SetState(CutSegment::LABELED);
            auto* instance = new LabelInstance();
            instance->SetCutSegment(segment);
            labels[static_cast<size_t>(k++ % 10)]->AddLabelSilent(instance);
        }
        built = segments;
    }
    return fixture;
}

void BM_ExportProject(benchmark::State& state)
{
    QuietLog();
    Labelled& f = GetLabelled(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.fcr"));
    for (auto _ : state) {
        LabelFileWriter writer(path);
        writer.SetDataSet(f.data.get());
        if (!writer.WriteProject(f.labels.get()))
            state.SkipWithError(qPrintable(writer.GetError()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes"] = QFileInfo(path).size();
}
BENCHMARK(BM_ExportProject)->Arg(100000)->Unit(benchmark::kMillisecond);

// Reading the project back: parsing and matching 200 000 time texts against
// 4 M rows (Import Project without the label tabs).
void BM_ReadProject(benchmark::State& state)
{
    QuietLog();
    Labelled& f = GetLabelled(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.fcr"));
    LabelFileWriter writer(path);
    writer.SetDataSet(f.data.get());
    writer.WriteProject(f.labels.get());
    for (auto _ : state) {
        GroundTruithReader reader(path);
        reader.SetDataSet(f.data.get());
        if (!reader.ReadFile())
            state.SkipWithError(qPrintable(reader.GetError()));
        std::unique_ptr<GroundTruithBehaviorCollection> read(reader.GetBehaviorCollection());
        benchmark::DoNotOptimize(read.get());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadProject)->Arg(100000)->Unit(benchmark::kMillisecond);

// A comma-separated logger file of about 100 MB picked in Import Project by
// mistake: every line names times of its own, none of the data's. What the
// read holds has to follow the data set (rows x 12 values and the rows'
// time texts), not the file: "x data" is the process's peak resident growth
// over the read, divided by the data's own size, and "held x data" the
// reader's own count of the same.
void BM_ReadProjectDistinctTimes(benchmark::State& state)
{
    QuietLog();
    const int rows = static_cast<int>(state.range(0));
    const int columns = 12;
    std::unique_ptr<DataSet> data = BenchUtil::MakeColumnDataSet(
        BenchUtil::ColumnNames(columns),
        std::vector<std::vector<double>>(columns, std::vector<double>(static_cast<size_t>(rows), 0.5)));
    double dataBytes = double(rows) * columns * sizeof(double);
    for (int r = 0; r < rows; ++r)
        dataBytes += double(QString::number(r + 1).size());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logger.csv"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the logger file");
            return;
        }
        QByteArray lines;
        for (qint64 k = 0; file.size() + lines.size() < (qint64(100) << 20); ++k) {
            lines += QStringLiteral("01/03/2026,%1:%2:%3.%4,0.%5,-0.%6,1013.1\n")
                         .arg(k / 144000, 2, 10, QChar('0'))
                         .arg(k / 2400 % 60, 2, 10, QChar('0'))
                         .arg(k / 40 % 60, 2, 10, QChar('0'))
                         .arg(k % 40 * 25, 3, 10, QChar('0'))
                         .arg(k, 8, 10, QChar('0'))
                         .arg(k * 7 + 3, 9, 10, QChar('0'))
                         .toLatin1();
            if (lines.size() > (1 << 20)) {
                file.write(lines);
                lines.clear();
            }
        }
        file.write(lines);
    }
    const double fileBytes = double(QFileInfo(path).size());

    double extra = 0.0;
    double held = 0.0;
    for (auto _ : state) {
        BenchUtil::ResetPeakRss();
        const double before = double(BenchUtil::CurrentRss());
        GroundTruithReader reader(path);
        reader.SetDataSet(data.get());
        if (!reader.ReadFile())
            state.SkipWithError(qPrintable(reader.GetError()));
        std::unique_ptr<GroundTruithBehaviorCollection> read(reader.GetBehaviorCollection());
        benchmark::DoNotOptimize(read.get());
        extra = std::max(extra, double(BenchUtil::PeakRss()) - before);
        held = std::max(held, double(reader.GetPeakWorkingBytes()));
    }
    state.SetBytesProcessed(state.iterations() * qint64(fileBytes));
    state.counters["file MB"] = fileBytes / 1048576.0;
    state.counters["data MB"] = dataBytes / 1048576.0;
    state.counters["extra MB"] = extra / 1048576.0;
    state.counters["x data"] = extra / dataBytes;
    state.counters["held x data"] = held / dataBytes;
}
BENCHMARK(BM_ReadProjectDistinctTimes)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A file of about 100 MB whose records all name rows of 12 000 rows of one
// column (96 KB of values), read as the comparison window reads it (0: the
// reader keeps every interval in its collection) and as Import Project does
// (1: the records go from the reader in batches and the import keeps only
// those it can cut). "extra MB" is the process's peak resident growth over
// the read, "held MB" the reader's (and import's) own count.
void BM_ReadProjectAllMatching(benchmark::State& state)
{
    QuietLog();
    const bool import = state.range(0) == 1;
    const int rows = 12000;
    std::unique_ptr<DataSet> data = MakeData(rows);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("matching.fcr"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the project file");
            return;
        }
        QByteArray lines;
        for (qint64 k = 0; file.size() + lines.size() < (qint64(100) << 20); ++k) {
            const qint64 start = 1 + k * 7919 % 11000;
            lines += "walk," + QByteArray::number(start) + ',' + QByteArray::number(start + k % 40) + '\n';
            if (lines.size() > (1 << 20)) {
                file.write(lines);
                lines.clear();
            }
        }
        file.write(lines);
    }
    double extra = 0.0;
    double held = 0.0;
    qint64 kept = 0;
    for (auto _ : state) {
        CutCollection cuts;
        cuts.InsertCut(0, rows, CutSegment::UNLABELED);
        LabelCollection labels;
        BenchUtil::ResetPeakRss();
        const double before = double(BenchUtil::CurrentRss());
        if (import) {
            ProjectImport reading(data.get(), &cuts, &labels);
            if (!reading.Read(path))
                state.SkipWithError(qPrintable(reading.GetError()));
            held = std::max(held, double(reading.GetPeakWorkingBytes()));
            kept = reading.GetSegmentCount();
        } else {
            GroundTruithReader reader(path);
            reader.SetDataSet(data.get());
            if (!reader.ReadFile())
                state.SkipWithError(qPrintable(reader.GetError()));
            std::unique_ptr<GroundTruithBehaviorCollection> read(reader.GetBehaviorCollection());
            held = std::max(held, double(reader.GetPeakWorkingBytes()));
            kept = read->GetBehaviors(QStringLiteral("walk"))->size();
        }
        extra = std::max(extra, double(BenchUtil::PeakRss()) - before);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
    state.counters["file MB"] = double(QFileInfo(path).size()) / 1048576.0;
    state.counters["values KB"] = rows * 8.0 / 1024.0;
    state.counters["extra MB"] = extra / 1048576.0;
    state.counters["held MB"] = held / 1048576.0;
    state.counters["intervals kept"] = double(kept);
    state.SetLabel(import ? "Import Project" : "collection");
}
BENCHMARK(BM_ReadProjectAllMatching)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The aligned export writes every row: rows per second.
void BM_ExportDataWithBehaviors(benchmark::State& state)
{
    QuietLog();
    Labelled& f = GetLabelled(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("aligned.csv"));
    for (auto _ : state) {
        LabelFileWriter writer(path);
        writer.SetDataSet(f.data.get());
        if (!writer.WriteDataWithBehaviors(f.labels.get()))
            state.SkipWithError(qPrintable(writer.GetError()));
    }
    state.SetItemsProcessed(state.iterations() * f.data->GetItemCount());
}
BENCHMARK(BM_ExportDataWithBehaviors)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

KELVORA_BENCHMARK_MAIN();
