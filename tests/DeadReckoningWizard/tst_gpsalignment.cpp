/*
 * Checks that GPS fixes are matched to logger rows by clock time and that aligning copies the
 * fixes' columns onto those rows. Builders turn clock texts or times in milliseconds into data
 * sets whose first four columns are hour, minute, second and millisecond on both sides, so one
 * list of column numbers serves both. The matched rows are compared with lists written by hand,
 * with a plain row scan kept here as the reference, and between the merged and the indexed search.
 * Aligned columns and their ranges are compared to the bit with columns scattered by hand.
 */
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/gpsalignment.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

// Test tables below carry this type, and Qt Test can store it in a column only once the meta-type
// system knows it. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::vector<double>)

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
    // The clock texts go through the logger's own builder, so both sides read a text alike and the
    // clock columns share the numbers 0 to 3.
    std::unique_ptr<DataSet> clockSet = AlignLoggerSet(clocks);
    std::vector<std::vector<double>> columns(6);
    for (int j = 0; j < clockSet->GetItemCount(); ++j) {
        for (int c = 0; c < 4; ++c)
            columns[size_t(c)].push_back(clockSet->GetValue(j, c));
        // The position names its fix: j = 0 gives 51 N and -2 E, j = 1 gives 52 and -1. A test can
        // so tell from a value which fix landed on a row.
        columns[4].push_back(51.0 + j);
        columns[5].push_back(-2.0 + j);
    }
    return TestSupport::MakeColumnDataSet({"GPS_Hour", "GPS_Min", "GPS_Sec", "GPS_Ms", "GPS_Latitude", "GPS_Longitude"},
                                          std::move(columns));
}

// {0, 2, -1} becomes "0 2 -1". As text the rows fit a table column, and a failed comparison prints
// the whole list.
QString AlignRowsText(const std::vector<int>& rows)
{
    QStringList parts;
    for (int r : rows)
        parts << QString::number(r);
    return parts.join(QLatin1Char(' '));
}

// Clock columns hour, minute, second, millisecond and day of times given in
// milliseconds from the start of day 1; NaN stays NaN in every column.
std::vector<std::vector<double>> ClockColumns(const std::vector<double>& times)
{
    // The order hour, minute, second, millisecond, day is the one ScanWithDay and the column lists
    // of the tests count on as 0 to 4.
    std::vector<std::vector<double>> columns(5);
    for (double t : times) {
        // NaN has to be dealt with before the conversion to an integer below, which is undefined
        // for it.
        if (std::isnan(t)) {
            for (auto& column : columns)
                column.push_back(t);
            continue;
        }
        // Whole milliseconds from here on, so no rounding can tip a value into the next second.
        // 86430250 gives hour 0, minute 0, second 30, millisecond 250 and day 2. Times must not be
        // negative, as % would then give negative clock parts.
        const qint64 ms = qint64(t);
        columns[0].push_back(double((ms / 3600000) % 24));
        columns[1].push_back(double((ms / 60000) % 60));
        columns[2].push_back(double((ms / 1000) % 60));
        columns[3].push_back(double(ms % 1000));
        columns[4].push_back(double(1 + ms / 86400000));
    }
    return columns;
}

