// The layout guessed from a file's first lines: the delimiter, the lines
// before the data and the header's names, and the refusal's named cause.
#include "DataHandler/dataset.h"
#include "FileHandler/delimitedimport.h"
#include "Common/progressreporter.h"
#include "FileHandler/delimiterdetector.h"
#include "testmain.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QMap>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextCodec>
#include <QtTest>
#include <cmath>
#include <memory>
#include <random>
#include <set>

namespace {

using Table = QVector<QVector<double>>;

// A convention a spreadsheet or logger writes numbers in.
struct Convention
{
    char delimiter;
    char decimal;
    QString group; // empty: none
    int quoting;   // 0 none, 1 where needed, 2 every field, 3 texts and names (R's write.table)
    int header;    // 0 none, 1 names, 2 a title and names
};

// A number as the convention writes it: whole part grouped by threes past
// 999, `decimals` digits after the decimal mark.
QString Written(qint64 hundredths, int decimals, const Convention& c)
{
    const bool negative = hundredths < 0;
    const qint64 magnitude = negative ? -hundredths : hundredths;
    QString whole = QString::number(magnitude / 10000);
    if (!c.group.isEmpty()) {
        for (int at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, c.group);
    }
    QString text = (negative ? QStringLiteral("-") : QString()) + whole;
    if (decimals > 0)
        text += QLatin1Char(c.decimal) + QString::number(magnitude % 10000).rightJustified(4, '0').left(decimals);
    return text;
}

// What a column of text reads as: no number.
const double kText = -1e300;

// The values of a data table read strictly in one convention (delimiter,
// decimal mark, grouping mark), or false where a field does not fit it. A
// column fits as numbers (every field one of the convention) or as text
// (dates, times, words: no field a number, nor a number between another
// delimiter, as "08:00:00 13" cut from "08:00:00 13,69" is), and a table
// needs one column of numbers; text reads as kText.
bool ReadStrictly(const QStringList& lines, int delimiter, QChar decimal, const QString& group, Table* table)
{
    const QString sign = QStringLiteral("^-?");
    const QString whole = group.isEmpty() ? QStringLiteral("[0-9]+")
                                          : QStringLiteral("([0-9]+|[1-9][0-9]{0,2}(")
                                                + QRegularExpression::escape(group) + QStringLiteral("[0-9]{3})+)");
    const QRegularExpression number(sign + whole + QStringLiteral("(") + QRegularExpression::escape(QString(decimal))
                                    + QStringLiteral("[0-9]+)?$"));
    auto isText = [&](const QString& field) {
        for (int other = 0; other < DelimiterDetector::kDelimiters; ++other) {
            for (const QString& piece : field.split(DelimitedFileReader::GetDelimiter(other))) {
                if (number.match(piece).hasMatch())
                    return false;
            }
        }
        return true;
    };
    table->clear();
    QVector<QStringList> rows;
    for (const QString& line : lines) {
        QStringList fields = DelimiterDetector::Fields(line, delimiter);
        if (!rows.isEmpty() && fields.size() != rows.first().size())
            return false;
        for (QString& field : fields) {
            if (field.size() >= 2 && field.startsWith('"') && field.endsWith('"'))
                field = field.mid(1, field.size() - 2);
        }
        rows.append(fields);
    }
    const int width = rows.isEmpty() ? 0 : rows.first().size();
    QVector<bool> text(width, false);
    bool numbers = false;
    for (int j = 0; j < width; ++j) {
        text[j] = std::all_of(rows.begin(), rows.end(), [&](const QStringList& row) { return isText(row.at(j)); });
        numbers = numbers || !text.at(j);
    }
    if (!numbers)
        return false;
    for (const QStringList& fields : rows) {
        QVector<double> row;
        for (int j = 0; j < width; ++j) {
            QString field = fields.at(j);
            if (text.at(j)) {
                row.append(kText);
                continue;
            }
            if (!number.match(field).hasMatch())
                return false;
            if (!group.isEmpty())
                field.remove(group);
            row.append(field.replace(decimal, QLatin1Char('.')).toDouble());
        }
        table->append(row);
    }
    return true;
}

// Where a read set differs from the table (every row, every column; a
// column left out as text reads kText): empty where it holds the table.
QString TableDiffers(const DelimitedImport::Outcome& read, const Table& values, const QStringList& names)
{
    if (read.data->GetItemCount() != values.size() || read.data->GetAttributeCount() != values.first().size()) {
        return QStringLiteral("%1 rows of %2 columns, the table %3 of %4")
            .arg(read.data->GetItemCount())
            .arg(read.data->GetAttributeCount())
            .arg(values.size())
            .arg(values.first().size());
    }
    for (int i = 0; i < values.size(); ++i) {
        for (int j = 0; j < values.at(i).size(); ++j) {
            const double got = read.notes.withNumbers.at(size_t(j)) ? read.data->GetValue(i, j) : kText;
            const double want = values.at(i).at(j);
            if (std::isnan(want) ? !std::isnan(got) : got != want)
                return QStringLiteral("row %1 column %2 (%3): %4").arg(i).arg(j).arg(names.value(j)).arg(got, 0, 'g', 17);
        }
    }
    return QString();
}

} // namespace

class TestDelimiterDetector : public QObject
{
    Q_OBJECT
private slots:
    void detect_data();
    void detect();
    void noNumbersCause_data();
    void noNumbersCause();
    void decimalCommasApply_data();
    void decimalCommasApply();
    void cutNumbersCause_data();
    void cutNumbersCause();
    void firstLines();
    void spaceSeparated_data();
    void spaceSeparated();
    void writersLayouts_data();
    void writersLayouts();
    void alignedColumnsReadByPlace_data();
    void alignedColumnsReadByPlace();
    void firstBytesAreRefused_data();
    void firstBytesAreRefused();
    void wideTextWithoutMarkIsRead_data();
    void wideTextWithoutMarkIsRead();
    void generatedConventions();
    void writersFilesReadAsWritten_data();
    void writersFilesReadAsWritten();
    void wholeFileDecides();
    void edgesOfTheDataReadAsWritten_data();
    void edgesOfTheDataReadAsWritten();
    void fileGrowingWhileReadIsReadAsItWas();
    void linesAroundTheDataAreNoRows_data();
    void linesAroundTheDataAreNoRows();
    void loggerLinesEndingEarlyAreRows_data();
    void loggerLinesEndingEarlyAreRows();
    void longLinesPlacedOrTold_data();
    void longLinesPlacedOrTold();
    void lateFirstFixReads_data();
    void lateFirstFixReads();
    void unforeseenLinesGoBackToTheDecision_data();
    void unforeseenLinesGoBackToTheDecision();
    void rareLinesReadAsWritten_data();
    void rareLinesReadAsWritten();
    void touchingNumbersAreNamed();
};

void TestDelimiterDetector::detect_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("delimiter");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("headerLine");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("tab") << "1.5\t2\t3\n4\t5\t6.25\n" << 0 << 0 << -1 << QStringList();
    QTest::newRow("comma") << "1.5,2,3\n4,5,6\n" << 1 << 0 << -1 << QStringList();
    QTest::newRow("semicolon") << "1.5;2;3\n4;5;6\n" << 2 << 0 << -1 << QStringList();
    QTest::newRow("space") << "1.5 2 3\n4 5 6\n" << 3 << 0 << -1 << QStringList();
    QTest::newRow("comma and spaces") << "1.5, 2, 3\n4, 5, 6\n" << 1 << 0 << -1 << QStringList();
    QTest::newRow("comma header") << "Acc_X,Acc_Y,Acc_Z\n0.1,0.2,1.0\n0.1,0.3,0.9\n"
                                  << 1 << 1 << 0 << QStringList{"Acc_X", "Acc_Y", "Acc_Z"};
    QTest::newRow("quoted header, CRLF") << "\"time\",\"x\"\r\n1,2\r\n3,4\r\n"
                                         << 1 << 1 << 0 << QStringList{"time", "x"};
    // Names that are numbers do not make the line data while another name
    // stands over a column of numbers.
    QTest::newRow("header that looks numeric") << "t;10;20;30\n0.5;1;2;3\n1.0;4;5;6\n"
                                               << 2 << 1 << 0 << QStringList{"t", "10", "20", "30"};
    QTest::newRow("header with nan and inf names") << "speed,nan,inf\n1,2,3\n4,5,6\n"
                                                   << 1 << 1 << 0 << QStringList{"speed", "nan", "inf"};
    // A line of numbers is data, never a header.
    QTest::newRow("all-number first line") << "1,2,3\n0.5,0.6,0.7\n" << 1 << 0 << -1 << QStringList();
    QTest::newRow("one column") << "1.5\n2.5\n3.5\n" << 0 << 0 << -1 << QStringList();
    QTest::newRow("one column header") << "pressure\n1013.2\n1013.4\n" << 0 << 1 << 0 << QStringList{"pressure"};
    QTest::newRow("title, blank, header") << "Logger 7 export\n\nx,y\n1,2\n3,4\n"
                                          << 1 << 3 << 2 << QStringList{"x", "y"};
    QTest::newRow("title only") << "Logger 7 export\n1,2,3\n4,5,6\n" << 1 << 1 << -1 << QStringList();
    // Date and time texts are columns of the data, not a header.
    QTest::newRow("logger lines") << "01/03/2026\t00:00:00.00\t0.0065\t1.011\n01/03/2026\t00:00:00.02\t0.0107\t1.016\n"
                                  << 0 << 0 << -1 << QStringList();
    QTest::newRow("logger header") << "Date\tTime\tAcc_X\tAcc_Z\n01/03/2026\t00:00:00.00\t0.0065\t1.011\n"
                                   << 0 << 1 << 0 << QStringList{"Date", "Time", "Acc_X", "Acc_Z"};
    // A missing value is not text: the line stays data.
    QTest::newRow("empty field in first line") << "1,,3\n4,5,6\n" << 1 << 0 << -1 << QStringList();
    QTest::newRow("empty and comma-holding names") << "a\t\tb,c\n1\t2\t3\n"
                                                   << 0 << 1 << 0 << QStringList{"a", "Col_2", "b,c"};
    // Numbers with decimal commas between semicolons or tabs, as spreadsheets
    // write them in much of Europe: not "1", "5;-2" and "25;3".
    QTest::newRow("semicolons, decimal commas") << "1,5;-2,25;3\n4,75;5;-6,5\n" << 2 << 0 << -1 << QStringList();
    QTest::newRow("tabs, decimal commas") << "1,5\t-2,25\n3\t0,125\n" << 0 << 0 << -1 << QStringList();
    QTest::newRow("semicolon header, decimal commas") << "Zeit;Druck;Temp\n0,5;1013,25;21\n1,0;1013,5;21,5\n"
                                                      << 2 << 1 << 0 << QStringList{"Zeit", "Druck", "Temp"};
    // As many numbers either way: the commas are decimal commas.
    QTest::newRow("two columns of decimal commas") << "1,5;2,5\n3,5;4,5\n" << 2 << 0 << -1 << QStringList();
    QTest::newRow("decimal commas beside words") << "1,5;ab\n2,5;cd\n" << 2 << 0 << -1 << QStringList();
    QTest::newRow("spaces, decimal commas") << "1,5 2,5\n3,5 4,25\n" << 3 << 0 << -1 << QStringList();
    // "Tag 1" and 5 between commas, or "Tag" and 1.5 between spaces: both
    // fit, and the comma cuts apart a number the space reads whole.
    QTest::newRow("a word and a decimal comma between spaces") << "Tag 1,5\nTag 2,7\n" << 3 << 0 << -1 << QStringList();
    QTest::newRow("two columns of whole numbers") << "x,y\n1,2\n3,4\n" << 1 << 1 << 0 << QStringList{"x", "y"};
    // Names as the data export writes them: a spreadsheet guard in quotes
    // goes, a quote of the name's own stays.
    QTest::newRow("guarded names") << "\"'=HYPERLINK(x)\",\"'-x\",'=y,\"'@z\"\n1,2,3,4\n"
                                   << 1 << 1 << 0 << QStringList{"=HYPERLINK(x)", "-x", "'=y", "@z"};
    // Files as spreadsheets write them: grouped thousands, a name over one
    // column, quoted decimal commas.
    QTest::newRow("grouped pressure")
        << "Datum;Zeit;Druck\n16.12.2026;12:00:00,5;990,80\n16.12.2026;12:00:01,0;1.000,28\n"
        << 2 << 1 << 0 << QStringList{"Datum", "Zeit", "Druck"};
    QTest::newRow("grouped pressure, one column") << "Druck\n990,80\n1.000,28\n" << 0 << 1 << 0 << QStringList{"Druck"};
    QTest::newRow("one name over decimal commas") << "Temperatur\n20,00\n21,50\n"
                                                  << 0 << 1 << 0 << QStringList{"Temperatur"};
    QTest::newRow("thousands spaces") << "Zeit;Druck\n1;1 234,5\n2;1 240,25\n"
                                      << 2 << 1 << 0 << QStringList{"Zeit", "Druck"};
    QTest::newRow("English grouping") << "Second\tPressure\n0\t999.50\n1\t1,000.28\n"
                                      << 0 << 1 << 0 << QStringList{"Second", "Pressure"};
    QTest::newRow("quoted decimal commas") << "Zeit,Wert\n\"0,5\",\"1,5\"\n\"1,0\",\"2,25\"\n"
                                           << 1 << 1 << 0 << QStringList{"Zeit", "Wert"};
    QTest::newRow("a text field with two commas") << "Probe;Temp\nx;20,5\n1,2,3;21,25\ny;22,75\n"
                                                  << 2 << 1 << 0 << QStringList{"Probe", "Temp"};
    QTest::newRow("words only") << "the quick brown\nfox jumps over\n" << 0 << 0 << -1 << QStringList();
    QTest::newRow("nothing") << "" << 0 << 0 << -1 << QStringList();
}

