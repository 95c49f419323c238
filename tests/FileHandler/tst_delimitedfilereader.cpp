#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "FileHandler/Widgets/delimitedfilereaderdialog.h"
#include "FileHandler/delimiterdetector.h"
#include "testmain.h"
#include "testsupport.h"

// The literal reading the fuzz harness compares the reader with.
#include "../../fuzz/literaldelimited.h"

#include <QDir>
#include <QTextStream>
#include <QtTest>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

namespace {

using Rows = QVector<QVector<double>>;

struct Result
{
    bool ok = false;
    QString error;
    QStringList warnings;
    bool hasSet = false;
    int attributes = 0;
    Rows rows;
    // Whether each column held a field that reads as a number.
    QVector<bool> numbers;
    // Per column, the fields with digits that read as no number and the
    // line of the first.
    QVector<QPair<qint64, qint64>> digitFields;
    // The same for blank fields and for missing samples.
    QVector<QPair<qint64, qint64>> emptyFields;
    QVector<QPair<qint64, qint64>> missingFields;
    // Lines of fewer fields than the columns, and lines of more kept: how
    // many and the first.
    QPair<qint64, qint64> shortLines;
    QPair<qint64, qint64> longLines;
};

bool Same(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// How a file's text is written, where it is not UTF-8 with line feeds, and
// what the import's proposal says of its lines: their field count (0: the
// first line's) and whether the delimiter ends them.
struct TextForm
{
    bool windows1252 = false;
    bool carriageReturns = false;
    int fields = 0;
    bool trailing = false;
    bool plainNumbers = true; // DelimitedFileReader::SetPlainNumbers
};

Result ReadWith(const QString& path, const QString& delimiter, int startRow, int startColumn = 0, int threads = 0,
                int blockBytes = 0, TextForm form = TextForm())
{
    DelimitedFileReaderDialog reader(nullptr, path);
    if (form.windows1252)
        reader.SetEncoding(DelimitedFileReader::Encoding::kWindows1252);
    if (form.carriageReturns)
        reader.SetLineEnds(DelimitedFileReader::LineEnds::kCarriageReturn);
    reader.SetFieldCount(form.fields);
    reader.SetTrailingDelimiter(form.trailing);
    reader.SetDelimiter(delimiter);
    reader.SetStartRow(startRow);
    reader.SetStartColumn(startColumn);
    reader.SetThreadCount(threads);
    reader.SetBlockBytes(blockBytes);
    reader.SetPlainNumbers(form.plainNumbers);
    Result result;
    result.ok = reader.Read();
    result.error = reader.GetErrorText();
    result.warnings = reader.GetWarnings();
    std::unique_ptr<DataSet> data(reader.GetDataSet());
    if (data) {
        // A read keeps only the columns: no row objects until asked for.
        if (data->GetItemObjectCount() != 0)
            result.error += QStringLiteral(" (row objects made)");
        for (bool number : reader.GetColumnsWithNumbers())
            result.numbers.append(number);
        for (const DelimitedFileReader::DigitFields& digits : reader.GetDigitFieldsWithoutNumber())
            result.digitFields.append(qMakePair(digits.count, digits.firstLine));
        for (const DelimitedFileReader::DigitFields& empty : reader.GetEmptyFields())
            result.emptyFields.append(qMakePair(empty.count, empty.firstLine));
        for (const DelimitedFileReader::DigitFields& missing : reader.GetMissingFields())
            result.missingFields.append(qMakePair(missing.count, missing.firstLine));
        result.shortLines = qMakePair(reader.GetShortLines().count, reader.GetShortLines().firstLine);
        result.longLines = qMakePair(reader.GetLongLines().count, reader.GetLongLines().firstLine);
        result.hasSet = true;
        result.attributes = data->GetAttributeCount();
        for (int i = 0; i < data->GetItemCount(); ++i) {
            QVector<double> row;
            for (int j = 0; j < data->GetAttributeCount(); ++j)
                row.append(data->GetValue(i, j));
            result.rows.append(row);
        }
    }
    return result;
}

// The reading rules taken literally (the fuzz harness's oracle): the byte
// reader must give the same rows, numbers and fields read as no number.
Result Reference(const QString& path, const QString& delimiter, int startRow, TextForm form = TextForm())
{
    const LiteralDelimited::Result literal = LiteralDelimited::Read(path, delimiter, startRow, true, form.windows1252,
                                                                    form.carriageReturns, form.fields, form.trailing);
    Result result;
    result.ok = literal.ok;
    result.hasSet = literal.ok;
    result.error = literal.error;
    result.warnings = literal.warnings;
    result.attributes = literal.attributes;
    result.rows = literal.rows;
    result.numbers = literal.numbers;
    for (int j = 0; j < literal.digitFields.size(); ++j)
        result.digitFields.append(qMakePair(literal.digitFields[j], literal.firstDigitLine[j]));
    for (int j = 0; j < literal.emptyFields.size(); ++j)
        result.emptyFields.append(qMakePair(literal.emptyFields[j], literal.firstEmptyLine[j]));
    for (int j = 0; j < literal.missingFields.size(); ++j)
        result.missingFields.append(qMakePair(literal.missingFields[j], literal.firstMissingLine[j]));
    if (literal.ok) {
        result.shortLines = qMakePair(literal.shortLines, literal.firstShortLine);
        result.longLines = qMakePair(literal.longLines, literal.firstLongLine);
    }
    return result;
}

bool SameResult(const Result& a, const Result& b, QString* why)
{
    auto fail = [&](const QString& text) {
        *why = text;
        return false;
    };
    if (a.ok != b.ok)
        return fail(QStringLiteral("result %1 against %2").arg(a.ok).arg(b.ok));
    if (a.error != b.error)
        return fail(QStringLiteral("error text \"") + a.error + QStringLiteral("\" against \"") + b.error + "\"");
    if (a.warnings != b.warnings)
        return fail(QStringLiteral("warnings ") + a.warnings.join('|') + QStringLiteral(" against ")
                    + b.warnings.join('|'));
    if (a.hasSet != b.hasSet || a.attributes != b.attributes || a.rows.size() != b.rows.size())
        return fail(QStringLiteral("shape %1x%2 against %3x%4")
                        .arg(a.rows.size())
                        .arg(a.attributes)
                        .arg(b.rows.size())
                        .arg(b.attributes));
    if (a.numbers != b.numbers)
        return fail(QStringLiteral("columns with numbers differ"));
    if (a.digitFields != b.digitFields)
        return fail(QStringLiteral("fields with digits read as no number differ"));
    if (a.emptyFields != b.emptyFields)
        return fail(QStringLiteral("empty fields differ"));
    if (a.missingFields != b.missingFields)
        return fail(QStringLiteral("missing samples differ"));
    if (a.shortLines != b.shortLines || a.longLines != b.longLines)
        return fail(QStringLiteral("short or long lines differ"));
    for (int i = 0; i < a.rows.size(); ++i) {
        if (a.rows[i].size() != b.rows[i].size())
            return fail(QStringLiteral("row %1 width").arg(i));
        for (int j = 0; j < a.rows[i].size(); ++j) {
            if (!Same(a.rows[i][j], b.rows[i][j]))
                return fail(QStringLiteral("row %1 value %2: ").arg(i).arg(j) + QString::number(a.rows[i][j], 'g', 17)
                            + QStringLiteral(" against ") + QString::number(b.rows[i][j], 'g', 17));
        }
    }
    return true;
}

// Says "cancelled" from the given step on (0: the first Start), counting
// every Start and Update the reader makes.
class CancellingReporter : public ProgressReporter
{
public:
    explicit CancellingReporter(int cancelAt)
        : m_CancelAt(cancelAt)
    {
    }
    void Start(const QString& label, qint64) override
    {
        labels.append(label);
        ++m_Steps;
    }
    void Update(qint64) override { ++m_Steps; }
    void Finish() override { ++finished; }
    bool Cancelled() const override { return m_Steps > m_CancelAt; }

    QStringList labels;
    int finished = 0;

private:
    int m_CancelAt;
    int m_Steps = 0;
};

// Lines of numbers of the given widths, each field different, comma
// separated, seeded.
QByteArray NumberLines(int rows, int fields, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-1000.0, 1000.0);
    QByteArray text;
    for (int r = 0; r < rows; ++r) {
        for (int f = 0; f < fields; ++f) {
            if (f)
                text += ',';
            text += QByteArray::number(value(random), 'f', int(random() % 7));
        }
        text += '\n';
    }
    return text;
}

// One line of the given number of tab-separated fields.
QByteArray Fields(int count, bool lineEnd)
{
    QByteArray line;
    line.reserve(count * 7 + 1);
    for (int i = 0; i < count; ++i) {
        if (i)
            line += '\t';
        line += "1.2345";
    }
    if (lineEnd)
        line += '\n';
    return line;
}

} // namespace

class TestDelimitedFileReader : public QObject
{
    Q_OBJECT
private slots:
    void init() { QDir::setCurrent(QDir::tempPath()); }
    void reads_data();
    void reads();
    void startRowCountsSkippedLines();
    void missingFile();
    void unopenableFile();
    void elevenMismatchesHandNoSetOver();
    void startColumnDropsLeadingFields();
    void utf16FileIsDecoded();
    void delimiterNames();
    void readColumn();
    void agreesWithLiteralReading_data();
    void agreesWithLiteralReading();
    void randomFilesAgreeWithLiteralReading();
    void columnsWithNumbers_data();
    void columnsWithNumbers();
    void missingSamples_data();
    void missingSamples();
    void linesAsTheLayoutHasThem_data();
    void linesAsTheLayoutHasThem();
    void decimalCommas_data();
    void decimalCommas();
    void longFileCrossesBufferBoundaries();
    void columnBound_data();
    void columnBound();
    void cancelHandsNothingOver_data();
    void cancelHandsNothingOver();
    void anyThreadsAndBlocksReadAsOneThread_data();
    void anyThreadsAndBlocksReadAsOneThread();
    void textFormsReadAsOneThread_data();
    void textFormsReadAsOneThread();
    void progressStaysWithinTheFile();
    void readsTheLayoutsDecision_data();
    void readsTheLayoutsDecision();
    void plainNumbersReadAsTheWholeWay_data();
    void plainNumbersReadAsTheWholeWay();
    void quotedLineBreaksReadInOnePass_data();
    void quotedLineBreaksReadInOnePass();
};

