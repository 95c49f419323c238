/*
 * Drives the wizard pages that correct a compass by ellipsoid fitting and turn the result into a
 * heading, using synthetic data whose right answers are known. The pages share one DataSet: the
 * correction page writes unit compass columns, the pitch and roll page reads them and writes
 * Head_Yaw_Angle, and the heading page turns that column by a declination. Some tests walk the
 * wizard with next(), while others fetch a page by id and call initializePage() themselves. File
 * and matrix dialogs are answered in advance through ModalSeam, and error messages are read back
 * from ErrorReporter. A separate page, reached from the advanced steps, takes a typed correction
 * and writes the heading in one step.
 */
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/compasserrorinputpage.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/compassmatrixdialog.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/ellipsecompasscorrectionpage.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/ellipseheadingpage.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/ellipsepitchrollpage.h"
#include "DeadReckoningWizard/Wizard/analysisstepswizardpage.h"
#include "DeadReckoningWizard/Wizard/breltwizard.h"
#include "DeadReckoningWizard/compassmatrix.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotareawidget.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// Also the expected row count of the exported files and the total in the fit note, so those checks
// follow a change here.
const int kCompassRows = 600;
// The hard-iron offset added to columns 0 to 2. The fit has to find it again as the first three
// values of the compass matrix.
const double kOffset[3] = {20.0, -10.0, 5.0};

// A level, still tag (gravity on +z) whose compass sees a field of length
// 40 through soft iron and a hard-iron offset, turning through every
// direction; a second set of compass columns sees it scaled by 2.
std::unique_ptr<DataSet> CompassData()
{
    // The fixed seed repeats the same number sequence on each run, so a failing tolerance can be
    // reproduced.
    std::mt19937 random(11);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<std::vector<double>> columns(9, std::vector<double>(kCompassRows));
    // The soft iron as a row-major 3x3 matrix. It is symmetric and not diagonal, so a fit that
    // scaled the axes separately would not undo it.
    const double s[9] = {1.2, 0.1, 0.0, 0.1, 0.8, 0.0, 0.0, 0.0, 1.0};
    for (int i = 0; i < kCompassRows; ++i) {
        // Three independent normal values divided by their length give directions spread evenly
        // over the sphere; uniform values per axis would crowd towards the corners of a cube.
        double v[3] = {normal(random), normal(random), normal(random)};
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        for (int k = 0; k < 3; ++k) {
            const double c = 40.0 * (s[3 * k] * v[0] + s[3 * k + 1] * v[1] + s[3 * k + 2] * v[2]) / length;
            // For the direction (1, 0, 0), c is (48, 4, 0): the first compass columns get (68, -6,
            // 5) and the doubled ones, which carry no offset, get (96, 8, 0).
            columns[size_t(k)][size_t(i)] = c + kOffset[k];
            columns[size_t(6 + k)][size_t(i)] = 2.0 * c;
        }
        // Gravity on z alone means pitch and roll are 0, so levelling leaves the compass vector as
        // it is.
        columns[3][size_t(i)] = 0.0;
        columns[4][size_t(i)] = 0.0;
        columns[5][size_t(i)] = 1.0;
    }
    // The order of the names fixes the column indices the tests use as plain numbers: 0 to 2
    // compass, 3 to 5 accelerometer, 6 to 8 the doubled compass.
    auto data = TestSupport::MakeColumnDataSet({"Comp_X_Cor", "Comp_Y_Cor", "Comp_Z_Cor", "Acc_X_Cor", "Acc_Y_Cor",
                                                "Acc_Z_Cor", "Other_X", "Other_Y", "Other_Z"},
                                               std::move(columns));
    // The pitch and roll page derives its default window from this rate, which
    // ellipseStepRunsThroughItsPages() checks.
    data->SetSamplingRate(5);
    return data;
}

