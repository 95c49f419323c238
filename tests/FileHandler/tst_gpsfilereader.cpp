/*
 * Turns delimited lines of time, latitude and longitude into points and compares them with
 * expected lists. Read takes a start and a step and begins after the names line; ReadFixes finds
 * the first data line itself, reports the lines it left out and keeps a place for each missing
 * time. In both, a visited line that has text but no usable position becomes a point of two NaN
 * values, so later fixes keep their places. A file without one real fix is refused and hands over
 * no points. Most tests write their content to a file, read it through a fresh reader and compare
 * the points as text.
 */
#include "FileHandler/delimitedimport.h"
#include "FileHandler/gpsfilereader.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

using Points = QVector<QPointF>;

// Stands in both coordinates of a place without a fix. NaN is not equal to itself, so such points
// are compared through PointsText or tested with isnan.
const double kNoFix = std::numeric_limits<double>::quiet_NaN();

// Reads and takes the points over; false when Read failed.
bool ReadPoints(const QString& path, int start, int step, Points* points, QString* error, int* noFixes = nullptr)
{
    GPSFileReader reader(path);
    // The error text and the count are copied out after this call, because the reader ends with
    // this function.
    const bool ok = reader.Read(start, step);
    *error = reader.GetErrorText();
    if (noFixes)
        *noFixes = reader.GetNoFixCount();
    // Cleared before the points are taken, so a failed read leaves the list empty even when the
    // caller passes one filled by an earlier call.
    points->clear();
    // The unique_ptr deletes only the list. The points in it are plain pointers, so they are
    // copied out first and then deleted on their own. The list is null when there is nothing to
    // hand over.
    std::unique_ptr<QList<QPointF*>> list(reader.GetPoints());
    if (list) {
        for (QPointF* p : *list)
            points->append(*p);
        qDeleteAll(*list);
    }
    return ok;
}

// The points as text, each coordinate to the bit ("nan" for none), so that
// lines without a fix compare and a difference shows where it is.
QString PointsText(const Points& points)
{
    // 17 significant digits tell any two doubles apart. The latitude is x and comes first: {51.5,
    // -3.9} gives "51.5 -3.8999999999999999".
    QStringList texts;
    for (const QPointF& p : points)
        texts.append(QString::number(p.x(), 'g', 17) + QLatin1Char(' ') + QString::number(p.y(), 'g', 17));
    return texts.join(QStringLiteral(" | "));
}

} // namespace

class TestGPSFileReader : public QObject
{
    Q_OBJECT
private slots:
    // Some tests use relative names such as "fix folder", so the current directory is moved to the
    // temporary folder before each test and data row.
    void init() { QDir::setCurrent(QDir::tempPath()); }
    void reads_data();
    void reads();
    void refusedArguments_data();
    void refusedArguments();
    void missingFile();
    void unopenableFile();
    void unterminatedQuoteIsReported();
    void refusedFiles_data();
    void refusedFiles();
    void pointsNotTakenAreFreed();
    void corpusReadsWithoutHarm();
    void oneReadingOfAFixFile_data();
    void oneReadingOfAFixFile();
    void fixTimes_data();
    void fixTimes();
};

