/*
 * Drives the dead reckoning wizard through its pages over small made-up recordings and checks what
 * ends up in the data set, in the exported file and in the messages shown. Some tests walk the
 * wizard with restart() and next(), while others fetch one page by its number and call
 * initializePage() and its step methods directly. The data set is shared between test and wizard,
 * so columns written on one page are choices on the next and can be compared with a second,
 * untouched RunData(). Dialog answers are queued in ModalSeam before the call that asks for them,
 * and errors are read back from ErrorReporter. Both keep state between calls, so init() resets
 * them before each test.
 */
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/Wizard/DataImport/alignmentcorrectionpage.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/constantspeedpage.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/exportwizardpage.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/vedbawizardpage.h"
#include "DeadReckoningWizard/Wizard/analysisstepswizardpage.h"
#include "DeadReckoningWizard/Wizard/breltwizard.h"
#include "DeadReckoningWizard/Wizard/drlongstep.h"
#include "DeadReckoningWizard/Wizard/navigationwidget.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "LabelHandler/labelinstance.h"
#include "Visualizers/TimeIntensityGraph/Widgets/lineplotwidget.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"
#include "hardvalues.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Twelve rows with window 4 leave rows 2 to 9 with a full window, enough to tell computed values
// from the zeros at both ends.
const int kRunRows = 12;

// A small logger recording: the six sensor columns and a pressure column
// (more than six columns, so the alignment page starts on columns 0..5).
// Integer values keep every sum exact.
std::unique_ptr<DataSet> RunData(int rows = kRunRows)
{
    // Seven columns, each with a different pattern, so that a swapped or negated axis shows up.
    // Row 2, for example, holds Acc (2, 2, 8), Comp (22, -2, 0) and Pressure 1000.5. Acc_X repeats
    // every five rows and sums to 0 over them.
    std::vector<std::vector<double>> columns(7, std::vector<double>(size_t(rows)));
    for (int i = 0; i < rows; ++i) {
        columns[0][size_t(i)] = double((i * 7) % 5 - 2);
        columns[1][size_t(i)] = double((i * 3) % 4);
        columns[2][size_t(i)] = double(10 - (i % 3));
        columns[3][size_t(i)] = double(20 + i);
        columns[4][size_t(i)] = double(-i);
        columns[5][size_t(i)] = double(i % 2);
        columns[6][size_t(i)] = 1000.5;
    }
    auto data = TestSupport::MakeColumnDataSet({"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "Pressure"},
                                               std::move(columns));
    data->SetSamplingRate(2); // window 4: five rows around each
    return data;
}

// VeDBA of three columns as the page's engine defines it: the vector minus
// its mean over the 2 * (w / 2) + 1 rows around it, 0 near both ends.
std::vector<double> ExpectedVeDBA(const DataSet& data, int ax, int ay, int az, int window)
{
    // Integer division makes the window symmetric: 4 and 5 both give half = 2 and so five rows.
    // The first and last half rows keep the 0.0 they start with, because their window would reach
    // outside the data.
    const int n = data.GetItemCount(), half = window / 2;
    std::vector<double> out(size_t(n), 0.0);
    for (int i = half; i < n - half; ++i) {
        // Worked row 2 of RunData() on columns 0, 1, 2 with window 4: the means over rows 0 to 4
        // are 0, 1.2 and 9.2, the differences 2, 0.8 and -1.2, and the result is sqrt(6.08), about
        // 2.466.
        double m[3] = {0, 0, 0};
        const int axes[3] = {ax, ay, az};
        for (int k = 0; k < 3; ++k) {
            for (int j = i - half; j <= i + half; ++j)
                m[k] += data.GetValue(j, axes[k]);
            m[k] /= double(2 * half + 1);
        }
        const double dx = data.GetValue(i, ax) - m[0], dy = data.GetValue(i, ay) - m[1],
                     dz = data.GetValue(i, az) - m[2];
        out[size_t(i)] = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return out;
}

// Looks the column up by name at each call, so it stays right when columns are added or removed.
// The column has to exist: an absent name gives index -1.
double Value(const DataSet& data, const QString& column, int row)
{
    return data.GetValue(row, data.GetAttributeIndex(column));
}

// Selects by text because the position of an aligned column depends on what was written before.
// QVERIFY2 returns only from this helper, so after a missing text the box keeps its old choice,
// the test is marked failed and the caller goes on.
void Choose(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
}

// Each label takes the rows of its ranges (segments owned by the caller).
BehaviorLabel* MakeLabel(const QString& name, const QList<CutSegment*>& segments)
{
    // The instances keep working on the caller's segments, so a segment has to outlive the label.
    // Tests therefore declare their CutSegment objects before the LabelCollection, which is then
    // destroyed first.
    auto* label = new BehaviorLabel();
    label->SetName(name);
    for (CutSegment* segment : segments) {
        auto* instance = new LabelInstance();
        instance->SetCutSegment(segment);
        label->AddLabelSilent(instance);
    }
    return label;
}

} // namespace

// Qt Test calls each private slot as a test, with init() before it; a slot ending in _data
// supplies the rows for the slot of the same name. Each test builds its own data set and wizard,
// so none depends on another having run. The data set is declared before the wizard that gets a
// plain pointer to it and is therefore destroyed after it.
class TestDRWizardRun : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void defaultRunWritesAlignedColumnsVeDBAAndExports();
    void constantSpeedRunWritesTheRoundedValue();
    void vedbaWindowFollowsTheSamplingRate_data();
    void vedbaWindowFollowsTheSamplingRate();
    void vedbaOverLabelledRowsOnly();
    void vedbaRefusesMissingColumns();
    void vedbaRefusesAResultOfOtherData();
    void zoomResizesThePlot();
    void alignmentPageStartsOnFirstColumnWithSixColumns();
    void alignmentPictureFollowsTheMounting();
    void alignmentGravitySignAndCaption();
    void exportPreviewReadsNoRowPastTheEnd();
    void exportFailureIsReported();
    void exportCancelledKeepsTheOldFile();
    void exportCancelKeepsTheEarlierName();
    void columnsChangedIsSignalledOncePerChange();
    void longStepsCancelledLeaveTheData();
};

