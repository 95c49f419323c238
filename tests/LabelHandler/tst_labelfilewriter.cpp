/*
 * Checks the text that the exports of labelled data write, and that the program's own readers get
 * the same rows, names and values back from it. Most tests follow one path: a Fixture makes a
 * small data set and labels, a writer is given the data set and writes into a temporary folder,
 * and the file is compared byte for byte or read again. Projects are read by GroundTruithReader,
 * tables by DelimiterDetector and then DelimitedImport. Tests that cover several exports choose
 * one by its name through WriteExport. Forced write failures are a static setting of
 * SafeFileWriter, so the test that sets one also has to clear it.
 */
#include "Common/numbertext.h"
#include "CutHandler/cutcollection.h"
#include "CutHandler/cutfilewriter.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "Common/safefilewriter.h"
#include "FileHandler/datafilewriter.h"
#include "FileHandler/delimitedimport.h"
#include "FileHandler/delimiterdetector.h"
#include "FileHandler/exportsink.h"
#include "GUI/behaviorclassstatisticswidget.h"
#include "GroundTruith/groundtruithbehaviorcollection.h"
#include "GroundTruith/groundtruithreader.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "LabelHandler/labelfilewriter.h"
#include "TemporalLens/rangestatistics.h"
#include "hardvalues.h"
#include "testsupport.h"
#include "testmain.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <memory>

// A small labelled data set: attribute x holds 1, 2, 3, ... and y holds
// 1.5 * row - 2; time texts are the 1-based row numbers.
class Fixture
{
public:
    // Row 0 holds x = 1 and y = -2, row 19 holds x = 20 and y = 26.5; the expected file texts
    // below are worked out from these numbers.
    explicit Fixture(int rows = 20)
    {
        std::vector<std::vector<double>> values;
        for (int r = 0; r < rows; ++r)
            values.push_back({double(r + 1), 1.5 * r - 2});
        // The fixture owns the data set. Tests that need other columns or times replace it here
        // with reset(); the labels hold row numbers only, so they go on working with the new one.
        data.reset(TestSupport::MakeDataSet({"x", "y"}, values));
    }

    // Adds a label with one segment per range, in the order given, the end row not included. The
    // ranges are taken as they are: they may overlap, be empty, or lie out of order, which the
    // tests make use of. The label returned is the one the collection holds.
    BehaviorLabel* Label(const QString& name, const QList<QPair<int, int>>& ranges)
    {
        auto* label = new BehaviorLabel();
        label->SetName(name);
        for (const auto& range : ranges) {
            segments.push_back(std::make_unique<CutSegment>(range.first, range.second));
            auto* instance = new LabelInstance();
            instance->SetCutSegment(segments.back().get());
            label->AddLabelSilent(instance);
        }
        labels.AddBehaviorLabel(name, label);
        return label;
    }

    // Members are destroyed from the last to the first, so the labels go before the segments that
    // their instances point at.
    std::unique_ptr<DataSet> data;
    std::vector<std::unique_ptr<CutSegment>> segments;
    LabelCollection labels;
};

namespace {

// What one export of the data writes, and where: the folder exports into
// folder, the others into folder/export.csv. attribute is the column the
// behaviour statistics write; the range statistics cover rows 0 to last.
struct ExportRun
{
    // One of the names that WriteExport compares. "aligned" matches none of its branches and is
    // the export left over at the end, so a mistyped name would run that one.
    QString writer;
    int attribute = 0;
    int last = 0;
};

// Runs the one export named and returns whether it was written. The data file and the cut files
// leave error untouched, so a failure of these gives no text. cuts is used by "cut files" alone,
// and label by "side by side" and "label tab" alone; callers may pass null for what their export
// does not use.
bool WriteExport(const ExportRun& run, const QString& folder, Fixture& f, BehaviorLabel* label, CutCollection* cuts,
                 QString* error)
{
    const QString file = QDir(folder).filePath("export.csv");
    if (run.writer == "data file") {
        DataFileWriter out(file);
        out.SetDataSet(f.data.get());
        return out.Write();
    }
    if (run.writer == "cut files") {
        CutFileWriter out(folder);
        out.SetDataSet(f.data.get());
        return out.WriteCutData(cuts);
    }
    if (run.writer == "side by side")
        return BehaviorClassStatisticsWidget::WriteSideBySide(file, f.data.get(), label, run.attribute, error);
    if (run.writer == "range statistics")
        return RangeStatistics::ExportCsv(file, f.data.get(), 0, run.last, *error, nullptr);
    // LabelFileWriter takes one path for all its exports: a folder for the two that write several
    // files, a file for the others.
    const bool inFolder = run.writer == "separate" || run.writer == "combined";
    LabelFileWriter out(inFolder ? folder : file);
    out.SetDataSet(f.data.get());
    bool written = false;
    if (run.writer == "project")
        written = out.WriteProject(&f.labels);
    else if (run.writer == "label tab")
        written = out.WriteBehaviorLabel(label);
    else if (run.writer == "summary")
        written = out.WriteSummary(&f.labels, 1);
    else if (run.writer == "separate")
        written = out.WriteSeparateData(&f.labels);
    else if (run.writer == "combined")
        written = out.WriteCombinedData(&f.labels);
    else
        written = out.WriteDataWithBehaviors(&f.labels);
    *error = out.GetError();
    // The error text is copied after a success too, so only the return value tells whether the
    // export failed.
    return written;
}

} // namespace

// Each slot ending in _data fills the table for the test of the same name, which then runs once
// per row. Every test makes its own fixture and folder, so each can be run alone.
class TestLabelFileWriter : public QObject
{
    Q_OBJECT
private slots:
    void everyExportKeepsTheDigits_data();
    void everyExportKeepsTheDigits();
    void summaryOfLatitudesKeepsTheDigits();
    void project();
    void projectOfLongFile();
    void projectNamesQuotedAndReadBack();
    void projectTimesRoundTrip_data();
    void projectTimesRoundTrip();
    void projectOfEarlierWriterStillRead();
    void behaviorLabel();
    void summary();
    void summaryInvalidAttribute();
    void summaryOfTheValuesPresent_data();
    void summaryOfTheValuesPresent();
    void separateFiles();
    void separateFilesNameOlderFilesLeft();
    void ownColumnsNamedApart_data();
    void ownColumnsNamedApart();
    void folderExportsReopenWithTheirNames_data();
    void folderExportsReopenWithTheirNames();
    void combined();
    void duplicateNamesKeepEveryFile();
    void unsafeNamesRefused_data();
    void unsafeNamesRefused();
    void dataWithBehaviors();
    void invalidInput_data();
    void invalidInput();
    void unopenableFileKeepsOldOne();
    void folderNotMadeSaysWhy();
    void severalFilesReplaceNoneUntilAllAreWritten_data();
    void severalFilesReplaceNoneUntilAllAreWritten();
    void gapsWrittenSoEveryRowReadsBack_data();
    void gapsWrittenSoEveryRowReadsBack();
    void hostileTextsGuardedInEveryExport_data();
    void hostileTextsGuardedInEveryExport();
};

void TestLabelFileWriter::everyExportKeepsTheDigits_data()
{
    QTest::addColumn<QString>("writer");
    // The project and the label tab's export hold no data values, and the summary holds computed
    // ones, so these are left to tests of their own.
    for (const char* writer :
         {"data file", "separate", "combined", "aligned", "side by side", "range statistics", "cut files"})
        QTest::newRow(writer) << QString(writer);
}

