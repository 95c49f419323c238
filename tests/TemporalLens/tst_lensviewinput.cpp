// The plots of the four lens windows ("Signal Lens Graph", "Smooth Signal
// Lens Graph", "Pixel Lens Graph", "River Lens Graph") answer a click, the
// keyboard focus and the keys alike.
#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/Widgets/lensplotwidget.h"
#include "TemporalLens/Widgets/lensbinstudywidgets.h"
#include "TemporalLens/Widgets/signallensstudywidget.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"
#include "lenstestinput.h"
#include "testmain.h"
#include "testsupport.h"

#include <QApplication>
#include <QMenu>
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
        // application's font): "-0.69" fills the 32 pixels left of the
        // axis's ticks, its minus sign at the widget's left edge.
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
        // their minus signs in the leftmost columns.
        QCOMPARE(inked > 0, title != "Pixel Lens Graph");
        int edgeInk = 0;
        for (int y = 0; y < unfocused.height(); ++y)
            for (int x = 0; x < 3; ++x)
                edgeInk += qGray(unfocused.pixel(x, y)) < 160;
        QCOMPARE(edgeInk > 0, title != "Pixel Lens Graph");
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
