#include "Common/numbertext.h"
#include "Common/progressreporter.h"
#include "Common/safefilewriter.h"
#include "DataHandler/dataset.h"
#include "FileHandler/datafilewriter.h"
#include "hardvalues.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// The text the writer gives one value: a one-cell data set written out.
QByteArray Written(double value)
{
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"v"}, {{value}}));
    DataFileWriter writer("one.csv");
    writer.SetDataSet(data.get());
    if (!writer.Write())
        return "(not written: " + writer.GetErrorText().toUtf8() + ")";
    return TestSupport::ReadFile("one.csv").mid(2).chopped(1);
}

// Records what a write reports; says "cancel" once it has seen `cancelAt`
// updates, or from the `askedAt`th time it is asked after every row was
// reported on (never, when negative).
class RecordingProgress : public ProgressReporter
{
public:
    explicit RecordingProgress(int cancelAt = -1, int askedAt = -1)
        : m_CancelAt(cancelAt)
        , m_AskedAt(askedAt)
    {
    }
    void Start(const QString& label, qint64 maximum) override
    {
        labels.append(label);
        maximum_ = maximum;
    }
    void Update(qint64 value) override
    {
        updates.append(value);
        asked = 0;
    }
    void Finish() override { ++finishes; }
    bool Cancelled() const override
    {
        ++asked;
        const bool all = !updates.isEmpty() && updates.last() == maximum_;
        return (m_CancelAt >= 0 && updates.size() >= m_CancelAt) || (m_AskedAt > 0 && all && asked >= m_AskedAt);
    }

    QStringList labels;
    qint64 maximum_ = -1;
    QList<qint64> updates;
    int finishes = 0;
    mutable int asked = 0;

private:
    int m_CancelAt;
    int m_AskedAt;
};

// 997 rows of three columns: fractions, whole numbers, a missing sample
// every 13th row, an infinity, and values of every length.
std::unique_ptr<DataSet> MixedRows()
{
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 997; ++i) {
        const double third = i % 13 == 5 ? qQNaN() : i / 3.0;
        rows.push_back({third, double(i * i), i == 400 ? -qInf() : std::ldexp(1.0 + i, i % 60 - 30)});
    }
    return std::unique_ptr<DataSet>(TestSupport::MakeDataSet({"third", "square", "scaled"}, rows));
}

// The file a data set makes, line by line from each value's text.
QByteArray Expected(const DataSet& data)
{
    QByteArray text = data.GetAttributeNames()->join(',').toUtf8() + '\n';
    for (int i = 0; i < data.GetItemCount(); ++i) {
        for (int j = 0; j < data.GetAttributeCount(); ++j)
            text += (j ? "," : "") + NumberText::Bytes(data.GetValue(i, j));
        text += '\n';
    }
    return text;
}

} // namespace

class TestDataFileWriter : public QObject
{
    Q_OBJECT
private slots:
    void init() { QDir::setCurrent(QDir::tempPath()); }
    void writesNamesAndRows();
    void numberFormat_data();
    void numberFormat();
    void keepsEveryDigit();
    void noDataSet();
    void unopenableFile();
    void replacesOldFileWhole();
    void namesAreSafeCells_data();
    void namesAreSafeCells();
    void setWithoutAttributes();
    void missingValuesAreEmptyFields();
    void everyRowIsALine_data();
    void everyRowIsALine();
    void sameBytesForAnyThreadsAndBlocks_data();
    void sameBytesForAnyThreadsAndBlocks();
    void progressInRowsAtBoundedRate();
    void cancelledWriteKeepsOldFile_data();
    void cancelledWriteKeepsOldFile();
    void fileOfManyPiecesIsWhole();
};

void TestDataFileWriter::writesNamesAndRows()
{
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"Acc_X", "Acc_Y"}, {{1, 0.5}, {-2, 0.00001}}));
    DataFileWriter writer("export.csv");
    writer.SetDataSet(data.get());
    QVERIFY(writer.Write());
    QVERIFY(writer.GetErrorText().isEmpty());
    QCOMPARE(TestSupport::ReadFile("export.csv"), QByteArray("Acc_X,Acc_Y\n1,0.5\n-2,1e-05\n"));
}

