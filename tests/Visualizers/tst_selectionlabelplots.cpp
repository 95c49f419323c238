// The plots on which ranges are selected and labelled with study labels, and
// the study-label model, bands and legend.
#include "DataHandler/dataset.h"
#include "DataHandler/headyawcollection.h"
#include "TemporalLens/Visualizers/Widgets/labelcollectionwidget.h"
#include "TemporalLens/Visualizers/lineplotlabel.h"
#include "TemporalLens/Widgets/labelinstanceaction.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"
#include "Visualizers/TimeIntensityGraph/Widgets/multiselectionplotareawidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotarealabelwidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotzoomwidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/selectionplotlabelwidget.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"
#include "testmain.h"
#include "testsupport.h"

#include <QApplication>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>
#include <memory>

namespace {

// Row i holds i % 10, a sawtooth: row 123 holds 3. The caller owns the data set and hands the
// plots a raw pointer, so each test declares it before the plot and it is destroyed after it.
std::unique_ptr<DataSet> LabelPlotData(int rows)
{
    std::vector<double> v(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        v[static_cast<size_t>(i)] = double(i % 10);
    return TestSupport::MakeColumnDataSet({"wave"}, {v});
}

// Takes x and y in the widget's own coordinates and derives the global position from them. button
// is the one that changed, held the ones down after the event. sendEvent delivers synchronously,
// so the event can live on the stack and the caller can check the widget's state on the next line.
void LabelPlotMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, int x, int y = 20)
{
    QMouseEvent event(type, QPointF(x, y), w->mapToGlobal(QPoint(x, y)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Sends a full press, move, release sequence. The moves carry no changed button but keep the left
// one held; the release has none held. From 100 to 300 the moves go to 200 and then 300. A from
// greater than to drags right to left, and equal values give a selection of no width.
void LabelPlotDrag(QWidget* w, int from, int to)
{
    LabelPlotMouse(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    LabelPlotMouse(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, (from + to) / 2);
    LabelPlotMouse(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
    LabelPlotMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
}

// Searches depth first for an exact text match. A submenu's own title is compared before its
// entries, so "rest" is found inside "Label Section" without the caller knowing the nesting.
QAction* LabelPlotEntry(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu()) {
            // A null result only means this submenu lacks the entry; the loop then goes on with
            // the next action.
            if (QAction* inner = LabelPlotEntry(action->menu(), text))
                return inner;
        }
    }
    return nullptr;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for its
// namesake. Every test builds its own data, labels and widgets on the stack, with labels and
// collections declared before the widgets that are given their addresses, so they are destroyed
// later.
class TestSelectionLabelPlots : public QObject
{
    Q_OBJECT

private slots:
    void studyLabelModel()
    {
        StudyLabelInstance label(Qt::red, "rest");
        QCOMPARE(label.GetSectionCount(), 0);
        label.AddSection({5, 9});
        label.AddSection({1, 2});
        label.AddSection({5, 9});
        QCOMPARE(label.GetSectionCount(), 3); // kept as added, duplicates too
        // Index 1 is the pair added second, although it starts before the first one: sections are
        // neither sorted nor merged.
        QCOMPARE(label.GetSection(1), qMakePair(1, 2));
        StudyLabelCollection labels;
        QCOMPARE(labels.GetLabelCount(), 0);
        labels.AddLabel(&label);
        QCOMPARE(labels.GetLabel(0)->GetName(), QString("rest"));
    }

    void bandsOfLinePlotLabel_data()
    {
        // first and last are data rows of the section; left and right are the expected pixel
        // edges, with right exclusive. Rows 120 to 150 give 40 + 20 * 2 = 80 and 40 + 50 * 2 =
        // 140. Equal edges mean a band of no width.
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("left"); // -1: not painted
        QTest::addColumn<int>("right");
        // Panel of 100 + 40 px padding over rows 100..200: row r at 40 + (r - 100) * 2.
        QTest::newRow("inside") << 120 << 150 << 80 << 140;
        QTest::newRow("ends at the first row") << 50 << 100 << 40 << 40;
        QTest::newRow("starts at the last row") << 200 << 260 << 240 << 240;
        // Row 50 is cut to 100 and row 400 to 200, which gives 40 and 40 + 100 * 2 = 240.
        QTest::newRow("across both ends: cut at the axis") << 50 << 400 << 40 << 240;
        QTest::newRow("outside") << 250 << 300 << -1 << -1;
    }
    // Paints the labels straight into an image, with no window, and reads single pixels to find
    // where each band starts and ends.
    void bandsOfLinePlotLabel()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, left);
        QFETCH(int, right);
        auto data = LabelPlotData(1000);
        StudyLabelInstance label(QColor(255, 0, 0), "a");
        label.AddSection({first, last});
        StudyLabelCollection labels;
        labels.AddLabel(&label);
        LinePlotLabel plot(&labels, 0);
        plot.SetDataSet(data.get());
        plot.SetLeftPadding(40);
        plot.SetRightPadding(0);
        plot.SetSize(50, 240);
        TimeAxis* axis = plot.GetTimeAxis();
        // 101 items have 100 steps between them, so the 200 px from x = 40 to x = 240 give exactly
        // 2 px a row. The axis ends must agree with the paddings and the size set above, or the
        // expected edges no longer hold.
        axis->SetNumberOfItems(101); // 100 rows over 200 px
        axis->SetStartPoint(QPointF(40, 40));
        axis->SetEndPoint(QPointF(240, 40));
        // The image is 20 px wider than the axis end at 240, so the pixel at the right edge can
        // still be read and a band running past the axis would show.
        QImage image(260, 50, QImage::Format_RGB32);
        // A new QImage has undefined pixels; white is also the background that tinted compares
        // against.
        image.fill(Qt::white);
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter painter(&image);
            plot.PaintLabels(painter, 100, 200);
        }
        auto tinted = [&](int x) { return image.pixelColor(x, 2) != QColor(Qt::white); };
        if (left < 0) {
            // With no band expected, the whole pixel row must stay white. The return is needed
            // because left - 1 would be -2, outside the image.
            for (int x = 0; x < image.width(); ++x)
                QVERIFY(!tinted(x));
            return;
        }
        // This also covers the bands of no width: for left = 40, pixel 39 must be untouched.
        QVERIFY(!tinted(left - 1));
        if (right > left) {
            QVERIFY(tinted(left));
            QVERIFY(tinted(right - 1));
            QVERIFY(!tinted(right));
            // Pure red at 20 % opacity over white: red stays 255, green and blue become 255 * 0.8
            // = 204.
            QCOMPARE(image.pixelColor(left, 2), QColor(255, 204, 204));
        }
        // The same section twice is painted twice: darker.
        label.AddSection({first, last});
        // A fresh white image keeps the first pass out of the result. Two layers take green from
        // 204 to about 163. The section was added after the label had joined the collection, so
        // the plot must see later changes to the label.
        QImage twice(260, 50, QImage::Format_RGB32);
        twice.fill(Qt::white);
        {
            QPainter painter(&twice);
            plot.PaintLabels(painter, 100, 200);
        }
        if (right > left)
            QVERIFY(twice.pixelColor(left, 2).green() < image.pixelColor(left, 2).green());
    }

    // An empty collection gives one form row and two labels give three, so the legend has one row
    // besides those of the labels.
    void legendListsEveryLabel()
    {
        StudyLabelCollection empty;
        LabelCollectionWidget none;
        none.SetLabelCollection(&empty);
        QCOMPARE(static_cast<QFormLayout*>(none.layout())->rowCount(), 1);
        // The first name contains markup on purpose. A QLabel left at its automatic text format
        // would show it as bold text instead of the name as typed.
        StudyLabelInstance a(Qt::red, "<b>walk</b>"), b(Qt::blue, "rest");
        StudyLabelCollection two;
        two.AddLabel(&a);
        two.AddLabel(&b);
        LabelCollectionWidget legend;
        legend.SetLabelCollection(&two);
        QCOMPARE(static_cast<QFormLayout*>(legend.layout())->rowCount(), 3);
        bool plainName = false;
        // text() returns the raw string in either format, so textFormat has to be checked too. One
        // matching label anywhere below the legend is enough.
        for (QLabel* label : legend.findChildren<QLabel*>())
            plainName |= label->text() == "<b>walk</b>" && label->textFormat() == Qt::PlainText;
        QVERIFY(plainName);
    }

    // No data range is set here, so the axis covers all 1000 rows and an axis index is also a data
    // row.
    void selectionDragAndZoom()
    {
        auto data = LabelPlotData(1000);
        StudyLabelCollection labels;
        SelectionPlotLabelWidget plot(&labels, 0);
        plot.SetDataSet(data.get());
        plot.resize(440, 150);
        plot.show();
        // Waiting lets the resize and show events be handled before the axis ends are read.
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        TimeAxis* axis = plot.GetTimeAxis();
        const int startX = TimeAxis::SafeTruncate(axis->GetStartPoint().x());

        // A press left of the axis starts the selection at the axis.
        LabelPlotDrag(&plot, 5, 200);
        QCOMPARE(plot.GetSelection().GetStart(), double(startX));
        // Starting at -1 makes sure that the 0 expected below was really written by the call.
        int from = -1, to = -1;
        QVERIFY(plot.GetSelectionRange(from, to));
        QCOMPARE(from, 0);
        QCOMPARE(to, axis->PixelToIndex(200));

        // zoomRegion: the zoom range equals the selection's rows.
        QSignalSpy made(&plot, &SelectionPlotWidget::selectionMade);
        plot.zoomRegion();
        // The spy was created after the drag, so the one signal counted comes from zoomRegion.
        QCOMPARE(made.count(), 1);
        int zoomFrom = -1, zoomTo = -1;
        QVERIFY(plot.GetZoomRange(zoomFrom, zoomTo));
        QCOMPARE(zoomFrom, from);
        QCOMPARE(zoomTo, to);

        // A right-to-left drag: no band, no range.
        LabelPlotDrag(&plot, 300, 150);
        // The earlier selection was valid, so this also shows that a new drag replaces it, even
        // when the new one yields no range.
        QVERIFY(!plot.GetSelectionRange(from, to));
        // Narrower than a pixel.
        LabelPlotDrag(&plot, 150, 150);
        QVERIFY(!plot.GetSelectionRange(from, to));
    }

    void rightClickLabelsTheSection()
    {
        auto data = LabelPlotData(1000);
        StudyLabelInstance walk(Qt::red, "walk"), rest(Qt::blue, "rest");
        StudyLabelCollection labels;
        labels.AddLabel(&walk);
        labels.AddLabel(&rest);
        SelectionPlotLabelWidget plot(&labels, 0);
        plot.SetDataSet(data.get());
        // Only rows 100 to 200 are plotted, which makes an axis index differ from a data row by
        // 100.
        plot.SetDataRange(100, 200);
        plot.resize(440, 150);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        // Without a selection a right-click opens nothing.
        LabelPlotMouse(&plot, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, 100);
        QVERIFY(!plot.GetContextMenu());

        LabelPlotDrag(&plot, 100, 300);
        // The right-click at 250 falls inside the selection dragged from 100 to 300.
        LabelPlotMouse(&plot, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, 250);
        QMenu* menu = plot.GetContextMenu();
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(0)->text(), QString("Label Section"));
        QCOMPARE(menu->actions().at(1)->text(), QString("Zoom"));
        // The submenu has one entry for each label in the collection.
        QCOMPARE(menu->actions().at(0)->menu()->actions().size(), 2);
        TimeAxis* axis = plot.GetTimeAxis();
        // PixelToIndex counts from the first plotted row, so 100 is added to get the data row:
        // index 0 is row 100.
        QCOMPARE(plot.GetSectionFrom(), axis->PixelToIndex(100) + 100);
        QCOMPARE(plot.GetSectionTo(), axis->PixelToIndex(300) + 100);
        QSignalSpy labelled(&plot, &SelectionPlotLabelWidget::sectionLabelled);
        LabelPlotEntry(menu, "rest")->trigger();
        QCOMPARE(labelled.count(), 1);
        QCOMPARE(rest.GetSectionCount(), 1);
        // The label stores data rows, not axis indices, so the section stays right when another
        // range is plotted.
        QCOMPARE(rest.GetSection(0), qMakePair(plot.GetSectionFrom(), plot.GetSectionTo()));
        QCOMPARE(walk.GetSectionCount(), 0);
        QVERIFY(plot.GetSelection().IsValid()); // the selection stays
        // Triggering an action from code does not close the popup, so it is closed before the next
        // widget is shown.
        menu->close();

        // The band of a section (50, 150) starts at the axis; (250, 300) is not drawn.
        StudyLabelInstance red(Qt::red, "red");
        red.AddSection({50, 150});
        red.AddSection({250, 300});
        StudyLabelCollection only;
        only.AddLabel(&red);
        SelectionPlotLabelWidget bands(&only, 0);
        bands.SetDataSet(data.get());
        bands.SetDataRange(100, 200);
        bands.resize(440, 150);
        bands.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bands));
        TimeAxis* bandAxis = bands.GetTimeAxis();
        const QImage image = bands.grab().toImage();
        // IndexToPixel gives a distance from the axis start, so the start is added to get a widget
        // x. Index 20 is row 120, inside the visible part of the section, rows 100 to 150.
        const int inside = TimeAxis::SafeTruncate(bandAxis->GetStartPoint().x() + bandAxis->IndexToPixel(20));
        // Just past the section's end: the band is not widened by the part
        // of the section left of the plotted rows.
        const int after = TimeAxis::SafeTruncate(bandAxis->GetStartPoint().x() + bandAxis->IndexToPixel(52));
        const int y = 3;
        QCOMPARE(image.pixelColor(inside, y), QColor(255, 204, 204));
        // Index 52 is row 152, two rows past the end. A band starting at the axis but as wide as
        // the full 100 rows of the section would reach index 100 and colour this pixel.
        QVERIFY(image.pixelColor(after, y) != QColor(255, 204, 204));
    }

    // Unlike the single plot above, this area offers "Clear Selection" as its second entry and
    // drops the selection once a label is chosen.
    void plotAreaLabelling()
    {
        auto data = LabelPlotData(1000);
        StudyLabelInstance walk(Qt::red, "walk");
        StudyLabelCollection labels;
        labels.AddLabel(&walk);
        PlotAreaLabelWidget plot(&labels);
        QCOMPARE(plot.GetPlotType(), 1);
        plot.SetDataSet(data.get());
        plot.AddPlot(0);
        plot.resize(600, 200);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        LabelPlotMouse(&plot, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, 100);
        QVERIFY(!plot.GetContextMenu());
        LabelPlotDrag(&plot, 100, 300);
        QVERIFY(plot.GetSelection().IsValid());
        LabelPlotMouse(&plot, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, 200);
        QMenu* menu = plot.GetContextMenu();
        QVERIFY(menu);
        QCOMPARE(menu->actions().at(1)->text(), QString("Clear Selection"));
        TimeAxis* axis = plot.GetTimeAxis();
        LabelPlotEntry(menu, "walk")->trigger();
        QCOMPARE(walk.GetSectionCount(), 1);
        // The whole data set is plotted, so the axis indices are the data rows and need no offset.
        QCOMPARE(walk.GetSection(0), qMakePair(axis->PixelToIndex(100), axis->PixelToIndex(300)));
        QVERIFY(!plot.GetSelection().IsValid()); // labelling clears it
        menu->close();
        // The label now has a section, so this grab also runs the painting with a label present;
        // it checks only that an image results, not its colours.
        QVERIFY(!plot.grab().isNull());
    }

    // Here a right-to-left drag is a valid selection and keeps its direction, while the
    // single-selection plot rejects it.
    void multiSelectionRanges()
    {
        auto data = LabelPlotData(1000);
        MultiSelectionPlotAreaWidget plot;
        int from = 0, to = 0;
        LabelPlotDrag(&plot, 100, 200); // no panel: nothing
        QVERIFY(!plot.GetCurrentSelection(from, to));
        plot.SetDataSet(data.get());
        plot.AddPlot(0);
        plot.resize(600, 200);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        TimeAxis* axis = plot.GetTimeAxis();
        const int end = TimeAxis::SafeTruncate(axis->GetEndPoint().x());

        LabelPlotMouse(&plot, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 5); // left of the axis
        // -1 stands for no press: one left of the axis is ignored rather than moved to the axis
        // start.
        QCOMPARE(plot.GetPressedX(), -1);
        // sendEvent accepts points outside the widget, so both moves, to 2550 and 5000, lie past
        // the right edge and the current x must stop at the axis end.
        LabelPlotDrag(&plot, 100, 5000);
        QCOMPARE(plot.GetCurrentX(), end);
        LabelPlotDrag(&plot, 400, 150);
        QVERIFY(plot.GetCurrentSelection(from, to));
        QVERIFY(from > to);
        QCOMPARE(from, axis->PixelToIndex(400));
        plot.AddSelection(from, to);
        plot.ClearCurrentSelection();
        // The stored selections are separate from the current one: clearing the current one leaves
        // the list at one entry.
        QVERIFY(!plot.GetCurrentSelection(from, to));
        QCOMPARE(plot.GetSelections().size(), 1);
        HeadYawCalibration calibration;
        calibration.SetSideRange(10, 50);
        calibration.SetFlatRange(500, 600);
        plot.SetHeadYawCalibration(&calibration);
        const QImage image = plot.grab().toImage();
        // Row 550 is the middle of the flat range 500 to 600, well away from its edges.
        const int flat = TimeAxis::SafeTruncate(axis->GetStartPoint().x() + axis->IndexToPixel(550));
        const QColor c = image.pixelColor(flat, 2);
        // Only the dominance of green is checked, so the exact shade and opacity may change
        // without breaking the test.
        QVERIFY(c.green() > c.red() && c.green() > c.blue());
        plot.ClearSelections();
        QVERIFY(plot.GetSelections().isEmpty());
    }

    void zoomPlotSize()
    {
        auto data = LabelPlotData(1000);
        StudyLabelCollection labels;
        PlotZoomWidget zoom(&labels);
        zoom.SetDataSet(data.get());
        zoom.GetScrollArea()->resize(605, 200);
        // The expected size fits a width of (605 - 5) * 3 = 1800 and a height of 200 - 20 = 180:
        // the zoom value scales the width alone.
        zoom.GetZoom()->GetSlider()->setValue(3);
        // The zoom row reports its value through a queued signal.
        QTRY_COMPARE(zoom.GetPlot()->size(), QSize(1800, 180));
        // Nothing here calls AddPlot, so the one plot comes from the zoom widget itself.
        QCOMPARE(zoom.GetPlot()->GetPlotCount(), 1);
    }
};

KELVORA_TEST_MAIN(TestSelectionLabelPlots)
#include "tst_selectionlabelplots.moc"
