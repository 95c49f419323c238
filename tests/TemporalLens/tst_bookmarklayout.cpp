/*
 * Checks the arithmetic that places stacks side by side and converts between rows and pixels, with
 * plain numbers and no scene. The axes are built so that one row is one pixel, which lets expected
 * values be worked out by hand: a row is the pixel offset from the axis start plus the first row
 * shown. Data tables feed the layout, order, band and marker drag cases, and results are compared
 * as text, indices or fields. The tests share no state; axes and entries are built anew inside
 * them.
 */
#include "TemporalLens/bookmarklayout.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "testmain.h"

#include <QtTest>

// QtTest keeps table cells in QVariant, so a column type that Qt does not know must be declared as
// a metatype before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(std::vector<BookmarkLayout::RowEntry>)
using RowPairs = std::vector<std::pair<int, int>>;
// The alias is needed because the comma inside std::pair<int, int> would split the type into two
// macro arguments, here and in QFETCH.
Q_DECLARE_METATYPE(RowPairs)

namespace {

using BookmarkLayout::RowEntry;

// Sets the row range only. The flags keep RowEntry's defaults, and the cases count on such an
// entry being placed.
RowEntry Shown(int first, int last)
{
    RowEntry e;
    e.first = first;
    e.last = last;
    return e;
}

// "entry:x+width" per placed stack, in placing order.
QString Placed(const std::vector<BookmarkLayout::Placement>& placements)
{
    QStringList parts;
    // QString::arg writes a whole double without decimals, so x 235 reads "235", while a
    // fractional x would show its decimals and fail the comparison.
    for (const BookmarkLayout::Placement& p : placements)
        parts << QStringLiteral("%1:%2+%3").arg(p.entry).arg(double(p.x)).arg(p.width);
    return parts.join(QLatin1Char(' '));
}

// The root plot's axis with the scene's defaults: 700 px root, plot 650 px
// wide, left padding 40, so the axis runs from x 40 to x 690.
TimeAxis RootAxis(int rows)
{
    TimeAxis axis;
    axis.SetStartPoint(QPointF(40, 191));
    axis.SetEndPoint(QPointF(690, 191));
    // Pixels per row come from the gaps between items: 651 rows have 650 gaps on 650 px, so one
    // row is one pixel.
    axis.SetNumberOfItems(rows);
    return axis;
}

// A stack's axis: the whole stack width, index 0 at the stack's first row,
// last - first items as a stack's plot has them.
TimeAxis StackAxis(float width, int first, int last)
{
    TimeAxis axis;
    axis.SetStartPoint(QPointF(0, 200));
    axis.SetEndPoint(QPointF(width, 200));
    // As on the root, n + 1 items on n pixels give one pixel per row: rows 100 to 401 are 301
    // items on 300 px.
    axis.SetNumberOfItems(last - first);
    return axis;
}

} // namespace

class TestBookmarkLayout : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs the slot ending in _data first to fill the table, then the slot of the same name
    // once per table row.
    void layoutRow_data();
    void layoutRow();
    void orderCheck_data();
    void orderCheck();
    void orderByLeftEdgeIsStable();
    void newStackIsCentredUnderItsMarker();
    void markerOverRows();
    void bandRowsStayInsideTheData_data();
    void bandRowsStayInsideTheData();
    void rootMarkerDrag_data();
    void rootMarkerDrag();
    void stackMarkerDrag_data();
    void stackMarkerDrag();
};

