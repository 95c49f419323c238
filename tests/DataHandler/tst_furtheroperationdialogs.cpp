/*
 * Drives the further operation dialogs both by themselves and through the main window's derive
 * menu. The first tests type into the fields as a user would and check that a text is read whole
 * or refused with a reason, leaving the dialog open. The later ones trigger menu entries and look
 * at the columns added, the errors reported and the status bar. Nobody sits at the screen: answers
 * or handlers are queued in ModalSeam before the action that opens a dialog, and ModalSeam records
 * the questions asked, which the tests then compare.
 */
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/Processor/Widgets/furtheroperationdialogs.h"
#include "DataHandler/Processor/dataprocessor.h"
#include "DataHandler/Widgets/intmappedaction.h"
#include "DataHandler/dataset.h"
#include "GUI/mainwindow.h"
#include "testmain.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// The first column counts the rows from 0 and the other four hold 1.0. The tests rely on the
// column order: "Speed" is 1, "Heading" is 3, and a set starts with five columns.
std::unique_ptr<DataSet> Named(int rows)
{
    // The outer vector runs over columns, not rows, as MakeColumnDataSet takes them.
    std::vector<std::vector<double>> columns(5, std::vector<double>(size_t(rows), 1.0));
    for (int i = 0; i < rows; ++i)
        columns[0][size_t(i)] = i;
    return TestSupport::MakeColumnDataSet({"Acc", "Speed", "Mag", "Heading", "Other"}, columns);
}

