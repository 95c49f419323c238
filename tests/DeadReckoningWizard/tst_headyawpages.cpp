/*
 * Drives the head yaw pages of BreltWizard, their dialogs and the multi selection plot as a user
 * would, by ticking steps, dragging on plots and pressing buttons. Questions that would wait for a
 * user are answered through ModalSeam, whose answers must be queued before the action that asks,
 * and messages are read back from ErrorReporter. The pages pass their results on through a
 * HeadYawCollection reached from the wizard and through columns written to the data set, so the
 * tests look in both places. Some tests walk through the wizard, others fetch a page by its number
 * and call initializePage themselves.
 */
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "DataHandler/headyawcollection.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/headingoffsetdialog.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/headingadvanceddialog.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/headyawcallibrationpage.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/headyawheadingcalculationpage.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/headyawpitchrollpage.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/headyawrotatedpage.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/headyawverificationpage.h"
#include "DeadReckoningWizard/Wizard/analysisstepswizardpage.h"
#include "DeadReckoningWizard/Wizard/breltwizard.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "DeadReckoningWizard/headpitchcalibration.h"
#include "Visualizers/CalibrationPlots/spotgraphwidget.h"
#include "Visualizers/CalibrationPlots/windowlineplot.h"
#include "Visualizers/TimeIntensityGraph/Widgets/lineplotwidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/multiselectionplotareawidget.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>

#include <cmath>
#include <memory>
#include <vector>

namespace {

const int kYawRows = 600;
const double kYawPi = 3.141592653589793;

// A tag turned once round while lying flat (rows 0-299) and once while on
// its side (rows 300-599), with a hard-iron offset in the compass.
std::unique_ptr<DataSet> YawTurnData()
{
    std::vector<std::vector<double>> c(6, std::vector<double>(kYawRows));
    for (int i = 0; i < kYawRows; ++i) {
        // One turn takes 300 rows, which is 1.2 degrees per row. The modulo starts the second turn
        // afresh at row 300.
        const double t = 2.0 * kYawPi * double(i % 300) / 300.0;
        const bool flat = i < 300;
        // Gravity lies on z while flat and on x while on the side. This gives pitch 0 throughout,
        // roll 0 for the first half and roll 90 for the second.
        c[0][size_t(i)] = flat ? 0.0 : 1.0;
        c[1][size_t(i)] = 0.0;
        c[2][size_t(i)] = flat ? 1.0 : 0.0;
        // The compass circles with radius 30 around (5, -3, 10). Flat, x runs from -25 at row 150
        // to 35 at row 0. On the side, z runs from -20 at row 525 to 40 at row 375. The axis that
        // does not turn stays a little off the centre, at z 11 while flat and x 7 on the side.
        // Several expected values below come from these numbers.
        c[3][size_t(i)] = flat ? 5.0 + 30.0 * std::cos(t) : 5.0 + 2.0;
        c[4][size_t(i)] = flat ? -3.0 + 30.0 * std::sin(t) : -3.0 + 30.0 * std::cos(t);
        c[5][size_t(i)] = flat ? 10.0 + 1.0 : 10.0 + 30.0 * std::sin(t);
    }
    auto data = TestSupport::MakeColumnDataSet(
        {"Acc_X_Cor", "Acc_Y_Cor", "Acc_Z_Cor", "Comp_X_Cor", "Comp_Y_Cor", "Comp_Z_Cor"}, std::move(c));
    data->SetSamplingRate(5);
    return data;
}

int YawRowX(TimeAxis* axis, int row)
{
    // IndexToPixel counts from the start of the axis. Rounding up keeps the point from falling
    // left of the row, which matters at row 0, since a press left of the axis is ignored.
    return int(std::ceil(axis->GetStartPoint().x() + axis->IndexToPixel(row)));
}

// Drags on the plot from row a to row b.
void YawDrag(MultiSelectionPlotAreaWidget* plot, int a, int b)
{
    // Positions come from the axis of the first panel, so the plot must have a panel and its final
    // size before a drag. No move event is sent: the release alone has to set the end of the
    // range.
    TimeAxis* axis = plot->GetPlot(0)->GetTimeAxis();
    QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, QPoint(YawRowX(axis, a), 10));
    QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, QPoint(YawRowX(axis, b), 10));
}

void YawTick(BreltWizard& wizard, const QStringList& steps)
{
    auto* page = qobject_cast<AnalysisStepsWizardPage*>(wizard.currentPage());
    page->GetAdvancedBox()->setChecked(true);
    // With this step off, next() goes straight to the head yaw pages, which is what the page
    // numbers in the tests rely on.
    page->GetChoice("Alignment")->setChecked(false);
    for (const QString& step : steps) {
        // A failed check in a helper returns only from the helper, and the calling test runs on.
        // Steps are ticked in the order given, and each must already be enabled when its turn
        // comes.
        QVERIFY2(page->GetChoice(step) && page->GetChoice(step)->isEnabled(), qPrintable(step));
        page->GetChoice(step)->setChecked(true);
    }
}

// Builds a sample whose mean equals its adjusted mean, for tests where the two need not differ.
// The caller hands it to a collection.
HeadYawSample* YawSample(double adjusted, double represented)
{
    auto* sample = new HeadYawSample();
    sample->SetMeanAngle(adjusted);
    sample->SetAdjustedMeanAngle(adjusted);
    sample->SetRepresentedAngle(represented);
    return sample;
}

} // namespace

// Holds the page tests as Qt Test slots. They share no members, but the answers and messages in
// ModalSeam and ErrorReporter outlive a single test, which is why init() clears them.
class TestHeadYawPages : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void stepsQueueTheHeadYawPages();
    void calibrationSamplesAtCompassPoints();
    void calibrationMeansTheValuesPresent();
    void verificationFitsAndWraps();
    void verificationRefusesWithoutALine();
    void headingPagesRun();
    void headingCalculationStartsAfresh();
    void advancedDialogExtremes();
    void rotatedHeadingWrapsBothWays_data();
    void rotatedHeadingWrapsBothWays();
    void multiSelectionPlotDrags();
};

