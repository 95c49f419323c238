#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/replacegate.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/compassmatrix.h"
#include "FileHandler/FileImporter/fileimportwizard.h"
#include "FileHandler/kmltrackwriter.h"
#include "GUI/behaviorclassstatisticswidget.h"
#include "GUI/classwidget.h"
#include "GUI/mainwindow.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelinstance.h"
#include "TemporalLens/rangestatistics.h"
#include "testmain.h"
#include "testsupport.h"

#include <QFile>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

// Every write over the file the data came from passes one gate, whatever
// window or engine writes it: the question names what of the file the
// write will not hold (and only that), No leaves the file byte for byte as
// it was and is told as a choice, Yes writes the file whole.
class TestReplaceGate : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyWriterAsksOverTheDataFile_data();
    void everyWriterAsksOverTheDataFile();
    void fileGrownAfterTheImportIsNamed();
    void xmlSourceNamesWordsOverflowsAndElements_data();
    void xmlSourceNamesWordsOverflowsAndElements();
    void otherFilesAndLinksAsBefore();
    void commaFileNamedXmlSavedOverItselfSaysSo();
    void xmlSaveKeepsCharactersBeyondTheBasicPlane();
};

namespace ReplaceGateTest {

void ImportThroughWizard(const QString& path)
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

void Link(BehaviorLabel* label, CutSegment* segment)
{
    segment->SetState(CutSegment::LABELED);
    segment->SetColor(label->GetColor());
    auto* instance = new LabelInstance();
    instance->SetCutSegment(segment);
    label->AddLabel(instance);
}

QList<ModalSeam::Asked> Questions()
{
    QList<ModalSeam::Asked> questions;
    for (const ModalSeam::Asked& asked : ModalSeam::AskedQuestions())
        if (asked.kind == ModalSeam::Kind::Question)
            questions.append(asked);
    return questions;
}

// A writer as the user reaches it: its dialogs answered, the question's
// answer queued (when it is asked), and then what it says after.
struct Writer
{
    QString name;    // as the question names it
    QString kind;    // what it replaces the file with; empty: the data
    QString caption; // the title of what a window says after a No
    std::function<void(MainWindow&, const QString& path, int answer, bool asked)> run;
};

QVector<double> Column(const DataSet* data, int column)
{
    QVector<double> values;
    for (int i = 0; i < data->GetItemCount(); ++i)
        values.append(data->GetValue(i, column));
    return values;
}

Writer WriterNamed(const QString& name)
{
    const auto push = [](const QString& path, int answer, bool asked) {
        ModalSeam::PushAnswer(path);
        if (asked)
            ModalSeam::PushAnswer(answer);
    };
    if (name == "Save Data File")
        return {name, QString(), QString(), [push](MainWindow& w, const QString& path, int answer, bool asked) {
                    push(path, answer, asked);
                    if (!asked || answer == int(QMessageBox::Yes))
                        ModalSeam::PushAnswer(int(QMessageBox::Ok));
                    w.saveDataFile();
                }};
    if (name == "the group's export")
        return {name, "a list of the group's segments", "Export Labels",
                [push](MainWindow& w, const QString& path, int answer, bool asked) {
                    push(path, answer, asked);
                    QMetaObject::invokeMethod(w.GetLabeledDataTab(), "exportGroup");
                }};
    if (name == "the statistics export")
        return {name, "the rows of a behaviour's segments side by side", "Export Labels",
                [push](MainWindow& w, const QString& path, int answer, bool asked) {
                    BehaviorClassStatisticsWidget stats(w.GetDataSet());
                    stats.SetBehaviorLabel(w.GetLabelCollection()->GetBehaviorLabel(0), 0);
                    push(path, answer, asked);
                    stats.exportSideBySide();
                }};
    if (name == "Export Compass")
        return {name, "three tab-separated columns of compass values", QString(),
                [](MainWindow& w, const QString& path, int answer, bool asked) {
                    if (asked)
                        ModalSeam::PushAnswer(answer);
                    const QVector<double> x = Column(w.GetDataSet(), 0);
                    QString error;
                    CompassMatrixFile::WriteValues(path, x.data(), x.data(), x.data(), x.size(), &error);
                }};
    if (name == "the stack's Export Data")
        return {name, "the rows of the stack's range", QString(),
                [](MainWindow& w, const QString& path, int answer, bool asked) {
                    if (asked)
                        ModalSeam::PushAnswer(answer);
                    QString error;
                    RangeStatistics::ExportCsv(path, w.GetDataSet(), 0, w.GetDataSet()->GetItemCount(), error);
                }};
    // The KML export, over the first column as latitudes and longitudes.
    return {"the KML export", "a KML track file", QString(),
            [](MainWindow& w, const QString& path, int answer, bool asked) {
                if (asked)
                    ModalSeam::PushAnswer(answer);
                const QVector<double> x = Column(w.GetDataSet(), 0);
                QString error;
                KmlTrackWriter::Write(path, x, x, 1, error);
            }};
}

QString Expected(const Writer& writer, const QString& file, const DataSet* data, const QStringList& items)
{
    QStringList all = items;
    QString text = file + " is the file this data came from. ";
    if (!writer.kind.isEmpty()) {
        text += writer.name.left(1).toUpper() + writer.name.mid(1) + " replaces it with " + writer.kind + ". ";
        all.prepend(ReplaceGate::DataText({data->GetItemCount(), data->GetAttributeCount()}));
    }
    if (!all.isEmpty())
        text += "It holds what " + writer.name + " will not write: " + all.join("; ") + ". ";
    return text + "Replace it all the same?";
}

void Import(MainWindow& w, const QString& path)
{
    ImportThroughWizard(path);
    w.openFile();
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    QVERIFY(w.GetDataSet());
    // One group with two segments, for the label and statistics writers.
    BehaviorLabel* walk = w.GetLabeledDataTab()->AddGroup("walk");
    const int rows = w.GetDataSet()->GetItemCount();
    Link(walk, w.GetCutCollection()->InsertCut(0, 1, CutSegment::UNLABELED));
    Link(walk, w.GetCutCollection()->InsertCut(1, rows, CutSegment::UNLABELED));
}

} // namespace ReplaceGateTest

