// Import Project worked out before anything changes: which records are
// taken and which left out, which files are projects by the shape of their
// lines, when a file is no project of the data, that a long read reports
// and can be cancelled, and that what the import holds follows the data,
// not the file.
#include "Common/progressreporter.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "GroundTruith/projectimport.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "LabelHandler/labelfilewriter.h"
#include "testmain.h"
#include "testsupport.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// 30 rows of three columns with time texts "1" to "30", cut into [0,12] [12,16] [16,30];
// the middle segment is labelled "Run".
struct Work
{
    std::unique_ptr<DataSet> data;
    CutCollection cuts;
    LabelCollection labels;
    BehaviorLabel* run = new BehaviorLabel();

    explicit Work(int rows = 30)
        : data(TestSupport::MakeColumnDataSet({"x", "y", "z"},
                                              std::vector<std::vector<double>>(3, std::vector<double>(rows, 1.0))))
    {
        cuts.InsertCut(0, rows, CutSegment::UNLABELED);
        run->SetName("Run");
        labels.AddBehaviorLabel("Run", run);
        if (rows >= 30)
            run->LabelSegment(cuts.InsertCut(12, 16, CutSegment::UNLABELED));
    }
};

// The segments made per name, as "name:from-to,from-to", "+" marking a
// name that needs a new group.
QString Made(const ProjectImport& import, const QList<QList<CutSegment*>>& segments)
{
    QStringList parts;
    for (int n = 0; n < segments.size(); ++n) {
        QStringList rows;
        for (const CutSegment* segment : segments.at(n))
            rows << QString("%1-%2").arg(segment->GetStart()).arg(segment->GetEnd());
        parts << (import.GetExistingLabel(n) ? "" : "+") + import.GetNames().at(n) + ":" + rows.join(',');
    }
    return parts.join(' ');
}

// Lines in a project's shape, many times the data's size: with times, each
// names two times of its own that no row has (the project of other data);
// without, every line names the same rows.
QByteArray LoggerLines(int lines, bool times)
{
    QByteArray file;
    file.reserve(lines * 40);
    for (int k = 0; k < lines; ++k) {
        if (times)
            file += QStringLiteral("walk,01/03/2026 %1:%2.%3,0.%4\n")
                        .arg(k / 2400 % 60, 2, 10, QChar('0'))
                        .arg(k / 40 % 60, 2, 10, QChar('0'))
                        .arg(k % 40 * 25, 3, 10, QChar('0'))
                        .arg(k, 6, 10, QChar('0'))
                        .toLatin1();
        else
            file += "walk,5,9\n";
    }
    return file;
}

// A tag at rest logs raw counts in narrow bands: read as a project, the
// 2nd and 3rd counts of nearly every line name rows of a 30-row data set.
QByteArray RawCountLogger(int lines)
{
    QByteArray file;
    for (int k = 0; k < lines; ++k)
        file += QByteArray::number(2040 + k % 3) + ',' + QByteArray::number(9 + k % 4) + ','
                + QByteArray::number(21 + k % 5) + '\n';
    return file;
}

QByteArray SmallPng()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// What a read told its progress reporter; cancels at the first report when
// asked to.
class RecordingProgress : public ProgressReporter
{
public:
    explicit RecordingProgress(bool cancel)
        : m_Cancel(cancel)
    {
    }
    void Start(const QString&, qint64 maximum) override { starts << maximum; }
    void Update(qint64 value) override
    {
        updates << value;
        m_Cancelled = m_Cancel;
    }
    void Finish() override { ++finishes; }
    bool Cancelled() const override { return m_Cancelled; }

    QList<qint64> starts;
    QList<qint64> updates;
    int finishes = 0;

private:
    bool m_Cancel;
    bool m_Cancelled = false;
};

} // namespace

