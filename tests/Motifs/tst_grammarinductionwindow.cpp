/*
 * Drives the two motif finder windows, grammar and correlation induction, through their widgets
 * and compares rules, plotted lines and labels with answers worked out by hand. Series are spelled
 * as strings of shapes, one letter for a window of four rows, so an expected rule or row range can
 * be counted off the string. GrammarWindowBench ties data, segments, labels and tabs to one
 * window; computeMotifs then fills the result list, and only after that can an item be plotted or
 * extracted. The main window test takes the same steps with the collections MainWindow provides.
 */
#include "Common/Widgets/errorreporter.h"
#include "CutHandler/cutcollection.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "GUI/classwidget.h"
#include "GUI/mainwindow.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "Motifs/CorrelationInduction/correlationinductionwindow.h"
#include "Motifs/GrammarInduction/grammarinductionwindow.h"
#include "Visualizers/TimeIntensityGraph/Widgets/multiplelineplotwidget.h"
#include "testmain.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>
#include <cmath>

namespace {

using WindowPairs = QVector<QPair<int, int>>;

// Windows of four rows: rising, falling, missing samples ("N"), flat; one
// row closes the data.
std::unique_ptr<DataSet> WindowShapes(const QString& shapes)
{
    std::vector<double> column;
    for (QChar shape : shapes) {
        // A and B span 1 and the flat shape 0, on either side of the 0.4 limit in the notes. N
        // keeps a 1 and a 0 beside its missing samples, so it cannot pass for a flat window.
        if (shape == QLatin1Char('A'))
            column.insert(column.end(), {0, 0, 1, 1});
        else if (shape == QLatin1Char('B'))
            column.insert(column.end(), {1, 1, 0, 0});
        else if (shape == QLatin1Char('N'))
            column.insert(column.end(), {1, std::nan(""), 0, std::nan("")});
        else
            column.insert(column.end(), {0.1, 0.1, 0.1, 0.1});
    }
    // Without this row the last shape would not count, since a window ending on the very last row
    // is not made: in flatExampleSaysWhy 3000 rows give 9 windows of 300. "ABABFABAB" has 9 * 4 +
    // 1 = 37 rows and 9 windows.
    column.push_back(0.0);
    return TestSupport::MakeColumnDataSet({"x", "y"}, {column, column});
}

// The overlap box holds the step from one window to the next, so 4 and 4 put the windows side by
// side, one on each shape. PAA size 2 gives words of two letters, one for each half: A becomes
// "ad" and B "da".
void SmallWindows(MotifGrammarWindow& window)
{
    window.GetWindowSizeBox()->setValue(4);
    window.GetOverlapSizeBox()->setValue(4);
    window.GetAlphabetSizeBox()->setValue(3);
    window.GetPaaSizeBox()->setValue(2);
}

QStringList WindowListTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// A window on its own with segments (one unlabelled segment over all rows),
// labels and label tabs, destroyed before them.
struct GrammarWindowBench
{
    // Takes ownership of made. In the default series the flat shape fills rows 16 to 20, and the
    // pair A B occurs at (0, 8), (8, 16), (20, 28) and (28, 36).
    explicit GrammarWindowBench(MotifGrammarWindow* made, const QString& shapes = QStringLiteral("ABABFABAB"))
        : data(WindowShapes(shapes))
        , window(made)
    {
        // Extraction labels the occurrences that lie within an unlabelled segment; this one covers
        // them all.
        cuts.InsertCut(0, data->GetItemCount(), CutSegment::UNLABELED);
        tabs.SetLabelCollection(&labels);
        tabs.SetCutCollection(&cuts);
        tabs.SetDataSet(data.get());
        window->SetDataSet(data.get());
        window->SetCutCollection(&cuts);
        window->SetLabelCollection(&labels);
        window->SetLabeledDataTabWidget(&tabs);
        SmallWindows(*window);
    }
    // The window was given raw pointers to the other members, so it has to go while they are
    // alive. The explicit reset keeps that true even if the members are reordered.
    ~GrammarWindowBench() { window.reset(); }

    std::unique_ptr<DataSet> data;
    CutCollection cuts;
    LabelCollection labels;
    LabeledDataTabWidget tabs;
    std::unique_ptr<MotifGrammarWindow> window;
};

// Returns the first match, or null, which callers must check. The qobject_cast needs Window to be
// a class with Q_OBJECT.
template <class Window>
Window* FindTopLevel()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget))
            return window;
    }
    return nullptr;
}

} // namespace

