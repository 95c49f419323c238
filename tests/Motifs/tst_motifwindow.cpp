/*
 * Drives the motif finder window from end to end on synthetic series: searches, clicks on painted
 * row buttons, drags over plots, and hand-over of occurrences to labels. Most tests build a
 * fixture that wires a planted series, one unlabelled segment and an empty label collection to a
 * window, then act through clicks or direct calls and check the candidate list, the shown rows,
 * the status bar and the labels. Dialog answers are queued before the action that asks for them,
 * because the modal and error helpers keep their state outside any one test. Progress reporters
 * stand in for the progress dialog and cancel a run after a fixed number of updates.
 */
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/progressreporter.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "GUI/classwidget.h"
#include "GUI/mainwindow.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "LabelHandler/labelinstance.h"
#include "Motifs/Utilities/MotifScene/motifgraphicsitem.h"
#include "Motifs/motifinstance.h"
#include "Motifs/Utilities/MotifScene/motifscene.h"
#include "Motifs/Utilities/motifinstancelineplotwidget.h"
#include "Motifs/Widgets/motifcandidatelistwidget.h"
#include "Motifs/motifcandidatemodel.h"
#include "Motifs/motifcollection.h"
#include "Motifs/Widgets/motifwindow.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/oldmultiplelineplot.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsView>
#include <QPainter>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QtTest>
#include <cmath>
#include <memory>
#include <random>

namespace {

using Ranges = QList<QPair<int, int>>;

// Noise with a two-period wave of 40 rows planted at 200, 700 and 1300.
std::unique_ptr<DataSet> PlantedData()
{
    // The fixed seed gives the same series on every run, which the exact ranges expected in the
    // tests rely on. The noise is weak (deviation 0.3) beside the planted amplitude of 5.
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 0.3);
    std::vector<double> x(2000);
    for (double& v : x)
        v = noise(random);
    // The period is 20 rows, so 40 rows hold two full waves. For start 200 the wave covers rows
    // 200 to 239 and peaks first at row 205 (k = 5, sine 1); the tests write that window as (200,
    // 240).
    for (int start : {200, 700, 1300})
        for (int k = 0; k < 40; ++k)
            x[start + k] += 5.0 * std::sin(2.0 * 3.141592653589793 * k / 20.0);
    // The second column holds the one-based row number, 1 to 2000, so it rises steadily and
    // carries no planted pattern.
    std::vector<double> rows(x.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = double(i + 1);
    return TestSupport::MakeColumnDataSet({QStringLiteral("Acc X"), QStringLiteral("Row")}, {x, rows});
}

// Wires one window to its data, segments and labels. The window and the tab widget are given plain
// pointers to the members declared above them; members are destroyed in reverse order, so the
// window goes first and the data set last. Keep the declaration order when adding members.
struct MotifFixture
{
    std::unique_ptr<DataSet> data = PlantedData();
    CutCollection cuts;
    LabelCollection labels;
    LabeledDataTabWidget tabs;
    MotifWindow window;

    MotifFixture()
    {
        // The modal helper's state outlives a single test, so leftover answers and recorded
        // questions are dropped here. Without this a test could consume an answer queued by an
        // earlier one, and checks on the number of questions asked would be off.
        ModalSeam::SetTestMode(true);
        ModalSeam::ClearAnswers();
        ModalSeam::ClearAsked();
        // One unlabelled segment covers the whole series, rows 0 to 1999 for the 2000 planted
        // rows. Labelling later cuts pieces out of it, so the segment counts in the label tests
        // start from 1.
        cuts.InsertCut(0, data->GetItemCount() - 1, CutSegment::UNLABELED);
        tabs.SetLabelCollection(&labels);
        tabs.SetCutCollection(&cuts);
        tabs.SetDataSet(data.get());
        window.SetDataSet(data.get());
        window.SetLabelCollection(&labels);
        window.SetCutCollection(&cuts);
        window.SetLabeledDataTabWidget(&tabs);
        // The window size equals the planted length of 40, so a window can match a whole planted
        // wave. Tests that need more candidates lower the threshold from 0.9 afterwards.
        window.GetWindowSizeBox()->setValue(40);
        window.GetOverlapSizeBox()->setValue(20);
        window.GetThresholdBox()->setValue(0.9);
    }
    // The body runs before any member is destroyed, so the tab widget is cleared while the data,
    // cuts and labels it was given still exist.
    ~MotifFixture() { tabs.Clear(); }

