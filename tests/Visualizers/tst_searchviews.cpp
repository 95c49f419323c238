/*
 * Sends hand-made mouse events to the match-score strips, heat maps and line overlays, then reads
 * back removed positions, per-pixel values and painted colours. Scores and centre flags are filled
 * in by hand, and the strips keep a 40-pixel left margin, so the column under a pixel can be
 * worked out from the widget's width. Before a test a fresh data set is made and queued dialog
 * answers are dropped; afterwards no answer may be left over. A test whose drag opens a dialog
 * must therefore push its handler before the drag, and the checks on the dialog run inside that
 * handler.
 */
#include "Common/Widgets/modalseam.h"
#include "DataHandler/colormap.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "DataMiningTools/TemplateMatcher/templatematcher.h"
#include "Visualizers/HeatMap/Widgets/heatmapviz.h"
#include "Visualizers/HeatMap/Widgets/labellinegraphwidget.h"
#include "Visualizers/HeatMap/Widgets/thresholdmap.h"
#include "Visualizers/HeatMap/Widgets/thresholdmapdistribution.h"
#include "Visualizers/HeatMap/Widgets/twodimensionalheatmapviz.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/oldamplitudeline.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/Widgets/oldmultiplelineplotwidget.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/Widgets/selectionmultiplelineplotwidget.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/thresholdlinegraphwidget.h"
#include "Visualizers/TimeIntensityGraph/numbermargin.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "Visualizers/Utilities/mouseselectionmanager.h"
#include "templatebuilder.h"
#include "testmain.h"
#include "testsupport.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <vector>

namespace {

// A match-score matrix made with new[], freed with the engine's helper.
struct Matrix
{
    float** cells = nullptr;
    int rows = 0;
    int columns = 0;
    Matrix(int r, int c, float value = 0.0f)
        : rows(r)
        , columns(c)
    {
        cells = new float*[size_t(r)];
        for (int i = 0; i < r; ++i) {
            cells[i] = new float[size_t(c)];
            std::fill(cells[i], cells[i] + c, value);
        }
    }
    // The row count goes along because each row is an allocation of its own.
    ~Matrix() { TemplateMatcher::FreeResults(cells, rows); }
};

// Flags marking match centres, one row of bools per matrix row, false until a test sets them. Owns
// its arrays; only the row count is stored, as freeing needs no column count.
struct Centres
{
    bool** cells = nullptr;
    int rows = 0;
    Centres(int r, int c)
        : rows(r)
    {
        cells = new bool*[size_t(r)];
        for (int i = 0; i < r; ++i)
            cells[i] = new bool[size_t(c)]();
    }
    ~Centres()
    {
        // The rows go first, since the outer array holds the only pointers to them.
        for (int i = 0; i < rows; ++i)
            delete[] cells[i];
        delete[] cells;
    }
};

// Plays press, move and release through sendEvent, so the widget's handlers have finished when
// this returns, including a dialog opened by the release. The points may lie outside the widget,
// which the clamping tests use. The move names the button as held and not as its cause; the
// release names it as the cause with nothing held.
void DragWith(QWidget* widget, Qt::MouseButton button, int x0, int x1, int y0 = 5, int y1 = 5)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x0, y0), button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(x1, y1), Qt::NoButton, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x1, y1), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Looks up the expected colour in the same colour map the widgets are checked against, so the
// tests pin down which value and scheme are painted and not the colours themselves.
QColor Scheme(float value, int scheme)
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    ColorMap::GetColor(value, &r, &g, &b, scheme);
    return QColor::fromRgbF(double(r), double(g), double(b));
}

// Values repeat 0, 1, 2, so a length of 4 gives 0, 1, 2, 0.
SignalTemplateDataObject* Template(const QString& attribute, int length)
{
    std::vector<double> values;
    for (int i = 0; i < length; ++i)
        values.push_back(i % 3);
    return TemplateBuilder::Make(attribute, values, false);
}

// A pattern whose first collection holds templates over "a" and "b".
PatternsDataObject* TwoAttributePattern(int length = 4)
{
    // The caller owns the result; the tests hold it in a unique_ptr. The order of adding matters:
    // "a" becomes template 0 and "b" template 1, and the panels are looked up by these indices.
    auto* pattern = new PatternsDataObject();
    auto* collection = new SignalTemplateCollectionDataObject();
    collection->AddSignal(Template("a", length));
    collection->AddSignal(Template("b", length));
    pattern->AddSignalCollection(collection);
    return pattern;
}

// Column "a" cycles through 0 to 6 and "b" through -2 to 2; row 9 holds 2 and 2. The caller owns
// the set.
DataSet* Rows(int n)
{
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({double(i % 7), double(i % 5) - 2.0});
    return TestSupport::MakeDataSet({"a", "b"}, rows);
}

// Half open: Range(5, 15) holds 5 to 14, and the list is empty when from is not below to.
QList<int> Range(int from, int to)
{
    QList<int> out;
    for (int i = from; i < to; ++i)
        out.append(i);
    return out;
}

} // namespace

