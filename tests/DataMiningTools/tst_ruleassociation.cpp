// Rule association search: the chain search, the wizard and the result
// resizing page.
#include "Common/Widgets/modalseam.h"
#include "Common/progressreporter.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/RuleAssociationWizard/resizewizardpage.h"
#include "DataMiningTools/RuleAssociationWizard/ruleassociationfilterpage.h"
#include "DataMiningTools/RuleAssociationWizard/ruleassociationwizard.h"
#include "DataMiningTools/ruleextractor.h"
#include "GUI/resultsearchoptiondialog.h"
#include "GUI/resultwidget.h"
#include "GUI/segmentresizewidget.h"
#include "GUI/tableresultwidget.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "testmain.h"
#include "testsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>
#include <memory>

namespace {

// A data set of `rows` rows, one segment over all of them, and labels "A"
// and "B" holding the segments cut out at the given ranges.
struct RuleFixture
{
    // The extractor, wizard and pages get the data set, cuts and labels as raw pointers, so the
    // fixture has to outlive them. Tests therefore declare it first, which makes it the last to be
    // destroyed.
    std::unique_ptr<DataSet> data;
    CutCollection cuts;
    LabelCollection labels;
    BehaviorLabel* a = nullptr;
    BehaviorLabel* b = nullptr;

    explicit RuleFixture(int rows = 5000)
    {
        data = TestSupport::MakeColumnDataSet({"v"}, {std::vector<double>(static_cast<size_t>(rows), 1.0)});
        // Segment() only adds cuts and then picks a piece, so one unlabelled segment over [0,
        // rows) has to exist before the first call.
        cuts.InsertCut(0, rows, CutSegment::UNLABELED);
        a = new BehaviorLabel();
        a->SetName("A");
        labels.AddBehaviorLabel("A", a);
        b = new BehaviorLabel();
        b->SetName("B");
        labels.AddBehaviorLabel("B", b);
    }
    // Cuts [from, to) out and gives it to the label (or the state).
    CutSegment* Segment(int from, int to, BehaviorLabel* label, CutSegment::SEGMENT_STATE state = CutSegment::LABELED)
    {
        cuts.InsertCutRows({from, to}, CutSegment::UNLABELED);
        CutSegment* segment = cuts.GetSegmentAt(from + 0, nullptr);
        // Neighbours share their boundary row number, so the lookup at from may give the segment
        // that ends there. With 100-200 already labelled, asking for 200-250 could return 100-200;
        // stepping one index on gives the piece that starts at 200.
        if (segment->GetEnd() == from)
            segment = cuts.GetSegment(cuts.IndexOf(segment) + 1);
        // The state counts only when label is null; passed together with a label it is ignored.
        if (label)
            label->LabelSegment(segment);
        else
            segment->SetState(state);
        return segment;
    }
    // Each call builds a fresh extractor, so nothing carries over between two searches in one
    // test. The state chooses which kind of segment may follow the last label of the rule and so
    // hold a proposal; ends, if given, receives the number of chain ends, which may exceed the
    // number of proposals.
    QList<QPair<int, int>> Run(const QStringList& rule, int length, int state = CutSegment::UNLABELED,
                               int* ends = nullptr)
    {
        RuleExtractor extractor;
        extractor.SetDataSet(data.get());
        extractor.SetLabelCollection(&labels);
        extractor.SetSearchLength(length);
        extractor.SetRule(rule);
        // The search has to run without a progress reporter.
        ProgressReporter* none = nullptr;
        extractor.Extract(none, &cuts, state);
        if (ends)
            *ends = extractor.GetChainEndCount();
        return extractor.GetResults();
    }
};

// Writes the cuts as one string so that a test can compare boundaries and states at once. Each
// segment becomes start-end, with R for a result, L for a labelled one and nothing for other
// states, for example "0-500 500-520R 520-1000".
QString RuleLayout(const CutCollection& cuts)
{
    QStringList parts;
    for (int i = 0; i < cuts.GetSegmentCount(); ++i) {
        const CutSegment* s = cuts.GetSegment(i);
        parts << QString("%1-%2%3")
                     .arg(s->GetStart())
                     .arg(s->GetEnd())
                     .arg(s->GetState() == CutSegment::RESULT    ? "R"
                          : s->GetState() == CutSegment::LABELED ? "L"
                                                                 : "");
    }
    return parts.join(' ');
}

} // namespace

