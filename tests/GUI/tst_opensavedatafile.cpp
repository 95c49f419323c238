// "Open Data File" and "Save Data File" of the main window.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "FileHandler/FileImporter/fileimportwizard.h"
#include "FileHandler/delimiterdetector.h"
#include "GUI/mainwindow.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "LabelHandler/labelfilewriter.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

// Lets the tables below carry rows of samples: addColumn() and QFETCH pass their values through
// the meta-type system, which does not know this type by itself. It has to stand outside the
// namespace and before the first use.
Q_DECLARE_METATYPE(std::vector<std::vector<double>>)

namespace {

// The menu's entries in their order, to be compared with the names of the set. Equal lists show
// that the window has updated its menu along with its data.
QStringList AttributeEntryTexts(MainWindow& window)
{
    QStringList names;
    for (QAction* action : window.GetAttributesMenu()->actions())
        names.append(action->text());
    return names;
}

// Clicks "Cancel" on the progress dialog of the next long work, as soon
// as it shows.
void CancelProgressWhenShown(int tries = 1000)
{
    // The zero timer fires once events are processed, which happens inside the save itself. If no
    // progress dialog shows yet, the function arms itself again with one try less, so 1000 tries
    // give at most 1001 looks before it gives up.
    QTimer::singleShot(0, [tries] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QProgressDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == "Cancel")
                    QTest::mouseClick(button, Qt::LeftButton);
            // Stops at the first visible progress dialog, so that no further timer stays armed to
            // cancel a later piece of work.
            return;
        }
        if (tries > 0)
            CancelProgressWhenShown(tries - 1);
    });
}

// Save Data File to a path, answering its questions: Yes to a question
// when one comes, then the success box.
void SaveThroughWindow(MainWindow& window, const QString& path)
{
    // The answers are queued in the order the window asks: the path for the file dialog, then Ok
    // for the box that tells of success. They must be queued before saveDataFile(), which does not
    // return until it has had them.
    ModalSeam::PushAnswer(path);
    ModalSeam::PushAnswer(int(QMessageBox::Ok));
    window.saveDataFile();
}

// Answers the next derive dialog with the first three columns as x, y, z
// and the name VeDBA.
void AnswerVedbaDialog()
{
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        const QList<QComboBox*> combos = dialog->findChildren<QComboBox*>();
        // Combos 0, 1 and 2 get columns 0, 1 and 2. Any further combo starts over, so a fourth
        // would get 3 % 3 = 0, a column that exists in a set of three.
        for (int k = 0; k < combos.size(); ++k)
            combos[k]->setCurrentIndex(k % 3);
        // Direct children only: the edits inside spin boxes and editable combos are children of
        // those widgets, and a recursive search could put the name into one of them.
        const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        if (!edits.isEmpty())
            edits.first()->setText("VeDBA");
        return int(QDialog::Accepted);
    });
}

// Compares bits, not numbers, because == takes 0.0 and -0.0 as equal and would miss a lost sign.
// NaN is the exception: any NaN matches any other, as an empty field in a file cannot carry the
// bits of one.
bool SameValue(double want, double got)
{
    return std::isnan(want) ? std::isnan(got) : std::memcmp(&want, &got, sizeof want) == 0;
}

} // namespace

// Qt Test pairs a slot whose name ends in _data with the slot of the same name without it, and
// runs the latter once for each row of the table. init() comes before each of those runs, so no
// row sees the answers or errors of the one before.
class TestOpenSaveDataFile : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void openReplacesData();
    void cancelKeepsCurrentData();
    void failedReadKeepsCurrentData();
    void saveWritesFile();
    void saveFailureIsReported();
    void saveCancelledWritesNothing();
    void saveShowsProgressAndCancelKeepsOldFile();
    void hostileNamesSurviveSaveAndOpen_data();
    void hostileNamesSurviveSaveAndOpen();
    void ownFileReopensWithNamesAndValues_data();
    void ownFileReopensWithNamesAndValues();
    void saveOverImportedFileNamesWhatGoes_data();
    void saveOverImportedFileNamesWhatGoes();
    void namesOnlyFileOpensAsNamesWithoutRows_data();
    void namesOnlyFileOpensAsNamesWithoutRows();
    void saveToXmlNameWritesXmlDataFile_data();
    void saveToXmlNameWritesXmlDataFile();
    void xmlFileSavedOverItselfOpensAgain();
    void openReadsAFileByWhatItHolds_data();
    void openReadsAFileByWhatItHolds();
    void overflowingDerivedValueIsNoValue();
};

// Answers, asked questions and reported errors are held outside the test object and outlive a
// test. An answer left by a failed test would otherwise go to the first dialog of the next, and an
// old error would break the checks for an empty list.
void TestOpenSaveDataFile::init()
{
    QDir::setCurrent(QDir::tempPath());
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
}

