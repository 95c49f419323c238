// The study window frame and the "Traditional Line Graph", "Zoom Graph" and
// "Focus & Context Graph" windows: tool bars, statistics, chart series and
// the drawing export.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/dualscaleseries.h"
#include "TemporalLens/Visualizers/Widgets/labelcollectionwidget.h"
#include "TemporalLens/Widgets/dualscalechartwidget.h"
#include "TemporalLens/Widgets/dualscalevisualiser.h"
#include "TemporalLens/Widgets/focusandcontextwidget.h"
#include "TemporalLens/Widgets/focuscontextstudywidget.h"
#include "TemporalLens/Widgets/linegraphstudywidget.h"
#include "TemporalLens/Widgets/sizedialog.h"
#include "TemporalLens/Widgets/zoomstudywidget.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotarealabelwidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotzoomwidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/selectionplotlabelwidget.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "lenstestinput.h"
#include "studytestsupport.h"
#include "testmain.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// The expected statistics text spells this number out as 1000, so the two have to change together.
const int kStudyRows = 1000;

// Makes two columns: attribute 0, "wave", repeats 0 to 9, and attribute 1, "ramp", equals the row
// index. Their order is what the attribute combo and the attribute ids in the tests rely on.
std::unique_ptr<DataSet> StudyData(int rows = kStudyRows)
{
    std::vector<double> wave(static_cast<size_t>(rows));
    std::vector<double> ramp(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        wave[size_t(i)] = double(i % 10);
        ramp[size_t(i)] = double(i);
    }
    return TestSupport::MakeColumnDataSet({"wave", "ramp"}, {wave, ramp});
}

// Names the window a test row is about; MakeStudy turns it into the real widget.
enum class StudyKind { LineGraph, Zoom, FocusContext };

// Builds, sizes and shows one window. It does not wait for the window to be exposed, so a test
// that measures widths has to do that first. The data and labels are passed as plain pointers:
// callers declare them before the window, so that they outlive it. data may be null, as in
// noDataSet.
std::unique_ptr<BaseUserWidget> MakeStudy(StudyKind kind, DataSet* data, StudyLabelCollection* labels)
{
    std::unique_ptr<BaseUserWidget> window;
    switch (kind) {
    case StudyKind::LineGraph:
        window = std::make_unique<LineGraphStudyWidget>(data, labels);
        window->resize(900, 500);
        break;
    case StudyKind::Zoom:
        window = std::make_unique<ZoomStudyWidget>(data, labels);
        window->resize(900, 200);
        break;
    case StudyKind::FocusContext:
        window = std::make_unique<FocusContextStudyWidget>(data, labels);
        window->resize(900, 400);
        break;
    }
    window->show();
    return window;
}

// The width keeps its fraction. The statistics print it as it is, while the chart tests cut it to
// whole pixels.
double AxisWidth(const TimeAxis* axis)
{
    return axis->GetEndPoint().x() - axis->GetStartPoint().x();
}

// The view's axis the statistics and the chart measure.
const TimeAxis* StudyAxis(BaseUserWidget* window)
{
    if (auto* line = qobject_cast<LineGraphStudyWidget*>(window))
        return line->GetView()->GetTimeAxis();
    if (auto* zoom = qobject_cast<ZoomStudyWidget*>(window))
        return zoom->GetView()->GetPlot()->GetTimeAxis();
    // Whatever the first two casts do not match is taken to be the focus-and-context window. Its
    // context plot is measured, not the focus plot, because the context keeps showing the whole
    // set after a pick.
    return qobject_cast<FocusContextStudyWidget*>(window)->GetView()->GetContextPlot()->GetTimeAxis();
}

// Presses "View Stats" and returns the text of the message box. The record is cleared first, so
// that exactly one question must come from this press. Any other outcome, such as a second box or
// a different title, gives a null string, which then fails the caller's comparison.
QString StatsText(BaseUserWidget* window)
{
    ModalSeam::ClearAsked();
    window->GetStatsButton()->click();
    const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
    if (asked.size() != 1 || asked.first().kind != ModalSeam::Kind::Information
        || asked.first().title != "Visualisation Info")
        return QString();
    return asked.first().text;
}