// Each value as the shortest text that reads back as the same double.
void TestDataFileWriter::numberFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("0.1") << 0.1 << QByteArray("0.1");
    QTest::newRow("one third") << 1.0 / 3.0 << QByteArray("0.3333333333333333");
    QTest::newRow("100") << 100.0 << QByteArray("100");
    QTest::newRow("2^50") << std::ldexp(1.0, 50) << QByteArray("1125899906842624");
    QTest::newRow("1e-05") << 0.00001 << QByteArray("1e-05");
    QTest::newRow("epoch with fraction") << 1718000000.125 << QByteArray("1718000000.125");
    QTest::newRow("big exponent") << 1.5e300 << QByteArray("1.5e+300");
    QTest::newRow("negative zero") << -0.0 << QByteArray("-0");
    QTest::newRow("inf") << qInf() << QByteArray("inf");
    QTest::newRow("-inf") << -qInf() << QByteArray("-inf");
}

void TestDataFileWriter::numberFormat()
{
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    QCOMPARE(Written(value), text);
}

// A file of epoch times, positions, pressures and counts reads back as the
// data set it was written from, value for value.
void TestDataFileWriter::keepsEveryDigit()
{
    const std::vector<double> values = TestSupport::HardValues();
    std::vector<std::vector<double>> rows;
    for (double v : values)
        rows.push_back({v, -v});
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"Value", "Negated"}, rows));
    DataFileWriter writer("digits.csv");
    writer.SetDataSet(data.get());
    QVERIFY(writer.Write());
    const QList<QByteArray> lines = TestSupport::ReadFile("digits.csv").split('\n');
    QCOMPARE(lines.size(), int(values.size()) + 2); // header, rows, the empty rest after the last line end
    for (size_t i = 0; i < values.size(); ++i) {
        const QList<QByteArray> fields = lines[int(i) + 1].split(',');
        QCOMPARE(fields.size(), 2);
        const QString first = TestSupport::ReadsBackAs(QString::fromLatin1(fields[0]), values[i]);
        QVERIFY2(first.isEmpty(), qPrintable(first));
        const QString second = TestSupport::ReadsBackAs(QString::fromLatin1(fields[1]), -values[i]);
        QVERIFY2(second.isEmpty(), qPrintable(second));
    }
}

void TestDataFileWriter::noDataSet()
{
    DataFileWriter writer("nothing.csv");
    QVERIFY(!writer.Write());
    QCOMPARE(writer.GetErrorText(), QString("Data set not initalized."));
    QVERIFY(!QFile::exists("nothing.csv"));
}

void TestDataFileWriter::unopenableFile()
{
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"a"}, {{1}}));
    DataFileWriter writer(QDir::current().filePath("no such folder/out.csv"));
    writer.SetDataSet(data.get());
    QVERIFY(!writer.Write());
    QCOMPARE(writer.GetErrorText(), QString("Unable to open file: No such file or directory"));
}

void TestDataFileWriter::replacesOldFileWhole()
{
    TestSupport::WriteFile("old.csv", "a much longer old content that must not survive in part\n");
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"a"}, {{2.5}}));
    DataFileWriter writer("old.csv");
    writer.SetDataSet(data.get());
    QVERIFY(writer.Write());
    QCOMPARE(TestSupport::ReadFile("old.csv"), QByteArray("a\n2.5\n"));
    // No temporary file is left beside it.
    QCOMPARE(QDir::current().entryList({"old.csv*"}, QDir::Files).size(), 1);
}

void TestDataFileWriter::namesAreSafeCells_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("words and spaces") << "Heading Offset" << QByteArray("Heading Offset");
    QTest::newRow("non-ASCII") << QString::fromUtf8("Gr\xc3\xb6\xc3\x9f" "e") << QByteArray("Gr\xc3\xb6\xc3\x9f" "e");
    QTest::newRow("comma") << "a,b" << QByteArray("\"a,b\"");
    QTest::newRow("line feed") << "a\nb" << QByteArray("\"a\nb\"");
    QTest::newRow("formula") << "=1+2" << QByteArray("\"'=1+2\"");
    QTest::newRow("command") << "+cmd|'/C calc'!A0" << QByteArray("\"'+cmd|'/C calc'!A0\"");
    // In quotes, so that the names line reads as names over bare numbers.
    QTest::newRow("number") << "-1.5" << QByteArray("\"-1.5\"");
    QTest::newRow("marker") << "NA" << QByteArray("\"NA\"");
    QTest::newRow("blank at an end") << "depth " << QByteArray("\"depth \"");
}

void TestDataFileWriter::namesAreSafeCells()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, header);
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"x", name}, {{1, -2.5}}));
    DataFileWriter writer("names.csv");
    writer.SetDataSet(data.get());
    QVERIFY(writer.Write());
    QCOMPARE(TestSupport::ReadFile("names.csv"), "x," + header + "\n1,-2.5\n");
}