class TestProjectImport : public QObject
{
    Q_OBJECT
private slots:
    void takenAndLeftOut_data();
    void takenAndLeftOut();
    void foreignFiles_data();
    void foreignFiles();
    void knownByTheShapeOfItsLines_data();
    void knownByTheShapeOfItsLines();
    void writersOwnLinesComeBack();
    void longReadReportsAndCancels_data();
    void longReadReportsAndCancels();
    void memoryFollowsTheData_data();
    void memoryFollowsTheData();
};

void TestProjectImport::takenAndLeftOut_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("made");
    QTest::addColumn<int>("crossing");
    QTest::addColumn<int>("leftOut");

    QTest::newRow("apart, in file order")
        << QByteArray("walk,20,25\nrest,1,10\nwalk,27,28\n") << "+walk:19-24,26-27 +rest:0-9" << 0 << 0;
    QTest::newRow("across an earlier record") << QByteArray("walk,1,10\nrest,5,12\n") << "+walk:0-9" << 1 << 0;
    QTest::newRow("inside an earlier record") << QByteArray("walk,1,10\nrest,3,5\n") << "+walk:0-9" << 0 << 1;
    QTest::newRow("the same record twice") << QByteArray("walk,1,10\nwalk,1,10\n") << "+walk:0-9" << 0 << 1;
    QTest::newRow("touching records") << QByteArray("walk,1,5\nrest,5,9\n") << "+walk:0-4 +rest:4-8" << 0 << 0;
    // The end time is that of the row after the segment, clipped to the last
    // row: a segment through the last row is marked, and one of the last row
    // alone (start and end on it) can be no other, also unmarked.
    QTest::newRow("through the last row")
        << QByteArray("walk,\"21\",\"30\",through the last row\n") << "+walk:20-30" << 0 << 0;
    QTest::newRow("the last row alone") << QByteArray("end,\"30\",\"30\",through the last row\n") << "+end:29-30"
                                        << 0 << 0;
    QTest::newRow("the last row alone, written before the mark")
        << QByteArray("end,\"30\",\"30\"\n") << "+end:29-30" << 0 << 0;
    QTest::newRow("up to the last row, written before the mark")
        << QByteArray("walk,\"21\",\"30\"\n") << "+walk:20-29" << 0 << 0;
    QTest::newRow("a cut on a record's first row")
        << QByteArray("walk,5,10\nrest,5,5\n") << "+walk:4-9 +rest:4-4" << 0 << 0;
    QTest::newRow("a cut on a record's last row") << QByteArray("walk,5,10\nrest,10,10\n") << "+walk:4-9" << 0 << 1;
    QTest::newRow("inside a labelled segment") << QByteArray("walk,14,15\n") << "" << 0 << 1;
    QTest::newRow("across a labelled segment") << QByteArray("walk,10,15\n") << "" << 1 << 0;
    QTest::newRow("listed by its label already") << QByteArray("RUN,13,17\n") << "" << 0 << 0;
    QTest::newRow("more for a label there") << QByteArray("run,2,4\nrun,13,17\n") << "run:1-3" << 0 << 0;
}

void TestProjectImport::takenAndLeftOut()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, made);
    QFETCH(int, crossing);
    QFETCH(int, leftOut);
    Work work;
    QTemporaryDir dir;
    ProjectImport import(work.data.get(), &work.cuts, &work.labels);
    QVERIFY(import.Read(TestSupport::WriteFile(dir.filePath("p.fcr"), file)));
    // Nothing changes before Cut.
    QCOMPARE(work.cuts.GetSegmentCount(), 3);
    const int taken = import.GetSegmentCount();
    const QList<QList<CutSegment*>> segments = import.Cut();
    QCOMPARE(Made(import, segments), made);
    int cut = 0;
    for (const QList<CutSegment*>& list : segments)
        cut += list.size();
    QCOMPARE(cut, taken);
    QCOMPARE(import.GetCrossingCount(), crossing);
    QCOMPARE(import.GetLeftOutCount(), leftOut);
    QVERIFY(work.cuts.IsTiled());
    QCOMPARE(work.run->GetLabelCount(), 1);
    QVERIFY(!import.IsForeign());
}