void TestDelimiterDetector::detect()
{
    QFETCH(QString, text);
    QFETCH(int, delimiter);
    QFETCH(int, startRow);
    QFETCH(int, headerLine);
    QFETCH(QStringList, names);
    const QString path = TestSupport::WriteFile("sample.txt", text.toUtf8());
    const DelimitedLayout layout = DelimiterDetector::Propose(path);
    QCOMPARE(layout.delimiter, delimiter);
    QCOMPARE(layout.startRow, startRow);
    QCOMPARE(layout.headerLine, headerLine);
    QCOMPARE(layout.names, names);
    const QString tag = QTest::currentDataTag();
    QCOMPARE(layout.numbers, tag != "words only" && tag != "nothing");
}

void TestDelimiterDetector::noNumbersCause_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("delimiter");
    QTest::addColumn<QString>("cause");
    QTest::newRow("comma file read at tabs")
        << "1.5,2\n3,4\n"
        << 0
        << "no field reads as a number with the delimiter Tab: the lines hold numbers between commas, which the "
           "delimiter Comma reads";
    QTest::newRow("tab file read at commas")
        << "1.5\t2\n3\t4\n"
        << 1
        << "no field reads as a number with the delimiter Comma: the lines hold numbers between tabs, which the "
           "delimiter Tab reads";
    QTest::newRow("semicolon file read at tabs")
        << "1;2\n3;4\n"
        << 0
        << "no field reads as a number with the delimiter Tab: the lines hold numbers between semicolons, which the "
           "delimiter Semicolon reads";
    // Decimal commas between semicolons: the semicolon reads them.
    QTest::newRow("decimal commas")
        << "1,5;2,5\n"
        << 0
        << "no field reads as a number with the delimiter Tab: the lines hold numbers between semicolons, which the "
           "delimiter Semicolon reads";
    // Grouped by points, a decimal comma's file: read between spaces.
    QTest::newRow("a clock time and a grouped number read at tabs")
        << "08:00:00 1.234.567\n"
        << 0
        << "no field reads as a number with the delimiter Tab: the lines hold numbers between spaces, which the "
           "delimiter Space reads";
    QTest::newRow("clock times only")
        << "\"12:00:00\" 13:00:00\n14:00:00 15:00:00\n"
        << 3
        << "no field reads as a number with any delimiter (tried: Tab, Comma, Semicolon, Space): fields such as "
           "\"12:00:00\" (line 1) hold digits but read as no number";
    QTest::newRow("words") << "the quick brown\nfox\n"
                           << 0
                           << "no field reads as a number with any delimiter (tried: Tab, Comma, Semicolon, Space): "
                              "the lines hold no digits";
}

void TestDelimiterDetector::noNumbersCause()
{
    QFETCH(QString, text);
    QFETCH(int, delimiter);
    QFETCH(QString, cause);
    QCOMPARE(DelimiterDetector::NoNumbersCause(text.split('\n'), delimiter), cause);
}

// Decimal commas are read at any delimiter but the comma, unless a field
// shows commas standing between numbers.
void TestDelimiterDetector::decimalCommasApply_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("delimiter");
    QTest::addColumn<bool>("apply");
    QTest::newRow("semicolons") << "1,5;2\n" << 2 << true;
    QTest::newRow("tabs") << "1,5\t2\n" << 0 << true;
    QTest::newRow("spaces") << "1,5 2\n" << 3 << true;
    QTest::newRow("comma") << "1,5;2\n" << 1 << false;
    QTest::newRow("point and comma between numbers") << "x;y\n1.5,2;3\n" << 2 << false;
    // One field of a list decides nothing for the file.
    QTest::newRow("two commas between numbers") << "1,5\t1,2,3\n" << 0 << true;
    QTest::newRow("whole numbers between commas, more than decimals") << "1,2,3\n4,5,6\n1,5\n" << 0 << false;
    QTest::newRow("comma file at tabs") << "x,y\n1.5,2\n3,4\n" << 0 << false;
    QTest::newRow("commas in words and times")
        << QString::fromUtf8("M\xc3\xbcller, Hans;12:00:00,5;1,5\n") << 2 << true;
}

void TestDelimiterDetector::decimalCommasApply()
{
    QFETCH(QString, text);
    QFETCH(int, delimiter);
    QFETCH(bool, apply);
    QCOMPARE(DelimiterDetector::DecimalCommasApply(text.split('\n'), delimiter), apply);
}

// Only the comma cuts numbers written with decimal commas apart; it is
// refused where another delimiter reads them as decimals.
void TestDelimiterDetector::cutNumbersCause_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("delimiter");
    QTest::addColumn<QString>("cause");
    const QString semicolons = "the lines hold numbers with decimal commas between semicolons, which the delimiter "
                               "Comma cuts apart";
    QTest::newRow("semicolons at the comma") << "1,5;-2,25;3\n" << 1 << semicolons;
    QTest::newRow("semicolons beside words at the comma") << "x;y\n1,5;ab\n" << 1 << semicolons;
    QTest::newRow("tabs at the comma") << "1,5\t2\n"
                                       << 1
                                       << "the lines hold numbers with decimal commas between tabs, which the "
                                          "delimiter Comma cuts apart";
    QTest::newRow("spaces at the comma") << "1,5 2,5\n"
                                         << 1
                                         << "the lines hold numbers with decimal commas between spaces, which the "
                                            "delimiter Comma cuts apart";
    // However many more pieces the comma cuts: one field of a list is text.
    QTest::newRow("semicolons beside a list at the comma") << "Probe;Temp\nx;20,5\n1,2,3;21,25\n" << 1 << semicolons;
    QTest::newRow("semicolons at the semicolon") << "1,5;-2,25;3\n" << 2 << "";
    QTest::newRow("comma file") << "1.5,2,3\n4,5,6\n" << 1 << "";
    QTest::newRow("two columns of whole numbers") << "1,2\n3,4\n" << 1 << "";
    QTest::newRow("a word and a decimal comma") << "Tag 1,5\n"
                                                << 1
                                                << "the lines hold numbers with decimal commas between spaces, which "
                                                   "the delimiter Comma cuts apart";
    // More numbers at the comma: the file is read as a comma file.
    QTest::newRow("semicolon in a comma file") << "a;b,1,2,3\n" << 1 << "";
}

void TestDelimiterDetector::cutNumbersCause()
{
    QFETCH(QString, text);
    QFETCH(int, delimiter);
    QFETCH(QString, cause);
    QCOMPARE(DelimiterDetector::CutNumbersCause(text.split('\n'), delimiter), cause);
}

// The lines the proposal decides over: the first ones, as text.
void TestDelimiterDetector::firstLines()
{
    // No line end on the last line; more lines than the first lines the
    // sample holds: the rest of a small file follows them.
    QString text;
    QStringList first;
    QStringList rest;
    for (int i = 0; i < 30; ++i) {
        text += QString::number(i) + (i % 2 ? "\r\n" : "\n");
        (i < DelimiterDetector::kSampleLines ? first : rest).append(QString::number(i));
    }
    text += "last";
    rest.append("last");
    const DelimitedLayout layout = DelimiterDetector::Propose(TestSupport::WriteFile("lines.txt", text.toUtf8()));
    QCOMPARE(layout.sample.mid(0, layout.sampleHead), first);
    QCOMPARE(layout.sample.mid(layout.sampleHead), rest);
    QCOMPARE(DelimiterDetector::Propose(TestSupport::WriteFile("short.txt", "a\nb")).sample, (QStringList{"a", "b"}));
    // One line longer than 64 KB: read whole, with the lines after it.
    const QByteArray enormous(200000, '7');
    QCOMPARE(DelimiterDetector::Propose(TestSupport::WriteFile("long.txt", enormous + "\n1\n")).sample,
             (QStringList{QString::fromLatin1(enormous), "1"}));
    QVERIFY(DelimiterDetector::Propose("/no/such/file").sample.isEmpty());
    // A NUL byte is a character, not the end of the sample.
    QCOMPARE(DelimiterDetector::Propose(TestSupport::WriteFile("nul.txt", QByteArray("a\0b\nc\n", 6))).sample,
             (QStringList{QString::fromUtf8("a\0b", 3), "c"}));
}

// Files with a space between fields (as R's write.table writes them) read
// on the page's road, Propose then DelimitedImport::Read: the proposal, the
// names and every value (a column of no number as kText).
void TestDelimiterDetector::spaceSeparated_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("delimiter");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<Table>("values");
    const double T = kText;

    QTest::newRow("decimal commas after clock times, header")
        << "Time Temp\n08:00:00 13,69\n08:00:02 -2,5\n"
        << 3 << QStringList{"Time", "Temp"} << Table{{T, 13.69}, {T, -2.5}};
    QTest::newRow("quoted texts and names, whole values among decimal commas")
        << "\"Time\" \"Temp\"\n\"08:00:00\" 12,5\n\"08:00:02\" 12,75\n\"08:00:04\" 21\n\"08:00:06\" -3,25\n"
           "\"08:00:08\" 38,1\n"
        << 3 << QStringList{"Time", "Temp"} << Table{{T, 12.5}, {T, 12.75}, {T, 21}, {T, -3.25}, {T, 38.1}};
    // R's write.table with its row names: the header has no name over them.
    QTest::newRow("row names under a header one short")
        << "\"Time\" \"Temp\"\n\"1\" \"08:00:00\" 12,5\n\"2\" \"08:00:02\" 21\n\"3\" \"08:00:04\" -3,25\n"
        << 3 << QStringList{"Col_1", "Time", "Temp"} << Table{{1, T, 12.5}, {2, T, 21}, {3, T, -3.25}};
    QTest::newRow("comma file with row names under a header one short")
        << "Depth,Count\nA,1.5,3\nB,2.25,4\n" << 1 << QStringList{"Col_1", "Depth", "Count"}
        << Table{{T, 1.5, 3}, {T, 2.25, 4}};
    QTest::newRow("date and time before a decimal comma") << "12.03.2024 08:00:00 13,69\n12.03.2024 08:00:01 13,5\n"
                                                          << 3 << QStringList() << Table{{T, T, 13.69}, {T, T, 13.5}};
    QTest::newRow("commas grouping whole numbers") << "08:00:00 1,234,567\n08:00:01 2,000,000\n"
                                                   << 3 << QStringList() << Table{{T, 1234567}, {T, 2000000}};
    QTest::newRow("commas grouping before a decimal point") << "08:00:00 1,008.5378\n08:00:01 2,000.5\n"
                                                            << 3 << QStringList() << Table{{T, 1008.5378}, {T, 2000.5}};
    QTest::newRow("points grouping before a decimal comma, a word first")
        << "run 1.032,608\nrun 2.000,5\n"
        << 3 << QStringList() << Table{{T, 1032.608}, {T, 2000.5}};
    QTest::newRow("points grouping whole numbers") << "08:00:00 1.234.567\n"
                                                   << 3 << QStringList() << Table{{T, 1234567}};
    QTest::newRow("words on either side") << "run 13,69 north\nwalk 12,5 south\n"
                                          << 3 << QStringList() << Table{{T, 13.69, T}, {T, 12.5, T}};
    QTest::newRow("time after the numbers, header")
        << "Temp Depth Time\n13,69 -2,5 08:00:00\n12 3,25 08:00:02\n"
        << 3 << QStringList{"Temp", "Depth", "Time"} << Table{{13.69, -2.5, T}, {12, 3.25, T}};
    QTest::newRow("decimal points, quoted words with a space, header")
        << "\"Site\" \"Temp\" \"Depth\"\n\"run north\" 13.69 -2.5\n\"rest\" 12 3.25\n"
        << 3 << QStringList{"Site", "Temp", "Depth"} << Table{{T, 13.69, -2.5}, {T, 12, 3.25}};
    // Between commas "40 192" would read as one number, but "19 -16" is two.
    QTest::newRow("numbers only") << "-162,19 -16,40 192\n" << 3 << QStringList() << Table{{-162.19, -16.4, 192}};
    // "Tag 1" and 5 between commas fits as well; the comma cuts 1,5 apart.
    QTest::newRow("a word and a decimal comma") << "Tag 1,5\nTag 2,7\n"
                                                << 3 << QStringList() << Table{{T, 1.5}, {T, 2.7}};
    // Not the space's: one column whose numbers spaces group (between
    // spaces one line would be short), and a comma file of such numbers.
    QTest::newRow("one column, numbers grouped by spaces")
        << "-3 180 156\n2 000 415\n794 004\n" << 0 << QStringList() << Table{{-3180156}, {2000415}, {794004}};
    QTest::newRow("comma file, numbers grouped by spaces")
        << "705 570,772 186,\"-2 238 339,22\"\n1 234,5 678,\"-1,5\"\n"
        << 1 << QStringList() << Table{{705570, 772186, -2238339.22}, {1234, 5678, -1.5}};
    QTest::newRow("comma file, names with spaces over numbers grouped by spaces")
        << "Depth m,Count\n1 234.5,12 000\n999.25,7\n"
        << 1 << QStringList{"Depth m", "Count"} << Table{{1234.5, 12000}, {999.25, 7}};
}

void TestDelimiterDetector::spaceSeparated()
{
    QFETCH(QString, text);
    QFETCH(int, delimiter);
    QFETCH(QStringList, names);
    QFETCH(Table, values);
    const QString path = TestSupport::WriteFile("space.txt", text.toUtf8());
    const DelimitedLayout layout = DelimiterDetector::Propose(path);
    QCOMPARE(layout.delimiter, delimiter);
    QCOMPARE(layout.names, names);
    QCOMPARE(layout.startRow, names.isEmpty() ? 0 : 1);
    DelimitedFileReader reader(path);
    const DelimitedImport::Outcome read = DelimitedImport::Read(reader, layout);
    QVERIFY2(read.data, qPrintable(read.error));
    Table got;
    for (int i = 0; i < read.data->GetItemCount(); ++i) {
        QVector<double> row;
        for (int j = 0; j < read.data->GetAttributeCount(); ++j)
            row.append(read.notes.withNumbers.at(size_t(j)) ? read.data->GetValue(i, j) : kText);
        got.append(row);
    }
    QCOMPARE(got, values);
    // Picked by hand, the delimiter derives the same names and first row.
    const DelimitedLayout picked = DelimiterDetector::Propose(path, delimiter);
    QCOMPARE(picked.names, names);
    QCOMPARE(picked.startRow, layout.startRow);
}

