// Threshold search: the extractor's runs and the wizard's Finish.
#include "Common/Widgets/modalseam.h"
#include "Common/progressreporter.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/ThresholdWizard/booleanmapviz.h"
#include "DataMiningTools/thresholdextractor.h"
#include "DataMiningTools/ThresholdWizard/thresholdfilterpage.h"
#include "DataMiningTools/ThresholdWizard/thresholdfinishpage.h"
#include "DataMiningTools/ThresholdWizard/thresholdparameterwidget.h"
#include "DataMiningTools/ThresholdWizard/thresholdwizard.h"
#include "GUI/resultsearchoptiondialog.h"
#include "GUI/resultwidget.h"
#include "GUI/tableresultwidget.h"
#include "LabelHandler/labelcollection.h"
#include "testmain.h"
#include "testsupport.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <limits>
#include <memory>

namespace {

// Column "v" is 1 on the rows named, 0 elsewhere; column "w" is the row number.
std::unique_ptr<DataSet> ThresholdData(int rows, const QList<QPair<int, int>>& ones)
{
    std::vector<double> v(static_cast<size_t>(rows), 0.0);
    std::vector<double> w(static_cast<size_t>(rows));
    for (const auto& range : ones) {
        // Both ends of a range are inclusive, so {10, 14} sets five rows. The indexing is
        // unchecked: a range must lie within 0 to rows - 1.
        for (int r = range.first; r <= range.second; ++r)
            v[static_cast<size_t>(r)] = 1.0;
    }
    for (int r = 0; r < rows; ++r)
        w[static_cast<size_t>(r)] = r;
    return TestSupport::MakeColumnDataSet({"v", "w"}, {v, w});
}

// Writes the segments in collection order as start-end, with R after a result segment, so that one
// string compare covers bounds, order and state at once. A segment's end is exclusive: in "0-50
// 50-70R" row 50 belongs to the second segment.
QString ThresholdLayout(const CutCollection& cuts)
{
    QStringList parts;
    for (int i = 0; i < cuts.GetSegmentCount(); ++i) {
        const CutSegment* s = cuts.GetSegment(i);
        parts << QString("%1-%2%3")
                     .arg(s->GetStart())
                     .arg(s->GetEnd())
                     .arg(s->GetState() == CutSegment::RESULT ? "R" : "");
    }
    return parts.join(' ');
}

// Joins the runs as first..last. Here both ends are inclusive, unlike in ThresholdLayout; the two
// dots keep the notations apart.
QString ThresholdRuns(const QList<QPair<int, int>>& runs)
{
    QStringList parts;
    for (const auto& run : runs)
        parts << QString("%1..%2").arg(run.first).arg(run.second);
    return parts.join(' ');
}

// A column by rows: '1' is 1, '0' is 0, '.' a missing sample.
std::vector<double> RowPattern(const QString& pattern)
{
    std::vector<double> values;
    // Any character other than '1' and '.' counts as 0, and the character's position is its row
    // number.
    for (QChar c : pattern)
        values.push_back(c == '.' ? std::numeric_limits<double>::quiet_NaN() : (c == '1' ? 1.0 : 0.0));
    return values;
}

// Holds where column 0 is above 0.5, which tells the 1s from the 0s without comparing for
// equality. Tests that need more copy or replace it.
const std::vector<ThresholdTest> kIsOne = {{0, ThresholdTest::Greater, 0.5}};

} // namespace