// Qt Test runs the private slots as tests, with init and cleanup around each run, also around the
// single rows that a slot ending in _data supplies.
class TestSearchViews : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void selectionManager();

    void stripLeftDrag_data();
    void stripLeftDrag();
    void stripRemovesCentresOnly();
    void stripRepeatsAndPlotRemovals();
    void shownTest_data();
    void shownTest();
    void stripMeanPerPixelColumn();
    void stripAggregatesOncePerChange();
    void partialSumsMatchFullSums();
    void narrowStripsStayInside();
    void distributionBins_data();
    void distributionBins();
    void stripLinePlots();
    void stripRightDragWithoutPattern();

    void heatMapEmptyMatrix();
    void heatMapHighestPerPixel();
    void heatMapDragClampsAndOrders();
    void heatMapLetsGoOfMatrix();
    void labelLineGraphBands();
    void oneDimensionalStrip();

    void overlayColours();
    void overlayAxes();
    void overlayRubberBand();

private:
    // Widgets get this as a raw pointer. They are locals of the test slot and are gone before
    // cleanup releases the set.
    std::unique_ptr<DataSet> m_Data;
};

void TestSearchViews::init()
{
    ModalSeam::SetTestMode(true);
    // Cleanup checks for leftover answers but does not remove them, so a failed test could
    // otherwise pass its queued handler on to the next one.
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    m_Data.reset(Rows(200));
}

void TestSearchViews::cleanup()
{
    // A handler still queued here means that an expected dialog did not open.
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    m_Data.reset();
}

void TestSearchViews::selectionManager()
{
    MouseSelectionManager selection;
    QVERIFY(!selection.IsActive());
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    auto paint = [&](bool values) {
        image.fill(Qt::white);
        QPainter painter(&image);
        selection.Paint(painter, values);
    };
    selection.SetStartPoint(QPoint(10, 0));
    QVERIFY(selection.IsActive());
    paint(false);
    QCOMPARE(image.pixelColor(20, 20), QColor(Qt::white)); // end corner (0, 0): nothing
    // A drag to the left fills all the same.
    selection.SetEndPoint(QPoint(5, 50));
    // The end point set just before must survive setting a new start. The selection then spans x 5
    // to 60 over the full height, so pixel 30 is tinted and pixel 80 is not.
    selection.SetStartPoint(QPoint(60, 0));
    paint(false);
    QVERIFY(image.pixelColor(30, 20) != QColor(Qt::white));
    QCOMPARE(image.pixelColor(80, 20), QColor(Qt::white));
    selection.SetStartXValue(1.5);
    // Only the start value has been set at this point; painting with values has to cope with that.
    paint(true);
    // Reset must clear the points and the values, not just the active state, or the next selection
    // would begin with old numbers.
    selection.Reset();
    QVERIFY(!selection.IsActive());
    QCOMPARE(selection.GetStartPoint(), QPoint());
    QCOMPARE(selection.GetStartXValue(), 0.0);
    paint(false);
    QCOMPARE(image.pixelColor(30, 20), QColor(Qt::white));
}

// The ends of a drag are clamped to the strip and turned into columns by (x - 40) / 4, the end
// being exclusive: 60 gives 5 and 100 gives 15, so 5 to 14 go.
void TestSearchViews::stripLeftDrag_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("x0");
    QTest::addColumn<int>("x1");
    QTest::addColumn<QList<int>>("removed");
    // 440 pixels over 100 columns: column i at x = 40 + 4i.
    QTest::newRow("60 to 100") << 440 << 60 << 100 << Range(5, 15);
    QTest::newRow("from the left edge") << 440 << 0 << 60 << Range(0, 5);
    // 420 is column 95; 500 is clamped to the width of 440, which is column 100, one past the
    // last.
    QTest::newRow("past the right edge") << 440 << 420 << 500 << Range(95, 100);
    // A left drag does not swap its ends, unlike the right drag in stripLinePlots and the drag in
    // the heat map, which give the same rows in both directions.
    QTest::newRow("right to left") << 440 << 100 << 60 << QList<int>{};
    // 61 and 62 both lie in column 5, which spans 60 to 63. A drag within one column still removes
    // that column.
    QTest::newRow("inside one column") << 440 << 61 << 62 << QList<int>{5};
    QTest::newRow("narrower than the margin") << 30 << 0 << 30 << QList<int>{};
}

void TestSearchViews::stripLeftDrag()
{
    QFETCH(int, width);
    QFETCH(int, x0);
    QFETCH(int, x1);
    QFETCH(QList<int>, removed);
    Matrix m(2, 100, 0.5f);
    for (ThresholdStripWidget* strip : std::initializer_list<ThresholdStripWidget*>{
             new ThresholdMap(0.8f), new ThresholdMapDistribution(0.8f)}) {
        std::unique_ptr<ThresholdStripWidget> owner(strip);
        strip->resize(width, 60);
        strip->SetResults(m.cells, m.rows, m.columns);
        // Created after SetResults so that only signals of the drag are counted.
        QSignalSpy spy(strip, &ThresholdStripWidget::ItemsRemoved);
        DragWith(strip, Qt::LeftButton, x0, x1);
        QCOMPARE(strip->GetRemovedItems(), removed);
        QCOMPARE(spy.count(), 1); // even when nothing was removed
        QVERIFY(!strip->GetSelection().IsActive());
    }
}