// Every export of data values writes each value so that it reads back as
// the same double, and a value the data does not hold (NaN) as no number.
void TestLabelFileWriter::everyExportKeepsTheDigits()
{
    QFETCH(QString, writer);
    const std::vector<double> hard = TestSupport::HardValues();
    std::vector<std::vector<double>> rows;
    // One value per row in a single column, so the value stands at a known place in every line.
    for (double v : hard)
        rows.push_back({v});
    // The missing sample comes last, which makes row n - 1 the one row that is not compared as a
    // number below.
    rows.push_back({std::nan("")});
    const int n = int(rows.size());
    Fixture f;
    // The label and the cut made next span all n rows, so the exports that write segments write
    // every row, and in one file.
    f.data.reset(TestSupport::MakeDataSet({"v"}, rows));
    BehaviorLabel* label = f.Label("walk", {{0, n}});
    CutCollection cuts;
    cuts.InsertCut(0, n, CutSegment::UNLABELED);

    QTemporaryDir dir;
    QString error;
    // The end passed to the range statistics is the row after the last one: 0 to n has to give n
    // lines.
    QVERIFY2(WriteExport({writer, 0, n}, dir.path(), f, label, &cuts, &error), qPrintable(error));

    // The values of the column, in row order, from the one file written.
    QDirIterator each(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    // Subfolders are searched because the separate export writes into a folder named after the
    // label.
    QVERIFY(each.hasNext());
    const QString content = QString::fromUtf8(TestSupport::ReadFile(each.next()));
    QVERIFY(!each.hasNext());
    QStringList lines = content.split('\n');
    // The text ends with a line feed, so the split leaves an empty last piece. Once it and the
    // names line are gone, one line per row must remain.
    QCOMPARE(lines.takeLast(), QString());
    lines.removeFirst(); // the names
    QCOMPARE(lines.size(), n);
    // Where the time text comes first, the value is the second field; where
    // it stands alone, a missing sample is "NA", never an empty line.
    const int field = writer == "data file" || writer == "side by side" || writer == "range statistics" ? 0 : 1;
    for (int r = 0; r < n; ++r) {
        // The exports divide their fields by commas or by tabs. value() gives an empty text when a
        // line is too short, so such a line fails the comparison rather than the indexing.
        const QString cell = lines[r].split(QRegularExpression("[,\t]")).value(field).trimmed();
        if (r == n - 1) {
            QCOMPARE(cell, field == 0 ? QString("NA") : QString());
        } else {
            // The helper returns an empty text when the cell reads as the same double, and
            // otherwise the message to show.
            const QString wrong = TestSupport::ReadsBackAs(cell, hard[size_t(r)]);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
    }
}

// The summary's maximum, minimum and mean of a latitude column that moves
// by 1e-7 per row read back as they were computed, and so apart: the mean
// and the standard deviation are the doubles nearest the exact ones
// (51.1234568 and 8.16496590469384623e-08), not those of a plain sum of the
// raw values (51.12345680000001).
void TestLabelFileWriter::summaryOfLatitudesKeepsTheDigits()
{
    const std::vector<double> latitudes{51.1234567, 51.1234568, 51.1234569};
    Fixture f;
    f.data.reset(TestSupport::MakeDataSet({"Latitude"}, {{latitudes[0]}, {latitudes[1]}, {latitudes[2]}}));
    f.Label("walk", {{0, 3}});
    QTemporaryDir dir;
    LabelFileWriter writer(dir.filePath("s.csv"));
    writer.SetDataSet(f.data.get());
    QVERIFY(writer.WriteSummary(&f.labels, 0));
    const QList<QByteArray> lines = TestSupport::ReadFile(dir.filePath("s.csv")).split('\n');
    // Five lines come first: name, instances, duration, one count of lengths and the column names.
    // The sixth is the segment's: times 1 to 3, rows 0 to 3, length 3, then maximum, minimum, mean
    // (field 7 counted from 0) and deviation. Row 3 does not exist, so the second time is that of
    // the last row.
    QCOMPARE(lines[5], QByteArray("1,3,0,3,3,51.1234569,51.1234567,51.1234568,8.164965904693846e-08"));
    const double mean = 51.1234568;
    const QString wrong = TestSupport::ReadsBackAs(QString(lines[5].split(',')[7]), mean);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestLabelFileWriter::project()
{
    Fixture f;
    // Between them the labels cover a segment that ends inside the data, one that runs through the
    // last row, a label without segments, and an empty segment placed after the last row.
    f.Label("walk", {{0, 4}, {6, 20}});
    f.Label("empty", {});
    f.Label("rest", {{4, 6}, {20, 20}});
    QTemporaryDir dir;
    const QString path = dir.filePath("p.fcr");
    LabelFileWriter writer(path);
    // The text a writer holds until something fails.
    QCOMPARE(writer.GetError(), QString("N/A"));
    writer.SetDataSet(f.data.get());
    QVERIFY(writer.WriteProject(&f.labels));
    // The end time is that of the row after the segment, so rows 0 to 4 give "1" and "5". Rows 6
    // to 20 have no row 20 to name and take the last time, "20"; the mark tells this segment from
    // one that ends at row 19. The empty segment at 20 names the last time twice without a mark,
    // and the label without segments writes no line.
    QCOMPARE(TestSupport::ReadFile(path),
             QByteArray("walk,\"1\",\"5\"\nwalk,\"7\",\"20\",through the last row\nrest,\"5\",\"7\"\nrest,\"20\",\"20\"\n"));
}

void TestLabelFileWriter::projectOfLongFile()
{
    Fixture f(1000);
    // The first two segments touch at row 100, so the time "101" ends one record and begins the
    // next.
    f.Label("walk", {{0, 100}, {100, 250}, {900, 1000}});
    QTemporaryDir dir;
    LabelFileWriter writer(dir.filePath("p.fcr"));
    writer.SetDataSet(f.data.get());
    QVERIFY(writer.WriteProject(&f.labels));
    QCOMPARE(TestSupport::ReadFile(dir.filePath("p.fcr")),
             QByteArray("walk,\"1\",\"101\"\nwalk,\"101\",\"251\"\nwalk,\"901\",\"1000\",through the last row\n"));

    // Read back as Import Project does: the same rows, the last one too.
    GroundTruithReader reader(dir.filePath("p.fcr"));
    // The reader turns times into rows, so it needs the data set before it reads.
    reader.SetDataSet(f.data.get());
    QVERIFY(reader.ReadFile());
    // The test takes the collection over and frees it.
    std::unique_ptr<GroundTruithBehaviorCollection> read(reader.GetBehaviorCollection());
    QCOMPARE(read->GetBehaviorNames(), QStringList{"walk"});
    QList<QPair<int, int>> rows;
    for (GroundTruithBehavior* b : *read->GetBehaviors("walk"))
        rows << qMakePair(b->GetStart(), b->GetEnd());
    // Time "1000" belongs to row 999. The mark on the third record is what makes its end come back
    // as 1000, so that the last row stays inside the segment.
    QCOMPARE(rows, (QList<QPair<int, int>>{{0, 100}, {100, 250}, {900, 1000}}));
}

void TestLabelFileWriter::projectNamesQuotedAndReadBack()
{
    Fixture f;
    // The three names hold what would break a plain comma-separated line: a comma, double quotes
    // and a line feed. The fourth shows that a name without them is written bare.
    f.Label("Walk, fast", {{0, 2}});
    f.Label("say \"hi\"", {{2, 4}});
    f.Label("two\nlines", {{4, 6}});
    f.Label("plain", {{6, 8}});
    QTemporaryDir dir;
    LabelFileWriter writer(dir.filePath("p.fcr"));
    writer.SetDataSet(f.data.get());
    QVERIFY(writer.WriteProject(&f.labels));
    // A quote inside a quoted name is doubled, and a line feed stays as it is within the quotes,
    // so one record may span two lines. Times are quoted whatever they hold.
    QCOMPARE(TestSupport::ReadFile(dir.filePath("p.fcr")),
             QByteArray("\"Walk, fast\",\"1\",\"3\"\n\"say \"\"hi\"\"\",\"3\",\"5\"\n\"two\nlines\",\"5\",\"7\"\n"
                        "plain,\"7\",\"9\"\n"));

    GroundTruithReader reader(dir.filePath("p.fcr"));
    reader.SetDataSet(f.data.get());
    QVERIFY(reader.ReadFile());
    std::unique_ptr<GroundTruithBehaviorCollection> read(reader.GetBehaviorCollection());
    // The reader folds names to lower case, so "Walk, fast" comes back as "walk, fast"; the rest
    // of each name is kept, the line feed included.
    QCOMPARE(read->GetBehaviorNames(), (QStringList{"walk, fast", "say \"hi\"", "two\nlines", "plain"}));
    QCOMPARE(read->GetBehaviors("plain")->at(0)->GetStart(), 6);
    QCOMPARE(read->GetBehaviors("say \"hi\"")->at(0)->GetEnd(), 4);
}

void TestLabelFileWriter::projectTimesRoundTrip_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("name");
    QTest::newRow("ISO time with capitals") << "2024-05-01T10:00:00Z"
                                            << "Walking";
    QTest::newRow("capitals only") << "NOON"
                                   << "walk";
    QTest::newRow("a double quote") << "10:00 \"a\""
                                    << "say \"hi\"";
    QTest::newRow("a line feed") << "day 1\n10:00"
                                 << "two\nlines";
    QTest::newRow("a carriage return") << "10:00\r"
                                       << "walk";
    QTest::newRow("a windows line end") << "day 1\r\n10:00"
                                        << "two\nlines";
    QTest::newRow("a comma") << "1,5"
                             << "Rest, lying";
    // Blanks at either end belong to the text. A reader that trimmed its fields would no longer
    // find the row.
    QTest::newRow("blanks around") << "  10:00 "
                                   << " rest";
    // The time is itself two double quotes, which must not be taken for the quotes around an empty
    // field.
    QTest::newRow("quotes only") << "\"\""
                                 << "q";
    // An empty time can name a row too, as long as one row alone carries it.
    QTest::newRow("empty") << ""
                           << "e";
    // Written with a spreadsheet guard, read back without it.
    QTest::newRow("formula") << "=1+2_0"
                             << "=HYPERLINK(A1)";
    QTest::newRow("hyperlink") << "=HYPERLINK(A1)_4"
                               << "@SUM(A1)";
    QTest::newRow("tab first") << "\t10:00"
                               << "-walk";
    // The text already begins with an apostrophe before a sign. That apostrophe is its own and has
    // to come back with it.
    QTest::newRow("a guard of its own") << "'=x"
                                        << "'+y";
    // A leading minus sign is no reason to change a time or a name that is a number.
    QTest::newRow("negative number") << "-1.5"
                                     << "-2";
}

// Every time text a reader can give a row comes back to the row it named;
// names come back as the reader folds them (lower case).
void TestLabelFileWriter::projectTimesRoundTrip()
{
    QFETCH(QString, time);
    QFETCH(QString, name);
    Fixture f(10);
    // Rows 3 and 6 carry the text; 3's twin in the other case must not be
    // taken for it.
    f.data->SetRowTime(2, time.toLower() == time ? time + "x" : time.toLower());
    // With the time "NOON", row 2 holds "noon" and row 3 "NOON", so a lookup that ignored case
    // would stop at row 2. A time without capitals such as "1,5" has no such twin, and row 2 gets
    // "1,5x" instead, which catches a match on the beginning alone.
    f.data->SetRowTime(3, time);
    f.data->SetRowTime(6, time + "-end");
    // Start row 3 and end row 6 are the two rows given the difficult times, so both fields of the
    // record are put to the test.
    f.Label(name, {{3, 6}});
    f.Label("other", {{7, 9}});
    QTemporaryDir dir;
    LabelFileWriter writer(dir.filePath("p.fcr"));
    writer.SetDataSet(f.data.get());
    QVERIFY(writer.WriteProject(&f.labels));

    GroundTruithReader reader(dir.filePath("p.fcr"));
    reader.SetDataSet(f.data.get());
    QVERIFY(reader.ReadFile());
    // A time that was not found would drop its record, which this total would show.
    QCOMPARE(reader.GetDropped().Total(), 0);
    std::unique_ptr<GroundTruithBehaviorCollection> read(reader.GetBehaviorCollection());
    QCOMPARE(read->GetBehaviorNames().size(), 2);
    // Checked before the list is used below. The key is in lower case because the reader folds the
    // names.
    QVERIFY(read->GetBehaviors(name.toLower()));
    QCOMPARE(read->GetBehaviors(name.toLower())->size(), 1);
    QCOMPARE(read->GetBehaviors(name.toLower())->at(0)->GetStart(), 3);
    QCOMPARE(read->GetBehaviors(name.toLower())->at(0)->GetEnd(), 6);
    QCOMPARE(read->GetBehaviors("other")->at(0)->GetStart(), 7);
    // Row 9 is the last row, but the segment stops before it. Its time alone must give 9, not the
    // 10 that stands for a segment through the last row.
    QCOMPARE(read->GetBehaviors("other")->at(0)->GetEnd(), 9);
}

void TestLabelFileWriter::projectOfEarlierWriterStillRead()
{
    // Files written before times were quoted name them bare.
    Fixture f(30);
    QTemporaryDir dir;
    // The first record ends at time 101, which 30 rows do not have. The second names rows 4 to 8
    // under "walk" in another case, and the third, with a quoted name, rows 9 to 19.
    GroundTruithReader reader(TestSupport::WriteFile(dir.filePath("old.fcr"), "walk,1,101\nWalk,5,9\n\"a,b\",10,20\n"));
    reader.SetDataSet(f.data.get());
    QVERIFY(reader.ReadFile());
    std::unique_ptr<GroundTruithBehaviorCollection> read(reader.GetBehaviorCollection());
    QCOMPARE(read->GetBehaviorNames().size(), 2);
    // Both "walk" and "Walk" fold to this name, but only the second record was taken.
    QCOMPARE(read->GetBehaviors("walk")->size(), 1);
    QCOMPARE(read->GetBehaviors("walk")->at(0)->GetStart(), 4);
    QCOMPARE(read->GetBehaviors("a,b")->at(0)->GetEnd(), 19);
    // The record left out is counted by its reason: its time lies past the data.
    QCOMPARE(reader.GetDropped().pastData, 1);
}

void TestLabelFileWriter::behaviorLabel()
{
    Fixture f;
    // The segments are out of order on purpose, with an empty one last; the lines have to follow
    // the label's order, not the rows'.
    BehaviorLabel* walk = f.Label("walk", {{0, 4}, {15, 20}, {7, 7}});
    QTemporaryDir dir;
    LabelFileWriter writer(dir.filePath("walk.txt"));
    writer.SetDataSet(f.data.get());
    QVERIFY(writer.WriteBehaviorLabel(walk));
    // Each line holds start time, end time, length and name, divided by tabs. As in the project,
    // the end is the time of the row after the segment, so rows 0 to 4 give 1, 5 and 4. Rows 15 to
    // 20 are held to the last time, 20, with no mark, and the length 5 still counts the last row.
    QCOMPARE(TestSupport::ReadFile(dir.filePath("walk.txt")),
             QByteArray("1\t5\t4\twalk\n16\t20\t5\twalk\n8\t8\t0\twalk\n"));
}

void TestLabelFileWriter::summary()
{
    Fixture f;
    f.Label("walk", {{0, 4}, {4, 8}, {10, 15}});
    f.Label("rest", {});
    f.Label("still", {{8, 8}});
    QTemporaryDir dir;
    LabelFileWriter writer(dir.filePath("s.csv"));
    writer.SetDataSet(f.data.get());
    QVERIFY(writer.WriteSummary(&f.labels, 0));
    // The blanks after the commas and before the line feed are part of the expected text.
    const QByteArray header =
        "Time From, Time To, Data Row From, Data Row To, Data Length, Max x, Min x, Mean x, Standard Deviation x \n";
    // The lengths 4, 4 and 5 add up to 13 and are counted in rising order. In the first segment x
    // is 1 to 4: the mean is 2.5, the squares of the differences add up to 5, and the root of 5 /
    // 4 is 1.118. A label without segments still gets its names line, but no counts of lengths.
    const QByteArray expected = "Name:,walk\n"
                                "Number instances:,3\n"
                                "Total Duration (Data Rows):,13\n"
                                "Data length:,4, Number Instances:, 2\n"
                                "Data length:,5, Number Instances:, 1\n"
                                + header
                                + "1,5,0,4,4,4,1,2.5,1.118033988749895\n"
                                  "5,9,4,8,4,8,5,6.5,1.118033988749895\n"
                                  "11,16,10,15,5,15,11,13,1.4142135623730951\n"
                                  "\n \n \n"
                                  "Name:,rest\n"
                                  "Number instances:,0\n"
                                  "Total Duration (Data Rows):,0\n"
                                + header
                                + "\n \n \n"
                                  "Name:,still\n"
                                  "Number instances:,1\n"
                                  "Total Duration (Data Rows):,0\n"
                                  "Data length:,0, Number Instances:, 1\n"
                                + header
                                + "9,9,8,8,0,,,,\n" // no rows: no statistics, no "nan"
                                  "\n \n \n";
    QCOMPARE(TestSupport::ReadFile(dir.filePath("s.csv")), expected);
}

void TestLabelFileWriter::summaryInvalidAttribute()
{
    Fixture f;
    f.Label("walk", {{0, 4}});
    QTemporaryDir dir;
    LabelFileWriter writer(dir.filePath("s.csv"));
    writer.SetDataSet(f.data.get());
    // The fixture has the columns 0 and 1, so -1 and 2 are the nearest numbers on either side that
    // name none.
    QVERIFY(!writer.WriteSummary(&f.labels, -1));
    QCOMPARE(writer.GetError(), QString("Invalid attribute"));
    QVERIFY(!writer.WriteSummary(&f.labels, 2));
    // The attribute is checked before any file is made.
    QVERIFY(!QFile::exists(dir.filePath("s.csv")));
}

void TestLabelFileWriter::summaryOfTheValuesPresent_data()
{
    // One character per row, read against the segments 0 to 5, 5 to 9 and 9 to 12. Rows 5 to 8
    // missing leave the middle segment empty; rows 1 to 4 missing leave the first with row 0
    // alone, whose deviation is 0.
    QTest::addColumn<QString>("layout"); // 'x': a missing sample
    QTest::newRow("none missing") << "............";
    QTest::newRow("scattered") << ".x..x...x.x.";
    QTest::newRow("a run across two segments") << "...xxxx.....";
    QTest::newRow("first row") << "x...........";
    QTest::newRow("last row") << "...........x";
    QTest::newRow("every segment starts on one") << "x....x...x..";
    QTest::newRow("a whole segment") << ".....xxxx...";
    QTest::newRow("one value left in a segment") << ".xxxx.......";
    QTest::newRow("every row") << "xxxxxxxxxxxx";
}

// Each segment's maximum, minimum, mean and (population) standard deviation
// are those of its values present, worked out here from them, written as
// numbers that read back as themselves; a segment with none writes empty
// fields. The columns stay as they are; the writer counts what it left out.
void TestLabelFileWriter::summaryOfTheValuesPresent()
{
    QFETCH(QString, layout);
    // Every value is a multiple of 0.25, which a double holds exactly, so the plain sum taken
    // below has no rounding error that could set it apart from the writer's.
    const double values[] = {2.5, -1.25, 7, 3.75, -6, 11.5, 0.5, 4, -2.75, 9.25, 1, -3.5};
    std::vector<std::vector<double>> rows;
    for (int r = 0; r < 12; ++r)
        rows.push_back({layout[r] == 'x' ? std::nan("") : values[r]});
    Fixture f;
    f.data.reset(TestSupport::MakeDataSet({"v"}, rows));
    const QList<QPair<int, int>> ranges{{0, 5}, {5, 9}, {9, 12}};
    f.Label("walk", ranges);

    // These lines are the same for every layout: 5 + 4 + 3 = 12 rows, with the missing samples
    // counted in.
    QByteArray expected = "Name:,walk\n"
                          "Number instances:,3\n"
                          "Total Duration (Data Rows):,12\n"
                          "Data length:,3, Number Instances:, 1\n"
                          "Data length:,4, Number Instances:, 1\n"
                          "Data length:,5, Number Instances:, 1\n"
                          "Time From, Time To, Data Row From, Data Row To, Data Length, Max v, Min v, Mean v, "
                          "Standard Deviation v \n";
    for (const auto& range : ranges) {
        std::vector<double> present;
        for (int r = range.first; r < range.second; ++r)
            if (layout[r] != 'x')
                present.push_back(values[r]);
        // The end time is held to the last row: for the segment 9 to 12 it is row 11's time, 12,
        // while the row number written stays 12.
        expected += QStringLiteral("%1,%2,%3,%4,%5,")
                        .arg(range.first + 1)
                        .arg(std::min(range.second, 11) + 1)
                        .arg(range.first)
                        .arg(range.second)
                        .arg(range.second - range.first)
                        .toUtf8();
        // The comma after the length is there already, so three more make the four empty fields.
        // Going on would take the maximum of an empty list and divide by zero.
        if (present.empty()) {
            expected += ",,,\n";
            continue;
        }
        double sum = 0.0;
        for (double v : present)
            sum += v;
        const double mean = sum / double(present.size());
        double squares = 0.0;
        for (double v : present)
            squares += (v - mean) * (v - mean);
        expected +=
            (NumberText::Text(*std::max_element(present.begin(), present.end())) + ','
             + NumberText::Text(*std::min_element(present.begin(), present.end())) + ',' + NumberText::Text(mean) + ','
             + NumberText::Text(std::sqrt(squares / double(present.size()))) + '\n')
                .toUtf8();
    }
    expected += "\n \n \n";

    QTemporaryDir dir;
    LabelFileWriter writer(dir.filePath("s.csv"));
    writer.SetDataSet(f.data.get());
    QVERIFY(writer.WriteSummary(&f.labels, 0));
    QCOMPARE(TestSupport::ReadFile(dir.filePath("s.csv")), expected);
    // The count runs over all segments of the export. As these cover each of the 12 rows once, it
    // equals the gaps in the layout.
    QCOMPARE(writer.GetMissingCount(), qint64(layout.count('x')));
}

void TestLabelFileWriter::separateFiles()
{
    Fixture f;
    // Each label gets a folder of its own, and its files are numbered from 0 in the order of its
    // segments.
    f.Label("walk", {{0, 2}, {5, 6}});
    f.Label("rest", {{2, 3}, {3, 5}, {19, 20}});
    QTemporaryDir dir;
    LabelFileWriter writer(dir.path());
    writer.SetDataSet(f.data.get());
    QVERIFY(writer.WriteSeparateData(&f.labels));
    QCOMPARE(QDir(dir.filePath("walk")).entryList(QDir::Files), (QStringList{"cut0.txt", "cut1.txt"}));
    QCOMPARE(QDir(dir.filePath("rest")).entryList(QDir::Files), (QStringList{"cut0.txt", "cut1.txt", "cut2.txt"}));
    // The blank after "Time" and the tab at the end of every line belong to the format.
    QCOMPARE(TestSupport::ReadFile(dir.filePath("walk/cut0.txt")),
             QByteArray("Time \tx\ty\t\n1\t1\t-2\t\n2\t2\t-0.5\t\n"));
    // The third segment holds row 19 alone: time 20, x = 20 and y = 1.5 * 19 - 2 = 26.5.
    QCOMPARE(TestSupport::ReadFile(dir.filePath("rest/cut2.txt")), QByteArray("Time \tx\ty\t\n20\t20\t26.5\t\n"));
}

// Exported again into the same folder with fewer segments, the export
// names the files of the earlier one that it did not replace.
void TestLabelFileWriter::separateFilesNameOlderFilesLeft()
{
    QTemporaryDir dir;
    {
        // The earlier export: four segments give cut0.txt to cut3.txt in the folder of "walk",
        // which was empty before, so there is nothing to note.
        Fixture f;
        f.Label("walk", {{0, 2}, {3, 4}, {5, 6}, {7, 9}});
        LabelFileWriter writer(dir.path());
        writer.SetDataSet(f.data.get());
        QVERIFY(writer.WriteSeparateData(&f.labels));
        QVERIFY(writer.GetLeftoverNote().isEmpty());
    }
    Fixture f;
    f.Label("walk", {{0, 2}, {10, 12}});
    LabelFileWriter writer(dir.path());
    writer.SetDataSet(f.data.get());
    QVERIFY(writer.WriteSeparateData(&f.labels));
    // Two segments replace cut0.txt and cut1.txt only. The other two stay on the disk, and the
    // note names them by their path inside the folder.
    QCOMPARE(writer.GetLeftoverNote(), QString("2 files of an earlier export are still there beside the new files: "
                                               "walk/cut2.txt, walk/cut3.txt"));
    // Replaced by the new second segment, rows 10 and 11; the earlier file of this name held row
    // 3.
    QCOMPARE(TestSupport::ReadFile(dir.filePath("walk/cut1.txt")),
             QByteArray("Time \tx\ty\t\n11\t11\t13\t\n12\t12\t14.5\t\n"));
}

// A data column named as an export's own column keeps its name: the
// export's column takes the first free name, and the writer says so.
void TestLabelFileWriter::ownColumnsNamedApart_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QString>("note");
    QTest::newRow("aligned, Time") << QStringList{"Time", "y"} << "aligned" << QStringList{"Time_2", "Time", "y", "Behavior"}
                                   << "the export's own column \"Time\" is named \"Time_2\", as the data has a column \"Time\"";
    // The first name tried, Behavior_2, is a data column too, so the number goes on to 3. The
    // data's columns are not renamed.
    QTest::newRow("aligned, Behavior and Behavior_2")
        << QStringList{"Behavior", "Behavior_2"} << "aligned" << QStringList{"Time", "Behavior", "Behavior_2", "Behavior_3"}
        << "the export's own column \"Behavior\" is named \"Behavior_3\", as the data has a column \"Behavior\"";
    QTest::newRow("combined, Time") << QStringList{"Time", "y"} << "combined" << QStringList{"Time_2", "Time", "y"}
                                    << "the export's own column \"Time\" is named \"Time_2\", as the data has a column \"Time\"";
    QTest::newRow("no clash") << QStringList{"x", "y"} << "aligned" << QStringList{"Time", "x", "y", "Behavior"}
                              << QString();
}

void TestLabelFileWriter::ownColumnsNamedApart()
{
    QFETCH(QStringList, names);
    QFETCH(QString, writer);
    QFETCH(QStringList, header);
    QFETCH(QString, note);
    Fixture f;
    f.data.reset(TestSupport::MakeDataSet(names, {{1, 2}, {3, 4}, {5, 6}}));
    f.Label("walk", {{0, 2}});
    QTemporaryDir dir;
    // The aligned export writes one file, while the combined one takes the folder and makes
    // walk.txt in it.
    const QString file = writer == "aligned" ? dir.filePath("aligned.csv") : dir.path();
    LabelFileWriter out(file);
    out.SetDataSet(f.data.get());
    QVERIFY(writer == "aligned" ? out.WriteDataWithBehaviors(&f.labels) : out.WriteCombinedData(&f.labels));
    QCOMPARE(out.GetNamingNote(), note);
    // Opened again, every column has its own name, the data's as they were.
    const DelimitedLayout layout =
        DelimiterDetector::Propose(writer == "aligned" ? file : dir.filePath("walk.txt"));
    QCOMPARE(layout.names, header);
}

// The folder exports open again with their names whatever the names are
// (numbers, markers, blanks at the ends); the file of a group of no segment
// holds the names line alone and gives no row, never a row of its names.
void TestLabelFileWriter::folderExportsReopenWithTheirNames_data()
{
    QTest::addColumn<QStringList>("names");
    // Names that read as numbers could be taken for a first row of values, which would cost the
    // file its header.
    QTest::newRow("numbers") << QStringList{"10", "20"};
    QTest::newRow("markers") << QStringList{"NA", "nan"};
    QTest::newRow("blanks at the ends") << QStringList{" depth", "temp "};
    QTest::newRow("one column named by a number") << QStringList{"42"};
}

void TestLabelFileWriter::folderExportsReopenWithTheirNames()
{
    QFETCH(QStringList, names);
    Fixture f;
    std::vector<std::vector<double>> rows;
    // Every column of row r holds r * 0.5 - 1, so a value tells which row it came from: row 4
    // holds 1.
    for (int r = 0; r < 6; ++r)
        rows.push_back(std::vector<double>(size_t(names.size()), r * 0.5 - 1));
    f.data.reset(TestSupport::MakeDataSet(names, rows));
    f.Label("walk", {{1, 3}, {4, 5}});
    f.Label("42", {});
    QTemporaryDir dir;
    LabelFileWriter writer(dir.path());
    writer.SetDataSet(f.data.get());
    // Both exports go into the same folder: the file walk.txt and the folder walk do not get in
    // each other's way.
    QVERIFY(writer.WriteCombinedData(&f.labels));
    QVERIFY(writer.WriteSeparateData(&f.labels));
    const QStringList header = QStringList{"Time"} + names;
    for (const char* file : {"walk.txt", "walk/cut0.txt", "walk/cut1.txt"}) {
        const QString path = dir.filePath(file);
        const DelimitedLayout layout = DelimiterDetector::Propose(path);
        QCOMPARE(layout.names, header);
        DelimitedFileReader reader(path);
        const DelimitedImport::Outcome read = DelimitedImport::Read(reader, layout);
        QVERIFY2(read.data, qPrintable(read.error));
        // The rows of the data set that each file must hold: the combined file has both segments
        // one after the other, the separate files one each.
        const QVector<int> written = file == QString("walk.txt")        ? QVector<int>{1, 2, 4}
                                     : file == QString("walk/cut0.txt") ? QVector<int>{1, 2}
                                                                        : QVector<int>{4};
        QCOMPARE(read.data->GetItemCount(), written.size());
        // Column 0 of the file is the export's time, so data column j is read at j + 1.
        for (int r = 0; r < written.size(); ++r)
            for (int j = 0; j < names.size(); ++j)
                QCOMPARE(read.data->GetValue(r, j + 1), written[r] * 0.5 - 1);
    }
    // The empty group's file holds its names and no row.
    const QString empty = dir.filePath("42.txt");
    const DelimitedLayout layout = DelimiterDetector::Propose(empty);
    DelimitedFileReader reader(empty);
    const DelimitedImport::Outcome read = DelimitedImport::Read(reader, layout);
    // With names but no row there is nothing to make a data set of: the read ends with an error,
    // not with a row made from the names.
    QVERIFY(!read.data);
    QVERIFY(!read.error.isEmpty());
}

void TestLabelFileWriter::combined()
{
    Fixture f;
    f.Label("walk", {{0, 2}, {5, 6}});
    f.Label("rest", {});
    QTemporaryDir dir;
    LabelFileWriter writer(dir.path());
    writer.SetDataSet(f.data.get());
    QVERIFY(writer.WriteCombinedData(&f.labels));
    // The segments follow each other with nothing between them: after row 1 comes row 5, which
    // holds 6 and 5.5.
    QCOMPARE(TestSupport::ReadFile(dir.filePath("walk.txt")),
             QByteArray("Time \tx\ty\t\n1\t1\t-2\t\n2\t2\t-0.5\t\n6\t6\t5.5\t\n"));
    // A label without segments still gets its file, with the names line alone.
    QCOMPARE(TestSupport::ReadFile(dir.filePath("rest.txt")), QByteArray("Time \tx\ty\t\n"));

    LabelCollection none;
    // A collection without labels is no error.
    QVERIFY(writer.WriteCombinedData(&none));

    // The combined export does not make the folder it is told to write into.
    LabelFileWriter missing(dir.filePath("no/such/folder"));
    missing.SetDataSet(f.data.get());
    QVERIFY(!missing.WriteCombinedData(&f.labels));
    // The count in the message takes in the file of "rest", though that label has no segments.
    QCOMPARE(missing.GetError(), QString("Unable to open file: No such file or directory\nThe export stopped at "
                                         "walk.txt (file 1 of 2) and replaced no file: the folder holds what it "
                                         "held before."));
}

void TestLabelFileWriter::duplicateNamesKeepEveryFile()
{
    Fixture f;
    // The first "walk" keeps its name. The second cannot become walk_2, which the third label
    // bears, and takes walk_3. "Walk" differs by case alone, which some file systems do not tell
    // apart, so it counts as taken too and goes on to Walk_4.
    f.Label("walk", {{0, 1}});
    f.Label("walk", {{1, 2}});
    f.Label("walk_2", {{2, 3}});
    f.Label("Walk", {{3, 4}});
    QTemporaryDir dir;
    LabelFileWriter writer(dir.path());
    writer.SetDataSet(f.data.get());
    QVERIFY(writer.WriteCombinedData(&f.labels));
    // Sorted by name, the capital letter comes before the small ones.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
             (QStringList{"Walk_4.txt", "walk.txt", "walk_2.txt", "walk_3.txt"}));
    QCOMPARE(TestSupport::ReadFile(dir.filePath("walk.txt")), QByteArray("Time \tx\ty\t\n1\t1\t-2\t\n"));
    QCOMPARE(TestSupport::ReadFile(dir.filePath("walk_3.txt")), QByteArray("Time \tx\ty\t\n2\t2\t-0.5\t\n"));
    QCOMPARE(TestSupport::ReadFile(dir.filePath("walk_2.txt")), QByteArray("Time \tx\ty\t\n3\t3\t1\t\n"));

    // The folders of the separate export are named apart in the same way as the files of the
    // combined one.
    QVERIFY(writer.WriteSeparateData(&f.labels));
    QCOMPARE(TestSupport::ReadFile(dir.filePath("walk_3/cut0.txt")), QByteArray("Time \tx\ty\t\n2\t2\t-0.5\t\n"));
    QCOMPARE(TestSupport::ReadFile(dir.filePath("walk/cut0.txt")), QByteArray("Time \tx\ty\t\n1\t1\t-2\t\n"));
}

