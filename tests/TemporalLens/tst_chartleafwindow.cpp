/*
 * Drives the Chartleaf window through its public slots and accessors on small synthetic data sets,
 * and checks the scene, the files written and the messages shown. No dialog waits for a user: a
 * test queues the answers with ModalSeam, calls the slot, then reads back which questions were
 * asked and what ErrorReporter recorded. Both of these are shared by the whole program, so they
 * are emptied before a test starts. The last two tests reach the windows by other routes, through
 * the tool window registry and through a launcher button.
 */
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/toolwindowregistry.h"
#include "Common/Widgets/windowfit.h"
#include "DataHandler/dataset.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "TemporalLens/BookmarkScene/bookmarkchilditem.h"
#include "TemporalLens/BookmarkScene/bookmarkconnection.h"
#include "TemporalLens/BookmarkScene/bookmarklineplot.h"
#include "TemporalLens/BookmarkScene/bookmarkmaingraphitem.h"
#include "TemporalLens/BookmarkScene/bookmarkscene.h"
#include "TemporalLens/BookmarkScene/bookmarkscenewidget.h"
#include "TemporalLens/BookmarkScene/bookmarkwindows.h"
#include "TemporalLens/BookmarkScene/chartsleafwindow.h"
#include "TemporalLens/Widgets/temporallensuserwindow.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"
#include "studytestsupport.h"
#include "testmain.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGraphicsView>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWidgetAction>
#include <QtTest>
#include <memory>

namespace {

// Builds a data set whose first column equals the row number and whose second is a slow sine wave.
// Tests pick row ranges below the given count, so with 2000 rows the last valid index is 1999.
std::unique_ptr<DataSet> TwoColumns(int rows)
{
    std::vector<double> up(static_cast<size_t>(rows));
    std::vector<double> wave(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        up[size_t(r)] = r;
        wave[size_t(r)] = std::sin(r / 20.0);
    }
    // The names follow the order of the vectors, so attribute index 1 is Acc_Y, the sine.
    return TestSupport::MakeColumnDataSet({"Acc_X", "Acc_Y"}, {up, wave});
}

// Two behaviour labels, as the main window holds them.
struct LeafLabels
{
    LeafLabels()
    {
        // Feeding goes in first and Diving second; layoutMenuAndToolBar relies on this order when
        // it looks up index 1.
        for (const QPair<QString, QColor>& entry :
             {qMakePair(QString("Feeding"), QColor(Qt::green)), qMakePair(QString("Diving"), QColor(Qt::blue))}) {
            auto* label = new BehaviorLabel();
            label->SetName(entry.first);
            label->SetColor(entry.second);
            collection.AddBehaviorLabel(entry.first, label);
        }
    }
    LabelCollection collection;
};

// Flattens a menu or tool bar into strings so that one comparison covers content and order. A
// separator becomes "|", an embedded QLabel gives its text, another embedded widget gives its
// class name, and a plain action gives its own text.
QStringList ActionTexts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (QAction* action : actions) {
        if (action->isSeparator())
            texts << "|";
        else if (auto* widgetAction = qobject_cast<QWidgetAction*>(action)) {
            // The cast yields null when the widget is not a label, and the class name is used
            // instead, as with "QComboBox".
            auto* label = qobject_cast<QLabel*>(widgetAction->defaultWidget());
            texts << (label ? label->text() : QString(widgetAction->defaultWidget()->metaObject()->className()));
        } else
            texts << action->text();
    }
    return texts;
}

// Writes one "(first,last:children)" group per first-level stack. A stack over rows 100 to 900
// with one stack nested in it gives "(100,900:1)"; nested stacks are counted but their own rows
// are not shown.
QString LeafTree(const BookmarkMainGraphItem* root)
{
    QString text;
    for (const BookmarkBaseConnection* connection : *root->GetConnections()) {
        const BookmarkChildItem* stack = connection->GetChild();
        text += QString("(%1,%2:%3)")
                    .arg(stack->GetFirstRow())
                    .arg(stack->GetLastRow())
                    .arg(stack->GetChildConnections()->size());
    }
    return text;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared. A
// slot whose name ends in _data is not a test itself: it supplies the rows for the slot of the
// same name without that ending.
class TestChartleafWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test, so that no dialog can open for real and block the run.
    void initTestCase() { ModalSeam::SetTestMode(true); }
    void init();
    void layoutMenuAndToolBar();
    void toolBarSettingsReachEveryStack();
    void resizeGivesTheSceneItsWidth();
    void saveAndLoad();
    void saveAddsTheSuffix_data();
    void saveAddsTheSuffix();
    void addedSuffixAsksBeforeReplacing_data();
    void addedSuffixAsksBeforeReplacing();
    void failuresAreReportedAsPlainText_data();
    void failuresAreReportedAsPlainText();
    void exportWritesVectorLines();
    void exportKeepsTheTopNumberWhole_data();
    void exportKeepsTheTopNumberWhole();
    void fitToContentsAfterRemoval();
    void opensWithRoomAndHoldsTheView();
    void loadSaysHowManyStacksAreTooNarrow_data();
    void loadSaysHowManyStacksAreTooNarrow();
    void refusedLoadShowsOnlyTheError();
    void loadedStacksCountAsUnsaved_data();
    void loadedStacksCountAsUnsaved();
    void factory();
    void bookmarkSceneFromTheLauncher();

private:
    // Shared by the tests and removed with the test object. Files stay between tests, so each test
    // function uses file names of its own here.
    QTemporaryDir m_Dir;
};

