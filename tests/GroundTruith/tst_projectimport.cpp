// Import Project worked out before anything changes: which records are
// taken and which left out, when a file is no project of the data, and
// that what the import holds follows the data, not the file.
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "GroundTruith/projectimport.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "testmain.h"
#include "testsupport.h"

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

// A logger file picked by mistake: a time stamp, two counts and a pressure
// per line; with times, the counts never name a row.
QByteArray LoggerLines(int lines, bool times)
{
    QByteArray file;
    file.reserve(lines * 40);
    for (int k = 0; k < lines; ++k) {
        if (times)
            file += QStringLiteral("01/03/2026,%1:%2.%3,0.%4,1013.1\n")
                        .arg(k / 2400 % 60, 2, 10, QChar('0'))
                        .arg(k / 40 % 60, 2, 10, QChar('0'))
                        .arg(k % 40 * 25, 3, 10, QChar('0'))
                        .arg(k, 6, 10, QChar('0'))
                        .toLatin1();
        else
            file += "walk,5,9,1013\n";
    }
    return file;
}

} // namespace

class TestProjectImport : public QObject
{
    Q_OBJECT
private slots:
    void takenAndLeftOut_data();
    void takenAndLeftOut();
    void foreignFiles_data();
    void foreignFiles();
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
    const int lines = times ? 20000 : 50000;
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
