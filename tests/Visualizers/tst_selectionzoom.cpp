// Dragged selection band and the zoom row.
#include "Visualizers/Utilities/plotselection.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"
#include "testmain.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

class TestSelectionZoom : public QObject
{
    Q_OBJECT
private slots:
    void selectionStates();
    void selectionPaint_data();
    void selectionPaint();
    void zoomButtonsAndQueuedSignal();
    void zoomOutAtMinimumEmitsNothing();
};

// Walks one selection through its states in order; each check depends on the calls before it. Here
// -1 marks an end that is not set.
void TestSelectionZoom::selectionStates()
{
    PlotSelection selection;
    QVERIFY(!selection.IsActive());
    QCOMPARE(selection.GetStart(), -1.0);
    QCOMPARE(selection.GetEnd(), -1.0);
    QVERIFY(!selection.IsValid());
    selection.SetStart(120);
    QVERIFY(!selection.IsValid()); // end never set
    selection.SetEnd(300); // inactive: ignored
    QCOMPARE(selection.GetEnd(), -1.0);
    // SetEnd takes effect from here on. The start of 120, set while inactive, need not be set
    // again for the selection to become valid.
    selection.SetActive(true);
    selection.SetEnd(300);
    QVERIFY(selection.IsValid());
    QCOMPARE(selection.GetEnd(), 300.0);
    selection.Clear();
    QVERIFY(!selection.IsActive());
    QVERIFY(!selection.IsValid());
}

void TestSelectionZoom::selectionPaint_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<bool>("band");
    QTest::newRow("rightward drag") << 20.0 << 80.5 << true;
    QTest::newRow("leftward drag: valid, no band") << 80.0 << 20.0 << false;
    QTest::newRow("end unset") << 20.0 << -1.0 << false;
}

// Paints one selection on white and samples single pixels inside the band, on its edges and
// outside it.
void TestSelectionZoom::selectionPaint()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(bool, band);
    PlotSelection selection;
    // Activation comes first, because SetEnd is ignored on an inactive selection.
    selection.SetActive(true);
    selection.SetStart(start);
    selection.SetEnd(end);
    // The image is 50 rows high and the band 40, which leaves rows below it to check.
    QImage image(120, 50, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&image);
        // The caller's opacity sets the strength of the band: yellow at 0.4 leaves 255 * 0.6 = 153
        // of white's blue, under the limit of 200 below.
        painter.setOpacity(0.4);
        selection.Paint(painter, 40);
    }
    const QColor inside(image.pixel(50, 20));
    if (!band) {
        QCOMPARE(inside, QColor(Qt::white));
        return;
    }
    // Yellow at 0.4 over white; outlined in black; nothing below the height.
    QCOMPARE(inside.red(), 255);
    QCOMPARE(inside.green(), 255);
    QVERIFY(inside.blue() < 200);
    // The outline is blended as well, so it is not pure black; the edge is only required to be
    // darker than the fill.
    QVERIFY(qGray(image.pixel(20, 20)) < qGray(image.pixel(50, 20)));
    QVERIFY(qGray(image.pixel(80, 20)) < qGray(image.pixel(50, 20))); // right edge at 20 + trunc(60.5)
    QCOMPARE(QColor(image.pixel(50, 45)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(10, 20)), QColor(Qt::white));
}

void TestSelectionZoom::zoomButtonsAndQueuedSignal()
{
    ZoomWidget zoom;
    zoom.SetMinimum(1);
    zoom.SetMaximum(500);
    zoom.SetSingleStep(1);
    QCOMPARE(zoom.GetValue(), 1);
    QCOMPARE(zoom.GetZoomInButton()->text(), QString("Zoom In"));
    QCOMPARE(zoom.GetZoomOutButton()->text(), QString("Zoom Out"));
    // Setting the range moved the value from 0 to 1; that report is queued too.
    QSignalSpy setup(&zoom, &ZoomWidget::ValueChanged);
    // Delivers the report left from the setup, so that the next spy counts from zero.
    QCoreApplication::processEvents();
    QCOMPARE(setup.count(), 1);
    QSignalSpy spy(&zoom, &ZoomWidget::ValueChanged);
    QTest::mouseClick(zoom.GetZoomInButton(), Qt::LeftButton);
    QCOMPARE(zoom.GetValue(), 2);
    QCOMPARE(spy.count(), 0); // delivered through the event queue
    QVERIFY(spy.wait(1000));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
    // Reaching 500 queues one report, and the increment at the maximum adds none, so the count
    // goes from 1 to 2.
    zoom.GetSlider()->setValue(500);
    zoom.incrementZoom(); // stays inside the range
    QCoreApplication::processEvents();
    QCOMPARE(zoom.GetValue(), 500);
    QCOMPARE(spy.count(), 2);
    QTest::mouseClick(zoom.GetZoomOutButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(zoom.GetValue(), 499);
    QCOMPARE(spy.count(), 3);
}

// A step down at the minimum leaves the value at 1, and an unchanged value must not be reported.
void TestSelectionZoom::zoomOutAtMinimumEmitsNothing()
{
    ZoomWidget zoom;
    zoom.SetMinimum(1);
    zoom.SetMaximum(500);
    // Without this, the queued report of the move from 0 to 1 would reach the spy and break the
    // count of 0.
    QCoreApplication::processEvents();
    QSignalSpy spy(&zoom, &ZoomWidget::ValueChanged);
    zoom.decrementZoom();
    QCoreApplication::processEvents();
    QCOMPARE(zoom.GetValue(), 1);
    QCOMPARE(spy.count(), 0);
}

KELVORA_TEST_MAIN(TestSelectionZoom)
#include "tst_selectionzoom.moc"