    // Computes and returns the candidate whose own seed is (200, 240).
    MotifInstance* Compute()
    {
        // The search puts the seed last among a candidate's occurrences, after its matches, so the
        // last range identifies whose candidate it is. The planted wave at 200 gives {700, 740},
        // {1300, 1340}, {200, 240}. The result is null if no candidate has that seed, hence the
        // check after each call.
        window.ComputeMotifs();
        for (MotifInstance* motif : window.GetCandidates()->GetMotifs())
            if (motif->GetInstance(motif->GetInstanceCount() - 1) == qMakePair(200, 240))
                return motif;
        return nullptr;
    }
    // Can be called repeatedly; only the first call shows the window and waits for it. A failing
    // QVERIFY here returns from this helper alone, so the calling test records the failure but
    // carries on.
    void Show()
    {
        if (window.isVisible())
            return;
        window.resize(1000, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // A click on the row's painted button, as the user makes it.
    void Click(MotifInstance* motif, const QString& text)
    {
        // The window has to be laid out before the button's rectangle means anything, so it is
        // shown first. The buttons are painted, not widgets, so the click goes to the view's
        // viewport at the centre of that rectangle.
        Show();
        const QRect rect = window.GetRowButtonRect(motif, text);
        QVERIFY(!rect.isEmpty());
        QTest::mouseClick(window.GetCandidateView()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        // Objects released with deleteLater wait for an event loop that does not run between test
        // steps. Delivering the deferred deletes here lets the checks after the click see the
        // window without them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Drags over the row's plot from x1 to x2 (widget pixels).
    void Drag(MotifInstance* motif, int x1, int x2)
    {
        // Opens the live plot if needed, then sends press, move and release straight to it. x1 may
        // be larger than x2, which gives a leftward drag.
        MotifInstanceLinePlotWidget* plot = window.OpenPlot(motif);
        QVERIFY(plot);
        QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, QPoint(x1, 40));
        // The move event is built by hand so that it states the left button as held, which is what
        // makes it part of a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(x2, 40), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(plot, &move);
        QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, QPoint(x2, 40));
    }
    QList<Ranges> Candidates() const
    {
        // Copies the ranges instead of keeping the motif pointers, so a later comparison also
        // notices a motif that was changed in place.
        QList<Ranges> out;
        for (MotifInstance* motif : window.GetCandidates()->GetMotifs())
            out.append(motif->GetInstances());
        return out;
    }
    // Reads the ranges back through each label's segment, so a test compares what the segments
    // really hold and not what the window was asked to label.
    Ranges LabelRanges(int label) const
    {
        Ranges out;
        BehaviorLabel* behavior = labels.GetBehaviorLabel(label);
        for (int i = 0; i < behavior->GetLabelCount(); ++i) {
            CutSegment* segment = behavior->GetLabel(i)->GetCutSegment();
            out.append({segment->GetStart(), segment->GetEnd()});
        }
        return out;
    }
};

// Stops the search after a number of updates and counts what it saw.
class CancelAfter : public ProgressReporter
{
public:
    // The count is checked with <= 0, so 0 means cancelled before the first update and 40 means
    // cancelled from the fortieth update on.
    explicit CancelAfter(int updates)
        : m_Left(updates)
    {
    }
    void Start(const QString&, qint64) override {}
    void Update(qint64) override { --m_Left; }
    void Finish() override { ++finished; }
    bool Cancelled() const override { return m_Left <= 0; }
    // As the dialog does: a turn without news still reports the cancel.
    bool Idle() override { return Cancelled(); }
    // Counts calls instead of setting a flag, so a test can tell a run that reported its end once
    // from one that did so twice or not at all.
    int finished = 0;

private:
    int m_Left;
};

// Stops the search after a number of updates and, at that moment (the run
// now cancelling), starts a second search in the same window, as a click
// on "Compute Motifs" from inside the run's wait would.
class StartAgainWhileCancelling : public ProgressReporter
{
public:
    StartAgainWhileCancelling(MotifWindow* window, int updates)
        : m_Window(window)
        , m_Left(updates)
    {
    }
    void Start(const QString&, qint64) override {}
    void Update(qint64) override
    {
        // The test is for exactly 0, so the nested start happens once. Given 3 updates, the third
        // one triggers it; later updates take the count below zero, where the run stays cancelled
        // but no further start is made.
        if (--m_Left == 0) {
            m_Window->ComputeMotifs();
            // The status has to be read here, directly after the nested call, because the outer
            // run writes its own message when it ends.
            secondStatus = m_Window->statusBar()->currentMessage();
        }
    }
    void Finish() override { ++finished; }
    bool Cancelled() const override { return m_Left <= 0; }
    bool Idle() override { return Cancelled(); }
    int finished = 0;
    QString secondStatus;

private:
    // Borrowed, not owned. The window in turn holds a pointer to this reporter while the search
    // runs, so both must outlive that call.
    MotifWindow* m_Window;
    int m_Left;
};

} // namespace

// Each private slot is one test, found through the meta-object and run by Qt Test; the slot ending
// in _data supplies rows to the test of the same name. The class has no fields, and each test
// builds its own window, so the tests share only the static state of the modal and error helpers.
class TestMotifWindow : public QObject
{
    Q_OBJECT
private slots:
    void formDefaults();
    void computeShowsOneRowPerCandidate();
    void computeWithoutDataSaysSo();
    void cancelKeepsTheCandidatesFoundSoFar();
    void cancelLeavesDataSegmentsAndLabelsAlone_data();
    void cancelLeavesDataSegmentsAndLabelsAlone();
    void secondStartWhileCancellingIsRefused();
    void statusFollowsTheList();
    void missingSamplesAreLeftOutAndTold();
    void onlyRowsOnScreenArePainted();
    void heavyOverlaysAreDrawnInSlices();
    void pressOnAnOverlayDragsItsLivePlot();
    void rejectDropsTheRow();
    void acceptMakesATileAndDropsOverlaps();
    void cancelledAcceptChangesNothing();
    void expandWidensWithinTheData();
    void resizeAndSplitUseTheDraggedBand();
    void splitAtTheFirstRowKeepsNoEmptyPiece();
    void minimisationRebuildsRows();
    void ordersSortRows();
    void scaleStartsFromTheIdentity();
    void candidatesBecomeLabels();
    void labelsNeverCutIntoLabelledSegments();
    void acceptedMotifsExportAsLabels();
    void mainWindowOpensTheFinder();
};

void TestMotifWindow::formDefaults()
{
    MotifWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Motif Finder"));
    QCOMPARE(window.GetWindowSizeBox()->value(), 300);
    QCOMPARE(window.GetOverlapSizeBox()->value(), 300);
    QCOMPARE(window.GetWindowSizeBox()->minimum(), 1);
    QCOMPARE(window.GetOverlapSizeBox()->minimum(), 1);
    // QCOMPARE compares doubles with a relative tolerance, so the spin box's rounding of 0.8 does
    // not matter.
    QCOMPARE(window.GetThresholdBox()->value(), 0.8);
    QVERIFY(!window.GetSearchOnAcceptBox()->isChecked());
    QCOMPARE(window.GetOrderBox()->count(), 4);
    // The position matters as well as the text: ordersSortRows passes the index 3 to
    // orderingChanged to get this order.
    QCOMPARE(window.GetOrderBox()->itemText(3), QStringLiteral("Overlaps"));
    QCOMPARE(window.GetScaleBox()->currentText(), QStringLiteral("Fit all"));
    QCOMPARE(window.GetCandidates()->GetMotifCount(), 0);
}

void TestMotifWindow::computeShowsOneRowPerCandidate()
{
    MotifFixture f;
    MotifInstance* seed = f.Compute();
    QVERIFY(seed);
    // Matches come first and the seed last, so the order is part of what is checked here, not only
    // the set of ranges.
    QCOMPARE(seed->GetInstances(), (Ranges{{700, 740}, {1300, 1340}, {200, 240}}));
    const int candidates = f.window.GetCandidates()->GetMotifCount();
    QCOMPARE(f.window.GetShownMotifs().size(), candidates);
    // The number in the caption depends on the row's place in the list, so only the parts before
    // and after it are compared.
    QVERIFY(f.window.GetRowCaption(seed).startsWith(QStringLiteral("Found 3 matches  - number: ")));
    QVERIFY(f.window.GetRowCaption(seed).endsWith(QStringLiteral(" length: 40")));
    QCOMPARE(f.window.OpenPlot(seed)->GetNumberOfLines(), 3);
    // Made on the window's thread (not by a search worker) and kept by it.
    for (MotifInstance* motif : f.window.GetCandidates()->GetMotifs()) {
        QCOMPARE(motif->thread(), f.window.thread());
        QVERIFY(motif->parent());
    }
}

void TestMotifWindow::computeWithoutDataSaysSo()
{
    MotifWindow window;
    // With no data set the call reports an error and leaves the list empty.
    window.ComputeMotifs();
    QCOMPARE(ErrorReporter::Last().first, QStringLiteral("Error - No Data Set"));
    QCOMPARE(window.GetCandidates()->GetMotifCount(), 0);

    // A search that finds nothing says so; one that finds candidates counts them.
    MotifFixture f;
    f.window.ComputeMotifs();
    const int found = f.window.GetCandidates()->GetMotifCount();
    // Guards the later check: the list must hold something now for the empty list after the noise
    // search to show that old candidates are dropped.
    QVERIFY(found > 0);
    QCOMPARE(f.window.statusBar()->currentMessage(), QStringLiteral("%1 candidate motif(s) found.").arg(found));
    // Plain noise: no 40-row window correlates above 0.99 with another.
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<double> x(2000);
    for (double& v : x)
        v = noise(random);
    std::unique_ptr<DataSet> plain = TestSupport::MakeColumnDataSet({QStringLiteral("Acc X")}, {x});
    f.window.SetDataSet(plain.get());
    f.window.GetThresholdBox()->setValue(0.99);
    f.window.ComputeMotifs();
    QCOMPARE(f.window.GetCandidates()->GetMotifCount(), 0);
    QCOMPARE(f.window.statusBar()->currentMessage(), MotifWindow::NoMotifsText());
    // The noise set is declared after the fixture and so is destroyed before it. Putting the
    // fixture's own data back keeps the window from pointing at a destroyed set while it is torn
    // down.
    f.window.SetDataSet(f.data.get());
}

void TestMotifWindow::cancelKeepsTheCandidatesFoundSoFar()
{
    // A million rows whose second half repeats the first: every seed of the
    // first half finds its copy, so a whole run would list thousands of
    // candidates.
    const int n = 1000000;
    const int half = n / 2;
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<double> x(n);
    for (int i = 0; i < half; ++i)
        x[i] = x[i + half] = noise(random);
    std::unique_ptr<DataSet> data = TestSupport::MakeColumnDataSet({QStringLiteral("Acc X")}, {x});
    MotifWindow window;
    window.SetDataSet(data.get());
    window.GetWindowSizeBox()->setValue(40);
    window.GetOverlapSizeBox()->setValue(40);
    window.GetThresholdBox()->setValue(0.9);
    // An earlier list is replaced by what the cancelled run found.
    auto* old = new MotifInstance(&window);
    old->SetInstances({{0, 10}, {20, 30}});
    window.GetCandidates()->AddMotif(old);
    window.visClassifications();
    QCOMPARE(window.GetCandidateModel()->rowCount(), 1);

    // The reporter asks for the stop at the fortieth update, partway through the seeds, so both a
    // lower and an upper bound on the candidates can be checked below.
    CancelAfter progress(40);
    window.SetProgressReporter(&progress);
    window.ComputeMotifs();
    QCOMPARE(progress.finished, 1);
    const QList<MotifInstance*> kept = window.GetCandidates()->GetMotifs();
    QVERIFY2(kept.size() >= 100, qPrintable(QString::number(kept.size())));
    // Half a million rows at one seed every 40 rows make 12500 seeds in the first half. Fewer
    // candidates than that shows that the run did stop early.
    QVERIFY(kept.size() < half / 40);
    // The seeds run in order: candidate k is seed k with its copy, at the
    // rows it was scored on.
    for (int k = 0; k < kept.size(); ++k) {
        // Window and overlap sizes are both 40, so seeds start 40 rows apart. For k = 3 the
        // candidate is {500120, 500160}, {120, 160}, again with the seed last. Any gap or
        // reordering among the kept candidates would break this equality.
        const int start = k * 40;
        QCOMPARE(kept.at(k)->GetInstances(), (Ranges{{start + half, start + half + 40}, {start, start + 40}}));
        QCOMPARE(kept.at(k)->GetLength(), 40);
    }
    QCOMPARE(window.GetCandidateModel()->rowCount(), kept.size());
    QVERIFY(!window.HasRow(old));
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("Search cancelled: %1 candidate motif(s) found before the cancel.").arg(kept.size()));
}

// The search's state is one per window: a second "Compute Motifs" taken
// while the first run cancels is refused, saying so, and the first ends as a
// cancelled run does, with the candidates it found.
void TestMotifWindow::secondStartWhileCancellingIsRefused()
{
    const int n = 100000;
    const int half = n / 2;
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<double> x(n);
    for (int i = 0; i < half; ++i)
        x[i] = x[i + half] = noise(random);
    std::unique_ptr<DataSet> data = TestSupport::MakeColumnDataSet({QStringLiteral("Acc X")}, {x});
    MotifWindow window;
    window.SetDataSet(data.get());
    window.GetWindowSizeBox()->setValue(40);
    window.GetOverlapSizeBox()->setValue(40);
    window.GetThresholdBox()->setValue(0.9);
    // Three updates let the first run find some candidates before the reporter cancels it and
    // tries the second start from inside the last of those updates.
    StartAgainWhileCancelling progress(&window, 3);
    window.SetProgressReporter(&progress);
    window.ComputeMotifs();
    window.SetProgressReporter(nullptr);
    // The nested call must have returned with the refusal text, while the checks below show that
    // the outer run still finished once and kept its own result.
    QCOMPARE(progress.secondStatus, MotifWindow::SearchRunningText());
    QCOMPARE(progress.finished, 1);
    const int kept = window.GetCandidates()->GetMotifCount();
    // The first half of 50000 rows gives 1250 seeds at a step of 40, so a count between 1 and 1249
    // means the first run was cut short and its findings survived the refused start.
    QVERIFY(kept > 0 && kept < half / 40);
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("Search cancelled: %1 candidate motif(s) found before the cancel.").arg(kept));
    // Ended: the next start runs.
    CancelAfter again(1);
    window.SetProgressReporter(&again);
    window.ComputeMotifs();
    window.SetProgressReporter(nullptr);
    QCOMPARE(again.finished, 1);
    QVERIFY(window.statusBar()->currentMessage().startsWith(QStringLiteral("Search cancelled: ")));
}