// Qt Test calls this before each test function and again for each row of its data. It turns on the
// test mode, so that dialogs do not wait for a user, and drops answers, recorded questions and
// messages left by the test before.
void TestHeadYawPages::init()
{
    ModalSeam::SetTestMode(true);
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
}

void TestHeadYawPages::stepsQueueTheHeadYawPages()
{
    auto data = YawTurnData();
    BreltWizard wizard(data.get(), nullptr);
    // The wizard is not shown here, and restart() brings up its first page. The tests that call
    // show() get that page from QWizard itself.
    wizard.restart();
    YawTick(wizard, {"Heading Calculation (Flat and Side Rotation)", "Head Yaw Regression"});
    wizard.next();
    QCOMPARE(wizard.currentId(), 9);
    // Then the speed step (VeDBA is chosen at the start) and the export.
    QCOMPARE(*wizard.GetStepQueue(), (QList<int>{10, 11, 12, 13, 15, 14}).mid(1));
    QCOMPARE(wizard.currentPage()->title(), QString("Heading Calculation"));
    QCOMPARE(wizard.page(10)->title(), QString("Pitch Roll Calculation"));
    QCOMPARE(wizard.page(11)->title(), QString("Final Heading Verification"));
    QCOMPARE(wizard.page(12)->title(), QString("Head Yaw Callibration"));
    QCOMPARE(wizard.page(13)->title(), QString("Regression Verification"));
}

void TestHeadYawPages::calibrationSamplesAtCompassPoints()
{
    // A heading that stands at 179/-179 (South) and then at 90 (East).
    std::vector<double> heading(400);
    for (int i = 0; i < 400; ++i)
        heading[size_t(i)] = i < 200 ? (i % 2 ? -179.0 : 179.0) : 90.0 + (i % 2);
    auto data = TestSupport::MakeColumnDataSet({"Other", "Head_Yaw_Angle"}, {std::vector<double>(400, 1.0), heading});
    BreltWizard wizard(data.get(), nullptr);
    // The presses below are given in pixels. The window is sized, shown and waited for first, so
    // that the plot has its real width when rows are turned into positions.
    wizard.resize(900, 900);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    YawTick(wizard, {"Head Yaw Regression"});
    wizard.next();
    QCOMPARE(wizard.currentId(), 12);
    auto* page = qobject_cast<HeadYawCallibrationPage*>(wizard.currentPage());
    QCoreApplication::processEvents();
    HeadYawCollection* samples = *wizard.GetHeadYawCollectionField();
    QVERIFY(samples);
    QCOMPARE(page->GetAttributeBox()->currentText(), QString("Head_Yaw_Angle"));
    QVERIFY(page->GetUnwrapBox()->isChecked());
    // Unwrapped in degrees: the curve does not jump by a turn.
    QCOMPARE(page->GetSeries()[1], 181.0);
    QCOMPARE(page->GetSeries()[2], 179.0);

    ModalSeam::PushAnswer(QString("South"));
    page->addYawSample();
    QCOMPARE(ErrorReporter::Last().second, QString("Error - Invalid selection on graph.."));
    QCOMPARE(samples->GetSampleCount(), 0);

    page->GetWindowBox()->setValue(50);
    TimeAxis* axis = page->GetPlot()->GetTimeAxis();
    QTest::mousePress(page->GetPlot(), Qt::LeftButton, Qt::NoModifier, QPoint(YawRowX(axis, 20), 10));
    int from = 0, to = 0;
    // The plot is asked which rows the press marked, because the pixel may fall a row beside the
    // 20 aimed at.
    QVERIFY(page->GetPlot()->GetWindowRange(from, to));
    ModalSeam::PushAnswer(QString("South"));
    page->addYawSample();
    QCOMPARE(samples->GetSampleCount(), 1);
    const HeadYawSample* south = samples->GetSample(0);
    QCOMPARE(south->GetRepresentedAngle(), 180.0);
    QCOMPARE(south->GetFrom(), from);
    QCOMPARE(south->GetTo(), from + 50);
    // Across +-180 the window averages to +-180, not to 0.
    QCOMPARE(std::fabs(south->GetMeanAngle()), 180.0);
    QCOMPARE(south->GetAdjustedMeanAngle(), 180.0);
    QCOMPARE(page->GetTable()->columnCount(), 4);
    QCOMPARE(page->GetTable()->horizontalHeaderItem(2)->text(), QString("Adjusted Mean Angle"));
    QCOMPARE(page->GetTable()->item(0, 0)->text(), QString("180"));
    QCOMPARE(page->GetTable()->item(0, 3)->text(), QString("%1 to %2").arg(from).arg(from + 50));
    QVERIFY(!(page->GetTable()->item(0, 2)->flags() & Qt::ItemIsEditable));
    // One sample: the line of the next page would not exist.
    QVERIFY(!page->validatePage());

    // Near the right end the window is clipped to the rows.
    QTest::mousePress(page->GetPlot(), Qt::LeftButton, Qt::NoModifier, QPoint(YawRowX(axis, 390), 10));
    ModalSeam::PushAnswer(QString("East"));
    page->addYawSample();
    QCOMPARE(samples->GetSampleCount(), 2);
    // A window of 50 from about row 390 would end near 440 and is cut to the 400 rows.
    QCOMPARE(samples->GetSample(1)->GetTo(), 400);
    QCOMPARE(samples->GetSample(1)->GetRepresentedAngle(), 90.0);
    // The cut window may hold an odd number of rows. Nine rows from 391 on have five values of 91
    // and four of 90, which average to 90.56, hence the margin of 0.1.
    QVERIFY(std::fabs(samples->GetSample(1)->GetMeanAngle() - 90.5) < 0.1);
    QVERIFY(page->validatePage());

    // A cancelled question for the direction adds no sample, although the window is still marked.
    ModalSeam::PushCancel();
    page->addYawSample();
    QCOMPARE(samples->GetSampleCount(), 2);

    // Without "Unwrap" the plot shows the stored values once reloaded.
    page->GetUnwrapBox()->setChecked(false);
    QCOMPARE(page->GetSeries()[1], 181.0);
    page->SetYawAngleAttribute(1);
    QCOMPARE(page->GetSeries()[1], -179.0);

    // Entering again starts without samples, on the same collection.
    page->initializePage();
    QCOMPARE(*wizard.GetHeadYawCollectionField(), samples);
    QCOMPARE(samples->GetSampleCount(), 0);
    QCOMPARE(page->GetTable()->rowCount(), 0);
    QVERIFY(!page->validatePage());
    QCOMPARE(ErrorReporter::Last().second,
             QString("Error - A minimum of one representative head angle is required for regression analysis."));
}