// Files as programs and loggers write them, read on the page's road
// (Propose, then DelimitedImport::Read): the names the page gives over the
// values of their own columns (a column of no number as kText, a missing
// sample NaN). Blanks between fields (single, in runs, aligned right and
// left, at the lines' ends, tabs among them) are one separator; a
// delimiter that ends every data line makes no column; a title differs
// from the data in kind, never in field count alone, and never lets a
// delimiter cut a decimal comma; a header one short names the columns after
// row names only over distinct ones; a first record shorter or longer than
// the rest is data; lines of missing samples at the start are data; a wide
// file is read whole.
void TestDelimiterDetector::writersLayouts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("delimiter");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<Table>("values");
    const double T = kText;
    const double N = qQNaN();
    const QStringList depthLatTemp{"Depth", "Lat", "Temp"};
    const Table depths{{-250.75, 51.1234567, 13.5}, {-251.5, 51.1234601, 13.25}};

    QTest::newRow("single blanks, a blank ending each line") << QByteArray("Depth Lat Temp\n-250.75 51.1234567 13.5 \n"
                                                                           "-251.5 51.1234601 13.25 \n")
                                                             << 3 << depthLatTemp << depths;
    QTest::newRow("runs of blanks") << QByteArray(
        "Depth Lat Temp\n-250.75  51.1234567   13.5\n-251.5  51.1234601   13.25\n")
                                    << 3 << depthLatTemp << depths;
    QTest::newRow("R print(), row names under a header one short")
        << QByteArray("     Depth      Lat  Temp\n1 -250.75 51.12346 13.50\n2 -251.50 51.12346 13.25\n"
                      "3   -9.00 51.20000  9.00\n")
        << 3 << QStringList{"Col_1", "Depth", "Lat", "Temp"}
        << Table{{1, -250.75, 51.12346, 13.5}, {2, -251.5, 51.12346, 13.25}, {3, -9, 51.2, 9}};
    QTest::newRow("R print(), decimal commas and grouped thousands")
        << QByteArray("       Depth    Temp\n1 1.082,4877  0,7096\n2   -0,0572 13,6900\n3   12,5000 -1,2500\n") << 3
        << QStringList{"Col_1", "Depth", "Temp"}
        << Table{{1, 1082.4877, 0.7096}, {2, -0.0572, 13.69}, {3, 12.5, -1.25}};
    QTest::newRow("R print(), clock times beside decimal commas")
        << QByteArray("    Depth         Time\n1 -0,0572 08:00:00.000\n2  1,0824 08:00:00.025\n") << 3
        << QStringList{"Col_1", "Depth", "Time"} << Table{{1, -0.0572, T}, {2, 1.0824, T}};
    QTest::newRow("numpy savetxt %10.4f under a commented header")
        << QByteArray("# Depth Lat Temp\n -250.7500    51.1235    13.5000\n   -1.0000     0.0000    -0.2500\n") << 3
        << depthLatTemp << Table{{-250.75, 51.1235, 13.5}, {-1, 0, -0.25}};
    QTest::newRow("pandas to_string()") << QByteArray(
        "     Depth        Lat   Temp\n0 -250.750  51.123457  13.50\n1   -9.000  51.200000   9.25\n")
                                        << 3 << QStringList{"Col_1", "Depth", "Lat", "Temp"}
                                        << Table{{0, -250.75, 51.123457, 13.5}, {1, -9, 51.2, 9.25}};
    QTest::newRow("printf %-10.4f, aligned left")
        << QByteArray("Depth     Temp      \n-250.7500 13.5000   \n"
                      "1.0000    -0.2500   \n")
        << 3 << QStringList{"Depth", "Temp"} << Table{{-250.75, 13.5}, {1, -0.25}};
    QTest::newRow("blanks at both ends, tabs among them")
        << QByteArray("\t Depth\t Temp \t\n\t-1.5 \t2\t\n  3\t\t-4.25  \n") << 3 << QStringList{"Depth", "Temp"}
        << Table{{-1.5, 2}, {3, -4.25}};
    QTest::newRow("a fixed-width logger")
        << QByteArray("12.03.2024 08:00:00.000   -0.0123    0.9981   1013.25\n"
                      "12.03.2024 08:00:00.025    0.0241   -1.0002    999.50\n")
        << 3 << QStringList() << Table{{T, T, -0.0123, 0.9981, 1013.25}, {T, T, 0.0241, -1.0002, 999.5}};
    QTest::newRow("a comma ending each line")
        << QByteArray("Depth,Lat,Temp\n-250.75,51.1234567,13.5,\n-251.5,51.1234601,13.25,\n") << 1 << depthLatTemp
        << depths;
    QTest::newRow("a semicolon ending each line, decimal commas")
        << QByteArray("Depth;Temp;\n-250,75;13,5;\n-1;2,25;\n") << 2 << QStringList{"Depth", "Temp"}
        << Table{{-250.75, 13.5}, {-1, 2.25}};
    QTest::newRow("a tab ending each line") << QByteArray("Depth\tTemp\t\n-250.75\t13.5\t\n-1\t2.25\t\n") << 0
                                            << QStringList{"Depth", "Temp"} << Table{{-250.75, 13.5}, {-1, 2.25}};
    QTest::newRow("a title over clock times and decimal commas")
        << QByteArray("Rate 40 Hz\n08:00:00 13,69\n08:00:01 -2,5\n") << 3 << QStringList()
        << Table{{T, 13.69}, {T, -2.5}};
    QTest::newRow("a dated title over words and decimal commas")
        << QByteArray("Start 12.03.2024 08:00:00\nfly -100,50\nwalk 1.032,608\n") << 3 << QStringList()
        << Table{{T, -100.5}, {T, 1032.608}};
    QTest::newRow("a header one short over repeated first fields names nothing")
        << QByteArray("behaviour value\nwalk 1.5 2\nwalk 2.5 3\n") << 3 << QStringList()
        << Table{{T, 1.5, 2}, {T, 2.5, 3}};
    QTest::newRow("a short first record")
        << QByteArray("Depth,Temp\n-250.75\n-251,13.5\n-252,13.25\n") << 1 << QStringList{"Depth", "Temp"}
        << Table{{-250.75, N}, {-251, 13.5}, {-252, 13.25}};
    QTest::newRow("a long first record, a word past the columns")
        << QByteArray("Depth,Temp\n-250.75,13.5,x\n-251,13.25\n-252,13\n") << 1 << QStringList{"Depth", "Temp"}
        << Table{{-250.75, 13.5}, {-251, 13.25}, {-252, 13}};
    QTest::newRow("quoted names keep their commas")
        << QByteArray("\"Lat, deg\",\"Lon, deg\"\n51.5,-0.12\n51.6,-0.13\n") << 1 << QStringList{"Lat, deg", "Lon, deg"}
        << Table{{51.5, -0.12}, {51.6, -0.13}};
    QTest::newRow("one column of numbers grouped by spaces under a name")
        << QByteArray("Count\n978 616\n1 234\n12 000\n") << 0 << QStringList{"Count"}
        << Table{{978616}, {1234}, {12000}};
    QTest::newRow("quoted numbers grouped by spaces between commas")
        << QByteArray("\"4.93E+04\",\"-901 590.01\"\n\"1.5E+01\",\"-2 000.5\"\n\"7\",\"12\"\n") << 1 << QStringList()
        << Table{{49300, -901590.01}, {15, -2000.5}, {7, 12}};
    QByteArray warmingUp("Depth,Temp\n");
    QByteArray warmingUpSpaces("Depth Temp\n");
    Table warm;
    for (int i = 0; i < 40; ++i) {
        warmingUp += "NA,NA\n";
        warmingUpSpaces += "NA NA\n";
        warm.append({N, N});
    }
    warmingUp += "-1.5,13.25\n-2,13\n";
    warmingUpSpaces += "-1,5 13,25\n-2 13\n";
    warm.append({-1.5, 13.25});
    warm.append({-2, 13});
    QTest::newRow("a logger warming up, commas") << warmingUp << 1 << QStringList{"Depth", "Temp"} << warm;
    QTest::newRow("a logger warming up, blanks") << warmingUpSpaces << 3 << QStringList{"Depth", "Temp"} << warm;
    // 5,000 columns of 20 rows: the names line and the first data lines are
    // far past 64 KB.
    QByteArray wide;
    QStringList wideNames;
    Table wideValues(20);
    for (int j = 0; j < 5000; ++j) {
        wideNames.append(QStringLiteral("Channel_%1").arg(j));
        wide += (j ? "," : "") + wideNames.last().toLatin1();
    }
    wide += '\n';
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 5000; ++j) {
            const double value = (i * 5000 + j) * 0.25 - 7;
            wide += (j ? "," : "") + QByteArray::number(value, 'g', 17);
            wideValues[i].append(value);
        }
        wide += '\n';
    }
    QTest::newRow("5000 columns") << wide << 1 << wideNames << wideValues;

    // Names that read as numbers, markers or dates stand in quotes over bare
    // data, as this program and R's write.csv write them: a names line. Over
    // data in quotes too, such a line is data as before.
    QTest::newRow("names of numbers in quotes") << QByteArray("\"10\",\"20\",\"40\"\n0.5,0.25,0.125\n1,2,3\n") << 1
                                                << QStringList{"10", "20", "40"}
                                                << Table{{0.5, 0.25, 0.125}, {1, 2, 3}};
    QTest::newRow("names of markers in quotes") << QByteArray("\"NA\",\"nan\"\n1,\n,2\n") << 1
                                                << QStringList{"NA", "nan"} << Table{{1, N}, {N, 2}};
    QTest::newRow("a name of a number among words, in tabs") << QByteArray("Time \t\"42\"\t\n1\t5\t\n2\t6\t\n") << 0
                                                             << QStringList{"Time", "42"} << Table{{1, 5}, {2, 6}};
    QTest::newRow("a number quoted for its comma beside bare numbers is data")
        << QByteArray("1,\"1,013.25\",7\n2,999.50,8\n") << 1 << QStringList() << Table{{1, 1013.25, 7}, {2, 999.5, 8}};
    QTest::newRow("quoted numbers over quoted numbers are data")
        << QByteArray("\"1\",\"2\"\n\"3\",\"4\"\n") << 1 << QStringList() << Table{{1, 2}, {3, 4}};
}

void TestDelimiterDetector::writersLayouts()
{
    QFETCH(QByteArray, text);
    QFETCH(int, delimiter);
    QFETCH(QStringList, names);
    QFETCH(Table, values);
    const QString path = TestSupport::WriteFile("writer.txt", text);
    const DelimitedLayout layout = DelimiterDetector::Propose(path);
    QCOMPARE(layout.delimiter, delimiter);
    QCOMPARE(layout.names, names);
    DelimitedFileReader reader(path);
    const DelimitedImport::Outcome read = DelimitedImport::Read(reader, layout);
    QVERIFY2(read.data, qPrintable(read.error));
    QVERIFY2(read.warnings.isEmpty(), qPrintable(read.warnings.join('|')));
    const QString differs = TableDiffers(read, values, names);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    // Picked by hand, the delimiter derives the same names and first row,
    // and so does the start row (as the page reads the file).
    const DelimitedLayout picked = DelimiterDetector::Propose(path, delimiter);
    QCOMPARE(picked.names, names);
    QCOMPARE(picked.startRow, layout.startRow);
    QCOMPARE(DelimiterDetector::Propose(path, delimiter, layout.startRow).names, names);
}

// Columns aligned with blanks, as fixed-width loggers, printf widths and R's
// print() write them, read on the page's road: a field belongs to the column
// under whose place it stands, so a blank at a column's place (a sensor
// dropout in a middle column, a magnetometer on one line in five) is a
// missing sample there, told under that column's name, never the next
// column's value moved left; so are the places of a line that ends early.
// Fields between single spaces keep each space a separator, and a
// names line that ends in a blank over runs of blanks names the columns the
// values stand in.
namespace {

// A fixed-width line: each value right-aligned in its width; an empty text
// leaves the place blank; blanks at the line's end go, as loggers write.
QByteArray Aligned(const QStringList& values, const QVector<int>& widths)
{
    QString line;
    for (int j = 0; j < values.size(); ++j)
        line += values.at(j).rightJustified(widths.at(j));
    while (line.endsWith(' '))
        line.chop(1);
    return line.toUtf8() + '\n';
}

QString Number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

void TestDelimiterDetector::alignedColumnsReadByPlace_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<Table>("values");
    QTest::addColumn<QString>("note"); // under the preview; empty: none
    const double T = kText;
    const double N = qQNaN();