void TestDelimitedFileReader::reads_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("warnings");

    const double nan = qQNaN();
    // A short line keeps its row, its last columns no value; a long one
    // whose fields past the columns hold a digit keeps its row, its fields
    // at their places, and is told.
    QTest::newRow("short line kept") << QByteArray("1,2,3\n4,5\n6,7,8\n") << ","
                                     << Rows{{1, 2, 3}, {4, 5, nan}, {6, 7, 8}} << QStringList();
    QTest::newRow("long line kept and told") << QByteArray("1,2\n4,5,6\n7,8\n") << "," << Rows{{1, 2}, {4, 5}, {7, 8}}
                                             << QStringList{"Attribute mis-match at line 2"};
    QTest::newRow("blank lines count in numbering")
        << QByteArray("1,2\n\n   \n3,4,5\n4,5\n") << "," << Rows{{1, 2}, {3, 4}, {4, 5}}
        << QStringList{"Attribute mis-match at line 4"};
    // An empty field is a missing sample, as R and pandas read it; one past
    // the columns costs nothing.
    QTest::newRow("empty fields") << QByteArray("1,,3\n1,2,3,\n") << "," << Rows{{1, nan, 3}, {1, 2, 3}}
                                  << QStringList();
    QTest::newRow("trailing comma") << QByteArray("1,2,3,\n") << "," << Rows{{1, 2, 3, nan}} << QStringList();
    QTest::newRow("tab file read as comma") << QByteArray("1\t2\n5\n") << "," << Rows{{0}, {5}} << QStringList();
    QTest::newRow("crlf and no last line end")
        << QByteArray("1\t2\r\n3\t4") << "\t" << Rows{{1, 2}, {3, 4}} << QStringList();
    QTest::newRow("only blank lines") << QByteArray("\n \n \r\n") << "\t" << Rows{} << QStringList();
    QTest::newRow("text fields give 0") << QByteArray("01/03/2026\t12:00:00.00\t-0.25\n") << "\t" << Rows{{0, 0, -0.25}}
                                        << QStringList();
    QTest::newRow("toolkit number meaning") << QByteArray(" 1.5 ,1;5,nan,-INF,0x1A,1e400\n") << ","
                                            << Rows{{1.5, 0, qQNaN(), qQNaN(), 0, qQNaN()}} << QStringList();
}

void TestDelimitedFileReader::reads()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, delimiter);
    QFETCH(Rows, rows);
    QFETCH(QStringList, warnings);
    const QString path = TestSupport::WriteFile("reads.txt", content);
    const Result result = ReadWith(path, delimiter, 0);
    QVERIFY(result.ok);
    QVERIFY(result.error.isEmpty());
    QCOMPARE(result.warnings, warnings);
    QVERIFY(result.hasSet);
    QCOMPARE(result.attributes, rows.isEmpty() ? 0 : rows.first().size());
    QCOMPARE(result.rows.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(result.rows[i].size(), rows[i].size());
        for (int j = 0; j < rows[i].size(); ++j)
            QVERIFY2(Same(result.rows[i][j], rows[i][j]), qPrintable(QStringLiteral("row %1 value %2").arg(i).arg(j)));
    }
}

void TestDelimitedFileReader::startRowCountsSkippedLines()
{
    const QString path = TestSupport::WriteFile("start.txt", "\n7,8,9\n1,2\n3,4,5\n4,5\n");
    const Result result = ReadWith(path, ",", 2);
    QVERIFY(result.ok);
    QCOMPARE(result.rows, (Rows{{1, 2}, {3, 4}, {4, 5}}));
    QCOMPARE(result.warnings, QStringList{"Attribute mis-match at line 4"});
}

void TestDelimitedFileReader::missingFile()
{
    const Result result = ReadWith(QDir::temp().filePath("no such file.txt"), ",", 0);
    QVERIFY(!result.ok);
    QCOMPARE(result.error, QString("File does not exist or is no longer present"));
    QVERIFY(!result.hasSet);
}

void TestDelimitedFileReader::unopenableFile()
{
    // A folder exists but cannot be opened as a file (and root ignores
    // permission bits, so a folder is the dependable case).
    QDir().mkpath("a folder");
    const Result result = ReadWith(QDir::current().filePath("a folder"), ",", 0);
    QVERIFY(!result.ok);
    QCOMPARE(result.error, QString("Can't open file: \"a folder\" is a folder, not a file."));
    QVERIFY(!result.hasSet);
}

void TestDelimitedFileReader::elevenMismatchesHandNoSetOver()
{
    // However many lines hold a number past the columns, each keeps its row
    // and none ends the read: the first ten are told by line, the rest by
    // their count.
    QByteArray content("1,2\n4,5\n");
    for (int i = 0; i < 12; ++i)
        content += "1,2,3\n";
    content += "7,8\n";
    const Result result = ReadWith(TestSupport::WriteFile("many.txt", content), ",", 0);
    QVERIFY(result.ok);
    QVERIFY(result.error.isEmpty());
    QCOMPARE(result.rows.size(), 15);
    QCOMPARE(result.rows.at(13), (QVector<double>{1, 2}));
    QCOMPARE(result.rows.last(), (QVector<double>{7, 8}));
    QCOMPARE(result.warnings.size(), 11);
    QCOMPARE(result.warnings.at(9), QString("Attribute mis-match at line 12"));
    QCOMPARE(result.warnings.last(), QString("Attribute mis-match at 2 more lines"));

    QByteArray ten("1,2\n");
    for (int i = 0; i < 10; ++i)
        ten += "1,2,3\n";
    const Result fine = ReadWith(TestSupport::WriteFile("ten.txt", ten + "4,5\n"), ",", 0);
    QVERIFY(fine.ok);
    QCOMPARE(fine.warnings.size(), 10);
    QCOMPARE(fine.rows.size(), 12);
    QCOMPARE(fine.rows.last(), (QVector<double>{4, 5}));
}

void TestDelimitedFileReader::startColumnDropsLeadingFields()
{
    const QString path = TestSupport::WriteFile("columns.txt", "a,1,2\nb,3,4\nc\nd,5,6,7\ne,8\n");
    const Result result = ReadWith(path, ",", 0, 1);
    QVERIFY(result.ok);
    QCOMPARE(result.rows.size(), 4);
    QCOMPARE(result.rows.at(1), (QVector<double>{3, 4}));
    QCOMPARE(result.rows.at(2), (QVector<double>{5, 6}));
    QCOMPARE(result.rows.at(3).at(0), 8.0);
    QVERIFY(std::isnan(result.rows.at(3).at(1)));
    QCOMPARE(result.warnings, QStringList{"Attribute mis-match at line 4"});
}

void TestDelimitedFileReader::utf16FileIsDecoded()
{
    QByteArray content("\xff\xfe", 2);
    const QString text = QStringLiteral("1\t2\r\n\u22123\t4.5\r\n");
    content.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const Result result = ReadWith(TestSupport::WriteFile("utf16.txt", content), "\t", 0);
    QVERIFY(result.ok);
    QCOMPARE(result.rows, (Rows{{1, 2}, {-3, 4.5}}));
}

void TestDelimitedFileReader::delimiterNames()
{
    QCOMPARE(DelimitedFileReader::GetDelimiterName(0), QString("Tabulated"));
    QCOMPARE(DelimitedFileReader::GetDelimiterName(1), QString("Comma Seperated (CSV)"));
    QCOMPARE(DelimitedFileReader::GetDelimiter(0), QString("\t"));
    QCOMPARE(DelimitedFileReader::GetDelimiter(1), QString(","));
}

void TestDelimitedFileReader::readColumn()
{
    const QString path = TestSupport::WriteFile("column.txt", "head\n01/03,a,1\r\n\n02/03,b\n03/03\n");
    DelimitedFileReaderDialog reader(nullptr, path);
    reader.SetDelimiter(",");
    reader.SetStartRow(1);
    std::unique_ptr<QStringList> second(reader.ReadColumn(1));
    QCOMPARE(*second, (QStringList{"a", "b", ""}));
    std::unique_ptr<QStringList> first(reader.ReadColumn(0));
    QCOMPARE(*first, (QStringList{"01/03", "02/03", "03/03"}));

    DelimitedFileReaderDialog missing(nullptr, "gone.txt");
    std::unique_ptr<QStringList> none(missing.ReadColumn(0));
    QVERIFY(none->isEmpty());
    QCOMPARE(missing.GetErrorText(), QString("File does not exist or is no longer present"));
}

// Every file of the nasty-input corpus reads exactly as the literal rules do.
void TestDelimitedFileReader::agreesWithLiteralReading_data()
{
    QTest::addColumn<QString>("path");
    QDir corpus(TestSupport::Fixture("fuzz/delimited"));
    const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
    QVERIFY(files.size() >= 10);
    for (const QString& name : files) {
        if (name.startsWith("utf16"))
            continue; // a text-mode stream mangles UTF-16; checked on its own above
        QTest::newRow(qPrintable(name)) << corpus.filePath(name);
    }
}

void TestDelimitedFileReader::agreesWithLiteralReading()
{
    QFETCH(QString, path);
    for (const QString& delimiter :
         {QStringLiteral("\t"), QStringLiteral(","), QStringLiteral(";"), QStringLiteral(" ")}) {
        for (int startRow : {0, 1, 3}) {
            QString why;
            QVERIFY2(SameResult(ReadWith(path, delimiter, startRow), Reference(path, delimiter, startRow), &why),
                     qPrintable(QStringLiteral("delimiter \"%1\" start %2: ").arg(delimiter).arg(startRow) + why));
        }
    }
}

