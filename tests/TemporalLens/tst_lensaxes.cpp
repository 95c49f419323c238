// Lens axes: their mappings and the line drawn through them.
#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/lensbreaks.h"
#include "TemporalLens/Visualizers/nonlinearaxis.h"
#include "TemporalLens/Visualizers/nonlineartimeplot.h"
#include "TemporalLens/Visualizers/quadraticaxis.h"
#include "TemporalLens/Visualizers/slittedaxis.h"
#include "TemporalLens/Visualizers/smoothaxis.h"
#include "TemporalLens/Visualizers/smoothtimeplot.h"
#include "Visualizers/TimeIntensityGraph/amplitudeline.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "linefixture.h"
#include "testmain.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>

namespace {

// The axis of the lens tables: x 40 to 900, 861 items (last index 860), so
// the plain mapping puts index i at offset i.
template <typename Axis>
void PlaceLensAxis(Axis& axis, int items = 861, double start = 40.0, double end = 900.0)
{
    // Both ends share y 100 because the tests look at x only. Other item counts and ends change
    // the scale: 20000 items on 40 to 440 put about 50 rows on each pixel.
    axis.SetStartPoint(QPointF(start, 100));
    axis.SetEndPoint(QPointF(end, 100));
    axis.SetNumberOfItems(items);
}

// A lens set up the way the tables name it.
struct Lens
{
    // Chooses the class of the axis: SmoothAxis, with a transition zone on either side of the
    // lens, or the plain NonLinearAxis.
    bool smooth;
    // Handed to SetAxisType: 0 spreads the rows evenly inside the lens, 1 (slitted) follows a
    // square curve up to the middle and a root curve after it.
    int type;
    // First and last row under the lens, both inclusive; equal values make a lens over a single
    // row.
    int first;
    int last;
    // Width asked for, in pixels. The axis may narrow it to fit, and an uncentred lens comes out
    // wider by the distance between its two rows on the plain axis.
    int width;
    // True puts the lens in the middle of the axis whatever its rows; false puts it around the
    // pixels its rows have without a lens.
    bool centred;
};

// The axis is placed before the lens is set, since the lens takes its pixels from the ends and the
// item count it finds at that moment and keeps them. With the order swapped, the pixels in the
// tables would not come out. The caller owns the result.
std::unique_ptr<NonLinearAxis> MakeLensAxis(const Lens& lens, int items = 861)
{
    std::unique_ptr<NonLinearAxis> axis;
    if (lens.smooth)
        axis.reset(new SmoothAxis());
    else
        axis.reset(new NonLinearAxis());
    PlaceLensAxis(*axis, items);
    axis->SetAxisType(lens.type);
    // The cast is valid because the same flag chose the class a few lines up.
    if (lens.smooth)
        static_cast<SmoothAxis*>(axis.get())->SetLens(lens.first, lens.last, lens.width, lens.centred);
    else
        axis->SetLens(lens.first, lens.last, lens.width, lens.centred);
    return axis;
}

// A sine of height 3 that repeats about every 126 rows (2 pi / 0.05), with noise on top so that
// neighbouring rows differ. The fixed seed repeats the same values from run to run, so a failure
// can be reproduced.
std::vector<double> Wave(int rows, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 0.4);
    std::vector<double> values(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        values[size_t(i)] = std::sin(i * 0.05) * 3.0 + noise(random);
    return values;
}

using LineFixture::WhiteImage;

// The lowest and highest y that lines (clipped to each pixel column, edges
// counting for both neighbours) and column bars reach, per column.
QMap<int, QPair<double, double>> ColumnHeights(const QVector<QPolygonF>& polylines, const QVector<QLineF>& bars)
{
    QMap<int, QPair<double, double>> heights;
    // The first height seen in a column opens its range as both lowest and highest; later ones can
    // only widen it. The order in which bars and lines arrive therefore makes no difference.
    auto take = [&](int column, double y) {
        auto it = heights.find(column);
        if (it == heights.end())
            heights.insert(column, {y, y});
        else
            *it = {std::min(it->first, y), std::max(it->second, y)};
    };
    // A bar is taken as vertical: x1 alone names its column, and its two ends give the heights.
    for (const QLineF& bar : bars) {
        const int column = int(std::floor(bar.x1()));
        take(column, bar.y1());
        take(column, bar.y2());
    }
    for (const QPolygonF& polyline : polylines) {
        // Works on pairs of neighbouring points, so a polyline of one point or none adds nothing.
        for (int i = 0; i + 1 < polyline.size(); ++i) {
            const QPointF a = polyline[i];
            const QPointF b = polyline[i + 1];
            const double lo = std::min(a.x(), b.x());
            const double hi = std::max(a.x(), b.x());
            // The last column is included even when the segment only touches its left edge. From x
            // 10.5 to 12, column 10 gets 10.5 to 11, column 11 gets 11 to 12, and column 12 gets
            // the single point 12.
            for (int column = int(std::floor(lo)); column <= int(std::floor(hi)); ++column) {
                const double x0 = std::max(lo, double(column));
                const double x1 = std::min(hi, double(column + 1));
                for (double x : {x0, x1}) {
                    // The share of the way from a to b at which the segment crosses x. A vertical
                    // segment has no such share, so 0 stands in for the division by zero and
                    // yields the height of a.
                    const double t = b.x() == a.x() ? 0.0 : (x - a.x()) / (b.x() - a.x());
                    take(column, a.y() + (b.y() - a.y()) * t);
                }
                // For a vertical segment the loop above took only the height of a, so the other
                // end is added here.
                if (b.x() == a.x())
                    take(column, b.y());
            }
        }
    }
    return heights;
}

using AxisMaker = std::function<TimeAxis*()>;

} // namespace

// Lets QtTest carry these types in data columns and fetch them again. The macro has to stand in
// the global namespace, so it comes after the anonymous one is closed.
Q_DECLARE_METATYPE(AxisMaker)
Q_DECLARE_METATYPE(Lens)

class TestLensAxes : public QObject
{
    Q_OBJECT
private slots:
    // QtTest pairs the slots by name: the one ending in _data fills a table, and its partner runs
    // once for each row of it. Renaming one without the other breaks the pair.
    void plainWithoutLens_data();
    void plainWithoutLens();
    void lensPixels_data();
    void lensPixels();
    void indexToPixel_data();
    void indexToPixel();
    void pixelToIndex_data();
    void pixelToIndex();
    void smoothZones();
    void lensKeepsEveryRowInOrder_data();
    void lensKeepsEveryRowInOrder();
    void quadratic_data();
    void quadratic();
    void wholePlotSlittedRises();
    void monotonePieces_data();
    void monotonePieces();
    void plotsCarryTheirAxis();
    void zoneBands_data();
    void zoneBands();
    void lineEqualsRowByRow_data();
    void lineEqualsRowByRow();
    void longLineDrawsPerColumn_data();
    void longLineDrawsPerColumn();
};

