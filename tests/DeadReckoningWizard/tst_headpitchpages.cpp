/*
 * Drives the head pitch pages of the wizard through their accessors and checks what they leave in
 * the data set. Page 3 smooths acceleration into a "pitch_head_angle" column, page 4 turns marked
 * stretches of a pitch column into samples, and page 5 fits a line through the samples and writes
 * the corrected column. Pages 4 and 5 meet in the sample collection that the wizard holds. Dialogs
 * are answered from a queue, so an answer has to be pushed before the call that asks for it, and
 * errors are read back from ErrorReporter. The last tests cover the graph and the axis that draw
 * the samples.
 */
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/Wizard/analysisstepswizardpage.h"
#include "DeadReckoningWizard/Wizard/breltwizard.h"
#include "DeadReckoningWizard/Wizard/HeadPitchAngle/headanglecallibrationpage.h"
#include "DataHandler/headanglecollection.h"
#include "DeadReckoningWizard/headpitchcalibration.h"
#include "DeadReckoningWizard/Wizard/HeadPitchAngle/headanglesmoothingpage.h"
#include "DeadReckoningWizard/Wizard/HeadPitchAngle/headangleverificationpage.h"
#include "Visualizers/CalibrationPlots/spotgraphwidget.h"
#include "Visualizers/CalibrationPlots/windowlineplot.h"
#include "Visualizers/TimeIntensityGraph/amplitudeline.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Each half of 200 rows has room for a whole window at the pages' defaults of 10 and 100 rows, so
// a window can lie entirely in one angle.
const int kPitchRows = 400;

// A head that holds 10 degrees for the first half and 30 for the second.
std::unique_ptr<DataSet> PitchData()
{
    std::vector<std::vector<double>> columns(3, std::vector<double>(kPitchRows));
    for (int i = 0; i < kPitchRows; ++i) {
        const double p = (i < kPitchRows / 2 ? 10.0 : 30.0) * 3.141592653589793 / 180.0;
        // Gravity has length 1 here and y is 0, so x over the length is sin(p) and its arcsine
        // gives back the 10 or 30 degrees.
        columns[0][size_t(i)] = std::sin(p);
        columns[1][size_t(i)] = 0.0;
        columns[2][size_t(i)] = std::cos(p);
    }
    auto data = TestSupport::MakeColumnDataSet({"Acc_X", "Acc_Y", "Acc_Z"}, std::move(columns));
    data->SetSamplingRate(5);
    return data;
}

// Presses the plot where row `row` lies.
void PressOnRow(WindowLinePlot* plot, int row)
{
    // The pixel comes from the axis, so the plot must have its final size: the tests that press on
    // it show the wizard and wait for it first. Rounding up keeps the press from landing left of
    // the row's own position.
    TimeAxis* axis = plot->GetTimeAxis();
    const int x = int(std::ceil(axis->GetStartPoint().x() + axis->IndexToPixel(row)));
    QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, QPoint(x, 10));
}

} // namespace

class TestHeadPitchPages : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void headPitchStepIsOffered();
    void smoothingWritesTheHeadPitch();
    void calibrationTakesSamplesUnderTheMouse();
    void calibrationMeansTheValuesPresent();
    void verificationFitsAndCorrects();
    void verificationRefusesWithoutALine_data();
    void verificationRefusesWithoutALine();
    void spotGraphRangesAndEmptyCollections();
    void spotAxisTicksNeverLoop_data();
    void spotAxisTicksNeverLoop();
};

// Qt Test calls this before each test function and each data row. The seam and the reporter are
// shared by the whole program, so an unused answer or an old error would otherwise reach the next
// test. Test mode keeps a dialog from waiting for a user.
void TestHeadPitchPages::init()
{
    ModalSeam::SetTestMode(true);
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
}

