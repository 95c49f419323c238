// The main window's project and label files: Export Project, the four
// label exports, Import Project and the ground-truth comparison, with their
// questions and messages.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/safefilewriter.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/colormap.h"
#include "DataHandler/dataset.h"
#include "GUI/classwidget.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/mainwindow.h"
#include "GUI/tableresultwidget.h"
#include "GroundTruith/Widgets/groundtruithcomparisionwidget.h"
#include "GroundTruith/Widgets/groundtruithwidget.h"
#include "GroundTruith/groundtruithbehaviorcollection.h"
#include "GroundTruith/groundtruithreader.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "LabelHandler/labelfilewriter.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <vector>

namespace {

// 20 rows: x = 1, 2, 3, ...; y = 1.5 * row - 2; time texts "1" to "20".
DataSet* LabelFileRows()
{
    // One inner vector per row here, the layout MakeDataSet is given. Row r = 5 gives x = 6, y =
    // 5.5 and the time text "6", so a time text is the row index plus one; the expected strings in
    // the tests rest on that offset.
    std::vector<std::vector<double>> values;
    for (int r = 0; r < 20; ++r)
        values.push_back({double(r + 1), 1.5 * r - 2});
    return TestSupport::MakeDataSet({"x", "y"}, values);
}

// Puts the label straight into the window's label collection and goes round the label tabs, so no
// tab comes with it. Tests that count tabs after Label() rely on this and expect 0; tests that
// need a tab call AddGroup on the labelled data tab instead.
BehaviorLabel* AddLabel(MainWindow& w, const QString& name, const QColor& color)
{
    auto* label = new BehaviorLabel();
    label->SetName(name);
    label->SetColor(color);
    w.GetLabelCollection()->AddBehaviorLabel(name, label);
    return label;
}

// Does by hand what labelling a segment amounts to: state, colour, then an instance that ties the
// segment to the label. The label must have its colour before the call, since the segment takes a
// copy of it here and is not recoloured later.
void Link(BehaviorLabel* label, CutSegment* segment)
{
    segment->SetState(CutSegment::LABELED);
    segment->SetColor(label->GetColor());
    auto* instance = new LabelInstance();
    instance->SetCutSegment(segment);
    label->AddLabel(instance);
}

// walk: rows [0,5) and [10,20); rest: rows [5,8).
void Label(MainWindow& w)
{
    // Rows 8 and 9 stay unlabelled between the two labels, which gives the exports a gap to show.
    // The label walk is added first, so it comes first in the files, and its two segments hold 5 +
    // 10 = 15 rows.
    CutCollection* cuts = w.GetCutCollection();
    BehaviorLabel* walk = AddLabel(w, "walk", Qt::red);
    BehaviorLabel* rest = AddLabel(w, "rest", Qt::green);
    CutSegment* a = cuts->InsertCut(0, 5, CutSegment::UNLABELED);
    CutSegment* b = cuts->InsertCut(5, 8, CutSegment::UNLABELED);
    CutSegment* c = cuts->InsertCut(10, 20, CutSegment::UNLABELED);
    Link(walk, a);
    Link(rest, b);
    Link(walk, c);
}

// The kinds of the questions asked since the last ClearAsked, in the order asked. They are turned
// into int so that they compare with the QList<int> columns of the test data.
QList<int> Kinds()
{
    QList<int> kinds;
    for (const ModalSeam::Asked& asked : ModalSeam::AskedQuestions())
        kinds << int(asked.kind);
    return kinds;
}

// A snapshot to take before an action that opens a window: what is in a later list of top-level
// widgets but not in this set was opened by the action.
QSet<QWidget*> TopLevels()
{
    // The list is kept in a variable because begin() and end() must come from the same list; two
    // calls of topLevelWidgets() would give iterators into two different temporaries.
    const QWidgetList widgets = QApplication::topLevelWidgets();
    return QSet<QWidget*>(widgets.begin(), widgets.end());
}

// The titles of the questions asked since the last ClearAsked, in order. A comparison with a list
// of one title therefore also shows that no second question or message followed.
QStringList Titles()
{
    QStringList titles;
    for (const ModalSeam::Asked& asked : ModalSeam::AskedQuestions())
        titles << asked.title;
    return titles;
}

// Rows whose time texts are "1" to the row count.
DataSet* ManyRows(int rows)
{
    // Unlike LabelFileRows this passes columns, not rows: two vectors of the given length, all
    // 1.0. release() gives up the ownership, so the caller gets a plain pointer as from
    // LabelFileRows.
    return TestSupport::MakeColumnDataSet({"x", "y"},
                                          std::vector<std::vector<double>>(2, std::vector<double>(rows, 1.0)))
        .release();
}

// A project of many groups, each a label tab when imported.
QByteArray ManyGroupsProject(int lines)
{
    // The records are spread so that names and places both vary. As 37 shares no factor with 4096,
    // the first 4096 lines name 4096 different groups before a name comes again.
    QByteArray file;
    for (int k = 0; k < lines; ++k) {
        // The remainder is taken before the 1 is added, so starts run from 1 to 4000 and ends
        // reach 4050 at most, inside the 5000 rows the test uses. For k = 1: 7919 % 4000 = 3919,
        // so the line is "g37,3920,3922".
        const int start = 1 + k * 7919 % 4000;
        file += "g" + QByteArray::number(k * 37 % 4096) + ',' + QByteArray::number(start) + ','
                + QByteArray::number(start + 1 + k % 50) + '\n';
    }
    return file;
}

// Raw counts of a tag at rest, three axes in narrow bands: read as a
// project, the first count would name a group and the next two rows of the
// data, on every line.
QByteArray RestingCounts(int lines)
{
    // The fields stay within 2040 to 2044, 1909 to 1968 and 2921 to 2960. The second is below the
    // third on each line and both are below 5000, so with 5000 rows each line would pass as an
    // interval if only its numbers were looked at. The first line is "2040,1909,2921".
    QByteArray file;
    for (int k = 0; k < lines; ++k)
        file += QByteArray::number(2040 + k % 5) + ',' + QByteArray::number(1909 + k * 7 % 60) + ','
                + QByteArray::number(2921 + k * 3 % 40) + '\n';
    return file;
}

QByteArray TinyPng()
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The closing sentence shared by the refusals of a file that is no project. It is a QString, not a
// plain literal, so that the tests can join it to a literal with +.
const QString kWhatAProjectHolds = "A project file holds one line per labelled segment: the label name and the times "
                                   "of its first and last row, separated by commas. Nothing was imported.";

// Global because a Qt message handler is a plain function and cannot capture anything. It is
// emptied just before the handler is installed, so it holds the messages of one import only.
QStringList g_Messages;

// Keeps the text and passes nothing on, so while this handler is installed the messages are not
// printed. The earlier handler has to be put back afterwards, or the log output of the later tests
// would vanish too.
void KeepMessages(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_Messages << message;
}

} // namespace

// Each test builds a window of its own, queues the answers with ModalSeam in the order the window
// will ask, runs the action, and then checks the questions asked, the errors shown, the status bar
// and the files. Answers must be queued before the action, because the questions come up while it
// runs. Qt Test calls a slot ending in _data first and then runs the slot of the same name once
// per row.
class TestMainWindowLabelFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void exportProjectWritesTheLabels();
    void exportProjectCancelledOrFailing();
    void exportProjectAddsItsSuffix_data();
    void exportProjectAddsItsSuffix();
    void exportProjectAsksBeforeReplacingTheCompletedName_data();
    void exportProjectAsksBeforeReplacingTheCompletedName();
    void labelExportWithoutLabelsWritesNothing();
    void labelExports_data();
    void labelExports();
    void labelExportCancelled_data();
    void labelExportCancelled();
    void labelExportFailureIsShown();
    void summarySaysWhatItLeftOut_data();
    void summarySaysWhatItLeftOut();
    void failedWriteSaysSoOnce_data();
    void failedWriteSaysSoOnce();
    void failedSeparateFilesLeaveNoEmptyFolder_data();
    void failedSeparateFilesLeaveNoEmptyFolder();
    void withoutDataNothingIsAsked();
    void projectExportedAndImportedAgain();
    void projectNamesWithCommasAndQuotesComeBack();
    void projectOverRepeatedTimesKeepsEachSegmentsRows();
    void writersAskBeforeReplacingTheImportedFile_data();
    void writersAskBeforeReplacingTheImportedFile();
    void importSkipsIntervalsThatCannotBeCut();
    void importIntoTheOriginatingDataAddsNoGroup();
    void importSaysWhatItDropped();
    void manyNewGroupsAreAskedAbout_data();
    void manyNewGroupsAreAskedAbout();
    void loggerOfTimesIsRefused();
    void loggerOfCountsIsRefused();
    void nothingImportedIsSaidSo_data();
    void nothingImportedIsSaidSo();
    void groundTruithOpensTheComparison();
    void groundTruithReadErrors_data();
    void groundTruithReadErrors();
    void newDataClosesTheComparison();

private:
    // Shared by the tests and removed with the test object, so its files pile up during the run.
    // Tests that check what a folder holds use a QTemporaryDir of their own instead. The subfolder
    // "missing" must never be made here: several tests use it as a folder that does not exist.
    QTemporaryDir m_Dir;
};

