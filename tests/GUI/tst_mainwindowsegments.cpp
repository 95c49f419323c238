// The main window's segment actions on the labelling strip: cut, merge,
// delete, move and show, with their messages, and hide/show of labelled data.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "GUI/behaviorselectiondialog.h"
#include "GUI/classwidget.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/mainwindow.h"
#include "GUI/overviewtimelinewidget.h"
#include "GUI/resultwidget.h"
#include "GUI/segmenttablemodel.h"
#include "GUI/tableresultwidget.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"
#include "testmain.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>
#include <memory>

namespace {

DataSet* SegmentsRows(int rows)
{
    std::vector<std::vector<double>> values;
    values.reserve(size_t(rows));
    for (int i = 0; i < rows; ++i)
        values.push_back({std::sin(i * 0.01), double(i)});
    return TestSupport::MakeDataSet({"Acc_X", "Count"}, values);
}

void SettleSegments()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

using Ranges = QList<QPair<int, int>>;

Ranges Segments(const CutCollection* cuts)
{
    Ranges ranges;
    for (int i = 0; i < cuts->GetSegmentCount(); ++i)
        ranges << qMakePair(cuts->GetSegment(i)->GetStart(), cuts->GetSegment(i)->GetEnd());
    return ranges;
}

// A shown main window over 1000 rows with the first attribute's panel, so
// that the strip has a time axis to select on.
struct Window
{
    MainWindow w;

    explicit Window(int rows = 1000)
    {
        w.SetDataSet(SegmentsRows(rows));
        // Wide enough that the axis has a pixel for every row.
        w.resize(1300, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.GetAttributesMenu()->actions().at(0)->trigger();
        SettleSegments();
        ErrorReporter::Clear();
    }
    CuttableLinePlotWidget* Strip() { return w.GetLinePlotWidget(); }
    CutCollection* Cuts() { return w.GetCutCollection(); }

    // A strip pixel whose row is the one asked for.
    int X(int row)
    {
        TimeAxis* axis = Strip()->GetTimeAxis();
        for (int x = 0; x < Strip()->width(); ++x) {
            if (axis->PixelToIndex(float(x)) == row)
                return x;
        }
        return -1;
    }
    // Drags a selection over the rows, as the mouse would.
    void Select(int from, int to)
    {
        const int x0 = X(from);
        const int x1 = X(to);
        QVERIFY2(x0 >= 0 && x1 >= 0, "no pixel for the rows");
        QTest::mousePress(Strip(), Qt::LeftButton, Qt::NoModifier, QPoint(x0, 50));
        QMouseEvent move(QEvent::MouseMove, QPointF(x1, 50), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Strip(), &move);
        QTest::mouseRelease(Strip(), Qt::LeftButton, Qt::NoModifier, QPoint(x1, 50));
        int a = -1;
        int b = -1;
        QVERIFY(Strip()->GetSelectionRange(a, b));
        QCOMPARE(a, from);
        QCOMPARE(b, to);
    }
    // Puts the row cursor on a row, as the context menu does.
    void Cursor(int row)
    {
        const int x = X(row);
        QVERIFY(x >= 0);
        QTest::mousePress(Strip(), Qt::RightButton, Qt::NoModifier, QPoint(x, 50));
        delete Strip()->CreateContextMenu(QPoint(x, 50));
        int index = -1;
        QVERIFY(Strip()->GetCursorIndex(index));
        QCOMPARE(index, row);
    }
};

// A group made as the label tabs make it, so that its tab follows it.
BehaviorLabel* AddGroup(MainWindow& w, const QString& name)
{
    return w.GetLabeledDataTab()->AddGroup(name);
}

void LinkSegment(BehaviorLabel* label, CutSegment* segment)
{
    segment->SetState(CutSegment::LABELED);
    segment->SetColor(label->GetColor());
    auto* instance = new LabelInstance();
    instance->SetCutSegment(segment);
    label->AddLabel(instance);
}

int TabRows(MainWindow& w, BehaviorLabel* label)
{
    return w.GetLabeledDataTab()->FindClassWidget(label)->GetTable()->GetRowCount();
}

int ResultRows(MainWindow& w)
{
    return w.GetResultWidget()->GetTable()->GetRowCount();
}

// Answers the behaviour chooser with the label at a position.
void ChooseBehavior(int index, QString* title = nullptr)
{
    ModalSeam::PushDialogHandler([index, title](QDialog* dialog) {
        auto* chooser = qobject_cast<BehaviorSelectionDialog*>(dialog);
        if (!chooser)
            return int(QDialog::Rejected);
        if (title)
            *title = chooser->windowTitle();
        chooser->GetCombo()->setCurrentIndex(index);
        return int(QDialog::Accepted);
    });
}

const QPair<QString, QString> kNoData =
    qMakePair(QString("Error - No Data Set"), QString("Invalid Data Set. Please load a valid data set into the "
                                                      "application."));
const QPair<QString, QString> kSelection =
    qMakePair(QString("Error - Invalid Selection"), QString("Invalid Selection. Please make a valid selection on "
                                                            "the graph."));

} // namespace

class TestMainWindowSegments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void messages_data();
    void messages();
    void cutSelectionMakesThreeSegments();
    void cutAtCursorSplitsInTwo();
    void cutAcrossABoundaryChangesNothing();
    void cutKeyAndButtonReachTheCut();
    void mergeJoinsTheCutsInside();
    void mergeKeepsLabelsAndResultsInStep();
    void deleteOverARange();
    void deleteAtTheCursor();
    void deleteKeepsAResultItCannotJoin();
    void moveJoinsTheChosenLabel_data();
    void moveJoinsTheChosenLabel();
    void moveCancelledOrWithoutLabels();
    void openingAFileClearsLabelsAndResults();
    void showSegmentChangesNothing();
    void hideShowLabeledData();
    void showRangeScrollsToTheMiddle();
    void zoomOnRegionBringsTheRegionIntoView();
};