void TestBookmarkLayout::layoutRow_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<std::vector<RowEntry>>("entries");
    QTest::addColumn<bool>("itemWidth");
    QTest::addColumn<QString>("placed");
    // Widths are whole numbers cut down, so a share that came out a hair under 695 would show as
    // 694. Row counts of very different size guard against that.
    for (int rows : {100, 145, 159, 651, 24000000})
        QTest::addRow("one stack of %d rows fills the root less a gap", rows)
            << 700.0f << std::vector<RowEntry>{Shown(5, 5 + rows)} << true << "0:0+695";
    // A gap of 5 px is taken off per stack: 700 - 2 * 5 = 690. Rows 100 and 200 split it into 230
    // and 460, and the second stack starts at 230 + 5 = 235.
    QTest::newRow("two share 690 by rows")
        << 700.0f << std::vector<RowEntry>{Shown(0, 100), Shown(300, 500)} << true << "0:0+230 1:235+460";
    QTest::newRow("placed in row order") << 700.0f << std::vector<RowEntry>{Shown(300, 500), Shown(0, 100)} << true
                                         << "1:0+230 0:235+460";
    // 685 px over 5 + 10 + 30 rows gives 76.1, 152.2 and 456.7, cut to 76, 152 and 456. The next x
    // builds on the cut width: 76 + 5 = 81, then 81 + 152 + 5 = 238.
    QTest::newRow("equal first rows keep list order")
        << 700.0f << std::vector<RowEntry>{Shown(10, 20), Shown(10, 40), Shown(0, 5)} << true
        << "2:0+76 0:81+152 1:238+456";
    // With itemWidth false the row counts do not matter: 685 / 3 is 228.3, cut to 228 for the
    // three stacks.
    QTest::newRow("equal shares") << 700.0f << std::vector<RowEntry>{Shown(0, 10), Shown(20, 500), Shown(600, 601)}
                                  << false << "0:0+228 1:233+228 2:466+228";
    RowEntry hidden = Shown(0, 50);
    hidden.hidden = true;
    RowEntry secondary = Shown(5, 60);
    secondary.overlaid = true;
    RowEntry primary = Shown(5, 15);
    primary.overlaid = true;
    primary.primary = true;
    // The entry number in the result is the index in the full list, so the two left out leave 2
    // and 3. They take no gap either: 690 px are split 10 to 20.
    QTest::newRow("minimised and secondary overlaid stacks stay")
        << 700.0f << std::vector<RowEntry>{hidden, secondary, primary, Shown(70, 90)} << true << "2:0+230 3:235+460";
    // A row total of zero cannot serve as a divisor, so the 290 px are halved instead.
    QTest::newRow("stacks without rows share equally")
        << 300.0f << std::vector<RowEntry>{Shown(4, 4), Shown(9, 9)} << true << "0:0+145 1:150+145";
    // 685 / 2 = 342.5 is cut to 342, and the entry starting at row 100 goes first although it is
    // second in the list.
    QTest::newRow("a nested row under a 695 px stack")
        << 695.0f << std::vector<RowEntry>{Shown(120, 130), Shown(100, 110)} << true << "1:0+342 0:347+342";
    QTest::newRow("nothing to place") << 700.0f << std::vector<RowEntry>{hidden} << true << "";
}

void TestBookmarkLayout::layoutRow()
{
    QFETCH(float, width);
    QFETCH(std::vector<RowEntry>, entries);
    QFETCH(bool, itemWidth);
    QFETCH(QString, placed);
    QCOMPARE(Placed(BookmarkLayout::LayoutRow(width, entries, itemWidth)), placed);
}

void TestBookmarkLayout::orderCheck_data()
{
    QTest::addColumn<std::vector<std::pair<int, int>>>("rows");
    QTest::addColumn<bool>("relayout");
    using Rows = std::vector<std::pair<int, int>>;
    // Pairs are listed from left to right as the stacks stand. A neighbouring pair calls for a
    // relayout only if it is out of order and neither range reaches into the other.
    QTest::newRow("in order") << Rows{{10, 20}, {30, 40}} << false;
    QTest::newRow("left stack past the right one's whole range") << Rows{{50, 60}, {10, 20}} << true;
    QTest::newRow("first row inside the neighbour") << Rows{{15, 25}, {10, 20}} << false;
    QTest::newRow("last row inside the neighbour") << Rows{{50, 60}, {10, 55}} << false;
    // The left stack starts on the very row where the right one ends. That shared row does not
    // count as overlap, so the order is still wrong.
    QTest::newRow("touching ends are not inside") << Rows{{20, 30}, {10, 20}} << true;
    QTest::newRow("third pair out of order") << Rows{{10, 20}, {50, 60}, {30, 40}} << true;
    QTest::newRow("one stack") << Rows{{50, 60}} << false;
    QTest::newRow("none") << Rows{} << false;
}

