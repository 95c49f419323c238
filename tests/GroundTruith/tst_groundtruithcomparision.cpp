// The ground-truth comparison window: its layout, the zoom that sizes both
// views, and the bands drawn over the plot in the behaviours' colours.
#include "CutHandler/cutcollection.h"
#include "DataHandler/colormap.h"
#include "DataHandler/dataset.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GroundTruith/Widgets/groundtruithcomparisionwidget.h"
#include "GroundTruith/Widgets/groundtruithwidget.h"
#include "GroundTruith/groundtruithbehaviorcollection.h"
#include "LabelHandler/labelcollection.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"
#include "testmain.h"
#include "testsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QToolBar>
#include <QtTest>
#include <memory>

namespace {

// A flat first attribute, so that the plot's line stays in one place.
std::unique_ptr<DataSet> Rows(int rows)
{
    std::vector<std::vector<double>> values;
    values.reserve(size_t(rows));
    for (int i = 0; i < rows; ++i)
        values.push_back({0.0, double(i), -1.0});
    return std::unique_ptr<DataSet>(TestSupport::MakeDataSet({"flat", "count", "minus"}, values));
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Opacity 0.4 of a colour over white.
QColor OverWhite(const QColor& c)
{
    auto mix = [](int v) { return int(std::lround(0.4 * v + 0.6 * 255)); };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

bool Near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3
           && std::abs(a.blue() - b.blue()) <= 3;
}

} // namespace

class TestGroundTruithComparision : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void layout();
    void setDataSetFillsTheViews();
    void zoomSizesBothViews_data();
    void zoomSizesBothViews();
    void bandsInTheBehaviourColours();
    void bandsOnThePlotsOwnRows();
    void tilesAcrossTheWidth();
    void withoutDataOrBehaviours();
};

void TestGroundTruithComparision::initTestCase()
{
    ColorMap::Initialise();
}

