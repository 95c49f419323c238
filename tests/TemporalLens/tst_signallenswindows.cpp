// The "Signal Lens Graph" and "Smooth Signal Lens Graph" windows: their lens
// tools, statistics, chart series and drawing export.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/Widgets/signallensplot.h"
#include "TemporalLens/Visualizers/Widgets/smoothsignallensplot.h"
#include "TemporalLens/Visualizers/dualscaleseries.h"
#include "TemporalLens/Visualizers/nonlineartimeplot.h"
#include "TemporalLens/Visualizers/smoothaxis.h"
#include "TemporalLens/Visualizers/smoothtimeplot.h"
#include "TemporalLens/Widgets/dualscalechartwidget.h"
#include "TemporalLens/Widgets/dualscalevisualiser.h"
#include "TemporalLens/Widgets/signallensstudywidget.h"
#include "TemporalLens/Widgets/sizedialog.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"
#include "Visualizers/TimeIntensityGraph/amplitudeline.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "lenstestinput.h"
#include "studytestsupport.h"
#include "testmain.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The statistics test spells this number out in its "Data Size: 1000" line, so the two have to
// change together.
const int kLineWindowRows = 1000;
// The axis ends 5 pixels short of the view's edge, so a view of 865 puts the axis end at 860
// whatever room the value axis takes on the left.
const int kLineFigureViewWidth = 865;

// Two columns, so that the attribute box has an entry 1 to switch to. Their different periods, 17
// and 5 rows, keep the columns apart: the first runs from 0 to 16, the second from 0 to 4.
std::unique_ptr<DataSet> LineWindowData()
{
    std::vector<double> a(kLineWindowRows), b(kLineWindowRows);
    for (int i = 0; i < kLineWindowRows; ++i) {
        a[size_t(i)] = double(i % 17);
        b[size_t(i)] = double(i % 5);
    }
    return TestSupport::MakeColumnDataSet({"Acc_X", "Acc_Y"}, {a, b});
}

// The collection is handed the addresses of the two labels beside it, so an object of this type
// has to stay where it was built: a copy's collection would point at the labels of the first one.
// The labels are declared before the collection and so are destroyed after it.
struct WindowLabels
{
    StudyLabelInstance one{Qt::black, "label1"};
    StudyLabelInstance two{Qt::green, "label2"};
    StudyLabelCollection collection;
    WindowLabels()
    {
        collection.AddLabel(&one);
        collection.AddLabel(&two);
    }
};

// Builds either kind of window behind their common base and shows it without waiting for exposure;
// that is left to the caller. The window is given plain pointers, so the caller keeps the data and
// the labels alive for longer than the window.
std::unique_ptr<LensLineStudyWidget> MakeLineWindow(bool smooth, DataSet* data, StudyLabelCollection* labels)
{
    std::unique_ptr<LensLineStudyWidget> window;
    if (smooth)
        window = std::make_unique<SmoothSignalLensStudyWidget>(data, labels);
    else
        window = std::make_unique<SignalLensStudyWidget>(data, labels);
    window->resize(900, 200);
    window->show();
    return window;
}

// A window over LineWindowData, shown, with a centred lens over the rows under
// pixels 400 to 420 when asked. With kLineFigureViewWidth, the view's axis runs
// from its left padding (the room of the value axis) to 860, and the centred
// lens of 100 pixels stands in its middle, leaving w / 2 - 50 pixels of the
// axis on either side.
struct LineLensWindow
{
    // The order of the members matters: the window's initializer reads data and labels, so both
    // are declared before it, and they are destroyed after it.
    std::unique_ptr<DataSet> data = LineWindowData();
    WindowLabels labels;
    std::unique_ptr<LensLineStudyWidget> window;
    // Stays null when the constructor gives up early. A failed check inside a constructor only
    // returns from the constructor, so each test using this fixture verifies the pointer before it
    // goes on.
    const NonLinearAxis* axis = nullptr;
    int width = 0; // the axis's visible width