void TestMainWindowLabelFiles::initTestCase()
{
    // Has to come before the first window asks anything: from here on questions take the queued
    // answers instead of waiting for a user. If a check fails in this slot, Qt Test runs none of
    // the tests.
    ModalSeam::SetTestMode(true);
    QVERIFY(m_Dir.isValid());
}

// Runs before each test and before each data row. The reporter and the seam keep static state, and
// a failed check returns from its test at once, so answers left in the queue would otherwise be
// taken by the next test's questions. The failure set on SafeFileWriter is not reset here; the
// tests that set it take it back themselves.
void TestMainWindowLabelFiles::init()
{
    ErrorReporter::Clear();
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
}

// The end of a record is the time of the row after the segment, since segment ends are exclusive:
// rows [0,5) give "1" and the text of row 5, "6". For [10,20) there is no row 20, so row 19's text
// "20" stands with the extra field. Records are grouped by label, so both of walk's come before
// rest's, although rest lies between them in the data.
void TestMainWindowLabelFiles::exportProjectWritesTheLabels()
{
    MainWindow w;
    w.SetDataSet(LabelFileRows());
    Label(w);
    const QString path = m_Dir.filePath("project.fcr");
    ModalSeam::PushAnswer(path);
    // Goes through the menu action, so the connection of the action to its slot is covered too;
    // other tests call the slot directly.
    w.FindAction("Export Project")->trigger();
    // Just one question: the name already ends in the project suffix and no such file exists, so
    // neither a completed name nor a replacement has to be asked about.
    QCOMPARE(Kinds(), QList<int>{int(ModalSeam::Kind::SaveFile)});
    QCOMPARE(Titles(), QStringList{"Export Labels"});
    QVERIFY(ErrorReporter::Shown().isEmpty()); // success is silent
    // The last segment ends at the row count: its end is the last row's
    // text, and it says that it takes that row in.
    QCOMPARE(TestSupport::ReadFile(path),
             QByteArray("walk,\"1\",\"6\"\nwalk,\"11\",\"20\",through the last row\nrest,\"6\",\"9\"\n"));
}

void TestMainWindowLabelFiles::exportProjectCancelledOrFailing()
{
    MainWindow w;
    w.SetDataSet(LabelFileRows());
    Label(w);
    // A cancelled save dialog is the user's own choice, so the export ends without an error
    // report.
    ModalSeam::PushCancel();
    w.exportProject();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    // A folder that does not exist cannot hold the file.
    ModalSeam::PushAnswer(m_Dir.filePath("missing/project.fcr"));
    w.exportProject();
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QCOMPARE(ErrorReporter::Last().first, QString("Error writing label collection"));
    // "Error: " is 7 characters long, so a size above 7 means that a reason follows the prefix.
    QVERIFY2(ErrorReporter::Last().second.startsWith("Error: ") && ErrorReporter::Last().second.size() > 7,
             qPrintable(ErrorReporter::Last().second));
    // The failed export must not have made the missing folder in order to write into it either.
    QVERIFY(!QFile::exists(m_Dir.filePath("missing/project.fcr")));
}

void TestMainWindowLabelFiles::exportProjectAddsItsSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("without") << "project"
                             << "project.fcr";
    QTest::newRow("with") << "project.fcr"
                          << "project.fcr";
    // The suffix is recognised whatever its case, and the name is kept as typed.
    QTest::newRow("upper case") << "PROJECT.FCR"
                                << "PROJECT.FCR";
    // A different suffix is kept and the project suffix is added after it. Replacing it would turn
    // "project.csv" into "project.fcr", and would cut the "03" off the date in the next row.
    QTest::newRow("other suffix") << "project.csv"
                                  << "project.csv.fcr";
    QTest::newRow("a date") << "dive.2024.03"
                            << "dive.2024.03.fcr";
}

void TestMainWindowLabelFiles::exportProjectAddsItsSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    // A folder per row, so the listing below shows this row's file alone. It also keeps
    // "project.fcr" and "PROJECT.FCR" from being the same file where the file system ignores case.
    QTemporaryDir dir;
    MainWindow w;
    w.SetDataSet(LabelFileRows());
    Label(w);
    ModalSeam::PushAnswer(dir.filePath(typed));
    w.exportProject();
    // Comparing the whole listing shows both that the completed name was written and that nothing
    // was left under the name as typed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(w.statusBar()->currentMessage(), QString("Project exported: %1").arg(written));
}

void TestMainWindowLabelFiles::exportProjectAsksBeforeReplacingTheCompletedName_data()
{
    // The answers are held as int, the form in which they are queued for the seam and compared in
    // the test.
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes replaces it") << int(QMessageBox::Yes);
    QTest::newRow("No keeps it") << int(QMessageBox::No);
}

// The save dialog asked about "dive", not about "dive.fcr": an earlier
// project of that name is replaced only after a question of its own.
void TestMainWindowLabelFiles::exportProjectAsksBeforeReplacingTheCompletedName()
{
    QFETCH(int, answer);
    QTemporaryDir dir;
    // Differs from anything the labels of Label() would produce, so the content tells which of the
    // two projects the file holds at the end.
    const QByteArray old = "rest,\"1\",\"2\"\n";
    const QString path = TestSupport::WriteFile(dir.filePath("dive.fcr"), old);
    MainWindow w;
    w.SetDataSet(LabelFileRows());
    Label(w);
    // Read before the export so that the No case can ask for an unchanged state, whatever that
    // state was.
    const bool unsaved = w.HasUnsavedSegments();
    // The first answer goes to the save dialog, the second to the question about the completed
    // name. The queue must be empty afterwards: a remaining answer would mean that the second
    // question never came.
    ModalSeam::PushAnswer(dir.filePath("dive"));
    ModalSeam::PushAnswer(answer);
    w.FindAction("Export Project")->trigger();
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    QCOMPARE(Kinds(), (QList<int>{int(ModalSeam::Kind::SaveFile), int(ModalSeam::Kind::Question)}));
    QCOMPARE(Titles(), (QStringList{"Export Labels", "Export Labels"}));
    QCOMPARE(ModalSeam::AskedQuestions().last().text, QString("dive.fcr already exists.\nDo you want to replace it?"));
    // Enter keeps the file, as the file dialog's own question does.
    QCOMPARE(ModalSeam::AskedQuestions().last().defaultButton, QMessageBox::No);
    QVERIFY(ErrorReporter::Shown().isEmpty());
    // Hidden entries are listed too, so a temporary file left beside the project would show up
    // here in both cases.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"dive.fcr"});
    if (answer == int(QMessageBox::Yes)) {
        QCOMPARE(TestSupport::ReadFile(path),
                 QByteArray("walk,\"1\",\"6\"\nwalk,\"11\",\"20\",through the last row\nrest,\"6\",\"9\"\n"));
        QCOMPARE(w.statusBar()->currentMessage(), QString("Project exported: dive.fcr"));
        QVERIFY(!w.HasUnsavedSegments());
    } else {
        QCOMPARE(TestSupport::ReadFile(path), old);
        QVERIFY(w.statusBar()->currentMessage().isEmpty());
        // Declining must not count as having saved the work.
        QCOMPARE(w.HasUnsavedSegments(), unsaved);
    }
}

// The check for something to export comes before the first question, so the user does not choose a
// format and a file for nothing. A group without segments counts as nothing, and the outcome is
// told in the status bar, not as an error.
void TestMainWindowLabelFiles::labelExportWithoutLabelsWritesNothing()
{
    MainWindow w;
    w.SetDataSet(LabelFileRows());
    w.GetLabeledDataTab()->AddGroup("walk"); // a label without segments
    w.FindAction("Export Label Summary")->trigger();
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(w.statusBar()->currentMessage(),
             QString("Export Label Summary: no segment is labelled yet, so there is nothing to export; nothing "
                     "was written."));
}

// Each row holds the questions in order, the files that must exist afterwards and the first lines
// of the first of them. The test reads from the second kind whether a folder or a file name is to
// be answered, so that entry must match what the format really asks.
void TestMainWindowLabelFiles::labelExports_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("lines"); // first lines of the first file
    const int item = int(ModalSeam::Kind::Item);
    const int save = int(ModalSeam::Kind::SaveFile);
    const int folder = int(ModalSeam::Kind::Directory);
    // The only format with a third question, for the column its statistics are of. The 15 data
    // rows are walk's 5 + 10.
    QTest::newRow("summary") << "Write Label Collection (Summary)" << QList<int>{item, save, item}
                             << QStringList{"Export Labels", "Export Labels", "Attribute to export"}
                             << QStringList{"summary.csv"}
                             << QStringList{"Name:,walk", "Number instances:,2", "Total Duration (Data Rows):,15"};
    // One folder per label, and the numbers of the cuts start again at 0 in each. The columns end
    // in a tab, the last one too, which is why the expected lines do.
    QTest::newRow("separate") << "Write Label Collection (Data - Seperate Files)" << QList<int>{item, folder}
                              << QStringList{"Export Labels", "Export Labels Directory"}
                              << QStringList{"walk/cut0.txt", "walk/cut1.txt", "rest/cut0.txt"}
                              << QStringList{"Time \tx\ty\t", "1\t1\t-2\t", "2\t2\t-0.5\t"};
    QTest::newRow("combined") << "Write Label Collection (Data - Combined)" << QList<int>{item, folder}
                              << QStringList{"Export Labels", "Export Labels Directory"}
                              << QStringList{"walk.txt", "rest.txt"} << QStringList{"Time \tx\ty\t", "1\t1\t-2\t"};
    // The last column holds the position of the label in the collection: walk is 0 and rest is 1.
    // Rows without a label get -1.
    QTest::newRow("aligned") << "Write Data Aligned With Behaviors" << QList<int>{item, save}
                             << QStringList{"Export Labels", "Export Data"} << QStringList{"aligned.csv"}
                             << QStringList{"Time,x,y,Behavior", "1,1,-2,0", "2,2,-0.5,0"};
}

