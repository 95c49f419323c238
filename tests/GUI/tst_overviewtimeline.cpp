// Overview strip bars and band; survey writer counting and folder.
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "GUI/overviewtimelinewidget.h"
#include "GUI/surveyresultwriter.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "LabelHandler/labelinstance.h"
#include "testsupport.h"
#include "testmain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// One constant column is enough, since the timeline tests depend on the row count alone: 1000 rows
// on 500 px give two rows per pixel.
std::unique_ptr<DataSet> MakeTimelineData(int rows)
{
    std::vector<std::vector<double>> values(static_cast<size_t>(rows), std::vector<double>{1.0});
    return std::unique_ptr<DataSet>(TestSupport::MakeDataSet({"a"}, values));
}

// A labelled segment over [start, end) in the label's colour.
void LabelRange(CutCollection& cuts, BehaviorLabel* label, int start, int end)
{
    CutSegment* segment = cuts.InsertCut(start, end, CutSegment::LABELED);
    // On failure QVERIFY returns from this helper alone, so the calling test is marked failed but
    // still runs on.
    QVERIFY(segment);
    segment->SetColor(label->GetColor());
    auto* instance = new LabelInstance();
    instance->SetCutSegment(segment);
    label->AddLabel(instance);
}

// x range of the pixels of one colour in row 5 of the widget, -1/-1 when none.
QPair<int, int> Run(const QImage& image, const QColor& colour)
{
    // Keeps the first and last matching x, so a gap between two bars of one colour would not show
    // in the result.
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        // The match is exact: a blended edge pixel does not count towards the run.
        if (QColor(image.pixel(x, 5)) == colour) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

} // namespace

// The tests share no fixture: each builds its own data and widget or writer, so they can run in
// any order.
class TestOverviewTimeline : public QObject
{
    Q_OBJECT
private slots:
    void whiteBeforeData();
    void labelBars_data();
    void labelBars();
    void visibleBand();
    void barsFollowAResize();
    void writerCountsOnlyWithData();
    void writerPreparesTheFolder();
};

void TestOverviewTimeline::whiteBeforeData()
{
    OverviewTimelineWidget overview;
    overview.resize(500, 10);
    // The cache is built on the first SetDataSet, and even a null data set produces one.
    QVERIFY(overview.GetCache() == nullptr);
    overview.SetDataSet(nullptr);
    QVERIFY(overview.GetCache() != nullptr);
    const QImage image = overview.grab().toImage();
    QCOMPARE(Run(image, Qt::white), qMakePair(0, 499));
    QCOMPARE(overview.GetSelectionStart(), -1);
}

void TestOverviewTimeline::labelBars_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    // Two rows fall on each pixel, so row 100 starts at x = 50. The end row is exclusive: 300 / 2
    // = 150, making 149 the last coloured pixel.
    QTest::newRow("rows 100..300 of 1000 on 500 px") << 100 << 300 << 50 << 149;
    QTest::newRow("up to the last row") << 900 << 1000 << 450 << 499;
}

void TestOverviewTimeline::labelBars()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, left);
    QFETCH(int, right);
    auto data = MakeTimelineData(1000);
    CutCollection cuts;
    // The unlabelled cut spans all rows first; LabelRange then inserts its labelled segment inside
    // that span.
    cuts.InsertCut(0, 1000, CutSegment::UNLABELED);
    LabelCollection labels;
    auto* walk = new BehaviorLabel();
    walk->SetName("walk");
    walk->SetColor(QColor(200, 30, 30));
    labels.AddBehaviorLabel("walk", walk);
    LabelRange(cuts, walk, start, end);
    // Declared after the data and labels it receives as raw pointers, so it is destroyed before
    // them.
    OverviewTimelineWidget overview;
    overview.resize(500, 10);
    overview.SetDataSet(data.get());
    overview.SetLabelCollection(&labels);
    const QImage image = overview.GetCache()->toImage();
    QCOMPARE(Run(image, QColor(200, 30, 30)), qMakePair(left, right));
}