    // A viewWidth of 0 leaves the view the width its layout gives it, which is enough for a test
    // that needs no exact pixels.
    LineLensWindow(bool smooth, bool lens, int viewWidth = 0)
        : window(MakeLineWindow(smooth, data.get(), &labels.collection))
    {
        if (viewWidth > 0)
            window->GetView()->setFixedWidth(viewWidth);
        if (!QTest::qWaitForWindowExposed(window.get()))
            return;
        // The fixed width reaches the view through the layout, perhaps only after some events, so
        // this waits for it. The lens has to come later: which rows lie under pixels 400 to 420
        // depends on the axis's width.
        if (viewWidth > 0)
            QTRY_COMPARE(window->GetView()->width(), viewWidth);
        if (lens)
            LensTestZoomOn(window->GetView(), 400, 420);
        axis = window->GetView()->GetModel().GetAxis();
        width = int(axis->GetEndPoint().x() - axis->GetStartPoint().x());
    }
};

} // namespace

class TestSignalLensWindows : public QObject
{
    Q_OBJECT

    static void Kinds()
    {
        // The rows shared by the statistics and chart tests. The function that holds them is not a
        // slot, so Qt Test does not run it as a test of its own.
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<bool>("lens");
        QTest::newRow("signal lens, no lens") << false << false;
        QTest::newRow("signal lens, lens") << false << true;
        QTest::newRow("smooth signal lens, no lens") << true << false;
        QTest::newRow("smooth signal lens, lens") << true << true;
    }

private slots:
    void initTestCase() { ModalSeam::SetTestMode(true); }

    // Runs before every data row as well as every test, so no queued answer, asked question or
    // reported error carries over. The export test relies on this when it reads the first asked
    // question and expects no errors at all.
    void init()
    {
        ModalSeam::ClearAnswers();
        ModalSeam::ClearAsked();
        ErrorReporter::Clear();
    }

    void construction_data()
    {
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<QString>("title");
        QTest::newRow("signal lens") << false << "Signal Lens Graph";
        QTest::newRow("smooth signal lens") << true << "Smooth Signal Lens Graph";
    }

    void construction()
    {
        QFETCH(bool, smooth);
        QFETCH(QString, title);
        // Data and labels come before the window here too, so that they are destroyed after it.
        auto data = LineWindowData();
        WindowLabels labels;
        auto window = MakeLineWindow(smooth, data.get(), &labels.collection);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->windowTitle(), title);
        LensPlotWidget* view = window->GetView();
        // The cast gives null for the plain view, so its truth value has to equal the flag in both
        // rows.
        QCOMPARE(bool(qobject_cast<SmoothSignalLensPlot*>(view)), smooth);
        QCOMPARE(view->minimumHeight(), smooth ? 150 : 0);
        QCOMPARE(window->GetCentralLayout()->count(), 2); // view and legend
        QCOMPARE(view->GetDataAttribute(), 0);
        QCOMPARE(view->GetModel().GetLensWidth(), 100);
        QVERIFY(view->GetModel().IsCentred());
        QCOMPARE(view->GetModel().GetItemCount(), kLineWindowRows);