void TestMainWindowLabelFiles::labelExports()
{
    QFETCH(QString, format);
    QFETCH(QList<int>, kinds);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, files);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    MainWindow w;
    w.SetDataSet(LabelFileRows());
    Label(w);
    ModalSeam::PushAnswer(format);
    // The second question asks for a folder or for a file, depending on the format. For a folder
    // the export picks the file names itself; for a file the first expected name is the one typed.
    if (kinds.at(1) == int(ModalSeam::Kind::Directory))
        ModalSeam::PushAnswer(dir.path());
    else
        ModalSeam::PushAnswer(dir.filePath(files.first()));
    if (kinds.size() > 2)
        ModalSeam::PushAnswer(QString("y"));
    w.FindAction("Export Label Summary")->trigger();
    QCOMPARE(Kinds(), kinds);
    QCOMPARE(Titles(), titles);
    // Together with the list of kinds this shows that the number of answers and the number of
    // questions agree.
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QVERIFY2(w.statusBar()->currentMessage().startsWith(QStringLiteral("Labels exported: ")),
             qPrintable(w.statusBar()->currentMessage()));
    for (const QString& file : files)
        QVERIFY2(QFile::exists(dir.filePath(file)), qPrintable(file));
    // The text after the last line end becomes an empty entry of its own, which the count for the
    // aligned format below includes.
    const QStringList written = QString::fromUtf8(TestSupport::ReadFile(dir.filePath(files.first()))).split('\n');
    QCOMPARE(written.mid(0, lines.size()), lines);
    if (format.contains("Summary")) {
        // The attribute chosen by name is the one the statistics are of.
        QVERIFY(written.contains("Time From, Time To, Data Row From, Data Row To, Data Length, Max y, Min y, "
                                 "Mean y, Standard Deviation y "));
        // Walk's rows [0,5): times 1 and 6, rows 0 to 5 with the end exclusive, length 5. Their y
        // values are -2, -0.5, 1, 2.5 and 4, so the maximum is 4, the minimum -2 and the mean 1.
        // The squared distances add up to 22.5, and the root of 22.5 / 5 is 2.1213: the deviation
        // divides by the count, not by the count less one.
        QVERIFY(written.contains("1,6,0,5,5,4,-2,1,2.1213203435596424"));
    }
    if (format.contains("Aligned")) {
        QCOMPARE(written.size(), 22); // header, 20 rows, the final line end
        // The header is entry 0, so entry 6 is row 5: time 6, x 6, y = 1.5 * 5 - 2 = 5.5, and it
        // is the first row of rest, label 1.
        QCOMPARE(written.at(6), QString("6,6,5.5,1"));
        // Row 8 lies in the gap between rest and the second walk segment, so its behaviour is -1.
        QCOMPARE(written.at(9), QString("9,9,10,-1"));
        // Row 19, the last one, still belongs to walk: a segment that ends at the row count takes
        // in the last row.
        QCOMPARE(written.at(20), QString("20,20,26.5,0"));
    }
}

// One row for each place where a format can be cancelled. The first row needs no format, since its
// cancel already answers the format question.
void TestMainWindowLabelFiles::labelExportCancelled_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("answered"); // questions answered before the cancel
    QTest::newRow("format question") << QString() << 0;
    QTest::newRow("summary file") << "Write Label Collection (Summary)" << 1;
    QTest::newRow("summary attribute") << "Write Label Collection (Summary)" << 2;
    QTest::newRow("separate folder") << "Write Label Collection (Data - Seperate Files)" << 1;
    QTest::newRow("combined folder") << "Write Label Collection (Data - Combined)" << 1;
    QTest::newRow("aligned file") << "Write Data Aligned With Behaviors" << 1;
}