void TestMainWindowSegments::initTestCase()
{
    ModalSeam::SetTestMode(true);
}

void TestMainWindowSegments::init()
{
    ErrorReporter::Clear();
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
}

void TestMainWindowSegments::messages_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<bool>("withData");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    for (const char* slot : {"cutGraph", "mergeCuts", "deleteSegment", "moveSegment", "showSegment"}) {
        QTest::addRow("%s without data", slot) << slot << false << kNoData.first << kNoData.second;
        QTest::addRow("%s without selection", slot) << slot << true << kSelection.first << kSelection.second;
    }
}

void TestMainWindowSegments::messages()
{
    QFETCH(QString, slot);
    QFETCH(bool, withData);
    QFETCH(QString, title);
    QFETCH(QString, text);
    std::unique_ptr<Window> window;
    std::unique_ptr<MainWindow> bare;
    MainWindow* w = nullptr;
    if (withData) {
        window = std::make_unique<Window>();
        w = &window->w;
    } else {
        bare = std::make_unique<MainWindow>();
        w = bare.get();
    }
    const Ranges before = withData ? Segments(w->GetCutCollection()) : Ranges();
    QVERIFY(QMetaObject::invokeMethod(w, slot.toLatin1().constData()));
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QCOMPARE(ErrorReporter::Last().first, title);
    QCOMPARE(ErrorReporter::Last().second, text);
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    if (withData)
        QCOMPARE(Segments(w->GetCutCollection()), before);
}

void TestMainWindowSegments::cutSelectionMakesThreeSegments()
{
    Window f;
    f.Select(100, 200);
    f.w.cutGraph();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(Segments(f.Cuts()), (Ranges{{0, 100}, {100, 200}, {200, 1000}}));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(f.Cuts()->GetSegment(i)->GetState(), CutSegment::UNLABELED);
    int a = 0;
    int b = 0;
    QVERIFY(!f.Strip()->GetSelectionRange(a, b)); // the selection is cleared
    // A leftward drag over the same rows cuts the same way.
    f.Select(300, 400);
    f.w.cutGraph();
    QCOMPARE(Segments(f.Cuts()), (Ranges{{0, 100}, {100, 200}, {200, 300}, {300, 400}, {400, 1000}}));
}

void TestMainWindowSegments::cutAtCursorSplitsInTwo()
{
    Window f;
    f.Cursor(250);
    f.w.cutGraph();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(Segments(f.Cuts()), (Ranges{{0, 250}, {250, 1000}}));
}

void TestMainWindowSegments::cutAcrossABoundaryChangesNothing()
{
    Window f;
    f.Cuts()->InsertCut(500, CutSegment::UNLABELED);
    f.Select(400, 600);
    f.w.cutGraph();
    // A refused cut is not reported; the selection still goes.
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(Segments(f.Cuts()), (Ranges{{0, 500}, {500, 1000}}));
    int a = 0;
    int b = 0;
    QVERIFY(!f.Strip()->GetSelectionRange(a, b));
}

