// Stacked plot widget: tiles, panel heights, lazy painting, panel list.
#include "DataHandler/dataset.h"
#include "Visualizers/TimeIntensityGraph/amplitudeline.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/Widgets/lineplotwidget.h"
#include "Visualizers/TimeIntensityGraph/pixmapcache.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotareawidget.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "testmain.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <memory>

namespace {

// Rows 0..n-1 of four attributes: a ramp, its negative, a constant and a sine.
std::unique_ptr<DataSet> MakeAreaData(int rows)
{
    std::vector<std::vector<double>> values;
    for (int i = 0; i < rows; ++i)
        values.push_back({double(i), -double(i), 2.0, std::sin(i * 0.01)});
    return std::unique_ptr<DataSet>(TestSupport::MakeDataSet({"ramp", "down", "flat", "wave"}, values));
}

bool IsDarkAt(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 160;
}

} // namespace

class TestPlotAreaWidget : public QObject
{
    Q_OBJECT
private slots:
    void tileCountAndFirstTile_data();
    void tileCountAndFirstTile();
    void panelHeights();
    void axisRoomFollowsTheNumbers();
    void panelsStackInTiles();
    void lazyWindowPaintsNearTheVisibleRange();
    void lazyWithoutVisibleRangePaintsTileZero();
    void lazyTilesShowRowsUnderThem();
    void eagerModePaintsEveryTile();
    void toggleTwiceRestoresPanels();
    void newDataSetRemovesPanels();
    void dataRangeStretchesOverTheWidth();
    void zeroPanelsAndZeroSize();
    void rawPanel();
    void visibleRangeWidening();
    void paintWidgetWithoutTiles();
    void linePlotWidget();
};

void TestPlotAreaWidget::tileCountAndFirstTile_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("tiles");
    QTest::newRow("2500 px") << 2500 << 3;
    QTest::newRow("exactly two tiles") << 2400 << 2;
    QTest::newRow("one pixel") << 1 << 1;
    QTest::newRow("zoomed strip") << 500000 << 417;
}

void TestPlotAreaWidget::tileCountAndFirstTile()
{
    QFETCH(int, width);
    QFETCH(int, tiles);
    PlotAreaWidget widget;
    widget.SetSize(width, 300);
    QCOMPARE(widget.GetTileCount(), tiles);
    QVERIFY(widget.GetTile(0) != nullptr);
    QVERIFY(!widget.GetTile(0)->IsPainted());
    QCOMPARE(widget.GetTile(0)->width(), 1200);
    QCOMPARE(widget.GetTile(0)->height(), 300);
    for (int i = 1; i < tiles; ++i)
        QVERIFY(widget.GetTile(i) == nullptr);
}

void TestPlotAreaWidget::panelHeights()
{
    auto data = MakeAreaData(100);
    PlotAreaWidget widget;
    widget.SetDataSet(data.get());
    widget.SetSize(1000, 400);
    for (int a = 0; a < 4; ++a)
        widget.AddPlot(a);
    QCOMPARE(widget.GetPlotCount(), 4);
    QCOMPARE(widget.GetPlotHeight(), 93.0f); // (399 - 20 - 4) / 4
    for (int k = 0; k < 4; ++k) {
        LinePlot* plot = widget.GetPlot(k);
        QCOMPARE(plot->GetHeight(), 93.0f);
        QCOMPARE(plot->GetWidth(), 1000.0f);
        // The axes start where the widest axis's numbers and name end.
        QCOMPARE(plot->GetVerticalAxis()->GetStartPoint(), QPointF(widget.GetAxisPadding(), 84));
    }
    QCOMPARE(widget.GetPlot(0)->GetVerticalAxis()->GetLabel(), QString("ramp"));
}

