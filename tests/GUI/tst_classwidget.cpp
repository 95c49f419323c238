// Label tabs: groups, their colours and dialogs, the views of a label kept
// current by its signals, drops from the labelling strip, statistics and
// exports.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/safefilewriter.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/colormap.h"
#include "DataHandler/dataset.h"
#include "FileHandler/delimitedimport.h"
#include "GUI/addgroupdialog.h"
#include "GUI/behaviorclassstatisticswidget.h"
#include "GUI/behaviorselectiondialog.h"
#include "GUI/classwidget.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/tableresultwidget.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "Visualizers/TimeIntensityGraph/Widgets/multiplelineplotwidget.h"
#include "Visualizers/TimeIntensityGraph/amplitudeline.h"
#include "testmain.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Values of "x" by row: 1 2 3 10 20 then 0; "y" is the row number.
struct Fixture
{
    // Members are destroyed in reverse order, so the set, the cuts and the labels outlive the
    // widgets that were handed pointers to them.
    std::unique_ptr<DataSet> data;
    CutCollection cuts;
    LabelCollection labels;
    LabeledDataTabWidget tabs;
    CuttableLinePlotWidget strip;

    Fixture()
    {
        std::vector<std::vector<double>> rows;
        const double x[] = {1, 2, 3, 10, 20};
        for (int i = 0; i < 100; ++i)
            rows.push_back({i < 5 ? x[i] : 0.0, double(i)});
        data.reset(TestSupport::MakeDataSet({"x", "y"}, rows));
        // One unlabelled segment covers all 100 rows at the start; later cuts are carved out of
        // it.
        cuts.InsertCut(0, 100, CutSegment::UNLABELED);
        tabs.SetLabelCollection(&labels);
        tabs.SetCutCollection(&cuts);
        tabs.SetDataSet(data.get());
        strip.SetCutCollection(&cuts);
    }
    // The body runs before any member is destroyed, so the tabs are taken down while the labels
    // and segments they refer to still exist.
    ~Fixture() { tabs.Clear(); }

    // Covers rows from up to but not including to, and splits what was there. After Cut(10, 20)
    // and Cut(30, 40) the segments are [0,10), [10,20), [20,30), [30,40) and [40,100), so the
    // second cut has index 3.
    CutSegment* Cut(int from, int to, CutSegment::SEGMENT_STATE state = CutSegment::UNLABELED)
    {
        return cuts.InsertCut(from, to, state);
    }
    // Links a segment to a label as the code that labels does.
    static void Link(BehaviorLabel* label, CutSegment* seg, bool signal = true)
    {
        // State and colour are set before the label is told, because the signal makes the tab
        // build its row at once, and the tests compare that row's colour with the label's.
        seg->SetState(CutSegment::LABELED);
        seg->SetColor(label->GetColor());
        auto* instance = new LabelInstance();
        instance->SetCutSegment(seg);
        if (signal)
            label->AddLabel(instance);
        else
            label->AddLabelSilent(instance);
    }
    // Read from the table rather than from the label, so a comparison checks what the user sees,
    // order included.
    QList<CutSegment*> Rows(int tab) const
    {
        QList<CutSegment*> rows;
        TableResultWidget* table = tabs.GetClassWidget(tab)->GetTable();
        for (int i = 0; i < table->GetRowCount(); ++i)
            rows << table->GetSegment(i);
        return rows;
    }
    // Passes the payload straight to the tab, without a mouse drag; source plays the widget the
    // drag began in. The payload is the segment's index at this moment, so a cut inserted between
    // making and dropping it could make it point elsewhere.
    bool Drop(int tab, CutSegment* seg, QObject* source)
    {
        std::unique_ptr<QMimeData> mime(CuttableLinePlotWidget::CreateSegmentMimeData(cuts.IndexOf(seg)));
        return tabs.GetClassWidget(tab)->DropSegment(mime.get(), source);
    }
};

QStringList ButtonTexts(QWidget* w)
{
    // The widget must contain a button box, as the search result is used without a check.
    QStringList texts;
    for (QAbstractButton* b : w->findChild<QDialogButtonBox*>()->buttons())
        texts << b->text();
    return texts;
}

// Fills in the group dialog and presses "Save Group".
void NameGroup(const QString& name, QString* title = nullptr)
{
    // Only queues the handler; it runs later, when the code under test opens its dialog. The name
    // is copied into it, but title is a pointer and must stay valid until then.
    ModalSeam::PushDialogHandler([name, title](QDialog* dialog) {
        auto* group = qobject_cast<AddGroupDialog*>(dialog);
        // A dialog of another kind is turned down, so the test then fails on its expectations and
        // does not hang in a modal window.
        if (!group)
            return int(QDialog::Rejected);
        // Recorded before the new name is set, so the last part is the name the dialog came up
        // with: empty when adding, the old name when editing.
        if (title)
            *title = group->windowTitle() + "|" + group->findChild<QLabel*>()->text() + "|" + group->GetName();
        group->SetName(name);
        // The press is what saves. A valid name takes effect even though the handler goes on to
        // return Rejected; a refused name leaves the dialog open, and that return value then ends
        // it.
        for (QPushButton* b : group->findChildren<QPushButton*>())
            if (b->text() == "Save Group")
                b->click();
        // Still open after the press: the user gives up.
        return int(QDialog::Rejected);
    });
}

// The index is the entry in the dialog's combo box, so 1 picks the second group. Like the name
// handler, it must be queued before the action that opens the dialog.
void ChooseLabel(int index)
{
    ModalSeam::PushDialogHandler([index](QDialog* dialog) {
        auto* chooser = qobject_cast<BehaviorSelectionDialog*>(dialog);
        if (!chooser)
            return int(QDialog::Rejected);
        chooser->GetCombo()->setCurrentIndex(index);
        return int(QDialog::Accepted);
    });
}

// A column "v" of twelve uneven values, with a missing sample wherever the
// layout holds 'x', and a label over rows [0,5), [5,9) and [9,12).
const double kStatsValues[] = {2.5, -1.25, 7, 3.75, -6, 11.5, 0.5, 4, -2.75, 9.25, 1, -3.5};
using StatsRanges = QList<QPair<int, int>>;
// The lengths 5, 4 and 3 differ on purpose of the arithmetic: the segment means 1.2, 3.3125 and
// 2.25 average to about 2.254, while the plain mean of all twelve values is 26 / 12, about 2.167.
// A mix-up of the two shows.
const StatsRanges kStatsRanges{{0, 5}, {5, 9}, {9, 12}};

