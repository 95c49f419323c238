#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DeadReckoningWizard/drcolumnwriter.h"
#include "DeadReckoningWizard/drrunrecord.h"
#include "DeadReckoningWizard/drtrackcolumns.h"
#include "DeadReckoningWizard/gpsalignment.h"
#include "DeadReckoningWizard/loggerdatamerge.h"
#include "DeadReckoningWizard/sensoraxisalignment.h"
#include "DeadReckoningWizard/supplementaryimport.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

const int kRecordRows = 10;

// Ten logger rows at 1 Hz from 10:00:00.
std::unique_ptr<DataSet> RecordLogger()
{
    const QStringList names = {"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "VL_Hour", "VL_Min", "VL_Sec"};
    std::vector<std::vector<double>> columns(size_t(names.size()));
    for (int r = 0; r < kRecordRows; ++r) {
        for (int c = 0; c < 6; ++c)
            columns[size_t(c)].push_back(double(c + 1) + 0.1 * r);
        columns[6].push_back(10.0);
        columns[7].push_back(0.0);
        columns[8].push_back(double(r));
    }
    return TestSupport::MakeColumnDataSet(names, std::move(columns));
}

// Names, types, values and ranges of every column, and the row count.
struct RecordColumns
{
    int rows = 0;
    QStringList names;
    std::vector<std::vector<double>> values;
    std::vector<float> minima;
    std::vector<float> maxima;

    explicit RecordColumns(const DataSet& data)
        : rows(data.GetItemCount())
        , names(*data.GetAttributeNames())
    {
        for (int a = 0; a < data.GetAttributeCount(); ++a) {
            const double* v = data.GetColumnData(a);
            values.emplace_back(v, v + data.GetItemCount());
            minima.push_back(data.GetMinValue(a));
            maxima.push_back(data.GetMaxValue(a));
        }
    }
    std::vector<double> Of(const QString& name) const { return values.at(size_t(names.indexOf(name))); }
    bool operator==(const RecordColumns& other) const
    {
        return rows == other.rows && names == other.names && values == other.values && minima == other.minima
               && maxima == other.maxima;
    }
};

// Answers the run's question and remembers what it was asked.
struct RecordAsker
{
    DRRunRecord::Answer answer = DRRunRecord::Answer::Apart;
    QList<QStringList> taken;
    QList<QStringList> apart;
    QList<QStringList> emptied;

    void Attach(DRRunRecord& record)
    {
        record.SetAsker([this](const DRRunRecord::Question& question) {
            taken.append(question.taken);
            apart.append(question.apart);
            emptied.append(question.emptied);
            return answer;
        });
    }
};

enum RecordStep { RecordSpeed, RecordConstantSpeed, RecordAlignment, RecordHeadingDialog, RecordTrack, RecordGps };

// Runs a step as its page does; `run` (0, 1) varies the values. *written
// is the step's first column under its standard name and *value the value
// it writes there in row 5.
bool RecordRunStep(DataSet* data, int step, int run, QString* written, double* value, QString* error)
{
    switch (step) {
    case RecordSpeed:
    case RecordConstantSpeed:
        *written = DRAttributeName(step == RecordSpeed ? DR_VEDBA : DR_CONSTANT_SPEED);
        *value = 0.0658 + run;
        return DRColumnWriter::Replace(data, *written, std::vector<double>(kRecordRows, *value), error);
    case RecordAlignment: {
        SensorAxisAlignment alignment;
        *written = DRAttributeName(DR_ACC_X_COR);
        *value = double(float(data->GetValue(5, run)));
        const bool done = alignment.Apply(data, {0, 1, 2, 3, 4, 5}, false, 0, run);
        *error = alignment.GetErrorText();
        return done;
    }
    case RecordHeadingDialog: {
        *written = DRAttributeName(DR_HEAD_YAW_ANGLE);
        *value = 45.0 + run;
        const std::vector<double> heading(kRecordRows, *value);
        return DRColumnWriter::Overwrite(data, *written, heading.data(), kRecordRows, error);
    }
    case RecordTrack:
        *written = DRAttributeName(DR_DR_LATITUDE);
        *value = 51.25 + run;
        return DRTrackColumns::WriteColumns(data, std::vector<double>(kRecordRows, *value),
                                            std::vector<double>(kRecordRows, -3.5), error);
    case RecordGps: {
        // Fixes at 10:00:02, :05 and :08.
        std::vector<std::vector<double>> columns(9);
        for (int k = 0; k < 3; ++k) {
            const double fix[9] = {10, 0, double(2 + 3 * k), 0.9, 51.5 + k + run, -3.0 - k, 12, 1, 7};
            for (int c = 0; c < 9; ++c)
                columns[size_t(c)].push_back(fix[c]);
        }
        auto fixes = TestSupport::MakeColumnDataSet(SupplementaryImport::ColumnNames(SupplementaryImport::Gps, 9),
                                                    std::move(columns));
        GPSAlignment alignment(data, fixes.get());
        alignment.SetLoggerColumns({6, 7, 8, -1, -1});
        alignment.SetGpsColumns({0, 1, 2, -1, -1});
        *written = DRAttributeName(DR_GPS_LATITUDE);
        *value = 52.5 + run; // the fix at 10:00:05
        const bool done = alignment.Align();
        *error = alignment.GetErrorText();
        return done;
    }
    }
    return false;
}

} // namespace