void TestMainWindowLabelFiles::labelExportCancelled()
{
    QFETCH(QString, format);
    QFETCH(int, answered);
    QTemporaryDir dir;
    MainWindow w;
    w.SetDataSet(LabelFileRows());
    Label(w);
    // Queues as many real answers as the row says and then the cancel, so the cancel falls on the
    // next question.
    if (answered >= 1)
        ModalSeam::PushAnswer(format);
    if (answered >= 2)
        ModalSeam::PushAnswer(dir.filePath("summary.csv"));
    ModalSeam::PushCancel();
    w.exportSummaryLabels();
    // The cancelled question is the last one: going on to ask after a cancel would give a higher
    // count.
    QCOMPARE(ModalSeam::AskedQuestions().size(), answered + 1);
    QVERIFY(ErrorReporter::Shown().isEmpty());
    // Folders are listed as well as files. In the attribute row the file name was already given,
    // and still nothing may exist, so the file must not be created before the last answer.
    QVERIFY(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// The label exports report a failure under the same title as the project export, once and with a
// reason.
void TestMainWindowLabelFiles::labelExportFailureIsShown()
{
    MainWindow w;
    w.SetDataSet(LabelFileRows());
    Label(w);
    ModalSeam::PushAnswer(QString("Write Data Aligned With Behaviors"));
    ModalSeam::PushAnswer(m_Dir.filePath("missing/aligned.csv"));
    w.exportSummaryLabels();
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QCOMPARE(ErrorReporter::Last().first, QString("Error writing label collection"));
    QVERIFY(ErrorReporter::Last().second.startsWith("Error: "));
}

// The expected statistics are worked out over the values that are there, while the length stays 5
// rows. With row 2 missing the mean is still 1 and the deviation is the root of 22.5 / 4, about
// 2.3717. With row 0 missing the values are -0.5, 1, 2.5 and 4: minimum -0.5, mean 1.75, deviation
// the root of 11.25 / 4, about 1.6771.
void TestMainWindowLabelFiles::summarySaysWhatItLeftOut_data()
{
    QTest::addColumn<QList<int>>("missing"); // rows of y without a value
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("firstSegment"); // walk's rows [0,5)
    QTest::newRow("none") << QList<int>{} << "Labels exported: summary.csv"
                          << "1,6,0,5,5,4,-2,1,2.1213203435596424";
    // y over rows 0, 1, 3, 4: -2, -0.5, 2.5, 4.
    QTest::newRow("one") << QList<int>{2}
                         << "Labels exported: summary.csv; 1 missing sample of y left out of the statistics"
                         << "1,6,0,5,5,4,-2,1,2.3717082451262845";
    // Row 9 lies in no labelled segment, so the statistics never met it.
    QTest::newRow("one per label, one unlabelled")
        << QList<int>{0, 6, 9, 19} << "Labels exported: summary.csv; 3 missing samples of y left out of the statistics"
        << "1,6,0,5,5,4,-0.5,1.75,1.6770509831248424";
}

// The summary's columns are as they always were; what its statistics left
// out is said when it has been written.
void TestMainWindowLabelFiles::summarySaysWhatItLeftOut()
{
    QFETCH(QList<int>, missing);
    QFETCH(QString, message);
    QFETCH(QString, firstSegment);
    DataSet* data = LabelFileRows();
    // A copy of column 1, the y values. The gaps are made in the copy and written back as a whole
    // column, before the window gets the data, so the window never sees the full column.
    std::vector<double> y(data->GetColumnData(1), data->GetColumnData(1) + 20);
    for (int row : missing)
        y[size_t(row)] = std::nan("");
    QVERIFY(data->SetColumnValues(1, y.data(), 20));
    QTemporaryDir dir;
    MainWindow w;
    w.SetDataSet(data);
    Label(w);
    ModalSeam::PushAnswer(QString("Write Label Collection (Summary)"));
    ModalSeam::PushAnswer(dir.filePath("summary.csv"));
    ModalSeam::PushAnswer(QString("y"));
    w.exportSummaryLabels();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(w.statusBar()->currentMessage(), message);
    // The first label's block opens the file: its name, number and duration come first, the column
    // titles are entry 5 and its first segment is entry 6. The entries are read by position, so an
    // added line would be noticed.
    const QStringList written = QString::fromUtf8(TestSupport::ReadFile(dir.filePath("summary.csv"))).split('\n');
    QCOMPARE(written.value(5), QString("Time From, Time To, Data Row From, Data Row To, Data Length, Max y, Min y, "
                                       "Mean y, Standard Deviation y "));
    QCOMPARE(written.value(6), firstSegment);
}

// The files of a multi-file export are counted over all labels: three segments make 3 separate
// files, two labels make 2 combined ones. Walk comes first, so the failure hits its file, number
// 1.
void TestMainWindowLabelFiles::failedWriteSaysSoOnce_data()
{
    QTest::addColumn<QString>("format"); // empty: Export Project
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("stopped"); // where an export of several files stopped
    QTest::newRow("project") << QString() << false << QString();
    QTest::newRow("summary") << "Write Label Collection (Summary)" << false << QString();
    QTest::newRow("separate") << "Write Label Collection (Data - Seperate Files)" << true
                              << "walk/cut0.txt (file 1 of 3)";
    QTest::newRow("combined") << "Write Label Collection (Data - Combined)" << true << "walk.txt (file 1 of 2)";
    QTest::newRow("aligned") << "Write Data Aligned With Behaviors" << false << QString();
}

// A full disk reads as one sentence with its reason, not "Error: Error
// writing file: ...".
void TestMainWindowLabelFiles::failedWriteSaysSoOnce()
{
    QFETCH(QString, format);
    QFETCH(bool, folder);
    QFETCH(QString, stopped);
    QTemporaryDir dir;
    MainWindow w;
    w.SetDataSet(LabelFileRows());
    Label(w);
    // Makes the writer fail at its Commit stage with this text, so the full disk needs no real
    // one. The setting is static and stays until it is taken back.
    SafeFileWriter::SetFailureForTesting(SafeFileWriter::Stage::Commit, "No space left on device");
    if (format.isEmpty()) {
        ModalSeam::PushAnswer(dir.filePath("project.fcr"));
        w.exportProject();
    } else {
        ModalSeam::PushAnswer(format);
        // One name serves both formats that write a single file, since the message expected here
        // does not name the file.
        ModalSeam::PushAnswer(folder ? dir.path() : dir.filePath("labels.csv"));
        if (format.contains("Summary"))
            ModalSeam::PushAnswer(QString("y"));
        w.exportSummaryLabels();
    }
    // Taken back before the first check, because a failing check leaves the test at once and
    // init() does not reset it; the writes of later tests would then fail as well.
    SafeFileWriter::SetFailureForTesting(SafeFileWriter::Stage::None);
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QCOMPARE(ErrorReporter::Last().first, QString("Error writing label collection"));
    QString shown = "Error writing file: No space left on device";
    // Only an export of several files has to say where it stopped and what became of the folder; a
    // single file needs no more than the reason.
    if (!stopped.isEmpty())
        shown += "\nThe export stopped at " + stopped + " and replaced no file: the folder holds what it held before.";
    QCOMPARE(ErrorReporter::Last().second, shown);
    // Other refusals keep their "Error: " before the writer's text.
    ErrorReporter::Clear();
    // A missing folder fails when the file is opened, not at the commit, so this goes through the
    // other form of the message, with its prefix.
    ModalSeam::PushAnswer(m_Dir.filePath("missing/project.fcr"));
    w.exportProject();
    QVERIFY2(ErrorReporter::Last().second.startsWith("Error: Unable to open file: "),
             qPrintable(ErrorReporter::Last().second));
}

// The two rows start from an empty folder and from one where the label folders are there already,
// as the clean-up has to tell these apart.
void TestMainWindowLabelFiles::failedSeparateFilesLeaveNoEmptyFolder_data()
{
    QTest::addColumn<bool>("userFolders");
    QTest::newRow("folders the export made") << false;
    QTest::newRow("folders the user had") << true;
}

// The export makes a folder per label; one it made and could not fill goes
// again, while the user's own folders and files stay untouched.
void TestMainWindowLabelFiles::failedSeparateFilesLeaveNoEmptyFolder()
{
    QFETCH(bool, userFolders);
    QTemporaryDir dir;
    // The folder rest is left empty on purpose: a clean-up that removed empty folders without
    // asking who made them would take it too. The file in walk shows that the contents stay.
    if (userFolders) {
        QVERIFY(QDir(dir.path()).mkpath("walk"));
        QVERIFY(QDir(dir.path()).mkpath("rest"));
        TestSupport::WriteFile(dir.filePath("walk/notes.txt"), "mine\n");
    }
    MainWindow w;
    w.SetDataSet(LabelFileRows());
    Label(w);
    SafeFileWriter::SetFailureForTesting(SafeFileWriter::Stage::Commit, "No space left on device");
    ModalSeam::PushAnswer(QString("Write Label Collection (Data - Seperate Files)"));
    ModalSeam::PushAnswer(dir.path());
    w.exportSummaryLabels();
    SafeFileWriter::SetFailureForTesting(SafeFileWriter::Stage::None);
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    // Sorted by name so that the comparison does not depend on the order in which the file system
    // lists the entries.
    const QStringList left = QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries, QDir::Name);
    if (userFolders) {
        QCOMPARE(left, (QStringList{"rest", "walk"}));
        QCOMPARE(QDir(dir.filePath("walk")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{"notes.txt"});
        QCOMPARE(TestSupport::ReadFile(dir.filePath("walk/notes.txt")), QByteArray("mine\n"));
    } else {
        QCOMPARE(left, QStringList());
    }

    // The chosen folder itself is the user's: a failure in a folder the
    // export made below a missing one takes both away, never the chosen one.
    ErrorReporter::Clear();
    // Uses the writer directly, since the target here has two missing levels. The writer needs the
    // data set as well as the labels, because the files hold the rows themselves.
    LabelFileWriter writer(dir.filePath("new/deeper"));
    writer.SetDataSet(w.GetDataSet());
    SafeFileWriter::SetFailureForTesting(SafeFileWriter::Stage::Commit, "No space left on device");
    QVERIFY(!writer.WriteSeparateData(w.GetLabelCollection()));
    SafeFileWriter::SetFailureForTesting(SafeFileWriter::Stage::None);
    // Looks at the upper of the two folders made: if it is gone, the lower one is gone with it.
    QVERIFY(!QFileInfo::exists(dir.filePath("new")));
    QVERIFY(QFileInfo(dir.path()).isDir());
}

// No answers are queued: each of the four slots has to return before its first question when no
// data is open, and it does so without an error report.
void TestMainWindowLabelFiles::withoutDataNothingIsAsked()
{
    MainWindow w;
    w.exportProject();
    w.exportSummaryLabels();
    w.importLabels();
    w.showGroundTruith();
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    QVERIFY(ErrorReporter::Shown().isEmpty());
}

using Ranges = QList<QPair<int, int>>;

// The segments' rows as pairs of start and exclusive end, in the order the label holds them. They
// are not sorted: a segment added later stands last even if it lies earlier in the data.
Ranges LabelRanges(BehaviorLabel* label)
{
    Ranges ranges;
    for (int i = 0; i < label->GetLabelCount(); ++i) {
        const CutSegment* segment = label->GetLabel(i)->GetCutSegment();
        ranges << qMakePair(segment->GetStart(), segment->GetEnd());
    }
    return ranges;
}

void TestMainWindowLabelFiles::projectExportedAndImportedAgain()
{
    MainWindow w;
    w.SetDataSet(LabelFileRows());
    CutCollection* cuts = w.GetCutCollection();
    // AddGroup makes the label together with its tab, unlike AddLabel. The capital in "Walk" is
    // there to show what the import does to names.
    BehaviorLabel* walk = w.GetLabeledDataTab()->AddGroup("Walk");
    BehaviorLabel* rest = w.GetLabeledDataTab()->AddGroup("rest");
    Link(walk, cuts->InsertCut(0, 5, CutSegment::UNLABELED));
    Link(rest, cuts->InsertCut(5, 8, CutSegment::UNLABELED));
    Link(walk, cuts->InsertCut(10, 16, CutSegment::UNLABELED));
    // Ends at the row count, the case in which no following row can give the end time. Read as an
    // ordinary record, "17","20" would end at row 19 and lose the last row; the extra field in the
    // file brings the 20 back.
    Link(rest, cuts->InsertCut(16, 20, CutSegment::UNLABELED));
    const QString path = m_Dir.filePath("roundtrip.fcr");
    ModalSeam::PushAnswer(path);
    w.exportProject();
    QCOMPARE(TestSupport::ReadFile(path),
             QByteArray("Walk,\"1\",\"6\"\nWalk,\"11\",\"17\"\nrest,\"6\",\"9\"\nrest,\"17\",\"20\",through the last "
                        "row\n"));

    // A fresh copy of the same data, as after opening the file again.
    w.SetDataSet(LabelFileRows());
    // The export's question is dropped from the record, so the titles below are the import's
    // alone.
    ModalSeam::ClearAsked();
    ModalSeam::PushAnswer(path);
    w.FindAction("Import Project")->trigger();
    QCOMPARE(Titles(), QStringList{"Open Ground Truith Data"});
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(w.statusBar()->currentMessage(), QString("Project imported: roundtrip.fcr (2 labels, 4 segments)"));

    // Fetched again after the new data: the pointers from before the change must not be used here.
    // The labels come in the order in which the file first names them.
    LabelCollection* labels = w.GetLabelCollection();
    QCOMPARE(labels->GetBehaviorLabelCount(), 2);
    BehaviorLabel* walk2 = labels->GetBehaviorLabel(0);
    BehaviorLabel* rest2 = labels->GetBehaviorLabel(1);
    // Names come back lower-cased; the segments are the same rows, the one
    // ending at the row count too.
    QCOMPARE(walk2->GetName(), QString("walk"));
    QCOMPARE(rest2->GetName(), QString("rest"));
    // The times are turned back into rows: "1" is row 0 and "6" is row 5, which gives [0,5) again.
    QCOMPARE(LabelRanges(walk2), (Ranges{{0, 5}, {10, 16}}));
    QCOMPARE(LabelRanges(rest2), (Ranges{{5, 8}, {16, 20}}));
    // One tab per label, in the tabs' colours, every segment shown there.
    QTabWidget* tabs = w.GetLabeledDataTab()->GetTabWidget();
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QString("walk"));
    QCOMPARE(tabs->tabText(1), QString("rest"));
    QCOMPARE(walk2->GetColor(), ColorMap::GetLabelColors()[0]);
    QCOMPARE(rest2->GetColor(), ColorMap::GetLabelColors()[1]);
    for (BehaviorLabel* label : {walk2, rest2}) {
        QCOMPARE(w.GetLabeledDataTab()->FindClassWidget(label)->GetTable()->GetRowCount(), 2);
        for (int i = 0; i < label->GetLabelCount(); ++i) {
            const CutSegment* segment = label->GetLabel(i)->GetCutSegment();
            QCOMPARE(segment->GetState(), CutSegment::LABELED);
            QCOMPARE(segment->GetColor(), label->GetColor());
            // The labels must refer to segments of the window's own collection, not to copies
            // beside it.
            QVERIFY(w.GetCutCollection()->IndexOf(segment) >= 0);
        }
    }
    // The collection still tiles the rows.
    CutCollection* cuts2 = w.GetCutCollection();
    // Tiled means: the first segment starts at row 0, each one starts where the one before it
    // ends, and the last ends at the row count, so no row is left out or held twice. The
    // unlabelled gap [8,10) must have a segment of its own for this.
    QCOMPARE(cuts2->GetSegment(0)->GetStart(), 0);
    for (int i = 1; i < cuts2->GetSegmentCount(); ++i)
        QCOMPARE(cuts2->GetSegment(i)->GetStart(), cuts2->GetSegment(i - 1)->GetEnd());
    QCOMPARE(cuts2->GetSegment(cuts2->GetSegmentCount() - 1)->GetEnd(), 20);

    // Exported again, the file reads as before but for the lower-case name.
    const QString again = m_Dir.filePath("again.fcr");
    // A second file name, so no question about replacing the first one comes up and the two
    // exports can be compared.
    ModalSeam::PushAnswer(again);
    w.exportProject();
    QCOMPARE(TestSupport::ReadFile(again),
             QByteArray("walk,\"1\",\"6\"\nwalk,\"11\",\"17\"\nrest,\"6\",\"9\"\nrest,\"17\",\"20\",through the last "
                        "row\n"));
}

// Names follow the usual CSV quoting: one with a comma or a quote is put in quotes and its own
// quotes are doubled, while a plain name stands bare. The times are quoted in either case.
void TestMainWindowLabelFiles::projectNamesWithCommasAndQuotesComeBack()
{
    MainWindow w;
    w.SetDataSet(LabelFileRows());
    CutCollection* cuts = w.GetCutCollection();
    BehaviorLabel* lying = w.GetLabeledDataTab()->AddGroup("Rest, Lying");
    BehaviorLabel* quoted = w.GetLabeledDataTab()->AddGroup("Say \"Hi\"");
    Link(lying, cuts->InsertCut(2, 6, CutSegment::UNLABELED));
    Link(quoted, cuts->InsertCut(6, 12, CutSegment::UNLABELED));
    const QString path = m_Dir.filePath("names.fcr");
    ModalSeam::PushAnswer(path);
    w.FindAction("Export Project")->trigger();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(TestSupport::ReadFile(path), QByteArray("\"Rest, Lying\",\"3\",\"7\"\n\"Say \"\"Hi\"\"\",\"7\",\"13\"\n"));

    w.SetDataSet(LabelFileRows());
    ModalSeam::PushAnswer(path);
    w.FindAction("Import Project")->trigger();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    LabelCollection* labels = w.GetLabelCollection();
    QCOMPARE(labels->GetBehaviorLabelCount(), 2);
    // The comma and the quotes survive, the capitals do not: names come back in lower case, as for
    // plain names.
    QCOMPARE(labels->GetBehaviorLabel(0)->GetName(), QString("rest, lying"));
    QCOMPARE(labels->GetBehaviorLabel(1)->GetName(), QString("say \"hi\""));
    QCOMPARE(LabelRanges(labels->GetBehaviorLabel(0)), (Ranges{{2, 6}}));
    QCOMPARE(LabelRanges(labels->GetBehaviorLabel(1)), (Ranges{{6, 12}}));
    QCOMPARE(w.GetLabeledDataTab()->GetTabWidget()->tabText(0), QString("rest, lying"));
}

// Rows that share their time texts (an XML file of whole seconds, 40 rows a
// second): a record whose times an earlier row holds too names its own rows,
// and comes back on them; one whose times name its rows alone is written as
// before.
void TestMainWindowLabelFiles::projectOverRepeatedTimesKeepsEachSegmentsRows()
{
    // A function rather than one data set, because the same data is needed twice: once for the
    // export and once fresh for the import.
    const auto secondsData = [] {
        std::vector<std::vector<double>> values;
        for (int r = 0; r < 1200; ++r)
            values.push_back({double(r), std::sin(r * 0.01)});
        DataSet* data = TestSupport::MakeDataSet({"x", "y"}, values);
        // Whole-number division: rows 0 to 39 get "0", rows 40 to 79 get "1", and so on up to "29"
        // for the last 40 rows.
        for (int r = 0; r < 1200; ++r)
            data->SetRowTime(r, QString::number(r / 40));
        return data;
    };
    MainWindow w;
    w.SetDataSet(secondsData());
    CutCollection* cuts = w.GetCutCollection();
    BehaviorLabel* walk = w.GetLabeledDataTab()->AddGroup("walk");
    BehaviorLabel* rest = w.GetLabeledDataTab()->AddGroup("rest");
    // Both ends fall into second 0, so the times alone would say nothing. The extra field counts
    // rows from 1 and includes the last one: [10,30) is written as rows 11-30.
    Link(walk, cuts->InsertCut(10, 30, CutSegment::UNLABELED));
    // Row 399 has the time "9" and row 401 the time "10", but the first rows with those times are
    // 360 and 400, so the rows have to be named: 400-401.
    Link(walk, cuts->InsertCut(399, 401, CutSegment::UNLABELED));
    // Rows 40 and 80 are the first with the times "1" and "2", so the times name the segment on
    // their own and no rows are added.
    Link(rest, cuts->InsertCut(40, 80, CutSegment::UNLABELED));
    // Reaches the row count, so the end time is that of row 1199, "29". The rows 1151-1200 already
    // say that the last one is included, and no further remark is needed.
    Link(rest, cuts->InsertCut(1150, 1200, CutSegment::UNLABELED));
    const QString path = m_Dir.filePath("seconds.fcr");
    ModalSeam::PushAnswer(path);
    w.exportProject();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(TestSupport::ReadFile(path), QByteArray("walk,\"0\",\"0\",rows 11-30\n"
                                                     "walk,\"9\",\"10\",rows 400-401\n"
                                                     "rest,\"1\",\"2\"\n"
                                                     "rest,\"28\",\"29\",rows 1151-1200\n"));

    w.SetDataSet(secondsData());
    ModalSeam::PushAnswer(path);
    w.FindAction("Import Project")->trigger();
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    QCOMPARE(w.statusBar()->currentMessage(), QString("Project imported: seconds.fcr (2 labels, 4 segments)"));
    LabelCollection* labels = w.GetLabelCollection();
    QCOMPARE(labels->GetBehaviorLabelCount(), 2);
    QCOMPARE(LabelRanges(labels->GetBehaviorLabel(0)), (Ranges{{10, 30}, {399, 401}}));
    QCOMPARE(LabelRanges(labels->GetBehaviorLabel(1)), (Ranges{{40, 80}, {1150, 1200}}));
}

// Every writer that would replace the file the data came from asks first,
// naming what of it the writer will not hold; No keeps the file byte for
// byte, Yes writes it.
void TestMainWindowLabelFiles::writersAskBeforeReplacingTheImportedFile_data()
{
    QTest::addColumn<QString>("format"); // an Export Label Summary format, or another writer
    QTest::addColumn<QString>("source"); // the imported file, in the folder of the export
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    // Each writes a file of another kind in place of the data's own: it
    // says so, and names the data it does not hold.
    const auto data = [](const QString& writer, const QString& kind) {
        // Only the first letter is raised, for the start of the sentence. This matters for "the
        // group's export", which stands in the middle of the second sentence in lower case.
        return QString(writer).replace(0, 1, writer.left(1).toUpper()) + " replaces it with " + kind
               + ". It holds what " + writer + " will not write: its data (20 rows of 2 columns).";
    };
    const QString summary = "Write Label Collection (Summary)";
    const QString separate = "Write Label Collection (Data - Seperate Files)";
    const QString combined = "Write Label Collection (Data - Combined)";
    const QString aligned = "Write Data Aligned With Behaviors";
    const int no = int(QMessageBox::No);
    const int yes = int(QMessageBox::Yes);
    QTest::newRow("summary, No") << summary << "walk.csv" << no << data(summary, "a summary of the labels");
    QTest::newRow("summary, Yes") << summary << "walk.csv" << yes << data(summary, "a summary of the labels");
    // It holds every value the file holds: it says only what it writes.
    QTest::newRow("aligned, No") << aligned << "walk.csv" << no
                                 << aligned
                                        + " replaces it with the data with a column of the row times and one of the "
                                          "behaviours.";
    // The export chooses the file name from the label, so the data is imported from a file named
    // walk.txt for the two to meet.
    QTest::newRow("combined, No") << combined << "walk.txt" << no << data(combined, "the rows of one label's segments");
    QTest::newRow("combined, Yes") << combined << "walk.txt" << yes
                                   << data(combined, "the rows of one label's segments");
    // The imported file is where walk's second segment would go, so the conflict does not lie in
    // the first file of the export.
    QTest::newRow("separate, No") << separate << "walk/cut1.txt" << no << data(separate, "the rows of one segment");
    QTest::newRow("project, No") << "Export Project"
                                 << "walk.fcr" << no
                                 << data("Export Project", "a project file of the labelled segments");
    // This writer belongs to the label tabs, not to the main window, and has to ask in the same
    // words.
    QTest::newRow("group export, No") << "the group's export"
                                      << "walk.txt" << no
                                      << data("the group's export", "a list of the group's segments");
}

void TestMainWindowLabelFiles::writersAskBeforeReplacingTheImportedFile()
{
    QFETCH(QString, format);
    QFETCH(QString, source);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QTemporaryDir dir;
    // The source may lie in a subfolder, as "walk/cut1.txt" does, and the folder must exist before
    // the file can be written.
    QVERIFY(QDir(dir.path()).mkpath(QFileInfo(dir.filePath(source)).path()));
    // The same 20 rows as LabelFileRows, but as a real file: the question depends on where the
    // data came from, so a data set made in memory would not bring it up.
    QByteArray content = "x,y\n";
    for (int r = 0; r < 20; ++r)
        content += QByteArray::number(r + 1) + ',' + QByteArray::number(1.5 * r - 2) + '\n';
    const QString path = TestSupport::WriteFile(dir.filePath(source), content);
    MainWindow w;
    // Plays the user in the import dialog. The path is queued inside the handler just before the
    // click on the locate button, since that click asks for it at once; the import button comes
    // after it, when the dialog knows the file. The path is captured by value.
    ModalSeam::PushDialogHandler([path](QDialog* dialog) {
        ModalSeam::PushAnswer(path); // the "Locate file" question
        dialog->findChild<QPushButton*>("locateButton")->click();
        dialog->findChild<QPushButton*>("importButton")->click();
        dialog->accept();
        return dialog->result();
    });
    w.openFile();
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    QCOMPARE(w.GetDataSet()->GetItemCount(), 20);
    CutCollection* cuts = w.GetCutCollection();
    // The group is named walk so that the folder exports arrive at the names walk.txt and
    // walk/cut1.txt.
    BehaviorLabel* walk = w.GetLabeledDataTab()->AddGroup("walk");
    Link(walk, cuts->InsertCut(0, 5, CutSegment::UNLABELED));
    Link(walk, cuts->InsertCut(10, 20, CutSegment::UNLABELED));
    // Forgets the questions of the import, so the search below sees only those of the export.
    ModalSeam::ClearAsked();

    if (format == "Export Project") {
        ModalSeam::PushAnswer(path);
        ModalSeam::PushAnswer(answer);
        w.exportProject();
    } else if (format == "the group's export") {
        ModalSeam::PushAnswer(path);
        ModalSeam::PushAnswer(answer);
        // Called by name through the meta-object and on the label tabs, as this export is theirs.
        QMetaObject::invokeMethod(w.GetLabeledDataTab(), "exportGroup");
    } else {
        ModalSeam::PushAnswer(format);
        // The two data formats ask for a folder and reach the imported file by the names they
        // choose; the others are given its path directly.
        ModalSeam::PushAnswer(format.contains("Files") || format.contains("Combined") ? dir.path() : path);
        if (format.contains("Summary"))
            ModalSeam::PushAnswer(QString("y"));
        // The replacement question comes after the format, the target and the attribute, so its
        // answer is queued last.
        ModalSeam::PushAnswer(answer);
        w.exportSummaryLabels();
    }
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    ModalSeam::Asked asked;
    // Keeps the last question of the Yes/No kind. The loop variable hides the expected text of the
    // same name, which is meant again after the loop. If no such question was asked, the entry
    // stays empty and the title check fails.
    for (const ModalSeam::Asked& question : ModalSeam::AskedQuestions())
        if (question.kind == ModalSeam::Kind::Question)
            asked = question;
    QCOMPARE(asked.title, QString("Replace the imported file?"));
    QCOMPARE(asked.text, QFileInfo(path).fileName() + " is the file this data came from. " + question
                             + " Replace it all the same?");
    QCOMPARE(asked.defaultButton, QMessageBox::No);
    // One comparison for both answers: after No the bytes must be equal, after Yes they must
    // differ.
    QCOMPARE(TestSupport::ReadFile(path) == content, answer == int(QMessageBox::No));
    // The main window says so in its status bar, the tab in it too.
    if (answer == int(QMessageBox::No))
        QCOMPARE(
            w.statusBar()->currentMessage(),
            QString("%1 cancelled: nothing was written to %2.")
                .arg(format == "the group's export" ? QString("Export Labels") : format, QFileInfo(path).fileName()));
}

void TestMainWindowLabelFiles::importSkipsIntervalsThatCannotBeCut()
{
    MainWindow w;
    w.SetDataSet(LabelFileRows());
    // The second interval crosses the first one's end: it cannot be cut.
    const QString path = TestSupport::WriteFile(m_Dir.filePath("overlap.fcr"), "walk,1,10\nrest,5,15\nrest,16,18\n");
    // The file counts from 1 and the end names the row after the segment: "1,10" is [0,9) and
    // "16,18" is [15,17). "5,15" would be [4,14), which starts inside the first segment and ends
    // outside it. That record is passed over, and the one after it is still imported.
    ModalSeam::PushAnswer(path);
    w.importLabels();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    LabelCollection* labels = w.GetLabelCollection();
    QCOMPARE(labels->GetBehaviorLabelCount(), 2);
    QCOMPARE(LabelRanges(labels->GetBehaviorLabel(0)), (Ranges{{0, 9}}));
    QCOMPARE(LabelRanges(labels->GetBehaviorLabel(1)), (Ranges{{15, 17}}));
}

void TestMainWindowLabelFiles::importIntoTheOriginatingDataAddsNoGroup()
{
    // Capitals in the row times (an XML data file's ISO times) and in the
    // group names: the project comes back into the same data set without a
    // second "walking" group and without a second copy of any segment, and
    // a new segment of the project joins the group that is there.
    MainWindow w;
    // The times run from second 00 to 19 of one minute, one per row, so each names its row alone.
    // Their T and Z are capitals: were the file's times lowered in case like the names, they would
    // have to be matched without regard to it.
    DataSet* data = LabelFileRows();
    for (int r = 0; r < data->GetItemCount(); ++r)
        data->SetRowTime(r, QString("2024-05-01T10:00:%1Z").arg(r, 2, 10, QChar('0')));
    w.SetDataSet(data);
    CutCollection* cuts = w.GetCutCollection();
    BehaviorLabel* walking = w.GetLabeledDataTab()->AddGroup("Walking");
    Link(walking, cuts->InsertCut(2, 6, CutSegment::UNLABELED));
    Link(walking, cuts->InsertCut(12, 20, CutSegment::UNLABELED));
    const QString path = m_Dir.filePath("same.fcr");
    ModalSeam::PushAnswer(path);
    w.exportProject();
    QCOMPARE(TestSupport::ReadFile(path).split('\n').first(),
             QByteArray("Walking,\"2024-05-01T10:00:02Z\",\"2024-05-01T10:00:06Z\""));
    // One more segment that only the file holds.
    TestSupport::WriteFile(path,
                           TestSupport::ReadFile(path) + "WALKING,\"2024-05-01T10:00:08Z\",\"2024-05-01T10:00:10Z\"\n");

    ModalSeam::ClearAsked();
    ModalSeam::PushAnswer(path);
    w.importLabels();
    // The two records the group already holds are passed over without a word here, because another
    // record was imported. When nothing else is left in the file, the same case is told, as in
    // nothingImportedIsSaidSo.
    QCOMPARE(Titles(), QStringList{"Open Ground Truith Data"}); // nothing dropped, nothing said
    LabelCollection* labels = w.GetLabelCollection();
    QCOMPARE(labels->GetBehaviorLabelCount(), 1);
    // Compares the pointers: the new segment joined the label object that was there, found despite
    // the different case of its name, and that label keeps its spelling.
    QCOMPARE(labels->GetBehaviorLabel(0), walking);
    QCOMPARE(walking->GetName(), QString("Walking"));
    // The new segment stands last, since it was added last, although its rows [8,10) lie between
    // the other two.
    QCOMPARE(LabelRanges(walking), (Ranges{{2, 6}, {12, 20}, {8, 10}}));
    QCOMPARE(w.GetLabeledDataTab()->GetTabWidget()->count(), 1);
    QCOMPARE(w.GetLabeledDataTab()->FindClassWidget(walking)->GetTable()->GetRowCount(), 3);
    QVERIFY(cuts->IsTiled());
}

// The file has one record for each way to fail. 99 is past the 20 rows, 12 to 11 ends before it
// starts, "noon" is no row's time, and "lie 4 6" has no commas and so no times: these are the 4.
// Then rest 5 to 15 crosses the end of walk's [0,9), and walk 3 to 5 lies inside it. Only the
// first record is imported.
void TestMainWindowLabelFiles::importSaysWhatItDropped()
{
    MainWindow w;
    w.SetDataSet(LabelFileRows());
    const QString path = TestSupport::WriteFile(m_Dir.filePath("dropped.fcr"),
                                                "walk,1,10\nrest,5,15\nrest,16,99\nrun,12,11\nsit,noon,3\nwalk,3,5\n"
                                                "lie 4 6\n");
    ModalSeam::PushAnswer(path);
    w.importLabels();
    const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(1).kind, ModalSeam::Kind::Information);
    QCOMPARE(asked.at(1).title, QString("Import Project"));
    QCOMPARE(asked.at(1).text, QString("4 of the file's records were not imported: 1 past the last row of the data, "
                                       "1 ending before they start, 1 naming a time no row of the data has, 1 lacking "
                                       "a start or an end time.\n"
                                       "1 record(s) could not be cut: they reach across the boundary of a segment.\n"
                                       "1 record(s) left out: they lie in a segment that is labelled or a search "
                                       "result already."));
    // The record inside the segment did not split it, and walk still has its one range.
    QCOMPARE(LabelRanges(w.GetLabelCollection()->GetBehaviorLabel(0)), (Ranges{{0, 9}}));
}