// Owns its segments itself, without a cut collection. The label is declared last and so is
// destroyed first, while the segments it refers to are still there.
struct StatsGapFixture
{
    std::unique_ptr<DataSet> data;
    std::vector<std::unique_ptr<CutSegment>> segments;
    BehaviorLabel label;

    // The layout has one character per row, so its length is the row count. The ranges are
    // half-open and must lie inside it; they need not cover all rows.
    StatsGapFixture(const QString& layout, const QList<QPair<int, int>>& ranges)
    {
        std::vector<double> column;
        // A missing sample is stored as NaN. For instance "x.." gives NaN, -1.25, 7: a gap
        // replaces a value and does not shift the ones after it.
        for (int i = 0; i < layout.size(); ++i)
            column.push_back(layout[i] == 'x' ? std::nan("") : kStatsValues[i % 12]);
        data = TestSupport::MakeColumnDataSet({"v"}, {column});
        for (const auto& range : ranges) {
            // Held through pointers, because the label keeps the segment's address and a growing
            // vector moves its elements.
            segments.push_back(std::make_unique<CutSegment>(range.first, range.second));
            auto* instance = new LabelInstance();
            instance->SetCutSegment(segments.back().get());
            label.AddLabelSilent(instance);
        }
    }
};

} // namespace

// QtTest calls initTestCase once, and init before each test and each row of its data. A slot
// ending in _data supplies the rows for the test of the same name.
class TestClassWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void layout();
    void groupColoursAndCounter();
    void addGroupWithoutLabelsDoesNothing();
    void addGroupDialog_data();
    void addGroupDialog();
    void editGroup();
    void deleteGroup_data();
    void deleteGroup();
    void clearStartsAgain();
    void clearingManyTabsIsOneGo();
    void attributesReachEveryTab();
    void labelSignalsKeepTheTabCurrent();
    void rejectInTheTab_data();
    void rejectInTheTab();
    void moveToAnotherLabel();
    void dropTakesUnlabelledAndResults();
    void dropOfAnotherLabelsSegmentAsks_data();
    void dropOfAnotherLabelsSegmentAsks();
    void dropsThatAreIgnored_data();
    void dropsThatAreIgnored();
    void dropEventFromOutsideIsIgnored();
    void exportGroup();
    void statistics();
    void statisticsOfEmptySegments();
    void statisticsOfTheValuesPresent_data();
    void statisticsOfTheValuesPresent();
    void statsGroupAsksForAnAttribute();
    void sideBySideExport();
    void sideBySideExportLeavesGapsEmpty_data();
    void sideBySideExportLeavesGapsEmpty();
};

void TestClassWidget::initTestCase()
{
    // Signal spies can record arguments of these types only once the meta type system knows them.
    qRegisterMetaType<CutSegment*>();
    qRegisterMetaType<QList<CutSegment*>>();
}

void TestClassWidget::init()
{
    // Queued answers, the log of questions and the reported errors are shared by all tests. An
    // answer left over from one would otherwise be used up by the first dialog of the next.
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
}

void TestClassWidget::layout()
{
    Fixture f;
    QCOMPARE(ButtonTexts(&f.tabs), QStringList({"Add", "Edit", "Delete", "Stats", "Export"}));
    f.tabs.AddGroup("walk");
    ClassWidget* tab = f.tabs.GetClassWidget(0);
    QVERIFY(tab->acceptDrops());
    QCOMPARE(tab->findChild<QGroupBox*>()->title(), QString("Classified Signals"));
    QCOMPARE(tab->GetTable()->GetAcceptText(), QString("Move"));
    // One entry for each column of the fixture's set, "x" and "y".
    QCOMPARE(tab->GetAttributeCombo()->count(), 2);
    QCOMPARE(tab->GetAttributeCombo()->maximumWidth(), 200);
    QCOMPARE(tab->GetCutCollection(), &f.cuts);
    QCOMPARE(tab->GetLabelCollection(), &f.labels);
    QCOMPARE(tab->GetDataSet(), f.data.get());
    // The table is the page shown first; the button swaps in the overlay within the same stack.
    QCOMPARE(tab->GetStack()->currentWidget(), tab->GetTable());
    tab->GetOverlayButton()->click();
    QCOMPARE(tab->GetStack()->currentWidget(), tab->GetOverlay());
}

void TestClassWidget::groupColoursAndCounter()
{
    Fixture f;
    const QColor* palette = ColorMap::GetLabelColors();
    BehaviorLabel* first = f.tabs.AddGroup("walk");
    BehaviorLabel* second = f.tabs.AddGroup("walk");
    // Two groups of one name: two tabs, two labels.
    QVERIFY(first != second);
    QCOMPARE(f.labels.GetBehaviorLabelCount(), 2);
    QCOMPARE(f.tabs.GetTabWidget()->count(), 2);
    QCOMPARE(f.tabs.GetTabWidget()->tabText(1), QString("walk"));
    QCOMPARE(first->GetColor(), QColor(Qt::red));
    QCOMPARE(second->GetColor(), QColor(Qt::green));
    QCOMPARE(first->GetName(), QString("walk"));
    // The colour is read from the middle of the drawn icon, clear of any border or smoothed edge.
    const QImage icon = f.tabs.GetTabWidget()->tabIcon(0).pixmap(16, 16).toImage();
    QCOMPARE(QColor(icon.pixel(8, 8)), QColor(Qt::red));
    // Deleting a group does not give its colour back.
    f.tabs.GetTabWidget()->setCurrentIndex(1);
    // The answer is queued first because deleteGroup asks its question before it returns.
    ModalSeam::PushAnswer(int(QMessageBox::Yes));
    f.tabs.deleteGroup();
    // Two groups were made and one deleted, yet the third gets entry 2 of the palette: the colour
    // follows the number of groups ever made, not the number of tabs.
    QCOMPARE(f.tabs.AddGroup("rest")->GetColor(), palette[2]);
    for (int k = 3; k < 16; ++k)
        QCOMPARE(f.tabs.AddGroup(QString::number(k))->GetColor(), palette[k]);
    QCOMPARE(f.tabs.GetGroupCounter(), 16);
    // The palette is used again after 16 groups: at a counter of 16 the colour is that of entry 0,
    // the same as the first group's.
    QCOMPARE(f.tabs.AddGroup("seventeenth")->GetColor(), palette[0]);
}

