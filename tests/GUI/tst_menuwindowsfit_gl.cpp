// Every window the menus open on the example file, at a screen of 1100 by
// 800: it lies within the free area with its frame, no button, check box or
// label is cut, its title fits its title bar, and the entry changed
// something or said why not. The choosers on the way propose the example's
// own columns.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/windowfit.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "GUI/classwidget.h"
#include "GUI/mainwindow.h"
#include "GUI/resultwidget.h"
#include "GUI/tableresultwidget.h"
#include "LabelHandler/behaviorlabel.h"
#include "Visualizers/CrystalBall/Widgets/crystalballwidget.h"
#include "Visualizers/CrystalBall/Widgets/glcrystalball.h"
#include "Visualizers/CrystalBall/Widgets/sphereattributedialog.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QStyleOptionComboBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// QRect counts its last pixel as inside, so bottom() is 799 and right() is 1099; sums of position
// and height have to be compared with bottom() + 1.
const QRect kScreen(0, 0, 1100, 800);

// Why a shown window does not fit the free area or cuts a text; empty when
// it is fine.
QStringList FitProblems(QWidget* window)
{
    QStringList problems;
    // Untitled windows go by their class name, so that a problem can still be traced to its
    // window.
    const QString name = window->windowTitle().isEmpty() ? window->metaObject()->className() : window->windowTitle();
    const QSize extra = WindowFit::FrameExtra(window);
    // pos() is the corner of the frame while size() leaves the frame out. Adding the extra to the
    // size therefore gives the whole rectangle the window takes up on the screen.
    const QRect frame(window->pos(), window->size() + extra);
    if (!kScreen.contains(frame))
        problems << QStringLiteral("%1: frame %2,%3 %4x%5 leaves the screen")
                        .arg(name)
                        .arg(frame.x())
                        .arg(frame.y())
                        .arg(frame.width())
                        .arg(frame.height());
    if (WindowFit::TitleWidth(window) > frame.width())
        problems << QStringLiteral("%1: title cut").arg(name);
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // isVisibleTo ignores whether the window itself is shown but skips controls on hidden
        // pages, whose sizes mean nothing. Tool buttons are left out here; ToolBarProblems looks
        // at the ones in tool bars.
        if (!button->isVisibleTo(window) || button->text().isEmpty() || qobject_cast<QToolButton*>(button))
            continue;
        // The minimum size hint is the least width the style asks for with this text and font, so
        // anything narrower loses part of the text.
        if (button->width() < button->minimumSizeHint().width())
            problems << QStringLiteral("%1: \"%2\" cut (%3 < %4)")
                            .arg(name, button->text())
                            .arg(button->width())
                            .arg(button->minimumSizeHint().width());
    }
    // A combo box cuts its current entry ("Comma Se") when the entry is wider
    // than the box's text field.
    for (QComboBox* box : window->findChildren<QComboBox*>()) {
        // Editable boxes are skipped: their text sits in a line edit, which scrolls.
        if (!box->isVisibleTo(window) || box->currentText().isEmpty() || box->isEditable())
            continue;
        QStyleOptionComboBox option;
        // Copies the box's rectangle, state and font metrics into the option; without it the style
        // would work out the field for an empty rectangle.
        option.initFrom(box);
        option.currentText = box->currentText();
        // The style says how much of the box is left for text once the frame and the arrow are
        // taken off. Comparing with the full width would let a cut entry pass.
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, box);
        if (field.width() < box->fontMetrics().horizontalAdvance(box->currentText()))
            problems << QStringLiteral("%1: entry \"%2\" cut").arg(name, box->currentText());
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // A label that wraps may be narrower than its text, as it continues on the next line, so
        // only single-run labels are measured.
        if (!label->isVisibleTo(window) || label->text().isEmpty() || label->wordWrap())
            continue;
        if (label->width() < label->minimumSizeHint().width())
            problems << QStringLiteral("%1: label \"%2\" cut").arg(name, label->text());
    }
    return problems;
}