// Matches the exact text and returns the first button that has it, or nullptr.
QPushButton* FindButton(QWidget* parent, const QString& text)
{
    for (QPushButton* b : parent->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Takes the last action of the derive menu as the one that holds the submenu, so an entry added
// after it would break this lookup. The text must match exactly, which keeps "Compass Correction"
// apart from "Compass Correction 3D".
QAction* MoreEntry(MainWindow& w, const QString& text)
{
    QMenu* more = w.GetDeriveMenu()->actions().last()->menu();
    for (QAction* action : more->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

// The tests share no fixture: each builds its own data and dialog or main window. What does
// outlive a test is the state of ModalSeam and ErrorReporter, so it is reset, or counted
// beforehand, where a test depends on it.
class TestFurtherOperationDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and data row. Leftover answers are dropped so that a dialog cannot
    // take one meant for an earlier test. The list of asked questions is not emptied here, so
    // tests that count it call ClearAsked themselves.
    void init()
    {
        ModalSeam::SetTestMode(true);
        ModalSeam::ClearAnswers();
    }
    void gpsImportDialog();
    void deadReckoningDialog();
    void indexFieldsTakeDigitsOnly();
    void typedNumbersReadWhole_data();
    void typedNumbersReadWhole();
    void offsetsReadWhole_data();
    void offsetsReadWhole();
    void startReadsAsThePathPagesReadIt_data();
    void startReadsAsThePathPagesReadIt();
    void integerQuestionReadsTheTextWhole_data();
    void integerQuestionReadsTheTextWhole();
    void energyDialogKeepsSpinAndSliderTogether();
    void smallDialogs();
    void everyEntryRunsFromTheMenu();
    void refusedRangeIsReported();
    void gpsImportReadsEveryShapeOfFixFile_data();
    void gpsImportReadsEveryShapeOfFixFile();
};

void TestFurtherOperationDialogs::gpsImportDialog()
{
    auto data = Named(100);
    data->SetSamplingRate(25);
    GPSImportDialog dialog(data.get(), nullptr);
    QCOMPARE(dialog.windowTitle(), QString("GPS Import Dialog"));
    QCOMPARE(dialog.GetSamplingRateField()->minimum(), 1);
    QCOMPARE(dialog.GetSamplingRate(), 25);
    // With 100 rows the last one that can be the start is row 99.
    QCOMPARE(dialog.GetStartField()->maximum(), 99);
    // The path is not typed; it comes from the "..." button.
    QVERIFY(!dialog.GetFileField()->isEnabled());
    // The answer has to be queued before the click, because the click asks for the file at once
    // and takes what is waiting.
    ModalSeam::PushAnswer(QString("/data/fixes.csv"));
    FindButton(&dialog, "...")->click();
    QCOMPARE(dialog.GetFilePath(), QString("/data/fixes.csv"));
    // Cancelling empties the path chosen before; it does not keep it.
    ModalSeam::PushCancel();
    FindButton(&dialog, "...")->click();
    QCOMPARE(dialog.GetFilePath(), QString());
}

// Checks which columns the dialog picks by name and how it marks a value that is not there: -1 for
// a column, NaN for a coordinate.
void TestFurtherOperationDialogs::deadReckoningDialog()
{
    auto data = Named(40);
    DeadReckoningDialog dialog(data.get(), nullptr);
    QCOMPARE(dialog.GetHeadingAttribute(), 3); // the column named "Heading"
    QCOMPARE(dialog.GetSpeedAttribute(), 1);
    QCOMPARE(dialog.GetCorrectedSpeedAttribute(), -1); // "N/A" first
    QCOMPARE(dialog.m_CorrectedSpeed->currentText(), QString("N/A"));
    // "N/A" reads as -1, so the combo's index 0 is column 0 itself, without a shift by one.
    dialog.m_CorrectedSpeed->setCurrentIndex(0);
    QCOMPARE(dialog.GetCorrectedSpeedAttribute(), 0); // the first column can be chosen
    // The end starts at the number of rows, one past the last row, 39.
    QCOMPARE(dialog.GetEndIndex(), 40);
    QCOMPARE(dialog.GetStartIndex(), 0);
    QCOMPARE(dialog.GetName(), QString("dead_reckoning"));
    QVERIFY(std::isnan(dialog.GetLatitude()));
    dialog.m_Latitude->setText("52.5");
    // Blanks around a coordinate are ignored.
    dialog.m_Longitude->setText(" -1.25 ");
    QCOMPARE(dialog.GetLatitude(), 52.5);
    QCOMPARE(dialog.GetLongitude(), -1.25);

    // Without a column of that name the heading stays unset; it does not fall back to column 0,
    // which would be computed with as if it were a heading.
    auto plain = TestSupport::MakeColumnDataSet({"a"}, {{1, 2}});
    DeadReckoningDialog without(plain.get(), nullptr);
    QCOMPARE(without.GetHeadingAttribute(), -1);
}

// The fields keep whatever is typed and judge the text as a whole. The mark on the field comes
// from pressing Return, the refusal with a message from accept.
void TestFurtherOperationDialogs::indexFieldsTakeDigitsOnly()
{
    // Every key stays: "1x2" is no row, not 12, and "-5" is not 5.
    auto data = Named(50);
    CompassCorrectionDialog dialog(data.get(), nullptr);
    QTest::keyClicks(dialog.m_Start, "1x2");
    QCOMPARE(dialog.m_Start->text(), QString("1x2"));
    // Return makes the field check its text without closing the dialog.
    QTest::keyClick(dialog.m_Start, Qt::Key_Return);
    QCOMPARE(dialog.m_Start->toolTip(), QString("it is no number")); // marked
    // The field is emptied first, so that the typed text stands alone.
    dialog.m_End->clear();
    QTest::keyClicks(dialog.m_End, "-5");
    QCOMPARE(dialog.m_End->text(), QString("-5"));
    dialog.m_Start->setText("2");
    QCOMPARE(dialog.m_Start->toolTip(), QString()); // the mark goes as the text reads
    // The start now reads as 2, so the refusal can only be about the end. The limit 50 is the
    // number of rows, and the end may be equal to it.
    dialog.accept();
    QVERIFY(dialog.result() != QDialog::Accepted);
    QCOMPARE(ModalSeam::AskedQuestions().last().text, QString("Invalid End Index \"-5\": it lies outside 0 .. 50."));

    CompassOffsetDialog offsets(data.get(), nullptr);
    QTest::keyClicks(offsets.m_XOffset, "-1.5");
    QCOMPARE(offsets.GetXOffset(), -1.5);
    QVERIFY(std::isnan(offsets.GetYOffset())); // nothing typed: no offset, never 0
}

// The three offsets of "Soft Compass Correction 3D", typed key by key and
// read whole when "Compute" is pressed: a decimal comma is a decimal mark,
// and an offset that is empty or no number is refused with the reason (the
// dialog stays open), never read as 0 or as the digits before a unit.
// The dialog with OK through every kind of typed field: a box of whole
// degrees, a box of decimals and a line edit of rows. A text is taken whole,
// a decimal comma where the box takes decimals, or OK is refused naming the
// field and the reason, the dialog stays open and the text stays as typed.
void TestFurtherOperationDialogs::typedNumbersReadWhole_data()
{
    // The field column holds the label as the refusal prints it, and typedNumbersReadWhole picks
    // the widget by it. A row expects either a value or a reason; an empty reason means the text
    // is taken.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");   // read when taken
    QTest::addColumn<QString>("reason"); // empty when taken
    QTest::newRow("whole 1,5") << "Heading Offset"
                               << "1,5" << 0.0 << "a whole number is written without a comma";
    QTest::newRow("whole 400") << "Heading Offset"
                               << "400" << 0.0 << "it lies outside -360 .. 360";
    // 1e400 is beyond the range of a double, so it gets a reason of its own and is not reported as
    // outside -360 .. 360.
    QTest::newRow("whole 1e400") << "Heading Offset"
                                 << "1e400" << 0.0 << "it is too large to hold";
    QTest::newRow("whole empty") << "Heading Offset"
                                 << "" << 0.0 << "nothing is typed";
    QTest::newRow("whole word") << "Heading Offset"
                                << "north" << 0.0 << "it is no number";
    QTest::newRow("whole -90") << "Heading Offset"
                               << "-90" << -90.0 << "";
    QTest::newRow("decimal 1,5") << "Static Speed Coef"
                                 << "1,5" << 1.5 << "";
    QTest::newRow("decimal -0,25") << "Static Speed Coef"
                                   << "-0,25" << -0.25 << "";
    // The box shows two decimals as it always has: more are refused, not rounded.
    QTest::newRow("decimal 0.125") << "Static Speed Coef"
                                   << "0.125" << 0.0 << "it has more than 2 decimals";
    QTest::newRow("decimal 1e400") << "Static Speed Coef"
                                   << "1e400" << 0.0 << "it is too large to hold";
    // 40 is a sound number, so here the range check is what refuses it.
    QTest::newRow("decimal past 4") << "Static Speed Coef"
                                    << "40" << 0.0 << "it lies outside -4 .. 4";
    QTest::newRow("line 1,5") << "Start Index"
                              << "1,5" << 0.0 << "a whole number is written without a comma";
    // The upper limit is the row count of the data in the test, 40.
    QTest::newRow("line 400") << "Start Index"
                              << "400" << 0.0 << "it lies outside 0 .. 40";
    QTest::newRow("line empty") << "Start Index"
                                << "" << 0.0 << "nothing is typed";
    QTest::newRow("line word") << "Start Index"
                               << "ten" << 0.0 << "it is no number";
    // An exponent is allowed in a row number as long as no decimal mark is written: 12e0 is 12.
    // The next row, 1.2e1, has the same value and is refused for its point.
    QTest::newRow("line 12e0") << "Start Index"
                               << "12e0" << 12.0 << "";
    QTest::newRow("line 1.2e1") << "Start Index"
                                << "1.2e1" << 0.0 << "a whole number is written without a point";
    // The point could be a decimal mark or a thousands separator, so the text could mean 1 or
    // 1000. The reason names both readings.
    QTest::newRow("line 1.000") << "Start Index"
                                << "1.000" << 0.0
                                << "it reads as 1 or as 1000: a whole number is written without a point";
    // Three digits follow the comma, yet the value is 1.0 and two decimals hold it exactly, so it
    // is taken where 0.125 is refused.
    QTest::newRow("decimal 1,000") << "Static Speed Coef"
                                   << "1,000" << 1.0 << "";
}

void TestFurtherOperationDialogs::typedNumbersReadWhole()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(QString, reason);
    // The test counts the questions, and init leaves those of earlier rows in place.
    ModalSeam::ClearAsked();
    auto data = Named(40);
    DeadReckoningDialog dialog(data.get(), nullptr);
    // A valid start position is filled in so that a refusal can only come from the field under
    // test.
    dialog.m_Latitude->setText("52.5");
    dialog.m_Longitude->setText("-1.25");
    // The three members have different widget types; the casts give the conditional one common
    // type.
    QWidget* box = field == "Heading Offset"      ? static_cast<QWidget*>(dialog.m_HeadingOffset)
                   : field == "Static Speed Coef" ? static_cast<QWidget*>(dialog.m_SpeedCoefficient)
                                                  : static_cast<QWidget*>(dialog.m_StartIndex);
    // The start index is a line edit itself, whereas a spin box keeps its editor as a child
    // widget.
    QLineEdit* edit = qobject_cast<QLineEdit*>(box) ? qobject_cast<QLineEdit*>(box) : box->findChild<QLineEdit*>();
    // The starting value is removed by keys, as a user would do it. For the row that types nothing
    // this is what leaves the field empty.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), typed); // no key dropped
    dialog.accept();
    const double read = field == "Heading Offset"      ? dialog.GetHeadingOffset()
                        : field == "Static Speed Coef" ? dialog.GetSpeedCoefficient()
                                                       : dialog.GetStartIndex();
    if (reason.isEmpty()) {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(read, value);
        QVERIFY(ModalSeam::AskedQuestions().isEmpty());
        return;
    }
    QVERIFY(dialog.result() != QDialog::Accepted);
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
    // For "400" in the heading offset the text is: Invalid Heading Offset "400": it lies outside
    // -360 .. 360.
    QCOMPARE(ModalSeam::AskedQuestions().last().text, QString("Invalid %1 \"%2\": %3.").arg(field, typed, reason));
    QCOMPARE(edit->text(), typed);
}

void TestFurtherOperationDialogs::offsetsReadWhole_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("decimal comma") << "-1,5" << true << -1.5 << "";
    // A value this small would turn into 0 if the field rounded to a fixed number of decimals.
    QTest::newRow("exponent") << "2,55e-7" << true << 2.55e-7 << "";
    // The digits before the unit would read as 2.5; the text as a whole is no number.
    QTest::newRow("a unit after the number")
        << "2.5 uT" << false << 0.0 << "Invalid Y Offset \"2.5 uT\": it is no number.";
    QTest::newRow("empty") << "" << false << 0.0 << "Invalid Y Offset \"\": nothing is typed.";
    QTest::newRow("too large") << "1e400" << false << 0.0 << "Invalid Y Offset \"1e400\": it is too large to hold.";
}

// Only the Y offset varies. X and Z get the valid texts 30 and -40, so a refusal has to name Y,
// and the click on "Compute" takes the same way as a user's.
void TestFurtherOperationDialogs::offsetsReadWhole()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(double, value);
    QFETCH(QString, refusal);
    ModalSeam::ClearAsked();
    auto data = Named(50);
    CompassOffsetDialog offsets(data.get(), nullptr);
    QTest::keyClicks(offsets.m_XOffset, "30");
    QTest::keyClicks(offsets.m_YOffset, typed);
    QCOMPARE(offsets.m_YOffset->text(), typed); // no key dropped
    QTest::keyClicks(offsets.m_ZOffset, "-40");
    FindButton(&offsets, "Compute")->click();
    QCOMPARE(offsets.result() == QDialog::Accepted, accepted);
    if (accepted) {
        QCOMPARE(offsets.GetYOffset(), value);
        QVERIFY(ModalSeam::AskedQuestions().isEmpty());
        return;
    }
    // After a refusal the getter gives NaN, so a caller cannot mistake the text for an offset of
    // 0.
    QVERIFY(std::isnan(offsets.GetYOffset()));
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
    QCOMPARE(ModalSeam::AskedQuestions().last().text, refusal);
}

