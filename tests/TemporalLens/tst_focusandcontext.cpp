// The focus-and-context view: picking in the context plot, narrowing in the
// focus plot, the arrow keys and the labels shared by both plots.
#include "DataHandler/dataset.h"
#include "TemporalLens/Widgets/focusandcontextwidget.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"
#include "Visualizers/TimeIntensityGraph/Widgets/selectionplotlabelwidget.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "lenstestinput.h"
#include "testmain.h"
#include "testsupport.h"

#include <QImage>
#include <QtTest>
#include <memory>

namespace {

// Drives the view with simulated drags and key clicks and reads back the rows each plot shows.
// Every test builds its own fixture: 1000 rows and one label, a context plot on top and a focus
// plot below. A drag makes a selection, zoomRegion() turns it into the range of the focus plot,
// and the context plot marks that range; a zoom in the focus plot or an arrow key then moves both
// together. Rows are turned into mouse positions by RowX, and since those are whole pixels, some
// row checks allow a difference of one.
const int kFocusRows = 1000;

// A sawtooth from 0 to 9 that repeats every ten rows, so the line leaves ink across the whole
// width.
std::unique_ptr<DataSet> FocusData()
{
    std::vector<double> wave(kFocusRows);
    for (int i = 0; i < kFocusRows; ++i)
        wave[size_t(i)] = double(i % 10);
    return TestSupport::MakeColumnDataSet({"wave"}, {wave});
}

// x of a row on a plot.
int RowX(SelectionPlotLabelWidget* plot, int row)
{
    TimeAxis* axis = plot->GetTimeAxis();
    // The axis counts from the first row shown, not from the start of the data: with rows from 300
    // on, row 400 is index 100. A negative GetFrom counts as 0.
    const int first = plot->GetFrom() >= 0 ? plot->GetFrom() : 0;
    return int(axis->GetStartPoint().x() + double(axis->IndexToPixel(row - first)));
}

struct FocusFixture
{
    // Members are destroyed in reverse order, so the view goes first while the data, the label and
    // the collection it was given pointers to still exist.
    std::unique_ptr<DataSet> data = FocusData();
    StudyLabelInstance label{Qt::red, "label3"};
    StudyLabelCollection labels;
    FocusAndContextWidget view{&labels};
    SelectionPlotLabelWidget* context = nullptr;
    SelectionPlotLabelWidget* focus = nullptr;

    FocusFixture()
    {
        labels.AddLabel(&label);
        view.resize(1000, 400);
        view.SetDataSet(data.get());
        view.show();
        context = view.GetContextPlot();
        focus = view.GetFocusPlot();
    }

    // Picks the rows under the two context x positions; returns the range.
    QPair<int, int> Pick(int x0, int x1)
    {
        LensTestDrag(context, x0, x1);
        int from = -1;
        int to = -1;
        // Read before zoomRegion(), which uses up the selection: afterwards the context plot has
        // just its marker.
        context->GetSelectionRange(from, to);
        context->zoomRegion();
        return {from, to};
    }
};

} // namespace

class TestFocusAndContext : public QObject
{
    Q_OBJECT

private slots:
    void layout()
    {
        FocusFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QCOMPARE(f.view.focusPolicy(), Qt::StrongFocus);
        QCOMPARE(f.context->GetRightPadding(), 30);
        QCOMPARE(f.context->minimumHeight(), 150);
        QCOMPARE(f.focus->minimumWidth(), 100);
        QVERIFY(f.context->y() < f.focus->y());
        // Both show the whole set before any pick.
        QCOMPARE(f.context->GetFrom(), 0);
        QCOMPARE(f.context->GetTo(), kFocusRows);
        QCOMPARE(f.focus->GetFrom(), 0);
        QCOMPARE(f.focus->GetTo(), kFocusRows);
        // Both draw their line: dark pixels in the plotting area.
        for (SelectionPlotLabelWidget* plot : {f.context, f.focus}) {
            const QImage image = plot->grab().toImage();
            int dark = 0;
            for (int x = RowX(plot, 100); x < RowX(plot, 900); ++x) {
                for (int y = 12; y < image.height() - 12; ++y)
                    dark += qGray(image.pixel(x, y)) < 180 ? 1 : 0;
            }
            QVERIFY2(dark > 500, qPrintable(QString::number(dark)));
        }
    }