// A 1 Hz heading in a 10 Hz file: South across +-180 on its first 200
// rows, nothing on the next 100, East after that with one more gap. Each
// marked stretch averages the headings it holds, unwrapped across the
// rows between them; one without any is refused, named.
void TestHeadYawPages::calibrationMeansTheValuesPresent()
{
    const double no = std::numeric_limits<double>::quiet_NaN();
    // Rows start as missing and only every tenth gets a value, so a window of 50 rows holds about
    // five headings.
    std::vector<double> heading(400, no);
    for (int i = 0; i < 400; i += 10) {
        if (i < 200)
            heading[size_t(i)] = (i / 10) % 2 ? -179.0 : 179.0;
        else if (i >= 300 && i != 350)
            heading[size_t(i)] = 90.0;
    }
    auto data = TestSupport::MakeColumnDataSet({"Other", "Head_Yaw_Angle"}, {std::vector<double>(400, 1.0), heading});
    BreltWizard wizard(data.get(), nullptr);
    wizard.resize(900, 900);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    YawTick(wizard, {"Head Yaw Regression"});
    wizard.next();
    QCOMPARE(wizard.currentId(), 12);
    auto* page = qobject_cast<HeadYawCallibrationPage*>(wizard.currentPage());
    QCoreApplication::processEvents();
    HeadYawCollection* samples = *wizard.GetHeadYawCollectionField();
    // The curve is unwrapped across the rows without a value.
    QCOMPARE(page->GetSeries()[10], 181.0);
    QVERIFY(std::isnan(page->GetSeries()[5]));
    page->GetWindowBox()->setValue(50);
    TimeAxis* axis = page->GetPlot()->GetTimeAxis();

    QTest::mousePress(page->GetPlot(), Qt::LeftButton, Qt::NoModifier, QPoint(YawRowX(axis, 60), 10));
    int from = 0, to = 0;
    QVERIFY(page->GetPlot()->GetWindowRange(from, to));
    // The headings present there, each a step of 2 degrees across +-180
    // from the one before.
    double unwrapped = no, sum = 0.0;
    int present = 0;
    for (int r = from; r < to; ++r) {
        if (std::isnan(heading[size_t(r)]))
            continue;
        // The expected mean is worked out again by hand. The first heading in the window keeps its
        // stored value, and a negative one then lies 2 above the one before, a positive one 2
        // below. Rows 60 to 100 give 179, 181, 179, 181, 179 with mean 179.8. Starting at row 70
        // the mean is -179.8.
        unwrapped = present == 0 ? heading[size_t(r)] : unwrapped + (heading[size_t(r)] < 0 ? 2.0 : -2.0);
        sum += unwrapped;
        ++present;
    }
    // Guards the test itself: with too few headings in the window, the mean would not prove the
    // averaging across +-180.
    QVERIFY(present >= 4);
    ModalSeam::PushAnswer(QString("South"));
    page->addYawSample();
    QCOMPARE(samples->GetSampleCount(), 1);
    QCOMPARE(samples->GetSample(0)->GetMeanAngle(), sum / present);
    QVERIFY(std::fabs(std::fabs(samples->GetSample(0)->GetMeanAngle()) - 180.0) <= 1.0);

    // 50 rows from row 250 end just before row 300, where the headings begin again, so this window
    // holds none. The refusal must name the column and the very rows marked, which are read from
    // the plot again.
    QTest::mousePress(page->GetPlot(), Qt::LeftButton, Qt::NoModifier, QPoint(YawRowX(axis, 250), 10));
    QVERIFY(page->GetPlot()->GetWindowRange(from, to));
    ModalSeam::PushAnswer(QString("West"));
    page->addYawSample();
    QCOMPARE(samples->GetSampleCount(), 1);
    QCOMPARE(ErrorReporter::Last().second, HeadPitchCalibration::NoValueText("Head_Yaw_Angle", from, to));

    // Row 350 is the extra gap. The mean of 90 comes from the headings after it, so a window may
    // start on a missing value.
    QTest::mousePress(page->GetPlot(), Qt::LeftButton, Qt::NoModifier, QPoint(YawRowX(axis, 350), 10));
    ModalSeam::PushAnswer(QString("East"));
    page->addYawSample();
    QCOMPARE(samples->GetSampleCount(), 2);
    QCOMPARE(samples->GetSample(1)->GetMeanAngle(), 90.0);
    QVERIFY(page->validatePage());
}