// The dead-reckoning dialog's start is read as the path pages read a typed
// position: a text that is no position is refused with that reader's
// message and the dialog stays open, never computed from 0 or no value.
void TestFurtherOperationDialogs::startReadsAsThePathPagesReadIt_data()
{
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("refusal"); // empty when taken
    // A decimal comma is refused in a coordinate, although the offset and coefficient fields take
    // one.
    QTest::newRow("decimal comma") << "51,1234567"
                                   << "-1.2345678"
                                   << "Invalid Start Latitude \"51,1234567\". Please enter a number from -90 to 90.";
    QTest::newRow("hemisphere letter") << "51.1234567 N"
                                       << "-1.2345678"
                                       << "Invalid Start Latitude \"51.1234567 N\". Please enter a number from -90 "
                                          "to 90.";
    // The latitude is valid here, so the message names the longitude and its wider range.
    QTest::newRow("empty longitude") << "51.1234567"
                                     << ""
                                     << "Invalid Start Longitude \"\". Please enter a number from -180 to 180.";
    // A blank before or after the number does no harm.
    QTest::newRow("taken") << " 51.1234567"
                           << "-1.2345678 "
                           << "";
}

// Both coordinates are typed key by key into empty fields. The other fields keep their starting
// values, so the outcome depends on the position alone.
void TestFurtherOperationDialogs::startReadsAsThePathPagesReadIt()
{
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(QString, refusal);
    ModalSeam::ClearAsked();
    auto data = Named(40);
    DeadReckoningDialog dialog(data.get(), nullptr);
    QTest::keyClicks(dialog.m_Latitude, latitude);
    QTest::keyClicks(dialog.m_Longitude, longitude);
    dialog.accept();
    if (refusal.isEmpty()) {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.GetLatitude(), 51.1234567);
        QCOMPARE(dialog.GetLongitude(), -1.2345678);
        QVERIFY(ModalSeam::AskedQuestions().isEmpty());
        return;
    }
    QVERIFY(dialog.result() != QDialog::Accepted);
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
    QCOMPARE(ModalSeam::AskedQuestions().last().title, QString("Error - Invalid Position"));
    QCOMPARE(ModalSeam::AskedQuestions().last().text, refusal);
    // This also holds for the row with the empty longitude, whose latitude is valid: the latitude
    // is given out only when the pair reads as a position.
    QVERIFY(std::isnan(dialog.GetLatitude()));
}