void TestClassWidget::addGroupWithoutLabelsDoesNothing()
{
    LabeledDataTabWidget tabs;
    // Without a label collection there is nowhere to keep a group, so the call gives null, and the
    // button does not even open the dialog.
    QVERIFY(!tabs.AddGroup("walk"));
    tabs.GetAddButton()->click();
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    QCOMPARE(tabs.GetTabWidget()->count(), 0);
}

void TestClassWidget::addGroupDialog_data()
{
    QTest::addColumn<QString>("name");
    // An empty error text means that the name must be accepted.
    QTest::addColumn<QString>("error");
    QTest::newRow("a name") << "walk fast" << QString();
    QTest::newRow("empty") << ""
                           << "No name entered. Please enter a group name.";
    // The dialog refuses names that could not stand as a file name, such as one with a separator
    // or a line break in it.
    QTest::newRow("a path") << "../walk"
                            << "The group name cannot be used as a file name. Please enter a name "
                               "without '/', '\\' or control characters that is not '.' or '..'.";
    QTest::newRow("a line break") << "walk\nrest"
                                  << "The group name cannot be used as a file name. Please enter "
                                     "a name without '/', '\\' or control characters that is not "
                                     "'.' or '..'.";
}

void TestClassWidget::addGroupDialog()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    Fixture f;
    QString seen;
    NameGroup(name, &seen);
    f.tabs.GetAddButton()->click();
    // Nothing follows the last bar: a new group starts with a blank name.
    QCOMPARE(seen, QString("Add Group|<b>Add Group<b>|"));
    if (error.isEmpty()) {
        QCOMPARE(f.tabs.GetTabWidget()->count(), 1);
        QCOMPARE(f.labels.GetBehaviorLabel(0)->GetName(), name);
        QVERIFY(ErrorReporter::Shown().isEmpty());
    } else {
        // A refused name must leave no half-made group behind: the error is reported and no tab
        // appears.
        QCOMPARE(f.tabs.GetTabWidget()->count(), 0);
        QCOMPARE(ErrorReporter::Last().first, QString("Error - Group Name"));
        QCOMPARE(ErrorReporter::Last().second, error);
    }
}

void TestClassWidget::editGroup()
{
    Fixture f;
    BehaviorLabel* label = f.tabs.AddGroup("walk");
    QString seen;
    NameGroup("a & b", &seen);
    f.tabs.GetEditButton()->click();
    // Editing uses the same dialog with its own window title and the current name filled in.
    QCOMPARE(seen, QString("Edit Group|<b>Add Group<b>|walk"));
    QCOMPARE(label->GetName(), QString("a & b"));
    QCOMPARE(label->GetColor(), QColor(Qt::red));
    // Shown as typed, not as a shortcut mark.
    QCOMPARE(f.tabs.GetTabWidget()->tabText(0), QString("a && b"));
    // Cancelled: nothing changes.
    ModalSeam::PushCancel();
    f.tabs.editGroup();
    QCOMPARE(label->GetName(), QString("a & b"));
}

void TestClassWidget::deleteGroup_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(QMessageBox::Yes);
    QTest::newRow("no") << int(QMessageBox::No);
}

void TestClassWidget::deleteGroup()
{
    QFETCH(int, answer);
    Fixture f;
    f.tabs.AddGroup("walk");
    BehaviorLabel* rest = f.tabs.AddGroup("rest");
    CutSegment* a = f.Cut(10, 20);
    CutSegment* b = f.Cut(30, 40);
    Fixture::Link(rest, a);
    Fixture::Link(rest, b);
    // Deleting acts on the current tab, so the group with the segments has to be selected first.
    f.tabs.GetTabWidget()->setCurrentIndex(1);
    // Set up after the segments were linked, so it counts only what the deletion sends.
    QSignalSpy updated(&f.tabs, &LabeledDataTabWidget::SegmentsUpdated);
    ModalSeam::PushAnswer(answer);
    f.tabs.GetDeleteButton()->click();
    QCOMPARE(ModalSeam::AskedQuestions().at(0).title, QString("Delete Group"));
    QCOMPARE(ModalSeam::AskedQuestions().at(0).text, QString("Are you sure you want to delete the current group?"));
    if (answer == QMessageBox::Yes) {
        QCOMPARE(f.tabs.GetTabWidget()->count(), 1);
        QCOMPARE(f.labels.GetBehaviorLabelCount(), 1);
        QCOMPARE(f.labels.GetBehaviorLabel(0)->GetName(), QString("walk"));
        // Deleting the label frees its segments but keeps them in the tiling, where they can be
        // labelled again.
        QCOMPARE(a->GetState(), CutSegment::UNLABELED);
        QCOMPARE(b->GetState(), CutSegment::UNLABELED);
        // The colour stays that of the deleted label.
        QCOMPARE(a->GetColor(), QColor(Qt::green));
        // Both segments are released under one notice, not one each.
        QCOMPARE(updated.count(), 1);
    } else {
        QCOMPARE(f.tabs.GetTabWidget()->count(), 2);
        QCOMPARE(a->GetState(), CutSegment::LABELED);
        QCOMPARE(updated.count(), 0);
    }
}

void TestClassWidget::clearStartsAgain()
{
    Fixture f;
    f.tabs.AddGroup("walk");
    f.tabs.AddGroup("rest");
    // A QPointer turns null when its widget is destroyed, so the check after Clear proves the page
    // is gone already and not merely taken out of the tab bar or due for deletion later.
    QPointer<ClassWidget> tab = f.tabs.GetClassWidget(0);
    f.tabs.Clear();
    QCOMPARE(f.tabs.GetTabWidget()->count(), 0);
    // Clear resets the colour counter too, unlike deleting a group, so the next group is red
    // again.
    QCOMPARE(f.tabs.GetGroupCounter(), 0);
    QVERIFY(!tab);
    QCOMPARE(f.tabs.AddGroup("again")->GetColor(), QColor(Qt::red));
}