// Every main row at or after the one after the previous match is looked at
// until the key matches: by the full key (millisecond and day as used)
// first, then by the clock alone.
std::vector<int> ScanWithDay(const DataSet& main, const DataSet& gps, bool useMs, bool useDay)
{
    // The same column numbers are read from both sets, so their clock columns must stand in the
    // same order. With useDay, column 4 has to be the day on both sides; in the sets made from
    // clock texts it is not.
    std::vector<int> keyFull = {0, 1, 2};
    if (useMs)
        keyFull.push_back(3);
    if (useDay)
        keyFull.push_back(4);
    std::vector<int> rows;
    // A match moves the start past its row, so a row takes at most one fix. A fix that finds
    // nothing leaves the start where it was, and the next fix can still match.
    int start = 0;
    for (int j = 0; j < gps.GetItemCount(); ++j) {
        int found = -1;
        // Without millisecond and day the full key is the clock itself, so the first pass would
        // only repeat the second and is skipped.
        for (int pass = useMs || useDay ? 0 : 1; pass < 2 && found < 0; ++pass) {
            // The clock-only pass begins once the full key has failed on all rows from the start
            // to the end. A later row with the right millisecond therefore wins over an earlier
            // one that has only the right second.
            const size_t columns = pass == 0 ? keyFull.size() : 3;
            for (int r = start; r < main.GetItemCount() && found < 0; ++r) {
                bool same = true;
                // The comparison is by value: NaN equals nothing, so such a row or fix finds no
                // partner, while -0.0 and 0.0 do match.
                for (size_t c = 0; c < columns; ++c)
                    same = same && main.GetValue(r, keyFull[c]) == gps.GetValue(j, keyFull[c]);
                if (same)
                    found = r;
            }
        }
        // A fix without a row is entered as -1, which keeps the result at one entry per fix, in
        // the order of the fixes.
        rows.push_back(found);
        if (found >= 0)
            start = found + 1;
    }
    return rows;
}

} // namespace

// Qt Test finds the private slots through the meta-object. A slot whose name ends in _data runs
// before the test of the same name and fills its table.
class TestGPSAlignment : public QObject
{
    Q_OBJECT

private slots:
    void matchesByExactClock_data();
    void matchesByExactClock();
    void writesFixesOnTheirRows();
    void unmatchedFixesAreListed();
    void agreesWithARowScan();
    void mergedSearchEqualsIndexedSearch_data();
    void mergedSearchEqualsIndexedSearch();
    void refusesMissingColumns();
    void noFixOnARowIsRefusedAndChangesNothing();
    void columnsAndRangesEqualAScatterIntoGaps_data();
    void columnsAndRangesEqualAScatterIntoGaps();
};

void TestGPSAlignment::matchesByExactClock_data()
{
    QTest::addColumn<QStringList>("logger");
    QTest::addColumn<QStringList>("fixes");
    QTest::addColumn<bool>("useMs");
    QTest::addColumn<QString>("rows");

    // Rows 0 to 5 hold two rows a second, with none in second 7. Without milliseconds both rows of
    // a second fit a fix and the first free one is taken, hence "0 2 4" in the first case.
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
    // The clock alone would pick rows 0 and 4 here; the 500 ms narrow it to rows 1 and 5.
    QTest::newRow("milliseconds pick the row")
        << logger << QStringList{"14:05:05.500", "14:05:08.500"} << true << "1 5";
    // A millisecond the logger never has still matches by the clock alone.
    QTest::newRow("milliseconds fall back") << logger << QStringList{"14:05:06.250", "14:05:08.0"} << true << "2 4";
    // An empty logger is no failure of Match: the fix is just reported without a row.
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
    // The list names the hour, minute, second, millisecond and day columns in that order; -1
    // leaves a column out of the key.
    alignment.SetLoggerColumns({0, 1, 2, useMs ? 3 : -1, -1});
    alignment.SetGpsColumns({0, 1, 2, useMs ? 3 : -1, -1});
    std::vector<int> rows;
    QVERIFY(alignment.Match(&rows));
    QTEST(AlignRowsText(rows), "rows");
    // Match only finds rows. The logger set must still have its own four columns, since writing is
    // left to Align.
    QCOMPARE(main->GetAttributeCount(), 4);
}