void TestHeadYawPages::verificationFitsAndWraps()
{
    auto data = TestSupport::MakeColumnDataSet({"Head_Yaw_Angle", "Other"}, {{175, -190, 0, 20}, {1, 1, 1, 1}});
    BreltWizard wizard(data.get(), nullptr);
    auto* samples = new HeadYawCollection();
    samples->AddSample(YawSample(10, 0));
    samples->AddSample(YawSample(100, 90));
    // The three samples lie on y = x - 10, which gives the equation field below. Field 0 is the
    // deviation of 0, 90 and 180, which is 90, and field 1 the error of the fit, 0 as the points
    // lie on the line.
    samples->AddSample(YawSample(190, 180));
    *wizard.GetHeadYawCollectionField() = samples; // the wizard frees it
    auto* page = qobject_cast<HeadYawVerificationPage*>(wizard.page(13));
    page->initializePage();
    QCOMPARE(page->GetAttributeBox()->currentText(), QString("Head_Yaw_Angle"));
    QCOMPARE(page->GetField(0)->text(), QString("90"));
    QCOMPARE(page->GetField(1)->text(), QString("0"));
    QCOMPARE(page->GetField(2)->text(), QString("1"));
    QCOMPARE(page->GetField(3)->text(), QString("1"));
    QCOMPARE(page->GetField(4)->text(), QString("Y = 1x + -10"));
    QVERIFY(page->GetGraph()->HasLine());
    // Drawing into an image runs the paint code without the window being shown.
    page->GetGraph()->resize(300, 200);
    page->GetGraph()->grab();
    // The points sit at the adjusted means, on the line: 370 adjusted to 10.
    samples->GetSample(0)->SetMeanAngle(370.0);
    page->GetGraph()->SetHeadYawCollection(samples);
    // 228 is 1.2 times 190, the largest adjusted mean. An axis made for the mean of 370 would have
    // to reach further.
    QCOMPARE(page->GetGraph()->GetHorizontalAxis()->GetMaximum(), 228.0f);
    // Accepting the page puts the headings through the line and writes them as a new column behind
    // the two present. 175 becomes 165, and 20 becomes 10.
    QVERIFY(page->validatePage());
    const int column = data->GetAttributeIndex("Corrected_Head_Yaw_Angle");
    QCOMPARE(column, 2);
    QCOMPARE(data->GetValue(0, column), 165.0);
    QCOMPARE(data->GetValue(1, column), 160.0); // -200 wraps to 160
    QCOMPARE(data->GetValue(2, column), -10.0);
    QCOMPARE(data->GetValue(3, column), 10.0);

    // A line of slope 1 and intercept 10: 175 -> 185, written as -175; -190 -> -180.
    samples->ClearSamples();
    samples->AddSample(YawSample(0, 10));
    samples->AddSample(YawSample(90, 100));
    page->initializePage();
    QCOMPARE(page->GetField(4)->text(), QString("Y = 1x + 10"));
    QVERIFY(page->validatePage());
    // The column from the first pass is replaced, not joined by a second one, so the count stays
    // at 3.
    QCOMPARE(data->GetAttributeCount(), 3);
    QCOMPARE(data->GetValue(0, 2), -175.0);
    // -190 + 10 is exactly -180. The corrected heading keeps the lower end of the range and does
    // not turn into 180.
    QCOMPARE(data->GetValue(1, 2), -180.0);
    // Correcting the corrected column reads it before it is replaced.
    page->GetAttributeBox()->addItem("Corrected_Head_Yaw_Angle");
    page->GetAttributeBox()->setCurrentIndex(2);
    QVERIFY(page->validatePage());
    QCOMPARE(data->GetAttributeCount(), 3);
    // -175 from the pass before, plus 10, gives -165. Reading Head_Yaw_Angle again would have
    // given -175.
    QCOMPARE(data->GetValue(0, 2), -165.0);
}

void TestHeadYawPages::verificationRefusesWithoutALine()
{
    auto data = TestSupport::MakeColumnDataSet({"Head_Yaw_Angle"}, {{1, 2}});
    BreltWizard wizard(data.get(), nullptr);
    auto* samples = new HeadYawCollection();
    // One point fixes no line, so the equation stays empty, the graph has no line and the page
    // refuses to go on. The column count shows that nothing was written.
    samples->AddSample(YawSample(10, 0));
    *wizard.GetHeadYawCollectionField() = samples;
    auto* page = qobject_cast<HeadYawVerificationPage*>(wizard.page(13));
    page->initializePage();
    QVERIFY(page->GetField(4)->text().isEmpty());
    QVERIFY(!page->GetGraph()->HasLine());
    QVERIFY(!page->validatePage());
    QVERIFY(ErrorReporter::Last().second.startsWith("Error - "));
    QCOMPARE(data->GetAttributeCount(), 1);
    // Equal adjusted means: no line either.
    samples->AddSample(YawSample(10, 90));
    page->initializePage();
    QVERIFY(!page->validatePage());
    QCOMPARE(data->GetAttributeCount(), 1);
}