void TestDelimitedFileReader::randomFilesAgreeWithLiteralReading()
{
    // clang-format off
    const char* pieces[] = {"1", "-2.5", "3e2", ",", ",", "\t", "\t", "\n", "\n", "\r\n", "\r", " ", "", "nan", "x",
                            "\"", "\xc2\xa0", "\xe2\x88\x92", "\xff", "0.000", "1,5", ";", ";", "-2,25", "1e400",
                            "0,0", "1.000", "1,000", "1 000", ".5", ",28", "\"", "\"\"", "-1.234.567", "1,000,000",
                            "65'535", "'", "1\xe2\x80\x99" "234", "\xe2\x80\x89", "1,23,456.78", "12,34,567", "\xb0",
                            "\xa0", "1\xa0" "234,5", "\xe2\x88\x92" "3,75", "\"1.234,5\"", "\"-2,25\"",
                            "\"1,000.5\"", "\"7\"", "1.234,5", "-1,000.25"};
    // clang-format on
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> piece(0, int(sizeof pieces / sizeof *pieces) - 1);
    std::uniform_int_distribution<int> length(0, 60);
    for (int file = 0; file < 400; ++file) {
        QByteArray content;
        const int n = length(random);
        for (int k = 0; k < n; ++k)
            content += pieces[piece(random)];
        if (file % 7 == 0)
            content += QByteArray("\0", 1);
        const QString path = TestSupport::WriteFile("random.txt", content);
        // Some files as Windows-1252 text, some with carriage returns
        // that end lines.
        TextForm form;
        form.windows1252 = file % 5 == 1 && !content.startsWith("\xef\xbb\xbf");
        form.carriageReturns = file % 4 == 2;
        for (const QString& delimiter :
             {QStringLiteral("\t"), QStringLiteral(","), QStringLiteral(";"), QStringLiteral(" ")}) {
            QString why;
            QVERIFY2(SameResult(ReadWith(path, delimiter, file % 3, 0, 0, 0, form),
                                Reference(path, delimiter, file % 3, form), &why),
                     qPrintable(QString::fromLatin1(content.toPercentEncoding()) + ": " + why));
        }
    }
}

void TestDelimitedFileReader::columnsWithNumbers_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QVector<bool>>("numbers");
    QTest::newRow("all numbers") << QByteArray("1,2,3\n4,5,6\n") << QVector<bool>{true, true, true};
    QTest::newRow("words read as zeros") << QByteArray("a,2,x\nb,3,4\n") << QVector<bool>{false, true, true};
    QTest::newRow("a long line's numbers count") << QByteArray("a,b\n2,3,4\nc,d\n") << QVector<bool>{true, true};
    QTest::newRow("a short line's numbers count") << QByteArray("a,b\n1\nc,d\n") << QVector<bool>{true, false};
    QTest::newRow("empty fields") << QByteArray("1,,3\n") << QVector<bool>{true, false, true};
    QTest::newRow("dates and clock times")
        << QByteArray("01/03/2026,12:00:00.00,-0.25\n") << QVector<bool>{false, false, true};
    QTest::newRow("nan and infinity are numbers") << QByteArray("nan,-inf\n") << QVector<bool>{true, true};
    QTest::newRow("numbers first, words later") << QByteArray("1,2\nx,y\n") << QVector<bool>{true, true};
}

void TestDelimitedFileReader::columnsWithNumbers()
{
    QFETCH(QByteArray, content);
    QFETCH(QVector<bool>, numbers);
    const Result result = ReadWith(TestSupport::WriteFile("numbers.txt", content), ",", 0);
    QVERIFY(result.ok);
    QCOMPARE(result.numbers, numbers);
}

// A missing sample is never a reading: a marker of no value (R's "NA",
// a spreadsheet's "#N/A" or "-", a logger's "null" or "ERR", any word), a
// "nan" and a number too large for a double hold no value (NaN) and are
// counted with their first line; an empty field reads as 0 and is counted
// as empty; a line of empty cells between tabs keeps its row, so the rows
// after it stay where they are; a Windows-1252 dash before digits is a
// minus. The literal reading agrees on every file.
void TestDelimitedFileReader::missingSamples_data()
{
    using Counts = QVector<QPair<qint64, qint64>>;
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<bool>("windows1252");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<Counts>("missing");
    QTest::addColumn<Counts>("empty");
    QTest::addColumn<QVector<bool>>("numbers");
    const double nan = qQNaN();
    QTest::newRow("R write.csv") << QByteArray("\"\",\"x\",\"y\"\n\"1\",1.5,NA\n\"2\",NA,-2\n\"3\",3,4\n") << "," << 1
                                 << false << Rows{{1, 1.5, nan}, {2, nan, -2}, {3, 3, 4}}
                                 << Counts{{0, 0}, {1, 3}, {1, 2}} << Counts{{0, 0}, {0, 0}, {0, 0}}
                                 << QVector<bool>{true, true, true};
    QTest::newRow("markers between semicolons")
        << QByteArray("1;NA\n2;N/A\n3;#N/A\n4;-\n5;null\n6;ERR\n7;Fehler\n8;-0,5\n") << ";" << 0 << false
        << Rows{{1, nan}, {2, nan}, {3, nan}, {4, nan}, {5, nan}, {6, nan}, {7, nan}, {8, -0.5}}
        << Counts{{0, 0}, {7, 1}} << Counts{{0, 0}, {0, 0}} << QVector<bool>{true, true};
    QTest::newRow("nan and overflows") << QByteArray("1,NaN\n2,1e400\n3,-1e400\n4,1e-400\n5,6\n") << "," << 0 << false
                                       << Rows{{1, nan}, {2, nan}, {3, nan}, {4, 0}, {5, 6}} << Counts{{0, 0}, {3, 1}}
                                       << Counts{{0, 0}, {0, 0}} << QVector<bool>{true, true};
    QTest::newRow("a line of empty cells between tabs keeps its row")
        << QByteArray("0.5\t1.5\n\t\n2.5\t\n\t3.5\n") << "\t" << 0 << false
        << Rows{{0.5, 1.5}, {nan, nan}, {2.5, nan}, {nan, 3.5}} << Counts{{0, 0}, {0, 0}} << Counts{{2, 2}, {2, 2}}
        << QVector<bool>{true, true};
    QTest::newRow("the same line between semicolons")
        << QByteArray("0,5;1,5\n;\n2,5;\n;3,5\n") << ";" << 0 << false
        << Rows{{0.5, 1.5}, {nan, nan}, {2.5, nan}, {nan, 3.5}} << Counts{{0, 0}, {0, 0}} << Counts{{2, 2}, {2, 2}}
        << QVector<bool>{true, true};
    QTest::newRow("a line of spaces stays blank")
        << QByteArray("1\t2\n   \n3\t4\n") << "\t" << 0 << false << Rows{{1, 2}, {3, 4}} << Counts{{0, 0}, {0, 0}}
        << Counts{{0, 0}, {0, 0}} << QVector<bool>{true, true};
    QTest::newRow("Windows-1252 dashes are minus signs")
        << QByteArray("Temp \xb0"
                      "C\tTiefe\n\x96"
                      "1.5\t\x96"
                      "20\n\x97"
                      "2.25\t\x96"
                      "21\n\x96\t\x96"
                      "0.5\n")
        << "\t" << 1 << true << Rows{{-1.5, -20}, {-2.25, -21}, {nan, -0.5}} << Counts{{1, 4}, {0, 0}}
        << Counts{{0, 0}, {0, 0}} << QVector<bool>{true, true};
    QTest::newRow("en and em dashes in UTF-8") << QByteArray("\xe2\x80\x93"
                                                             "1,25;\xe2\x80\x94"
                                                             "3\n")
                                               << ";" << 0 << false << Rows{{-1.25, -3}} << Counts{{0, 0}, {0, 0}}
                                               << Counts{{0, 0}, {0, 0}} << QVector<bool>{true, true};
}

void TestDelimitedFileReader::missingSamples()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, delimiter);
    QFETCH(int, startRow);
    QFETCH(bool, windows1252);
    QFETCH(Rows, rows);
    using Counts = QVector<QPair<qint64, qint64>>;
    QFETCH(Counts, missing);
    QFETCH(Counts, empty);
    QFETCH(QVector<bool>, numbers);
    const QString path = TestSupport::WriteFile("missing.txt", content);
    TextForm form;
    form.windows1252 = windows1252;
    const Result result = ReadWith(path, delimiter, startRow, 0, 0, 0, form);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.rows.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(result.rows[i].size(), rows[i].size());
        for (int j = 0; j < rows[i].size(); ++j)
            QVERIFY2(Same(result.rows[i][j], rows[i][j]),
                     qPrintable(QStringLiteral("row %1 value %2: %3").arg(i).arg(j).arg(result.rows[i][j])));
    }
    QCOMPARE(result.missingFields, missing);
    QCOMPARE(result.emptyFields, empty);
    QCOMPARE(result.numbers, numbers);
    QString why;
    QVERIFY2(SameResult(result, Reference(path, delimiter, startRow, form), &why), qPrintable(why));
    // Any split into blocks and threads reads the same.
    QVERIFY2(SameResult(ReadWith(path, delimiter, startRow, 0, 3, 5, form), result, &why), qPrintable(why));
}