// The type column counts only for the cleared rows; a fresh axis is never given a type and is
// expected to report 0.
void TestLensAxes::plainWithoutLens_data()
{
    QTest::addColumn<bool>("smooth");
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<int>("type");
    QTest::newRow("fresh") << false << false << 0;
    QTest::newRow("cleared") << false << true << 0;
    QTest::newRow("cleared, slitted type") << false << true << 1;
    QTest::newRow("smooth fresh") << true << false << 0;
    QTest::newRow("smooth cleared") << true << true << 1;
}

// An axis without a lens must map exactly like a plain TimeAxis of the same size. With 1234 items
// a row takes 860 / 1233, about 0.7 pixels, so rounding differences would show, which the one
// pixel per row of the other tables would hide.
void TestLensAxes::plainWithoutLens()
{
    QFETCH(bool, smooth);
    QFETCH(bool, cleared);
    QFETCH(int, type);
    TimeAxis plain;
    PlaceLensAxis(plain, 1234);
    std::unique_ptr<NonLinearAxis> axis;
    if (cleared) {
        // The lens is really set before it is cleared, so anything left behind from rows 100 to
        // 200 would bend the mapping compared below.
        axis = MakeLensAxis({smooth, type, 100, 200, 100, false}, 1234);
        axis->ClearLens();
    } else {
        axis.reset(smooth ? new SmoothAxis() : new NonLinearAxis());
        PlaceLensAxis(*axis, 1234);
    }
    // Without a lens the indices and pixels read -1. Clearing removes the lens but keeps the axis
    // type, so type 1 is still reported after ClearLens.
    QCOMPARE(axis->GetLensStartIndex(), -1);
    QCOMPARE(axis->GetLensEndIndex(), -1);
    QCOMPARE(axis->GetLensStartPixel(), -1.0f);
    QCOMPARE(axis->GetLensEndPixel(), -1.0f);
    QCOMPARE(axis->GetAxisType(), cleared ? type : 0);
    // Takes in the rows on both sides of the former lens edges (99, 100, 200, 201) and rows
    // outside the data: -3 and 1300, where the last is 1233. Those run on along the same line
    // instead of being cut off.
    for (int i : {-3, 0, 1, 99, 100, 150, 200, 201, 617, 1233, 1300})
        QCOMPARE(axis->IndexToPixel(i), plain.IndexToPixel(i));
    // PixelToIndex takes a position that includes the axis start, so 40.0 is row 0, while
    // IndexToPixel returns an offset from the start. The values reach beyond both ends of the
    // axis.
    for (float x : {0.0f, 39.5f, 40.0f, 40.7f, 139.0f, 333.3f, 899.9f, 900.0f, 950.0f})
        QCOMPARE(axis->PixelToIndex(x), plain.PixelToIndex(x));
    // With no lens there is no step back, so the whole range must come back as one piece.
    QVERIFY(axis->IsMonotonic());
    const QVector<IndexRange> pieces = axis->MonotonePieces(0, 1233);
    QCOMPARE(pieces.size(), 1);
    QCOMPARE(pieces[0].first, 0);
    QCOMPARE(pieces[0].last, 1233);
}

// Expected lens edges as positions, not offsets. The axis middle is 470, so a centred lens of
// width 100 is 420 to 520 whichever rows it covers.
void TestLensAxes::lensPixels_data()
{
    QTest::addColumn<Lens>("lens");
    QTest::addColumn<float>("p");
    QTest::addColumn<float>("q");
    QTest::newRow("centred") << Lens{false, 0, 400, 410, 100, true} << 420.0f << 520.0f;
    QTest::newRow("centred, other indices") << Lens{false, 0, 3, 800, 100, true} << 420.0f << 520.0f;
    QTest::newRow("centred, smooth") << Lens{true, 0, 100, 110, 100, true} << 420.0f << 520.0f;
    // Half the width goes outside each row's plain pixel: row 400 is at 440 and row 410 at 450,
    // which gives 440 - 50 = 390 and 450 + 50 = 500.
    QTest::newRow("over its indices") << Lens{false, 0, 400, 410, 100, false} << 390.0f << 500.0f;
    // Row 0 is at 40, and 40 - 50 = -10 lies left of the axis, so the edge is held at 40 + 20 =
    // 60. The right edge is free: 50 + 50 = 100.
    QTest::newRow("at index 0: S + 20") << Lens{false, 0, 0, 10, 100, false} << 60.0f << 100.0f;
    // Row 860 is at 900, and 900 + 50 is cut to the axis end. No 20 pixels are kept here, since no
    // rows follow the lens.
    QTest::newRow("at the last index: E") << Lens{false, 0, 850, 860, 100, false} << 840.0f << 900.0f;
    QTest::newRow("odd width halves") << Lens{false, 0, 400, 410, 101, true} << 419.5f << 520.5f;
    // Narrowed so that either context keeps its 20 pixels.
    QTest::newRow("wider than the axis") << Lens{false, 0, 400, 410, 1000, true} << 60.0f << 880.0f;
}

// The rows of the lens must come back as given even where its pixels were moved or narrowed.
void TestLensAxes::lensPixels()
{
    QFETCH(Lens, lens);
    QFETCH(float, p);
    QFETCH(float, q);
    auto axis = MakeLensAxis(lens);
    QCOMPARE(axis->GetLensStartIndex(), lens.first);
    QCOMPARE(axis->GetLensEndIndex(), lens.last);
    QCOMPARE(axis->GetLensStartPixel(), p);
    QCOMPARE(axis->GetLensEndPixel(), q);
    // Moving the axis later leaves the lens where it was.
    axis->SetEndPoint(QPointF(1500, 100));
    QCOMPARE(axis->GetLensStartPixel(), p);
    QCOMPARE(axis->GetLensEndPixel(), q);
}