void TestPlotAreaWidget::axisRoomFollowsTheNumbers()
{
    // Pressure in hPa beside a small acceleration: the panels share the
    // room the widest numbers need, and the last row stays on the widget.
    std::vector<std::vector<double>> values;
    for (int i = 0; i < 500; ++i)
        values.push_back({0.01 * (i % 3), 1012.7 + 0.6 * i / 499.0, 0.5});
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"acc", "pressure", "flat"}, values));
    PlotAreaWidget widget;
    widget.SetDataSet(data.get());
    widget.SetSize(1000, 300);
    widget.AddPlot(0);
    const QFontMetrics metrics = widget.fontMetrics();
    const int small = widget.GetPlot(0)->GetVerticalAxis()->RequiredPadding(metrics);
    QCOMPARE(widget.GetAxisPadding(), std::max(40, small));
    widget.AddPlot(1);
    const int wide = widget.GetPlot(1)->GetVerticalAxis()->RequiredPadding(metrics);
    QVERIFY(wide > small);
    QCOMPARE(widget.GetAxisPadding(), wide);
    for (int k = 0; k < 2; ++k) {
        LinePlot* plot = widget.GetPlot(k);
        QCOMPARE(plot->GetVerticalAxis()->GetStartPoint().x(), double(wide));
        QCOMPARE(plot->GetTimeAxis()->GetStartPoint().x(), double(wide));
        QCOMPARE(plot->GetTimeAxis()->GetEndPoint().x(), 995.0);
    }
    // The set padding is the least room; the pressure panel's removal gives
    // its room back.
    widget.SetLeftPadding(150);
    QCOMPARE(widget.GetAxisPadding(), 150);
    QCOMPARE(widget.GetPlot(1)->GetTimeAxis()->GetEndPoint().x(), 995.0);
    widget.SetLeftPadding(40);
    widget.RemovePlot(1);
    QCOMPARE(widget.GetAxisPadding(), std::max(40, small));
    // The least panel height leaves room for four numbers.
    QVERIFY(widget.MinimumPanelHeight() >= 18 + 4 * metrics.capHeight());
    QCOMPARE(widget.MinimumHeightForPanels(0), 0);
    widget.SetSize(1000, widget.MinimumHeightForPanels(3));
    widget.AddPlot(1);
    widget.AddPlot(2);
    QCOMPARE(widget.GetPlotHeight(), float(widget.MinimumPanelHeight()));
}

void TestPlotAreaWidget::panelsStackInTiles()
{
    auto data = MakeAreaData(100);
    PlotAreaWidget widget;
    widget.SetDataSet(data.get());
    widget.SetSize(1000, 400);
    widget.AddPlot(2); // constant 2.0: its line lies on the axis bottom
    widget.AddPlot(2);
    QCOMPARE(widget.GetPlotHeight(), 192.0f); // (399 - 10 - 4) / 2
    PixmapCache* tile = widget.GetTile(0);
    QVERIFY(tile && tile->IsPainted());
    const QImage image = tile->toImage();
    // Time axes at ph - 9 in the first panel and 5 + ph further down in the second.
    QVERIFY(IsDarkAt(image, 600, 183));
    QVERIFY(IsDarkAt(image, 600, 183 + 197));
    QVERIFY(!IsDarkAt(image, 600, 183 + 98));
    // The grid does not show left of the axes: white there.
    QCOMPARE(image.pixel(10, 50), QColor(Qt::white).rgb());
}

void TestPlotAreaWidget::lazyWindowPaintsNearTheVisibleRange()
{
    auto data = MakeAreaData(5000);
    PlotAreaWidget widget;
    widget.SetPaintVisibleOnly(true);
    widget.SetDataSet(data.get());
    widget.SetSize(9600, 300); // 8 tiles
    widget.AddPlot(0);
    widget.SetVisibleRange(3000, 3800);
    QCOMPARE(widget.GetVisibleStart(), 2900);
    QCOMPARE(widget.GetVisibleEnd(), 3900);
    QCOMPARE(widget.GetTileCount(), 8);
    for (int i : {2, 3, 4})
        QVERIFY2(widget.GetTile(i) && widget.GetTile(i)->IsPainted(), qPrintable(QString::number(i)));
    QVERIFY(widget.GetTile(5) != nullptr);
    QVERIFY(!widget.GetTile(5)->IsPainted());
    // Tile 1 was made while no visible range was known, never painted.
    QVERIFY(!widget.GetTile(1) || !widget.GetTile(1)->IsPainted());
    QVERIFY(widget.GetTile(6) == nullptr);
    QVERIFY(widget.GetTile(7) == nullptr);
}

void TestPlotAreaWidget::lazyWithoutVisibleRangePaintsTileZero()
{
    auto data = MakeAreaData(5000);
    PlotAreaWidget widget;
    widget.SetPaintVisibleOnly(true);
    widget.SetDataSet(data.get());
    widget.SetSize(9600, 300);
    widget.AddPlot(0);
    QVERIFY(widget.GetTile(0)->IsPainted());
    QVERIFY(widget.GetTile(1) && !widget.GetTile(1)->IsPainted());
    QVERIFY(widget.GetTile(2) && !widget.GetTile(2)->IsPainted());
    QVERIFY(widget.GetTile(3) == nullptr);
    // Scrolling fills in only what was never painted.
    const qint64 before = widget.GetTile(0)->cacheKey();
    widget.SetVisibleRange(0, 2000);
    QCOMPARE(widget.GetTile(0)->cacheKey(), before);
    QVERIFY(widget.GetTile(1)->IsPainted());
}