// Controls a tool bar hides behind its extension button ("»") or that lie
// outside the bar; empty when every control is in sight.
QStringList ToolBarProblems(QWidget* window)
{
    QStringList problems;
    const QString name = window->windowTitle();
    for (QToolBar* bar : window->findChildren<QToolBar*>()) {
        if (!bar->isVisibleTo(window))
            continue;
        // Qt's own object name for the extension button. The search gives null if the bar has
        // none, and a button that exists but is not visible is no problem.
        auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        if (extension && extension->isVisible())
            problems << QStringLiteral("%1: \"%2\" shows its extension button").arg(name, bar->windowTitle());
        for (QAction* action : bar->actions()) {
            QWidget* widget = bar->widgetForAction(action);
            // Separators carry nothing to press, and an action may have no widget in the bar.
            if (!widget || action->isSeparator())
                continue;
            // The widget's geometry is given in the bar's coordinates, so it can be held directly
            // against the bar's own rectangle. Visible but partly outside counts as hidden too.
            if (!widget->isVisible() || !bar->rect().contains(widget->geometry()))
                problems << QStringLiteral("%1: a control of \"%2\" is hidden").arg(name, bar->windowTitle());
        }
    }
    return problems;
}

// Used in pairs: the set taken after an action minus the set taken before leaves the windows the
// action opened. Menus are left out because they are top-level widgets as well and would count as
// opened windows.
QSet<QWidget*> ShownTopLevels()
{
    QSet<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && !qobject_cast<QMenu*>(widget))
            shown.insert(widget);
    return shown;
}

} // namespace

class TestMenuWindowsFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void mainWindowShowsItsStatusBar();
    void everyEntryFitsAndSaysSomething_data();
    void everyEntryFitsAndSaysSomething();
    void choosersProposeTheExampleColumns();
    void choosersProposeOnlyWhatFits_data();
    void choosersProposeOnlyWhatFits();
    void segmentTablesShowWholeRows();
    void searchToolsAreInSightWithTheirNames();
    void windowsOfOneKindTellThemselvesApart();
    void crystalBallOpensWithItsPointsShown();
    void lensAndSceneWindowsFit_data();
    void lensAndSceneWindowsFit();
    void errorBoxesHoldTheirText_data();
    void errorBoxesHoldTheirText();

private:
    // Replaced before each test function, which deletes the directory of the one before.
    std::unique_ptr<QTemporaryDir> m_Dir;
};

void TestMenuWindowsFit::initTestCase()
{
    // Pins the area to measure against, so that the results do not depend on the display the tests
    // run on.
    WindowFit::SetFreeArea(kScreen);
}

void TestMenuWindowsFit::cleanupTestCase()
{
    // Swaps the pinned area for a null rectangle, so that it does not outlast the tests.
    WindowFit::SetFreeArea(QRect());
}

void TestMenuWindowsFit::init()
{
    m_Dir = std::make_unique<QTemporaryDir>();
    // Files written under a relative path, such as those of the export entries, land in the
    // temporary directory.
    QDir::setCurrent(m_Dir->path());
    ModalSeam::SetTestMode(true);
    // Answers, asked questions and errors are kept outside the test object and would carry over
    // from one test to the next. The check for "said something" counts on an empty error list.
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
}

void TestMenuWindowsFit::mainWindowShowsItsStatusBar()
{
    MainWindow w;
    WindowFit::Fit(&w); // as the program's start does
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // release() hands the data set over to the window.
    w.SetDataSet(TestSupport::ExampleDataSet().release());
    QCOMPARE(FitProblems(&w), QStringList());
    QVERIFY(w.statusBar()->isVisible());
    // The bar's lower edge in the window's own coordinates, which start below the title bar.
    const QPoint bottom = w.statusBar()->mapTo(&w, QPoint(0, w.statusBar()->height()));
    // Adds up from the top of the frame: window position, frame height, then the bar's lower edge.
    // The + 1 turns bottom(), 799, into the limit 800, so a bar that ends exactly at the screen's
    // edge passes.
    QVERIFY(w.pos().y() + WindowFit::FrameExtra(&w).height() + bottom.y() <= kScreen.bottom() + 1);
}