void TestLensAxes::indexToPixel_data()
{
    QTest::addColumn<Lens>("lens");
    QTest::addColumn<int>("index");
    QTest::addColumn<float>("offset");
    // Centred lens over 400..410 on 40..900: P = 420, Q = 520 (offsets 380,
    // 480); each section runs from its first index at its left edge to its
    // last at its right edge.
    const Lens lens{false, 0, 400, 410, 100, true};
    // The left section spreads rows 0 to 399 over 380 pixels, so row 399 ends at the same offset
    // where row 400 begins the lens. Two neighbouring rows may share an offset; only a step back
    // would break the order.
    QTest::newRow("first index") << lens << 0 << 0.0f;
    QTest::newRow("F - 1 at P") << lens << 399 << 380.0f;
    QTest::newRow("F at P") << lens << 400 << 380.0f;
    // Ten steps share the 100 pixels of the lens, so each row takes 10: row 401 is at 380 + 10.
    QTest::newRow("inside the lens") << lens << 401 << 390.0f;
    QTest::newRow("G - 1 one lens item left of Q") << lens << 409 << 470.0f;
    QTest::newRow("G at Q") << lens << 410 << 480.0f;
    // After the lens, rows 410 to 860 share the remaining 380 pixels: 380 / 450 = 0.84444 for each
    // row, counted from G at Q.
    QTest::newRow("G + 1 a little right of Q") << lens << 411 << 480.84444f;
    QTest::newRow("last index at E") << lens << 860 << 860.0f;
    const Lens slitted{false, 1, 400, 410, 100, true};
    QTest::newRow("slitted: middle of the lens") << slitted << 405 << 430.0f;
    // Each half of the lens is 5 rows and 50 pixels. Row 402 is 2 of 5 rows into the square half:
    // 50 * (2 / 5)^2 = 8, so 380 + 8 = 388.
    QTest::newRow("slitted: square side") << slitted << 402 << 388.0f;
    // Row 406 is 1 of 5 rows past the middle at 430, and the root curve adds 50 * sqrt(1 / 5),
    // about 22.4.
    QTest::newRow("slitted: root side") << slitted << 406 << 430.0f + 50.0f * std::sqrt(0.2f);
    QTest::newRow("slitted: F at P") << slitted << 400 << 380.0f;
    const Lens single{false, 0, 400, 400, 100, true};
    // A lens over one row has no steps to divide its width by. The row sits at the left edge, and
    // the next one follows the right edge: 480 + 380 / 460 = 480.82609.
    QTest::newRow("single index at P") << single << 400 << 380.0f;
    QTest::newRow("single index, next") << single << 401 << 480.82609f;
    QTest::newRow("single index slitted at P") << Lens{false, 1, 400, 400, 100, true} << 400 << 380.0f;
    QTest::newRow("lens wider than axis: narrowed")
        << Lens{false, 0, 400, 410, 1000, true} << 405 << 430.0f; // lens 60 .. 880
}

void TestLensAxes::indexToPixel()
{
    QFETCH(Lens, lens);
    QFETCH(int, index);
    QFETCH(float, offset);
    QCOMPARE(MakeLensAxis(lens)->IndexToPixel(index), offset);
}

// The inverse of the table above, with x given as a position on the axis. Fractions of a row are
// dropped, so a pixel names the row at or before it.
void TestLensAxes::pixelToIndex_data()
{
    QTest::addColumn<Lens>("lens");
    QTest::addColumn<float>("x");
    QTest::addColumn<int>("index");
    const Lens lens{false, 0, 400, 410, 100, true};
    QTest::newRow("P maps to F") << lens << 420.0f << 400;
    QTest::newRow("Q maps to G") << lens << 520.0f << 410;
    // Offset 379.9 in the left section gives 379.9 * 399 / 380 = 398.9, which is cut to 398.
    QTest::newRow("just left of P") << lens << 419.9f << 398;
    QTest::newRow("middle of the lens") << lens << 470.0f << 405;
    QTest::newRow("axis end") << lens << 900.0f << 860;
    // Offset -10 gives -10.5 rows, cut towards zero to -10. Callers can thus get a negative row
    // for a pixel left of the axis.
    QTest::newRow("left of the axis") << lens << 30.0f << -10;
    // Half of the 11 steps is 5.5, cut to 5. The slitted curve shapes only the way from row to
    // pixel; the way back divides the lens evenly.
    QTest::newRow("slitted type stays linear") << Lens{false, 1, 400, 411, 100, true} << 470.0f << 405;
    QTest::newRow("single index lens") << Lens{false, 0, 400, 400, 100, true} << 470.0f << 400;
    // Narrowed to 60 .. 880: both directions use the same lens.
    QTest::newRow("lens wider than axis") << Lens{false, 0, 400, 410, 1000, true} << 100.0f << 400;
    // Zero-width lens (a lens at index 0 squeezed to S + 20 .. S + 20):
    // no division by zero.
    QTest::newRow("zero-width left section") << Lens{false, 0, 0, 0, 0, true} << 100.0f << 0;
}

void TestLensAxes::pixelToIndex()
{
    QFETCH(Lens, lens);
    QFETCH(float, x);
    QFETCH(int, index);
    QCOMPARE(MakeLensAxis(lens)->PixelToIndex(x), index);
}