using ReplaceGateTest::Expected;
using ReplaceGateTest::Import;
using ReplaceGateTest::ImportThroughWizard;
using ReplaceGateTest::Questions;
using ReplaceGateTest::WriterNamed;
using GateWriter = ReplaceGateTest::Writer;

void TestReplaceGate::init()
{
    ModalSeam::SetTestMode(true);
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
}

void TestReplaceGate::cleanup()
{
    ModalSeam::ClearAnswers();
}

// Source shapes, each through the writers: what the question names is
// what the reading left out and the write does not hold.
void TestReplaceGate::everyWriterAsksOverTheDataFile_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("items"); // of the reading, in order; Save Data File asks none when empty

    QByteArray table = "Depth,Temp\n";
    for (int i = 0; i < 8; ++i)
        table += QByteArray::number(1.5 + i) + "," + QByteArray::number(20 + i * 0.25) + "\n";
    const QByteArray second = table + "\nStation,Lat,Lon,Count\nA,51.1,-1.2,3\nB,51.2,-1.3,4\n";
    const QStringList secondItems{"everything from line 11 on: a second table with its own names, not read"};
    const QByteArray footer = table + "Total rows,8\n";
    const QStringList footerItems{"1 line below the data that is no row"};
    const QByteArray words = "Depth,Temp\n1.5,20\nERR,21\n2.5,1e400\n";
    const QStringList wordItems{"2 fields that read as no number (words, markers or numbers too large to hold), "
                                "written as empty fields (Depth: 1, first on line 3; Temp: 1, first on line 4)"};
    const QByteArray oneColumn = "Depth\n1.5\n2.5\n3.5\n";
    const QByteArray joined = "Depth,Temp,Note\n1.5,20,calm\n2.5,21,then dived, deep\n3.5,22,rest\n";
    const QStringList joinedItems{"1 column the import left out (Note)"};
    const QByteArray marked = "#Depth,Temp\n1.5,20\n2.5,21\n";
    const QStringList markedItems{"1 column name written otherwise (#Depth as Depth)"};
    const QByteArray twice = "Depth,Depth\n1.5,20\n2.5,21\n";
    const QStringList twiceItems{"1 column name written otherwise (Depth as Depth_2)"};
    const QByteArray tabs = "Depth\tTemp\n1.5\t20\n2.5\t21\n";
    const QStringList tabItems{"tabs between fields"};
    const QByteArray semicolonLines = "Depth,Temp,Lat\n-1.5,13,51.1\n-2;12.5;51.2\n-2.5,12,51.3\n";
    const QStringList semicolonItems{"1 line written with another delimiter, which is written with commas (line 3)"};
    // Two tags' files joined end to end, the second with a channel more.
    const QByteArray joinedTags = "Depth,Temp\n1.5,20\n2.5,21\nDepth,Temp,Acc_X\n3.5,22,0.1\n";
    const QStringList joinedTagItems{"1 line naming the columns anew (line 4)"};

    const struct
    {
        const char* name;
        QByteArray content;
        QStringList items;
    } shapes[] = {{"second table", second, secondItems},
                  {"footer", footer, footerItems},
                  {"words and overflows", words, wordItems},
                  {"one column", oneColumn, {}},
                  {"joined text", joined, joinedItems},
                  {"#Depth", marked, markedItems},
                  {"Depth twice", twice, twiceItems},
                  {"tabs", tabs, tabItems},
                  {"lines of semicolons", semicolonLines, semicolonItems},
                  {"joined tags", joinedTags, joinedTagItems}};
    const QStringList writers{"Save Data File", "the group's export",      "the statistics export",
                              "Export Compass", "the stack's Export Data", "the KML export"};
    for (const QString& writer : writers) {
        for (const auto& shape : shapes) {
            // Every writer over every shape would be 48 rows of the same
            // road: the data writer takes every shape, the others a few.
            const bool sample = writer == "Save Data File" || QByteArray(shape.name) == "second table"
                                || QByteArray(shape.name) == "one column";
            if (sample)
                QTest::newRow(qPrintable(writer + ", " + shape.name)) << writer << shape.content << shape.items;
        }
    }
}