// Taking the tabs away one at a time from the front made every other tab
// current and shown in turn: minutes for the 4 096 groups a logger picked
// as a project made. They go in one go now: the current tab changes
// at most twice, no other page is shown, and the panel shows again.
void TestClassWidget::clearingManyTabsIsOneGo()
{
    Fixture f;
    // 512 show it as 4 096 do (bench_labels, BM_ClearLabelTabs), in a
    // fraction of the time making the tabs takes under the sanitizers.
    const int groups = 512;
    for (int i = 0; i < groups; ++i)
        f.tabs.AddGroup(QString::number(i));
    // Pages of a hidden panel get no show events, so without this the count below would be 0
    // whatever Clear did.
    f.tabs.show();
    // As between two user actions: the events the new tabs posted are done.
    QApplication::processEvents();
    QTabWidget* tabs = f.tabs.GetTabWidget();
    // A tab in the middle has neighbours on both sides, so removing tabs piecemeal would have
    // others to switch to.
    tabs->setCurrentIndex(groups / 2);
    QCOMPARE(tabs->count(), groups);

    struct ShowCounter : QObject
    {
        int shown = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Counts and passes the event on: returning false lets the page handle it as usual.
            if (event->type() == QEvent::Show)
                ++shown;
            return false;
        }
    } pagesShown;
    for (int i = 0; i < groups; ++i)
        tabs->widget(i)->installEventFilter(&pagesShown);
    // Created after the index was set, so that change is not counted against Clear.
    QSignalSpy current(tabs, &QTabWidget::currentChanged);
    f.tabs.Clear();
    QCOMPARE(tabs->count(), 0);
    QVERIFY2(current.count() <= 2, qPrintable(QString::number(current.count())));
    QCOMPARE(pagesShown.shown, 0);
    // If the panel were hidden while the tabs go, it has to be visible again afterwards.
    QVERIFY(tabs->isVisible());
    QCOMPARE(f.tabs.GetGroupCounter(), 0);
}

void TestClassWidget::attributesReachEveryTab()
{
    Fixture f;
    f.tabs.AddGroup("walk");
    f.tabs.AddGroup("rest");
    f.tabs.AddAttribute("VeDBA", 2);
    for (int i = 0; i < 2; ++i) {
        QComboBox* combo = f.tabs.GetClassWidget(i)->GetAttributeCombo();
        // The two columns of the set plus the new one, whose index 2 is also its place in the
        // list.
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(2), QString("VeDBA"));
    }
}

void TestClassWidget::labelSignalsKeepTheTabCurrent()
{
    Fixture f;
    BehaviorLabel* walk = f.tabs.AddGroup("walk");
    ClassWidget* tab = f.tabs.GetClassWidget(0);
    CutSegment* a = f.Cut(10, 20);
    CutSegment* b = f.Cut(30, 40);
    CutSegment* c = f.Cut(50, 60);
    // Linking emits the label's signal; nothing else tells the tab, so the row and the overlay
    // line checked next come from that signal alone.
    Fixture::Link(walk, a);
    QCOMPARE(f.Rows(0), QList<CutSegment*>{a});
    QCOMPARE(tab->GetTable()->GetRowColour(0), QColor(Qt::red));
    QCOMPARE(tab->GetOverlay()->GetLine(a)->GetColor(), QColor(Qt::red));
    // Several at once.
    QList<LabelInstance*> instances;
    for (CutSegment* s : {b, c}) {
        auto* instance = new LabelInstance();
        instance->SetCutSegment(s);
        instances << instance;
    }
    // Adding in bulk takes a different call from the single link above and must show the same way,
    // behind the row already there.
    walk->AddLabels(instances);
    QCOMPARE(f.Rows(0), (QList<CutSegment*>{a, b, c}));
    QCOMPARE(tab->GetOverlay()->GetNumberOfLines(), 3);
    // The label drops one.
    QSignalSpy updated(&f.tabs, &LabeledDataTabWidget::SegmentsUpdated);
    // Takes the segment, not the label: the collection finds the label that holds it. Row, line
    // and state have to follow together, with one notice.
    f.labels.RemoveLabel(b);
    QCOMPARE(f.Rows(0), (QList<CutSegment*>{a, c}));
    QVERIFY(!tab->GetOverlay()->GetLine(b));
    QCOMPARE(b->GetState(), CutSegment::UNLABELED);
    QCOMPARE(updated.count(), 1);
    // Rebuilt from the label.
    tab->GetTable()->Clear();
    // The table was emptied behind the label's back. The label is the source, so a refresh brings
    // back exactly what it still holds, without the removed segment.
    f.tabs.RefreshGroups();
    QCOMPARE(f.Rows(0), (QList<CutSegment*>{a, c}));
}

void TestClassWidget::rejectInTheTab_data()
{
    QTest::addColumn<bool>("fromOverlay");
    QTest::newRow("table") << false;
    QTest::newRow("overlay") << true;
}

// Both views offer the rejection, and each has to clear the other: whichever way it comes, label,
// table and overlay must agree afterwards.
void TestClassWidget::rejectInTheTab()
{
    QFETCH(bool, fromOverlay);
    Fixture f;
    BehaviorLabel* walk = f.tabs.AddGroup("walk");
    ClassWidget* tab = f.tabs.GetClassWidget(0);
    CutSegment* a = f.Cut(10, 20);
    CutSegment* b = f.Cut(30, 40);
    Fixture::Link(walk, a);
    Fixture::Link(walk, b);
    QSignalSpy updated(&f.tabs, &LabeledDataTabWidget::SegmentsUpdated);
    QSignalSpy removed(walk, &BehaviorLabel::CutRemoved);
    if (fromOverlay) {
        // As the overlay does after its question: the line goes, then the news.
        tab->GetOverlay()->RemoveCutSegment(a);
        emit tab->GetOverlay()->SegmentRejected(a);
    } else {
        tab->GetTable()->rejectItem(a);
    }
    QCOMPARE(a->GetState(), CutSegment::UNLABELED);
    QVERIFY(!walk->Contains(a));
    QCOMPARE(walk->GetLabelCount(), 1);
    // The label drops the segment without its own removal signal; the tab updates its views
    // itself, and a second notice would reach it for a segment already handled.
    QCOMPARE(removed.count(), 0);
    QCOMPARE(f.Rows(0), QList<CutSegment*>{b});
    QVERIFY(!tab->GetOverlay()->GetLine(a));
    QCOMPARE(updated.count(), 1);
    // The segment stays in the tiling.
    QVERIFY(f.cuts.IndexOf(a) >= 0);
    // Called directly, the slot only logs.
    QTest::ignoreMessage(QtDebugMsg, "Fatal error");
    tab->rejectSegment(b);
    QCOMPARE(b->GetState(), CutSegment::LABELED);
}

