// The "Pixel Lens Graph" and "River Lens Graph" windows: their bin and lens
// tools, statistics, chart series and drawing export.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/dualscaleseries.h"
#include "TemporalLens/Visualizers/Widgets/signallenspixelplot.h"
#include "TemporalLens/Visualizers/Widgets/signallensriverplot.h"
#include "TemporalLens/Widgets/dualscalechartwidget.h"
#include "TemporalLens/Widgets/dualscalevisualiser.h"
#include "TemporalLens/Widgets/lensbinstudywidgets.h"
#include "lenstestinput.h"
#include "studytestsupport.h"
#include "testmain.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <memory>

namespace {

// The statistics test spells this count out as "Data Size: 1000", so a change here has to be made
// there as well.
const int kBinWindowRows = 1000;
// A view this wide has a plot area from its left padding (40 for the pixel
// lens, the room of the value axis for the river lens) to 860; a centred
// lens of 100 pixels stands in its middle.
const int kFigureViewWidth = 860;

// Two short saw teeth, 0 to 16 and 0 to 4, with different periods so that the columns differ: row
// 20 holds 3 in "Acc_X" and 0 in "Acc_Y".
std::unique_ptr<DataSet> WindowData()
{
    std::vector<double> a(kBinWindowRows), b(kBinWindowRows);
    for (int i = 0; i < kBinWindowRows; ++i) {
        a[size_t(i)] = double(i % 17);
        b[size_t(i)] = double(i % 5);
    }
    return TestSupport::MakeColumnDataSet({"Acc_X", "Acc_Y"}, {a, b});
}

// The window is handed raw pointers, so a caller has to keep the data set and the labels alive for
// as long as the window. The tests do this by declaring them before it.
std::unique_ptr<LensBinStudyWidget> MakeWindow(bool river, DataSet* data, StudyLabelCollection* labels)
{
    std::unique_ptr<LensBinStudyWidget> window;
    if (river)
        window = std::make_unique<RiverLensStudyWidget>(data, labels);
    else
        window = std::make_unique<PixelLensStudyWidget>(data, labels);
    window->resize(900, 200);
    window->show();
    return window;
}

// The cast is unchecked and holds for the two kinds that MakeWindow builds; a further kind of
// window needs a view derived from LensRegionWidget.
LensRegionWidget* View(LensBinStudyWidget* window)
{
    return static_cast<LensRegionWidget*>(window->GetView());
}

// A window over WindowData, shown, with a centred lens over the rows under
// pixels 400 to 420 when asked.
struct LensWindow
{
    // The order of these members matters: the window is built from the data set and the labels, so
    // they come first, and it is destroyed before them.
    std::unique_ptr<DataSet> data = WindowData();
    StudyLabels labels;
    std::unique_ptr<LensBinStudyWidget> window;
    // Set only once the window is exposed and has the asked width. A null view therefore means
    // that the setup failed, which each test checks before it goes on.
    LensRegionWidget* view = nullptr;

    // A viewWidth of 0 leaves the width to the window's layout; a positive one pins it, so that a
    // test can work out its pixel numbers in advance.
    LensWindow(bool river, bool lens, int viewWidth = 0)
        : window(MakeWindow(river, data.get(), &labels.collection))
    {
        if (viewWidth > 0)
            View(window.get())->setFixedWidth(viewWidth);
        if (!QTest::qWaitForWindowExposed(window.get()))
            return;
        // The layout applies the fixed width through later events, so this polls for it. On a
        // mismatch the macro returns from the constructor and view stays null.
        if (viewWidth > 0)
            QTRY_COMPARE(View(window.get())->width(), viewWidth);
        view = View(window.get());
        if (!lens)
            return;
        // The right press has to land inside the dragged stretch, hence 410 between 400 and 420.
        // The second entry of the menu then turns the stretch into a lens.
        LensTestDrag(view, 400, 420);
        QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, QPoint(410, 30));
        if (QMenu* menu = view->GetContextMenu()) {
            menu->actions().at(1)->trigger();
            // Triggering an action from code does not dismiss the menu, so the popup is closed by
            // hand before a test sends more mouse input.
            menu->close();
        }
    }

    // The plot area: the view's width less its left padding.
    int Width() const { return view->width() - view->GetLeftPadding(); }
};

} // namespace

// Each test builds its own data set, labels and window. What the tests share is the static state
// of ModalSeam and ErrorReporter, which init() empties before every data row.
class TestLensBinWindows : public QObject
{
    Q_OBJECT

    static void Kinds()
    {
        // The table for both statistics and chartSeries. It stands outside the slots section, so
        // Qt Test does not take it for a test.
        QTest::addColumn<bool>("river");
        QTest::addColumn<bool>("lens");
        QTest::newRow("pixel lens, no lens") << false << false;
        QTest::newRow("pixel lens, lens") << false << true;
        QTest::newRow("river lens, no lens") << true << false;
        QTest::newRow("river lens, lens") << true << true;
    }

private slots:
    void initTestCase() { ModalSeam::SetTestMode(true); }

