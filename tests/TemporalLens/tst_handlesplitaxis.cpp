// Handle-split time axis: sections between handles, fallbacks, and the line
// drawn through it.
#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/handlesplittimeaxis.h"
#include "Visualizers/TimeIntensityGraph/amplitudeline.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "handlemetatypes.h"
#include "linefixture.h"
#include "testmain.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// A handle as the axis sees it, made without any graph: its pixel position
// and its bottom line's x differ, so each axis shows which one it reads.
class PlainHandle
{
public:
    PlainHandle(int index, double pixel)
        : m_Index(index)
        , m_Pixel(pixel)
    {
    }
    int GetTimeIndex() const { return m_Index; }
    double GetPixelPosition() const { return m_Pixel; }
    // A fixed 1000 apart: a handle at 300 has its bottom line at 1300, so a wrong read cannot pass
    // by chance.
    double GetBottomPixel() const { return m_Pixel + 1000.0; }

private:
    int m_Index;
    double m_Pixel;
};

using ZoomAxis = HandleSplitTimeAxis<PlainHandle, ZoomSceneHandleAccess>;
using StackLensAxis = HandleSplitTimeAxis<PlainHandle, StackLensHandleAccess>;

// (index, pixel) pairs, in list order.
using Handles = QVector<QPair<int, double>>;

// owned keeps the handles alive and list holds the bare pointers in the form the axis takes. The
// axis keeps the address of list, so each test declares the HandleList before the axis and sets
// the list again after a change.
struct HandleList
{
    explicit HandleList(const Handles& handles, double shift = 0.0)
    {
        for (const auto& h : handles) {
            owned.emplace_back(new PlainHandle(h.first, h.second + shift));
            list.append(owned.back().get());
        }
    }
    std::vector<std::unique_ptr<PlainHandle>> owned;
    QList<PlainHandle*> list;
};

// The axis of the tables: x 40 to 800, 1001 items (last index 1000).
template <typename Axis>
void Place(Axis& axis)
{
    axis.SetStartPoint(QPointF(40, 100));
    axis.SetEndPoint(QPointF(800, 100));
    // Last index 1000 over 760 pixels makes 0.76 pixels a row wherever the plain mapping applies:
    // row 50 sits at offset 38.
    axis.SetNumberOfItems(1001);
}

const Handles kBoundary{{0, 40}, {1000, 800}};
// Two sections: rows 0 to 100 on 260 pixels, the rest on 500.
const Handles kInner{{0, 40}, {100, 300}, {1000, 800}};
// Rows below 100 and above 200 lie in no section and take the plain mapping.
const Handles kInside{{100, 200}, {200, 400}};
// The two handles at 100 enclose 200 pixels but no rows.
const Handles kEqual{{0, 40}, {100, 300}, {100, 500}, {1000, 800}};
// The third handle stands left of the second, so pixels fall from 600 to 400 while rows rise.
const Handles kBackwards{{0, 40}, {500, 600}, {600, 400}, {1000, 800}};
// The first 100 rows share a single x, a section of zero width.
const Handles kCollapsedFirst{{0, 300}, {100, 300}, {1000, 800}};

} // namespace

class TestHandleSplitAxis : public QObject
{
    Q_OBJECT
private slots:
    void indexToPixel_data();
    void indexToPixel();
    void pixelToIndex_data();
    void pixelToIndex();
    void stackBoundaryIsPlain();
    void stackReadsBottomPixel();
    void sectionTable();
    void monotonePieces_data();
    void monotonePieces();
    void lineEqualsRowByRow_data();
    void lineEqualsRowByRow();
};

// A section between handles a and b has b - a items, so its last item, b - a - 1, sits on the
// right handle. The offset from the axis start at 40 is (left pixel - 40) + (index - a) / (b - a -
// 1) * width. With handles 0 and 100 at pixels 40 and 300, row 99 gives 99 / 99 * 260 = 260.
void TestHandleSplitAxis::indexToPixel_data()
{
    QTest::addColumn<Handles>("handles");
    QTest::addColumn<int>("index");
    QTest::addColumn<float>("offset");
    // Boundary handles of a zoom graph: one section of 1000 items.
    QTest::newRow("count - 2 at the axis end") << kBoundary << 999 << 760.0f;
    // One step past the section's last item 999: 1000 / 999 * 760 = 760.76, beyond the axis end.
    QTest::newRow("last index one item further") << kBoundary << 1000 << 760.76076f;
    // Row 100 is looked up in the section on its left, where it is one past the end: 100 / 99 *
    // 260 = 262.63.
    QTest::newRow("inner handle's index: left section") << kInner << 100 << 262.62626f;
    QTest::newRow("just before the inner handle") << kInner << 99 << 260.0f;
    QTest::newRow("right of the inner handle") << kInner << 101 << 260.0f + 500.0f / 899.0f;
    QTest::newRow("below the first handle: fallback") << kInside << 50 << 38.0f;
    QTest::newRow("above the last handle: fallback") << kInside << 300 << 228.0f;
    QTest::newRow("equal indices: the left section has it") << kEqual << 100 << 262.62626f;
    QTest::newRow("after equal indices") << kEqual << 101 << 460.0f + 300.0f / 899.0f;
    QTest::newRow("backwards section") << kBackwards << 550 << 560.0f - 200.0f * 50.0f / 99.0f;
    QTest::newRow("no handles: plain") << Handles{} << 500 << 380.0f;
    QTest::newRow("one handle: plain") << Handles{{10, 300}} << 500 << 380.0f;
}

