// The plots of the four lens windows ("Signal Lens Graph", "Smooth Signal
// Lens Graph", "Pixel Lens Graph", "River Lens Graph") answer a click, the
// keyboard focus and the keys alike; the lens plots, the River Plot, their
// inspector panels, the Chartleaf root, the ChronoLens overview, the Zoom
// Scene graph and the Stack Lens levels show their whole value axis.
#include "DataHandler/dataset.h"
#include "TemporalLens/BookmarkScene/bookmarklineplot.h"
#include "TemporalLens/BookmarkScene/bookmarkmaingraphitem.h"
#include "TemporalLens/BookmarkScene/bookmarkscene.h"
#include "TemporalLens/ChronoLenseScene/chronolensscene.h"
#include "TemporalLens/StackLensScene/stacklensgraphitem.h"
#include "TemporalLens/StackLensScene/stacklensscene.h"
#include "TemporalLens/Visualizers/Widgets/lensplotwidget.h"
#include "TemporalLens/Visualizers/Widgets/signallensplot.h"
#include "TemporalLens/Visualizers/Widgets/signallensriverplot.h"
#include "TemporalLens/Visualizers/Widgets/smoothsignallensplot.h"
#include "TemporalLens/Visualizers/Widgets/timeintensityriverplot.h"
#include "TemporalLens/Visualizers/nonlineartimeplot.h"
#include "TemporalLens/Visualizers/smoothtimeplot.h"
#include "TemporalLens/Widgets/binnedstudywidgets.h"
#include "TemporalLens/Widgets/lensbinstudywidgets.h"
#include "TemporalLens/Widgets/signallensstudywidget.h"
#include "TemporalLens/Widgets/temporallenswindow.h"
#include "TemporalLens/ZoomScene/zoomscene.h"
#include "TemporalLens/ZoomScene/zoomscenegraphitem.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "lenstestinput.h"
#include "testmain.h"
#include "testsupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>
#include <QtTest>
#include <memory>

namespace {

const int kInputRows = 1000;

std::unique_ptr<DataSet> InputData()
{
    std::vector<double> v(kInputRows);
    for (int i = 0; i < kInputRows; ++i)
        v[size_t(i)] = double(i % 23);
    return TestSupport::MakeColumnDataSet({"Acc_X"}, {v});
}

// A scale of negative numbers only, from -0.69 to -0.14.
std::unique_ptr<DataSet> NegativeData()
{
    std::vector<double> v(kInputRows);
    for (int i = 0; i < kInputRows; ++i)
        v[size_t(i)] = -0.69 + 0.55 * double(i % 23) / 22.0;
    return TestSupport::MakeColumnDataSet({"Acc_X"}, {v});
}

// A lens window of each kind, 900 by 200, shown and active, its plot with
// the keyboard focus as a click would give it.
struct InputWindow
{
    std::unique_ptr<DataSet> data;
    StudyLabelInstance label{Qt::red, "label1"};
    StudyLabelCollection labels;
    std::unique_ptr<LensLineStudyWidget> window;

    explicit InputWindow(const QString& title, std::unique_ptr<DataSet> rows = InputData())
        : data(std::move(rows))
    {
        labels.AddLabel(&label);
        if (title == "Signal Lens Graph")
            window = std::make_unique<SignalLensStudyWidget>(data.get(), &labels);
        else if (title == "Smooth Signal Lens Graph")
            window = std::make_unique<SmoothSignalLensStudyWidget>(data.get(), &labels);
        else if (title == "Pixel Lens Graph")
            window = std::make_unique<PixelLensStudyWidget>(data.get(), &labels);
        else
            window = std::make_unique<RiverLensStudyWidget>(data.get(), &labels);
        window->resize(900, 300);
        window->show();
    }

    LensPlotWidget* View() const { return window->GetView(); }

    bool Focused()
    {
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        QApplication::setActiveWindow(window.get());
        View()->setFocus(Qt::MouseFocusReason);
        return QTest::qWaitForWindowActive(window.get()) && View()->hasFocus();
    }