void TestOpenSaveDataFile::openReplacesData()
{
    MainWindow window;
    // Saving is off while the window holds no data, and the end of this test checks that opening a
    // file turns it on.
    QVERIFY(!window.FindAction("Save Data File")->isEnabled());
    // Nine columns without a names line. Date and time are left out by the import, and the other
    // seven get the default names checked below.
    const QString path = TestSupport::WriteFile(
        "open.txt", "01/03/2026\t12:00\t1\t2\t3\t4\t5\t6\t1013\n01/03/2026\t12:01\t7\t8\t9\t10\t11\t12\t1014\n");
    TestSupport::AnswerImportWizardWith(path);
    window.FindAction("Open Data File")->trigger();
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    DataSet* data = window.GetDataSet();
    QVERIFY(data);
    QCOMPARE(data->GetItemCount(), 2);
    QCOMPARE(*data->GetAttributeNames(),
             (QStringList{"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "VL_Presure"}));
    // The file's clock columns are not imported, so the row's time is its number counted from 1:
    // the row at index 1 has "2".
    QCOMPARE(data->GetItem(1)->GetTime(), QString("2"));
    QCOMPARE(data->GetMaxValue(6), 1014.0f); // ranges computed for the views
    QCOMPARE(AttributeEntryTexts(window), *data->GetAttributeNames());
    QVERIFY(window.FindAction("Save Data File")->isEnabled());
}

void TestOpenSaveDataFile::cancelKeepsCurrentData()
{
    MainWindow window;
    DataSet* data = TestSupport::MakeDataSet({"a", "b"}, {{1, 2}});
    window.SetDataSet(data);
    ModalSeam::PushCancel();
    window.openFile();
    // Compares pointers: the window must hold the very same set, not one like it.
    QCOMPARE(window.GetDataSet(), data);
    QCOMPARE(AttributeEntryTexts(window), (QStringList{"a", "b"}));
    QVERIFY(window.FindAction("Save Data File")->isEnabled());
}

void TestOpenSaveDataFile::failedReadKeepsCurrentData()
{
    MainWindow window;
    DataSet* data = TestSupport::MakeDataSet({"a"}, {{1}});
    window.SetDataSet(data);
    // The wizard is answered with a path where no file is, so the failure comes from the reading
    // that follows. Two errors are reported, the reader's first and the window's closing one last,
    // and both are checked.
    TestSupport::AnswerImportWizardWith(QDir::current().filePath("vanished.txt"));
    window.openFile();
    QCOMPARE(ErrorReporter::Shown().first().first, QString("Error reading file"));
    QCOMPARE(ErrorReporter::Last(), qMakePair(QString("Error"), QString("Error - No data file has been imported.")));
    QCOMPARE(window.GetDataSet(), data);
}

void TestOpenSaveDataFile::saveWritesFile()
{
    MainWindow window;
    DataSet* data = TestSupport::MakeDataSet({"Acc_X", "Acc_Y"}, {{1, 0.5}, {-2, 0.00001}});
    window.SetDataSet(data);
    const QString path = QDir::current().filePath("saved.csv");
    ModalSeam::PushAnswer(path);
    ModalSeam::PushAnswer(int(QMessageBox::Ok));
    window.FindAction("Save Data File")->trigger();
    // Each value is written in a short form that reads back the same: 0.5 keeps one decimal, -2
    // has no decimal point and 0.00001 turns into 1e-05.
    QCOMPARE(TestSupport::ReadFile(path), QByteArray("Acc_X,Acc_Y\n1,0.5\n-2,1e-05\n"));
    // Two entries in the order they were asked: the file dialog, then the success box. A third
    // would mean that the save asked something about a plain new path.
    const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0].kind, ModalSeam::Kind::SaveFile);
    QCOMPARE(asked[0].title, QString("Export Data"));
    QCOMPARE(asked[1].kind, ModalSeam::Kind::Information);
    QCOMPARE(asked[1].title, QString("Success"));
    QCOMPARE(asked[1].text, QString("File exported successfully"));
    QVERIFY(ErrorReporter::Shown().isEmpty());
}

void TestOpenSaveDataFile::saveFailureIsReported()
{
    MainWindow window;
    DataSet* data = TestSupport::MakeDataSet({"a"}, {{1}});
    window.SetDataSet(data);
    // The folder is missing and the save does not create it, so opening the file fails. One answer
    // is enough, as no success box follows.
    ModalSeam::PushAnswer(QDir::current().filePath("no such folder/saved.csv"));
    window.saveDataFile();
    QCOMPARE(ErrorReporter::Last(),
             qMakePair(QString("Error writing file"),
                       QString("Error writing file: Unable to open file: No such file or directory")));
    // No success box after a failure.
    for (const ModalSeam::Asked& asked : ModalSeam::AskedQuestions())
        QVERIFY(asked.kind != ModalSeam::Kind::Information);
}

void TestOpenSaveDataFile::saveCancelledWritesNothing()
{
    MainWindow window;
    window.saveDataFile(); // no data: not even a question
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    DataSet* data = TestSupport::MakeDataSet({"a"}, {{1}});
    window.SetDataSet(data);
    ModalSeam::PushCancel();
    window.saveDataFile();
    // The one entry is the file dialog that was cancelled. Cancelling is no error, so nothing may
    // be reported either.
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
    QVERIFY(ErrorReporter::Shown().isEmpty());
}

// Save Data File shows its progress with a Cancel button; Cancel leaves the
// file at the path byte for byte as it was and says so, with no "Success".
void TestOpenSaveDataFile::saveShowsProgressAndCancelKeepsOldFile()
{
    MainWindow window;
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 3000; ++i)
        rows.push_back({i / 7.0, -i * 0.5});
    window.SetDataSet(TestSupport::MakeDataSet({"Acc_X", "Acc_Y"}, rows));
    QTemporaryDir dir;
    const QByteArray old = "Acc_X,Acc_Y\n1,2\n";
    const QString path = TestSupport::WriteFile(dir.filePath("kept.csv"), old);
    ModalSeam::PushAnswer(path);
    // Armed before the save, because saveDataFile() does not return until the save has ended. The
    // click comes from a timer while rows are still being written.
    CancelProgressWhenShown();
    window.saveDataFile();
    QCOMPARE(TestSupport::ReadFile(path), old);
    // Hidden files are listed too, so a partly written file left beside the old one under any name
    // would be found.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.csv"});
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1); // the file, and no "Success"
    QCOMPARE(window.statusBar()->currentMessage(),
             QString("Save Data File cancelled: nothing was written to kept.csv."));
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QProgressDialog*>(widget) || !widget->isVisible());
}

