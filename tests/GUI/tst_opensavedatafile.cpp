// "Open Data File" and "Save Data File" of the main window.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "FileHandler/FileImporter/fileimportwizard.h"
#include "GUI/mainwindow.h"
#include "testsupport.h"
#include "testmain.h"

#include <QAction>
#include <QApplication>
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

Q_DECLARE_METATYPE(std::vector<std::vector<double>>)

namespace {

// Answers the import wizard as a user would: choose the file, Import, Finish.
void AnswerWizardWith(const QString& path)
{
    ModalSeam::PushDialogHandler([path](QDialog* dialog) {
        auto* wizard = qobject_cast<FileImportWizard*>(dialog);
        if (!wizard)
            return int(QDialog::Rejected);
        ModalSeam::PushAnswer(path); // the "Locate file" question
        wizard->findChild<QPushButton*>("locateButton")->click();
        wizard->findChild<QPushButton*>("importButton")->click();
        wizard->accept();
        return wizard->result();
    });
}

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
    QTimer::singleShot(0, [tries] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QProgressDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == "Cancel")
                    QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
        if (tries > 0)
            CancelProgressWhenShown(tries - 1);
    });
}

} // namespace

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
};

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
    QVERIFY(!window.FindAction("Save Data File")->isEnabled());
    const QString path = TestSupport::WriteFile(
        "open.txt", "01/03/2026\t12:00\t1\t2\t3\t4\t5\t6\t1013\n01/03/2026\t12:01\t7\t8\t9\t10\t11\t12\t1014\n");
    AnswerWizardWith(path);
    window.FindAction("Open Data File")->trigger();
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    DataSet* data = window.GetDataSet();
    QVERIFY(data);
    QCOMPARE(data->GetItemCount(), 2);
    QCOMPARE(*data->GetAttributeNames(),
             (QStringList{"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "VL_Presure"}));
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
    QCOMPARE(window.GetDataSet(), data);
    QCOMPARE(AttributeEntryTexts(window), (QStringList{"a", "b"}));
    QVERIFY(window.FindAction("Save Data File")->isEnabled());
}

void TestOpenSaveDataFile::failedReadKeepsCurrentData()
{
    MainWindow window;
    DataSet* data = TestSupport::MakeDataSet({"a"}, {{1}});
    window.SetDataSet(data);
    AnswerWizardWith(QDir::current().filePath("vanished.txt"));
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
    QCOMPARE(TestSupport::ReadFile(path), QByteArray("Acc_X,Acc_Y\n1,0.5\n-2,1e-05\n"));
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
    ModalSeam::PushAnswer(QDir::current().filePath("no such folder/saved.csv"));
    window.saveDataFile();
    QCOMPARE(ErrorReporter::Last(),
             qMakePair(QString("Error writing file"), QString("Error writing file: Unable to open file: No such file or directory")));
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
    CancelProgressWhenShown();
    window.saveDataFile();
    QCOMPARE(TestSupport::ReadFile(path), old);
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
    QTest::newRow("non-ASCII") << QString::fromUtf8("=Gr\xc3\xb6\xc3\x9f"
                                                    "e");
    QTest::newRow("guard twice") << "'=x";
    QTest::newRow("double quotes") << "say \"hi\"";
    QTest::newRow("a quote alone") << "\"";
    QTest::newRow("blanks around") << "  Acc X ";
    QTest::newRow("blank before a formula") << " =1+2";
    // Not guarded, and kept as they are.
    QTest::newRow("quote of its own") << "'x";
    QTest::newRow("negative number") << "-1.5";
    QTest::newRow("equals inside") << "a=b";
}

void TestOpenSaveDataFile::hostileNamesSurviveSaveAndOpen()
{
    QFETCH(QString, name);
    MainWindow window;
    const QStringList names{"Acc_X", name, "depth"};
    window.SetDataSet(TestSupport::MakeDataSet(names, {{0.5, 1, 2}, {-0.25, 3, 4}}));
    const QString path = QDir::current().filePath("names.csv");
    ModalSeam::PushAnswer(path);
    ModalSeam::PushAnswer(int(QMessageBox::Ok));
    window.FindAction("Save Data File")->trigger();
    QVERIFY(ErrorReporter::Shown().isEmpty());

    AnswerWizardWith(path);
    window.FindAction("Open Data File")->trigger();
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    QVERIFY(ErrorReporter::Shown().isEmpty());
    DataSet* data = window.GetDataSet();
    QCOMPARE(*data->GetAttributeNames(), names);
    QCOMPARE(data->GetAttributeIndex(name), 1);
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
    QTest::newRow("numbers") << QStringList{"1", "2"} << std::vector<std::vector<double>>{{3, 4}, {5, 6}};
    QTest::newRow("frequency bins") << QStringList{"10", "20", "40"}
                                    << std::vector<std::vector<double>>{{0.5, 0.25, 0.125}, {1, 2, 3}};
    QTest::newRow("decimal names") << QStringList{"0.5", "-1.25"} << std::vector<std::vector<double>>{{1, 2}};
    QTest::newRow("markers") << QStringList{"NA", "nan"} << std::vector<std::vector<double>>{{1, nan}, {nan, 2}};
    QTest::newRow("dates") << QStringList{"2024-03-01", "12:00"} << std::vector<std::vector<double>>{{1, 2}, {3, 4}};
    QTest::newRow("one column named by a number") << QStringList{"42"}
                                                  << std::vector<std::vector<double>>{{1}, {nan}, {3}};
    QTest::newRow("blanks at the ends") << QStringList{" depth", "temp ", " 7 "}
                                        << std::vector<std::vector<double>>{{1, 2, 3}};
    QTest::newRow("negative zero") << QStringList{"x", "y"} << std::vector<std::vector<double>>{{-0.0, 0.0}, {1, -0.0}};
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

    AnswerWizardWith(path);
    window.openFile();
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    const DataSet* data = window.GetDataSet();
    QCOMPARE(*data->GetAttributeNames(), names);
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
    QTest::addColumn<int>("answer");   // to the question, when asked
    QTest::addColumn<QString>("asked"); // the question's text, empty: none
    QTest::addColumn<QByteArray>("after");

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
    const QByteArray saved = "Depth,Temp\n1.5,20.25\n2.5,20.5\n3.25,21\n";
    QTest::newRow("logger file, No") << logger << true << false << int(QMessageBox::No) << question << logger;
    QTest::newRow("logger file, Yes") << logger << true << false << int(QMessageBox::Yes) << question << saved;
    QTest::newRow("logger file, another path") << logger << false << false << -1 << QString() << logger;
    QTest::newRow("logger file, another set open") << logger << true << true << -1 << QString()
                                                   << QByteArray("a\n7\n");
    const QByteArray plain = "Depth,Temp\n1.5,20.25\n2.5,20.5\n";
    QTest::newRow("numbers between commas") << plain << true << false << -1 << QString() << plain;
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
    AnswerWizardWith(source);
    window.openFile();
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    QVERIFY(window.GetDataSet());
    if (otherSet)
        window.SetDataSet(TestSupport::MakeDataSet({"a"}, {{7}}));
    ModalSeam::ClearAsked();

    // Through another spelling of the same file.
    const QString target = overSource ? dir.path() + "/./logger.csv" : dir.filePath("other.csv");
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
    QCOMPARE(TestSupport::ReadFile(source), after);
    const bool written = asked.isEmpty() || answer == int(QMessageBox::Yes);
    QCOMPARE(ModalSeam::AskedQuestions().last().kind,
             written ? ModalSeam::Kind::Information : ModalSeam::Kind::Question);
    if (!written)
        QCOMPARE(window.statusBar()->currentMessage(),
                 QString("Save Data File cancelled: nothing was written to logger.csv."));
    if (!overSource)
        QCOMPARE(TestSupport::ReadFile(dir.filePath("other.csv")), QByteArray("Depth,Temp\n1.5,20.25\n2.5,20.5\n3.25,21\n"));
}

KELVORA_TEST_MAIN(TestOpenSaveDataFile)
#include "tst_opensavedatafile.moc"
