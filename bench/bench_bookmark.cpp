// The bookmark scene at 24 M rows with 50 first-level stacks, each holding
// a nested stack: a marker drag and a stack drag, each followed by a repaint
// of the whole scene (what the user waits for), the load of a 500-stack
// chart-annotation file, and the size of the scene's SVG drawing beside its
// 1 MB goal.
#include "Common/runtimesettings.h"
#include "benchutil.h"
#include "loggergenerator.h"

#include "DataHandler/dataset.h"
#include "TemporalLens/BookmarkScene/bookmarkchilditem.h"
#include "TemporalLens/BookmarkScene/bookmarkconnection.h"
#include "TemporalLens/BookmarkScene/bookmarkfile.h"
#include "TemporalLens/BookmarkScene/bookmarkmaingraphitem.h"
#include "TemporalLens/BookmarkScene/bookmarkscene.h"
#include "TemporalLens/BookmarkScene/bookmarkselectionitem.h"
#include "TemporalLens/studylabelcollection.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const int kWidth = 2000;
const std::int64_t kRows = 24000000;
// A scene's SVG drawing stays under this (1 MB, counted in decimal).
const qint64 kSvgGoalBytes = 1000000;

DataSet* Data()
{
    static std::unique_ptr<DataSet> data;
    if (!data) {
        LoggerGenerator::Options options;
        options.rows = kRows;
        std::vector<std::vector<double>> columns = LoggerGenerator::Columns(options, 1);
        data = BenchUtil::MakeColumnDataSet({"Acc_X"}, std::move(columns));
        data->ComputeMinMax();
    }
    return data.get();
}

// stacks first-level stacks side by side over the whole data, each with
// nested nested stacks over its first half.
struct Scene
{
    Scene(int stacks, int nested)
        : scene(&labels)
    {
        scene.SetSceneWidth(kWidth);
        scene.SetDataSet(Data());
        BookmarkMainGraphItem* root = scene.GetRoot();
        root->SetDeferLayout(true);
        const int step = stacks > 0 ? int(kRows / stacks) : 0;
        for (int i = 0; i < stacks; ++i) {
            BookmarkChildItem* stack = root->AddChildPlot(i * step, (i + 1) * step - 1);
            const int part = step / 2 / std::max(1, nested);
            for (int j = 0; j < nested; ++j)
                stack->AddChildPlot(i * step + j * part, i * step + (j + 1) * part);
        }
        root->SetDeferLayout(false);
        root->OptimalSpaceUse(true);
    }
    StudyLabelCollection labels;
    BookmarkScene scene;
};

void Repaint(BookmarkScene& scene, QImage& image)
{
    QPainter painter(&image);
    const QRectF area = scene.itemsBoundingRect();
    scene.render(&painter, QRectF(0, 0, image.width(), image.height()), area);
}

void BM_MarkerDragRepaint(benchmark::State& state)
{
    Scene s(50, 1);
    QImage image(kWidth, 600, QImage::Format_ARGB32_Premultiplied);
    Repaint(s.scene, image);
    BookmarkChildItem* stack = s.scene.GetRoot()->GetConnections()->at(25)->GetChild();
    BookmarkSelectionItem* marker = stack->GetMarker();
    const double home = marker->x();
    int step = 0;
    for (auto _ : state) {
        // A few pixels either way, as a drag moves it between two repaints.
        marker->setPos(home + ((step++ % 2) ? 3 : -3), marker->y());
        emit marker->positionChanged();
        Repaint(s.scene, image);
    }
}

void BM_StackDragRepaint(benchmark::State& state)
{
    Scene s(50, 1);
    QImage image(kWidth, 600, QImage::Format_ARGB32_Premultiplied);
    Repaint(s.scene, image);
    BookmarkChildItem* stack = s.scene.GetRoot()->GetConnections()->at(25)->GetChild();
    const QPointF home = stack->pos();
    int step = 0;
    for (auto _ : state) {
        stack->setPos(home + QPointF((step++ % 2) ? 7 : -7, 5));
        Repaint(s.scene, image);
    }
}

void BM_Load500Stacks(benchmark::State& state)
{
    const QString path = QDir::temp().filePath("kelvora-bench-bookmark.clf");
    {
        Scene s(100, 4); // 100 + 400 stacks
        if (!BookmarkFileWriter(&s.scene).write(path)) {
            state.SkipWithError("the file could not be written");
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Scene>(0, 0);
        state.ResumeTiming();
        BookmarkFileReader reader(&s->scene);
        if (!reader.read(path))
            state.SkipWithError("the file could not be read");
        benchmark::DoNotOptimize(s->scene.GetRoot()->GetConnections()->size());
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    QFile::remove(path);
}

void BM_SceneSvg(benchmark::State& state)
{
    Scene s(50, 1);
    qint64 bytes = 0;
    const QRectF area = s.scene.itemsBoundingRect();
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(area.size().toSize());
        generator.setViewBox(QRect(QPoint(0, 0), area.size().toSize()));
        s.scene.SetRootFlag(false);
        {
            QPainter painter(&generator);
            s.scene.render(&painter, QRectF(QPointF(0, 0), area.size()), area);
        }
        s.scene.SetRootFlag(true);
        bytes = buffer.size();
    }
    // Printed beside the goal: the drawing of such a scene stays under 1 MB.
    state.counters["svg_bytes"] = double(bytes);
    state.counters["goal_bytes"] = double(kSvgGoalBytes);
    state.counters["of_goal"] = double(bytes) / double(kSvgGoalBytes);
    if (bytes >= kSvgGoalBytes)
        state.SetLabel("over the 1 MB goal");
}

} // namespace

BENCHMARK(BM_MarkerDragRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StackDragRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load500Stacks)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SceneSvg)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    // As the program (see Common/runtimesettings.h).
    RuntimeSettings::RestartWithRuntimeSettings(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