void TestLensAxes::smoothZones()
{
    // F = 100, G = 110, width 100, centred on 40..900: P = 420, Q = 520,
    // zones 370..420 over 80..100 and 520..570 over 110..130.
    auto axis = MakeLensAxis({true, 0, 100, 110, 100, true});
    auto* smooth = static_cast<SmoothAxis*>(axis.get());
    // Each zone takes half the lens width in pixels (50) and twice the lens span in rows (2 * 10 =
    // 20).
    QCOMPARE(smooth->GetLeftZoneStartPixel(), 370);
    QCOMPARE(smooth->GetRightZoneEndPixel(), 570);
    QCOMPARE(smooth->GetLeftZoneStartIndex(), 80);
    QCOMPARE(smooth->GetRightZoneEndIndex(), 130);
    // Row 90 is halfway through the left zone: 330 + 25 = 355. Row 131 is the first in the right
    // context, where 330 pixels serve 730 steps: 530 + 0.45205. Rows 79 and 80 share the offset
    // where context and zone meet.
    const QList<QPair<int, float>> offsets = {
        {0, 0.0f},     {79, 330.0f},  {80, 330.0f},  {90, 355.0f},      {100, 380.0f}, {101, 390.0f},
        {109, 470.0f}, {110, 480.0f}, {130, 530.0f}, {131, 530.45205f}, {860, 860.0f},
    };
    for (const auto& io : offsets)
        QVERIFY2(qFuzzyCompare(axis->IndexToPixel(io.first), io.second),
                 qPrintable(QString("index %1: %2").arg(io.first).arg(axis->IndexToPixel(io.first))));
    // Pixels: the lens ends belong to the zones (tested first).
    const QList<QPair<float, int>> indices = {{370.0f, 80},  {420.0f, 100}, {470.0f, 105}, {520.0f, 110},
                                              {570.0f, 130}, {300.0f, 62},  {600.0f, 196}, {10.0f, -7}};
    for (const auto& xi : indices)
        QVERIFY2(axis->PixelToIndex(xi.first) == xi.second,
                 qPrintable(QString("x %1: %2").arg(xi.first).arg(axis->PixelToIndex(xi.first))));

    // A lens so close to the start that its zone would begin before row 0:
    // the zone begins at row 0 and at the axis start, and holds rows 0 .. 5.
    auto early = MakeLensAxis({true, 0, 5, 10, 100, true});
    // Twice the span is 10 rows, and 5 - 10 would be row -5. Cut to row 0, the zone takes the
    // whole stretch from 40 to 420, so row 4 lies at 380 * 4 / 5 = 304.
    QCOMPARE(static_cast<SmoothAxis*>(early.get())->GetLeftZoneStartIndex(), 0);
    QCOMPARE(static_cast<SmoothAxis*>(early.get())->GetLeftZoneStartPixel(), 40);
    QCOMPARE(early->IndexToPixel(0), 0.0f);
    QCOMPARE(early->IndexToPixel(4), 304.0f);
    QCOMPARE(early->IndexToPixel(5), 380.0f); // the lens's first row at its start

    // A lens too wide for the axis is narrowed until the lens and its zones
    // leave either context its 20 pixels: 410 wide, zones of 205.
    auto wide = MakeLensAxis({true, 0, 100, 110, 1000, true});
    const auto* wideZones = static_cast<SmoothAxis*>(wide.get());
    // Narrowing changes the pixels and leaves the zone's rows alone. The parts fill the axis: 20 +
    // 205 + 410 + 205 + 20 = 860.
    QCOMPARE(wideZones->GetLeftZoneStartIndex(), 80);
    QCOMPARE(wideZones->GetLeftZoneStartPixel(), 60);
    QCOMPARE(wide->GetLensStartPixel(), 265.0f);
    QCOMPARE(wide->GetLensEndPixel(), 675.0f);
    QCOMPARE(wideZones->GetRightZoneEndPixel(), 880);
    QCOMPARE(wide->IndexToPixel(79), 20.0f);
}

void TestLensAxes::lensKeepsEveryRowInOrder_data()
{
    QTest::addColumn<bool>("smooth");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<bool>("reversed"); // the edges dragged past each other
    // A lens at the start, near it (within twice its span), in the middle,
    // near the end, at the end, over half the data ("Zoom on Region" on the
    // right half) and over a single row, at a short file's and a week's
    // rows, from the lens width box's smallest to its largest.
    for (const bool smooth : {false, true}) {
        // 24 million is above 2^24, where a float can no longer hold every whole number, so a
        // mapping that kept row numbers in floats could lose the order there.
        for (const int rows : {3000, 24000000}) {
            // One percent of the rows: 30 for the short file, 240000 for the long one.
            const int span = rows / 100;
            const QString name =
                QString(smooth ? "smooth, " : "lens, ") + (rows == 3000 ? "3000 rows, " : "24 M rows, ");
            const struct
            {
                const char* name;
                int first;
                int last;
            } lenses[] = {
                {"start", 0, span},
                {"near the start", span, 2 * span},
                {"middle", rows / 2 - span / 2, rows / 2 + span / 2},
                {"near the end", rows - 1 - 2 * span, rows - 1 - span},
                {"end", rows - 1 - span, rows - 1},
                {"right half", rows / 2, rows - 1},
                {"left half", 0, rows / 2},
                {"single row near the end", rows - 5, rows - 5},
            };
            for (const auto& lens : lenses)
                for (const bool centred : {false, true})
                    for (const int width : {1, 100, 250, 400})
                        for (const bool reversed : {false, true}) {
                            // Reversed edges are tried at two widths only, and not on a single
                            // row, where swapping changes nothing. That leaves 64 + 28 = 92 cases
                            // for each class and row count, 368 in all.
                            if (reversed && (width == 1 || width == 250 || lens.first == lens.last))
                                continue;
                            QTest::newRow(qPrintable(QString("%1%2%3, width %4%5")
                                                         .arg(name, lens.name, centred ? ", centred" : "")
                                                         .arg(width)
                                                         .arg(reversed ? ", reversed" : "")))
                                << smooth << rows << lens.first << lens.last << width << centred << reversed;
                        }
        }
    }
}

