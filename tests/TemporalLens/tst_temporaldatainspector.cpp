// The "Temporal Data Inspector": its form drives the stacked views, its scene
// buttons open windows on its data, and the main window's entry makes it.
#include "Common/Widgets/toolwindowregistry.h"
#include "Common/Widgets/windowfit.h"
#include "DataHandler/dataset.h"
#include "GUI/mainwindow.h"
#include "TemporalLens/BookmarkScene/bookmarkmaingraphitem.h"
#include "TemporalLens/BookmarkScene/bookmarkscene.h"
#include "TemporalLens/BookmarkScene/bookmarkscenewidget.h"
#include "TemporalLens/ChronoLenseScene/chronolensscene.h"
#include "TemporalLens/ChronoLenseScene/chronolenswidget.h"
#include "TemporalLens/StackLensScene/stacklensscene.h"
#include "TemporalLens/StackLensScene/stacklenswidget.h"
#include "TemporalLens/Visualizers/Widgets/signallenspixelplot.h"
#include "TemporalLens/Visualizers/Widgets/signallensplot.h"
#include "TemporalLens/Visualizers/Widgets/signallensriverplot.h"
#include "TemporalLens/Visualizers/Widgets/smoothsignallensplot.h"
#include "TemporalLens/Visualizers/Widgets/stackzoomselectionplotwidget.h"
#include "TemporalLens/Visualizers/Widgets/stackzoomvisualiser.h"
#include "TemporalLens/Visualizers/Widgets/temporalrivervisualiser.h"
#include "TemporalLens/Visualizers/Widgets/timeintensitypixelplot.h"
#include "TemporalLens/Visualizers/Widgets/timeintensityriverplot.h"
#include "TemporalLens/Visualizers/Widgets/timeintensitytwodpixelplot.h"
#include "TemporalLens/Widgets/baseuserwidget.h"
#include "TemporalLens/Widgets/focusandcontextwidget.h"
#include "TemporalLens/Widgets/temporallensuserwindow.h"
#include "TemporalLens/Widgets/temporallenswindow.h"
#include "TemporalLens/Widgets/temporallenswindows.h"
#include "TemporalLens/ZoomScene/zoomscene.h"
#include "TemporalLens/ZoomScene/zoomscenegraphitem.h"
#include "TemporalLens/ZoomScene/zoomscenewidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotarealabelwidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotareawidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotzoomwidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/selectionplotlabelwidget.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "lenstestinput.h"
#include "testmain.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGraphicsItem>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QtTest>
#include <memory>

namespace {

// Works the controls of a TemporalLensWindow over a small two-column data set, then reads back
// what its views hold. Tests of the form and the views each build a fresh Inspector, which owns
// the data and the shown window, so settings do not leak between them; the fixed screen area is
// shared by the whole run. Combo box choices are made by emitting activated by hand, because
// setCurrentIndex alone does not send that signal. Lifetime tests watch windows through QPointer,
// which turns null once its object is deleted. The last tests go through the registry and the main
// window instead.
const int kInspectorRows = 2000;

// Two attributes that bin differently: a saw tooth and a slow ramp.
std::unique_ptr<DataSet> InspectorData()
{
    // The saw runs from 0 to 12 and restarts at row 13, so even a bin of few rows spans high and
    // low values. The ramp climbs steadily from 0 to 19.99 at row 1999, so neighbouring rows
    // differ by only 0.01. Pictures and bins of the two columns are therefore bound to differ
    // after a switch.
    std::vector<double> saw(kInspectorRows), ramp(kInspectorRows);
    for (int i = 0; i < kInspectorRows; ++i) {
        saw[size_t(i)] = double(i % 13);
        ramp[size_t(i)] = double(i) / 100.0;
    }
    // Column order sets the attribute numbers: 0 is the saw, which the views start on, and 1 is
    // the ramp, which the attribute tests switch to.
    return TestSupport::MakeColumnDataSet({"Acc_X", "VL_Presure"}, {saw, ramp});
}

// An inspector over InspectorData, shown, so every view has its size.
struct Inspector
{
    // The data must stay declared before the window. Members are built in this order and destroyed
    // in reverse, so the window gets a finished data set and is gone before the one it points at
    // is freed.
    std::unique_ptr<DataSet> data = InspectorData();
    std::unique_ptr<TemporalLensWindow> window = std::make_unique<TemporalLensWindow>(data.get());

