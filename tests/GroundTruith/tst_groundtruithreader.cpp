/*
 * Checks how a comma-separated text of name, start and end records becomes row intervals grouped
 * by name. Most tests write bytes to a temporary file, build a reader on its path, give it a data
 * set, call ReadFile and compare the resulting collection with a compact string; the parsing table
 * calls the static parser directly. The data set has to be set before ReadFile, because start and
 * end are matched against the time texts of its rows. The caller takes ownership of the
 * collection, which is null after a failed read. Further tests cover the counting and logging of
 * dropped records, the bound on a record's length, the memory a read holds and the sink that can
 * receive matches instead of the collection.
 */
#include "DataHandler/dataset.h"
#include "GroundTruith/groundtruithbehaviorcollection.h"
#include "GroundTruith/groundtruithreader.h"
#include "testsupport.h"
#include "testmain.h"

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
// Records as "field|field;field|field" for compact expectations.
QString Join(const QList<QStringList>& records)
{
    // Nothing is escaped, so expectations have to avoid fields that contain | or ; themselves. No
    // records and a single empty record both give an empty string; two empty records give ";".
    QStringList parts;
    for (const QStringList& r : records)
        parts << r.join('|');
    return parts.join(';');
}

// Filled by KeepSkipLines. It is global because a Qt message handler is a plain function pointer
// and cannot capture a local list; a test that uses it must clear it first.
QStringList g_Logged;

// While installed, this replaces the normal output: lines with the skip prefix are kept, in order,
// and other messages are discarded so that they cannot upset the counts.
void KeepSkipLines(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (message.startsWith("Error -Skipping"))
        g_Logged << message;
}

// Writes a collection as "walk:0-39,40-79 rest:4-6": names in the collection's own order, then
// their intervals in stored order, with both ends as zero-based rows. The collection must not be
// null. Looking up the lists without a null check works because the names come from the collection
// itself.
QString Intervals(GroundTruithBehaviorCollection* c)
{
    QStringList parts;
    for (const QString& name : c->GetBehaviorNames()) {
        QStringList rows;
        for (GroundTruithBehavior* b : *c->GetBehaviors(name))
            rows << QString("%1-%2").arg(b->GetStart()).arg(b->GetEnd());
        parts << name + ":" + rows.join(',');
    }
    return parts.join(' ');
}
} // namespace

// There are no members and no setup slot: a test that reads a file builds its own data set, folder
// and reader, so one test's reader state cannot reach another.
class TestGroundTruithReader : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once for
    // each row of the table it built.
    void parse_data();
    void parse();
    void read_data();
    void read();
    void skippedRecordsAreLogged();
    void firstRowOfRepeatedTimeWins();
    void missingFile();
    void unreadableFile();
    void collectionOwnsIntervals();
    void droppedRecordsCounted_data();
    void droppedRecordsCounted();
    void longRecordRefused_data();
    void longRecordRefused();
    void memoryFollowsTheDataNotTheFile();
    void matchedRecordsGoToTheSink();
    void droppedRecordsLoggedOncePerKind();
};