void TestProjectImport::foreignFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("foreign");

    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("a few lines, most bad")
        << QByteArray("walk,1,2\nrest,3,4\nrun,5,6\na,x,y\nb,0,0\nc,99,99\nd\n") << false;
    QTest::newRow("half bad") << QByteArray("walk,1,2\n").repeated(6) + QByteArray("a,x,y\n").repeated(6) << false;
    QTest::newRow("most bad") << QByteArray("walk,1,2\n").repeated(5) + QByteArray("a,x,y\n").repeated(6) << true;
    QTest::newRow("end before start") << QByteArray("walk,9,2\n").repeated(11) << true;
}

void TestProjectImport::foreignFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, foreign);
    Work work;
    QTemporaryDir dir;
    ProjectImport import(work.data.get(), &work.cuts, &work.labels);
    QVERIFY(import.Read(TestSupport::WriteFile(dir.filePath("p.fcr"), file)));
    QCOMPARE(import.IsForeign(), foreign);
    if (QByteArray(QTest::currentDataTag()) == "most bad")
        QCOMPARE(import.GetForeignText(),
                 QString("Only 5 of the file's 11 records name rows of this data, so the file is no project of this "
                         "data; nothing was imported. Of the others, 6 naming a time no row of the data has."));
}

// A project is a file of lines that are a name and two times. Any other
// kind of file is refused whatever its numbers (a logger at rest whose
// counts name rows included), after the first line of another shape, with
// nothing taken; a file without one record is refused as such.
void TestProjectImport::knownByTheShapeOfItsLines_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("refusal"); // empty: a project
    QTest::addColumn<QString>("made");

    const QString numberName = "\"p.fcr\" is no project file. Line %1 begins with the number %2, where a project "
                               "line begins with a label name.";
    QTest::newRow("raw counts of a tag at rest") << RawCountLogger(400) << numberName.arg(1).arg(2040) << "";
    QTest::newRow("raw counts under a header")
        << "acc_x,acc_y,acc_z\n" + RawCountLogger(3) << numberName.arg(2).arg(2040) << "";
    QTest::newRow("raw counts after project lines")
        << "walk,1,5\n" + RawCountLogger(3) << numberName.arg(2).arg(2040) << "";
    QTest::newRow("counts behind a byte-order mark")
        << QByteArray("\xef\xbb\xbf" "2040,9,21\n") << numberName.arg(1).arg(2040) << "";
    QTest::newRow("counts in quotes") << QByteArray("\"2040\",\"9\",\"21\"\n") << numberName.arg(1).arg(2040) << "";
    QTest::newRow("dates first") << QByteArray("01/03/2026,9,21\n") << numberName.arg(1).arg("01/03/2026") << "";
    QTest::newRow("decimal comma first, quoted")
        << QByteArray("\"-0,25\",9,21\n") << numberName.arg(1).arg("-0,25") << "";
    QTest::newRow("a logger of four columns")
        << QByteArray("2040,9,21,1013\n")
        << "\"p.fcr\" is no project file. Line 1 holds 4 fields, where a project line holds three."
        << "";
    QTest::newRow("a label tab's export")
        << QByteArray("1\t11\t10\twalk\n21\t25\t4\twalk\n")
        << "\"p.fcr\" is no project file. Line 1 is divided by tabs, where a project line is divided by commas."
        << "";
    QTest::newRow("a picture")
        << SmallPng()
        << "\"p.fcr\" is no project file. Line 2 holds bytes that no text file holds: the file is no text file."
        << "";
    QTest::newRow("empty") << QByteArray() << "\"p.fcr\" is empty: it holds no line with a record."
                           << "";
    QTest::newRow("blank lines") << QByteArray("\n \r\n\n") << "\"p.fcr\" is empty: it holds no line with a record."
                                 << "";
    QTest::newRow("names without times") << QByteArray(
        "walk\nrest\n") << "\"p.fcr\" is no project file: none of its 2 line(s) holds a name and two times."
                                         << "";

    QTest::newRow("hand-made, times unquoted") << QByteArray("walk,1,10\n") << ""
                                               << "+walk:0-9";
    QTest::newRow("a header line") << QByteArray("behaviour,start,end\nwalk,1,10\n") << ""
                                   << "+walk:0-9";
    QTest::newRow("empty cells after the times") << QByteArray("walk,1,10,,\r\nrest,20,22,\r\n") << ""
                                                 << "+walk:0-9 +rest:19-21";
    QTest::newRow("a line without its times") << QByteArray("walk,1,10\nrest\n") << ""
                                              << "+walk:0-9";
    QTest::newRow("a Windows code page")
        << QByteArray("l\xe9" "cher,1,10\n") << "" << QString::fromUtf8("+l\xef\xbf\xbd" "cher:0-9");
    QTest::newRow("a name with digits") << QByteArray("dive 2,1,10\n2nd dive,20,22\n") << ""
                                        << "+dive 2:0-9 +2nd dive:19-21";
}