    Inspector()
    {
        window->show();
        // Sizes depend on the layout, so the tests wait until the window is really exposed. A
        // failure here returns from the constructor alone: the test is marked failed, but its body
        // still runs.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    QList<LensPlotWidget*> LensPlots() const
    {
        // The order matters: axisType takes entries 0 and 1 as the two line views, and the two
        // binned lens views come after them.
        return {window->GetSignalLensPlot(), window->GetSmoothSignalLensPlot(), window->GetPixelLensPlot(),
                window->GetRiverLensPlot()};
    }
    QList<LensRegionWidget*> BinnedLensPlots() const
    {
        // The last two of LensPlots again, this time as LensRegionWidget, the type through which
        // the tests read a bin size and an intensity function.
        return {window->GetPixelLensPlot(), window->GetRiverLensPlot()};
    }
    QList<LabelledBinPlot*> BinnedPlots() const
    {
        return {window->GetRiverPlot(), window->GetPixelPlot(), window->GetPixelPlot2D()};
    }
};

QStringList InspectorButtonTexts(const QList<QPushButton*>& buttons)
{
    QStringList texts;
    for (const QPushButton* button : buttons)
        texts << button->text();
    return texts;
}

QVector<double> Bins(const TimeIntensityPixelPlot* view)
{
    const double* bins = view->GetBins();
    // Copied out, so a result taken before a change can still be compared after the view has
    // rebuilt its own array. A view without bins gives an empty vector.
    return bins ? QVector<double>(bins, bins + view->GetBinCount()) : QVector<double>();
}

// The graphs a scene window shows that are not lenses or snapshots.
int RootGraphs(QWidget* window)
{
    // Each kind of scene window keeps its graphs differently, so the type is found by trying the
    // casts in turn, and the count comes from whatever that scene offers.
    if (auto* chrono = qobject_cast<ChronoLensWidget*>(window)) {
        // Without lenses the overview is the scene's only item.
        return chrono->GetScene()->GetGraph() ? chrono->GetScene()->items().size() : 0;
    }
    if (auto* zoom = qobject_cast<ZoomSceneWidget*>(window)) {
        int graphs = 0;
        for (QGraphicsItem* item : zoom->GetScene()->items())
            graphs += dynamic_cast<ZoomSceneGraphItem*>(item) ? 1 : 0;
        // Counting the graph items is not enough here: a scene that already has snapshots, or has
        // no root graph, reports 0 and so misses the expected 1.
        return zoom->GetScene()->GetSnapshots().isEmpty() && zoom->GetScene()->GetRootGraph() ? graphs : 0;
    }
    if (auto* stack = qobject_cast<StackLensWidget*>(window)) {
        // A stack lens is counted by its levels rather than its scene items, which is why a new
        // one gives 2 where the other windows give 1.
        return stack->GetScene()->GetLevels()->size();
    }
    if (auto* bookmark = qobject_cast<BookmarkSceneWidget*>(window)) {
        int graphs = 0;
        for (QGraphicsItem* item : bookmark->GetScene()->items())
            graphs += dynamic_cast<BookmarkMainGraphItem*>(item) ? 1 : 0;
        return graphs;
    }
    // An unknown window, or null, gives -1, which no expected count can equal, so it cannot pass
    // for an empty scene.
    return -1;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself but
// supplies the rows for the one it is named after, which then runs once per row.
class TestTemporalDataInspector : public QObject
{
    Q_OBJECT

private slots:
    // Window sizes would otherwise depend on the screen of the machine running the tests. The call
    // is static, so the area holds for all tests here until cleanupTestCase replaces it with a
    // null rectangle.
    void initTestCase() { WindowFit::SetFreeArea(QRect(0, 0, 1920, 1200)); }
    void cleanupTestCase() { WindowFit::SetFreeArea(QRect()); }

    // Checks the state straight after opening, before any control is touched. Other tests build on
    // these values: the lens width of 100, the centred lens, the bin size of 1 and the order of
    // the intensity names.
    void form()
    {
        Inspector f;
        TemporalLensWindow* w = f.window.get();
        QCOMPARE(w->windowTitle(), QString("Temporal Data Inspector"));
        QCOMPARE(w->GetAttributeCombo()->count(), 2);
        QCOMPARE(w->GetAttributeCombo()->itemText(1), QString("VL_Presure"));
        QStringList intensities;
        for (int i = 0; i < w->GetIntensityCombo()->count(); ++i)
            intensities << w->GetIntensityCombo()->itemText(i);
        QCOMPARE(intensities, QStringList({"Maximum", "Minimum", "Average"}));
        QCOMPARE(w->GetBinSizeSpinBox()->minimum(), 1);
        QCOMPARE(w->GetBinSizeSpinBox()->maximum(), 500);
        QCOMPARE(w->GetBinSize(), 1);
        QCOMPARE(w->GetLensWidthSpinBox()->maximum(), 400);
        QVERIFY(w->GetCenterLensCheckBox()->text().isEmpty());
        // Unlike the study launcher, which starts with three labels, the inspector starts with
        // none.
        QCOMPARE(w->GetLabels()->GetLabelCount(), 0);

        // The form's settings reach the views they were built with.
        for (LensPlotWidget* view : f.LensPlots()) {
            QCOMPARE(view->GetDataAttribute(), 0);
            QCOMPARE(view->GetModel().GetLensWidth(), 100);
            QVERIFY(view->GetModel().IsCentred());
            QCOMPARE(view->GetModel().GetItemCount(), kInspectorRows);
        }
        for (LabelledBinPlot* view : f.BinnedPlots()) {
            QCOMPARE(view->GetDataSet(), f.data.get());
            QCOMPARE(view->GetBinSize(), 1);
        }
        QCOMPARE(w->GetLineGraph()->GetPlotCount(), 1);
        QVERIFY(!w->GetTemporalRiver()->GetPicture().isNull());

        // Captions and views, each a row of the scroll area's form; the
        // temporal river view has no caption.
        auto* rows = qobject_cast<QFormLayout*>(w->GetViewScrollArea()->widget()->layout());
        QVERIFY(rows);
        QStringList captions;
        for (int i = 0; i < rows->rowCount(); ++i) {
            // Rows made of one widget sit in the spanning role. For a row split into label and
            // field this returns null, hence the check before the cast; spanning rows that hold
            // something other than a QLabel are passed over, leaving just the captions in display
            // order.
            QLayoutItem* item = rows->itemAt(i, QFormLayout::SpanningRole);
            if (auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr)
                captions << label->text();
        }
        QCOMPARE(captions, QStringList({"Line Graph:", "Pixel Plot:", "2D Pixel Plot:", "River Plot:", "Signal Lens:",
                                        "Smooth Signal Lens:", "Pixel Lens:", "River Lens:", "Stack Zoom:",
                                        "Focus + Context:", "Zoom:"}));
        QCOMPARE(w->GetTemporalRiver()->minimumHeight(), 500);
        QCOMPARE(w->GetPixelPlot2D()->minimumHeight(), 90);
        // The stack zoom's root in a scroll box of its own.
        StackZoomVisualiser* stackZoom = w->GetStackZoom();
        QVERIFY(stackZoom->IsRoot());
        QCOMPARE(stackZoom->GetColour(), QColor(Qt::black));
        QCOMPARE(stackZoom->minimumHeight(), 150);
        // A widget placed in a scroll area is a child of its viewport, and the viewport is a child
        // of the area, so the area is two parents up. Stopping after one would give the viewport
        // and a failed cast.
        auto* stackZoomArea = qobject_cast<QScrollArea*>(stackZoom->parentWidget()->parentWidget());
        QVERIFY(stackZoomArea && stackZoomArea != w->GetViewScrollArea());
        QCOMPARE(stackZoomArea->minimumHeight(), 500);
        // The root covers the full data. The end of its range equals the row count, 2000, not the
        // last row's index, 1999.
        QCOMPARE(stackZoom->GetLast(), kInspectorRows);

        // The scene buttons last, each opening its window.
        QCOMPARE(InspectorButtonTexts(w->GetSceneButtons()),
                 QStringList({"Stack Lens", "Chrono Lens", "Zoom Scene", "Bookmark Stack"}));
        for (const QPushButton* button : w->GetSceneButtons()) {
            QVERIFY(button->isEnabled());
            QVERIFY(button->toolTip().isEmpty());
        }
        // Ties the button list to the form: the last button of the list must also be the widget in
        // the last row, so nothing may be added below it.
        QCOMPARE(rows->itemAt(rows->rowCount() - 1, QFormLayout::SpanningRole)->widget(), w->GetSceneButtons().last());
    }

    void binSizeReachesBinnedViewsOnly()
    {
        Inspector f;
        const int bins = f.window->GetPixelPlot()->GetBinCount();
        // Guards the division further down. Were the view too narrow, bins / 4 could come to 0 and
        // the comparison would say nothing about rebinning.
        QVERIFY(bins > 100);
        // Setting a spin box value from code does emit valueChanged when the value differs, so no
        // signal has to be sent by hand as for the combo boxes.
        f.window->GetBinSizeSpinBox()->setValue(4);
        QCOMPARE(f.window->GetBinSize(), 4);
        for (LabelledBinPlot* view : f.BinnedPlots())
            QCOMPARE(view->GetBinSize(), 4);
        for (LensRegionWidget* view : f.BinnedLensPlots())
            QCOMPARE(view->GetBinSize(), 4);
        // Rebinned at once, a bin every 4 pixels.
        QCOMPARE(f.window->GetPixelPlot()->GetBinCount(), bins / 4);
        // The temporal river is binned too, but stays at 1: the form's bin size is not meant for
        // it.
        QCOMPARE(f.window->GetTemporalRiver()->GetXBinSize(), 1);
    }

    void axisType_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("type");
        // Each row gives a combo box index and the axis type it must lead to. The second row
        // returns to the type the window opens with, so it proves something only because the test
        // first moves away from it.
        QTest::newRow("Quadratic") << 1 << int(NonLinearAxis::Slitted);
        QTest::newRow("Linear again") << 0 << int(NonLinearAxis::Linear);
    }

    void axisType()
    {
        QFETCH(int, index);
        QFETCH(int, type);
        Inspector f;
        QComboBox* combo = f.window->GetAxisTypeCombo();
        QCOMPARE(combo->itemText(1), QString("Quadratic"));
        // From the other type, so that the choice is what changes it.
        const int other = 1 - index;
        combo->setCurrentIndex(other);
        // Mimics a user's pick, which changes the index and then sends activated. The index is set
        // first so that code reading either the combo box or the signal's argument sees the same
        // choice.
        emit combo->activated(other);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        for (LensPlotWidget* view : f.LensPlots())
            QCOMPARE(view->GetAxisType(), type);
        // The line views map their whole axis with it (the binned lens views
        // only the line inside the lens).
        for (LensPlotWidget* view : {f.LensPlots().at(0), f.LensPlots().at(1)})
            QCOMPARE(view->GetModel().GetAxis()->GetAxisType(), type);
    }

    void lensControls()
    {
        Inspector f;
        f.window->GetLensWidthSpinBox()->setValue(60);
        // The box starts out ticked, as the centred lenses in form show, so one click turns
        // centring off.
        f.window->GetCenterLensCheckBox()->click();
        for (LensPlotWidget* view : f.LensPlots()) {
            QCOMPARE(view->GetModel().GetLensWidth(), 60);
            QVERIFY(!view->GetModel().IsCentred());
        }
    }

    void clearFocusClearsTheLenses()
    {
        Inspector f;
        for (LensPlotWidget* view : f.LensPlots()) {
            // Views lower in the scroll area start out of sight, so each is scrolled to before the
            // zoom helper acts on it.
            f.window->GetViewScrollArea()->ensureWidgetVisible(view);
            LensTestZoomOn(view, 200, 300);
            QVERIFY(view->GetModel().HasLens());
        }
        StackZoomVisualiser* root = f.window->GetStackZoom();
        // Builds a chain of two levels: rows 100 to 400 below the root, and rows 150 to 200 inside
        // that range. The root lists its direct children only, so its count stays 1 although two
        // levels exist.
        StackZoomVisualiser* level = root->AddZoom(100, 400);
        QVERIFY(level);
        QPointer<StackZoomVisualiser> deeper = level->AddZoom(150, 200);
        QVERIFY(deeper);
        QCOMPARE(root->GetZoomLevels().size(), 1);

        f.window->GetClearFocusButton()->click();
        for (LensPlotWidget* view : f.LensPlots()) {
            QVERIFY(!view->GetModel().HasLens());
            // A start index of -1 marks an axis without a lens, so the axis must be reset along
            // with the model.
            QCOMPARE(view->GetModel().GetAxis()->GetLensStartIndex(), -1);
        }
        // Every level below the root goes, the deeper ones with it.
        QVERIFY(root->GetZoomLevels().isEmpty());
        // Objects given to deleteLater are freed only when the event loop handles their deferred
        // delete, and no loop runs inside a test. Sending those events now lets the QPointer show
        // whether the deeper level is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!deeper);
        QCOMPARE(root->GetLast(), kInspectorRows);
    }

    void attributeSwitchesEveryView()
    {
        Inspector f;
        const QImage river = f.window->GetTemporalRiver()->GetPicture();
        // Both results are taken before the switch, since the views replace them when they
        // rebuild.
        const QVector<double> bins = Bins(f.window->GetPixelPlot());
        // The combo box's own index stays at 0 here; the new attribute arrives through the
        // signal's argument alone.
        emit f.window->GetAttributeCombo()->activated(1);
        // Still one plot: the switch must replace the old line, not add the new one beside it.
        QCOMPARE(f.window->GetLineGraph()->GetPlotCount(), 1);
        QCOMPARE(f.window->GetLineGraph()->GetPlot(0)->GetAttributeID(), 1);
        for (LabelledBinPlot* view : f.BinnedPlots())
            QCOMPARE(view->GetDataAttribute(), 1);
        for (LensPlotWidget* view : f.LensPlots())
            QCOMPARE(view->GetDataAttribute(), 1);
        QCOMPARE(f.window->GetTemporalRiver()->GetDataAttribute(), 1);
        QCOMPARE(f.window->GetStackZoom()->GetDataAttribute(), 1);
        // Rebuilt from the other column, not only told its number.
        QVERIFY(f.window->GetTemporalRiver()->GetPicture() != river);
        QVERIFY(Bins(f.window->GetPixelPlot()) != bins);
        // Focus + context and zoom too, both plots of the one.
        QCOMPARE(f.window->GetFocusContext()->GetContextPlot()->GetAttributeID(), 1);
        QCOMPARE(f.window->GetFocusContext()->GetFocusPlot()->GetAttributeID(), 1);
        QCOMPARE(f.window->GetZoom()->GetPlot()->GetPlotCount(), 1);
        QCOMPARE(f.window->GetZoom()->GetPlot()->GetPlot(0)->GetAttributeID(), 1);
    }

    // The views that bin or draw every row build their pictures once when
    // the inspector opens (not once per setter and again at the first
    // resize), and once more per attribute switch; and what they built at
    // the open is what a view of that size shows.
    void eachViewBuildsOncePerChange()
    {
        Inspector f;
        TemporalLensWindow* w = f.window.get();
        // Lets resizes and repaints still queued from opening run first, so that a late second
        // build would show up in the counts.
        QCoreApplication::processEvents();
        const auto builds = [w] {
            // The stack zoom paints its picture when it is drawn.
            w->GetStackZoom()->GetPlotWidget()->grab();
            QStringList counts;
            const QList<QPair<QString, int>> views = {
                {"Pixel Plot", w->GetPixelPlot()->GetRebuildCount()},
                {"2D Pixel Plot", w->GetPixelPlot2D()->GetRebuildCount()},
                {"River Plot", w->GetRiverPlot()->GetRebuildCount()},
                {"Signal Lens", w->GetSignalLensPlot()->GetRebuildCount()},
                {"Smooth Signal Lens", w->GetSmoothSignalLensPlot()->GetRebuildCount()},
                {"Pixel Lens", w->GetPixelLensPlot()->GetRebuildCount()},
                {"River Lens", w->GetRiverLensPlot()->GetRebuildCount()},
                {"Stack Zoom", w->GetStackZoom()->GetPlotWidget()->GetCacheBuilds()},
                {"Temporal River", w->GetTemporalRiver()->GetRebuildCount()}};
            for (const auto& view : views)
                counts << QString("%1 %2").arg(view.first).arg(view.second);
            return counts;
        };
        // Makes the expected list for one shared count. Names and order must match those in
        // builds, as the lists are compared entry by entry.
        const auto all = [](int count) {
            QStringList counts;
            for (const char* name : {"Pixel Plot", "2D Pixel Plot", "River Plot", "Signal Lens", "Smooth Signal Lens",
                                     "Pixel Lens", "River Lens", "Stack Zoom", "Temporal River"})
                counts << QString("%1 %2").arg(name).arg(count);
            return counts;
        };
        QCOMPARE(builds(), all(1));

        // Built at the size the layout gave, from the settings of the form:
        // the pictures of views made at that size.
        TimeIntensityPixelPlot pixels(w->GetLabels());
        TimeIntensityTwoDPixelPlot cells(w->GetLabels());
        TimeIntensityRiverPlot bands(w->GetLabels());
        const QList<QPair<LabelledBinPlot*, LabelledBinPlot*>> binned = {
            {w->GetPixelPlot(), &pixels}, {w->GetPixelPlot2D(), &cells}, {w->GetRiverPlot(), &bands}};
        for (const auto& pair : binned) {
            pair.second->resize(pair.first->size());
            pair.second->SetDataSet(f.data.get());
            pair.second->show();
            QVERIFY(QTest::qWaitForWindowExposed(pair.second));
            // Both caches are checked first because the next step dereferences them.
            QVERIFY(pair.first->GetCache() && pair.second->GetCache());
            QVERIFY2(pair.first->GetCache()->toImage() == pair.second->GetCache()->toImage(),
                     pair.first->metaObject()->className());
        }
        QCOMPARE(Bins(w->GetPixelPlot()), Bins(&pixels));
        TemporalRiverVisualiser river;
        river.resize(w->GetTemporalRiver()->size());
        // The river is not shown, unlike the binned views: with a size and data it already has its
        // picture.
        river.SetDataSet(f.data.get());
        QCOMPARE(w->GetTemporalRiver()->GetPicture(), river.GetPicture());
        QCOMPARE(w->GetPixelLensPlot()->GetCachedPicture()->size(), w->GetPixelLensPlot()->size());

        w->GetAttributeCombo()->setCurrentIndex(1);
        emit w->GetAttributeCombo()->activated(1);
        QCoreApplication::processEvents();
        // Counts run on from the opening and are not reset, so 2 means one build then and exactly
        // one for the switch.
        QCOMPARE(builds(), all(2));
    }

    void intensityReachesTheBinnedViews()
    {
        Inspector f;
        // Index 1 is "Minimum" in the order that form checks.
        emit f.window->GetIntensityCombo()->activated(1);
        QCOMPARE(f.window->GetPixelPlot()->GetIntensityFunction(), TemporalDataHelper::Minimum);
        QCOMPARE(f.window->GetPixelPlot2D()->GetIntensityFunction(), TemporalDataHelper::Minimum);
        for (LensRegionWidget* view : f.BinnedLensPlots())
            QCOMPARE(view->GetIntensityFunction(), int(TemporalDataHelper::Minimum));
    }

    void sceneWindowShowsOneRootGraph_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("studyButton"); // the same window's button in the study column
        QTest::addColumn<int>("graphs");
        // A new stack lens shows its two first levels.
        QTest::newRow("Stack Lens") << 0 << 11 << 2;
        QTest::newRow("Chrono Lens") << 1 << 12 << 1;
        QTest::newRow("Zoom Scene") << 2 << 13 << 1;
        QTest::newRow("Bookmark Stack") << 3 << 14 << 1;
    }