void TestReplaceGate::everyWriterAsksOverTheDataFile()
{
    QFETCH(QString, writer);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, items);
    QTemporaryDir dir;
    const QString path = TestSupport::WriteFile(dir.filePath("data.csv"), content);
    MainWindow w;
    Import(w, path);
    const GateWriter write = WriterNamed(writer);
    const bool asked = !items.isEmpty() || !write.kind.isEmpty();
    const QString question = Expected(write, "data.csv", w.GetDataSet(), items);

    for (const int answer : {int(QMessageBox::No), int(QMessageBox::Yes)}) {
        ModalSeam::ClearAsked();
        ErrorReporter::Clear();
        // Through another spelling of the same file.
        write.run(w, dir.path() + "/./data.csv", answer, asked);
        QCOMPARE(ModalSeam::PendingAnswers(), 0);
        QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
        const QList<ModalSeam::Asked> questions = Questions();
        if (!asked) {
            QVERIFY(questions.isEmpty());
            // Written back as it was: the file holds nothing the save lost.
            QCOMPARE(TestSupport::ReadFile(path), content);
            return;
        }
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions[0].title, QString("Replace the imported file?"));
        QCOMPARE(questions[0].text, question);
        QCOMPARE(questions[0].defaultButton, QMessageBox::No);
        if (answer == int(QMessageBox::No)) {
            QCOMPARE(TestSupport::ReadFile(path), content);
            // Told as the choice it was, where the window says something.
            if (writer == "Save Data File")
                QCOMPARE(w.statusBar()->currentMessage(),
                         QString("Save Data File cancelled: nothing was written to data.csv."));
            if (!write.caption.isEmpty()) {
                const ModalSeam::Asked told = ModalSeam::AskedQuestions().last();
                QCOMPARE(told.kind, ModalSeam::Kind::Information);
                QCOMPARE(told.title, write.caption);
                QCOMPARE(told.text,
                         QString("Nothing was written: data.csv, the file this data came from, was kept as it was."));
            }
        }
    }
    // Yes: the writer's whole file stands in its place, as it writes one
    // anywhere else.
    const QByteArray after = TestSupport::ReadFile(path);
    ModalSeam::ClearAsked();
    write.run(w, dir.filePath("elsewhere.csv"), int(QMessageBox::No), false);
    QVERIFY(Questions().isEmpty());
    QCOMPARE(after, TestSupport::ReadFile(dir.filePath("elsewhere.csv")));
    QVERIFY(after.endsWith('\n'));
    if (writer == "Save Data File") {
        // The data whole, and a save over it now loses nothing more.
        MainWindow again;
        ImportThroughWizard(path);
        again.openFile();
        QCOMPARE(again.GetDataSet()->GetItemCount(), w.GetDataSet()->GetItemCount());
        QCOMPARE(*again.GetDataSet()->GetAttributeNames(), *w.GetDataSet()->GetAttributeNames());
        ModalSeam::ClearAsked();
        write.run(w, path, int(QMessageBox::No), false);
        QVERIFY(Questions().isEmpty());
    } else {
        // The data's own file is gone: no later writer asks about it.
        QVERIFY(w.GetDataSet()->GetSourceFile().isEmpty());
    }
}