    void init()
    {
        // An answer left over from one test would be taken by the next dialog, and an old error
        // would fail the check in exportWrites that none was shown.
        ModalSeam::ClearAnswers();
        ModalSeam::ClearAsked();
        ErrorReporter::Clear();
    }

    void construction_data()
    {
        QTest::addColumn<bool>("river");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("minimumHeight");
        QTest::newRow("pixel lens") << false << "Pixel Lens Graph" << 150;
        QTest::newRow("river lens") << true << "River Lens Graph" << 0;
    }

    void construction()
    {
        QFETCH(bool, river);
        QFETCH(QString, title);
        QFETCH(int, minimumHeight);
        auto data = WindowData();
        StudyLabels labels;
        auto window = MakeWindow(river, data.get(), &labels.collection);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->windowTitle(), title);
        LensRegionWidget* view = View(window.get());
        // The cast gives null for a view that is not a river, so one comparison checks both kinds.
        QCOMPARE(bool(qobject_cast<SignalLensRiverPlot*>(view)), river);
        QCOMPARE(view->minimumHeight(), minimumHeight);
        QCOMPARE(window->GetCentralLayout()->count(), 2); // view and legend
        QCOMPARE(view->GetDataAttribute(), 0);
        QCOMPARE(view->GetModel().GetItemCount(), kBinWindowRows);
        QCOMPARE(view->GetModel().GetLensWidth(), 100);
        QVERIFY(view->GetModel().IsCentred());
        // "Bin Tools" stands before "Lens Tools".
        QStringList bars;
        for (QToolBar* bar : window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
            bars << bar->windowTitle();
        // indexOf gives -1 for a missing bar, and -1 would pass the "before" check below, so
        // presence is tested first.
        QVERIFY(bars.indexOf("Bin Tools") >= 0);
        QVERIFY(bars.indexOf("Bin Tools") < bars.indexOf("Lens Tools"));

        // The bin size reaches the view's regions; the intensity combo is
        // there but each view keeps its own rule per column.
        window->GetBinSizeSpinBox()->setValue(4);
        QCOMPARE(view->GetBinSize(), 4);
        // Without a lens the left region covers the whole plot area. The division drops the
        // remainder: an area of 850 pixels in bins of 4 gives 212 columns.
        QCOMPARE(view->GetRegions().left.Columns(), (view->width() - view->GetLeftPadding()) / 4);
        QVERIFY(!window->GetIntensityCombo()->isEnabled());
        QCOMPARE(window->GetIntensityCombo()->count(), 3);
        // The lens tools drive it as in the other lens windows.
        window->GetLensWidthSpinBox()->setValue(60);
        QCOMPARE(view->GetModel().GetLensWidth(), 60);
        window->GetCenterLensCheckBox()->click();
        QVERIFY(!view->GetModel().IsCentred());
        // QComboBox emits activated only for a user's choice, so the test emits it itself to stand
        // for picking the second column.
        emit window->GetAttributeCombo()->activated(1);
        QCOMPARE(view->GetDataAttribute(), 1);
        LensTestDrag(view, 200, 300);
        QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, QPoint(250, 30));
        QVERIFY(view->GetContextMenu());
        view->GetContextMenu()->actions().at(1)->trigger();
        view->GetContextMenu()->close();
        QVERIFY(view->GetModel().HasLens());
        // The model and the view's regions each report the lens, and both have to change together,
        // here when it is made and below when it is cleared.
        QVERIFY(view->GetRegions().hasLens);
        window->GetClearFocusButton()->click();
        QVERIFY(!view->GetModel().HasLens());
        QVERIFY(!view->GetRegions().hasLens);
    }

    void statistics_data() { Kinds(); }

    void statistics()
    {
        QFETCH(bool, river);
        QFETCH(bool, lens);
        LensWindow opened(river, lens, kFigureViewWidth);
        QVERIFY(opened.view);
        const int w = opened.Width();
        QCOMPARE(w, kFigureViewWidth - opened.view->GetLeftPadding());
        // Compares two truth values: the width is 820, which is 860 less 40, exactly when the view
        // is the pixel lens.
        QCOMPARE(w == 820, !river); // the river's numbers take more room
        QString expected = "Data Size: 1000\n";
        if (!lens) {
            // The ratio is worked out in float and widened afterwards, since a division in double
            // could print other digits. For the pixel lens it is 1000 / 820, about 1.22.
            expected += "Vis Width: " + QString::number(w)
                        + "\nItems Per Pixel: " + StatsReal(double(float(kBinWindowRows) / float(w))) + "\n";
            QCOMPARE(VisualisationInfoText(opened.window.get()), expected);
            return;
        }
        int s = 0;
        int e = 0;
        opened.view->GetLensDataIndex(s, e);
        double ps = 0;
        double pe = 0;
        opened.view->GetLensPixelIndex(ps, pe);
        // Guards against a lens at the wrong end of the data: in the pixel lens, pixel 400 lies
        // over row (400 - 40) / 820 * 1000, about 439.
        QVERIFY(s > 300 && e > s);
        // Centred on the plot area, 100 pixels wide, in the widget's pixels.
        const double middle = (opened.view->GetLeftPadding() + kFigureViewWidth) / 2.0;
        QCOMPARE(ps, double(float(middle - 50.0)));
        QCOMPARE(pe, double(float(middle + 50.0)));
        // The widths count from the plot area's start, as its width does.
        const QString side = StatsReal(w / 2.0 - 50.0);
        expected += "Left - No Data Items: " + QString::number(s) + " Width: " + side + "\n";
        expected += "Center - No Data Items: " + QString::number(e - s) + " Width: 100\n";
        expected += "Right - No Data Items: " + QString::number(kBinWindowRows - e) + " Width: " + side + "\n";
        QCOMPARE(VisualisationInfoText(opened.window.get()), expected);
    }

    void chartSeries_data() { Kinds(); }

    void chartSeries()
    {
        QFETCH(bool, river);
        QFETCH(bool, lens);
        LensWindow opened(river, lens, kFigureViewWidth);
        QVERIFY(opened.view);
        const int w = opened.Width();
        QCOMPARE(w, kFigureViewWidth - opened.view->GetLeftPadding());
        opened.window->GetChartButton()->click();
        QCOMPARE(opened.window->GetCharts().size(), 1);
        DualScaleVisualiser* chart = opened.window->GetCharts().first()->GetVisualiser();
        QCOMPARE(chart->GetVisWidth(), w);
        QCOMPARE(chart->GetDataSize(), kBinWindowRows);
        // Corners of the row-to-pixel mapping; each neighbouring pair is one series. Without a
        // lens a single line runs from (0, 0) to (1000, w). A lens adds corners at its two edges,
        // for the pixel lens at pixels 360 and 460, which makes three lines.
        QList<QPair<int, double>> points{{0, 0.0}};
        if (lens) {
            int s = 0;
            int e = 0;
            opened.view->GetLensDataIndex(s, e);
            points << qMakePair(s, w / 2.0 - 50.0) << qMakePair(e, w / 2.0 + 50.0);
        }
        points << qMakePair(kBinWindowRows, double(w));
        QCOMPARE(chart->GetSeriesCount(), lens ? 3 : 1);
        for (int i = 0; i + 1 < points.size(); ++i) {
            QCOMPARE(chart->GetSeries(i)->m_Color, QColor(Qt::gray));
            QCOMPARE(chart->GetSeries(i)->m_Points, (QList<QPair<int, double>>{points.at(i), points.at(i + 1)}));
        }
    }

    void exportWrites_data()
    {
        QTest::addColumn<bool>("river");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("pixel lens") << false << 640 << 300;
        QTest::newRow("river lens") << true << 700 << 250;
        QTest::newRow("pixel lens 0 by 0") << false << 0 << 0;
    }

    void exportWrites()
    {
        QFETCH(bool, river);
        QFETCH(int, width);
        QFETCH(int, height);
        LensWindow opened(river, true);
        QVERIFY(opened.view);
        LensRegionWidget* view = opened.view;
        // Everything the export could disturb by drawing the view at another size is noted here
        // and compared at the end.
        const QSize before = view->size();
        const int padding = view->GetLeftPadding();
        QCOMPARE(padding == 40, !river);
        const int lensStart = view->GetModel().GetZoomStartIndex();
        const int columns = view->GetRegions().left.Columns();
        QTemporaryDir dir;
        const QString path = dir.filePath("lens.svg");
        // Both answers, the path and then the size, have to be waiting before the click, because
        // the whole export runs inside it.
        ModalSeam::PushAnswer(path);
        PushSize(width, height);
        opened.window->GetSaveButton()->click();
        QVERIFY(ErrorReporter::Shown().isEmpty());
        const QByteArray svg = TestSupport::ReadFile(path);
        if (width > 0) {
            QVERIFY(svg.contains(QString("viewBox=\"0 0 %1 %2\"").arg(width).arg(height).toUtf8()));
            QVERIFY(svg.contains("<path") || svg.contains("<polyline") || svg.contains("<rect"));
        } else {
            // A size of 0 by 0 is not refused: a file is still written and no error is shown.
            QVERIFY(svg.contains("width=\"0mm\" height=\"0mm\""));
        }
        // Back at its size and padding, the lens and columns where they were.
        QCOMPARE(view->size(), before);
        QCOMPARE(view->GetLeftPadding(), padding);
        QCOMPARE(view->GetModel().GetZoomStartIndex(), lensStart);
        // The cached picture has to match the widget again; one left at the export's size would be
        // painted into the window.
        QCOMPARE(view->GetCachedPicture()->size(), before);
        QCOMPARE(view->GetRegions().left.Columns(), columns);
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it.
KELVORA_TEST_MAIN(TestLensBinWindows)
#include "tst_lensbinwindows.moc"