// Qt Test calls each private slot as a test, and runs a slot once for every row its _data partner
// adds. The slots share no members: each builds its own data set and cuts as locals, and hands out
// raw pointers to them, so these are declared before the extractor, wizard or panel that uses them
// and outlive it.
class TestThresholdSearch : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so that dialog answers left queued by a failed test
    // don't reach the next one.
    void init()
    {
        ModalSeam::SetTestMode(true);
        ModalSeam::ClearAnswers();
    }

    void operators_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("holds"); // for 1, 2, 3 against 2
        // The codes are written as plain numbers because the same 0 to 3 are the indexes of the
        // operator box in the wizard; reordering either would break the tests that call
        // setCurrentIndex.
        QTest::newRow("<") << 0 << "100";
        QTest::newRow("<=") << 1 << "110";
        QTest::newRow(">") << 2 << "001";
        QTest::newRow(">=") << 3 << "011";
    }
    void operators()
    {
        QFETCH(int, op);
        QFETCH(QString, holds);
        ThresholdTest test{0, op, 2.0};
        QString got;
        // Builds one digit per value, below, at and above the limit of 2. The middle digit tells a
        // strict operator from its "or equal" form: ">" gives 001 and ">=" gives 011.
        for (double v : {1.0, 2.0, 3.0})
            got += test.Holds(v) ? '1' : '0';
        QCOMPARE(got, holds);
    }

    void minimumLength_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<QString>("runs");
        // Rows 10..14 (last - first = 4) and 30 alone.
        QTest::newRow("kept at 4") << 4 << "10..14";
        // The minimum is compared with last - first, not with the number of rows: 10..14 has five
        // rows but measures 4, so 5 drops it.
        QTest::newRow("dropped at 5") << 5 << "";
        // A single row measures 30 - 30 = 0, so it passes with a minimum of 0 and is dropped by
        // the two cases above.
        QTest::newRow("single row at 0") << 0 << "10..14 30..30";
    }
    void minimumLength()
    {
        QFETCH(int, minimum);
        QFETCH(QString, runs);
        auto data = ThresholdData(100, {{10, 14}, {30, 30}});
        CutCollection cuts;
        cuts.InsertCut(0, 100, CutSegment::UNLABELED);
        ThresholdExtractor extractor;
        // Read before the setter below changes it. The extractor's own default differs from the 12
        // that the wizard's filter page starts with.
        QCOMPARE(extractor.GetMinimumLength(), 32);
        extractor.SetDataSet(data.get());
        extractor.SetTests(kIsOne);
        extractor.SetMinimumLength(minimum);
        // Extract has to run without a progress reporter.
        ProgressReporter* none = nullptr;
        QVERIFY(extractor.Extract(none, &cuts, CutSegment::UNLABELED));
        QCOMPARE(ThresholdRuns(extractor.GetResults()), runs);
        // ExtractAll takes no cuts. As the one segment above spans every row, it has to find the
        // same runs as Extract.
        QVERIFY(extractor.ExtractAll());
        QCOMPARE(ThresholdRuns(extractor.GetResults()), runs);
    }

    // Each test decides on its column's values present: a missing sample
    // neither ends nor starts a run, and a slow channel's runs span the
    // rows between its values. The second column, where given, is tested
    // alike (its own value above 0.5).
    void runsSpanMissingSamples_data()
    {
        QTest::addColumn<QString>("v");
        QTest::addColumn<QString>("u");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<QString>("runs");
        QTest::newRow("a gap inside a run") << "0001111.111000" << "" << 0 << "3..10";
        // A run starts and ends on a value that holds: the gaps at rows 2 and 7 are left out,
        // although no failing value comes between them and the run.
        QTest::newRow("gaps at a run's ends") << "00.1111.00" << "" << 0 << "3..6";
        // Row 4 is missing and row 5 fails, so the first run ends back at row 3, the last value
        // that held, and not at the gap.
        QTest::newRow("a gap before a value that fails") << "0111.0111" << "" << 0 << "1..3 6..8";
        QTest::newRow("gaps between values that hold") << "011..11100" << "" << 0 << "1..7";
        // Values stand on every fourth row. Those at 4, 8 and 12 hold, and the one at 16 fails, so
        // the run is 4..12; the value at 20 has no later one and makes a run of one row.
        QTest::newRow("a slow channel") << "0...1...1...1...0...1..." << "" << 0 << "4..12 20..20";
        QTest::newRow("no value") << "......" << "" << 0 << "";
        // At row 2 the slow column has no value, but its last one, at row 0, held, so the run
        // starts as soon as the full column holds. It ends at row 8, the slow column's last
        // holding value before the failure at 12, though the full column holds on.
        QTest::newRow("a slow and a full column") << "1...1...1...0..." << "0011111111111111" << 0 << "2..8";
        // No row has a value in both columns. The run starts at row 1, when the second column has
        // its first value, and ends at row 4, the first column's last holding value before row 6
        // fails.
        QTest::newRow("two slow columns apart") << "1.1.1.0." << ".1.1.1.1" << 0 << "1..4";
        // A run of 20 rows with scattered gaps is one run of its length.
        QTest::newRow("minimum length over gaps") << "0011111.11111.11111.111100" << "" << 21 << "2..23";
        // The run 2..23 measures 23 - 2 = 21 with its gaps counted, so 21 keeps it and 22 drops
        // it.
        QTest::newRow("minimum length not reached") << "0011111.11111.11111.111100" << "" << 22 << "";
    }
    void runsSpanMissingSamples()
    {
        QFETCH(QString, v);
        QFETCH(QString, u);
        QFETCH(int, minimum);
        QFETCH(QString, runs);
        std::vector<std::vector<double>> columns{RowPattern(v)};
        // A copy, as the second column's test may be appended below.
        std::vector<ThresholdTest> tests = kIsOne;
        if (!u.isEmpty()) {
            columns.push_back(RowPattern(u));
            tests.push_back({1, ThresholdTest::GreaterOrEqual, 0.5});
        }
        auto data = TestSupport::MakeColumnDataSet(u.isEmpty() ? QStringList{"v"} : QStringList{"v", "u"},
                                                   std::move(columns));
        CutCollection cuts;
        // The segment's end comes from the first pattern alone, so a second pattern has to be of
        // the same length.
        cuts.InsertCut(0, v.size(), CutSegment::UNLABELED);
        ThresholdExtractor extractor;
        extractor.SetDataSet(data.get());
        extractor.SetTests(tests);
        extractor.SetMinimumLength(minimum);
        ProgressReporter* none = nullptr;
        QVERIFY(extractor.Extract(none, &cuts, CutSegment::UNLABELED));
        QCOMPARE(ThresholdRuns(extractor.GetResults()), runs);
        QVERIFY(extractor.ExtractAll());
        QCOMPARE(ThresholdRuns(extractor.GetResults()), runs);
    }

    // A search whose column holds no value finds nothing, and says why.
    void emptyResultNamesTheColumnWithoutValues()
    {
        auto data = TestSupport::MakeColumnDataSet({"Depth", "w"}, {RowPattern(QString(200, '.')),
                                                                     RowPattern(QString(200, '1'))});
        CutCollection cuts;
        cuts.InsertCut(0, 200, CutSegment::UNLABELED);
        ThresholdWizard wizard(data.get(), &cuts, CutSegment::UNLABELED);
        ThresholdFilterPage* page = wizard.GetFilterPage();
        wizard.restart();
        wizard.next();
        ThresholdParameterWidget* row = page->GetParameters().first();
        row->GetOperatorBox()->setCurrentIndex(2);
        row->GetValueBox()->setValue(0.5);
        page->GetExtractButton()->click();
        QCOMPARE(page->GetResultLabel()->text(),
                 QString("Number matches: 0 (Depth holds no value: every row is a missing sample)"));
        // An extraction that found nothing still lets the wizard go on; what holds Next back is
        // not having extracted at all, as finishInsertsRunsWithTheirLastRow checks.
        wizard.next();
        QVERIFY2(wizard.GetFinishPage()->GetSummaryLabel()->text().startsWith(
                     "No run was found: Finish inserts no result segment. Depth holds no value: every row is a "
                     "missing sample."),
                 qPrintable(wizard.GetFinishPage()->GetSummaryLabel()->text()));
        // On a column with values, nothing found is not blamed on them.
        wizard.back();
        row->GetAttributeBox()->setCurrentIndex(1);
        // The value box still holds 0.5, and the second column is 1 throughout, so "<" fails on
        // every row: no match, but values were there to test.
        row->GetOperatorBox()->setCurrentIndex(0);
        page->GetExtractButton()->click();
        QCOMPARE(page->GetResultLabel()->text(), QString("Number matches: 0"));
        QVERIFY(page->GetEmptyCause().isEmpty());
    }

    void runsStopAtSegmentsAndStates()
    {
        // Ones over rows 40..79; boundaries at 50 and 70; 50-70 is a result.
        auto data = ThresholdData(100, {{40, 79}});
        CutCollection cuts;
        cuts.InsertCut(0, 100, CutSegment::UNLABELED);
        // The new state applies from the cut to the end of the segment it splits. This makes
        // 50-100 a result, and the next cut returns 70-100 to unlabeled.
        cuts.InsertCut(50, CutSegment::RESULT);
        cuts.InsertCut(70, CutSegment::UNLABELED);
        QCOMPARE(ThresholdLayout(cuts), QString("0-50 50-70R 70-100"));
        ThresholdExtractor extractor;
        extractor.SetDataSet(data.get());
        extractor.SetTests(kIsOne);
        extractor.SetMinimumLength(0);
        ProgressReporter* none = nullptr;
        QVERIFY(extractor.Extract(none, &cuts, CutSegment::UNLABELED));
        QCOMPARE(ThresholdRuns(extractor.GetResults()), QString("40..49 70..79"));
        // Each extraction replaces the runs of the one before: 40..49 and 70..79 are gone, and
        // only the part inside the result segment is left.
        QVERIFY(extractor.Extract(none, &cuts, CutSegment::RESULT)); // refining
        QCOMPARE(ThresholdRuns(extractor.GetResults()), QString("50..69"));
    }

    void everyTestMustHold()
    {
        auto data = ThresholdData(100, {{10, 40}});
        CutCollection cuts;
        cuts.InsertCut(0, 100, CutSegment::UNLABELED);
        ThresholdExtractor extractor;
        extractor.SetDataSet(data.get());
        extractor.SetMinimumLength(0);
        ProgressReporter* none = nullptr;
        // An empty test list counts as matching no row rather than every row, and is not an error:
        // Extract returns true with no runs, and Test agrees.
        QVERIFY(extractor.Extract(none, &cuts, CutSegment::UNLABELED)); // no tests: nothing
        QVERIFY(extractor.GetResults().isEmpty());
        QVERIFY(!extractor.Test(data->GetItem(20)));
        // The first test holds on rows 10 to 40 and the second from row 25 on, as column "w" is
        // the row number; the run is where both hold, 25..40.
        extractor.SetTests({{0, ThresholdTest::Greater, 0.5}, {1, ThresholdTest::GreaterOrEqual, 25}});
        QVERIFY(extractor.Extract(none, &cuts, CutSegment::UNLABELED));
        QCOMPARE(ThresholdRuns(extractor.GetResults()), QString("25..40"));
        QVERIFY(extractor.Test(data->GetItem(30)));
        QVERIFY(!extractor.Test(data->GetItem(20)));
        // An attribute outside the data set makes Extract fail, and the runs of the call before
        // must not remain as if they were its result.
        extractor.SetTests({{5, ThresholdTest::Less, 0.0}}); // no such attribute
        QVERIFY(!extractor.Extract(none, &cuts, CutSegment::UNLABELED));
        QVERIFY(extractor.GetResults().isEmpty());
    }

    void parameterRowMakesTheTest()
    {
        auto data = ThresholdData(10, {});
        ThresholdParameterWidget row(data.get());
        QCOMPARE(row.GetAttributeBox()->count(), 2);
        QCOMPARE(row.GetOperatorBox()->itemText(3), QString(">="));
        // A QDoubleSpinBox starts at 0 by default and would clamp negative limits, so the row has
        // to widen the range itself.
        QCOMPARE(row.GetValueBox()->minimum(), -100000.0);
        row.GetAttributeBox()->setCurrentIndex(1);
        row.GetOperatorBox()->setCurrentIndex(2);
        row.GetValueBox()->setValue(4.0);
        const ThresholdTest test = row.GetTest();
        QCOMPARE(test.attribute, 1);
        QCOMPARE(test.op, 2);
        QCOMPARE(test.value, 4.0);
        // The row now tests "w" > 4, and "w" is the row number: row 5 passes, and row 4, equal to
        // the limit, does not.
        QVERIFY(row.Test(data->GetItem(5)));
        QVERIFY(!row.Test(data->GetItem(4)));
    }

    void finishInsertsRunsWithTheirLastRow_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("ones");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("summary");
        // A run's last row is inclusive and a segment's end exclusive, so 10-24 becomes 10-25R.
        // The middle range measures 41 - 30 = 11, under the minimum of 12, and is not inserted.
        // The result already at 400-500 stays.
        QTest::newRow("search") << int(CutSegment::UNLABELED) << "10-24,30-41,200-299"
                                << "0-10 10-25R 25-200 200-300R 300-400 400-500R 500-1000"
                                << "Finish inserts the 2 found runs as result segments.";
        QTest::newRow("search from a segment start") << int(CutSegment::UNLABELED) << "0-20"
                                                     << "0-21R 21-400 400-500R 500-1000"
                                                     << "Finish inserts the found run as a result segment.";
        // The old result 400-500 is cleared before the run goes in: rows 400 to 419 and 441 to 499
        // turn unlabeled and join their neighbours, leaving 0-420 and 441-1000.
        QTest::newRow("refine replaces")
            << int(CutSegment::RESULT) << "420-440" << "0-420 420-441R 441-1000"
            << "Finish inserts the found run as a result segment, replacing the current result segments.";
        QTest::newRow("refine finding nothing keeps the results")
            << int(CutSegment::RESULT) << "" << "0-400 400-500R 500-1000"
            << "No run was found: Finish keeps the current result segments.";
    }
    void finishInsertsRunsWithTheirLastRow()
    {
        QFETCH(int, state);
        QFETCH(QString, ones);
        QFETCH(QString, layout);
        QFETCH(QString, summary);
        QList<QPair<int, int>> ranges;
        // Skipping empty parts matters for the case without ones: a plain split of "" gives one
        // empty part, which toInt would turn into the range 0 to 0 and so set row 0.
        for (const QString& part : ones.split(',', Qt::SkipEmptyParts))
            ranges.append({part.section('-', 0, 0).toInt(), part.section('-', 1, 1).toInt()});
        auto data = ThresholdData(1000, ranges);
        CutCollection cuts;
        cuts.InsertCut(0, 1000, CutSegment::UNLABELED);
        cuts.InsertCut(400, CutSegment::RESULT);
        cuts.InsertCut(500, CutSegment::UNLABELED);
        ThresholdWizard wizard(data.get(), &cuts, CutSegment::SEGMENT_STATE(state));
        QCOMPARE(wizard.windowTitle(), QString("Threshold Wizard"));
        ThresholdFilterPage* page = wizard.GetFilterPage();
        wizard.restart();
        wizard.next();
        QCOMPARE(wizard.currentPage(), static_cast<QWizardPage*>(page));
        // Without an extraction the page refuses validation, and next() must therefore stay on it.
        QVERIFY(!page->validatePage()); // nothing extracted yet
        wizard.next();
        QCOMPARE(wizard.currentPage(), static_cast<QWizardPage*>(page));
        QCOMPARE(page->GetMinimumLengthBox()->value(), 12);
        QCOMPARE(page->GetParameters().size(), 1);
        ThresholdParameterWidget* row = page->GetParameters().first();
        row->GetOperatorBox()->setCurrentIndex(2);
        row->GetValueBox()->setValue(0.5);
        // The slider's range holds the length at 12 at least: a run of 12
        // rows (last - first = 11) is too short.
        page->GetMinimumLengthBox()->setValue(4);
        QCOMPARE(page->GetMinimumLengthBox()->value(), 12);
        QCOMPARE(page->GetMinimumLengthSlider()->value(), 12);
        page->GetExtractButton()->click();
        // Checked first because the line below dereferences the pointer.
        QVERIFY(page->GetResults());
        QCOMPARE(page->GetResultLabel()->text(), "Number matches: " + QString::number(page->GetResults()->size()));
        // Next leads to the closing page, which says what Finish does and
        // changes nothing yet.
        const QString before = ThresholdLayout(cuts);
        wizard.next();
        ThresholdFinishPage* finish = wizard.GetFinishPage();
        QCOMPARE(wizard.currentPage(), static_cast<QWizardPage*>(finish));
        QVERIFY(wizard.currentPage()->isFinalPage());
        QVERIFY(finish->GetSummaryLabel()->wordWrap());
        QVERIFY2(finish->GetSummaryLabel()->text().startsWith(summary),
                 qPrintable(finish->GetSummaryLabel()->text()));
        QCOMPARE(ThresholdLayout(cuts), before);
        // Back and Next again: still nothing inserted, one label.
        wizard.back();
        wizard.next();
        QCOMPARE(finish->findChildren<QLabel*>().size(), 1);
        QCOMPARE(ThresholdLayout(cuts), before);
        // The first step that may change the cuts. The wizard works on the caller's collection, so
        // the new layout shows in the local one.
        wizard.button(QWizard::FinishButton)->click();
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        QCOMPARE(ThresholdLayout(cuts), layout);
    }

    void searchFromTheResultsPanel()
    {
        auto data = ThresholdData(1000, {{100, 199}, {600, 619}});
        CutCollection cuts;
        cuts.InsertCut(0, 1000, CutSegment::UNLABELED);
        LabelCollection labels;
        ResultWidget panel;
        panel.SetDataSet(data.get());
        panel.SetCutCollection(&cuts);
        panel.SetLabelCollection(&labels);
        // Handlers are queued before the search starts and in the order the dialogs open: the
        // state choice, then the wizard. Each returns the dialog's result, and rejects a dialog of
        // another type, which makes the counts at the end fail.
        ModalSeam::PushDialogHandler([](QDialog* dialog) {
            auto* option = qobject_cast<ResultSearchOptionDialog*>(dialog);
            if (!option)
                return int(QDialog::Rejected);
            option->GetUnlabeledButton()->click();
            return int(QDialog::Accepted);
        });
        ModalSeam::PushDialogHandler([](QDialog* dialog) {
            auto* wizard = qobject_cast<ThresholdWizard*>(dialog);
            if (!wizard)
                return int(QDialog::Rejected);
            ThresholdFilterPage* page = wizard->GetFilterPage();
            page->GetParameters().first()->GetOperatorBox()->setCurrentIndex(2);
            page->GetParameters().first()->GetValueBox()->setValue(0.5);
            // Extracted before restart() here, so this also covers that the found runs survive the
            // restart and the entry to the filter page; otherwise the second next() would not
            // leave it.
            page->GetExtractButton()->click();
            wizard->restart();
            wizard->next();
            wizard->next();
            if (wizard->currentPage() != wizard->GetFinishPage())
                return int(QDialog::Rejected);
            wizard->button(QWizard::FinishButton)->click();
            return wizard->result();
        });
        panel.openThresholdSearch();
        // Both runs pass the page's minimum of 12, the shorter one measuring 619 - 600 = 19. The
        // cuts held no result before, so the two segments and the two table rows come from this
        // search.
        QCOMPARE(cuts.GetStateCount(CutSegment::RESULT), 2);
        QCOMPARE(panel.GetTable()->GetRowCount(), 2);
    }

    void strip()
    {
        auto data = ThresholdData(1000, {});
        BooleanMapViz map;
        map.resize(1041, 30);
        // Rows 0 to 499 of 1000 match, so about the left half of the strip is dark. The pixels
        // read below, at 300 and 800, lie far from the middle, and rounding at the edge of the
        // match can't affect them.
        map.SetMatches({{0, 499}}, data.get());
        const QImage image = map.GetPixmap().toImage();
        QCOMPARE(image.size(), QSize(1041, 30));
        QCOMPARE(image.pixelColor(300, 15), QColor(Qt::black));
        QCOMPARE(image.pixelColor(800, 15), QColor(Qt::white));
    }
};

// The moc file is included after it because the Q_OBJECT class is declared in this source file,
// not in a header.
KELVORA_TEST_MAIN(TestThresholdSearch)
#include "tst_thresholdsearch.moc"