    // A magnetometer blank on one line in five (500 of 2,500), before the
    // depth.
    {
        const QVector<int> widths{8, 10, 10, 8};
        QByteArray text = Aligned({"Time", "Mag_X", "Depth", "Temp"}, widths);
        Table values;
        for (int i = 0; i < 2500; ++i) {
            const bool mag = i % 5 != 0;
            const double time = i * 0.025;
            const double magX = 0.25 * (i % 17) - 2;
            const double depth = -(i % 301) * 0.5;
            const double temp = 13 + (i % 9) * 0.125;
            const QStringList fields{Number(time, 3), mag ? Number(magX, 2) : QString(), Number(depth, 2),
                                     Number(temp, 3)};
            text += Aligned(fields, widths);
            values.append({fields.at(0).toDouble(), mag ? fields.at(1).toDouble() : N, fields.at(2).toDouble(),
                           fields.at(3).toDouble()});
        }
        QTest::newRow("a magnetometer on one line in five")
            << text << QStringList{"Time", "Mag_X", "Depth", "Temp"} << values
            << "Empty fields in columns of numbers are missing samples, read as no value: column 2 (Mag_X): 500 "
               "fields, first on line 2.";
    }
    // A pressure sensor's dropout on 30 lines: depth and pressure blank in
    // the middle of lines of a date, a time, temperature and light.
    {
        const QVector<int> widths{10, 14, 9, 10, 7, 7};
        QByteArray text = Aligned({"Date", "Time", "Depth", "Pressure", "Temp", "Light"}, widths);
        Table values;
        for (int i = 0; i < 400; ++i) {
            const bool dropout = i >= 200 && i < 230;
            const QString time = QStringLiteral("08:%1:%2.%3")
                                     .arg(i / 2400, 2, 10, QChar('0'))
                                     .arg(i / 40 % 60, 2, 10, QChar('0'))
                                     .arg(i % 40 * 25, 3, 10, QChar('0'));
            const double depth = -12.5 - (i % 23) * 0.25;
            const double pressure = 1013.25 + (i % 23) * 25.5;
            const double temp = 12.5 + (i % 5) * 0.5;
            const double light = 100 + i % 7;
            text += Aligned({"2024-03-12", time, dropout ? QString() : Number(depth, 2),
                             dropout ? QString() : Number(pressure, 2), Number(temp, 2), Number(light, 0)},
                            widths);
            values.append({T, T, dropout ? N : depth, dropout ? N : pressure, temp, light});
        }
        QTest::newRow("a dropout in middle columns on 30 lines, dates and times")
            << text << QStringList{"Date", "Time", "Depth", "Pressure", "Temp", "Light"} << values
            << "Empty fields in columns of numbers are missing samples, read as no value: column 3 (Depth): 30 "
               "fields, first on line 202; column 4 (Pressure): 30 fields, first on line 202.\n"
               "Columns that hold no number (dates, times, text) are left out on Finish: column 1 (Date), "
               "column 2 (Time).";
    }
    // Blanks in the middle and at the end of lines, no names line.
    {
        const QVector<int> widths{7, 9, 9, 9};
        QByteArray text;
        Table values;
        for (int i = 0; i < 60; ++i) {
            const bool second = i % 4 != 1;
            const bool last = i % 3 != 2;
            const double a = i;
            const double b = -1.5 * i;
            const double c = 0.125 * i;
            const double d = 1000 + i;
            text += Aligned({Number(a, 0), second ? Number(b, 2) : QString(), Number(c, 3),
                             last ? Number(d, 1) : QString()},
                            widths);
            values.append({a, second ? b : N, c, last ? d : N});
        }
        QTest::newRow("blanks in middle and last columns, no names")
            << text << QStringList() << values
            << "Empty fields in columns of numbers are missing samples, read as no value: column 2 (Col_2): 15 "
               "fields, first on line 2; column 4 (Col_4): 20 fields, first on line 3.";
    }
    // A behaviour column left blank where nothing was seen: the depth
    // stays under its name.
    QTest::newRow("a column of words blank on some lines")
        << QByteArray("Time  Behaviour   Depth\n"
                      "0.00  walk        -1.50\n"
                      "0.25              -1.75\n"
                      "0.50  dive        -2.00\n"
                      "0.75  dive        -2.25\n"
                      "1.00              -2.50\n"
                      "1.25  rest        -2.75\n")
        << QStringList{"Time", "Behaviour", "Depth"}
        << Table{{0, T, -1.5}, {0.25, T, -1.75}, {0.5, T, -2}, {0.75, T, -2.25}, {1, T, -2.5}, {1.25, T, -2.75}}
        << "Columns that hold no number (dates, times, text) are left out on Finish: column 2 (Behaviour).";
    // A names line ending in a blank over data with one double space: three
    // columns, each under its name.
    QTest::newRow("names ending in a blank over one double space")
        << QByteArray("Depth Lat Temp \n-250.75  51.1234567 13.5\n-251.5  51.1234601 13.25\n")
        << QStringList{"Depth", "Lat", "Temp"} << Table{{-250.75, 51.1234567, 13.5}, {-251.5, 51.1234601, 13.25}}
        << QString();
    // Between single spaces each space separates, as pandas writes a gap.
    QTest::newRow("single spaces with gaps stay single")
        << QByteArray("Depth Lat Temp\n-250.75  13.5\n-251.5 51.1234601 13.25\n -9 \n")
        << QStringList{"Depth", "Lat", "Temp"} << Table{{-250.75, N, 13.5}, {-251.5, 51.1234601, 13.25}, {N, -9, N}}
        << "Empty fields in columns of numbers are missing samples, read as no value: column 1 (Depth): 1 field, "
           "first on line 4; column 2 (Lat): 1 field, first on line 2; column 3 (Temp): 1 field, first on line 4.";
    QTest::newRow("single spaces, a named column empty on every line")
        << QByteArray("Depth Lat Temp\n-250.75  13.5\n-251.5  13.25\n")
        << QStringList{"Depth", "Lat", "Temp"} << Table{{-250.75, N, 13.5}, {-251.5, N, 13.25}}
        << "Empty fields in columns of numbers are missing samples, read as no value: column 2 (Lat): 2 fields, "
           "first on line 2.";
}

void TestDelimiterDetector::alignedColumnsReadByPlace()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, names);
    QFETCH(Table, values);
    QFETCH(QString, note);
    const QString path = TestSupport::WriteFile("aligned.txt", text);
    const DelimitedLayout layout = DelimiterDetector::Propose(path);
    QCOMPARE(layout.delimiter, 3);
    QCOMPARE(layout.names, names);
    // The page's block and piece borders fall anywhere: read in small
    // blocks on several threads, as one.
    for (const int blockBytes : {0, 97}) {
        DelimitedFileReader reader(path);
        reader.SetBlockBytes(blockBytes);
        reader.SetThreadCount(blockBytes ? 3 : 0);
        const DelimitedImport::Outcome read = DelimitedImport::Read(reader, layout);
        QVERIFY2(read.data, qPrintable(read.error));
        QVERIFY2(read.warnings.isEmpty(), qPrintable(read.warnings.join('|')));
        const QString differs = TableDiffers(read, values, names);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        QStringList shown = names;
        for (int j = shown.size(); j < values.first().size(); ++j)
            shown.append(QStringLiteral("Col_%1").arg(j + 1));
        QCOMPARE(DelimitedImport::NotesText(read.notes, shown, QStringLiteral("Finish")), note);
    }
    // Picked by hand, the delimiter derives the same names and places.
    const DelimitedLayout picked = DelimiterDetector::Propose(path, 3);
    QCOMPARE(picked.names, names);
    QCOMPARE(picked.places.size(), layout.places.size());
}

// What no delimiter gets past is told as itself, by the proposal (the note a
// page shows when the file is picked) and by the import, which then never
// reads the file: no text, too many columns, a first line too long. A first
// line past the sample but within the bound is no fault.
void TestDelimiterDetector::firstBytesAreRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("columns"); // of the set read where nothing is refused
    const QString notText = DelimitedImport::NotTextText();
    QTest::newRow("PNG") << QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000004") << notText << 0;
    // An archive whose bytes hold commas: once "the lines hold commas".
    QTest::newRow("ZIP") << QByteArray("PK\x03\x04\x14\x00\x08\x00,1,2\n3,4\n", 18) << notText << 0;
    QTest::newRow("NUL bytes") << QByteArray(4096, '\0') << notText << 0;
    QTest::newRow("a control byte in the third line") << QByteArray("1,2\n3,4\n5\x02,6\n") << notText << 0;

    QByteArray wideHeader;
    for (int j = 0; j <= DelimitedFileReader::kMaxColumns; ++j)
        wideHeader += "Column_" + QByteArray::number(j) + '\t';
    wideHeader.chop(1);
    QVERIFY(wideHeader.size() > 64 * 1024);
    QByteArray wideRow;
    for (int j = 0; j <= DelimitedFileReader::kMaxColumns; ++j)
        wideRow += "1\t";
    wideRow.chop(1);
    QTest::newRow("10001 columns, the header filling the sample")
        << wideHeader + '\n' + wideRow + '\n' << DelimitedFileReader::TooManyColumnsText() << 0;
    QTest::newRow("10001 columns in the sample") << wideRow + '\n' + wideRow + '\n'
                                                 << DelimitedFileReader::TooManyColumnsText() << 0;
    QTest::newRow("a first line of 2 MB") << QByteArray(2 * 1024 * 1024, '7') + "\n1\n"
                                          << DelimitedImport::LineTooLongText() << 0;

    QByteArray within;
    for (int j = 0; j < DelimitedFileReader::kMaxColumns; ++j)
        within += "1.0625\t";
    within.chop(1);
    QVERIFY(within.size() > 64 * 1024);
    QTest::newRow("10000 columns past the sample")
        << within + '\n' + within + '\n' << QString() << DelimitedFileReader::kMaxColumns;
}

void TestDelimiterDetector::firstBytesAreRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, refusal);
    QFETCH(int, columns);
    const QString path = TestSupport::WriteFile("first-bytes.txt", content);
    // Proposed for the file, then for the tab picked by hand.
    for (int delimiter : {-1, 0}) {
        const DelimitedLayout layout = DelimiterDetector::Propose(path, delimiter);
        QCOMPARE(DelimitedImport::FaultText(layout), refusal);
        if (!refusal.isEmpty())
            QCOMPARE(DelimitedImport::ProposalNote(layout, delimiter >= 0), refusal);
    }
    DelimitedFileReader reader(path);
    const DelimitedImport::Outcome outcome = DelimitedImport::Read(reader, DelimiterDetector::Propose(path, 0, 0));
    QCOMPARE(outcome.error, refusal);
    QCOMPARE(outcome.data != nullptr, refusal.isEmpty());
    if (outcome.data) {
        QCOMPARE(outcome.data->GetAttributeCount(), columns);
        QCOMPARE(outcome.data->GetItemCount(), 2);
        QCOMPARE(outcome.data->GetItem(1)->GetValue(columns - 1), 1.0625);
    }
}

// Text that a program wrote in UTF-16 or UTF-32 without a byte order mark
// is read as such, names and numbers alike, by the proposal and the reader.
void TestDelimiterDetector::wideTextWithoutMarkIsRead_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("encodingName");
    QTest::newRow("UTF-16LE") << "UTF-16LE" << "UTF-16";
    QTest::newRow("UTF-16BE") << "UTF-16BE" << "UTF-16";
    QTest::newRow("UTF-32LE") << "UTF-32LE" << "UTF-32";
}

void TestDelimiterDetector::wideTextWithoutMarkIsRead()
{
    QFETCH(QString, codec);
    QFETCH(QString, encodingName);
    QString text = QString::fromUtf8("Temp \xc2\xb0" "C\tDepth\r\n");
    for (int i = 0; i < 900; ++i)
        text += QString("%1\t%2\r\n").arg(20 + i * 0.25).arg(-i);
    QTextCodec* wide = QTextCodec::codecForName(codec.toLatin1());
    QVERIFY(wide);
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QByteArray bytes = wide->fromUnicode(text.constData(), text.size(), &state);
    QVERIFY(!bytes.startsWith("\xff\xfe") && !bytes.startsWith("\xfe\xff"));
    const QString path = TestSupport::WriteFile("wide.txt", bytes);

    const DelimitedLayout layout = DelimiterDetector::Propose(path);
    QVERIFY(DelimitedImport::FaultText(layout).isEmpty());
    QCOMPARE(layout.encodingName, encodingName);
    QCOMPARE(layout.delimiter, 0);
    QCOMPARE(layout.startRow, 1);
    QCOMPARE(layout.names, QStringList({QString::fromUtf8("Temp \xc2\xb0" "C"), "Depth"}));
    DelimitedFileReader reader(path);
    reader.SetBlockBytes(7); // borders fall inside characters
    const DelimitedImport::Outcome outcome = DelimitedImport::Read(reader, layout);
    QVERIFY2(outcome.data, qPrintable(outcome.error));
    QCOMPARE(outcome.data->GetItemCount(), 900);
    QCOMPARE(outcome.data->GetAttributeCount(), 2);
    QCOMPARE(outcome.data->GetItem(0)->GetValue(0), 20.0);
    QCOMPARE(outcome.data->GetItem(899)->GetValue(0), 20 + 899 * 0.25);
    QCOMPARE(outcome.data->GetItem(899)->GetValue(1), -899.0);
}