void TestLensAxes::lensKeepsEveryRowInOrder()
{
    QFETCH(bool, smooth);
    QFETCH(int, rows);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, width);
    QFETCH(bool, centred);
    QFETCH(bool, reversed);
    // The lens windows' axis: 40 .. 860.
    std::unique_ptr<NonLinearAxis> axis(smooth ? new SmoothAxis() : new NonLinearAxis());
    PlaceLensAxis(*axis, rows, 40.0, 860.0);
    if (smooth)
        static_cast<SmoothAxis*>(axis.get())->SetLens(reversed ? last : first, reversed ? first : last, width, centred);
    else
        axis->SetLens(reversed ? last : first, reversed ? first : last, width, centred);
    // 860 - 40; this is the width the stretches below must add up to.
    const int w = LensVisibleWidth(axis.get());
    QCOMPARE(w, 820);
    // An inside-out lens is put in order.
    QCOMPARE(axis->GetLensStartIndex(), first);
    QCOMPARE(axis->GetLensEndIndex(), last);
    // Turned into offsets from the axis start, the scale that IndexToPixel returns. An empty lens
    // (p equal to q) is allowed, an inverted one is not.
    const double p = double(axis->GetLensStartPixel()) - 40.0;
    const double q = double(axis->GetLensEndPixel()) - 40.0;
    QVERIFY2(0.0 <= p && p <= q && q <= double(w), qPrintable(QString("lens %1 .. %2").arg(p).arg(q)));
    // First and last row of the magnified part as a whole: the lens itself, or the lens with its
    // zones on a smooth axis.
    int u = first;
    int v = last;
    if (smooth) {
        const auto* zones = static_cast<const SmoothAxis*>(axis.get());
        u = zones->GetLeftZoneStartIndex();
        v = zones->GetRightZoneEndIndex();
        // A zone reaches out by twice the lens span and is cut at the data. For rows 30 to 60 of
        // 3000, 30 - 60 = -30 becomes row 0 on the left, and 60 + 60 = 120 holds on the right.
        QCOMPARE(u, std::max(0, first - 2 * (last - first)));
        QCOMPARE(v, std::min(rows - 1, last + 2 * (last - first)));
        const int a = zones->GetLeftZoneStartPixel() - 40;
        const int b = zones->GetRightZoneEndPixel() - 40;
        QVERIFY2(0 <= a && a <= p && q <= b && b <= w, qPrintable(QString("zones from %1 to %2").arg(a).arg(b)));
    }

    // The statistics and the chart: every stretch holds no fewer than 0
    // rows and 0 pixels, the stretches add up to the rows and the width,
    // and every stretch of more than one row outside the lens has pixels.
    const QVector<LensBreak> breaks = LensBreaks(axis.get(), rows);
    // One more break than there are stretches: context, lens, context make 4, and the two zones
    // raise that to 6. The last break names the row count, one past the last row, so the
    // differences add up to all the rows.
    QCOMPARE(breaks.size(), smooth ? 6 : 4);
    QCOMPARE(breaks.first().index, 0);
    QCOMPARE(breaks.first().pixel, 0.0);
    QCOMPARE(breaks.last().index, rows);
    QCOMPARE(breaks.last().pixel, double(w));
    // The lens is the second stretch, or the third when a zone comes before it. It is left out of
    // the one-pixel rule below because a lens may be asked for at width 1.
    const int lensStretch = smooth ? 2 : 1;
    long long counted = 0;
    double spread = 0.0;
    for (int i = 0; i + 1 < breaks.size(); ++i) {
        const LensBreak& from = breaks.at(i);
        const LensBreak& to = breaks.at(i + 1);
        const QString stretch = QString("stretch %1: rows %2 .. %3, pixels %4 .. %5")
                                    .arg(i)
                                    .arg(from.index)
                                    .arg(to.index)
                                    .arg(from.pixel)
                                    .arg(to.pixel);
        QVERIFY2(to.index >= from.index && to.pixel >= from.pixel, qPrintable(stretch));
        if (i != lensStretch && to.index - from.index > 1)
            QVERIFY2(to.pixel - from.pixel >= 1.0, qPrintable(stretch));
        counted += to.index - from.index;
        spread += to.pixel - from.pixel;
    }
    QCOMPARE(counted, (long long)rows);
    QCOMPARE(spread, double(w));

    // Every row lies on the axis, in order (at 24 M rows a dense sample and
    // every row around the section ends): the lens's ends on its edges, the
    // first row at the axis start and, with rows after the lens, the last
    // at its end.
    std::vector<int> sample;
    // Gives 1 for 3000 rows, so each row is looked at, and 1200 for 24 million. The joins between
    // sections, where the order is most likely to break, are added separately.
    const int step = std::max(1, rows / 20000);
    for (long long i = 0; i < rows; i += step)
        sample.push_back(int(i));
    for (const int edge : {0, rows - 1, u, first, last, v})
        for (int near = edge - 2; near <= edge + 2; ++near)
            if (near >= 0 && near < rows)
                sample.push_back(near);
    // The rows near the edges were appended out of order and may repeat; sorting lets one pass
    // check the order, and equal neighbours pass because equal offsets are allowed.
    std::sort(sample.begin(), sample.end());
    float previous = 0.0f;
    for (const int row : sample) {
        const float x = axis->IndexToPixel(row);
        // Written as a negated condition so that a NaN offset fails too, as no comparison with NaN
        // is true.
        if (!(x >= previous && x >= 0.0f && x <= float(w)))
            QFAIL(qPrintable(QString("row %1 at %2 after %3").arg(row).arg(x).arg(previous)));
        previous = x;
    }
    // A lens that begins at row 0 has no context before it, so row 0 then sits at the lens edge,
    // not at the axis start.
    if (first > 0)
        QCOMPARE(axis->IndexToPixel(0), 0.0f);
    QCOMPARE(double(axis->IndexToPixel(first)), p);
    // A single row cannot be at both edges of its lens; it takes the left one.
    QCOMPARE(double(axis->IndexToPixel(last)), first == last ? p : q);
    if (last < rows - 1)
        QCOMPARE(axis->IndexToPixel(rows - 1), float(w));

    // And back: every pixel of the axis names a row of the data, in order.
    int previousRow = 0;
    for (double x = 40.0; x <= 860.0; x += 0.5) {
        const int row = axis->PixelToIndex(float(x));
        if (!(row >= previousRow && row < rows))
            QFAIL(qPrintable(QString("x %1 at row %2 after %3").arg(x).arg(row).arg(previousRow)));
        previousRow = row;
    }
}

void TestLensAxes::quadratic_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("index");
    QTest::addColumn<float>("offset");
    // 40..900 (W = 860), 11 items (N = 10).
    QTest::newRow("square, 0") << 0 << 0 << 0.0f;
    QTest::newRow("square, middle") << 0 << 5 << 215.0f;
    QTest::newRow("square, last") << 0 << 10 << 860.0f;
    // Direction 1 is W * sqrt(1 - i / N), which runs from right to left: row 6 gives 860 *
    // sqrt(0.4) = 543.9.
    QTest::newRow("root, 0 at W") << 1 << 0 << 860.0f;
    QTest::newRow("root, 6") << 1 << 6 << 543.91176f;
    QTest::newRow("root, last at 0") << 1 << 10 << 0.0f;
    // Row 12 would put -0.2 under the root and give NaN, so the offset is held at 0.
    QTest::newRow("root, past the last stays at 0") << 1 << 12 << 0.0f;
}

void TestLensAxes::quadratic()
{
    QFETCH(int, direction);
    QFETCH(int, index);
    QFETCH(float, offset);
    QuadraticAxis axis(direction);
    PlaceLensAxis(axis, 11);
    QCOMPARE(axis.IndexToPixel(index), offset);
    // Offset 430 is half of 860, hence row 5 of 10, whichever direction was chosen: the way back
    // takes no account of the curve.
    QCOMPARE(axis.PixelToIndex(470.0f), 5); // linear
}