void TestLabelFileWriter::unsafeNamesRefused_data()
{
    QTest::addColumn<QString>("name");
    // Joined to the chosen folder, this name would lead to a place beside it.
    QTest::newRow("parent path") << "../escape";
    QTest::newRow("slash") << "a/b";
    QTest::newRow("backslash") << "a\\b";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("dot") << ".";
    QTest::newRow("empty") << "";
    // The name holds a tab, not a backslash and a letter.
    QTest::newRow("control character") << "tab\there";
}

void TestLabelFileWriter::unsafeNamesRefused()
{
    QFETCH(QString, name);
    Fixture f;
    // This label comes first and its name is good. It shows that all names are checked before the
    // first file is written, as otherwise its file would be there at the end.
    f.Label("fine", {{0, 1}});
    f.Label(name, {{1, 2}});
    QTemporaryDir parent;
    // The export goes into a folder within the temporary one, so that anything written through
    // "../" shows up in the parent and can be found.
    QVERIFY(QDir(parent.path()).mkdir("chosen"));
    const QString chosen = parent.filePath("chosen");
    LabelFileWriter writer(chosen);
    writer.SetDataSet(f.data.get());
    QVERIFY(!writer.WriteSeparateData(&f.labels));
    QVERIFY(writer.GetError().startsWith("Label name cannot be used as a file name"));
    QVERIFY(!writer.WriteCombinedData(&f.labels));
    QVERIFY(writer.GetError().startsWith("Label name cannot be used as a file name"));
    // Refused before anything was written, inside the folder or beside it.
    QCOMPARE(QDir(chosen).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"chosen"});
}

