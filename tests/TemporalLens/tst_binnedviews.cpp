// The pixel, two-dimensional pixel and river views of a whole attribute:
// pixel probes on their offscreen pictures (bins, cells, label strips,
// selection, river), labelling through the right-click menu, and the
// density picture.
#include "DataHandler/colormap.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/Widgets/signallensplot.h"
#include "TemporalLens/Visualizers/Widgets/temporalrivervisualiser.h"
#include "TemporalLens/Visualizers/Widgets/timeintensitypixelplot.h"
#include "TemporalLens/Visualizers/Widgets/timeintensityriverplot.h"
#include "TemporalLens/Visualizers/Widgets/timeintensitytwodpixelplot.h"
#include "TemporalLens/Visualizers/binnedplotpainter.h"
#include "TemporalLens/Visualizers/nonlinearaxis.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"
#include "TemporalLens/temporaldatahelper.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "Visualizers/Utilities/plotselection.h"
#include "testmain.h"
#include "testsupport.h"

#include <QApplication>
#include <QFont>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

std::unique_ptr<DataSet> Rows(int count, double (*value)(int))
{
    std::vector<std::vector<double>> columns(2);
    columns[0].resize(size_t(count));
    columns[1].resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        columns[0][size_t(i)] = value(i);
        columns[1][size_t(i)] = -value(i);
    }
    return TestSupport::MakeColumnDataSet({"a", "b"}, std::move(columns));
}