// Length of the vector in columns Comp_X_, Comp_Y_ and Comp_Z_ plus the given ending, which is the
// last part of the name despite the parameter's name. One NaN component makes the whole sum NaN,
// and fitLeavesOutRowsWithoutAValue() relies on that to recognise rows without a corrected value.
double Length(const DataSet& data, const QString& prefix, int row)
{
    double sum = 0.0;
    for (const char* axis : {"X", "Y", "Z"}) {
        const double v = data.GetValue(row, data.GetAttributeIndex(QString("Comp_%1_%2").arg(axis, prefix)));
        sum += v * v;
    }
    return std::sqrt(sum);
}

EllipseCompassCorrectionPage* CompassPage(BreltWizard& wizard)
{
    // Taken by its page id without walking the wizard there. QWizard calls initializePage() when a
    // page is entered, so here it must be called by hand before the column boxes can be relied on.
    auto* page = qobject_cast<EllipseCompassCorrectionPage*>(wizard.page(6));
    page->initializePage();
    return page;
}

} // namespace

// QtTest runs the private slots as tests, except init(), which it calls before each test function
// and each data row, and slots ending in _data, which supply the rows for the test of the same
// name. Each test builds its own data and wizard, so the tests do not depend on their order.
class TestEllipsePages : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void ellipseStepRunsThroughItsPages();
    void fittedCorrectionGivesUnitVectors();
    void fitFollowsTheChosenColumns();
    void fitLeavesOutRowsWithoutAValue();
    void typedMatrixIsKept();
    void matrixFileRoundTripAndErrors();
    void dialogReadsFields();
    void compassValueExports();
    void headingFromLevelledCompass_data();
    void headingFromLevelledCompass();
    void pitchRollRefusals();
    void headingPageChangesNoData();
    void headingPageNextTurnsTheHeadingOnce();
    void typedCorrectionGivesTheHeading();
};

void TestEllipsePages::init()
{
    // The seam and the error reporter are reached through static calls, so their state outlives a
    // test. Clearing it keeps an unused answer or an old message from deciding the next test's
    // result.
    ModalSeam::SetTestMode(true);
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
}

void TestEllipsePages::ellipseStepRunsThroughItsPages()
{
    auto data = CompassData();
    BreltWizard wizard(data.get(), nullptr);
    // Makes the first page current; without it currentPage() has no page to return.
    wizard.restart();
    auto* steps = qobject_cast<AnalysisStepsWizardPage*>(wizard.currentPage());
    QVERIFY(steps->GetChoice("Head Yaw (Ellipse Fitting)")->isEnabled());
    steps->GetChoice("Alignment")->setChecked(false);
    steps->GetChoice("Head Yaw (Ellipse Fitting)")->setChecked(true);
    steps->GetChoice("Constant Speed")->setChecked(true);
    // The next page id follows from the ticked steps: with Alignment off, the compass correction
    // page (6) comes straight after the choice of steps.
    wizard.next();
    QCOMPARE(wizard.currentId(), 6);
    // Leaving page 6 runs its validatePage(), which fits the matrix and writes the corrected
    // columns that page 7 needs.
    wizard.next();
    QCOMPARE(wizard.currentId(), 7);
    auto* pitchRoll = qobject_cast<EllipsePitchRollPage*>(wizard.currentPage());
    QCOMPARE(pitchRoll->GetWindowBox()->value(), 10); // 2 * 5 Hz, raised to the minimum
    QCOMPARE(pitchRoll->GetAxisBox(2)->currentText(), QString("Acc_Z_Cor"));
    // Must come before next(): the page refuses to be left while pitch and roll are not computed,
    // as pitchRollRefusals() shows.
    pitchRoll->computePitchRoll();
    QCOMPARE(pitchRoll->GetPlot()->GetPlotCount(), 2);
    wizard.next();
    QCOMPARE(wizard.currentId(), 8);
    auto* heading = qobject_cast<EllipseHeadingPage*>(wizard.currentPage());
    // The heading column was written when page 7 was left, so page 8 can already offer it as the
    // chosen one.
    QCOMPARE(heading->GetHeadingBox()->currentText(), QString("Head_Yaw_Angle"));
    wizard.next();
    QCOMPARE(wizard.currentId(), 16);
    QVERIFY(data->GetAttributeIndex("Head_Yaw_Angle") >= 0);
    QVERIFY(ErrorReporter::Shown().isEmpty());
}

