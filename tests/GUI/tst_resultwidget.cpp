// The results panel: listing, accepting, moving, rejecting and removing
// search results, and the road to the search wizards.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "GUI/behaviorselectiondialog.h"
#include "GUI/resultsearchoptiondialog.h"
#include "GUI/resultwidget.h"
#include "GUI/tableresultwidget.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "Visualizers/TimeIntensityGraph/amplitudeline.h"
#include "Visualizers/TimeIntensityGraph/Widgets/multiplelineplotwidget.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolBar>
#include <QtTest>
#include <memory>

namespace {

// 1000 rows of two attributes, one unlabelled segment, two labels.
struct ResultFixture
{
    // Declared before panel, so it outlives it: members are destroyed in reverse order, and the
    // panel goes first while the data set, cuts and labels it was given pointers to still exist.
    std::unique_ptr<DataSet> data;
    CutCollection cuts;
    LabelCollection labels;
    // walk and rest stay null when the fixture is built without labels, so tests that pass false
    // must not touch them. With labels, walk sits at index 0 and rest at index 1, the indices that
    // ChooseResultLabel picks from.
    BehaviorLabel* walk = nullptr;
    BehaviorLabel* rest = nullptr;
    ResultWidget panel;

    // Passing false still hands the panel a label collection, only an empty one. That is a
    // different case from a null collection, which refreshListsResultsInListOrder covers.
    explicit ResultFixture(bool withLabels = true)
    {
        std::vector<std::vector<double>> rows;
        // The first attribute repeats from 0 to 49 and the second equals the row number, so row
        // 120 holds 20 and 120. The two columns have different shapes and ranges.
        for (int i = 0; i < 1000; ++i)
            rows.push_back({double(i % 50), double(i)});
        data.reset(TestSupport::MakeDataSet({"saw", "ramp"}, rows));
        // One segment spans all the rows, and later inserts split it. After a single Result(100,
        // 200) the collection holds three segments: 0-100, 100-200 and 200-1000.
        cuts.InsertCut(0, 1000, CutSegment::UNLABELED);
        if (withLabels) {
            walk = new BehaviorLabel();
            walk->SetName("walk");
            walk->SetColor(Qt::red);
            labels.AddBehaviorLabel("walk", walk);
            rest = new BehaviorLabel();
            rest->SetName("rest");
            rest->SetColor(Qt::green);
            labels.AddBehaviorLabel("rest", rest);
        }
        panel.SetDataSet(data.get());
        panel.SetCutCollection(&cuts);
        panel.SetLabelCollection(&labels);
    }
    // Cuts a result out of the tiling and returns the new segment. The panel is not told, so a
    // test has to call ClearAndUpdateSegments before the result shows up as a row.
    CutSegment* Result(int from, int to) { return cuts.InsertCut(from, to, CutSegment::RESULT); }
    // Reads the segments back in table order, from the top row down, so comparisons check the
    // order of the rows as well as their content.
    QList<CutSegment*> Rows() const
    {
        QList<CutSegment*> rows;
        for (int i = 0; i < panel.GetTable()->GetRowCount(); ++i)
            rows << panel.GetTable()->GetSegment(i);
        return rows;
    }
    // Writes the collection as "start-end:state" parts joined by spaces, with the state as its
    // enum number. In the expected strings 1 is an unlabeled segment and 2 a result, so one result
    // at 600-700 gives "0-600:1 600-700:2 700-1000:1".
    QString Tiling() const
    {
        QStringList parts;
        for (int i = 0; i < cuts.GetSegmentCount(); ++i) {
            CutSegment* s = cuts.GetSegment(i);
            parts << QString("%1-%2:%3").arg(s->GetStart()).arg(s->GetEnd()).arg(int(s->GetState()));
        }
        return parts.join(' ');
    }
};

// Answers the next "Move Labels" question with the label at an index.
void ChooseResultLabel(int index)
{
    // The handler is only queued here, so this must be called before the action that opens the
    // dialog. A dialog of any other type is rejected, which makes a wrong question show up as a
    // move that did not happen.
    ModalSeam::PushDialogHandler([index](QDialog* dialog) {
        auto* chooser = qobject_cast<BehaviorSelectionDialog*>(dialog);
        if (!chooser)
            return int(QDialog::Rejected);
        chooser->GetCombo()->setCurrentIndex(index);
        return int(QDialog::Accepted);
    });
}

// QSignalSpy stores signal arguments as QVariant. A variant that holds some other type yields an
// empty list, so a mismatch looks the same as a signal sent with no segments.
QList<CutSegment*> ResultSegments(const QVariant& v)
{
    return v.value<QList<CutSegment*>>();
}

} // namespace