// Walks the heading calculation from page 9 to the step after page 11 in one go. The order
// matters, as a page works on what the one before left behind: the ranges and compass columns of
// the first page feed pitch and roll, and these feed the heading written on leaving the second.
void TestHeadYawPages::headingPagesRun()
{
    auto data = YawTurnData();
    BreltWizard wizard(data.get(), nullptr);
    wizard.resize(1000, 1100);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    YawTick(wizard, {"Heading Calculation (Flat and Side Rotation)"});
    wizard.next();
    auto* calc = qobject_cast<HeadYawHeadingCalculationPage*>(wizard.currentPage());
    QVERIFY(calc);
    QCoreApplication::processEvents();
    HeadYawCollection* collection = *wizard.GetHeadYawCollectionField();
    QVERIFY(collection);
    QCOMPARE(calc->GetCompassBox(0)->currentText(), QString("Comp_X_Cor"));
    QCOMPARE(calc->GetCompassBox(2)->currentText(), QString("Comp_Z_Cor"));
    QCOMPARE(calc->GetSinglePlot()->GetPlotCount(), 3);

    // Next and "Set" refuse without ranges; side "Set" says nothing.
    QVERIFY(!calc->validatePage());
    QCOMPARE(ErrorReporter::Last().second,
             QString("Error - Flat and side calibrations must be set before continuing."));
    // Cleared so that the empty list below speaks for the side button alone.
    ErrorReporter::Clear();
    calc->setSideRotation();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    calc->setFlatRotation();
    QCOMPARE(ErrorReporter::Last().second, QString("Error - Invalid selection on graph."));

    // A leftward drag is stored in order.
    YawDrag(calc->GetSinglePlot(), 290, 10);
    calc->setFlatRotation();
    const HeadYawCalibration* calibration = collection->GetCalibration();
    QVERIFY(calibration->IsFlatSet());
    QVERIFY(calibration->GetFlatFrom() < calibration->GetFlatTo());
    // One row either way is allowed, because rows are found again from whole pixels.
    QVERIFY(std::abs(calibration->GetFlatFrom() - 10) <= 1);
    QCOMPARE(calc->GetRangeField(0)->text(), QString::number(calibration->GetFlatFrom()));
    QCOMPARE(calc->GetRangeField(1)->text(), QString::number(calibration->GetFlatTo()));
    // Setting a range uses up the drag. -1 means no press is held, so the side range needs a drag
    // of its own.
    QCOMPARE(calc->GetSinglePlot()->GetPressedX(), -1);
    YawDrag(calc->GetSinglePlot(), 310, 595);
    calc->setSideRotation();
    QVERIFY(calibration->IsSideSet());
    QVERIFY(calibration->GetSideTo() <= kYawRows);

    // The compass values export asks for its file; cancel writes nothing.
    QTemporaryDir dir;
    ModalSeam::PushCancel();
    calc->exportCal();
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    ModalSeam::PushAnswer(dir.filePath("cal.csv"));
    calc->exportCal();
    const QList<QByteArray> calLines = TestSupport::ReadFile(dir.filePath("cal.csv")).split('\n');
    // 600 lines, plus the empty piece that split() leaves behind the last line break.
    QCOMPARE(calLines.size(), kYawRows + 1);
    // Row 0 in numbers: 5 + 30, -3 + 0 and 10 + 1.
    QCOMPARE(calLines[0], QByteArray("35\t-3\t11"));
    ModalSeam::PushAnswer(dir.filePath("missing/cal.csv"));
    calc->exportCal();
    QCOMPARE(ErrorReporter::Last().first, QString("Error writing file"));

    // Multi calibration: one flat and one side stretch, one line each.
    calc->GetTabs()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    ErrorReporter::Clear();
    // The refusal comes although both ranges were set on the first tab. This tab keeps its own
    // lists of stretches and does not fall back on those ranges.
    calc->computeMultiCallibration();
    QCOMPARE(ErrorReporter::Last().second,
             QString("Error - Flat and side calibrations must be set before continuing."));
    YawDrag(calc->GetMultiPlot(), 20, 280);
    calc->addFlatRotation();
    // Dragged from right to left. The stretch is stored with its lower row first, as the check
    // below shows.
    YawDrag(calc->GetMultiPlot(), 580, 320);
    calc->addSideRotation();
    QCOMPARE(calc->GetFlatStretches().size(), 1);
    QCOMPARE(calc->GetSideStretches().size(), 1);
    QVERIFY(calc->GetSideStretches()[0].first < calc->GetSideStretches()[0].second);
    QCOMPARE(calc->GetMultiPlot()->GetSelections().size(), 2);
    QVERIFY(calc->GetFlatLocations()->text().startsWith(
        QString("(%1->%2) ").arg(calc->GetFlatStretches()[0].first).arg(calc->GetFlatStretches()[0].second)));
    // Both are queued before computing: the handler accepts the dialog that opens, and the answer
    // names the file to write.
    ModalSeam::PushDialogHandler([](QDialog*) { return int(QDialog::Accepted); });
    ModalSeam::PushAnswer(dir.filePath("table.csv"));
    calc->computeMultiCallibration();
    const QList<QByteArray> table = TestSupport::ReadFile(dir.filePath("table.csv")).split('\n');
    // A heading line, one flat and one side record, and the empty piece after the last line break.
    QCOMPARE(table.size(), 4);
    QCOMPARE(table[0], QByteArray("Pitch, Roll, MinX, MinY, MinZ, MaxX, MaxY, MaxZ "));
    const QList<QByteArray> flatLine = table[1].split(',');
    QCOMPARE(flatLine.size(), 8);
    QCOMPARE(flatLine[0], QByteArray("0"));  // mean pitch of a level tag
    QCOMPARE(flatLine[4], QByteArray("0"));  // no z on a flat stretch
    QVERIFY(flatLine[2].toDouble() < -20.0); // min x from the data, not 100
    const QList<QByteArray> sideLine = table[2].split(',');
    QCOMPARE(sideLine[1], QByteArray("90"));
    QCOMPARE(sideLine[2], QByteArray("0")); // no x on a side stretch

    // The page accepts on the strength of the ranges set on the first tab. Going on also puts the
    // chosen columns, x at 3 and z at 5, into the collection.
    QVERIFY(calc->validatePage());
    wizard.next();
    QCOMPARE(wizard.currentId(), 10);
    int ax, ay, az;
    collection->GetCompassAttributes(ax, ay, az);
    QCOMPARE(ax, 3);
    QCOMPARE(az, 5);

    auto* pitchRoll = qobject_cast<HeadYawPitchRollPage*>(wizard.currentPage());
    QCOMPARE(pitchRoll->GetWindowBox()->value(), 10);
    QVERIFY(!pitchRoll->validatePage());
    QCOMPARE(ErrorReporter::Last().second, QString("Error - Pitch and roll must be computed before continuing."));
    const int asked = ModalSeam::AskedQuestions().size();
    pitchRoll->exportVerification(); // nothing before Compute
    // The number of questions is unchanged, so the export gives up before it asks for a folder.
    QCOMPARE(ModalSeam::AskedQuestions().size(), asked);
    pitchRoll->computePitchRoll();
    QVERIFY(pitchRoll->GetPitch());
    QCOMPARE(pitchRoll->GetPlot()->GetPlotCount(), 2);
    // Rows 100 and 450 lie well inside the flat and the side half. Averaging over 10 rows around
    // them does not mix the two postures, as it would near row 300.
    QCOMPARE(pitchRoll->GetPitch()[100], 0.0);
    QVERIFY(std::fabs(pitchRoll->GetRoll()[450] - 90.0) < 1e-9);

    // Cancelling the folder writes nothing anywhere.
    QTemporaryDir tables;
    ModalSeam::PushCancel();
    pitchRoll->exportVerification();
    // If a cancelled question were taken for a folder without a name, the files would land in the
    // root or in the working directory. Both are looked at, besides the folder prepared for the
    // test.
    QVERIFY(!QFile::exists("/one_hardiron_flat.csv"));
    QVERIFY(!QFile::exists("one_hardiron_flat.csv"));
    QVERIFY(QDir(tables.path()).entryList(QDir::Files).isEmpty());
    ModalSeam::PushAnswer(tables.path());
    ErrorReporter::Clear();
    pitchRoll->exportVerification();
    QVERIFY(ErrorReporter::Shown().isEmpty()); // a good export reports nothing
    QStringList written = QDir(tables.path()).entryList(QDir::Files);
    // Both lists are sorted, so only the names count. Equal lists also mean that no further file
    // was written.
    written.sort();
    QStringList expected = HeadYawPitchRollPage::VerificationFileNames();
    expected.sort();
    QCOMPARE(written, expected);
    // The hard-iron table holds the flat rows less the offset now stored.
    double ox, oy, oz;
    // The stored offset is used and not the 5, -3, 10 of the data. The dragged range starts near
    // row 10 and misses row 0, where x is largest, so the offset found may differ a little.
    calibration->GetOffset(ox, oy, oz);
    const QList<QByteArray> hard =
        TestSupport::ReadFile(QDir(tables.path()).filePath("one_hardiron_flat.csv")).split('\n');
    QCOMPARE(hard[0], QByteArray("Comp_X,Comp_Y,Comp_Z"));
    // The rows of the range, the last one left out, plus the heading line and the empty piece
    // after the last line break.
    QCOMPARE(hard.size(), calibration->GetFlatTo() - calibration->GetFlatFrom() + 2);
    const int firstRow = calibration->GetFlatFrom();
    const QList<QByteArray> fields = hard[1].split(',');
    QCOMPARE(fields.size(), 3);
    // To the last bit, as the data holds it.
    QVERIFY(fields[0].toDouble() == data->GetValue(firstRow, 3) - ox);
    QVERIFY(fields[1].toDouble() == data->GetValue(firstRow, 4) - oy);
    QVERIFY(fields[2].toDouble() == data->GetValue(firstRow, 5) - oz);
    const QList<QByteArray> side =
        TestSupport::ReadFile(QDir(tables.path()).filePath("two_normvector_side.csv")).split('\n');
    QCOMPARE(side.size(), calibration->GetSideTo() - calibration->GetSideFrom() + 2);

    // Next writes the heading and lends pitch and roll to the collection.
    const double* pitch = pitchRoll->GetPitch();
    wizard.next();
    QCOMPARE(wizard.currentId(), 11);
    // The pointers are the same: the collection is lent the page's array and holds no copy, so the
    // page has to keep it alive.
    QCOMPARE(collection->GetPitch(), pitch);
    const int headingColumn = data->GetAttributeIndex("Head_Yaw_Angle");
    // The data set had columns 0 to 5, so the heading is added as number 6.
    QCOMPARE(headingColumn, 6);
    DRDataProcessor processor;
    // The heading is computed a second time from the pitch and roll the collection now holds, and
    // three rows are compared with the column. The array returned belongs to the caller and is
    // freed by the unique_ptr.
    std::unique_ptr<double[]> heading(
        processor.Heading(collection->GetPitch(), collection->GetRoll(), data.get(), collection, false));
    QVERIFY(heading);
    for (int row : {20, 100, 250})
        QCOMPARE(data->GetValue(row, headingColumn), heading[size_t(row)]);
    // While lying flat the heading turns with the tag: a quarter of the turn
    // later it has moved by 90 degrees.
    const double turn = std::remainder(data->GetValue(175, headingColumn) - data->GetValue(100, headingColumn), 360.0);
    QVERIFY2(std::fabs(std::fabs(turn) - 90.0) < 2.0, qPrintable(QString::number(turn)));

    // A later Compute does not free what the collection points at.
    pitchRoll->computePitchRoll();
    QCOMPARE(collection->GetPitch()[100], 0.0);

    auto* rotated = qobject_cast<HeadYawRotatedPage*>(wizard.currentPage());
    QCOMPARE(rotated->GetHeadingBox()->currentText(), QString("Head_Yaw_Angle"));
    QCOMPARE(rotated->GetPlot()->GetAttributeID(), headingColumn);
    rotated->adjustCallibration();
    // The dialog stays open beside the page, which keeps it in a list, so the test can work on it
    // without a ModalSeam handler.
    QCOMPARE(rotated->GetOpenDialogs().size(), 1);
    auto* offset = qobject_cast<HeadingOffsetDialog*>(rotated->GetOpenDialogs()[0]);
    QVERIFY(offset && offset->GetScatterView());
    offset->GetXOffsetBox()->setValue(1.0);
    offset->GetYOffsetBox()->setValue(-1.0);
    offset->GetZOffsetBox()->setValue(0.5);
    offset->recomputePath();
    // A new offset is applied to the whole recording, not only to the flat and side ranges.
    QCOMPARE(offset->GetCorrectedCount(), kYawRows);
    wizard.next();
    QCOMPARE(wizard.currentId(), 15); // VeDBA, chosen at the start
}