        // The tools drive the view.
        window->GetLensWidthSpinBox()->setValue(60);
        QCOMPARE(view->GetModel().GetLensWidth(), 60);
        window->GetCenterLensCheckBox()->click();
        QVERIFY(!view->GetModel().IsCentred());
        // Qt sends activated only when a user picks an entry, not when code sets the index, so the
        // test emits the signal itself. The combo box's own current index does not change by this.
        emit window->GetAttributeCombo()->activated(1);
        QCOMPARE(view->GetDataAttribute(), 1);
        emit window->GetAxisTypeCombo()->activated(1);
        QCOMPARE(view->GetAxisType(), int(NonLinearAxis::Slitted));
        QCOMPARE(view->GetModel().GetAxis()->GetAxisType(), int(NonLinearAxis::Slitted));
        LensTestZoomOn(view, 200, 300);
        QVERIFY(view->GetModel().HasLens());
        window->GetClearFocusButton()->click();
        QVERIFY(!view->GetModel().HasLens());
        // Clearing has to reach the axis as well as the model: a start index of -1 is how the axis
        // reports that it has no lens.
        QCOMPARE(view->GetModel().GetAxis()->GetLensStartIndex(), -1);
    }

    void statistics_data() { Kinds(); }

    // Builds the whole expected text from the axis's own indices and pixels and compares it in one
    // piece, so the order of the lines, their wording and the number format are all checked
    // together.
    void statistics()
    {
        QFETCH(bool, smooth);
        QFETCH(bool, lens);
        LineLensWindow opened(smooth, lens, kLineFigureViewWidth);
        QVERIFY(opened.axis);
        BaseUserWidget* window = opened.window.get();
        const NonLinearAxis* axis = opened.axis;
        const int w = opened.width;
        // The axis runs from the left padding to 5 short of the edge.
        QCOMPARE(w, opened.window->GetView()->width() - opened.window->GetView()->GetLeftPadding() - 5);
        QString expected = "Data Size: 1000\n";
        if (!lens) {
            // The quotient is taken in single precision and widened afterwards, so that its digits
            // match the shown ones. With an axis of 820 pixels it is 1000 / 820, about 1.22 rows
            // per pixel.
            expected += "Vis Width: " + QString::number(w)
                        + "\nItems Per Pixel: " + StatsReal(double(float(kLineWindowRows) / float(w))) + "\n";
            QCOMPARE(VisualisationInfoText(window), expected);
            return;
        }
        const int s = axis->GetLensStartIndex();
        const int e = axis->GetLensEndIndex();
        // Keeps the lens far enough from row 0 for the left zone not to be cut. With the axis
        // starting at 40, pixel 400 lies near row 439 and 20 pixels hold about 24 rows, so a zone
        // of twice that begins near row 391.
        QVERIFY(s > 100 && e > s);
        // The widths count from the axis start, as the visible width does:
        // a centred lens leaves as much on its left as on its right, and the
        // stretches add up to the width.
        const double start = axis->GetStartPoint().x();
        const double middle = (start + axis->GetEndPoint().x()) / 2.0;
        // The axis keeps its lens pixels as floats, so the expected value takes the same trip
        // through float before the exact comparison. For an axis from 40 to 860 the middle is 450
        // and the lens runs from 400 to 500.
        QCOMPARE(double(axis->GetLensStartPixel()), double(float(middle - 50.0)));
        QCOMPARE(double(axis->GetLensEndPixel()), double(float(middle + 50.0)));
        const QString side = StatsReal(w / 2.0 - 50.0);
        if (!smooth) {
            expected += "Left - No Data Items: " + QString::number(s) + " Width: " + side + "\n";
            // The center counts e - s rows, which leaves row e to the right stretch. That way the
            // three counts add up to exactly 1000, with no row counted twice.
            expected += "Center - No Data Items: " + QString::number(e - s) + " Width: 100\n";
            expected += "Right - No Data Items: " + QString::number(kLineWindowRows - e) + " Width: " + side + "\n";
        } else {
            // The plain cast is valid only because this branch runs for the smooth window, whose
            // time axis is a SmoothAxis.
            const auto* zones = static_cast<const SmoothAxis*>(axis);
            const int il = zones->GetLeftZoneStartIndex();
            const int ir = zones->GetRightZoneEndIndex();
            // The left zone holds twice as many rows as the lens spans: a lens over rows 440 to
            // 464 has its zone begin at 440 - 48 = 392.
            QCOMPARE(il, s - 2 * (e - s));
            const int a = zones->GetLeftZoneStartPixel();
            const int b = zones->GetRightZoneEndPixel();
            // The outer zone pixels are cut to whole numbers while the lens edges keep their
            // fraction, so the widths must be taken from these values. With an axis from 41 to 860
            // the lens is 400.5 to 500.5 and the zones reach out to 350 and 550; the stretches are
            // then 309, 50.5, 100, 49.5 and 310, together 819.
            QCOMPARE(a, int(double(float(middle - 50.0)) - 50.0));
            QCOMPARE(b, int(double(float(middle + 50.0)) + 50.0));
            expected += "Left - No Data Items: " + QString::number(il) + " Width: " + StatsReal(a - start) + "\n";
            expected += "Smooth Left - No Data Items: " + QString::number(s - il)
                        + " Width: " + StatsReal(double(axis->GetLensStartPixel()) - a) + "\n";
            expected += "Center - No Data Items: " + QString::number(e - s) + " Width: 100\n";
            expected += "Smooth Right - No Data Items: " + QString::number(ir - e)
                        + " Width: " + StatsReal(b - double(axis->GetLensEndPixel())) + "\n";
            // start + w is the end of the axis, so this is what remains to the right of the zone.
            expected += "Right - No Data Items: " + QString::number(kLineWindowRows - ir)
                        + " Width: " + StatsReal(start + w - b) + "\n";
        }
        QCOMPARE(VisualisationInfoText(window), expected);
    }

    void chartSeries_data() { Kinds(); }

    void chartSeries()
    {
        QFETCH(bool, smooth);
        QFETCH(bool, lens);
        LineLensWindow opened(smooth, lens, kLineFigureViewWidth);
        QVERIFY(opened.axis);
        BaseUserWidget* window = opened.window.get();
        const NonLinearAxis* axis = opened.axis;
        const int w = opened.width;
        window->GetChartButton()->click();
        QCOMPARE(window->GetCharts().size(), 1);
        DualScaleVisualiser* chart = window->GetCharts().first()->GetVisualiser();
        QCOMPARE(chart->GetVisWidth(), w);
        QCOMPARE(chart->GetDataSize(), kLineWindowRows);
        QCOMPARE(w, kLineFigureViewWidth - 5 - opened.window->GetView()->GetLeftPadding());
        // Pixels counted from the axis start (see LineLensWindow).
        QList<QPair<int, double>> points{{0, 0.0}};
        if (lens) {
            // Null for the plain window, whose axis has no zones; it is used only under the smooth
            // flag.
            const auto* zones = dynamic_cast<const SmoothAxis*>(axis);
            if (smooth)
                points << qMakePair(zones->GetLeftZoneStartIndex(), w / 2.0 - 100.0);
            points << qMakePair(axis->GetLensStartIndex(), w / 2.0 - 50.0);
            points << qMakePair(axis->GetLensEndIndex(), w / 2.0 + 50.0);
            if (smooth)
                points << qMakePair(zones->GetRightZoneEndIndex(), w / 2.0 + 100.0);
        }
        // The last point pairs the number of rows, one past the last index, with the full width.
        // For a width of 820 a plain lens gives pixels 0, 360, 460 and 820, and the smooth one
        // adds 310 and 510.
        points << qMakePair(kLineWindowRows, double(w));
        QCOMPARE(chart->GetSeriesCount(), points.size() - 1);
        QCOMPARE(chart->GetSeriesCount(), !lens ? 1 : smooth ? 5 : 3);
        for (int i = 0; i + 1 < points.size(); ++i) {
            QCOMPARE(chart->GetSeries(i)->m_Color, QColor(Qt::gray));
            // Each series is one straight piece between two neighbouring points, so a piece begins
            // exactly where the one before it ended, and there is one series fewer than points.
            QCOMPARE(chart->GetSeries(i)->m_Points, (QList<QPair<int, double>>{points.at(i), points.at(i + 1)}));
        }
    }

    void lensCutToTheData_data()
    {
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<int>("from"); // the drag that "Zoom on Region" takes
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("lensWidth");
        QTest::addColumn<int>("dragged"); // 0 none, 1 the start edge past the end, 2 the end edge past the start
        for (const bool smooth : {true, false}) {
            const QString kind = smooth ? "smooth, " : "signal lens, ";
            // With 3000 rows on 820 pixels, pixel 450 is row 1500 and 859 about row 2996. Twice
            // that span reaches past both ends of the data, so the smooth window has both of its
            // zones cut.
            QTest::newRow(qPrintable(kind + "right half")) << smooth << 450 << 859 << 100 << 0;
            // Pixels 60 to 90 are about rows 73 to 183. A zone of twice the span, some 220 rows,
            // would begin before row 0.
            QTest::newRow(qPrintable(kind + "near the start")) << smooth << 60 << 90 << 100 << 0;
            QTest::newRow(qPrintable(kind + "near the end")) << smooth << 800 << 830 << 100 << 0;
            QTest::newRow(qPrintable(kind + "near the end, widest")) << smooth << 800 << 830 << 400 << 0;
            QTest::newRow(qPrintable(kind + "middle, widest")) << smooth << 400 << 420 << 400 << 0;
            QTest::newRow(qPrintable(kind + "start edge past the end")) << smooth << 400 << 420 << 100 << 1;
            QTest::newRow(qPrintable(kind + "end edge past the start")) << smooth << 400 << 420 << 100 << 2;
            QTest::newRow(qPrintable(kind + "end edge past the start, widest")) << smooth << 800 << 830 << 400 << 2;
        }
    }

    // A lens near either end of the data, as wide as the box allows, or
    // dragged inside out: the lens is in order, the statistics count no
    // stretch below zero and add up to the rows and the width, every stretch
    // of more than one row outside the lens has pixels, the chart stays on
    // its axes, every row maps in order onto the axis, and the rows before
    // the lens are drawn over the context, from the axis start on.
    void lensCutToTheData()
    {
        QFETCH(bool, smooth);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, lensWidth);
        QFETCH(int, dragged);
        // More than three rows fall on each pixel of the 820 pixel axis even without a lens, so
        // the context beside the lens is drawn from crowded columns.
        const int rows = 3000;
        std::vector<double> wave(rows);
        for (int i = 0; i < rows; ++i)
            wave[size_t(i)] = std::sin(i / 3.0);
        auto data = TestSupport::MakeColumnDataSet({"Acc_X"}, {wave});
        WindowLabels labels;
        auto window = MakeLineWindow(smooth, data.get(), &labels.collection);
        LensPlotWidget* view = window->GetView();
        // The drags below are pixels of an axis from 40 on: numbers small
        // enough for that least room.
        QFont small = view->font();
        small.setPixelSize(5);
        view->setFont(small);
        QCOMPARE(view->GetLeftPadding(), 40);
        view->setFixedWidth(kLineFigureViewWidth);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_COMPARE(view->width(), kLineFigureViewWidth);
        // The width is set before the zoom, so the drag's pixels are still mapped by an axis
        // without a lens and select the same rows at every lens width.
        window->GetLensWidthSpinBox()->setValue(lensWidth);
        LensTestZoomOn(view, from, to);
        NonLinearAxis* axis = view->GetModel().GetAxis();
        QVERIFY(axis && axis->GetLensStartIndex() >= 0);
        const int w = int(axis->GetEndPoint().x() - axis->GetStartPoint().x());
        QCOMPARE(w, kLineFigureViewWidth - 5 - view->GetLeftPadding());

        if (dragged != 0) {
            // Grab one edge and take it well past the other one.
            const int p = int(std::lround(view->GetModel().GetLensStartPixel()));
            const int q = int(std::lround(view->GetModel().GetLensEndPixel()));
            const int grab = dragged == 1 ? p : q;
            // Aims 40 pixels beyond the other edge, held inside the view, since a lens near the
            // end of the axis may leave less room than that.
            const int drop = dragged == 1 ? std::min(q + 40, view->width() - 1) : std::max(p - 40, 0);
            const int kept = dragged == 1 ? view->GetModel().GetZoomEndIndex() : view->GetModel().GetZoomStartIndex();
            // Has to be read before the drag, because the release gives the axis a new lens and
            // with it a new mapping. For the plain lens over rows 1317 to 1390 at pixels 400 to
            // 500, a drop at 540 reaches about row 1570. The clamp covers drops beside the axis.
            const int reached = std::clamp(axis->PixelToIndex(float(drop)), 0, rows - 1);
            QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(grab, 30));
            QVERIFY(view->GetModel().GetDraggedEdge() != SignalLensModel::Edge::None);
            // Walks toward the drop in steps of 10 pixels and may stop short of it; the release
            // below carries the final position. The move is built by hand so that it reports the
            // left button as held, which makes it a drag and not a hover.
            for (int x = grab; dragged == 1 ? x <= drop : x >= drop; x += dragged == 1 ? 10 : -10) {
                QMouseEvent move(QEvent::MouseMove, QPointF(x, 30), view->mapToGlobal(QPoint(x, 30)), Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(view, &move);
                // While dragged, the frame never turns inside out.
                QVERIFY(view->GetModel().GetZoomStartIndex() <= view->GetModel().GetZoomEndIndex());
                QVERIFY(view->GetModel().GetLensStartPixel() <= view->GetModel().GetLensEndPixel());
            }
            QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(drop, 30));
            // Once the dragged edge has passed the kept one, the two swap roles, so the smaller
            // row has to come out as the start for either direction.
            QCOMPARE(view->GetModel().GetZoomStartIndex(), std::min(kept, reached));
            QCOMPARE(view->GetModel().GetZoomEndIndex(), std::max(kept, reached));
            QVERIFY(view->GetModel().GetZoomStartIndex() < view->GetModel().GetZoomEndIndex());
            QCOMPARE(axis->GetLensStartIndex(), view->GetModel().GetZoomStartIndex());
            QCOMPARE(axis->GetLensEndIndex(), view->GetModel().GetZoomEndIndex());
        }
        const int first = axis->GetLensStartIndex();
        const int last = axis->GetLensEndIndex();
        QVERIFY(0 <= first && first <= last && last < rows);

        const QStringList lines = VisualisationInfoText(window.get()).split('\n', Qt::SkipEmptyParts);
        // One line for the data size and one for each stretch. A zone cut short by the data still
        // keeps its line, so the number depends only on the kind of window.
        QCOMPARE(lines.size(), smooth ? 6 : 4);
        QCOMPARE(lines.first(), QString("Data Size: 3000"));
        // Accepts a minus sign and an exponent on purpose: a negative count or width then fails
        // the range check below with its line printed, not the match.
        const QRegularExpression stretch("^([A-Za-z ]+) - No Data Items: (-?\\d+) Width: (-?[0-9.e+-]+)$");
        int counted = 0;
        double spread = 0.0;
        for (int i = 1; i < lines.size(); ++i) {
            const QRegularExpressionMatch match = stretch.match(lines.at(i));
            QVERIFY2(match.hasMatch(), qPrintable(lines.at(i)));
            const int items = match.captured(2).toInt();
            const double pixels = match.captured(3).toDouble();
            QVERIFY2(items >= 0 && pixels >= 0.0, qPrintable(lines.at(i)));
            // A single row may end up without a pixel of its own, but several rows squeezed into
            // no width would vanish from the view.
            if (match.captured(1) != "Center" && items > 1)
                QVERIFY2(pixels >= 1.0, qPrintable(lines.at(i)));
            counted += items;
            spread += pixels;
        }
        QCOMPARE(counted, rows);
        // The widths are parsed back from printed text, so their sum may be off by rounding; the
        // counts are whole numbers and have to match exactly.
        QVERIFY(std::fabs(spread - w) < 1e-3);

        window->GetChartButton()->click();
        DualScaleVisualiser* chart = window->GetCharts().last()->GetVisualiser();
        QCOMPARE(chart->GetSeriesCount(), smooth ? 5 : 3);
        for (int i = 0; i < chart->GetSeriesCount(); ++i)
            for (const QPair<int, double>& point : chart->GetSeries(i)->m_Points)
                QVERIFY2(point.first >= 0 && point.first <= rows && point.second >= 0.0 && point.second <= w,
                         qPrintable(QString("series %1: (%2, %3)").arg(i).arg(point.first).arg(point.second)));

        // Every row of the line lies on the axis, in order.
        float previous = 0.0f;
        for (int row = 0; row < rows; ++row) {
            // IndexToPixel counts from the axis start, not from the view's edge, hence the range 0
            // to w. Equal pixels are allowed, as many rows share one, and the negated form also
            // fails for a value that is not a number.
            const float x = axis->IndexToPixel(row);
            if (!(x >= previous && x <= float(w)))
                QFAIL(qPrintable(QString("row %1 at %2 after %3").arg(row).arg(x).arg(previous)));
            previous = x;
        }

        // The view's line lays the rows up to the lens's first over every
        // column from the axis start to the lens, and the last row at the
        // axis end.
        if (qEnvironmentVariableIsSet("KELVORA_SCREENSHOTS")) // to look at by hand
            view->GetCachedPicture()->save(
                qEnvironmentVariable("KELVORA_SCREENSHOTS") + "/lens-cut-"
                + QString(QTest::currentDataTag()).replace(QRegularExpression("[^a-z]+"), "-") + ".png");
        // Each view class has a GetLinePlot of its own with its own return type, so the view is
        // cast to its class first and the results then meet in their common base.
        LinePlot* plot = smooth ? static_cast<LinePlot*>(static_cast<SmoothSignalLensPlot*>(view)->GetLinePlot())
                                : static_cast<LinePlot*>(static_cast<SignalLensPlot*>(view)->GetLinePlot());
        // first + 1 takes in the lens's own first row, whose point stands at the lens's edge.
        // Without it the columns between the row before and the edge could stay bare.
        const LineGeometry geometry = plot->GetAmplitudeLine()->ComputeGeometry(data->GetColumnData(0), 0, first + 1, 0,
                                                                                -1.0, double(view->width()), nullptr);
        QSet<int> columns;
        // Marks every column a piece of line touches, whichever end is further left: from 44.7 to
        // 41.2 it marks 41, 42, 43 and 44.
        auto cover = [&columns](double a, double b) {
            for (int x = int(std::floor(std::min(a, b))); x <= int(std::floor(std::max(a, b))); ++x)
                columns.insert(x);
        };
        for (const QPolygonF& polyline : geometry.polylines)
            for (int i = 0; i + 1 < polyline.size(); ++i)
                cover(polyline[i].x(), polyline[i + 1].x());
        for (const QLineF& bar : geometry.bars)
            cover(bar.x1(), bar.x2());
        const int left = int(axis->GetStartPoint().x());
        // When the lens begins at row 0 there are no rows before it, and the loop below has
        // nothing to check.
        const int right = first > 0 ? int(axis->GetLensStartPixel()) : left;
        for (int x = left; x < right; ++x)
            QVERIFY2(columns.contains(x),
                     qPrintable(QString("column %1 of %2 .. %3 holds no row").arg(x).arg(left).arg(right)));
        // With the lens on the last row nothing follows it, so the check is left out. Otherwise
        // the pixel is counted from the axis start and needs the start added before it can be
        // compared with the axis end.
        if (last < rows - 1) {
            const int lastRowX = int(axis->GetStartPoint().x() + double(axis->IndexToPixel(rows - 1)));
            QCOMPARE(lastRowX, int(axis->GetEndPoint().x()));
        }
    }

    void exportWrites_data()
    {
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("signal lens") << false << 640 << 300;
        QTest::newRow("smooth signal lens") << true << 700 << 250;
        QTest::newRow("signal lens 0 by 0") << false << 0 << 0;
    }

    // Runs the save button through to a written file, with the file name and the size dialog
    // answered in advance. It then checks that drawing at another size has left the view's size,
    // lens and picture as they were.
    void exportWrites()
    {
        QFETCH(bool, smooth);
        QFETCH(int, width);
        QFETCH(int, height);
        LineLensWindow opened(smooth, true);
        QVERIFY(opened.axis);
        BaseUserWidget* window = opened.window.get();
        LensPlotWidget* view = opened.window->GetView();
        const QSize before = view->size();
        const int lensStart = view->GetModel().GetZoomStartIndex();
        QTemporaryDir dir;
        const QString path = dir.filePath("lens.svg");
        ModalSeam::PushAnswer(path);
        // Answers the size dialog with the row's numbers and rejects any other dialog, so an
        // unexpected one cancels the export and the checks on the file fail.
        ModalSeam::PushDialogHandler([width, height](QDialog* dialog) {
            auto* size = qobject_cast<SizeDialog*>(dialog);
            if (!size)
                return int(QDialog::Rejected);
            size->m_WidthSpinBox->setValue(width);
            size->m_HeightSpinBox->setValue(height);
            return int(QDialog::Accepted);
        });
        window->GetSaveButton()->click();
        QCOMPARE(ModalSeam::AskedQuestions().first().text, QString());
        QVERIFY(ErrorReporter::Shown().isEmpty());
        const QByteArray svg = TestSupport::ReadFile(path);
        if (width > 0) {
            QVERIFY(svg.contains(QString("viewBox=\"0 0 %1 %2\"").arg(width).arg(height).toUtf8()));
            QVERIFY(svg.contains("<path") || svg.contains("<polyline"));
        } else {
            // A size of 0 by 0 is still accepted and written without an error; the picture then
            // has no extent, so only its stated size is checked.
            QVERIFY(svg.contains("width=\"0mm\" height=\"0mm\""));
        }
        // Back at its size, the lens where it was.
        QCOMPARE(view->size(), before);
        QCOMPARE(view->GetModel().GetZoomStartIndex(), lensStart);
        QCOMPARE(view->GetCachedPicture()->size(), before);
    }
};

KELVORA_TEST_MAIN(TestSignalLensWindows)
#include "tst_signallenswindows.moc"
