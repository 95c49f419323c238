/*
 * Checks the minimum, maximum, mean and count of missing samples worked out over a stretch of a
 * data set's rows, the CSV export of such a stretch, and the dialog that offers both. The
 * calculation and the export are called directly on small data sets with known answers; the dialog
 * is driven through its setters, signals and buttons and read back from its fields. Ranges run
 * from .. to - 1, and -1 stands for an unset end. File questions and error messages pass through
 * ModalSeam and ErrorReporter, which are shared between tests, so they are emptied before each
 * one, and an answer has to be queued before the click that asks for it.
 */
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/BookmarkScene/nodestatswidget.h"
#include "TemporalLens/rangestatistics.h"
#include "testmain.h"
#include "testsupport.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <cmath>

namespace {

// Two attributes over five rows.
std::unique_ptr<DataSet> Small()
{
    return TestSupport::MakeColumnDataSet({"Acc_X", "Depth"}, {{3, -1, 4, 1.5, 9}, {10, 20, 30, 40, 50}});
}

// Matches the whole text exactly and returns the first hit among all nested children, or null when
// no button carries the text.
QPushButton* Button(QWidget* dialog, const QString& text)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Joins the three fields with single spaces so one comparison covers them all. Blank fields
// therefore come out as two spaces, which differs from "N/A N/A N/A".
QString Fields(const NodeStatsWidget& w)
{
    return w.GetMinimumField()->text() + QLatin1Char(' ') + w.GetMaximumField()->text() + QLatin1Char(' ')
           + w.GetMeanField()->text();
}

} // namespace

// Qt Test runs the private slots as tests, apart from init() and the _data slots. A slot named
// like a test with _data added fills the table that test is run over, once per row.
class TestRangeStatistics : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void statistics_data();
    void statistics();
    void sumsInDouble();
    void statisticsOfTheValuesPresent_data();
    void statisticsOfTheValuesPresent();
    void csvText_data();
    void csvText();
    void csvFailureIsReported();
    void csvExportCanBeCancelled();
    void dialogComputesOverTheStoredRange();
    void dialogTellsTheMissingSamples();
    void dialogExportsThroughTheSeam();
    void dialogReportsAFailedExport();
};

// Qt Test calls this before each test and before each row of a table. A leftover answer would
// otherwise go to the next question asked, and leftover questions or errors would upset the counts
// and emptiness checks in the dialog tests.
void TestRangeStatistics::init()
{
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
}

void TestRangeStatistics::statistics_data()
{
    QTest::addColumn<int>("attribute");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("result"); // min max mean rows
    QTest::newRow("all rows when unset") << 0 << -1 << -1 << true << "-1 9 3.3 5";
    // One unset end is enough to drop the whole range: with to = 3 still given, all five rows
    // count, 16.5 / 5 = 3.3, and not just the first three.
    QTest::newRow("all rows when one end unset") << 0 << -1 << 3 << true << "-1 9 3.3 5";
    QTest::newRow("[1, 3) leaves the last row out") << 0 << 1 << 3 << true << "-1 4 1.5 2";
    QTest::newRow("one row") << 0 << 2 << 3 << true << "4 4 4 1";
    QTest::newRow("second attribute") << 1 << 0 << 5 << true << "10 50 30 5";
    // An end past the last row is cut back, so 4 .. 100 leaves row 4 alone. A range that starts
    // past the rows has nothing left after the cut and is invalid, as the row for 100 .. 200
    // expects.
    QTest::newRow("cut to the rows") << 0 << 4 << 100 << true << "9 9 9 1";
    QTest::newRow("empty range") << 0 << 2 << 2 << false << "";
    QTest::newRow("reversed range") << 0 << 3 << 2 << false << "";
    QTest::newRow("past the rows") << 0 << 100 << 200 << false << "";
    QTest::newRow("no such attribute") << 2 << 0 << 5 << false << "";
    QTest::newRow("negative attribute") << -1 << 0 << 5 << false << "";
}