void TestProjectImport::knownByTheShapeOfItsLines()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, refusal);
    QFETCH(QString, made);
    Work work;
    QTemporaryDir dir;
    ProjectImport import(work.data.get(), &work.cuts, &work.labels);
    QVERIFY(import.Read(TestSupport::WriteFile(dir.filePath("p.fcr"), file)));
    QCOMPARE(import.IsProject(), refusal.isEmpty());
    if (!refusal.isEmpty()) {
        QVERIFY2(import.GetRefusal().startsWith(refusal + "\n") || import.GetRefusal().startsWith(refusal + " "),
                 qPrintable(import.GetRefusal()));
        QVERIFY(import.GetRefusal().endsWith("Nothing was imported."));
        QCOMPARE(import.GetSegmentCount(), 0);
        QVERIFY(import.GetNames().isEmpty());
        return;
    }
    QVERIFY(import.GetRefusal().isEmpty());
    QCOMPARE(Made(import, import.Cut()), made);
    QVERIFY(work.cuts.IsTiled());
}

// The project writer's own file comes back whole, a label named by a
// number and one whose name needs quotes included: the writer quotes its
// times, which no logger of numbers does.
void TestProjectImport::writersOwnLinesComeBack()
{
    Work work;
    auto make = [&](const QString& name, int from, int to) {
        auto* label = new BehaviorLabel();
        label->SetName(name);
        work.labels.AddBehaviorLabel(name, label);
        label->LabelSegment(work.cuts.InsertCut(from, to, CutSegment::UNLABELED));
    };
    make("2040", 0, 5);
    make("1,5", 5, 8);
    make("Walk", 20, 29);
    make("end", 29, 30);
    QTemporaryDir dir;
    const QString path = dir.filePath("own.fcr");
    LabelFileWriter writer(path);
    writer.SetDataSet(work.data.get());
    QVERIFY(writer.WriteProject(&work.labels));
    QVERIFY(TestSupport::ReadFile(path).contains("\n2040,\"1\",\"6\"\n\"1,5\",\"6\",\"9\"\n"));
    QVERIFY(TestSupport::ReadFile(path).endsWith("Walk,\"21\",\"30\"\nend,\"30\",\"30\",through the last row\n"));

    Work fresh;
    ProjectImport import(fresh.data.get(), &fresh.cuts, &fresh.labels);
    QVERIFY(import.Read(path));
    QVERIFY2(import.IsProject(), qPrintable(import.GetRefusal()));
    // Every segment comes back on its rows, the one on the last row too.
    QCOMPARE(Made(import, import.Cut()), QString("+2040:0-5 +1,5:5-8 +walk:20-29 +end:29-30"));

    // Read into the work it came from, every record is there already.
    ProjectImport again(work.data.get(), &work.cuts, &work.labels);
    QVERIFY(again.Read(path));
    QVERIFY(again.IsProject());
    QCOMPARE(again.GetSegmentCount(), 0);
    QCOMPARE(again.GetHeldCount(), 5);
}