void TestDRWizardRun::init()
{
    // Answers and questions left by an earlier test would otherwise be taken by the next one: a
    // stale answer would shift the queue, and tests that check the number of questions or errors
    // would count old ones.
    ModalSeam::SetTestMode(true);
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
}

void TestDRWizardRun::defaultRunWritesAlignedColumnsVeDBAAndExports()
{
    auto data = RunData();
    // An equal second recording serves as the reference, since the wizard writes into the first
    // one.
    const std::unique_ptr<DataSet> original = RunData();
    LabelCollection labels;
    BreltWizard wizard(data.get(), &labels);
    wizard.restart();
    QCOMPARE(wizard.currentId(), 2);
    wizard.next();

    // Alignment: face up, turned by 90 degrees.
    QCOMPARE(wizard.currentId(), 17);
    auto* alignment = qobject_cast<AlignmentCorrectionPage*>(wizard.currentPage());
    // Seven columns let the boxes start on 0 to 5, so the six sensor columns are already chosen
    // and only the orientation has to be set.
    for (int axis = 0; axis < 6; ++axis)
        QCOMPARE(alignment->GetColumnBox(axis)->currentIndex(), axis);
    alignment->GetOrientationBox()->setCurrentIndex(1);
    wizard.next();

    // VeDBA on the aligned accelerometer; Next is refused until computed.
    QCOMPARE(wizard.currentId(), 15);
    auto* vedba = qobject_cast<VedbaWizardPage*>(wizard.currentPage());
    QCOMPARE(vedba->GetWindowBox()->value(), 4);
    // Next runs the page's check, which refuses without a result: the page number stays 15 and one
    // error is recorded. That error is counted again after the export.
    wizard.next();
    QCOMPARE(wizard.currentId(), 15);
    QCOMPARE(ErrorReporter::Last().second, QString("Error - VeDBA must be computed before continuing."));
    // The boxes start on the raw columns, so the aligned ones are picked by name. They can be
    // offered because leaving the alignment page has already written them.
    Choose(vedba->GetAxisBox(0), "Acc_X_Cor");
    Choose(vedba->GetAxisBox(1), "Acc_Y_Cor");
    Choose(vedba->GetAxisBox(2), "Acc_Z_Cor");
    QTest::mouseClick(vedba->GetComputeButton(), Qt::LeftButton);
    QVERIFY(vedba->GetResult());
    wizard.next();

    // The columns, in the order the steps wrote them.
    QCOMPARE(wizard.currentId(), 14);
    QCOMPARE(*data->GetAttributeNames(),
             (QStringList{"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "Pressure", "Acc_X_Cor", "Acc_Y_Cor",
                          "Acc_Z_Cor", "Comp_X_Cor", "Comp_Y_Cor", "Comp_Z_Cor", "VeDBA"}));
    // Turning by 90 degrees maps (x, y, z) to (y, -x, z) for both sensors. Row 2 goes from Acc (2,
    // 2, 8) to (2, -2, 8) and from Comp (22, -2, 0) to (-2, -22, 0).
    for (int i = 0; i < kRunRows; ++i) {
        QCOMPARE(Value(*data, "Acc_X_Cor", i), Value(*original, "Acc_Y", i));
        QCOMPARE(Value(*data, "Acc_Y_Cor", i), -Value(*original, "Acc_X", i));
        QCOMPARE(Value(*data, "Acc_Z_Cor", i), Value(*original, "Acc_Z", i));
        QCOMPARE(Value(*data, "Comp_X_Cor", i), Value(*original, "Comp_Y", i));
        QCOMPARE(Value(*data, "Comp_Y_Cor", i), -Value(*original, "Comp_X", i));
        QCOMPARE(Value(*data, "Comp_Z_Cor", i), Value(*original, "Comp_Z", i));
    }
    // Columns 7, 8 and 9 are the aligned accelerometer: seven imported columns come first, then
    // the six aligned ones, which puts VeDBA at 13.
    const std::vector<double> expected = ExpectedVeDBA(*data, 7, 8, 9, 4);
    QCOMPARE(Value(*data, "VeDBA", 0), 0.0);
    QCOMPARE(Value(*data, "VeDBA", kRunRows - 1), 0.0);
    int nonZero = 0;
    for (int i = 0; i < kRunRows; ++i) {
        QCOMPARE(Value(*data, "VeDBA", i), expected[size_t(i)]);
        nonZero += expected[size_t(i)] != 0.0;
    }
    // Guards the comparison above against passing on zeros alone; at most the eight rows 2 to 9
    // can be non-zero.
    QVERIFY(nonZero > 4);
    // The maximum the data set reports has to belong to the values just written, not only the
    // values themselves.
    QCOMPARE(data->GetMaxValue(13), *std::max_element(expected.begin(), expected.end()));

    // The panel shows the run, the arrow on the export page.
    NavigationWidget* panel = wizard.GetNavigation();
    QCOMPARE(panel->GetGroups(), (QList<int>{1, 5, 7}));
    QCOMPARE(panel->GetCurrentPage(), 14);

    // Export: preview and file.
    auto* exportPage = qobject_cast<ExportWizardPage*>(wizard.currentPage());
    QCOMPARE(exportPage->GetPreview()->columnCount(), 14);
    QCOMPARE(exportPage->GetPreview()->rowCount(), kRunRows);
    QCOMPARE(exportPage->GetPreview()->horizontalHeaderItem(13)->text(), QString("VeDBA"));
    QCOMPARE(exportPage->GetPreview()->item(0, 6)->text(), QString("1000.5"));
    QVERIFY(!(exportPage->GetPreview()->item(0, 6)->flags() & Qt::ItemIsEditable));
    QTemporaryDir dir;
    const QString file = dir.filePath("run.csv");
    // Answers are taken in the order they are pushed: the path goes to the file chooser, the Ok
    // below to the message that follows a successful export.
    ModalSeam::PushAnswer(file);
    exportPage->locateFile();
    QCOMPARE(exportPage->GetFileField()->text(), file);
    ModalSeam::PushAnswer(int(QMessageBox::Ok));
    QTest::mouseClick(exportPage->GetExportButton(), Qt::LeftButton);
    QVERIFY(ErrorReporter::Shown().size() == 1); // only the refused Next
    const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
    QCOMPARE(asked.last().title, QString("Success"));
    QCOMPARE(asked.last().text, QString("File exported successfully"));

    // The file reads back equal to the data set.
    const QStringList lines = QString::fromUtf8(TestSupport::ReadFile(file)).split('\n', Qt::SkipEmptyParts);
    // One header line and one line per row, thirteen here; the empty part after a final line break
    // is skipped by the split.
    QCOMPARE(lines.size(), kRunRows + 1);
    QCOMPARE(lines[0], data->GetAttributeNames()->join(','));
    for (int i = 0; i < kRunRows; ++i) {
        const QStringList fields = lines[i + 1].split(',');
        QCOMPARE(fields.size(), 14);
        for (int c = 0; c < 14; ++c) {
            // To the last bit; a value the row does not hold is an empty field.
            const double value = data->GetValue(i, c);
            // An empty string means that the field agrees; otherwise it holds the text to show on
            // failure. NaN needs its own branch because it never compares equal, not even to
            // itself.
            const QString wrong = std::isnan(value) ? (fields[c].isEmpty() ? QString() : fields[c])
                                                    : TestSupport::ReadsBackAs(fields[c], value);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
    }

    // Finish ends the run on the export page.
    QVERIFY(wizard.currentPage()->isFinalPage() || wizard.currentPage()->nextId() == -1);
    wizard.accept();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
}

void TestDRWizardRun::constantSpeedRunWritesTheRoundedValue()
{
    auto data = RunData();
    // An imported column of the same name, which the user lets the step
    // write over: written where it stands, the last column.
    data->AddAttributeColumn("Constant_Speed", Other, std::vector<double>(kRunRows, 9.0));
    BreltWizard wizard(data.get(), nullptr);
    wizard.restart();
    auto* steps = qobject_cast<AnalysisStepsWizardPage*>(wizard.currentPage());
    // With these two choices the run goes from the steps page to 16 and then straight to 14,
    // without the alignment or VeDBA page.
    steps->GetChoice("Alignment")->setChecked(false);
    steps->GetChoice("Constant Speed")->setChecked(true);
    wizard.next();
    QCOMPARE(wizard.currentId(), 16);
    auto* speed = qobject_cast<ConstantSpeed*>(wizard.currentPage());
    QCOMPARE(speed->GetSpeedBox()->value(), 0.0);
    QCOMPARE(speed->GetSpeedBox()->maximum(), 99.99);
    // The box keeps two decimals, so 1.234 becomes 1.23 on entry, and that rounded value is what
    // the column must hold.
    speed->GetSpeedBox()->setValue(1.234);
    // Queued before next(), because the question about replacing the column is asked while Next is
    // being handled.
    ModalSeam::PushAnswer(int(QMessageBox::Yes));
    wizard.next();
    QCOMPARE(ModalSeam::AskedQuestions().last().title, QString("Replace Columns"));
    QCOMPARE(wizard.currentId(), 14);
    // Seven imported columns plus the one that was already there: replacing neither adds a second
    // column nor moves the first from index 7.
    QCOMPARE(data->GetAttributeCount(), 8);
    QCOMPARE(data->GetAttributeNames()->count("Constant_Speed"), 1);
    QCOMPARE(data->GetAttributeName(7), QString("Constant_Speed"));
    for (int i = 0; i < kRunRows; ++i)
        QCOMPARE(data->GetValue(i, 7), 1.23);
}

void TestDRWizardRun::vedbaWindowFollowsTheSamplingRate_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("window");
    // The rows fit twice the sampling rate held between 2 and 500: 40 gives 80, 300 would give 600
    // but stops at 500, and 0 is raised to 2.
    QTest::newRow("40 Hz") << 40 << 80;
    QTest::newRow("300 Hz") << 300 << 500;
    QTest::newRow("no rate") << 0 << 2;
}