// Labelled work made from an earlier search, then a search cancelled while
// the series is prepared or after its first chunk: the data set, the
// segments and the labels stay as they were, and a preparation cut short
// is no error. The long series is still being prepared at the first turn
// of the progress (a stretch of rows at a time, on its own thread).
void TestMotifWindow::cancelLeavesDataSegmentsAndLabelsAlone_data()
{
    // The first value goes to the reporter, so 0 cancels from the outset. For the second, 0 means
    // the fixture's 2000 rows are searched; any other value builds a longer series, here 3145728
    // rows.
    QTest::addColumn<int>("updates");
    QTest::addColumn<int>("rows");
    QTest::newRow("while preparing") << 0 << 0;
    QTest::newRow("while preparing a long series") << 0 << 3 * (1 << 20);
    QTest::newRow("after the first chunk") << 1 << 0;
}

void TestMotifWindow::cancelLeavesDataSegmentsAndLabelsAlone()
{
    QFETCH(int, updates);
    QFETCH(int, rows);
    MotifFixture f;
    // The cancelled run needs something to damage: this makes candidates and turns them into
    // labelled segments before the state is recorded.
    QVERIFY(f.Compute());
    f.window.generateClassifications();
    DataSet* searched = f.data.get();
    std::unique_ptr<DataSet> longData;
    if (rows > 0) {
        // The labelled rows first, then noise.
        std::vector<double> x(static_cast<std::size_t>(rows));
        std::mt19937 random(3);
        std::normal_distribution<double> noise(0.0, 0.3);
        // The first 2000 rows repeat the fixture's values, so the existing segments and labels
        // still describe the same samples; the rows beyond are noise.
        for (int r = 0; r < rows; ++r)
            x[std::size_t(r)] = r < f.data->GetItemCount() ? f.data->GetValue(r, 0) : noise(random);
        longData = TestSupport::MakeColumnDataSet({QStringLiteral("Acc X")}, {x});
        searched = longData.get();
        f.window.SetDataSet(searched);
    }
    // Cleared after the set-up, so the later check that nothing was shown covers the cancelled
    // search alone.
    ErrorReporter::Clear();
    QVERIFY(f.labels.GetBehaviorLabelCount() > 0);
    // Writes each segment as start, end and state, such as 100-140 followed by its state number. A
    // moved border, a changed state and an added or lost segment all show up as a difference in
    // the list.
    const auto segments = [&f]() {
        QStringList out;
        for (int i = 0; i < f.cuts.GetSegmentCount(); ++i) {
            const CutSegment* segment = f.cuts.GetSegment(i);
            out << QString("%1-%2:%3").arg(segment->GetStart()).arg(segment->GetEnd()).arg(int(segment->GetState()));
        }
        return out;
    };
    const QStringList before = segments();
    QList<Ranges> labelled;
    for (int k = 0; k < f.labels.GetBehaviorLabelCount(); ++k)
        labelled.append(f.LabelRanges(k));
    // Captures the pointer by value, so both calls read the set that is searched, whether that is
    // the fixture's own or the long one.
    const auto columnValues = [searched]() {
        std::vector<double> out;
        for (int r = 0; r < searched->GetItemCount(); ++r)
            out.push_back(searched->GetValue(r, 0));
        return out;
    };
    const std::vector<double> values = columnValues();

    CancelAfter progress(updates);
    f.window.SetProgressReporter(&progress);
    f.window.ComputeMotifs();
    f.window.SetProgressReporter(nullptr);
    QCOMPARE(progress.finished, 1);
    QVERIFY(f.window.statusBar()->currentMessage().startsWith(QStringLiteral("Search cancelled: ")));
    QVERIFY(ErrorReporter::Shown().isEmpty());
    // A cancel before the first chunk leaves no candidates, even though the earlier search had
    // filled the list: the cancelled run's result replaces the old one. After one chunk the count
    // is left open.
    if (updates == 0)
        QCOMPARE(f.window.GetCandidates()->GetMotifCount(), 0);
    QCOMPARE(segments(), before);
    QCOMPARE(f.labels.GetBehaviorLabelCount(), labelled.size());
    for (int k = 0; k < labelled.size(); ++k)
        QCOMPARE(f.LabelRanges(k), labelled.at(k));
    QVERIFY(columnValues() == values);
}

