// Segment overlays: the stretched overlay with rubber-band rejection, and
// the collection line that lays segments end to end.
#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "Visualizers/TimeIntensityGraph/amplitudeline.h"
#include "Visualizers/TimeIntensityGraph/collectionamplitudeline.h"
#include "Visualizers/TimeIntensityGraph/numbermargin.h"
#include "Visualizers/TimeIntensityGraph/Widgets/multiplelineplotwidget.h"
#include "Visualizers/TimeIntensityGraph/scannedamplitudeline.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "testsupport.h"
#include "testmain.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// One attribute: rows 0..99 hold 0..99, rows 100..199 hold 0 (a floor).
std::unique_ptr<DataSet> MakeData()
{
    // The second column holds 5 in all 200 rows, so its minimum equals its maximum. The attribute
    // switch test relies on that empty value range.
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 200; ++i)
        rows.push_back({i < 100 ? double(i) : 0.0, 5.0});
    return std::unique_ptr<DataSet>(TestSupport::MakeDataSet({"ramp", "flat"}, rows));
}

// Counts pixels whose grey value is below 128. QRect::bottom() and right() name the last row and
// column inside the rectangle, hence the <= in both loops: QRect(100, 100, 300, 15) covers x
// 100..399 and y 100..114. The area has to lie within the image, because QImage::pixel() has no
// valid result outside it.
int DarkPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++count;
    return count;
}

// Counts pixels whose red exceeds their green by more than 40. White, grey and black have equal
// channels and score 0, so text and axes in those colours don't count, while a red line blended
// with a white background still does when the blend is strong enough.
int RedPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c(image.pixel(x, y));
            if (c.red() - c.green() > 40)
                ++count;
        }
    return count;
}