void TestSearchViews::stripRemovesCentresOnly()
{
    Matrix m(2, 100, 0.5f);
    Centres c(2, 100);
    c.cells[0][6] = true;
    c.cells[1][9] = true;
    c.cells[1][40] = true;
    ThresholdMap strip(0.8f);
    strip.resize(440, 30);
    strip.SetResults(m.cells, m.rows, m.columns);
    // Without centre flags a drag takes each position it covers, as in stripLeftDrag. With them
    // only flagged positions go, whichever row the flag is in: 6 and 9 lie in the dragged range 5
    // to 14, 40 lies outside.
    strip.SetMatches({}, c.cells);
    DragWith(&strip, Qt::LeftButton, 60, 100);
    QCOMPARE(strip.GetRemovedItems(), (QList<int>{6, 9}));
    // Without results a release neither removes nor emits.
    ThresholdMap empty(0.8f);
    empty.resize(440, 30);
    QSignalSpy spy(&empty, &ThresholdStripWidget::ItemsRemoved);
    DragWith(&empty, Qt::LeftButton, 60, 100);
    QCOMPARE(spy.count(), 0);
    QVERIFY(empty.GetRemovedItems().isEmpty());
}

void TestSearchViews::stripRepeatsAndPlotRemovals()
{
    Matrix m(1, 100, 0.5f);
    ThresholdMap strip(0.8f);
    strip.resize(440, 30);
    strip.SetResults(m.cells, m.rows, m.columns);
    DragWith(&strip, Qt::LeftButton, 60, 68); // 5, 6
    DragWith(&strip, Qt::LeftButton, 60, 68);
    // Repeating a drag appends its positions again, so the list may hold duplicates and its size
    // is not the number of distinct positions.
    QCOMPARE(strip.GetRemovedItems(), (QList<int>{5, 6, 5, 6}));
    QSignalSpy spy(&strip, &ThresholdStripWidget::ItemsRemoved);
    // Removals reported by a plot are filtered, unlike drags: 6 is already listed, the second 7 is
    // a repeat, and -1 and 100 fall outside the 100 columns. Only 7 and 8 are appended, with one
    // signal for the whole batch.
    strip.ItemsRemovedFromPlot({6, 7, 7, 8, -1, 100});
    QCOMPARE(strip.GetRemovedItems(), (QList<int>{5, 6, 5, 6, 7, 8}));
    QCOMPARE(spy.count(), 1);
}

// A position is shown when it is a centre in some row and is in none of the three lists: rejected
// matches, excluded items and removals from a plot.
void TestSearchViews::shownTest_data()
{
    QTest::addColumn<QList<int>>("rejected");
    QTest::addColumn<QList<int>>("excluded");
    QTest::addColumn<QList<int>>("removedFromPlot");
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("all centres") << QList<int>{} << QList<int>{} << QList<int>{} << QList<int>{3, 64, 65, 129};
    QTest::newRow("rejected") << QList<int>{64, 3} << QList<int>{} << QList<int>{} << QList<int>{65, 129};
    QTest::newRow("excluded") << QList<int>{} << QList<int>{129} << QList<int>{} << QList<int>{3, 64, 65};
    QTest::newRow("removed") << QList<int>{} << QList<int>{} << QList<int>{65} << QList<int>{3, 64, 129};
    QTest::newRow("all three") << QList<int>{3} << QList<int>{64} << QList<int>{65, 129} << QList<int>{};
}

void TestSearchViews::shownTest()
{
    QFETCH(QList<int>, rejected);
    QFETCH(QList<int>, excluded);
    QFETCH(QList<int>, removedFromPlot);
    QFETCH(QList<int>, shown);
    Matrix m(2, 130, 0.5f);
    Centres c(2, 130);
    c.cells[0][3] = c.cells[1][64] = c.cells[0][65] = c.cells[1][129] = true;
    ThresholdMapDistribution strip(0.8f);
    strip.resize(300, 60);
    strip.SetResults(m.cells, m.rows, m.columns);
    QList<QPair<int, int>> pairs;
    for (int p : rejected)
        pairs.append(qMakePair(0, p));
    // The pairs carry 0 as their first number although the centre at 64 is flagged in row 1. It is
    // hidden all the same, so the position alone decides.
    strip.SetMatches(pairs, c.cells);
    strip.SetExcludedItems(excluded);
    strip.ItemsRemovedFromPlot(removedFromPlot);
    QList<int> found;
    // Runs one step past both ends, as -1 and 130 must be reported as not shown instead of being
    // read from the arrays.
    for (int i = -1; i <= 130; ++i)
        if (strip.GetModel().IsShown(i))
            found.append(i);
    QCOMPARE(found, shown);
    // The distribution counts exactly the shown positions.
    int maxCount = 0;
    // The 260 pixels right of the margin give the 130 columns two pixels each. A total equal to
    // the number shown proves that a column covering two pixels is still counted once.
    int total = 0;
    for (int count : strip.BinCounts(maxCount))
        total += count;
    QCOMPARE(total, shown.size());
}

void TestSearchViews::stripMeanPerPixelColumn()
{
    // 4 columns per pixel: 40 + 100 pixels over 400 columns.
    Matrix m(2, 400, 0.0f);
    for (int i = 0; i < 400; ++i) {
        // Row 0 repeats 0, 0.1, 0.2, 0.3 and row 1 is 0.05 throughout, so row 1 wins only in the
        // first of four columns. The mean is (0.05 + 0.1 + 0.2 + 0.3) / 4 = 0.1625.
        m.cells[0][i] = float(i % 4) * 0.1f;
        m.cells[1][i] = 0.05f;
    }
    ThresholdMap strip(0.8f);
    strip.resize(140, 30);
    strip.SetResults(m.cells, m.rows, m.columns);
    const ThresholdStripModel::PixelSums& sums = strip.GetModel().Aggregate(140, true);
    QCOMPARE(sums.count[40], 4);
    // Best of the rows: 0.05, 0.1, 0.2, 0.3.
    QVERIFY(qAbs(sums.sum[40] / sums.count[40] - 0.1625) < 1e-6);
    // Pixel 39 is the last of the margin and collects no columns; pixel 40 is the first that does.
    QCOMPARE(sums.count[39], 0);
    const QImage image = strip.grab().toImage();
    // The painted colour follows the mean of the pixel's columns, looked up in scheme 3.
    QCOMPARE(image.pixelColor(60, 15), Scheme(float(sums.sum[60] / sums.count[60]), 3));
    QCOMPARE(image.pixelColor(20, 15).rgb(), image.pixelColor(21, 15).rgb()); // margin untouched
}