// Qt Test runs the private slots as test functions, except init() and those ending in _data, which
// it calls itself. The class sits in a .cpp file, so the .moc include at the end is needed for
// Q_OBJECT to link.
class TestRuleAssociation : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so a dialog answer left queued by one test
    // can't reach the next.
    void init()
    {
        ModalSeam::SetTestMode(true);
        ModalSeam::ClearAnswers();
    }

    // A proposal starts where the label's segment ends and is as long as the search length:
    // 100-200 gives 200-250. The segment 1000-1100 gives none, because only the 10 unlabelled rows
    // 1100-1110 lie before the result segment. An empty rule, a negative length and an unknown
    // label name each yield an empty list.
    void oneLabelProposesAfterEachSegment()
    {
        RuleFixture f;
        f.Segment(100, 200, f.a);
        f.Segment(1000, 1100, f.a);
        f.Segment(1110, 1130, nullptr, CutSegment::RESULT); // too short a follower for 50
        f.Segment(3000, 3100, f.a);
        const QList<QPair<int, int>> results = f.Run({"A"}, 50);
        QCOMPARE(results, (QList<QPair<int, int>>{{200, 250}, {3100, 3150}}));
        QVERIFY(f.Run({}, 50).isEmpty());
        QVERIFY(f.Run({"A"}, -1).isEmpty());
        QVERIFY(f.Run({"nobody"}, 50).isEmpty());
    }

    // The gap is counted from the end of A to the start of B. At search length 12, a gap of 600
    // rows is still in reach and 601 is not.
    void chainDistance_data()
    {
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("proposals");
        QTest::newRow("starts at the end") << 0 << 1;
        QTest::newRow("600 rows after") << 600 << 1;
        QTest::newRow("601 rows after") << 601 << 0;
    }
    void chainDistance()
    {
        QFETCH(int, gap);
        QFETCH(int, proposals);
        RuleFixture f;
        f.Segment(100, 200, f.a);
        f.Segment(200 + gap, 250 + gap, f.b);
        f.Segment(40, 60, f.b); // before A's end: never continues the chain
        const QList<QPair<int, int>> results = f.Run({"A", "B"}, 12);
        QCOMPARE(results.size(), proposals);
        // The proposal follows B, the last label, not A. With a gap of 600, B covers 800-850 and
        // the proposal is 850-862.
        if (proposals)
            QCOMPARE(results.first(), qMakePair(250 + gap, 262 + gap));
    }

    // Both A segments reach the same B, over gaps of 300 and 100 rows. The two chains must merge
    // into one end there, or 600-620 would be proposed twice.
    void sharedFollowerTakenOnce()
    {
        RuleFixture f;
        f.Segment(100, 200, f.a);
        f.Segment(300, 400, f.a);
        f.Segment(500, 600, f.b);
        int ends = 0;
        const QList<QPair<int, int>> results = f.Run({"A", "B"}, 20, CutSegment::UNLABELED, &ends);
        QCOMPARE(ends, 1);
        QCOMPARE(results, (QList<QPair<int, int>>{{600, 620}}));
    }

    // The rows right after A already belong to a result segment. An unlabelled search must pass
    // them over, while a search within the results proposes the first 30 of them, 200-230.
    void refineSearchesResultFollowers()
    {
        RuleFixture f;
        f.Segment(100, 200, f.a);
        f.Segment(200, 300, nullptr, CutSegment::RESULT);
        QVERIFY(f.Run({"A"}, 30, CutSegment::UNLABELED).isEmpty());
        QCOMPARE(f.Run({"A"}, 30, CutSegment::RESULT), (QList<QPair<int, int>>{{200, 230}}));
    }

    void denseLabelsDoNotMultiply()
    {
        // 10 000 labelled segments of 10 rows, A and B alternating: each
        // step reaches at most every segment of the label once.
        RuleFixture f(100000);
        // Cuts at 10, 20, ..., 99990 split the rows into 10 000 segments of 10 rows.
        std::vector<int> rows;
        for (int r = 10; r < 100000; r += 10)
            rows.push_back(r);
        f.cuts.InsertCutRows(rows, CutSegment::UNLABELED);
        // Even indexes get labels, A at multiples of 4 and B at the others, while odd indexes stay
        // as unlabelled gaps. Several segments are within reach at each step, so following every
        // path separately would grow with each label of the rule.
        for (int i = 0; i < f.cuts.GetSegmentCount(); i += 2) {
            (i % 4 == 0 ? f.a : f.b)->LabelSegmentSilent(f.cuts.GetSegment(i));
        }
        int ends = 0;
        const QList<QPair<int, int>> results = f.Run({"A", "B", "A", "B", "A"}, 5, CutSegment::UNLABELED, &ends);
        QVERIFY(ends <= f.a->GetLabelCount());
        QVERIFY(ends > 0);
        QCOMPARE(results.size(), ends); // every A is followed by a 10-row unlabelled gap
        // The set drops equal ranges, so matching sizes prove that no range was proposed twice.
        QSet<QPair<int, int>> distinct(results.begin(), results.end());
        QCOMPARE(distinct.size(), results.size());
    }

    void noMatchSaysWhy()
    {
        // No label at all: the page says so before anything is extracted.
        RuleFixture bare;
        // An empty collection is used in place of the fixture's own, which already holds A and B.
        LabelCollection none;
        RuleAssociationWizard empty(&none, bare.data.get(), &bare.cuts, CutSegment::UNLABELED);
        QCOMPARE(empty.GetFilterPage()->GetResultLabel()->text(),
                 QString("No label to build a rule from: label some segments first."));
        empty.GetFilterPage()->GetExtractButton()->click();
        QCOMPARE(empty.GetFilterPage()->GetResultLabel()->text(),
                 QString("Number matches: 0 (there is no label to build a rule from: label some segments first)"));

        // A label of the rule without segments, then one too far away for
        // the search length.
        RuleFixture f;
        f.Segment(100, 200, f.a);
        RuleAssociationWizard wizard(&f.labels, f.data.get(), &f.cuts, CutSegment::UNLABELED);
        RuleAssociationFilterPage* page = wizard.GetFilterPage();
        page->GetRuleBoxes().at(1)->setCurrentText("B");
        page->GetExtractButton()->click();
        QCOMPARE(page->GetResultLabel()->text(), QString("Number matches: 0 (the label \"B\" has no segments)"));
        // The segment is added while the wizard is open, and the next click must see it because
        // the wizard works on the same collections. B now starts 2800 rows after A's end, so the
        // message changes from missing segments to distance.
        f.Segment(3000, 3100, f.b);
        page->GetLengthBox()->setValue(40);
        page->GetExtractButton()->click();
        QCOMPARE(page->GetResultLabel()->text(),
                 QString("Number matches: 0 (no segment of \"A\" is followed by the next label within the search "
                         "length; try a longer search length)"));
    }

    // Walks the whole wizard without showing it. At length 40 the two A-B pairs give the proposals
    // 400-440 and 2300-2340, and validating the resize page writes them into the cuts.
    void wizardFindsResizesAndInserts()
    {
        RuleFixture f;
        f.Segment(100, 200, f.a);
        f.Segment(300, 400, f.b);
        f.Segment(2000, 2100, f.a);
        f.Segment(2200, 2300, f.b);
        RuleAssociationWizard wizard(&f.labels, f.data.get(), &f.cuts, CutSegment::UNLABELED);
        QCOMPARE(wizard.windowTitle(), QString("Rule Association Wizard"));
        RuleAssociationFilterPage* page = wizard.GetFilterPage();
        // Validating must fail until an extraction has found something, so the user can't move on
        // with no proposals.
        QVERIFY(!page->validatePage()); // nothing extracted
        QCOMPARE(page->GetRuleBoxes().size(), 2);
        QCOMPARE(page->GetRuleBoxes().at(0)->count(), 2);
        page->GetRuleBoxes().at(1)->setCurrentText("B");
        page->GetLengthBox()->setValue(40);
        page->GetExtractButton()->click();
        QCOMPARE(page->GetResultLabel()->text(), QString("Number matches: 2"));
        QVERIFY(page->validatePage());
        ResizeWizardPage* resize = wizard.GetResizePage();
        QCOMPARE(resize->GetEditors().size(), 2);
        // The plot shows 200 rows of context on either side: 400 - 200 = 200 and 440 + 200 = 640.
        int plotFrom = -1, plotTo = -1;
        resize->GetEditors().at(0)->GetPlotRange(plotFrom, plotTo);
        QCOMPARE(plotFrom, 200);
        QCOMPARE(plotTo, 640);
        // The second proposal edited with its bounds the wrong way round.
        resize->GetEditors().at(1)->GetCutFromBox()->setValue(2350);
        // From is now 2350 and to is 2310; the page must order them on validation, which gives the
        // result 2310-2350.
        resize->GetEditors().at(1)->GetCutToBox()->setValue(2310);
        QVERIFY(resize->validatePage());
        QCOMPARE(RuleLayout(f.cuts),
                 QString("0-100 100-200L 200-300 300-400L 400-440R 440-2000 2000-2100L 2100-2200 2200-2300L 2300-2310 "
                         "2310-2350R 2350-5000"));
    }

    // The 200 rows of context are clamped to the data: 150-300 would reach -50 and is shown as
    // 0-500, and 800-900 would reach 1100 and stops at 1000. Setting an empty list removes the
    // earlier editors.
    void resizePageRanges()
    {
        RuleFixture f(1000);
        ResizeWizardPage page(f.data.get(), &f.cuts, CutSegment::UNLABELED);
        page.SetResults({{150, 300}, {800, 900}});
        int from = -1, to = -1;
        page.GetEditors().at(0)->GetPlotRange(from, to);
        QCOMPARE(from, 0);
        QCOMPARE(to, 500);
        page.GetEditors().at(1)->GetPlotRange(from, to);
        QCOMPARE(from, 600);
        QCOMPARE(to, 1000);
        page.SetResults({});
        QVERIFY(page.GetEditors().isEmpty());
    }

    // Editors exist only for the screen shown, here 25, 25 and then 10 of the 60 proposals. Edits
    // must therefore be stored when the user pages on, and validation must insert the proposals of
    // all screens.
    void manyProposalsGetEditorsPerScreen()
    {
        RuleFixture f(10000);
        QList<QPair<int, int>> proposals;
        for (int i = 0; i < 60; ++i)
            proposals.append({i * 100, i * 100 + 20});
        ResizeWizardPage page(f.data.get(), &f.cuts, CutSegment::UNLABELED);
        page.SetResults(proposals);
        QCOMPARE(page.GetEditors().size(), ResizeWizardPage::kEditorsPerScreen);
        // Proposal 3 grows from 300-320 to 300-350. It still ends before proposal 4 starts at 400,
        // so the final count stays at 60.
        page.GetEditors().at(3)->GetCutToBox()->setValue(350);
        page.GetNextButton()->click();
        QCOMPARE(page.GetFirstShown(), 25);
        QCOMPARE(page.GetEditors().size(), 25);
        page.GetNextButton()->click();
        QCOMPARE(page.GetEditors().size(), 10);
        QVERIFY(!page.GetNextButton()->isEnabled());
        const QList<QPair<int, int>> ranges = page.GetRanges();
        QCOMPARE(ranges.size(), 60);
        QCOMPARE(ranges.at(3), qMakePair(300, 350)); // kept from the first screen
        QVERIFY(page.validatePage());
        QCOMPARE(f.cuts.GetStateCount(CutSegment::RESULT), 60);
    }

    // When refining, new proposals replace the old results, but an empty list must leave them
    // alone. Once 500-520 is accepted, the old result 100-200 is gone and its rows merge back into
    // 0-500.
    void refiningWithNothingKeepsResults()
    {
        RuleFixture f(1000);
        f.Segment(100, 200, nullptr, CutSegment::RESULT);
        ResizeWizardPage page(f.data.get(), &f.cuts, CutSegment::RESULT);
        page.SetResults({});
        QVERIFY(page.validatePage());
        QCOMPARE(f.cuts.GetStateCount(CutSegment::RESULT), 1);
        page.SetResults({{500, 520}});
        QVERIFY(page.validatePage());
        QCOMPARE(RuleLayout(f.cuts), QString("0-500 500-520R 520-1000"));
    }

    void searchFromTheResultsPanel()
    {
        RuleFixture f;
        f.Segment(100, 200, f.a);
        f.Segment(1000, 1100, f.a);
        ResultWidget panel;
        panel.SetDataSet(f.data.get());
        panel.SetCutCollection(&f.cuts);
        panel.SetLabelCollection(&f.labels);
        // Handlers are queued in the order in which the dialogs open: first the search option,
        // then the wizard. Each one rejects a dialog of another type, so a changed order shows up
        // as missing results.
        ModalSeam::PushDialogHandler([](QDialog* dialog) {
            auto* option = qobject_cast<ResultSearchOptionDialog*>(dialog);
            if (!option)
                return int(QDialog::Rejected);
            option->GetUnlabeledButton()->click();
            return int(QDialog::Accepted);
        });
        ModalSeam::PushDialogHandler([](QDialog* dialog) {
            auto* wizard = qobject_cast<RuleAssociationWizard*>(dialog);
            if (!wizard)
                return int(QDialog::Rejected);
            RuleAssociationFilterPage* page = wizard->GetFilterPage();
            page->GetRuleBoxes().at(1)->clear(); // a one-label rule
            // The length stays at the page's default, so that default has to fit into the 800 rows
            // between the two A segments for both proposals to appear.
            page->GetExtractButton()->click();
            // The handler stands in for the user, so it validates both pages itself, in wizard
            // order; the second call is what inserts the results.
            if (!page->validatePage() || !wizard->GetResizePage()->validatePage())
                return int(QDialog::Rejected);
            return int(QDialog::Accepted);
        });
        panel.openRuleAssociationSearch();
        QCOMPARE(f.cuts.GetStateCount(CutSegment::RESULT), 2);
        QCOMPARE(panel.GetTable()->GetRowCount(), 2);
    }
};

KELVORA_TEST_MAIN(TestRuleAssociation)
#include "tst_ruleassociation.moc"
