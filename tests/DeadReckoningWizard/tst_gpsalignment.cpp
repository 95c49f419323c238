#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/gpsalignment.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Logger rows described as "h:m:s.ms" clock texts; columns VL_Hour,
// VL_Min, VL_Sec, VL_Ms.
std::unique_ptr<DataSet> AlignLoggerSet(const QStringList& clocks)
{
    std::vector<std::vector<double>> columns(4);
    for (const QString& clock : clocks) {
        const QStringList hms = clock.split(QLatin1Char(':'));
        const QStringList sms = hms.value(2).split(QLatin1Char('.'));
        columns[0].push_back(hms.value(0).toDouble());
        columns[1].push_back(hms.value(1).toDouble());
        columns[2].push_back(sms.value(0).toDouble());
        columns[3].push_back(sms.value(1).toDouble());
    }
    return TestSupport::MakeColumnDataSet({"VL_Hour", "VL_Min", "VL_Sec", "VL_Ms"}, std::move(columns));
}

// GPS fixes: GPS_Hour, GPS_Min, GPS_Sec, GPS_Ms, GPS_Latitude (fix
// number + 50), GPS_Longitude (fix number - 3).
std::unique_ptr<DataSet> AlignGpsSet(const QStringList& clocks)
{
    std::unique_ptr<DataSet> clockSet = AlignLoggerSet(clocks);
    std::vector<std::vector<double>> columns(6);
    for (int j = 0; j < clockSet->GetItemCount(); ++j) {
        for (int c = 0; c < 4; ++c)
            columns[size_t(c)].push_back(clockSet->GetValue(j, c));
        columns[4].push_back(51.0 + j);
        columns[5].push_back(-2.0 + j);
    }
    return TestSupport::MakeColumnDataSet({"GPS_Hour", "GPS_Min", "GPS_Sec", "GPS_Ms", "GPS_Latitude", "GPS_Longitude"},
                                          std::move(columns));
}

QString AlignRowsText(const std::vector<int>& rows)
{
    QStringList parts;
    for (int r : rows)
        parts << QString::number(r);
    return parts.join(QLatin1Char(' '));
}

// Every main row at or after start is looked at until the key matches.
std::vector<int> AlignByScan(const DataSet& main, const DataSet& gps, bool useMs)
{
    std::vector<int> rows;
    int start = 0;
    for (int j = 0; j < gps.GetItemCount(); ++j) {
        int found = -1;
        for (int pass = useMs ? 0 : 1; pass < 2 && found < 0; ++pass) {
            for (int r = start; r < main.GetItemCount() && found < 0; ++r) {
                bool same = true;
                for (int c = 0; c < (pass == 0 ? 4 : 3); ++c)
                    same = same && main.GetValue(r, c) == gps.GetValue(j, c);
                if (same)
                    found = r;
            }
        }
        rows.push_back(found);
        if (found >= 0)
            start = found + 1;
    }
    return rows;
}

} // namespace

class TestGPSAlignment : public QObject
{
    Q_OBJECT

private slots:
    void matchesByExactClock_data();
    void matchesByExactClock();
    void writesFixesOnTheirRows();
    void unmatchedFixesAreListed();
    void agreesWithARowScan();
    void refusesMissingColumns();
};

void TestGPSAlignment::matchesByExactClock_data()
{
    QTest::addColumn<QStringList>("logger");
    QTest::addColumn<QStringList>("fixes");
    QTest::addColumn<bool>("useMs");
    QTest::addColumn<QString>("rows");

    const QStringList logger = {"14:05:05.0",   "14:05:05.500", "14:05:06.0",
                                "14:05:06.500", "14:05:08.0",   "14:05:08.500"};
    QTest::newRow("every fix once") << logger << QStringList{"14:05:05.0", "14:05:06.0", "14:05:08.0"} << false
                                    << "0 2 4";
    QTest::newRow("third fix has no row")
        << logger << QStringList{"14:05:05.0", "14:05:06.0", "14:05:07.0"} << false << "0 2 -1";
    // The second fix of a time goes at or after the row after the first.
    QTest::newRow("same time twice") << logger << QStringList{"14:05:06.0", "14:05:06.0", "14:05:06.0"} << false
                                     << "2 3 -1";
    // A fix before the previous match is not found.
    QTest::newRow("out of order") << logger << QStringList{"14:05:08.0", "14:05:05.0", "14:05:08.500"} << false
                                  << "4 -1 5";
    QTest::newRow("milliseconds pick the row")
        << logger << QStringList{"14:05:05.500", "14:05:08.500"} << true << "1 5";
    // A millisecond the logger never has still matches by the clock alone.
    QTest::newRow("milliseconds fall back") << logger << QStringList{"14:05:06.250", "14:05:08.0"} << true << "2 4";
    QTest::newRow("no logger rows") << QStringList() << QStringList{"14:05:05.0"} << false << "-1";
}

void TestGPSAlignment::matchesByExactClock()
{
    QFETCH(QStringList, logger);
    QFETCH(QStringList, fixes);
    QFETCH(bool, useMs);
    std::unique_ptr<DataSet> main = AlignLoggerSet(logger);
    std::unique_ptr<DataSet> gps = AlignGpsSet(fixes);
    GPSAlignment alignment(main.get(), gps.get());
    alignment.SetLoggerColumns({0, 1, 2, useMs ? 3 : -1, -1});
    alignment.SetGpsColumns({0, 1, 2, useMs ? 3 : -1, -1});
    std::vector<int> rows;
    QVERIFY(alignment.Match(&rows));
    QTEST(AlignRowsText(rows), "rows");
    QCOMPARE(main->GetAttributeCount(), 4);
}