// Qt Test calls this before each test function and again before each data row. An answer left in
// the queue would be taken by the next test's first dialog, and old questions would upset the
// checks on the first one asked and on their number.
void TestChartleafWindow::init()
{
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
}

void TestChartleafWindow::layoutMenuAndToolBar()
{
    // The data set is declared before the window so that it is destroyed after it; the window's
    // scene is given a bare pointer to it.
    auto data = TwoColumns(2000);
    LeafLabels labels;
    ChartsleafWindow window(&labels.collection);
    QCOMPARE(window.windowTitle(), QString("Chartleaf"));
    window.SetDataSet(data.get());
    QCOMPARE(ActionTexts(window.menuBar()->actions()), QStringList({"File"}));
    QCOMPARE(ActionTexts(window.menuBar()->actions().first()->menu()->actions()),
             QStringList({"Load", "Save", "Export SVG", "Fit To Contents"}));
    QToolBar* tools = window.findChild<QToolBar*>();
    QVERIFY(tools);
    QCOMPARE(tools->windowTitle(), QString("File"));
    // The spin boxes show up as "TypedSpinBox" because the meta-object names the actual class, not
    // the QSpinBox base.
    QCOMPARE(ActionTexts(tools->actions()),
             QStringList({"Load", "Save", "Export SVG", "|", "Attribute:", "QComboBox", "|",
                          "Layer Spacing:", "TypedSpinBox", "|", "Plot Height:", "TypedSpinBox"}));
    QComboBox* combo = window.GetAttributeCombo();
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(1), QString("Acc_Y"));
    // Other tests build on these defaults: a row of stacks takes 200 for the plot plus 40 of
    // spacing.
    QCOMPARE(window.GetLayerSpacingBox()->value(), 40);
    QCOMPARE(window.GetPlotHeightBox()->value(), 200);
    QCOMPARE(window.GetPlotHeightBox()->maximum(), 5000);
    QCOMPARE(window.GetPlotHeightBox()->minimum(), 0);
    // The stacks' "Label Section" offers copies of the behaviour labels.
    StudyLabelCollection* study = window.GetStudyLabels();
    QCOMPARE(study->GetLabelCount(), 2);
    // Feeding was added first, so Diving at index 1 shows that the copies keep the order of adding
    // and are not sorted by name.
    QCOMPARE(study->GetLabel(1)->GetName(), QString("Diving"));
    QCOMPARE(study->GetLabel(1)->GetColor(), QColor(Qt::blue));
    QCOMPARE(window.GetScene()->GetLabels(), study);
    // QCOMPARE needs both sides to have the same type, hence the cast to the base class.
    QCOMPARE(window.GetView()->scene(), static_cast<QGraphicsScene*>(window.GetScene()));
    QVERIFY(window.GetView()->renderHints().testFlag(QPainter::Antialiasing));
}

// Changes the settings after the stacks exist, so it tests that existing plots are updated. The
// nested stack shows that a change travels below the first level.
void TestChartleafWindow::toolBarSettingsReachEveryStack()
{
    auto data = TwoColumns(2000);
    ChartsleafWindow window(nullptr);
    window.SetDataSet(data.get());
    BookmarkMainGraphItem* root = window.GetScene()->GetRoot();
    BookmarkChildItem* stack = root->AddChildPlot(100, 900);
    BookmarkChildItem* nested = stack->AddChildPlot(200, 300);
    window.GetPlotHeightBox()->setValue(150);
    window.GetLayerSpacingBox()->setValue(20);
    QCOMPARE(root->boundingRect().height(), 150.0);
    QCOMPARE(nested->GetRect().height(), 150.0);
    // The spacing of 20 is added to the plot height of 150. Both stacks are at 170, not 170 and
    // 340, since an item's y is measured from its parent item.
    QCOMPARE(stack->y(), 170.0);
    QCOMPARE(nested->y(), 170.0);
    QComboBox* combo = window.GetAttributeCombo();
    combo->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so the test emits it by hand.
    emit combo->activated(1);
    QCOMPARE(root->GetDataAttribute(), 1);
    QCOMPARE(nested->GetDataAttribute(), 1);
}