void TestRangeStatistics::statistics()
{
    QFETCH(int, attribute);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, valid);
    QFETCH(QString, result);
    const auto data = Small();
    const RangeStatistics::Result r = RangeStatistics::Compute(data.get(), attribute, from, to);
    QCOMPARE(r.valid, valid);
    // The numbers are compared only for a valid result; for an invalid one the table leaves the
    // text empty and nothing but the flag is checked. The three-string arg() fills %1 to %3 in one
    // go and leaves %4 for the row count.
    if (valid)
        QCOMPARE(QStringLiteral("%1 %2 %3 %4")
                     .arg(RangeStatistics::FormatValue(r.minimum), RangeStatistics::FormatValue(r.maximum),
                          RangeStatistics::FormatValue(r.mean))
                     .arg(r.rows),
                 result);
    // No data set gives an invalid result too, whatever the range. This does not depend on the
    // table and simply repeats for each of its rows.
    QVERIFY(!RangeStatistics::Compute(nullptr, 0, -1, -1).valid);
}

void TestRangeStatistics::sumsInDouble()
{
    // 2^24 + 1 is no float: a single-precision sum would give 16777216.
    const auto data = TestSupport::MakeColumnDataSet({"v"}, {{16777217.0, 16777217.0, 16777217.0}});
    const RangeStatistics::Result r = RangeStatistics::Compute(data.get(), 0, -1, -1);
    // QCOMPARE on doubles allows a relative difference of about 1e-12. Being off by one here is
    // about 6e-8, so a mean rounded to single precision still fails. The formatted text below
    // keeps six significant digits and could not tell the two apart.
    QCOMPARE(r.mean, 16777217.0);
    QCOMPARE(RangeStatistics::FormatValue(r.mean), QStringLiteral("1.67772e+07"));
}

namespace {
// Ten values, one for each character of a layout; a longer layout would read past the end. The
// smallest, -6, and the largest, 11.5, sit inside the array at rows 4 and 5, so neither comes from
// just looking at the first or last row.
const double kRangeValues[] = {2.5, -1.25, 7, 3.75, -6, 11.5, 0.5, 4, -2.75, 9.25};

// kRangeValues with a missing sample wherever the layout holds 'x'.
std::unique_ptr<DataSet> RangeWithGaps(const QString& layout)
{
    std::vector<double> column;
    // A missing sample is stored as NaN, and the column keeps its full length, so row numbers are
    // the same with and without gaps.
    for (int i = 0; i < layout.size(); ++i)
        column.push_back(layout[i] == 'x' ? std::nan("") : kRangeValues[i]);
    return TestSupport::MakeColumnDataSet({"v"}, {column});
}
} // namespace

void TestRangeStatistics::statisticsOfTheValuesPresent_data()
{
    QTest::addColumn<QString>("layout"); // 'x': a missing sample
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("none missing") << ".........." << 0 << 10;
    QTest::newRow("scattered") << ".x..x..x.." << -1 << -1;
    QTest::newRow("a run") << "..xxxx...." << 0 << 10;
    // The range 2 .. 7 opens on the gap, so the first value present is 3.75 in row 3. A minimum or
    // maximum started from the NaN in row 2 would stay stuck, since comparisons with NaN are
    // false.
    QTest::newRow("first row of the range") << "..x......." << 2 << 8;
    QTest::newRow("last row of the range") << ".......x.." << 2 << 8;
    // Gaps in rows 0, 1, 8 and 9 must not be counted: the range 2 .. 7 has six rows and none
    // missing.
    QTest::newRow("only outside the range") << "xx......xx" << 2 << 8;
    QTest::newRow("one value left") << "xxxx.xxxxx" << 0 << 10;
    QTest::newRow("the whole range") << "...xxxx..." << 3 << 7;
    QTest::newRow("every row") << "xxxxxxxxxx" << -1 << -1;
}