// Picks a stretch in the focus-and-context window's context plot, as a user
// does: a drag, then "Zoom".
void PickInContext(BaseUserWidget* window)
{
    // The cast is unchecked, so the caller must pass a focus-and-context window.
    SelectionPlotLabelWidget* context = static_cast<FocusContextStudyWidget*>(window)->GetView()->GetContextPlot();
    LensTestDrag(context, 200, 400);
    // The slot behind "Zoom" is called directly. It needs the drag before it, which marks the
    // stretch to zoom to.
    context->zoomRegion();
}

// Six significant digits, the form the statistics text uses: 1000 / 850 gives 1.17647.
QString G6(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

// Qt Test stores the enum in a QVariant for addColumn and QFETCH, which needs this declaration. It
// has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(StudyKind)

class TestStudyWindows : public QObject
{
    Q_OBJECT

    // The three windows; the focus-and-context one also after a pick.
    static void StudyCases()
    {
        // Shared by the data functions of statistics and chartSeries. It is not among the private
        // slots, so Qt Test does not run it as a test.
        QTest::addColumn<StudyKind>("kind");
        QTest::addColumn<bool>("pick");
        QTest::newRow("line graph") << StudyKind::LineGraph << false;
        QTest::newRow("zoom") << StudyKind::Zoom << false;
        QTest::newRow("focus and context, whole set") << StudyKind::FocusContext << false;
        QTest::newRow("focus and context, picked") << StudyKind::FocusContext << true;
    }

private slots:
    // Qt Test runs this once before the first test, so the mode is set before any button can open
    // a dialog.
    void initTestCase() { ModalSeam::SetTestMode(true); }

    // Runs before every test and every data row. Left-over answers would be handed to the wrong
    // dialog, and old questions or errors would spoil the checks on counts and on the first entry.
    void init()
    {
        ModalSeam::ClearAnswers();
        ModalSeam::ClearAsked();
        ErrorReporter::Clear();
    }

    void sizeDialog()
    {
        SizeDialog dialog;
        QCOMPARE(dialog.windowTitle(), QString("Size"));
        QCOMPARE(dialog.m_WidthSpinBox->minimum(), 0);
        QCOMPARE(dialog.m_WidthSpinBox->maximum(), 6000);
        QCOMPARE(dialog.m_HeightSpinBox->minimum(), 0);
        QCOMPARE(dialog.m_HeightSpinBox->maximum(), 6000);
        QCOMPARE(dialog.m_WidthSpinBox->value(), 0);
        // A spin box cuts a value above its maximum down to the maximum, so 7000 becomes 6000.
        dialog.m_WidthSpinBox->setValue(7000);
        QCOMPARE(dialog.m_WidthSpinBox->value(), 6000);
        QStringList texts;
        for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons())
            texts << button->text();
        QCOMPARE(texts, QStringList({"Ok", "Cancel"}));
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        // Button 0 is "Ok", as the list of texts just confirmed. Its click has to accept the
        // dialog once and set the result to match.
        dialog.findChild<QDialogButtonBox*>()->buttons().at(0)->click();
        QCOMPARE(accepted.size(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // A plain study window has just the "Tools" bar. The bin and lens bars are added by their own
    // calls, and the test makes those calls on a line graph window to look at all the controls in
    // one place.
    void frameToolBars()
    {
        auto data = StudyData();
        StudyLabels labels;
        auto window = MakeStudy(StudyKind::LineGraph, data.get(), &labels.collection);
        const QList<QToolBar*> bars = window->findChildren<QToolBar*>();
        QCOMPARE(bars.size(), 1);
        QCOMPARE(bars.first()->windowTitle(), QString("Tools"));
        QCOMPARE(bars.first()->styleSheet(), QString("QToolBar{spacing: 4px;}"));
        QCOMPARE(window->GetStatsButton()->text(), QString("View Stats"));
        QCOMPARE(window->GetSaveButton()->text(), QString("Save SVG"));
        QCOMPARE(window->GetChartButton()->text(), QString("Show Multi-Chart"));
        QCOMPARE(window->GetAttributeCombo()->count(), 2);
        QCOMPARE(window->GetAttributeCombo()->itemText(1), QString("ramp"));
        QCOMPARE(window->GetAttributeCombo()->maximumWidth(), 150);
        // Until its bar is made, the getter of an optional control returns null, so code using one
        // must check for that.
        QVERIFY(!window->GetLensWidthSpinBox());
        QVERIFY(!window->GetIntensityCombo());

        // The optional bars, in the order made.
        window->CreateBinToolBar();
        window->CreateLensToolBar();
        QStringList titles;
        // findChildren lists children in the order they were added to their parent, so the titles
        // also show the order the bars were made in.
        for (QToolBar* bar : window->findChildren<QToolBar*>())
            titles << bar->windowTitle();
        QCOMPARE(titles, QStringList({"Tools", "Bin Tools", "Lens Tools"}));
        QComboBox* intensity = window->GetIntensityCombo();
        QCOMPARE(intensity->count(), 3);
        QCOMPARE(intensity->itemText(0), QString("Maximum"));
        QCOMPARE(intensity->itemText(2), QString("Average"));
        QCOMPARE(window->GetBinSizeSpinBox()->minimum(), 1);
        QCOMPARE(window->GetBinSizeSpinBox()->maximum(), 500);
        QCOMPARE(window->GetBinSizeSpinBox()->value(), 1);
        QCOMPARE(window->GetAxisTypeCombo()->itemText(1), QString("Quadratic"));
        QCOMPARE(window->GetLensWidthSpinBox()->maximum(), 400);
        QCOMPARE(window->GetLensWidthSpinBox()->value(), 100);
        QVERIFY(window->GetCenterLensCheckBox()->isChecked());
        // The check box has no text of its own; its caption is the separate label "Center Lens:",
        // looked for below.
        QVERIFY(window->GetCenterLensCheckBox()->text().isEmpty());
        QCOMPARE(window->GetClearFocusButton()->text(), QString("Clear Focus"));
        QStringList captions;
        for (QLabel* label : window->findChildren<QLabel*>())
            captions << label->text();
        // The captions are looked up by text, not by position, and the second argument of QVERIFY2
        // names the one that is absent.
        for (const char* caption : {"Data Attribute:", "Intensity Function:", "Bin Size (Pixels):", "Axis Type:",
                                    "Lens Width:", "Center Lens:"})
            QVERIFY2(captions.contains(caption), caption);
    }

    void windowsAndLegend_data()
    {
        QTest::addColumn<StudyKind>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("line graph") << StudyKind::LineGraph << "Traditional Line Graph";
        QTest::newRow("zoom") << StudyKind::Zoom << "Zoom Graph";
        QTest::newRow("focus and context") << StudyKind::FocusContext << "Focus & Context Graph";
    }

    // Checks what the three windows have in common: the title, the view at index 0 of the central
    // layout and the legend at index 1. Other tests reach the view through that same index.
    void windowsAndLegend()
    {
        QFETCH(StudyKind, kind);
        QFETCH(QString, title);
        auto data = StudyData();
        StudyLabels labels;
        auto window = MakeStudy(kind, data.get(), &labels.collection);
        QCOMPARE(window->windowTitle(), title);
        // The legend stands right of the view and lists the three labels.
        QHBoxLayout* central = window->GetCentralLayout();
        QCOMPARE(central->count(), 2);
        // The view is wrapped in a QMainWindow of its own, so the drawing widget is that window's
        // central widget, not the layout item.
        QVERIFY(qobject_cast<QMainWindow*>(central->itemAt(0)->widget()));
        auto* legend = qobject_cast<LabelCollectionWidget*>(central->itemAt(1)->widget());
        QVERIFY(legend);
        QCOMPARE(legend->GetLabelCollection(), &labels.collection);
        QStringList names;
        for (QLabel* label : legend->findChildren<QLabel*>())
            names << label->text();
        // Looks for the three names among all the legend's labels, so further labels in it do no
        // harm.
        QVERIFY(names.contains("label1") && names.contains("label2") && names.contains("label3"));
        QVERIFY(StudyAxis(window.get()));
    }

    void lineGraphAttribute()
    {
        auto data = StudyData();
        StudyLabels labels;
        LineGraphStudyWidget window(data.get(), &labels.collection);
        PlotAreaLabelWidget* view = window.GetView();
        QCOMPARE(view->GetPlotCount(), 1);
        QCOMPARE(view->GetPlot(0)->GetAttributeID(), 0);
        QCOMPARE(view->minimumHeight(), 150);
        // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the test
        // emits the signal itself.
        emit window.GetAttributeCombo()->activated(1);
        // The new attribute replaces the plot instead of adding a second one.
        QCOMPARE(view->GetPlotCount(), 1);
        QCOMPARE(view->GetPlot(0)->GetAttributeID(), 1);
    }

    void statistics_data() { StudyCases(); }

    // Rebuilds the whole statistics text from the axis widths and compares it in one go, so
    // wording, line order and number format are all fixed here.
    void statistics()
    {
        QFETCH(StudyKind, kind);
        QFETCH(bool, pick);
        auto data = StudyData();
        StudyLabels labels;
        auto window = MakeStudy(kind, data.get(), &labels.collection);
        // The widths are settled once the window is on screen; measured earlier, the axis could
        // still have another size.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const double w = AxisWidth(StudyAxis(window.get()));
        QVERIFY(w > 100.0);
        // The division is done in float and then widened, so that the sixth digit is rounded as in
        // the window's own text. On an axis 800 pixels wide the result would be 1000 / 800 = 1.25.
        const QString perPixel = G6(double(float(kStudyRows) / float(w)));
        QString expected = "Data Size: 1000\nVis Width: " + G6(w) + "\n";
        if (kind == StudyKind::FocusContext) {
            auto* fc = static_cast<FocusContextStudyWidget*>(window.get());
            SelectionPlotLabelWidget* focus = fc->GetView()->GetFocusPlot();
            // Before a pick the focus plot shows the whole set, so its row count starts at 1000.
            int rows = kStudyRows;
            if (pick) {
                PickInContext(window.get());
                rows = focus->GetTo() - focus->GetFrom();
                // The limits are wide because the picked rows depend on the axis width: on an 800
                // pixel axis the 200 pixel drag covers about 250 rows.
                QVERIFY(rows > 100 && rows < 500);
            }
            const double focusWidth = AxisWidth(focus->GetTimeAxis());
            // The top line is for the context plot with all its rows, the bottom line for the
            // focus plot with the picked rows over its own axis width.
            expected += "Top Items Per Pixel: " + perPixel
                        + "\nBottom Items Per Pixel: " + G6(double(float(rows) / float(focusWidth))) + "\n";
        } else {
            expected += "Items Per Pixel: " + perPixel + "\n";
        }
        QCOMPARE(StatsText(window.get()), expected);
    }

    void chartSeries_data() { StudyCases(); }

    // The multi-chart gets a series for each view of the data, made of points that pair a row
    // index with a horizontal pixel. The test works out the points from the window's widgets and
    // compares them with the last chart opened.
    void chartSeries()
    {
        QFETCH(StudyKind, kind);
        QFETCH(bool, pick);
        auto data = StudyData();
        StudyLabels labels;
        auto window = MakeStudy(kind, data.get(), &labels.collection);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Without a pick the focus covers every row, so these defaults serve the unpicked cases.
        int focusFrom = 0;
        int focusTo = kStudyRows;
        if (pick) {
            PickInContext(window.get());
            auto* fc = static_cast<FocusContextStudyWidget*>(window.get());
            focusFrom = fc->GetView()->GetFocusPlot()->GetFrom();
            focusTo = fc->GetView()->GetFocusPlot()->GetTo();
            // A pick that still touched either end of the data would not tell the picked case from
            // the whole set.
            QVERIFY(focusFrom > 0 && focusTo < kStudyRows);
        }
        window->GetChartButton()->click();
        window->GetChartButton()->click();
        const QList<DualScaleChartWidget*> charts = window->GetCharts();
        QCOMPARE(charts.size(), 2); // one more per press
        QVERIFY(charts.at(0) != charts.at(1));
        // The chart has no Qt parent, so it is a top-level window; its deletion with the study
        // window, checked at the end, does not come from the parent-child tree.
        QVERIFY(!charts.first()->parent());
        DualScaleVisualiser* chart = charts.last()->GetVisualiser();
        QCOMPARE(chart->GetDataSize(), kStudyRows);

        using Points = QList<QPair<int, double>>;
        QList<QPair<QColor, Points>> expected;
        int width = 0;
        switch (kind) {
        case StudyKind::LineGraph:
            // The line graph uses the full width of its view, margins included, where the other
            // two windows use the width of the axis.
            width = static_cast<LineGraphStudyWidget*>(window.get())->GetView()->width();
            expected = {{Qt::gray, Points{{0, 0.0}, {kStudyRows, double(width)}}}};
            break;
        case StudyKind::Zoom: {
            // The fraction is dropped: an axis of 812.7 pixels would count as 812.
            width = int(AxisWidth(StudyAxis(window.get())));
            // At zoom 1 the whole set is in view.
            const QScrollArea* scroll = static_cast<ZoomStudyWidget*>(window.get())->GetView()->GetScrollArea();
            TimeAxis* axis = const_cast<TimeAxis*>(StudyAxis(window.get()));
            // The series ends at the row under the right edge of the visible part, found by
            // turning the scroll bar's width into an index. The expected point uses this value
            // because it need not be exactly 1000.
            const int last = axis->PixelToIndex(float(scroll->horizontalScrollBar()->width()));
            QVERIFY(last >= kStudyRows - 1);
            expected = {{Qt::gray, Points{{0, 0.0}, {last, double(width)}}}};
            break;
        }
        case StudyKind::FocusContext:
            width = int(AxisWidth(StudyAxis(window.get())));
            // Both series run over the same pixels, 0 to width. The blue one covers fewer rows
            // after a pick, so it climbs more steeply than the gray one.
            expected = {{Qt::gray, Points{{0, 0.0}, {kStudyRows, double(width)}}},
                        {Qt::blue, Points{{focusFrom, 0.0}, {focusTo, double(width)}}}};
            break;
        }
        // Guards against a window that was not laid out, where zero widths on both sides would
        // compare as equal.
        QVERIFY(width > 100);
        QCOMPARE(chart->GetVisWidth(), width);
        QCOMPARE(chart->GetSeriesCount(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(chart->GetSeries(i)->m_Color, expected.at(i).first);
            QCOMPARE(chart->GetSeries(i)->m_Points, expected.at(i).second);
        }
        // Charts go with the window that opened them.
        QPointer<DualScaleChartWidget> first = charts.first();
        // Deletes the study window while the test still holds a QPointer to a chart; that pointer
        // turns null when the chart is deleted.
        window.reset();
        QVERIFY(!first);
    }

    // The export asks twice, first for the file and then for the size, and each row cancels at one
    // of these steps.
    void exportCancelled_data()
    {
        QTest::addColumn<bool>("cancelFile");
        QTest::newRow("file dialog cancelled") << true;
        QTest::newRow("size dialog cancelled") << false;
    }

    void exportCancelled()
    {
        QFETCH(bool, cancelFile);
        auto data = StudyData();
        StudyLabels labels;
        auto window = MakeStudy(StudyKind::LineGraph, data.get(), &labels.collection);
        QTemporaryDir dir;
        const QString path = dir.filePath("graph.svg");
        if (cancelFile) {
            // Answers are used in the order they are pushed. A cancel in first place meets the
            // file dialog; after a path it meets the size dialog.
            ModalSeam::PushCancel();
        } else {
            ModalSeam::PushAnswer(path);
            ModalSeam::PushCancel();
        }
        window->GetSaveButton()->click();
        QVERIFY(!QFile::exists(path));
        // The folder must be empty, which also rules out a partial file under another name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
        const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
        // Cancelling the file dialog ends the export at once, so the size is not asked for and one
        // question is recorded instead of two.
        QCOMPARE(asked.size(), cancelFile ? 1 : 2);
        QCOMPARE(asked.first().kind, ModalSeam::Kind::SaveFile);
        QCOMPARE(asked.first().title, QString("Save SVG"));
        if (!cancelFile)
            QCOMPARE(asked.at(1).kind, ModalSeam::Kind::Dialog);
        // A cancel is the user's choice and must not be reported as an error.
        QVERIFY(ErrorReporter::Shown().isEmpty());
    }

    // "Ok" at once exports what the user sees: the size dialog starts at
    // the view's own size.
    void sizeDialogProposesTheViewsSize_data()
    {
        QTest::addColumn<StudyKind>("kind");
        QTest::newRow("line graph") << StudyKind::LineGraph;
        QTest::newRow("zoom") << StudyKind::Zoom;
        QTest::newRow("focus and context") << StudyKind::FocusContext;
    }

    void sizeDialogProposesTheViewsSize()
    {
        QFETCH(StudyKind, kind);
        auto data = StudyData();
        StudyLabels labels;
        auto window = MakeStudy(kind, data.get(), &labels.collection);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Layout item 0 is the inner QMainWindow; its central widget is the view whose size the
        // dialog should propose.
        QWidget* inner = window->GetCentralLayout()->itemAt(0)->widget();
        const QSize view = qobject_cast<QMainWindow*>(inner)->centralWidget()->size();
        // Makes sure the view has a real size first, as the dialog's spin boxes also start from 0
        // when nothing is proposed.
        QVERIFY(view.width() > 100 && view.height() > 50);
        QSize proposed;
        ModalSeam::PushAnswer(QDir::temp().filePath("never-written.svg"));
        // The handler stands in for the user: it reads the two spin boxes while the dialog exists
        // and then rejects it, so the path given above is not written. It stores into proposed by
        // reference, which is why proposed is declared outside.
        ModalSeam::PushDialogHandler([&proposed](QDialog* dialog) {
            if (auto* sizes = qobject_cast<SizeDialog*>(dialog))
                proposed = QSize(sizes->m_WidthSpinBox->value(), sizes->m_HeightSpinBox->value());
            return int(QDialog::Rejected);
        });
        window->GetSaveButton()->click();
        QCOMPARE(proposed, view);

        // The chart proposes its plot's size too.
        DualScaleChartWidget chart;
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        ModalSeam::PushAnswer(QDir::temp().filePath("never-written.svg"));
        ModalSeam::PushDialogHandler([&proposed](QDialog* dialog) {
            if (auto* sizes = qobject_cast<SizeDialog*>(dialog))
                proposed = QSize(sizes->m_WidthSpinBox->value(), sizes->m_HeightSpinBox->value());
            return int(QDialog::Rejected);
        });
        // The chart window goes through the same two questions, but the size it proposes is that
        // of its visualiser.
        chart.GetSaveButton()->click();
        QCOMPARE(proposed, chart.GetVisualiser()->size());
    }

    void exportWrites_data()
    {
        QTest::addColumn<StudyKind>("kind");
        QTest::addColumn<QString>("startDirectory");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("line graph") << StudyKind::LineGraph << "" << 640 << 300;
        // The zoom window opens its file dialog with "path" as the start directory, unlike the
        // other two.
        QTest::newRow("zoom") << StudyKind::Zoom << "path" << 700 << 250;
        QTest::newRow("focus and context") << StudyKind::FocusContext << "" << 800 << 400;
        // The size dialog allows 0, so an export of 0 by 0 has to go through without an error and
        // still give a file.
        QTest::newRow("line graph 0 by 0") << StudyKind::LineGraph << "" << 0 << 0;
        QTest::newRow("zoom 0 by 0") << StudyKind::Zoom << "path" << 0 << 0;
    }

    // Exports each window at a chosen size and reads the SVG back. The view may have to take on
    // that size while it is drawn, so the test also compares its size before and after.
    void exportWrites()
    {
        QFETCH(StudyKind, kind);
        QFETCH(QString, startDirectory);
        QFETCH(int, width);
        QFETCH(int, height);
        auto data = StudyData();
        StudyLabels labels;
        auto window = MakeStudy(kind, data.get(), &labels.collection);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QWidget* view = window->GetCentralLayout()->itemAt(0)->widget();
        const QSize viewBefore = qobject_cast<QMainWindow*>(view)->centralWidget()->size();
        QTemporaryDir dir;
        const QString path = dir.filePath("graph.svg");
        ModalSeam::PushAnswer(path);
        // The size goes in after the path because the file dialog comes first.
        PushSize(width, height);
        window->GetSaveButton()->click();
        // For a file question the recorded text is the directory the dialog starts in.
        QCOMPARE(ModalSeam::AskedQuestions().first().text, startDirectory);
        QVERIFY(ErrorReporter::Shown().isEmpty());
        const QByteArray svg = TestSupport::ReadFile(path);
        // The view box shows that the requested size was used and not the size on screen: 640 by
        // 300 gives "0 0 640 300".
        if (width > 0)
            QVERIFY(svg.contains(QString("viewBox=\"0 0 %1 %2\"").arg(width).arg(height).toUtf8()));
        else // an empty view box is left out; the declared size stays
            QVERIFY(svg.contains("width=\"0mm\" height=\"0mm\""));
        QVERIFY(svg.contains("<title>SVG Generator Example Drawing</title>"));
        QVERIFY(svg.contains("<desc>An SVG drawing created by the SVG Generator Example provided with Qt.</desc>"));
        // One kind of drawing element is enough, and an image counts too. Nothing is asked of an
        // export of 0 by 0, which has no area to draw on.
        if (width > 0)
            QVERIFY(svg.contains("<path") || svg.contains("<polyline") || svg.contains("<image"));
        // The view is back at its size.
        QCOMPARE(qobject_cast<QMainWindow*>(view)->centralWidget()->size(), viewBefore);
    }

    void exportFailureReported()
    {
        auto data = StudyData();
        StudyLabels labels;
        auto window = MakeStudy(StudyKind::FocusContext, data.get(), &labels.collection);
        QTemporaryDir dir;
        // Neither folder exists, and opening a file for writing does not create folders, so the
        // export fails at that point.
        const QString path = dir.filePath("missing/folder/graph.svg");
        ModalSeam::PushAnswer(path);
        // Both dialogs are answered, so the failure can come from the writing and not from a
        // cancel.
        PushSize(300, 200);
        window->GetSaveButton()->click();
        QVERIFY(!QFile::exists(path));
        // One failed export gives one report, with a fixed title and a message that goes on after
        // its prefix.
        QCOMPARE(ErrorReporter::Shown().size(), 1);
        QCOMPARE(ErrorReporter::Last().first, QString("Error writing file"));
        QVERIFY(ErrorReporter::Last().second.startsWith("Error writing file: "));
    }

    // Exports a chart that no study window opened, so its data size, width and series are set by
    // hand.
    void chartExport()
    {
        DualScaleChartWidget chart;
        // With 100 rows on 50 pixels, the points (0, 0) and (100, 50) make a line across the full
        // range of both axes.
        chart.GetVisualiser()->SetDataSize(100);
        chart.GetVisualiser()->SetVisWidth(50);
        auto* series = new DualScaleSeries();
        series->AddPoint(0, 0);
        series->AddPoint(100, 50);
        chart.GetVisualiser()->AddSeries(series);
        chart.show();
        // Taken after show(), as showing the chart can change the size of the visualiser.
        const QSize before = chart.GetVisualiser()->size();
        QTemporaryDir dir;
        const QString path = dir.filePath("chart.svg");
        ModalSeam::PushAnswer(path);
        PushSize(320, 240);
        chart.GetSaveButton()->click();
        QCOMPARE(ModalSeam::AskedQuestions().first().text, QString());
        const QByteArray svg = TestSupport::ReadFile(path);
        QVERIFY(svg.contains("viewBox=\"0 0 320 240\""));
        QVERIFY(svg.contains("<title>SVG Generator Example Drawing</title>"));
        QCOMPARE(chart.GetVisualiser()->size(), before);

        // Cancelled at the size: nothing written.
        const QString second = dir.filePath("second.svg");
        ModalSeam::PushAnswer(second);
        ModalSeam::PushCancel();
        // The path was accepted, but the cancel at the size question has to stop the export before
        // a file is created.
        chart.GetSaveButton()->click();
        QVERIFY(!QFile::exists(second));
    }

    void noDataSet()
    {
        // Without data the windows build with empty controls and draw
        // nothing; their tools read no data.
        StudyLabels labels;
        // Each window is destroyed at the end of its turn, before the label collection they share.
        for (StudyKind kind : {StudyKind::LineGraph, StudyKind::Zoom, StudyKind::FocusContext}) {
            auto window = MakeStudy(kind, nullptr, &labels.collection);
            QCOMPARE(window->GetAttributeCombo()->count(), 0);
            // Only the start of the text is compared, since the lines after it depend on the
            // window's width and kind.
            QVERIFY(StatsText(window.get()).startsWith("Data Size: 0\n"));
            window->GetChartButton()->click();
            // The chart still opens without data and reports a data size of 0.
            QCOMPARE(window->GetCharts().size(), 1);
            QCOMPARE(window->GetCharts().first()->GetVisualiser()->GetDataSize(), 0);
        }
    }
};

// The test class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included
// here, after the class.
KELVORA_TEST_MAIN(TestStudyWindows)
#include "tst_studywindows.moc"