// The sums follow changes, not paints: a 24-million-row strip repaints from
// one array per pixel column.
void TestSearchViews::stripAggregatesOncePerChange()
{
    Matrix m(1, 5000, 0.9f);
    ThresholdMap strip(0.8f);
    strip.resize(540, 30);
    strip.SetResults(m.cells, m.rows, m.columns);
    ThresholdStripModel& model = strip.GetModel();
    strip.grab();
    // Taken after the first paint, so the work caused by setting up the strip is not part of the
    // comparison.
    const int first = model.GetAggregateCount();
    strip.grab();
    strip.grab();
    QCOMPARE(model.GetAggregateCount(), first);
    DragWith(&strip, Qt::LeftButton, 100, 200);
    strip.grab();
    // The drag changed the removed positions, which costs one new pass at the next paint, however
    // many positions went.
    QCOMPARE(model.GetAggregateCount(), first + 1);
    strip.resize(600, 30);
    strip.grab();
    strip.grab();
    // A new width gives the columns other pixels and costs one more pass; the second grab reuses
    // it.
    QCOMPARE(model.GetAggregateCount(), first + 2);
}

// After a drag or a grown twin list only the pixel columns concerned are
// summed again; the result equals summing everything anew.
void TestSearchViews::partialSumsMatchFullSums()
{
    Matrix m(2, 5000, 0.0f);
    unsigned state = 3;
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 5000; ++i) {
            // A fixed start value makes the scores the same in each run. Unsigned arithmetic wraps
            // around by definition, and the shift leaves 23 bits of a 32-bit number, which a float
            // holds exactly; dividing by 2 to the 23rd gives scores from 0 up to but not including
            // 1.
            state = state * 1664525u + 1013904223u;
            m.cells[r][i] = float(state >> 9) / float(1u << 23);
        }
    Centres c(2, 5000);
    // Multiples of 7 are centres, alternating between the rows: 0 in row 0, 7 in row 1, 14 in row
    // 0. The positions excluded or removed further down are multiples of 7 too, so each change
    // really hides something.
    for (int i = 0; i < 5000; i += 7)
        c.cells[(i / 7) % 2][i] = true;
    ThresholdMap a(0.8f);
    a.resize(540, 30);
    a.SetResults(m.cells, m.rows, m.columns);
    a.SetMatches({}, c.cells);
    a.grab();
    const int counted = a.GetModel().GetAggregateCount();
    // 500 pixels hold 5000 columns, ten per pixel, so this drag covers columns 600 to 1099 and
    // takes the centres among them.
    DragWith(&a, Qt::LeftButton, 100, 150);
    a.grab();
    std::vector<int> excluded{14, 21, 4004};
    a.SetExcludedItems(excluded);
    a.grab();
    excluded.push_back(2506);
    excluded.push_back(2513);
    a.SetExcludedItems(excluded); // the twin's list grew at its end
    a.grab();
    a.ItemsRemovedFromPlot({3003, 3010, 42});
    a.grab();
    // Four changes were each followed by a paint: the drag, the first exclusion list, the grown
    // list and the removals from a plot. Each may cost one pass.
    QCOMPARE(a.GetModel().GetAggregateCount(), counted + 4);

    // The second strip receives the end state of the first before it is asked for sums, and so
    // serves as the reference for the sums that were patched step by step.
    ThresholdMap b(0.8f);
    b.resize(540, 30);
    b.SetResults(m.cells, m.rows, m.columns);
    b.SetMatches({}, c.cells);
    b.SetExcludedItems(QList<int>(excluded.begin(), excluded.end()));
    b.ItemsRemovedFromPlot(a.GetRemovedItems());
    const ThresholdStripModel::PixelSums& sa = a.GetModel().Aggregate(540, true);
    const ThresholdStripModel::PixelSums& sb = b.GetModel().Aggregate(540, true);
    QCOMPARE(sa.count, sb.count);
    // Counts must agree exactly, but sums added up in another order may differ in their last bits,
    // hence the tolerance.
    for (size_t p = 0; p < sa.sum.size(); ++p)
        QVERIFY(qAbs(sa.sum[p] - sb.sum[p]) < 1e-9);
    // 2506 was excluded and 3003 removed, while 2520 is a centre that no change touched.
    QVERIFY(!a.GetModel().IsShown(2506) && !a.GetModel().IsShown(3003) && a.GetModel().IsShown(2520));
}