void TestPlotAreaWidget::lazyTilesShowRowsUnderThem()
{
    // A ramp: in paint-visible-only mode a plain panel stretches the rows
    // under each tile over the whole axis, so the tile's first row shows at
    // the axis start.
    auto data = MakeAreaData(2400);
    PlotAreaWidget widget;
    widget.SetPaintVisibleOnly(true);
    widget.SetDataSet(data.get());
    widget.SetSize(2400, 218);
    widget.AddPlot(0);
    LinePlot* plot = widget.GetPlot(0);
    // Rows under tile 0 on the full-data axis, which runs from the axis
    // padding to 5 px short of the right edge (last index 2399): the rows at
    // pixels 0 and 1200, computed as the axis does, in single precision.
    const int left = widget.GetAxisPadding();
    const float length = float(2395 - left);
    const int first = int(2399.0f * float(0 - left) / length);
    const int last = int(2399.0f * float(1200 - left) / length);
    QVERIFY(first < 0);
    QCOMPARE(plot->GetAmplitudeLine()->GetFrom(), first);
    QCOMPARE(plot->GetAmplitudeLine()->GetTo(), last);
    int from = 0;
    int to = 0;
    plot->GetAmplitudeLine()->GetRange(from, to);
    QCOMPARE(from, 0);
    QCOMPARE(to, last);
}