// Lines read as the import's proposal lays them out: between blanks a run
// of spaces and tabs is one separator and none stands at a line's ends (a
// quoted field keeps its blanks); a delimiter that ends every data line makes
// no field; the field count given holds for every line: a shorter line has
// missing samples in its last columns, a longer one keeps its row where no
// digit stands past the columns, and is dropped and told where one does.
// Each with the short and long lines told, as the literal reading has it,
// for any split into blocks and threads.
void TestDelimitedFileReader::linesAsTheLayoutHasThem_data()
{
    using Told = QPair<qint64, qint64>;
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<int>("fields");
    QTest::addColumn<bool>("trailing");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<Told>("shortLines");
    QTest::addColumn<Told>("longLines");
    const double nan = qQNaN();
    const Told none(0, 0);
    QTest::newRow("blank runs, tabs among them, at both ends")
        << QByteArray("  1.5   2\t 3 \n\t-4  5.25\t\t6\t\r\n") << " " << 0 << false << Rows{{1.5, 2, 3}, {-4, 5.25, 6}}
        << QStringList() << none << none;
    QTest::newRow("aligned right, printf %10.4f")
        << QByteArray("  -250.7500    51.1235    13.5000\n     1.0000     0.0000    -0.2500\n") << " " << 0 << false
        << Rows{{-250.75, 51.1235, 13.5}, {1, 0, -0.25}} << QStringList() << none << none;
    QTest::newRow("aligned left, printf %-10.4f")
        << QByteArray("-250.7500 51.1235   13.5000   \n1.0000    0.0000    -0.2500   \n") << " " << 0 << false
        << Rows{{-250.75, 51.1235, 13.5}, {1, 0, -0.25}} << QStringList() << none << none;
    QTest::newRow("quoted fields keep their blanks")
        << QByteArray("\"run  north\"   1,5\n  \"rest\"\t2\n") << " " << 0 << false << Rows{{nan, 1.5}, {nan, 2}}
        << QStringList() << none << none;
    QTest::newRow("a carriage return beside the blanks") << QByteArray("1 \r 2\r\n3\r  4\n") << " " << 0 << false
                                                         << Rows{{1, 2}, {3, 4}} << QStringList() << none << none;
    QTest::newRow("trailing comma") << QByteArray("1,2,3,\n4,5,6,\r\n") << "," << 0 << true
                                    << Rows{{1, 2, 3}, {4, 5, 6}} << QStringList() << none << none;
    QTest::newRow("trailing tab") << QByteArray("1\t2\t\n3\t4\t\n") << "\t" << 0 << true << Rows{{1, 2}, {3, 4}}
                                  << QStringList() << none << none;
    QTest::newRow("trailing semicolon after an empty cell")
        << QByteArray("1;;\n2;3;\n") << ";" << 0 << true << Rows{{1, nan}, {2, 3}} << QStringList() << none << none;
    QTest::newRow("short first line, two fields given")
        << QByteArray("-250.75\n-250.75,13.5\n\n1,2\n3\n") << "," << 2 << false
        << Rows{{-250.75, nan}, {-250.75, 13.5}, {1, 2}, {3, nan}} << QStringList() << Told(2, 1) << none;
    QTest::newRow("long first line, a word past the columns")
        << QByteArray("-250.75,13.5,x\n1,2\n") << "," << 2 << false << Rows{{-250.75, 13.5}, {1, 2}} << QStringList()
        << none << Told(1, 1);
    QTest::newRow("long line, a number past the columns")
        << QByteArray("1,2\n3,4,5\n6,7,,\n8,9\n") << "," << 2 << false << Rows{{1, 2}, {3, 4}, {6, 7}, {8, 9}}
        << QStringList{"Attribute mis-match at line 2"} << none << Told(1, 3);
    QTest::newRow("short lines between blanks")
        << QByteArray("  1  2  3\n  4\n\n 5  6\n") << " " << 3 << false << Rows{{1, 2, 3}, {4, nan, nan}, {5, 6, nan}}
        << QStringList() << Told(2, 2) << none;
    QTest::newRow("a line of blanks is no row")
        << QByteArray("1 2\n \t \n3 4\n") << " " << 2 << false << Rows{{1, 2}, {3, 4}} << QStringList() << none << none;
}

void TestDelimitedFileReader::linesAsTheLayoutHasThem()
{
    using Told = QPair<qint64, qint64>;
    QFETCH(QByteArray, content);
    QFETCH(QString, delimiter);
    QFETCH(int, fields);
    QFETCH(bool, trailing);
    QFETCH(Rows, rows);
    QFETCH(QStringList, warnings);
    QFETCH(Told, shortLines);
    QFETCH(Told, longLines);
    const QString path = TestSupport::WriteFile("layout.txt", content);
    TextForm form;
    form.fields = fields;
    form.trailing = trailing;
    const Result result = ReadWith(path, delimiter, 0, 0, 0, 0, form);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.warnings, warnings);
    QCOMPARE(result.rows.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(result.rows[i].size(), rows[i].size());
        for (int j = 0; j < rows[i].size(); ++j)
            QVERIFY2(Same(result.rows[i][j], rows[i][j]),
                     qPrintable(QStringLiteral("row %1 value %2: %3").arg(i).arg(j).arg(result.rows[i][j])));
    }
    QCOMPARE(result.shortLines, shortLines);
    QCOMPARE(result.longLines, longLines);
    QString why;
    QVERIFY2(SameResult(result, Reference(path, delimiter, 0, form), &why), qPrintable("literal reading: " + why));
    QVERIFY2(SameResult(ReadWith(path, delimiter, 0, 0, 3, 5, form), result, &why), qPrintable(why));
}

// Files with decimal commas, as spreadsheets write them in much of Europe:
// between semicolons or tabs "-2,25" is -2.25; "1,234" is 1.234 (a decimal
// comma, never a thousand); a field with two commas is no number (a zero, as
// any text); a comma file never reads decimal commas; and a file whose
// numbers use both separators is refused, since "1.234" beside "2,5" may be
// a thousand.
void TestDelimitedFileReader::decimalCommas_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QVector<bool>>("numbers");
    QTest::addColumn<QString>("error");

    QTest::newRow("semicolons") << QByteArray("1,5;-2,25;3\n4,75;5;-6,5\n") << ";"
                                << Rows{{1.5, -2.25, 3}, {4.75, 5, -6.5}} << QVector<bool>{true, true, true} << "";
    QTest::newRow("tabs, CRLF") << QByteArray("1,5\t-2,25\r\n0,125\t7\r\n") << "\t" << Rows{{1.5, -2.25}, {0.125, 7}}
                                << QVector<bool>{true, true} << "";
    QTest::newRow("spaces around") << QByteArray(" 1,5 ; -2,25\t\n") << ";" << Rows{{1.5, -2.25}}
                                   << QVector<bool>{true, true} << "";
    // Text-mode reading drops a carriage return inside a field.
    QTest::newRow("carriage return inside")
        << QByteArray("1\r,5\t2\r\n") << "\t" << Rows{{1.5, 2}} << QVector<bool>{true, true} << "";
    QTest::newRow("exponent, long fraction")
        << QByteArray("1,5e3;-2,5E-2;0,1000000000000000055511151231257827\n") << ";" << Rows{{1500, -0.025, 0.1}}
        << QVector<bool>{true, true, true} << "";
    QTest::newRow("three digits after the comma")
        << QByteArray("1,234;2\n") << ";" << Rows{{1.234, 2}} << QVector<bool>{true, true} << "";
    QTest::newRow("two commas are text") << QByteArray("1,2,3;4,5\n") << ";" << Rows{{0, 4.5}}
                                         << QVector<bool>{false, true} << "";
    QTest::newRow("no digit beside the comma")
        << QByteArray(",5;5,;-,5;1, 5;x,5;0,0;-0,0\n") << ";" << Rows{{0, 0, 0, 0, qQNaN(), 0, -0.0}}
        << QVector<bool>{false, false, false, false, false, true, true} << "";
    QTest::newRow("words, dates and clock times beside them")
        << QByteArray("01.03.2026;12:00:00,5;Gr\xc3\xb6\xc3\x9f"
                      "e 1,5;1,5\n")
        << ";" << Rows{{0, 0, qQNaN(), 1.5}} << QVector<bool>{false, false, false, true} << "";
    QTest::newRow("overflow is no number")
        << QByteArray("1,5e400;2\n") << ";" << Rows{{0, 2}} << QVector<bool>{false, true} << "";
    QTest::newRow("comma file") << QByteArray("1,5\n2,25\n") << "," << Rows{{1, 5}, {2, 25}}
                                << QVector<bool>{true, true} << "";
    QTest::newRow("points only") << QByteArray("1.5;2\n-0.25;1e3\n") << ";" << Rows{{1.5, 2}, {-0.25, 1000}}
                                 << QVector<bool>{true, true} << "";
    QTest::newRow("point and comma on one line")
        << QByteArray("1.5;2,5\n") << ";" << Rows() << QVector<bool>() << DelimitedFileReader::MixedDecimalsText(1, 1);
    // A file writes one decimal mark: beside a decimal comma "1.234" can
    // only be a thousand, beside a decimal point "1,234" too.
    QTest::newRow("a thousand beside a decimal comma")
        << QByteArray("2,5\t1\n\n3\t1.234\n") << "\t" << Rows{{2.5, 1}, {3, 1234}} << QVector<bool>{true, true} << "";
    QTest::newRow("a thousand before the decimal comma")
        << QByteArray("-1.000;7\n-1,5000;1.000\n") << ";" << Rows{{-1000, 7}, {-1.5, 1000}} << QVector<bool>{true, true}
        << "";
    QTest::newRow("point first, comma later") << QByteArray("x;y\n0.5;1\n\n2;3\n4;5,5\n") << ";" << Rows()
                                              << QVector<bool>() << DelimitedFileReader::MixedDecimalsText(2, 5);
    // Grouped thousands, as spreadsheets write them: the file's grouping
    // mark from any of its lines, "1.234" a thousand only where it groups.
    QTest::newRow("grouped decimal commas")
        << QByteArray("990,80;1\n1.000,28;2\n-12.345.678,5;1.000\n") << ";"
        << Rows{{990.8, 1}, {1000.28, 2}, {-12345678.5, 1000}} << QVector<bool>{true, true} << "";
    QTest::newRow("a thousand before the grouping shows")
        << QByteArray("1.234;1\n2,5;2\n\n1.000,28;3\n") << ";" << Rows{{1234, 1}, {2.5, 2}, {1000.28, 3}}
        << QVector<bool>{true, true} << "";
    QTest::newRow("English grouping") << QByteArray("999.5\t1,234\n1,000.28\t2\n") << "\t"
                                      << Rows{{999.5, 1234}, {1000.28, 2}} << QVector<bool>{true, true} << "";
    QTest::newRow("thousands spaces") << QByteArray("1 234,5;1 000\n999;-1 234 567,25\n1\xc2\xa0"
                                                    "234,5;1\xe2\x80\xaf"
                                                    "000\n")
                                      << ";" << Rows{{1234.5, 1000}, {999, -1234567.25}, {1234.5, 1000}}
                                      << QVector<bool>{true, true} << "";
    QTest::newRow("groups not of three are text")
        << QByteArray("1.23.456;1.2345,6;12 34;1,2345.6;0.000,5\n") << ";" << Rows{{0, 0, 0, 0, 0}}
        << QVector<bool>{false, false, false, false, false} << "";
    QTest::newRow("both groupings") << QByteArray("1.000,5\t2\n3\t1,000.5\n") << "\t" << Rows() << QVector<bool>()
                                    << DelimitedFileReader::MixedDecimalsText(2, 1);
    QTest::newRow("a thousand beside decimal points")
        << QByteArray("1.5\t1\n2\t1,234\n") << "\t" << Rows{{1.5, 1}, {2, 1234}} << QVector<bool>{true, true} << "";
    // Two readings fit: refused, naming the fields that decide nothing.
    QTest::newRow("a thousand or a decimal, either mark")
        << QByteArray("1.234;1\n1,234;2\n") << ";" << Rows() << QVector<bool>()
        << DelimitedFileReader::TwoReadingsText("1.234", 1, "1,234", 2);
    // Quoted fields keep their delimiters; a doubled quote is one.
    QTest::newRow("quoted fields between commas")
        << QByteArray("\"1,5\",\"2.000,25\",3\n\"a,b\",4,\"5\"\n\"1\"\"5\",6,\"7\"x\n") << ","
        << Rows{{1.5, 2000.25, 3}, {qQNaN(), 4, 5}, {0, 6, qQNaN()}} << QVector<bool>{true, true, true} << "";
    // A line of more fields keeps its row: its numbers count.
    QTest::newRow("point in a long line")
        << QByteArray("1,5;2\n0.5;1;2\n3;4\n") << ";" << Rows{} << QVector<bool>{}
        << DelimitedFileReader::MixedDecimalsText(2, 1);
}