// A long read says how far it got; cancelled, it takes nothing. A file of
// another shape is refused within its first block, long before the end.
void TestProjectImport::longReadReportsAndCancels_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("cancel");
    const QByteArray project = QByteArray("walk,5,9\n").repeated(100000);
    QTest::newRow("read whole") << project << false;
    QTest::newRow("cancelled") << project << true;
    QTest::newRow("a logger, refused early") << RawCountLogger(100000) << false;
}

void TestProjectImport::longReadReportsAndCancels()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, cancel);
    const bool logger = file.startsWith("2040");
    Work work;
    QTemporaryDir dir;
    RecordingProgress progress(cancel);
    ProjectImport import(work.data.get(), &work.cuts, &work.labels);
    QVERIFY(import.Read(TestSupport::WriteFile(dir.filePath("long.fcr"), file), &progress));
    QCOMPARE(progress.starts, QList<qint64>{file.size()});
    QCOMPARE(progress.finishes, 1);
    QCOMPARE(import.WasCancelled(), cancel);
    if (logger) {
        QVERIFY(progress.updates.isEmpty());
        QVERIFY(!import.IsProject());
        QCOMPARE(import.GetSegmentCount(), 0);
    } else if (cancel) {
        QCOMPARE(progress.updates.size(), 1);
        QVERIFY(progress.updates.first() < file.size() / 2);
        QVERIFY(!import.IsProject());
        QVERIFY(import.GetRefusal().isEmpty());
        QCOMPARE(import.GetSegmentCount(), 0);
        QVERIFY(import.GetNames().isEmpty());
    } else {
        // Reports every percent or so, up to the whole file.
        QVERIFY(progress.updates.size() >= 2);
        QCOMPARE(progress.updates.last(), qint64(file.size()));
        QVERIFY(std::is_sorted(progress.updates.cbegin(), progress.updates.cend()));
        QVERIFY(import.IsProject());
        QCOMPARE(import.GetSegmentCount(), 1);
    }
    QCOMPARE(work.cuts.GetSegmentCount(), 3);
}

// A file many times the data's size: every record matching one interval,
// or none matching at all (a logger of time stamps). What the import holds
// (the reader's batch and the records taken) stays within the data's own
// size.
void TestProjectImport::memoryFollowsTheData_data()
{
    QTest::addColumn<bool>("times");
    QTest::addColumn<QString>("made");
    QTest::newRow("every record matches") << false << "+walk:4-8";
    QTest::newRow("no record matches") << true << "";
}

void TestProjectImport::memoryFollowsTheData()
{
    QFETCH(bool, times);
    QFETCH(QString, made);
    const int rows = 5000;
    Work work(rows);
    qint64 dataBytes = qint64(rows) * 3 * qint64(sizeof(double));
    for (int r = 0; r < rows; ++r)
        dataBytes += work.data->GetRowTime(r).toUtf8().size();
    const int lines = times ? 20000 : 70000;
    const QByteArray file = LoggerLines(lines, times);
    QVERIFY(file.size() > 4 * dataBytes);
    QTemporaryDir dir;
    ProjectImport import(work.data.get(), &work.cuts, &work.labels);
    QVERIFY(import.Read(TestSupport::WriteFile(dir.filePath("logger.csv"), file)));
    QVERIFY2(
        import.GetPeakWorkingBytes() <= 2 * dataBytes,
        qPrintable(QString("%1 bytes held for %2 bytes of data").arg(import.GetPeakWorkingBytes()).arg(dataBytes)));
    QCOMPARE(import.IsForeign(), times);
    QCOMPARE(import.GetMatchedCount(), times ? 0 : lines);
    QCOMPARE(Made(import, import.Cut()), made);
    QCOMPARE(import.GetLeftOutCount(), times ? 0 : lines - 1);
}

KELVORA_TEST_MAIN(TestProjectImport)
#include "tst_projectimport.moc"