void TestDataFileWriter::setWithoutAttributes()
{
    DataSet data;
    DataFileWriter writer("empty.csv");
    writer.SetDataSet(&data);
    QVERIFY(writer.Write());
    QCOMPARE(TestSupport::ReadFile("empty.csv"), QByteArray("\n"));
}

// A value a row does not have (NaN: a dead-reckoned position before the
// run's start) is written as an empty field, not as "nan" or 0.
void TestDataFileWriter::missingValuesAreEmptyFields()
{
    const double none = qQNaN();
    std::unique_ptr<DataSet> data(
        TestSupport::MakeDataSet({"Acc_X", "DR_Latitude", "DR_Longitude"}, {{1, none, none}, {2, 51.5, -3.25}}));
    DataFileWriter writer("missing.csv");
    writer.SetDataSet(data.get());
    QVERIFY(writer.Write());
    QCOMPARE(TestSupport::ReadFile("missing.csv"), QByteArray("Acc_X,DR_Latitude,DR_Longitude\n1,,\n2,51.5,-3.25\n"));
}

// Every row is a line with a field per column, so that R's read.csv, pandas
// and the program read it back with every row in its place: a missing sample
// is an empty field, but where it is its line's only field (a data set of one
// column) "NA", since every reader skips an empty line and the samples after
// it would move up a row. Rows: fields split by blanks, "." a missing sample;
// a row with fewer fields leaves the last columns without a value.
void TestDataFileWriter::everyRowIsALine_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("one column with gaps") << QStringList{"Depth"} << QStringList{".", "1", ".", ".", "3", "."}
                                          << QByteArray("Depth\nNA\n1\nNA\nNA\n3\nNA\n");
    QTest::newRow("one column without a value") << QStringList{"Depth"} << QStringList{".", "."}
                                                << QByteArray("Depth\nNA\nNA\n");
    QTest::newRow("one column added to the first rows only")
        << QStringList{"Depth"} << QStringList{"1.5", ""} << QByteArray("Depth\n1.5\nNA\n");
    QTest::newRow("sparse last columns")
        << QStringList{"Acc_X", "Depth", "Temp"} << QStringList{"1 . .", "2 . .", "3 10.5 .", "4 . .", "5 . 21"}
        << QByteArray("Acc_X,Depth,Temp\n1,,\n2,,\n3,10.5,\n4,,\n5,,21\n");
    QTest::newRow("a row without any value") << QStringList{"a", "b"} << QStringList{"1 2", ". ."}
                                             << QByteArray("a,b\n1,2\n,\n");
    QTest::newRow("columns added to the first rows only")
        << QStringList{"a", "b", "c"} << QStringList{"1 2 3", "4"} << QByteArray("a,b,c\n1,2,3\n4,,\n");
}

void TestDataFileWriter::everyRowIsALine()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, file);
    std::vector<std::vector<double>> values;
    for (const QString& row : rows) {
        values.emplace_back();
        for (const QString& field : row.split(' ', Qt::SkipEmptyParts))
            values.back().push_back(field == "." ? qQNaN() : field.toDouble());
    }
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet(names, values));
    DataFileWriter writer("lines.csv");
    writer.SetDataSet(data.get());
    writer.SetThreadCount(2);
    writer.SetBlockRows(1);
    QVERIFY(writer.Write());
    QCOMPARE(TestSupport::ReadFile("lines.csv"), file);
}

// The rows are made into text in blocks on several threads and written in
// row order: any split gives the file a single pass gives.
void TestDataFileWriter::sameBytesForAnyThreadsAndBlocks_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("blockRows");
    QTest::newRow("one thread, default blocks") << 1 << 0;
    QTest::newRow("one thread, a row a block") << 1 << 1;
    QTest::newRow("two threads, a row a block") << 2 << 1;
    QTest::newRow("three threads, blocks of 7") << 3 << 7;
    QTest::newRow("eight threads, blocks of 50") << 8 << 50;
    QTest::newRow("eight threads, one block for all") << 8 << 5000;
    QTest::newRow("all threads, default blocks") << 0 << 0;
}

void TestDataFileWriter::sameBytesForAnyThreadsAndBlocks()
{
    QFETCH(int, threads);
    QFETCH(int, blockRows);
    const std::unique_ptr<DataSet> data = MixedRows();
    DataFileWriter writer("blocks.csv");
    writer.SetDataSet(data.get());
    writer.SetThreadCount(threads);
    writer.SetBlockRows(blockRows);
    QVERIFY(writer.Write());
    QCOMPARE(TestSupport::ReadFile("blocks.csv"), Expected(*data));
}

