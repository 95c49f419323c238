// What the column choosers propose, over sets of column names.
#include "DataHandler/Processor/Widgets/latlongdistancedialog.h"
#include "DataHandler/Processor/dataprocessor.h"
#include "DataHandler/columnproposal.h"
#include "DataHandler/dataset.h"
#include "testmain.h"
#include "testsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

// Lets a QVariant carry a Kind, which the Kind columns of the test tables and QFETCH need. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ColumnProposal::Kind)

namespace {

// The example logger file as "Preset 1" names it.
const QStringList kPreset1 = {"Acc_X",  "Acc_Y",      "Acc_Z", "Comp_X", "Comp_Y",
                              "Comp_Z", "VL_Presure", "Col_9", "Col_10", "Col_11"};

} // namespace

// The tests go from the bare matching to its users: first Match and Propose on plain lists of
// names, then combo boxes filled from a data set, then the whole distance and speed dialog.
class TestColumnProposal : public QObject
{
    Q_OBJECT
private slots:
    void proposals_data();
    void proposals();
    void preferredFamily_data();
    void preferredFamily();
    void fallbackWhereNamesSayNothing_data();
    void fallbackWhereNamesSayNothing();
    void combosTakeTheProposal();
    void noColumnFitsGoesOncePicked();
    void speedCoefficientsProposeTheSpeed_data();
    void speedCoefficientsProposeTheSpeed();
    void speedCoefficientsNeverProposeTheGpsPairTwice_data();
    void speedCoefficientsNeverProposeTheGpsPairTwice();
};