void TestLabelFileWriter::dataWithBehaviors()
{
    Fixture f(6);
    f.Label("walk", {{0, 3}});
    f.Label("rest", {{2, 4}, {5, 6}}); // overlaps walk at row 2: the later label wins
    QTemporaryDir dir;
    LabelFileWriter writer(dir.filePath("a.csv"));
    writer.SetDataSet(f.data.get());
    QVERIFY(writer.WriteDataWithBehaviors(&f.labels));
    // The last column holds the label's place in the collection: 0 for "walk", 1 for "rest", -1
    // for a row in no segment, as row 4 is. Row 2 lies in both labels and gets 1.
    QCOMPARE(TestSupport::ReadFile(dir.filePath("a.csv")), QByteArray("Time,x,y,Behavior\n"
                                                                      "1,1,-2,0\n"
                                                                      "2,2,-0.5,0\n"
                                                                      "3,3,1,1\n"
                                                                      "4,4,2.5,1\n"
                                                                      "5,5,4,-1\n"
                                                                      "6,6,5.5,1\n"));
}

void TestLabelFileWriter::invalidInput_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("withData");
    // The numbers stand for the cases of the switch in the test; a new case needs this limit
    // raised.
    for (int op = 0; op < 6; ++op) {
        QTest::newRow(qPrintable(QString("op %1 without data set").arg(op))) << op << false;
        QTest::newRow(qPrintable(QString("op %1 without labels").arg(op))) << op << true;
    }
}