// The integer question the path and calibration pages ask (ModalSeam::GetInt)
// as the user meets it: typed into its box and OK pressed. A text that does
// not read whole is refused naming the question, and the question stays
// open; Cancel then gives nothing.
void TestFurtherOperationDialogs::integerQuestionReadsTheTextWhole_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");      // read when taken
    QTest::addColumn<QString>("reason"); // empty when taken
    QTest::newRow("1,5") << "1,5" << 0 << "a whole number is written without a comma";
    // The limits in the reason are those passed to GetInt in the test, -180 and 180.
    QTest::newRow("400 past 180") << "400" << 0 << "it lies outside -180 .. 180";
    QTest::newRow("1e400") << "1e400" << 0 << "it is too large to hold";
    QTest::newRow("empty") << "" << 0 << "nothing is typed";
    QTest::newRow("-90") << "-90" << -90 << "";
}

void TestFurtherOperationDialogs::integerQuestionReadsTheTextWhole()
{
    QFETCH(QString, typed);
    QFETCH(int, value);
    QFETCH(QString, reason);
    ModalSeam::ClearAsked();
    // With test mode off, GetInt opens its real dialog, which the test then types into.
    ModalSeam::SetTestMode(false);
    // QVERIFY and QCOMPARE return from the function when they fail. The destructor turns test mode
    // on again on each of those ways out.
    struct Restore
    {
        ~Restore() { ModalSeam::SetTestMode(true); }
    } restore;
    bool typedWhole = false;
    // GetInt blocks in an event loop of its own until its dialog closes, so the typing is queued
    // beforehand and runs inside that loop. The locals captured by reference are still alive then.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* edit = dialog->findChild<QLineEdit*>();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        // A failing QVERIFY in here would return from the lambda alone and leave the dialog open,
        // so the outcome is kept and checked after GetInt returns.
        typedWhole = edit->text() == typed;
        // The refusal's warning opens during the click on OK, so its answer has to be waiting by
        // then.
        if (!reason.isEmpty())
            ModalSeam::PushAnswer(int(QMessageBox::Ok)); // the refusal's warning
        buttons->button(QDialogButtonBox::Ok)->click();
        // A refused question stays open. Cancel closes it, as GetInt would otherwise not return.
        if (dialog->isVisible())
            buttons->button(QDialogButtonBox::Cancel)->click();
    });
    // Starts as true, so the cancelled case passes only if GetInt sets it to false.
    bool ok = true;
    const int read =
        ModalSeam::GetInt(nullptr, "Angle Represented", "Angle Represented by selection:", 0, -180, 180, 1, &ok);
    QVERIFY(typedWhole); // no key dropped
    if (reason.isEmpty()) {
        QVERIFY(ok);
        QCOMPARE(read, value);
        QCOMPARE(ModalSeam::AskedQuestions().size(), 1); // the question alone
        return;
    }
    QVERIFY(!ok);
    // The question itself is recorded first and the refusal second.
    QCOMPARE(ModalSeam::AskedQuestions().size(), 2);
    // The name in the message is the question's label without its closing colon.
    QCOMPARE(ModalSeam::AskedQuestions().last().text,
             QString("Invalid Angle Represented by selection \"%1\": %2.").arg(typed, reason));
}