void TestMainWindowLabelFiles::manyNewGroupsAreAskedAbout_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("no") << int(QMessageBox::No);
    QTest::newRow("yes") << int(QMessageBox::Yes);
}

// Before a project makes its many groups the import says how many and
// asks. No changes nothing; Yes adds them as work no file holds, and the
// tabs go again in one go when other data is opened.
void TestMainWindowLabelFiles::manyNewGroupsAreAskedAbout()
{
    QFETCH(int, answer);
    MainWindow w;
    w.SetDataSet(ManyRows(5000));
    const QString path = TestSupport::WriteFile(m_Dir.filePath("groups.fcr"), ManyGroupsProject(20000));
    ModalSeam::ClearAsked();
    ModalSeam::PushAnswer(path);
    ModalSeam::PushAnswer(answer);
    w.importLabels();
    const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
    // At least two, not exactly two: after a Yes a message about the records that were left out
    // may follow.
    QVERIFY(asked.size() >= 2);
    QCOMPARE(asked.at(1).kind, ModalSeam::Kind::Question);
    QCOMPARE(asked.at(1).title, QString("Import Project"));
    // The two counts are taken from the question itself, as they depend on how many of the 20000
    // overlapping records can be cut. The checks after a Yes hold the import to the numbers it
    // gave.
    const QRegularExpressionMatch question =
        QRegularExpression("^The file would add (\\d+) new groups, each with a label tab of its own, and (\\d+) "
                           "segments. Import them\\?$")
            .match(asked.at(1).text);
    QVERIFY2(question.hasMatch(), qPrintable(asked.at(1).text));
    const int groups = question.captured(1).toInt();
    const int segments = question.captured(2).toInt();
    QVERIFY(groups > MainWindow::kAskAboveNewGroups);
    // A group that would get no segment must not be counted, so there are at least as many
    // segments as groups.
    QVERIFY(segments >= groups);
    QVERIFY(ErrorReporter::Shown().isEmpty());

    QTabWidget* tabs = w.GetLabeledDataTab()->GetTabWidget();
    if (answer == QMessageBox::No) {
        // After a No there is no further message, and the data is still one uncut segment.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(w.GetCutCollection()->GetSegmentCount(), 1);
        QCOMPARE(w.GetLabelCollection()->GetBehaviorLabelCount(), 0);
        QCOMPARE(tabs->count(), 0);
        QVERIFY(!w.HasUnsavedSegments());
        return;
    }
    QCOMPARE(w.GetLabelCollection()->GetBehaviorLabelCount(), groups);
    QCOMPARE(tabs->count(), groups);
    int labelled = 0;
    for (int i = 0; i < groups; ++i)
        labelled += w.GetLabelCollection()->GetBehaviorLabel(i)->GetLabelCount();
    QCOMPARE(labelled, segments);
    QVERIFY(w.GetCutCollection()->IsTiled());
    QVERIFY(w.HasUnsavedSegments());

    // A tab in the middle is made current so that removing the tabs one at a time would keep
    // moving the current tab and send a signal for many of them. The spy is set up after the move,
    // which it therefore does not count.
    tabs->setCurrentIndex(groups / 2);
    QSignalSpy current(tabs, &QTabWidget::currentChanged);
    w.SetDataSet(ManyRows(10));
    QCOMPARE(tabs->count(), 0);
    QVERIFY2(current.count() <= 2, qPrintable(QString::number(current.count())));
}