void TestLensAxes::wholePlotSlittedRises()
{
    // An odd count gives an even 150000 steps, so row 75000 lies exactly in the middle, where the
    // two curves meet. Its square, 5,625,000,000, is beyond a 32-bit int, so a curve worked out in
    // such ints would overflow.
    const int items = 150001;
    std::vector<std::vector<double>> rows(static_cast<size_t>(items), std::vector<double>{1.0});
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"acc"}, rows));
    LinePlot plot(0);
    plot.SetDataSet(data.get());
    plot.SetSize(200.0f, 900.0f);
    plot.SetAxisType(1);
    // Fetched after SetAxisType, because changing the type can replace the axis object and leave
    // an earlier pointer dangling.
    TimeAxis* axis = plot.GetTimeAxis();
    QVERIFY(dynamic_cast<SlittedAxis*>(axis));
    const float width = float(axis->GetEndPoint().x() - axis->GetStartPoint().x());
    float previous = axis->IndexToPixel(0);
    QCOMPARE(previous, 0.0f);
    // Compares each row with the one before, since a step back of a single row in the middle would
    // slip through a coarser sample.
    for (int i = 1; i < items; ++i) {
        const float x = axis->IndexToPixel(i);
        if (!(x >= previous && x <= width))
            QFAIL(qPrintable(QString("index %1 at %2 after %3").arg(i).arg(x).arg(previous)));
        previous = x;
    }
    // The loop leaves the last row's offset in previous, and it must reach the axis end.
    QCOMPARE(previous, width);
    QCOMPARE(axis->IndexToPixel(items / 2), width / 2.0f);
}

// Bounds lists the pieces as pairs of inclusive ends: 0, 399, 400, 410 means rows 0 to 399 and
// then 400 to 410. Together the pieces cover the asked rows without gap or overlap.
void TestLensAxes::monotonePieces_data()
{
    QTest::addColumn<Lens>("lens");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QVector<int>>("bounds"); // first, last of each piece
    const Lens lens{false, 0, 400, 410, 100, true};
    QTest::newRow("three") << lens << 0 << 860 << QVector<int>{0, 399, 400, 410, 411, 860};
    QTest::newRow("slitted three") << Lens{false, 1, 400, 411, 100, true} << 0 << 860
                                   << QVector<int>{0, 399, 400, 411, 412, 860};
    QTest::newRow("part of the rows") << lens << 405 << 500 << QVector<int>{405, 410, 411, 500};
    QTest::newRow("inside the lens") << lens << 402 << 404 << QVector<int>{402, 404};
    // No rows come before the lens, so there are two pieces and no empty one in front.
    QTest::newRow("lens at 0") << Lens{false, 0, 0, 10, 100, false} << 0 << 860 << QVector<int>{0, 10, 11, 860};
    QTest::newRow("single index") << Lens{false, 0, 400, 400, 100, true} << 0 << 860
                                  << QVector<int>{0, 399, 400, 400, 401, 860};
    QTest::newRow("lens wider than the axis, narrowed")
        << Lens{false, 0, 400, 410, 1000, true} << 0 << 860 << QVector<int>{0, 399, 400, 410, 411, 860};
    // The lens's own end rows go with the zones: 100 closes the left one and 110 opens the right
    // one, which leaves 101 to 109 for the lens.
    QTest::newRow("smooth five") << Lens{true, 0, 100, 110, 100, true} << 0 << 860
                                 << QVector<int>{0, 79, 80, 100, 101, 109, 110, 130, 131, 860};
    QTest::newRow("smooth, zone from row 0")
        << Lens{true, 0, 5, 10, 100, true} << 0 << 860 << QVector<int>{0, 5, 6, 9, 10, 20, 21, 860};
}

void TestLensAxes::monotonePieces()
{
    QFETCH(Lens, lens);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QVector<int>, bounds);
    auto axis = MakeLensAxis(lens);
    const QVector<IndexRange> pieces = axis->MonotonePieces(first, last);
    QVector<int> got;
    for (const IndexRange& piece : pieces)
        got << piece.first << piece.last;
    QCOMPARE(got, bounds);
    // Each piece keeps one direction.
    for (const IndexRange& piece : pieces) {
        // Stays 0 until the first real step sets the direction. Steps of no width are skipped, so
        // rows that share an offset do not count as a turn.
        int direction = 0;
        // Stops one short of the last row, so that i + 1 stays inside the piece; a jump between
        // pieces is allowed and is not measured.
        for (int i = piece.first; i < piece.last; ++i) {
            const float step = axis->IndexToPixel(i + 1) - axis->IndexToPixel(i);
            const int sign = step > 0.0f ? 1 : (step < 0.0f ? -1 : 0);
            QVERIFY2(sign == 0 || direction == 0 || sign == direction, qPrintable(QString("at %1").arg(i)));
            if (sign != 0)
                direction = sign;
        }
    }
}

void TestLensAxes::plotsCarryTheirAxis()
{
    std::vector<std::vector<double>> rows(861, std::vector<double>{1.0});
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"acc"}, rows));
    NonLinearTimePlot plot(0);
    QVERIFY(plot.GetNonLinearAxis());
    // The plot must hand out one and the same object through both getters, or a lens set through
    // one would be missing in the other.
    QCOMPARE(static_cast<TimeAxis*>(plot.GetNonLinearAxis()), plot.GetTimeAxis());
    plot.SetDataSet(data.get());
    plot.SetRightPadding(35);
    plot.SetSize(200.0f, 900.0f); // axis 40 .. 900
    // Comes after the size and padding, which settle the axis ends the lens is measured on.
    plot.SetLens(400, 410, 100, true);
    QCOMPARE(plot.GetNonLinearAxis()->GetLensStartPixel(), 420.0f);
    QCOMPARE(plot.GetTimeAxis()->IndexToPixel(410), 480.0f);
    // Another axis installed deletes the lens axis; the plot says so.
    plot.SetAxisType(0);
    QVERIFY(!plot.GetNonLinearAxis());
    // With the lens axis gone the call must be a harmless no-op.
    plot.SetLens(1, 2, 10, true); // nothing to set, nothing breaks

    SmoothTimePlot smooth(0);
    QVERIFY(smooth.GetSmoothAxis());
    smooth.SetDataSet(data.get());
    smooth.SetRightPadding(35);
    smooth.SetSize(200.0f, 900.0f);
    smooth.SetLens(100, 110, 100, true);
    QCOMPARE(smooth.GetSmoothAxis()->GetLeftZoneStartPixel(), 370);
    QCOMPARE(smooth.GetTimeAxis()->IndexToPixel(100), 380.0f);
}