    void keysWithoutMarker()
    {
        FocusFixture f;
        // No pick has been made, so there is no marker to move and the focus plot must go on
        // showing everything.
        QTest::keyClick(&f.view, Qt::Key_Right);
        QCOMPARE(f.focus->GetFrom(), 0);
        QCOMPARE(f.focus->GetTo(), kFocusRows);
    }

    void pick()
    {
        FocusFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        const QPair<int, int> range = f.Pick(300, 500);
        QVERIFY(range.first > 0 && range.second > range.first);
        QCOMPARE(f.focus->GetFrom(), range.first);
        QCOMPARE(f.focus->GetTo(), range.second);
        // The context keeps the marker; the current selection is gone.
        QVERIFY(!f.context->GetSelection().IsValid());
        int from = -1;
        int to = -1;
        QVERIFY(f.context->GetZoomRange(from, to));
        QCOMPARE(from, range.first);
        QCOMPARE(to, range.second);
        // A click without a drag picks nothing.
        LensTestDrag(f.context, 600, 600);
        // With no selection this must leave the earlier range alone instead of falling back to the
        // whole set.
        f.context->zoomRegion();
        QCOMPARE(f.focus->GetFrom(), range.first);
    }

    void narrowing()
    {
        FocusFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        const QPair<int, int> range = f.Pick(300, 700);
        // The middle of the focus plot, in data-set rows.
        LensTestDrag(f.focus, RowX(f.focus, range.first + 100), RowX(f.focus, range.first + 200));
        int from = -1;
        int to = -1;
        // GetSelectionRange must add the first shown row back: a drag that starts 100 rows into
        // the plot reads range.first + 100, not 100.
        QVERIFY(f.focus->GetSelectionRange(from, to));
        QVERIFY(qAbs(from - (range.first + 100)) <= 1);
        QVERIFY(qAbs(to - (range.first + 200)) <= 1);
        f.focus->zoomRegion();
        QCOMPARE(f.focus->GetFrom(), from);
        QCOMPARE(f.focus->GetTo(), to);
        QVERIFY(!f.focus->GetSelection().IsValid());
        // The focus plot now shows just the zoomed rows, so no band stays in it; the context plot
        // alone keeps the marker.
        QVERIFY(!f.focus->GetZoomSelectionBand().IsValid());
        int markerFrom = -1;
        int markerTo = -1;
        QVERIFY(f.context->GetZoomRange(markerFrom, markerTo));
        // 1000 rows share fewer than 1000 pixels in the context plot, so the marker may be one row
        // off; the focus range above must match exactly.
        QVERIFY(qAbs(markerFrom - from) <= 1);
        QVERIFY(qAbs(markerTo - to) <= 1);
    }

    void arrowKeys_data()
    {
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("shift");
        QTest::newRow("left") << 300 << 400 << int(Qt::Key_Left) << -20;
        QTest::newRow("right") << 300 << 400 << int(Qt::Key_Right) << 20;
        QTest::newRow("left at 20") << 20 << 100 << int(Qt::Key_Left) << -20;
        // A step is 20 rows or nothing: 15 - 20 would be -5, so the range stays instead of
        // stopping at 0.
        QTest::newRow("left at 15, no partial step") << 15 << 100 << int(Qt::Key_Left) << 0;
        QTest::newRow("right at the end") << 800 << 985 << int(Qt::Key_Right) << 0;
        // 979 + 20 = 999 is the last row and still allowed, while 985 + 20 = 1005 in the row above
        // is not.
        QTest::newRow("right to the last row") << 800 << 979 << int(Qt::Key_Right) << 20;
        QTest::newRow("other key") << 300 << 400 << int(Qt::Key_Up) << 0;
    }