// The entries are looked up by their text, so each must be spelled just as in the menu, odd
// spellings included.
void TestMenuWindowsFit::everyEntryFitsAndSaysSomething_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("checkFit");
    // The path views and the dead-reckoning wizard size themselves.
    for (const char* entry : {"Crystal Ball",
                              "Chartleaf",
                              "Parallel Coordinates",
                              "Rotation Vis (Pitch / Roll)",
                              "Temporal Data Inspector",
                              "Temporal Lens Study",
                              "Attribute Pixel Plot",
                              "Add Template",
                              "Merge Labels",
                              "Data Table",
                              "Ground Truith Comparision",
                              "Motif Finder",
                              "Motif Finder (Grammar Induction)",
                              "Motif Finder (Correlation Induction)",
                              "Import Video",
                              "Axes Settings",
                              "Template Database",
                              "About",
                              "Import Project",
                              "Export Project",
                              "Export Label Summary",
                              "Save Data File"})
        QTest::newRow(entry) << QString(entry) << true;
    // These rows still have to open something or say why not; only the fit is left unchecked.
    for (const char* entry : {"Path View (Map)", "Behavior Geo-Map", "Dead Reckoning (Space Time Cube)",
                              "Dead Reckoning 3-D", "Dead Reckoning Wizard"})
        QTest::newRow(entry) << QString(entry) << false;
}

void TestMenuWindowsFit::everyEntryFitsAndSaysSomething()
{
    QFETCH(QString, entry);
    QFETCH(bool, checkFit);
    // Declared before the window and so destroyed after it: the database outlives whatever the
    // window still does on closing.
    TestSupport::PatternDatabaseSandbox database;
    QVERIFY(database.Open());
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.SetDataSet(TestSupport::ExampleDataSet().release());
    QAction* action = w.FindAction(entry);
    QVERIFY2(action && action->isEnabled(), qPrintable(entry));

    QStringList problems;
    int dialogs = 0;
    // Every dialog on the way is shown, checked, and accepted as proposed.
    for (int i = 0; i < 3; ++i) {
        // Three handlers are queued since an entry may ask more than once on its way. The captures
        // by reference hold because leftover handlers are dropped before the locals go.
        ModalSeam::PushDialogHandler([&](QDialog* dialog) {
            ++dialogs;
            // The handler has to show the dialog itself: sizes are only final once the layout has
            // run for a visible window.
            dialog->show();
            (void)QTest::qWaitForWindowExposed(dialog);
            if (checkFit)
                problems << FitProblems(dialog);
            dialog->hide();
            return int(QDialog::Accepted);
        });
    }
    // Taken right before the trigger, so the main window is not counted among the new ones.
    const QSet<QWidget*> before = ShownTopLevels();
    const int asked = ModalSeam::AskedQuestions().size();
    // Loading the data may have left a message, which would pass for the entry's own answer.
    w.statusBar()->clearMessage();
    action->trigger();
    QApplication::processEvents();
    // Drops the handlers that no dialog used; most entries need fewer than three.
    ModalSeam::ClearAnswers();

    // Guarded pointers turn null when a window is deleted, so the closing loop at the end can skip
    // a window that went away in the meantime.
    QList<QPointer<QWidget>> opened;
    for (QWidget* window : ShownTopLevels() - before) {
        opened << window;
        (void)QTest::qWaitForWindowExposed(window);
        if (checkFit)
            problems << FitProblems(window);
    }
    // A new window, a question, an error or a status message each count as an answer. Questions
    // are compared with the number from before the trigger, while errors start from the empty list
    // that init leaves.
    const bool said = !opened.isEmpty() || ModalSeam::AskedQuestions().size() > asked
                      || !ErrorReporter::Shown().isEmpty() || !w.statusBar()->currentMessage().isEmpty();
    QVERIFY2(said, qPrintable(entry + " did nothing and said nothing"));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    for (const QPointer<QWidget>& window : opened)
        if (window)
            window->close();
}