void TestLensAxes::zoneBands_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<bool>("bands");
    QTest::newRow("lens with zones") << 100 << 110 << false << true;
    // The zone is cut to the data: from the axis start (x 40) to the lens.
    QTest::newRow("zone from row 0") << 5 << 10 << false << true;
    QTest::newRow("cleared lens: no bands") << 100 << 110 << true << false;
}

void TestLensAxes::zoneBands()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, clear);
    QFETCH(bool, bands);
    std::vector<std::vector<double>> rows(861, std::vector<double>{1.0});
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"acc"}, rows));
    SmoothTimePlot plot(0);
    plot.SetDataSet(data.get());
    plot.SetRightPadding(35);
    plot.SetSize(200.0f, 900.0f); // value axis from y 191 up to 9
    plot.SetLens(first, last, 100, true);
    // Cleared on the axis itself, not through the plot, so the painting has to look at the axis as
    // it stands when Paint runs.
    if (clear)
        plot.GetSmoothAxis()->ClearLens();
    QImage image = WhiteImage(950, 200);
    {
        // The inner block ends the painter before the image is read or saved.
        QPainter painter(&image);
        plot.Paint(painter);
    }
    if (qEnvironmentVariableIsSet("KELVORA_SCREENSHOTS")) // to look at by hand
        image.save(qEnvironmentVariable("KELVORA_SCREENSHOTS") + "/smooth-plot-"
                   + QString(QTest::currentDataTag()).replace(QRegularExpression("[^a-z]+"), "-") + ".png");
    // Light gray at 0.4 over white, away from the grid lines and the line.
    auto shaded = [&](int x, int y) {
        // The upper test leaves out bare white and the lower one drops dark pixels such as the
        // drawn line, so only a light tint counts as shading.
        return image.pixel(x, y) != qRgb(255, 255, 255) && qGray(image.pixel(x, y)) > 200;
    };
    QCOMPARE(shaded(395, 55), bands); // left zone 370 .. 420 (40 .. 420 from row 0)
    QCOMPARE(shaded(545, 55), bands); // right zone 520 .. 570
    // Twice the span taken from the first row tells whether the zone was cut: 5 - 10 = -5 is, 100
    // - 20 = 80 is not.
    const bool fromRowZero = bands && first - 2 * (last - first) <= 0;
    // Positions 365 and 45 lie left of 370, where an uncut zone starts, so they are shaded only
    // when the zone reaches back to the axis start.
    QCOMPARE(shaded(365, 55), fromRowZero);
    QCOMPARE(shaded(45, 55), fromRowZero);
    QVERIFY(!shaded(575, 55));
    QVERIFY(!shaded(475, 55)); // the lens itself
    if (bands) {
        // The value axis runs from y 9 to 191: 10 and 186 lie just within it, and 5 lies above it.
        QVERIFY(shaded(401, 10));  // from the top of the value axis
        QVERIFY(shaded(419, 186)); // to its bottom
        QVERIFY(!shaded(395, 5));
    }
}

void TestLensAxes::lineEqualsRowByRow_data()
{
    QTest::addColumn<AxisMaker>("make");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QRect>("clip");
    // A null rectangle stands for no clipping.
    const QRect none;
    // Lens tables scaled to the rows of the fixture.
    auto lens = [](Lens l) {
        // The lens is captured by value, because the maker runs later in the test, after this
        // function has returned. The released axis belongs to the caller.
        return AxisMaker([l] {
            auto* axis = MakeLensAxis(l, 300).release();
            return static_cast<TimeAxis*>(axis);
        });
    };
    QTest::newRow("plain") << AxisMaker([] { return new TimeAxis(); }) << 300 << none;
    QTest::newRow("slitted") << AxisMaker([] { return new SlittedAxis(); }) << 300 << none;
    QTest::newRow("lens, linear") << lens({false, 0, 120, 140, 200, true}) << 300 << none;
    QTest::newRow("lens, slitted") << lens({false, 1, 120, 140, 200, true}) << 300 << none;
    QTest::newRow("lens over its rows") << lens({false, 0, 200, 215, 150, false}) << 300 << none;
    QTest::newRow("lens, single row") << lens({false, 0, 150, 150, 100, true}) << 300 << none;
    QTest::newRow("smooth") << lens({true, 0, 140, 150, 120, true}) << 300 << none;
    QTest::newRow("smooth, slitted") << lens({true, 1, 140, 150, 120, true}) << 300 << none;
    // A zone that would start left of the axis starts at it.
    QTest::newRow("smooth near the start") << lens({true, 0, 20, 25, 200, false}) << 300 << none;
    // This curve runs from right to left, so the line is also checked where the rows go backwards.
    QTest::newRow("quadratic root") << AxisMaker([] { return new QuadraticAxis(1); }) << 300 << none;
    // The lens covers 370 to 570, so this clip from 430 to 490 lies wholly inside it, and both
    // contexts are out of view.
    QTest::newRow("lens, clipped to the lens")
        << lens({false, 0, 120, 140, 200, true}) << 300 << QRect(430, 0, 60, 220);
    // The lens with its zones covers 350 to 590. The clip from 300 to 600 shows them whole along
    // with a strip of each context.
    QTest::newRow("smooth, clipped") << lens({true, 0, 140, 150, 120, true}) << 300 << QRect(300, 0, 300, 220);
}

void TestLensAxes::lineEqualsRowByRow()
{
    QFETCH(AxisMaker, make);
    QFETCH(int, rows);
    QFETCH(QRect, clip);
    const std::vector<double> values = Wave(rows, 7);
    std::vector<std::vector<double>> table;
    for (double v : values)
        table.push_back({v});
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"acc"}, table));
    // Takes over the axis the maker released. The line gets a bare pointer to it and to the value
    // axis, so both are declared before the line and outlive it.
    std::unique_ptr<TimeAxis> axis(make());
    PlaceLensAxis(*axis, rows, 40.0, 900.0);
    // Re-placing the lens axes keeps their lens: it was set on this geometry.
    VerticalAxis vertical(0);
    LineFixture::PlaceValueAxis(vertical);
    AmplitudeLine line(0);
    LineFixture::SetUpLine(line, data.get(), axis.get(), &vertical);

    QImage drawn = WhiteImage(1000, 220);
    QImage reference = WhiteImage(1000, 220);
    {
        QPainter painter(&drawn);
        // The same clip goes to the reference below; otherwise the pixels outside it would count
        // as differences.
        if (!clip.isNull())
            painter.setClipRect(clip);
        line.Paint(painter);
    }
    // The reference joins the points of all rows one by one, using the same axes and values, so a
    // difference can only come from how the line draws.
    LineFixture::DrawPolyline(reference, LineFixture::EveryRow(*axis, vertical, values.data(), rows), clip);
    if (qEnvironmentVariableIsSet("KELVORA_SCREENSHOTS")) // to look at by hand
        drawn.save(qEnvironmentVariable("KELVORA_SCREENSHOTS") + "/lens-line-"
                   + QString(QTest::currentDataTag()).replace(QRegularExpression("[^a-z]+"), "-") + ".png");
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != reference.pixel(x, y))
                ++differing;
    // Not a single pixel may differ; there is no tolerance for a shifted or missing point.
    QCOMPARE(differing, 0);
    // The fixture does draw something where it is looked at.
    int inked = 0;
    // Without this check two blank images would compare as equal and the test would pass on
    // nothing.
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            inked += drawn.pixel(x, y) != qRgb(255, 255, 255);
    QVERIFY(inked > 50);
}