class TestDRRunRecord : public QObject
{
    Q_OBJECT
private slots:
    void takeBackLeavesWhatTheUserDid();
    void aStepAsksBeforeWritingOverAColumnItDidNotWrite_data();
    void aStepAsksBeforeWritingOverAColumnItDidNotWrite();
    void mergedRowsAndSegmentsGoBack();
    void whatCannotBePutBackIsSaid();
    void emptiedColumnsAreMadeBeside();
};

// The user derives a column and rewrites it between the run's steps: the
// take-back removes the run's columns only, and what the user made keeps
// its values; nothing is asked, since the run wrote over nothing of theirs.
// Without the user's changes nothing is left to save. Once the run is
// over the writers write as outside a run.
void TestDRRunRecord::takeBackLeavesWhatTheUserDid()
{
    for (bool userWorks : {true, false}) {
        auto data = RecordLogger();
        data->ComputeMinMax();
        const RecordColumns before(*data);
        const quint64 content = data->GetContentRevision();
        auto record = std::make_unique<DRRunRecord>(data.get(), nullptr);
        RecordAsker asker;
        asker.Attach(*record);
        QString written, error;
        double value = 0.0;
        QVERIFY2(RecordRunStep(data.get(), RecordAlignment, 0, &written, &value, &error), qPrintable(error));
        std::vector<double> average(kRecordRows);
        for (int r = 0; r < kRecordRows; ++r)
            average[size_t(r)] = 1.0 + 0.0665 * r;
        if (userWorks)
            QVERIFY(data->AddAttributeColumn("Moving Average", Other, std::vector<double>(average)));
        QVERIFY2(RecordRunStep(data.get(), RecordSpeed, 0, &written, &value, &error), qPrintable(error));
        if (userWorks) {
            average[3] = -7.0;
            QVERIFY(data->SetColumnValues(data->GetAttributeIndex("Moving Average"), average.data(), kRecordRows));
        }
        // The run's second go at its own columns asks nothing either.
        QVERIFY2(RecordRunStep(data.get(), RecordAlignment, 1, &written, &value, &error), qPrintable(error));
        QVERIFY2(RecordRunStep(data.get(), RecordSpeed, 1, &written, &value, &error), qPrintable(error));
        QVERIFY(asker.taken.isEmpty());
        QCOMPARE(data->GetAttributeCount(), before.names.size() + 7 + (userWorks ? 1 : 0));

        QStringList notes;
        QVERIFY(record->TakeBack(&notes));
        QVERIFY(notes.isEmpty());
        const RecordColumns after(*data);
        if (userWorks) {
            QCOMPARE(after.names, before.names + QStringList{"Moving Average"});
            QVERIFY(after.Of("Moving Average") == average);
            QCOMPARE(data->GetMaxValue(before.names.size()), average.back());
            for (int a = 0; a < before.names.size(); ++a)
                QVERIFY(after.values[size_t(a)] == before.values[size_t(a)]);
            QVERIFY(data->GetContentRevision() != content);
        } else {
            QVERIFY(after == before);
            QCOMPARE(data->GetContentRevision(), content);
        }
        // The run over, the writers write as outside any run: a column of
        // the name is written where it stands, unasked.
        QVERIFY(data->AddAttributeColumn("VeDBA", Other, std::vector<double>(kRecordRows, 1.0)));
        record.reset();
        QVERIFY(!DRRunRecord::Of(data.get()));
        QVERIFY(DRColumnWriter::Replace(data.get(), "VeDBA", std::vector<double>(kRecordRows, 4.0), &error));
        QCOMPARE(data->GetAttributeNames()->count("VeDBA"), 1);
        QCOMPARE(data->GetValue(2, data->GetAttributeIndex("VeDBA")), 4.0);
        QVERIFY(asker.taken.isEmpty());
    }
}