void TestMotifWindow::statusFollowsTheList()
{
    MotifFixture f;
    // A lower threshold than the fixture's 0.9 gives more candidates, so some remain for the
    // accept loop after one has been rejected.
    f.window.GetThresholdBox()->setValue(0.5);
    f.window.ComputeMotifs();
    const int found = f.window.GetCandidates()->GetMotifCount();
    QVERIFY(found > 2);
    QCOMPARE(f.window.statusBar()->currentMessage(), QStringLiteral("%1 candidate motif(s) found.").arg(found));
    const QString listed = QStringLiteral("%1 candidate motif(s) in the list.");
    f.Click(f.window.GetShownMotifs().last(), "Reject");
    QCOMPARE(f.window.statusBar()->currentMessage(), listed.arg(found - 1));
    // Accepting with "Remove Overlapping Motifs" until the list is empty:
    // the status counts the rows after every step.
    int steps = 0;
    // The bound of 100 steps ends the loop even if an accept stopped removing rows; the row count
    // checked after it would then fail.
    while (f.window.GetCandidateModel()->rowCount() > 0 && steps < 100) {
        // The answer has to be queued before the click, because the accept asks its question while
        // the click is being handled.
        ModalSeam::PushAnswer(QStringLiteral("Remove Overlapping Motifs"));
        f.Click(f.window.GetShownMotifs().first(), "Accept");
        const int rows = f.window.GetCandidateModel()->rowCount();
        QCOMPARE(f.window.statusBar()->currentMessage(),
                 rows > 0 ? listed.arg(rows) : QStringLiteral("No candidate motif left in the list."));
        ++steps;
    }
    QCOMPARE(f.window.GetCandidateModel()->rowCount(), 0);
    // One accept can drop several overlapping rows at once but adds one tile, so the tiles match
    // the number of steps and not the number of candidates found.
    QCOMPARE(f.window.GetScene()->GetMotifs().size(), steps);
}

void TestMotifWindow::missingSamplesAreLeftOutAndTold()
{
    MotifFixture f;
    // One missing sample inside the copy at 700: the windows centred on
    // 690 .. 730 (41 of the 1960 of window 40) hold it.
    const double* column = f.data->GetColumnData(0);
    // The column is copied into a vector first, so the missing sample goes into a new data set and
    // the fixture's own data stays whole.
    std::vector<double> x(column, column + f.data->GetItemCount());
    x[710] = std::nan("");
    std::unique_ptr<DataSet> gap = TestSupport::MakeColumnDataSet({QStringLiteral("Acc X")}, {x});
    f.window.SetDataSet(gap.get());
    f.window.ComputeMotifs();
    const QList<MotifInstance*> found = f.window.GetCandidates()->GetMotifs();
    QVERIFY(!found.isEmpty());
    const MotifInstance* seed = nullptr;
    for (const MotifInstance* motif : found) {
        // Each occurrence must lie wholly on one side of row 710. A range such as (700, 740) would
        // fail both conditions, while (1300, 1340) passes the second.
        for (const auto& range : motif->GetInstances())
            QVERIFY2(range.second < 710 || range.first > 710,
                     qPrintable(QStringLiteral("%1-%2").arg(range.first).arg(range.second)));
        if (motif->GetInstances().last() == qMakePair(200, 240))
            seed = motif;
    }
    // The copy at 200 still finds the one at 1300.
    QVERIFY(seed);
    QVERIFY(seed->GetInstances().contains(qMakePair(1300, 1340)));
    // Begins with a space because it is appended to the candidate count in the same status line.
    // The total is 2000 rows less the window of 40.
    const QString note = QStringLiteral(" 41 of 1960 windows hold missing samples (values that are not numbers) and "
                                        "were left out: none is a seed or an occurrence.");
    QCOMPARE(f.window.statusBar()->currentMessage(),
             QStringLiteral("%1 candidate motif(s) found.").arg(found.size()) + note);
    // The note stays while the status follows the list.
    f.Click(f.window.GetShownMotifs().last(), "Reject");
    QCOMPARE(f.window.statusBar()->currentMessage(),
             QStringLiteral("%1 candidate motif(s) in the list.").arg(found.size() - 1) + note);
    // The set with the gap dies before the fixture, so the window is given back the data that
    // lives as long as it does.
    f.window.SetDataSet(f.data.get());
}