void TestBookmarkLayout::orderCheck()
{
    QFETCH(RowPairs, rows);
    QFETCH(bool, relayout);
    QCOMPARE(BookmarkLayout::RowNeedsRelayout(rows), relayout);
}

void TestBookmarkLayout::orderByLeftEdgeIsStable()
{
    QCOMPARE(BookmarkLayout::OrderByLeftEdge({300.0f, 0.0f, 150.0f}), (std::vector<int>{1, 2, 0}));
    // The result holds indices, not positions. The two edges at -1 come out as 1, 3 and the two at
    // 5 as 0, 2; a sort that is not stable could swap them.
    QCOMPARE(BookmarkLayout::OrderByLeftEdge({5.0f, -1.0f, 5.0f, -1.0f}), (std::vector<int>{1, 3, 0, 2}));
}

void TestBookmarkLayout::newStackIsCentredUnderItsMarker()
{
    // 651 rows on the 650 px axis: one pixel per row.
    TimeAxis root = RootAxis(651);
    // The marker starts at axis start 40 + row 100 = 140, and the stack is the marker's 100 px
    // times the zoom of 3.
    BookmarkLayout::NewStack s = BookmarkLayout::PlaceNewStack(root, 0, 0.0f, 100, 200, 3.0f);
    QCOMPARE(s.markerX, 140);
    QCOMPARE(s.markerWidth, 100);
    QCOMPARE(s.stackWidth, 300.0f);
    QCOMPARE(s.stackX, 40.0f); // 140 + 50 - 150
    // A 50 px band on a 695 px stack at x 10 showing rows 1000..1695.
    TimeAxis stack = StackAxis(695.0f, 1000, 1696);
    // Rows count from the stack's first row and pixels from its x: 10 + (1100 - 1000) = 110. The
    // stack's left edge is 110 + 25 - 75 = 60.
    s = BookmarkLayout::PlaceNewStack(stack, 1000, 10.0f, 1100, 1150, 3.0f);
    QCOMPARE(s.markerX, 110);
    QCOMPARE(s.markerWidth, 50);
    QCOMPARE(s.stackWidth, 150.0f);
    QCOMPARE(s.stackX, 60.0f);
}

void TestBookmarkLayout::markerOverRows()
{
    TimeAxis root = RootAxis(651);
    float x = 0;
    int width = 0;
    BookmarkLayout::MarkerOnRoot(root, 100, 250, x, width);
    QCOMPARE(x, 140.0f);
    QCOMPARE(width, 150);
    TimeAxis stack = StackAxis(300.0f, 100, 401);
    // The same x and width variables are overwritten: 20 + (150 - 100) = 70 and 180 - 150 = 30.
    BookmarkLayout::MarkerOnStack(stack, 100, 20.0f, 150, 180, x, width);
    QCOMPARE(x, 70.0f);
    QCOMPARE(width, 30);
}

void TestBookmarkLayout::bandRowsStayInsideTheData_data()
{
    QTest::addColumn<float>("bandX");
    QTest::addColumn<float>("bandWidth");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // Band pixels less the axis start of 40 give the rows: 140 to 240 is 100 to 200.
    QTest::newRow("inside") << 140.0f << 100.0f << 100 << 200;
    // The root's rectangle reaches 10 px past the axis end and 40 px before
    // its start: a band there would ask for rows the data does not have.
    QTest::newRow("over the whole root") << 0.0f << 700.0f << 0 << 651;
    // The right edge 700 would be row 660 and is held at 651, the row count passed as the upper
    // limit.
    QTest::newRow("past the axis end") << 680.0f << 20.0f << 640 << 651;
    // A negative width means the band ends left of where it began; the rows still come out in
    // rising order.
    QTest::newRow("drawn leftwards") << 240.0f << -100.0f << 100 << 200;
}