// Each expected list holds positions in names, in the order of the kind's slots: X, Y, Z;
// latitude, longitude; pitch, roll; heading, speed. A match is whole or absent, so a family that
// lacks one member gives an empty list.
void TestColumnProposal::proposals_data()
{
    QTest::addColumn<ColumnProposal::Kind>("kind");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<int>>("expected"); // empty: no match

    using CP = ColumnProposal;
    QTest::newRow("example acceleration") << CP::Acceleration << kPreset1 << QVector<int>{0, 1, 2};
    QTest::newRow("example compass") << CP::Compass << kPreset1 << QVector<int>{3, 4, 5};
    QTest::newRow("example has no position") << CP::Position << kPreset1 << QVector<int>{};
    QTest::newRow("example has no pitch") << CP::PitchRoll << kPreset1 << QVector<int>{};
    // The result follows the slots and not the file: X is column 2, Y column 3 and Z column 0.
    QTest::newRow("axes out of order") << CP::Acceleration << QStringList{"Acc_Z", "Time", "Acc_X", "Acc_Y"}
                                       << QVector<int>{2, 3, 0};
    QTest::newRow("case and separators") << CP::Acceleration << QStringList{"accx", "ACC Y", "acc-z"}
                                         << QVector<int>{0, 1, 2};
    // The plain family wins although the corrected one stands first in the file.
    QTest::newRow("plain before corrected")
        << CP::Acceleration << QStringList{"Acc_X_Cor", "Acc_Y_Cor", "Acc_Z_Cor", "Acc_X", "Acc_Y", "Acc_Z"}
        << QVector<int>{3, 4, 5};
    // Plain has only its X here, so the preference for plain names yields to the family that is
    // whole.
    QTest::newRow("corrected when no plain family is whole")
        << CP::Acceleration << QStringList{"Acc_X", "Acc_X_Cor", "Acc_Y_Cor", "Acc_Z_Cor"} << QVector<int>{1, 2, 3};
    QTest::newRow("incomplete family") << CP::Acceleration << QStringList{"Acc_X", "Acc_Y", "Pressure"}
                                       << QVector<int>{};
    // Three axes are present, but "Acc" has no Y and "Accel" has nothing else, so neither stem
    // makes a family.
    QTest::newRow("stems do not mix") << CP::Acceleration << QStringList{"Acc_X", "Accel_Y", "Acc_Z"} << QVector<int>{};
    QTest::newRow("compass is not acceleration")
        << CP::Acceleration << QStringList{"Comp_X", "Comp_Y", "Comp_Z"} << QVector<int>{};
    QTest::newRow("magnetometer names") << CP::Compass << QStringList{"Acc_X", "Mag_X", "Mag_Y", "Mag_Z"}
                                        << QVector<int>{1, 2, 3};
    QTest::newRow("soft-iron columns are no family")
        << CP::Compass << QStringList{"CompX_Cor_Soft_Iron", "CompY_Cor_Soft_Iron", "Comp_X", "Comp_Y", "Comp_Z"}
        << QVector<int>{2, 3, 4};
    // Both families are whole and neither is plainer, so the one that comes first in the file is
    // taken. The row "the preferred family" further down turns this around.
    QTest::newRow("axis before stem") << CP::Acceleration
                                      << QStringList{"Static X Acc",  "Static Y Acc",  "Static Z Acc",
                                                     "Dynamic X Acc", "Dynamic Y Acc", "Dynamic Z Acc"}
                                      << QVector<int>{0, 1, 2};
    QTest::newRow("GPS position") << CP::Position
                                  << QStringList{"Acc_X", "GPS_Latitude", "GPS_Longitude", "GPS_Altitude"}
                                  << QVector<int>{1, 2};
    // Latitude and longitude must share their prefix: GPS_Latitude at 0 skips the DR_ columns in
    // between and pairs with column 3.
    QTest::newRow("position pairs by prefix")
        << CP::Position << QStringList{"GPS_Latitude", "DR_Latitude", "DR_Longitude", "GPS_Longitude"}
        << QVector<int>{0, 3};
    // Names without a prefix win over prefixed ones, even when they come later.
    QTest::newRow("plain position first")
        << CP::Position << QStringList{"gps_lat", "gps_long", "Latitude", "Longitude"} << QVector<int>{2, 3};
    QTest::newRow("short position names") << CP::Position << QStringList{"Cor_Lat", "Cor_Long"} << QVector<int>{0, 1};
    QTest::newRow("a lone latitude") << CP::Position << QStringList{"GPS_Latitude", "DR_Longitude"} << QVector<int>{};
    // "Plateau" contains "lat" and "Belong" contains "long", so a plain substring search would
    // wrongly find a pair here.
    QTest::newRow("words that only contain lat") << CP::Position << QStringList{"Plateau", "Belong"} << QVector<int>{};
    // kPreset1 has ten names, 0 to 9, so the two added columns are 10 and 11.
    QTest::newRow("pitch and roll written by a step")
        << CP::PitchRoll << (kPreset1 + QStringList{"Pitch", "Roll"}) << QVector<int>{10, 11};
    // Pitch fills the first slot although Roll comes earlier in the file, hence 2 before 1.
    QTest::newRow("head pitch is not pitch")
        << CP::PitchRoll << QStringList{"Head_Pitch_Angle", "Roll", "Pitch"} << QVector<int>{2, 1};
    // The offset and the coefficient come first and contain the words looked for, yet they are
    // corrections and must be passed over.
    QTest::newRow("heading and speed") << CP::HeadingSpeed
                                       << QStringList{"Heading Offset", "Speed Coefficent", "Heading", "Constant_Speed"}
                                       << QVector<int>{2, 3};
    QTest::newRow("exact speed first") << CP::HeadingSpeed << QStringList{"adjusted_speed", "Heading", "Speed"}
                                       << QVector<int>{1, 2};
    QTest::newRow("no speed") << CP::HeadingSpeed << QStringList{"Heading", "speed_coef"} << QVector<int>{};
    // The columns the dead-reckoning wizard writes, as its own path page picks them.
    const QStringList aligned =
        kPreset1 + QStringList{"Acc_X_Cor", "Acc_Y_Cor", "Acc_Z_Cor", "Comp_X_Cor", "Comp_Y_Cor", "Comp_Z_Cor"};
    // Ten preset names and six corrected ones come before, so the yaw is column 16 and VeDBA
    // column 17.
    QTest::newRow("the wizard's heading and VeDBA")
        << CP::HeadingSpeed << (aligned + QStringList{"Head_Yaw_Angle", "VeDBA"}) << QVector<int>{16, 17};
    QTest::newRow("the wizard's constant speed")
        << CP::HeadingSpeed << QStringList{"Acc_X", "Head_Yaw_Angle", "Constant_Speed"} << QVector<int>{1, 2};
    // Between the two speeds the wizard can write, the position decides: the last one in the file
    // wins. The next row swaps them to show that the name plays no part.
    QTest::newRow("the later of the wizard's speeds")
        << CP::HeadingSpeed << QStringList{"Head_Yaw_Angle", "Constant_Speed", "VeDBA"} << QVector<int>{0, 2};
    QTest::newRow("the later of the wizard's speeds, other order")
        << CP::HeadingSpeed << QStringList{"Head_Yaw_Angle", "VeDBA", "Constant_Speed"} << QVector<int>{0, 2};
    QTest::newRow("the corrected head yaw")
        << CP::HeadingSpeed << QStringList{"Corrected_Head_Yaw_Angle", "VeDBA"} << QVector<int>{0, 1};
    // The uncorrected yaw is preferred even when its corrected form stands before it.
    QTest::newRow("the head yaw before its correction")
        << CP::HeadingSpeed << QStringList{"Corrected_Head_Yaw_Angle", "Head_Yaw_Angle", "VeDBA"} << QVector<int>{1, 2};
    // The exact names Heading and Speed rank above the wizard's own columns, wherever they stand.
    QTest::newRow("columns named heading and speed first")
        << CP::HeadingSpeed << QStringList{"Head_Yaw_Angle", "Heading", "VeDBA", "Speed"} << QVector<int>{1, 3};
    QTest::newRow("the wizard's speed before another speed")
        << CP::HeadingSpeed << QStringList{"adjusted_speed", "Head_Yaw_Angle", "VeDBA"} << QVector<int>{1, 2};
    // VeDBA alone would do as a speed, but without a heading the pair is not whole and nothing is
    // proposed.
    QTest::newRow("head pitch is no heading")
        << CP::HeadingSpeed << QStringList{"Head_Pitch_Angle", "Corrected_Head_Pitch_Angle", "VeDBA"} << QVector<int>{};
    QTest::newRow("the correction's columns are no heading")
        << CP::HeadingSpeed << QStringList{"Heading Offset", "Speed Coefficent", "VeDBA"} << QVector<int>{};
    // Speed is a kind with a single slot, so it can match where HeadingSpeed finds no heading.
    QTest::newRow("a speed beside the accelerometer")
        << CP::Speed << QStringList{"Acc_X", "Acc_Y", "Acc_Z", "Speed"} << QVector<int>{3};
    QTest::newRow("the wizard's speed alone") << CP::Speed << QStringList{"Acc_X", "VeDBA"} << QVector<int>{1};
    QTest::newRow("a speed coefficient is no speed")
        << CP::Speed << QStringList{"Acc_X", "speed_coef", "Speed Coefficent"} << QVector<int>{};
    QTest::newRow("the wizard's track") << CP::Position
                                        << QStringList{"Head_Yaw_Angle", "VeDBA", "DR_Latitude", "DR_Longitude"}
                                        << QVector<int>{2, 3};
    QTest::newRow("no columns") << CP::Acceleration << QStringList{} << QVector<int>{};
}