// Sets each of the two widgets in turn and reads the other side, so a link that works in one
// direction only would fail.
void TestFurtherOperationDialogs::energyDialogKeepsSpinAndSliderTogether()
{
    auto data = Named(5);
    EnergyDialog dialog(data.get(), nullptr);
    QCOMPARE(dialog.m_Window->minimum(), 1);
    // A window of one row sums nothing around it; the start is one second.
    QCOMPARE(dialog.GetWindowSize(), data->GetSamplingRate());
    QCOMPARE(dialog.m_Slider->value(), data->GetSamplingRate());
    dialog.m_Slider->setValue(40);
    QCOMPARE(dialog.GetWindowSize(), 40);
    dialog.m_Window->setValue(7);
    QCOMPARE(dialog.m_Slider->value(), 7);
}

// Checks starting values and limits of the dialogs that have no test of their own here.
void TestFurtherOperationDialogs::smallDialogs()
{
    auto data = Named(5);
    ThresholdDialog threshold(data.get(), nullptr);
    QCOMPARE(threshold.GetThreshold(), 1.0);
    QCOMPARE(threshold.windowTitle(), QString("Threshold"));
    ConstantValueDialog constant(nullptr);
    QCOMPARE(constant.GetValueField()->maximum(), 360.0);
    HeadingDialog heading(data.get(), nullptr);
    QVERIFY(!heading.IsOrientationAdjusted());
    QCOMPARE(heading.m_Declination->minimum(), -180);
    RotationDialog rotation(data.get(), nullptr);
    QCOMPARE(rotation.GetRollIndex(), 0);
}