void TestDRRunRecord::aStepAsksBeforeWritingOverAColumnItDidNotWrite_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("replace"); // the user's answer
    const struct
    {
        const char* name;
        int step;
    } steps[] = {{"VeDBA", RecordSpeed},
                 {"constant speed", RecordConstantSpeed},
                 {"sensor axis alignment", RecordAlignment},
                 {"heading dialog", RecordHeadingDialog},
                 {"dead-reckoned track", RecordTrack},
                 {"GPS alignment", RecordGps}};
    for (const auto& s : steps) {
        QTest::newRow(qPrintable(QStringLiteral("%1, named apart").arg(s.name))) << s.step << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, written over").arg(s.name))) << s.step << true;
    }
}

// The user has a column named like the step's output (a "VeDBA" derived in
// the main window, a Moving Average named "Constant_Speed", a correction
// of their own): the step asks once. Named apart, the user's column keeps
// its values and place, the run writes and reads its own column ("VeDBA_2")
// and a later step finds it by the standard name; written over, the user's
// values come back on Cancel. Either way the take-back leaves the set as
// it was.
void TestDRRunRecord::aStepAsksBeforeWritingOverAColumnItDidNotWrite()
{
    QFETCH(int, step);
    QFETCH(bool, replace);
    auto data = RecordLogger();
    QString written, error;
    double value = 0.0;
    {
        // The step's standard name, to name the user's column after.
        auto probe = RecordLogger();
        RecordRunStep(probe.get(), step, 0, &written, &value, &error);
    }
    std::vector<double> users(kRecordRows);
    for (int r = 0; r < kRecordRows; ++r)
        users[size_t(r)] = 1.0665 + r;
    QVERIFY(data->AddAttributeColumn(written, Other, std::vector<double>(users)));
    // A correction of the user's beside their track: it goes with the track.
    const QString correction = DRAttributeName(DR_CORRECTED_LATITUDE);
    if (step == RecordTrack || step == RecordGps)
        QVERIFY(data->AddAttributeColumn(correction, Other, std::vector<double>(kRecordRows, 50.0)));
    data->ComputeMinMax();
    const RecordColumns before(*data);
    const int usersAt = data->GetAttributeIndex(written);

    DRRunRecord record(data.get(), nullptr);
    RecordAsker asker;
    asker.answer = replace ? DRRunRecord::Answer::Replace : DRRunRecord::Answer::Apart;
    asker.Attach(record);
    for (int run = 0; run < 2; ++run) {
        QVERIFY2(RecordRunStep(data.get(), step, run, &written, &value, &error), qPrintable(error));
        // Asked once, about the user's column only.
        QCOMPARE(asker.taken.size(), 1);
        QCOMPARE(asker.taken[0], QStringList{written});
        QCOMPARE(asker.apart[0], QStringList{written + "_2"});
        // The question names the correction that goes with the track.
        QCOMPARE(asker.emptied[0],
                 (step == RecordTrack || step == RecordGps) ? QStringList{correction} : QStringList());
        const QString own = DRRunRecord::ColumnName(data.get(), written);
        QCOMPARE(own, replace ? written : written + "_2");
        QCOMPARE(data->GetAttributeIndex(written), usersAt);
        QCOMPARE(data->GetAttributeNames()->count(written), 1);
        QCOMPARE(data->GetValue(5, data->GetAttributeIndex(own)), value);
        if (!replace)
            QVERIFY(RecordColumns(*data).Of(written) == users);
        if (step == RecordTrack || step == RecordGps) {
            // Emptied only with the user's track it belonged to.
            const double first = data->GetValue(0, data->GetAttributeIndex(correction));
            QCOMPARE(std::isnan(first), replace);
        }
    }
    // A later step finds the run's own fixes, not the user's column.
    if (step == RecordGps) {
        double latitude = 0.0, longitude = 0.0;
        int row = -1;
        QVERIFY(DRTrackColumns::FindStartPosition(data.get(), &latitude, &longitude, 0, &row));
        QCOMPARE(row, 2);
        QCOMPARE(latitude, 51.5 + 1);
    }
    QStringList notes;
    QVERIFY(record.TakeBack(&notes));
    QVERIFY(RecordColumns(*data) == before);
}