// Qt Test runs the private slots as tests in the order declared. Those ending in _data fill the
// table for the test of the same name, and init runs again before each test and each data row.
class TestResultWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // QSignalSpy can only record arguments whose types the meta-object system knows, so both
        // must be registered before a test spies on a signal that carries segments.
        qRegisterMetaType<CutSegment*>();
        qRegisterMetaType<QList<CutSegment*>>();
    }
    void init();
    void layout();
    void attributes();
    void refreshListsResultsInListOrder();
    void acceptMovesIntoTheChosenLabel();
    void refusedAcceptKeepsItsRow_data();
    void refusedAcceptKeepsItsRow();
    void moveNeedsALabel();
    void moveSelected();
    void moveAll();
    void moveAllWithoutResults();
    void rejectJoinsNeighbours_data();
    void rejectJoinsNeighbours();
    void rejectWithoutSenderDoesNothing();
    void removeAll();
    void staleRowsAreSkipped();
    void removeSegment();
    void searchOptionDialog();
    void searchWithoutWizardDoesNothing();
    void searchRoad_data();
    void searchRoad();
};

// Answers, asked questions, the last error and the wizard factories are shared by the whole
// process. Without this reset, a leftover from one test would answer or fail the next one.
void TestResultWidget::init()
{
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
    // The factory that searchRoad installs captures local variables by reference and stays set
    // when that test returns. Clearing it here keeps it from being called after those variables
    // are gone.
    for (auto tool : {ResultWidget::SearchTool::Template, ResultWidget::SearchTool::Threshold,
                      ResultWidget::SearchTool::RuleAssociation, ResultWidget::SearchTool::Orientation})
        ResultWidget::SetSearchWizardFactory(tool, nullptr);
}

void TestResultWidget::layout()
{
    ResultWidget panel;
    QCOMPARE(panel.frameShape(), QFrame::Box);
    QCOMPARE(panel.frameShadow(), QFrame::Sunken);
    QStringList tools;
    // Separators are actions without text, so they are skipped and only the real tools are
    // compared. They still count in actions(), which matters to code that picks an action by
    // index.
    for (QAction* a : panel.GetToolBar()->actions())
        if (!a->text().isEmpty())
            tools << a->text();
    QCOMPARE(tools, QStringList({"Template Search", "Threshold", "Rule Association", "Orientation Search"}));
    QCOMPARE(panel.GetToolBar()->windowTitle(), QString("Search Tools"));
    QCOMPARE(panel.GetTable()->GetAcceptText(), QString("Accept"));
    QCOMPARE(panel.GetMoveSelectedButton()->text(), QString("Move Selected"));
    QCOMPARE(panel.GetMoveAllButton()->text(), QString("Move All"));
    QCOMPARE(panel.GetRemoveAllButton()->text(), QString("Remove All"));
    QVERIFY(panel.GetTableButton()->isChecked());
    QCOMPARE(panel.GetTableButton()->text(), QString("Sparkline Table"));
    QCOMPARE(panel.GetOverlayButton()->text(), QString("Graph Overlay"));
    QCOMPARE(panel.GetAttributeCombo()->maximumWidth(), 200);
    QCOMPARE(panel.GetStack()->currentWidget(), panel.GetTable());
    // Clicks are used rather than setting the stack directly, so the check covers the link between
    // the radio buttons and the page shown, in both directions.
    panel.GetOverlayButton()->click();
    QCOMPARE(panel.GetStack()->currentWidget(), panel.GetOverlay());
    panel.GetTableButton()->click();
    QCOMPARE(panel.GetStack()->currentWidget(), panel.GetTable());
}