void TestMotifWindow::onlyRowsOnScreenArePainted()
{
    MotifFixture f;
    // Starts are taken modulo 1900, so the largest range is (1899, 1939) and all of them stay
    // inside the 2000 rows.
    for (int k = 0; k < 3000; ++k) {
        auto* motif = new MotifInstance(&f.window);
        motif->SetInstances({{k % 1900, k % 1900 + 40}, {(k * 7) % 1900, (k * 7) % 1900 + 40}});
        motif->SetLength(40);
        f.window.GetCandidates()->AddMotif(motif);
    }
    f.window.visClassifications();
    f.Show();
    QCoreApplication::processEvents();
    QCOMPARE(f.window.GetCandidateModel()->rowCount(), 3000);
    // No row widgets; a screenful of pictures.
    QCOMPARE(f.window.findChildren<MotifInstanceLinePlotWidget*>().size(), 0);
    // Counts a row as 150 pixels high and adds two for rows cut off at the top and bottom. A
    // viewport of 600 pixels gives 600 / 150 + 2 = 6.
    const int visible = f.window.GetCandidateView()->viewport()->height() / 150 + 2;
    QVERIFY(f.window.GetCandidateDelegate()->GetRenderCount() > 0);
    QVERIFY(f.window.GetCandidateDelegate()->GetRenderCount() <= visible);
    // Scrolling to the end paints the last rows, not the ones between.
    f.window.GetCandidateView()->scrollToBottom();
    QCoreApplication::processEvents();
    // The render count keeps growing, so the limit is two screenfuls: one for the first rows and
    // one for the last. Painting the rows in between would exceed it by far.
    QVERIFY(f.window.GetCandidateDelegate()->GetRenderCount() <= 2 * visible);
    QCOMPARE(f.window.GetRowCaption(f.window.GetShownMotifs().last()),
             QStringLiteral("Found 2 matches  - number: 3000 length: 40"));
}

// A candidate of tens of thousands of occurrences: its row's picture takes
// more than one slice, so the first paint draws a part of it and the turns
// of the event loop after it draw on, until the row shows the picture a
// whole render gives; so does its live plot.
void TestMotifWindow::heavyOverlaysAreDrawnInSlices()
{
    MotifFixture f;
    auto* heavy = new MotifInstance(&f.window);
    Ranges ranges;
    // 37 and 1900 share no factor, so the starts run through all 1900 values before repeating: k =
    // 0 and k = 1900 both give 0. The 30000 lines thus spread over the series, each window being
    // used about 16 times.
    for (int k = 0; k < 30000; ++k) {
        const int start = (k * 37) % 1900;
        ranges.append({start, start + 40});
    }
    heavy->SetInstances(ranges);
    heavy->SetLength(40);
    f.window.GetCandidates()->AddMotif(heavy);
    f.window.visClassifications();
    MotifCandidateDelegate* delegate = f.window.GetCandidateDelegate();
    f.Show();
    QTRY_COMPARE(delegate->GetRenderCount(), 1);
    // Must directly follow the wait for the first render. Running the event loop any longer in
    // between could finish the picture and hide that it was drawn in parts.
    QCOMPARE(delegate->GetUnfinishedCount(), 1);
    // The limit is five minutes, in milliseconds. The wait returns as soon as the picture is
    // complete, so the long limit costs time only when something fails.
    QTRY_COMPARE_WITH_TIMEOUT(delegate->GetUnfinishedCount(), 0, 300000);
    // Drawn on, never begun again.
    QCOMPARE(delegate->GetRenderCount(), 1);
    MotifCandidateView* view = f.window.GetCandidateView();
    const QRect plot = MotifCandidateDelegate::PlotRect(view->visualRect(f.window.GetCandidateModel()->index(0, 0)));
    // All pictures are converted to the same pixel format before comparison, so the equality rests
    // on the drawn pixels and not on how each image was stored.
    const QImage shown = view->viewport()->grab(plot).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = MotifInstanceLinePlotWidget::Render(f.data.get(), heavy, plot.size())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, whole);
    // And that is the plot of every line drawn at once.
    QVERIFY(heavy->GetMarkers().isEmpty());
    QImage atOnce(plot.size(), QImage::Format_RGB32);
    atOnce.fill(Qt::white);
    OldMultipleLinePlot lines;
    // Builds the reference from the line plot itself: all lines are added, then painted in one
    // call. The size is passed as height, then width, and antialiasing is on, since either would
    // change pixels.
    MotifInstanceLinePlotWidget::AddOccurrenceLines(lines, f.data.get(), heavy);
    lines.SetSize(float(plot.height()), float(plot.width()));
    QPainter painter(&atOnce);
    painter.setRenderHint(QPainter::Antialiasing, true);
    lines.Paint(painter);
    painter.end();
    QCOMPARE(whole, atOnce);

    // The row's live plot (a press on the picture opens it) draws the same
    // picture in slices too.
    MotifInstanceLinePlotWidget* live = f.window.OpenPlot(heavy);
    QVERIFY(live);
    QTRY_VERIFY(live->IsDrawing());
    QTRY_VERIFY_WITH_TIMEOUT(!live->IsDrawing(), 300000);
    QCOMPARE(live->size(), plot.size());
    QCOMPARE(live->grab().toImage().convertToFormat(QImage::Format_RGB32), whole);
}