void TestLabelFileWriter::invalidInput()
{
    QFETCH(int, operation);
    QFETCH(bool, withData);
    Fixture f;
    BehaviorLabel* label = f.Label("walk", {{0, 1}});
    QTemporaryDir dir;
    LabelFileWriter writer(dir.filePath("out"));
    if (withData)
        writer.SetDataSet(f.data.get());
    // One input is missing in each run: with a data set the labels are null, without one they are
    // there.
    LabelCollection* labels = withData ? nullptr : &f.labels;
    // Starts as true, so a number that no case handles fails the test instead of passing as a
    // refusal.
    bool ok = true;
    switch (operation) {
    case 0: ok = writer.WriteProject(labels); break;
    case 1: ok = writer.WriteBehaviorLabel(withData ? nullptr : label); break;
    case 2: ok = writer.WriteSummary(labels, 0); break;
    case 3: ok = writer.WriteSeparateData(labels); break;
    case 4: ok = writer.WriteCombinedData(labels); break;
    case 5: ok = writer.WriteDataWithBehaviors(labels); break;
    }
    QVERIFY(!ok);
    QCOMPARE(writer.GetError(), QString("Label collection or data set is invalid"));
    // A refused call does not even leave an empty file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestLabelFileWriter::unopenableFileKeepsOldOne()
{
    Fixture f;
    f.Label("walk", {{0, 4}});
    QTemporaryDir dir;
    // The target is a folder: nothing can replace it.
    QVERIFY(QDir(dir.path()).mkdir("taken.fcr"));
    LabelFileWriter writer(dir.filePath("taken.fcr"));
    writer.SetDataSet(f.data.get());
    QVERIFY(!writer.WriteProject(&f.labels));
    QVERIFY(QFileInfo(dir.filePath("taken.fcr")).isDir());
    QVERIFY(!writer.GetError().isEmpty());
    // "N/A" is what a writer says before anything has failed, so it would mean that the failure
    // gave no reason.
    QVERIFY(writer.GetError() != "N/A");

    // A good old project stays whole when the new one cannot be written.
    const QString old = TestSupport::WriteFile(dir.filePath("old.fcr"), "rest,1,2\n");
    LabelFileWriter nowhere(dir.filePath("missing/old.fcr"));
    nowhere.SetDataSet(f.data.get());
    QVERIFY(!nowhere.WriteProject(&f.labels));
    QCOMPARE(nowhere.GetError(), QString("Unable to open file: No such file or directory"));
    QCOMPARE(TestSupport::ReadFile(old), QByteArray("rest,1,2\n"));
}

void TestLabelFileWriter::folderNotMadeSaysWhy()
{
    Fixture f;
    f.Label("walk", {{0, 2}});
    QTemporaryDir dir;
    // A file where the label's folder goes, and a file where a folder above
    // it goes.
    TestSupport::WriteFile(dir.filePath("walk"), "keep");
    LabelFileWriter blocked(dir.path());
    blocked.SetDataSet(f.data.get());
    QVERIFY(!blocked.WriteSeparateData(&f.labels));
    // The message names the whole path and ends with the system's own reason, here that a file has
    // the folder's name.
    QCOMPARE(blocked.GetError(),
             "Unable to create folder: " + QDir::toNativeSeparators(dir.filePath("walk")) + ": File exists");
    QCOMPARE(TestSupport::ReadFile(dir.filePath("walk")), QByteArray("keep"));

    // This path leads through the file "walk", so no folder can be made below it and the system
    // gives another reason.
    LabelFileWriter below(dir.filePath("walk/more"));
    below.SetDataSet(f.data.get());
    QVERIFY(!below.WriteSeparateData(&f.labels));
    QCOMPARE(below.GetError(), "Unable to create folder: " + QDir::toNativeSeparators(dir.filePath("walk/more/walk"))
                                   + ": Not a directory");
    // Neither attempt has left anything beside the file that was there.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"walk"});
}

void TestLabelFileWriter::severalFilesReplaceNoneUntilAllAreWritten_data()
{
    QTest::addColumn<QString>("writer");
    // "folder" puts a folder where the second file goes, "commit" makes finishing the second file
    // fail, and "place" makes its rename fail after all files are written.
    QTest::addColumn<QString>("fault");
    for (const char* writer : {"separate", "combined"}) {
        QTest::newRow(qPrintable(QString(writer) + ", a folder in the way")) << writer << "folder";
        QTest::newRow(qPrintable(QString(writer) + ", the disk fills")) << writer << "commit";
        QTest::newRow(qPrintable(QString(writer) + ", a rename refused")) << writer << "place";
    }
}

// An export of several files over an earlier one that fails at its second
// file leaves no folder of new files beside old ones of another labelling:
// every file is written whole beside its target before any is replaced, so a
// file that cannot be written leaves every old file as it was, and the error
// names it. Should a rename fail once all are written, the error names the
// files already replaced. Nothing of the export's own is left behind.
void TestLabelFileWriter::severalFilesReplaceNoneUntilAllAreWritten()
{
    QFETCH(QString, writer);
    QFETCH(QString, fault);
    Fixture f;
    f.Label("walk", {{0, 2}, {5, 6}, {8, 9}});
    f.Label("rest", {{2, 5}});
    f.Label("dive", {{10, 12}});
    const bool separate = writer == "separate";
    // In the order in which the export writes them, by label and then by segment. The second entry
    // is the one that fails and the one that the errors name, so the order here must be the
    // writer's.
    const QStringList files = separate ? QStringList{"walk/cut0.txt", "walk/cut1.txt", "walk/cut2.txt", "rest/cut0.txt",
                                                     "dive/cut0.txt"}
                                       : QStringList{"walk.txt", "rest.txt", "dive.txt"};
    QTemporaryDir dir;
    // The folders are there before the export in all cases, so the listings before and after can
    // be compared as they are.
    QVERIFY(QDir(dir.path()).mkpath("walk") && QDir(dir.path()).mkpath("rest") && QDir(dir.path()).mkpath("dive"));
    for (const QString& file : files)
        TestSupport::WriteFile(dir.filePath(file), "an earlier export of " + file.toUtf8() + "\n");
    const QString second = files[1];
    if (fault == "folder") {
        // The old file has to go first, as a folder cannot be made under the name of a file.
        QVERIFY(QFile::remove(dir.filePath(second)));
        QVERIFY(QDir(dir.path()).mkpath(second));
    } else {
        // The 1 lets the first file pass the stage, so that the second is the one to fail.
        SafeFileWriter::SetFailureForTesting(fault == "commit" ? SafeFileWriter::Stage::Commit
                                                               : SafeFileWriter::Stage::Place,
                                             "Input/output error", 1);
    }
    // Hidden entries and subfolders are listed as well, so a temporary file left beside its target
    // would show. Sorting is needed because QDirIterator promises no order.
    const auto listing = [&dir] {
        QStringList all;
        QDirIterator each(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                          QDirIterator::Subdirectories);
        while (each.hasNext())
            all << QDir(dir.path()).relativeFilePath(each.next());
        all.sort();
        return all;
    };
    const QStringList before = listing();

    LabelFileWriter out(dir.path());
    out.SetDataSet(f.data.get());
    const bool written = separate ? out.WriteSeparateData(&f.labels) : out.WriteCombinedData(&f.labels);
    // Cleared before the first check: a failed QVERIFY leaves the function at once, and the
    // setting would then break the writes of later tests.
    SafeFileWriter::SetFailureForTesting(SafeFileWriter::Stage::None);
    QVERIFY(!written);
    QCOMPARE(listing(), before);
    const QString count = QString::number(files.size());
    // Stays empty for a refused rename, whose message is put together in the branch below.
    QString error;
    if (fault == "folder")
        error = "Unable to open file: \"" + QFileInfo(second).fileName() + "\" is a folder, not a file.";
    else if (fault == "commit")
        error = "Error writing file: Input/output error";
    if (fault == "place") {
        // The first was replaced before the rename of the second failed.
        QCOMPARE(out.GetError(), "Error writing file: Input/output error\nThe export stopped at " + second
                                     + " (file 2 of " + count + "): 1 file was already replaced (" + files[0]
                                     + "); the others hold what they held before.");
        // The first file already holds the new export, as its names line shows; a rename done
        // before the failure is not taken back.
        QVERIFY(TestSupport::ReadFile(dir.filePath(files[0])).startsWith("Time \tx\ty\t\n"));
    } else {
        QCOMPARE(out.GetError(), error + "\nThe export stopped at " + second + " (file 2 of " + count
                                     + ") and replaced no file: the folder holds what it held before.");
        QCOMPARE(TestSupport::ReadFile(dir.filePath(files[0])), "an earlier export of " + files[0].toUtf8() + "\n");
    }
    // From the second file on the old text must still be there. With a folder in the way the
    // second is no file, so it cannot be read.
    for (const QString& file : files.mid(1))
        if (fault != "folder" || file != second)
            QCOMPARE(TestSupport::ReadFile(dir.filePath(file)), "an earlier export of " + file.toUtf8() + "\n");
}

namespace {

// A data set of one of the two layouts of missing samples that an export
// must write so that it reads back: a column with gaps (the first row, a
// run, the last row) alone, or last columns that hold a value on few rows (a
// 1 Hz depth and a GPS fix in a 40 Hz logger) after a full one.
std::unique_ptr<DataSet> GapLayout(const QString& layout)
{
    const double none = qQNaN();
    std::vector<std::vector<double>> rows;
    // Of the 24 rows, row 0, rows 6 to 9, row 15 and row 23 hold no value. Written plainly they
    // would be empty lines.
    if (layout == "one column") {
        for (int r = 0; r < 24; ++r)
            rows.push_back({r == 0 || (r >= 6 && r < 10) || r == 15 || r == 23 ? none : 1.5 * r - 2});
        return std::unique_ptr<DataSet>(TestSupport::MakeDataSet({"Depth"}, rows));
    }
    // Depth has a value on rows 7, 47 and 87, Latitude on rows 50 and 97, never both on one row.
    // The other 115 of the 120 lines end in two empty fields.
    for (int r = 0; r < 120; ++r)
        rows.push_back({0.25 * r - 3, r % 40 == 7 ? -12.5 - r : none, r == 50 || r == 97 ? 51.1234567 + r : none});
    return std::unique_ptr<DataSet>(TestSupport::MakeDataSet({"Acc_X", "Depth", "Latitude"}, rows));
}

} // namespace

void TestLabelFileWriter::gapsWrittenSoEveryRowReadsBack_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("layout");
    for (const char* writer : {"data file", "range statistics", "side by side", "separate", "combined", "aligned"})
        for (const char* layout : {"one column", "sparse last columns"})
            QTest::newRow(qPrintable(QString(writer) + ", " + layout)) << writer << layout;
}