void TestClassWidget::moveToAnotherLabel()
{
    Fixture f;
    BehaviorLabel* walk = f.tabs.AddGroup("walk");
    BehaviorLabel* rest = f.tabs.AddGroup("rest");
    CutSegment* a = f.Cut(10, 20);
    Fixture::Link(walk, a);
    QSignalSpy updated(&f.tabs, &LabeledDataTabWidget::SegmentsUpdated);
    // Cancelled: the segment and its row stay.
    ModalSeam::PushCancel();
    f.tabs.GetClassWidget(0)->GetTable()->acceptItem(a);
    QVERIFY(walk->Contains(a));
    QCOMPARE(updated.count(), 0);
    QCOMPARE(f.Rows(0), QList<CutSegment*>{a});
    QVERIFY(f.tabs.GetClassWidget(0)->GetOverlay()->GetLine(a));
    ChooseLabel(1);
    f.tabs.GetClassWidget(0)->GetTable()->acceptItem(a);
    // The last question is read, because the cancelled attempt was logged as well.
    QCOMPARE(ModalSeam::AskedQuestions().last().title, QString("Move Labels"));
    QVERIFY(!walk->Contains(a));
    QVERIFY(rest->Contains(a));
    // The segment takes the colour of its new label, green for the second group.
    QCOMPARE(a->GetColor(), QColor(Qt::green));
    QCOMPARE(a->GetState(), CutSegment::LABELED);
    QVERIFY(f.Rows(0).isEmpty());
    QVERIFY(!f.tabs.GetClassWidget(0)->GetOverlay()->GetLine(a));
    QCOMPARE(f.Rows(1), QList<CutSegment*>{a});
    QCOMPARE(updated.count(), 1);
    // Moving to the same label appends it there again.
    ChooseLabel(1);
    f.tabs.GetClassWidget(1)->GetTable()->acceptItem(a);
    // Taken out and put back: one entry remains, neither a duplicate nor a lost segment.
    QCOMPARE(rest->GetLabelCount(), 1);
    QCOMPARE(f.Rows(1), QList<CutSegment*>{a});
}

void TestClassWidget::dropTakesUnlabelledAndResults()
{
    Fixture f;
    BehaviorLabel* walk = f.tabs.AddGroup("walk");
    CutSegment* plain = f.Cut(10, 20);
    // A segment in the result state comes from the results panel, which must be told when it is
    // taken.
    CutSegment* result = f.Cut(30, 40, CutSegment::RESULT);
    QSignalSpy updated(&f.tabs, &LabeledDataTabWidget::SegmentsUpdated);
    QSignalSpy taken(&f.tabs, &LabeledDataTabWidget::ResultTaken);
    QSignalSpy added(walk, &BehaviorLabel::CutAdded);
    QVERIFY(f.Drop(0, plain, &f.strip));
    QVERIFY(f.Drop(0, result, &f.strip));
    // Neither segment belongs to a label yet, so there is nothing to confirm.
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    QCOMPARE(walk->GetLabelCount(), 2);
    QCOMPARE(added.count(), 0); // the tab shows them itself
    QCOMPARE(f.Rows(0), (QList<CutSegment*>{plain, result}));
    QCOMPARE(f.tabs.GetClassWidget(0)->GetOverlay()->GetNumberOfLines(), 2);
    for (CutSegment* s : {plain, result}) {
        QCOMPARE(s->GetState(), CutSegment::LABELED);
        QCOMPARE(s->GetColor(), QColor(Qt::red));
    }
    // One notice for each drop, since they are separate user actions.
    QCOMPARE(updated.count(), 2);
    // Only the result leaves the results panel.
    QCOMPARE(taken.count(), 1);
    QCOMPARE(taken.at(0).at(0).value<CutSegment*>(), result);
}

void TestClassWidget::dropOfAnotherLabelsSegmentAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(QMessageBox::Yes);
    QTest::newRow("no") << int(QMessageBox::No);
}

void TestClassWidget::dropOfAnotherLabelsSegmentAsks()
{
    QFETCH(int, answer);
    Fixture f;
    BehaviorLabel* walk = f.tabs.AddGroup("walk");
    BehaviorLabel* rest = f.tabs.AddGroup("rest");
    CutSegment* a = f.Cut(10, 20);
    Fixture::Link(rest, a);
    ModalSeam::PushAnswer(answer);
    // The return value says whether the drop was carried out. The checks below are all written in
    // terms of it, so one set of them covers both answers.
    const bool taken = f.Drop(0, a, &f.strip);
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
    QCOMPARE(ModalSeam::AskedQuestions().at(0).title, QString("Change Classification"));
    QCOMPARE(ModalSeam::AskedQuestions().at(0).text,
             QString("Are you sure you want change the selected cuts classification?"));
    QCOMPARE(taken, answer == QMessageBox::Yes);
    QCOMPARE(walk->Contains(a), taken);
    QCOMPARE(rest->Contains(a), !taken);
    QCOMPARE(f.Rows(0).size(), taken ? 1 : 0);
    QCOMPARE(f.Rows(1).size(), taken ? 0 : 1);
    QCOMPARE(a->GetState(), CutSegment::LABELED);
    // After a refusal the segment keeps the green of its old label; otherwise it turns red with
    // the new one.
    QCOMPARE(a->GetColor(), taken ? QColor(Qt::red) : QColor(Qt::green));
}