void TestColumnProposal::proposals()
{
    QFETCH(ColumnProposal::Kind, kind);
    QFETCH(QStringList, names);
    QFETCH(QVector<int>, expected);
    const QVector<int> match = ColumnProposal::Match(kind, names);
    QCOMPARE(match, expected);
    if (!match.isEmpty()) {
        QCOMPARE(match.size(), ColumnProposal::SlotCount(kind));
        // Distinct columns, each one of the names.
        for (int i = 0; i < match.size(); ++i) {
            QVERIFY(match[i] >= 0 && match[i] < names.size());
            for (int j = i + 1; j < match.size(); ++j)
                QVERIFY(match[i] != match[j]);
        }
        // Once the names match, the fallback must not show through. No expected list contains a 7,
        // and the three entries are enough for the kind with the most slots.
        QCOMPARE(ColumnProposal::Propose(kind, names, {7, 7, 7}), match);
    }
}

// With several whole position pairs present, the preferred word selects one of them; the tables
// are run through Match, so no fallback can hide a miss.
void TestColumnProposal::preferredFamily_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<QVector<int>>("expected");
    // What "GPS Import" and "Dead Reckoning" of the further operations write.
    const QStringList operations = {"Acc_X", "gps_lat", "gps_long", "dead_reckoning_lat", "dead_reckoning_long"};
    // What the wizard writes.
    const QStringList wizard = {"GPS_Latitude", "GPS_Longitude",      "DR_Latitude",
                                "DR_Longitude", "Corrected_Latitude", "Corrected_Longitude"};
    QTest::newRow("gps of the operations") << operations << "gps" << QVector<int>{1, 2};
    // No column is called "dr" here: the word is found as the first letters of "dead_reckoning".
    QTest::newRow("dr of the operations, by its initials") << operations << "dr" << QVector<int>{3, 4};
    QTest::newRow("gps of the wizard") << wizard << "gps" << QVector<int>{0, 1};
    // The pair at 2 and 3 is neither the first nor the last of the three, so only the preferred
    // word can lead to it.
    QTest::newRow("dr of the wizard") << wizard << "dr" << QVector<int>{2, 3};
}