void TestDRWizardRun::vedbaWindowFollowsTheSamplingRate()
{
    QFETCH(int, rate);
    QFETCH(int, window);
    auto data = RunData();
    data->SetSamplingRate(rate);
    BreltWizard wizard(data.get(), nullptr);
    // The page is fetched by number and initialized by hand, so the window is checked without
    // walking the wizard. The rate has to be set before initializePage(), which derives the window
    // from it.
    auto* page = qobject_cast<VedbaWizardPage*>(wizard.page(15));
    page->initializePage();
    QCOMPARE(page->GetWindowBox()->value(), window);
    QCOMPARE(page->GetWindowBox()->minimum(), VedbaWizardPage::kMinimumWindow);
    QCOMPARE(page->GetAxisBox(2)->currentIndex(), 2);
}

void TestDRWizardRun::vedbaOverLabelledRowsOnly()
{
    auto data = RunData(20);
    // A segment covers its start row but not its end row: 3 to 7 for the first and 14 to 17 for
    // the second.
    CutSegment first(3, 8), second(14, 18);
    LabelCollection labels;
    labels.AddBehaviorLabel("walk", MakeLabel("walk", {&first}));
    labels.AddBehaviorLabel("rest", MakeLabel("rest", {&second}));
    BreltWizard wizard(data.get(), &labels);
    auto* page = qobject_cast<VedbaWizardPage*>(wizard.page(15));
    page->initializePage();
    QVERIFY(page->GetLabelBox("walk") && page->GetLabelBox("rest"));
    QVERIFY(page->GetLabelBox("walk")->isChecked());
    page->GetBehaviorBox()->setChecked(true);
    // Rows 14 to 17 belong to the unticked label and must stay 0, although a full window exists
    // for them.
    page->GetLabelBox("rest")->setChecked(false);
    page->computeVeDBA();
    // The label decides which rows get a value, not which rows enter the mean. Row 3 is averaged
    // over rows 1 to 5, though 1 and 2 carry no label.
    const std::vector<double> all = ExpectedVeDBA(*data, 0, 1, 2, 4);
    for (int i = 0; i < 20; ++i)
        QCOMPARE(page->GetResult()[i], (i >= 3 && i < 8) ? all[size_t(i)] : 0.0);

    // No label ticked: every row 0, and Next writes that column.
    page->GetLabelBox("walk")->setChecked(false);
    page->computeVeDBA();
    for (int i = 0; i < 20; ++i)
        QCOMPARE(page->GetResult()[i], 0.0);
    // A column of zeros is a valid result, unlike no result at all, which the page refuses.
    QVERIFY(page->validatePage());
    QCOMPARE(Value(*data, "VeDBA", 5), 0.0);

    // A label removed in the main window is not read any more.
    BehaviorLabel* walk = labels.FindBehaviorLabel("walk");
    // The page still shows a ticked box for a label that is about to be deleted. Computing must go
    // by what the collection holds now, or it would read freed memory; row 5, once in the label,
    // becomes 0.
    page->GetLabelBox("walk")->setChecked(true);
    labels.RemoveBehaviorLabel(walk);
    delete walk;
    page->computeVeDBA();
    QCOMPARE(page->GetResult()[5], 0.0);
    // Entering the page again rebuilds the label boxes, and the box of the removed label is gone.
    page->initializePage();
    QVERIFY(!page->GetLabelBox("walk"));
}