void TestClassWidget::dropsThatAreIgnored_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("source"); // strip, none, other
    QTest::newRow("index past the end") << QByteArray("99999") << "strip";
    QTest::newRow("negative index") << QByteArray("-1") << "strip";
    QTest::newRow("not a number") << QByteArray("abc") << "strip";
    QTest::newRow("empty") << QByteArray() << "strip";
    // Index 1 is a valid, unlabelled segment, so here and in the next row the payload is fine and
    // the source alone must cause the refusal.
    QTest::newRow("from another program") << QByteArray("1") << "none";
    QTest::newRow("from another collection") << QByteArray("1") << "other";
    // Dropping a segment on the label that already holds it must not add it twice, nor ask whether
    // to reclassify it.
    QTest::newRow("already in the label") << QByteArray("3") << "strip";
}

void TestClassWidget::dropsThatAreIgnored()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, source);
    Fixture f;
    BehaviorLabel* walk = f.tabs.AddGroup("walk");
    f.Cut(10, 20);
    CutSegment* held = f.Cut(30, 40); // index 3
    Fixture::Link(walk, held);
    CutCollection otherCuts;
    otherCuts.InsertCut(0, 100, CutSegment::UNLABELED);
    CuttableLinePlotWidget otherStrip;
    otherStrip.SetCutCollection(&otherCuts);
    // No source at all is what a drag from another program looks like.
    QObject* from = source == "strip"   ? static_cast<QObject*>(&f.strip)
                    : source == "other" ? static_cast<QObject*>(&otherStrip)
                                        : nullptr;
    QMimeData mime;
    mime.setData("signal_start_end", payload);
    QVERIFY(!f.tabs.GetClassWidget(0)->DropSegment(&mime, from));
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    QCOMPARE(walk->GetLabelCount(), 1);
    QCOMPARE(f.Rows(0).size(), 1);
    // Segment 1 is the one the payload "1" names; it must remain unlabelled after a refused drop.
    QCOMPARE(f.cuts.GetSegment(1)->GetState(), CutSegment::UNLABELED);
}

void TestClassWidget::dropEventFromOutsideIsIgnored()
{
    // A real drop event whose drag was not started in this program.
    Fixture f;
    BehaviorLabel* walk = f.tabs.AddGroup("walk");
    f.Cut(10, 20);
    ClassWidget* tab = f.tabs.GetClassWidget(0);
    QMimeData mime;
    mime.setData("signal_start_end", "1");
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tab, &enter);
    // Entering is decided by the format alone; whether the drag belongs here is decided at the
    // drop.
    QVERIFY(enter.isAccepted());
    // An event built by hand, with no drag running in the program, has no source widget.
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tab, &drop);
    QVERIFY(!drop.isAccepted());
    QCOMPARE(walk->GetLabelCount(), 0);
    // Other formats are not even entered.
    QMimeData text;
    text.setText("1");
    QDragEnterEvent other(QPoint(5, 5), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Ignored beforehand, so an accepted state afterwards could only come from handling the event.
    other.ignore();
    QApplication::sendEvent(tab, &other);
    QVERIFY(!other.isAccepted());
}

void TestClassWidget::exportGroup()
{
    Fixture f;
    BehaviorLabel* walk = f.tabs.AddGroup("walk");
    Fixture::Link(walk, f.Cut(2, 5));
    Fixture::Link(walk, f.Cut(10, 12));
    // Cancelled: nothing written.
    ModalSeam::PushCancel();
    f.tabs.GetExportButton()->click();
    QCOMPARE(ModalSeam::AskedQuestions().at(0).title, QString("Export Labels"));
    // An absolute path in the current folder, so the test reads back the same file that the export
    // wrote.
    const QString path = QDir::current().absoluteFilePath("walk.txt");
    ModalSeam::PushAnswer(path);
    f.tabs.exportGroup();
    // Both bounds are written one higher than they are stored, followed by the length and the
    // name: Cut(2, 5) becomes 3, 6 and 5 - 2 = 3.
    QCOMPARE(TestSupport::ReadFile(path), QByteArray("3\t6\t3\twalk\n11\t13\t2\twalk\n"));
    QVERIFY(ErrorReporter::Shown().isEmpty());
    ModalSeam::PushAnswer(QDir::current().absoluteFilePath("missing/folder/walk.txt"));
    f.tabs.exportGroup();
    QCOMPARE(ErrorReporter::Last().first, QString("Error writing label collection"));
    QVERIFY(ErrorReporter::Last().second.startsWith("Error: "));
    // "Error: " has 7 characters, so anything longer means that a reason follows it.
    QVERIFY(ErrorReporter::Last().second.size() > 7);
}

void TestClassWidget::statistics()
{
    Fixture f;
    BehaviorLabel* walk = f.tabs.AddGroup("walk");
    Fixture::Link(walk, f.Cut(0, 3));
    Fixture::Link(walk, f.Cut(3, 5));
    BehaviorClassStatisticsWidget stats(f.data.get());
    QCOMPARE(stats.windowTitle(), QString("Behavior Statistics"));
    // The fields are for showing figures only and are disabled even before a label is set.
    QVERIFY(!stats.GetMeanEdit()->isEnabled());
    stats.SetBehaviorLabel(walk, 0);
    QCOMPARE(stats.GetNameEdit()->text(), QString("walk"));
    QCOMPARE(stats.GetInstancesEdit()->text(), QString("2"));
    QCOMPARE(stats.GetMaximumEdit()->text(), QString("20"));
    QCOMPARE(stats.GetMinimumEdit()->text(), QString("1"));
    // The mean of the segment means 2 and 15.
    QCOMPARE(stats.GetMeanEdit()->text(), QString("8.5"));
}

