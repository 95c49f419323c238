// The binned lens views: how the plot area is cut into regions on exact
// numbers, and the pixel and river lens views driven with the mouse and
// keys, probed on their regions and pictures.
#include "DataHandler/colormap.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/Widgets/signallenspixelplot.h"
#include "TemporalLens/Visualizers/Widgets/signallensriverplot.h"
#include "TemporalLens/Visualizers/binnedplotpainter.h"
#include "TemporalLens/Visualizers/lensregions.h"
#include "TemporalLens/Visualizers/nonlinearaxis.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "lenstestinput.h"
#include "testmain.h"
#include "testsupport.h"

#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const int kBinViewRows = 100000;

// Row i holds the value i: a bin's maximum is its last row, its minimum its
// first, and each region's columns rise from its first column to its last.
std::unique_ptr<DataSet> Ramp(int rows = kBinViewRows)
{
    std::vector<double> v(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        v[size_t(i)] = double(i);
    return TestSupport::MakeColumnDataSet({"depth"}, {v});
}

struct BinLabels
{
    StudyLabelInstance red{Qt::red, "label1"};
    StudyLabelCollection collection;
    BinLabels() { collection.AddLabel(&red); }
};

// A view 900 x 200 over the ramp, centred lens 100 wide: the lens, once
// made, stands from pixel 420 to 520.
template <class View>
struct PlacedBins
{
    std::unique_ptr<DataSet> data = Ramp();
    BinLabels labels;
    View view{&labels.collection};

    PlacedBins()
    {
        view.SetDataSet(data.get());
        view.SetLensCentered(true);
        view.resize(900, 200);
        view.show();
    }

    bool Exposed() { return QTest::qWaitForWindowExposed(&view); }

    QMenu* RightClick(int x)
    {
        QTest::mousePress(&view, Qt::RightButton, Qt::NoModifier, QPoint(x, 30));
        return view.GetContextMenu();
    }

    // A drag, then "Zoom on Region" from the menu.
    void Zoom(int from, int to)
    {
        LensTestDrag(&view, from, to);
        QMenu* menu = RightClick((from + to) / 2);
        if (!menu)
            return;
        menu->actions().at(1)->trigger();
        menu->close();
    }

    QPair<int, int> Lens()
    {
        int first = 0;
        int last = 0;
        view.GetLensDataIndex(first, last);
        return qMakePair(first, last);
    }
};

QColor Pixel(QWidget& view, int x, int y)
{
    return view.grab().toImage().pixelColor(x, y);
}

// The first and last row of a region's column b, found row by row through
// the view's lens axis: the rows a line over that axis draws in the column
// (those drawn right of the last column in the last one).
QPair<int, int> ColumnRows(LensRegionWidget& view, const LensRegion& region, int b)
{
    NonLinearAxis* axis = view.GetLensAxis();
    const double start = axis->GetStartPoint().x();
    int first = -1;
    int last = -1;
    for (int r = region.first; r < region.last; ++r) {
        const double x = start + double(axis->IndexToPixel(r));
        const int c =
            std::min(std::max(int(std::floor((x - region.xOffset) / region.columnWidth)), 0), region.Columns() - 1);
        if (c == b) {
            first = first < 0 ? r : first;
            last = r;
        }
    }
    return qMakePair(first, last);
}

// A red band at opacity 0.2 over white.
const QColor kRedBand(255, 204, 204);

} // namespace

