// The "Signal Lens Graph" and "Smooth Signal Lens Graph" windows: their lens
// tools, statistics, chart series and drawing export.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/dualscaleseries.h"
#include "TemporalLens/Visualizers/Widgets/signallensplot.h"
#include "TemporalLens/Visualizers/smoothaxis.h"
#include "TemporalLens/Visualizers/smoothtimeplot.h"
#include "TemporalLens/Visualizers/Widgets/smoothsignallensplot.h"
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

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

const int kLineWindowRows = 1000;
const int kLineFigureViewWidth = 865;

std::unique_ptr<DataSet> LineWindowData()
{
    std::vector<double> a(kLineWindowRows), b(kLineWindowRows);
    for (int i = 0; i < kLineWindowRows; ++i) {
        a[size_t(i)] = double(i % 17);
        b[size_t(i)] = double(i % 5);
    }
    return TestSupport::MakeColumnDataSet({"Acc_X", "Acc_Y"}, {a, b});
}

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
// from 40 to 860, 820 pixels, and the centred lens of 100 pixels stands
// from 400 to 500, leaving 360 pixels of the axis on either side.
struct LineLensWindow
{
    std::unique_ptr<DataSet> data = LineWindowData();
    WindowLabels labels;
    std::unique_ptr<LensLineStudyWidget> window;
    const NonLinearAxis* axis = nullptr;
    int width = 0; // the axis's visible width