void TestResultWidget::attributes()
{
    ResultFixture f;
    QCOMPARE(f.panel.GetAttributeCombo()->count(), 2);
    QCOMPARE(f.panel.GetAttributeCombo()->itemText(1), QString("ramp"));
    // An attribute can be added beyond the two columns of the data set; it lands after them, at
    // combo index 2.
    f.panel.AddAttribute("VeDBA", 2);
    QCOMPARE(f.panel.GetAttributeCombo()->itemText(2), QString("VeDBA"));
    CutSegment* r = f.Result(100, 200);
    f.panel.ClearAndUpdateSegments();
    QCOMPARE(f.panel.GetTable()->GetRowAttribute(0), 0);
    // The row and the overlay line already exist at this point, so changing the combo has to
    // update both in place, without another refresh.
    f.panel.GetAttributeCombo()->setCurrentIndex(1);
    QCOMPARE(f.panel.GetTable()->GetRowAttribute(0), 1);
    QCOMPARE(f.panel.GetOverlay()->GetLine(r)->GetAttributeID(), 1);
    // Taking the data set away empties the combo, including the attribute that was added by hand.
    f.panel.SetDataSet(nullptr);
    QCOMPARE(f.panel.GetAttributeCombo()->count(), 0);
}

void TestResultWidget::refreshListsResultsInListOrder()
{
    ResultFixture f;
    // The later range is inserted first on purpose. The rows must follow position in the
    // collection, 100-200 before 600-700, and not the order of insertion.
    CutSegment* late = f.Result(600, 700);
    CutSegment* early = f.Result(100, 200);
    // A segment that is cut out but unlabeled must get neither a row nor a line, so the counts
    // below stay at 2.
    f.cuts.InsertCut(300, 400, CutSegment::UNLABELED);
    f.panel.ClearAndUpdateSegments();
    QCOMPARE(f.Rows(), (QList<CutSegment*>{early, late}));
    QCOMPARE(f.panel.GetOverlay()->GetNumberOfLines(), 2);
    QCOMPARE(f.panel.GetOverlay()->GetLine(early)->GetColor(), QColor(Qt::black));
    QCOMPARE(f.panel.GetTable()->GetRowColour(0), QColor(Qt::black));
    // A second refresh replaces, never doubles, the rows.
    f.panel.ClearAndUpdateSegments();
    QCOMPARE(f.panel.GetTable()->GetRowCount(), 2);
    // Without a label collection nothing happens.
    f.panel.SetLabelCollection(nullptr);
    // This third result must not appear. The count stays at 2, not 3 and not 0, which shows that
    // the refresh gives up before it clears the old rows.
    f.Result(800, 900);
    f.panel.ClearAndUpdateSegments();
    QCOMPARE(f.panel.GetTable()->GetRowCount(), 2);
    // Clear works on the views alone and so still empties both of them with no label collection
    // set.
    f.panel.Clear();
    QCOMPARE(f.panel.GetTable()->GetRowCount(), 0);
    QCOMPARE(f.panel.GetOverlay()->GetNumberOfLines(), 0);
}

void TestResultWidget::acceptMovesIntoTheChosenLabel()
{
    ResultFixture f;
    CutSegment* a = f.Result(100, 200);
    CutSegment* b = f.Result(300, 400);
    f.panel.ClearAndUpdateSegments();
    QSignalSpy added(f.rest, &BehaviorLabel::CutsAdded);
    QSignalSpy updated(&f.panel, &ResultWidget::SegmentsUpdated);
    // Index 1 is "rest". Choosing the second label proves that the answer is used and that the
    // segment does not simply go to the first one.
    ChooseResultLabel(1);
    f.panel.GetTable()->acceptItem(b);
    QCOMPARE(ModalSeam::AskedQuestions().last().title, QString("Move Labels"));
    QCOMPARE(b->GetState(), CutSegment::LABELED);
    QCOMPARE(b->GetColor(), QColor(Qt::green));
    // The label announces the move once, with a list holding just the accepted segment. State,
    // colour, label content, row and overlay line must all change together with it.
    QCOMPARE(added.count(), 1);
    QCOMPARE(ResultSegments(added.at(0).at(0)), QList<CutSegment*>{b});
    QVERIFY(f.rest->Contains(b));
    QCOMPARE(updated.count(), 1);
    QCOMPARE(f.Rows(), QList<CutSegment*>{a});
    QVERIFY(!f.panel.GetOverlay()->GetLine(b));
    QVERIFY(f.panel.GetOverlay()->GetLine(a));
}