void TestGPSFileReader::reads_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("step");
    QTest::addColumn<Points>("points");
    const QByteArray plain("time,lat,long\n12:00,51.5,-3.9\n12:01,51.6,-3.8\n");
    QTest::newRow("every row") << plain << 0 << 1 << Points{{51.5, -3.9}, {51.6, -3.8}};
    QTest::newRow("step 2") << plain << 0 << 2 << Points{{51.5, -3.9}};
    QTest::newRow("start 1") << plain << 1 << 1 << Points{{51.6, -3.8}};
    // "51,5" is no number: its line holds no fix, never one at 0.
    QTest::newRow("quoted comma is one field")
        << QByteArray("t,lat,long\n12:00,\"51,5\",-3.9\n1,2,3\n") << 0 << 1 << Points{{kNoFix, kNoFix}, {2, 3}};
    QTest::newRow("quoted numbers") << QByteArray("t,lat,long\n\"a\",\"51.5\",\"-3.9\"\n") << 0 << 1
                                    << Points{{51.5, -3.9}};
    // The quoted field runs over two lines of the file but belongs to one row, so 1,2,3 is the
    // second row and not the third.
    QTest::newRow("line break inside quotes")
        << QByteArray("t,lat,long\n\"12\n00\",51.5,-3.9\n1,2,3\n") << 0 << 1 << Points{{51.5, -3.9}, {2, 3}};
    // The rows are 0: 2,3; 1: the short one; 2: 5,6; 3: 8,9. Step 2 visits 0 and 2. If the short
    // row did not count, the second visit would land on 8,9.
    QTest::newRow("short row not visited still counts in the step")
        << QByteArray("t,lat,long\n1,2,3\n12:02,51.7\n4,5,6\n7,8,9\n") << 0 << 2 << Points{{2, 3}, {5, 6}};
    QTest::newRow("short row between valid rows keeps its place")
        << QByteArray("t,lat,long\n1,2,3\n12:02,51.7\n4,5,6\n") << 0 << 1 << Points{{2, 3}, {kNoFix, kNoFix}, {5, 6}};
    // The blank line is row 0 and is visited, but unlike a line with text it gives no point, not
    // even NaN. It still uses up its step: the next visit is row 2, so 1,2,3 is passed over.
    QTest::newRow("blank line is a row") << QByteArray("t,lat,long\n\n1,2,3\n4,5,6\n") << 0 << 2 << Points{{5, 6}};
    QTest::newRow("no last line end") << QByteArray("t,lat,long\n1,2,3") << 0 << 1 << Points{{2, 3}};
    QTest::newRow("crlf") << QByteArray("t,lat,long\r\n1,2,3\r\n4,5,6") << 0 << 1 << Points{{2, 3}, {5, 6}};
    // The comma opens a fourth field that is empty; the position comes from the second and third
    // fields.
    QTest::newRow("last line ends in a comma") << QByteArray("t,lat,long\n1,2,3,") << 0 << 1 << Points{{2, 3}};
    // The exponent form must survive the reader's change of case: 5.15E1 is 51.5.
    QTest::newRow("upper case numbers") << QByteArray("T,LAT,LONG\nN,5.15E1,-3.9E0\n") << 0 << 1
                                        << Points{{51.5, -3.9}};
    QTest::newRow("doubled quotes") << QByteArray("t,lat,long\n\"a\"\"b\",1,2\n") << 0 << 1 << Points{{1, 2}};
    QTest::newRow("many fields after the third")
        << QByteArray("t,lat,long\n1,2,3," + QByteArray(200000, ',') + "\n") << 0 << 1 << Points{{2, 3}};
    // The length limit does not refuse the file for a field after the third, while a first field
    // or a latitude above it does (see refusedFiles_data). The next line must still be found after
    // the long field.
    QTest::newRow("long field after the third")
        << QByteArray("t,lat,long\n1,2,3,\"" + QByteArray(GPSFileReader::kMaxFieldLength + 10, 'x') + "\"\n4,5,6\n")
        << 0 << 1 << Points{{2, 3}, {5, 6}};
    QTest::newRow("multi-byte text before the fixes")
        << QByteArray("t,lat,long\n\xc3\xa9t\xc3\xa9,2,3\n") << 0 << 1 << Points{{2, 3}};

    // A line without a fix between two fixes: it gives a point of no
    // position in its place, so the fix after it stays the third point.
    const struct
    {
        const char* name;
        const char* line;
    } gaps[] = {
        {"empty latitude", "12:01,,-3.8"},
        {"both empty", "12:01,,"},
        {"NA", "12:01,NA,NA"},
        {"NA longitude only", "12:01,51.6,NA"},
        {"nan", "12:01,nan,nan"},
        {"NaN latitude only", "12:01,NaN,-3.8"},
        {"0,0: a logger without a fix", "12:01,0,0"},
        {"0.000000,0.000000", "12:01,0.000000,0.000000"},
        {"line of only a time", "12:01"},
        {"time and an empty field", "12:01,"},
        {"words", "12:01,north,west"},
        {"infinite", "12:01,inf,-3.8"},
        {"off the globe", "12:01,95.5,-3.8"},
        {"no number at the front", "12:01,x51.6,-3.8"},
    };
    // Each line is set between two good fixes. The expected middle point is NaN in both
    // coordinates even where one of them was a number, as in "12:01,51.6,NA": half a position is
    // never kept.
    for (const auto& gap : gaps) {
        QTest::addRow("gap: %s", gap.name)
            << QByteArray("t,lat,long\n12:00,51.5,-3.9\n") + gap.line + "\n12:02,51.7,-3.7\n"
            << 0 << 1 << Points{{51.5, -3.9}, {kNoFix, kNoFix}, {51.7, -3.7}};
    }
    // On the equator or the prime meridian is a position; only 0 N 0 E is not.
    QTest::newRow("on the equator") << QByteArray("t,lat,long\n12:00,0,-3.8\n12:01,51.5,0\n") << 0 << 1
                                    << Points{{0, -3.8}, {51.5, 0}};
    // The step counts a line without a fix as a line.
    QTest::newRow("gap visited with step 2") << QByteArray("t,lat,long\n1,2,3\nx,y,z\n12:01\n4,5,6\n7,8,9\n") << 0 << 2
                                             << Points{{2, 3}, {kNoFix, kNoFix}, {8, 9}};
    // The gap is row 1, between the visits to rows 0 and 2. It leaves no point, and reads() then
    // expects a no-fix count of 0, because only visited lines are counted.
    QTest::newRow("gap skipped with step 2")
        << QByteArray("t,lat,long\n1,2,3\n12:01\n4,5,6\n") << 0 << 2 << Points{{2, 3}, {5, 6}};
    // Places without a fix are kept at both ends too. A first data line of NA values is not passed
    // over as if it were a second names line.
    QTest::newRow("gaps first and last") << QByteArray("t,lat,long\n12:00,NA,NA\n1,2,3\n12:02,,\n") << 0 << 1
                                         << Points{{kNoFix, kNoFix}, {2, 3}, {kNoFix, kNoFix}};
}