void TestHeadYawPages::headingCalculationStartsAfresh()
{
    auto data = YawTurnData();
    BreltWizard wizard(data.get(), nullptr);
    auto* page = qobject_cast<HeadYawHeadingCalculationPage*>(wizard.page(9));
    page->initializePage();
    HeadYawCollection* collection = *wizard.GetHeadYawCollectionField();
    // From here on, one setting of each kind is changed: range, extremes, soft iron, columns, lent
    // pitch and samples. A new setting in the collection should be added both here and to the
    // checks below.
    collection->GetCalibration()->SetFlatRange(1, 5);
    collection->GetCalibration()->SetMin(1, 2, 3);
    collection->SetSoftIron(true);
    collection->SetCompassAttributes(3, 4, 5);
    // This array lives on the stack and is only lent. Starting afresh must drop the pointer
    // without freeing it.
    double pitch[1] = {0};
    collection->SetPitch(pitch);
    collection->AddSample(new HeadYawSample());
    page->initializePage();
    // The same object (borrowers stay valid), every setting as new.
    QCOMPARE(*wizard.GetHeadYawCollectionField(), collection);
    QVERIFY(!collection->GetCalibration()->IsFlatSet());
    QVERIFY(!collection->GetCalibration()->IsMinMaxSet());
    QVERIFY(!collection->IsSoftIron());
    QVERIFY(!page->GetSoftIronBox()->isChecked());
    int x, y, z;
    collection->GetCompassAttributes(x, y, z);
    // -1 stands for a column not yet chosen.
    QCOMPARE(x, -1);
    QVERIFY(!collection->GetPitch());
    QCOMPARE(collection->GetSampleCount(), 0);
}