void TestResultWidget::refusedAcceptKeepsItsRow_data()
{
    // The two ways an accept can be refused. Having no label is an error with a message, while
    // cancelling the choice is the user's decision and leaves the last error empty.
    QTest::addColumn<bool>("withLabels");
    QTest::addColumn<QString>("message");
    QTest::newRow("no label group") << false << "Error: No behavior collections present.";
    QTest::newRow("label choice cancelled") << true << QString();
}

// An Accept that moves nothing keeps the result where the user can see and
// accept it: its row, its overlay line and the counts agree.
void TestResultWidget::refusedAcceptKeepsItsRow()
{
    QFETCH(bool, withLabels);
    QFETCH(QString, message);
    ResultFixture f(withLabels);
    CutSegment* a = f.Result(100, 200);
    CutSegment* b = f.Result(300, 400);
    f.panel.ClearAndUpdateSegments();
    QSignalSpy updated(&f.panel, &ResultWidget::SegmentsUpdated);
    // A cancel is queued only when there are labels. Without them the error comes before any
    // question, and a queued answer would be left to the ChooseResultLabel call further down.
    if (withLabels)
        ModalSeam::PushCancel();
    f.panel.GetTable()->acceptItem(b);
    QCOMPARE(ErrorReporter::Last().second, message);
    QCOMPARE(b->GetState(), CutSegment::RESULT);
    for (int i = 0; i < f.labels.GetBehaviorLabelCount(); ++i)
        QCOMPARE(f.labels.GetBehaviorLabel(i)->GetLabelCount(), 0);
    QCOMPARE(updated.count(), 0);
    QCOMPARE(f.Rows(), (QList<CutSegment*>{a, b}));
    QVERIFY(f.panel.GetOverlay()->GetLine(b));
    QCOMPARE(f.panel.GetOverlay()->GetNumberOfLines(), 2);
    // Counts the results in the collection itself, so the table is checked against the real state
    // and not just against the number 2.
    int results = 0;
    for (int i = 0; i < f.cuts.GetSegmentCount(); ++i)
        results += f.cuts.GetSegment(i)->GetState() == CutSegment::RESULT ? 1 : 0;
    QCOMPARE(f.panel.GetTable()->GetRowCount(), results);

    // Once there is a label to take it, the same row accepts it.
    if (!withLabels) {
        // Puts a label at index 0, where the other data row already has its own "walk", so the
        // rest of the test is the same for both.
        auto* walk = new BehaviorLabel();
        walk->SetName("walk");
        f.labels.AddBehaviorLabel("walk", walk);
    }
    ChooseResultLabel(0);
    f.panel.GetTable()->acceptItem(b);
    QCOMPARE(b->GetState(), CutSegment::LABELED);
    QVERIFY(f.labels.GetBehaviorLabel(0)->Contains(b));
    QCOMPARE(f.Rows(), QList<CutSegment*>{a});
    QVERIFY(!f.panel.GetOverlay()->GetLine(b));
}

void TestResultWidget::moveNeedsALabel()
{
    ResultFixture f(false);
    CutSegment* a = f.Result(100, 200);
    f.panel.ClearAndUpdateSegments();
    // Called directly on the panel. The check for labels has to come before the question, since a
    // chooser with nothing to choose from would be useless; the empty list of asked questions
    // confirms that order.
    f.panel.moveAllResults();
    // Titled for what was refused, not with the program's name.
    QCOMPARE(ErrorReporter::Last().first, QString("Move Labels"));
    QCOMPARE(ErrorReporter::Last().second, QString("Error: No behavior collections present."));
    QCOMPARE(a->GetState(), CutSegment::RESULT);
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
}