void TestLensAxes::longLineDrawsPerColumn_data()
{
    QTest::addColumn<Lens>("lens");
    QTest::addColumn<int>("pieces");
    QTest::newRow("lens, linear") << Lens{false, 0, 9000, 9300, 100, true} << 3;
    QTest::newRow("lens, slitted") << Lens{false, 1, 9000, 9300, 100, true} << 3;
    // Uncentred, the lens grows to about 260 pixels: row 5000 is near 140 and row 15000 near 340,
    // with 30 added on either side. Some 38 rows still share each pixel there.
    QTest::newRow("lens, many rows inside") << Lens{false, 0, 5000, 15000, 60, false} << 3;
    QTest::newRow("smooth") << Lens{true, 0, 9000, 9300, 100, true} << 5;
    // Twice the span of 50 is 100 rows, so the left zone starts at row 200 and a context remains
    // before it: five pieces, not four.
    QTest::newRow("smooth near the start") << Lens{true, 0, 300, 350, 200, false} << 5;
}

void TestLensAxes::longLineDrawsPerColumn()
{
    // 20000 rows on 400 pixels: the line draws about one primitive per
    // column, and every column shows what the polyline through every row
    // shows there, the steps back between runs included.
    QFETCH(Lens, lens);
    QFETCH(int, pieces);
    const int rows = 20000;
    const std::vector<double> values = Wave(rows, 3);
    std::vector<std::vector<double>> table;
    for (double v : values)
        table.push_back({v});
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"acc"}, table));
    std::unique_ptr<NonLinearAxis> axis(lens.smooth ? new SmoothAxis() : new NonLinearAxis());
    // Placed before the lens is set, as in MakeLensAxis; that helper is not used because this axis
    // ends at 440.
    PlaceLensAxis(*axis, rows, 40.0, 440.0);
    axis->SetAxisType(lens.type);
    if (lens.smooth)
        static_cast<SmoothAxis*>(axis.get())->SetLens(lens.first, lens.last, lens.width, lens.centred);
    else
        axis->SetLens(lens.first, lens.last, lens.width, lens.centred);
    const QVector<IndexRange> runs = axis->MonotonePieces(0, rows - 1);
    QCOMPARE(runs.size(), pieces);
    VerticalAxis vertical(0);
    LineFixture::PlaceValueAxis(vertical);
    AmplitudeLine line(0);
    LineFixture::SetUpLine(line, data.get(), axis.get(), &vertical);
    // Asks for the geometry itself instead of a painted image, so its primitives can be counted.
    // The x limits -1 and 501 are the ones the bound below uses, and they lie outside the axis on
    // both sides.
    const LineGeometry geometry = line.ComputeGeometry(data->GetColumnData(0), 0, rows, 0, -1.0, 501.0, nullptr);
    // At most one primitive per column each run covers (runs that fold back
    // over the same columns draw them twice, as the row-by-row line does),
    // and one per join.
    double columns = 0.0;
    for (const IndexRange& run : runs) {
        const double xa = 40.0 + double(axis->IndexToPixel(run.first));
        const double xb = 40.0 + double(axis->IndexToPixel(run.last));
        // The part of the run between the x limits, plus 2 for the columns it only partly covers
        // at its ends. A run from 40 to 140 allows 102. Sorting xa and xb lets a backward run
        // count the same.
        columns += std::max(0.0, std::min(501.0, std::max(xa, xb)) - std::max(-1.0, std::min(xa, xb))) + 2.0;
    }
    QVERIFY2(geometry.SegmentCount() <= int(columns) + pieces,
             qPrintable(QString("%1 segments for %2 columns").arg(geometry.SegmentCount()).arg(columns)));
    // A fixed ceiling of two per pixel, in case the bound above grows too generous; one segment
    // per row would be nearly 20000.
    QVERIFY(geometry.SegmentCount() < 2 * 400);

    // Per pixel column, the heights the polyline through every row reaches
    // there, against those the drawn geometry reaches (its bars and its
    // pieces of polyline).
    const QPolygonF everyRow = LineFixture::EveryRow(*axis, vertical, values.data(), rows);
    const QMap<int, QPair<double, double>> want = ColumnHeights({everyRow}, {});
    const QMap<int, QPair<double, double>> got = ColumnHeights(geometry.polylines, geometry.bars);
    int compared = 0;
    for (int x = 0; x < 500; ++x) {
        // A column drawn on one side and empty on the other fails here, before the heights are
        // read, so value() below never returns a default range for a missing column.
        QVERIFY2(got.contains(x) == want.contains(x), qPrintable(QString("column %1").arg(x)));
        if (!want.contains(x))
            continue;
        const auto g = got.value(x);
        const auto w = want.value(x);
        // A flat run (a single row of a run in a column, say) is drawn one
        // pixel tall around its height.
        const double slack = 0.51;
        QVERIFY2(std::fabs(g.first - w.first) <= slack && std::fabs(g.second - w.second) <= slack,
                 qPrintable(QString("column %1: %2..%3, polyline %4..%5")
                                .arg(x)
                                .arg(g.first)
                                .arg(g.second)
                                .arg(w.first)
                                .arg(w.second)));
        ++compared;
    }
    // The axis covers about 400 columns. This makes sure that most of them were really compared
    // and the loop did not just skip empty ones.
    QVERIFY(compared > 300);
}

KELVORA_TEST_MAIN(TestLensAxes)
#include "tst_lensaxes.moc"