void TestMainWindowSegments::cutKeyAndButtonReachTheCut()
{
    Window f;
    f.Select(100, 200);
    QTest::keyClick(f.Strip(), Qt::Key_C);
    QCOMPARE(f.Cuts()->GetSegmentCount(), 3);
    f.Select(600, 700);
    QPushButton* button = nullptr;
    for (QPushButton* b : f.w.findChildren<QPushButton*>()) {
        if (b->text() == "Cut Graph")
            button = b;
    }
    QVERIFY(button);
    button->click();
    QCOMPARE(Segments(f.Cuts()), (Ranges{{0, 100}, {100, 200}, {200, 600}, {600, 700}, {700, 1000}}));
}

void TestMainWindowSegments::mergeJoinsTheCutsInside()
{
    Window f;
    f.Cuts()->InsertCut(100, 200, CutSegment::UNLABELED);
    f.Cuts()->InsertCut(300, CutSegment::UNLABELED);
    QCOMPARE(Segments(f.Cuts()), (Ranges{{0, 100}, {100, 200}, {200, 300}, {300, 1000}}));
    // Boundaries 100 and 200 lie inside the selection, 300 does not.
    f.Select(50, 250);
    QPushButton* button = nullptr;
    for (QPushButton* b : f.w.findChildren<QPushButton*>()) {
        if (b->text() == "Merge Graph")
            button = b;
    }
    QVERIFY(button);
    button->click();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(Segments(f.Cuts()), (Ranges{{0, 300}, {300, 1000}}));
}

// The rows a table row of a segment shows.
QPair<int, int> RowRange(TableResultWidget* table, const CutSegment* segment)
{
    for (int row = 0; row < table->GetRowCount(); ++row) {
        if (table->GetSegment(row) == segment)
            return qMakePair(table->GetModel()->At(row).start, table->GetModel()->At(row).end);
    }
    return qMakePair(-1, -1);
}

void TestMainWindowSegments::mergeKeepsLabelsAndResultsInStep()
{
    Window f;
    CutCollection* cuts = f.Cuts();
    BehaviorLabel* walk = AddGroup(f.w, "walk");
    BehaviorLabel* rest = AddGroup(f.w, "rest");
    // [0,100) [100,200) walk [200,400) [400,500) result [500,600) rest [600,1000)
    CutSegment* walking = cuts->InsertCut(100, 200, CutSegment::UNLABELED);
    LinkSegment(walk, walking);
    CutSegment* result = cuts->InsertCut(400, CutSegment::RESULT);
    CutSegment* resting = cuts->InsertCut(500, CutSegment::UNLABELED);
    cuts->InsertCut(600, CutSegment::UNLABELED);
    LinkSegment(rest, resting);
    QCOMPARE(Segments(cuts), (Ranges{{0, 100}, {100, 200}, {200, 400}, {400, 500}, {500, 600}, {600, 1000}}));
    f.w.GetResultWidget()->ClearAndUpdateSegments();
    TableResultWidget* results = f.w.GetResultWidget()->GetTable();
    TableResultWidget* walkTable = f.w.GetLabeledDataTab()->FindClassWidget(walk)->GetTable();
    TableResultWidget* restTable = f.w.GetLabeledDataTab()->FindClassWidget(rest)->GetTable();

    // Boundary 200 only: the unlabelled segment after the labelled one takes
    // its rows, so the label lets go of a segment no longer in the strip.
    QSignalSpy removed(walk, &BehaviorLabel::CutRemoved);
    f.Select(150, 250);
    f.w.mergeCuts();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(Segments(cuts), (Ranges{{0, 100}, {100, 400}, {400, 500}, {500, 600}, {600, 1000}}));
    QCOMPARE(cuts->IndexOf(walking), -1);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(walk->GetLabelCount(), 0);
    QCOMPARE(walkTable->GetRowCount(), 0);
    QCOMPARE(walking->GetState(), CutSegment::UNLABELED);

    // Boundary 400 only: the result survives, widened to the left; the
    // results panel shows its new rows.
    f.Select(350, 450);
    f.w.mergeCuts();
    QCOMPARE(Segments(cuts), (Ranges{{0, 100}, {100, 500}, {500, 600}, {600, 1000}}));
    QCOMPARE(result->GetState(), CutSegment::RESULT);
    QCOMPARE(results->GetRowCount(), 1);
    QCOMPARE(RowRange(results, result), qMakePair(100, 500));

    // Boundary 500 only: the labelled segment survives, widened over the
    // result, which leaves the results panel; the tab shows the new rows.
    f.Select(450, 550);
    f.w.mergeCuts();
    QCOMPARE(Segments(cuts), (Ranges{{0, 100}, {100, 600}, {600, 1000}}));
    QCOMPARE(cuts->IndexOf(result), -1);
    QCOMPARE(results->GetRowCount(), 0);
    QCOMPARE(rest->GetLabelCount(), 1);
    QCOMPARE(resting->GetState(), CutSegment::LABELED);
    QCOMPARE(RowRange(restTable, resting), qMakePair(100, 600));

    // What the exports see agrees with the strip: every listed segment is
    // in the collection.
    for (BehaviorLabel* label : {walk, rest})
        for (int i = 0; i < label->GetLabelCount(); ++i)
            QVERIFY(cuts->IndexOf(label->GetLabel(i)->GetCutSegment()) >= 0);
}