void TestMenuWindowsFit::choosersProposeTheExampleColumns()
{
    MainWindow w;
    w.SetDataSet(TestSupport::ExampleDataSet().release());
    QStringList chosen;
    // Reads what each box proposes and then rejects, so nothing is opened from the choice.
    ModalSeam::PushDialogHandler([&](QDialog* dialog) {
        for (QComboBox* box : dialog->findChildren<QComboBox*>())
            chosen << box->currentText();
        return int(QDialog::Rejected);
    });
    w.FindAction("Crystal Ball")->trigger();
    QCOMPARE(chosen, QStringList({"Acc_X", "Acc_Y", "Acc_Z"}));

    // The lambda appends, so the columns of the first chooser have to go before the second one is
    // read.
    chosen.clear();
    ModalSeam::PushDialogHandler([&](QDialog* dialog) {
        for (QComboBox* box : dialog->findChildren<QComboBox*>())
            chosen << box->currentText();
        return int(QDialog::Rejected);
    });
    w.FindAction("Sharp Transitions")->trigger(); // the local variance cut
    // Only the first three boxes are compared, which leaves room for further boxes in the same
    // dialog.
    QCOMPARE(chosen.mid(0, 3), QStringList({"Acc_X", "Acc_Y", "Acc_Z"}));
}

void TestMenuWindowsFit::choosersProposeOnlyWhatFits_data()
{
    // What each box of the first chooser on the way shows, and whether the
    // chooser says that no column fits; "" is an empty box.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("positions");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<bool>("saysNoneFits");
    // Two boxes that show nothing, as for a pair of columns of which neither was found.
    const QStringList empty2{"", ""};
    QTest::newRow("path view, no positions") << "Path View (Map)" << false << empty2 << true;
    QTest::newRow("path view, positions") << "Path View (Map)" << true
                                          << QStringList{"GPS_Latitude", "GPS_Longitude"} << false;
    QTest::newRow("KML export, no positions") << "KML Export" << false << empty2 << true;
    QTest::newRow("KML export, positions") << "KML Export" << true << QStringList{"GPS_Latitude", "GPS_Longitude"}
                                           << false;
    // This chooser has four boxes to fill, hence four empty strings.
    QTest::newRow("speed coefficients, no positions") << "Speed Coefficients" << false
                                                      << QStringList{"", "", "", ""} << true;
    QTest::newRow("geo-map, no heading") << "Behavior Geo-Map" << false << empty2 << true;
    // The flag brings more than positions: the data set built for it also has Heading and Speed,
    // which this row needs.
    QTest::newRow("geo-map, heading and speed") << "Behavior Geo-Map" << true << QStringList{"Heading", "Speed"}
                                                << false;
    QTest::newRow("pitch and roll") << "Pitch and Roll" << false << QStringList{"Acc_X", "Acc_Y", "Acc_Z"} << false;
    // The middle box holds an operation and not a column.
    QTest::newRow("basic function") << "Basic Function" << false << QStringList{"Acc_X", "Subtract", "Acc_Y"}
                                    << false;
}

void TestMenuWindowsFit::choosersProposeOnlyWhatFits()
{
    QFETCH(QString, entry);
    QFETCH(bool, positions);
    QFETCH(QStringList, chosen);
    QFETCH(bool, saysNoneFits);
    MainWindow w;
    if (positions) {
        const int rows = 50;
        // Seven columns of 50 zeros, in the order of the names below; only the last two get
        // values.
        std::vector<std::vector<double>> columns(7, std::vector<double>(size_t(rows), 0.0));
        for (int i = 0; i < rows; ++i) {
            // Small steps keep the positions plausible as degrees: latitude runs from 52.0 to
            // 52.0049 and longitude from 13.0 to 13.0049 over rows 0 to 49.
            columns[5][size_t(i)] = 52.0 + i * 1e-4;
            columns[6][size_t(i)] = 13.0 + i * 1e-4;
        }
        w.SetDataSet(TestSupport::MakeColumnDataSet(
                         {"Acc_X", "Acc_Y", "Acc_Z", "Heading", "Speed", "GPS_Latitude", "GPS_Longitude"}, columns)
                         .release());
    } else {
        w.SetDataSet(TestSupport::ExampleDataSet().release());
    }
    QStringList shown;
    bool note = false;
    // A single handler is queued, so it is the first chooser that gets read, and rejecting it ends
    // the entry there.
    ModalSeam::PushDialogHandler([&](QDialog* dialog) {
        for (QComboBox* box : dialog->findChildren<QComboBox*>())
            shown << box->currentText();
        const QLabel* label = dialog->findChild<QLabel*>(QStringLiteral("noColumnFits"));
        // A dialog without the label leaves the note false instead of failing on a null pointer.
        note = label && label->text().startsWith(QStringLiteral("No column fits"));
        return int(QDialog::Rejected);
    });
    QAction* action = w.FindAction(entry);
    QVERIFY2(action, qPrintable(entry));
    action->trigger();
    // Extra boxes are ignored, but missing ones are not: if no chooser opened, the empty list
    // differs from the expected one.
    QCOMPARE(shown.mid(0, chosen.size()), chosen);
    QCOMPARE(note, saysNoneFits);
}