    QPair<int, int> Lens() const
    {
        return qMakePair(View()->GetModel().GetZoomStartIndex(), View()->GetModel().GetZoomEndIndex());
    }
};

// A ramp from minimum to maximum in a column of that name.
std::unique_ptr<DataSet> RangeData(const QString& name, double minimum, double maximum)
{
    std::vector<double> v(kInputRows);
    for (int i = 0; i < kInputRows; ++i)
        v[size_t(i)] = minimum + (maximum - minimum) * double(i) / double(kInputRows - 1);
    return TestSupport::MakeColumnDataSet({name}, {v});
}

// The value axis as a view shows it: its picture, the axis it painted and
// the font it painted in.
struct ShownAxis
{
    QImage picture;
    const VerticalAxis* axis = nullptr;
    QFont font;
};

// Where the view's axis is painted a second time with room to spare (shift
// pixels more on the left), nothing may lie left of the view's edge, and
// left of the tick marks the view must show exactly that drawing: numbers
// and name neither cut nor covered.
QString AxisCutOrCovered(const ShownAxis& shown)
{
    const int shift = 300;
    const QImage& view = shown.picture;
    VerticalAxis moved = *shown.axis;
    moved.SetStartPoint(shown.axis->GetStartPoint() + QPointF(shift, 0));
    moved.SetEndPoint(shown.axis->GetEndPoint() + QPointF(shift, 0));
    QImage room(view.width() + shift, view.height(), QImage::Format_ARGB32);
    room.fill(Qt::white);
    {
        QPainter painter(&room);
        painter.setFont(shown.font);
        painter.setRenderHint(QPainter::Antialiasing);
        moved.Paint(painter);
    }
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < room.height(); ++y)
        for (int x = 0; x < shift; ++x)
            if (room.pixel(x, y) != white)
                return QString("drawn %1 px left of the view at y %2").arg(shift - x).arg(y);
    const int marks = int(shown.axis->GetStartPoint().x()) - 6;
    int ink = 0;
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < marks; ++x) {
            if (view.pixel(x, y) != room.pixel(x + shift, y))
                return QString("the view differs at (%1, %2)").arg(x).arg(y);
            ink += view.pixel(x, y) != white;
        }
    return ink > 0 ? QString() : QString("no numbers");
}

// The tick texts read apart, in rising order.
QString TicksUnreadable(const VerticalAxis& axis)
{
    const QStringList texts = axis.TickTexts();
    if (texts.size() != 6)
        return QString("%1 ticks").arg(texts.size());
    for (int k = 0; k < texts.size(); ++k) {
        bool ok = false;
        const double value = texts[k].toDouble(&ok);
        if (!ok || (k > 0 && !(value > texts[k - 1].toDouble())))
            return texts.join(", ");
    }
    return QString();
}

} // namespace

class TestLensViewInput : public QObject
{
    Q_OBJECT

    static void Windows()
    {
        QTest::addColumn<QString>("title");
        for (const char* title :
             {"Signal Lens Graph", "Smooth Signal Lens Graph", "Pixel Lens Graph", "River Lens Graph"})
            QTest::newRow(title) << QString(title);
    }

private slots:
    void keysMoveAndMakeTheLens_data() { Windows(); }

    void keysMoveAndMakeTheLens()
    {
        QFETCH(QString, title);
        InputWindow w(title);
        QVERIFY(w.Focused());
        QCOMPARE(w.window->windowTitle(), title);
        QTest::keyClick(w.View(), Qt::Key_Left); // no lens: nothing to move
        QCOMPARE(w.Lens(), qMakePair(-1, -1));
        QTest::keyClick(w.View(), Qt::Key_Right); // a lens of row 19
        QCOMPARE(w.Lens(), qMakePair(19, 19));
        QVERIFY(w.View()->GetModel().HasLens());
        QTest::keyClick(w.View(), Qt::Key_Right);
        QCOMPARE(w.Lens(), qMakePair(39, 39));
        QTest::keyClick(w.View(), Qt::Key_Left);
        QCOMPARE(w.Lens(), qMakePair(19, 19));
        QTest::keyClick(w.View(), Qt::Key_Left); // 19 - 20 is before the data
        QCOMPARE(w.Lens(), qMakePair(19, 19));
    }

