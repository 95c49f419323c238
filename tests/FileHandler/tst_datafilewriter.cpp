#include "DataHandler/dataset.h"
#include "FileHandler/datafilewriter.h"
#include "testsupport.h"
#include "testmain.h"

#include <QtTest>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>

namespace {

QByteArray Format(double value)
{
    char text[64];
    return QByteArray(text, int(DataFileWriter::FormatValue(value, text) - text));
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
    void formatAgreesWithToolkit();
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

void TestDataFileWriter::numberFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("0.1") << 0.1 << QByteArray("0.1");
    QTest::newRow("one third") << 1.0 / 3.0 << QByteArray("0.33333333333333");
    QTest::newRow("100") << 100.0 << QByteArray("100");
    QTest::newRow("2^50") << std::ldexp(1.0, 50) << QByteArray("1.1258999068426e+15");
    QTest::newRow("1e14") << 1e14 << QByteArray("1e+14");
    QTest::newRow("below 1e14") << 99999999999999.0 << QByteArray("99999999999999");
    QTest::newRow("rounds up to 1e14") << 99999999999999.7 << QByteArray("1e+14");
    QTest::newRow("0.0001") << 0.0001 << QByteArray("0.0001");
    QTest::newRow("0.00001234") << 0.00001234 << QByteArray("1.234e-05");
    QTest::newRow("negative zero") << -0.0 << QByteArray("0");
    QTest::newRow("zero") << 0.0 << QByteArray("0");
    QTest::newRow("big exponent") << 1.5e300 << QByteArray("1.5e+300");
    QTest::newRow("denormal") << 5e-324 << QByteArray("4.9406564584125e-324");
    // Exactly half-way at the 15th digit: the toolkit rounds away from zero.
    QTest::newRow("tie") << 100000000000005.0 << QByteArray("1.0000000000001e+14");
    QTest::newRow("negative tie") << -100000000000005.0 << QByteArray("-1.0000000000001e+14");
    QTest::newRow("nan") << qQNaN() << QByteArray("nan");
    QTest::newRow("inf") << qInf() << QByteArray("inf");
    QTest::newRow("-inf") << -qInf() << QByteArray("-inf");
}

void TestDataFileWriter::numberFormat()
{
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    QCOMPARE(Format(value), text);
    QCOMPARE(Format(value), QString::number(value, 'g', 14).toLatin1());
}

void TestDataFileWriter::formatAgreesWithToolkit()
{
    std::mt19937_64 random(99);
    int failures = 0;
    QByteArray first;
    for (int i = 0; i < 300000; ++i) {
        const std::uint64_t bits = random();
        double v;
        switch (i % 5) {
        case 0: std::memcpy(&v, &bits, sizeof v); break;
        case 1: v = double(std::int64_t(bits % 2000000001) - 1000000000) / 10000.0; break;
        case 2: v = double(bits % 1000000000000000ULL) * (i % 3 ? 1 : 10); break; // 15-16 digit integers
        case 3: v = (double(bits % 200000000000001ULL) + 0.5) * std::pow(10.0, int(bits % 30) - 15); break;
        default: v = double(bits >> 11) / 9007199254740992.0 * std::pow(10.0, int(bits % 600) - 300); break;
        }
        const QByteArray expected = QString::number(v, 'g', 14).toLatin1();
        const QByteArray got = Format(v);
        if (got != expected && failures++ == 0)
            first = QByteArray::number(v, 'g', 17) + ": " + got + " instead of " + expected;
    }
    QVERIFY2(failures == 0, qPrintable(QString::number(failures) + " differences, first " + first));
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