void TestGPSAlignment::writesFixesOnTheirRows()
{
    std::unique_ptr<DataSet> main = AlignLoggerSet({"10:00:00.0", "10:00:00.500", "10:00:01.0", "10:00:01.500"});
    std::unique_ptr<DataSet> gps = AlignGpsSet({"10:00:00.0", "10:00:01.0"});
    GPSAlignment alignment(main.get(), gps.get());
    alignment.SetLoggerColumns({0, 1, 2, -1, -1});
    alignment.SetGpsColumns({0, 1, 2, -1, -1});
    QVERIFY(alignment.Align());
    QCOMPARE(alignment.GetUnmatchedText(), QString());
    QCOMPARE(main->GetAttributeCount(), 10);
    QCOMPARE(main->GetAttributeName(4), QStringLiteral("GPS_Hour"));
    QCOMPARE(main->GetAttributeName(9), QStringLiteral("GPS_Longitude"));
    const int lat = main->GetAttributeIndex(QStringLiteral("GPS_Latitude"));
    const int lon = main->GetAttributeIndex(QStringLiteral("GPS_Longitude"));
    const double expectedLat[] = {51.0, 0.0, 52.0, 0.0};
    const double expectedLon[] = {-2.0, 0.0, -1.0, 0.0};
    for (int r = 0; r < 4; ++r) {
        QCOMPARE(main->GetValue(r, lat), expectedLat[r]);
        QCOMPARE(main->GetValue(r, lon), expectedLon[r]);
        QCOMPARE(main->GetItem(r)->GetValue(lat), expectedLat[r]);
    }
    QCOMPARE(main->GetMaxValue(lat), 52.0f);
}

void TestGPSAlignment::unmatchedFixesAreListed()
{
    std::unique_ptr<DataSet> main = AlignLoggerSet({"14:05:05.0", "14:05:06.0"});
    std::unique_ptr<DataSet> gps = AlignGpsSet({"14:05:05.0", "14:05:06.0", "14:05:07.0", "14:05:07.250"});
    GPSAlignment alignment(main.get(), gps.get());
    alignment.SetLoggerColumns({0, 1, 2, -1, -1});
    alignment.SetGpsColumns({0, 1, 2, -1, -1});
    QVERIFY(alignment.Align());
    QCOMPARE(alignment.GetUnmatchedCount(), 2);
    QCOMPARE(alignment.GetUnmatchedText(),
             QStringLiteral("Error aligning point 3 with (hour = 14, min = 5, sec = 7) \n"
                            "Error aligning point 4 with (hour = 14, min = 5, sec = 7) \n"));
    // With milliseconds on both sides they are named too.
    std::unique_ptr<DataSet> main2 = AlignLoggerSet({"14:05:05.0"});
    GPSAlignment withMs(main2.get(), gps.get());
    withMs.SetLoggerColumns({0, 1, 2, 3, -1});
    withMs.SetGpsColumns({0, 1, 2, 3, -1});
    QVERIFY(withMs.Align());
    QVERIFY(withMs.GetUnmatchedText().endsWith(
        QStringLiteral("Error aligning point 4 with (hour = 14, min = 5, sec = 7, msec = 250) \n")));
}

void TestGPSAlignment::agreesWithARowScan()
{
    // A pseudo-random clock with repeats and gaps, and fixes in and out of
    // order, some missing: the index must give what a scan gives.
    QStringList logger;
    QStringList fixes;
    quint32 seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(range));
    };
    int second = 0;
    for (int r = 0; r < 2000; ++r) {
        second += next(3) == 0 ? 1 : 0;
        logger << QStringLiteral("1:%1:%2.%3").arg(second / 60).arg(second % 60).arg(next(4) * 250);
    }
    for (int j = 0; j < 300; ++j) {
        const int s = next(second + 20);
        fixes << QStringLiteral("1:%1:%2.%3").arg(s / 60).arg(s % 60).arg(next(5) * 250);
    }
    std::unique_ptr<DataSet> main = AlignLoggerSet(logger);
    std::unique_ptr<DataSet> gps = AlignGpsSet(fixes);
    for (bool useMs : {false, true}) {
        GPSAlignment alignment(main.get(), gps.get());
        alignment.SetLoggerColumns({0, 1, 2, useMs ? 3 : -1, -1});
        alignment.SetGpsColumns({0, 1, 2, useMs ? 3 : -1, -1});
        std::vector<int> rows;
        QVERIFY(alignment.Match(&rows));
        QCOMPARE(AlignRowsText(rows), AlignRowsText(AlignByScan(*main, *gps, useMs)));
    }
}

void TestGPSAlignment::refusesMissingColumns()
{
    std::unique_ptr<DataSet> main = AlignLoggerSet({"14:05:05.0"});
    std::unique_ptr<DataSet> gps = AlignGpsSet({"14:05:05.0"});
    GPSAlignment alignment(main.get(), gps.get());
    alignment.SetLoggerColumns({0, 1, 7, -1, -1});
    alignment.SetGpsColumns({0, 1, 2, -1, -1});
    QVERIFY(!alignment.Align());
    QVERIFY(alignment.GetErrorText().startsWith(QStringLiteral("Error - ")));
    QCOMPARE(main->GetAttributeCount(), 4);
    GPSAlignment noGps(main.get(), nullptr);
    QVERIFY(!noGps.Align());
}

KELVORA_TEST_MAIN(TestGPSAlignment)
#include "tst_gpsalignment.moc"
