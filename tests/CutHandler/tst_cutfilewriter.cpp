/*
 * Writes small collections to a temporary directory and compares the files byte for byte.
 * WriteCutData treats the path as a directory and makes one file per segment, while WriteCutList
 * writes a single file with one line per segment. Both need a data set given through SetDataSet
 * beforehand; otherwise they return false and GetError holds the reason.
 */
#include "CutHandler/cutcollection.h"
#include "CutHandler/cutfilewriter.h"
#include "DataHandler/dataset.h"
#include "testsupport.h"
#include "testmain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class TestCutFileWriter : public QObject
{
    Q_OBJECT
private slots:
    void cutData();
    void cutList();
    void emptyCollection();
    void invalidInput();
};

namespace {
// Four rows of two columns. The large and the negative value pin down the number format.
std::unique_ptr<DataSet> SmallData()
{
    return std::unique_ptr<DataSet>(TestSupport::MakeDataSet({"a", "b"}, {{1, 0.25}, {2, -3}, {3, 1e7}, {4, 5}}));
}
} // namespace

void TestCutFileWriter::cutData()
{
    auto data = SmallData();
    CutCollection cuts;
    cuts.InsertCut(0, 4, CutSegment::UNLABELED);
    cuts.InsertCut(1, 3, CutSegment::RESULT); // [0,1] [1,3] [3,4]
    QTemporaryDir dir;
    CutFileWriter writer(dir.path());
    QCOMPARE(writer.GetError(), QString());
    writer.SetDataSet(data.get());
    QVERIFY(writer.WriteCutData(&cuts));
    // The number in a file name is the position of the segment in the list.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"cut0.txt", "cut1.txt", "cut2.txt"}));
    // The segment 1-3 covers row indices 1 and 2, the end being excluded. Time counts from 1,
    // hence 2 and 3, and 1e7 is written without an exponent.
    QCOMPARE(TestSupport::ReadFile(dir.filePath("cut1.txt")), QByteArray("Time \ta\tb\n2\t2\t-3\n3\t3\t10000000\n"));
    QCOMPARE(TestSupport::ReadFile(dir.filePath("cut2.txt")), QByteArray("Time \ta\tb\n4\t4\t5\n"));
}

void TestCutFileWriter::cutList()
{
    auto data = SmallData();
    CutCollection cuts;
    cuts.InsertCut(0, 4, CutSegment::UNLABELED);
    cuts.InsertCut(1, 3, CutSegment::RESULT);
    cuts.GetSegment(0)->SetState(CutSegment::LABELED);
    QTemporaryDir dir;
    CutFileWriter writer(dir.filePath("list.txt"));
    writer.SetDataSet(data.get());
    QVERIFY(writer.WriteCutList(&cuts));
    // Start, end and state as a number: 0 for labelled, 2 for result, 1 for unlabelled.
    QCOMPARE(TestSupport::ReadFile(dir.filePath("list.txt")), QByteArray("0\t1\t0\n1\t3\t2\n3\t4\t1\n"));
}

void TestCutFileWriter::emptyCollection()
{
    auto data = SmallData();
    CutCollection cuts;
    QTemporaryDir dir;
    CutFileWriter writer(dir.path());
    writer.SetDataSet(data.get());
    // No segments is a success that creates no file.
    QVERIFY(writer.WriteCutData(&cuts));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

void TestCutFileWriter::invalidInput()
{
    auto data = SmallData();
    CutCollection cuts;
    cuts.InsertCut(0, 4, CutSegment::UNLABELED);
    QTemporaryDir dir;
    CutFileWriter noData(dir.filePath("list.txt"));
    QVERIFY(!noData.WriteCutList(&cuts));
    QCOMPARE(noData.GetError(), QString("Label collection or data set is invalid"));
    QVERIFY(!noData.WriteCutData(&cuts));
    CutFileWriter noCuts(dir.filePath("list.txt"));
    noCuts.SetDataSet(data.get());
    QVERIFY(!noCuts.WriteCutList(nullptr));
    QCOMPARE(noCuts.GetError(), QString("Label collection or data set is invalid"));
    // The directory does not exist and the writer does not create it, so opening the first file
    // fails.
    CutFileWriter nowhere(dir.filePath("missing"));
    nowhere.SetDataSet(data.get());
    QVERIFY(!nowhere.WriteCutData(&cuts));
    QCOMPARE(nowhere.GetError(), QString("Unable to open file: No such file or directory"));
    QVERIFY(!QFile::exists(dir.filePath("list.txt")));
}

KELVORA_TEST_MAIN(TestCutFileWriter)
#include "tst_cutfilewriter.moc"