// Expects a scene 50 pixels narrower than the window, and a lone first-level stack 5 pixels
// narrower than that. At a window width of 300 this makes 250 for the root and 245 for the stack.
void TestChartleafWindow::resizeGivesTheSceneItsWidth()
{
    auto data = TwoColumns(2000);
    ChartsleafWindow window(nullptr);
    window.SetDataSet(data.get());
    BookmarkChildItem* stack = window.GetScene()->GetRoot()->AddChildPlot(100, 900);
    window.resize(300, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The resize arrives through the event loop, so the check is repeated until it holds or times
    // out. It compares with the window's actual width because the platform may not grant the 300
    // requested.
    QTRY_COMPARE(window.GetScene()->GetRoot()->boundingRect().width(), double(window.width() - 50));
    QCOMPARE(window.GetScene()->GetSceneWidth(), window.width() - 50);
    // The first-level row is laid out again for that width.
    QCOMPARE(stack->GetRect().width(), double(window.width() - 50 - 5));
}

void TestChartleafWindow::saveAndLoad()
{
    auto data = TwoColumns(2000);
    ChartsleafWindow window(nullptr);
    window.SetDataSet(data.get());
    BookmarkMainGraphItem* root = window.GetScene()->GetRoot();
    // The nested stack is there so that the file has to carry more than one level; LeafTree shows
    // it as the ":1" after loading.
    root->AddChildPlot(100, 900)->AddChildPlot(200, 300);
    const QString path = m_Dir.filePath("saved.clf");
    // The answer must be queued before the call, since saveFile asks for the path while it runs.
    ModalSeam::PushAnswer(path);
    window.saveFile();
    QCOMPARE(ModalSeam::AskedQuestions().first().title, QString("Save Chartleaf"));
    QVERIFY(QFile::exists(path));
    QVERIFY(ErrorReporter::Shown().isEmpty());

    // Loading adds below the current root, next to what is there.
    ModalSeam::PushAnswer(path);
    window.loadFile();
    QCOMPARE(ModalSeam::AskedQuestions().last().title, QString("Load Chartleaf"));
    // The same rows appear twice: loading neither replaces the existing stack nor drops an equal
    // one, and both copies have their nested stack.
    QCOMPARE(LeafTree(root), QString("(100,900:1)(100,900:1)"));
    // A cancelled dialog does nothing.
    ModalSeam::PushCancel();
    window.loadFile();
    QCOMPARE(LeafTree(root), QString("(100,900:1)(100,900:1)"));
    QVERIFY(ErrorReporter::Shown().isEmpty());
}

// Pairs a typed name with the name expected on disk. The suffix is appended unless the name
// already ends in it, and a lone dot at the end is absorbed, so "dotted." gives "dotted.clf" and
// not "dotted..clf".
void TestChartleafWindow::saveAddsTheSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("no suffix") << "plain"
                               << "plain.clf";
    QTest::newRow("a trailing dot") << "dotted."
                                    << "dotted.clf";
    QTest::newRow("the file's suffix") << "kept.clf"
                                       << "kept.clf";
    // "Load" lists only names with the suffix; a dot in a name (a date, a
    // version) makes no file of another kind.
    QTest::newRow("another suffix") << "notes.xml"
                                    << "notes.xml.clf";
    QTest::newRow("a date") << "dive.2024.03"
                            << "dive.2024.03.clf";
    // Capitals count as the suffix too, so nothing is appended and the typed spelling is kept.
    QTest::newRow("the file's suffix in capitals") << "KEPT.CLF"
                                                   << "KEPT.CLF";
    // The dot belongs to the folder "run.2"; looking for a suffix in the whole path instead of the
    // file name would go wrong here.
    QTest::newRow("a dot in the folder only") << "run.2/name"
                                              << "run.2/name.clf";
}