void TestGPSFileReader::reads()
{
    QFETCH(QByteArray, content);
    QFETCH(int, start);
    QFETCH(int, step);
    QFETCH(Points, points);
    Points got;
    QString error;
    // No real count is -1, so a count that was never filled in fails the comparison below.
    int noFixes = -1;
    QVERIFY(ReadPoints(TestSupport::WriteFile("fixes.csv", content), start, step, &got, &error, &noFixes));
    QVERIFY(error.isEmpty());
    QCOMPARE(PointsText(got), PointsText(points));
    // Looking at x alone is enough, because each expected place without a fix has NaN in both
    // coordinates.
    const int expectedNoFixes =
        int(std::count_if(points.begin(), points.end(), [](const QPointF& p) { return std::isnan(p.x()); }));
    QCOMPARE(noFixes, expectedNoFixes);
}

void TestGPSFileReader::refusedArguments_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("step");
    QTest::newRow("step 0") << 0 << 0;
    QTest::newRow("negative step") << 0 << -1;
    QTest::newRow("negative start") << -2 << 1;
}

// A step below 1 would never move on; a negative start reads before the file.
void TestGPSFileReader::refusedArguments()
{
    QFETCH(int, start);
    QFETCH(int, step);
    Points got;
    QString error;
    // The file itself is good, so the arguments alone cause the refusal.
    QVERIFY(!ReadPoints(TestSupport::WriteFile("fixes.csv", "t,lat,long\n1,2,3\n"), start, step, &got, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(got.isEmpty());
}

void TestGPSFileReader::missingFile()
{
    Points got;
    QString error;
    QVERIFY(!ReadPoints("no fixes here.csv", 0, 1, &got, &error));
    QCOMPARE(error, QString("Unable to find data file."));
}

void TestGPSFileReader::unopenableFile()
{
    // The path exists but is no file, so the message must differ from that of a missing one.
    // mkpath also succeeds when the folder is left from an earlier run.
    QDir().mkpath("fix folder");
    Points got;
    QString error;
    QVERIFY(!ReadPoints("fix folder", 0, 1, &got, &error));
    QCOMPARE(error, QString("Unable to open file: \"fix folder\" is a folder, not a file."));
}

void TestGPSFileReader::unterminatedQuoteIsReported()
{
    Points got;
    QString error;
    const QString path = TestSupport::WriteFile("open.csv", "t,lat,long\n1,2,3\n4,\"5,6\n7,8,9\n");
    QVERIFY(!ReadPoints(path, 0, 1, &got, &error));
    QCOMPARE(error, QString("Unterminated quoted field at the end of the file (opened on line 3)."));
    QVERIFY(got.isEmpty());
}

void TestGPSFileReader::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("error");
    // One character above the limit, so the tests sit right at the edge of what is refused.
    const QByteArray huge(GPSFileReader::kMaxFieldLength + 1, '7');
    QTest::newRow("empty file") << QByteArray() << 0 << GPSFileReader::NoFixText();
    QTest::newRow("header only") << QByteArray("t,lat,long\n") << 0 << GPSFileReader::NoFixText();
    // The file holds a fix, but the only data line is number 0 and the reading starts at 5. No fix
    // visited counts the same as no fix at all.
    QTest::newRow("start past the end") << QByteArray("t,lat,long\n1,2,3\n") << 5 << GPSFileReader::NoFixText();
    QTest::newRow("rows too short") << QByteArray("t,lat,long\n1,2\n3\n\n") << 0 << GPSFileReader::NoFixText();
    QTest::newRow("one line, no line end, no comma") << QByteArray(1000, 'a') << 0 << GPSFileReader::NoFixText();
    // The argument is the line in the file, counted from 1: the latitude stands on the line after
    // the names.
    QTest::newRow("latitude too long") << QByteArray("t,lat,long\n1," + huge + ",3\n") << 0
                                       << GPSFileReader::FieldTooLongText(2);
    // The limit holds for the first line as well, although no position is read from it.
    QTest::newRow("first field too long, one line") << huge << 0 << GPSFileReader::FieldTooLongText(1);
    // The quote opened on line 3 would swallow the file: the message points there.
    QTest::newRow("open quote swallows the rest")
        << QByteArray("t,lat,long\n1,2,3\n4,\"5\n" + QByteArray(GPSFileReader::kMaxFieldLength, '\n')) << 0
        << GPSFileReader::FieldTooLongText(3);
    // Each of these lines would give a NaN point next to a real fix. With no fix among them the
    // read fails, so a track of nothing but empty places never reaches the caller.
    QTest::newRow("only lines without a fix")
        << QByteArray("t,lat,long\n12:00,NA,NA\n12:01\n12:02,0,0\n") << 0 << GPSFileReader::NoFixText();

    // Files that are no text: told so, as on the delimited pages, before
    // their bytes could read as an open quote or an endless field.
    const QString noText = DelimitedImport::NotTextText();
    // fromHex keeps the zero bytes, where a plain string literal would end at the first one. The
    // quote that follows would open a field if the bytes were parsed as text.
    QTest::newRow("PNG") << QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200") + "\",1,2\n3,4,5\n"
                         << 0 << noText;
    // Built by length, because a literal holding a zero byte would be cut off there when turned
    // into a QByteArray.
    const QByteArray nul(1, '\0');
    QTest::newRow("ZIP with a quote") << QByteArray("PK\x03\x04\x14") + nul + "\x08" + nul + "\"a,b\n1,2,3\n"
                                      << 0 << noText;
    QTest::newRow("NUL bytes past a field's length")
        << QByteArray(GPSFileReader::kMaxFieldLength + 10, '\0') << 0 << noText;
    // The zero byte comes after a good fix, and still the whole file is refused rather than read
    // up to that line.
    QTest::newRow("NUL byte in a fix line") << QByteArray("t,lat,long\n12:00,51.5,-3.9\n12:01,5") + nul + ",1\n"
                                            << 0 << noText;
    // size() counts 16-bit units, so the rows below take twice that many bytes. Each of these
    // plain characters then brings one zero byte with it.
    const QString text = "t,lat,long\n12:00,51.5,-3.9\n12:01,51.6,-3.8\n";
    QTest::newRow("UTF-16 without a mark")
        << QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2) << 0 << noText;
    QTest::newRow("UTF-16 with a mark") << QByteArray("\xff\xfe", 2)
                                               + QByteArray(reinterpret_cast<const char*>(text.utf16()),
                                                            text.size() * 2)
                                        << 0 << noText;
}