// A name that a spreadsheet would run as a formula is saved with a guard,
// and comes back as it was, so a column is still found by its name.
void TestOpenSaveDataFile::hostileNamesSurviveSaveAndOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("hyperlink") << "=HYPERLINK(x)";
    QTest::newRow("sum") << "=1+2";
    QTest::newRow("plus") << "+cmd|'/C calc'!A0";
    QTest::newRow("minus") << "-x";
    QTest::newRow("at") << "@SUM(A1)";
    QTest::newRow("tab first") << "\tx";
    QTest::newRow("equals alone") << "=";
    QTest::newRow("minus alone") << "-";
    // The literal is split because a hex escape takes in all hex digits that follow: with the "e"
    // joined on, \x9f would be read as \x9fe, which does not fit a char.
    QTest::newRow("non-ASCII") << QString::fromUtf8("=Gr\xc3\xb6\xc3\x9f"
                                                    "e");
    // This name already looks like a guarded "=x". Unless it gets a guard of its own, opening
    // would take its quote for one and give back "=x".
    QTest::newRow("guard twice") << "'=x";
    QTest::newRow("double quotes") << "say \"hi\"";
    QTest::newRow("a quote alone") << "\"";
    QTest::newRow("blanks around") << "  Acc X ";
    QTest::newRow("blank before a formula") << " =1+2";
    // Not guarded, and kept as they are.
    QTest::newRow("quote of its own") << "'x";
    // A leading minus alone does not call for a guard: this name reads as a plain number, unlike
    // "-x" above.
    QTest::newRow("negative number") << "-1.5";
    QTest::newRow("equals inside") << "a=b";
}

void TestOpenSaveDataFile::hostileNamesSurviveSaveAndOpen()
{
    QFETCH(QString, name);
    MainWindow window;
    // The name under test stands between two ordinary ones. If its quotes, tab or blanks broke the
    // fields apart, "depth" and the values after it would shift, and the comparison of the whole
    // list would fail.
    const QStringList names{"Acc_X", name, "depth"};
    window.SetDataSet(TestSupport::MakeDataSet(names, {{0.5, 1, 2}, {-0.25, 3, 4}}));
    const QString path = QDir::current().filePath("names.csv");
    ModalSeam::PushAnswer(path);
    ModalSeam::PushAnswer(int(QMessageBox::Ok));
    window.FindAction("Save Data File")->trigger();
    QVERIFY(ErrorReporter::Shown().isEmpty());

    TestSupport::AnswerImportWizardWith(path);
    window.FindAction("Open Data File")->trigger();
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    QVERIFY(ErrorReporter::Shown().isEmpty());
    DataSet* data = window.GetDataSet();
    QCOMPARE(*data->GetAttributeNames(), names);
    QCOMPARE(data->GetAttributeIndex(name), 1);
    // The value shows that the name still leads to its own column: 3 is the middle field of the
    // second row {-0.25, 3, 4}.
    QCOMPARE(data->GetValue(1, 1), 3.0);
}