void TestDelimitedFileReader::decimalCommas()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, delimiter);
    QFETCH(Rows, rows);
    QFETCH(QVector<bool>, numbers);
    QFETCH(QString, error);
    const QString path = TestSupport::WriteFile("decimals.txt", content);
    const Result result = ReadWith(path, delimiter, 0);
    QCOMPARE(result.error, error);
    QCOMPARE(result.ok, error.isEmpty());
    QCOMPARE(result.hasSet, error.isEmpty());
    QCOMPARE(result.numbers, numbers);
    QCOMPARE(result.rows.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(result.rows[i].size(), rows[i].size());
        for (int j = 0; j < rows[i].size(); ++j)
            QVERIFY2(
                Same(result.rows[i][j], rows[i][j]),
                qPrintable(QStringLiteral("row %1 value %2: %3").arg(i).arg(j).arg(result.rows[i][j], 0, 'g', 17)));
    }
    QString why;
    QVERIFY2(SameResult(result, Reference(path, delimiter, 0), &why), qPrintable("literal reading: " + why));
}

// Lines cut by the reader's buffer edges (several megabytes) still read whole.
void TestDelimitedFileReader::longFileCrossesBufferBoundaries()
{
    const int rows = 200000;
    QByteArray content(rows * 40, Qt::Uninitialized);
    int used = 0;
    for (int i = 0; i < rows; ++i)
        used += std::snprintf(content.data() + used, 40, "%d\t%.1f\t-7.25e-1\r\n", i, i * 0.5);
    content.truncate(used);
    const QString path = TestSupport::WriteFile("long.txt", content);
    DelimitedFileReaderDialog reader(nullptr, path);
    QVERIFY(reader.Read());
    std::unique_ptr<DataSet> data(reader.GetDataSet());
    QCOMPARE(data->GetItemCount(), rows);
    QCOMPARE(data->GetAttributeCount(), 3);
    for (int i = 0; i < rows; i += 997) {
        QCOMPARE(data->GetValue(i, 0), double(i));
        QCOMPARE(data->GetValue(i, 1), i * 0.5);
        QCOMPARE(data->GetValue(i, 2), -0.725);
    }
    QCOMPARE(data->GetValue(rows - 1, 0), double(rows - 1));
}

void TestDelimitedFileReader::columnBound_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("attributes"); // -1: refused

    const int bound = DelimitedFileReader::kMaxColumns;
    QTest::newRow("at the bound") << Fields(bound, true) + Fields(bound, true) << bound;
    QTest::newRow("one past the bound") << Fields(bound + 1, true) << -1;
    // What a logger writes when its line ends are lost: a few MB of fields
    // and no line end at all.
    QTest::newRow("one enormous line") << Fields(500000, false) << -1;
    QTest::newRow("past the bound after blank and skipped lines") << "\n  \n" + Fields(bound + 1, true) << -1;
    // Only the first accepted line is bound; a later wide line is a mismatch.
    QTest::newRow("wide later line") << "1\t2\n" + Fields(bound * 3, true) + "3\t4\n" << 2;
}

void TestDelimitedFileReader::columnBound()
{
    QFETCH(QByteArray, content);
    QFETCH(int, attributes);
    const QString path = TestSupport::WriteFile("wide.txt", content);
    DelimitedFileReader reader(path);
    const bool ok = reader.Read();
    std::unique_ptr<DataSet> data(reader.GetDataSet());
    if (attributes < 0) {
        QVERIFY(!ok);
        QVERIFY(!data);
        QCOMPARE(reader.GetErrorText(), DelimitedFileReader::TooManyColumnsText());
        QVERIFY(reader.GetErrorText().contains("10000"));
        QVERIFY(reader.GetWarnings().isEmpty());
        return;
    }
    QVERIFY(ok);
    QVERIFY(data);
    QCOMPARE(data->GetAttributeCount(), attributes);
    QCOMPARE(data->GetValue(data->GetItemCount() - 1, attributes - 1), attributes == 2 ? 4.0 : 1.2345);
}

void TestDelimitedFileReader::cancelHandsNothingOver_data()
{
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("blockBytes"); // 0: the default
    QTest::addColumn<int>("rows");
    const QByteArray small("1\t2\n3\t4\n5\n");
    QTest::newRow("while counting the lines") << 0 << small << 0 << 3;
    QTest::newRow("when reading starts") << 1 << small << 0 << 3;
    // A block a line: the first progress step comes with rows in the
    // columns, pieces parsed and their values waiting for the columns.
    QTest::newRow("half way through the rows") << 2 << NumberLines(20000, 3, 40) << 1 << 20000;
}

void TestDelimitedFileReader::cancelHandsNothingOver()
{
    QFETCH(int, cancelAt);
    QFETCH(QByteArray, content);
    QFETCH(int, blockBytes);
    QFETCH(int, rows);
    const QString path = TestSupport::WriteFile("cancel.txt", content);
    DelimitedFileReader reader(path);
    reader.SetDelimiter(content.contains(',') ? "," : "\t");
    reader.SetBlockBytes(blockBytes);
    reader.SetThreadCount(2);
    CancellingReporter progress(cancelAt);
    reader.SetProgressReporter(&progress);
    QVERIFY(!reader.Read());
    QVERIFY(reader.WasCancelled());
    QCOMPARE(reader.GetErrorText(), DelimitedFileReader::CancelledText());
    QVERIFY(reader.GetWarnings().isEmpty());
    QVERIFY(!reader.TakeDataSet());
    QCOMPARE(progress.labels.size(), qMin(cancelAt + 1, 2)); // "Initalizing File Reader", "Reading file"
    QCOMPARE(progress.finished, 1);

    // The same reader reads in full once nobody stops it.
    reader.SetProgressReporter(nullptr);
    QVERIFY(reader.Read());
    QVERIFY(!reader.WasCancelled());
    std::unique_ptr<DataSet> data = reader.TakeDataSet();
    QVERIFY(data);
    QCOMPARE(data->GetItemCount(), rows);
    // As a reader that was never stopped reads it.
    const Result whole = ReadWith(path, content.contains(',') ? "," : "\t", 0, 0, 2, blockBytes);
    QCOMPARE(whole.rows.size(), rows);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < data->GetAttributeCount(); ++j)
            QVERIFY2(Same(data->GetValue(i, j), whole.rows[i][j]), qPrintable(QStringLiteral("row %1").arg(i)));
    }
}