void TestHeadPitchPages::headPitchStepIsOffered()
{
    auto data = PitchData();
    BreltWizard wizard(data.get(), nullptr);
    // A QWizard has no current page until it is started; restart does that without showing the
    // window.
    wizard.restart();
    auto* steps = qobject_cast<AnalysisStepsWizardPage*>(wizard.currentPage());
    steps->GetAdvancedBox()->setChecked(true);
    QVERIFY(steps->GetChoice("Head Pitch (With Regression)")->isEnabled());
    steps->GetChoice("Head Pitch (With Regression)")->setChecked(true);
    // With Alignment off, Next leads from the steps page straight to page 3, the smoothing page.
    // The other tests that walk through the wizard rely on the same setting.
    steps->GetChoice("Alignment")->setChecked(false);
    wizard.next();
    QCOMPARE(wizard.currentId(), 3);
}

void TestHeadPitchPages::smoothingWritesTheHeadPitch()
{
    auto data = PitchData();
    BreltWizard wizard(data.get(), nullptr);
    auto* page = qobject_cast<HeadAngleSmoothingPage*>(wizard.page(3));
    // The wizard is not walked through here, so QWizard does not call initializePage itself and
    // the test has to.
    page->initializePage();
    QCOMPARE(page->GetWindowBox()->value(), 10);
    QVERIFY(!page->validatePage());
    QCOMPARE(ErrorReporter::Last().second, QString("Error - Data must be smoothed before continuing."));
    // The logger's own axes are preselected (no aligned ones here).
    QCOMPARE(page->GetAxisBox(1)->currentIndex(), 1);
    QCOMPARE(page->GetAxisBox(2)->currentIndex(), 2);
    QCOMPARE(page->GetAttributeBox()->currentIndex(), 0);
    page->smoothData();
    QVERIFY(page->HasResult());
    QVERIFY(page->validatePage());
    QVERIFY(page->validatePage()); // again: still one column
    // Validating again replaces the column instead of adding a second one; it stays at index 3,
    // behind the three axes.
    QCOMPARE(data->GetAttributeNames()->count("pitch_head_angle"), 1);
    const int column = data->GetAttributeIndex("pitch_head_angle");
    QCOMPARE(column, 3);
    QCOMPARE(data->GetValue(0, column), 0.0); // within half a window of the start
    // The window of 10 reaches five rows each way, so row 50 sees rows 45 to 55 and row 300 sees
    // rows 295 to 305, each within one angle. The tolerance covers the short value of pi in the
    // smoothing, which adds about 0.0000005 at 30 degrees.
    QVERIFY(std::fabs(data->GetValue(50, column) - 10.0) < 1e-5);
    QVERIFY(std::fabs(data->GetValue(300, column) - 30.0) < 1e-5);
    QCOMPARE(data->GetValue(kPitchRows - 1, column), 0.0);
}