    LineLensWindow(bool smooth, bool lens, int viewWidth = 0)
        : window(MakeLineWindow(smooth, data.get(), &labels.collection))
    {
        if (viewWidth > 0)
            window->GetView()->setFixedWidth(viewWidth);
        if (!QTest::qWaitForWindowExposed(window.get()))
            return;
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
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<bool>("lens");
        QTest::newRow("signal lens, no lens") << false << false;
        QTest::newRow("signal lens, lens") << false << true;
        QTest::newRow("smooth signal lens, no lens") << true << false;
        QTest::newRow("smooth signal lens, lens") << true << true;
    }

private slots:
    void initTestCase() { ModalSeam::SetTestMode(true); }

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
        auto data = LineWindowData();
        WindowLabels labels;
        auto window = MakeLineWindow(smooth, data.get(), &labels.collection);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->windowTitle(), title);
        LensPlotWidget* view = window->GetView();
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
        emit window->GetAttributeCombo()->activated(1);
        QCOMPARE(view->GetDataAttribute(), 1);
        emit window->GetAxisTypeCombo()->activated(1);
        QCOMPARE(view->GetAxisType(), int(NonLinearAxis::Slitted));
        QCOMPARE(view->GetModel().GetAxis()->GetAxisType(), int(NonLinearAxis::Slitted));
        LensTestZoomOn(view, 200, 300);
        QVERIFY(view->GetModel().HasLens());
        window->GetClearFocusButton()->click();
        QVERIFY(!view->GetModel().HasLens());
        QCOMPARE(view->GetModel().GetAxis()->GetLensStartIndex(), -1);
    }

    void statistics_data() { Kinds(); }

    void statistics()
    {
        QFETCH(bool, smooth);
        QFETCH(bool, lens);
        LineLensWindow opened(smooth, lens, kLineFigureViewWidth);
        QVERIFY(opened.axis);
        BaseUserWidget* window = opened.window.get();
        const NonLinearAxis* axis = opened.axis;
        const int w = opened.width;
        QCOMPARE(w, opened.window->GetView()->width() - 45); // the axis runs from 40 to 5 short of the edge
        QString expected = "Data Size: 1000\n";
        if (!lens) {
            expected += "Vis Width: " + QString::number(w)
                        + "\nItems Per Pixel: " + StatsReal(double(float(kLineWindowRows) / float(w))) + "\n";
            QCOMPARE(VisualisationInfoText(window), expected);
            return;
        }
        const int s = axis->GetLensStartIndex();
        const int e = axis->GetLensEndIndex();
        QVERIFY(s > 100 && e > s);
        QCOMPARE(w, 820);
        // The widths count from the axis start, as the visible width does:
        // a centred lens leaves as much on its left as on its right, and the
        // stretches add up to the width.
        QCOMPARE(double(axis->GetLensStartPixel()), 400.0);
        QCOMPARE(double(axis->GetLensEndPixel()), 500.0);
        if (!smooth) {
            expected += "Left - No Data Items: " + QString::number(s) + " Width: 360\n";
            expected += "Center - No Data Items: " + QString::number(e - s) + " Width: 100\n";
            expected += "Right - No Data Items: " + QString::number(kLineWindowRows - e) + " Width: 360\n";
        } else {
            const auto* zones = static_cast<const SmoothAxis*>(axis);
            const int il = zones->GetLeftZoneStartIndex();
            const int ir = zones->GetRightZoneEndIndex();
            QCOMPARE(il, s - 2 * (e - s));
            QCOMPARE(zones->GetLeftZoneStartPixel(), 350);
            QCOMPARE(zones->GetRightZoneEndPixel(), 550);
            expected += "Left - No Data Items: " + QString::number(il) + " Width: 310\n";
            expected += "Smooth Left - No Data Items: " + QString::number(s - il) + " Width: 50\n";
            expected += "Center - No Data Items: " + QString::number(e - s) + " Width: 100\n";
            expected += "Smooth Right - No Data Items: " + QString::number(ir - e) + " Width: 50\n";
            expected += "Right - No Data Items: " + QString::number(kLineWindowRows - ir) + " Width: 310\n";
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
        QCOMPARE(w, 820);
        // Pixels counted from the axis start (see LineLensWindow).
        QList<QPair<int, double>> points{{0, 0.0}};
        if (lens) {
            const auto* zones = dynamic_cast<const SmoothAxis*>(axis);
            if (smooth)
                points << qMakePair(zones->GetLeftZoneStartIndex(), 310.0);
            points << qMakePair(axis->GetLensStartIndex(), 360.0);
            points << qMakePair(axis->GetLensEndIndex(), 460.0);
            if (smooth)
                points << qMakePair(zones->GetRightZoneEndIndex(), 510.0);
        }
        points << qMakePair(kLineWindowRows, double(w));
        QCOMPARE(chart->GetSeriesCount(), points.size() - 1);
        QCOMPARE(chart->GetSeriesCount(), !lens ? 1 : smooth ? 5 : 3);
        for (int i = 0; i + 1 < points.size(); ++i) {
            QCOMPARE(chart->GetSeries(i)->m_Color, QColor(Qt::gray));
            QCOMPARE(chart->GetSeries(i)->m_Points, (QList<QPair<int, double>>{points.at(i), points.at(i + 1)}));
        }
    }

    void smoothLensCutToTheData_data()
    {
        QTest::addColumn<int>("from"); // the drag that "Zoom on Region" takes
        QTest::addColumn<int>("to");
        QTest::newRow("right half") << 450 << 859;
        QTest::newRow("near the start") << 60 << 90;
        QTest::newRow("near the end") << 800 << 830;
    }

    // A smooth lens near either end of the data: the statistics count no
    // stretch below zero and add up to the rows and the width, the chart
    // stays on its axes, and the rows outside the lens are drawn over the
    // context, from the axis start on.
    void smoothLensCutToTheData()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        const int rows = 3000;
        std::vector<double> wave(rows);
        for (int i = 0; i < rows; ++i)
            wave[size_t(i)] = std::sin(i / 3.0);
        auto data = TestSupport::MakeColumnDataSet({"Acc_X"}, {wave});
        WindowLabels labels;
        auto window = MakeLineWindow(true, data.get(), &labels.collection);
        LensPlotWidget* view = window->GetView();
        view->setFixedWidth(kLineFigureViewWidth);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_COMPARE(view->width(), kLineFigureViewWidth);
        LensTestZoomOn(view, from, to);
        auto* axis = dynamic_cast<SmoothAxis*>(view->GetModel().GetAxis());
        QVERIFY(axis && axis->GetLensStartIndex() >= 0);
        const int w = int(axis->GetEndPoint().x() - axis->GetStartPoint().x());
        QCOMPARE(w, 820);

        const QStringList lines = VisualisationInfoText(window.get()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines.first(), QString("Data Size: 3000"));
        const QRegularExpression stretch("^[A-Za-z ]+ - No Data Items: (-?\\d+) Width: (-?[0-9.e+-]+)$");
        int counted = 0;
        double spread = 0.0;
        for (int i = 1; i < lines.size(); ++i) {
            const QRegularExpressionMatch match = stretch.match(lines.at(i));
            QVERIFY2(match.hasMatch(), qPrintable(lines.at(i)));
            QVERIFY2(match.captured(1).toInt() >= 0 && match.captured(2).toDouble() >= 0.0, qPrintable(lines.at(i)));
            counted += match.captured(1).toInt();
            spread += match.captured(2).toDouble();
        }
        QCOMPARE(counted, rows);
        QVERIFY(std::fabs(spread - w) < 1e-3);

        window->GetChartButton()->click();
        DualScaleVisualiser* chart = window->GetCharts().last()->GetVisualiser();
        QCOMPARE(chart->GetSeriesCount(), 5);
        for (int i = 0; i < chart->GetSeriesCount(); ++i)
            for (const QPair<int, double>& point : chart->GetSeries(i)->m_Points)
                QVERIFY2(point.first >= 0 && point.first <= rows && point.second >= 0.0 && point.second <= w,
                         qPrintable(QString("series %1: (%2, %3)").arg(i).arg(point.first).arg(point.second)));

        // The view's line lays the rows before the lens over every column
        // from the axis start to the lens, and the last row at the axis end.
        if (qEnvironmentVariableIsSet("KELVORA_SCREENSHOTS")) // to look at by hand
            view->GetCachedPicture()->save(qEnvironmentVariable("KELVORA_SCREENSHOTS") + "/smooth-cut-"
                                           + QTest::currentDataTag() + ".png");
        LinePlot* plot = static_cast<SmoothSignalLensPlot*>(view)->GetLinePlot();
        const LineGeometry geometry = plot->GetAmplitudeLine()->ComputeGeometry(
            data->GetColumnData(0), 0, axis->GetLensStartIndex(), 0, -1.0, double(view->width()), nullptr);
        QSet<int> columns;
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
        const int right = int(axis->GetLensStartPixel());
        for (int x = left; x < right; ++x)
            QVERIFY2(columns.contains(x),
                     qPrintable(QString("column %1 of %2 .. %3 holds no row").arg(x).arg(left).arg(right)));
        const int lastRowX = int(axis->GetStartPoint().x() + double(axis->IndexToPixel(rows - 1)));
        QVERIFY2(lastRowX >= int(axis->GetEndPoint().x()), qPrintable(QString("last row at %1").arg(lastRowX)));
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