// The file is parsed in blocks cut into pieces at line ends, by as many
// threads as asked: whatever the thread count and wherever the borders fall
// (a block of a few bytes puts one inside or beside every line), the rows,
// warnings, error and columns with numbers are those of one thread reading
// the file in one block, and (where the literal rules apply) of the literal
// line-by-line reading.
void TestDelimitedFileReader::anyThreadsAndBlocksReadAsOneThread_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("startColumn");
    QTest::addColumn<bool>("literal"); // the literal reading applies
    QTest::addColumn<int>("rows");     // rows of the one-thread read, -1: it fails

    QByteArray mismatchAtEdges;
    {
        // Lines of other field counts on lines 8, 65, 66, 129, 200 and 256:
        // one piece's first or last line whichever way the borders fall.
        // Short ones and long ones keep their row; long ones with a number
        // past the columns are told.
        QList<QByteArray> lines = NumberLines(300, 4, 1).split('\n');
        for (int line : {8, 129})
            lines[line - 1] = "1,2,3";
        for (int line : {65, 200})
            lines[line - 1] += ",x,";
        for (int line : {66, 256})
            lines[line - 1] = "1,2,3,4,5";
        mismatchAtEdges = lines.join('\n');
    }
    QByteArray elevenMismatches = NumberLines(200, 3, 2);
    {
        QList<QByteArray> lines = elevenMismatches.split('\n');
        for (int k = 0; k < 12; ++k)
            lines[10 + 15 * k] = "7,8,9,10";
        elevenMismatches = lines.join('\n');
    }
    QByteArray tenMismatches = NumberLines(200, 3, 3);
    {
        QList<QByteArray> lines = tenMismatches.split('\n');
        for (int k = 0; k < 10; ++k)
            lines[5 + 19 * k] = "7,8,9,10";
        tenMismatches = lines.join('\n');
    }
    QByteArray crlf = NumberLines(150, 5, 4);
    crlf.replace("\n", "\r\n");
    QByteArray blankLines;
    for (int r = 0; r < 120; ++r)
        blankLines += r % 3 == 0 ? QByteArray(r % 2 ? "   \n" : "\n") : NumberLines(1, 3, 100 + unsigned(r));
    QByteArray header = "Logger export\nstarted 01/03/2026\n\n" + NumberLines(100, 3, 5);
    QByteArray lateFirstLine = QByteArray(500, '\n') + QByteArray(300, ' ') + "\n" + NumberLines(40, 2, 6);
    QByteArray longLine = NumberLines(20, 2, 7) + NumberLines(1, 3000, 8) + NumberLines(20, 2, 9);

    // Where the first block's lines are long and the later ones short, the
    // room a block's values are given and the columns, both sized from the
    // first block, fall short and grow; the other way round they have room
    // to spare. With records whose quotes hold line breaks, a piece has
    // fewer rows than lines.
    QByteArray longThenShort = NumberLines(40, 4, 30).replace(",", ",      ");
    QByteArray shortThenLong;
    QByteArray recordsThenShort;
    for (int r = 0; r < 40; ++r)
        recordsThenShort += QByteArray::number(r) + ",\"walk\n  fast\n\",-" + QByteArray::number(r) + ".5\n";
    for (int r = 0; r < 1500; ++r) {
        const QByteArray line = QByteArray::number(r % 10) + "," + QByteArray::number(r % 7) + ",-1,2\n";
        longThenShort += line;
        shortThenLong += line;
        recordsThenShort += QByteArray::number(r % 10) + ",x,-" + QByteArray::number(r % 7) + "\n";
    }
    shortThenLong += NumberLines(40, 4, 31).replace(",", ",      ");

    QTest::newRow("numbers") << NumberLines(200, 6, 10) << "," << 0 << 0 << true << 200;
    QTest::newRow("long lines, then short ones") << longThenShort << "," << 0 << 0 << true << 1540;
    QTest::newRow("short lines, then long ones") << shortThenLong << "," << 0 << 0 << true << 1540;
    QTest::newRow("records over lines, then short lines") << recordsThenShort << "," << 0 << 0 << true << 1540;
    // Enough values per block that the columns take them on several threads.
    QTest::newRow("many numbers") << NumberLines(20000, 4, 16) << "," << 0 << 0 << true << 20000;
    QTest::newRow("quoted and odd fields")
        << QByteArray("\"1,5\",2,3\n4, 5 ,\"6\",7\n\"7\",\"\",\"8,9\"\nnan,-INF,0x1A,1e400\n"
                      "\xe2\x88\x92"
                      "3,\xc2\xa0"
                      "4,\xff,\"a\nb\",c,x,y\nx,y,z\n")
        << "," << 0 << 0 << true << 6;
    QTest::newRow("other field counts at piece edges") << mismatchAtEdges << "," << 0 << 0 << true << 300;
    QTest::newRow("more than ten mismatches") << elevenMismatches << "," << 0 << 0 << true << 200;
    QTest::newRow("ten mismatches") << tenMismatches << "," << 0 << 0 << true << 200;
    QTest::newRow("crlf") << crlf << "," << 0 << 0 << true << 150;
    QTest::newRow("last line without line end") << NumberLines(80, 3, 11).chopped(1) << "," << 0 << 0 << true << 80;
    QTest::newRow("last line cut inside a character") << NumberLines(50, 2, 12) + "4,5\xe2\x88"
                                                      << "," << 0 << 0 << true << 51;
    // A carriage return between stray bytes: two invalid characters, not a
    // character cut off at the end.
    QTest::newRow("stray bytes around a carriage return") << QByteArray("\xef\r\x83") << "\t" << 0 << 0 << true << 1;
    QTest::newRow("carriage return inside a cut character") << NumberLines(5, 2, 15) + "4,5\xe2\r\x88"
                                                            << "," << 0 << 0 << true << 6;
    QTest::newRow("blank lines") << blankLines << "," << 0 << 0 << true << 80;
    // A column's one number in the file's last block, which reaches the
    // columns after every other block.
    QTest::newRow("only number on the last line") << QByteArray("a,b\n").repeated(150) + "c,2"
                                                  << "," << 0 << 0 << true << 151;
    QTest::newRow("data start row") << header << "," << 3 << 0 << true << 100;
    QTest::newRow("start row and column") << header << "," << 2 << 1 << false << 100;
    QTest::newRow("first line after many blank lines") << lateFirstLine << "," << 0 << 0 << true << 40;
    QTest::newRow("line longer than a block") << longLine << "," << 0 << 0 << true << 41;
    QTest::newRow("only blank lines") << QByteArray("\n \n\t\n\r\n") << "," << 0 << 0 << true << 0;
    QTest::newRow("tab file") << NumberLines(200, 4, 13).replace(',', '\t') << "\t" << 1 << 0 << true << 199;
    QTest::newRow("first line too wide") << "\n" + Fields(DelimitedFileReader::kMaxColumns + 1, true) + "1\t2\n"
                                         << "\t" << 0 << 0 << true << -1;
    QTest::newRow("wide later line") << "1\t2\n" + Fields(DelimitedFileReader::kMaxColumns * 2, true) + "3\t4"
                                     << "\t" << 0 << 0 << true << 3;
    // Decimal commas between semicolons; then a point on a line at some
    // piece's edge, after the eleventh long line with a number past the
    // columns, and before it: refused at the point all the same.
    const auto decimalCommas = [](QByteArray lines) { return lines.replace(',', ';').replace('.', ','); };
    QTest::newRow("decimal commas") << decimalCommas(NumberLines(300, 4, 17)) << ";" << 0 << 0 << true << 300;
    for (int line : {1, 64, 65, 129, 300}) {
        QList<QByteArray> lines = decimalCommas(NumberLines(300, 4, 18)).split('\n');
        lines[line - 1] = "1;2;3.5;4";
        QTest::newRow(qPrintable(QStringLiteral("a point on line %1").arg(line)))
            << lines.join('\n') << ";" << 0 << 0 << true << -1;
    }
    {
        QList<QByteArray> lines = decimalCommas(elevenMismatches).split('\n');
        lines[189] = "1.5;2;3";
        QTest::newRow("eleventh mismatch before a point") << lines.join('\n') << ";" << 0 << 0 << true << -1;
        lines[189] = "1;2;3";
        lines[99] = "1.5;2;3";
        QTest::newRow("a point before the eleventh mismatch") << lines.join('\n') << ";" << 0 << 0 << true << -1;
    }
    // "1.234" before and after the first field that shows points grouping
    // thousands ("1.000,28"), at every piece edge: a thousand throughout.
    for (int line : {1, 64, 65, 129, 300}) {
        QList<QByteArray> lines = decimalCommas(NumberLines(300, 4, 19)).split('\n');
        lines[0] = "1.234;-2.500;3;4";
        lines[line - 1] = "1.000,28;2;3;1.234";
        lines[298] = "7.654;2;3;4";
        QTest::newRow(qPrintable(QStringLiteral("points group from line %1").arg(line)))
            << lines.join('\n') << ";" << 0 << 0 << true << 300;
    }
    // "1,000.28" in a tab file with decimal points; quoted decimal commas
    // between commas.
    QTest::newRow("commas group late") << NumberLines(200, 3, 20).replace(',', '\t') + "1,000.28\t1,234\t2\n"
                                       << "\t" << 0 << 0 << true << 201;
    QByteArray quoted;
    for (const QByteArray& line : NumberLines(200, 3, 21).split('\n')) {
        if (!line.isEmpty())
            quoted += '"' + QByteArray(line).replace('.', '|').replace(',', "\",\"").replace('|', ',') + "\"\n";
    }
    QTest::newRow("quoted decimal commas") << quoted << "," << 0 << 0 << true << 200;
    QByteArray utf16("\xff\xfe", 2);
    const QString text = QString::fromLatin1(NumberLines(60, 3, 14).replace("\n", "\r\n"));
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QTest::newRow("utf-16") << utf16 << "," << 1 << 0 << false << 59;
}

void TestDelimitedFileReader::anyThreadsAndBlocksReadAsOneThread()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, delimiter);
    QFETCH(int, startRow);
    QFETCH(int, startColumn);
    QFETCH(bool, literal);
    QFETCH(int, rows);
    const QString path = TestSupport::WriteFile("pieces.txt", content);
    const Result one = ReadWith(path, delimiter, startRow, startColumn, 1);
    QCOMPARE(one.ok, rows >= 0);
    QCOMPARE(one.rows.size(), qMax(rows, 0));
    QString why;
    if (literal)
        QVERIFY2(SameResult(one, Reference(path, delimiter, startRow), &why), qPrintable("literal reading: " + why));
    for (int threads : {1, 2, 8}) {
        // A block of one byte ends at every line end; one of a few hundred
        // bytes is cut into pieces of a line or two.
        for (int blockBytes : {1, 300, 0}) {
            if ((blockBytes > 0 && content.size() > 100000) || (threads == 1 && blockBytes == 0))
                continue; // the second: the read above
            const Result result = ReadWith(path, delimiter, startRow, startColumn, threads, blockBytes);
            QVERIFY2(SameResult(result, one, &why),
                     qPrintable(QStringLiteral("%1 threads, blocks of %2 bytes: ").arg(threads).arg(blockBytes) + why));
        }
    }
}