void TestClassWidget::statisticsOfEmptySegments()
{
    Fixture f;
    BehaviorLabel* walk = f.tabs.AddGroup("walk");
    // A zero-length segment first, then rows 3..4 (10, 20).
    Fixture::Link(walk, f.Cut(0, 0));
    Fixture::Link(walk, f.Cut(3, 5));
    BehaviorClassStatisticsWidget stats(f.data.get());
    stats.SetBehaviorLabel(walk, 0);
    // The empty segment still counts as an instance, though it adds nothing to the other figures.
    QCOMPARE(stats.GetInstancesEdit()->text(), QString("2"));
    QCOMPARE(stats.GetMaximumEdit()->text(), QString("20"));
    // Had the empty segment entered as 0, the minimum would be 0 and the mean 15 / 2 = 7.5.
    QCOMPARE(stats.GetMinimumEdit()->text(), QString("10"));
    QCOMPARE(stats.GetMeanEdit()->text(), QString("15"));
    // No segment at all: all 0.
    BehaviorLabel* rest = f.tabs.AddGroup("rest");
    stats.SetBehaviorLabel(rest, 0);
    // A label without segments shows "0", unlike a label whose segments hold no values, which
    // leaves the fields blank.
    QCOMPARE(stats.GetMaximumEdit()->text(), QString("0"));
    QCOMPARE(stats.GetMeanEdit()->text(), QString("0"));
    // Only empty segments: no value to show, rather than a 0 the data never held.
    Fixture::Link(rest, f.Cut(100, 100));
    stats.SetBehaviorLabel(rest, 0);
    QCOMPARE(stats.GetInstancesEdit()->text(), QString("1"));
    QCOMPARE(stats.GetMaximumEdit()->text(), QString());
    QCOMPARE(stats.GetMinimumEdit()->text(), QString());
    QCOMPARE(stats.GetMeanEdit()->text(), QString());
    // An empty segment has no rows, so no sample is missing from it.
    QCOMPARE(stats.GetMissingEdit()->text(), QString("0"));
}

void TestClassWidget::statisticsOfTheValuesPresent_data()
{
    QTest::addColumn<QString>("layout"); // 'x': a missing sample
    QTest::newRow("none missing") << "............";
    QTest::newRow("scattered") << ".x..x...x.x.";
    // Rows 3 to 6 are missing, so the gap crosses the border at row 5 and takes samples from two
    // segments.
    QTest::newRow("a run across two segments") << "...xxxx.....";
    QTest::newRow("first row") << "x...........";
    QTest::newRow("last row") << "...........x";
    // Rows 0, 5 and 9: a calculation that starts its extremes from a segment's first sample would
    // begin with NaN.
    QTest::newRow("every segment starts on one") << "x....x...x..";
    QTest::newRow("every segment ends on one") << "....x...x..x";
    // Rows 5 to 8 are the whole second segment; it must drop out of the mean while still counting
    // as an instance.
    QTest::newRow("a whole segment") << ".....xxxx...";
    // Only row 7 is left, with the value 4, so maximum, minimum and mean are all 4 and 11 samples
    // are missing.
    QTest::newRow("all but one value") << "xxxxxxx.xxxx";
    QTest::newRow("every row") << "xxxxxxxxxxxx";
}

// The window's figures are those of the values present, worked out here
// from them: extremes over every value present, the mean of the means of
// the segments that hold one; the count of missing samples beside them.
void TestClassWidget::statisticsOfTheValuesPresent()
{
    QFETCH(QString, layout);
    StatsGapFixture f(layout, kStatsRanges);
    // Starting from the infinities lets the first value present set both extremes, negative ones
    // included.
    double maximum = -std::numeric_limits<double>::infinity();
    double minimum = std::numeric_limits<double>::infinity();
    double meanSum = 0.0;
    int withValues = 0;
    for (const auto& range : kStatsRanges) {
        double sum = 0.0;
        int present = 0;
        for (int r = range.first; r < range.second; ++r) {
            if (layout[r] == 'x')
                continue;
            sum += kStatsValues[r];
            ++present;
            maximum = std::max(maximum, kStatsValues[r]);
            minimum = std::min(minimum, kStatsValues[r]);
        }
        // A segment without a value is left out of the divisor too, or it would pull the mean
        // towards 0.
        if (present > 0) {
            meanSum += sum / present;
            ++withValues;
        }
    }
    // Six significant digits, as the window shows them. When nothing is present the text is empty,
    // which also keeps the infinities above from being formatted.
    const auto shown = [withValues](double v) { return withValues > 0 ? QString::number(v, 'g', 6) : QString(); };

    BehaviorClassStatisticsWidget stats(f.data.get());
    stats.SetBehaviorLabel(&f.label, 0);
    QCOMPARE(stats.GetInstancesEdit()->text(), QString("3"));
    QCOMPARE(stats.GetMaximumEdit()->text(), shown(maximum));
    QCOMPARE(stats.GetMinimumEdit()->text(), shown(minimum));
    // The divisor is at least 1, as this is worked out before shown decides to leave the field
    // empty.
    QCOMPARE(stats.GetMeanEdit()->text(), shown(meanSum / std::max(withValues, 1)));
    QCOMPARE(stats.GetMissingEdit()->text(), QString::number(layout.count('x')));
    QVERIFY(!stats.GetMissingEdit()->isEnabled());
}

void TestClassWidget::statsGroupAsksForAnAttribute()
{
    Fixture f;
    BehaviorLabel* walk = f.tabs.AddGroup("walk");
    Fixture::Link(walk, f.Cut(0, 3));
    QString shown;
    // Answers are queued in the order they are needed: first the attribute, then the window that
    // opens for it.
    ModalSeam::PushAnswer(QString("y"));
    ModalSeam::PushDialogHandler([&shown](QDialog* dialog) {
        auto* stats = qobject_cast<BehaviorClassStatisticsWidget*>(dialog);
        // "none" marks a dialog of the wrong kind, so the comparison fails with a readable value.
        shown = stats ? stats->GetMeanEdit()->text() : QString("none");
        return int(QDialog::Accepted);
    });
    f.tabs.GetStatsButton()->click();
    QCOMPARE(ModalSeam::AskedQuestions().at(0).title, QString("Attribute for Stats"));
    QCOMPARE(ModalSeam::AskedQuestions().at(0).text, QString("Attribute: "));
    // Rows 0..2 of "y": 0, 1, 2.
    QCOMPARE(shown, QString("1"));
    // Cancelled: no window.
    ModalSeam::ClearAsked();
    ModalSeam::PushCancel();
    f.tabs.statsGroup();
    // The attribute question is the only one logged after cancelling.
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
}