void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, int x, int y = 20)
{
    QMouseEvent event(type, QPointF(x, y), w->mapToGlobal(QPoint(x, y)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void Drag(QWidget* w, int from, int to)
{
    Mouse(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    Mouse(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, (from + to) / 2);
    Mouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
}

QAction* Entry(QMenu* menu, const QString& text)
{
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (QAction* inner = action->menu() ? Entry(action->menu(), text) : nullptr)
            return inner;
    }
    return nullptr;
}

// A colour within a few steps of another (translucent blends round).
bool Near(QRgb a, QRgb b, int tolerance = 3)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QRgb Blend(QRgb over, QRgb under, double opacity)
{
    auto mix = [&](int a, int b) { return int(std::lround(a * opacity + b * (1.0 - opacity))); };
    return qRgb(mix(qRed(over), qRed(under)), mix(qGreen(over), qGreen(under)), mix(qBlue(over), qBlue(under)));
}

QString Describe(QRgb c)
{
    return QString("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// The reference the views' columns are checked against: each row put, one
// by one, in the column of columnWidth pixels from x0 in which a line over
// the axis draws it (rows drawn right of the last column in the last one),
// and reduced there; a column no row falls in repeats the column before.
// Of the values present: a column whose rows are all missing has no value
// (NaN).
std::vector<double> ReferenceColumns(const DataSet& data, TimeAxis& axis, int columns, int x0, int columnWidth,
                                     TemporalDataHelper::Intensity_Functions function)
{
    std::vector<std::vector<double>> rows(static_cast<size_t>(columns));
    std::vector<int> counts(static_cast<size_t>(columns), 0);
    for (int r = 0; r < data.GetItemCount(); ++r) {
        const double x = axis.GetStartPoint().x() + double(axis.IndexToPixel(r));
        const int c = std::min(std::max(int(std::floor((x - x0) / columnWidth)), 0), columns - 1);
        ++counts[size_t(c)];
        if (!std::isnan(data.GetItem(r)->GetValue(0)))
            rows[size_t(c)].push_back(data.GetItem(r)->GetValue(0));
    }
    std::vector<double> values(static_cast<size_t>(columns), 0.0);
    for (int c = 0; c < columns; ++c) {
        const std::vector<double>& own = rows[size_t(c)];
        if (counts[size_t(c)] == 0) {
            values[size_t(c)] = c > 0 ? values[size_t(c) - 1] : 0.0;
            continue;
        }
        if (own.empty()) {
            values[size_t(c)] = std::nan("");
            continue;
        }
        double v = own.front();
        double sum = 0.0;
        for (double x : own) {
            v = function == TemporalDataHelper::Maximum ? std::max(v, x) : std::min(v, x);
            sum += x;
        }
        values[size_t(c)] = function == TemporalDataHelper::Average ? sum / double(own.size()) : v;
    }
    return values;
}

struct Labels
{
    StudyLabelInstance red{QColor(255, 0, 0), "label1"};
    StudyLabelInstance green{QColor(0, 255, 0), "label2"};
    StudyLabelCollection collection;
    Labels()
    {
        collection.AddLabel(&red);
        collection.AddLabel(&green);
    }
};

} // namespace

class TestBinnedViews : public QObject
{
    Q_OBJECT

private slots:
    void colourLookUpsClamp()
    {
        using namespace BinnedPlotPainter;
        QCOMPARE(BinColor(2.5), BinColor(1.0));
        QCOMPARE(BinColor(-0.5), BinColor(0.0));
        // No value has a colour of its own, not that of the lowest value.
        QCOMPARE(BinColor(std::nan("")).rgb(), ColorMap::NoValueColor().rgb());
        QVERIFY(BinColor(std::nan("")) != BinColor(0.0));
        QCOMPARE(DensityColor(std::nan("")), ColorMap::NoValueColor().rgb());
        QCOMPARE(DensityColor(3.0), DensityColor(1.0));
        QVERIFY(Near(BinColor(0.0).rgb(), qRgb(255, 255, 0)));                       // yellow at 0
        QVERIFY(qBlue(BinColor(1.0).rgb()) > 200 && qRed(BinColor(1.0).rgb()) < 30); // blue at 1
    }

    // 941 px, padding 40, bin size 3: 300 bins, the last at x = 937..939;
    // pixel 940 stays white. Every row is in the bin a line over the view's
    // axis (40 .. 941) draws it in, about 100 rows each.
    void pixelPlotBinColumns_data()
    {
        QTest::addColumn<int>("function");
        QTest::newRow("Maximum") << 0;
        QTest::newRow("Minimum") << 1;
        QTest::newRow("Average") << 2;
    }
    void pixelPlotBinColumns()
    {
        QFETCH(int, function);
        auto data = Rows(30000, [](int i) { return double(i / 100) * 2.0 + (i % 100 == 7 ? 50.0 : 0.0); });
        Labels labels;
        TimeIntensityPixelPlot plot(&labels.collection);
        plot.resize(941, 60);
        plot.SetDataSet(data.get());
        plot.SetBinSize(3);
        plot.SetIntensityFunction(function);
        QCOMPARE(plot.GetBinCount(), 300);
        std::vector<double> expected =
            ReferenceColumns(*data, *plot.GetTimeAxis(), 300, 40, 3, TemporalDataHelper::Intensity_Functions(function));
        TemporalDataHelper::NormalizeValues(expected.data(), 300);
        for (int b = 0; b < 300; ++b)
            QVERIFY2(qAbs(plot.GetBins()[b] - expected[size_t(b)]) < 1e-12, qPrintable(QString("bin %1").arg(b)));
        const QImage cache = plot.GetCache()->toImage();
        for (int b : {0, 1, 150, 299}) {
            for (int x = 40 + 3 * b; x < 40 + 3 * b + 3; ++x) {
                const QRgb pixel = cache.pixel(x, 25);
                QVERIFY2(pixel == BinnedPlotPainter::BinColor(plot.GetBins()[b]).rgb(),
                         qPrintable(QString("bin %1 x %2 %3").arg(b).arg(x).arg(Describe(pixel))));
            }
        }
        QCOMPARE(cache.pixel(940, 25), qRgb(255, 255, 255));
        QCOMPARE(cache.pixel(600, 55), qRgb(255, 255, 255)); // label strip, no section
    }

    // 3 000 rows in a 900 px view: every row is drawn, in the column a line
    // over the view's axis draws it in: the spike at row 1000 where the line
    // has it (within the pixel of a line view of the same width, such as the
    // Signal Lens), the last row in the last column.
    void everyRowWhereTheLineDrawsIt()
    {
        auto data = Rows(3000, [](int i) { return i == 1000 || i == 2999 ? 100.0 : 0.0; });
        Labels labels;
        TimeIntensityPixelPlot pixel(&labels.collection);
        TimeIntensityRiverPlot river(&labels.collection);
        TimeIntensityTwoDPixelPlot cells(&labels.collection);
        TemporalRiverVisualiser density;
        SignalLensPlot lens(&labels.collection);
        for (QWidget* view : std::initializer_list<QWidget*>{&pixel, &river, &cells, &density, &lens})
            view->resize(900, 200);
        pixel.SetDataSet(data.get());
        river.SetDataSet(data.get());
        cells.SetDataSet(data.get());
        density.SetDataSet(data.get());
        lens.SetDataSet(data.get());
        const auto column = [](LabelledBinPlot& view, int row) {
            TimeAxis* axis = view.GetTimeAxis();
            const double x = axis->GetStartPoint().x() + double(axis->IndexToPixel(row));
            return std::min(int(x) - view.GetLeftPadding(), 900 - view.GetLeftPadding() - 1);
        };

        const int spike = column(pixel, 1000);
        const int last = 900 - pixel.GetLeftPadding() - 1;
        QCOMPARE(column(pixel, 2999), last);
        for (int b = 0; b < pixel.GetBinCount(); ++b)
            QCOMPARE(pixel.GetBins()[b], b == spike || b == last ? 1.0 : 0.0);

        const TemporalDataHelper::BinSeries& series = river.GetSeries();
        for (int b = 0; b < river.GetBinCount(); ++b)
            QCOMPARE(series.maxima[size_t(b)], b == column(river, 1000) || b == column(river, 2999) ? 100.0 : 0.0);
        // The river's spike within a pixel of the Signal Lens's, whose axis
        // ends 5 px short of the edge.
        NonLinearAxis* line = lens.GetModel().GetAxis();
        QVERIFY(line);
        const double lineX = line->GetStartPoint().x() + double(line->IndexToPixel(1000));
        QVERIFY2(std::abs(lineX - double(river.GetLeftPadding() + column(river, 1000))) <= 2.0,
                 qPrintable(QString::number(lineX)));

        // The 2-D plot's column of the spike holds a cell of the spike's row
        // alone (its minimum is the spike); a column of zeros none.
        const auto highCells = [&cells](int x) {
            int high = 0;
            for (int y = 0; y < cells.GetYBins(); ++y)
                high += cells.GetGrid()[x][y] > 0.5 ? 1 : 0;
            return high;
        };
        QVERIFY(highCells(column(cells, 1000)) > 0);
        QCOMPARE(highCells(column(cells, 500)), 0);

        // The density picture's column of x = 0 .. its width.
        const int densityColumn = int(900.0f * 1000.0f / 2999.0f);
        QVERIFY(density.GetGrid()[densityColumn][199] > 0.0);
        QVERIFY(density.GetGrid()[899][199] > 0.0);
    }

    // Nine levels of equal length: nine colours of bins.
    void nineLevelsNineBands()
    {
        auto data = Rows(3000, [](int i) { return double(i * 9 / 3000); });
        Labels labels;
        TimeIntensityPixelPlot plot(&labels.collection);
        plot.resize(900, 60);
        plot.SetDataSet(data.get());
        const QImage cache = plot.GetCache()->toImage();
        QSet<QRgb> colours;
        for (int x = plot.GetLeftPadding() + 1; x < 898; ++x)
            colours.insert(cache.pixel(x, 25));
        QCOMPARE(colours.size(), 9);
    }

    void pixelPlotLabelStripAndSelection()
    {
        auto data = Rows(30000, [](int i) { return double(i); });
        Labels labels;
        labels.red.AddSection({0, 15000}); // x 40 .. 40 + 900 * 15000 / 29999
        TimeIntensityPixelPlot plot(&labels.collection);
        plot.resize(940, 60);
        plot.SetDataSet(data.get());
        const QImage cache = plot.GetCache()->toImage();
        const QRgb once = Blend(qRgb(255, 0, 0), qRgb(255, 255, 255), 0.2);
        QVERIFY2(Near(cache.pixel(400, 55), once), qPrintable(Describe(cache.pixel(400, 55))));
        QCOMPARE(cache.pixel(600, 55), qRgb(255, 255, 255));
        QVERIFY(cache.pixel(400, 45) != cache.pixel(400, 55)); // bins stop above the strip

        // On screen the band comes again over the cache, and the dragged
        // range is yellow at 0.4 over the bins.
        Drag(&plot, 10, 300);
        QCOMPARE(plot.GetSelection().GetStart(), 40.0); // raised to the padding
        QCOMPARE(plot.GetSelection().GetEnd(), 300.0);
        const QImage shown = plot.grab().toImage();
        QVERIFY(Near(shown.pixel(400, 55), Blend(qRgb(255, 0, 0), once, 0.2)));
        QVERIFY2(Near(shown.pixel(150, 20), Blend(qRgb(255, 255, 0), cache.pixel(150, 20), 0.4)),
                 qPrintable(Describe(shown.pixel(150, 20))));
        QCOMPARE(shown.pixel(500, 20), cache.pixel(500, 20));
    }

    void labellingThroughTheMenu_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("left to right") << 100 << 400;
        QTest::newRow("right to left: ordered") << 400 << 100;
    }
    void labellingThroughTheMenu()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        auto data = Rows(9001, [](int i) { return double(i % 17); });
        Labels labels;
        TimeIntensityPixelPlot plot(&labels.collection);
        plot.resize(940, 60);
        plot.SetDataSet(data.get());
        Drag(&plot, from, to);
        Mouse(&plot, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, 50);
        QMenu* menu = plot.GetContextMenu();
        QVERIFY(menu);
        QVERIFY(Entry(menu, "Label Section"));
        QAction* green = Entry(menu, "label2");
        QVERIFY(green);
        QCOMPARE(green->icon().pixmap(10, 10).toImage().pixel(5, 5), qRgb(0, 255, 0));
        green->trigger();
        QCOMPARE(labels.green.GetSectionCount(), 1);
        QCOMPARE(labels.red.GetSectionCount(), 0);
        // Row under x: 9000 * (x - 40) / 900.
        QCOMPARE(labels.green.GetSection(0), qMakePair(600, 3600));
        QVERIFY(!plot.GetSelection().IsValid()); // cleared
        menu->close();
    }

    void noMenuWithoutASelection()
    {
        auto data = Rows(9001, [](int i) { return double(i % 17); });
        Labels labels;
        TimeIntensityTwoDPixelPlot plot(&labels.collection);
        plot.resize(940, 60);
        plot.SetDataSet(data.get());
        Mouse(&plot, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, 300);
        QVERIFY(!plot.GetContextMenu());
        Drag(&plot, 500, 200);
        Mouse(&plot, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, 300);
        QAction* red = Entry(plot.GetContextMenu(), "label1");
        QVERIFY(red);
        red->trigger();
        QCOMPARE(labels.red.GetSection(0), qMakePair(1600, 4600));
        plot.GetContextMenu()->close();
    }

    // Height 200: 63 rows of cells (y = 0 .. 188); row 189 and the label
    // strip hold none. Time runs down each column: the 2 000 rows of a
    // column (those a line over the axis draws there) cut into 63 cells of
    // 31 or 32 rows.
    void twoDimensionalCells()
    {
        // Rows decrease, so each cell's minimum is its last row.
        auto data = Rows(100000, [](int i) { return 100000.0 - i; });
        Labels labels;
        TimeIntensityTwoDPixelPlot plot(&labels.collection);
        plot.resize(240, 200);
        plot.SetDataSet(data.get());
        plot.SetBinSize(4);
        QCOMPARE(plot.GetXBins(), 50);
        QCOMPARE(plot.GetYBins(), 63);
        // The last row of cell (x, y): x * 2000 + floor((y + 1) * 2000 / 63) - 1;
        // minima scaled over the columns but the last 20.
        const auto lastRow = [](int x, int y) { return x * 2000 + (y + 1) * 2000 / 63 - 1; };
        const double lowest = 100000.0 - lastRow(29, 62);
        const double highest = 100000.0 - lastRow(0, 0);
        const auto scaled = [&](int x, int y) { return (100000.0 - lastRow(x, y) - lowest) / (highest - lowest); };
        QCOMPARE(plot.GetGrid()[7][30], scaled(7, 30));
        QCOMPARE(plot.GetGrid()[49][62], scaled(49, 62));
        const QImage cache = plot.GetCache()->toImage();
        for (const QPoint cell : {QPoint(0, 0), QPoint(7, 30), QPoint(49, 62)}) {
            // Clear of the antialiased outline at x = 40, x = 238 and y = 0.
            for (int dy = 1; dy < 3; ++dy) {
                const QRgb pixel = cache.pixel(40 + 4 * cell.x() + (cell.x() == 49 ? 0 : 2), 3 * cell.y() + dy);
                QVERIFY2(pixel == BinnedPlotPainter::BinColor(scaled(cell.x(), cell.y())).rgb(),
                         qPrintable(QString("cell %1,%2 %3").arg(cell.x()).arg(cell.y()).arg(Describe(pixel))));
            }
        }
        QCOMPARE(cache.pixel(100, 189), qRgb(255, 255, 255));
        QCOMPARE(cache.pixel(100, 195), qRgb(255, 255, 255));

        // Another intensity function recomputes the same grid.
        const double before = plot.GetGrid()[3][3];
        plot.SetIntensityFunction(TemporalDataHelper::Average);
        QCOMPARE(plot.GetGrid()[3][3], before);
    }

    // 900 x 200, padding 40, bin size 2: 430 bins; value axis from y 191
    // (bottom) to y 9.
    void riverPlot()
    {
        auto data = Rows(43000, [](int i) { return i % 2 ? 1.0 : -1.0; });
        Labels labels;
        labels.green.AddSection({21500, 32250});
        TimeIntensityRiverPlot plot(&labels.collection);
        // Numbers and name small enough for the least room: 100 rows a bin.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(6);
        plot.setFont(font);
        plot.resize(900, 200);
        plot.SetDataSet(data.get());
        plot.SetDataAttribute(0);
        QApplication::sendPostedEvents(); // resize of the hidden widget
        plot.grab();
        plot.SetBinSize(2);
        QCOMPARE(plot.GetLeftPadding(), 40);
        QCOMPARE(plot.GetBinCount(), 430);
        QCOMPARE(plot.GetValueAxis()->GetStartPoint(), QPointF(40, 191));
        QCOMPARE(plot.GetValueAxis()->GetEndPoint(), QPointF(40, 9));
        QCOMPARE(plot.GetValueAxis()->GetLabel(), QString("a"));
        const TemporalDataHelper::BinSeries& series = plot.GetSeries();
        QCOMPARE(series.maxima[100], 1.0);
        QCOMPARE(series.minima[100], -1.0);
        QCOMPARE(series.averages[100], 0.0);
        // Between maximum and minimum the river is blue; above and below
        // it white; the average's black line crosses the middle (y 100).
        const QImage cache = plot.GetCache()->toImage();
        QCOMPARE(cache.pixel(245, 55), qRgb(0, 0, 255));
        QCOMPARE(cache.pixel(245, 146), qRgb(0, 0, 255));
        QVERIFY(qBlue(cache.pixel(245, 100)) < 200);
        // The labelled section covers the whole height on screen, not in
        // the cache.
        const QImage shown = plot.grab().toImage();
        const int x = 40 + int(860.0f * 21500.0f / 42999.0f) + 5;
        QVERIFY2(Near(shown.pixel(x, 3), Blend(qRgb(0, 255, 0), cache.pixel(x, 3), 0.2)),
                 qPrintable(Describe(shown.pixel(x, 3))));
        QVERIFY(Near(shown.pixel(x, 120), Blend(qRgb(0, 255, 0), qRgb(0, 0, 255), 0.2)));
        QCOMPARE(shown.pixel(100, 120), cache.pixel(100, 120));

        // The other attribute, scaled to its own range.
        plot.SetDataAttribute(1);
        QCOMPARE(plot.GetValueAxis()->GetLabel(), QString("b"));
        QCOMPARE(plot.GetSeries().maxima[0], 1.0);
    }

    void riverPlotKeepsToTheAxisOverride()
    {
        auto data = Rows(4000, [](int i) { return double(i % 10); });
        data->SetAxisRanges({{0, qMakePair(0.0, 100.0)}});
        Labels labels;
        TimeIntensityRiverPlot plot(&labels.collection);
        plot.resize(440, 200);
        plot.SetDataSet(data.get());
        plot.grab();
        QCOMPARE(plot.GetValueAxis()->GetMinimum(), 0.0f);
        QCOMPARE(plot.GetValueAxis()->GetMaximum(), 100.0f);
        const QImage cache = plot.GetCache()->toImage();
        // Values 0..9 of 0..100 fill only the bottom tenth of the 182 px
        // (between two lines of the grid, which starts at the padding).
        const int x = plot.GetLeftPadding() + 165;
        QCOMPARE(cache.pixel(x, 185), qRgb(0, 0, 255));
        QCOMPARE(cache.pixel(x, 120), qRgb(255, 255, 255));
    }

    // The river outline drawn in strips against one drawPolygon of it, on
    // a background with the grid's translucent lines: every pixel the same.
    // Columns of 1 and 4 pixels, outlines starting on and off a strip
    // boundary, zigzags over the whole height (many edges in every row),
    // outlines that cross themselves or leave the picture, translucent.
    void riverOutlineInStrips_data()
    {
        QTest::addColumn<int>("columnWidth");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("xOffset");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<bool>("crossing");
        QTest::addColumn<double>("opacity");
        QTest::newRow("zigzag, 1-px columns") << 1 << 960 << 1000 << 9.0 << 191.0 << false << 1.0;
        QTest::newRow("zigzag, 4-px columns") << 4 << 25 << 945 << 9.0 << 191.0 << false << 1.0;
        QTest::newRow("wide, off a strip edge") << 4 << 460 << 37 << 9.0 << 191.0 << false << 1.0;
        QTest::newRow("narrow band") << 1 << 1800 << 41 << 95.0 << 105.0 << false << 1.0;
        QTest::newRow("crossing itself") << 1 << 700 << 300 << 0.0 << 200.0 << true << 1.0;
        QTest::newRow("leaving the picture") << 2 << 900 << 250 << -300.0 << 500.0 << true << 1.0;
        QTest::newRow("translucent lens") << 4 << 120 << 1003 << 9.0 << 191.0 << false << double(0.2f);
        QTest::newRow("short") << 1 << 30 << 600 << 9.0 << 191.0 << false << 1.0;
    }

    void riverOutlineInStrips()
    {
        QFETCH(int, columnWidth);
        QFETCH(int, count);
        QFETCH(int, xOffset);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(bool, crossing);
        QFETCH(double, opacity);
        // Maxima near the top and minima near the bottom of the band (or
        // anywhere in it when the outline may cross), from a fixed sequence.
        quint32 seed = 12345u;
        auto next = [&seed](double from, double to) {
            seed = seed * 1664525u + 1013904223u;
            return from + (to - from) * double(seed >> 8) / double(1u << 24);
        };
        const double middle = (low + high) / 2.0;
        std::vector<double> maxima(size_t(count), 0.0);
        std::vector<double> minima(size_t(count), 0.0);
        for (size_t b = 0; b < maxima.size(); ++b) {
            maxima[b] = crossing ? next(low, high) : next(low, middle);
            minima[b] = crossing ? next(low, high) : next(middle, high);
        }
        QPolygonF outline;
        for (int b = 0; b < count; ++b)
            outline << QPointF(xOffset + b * columnWidth, maxima[size_t(b)]);
        for (int b = count - 1; b >= 0; --b)
            outline << QPointF(xOffset + b * columnWidth, minima[size_t(b)]);
        auto draw = [&](bool inStrips) {
            QImage image(2000, 200, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            BinnedPlotPainter::PaintGrid(painter, 40, 40.0, 1995.0, 9.0, 191.0, 200);
            painter.setOpacity(opacity);
            painter.setPen(QPen(Qt::black));
            painter.setBrush(QBrush(Qt::blue));
            if (inStrips)
                BinnedPlotPainter::DrawRiverOutline(painter, outline);
            else
                painter.drawPolygon(outline);
            // The painter is left as it was found: the next shape is not
            // clipped to the last strip.
            painter.setOpacity(1.0);
            painter.drawLine(QPointF(0.0, 1.0), QPointF(1999.0, 1.0));
            return image;
        };
        const QImage plain = draw(false);
        const QImage striped = draw(true);
        QCOMPARE(striped.size(), plain.size());
        int differing = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                differing += striped.pixel(x, y) != plain.pixel(x, y) ? 1 : 0;
        QCOMPARE(differing, 0);
    }

    // 600 x 500 over 1 200 000 rows: 600 columns of 2000 rows, 500 bands;
    // a column of one value lights one pixel, low values at the top.
    void densityPicture()
    {
        auto data = Rows(1200000, [](int i) { return double(i / 2000); });
        TemporalRiverVisualiser river;
        river.resize(600, 500);
        river.SetDataSet(data.get());
        river.SetDataAttribute(0);
        QCOMPARE(river.GetXSize(), 600);
        QCOMPARE(river.GetYSize(), 500);
        const QImage& picture = river.GetPicture();
        QCOMPARE(picture.size(), QSize(600, 500));
        for (int x : {0, 300, 599}) {
            int lit = 0, where = -1;
            for (int y = 0; y < 500; ++y) {
                if (picture.pixel(x, y) != qRgb(255, 255, 255)) {
                    ++lit;
                    where = y;
                }
            }
            QCOMPARE(lit, 1);
            // Band of value x: trunc(x / (599 / 500)), the top value in band 499.
            QCOMPARE(where, std::min(int(double(x) / (599.0 / 500.0)), 499));
        }
        QCOMPARE(picture.pixel(0, 0), BinnedPlotPainter::DensityColor(1.0));
        const QImage shown = river.grab().toImage();
        QCOMPARE(shown.pixel(300, int(300 / 1.198)), picture.pixel(300, int(300 / 1.198)));

        // The padding shortens the picture, column 0 stays at x = 0.
        river.SetLeftPlotPadding(100);
        QCOMPARE(river.GetXSize(), 500);
        QCOMPARE(river.GetPicture().width(), 500);
    }

    // The four views stacked in one window on the example recording, as a
    // host shows them: each has a picture with colour in it.
    void exampleRecording()
    {
        auto data = TestSupport::ExampleDataSet();
        QVERIFY(data);
        data->ComputeMinMax(); // as the main window does after an import
        Labels labels;
        labels.red.AddSection({data->GetItemCount() / 4, data->GetItemCount() / 3});
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* pixel = new TimeIntensityPixelPlot(&labels.collection);
        auto* cells = new TimeIntensityTwoDPixelPlot(&labels.collection);
        auto* river = new TimeIntensityRiverPlot(&labels.collection);
        auto* density = new TemporalRiverVisualiser();
        pixel->setMinimumHeight(60);
        cells->setMinimumHeight(150);
        river->setMinimumHeight(200);
        density->setMinimumHeight(250);
        for (QWidget* view : std::initializer_list<QWidget*>{pixel, cells, river, density})
            layout->addWidget(view);
        window.resize(1100, 800);
        pixel->SetDataSet(data.get());
        cells->SetDataSet(data.get());
        river->SetDataSet(data.get());
        density->SetDataSet(data.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        pixel->SetBinSize(2);
        river->SetBinSize(4);
        const QImage shot = window.grab().toImage();
        // Some pixel of each view has colour (not white, grey or black).
        auto coloured = [&](QWidget* view) {
            const QRect area(view->mapTo(&window, QPoint(0, 0)), view->size());
            for (int y = area.top(); y <= area.bottom(); y += 2)
                for (int x = area.left(); x <= area.right(); x += 2) {
                    const QRgb c = shot.pixel(x, y);
                    if (!(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)))
                        return true;
                }
            return false;
        };
        QVERIFY(coloured(pixel));
        QVERIFY(coloured(cells));
        QVERIFY(coloured(river));
        QVERIFY(!density->GetPicture().isNull());
        if (qEnvironmentVariableIsSet("KELVORA_SCREENSHOTS")) // to look at by hand
            shot.save(qEnvironmentVariable("KELVORA_SCREENSHOTS") + "/binned-views.png");
    }

    // Missing samples in 3 000 rows over 300 columns of about ten rows: a
    // column of nothing but missing samples has no value, in the colour of
    // no value (never the lowest value's) in the pixel, 2-D pixel and density
    // pictures and a gap in the river and its lines (no line along the axis
    // bottom); a column with some is of the values present. A column
    // without any value has no range: the river plot says so.
    void missingSamples_data()
    {
        QTest::addColumn<int>("from"); // the missing rows [from, to), and
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("every"); // every n-th row besides (0: none)
        QTest::newRow("scattered") << 0 << 0 << 7;
        QTest::newRow("in a run") << 1200 << 1500 << 0;
        QTest::newRow("first") << 0 << 150 << 0;
        QTest::newRow("last") << 2850 << 3000 << 0;
        QTest::newRow("a whole column") << 0 << 3000 << 0;
    }
    void missingSamples()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, every);
        const int n = 3000;
        std::vector<double> values(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const bool missing = (i >= from && i < to) || (every > 0 && i % every == 3);
            values[size_t(i)] = missing ? std::nan("") : double((i * 37) % 101);
        }
        auto data = TestSupport::MakeColumnDataSet({"a"}, {values});
        const bool none = from == 0 && to == n;
        Labels labels;
        const QRgb noValue = ColorMap::NoValueColor().rgb();

        // Pixel plot: maxima of the values present, scaled over the columns
        // that have one.
        TimeIntensityPixelPlot pixel(&labels.collection);
        pixel.resize(340, 60);
        pixel.SetDataSet(data.get());
        QCOMPARE(pixel.GetBinCount(), 300);
        std::vector<double> expected =
            ReferenceColumns(*data, *pixel.GetTimeAxis(), 300, 40, 1, TemporalDataHelper::Maximum);
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        for (double v : expected)
            if (!std::isnan(v)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        const QImage pixels = pixel.GetCache()->toImage();
        std::vector<int> gaps;
        for (int b = 0; b < 300; ++b) {
            const double want = std::isnan(expected[size_t(b)]) ? std::nan("") : (expected[size_t(b)] - lo) / (hi - lo);
            const double got = pixel.GetBins()[b];
            QVERIFY2(std::isnan(want) ? std::isnan(got) : qAbs(got - want) < 1e-12,
                     qPrintable(QString("bin %1").arg(b)));
            const QRgb shown = pixels.pixel(40 + b, 25);
            if (std::isnan(want)) {
                gaps.push_back(b);
                QVERIFY2(shown == noValue, qPrintable(QString("bin %1 %2").arg(b).arg(Describe(shown))));
                QVERIFY(shown != BinnedPlotPainter::BinColor(0.0).rgb());
            } else {
                QCOMPARE(shown, BinnedPlotPainter::BinColor(want).rgb());
            }
        }
        // The layouts give columns without a value exactly where a run is.
        QCOMPARE(gaps.empty(), every > 0);

        // 2-D pixel plot: every cell of such a column has no value; no cell
        // of a column without missing samples.
        TimeIntensityTwoDPixelPlot cells(&labels.collection);
        cells.resize(340, 40);
        cells.SetDataSet(data.get());
        QCOMPARE(cells.GetXBins(), 300);
        const QImage cellPixels = cells.GetCache()->toImage();
        for (int b : gaps) {
            for (int y = 0; y < cells.GetYBins(); ++y)
                QVERIFY2(std::isnan(cells.GetGrid()[b][y]), qPrintable(QString("cell %1,%2").arg(b).arg(y)));
            if (b > 0 && 40 + b < 337) // clear of the outline
                QCOMPARE(cellPixels.pixel(40 + b, 4), noValue);
        }

        // Density picture: a column of no value in its own colour, top to
        // bottom; other columns count their values.
        TemporalRiverVisualiser density;
        density.resize(300, 50);
        density.SetDataSet(data.get());
        const QImage picture = density.GetPicture();
        for (int x = 0; x < 300; ++x) {
            bool lit = false;
            bool allNone = true;
            for (int y = 0; y < 50; ++y) {
                lit = lit || (picture.pixel(x, y) != qRgb(255, 255, 255) && picture.pixel(x, y) != noValue);
                allNone = allNone && picture.pixel(x, y) == noValue;
            }
            QVERIFY2(lit != allNone, qPrintable(QString("density column %1").arg(x)));
        }

        // River plot: the same columns are gaps of the three series and of
        // the picture.
        TimeIntensityRiverPlot river(&labels.collection);
        river.resize(340, 200);
        river.SetDataSet(data.get());
        QApplication::sendPostedEvents();
        river.grab();
        QCOMPARE(river.HasValues(), !none);
        const QImage riverPixels = river.GetCache()->toImage();
        auto blue = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 100; };
        if (none) {
            // No range: no axis of the largest float, no river at all.
            QCOMPARE(river.GetValueAxis()->GetMinimum(), 0.0f);
            QCOMPARE(river.GetValueAxis()->GetMaximum(), 0.0f);
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 340; ++x)
                    QVERIFY2(!blue(riverPixels.pixel(x, y)), qPrintable(QString("%1,%2").arg(x).arg(y)));
            return;
        }
        const int padding = river.GetLeftPadding();
        const std::vector<double> riverExpected = ReferenceColumns(*data, *river.GetTimeAxis(), river.GetBinCount(),
                                                                   padding, 1, TemporalDataHelper::Maximum);
        for (int b = 0; b < river.GetBinCount(); ++b)
            QCOMPARE(std::isnan(river.GetSeries().maxima[size_t(b)]), std::isnan(riverExpected[size_t(b)]));
        // In the middle of the longest gap nothing of the river: no blue, no
        // black line, none along the axis bottom (y = 191).
        int bestFirst = -1, bestLength = 0;
        for (int b = 0; b < river.GetBinCount();) {
            int e = b;
            while (e < river.GetBinCount() && std::isnan(riverExpected[size_t(e)]))
                ++e;
            if (e - b > bestLength) {
                bestLength = e - b;
                bestFirst = b;
            }
            b = e + 1;
        }
        if (bestLength < 5)
            return;
        int x = padding + bestFirst + bestLength / 2;
        if ((x - padding) % 10 == 0)
            ++x; // off the grid's vertical line
        for (int y = 12; y < 192; ++y) {
            if (y >= 186 && y <= 190)
                continue; // the grid's last line and the plot area's outline
            const QRgb c = riverPixels.pixel(x, y);
            QVERIFY2(!blue(c) && qRed(c) > 150, qPrintable(QString("%1,%2 %3").arg(x).arg(y).arg(Describe(c))));
        }
        QCOMPARE(riverPixels.pixel(x, 191), qRgb(255, 255, 255));
    }

    void withoutDataNothingIsDrawn()
    {
        Labels labels;
        TimeIntensityPixelPlot pixel(&labels.collection);
        pixel.resize(300, 50);
        pixel.SetBinSize(2);
        pixel.SetDataAttribute(1);
        QVERIFY(!pixel.GetCache());
        QCOMPARE(pixel.GetBinSize(), 2);
        TimeIntensityRiverPlot river(&labels.collection);
        river.SetBinSize(3);
        QVERIFY(!river.GetCache());
        TemporalRiverVisualiser density;
        density.SetDataAttribute(2);
        QVERIFY(density.GetPicture().isNull());
    }

    // Fewer rows than bins: each row in the bin the line draws it in, and a
    // bin between two rows shows the row before it (the line passes there
    // from it on); 9 rows over 20 bins (axis 40 .. 60, 2.5 px per row).
    void fewRowsEachInItsBin()
    {
        auto data = Rows(9, [](int i) { return double(i); });
        Labels labels;
        TimeIntensityPixelPlot plot(&labels.collection);
        plot.resize(60, 40);
        plot.SetDataSet(data.get());
        QCOMPARE(plot.GetBinCount(), 20);
        // Row r at x = 40 + 2.5 r: bins 0, 2, 5, 7, 10, 12, 15, 17 and the
        // last row (x = 60) in the last bin.
        const std::vector<double> rows = {0, 0, 1, 1, 1, 2, 2, 3, 3, 3, 4, 4, 5, 5, 5, 6, 6, 7, 7, 8};
        for (int b = 0; b < 20; ++b)
            QCOMPARE(plot.GetBins()[b], rows[size_t(b)] / 8.0);
        QCOMPARE(plot.GetCache()->toImage().pixel(41, 10), BinnedPlotPainter::BinColor(0.0).rgb());
    }
};

KELVORA_TEST_MAIN(TestBinnedViews)
#include "tst_binnedviews.moc"