// Files in every convention (delimiter x decimal mark x grouping x quoting x
// header), some with columns of words, dates or clock times on either side
// of the numbers (as R's write.table writes a data frame), read on the
// page's road (Propose, then DelimitedImport::Read): where one reading fits
// every field, it is the one read, names included; where more fit, one of
// them is read or the file is refused.
void TestDelimiterDetector::generatedConventions()
{
    const char delimiters[] = {'\t', ',', ';', ' '};
    const QString groups[] = {QString(), ".", ",", " ", QString(QChar(0xA0)), "'"};
    const QStringList words{"north", "south", "rest", "run north", "Walk", "dive"};
    std::mt19937 random(42);
    int cases = 0;
    int ambiguous = 0;
    int withText = 0;
    for (int k = 0; k < 700; ++k) {
        Convention c{delimiters[random() % 4], random() % 2 ? ',' : '.', groups[random() % 6], int(random() % 4),
                     int(random() % 3)};
        if (c.group == QString(c.decimal) || (c.delimiter == ' ' && c.group == " "))
            continue;
        const int columns = 1 + int(random() % 4);
        const int rows = 3 + int(random() % 6);
        // Columns of text (0 numbers; 1 words, 2 dates, 3 clock times) in
        // every other file, before, between or after the numbers.
        QVector<int> kinds(columns, 0);
        if (k % 2) {
            const int texts = 1 + int(random() % 2);
            for (int t = 0; t < texts; ++t)
                kinds.insert(int(random() % (kinds.size() + 1)), 1 + int(random() % 3));
        }
        QVector<int> decimals;
        QVector<qint64> scale;
        for (int j = 0; j < kinds.size(); ++j) {
            decimals.append(int(random() % 5));
            scale.append(qint64(1) << (random() % 34)); // up to a million and more
        }
        QStringList lines;
        QStringList names;
        for (int j = 0; j < kinds.size(); ++j)
            names.append(QStringList{"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta"}.at(j));
        auto cell = [&](const QString& text, bool isText) {
            const bool quote = c.quoting == 2 || (c.quoting == 3 && isText)
                               || (c.quoting == 1 && text.contains(QLatin1Char(c.delimiter)));
            return quote ? QLatin1Char('"') + text + QLatin1Char('"') : text;
        };
        Table expected;
        QStringList data;
        bool unquotedDelimiter = false;
        for (int i = 0; i < rows; ++i) {
            QStringList fields;
            QVector<double> row;
            for (int j = 0; j < kinds.size(); ++j) {
                QString text;
                switch (kinds[j]) {
                case 1: text = words.at(int(random() % words.size())); break;
                case 2: text = QDate(2024, 3, 1).addDays(i).toString(j % 2 ? "dd.MM.yyyy" : "yyyy-MM-dd"); break;
                case 3: text = QTime(8, 0).addSecs(2 * i).toString(j % 2 ? "HH:mm:ss" : "HH:mm:ss.zzz"); break;
                default: {
                    const qint64 value =
                        qint64(random() % std::max<qint64>(1, scale[j] * 10000)) * (random() % 3 ? 1 : -1);
                    text = Written(value, decimals[j], c);
                    row.append(Written(value, decimals[j], Convention{'\t', '.', QString(), 0, 0}).toDouble());
                }
                }
                if (kinds[j] != 0)
                    row.append(kText);
                fields.append(cell(text, kinds[j] != 0));
                unquotedDelimiter =
                    unquotedDelimiter || (!fields.last().startsWith('"') && text.contains(QLatin1Char(c.delimiter)));
            }
            data.append(fields.join(QLatin1Char(c.delimiter)));
            expected.append(row);
        }
        if (unquotedDelimiter)
            continue; // no program writes that
        if (c.header == 2)
            lines.append(QStringLiteral("Logger export"));
        if (c.header >= 1) {
            QStringList header;
            for (const QString& name : names)
                header.append(cell(name, true));
            lines.append(header.join(QLatin1Char(c.delimiter)));
        }
        lines += data;
        ++cases;
        withText += kinds.contains(0) && kinds.count(0) < kinds.size() ? 1 : 0;

        // Every reading that fits every field, and what it reads.
        std::set<std::vector<double>> readings;
        auto flat = [](const Table& t) {
            std::vector<double> v;
            for (const QVector<double>& row : t) {
                v.push_back(row.size());
                v.insert(v.end(), row.begin(), row.end());
            }
            return v;
        };
        for (int d = 0; d < DelimiterDetector::kDelimiters; ++d) {
            for (const QChar decimal : {QLatin1Char('.'), QLatin1Char(',')}) {
                for (const QString& group : groups) {
                    Table table;
                    if (group != QString(decimal) && ReadStrictly(data, d, decimal, group, &table))
                        readings.insert(flat(table));
                }
            }
        }
        QVERIFY(readings.count(flat(expected)) == 1);
        const QString path = TestSupport::WriteFile("convention.txt", (lines.join('\n') + '\n').toUtf8());
        const DelimitedLayout layout = DelimiterDetector::Propose(path);
        DelimitedFileReader reader(path);
        const DelimitedImport::Outcome read = DelimitedImport::Read(reader, layout);
        Table got;
        for (int i = 0; read.data && i < read.data->GetItemCount(); ++i) {
            QVector<double> row;
            for (int j = 0; j < read.data->GetAttributeCount(); ++j)
                row.append(read.notes.withNumbers.at(size_t(j)) ? read.data->GetValue(i, j) : kText);
            got.append(row);
        }
        const QString what = QStringLiteral("%1\nproposed delimiter %2, start %3; %4")
                                 .arg(lines.join('\n'))
                                 .arg(layout.delimiter)
                                 .arg(layout.startRow)
                                 .arg(read.error);
        if (readings.size() > 1) {
            ++ambiguous;
            QVERIFY2(!read.data || readings.count(flat(got)) == 1, qPrintable(what));
            continue;
        }
        QVERIFY2(read.data, qPrintable(what));
        QVERIFY2(got == expected, qPrintable(what));
        QCOMPARE(layout.startRow, c.header);
        QCOMPARE(layout.names, c.header ? names : QStringList());
    }
    // The table holds both kinds of file, and files with text beside numbers.
    QVERIFY(cases > 350);
    QVERIFY(withText > 150);
    QVERIFY2(ambiguous > 5 && ambiguous < cases / 2,
             qPrintable(QStringLiteral("%1 of %2 ambiguous").arg(ambiguous).arg(cases)));
}

// Files as R, pandas, numpy, Octave, gnuplot and loggers write them, and the
// layouts of gaps that readers have misread (gaps between single spaces,
// sparse last columns, markers and error cells in the first rows, footers,
// a text with a line break, a units line, titles with numbers, a logger
// warming up, R's date-times without quotes), read on the page's road: every
// named column of numbers under its name (or "#k" by its place), with every
// value and every gap, and no row added or lost. tests/fixtures/reading/
// expect.jsonl lists what each holds; "refusal" files fit no one reading.
void TestDelimiterDetector::writersFilesReadAsWritten_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QJsonObject>("expect");
    QTest::addColumn<bool>("refusal");
    QFile list(TestSupport::Fixture("reading/expect.jsonl"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    for (const QByteArray& line : list.readAll().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        const QString file = entry.value("file").toString();
        QTest::newRow(qPrintable(file)) << file << entry.value("expect").toObject() << entry.value("refusal").toBool();
    }
}

void TestDelimiterDetector::writersFilesReadAsWritten()
{
    QFETCH(QString, file);
    QFETCH(QJsonObject, expect);
    QFETCH(bool, refusal);
    const QString path = TestSupport::Fixture("reading/" + file);
    const DelimitedLayout layout = DelimiterDetector::Propose(path);
    DelimitedFileReader reader(path);
    const DelimitedImport::Outcome read = DelimitedImport::Read(reader, layout);
    if (refusal) {
        QVERIFY(!read.data);
        QVERIFY2(read.error.contains("fields"), qPrintable(read.error));
        return;
    }
    QVERIFY2(read.data, qPrintable(read.error));
    const DataSet& data = *read.data;
    const QStringList names = layout.names.size() == data.GetAttributeCount() ? layout.names : QStringList();
    for (auto column = expect.begin(); column != expect.end(); ++column) {
        const QString key = column.key();
        const int at = key.startsWith('#') ? key.mid(1).toInt() : names.indexOf(key);
        QVERIFY2(at >= 0 && at < data.GetAttributeCount() && (key.startsWith('#') || names.count(key) == 1),
                 qPrintable(key + " not among " + names.join(", ")));
        const QJsonArray values = column.value().toArray();
        QCOMPARE(data.GetItemCount(), values.size());
        for (int i = 0; i < values.size(); ++i) {
            const double got = data.GetValue(i, at);
            const bool same = values.at(i).isNull() ? std::isnan(got) : got == values.at(i).toDouble();
            QVERIFY2(same, qPrintable(QString("%1 row %2: %3, wrote %4")
                                          .arg(key)
                                          .arg(i)
                                          .arg(got, 0, 'g', 17)
                                          .arg(values.at(i).isNull() ? QString("no value")
                                                                     : QString::number(values.at(i).toDouble(), 'g', 17))));
        }
    }
}

// The decision reads lines through the whole file, not its first lines
// alone: a GPS fix every 2,400 lines of a 40 Hz logger (none in the first
// lines), and a table printed in two blocks of columns, which no reading
// fits.
void TestDelimiterDetector::wholeFileDecides()
{
    QByteArray sparse = "Acc_X,Acc_Y,GPS_Latitude,GPS_Longitude\n";
    const int rows = 60000;
    for (int i = 0; i < rows; ++i) {
        sparse += QByteArray::number(i % 7 * 0.125) + ',' + QByteArray::number(-i % 5 * 0.25) + ',';
        sparse += i % 2400 == 1999 ? QByteArray::number(51.1 + i * 1e-6, 'f', 6) + ',' + "-4.25\n" : ",\n";
    }
    const QString path = TestSupport::WriteFile("sparse-gps.csv", sparse);
    const DelimitedLayout layout = DelimiterDetector::Propose(path);
    QCOMPARE(layout.names, (QStringList{"Acc_X", "Acc_Y", "GPS_Latitude", "GPS_Longitude"}));
    QVERIFY(!layout.trailingDelimiter);
    DelimitedFileReader reader(path);
    const DelimitedImport::Outcome read = DelimitedImport::Read(reader, layout);
    QVERIFY2(read.data, qPrintable(read.error));
    QCOMPARE(read.data->GetItemCount(), rows);
    QVERIFY(read.warnings.isEmpty());
    for (const int i : {0, 1999, 2000, 4399, rows - 1}) {
        QCOMPARE(read.data->GetValue(i, 0), i % 7 * 0.125);
        if (i % 2400 == 1999)
            QCOMPARE(read.data->GetValue(i, 3), -4.25);
        else
            QVERIFY(std::isnan(read.data->GetValue(i, 2)));
    }

    // R's print() of a wide frame, wrapped: the second block's lines are
    // shorter and under other names.
    QByteArray wrapped = "     Depth   Temp      Lat\n";
    for (int i = 1; i <= 3000; ++i)
        wrapped += QByteArray::number(i).leftJustified(5) + "-250.75  13.50 51.12345\n";
    wrapped += "    Count\n";
    for (int i = 1; i <= 3000; ++i)
        wrapped += QByteArray::number(i).leftJustified(5) + "100\n";
    const DelimitedLayout blocks = DelimiterDetector::Propose(TestSupport::WriteFile("wrapped.txt", wrapped));
    QCOMPARE(blocks.fault, DelimitedLayout::Fault::kNoReading);
    QVERIFY(DelimitedImport::FaultText(blocks).startsWith(DelimitedFileReader::MismatchesText()));
}


// What a logger or a writer leaves at the edges of its data: NUL bytes an
// SD card holds after the last line, a quote opened in the first data line
// that never closes. Every data line is a row with its values under the
// names of the names line; `quoted` is the column whose first field holds
// the stray quote (its value there is no concern of the test), -1 for none.
void TestDelimiterDetector::edgesOfTheDataReadAsWritten_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("quoted");
    QTest::addColumn<int>("rows");

    auto lines = [](int rows, const QByteArray& firstField) {
        QByteArray text;
        for (int i = 0; i < rows; ++i) {
            text += (i == 0 ? firstField : QByteArray::number(i * 0.5)) + ',' + QByteArray::number(i % 7) + ','
                    + QByteArray::number(5.5 + i) + '\n';
        }
        return text;
    };
    const QStringList names{"Depth", "Temp", "Light"};
    QTest::newRow("NUL bytes after the last line")
        << "Depth,Temp,Light\n" + lines(20, "0") + QByteArray(512, '\0') << names << -1 << 20;
    QTest::newRow("a quote open in line 2 before a number")
        << "Depth,Temp,Light\n" + lines(100, "\"0") << names << 0 << 100;
    QByteArray dated = "Time,Depth,Temp,Light\n";
    const QByteArray body = lines(100, "0");
    int i = 0;
    for (const QByteArray& line : body.split('\n')) {
        if (line.isEmpty())
            continue;
        dated += (i == 0 ? QByteArray("\"") : QByteArray()) + "10:00:" + QByteArray::number(10 + i % 50) + ','
                 + line + '\n';
        ++i;
    }
    QTest::newRow("a quote open in line 2 before a time")
        << dated << QStringList{"Time", "Depth", "Temp", "Light"} << 0 << 100;
}

void TestDelimiterDetector::edgesOfTheDataReadAsWritten()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    QFETCH(int, quoted);
    QFETCH(int, rows);
    const QString path = TestSupport::WriteFile("edges.csv", file);
    const DelimitedLayout layout = DelimiterDetector::Propose(path);
    QCOMPARE(layout.fault, DelimitedLayout::Fault::kNone);
    QCOMPARE(layout.names, names);
    DelimitedFileReader reader(path);
    const DelimitedImport::Outcome read = DelimitedImport::Read(reader, layout);
    QVERIFY2(read.data, qPrintable(read.error));
    QCOMPARE(read.data->GetItemCount(), rows);
    const int depth = names.indexOf("Depth");
    for (int r = 0; r < rows; ++r) {
        const double expected[] = {r * 0.5, double(r % 7), 5.5 + r};
        for (int c = 0; c < 3; ++c) {
            if (r == 0 && depth + c == quoted)
                continue;
            QCOMPARE(read.data->GetValue(r, depth + c), expected[c]);
        }
    }
}

namespace {

// A logger still writing its file: on the read's first step it finishes
// the line it had begun and writes another.
class AppendOnStart : public ProgressReporter
{
public:
    AppendOnStart(const QString& path, const QByteArray& more)
        : m_Path(path)
        , m_More(more)
    {
    }
    void Start(const QString&, qint64) override
    {
        if (m_More.isEmpty())
            return;
        QFile file(m_Path);
        QVERIFY(file.open(QIODevice::Append));
        file.write(m_More);
        m_More.clear();
    }
    void Update(qint64) override {}
    void Finish() override {}

private:
    QString m_Path;
    QByteArray m_More;
};

} // namespace