// Plays a left-button drag in widget coordinates. sendEvent() delivers synchronously, so the
// events can live on the stack, and whatever the widget does on release, including asking a
// question, has finished when this returns. The held button travels in the buttons argument: left
// during the move, none on release.
void Drag(QWidget* w, QPoint from, QPoint to)
{
    QMouseEvent press(QEvent::MouseButtonPress, from, w->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, w->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

} // namespace

// Qt Test runs the private slots in order. initTestCase() runs once, init() runs before each test
// function and again before each data row, and a slot ending in _data fills the table for the test
// of the same name.
class TestMultipleLinePlot : public QObject
{
    Q_OBJECT
private slots:
    // QSignalSpy stores signal arguments as QVariant, which needs the pointer type registered
    // before the spy on SegmentRejected is created.
    void initTestCase() { qRegisterMetaType<CutSegment*>(); }
    void init();
    void linesOfAnyLengthFillThePlot();
    void replacingAKeyKeepsOneLine();
    void bandSelection_data();
    void bandSelection();
    void rejectAsksAndRemoves_data();
    void rejectAsksAndRemoves();
    void clickWithoutDragAsksNothing();
    void removeAndAttributeChange();
    void cacheIsRebuiltOnlyWhenNeeded();
    void scannedLineDrawsAsThePlainLine();
    void collectionLineSqueezesOtherStates();
    void collectionLineDrawsChosenStateWithinTheData();
};

void TestMultipleLinePlot::init()
{
    // The queued answers and the recorded questions outlive a single test. Without this reset, the
    // "no" row would still see the question asked in the "yes" row, and its count of 1 would fail.
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
}

void TestMultipleLinePlot::linesOfAnyLengthFillThePlot()
{
    auto data = MakeData();
    MultipleLinePlotWidget w;
    w.resize(400, 200);
    // The height comes first here, the reverse of resize(): 200 high and 400 wide.
    w.SetSize(200, 400);
    CutSegment a(0, 10);
    CutSegment b(0, 150);
    // The segment's address serves as the key of the line; the attribute, the row range and the
    // colour follow it.
    AmplitudeLine* la = w.AddLine(data.get(), &a, 0, 0, 10, Qt::red);
    AmplitudeLine* lb = w.AddLine(data.get(), &b, 0, 0, 150, Qt::blue);
    QCOMPARE(w.GetNumberOfLines(), 2);
    // The axis stands at the least margin of 40, or right of the widest
    // number with its tick mark where that needs more.
    const QFontMetrics metrics(w.GetFont());
    const int left = std::max(40, NumberMargin::kTickRoom + w.GetVerticalAxis()->TickTextWidth(metrics));
    QCOMPARE(w.GetMargin(), left);
    for (AmplitudeLine* line : {la, lb}) {
        TimeAxis* axis = line->GetTimeAxis();
        // Both lines get a time axis over the same pixels, along the bottom at y 200 and ending 10
        // pixels short of the width of 400, however many rows they hold.
        QCOMPARE(axis->GetStartPoint(), QPointF(left, 200));
        QCOMPARE(axis->GetEndPoint(), QPointF(390, 200));
        // First row at the left end, last row at the right end.
        QCOMPARE(axis->GetStartPoint().x() + axis->IndexToPixel(0), double(left));
        // GetTo() is one past the last row, so the last index is 10 - 0 - 1 = 9 for the first line
        // and 149 for the second. Both must land on x 390.
        QCOMPARE(axis->GetStartPoint().x() + axis->IndexToPixel(line->GetTo() - line->GetFrom() - 1), 390.0);
        QCOMPARE(line->GetVerticalAxis(), w.GetVerticalAxis());
    }
    // Value axis from y = 191 (minimum) up to y = 9 (maximum), the range of
    // the attribute.
    QCOMPARE(w.GetVerticalAxis()->GetStartPoint(), QPointF(left, 191));
    QCOMPARE(w.GetVerticalAxis()->GetEndPoint(), QPointF(left, 9));
    QCOMPARE(w.GetVerticalAxis()->GetMaximum(), 99.0f);
    QCOMPARE(w.GetVerticalAxis()->GetMinimum(), 0.0f);
    QCOMPARE(w.GetKeys(), (QList<void*>{&a, &b}));
}

void TestMultipleLinePlot::replacingAKeyKeepsOneLine()
{
    auto data = MakeData();
    MultipleLinePlotWidget w;
    CutSegment a(0, 10);
    CutSegment b(10, 20);
    w.AddLine(data.get(), &a, 0, 0, 10, Qt::red);
    w.AddLine(data.get(), &b, 0, 10, 20, Qt::red);
    // Same key, but another attribute and row range. The new line takes the place of the old one,
    // so the count stays at 2 and the key keeps its position ahead of b.
    AmplitudeLine* again = w.AddLine(data.get(), &a, 1, 5, 9, Qt::green);
    QCOMPARE(w.GetNumberOfLines(), 2);
    QCOMPARE(w.GetLine(&a), again);
    QCOMPARE(again->GetFrom(), 5);
    QCOMPARE(w.GetKeys(), (QList<void*>{&a, &b}));
    w.ClearLines();
    QCOMPARE(w.GetNumberOfLines(), 0);
    QVERIFY(!w.GetLine(&a));
}

// Lines: a = rows 0..99 (a ramp 0..99), b = rows 100..199 (all 0). In a
// 400 x 200 plot, x 40 (or the numbers' margin)..390 spans each line, y 191 (0) .. 9 (99).
void TestMultipleLinePlot::bandSelection_data()
{
    QTest::addColumn<QRectF>("band");
    QTest::addColumn<QStringList>("expected");
    // A band without area selects nothing.
    QTest::newRow("click") << QRectF(200, 100, 0, 0) << QStringList();
    // The flat line runs at y 191, inside 185..195. With the margin at 40, row 2 of the ramp is at
    // x 40 + 2 * 350 / 99 = 47 and y 191 - 2 * 182 / 99 = 187, so it is inside too.
    QTest::newRow("bottom band catches both") << QRectF(45, 185, 100, 10) << QStringList{"a", "b"};
    // Dragging up and to the left yields a negative width and height; the band must be normalized
    // before it is compared with the lines.
    QTest::newRow("same band reversed") << QRectF(145, 195, -100, -10) << QStringList{"a", "b"};
    // The ramp ends at (390, 9), inside x 370..400 and y 5..35, while the flat line stays far
    // below.
    QTest::newRow("top right catches the ramp") << QRectF(370, 5, 30, 30) << QStringList{"a"};
    QTest::newRow("top left catches nothing") << QRectF(40, 5, 30, 30) << QStringList();
    // Far past both ends: only the rows each line draws are read.
    QTest::newRow("past both ends") << QRectF(-5000, 0, 10000, 200) << QStringList{"a", "b"};
    // The band ends at x -400, before the first row. Clamping it to row 0 instead of finding no
    // rows would wrongly select both lines, since its height covers the whole plot.
    QTest::newRow("left of the plot") << QRectF(-500, 0, 100, 200) << QStringList();
}

void TestMultipleLinePlot::bandSelection()
{
    QFETCH(QRectF, band);
    QFETCH(QStringList, expected);
    auto data = MakeData();
    MultipleLinePlotWidget w;
    w.resize(400, 200);
    w.SetSize(200, 400);
    CutSegment a(0, 100);
    CutSegment b(100, 200);
    w.AddLine(data.get(), &a, 0, 0, 100, Qt::black);
    w.AddLine(data.get(), &b, 0, 100, 200, Qt::black);
    QStringList got;
    // The comparison below is sensitive to order, so the keys must come back as a, then b.
    for (void* key : w.LinesThrough(band))
        got << (key == &a ? "a" : "b");
    QCOMPARE(got, expected);
}

void TestMultipleLinePlot::rejectAsksAndRemoves_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(QMessageBox::Yes);
    QTest::newRow("no") << int(QMessageBox::No);
}