// A logger of time stamps is no project, however its first line reads:
// the import refuses it at its first line of four fields, says why in
// plain words and changes nothing, and the log holds no line per record.
void TestMainWindowLabelFiles::loggerOfTimesIsRefused()
{
    MainWindow w;
    w.SetDataSet(ManyRows(5000));
    Label(w);
    // The first and the last line are sound project records within the 5000 rows. An import that
    // took what it could line by line would cut them, so the unchanged counts below show that the
    // file was refused as a whole.
    QByteArray file = "walk,30,40\n";
    for (int k = 0; k < 10000; ++k)
        file += QStringLiteral("01/03/2026,%1:%2.%3,0.%4,1013.1\n")
                    .arg(k / 2400 % 60, 2, 10, QChar('0'))
                    .arg(k / 40 % 60, 2, 10, QChar('0'))
                    .arg(k % 40 * 25, 3, 10, QChar('0'))
                    .arg(k, 6, 10, QChar('0'))
                    .toLatin1();
    file += "rest,50,60\n";
    const QString path = TestSupport::WriteFile(m_Dir.filePath("logger.fcr"), file);
    const int segments = w.GetCutCollection()->GetSegmentCount();
    ModalSeam::PushAnswer(path);
    g_Messages.clear();
    // Installed for the import alone and put back before the first check, so a failing check
    // cannot leave it in place.
    const QtMessageHandler previous = qInstallMessageHandler(KeepMessages);
    w.importLabels();
    qInstallMessageHandler(previous);
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QCOMPARE(ErrorReporter::Last().first, QString("Import Project"));
    QCOMPARE(ErrorReporter::Last().second, "\"logger.fcr\" is no project file. Line 2 holds 4 fields, where a "
                                           "project line holds three.\n"
                                               + kWhatAProjectHolds);
    QCOMPARE(w.GetCutCollection()->GetSegmentCount(), segments);
    // The two labels are those Label() made, and they have no tabs because it goes round the tab
    // widget; both numbers stand for an unchanged window.
    QCOMPARE(w.GetLabelCollection()->GetBehaviorLabelCount(), 2);
    QCOMPARE(w.GetLabeledDataTab()->GetTabWidget()->count(), 0);
    QVERIFY(!w.HasUnsavedSegments());
    // The reader logs a limited number of messages of a kind; the 4 leaves room for a few others.
    // With 10000 lines of the same fault, a message per record would go far beyond it.
    QVERIFY2(g_Messages.size() <= GroundTruithReader::kLoggedPerKind + 4, qPrintable(g_Messages.join('\n')));
}