void TestMainWindowSegments::deleteOverARange()
{
    Window f;
    CutCollection* cuts = f.Cuts();
    BehaviorLabel* walk = AddGroup(f.w, "walk");
    // [0,100) unlabelled, [100,200) walk, [200,300) unlabelled, [300,400) result,
    // [400,500) unlabelled, [500,1000) unlabelled.
    CutSegment* labelled = cuts->InsertCut(100, 200, CutSegment::UNLABELED);
    LinkSegment(walk, labelled);
    CutSegment* result = cuts->InsertCut(300, 400, CutSegment::RESULT);
    cuts->InsertCut(500, CutSegment::UNLABELED);
    f.w.GetResultWidget()->ClearAndUpdateSegments();
    QCOMPARE(ResultRows(f.w), 1);
    QCOMPARE(TabRows(f.w, walk), 1);
    QSignalSpy removed(walk, &BehaviorLabel::CutRemoved);
    f.Select(50, 450);
    emit f.Strip()->DeleteActionRequested();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    // The labelled one left its label and its tab and stays a segment; the
    // result joined its neighbours and left the results panel; the
    // unlabelled ones stay.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(walk->GetLabelCount(), 0);
    QCOMPARE(TabRows(f.w, walk), 0);
    QCOMPARE(labelled->GetState(), CutSegment::UNLABELED);
    QVERIFY(cuts->IndexOf(labelled) >= 0);
    QCOMPARE(cuts->IndexOf(result), -1);
    QCOMPARE(ResultRows(f.w), 0);
    QCOMPARE(Segments(cuts), (Ranges{{0, 100}, {100, 200}, {200, 500}, {500, 1000}}));
    // A range holding no whole segment changes nothing.
    f.Select(510, 520);
    f.w.deleteSegment();
    QCOMPARE(Segments(cuts), (Ranges{{0, 100}, {100, 200}, {200, 500}, {500, 1000}}));
}

void TestMainWindowSegments::deleteAtTheCursor()
{
    Window f;
    CutCollection* cuts = f.Cuts();
    BehaviorLabel* rest = AddGroup(f.w, "rest");
    CutSegment* labelled = cuts->InsertCut(100, 200, CutSegment::UNLABELED);
    LinkSegment(rest, labelled);
    cuts->InsertCut(600, 700, CutSegment::RESULT);
    f.w.GetResultWidget()->ClearAndUpdateSegments();
    QCOMPARE(cuts->GetSegmentCount(), 5);

    f.Cursor(150);
    f.w.deleteSegment();
    QCOMPARE(rest->GetLabelCount(), 0);
    QCOMPARE(labelled->GetState(), CutSegment::UNLABELED);
    QCOMPARE(cuts->GetSegmentCount(), 5);

    f.Cursor(650);
    f.w.deleteSegment();
    QCOMPARE(Segments(cuts), (Ranges{{0, 100}, {100, 200}, {200, 1000}}));
    QCOMPARE(ResultRows(f.w), 0);

    // An unlabelled segment under the cursor is left alone.
    f.Cursor(900);
    f.w.deleteSegment();
    QCOMPARE(Segments(cuts), (Ranges{{0, 100}, {100, 200}, {200, 1000}}));
    QVERIFY(ErrorReporter::Shown().isEmpty());
}