// A merged second logger adds rows in front and at the end, its columns,
// and moves every segment down; the run then writes over a column of the
// user's (agreed), and the user derives a column. Cancel takes the rows,
// the merge's columns and the run's values back, and the segments and
// the label come back to their rows; the user's column stays, over the
// original rows. With a label made on the merged rows the rows stay, and
// Cancel says so.
void TestDRRunRecord::mergedRowsAndSegmentsGoBack()
{
    for (bool labelOnMergedRows : {false, true}) {
        auto data = RecordLogger();
        data->SetRowNumberTimes();
        QVERIFY(data->AddAttributeColumn("VeDBA", Other, std::vector<double>(kRecordRows, 2.0)));
        data->ComputeMinMax();
        CutCollection cuts;
        cuts.InsertCut(0, kRecordRows, CutSegment::UNLABELED);
        CutSegment* labelled = cuts.InsertCut(4, 7, CutSegment::LABELED);
        const RecordColumns before(*data);
        DataItem* row6 = data->GetItem(6);

        DRRunRecord record(data.get(), &cuts);
        RecordAsker asker;
        asker.answer = DRRunRecord::Answer::Replace;
        asker.Attach(record);
        // Second row 3 beside main row 0; the second set runs 5 rows longer.
        std::vector<std::vector<double>> second(2, std::vector<double>(kRecordRows + 8, 7.0));
        auto logger = TestSupport::MakeColumnDataSet({"Acc_X", "Pressure"}, std::move(second));
        QString error;
        QVERIFY2(LoggerDataMerge::Merge(data.get(), logger.get(), -3, &cuts, &error), qPrintable(error));
        QCOMPARE(data->GetItemCount(), kRecordRows + 8);
        QCOMPARE(labelled->GetStart(), 7);
        QVERIFY(DRColumnWriter::Replace(data.get(), "VeDBA", std::vector<double>(kRecordRows + 8, 0.5), &error));
        QCOMPARE(asker.taken.size(), 1);
        QVERIFY(data->AddAttributeColumn("Moving Average", Other, std::vector<double>(kRecordRows + 8, 3.0)));
        if (labelOnMergedRows)
            QVERIFY(cuts.InsertCut(1, 2, CutSegment::LABELED));

        QStringList notes;
        const bool exact = record.TakeBack(&notes);
        QCOMPARE(exact, !labelOnMergedRows);
        if (labelOnMergedRows) {
            // Nothing guessed: rows, merge columns and segments as they were.
            QCOMPARE(notes, QStringList{"The 8 rows that \"VL Import\" added (3 in front, 5 at the end) stay, "
                                        "with the columns it added: segments on them were labelled or taken as "
                                        "results since."});
            QCOMPARE(data->GetItemCount(), kRecordRows + 8);
            // The user's values, written over after the merge, are back.
            QCOMPARE(data->GetValue(3 + 2, data->GetAttributeIndex("VeDBA")), 2.0);
            QCOMPARE(data->GetAttributeIndex("Acc_X_2"), before.names.size());
            QCOMPARE(labelled->GetStart(), 7);
            continue;
        }
        QVERIFY(notes.isEmpty());
        const RecordColumns after(*data);
        QCOMPARE(after.rows, kRecordRows);
        QCOMPARE(after.names, before.names + QStringList{"Moving Average"});
        for (int a = 0; a < before.names.size(); ++a) {
            QVERIFY2(after.values[size_t(a)] == before.values[size_t(a)], qPrintable(before.names[a]));
            QCOMPARE(after.minima[size_t(a)], before.minima[size_t(a)]);
        }
        QVERIFY(after.Of("Moving Average") == std::vector<double>(kRecordRows, 3.0));
        QCOMPARE(data->GetItem(6), row6);
        QCOMPARE(data->GetRowTime(0), QString("1"));
        QCOMPARE(labelled->GetStart(), 4);
        QCOMPARE(labelled->GetEnd(), 7);
        QVERIFY(cuts.IsTiled());
        QCOMPARE(cuts.GetSegment(0)->GetStart(), 0);
        QCOMPARE(cuts.GetSegment(cuts.GetSegmentCount() - 1)->GetEnd(), kRecordRows);
        QCOMPARE(cuts.GetSegmentCount(), 3);
    }
}