// Save Data File, then Open Data File on the file: every name (all of them
// numbers, markers, names with blanks at their ends) and every value bit for
// bit (a negative zero, a missing sample) as they were.
void TestOpenSaveDataFile::ownFileReopensWithNamesAndValues_data()
{
    QTest::addColumn<QStringList>("names");
    const double nan = qQNaN();
    QTest::addColumn<std::vector<std::vector<double>>>("rows");
    // Names that are all numbers look just like a row of data. Read that way, the file would open
    // with default names and one row too many.
    QTest::newRow("numbers") << QStringList{"1", "2"} << std::vector<std::vector<double>>{{3, 4}, {5, 6}};
    QTest::newRow("frequency bins") << QStringList{"10", "20", "40"}
                                    << std::vector<std::vector<double>>{{0.5, 0.25, 0.125}, {1, 2, 3}};
    QTest::newRow("decimal names") << QStringList{"0.5", "-1.25"} << std::vector<std::vector<double>>{{1, 2}};
    QTest::newRow("markers") << QStringList{"NA", "nan"} << std::vector<std::vector<double>>{{1, nan}, {nan, 2}};
    QTest::newRow("dates") << QStringList{"2024-03-01", "12:00"} << std::vector<std::vector<double>>{{1, 2}, {3, 4}};
    // With a single column, a missing sample leaves a line without any value. It still has to
    // count as a row, or 3 would move up from row 2 to row 1.
    QTest::newRow("one column named by a number")
        << QStringList{"42"} << std::vector<std::vector<double>>{{1}, {nan}, {3}};
    QTest::newRow("blanks at the ends") << QStringList{" depth", "temp ", " 7 "}
                                        << std::vector<std::vector<double>>{{1, 2, 3}};
    // Zero and negative zero stand side by side in one row, so that neither a lost sign nor an
    // added one passes.
    QTest::newRow("negative zero") << QStringList{"x", "y"} << std::vector<std::vector<double>>{{-0.0, 0.0}, {1, -0.0}};
    // Names as the Header Name dialog takes them: quoted over bare data,
    // they are names, never a row of missing samples.
    QTest::newRow("empty and blank names")
        << QStringList{"", " "} << std::vector<std::vector<double>>{{1, 2}, {nan, 4}, {5, nan}};
    QTest::newRow("one empty name") << QStringList{""} << std::vector<std::vector<double>>{{1}, {nan}, {3}};
    QTest::newRow("one blank name") << QStringList{"  "} << std::vector<std::vector<double>>{{0.5}, {2}};
    QTest::newRow("a blank name beside a word")
        << QStringList{"depth", " "} << std::vector<std::vector<double>>{{1, 2}};
}

void TestOpenSaveDataFile::ownFileReopensWithNamesAndValues()
{
    QFETCH(QStringList, names);
    QFETCH(std::vector<std::vector<double>>, rows);
    MainWindow window;
    window.SetDataSet(TestSupport::MakeDataSet(names, rows));
    QTemporaryDir dir;
    const QString path = dir.filePath("own.csv");
    ModalSeam::PushAnswer(path);
    ModalSeam::PushAnswer(int(QMessageBox::Ok));
    window.saveDataFile();
    QVERIFY(ErrorReporter::Shown().isEmpty());

    TestSupport::AnswerImportWizardWith(path);
    window.openFile();
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    const DataSet* data = window.GetDataSet();
    QCOMPARE(*data->GetAttributeNames(), names);
    // The count is checked before the values: it catches a names line read as data (one row more)
    // and a row of missing samples skipped (one row less), and keeps the loop below within the
    // set.
    QCOMPARE(data->GetItemCount(), int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i)
        for (int j = 0; j < names.size(); ++j) {
            const double want = rows[size_t(i)][size_t(j)];
            const double got = data->GetValue(i, j);
            QVERIFY2(std::isnan(want) ? std::isnan(got) : std::memcmp(&want, &got, sizeof want) == 0,
                     qPrintable(QString("row %1 column %2: %3").arg(i).arg(j).arg(got)));
        }
}