void TestHandleSplitAxis::indexToPixel()
{
    QFETCH(Handles, handles);
    QFETCH(int, index);
    QFETCH(float, offset);
    HandleList list(handles);
    ZoomAxis axis;
    Place(axis);
    axis.SetStackHandleCollection(&list.list);
    QCOMPARE(axis.IndexToPixel(index), offset);
}

// x is an absolute position here, while IndexToPixel returns an offset. The result is cut down to
// a whole row: at 420, (420 - 40) / 760 * 999 = 499.5 gives 499.
void TestHandleSplitAxis::pixelToIndex_data()
{
    QTest::addColumn<Handles>("handles");
    QTest::addColumn<float>("x");
    QTest::addColumn<int>("index");
    QTest::newRow("one section") << kBoundary << 420.0f << 499;
    QTest::newRow("on the inner handle: left section") << kInner << 300.0f << 99;
    QTest::newRow("right of the inner handle") << kInner << 301.0f << 101;
    QTest::newRow("left of the first handle: fallback") << kInside << 50.0f << 13;
    QTest::newRow("right of the last handle: fallback") << kInside << 500.0f << 605;
    QTest::newRow("section of equal indices") << kEqual << 400.0f << 100;
    // 700 is found in the section after it: 600 + 300 / 400 * 399 = 899.25.
    QTest::newRow("backwards section is never found") << kBackwards << 700.0f << 899;
    // 500 lies in both the first and the last section, and the first one wins: 460 / 560 * 499 =
    // 409.9.
    QTest::newRow("before the backwards section") << kBackwards << 500.0f << 409;
    QTest::newRow("zero-width section: its left index") << kCollapsedFirst << 300.0f << 0;
}

void TestHandleSplitAxis::pixelToIndex()
{
    QFETCH(Handles, handles);
    QFETCH(float, x);
    QFETCH(int, index);
    HandleList list(handles);
    ZoomAxis axis;
    Place(axis);
    axis.SetStackHandleCollection(&list.list);
    QCOMPARE(axis.PixelToIndex(x), index);
}

void TestHandleSplitAxis::stackBoundaryIsPlain()
{
    // A stack-lens level's boundary handles carry 0 and the data count: the
    // single section maps like a plain axis over the data.
    HandleList list({{0, 40 - 1000.0}, {1001, 800 - 1000.0}}); // bottom lines at 40 and 800
    // Ending at the count 1001 gives 1001 items, so the last index 1000 lands on 800; with an end
    // handle at 1000, as in kBoundary, it would run past the end.
    StackLensAxis axis;
    Place(axis);
    TimeAxis plain;
    Place(plain);
    axis.SetStackHandleCollection(&list.list);
    for (int i : {0, 1, 333, 500, 999, 1000})
        QCOMPARE(axis.IndexToPixel(i), plain.IndexToPixel(i));
    for (float x : {40.0f, 40.5f, 300.0f, 420.0f, 799.9f, 800.0f})
        QCOMPARE(axis.PixelToIndex(x), plain.PixelToIndex(x));
}

void TestHandleSplitAxis::stackReadsBottomPixel()
{
    HandleList list(kInner);
    StackLensAxis stack;
    ZoomAxis zoom;
    Place(stack);
    Place(zoom);
    stack.SetStackHandleCollection(&list.list);
    zoom.SetStackHandleCollection(&list.list);
    // 50 / 99 * 260 = 131.31; the other axis adds the 1000 of the bottom line.
    QCOMPARE(zoom.IndexToPixel(50), 131.31313f);
    QCOMPARE(stack.IndexToPixel(50), 1131.3131f);
    QCOMPARE(stack.PixelToIndex(1300.0f), 99);
}