// Refused early with a message, and no points handed over.
void TestGPSFileReader::refusedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, start);
    QFETCH(QString, error);
    Points got;
    QString text;
    QVERIFY(!ReadPoints(TestSupport::WriteFile("refused.csv", content), start, 1, &got, &text));
    QCOMPARE(text, error);
    QVERIFY(got.isEmpty());
}

void TestGPSFileReader::pointsNotTakenAreFreed()
{
    // Read twice and never take the points: the leak checker would object.
    GPSFileReader reader(TestSupport::WriteFile("twice.csv", "t,lat,long\n1,2,3\n"));
    // Two reads on one reader without taking the first list: the second read has to free the first
    // list together with its points.
    QVERIFY(reader.Read(0, 1));
    QVERIFY(reader.Read(0, 1));
    // The size of 1 shows that the second read replaces the points and does not add to them.
    // GetPoints gives the same list on each call, and once it has been called the caller owns it,
    // so list and points are deleted here.
    QCOMPARE(reader.GetPoints()->size(), 1);
    qDeleteAll(*reader.GetPoints());
    delete reader.GetPoints();
}

void TestGPSFileReader::corpusReadsWithoutHarm()
{
    QDir corpus(TestSupport::Fixture("fuzz/gps"));
    const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
    // Without this check a missing or empty folder would let the loop run zero times and the test
    // pass.
    QVERIFY(files.size() >= 10);
    for (const QString& name : files) {
        // Different steps visit different lines, so a bad line passed over with one step is met
        // with another.
        for (int step : {1, 2, 7}) {
            Points got;
            QString error;
            const bool ok = ReadPoints(corpus.filePath(name), 0, step, &got, &error);
            // Two rules hold for any input, however broken: the error text is empty exactly when
            // the read succeeded, and a failed read hands over no points.
            QVERIFY2(ok == error.isEmpty(), qPrintable(name));
            QVERIFY2(ok || got.isEmpty(), qPrintable(name));
        }
    }
    // The ones that must fail, and why.
    Points got;
    QString error;
    QVERIFY(!ReadPoints(corpus.filePath("unterminated_quote.csv"), 0, 1, &got, &error));
    QVERIFY(!ReadPoints(corpus.filePath("quote_at_end.csv"), 0, 1, &got, &error));
    QVERIFY(ReadPoints(corpus.filePath("newline_in_quotes.csv"), 0, 1, &got, &error));
    // Comparing the points directly works here because none of them is NaN.
    QCOMPARE(got, (Points{{51.5, -3.9}, {51.6, -3.8}}));
}