// The user removed a column the run had written over: its old values have
// nowhere to go, and the take-back says so instead of guessing; the rest
// is put back.
void TestDRRunRecord::whatCannotBePutBackIsSaid()
{
    auto data = RecordLogger();
    QVERIFY(data->AddAttributeColumn("Constant_Speed", Other, std::vector<double>(kRecordRows, 1.5)));
    DRRunRecord record(data.get(), nullptr);
    RecordAsker asker;
    asker.answer = DRRunRecord::Answer::Replace;
    asker.Attach(record);
    QString written, error;
    double value = 0.0;
    QVERIFY(RecordRunStep(data.get(), RecordConstantSpeed, 0, &written, &value, &error));
    QVERIFY(RecordRunStep(data.get(), RecordSpeed, 0, &written, &value, &error));
    data->RemoveAttribute(QString("Constant_Speed"));
    QStringList notes;
    QVERIFY(!record.TakeBack(&notes));
    QCOMPARE(notes, QStringList{"The earlier values of \"Constant_Speed\" cannot be put back: the column is no "
                                "longer in the data set."});
    QCOMPARE(*data->GetAttributeNames(), *RecordLogger()->GetAttributeNames());
}

// A track written again empties the correction fitted to the one before:
// the arrays of no values are made through the caller's runner (the pages
// run it beside the window). Cancelled there, nothing is written and
// nothing is said; run, the correction holds no values, and Cancel of the
// run puts back every array as it was, values and ranges.
void TestDRRunRecord::emptiedColumnsAreMadeBeside()
{
    auto data = RecordLogger();
    const QStringList track = {DRAttributeName(DR_DR_LATITUDE), DRAttributeName(DR_DR_LONGITUDE)};
    const QStringList fitted = DRFittedColumns::Correction(DRFittedColumns::Track, track).names;
    QString error;
    QVERIFY(DRTrackColumns::WriteColumns(data.get(), std::vector<double>(kRecordRows, 51.0),
                                         std::vector<double>(kRecordRows, -3.0), &error));
    std::vector<std::vector<double>> correction;
    for (int k = 0; k < fitted.size(); ++k)
        correction.emplace_back(kRecordRows, 0.5 * (k + 1));
    QVERIFY(DRColumnWriter::Replace(data.get(), fitted, std::move(correction), &error));
    data->ComputeMinMax();
    const RecordColumns before(*data);
    auto record = std::make_unique<DRRunRecord>(data.get(), nullptr);
    RecordAsker asker;
    asker.answer = DRRunRecord::Answer::Replace;
    asker.Attach(*record);

    int asked = 0;
    const DRColumnWriter::Beside cancelled = [&asked](const std::function<void(ProgressReporter&)>& work) {
        ++asked;
        TestSupport::CancelAtAsk progress(1);
        work(progress);
        return false;
    };
    error = QStringLiteral("unset");
    QVERIFY(!DRTrackColumns::WriteColumns(data.get(), std::vector<double>(kRecordRows, 52.0),
                                          std::vector<double>(kRecordRows, -4.0), &error, nullptr, cancelled));
    QCOMPARE(asked, 1);
    QVERIFY(error.isEmpty());
    QVERIFY(RecordColumns(*data) == before);

    const DRColumnWriter::Beside beside = [&asked](const std::function<void(ProgressReporter&)>& work) {
        ++asked;
        TestSupport::CancelAtAsk never;
        work(never);
        return true;
    };
    QVERIFY2(DRTrackColumns::WriteColumns(data.get(), std::vector<double>(kRecordRows, 52.0),
                                          std::vector<double>(kRecordRows, -4.0), &error, nullptr, beside),
             qPrintable(error));
    QCOMPARE(asked, 2);
    for (const QString& name : fitted) {
        const int at = data->GetAttributeIndex(name);
        for (int r = 0; r < kRecordRows; ++r)
            QVERIFY(std::isnan(data->GetValue(r, at)));
    }
    QCOMPARE(data->GetValue(4, data->GetAttributeIndex(track[0])), 52.0);

    QStringList notes;
    QVERIFY(record->TakeBack(&notes));
    QVERIFY(RecordColumns(*data) == before);
}

KELVORA_TEST_MAIN(TestDRRunRecord)
#include "tst_drrunrecord.moc"