// Qt Test runs a slot ending in _data first and then calls the slot of the same name once for each
// row it added.
class TestGrammarInductionWindow : public QObject
{
    Q_OBJECT
private slots:
    // Reported errors are static state that outlives a test; left in place, they would spoil the
    // counts in refusedParametersChangeNothing.
    void init() { ErrorReporter::Clear(); }
    void form();
    void rulesListedAndShown();
    void correlationRulesInDiscoveryOrder();
    void extractMakesALabel();
    void extractLeavesLabelledSegmentsAlone();
    void extractWithoutItemOrCollections();
    void refusedParametersChangeNothing();
    void withoutDataNothingHappens();
    void summaryCountsWhatTheListShows_data();
    void summaryCountsWhatTheListShows();
    void leftOutWindowsAreNamed_data();
    void leftOutWindowsAreNamed();
    void flatExampleSaysWhy();
    void openedFromTheMainWindow();
};

// Pins defaults and limits that other tests lean on, such as the 300-row window in
// flatExampleSaysWhy and the alphabet maximum of 26 in refusedParametersChangeNothing.
void TestGrammarInductionWindow::form()
{
    GrammarInductionWindow grammar;
    QCOMPARE(grammar.windowTitle(), QStringLiteral("Motif Finder (Grammar Induction)"));
    QCOMPARE(grammar.GetWindowSizeBox()->value(), 300);
    QCOMPARE(grammar.GetOverlapSizeBox()->value(), 300);
    QCOMPARE(grammar.GetAlphabetSizeBox()->value(), 5);
    QCOMPARE(grammar.GetAlphabetSizeBox()->maximum(), 26);
    QCOMPARE(grammar.GetPaaSizeBox()->value(), 6);
    QCOMPARE(grammar.GetOverlapSizeBox()->minimum(), 1);
    QCOMPARE(grammar.GetPaaSizeBox()->minimum(), 1);
    QCOMPARE(grammar.GetWindowSizeBox()->minimum(), 2);
    QComboBox* cut = grammar.GetCutOptionBox();
    QVERIFY(cut);
    QCOMPARE(cut->count(), 2);
    QCOMPARE(cut->itemText(0), QStringLiteral("Guassian Cut"));
    QCOMPARE(cut->itemText(1), QStringLiteral("Linear Cut"));
    QCOMPARE(grammar.GetPreprocessingBox()->itemText(2), QStringLiteral("No Normalization"));
    QCOMPARE(grammar.GetComputeButton()->text(), QStringLiteral("Compute Motifs"));
    QCOMPARE(grammar.GetExtractButton()->text(), QStringLiteral("Extract Motif"));
    QCOMPARE(grammar.GetExtractButton()->maximumWidth(), 120);
    QVERIFY(grammar.GetPlot()->minimumWidth() >= 300);

    CorrelationInductionWindow correlation;
    QCOMPARE(correlation.windowTitle(), QStringLiteral("Motif Finder (Correlation Induction)"));
    // Both windows share the MotifGrammarWindow getters, but this one has neither control, so code
    // working on the base class must expect null here.
    QVERIFY(!correlation.GetCutOptionBox());
    QVERIFY(!correlation.GetPreprocessingBox());
}

// The words read ad da ad da twice over, the flat window between them giving none. R2 is one pair
// and occurs 4 times, R1 is two pairs and occurs twice, R0 is the whole series; the list runs from
// the most frequent rule down.
void TestGrammarInductionWindow::rulesListedAndShown()
{
    GrammarWindowBench bench(new GrammarInductionWindow());
    QTest::mouseClick(bench.window->GetComputeButton(), Qt::LeftButton);
    QListWidget* list = bench.window->GetResultList();
    QCOMPARE(WindowListTexts(list), (QStringList{"R2 -> ad da   (4)", "R1 -> R2 R2   (2)", "R0 -> R1 R1   (1)"}));
    QVERIFY(bench.window->GetSummaryLabel()->text().startsWith(QStringLiteral("2 rules below the start rule R0")));
    auto* item = dynamic_cast<SAXStringListItem*>(list->item(0));
    QVERIFY(item);
    // Ranges count rows, with the end one past the last: two words of four rows make 8. No range
    // touches the flat rows 16 to 20.
    QCOMPARE(item->GetOccurrences(), (WindowPairs{{0, 8}, {8, 16}, {20, 28}, {28, 36}}));

    bench.window->itemClicked(item);
    QCOMPARE(bench.window->GetPlot()->GetNumberOfLines(), 4);
    // The first item went straight to the slot; this one goes through the list's signal and fails
    // if the connection is lost. The plot has one line per occurrence, and 2 after 4 shows that
    // old lines are replaced, not added to.
    emit list->itemActivated(list->item(1));
    QCOMPARE(bench.window->GetPlot()->GetNumberOfLines(), 2);

    // A second run replaces the list and empties the plot, with the same rules.
    bench.window->computeMotifs();
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), QStringLiteral("R2 -> ad da   (4)"));
    QCOMPARE(bench.window->GetPlot()->GetNumberOfLines(), 0);
    QVERIFY(bench.window->GetComputeButton()->isEnabled());
}