void TestGroundTruithReader::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("records");

    QTest::newRow("empty") << "" << "";
    // A line feed ends a record even when nothing stands before it, so two of them give two empty
    // records, which Join shows as a lone semicolon.
    QTest::newRow("empty lines") << "\n\n" << ";";
    QTest::newRow("lower-cased") << "Walk,1,40\n" << "walk|1|40";
    QTest::newRow("last line without line feed") << "a,1,2\nb,3,4" << "a|1|2;b|3|4";
    // A text that ends right after a comma, with no line feed, loses the whole last record and not
    // just its empty field. With a line feed, as in the next row, the same record survives with an
    // empty fourth field.
    QTest::newRow("trailing comma at the end is lost") << "a,1,2\nb,3,4," << "a|1|2";
    QTest::newRow("trailing comma with line feed") << "b,3,4,\n" << "b|3|4|";
    QTest::newRow("carriage returns anywhere") << "a,1\r,2\r\nb\r,3,4\r\n" << "a|1|2;b|3|4";
    // Outside quotes carriage returns vanish, even between a closing quote and the comma. Inside
    // quotes it depends on the field: the name loses its carriage returns but keeps its line feed,
    // while the times keep both, since they must match a row's text exactly.
    QTest::newRow("carriage returns in quoted times kept, in names not")
        << "\"w\ra\r\nlk\",\"1\r\",\"\r\n2\"\r\n\"b\"\r,\"3\"\r,4\r\n"
        << "wa\nlk|1\r|\r\n2;b|3|4";
    QTest::newRow("quoted comma and doubled quotes") << "\"Fast, \"\"Run\"\"\",1,2\n" << "fast, \"run\"|1|2";
    QTest::newRow("quoted line break") << "\"two\nlines\",1,2\n" << "two\nlines|1|2";
    // The open quote takes in the following commas and line feeds up to the end of the text. That
    // unfinished record is dropped, c,5,6 with it, while the record completed before it stays.
    QTest::newRow("quote never closed drops the rest") << "a,1,2\n\"b,3,4\nc,5,6\n" << "a|1|2";
    QTest::newRow("blanks kept in names") << " walk , 1 ,2\n" << " walk | 1 |2";
    QTest::newRow("inner quotes only") << "a\"\"b,1,2\n" << "a\"b|1|2";
    // Only the name is lower-cased. Changing the case of a time would stop it matching a row whose
    // text contains letters such as T or Z.
    QTest::newRow("times keep their case") << "Walk,\"2024-05-01T10:00:00Z\",NOON\n"
                                           << "walk|2024-05-01T10:00:00Z|NOON";
    QTest::newRow("quoted time with comma, quote and line feed") << "a,\"1,\"\"x\"\"\n2\",3\n"
                                                                 << "a|1,\"x\"\n2|3";
}

void TestGroundTruithReader::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, records);
    QCOMPARE(Join(GroundTruithReader::ParseRecords(text)), records);
}

// The data set in read() has 100 rows, where time n stands on row n - 1. So 1 to 40 becomes rows
// 0-39, with both ends included.
void TestGroundTruithReader::read_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("intervals");

    QTest::newRow("empty file") << QByteArray() << "";
    QTest::newRow("only empty lines") << QByteArray("\n\n\n") << "";
    // A header gets no special treatment: it falls out because no row has the time "Start", just
    // like any other record with unknown times.
    QTest::newRow("header skipped, rest read") << QByteArray("Behavior,Start,End\nwalk,1,40\n") << "walk:0-39";
    // Lower-casing puts both records under one name, but their intervals stay separate even though
    // 0-39 and 40-79 adjoin.
    QTest::newRow("names merge across case") << QByteArray("Walk,1,40\nwalk,41,80\n") << "walk:0-39,40-79";
    QTest::newRow("blanks around times") << QByteArray("rest,  5 ,\t7\n") << "rest:4-6";
    QTest::newRow("leading blank kept in the name") << QByteArray(" rest,5,7\n") << " rest:4-6";
    QTest::newRow("time zero matches no row") << QByteArray("rest,0,7\nwalk,1,2\n") << "walk:0-1";
    // Times are compared as text, not as numbers, so "05" is not the "5" of row 4.
    QTest::newRow("leading zeros match no row") << QByteArray("rest,05,7\n") << "";
    // The start, 95, does exist, but an interval is not cut off at the last row: one missing end
    // drops the whole record.
    QTest::newRow("beyond the rows") << QByteArray("rest,95,101\n") << "";
    // Start and end on the same row are allowed and give an interval of one row, here 2-2; only an
    // end before the start is refused.
    QTest::newRow("reversed record skipped") << QByteArray("rest,50,40\nwalk,3,3\n") << "walk:2-2";
    // Fewer than three fields make no interval, while a fourth field that names no rows is
    // ignored.
    QTest::newRow("short records ignored") << QByteArray("rest,5\nwalk\nrun,1,2,extra\n") << "run:0-1";
    QTest::newRow("windows line ends") << QByteArray("walk,1,2\r\nrest,3,4\r\n") << "walk:0-1 rest:2-3";
    QTest::newRow("quoted name with comma") << QByteArray("\"a,b\",1,2\n") << "a,b:0-1";
    // Blanks are trimmed from unquoted times only. The quoted " 5" keeps its blank and so matches
    // no row, which drops the rest record.
    QTest::newRow("quoted times taken as written") << QByteArray("rest,\" 5\",\"7\"\nwalk,\"1\",\"2\"\n") << "walk:0-1";
    // A record that names its rows (rows whose times others share) is
    // taken on them where they hold its times; elsewhere the times decide.
    QTest::newRow("rows named and holding the times") << QByteArray("walk,\"5\",\"8\",rows 5-7\n") << "walk:4-7";
    // Rows 20-22 do not carry the times 5 and 8, and rows 200-300 lie outside the 100 rows, so
    // both records fall back to their times: 5 to 8 gives 4-7, and 9 to 9 gives 8-8.
    QTest::newRow("rows named where other times stand")
        << QByteArray("walk,\"5\",\"8\",rows 20-22\nrest,\"9\",\"9\",rows 200-300\n") << "walk:4-7 rest:8-8";
}