void TestGPSAlignment::writesFixesOnTheirRows()
{
    // Without milliseconds the fixes fall on rows 0 and 2, the first row of each second, and rows
    // 1 and 3 stay without one.
    std::unique_ptr<DataSet> main = AlignLoggerSet({"10:00:00.0", "10:00:00.500", "10:00:01.0", "10:00:01.500"});
    std::unique_ptr<DataSet> gps = AlignGpsSet({"10:00:00.0", "10:00:01.0"});
    GPSAlignment alignment(main.get(), gps.get());
    alignment.SetLoggerColumns({0, 1, 2, -1, -1});
    alignment.SetGpsColumns({0, 1, 2, -1, -1});
    QVERIFY(alignment.Align());
    QCOMPARE(alignment.GetUnmatchedText(), QString());
    // Four logger columns and six from the GPS set, appended in the GPS set's order as columns 4
    // to 9.
    QCOMPARE(main->GetAttributeCount(), 10);
    QCOMPARE(main->GetAttributeName(4), QStringLiteral("GPS_Hour"));
    QCOMPARE(main->GetAttributeName(9), QStringLiteral("GPS_Longitude"));
    const int lat = main->GetAttributeIndex(QStringLiteral("GPS_Latitude"));
    const int lon = main->GetAttributeIndex(QStringLiteral("GPS_Longitude"));
    // Rows between fixes hold no value in every GPS column, never 0.0 (a
    // position at 0 N 0 E to every view, statistic and save).
    const double none = std::numeric_limits<double>::quiet_NaN();
    const double expectedLat[] = {51.0, none, 52.0, none};
    const double expectedLon[] = {-2.0, none, -1.0, none};
    for (int r = 0; r < 4; ++r) {
        // All six columns are looked at, the GPS clock too: on odd rows each must be NaN, on even
        // rows none may be.
        for (int c = 4; c < 10; ++c)
            QCOMPARE(std::isnan(main->GetValue(r, c)), r % 2 == 1);
        if (r % 2 == 1)
            continue;
        QCOMPARE(main->GetValue(r, lat), expectedLat[r]);
        QCOMPARE(main->GetValue(r, lon), expectedLon[r]);
        // The value must also be there when read through the row object, not only through the set.
        QCOMPARE(main->GetItem(r)->GetValue(lat), expectedLat[r]);
    }
    // Empty rows must not count in the range: a 0.0 filled into the gaps would pull the minimum
    // down from 51.
    QCOMPARE(main->GetMinValue(lat), 51.0f);
    QCOMPARE(main->GetMaxValue(lat), 52.0f);
}

void TestGPSAlignment::unmatchedFixesAreListed()
{
    std::unique_ptr<DataSet> main = AlignLoggerSet({"14:05:05.0", "14:05:06.0"});
    std::unique_ptr<DataSet> gps = AlignGpsSet({"14:05:05.0", "14:05:06.0", "14:05:07.0", "14:05:07.250"});
    GPSAlignment alignment(main.get(), gps.get());
    alignment.SetLoggerColumns({0, 1, 2, -1, -1});
    alignment.SetGpsColumns({0, 1, 2, -1, -1});
    // Two of the four fixes have a row, so aligning succeeds and the other two are only listed.
    QVERIFY(alignment.Align());
    QCOMPARE(alignment.GetUnmatchedCount(), 2);
    // Points are counted from 1. The fourth fix is at 7.250 s, but its line has no milliseconds
    // because they are not part of the key.
    QCOMPARE(alignment.GetUnmatchedText(),
             QStringLiteral("Error aligning point 3 with (hour = 14, min = 5, sec = 7) \n"
                            "Error aligning point 4 with (hour = 14, min = 5, sec = 7) \n"));
    // With milliseconds on both sides they are named too.
    std::unique_ptr<DataSet> main2 = AlignLoggerSet({"14:05:05.0"});
    // The GPS set is used again as it is, while the logger set is a new one because Align has
    // added columns to the first.
    GPSAlignment withMs(main2.get(), gps.get());
    withMs.SetLoggerColumns({0, 1, 2, 3, -1});
    withMs.SetGpsColumns({0, 1, 2, 3, -1});
    QVERIFY(withMs.Align());
    // Only the end is compared, since fixes 2 and 3 have no row in this one-row logger either and
    // are listed first.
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
    // Unsigned arithmetic wraps, so the fixed seed gives the same numbers on every run. The upper
    // bits are taken because the low bits of such a generator repeat after a short cycle.
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(range));
    };
    int second = 0;
    for (int r = 0; r < 2000; ++r) {
        // The second moves on in about one row of three, so several rows share one clock time.
        // Their milliseconds are drawn freely and need not rise within the second.
        second += next(3) == 0 ? 1 : 0;
        logger << QStringLiteral("1:%1:%2.%3").arg(second / 60).arg(second % 60).arg(next(4) * 250);
    }
    for (int j = 0; j < 300; ++j) {
        // Seconds are drawn up to 19 past the logger's last, where no row exists. next(5) can give
        // 1000 ms, a value no logger row holds, which forces the match by the clock alone.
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
        // The scan is told not to use a day: column 4 of this GPS set is the latitude, and the
        // logger set has no such column.
        QCOMPARE(AlignRowsText(rows), AlignRowsText(ScanWithDay(*main, *gps, useMs, false)));
    }
}