void TestMultipleLinePlot::rejectAsksAndRemoves()
{
    QFETCH(int, answer);
    auto data = MakeData();
    MultipleLinePlotWidget w;
    w.resize(400, 200);
    w.SetSize(200, 400);
    CutSegment a(0, 100);
    CutSegment b(100, 200);
    w.AddLine(data.get(), &a, 0, 0, 100, Qt::black);
    w.AddLine(data.get(), &b, 0, 100, 200, Qt::black);
    QList<int> linesWhenEmitted;
    // Looks the line up at the moment of the signal, which a check after the drag could not tell
    // apart from a later removal.
    connect(&w, &MultipleLinePlotWidget::SegmentRejected, this,
            [&](CutSegment* seg) { linesWhenEmitted << (w.GetLine(seg) ? 1 : 0); });
    QSignalSpy spy(&w, &MultipleLinePlotWidget::SegmentRejected);
    // The answer has to be queued before the drag, because the question is asked and answered
    // while the drag's events are being delivered.
    ModalSeam::PushAnswer(answer);
    // Same area as the "bottom band catches both" row, so both lines are hit and the question
    // speaks of 2 results.
    Drag(&w, QPoint(45, 185), QPoint(145, 195));
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
    QCOMPARE(ModalSeam::AskedQuestions().at(0).title, QString("Reject Results"));
    QCOMPARE(ModalSeam::AskedQuestions().at(0).text, QString("Are you sure you want to reject 2 results?"));
    if (answer == QMessageBox::Yes) {
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).value<CutSegment*>(), &a);
        QCOMPARE(spy.at(1).at(0).value<CutSegment*>(), &b);
        // Each segment's line is gone before it is reported.
        QCOMPARE(linesWhenEmitted, (QList<int>{0, 0}));
        QCOMPARE(w.GetNumberOfLines(), 0);
    } else {
        QCOMPARE(spy.count(), 0);
        QCOMPARE(w.GetNumberOfLines(), 2);
    }
    // The band is cleared whichever answer was given.
    QCOMPARE(w.GetRubberBand().width(), 0.0);
    QCOMPARE(w.GetRubberBand().height(), 0.0);
}

void TestMultipleLinePlot::clickWithoutDragAsksNothing()
{
    // A click without a drag asks nothing.
    auto data = MakeData();
    MultipleLinePlotWidget w;
    w.resize(400, 200);
    w.SetSize(200, 400);
    CutSegment a(0, 100);
    w.AddLine(data.get(), &a, 0, 0, 100, Qt::black);
    // The move event is still sent, but to the same point, so the band stays empty. No answer is
    // queued because no question is expected.
    Drag(&w, QPoint(200, 100), QPoint(200, 100));
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    QCOMPARE(w.GetNumberOfLines(), 1);
}