    void arrowKeys()
    {
        QFETCH(int, firstRow);
        QFETCH(int, lastRow);
        QFETCH(int, key);
        QFETCH(int, shift);
        FocusFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        // A marker over exactly these rows, as narrowing leaves it.
        f.context->SetZoomSelection(firstRow, lastRow);
        f.focus->SetDataRange(firstRow, lastRow);
        LensTestDrag(f.focus, 100, 200); // a selection that any key clears
        QVERIFY(f.focus->GetSelection().IsValid());
        QTest::keyClick(&f.view, Qt::Key(key));
        QVERIFY(!f.focus->GetSelection().IsValid());
        QCOMPARE(f.focus->GetFrom(), firstRow + shift);
        QCOMPARE(f.focus->GetTo(), lastRow + shift);
        int from = -1;
        int to = -1;
        QVERIFY(f.context->GetZoomRange(from, to));
        QVERIFY(qAbs(from - (firstRow + shift)) <= 1);
        QVERIFY(qAbs(to - (lastRow + shift)) <= 1);
    }

    void repeatedKeysDoNotDrift()
    {
        FocusFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        const QPair<int, int> range = f.Pick(300, 500);
        // Ten steps of 20 make 200 rows. Exact equality on the way back shows that the range is
        // carried as rows: read back from a marker that can be one row off, it could creep with
        // each key.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(&f.view, Qt::Key_Right);
        QCOMPARE(f.focus->GetFrom(), range.first + 200);
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(&f.view, Qt::Key_Left);
        QCOMPARE(f.focus->GetFrom(), range.first);
        QCOMPARE(f.focus->GetTo(), range.second);
    }

    void labelShownInTheOtherPlot_data()
    {
        QTest::addColumn<bool>("inFocus");
        QTest::newRow("labelled in the context") << false;
        QTest::newRow("labelled in the focus") << true;
    }

    void labelShownInTheOtherPlot()
    {
        QFETCH(bool, inFocus);
        FocusFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        f.Pick(200, 800);
        SelectionPlotLabelWidget* source = inFocus ? f.focus : f.context;
        SelectionPlotLabelWidget* other = inFocus ? f.context : f.focus;
        // Both rows lie in the picked range, so either plot can show the section.
        const int first = f.focus->GetFrom() + 100;
        const int last = f.focus->GetFrom() + 200;
        LensTestDrag(source, RowX(source, first), RowX(source, last));
        // The right-click that opens the menu takes the section.
        QTest::mousePress(source, Qt::RightButton, Qt::NoModifier, QPoint(RowX(source, first) + 2, 30));
        QVERIFY(source->GetContextMenu());
        // Set up before labelClicked(), as a spy records just the signals sent after it was made.
        QSignalSpy labelled(source, &SelectionPlotLabelWidget::sectionLabelled);
        source->labelClicked(&f.label);
        source->GetContextMenu()->close();
        QCOMPARE(labelled.size(), 1);
        QCOMPARE(f.label.GetSectionCount(), 1);
        QVERIFY(qAbs(f.label.GetSection(0).first - first) <= 1);
        // The other plot paints the band: reddish at the section's middle
        // near the top, where no line is drawn.
        const QImage image = other->grab().toImage();
        const QRgb band = image.pixel(RowX(other, (first + last) / 2), 3);
        const QRgb outside = image.pixel(RowX(other, last + 60), 3);
        QVERIFY(qRed(band) > qGreen(band) + 20);
        // Red and green nearly equal means no red tint: 60 rows past the end the band must be
        // over.
        QVERIFY(qAbs(qRed(outside) - qGreen(outside)) < 10);
    }
};

KELVORA_TEST_MAIN(TestFocusAndContext)
#include "tst_focusandcontext.moc"