void TestHeadYawPages::advancedDialogExtremes()
{
    auto data = YawTurnData();
    HeadYawCollection collection;
    collection.SetCompassAttributes(3, 4, 5);
    {
        // With neither a range nor stored extremes there is nothing to show: the six fields read 0
        // and a note appears.
        HeadingAdvancedDialog empty(data.get(), &collection);
        QCOMPARE(empty.windowTitle(), QString("Heading Advanced Options"));
        for (int i = 0; i < 6; ++i)
            QCOMPARE(empty.GetField(i)->text(), QString("0"));
        QVERIFY(!empty.GetNoteLabel()->text().isEmpty());
    }
    collection.GetCalibration()->SetFlatRange(0, 300);
    HeadingAdvancedDialog dialog(data.get(), &collection);
    // Fields 0 to 2 are the minima of x, y and z, fields 3 to 5 the maxima. The flat range covers
    // the whole turn, so x shows its full span, 5 - 30 and 5 + 30.
    QCOMPARE(dialog.GetField(0)->text(), QString("-25"));
    QCOMPARE(dialog.GetField(3)->text(), QString("35"));
    QCOMPARE(dialog.GetField(2)->text(), QString("0")); // no side range: no z
    // "Automate Extraction" finds the flat turn (300 rows) and the side turn.
    ModalSeam::PushDialogHandler([](QDialog*) { return int(QDialog::Accepted); });
    // The search uses pitch and roll, not the stored ranges. Z therefore gets values although no
    // side range is set: from -20 to 40 in the data, with a margin of 1 in the checks.
    dialog.automateMinMax();
    QVERIFY(dialog.GetNoteLabel()->text().isEmpty());
    QVERIFY(dialog.GetField(0)->text().toDouble() < -24.0);
    QVERIFY(dialog.GetField(5)->text().toDouble() > 39.0); // max z of the side turn
    QVERIFY(dialog.GetField(2)->text().toDouble() < -19.0);
    // A cancelled pitch/roll dialog leaves the fields.
    const QString before = dialog.GetField(0)->text();
    ModalSeam::PushDialogHandler([](QDialog*) { return int(QDialog::Rejected); });
    dialog.automateMinMax();
    QCOMPARE(dialog.GetField(0)->text(), before);
    // A field that is no number is refused, nothing stored.
    dialog.GetField(4)->setText("not a number");
    dialog.saveSettings();
    QVERIFY(dialog.result() != QDialog::Accepted);
    QCOMPARE(ErrorReporter::Last().second, QString("Invalid Max Y \"not a number\": it is no number."));
    QVERIFY(!collection.GetCalibration()->IsMinMaxSet());
    dialog.GetField(4)->setText("0");
    dialog.saveSettings();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    double mn[3], mx[3];
    collection.GetCalibration()->GetMin(mn[0], mn[1], mn[2]);
    collection.GetCalibration()->GetMax(mx[0], mx[1], mx[2]);
    QCOMPARE(mn[0], before.toDouble());
    // The typed 0 is stored, not the y maximum found by the search. What the fields say on saving
    // is what counts.
    QCOMPARE(mx[1], 0.0);
    QVERIFY(collection.GetCalibration()->IsMinMaxSet());

    // With stored extremes the heading page lets the user go on without a side range.
    BreltWizard wizard(data.get(), nullptr);
    auto* page = qobject_cast<HeadYawHeadingCalculationPage*>(wizard.page(9));
    page->initializePage();
    (*wizard.GetHeadYawCollectionField())->GetCalibration()->SetFlatRange(0, 300);
    QVERIFY(!page->validatePage());
    // The handler is given only a QDialog pointer, so it calls the save slot by name. The result
    // Accepted alone would store nothing. With the extremes saved, the page goes on where it
    // refused just before.
    ModalSeam::PushDialogHandler([](QDialog* d) {
        QMetaObject::invokeMethod(d, "saveSettings");
        return int(QDialog::Accepted);
    });
    page->advancedOptions();
    QVERIFY(page->validatePage());
}