void TestChartleafWindow::saveAddsTheSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    // A new folder per row keeps a file from an earlier row from passing for this row's result.
    QTemporaryDir dir;
    // The row with a folder needs it to exist beforehand, because saving into a missing folder is
    // reported as an error.
    QVERIFY(QDir(dir.path()).mkpath("run.2"));
    auto data = TwoColumns(2000);
    ChartsleafWindow window(nullptr);
    window.SetDataSet(data.get());
    BookmarkMainGraphItem* root = window.GetScene()->GetRoot();
    root->AddChildPlot(100, 900);
    ModalSeam::PushAnswer(dir.filePath(typed));
    window.saveFile();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    // One question means the file dialog alone: the target is new, so there is nothing to confirm.
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
    QVERIFY(QFile::exists(dir.filePath(written)));
    // When the name was changed, no second file may be left under the name as typed.
    if (typed != written)
        QVERIFY(!QFile::exists(dir.filePath(typed)));
    // What was written loads again under the name it got.
    ModalSeam::PushAnswer(dir.filePath(written));
    window.loadFile();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    // Two equal stacks: the one made above and the one read back from the file.
    QCOMPARE(LeafTree(root), QString("(100,900:0)(100,900:0)"));
}

void TestChartleafWindow::addedSuffixAsksBeforeReplacing_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("Yes replaces") << int(QMessageBox::Yes) << true;
    QTest::newRow("No keeps the old file") << int(QMessageBox::No) << false;
}

// The typed name is "chart" but the file at risk is "chart.clf". A file dialog given "chart" has
// no reason to warn about the other name, so the window has to ask once it has added the suffix.
void TestChartleafWindow::addedSuffixAsksBeforeReplacing()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    const QString old = dir.filePath("chart.clf");
    {
        // The block closes the file, and so flushes its text, before the window saves to the same
        // path.
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("an older chart");
    }
    auto data = TwoColumns(2000);
    ChartsleafWindow window(nullptr);
    window.SetDataSet(data.get());
    window.GetScene()->GetRoot()->AddChildPlot(100, 900);
    ModalSeam::PushAnswer(dir.filePath("chart"));
    // Answers are used in the order they are queued: the path for the file dialog, then the button
    // for the question about replacing.
    ModalSeam::PushAnswer(answer);
    window.saveFile();
    const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.last().kind, ModalSeam::Kind::Question);
    QCOMPARE(asked.last().title, QString("Save Chartleaf"));
    // The question opens with the file's name including the added suffix, so the user sees which
    // file would be lost.
    QVERIFY(asked.last().text.startsWith("chart.clf"));
    QFile file(old);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Any content other than the old text counts as replaced; after No the file must still hold
    // exactly that text.
    QCOMPARE(file.readAll() != "an older chart", replaced);
    QVERIFY(!QFile::exists(dir.filePath("chart")));
    QVERIFY(ErrorReporter::Shown().isEmpty());
}

// The names contain markup, yet the expected texts contain none. The slash in "</b>" also
// separates path parts, so "<b>none</b>.clf" means a file "b>.clf" in a folder "<b>none<" that
// does not exist.
void TestChartleafWindow::failuresAreReportedAsPlainText_data()
{
    QTest::addColumn<bool>("saving");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("save into a missing folder") << true << "missing/<b>x</b>.clf"
                                                << "Error writing file"
                                                << "Error writing file: Unable to open file for writing: No such file or directory";
    QTest::newRow("load a missing file") << false << "<b>none</b>.clf"
                                         << "Error reading file"
                                         << "Error reading file: Failed to load file";
}

void TestChartleafWindow::failuresAreReportedAsPlainText()
{
    QFETCH(bool, saving);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, text);
    auto data = TwoColumns(2000);
    ChartsleafWindow window(nullptr);
    window.SetDataSet(data.get());
    // This stack gives the save something to write, and lets the check below show that a failed
    // load leaves the tree as it was.
    window.GetScene()->GetRoot()->AddChildPlot(100, 900);
    ModalSeam::PushAnswer(m_Dir.filePath(name));
    if (saving)
        window.saveFile();
    else
        window.loadFile();
    // The last report is a pair of title and text, compared whole so that the wording is fixed as
    // well.
    QCOMPARE(ErrorReporter::Last(), qMakePair(title, text));
    QCOMPARE(window.GetScene()->GetRoot()->GetConnections()->size(), 1);
    QVERIFY(!QFile::exists(m_Dir.filePath(name)));
}