void TestGPSFileReader::oneReadingOfAFixFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("step");
    QTest::addColumn<Points>("points");
    QTest::addColumn<int>("missing");
    QTest::addColumn<QString>("told"); // what the reading says it left out and missed
    const QByteArray fixes("0,51.5,-3.9\n1,51.6,-3.8\n2,51.7,-3.7\n");
    const Points all = {{51.5, -3.9}, {51.6, -3.8}, {51.7, -3.7}};
    // A skip of one line regardless of content would lose the first fix here. ReadFixes looks at
    // the line and keeps it.
    QTest::newRow("no names line: the first line is a fix") << fixes << 0 << 1 << all << 0 << QString();
    QTest::newRow("a names line") << "time,lat,long\n" + fixes << 0 << 1 << all << 0
                                  << "left out line 1 (the names line \"time,lat,long\")";
    QTest::newRow("a title above the names")
        << "GPS export of unit 7\ntime,lat,long\n" + fixes << 0 << 1 << all << 0
        << "left out line 1 (above the names and fixes \"GPS export of unit 7\"), line 2 (the names line "
           "\"time,lat,long\")";
    QTest::newRow("a blank line above the names")
        << "\ntime,lat,long\n" + fixes << 0 << 1 << all << 0
        << "left out line 1 (blank), line 2 (the names line \"time,lat,long\")";
    // A logger's line before its first fix is a line of the track, never
    // the names: the fixes keep their places.
    QTest::newRow("first line without a fix, no names")
        << QByteArray("0,nofix,nofix\n1,51.6,-3.8\n2,51.7,-3.7\n3,51.8,-3.6\n") << 0 << 1
        << Points{{kNoFix, kNoFix}, {51.6, -3.8}, {51.7, -3.7}, {51.8, -3.6}} << 0 << QString();
    QTest::newRow("names, then a line without a fix")
        << QByteArray("time,lat,long\n0,nofix,nofix\n1,51.6,-3.8\n2,51.7,-3.7\n") << 0 << 1
        << Points{{kNoFix, kNoFix}, {51.6, -3.8}, {51.7, -3.7}} << 0
        << "left out line 1 (the names line \"time,lat,long\")";
    // first counts from the first data line, not from the top of the file. The places are 0: 51.5,
    // 1: 51.6, 2: 51.7, 3: 51.8, so starting at 1 with step 2 gives 51.6 and 51.8.
    QTest::newRow("from place 1, every second")
        << "time,lat,long\n" + fixes + "3,51.8,-3.6\n"
        << 1 << 2 << Points{{51.6, -3.8}, {51.8, -3.6}} << 0 << "left out line 1 (the names line \"time,lat,long\")";
    // Lines with times: a time the file has no line for keeps its place.
    QTest::newRow("seconds, second 3 missing")
        << QByteArray("t,lat,long\n0,1,1\n1,2,2\n2,3,3\n4,5,5\n5,6,6\n") << 0 << 1
        << Points{{1, 1}, {2, 2}, {3, 3}, {kNoFix, kNoFix}, {5, 5}, {6, 6}} << 1
        << "the file has no line for 1 time of its fixes (they come every 1; the first after line 4): its place "
           "holds no fix; left out line 1 (the names line \"t,lat,long\")";
    // The times lie 5 s and 15 s apart, so the interval is 5 s and 12:00:10 and 12:00:15 have no
    // line. Clock times carry the unit "s" in the message, plain numbers none.
    QTest::newRow("clock times, two missing")
        << QByteArray("12:00:00,1,1\n12:00:05,2,2\n12:00:20,5,5\n") << 0 << 1
        << Points{{1, 1}, {2, 2}, {kNoFix, kNoFix}, {kNoFix, kNoFix}, {5, 5}} << 2
        << "the file has no line for 2 times of its fixes (they come every 5 s; the first after line 2): their "
           "places hold no fix";
    // A clock time that goes back past midnight counts as the next day: 00:00:01 comes 2 s after
    // 23:59:59, so one place, midnight itself, is missing.
    QTest::newRow("clock times over midnight")
        << QByteArray("23:59:58,1,1\n23:59:59,2,2\n00:00:01,4,4\n") << 0 << 1
        << Points{{1, 1}, {2, 2}, {kNoFix, kNoFix}, {4, 4}} << 1
        << "the file has no line for 1 time of its fixes (they come every 1 s; the first after line 2): its place "
           "holds no fix";
    // The form with a space and the ISO form with T and Z are one kind of time and can be mixed:
    // seconds 0, 1 and 3 leave one place for second 2.
    QTest::newRow("dates and times")
        << QByteArray("2024-05-01 12:00:00,1,1\n2024-05-01T12:00:01Z,2,2\n2024-05-01 12:00:03,4,4\n") << 0 << 1
        << Points{{1, 1}, {2, 2}, {kNoFix, kNoFix}, {4, 4}} << 1
        << "the file has no line for 1 time of its fixes (they come every 1 s; the first after line 2): its place "
           "holds no fix";
    // Every second time: the place of time 2 has no line.
    QTest::newRow("a missing time on the step")
        << QByteArray("0,1,1\n1,2,2\n3,4,4\n4,5,5\n") << 0 << 2 << Points{{1, 1}, {kNoFix, kNoFix}, {5, 5}} << 1
        << "the file has no line for 1 time of its fixes (they come every 1; the first after line 2): its place "
           "holds no fix";
    // Times of no common interval, or of two kinds, say nothing of gaps:
    // the lines keep their order.
    QTest::newRow("irregular times") << QByteArray("0,1,1\n1,2,2\n2.5,3,3\n") << 0 << 1
                                     << Points{{1, 1}, {2, 2}, {3, 3}} << 0 << QString();
    QTest::newRow("times of two kinds") << QByteArray("0,1,1\n12:00:01,2,2\n5,3,3\n") << 0 << 1
                                        << Points{{1, 1}, {2, 2}, {3, 3}} << 0 << QString();
    // Plain numbers have no midnight, so going from 5 back to 4 is not a new day. The lines keep
    // their file order and no place is added.
    QTest::newRow("times going back") << QByteArray("5,1,1\n4,2,2\n6,3,3\n") << 0 << 1 << Points{{1, 1}, {2, 2}, {3, 3}}
                                      << 0 << QString();
}