// A file read while its logger appends: what the file held when the read
// began, without the line it was still writing (Temp 99 of a later
// 99.999), told; the same file unchanged reads its last line without a line
// end as a row.
void TestDelimiterDetector::fileGrowingWhileReadIsReadAsItWas()
{
    QByteArray text = "Depth,Temp\n";
    for (int i = 0; i < 50; ++i)
        text += QByteArray::number(i * 0.25) + ',' + QByteArray::number(10 + i) + '\n';
    text += "12.5,99";
    for (const bool grows : {true, false}) {
        const QString path = TestSupport::WriteFile(grows ? "growing.csv" : "still.csv", text);
        const DelimitedLayout layout = DelimiterDetector::Propose(path);
        QCOMPARE(layout.names, (QStringList{"Depth", "Temp"}));
        AppendOnStart logger(path, grows ? QByteArray(".999\n12.75,100\n") : QByteArray());
        DelimitedFileReader reader(path);
        reader.SetProgressReporter(&logger);
        const DelimitedImport::Outcome read = DelimitedImport::Read(reader, layout);
        QVERIFY2(read.data, qPrintable(read.error));
        QCOMPARE(read.data->GetItemCount(), grows ? 50 : 51);
        QCOMPARE(read.data->GetValue(49, 1), 59.0);
        QCOMPARE(read.notes.unfinishedLine, grows);
        const QString notes = DelimitedImport::NotesText(read.notes, layout.names, "Finish");
        QCOMPARE(notes.contains("The file grew while it was read"), grows);
        if (!grows)
            QCOMPARE(read.data->GetValue(50, 1), 99.0);
    }
}

// Lines around the data that hold no sample: titles above the names line
// (whatever they hold), totals below the data, and a column of words whose
// gaps are written "NaN", which is a column of words, not numbers. Every
// row is read with its values; the lines left out are told by number.
void TestDelimiterDetector::linesAroundTheDataAreNoRows_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<double>>("depths"); // the column named "Depth"
    QTest::addColumn<QString>("leftOut");        // the lines told, "" for none
    QTest::addColumn<QVector<bool>>("withNumbers");

    QTest::newRow("a total line at the end")
        << QByteArray("Depth,Temp\n0.5,1\n1,2\nTotal rows,2\n") << QStringList{"Depth", "Temp"}
        << QVector<double>{0.5, 1} << QString("line 4") << QVector<bool>{true, true};
    QTest::newRow("two total lines after a blank line")
        << QByteArray("Depth,Temp\n0.5,1\n1,2\n1.5,3\n\nTotal rows,3\nMean depth,1\n\n")
        << QStringList{"Depth", "Temp"} << QVector<double>{0.5, 1, 1.5} << QString("lines 6, 7")
        << QVector<bool>{true, true};
    QTest::newRow("a total under a date column")
        << QByteArray("Date,Depth\n2024-01-01,1\n2024-01-02,2\nTotal,3\n") << QStringList{"Date", "Depth"}
        << QVector<double>{1, 2} << QString("line 4") << QVector<bool>{false, true};
    QTest::newRow("numpy's header and footer comments")
        << QByteArray("# Depth,Temp\n0,0\n0.5,1\n1,2\n# 3 rows written\n") << QStringList{"Depth", "Temp"}
        << QVector<double>{0, 0.5, 1} << QString("line 5") << QVector<bool>{true, true};
    QByteArray titled = "Tag 17\nBehaviour Depth\n";
    for (int i = 0; i < 30; ++i)
        titled += QByteArray(i % 2 ? "rest " : "swim ") + QByteArray::number(i * 0.5) + '\n';
    QVector<double> depths;
    for (int i = 0; i < 30; ++i)
        depths.append(i * 0.5);
    QTest::newRow("a title with a number over the names")
        << titled << QStringList{"Behaviour", "Depth"} << depths << QString() << QVector<bool>{false, true};
    QByteArray coded = "Time,Behaviour,Depth\n";
    for (int i = 0; i < 30; ++i)
        coded += QByteArray::number(i * 0.025) + ',' + (i % 3 ? QByteArray("NaN") : QByteArray("dive")) + ','
                 + QByteArray::number(i * 0.5) + '\n';
    QTest::newRow("behaviour codes with NaN for their gaps")
        << coded << QStringList{"Time", "Behaviour", "Depth"} << depths << QString() << QVector<bool>{true, false, true};
}

void TestDelimiterDetector::linesAroundTheDataAreNoRows()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    QFETCH(QVector<double>, depths);
    QFETCH(QString, leftOut);
    QFETCH(QVector<bool>, withNumbers);
    const QString path = TestSupport::WriteFile("around.csv", file);
    const DelimitedLayout layout = DelimiterDetector::Propose(path);
    QCOMPARE(layout.fault, DelimitedLayout::Fault::kNone);
    QCOMPARE(layout.names, names);
    DelimitedFileReader reader(path);
    const DelimitedImport::Outcome read = DelimitedImport::Read(reader, layout);
    QVERIFY2(read.data, qPrintable(read.error));
    QCOMPARE(read.data->GetItemCount(), depths.size());
    const int depth = names.indexOf("Depth");
    for (int r = 0; r < depths.size(); ++r)
        QCOMPARE(read.data->GetValue(r, depth), depths[r]);
    QCOMPARE(QVector<bool>(read.notes.withNumbers.begin(), read.notes.withNumbers.end()), withNumbers);
    const QString notes = DelimitedImport::NotesText(read.notes, names, "Finish");
    if (leftOut.isEmpty())
        QCOMPARE(read.notes.leftOut.count, qint64(0));
    else
        QVERIFY2(notes.contains("are left out: " + leftOut + "."), qPrintable(notes));
}

// A tag's firmware writes only the fields it has under a names line that
// names them all: the fast ones on most lines, its 1 Hz fields once a
// second, its GPS fields (after two empty ones) on a fix line. pandas and
// R write the same table with every field, the gaps empty or "NA". Read on
// the page's road, every line is a row, every name stands over its own
// values and every absent field is a missing sample.
struct LoggerTable
{
    QStringList names;
    QVector<QVector<double>> rows; // NaN: no value
    QByteArray file;
};

// fixEvery: a fix every so many lines, from line fixFrom on; style: 0 the
// firmware's short lines, 1 every field with empty gaps (pandas), 2 with NA
// (R).
LoggerTable LoggerFile(char delimiter, bool decimalComma, bool trailing, bool keyValues, bool dateTime, int rows,
                       int fixFrom, int fixEvery, int style, bool keepRows = true)
{
    LoggerTable t;
    t.names = QStringList{"t", "ax", "ay", "az", "depth", "temp", "lat", "lon"};
    QStringList header = t.names;
    if (dateTime)
        header = QStringList{"Date", "Time"} + header;
    const QByteArray d(1, delimiter);
    auto number = [&](double v, int decimals) {
        QByteArray text = QByteArray::number(v, 'f', decimals);
        return decimalComma ? text.replace('.', ',') : text;
    };
    if (keyValues)
        t.file += "serial=T1207\nrate=40 Hz\nfirmware=2.14\nstart=2024-03-01 10:00:00\n\n";
    t.file += header.join(QString(QChar(delimiter))).toUtf8() + (trailing ? d : QByteArray()) + "\n";
    const double nan = qQNaN();
    for (int i = 0; i < rows; ++i) {
        const double time = i * 0.025;
        QVector<double> row{time, (i % 7) * 0.125 - 0.5, (i % 5) * -0.25, 1.0 - (i % 3) * 0.0625, nan, nan, nan, nan};
        const bool second = i % 40 == 0;
        const bool fix = i >= fixFrom && (i - fixFrom) % fixEvery == 0;
        if (second) {
            row[4] = -12.5 - (i / 40) % 50 * 0.5;
            row[5] = 14.25 + (i / 40) % 8 * 0.125;
        }
        if (fix) {
            row[6] = 51.123456 + i * 1e-6;
            row[7] = -4.5 - i * 1e-6;
        }
        QList<QByteArray> fields;
        if (dateTime) {
            fields << "2024-03-01"
                   << QByteArray("10:") + QByteArray::number(i / 2400 % 60).rightJustified(2, '0') + ':'
                              + number(i % 2400 * 0.025, 3).rightJustified(6, '0');
        }
        fields << number(row[0], 3) << number(row[1], 3) << number(row[2], 2) << number(row[3], 4);
        int last = 4;
        if (second)
            last = 6;
        if (fix)
            last = 8;
        if (style != 0)
            last = 8;
        const QByteArray gap = style == 2 ? "NA" : "";
        for (int j = 4; j < last; ++j)
            fields << (std::isnan(row[j]) ? gap : number(row[j], j < 6 ? 3 : 6));
        t.file += fields.join(d) + (trailing ? d : QByteArray()) + "\n";
        if (keepRows)
            t.rows.append(row);
    }
    return t;
}

// Compares a read with the table: names over their own values, every row,
// every gap.
void CompareLoggerTable(const DelimitedLayout& layout, const DataSet& data, const LoggerTable& t)
{
    QCOMPARE(data.GetItemCount(), t.rows.size());
    for (int c = 0; c < t.names.size(); ++c) {
        const int at = layout.names.indexOf(t.names.at(c));
        QVERIFY2(at >= 0 && at < data.GetAttributeCount(),
                 qPrintable(t.names.at(c) + " not among " + layout.names.join(", ")));
        for (int i = 0; i < t.rows.size(); ++i) {
            const double want = t.rows.at(i).at(c);
            const double got = data.GetValue(i, at);
            QVERIFY2(std::isnan(want) ? std::isnan(got) : std::abs(got - want) < 1e-9,
                     qPrintable(QString("%1 row %2: %3, wrote %4").arg(t.names.at(c)).arg(i).arg(got).arg(want)));
        }
    }
}

void TestDelimiterDetector::loggerLinesEndingEarlyAreRows_data()
{
    QTest::addColumn<char>("delimiter");
    QTest::addColumn<bool>("decimalComma");
    QTest::addColumn<bool>("trailing");
    QTest::addColumn<bool>("keyValues");
    QTest::addColumn<bool>("dateTime");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("fixEvery");
    QTest::addColumn<int>("style");
    // Few long lines (a fix in 600) and many (a fix in 3), small and large.
    QTest::newRow("comma") << ',' << false << false << false << false << 1200 << 600 << 0;
    QTest::newRow("comma, many fixes") << ',' << false << false << false << false << 1200 << 3 << 0;
    QTest::newRow("comma, a delimiter ending each line") << ',' << false << true << false << false << 1200 << 120 << 0;
    QTest::newRow("tab, key=value block") << '\t' << false << false << true << false << 1200 << 120 << 0;
    QTest::newRow("tab, date and time, ending in tabs") << '\t' << false << true << false << true << 900 << 45 << 0;
    QTest::newRow("semicolon, decimal commas") << ';' << true << false << false << false << 1200 << 120 << 0;
    QTest::newRow("semicolon, decimal commas, key=value, date and time")
        << ';' << true << false << true << true << 1200 << 7 << 0;
    QTest::newRow("single space") << ' ' << false << false << false << false << 1200 << 120 << 0;
    QTest::newRow("single space, key=value block, many fixes") << ' ' << false << false << true << false << 600 << 4 << 0;
    QTest::newRow("comma, 100,000 rows") << ',' << false << false << false << true << 100000 << 2400 << 0;
    QTest::newRow("pandas, comma, empty gaps") << ',' << false << false << false << false << 1200 << 120 << 1;
    QTest::newRow("pandas, single space, empty gaps") << ' ' << false << false << false << false << 1200 << 120 << 1;
    QTest::newRow("R, semicolon, NA") << ';' << true << false << false << false << 1200 << 120 << 2;
    QTest::newRow("R, tab, NA") << '\t' << false << false << false << true << 1200 << 120 << 2;
}

void TestDelimiterDetector::loggerLinesEndingEarlyAreRows()
{
    QFETCH(char, delimiter);
    QFETCH(bool, decimalComma);
    QFETCH(bool, trailing);
    QFETCH(bool, keyValues);
    QFETCH(bool, dateTime);
    QFETCH(int, rows);
    QFETCH(int, fixEvery);
    QFETCH(int, style);
    const LoggerTable t =
        LoggerFile(delimiter, decimalComma, trailing, keyValues, dateTime, rows, fixEvery / 2, fixEvery, style);
    const QString path = TestSupport::WriteFile("logger.txt", t.file);
    const DelimitedLayout layout = DelimiterDetector::Propose(path);
    QVERIFY2(layout.fault == DelimitedLayout::Fault::kNone, qPrintable(layout.faultDetail));
    QVERIFY2(layout.names.mid(dateTime ? 2 : 0) == t.names,
             qPrintable(layout.names.join(", ") + QString(" fields %1 start %2").arg(layout.fields).arg(layout.startRow)));
    DelimitedFileReader reader(path);
    const DelimitedImport::Outcome read = DelimitedImport::Read(reader, layout);
    QVERIFY2(read.data, qPrintable(read.error));
    QVERIFY2(read.warnings.isEmpty(), qPrintable(read.warnings.join("; ")));
    CompareLoggerTable(layout, *read.data, t);
}

