/*
 * Checks how a text becomes one cell of a separated file and how it comes back. Qt Test runs
 * cell() once for each row added by cell_data(), which hands over text, separator and expected
 * cell by column name. Each run compares CsvCell::Text() with the expected cell and undoes the
 * quoting with CsvCell::QuotedText(), then does the same round trip for CsvCell::QuotedCell(). A
 * change to the writing side therefore has to be matched on the reading side.
 */
#include "Common/csvcell.h"
#include "testmain.h"

#include <QtTest>

// Names from data files and imported projects as cells of exported
// comma-separated files: nothing a spreadsheet would run, one cell each,
// and each read back as it was.
class TestCsvCell : public QObject
{
    Q_OBJECT
private slots:
    void cell_data();
    void cell();
};

void TestCsvCell::cell_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("cell");

    QTest::newRow("plain name") << "Acc_X"
                                << ","
                                << "Acc_X";
    QTest::newRow("empty") << ""
                           << ","
                           << "";
    QTest::newRow("inner signs are text") << "a=b+c-d@e"
                                          << ","
                                          << "a=b+c-d@e";
    QTest::newRow("formula") << "=1+2"
                             << ","
                             << "\"'=1+2\"";
    // Guard and doubling combine: the apostrophe goes in once, just inside the outer quotes, and
    // each inner quote becomes two.
    QTest::newRow("hyperlink with quotes") << "=HYPERLINK(\"http://x\",\"y\")"
                                           << ","
                                           << "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"";
    QTest::newRow("plus command") << "+cmd|' /C calc'!A0"
                                  << ","
                                  << "\"'+cmd|' /C calc'!A0\"";
    QTest::newRow("minus word") << "-x"
                                << ","
                                << "\"'-x\"";
    QTest::newRow("at sign") << "@SUM(A1)"
                             << ","
                             << "\"'@SUM(A1)\"";
    QTest::newRow("leading tab") << "\tx"
                                 << ","
                                 << "\"'\tx\"";
    QTest::newRow("leading carriage return") << "\rx"
                                             << ","
                                             << "\"'\rx\"";
    QTest::newRow("lone minus") << "-"
                                << ","
                                << "\"'-\"";
    // A leading sign alone does not bring the guard: -1.5 reads as a number and stays bare, while
    // "-x" and "-" above do not and are guarded.
    QTest::newRow("negative number") << "-1.5"
                                     << ","
                                     << "-1.5";
    QTest::newRow("signed exponent") << "+2e-3"
                                     << ","
                                     << "+2e-3";
    // A text that already looks guarded gets a second apostrophe. With only its own, '=x would
    // read back as =x and lose its first character.
    QTest::newRow("guard of its own") << "'=x"
                                      << ","
                                      << "\"''=x\"";
    QTest::newRow("quote before a word") << "'x"
                                         << ","
                                         << "'x";
    QTest::newRow("comma") << "a,b"
                           << ","
                           << "\"a,b\"";
    QTest::newRow("quote") << "say \"hi\""
                           << ","
                           << "\"say \"\"hi\"\"\"";
    QTest::newRow("line feed") << "two\nlines"
                               << ","
                               << "\"two\nlines\"";
    QTest::newRow("carriage return inside") << "a\rb"
                                            << ","
                                            << "\"a\rb\"";
    // Only the separator in use forces quotes, so the comma is plain text here, while the tab in
    // the next row is not.
    QTest::newRow("comma under tab separator") << "a,b"
                                               << "\t"
                                               << "a,b";
    QTest::newRow("tab under tab separator") << "a\tb"
                                             << "\t"
                                             << "\"a\tb\"";
    QTest::newRow("formula under tab separator") << "=A1"
                                                 << "\t"
                                                 << "\"'=A1\"";
}

void TestCsvCell::cell()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QString, cell);
    // at(0) needs a separator that is not empty; every row gives one character.
    QCOMPARE(CsvCell::Text(text, separator.at(0)), cell);
    // What a reader finds between the quotes gives the text back, guard and
    // doubled quotes taken off.
    if (cell != text)
        QCOMPARE(CsvCell::QuotedText(cell.mid(1, cell.size() - 2)), text);
    // The always quoted form reads back the same, guard or none.
    const QString quoted = CsvCell::QuotedCell(text);
    QVERIFY(quoted.startsWith('"') && quoted.endsWith('"'));
    // mid(1, size - 2) cuts off the outer quotes: Acc_X in quotes has 7 characters, and the 5 from
    // index 1 are kept.
    QCOMPARE(CsvCell::QuotedText(quoted.mid(1, quoted.size() - 2)), text);
    // Where Text() chose quotes, both forms must be identical. A bare cell such as Acc_X cannot
    // match, since the quoted form has two characters more.
    if (cell.startsWith('"'))
        QCOMPARE(quoted, cell);
}

KELVORA_TEST_MAIN(TestCsvCell)
#include "tst_csvcell.moc"