// Goes through the menu, the dialog and the computation for each listed entry on one window, so
// the columns add up from entry to entry.
void TestFurtherOperationDialogs::everyEntryRunsFromTheMenu()
{
    MainWindow w;
    QVERIFY(!w.GetDeriveMenu()->isEnabled());
    // release() gives up the pointer's ownership, so from here on the window holds the data.
    w.SetDataSet(Named(30).release());
    QVERIFY(w.GetDeriveMenu()->isEnabled());
    const int before = w.GetDataSet()->GetAttributeCount();

    // Each dialog filled in as a user would: a name, a range over the rows.
    auto fill = [](QDialog* dialog) {
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
            // Disabled fields are not open to a user and stay as they are.
            if (!edit->isEnabled())
                continue;
            // A field that already holds a text keeps it. An empty one gets "0" if its validator
            // takes integers and "1" otherwise, which serves as a name as well as a number.
            if (edit->text().isEmpty())
                edit->setText(edit->validator() && qobject_cast<const QIntValidator*>(edit->validator()) ? "0" : "1");
        }
        // Covers the 30 rows of the data whatever the general fill above left in the two fields.
        if (auto* c = qobject_cast<CompassCorrectionDialog*>(dialog)) {
            c->m_Start->setText("0");
            c->m_End->setText("30");
        }
        // The flat part ends at row 10, where the side part starts, and the side part runs to 30,
        // the row count.
        if (auto* c = qobject_cast<CompassCorrection3DDialog*>(dialog)) {
            c->m_FlatEnd->setText("10");
            c->m_SideStart->setText("10");
            c->m_SideEnd->setText("30");
        }
        if (auto* c = qobject_cast<ThresholdDialog*>(dialog))
            c->GetAttributeName(); // the name field was filled above
        return int(QDialog::Accepted);
    };
    // "GPS Import" is left out because it needs a file; it has its own test below. The order
    // matters, since the column checks after the loop count on it.
    const QStringList entries = {"Compass Correction 3D",
                                 "Compass Correction",
                                 "Compass Offset",
                                 "Compass Soft Iron",
                                 "Constant Value",
                                 "Dead Reckoning",
                                 "Energy",
                                 "Heading",
                                 "Rotate",
                                 "Threshold"};
    // Errors shown by earlier tests stay in the list, so the loop compares with the count at the
    // start, not with 0.
    const int shown = ErrorReporter::Shown().size();
    for (const QString& entry : entries) {
        // One handler is queued for each dialog that is about to open.
        ModalSeam::PushDialogHandler(fill);
        QAction* action = MoreEntry(w, entry);
        QVERIFY2(action, qPrintable(entry));
        action->trigger();
        QVERIFY2(ErrorReporter::Shown().size() == shown, qPrintable(entry + ": " + ErrorReporter::Last().second));
    }
    // 3 + 3 + 3 + 2 + 1 + 2 + 1 + 1 + 3 + 1 columns.
    QCOMPARE(w.GetDataSet()->GetAttributeCount(), before + 20);
    // The first five entries add 3 + 3 + 3 + 2 + 1 = 12 columns, so the first one of "Dead
    // Reckoning", the sixth entry, stands at before + 12.
    QCOMPARE(w.GetDataSet()->GetAttributeName(before + 12), QString("dead_reckoning_lat"));
    QVERIFY(w.HasUnsavedColumns());
}