void TestMainWindowSegments::deleteKeepsAResultItCannotJoin()
{
    Window f;
    CutCollection* cuts = f.Cuts();
    // Two results side by side: the right one's left neighbour is a result,
    // so the collection refuses to join it.
    cuts->InsertCut(100, 300, CutSegment::RESULT);
    CutSegment* second = cuts->InsertCut(200, CutSegment::RESULT);
    const Ranges before = Segments(cuts);
    QCOMPARE(before, (Ranges{{0, 100}, {100, 200}, {200, 300}, {300, 1000}}));
    f.w.GetResultWidget()->ClearAndUpdateSegments();
    QCOMPARE(ResultRows(f.w), 2);
    f.Cursor(250);
    f.w.deleteSegment();
    QCOMPARE(Segments(cuts), before);
    QCOMPARE(second->GetState(), CutSegment::RESULT);
    // It is still a result, so it stays where results are reviewed.
    QCOMPARE(ResultRows(f.w), 2);
}

void TestMainWindowSegments::moveJoinsTheChosenLabel_data()
{
    QTest::addColumn<int>("state");
    QTest::newRow("unlabelled") << int(CutSegment::UNLABELED);
    QTest::newRow("labelled") << int(CutSegment::LABELED);
    QTest::newRow("result") << int(CutSegment::RESULT);
}

void TestMainWindowSegments::moveJoinsTheChosenLabel()
{
    QFETCH(int, state);
    Window f;
    CutCollection* cuts = f.Cuts();
    BehaviorLabel* walk = AddGroup(f.w, "walk");
    BehaviorLabel* rest = AddGroup(f.w, "rest");
    QVERIFY(walk->GetColor() != rest->GetColor());
    CutSegment* segment = cuts->InsertCut(100, 200, CutSegment::SEGMENT_STATE(state));
    if (state == CutSegment::LABELED)
        LinkSegment(walk, segment);
    f.w.GetResultWidget()->ClearAndUpdateSegments();
    QCOMPARE(ResultRows(f.w), state == CutSegment::RESULT ? 1 : 0);
    const Ranges before = Segments(cuts);

    f.Cursor(150);
    QString title;
    ChooseBehavior(1, &title);
    emit f.Strip()->MoveActionRequested();
    QCOMPARE(title, QString("Select Behavior"));
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(segment->GetState(), CutSegment::LABELED);
    QCOMPARE(segment->GetColor(), rest->GetColor());
    QCOMPARE(rest->GetLabelCount(), 1);
    QCOMPARE(rest->GetLabel(0)->GetCutSegment(), segment);
    QCOMPARE(TabRows(f.w, rest), 1);
    QCOMPARE(walk->GetLabelCount(), 0);
    QCOMPARE(TabRows(f.w, walk), 0);
    QCOMPARE(ResultRows(f.w), 0);
    QCOMPARE(Segments(cuts), before); // moving relabels, it does not cut
}

void TestMainWindowSegments::moveCancelledOrWithoutLabels()
{
    Window f;
    CutSegment* segment = f.Cuts()->InsertCut(100, 200, CutSegment::UNLABELED);
    f.Cursor(150);
    // Nothing to choose from: said so, no chooser.
    f.w.moveSegment();
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QCOMPARE(ErrorReporter::Last().second, QString("Error: No behavior collections present."));
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    ErrorReporter::Clear();
    BehaviorLabel* walk = AddGroup(f.w, "walk");
    ModalSeam::PushCancel();
    f.w.moveSegment();
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
    QCOMPARE(segment->GetState(), CutSegment::UNLABELED);
    QCOMPARE(walk->GetLabelCount(), 0);
    QVERIFY(ErrorReporter::Shown().isEmpty());
}