void TestGroundTruithComparision::layout()
{
    GroundTruithComparisionWidget window;
    auto* bar = window.findChild<QToolBar*>("Graph Options");
    QVERIFY(bar);
    QCOMPARE(bar->windowTitle(), QString("Graph Options"));
    ZoomWidget* zoom = window.GetZoomWidget();
    QCOMPARE(zoom->parentWidget(), static_cast<QWidget*>(bar));
    QCOMPARE(zoom->maximumWidth(), 300);
    QCOMPARE(zoom->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(zoom->GetSlider()->minimum(), 1);
    QCOMPARE(zoom->GetSlider()->maximum(), 200);
    QCOMPARE(zoom->GetSlider()->singleStep(), 1);
    bool labelFound = false;
    for (QLabel* label : bar->findChildren<QLabel*>())
        labelFound = labelFound || label->text() == "Data Attributes: ";
    QVERIFY(labelFound);
    QCOMPARE(window.GetAttributeBox()->parentWidget(), static_cast<QWidget*>(bar));
    QCOMPARE(window.GetScrollArea()->minimumHeight(), 180);
    QCOMPARE(window.GetScrollArea()->widget(), window.GetInnerWidget());
    // The bands above, the labelling strip below.
    QCOMPARE(window.GetGroundTruithWidget()->parentWidget(), window.GetInnerWidget());
    QCOMPARE(window.GetLinePlotWidget()->parentWidget(), window.GetInnerWidget());
    QVERIFY(window.GetGroundTruithWidget()->y() <= window.GetLinePlotWidget()->y());
}

void TestGroundTruithComparision::setDataSetFillsTheViews()
{
    auto data = Rows(100);
    CutCollection cuts;
    cuts.InsertCut(0, 100, CutSegment::UNLABELED);
    LabelCollection labels;
    GroundTruithBehaviorCollection behaviors;
    GroundTruithComparisionWidget window;
    window.SetLabelCollection(&labels);
    window.SetBehaviorCollection(&behaviors);
    window.SetCutCollection(&cuts);
    window.SetDataSet(data.get());
    CuttableLinePlotWidget* strip = window.GetLinePlotWidget();
    QCOMPARE(strip->GetLabelCollection(), &labels);
    QCOMPARE(strip->GetCutCollection(), &cuts);
    QCOMPARE(strip->GetDataSet(), data.get());
    QCOMPARE(strip->GetPlotCount(), 1);
    QCOMPARE(strip->GetPlot(0)->GetAttributeID(), 0);
    QCOMPARE(window.GetGroundTruithWidget()->GetDataSet(), data.get());
    QCOMPARE(window.GetGroundTruithWidget()->GetBehaviorCollection(), &behaviors);
    QComboBox* box = window.GetAttributeBox();
    QCOMPARE(box->count(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(box->itemText(i), data->GetAttributeName(i));
        QCOMPARE(box->itemData(i).toInt(), i);
    }
    // Choosing another attribute changes nothing.
    box->setCurrentIndex(2);
    QCOMPARE(strip->GetPlotCount(), 1);
    QCOMPARE(strip->GetPlot(0)->GetAttributeID(), 0);
    QCOMPARE(window.GetGroundTruithWidget()->GetLinePlot()->GetAttributeID(), 0);
    // A second set replaces the first, still with one panel.
    auto second = Rows(50);
    window.SetDataSet(second.get());
    QCOMPARE(strip->GetPlotCount(), 1);
    QCOMPARE(box->count(), 3);
}

void TestGroundTruithComparision::zoomSizesBothViews_data()
{
    QTest::addColumn<int>("zoom");
    QTest::newRow("1") << 1;
    QTest::newRow("7") << 7;
    QTest::newRow("200") << 200;
}

void TestGroundTruithComparision::zoomSizesBothViews()
{
    QFETCH(int, zoom);
    auto data = Rows(1000);
    CutCollection cuts;
    cuts.InsertCut(0, 1000, CutSegment::UNLABELED);
    GroundTruithComparisionWidget window;
    window.SetCutCollection(&cuts);
    window.SetDataSet(data.get());
    window.resize(900, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.GetZoomWidget()->GetSlider()->setValue(zoom);
    Settle();
    const float w = float(window.GetScrollArea()->width());
    const float h = float(window.GetScrollArea()->height());
    const int width = int(float(zoom) * (w - 5.0f));
    const int half = int(h * 0.5f - 20.0f);
    QCOMPARE(window.GetInnerWidget()->size(), QSize(width, int(h - 20.0f)));
    QCOMPARE(window.GetGroundTruithWidget()->size(), QSize(width, half));
    QCOMPARE(window.GetLinePlotWidget()->size(), QSize(width, half));
    QCOMPARE(window.GetGroundTruithWidget()->GetTileCount(),
             int(std::ceil(double(window.GetGroundTruithWidget()->contentsRect().width()) / 10000.0)));
    // Only what is in view is painted, however wide the views are.
    if (zoom == 200) {
        QVERIFY(!window.GetGroundTruithWidget()->IsTilePainted(window.GetGroundTruithWidget()->GetTileCount() - 1));
        CuttableLinePlotWidget* strip = window.GetLinePlotWidget();
        QVERIFY(!strip->GetTile(strip->GetTileCount() - 1));
        QScrollBar* bar = window.GetScrollArea()->horizontalScrollBar();
        bar->setValue(bar->maximum());
        Settle();
        QVERIFY(strip->GetTile(strip->GetTileCount() - 1));
    }
}

void TestGroundTruithComparision::bandsInTheBehaviourColours()
{
    auto data = Rows(1000);
    GroundTruithBehaviorCollection behaviors;
    behaviors.AddBehavior("walk", new GroundTruithBehavior(100, 300));
    behaviors.AddBehavior("rest", new GroundTruithBehavior(500, 600));
    behaviors.AddBehavior("walk", new GroundTruithBehavior(800, 900));
    GroundTruithWidget view;
    view.resize(1100, 200);
    view.SetDataSet(data.get());
    view.SetBehaviorCollection(&behaviors);
    const QImage tile = view.GetTile(0)->toImage();
    TimeAxis* axis = view.GetLinePlot()->GetTimeAxis();
    // A pixel near a row that no grid line (every 10 pixels from x 40) touches.
    auto x = [&](int row) {
        const int px = int(axis->IndexToPixel(row) + axis->GetStartPoint().x());
        return px + 2 - (px - 40) % 10;
    };
    const QColor* colors = ColorMap::GetLabelColors();
    const QStringList names = behaviors.GetBehaviorNames();
    const QColor walk = OverWhite(colors[names.indexOf("walk")]);
    const QColor rest = OverWhite(colors[names.indexOf("rest")]);
    // Off the grid lines (every 10 pixels) and off the line, in the bands.
    const int y = 25;
    for (int px : {x(150), x(250), x(850)}) {
        const QColor seen(tile.pixel(px, y));
        QVERIFY2(Near(seen, walk), qPrintable(seen.name() + " " + walk.name()));
    }
    const QColor inRest(tile.pixel(x(550), y));
    QVERIFY2(Near(inRest, rest), qPrintable(inRest.name()));
    // Between the bands the plot's background stays white.
    const QColor between(tile.pixel(x(400), y));
    QCOMPARE(between, QColor(Qt::white));
    // A band spans the whole height, above the value axis too.
    QVERIFY(Near(QColor(tile.pixel(x(150), 2)), walk));
    QVERIFY(Near(QColor(tile.pixel(x(150), 150)), walk));
}

// Each band runs from the pixel of its first row to that of its last as the
// plot under it maps rows, on a plot that ends inside the view, and over the
// same rows of the labelling strip below: a band on the last rows is drawn,
// at the right end.
void TestGroundTruithComparision::bandsOnThePlotsOwnRows()
{
    auto data = Rows(3000);
    CutCollection cuts;
    cuts.InsertCut(0, 3000, CutSegment::UNLABELED);
    GroundTruithBehaviorCollection behaviors;
    behaviors.AddBehavior("walk", new GroundTruithBehavior(999, 1499));
    behaviors.AddBehavior("walk", new GroundTruithBehavior(2799, 2999));
    GroundTruithComparisionWidget window;
    window.SetBehaviorCollection(&behaviors);
    window.SetCutCollection(&cuts);
    window.SetDataSet(data.get());
    window.resize(660, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Settle();
    GroundTruithWidget* view = window.GetGroundTruithWidget();
    TimeAxis* axis = view->GetLinePlot()->GetTimeAxis();
    TimeAxis* strip = window.GetLinePlotWidget()->GetPlot(0)->GetTimeAxis();
    auto at = [](TimeAxis* a, int row) { return double(a->IndexToPixel(row)) + a->GetStartPoint().x(); };
    for (int row : {0, 999, 1499, 2799, 2999})
        QCOMPARE(at(axis, row), at(strip, row));
    QVERIFY(at(axis, 2999) < view->width() - 1);
    QVERIFY(at(axis, 0) > 0.0);

    const QImage tile = view->GetTile(0)->toImage();
    const QColor band = OverWhite(ColorMap::GetLabelColors()[0]);
    const int left = int(axis->GetStartPoint().x());
    // A column no grid line (every 10 pixels from the axis's start, each
    // touching the pixels on both sides of its x) touches, at px or the
    // next one further in `step`.
    auto offGrid = [left](int px, int step) {
        while ((px - left) % 10 < 2 || (px - left) % 10 > 8)
            px += step;
        return px;
    };
    const int y = 25;
    for (const auto& rows : {std::make_pair(999, 1499), std::make_pair(2799, 2999)}) {
        const double x0 = at(axis, rows.first);
        const int from = int(x0);
        const int to = from + int(at(axis, rows.second) - x0); // one past the band's last column
        for (int px : {offGrid(from + 1, 1), offGrid((from + to) / 2, 1), offGrid(to - 2, -1)}) {
            const QColor seen(tile.pixel(px, y));
            QVERIFY2(Near(seen, band),
                     qPrintable(QString("row %1: %2 at x %3").arg(rows.first).arg(seen.name()).arg(px)));
        }
        for (int px : {from - 2, to + 1}) {
            if (px >= view->width())
                continue;
            const QColor seen(tile.pixel(px, y));
            QVERIFY2(!Near(seen, band), qPrintable(QString("row %1: band at x %2").arg(rows.first).arg(px)));
        }
    }
}

void TestGroundTruithComparision::tilesAcrossTheWidth()
{
    auto data = Rows(1000);
    GroundTruithBehaviorCollection behaviors;
    behaviors.AddBehavior("walk", new GroundTruithBehavior(800, 999));
    GroundTruithWidget view;
    view.SetDataSet(data.get());
    view.SetBehaviorCollection(&behaviors);
    // 199000 pixels wide (zoom 200 on a 1000-pixel view): 20 tiles.
    view.resize(199000, 100);
    QCOMPARE(view.GetTileCount(), 20);
    QCOMPARE(view.GetTile(19)->width(), 10000);
    QCOMPARE(view.GetTile(19)->height(), 100);
    QVERIFY(!view.GetTile(20));
    QVERIFY(!view.IsTilePainted(0));
    // The band over rows 800-999 lies in the last tiles, drawn at its place.
    TimeAxis* axis = view.GetLinePlot()->GetTimeAxis();
    const double from = axis->IndexToPixel(800) + axis->GetStartPoint().x();
    const double to = axis->IndexToPixel(999) + axis->GetStartPoint().x();
    const int k = int(from / 10000.0) + 1; // a tile wholly inside the band
    QVERIFY(double(k) * 10000.0 + 10000.0 < to);
    const QImage inside = view.GetTile(k)->toImage();
    const QColor band = OverWhite(ColorMap::GetLabelColors()[0]);
    QVERIFY(Near(QColor(inside.pixel(5003, 25)), band));
    const QImage before = view.GetTile(int(from / 10000.0) - 1)->toImage();
    QCOMPARE(QColor(before.pixel(5003, 25)), QColor(Qt::white));
    // A resize starts from unpainted tiles again.
    view.resize(5000, 100);
    QCOMPARE(view.GetTileCount(), 1);
    QVERIFY(!view.IsTilePainted(0));
}

void TestGroundTruithComparision::withoutDataOrBehaviours()
{
    GroundTruithWidget empty;
    empty.resize(400, 100);
    const QImage white = empty.GetTile(0)->toImage();
    for (int x = 0; x < 10000; x += 97)
        QCOMPARE(QColor(white.pixel(x, 50)), QColor(Qt::white));

    // Without intervals only the plot is drawn: a flat line through the
    // middle of the value axis, no colour anywhere.
    auto data = Rows(100);
    GroundTruithWidget plotOnly;
    plotOnly.resize(400, 100);
    plotOnly.SetDataSet(data.get());
    const QImage image = plotOnly.GetTile(0)->toImage();
    bool dark = false;
    for (int y = 0; y < 100; ++y) {
        const QColor c(image.pixel(203, y));
        QCOMPARE(c.red(), c.blue());
        dark = dark || c.red() < 200;
    }
    QVERIFY(dark);
    // A data set without columns draws nothing either.
    DataSet none;
    GroundTruithWidget noColumns;
    noColumns.resize(400, 100);
    noColumns.SetDataSet(&none);
    QCOMPARE(QColor(noColumns.GetTile(0)->toImage().pixel(203, 50)), QColor(Qt::white));
}

KELVORA_TEST_MAIN(TestGroundTruithComparision)
#include "tst_groundtruithcomparision.moc"