void TestColumnProposal::preferredFamily()
{
    QFETCH(QStringList, names);
    QFETCH(QString, preferred);
    QFETCH(QVector<int>, expected);
    QCOMPARE(ColumnProposal::Match(ColumnProposal::Position, names, preferred), expected);
}

// The fallback gives one column per slot for names that match nothing; -1 stands for an empty box.
void TestColumnProposal::fallbackWhereNamesSayNothing_data()
{
    QTest::addColumn<ColumnProposal::Kind>("kind");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<int>>("fallback");
    QTest::addColumn<QVector<int>>("expected");
    using CP = ColumnProposal;
    const QStringList plain = {"Col_1", "Col_2", "Col_3", "Col_4"};
    // An empty fallback means column 0 for each of the three slots.
    QTest::newRow("first column in every box") << CP::Acceleration << plain << QVector<int>{} << QVector<int>{0, 0, 0};
    // A fallback of -1 is kept as it is, so a chooser can ask for an empty box.
    QTest::newRow("the chooser's own default")
        << CP::HeadingSpeed << plain << QVector<int>{2, -1} << QVector<int>{2, -1};
    // Only 0 to 3 exist, so 9 becomes 0, while the valid 1 is kept.
    QTest::newRow("past the columns") << CP::PitchRoll << plain << QVector<int>{9, 1} << QVector<int>{0, 1};
    // These names do match, so the fallback plays no part; the preferred word moves the choice
    // from 0, 1, 2 to 3, 4, 5.
    QTest::newRow("the preferred family")
        << CP::Acceleration << QStringList{"Static X Acc",  "Static Y Acc",  "Static Z Acc",
                                           "Dynamic X Acc", "Dynamic Y Acc", "Dynamic Z Acc"}
        << QVector<int>{} << QVector<int>{3, 4, 5};
    // Without columns not even 0 is valid, so both slots become -1.
    QTest::newRow("no columns") << CP::Position << QStringList{} << QVector<int>{0, 0} << QVector<int>{-1, -1};
}

void TestColumnProposal::fallbackWhereNamesSayNothing()
{
    QFETCH(ColumnProposal::Kind, kind);
    QFETCH(QStringList, names);
    QFETCH(QVector<int>, fallback);
    QFETCH(QVector<int>, expected);
    // The preferred word hangs on the name of the table row: renaming that row without changing
    // this line would run it without a preference.
    const QString preferred = QString(QTest::currentDataTag()) == "the preferred family" ? "dynamic" : QString();
    QCOMPARE(ColumnProposal::Propose(kind, names, fallback, preferred), expected);
}