void TestResultWidget::moveSelected()
{
    ResultFixture f;
    CutSegment* a = f.Result(100, 200);
    CutSegment* b = f.Result(300, 400);
    CutSegment* c = f.Result(500, 600);
    f.panel.ClearAndUpdateSegments();
    // Nothing is selected yet, so the click must report an error and stop before it asks for a
    // label.
    f.panel.GetMoveSelectedButton()->click();
    QCOMPARE(ErrorReporter::Last().second, QString("Error: No patterns selected."));
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());

    // A whole row (both cells) and one cell of another row.
    QItemSelectionModel* selection = f.panel.GetTable()->GetView()->selectionModel();
    QAbstractItemModel* model = f.panel.GetTable()->GetView()->model();
    // Rows 0, 1 and 2 hold a, b and c. Row 2 is selected through two cells and must still be moved
    // once, which gives two labels and not three. The moved list is c, a, following the selection
    // and not the row order.
    selection->select(model->index(2, 0), QItemSelectionModel::Select);
    selection->select(model->index(2, 1), QItemSelectionModel::Select);
    selection->select(model->index(0, 0), QItemSelectionModel::Select);
    QSignalSpy added(f.walk, &BehaviorLabel::CutsAdded);
    QSignalSpy moved(&f.panel, &ResultWidget::MoveResults);
    ChooseResultLabel(0);
    f.panel.GetMoveSelectedButton()->click();
    QCOMPARE(added.count(), 1);
    QCOMPARE(ResultSegments(added.at(0).at(0)), (QList<CutSegment*>{c, a}));
    QCOMPARE(f.walk->GetLabelCount(), 2);
    QCOMPARE(f.Rows(), QList<CutSegment*>{b});
    QCOMPARE(f.panel.GetOverlay()->GetNumberOfLines(), 1);
    // MoveResults belongs to Move All; moving a selection must not send it.
    QCOMPARE(moved.count(), 0);
}

void TestResultWidget::moveAll()
{
    ResultFixture f;
    // Inserted in reverse so that the list sent to the label, a then b, proves the move follows
    // the collection's order.
    CutSegment* b = f.Result(300, 400);
    CutSegment* a = f.Result(100, 200);
    f.panel.ClearAndUpdateSegments();
    QSignalSpy added(f.rest, &BehaviorLabel::CutsAdded);
    QSignalSpy moved(&f.panel, &ResultWidget::MoveResults);
    QSignalSpy updated(&f.panel, &ResultWidget::SegmentsUpdated);
    ChooseResultLabel(1);
    f.panel.GetMoveAllButton()->click();
    QCOMPARE(ResultSegments(added.at(0).at(0)), (QList<CutSegment*>{a, b}));
    QCOMPARE(a->GetState(), CutSegment::LABELED);
    QCOMPARE(b->GetColor(), QColor(Qt::green));
    QCOMPARE(f.panel.GetTable()->GetRowCount(), 0);
    QCOMPARE(f.panel.GetOverlay()->GetNumberOfLines(), 0);
    // Two segments move but the panel reports the change once. MoveResults then carries the name
    // of the chosen label.
    QCOMPARE(updated.count(), 1);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(0).toString(), QString("rest"));
    QCOMPARE(f.cuts.GetStateCount(CutSegment::RESULT), 0);
}

// With nothing to move, the panel still asks for a label and sends all its signals, CutsAdded with
// an empty list among them. Whoever listens must cope with a list that has no segments.
void TestResultWidget::moveAllWithoutResults()
{
    ResultFixture f;
    QSignalSpy added(f.walk, &BehaviorLabel::CutsAdded);
    QSignalSpy moved(&f.panel, &ResultWidget::MoveResults);
    QSignalSpy updated(&f.panel, &ResultWidget::SegmentsUpdated);
    ChooseResultLabel(0);
    f.panel.moveAllResults();
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
    QCOMPARE(added.count(), 1);
    QVERIFY(ResultSegments(added.at(0).at(0)).isEmpty());
    QCOMPARE(updated.count(), 1);
    QCOMPARE(moved.at(0).at(0).toString(), QString("walk"));
}

// A reject can start in the table or in the overlay. Both have to end in the same tiling and leave
// both views in step.
void TestResultWidget::rejectJoinsNeighbours_data()
{
    QTest::addColumn<QString>("from");
    QTest::newRow("table") << "table";
    QTest::newRow("overlay") << "overlay";
}