// A start of 20 and an end of 10 each lie within the 30 rows, but together they make no range. The
// error has to name both rows, and the data must keep its five columns.
void TestFurtherOperationDialogs::refusedRangeIsReported()
{
    MainWindow w;
    w.SetDataSet(Named(30).release());
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        auto* c = qobject_cast<CompassCorrectionDialog*>(dialog);
        // If another dialog opens, it is rejected, and the checks on the error then fail.
        if (!c)
            return int(QDialog::Rejected);
        c->m_Start->setText("20");
        c->m_End->setText("10");
        return int(QDialog::Accepted);
    });
    MoreEntry(w, "Compass Correction")->trigger();
    QCOMPARE(ErrorReporter::Last().first, QString("Error - Derive Attributes"));
    QVERIFY(ErrorReporter::Last().second.contains("rows 20 to 10"));
    QCOMPARE(w.GetDataSet()->GetAttributeCount(), 5);

    // A cancelled dialog says nothing and adds nothing.
    const int shown = ErrorReporter::Shown().size();
    ModalSeam::PushCancel();
    MoreEntry(w, "Energy")->trigger();
    QCOMPARE(ErrorReporter::Shown().size(), shown);
    QCOMPARE(w.GetDataSet()->GetAttributeCount(), 5);
}

// Builds one clean file of eight fixes, one per second, and derives the other shapes from it. Each
// row gives the rows expected to hold a fix and the whole status message.
void TestFurtherOperationDialogs::gpsImportReadsEveryShapeOfFixFile_data()
{
    QTest::addColumn<QByteArray>("file");
    // Per second 0 .. 7 of the walk: whether a fix stands on its row.
    QTest::addColumn<QString>("placed");
    QTest::addColumn<QString>("said");
    QByteArray fixes;
    for (int second = 0; second < 8; ++second)
        fixes += QByteArray::number(second) + "," + QByteArray::number(51.5 + 0.001 * second, 'g', 17) + ","
                 + QByteArray::number(-0.002 * second, 'g', 17) + "\n";
    // Element k is the line of second k without its line end. The text ends in a line feed, so one
    // empty element follows the last.
    const QList<QByteArray> lines = fixes.split('\n');
    QTest::newRow("no names line") << fixes << "xxxxxxxx"
                                   << "GPS Import: 8 fixes placed.";
    QTest::newRow("a names line") << "second,lat,long\n" + fixes << "xxxxxxxx"
                                  << "GPS Import: 8 fixes placed; left out line 1 (the names line "
                                     "\"second,lat,long\").";
    QTest::newRow("a title above the names")
        << "Walk of tag 7\nsecond,lat,long\n" + fixes << "xxxxxxxx"
        << "GPS Import: 8 fixes placed; left out line 1 (above the names and fixes \"Walk of tag 7\"), line 2 "
           "(the names line \"second,lat,long\").";
    QByteArray noFirst = fixes;
    // The time stays and the position does not, so the line still takes up second 0 and the other
    // fixes keep their rows.
    noFirst.replace(0, lines[0].size(), "0,nofix,nofix");
    QTest::newRow("first line without a fix") << noFirst << ".xxxxxxx"
                                              << "GPS Import: 7 fixes placed; 1 line without a fix left its row "
                                                 "without one.";
    QByteArray noThird = fixes;
    noThird.remove(fixes.indexOf(lines[3]), lines[3].size() + 1);
    QTest::newRow("the line of second 3 missing")
        << noThird << "xxx.xxxx"
        << "GPS Import: 7 fixes placed; the file has no line for 1 time of its fixes (they come every 1; the first "
           "after line 3): its place holds no fix.";
}