void TestHandleSplitAxis::sectionTable()
{
    HandleList list(kInner);
    ZoomAxis axis;
    QVERIFY(!axis.GetStackHandleCollection());
    QVERIFY(axis.GetSectionAxes().isEmpty());
    Place(axis);
    axis.SetStackHandleCollection(&list.list);
    QCOMPARE(axis.GetStackHandleCollection(), &list.list);
    const auto table = axis.GetSectionAxes();
    // Three handles make two sections. The table is keyed by the left handle of each, and the last
    // handle starts none.
    QCOMPARE(table.size(), 2);
    QCOMPARE(table.value(list.list[0])->GetStartPoint().x(), 40.0);
    QCOMPARE(table.value(list.list[0])->GetEndPoint().x(), 300.0);
    QCOMPARE(table.value(list.list[0])->GetLastIndex(), 99);
    QCOMPARE(table.value(list.list[1])->GetLastIndex(), 899);
    QVERIFY(!table.contains(list.list[2]));

    // Removing the inner handle: its section leaves the table.
    PlainHandle* inner = list.list.takeAt(1);
    axis.SetStackHandleCollection(&list.list);
    QCOMPARE(axis.GetSectionAxes().size(), 1);
    // owned still holds the removed handle, so the pointer is valid to look up.
    QVERIFY(!axis.GetSectionAxes().contains(inner));
    QCOMPARE(axis.IndexToPixel(100), 76.076076f);

    // Moving a handle changes nothing until the owner rebuilds.
    list.owned[2].reset(new PlainHandle(1000, 600));
    list.list[1] = list.owned[2].get();
    // The old value, 100 / 999 * 760, comes from the section built by the last call, although the
    // list already points to the new handle at 600.
    QCOMPARE(axis.IndexToPixel(100), 76.076076f);
    axis.SetStackHandleCollection(&list.list);
    QCOMPARE(axis.IndexToPixel(1000), 560.56055f);

    // A list with a null entry maps like a plain axis instead of crashing.
    list.list.append(nullptr);
    axis.SetStackHandleCollection(&list.list);
    QVERIFY(axis.GetSectionAxes().isEmpty());
    QCOMPARE(axis.IndexToPixel(500), 380.0f);
}

void TestHandleSplitAxis::monotonePieces_data()
{
    QTest::addColumn<Handles>("handles");
    QTest::addColumn<QVector<int>>("bounds");
    QTest::newRow("boundary") << kBoundary << QVector<int>{0, 1000};
    // Pairs of first and last row, both included. Row 100 belongs to the left section, so the next
    // piece starts at 101; within a piece x moves in one direction only.
    QTest::newRow("inner handle") << kInner << QVector<int>{0, 100, 101, 1000};
    QTest::newRow("fallback around") << kInside << QVector<int>{0, 99, 100, 200, 201, 1000};
    QTest::newRow("equal indices") << kEqual << QVector<int>{0, 100, 101, 1000};
    QTest::newRow("backwards") << kBackwards << QVector<int>{0, 500, 501, 600, 601, 1000};
    QTest::newRow("no handles") << Handles{} << QVector<int>{0, 1000};
}

void TestHandleSplitAxis::monotonePieces()
{
    QFETCH(Handles, handles);
    QFETCH(QVector<int>, bounds);
    HandleList list(handles);
    ZoomAxis axis;
    Place(axis);
    axis.SetStackHandleCollection(&list.list);
    QVector<int> got;
    for (const IndexRange& piece : axis.MonotonePieces(0, 1000))
        got << piece.first << piece.last;
    QCOMPARE(got, bounds);
}

void TestHandleSplitAxis::lineEqualsRowByRow_data()
{
    // Over 301 rows.
    QTest::addColumn<Handles>("handles");
    QTest::newRow("inner handle") << Handles{{0, 40}, {100, 300}, {300, 800}};
    QTest::newRow("fallback around") << Handles{{100, 200}, {200, 400}};
    QTest::newRow("backwards") << Handles{{0, 40}, {150, 600}, {200, 400}, {300, 800}};
    // Drawn as one bar at the middle of its pixel column, where the
    // polyline's vertical strokes lie when the handles sit there too.
    QTest::newRow("collapsed section") << Handles{{0, 40}, {100, 300.5}, {150, 300.5}, {300, 800}};
}

void TestHandleSplitAxis::lineEqualsRowByRow()
{
    // 301 rows on 760 pixels, an aliased 1-pixel pen: the line drawn by
    // its runs gives the pixels of the polyline through every row.
    QFETCH(Handles, handles);
    const int rows = 301;
    std::vector<std::vector<double>> table;
    for (int i = 0; i < rows; ++i)
        table.push_back({std::sin(i * 0.07) * 3.0 + std::cos(i * 0.31)});
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"acc"}, table));
    HandleList list(handles);
    ZoomAxis axis;
    Place(axis);
    // Place() left 1001 items. The rows outside the handles need 300 as their last index, and the
    // sections are built after this.
    axis.SetNumberOfItems(rows);
    axis.SetStackHandleCollection(&list.list);
    VerticalAxis vertical(0);
    LineFixture::PlaceValueAxis(vertical);
    AmplitudeLine line(0);
    LineFixture::SetUpLine(line, data.get(), &axis, &vertical);
    QImage drawn = LineFixture::WhiteImage(1200, 220);
    QImage reference = drawn;
    {
        // The block ends the painter before the image is compared.
        QPainter painter(&drawn);
        line.Paint(painter);
    }
    // Both images use the same axis, so this checks how the line is drawn and not where rows are
    // mapped.
    LineFixture::DrawPolyline(reference, LineFixture::EveryRow(axis, vertical, data->GetColumnData(0), rows));
    QCOMPARE(drawn, reference);
}

KELVORA_TEST_MAIN(TestHandleSplitAxis)
#include "tst_handlesplitaxis.moc"