void TestHeadPitchPages::calibrationTakesSamplesUnderTheMouse()
{
    auto data = PitchData();
    BreltWizard wizard(data.get(), nullptr);
    wizard.resize(900, 800);
    wizard.show();
    // Presses are aimed by pixel, so the window must be on screen and laid out before the plot is
    // used.
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    // Through the smoothing page, as a user comes here.
    auto* steps = qobject_cast<AnalysisStepsWizardPage*>(wizard.currentPage());
    steps->GetAdvancedBox()->setChecked(true);
    steps->GetChoice("Head Pitch (With Regression)")->setChecked(true);
    steps->GetChoice("Alignment")->setChecked(false);
    wizard.next();
    qobject_cast<HeadAngleSmoothingPage*>(wizard.currentPage())->smoothData();
    wizard.next();
    QCOMPARE(wizard.currentId(), 4);
    auto* page = qobject_cast<HeadAngleCallibrationPage*>(wizard.currentPage());
    QCoreApplication::processEvents();
    // The field points to the wizard's own pointer to the collection. The collection belongs to
    // the wizard and must not be deleted here.
    HeadAngleCollection* samples = *wizard.GetHeadAngleCollectionField();
    QVERIFY(samples);
    // No "Head_Pitch_Angle": the smoothing page's column is chosen.
    QCOMPARE(page->GetAttributeBox()->currentText(), QString("pitch_head_angle"));
    // The plot draws that column.
    QCOMPARE(page->GetPlot()->GetAmplitudeLine()->GetAttributeID(), 3);
    QCOMPARE(page->GetWindowBox()->value(), 100);
    QCOMPARE(page->GetPlot()->GetWindowSize(), 100);

    // Before the mouse was over the plot.
    ModalSeam::PushAnswer(30);
    // An angle is already queued, so the error must come from the missing selection and not from a
    // missing answer.
    page->addHeadSample();
    QCOMPARE(ErrorReporter::Last().second, QString("Error - Invalid selection on graph.."));
    QCOMPARE(samples->GetSampleCount(), 0);

    page->GetWindowBox()->setValue(50);
    PressOnRow(page->GetPlot(), 20);
    int from = 0, to = 0;
    // The range is read from the plot instead of being written out, because the row under a pixel
    // depends on the width of the plot. It is half-open, so its length is to - from.
    QVERIFY(page->GetPlot()->GetWindowRange(from, to));
    QCOMPARE(to - from, 50);
    ModalSeam::PushAnswer(10);
    page->addHeadSample();
    QCOMPARE(samples->GetSampleCount(), 1);
    QCOMPARE(samples->GetSample(0)->GetFrom(), from);
    QCOMPARE(samples->GetSample(0)->GetTo(), to);
    QCOMPARE(samples->GetSample(0)->GetRepresentedAngle(), 10.0);
    QCOMPARE(page->GetTable()->rowCount(), 1);
    QCOMPARE(page->GetTable()->item(0, 0)->text(), QString("10"));
    QCOMPARE(page->GetTable()->item(0, 2)->text(), QString("%1 to %2").arg(from).arg(to));
    // The mean is computed from the data, so the user must not be able to edit its cell.
    QVERIFY(!(page->GetTable()->item(0, 1)->flags() & Qt::ItemIsEditable));
    // One sample is not enough for a line.
    QVERIFY(!page->validatePage());

    // Near the right end the window is clipped to the rows.
    PressOnRow(page->GetPlot(), kPitchRows - 10);
    ModalSeam::PushAnswer(30);
    page->addHeadSample();
    QCOMPARE(samples->GetSampleCount(), 2);
    QCOMPARE(samples->GetSample(1)->GetTo(), kPitchRows);
    // The mean is worked out again from the column itself, because smoothing left the last five
    // rows at 0 and they pull it below 30. A stretch from row 390 to the end, for example, would
    // give (5 * 30 + 5 * 0) / 10 = 15.
    double sum = 0.0;
    for (int row = samples->GetSample(1)->GetFrom(); row < kPitchRows; ++row)
        sum += data->GetValue(row, 3);
    QCOMPARE(samples->GetSample(1)->GetMeanAngle(), sum / (kPitchRows - samples->GetSample(1)->GetFrom()));
    QVERIFY(samples->GetSample(1)->GetFrom() > kPitchRows - 50);
    QVERIFY(page->validatePage());

    // A cancelled angle adds nothing.
    ModalSeam::PushCancel();
    page->addHeadSample();
    QCOMPARE(samples->GetSampleCount(), 2);

    // Entering again starts afresh.
    page->initializePage();
    // The collection is read through the field again, because entering the page may have put
    // another object there. Don't use samples after this point.
    QVERIFY(*wizard.GetHeadAngleCollectionField() != nullptr);
    QCOMPARE((*wizard.GetHeadAngleCollectionField())->GetSampleCount(), 0);
    QCOMPARE(page->GetTable()->rowCount(), 0);
}