// Progress counts rows, up to all of them, in at most a hundred and one
// steps however many blocks there are.
void TestDataFileWriter::progressInRowsAtBoundedRate()
{
    const std::unique_ptr<DataSet> data = MixedRows();
    DataFileWriter writer(QDir::current().filePath("progress.csv"));
    writer.SetDataSet(data.get());
    writer.SetThreadCount(2);
    writer.SetBlockRows(1);
    RecordingProgress progress;
    QVERIFY(writer.Write(&progress));
    QCOMPARE(progress.labels, QStringList{"Writing progress.csv"});
    QCOMPARE(progress.maximum_, qint64(997));
    QVERIFY(!progress.updates.isEmpty());
    QVERIFY2(progress.updates.size() <= 101, qPrintable(QString::number(progress.updates.size())));
    QCOMPARE(progress.updates.last(), qint64(997));
    for (int k = 1; k < progress.updates.size(); ++k)
        QVERIFY(progress.updates[k] > progress.updates[k - 1]);
    QCOMPARE(progress.finishes, 1);
    QVERIFY(!writer.WasCancelled());
}

// Cancel at the first, a middle or the last step, or once every row is
// written while the last bytes go to disk: the old file stays byte for
// byte (where there was none, none is made), no temporary file is left, and
// nothing is said to have failed.
void TestDataFileWriter::cancelledWriteKeepsOldFile_data()
{
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<int>("askedAt");
    QTest::addColumn<int>("blockRows");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("allRows");
    QTest::newRow("at the first step") << 0 << -1 << 10 << true << false;
    QTest::newRow("half way") << 8 << -1 << 10 << true << false;
    QTest::newRow("after the last row") << 1 << -1 << 0 << true << true;
    QTest::newRow("before the commit") << -1 << 2 << 0 << true << true;
    QTest::newRow("half way, no file before") << 8 << -1 << 10 << false << false;
    QTest::newRow("before the commit, no file before") << -1 << 2 << 0 << false << true;
}

void TestDataFileWriter::cancelledWriteKeepsOldFile()
{
    QFETCH(int, cancelAt);
    QFETCH(int, askedAt);
    QFETCH(int, blockRows);
    QFETCH(bool, existing);
    QFETCH(bool, allRows);
    QTemporaryDir dir;
    const QByteArray old = "Acc_X\n0.25\nthe file as it was\n";
    const QString path = dir.filePath("kept.csv");
    if (existing)
        TestSupport::WriteFile(path, old);
    const std::unique_ptr<DataSet> data = MixedRows();
    DataFileWriter writer(path);
    writer.SetDataSet(data.get());
    writer.SetThreadCount(3);
    writer.SetBlockRows(blockRows);
    RecordingProgress progress(cancelAt, askedAt);
    QVERIFY(!writer.Write(&progress));
    QVERIFY(writer.WasCancelled());
    QVERIFY(writer.GetErrorText().isEmpty());
    if (existing)
        QCOMPARE(TestSupport::ReadFile(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             existing ? QStringList{"kept.csv"} : QStringList());
    QCOMPARE(progress.finishes, 1);
    // Stopped where it was asked to.
    QCOMPARE(progress.updates.size(), qMax(cancelAt, 1));
    QCOMPARE(progress.updates.last() == 997, allRows);
    // A later write that goes on replaces the file.
    QVERIFY(writer.Write());
    QVERIFY(!writer.WasCancelled());
    QCOMPARE(TestSupport::ReadFile(path), Expected(*data));
}

// A file of several pieces goes to disk as it is written: every byte is
// there, in order, over an old file.
void TestDataFileWriter::fileOfManyPiecesIsWhole()
{
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 240000; ++i)
        rows.push_back({i / 7.0, i % 11 == 3 ? qQNaN() : std::sqrt(double(i)), -1e-5 * i});
    const std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"a", "b", "c"}, rows));
    const QByteArray expected = Expected(*data);
    QVERIFY(expected.size() > 2 * SafeFileWriter::kWriteBehindBytes);
    QTemporaryDir dir;
    const QString path = TestSupport::WriteFile(dir.filePath("pieces.csv"), "old\n");
    DataFileWriter writer(path);
    writer.SetDataSet(data.get());
    writer.SetThreadCount(3);
    writer.SetBlockRows(5000);
    RecordingProgress progress;
    QVERIFY2(writer.Write(&progress), qPrintable(writer.GetErrorText()));
    QCOMPARE(TestSupport::ReadFile(path), expected);
    QCOMPARE(progress.updates.last(), qint64(240000));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"pieces.csv"});
}

KELVORA_TEST_MAIN(TestDataFileWriter)
#include "tst_datafilewriter.moc"