void TestEllipsePages::fittedCorrectionGivesUnitVectors()
{
    auto data = CompassData();
    BreltWizard wizard(data.get(), nullptr);
    EllipseCompassCorrectionPage* page = CompassPage(wizard);
    // The page preselects the compass columns by itself; the fit below runs on that choice.
    for (int axis = 0; axis < 3; ++axis)
        QCOMPARE(page->GetCompassBox(axis)->currentIndex(), axis);
    QCOMPARE(page->GetPlot()->GetPlotCount(), 3);
    QVERIFY(page->validatePage());
    const CompassMatrix* matrix = page->GetCompassMatrix();
    QVERIFY(matrix);
    // The first three of the twelve matrix values are the offset, and the nine after them are the
    // 3x3 matrix row by row.
    for (int k = 0; k < 3; ++k)
        QVERIFY(std::fabs(matrix->GetValues()[k] - kOffset[k]) < 1e-6);
    // Before normalising, the corrected field has one length everywhere.
    for (int i = 0; i < kCompassRows; i += 7) {
        double u[3];
        // Apply() gives the corrected vector before it is scaled to unit length, so its length
        // shows the quality of the fit. The stored columns are normalised, hence the far tighter
        // tolerance on them.
        matrix->Apply(data->GetValue(i, 0), data->GetValue(i, 1), data->GetValue(i, 2), u);
        QVERIFY(std::fabs(std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]) - 1.0) < 1e-6);
        QVERIFY(std::fabs(Length(*data, "ErrorCor", i) - 1.0) < 1e-12);
    }
    // A second pass has to overwrite the three corrected columns: 9 + 3 = 12, where appending
    // again would give 15.
    QVERIFY(page->validatePage());
    QCOMPARE(data->GetAttributeCount(), 12);
}

void TestEllipsePages::fitFollowsTheChosenColumns()
{
    auto data = CompassData();
    BreltWizard wizard(data.get(), nullptr);
    EllipseCompassCorrectionPage* page = CompassPage(wizard);
    QVERIFY(page->computeMatrix());
    // Kept as a number before the columns change, because the page will hold another matrix
    // afterwards. Value 3 is the first element of the 3x3 part.
    const double firstScale = page->GetCompassMatrix()->GetValues()[3];
    for (int axis = 0; axis < 3; ++axis)
        page->GetCompassBox(axis)->setCurrentIndex(6 + axis);
    // computeMatrix() is not called again after the change, so the page itself has to notice that
    // its matrix belongs to other columns.
    QVERIFY(page->validatePage());
    // The doubled field without offset: half the scale, no offset.
    QVERIFY(std::fabs(page->GetCompassMatrix()->GetValues()[3] - firstScale / 2.0) < 1e-9);
    // Columns 6 to 8 carry no offset; a matrix left from the first fit would still show about 20
    // here.
    QVERIFY(std::fabs(page->GetCompassMatrix()->GetValues()[0]) < 1e-6);
}