    void clickLeavesNoSelection_data() { Windows(); }

    void clickLeavesNoSelection()
    {
        QFETCH(QString, title);
        InputWindow w(title);
        QVERIFY(w.Focused()); // as the click leaves it: its frame is not the point
        LensPlotWidget* view = w.View();
        const QImage before = view->grab().toImage();
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(300, 60));
        QVERIFY(!view->GetModel().GetSelection().IsValid());
        // Nothing drawn over the plot where the click was.
        const QImage after = view->grab().toImage();
        for (int y = 0; y < after.height(); ++y)
            QCOMPARE(after.pixel(300, y), before.pixel(300, y));
        // A drag still selects, and the menu can zoom on it.
        LensTestDrag(view, 300, 340);
        QVERIFY(view->GetModel().GetSelection().IsValid());
        QCOMPARE(view->GetModel().GetSelection().GetStart(), 300.0);
        QCOMPARE(view->GetModel().GetSelection().GetEnd(), 340.0);
    }

    void focusIsShown_data() { Windows(); }

    void focusIsShown()
    {
        QFETCH(QString, title);
        InputWindow w(title);
        QVERIFY(w.Focused());
        LensPlotWidget* view = w.View();
        const QRgb highlight = view->palette().color(QPalette::Highlight).rgb();
        // Along the plot's right edge.
        const QPoint edge(view->width() - 1, view->height() / 2);
        QCOMPARE(view->grab().toImage().pixel(edge), highlight);
        view->clearFocus();
        QVERIFY(!view->hasFocus());
        QVERIFY(view->grab().toImage().pixel(edge) != highlight);
    }

    void focusLeavesTheValueAxis_data() { Windows(); }

    // The focus frame covers none of the value axis's numbers: on a scale of
    // negative numbers their minus signs, and everything else left of the
    // plot, look the same with the focus and without it.
    void focusLeavesTheValueAxis()
    {
        QFETCH(QString, title);
        // A desktop's 9 point sans (the pictures are painted in the
        // application's font): "-0.69" is wider than the 32 pixels left of
        // the ticks that a fixed room of 40 pixels would leave it.
        const QFont before = QApplication::font();
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        QApplication::setFont(font);
        const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
        InputWindow w(title, NegativeData());
        LensPlotWidget* view = w.View();
        QVERIFY(w.Focused());
        const QImage focused = view->grab().toImage();
        view->clearFocus();
        QVERIFY(!view->hasFocus());
        const QImage unfocused = view->grab().toImage();
        if (qEnvironmentVariableIsSet("KELVORA_SCREENSHOTS")) { // to look at by hand
            focused.save(qEnvironmentVariable("KELVORA_SCREENSHOTS") + "/focus-" + title + ".png");
            unfocused.save(qEnvironmentVariable("KELVORA_SCREENSHOTS") + "/nofocus-" + title + ".png");
        }
        QVERIFY(focused != unfocused); // the frame is there
        const int left = view->GetLeftPadding();
        int inked = 0;
        for (int y = 0; y < unfocused.height(); ++y)
            for (int x = 0; x < left; ++x) {
                QCOMPARE(focused.pixel(x, y), unfocused.pixel(x, y));
                inked += unfocused.pixel(x, y) != qRgb(255, 255, 255);
            }
        // The numbers are there to be covered (the pixel lens draws none),
        // with room for their minus signs: nothing runs into the widget's
        // left edge.
        QCOMPARE(inked > 0, title != "Pixel Lens Graph");
        int edgeInk = 0;
        for (int y = 0; y < unfocused.height(); ++y)
            edgeInk += unfocused.pixel(0, y) != qRgb(255, 255, 255);
        QCOMPARE(edgeInk, 0);
    }

    void valueAxisShowsItsNumbers_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        const struct
        {
            const char* name;
            double minimum;
            double maximum;
        } ranges[] = {{"Comp_X", -45.3, 44.8},         {"VL_Presure", 1013.2, 1014.1},
                      {"Temperature", 8.6, 13.4},     {"Conductivity", 0.0011, 0.0013},
                      {"Count", 0.0, 65535.0},        {"Depth_Change", -0.00042, -0.00011}};
        for (const char* view :
             {"Signal Lens Graph", "Smooth Signal Lens Graph", "River Lens Graph", "inspector's Signal Lens",
              "inspector's Smooth Signal Lens", "inspector's River Lens", "Chartleaf root", "River Plot",
              "inspector's River Plot", "ChronoLens overview", "Zoom Scene graph", "Stack Lens level"})
            for (const auto& range : ranges)
                QTest::addRow("%s, %s", view, range.name)
                    << QString(view) << QString(range.name) << range.minimum << range.maximum;
    }

    // The whole of every number and the column's name lie inside the view,
    // and the numbers read apart in rising order.
    void valueAxisShowsItsNumbers()
    {
        QFETCH(QString, view);
        QFETCH(QString, name);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        const QFont before = QApplication::font();
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        QApplication::setFont(font);
        const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
        auto data = RangeData(name, minimum, maximum);
        ShownAxis shown;
        std::unique_ptr<InputWindow> window;
        std::unique_ptr<TemporalLensWindow> inspector;
        StudyLabelCollection labels;
        BookmarkScene scene(&labels);
        ChronoLensScene chrono(&labels);
        ZoomScene zoom(&labels);
        StackLensScene stack(&labels);
        LensPlotWidget* plot = nullptr;
        TimeIntensityRiverPlot* river = nullptr;
        std::unique_ptr<RiverPlotStudyWidget> riverWindow;
        if (view.startsWith("inspector")) {
            inspector = std::make_unique<TemporalLensWindow>(data.get());
            inspector->resize(1100, 800);
            inspector->show();
            QVERIFY(QTest::qWaitForWindowExposed(inspector.get()));
            if (view.endsWith("Smooth Signal Lens"))
                plot = inspector->GetSmoothSignalLensPlot();
            else if (view.endsWith("Signal Lens"))
                plot = inspector->GetSignalLensPlot();
            else if (view.endsWith("River Plot"))
                river = inspector->GetRiverPlot();
            else
                plot = inspector->GetRiverLensPlot();
        } else if (view == "River Plot") {
            riverWindow = std::make_unique<RiverPlotStudyWidget>(data.get(), &labels);
            riverWindow->resize(900, 300);
            riverWindow->show();
            QVERIFY(QTest::qWaitForWindowExposed(riverWindow.get()));
            river = riverWindow->GetView();
        } else if (view == "Stack Lens level") {
            stack.SetDataSet(data.get());
            StackLensGraphItem* level = stack.GetLevels()->first();
            QPixmap picture(level->boundingRect().size().toSize());
            level->PaintCache(&picture);
            shown.picture = picture.toImage();
            shown.axis = level->GetPlot()->GetVerticalAxis();
            shown.font = stack.font();
            QCOMPARE(level->GetPlot()->GetTimeAxis()->GetEndPoint().x(), 780.0);
        } else if (view == "Zoom Scene graph") {
            zoom.SetDataSet(data.get());
            ZoomSceneGraphItem* graph = zoom.GetRootGraph();
            QPixmap picture(graph->boundingRect().size().toSize());
            graph->PaintCache(&picture);
            shown.picture = picture.toImage();
            shown.axis = graph->GetPlot()->GetVerticalAxis();
            shown.font = zoom.font();
            QCOMPARE(graph->GetPlot()->GetTimeAxis()->GetEndPoint().x(), 800.0);
        } else if (view == "ChronoLens overview") {
            chrono.SetDataSet(data.get());
            ChronoLensGraph* graph = chrono.GetGraph();
            QImage picture(graph->boundingRect().size().toSize(), QImage::Format_ARGB32);
            picture.fill(Qt::white);
            QPainter painter(&picture);
            chrono.render(&painter, QRectF(picture.rect()), graph->boundingRect());
            painter.end();
            shown.picture = picture;
            shown.axis = graph->GetPlot()->GetVerticalAxis();
            shown.font = chrono.font();
        } else if (view == "Chartleaf root") {
            scene.SetDataSet(data.get());
            BookmarkMainGraphItem* root = scene.GetRoot();
            QPixmap picture(root->boundingRect().size().toSize());
            root->PaintCache(&picture);
            shown.picture = picture.toImage();
            shown.axis = root->GetPlot()->GetVerticalAxis();
            shown.font = scene.font();
        } else {
            window = std::make_unique<InputWindow>(view, std::move(data));
            QVERIFY(QTest::qWaitForWindowExposed(window->window.get()));
            plot = window->View();
        }
        if (plot) {
            if (auto* line = qobject_cast<SignalLensPlot*>(plot))
                shown.axis = line->GetLinePlot()->GetVerticalAxis();
            else if (auto* smooth = qobject_cast<SmoothSignalLensPlot*>(plot))
                shown.axis = smooth->GetLinePlot()->GetVerticalAxis();
            else
                shown.axis = &static_cast<SignalLensRiverPlot*>(plot)->GetValueAxis();
            QVERIFY(plot->GetCachedPicture());
            shown.picture = plot->GetCachedPicture()->toImage();
            shown.font = plot->font();
            QCOMPARE(int(shown.axis->GetStartPoint().x()), plot->GetLeftPadding());
        }
        if (river) {
            shown.axis = river->GetValueAxis();
            QVERIFY(river->GetCache());
            shown.picture = river->GetCache()->toImage();
            shown.font = river->font();
            QCOMPARE(int(shown.axis->GetStartPoint().x()), river->GetLeftPadding());
            QCOMPARE(int(river->GetTimeAxis()->GetStartPoint().x()), river->GetLeftPadding());
        }
        QVERIFY(shown.axis);
        if (qEnvironmentVariableIsSet("KELVORA_SCREENSHOTS")) // to look at by hand
            shown.picture.save(qEnvironmentVariable("KELVORA_SCREENSHOTS") + "/axis-" + QTest::currentDataTag() + ".png");
        QCOMPARE(shown.axis->GetLabel(), name);
        QCOMPARE(shown.axis->GetMinimum(), minimum);
        const QString ticks = TicksUnreadable(*shown.axis);
        QVERIFY2(ticks.isEmpty(), qPrintable(ticks));
        // The name is not shortened: it fits beside the axis.
        const int length = int(shown.axis->GetStartPoint().y() - shown.axis->GetEndPoint().y());
        QCOMPARE(QFontMetrics(shown.font).elidedText(name, Qt::ElideRight, length), name);
        const QString cut = AxisCutOrCovered(shown);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }

    void menuKeysOpenTheMenu_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        for (const char* title :
             {"Signal Lens Graph", "Smooth Signal Lens Graph", "Pixel Lens Graph", "River Lens Graph"}) {
            QTest::addRow("%s, Menu", title) << QString(title) << int(Qt::Key_Menu) << int(Qt::NoModifier);
            QTest::addRow("%s, Shift+F10", title) << QString(title) << int(Qt::Key_F10) << int(Qt::ShiftModifier);
        }
        QTest::addRow("F10 alone opens nothing")
            << QString("Signal Lens Graph") << int(Qt::Key_F10) << int(Qt::NoModifier);
    }

    void menuKeysOpenTheMenu()
    {
        QFETCH(QString, title);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        InputWindow w(title);
        QVERIFY(w.Focused());
        LensPlotWidget* view = w.View();
        LensTestDrag(view, 300, 340);
        QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QMenu* menu = view->GetContextMenu();
        if (key == Qt::Key_F10 && modifiers == Qt::NoModifier) {
            QVERIFY(!menu);
            return;
        }
        QVERIFY(menu);
        QVERIFY(menu->isVisible());
        // The menu of a right press: "Label Section" and "Zoom on Region",
        // acting on the selection.
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(1)->text(), QString("Zoom on Region"));
        QVERIFY(menu->actions().at(1)->isEnabled());
        menu->actions().at(1)->trigger();
        menu->close();
        QVERIFY(view->GetModel().HasLens());
    }
};

KELVORA_TEST_MAIN(TestLensViewInput)
#include "tst_lensviewinput.moc"