class TestLensBinViews : public QObject
{
    Q_OBJECT

private slots:
    void regions_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("binSize");
        QTest::addColumn<int>("factor");
        QTest::addColumn<QVector<int>>("lens"); // first, last; empty: no lens
        QTest::addColumn<QVector<double>>("pixels");
        // Per region: first, last, columns, rows per column, column width, x.
        QTest::addColumn<QVector<int>>("left");
        QTest::addColumn<QVector<int>>("middle");
        QTest::addColumn<QVector<int>>("right");
        QTest::newRow("pixel lens 400..500")
            << 900 << 1 << 1 << QVector<int>{10000, 10200} << QVector<double>{400, 500}
            << QVector<int>{0, 10000, 360, 27, 1, 40} << QVector<int>{10000, 10200, 100, 2, 1, 400}
            << QVector<int>{10200, 100000, 400, 224, 1, 500};
        // 100 / 8 = 12.5 lens columns of 8 pixels; context columns of 2.
        QTest::newRow("river lens, bin size 2")
            << 900 << 2 << 4 << QVector<int>{10000, 10200} << QVector<double>{400, 500}
            << QVector<int>{0, 10000, 180, 55, 2, 40} << QVector<int>{10000, 10200, 12, 16, 8, 400}
            << QVector<int>{10200, 100000, 200, 449, 2, 500};
        // Edge pixels between whole pixels: columns counted from the
        // distances, offsets truncated; the rows per column divide by the
        // count before truncation (1000 / 33.73 = 29.6).
        QTest::newRow("fractional edges")
            << 900 << 3 << 1 << QVector<int>{5000, 6000} << QVector<double>{250.5, 351.7}
            << QVector<int>{0, 5000, 70, 71, 3, 40} << QVector<int>{5000, 6000, 33, 29, 3, 250}
            << QVector<int>{6000, 100000, 182, 514, 3, 351};
        // Fewer than two rows per lens column: zeros, shown as columns of 0.
        QTest::newRow("thin lens") << 900 << 1 << 1 << QVector<int>{100, 150} << QVector<double>{420, 520}
                                   << QVector<int>{0, 100, 380, 0, 1, 40} << QVector<int>{100, 150, 100, 0, 1, 420}
                                   << QVector<int>{150, 100000, 380, 262, 1, 520};
        QTest::newRow("no lens, bin size 3")
            << 900 << 3 << 1 << QVector<int>{} << QVector<double>{} << QVector<int>{0, 100000, 286, 349, 3, 40}
            << QVector<int>{} << QVector<int>{};
        // Ends left the other way round by an edge drag count in order.
        QTest::newRow("reversed lens") << 900 << 1 << 1 << QVector<int>{10200, 10000} << QVector<double>{500, 400}
                                       << QVector<int>{0, 10000, 360, 27, 1, 40}
                                       << QVector<int>{10000, 10200, 100, 2, 1, 400}
                                       << QVector<int>{10200, 100000, 400, 224, 1, 500};
        // A lens beyond the rows (a smaller data set) keeps inside them.
        QTest::newRow("lens past the rows")
            << 900 << 1 << 1 << QVector<int>{99990, 120000} << QVector<double>{800, 900}
            << QVector<int>{0, 99990, 760, 131, 1, 40} << QVector<int>{99990, 100000, 100, 0, 1, 800}
            << QVector<int>{100000, 100000, 0, 0, 1, 900};
        // Contexts narrower than a column (the 20 pixels a lens leaves them)
        // show their rows in one column of their own width.
        QTest::newRow("contexts narrower than a column")
            << 900 << 50 << 1 << QVector<int>{10000, 10200} << QVector<double>{60, 880}
            << QVector<int>{0, 10000, 1, 10000, 20, 40} << QVector<int>{10000, 10200, 16, 12, 50, 60}
            << QVector<int>{10200, 100000, 1, 89800, 20, 880};
        QTest::newRow("bin size 0 counts as 1")
            << 900 << 0 << 4 << QVector<int>{} << QVector<double>{} << QVector<int>{0, 100000, 860, 116, 1, 40}
            << QVector<int>{} << QVector<int>{};
    }

    void regions()
    {
        QFETCH(int, width);
        QFETCH(int, binSize);
        QFETCH(int, factor);
        QFETCH(QVector<int>, lens);
        QFETCH(QVector<double>, pixels);
        QFETCH(QVector<int>, left);
        QFETCH(QVector<int>, middle);
        QFETCH(QVector<int>, right);
        const bool hasLens = !lens.isEmpty();
        const LensRegionLayout layout =
            LensRegions(width, 40, binSize, factor, kBinViewRows, hasLens ? lens[0] : -1, hasLens ? lens[1] : -1,
                        hasLens ? pixels[0] : -1.0, hasLens ? pixels[1] : -1.0);
        QCOMPARE(layout.hasLens, hasLens);
        auto check = [](const LensRegion& region, const QVector<int>& expected) {
            return QVector<int>{region.first,       region.last,   region.Columns(), region.ItemsPerColumn(),
                                region.columnWidth, region.xOffset}
                   == expected;
        };
        QVERIFY(check(layout.left, left));
        if (hasLens) {
            QVERIFY(check(layout.lens, middle));
            QVERIFY(check(layout.right, right));
        }
    }

    void pixelRegionsOnTheirOwnScales()
    {
        PlacedBins<SignalLensPixelPlot> placed;
        QVERIFY(placed.Exposed());
        SignalLensPixelPlot& view = placed.view;
        // Without a lens one region over the whole width.
        QCOMPARE(view.GetLeftPainter().GetCount(), 860);
        QCOMPARE(view.GetLensPainter().GetCount(), 0);
        placed.Zoom(126, 128);
        const QPair<int, int> lens = placed.Lens();
        QVERIFY(lens.first > 9800 && lens.first < lens.second && lens.second < 10400);
        double p = 0;
        double q = 0;
        view.GetLensPixelIndex(p, q);
        QCOMPARE(p, 420.0);
        QCOMPARE(q, 520.0);
        const PixelBinPainter* painters[3] = {&view.GetLeftPainter(), &view.GetLensPainter(), &view.GetRightPainter()};
        const int counts[3] = {380, 100, 380};
        const int offsets[3] = {40, 420, 520};
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(painters[r]->GetCount(), counts[r]);
            QCOMPARE(painters[r]->GetXOffset(), offsets[r]);
            QCOMPARE(painters[r]->GetBinWidth(), 1.0);
            QCOMPARE(painters[r]->GetHeight(), 190);
        }
        QCOMPARE(view.GetRegions().left.ItemsPerColumn(), lens.first / 380);
        QCOMPARE(view.GetRegions().right.ItemsPerColumn(), (kBinViewRows - lens.second) / 380);
        // Each region spans the whole scale: its first column 0, its last 1,
        // though the left region's maxima are a tenth of the right's.
        for (int r = 0; r < 3; ++r) {
            const double* values = view.GetRegionValues(r);
            QCOMPARE(values[0], 0.0);
            QCOMPARE(values[counts[r] - 1], 1.0);
        }
        QCOMPARE(Pixel(view, 418, 100), BinnedPlotPainter::BinColor(view.GetRegionValues(0)[378]));
        // Every row of the left context is drawn, each in the column of its
        // pixel: on the ramp a column's maximum is its last row.
        const LensRegion& left = view.GetRegions().left;
        const double low = ColumnRows(view, left, 0).second;
        const double high = ColumnRows(view, left, 379).second;
        QCOMPARE(high, double(lens.first - 1));
        QCOMPARE(view.GetRegionValues(0)[378], (ColumnRows(view, left, 378).second - low) / (high - low));
        QCOMPARE(Pixel(view, 522, 100), BinnedPlotPainter::BinColor(view.GetRegionValues(2)[2]));
        // The intensity function leaves the maxima as they are.
        const double before = view.GetRegionValues(0)[100];
        view.SetIntensityFunction(TemporalDataHelper::Minimum);
        QCOMPARE(view.GetRegionValues(0)[100], before);
        // Cleared, one region again.
        view.ClearZoom();
        QCOMPARE(view.GetLeftPainter().GetCount(), 860);
        QCOMPARE(view.GetRegions().hasLens, false);
    }

    // As in the signal lens views: without a lens, Right makes one of row
    // 19 and Left does nothing.
    void keysMoveTheLens_data()
    {
        QTest::addColumn<bool>("lens");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("shift");
        QTest::newRow("no lens, right") << false << int(Qt::Key_Right) << 20;
        QTest::newRow("no lens, left") << false << int(Qt::Key_Left) << 0;
        QTest::newRow("lens, right") << true << int(Qt::Key_Right) << 20;
        QTest::newRow("lens, left") << true << int(Qt::Key_Left) << -20;
        QTest::newRow("lens, other key") << true << int(Qt::Key_Up) << 0;
    }

    void keysMoveTheLens()
    {
        QFETCH(bool, lens);
        QFETCH(int, key);
        QFETCH(int, shift);
        PlacedBins<SignalLensRiverPlot> placed;
        QVERIFY(placed.Exposed());
        if (lens)
            placed.Zoom(126, 128);
        const QPair<int, int> before = placed.Lens();
        QTest::keyClick(&placed.view, Qt::Key(key));
        const QPair<int, int> after = placed.Lens();
        if (!lens && shift == 0) {
            QCOMPARE(after, qMakePair(-1, -1));
            QCOMPARE(placed.view.GetRegions().hasLens, false);
            return;
        }
        QCOMPARE(after, qMakePair(before.first + shift, before.second + shift));
        QCOMPARE(placed.view.GetRegions().hasLens, true);
        QCOMPARE(placed.view.GetRegions().lens.first, after.first);
        QCOMPARE(placed.view.GetRegions().left.last, after.first);
    }

    void orderedLensAndSections_data()
    {
        QTest::addColumn<bool>("river");
        QTest::newRow("pixel lens") << false;
        QTest::newRow("river lens") << true;
    }

    void orderedLensAndSections()
    {
        QFETCH(bool, river);
        std::unique_ptr<PlacedBins<SignalLensPixelPlot>> pixel;
        std::unique_ptr<PlacedBins<SignalLensRiverPlot>> lensRiver;
        LensRegionWidget* view = nullptr;
        BinLabels* labels = nullptr;
        std::function<void(int, int)> zoom;
        std::function<QMenu*(int)> rightClick;
        if (river) {
            lensRiver = std::make_unique<PlacedBins<SignalLensRiverPlot>>();
            QVERIFY(lensRiver->Exposed());
            view = &lensRiver->view;
            labels = &lensRiver->labels;
            zoom = [&](int a, int b) { lensRiver->Zoom(a, b); };
            rightClick = [&](int x) { return lensRiver->RightClick(x); };
        } else {
            pixel = std::make_unique<PlacedBins<SignalLensPixelPlot>>();
            QVERIFY(pixel->Exposed());
            view = &pixel->view;
            labels = &pixel->labels;
            zoom = [&](int a, int b) { pixel->Zoom(a, b); };
            rightClick = [&](int x) { return pixel->RightClick(x); };
        }
        // Without a selection the menu offers neither labelling nor a lens.
        QMenu* menu = rightClick(300);
        QVERIFY(menu);
        QVERIFY(!menu->actions().at(0)->isEnabled());
        QVERIFY(!menu->actions().at(1)->isEnabled());
        menu->actions().at(1)->trigger();
        QVERIFY(!view->GetModel().HasLens());
        menu->close();

        // A selection dragged right to left labels an ordered section...
        LensTestDrag(view, 300, 200);
        menu = rightClick(250);
        QVERIFY(menu && menu->actions().at(0)->isEnabled());
        menu->actions().at(0)->menu()->actions().at(0)->trigger();
        menu->close();
        QCOMPARE(labels->red.GetSectionCount(), 1);
        const QPair<int, int> section = labels->red.GetSection(0);
        QVERIFY(section.first < section.second);
        QCOMPARE(section.first, view->GetLensAxis()->PixelToIndex(200.0f));

        // ...and zooms on an ordered lens, the same as dragged forwards.
        zoom(128, 126);
        int first = 0;
        int last = 0;
        view->GetLensDataIndex(first, last);
        QVERIFY(first < last);
        view->ClearZoom();
        zoom(126, 128);
        int forwardFirst = 0;
        int forwardLast = 0;
        view->GetLensDataIndex(forwardFirst, forwardLast);
        QCOMPARE(qMakePair(first, last), qMakePair(forwardFirst, forwardLast));

        // The start edge dragged past the end edge: the lens is rebuilt in
        // order, its regions over the rows between the two ends.
        LensTestDrag(view, TimeAxis::SafeTruncate(view->GetModel().GetLensStartPixel()) + 1, 700);
        view->GetLensDataIndex(first, last);
        QVERIFY(first < last);
        QCOMPARE(first, forwardLast);
        QCOMPARE(view->GetLensAxis()->GetLensStartIndex(), first);
        QCOMPARE(view->GetRegions().lens.first, first);
        QCOMPARE(view->GetRegions().lens.last, last);
    }

    void pixelLabelBandsFollowTheLens()
    {
        PlacedBins<SignalLensPixelPlot> placed;
        QVERIFY(placed.Exposed());
        placed.Zoom(126, 128);
        const QPair<int, int> lens = placed.Lens();
        placed.labels.red.AddSection(lens);
        placed.view.update();
        // The section's 200-odd rows are 100 pixels wide in the lens, in the
        // bottom strip only.
        for (const int x : {425, 470, 515})
            QCOMPARE(Pixel(placed.view, x, 196), kRedBand);
        QVERIFY(Pixel(placed.view, 470, 150) != kRedBand);
    }

    // A key move bins again the lens and the context after it; the context
    // before it keeps its values while its rows per column stay, and the
    // picture is the one a binning of every region draws (after a change of
    // the data, which bins all three again).
    void keyMoveBinsOnlyWhatMoved_data()
    {
        QTest::addColumn<bool>("river");
        QTest::addColumn<int>("key");
        QTest::newRow("pixel, right") << false << int(Qt::Key_Right);
        QTest::newRow("pixel, left") << false << int(Qt::Key_Left);
        QTest::newRow("river, right") << true << int(Qt::Key_Right);
        QTest::newRow("river, left") << true << int(Qt::Key_Left);
    }

    void keyMoveBinsOnlyWhatMoved()
    {
        QFETCH(bool, river);
        QFETCH(int, key);
        PlacedBins<SignalLensPixelPlot> pixel;
        PlacedBins<SignalLensRiverPlot> rivers;
        LensRegionWidget& view = river ? static_cast<LensRegionWidget&>(rivers.view) : pixel.view;
        DataSet& data = river ? *rivers.data : *pixel.data;
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        if (river)
            rivers.Zoom(126, 128);
        else
            pixel.Zoom(126, 128);
        QVERIFY(view.GetRegions().hasLens);
        const int before = view.GetRegionBinnings();
        // A new picture of the same lens bins nothing again.
        view.SetupPlotZoom();
        QCOMPARE(view.GetRegionBinnings() - before, 0);
        // The key moves the lens 20 rows: each region's columns hold other
        // rows (the context before the lens holds 20 more or fewer).
        QTest::keyClick(&view, Qt::Key(key));
        QCOMPARE(view.GetRegionBinnings() - before, 3);
        const QImage moved = view.GetCachedPicture()->toImage();

        data.Touch();
        view.SetupPlotZoom();
        QCOMPARE(view.GetRegionBinnings() - before, 6);
        QCOMPARE(view.GetCachedPicture()->toImage(), moved);
        // The same data given again counts as new data.
        view.SetDataSet(&data);
        QCOMPARE(view.GetRegionBinnings() - before, 9);
    }

    void riverLensColumnsAndSeries()
    {
        PlacedBins<SignalLensRiverPlot> placed;
        SignalLensRiverPlot& view = placed.view;
        view.SetBinSize(2);
        QVERIFY(placed.Exposed());
        placed.Zoom(126, 128);
        const QPair<int, int> lens = placed.Lens();
        // 100 / 8 = 12.5: twelve lens columns 8 pixels wide; the context
        // on either side of the centred lens in columns 2 pixels wide.
        const int context = (TimeAxis::SafeTruncate(view.GetModel().GetLensStartPixel()) - view.GetLeftPadding()) / 2;
        QCOMPARE(view.GetLensPainter().GetCount(), 12);
        QCOMPARE(view.GetLensPainter().GetBinWidth(), 8.0);
        QCOMPARE(view.GetLeftPainter().GetCount(), context);
        QCOMPARE(view.GetLeftPainter().GetBinWidth(), 2.0);
        QCOMPARE(view.GetRightPainter().GetCount(), context);
        // On the ramp: maxima the last row of each column, minima the first,
        // averages their middle; each region over its own rows, every row in
        // the column its pixel on the lens axis falls in.
        const LensRegion* regions[3] = {&view.GetRegions().left, &view.GetRegions().lens, &view.GetRegions().right};
        for (int r = 0; r < 3; ++r) {
            const TemporalDataHelper::BinSeries& series = view.GetRegionSeries(r);
            for (const int b : {0, 5, 11, regions[r]->Columns() - 1}) {
                const QPair<int, int> rows = ColumnRows(view, *regions[r], b);
                QCOMPARE(series.minima[size_t(b)], double(rows.first));
                QCOMPARE(series.maxima[size_t(b)], double(rows.second));
                QCOMPARE(series.averages[size_t(b)], (rows.first + rows.second) / 2.0);
            }
        }
        // Every row: the lens region holds the lens's rows and the last
        // column of the right context ends at the last row.
        QCOMPARE(qMakePair(view.GetRegions().lens.first, view.GetRegions().lens.last), lens);
        QCOMPARE(ColumnRows(view, view.GetRegions().right, context - 1).second, kBinViewRows - 1);
    }

    void riverScalesAndLabelBands()
    {
        PlacedBins<SignalLensRiverPlot> placed;
        placed.data->SetAxisRanges({{0, qMakePair(-50000.0, 150000.0)}});
        SignalLensRiverPlot& view = placed.view;
        view.SetDataAttribute(0);
        QVERIFY(placed.Exposed());
        placed.Zoom(126, 128);
        // The value axis shows the override, the bands the data range, over
        // the same span.
        QCOMPARE(view.GetValueAxis().GetMaximum(), 150000.0f);
        QCOMPARE(view.GetValueAxis().GetMinimum(), -50000.0f);
        for (const RiverBandPainter* band : {&view.GetLeftPainter(), &view.GetLensPainter(), &view.GetRightPainter()}) {
            QCOMPARE(band->GetValueAxis().GetMinimum(), 0.0f);
            QCOMPARE(band->GetValueAxis().GetMaximum(), float(kBinViewRows - 1));
            QCOMPARE(band->GetValueAxis().GetEndPoint().y(), 9.0);
            QCOMPARE(band->GetValueAxis().GetStartPoint().y(), 191.0);
        }
        QCOMPARE(view.GetValueAxis().GetStartPoint().y(), 191.0);

        // On screen a labelled section covers the full height; the export
        // shows the lens outline and no bands.
        placed.labels.red.AddSection(qMakePair(30000, 60000));
        view.update();
        const int x = TimeAxis::SafeTruncate(view.GetLensAxis()->GetStartPoint().x()
                                             + double(view.GetLensAxis()->IndexToPixel(45000)));
        QCOMPARE(Pixel(view, x, 4), kRedBand);
        QImage exported(view.size(), QImage::Format_ARGB32);
        exported.fill(Qt::transparent);
        {
            QPainter painter(&exported);
            view.PaintWidget(painter);
        }
        QCOMPARE(exported.pixelColor(x, 4), QColor(Qt::white));
        QCOMPARE(exported.pixelColor(TimeAxis::SafeTruncate(view.GetModel().GetLensStartPixel()), 100),
                 QColor(Qt::black));
        QCOMPARE(exported.pixelColor(TimeAxis::SafeTruncate(view.GetModel().GetLensEndPixel()), 100),
                 QColor(Qt::black));
    }

    void lensOverOneRow()
    {
        // 10 rows over 860 pixels: a short drag stays on one row.
        BinLabels labels;
        auto data = Ramp(10);
        for (const bool river : {false, true}) {
            std::unique_ptr<LensRegionWidget> view;
            if (river)
                view = std::make_unique<SignalLensRiverPlot>(&labels.collection);
            else
                view = std::make_unique<SignalLensPixelPlot>(&labels.collection);
            view->SetDataSet(data.get());
            view->resize(900, 200);
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view.get()));
            LensTestDrag(view.get(), 300, 302);
            QTest::mousePress(view.get(), Qt::RightButton, Qt::NoModifier, QPoint(301, 30));
            QVERIFY(view->GetContextMenu());
            view->GetContextMenu()->actions().at(1)->trigger();
            view->GetContextMenu()->close();
            int first = 0;
            int last = 0;
            view->GetLensDataIndex(first, last);
            QVERIFY(first > 0);
            QCOMPARE(last, first);
            QVERIFY(view->GetRegions().hasLens);
            QCOMPARE(view->GetRegions().lens.ItemsPerColumn(), 0);
            QVERIFY(!view->grab().toImage().isNull());
        }
    }

    // Missing samples in both lens views over 20 000 rows, without a lens
    // (one region of 860 columns of about 23 rows): a column of nothing but
    // missing samples has no value, in the colour of no value in the pixel
    // lens (never the lowest value's) and a gap in the river lens (no blue,
    // nothing along the bottom of the value span); a column without any
    // value has no range and the river lens draws no river at all.
    void missingSamples_data()
    {
        QTest::addColumn<int>("from"); // the missing rows [from, to), and
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("every"); // every n-th row besides (0: none)
        QTest::newRow("scattered") << 0 << 0 << 5;
        QTest::newRow("in a run") << 8000 << 9000 << 0;
        QTest::newRow("first") << 0 << 500 << 0;
        QTest::newRow("last") << 19500 << 20000 << 0;
        QTest::newRow("a whole column") << 0 << 20000 << 0;
    }
    void missingSamples()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, every);
        const int n = 20000;
        std::vector<double> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            v[size_t(i)] = (i >= from && i < to) || (every > 0 && i % every == 2) ? std::nan("") : double(i % 97);
        auto data = TestSupport::MakeColumnDataSet({"depth"}, {v});
        BinLabels labels;
        SignalLensPixelPlot pixel(&labels.collection);
        SignalLensRiverPlot river(&labels.collection);
        const QColor none = ColorMap::NoValueColor();
        for (LensRegionWidget* view :
             {static_cast<LensRegionWidget*>(&pixel), static_cast<LensRegionWidget*>(&river)}) {
            view->SetDataSet(data.get());
            view->resize(900, 200);
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view));
        }
        // The columns whose rows are all missing, each row placed through
        // the lens axis as a line view draws it.
        auto empty = [&](LensRegionWidget& view) {
            const LensRegion& region = view.GetRegions().left;
            NonLinearAxis* axis = view.GetLensAxis();
            std::vector<int> present(size_t(region.Columns()), 0);
            for (int r = 0; r < n; ++r) {
                const double x = axis->GetStartPoint().x() + double(axis->IndexToPixel(r));
                const int c = std::min(std::max(int(std::floor((x - region.xOffset) / region.columnWidth)), 0),
                                       region.Columns() - 1);
                present[size_t(c)] += std::isnan(v[size_t(r)]) ? 0 : 1;
            }
            std::vector<bool> gaps;
            for (int count : present)
                gaps.push_back(count == 0);
            return gaps;
        };
        const std::vector<bool> pixelGaps = empty(pixel);
        QCOMPARE(int(pixelGaps.size()), 860);
        const QImage pixels = pixel.grab().toImage();
        int gapCount = 0;
        for (int b = 0; b < 860; ++b) {
            const double value = pixel.GetRegionValues(0)[b];
            QCOMPARE(std::isnan(value), bool(pixelGaps[size_t(b)]));
            gapCount += pixelGaps[size_t(b)] ? 1 : 0;
            if (b == 0 || 40 + b >= 897)
                continue; // under the outline
            const QColor shown = pixels.pixelColor(40 + b, 100);
            if (pixelGaps[size_t(b)]) {
                QCOMPARE(shown, none);
            } else {
                QCOMPARE(shown, BinnedPlotPainter::BinColor(value));
            }
        }
        QCOMPARE(gapCount == 0, every > 0);

        const std::vector<bool> riverGaps = empty(river);
        const TemporalDataHelper::BinSeries& series = river.GetRegionSeries(0);
        for (size_t b = 0; b < riverGaps.size(); ++b)
            QCOMPARE(std::isnan(series.maxima[b]), bool(riverGaps[b]));
        const QImage rivers = river.grab().toImage();
        auto blue = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 100; };
        if (from == 0 && to == n) {
            QCOMPARE(river.GetValueAxis().GetMaximum(), 0.0f); // not the largest float
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 900; ++x)
                    QVERIFY2(!blue(rivers.pixel(x, y)), qPrintable(QString("%1,%2").arg(x).arg(y)));
            return;
        }
        // The middle of the longest gap: nothing of the river there.
        size_t first = 0, length = 0;
        for (size_t b = 0; b < riverGaps.size();) {
            size_t e = b;
            while (e < riverGaps.size() && riverGaps[e])
                ++e;
            if (e - b > length) {
                length = e - b;
                first = b;
            }
            b = e + 1;
        }
        if (length < 5)
            return;
        int x = river.GetLeftPadding() + int(first + length / 2);
        if ((x - river.GetLeftPadding()) % 10 == 0)
            ++x; // off the grid's vertical line
        for (int y = 12; y < 192; ++y) {
            if (y >= 186 && y <= 190)
                continue; // the grid's last line and the plot area's outline
            const QRgb c = rivers.pixel(x, y);
            QVERIFY2(!blue(c) && qRed(c) > 150, qPrintable(QString("%1,%2").arg(x).arg(y)));
        }
        QCOMPARE(rivers.pixel(x, 191), qRgb(255, 255, 255));
    }

    void withoutDataOrRows()
    {
        BinLabels labels;
        SignalLensPixelPlot pixel(&labels.collection);
        SignalLensRiverPlot river(&labels.collection);
        auto empty = Ramp(0);
        for (LensRegionWidget* view :
             {static_cast<LensRegionWidget*>(&pixel), static_cast<LensRegionWidget*>(&river)}) {
            view->resize(600, 150);
            view->SetBinSize(3);
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view));
            LensTestDrag(view, 100, 200);
            QTest::keyClick(view, Qt::Key_Right);
            QVERIFY(!view->GetModel().HasLens());
            // Between the grid's lines, every 10 px from the left padding.
            QCOMPARE(view->grab().toImage().pixelColor(view->GetLeftPadding() + 265, 54), QColor(Qt::white));
            view->SetDataSet(empty.get());
            LensTestDrag(view, 100, 200);
            QTest::keyClick(view, Qt::Key_Right);
            QVERIFY(!view->GetModel().HasLens());
            QCOMPARE(view->GetRegions().left.Columns(), (600 - view->GetLeftPadding()) / 3);
            QCOMPARE(view->GetRegions().left.ItemsPerColumn(), 0);
        }
    }
};

KELVORA_TEST_MAIN(TestLensBinViews)
#include "tst_lensbinviews.moc"