// A missing compass sample is left out of the fit, and the page says how
// many rows were; the corrected columns have no value on those rows only.
void TestEllipsePages::fitLeavesOutRowsWithoutAValue()
{
    auto data = CompassData();
    // Six different rows, with the row modulo 3 choosing the axis that loses its value: 0 and 102
    // lose x, 100 loses y, and 101, 377 and 599 lose z. The first and last row and a run of three
    // neighbours are among them.
    const int missing[] = {0, 100, 101, 102, 377, kCompassRows - 1};
    for (int row : missing) {
        // SetColumnValues() is given a whole column, so the current one is copied and changed in
        // one place. Copying from the data set each time keeps earlier gaps: the x column read for
        // row 102 already has its NaN at row 0.
        std::vector<double> values(data->GetColumnData(row % 3), data->GetColumnData(row % 3) + kCompassRows);
        values[size_t(row)] = std::nan("");
        QVERIFY(data->SetColumnValues(row % 3, values.data(), kCompassRows));
    }
    BreltWizard wizard(data.get(), nullptr);
    EllipseCompassCorrectionPage* page = CompassPage(wizard);
    // Told on the page as soon as the columns are chosen, where a user
    // reads it before pressing Next (which leaves the page).
    const QString note = EllipseCompassCorrectionPage::FitNoteText(6, kCompassRows);
    QCOMPARE(page->GetFitNote()->text(), note);
    // isHidden() and not isVisible(): the wizard is never shown, so isVisible() would be false
    // whatever the page decided.
    QVERIFY(!page->GetFitNote()->isHidden());
    QVERIFY(note.contains(QString("6 of %1 rows lack a compass value").arg(kCompassRows)));
    // Columns without a gap: nothing to tell.
    page->GetCompassBox(0)->setCurrentIndex(3);
    page->GetCompassBox(1)->setCurrentIndex(4);
    page->GetCompassBox(2)->setCurrentIndex(5);
    // The accelerometer columns repeat a single point, which determines no ellipsoid, yet the note
    // stays hidden because it speaks of gaps alone.
    QVERIFY(page->GetFitNote()->isHidden());
    for (int axis = 0; axis < 3; ++axis)
        page->GetCompassBox(axis)->setCurrentIndex(axis);
    QCOMPARE(page->GetFitNote()->text(), note);
    QVERIFY(page->validatePage());
    // Neither the gaps nor passing through the accelerometer columns may raise an error message.
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(page->GetFitNote()->text(), note);
    QVERIFY(!page->GetFitNote()->isHidden());
    // The offset is the clean data's, to the fit's precision.
    for (int k = 0; k < 3; ++k)
        QVERIFY(std::fabs(page->GetCompassMatrix()->GetValues()[k] - kOffset[k]) < 1e-6);
    for (int i = 0; i < kCompassRows; ++i) {
        // Checked for all rows, so a NaN that spread to a neighbour or a gap that was filled in
        // would both be found. The row number is printed on failure.
        const bool lacks = std::find(std::begin(missing), std::end(missing), i) != std::end(missing);
        const double length = Length(*data, "ErrorCor", i);
        QVERIFY2(lacks ? std::isnan(length) : std::fabs(length - 1.0) < 1e-12, qPrintable(QString::number(i)));
    }
}