void TestMotifWindow::pressOnAnOverlayDragsItsLivePlot()
{
    MotifFixture f;
    MotifInstance* seed = f.Compute();
    QVERIFY(seed);
    f.Show();
    MotifCandidateView* view = f.window.GetCandidateView();
    // Rows follow the chosen order, not the order of the candidate list, so the row is looked up
    // from the motif.
    const QModelIndex index = f.window.GetCandidateModel()->index(f.window.GetCandidateModel()->RowOf(seed), 0);
    // Scrolled into view first, because the mouse events below are sent to viewport positions
    // taken from the row's visible rectangle.
    view->scrollTo(index);
    // GetPlot only looks for a live plot, whereas OpenPlot makes one. Here it must find none, so
    // that the plot found after the drag is known to come from the press.
    QVERIFY(!f.window.GetPlot(seed));
    const QRect plotArea = MotifCandidateDelegate::PlotRect(view->visualRect(index));
    // Press on the painted overlay, drag across its middle, release: the
    // row gets the live plot and the plot the band.
    const QPoint from(plotArea.left() + plotArea.width() / 3, plotArea.center().y());
    const QPoint to(plotArea.left() + 2 * plotArea.width() / 3, plotArea.center().y());
    // Press, move and release all go to the viewport, even though the press puts a live plot over
    // the row. The view therefore has to pass the rest of the drag on to that plot for a band to
    // appear.
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    MotifInstanceLinePlotWidget* plot = f.window.GetPlot(seed);
    QVERIFY(plot);
    QCOMPARE(plot->geometry(), plotArea);
    QVERIFY(plot->GetPlotSelection().IsValid());
    const Ranges band = plot->GetSelectedRanges();
    QCOMPARE(band.size(), 3);
    // The drag runs from one third to two thirds of the width, so the band in the first occurrence
    // lies strictly inside 700 to 740.
    QVERIFY(band.first().first > 700 && band.first().second < 740);
    // "Resize" of that row uses the band; another row has no selection.
    f.Click(seed, "Resize");
    QCOMPARE(seed->GetInstances(), band);
    QVERIFY(
        f.window.GetRowCaption(seed).endsWith(QStringLiteral(" length: %1").arg(band.at(0).second - band.at(0).first)));
}

void TestMotifWindow::rejectDropsTheRow()
{
    MotifFixture f;
    MotifInstance* seed = f.Compute();
    QVERIFY(seed);
    const int before = f.window.GetShownMotifs().size();
    f.Click(seed, "Reject");
    QVERIFY(!f.window.GetCandidates()->GetMotifs().contains(seed));
    QVERIFY(!f.window.HasRow(seed));
    QCOMPARE(f.window.GetShownMotifs().size(), before - 1);
    // The motif itself lives on (the window's pool keeps it).
    QCOMPARE(seed->GetInstanceCount(), 3);
}

void TestMotifWindow::acceptMakesATileAndDropsOverlaps()
{
    MotifFixture f;
    MotifInstance* seed = f.Compute();
    QVERIFY(seed);
    ModalSeam::PushAnswer(QStringLiteral("Remove Overlapping Motifs"));
    f.Click(seed, "Accept");
    QCOMPARE(f.window.GetScene()->GetMotifs().size(), 1);
    QCOMPARE(f.window.GetScene()->GetMotifs().first()->GetMotif(), seed);
    QVERIFY(!f.window.GetCandidates()->GetMotifs().contains(seed));
    QVERIFY(!f.window.HasRow(seed));
    // No remaining candidate overlaps the accepted occurrences, and each
    // still has at least two occurrences and a row.
    for (MotifInstance* motif : f.window.GetCandidates()->GetMotifs()) {
        QVERIFY(motif->GetInstanceCount() >= 2);
        QVERIFY(f.window.HasRow(motif));
        for (const auto& a : seed->GetInstances())
            for (const auto& b : motif->GetInstances())
                QVERIFY(!MotifCollection::Overlaps(a.first, a.second, b.first, b.second));
    }
    QCOMPARE(f.window.GetShownMotifs().size(), f.window.GetCandidates()->GetMotifCount());
    // The list of questions was emptied by the fixture, so a size of 1 means that this accept
    // asked once and nothing before it asked at all.
    const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, QStringLiteral("Motif Options"));
    QCOMPARE(asked.first().text, QStringLiteral("Would you like to split or remove overlapping motifs?: "));
}

void TestMotifWindow::cancelledAcceptChangesNothing()
{
    MotifFixture f;
    MotifInstance* seed = f.Compute();
    QVERIFY(seed);
    // Ranges are recorded for every candidate, since an accept may shorten or drop others besides
    // the seed; a cancelled one must leave all of them as they were.
    const QList<Ranges> before = f.Candidates();
    ModalSeam::PushCancel();
    f.Click(seed, "Accept");
    QCOMPARE(f.Candidates(), before);
    QVERIFY(f.window.HasRow(seed));
    QCOMPARE(f.window.GetScene()->GetMotifs().size(), 0);
}

void TestMotifWindow::expandWidensWithinTheData()
{
    MotifFixture f;
    MotifInstance* seed = f.Compute();
    QVERIFY(seed);
    // The three ranges cover the three cases: one close to the first row, one with room on both
    // sides, and one ending at the last row.
    seed->SetInstances({{3, 43}, {699, 739}, {1970, 1999}});
    f.Click(seed, "Expand");
    // 20 % of the length 40 is 8 rows on each side, clamped to 0 .. 1999.
    QCOMPARE(seed->GetInstances(), (Ranges{{0, 51}, {691, 747}, {1962, 1999}}));
    // The stored length stays 40 although the middle occurrence now spans 747 - 691 = 56 rows, so
    // the length is not simply derived from the ranges.
    QCOMPARE(seed->GetLength(), 40);
    QCOMPARE(f.window.OpenPlot(seed)->GetNumberOfLines(), 3);
    // Below length 5 nothing changes.
    seed->SetLength(4);
    f.Click(seed, "Expand");
    QCOMPARE(seed->GetInstances(), (Ranges{{0, 51}, {691, 747}, {1962, 1999}}));
}