// Progress counts bytes of the file: the values rise and stay within the
// maximum announced for "Reading file".
// Files whose text is decoded as it is read (UTF-16 with its mark,
// Windows-1252) or whose lines end in carriage returns alone: the same rows
// for any thread count and block size, and the literal reading's.
void TestDelimitedFileReader::textFormsReadAsOneThread_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("windows1252");
    QTest::addColumn<bool>("carriageReturns");
    QTest::addColumn<bool>("literal");
    QTest::addColumn<int>("rows");
    QByteArray windows("Temp\xb0"
                       "C;Druck\n");
    QByteArray returns("a,b\r");
    QString wide = QStringLiteral("Zeit\tWert ") + QChar(0xB0) + QStringLiteral("C\r\n");
    for (int i = 0; i < 400; ++i) {
        windows +=
            QByteArray::number(i) + ";1\xa0" + QByteArray::number(100 + i) + "," + QByteArray::number(i % 10) + "\n";
        returns += QByteArray::number(i) + "," + QByteArray::number(i * 0.25) + (i % 50 == 7 ? "\r\n" : "\r");
        wide += QString::number(i) + QStringLiteral("\t") + QString::number(i) + QStringLiteral(",5\r\n");
    }
    QByteArray utf16("\xff\xfe");
    utf16 += QByteArray(reinterpret_cast<const char*>(wide.utf16()), wide.size() * 2);
    QTest::newRow("Windows-1252") << windows << true << false << true << 400;
    QTest::newRow("carriage returns alone") << returns << false << true << true << 400;
    QTest::newRow("both") << QByteArray(windows).replace('\n', '\r') << true << true << true << 400;
    QTest::newRow("UTF-16 with its mark") << utf16 << false << false << false << 400;
    QTest::newRow("UTF-16, carriage returns told") << utf16 << false << true << false << 400;
}

void TestDelimitedFileReader::textFormsReadAsOneThread()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, windows1252);
    QFETCH(bool, carriageReturns);
    QFETCH(bool, literal);
    QFETCH(int, rows);
    const QString path = TestSupport::WriteFile("forms.txt", content);
    TextForm form;
    form.windows1252 = windows1252;
    form.carriageReturns = carriageReturns;
    const QString delimiter = content.contains(';')                              ? ";"
                              : content.contains(',') && !content.contains('\t') ? ","
                                                                                 : "\t";
    const Result one = ReadWith(path, delimiter, 1, 0, 1, 0, form);
    QVERIFY2(one.ok, qPrintable(one.error));
    QCOMPARE(one.rows.size(), rows);
    QString why;
    if (literal)
        QVERIFY2(SameResult(one, Reference(path, delimiter, 1, form), &why), qPrintable("literal reading: " + why));
    for (int threads : {1, 2, 8}) {
        for (int blockBytes : {1, 300, 0}) {
            if (threads == 1 && blockBytes == 0)
                continue; // the read above
            const Result result = ReadWith(path, delimiter, 1, 0, threads, blockBytes, form);
            QVERIFY2(SameResult(result, one, &why),
                     qPrintable(QStringLiteral("%1 threads, blocks of %2 bytes: ").arg(threads).arg(blockBytes) + why));
        }
    }
}

void TestDelimitedFileReader::progressStaysWithinTheFile()
{
    class Recorder : public ProgressReporter
    {
    public:
        void Start(const QString& label, qint64 maximum) override
        {
            labels.append(label);
            maxima.append(maximum);
        }
        void Update(qint64 value) override { values.append(value); }
        void Finish() override { ++finished; }
        QStringList labels;
        QList<qint64> maxima;
        QList<qint64> values;
        int finished = 0;
    };
    const QByteArray content = NumberLines(3000, 4, 15);
    const QString path = TestSupport::WriteFile("progress.txt", content);
    Recorder progress;
    DelimitedFileReader reader(path);
    reader.SetProgressReporter(&progress);
    reader.SetDelimiter(",");
    reader.SetBlockBytes(200);
    reader.SetThreadCount(2);
    QVERIFY(reader.Read());
    QCOMPARE(progress.labels, (QStringList{"Initalizing File Reader", "Reading file"}));
    QCOMPARE(progress.maxima.last(), qint64(content.size()));
    QCOMPARE(progress.finished, 1);
    for (int i = 0; i < progress.values.size(); ++i) {
        QVERIFY(progress.values[i] <= content.size());
        QVERIFY(i == 0 || progress.values[i] >= progress.values[i - 1]);
    }
    QCOMPARE(reader.TakeDataSet()->GetItemCount(), 3000);
}

// Without a widget application the reader shows no progress dialog; the
// dialog is tested with the import page.
// The reader applies the layout's one decision to every line: at the space,
// single blanks that each separate (a gap between two is an empty field);
// lines that are no data lines of the file (a word where the columns hold
// numbers, with another field count, no number or a comment mark) left out
// and told by number, while markers and error cells keep their line as data;
// a text in quotes with a line break read whole, whether the layout saw one
// or the reader meets it past the lines the layout read; infinities as
// missing samples. For any split into blocks and threads.
void TestDelimitedFileReader::readsTheLayoutsDecision_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("delimiter");
    QTest::addColumn<bool>("blankRuns");
    QTest::addColumn<QVector<bool>>("text");
    QTest::addColumn<bool>("quotedBreaks");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QVector<qint64>>("leftOut");
    const double nan = qQNaN();
    const QVector<bool> numbers3(3, false);
    QTest::newRow("single blanks, gaps between and at the ends")
        << QByteArray("1  3\n 2 4\n5 6 \n  \n") << 3 << false << numbers3 << false
        << Rows{{1, nan, 3}, {nan, 2, 4}, {5, 6, nan}, {nan, nan, nan}} << QVector<qint64>();
    QTest::newRow("footers, comments and a second names line")
        << QByteArray("1,2,3\nTotal rows,12\n4,5,6\n# end of data, 12 rows\nDepth,Temp,Lat\n7,8,9\nEND\n") << 1 << true
        << numbers3 << false << Rows{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}} << QVector<qint64>{2, 4, 5, 7};
    QTest::newRow("markers, error cells and a word beside numbers stay data")
        << QByteArray("----,*,?\nNone,<NA>,n.a.\n#DIV/0!,Err:502,1\nERROR,2,3\n.,NULL,#VALUE!\n") << 1 << true
        << numbers3 << false
        << Rows{{nan, nan, nan}, {nan, nan, nan}, {nan, nan, 1}, {nan, 2, 3}, {nan, nan, nan}} << QVector<qint64>();
    QTest::newRow("words where the column holds words")
        << QByteArray("walk,1\nTotal rows,2\n") << 1 << true << QVector<bool>{true, false} << false
        << Rows{{nan, 1}, {nan, 2}} << QVector<qint64>();
    QTest::newRow("infinities in every spelling")
        << QByteArray("inf,-inf,Inf\nINF,-Infinity,1.#INF\n1e400,+inf,5\n") << 1 << true << numbers3 << false
        << Rows{{nan, nan, nan}, {nan, nan, nan}, {nan, nan, 5}} << QVector<qint64>();
    QByteArray late;
    for (int i = 0; i < 40; ++i)
        late += QByteArray::number(i) + "\twalk\t" + QByteArray::number(i * 0.5) + "\n";
    late += "40\t\"walk\nfast, \"\"then\"\"\trest\"\t20\n41\trest\t20.5\n";
    Rows lateRows;
    for (int i = 0; i < 42; ++i)
        lateRows.append({double(i), nan, i * 0.5});
    const QVector<bool> textMiddle{false, true, false};
    QTest::newRow("a text with line breaks past the lines sampled")
        << late << 0 << true << textMiddle << false << lateRows << QVector<qint64>();
    QTest::newRow("a text with line breaks the layout saw")
        << late << 0 << true << textMiddle << true << lateRows << QVector<qint64>();
}

void TestDelimitedFileReader::readsTheLayoutsDecision()
{
    QFETCH(QByteArray, content);
    QFETCH(int, delimiter);
    QFETCH(bool, blankRuns);
    QFETCH(QVector<bool>, text);
    QFETCH(bool, quotedBreaks);
    QFETCH(Rows, rows);
    QFETCH(QVector<qint64>, leftOut);
    const QString path = TestSupport::WriteFile("decision.txt", content);
    DelimitedLayout layout;
    layout.delimiter = delimiter;
    layout.blankRuns = blankRuns;
    layout.fields = text.size();
    layout.textColumns = text;
    layout.quotedLineBreaks = quotedBreaks;
    for (const int threads : {1, 3}) {
        for (const int block : {0, 7}) {
            DelimitedFileReader reader(path);
            reader.SetLayout(layout);
            reader.SetThreadCount(threads);
            reader.SetBlockBytes(block);
            QVERIFY2(reader.Read(), qPrintable(reader.GetErrorText()));
            QVERIFY(reader.GetWarnings().isEmpty());
            std::unique_ptr<DataSet> data = reader.TakeDataSet();
            QCOMPARE(data->GetItemCount(), rows.size());
            for (int i = 0; i < rows.size(); ++i) {
                for (int j = 0; j < rows[i].size(); ++j)
                    QVERIFY2(Same(data->GetValue(i, j), rows[i][j]),
                             qPrintable(QString("row %1 value %2: %3").arg(i).arg(j).arg(data->GetValue(i, j))));
            }
            const std::vector<qint64>& numbers = reader.GetLeftOutLineNumbers();
            QCOMPARE(QVector<qint64>(numbers.begin(), numbers.end()), leftOut);
            QCOMPARE(reader.GetLeftOutLines().count, qint64(leftOut.size()));
        }
    }
}