// Save Data File over the very file the data was imported from asks first,
// naming what that file holds that the save will not write, with No the
// button Enter presses; No leaves the file byte for byte as it was. A file
// the save writes back whole, another path, or another set asks nothing
// beyond the file dialog.
void TestOpenSaveDataFile::saveOverImportedFileNamesWhatGoes_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("overSource");
    QTest::addColumn<bool>("otherSet");
    // The rows that expect no question hold -1 here, a value that is never pushed.
    QTest::addColumn<int>("answer");    // to the question, when asked
    QTest::addColumn<QString>("asked"); // the question's text, empty: none
    QTest::addColumn<QByteArray>("after");

    // Each part the question lists has its source here: Date and Time are the columns left out,
    // the "Logger" line stands above the names, "Total rows" stands below the data, and fields are
    // parted by semicolons with decimal commas. The three rows between are what the save keeps.
    const QByteArray logger = "Logger;TDR-7 serial 123\n"
                              "Date;Time;Depth;Temp\n"
                              "01.03.2026;12:00:00;1,5;20,25\n"
                              "01.03.2026;12:00:01;2,5;20,5\n"
                              "01.03.2026;12:00:02;3,25;21\n"
                              "Total rows;3\n";
    const QString question = "logger.csv is the file this data came from. It holds what Save Data File will not "
                             "write: 2 columns the import left out (Date, Time); 1 line above the data besides the "
                             "names line; 1 line below the data that is no row; semicolons between fields and "
                             "decimal commas. Replace it all the same?";
    // The same three rows as the save writes them: 1,5 turns into 1.5, 20,25 into 20.25, and 21
    // stays 21.
    const QByteArray saved = "Depth,Temp\n1.5,20.25\n2.5,20.5\n3.25,21\n";
    QTest::newRow("logger file, No") << logger << true << false << int(QMessageBox::No) << question << logger;
    QTest::newRow("logger file, Yes") << logger << true << false << int(QMessageBox::Yes) << question << saved;
    QTest::newRow("logger file, another path") << logger << false << false << -1 << QString() << logger;
    // The path is that of the imported file, but the set in the window is another one, {"a"} with
    // the value 7. The save goes ahead without a question and the file then holds just that.
    QTest::newRow("logger file, another set open") << logger << true << true << -1 << QString() << QByteArray("a\n7\n");
    const QByteArray plain = "Depth,Temp\n1.5,20.25\n2.5,20.5\n";
    // Content and result are the same bytes: a file that already has the form the save writes
    // loses nothing, so there is nothing to ask.
    QTest::newRow("numbers between commas") << plain << true << false << -1 << QString() << plain;

    // Fields the save writes otherwise, or not at all.
    const QString opening = "logger.csv is the file this data came from. It holds what Save Data File will not write: ";
    const QString closing = ". Replace it all the same?";
    const QByteArray word = "Depth,Temp\n1.5,20\nERR,21\n2.5,22\n";
    QTest::newRow("a word among numbers")
        << word << true << false << int(QMessageBox::No)
        << opening
               + "1 field that reads as no number (a word, a marker or a number too large to hold), written as an "
                 "empty field (Depth: 1, first on line 3)"
               + closing
        << word;
    const QByteArray overflow = "Depth,Temp\n1.5,20\n2.5,1e400\n3.5,1e999\n";
    QTest::newRow("numbers too large to hold")
        << overflow << true << false << int(QMessageBox::Yes)
        << opening
               + "2 fields that read as no number (words, markers or numbers too large to hold), written as empty "
                 "fields (Temp: 2, first on line 3)"
               + closing
        << QByteArray("Depth,Temp\n1.5,20\n2.5,\n3.5,\n");
    // Two names make two columns, so 99 is a third field with no column to go to. The line keeps
    // its first two values, and the question gives its number, 3.
    const QByteArray longLine = "Depth,Temp\n1.5,20\n3.5,4.5,99\n2.5,22\n";
    QTest::newRow("a field past the last column")
        << longLine << true << false << int(QMessageBox::No)
        << opening + "1 line with fields past the last column, which are not written (line 3)" + closing << longLine;
    const QByteArray dates = "Date,Depth\n01.03.2026,1.5\n02.03.2026,2.5\n";
    QTest::newRow("one column left out, by its name")
        << dates << true << false << int(QMessageBox::No) << opening + "1 column the import left out (Date)" + closing
        << dates;
}