// Minimum, maximum and mean of the values present in the range, worked out
// here from them, and the count of those missing; with none present, no
// value (NaN), though the range has rows.
void TestRangeStatistics::statisticsOfTheValuesPresent()
{
    QFETCH(QString, layout);
    QFETCH(int, from);
    QFETCH(int, to);
    const auto data = RangeWithGaps(layout);
    // The table leaves both ends unset or neither, so resolving each end by itself here agrees
    // with the rule that one unset end means all rows.
    const int first = from < 0 ? 0 : from;
    const int end = to < 0 ? layout.size() : to;
    std::vector<double> present;
    for (int r = first; r < end; ++r)
        if (layout[r] != 'x')
            present.push_back(kRangeValues[r]);

    const RangeStatistics::Result r = RangeStatistics::Compute(data.get(), 0, from, to);
    // A range with rows is valid even when every sample in it is missing; hasValues tells that
    // case apart. For "...xxxx..." over 3 .. 6 the result is valid, with rows 4, missing 4 and
    // hasValues false.
    QVERIFY(r.valid);
    QCOMPARE(r.rows, end - first);
    QCOMPARE(r.missing, qint64(end - first - int(present.size())));
    QCOMPARE(r.hasValues, !present.empty());
    if (present.empty()) {
        // Checked with isnan because NaN is not equal to itself. Returning here also keeps
        // min_element, max_element and the division below from running on an empty list.
        QVERIFY(std::isnan(r.minimum) && std::isnan(r.maximum) && std::isnan(r.mean));
        return;
    }
    double sum = 0.0;
    for (double v : present)
        sum += v;
    // To the bit: the values present summed in row order.
    const QString got =
        QStringLiteral("%1 %2 %3").arg(r.minimum, 0, 'g', 17).arg(r.maximum, 0, 'g', 17).arg(r.mean, 0, 'g', 17);
    // Seventeen significant digits tell any two different doubles apart, so comparing texts is
    // exact where QCOMPARE on the doubles would let a small difference through.
    const QString want = QStringLiteral("%1 %2 %3")
                             .arg(*std::min_element(present.begin(), present.end()), 0, 'g', 17)
                             .arg(*std::max_element(present.begin(), present.end()), 0, 'g', 17)
                             .arg(sum / double(present.size()), 0, 'g', 17);
    QCOMPARE(got, want);
}

// The expected bytes fix the number format as well as the rows: 1.0 / 3.0 has to come out with 16
// digits and 123456789012 without an exponent, not in the six-digit form the dialog shows. Lines
// end in a bare "\n", the last one included.
void TestRangeStatistics::csvText_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QByteArray>("text");
    const QStringList plain{"Acc_X", "Depth"};
    QTest::newRow("range rows, every attribute") << plain << 1 << 3
                                                 << QByteArray("Acc_X,Depth\n"
                                                               "-1,0.3333333333333333\n"
                                                               "4,123456789\n");
    QTest::newRow("all rows") << plain << -1 << -1
                              << QByteArray("Acc_X,Depth\n3,1e-10\n-1,0.3333333333333333\n4,123456789\n1.5,123456789012\n");
    // An empty range is no failure for the export: it succeeds and writes the header alone, while
    // Compute calls the same range invalid.
    QTest::newRow("no rows") << plain << 2 << 2 << QByteArray("Acc_X,Depth\n");
    // A comma or a quote makes the name quoted, and quotes inside are doubled: say "hi" becomes
    // "say ""hi""". Row 3 is the only data row, as the range is 3 .. 3.
    QTest::newRow("names quoted where needed") << QStringList{"with,comma", "say \"hi\""} << 3 << 4
                                               << QByteArray("\"with,comma\",\"say \"\"hi\"\"\"\n1.5,123456789012\n");
    QTest::newRow("line breaks in names")
        << QStringList{"two\nlines", "cr\rhere"} << 0 << 1 << QByteArray("\"two\nlines\",\"cr\rhere\"\n3,1e-10\n");
}

void TestRangeStatistics::csvText()
{
    QFETCH(QStringList, names);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QByteArray, text);
    const auto data =
        TestSupport::MakeColumnDataSet(names, {{3, -1, 4, 1.5}, {1e-10, 1.0 / 3.0, 123456789.0, 123456789012.0}});
    QString error;
    // On failure the export's own error text is printed with the test result. The rows of the
    // table share one file name, so each run has to replace what the run before it wrote.
    QVERIFY2(RangeStatistics::ExportCsv("range.csv", data.get(), from, to, error), qPrintable(error));
    QCOMPARE(TestSupport::ReadFile("range.csv"), text);
}