void TestOverviewTimeline::visibleBand()
{
    OverviewTimelineWidget overview;
    overview.resize(500, 10);
    overview.SetDataSet(nullptr);
    // Without a data set the selection reads as pixels here, half-open: 100 to 199 are shaded,
    // while 99 and 200 stay white.
    overview.SetSelection(100, 200);
    QImage image = overview.grab().toImage();
    const QColor band(image.pixel(150, 5));
    // The band must be a near-neutral grey clearly darker than white; its exact shade is left
    // open.
    QVERIFY2(band.red() < 220 && std::abs(band.red() - band.blue()) < 6, qPrintable(band.name()));
    QCOMPARE(QColor(image.pixel(99, 5)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(199, 5)), band);
    QCOMPARE(QColor(image.pixel(200, 5)), QColor(Qt::white));
    overview.SetSelection(-1, -1);
    image = overview.grab().toImage();
    QCOMPARE(QColor(image.pixel(150, 5)), QColor(Qt::white));
}

void TestOverviewTimeline::barsFollowAResize()
{
    auto data = MakeTimelineData(1000);
    CutCollection cuts;
    cuts.InsertCut(0, 1000, CutSegment::UNLABELED);
    LabelCollection labels;
    auto* rest = new BehaviorLabel();
    rest->SetColor(QColor(20, 120, 220));
    labels.AddBehaviorLabel("rest", rest);
    LabelRange(cuts, rest, 500, 750);
    OverviewTimelineWidget overview;
    overview.resize(400, 10);
    overview.SetDataSet(data.get());
    overview.SetLabelCollection(&labels);
    // Qt holds back resize events for a hidden widget, so the overview must be on screen before
    // the resize below.
    overview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&overview));
    overview.resize(800, 10);
    QCoreApplication::processEvents();
    QCOMPARE(overview.GetCache()->width(), 800);
    // At 800 px a row is 0.8 px wide: rows 500 to 750 cover 400 up to, not including, 600. At the
    // old width they would start at 200.
    QCOMPARE(Run(overview.grab().toImage(), QColor(20, 120, 220)), qMakePair(400, 599));
    // A new label shows after UpdateLabels.
    auto* dive = new BehaviorLabel();
    dive->SetColor(QColor(10, 200, 10));
    labels.AddBehaviorLabel("dive", dive);
    LabelRange(cuts, dive, 0, 100);
    overview.UpdateLabels();
    QCOMPARE(Run(overview.GetCache()->toImage(), QColor(10, 200, 10)), qMakePair(0, 79));
}

void TestOverviewTimeline::writerCountsOnlyWithData()
{
    auto data = MakeTimelineData(10);
    CutCollection cuts;
    LabelCollection labels;
    SurveyResultWriter writer;
    // Fails only if the timer is already running at an interval other than 30000.
    QCOMPARE(writer.GetTimer()->interval() == 30000 || !writer.GetTimer()->isActive(), true);
    writer.WriteLabels("alias");
    writer.SetDataSet(data.get());
    writer.SetCutCollection(&cuts);
    writer.WriteLabels();
    // Neither earlier call counted: the first had no data at all, the second still lacked the
    // label collection.
    QCOMPARE(writer.GetCounter(), 0);
    writer.SetLabelCollection(&labels);
    writer.WriteLabels("alias");
    QCOMPARE(writer.GetCounter(), 1);
    // The timer's tick is a save request too.
    writer.StartTimer();
    QCOMPARE(writer.GetTimer()->interval(), 30000);
    QVERIFY(writer.GetTimer()->isActive());
    // Emits the timeout signal by name instead of waiting 30 seconds; the direct call has the
    // counter updated before the next line.
    QMetaObject::invokeMethod(writer.GetTimer(), "timeout", Qt::DirectConnection);
    QCOMPARE(writer.GetCounter(), 2);
    writer.StopTimer();
    QVERIFY(!writer.GetTimer()->isActive());
    writer.SetDataSet(nullptr);
    writer.WriteLabels();
    QCOMPARE(writer.GetCounter(), 2);
}

void TestOverviewTimeline::writerPreparesTheFolder()
{
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    // The writer's constructor creates "results" under the current directory, so the switch must
    // come before it.
    QVERIFY(QDir::setCurrent(folder.path()));
    QVERIFY(!QDir(QDir::currentPath() + "/results").exists());
    SurveyResultWriter writer;
    QVERIFY(QDir(QDir::currentPath() + "/results").exists());
    QCOMPARE(writer.GetResultsFolder().absolutePath(), QDir(QDir::currentPath() + "/results/").absolutePath());
    SurveyResultWriter again; // an existing folder is fine
    QVERIFY(QDir(QDir::currentPath() + "/results").exists());
    // Leaves the temporary folder before its destructor deletes it, and later tests get their old
    // working directory back.
    QDir::setCurrent(previous);
}

KELVORA_TEST_MAIN(TestOverviewTimeline)
#include "tst_overviewtimeline.moc"