void TestClassWidget::sideBySideExport()
{
    Fixture f;
    BehaviorLabel* walk = f.tabs.AddGroup("walk");
    Fixture::Link(walk, f.Cut(0, 3));
    Fixture::Link(walk, f.Cut(3, 5));
    Fixture::Link(walk, f.Cut(5, 5));
    BehaviorClassStatisticsWidget stats(f.data.get());
    // Without an attribute the button does nothing.
    stats.exportSideBySide();
    // No file name is asked for either: the attribute is checked before the user is bothered.
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    stats.SetBehaviorLabel(walk, 0);
    const QString path = QDir::current().absoluteFilePath("side.csv");
    ModalSeam::PushAnswer(path);
    stats.exportSideBySide();
    QCOMPARE(ModalSeam::AskedQuestions().at(0).title, QString("Export Labels"));
    // A shorter segment says how many rows it has, so the empty fields past
    // its end are no missing samples.
    QCOMPARE(TestSupport::ReadFile(path),
             QByteArray("Behavior 1 (x ), Behavior 2 (x ) [2 rows], Behavior 3 (x ) [0 rows]\n"
                        "1, 10,\n"
                        "2, 20,\n"
                        "3,,\n"));
    QVERIFY(ErrorReporter::Shown().isEmpty());
    // A file that cannot be written is reported, and the old one kept.
    ModalSeam::PushAnswer(QDir::current().absoluteFilePath("missing/side.csv"));
    stats.exportSideBySide();
    QCOMPARE(ErrorReporter::Last().first, QString("Error writing file"));
    QVERIFY(ErrorReporter::Last().second.startsWith("Error writing file: "));
    // A full disk says so once, with the reason.
    SafeFileWriter::SetFailureForTesting(SafeFileWriter::Stage::Commit, "No space left on device");
    ModalSeam::PushAnswer(path);
    stats.exportSideBySide();
    // The failure setting is shared and init does not reset it. It is lifted before the
    // comparison, since a failed comparison leaves the function at once and later tests would then
    // fail to write.
    SafeFileWriter::SetFailureForTesting(SafeFileWriter::Stage::None);
    QCOMPARE(ErrorReporter::Last().second, QString("Error writing file: No space left on device"));
}

// Missing samples are empty fields, which the program's own import (as R
// and pandas) reads as no value; a shorter segment's count in its name says
// which empty fields lie past its end. Every value present reads back as
// itself, every missing sample and row past a segment's end as no value.
void TestClassWidget::sideBySideExportLeavesGapsEmpty_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<StatsRanges>("ranges");
    QTest::addColumn<QByteArray>("file");
    // Rows 0, 4 and 9 are missing. The third segment is rows 8 and 9, so its second field is empty
    // for a gap and its later ones because it has ended; "[2 rows]" in the name is what tells them
    // apart.
    QTest::newRow("longest in the middle") << "x...x....x.." << StatsRanges{{0, 3}, {3, 8}, {8, 10}}
                                           << QByteArray("Behavior 1 (v ) [3 rows], Behavior 2 (v ), "
                                                         "Behavior 3 (v ) [2 rows]\n"
                                                         ", 3.75, -2.75\n"
                                                         "-1.25,,\n"
                                                         "7, 11.5,\n"
                                                         ", 0.5,\n"
                                                         ", 4,\n");
    // The fourth line is a lone comma: row 3 is a gap in the first segment, and the second ended
    // two lines earlier. The line is still written, or -6 would move up by one.
    QTest::newRow("longest first") << "...x..x....." << StatsRanges{{0, 5}, {5, 7}}
                                   << QByteArray("Behavior 1 (v ), Behavior 2 (v ) [2 rows]\n"
                                                 "2.5, 11.5\n"
                                                 "-1.25,\n"
                                                 "7,\n"
                                                 ",\n"
                                                 "-6,\n");
    // The last line holds no value at all, yet it has to be there for the longest segment to keep
    // its three rows. The count is written in the singular for one row.
    QTest::newRow("longest last") << "...x........" << StatsRanges{{0, 1}, {1, 4}}
                                  << QByteArray("Behavior 1 (v ) [1 row], Behavior 2 (v )\n"
                                                "2.5, -1.25\n"
                                                ", 7\n"
                                                ",\n");
}

void TestClassWidget::sideBySideExportLeavesGapsEmpty()
{
    QFETCH(QString, layout);
    QFETCH(StatsRanges, ranges);
    QFETCH(QByteArray, file);
    StatsGapFixture f(layout, ranges);
    const QString path = QDir::current().absoluteFilePath("gaps.csv");
    QString error;
    // Calls the writer directly, without window or file dialog, and passes on its reason if it
    // fails.
    QVERIFY2(BehaviorClassStatisticsWidget::WriteSideBySide(path, f.data.get(), &f.label, 0, &error),
             qPrintable(error));
    QCOMPARE(TestSupport::ReadFile(path), file);

    DelimitedFileReader reader(path);
    // The file goes through the program's own delimiter detection, so the test also shows that
    // gaps and blanks after commas do not mislead it.
    const DelimitedImport::Outcome read = DelimitedImport::Read(reader, DelimiterDetector::Propose(path));
    QVERIFY2(read.data, qPrintable(read.error));
    QCOMPARE(read.data->GetAttributeCount(), ranges.size());
    // The names must survive with their row counts, since these carry the information about where
    // a segment ends.
    QCOMPARE(read.layout.names, QString(file.left(file.indexOf('\n'))).split(", "));
    int longest = 0;
    for (const auto& range : ranges)
        longest = std::max(longest, range.second - range.first);
    // Lines made up of commas alone must count as rows, so the imported length equals that of the
    // longest segment.
    QCOMPARE(read.data->GetItemCount(), longest);
    for (int a = 0; a < ranges.size(); ++a) {
        const int from = ranges[a].first;
        const int length = ranges[a].second - from;
        // A gap, and a row past the segment's end, reads back as no value,
        // never as a reading.
        for (int r = 0; r < longest; ++r) {
            // Column a, row r of the file stands for row from + r of the original data: with the
            // range {3, 8}, file row 2 is data row 5.
            const double want = r < length ? f.data->GetValue(from + r, 0) : std::nan("");
            const double got = read.data->GetValue(r, a);
            // NaN is unequal to itself, so an expected gap is tested with isnan. Values present
            // must match exactly, with no tolerance.
            const bool ok = std::isnan(want) ? std::isnan(got) : got == want;
            QVERIFY2(ok, qPrintable(QString("row %1, column %2: %3").arg(r).arg(a).arg(got)));
        }
    }
}

KELVORA_TEST_MAIN(TestClassWidget)
#include "tst_classwidget.moc"