// Strips narrower than their 40-pixel margin lay out nothing, write nothing
// out of their arrays and paint without trouble (the sanitizer build checks
// the writes).
void TestSearchViews::narrowStripsStayInside()
{
    Matrix m(1, 1000, 0.9f);
    // The widths surround the margin: 39 lies inside it, 40 leaves no pixel for data, and 41
    // leaves a single one that must take the 1000 columns.
    for (int width : {1, 10, 39, 40, 41, 42}) {
        ThresholdMap map(0.8f);
        ThresholdMapDistribution distribution(0.8f);
        TwoDimensionalHeatMapViz heat;
        for (ThresholdStripWidget* strip :
             {static_cast<ThresholdStripWidget*>(&map), static_cast<ThresholdStripWidget*>(&distribution)}) {
            strip->resize(width, 60);
            strip->SetResults(m.cells, m.rows, m.columns);
            strip->grab();
            DragWith(strip, Qt::LeftButton, 0, width);
            strip->grab();
        }
        heat.resize(width, 30);
        heat.SetResults(m.cells, m.rows, m.columns);
        heat.UpdatePixmap();
        heat.grab();
        // The array has an entry for each pixel of the widget, margin included, so it can be
        // indexed by x directly.
        QCOMPARE(int(heat.GetPixelValues().size()), width);
        if (width <= 40) {
            QVERIFY(map.GetRemovedItems().isEmpty());
            // A negative value marks a pixel without any column.
            for (float v : heat.GetPixelValues())
                QVERIFY(v < 0.0f);
        }
    }
}

// Position p lies at pixel 40 + p, and a bin is three pixels wide counted from the left edge. Bin
// 13 covers pixels 39 to 41 and holds positions 0 and 1; bin 14 holds 2, 3 and 4, which gives the
// largest count of 3.
void TestSearchViews::distributionBins_data()
{
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<int>("maxCount");
    // 43 + 3 * 10 pixels wide over 30 columns: one column per pixel.
    QTest::newRow("three columns per bin") << (Range(0, 12) << 20) << 3;
    QTest::newRow("largest bin 1") << QList<int>{5} << 1;
    // With nothing shown the largest count is still reported as 1, not 0.
    QTest::newRow("none") << QList<int>{} << 1;
}

void TestSearchViews::distributionBins()
{
    QFETCH(QList<int>, positions);
    QFETCH(int, maxCount);
    Matrix m(1, 30, 0.5f);
    Centres c(1, 30);
    for (int p : positions)
        c.cells[0][p] = true;
    ThresholdMapDistribution strip(0.8f);
    strip.resize(70, 60);
    strip.SetResults(m.cells, m.rows, m.columns);
    strip.SetMatches({}, c.cells);
    int largest = 0;
    const std::vector<int> bins = strip.BinCounts(largest);
    QCOMPARE(largest, maxCount);
    int total = 0;
    for (size_t b = 0; b < bins.size(); ++b) {
        total += bins[b];
        if (b < 13)
            QCOMPARE(bins[b], 0); // pixels 0 .. 39 hold no column
    }
    QCOMPARE(total, positions.size());
    // The tallest bar reaches the top.
    if (!positions.isEmpty()) {
        const QImage image = strip.grab().toImage();
        // Takes the first of several equally tall bins. For the first data row this is bin 14, and
        // the pixel probed below is 3 * 14 + 2 = 44, its last column.
        const int tallest = int(std::max_element(bins.begin(), bins.end()) - bins.begin());
        QVERIFY(image.pixelColor(3 * tallest + 2, 2) != QColor(Qt::white));
    }
}

// A right drag opens the "Line Plot" dialog, one panel per template; a drag
// in one panel removes positions there, in the other panels and in the strip.
void TestSearchViews::stripLinePlots()
{
    Matrix m(1, 100, 0.5f);
    Centres c(1, 100);
    for (int p : {12, 13, 20, 30})
        c.cells[0][p] = true;
    std::unique_ptr<PatternsDataObject> pattern(TwoAttributePattern(6));
    ThresholdMap strip(0.8f);
    strip.resize(440, 30);
    strip.SetDataSet(m_Data.get());
    strip.SetPattern(pattern.get());
    strip.SetResults(m.cells, m.rows, m.columns);
    // The centre at 30 is rejected, so the panels must not show it.
    strip.SetMatches({qMakePair(0, 30)}, c.cells);
    QSignalSpy removed(&strip, &ThresholdStripWidget::ItemsRemoved);
    bool ran = false;
    // Must be queued before the drag, because the dialog opens and closes while the release event
    // is being handled.
    ModalSeam::PushDialogHandler([&](QDialog* dialog) {
        ran = true;
        // The check macros leave the function with a plain return when they fail, which does not
        // compile in a lambda returning int. The inner lambda returns nothing and holds the
        // checks, so the outer one can still hand back the dialog result.
        [&] {
            QCOMPARE(dialog->windowTitle(), QString("Line Plot"));
            const auto panels = dialog->findChildren<ThresholdLineGraphWidget*>();
            QCOMPARE(panels.size(), 2);
            ThresholdLineGraphWidget* a = dialog->findChild<ThresholdLineGraphWidget*>("thresholdLineGraph0");
            ThresholdLineGraphWidget* b = dialog->findChild<ThresholdLineGraphWidget*>("thresholdLineGraph1");
            QCOMPARE(a->GetAttributeID(), 0);
            QCOMPARE(b->GetAttributeID(), 1);
            QCOMPARE(a->GetTemplateLength(), 6);
            int from = 0;
            int to = 0;
            a->GetShownRange(from, to);
            // The drag ran right to left from x 140 to x 60: rows 5 to 25.
            QCOMPARE(from, 5);
            QCOMPARE(to, 25);
            QVERIFY(a->IsShown(12) && a->IsShown(20));
            // 14 is no centre, 30 is rejected and beyond the range, and 4 is neither a centre nor
            // inside it.
            QVERIFY(!a->IsShown(14) && !a->IsShown(30) && !a->IsShown(4));
            a->resize(250, 100); // 200 pixels over 20 rows: 10 per row
            b->resize(250, 100);
            // Positions 12 and 13 lie at x 40 + 70 and 40 + 80.
            DragWith(a, Qt::LeftButton, 105, 125);
            QCOMPARE(a->GetRemovedItems(), (QList<int>{12, 13}));
            // The drag took place in the first panel only; the second has to learn of the removal
            // while the dialog is still open.
            QCOMPARE(b->GetRemovedItems(), (QList<int>{12, 13}));
            QVERIFY(!b->IsShown(12));
            QVERIFY(b->IsShown(20));
            a->grab();
        }();
        return int(QDialog::Accepted);
    });
    DragWith(&strip, Qt::RightButton, 140, 60);
    // Without this the test would pass with none of the checks in the handler having run.
    QVERIFY(ran);
    QCOMPARE(strip.GetRemovedItems(), (QList<int>{12, 13}));
    // One signal, although two panels dropped the same two positions.
    QCOMPARE(removed.count(), 1);
    QVERIFY(!strip.GetSelection().IsActive());
}