void TestEllipsePages::typedMatrixIsKept()
{
    auto data = CompassData();
    BreltWizard wizard(data.get(), nullptr);
    EllipseCompassCorrectionPage* page = CompassPage(wizard);
    QString title;
    // The handler stands in for the user: it gets the dialog the page opens, fills in the matrix
    // and returns the result code. The title is captured by reference so it can be checked after
    // the dialog is gone.
    ModalSeam::PushDialogHandler([&title](QDialog* dialog) {
        auto* matrix = qobject_cast<CompassMatrixDialog*>(dialog);
        title = dialog->windowTitle();
        // Three offsets first, then the identity row by row.
        const double identity[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
        matrix->SetCompassMatrix(identity);
        return int(QDialog::Accepted);
    });
    page->importCompassMatrix();
    // "View Matrix" shows the page's correction: nothing is imported.
    QCOMPARE(title, QString("Compass Correction"));
    QCOMPARE(page->GetCompassMatrix()->GetValues()[3], 1.0);
    page->GetCompassBox(0)->setCurrentIndex(6); // no refit over the user's matrix
    // Back to the first column, so that the check of row 3 below still compares with columns 0 to
    // 2.
    page->GetCompassBox(0)->setCurrentIndex(0);
    QVERIFY(page->validatePage());
    // A refit would have put an offset near 20 here.
    QCOMPARE(page->GetCompassMatrix()->GetValues()[0], 0.0);
    // Identity, no bias: the raw compass vectors at unit length.
    const double length =
        std::sqrt(data->GetValue(3, 0) * data->GetValue(3, 0) + data->GetValue(3, 1) * data->GetValue(3, 1)
                  + data->GetValue(3, 2) * data->GetValue(3, 2));
    QCOMPARE(data->GetValue(3, data->GetAttributeIndex("Comp_X_ErrorCor")), data->GetValue(3, 0) / length);
    // Cancel keeps the matrix.
    ModalSeam::PushDialogHandler([](QDialog*) { return int(QDialog::Rejected); });
    // The handler returns Rejected, so the page must leave its matrix as the first dialog set it.
    page->importCompassMatrix();
    QCOMPARE(page->GetCompassMatrix()->GetValues()[3], 1.0);
}

void TestEllipsePages::matrixFileRoundTripAndErrors()
{
    auto data = CompassData();
    BreltWizard wizard(data.get(), nullptr);
    EllipseCompassCorrectionPage* page = CompassPage(wizard);
    QTemporaryDir dir;
    const QString file = dir.filePath("matrix.csv");
    ModalSeam::PushAnswer(file);
    // No computeMatrix() call comes before this and the page's matrix is dereferenced right after,
    // so the export has to make the fit itself. exportCompassPostValues() differs: without a
    // matrix it does nothing.
    page->exportMatrixFile();
    // Twelve values at three per line make four lines, the last one ended by a newline too.
    QCOMPARE(TestSupport::ReadFile(file).count('\n'), 4);
    // A copy, because the imports below may replace the matrix the page's pointer leads to.
    CompassMatrix fitted = *page->GetCompassMatrix();

    // A malformed file: a clear message, the matrix unchanged.
    const QString bad = TestSupport::WriteFile(dir.filePath("bad.csv"), "1, 0, 0\n1,2\n0, 0, 1\n0, 0, 0\n");
    // The second line holds two elements, which is what the expected message refers to.
    ModalSeam::PushAnswer(bad);
    page->importMatrixFile();
    QCOMPARE(ModalSeam::AskedQuestions().last().title, QString("Error"));
    QCOMPARE(ModalSeam::AskedQuestions().last().text, QString("3 elements are required per row."));
    QCOMPARE(page->GetCompassMatrix()->GetValues()[4], fitted.GetValues()[4]);
    ModalSeam::PushAnswer(dir.filePath("missing.csv"));
    page->importMatrixFile();
    QCOMPARE(ModalSeam::AskedQuestions().last().title, QString("File Error"));

    // The exported file reads back to six digits.
    ModalSeam::PushAnswer(file);
    page->importMatrixFile();
    // The file keeps six significant digits, so the expected value is the fitted one rounded the
    // same way: 0.02105263 would come back as 0.0210526. Comparing with the unrounded value would
    // fail.
    for (int i = 0; i < 12; ++i)
        QCOMPARE(page->GetCompassMatrix()->GetValues()[i], QString::number(fitted.GetValues()[i], 'g', 6).toDouble());
    // An export into a missing folder says so.
    ModalSeam::PushAnswer(dir.filePath("no/folder/m.csv"));
    page->exportMatrixFile();
    QCOMPARE(ModalSeam::AskedQuestions().last().title, QString("File Error"));
}

void TestEllipsePages::compassValueExports()
{
    auto data = CompassData();
    BreltWizard wizard(data.get(), nullptr);
    EllipseCompassCorrectionPage* page = CompassPage(wizard);
    // Corrected values need a matrix first: nothing is asked without one.
    page->exportCompassPostValues();
    // An empty list shows that the export stopped before asking for a file name.
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    QTemporaryDir dir;
    ModalSeam::PushAnswer(dir.filePath("raw.txt"));
    page->exportCompassValues();
    const QList<QByteArray> raw = TestSupport::ReadFile(dir.filePath("raw.txt")).split('\n');
    // The text ends with a newline, so split() adds one empty part after the 600 rows.
    QCOMPARE(raw.size(), kCompassRows + 1);
    // Each value as the data holds it: its text reads back as the same number.
    const QList<QByteArray> values = raw[0].split('\t');
    QCOMPARE(values.size(), 3);
    for (int j = 0; j < 3; ++j)
        QCOMPARE(values[j].toDouble(), data->GetValue(0, j));
    // From here on there is a matrix, and the same export that did nothing above asks for its
    // file.
    QVERIFY(page->computeMatrix());
    ModalSeam::PushAnswer(dir.filePath("corrected.txt"));
    page->exportCompassPostValues();
    const QList<QByteArray> corrected = TestSupport::ReadFile(dir.filePath("corrected.txt")).split('\n');
    QCOMPARE(corrected.size(), kCompassRows + 1);
    const QList<QByteArray> first = corrected[0].split('\t');
    double length = 0.0;
    for (const QByteArray& part : first)
        length += part.toDouble() * part.toDouble();
    // The exported vectors have unit length like the stored columns; the wider tolerance leaves
    // room for the rounding of the text.
    QVERIFY(std::fabs(std::sqrt(length) - 1.0) < 1e-5);
    ModalSeam::PushAnswer(dir.filePath("no/folder/c.txt"));
    page->exportCompassPostValues();
    // A failed value export is reported through ErrorReporter, whereas the matrix export above
    // raises a question through ModalSeam.
    QCOMPARE(ErrorReporter::Last().first, QString("Error writing file"));
}

void TestEllipsePages::dialogReadsFields()
{
    CompassMatrixDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("Import Compass Matrix"));
    // A scale near 1 is shown as "1.002": the dialog's own text reads back
    // as the value it shows, not as a grouped 1002.
    const double values[12] = {1.23456789, 2, 3, 1.002, 5, 6, 7, 8, 9, 10, 11, 12};
    dialog.SetCompassMatrix(values);
    // Fields show six significant digits, and reading the dialog goes by the text. That is why
    // 1.23457 and not 1.23456789 is expected from GetCompassMatrix() below.
    QCOMPARE(dialog.GetField(0)->text(), QString("1.23457"));
    QCOMPARE(dialog.GetField(3)->text(), QString("1.002"));
    // Fields 0 to 2 are the offset, so field 5 is element 5 - 3 = 2 of the matrix: row 1, column
    // 3, as the refusal message names it.
    dialog.GetField(5)->clear();
    dialog.GetField(6)->setText("1,5");
    // The caller owns the matrix the dialog returns, unlike the pointer from the page.
    std::unique_ptr<CompassMatrix> read(dialog.GetCompassMatrix());
    QCOMPARE(read->GetValues()[0], 1.23457);
    QVERIFY(std::isnan(read->GetValues()[5])); // no number, never 0
    QCOMPARE(read->GetValues()[6], 1.5);       // a decimal comma
    QCOMPARE(read->GetValues()[11], 12.0);
    QCOMPARE(read->GetValues()[3], 1.002);
    // "Accept" refuses the empty field with the reason.
    dialog.accept();
    QVERIFY(dialog.result() != QDialog::Accepted);
    QCOMPARE(ErrorReporter::Last().second, QString("Invalid A row 1, column 3 \"\": nothing is typed."));
    // A typed 0 is a value, whereas an empty field is not, so the same dialog can now be accepted.
    dialog.GetField(5)->setText("0");
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestEllipsePages::headingFromLevelledCompass_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("heading");
    // The expected headings agree with atan2(y, x) in degrees: x = 0, y = 1 gives 90.
    QTest::newRow("east") << 0.0 << 1.0 << 90.0;
    // The half turn has to come out as +180, not -180.
    QTest::newRow("back") << -1.0 << 0.0 << 180.0;
    // QCOMPARE compares doubles relatively, so an expected 0 would fail on the smallest rounding
    // error. The test therefore adds 1 to both sides.
    QTest::newRow("ahead") << 1.0 << 0.0 << 0.0;
}

