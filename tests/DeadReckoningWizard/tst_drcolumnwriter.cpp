#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DeadReckoningWizard/drcolumnwriter.h"
#include "DeadReckoningWizard/drtrackcolumns.h"
#include "DeadReckoningWizard/gpsalignment.h"
#include "DeadReckoningWizard/loggerdatamerge.h"
#include "DeadReckoningWizard/sensoraxisalignment.h"
#include "DeadReckoningWizard/supplementaryimport.h"
#include "testmain.h"
#include "testsupport.h"

#include <QSet>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

const int kWriterRows = 10;

// A logger of ten rows at 1 Hz from 10:00:00: the raw columns a file brings.
std::unique_ptr<DataSet> WriterLogger()
{
    const QStringList names = {"Acc_X",  "Acc_Y",   "Acc_Z",  "Comp_X", "Comp_Y",
                               "Comp_Z", "VL_Hour", "VL_Min", "VL_Sec", "Speed"};
    std::vector<std::vector<double>> columns(size_t(names.size()));
    for (int r = 0; r < kWriterRows; ++r) {
        for (int c = 0; c < 6; ++c)
            columns[size_t(c)].push_back(double(c + 1) + 0.1 * r);
        columns[6].push_back(10.0);
        columns[7].push_back(0.0);
        columns[8].push_back(double(r));
        columns[9].push_back(1.5);
    }
    return TestSupport::MakeColumnDataSet(names, std::move(columns));
}

// Every column: its name and values, in column order.
struct WriterSnapshot
{
    QStringList names;
    std::vector<std::vector<double>> values;

    explicit WriterSnapshot(const DataSet& data)
        : names(*data.GetAttributeNames())
    {
        for (int a = 0; a < data.GetAttributeCount(); ++a) {
            const double* v = data.GetColumnData(a);
            values.emplace_back(v, v + data.GetItemCount());
        }
    }
};

// Fixes at 10:00:02, :05 and :08 in the nine GPS columns, moved north by
// `north` degrees.
std::unique_ptr<DataSet> WriterFixes(double north)
{
    std::vector<std::vector<double>> columns(9);
    for (int k = 0; k < 3; ++k) {
        const double values[9] = {10, 0, double(2 + 3 * k), 0.9, 51.0 + k + north, -3.0 - k, 12, 1, 7};
        for (int c = 0; c < 9; ++c)
            columns[size_t(c)].push_back(values[c]);
    }
    return TestSupport::MakeColumnDataSet(SupplementaryImport::ColumnNames(SupplementaryImport::Gps, 9),
                                          std::move(columns));
}

enum WriterStep { AlignmentStep, HeadingStep, TrackStep, GpsStep, MergeStep };

// Runs a step the `run`-th time (0 or 1), with values that differ between
// runs; *probe is (column name, row, value) the run must leave.
bool WriterRun(DataSet* data, int step, int run, QString* probeName, int* probeRow, double* probeValue, QString* error)
{
    switch (step) {
    case AlignmentStep: {
        SensorAxisAlignment alignment;
        // Face up, turned 0 then 90 degrees: Acc_X_Cor is Acc_X, then Acc_Y.
        const bool done = alignment.Apply(data, {0, 1, 2, 3, 4, 5}, false, 0, run);
        *error = alignment.GetErrorText();
        *probeName = "Acc_X_Cor";
        *probeRow = 3;
        *probeValue = data->GetValue(3, run == 0 ? 0 : 1); // the value as it is
        return done;
    }
    case HeadingStep:
        *probeName = DRAttributeName(DR_HEAD_YAW_ANGLE);
        *probeRow = 4;
        *probeValue = 10.0 * (run + 1);
        return DRColumnWriter::Replace(data, *probeName, std::vector<double>(kWriterRows, *probeValue), error);
    case TrackStep:
        *probeName = DRAttributeName(DR_DR_LONGITUDE);
        *probeRow = 6;
        *probeValue = -3.0 - run;
        return DRTrackColumns::WriteColumns(data, std::vector<double>(kWriterRows, 51.0 + run),
                                            std::vector<double>(kWriterRows, *probeValue), error);
    case GpsStep: {
        std::unique_ptr<DataSet> fixes = WriterFixes(0.5 * run);
        GPSAlignment alignment(data, fixes.get());
        alignment.SetLoggerColumns({6, 7, 8, -1, -1});
        alignment.SetGpsColumns({0, 1, 2, -1, -1});
        const bool done = alignment.Align();
        *error = alignment.GetErrorText();
        *probeName = DRAttributeName(DR_GPS_LATITUDE);
        *probeRow = 5;
        *probeValue = 52.0 + 0.5 * run;
        return done;
    }
    case MergeStep: {
        // A second logger of the same twelve-column layout, row for row.
        std::vector<std::vector<double>> columns(12, std::vector<double>(kWriterRows, 100.0 + run));
        auto second = TestSupport::MakeColumnDataSet(SupplementaryImport::ColumnNames(SupplementaryImport::Logger, 12),
                                                     std::move(columns));
        *probeName = data->GetAttributeIndex("Acc_X_2") < 0 ? "Acc_X_2" : "Acc_X_3";
        *probeRow = 7;
        *probeValue = 100.0 + run;
        return LoggerDataMerge::Merge(data, second.get(), 0, nullptr, error);
    }
    }
    return false;
}

} // namespace