void TestRangeStatistics::csvFailureIsReported()
{
    const auto data = Small();
    QString error;
    // The export does not create a folder that is missing: it returns false, names the path and
    // the system's reason in the error, and leaves nothing behind.
    QVERIFY(!RangeStatistics::ExportCsv("missing-folder/range.csv", data.get(), -1, -1, error));
    QCOMPARE(error, QStringLiteral("Unable to open file missing-folder/range.csv: No such file or directory"));
    QVERIFY(!QFile::exists("missing-folder/range.csv"));
    QVERIFY(!RangeStatistics::ExportCsv("none.csv", nullptr, -1, -1, error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists("none.csv"));
}

namespace {
// Cancels once it has seen the given number of rows.
class CancelAt : public ProgressReporter
{
public:
    explicit CancelAt(qint64 rows)
        : m_Rows(rows)
    {
    }
    void Start(const QString&, qint64 maximum) override { m_Maximum = maximum; }
    void Update(qint64 value) override { m_Last = value; }
    void Finish() override { ++m_Finished; }
    bool Cancelled() const override { return m_Last >= m_Rows; }
    qint64 m_Rows;
    // Starts at -1, which no row count can be, so a Start() that was never called would show.
    qint64 m_Maximum = -1;
    qint64 m_Last = 0;
    int m_Finished = 0;
};
} // namespace

void TestRangeStatistics::csvExportCanBeCancelled()
{
    std::vector<double> values(200000);
    // Each value equals its row number, so the exported text tells which rows were written.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = double(i);
    const auto data = TestSupport::MakeColumnDataSet({"v"}, {values});
    // The target exists beforehand so that the check after the cancelled export can show its old
    // content was kept, neither emptied nor partly overwritten.
    TestSupport::WriteFile("big.csv", "old");
    QString error;
    CancelAt cancel(100000);
    QVERIFY(!RangeStatistics::ExportCsv("big.csv", data.get(), 1000, 190000, error, &cancel));
    QCOMPARE(error, QStringLiteral("Export cancelled"));
    // The maximum is the length of the range, 190000 - 1000 = 189000, not the 200000 rows of the
    // data set. Finish() is expected exactly once, whether the export was cancelled or ran to its
    // end.
    QCOMPARE(cancel.m_Maximum, qint64(189000));
    QCOMPARE(cancel.m_Finished, 1);
    QCOMPARE(TestSupport::ReadFile("big.csv"), QByteArray("old"));
    CancelAt never(1 << 30);
    QVERIFY(RangeStatistics::ExportCsv("big.csv", data.get(), 1000, 190000, error, &never));
    // 131072 is the last multiple of 65536 within 189000 rows, the next being 196608. The reporter
    // above, set to 100000, therefore also stops at a report of 131072 at the latest.
    QCOMPARE(never.m_Last, qint64(2 * 65536));
    QCOMPARE(never.m_Finished, 1);
    const QByteArray text = TestSupport::ReadFile("big.csv");
    QVERIFY(text.startsWith("v\n1000\n1001\n"));
    QVERIFY(text.endsWith("\n189999\n"));
}

void TestRangeStatistics::dialogComputesOverTheStoredRange()
{
    const auto data = Small();
    NodeStatsWidget dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Data Statistics"));
    QVERIFY(!dialog.GetMinimumField()->isEnabled());
    // Called before there is a data set; the values expected after SetDataSet are still those of
    // Acc_X, not of Depth.
    dialog.SetAttribute(1);
    dialog.SetDataSet(data.get());
    // Computed at once, with the combo's attribute and every row.
    QCOMPARE(dialog.GetAttributeCombo()->count(), 2);
    QCOMPARE(dialog.GetAttributeCombo()->itemText(1), QStringLiteral("Depth"));
    QCOMPARE(Fields(dialog), QStringLiteral("-1 9 3.3"));
    dialog.SetRange(1, 4);
    QCOMPARE(Fields(dialog), QStringLiteral("-1 9 3.3")); // nothing recomputed yet
    // Emitted by hand because Qt sends activated only for a choice made by the user, not for an
    // index set in code. This is what makes the dialog recompute over the range stored by
    // SetRange: rows 1 to 3 of Depth are 20, 30 and 40.
    emit dialog.GetAttributeCombo()->activated(1);
    QCOMPARE(Fields(dialog), QStringLiteral("20 40 30"));
    dialog.SetRange(3, 3);
    emit dialog.GetAttributeCombo()->activated(0);
    QCOMPARE(Fields(dialog), QStringLiteral("N/A N/A N/A"));
    NodeStatsWidget empty;
    empty.SetDataSet(nullptr);
    QCOMPARE(Fields(empty), QStringLiteral("N/A N/A N/A"));
}

void TestRangeStatistics::dialogTellsTheMissingSamples()
{
    const auto data = RangeWithGaps("x.x...xxxx");
    NodeStatsWidget dialog;
    dialog.SetDataSet(data.get());
    // Rows 1, 3, 4, 5 hold -1.25, 3.75, -6, 11.5.
    QCOMPARE(Fields(dialog), QStringLiteral("-6 11.5 2"));
    // Rows 0, 2, 6, 7, 8 and 9 are missing. The mean divides by the four values present, 8 / 4 =
    // 2, and not by the ten rows.
    QCOMPARE(dialog.GetMissingField()->text(), QStringLiteral("6"));
    QVERIFY(!dialog.GetMissingField()->isEnabled());
    dialog.SetRange(2, 4);
    emit dialog.GetAttributeCombo()->activated(0);
    QCOMPARE(Fields(dialog), QStringLiteral("3.75 3.75 3.75"));
    QCOMPARE(dialog.GetMissingField()->text(), QStringLiteral("1"));
    // Rows of missing samples only: no value, and the count says why.
    dialog.SetRange(6, 10);
    emit dialog.GetAttributeCombo()->activated(0);
    // Blank fields mean there are rows but no values in them; N/A, checked further down, means
    // there are no rows at all.
    QCOMPARE(Fields(dialog), QStringLiteral("  "));
    QCOMPARE(dialog.GetMissingField()->text(), QStringLiteral("4"));
    // No rows at all.
    dialog.SetRange(3, 3);
    emit dialog.GetAttributeCombo()->activated(0);
    QCOMPARE(Fields(dialog), QStringLiteral("N/A N/A N/A"));
    QCOMPARE(dialog.GetMissingField()->text(), QStringLiteral("N/A"));
}

void TestRangeStatistics::dialogExportsThroughTheSeam()
{
    const auto data = Small();
    NodeStatsWidget dialog;
    dialog.SetDataSet(data.get());
    dialog.SetRange(3, 5);
    // Queued before the click, because the click runs the export and its file question right away.
    // A cancelled question is not an error, so nothing may be reported.
    ModalSeam::PushCancel();
    QTest::mouseClick(Button(&dialog, "Export Data"), Qt::LeftButton);
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
    QCOMPARE(ModalSeam::AskedQuestions().at(0).title, QStringLiteral("Save Data"));
    QVERIFY(ErrorReporter::Shown().isEmpty());

    ModalSeam::PushAnswer(QStringLiteral("stack.csv"));
    QTest::mouseClick(Button(&dialog, "Export Data"), Qt::LeftButton);
    // Rows 3 and 4 with both attributes: the export uses the stored range even though the fields
    // were not recomputed after SetRange, and it is not limited to the attribute chosen in the
    // combo.
    QCOMPARE(TestSupport::ReadFile("stack.csv"), QByteArray("Acc_X,Depth\n1.5,40\n9,50\n"));
    QVERIFY(ErrorReporter::Shown().isEmpty());

    // The spy has to be connected before the click or it would miss the signal. Close ends the
    // dialog as accepted, not rejected.
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QTest::mouseClick(Button(&dialog, "Close"), Qt::LeftButton);
    QCOMPARE(accepted.count(), 1);
}

void TestRangeStatistics::dialogReportsAFailedExport()
{
    const auto data = Small();
    NodeStatsWidget dialog;
    dialog.SetDataSet(data.get());
    TestSupport::WriteFile("kept.csv", "old");
    ModalSeam::PushAnswer(QStringLiteral("missing-folder/stack.csv"));
    // Called directly instead of through the button. The dialog puts "Error writing file: " in
    // front of the message ExportCsv returns and hands both title and text to ErrorReporter.
    dialog.exportData();
    QCOMPARE(ErrorReporter::Last().first, QStringLiteral("Error writing file"));
    QCOMPARE(ErrorReporter::Last().second,
             QStringLiteral("Error writing file: Unable to open file missing-folder/stack.csv: No such file or directory"));
    QCOMPARE(TestSupport::ReadFile("kept.csv"), QByteArray("old"));
}

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file.
KELVORA_TEST_MAIN(TestRangeStatistics)
#include "tst_rangestatistics.moc"