void TestDRWizardRun::vedbaRefusesMissingColumns()
{
    auto data = TestSupport::MakeColumnDataSet({"a", "b"}, {{1, 2, 3}, {4, 5, 6}});
    BreltWizard wizard(data.get(), nullptr);
    auto* page = qobject_cast<VedbaWizardPage*>(wizard.page(15));
    page->initializePage();
    // There is no third column to start on, so the box has no selection and the computation is
    // refused before it reads anything.
    QCOMPARE(page->GetAxisBox(2)->currentIndex(), -1);
    page->computeVeDBA();
    QVERIFY(!page->GetResult());
    QCOMPARE(ErrorReporter::Last().second, QString("Error - Choose the three acceleration columns."));
    // The refused computation left no result, so Next is refused too and the data set keeps its
    // two columns.
    QVERIFY(!page->validatePage());
    QCOMPARE(data->GetAttributeCount(), 2);
}

void TestDRWizardRun::vedbaRefusesAResultOfOtherData()
{
    auto data = RunData();
    BreltWizard wizard(data.get(), nullptr);
    auto* page = qobject_cast<VedbaWizardPage*>(wizard.page(15));
    page->initializePage();
    // A column chosen on entry was removed before Compute.
    data->RemoveAttribute(0);
    page->computeVeDBA();
    QVERIFY(!page->GetResult());
    page->initializePage();
    page->computeVeDBA();
    QVERIFY(page->GetResult());
    // Rows appended in the meantime: the result no longer fits.
    const double row[6] = {1, 2, 3, 4, 5, 6};
    data->AppendRow(row, 6);
    QVERIFY(!page->validatePage());
    QVERIFY(ErrorReporter::Last().second.contains("Compute again"));
    QCOMPARE(data->GetAttributeIndex("VeDBA"), -1);
}

