/*
 * Checks where the axes of a parallel coordinates plot are placed and how its axes and lines are
 * built from a data set. The rectangle is tested from a table of sizes and margins. Rebuild is
 * then run twice on the same two owning pointers, so that the second call has to replace filled
 * ones.
 */
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "Visualizers/ParallelCoordinates/axiscollection.h"
#include "Visualizers/ParallelCoordinates/pcoordslinecollection.h"
#include "Visualizers/ParallelCoordinates/pcoordsprimitives.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>

class TestPCoordsPrimitives : public QObject
{
    Q_OBJECT
private slots:
    void axisRectLeavesMarginsAndTenths_data();
    void axisRectLeavesMarginsAndTenths();
    void rebuildReplacesAxesAndLines();
};

void TestPCoordsPrimitives::axisRectLeavesMarginsAndTenths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<float>("margin");
    QTest::addColumn<QRectF>("expected");
    // The height is negative because the rectangle starts at its bottom edge: 600 less a tenth is
    // 540, and 540 - 480 leaves 60 at the top.
    QTest::newRow("even, 20 px") << 800 << 600 << 20.0f << QRectF(20, 540, 760, -480);
    // The tenth of 605 is 60.5, truncated to 60.
    QTest::newRow("odd, 70 px") << 801 << 605 << 70.0f << QRectF(70, 545, 661, -485);
    // Nothing is clamped: 100 - 2 * 70 gives -40, and the tenth of 9 truncates to 0.
    QTest::newRow("narrower than the margins") << 100 << 9 << 70.0f << QRectF(70, 9, -40, -9);
}

void TestPCoordsPrimitives::axisRectLeavesMarginsAndTenths()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(float, margin);
    QFETCH(QRectF, expected);
    QCOMPARE(PCoordsPrimitives::AxisRect(width, height, margin), expected);
}

void TestPCoordsPrimitives::rebuildReplacesAxesAndLines()
{
    auto data = TestSupport::MakeColumnDataSet({"a", "b", "c"}, {{0, 5, 10}, {0, 50, 100}, {-1, 0, 1}});
    std::unique_ptr<AxisCollection> axes;
    std::unique_ptr<PCoordsLineCollection> lines;
    PCoordsPrimitives::Rebuild(axes, lines, data.get(), nullptr, 600, 500);
    QVERIFY(axes && lines);
    QCOMPARE(axes->GetAxisCount(), 3);
    QCOMPARE(axes->GetRect(), QRectF(70, 450, 460, -400));
    QCOMPARE(lines->GetLineCount(), 3);

    // A second call starts afresh over the new data.
    AxisCollection* first = axes.get();
    auto other = TestSupport::MakeColumnDataSet({"a", "b"}, {{1, 2}, {3, 4}});
    CutCollection cuts;
    PCoordsPrimitives::Rebuild(axes, lines, other.get(), &cuts, 600, 500);
    // The old pointer serves only as an address here; it must not be dereferenced after the
    // replacement.
    QVERIFY(axes.get() != first);
    QCOMPARE(axes->GetAxisCount(), 2);
    QCOMPARE(lines->GetLineCount(), 2);
}

#include "tst_pcoordsprimitives.moc"
KELVORA_TEST_MAIN(TestPCoordsPrimitives)