void TestEllipsePages::headingFromLevelledCompass()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, heading);
    const int n = 30;
    // The corrected compass columns are supplied directly, so the correction page is not needed.
    // All rows are alike and the tag is level, which makes one heading right for the whole column.
    auto data = TestSupport::MakeColumnDataSet(
        {"Acc_X_Cor", "Acc_Y_Cor", "Acc_Z_Cor", "Comp_X_ErrorCor", "Comp_Y_ErrorCor", "Comp_Z_ErrorCor"},
        {std::vector<double>(n, 0.0), std::vector<double>(n, 0.0), std::vector<double>(n, 1.0),
         std::vector<double>(n, x), std::vector<double>(n, y), std::vector<double>(n, 0.0)});
    BreltWizard wizard(data.get(), nullptr);
    auto* page = qobject_cast<EllipsePitchRollPage*>(wizard.page(7));
    page->initializePage();
    page->GetWindowBox()->setValue(10);
    page->computePitchRoll();
    QVERIFY(page->validatePage());
    const int column = data->GetAttributeIndex("Head_Yaw_Angle");
    // The heading is appended after the six input columns.
    QCOMPARE(column, 6);
    // Rows within half a window of the ends have no pitch and roll (0): the
    // same heading there.
    for (int i = 0; i < n; ++i)
        QCOMPARE(data->GetValue(i, column) + 1.0, heading + 1.0);
    // Pressing Next again reuses the heading column, so the count stays at 7.
    QVERIFY(page->validatePage());
    QCOMPARE(data->GetAttributeCount(), 7);
}