void TestResultWidget::rejectJoinsNeighbours()
{
    QFETCH(QString, from);
    ResultFixture f;
    CutSegment* a = f.Result(100, 200);
    CutSegment* b = f.Result(600, 700);
    f.panel.ClearAndUpdateSegments();
    QSignalSpy updated(&f.panel, &ResultWidget::SegmentsUpdated);
    if (from == "table")
        f.panel.GetTable()->rejectItem(a);
    else {
        // As the overlay does after its question: the line goes, then the news.
        f.panel.GetOverlay()->RemoveCutSegment(a);
        emit f.panel.GetOverlay()->SegmentRejected(a);
    }
    QCOMPARE(updated.count(), 1);
    // The rejected 100-200 becomes unlabeled and merges with 0-100 and 200-600 into a single
    // 0-600. The result at 600-700 stops the merge there.
    QCOMPARE(f.Tiling(), QString("0-600:1 600-700:2 700-1000:1"));
    QCOMPARE(f.Rows(), QList<CutSegment*>{b});
    QVERIFY(!f.panel.GetOverlay()->GetLine(a));
    QVERIFY(f.panel.GetOverlay()->GetLine(b));
}

void TestResultWidget::rejectWithoutSenderDoesNothing()
{
    ResultFixture f;
    CutSegment* a = f.Result(100, 200);
    f.panel.ClearAndUpdateSegments();
    // A direct call is not made by a signal, so sender() is null and the panel cannot tell which
    // view the reject came from. ignoreMessage also fails the test if this exact message is never
    // printed.
    QTest::ignoreMessage(QtDebugMsg, "Fatal error");
    f.panel.rejectSegment(a);
    // Still 0-100, 100-200 and 200-1000: nothing was merged and the row is kept.
    QCOMPARE(f.cuts.GetSegmentCount(), 3);
    QCOMPARE(f.panel.GetTable()->GetRowCount(), 1);
}

void TestResultWidget::removeAll()
{
    ResultFixture f;
    f.Result(100, 200);
    f.Result(600, 700);
    f.panel.ClearAndUpdateSegments();
    QCOMPARE(f.Tiling(), QString("0-100:1 100-200:2 200-600:1 600-700:2 700-1000:1"));
    QSignalSpy updated(&f.panel, &ResultWidget::SegmentsUpdated);
    f.panel.GetRemoveAllButton()->click();
    // Removing both results joins all five segments back into one, and the panel reports it with a
    // single SegmentsUpdated.
    QCOMPARE(f.Tiling(), QString("0-1000:1"));
    QCOMPARE(updated.count(), 1);
    QCOMPARE(f.panel.GetTable()->GetRowCount(), 0);
    QCOMPARE(f.panel.GetOverlay()->GetNumberOfLines(), 0);
}

void TestResultWidget::staleRowsAreSkipped()
{
    ResultFixture f;
    CutSegment* a = f.Result(100, 200);
    CutSegment* b = f.Result(300, 400);
    f.panel.ClearAndUpdateSegments();
    // a joins "walk" some other way (a drop on its tab); its row stays.
    a->SetState(CutSegment::LABELED);
    a->SetColor(Qt::red);
    // The label is given the segment by hand, without going through the panel, which is how the
    // row comes to be out of date.
    auto* instance = new LabelInstance();
    instance->SetCutSegment(a);
    f.walk->AddLabelSilent(instance);

    // Accept on the stale row asks nothing and moves nothing.
    f.panel.GetTable()->acceptItem(a);
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    QCOMPARE(f.rest->GetLabelCount(), 0);
    QCOMPARE(f.Rows(), QList<CutSegment*>{b});

    // Reject on a stale row leaves the labelled segment in the tiling.
    f.panel.ClearAndUpdateSegments();
    // The refresh lists results only, so it has dropped a, which is now labeled. Its row must be
    // added by hand to make a stale one again.
    f.panel.GetTable()->AddSegment(f.data.get(), a, 0, 100, 200, Qt::black);
    f.panel.GetTable()->rejectItem(a);
    // The tiling is 0-100, 100-200, 200-300, 300-400, 400-1000, so a is still at index 1. Had the
    // reject joined it with its neighbours, it would be gone from the collection.
    QCOMPARE(f.cuts.IndexOf(a), 1);
    QCOMPARE(a->GetState(), CutSegment::LABELED);

    // Move Selected over a stale row and a result moves the result only.
    f.panel.GetTable()->AddSegment(f.data.get(), a, 0, 100, 200, Qt::black);
    // The new row goes at the end, after b, so selectAll covers one valid result and one stale
    // row.
    QCOMPARE(f.Rows(), (QList<CutSegment*>{b, a}));
    f.panel.GetTable()->GetView()->selectAll();
    QSignalSpy added(f.rest, &BehaviorLabel::CutsAdded);
    ChooseResultLabel(1);
    f.panel.moveSelectedResults();
    QCOMPARE(ResultSegments(added.at(0).at(0)), QList<CutSegment*>{b});
    QVERIFY(f.walk->Contains(a));
    QVERIFY(!f.rest->Contains(a));
    // Both rows go, although only b was moved: the stale row is dropped along the way.
    QCOMPARE(f.panel.GetTable()->GetRowCount(), 0);
}