// A head-pitch column with a value on one row in ten, then none for 150
// rows, then a value on every row but one: each marked stretch averages
// the values it holds, and a stretch without any is refused, named.
void TestHeadPitchPages::calibrationMeansTheValuesPresent()
{
    auto data = PitchData();
    const double no = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> pitch(size_t(kPitchRows), no);
    for (int i = 0; i < kPitchRows; ++i) {
        if (i < 100 && i % 10 == 0)
            pitch[size_t(i)] = 10.0;
        else if (i >= 250 && i != 300)
            pitch[size_t(i)] = 30.0;
    }
    // This takes index 3, so the column that smoothing adds comes after it. From here on the
    // column is found by name.
    data->AddAttributeColumn(QStringLiteral("Head_Pitch_Angle"), Other, std::move(pitch));
    BreltWizard wizard(data.get(), nullptr);
    wizard.resize(900, 800);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    auto* steps = qobject_cast<AnalysisStepsWizardPage*>(wizard.currentPage());
    steps->GetAdvancedBox()->setChecked(true);
    steps->GetChoice("Head Pitch (With Regression)")->setChecked(true);
    steps->GetChoice("Alignment")->setChecked(false);
    wizard.next();
    // The smoothed column is not used in this test, but the smoothing page refuses to go on
    // without a result.
    qobject_cast<HeadAngleSmoothingPage*>(wizard.currentPage())->smoothData();
    wizard.next();
    QCOMPARE(wizard.currentId(), 4);
    auto* page = qobject_cast<HeadAngleCallibrationPage*>(wizard.currentPage());
    QCoreApplication::processEvents();
    page->GetAttributeBox()->setCurrentText(QStringLiteral("Head_Pitch_Angle"));
    QCOMPARE(page->GetAttributeBox()->currentText(), QString("Head_Pitch_Angle"));
    HeadAngleCollection* samples = *wizard.GetHeadAngleCollectionField();
    page->GetWindowBox()->setValue(50);

    // 50 rows in a run below row 100 hold five values of 10 and 45 gaps, so the mean is 10
    // wherever exactly the press puts the window. Counting the gaps as 0 would give 1.
    PressOnRow(page->GetPlot(), 50); // values on one row in ten
    ModalSeam::PushAnswer(10);
    page->addHeadSample();
    QCOMPARE(samples->GetSampleCount(), 1);
    QCOMPARE(samples->GetSample(0)->GetMeanAngle(), 10.0);
    QCOMPARE(page->GetTable()->item(0, 1)->text(), QString("10"));
    // The table says how many of the stretch's rows were left out.
    auto missingIn = [&](int first, int last) {
        int count = 0;
        for (int r = first; r < last; ++r)
            count += std::isnan(data->GetValue(r, data->GetAttributeIndex("Head_Pitch_Angle"))) ? 1 : 0;
        return count;
    };
    const HeadAngleSample* first = samples->GetSample(0);
    QCOMPARE(page->GetTable()->item(0, 2)->text(),
             QString("%1 to %2 (%3 missing samples left out)")
                 .arg(first->GetFrom())
                 .arg(first->GetTo())
                 .arg(missingIn(first->GetFrom(), first->GetTo())));

    // The gap runs from row 100 to 249, so a 50-row window that starts, ends or is centred at row
    // 175 stays inside it.
    PressOnRow(page->GetPlot(), 175); // no value at all
    int from = 0, to = 0;
    QVERIFY(page->GetPlot()->GetWindowRange(from, to));
    // Cleared so that the message checked below can only come from this attempt. The angle is
    // queued as usual; it is the lack of values that must stop the sample.
    ErrorReporter::Clear();
    ModalSeam::PushAnswer(20);
    page->addHeadSample();
    QCOMPARE(samples->GetSampleCount(), 1);
    QCOMPARE(ErrorReporter::Last().second, HeadPitchCalibration::NoValueText("Head_Pitch_Angle", from, to));

    PressOnRow(page->GetPlot(), 300); // one empty field
    ModalSeam::PushAnswer(30);
    page->addHeadSample();
    QCOMPARE(samples->GetSampleCount(), 2);
    QCOMPARE(samples->GetSample(1)->GetMeanAngle(), 30.0);
    const HeadAngleSample* second = samples->GetSample(1);
    QCOMPARE(missingIn(second->GetFrom(), second->GetTo()), 1);
    // A single missing sample gets the singular wording, unlike the first row of the table.
    QCOMPARE(page->GetTable()->item(1, 2)->text(),
             QString("%1 to %2 (1 missing sample left out)").arg(second->GetFrom()).arg(second->GetTo()));
    QVERIFY(page->validatePage());
}