void TestEllipsePages::pitchRollRefusals()
{
    auto data = TestSupport::MakeColumnDataSet(
        {"Acc_X_Cor", "Acc_Y_Cor", "Acc_Z_Cor"},
        {std::vector<double>(20, 0.0), std::vector<double>(20, 0.0), std::vector<double>(20, 1.0)});
    BreltWizard wizard(data.get(), nullptr);
    auto* page = qobject_cast<EllipsePitchRollPage*>(wizard.page(7));
    page->initializePage();
    // The first refusal: nothing has been computed yet.
    QVERIFY(!page->validatePage());
    QCOMPARE(ErrorReporter::Last().second, QString("Error - Pitch and Roll not set."));
    page->computePitchRoll();
    QVERIFY(!page->validatePage());
    // With pitch and roll present, the next obstacle is the lack of corrected compass columns, and
    // the message has to name one.
    QVERIFY(ErrorReporter::Last().second.contains("Comp_X_ErrorCor"));
    // Neither refusal may leave a half-made column behind.
    QCOMPARE(data->GetAttributeCount(), 3);
}

void TestEllipsePages::headingPageChangesNoData()
{
    auto data = TestSupport::MakeColumnDataSet({"Head_Yaw_Angle"}, {{170, -170, 0}});
    BreltWizard wizard(data.get(), nullptr);
    auto* page = qobject_cast<EllipseHeadingPage*>(wizard.page(8));
    page->initializePage();
    const quint64 revision = data->GetRevision();
    page->GetDeclinationBox()->setValue(20);
    // Adjusting on the page is a preview: the revision and the stored 170 must both stay as they
    // were.
    page->adjustHeadingDeclination();
    QCOMPARE(data->GetRevision(), revision);
    QCOMPARE(data->GetValue(0, 0), 170.0);
    // Checked last, since leaving the page with a declination set writes the turned heading into
    // the data.
    QVERIFY(page->validatePage());
}

// Next writes the heading turned by the declination (east positive comes
// off the heading: the track's bearing is 180 - heading), from the heading
// as it was on entry, however often Next is pressed; 0 writes nothing.
void TestEllipsePages::headingPageNextTurnsTheHeadingOnce()
{
    auto data = TestSupport::MakeColumnDataSet({"Head_Yaw_Angle", "Other"}, {{170, -170, 0}, {1, 2, 3}});
    BreltWizard wizard(data.get(), nullptr);
    auto* page = qobject_cast<EllipseHeadingPage*>(wizard.page(8));
    page->initializePage();
    // Taken after initializePage(), so the comparison covers validatePage() with the declination
    // still at 0.
    const quint64 revision = data->GetRevision();
    QVERIFY(page->validatePage());
    QCOMPARE(data->GetRevision(), revision);
    page->GetDeclinationBox()->setValue(15);
    // The second pass shows that the turn starts from the heading on entry. Turning the stored
    // values again would give 140, 160 and -30.
    for (int pass = 0; pass < 2; ++pass) {
        QVERIFY(page->validatePage());
        // Written where it stands.
        const int column = data->GetAttributeIndex("Head_Yaw_Angle");
        // The column keeps its index before "Other" and is not removed and appended at the end.
        QCOMPARE(column, 0);
        QCOMPARE(data->GetAttributeCount(), 2);
        QCOMPARE(page->GetHeadingBox()->currentText(), QString("Head_Yaw_Angle"));
        QCOMPARE(data->GetValue(0, column), 155.0);
        // -170 - 15 is -185, which wraps by a full turn to 175.
        QCOMPARE(data->GetValue(1, column), 175.0);
        QCOMPARE(data->GetValue(2, column), -15.0);
    }
    // Going back to 0 after 15 has to restore the 170 found on entry, not leave the turned 155 in
    // place.
    page->GetDeclinationBox()->setValue(0);
    QVERIFY(page->validatePage());
    QCOMPARE(data->GetValue(0, data->GetAttributeIndex("Head_Yaw_Angle")), 170.0);
}

