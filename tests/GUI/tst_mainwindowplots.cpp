// The main window's strip, overview, zoom control and scroll bar in step.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "FileHandler/FileImporter/fileimportwizard.h"
#include "FileHandler/FileImporter/filespecificationpage.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/mainwindow.h"
#include "GUI/overviewtimelinewidget.h"
#include "GUI/surveyresultwriter.h"
#include "GUI/vizattributeaction.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/pixmapcache.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"
#include "testmain.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

namespace {

DataSet* PlotRows(int rows)
{
    std::vector<std::vector<double>> values;
    for (int i = 0; i < rows; ++i)
        values.push_back({std::sin(i * 0.01), double(i), 1.0});
    return TestSupport::MakeDataSet({"Acc_X", "Count", "Flat"}, values);
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TestMainWindowPlots : public QObject
{
    Q_OBJECT
private slots:
    void frameHoldsTheViews();
    void openedDataReachesTheViews();
    void attributesToggleStripPanels();
    void emptyStripSaysHowToPlot();
    void startSizeGivesThePanelsRoom();
    void zoomWidensTheStrip();
    void zoomOnRegion();
    void zoomOnRegionGuards();
    void newDataSetShowsAllRows();
    void overviewBandFollowsTheScrollBar();
    void overlayBoxDrivesTheStrip();
    void stripRequestsReachTheWindow();
};

void TestMainWindowPlots::frameHoldsTheViews()
{
    MainWindow w;
    CuttableLinePlotWidget* strip = w.GetLinePlotWidget();
    QVERIFY(strip);
    QCOMPARE(w.GetScrollArea()->widget(), static_cast<QWidget*>(strip));
    QVERIFY(strip->GetPaintVisibleOnly());
    QCOMPARE(w.GetOverviewWidget()->minimumHeight(), 10);
    QCOMPARE(w.GetOverviewWidget()->maximumHeight(), 10);
    ZoomWidget* zoom = w.GetZoomWidget();
    QCOMPARE(zoom->GetSlider()->minimum(), 1);
    QCOMPARE(zoom->GetSlider()->maximum(), 500);
    QCOMPARE(zoom->maximumWidth(), 400);
    QCOMPARE(zoom->parentWidget(), static_cast<QWidget*>(w.findChild<QToolBar*>("Graph Options")));
    QVERIFY(w.GetSurveyWriter());
    QVERIFY(w.GetSurveyWriter()->GetTimer()->isActive());
    QCOMPARE(w.GetSurveyWriter()->GetTimer()->interval(), 30000);
}

void TestMainWindowPlots::openedDataReachesTheViews()
{
    MainWindow w;
    DataSet* data = PlotRows(1000);
    w.SetDataSet(data);
    CuttableLinePlotWidget* strip = w.GetLinePlotWidget();
    QCOMPARE(strip->GetDataSet(), data);
    QCOMPARE(strip->GetCutCollection(), w.GetCutCollection());
    QCOMPARE(strip->GetLabelCollection(), w.GetLabelCollection());
    QCOMPARE(strip->GetPlotCount(), 0); // no panel until an attribute is chosen
    QCOMPARE(w.GetCutCollection()->GetSegmentCount(), 1);
    QCOMPARE(w.GetCutCollection()->GetSegment(0)->GetStart(), 0);
    QCOMPARE(w.GetCutCollection()->GetSegment(0)->GetEnd(), 1000);
    // The survey writer counts once it knows all three.
    w.GetSurveyWriter()->WriteLabels();
    QCOMPARE(w.GetSurveyWriter()->GetCounter(), 1);
    // A second file replaces everything; the strip's panels go.
    strip->TogglePlot(0);
    QCOMPARE(strip->GetPlotCount(), 1);
    DataSet* second = PlotRows(50);
    w.SetDataSet(second);
    QCOMPARE(strip->GetDataSet(), second);
    QCOMPARE(strip->GetPlotCount(), 0);
    QCOMPARE(w.GetCutCollection()->GetSegment(0)->GetEnd(), 50);
}

void TestMainWindowPlots::attributesToggleStripPanels()
{
    MainWindow w;
    w.SetDataSet(PlotRows(200));
    const QList<QAction*> entries = w.GetAttributesMenu()->actions();
    QCOMPARE(entries.size(), 3);
    entries[1]->trigger();
    entries[2]->trigger();
    CuttableLinePlotWidget* strip = w.GetLinePlotWidget();
    QCOMPARE(strip->GetPlotCount(), 2);
    QCOMPARE(strip->GetPlot(0)->GetAttributeID(), 1);
    QCOMPARE(strip->GetPlot(1)->GetAttributeID(), 2);
    entries[1]->trigger();
    QCOMPARE(strip->GetPlotCount(), 1);
    QCOMPARE(strip->GetPlot(0)->GetAttributeID(), 2);
}

// After an import nothing is plotted: the empty strip names where the
// columns are, until a panel shows, and again once the last one goes.
void TestMainWindowPlots::emptyStripSaysHowToPlot()
{
    MainWindow w;
    w.resize(1000, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QLabel* hint = w.GetStripHint();
    QVERIFY(hint);
    QVERIFY(!hint->isVisible()); // no data: nothing to choose yet

    ModalSeam::SetTestMode(true);
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        auto* wizard = qobject_cast<FileImportWizard*>(dialog);
        if (!wizard)
            return int(QDialog::Rejected);
        ModalSeam::PushAnswer(QDir(KELVORA_SOURCE_DIR).filePath("examples/logger-40hz-preset1.txt"));
        wizard->GetSpecificationPage()->findChild<QPushButton*>("locateButton")->click();
        wizard->GetSpecificationPage()->findChild<QPushButton*>("importButton")->click();
        wizard->accept();
        return wizard->result();
    });
    w.FindAction("Open Data File")->trigger();
    QVERIFY(w.GetDataSet());
    QCOMPARE(w.GetLinePlotWidget()->GetPlotCount(), 0);
    QVERIFY(hint->isVisible());
    QVERIFY2(hint->text().contains("Visualization > \"Attributes\""), qPrintable(hint->text()));
    // Whole and in sight within the strip's view.
    QWidget* view = w.GetScrollArea()->viewport();
    QCOMPARE(hint->parentWidget(), view);
    QVERIFY(view->rect().contains(hint->geometry()));
    QVERIFY(hint->width() >= hint->minimumSizeHint().width());

    QAction* first = w.GetAttributesMenu()->actions().at(0);
    first->trigger();
    QCOMPARE(w.GetLinePlotWidget()->GetPlotCount(), 1);
    QVERIFY(!hint->isVisible());
    first->trigger();
    QCOMPARE(w.GetLinePlotWidget()->GetPlotCount(), 0);
    QVERIFY(hint->isVisible());
}

void TestMainWindowPlots::startSizeGivesThePanelsRoom()
{
    std::vector<std::vector<double>> values;
    for (int i = 0; i < 400; ++i)
        values.push_back({std::sin(i * 0.1), 1013.0 + std::sin(i * 0.01) * 0.3, double(i), 1.0, 0.5, -double(i), 2.0,
                          3.0, 4.0, 5.0});
    MainWindow w;
    w.SetDataSet(TestSupport::MakeDataSet({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, values));
    w.resize(1100, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Settle();
    auto* splitter = qobject_cast<QSplitter*>(w.centralWidget());
    QVERIFY(splitter);
    // The plots get the larger share from the start.
    QVERIFY2(splitter->sizes()[0] >= splitter->sizes()[1],
             qPrintable(QString("%1 / %2").arg(splitter->sizes()[0]).arg(splitter->sizes()[1])));
    CuttableLinePlotWidget* strip = w.GetLinePlotWidget();
    QScrollArea* area = w.GetScrollArea();
    const QList<QAction*> entries = w.GetAttributesMenu()->actions();
    for (int a = 0; a < 4; ++a) {
        entries[a]->trigger();
        Settle();
    }
    // Four panels: none lower than its axis can be read at.
    QVERIFY2(strip->GetPlotHeight() >= strip->MinimumPanelHeight(),
             qPrintable(QString("%1 < %2").arg(strip->GetPlotHeight()).arg(strip->MinimumPanelHeight())));
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    // Ten panels do not fit: the strip keeps them at their least height and
    // scrolls up and down, still without a horizontal scroll bar at zoom 1.
    for (int a = 4; a < 10; ++a) {
        entries[a]->trigger();
        Settle();
    }
    QCOMPARE(strip->height(), strip->MinimumHeightForPanels(10));
    QCOMPARE(int(strip->GetPlotHeight()), strip->MinimumPanelHeight());
    QVERIFY(area->verticalScrollBar()->isVisible());
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    QVERIFY(strip->width() <= area->viewport()->width());
    // Fewer panels again: the strip fills the view without scrolling.
    for (int a = 2; a < 10; ++a) {
        entries[a]->trigger();
        Settle();
    }
    QCOMPARE(strip->GetPlotCount(), 2);
    QVERIFY(!area->verticalScrollBar()->isVisible());
    // A larger window gives the plots most of what it gains.
    const int before = splitter->sizes()[0];
    const int lowerBefore = splitter->sizes()[1];
    w.resize(1100, 1000);
    Settle();
    QVERIFY(splitter->sizes()[0] - before > splitter->sizes()[1] - lowerBefore);
}

void TestMainWindowPlots::zoomWidensTheStrip()
{
    MainWindow w;
    w.SetDataSet(PlotRows(1000));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.GetAttributesMenu()->actions().at(0)->trigger();
    Settle();
    QScrollArea* area = w.GetScrollArea();
    CuttableLinePlotWidget* strip = w.GetLinePlotWidget();
    QCOMPARE(strip->width(), area->width() - 5);
    QCOMPARE(strip->height(), area->height() - 20);
    w.GetZoomWidget()->GetSlider()->setValue(3);
    Settle();
    QCOMPARE(strip->width(), 3 * (area->width() - 5));
    // The scroll bar appeared with this step: the strip still knows the
    // whole view is in sight, so its time labels are drawn across it.
    QVERIFY2(strip->GetVisibleEnd() >= area->viewport()->width(),
             qPrintable(QString("%1 < %2").arg(strip->GetVisibleEnd()).arg(area->viewport()->width())));
    // Paint-visible-only: tiles near the visible part are painted, far ones not.
    QVERIFY(strip->GetTile(0) && strip->GetTile(0)->IsPainted());
    w.GetZoomWidget()->GetSlider()->setValue(20);
    Settle();
    QCOMPARE(strip->width(), 20 * (area->width() - 5));
    QVERIFY(strip->GetTileCount() > 8);
    QVERIFY(!strip->GetTile(strip->GetTileCount() - 1));
}

void TestMainWindowPlots::zoomOnRegion()
{
    MainWindow w;
    w.SetDataSet(PlotRows(1000));
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.GetAttributesMenu()->actions().at(0)->trigger();
    Settle();
    QScrollArea* area = w.GetScrollArea();
    const int viewWidth = area->width();
    // PlotRows 0..100 of 1000: ten view widths; the slider follows.
    w.ZoomOnRegion(0, 100);
    QCOMPARE(w.GetZoomWidget()->GetValue(), 10 * viewWidth / viewWidth);
    Settle();
    CuttableLinePlotWidget* strip = w.GetLinePlotWidget();
    QCOMPARE(strip->width(), 10 * (viewWidth - 5));
    // A reversed region is the same region.
    w.GetZoomWidget()->GetSlider()->setValue(1);
    Settle();
    w.ZoomOnRegion(600, 500);
    QCOMPARE(w.GetZoomWidget()->GetValue(), 10);
    Settle();
    QScrollBar* bar = area->horizontalScrollBar();
    QVERIFY(bar->value() > 0);
}

void TestMainWindowPlots::newDataSetShowsAllRows()
{
    MainWindow w;
    w.SetDataSet(PlotRows(1000));
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.GetAttributesMenu()->actions().at(0)->trigger();
    Settle();
    QScrollArea* area = w.GetScrollArea();
    QScrollBar* bar = area->horizontalScrollBar();
    w.ZoomOnRegion(800, 900);
    Settle();
    QVERIFY(bar->value() > 0);

    w.SetDataSet(PlotRows(3000));
    w.GetAttributesMenu()->actions().at(0)->trigger();
    Settle();
    CuttableLinePlotWidget* strip = w.GetLinePlotWidget();
    QCOMPARE(w.GetZoomWidget()->GetValue(), 1);
    QCOMPARE(strip->width(), area->width() - 5);
    QCOMPARE(bar->value(), 0);
    // The strip paints a margin of 100 pixels around what is in view.
    QCOMPARE(strip->GetVisibleStart(), -100);
    QVERIFY(strip->GetVisibleEnd() >= strip->width());
    // The last row is drawn inside what is in view.
    TimeAxis* axis = strip->GetTimeAxis();
    QVERIFY(axis);
    QVERIFY2(axis->IndexToPixel(2999) <= strip->GetVisibleEnd(),
             qPrintable(QString::number(axis->IndexToPixel(2999))));
}

void TestMainWindowPlots::zoomOnRegionGuards()
{
    MainWindow w;
    w.ZoomOnRegion(0, 100); // no data, no panel: nothing
    w.SetDataSet(PlotRows(24000));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.GetAttributesMenu()->actions().at(0)->trigger();
    Settle();
    const int before = w.GetLinePlotWidget()->width();
    w.ZoomOnRegion(300, 300); // no rows: no width to fill
    QCOMPARE(w.GetLinePlotWidget()->width(), before);
    w.ZoomOnRegion(300, 301); // one row of 24000 would be far wider than the zoom allows
    QCOMPARE(w.GetZoomWidget()->GetValue(), 500);
    QVERIFY(w.GetLinePlotWidget()->width() <= 500 * w.GetScrollArea()->width());
    w.showRange(100, 200);
}

void TestMainWindowPlots::overviewBandFollowsTheScrollBar()
{
    MainWindow w;
    w.SetDataSet(PlotRows(1000));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.GetAttributesMenu()->actions().at(0)->trigger();
    Settle();
    OverviewTimelineWidget* overview = w.GetOverviewWidget();
    // Everything fits: no band, and the whole strip counts as visible so
    // that every tile is painted.
    QCOMPARE(overview->GetSelectionStart(), -1);
    QCOMPARE(w.GetLinePlotWidget()->GetVisibleStart(), -100);
    QCOMPARE(w.GetLinePlotWidget()->GetVisibleEnd(), w.GetLinePlotWidget()->width() + 100);
    w.GetZoomWidget()->GetSlider()->setValue(4);
    Settle();
    QScrollBar* bar = w.GetScrollArea()->horizontalScrollBar();
    bar->setValue(bar->maximum() / 2);
    Settle();
    const float k = float(overview->width()) / float(w.GetLinePlotWidget()->width());
    QCOMPARE(overview->GetSelectionStart(), int(float(bar->value()) * k));
    QCOMPARE(overview->GetSelectionEnd(), int(float(bar->value() + bar->width()) * k));
    QCOMPARE(w.GetLinePlotWidget()->GetVisibleStart(), bar->value() - 100);
    QCOMPARE(w.GetLinePlotWidget()->GetVisibleEnd(), bar->value() + bar->width() + 100);
    w.GetZoomWidget()->GetSlider()->setValue(1);
    Settle();
    QCOMPARE(overview->GetSelectionStart(), -1);
}

void TestMainWindowPlots::overlayBoxDrivesTheStrip()
{
    MainWindow w;
    auto* box = w.findChild<QCheckBox*>();
    QVERIFY(box);
    QCOMPARE(box->text(), QString("Axis Overlay"));
    QCOMPARE(box->isChecked(), w.GetLinePlotWidget()->GetEnableOverlay());
    box->click();
    QVERIFY(!w.GetLinePlotWidget()->GetEnableOverlay());
    box->click();
    QVERIFY(w.GetLinePlotWidget()->GetEnableOverlay());
}

void TestMainWindowPlots::stripRequestsReachTheWindow()
{
    MainWindow w;
    w.SetDataSet(PlotRows(1000));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.GetAttributesMenu()->actions().at(0)->trigger();
    Settle();
    // The strip's zoom request reaches the window's zoom.
    emit w.GetLinePlotWidget()->ZoomOnRegion(0, 100);
    QCOMPARE(w.GetZoomWidget()->GetValue(), 10);
    // The C key's cut request reaches the window, which answers it (with a
    // message, as nothing is selected).
    ErrorReporter::Clear();
    w.statusBar()->clearMessage();
    QTest::keyClick(w.GetLinePlotWidget(), Qt::Key_C);
    QVERIFY(!ErrorReporter::Shown().isEmpty() || !w.statusBar()->currentMessage().isEmpty());
}

KELVORA_TEST_MAIN(TestMainWindowPlots)
#include "tst_mainwindowplots.moc"