void TestOpenSaveDataFile::saveOverImportedFileNamesWhatGoes()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, overSource);
    QFETCH(bool, otherSet);
    QFETCH(int, answer);
    QFETCH(QString, asked);
    QFETCH(QByteArray, after);
    MainWindow window;
    QTemporaryDir dir;
    const QString source = TestSupport::WriteFile(dir.filePath("logger.csv"), content);
    TestSupport::AnswerImportWizardWith(source);
    window.openFile();
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    QVERIFY(window.GetDataSet());
    // Puts a set in place that did not come from the file, though the file was opened in this very
    // window.
    if (otherSet)
        window.SetDataSet(TestSupport::MakeDataSet({"a"}, {{7}}));
    // Forgets what the import asked, so that the questions counted below are those of the save.
    ModalSeam::ClearAsked();

    // Through another spelling of the same file.
    const QString target = overSource ? dir.path() + "/./logger.csv" : dir.filePath("other.csv");
    // Up to three answers in the order they are needed: the path, the answer to the question if
    // one is expected, and Ok for the success box, which comes unless the question was answered
    // with No. One too many is caught by the count of pending answers.
    ModalSeam::PushAnswer(target);
    if (!asked.isEmpty())
        ModalSeam::PushAnswer(answer);
    if (asked.isEmpty() || answer == int(QMessageBox::Yes))
        ModalSeam::PushAnswer(int(QMessageBox::Ok));
    window.saveDataFile();
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    QVERIFY(ErrorReporter::Shown().isEmpty());

    QList<ModalSeam::Asked> questions;
    for (const ModalSeam::Asked& question : ModalSeam::AskedQuestions())
        if (question.kind == ModalSeam::Kind::Question)
            questions.append(question);
    if (asked.isEmpty()) {
        QVERIFY(questions.isEmpty());
    } else {
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions[0].title, QString("Replace the imported file?"));
        QCOMPARE(questions[0].text, asked);
        QCOMPARE(questions[0].defaultButton, QMessageBox::No);
    }
    // The source is read back in each case, also when the save went elsewhere and it must be
    // untouched.
    QCOMPARE(TestSupport::ReadFile(source), after);
    const bool written = asked.isEmpty() || answer == int(QMessageBox::Yes);
    // The last thing asked tells how the save ended: with the success box if the file was written,
    // with the question if it was declined.
    QCOMPARE(ModalSeam::AskedQuestions().last().kind,
             written ? ModalSeam::Kind::Information : ModalSeam::Kind::Question);
    if (!written)
        QCOMPARE(window.statusBar()->currentMessage(),
                 QString("Save Data File cancelled: nothing was written to logger.csv."));
    // One row of the table saves to another path, the one with the logger's content, so the
    // expected bytes can stand here instead of in a column.
    if (!overSource)
        QCOMPARE(TestSupport::ReadFile(dir.filePath("other.csv")),
                 QByteArray("Depth,Temp\n1.5,20.25\n2.5,20.5\n3.25,21\n"));
}

// A "(Data - Combined)" file of a group without segments holds the names
// line alone: it opens as those names over no row (told as a file without
// data rows), never as a row of numbers, whatever the names read as.
void TestOpenSaveDataFile::namesOnlyFileOpensAsNamesWithoutRows_data()
{
    QTest::addColumn<QStringList>("names");
    // "42" and "1e5" both parse as numbers, so the line cannot be told from data by its fields
    // alone.
    QTest::newRow("numbers") << QStringList{"42", "1e5"};
    QTest::newRow("a sign and a marker") << QStringList{"+5", "inf"};
    QTest::newRow("all four") << QStringList{"42", "1e5", "+5", "inf"};
    QTest::newRow("one number") << QStringList{"7"};
}

void TestOpenSaveDataFile::namesOnlyFileOpensAsNamesWithoutRows()
{
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    // The set needs a row, so each name gets the value 1.0. It never reaches the file, because a
    // row is written for a labelled segment and "idle" has none.
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet(names, {std::vector<double>(size_t(names.size()), 1.0)}));
    LabelCollection labels;
    auto* idle = new BehaviorLabel();
    idle->SetName("idle");
    labels.AddBehaviorLabel("idle", idle);
    LabelFileWriter writer(dir.path());
    writer.SetDataSet(data.get());
    QVERIFY2(writer.WriteCombinedData(&labels), qPrintable(writer.GetError()));
    const QString path = dir.filePath("idle.txt");

    const DelimitedLayout layout = DelimiterDetector::Propose(path);
    QCOMPARE(layout.names, QStringList{"Time"} + names);
    QCOMPARE(layout.startRow, 1);

    MainWindow window;
    DataSet* held = TestSupport::MakeDataSet({"a"}, {{1}});
    window.SetDataSet(held);
    TestSupport::AnswerImportWizardWith(path);
    window.openFile();
    // Finding the names is not enough to open the file: without rows the read ends in an error,
    // and the window keeps the set it held.
    QCOMPARE(ErrorReporter::Shown().first(),
             qMakePair(QString("Error reading file"), QString("Error reading file: The file holds no data rows.")));
    QCOMPARE(window.GetDataSet(), held);
}