    void sceneWindowShowsOneRootGraph()
    {
        QFETCH(int, button);
        QFETCH(int, studyButton);
        QFETCH(int, graphs);
        Inspector f;
        f.window->GetSceneButtons().at(button)->click();
        const QList<QWidget*> opened = f.window->GetOpenedWindows();
        QCOMPARE(opened.size(), 1);
        auto* scene = qobject_cast<BaseUserWidget*>(opened.first());
        QVERIFY(scene);
        // The scene is a child of the inspector, which ties their lifetimes, and still a window of
        // its own rather than a widget drawn inside it.
        QCOMPARE(scene->parentWidget(), f.window.get());
        QVERIFY(scene->isWindow());
        QVERIFY(scene->isVisible());
        QCOMPARE(scene->GetDataSet(), f.data.get());
        QCOMPARE(scene->GetLabels(), f.window->GetLabels());
        QCOMPARE(RootGraphs(scene), graphs);

        // The same as one opened from the study column.
        TemporalLensUserWindow launcher(f.data.get());
        launcher.GetButtons().at(studyButton)->click();
        QWidget* fromStudy = launcher.GetOpenedWindows().value(0);
        QVERIFY(fromStudy);
        // Equal meta objects mean exactly the same class, where a cast would also accept a
        // subclass.
        QCOMPARE(fromStudy->metaObject(), scene->metaObject());
        QCOMPARE(RootGraphs(fromStudy), graphs);
        // And as large: neither squeezed to a default size.
        QCOMPARE(scene->size(), fromStudy->size());

        // Each press one more window; they go with the inspector.
        f.window->GetSceneButtons().at(button)->click();
        QCOMPARE(f.window->GetOpenedWindows().size(), 2);
        QPointer<QWidget> kept = scene;
        // Deletes the window but keeps the data, which the launcher above still uses.
        f.window.reset();
        QVERIFY(!kept);
    }