// Two rows appended after the import (a logger still writing, a download
// repeated): a save over the file names what it gained.
void TestReplaceGate::fileGrownAfterTheImportIsNamed()
{
    QTemporaryDir dir;
    const QByteArray content = "Depth,Temp\n1.5,20\n2.5,21\n";
    const QString path = TestSupport::WriteFile(dir.filePath("logger.csv"), content);
    MainWindow w;
    Import(w, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write("3.5,22\n4.5,23\n");
    file.close();
    const QByteArray grown = TestSupport::ReadFile(path);
    ModalSeam::ClearAsked();
    WriterNamed("Save Data File").run(w, path, int(QMessageBox::No), true);
    QCOMPARE(Questions().size(), 1);
    QCOMPARE(Questions()[0].text,
             QString("logger.csv is the file this data came from. It holds what Save Data File will not write: what "
                     "it gained or changed since it was read (25 bytes then, 39 bytes now). Replace it all the "
                     "same?"));
    QCOMPARE(TestSupport::ReadFile(path), grown);
}

// An XML data file with words and overflows among its numbers and elements
// besides its names, types and items: the import names the fields as the
// delimited road does, and a save over it names every part it will not
// hold, by the form it writes.
void TestReplaceGate::xmlSourceNamesWordsOverflowsAndElements_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("items");
    const QString fields = "2 fields that read as no number (words, markers or numbers too large to hold), written "
                           "as empty fields (Depth: 1, first on line 7; Temp: 1, first on line 6)";
    const QString extras = "2 elements besides the names, types and items (<samplingrate>, <tag>); " + fields;
    QTest::newRow("saved as XML") << "tag.xml" << extras;
    QTest::newRow("saved as comma-separated text under its own name")
        << "tag.csv"
        << "its form: an XML data file, which the save turns into comma-separated text; " + extras
               + "; the columns' types (Acc X); the rows' times (its column Time)";
}