void TestSearchViews::stripRightDragWithoutPattern()
{
    Matrix m(1, 100, 0.5f);
    ThresholdMap strip(0.8f);
    strip.resize(440, 30);
    strip.SetResults(m.cells, m.rows, m.columns);
    QSignalSpy removed(&strip, &ThresholdStripWidget::ItemsRemoved);
    DragWith(&strip, Qt::RightButton, 60, 140);
    QCOMPARE(removed.count(), 0);
    QVERIFY(strip.GetRemovedItems().isEmpty());
    // No handler is queued here, so a dialog opened without a pattern would show up in this list.
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
}

void TestSearchViews::heatMapEmptyMatrix()
{
    Matrix m(2, 50, 0.0f);
    // Row 1 is masked in the even columns and 0 in the odd ones, while row 0 is 0 throughout.
    // Masked cells must not count as scores, so the strip comes out in one colour.
    for (int i = 0; i < 50; i += 2)
        m.cells[1][i] = TemplateMatcher::MaskValue;
    TwoDimensionalHeatMapViz heat;
    QCOMPARE(heat.minimumHeight(), 30);
    QCOMPARE(heat.GetColorMap(), 3);
    heat.resize(140, 30);
    heat.SetResults(m.cells, m.rows, m.columns);
    heat.UpdatePixmap();
    const QImage image = heat.GetPixmap()->toImage();
    QCOMPARE(image.pixelColor(10, 10), QColor(Qt::white));
    for (int x = 40; x < 139; ++x)
        QCOMPARE(image.pixelColor(x, 10), QColor(Qt::yellow));
}

void TestSearchViews::heatMapHighestPerPixel()
{
    // 3 columns per pixel over 100 pixels.
    Matrix m(2, 300, 0.0f);
    for (int i = 0; i < 300; ++i) {
        m.cells[0][i] = 0.1f * float(i % 3);
        // The three columns of a pixel hold 0, 0.1 and 0.2 in row 0, and 0.35 once in row 1 beside
        // two masked cells. The highest, 0.35, has to win; a mean would be lower.
        m.cells[1][i] = (i % 3 == 0) ? 0.35f : TemplateMatcher::MaskValue;
    }
    TwoDimensionalHeatMapViz heat;
    heat.resize(140, 30);
    heat.SetResults(m.cells, m.rows, m.columns);
    // Values and pixmap are read straight after this call, with no UpdatePixmap in between.
    heat.SetColorMap(2);
    for (int p = 40; p < 140; ++p)
        QCOMPARE(heat.GetPixelValues()[size_t(p)], 0.35f);
    const QImage image = heat.GetPixmap()->toImage();
    QCOMPARE(image.pixelColor(70, 10), Scheme(0.35f, 2));
}