// What an export writes reads back on the import page's road (Propose, then
// DelimitedImport::Read) with every row, every column under its name and
// every missing sample missing: a one-column file never holds an empty line
// (every reader skips one), and last columns empty on most lines stay
// columns. The values are those of the data set, row for row. Side by side
// writes the first column per segment: of one segment over all rows, and
// beside it one of three rows (a last column empty on most lines).
void TestLabelFileWriter::gapsWrittenSoEveryRowReadsBack()
{
    QFETCH(QString, writer);
    QFETCH(QString, layout);
    Fixture f;
    f.data = GapLayout(layout);
    const int rows = f.data->GetItemCount();
    const bool sideBySide = writer == "side by side";
    // The one-column layout keeps a single segment, so that its file has one column too and a gap
    // would be the whole line.
    const bool twoSegments = sideBySide && layout != "one column";
    BehaviorLabel* label =
        f.Label("walk", twoSegments ? QList<QPair<int, int>>{{0, rows}, {0, 3}} : QList<QPair<int, int>>{{0, rows}});
    // The columns the file must read back as, by name.
    QList<QPair<QString, QVector<double>>> columns;
    // What is expected is taken from the data set itself. The side by side export names and pads
    // its columns in its own way, so its list is replaced below.
    for (int a = 0; a < f.data->GetAttributeCount(); ++a) {
        QVector<double> values;
        for (int r = 0; r < rows; ++r)
            values.append(f.data->GetValue(r, a));
        columns.append({f.data->GetAttributeName(a), values});
    }
    if (sideBySide) {
        // Gives "Behavior 1 (Acc_X )" for the first segment of that column; the blank before the
        // bracket is the export's.
        const QString name = "Behavior %1 (" + f.data->GetAttributeName(0) + " )";
        QVector<double> shorter = columns[0].second;
        // The second segment has three rows, while the file has as many lines as the longer one.
        // From row 3 on its column must read as missing.
        std::fill(shorter.begin() + 3, shorter.end(), qQNaN());
        columns = {{name.arg(1), columns[0].second}};
        // The shorter segment's name counts its rows.
        if (twoSegments)
            columns.append({name.arg(2) + " [3 rows]", shorter});
    }
    QTemporaryDir dir;
    QString error;
    // No cuts are needed, as the cut files are not in this table.
    QVERIFY2(WriteExport({writer, 0, rows}, dir.path(), f, label, nullptr, &error), qPrintable(error));
    QDirIterator each(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    const QString file = each.next();
    QVERIFY(!each.hasNext());

    const DelimitedLayout proposed = DelimiterDetector::Propose(file);
    DelimitedFileReader reader(file);
    const DelimitedImport::Outcome read = DelimitedImport::Read(reader, proposed);
    QVERIFY2(read.data, qPrintable(read.error));
    QCOMPARE(read.data->GetItemCount(), rows);
    // The page names the columns as the proposal does.
    const QStringList names = proposed.names;
    QCOMPARE(read.data->GetAttributeCount(), names.size());
    for (const auto& expected : qAsConst(columns)) {
        // Looked up by name because some exports put a column of their own before the data's,
        // which shifts the numbers. Such extra columns are not compared.
        const int column = names.indexOf(expected.first);
        QVERIFY2(column >= 0, qPrintable(expected.first + " not among " + names.join(", ")));
        for (int r = 0; r < rows; ++r) {
            const double wrote = expected.second[r];
            const double got = read.data->GetValue(r, column);
            // A NaN is not equal to itself, so a gap is compared by being one. All other values
            // must be the very same double.
            QVERIFY2(std::isnan(wrote) ? std::isnan(got) : got == wrote,
                     qPrintable(QString("%1, row %2: %3 read as %4").arg(expected.first).arg(r).arg(wrote).arg(got)));
        }
    }
}

namespace {

// The cells of a delimited text as a spreadsheet reads them: quoted cells
// without their quotes, doubled quotes made single.
QStringList SpreadsheetCells(const QString& text, QChar separator)
{
    // Goes through the text once, either inside a quoted cell or outside. For example, "a ""b""",c
    // gives the two cells a "b" and c.
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Two quotes in a row inside a quoted cell stand for one. The second is taken here, or
            // it would end the cell on the next turn.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                cell += text.at(++i);
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                cell += c;
        } else if (c == QLatin1Char('"') && cell.isEmpty()) {
            // Only a quote at the very start of a cell opens a quoted one; further on it is a
            // character like any other.
            quoted = true;
        } else if (c == separator || c == QLatin1Char('\n')) {
            // A line end closes a cell as the separator does, so the cells of all lines form one
            // list. Inside quotes both are part of the text and do not get here.
            cells << cell;
            cell.clear();
        } else {
            cell += c;
        }
    }
    // The text has no separator after its last cell. After a final line feed this adds an empty
    // one, which RunsAsFormula does not count.
    cells << cell;
    return cells;
}