void TestDRWizardRun::zoomResizesThePlot()
{
    auto data = RunData();
    BreltWizard wizard(data.get(), nullptr);
    auto* page = qobject_cast<VedbaWizardPage*>(wizard.page(15));
    // The expected size fits (405 - 5) * 3 by 220 - 20: zoom stretches the width only. The plot is
    // resized explicitly after the area and the slider have been set.
    page->GetScrollArea()->resize(405, 220);
    page->GetZoomWidget()->GetSlider()->setValue(3);
    page->resizeLinePlot();
    QCOMPARE(page->GetPlot()->size(), QSize(1200, 200));
}

void TestDRWizardRun::alignmentPageStartsOnFirstColumnWithSixColumns()
{
    auto data = TestSupport::MakeColumnDataSet({"a", "b", "c", "d", "e", "f"}, {{1}, {2}, {3}, {4}, {5}, {6}});
    BreltWizard wizard(data.get(), nullptr);
    auto* page = qobject_cast<AlignmentCorrectionPage*>(wizard.page(17));
    page->initializePage();
    // With exactly six columns the page makes no guess, and each box starts on column 0.
    for (int axis = 0; axis < 6; ++axis)
        QCOMPARE(page->GetColumnBox(axis)->currentIndex(), 0);
    // A column replaced after entry is refused, not read under another name.
    page->GetColumnBox(5)->setCurrentIndex(5);
    data->RemoveAttribute(5);
    data->AddAttributeColumn("g", Other, {7.0});
    QVERIFY(!page->validatePage());
    QVERIFY(ErrorReporter::Last().second.startsWith("Error - "));
    QCOMPARE(data->GetAttributeCount(), 6);
    // So is one removed, whose index now lies past the last column.
    data->RemoveAttribute(5);
    // Clears the first refusal so that the next check can only be met by a new error.
    ErrorReporter::Clear();
    QVERIFY(!page->validatePage());
    QVERIFY(ErrorReporter::Last().second.startsWith("Error - "));
    QCOMPARE(data->GetAttributeCount(), 5);
}

