// Data set row access and memory per value at 1 M and 24 M rows x 12 columns.
#include "benchmain.h"
#include "benchutil.h"
#include "loggergenerator.h"

#include "DataHandler/dataset.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Besides the width of the set, this is the index of the first column appended to it, which
// BM_AddDerivedColumn relies on.
const int kColumns = 12;

// One data set per size, built once: building 24 M rows is not what is timed.
struct Fixture
{
    std::unique_ptr<DataSet> data;
    double bytesPerValue = 0;
};

// Keeps one set at a time. Repeated calls with the same row count reuse it; another count replaces
// it, so a reference from an earlier call then shows the new set. As each benchmark is registered
// with 1 M and then 24 M rows, the set is rebuilt at each change of size.
Fixture& Get(std::int64_t rows)
{
    static std::int64_t builtRows = -1;
    static Fixture fixture;
    if (builtRows != rows) {
        // The old set is freed before the new columns are generated, so two sets are never held
        // together.
        fixture.data.reset();
        LoggerGenerator::Options options;
        options.rows = rows;
        std::vector<std::vector<double>> columns = LoggerGenerator::Columns(options, kColumns);
        // The columns above are moved in, so the set's own cost is the growth
        // from here: rows, their objects and the bookkeeping.
        const std::size_t before = BenchUtil::CurrentRss() - rows * kColumns * sizeof(double);
        auto* data = new DataSet();
        QStringList* names = new QStringList();
        auto* types = new QList<AttributeType>();
        for (int c = 0; c < kColumns; ++c) {
            names->append(QStringLiteral("Col_%1").arg(c));
            types->append(Other);
        }
        data->SetAttributeNames(names);
        data->SetAttributeTypes(types);
        data->SetAttributeCount(kColumns);
        data->AdoptColumns(std::move(columns));
        data->SetRowNumberTimes();
        const std::size_t after = BenchUtil::CurrentRss();
        // The column bytes were subtracted from the starting size, so the difference holds the
        // values as well as the bookkeeping. For 1 M rows the values alone are 96 MB over 12 M
        // values, or 8 bytes each; 16 MB of row objects on top would give about 9.3.
        fixture.bytesPerValue = double(after - before) / double(rows * kColumns);
        fixture.data.reset(data);
        builtRows = rows;
    }
    return fixture;
}

// Goes row by row through the row objects, the counterpart of BM_ColumnAccess_GetColumnData, which
// reads the same number of values straight from the arrays.
void BM_RowAccess_GetItemGetValue(benchmark::State& state)
{
    Fixture& f = Get(state.range(0));
    DataSet* data = f.data.get();
    const int rows = data->GetItemCount();
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < rows; ++i) {
            const DataItem* item = data->GetItem(i);
            for (int j = 0; j < kColumns; ++j)
                sum += item->GetValue(j);
        }
        // Without a use of the sum the compiler could drop the loops.
        benchmark::DoNotOptimize(sum);
    }
    // kIsRate only divides by the elapsed time, so the total over all iterations has to be given
    // here.
    state.counters["values/s"] = benchmark::Counter(double(rows) * kColumns * state.iterations(),
                                                    benchmark::Counter::kIsRate);
    state.counters["rows/s"] = benchmark::Counter(double(rows) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["bytes/value"] = f.bytesPerValue;
}

void BM_ColumnAccess_GetColumnData(benchmark::State& state)
{
    Fixture& f = Get(state.range(0));
    DataSet* data = f.data.get();
    const int rows = data->GetItemCount();
    for (auto _ : state) {
        double sum = 0;
        // Columns are the outer loop, so each array is read from start to end and its pointer is
        // fetched once.
        for (int j = 0; j < kColumns; ++j) {
            const double* column = data->GetColumnData(j);
            for (int i = 0; i < rows; ++i)
                sum += column[i];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["values/s"] = benchmark::Counter(double(rows) * kColumns * state.iterations(),
                                                    benchmark::Counter::kIsRate);
    state.counters["bytes/value"] = f.bytesPerValue;
}

// One iteration is one row: a value read and the way back from the item to its index. The
// generator step and the two remainders are timed with them.
void BM_RandomRowAccess(benchmark::State& state)
{
    Fixture& f = Get(state.range(0));
    DataSet* data = f.data.get();
    const std::uint64_t rows = static_cast<std::uint64_t>(data->GetItemCount());
    // The xorshift state must not be zero, as zero would only ever produce zero.
    std::uint64_t x = 88172645463325252ULL;
    for (auto _ : state) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        // The remainder is taken unsigned and is below the row count, so the cast to int cannot go
        // negative. 24 M is a multiple of 12, so at that size the column follows from the row: row
        // 25 is read at column 1.
        const DataItem* item = data->GetItem(static_cast<int>(x % rows));
        benchmark::DoNotOptimize(item->GetValue(static_cast<int>(x % kColumns)));
        benchmark::DoNotOptimize(data->GetItemIndex(item));
    }
}

// The attribute is added first, then every row gets its value, computed from column 0 of the same
// row.
void BM_AddDerivedColumn(benchmark::State& state)
{
    Fixture& f = Get(state.range(0));
    DataSet* data = f.data.get();
    const int rows = data->GetItemCount();
    for (auto _ : state) {
        data->AddAttribute(QStringLiteral("derived"), Other);
        for (int i = 0; i < rows; ++i)
            data->GetItem(i)->AddValue(data->GetItem(i)->GetValue(0) * 2.0);
        state.PauseTiming();
        // The set is shared, so the new column, at index 12, is removed again, untimed. Otherwise
        // the next iteration would append a 14th column and this call would remove the wrong one.
        data->RemoveAttribute(kColumns);
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(double(rows) * state.iterations(), benchmark::Counter::kIsRate);
}

// Handing finished columns to a set: the row objects and their index are the
// whole cost.
void BM_AdoptColumns(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::vector<double>> columns(2);
        for (auto& column : columns)
            column.assign(static_cast<size_t>(rows), 1.0);
        auto data = std::make_unique<DataSet>();
        state.ResumeTiming();
        data->AdoptColumns(std::move(columns));
        data->SetRowNumberTimes();
        benchmark::DoNotOptimize(data->GetItem(static_cast<int>(rows - 1)));
        state.PauseTiming();
        // Released while the clock is stopped; left to the end of the scope, freeing the rows
        // would be timed.
        data.reset();
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(double(rows) * state.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_AdoptColumns)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowAccess_GetItemGetValue)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnAccess_GetColumnData)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond);
// No unit is set, so the result is in nanoseconds, which suits an iteration of a single row.
BENCHMARK(BM_RandomRowAccess)->Arg(1000000)->Arg(24000000);
BENCHMARK(BM_AddDerivedColumn)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond);

KELVORA_BENCHMARK_MAIN();