void TestReplaceGate::xmlSourceNamesWordsOverflowsAndElements()
{
    QFETCH(QString, file);
    QFETCH(QString, items);
    QTemporaryDir dir;
    const QByteArray content = "<?xml version=\"1.0\"?>\n<dataset>\n<samplingrate>40</samplingrate>\n<tag>A12</tag>\n"
                               "<attributenames>Time,Depth,Temp</attributenames><attributetypes>Time,Acc X,Other"
                               "</attributetypes>\n<item>1,1.5,ERR</item>\n<item>2,1e400,20</item>\n"
                               "<item>3,2.5,21</item>\n</dataset>\n";
    const QString path = TestSupport::WriteFile(dir.filePath(file), content);
    MainWindow w;
    ImportThroughWizard(path);
    w.openFile();
    QVERIFY(w.GetDataSet());
    QCOMPARE(w.GetDataSet()->GetItemCount(), 3);
    ModalSeam::ClearAsked();
    WriterNamed("Save Data File").run(w, path, int(QMessageBox::No), true);
    QCOMPARE(Questions().size(), 1);
    QCOMPARE(Questions()[0].text, "" + file
                                      + " is the file this data came from. It holds what Save Data File will "
                                        "not write: "
                                      + items + ". Replace it all the same?");
    QCOMPARE(TestSupport::ReadFile(path), content);
}

// Another file, a set of no file, or the source through a link: only the
// source asks, whatever the spelling.
void TestReplaceGate::otherFilesAndLinksAsBefore()
{
    QTemporaryDir dir;
    const QByteArray content = "Depth,Temp\n1.5,20\nERR,21\n";
    const QString path = TestSupport::WriteFile(dir.filePath("data.csv"), content);
    QVERIFY(QFile::link(path, dir.filePath("link.csv")));
    MainWindow w;
    Import(w, path);
    ModalSeam::ClearAsked();
    // Through a symbolic link, the project file's road: asked.
    WriterNamed("the stack's Export Data").run(w, dir.filePath("link.csv"), int(QMessageBox::No), true);
    QCOMPARE(Questions().size(), 1);
    QCOMPARE(TestSupport::ReadFile(path), content);
    // Another file: written without a question.
    ModalSeam::ClearAsked();
    WriterNamed("the stack's Export Data").run(w, dir.filePath("other.csv"), int(QMessageBox::No), false);
    QVERIFY(Questions().isEmpty());
    QVERIFY(QFile::exists(dir.filePath("other.csv")));
}

// A comma file named ".xml" opens as what it holds; a save under its own
// name would make it an XML data file, and says so.
void TestReplaceGate::commaFileNamedXmlSavedOverItselfSaysSo()
{
    QTemporaryDir dir;
    const QByteArray content = "Depth,Temp\n1.5,20\n2.5,21\n";
    const QString path = TestSupport::WriteFile(dir.filePath("comma.xml"), content);
    MainWindow w;
    Import(w, path);
    ModalSeam::ClearAsked();
    WriterNamed("Save Data File").run(w, path, int(QMessageBox::No), true);
    QCOMPARE(Questions().size(), 1);
    QCOMPARE(Questions()[0].text,
             QString("comma.xml is the file this data came from. It holds what Save Data File will not write: its "
                     "form: delimited text, which the save turns into an XML data file. Replace it all the same?"));
    QCOMPARE(TestSupport::ReadFile(path), content);
}

// An .xml save writes every character XML holds: a name beyond U+FFFF
// saved over its own file reads back as it was.
void TestReplaceGate::xmlSaveKeepsCharactersBeyondTheBasicPlane()
{
    QTemporaryDir dir;
    const QString name = QString::fromUtf8("Temp \xF0\x9F\x90\xA2");
    const QString path = dir.filePath("turtle.xml");
    MainWindow w;
    w.SetDataSet(TestSupport::MakeDataSet({name}, {{1.5}, {2.5}}));
    ModalSeam::PushAnswer(path);
    ModalSeam::PushAnswer(int(QMessageBox::Ok));
    w.saveDataFile();
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    MainWindow again;
    ImportThroughWizard(path);
    again.openFile();
    QVERIFY(again.GetDataSet());
    QCOMPARE(again.GetDataSet()->GetAttributeName(0), name);
    // Over itself: nothing it holds is lost, so nothing is asked.
    ModalSeam::ClearAsked();
    WriterNamed("Save Data File").run(again, path, int(QMessageBox::No), false);
    QVERIFY(Questions().isEmpty());
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
}

KELVORA_TEST_MAIN(TestReplaceGate)
#include "tst_replacegate.moc"