void TestDRWizardRun::alignmentPictureFollowsTheMounting()
{
    auto data = RunData();
    BreltWizard wizard(data.get(), nullptr);
    auto* page = qobject_cast<AlignmentCorrectionPage*>(wizard.page(17));
    // Taken by value, so this copy stays comparable after the label shows another picture.
    const QPixmap up = page->GetPicture()->pixmap(Qt::ReturnByValue);
    QVERIFY2(!up.isNull(), "resources/vlCaptureUp.jpg is missing");
    QCOMPARE(up.height(), 240);
    page->GetOrientationBox()->setCurrentIndex(1);
    const QPixmap turned = page->GetPicture()->pixmap(Qt::ReturnByValue);
    QCOMPARE(turned.height(), 240);
    QVERIFY(turned.width() > up.width()); // an upright picture lies on its side
    // Back to the first orientation, so that the face is the only difference from the first
    // picture.
    page->GetOrientationBox()->setCurrentIndex(0);
    page->GetFaceBox()->setCurrentIndex(1);
    const QPixmap down = page->GetPicture()->pixmap(Qt::ReturnByValue);
    QVERIFY(!down.isNull());
    QVERIFY(down.toImage() != up.toImage());
}

// The page names the frame in words under the picture, with the axis that
// reads gravity for either sign, offers both signs of gravity and negates
// the accelerometer for "+1 g on the upward axis".
void TestDRWizardRun::alignmentGravitySignAndCaption()
{
    auto data = RunData();
    const std::unique_ptr<DataSet> original = RunData();
    BreltWizard wizard(data.get(), nullptr);
    auto* page = qobject_cast<AlignmentCorrectionPage*>(wizard.page(17));
    page->initializePage();
    QCOMPARE(page->GetGravityBox()->count(), 2);
    // Downward is the starting choice; the default run relies on it when it expects the
    // accelerometer without a change of sign.
    QCOMPARE(page->GetGravityBox()->currentText(), QString("+1 g on the downward axis"));
    QCOMPARE(page->GetCaption()->text(), QString("X points to the tail, Y points to the animal's left, Z points down "
                                                 "into the animal.\nAt rest the accelerometer reads +1 g on the "
                                                 "downward axis: Z reads +1 g."));
    // X right, Y forward, Z up, as most tags are drawn.
    page->GetFaceBox()->setCurrentIndex(1);
    page->GetOrientationBox()->setCurrentIndex(1);
    page->GetGravityBox()->setCurrentIndex(1);
    QCOMPARE(page->GetCaption()->text(), QString("X points to the animal's right, Y points to the head, Z points up."
                                                 "\nAt rest the accelerometer reads +1 g on the upward axis: Z reads "
                                                 "+1 g."));
    // The other sign names the same axis.
    page->GetGravityBox()->setCurrentIndex(0);
    QCOMPARE(page->GetCaption()->text(), QString("X points to the animal's right, Y points to the head, Z points up."
                                                 "\nAt rest the accelerometer reads +1 g on the downward axis: Z "
                                                 "points up and reads -1 g."));
    page->GetGravityBox()->setCurrentIndex(1);
    // The picture is not the caption: it lies on its side, the words do not.
    QVERIFY(page->GetPicture()->pixmap(Qt::ReturnByValue).width() > 240);
    QVERIFY(page->validatePage());
    // Only the accelerometer is negated for gravity; the compass keeps the plain rotation. Row 1
    // goes from Acc (0, 3, 9) to (3, 0, 9), while Comp (21, -1, 1) gives X 1 and Z -1. Adding 0.0
    // turns a negative zero into a plain one.
    for (int i = 0; i < kRunRows; ++i) {
        // Face down, 90 degrees: (x, y, z) -> (-y, -x, -z), then negated.
        QCOMPARE(Value(*data, "Acc_X_Cor", i) + 0.0, Value(*original, "Acc_Y", i) + 0.0);
        QCOMPARE(Value(*data, "Acc_Y_Cor", i) + 0.0, Value(*original, "Acc_X", i) + 0.0);
        QCOMPARE(Value(*data, "Acc_Z_Cor", i) + 0.0, Value(*original, "Acc_Z", i) + 0.0);
        QCOMPARE(Value(*data, "Comp_X_Cor", i) + 0.0, -Value(*original, "Comp_Y", i) + 0.0);
        QCOMPARE(Value(*data, "Comp_Z_Cor", i) + 0.0, -Value(*original, "Comp_Z", i) + 0.0);
    }
}