void TestMainWindowSegments::openingAFileClearsLabelsAndResults()
{
    Window f;
    BehaviorLabel* walk = AddGroup(f.w, "walk");
    LinkSegment(walk, f.Cuts()->InsertCut(100, 200, CutSegment::UNLABELED));
    f.Cuts()->InsertCut(300, 400, CutSegment::RESULT);
    f.w.GetResultWidget()->ClearAndUpdateSegments();
    QCOMPARE(ResultRows(f.w), 1);
    // The views let go of the old segments and labels before they are freed
    // (the sanitizer build catches a view that still reads them).
    f.w.SetDataSet(SegmentsRows(500));
    SettleSegments();
    QCOMPARE(f.w.GetLabeledDataTab()->GetTabWidget()->count(), 0);
    QCOMPARE(ResultRows(f.w), 0);
    QCOMPARE(f.w.GetLabelCollection()->GetBehaviorLabelCount(), 0);
    QCOMPARE(Segments(f.Cuts()), (Ranges{{0, 500}}));
    QCOMPARE(f.Cuts()->GetSegment(0)->GetState(), CutSegment::UNLABELED);
    QCOMPARE(f.Strip()->GetCutCollection(), f.Cuts());
    QCOMPARE(f.w.GetLabeledDataTab()->GetCutCollection(), f.Cuts());
    QCOMPARE(f.w.GetResultWidget()->GetCutCollection(), f.Cuts());
    QCOMPARE(f.w.GetLabeledDataTab()->GetLabelCollection(), f.w.GetLabelCollection());
    // The new collections work with the views: a group and a cut.
    BehaviorLabel* rest = AddGroup(f.w, "rest");
    LinkSegment(rest, f.Cuts()->InsertCut(10, 20, CutSegment::UNLABELED));
    QCOMPARE(TabRows(f.w, rest), 1);
    f.w.GetOverviewWidget()->UpdateLabels();
    f.w.GetOverviewWidget()->repaint();
}

void TestMainWindowSegments::showSegmentChangesNothing()
{
    Window f;
    f.Cuts()->InsertCut(100, 200, CutSegment::UNLABELED);
    const Ranges before = Segments(f.Cuts());
    f.Cursor(150);
    emit f.Strip()->ShowInClassificationRequest();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(Segments(f.Cuts()), before);
}

void TestMainWindowSegments::hideShowLabeledData()
{
    Window f;
    f.w.hideShowLabeledData(false);
    QVERIFY(!f.Strip()->GetShowLabeledData());
    f.w.hideShowLabeledData(true);
    QVERIFY(f.Strip()->GetShowLabeledData());
}

void TestMainWindowSegments::showRangeScrollsToTheMiddle()
{
    Window f;
    f.w.ZoomOnRegion(0, 100); // ten view widths: something to scroll
    SettleSegments();
    QScrollBar* bar = f.w.GetScrollArea()->horizontalScrollBar();
    QVERIFY(bar->maximum() > 0);
    TimeAxis* axis = f.Strip()->GetTimeAxis();
    f.w.showRange(400, 500);
    const float middle = (axis->IndexToPixel(400) + axis->IndexToPixel(500)) * 0.5f;
    const int expected = std::min(bar->maximum(), int(double(middle) - axis->GetStartPoint().x()));
    QCOMPARE(bar->value(), expected);
    QVERIFY(bar->value() > 0);
}

void TestMainWindowSegments::zoomOnRegionBringsTheRegionIntoView()
{
    Window f;
    const int viewWidth = f.w.GetScrollArea()->width();
    // The strip's own request, as its "Zoom On Region" entry sends it.
    emit f.Strip()->ZoomOnRegion(400, 500);
    QScrollBar* bar = f.w.GetScrollArea()->horizontalScrollBar();
    TimeAxis* axis = f.Strip()->GetTimeAxis();
    // 100 of 1000 rows fill the view: ten view widths, and the scroll bar
    // goes towards the middle of the region on the strip as it is now.
    QCOMPARE(f.w.GetZoomWidget()->GetValue(), 10);
    QCOMPARE(f.Strip()->width(), 10 * viewWidth);
    const double middle = (int(axis->IndexToPixel(400)) + int(axis->IndexToPixel(500))) * 0.5;
    QCOMPARE(bar->value(), int(middle * (double(bar->maximum()) / f.Strip()->width())));
    // The zoom control's own resize follows from the event loop.
    SettleSegments();
    QCOMPARE(f.Strip()->width(), 10 * (viewWidth - 5));
    // The middle of the region lies in the visible part of the strip, and
    // the overview's band is where the scroll bar is.
    const float now = (axis->IndexToPixel(400) + axis->IndexToPixel(500)) * 0.5f;
    QVERIFY(bar->value() < now && now < bar->value() + bar->width());
    OverviewTimelineWidget* overview = f.w.GetOverviewWidget();
    const float k = float(overview->width()) / float(f.Strip()->width());
    QCOMPARE(overview->GetSelectionStart(), int(float(bar->value()) * k));
    QCOMPARE(overview->GetSelectionEnd(), int(float(bar->value() + bar->width()) * k));
}

KELVORA_TEST_MAIN(TestMainWindowSegments)
#include "tst_mainwindowsegments.moc"