void TestColumnProposal::combosTakeTheProposal()
{
    // Longitude stands before latitude in the data, so boxes filled in file order would show the
    // two swapped.
    std::unique_ptr<DataSet> data(
        TestSupport::MakeDataSet({"Time", "GPS_Longitude", "GPS_Latitude"}, {{0.0, 1.0, 2.0}, {1.0, 1.0, 2.0}}));
    QComboBox latitude;
    QComboBox longitude;
    for (QComboBox* box : {&latitude, &longitude})
        box->addItems(*data->GetAttributeNames());
    // The boxes are passed in slot order, latitude first. Their items are the attribute names in
    // data set order, so a proposed column number is also the item's index.
    ProposeColumns({&latitude, &longitude}, ColumnProposal::Position, data.get());
    QCOMPARE(latitude.currentText(), QStringLiteral("GPS_Latitude"));
    QCOMPARE(longitude.currentText(), QStringLiteral("GPS_Longitude"));
}

// The note stays while a box is empty and goes once the user has picked a
// column in each.
void TestColumnProposal::noColumnFitsGoesOncePicked()
{
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"Acc_X", "Acc_Y"}, {{0.0, 1.0}}));
    // Declared before its boxes so that they are destroyed first and leave the form's children;
    // otherwise the form would try to delete objects that live on the stack.
    QWidget form;
    QComboBox heading(&form);
    QComboBox speed(&form);
    for (QComboBox* box : {&heading, &speed})
        box->addItems(*data->GetAttributeNames());
    // Filling an empty combo box selects its first item, so the index of -1 checked next shows
    // that a failed match clears the boxes instead of leaving Acc_X chosen.
    QVERIFY(!ProposeMatchingColumns({&heading, &speed}, ColumnProposal::HeadingSpeed, data.get()));
    QCOMPARE(heading.currentIndex(), -1);
    QLabel* note = NewNoColumnFitsLabel(ColumnProposal::HeadingSpeed, &form, {&heading, &speed});
    auto* layout = new QVBoxLayout(&form);
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (QWidget* row : {static_cast<QWidget*>(&heading), static_cast<QWidget*>(&speed), static_cast<QWidget*>(note)})
        layout->addWidget(row);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Taken once the window is on screen with the note in it, to compare with the height after the
    // note has gone.
    const int withNote = form.height();
    QVERIFY(note->text().startsWith("No column fits"));
    QVERIFY(!note->isHidden());
    // From an empty box, one press of Down selects item 0.
    QTest::keyClick(&heading, Qt::Key_Down);
    QCOMPARE(heading.currentIndex(), 0);
    // One picked box is not enough, as speed is still at -1.
    QVERIFY(!note->isHidden());
    // Two presses go from -1 over 0 to 1, so the boxes end on different columns.
    QTest::keyClick(&speed, Qt::Key_Down);
    QTest::keyClick(&speed, Qt::Key_Down);
    QCOMPARE(speed.currentIndex(), 1);
    QVERIFY(note->isHidden());
    // and takes its room with it.
    QVERIFY(form.height() < withNote);
}

// The expected texts follow the order of the dialog's five boxes. A missing speed does not leave
// its box empty, unlike a missing dead-reckoned pair.
void TestColumnProposal::speedCoefficientsProposeTheSpeed_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected"); // GPS lat, long, DR lat, long, speed
    QTest::newRow("the wizard's columns beside a speed")
        << QStringList{"Acc_X", "Acc_Y", "GPS_Latitude", "GPS_Longitude", "DR_Latitude", "DR_Longitude", "Speed"}
        << QStringList{"GPS_Latitude", "GPS_Longitude", "DR_Latitude", "DR_Longitude", "Speed"};
    QTest::newRow("the wizard's speed") << QStringList{"Acc_X",       "GPS_Latitude", "GPS_Longitude",
                                                       "DR_Latitude", "DR_Longitude", "VeDBA"}
                                        << QStringList{"GPS_Latitude", "GPS_Longitude", "DR_Latitude", "DR_Longitude",
                                                       "VeDBA"};
    // The dead-reckoned boxes must find their pair by the initials of its prefix, as these names
    // do not contain "dr".
    QTest::newRow("the further operations' columns")
        << QStringList{"Acc_X", "gps_lat", "gps_long", "dead_reckoning_lat", "dead_reckoning_long", "Speed"}
        << QStringList{"gps_lat", "gps_long", "dead_reckoning_lat", "dead_reckoning_long", "Speed"};
    // The speed box falls back to column 0, here Acc_X.
    QTest::newRow("no speed: the first column")
        << QStringList{"Acc_X", "GPS_Latitude", "GPS_Longitude", "DR_Latitude", "DR_Longitude"}
        << QStringList{"GPS_Latitude", "GPS_Longitude", "DR_Latitude", "DR_Longitude", "Acc_X"};
}