void TestResultWidget::removeSegment()
{
    ResultFixture f;
    CutSegment* a = f.Result(100, 200);
    f.panel.ClearAndUpdateSegments();
    QSignalSpy updated(&f.panel, &ResultWidget::SegmentsUpdated);
    // Takes the segment out of both views and reports the change. Unlike a reject, it does not
    // join the segment with its neighbours, so the collection keeps its three segments.
    f.panel.RemoveSegment(a);
    QCOMPARE(f.panel.GetTable()->GetRowCount(), 0);
    QCOMPARE(f.panel.GetOverlay()->GetNumberOfLines(), 0);
    QCOMPARE(updated.count(), 1);
    // The segment itself is not touched.
    QCOMPARE(a->GetState(), CutSegment::RESULT);
    QCOMPARE(f.cuts.GetSegmentCount(), 3);
}

void TestResultWidget::searchOptionDialog()
{
    ResultSearchOptionDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("Label Search Option"));
    // The search state is already 1, the unlabeled search, before any button is pressed. A button
    // both sets the state and accepts the dialog, so no separate confirmation is needed.
    QCOMPARE(dialog.GetSearchState(), 1);
    QCOMPARE(dialog.GetUnlabeledButton()->text(), QString("Search Unlabeled Data"));
    QCOMPARE(dialog.GetRefineButton()->text(), QString("Refine Results"));
    dialog.GetRefineButton()->click();
    QCOMPARE(dialog.GetSearchState(), 2);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    dialog.GetUnlabeledButton()->click();
    QCOMPARE(dialog.GetSearchState(), 1);
}

void TestResultWidget::searchWithoutWizardDoesNothing()
{
    ResultFixture f;
    // The options dialog comes before the wizard: it must not be shown.
    int dialogs = 0;
    ModalSeam::PushDialogHandler([&dialogs](QDialog*) {
        ++dialogs;
        return int(QDialog::Accepted);
    });
    f.panel.GetToolBar()->actions().at(1)->trigger(); // after the separator: "Template Search"
    f.panel.openThresholdSearch();
    QCOMPARE(dialogs, 0);
    // The handler is still waiting in the queue, which confirms from the other side that no dialog
    // used it up.
    QCOMPARE(ModalSeam::PendingAnswers(), 1);
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    ModalSeam::ClearAnswers();
}

void TestResultWidget::searchRoad_data()
{
    // A wizardState of -1 means the search must stop before the factory is called; other values
    // are the state the factory must receive.
    QTest::addColumn<int>("choice"); // 0 cancel, 1 unlabeled, 2 refine
    QTest::addColumn<bool>("withResults");
    QTest::addColumn<int>("replace"); // answer to "Refine Results"; 0: not asked
    QTest::addColumn<bool>("wizardAccepts");
    QTest::addColumn<int>("wizardState"); // -1: no wizard made
    QTest::addColumn<QString>("message");
    QTest::newRow("cancelled") << 0 << true << 0 << true << -1 << QString();
    QTest::newRow("unlabeled") << 1 << false << 0 << true << 1 << QString();
    QTest::newRow("unlabeled keeps the results without asking") << 1 << true << 0 << true << 1 << QString();
    QTest::newRow("refine without results")
        << 2 << false << 0 << true << -1 << QString("Error: No results currently labeled.  Nothing to refine results.");
    QTest::newRow("refine") << 2 << true << int(QMessageBox::Yes) << true << 2 << QString();
    QTest::newRow("refine declined") << 2 << true << int(QMessageBox::No) << true << -1 << QString();
    // The wizard is made with state 1 but rejected, so the panel must neither refresh nor report.
    QTest::newRow("wizard cancelled") << 1 << true << 0 << false << 1 << QString();
}