// This window keeps the flat shape as the word aa, hence R1 aa R1 where the grammar window has R1
// R1. Rules are listed by number, not by count.
void TestGrammarInductionWindow::correlationRulesInDiscoveryOrder()
{
    // A series without a repeat leaves the start rule alone, and says so.
    {
        GrammarWindowBench plain(new GrammarInductionWindow(), QStringLiteral("ABF"));
        plain.window->computeMotifs();
        QCOMPARE(plain.window->GetResultList()->count(), 1);
        QCOMPARE(plain.window->GetSummaryLabel()->text(), MotifGrammarWindow::NoRulesText());
    }
    GrammarWindowBench bench(new CorrelationInductionWindow());
    bench.window->computeMotifs();
    QCOMPARE(WindowListTexts(bench.window->GetResultList()),
             (QStringList{"R0 -> R1 aa R1   (1)", "R1 -> R2 R2   (2)", "R2 -> ad da   (4)"}));
}

void TestGrammarInductionWindow::extractMakesALabel()
{
    GrammarWindowBench bench(new GrammarInductionWindow());
    // The spy starts before the computation, so a total of one shows that computing emits nothing
    // and that four occurrences are announced together.
    QSignalSpy updated(bench.window.get(), &MotifGrammarWindow::ClassificationsUpdated);
    bench.window->computeMotifs();
    bench.window->GetResultList()->setCurrentRow(0);
    QTest::mouseClick(bench.window->GetExtractButton(), Qt::LeftButton);
    QCOMPARE(updated.count(), 1);
    QCOMPARE(bench.labels.GetBehaviorLabelCount(), 1);
    BehaviorLabel* label = bench.labels.GetBehaviorLabel(0);
    QCOMPARE(label, bench.window->GetLastExtractedLabel());
    QCOMPARE(label->GetName(), QStringLiteral("MotifR2 -> ad da   (4)"));
    QCOMPARE(bench.tabs.GetTabWidget()->count(), 1);
    WindowPairs rows;
    for (int i = 0; i < label->GetLabelCount(); ++i) {
        CutSegment* segment = label->GetLabel(i)->GetCutSegment();
        QCOMPARE(segment->GetState(), CutSegment::LABELED);
        QCOMPARE(segment->GetColor(), label->GetColor());
        // The labelled segment must be one the collection holds, not a separate object with the
        // same rows.
        QVERIFY(bench.cuts.IndexOf(segment) >= 0);
        rows.append(qMakePair(segment->GetStart(), segment->GetEnd()));
    }
    QCOMPARE(rows, (WindowPairs{{0, 8}, {8, 16}, {20, 28}, {28, 36}}));
}

void TestGrammarInductionWindow::extractLeavesLabelledSegmentsAlone()
{
    GrammarWindowBench bench(new GrammarInductionWindow());
    // Unlabelled rows remain before 20 and after 30. (0, 8) and (8, 16) still fit there, while
    // (28, 36) crosses the border at 30, so two of the four occurrences get a label.
    CutSegment* walk = bench.cuts.InsertCut(20, 30, CutSegment::LABELED);
    QVERIFY(walk);
    bench.window->computeMotifs();
    bench.window->GetResultList()->setCurrentRow(0);
    bench.window->extractCurrentMotif();
    BehaviorLabel* label = bench.window->GetLastExtractedLabel();
    QVERIFY(label);
    // (20, 28) lies in the labelled segment, (28, 36) in no single segment.
    QCOMPARE(label->GetLabelCount(), 2);
    QCOMPARE(walk->GetStart(), 20);
    QCOMPARE(walk->GetEnd(), 30);
    QCOMPARE(walk->GetState(), CutSegment::LABELED);
}

void TestGrammarInductionWindow::extractWithoutItemOrCollections()
{
    GrammarWindowBench bench(new GrammarInductionWindow());
    QSignalSpy updated(bench.window.get(), &MotifGrammarWindow::ClassificationsUpdated);
    bench.window->extractCurrentMotif(); // nothing listed yet
    bench.window->computeMotifs();
    bench.window->GetResultList()->setCurrentRow(-1);
    bench.window->extractCurrentMotif(); // no current item
    bench.window->GetResultList()->setCurrentRow(0);
    // A valid item is current by now, which leaves the absent segments as the sole reason to do
    // nothing.
    bench.window->SetCutCollection(nullptr);
    bench.window->extractCurrentMotif(); // no segments
    QCOMPARE(updated.count(), 0);
    QCOMPARE(bench.labels.GetBehaviorLabelCount(), 0);
}