void TestMultipleLinePlot::removeAndAttributeChange()
{
    auto data = MakeData();
    MultipleLinePlotWidget w;
    w.SetDataSet(data.get());
    CutSegment a(0, 100);
    CutSegment other(0, 1);
    w.AddLine(data.get(), &a, 0, 0, 100, Qt::black);
    // An unknown key returns false and leaves the existing line alone.
    QVERIFY(!w.RemoveCutSegment(&other));
    QCOMPARE(w.GetNumberOfLines(), 1);
    // The switch keeps the row range of the line and takes the new value range from the widget's
    // own data set, set above separately from the one passed to AddLine().
    w.ChangeAttributeID(1);
    QCOMPARE(w.GetLine(&a)->GetAttributeID(), 1);
    QCOMPARE(w.GetLine(&a)->GetFrom(), 0);
    QCOMPARE(w.GetLine(&a)->GetTo(), 100);
    QCOMPARE(w.GetVerticalAxis()->GetMaximum(), 5.0f);
    QCOMPARE(w.GetVerticalAxis()->GetMinimum(), 5.0f);
    // Without a data set the value range stays.
    w.SetDataSet(nullptr);
    // With the data set in place, attribute 0 would bring the maximum to 99, so a maximum of 5
    // shows that the range was left alone.
    w.ChangeAttributeID(0);
    QCOMPARE(w.GetVerticalAxis()->GetMaximum(), 5.0f);
    QVERIFY(w.RemoveCutSegment(&a));
    QCOMPARE(w.GetNumberOfLines(), 0);
}

void TestMultipleLinePlot::cacheIsRebuiltOnlyWhenNeeded()
{
    auto data = MakeData();
    MultipleLinePlotWidget w;
    w.resize(300, 150);
    CutSegment a(0, 100);
    w.AddLine(data.get(), &a, 0, 0, 100, Qt::red);
    w.RepaintCache();
    QPixmap* first = w.GetCache();
    QCOMPARE(first->size(), QSize(300, 150));
    // The image is taken before the line is removed, so it keeps the old picture whatever happens
    // to the cache afterwards.
    const QImage withLine = first->toImage();
    // The ramp rises from the bottom left to the top right.
    QVERIFY(RedPixels(withLine, QRect(250, 10, 49, 80)) > 10);
    // Asking again without a change gives the same picture object.
    QCOMPARE(w.GetCache(), first);
    // Removing a line must mark the cache as outdated; the next GetCache() then redraws it without
    // an explicit RepaintCache().
    QVERIFY(w.RemoveCutSegment(&a));
    const QImage empty = w.GetCache()->toImage();
    QCOMPARE(RedPixels(empty, QRect(250, 10, 49, 80)), 0);
}

void TestMultipleLinePlot::scannedLineDrawsAsThePlainLine()
{
    // Long enough that the plain line draws from a column summary.
    const int rows = AmplitudeLine::kPyramidThreshold + 5000;
    std::vector<std::vector<double>> values;
    values.reserve(rows);
    // A slow sine with a repeatable jitter of 0.00 to 0.12 on top, for example 7919 % 13 = 2, so
    // 0.02 for row 1. Neighbouring rows differ, which gives a pixel column a spread of values to
    // cover.
    for (int i = 0; i < rows; ++i)
        values.push_back({std::sin(i * 0.001) + ((i * 7919) % 13) * 0.01});
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"wave"}, values));
    // Paints a line under identical conditions into a fresh image. The axes are local to the
    // lambda, so each call sets its own before painting, and neither line is painted after they
    // are gone.
    auto draw = [&](AmplitudeLine& line) {
        TimeAxis time;
        time.SetStartPoint(QPointF(10, 90));
        time.SetEndPoint(QPointF(390, 90));
        // Must match the length of the range set below, rows - 1000. That leaves kPyramidThreshold
        // + 4000 items, still above the threshold, and a start row other than 0.
        time.SetNumberOfItems(rows - 1000);
        VerticalAxis vertical(0);
        vertical.SetStartPoint(QPointF(10, 90));
        vertical.SetEndPoint(QPointF(10, 10));
        vertical.SetMaximum(data->GetMaxValue(0));
        vertical.SetMinimum(data->GetMinValue(0));
        line.SetDataSet(data.get());
        line.SetTimeAxis(&time);
        line.SetVerticalAxis(&vertical);
        line.SetRange(1000, rows);
        line.SetPenWidth(1.0f);
        QImage image(400, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        line.Paint(painter);
        return image;
    };
    AmplitudeLine plain(0);
    ScannedAmplitudeLine scanned(0);
    const QImage a = draw(plain);
    // Compares pixel by pixel; no tolerance is allowed between the two ways of drawing.
    QCOMPARE(draw(scanned), a);
    // Two blank images would also be equal, so this makes sure that a line was drawn.
    QVERIFY(DarkPixels(a, a.rect()) > 300);
}