class TestDRColumnWriter : public QObject
{
    Q_OBJECT
private slots:
    void stepsThatWriteAnExistingName_data();
    void stepsThatWriteAnExistingName();
    void aSetHoldingANameTwiceKeepsTheFirst();
};

void TestDRColumnWriter::stepsThatWriteAnExistingName_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("added"); // columns each run adds after the first
    QTest::newRow("sensor axis alignment") << int(AlignmentStep) << 0;
    QTest::newRow("heading") << int(HeadingStep) << 0;
    QTest::newRow("dead-reckoned track") << int(TrackStep) << 0;
    QTest::newRow("GPS alignment") << int(GpsStep) << 0;
    QTest::newRow("second logger merge") << int(MergeStep) << 12;
}

// Each step run twice over a logger, a derived column added between the
// runs: no two columns share a name, the raw columns keep their values,
// every column keeps its place (a step writes its own columns where they
// stand), and the second run's values are the ones the data set holds.
void TestDRColumnWriter::stepsThatWriteAnExistingName()
{
    QFETCH(int, step);
    QFETCH(int, added);
    auto data = WriterLogger();
    const WriterSnapshot raw(*data);
    std::unique_ptr<WriterSnapshot> before;
    for (int run = 0; run < 2; ++run) {
        QString probeName, error;
        int probeRow = -1;
        double probeValue = 0.0;
        QVERIFY2(WriterRun(data.get(), step, run, &probeName, &probeRow, &probeValue, &error), qPrintable(error));
        const WriterSnapshot after(*data);
        QCOMPARE(QSet<QString>(after.names.begin(), after.names.end()).size(), after.names.size());
        QCOMPARE(data->GetAttributeTypes()->size(), after.names.size());
        QCOMPARE(data->GetItemCount(), kWriterRows);
        for (int a = 0; a < raw.names.size(); ++a) {
            QCOMPARE(after.names[a], raw.names[a]);
            QVERIFY2(after.values[size_t(a)] == raw.values[size_t(a)], qPrintable(raw.names[a]));
        }
        if (before) {
            QCOMPARE(after.names.size(), before->names.size() + added);
            QCOMPARE(after.names.mid(0, before->names.size()), before->names);
            // What the first run's columns held is still there, where the
            // second run did not write.
            if (added > 0) {
                for (size_t a = 0; a < before->values.size(); ++a)
                    QVERIFY2(after.values[a] == before->values[a], qPrintable(before->names[int(a)]));
            }
        }
        const int probe = data->GetAttributeIndex(probeName);
        QVERIFY2(probe >= 0, qPrintable(probeName));
        QCOMPARE(data->GetValue(probeRow, probe), probeValue);
        // A column the user derives between the runs: the second run must
        // not move the step's columns behind it.
        if (run == 0)
            data->AddAttributeColumn("Derived", Other, std::vector<double>(kWriterRows, 0.25));
        before = std::make_unique<WriterSnapshot>(*data);
    }
}

// A set read before names were kept apart may hold a name twice: the
// step's column takes the first one's place, the later copy goes.
void TestDRColumnWriter::aSetHoldingANameTwiceKeepsTheFirst()
{
    auto data = TestSupport::MakeColumnDataSet({"VeDBA", "Acc_X", "VeDBA", "Acc_Y"}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}});
    QString error;
    QVERIFY2(DRColumnWriter::Replace(data.get(), "VeDBA", std::vector<double>{9, 8}, &error), qPrintable(error));
    QCOMPARE(*data->GetAttributeNames(), (QStringList{"VeDBA", "Acc_X", "Acc_Y"}));
    QCOMPARE(data->GetValue(1, 0), 8.0);
    QCOMPARE(data->GetValue(1, 2), 4.0);
    QCOMPARE(data->GetMaxValue(0), 9.0f);
    // A refusal (a column of another length) changes nothing.
    QVERIFY(!DRColumnWriter::Replace(data.get(), "Acc_X", std::vector<double>{1}, &error));
    QCOMPARE(data->GetValue(0, 1), 2.0);
}

KELVORA_TEST_MAIN(TestDRColumnWriter)
#include "tst_drcolumnwriter.moc"