void TestDRWizardRun::exportPreviewReadsNoRowPastTheEnd()
{
    auto data = RunData(60);
    BreltWizard wizard(data.get(), nullptr);
    auto* page = qobject_cast<ExportWizardPage*>(wizard.page(14));
    page->initializePage();
    // Sixty rows are cut to the preview limit, while a set of three rows shows just three, so the
    // limit is never taken for the row count.
    QCOMPARE(page->GetPreview()->rowCount(), ExportWizardPage::kPreviewRows);
    auto few = RunData(3);
    BreltWizard fewWizard(few.get(), nullptr);
    auto* fewPage = qobject_cast<ExportWizardPage*>(fewWizard.page(14));
    fewPage->initializePage();
    QCOMPARE(fewPage->GetPreview()->rowCount(), 3);
    QCOMPARE(fewPage->nextId(), -1);
    // Seven integer digits need the exponent at six significant digits.
    data->AddAttributeColumn("Big", Other, std::vector<double>(60, 1234567.0));
    // The preview is filled on entry, so the page is initialized again to show the added column at
    // index 7.
    page->initializePage();
    QCOMPARE(page->GetPreview()->item(0, 7)->text(), QString("1.23457e+06"));
}

void TestDRWizardRun::exportFailureIsReported()
{
    auto data = RunData();
    BreltWizard wizard(data.get(), nullptr);
    auto* page = qobject_cast<ExportWizardPage*>(wizard.page(14));
    // Empty field: nothing happens.
    QVERIFY(!page->exportFile());
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    QTemporaryDir dir;
    // The folder does not exist, so the path is accepted by the chooser step and the failure comes
    // only when the file is written.
    ModalSeam::PushAnswer(dir.filePath("missing/folder/out.csv"));
    page->locateFile();
    QVERIFY(!page->exportFile());
    QCOMPARE(ErrorReporter::Last().first, QString("Error writing file"));
    QVERIFY(ErrorReporter::Last().second.startsWith("Error writing file: "));
    QVERIFY(ModalSeam::AskedQuestions().size() == 1); // the file chooser, no "Success"
}

// The export shows its progress with a Cancel button; Cancel leaves the
// file at the path byte for byte as it was, with no "Success" and no error.
void TestDRWizardRun::exportCancelledKeepsTheOldFile()
{
    auto data = RunData();
    BreltWizard wizard(data.get(), nullptr);
    auto* page = qobject_cast<ExportWizardPage*>(wizard.page(14));
    QTemporaryDir dir;
    const QByteArray old = "kept\n";
    const QString path = TestSupport::WriteFile(dir.filePath("kept.csv"), old);
    ModalSeam::PushAnswer(path);
    page->locateFile();
    bool cancelled = false;
    // Has to be set before exportFile(), which does not return until the export ends. The timer
    // fires when events are handled during the export, finds the visible progress dialog and
    // presses its button.
    QTimer::singleShot(0, [&cancelled] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QProgressDialog*>(widget);
            if (dialog && dialog->isVisible())
                for (QPushButton* button : dialog->findChildren<QPushButton*>())
                    if (button->text() == "Cancel") {
                        QTest::mouseClick(button, Qt::LeftButton);
                        cancelled = true;
                    }
        }
    });
    QVERIFY(!page->exportFile());
    // Without this check an export that failed for another reason, or never showed its dialog,
    // would look like a cancelled one.
    QVERIFY(cancelled);
    QCOMPARE(TestSupport::ReadFile(path), old);
    // Hidden files are listed as well, so a partly written file left beside the old one would be
    // found.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.csv"});
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1); // the file chooser, no "Success"
}

void TestDRWizardRun::exportCancelKeepsTheEarlierName()
{
    auto data = RunData();
    BreltWizard wizard(data.get(), nullptr);
    auto* page = qobject_cast<ExportWizardPage*>(wizard.page(14));
    QTemporaryDir dir;
    ModalSeam::PushAnswer(dir.filePath("first.csv"));
    page->locateFile();
    // A cancelled chooser must not empty the field: the name from the first call stays and the
    // export still writes to it.
    ModalSeam::PushCancel();
    page->locateFile();
    QCOMPARE(page->GetFileField()->text(), dir.filePath("first.csv"));
    QVERIFY(page->exportFile());
    QVERIFY(QFile::exists(dir.filePath("first.csv")));
}