void TestGPSAlignment::mergedSearchEqualsIndexedSearch_data()
{
    // Both lists are times in milliseconds from the start of day 1. The last column says whether
    // the merged search is expected to be used on the log.
    QTest::addColumn<std::vector<double>>("logger");
    QTest::addColumn<std::vector<double>>("fixes");
    QTest::addColumn<bool>("merged");

    const double second = 1000.0;
    const double hour = 3600.0 * second;
    const double day = 24.0 * hour;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The seed is fixed, but the standard leaves the results of std::shuffle and the distributions
    // to each library. The test therefore compares searches with each other and holds no row
    // numbers drawn from here. The cases share one generator, so moving one changes the data of
    // those after it.
    std::mt19937 random(7);
    auto shuffled = [&random](std::vector<double> values) {
        std::shuffle(values.begin(), values.end(), random);
        return values;
    };
    // Four rows a second from 10:00 for 500 s.
    std::vector<double> quarter;
    for (int r = 0; r < 2000; ++r)
        quarter.push_back(10.0 * hour + 250.0 * r);
    std::vector<double> everySecond;
    // Each fourth fix is 100 ms late and has no row with its millisecond. The one at 10:00:03.100
    // has to fall back to the clock, which gives row 12, the first of that second.
    for (int s = 0; s < 500; ++s)
        everySecond.push_back(10.0 * hour + s * second + (s % 4 == 3 ? 100.0 : 0.0));
    QTest::newRow("in order") << quarter << everySecond << true;
    QTest::newRow("fixes out of order") << quarter << shuffled(everySecond) << true;

    // Two fixes lie before the first row. After fifty in range come one past the end, one back at
    // 20 s, whose rows the search has already passed, and one an hour after the start.
    std::vector<double> outside = {10.0 * hour - 5 * second, 10.0 * hour - 250.0};
    outside.insert(outside.end(), everySecond.begin(), everySecond.begin() + 50);
    outside.push_back(10.0 * hour + 600 * second);
    outside.push_back(10.0 * hour + 20 * second);
    outside.push_back(11.0 * hour);
    QTest::newRow("fixes before and after the log") << quarter << outside << true;

    // Each row three times, each fix twice or three times.
    std::vector<double> tripled;
    for (int r = 0; r < 600; ++r)
        tripled.insert(tripled.end(), 3, 10.0 * hour + 250.0 * r);
    std::vector<double> repeatedFixes;
    // Even seconds get two fixes and odd ones three. Three rows share each time, so even with
    // milliseconds each copy can have a row of its own.
    for (int s = 0; s < 150; ++s)
        repeatedFixes.insert(repeatedFixes.end(), size_t(2 + s % 2), 10.0 * hour + s * second);
    QTest::newRow("duplicates") << tripled << repeatedFixes << true;

    // One row every 30 s over three days: the clock wraps at midnight.
    std::vector<double> days;
    // A day is 2880 rows of 30 s, so without the day column one clock time fits three rows.
    for (int r = 0; r < 3 * 2880; ++r)
        days.push_back(r * 30.0 * second);
    std::vector<double> dayFixes;
    // Both ends of the distribution count: 8640 is one step past the last row, the midnight that
    // begins day 4.
    for (int j = 0; j < 400; ++j)
        dayFixes.push_back(double(std::uniform_int_distribution<int>(0, 3 * 2880)(random)) * 30.0 * second);
    QTest::newRow("three days") << days << dayFixes << true;
    std::sort(dayFixes.begin(), dayFixes.end());
    QTest::newRow("three days, fixes in order") << days << dayFixes << true;
    std::vector<double> midnight;
    // Two rows a second from 23:58:00 to 00:01:59.5. The fixes run from 130 s before midnight to
    // 128 s after it, so a few at both ends lie outside the log.
    for (int r = 0; r < 480; ++r)
        midnight.push_back(day - 120.0 * second + 500.0 * r);
    std::vector<double> midnightFixes;
    for (int s = -130; s < 130; s += 3)
        midnightFixes.push_back(day + s * second);
    QTest::newRow("over midnight") << midnight << midnightFixes << true;

    // Rows with a NaN clock match nothing and split the runs.
    std::vector<double> holes = quarter;
    // A step of 97 over four rows a second moves the hole by a quarter second each time: rows 5,
    // 102, 199 and 296 cover all four positions within a second.
    for (size_t r = 5; r < holes.size(); r += 97)
        holes[r] = nan;
    std::vector<double> holeFixes = everySecond;
    holeFixes[3] = nan;
    QTest::newRow("NaN rows and fixes") << holes << holeFixes << true;

    // A clock that goes back every few rows: the hashed search takes over.
    std::vector<double> jumpy;
    // 6000 rows drawn from 401 times within 100 s: most times occur many times over, in no order.
    for (int r = 0; r < 6000; ++r)
        jumpy.push_back(10.0 * hour + double(std::uniform_int_distribution<int>(0, 400)(random)) * 250.0);
    QTest::newRow("clock out of order") << jumpy << everySecond << false;
}

