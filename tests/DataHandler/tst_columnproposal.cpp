// What the column choosers propose, over sets of column names.
#include "DataHandler/columnproposal.h"
#include "DataHandler/dataset.h"
#include "testmain.h"
#include "testsupport.h"

#include <QComboBox>
#include <QtTest>
#include <memory>

Q_DECLARE_METATYPE(ColumnProposal::Kind)

namespace {

// The example logger file as "Preset 1" names it.
const QStringList kPreset1 = {"Acc_X",  "Acc_Y",      "Acc_Z", "Comp_X", "Comp_Y",
                              "Comp_Z", "VL_Presure", "Col_9", "Col_10", "Col_11"};

} // namespace

class TestColumnProposal : public QObject
{
    Q_OBJECT
private slots:
    void proposals_data();
    void proposals();
    void fallbackWhereNamesSayNothing_data();
    void fallbackWhereNamesSayNothing();
    void combosTakeTheProposal();
};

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
    QTest::newRow("axes out of order") << CP::Acceleration << QStringList{"Acc_Z", "Time", "Acc_X", "Acc_Y"}
                                       << QVector<int>{2, 3, 0};
    QTest::newRow("case and separators") << CP::Acceleration << QStringList{"accx", "ACC Y", "acc-z"}
                                         << QVector<int>{0, 1, 2};
    QTest::newRow("plain before corrected")
        << CP::Acceleration << QStringList{"Acc_X_Cor", "Acc_Y_Cor", "Acc_Z_Cor", "Acc_X", "Acc_Y", "Acc_Z"}
        << QVector<int>{3, 4, 5};
    QTest::newRow("corrected when no plain family is whole")
        << CP::Acceleration << QStringList{"Acc_X", "Acc_X_Cor", "Acc_Y_Cor", "Acc_Z_Cor"} << QVector<int>{1, 2, 3};
    QTest::newRow("incomplete family") << CP::Acceleration << QStringList{"Acc_X", "Acc_Y", "Pressure"}
                                       << QVector<int>{};
    QTest::newRow("stems do not mix") << CP::Acceleration << QStringList{"Acc_X", "Accel_Y", "Acc_Z"} << QVector<int>{};
    QTest::newRow("compass is not acceleration")
        << CP::Acceleration << QStringList{"Comp_X", "Comp_Y", "Comp_Z"} << QVector<int>{};
    QTest::newRow("magnetometer names") << CP::Compass << QStringList{"Acc_X", "Mag_X", "Mag_Y", "Mag_Z"}
                                        << QVector<int>{1, 2, 3};
    QTest::newRow("soft-iron columns are no family")
        << CP::Compass << QStringList{"CompX_Cor_Soft_Iron", "CompY_Cor_Soft_Iron", "Comp_X", "Comp_Y", "Comp_Z"}
        << QVector<int>{2, 3, 4};
    QTest::newRow("axis before stem") << CP::Acceleration
                                      << QStringList{"Static X Acc",  "Static Y Acc",  "Static Z Acc",
                                                     "Dynamic X Acc", "Dynamic Y Acc", "Dynamic Z Acc"}
                                      << QVector<int>{0, 1, 2};
    QTest::newRow("GPS position") << CP::Position
                                  << QStringList{"Acc_X", "GPS_Latitude", "GPS_Longitude", "GPS_Altitude"}
                                  << QVector<int>{1, 2};
    QTest::newRow("position pairs by prefix")
        << CP::Position << QStringList{"GPS_Latitude", "DR_Latitude", "DR_Longitude", "GPS_Longitude"}
        << QVector<int>{0, 3};
    QTest::newRow("plain position first")
        << CP::Position << QStringList{"gps_lat", "gps_long", "Latitude", "Longitude"} << QVector<int>{2, 3};
    QTest::newRow("short position names") << CP::Position << QStringList{"Cor_Lat", "Cor_Long"} << QVector<int>{0, 1};
    QTest::newRow("a lone latitude") << CP::Position << QStringList{"GPS_Latitude", "DR_Longitude"} << QVector<int>{};
    QTest::newRow("words that only contain lat") << CP::Position << QStringList{"Plateau", "Belong"} << QVector<int>{};
    QTest::newRow("pitch and roll written by a step")
        << CP::PitchRoll << (kPreset1 + QStringList{"Pitch", "Roll"}) << QVector<int>{10, 11};
    QTest::newRow("head pitch is not pitch")
        << CP::PitchRoll << QStringList{"Head_Pitch_Angle", "Roll", "Pitch"} << QVector<int>{2, 1};
    QTest::newRow("heading and speed") << CP::HeadingSpeed
                                       << QStringList{"Heading Offset", "Speed Coefficent", "Heading", "Constant_Speed"}
                                       << QVector<int>{2, 3};
    QTest::newRow("exact speed first") << CP::HeadingSpeed << QStringList{"adjusted_speed", "Heading", "Speed"}
                                       << QVector<int>{1, 2};
    QTest::newRow("no speed") << CP::HeadingSpeed << QStringList{"Heading", "speed_coef"} << QVector<int>{};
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
        QCOMPARE(ColumnProposal::Propose(kind, names, {7, 7, 7}), match);
    }
}