// A line longer than the names: an unquoted text that holds the delimiter
// in a column of text keeps its row with the text whole where the fields
// after it then fit their columns; a line whose extra fields no column
// places keeps its row too, told by its line, with missing samples where
// its fields cannot be placed. Few such lines and many.
void TestDelimiterDetector::longLinesPlacedOrTold_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<double>>("depths"); // per row
    QTest::addColumn<QVector<double>>("temps");
    QTest::addColumn<int>("told");
    const double nan = qQNaN();
    QByteArray few = "t,ax,note,depth,temp\n";
    QByteArray many = few;
    QVector<double> depths, temps;
    for (int i = 0; i < 60; ++i) {
        const QByteArray note = i == 20 ? "turned, then dived" : i == 41 ? "surfaced, slowly, again" : "";
        few += QByteArray::number(i) + ",0.5," + note + "," + QByteArray::number(-10 - i) + ",14.5\n";
        many += QByteArray::number(i) + ",0.5," + (i % 3 ? "turned, then dived" : "") + ","
                + QByteArray::number(-10 - i) + ",14.5\n";
        depths.append(-10 - i);
        temps.append(14.5);
    }
    const QStringList names{"t", "ax", "note", "depth", "temp"};
    QTest::newRow("a comment with commas, twice") << few << names << depths << temps << 0;
    QTest::newRow("a comment with commas, on two lines in three") << many << names << depths << temps << 0;
    // R's write.table(quote = FALSE): an event of two words between spaces.
    QByteArray event = "Time Event Depth Temp\n";
    for (int i = 0; i < 40; ++i)
        event += QByteArray::number(i) + (i % 10 == 3 ? " Dive start " : i % 10 == 8 ? " Dive end " : " Swim ")
                 + QByteArray::number(-10 - i) + " 14.5\n";
    QTest::newRow("R write.table without quotes") << event << QStringList{"Time", "Event", "Depth", "Temp"}
                                                  << depths.mid(0, 40) << temps.mid(0, 40) << 0;
    // No column of text: fields past the last named one stand where they
    // are, those past it are told.
    QByteArray extra = "t,depth,temp\n";
    QVector<double> extraTemps;
    for (int i = 0; i < 40; ++i) {
        extra += QByteArray::number(i) + "," + QByteArray::number(-10 - i) + ",14.5" + (i % 4 == 1 ? ",7" : "")
                 + "\n";
    }
    QTest::newRow("a number past the last column, on one line in four")
        << extra << QStringList{"t", "depth", "temp"} << depths.mid(0, 40) << temps.mid(0, 40) << 10;
    // A column of text whose fields after it do not fit: the row stays,
    // its columns past the text missing samples.
    QByteArray unplaced = "t,note,depth,temp\n";
    QVector<double> unplacedDepths = depths.mid(0, 30);
    QVector<double> unplacedTemps = temps.mid(0, 30);
    for (int i = 0; i < 30; ++i) {
        unplaced += QByteArray::number(i) + "," + (i % 3 ? "ok" : "") + "," + QByteArray::number(-10 - i) + ",14.5"
                    + (i == 7 ? ",x3" : "") + "\n";
    }
    unplacedDepths[7] = nan;
    unplacedTemps[7] = nan;
    QTest::newRow("one line that no column places")
        << unplaced << QStringList{"t", "note", "depth", "temp"} << unplacedDepths << unplacedTemps << 1;
}

void TestDelimiterDetector::longLinesPlacedOrTold()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    QFETCH(QVector<double>, depths);
    QFETCH(QVector<double>, temps);
    QFETCH(int, told);
    const QString path = TestSupport::WriteFile("long.txt", file);
    const DelimitedLayout layout = DelimiterDetector::Propose(path);
    QCOMPARE(layout.fault, DelimitedLayout::Fault::kNone);
    QCOMPARE(layout.names, names);
    DelimitedFileReader reader(path);
    const DelimitedImport::Outcome read = DelimitedImport::Read(reader, layout);
    QVERIFY2(read.data, qPrintable(read.error));
    QCOMPARE(read.data->GetItemCount(), depths.size());
    const int depth = names.indexOf(QRegularExpression("depth", QRegularExpression::CaseInsensitiveOption));
    const int temp = names.indexOf(QRegularExpression("temp", QRegularExpression::CaseInsensitiveOption));
    for (int i = 0; i < depths.size(); ++i) {
        QCOMPARE(read.data->GetValue(i, 0), double(i));
        const double d = read.data->GetValue(i, depth);
        const double t = read.data->GetValue(i, temp);
        QVERIFY2(std::isnan(depths[i]) ? std::isnan(d) : d == depths[i], qPrintable(QString("row %1: %2").arg(i).arg(d)));
        QVERIFY2(std::isnan(temps[i]) ? std::isnan(t) : t == temps[i], qPrintable(QString("row %1: %2").arg(i).arg(t)));
    }
    // The first ten told by line, then how many more.
    QCOMPARE(read.warnings.size(), std::min(told, 10) + (told > 10 ? 1 : 0));
    if (told > 0)
        QVERIFY(read.warnings.first().startsWith("Attribute mis-match at line "));
}

// A GPS logger whose fixes start late: lines of the fast fields alone for
// the first part of the file, then the fix fields on every line. The names
// line sets the columns wherever the first fix stands.
void TestDelimiterDetector::lateFirstFixReads_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("firstFix");
    QTest::addColumn<bool>("read");
    QTest::newRow("first fix after 30 % of 20,000 lines") << 20000 << 6000 << true;
    QTest::newRow("first fix after 80 % of 20,000 lines") << 20000 << 16000 << true;
    QTest::newRow("first fix after 22 % of 2 M lines") << 2000000 << 440000 << false;
}

void TestDelimiterDetector::lateFirstFixReads()
{
    QFETCH(int, rows);
    QFETCH(int, firstFix);
    QFETCH(bool, read);
    const LoggerTable t = LoggerFile(',', false, false, false, false, rows, firstFix, 1, 0, read);
    const QString path = TestSupport::WriteFile("late-fix.csv", t.file);
    const DelimitedLayout layout = DelimiterDetector::Propose(path);
    QCOMPARE(layout.fault, DelimitedLayout::Fault::kNone);
    QCOMPARE(layout.names, t.names);
    QCOMPARE(layout.startRow, 1);
    if (!read)
        return; // the decision is what went wrong at this size; the read is the smaller files'
    DelimitedFileReader reader(path);
    const DelimitedImport::Outcome outcome = DelimitedImport::Read(reader, layout);
    QVERIFY2(outcome.data, qPrintable(outcome.error));
    CompareLoggerTable(layout, *outcome.data, t);
}

// Lines the decision's sample does not hold, read through the page's road
// (Propose, then DelimitedImport::Read): rare fix lines (a fix once in
// 30,000 lines: on the first data line, in the middle, on the last),
// sessions in one file and tables below the data. Each file is written from
// its table, so the whole data set is checked: every row, every name over
// its own values, every gap; and the note's counts, which are of lines.
namespace {

struct TableFile
{
    QByteArray file;
    QStringList names;
    Table rows;
};

// A tag's fast channels on every line, its fix fields on the given rows
// (and on no other), under a names line or none; between commas, or in
// columns aligned with blanks.
TableFile FixFile(int rows, const std::set<int>& fixes, bool names, bool aligned)
{
    TableFile e;
    const double nan = qQNaN();
    const QStringList fast{"t", "ax", "ay", "az"};
    const QStringList fix = aligned ? QStringList{"depth"} : QStringList{"lat", "lon", "sats"};
    if (names) {
        e.names = fast + fix;
        if (aligned) {
            for (const QString& name : e.names)
                e.file += name.rightJustified(10).toLatin1();
            e.file += '\n';
        } else {
            e.file = e.names.join(',').toLatin1() + '\n';
        }
    }
    for (int i = 0; i < rows; ++i) {
        QVector<double> row{i * 0.025, (i % 7) * 0.125, -(i % 5) * 0.25, (i % 3) * 0.5};
        const bool fixed = fixes.count(i) > 0;
        if (aligned)
            row += fixed ? -10.5 - i * 0.001 : nan;
        else
            row += fixed ? QVector<double>{51.1 + i * 1e-6, -4.25, double(7 + i % 3)} : QVector<double>{nan, nan, nan};
        QByteArray line;
        for (int j = 0; j < row.size(); ++j) {
            if (std::isnan(row[j]))
                break;
            const QByteArray text = QByteArray::number(row[j], 'f', j == 4 && !aligned ? 6 : 3);
            row[j] = text.toDouble(); // the value as written
            line += aligned ? text.rightJustified(10) : (j > 0 ? "," : "") + text;
        }
        e.file += line + '\n';
        // Without a names line the columns are the lines' common count.
        e.rows.append(names ? row : row.mid(0, fast.size()));
    }
    return e;
}

// Two recording sessions in one file: Depth, Temp and Acc_X, then after a
// blank and a comment line the second session's names and rows; `second`
// names its columns (the same in another order, or with others added, which
// join the table with no value on the first session's rows).
TableFile SessionFile(const QStringList& second, bool rowsReadOn)
{
    TableFile e;
    e.names = QStringList{"Depth", "Temp", "Acc_X"};
    for (const QString& name : second) {
        if (rowsReadOn && !e.names.contains(name))
            e.names.append(name);
    }
    const double nan = qQNaN();
    e.file = "Depth,Temp,Acc_X\n";
    for (int i = 0; i < 1000; ++i) {
        e.file += QByteArray::number(-i * 0.5) + ',' + QByteArray::number(10 + i % 4) + ','
                  + QByteArray::number((i % 9) * 0.01) + '\n';
        QVector<double> row{-i * 0.5, double(10 + i % 4), (i % 9) * 0.01};
        while (row.size() < e.names.size())
            row.append(nan);
        e.rows.append(row);
    }
    e.file += "\n# session 2\n" + second.join(',').toLatin1() + '\n';
    for (int i = 0; i < 1000; ++i) {
        QMap<QString, double> values{{"Depth", -1000 - i * 0.5}, {"Temp", double(20 + i % 4)},
                                     {"Acc_X", (i % 9) * 0.02}, {"Mag_X", double(i % 11)}};
        QByteArrayList fields;
        for (const QString& name : second)
            fields.append(QByteArray::number(values.value(name)));
        e.file += fields.join(',') + '\n';
        if (!rowsReadOn)
            continue;
        QVector<double> row;
        for (const QString& name : e.names)
            row.append(second.contains(name) ? values.value(name) : nan);
        e.rows.append(row);
    }
    return e;
}

// Rows of Depth, Temp and Acc_X, then a table of dives below them with its
// own names (under a title line where one is given).
TableFile TableBelow(int rows, const QByteArray& title, const QByteArray& names)
{
    TableFile e;
    e.names = QStringList{"Depth", "Temp", "Acc_X"};
    e.file = "Depth,Temp,Acc_X\n";
    for (int i = 0; i < rows; ++i) {
        e.file += QByteArray::number(-i * 0.5) + ',' + QByteArray::number(10 + i % 4) + ','
                  + QByteArray::number((i % 9) * 0.01) + '\n';
        e.rows.append({-i * 0.5, double(10 + i % 4), (i % 9) * 0.01});
    }
    e.file += '\n' + title + (title.isEmpty() ? "" : "\n") + names + '\n';
    const int columns = int(names.count(',')) + 1;
    for (int dive = 1; dive <= 12; ++dive) {
        QByteArrayList fields{QByteArray::number(dive)};
        for (int j = 1; j < columns; ++j)
            fields.append(QByteArray::number(-40 - dive * j));
        e.file += fields.join(',') + '\n';
    }
    return e;
}

} // namespace

void TestDelimiterDetector::unforeseenLinesGoBackToTheDecision_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<Table>("rows");
    QTest::addColumn<QStringList>("notes"); // each in the note under the preview
    QTest::addColumn<int>("reads");         // -1: either

    const int n = 30000;
    TableFile e = FixFile(n, {0, n / 2 + 7, n - 1}, true, false);
    QTest::newRow("fixes once in 30,000 lines, names line")
        << e.file << e.names << e.rows
        << QStringList{"Lines with fewer fields than the 7 columns have missing samples, no value, in their last "
                       "columns: 29997 lines, first on line 3."}
        << 1;
    e = FixFile(n, {n / 2 + 7}, true, false);
    QTest::newRow("one fix in the middle, names line")
        << e.file << e.names << e.rows
        << QStringList{"Lines with fewer fields than the 7 columns have missing samples, no value, in their last "
                       "columns: 29999 lines, first on line 2."}
        << 1;
    // Aligned columns: the names line cut at the places the data lines'
    // fields stand in names the depth's column the sample's lines leave
    // blank: read once.
    e = FixFile(n, {2000, n / 2 + 1}, true, true);
    QTest::newRow("aligned columns, a depth the sample missed")
        << e.file << e.names << e.rows
        << QStringList{"Empty fields in columns of numbers are missing samples, read as no value: column 5 (depth): "
                       "29998 fields, first on line 2."}
        << -1;
    // Without names the lines' common count stands: the fix lines keep
    // their rows, told by how many lines, not by the warnings' list.
    std::set<int> twelve;
    for (int k = 0; k < 12; ++k)
        twelve.insert(100 + k * 2000);
    e = FixFile(n, twelve, false, false);
    QTest::newRow("no names line: fix lines kept, their fix fields told")
        << e.file << QStringList() << e.rows
        << QStringList{"12 lines hold more fields than the 4 columns, with digits past the last column: each is "
                       "kept, its fields past column 4 left out (first on line 101)."}
        << -1;

    // A later names line is taken as the read meets it: read once.
    const QString leftOut = "are left out: lines 1003, 1004.";
    e = SessionFile({"Acc_X", "Depth", "Temp"}, true);
    QTest::newRow("a second session, its columns in another order")
        << e.file << e.names << e.rows
        << QStringList{"Line 1004 names the same columns in another order: the rows below it are read each field "
                       "under its own name.",
                       leftOut}
        << 1;
    e = SessionFile({"Depth", "Temp", "Acc_X"}, true);
    QTest::newRow("a second session, the same names") << e.file << e.names << e.rows << QStringList{leftOut} << 1;
    e = SessionFile({"Depth", "Temp", "Mag_X", "Acc_X"}, true);
    QTest::newRow("a second session with a channel added")
        << e.file << e.names << e.rows << QStringList{"Line 1004", "Mag_X", leftOut} << 1;
    e = SessionFile({"Mag_X", "Temp"}, false);
    QTest::newRow("a second session with other channels")
        << e.file << e.names << e.rows
        << QStringList{"A second table with its own names from line 1004: not read; import it from line 1004."} << -1;
    e = TableBelow(5000, QByteArray(), "Dive,Duration,MaxDepth");
    QTest::newRow("a dive table of as many columns below the data")
        << e.file << e.names << e.rows
        << QStringList{"A second table with its own names from line 5003: not read; import it from line 5003."} << 1;
    e = TableBelow(100000, "Summary", "Dive,Start,End,MaxDepth");
    QTest::newRow("a summary table under its title")
        << e.file << e.names << e.rows
        << QStringList{"A second table with its own names from line 100004: not read; import it from line 100004.",
                       "are left out: line 100003."}
        << 1;
}