void TestGPSAlignment::mergedSearchEqualsIndexedSearch()
{
    QFETCH(std::vector<double>, logger);
    QFETCH(std::vector<double>, fixes);
    QFETCH(bool, merged);
    std::vector<std::vector<double>> gpsColumns = ClockColumns(fixes);
    std::vector<std::vector<double>> loggerColumns = ClockColumns(logger);
    // Negative zero compares equal to zero: some rows and fixes carry it.
    for (size_t r = 0; r < loggerColumns[3].size(); r += 5) {
        if (loggerColumns[3][r] == 0.0)
            loggerColumns[3][r] = -0.0;
    }
    // Changing minutes on the GPS side and milliseconds on the logger side makes -0.0 meet 0.0 in
    // one key, which a search that went by the bits of a value would miss.
    for (size_t j = 0; j < gpsColumns[1].size(); j += 2) {
        if (gpsColumns[1][j] == 0.0)
            gpsColumns[1][j] = -0.0;
    }
    gpsColumns.push_back(std::vector<double>(fixes.size(), 51.0));
    auto main =
        TestSupport::MakeColumnDataSet({"VL_Hour", "VL_Min", "VL_Sec", "VL_Ms", "VL_Day"}, std::move(loggerColumns));
    auto gps = TestSupport::MakeColumnDataSet({"GPS_Hour", "GPS_Min", "GPS_Sec", "GPS_Ms", "GPS_Day", "GPS_Latitude"},
                                              std::move(gpsColumns));
    // The four key settings share both sets, which works because Match writes nothing into them.
    for (bool useMs : {false, true}) {
        for (bool useDay : {false, true}) {
            const QString what = QStringLiteral("ms %1, day %2").arg(useMs).arg(useDay);
            const GPSAlignment::Columns columns = {0, 1, 2, useMs ? 3 : -1, useDay ? 4 : -1};
            std::vector<int> byMerge;
            std::vector<int> byIndex;
            GPSAlignment merge(main.get(), gps.get());
            merge.SetLoggerColumns(columns);
            merge.SetGpsColumns(columns);
            QVERIFY(merge.Match(&byMerge));
            // Checked for each key setting: without this a merge that gave way to the hashed
            // search would go unnoticed, and the test would compare that search with itself.
            QVERIFY2(merge.WasMerged() == merged, qPrintable(what));
            GPSAlignment index(main.get(), gps.get());
            // Forces the indexed search even on a log in clock order, and has to be set before
            // Match.
            index.SetIndexedSearch(true);
            index.SetLoggerColumns(columns);
            index.SetGpsColumns(columns);
            QVERIFY(index.Match(&byIndex));
            QVERIFY(!index.WasMerged());
            QVERIFY2(AlignRowsText(byMerge) == AlignRowsText(byIndex), qPrintable(what));
            // The two searches agreeing is not enough, as both could be wrong in the same way; the
            // scan is the independent answer.
            QVERIFY2(AlignRowsText(byMerge) == AlignRowsText(ScanWithDay(*main, *gps, useMs, useDay)),
                     qPrintable(what));
            QCOMPARE(merge.GetUnmatchedText(), index.GetUnmatchedText());
            // Some fixes of every case find a row, so the table tests a merge.
            QVERIFY2(std::count(byMerge.begin(), byMerge.end(), -1) < int(byMerge.size()), qPrintable(what));
        }
    }
}