// A tag at rest logs counts whose 2nd and 3rd fields look like row numbers
// on nearly every line: it is refused for what its lines are, not for how
// many of them name rows, and nothing changes.
void TestMainWindowLabelFiles::loggerOfCountsIsRefused()
{
    MainWindow w;
    w.SetDataSet(ManyRows(5000));
    const QString path = TestSupport::WriteFile(m_Dir.filePath("counts.fcr"), RestingCounts(2000));
    ModalSeam::PushAnswer(path);
    w.importLabels();
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QCOMPARE(ErrorReporter::Last().first, QString("Import Project"));
    QCOMPARE(ErrorReporter::Last().second, "\"counts.fcr\" is no project file. Line 1 begins with the number 2040, "
                                           "where a project line begins with a label name.\n"
                                               + kWhatAProjectHolds);
    QCOMPARE(w.statusBar()->currentMessage(), QString("Import Project: nothing was imported."));
    QCOMPARE(w.GetCutCollection()->GetSegmentCount(), 1);
    QCOMPARE(w.GetLabelCollection()->GetBehaviorLabelCount(), 0);
    QCOMPARE(w.GetLabeledDataTab()->GetTabWidget()->count(), 0);
    QVERIFY(!w.HasUnsavedSegments());
}

// A file that gives nothing says so: refused when it is no project, told
// as "nothing was imported" with the reasons when every record is left
// out; never "Project imported: ... (0 labels, 0 segments)".
void TestMainWindowLabelFiles::nothingImportedIsSaidSo_data()
{
    // The names in this column tell the test which content to write. The flag decides where the
    // text is expected: in the error report, or in a message of the Information kind.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("refused"); // an error report rather than a word on what was left out
    QTest::addColumn<QString>("text");
    QTest::newRow("an empty file") << "empty" << true
                                   << "\"x.fcr\" is empty: it holds no line with a record.\n" + kWhatAProjectHolds;
    QTest::newRow("a picture") << "png" << true
                               << "\"x.fcr\" is no project file. Line 2 holds bytes that no text file holds: the "
                                  "file is no text file.\n"
                                      + kWhatAProjectHolds;
    QTest::newRow("a label tab's export")
        << "tab" << true
        << "\"x.fcr\" is no project file. Line 1 is divided by tabs, where a project line is divided by commas.\n"
               + kWhatAProjectHolds;
    // The three records are the three segments Label() made, so each is in its group already.
    QTest::newRow("the project of this work")
        << "own" << false
        << "Nothing was imported from \"x.fcr\".\n3 record(s) name a segment that its group lists "
           "already.";
    QTest::newRow("every record past the data")
        << "past" << false
        << "Nothing was imported from \"x.fcr\".\n2 of the file's records were not imported: 2 past the last row of "
           "the data.";
}