void TestGroundTruithReader::read()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, intervals);
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"x"}, std::vector<std::vector<double>>(100, {0.0})));
    QTemporaryDir dir;
    const QString path = TestSupport::WriteFile(dir.filePath("truth.txt"), file);
    GroundTruithReader reader(path);
    // The error text reads "N/A" as long as nothing has failed; the constructor alone does not
    // change it.
    QCOMPARE(reader.GetError(), QString("N/A"));
    reader.SetDataSet(data.get());
    QVERIFY(reader.ReadFile());
    // The reader hands the collection over, so it is wrapped at once and freed even when a later
    // check returns early. An empty file still gives a collection, just one without names.
    std::unique_ptr<GroundTruithBehaviorCollection> collection(reader.GetBehaviorCollection());
    QVERIFY(collection);
    QCOMPARE(Intervals(collection.get()), intervals);
    // An unknown name gives null, not an empty list, so callers have to check before they
    // dereference.
    QVERIFY(!collection->GetBehaviors("nobody"));
}

void TestGroundTruithReader::skippedRecordsAreLogged()
{
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"x"}, std::vector<std::vector<double>>(10, {0.0})));
    QTemporaryDir dir;
    GroundTruithReader reader(TestSupport::WriteFile(dir.filePath("t.txt"), "Name,Start,End\nwalk,9,2\nrest,1,2\n"));
    reader.SetDataSet(data.get());
    // Expected messages must be registered before the read, and Qt Test fails the test if one
    // never arrives. The name appears lower-cased while the times keep the case they have in the
    // file.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Error -Skipping \"name\" \"Start\" \"End\""));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Error -Skipping \"walk\" \"9\" \"2\""));
    QVERIFY(reader.ReadFile());
    std::unique_ptr<GroundTruithBehaviorCollection> collection(reader.GetBehaviorCollection());
    QCOMPARE(Intervals(collection.get()), QString("rest:0-1"));
}

void TestGroundTruithReader::firstRowOfRepeatedTimeWins()
{
    // Rows are matched in parallel (from 65536 rows on); the earliest row
    // with the text still wins.
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"x"}, std::vector<std::vector<double>>(70000, {0.0})));
    // The shared time is set out of row order and far apart, so neither the order of setting nor
    // the part of the rows searched first can pass for the right answer, row 10.
    for (int r : {69990, 10, 35000})
        data->GetItem(r)->SetTime("dup");
    data->GetItem(40000)->SetTime("12:00:01");
    QTemporaryDir dir;
    // Start and end are looked up independently, and both take the first row with the text. That
    // is why dup to dup gives 10-10 and not 10-69990.
    GroundTruithReader reader(TestSupport::WriteFile(dir.filePath("t.txt"), "walk,dup,12:00:01\nrest,dup,dup\n"));
    reader.SetDataSet(data.get());
    QVERIFY(reader.ReadFile());
    std::unique_ptr<GroundTruithBehaviorCollection> collection(reader.GetBehaviorCollection());
    QCOMPARE(Intervals(collection.get()), QString("walk:10-40000 rest:10-10"));
}