void TestHeadYawPages::rotatedHeadingWrapsBothWays_data()
{
    QTest::addColumn<double>("heading");
    QTest::addColumn<int>("declination");
    QTest::addColumn<double>("written");
    // An east declination turns the bearing (180 - heading) clockwise: it
    // comes off the heading.
    QTest::newRow("-170, 15 east") << -170.0 << 15 << 175.0;
    QTest::newRow("170, 15 west") << 170.0 << -15 << -175.0;
    QTest::newRow("180, 0") << 180.0 << 0 << 180.0;
    // The half turn is written as 180, never as -180, even when the declination is 0.
    QTest::newRow("-180, 0") << -180.0 << 0 << 180.0;
    QTest::newRow("10, 30 west") << 10.0 << -30 << 40.0;
}

void TestHeadYawPages::rotatedHeadingWrapsBothWays()
{
    QFETCH(double, heading);
    QFETCH(int, declination);
    auto data = TestSupport::MakeColumnDataSet({"Head_Yaw_Angle", "Other"}, {{heading, 0.0}, {1.0, 2.0}});
    BreltWizard wizard(data.get(), nullptr);
    auto* page = qobject_cast<HeadYawRotatedPage*>(wizard.page(11));
    page->initializePage();
    QCOMPARE(page->GetHeadingBox()->currentIndex(), 0);
    page->GetDeclinationBox()->setValue(declination);
    // The declination is read from its box, so the value must be set before this call.
    page->adjustHeadingDeclination();
    // The column rewritten where it stands, and still the one shown.
    QCOMPARE(*data->GetAttributeNames(), (QStringList{"Head_Yaw_Angle", "Other"}));
    QTEST(data->GetValue(0, 0), "written");
    // The neighbouring column keeps its values. Together with the order of names, this shows that
    // the rewrite touches the heading column alone.
    QCOMPARE(data->GetValue(0, 1), 1.0);
    QCOMPARE(page->GetHeadingBox()->itemText(0), QString("Head_Yaw_Angle"));
    QCOMPARE(page->GetHeadingBox()->currentIndex(), 0);
    QCOMPARE(page->GetPlot()->GetAttributeID(), 0);
    // Without pitch and roll there is nothing to adjust.
    page->adjustCallibration();
    QVERIFY(page->GetOpenDialogs().isEmpty());
}

void TestHeadYawPages::multiSelectionPlotDrags()
{
    auto data = YawTurnData();
    MultiSelectionPlotAreaWidget plot;
    int from = 0, to = 0;
    QVERIFY(!plot.GetCurrentSelection(from, to)); // no panel
    plot.SetDataSet(data.get());
    // Column 3 is Comp_X_Cor. The data set is given first, since the panel draws from it, and the
    // sizes follow, because the positions used below depend on them.
    plot.ClearAndAddPlot(3);
    plot.resize(700, 200);
    plot.SetSize(700, 200);
    plot.RepaintCache();
    TimeAxis* axis = plot.GetPlot(0)->GetTimeAxis();
    // A press left of the axis is ignored.
    QTest::mousePress(&plot, Qt::LeftButton, Qt::NoModifier, QPoint(int(axis->GetStartPoint().x()) - 3, 10));
    QCOMPARE(plot.GetPressedX(), -1);
    // A drag past the right end stops at the axis end.
    QTest::mousePress(&plot, Qt::LeftButton, Qt::NoModifier, QPoint(YawRowX(axis, 500), 10));
    QTest::mouseRelease(&plot, Qt::LeftButton, Qt::NoModifier, QPoint(699, 10));
    QCOMPARE(plot.GetCurrentX(), int(axis->GetEndPoint().x()));
    QVERIFY(plot.GetCurrentSelection(from, to));
    QVERIFY(from < to);
    // Leftward: from > to.
    YawDrag(&plot, 400, 100);
    QVERIFY(plot.GetCurrentSelection(from, to));
    // The plot reports a drag in the direction it was made. Putting the rows in order is left to
    // whoever stores them.
    QVERIFY(from > to);
    HeadYawCalibration calibration;
    calibration.SetFlatRange(10, 100);
    calibration.SetSideRange(200, 300);
    plot.SetHeadYawCalibration(&calibration);
    plot.AddSelection(400, 450);
    const QImage picture = plot.grab().toImage();
    // The two rows looked at, 50 and 425, lie outside the last drag from 400 to 100, so its own
    // marking cannot colour them. Row 50 is in the flat range and row 425 in the added selection.
    const int flatX = YawRowX(axis, 50), keptX = YawRowX(axis, 425);
    const QColor flat = picture.pixelColor(flatX, 190), kept = picture.pixelColor(keptX, 190);
    // Only the strongest colour is tested, green for the flat range and blue for an added
    // selection, so the exact shades may change without breaking the test.
    QVERIFY2(flat.green() > flat.red() && flat.green() > flat.blue(), qPrintable(flat.name()));
    QVERIFY2(kept.blue() > kept.red() && kept.blue() > kept.green(), qPrintable(kept.name()));
    plot.ClearSelections();
    QVERIFY(plot.GetSelections().isEmpty());
    plot.resize(650, 200); // a resize drops the current range
    QVERIFY(!plot.GetCurrentSelection(from, to));
}

// The moc output for the class above is included after it, as the class is declared in this source
// file and not in a header.
KELVORA_TEST_MAIN(TestHeadYawPages)
#include "tst_headyawpages.moc"