void TestPlotAreaWidget::eagerModePaintsEveryTile()
{
    auto data = MakeAreaData(3000);
    PlotAreaWidget widget;
    widget.SetDataSet(data.get());
    widget.SetSize(3000, 218);
    widget.AddPlot(0);
    QCOMPARE(widget.GetTileCount(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY(widget.GetTile(i) && widget.GetTile(i)->IsPainted());
    // The ramp rises across the tiles: high on the right of tile 2.
    // The line is where the tile is darker than its grid background.
    const QImage last = widget.GetTile(2)->toImage();
    const QImage grid = widget.GetBackground().toImage();
    int top = -1;
    for (int y = 0; y < 218 && top < 0; ++y)
        if (qGray(last.pixel(500, y)) < qGray(grid.pixel(500, y)) - 30)
            top = y;
    QVERIFY2(top >= 0 && top < 40, qPrintable(QString::number(top)));
}

void TestPlotAreaWidget::toggleTwiceRestoresPanels()
{
    auto data = MakeAreaData(100);
    PlotAreaWidget widget;
    widget.SetDataSet(data.get());
    widget.SetSize(800, 300);
    widget.AddPlot(1);
    widget.AddPlot(3);
    widget.TogglePlot(0);
    QVERIFY(widget.HasPlot(0));
    widget.TogglePlot(0);
    QCOMPARE(widget.GetPlotCount(), 2);
    QCOMPARE(widget.GetPlot(0)->GetAttributeID(), 1);
    QCOMPARE(widget.GetPlot(1)->GetAttributeID(), 3);
    QVERIFY(!widget.HasPlot(0));
    widget.TogglePlot(3);
    QCOMPARE(widget.GetPlotCount(), 1);
    widget.ClearAndAddPlot(2);
    QCOMPARE(widget.GetPlotCount(), 1);
    QCOMPARE(widget.GetPlot(0)->GetAttributeID(), 2);
}

void TestPlotAreaWidget::newDataSetRemovesPanels()
{
    auto data = MakeAreaData(100);
    PlotAreaWidget widget;
    widget.SetDataSet(data.get());
    widget.SetSize(800, 300);
    for (int a = 0; a < 3; ++a)
        widget.AddPlot(a);
    widget.SetDataSet(data.get());
    QCOMPARE(widget.GetPlotCount(), 0);
    QVERIFY(widget.GetTimeAxis() == nullptr);
}

void TestPlotAreaWidget::dataRangeStretchesOverTheWidth()
{
    auto data = MakeAreaData(1000);
    PlotAreaWidget widget;
    widget.SetDataSet(data.get());
    widget.SetSize(2500, 300);
    widget.AddPlot(0);
    widget.PlotDataRange(100, 200);
    int from = 0;
    int to = 0;
    QVERIFY(widget.GetDataRange(from, to));
    QCOMPARE(from, 100);
    QCOMPARE(to, 200);
    QCOMPARE(widget.GetTimeAxis()->GetLastIndex(), 99);
    for (int i = 0; i < widget.GetTileCount(); ++i)
        QVERIFY(widget.GetTile(i)->IsPainted());
    // Panels added later get the range too.
    widget.AddPlot(1);
    QCOMPARE(widget.GetPlot(1)->GetTimeAxis()->GetLastIndex(), 99);
    widget.ClearPlotRange();
    QVERIFY(!widget.GetDataRange(from, to));
    QCOMPARE(widget.GetPlot(0)->GetAmplitudeLine()->GetFrom(), -1);
}

void TestPlotAreaWidget::zeroPanelsAndZeroSize()
{
    auto data = MakeAreaData(100);
    PlotAreaWidget widget;
    widget.SetDataSet(data.get());
    widget.SetSize(800, 300);
    QCOMPARE(widget.GetPlotHeight(), 0.0f);
    widget.AddPlot(0);
    widget.RemovePlot(0); // back to no panel: no division by zero
    QCOMPARE(widget.GetPlotCount(), 0);
    QCOMPARE(widget.GetPlotHeight(), 0.0f);
    widget.RepaintCache();
    widget.SetSize(0, 0);
    QCOMPARE(widget.GetTileCount(), 0);
    widget.AddPlot(1);      // a panel in a widget of no size
    widget.SetSize(50, 10); // too small for a panel: heights clamp at 0
    QCOMPARE(widget.GetPlotHeight(), 0.0f);
    widget.RepaintCache();
    QImage image(100, 100, QImage::Format_ARGB32);
    QPainter painter(&image);
    widget.PaintWidget(painter);
}

void TestPlotAreaWidget::rawPanel()
{
    double values[] = {1.0, 3.0, 2.0, 5.0};
    PlotAreaWidget widget;
    widget.SetRightPadding(30);
    widget.SetSize(800, 200);
    widget.AddPlot(values, 4, "raw");
    QCOMPARE(widget.GetPlotCount(), 1);
    QCOMPARE(widget.GetPlot(0)->GetAttributeID(), -1);
    // The axis ends the right padding and 5 px short of the right edge.
    QCOMPARE(widget.GetPlot(0)->GetTimeAxis()->GetEndPoint().x(), 765.0);
    QVERIFY(widget.GetTile(0)->IsPainted());
}

void TestPlotAreaWidget::visibleRangeWidening()
{
    PlotAreaWidget widget;
    widget.SetVisibleRange(500, 900);
    QCOMPARE(widget.GetVisibleStart(), 400);
    QCOMPARE(widget.GetVisibleEnd(), 1000);
    widget.SetVisibleRange(-1, -1);
    QCOMPARE(widget.GetVisibleStart(), -1);
    QCOMPARE(widget.GetVisibleEnd(), -1);
    widget.SetVisibleRange(-1, 300);
    QCOMPARE(widget.GetVisibleStart(), -1);
    QCOMPARE(widget.GetVisibleEnd(), 300);
}

void TestPlotAreaWidget::paintWidgetWithoutTiles()
{
    auto data = MakeAreaData(500);
    PlotAreaWidget widget;
    widget.SetDataSet(data.get());
    widget.SetSize(600, 218);
    widget.AddPlot(2);
    QImage image(600, 218, QImage::Format_ARGB32);
    image.fill(Qt::red);
    {
        QPainter painter(&image);
        widget.PaintWidget(painter);
    }
    QCOMPARE(image.pixel(300, 3), QColor(Qt::white).rgb());
    // 5 px down: the time axis at 5 + ph - 9.
    const int ph = int(widget.GetPlotHeight());
    QVERIFY(IsDarkAt(image, 300, 5 + ph - 9));
}

void TestPlotAreaWidget::linePlotWidget()
{
    auto data = MakeAreaData(200);
    LinePlotWidget widget(0);
    widget.SetDataSet(data.get());
    widget.SetDataRange(50, 150);
    widget.resize(400, 150);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QCOMPARE(widget.GetHeight(), 150.0f);
    QCOMPARE(widget.GetWidth(), 400.0f);
    const QImage image = widget.grab().toImage();
    QCOMPARE(QColor(image.pixel(390, 3)), QColor(Qt::white));
    QVERIFY(IsDarkAt(image, 200, 141)); // time axis
}

KELVORA_TEST_MAIN(TestPlotAreaWidget)
#include "tst_plotareawidget.moc"