// A cell a spreadsheet would run: it begins with a formula sign, a tab or a
// carriage return and is no number.
bool RunsAsFormula(const QString& cell)
{
    static const QString signs = QStringLiteral("=+-@\t\r");
    bool number = false;
    // A number may begin with a sign: -1.5 is a plain value, while -x would be worked out as a
    // formula.
    cell.toDouble(&number);
    return !cell.isEmpty() && signs.contains(cell.at(0)) && !number;
}

} // namespace

void TestLabelFileWriter::hostileTextsGuardedInEveryExport_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("text");
    const QStringList writers{"project", "label tab", "summary",   "separate",     "combined",
                              "aligned", "cut files", "data file", "side by side", "range statistics"};
    // All but the last begin with a character that RunsAsFormula looks for. The last begins with
    // an apostrophe of its own, which has to come back unchanged where the file is read again.
    const QStringList texts{"=1+2_0", "=HYPERLINK(A1)_4", "+cmd|' /C calc'!A0", "-x", "@SUM(A1)", "\t10:00", "\r10:00",
                            "'=x"};
    // Ten exports by eight texts give 80 rows. Tabs and carriage returns are spelled out in the
    // row names so that these stay readable.
    for (const QString& writer : writers)
        for (const QString& text : texts)
            QTest::addRow("%s, %s", qPrintable(writer),
                          qPrintable(QString(text).replace('\t', "\\t").replace('\r', "\\r")))
                << writer << text;
}