void TestMultipleLinePlot::collectionLineSqueezesOtherStates()
{
    auto data = MakeData();
    CutCollection cuts;
    cuts.InsertCut(0, 200, CutSegment::UNLABELED);
    // Lies inside the first cut and splits it into rows 0..49, 50..79 and 80..199.
    cuts.InsertCut(50, 80, CutSegment::RESULT);
    CollectionAmplitudeLine line(0);
    line.SetWidth(500);
    line.SetHeight(100);
    line.SetCutCollection(&cuts);
    line.SetDataSet(data.get());
    // State 3 matches nothing: three segments of 20 items each.
    QCOMPARE(line.GetTimeAxis()->GetLastIndex() + 1, 60);
    QCOMPARE(line.GetVerticalAxis()->GetLabel(), QString("ramp"));
    QCOMPARE(line.GetVerticalAxis()->GetEndPoint(), QPointF(0, 100));
    QImage image(500, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is read. The translation puts the line's y 0
        // on image row 110.
        QPainter painter(&image);
        painter.translate(0, 110);
        line.Paint(painter);
    }
    // Segments of other states take up room on the time axis but are not drawn.
    QCOMPARE(DarkPixels(image, image.rect()), 0);
    // The results at full length, the two others 20 each.
    line.SetSegmentState(CutSegment::RESULT);
    QCOMPARE(line.GetTimeAxis()->GetLastIndex() + 1, 30 + 20 + 20);
}

void TestMultipleLinePlot::collectionLineDrawsChosenStateWithinTheData()
{
    auto data = MakeData();
    CutCollection cuts;
    cuts.InsertCut(0, 200, CutSegment::UNLABELED);
    // A zero-length result at row 0 and a result that ends at the row count.
    cuts.InsertCut(0, 0, CutSegment::RESULT);
    cuts.InsertCut(150, 200, CutSegment::RESULT);
    CollectionAmplitudeLine line(0);
    line.SetWidth(400);
    line.SetHeight(100);
    line.SetCutCollection(&cuts);
    line.SetDataSet(data.get());
    line.SetSegmentState(CutSegment::RESULT);
    int items = 0;
    // Works the expected length out from the segments actually held. A result counts with its own
    // length, so a zero-length one adds nothing, and any other segment counts as 20.
    for (int i = 0; i < cuts.GetSegmentCount(); ++i) {
        CutSegment* s = cuts.GetSegment(i);
        items += s->GetState() == CutSegment::RESULT ? s->GetLength() : 20;
    }
    QCOMPARE(line.GetTimeAxis()->GetLastIndex() + 1, items);
    QImage image(400, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.translate(0, 110);
        // Rows past the data are never read (the sanitizer run would fail).
        line.Paint(painter);
    }
    // Rows 150..199 hold 0: a flat line at the bottom, right of the gaps.
    QVERIFY(DarkPixels(image, QRect(100, 100, 300, 15)) > 50);
    // Nothing may appear higher up, where values above 0 would be drawn.
    QCOMPARE(DarkPixels(image, QRect(0, 0, 400, 90)), 0);
    // Without a data set nothing is drawn.
    CollectionAmplitudeLine bare(0);
    // Cuts alone create no vertical axis, so Paint() has to cope with its absence.
    bare.SetCutCollection(&cuts);
    QVERIFY(!bare.GetVerticalAxis());
    QPainter painter(&image);
    bare.Paint(painter);
}

// The .moc include after this is needed because the Q_OBJECT class is declared in a .cpp file;
// without it the class's meta-object code would be missing when linking.
KELVORA_TEST_MAIN(TestMultipleLinePlot)
#include "tst_multiplelineplot.moc"