void TestMotifWindow::resizeAndSplitUseTheDraggedBand()
{
    MotifFixture f;
    f.window.resize(1000, 800);
    // Shown before the plot is opened so that it gets its real width; the pixel positions computed
    // below depend on it.
    f.window.show();
    MotifInstance* seed = f.Compute();
    QVERIFY(seed);
    MotifInstanceLinePlotWidget* plot = f.window.OpenPlot(seed);
    QVERIFY(plot->width() > 100);
    // Resize with nothing selected changes nothing.
    f.Click(seed, "Resize");
    QCOMPARE(seed->GetInstanceCount(), 3);

    // A band from about row 12 to row 26 of the 40: both pieces outside it
    // are longer than a fifth of the length.
    TimeAxis* axis = plot->GetTimeAxis();
    // Pixels are rounded, so 12 and 26 are only targets. The rows really hit are read back from
    // the same pixels further down and used in the expected values.
    const int x1 = int(axis->GetStartPoint().x() + axis->IndexToPixel(12)) + 1;
    const int x2 = int(axis->GetStartPoint().x() + axis->IndexToPixel(26)) + 1;
    QSignalSpy made(plot, &MotifInstanceLinePlotWidget::selectionMade);
    // Dragged leftwards: the band is the same as a rightward drag.
    f.Drag(seed, x2, x1);
    QCOMPARE(made.count(), 1);
    int a = 0;
    int b = 0;
    QVERIFY(plot->GetSelection(&a, &b));
    // GetSelection keeps the direction of the drag, so the start is larger than the end here,
    // while the selected ranges compared below run upwards.
    QVERIFY(a > b);
    const Ranges selected = plot->GetSelectedRanges();
    QCOMPARE(selected.size(), 3);
    const int offsetA = axis->PixelToIndex(float(x1));
    const int offsetB = axis->PixelToIndex(float(x2));
    // A fifth of the length 40 is 8. With offsets 12 and 26 the pieces measure 12 - 1 = 11 and 40
    // - 26 - 1 = 13 rows, so both are long enough to be kept.
    QVERIFY(offsetA - 1 > 8 && 40 - offsetB - 1 > 8);
    QCOMPARE(selected.at(0), qMakePair(700 + offsetA, 700 + offsetB));

    const int candidatesBefore = f.window.GetCandidates()->GetMotifCount();
    f.Click(seed, "Split");
    // The seed itself becomes the middle part; the pieces outside the band are added as new
    // candidates.
    QCOMPARE(seed->GetInstances(), selected);
    QCOMPARE(seed->GetLength(), offsetB - offsetA);
    // The pieces before and after are longer than a fifth of 40: both kept.
    QCOMPARE(f.window.GetCandidates()->GetMotifCount(), candidatesBefore + 2);
    const QList<MotifInstance*> list = f.window.GetCandidates()->GetMotifs();
    // The new pieces are appended to the list, the one before the band first and the one after it
    // last.
    const MotifInstance* before = list.at(list.size() - 2);
    const MotifInstance* after = list.last();
    // The pieces leave the band's border rows to the seed. With offsets 12 and 26 the first piece
    // is 700 to 711, and the last, taken from the occurrence at 200, is 227 to 240.
    QCOMPARE(before->GetInstance(0), qMakePair(700, 700 + offsetA - 1));
    QCOMPARE(after->GetInstance(2), qMakePair(200 + offsetB + 1, 240));
    QCOMPARE(f.window.GetShownMotifs().size(), f.window.GetCandidates()->GetMotifCount());

    // Resize on the new row: the occurrences become the band.
    MotifInstanceLinePlotWidget* newPlot = f.window.OpenPlot(seed);
    QVERIFY(newPlot);
    f.Drag(seed, 1, newPlot->width() - 1);
    // Read before the click, since resizing clears the selection, as the last check of this test
    // confirms.
    const Ranges resized = newPlot->GetSelectedRanges();
    f.Click(seed, "Resize");
    QCOMPARE(seed->GetInstances(), resized);
    for (const auto& range : seed->GetInstances())
        QVERIFY(range.first >= 0 && range.first <= range.second && range.second <= 1999);
    QVERIFY(!newPlot->GetPlotSelection().IsValid());
}

void TestMotifWindow::splitAtTheFirstRowKeepsNoEmptyPiece()
{
    MotifFixture f;
    f.window.resize(1000, 800);
    f.window.show();
    MotifInstance* seed = f.Compute();
    QVERIFY(seed);
    MotifInstanceLinePlotWidget* plot = f.window.OpenPlot(seed);
    // A press left of the axis starts at the axis: the band starts at each
    // line's first row, so there is no piece before it.
    f.Drag(seed, 0, plot->width() / 2);
    const int candidatesBefore = f.window.GetCandidates()->GetMotifCount();
    f.Click(seed, "Split");
    QCOMPARE(seed->GetInstance(0).first, 700);
    // A band in the middle would add two pieces. Here only the part after the band is added.
    QCOMPARE(f.window.GetCandidates()->GetMotifCount(), candidatesBefore + 1);
    for (MotifInstance* motif : f.window.GetCandidates()->GetMotifs())
        for (const auto& range : motif->GetInstances())
            QVERIFY(range.first <= range.second);
}

void TestMotifWindow::minimisationRebuildsRows()
{
    MotifFixture f;
    f.window.GetThresholdBox()->setValue(0.5);
    f.window.ComputeMotifs();
    QVERIFY(f.window.GetCandidates()->GetMotifCount() > 1);
    ModalSeam::PushCancel();
    f.window.minimiseClassifications();
    // Read after the cancelled call and before the answered one, so it is the count that the real
    // minimisation starts from.
    const int before = f.window.GetCandidates()->GetMotifCount();
    ModalSeam::PushAnswer(QStringLiteral("Assign Overlapping Instance to One of Classes"));
    f.window.minimiseClassifications();
    QCOMPARE(ModalSeam::AskedQuestions().last().title, QStringLiteral("Minimisation Algorithm"));
    const QList<MotifInstance*> list = f.window.GetCandidates()->GetMotifs();
    QVERIFY(list.size() <= before);
    // Compares each pair of different candidates once. Occurrences within one candidate are not
    // compared with each other.
    for (int i = 0; i < list.size(); ++i) {
        QVERIFY(list.at(i)->GetInstanceCount() > 0);
        for (int j = i + 1; j < list.size(); ++j)
            for (const auto& a : list.at(i)->GetInstances())
                for (const auto& b : list.at(j)->GetInstances())
                    QVERIFY(!MotifCollection::Overlaps(a.first, a.second, b.first, b.second));
    }
    QCOMPARE(f.window.GetShownMotifs().size(), list.size());
}

void TestMotifWindow::ordersSortRows()
{
    MotifFixture f;
    auto add = [&](const Ranges& ranges) {
        auto* motif = new MotifInstance(&f.window);
        motif->SetInstances(ranges);
        f.window.GetCandidates()->AddMotif(motif);
        return motif;
    };
    MotifInstance* twoLong = add({{0, 100}, {300, 400}});
    MotifInstance* threeShort = add({{500, 510}, {600, 610}, {700, 710}});
    MotifInstance* oneMiddle = add({{800, 850}});
    // The motifs were added straight to the collection, so this call also has to build the rows,
    // not merely sort them.
    f.window.orderingChanged(0);
    // Order 0 puts the most occurrences first: 3, 2, 1.
    QCOMPARE(f.window.GetShownMotifs(), (QList<MotifInstance*>{threeShort, twoLong, oneMiddle}));
    QVERIFY(f.window.GetRowCaption(threeShort).startsWith(QStringLiteral("Found 3 matches  - number: 1 ")));
    f.window.orderingChanged(1);
    // Order 1 puts the longest occurrences first: 100, 50, then 10 rows.
    QCOMPARE(f.window.GetShownMotifs(), (QList<MotifInstance*>{twoLong, oneMiddle, threeShort}));
    f.window.orderingChanged(3);
    // Order 3 is the one by overlaps. None of these ranges overlap, so the motifs tie and appear
    // in the order they were added.
    QCOMPARE(f.window.GetShownMotifs(), (QList<MotifInstance*>{twoLong, threeShort, oneMiddle}));
    // The caption's length is the truncated average: (10 + 15) / 2.
    MotifInstance* mixed = add({{10, 20}, {30, 45}});
    f.window.visClassifications();
    QVERIFY(f.window.GetRowCaption(mixed).endsWith(QStringLiteral(" length: 12")));
}

