// The study windows of the binned views ("Pixel Graph", "2D Pixel Plot
// Graph", "River Graph"): tool bars wired to the view, statistics lines,
// chart series and the export without padding that gives the view back.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/dualscaleseries.h"
#include "TemporalLens/Visualizers/Widgets/timeintensitypixelplot.h"
#include "TemporalLens/Visualizers/Widgets/timeintensityriverplot.h"
#include "TemporalLens/Visualizers/Widgets/timeintensitytwodpixelplot.h"
#include "TemporalLens/Widgets/binnedstudywidgets.h"
#include "TemporalLens/Widgets/dualscalechartwidget.h"
#include "TemporalLens/Widgets/dualscalevisualiser.h"
#include "TemporalLens/Widgets/sizedialog.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "testmain.h"
#include "testsupport.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <memory>

namespace {

// The expected statistics text spells this count out as "Data Size: 30000", so the two must change
// together.
const int kRows = 30000;

// Column a is a sawtooth of 0 to 49; column b rises by one every 30 rows through integer division,
// from 0 to 999 in the last row, 29999.
std::unique_ptr<DataSet> BinnedStudyData()
{
    std::vector<double> a(kRows), b(kRows);
    for (int i = 0; i < kRows; ++i) {
        a[size_t(i)] = double(i % 50);
        b[size_t(i)] = double(i / 30);
    }
    return TestSupport::MakeColumnDataSet({"a", "b"}, {a, b});
}

// The collection is given the address of a member, so this struct must stay in place and outlive
// the window it is passed to.
struct BinnedStudyLabels
{
    StudyLabelInstance one{Qt::black, "label1"};
    StudyLabelCollection collection;
    BinnedStudyLabels() { collection.AddLabel(&one); }
};

// Kind 0 gives the pixel window, 1 the 2-D pixel window and any other number the river. The window
// is only asked to show itself here, so callers wait for its exposure before they read sizes from
// the view.
std::unique_ptr<BaseUserWidget> MakeBinnedStudy(int kind, DataSet* data, StudyLabelCollection* labels)
{
    std::unique_ptr<BaseUserWidget> window;
    if (kind == 0)
        window = std::make_unique<PixelPlotStudyWidget>(data, labels);
    else if (kind == 1)
        window = std::make_unique<PixelPlot2DStudyWidget>(data, labels);
    else
        window = std::make_unique<RiverPlotStudyWidget>(data, labels);
    window->resize(900, 200);
    window->show();
    return window;
}

// Tries the window classes in turn and returns the view as their common base. The last cast is
// used unchecked, so the window must be one that MakeBinnedStudy made.
LabelledBinPlot* BinnedView(BaseUserWidget* window)
{
    if (auto* pixel = qobject_cast<PixelPlotStudyWidget*>(window))
        return pixel->GetView();
    if (auto* cells = qobject_cast<PixelPlot2DStudyWidget*>(window))
        return cells->GetView();
    return qobject_cast<RiverPlotStudyWidget*>(window)->GetView();
}

// Searches direct children only, so a tool bar nested inside another widget is not counted. The
// titles come in the order of the window's child list, which the caller compares too.
QStringList ToolBarTitles(QMainWindow* window)
{
    QStringList titles;
    for (QToolBar* bar : window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        titles << bar->windowTitle();
    return titles;
}

} // namespace

// Each test declares data, labels and window in that order. Locals are destroyed in reverse, so
// the window goes before the rows and labels it was given pointers to.
class TestBinnedStudyWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ModalSeam::SetTestMode(true); }
    // Qt Test runs this before every data row. Answers, asked boxes and errors are kept in static
    // stores shared by the tests, and one left over would upset the count of asked boxes or the
    // check for no errors.
    void init()
    {
        ModalSeam::ClearAnswers();
        ModalSeam::ClearAsked();
        ErrorReporter::Clear();
    }

    void frameAndConnections_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("minimumHeight");
        QTest::newRow("pixel") << 0 << "Pixel Graph" << 30;
        QTest::newRow("2-D pixel") << 1 << "2D Pixel Plot Graph" << 90;
        QTest::newRow("river") << 2 << "River Graph" << 0;
    }
    void frameAndConnections()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(int, minimumHeight);
        auto data = BinnedStudyData();
        BinnedStudyLabels labels;
        auto window = MakeBinnedStudy(kind, data.get(), &labels.collection);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(ToolBarTitles(window.get()), QStringList({"Tools", "Bin Tools"}));
        LabelledBinPlot* view = BinnedView(window.get());
        QCOMPARE(view->minimumHeight(), minimumHeight);
        QCOMPARE(view->GetDataSet(), data.get());
        QCOMPARE(view->GetDataAttribute(), 0);
        QVERIFY(view->GetCache());

        QComboBox* attributes = window->GetAttributeCombo();
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so the test emits it by hand.
        attributes->setCurrentIndex(1);
        emit attributes->activated(1);
        QCOMPARE(view->GetDataAttribute(), 1);
        window->GetBinSizeSpinBox()->setValue(4);
        QCOMPARE(view->GetBinSize(), 4);
        QComboBox* intensity = window->GetIntensityCombo();
        if (kind == 2) {
            QVERIFY(!intensity->isEnabled()); // the river draws all three
        } else {
            // The combo's current index stays as it was; the signal's argument alone carries the
            // choice, and entry 2 must select Average.
            emit intensity->activated(2);
            const auto function = kind == 0 ? static_cast<TimeIntensityPixelPlot*>(view)->GetIntensityFunction()
                                            : static_cast<TimeIntensityTwoDPixelPlot*>(view)->GetIntensityFunction();
            QCOMPARE(function, TemporalDataHelper::Average);
        }
    }

    void statisticsAndChart_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("pixel") << 0;
        QTest::newRow("2-D pixel") << 1;
        QTest::newRow("river") << 2;
    }
    void statisticsAndChart()
    {
        QFETCH(int, kind);
        auto data = BinnedStudyData();
        BinnedStudyLabels labels;
        auto window = MakeBinnedStudy(kind, data.get(), &labels.collection);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        LabelledBinPlot* view = BinnedView(window.get());
        // Only the width right of the padding counts. A view 900 wide with a padding of 40 has 860
        // pixels, so 30000 rows give 34.8837 items per pixel.
        const int width = view->width() - view->GetLeftPadding();
        const float perPixel = float(kRows) / float(width);
        QStringList expected = {"Data Size: 30000", "Vis Width: " + QString::number(double(width), 'g', 6)};
        if (kind == 1) {
            // The height is divided by 3 as integers: a height of 100 gives 33 cells, not 33.3. At
            // 34.8837 items per column and a height of 90, each of the 30 cells gets 1.16279.
            expected << "Vis Height: " + QString::number(view->height())
                     << "Items Per Column: " + QString::number(double(perPixel), 'g', 6)
                     << "Items Per Pixel: " + QString::number(double(perPixel / float(view->height() / 3)), 'g', 6);
        } else {
            expected << "Items Per Pixel: " + QString::number(double(perPixel), 'g', 6);
        }
        window->GetStatsButton()->click();
        const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
        // A failed comparison leaves the test here, so first() below is not reached on an empty
        // list.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().title, QString("Visualisation Info"));
        // Every line ends in a newline, the last one included.
        QCOMPARE(asked.first().text, expected.join('\n') + '\n');

        window->GetChartButton()->click();
        QCOMPARE(window->GetCharts().size(), 1);
        DualScaleVisualiser* chart = window->GetCharts().first()->GetVisualiser();
        QCOMPARE(chart->GetSeriesCount(), 1);
        const DualScaleSeries* series = chart->GetSeries(0);
        QCOMPARE(series->m_Color, QColor(Qt::gray));
        // The series is a straight line from row 0 at pixel 0 to the full width. Its end is the
        // row count, 30000, not the last row's index, 29999.
        QCOMPARE(series->m_Points, (QList<QPair<int, double>>{qMakePair(0, 0.0), qMakePair(kRows, double(width))}));
    }

    // Qt Test pairs a data function with its test by name, so this one passes on the same three
    // kinds.
    void exportGivesTheViewBack_data() { statisticsAndChart_data(); }
    void exportGivesTheViewBack()
    {
        QFETCH(int, kind);
        auto data = BinnedStudyData();
        BinnedStudyLabels labels;
        auto window = MakeBinnedStudy(kind, data.get(), &labels.collection);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        LabelledBinPlot* view = BinnedView(window.get());
        const QSize size = view->size();
        const int padding = view->GetLeftPadding();
        QTemporaryDir dir;
        const QString path = dir.filePath("binned.svg");
        // The path and the dialog handler are queued before the click, because the click runs the
        // whole export before it returns.
        ModalSeam::PushAnswer(path);
        ModalSeam::PushDialogHandler([](QDialog* dialog) {
            auto* sizes = qobject_cast<SizeDialog*>(dialog);
            // Any dialog other than the size dialog is rejected instead of being filled in.
            if (!sizes)
                return int(QDialog::Rejected);
            sizes->m_WidthSpinBox->setValue(640);
            sizes->m_HeightSpinBox->setValue(240);
            return int(QDialog::Accepted);
        });
        window->GetSaveButton()->click();
        QVERIFY(ErrorReporter::Shown().isEmpty());
        const QByteArray svg = TestSupport::ReadFile(path);
        // The picture has the size entered in the dialog, not that of the view on screen.
        QVERIFY(svg.contains("viewBox=\"0 0 640 240\""));
        QVERIFY(svg.contains("<title>SVG Generator Example Drawing</title>"));
        QCOMPARE(view->size(), size);
        QCOMPARE(view->GetLeftPadding(), padding);
        // The axis start is checked besides the padding, since the padding could be restored while
        // the axis still began where the export had put it.
        QCOMPARE(view->GetTimeAxis()->GetStartPoint().x(), double(padding));
    }
};

KELVORA_TEST_MAIN(TestBinnedStudyWindows)
#include "tst_binnedstudywindows.moc"