void TestChartleafWindow::exportWritesVectorLines()
{
    auto data = TwoColumns(2000);
    ChartsleafWindow window(nullptr);
    window.SetDataSet(data.get());
    window.GetScene()->GetRoot()->AddChildPlot(100, 900);
    const QString path = m_Dir.filePath("scene.svg");
    ModalSeam::PushAnswer(path);
    // saveSVG asks for the path first and the size second, so the answers are queued in that
    // order.
    PushSize(800, 600);
    window.saveSVG();
    const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
    QCOMPARE(asked.first().title, QString("Save SVG"));
    QCOMPARE(asked.first().text, QString("path"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    QVERIFY(svg.contains("<title>Chartleaf Export</title>"));
    QVERIFY(svg.contains("<desc>An SVG drawing created by the Kelvora using Chartleaf</desc>"));
    // Either form of the width is accepted. At 72 dots per inch, 800 pixels are 800 / 72 * 25.4 =
    // 282.222 mm.
    QVERIFY(svg.contains("width=\"800\"") || svg.contains("width=\"282.222mm\""));
    // Plots as lines, not pictures; the cache is back on afterwards.
    QVERIFY(!svg.contains("<image"));
    QVERIFY(svg.contains("<polyline") || svg.contains("<path"));
    QVERIFY(window.GetScene()->GetRoot()->GetCacheEnabled());
    // A cancelled size dialog writes nothing.
    QFile::remove(path);
    ModalSeam::PushAnswer(path);
    // Here the path is accepted and the size refused, so the export has to stop without having
    // created the file.
    ModalSeam::PushCancel();
    window.saveSVG();
    QVERIFY(!QFile::exists(path));
}

// The top tick's number stands above its tick, where the drawing of the
// scene ends at the root's edge: in any font it is drawn whole inside the
// drawing, never cut at its top.
void TestChartleafWindow::exportKeepsTheTopNumberWhole_data()
{
    QTest::addColumn<int>("pixels"); // the font's size; 0: the application's own
    QTest::newRow("the application's font") << 0;
    QTest::newRow("a large font") << 30;
    QTest::newRow("a very large font") << 48;
}

void TestChartleafWindow::exportKeepsTheTopNumberWhole()
{
    QFETCH(int, pixels);
    // The application font is shared by later tests. It is put back before the first check,
    // because a failing check returns from the function at once.
    const QFont before = QApplication::font();
    if (pixels > 0) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(pixels);
        QApplication::setFont(font);
    }
    auto data = TwoColumns(2000);
    // Held by pointer so that the window can be destroyed before the old font returns; it then
    // lives under a single font from start to end.
    auto window = std::make_unique<ChartsleafWindow>(nullptr);
    window->SetDataSet(data.get());
    BookmarkMainGraphItem* root = window->GetScene()->GetRoot();
    // Size and paddings are copied out here because the root goes away with the window, well
    // before they are used.
    const QSize size = root->boundingRect().size().toSize();
    const int axisX = root->GetPlot()->GetLeftPadding();
    const int topTick = root->GetPlot()->GetTopPadding();
    const QString path = m_Dir.filePath("top.svg");
    ModalSeam::PushAnswer(path);
    // Exporting at the root's own size lets the plot's paddings serve directly as pixel rows and
    // columns in the image.
    PushSize(size.width(), size.height());
    window->saveSVG();
    window.reset();
    QApplication::setFont(before);

    QSvgRenderer svg(path);
    QVERIFY(svg.isValid());
    // The SVG is drawn on white at the same size, so dark pixels come from the drawing alone.
    QImage drawing(size, QImage::Format_RGB32);
    drawing.fill(Qt::white);
    QPainter painter(&drawing);
    svg.render(&painter);
    painter.end();
    // Ink of the numbers, left of the tick marks, by row.
    auto inkInRow = [&](int y) {
        int ink = 0;
        // Stops 6 pixels short of the axis to leave out the tick marks. A pixel counts when its
        // grey value is under 128, which ignores the faint edges of smoothed text.
        for (int x = 0; x < axisX - 6; ++x)
            ink += qGray(drawing.pixel(x, y)) < 128;
        return ink;
    };
    // A number cut off at the top would have ink in the very first row.
    QCOMPARE(inkInRow(0), 0);
    int topInk = -1;
    // Looks for the first row with ink. Without any, topInk stays -1 and the next check fails.
    for (int y = 0; y < size.height() && topInk < 0; ++y)
        if (inkInRow(y) > 0)
            topInk = y;
    // The top number is there, by its tick.
    QVERIFY(topInk > 0);
    // Ink that starts 3 or more pixels below the top tick would belong to a lower number, meaning
    // the top one is missing. The failure message gives the row found.
    QVERIFY2(topInk < topTick + 3, qPrintable(QString::number(topInk)));
}

void TestChartleafWindow::fitToContentsAfterRemoval()
{
    auto data = TwoColumns(2000);
    ChartsleafWindow window(nullptr);
    window.SetDataSet(data.get());
    BookmarkMainGraphItem* root = window.GetScene()->GetRoot();
    BookmarkChildItem* stack = root->AddChildPlot(100, 900);
    stack->AddChildPlot(200, 300);
    window.fitToContents();
    // Three levels at the default sizes need 3 * 200 + 2 * 40 = 680, so a height above 600 shows
    // that the nested stack is included.
    QVERIFY(window.GetScene()->sceneRect().height() > 600);
    // Queued in advance for a question asked during the removal.
    ModalSeam::PushAnswer(int(QMessageBox::No));
    stack->removeStack();
    // Objects scheduled for deletion go away when their event is handled. No event loop runs here,
    // so the events are sent by hand; otherwise leftover items could still count towards the
    // scene's bounds.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.fitToContents();
    QCOMPARE(window.GetScene()->sceneRect(), window.GetScene()->itemsBoundingRect());
    // The root alone takes about 200; one remaining row of stacks would bring it to about 440.
    QVERIFY(window.GetScene()->sceneRect().height() <= 210);
}

// At a screen of 1100 by 800 the window opens with the root and a row of
// stacks in sight, and adding a stack does not move the plots already shown.
void TestChartleafWindow::opensWithRoomAndHoldsTheView()
{
    // Fixes the screen area so that the result does not depend on the machine's display. The empty
    // rectangle at the end takes the setting back.
    WindowFit::SetFreeArea(QRect(0, 0, 1100, 800));
    auto data = TwoColumns(2000);
    ChartsleafWindow window(nullptr);
    window.SetDataSet(data.get());
    WindowFit::Fit(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QGraphicsView* view = window.GetView();
    BookmarkMainGraphItem* root = window.GetScene()->GetRoot();
    // Where the root appears in the viewport, before any stack exists. Equal values later mean
    // that the view has neither scrolled nor recentred.
    const QPoint rootAt = view->mapFromScene(root->scenePos());
    BookmarkChildItem* first = root->AddChildPlot(100, 900);
    // Lets pending layout and scroll bar changes happen first, since a jump of the view would come
    // from those.
    QApplication::processEvents();
    QCOMPARE(view->mapFromScene(root->scenePos()), rootAt);
    const QPoint firstAt = view->mapFromScene(first->scenePos());
    BookmarkChildItem* second = root->AddChildPlot(1000, 1900);
    QApplication::processEvents();
    QCOMPARE(view->mapFromScene(root->scenePos()), rootAt);
    // Only the vertical position is compared, because the row is now shared by two stacks and may
    // be divided anew.
    QCOMPARE(view->mapFromScene(first->scenePos()).y(), firstAt.y());
    // The operator gives the smallest rectangle around root and stacks, which must fit in the
    // viewport without scrolling.
    const QRectF shown = root->sceneBoundingRect() | first->sceneBoundingRect() | second->sceneBoundingRect();
    QVERIFY2(view->viewport()->rect().contains(view->mapFromScene(shown).boundingRect()),
             qPrintable(QString("viewport %1x%2").arg(view->viewport()->width()).arg(view->viewport()->height())));
    // A window's position includes its frame but its size does not, so the frame is added before
    // testing against the screen.
    const QSize extra = WindowFit::FrameExtra(&window);
    QVERIFY(QRect(0, 0, 1100, 800).contains(QRect(window.pos(), window.size() + extra)));
    WindowFit::SetFreeArea(QRect());
}

void TestChartleafWindow::loadSaysHowManyStacksAreTooNarrow_data()
{
    QTest::addColumn<int>("stacks");
    QTest::addColumn<QString>("said");
    QTest::newRow("two wide stacks") << 2 << "";
    // 5 px gaps alone take more than the scene's 850 px.
    QTest::newRow("two hundred slivers")
        << 200 << "200 of the 200 stacks are narrower than 10 pixels at this width, too narrow to show their plots.";
}

void TestChartleafWindow::loadSaysHowManyStacksAreTooNarrow()
{
    QFETCH(int, stacks);
    QFETCH(QString, said);
    auto data = TwoColumns(2000);
    ChartsleafWindow window(nullptr);
    window.SetDataSet(data.get());
    // A window 900 wide gives the scene 850. With 200 stacks the gaps would need 200 * 5 = 1000
    // pixels, so nothing is left for the plots.
    window.resize(900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QByteArray text = "<Chartleaf><RootStack><ChildStacks>";
    // For 200 stacks this is 10 rows each: 0 to 9, 10 to 19 and so on up to 1990 to 1999, the last
    // row of the data.
    const int rows = 2000 / stacks;
    for (int i = 0; i < stacks; ++i)
        text += QString("<Stack><FromIndex>%1</FromIndex><ToIndex>%2</ToIndex><ChildStacks/></Stack>")
                    .arg(i * rows)
                    .arg(i * rows + rows - 1)
                    .toUtf8();
    text += "</ChildStacks></RootStack></Chartleaf>";
    const QString path = TestSupport::WriteFile(m_Dir.filePath("many.clf"), text);
    ModalSeam::ClearAsked();
    ModalSeam::PushAnswer(path);
    window.loadFile();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    // Stacks too narrow to show are still added; the message informs and refuses nothing.
    QCOMPARE(window.GetScene()->GetRoot()->GetConnections()->size(), stacks);
    const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
    // One entry is the file dialog; the second, if expected, is the message about narrow stacks.
    QCOMPARE(asked.size(), said.isEmpty() ? 1 : 2);
    if (!said.isEmpty()) {
        QCOMPARE(asked.last().kind, ModalSeam::Kind::Information);
        QCOMPARE(asked.last().text, said);
    }
}

namespace {

// A file of first-level stacks, each 2000 / count rows wide.
QByteArray StacksFile(int count)
{
    QByteArray text = "<Chartleaf><RootStack><ChildStacks>";
    // The count must be at least 1. The counts used, 2, 4 and 200, divide 2000 evenly, so the
    // stacks cover all rows and end at 1999; for 4 they are 0 to 499, 500 to 999 and so on.
    const int rows = 2000 / count;
    for (int i = 0; i < count; ++i)
        text += QString("<Stack><FromIndex>%1</FromIndex><ToIndex>%2</ToIndex><ChildStacks/></Stack>")
                    .arg(i * rows)
                    .arg(i * rows + rows - 1)
                    .toUtf8();
    return text + "</ChildStacks></RootStack></Chartleaf>";
}

} // namespace

// A file that is refused answers with its error and nothing else, even when
// the scene holds stacks too narrow to show their plots.
void TestChartleafWindow::refusedLoadShowsOnlyTheError()
{
    auto data = TwoColumns(2000);
    ChartsleafWindow window(nullptr);
    window.SetDataSet(data.get());
    window.resize(900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ModalSeam::PushAnswer(TestSupport::WriteFile(m_Dir.filePath("slivers.clf"), StacksFile(200)));
    window.loadFile();
    QCOMPARE(ModalSeam::AskedQuestions().last().kind, ModalSeam::Kind::Information); // they are narrow
    // A file loaded into an empty scene counts as saved, which gives the loop below a known state
    // to compare with.
    QVERIFY(!window.HasUnsavedStacks());

    // Two kinds of bad file: one whose XML breaks off inside a stack, and one that is well formed
    // but names row 9000 in a data set of 2000 rows.
    for (const QByteArray& refused : {QByteArray("<Chartleaf><RootStack><ChildStacks><Stack>"),
                                      QByteArray("<Chartleaf><RootStack><ChildStacks><Stack><FromIndex>5</"
                                                 "FromIndex><ToIndex>9000</ToIndex><ChildStacks/></Stack>"
                                                 "</ChildStacks></RootStack></Chartleaf>")}) {
        ModalSeam::ClearAsked();
        ErrorReporter::Clear();
        ModalSeam::PushAnswer(TestSupport::WriteFile(m_Dir.filePath("refused.clf"), refused));
        window.loadFile();
        QCOMPARE(ErrorReporter::Shown().size(), 1);
        QCOMPARE(ErrorReporter::Last().first, QString("Error reading file"));
        const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
        QCOMPARE(asked.size(), 1); // the file dialog only
        QCOMPARE(asked.first().title, QString("Load Chartleaf"));
        QVERIFY(asked.first().kind != ModalSeam::Kind::Information);
        // The earlier 200 stacks are still there and no part of the refused file was added.
        QCOMPARE(window.GetScene()->GetRoot()->GetConnections()->size(), 200);
        QVERIFY(!window.HasUnsavedStacks());
    }
}

void TestChartleafWindow::loadedStacksCountAsUnsaved_data()
{
    QTest::addColumn<QString>("before"); // "", "made", "saved", "loaded"
    QTest::addColumn<bool>("unsaved");
    // The scene then holds what the file holds, and no more.
    QTest::newRow("into an empty scene") << "" << false;
    // Loading adds next to the stacks there: the tree is in no file.
    QTest::newRow("beside unsaved stacks") << "made" << true;
    QTest::newRow("beside saved stacks (the same file again)") << "saved" << true;
    QTest::newRow("beside stacks loaded from another file") << "loaded" << true;
}

void TestChartleafWindow::loadedStacksCountAsUnsaved()
{
    QFETCH(QString, before);
    QFETCH(bool, unsaved);
    auto data = TwoColumns(2000);
    ChartsleafWindow window(nullptr);
    window.SetDataSet(data.get());
    const QString two = TestSupport::WriteFile(m_Dir.filePath("two.clf"), StacksFile(2));
    const QString four = TestSupport::WriteFile(m_Dir.filePath("four.clf"), StacksFile(4));
    // Both cases start from a stack made by hand; "saved" then writes it to a file below.
    if (before == "made" || before == "saved")
        QVERIFY(window.GetScene()->GetRoot()->AddChildPlot(100, 900));
    if (before == "saved") {
        // Saving goes to two.clf and replaces its two stacks with the one over rows 100 to 900, so
        // the load further down reads back what the scene already holds.
        ModalSeam::PushAnswer(two);
        QVERIFY(window.Save());
    } else if (before == "loaded") {
        ModalSeam::PushAnswer(four);
        window.loadFile();
    }
    // Before the load under test, only the stack made by hand is unsaved; after a save or a first
    // load the scene matches its file.
    QCOMPARE(window.HasUnsavedStacks(), before == "made");
    ModalSeam::PushAnswer(two);
    window.loadFile();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(window.HasUnsavedStacks(), unsaved);
    // Closing asks about exactly that.
    ModalSeam::ClearAsked();
    // Queued for each row, but used only if closing asks. An unused answer is dropped at the end
    // of the test.
    ModalSeam::PushAnswer(int(QMessageBox::Discard));
    QVERIFY(window.ConfirmClose());
    QCOMPARE(ModalSeam::AskedQuestions().size(), unsaved ? 1 : 0);
    // An empty queue shows that the question really took the Discard answer.
    if (unsaved)
        QCOMPARE(ModalSeam::PendingAnswers(), 0);
    ModalSeam::ClearAnswers();
}

void TestChartleafWindow::factory()
{
    ToolWindowRegistry registry;
    RegisterBookmarkWindows(registry);
    QWidget mainWindow;
    ToolWindowContext context;
    context.parent = &mainWindow;
    // The context has a parent but no data set, so the registry must return an error title in
    // place of a window.
    ToolWindow refused = registry.Create("Chartleaf", context);
    QVERIFY(!refused.window);
    QCOMPARE(refused.errorTitle, QString("Error - No Data Set"));

    auto data = TwoColumns(500);
    LeafLabels labels;
    context.data = data.get();
    context.labels = &labels.collection;
    ToolWindow made = registry.Create("Chartleaf", context);
    // The cast gives null for a missing window or one of another class, so the next check covers
    // both.
    auto* window = qobject_cast<ChartsleafWindow*>(made.window.get());
    QVERIFY(window);
    QVERIFY(!made.modal);
    // The context names a parent, but the window is made without one: it belongs to the returned
    // object, not to the main window.
    QVERIFY(!window->parent());
    QCOMPARE(window->GetScene()->GetDataSet(), data.get());
    QCOMPARE(window->GetStudyLabels()->GetLabelCount(), 2);
}

void TestChartleafWindow::bookmarkSceneFromTheLauncher()
{
    WindowFit::SetFreeArea(QRect(0, 0, 1920, 1200));
    auto data = TwoColumns(1000);
    auto launcher = std::make_unique<TemporalLensUserWindow>(data.get());
    // Buttons are found by position, so the text is checked next to catch a change in their order.
    QPushButton* button = launcher->GetButtons().at(14);
    QCOMPARE(button->text(), QString("Bookmark Plot"));
    QVERIFY(button->isEnabled());
    button->click();
    QCOMPARE(launcher->GetOpenedWindows().size(), 1);
    auto* window = qobject_cast<BookmarkSceneWidget*>(launcher->GetOpenedWindows().first());
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QString("Bookmark Scene"));
    // As a child of the launcher the window is destroyed with it, which the end of this test
    // confirms.
    QCOMPARE(window->parent(), launcher.get());
    QCOMPARE(window->GetScene()->GetLabels(), launcher->GetLabels());
    QCOMPARE(window->GetScene()->GetDataSet(), data.get());
    QVERIFY(window->GetScene()->GetRoot());
    // The root's "Label Section" shares the launcher's labels.
    window->GetScene()->GetRoot()->AddChildPlot(100, 500);
    window->showStats();
    QCOMPARE(ModalSeam::AskedQuestions().last().title, QString("Visualisation Info"));
    // The item count is the last row minus the first, 500 - 100 = 400, so the end row is not
    // counted.
    QVERIFY(ModalSeam::AskedQuestions().last().text.contains("Stack 1 - No data items: 400 width: 695"));
    // A QPointer turns null when its object is destroyed, so it can be tested after the launcher
    // is gone, where a plain pointer could not.
    QPointer<QWidget> opened = window;
    launcher.reset();
    QVERIFY(!opened);
    WindowFit::SetFreeArea(QRect());
}

// The class with Q_OBJECT is defined in a source file, so its generated meta-object code has to be
// included below it for the slots to be found.
KELVORA_TEST_MAIN(TestChartleafWindow)
#include "tst_chartleafwindow.moc"
