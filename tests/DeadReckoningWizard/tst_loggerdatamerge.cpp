/*
 * Checks with Qt Test how the columns of a second data set are merged into a main one at a row
 * shift, and how imported columns are named and their values checked. The merge tests build small
 * sets in memory, merge them and turn the result into text, so one table cell can state a whole
 * column or segment list. The label test also sends a cut list through the merge and follows one
 * labelled segment by its pointer. The import tests do without a merge and compare what the naming
 * and checking helpers return. The test class has no fields, so each test builds its own data.
 */
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/loggerdatamerge.h"
#include "DeadReckoningWizard/supplementaryimport.h"
#include "LabelHandler/behaviorlabel.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>

#include <limits>
#include <memory>
#include <vector>

namespace {

// Main set: one column "Main" holding 10, 11, ... (row i holds 10 + i).
std::unique_ptr<DataSet> MergeMainSet(int rows)
{
    std::vector<double> values;
    for (int i = 0; i < rows; ++i)
        values.push_back(10.0 + i);
    return TestSupport::MakeColumnDataSet({QStringLiteral("Main")}, {values});
}

// Second set: columns "A" (100 + j) and "B" (200 + j).
std::unique_ptr<DataSet> MergeSecondSet(int rows)
{
    // With the row counts used here the main set stays within 10 to 19, "A" within 100 to 113 and
    // "B" within 200 to 213. A value in the merged set therefore tells its column and source row,
    // and a 0 can only be a filled cell.
    std::vector<double> a;
    std::vector<double> b;
    for (int j = 0; j < rows; ++j) {
        a.push_back(100.0 + j);
        b.push_back(200.0 + j);
    }
    return TestSupport::MakeColumnDataSet({QStringLiteral("A"), QStringLiteral("B")}, {a, b});
}

// Writes one column as its cells with a space between them. QString::number drops the decimals of
// a whole double, so 10.0 becomes "10" and the expected strings can be written as plain integers.
QString MergeColumnText(const DataSet& data, int attribute)
{
    QStringList cells;
    for (int i = 0; i < data.GetItemCount(); ++i)
        cells << QString::number(data.GetValue(i, attribute));
    return cells.join(QLatin1Char(' '));
}

// Writes each segment as start-end, with an L when it is labelled, for example "0-3 3-6L 6-10".
// The end is the first row after the segment, so neighbours that touch show the same number twice.
QString MergeSegmentsText(const CutCollection& cuts)
{
    QStringList parts;
    for (int i = 0; i < cuts.GetSegmentCount(); ++i) {
        const CutSegment* s = cuts.GetSegment(i);
        parts << QStringLiteral("%1-%2%3")
                     .arg(s->GetStart())
                     .arg(s->GetEnd())
                     .arg(s->GetState() == CutSegment::LABELED ? QStringLiteral("L") : QString());
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Qt Test pairs a slot with the slot of the same name plus _data and runs it once for each row
// added there. A new table must keep that naming, and its values must follow the order and types
// of its addColumn calls.
class TestLoggerDataMerge : public QObject
{
    Q_OBJECT

private slots:
    void shiftFromSelections_data();
    void shiftFromSelections();
    void merge_data();
    void merge();
    void labelsStayOnTheirSamples_data();
    void labelsStayOnTheirSamples();
    void refusesMissingData();
    void presetNames_data();
    void presetNames();
    void columnNamesThatBreakCsvAreRefused_data();
    void columnNamesThatBreakCsvAreRefused();
    void gpsValuesCheckedByTheirName_data();
    void gpsValuesCheckedByTheirName();
    void gpsHeaderNames_data();
    void gpsHeaderNames();
};

void TestLoggerDataMerge::shiftFromSelections_data()
{
    QTest::addColumn<int>("firstFrom");
    QTest::addColumn<int>("firstTo");
    QTest::addColumn<int>("secondFrom");
    QTest::addColumn<int>("secondTo");
    QTest::addColumn<int>("shift");
    // The shift is the first selection's start minus the second's, so it is the main row in which
    // row 0 of the second set lands. A second selection that starts later gives a negative shift:
    // 2 - 5 = -3.
    QTest::newRow("same start") << 5 << 9 << 5 << 9 << 0;
    QTest::newRow("second later") << 2 << 6 << 5 << 9 << -3;
    QTest::newRow("second earlier") << 7 << 9 << 1 << 3 << 6;
    // The same spans as in the row above, drawn backwards. The start is the smaller end, 7 and 1,
    // so the shift is again 6.
    QTest::newRow("right-to-left drags") << 9 << 7 << 3 << 1 << 6;
}

void TestLoggerDataMerge::shiftFromSelections()
{
    QFETCH(int, firstFrom);
    QFETCH(int, firstTo);
    QFETCH(int, secondFrom);
    QFETCH(int, secondTo);
    QFETCH(int, shift);
    QCOMPARE(LoggerDataMerge::ShiftFromSelections(firstFrom, firstTo, secondFrom, secondTo), shift);
}

void TestLoggerDataMerge::merge_data()
{
    QTest::addColumn<int>("mainRows");
    QTest::addColumn<int>("secondRows");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // Rows added by the merge have an empty time. Joined with spaces, two of them at the front
    // show as two leading spaces, and two at the end as two trailing ones, so the spaces in these
    // strings matter.
    QTest::addColumn<QString>("times");

    QTest::newRow("no shift, same length") << 4 << 4 << 0 << "10 11 12 13"
                                           << "100 101 102 103"
                                           << "200 201 202 203"
                                           << "1 2 3 4";
    // Two zero rows at the front; the second set's first row lands in row 0.
    QTest::newRow("negative shift") << 4 << 4 << -2 << "0 0 10 11 12 13"
                                    << "100 101 102 103 0 0"
                                    << "200 201 202 203 0 0"
                                    << "  1 2 3 4";
    // The first rows keep 0; rows past the main set's end are dropped.
    QTest::newRow("positive shift") << 4 << 4 << 2 << "10 11 12 13"
                                    << "0 0 100 101"
                                    << "0 0 200 201"
                                    << "1 2 3 4";
    // A shorter main set grows with zero rows to the second set's length.
    QTest::newRow("main shorter") << 2 << 4 << 1 << "10 11 0 0"
                                  << "0 100 101 102"
                                  << "0 200 201 202"
                                  << "1 2  ";
    // The new columns are added even when there are no rows to copy, and each main row holds 0 in
    // them.
    QTest::newRow("empty second set") << 3 << 0 << 0 << "10 11 12"
                                      << "0 0 0"
                                      << "0 0 0"
                                      << "1 2 3";
}

void TestLoggerDataMerge::merge()
{
    QFETCH(int, mainRows);
    QFETCH(int, secondRows);
    QFETCH(int, shift);
    std::unique_ptr<DataSet> main = MergeMainSet(mainRows);
    // Must come before the merge: the times then number the original rows, and the expected text
    // shows that each number moved along with its row while added rows got none.
    main->SetRowNumberTimes();
    std::unique_ptr<DataSet> second = MergeSecondSet(secondRows);
    QString error;
    QVERIFY(LoggerDataMerge::Merge(main.get(), second.get(), shift, nullptr, &error));
    QCOMPARE(main->GetAttributeCount(), 3);
    QCOMPARE(*main->GetAttributeNames(), QStringList({"Main", "A", "B"}));
    QTEST(MergeColumnText(*main, 0), "main");
    QTEST(MergeColumnText(*main, 1), "a");
    QTEST(MergeColumnText(*main, 2), "b");
    QStringList times;
    for (int i = 0; i < main->GetItemCount(); ++i)
        times << main->GetItem(i)->GetTime();
    QTEST(times.join(QLatin1Char(' ')), "times");
    // Reads the last new column through the row items as well, since both ways of reading a cell
    // must agree after the merge.
    for (int i = 0; i < main->GetItemCount(); ++i)
        QCOMPARE(main->GetItem(i)->GetValue(2), main->GetValue(i, 2));
}

void TestLoggerDataMerge::labelsStayOnTheirSamples_data()
{
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("secondRows");
    QTest::addColumn<QString>("segments");
    // Before: 0-3 3-6 L 6-10 over rows holding 10..19.
    QTest::newRow("below 0") << -3 << 10 << "0-3 3-6 6-9L 9-13";
    // Without a negative shift the main rows stay where they are, so the borders do too.
    QTest::newRow("at 0") << 0 << 10 << "0-3 3-6L 6-10";
    QTest::newRow("above 0") << 4 << 10 << "0-3 3-6L 6-10";
    // The main set grows from 10 to 14 rows here, and the four added rows get an unlabelled
    // segment of their own at the end. With 10 second rows nothing grows and the list stays as it
    // was.
    QTest::newRow("above 0, longer second set") << 4 << 14 << "0-3 3-6L 6-10 10-14";
}

void TestLoggerDataMerge::labelsStayOnTheirSamples()
{
    QFETCH(int, shift);
    QFETCH(int, secondRows);
    std::unique_ptr<DataSet> main = MergeMainSet(10);
    std::unique_ptr<DataSet> second = MergeSecondSet(secondRows);
    CutCollection cuts;
    cuts.InsertCut(0, 10, CutSegment::UNLABELED);
    // Cuts the middle out of the segment 0-10, which leaves 0-3, 3-6 and 6-10. This order makes
    // index 1 the segment that gets the label below.
    cuts.InsertCut(3, 6, CutSegment::UNLABELED);
    CutSegment* labelled = cuts.GetSegment(1);
    BehaviorLabel label;
    label.LabelSegment(labelled);
    // The main values are all different, so equal values before and after mean the same samples.
    // Rows 3 and 5 hold 13 and 15; after a shift of -3 the segment is 6-9 and rows 6 and 8 must
    // hold them.
    const double firstSample = main->GetValue(labelled->GetStart(), 0);
    const double lastSample = main->GetValue(labelled->GetEnd() - 1, 0);
    QString error;
    QVERIFY(LoggerDataMerge::Merge(main.get(), second.get(), shift, &cuts, &error));
    // The labelled segment holds the same samples as before.
    QCOMPARE(main->GetValue(labelled->GetStart(), 0), firstSample);
    QCOMPARE(main->GetValue(labelled->GetEnd() - 1, 0), lastSample);
    // The segment keeps its cut start apart from its start, and the merge has to move both by the
    // same amount.
    QCOMPARE(labelled->GetCutStart(), labelled->GetStart());
    QCOMPARE(labelled->GetState(), CutSegment::LABELED);
    QTEST(MergeSegmentsText(cuts), "segments");
    // The list still tiles every row and no segment passes the last row.
    const CutSegment* lastSegment = cuts.GetSegment(cuts.GetSegmentCount() - 1);
    QCOMPARE(lastSegment->GetEnd(), main->GetItemCount());
    QCOMPARE(cuts.GetSegment(0)->GetStart(), 0);
    for (int i = 1; i < cuts.GetSegmentCount(); ++i)
        QCOMPARE(cuts.GetSegment(i)->GetStart(), cuts.GetSegment(i - 1)->GetEnd());
    int index = -1;
    // Looks up a row inside the segment, not on its border. Getting the same pointer back shows
    // that the merge moved the existing segment and did not replace it.
    QCOMPARE(cuts.GetSegmentAt(labelled->GetStart() + 1, &index), labelled);
}

// A merge without a second set, or of a set with itself, is refused with a text that starts with
// "Error - ". The counts at the end show that neither refusal left added columns or rows behind.
void TestLoggerDataMerge::refusesMissingData()
{
    std::unique_ptr<DataSet> main = MergeMainSet(3);
    QString error;
    QVERIFY(!LoggerDataMerge::Merge(main.get(), nullptr, 0, nullptr, &error));
    QVERIFY(error.startsWith(QStringLiteral("Error - ")));
    QVERIFY(!LoggerDataMerge::Merge(main.get(), main.get(), 0, nullptr, &error));
    QCOMPARE(main->GetAttributeCount(), 1);
    QCOMPARE(main->GetItemCount(), 3);
}

void TestLoggerDataMerge::presetNames_data()
{
    // The enum travels as an int, a type Qt Test can store without further registration, and is
    // cast back in the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("names");
    // The preset names are compared letter by letter, so their spelling is part of what this table
    // fixes.
    QTest::newRow("logger preset") << int(SupplementaryImport::Logger) << 12
                                   << QStringList{"Acc_X",  "Acc_Y",  "Acc_Z",      "Comp_X",
                                                  "Comp_Y", "Comp_Z", "VL_Presure", "VL_Unknown",
                                                  "VL_Sec", "VL_Min", "VL_Hour",    "VL_Unknown_2"};
    // One column fewer than the preset, so the names fall back to Col_ and the column's number,
    // counted from 1.
    QTest::newRow("logger 11 columns") << int(SupplementaryImport::Logger) << 11
                                       << QStringList{"Col_1", "Col_2", "Col_3", "Col_4",  "Col_5", "Col_6",
                                                      "Col_7", "Col_8", "Col_9", "Col_10", "Col_11"};
    QTest::newRow("gps preset") << int(SupplementaryImport::Gps) << 9
                                << QStringList{"GPS_Hour",     "GPS_Min",      "GPS_Sec",
                                               "GPS_HDOP",     "GPS_Latitude", "GPS_Longitude",
                                               "GPS_Altitude", "GPS_Valid",    "GPS_No_Satellites"};
    QTest::newRow("gps 12 columns is not a preset")
        << int(SupplementaryImport::Gps) << 3 << QStringList{"Col_1", "Col_2", "Col_3"};
    QTest::newRow("no columns") << int(SupplementaryImport::Gps) << 0 << QStringList();
}

void TestLoggerDataMerge::presetNames()
{
    QFETCH(int, kind);
    QFETCH(int, columns);
    QTEST(SupplementaryImport::ColumnNames(SupplementaryImport::Kind(kind), columns), "names");
}

void TestLoggerDataMerge::columnNamesThatBreakCsvAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usable");
    QTest::newRow("plain") << "Depth m" << true;
    QTest::newRow("comma") << "a,b" << false;
    QTest::newRow("quote") << "a\"b" << false;
    QTest::newRow("line break") << "a\nb" << false;
    QTest::newRow("carriage return") << "a\rb" << false;
}

void TestLoggerDataMerge::columnNamesThatBreakCsvAreRefused()
{
    QFETCH(QString, name);
    QString error;
    QTEST(SupplementaryImport::IsUsableColumnName(name, &error), "usable");
    // The error text is filled exactly when the name is refused. The second call also shows that a
    // caller may pass null when it wants no text.
    QCOMPARE(error.isEmpty(), SupplementaryImport::IsUsableColumnName(name, nullptr));
}

void TestLoggerDataMerge::gpsValuesCheckedByTheirName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("misfit"); // empty: the value fits the name
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("hour 23") << "GPS_Hour" << 23.0 << QString();
    QTest::newRow("hour 24") << "GPS_Hour" << 24.0
                             << "holds 24 in row 2, which is no hour (a whole number from 0 to 23)";
    QTest::newRow("hour 10.5") << "GPS_Hour" << 10.5 << "holds 10.5 in row 2, which is no hour";
    QTest::newRow("hour -1") << "GPS_Hour" << -1.0 << "holds -1 in row 2, which is no hour";
    QTest::newRow("minute 59") << "GPS_Min" << 59.0 << QString();
    QTest::newRow("minute 60") << "GPS_Min" << 60.0 << "which is no minute (a whole number from 0 to 59)";
    QTest::newRow("second 59.75") << "GPS_Sec" << 59.75 << QString();
    // The upper limit is open for seconds: 59.75 fits, with its fraction, and 60 does not. Hours
    // must be whole, so 10.5 is refused above, while both ends of the latitude and longitude
    // ranges still fit.
    QTest::newRow("second 60") << "GPS_Sec" << 60.0 << "which is no second (from 0 to below 60)";
    QTest::newRow("latitude -90") << "GPS_Latitude" << -90.0 << QString();
    QTest::newRow("latitude 90.0001") << "GPS_Latitude" << 90.0001
                                      << "holds 90.0001 in row 2, which is no latitude (-90 to 90 degrees)";
    // No value is a row without a fix, which any GPS column may hold; an
    // infinity is no latitude.
    QTest::newRow("latitude of no value") << "GPS_Latitude" << nan << QString();
    QTest::newRow("latitude infinite") << "GPS_Latitude" << std::numeric_limits<double>::infinity()
                                       << "holds inf in row 2, which is no latitude";
    QTest::newRow("longitude 180") << "GPS_Longitude" << 180.0 << QString();
    QTest::newRow("longitude -180.5") << "GPS_Longitude" << -180.5 << "which is no longitude (-180 to 180 degrees)";
    QTest::newRow("HDOP below 0") << "GPS_HDOP" << -0.5 << "which is no HDOP (0 or more)";
    QTest::newRow("satellites 7.5") << "GPS_No_Satellites" << 7.5 << "which is no satellite count";
    // Negative altitudes fit, unlike a negative HDOP.
    QTest::newRow("altitude below the sea") << "GPS_Altitude" << -12.5 << QString();
    // A name that is not one of the GPS names puts no limit on its values.
    QTest::newRow("another name") << "Depth" << 5000.0 << QString();
}

// A column is checked by what its GPS name allows, in every row.
void TestLoggerDataMerge::gpsValuesCheckedByTheirName()
{
    QFETCH(QString, name);
    QFETCH(double, value);
    QFETCH(QString, misfit);
    // The tested value sits in the middle row, which the message counts as row 2. The 0 and 1
    // around it fit every name in the table, so only the middle row can cause a misfit.
    auto data = TestSupport::MakeColumnDataSet({"Col_1", name}, {{1.0, 2.0, 3.0}, {0.0, value, 1.0}});
    const QString text = SupplementaryImport::GpsMisfitText(*data, {"Col_1", name}, {true, true});
    // An empty misfit would be found in any text, so fitting values need their own check that the
    // whole answer is empty.
    if (misfit.isEmpty()) {
        QCOMPARE(text, QString());
        return;
    }
    // The message counts columns from 1 and quotes the name. The table may hold just a part of the
    // message, which is why the rest is searched for and not compared whole.
    QVERIFY2(text.startsWith(QStringLiteral("column 2 (\"%1\") ").arg(name)), qPrintable(text));
    QVERIFY2(text.contains(misfit), qPrintable(text));
    // A GPS column of no number is no GPS value.
    QCOMPARE(SupplementaryImport::GpsMisfitText(*data, {"Col_1", "GPS_Latitude"}, {true, false}),
             QStringLiteral("column 2 (\"GPS_Latitude\") holds no number"));
}

void TestLoggerDataMerge::gpsHeaderNames_data()
{
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QStringList>("names");
    // Names are matched by their words and not by position, so the result keeps the order of the
    // header.
    QTest::newRow("short names, another order")
        << QStringList{"lat", "lon", "hour", "min", "sec"}
        << QStringList{"GPS_Latitude", "GPS_Longitude", "GPS_Hour", "GPS_Min", "GPS_Sec"};
    QTest::newRow("the program's own names") << QStringList{"GPS_Hour", "GPS_No_Satellites", "GPS_HDOP"}
                                             << QStringList{"GPS_Hour", "GPS_No_Satellites", "GPS_HDOP"};
    QTest::newRow("units, case and marks")
        << QStringList{"Latitude [deg]", "LONG (deg)", "Alt.", "Sats", "Valid"}
        << QStringList{"GPS_Latitude", "GPS_Longitude", "GPS_Altitude", "GPS_No_Satellites", "GPS_Valid"};
    // The first match takes the GPS name. "Latitude" means the same as "Lat" but comes later, so
    // it keeps its own text and the two columns stay distinct.
    QTest::newRow("other names kept, a repeat named apart")
        << QStringList{"Date", "Lat", "Latitude", "Speed"} << QStringList{"Date", "GPS_Latitude", "Latitude", "Speed"};
    // The number in a Col_ name is the column's position, so the empty first name becomes Col_1
    // and the fifth, with its line break, Col_5. The comma passes here although IsUsableColumnName
    // refuses one.
    QTest::newRow("empty names numbered, a comma kept")
        << QStringList{"", "Depth, m", "Lon", "Lon", "a\nb"}
        << QStringList{"Col_1", "Depth, m", "GPS_Longitude", "Lon", "Col_5"};
    // "Minimum" begins with "Min" and "Seconds since start" with "Sec", yet both are kept, because
    // a match needs the whole name.
    QTest::newRow("a word that only holds a GPS name")
        << QStringList{"Minimum", "Seconds since start", "Longitude"}
        << QStringList{"Minimum", "Seconds since start", "GPS_Longitude"};
}

void TestLoggerDataMerge::gpsHeaderNames()
{
    QFETCH(QStringList, header);
    QTEST(SupplementaryImport::GpsHeaderNames(header), "names");
}

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included here, after
// the class; without it the meta-object code would not be linked in.
KELVORA_TEST_MAIN(TestLoggerDataMerge)
#include "tst_loggerdatamerge.moc"