void TestMenuWindowsFit::segmentTablesShowWholeRows()
{
    MainWindow w;
    WindowFit::Fit(&w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.SetDataSet(TestSupport::ExampleDataSet().release());
    CutCollection* cuts = w.GetCutCollection();
    // One segment for each table: this one stays a result and fills the Accept table, the
    // unlabelled one below goes to the class "walk" and fills the Move table.
    QVERIFY(cuts->InsertCut(100, 300, CutSegment::RESULT));
    CutSegment* labelled = cuts->InsertCut(600, 900, CutSegment::UNLABELED);
    QVERIFY(labelled);
    // Called after the cuts are made, so that the result table picks them up.
    w.GetResultWidget()->ClearAndUpdateSegments();
    BehaviorLabel* walk = w.GetLabeledDataTab()->AddGroup(QStringLiteral("walk"));
    QVERIFY(walk);
    walk->LabelSegments({labelled});
    QApplication::processEvents();

    const QList<QPair<QString, TableResultWidget*>> tables = {
        {QStringLiteral("Accept"), w.GetResultWidget()->GetTable()},
        {QStringLiteral("Move"), w.GetLabeledDataTab()->GetClassWidget(0)->GetTable()}};
    for (const auto& table : tables) {
        SegmentTableView* view = table.second->GetView();
        QVERIFY2(view->isVisible(), qPrintable(table.first));
        // With exactly one row, the indexes of row 0 below are valid and no scrolling is needed to
        // reach it.
        QCOMPARE(view->model()->rowCount(), 1);
        const QRect viewport = view->viewport()->rect();
        // Column 0 holds the sparkline and column 1 the two buttons.
        const QRect sparkline = view->visualRect(view->model()->index(0, 0));
        const QRect cell = view->visualRect(view->model()->index(0, 1));
        const QString where = QStringLiteral("%1 table: viewport %2x%3, cells %4x%5 and %6x%7 at %8")
                                  .arg(table.first)
                                  .arg(viewport.width())
                                  .arg(viewport.height())
                                  .arg(sparkline.width())
                                  .arg(sparkline.height())
                                  .arg(cell.width())
                                  .arg(cell.height())
                                  .arg(cell.x());
        // visualRect is given in viewport coordinates, so a cell that sticks out on some side is
        // one the user would have to scroll to.
        QVERIFY2(viewport.contains(sparkline) && viewport.contains(cell), qPrintable(where));
        const QFontMetrics metrics = view->fontMetrics();
        for (const QString& text : {table.first, QStringLiteral("Reject")}) {
            // The buttons are painted by the delegate and are no widgets, so their places come
            // from its own function: 0 is the table's first button, 1 is Reject.
            const QRect button = SegmentTableDelegate::ButtonRect(cell, text == table.first ? 0 : 1);
            QVERIFY2(viewport.contains(button), qPrintable(where + " " + text));
            // The painted rectangle must hold the text in the view's font; the cell alone being
            // visible would not show that.
            QVERIFY2(button.width() >= metrics.horizontalAdvance(text) && button.height() >= metrics.height(),
                     qPrintable(where + " " + text));
        }
    }
}

void TestMenuWindowsFit::searchToolsAreInSightWithTheirNames()
{
    MainWindow w;
    WindowFit::Fit(&w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.SetDataSet(TestSupport::ExampleDataSet().release());
    QApplication::processEvents();
    QToolBar* tools = w.GetResultWidget()->GetToolBar();
    // With icons only, the names would be missing however well the buttons fit.
    QVERIFY(tools->toolButtonStyle() != Qt::ToolButtonIconOnly);
    int buttons = 0;
    for (QAction* action : tools->actions()) {
        auto* button = qobject_cast<QToolButton*>(tools->widgetForAction(action));
        // Separators and other widgets in the bar are passed over, so only named buttons are
        // counted.
        if (!button || action->text().isEmpty())
            continue;
        ++buttons;
        // Not moved into the overflow menu, and whole within the bar.
        QVERIFY2(button->isVisible() && tools->rect().contains(button->geometry()), qPrintable(action->text()));
    }
    // The count keeps the loop from passing when it finds no button to check.
    QCOMPARE(buttons, 4);
}

void TestMenuWindowsFit::windowsOfOneKindTellThemselvesApart()
{
    MainWindow w;
    w.show();
    w.SetDataSet(TestSupport::ExampleDataSet().release());
    QStringList titles;
    for (const char* entry : {"Motif Finder", "Motif Finder (Grammar Induction)", "Motif Finder (Correlation Induction)"}) {
        // Taken anew for each entry; together with closing the window below, this leaves just the
        // window of the current entry in the difference.
        const QSet<QWidget*> before = ShownTopLevels();
        w.FindAction(entry)->trigger();
        QApplication::processEvents();
        for (QWidget* window : ShownTopLevels() - before) {
            titles << window->windowTitle();
            window->close();
        }
    }
    QCOMPARE(titles.size(), 3);
    // A set drops duplicates, so two equal titles would bring its size below 3.
    QCOMPARE(QSet<QString>(titles.begin(), titles.end()).size(), 3);
    for (const QString& title : titles)
        QVERIFY2(title.startsWith(QStringLiteral("Motif Finder")), qPrintable(title));
}

void TestMenuWindowsFit::crystalBallOpensWithItsPointsShown()
{
    MainWindow w;
    w.show();
    w.SetDataSet(TestSupport::ExampleDataSet().release());
    // Accepts the chooser as it stands, with the columns it proposes.
    ModalSeam::PushAnswer(int(QDialog::Accepted));
    const QSet<QWidget*> before = ShownTopLevels();
    w.FindAction("Crystal Ball")->trigger();
    CrystalBallWidget* ball = nullptr;
    // Keeps the first window that is a crystal ball and passes over others the entry may have
    // opened.
    for (QWidget* window : ShownTopLevels() - before)
        ball = ball ? ball : qobject_cast<CrystalBallWidget*>(window);
    QVERIFY(ball);
    QVERIFY(ball->GetCrystalBall()->IsLayerShown(0));
    // The layer and its menu entry must agree: layer 0 is drawn and its action is checked, while
    // layer 1 starts out hidden.
    QVERIFY(ball->GetLayerAction("Spherical Plot")->isChecked());
    QVERIFY(!ball->GetCrystalBall()->IsLayerShown(1));
    ball->close();
}

void TestMenuWindowsFit::lensAndSceneWindowsFit_data()
{
    QTest::addColumn<QString>("launcher");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("occurrence"); // two buttons read "Zoom Plot"
    // The texts are compared raw, so an ampersand appears doubled, as Qt needs it in a button's
    // text to show one.
    for (const char* button : {"Line Graph", "Pixel Plot", "2D Pixel Plot", "River Plot", "Signal Lens Plot",
                               "Smooth Signal Lens Plot", "Pixel Lens Plot", "River Lens Plot", "Stack Zoom Plot",
                               "Focus && Context Plot", "Stack Lens Plot", "Chrono Lens Plot", "Bookmark Plot"})
        QTest::addRow("study: %s", button) << "Temporal Lens Study" << QString(button) << 0;
    QTest::addRow("study: Zoom Plot") << "Temporal Lens Study"
                                      << "Zoom Plot" << 0;
    // Same text as the row above; the 1 picks the second button that reads so.
    QTest::addRow("study: Zoom Plot (scene)") << "Temporal Lens Study"
                                              << "Zoom Plot" << 1;
    for (const char* button : {"Stack Lens", "Chrono Lens", "Zoom Scene", "Bookmark Stack"})
        QTest::addRow("inspector: %s", button) << "Temporal Data Inspector" << QString(button) << 0;
}

// Every window the two lens launchers open, at a screen of 1100 by 800:
// inside the free area with its frame, nothing cut, every tool bar control
// in sight.
void TestMenuWindowsFit::lensAndSceneWindowsFit()
{
    QFETCH(QString, launcher);
    QFETCH(QString, button);
    QFETCH(int, occurrence);
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.SetDataSet(TestSupport::ExampleDataSet().release());
    QSet<QWidget*> before = ShownTopLevels();
    w.FindAction(launcher)->trigger();
    QApplication::processEvents();
    const QList<QWidget*> launchers = (ShownTopLevels() - before).values();
    // Exactly one new window is required, since the button is searched for in the first of the
    // list.
    QCOMPARE(launchers.size(), 1);
    QWidget* opener = launchers.first();
    QPushButton* press = nullptr;
    int seen = 0;
    // The counter moves only when the text matches, because && stops early. For occurrence 1, the
    // first match compares 0 with 1 and raises the counter, and the second compares 1 with 1 and
    // is taken.
    for (QPushButton* candidate : opener->findChildren<QPushButton*>())
        if (candidate->text() == button && seen++ == occurrence)
            press = candidate;
    QVERIFY2(press && press->isEnabled(), qPrintable(button));

    // Taken again now that the launcher is open, or the launcher itself would count as a window
    // opened by the button.
    before = ShownTopLevels();
    press->click();
    QApplication::processEvents();
    const QList<QWidget*> opened = (ShownTopLevels() - before).values();
    QCOMPARE(opened.size(), 1);
    QWidget* window = opened.first();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // A further pass after the window is exposed lets pending layout work finish before anything
    // is measured.
    QApplication::processEvents();
    const QStringList problems = FitProblems(window) + ToolBarProblems(window);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
}

void TestMenuWindowsFit::errorBoxesHoldTheirText_data()
{
    // The three texts differ in what sets the box's size: a few words, a sentence too long for one
    // line, and line breaks of its own.
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << "No data set found";
    QTest::newRow("sentence") << "Error reading file: The file /home/someone/data/tags/2026/march/bird-7.txt "
                                 "holds no data row that could be read as numbers.";
    QTest::newRow("lines") << "Error writing file: line one\nline two\nline three\nline four\nline five";
}

void TestMenuWindowsFit::errorBoxesHoldTheirText()
{
    QFETCH(QString, text);
    // The same font measures both the size asked for and the space needed, so the two can be
    // compared.
    const QFontMetrics metrics(QApplication::font());
    const QSize size = ErrorReporter::MessageSize(metrics, text);
    // The box's text area (its width less the icon and margins) holds every
    // line, wrapped at word boundaries, within the box's height less its
    // button row and check box.
    const int area = size.width() - 110;
    // Wraps the text at the width that is left and measures the height. In a box 710 wide the area
    // is 600 and the text gets 576; the height of 10000 is only there to leave room for the lines.
    const QRect needed = metrics.boundingRect(QRect(0, 0, area - 24, 10000), Qt::TextWordWrap, text);
    QVERIFY2(needed.height() <= size.height() - 130, qPrintable(QString::number(needed.height())));
    // Holding the text is not enough: the box must not do so by growing past 710 in width or to
    // the full height of the screen.
    QVERIFY(size.width() <= 710 && size.height() < kScreen.height());
}

KELVORA_TEST_MAIN(TestMenuWindowsFit)
#include "tst_menuwindowsfit_gl.moc"