void TestEllipsePages::typedCorrectionGivesTheHeading()
{
    const int n = 50;
    auto data = TestSupport::MakeColumnDataSet(
        {"Acc_X_Cor", "Acc_Y_Cor", "Acc_Z_Cor", "Comp_X_Cor", "Comp_Y_Cor", "Comp_Z_Cor"},
        {std::vector<double>(n, 0.0), std::vector<double>(n, 0.0), std::vector<double>(n, 1.0),
         std::vector<double>(n, 12.0), std::vector<double>(n, 25.0), std::vector<double>(n, -3.0)});
    BreltWizard wizard(data.get(), nullptr);
    // Reached from the advanced steps.
    wizard.restart();
    auto* steps = qobject_cast<AnalysisStepsWizardPage*>(wizard.currentPage());
    steps->GetAdvancedBox()->setChecked(true);
    steps->GetChoice("Alignment")->setChecked(false);
    steps->GetChoice("Compass Error Input")->setChecked(true);
    steps->GetChoice("Constant Speed")->setChecked(true);
    wizard.next();
    QCOMPARE(wizard.currentId(), 25);
    auto* page = qobject_cast<CompassErrorInputPage*>(wizard.currentPage());
    QCOMPARE(page->GetCompassBox(1)->currentText(), QString("Comp_Y_Cor"));
    // Empty fields are no correction: refused with the reason, nothing written.
    QVERIFY(!page->validatePage());
    QCOMPARE(ErrorReporter::Last().second, QString("Invalid B X \"\": nothing is typed."));
    // An index of -1 means that there is no such column.
    QCOMPARE(data->GetAttributeIndex("Head_Yaw_Angle"), -1);
    // Bias (12, 0, -3) and the identity: (0, 25, 0) points at 90 degrees.
    const QStringList values = {"12", "0", "-3", "1", "0", "0", "0", "1", "0", "0", "0", "1"};
    for (int i = 0; i < 12; ++i)
        page->GetField(i)->setText(values[i]);
    // Leaving this page does the whole chain at once, from correction through pitch and roll to
    // the heading; no separate compute call is needed.
    wizard.next();
    QCOMPARE(wizard.currentId(), 16);
    QCOMPARE(data->GetAttributeNames()->count("Head_Yaw_Angle"), 1);
    for (int i = 0; i < n; ++i)
        QCOMPARE(data->GetValue(i, data->GetAttributeIndex("Head_Yaw_Angle")), 90.0);

    // Without the aligned accelerometer the page refuses.
    auto bare = TestSupport::MakeColumnDataSet({"Comp_X_Cor", "Comp_Y_Cor", "Comp_Z_Cor"}, {{1}, {2}, {3}});
    BreltWizard other(bare.get(), nullptr);
    auto* refusing = qobject_cast<CompassErrorInputPage*>(other.page(25));
    refusing->initializePage();
    QVERIFY(!refusing->validatePage());
    // The compass columns alone are not enough, since levelling needs the accelerometer; the
    // message names the first column that is lacking.
    QVERIFY(ErrorReporter::Last().second.contains("Acc_X_Cor"));
    QCOMPARE(bare->GetAttributeCount(), 3);
}

// The .moc included below holds the meta-object code of the Q_OBJECT class. As the class is
// declared in a .cpp, the code has to be included here or linking fails.
KELVORA_TEST_MAIN(TestEllipsePages)
#include "tst_ellipsepages.moc"