// Whatever a data file's time texts and names hold, no cell of any export
// runs as a formula; where the program reads the file back, the texts come
// back as they were.
void TestLabelFileWriter::hostileTextsGuardedInEveryExport()
{
    QFETCH(QString, writer);
    QFETCH(QString, text);
    Fixture f(6);
    // The text is the name of the second column and, below, the beginning of every time, so each
    // export has a place where it turns up.
    f.data.reset(TestSupport::MakeDataSet({"x", text}, {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}}));
    // The row number makes each time unique, which reading the project back depends on: "-x" gives
    // "-x0" to "-x5".
    for (int r = 0; r < 6; ++r)
        f.data->SetRowTime(r, text + QString::number(r));
    // Names that cannot be file names keep the folder exports to a safe one.
    const QString name = LabelFileWriter::IsFileNameSafe(text) ? text : QStringLiteral("walk");
    // The second segment runs through the last row, so the project's mark is written beside these
    // times too.
    BehaviorLabel* label = f.Label(name, {{1, 3}, {4, 6}});
    CutCollection cuts;
    cuts.InsertCut(0, 6, CutSegment::UNLABELED);
    // The second cut lies inside the first and divides it, so the cut files export writes several
    // files.
    cuts.InsertCut(2, 4, CutSegment::UNLABELED);

    QTemporaryDir dir;
    const QString file = dir.filePath("export.csv");
    // The cut files, the label tab's export and the folder exports are
    // tab-separated.
    const QChar separator = QStringList{"cut files", "label tab", "separate", "combined"}.contains(writer)
                                ? QLatin1Char('\t')
                                : QLatin1Char(',');
    QString error;
    // Attribute 1 is the column named by the text, which puts the text into the header of the side
    // by side export.
    QVERIFY2(WriteExport({writer, 1, 5}, dir.path(), f, label, &cuts, &error), qPrintable(error));

    int files = 0;
    bool textSeen = false;
    QDirIterator each(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (each.hasNext()) {
        const QString path = each.next();
        ++files;
        const QString content = QString::fromUtf8(TestSupport::ReadFile(path));
        for (const QString& cell : SpreadsheetCells(content, separator)) {
            QVERIFY2(!RunsAsFormula(cell), qPrintable(QString("%1: %2").arg(QFileInfo(path).fileName(), cell)));
            // Searched without its first character, since a guard may stand before the text and a
            // carriage return may be replaced: "=1+2_0" is looked for as "1+2_0".
            textSeen = textSeen || cell.contains(text.mid(1));
        }
    }
    // Without this check and the next, an export that wrote no file or left the text out would
    // pass, as it would have no cell to object to.
    QVERIFY(files > 0);
    QVERIFY(textSeen);

    if (writer == "project") {
        GroundTruithReader reader(file);
        reader.SetDataSet(f.data.get());
        QVERIFY(reader.ReadFile());
        QCOMPARE(reader.GetDropped().Total(), 0);
        std::unique_ptr<GroundTruithBehaviorCollection> read(reader.GetBehaviorCollection());
        // Both segments stand under one name, folded to lower case and without any guard.
        QCOMPARE(read->GetBehaviorNames(), QStringList{name.toLower()});
        QCOMPARE(read->GetBehaviors(name.toLower())->at(1)->GetStart(), 4);
        QCOMPARE(read->GetBehaviors(name.toLower())->at(1)->GetEnd(), 6); // through the last row
    } else if (writer == "data file") {
        const DelimitedLayout layout = DelimiterDetector::Propose(file);
        // A carriage return in a name is refused as a line break is.
        QCOMPARE(layout.names, (QStringList{"x", text.contains('\r') ? QStringLiteral("Col_2") : text}));
    }
}

KELVORA_TEST_MAIN(TestLabelFileWriter)
#include "tst_labelfilewriter.moc"