void TestColumnProposal::fallbackWhereNamesSayNothing_data()
{
    QTest::addColumn<ColumnProposal::Kind>("kind");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<int>>("fallback");
    QTest::addColumn<QVector<int>>("expected");
    using CP = ColumnProposal;
    const QStringList plain = {"Col_1", "Col_2", "Col_3", "Col_4"};
    QTest::newRow("first column in every box") << CP::Acceleration << plain << QVector<int>{} << QVector<int>{0, 0, 0};
    QTest::newRow("the chooser's own default")
        << CP::HeadingSpeed << plain << QVector<int>{2, -1} << QVector<int>{2, -1};
    QTest::newRow("past the columns") << CP::PitchRoll << plain << QVector<int>{9, 1} << QVector<int>{0, 1};
    QTest::newRow("the preferred family")
        << CP::Acceleration << QStringList{"Static X Acc",  "Static Y Acc",  "Static Z Acc",
                                           "Dynamic X Acc", "Dynamic Y Acc", "Dynamic Z Acc"}
        << QVector<int>{} << QVector<int>{3, 4, 5};
    QTest::newRow("no columns") << CP::Position << QStringList{} << QVector<int>{0, 0} << QVector<int>{-1, -1};
}

void TestColumnProposal::fallbackWhereNamesSayNothing()
{
    QFETCH(ColumnProposal::Kind, kind);
    QFETCH(QStringList, names);
    QFETCH(QVector<int>, fallback);
    QFETCH(QVector<int>, expected);
    const QString preferred = QString(QTest::currentDataTag()) == "the preferred family" ? "dynamic" : QString();
    QCOMPARE(ColumnProposal::Propose(kind, names, fallback, preferred), expected);
}

void TestColumnProposal::combosTakeTheProposal()
{
    std::unique_ptr<DataSet> data(
        TestSupport::MakeDataSet({"Time", "GPS_Longitude", "GPS_Latitude"}, {{0.0, 1.0, 2.0}, {1.0, 1.0, 2.0}}));
    QComboBox latitude;
    QComboBox longitude;
    for (QComboBox* box : {&latitude, &longitude})
        box->addItems(*data->GetAttributeNames());
    ProposeColumns({&latitude, &longitude}, ColumnProposal::Position, data.get());
    QCOMPARE(latitude.currentText(), QStringLiteral("GPS_Latitude"));
    QCOMPARE(longitude.currentText(), QStringLiteral("GPS_Longitude"));
}

KELVORA_TEST_MAIN(TestColumnProposal)
#include "tst_columnproposal.moc"