void TestGrammarInductionWindow::refusedParametersChangeNothing()
{
    GrammarWindowBench bench(new GrammarInductionWindow());
    bench.window->computeMotifs();
    const QStringList before = WindowListTexts(bench.window->GetResultList());
    bench.window->GetAlphabetSizeBox()->setValue(20); // the Gaussian table ends at 19
    // The parameters have to be checked before the old list is cleared, or a refused run would
    // lose the earlier result.
    bench.window->computeMotifs();
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QCOMPARE(ErrorReporter::Last().second, QStringLiteral("The alphabet size must be 0 to 19 with the Guassian Cut."));
    QCOMPARE(WindowListTexts(bench.window->GetResultList()), before);

    // The same 20 is accepted with this cut, so the error count stays at 1.
    bench.window->GetCutOptionBox()->setCurrentIndex(1); // linear: up to 25
    bench.window->computeMotifs();
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    // 26 is one past the linear limit and just within the box's maximum. With a maximum of 25 the
    // box would clamp the value and no second error would come.
    bench.window->GetAlphabetSizeBox()->setValue(26);
    bench.window->computeMotifs();
    QCOMPARE(ErrorReporter::Shown().size(), 2);
}

// With no data set, segments or labels given, each slot must return early, even for a null item.
void TestGrammarInductionWindow::withoutDataNothingHappens()
{
    GrammarInductionWindow window;
    window.computeMotifs();
    QCOMPARE(window.GetResultList()->count(), 0);
    window.itemClicked(nullptr);
    window.extractCurrentMotif();
    QCOMPARE(window.GetPlot()->GetNumberOfLines(), 0);
}

void TestGrammarInductionWindow::openedFromTheMainWindow()
{
    MainWindow main;
    // release() gives up ownership, so from here the data set is the main window's to delete.
    main.SetDataSet(WindowShapes(QStringLiteral("ABABFABAB")).release());
    QVERIFY(!main.HasUnsavedSegments());
    main.showMotifGrammarInduction();
    // A QPointer turns null when its window is deleted, so the checks at the end can test for that
    // without touching freed memory.
    QPointer<GrammarInductionWindow> window = FindTopLevel<GrammarInductionWindow>();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    SmallWindows(*window);
    window->computeMotifs();
    window->GetResultList()->setCurrentRow(0);
    window->extractCurrentMotif();
    QCOMPARE(main.GetLabelCollection()->GetBehaviorLabelCount(), 1);
    QCOMPARE(main.GetLabeledDataTab()->GetTabWidget()->count(), 1);
    // One segment for each occurrence of R2. The test inserts none itself, so the main window must
    // supply the unlabelled segment for new data.
    QCOMPARE(main.GetCutCollection()->GetStateCount(CutSegment::LABELED), 4);
    QVERIFY(main.HasUnsavedSegments());

    main.showMotifCorrelationInduction();
    QPointer<CorrelationInductionWindow> correlation = FindTopLevel<CorrelationInductionWindow>();
    QVERIFY(correlation);

    // A new data set closes both before the old one goes.
    main.SetDataSet(WindowShapes(QStringLiteral("AB")).release());
    // No event loop runs between the call and this check, so the windows must be deleted within
    // SetDataSet; a deleteLater still waiting for its event would fail here.
    QVERIFY(!window);
    QVERIFY(!correlation);
}

#include "tst_grammarinductionwindow.moc"
// R0 is not counted when it is listed, so three texts give "2 rules"; when it is left out, all
// five texts count.
void TestGrammarInductionWindow::summaryCountsWhatTheListShows_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("summary");
    QTest::newRow("start rule and two") << QStringList{"R2 -> ad da   (4)", "R1 -> R2 R2   (2)", "R0 -> R1 R1   (1)"}
                                        << "2 rules below the start rule R0; activate one (double-click) to see "
                                           "where it occurs.";
    QTest::newRow("start rule alone") << QStringList{"R0 -> ab   (1)"} << MotifGrammarWindow::NoRulesText();
    QTest::newRow("start rule left out")
        << QStringList{"R1 -> ab ab   (3)", "R2 -> ba ba   (2)", "R3 -> aa   (2)", "R4 -> bb   (2)", "R5 -> ba   (2)"}
        << "5 rules listed (the start rule R0, which spells out the whole series, is too long to list); "
           "activate one (double-click) to see where it occurs.";
    QTest::newRow("nothing listed") << QStringList{}
                                    << "No rule listed: no rule is short enough to list (the start rule R0, which "
                                       "spells out the whole series, and every rule whose text holds more than "
                                       "eight letters \"c\" are left out). A smaller Alphabet Size or PAA Size "
                                       "makes words that repeat more often.";
}