void TestResultWidget::searchRoad()
{
    QFETCH(int, choice);
    QFETCH(bool, withResults);
    QFETCH(int, replace);
    QFETCH(bool, wizardAccepts);
    QFETCH(int, wizardState);
    QFETCH(QString, message);
    ResultFixture f;
    if (withResults)
        f.Result(100, 200);
    // Keeps -1 unless the factory runs, which is how the rows without a wizard are checked.
    int madeState = -1;
    QWidget* madeParent = nullptr;
    ResultWidget::SetSearchWizardFactory(ResultWidget::SearchTool::Threshold,
                                         [&](const ResultWidget::SearchRequest& request) {
                                             madeState = request.state;
                                             madeParent = request.parent;
                                             // The wizard's search leaves one more result.
                                             return new QDialog(request.parent);
                                         });
    // The three answers are queued in the order the search asks for them: the options dialog, the
    // refine question if there is one, then the wizard.
    ModalSeam::PushDialogHandler([choice](QDialog* dialog) {
        auto* option = qobject_cast<ResultSearchOptionDialog*>(dialog);
        if (!option || choice == 0)
            return int(QDialog::Rejected);
        (choice == 1 ? option->GetUnlabeledButton() : option->GetRefineButton())->click();
        return int(QDialog::Accepted);
    });
    if (replace != 0)
        ModalSeam::PushAnswer(replace);
    // Stands in for the wizard's search by inserting a result at 700-800 while the dialog runs. It
    // does so even when it is then rejected, so a refresh after a cancelled wizard would show up
    // as unexpected rows.
    ModalSeam::PushDialogHandler([&f, wizardAccepts](QDialog*) {
        f.Result(700, 800);
        return int(wizardAccepts ? QDialog::Accepted : QDialog::Rejected);
    });
    QSignalSpy reported(&f.panel, &ResultWidget::Reported);
    f.panel.openThresholdSearch();
    const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
    QCOMPARE(asked.at(0).title, QString("Label Search Option"));
    // Only a refining search, which replaces the results shown, asks first.
    const bool refineAsked = asked.size() > 1 && asked.at(1).title == ResultWidget::RefineTitle();
    QCOMPARE(refineAsked, replace != 0);
    if (refineAsked)
        QCOMPARE(asked.at(1).text, ResultWidget::RefineText(1));
    QCOMPARE(madeState, wizardState);
    if (wizardState >= 0)
        QCOMPARE(madeParent, &f.panel);
    QCOMPARE(ErrorReporter::Last().second, message);
    // An accepted wizard refreshes the panel.
    const int expectedRows = wizardState >= 0 && wizardAccepts ? (withResults ? 2 : 1) : 0;
    QCOMPARE(f.panel.GetTable()->GetRowCount(), expectedRows);
    // A finished search says what it left; a cancelled one says nothing.
    if (expectedRows > 0) {
        QCOMPARE(reported.count(), 1);
        QCOMPARE(reported.at(0).at(0).toString(),
                 expectedRows == 1 ? QString("Threshold: 1 result in the results panel.")
                                   : QString("Threshold: %1 results in the results panel.").arg(expectedRows));
    } else {
        QCOMPARE(reported.count(), 0);
    }
    // Declined, the results stay as they were.
    if (replace == int(QMessageBox::No))
        QCOMPARE(f.cuts.GetStateCount(CutSegment::RESULT), 1);
    // A search that stops early never reaches the wizard handler, which is then still queued and
    // refers to the local fixture, so it is dropped before the fixture goes away.
    ModalSeam::ClearAnswers();
}

KELVORA_TEST_MAIN(TestResultWidget)
#include "tst_resultwidget.moc"