// ReadFixes, the reading every road takes: the first data line from the
// import pages' proposal, every line left out named, a time without a
// line kept as a place without a fix.
void TestGPSFileReader::oneReadingOfAFixFile()
{
    QFETCH(QByteArray, content);
    QFETCH(int, first);
    QFETCH(int, step);
    QFETCH(Points, points);
    QFETCH(int, missing);
    QFETCH(QString, told);
    GPSFileReader reader(TestSupport::WriteFile("onereading.csv", content));
    QVERIFY2(reader.ReadFixes(first, step), qPrintable(reader.GetErrorText()));
    // A successful read has a list to give, so there is no null check here as there is in
    // ReadPoints.
    std::unique_ptr<QList<QPointF*>> list(reader.GetPoints());
    Points got;
    for (QPointF* p : *list)
        got.append(*p);
    qDeleteAll(*list);
    QCOMPARE(PointsText(got), PointsText(points));
    // Counts only the times that have no line. A line that is there but holds no fix also gives a
    // NaN point, yet adds nothing: the "nofix" rows expect 0.
    QCOMPARE(int(reader.GetMissingTimes()), missing);
    QStringList texts;
    // The text on missing times comes first, then the lines left out. An empty text is dropped, so
    // "; " appears only when both have something to say.
    for (const QString& text : {reader.GetMissingTimesText(), reader.GetLeftOutText()}) {
        if (!text.isEmpty())
            texts.append(text);
    }
    QCOMPARE(texts.join("; "), told);
}