void TestGroundTruithReader::missingFile()
{
    QTemporaryDir dir;
    GroundTruithReader reader(dir.filePath("none.txt"));
    // A usable data set is supplied so that the missing file is the only possible reason for the
    // failure.
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"x"}, {{0.0}}));
    reader.SetDataSet(data.get());
    QVERIFY(!reader.ReadFile());
    QCOMPARE(reader.GetError(), QString("Unable to find data file."));
    QVERIFY(!reader.GetBehaviorCollection());
}

void TestGroundTruithReader::unreadableFile()
{
    // A folder exists but holds no text: an error, not an empty success.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder.fcr"));
    GroundTruithReader reader(dir.filePath("folder.fcr"));
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"x"}, {{0.0}}));
    reader.SetDataSet(data.get());
    QVERIFY(!reader.ReadFile());
    QCOMPARE(reader.GetError(), QString("Unable to open data file: \"folder.fcr\" is a folder, not a file."));
    QVERIFY(!reader.GetBehaviorCollection());

    // The opposite case: the file is readable and its times are plain, but without a data set
    // there are no rows to match, so the read fails and leaves no collection.
    GroundTruithReader noData(TestSupport::WriteFile(dir.filePath("t.txt"), "walk,1,1\n"));
    QVERIFY(!noData.ReadFile());
    QVERIFY(!noData.GetBehaviorCollection());
}

// The intervals are handed over and never deleted here. Names keep the order of their first
// insertion, b before a, and GetBehaviors returns the stored objects, so setting a value through
// the pointer changes what the collection returns next.
void TestGroundTruithReader::collectionOwnsIntervals()
{
    GroundTruithBehaviorCollection collection;
    collection.AddBehavior("b", new GroundTruithBehavior(5, 6));
    collection.AddBehavior("a", new GroundTruithBehavior());
    collection.AddBehavior("b", new GroundTruithBehavior(7, 9));
    QCOMPARE(collection.GetBehaviorNames(), (QStringList{"b", "a"}));
    QCOMPARE(collection.GetBehaviors("b")->size(), 2);
    QCOMPARE(collection.GetBehaviors("a")->at(0)->GetEnd(), 0);
    GroundTruithBehavior* b = collection.GetBehaviors("b")->at(1);
    b->SetStart(8);
    b->SetEnd(10);
    QCOMPARE(collection.GetBehaviors("b")->at(1)->GetStart(), 8);
    QCOMPARE(collection.GetBehaviors("b")->at(1)->GetEnd(), 10);
}

void TestGroundTruithReader::droppedRecordsCounted_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("unknown");
    QTest::addColumn<int>("past");
    QTest::addColumn<int>("reversed");
    QTest::addColumn<int>("incomplete");
    QTest::addColumn<QString>("text");

    // Empty lines and lines holding only blanks are not counted as incomplete records.
    QTest::newRow("none") << QByteArray("walk,1,2\n\n  \r\n") << 0 << 0 << 0 << 0 << "";
    // The comma inside the quotes is no separator, so "a,b",4 has two fields and counts as lacking
    // an end time, along with the lines of one and two fields above it.
    QTest::newRow("lines without times") << QByteArray("walk\nshort,1\nrest,2,3\n\"a,b\",4\n") << 0 << 0 << 0 << 3
                                         << "3 of the file's records were not imported: 3 lacking a start or an "
                                            "end time.";
    // A number above the row count is told apart from other unmatched times: 101 and 300 lie past
    // row 100 and are counted here, not as unknown.
    QTest::newRow("past the rows") << QByteArray("walk,1,2\nrest,95,101\nrun,200,300\n") << 0 << 2 << 0 << 0
                                   << "2 of the file's records were not imported: 2 past the last row of the data.";
    QTest::newRow("reversed") << QByteArray("walk,9,2\n") << 0 << 0 << 1 << 0
                              << "1 of the file's records were not imported: 1 ending before they start.";
    // Zero and the zero-padded 05 count as unknown times, not as past the data, and so does the
    // header.
    QTest::newRow("unknown times, header and zero")
        << QByteArray("Name,Start,End\nrest,0,7\nwalk,05,7\n") << 3 << 0 << 0 << 0
        << "3 of the file's records were not imported: 3 naming a time "
           "no row of the data has.";
    // One record for each reason. The last has no commas, so it is a single field and incomplete.
    // The sentence lists the reasons in a fixed order that differs from the order of the columns
    // here and of the records in the file.
    QTest::newRow("every reason") << QByteArray("a,1,500\nb,5,4\nc,x,4\nd 1 2\n") << 1 << 1 << 1 << 1
                                  << "4 of the file's records were not imported: 1 past the last row of the data, "
                                     "1 ending before they start, 1 naming a time no row of the data has, 1 lacking "
                                     "a start or an end time.";
}