void TestBookmarkLayout::bandRowsStayInsideTheData()
{
    QFETCH(float, bandX);
    QFETCH(float, bandWidth);
    QFETCH(int, from);
    QFETCH(int, to);
    TimeAxis root = RootAxis(651);
    // Starting at -1, a value no case expects, shows an output that was never written.
    int f = -1, t = -1;
    BookmarkLayout::RowsUnderBand(root, 0, 0.0f, bandX, bandWidth, 0, 651, f, t);
    QCOMPARE(f, from);
    QCOMPARE(t, to);
}

void TestBookmarkLayout::rootMarkerDrag_data()
{
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("width");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("clamped");
    QTest::addColumn<float>("markerX");
    // markerX counts only in clamped cases; the 0 here is a filler that is not compared.
    QTest::newRow("inside") << 140.0f << 100.0f << 100 << 200 << false << 0.0f;
    // Exactly on row 0: the stack follows its marker there.
    QTest::newRow("onto row 0") << 40.0f << 100.0f << 0 << 100 << false << 0.0f;
    // The marker is put back at 41, so its right edge is at 141, which is row 101, while the first
    // row is held at 0.
    QTest::newRow("before row 0") << 30.0f << 100.0f << 0 << 101 << true << 41.0f;
    // The marker is pushed back so that its right edge meets the axis end: 690 - 100 = 590, whose
    // left edge is row 550.
    QTest::newRow("past the end") << 600.0f << 100.0f << 550 << 649 << true << 590.0f;
    // Both ends stick out, and the right end decides the position: 690 - 800 = -110.
    QTest::newRow("wider than the data") << 20.0f << 800.0f << 0 << 649 << true << -110.0f;
}

void TestBookmarkLayout::rootMarkerDrag()
{
    QFETCH(float, left);
    QFETCH(float, width);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, clamped);
    QFETCH(float, markerX);
    TimeAxis root = RootAxis(651);
    const BookmarkLayout::MarkerRows rows = BookmarkLayout::RowsFromRootMarker(root, 0.0f, left, width, 651);
    QCOMPARE(rows.from, from);
    QCOMPARE(rows.to, to);
    QCOMPARE(rows.clamped, clamped);
    if (clamped)
        QCOMPARE(rows.markerX, markerX);
}

void TestBookmarkLayout::stackMarkerDrag_data()
{
    QTest::addColumn<float>("left");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("clamped");
    QTest::addColumn<float>("markerX");
    QTest::newRow("inside") << 50.0f << 150 << 180 << false << 0.0f;
    QTest::newRow("onto the parent's first row") << 0.0f << 100 << 130 << false << 0.0f;
    // The marker returns to the parent's left edge, x 0, and the range begins at the parent's
    // first row.
    QTest::newRow("before the parent's first row") << -5.0f << 100 << 131 << true << 0.0f;
    // The marker goes back to 300 - 30 = 270, which is row 370, and the range ends on the parent's
    // last row.
    QTest::newRow("past the parent's last row") << 290.0f << 370 << 401 << true << 270.0f;
}

void TestBookmarkLayout::stackMarkerDrag()
{
    QFETCH(float, left);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, clamped);
    QFETCH(float, markerX);
    // Parent rows 100..401 on 300 px: one pixel per row; a 30 px marker.
    TimeAxis parent = StackAxis(300.0f, 100, 401);
    const BookmarkLayout::MarkerRows rows =
        BookmarkLayout::RowsFromStackMarker(parent, 0.0f, 300.0f, 100, 401, left, 30.0f);
    QCOMPARE(rows.from, from);
    QCOMPARE(rows.to, to);
    QCOMPARE(rows.clamped, clamped);
    if (clamped)
        QCOMPARE(rows.markerX, markerX);
}

KELVORA_TEST_MAIN(TestBookmarkLayout)
#include "tst_bookmarklayout.moc"