void TestDRWizardRun::columnsChangedIsSignalledOncePerChange()
{
    auto data = RunData();
    BreltWizard wizard(data.get(), nullptr);
    // Counts signals per step, not per column: the six aligned columns give one signal together.
    QSignalSpy spy(&wizard, &BreltWizard::DataColumnsChanged);
    wizard.restart();
    wizard.next(); // to the alignment page: nothing written yet
    QCOMPARE(spy.count(), 0);
    wizard.next(); // the aligned columns
    QCOMPARE(spy.count(), 1);
    auto* vedba = qobject_cast<VedbaWizardPage*>(wizard.currentPage());
    // Computing only fills the page's result. The column is written, and the second signal sent,
    // by the Next that follows; accept() writes nothing more.
    vedba->computeVeDBA();
    wizard.next();
    QCOMPARE(spy.count(), 2);
    wizard.accept();
    QCOMPARE(spy.count(), 2);
}

// Steps over as many rows as run beside the window, their progress
// cancelled at once: each step stops, nothing is written and nothing is
// said; the page stays, and the same step then runs whole to the numbers
// of the engine.
void TestDRWizardRun::longStepsCancelledLeaveTheData()
{
    // Just above the row limit, so that the steps take the long path with a progress display.
    const int rows = DRLongStep::kBesideRows + 37;
    auto data = RunData(rows);
    const std::unique_ptr<DataSet> original = RunData(rows);
    LabelCollection labels;
    BreltWizard wizard(data.get(), &labels);
    wizard.show();
    wizard.restart();
    wizard.next();
    QCOMPARE(wizard.currentId(), 17);
    ErrorReporter::Clear();
    {
        // Cancels progress displays only while it is in scope, so the same step called after the
        // block runs to its end. The count of 1 shows that a display did appear.
        TestSupport::CancelEveryProgress cancel;
        wizard.next();
        QCOMPARE(cancel.Cancelled(), 1);
    }
    QCOMPARE(wizard.currentId(), 17);
    QCOMPARE(data->GetAttributeCount(), 7);
    QVERIFY(ErrorReporter::Shown().isEmpty());
    wizard.next();
    QCOMPARE(wizard.currentId(), 15);
    // Seven imported and six aligned columns; the cancelled attempt before left none of its own
    // behind.
    QCOMPARE(data->GetAttributeCount(), 13);

    auto* vedba = qobject_cast<VedbaWizardPage*>(wizard.currentPage());
    Choose(vedba->GetAxisBox(0), "Acc_X_Cor");
    Choose(vedba->GetAxisBox(1), "Acc_Y_Cor");
    Choose(vedba->GetAxisBox(2), "Acc_Z_Cor");
    {
        TestSupport::CancelEveryProgress cancel;
        QTest::mouseClick(vedba->GetComputeButton(), Qt::LeftButton);
        QCOMPARE(cancel.Cancelled(), 1);
    }
    // A cancelled computation leaves no partial result that Next could write.
    QVERIFY(!vedba->GetResult());
    QTest::mouseClick(vedba->GetComputeButton(), Qt::LeftButton);
    QVERIFY(vedba->GetResult());
    const std::vector<double> expected = ExpectedVeDBA(*data, 7, 8, 9, vedba->GetWindowBox()->value());
    // Compares a sample, every 997th row, instead of the whole long column.
    for (int i = 0; i < rows; i += 997)
        QCOMPARE(vedba->GetResult()[i], expected[size_t(i)]);
    {
        TestSupport::CancelEveryProgress cancel;
        wizard.next();
        QCOMPARE(cancel.Cancelled(), 1);
    }
    QCOMPARE(wizard.currentId(), 15);
    QCOMPARE(data->GetAttributeIndex("VeDBA"), -1);
    QVERIFY(ErrorReporter::Shown().isEmpty());

    // Cancel of the run: the set as it was.
    wizard.reject();
    QCOMPARE(*data->GetAttributeNames(), *original->GetAttributeNames());
    for (int c = 0; c < 7; ++c)
        QVERIFY(std::equal(data->GetColumnData(c), data->GetColumnData(c) + rows, original->GetColumnData(c)));
}

// The class with Q_OBJECT is defined in a .cpp file, so the code that moc generates for it is
// included below, after the class it needs to see.
KELVORA_TEST_MAIN(TestDRWizardRun)
#include "tst_drwizardrun.moc"