void TestGroundTruithReader::droppedRecordsCounted()
{
    QFETCH(QByteArray, file);
    QFETCH(int, unknown);
    QFETCH(int, past);
    QFETCH(int, reversed);
    QFETCH(int, incomplete);
    QFETCH(QString, text);
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"x"}, std::vector<std::vector<double>>(100, {0.0})));
    QTemporaryDir dir;
    GroundTruithReader reader(TestSupport::WriteFile(dir.filePath("t.fcr"), file));
    reader.SetDataSet(data.get());
    // Dropped records do not fail the read; they show up only in the counts and in the text, which
    // is empty when nothing was dropped.
    QVERIFY(reader.ReadFile());
    QCOMPARE(reader.GetDropped().unknownTimes, unknown);
    QCOMPARE(reader.GetDropped().pastData, past);
    QCOMPARE(reader.GetDropped().reversed, reversed);
    QCOMPARE(reader.GetDropped().incomplete, incomplete);
    QCOMPARE(reader.GetDroppedText(), text);
}

void TestGroundTruithReader::longRecordRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error"); // empty: read
    const int limit = GroundTruithReader::kMaxRecordBytes;
    // The arg call fills the lowest-numbered placeholder, %1, with the size and leaves %2 open, so
    // that each row can put in its own line number later.
    const QString refused =
        QString("Unable to read data file: the record on line %2 is longer than %1 KB.").arg(limit / 1024);
    // The bound counts a record's bytes but for its field separators.
    QTest::newRow("one line at the bound") << "walk,1," + QByteArray(limit - 5, '2') + "\n" << QString();
    // The name and start take 4 + 1 bytes. With limit - 5 digits the record above comes to exactly
    // the limit and is read, though its time matches no row; one digit more makes limit + 1 and is
    // refused.
    QTest::newRow("one line past the bound") << "walk,1," + QByteArray(limit - 4, '2') + "\n" << refused.arg(1);
    // One overlong record fails the whole read: the two good records before it are not returned
    // either.
    QTest::newRow("a long third line") << "a,1,2\nb,3,4\n" + QByteArray(limit + 1, 'x') + "\nc,5,6\n" << refused.arg(3);
    QTest::newRow("a quote never closed runs on") << "a,1,2\n\"b" + QByteArray(limit, '\n') << refused.arg(2);
    // The bound applies to a single record, not to the file: this one is nine times the limit in
    // total and is still read.
    QTest::newRow("many short lines") << QByteArray("walk,1,2\n").repeated(limit) << QString();
}

void TestGroundTruithReader::longRecordRefused()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"x"}, std::vector<std::vector<double>>(10, {0.0})));
    QTemporaryDir dir;
    GroundTruithReader reader(TestSupport::WriteFile(dir.filePath("t.fcr"), file));
    reader.SetDataSet(data.get());
    QCOMPARE(reader.ReadFile(), error.isEmpty());
    std::unique_ptr<GroundTruithBehaviorCollection> collection(reader.GetBehaviorCollection());
    if (error.isEmpty()) {
        QVERIFY(collection);
    } else {
        QCOMPARE(reader.GetError(), error);
        QVERIFY(!collection);
    }
}