void TestGPSAlignment::refusesMissingColumns()
{
    std::unique_ptr<DataSet> main = AlignLoggerSet({"14:05:05.0"});
    std::unique_ptr<DataSet> gps = AlignGpsSet({"14:05:05.0"});
    GPSAlignment alignment(main.get(), gps.get());
    // Column 7 does not exist in a logger set of four columns. Align must refuse it before it adds
    // anything.
    alignment.SetLoggerColumns({0, 1, 7, -1, -1});
    alignment.SetGpsColumns({0, 1, 2, -1, -1});
    QVERIFY(!alignment.Align());
    QVERIFY(alignment.GetErrorText().startsWith(QStringLiteral("Error - ")));
    QCOMPARE(main->GetAttributeCount(), 4);
    GPSAlignment noGps(main.get(), nullptr);
    QVERIFY(!noGps.Align());
}

// Columns of zeros in place of an earlier import's fixes would leave the
// track nothing to start from: fixes that find no row are refused whole.
void TestGPSAlignment::noFixOnARowIsRefusedAndChangesNothing()
{
    std::unique_ptr<DataSet> main = AlignLoggerSet({"10:00:00.0", "10:00:01.0", "10:00:02.0"});
    main->AddAttributeColumn(QStringLiteral("GPS_Latitude"), Other, {0.0, 51.25, 0.0});
    main->AddAttributeColumn(QStringLiteral("GPS_Longitude"), Other, {0.0, -3.5, 0.0});
    // A copy of the names, not the pointer, so that a column added, dropped or renamed by Align
    // shows in the comparison below.
    const QStringList names = *main->GetAttributeNames();
    // An hour later (a clock in another time zone); and no fix at all.
    std::unique_ptr<DataSet> later = AlignGpsSet({"11:00:01.0", "11:00:02.0"});
    std::unique_ptr<DataSet> none = AlignGpsSet({});
    for (DataSet* gps : {later.get(), none.get()}) {
        GPSAlignment alignment(main.get(), gps);
        alignment.SetLoggerColumns({0, 1, 2, -1, -1});
        alignment.SetGpsColumns({0, 1, 2, -1, -1});
        QVERIFY(!alignment.Align());
        QCOMPARE(alignment.GetErrorText(), alignment.NoFixOnARowText());
        QCOMPARE(*main->GetAttributeNames(), names);
        // Columns 4 and 5 are the earlier import's positions, and their values must survive a
        // refusal along with their names.
        QCOMPARE(main->GetValue(1, 4), 51.25);
        QCOMPARE(main->GetValue(1, 5), -3.5);
    }
    // The text is asked for without a call of Align: it comes from the two sets and the chosen
    // columns.
    GPSAlignment alignment(main.get(), later.get());
    alignment.SetLoggerColumns({0, 1, 2, -1, -1});
    alignment.SetGpsColumns({0, 1, 2, -1, -1});
    QCOMPARE(alignment.NoFixOnARowText(),
             QStringLiteral("Error - No GPS fix falls on a row of the data: no logger row has the time of any fix (the "
                            "first fix is at 11:00:01, the logger runs from 10:00:00 to 10:00:02). Check the time "
                            "columns chosen for both sides, and that the GPS clock and the logger's keep the same time "
                            "zone. The data set is left as it was."));
    // Columns that hold no clock show for what they are.
    std::unique_ptr<DataSet> fractions = AlignLoggerSet({"0.5:10:2.25"});
    // "0.5:10:2.25" is hour 0.5, minute 10, second 2 and millisecond 25. The message has to show
    // the odd hour unrounded so that the wrong column can be recognized.
    GPSAlignment wrong(fractions.get(), later.get());
    wrong.SetLoggerColumns({0, 1, 2, -1, -1});
    wrong.SetGpsColumns({0, 1, 2, -1, -1});
    QVERIFY(!wrong.Align());
    QVERIFY2(wrong.GetErrorText().contains(QStringLiteral("the logger runs from 0.5:10:02 to 0.5:10:02)")),
             qPrintable(wrong.GetErrorText()));
    // One fix on a row is enough: the others are listed as before.
    std::unique_ptr<DataSet> one = AlignGpsSet({"10:00:01.0", "11:00:02.0"});
    GPSAlignment partly(main.get(), one.get());
    partly.SetLoggerColumns({0, 1, 2, -1, -1});
    partly.SetGpsColumns({0, 1, 2, -1, -1});
    QVERIFY(partly.Align());
    QCOMPARE(partly.GetUnmatchedCount(), 1);
    // Looked up by name, as the new columns need not stand where the old ones did. The old 51.25
    // has given way to 51.0, the latitude of the first fix.
    QCOMPARE(main->GetValue(1, main->GetAttributeIndex(QStringLiteral("GPS_Latitude"))), 51.0);
}

