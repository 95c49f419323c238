// The "Stack Zoom Graph" window: its frame and tools, the chart of each
// level's rows and pixels, and the drawing export.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/dualscaleseries.h"
#include "TemporalLens/Visualizers/Widgets/stackzoomcueswidget.h"
#include "TemporalLens/Visualizers/Widgets/stackzoomselectionplotwidget.h"
#include "TemporalLens/Visualizers/Widgets/stackzoomvisualiser.h"
#include "TemporalLens/Widgets/dualscalechartwidget.h"
#include "TemporalLens/Widgets/dualscalevisualiser.h"
#include "TemporalLens/Widgets/stackzoomstudywidget.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "studytestsupport.h"
#include "testmain.h"
#include "testsupport.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const int kZoomWindowRows = 1000;

struct Window
{
    std::unique_ptr<DataSet> data = StudyData(kZoomWindowRows);
    StudyLabels labels;
    std::unique_ptr<StackZoomStudyWidget> window;

    Window()
        : window(new StackZoomStudyWidget(data.get(), &labels.collection))
    {
        window->resize(900, 700);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            window.reset();
    }
};

// A zoom made from level `parent` (an index into the levels made before;
// -1 the root).
struct Zoom
{
    int parent;
    int first;
    int last;
};

} // namespace

Q_DECLARE_METATYPE(QList<Zoom>)

class TestStackZoomWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ModalSeam::SetTestMode(true); }

    void init()
    {
        ModalSeam::ClearAnswers();
        ModalSeam::ClearAsked();
        ErrorReporter::Clear();
    }

    void construction()
    {
        Window opened;
        QVERIFY(opened.window);
        StackZoomStudyWidget* window = opened.window.get();
        QCOMPARE(window->windowTitle(), QString("Stack Zoom Graph"));
        QScrollArea* scroll = window->GetScrollArea();
        QCOMPARE(scroll->minimumHeight(), 500);
        QVERIFY(scroll->widgetResizable());
        StackZoomVisualiser* root = window->GetRootLevel();
        QCOMPARE(scroll->widget(), root);
        QVERIFY(root->IsRoot());
        QCOMPARE(root->GetColour(), QColor(Qt::white));
        QCOMPARE(root->minimumHeight(), 150);
        // 37 px, and the room the numbers took beyond the 40 px on the left.
        QCOMPARE(root->GetPlotWidget()->GetRightPadding(), 37 + root->GetPlotWidget()->GetLeftPadding() - 40);
        QCOMPARE(root->GetLast(), kZoomWindowRows);
        QCOMPARE(root->GetDataAttribute(), 0);
        QCOMPARE(window->GetCentralLayout()->count(), 2); // the view and the legend
        QCOMPARE(window->GetCentralLayout()->contentsMargins(), QMargins());
        // The arrows lie over the whole window and take no clicks.
        StackZoomCuesWidget* cues = window->GetCuesWidget();
        QCOMPARE(cues->parentWidget(), window);
        QCOMPARE(cues->geometry(), window->rect());
        QVERIFY(cues->testAttribute(Qt::WA_TransparentForMouseEvents));

        StackZoomVisualiser* a = root->AddZoom(100, 500);
        emit window->GetAttributeCombo()->activated(1);
        QCOMPARE(root->GetDataAttribute(), 1);
        QCOMPARE(a->GetPlotWidget()->GetAttributeID(), 1);

        // No statistics: the button is off and its slot shows nothing.
        QVERIFY(!window->GetStatsButton()->isEnabled());
        window->showStats();
        QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    }

    // Numbers wider than the room the root starts with take it from the plot:
    // the last row stays inside the widget, the axis starts right of them.
    void rootKeepsItsLastRow()
    {
        std::vector<double> pressure(kZoomWindowRows);
        for (int i = 0; i < kZoomWindowRows; ++i)
            pressure[size_t(i)] = 1013.2 + 0.0009 * i;
        auto data = TestSupport::MakeColumnDataSet({"VL_Presure"}, {pressure});
        StudyLabels labels;
        StackZoomStudyWidget window(data.get(), &labels.collection);
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        StackZoomSelectionPlotWidget* plot = window.GetRootLevel()->GetPlotWidget();
        plot->grab();
        TimeAxis* axis = plot->GetTimeAxis();
        const VerticalAxis* values = plot->GetVerticalAxis();
        QVERIFY(plot->GetLeftPadding() > 40);
        QCOMPARE(plot->GetLeftPadding(), values->RequiredPadding(plot->fontMetrics()));
        QCOMPARE(axis->GetStartPoint().x(), double(plot->GetLeftPadding()));
        const double last = axis->GetStartPoint().x() + double(axis->IndexToPixel(kZoomWindowRows - 1));
        QVERIFY2(last < plot->width(), qPrintable(QString::number(last)));
        QCOMPARE(axis->GetEndPoint().x(), double(plot->width() - 2));
    }

    void chartSeries_data()
    {
        QTest::addColumn<QList<Zoom>>("zooms");
        QTest::addColumn<QList<int>>("order"); // levels in series order
        QTest::newRow("no zoom") << QList<Zoom>() << QList<int>();
        QTest::newRow("one level") << QList<Zoom>{{-1, 100, 400}} << QList<int>{0};
        QTest::newRow("depth first") << QList<Zoom>{{-1, 600, 800}, {-1, 100, 400}, {1, 150, 300}, {2, 200, 250}}
                                     << QList<int>{0, 1, 2, 3};
        QTest::newRow("children in creation order")
            << QList<Zoom>{{-1, 100, 400}, {0, 300, 350}, {-1, 600, 800}, {0, 120, 200}} << QList<int>{0, 1, 3, 2};
    }

    void chartSeries()
    {
        QFETCH(QList<Zoom>, zooms);
        QFETCH(QList<int>, order);
        Window opened;
        QVERIFY(opened.window);
        StackZoomStudyWidget* window = opened.window.get();
        StackZoomVisualiser* root = window->GetRootLevel();
        QList<StackZoomVisualiser*> levels;
        for (const Zoom& zoom : zooms)
            levels << (zoom.parent < 0 ? root : levels.at(zoom.parent))->AddZoom(zoom.first, zoom.last);
        QCoreApplication::processEvents();

        window->GetChartButton()->click();
        QCOMPARE(window->GetCharts().size(), 1);
        DualScaleVisualiser* chart = window->GetCharts().first()->GetVisualiser();
        const auto axisWidth = [](StackZoomVisualiser* level) {
            const TimeAxis* axis = level->GetPlotWidget()->GetTimeAxis();
            return double(int(axis->GetEndPoint().x() - axis->GetStartPoint().x()));
        };
        // The root's axis runs from the room of its numbers to 37 + 5 short
        // of the plot's right edge (less the 40 px it starts with).
        StackZoomSelectionPlotWidget* plot = root->GetPlotWidget();
        const double w = axisWidth(root);
        QCOMPARE(plot->GetTimeAxis()->GetEndPoint().x(), double(root->width() - 2));
        QCOMPARE(w, double(root->width() - 2 - plot->GetLeftPadding()));
        QCOMPARE(chart->GetVisWidth(), int(w));
        QCOMPARE(chart->GetDataSize(), kZoomWindowRows);
        QCOMPARE(chart->GetSeriesCount(), 1 + order.size());
        QCOMPARE(chart->GetSeries(0)->m_Points, (QList<QPair<int, double>>{{0, 0.0}, {kZoomWindowRows, w}}));
        for (int i = 0; i < order.size(); ++i) {
            const Zoom& zoom = zooms.at(order.at(i));
            StackZoomVisualiser* level = levels.at(order.at(i));
            // A zoom level's axis runs from its left edge to 5 short of its right.
            QCOMPARE(axisWidth(level), double(level->width() - 5));
            const double x = level->x();
            QCOMPARE(chart->GetSeries(i + 1)->m_Color, QColor(Qt::gray));
            QCOMPARE(chart->GetSeries(i + 1)->m_Points,
                     (QList<QPair<int, double>>{{zoom.first, x}, {zoom.last, x + axisWidth(level)}}));
        }
    }

    void exportWrites()
    {
        Window opened;
        QVERIFY(opened.window);
        StackZoomStudyWidget* window = opened.window.get();
        StackZoomVisualiser* root = window->GetRootLevel();
        StackZoomVisualiser* a = root->AddZoom(100, 500);
        a->AddZoom(200, 300);
        QCoreApplication::processEvents();
        const QSize rootBefore = root->size();
        const QSize cuesBefore = window->GetCuesWidget()->size();
        QTemporaryDir dir;
        const QString path = dir.filePath("stack.svg");
        ModalSeam::PushAnswer(path);
        PushSize(800, 300);
        window->GetSaveButton()->click();
        QVERIFY(ErrorReporter::Shown().isEmpty());
        const QByteArray svg = TestSupport::ReadFile(path);
        // The root's height is fixed by its rows: the view box is what it
        // takes of the size asked for.
        QVERIFY(svg.contains(QString("viewBox=\"0 0 800 %1\"").arg(rootBefore.height()).toUtf8()));
        // Lines as vectors, not the levels' cached pictures.
        QVERIFY(svg.contains("<path") || svg.contains("<polyline"));
        QVERIFY(!svg.contains("<image"));
        QCOMPARE(root->size(), rootBefore);
        QCOMPARE(window->GetCuesWidget()->size(), cuesBefore);
        // Back to cached pictures.
        const int builds = a->GetPlotWidget()->GetCacheBuilds();
        a->GetPlotWidget()->grab();
        a->GetPlotWidget()->grab();
        QVERIFY(a->GetPlotWidget()->GetCacheBuilds() <= builds + 1);

        // A cancelled file dialog writes nothing.
        ModalSeam::PushCancel();
        window->GetSaveButton()->click();
        QVERIFY(ErrorReporter::Shown().isEmpty());
    }
};

KELVORA_TEST_MAIN(TestStackZoomWindow)
#include "tst_stackzoomwindow.moc"