void TestSearchViews::heatMapDragClampsAndOrders()
{
    Matrix m(1, 100, 0.5f);
    std::unique_ptr<PatternsDataObject> pattern(TwoAttributePattern());
    // The data set has no such column. The panel for this template is still created, with the
    // attribute ID -1.
    pattern->GetSignalCollection(0)->GetSignalAt(1)->SetAttributeName("missing");
    TwoDimensionalHeatMapViz heat;
    heat.resize(440, 30);
    heat.SetDataSet(m_Data.get());
    heat.SetResults(m.cells, m.rows, m.columns);
    // Without a pattern a release opens nothing.
    DragWith(&heat, Qt::LeftButton, 60, 100);
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    heat.SetPattern(pattern.get());

    // Press left of the strip starts at 40; moving past the right edge ends
    // at the width.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&heat, &press);
    // The selection covers the full height whatever the mouse's y is: it starts at y 0 and ends at
    // the widget's height of 30.
    QCOMPARE(heat.GetSelection().GetStartPoint(), QPoint(40, 0));
    QMouseEvent move(QEvent::MouseMove, QPointF(900, 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&heat, &move);
    QCOMPARE(heat.GetSelection().GetEndPoint(), QPoint(440, 30));

    QList<QPair<int, int>> ranges;
    QList<int> attributes;
    // Shared by both drags. The ranges are cleared before the second one but the attributes are
    // not, so the attribute checks at the end read what the first dialog recorded.
    auto record = [&](QDialog* dialog) {
        for (int j = 0; j < 2; ++j) {
            auto* panel = dialog->findChild<LabelLineGraphWidget*>(QStringLiteral("labelLineGraph%1").arg(j));
            int from = 0;
            int to = 0;
            panel->GetCellRange(from, to);
            ranges.append(qMakePair(from, to));
            attributes.append(panel->GetAttributeID());
            panel->grab(); // a panel of a missing attribute paints safely
        }
        return int(QDialog::Accepted);
    };
    ModalSeam::PushDialogHandler(record);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(900, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&heat, &release);
    // From 40 to 440 the selection covers the whole strip and thus rows 0 to 100, the end being
    // exclusive.
    QCOMPARE(ranges.value(0), qMakePair(0, 100));
    QVERIFY(!heat.GetSelection().IsActive());

    // Right to left: the same rows as left to right.
    ranges.clear();
    ModalSeam::PushDialogHandler(record);
    DragWith(&heat, Qt::LeftButton, 100, 60);
    // (60 - 40) / 4 = 5 and (100 - 40) / 4 = 15; the heat map swaps the ends of a drag to the
    // left.
    QCOMPARE(ranges.value(0), qMakePair(5, 15));
    QCOMPARE(ranges.value(1), qMakePair(5, 15));
    QCOMPARE(attributes.value(0), 0);
    QCOMPARE(attributes.value(1), -1);
    QCOMPARE(ModalSeam::AskedQuestions().last().title, QString("Line Plot"));
}

void TestSearchViews::heatMapLetsGoOfMatrix()
{
    auto m = std::make_unique<Matrix>(1, 100, 0.5f);
    TwoDimensionalHeatMapViz heat;
    heat.resize(140, 30);
    heat.SetResults(m->cells, m->rows, m->columns);
    heat.UpdatePixmap();
    // The results must be replaced before the matrix is freed, because the resize below builds the
    // pixel values again.
    heat.SetResults(nullptr, 0, 0);
    m.reset();
    heat.resize(200, 30); // rebuilds from no matrix
    heat.grab();
    QVERIFY(heat.GetResults() == nullptr);
    for (float v : heat.GetPixelValues())
        QVERIFY(v < 0.0f);
}

void TestSearchViews::labelLineGraphBands()
{
    Matrix m(2, 200, 0.0f);
    for (int i = 0; i < 200; ++i) {
        // Row 0 climbs from 0 to 0.9 within ten columns while row 1 falls from 1 to 0.1, so the
        // lists below have to be put in order by value and cannot just keep the column order.
        m.cells[0][i] = float(i % 10) / 10.0f;
        m.cells[1][i] = 1.0f - float(i % 10) / 10.0f;
    }
    LabelLineGraphWidget panel(0);
    QCOMPARE(panel.GetAmplitudeLine()->GetStoredColor(), QColor(Qt::red));
    panel.resize(250, 100);
    panel.SetDataSet(m_Data.get());
    panel.SetRange(20, 60);
    panel.SetResults(m.cells, m.rows, m.columns);
    panel.RepaintCache();
    // One list per matrix row.
    QCOMPARE(panel.GetPositionLists().size(), 2);
    QCOMPARE(panel.GetStep(), 5.0f); // (250 - 50) / 40
    for (const auto& band : panel.GetPositionLists()) {
        QCOMPARE(band.size(), 40);
        for (int k = 1; k < band.size(); ++k)
            QVERIFY(band[k - 1].value <= band[k].value); // the best is drawn last
    }
    QVERIFY(panel.GetCache());
    panel.grab();

    // More rows than pixel columns: only the best scores per pixel remain,
    // the top of each pixel column is the same.
    LabelLineGraphWidget wide(0);
    // Of 60 pixels 50 are margins, leaving 10 for 200 rows, or 20 rows per pixel.
    wide.resize(60, 100); // 10 pixels
    wide.SetDataSet(m_Data.get());
    wide.SetRange(0, 200);
    wide.SetResults(m.cells, m.rows, m.columns);
    const auto& band = wide.GetPositionLists().at(0);
    QVERIFY(band.size() <= 10 * LabelLineGraphWidget::kCellsPerPixel);
    // The highest score of row 0 has survived the thinning and still stands last, where it is
    // drawn on top.
    QCOMPARE(band.last().value, 0.9f);
    // A range outside the matrix is clipped, a reversed one holds nothing.
    wide.SetRange(150, 400);
    wide.SetResults(m.cells, m.rows, m.columns);
    int from = 0;
    int to = 0;
    wide.GetCellRange(from, to);
    QCOMPARE(qMakePair(from, to), qMakePair(150, 200));
    wide.SetRange(50, 10);
    wide.SetResults(m.cells, m.rows, m.columns);
    QVERIFY(wide.GetPositionLists().at(0).isEmpty());
    // Painting has to work with empty position lists too.
    wide.RepaintCache();
    wide.grab();
}

void TestSearchViews::oneDimensionalStrip()
{
    HeatMapViz strip;
    QCOMPARE(strip.minimumHeight(), 30);
    strip.resize(100, 30);
    strip.RepaintCache();
    QImage image = strip.GetCache()->toImage();
    QCOMPARE(image.pixelColor(50, 10), QColor(Qt::white));
    // Two values over 100 pixels put the second one at pixel 50. The space between them stays
    // white, as the check at pixel 25 shows.
    float values[] = {0.0f, 1.0f};
    strip.SetValues(values, 2);
    image = strip.GetCache()->toImage();
    QCOMPARE(image.pixelColor(0, 10), Scheme(0.0f, 2));
    QCOMPARE(image.pixelColor(50, 10), Scheme(1.0f, 2));
    QCOMPARE(image.pixelColor(25, 10), QColor(Qt::white));
}

void TestSearchViews::overlayColours()
{
    OldAmplitudeLine line(0);
    QVERIFY(!line.GetColor().isValid());
    line.SetColor(Qt::blue);
    // The latest setter decides: the value replaces the blue set before and is looked up in scheme
    // 3, with the alpha applied on top.
    line.SetColorValue(0.5f);
    line.SetAlpha(0.4);
    QColor expected = Scheme(0.5f, 3);
    expected.setAlphaF(0.4);
    QCOMPARE(line.GetColor(), expected);
    // Values below 0 are clamped, so -2 gets the colour of 0.
    line.SetColorValue(-2.0f);
    expected = Scheme(0.0f, 3);
    expected.setAlphaF(0.4);
    QCOMPARE(line.GetColor(), expected);
    line.SetColor(Qt::red);
    QCOMPARE(line.GetColor(), QColor(Qt::red)); // explicit colours ignore alpha
}

void TestSearchViews::overlayAxes()
{
    OldMultipleLinePlotWidget plot;
    plot.AddLine(m_Data.get(), 0, 10, 20, QColor(Qt::blue), 0.5f);
    plot.AddLine(m_Data.get(), 1, 30, 50, QColor(Qt::blue), 0.5f);
    // Height comes first, then width: the base line at 188 is 12 above the bottom of 200, and the
    // time axis ends at 290, 10 short of the right edge at 300.
    plot.SetSize(200, 300);
    // The axis stands at the least margin of 40, or right of the widest
    // number with its tick mark where that needs more.
    const QFontMetrics metrics(plot.GetFont());
    const int left = std::max(40, NumberMargin::kTickRoom + plot.GetVerticalAxis()->TickTextWidth(metrics));
    QCOMPARE(plot.GetMargin(), left);
    QCOMPARE(plot.GetVerticalAxis()->GetStartPoint(), QPointF(left, 188));
    QCOMPARE(plot.GetVerticalAxis()->GetEndPoint(), QPointF(left, 0));
    // Lines have time axes of their own, but these must coincide even though the lines cover
    // different rows.
    for (int i = 0; i < plot.GetNumberOfLines(); ++i) {
        QCOMPARE(plot.GetLine(i)->GetTimeAxis()->GetStartPoint(), QPointF(left, 188));
        QCOMPARE(plot.GetLine(i)->GetTimeAxis()->GetEndPoint(), QPointF(290, 188));
    }
    // The last added line decides the value scale.
    QCOMPARE(plot.GetVerticalAxis()->GetMaximum(), m_Data->GetAxisMax(1));
    plot.RemoveLine(0);
    QCOMPARE(plot.GetNumberOfLines(), 1);
    plot.Clear();
    QCOMPARE(plot.GetNumberOfLines(), 0);
}

void TestSearchViews::overlayRubberBand()
{
    // Two lines of the same match and one of another, over a flat attribute.
    std::vector<std::vector<double>> rows(100, std::vector<double>{1.0});
    // The attribute is 1 except in rows 40 to 59, where it is 5. The lines starting at 0 and 10
    // therefore run flat at 1 and the one starting at 40 lies well above them.
    for (int i = 40; i < 60; ++i)
        rows[size_t(i)][0] = 5.0;
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"v"}, rows));
    SelectionMultipleLinePlotWidget plot;
    plot.resize(340, 212); // plot area 300 x 200
    for (auto [from, pattern, position] : {std::tuple<int, int, int>{0, 0, 7}, {10, 0, 7}, {40, 1, 50}}) {
        OldAmplitudeLine* line = plot.AddLine(data.get(), 0, from, from + 20, QColor(Qt::blue), 0.5f);
        // A match is identified by its pattern and position together. The first two lines share
        // (0, 7), the third is (1, 50).
        line->SetPatternID(pattern);
        line->SetMatchPosition(position);
    }
    plot.SetSize(212, 340);
    QSignalSpy spy(&plot, &SelectionMultipleLinePlotWidget::ItemsRemoved);
    // A click without a drag adds nothing but emits.
    DragWith(&plot, Qt::LeftButton, 100, 100, 50, 50);
    QCOMPARE(spy.count(), 1);
    QVERIFY(plot.GetRemovedItems().isEmpty());
    // A band over the whole width at the value 1 touches both lines of (0, 7).
    VerticalAxis* axis = plot.GetVerticalAxis();
    // The axis starts at the bottom, and ValueToPixel measures upwards from there, so it is
    // subtracted to get a widget y.
    const int y = int(axis->GetStartPoint().y() - axis->ValueToPixel(1.0f)) + 7;
    DragWith(&plot, Qt::LeftButton, 41, 330, y - 3, y + 3);
    // Two lines were touched, but they belong to the same match, which is listed once.
    QCOMPARE(plot.GetRemovedItems(), (QList<QPair<int, int>>{{0, 7}}));
    QVERIFY(plot.IsRemoved(0, 7));
    QVERIFY(!plot.IsRemoved(1, 50));
    QCOMPARE(spy.count(), 2);
    // The band collapses after the release, so nothing of it is left to paint.
    QCOMPARE(plot.GetRubberBand().width(), 0.0);
}

KELVORA_TEST_MAIN(TestSearchViews)
#include "tst_searchviews.moc"