void TestGPSAlignment::columnsAndRangesEqualAScatterIntoGaps_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<std::vector<double>>("fixRows"); // the logger row of each fix; -1: no row has its time
    QTest::addColumn<std::vector<double>>("values");  // the fix's value in the extra GPS column

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Rows past 16384 are written in several blocks.
    QTest::newRow("fixes at block edges") << 40000 << std::vector<double>{0, 16383, 16384, 20000, 32768, 39999}
                                          << std::vector<double>{5.5, -7.25, 3.0, 1e300, -1e300, 2.0};
    QTest::newRow("every row a fix, all above zero")
        << 4 << std::vector<double>{0, 1, 2, 3} << std::vector<double>{4.0, 2.5, 3.0, 9.0};
    // 100.0 and -100.0 belong to fixes without a row. They are written nowhere, so they must not
    // widen the range either.
    QTest::newRow("some fixes find no row")
        << 30 << std::vector<double>{2, -1, 10, -1, 29} << std::vector<double>{-4.0, 100.0, 6.0, -100.0, 1.0};
    QTest::newRow("non-finite values are no range")
        << 6 << std::vector<double>{0, 1, 2, 3, 4, 5} << std::vector<double>{nan, inf, -inf, 2.0, nan, 3.0};
    QTest::newRow("only non-finite values") << 3 << std::vector<double>{0, 1, 2} << std::vector<double>{nan, inf, nan};
    // Of equal values the first in row order gives the range's sign.
    QTest::newRow("negative zero before the first empty row")
        << 5 << std::vector<double>{0, 3} << std::vector<double>{-0.0, 1.0};
    QTest::newRow("negative zero after the first empty row")
        << 5 << std::vector<double>{1, 3} << std::vector<double>{-0.0, -0.0};
}

