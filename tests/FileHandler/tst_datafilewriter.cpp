#include "DataHandler/dataset.h"
#include "FileHandler/datafilewriter.h"
#include "hardvalues.h"
#include "testsupport.h"
#include "testmain.h"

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
    QTest::newRow("negative zero") << -0.0 << QByteArray("0");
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
    QTest::newRow("number") << "-1.5" << QByteArray("-1.5");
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

KELVORA_TEST_MAIN(TestDataFileWriter)
#include "tst_datafilewriter.moc"