// "GPS Import" from the menu, through its dialog: fix k of the walk lands
// on row 10 + 40 k whatever stands above the fixes, a line without a fix
// or a second the file has no line for leaves its row without one, and the
// status bar says what was left out.
void TestFurtherOperationDialogs::gpsImportReadsEveryShapeOfFixFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, placed);
    QFETCH(QString, said);
    const QString path = TestSupport::WriteFile("walk-fixes.csv", file);
    MainWindow w;
    // The last fix, second 7, lands on row 10 + 280 = 290, so the set also has rows past it that
    // must stay empty.
    w.SetDataSet(Named(400).release());
    ModalSeam::PushDialogHandler([path](QDialog* dialog) {
        auto* gps = qobject_cast<GPSImportDialog*>(dialog);
        if (!gps)
            return int(QDialog::Rejected);
        // The field is disabled for typing, but setText still fills it, so the browse button is
        // not needed here.
        gps->GetFileField()->setText(path);
        // Start row 10 and 40 rows per second put second 3 on row 10 + 120 = 130.
        gps->GetStartField()->setValue(10);
        gps->GetSamplingRateField()->setValue(40);
        return int(QDialog::Accepted);
    });
    MoreEntry(w, "GPS Import")->trigger();
    const DataSet* data = w.GetDataSet();
    const int lat = data->GetAttributeIndex("gps_lat");
    const int lon = data->GetAttributeIndex("gps_long");
    // Checked before the loop, which uses both indices to read values.
    QVERIFY(lat >= 0 && lon >= 0);
    for (int row = 0; row < 400; ++row) {
        const int second = (row - 10) / 40;
        // The order of the tests matters. Integer division turns row 5 into second 0, so rows
        // before 10 are ruled out first, and second < 8 comes before placed is indexed, since row
        // 330 would be second 8.
        const bool fix = row >= 10 && (row - 10) % 40 == 0 && second < 8 && placed[second] == 'x';
        const QString at = QStringLiteral("row %1").arg(row);
        if (!fix) {
            // Both coordinates must be NaN: a row without a fix may not hold half a position, a 0
            // or the fix before it.
            QVERIFY2(std::isnan(data->GetValue(row, lat)) && std::isnan(data->GetValue(row, lon)), qPrintable(at));
            continue;
        }
        // Compared exactly, with the same expression that wrote the file, so a fix that is rounded
        // or interpolated on the way fails.
        QVERIFY2(data->GetValue(row, lat) == 51.5 + 0.001 * second, qPrintable(at));
        QVERIFY2(data->GetValue(row, lon) == -0.002 * second, qPrintable(at));
    }
    QCOMPARE(w.statusBar()->currentMessage(), said);
}

KELVORA_TEST_MAIN(TestFurtherOperationDialogs)
#include "tst_furtheroperationdialogs.moc"