void TestMainWindowLabelFiles::nothingImportedIsSaidSo()
{
    QFETCH(QString, file);
    QFETCH(bool, refused);
    QFETCH(QString, text);
    MainWindow w;
    w.SetDataSet(LabelFileRows());
    Label(w);
    // The same name for each row, since the expected texts contain it; the file is written anew
    // each time.
    const QString path = m_Dir.filePath("x.fcr");
    if (file == "empty")
        TestSupport::WriteFile(path, QByteArray());
    else if (file == "png")
        TestSupport::WriteFile(path, TinyPng());
    else if (file == "past")
        TestSupport::WriteFile(path, "walk,30,40\nrest,50,60\n");
    else {
        // The window's own files: the project, and the first tab's export.
        LabelFileWriter writer(path);
        writer.SetDataSet(w.GetDataSet());
        // For "tab" the first label's segments are written in the format of a label tab, which the
        // import must know from a project.
        QVERIFY(file == "own" ? writer.WriteProject(w.GetLabelCollection())
                              : writer.WriteBehaviorLabel(w.GetLabelCollection()->GetBehaviorLabel(0)));
    }
    const int segments = w.GetCutCollection()->GetSegmentCount();
    ModalSeam::ClearAsked();
    ModalSeam::PushAnswer(path);
    w.importLabels();
    if (refused) {
        QCOMPARE(ErrorReporter::Shown().size(), 1);
        // Title and text are compared as one pair.
        QCOMPARE(ErrorReporter::Last(), qMakePair(QString("Import Project"), text));
        QCOMPARE(Titles(), QStringList{"Open Ground Truith Data"});
        QCOMPARE(w.statusBar()->currentMessage(), QString("Import Project: nothing was imported."));
    } else {
        QVERIFY(ErrorReporter::Shown().isEmpty());
        const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(1).kind, ModalSeam::Kind::Information);
        QCOMPARE(asked.at(1).title, QString("Import Project"));
        QCOMPARE(asked.at(1).text, text);
        QCOMPARE(w.statusBar()->currentMessage(), QString("Import Project: nothing was imported from x.fcr."));
    }
    // The same checks for both outcomes: refused or left out, the file must not have changed
    // segments, labels, tabs or the state of the work.
    QCOMPARE(w.GetCutCollection()->GetSegmentCount(), segments);
    QCOMPARE(w.GetLabelCollection()->GetBehaviorLabelCount(), 2);
    QCOMPARE(w.GetLabeledDataTab()->GetTabWidget()->count(), 0);
    QVERIFY(!w.HasUnsavedSegments());
}

void TestMainWindowLabelFiles::groundTruithOpensTheComparison()
{
    MainWindow w;
    w.SetDataSet(LabelFileRows());
    Label(w);
    // "Walk" and "walk" are written differently on purpose: the reader takes them as one
    // behaviour, so two names are expected and walk has two intervals.
    const QString path = TestSupport::WriteFile(m_Dir.filePath("truth.txt"), "Walk,1,5\nrest,6,9\nwalk,11,20\n");
    const QSet<QWidget*> before = TopLevels();
    ModalSeam::PushAnswer(path);
    w.FindAction("Ground Truith Comparision")->trigger();
    QCOMPARE(Titles(), QStringList{"Open Ground Truith Data"});
    QVERIFY(ErrorReporter::Shown().isEmpty());
    GroundTruithComparisionWidget* window = nullptr;
    // The window is found by comparing with the snapshot taken before the action. The cast gives
    // null for a widget of another type, and the check after the loop then fails.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!before.contains(widget))
            window = qobject_cast<GroundTruithComparisionWidget*>(widget);
    }
    QVERIFY(window);
    QVERIFY(window->isVisible());
    // It has no parent, so it is a window of its own and is not freed as a child of the main
    // window; hence the check below that closing frees it.
    QVERIFY(!window->parentWidget());
    // It shows the window's own segments and labels below the file's intervals.
    QCOMPARE(window->GetLinePlotWidget()->GetCutCollection(), w.GetCutCollection());
    QCOMPARE(window->GetLinePlotWidget()->GetLabelCollection(), w.GetLabelCollection());
    QCOMPARE(window->GetLinePlotWidget()->GetDataSet(), w.GetDataSet());
    GroundTruithBehaviorCollection* behaviors = window->GetGroundTruithWidget()->GetBehaviorCollection();
    QVERIFY(behaviors);
    QCOMPARE(behaviors->GetBehaviorNames().size(), 2);
    QCOMPARE(behaviors->GetBehaviors("walk")->size(), 2);
    // "walk,11,20" starts at row 10 and ends before row 19: the end is exclusive, and without the
    // extra field of a project the last row is not taken in.
    QCOMPARE(behaviors->GetBehaviors("walk")->at(1)->GetStart(), 10);
    QCOMPARE(behaviors->GetBehaviors("walk")->at(1)->GetEnd(), 19);
    // Closing frees it (and the intervals it was given).
    QPointer<GroundTruithComparisionWidget> guard(window);
    window->close();
    // The deletion is deferred and no event loop runs in the test, so the pending deletions are
    // carried out by hand before the guarded pointer is looked at.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

// Both ways to open such a file are tried with both faults, as they have to report them in the
// same words. The slot names are called through the meta-object and must match the window's slots
// exactly.
void TestMainWindowLabelFiles::groundTruithReadErrors_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("error");
    QTest::newRow("comparison, missing file") << "showGroundTruith" << false << "Unable to find data file.";
    QTest::newRow("comparison, unreadable file")
        << "showGroundTruith" << true << "Unable to open data file: \"folder.txt\" is a folder, not a file.";
    QTest::newRow("project, missing file") << "importLabels" << false << "Unable to find data file.";
    QTest::newRow("project, unreadable file")
        << "importLabels" << true << "Unable to open data file: \"folder.txt\" is a folder, not a file.";
}

void TestMainWindowLabelFiles::groundTruithReadErrors()
{
    QFETCH(QString, slot);
    QFETCH(bool, exists);
    QFETCH(QString, error);
    MainWindow w;
    w.SetDataSet(LabelFileRows());
    QString path = m_Dir.filePath("absent.txt");
    if (exists) {
        // A folder exists but cannot be read as a file (also when run as root).
        path = m_Dir.filePath("folder.txt");
        QVERIFY(QDir().mkpath(path));
    }
    // Counted before the call, so that a comparison window opened in spite of the error would be
    // noticed.
    const int windows = QApplication::topLevelWidgets().size();
    ModalSeam::PushAnswer(path);
    // The call itself is checked, since a misspelled or missing slot makes invokeMethod return
    // false and would otherwise look like an error that was not reported.
    QVERIFY(QMetaObject::invokeMethod(&w, slot.toLatin1().constData()));
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QCOMPARE(ErrorReporter::Last().first, QString("Error reading file"));
    QCOMPARE(ErrorReporter::Last().second, "Error reading file: " + error);
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    // One segment over all rows and no labels is the state right after the data was set, so the
    // failed read has changed nothing.
    QCOMPARE(w.GetCutCollection()->GetSegmentCount(), 1);
    QCOMPARE(w.GetLabelCollection()->GetBehaviorLabelCount(), 0);
}

// The comparison window shows the main window's data set, so it must be gone once that data is
// replaced; otherwise it would go on drawing from data it no longer has.
void TestMainWindowLabelFiles::newDataClosesTheComparison()
{
    MainWindow w;
    w.SetDataSet(LabelFileRows());
    const QString path = TestSupport::WriteFile(m_Dir.filePath("truth2.txt"), "walk,1,5\n");
    const QSet<QWidget*> before = TopLevels();
    ModalSeam::PushAnswer(path);
    w.showGroundTruith();
    // A guarded pointer from the start: it turns null when the window is deleted, which a plain
    // pointer could not tell.
    QPointer<GroundTruithComparisionWidget> window;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!before.contains(widget))
            window = qobject_cast<GroundTruithComparisionWidget*>(widget);
    }
    QVERIFY(window);
    // It borrows the data that a new file replaces.
    w.SetDataSet(LabelFileRows());
    // The window is given up for deferred deletion, which has to be carried out here because no
    // event loop runs.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
}

// The class with Q_OBJECT stands in a source file and not in a header, so the moc output has to be
// included at the end to give it its meta-object; without it the slots would not be found and the
// test would not link.
KELVORA_TEST_MAIN(TestMainWindowLabelFiles)
#include "tst_mainwindowlabelfiles.moc"