// Save Data File to a name ending ".xml" writes the XML data file the
// import reads, with the rows' times, and the set opens from it as it was.
void TestOpenSaveDataFile::saveToXmlNameWritesXmlDataFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("error"); // empty: written
    // Angle brackets here, and the ampersand and double quotes in the next row, are markup in XML,
    // so they come back whole only if they are escaped. The name of one blank must not be trimmed
    // away.
    QTest::newRow("new xml file") << "saved.xml" << QStringList{"Acc_X", "depth <m>", " "} << QString();
    QTest::newRow("upper-case suffix") << "SAVED.XML" << QStringList{"a & b", "\"q\""} << QString();
    // The format keeps all names in one comma-separated text. "Lat, deg" would come back as two
    // names and no longer match the columns, so the save refuses it.
    QTest::newRow("a comma in a name")
        << "refused.xml" << QStringList{"Lat, deg", "b"}
        << "Not saved: The column name \"Lat, deg\" cannot be written as an XML data file: it holds a "
           "comma, which parts the fields of that format. Save it under a name ending .csv.";
}

void TestOpenSaveDataFile::saveToXmlNameWritesXmlDataFile()
{
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    QFETCH(QString, error);
    const double nan = qQNaN();
    const std::vector<std::vector<double>> rows{{0.1, -0.0, 1e-7}, {nan, 2, 3}, {1e300, nan, -4.25}};
    MainWindow window;
    // Brings the names to three, one for each column of the rows. With two names, mid(0, 1) keeps
    // "z" and adds it; with three, mid(0, 0) is empty and adds nothing.
    DataSet* data = TestSupport::MakeDataSet(names + QStringList{"z"}.mid(0, 3 - names.size()), rows);
    // Whole seconds of a 40 Hz logger: times that rows share.
    const QStringList times{"12:00:01", "12:00:01", "12:00:02"};
    for (int i = 0; i < 3; ++i)
        data->SetRowTime(i, times[i]);
    window.SetDataSet(data);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    // A refusal comes after the file dialog and before anything is written, so one answer is
    // pushed and no file may exist afterwards.
    if (!error.isEmpty()) {
        ModalSeam::PushAnswer(path);
        window.saveDataFile();
        // A refusal, told as one: nothing failed to write.
        QCOMPARE(ErrorReporter::Last(), qMakePair(QString("Save Data File"), error));
        QVERIFY(!QFile::exists(path));
        return;
    }
    SaveThroughWindow(window, path);
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    QVERIFY(TestSupport::ReadFile(path).startsWith("<?xml"));
    // Copied before the file is opened, as opening puts a new set in the window and the old one
    // should not be read after that.
    const QStringList saved = *data->GetAttributeNames();

    TestSupport::AnswerImportWizardWith(path);
    window.openFile();
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    const DataSet* opened = window.GetDataSet();
    QCOMPARE(*opened->GetAttributeNames(), saved);
    QCOMPARE(opened->GetItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(opened->GetRowTime(i), times[i]);
        for (int j = 0; j < 3; ++j)
            QVERIFY2(SameValue(rows[size_t(i)][size_t(j)], opened->GetValue(i, j)),
                     qPrintable(QString("row %1 column %2: %3").arg(i).arg(j).arg(opened->GetValue(i, j))));
    }
}

// An XML data file opened, saved over itself and opened again: its times,
// names, types and values as they were, and no question (the save holds
// all of it).
void TestOpenSaveDataFile::xmlFileSavedOverItselfOpensAgain()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("timed.xml");
    // Works on a copy, since the test saves over the file it opened and would otherwise change the
    // fixture for later runs.
    QVERIFY(QFile::copy(TestSupport::Fixture("xml/timed.xml"), path));
    MainWindow window;
    TestSupport::AnswerImportWizardWith(path);
    window.openFile();
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    // The import's own questions are dropped, so the loop below judges the save alone.
    ModalSeam::ClearAsked();
    SaveThroughWindow(window, path);
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    for (const ModalSeam::Asked& asked : ModalSeam::AskedQuestions())
        QVERIFY(asked.kind != ModalSeam::Kind::Question);

    TestSupport::AnswerImportWizardWith(path);
    window.openFile();
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    const DataSet* data = window.GetDataSet();
    QCOMPARE(*data->GetAttributeNames(), (QStringList{"Ax", "Ay"}));
    QCOMPARE(*data->GetAttributeTypes(), (QList<AttributeType>{AccX, AccY}));
    QCOMPARE(data->GetItemCount(), 2);
    // Times are kept as text: "1.0" would come back as "1" if it had gone through a number.
    QCOMPARE(data->GetRowTime(0), QString("0.5"));
    QCOMPARE(data->GetRowTime(1), QString("1.0"));
    QCOMPARE(data->GetValue(1, 0), 3.0);
    QCOMPARE(data->GetValue(1, 1), 4.0);
}