void TestMotifWindow::scaleStartsFromTheIdentity()
{
    MotifWindow window;
    window.sceneScaleChanged(QStringLiteral("200%"));
    QCOMPARE(window.GetView()->transform().m11(), 2.0);
    window.sceneScaleChanged(QStringLiteral("50%"));
    // Were the scales multiplied, 200% followed by 50% would give 1.0. The value 0.5 shows that
    // each choice starts afresh.
    QCOMPARE(window.GetView()->transform().m11(), 0.5);
    QCOMPARE(window.GetView()->transform().m22(), 0.5);
    window.sceneScaleChanged(QStringLiteral("Fit all"));
    // No motif has been accepted, so there are no tiles to fit and the transform keeps the 0.5 of
    // the step before.
    QCOMPARE(window.GetView()->transform().m11(), 0.5);
}

void TestMotifWindow::candidatesBecomeLabels()
{
    MotifFixture f;
    auto* first = new MotifInstance(&f.window);
    first->SetInstances({{100, 140}, {500, 540}});
    // Has no occurrences, so it gets no label, but it still takes up a number: the motif after it
    // is named Motif3, not Motif2.
    auto* empty = new MotifInstance(&f.window);
    auto* third = new MotifInstance(&f.window);
    third->SetInstances({{900, 950}});
    for (MotifInstance* motif : {first, empty, third})
        f.window.GetCandidates()->AddMotif(motif);
    QSignalSpy updated(&f.window, &MotifWindow::ClassificationsUpdated);
    f.window.generateClassifications();
    QCOMPARE(updated.count(), 1);
    QCOMPARE(f.labels.GetBehaviorLabelCount(), 2);
    QCOMPARE(f.labels.GetBehaviorLabel(0)->GetName(), QStringLiteral("Motif1"));
    QCOMPARE(f.labels.GetBehaviorLabel(1)->GetName(), QStringLiteral("Motif3"));
    QCOMPARE(f.LabelRanges(0), (Ranges{{100, 140}, {500, 540}}));
    QCOMPARE(f.LabelRanges(1), (Ranges{{900, 950}}));
    CutSegment* segment = f.labels.GetBehaviorLabel(0)->GetLabel(0)->GetCutSegment();
    QCOMPARE(segment->GetState(), CutSegment::LABELED);
    QCOMPARE(segment->GetColor(), f.labels.GetBehaviorLabel(0)->GetColor());
    // The segments tile the data: 0-100, 100-140, 140-500, ...
    QCOMPARE(f.cuts.GetSegmentCount(), 7);
}

void TestMotifWindow::labelsNeverCutIntoLabelledSegments()
{
    MotifFixture f;
    auto* motif = new MotifInstance(&f.window);
    motif->SetInstances({{100, 140}, {500, 540}});
    f.window.GetCandidates()->AddMotif(motif);
    f.window.generateClassifications();
    const int segments = f.cuts.GetSegmentCount();
    // A second run makes the groups again but leaves the first labels whole.
    f.window.generateClassifications();
    QCOMPARE(f.labels.GetBehaviorLabelCount(), 2);
    QCOMPARE(f.LabelRanges(0), (Ranges{{100, 140}, {500, 540}}));
    // The second group is made but stays empty, as both of its occurrences fall on segments that
    // are already labelled. They are counted as left out instead, and the number of segments does
    // not change.
    QCOMPARE(f.labels.GetBehaviorLabel(1)->GetLabelCount(), 0);
    QCOMPARE(f.window.GetLeftOutOccurrences(), 2);
    QCOMPARE(f.cuts.GetSegmentCount(), segments);
}

void TestMotifWindow::acceptedMotifsExportAsLabels()
{
    MotifFixture f;
    QSignalSpy updated(&f.window, &MotifWindow::ClassificationsUpdated);
    // Exporting with nothing accepted still sends the signal once but creates no label.
    f.window.exportClassifications();
    QCOMPARE(updated.count(), 1);
    QCOMPARE(f.labels.GetBehaviorLabelCount(), 0);

    MotifInstance* seed = f.Compute();
    QVERIFY(seed);
    ModalSeam::PushAnswer(QStringLiteral("Split Overlapping Motifs"));
    f.Click(seed, "Accept");
    QCOMPARE(f.window.GetScene()->GetMotifs().size(), 1);
    f.window.exportClassifications();
    QCOMPARE(f.labels.GetBehaviorLabelCount(), 1);
    // Exported motifs are named with a space before the number, unlike the names that
    // generateClassifications gives to candidates.
    QCOMPARE(f.labels.GetBehaviorLabel(0)->GetName(), QStringLiteral("Motif 1"));
    QCOMPARE(f.LabelRanges(0), seed->GetInstances());
}

void TestMotifWindow::mainWindowOpensTheFinder()
{
    MainWindow main;
    // release() ends the unique_ptr's ownership, so from here on the data set is in the main
    // window's hands and not the test's.
    main.SetDataSet(PlantedData().release());
    main.FindAction(QStringLiteral("Motif Finder"))->trigger();
    const QList<MotifWindow*> windows = main.findChildren<MotifWindow*>();
    QCOMPARE(windows.size(), 1);
    MotifWindow* window = windows.first();
    // The finder is found among the main window's children and yet is a top-level window of its
    // own.
    QVERIFY(window->isWindow());
    auto* motif = new MotifInstance(window);
    motif->SetInstances({{100, 140}});
    window->GetCandidates()->AddMotif(motif);
    window->generateClassifications();
    QCOMPARE(main.GetLabelCollection()->GetBehaviorLabelCount(), 1);
    QVERIFY(main.HasUnsavedSegments());
    // A new data set closes the finder that borrowed the old one.
    QPointer<MotifWindow> guard(window);
    main.SetDataSet(PlantedData().release());
    QVERIFY(!guard);
}

// The .moc file is included below because a Q_OBJECT class defined in a source file needs its
// meta-object code in the same translation unit.
KELVORA_TEST_MAIN(TestMotifWindow)
#include "tst_motifwindow.moc"