// A comma-separated logger file picked by mistake: every line names times
// of its own. What the read holds must follow the data set, not the file,
// and the few lines that do name rows still come back, in file order, from
// wherever in the file they stand.
void TestGroundTruithReader::memoryFollowsTheDataNotTheFile()
{
    const int rows = 5000;
    std::vector<std::vector<double>> columns(3, std::vector<double>(rows, 0.5));
    std::unique_ptr<DataSet> data = TestSupport::MakeColumnDataSet({"x", "y", "z"}, std::move(columns));
    // The yardstick for the memory check: 5000 rows of three doubles make 120000 bytes, to which
    // the loop adds the UTF-8 length of every row's time text.
    qint64 dataBytes = qint64(rows) * 3 * qint64(sizeof(double));
    for (int r = 0; r < rows; ++r)
        dataBytes += data->GetRowTime(r).toUtf8().size();

    QByteArray file;
    const int lines = 20000;
    file.reserve(lines * 48);
    for (int k = 0; k < lines; ++k) {
        // The three matching records stand near the start, in the middle and at the very end, so a
        // read that keeps only part of the file would miss one. The two walk records must come
        // back in file order.
        if (k == 10)
            file += "Walk,5,9\n";
        if (k == lines / 2)
            file += "rest,4990,5000\n";
        // Steps of 25 milliseconds make every line differ: k = 2441 gives 00:01:01.025 as the
        // start and 0.002441 as the end. Neither is the time of a row, so all 20000 lines are
        // dropped as unknown.
        file += QStringLiteral("01/03/2026,%1:%2:%3.%4,0.%5,1013.1\n")
                    .arg(k / 144000, 2, 10, QChar('0'))
                    .arg(k / 2400 % 60, 2, 10, QChar('0'))
                    .arg(k / 40 % 60, 2, 10, QChar('0'))
                    .arg(k % 40 * 25, 3, 10, QChar('0'))
                    .arg(k, 6, 10, QChar('0'))
                    .toLatin1();
    }
    file += "walk,\"20\",\"30\"\n";
    // Guards the test itself: if the file were not much larger than the data, the bound of twice
    // the data could hold even for a read that keeps the whole file.
    QVERIFY(file.size() > 4 * dataBytes);
    QTemporaryDir dir;
    GroundTruithReader reader(TestSupport::WriteFile(dir.filePath("logger.csv"), file));
    reader.SetDataSet(data.get());
    QLoggingCategory::setFilterRules("default.debug=false"); // a line per dropped record
    const bool read = reader.ReadFile();
    // Logging is restored before the result is checked, because a failing QVERIFY returns at once
    // and would leave debug output off for the tests that follow.
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(read);
    QVERIFY2(
        reader.GetPeakWorkingBytes() <= 2 * dataBytes,
        qPrintable(QString("%1 bytes held for %2 bytes of data").arg(reader.GetPeakWorkingBytes()).arg(dataBytes)));
    std::unique_ptr<GroundTruithBehaviorCollection> collection(reader.GetBehaviorCollection());
    QCOMPARE(Intervals(collection.get()), QString("walk:4-8,19-29 rest:4989-4999"));
    QCOMPARE(reader.GetDropped().unknownTimes, lines);
    QCOMPARE(reader.GetDropped().Total(), lines);
}