// Fields that the one-pass reading of plain numbers must leave to the whole
// way, or read exactly as it does: every table reads alike with plain
// numbers and without, for any thread count and block size (values to the
// bit, what each column tells, warnings and refusals).
void TestDelimitedFileReader::plainNumbersReadAsTheWholeWay_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<int>("rows");
    struct Table
    {
        const char* name;
        const char* delimiter;
        QList<QByteArray> fields;
        int rows; // -1: refused
    };
    const QList<Table> tables = {
        {"points group, decimal commas", ";", {"1.000,28", "1.234", "-2,25", "12", "1.000.000", "0,5"}, 6},
        {"commas group, decimal points", "\t", {"1,000.28", "1,234", "2.5", "1,000,000", "-0.125"}, 5},
        {"a lone point, grouping shown late", ";", {"1.234", "5", "7", "8", "9", "1.000.000"}, 6},
        {"two readings", ";", {"1.234", "1,234"}, -1},
        {"both decimal marks", ";", {"2.5", "2,5"}, -1},
        {"spaces, apostrophes, Indian groups", "\t",
         {"1 000.5", "1'234.5", "1\xC2\xA0" "000", "65\xE2\x80\x99" "535", "1,23,456.78", "2\xE2\x80\xAF" "000"}, 6},
        {"decimal commas with exponents", ";", {"-2,25", "1,5e3", "0,0001", "+7,0E-2"}, 4},
        {"signs from other scripts", ";", {"\xE2\x88\x92" "2,5", "\xE2\x80\x93" "1,5", "\x96" "1", "+3", "-0", "\xE2\x80\x94" "4"}, 6},
        {"markers and words", ",", {"NA", "N/A", "#N/A", "-", "null", "#DIV/0!", "Err:502", "nan", "NaN", "", " ", "walk", "1"}, 13},
        {"infinities and overflows", ",", {"inf", "-Infinity", "1.#INF", "+inf", "1e400", "-1e400", "1e308", "2"}, 8},
        {"17 digits and more", ",",
         {"0.10000000000000001", "1.2345678901234567", "9007199254740993", "-9007199254740993.0",
          "123456789012345678901234567890", "2.2250738585072011e-308", "1.7976931348623157e308",
          "1.7976931348623159e308", "0.30000000000000004441", "3.141592653589793238462643383279"}, 10},
        {"subnormals and underflows", ",",
         {"4.9406564584124654e-324", "2.4703282292062328e-324", "2.4703282292062327e-324", "1e-320",
          "2.2250738585072009e-308", "1e-400", "-1e-400", "-0.0", "0e999", "0.000000000000000000000000001e-300"}, 10},
        {"dates, clock times and units", ",",
         {"01/03/2026", "12:00:00.25", "2026-03-01", "1.2.3", "3 Stk", "1e", "e5", ".5", "5.", "+.5e-3", "0x10", "1_000"}, 12},
        {"quoted", ",", {"\"1,5\"", "\"1.234,5\"", "\"walk\"", "\"1\"\"2\"", "\"2.5\"", "\" 7 \""}, -1},
        {"white space around", ";", {" 2.5", "2.5 ", "\t3", "4\r", " -1e2 "}, 5},
        // A decimal comma is read in one pass where commas separate no
        // fields: every form it takes whole, and those it leaves.
        {"decimal commas, signs and exponents", ";",
         {"-2,25", "+1,5e3", "1,5E+03", "-7,0e-2", "-0,0", "0,000", "00,5", "1,5e", "1,e5", ",5", "1,", "1,5,3",
          "1,5x", "--1,5", "1,5e+", "12,5 ", "-,5", "1,5.3"}, 18},
        {"17 digits with decimal commas", ";",
         {"0,10000000000000001", "1,2345678901234567", "-9007199254740993,0", "9007199254740993,25",
          "123456789012345678901234567890,5", "2,2250738585072011e-308", "1,7976931348623157e308",
          "0,30000000000000004441", "3,141592653589793238462643383279",
          "1,00000000000000000000000000000000000000000000000000000000000000000000001"}, 10},
        {"subnormals and overflows with decimal commas", ";",
         {"4,9406564584124654e-324", "2,4703282292062328e-324", "2,4703282292062327e-324", "1,0e-320",
          "1,0e-400", "-1,0e-400", "1,0e400", "-1,5e400", "0,0e999", "1,7976931348623159e308"}, 10},
        {"a lone comma, a decimal", ";", {"1,234", "-1,234", "0,123", "5", "12,345", "+999,999"}, 6},
        {"a lone comma that groups", ";", {"2.5", "1,234", "-1,234", "+9,999", "123,456", "1,000.5"}, 6},
        {"1,000 in a file that groups with commas", "\t", {"1,000.28", "1,000", "-2,500", "1,000,000", "3.5"}, 5},
        {"lone points, then a sure one", ";", {"1.234", "-9.999", "2.5", "1.234", "0.125e3"}, 5},
        {"quoted decimal commas", ",",
         {"\"1,5\"", "\"-0,0\"", "\"1,234\"", "\"1,5e3\"", "\"1,0e400\"", "\"1,0e-400\"", "\"1.234,5\"",
          "\"-7\"", "\"1,5,3\""}, 9},
        {"quoted points", ",", {"\"1.234\"", "\"2.5\"", "\"1,000.5\"", "\"1,234\"", "\"1e400\""}, 5},
        {"decimal commas between blanks", " ", {"1,5", "-2,25e1", "1,234", "7,"}, 4},
    };
    for (const Table& table : tables) {
        QByteArray content;
        for (const QByteArray& field : table.fields)
            content += field + table.delimiter + "7\n";
        QTest::newRow(table.name) << content << QString::fromLatin1(table.delimiter) << table.rows;
    }
}

void TestDelimitedFileReader::plainNumbersReadAsTheWholeWay()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, delimiter);
    QFETCH(int, rows);
    const QString path = TestSupport::WriteFile("plain.txt", content);
    TextForm whole;
    whole.plainNumbers = false;
    const Result wholeWay = ReadWith(path, delimiter, 0, 0, 1, 0, whole);
    QCOMPARE(wholeWay.ok, rows >= 0);
    QCOMPARE(wholeWay.rows.size(), qMax(0, rows));
    QString why;
    for (int threads : {1, 3}) {
        for (int blockBytes : {0, 24}) {
            const Result plain = ReadWith(path, delimiter, 0, 0, threads, blockBytes);
            QVERIFY2(SameResult(plain, wholeWay, &why),
                     qPrintable(QStringLiteral("%1 threads, blocks of %2: ").arg(threads).arg(blockBytes) + why));
        }
    }
}

// A text in quotes with a line break is read whole where it stands, however
// late in the file, in one pass: the rows are those of the records, for any
// thread count and block size, and the progress only rises, under one label.
// Quotes left open past the record limit or to the end of the file open no
// such text.
void TestDelimitedFileReader::quotedLineBreaksReadInOnePass_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("rows");
    QByteArray notes;
    for (int i = 0; i < 3000; ++i) {
        notes += QByteArray::number(i) + "," + QByteArray::number(i * 0.25) + ",";
        if (i % 97 == 40) {
            notes += "\"seen\nat, \"\"the\"\"\r\nsurface\"";
        } else if (i % 13 == 0) {
            notes += "\"calm\"";
        }
        notes += "\n";
    }
    QTest::newRow("a break every 97 lines, from line 41") << notes << 3000;
    QByteArray stray = notes;
    stray += "3000,750,\"never closed\n";
    QTest::newRow("a stray quote in the last line") << stray << 3001;
    QByteArray longText = notes;
    longText += "3000,750,\"";
    for (int k = 0; k < DelimitedFileReader::kMaxRecordLines + 5; ++k)
        longText += "text\n";
    longText += "\"\n";
    // The open quote reads as no text in quotes: its line and each line after it are rows
    // (the last is a lone quote).
    QTest::newRow("quotes open past the record limit")
        << longText << 3000 + DelimitedFileReader::kMaxRecordLines + 6;
}

void TestDelimitedFileReader::quotedLineBreaksReadInOnePass()
{
    class Recorder : public ProgressReporter
    {
    public:
        void Start(const QString& label, qint64) override { labels.append(label); }
        void Update(qint64 value) override { values.append(value); }
        void Finish() override {}
        QStringList labels;
        QList<qint64> values;
    };
    QFETCH(QByteArray, content);
    QFETCH(int, rows);
    const QString path = TestSupport::WriteFile("breaks.csv", content);
    const Result one = ReadWith(path, ",", 0, 0, 1);
    QVERIFY2(one.ok, qPrintable(one.error));
    QCOMPARE(one.rows.size(), rows);
    for (int i = 0; i < 3000; ++i) {
        QCOMPARE(one.rows[i][0], double(i));
        QCOMPARE(one.rows[i][1], i * 0.25);
    }
    QString why;
    for (int threads : {2, 8}) {
        for (int blockBytes : {0, 50, 4096}) {
            const Result result = ReadWith(path, ",", 0, 0, threads, blockBytes);
            QVERIFY2(SameResult(result, one, &why),
                     qPrintable(QStringLiteral("%1 threads, blocks of %2: ").arg(threads).arg(blockBytes) + why));
        }
    }
    Recorder progress;
    DelimitedFileReader reader(path);
    reader.SetProgressReporter(&progress);
    reader.SetDelimiter(",");
    reader.SetBlockBytes(512);
    reader.SetThreadCount(3);
    QVERIFY(reader.Read());
    QCOMPARE(progress.labels, (QStringList{"Initalizing File Reader", "Reading file"}));
    for (int i = 1; i < progress.values.size(); ++i)
        QVERIFY(progress.values[i] >= progress.values[i - 1]);
}

KELVORA_TEST_MAIN(TestDelimitedFileReader)
#include "tst_delimitedfilereader.moc"