void TestHeadPitchPages::verificationFitsAndCorrects()
{
    auto data = TestSupport::MakeColumnDataSet({"Head_Pitch_Angle", "Other"}, {{10, 0, 2}, {1, 1, 1}});
    BreltWizard wizard(data.get(), nullptr);
    auto* samples = new HeadAngleCollection();
    // Three points on y = 2x + 1, given as (measured mean, represented angle).
    for (auto point : {QPointF(0, 1), QPointF(1, 3), QPointF(2, 5)}) {
        auto* sample = new HeadAngleSample();
        sample->SetMeanAngle(point.x());
        sample->SetRepresentedAngle(point.y());
        samples->AddSample(sample);
    }
    *wizard.GetHeadAngleCollectionField() = samples; // the wizard frees it
    auto* page = qobject_cast<HeadAngleVerificationPage*>(wizard.page(5));
    // Fits the line from the collection, so the collection must be in the wizard's field before
    // this call.
    page->initializePage();
    QCOMPARE(page->GetAttributeBox()->currentText(), QString("Head_Pitch_Angle"));
    QCOMPARE(page->GetField(4)->text(), QString("Y = 2x + 1"));
    QCOMPARE(page->GetField(0)->text(), QString("1"));
    QCOMPARE(page->GetField(3)->text(), QString("1"));
    QCOMPARE(page->GetField(1)->text(), QString("2"));
    QVERIFY(page->GetGraph()->HasLine());
    QVERIFY(page->validatePage());
    const int column = data->GetAttributeIndex("Corrected_Head_Pitch_Angle");
    QCOMPARE(column, 2);
    // Each row goes through the line: 2 * 10 + 1 = 21, 2 * 0 + 1 = 1 and 2 * 2 + 1 = 5.
    QCOMPARE(data->GetValue(0, column), 21.0);
    QCOMPARE(data->GetValue(1, column), 1.0);
    QCOMPARE(data->GetValue(2, column), 5.0);
    // Correcting the corrected column: read before the old one is removed.
    page->GetAttributeBox()->addItem("Corrected_Head_Pitch_Angle");
    // Index 2 is the entry just added by hand, after the two original columns. Row 0 then becomes
    // 2 * 21 + 1 = 43, which is possible only if the old values are read before their column is
    // replaced; the count stays at 3.
    page->GetAttributeBox()->setCurrentIndex(2);
    QVERIFY(page->validatePage());
    QCOMPARE(data->GetAttributeCount(), 3);
    QCOMPARE(data->GetValue(0, 2), 43.0);
}

void TestHeadPitchPages::verificationRefusesWithoutALine_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::newRow("no samples") << QList<QPointF>{};
    QTest::newRow("one sample") << QList<QPointF>{QPointF(10, 20)};
    // Two samples are enough in number, but with the same mean they lie on a vertical line, which
    // has no slope.
    QTest::newRow("equal means") << QList<QPointF>{QPointF(10, 20), QPointF(10, 30)};
}