void TestDelimiterDetector::unforeseenLinesGoBackToTheDecision()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    QFETCH(Table, rows);
    QFETCH(QStringList, notes);
    QFETCH(int, reads);
    const QString path = TestSupport::WriteFile("unforeseen.csv", file);
    const DelimitedLayout layout = DelimiterDetector::Propose(path);
    QCOMPARE(layout.fault, DelimitedLayout::Fault::kNone);
    DelimitedFileReader reader(path);
    reader.SetBlockBytes(1 << 16); // several blocks and pieces
    const DelimitedImport::Outcome read = DelimitedImport::Read(reader, layout);
    QVERIFY2(read.data, qPrintable(read.error));
    if (reads > 0)
        QCOMPARE(read.reads, reads);
    if (!names.isEmpty())
        QCOMPARE(read.layout.names, names);
    const DataSet& data = *read.data;
    QCOMPARE(data.GetItemCount(), rows.size());
    QCOMPARE(data.GetAttributeCount(), rows.first().size());
    for (int i = 0; i < rows.size(); ++i) {
        for (int j = 0; j < rows[i].size(); ++j) {
            const double want = rows[i][j];
            const double got = data.GetValue(i, j);
            QVERIFY2(std::isnan(want) ? std::isnan(got) : got == want,
                     qPrintable(QString("row %1, %2: %3, not %4")
                                    .arg(i)
                                    .arg(names.value(j, QString::number(j)))
                                    .arg(got)
                                    .arg(want)));
        }
    }
    const QString note = DelimitedImport::NotesText(read.notes, read.layout.names, "Finish");
    for (const QString& part : notes)
        QVERIFY2(note.contains(part), qPrintable(note));
}

// Lines the decision's sample rarely holds, read on the page's road: an
// unquoted comment holding the delimiter before empty fields is a row with
// the comment whole; a line of one number among dated lines is a row with
// the rest missing, its number, where the column holds dates, left out and
// told, so the Date column stays one of dates and the delimiter the comma;
// a comment after aligned data (numpy's savetxt footer) is no row. Each in
// a file the sample holds whole and in one where the line stands far from
// any line sampled. Every row, every gap and the note's counts.
namespace {

struct RareCase
{
    QByteArray file;
    Table values;
};

// time,value,comment,x,y: a comment on every 97th line, that one with the
// delimiter and x and y empty, as a logger's event note is written.
RareCase CommentedLines(int rows, int noteEvery)
{
    RareCase c;
    c.file = "time,value,comment,x,y\n";
    const double T = kText;
    const double N = qQNaN();
    for (int i = 0; i < rows; ++i) {
        const bool note = i % noteEvery == noteEvery / 2;
        const QByteArray timeText = QByteArray::number(i * 0.025, 'f', 3);
        const double time = timeText.toDouble();
        const double value = 1 + i % 8 * 0.125;
        c.file += timeText + ',' + QByteArray::number(value, 'f', 4) + ',';
        if (note) {
            c.file += "turned, then dived,,\n";
            c.values.append({time, value, T, N, N});
        } else {
            const double x = i % 5 - 2;
            const double y = -(i % 3) * 0.5;
            c.file += (i % 11 == 0 ? QByteArray("rest") : QByteArray()) + ',' + QByteArray::number(x) + ','
                      + QByteArray::number(y) + '\n';
            c.values.append({time, value, T, x, y});
        }
    }
    return c;
}

// Date,Time,Depth,Temp with a line holding only 999 at `odd` (a row index).
RareCase DatedLines(int rows, int odd)
{
    RareCase c;
    c.file = "Date,Time,Depth,Temp\n";
    const double T = kText;
    const double N = qQNaN();
    for (int i = 0; i < rows; ++i) {
        if (i == odd) {
            c.file += "999\n";
            c.values.append({T, T, N, N});
            continue;
        }
        const double depth = -12.5 - i % 40 * 0.25;
        const double temp = 14 + i % 9 * 0.125;
        const int second = i / 40;
        c.file += "2024-03-01," + QByteArray::number(10 + second / 3600).rightJustified(2, '0') + ':'
                  + QByteArray::number(second / 60 % 60).rightJustified(2, '0') + ':'
                  + QByteArray::number(second % 60).rightJustified(2, '0') + '.'
                  + QByteArray::number(i % 40 * 25).rightJustified(3, '0') + ',' + QByteArray::number(depth, 'f', 2)
                  + ',' + QByteArray::number(temp, 'f', 3) + '\n';
        c.values.append({T, T, depth, temp});
    }
    return c;
}

// Time,ax,ay,az with millisecond times; on each line of `cuts` (row
// indices) the logger lost power after "ay"'s first characters and the
// next record follows on the same line.
RareCase PowerLossLines(int rows, const QVector<int>& cuts)
{
    RareCase c;
    c.file = "Time,ax,ay,az\n";
    const double T = kText;
    const double N = qQNaN();
    for (int i = 0; i < rows; ++i) {
        const int ms = 23550 + i * 25;
        const QByteArray time = "2024-05-01 10:" + QByteArray::number(2 + ms / 60000).rightJustified(2, '0') + ':'
                                + QByteArray::number(ms / 1000 % 60).rightJustified(2, '0') + '.'
                                + QByteArray::number(ms % 1000).rightJustified(3, '0');
        const double ax = (i % 9) * 0.01;
        const double ay = -0.1234 - (i % 4) * 0.25;
        const double az = 0.98 + (i % 3) * 0.005;
        c.file += time + ',' + QByteArray::number(ax, 'f', 2) + ',';
        if (cuts.contains(i)) {
            c.file += QByteArray::number(ay, 'f', 4).left(4);
            c.values.append({T, ax, N, N});
            continue;
        }
        c.file += QByteArray::number(ay, 'f', 4) + ',' + QByteArray::number(az, 'f', 3) + '\n';
        c.values.append({T, ax, ay, az});
    }
    return c;
}

} // namespace

void TestDelimiterDetector::rareLinesReadAsWritten_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("delimiter");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<Table>("values");
    QTest::addColumn<QStringList>("told"); // each stands in the note
    QTest::addColumn<qint64>("leftOut");

    const QStringList commented{"time", "value", "comment", "x", "y"};
    RareCase c = CommentedLines(60, 97);
    QTest::newRow("a comment with the delimiter before empty fields, 60 lines")
        << c.file << 1 << commented << c.values << QStringList{"line 50"} << qint64(0);
    c = CommentedLines(40000, 9973);
    QTest::newRow("comments with the delimiter before empty fields, far apart in 40,000 lines")
        << c.file << 1 << commented << c.values << QStringList{"4 lines, first on line 4988"} << qint64(0);

    const QStringList dated{"Date", "Time", "Depth", "Temp"};
    c = DatedLines(60, 30);
    QTest::newRow("a 999 line among 60 dated lines")
        << c.file << 1 << dated << c.values << QStringList{"Numbers in columns of dates, times or text", "line 32"}
        << qint64(0);
    c = DatedLines(200000, 123457);
    QTest::newRow("a 999 line among 200,000 dated lines")
        << c.file << 1 << dated << c.values << QStringList{"Numbers in columns of dates, times or text", "line 123459"}
        << qint64(0);

    // A fixed-width column of behaviours whose first record holds a space:
    // a record, under the names line.
    QByteArray behaviours = "Behaviour      Depth      Temp\n";
    Table behaved;
    const char* acts[] = {"dive up", "swim", "rest", "dive down", "groom"};
    for (int i = 0; i < 400; ++i) {
        const double depth = -(i % 50) * 1.5;
        const double temp = 5 + i % 13 * 0.25;
        behaviours += QByteArray(acts[i % 5]).leftJustified(10) + QByteArray::number(depth, 'f', 3).rightJustified(10)
                      + QByteArray::number(temp, 'f', 3).rightJustified(10) + '\n';
        behaved.append({kText, depth, temp});
    }
    QTest::newRow("a fixed-width text column holding a space from the first record")
        << behaviours << 3 << QStringList{"Behaviour", "Depth", "Temp"} << behaved << QStringList() << qint64(0);

    const QStringList power{"Time", "ax", "ay", "az"};
    c = PowerLossLines(60, {20});
    QTest::newRow("a line cut by power loss, glued to the next record, 60 lines")
        << c.file << 1 << power << c.values << QStringList{"glued to the next record", "1 line, first on line 22"}
        << qint64(0);
    c = PowerLossLines(40000, {7001, 19999, 33333});
    QTest::newRow("lines cut by power loss, glued to the next records, 40,000 lines")
        << c.file << 1 << power << c.values << QStringList{"glued to the next record", "3 lines, first on line 7003"}
        << qint64(0);

    QTest::newRow("numpy savetxt footer under a commented names line")
        << QByteArray("# Depth Temp\n   -1.0000    13.5000\n   -2.5000    13.2500\n    0.0000    -0.2500\n"
                      "# 3 rows written\n")
        << 3 << QStringList{"Depth", "Temp"} << Table{{-1, 13.5}, {-2.5, 13.25}, {0, -0.25}}
        << QStringList{"are left out: line 5."} << qint64(1);
    // A spreadsheet's error cell or a lone "#" opening a data line is a
    // missing sample, not a comment.
    QTest::newRow("error cells and a lone # opening data lines")
        << QByteArray("Depth,Temp\n-1.5,13\n#N/A,12.5\n#,12\n#DIV/0!,11.5\n-3,11\n")
        << 1 << QStringList{"Depth", "Temp"}
        << Table{{-1.5, 13}, {qQNaN(), 12.5}, {qQNaN(), 12}, {qQNaN(), 11.5}, {-3, 11}} << QStringList() << qint64(0);
    QByteArray resync = "# Depth Temp\n";
    Table resynced;
    for (int i = 0; i < 3000; ++i) {
        if (i == 1777)
            resync += "# resync 2 of 3\n";
        resync += QByteArray::number(-i * 0.25, 'f', 4).rightJustified(10) + QByteArray::number(12 + i % 7 * 0.5, 'f', 4).rightJustified(11) + '\n';
        resynced.append({-i * 0.25, 12 + i % 7 * 0.5});
    }
    resync += "# 3000 rows written\n";
    QTest::newRow("numpy savetxt, a comment inside and a footer, 3,000 rows")
        << resync << 3 << QStringList{"Depth", "Temp"} << resynced << QStringList{"are left out: lines 1779, 3003."}
        << qint64(2);
}

void TestDelimiterDetector::rareLinesReadAsWritten()
{
    QFETCH(QByteArray, file);
    QFETCH(int, delimiter);
    QFETCH(QStringList, names);
    QFETCH(Table, values);
    QFETCH(QStringList, told);
    QFETCH(qint64, leftOut);
    const QString path = TestSupport::WriteFile("rare.txt", file);
    const DelimitedLayout layout = DelimiterDetector::Propose(path);
    QVERIFY2(layout.fault == DelimitedLayout::Fault::kNone, qPrintable(layout.faultDetail));
    QCOMPARE(layout.delimiter, delimiter);
    QCOMPARE(layout.names, names);
    DelimitedFileReader reader(path);
    const DelimitedImport::Outcome read = DelimitedImport::Read(reader, layout);
    QVERIFY2(read.data, qPrintable(read.error));
    QVERIFY2(read.warnings.isEmpty(), qPrintable(read.warnings.join("; ")));
    const QString differs = TableDiffers(read, values, names);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    QCOMPARE(read.notes.leftOut.count, leftOut);
    const QString notes = DelimitedImport::NotesText(read.notes, layout.names, "Finish");
    for (const QString& text : told)
        QVERIFY2(notes.contains(text), qPrintable(notes));
}

// Fortran's fixed widths print a value that fills its width against the
// one before it ("88.370-259.830"): read at the columns' places, each number
// in its column, never 0. Dates that read as no number are not taken for
// numbers touching.
void TestDelimiterDetector::touchingNumbersAreNamed()
{
    QByteArray fortran = "    Temp   Depth   Light\n";
    QByteArray dated = "Date,Depth\n";
    Table values;
    for (int i = 0; i < 300; ++i) {
        const double temp = -20 + i % 40;
        const double depth = i % 3 ? -(i % 700) - 0.125 : 12.5;
        const double light = -100 - i % 800 * 1.0;
        fortran += QByteArray::number(temp, 'f', 3).rightJustified(8)
                   + QByteArray::number(depth, 'f', 3).rightJustified(8)
                   + QByteArray::number(light, 'f', 3).rightJustified(8) + '\n';
        values.append({temp, depth, light});
        dated += "2024-03-" + QByteArray::number(1 + i % 28).rightJustified(2, '0') + ',' + QByteArray::number(i) + '\n';
    }
    const QString path = TestSupport::WriteFile("fortran.txt", fortran);
    DelimitedLayout layout = DelimiterDetector::Propose(path);
    QCOMPARE(layout.names, (QStringList{"Temp", "Depth", "Light"}));
    DelimitedFileReader reader(path);
    reader.SetBlockBytes(97); // borders inside the lines
    reader.SetThreadCount(3);
    DelimitedImport::Outcome read = DelimitedImport::Read(reader, layout);
    QVERIFY2(read.data, qPrintable(read.error));
    const QString differs = TableDiffers(read, values, layout.names);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    QString notes = DelimitedImport::NotesText(read.notes, layout.names, "Finish");
    QVERIFY2(!notes.contains("imported as 0"), qPrintable(notes));

    const QString datePath = TestSupport::WriteFile("dated.csv", dated);
    layout = DelimiterDetector::Propose(datePath);
    QVERIFY(DelimiterDetector::TouchingNumbers(layout).isEmpty());
}

KELVORA_TEST_MAIN(TestDelimiterDetector)
#include "tst_delimiterdetector.moc"