void TestGPSAlignment::columnsAndRangesEqualAScatterIntoGaps()
{
    QFETCH(int, rows);
    QFETCH(std::vector<double>, fixRows);
    QFETCH(std::vector<double>, values);

    // 40 Hz: row r is at r * 25 ms; a fix without a row is a second past the last.
    std::vector<double> times;
    // Row 16384 is at 409600 ms, which is 0:06:49.600. The longest log ends before 1000 s, so the
    // day can be cut off below without making two rows alike.
    for (int r = 0; r < rows; ++r)
        times.push_back(25.0 * r);
    auto loggerColumns = ClockColumns(times);
    loggerColumns.resize(4);
    std::unique_ptr<DataSet> main =
        TestSupport::MakeColumnDataSet({"VL_Hour", "VL_Min", "VL_Sec", "VL_Ms"}, std::move(loggerColumns));
    std::vector<double> fixTimes;
    // A full second past the end, not just a few milliseconds: a fix in the last row's second
    // would still match by the clock alone.
    for (double row : fixRows)
        fixTimes.push_back(row < 0 ? 25.0 * rows + 1000.0 : 25.0 * row);
    auto gpsColumns = ClockColumns(fixTimes);
    gpsColumns.resize(4);
    gpsColumns.push_back(values);
    std::unique_ptr<DataSet> gps = TestSupport::MakeColumnDataSet(
        {"GPS_Hour", "GPS_Min", "GPS_Sec", "GPS_Ms", "GPS_Value"}, std::move(gpsColumns));

    // The columns of no value with each fix's values on its row (a value of
    // none, a "nan" of a row without a fix, stays none: never a 0 that would
    // read as a coordinate), and their ranges as a pass over each column
    // gives them.
    std::vector<std::vector<double>> expected(
        5, std::vector<double>(size_t(rows), std::numeric_limits<double>::quiet_NaN()));
    for (size_t j = 0; j < fixRows.size(); ++j) {
        if (fixRows[j] < 0)
            continue;
        // The clock columns of the GPS set are copied as well, so all five columns are expected on
        // the fix's row.
        for (int c = 0; c < 5; ++c) {
            const double value = gps->GetValue(int(j), c);
            expected[size_t(c)][size_t(fixRows[j])] = value;
        }
    }
    // Only the values and ranges of this set are compared, so its column names do not matter.
    std::unique_ptr<DataSet> reference = TestSupport::MakeColumnDataSet({"a", "b", "c", "d", "e"}, std::move(expected));

    GPSAlignment alignment(main.get(), gps.get());
    alignment.SetLoggerColumns({0, 1, 2, 3, -1});
    alignment.SetGpsColumns({0, 1, 2, 3, -1});
    QVERIFY(alignment.Align());
    QCOMPARE(main->GetAttributeCount(), 9);
    // Comparing bits tells -0.0 from 0.0 and lets a NaN equal the same NaN, neither of which ==
    // does.
    auto bits = [](double v) {
        quint64 b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    for (int c = 0; c < 5; ++c) {
        const int column = 4 + c;
        QCOMPARE(main->GetAttributeName(column), gps->GetAttributeName(c));
        for (int r = 0; r < rows; ++r) {
            const double got = main->GetValue(r, column);
            const double want = reference->GetValue(r, c);
            if (std::memcmp(&got, &want, sizeof got) != 0)
                QFAIL(qPrintable(QStringLiteral("column %1 row %2: %3, not %4").arg(c).arg(r).arg(got).arg(want)));
        }
        QCOMPARE(bits(main->GetMinValue(column)), bits(reference->GetMinValue(c)));
        QCOMPARE(bits(main->GetMaxValue(column)), bits(reference->GetMaxValue(c)));
    }
}

// The test class is defined in this .cpp file, so the moc output has to be included after it,
// where the class is complete.
KELVORA_TEST_MAIN(TestGPSAlignment)
#include "tst_gpsalignment.moc"