void TestGrammarInductionWindow::summaryCountsWhatTheListShows()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, summary);
    QList<GrammarInduction::ListedRule> rules;
    // The occurrences stay empty because the summary follows from the texts alone.
    for (const QString& text : texts)
        rules.append({text, {}});
    QCOMPARE(MotifGrammarWindow::SummaryText(rules), summary);
}

void TestGrammarInductionWindow::leftOutWindowsAreNamed_data()
{
    QTest::addColumn<QString>("shapes");
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("note");
    QTest::newRow("one of nine") << "ABABFABAB" << 4
                                 << "1 of 9 windows were skipped as flat: their values span less than 0.4 (the "
                                    "widest 0).";
    QTest::newRow("all flat") << "FFF" << 4
                              << "All 3 windows were skipped as flat: their values span less than 0.4 (the widest "
                                 "0), so no word was made.";
    QTest::newRow("none flat") << "ABAB" << 4 << "";
    // Two shapes make 2 * 4 + 1 = 9 rows, one short of the window.
    QTest::newRow("too short") << "AB" << 10 << "The data set is too short for one window of 10 rows.";
    const QString missing = QStringLiteral("1 of %1 windows hold missing samples (values that are not numbers) and "
                                           "were left out: no word or rule stands on one.");
    QTest::newRow("missing samples") << "ABNAB" << 4 << missing.arg(5);
    // Missing and flat windows are counted apart, each out of all four; A and B still give words,
    // so the note ends there. In "NF" nothing is left, which adds the last sentence.
    QTest::newRow("missing samples and flat")
        << "NFAB" << 4
        << missing.arg(4) + " 1 of 4 windows were skipped as flat: their values span less than 0.4 (the widest 0).";
    QTest::newRow("missing samples and flat, no word")
        << "NF" << 4
        << missing.arg(2)
               + " 1 of 2 windows were skipped as flat: their values span less than 0.4 (the widest 0). No word was "
                 "made.";
    QTest::newRow("all missing") << "NNN" << 4
                                 << "All 3 windows hold missing samples (values that are not numbers), so no word "
                                    "was made.";
}

void TestGrammarInductionWindow::leftOutWindowsAreNamed()
{
    QFETCH(QString, shapes);
    QFETCH(int, window);
    QFETCH(QString, note);
    GrammarWindowBench bench(new GrammarInductionWindow(), shapes);
    // Overrides the 4 set by the bench; the step stays at 4.
    bench.window->GetWindowSizeBox()->setValue(window);
    bench.window->computeMotifs();
    QCOMPARE(bench.window->GetWindowsLabel()->text(), note);
    // The window is never shown, so isVisible would be false for every row; isVisibleTo tells
    // whether the label would appear along with its window.
    QCOMPARE(bench.window->GetWindowsLabel()->isVisibleTo(bench.window.get()), !note.isEmpty());
}

void TestGrammarInductionWindow::flatExampleSaysWhy()
{
    // Acc_X of a resting tag: every 300-row window spans about 0.11 g.
    std::vector<double> x(3000);
    // The sine swings by 0.1 and the remainder term adds up to 0.01, hence 0.11. A window of 300
    // rows covers 300 / 7, about 43 radians or nearly seven turns, so each one sees the full
    // swing.
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = 0.05 * std::sin(double(i) / 7.0) + 0.005 * double(i % 3);
    std::unique_ptr<DataSet> data = TestSupport::MakeColumnDataSet({"Acc_X"}, {x});
    GrammarInductionWindow window;
    window.SetDataSet(data.get());
    window.computeMotifs();
    // The start rule is listed even when no word was made.
    QCOMPARE(window.GetResultList()->count(), 1);
    QCOMPARE(window.GetSummaryLabel()->text(), MotifGrammarWindow::NoRulesText());
    QCOMPARE(window.GetWindowsLabel()->text(),
             QStringLiteral("All 9 windows were skipped as flat: their values span less than 0.4 (the widest "
                            "0.11), so no word was made."));
}

KELVORA_TEST_MAIN(TestGrammarInductionWindow)