// "Speed Coefficients" (the distance and speed dialog) over what the
// program writes.
void TestColumnProposal::speedCoefficientsProposeTheSpeed()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);
    // One row with a 1 in every column: only the names matter to the proposals.
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet(names, {std::vector<double>(size_t(names.size()), 1.0)}));
    LatLongDistanceDialog dialog(data.get());
    QStringList shown;
    for (int i = 0; i < 5; ++i)
        shown << dialog.GetCombo(i)->currentText();
    QCOMPARE(shown, expected);
    // Looked up by object name. It must be absent in the row without a speed too, since the
    // fallback to the first column leaves no box empty.
    QCOMPARE(dialog.findChild<QLabel*>("noColumnFits"), nullptr);
}

// Each row has exactly one position pair, so once the GPS boxes have taken it, nothing is left for
// the dead-reckoned ones.
void TestColumnProposal::speedCoefficientsNeverProposeTheGpsPairTwice_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("gps");
    QTest::newRow("GPS columns, no track") << QStringList{"Acc_X", "GPS_Latitude", "GPS_Longitude", "Speed"}
                                           << QStringList{"GPS_Latitude", "GPS_Longitude"};
    QTest::newRow("plain positions, no track")
        << QStringList{"Latitude", "Longitude", "VeDBA"} << QStringList{"Latitude", "Longitude"};
    QTest::newRow("the further operations' fixes, no track")
        << QStringList{"gps_lat", "gps_long", "Speed"} << QStringList{"gps_lat", "gps_long"};
}

// Without a dead-reckoned track the dead-reckoned boxes stay empty and say
// why, instead of proposing the GPS pair again; Compute is then refused
// with a message, never a coefficient of 1 on every row.
void TestColumnProposal::speedCoefficientsNeverProposeTheGpsPairTwice()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, gps);
    // Two rows, all 1 and then all 2, so the GPS position does change from one row to the next.
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet(
        names, {std::vector<double>(size_t(names.size()), 1.0), std::vector<double>(size_t(names.size()), 2.0)}));
    LatLongDistanceDialog dialog(data.get());
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    QCOMPARE((QStringList{dialog.GetCombo(0)->currentText(), dialog.GetCombo(1)->currentText()}), gps);
    // An empty box reports its attribute as -1, and that value goes on to the processor below.
    QCOMPARE(dialog.GetDRLatitudeAttribute(), -1);
    QCOMPARE(dialog.GetDRLongitudeAttribute(), -1);
    auto* note = dialog.findChild<QLabel*>("noColumnFits");
    // QVERIFY leaves the test when the label is absent, before the next line reads its text.
    QVERIFY(note);
    QVERIFY(note->text().startsWith("No column fits: no column besides the GPS pair"));

    DataProcessor processor;
    processor.SetDataSet(data.get());
    // The choices are handed over just as the dialog reports them, including the two -1, and the
    // processor has to refuse them itself.
    QVERIFY(!processor.DeriveCorrectSpeed(dialog.GetGPSLatitudeAttribute(), dialog.GetGPSLongitudeAttribute(),
                                          dialog.GetDRLatitudeAttribute(), dialog.GetDRLongitudeAttribute(),
                                          dialog.GetSpeedAttribute()));
    QVERIFY(!processor.GetErrorText().isEmpty());
    // A refused step leaves the data set with the columns it had.
    QCOMPARE(*data->GetAttributeNames(), names);
}

// The test class is declared in a source file and not in a header, so its generated meta-object
// code has to be included here, after the class.
KELVORA_TEST_MAIN(TestColumnProposal)
#include "tst_columnproposal.moc"