// Records that all match go to the sink in file order as their batch is
// matched: the read keeps none of them, so a file many times the data's
// size holds no more than the data, as unmatched records do.
void TestGroundTruithReader::matchedRecordsGoToTheSink()
{
    const int rows = 5000;
    std::vector<std::vector<double>> columns(3, std::vector<double>(rows, 0.5));
    std::unique_ptr<DataSet> data = TestSupport::MakeColumnDataSet({"x", "y", "z"}, std::move(columns));
    qint64 dataBytes = qint64(rows) * 3 * qint64(sizeof(double));
    for (int r = 0; r < rows; ++r)
        dataBytes += data->GetRowTime(r).toUtf8().size();
    const QByteArray pattern("walk,5,9\nRest,\"7\", 12\nrun,1,1\n");
    const int repeats = 20000;
    const QByteArray file = pattern.repeated(repeats);
    QVERIFY(file.size() > 3 * dataBytes);
    QTemporaryDir dir;
    GroundTruithReader reader(TestSupport::WriteFile(dir.filePath("p.fcr"), file));
    reader.SetDataSet(data.get());
    // The second record shows that the sink gets finished values: the name is lower-cased, the
    // quoted 7 is row 6, and the unquoted 12 has lost its blank and is row 11.
    const QStringList expected{"walk 4 8", "rest 6 11", "run 0 0"};
    int handed = 0;
    int outOfOrder = 0;
    // The sink has to be set before ReadFile. The name arrives as a view that owns no text, so it
    // is copied with toString. Mismatches are counted and checked afterwards, since a failing
    // check in here would return only from the lambda.
    reader.SetMatchedSink([&](QStringView name, int start, int end) {
        if (QString("%1 %2 %3").arg(name.toString()).arg(start).arg(end) != expected.at(handed % 3))
            ++outOfOrder;
        ++handed;
    });
    QVERIFY(reader.ReadFile());
    QCOMPARE(handed, 3 * repeats);
    QCOMPARE(outOfOrder, 0);
    QCOMPARE(reader.GetMatchedCount(), qint64(3 * repeats));
    std::unique_ptr<GroundTruithBehaviorCollection> collection(reader.GetBehaviorCollection());
    // With a sink set the collection still exists but stays empty; the matches are found only in
    // the sink and in the matched count.
    QVERIFY(collection->GetBehaviorNames().isEmpty());
    QVERIFY2(
        reader.GetPeakWorkingBytes() <= 2 * dataBytes,
        qPrintable(QString("%1 bytes held for %2 bytes of data").arg(reader.GetPeakWorkingBytes()).arg(dataBytes)));
}

// A file that is no project drops every line; the log names the first few
// of each kind and then each kind once with its count.
void TestGroundTruithReader::droppedRecordsLoggedOncePerKind()
{
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"x"}, std::vector<std::vector<double>>(100, {0.0})));
    // For 100 rows this gives 1000 records with unknown times, 500 reversed, 200 past the last row
    // and 100 without times.
    const QByteArray file = QByteArray("a,x,y\n").repeated(1000) + QByteArray("b,9,2\n").repeated(500)
                            + QByteArray("c,500,600\n").repeated(200) + QByteArray("d\n").repeated(100);
    QTemporaryDir dir;
    GroundTruithReader reader(TestSupport::WriteFile(dir.filePath("t.fcr"), file));
    reader.SetDataSet(data.get());
    g_Logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepSkipLines);
    const bool read = reader.ReadFile();
    // The earlier handler goes back before any check, so that a failure is reported normally
    // instead of being swallowed by KeepSkipLines.
    qInstallMessageHandler(previous);
    QVERIFY(read);
    // Three kinds log their first few records singly, and all four add one summary line. Records
    // lacking a time get only the summary.
    QCOMPARE(g_Logged.size(), 3 * GroundTruithReader::kLoggedPerKind + 4);
    QCOMPARE(g_Logged.filter("\"a\" \"x\" \"y\"").size(), GroundTruithReader::kLoggedPerKind);
    // The summaries follow all the single lines, in the same fixed order as the dropped text and
    // not in file order. Their counts are totals that include the records already logged singly.
    QCOMPARE(g_Logged.mid(3 * GroundTruithReader::kLoggedPerKind),
             (QStringList{"Error -Skipping 200 record(s) past the last row of the data",
                          "Error -Skipping 500 record(s) ending before they start",
                          "Error -Skipping 1000 record(s) naming a time no row of the data has",
                          "Error -Skipping 100 record(s) lacking a start or an end time"}));
}

KELVORA_TEST_MAIN(TestGroundTruithReader)
#include "tst_groundtruithreader.moc"