void TestHeadPitchPages::verificationRefusesWithoutALine()
{
    QFETCH(QList<QPointF>, points);
    auto data = TestSupport::MakeColumnDataSet({"Head_Pitch_Angle"}, {{1, 2}});
    BreltWizard wizard(data.get(), nullptr);
    auto* samples = new HeadAngleCollection();
    for (const QPointF& point : points) {
        auto* sample = new HeadAngleSample();
        sample->SetMeanAngle(point.x());
        sample->SetRepresentedAngle(point.y());
        samples->AddSample(sample);
    }
    *wizard.GetHeadAngleCollectionField() = samples;
    auto* page = qobject_cast<HeadAngleVerificationPage*>(wizard.page(5));
    page->initializePage();
    // Without a fit there is no equation to show, and validating must leave the data set with its
    // one column.
    QVERIFY(page->GetField(4)->text().isEmpty());
    QVERIFY(!page->validatePage());
    QVERIFY(ErrorReporter::Last().second.startsWith("Error - "));
    QCOMPARE(data->GetAttributeCount(), 1);
    page->GetGraph()->grab(); // paints without a line
}

void TestHeadPitchPages::spotGraphRangesAndEmptyCollections()
{
    SpotGraphWidget graph;
    graph.resize(400, 300);
    // Nothing set: nothing but the background.
    QImage empty = graph.grab().toImage();
    QCOMPARE(empty.pixel(50, 250), QColor(Qt::white).rgb());
    HeadAngleCollection samples;
    graph.SetHeadAngleCollection(&samples);
    graph.grab(); // an empty collection paints (range 0 .. 0)
    for (double mean : {-30.0, 40.0, 5.0}) {
        auto* sample = new HeadAngleSample();
        sample->SetMeanAngle(mean);
        sample->SetRepresentedAngle(mean / 2);
        samples.AddSample(sample);
    }
    // Set again so that the axes follow the samples added since. Each end lies a fifth beyond the
    // extreme mean: -30 * 1.2 = -36 and 40 * 1.2 = 48.
    graph.SetHeadAngleCollection(&samples);
    QCOMPARE(graph.GetHorizontalAxis()->GetMinimum(), -36.0f);
    QCOMPARE(graph.GetHorizontalAxis()->GetMaximum(), 48.0f);
    graph.SetCurrentPoint(0.5, 0.0);
    const QImage picture = graph.grab().toImage();
    QVERIFY(picture != empty);
    // samples was declared after graph and is destroyed before it, so the graph has to let go of
    // the pointer first.
    graph.SetHeadAngleCollection(nullptr);
}

void TestHeadPitchPages::spotAxisTicksNeverLoop_data()
{
    QTest::addColumn<float>("minimum");
    QTest::addColumn<float>("maximum");
    QTest::addColumn<int>("ticks");
    QTest::newRow("normal") << -36.0f << 48.0f << 6;
    QTest::newRow("equal") << 5.0f << 5.0f << 1;
    // Comparisons with NaN are false, so a check for equal ends alone would not catch this case.
    QTest::newRow("nan") << std::nanf("") << 4.0f << 1;
    // Floats near 100000 lie 0.0078 apart, so the two ends are neighbours. A fifth of that span is
    // too small to change a float of this size, and a loop that adds such a step until it passes
    // the maximum would not end.
    QTest::newRow("huge with tiny span") << 99999.99f << 100000.0f << 6;
}

void TestHeadPitchPages::spotAxisTicksNeverLoop()
{
    QFETCH(float, minimum);
    QFETCH(float, maximum);
    QFETCH(int, ticks);
    SpotAxis axis(false);
    axis.SetStartPoint(QPointF(50, 250));
    axis.SetEndPoint(QPointF(350, 250));
    axis.SetMinimum(minimum);
    axis.SetMaximum(maximum);
    QCOMPARE(axis.TickValues().size(), ticks);
    QImage image(400, 300, QImage::Format_RGB32);
    // Declared after the image, so the painter is destroyed first, as QPainter needs its device to
    // outlive it.
    QPainter painter(&image);
    axis.Paint(painter);
}

KELVORA_TEST_MAIN(TestHeadPitchPages)
#include "tst_headpitchpages.moc"