void TestGPSFileReader::fixTimes_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("kind");
    // The kinds are 1 for a plain number, 2 for a clock time, 3 for a date with a time, and 0 for
    // a field that is no time.
    QTest::newRow("seconds") << "12.5" << 12.5 << 1;
    // Seconds since midnight: 1 * 3600 + 2 * 60 + 3.5 = 3723.5. In the next row 12:01 is 12 * 3600
    // + 60 = 43260.
    QTest::newRow("clock") << "01:02:03.5" << 3723.5 << 2;
    QTest::newRow("clock without seconds") << "12:01" << 43260.0 << 2;
    // Seconds since the start of 1970, with no shift for the local time zone: one minute past is
    // 60.
    QTest::newRow("date and time") << "1970-01-01 00:01:00" << 60.0 << 3;
    QTest::newRow("ISO, lower case as the reader keeps it") << "1970-01-01t00:00:02z" << 2.0 << 3;
    QTest::newRow("a word") << "time" << std::nan("") << 0;
    QTest::newRow("empty") << "" << std::nan("") << 0;
}

void TestGPSFileReader::fixTimes()
{
    QFETCH(QString, field);
    QFETCH(double, seconds);
    QFETCH(int, kind);
    // -1 is none of the kinds, so a kind that is not set shows up as a failure.
    int got = -1;
    const double value = GPSFileReader::FixTime(field, &got);
    QCOMPARE(got, kind);
    if (kind == 0)
        QVERIFY(std::isnan(value));
    else
        QCOMPARE(value, seconds);
}

// The generated moc source is included after this because the class with Q_OBJECT is defined in a
// source file and not in a header.
KELVORA_TEST_MAIN(TestGPSFileReader)
#include "tst_gpsfilereader.moc"