    void withoutDataSet()
    {
        // Nothing to read: empty controls, and the form changes nothing.
        TemporalLensWindow w(nullptr);
        QCOMPARE(w.GetAttributeCombo()->count(), 0);
        w.GetBinSizeSpinBox()->setValue(3);
        w.GetClearFocusButton()->click();
        w.openChronoLens();
        QVERIFY(w.GetOpenedWindows().isEmpty());
        w.SetDataSet(nullptr);
        QCOMPARE(w.GetDataSet(), nullptr);
    }

    void factory()
    {
        ToolWindowRegistry registry;
        RegisterTemporalLensWindows(registry);
        QWidget mainWindow;
        ToolWindowContext context;
        context.parent = &mainWindow;
        // No data is in the context yet, so the registry returns no window but the title and text
        // of an error, leaving it to the caller to show them.
        ToolWindow refused = registry.Create("Temporal Data Inspector", context);
        QVERIFY(!refused.window);
        QCOMPARE(refused.errorTitle, QString("Error - No Data Set"));
        QCOMPARE(refused.errorText, QString("Invalid Data Set. Please load a valid data set into the application."));

        auto data = InspectorData();
        context.data = data.get();
        // The result is declared after the data and the main window, so it goes out of scope
        // before either of them.
        ToolWindow made = registry.Create("Temporal Data Inspector", context);
        QVERIFY(!made.modal);
        auto* inspector = qobject_cast<TemporalLensWindow*>(made.window.get());
        QVERIFY(inspector);
        QCOMPARE(inspector->GetDataSet(), data.get());
        QCOMPARE(inspector->parentWidget(), &mainWindow);
        QVERIFY(inspector->isWindow());
    }

    void closedBeforeTheDataIsReplaced()
    {
        MainWindow w;
        // The data set is released to the main window, which takes it over from the unique
        // pointer.
        w.SetDataSet(InspectorData().release());
        w.FindAction("Temporal Data Inspector")->trigger();
        TemporalLensWindow* inspector = w.findChild<TemporalLensWindow*>();
        QVERIFY(inspector);
        QVERIFY(inspector->isVisible());
        QCOMPARE(inspector->GetDataSet(), w.GetDataSet());
        inspector->openChronoLens();
        QPointer<TemporalLensWindow> kept = inspector;
        QPointer<QWidget> scene = inspector->GetOpenedWindows().value(0);
        QVERIFY(scene);
        w.SetDataSet(InspectorData().release());
        // Checked right after the call, with no events processed in between, so the inspector must
        // be deleted at once; a deferred delete would leave the pointer set. The scene window goes
        // with it, as its child.
        QVERIFY(!kept);
        QVERIFY(!scene);
    }
};

KELVORA_TEST_MAIN(TestTemporalDataInspector)
#include "tst_temporaldatainspector.moc"