// Open takes a file by what it holds: comma-separated text under an ".xml"
// name (as an earlier save wrote it) opens as the delimited text it is, and
// an XML data file under another name as XML.
void TestOpenSaveDataFile::openReadsAFileByWhatItHolds_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("secondTime");
    // There is no time column here, so the second row's time is its number, 2.
    QTest::newRow("comma-separated under .xml")
        << "old.xml" << QByteArray("Ax,Ay\n1,2\n3,4\n") << QStringList{"Ax", "Ay"} << "2";
    // A byte order mark, blanks and a comment stand before the root element, so a look at the
    // first characters for a tag is not enough. The Time column does not become an attribute; its
    // "b" is the second row's time.
    QTest::newRow("XML under .csv") << "data.csv"
                                    << QByteArray("\xef\xbb\xbf  <!-- exported -->\n<d><attributenames>Time,Ax,Ay"
                                                  "</attributenames><attributetypes>Time,Acc X,Acc Y"
                                                  "</attributetypes><item>a,1,2</item><item>b,3,4</item></d>")
                                    << QStringList{"Ax", "Ay"} << "b";
}

void TestOpenSaveDataFile::openReadsAFileByWhatItHolds()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, names);
    QFETCH(QString, secondTime);
    QTemporaryDir dir;
    const QString path = TestSupport::WriteFile(dir.filePath(file), content);
    MainWindow window;
    TestSupport::AnswerImportWizardWith(path);
    window.openFile();
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    const DataSet* data = window.GetDataSet();
    QVERIFY(data);
    QCOMPARE(*data->GetAttributeNames(), names);
    QCOMPARE(data->GetItemCount(), 2);
    QCOMPARE(data->GetRowTime(1), secondTime);
    QCOMPARE(data->GetValue(1, 1), 4.0);
}

// A derived value past the largest double is no value, and said so; the
// file holds an empty field there, never "inf", and opens with that row's
// sample missing and every other as it was.
void TestOpenSaveDataFile::overflowingDerivedValueIsNoValue()
{
    MainWindow window;
    // Two lengths past the largest double; one near 1e300 that fits and is
    // computed (its components in single precision, as VeDBA takes them).
    window.SetDataSet(TestSupport::MakeDataSet(
        {"Acc_X", "Acc_Y", "Acc_Z"},
        {{0, 0, 1}, {1.5e308, 1.5e308, 0}, {0, -2, 0}, {0, -1.5e308, -1.5e308}, {1e300, 0, 0}}));
    // The handler must be waiting before processAttribute() is called, as that opens the dialog
    // and does not go on without an answer.
    AnswerVedbaDialog();
    window.processAttribute(6);
    QCOMPARE(ErrorReporter::Last(),
             qMakePair(QString("Derive Attributes"),
                       QString("VeDBA has no value on 2 rows: the result there is too large to hold as a number.")));
    const DataSet* data = window.GetDataSet();
    QCOMPARE(data->GetAttributeName(3), QString("VeDBA"));
    QVERIFY(std::isnan(data->GetValue(1, 3)));
    QVERIFY(std::isnan(data->GetValue(3, 3)));
    QCOMPARE(data->GetValue(2, 3), 2.0);
    // Kept to compare with the value read back from the file. The check on it is relative, because
    // at 1e300 neighbouring doubles are already far more than 1 apart and an absolute bound would
    // mean nothing.
    const double nearLargest = data->GetValue(4, 3);
    QVERIFY(std::fabs(nearLargest / 1e300 - 1.0) < 1e-7);

    QTemporaryDir dir;
    const QString path = dir.filePath("vedba.csv");
    // The report on the two rows without a value was expected. It is cleared so that the next
    // check sees just the errors of the save.
    ErrorReporter::Clear();
    SaveThroughWindow(window, path);
    QVERIFY(ErrorReporter::Shown().isEmpty());
    const QByteArray saved = TestSupport::ReadFile(path);
    // Compares the start alone and stops before the last VeDBA, whose final digits are not fixed
    // here. The two rows without a value end in a comma with nothing after it.
    QVERIFY2(saved.startsWith("Acc_X,Acc_Y,Acc_Z,VeDBA\n0,0,1,1\n1.5e+308,1.5e+308,0,\n0,-2,0,2\n"
                              "0,-1.5e+308,-1.5e+308,\n1e+300,0,0,"),
             saved.constData());
    TestSupport::AnswerImportWizardWith(path);
    window.openFile();
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    const DataSet* opened = window.GetDataSet();
    QCOMPARE(opened->GetAttributeName(3), QString("VeDBA"));
    QCOMPARE(opened->GetValue(0, 3), 1.0);
    QVERIFY(std::isnan(opened->GetValue(1, 3)));
    QCOMPARE(opened->GetValue(4, 0), 1e300);
    // Exact, unlike the check before the save: the written digits must give back the same double.
    QCOMPARE(opened->GetValue(4, 3), nearLargest);
    QCOMPARE(opened->GetValue(2, 3), 2.0);
}

KELVORA_TEST_MAIN(TestOpenSaveDataFile)
#include "tst_opensavedatafile.moc"
