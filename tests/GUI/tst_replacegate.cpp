#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/replacegate.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/Processor/Widgets/kmlexportdialog.h"
#include "DataHandler/Processor/dataprocessor.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/exportwizardpage.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/ellipsecompasscorrectionpage.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/headyawheadingcalculationpage.h"
#include "DeadReckoningWizard/Wizard/breltwizard.h"
#include "FileHandler/FileImporter/fileimportwizard.h"
#include "GUI/DataProcessor/pathcorrectiondialog.h"
#include "GUI/behaviorclassstatisticswidget.h"
#include "GUI/classwidget.h"
#include "GUI/mainwindow.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelinstance.h"
#include "TemporalLens/BookmarkScene/chartsleafwindow.h"
#include "TemporalLens/BookmarkScene/nodestatswidget.h"
#include "TemporalLens/Widgets/sizedialog.h"
#include "Visualizers/Pathferret/Widgets/deadreckoningwindow.h"
#include "Visualizers/Pathferret/Widgets/exportpathdialog.h"
#include "testmain.h"
#include "testsupport.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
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
    QString caption; // the title of the box that says the file was kept
    std::function<void(MainWindow&, const QString& path, int answer, bool asked)> run;
    // The data file's name: one whose suffix the writer's file chooser keeps.
    QString file = QStringLiteral("data.csv");
    // Asked for from the main window, which tells a kept file in its status
    // bar.
    bool statusBar = false;
};

// The file chooser's answer, then the question's where it is asked.
void PushFileAndAnswer(const QString& path, int answer, bool asked)
{
    ModalSeam::PushAnswer(path);
    if (asked)
        ModalSeam::PushAnswer(answer);
}

// A data write's "File exported successfully", where it writes.
void PushSuccess(int answer, bool asked)
{
    if (!asked || answer == int(QMessageBox::Yes))
        ModalSeam::PushAnswer(int(QMessageBox::Ok));
}

// A compass page of the wizard with its three columns chosen.
template <class Page>
Page* CompassPage(BreltWizard& wizard, int id)
{
    auto* page = qobject_cast<Page*>(wizard.page(id));
    page->initializePage();
    for (int axis = 0; axis < 3; ++axis)
        page->GetCompassBox(axis)->setCurrentIndex(0);
    return page;
}

Writer DataWriter(const QString& road)
{
    if (road == "the wizard's Export page")
        return {"Save Data File", QString(), "Export", [](MainWindow& w, const QString& path, int answer, bool asked) {
                    BreltWizard wizard(w.GetDataSet(), nullptr);
                    auto* page = qobject_cast<ExportWizardPage*>(wizard.page(14));
                    ModalSeam::PushAnswer(path);
                    page->locateFile();
                    if (asked)
                        ModalSeam::PushAnswer(answer);
                    PushSuccess(answer, asked);
                    page->exportFile();
                }};
    if (road != "Save Data File")
        return {};
    return {"Save Data File",
            QString(),
            "Save Data File",
            [](MainWindow& w, const QString& path, int answer, bool asked) {
                PushFileAndAnswer(path, answer, asked);
                PushSuccess(answer, asked);
                w.saveDataFile();
            },
            QStringLiteral("data.csv"),
            true};
}

Writer LabelWriter(const QString& road)
{
    if (road == "the group's export")
        return {road,
                "a list of the group's segments",
                "Export Labels",
                [](MainWindow& w, const QString& path, int answer, bool asked) {
                    PushFileAndAnswer(path, answer, asked);
                    QMetaObject::invokeMethod(w.GetLabeledDataTab(), "exportGroup");
                },
                QStringLiteral("data.csv"),
                true};
    if (road != "the statistics export")
        return {};
    return {"the statistics export", "the rows of a behaviour's segments side by side", "Export Labels",
            [](MainWindow& w, const QString& path, int answer, bool asked) {
                BehaviorClassStatisticsWidget stats(w.GetDataSet());
                stats.SetBehaviorLabel(w.GetLabelCollection()->GetBehaviorLabel(0), 0);
                PushFileAndAnswer(path, answer, asked);
                stats.exportSideBySide();
            }};
}

Writer CompassWriter(const QString& road)
{
    if (road == "Export Compass Values")
        return {road, "a table of three compass columns", road,
                [](MainWindow& w, const QString& path, int answer, bool asked) {
                    BreltWizard wizard(w.GetDataSet(), nullptr);
                    auto* page = CompassPage<HeadYawHeadingCalculationPage>(wizard, 9);
                    PushFileAndAnswer(path, answer, asked);
                    page->exportCal();
                }};
    if (road != "Export Compass")
        return {};
    return {"Export Compass", "three tab-separated columns of compass values", "Export Compass",
            [](MainWindow& w, const QString& path, int answer, bool asked) {
                BreltWizard wizard(w.GetDataSet(), nullptr);
                auto* page = CompassPage<EllipseCompassCorrectionPage>(wizard, 6);
                PushFileAndAnswer(path, answer, asked);
                page->exportCompassValues();
            }};
}

Writer TrackWriter(const QString& road)
{
    if (road == "the 3-D view's Export Path")
        return {"the KML export", "a KML track file", "Export Path",
                [](MainWindow& w, const QString& path, int answer, bool asked) {
                    DeadReckoningWindow window(nullptr, w.GetDataSet(), 0, 0);
                    ModalSeam::PushAnswer(path);
                    ModalSeam::PushDialogHandler([](QDialog* dialog) {
                        auto* d = qobject_cast<ExportPathDialog*>(dialog);
                        d->GetLatitudeEdit()->setText("51.5");
                        d->GetLongitudeEdit()->setText("-0.1");
                        return int(QDialog::Accepted);
                    });
                    if (asked)
                        ModalSeam::PushAnswer(answer);
                    window.exportPath();
                }};
    if (road == "Path Correction's Export Path")
        return {"the KML export", "a KML track file", "Export Path",
                [](MainWindow& w, const QString& path, int answer, bool asked) {
                    PathCorrectionDialog dialog(w.GetDataSet());
                    dialog.m_StartLat->setText("51.5");
                    dialog.m_StartLong->setText("-0.1");
                    dialog.m_Heading->setCurrentIndex(0);
                    dialog.m_Speed->setCurrentIndex(0);
                    dialog.generateDRPath();
                    ModalSeam::PushAnswer(path);
                    ModalSeam::PushAnswer(1); // every point
                    if (asked)
                        ModalSeam::PushAnswer(answer);
                    dialog.exportDRPath();
                }};
    if (road == "Path Correction's Export Data")
        return {"the path export", "the corrected paths", "Export Data",
                [](MainWindow& w, const QString& path, int answer, bool asked) {
                    PathCorrectionDialog dialog(w.GetDataSet());
                    PushFileAndAnswer(path, answer, asked);
                    dialog.exportPaths();
                }};
    // Derive Attributes' KML Export, over the first column as latitudes
    // and longitudes.
    if (road != "KML Export")
        return {};
    return {"the KML export",
            "a KML track file",
            "KML Export",
            [](MainWindow& w, const QString& path, int answer, bool asked) {
                ModalSeam::PushDialogHandler([path, answer, asked](QDialog* dialog) {
                    auto* d = qobject_cast<KMLExportDialog*>(dialog);
                    d->GetLatitudeCombo()->setCurrentIndex(0);
                    d->GetLongitudeCombo()->setCurrentIndex(0);
                    ModalSeam::PushAnswer(path);
                    d->exportFile();
                    if (asked)
                        ModalSeam::PushAnswer(answer);
                    return int(QDialog::Accepted);
                });
                w.processAttribute(DataProcessor::ExportKMLOp);
            },
            QStringLiteral("data.csv"),
            true};
}

Writer StudyWriter(const QString& road)
{
    if (road == "the stack's Export Data")
        return {road, "the rows of the stack's range", "Export Data",
                [](MainWindow& w, const QString& path, int answer, bool asked) {
                    NodeStatsWidget stats;
                    stats.SetRange(0, w.GetDataSet()->GetItemCount());
                    stats.SetDataSet(w.GetDataSet());
                    PushFileAndAnswer(path, answer, asked);
                    stats.exportData();
                }};
    if (road == "Chartleaf's Save")
        return {road, "a Chartleaf document", "Save Chartleaf",
                [](MainWindow& w, const QString& path, int answer, bool asked) {
                    ChartsleafWindow window(w.GetLabelCollection());
                    window.SetDataSet(w.GetDataSet());
                    PushFileAndAnswer(path, answer, asked);
                    window.saveFile();
                },
                "data.clf"};
    if (road != "the SVG export")
        return {};
    return {"the SVG export", "an SVG picture", "Save SVG",
            [](MainWindow& w, const QString& path, int answer, bool asked) {
                ChartsleafWindow window(w.GetLabelCollection());
                window.SetDataSet(w.GetDataSet());
                ModalSeam::PushAnswer(path);
                ModalSeam::PushDialogHandler([](QDialog* dialog) {
                    auto* size = qobject_cast<SizeDialog*>(dialog);
                    size->m_WidthSpinBox->setValue(80);
                    size->m_HeightSpinBox->setValue(40);
                    return int(QDialog::Accepted);
                });
                if (asked)
                    ModalSeam::PushAnswer(answer);
                window.saveSVG();
            },
            "data.svg"};
}

// Every writer a user reaches, by the road that reaches it.
const QStringList kWriters{"Save Data File",
                           "the wizard's Export page",
                           "the group's export",
                           "the statistics export",
                           "Export Compass",
                           "Export Compass Values",
                           "the stack's Export Data",
                           "KML Export",
                           "the 3-D view's Export Path",
                           "Path Correction's Export Path",
                           "Path Correction's Export Data",
                           "Chartleaf's Save",
                           "the SVG export"};

Writer WriterNamed(const QString& road)
{
    for (const auto& group : {DataWriter, LabelWriter, CompassWriter, TrackWriter, StudyWriter}) {
        Writer writer = group(road);
        if (writer.run)
            return writer;
    }
    qFatal("no writer %s", qPrintable(road));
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
    TestSupport::AnswerImportWizardWith(path);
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
    for (const QString& writer : ReplaceGateTest::kWriters) {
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
    const GateWriter write = WriterNamed(writer);
    const QString path = TestSupport::WriteFile(dir.filePath(write.file), content);
    MainWindow w;
    Import(w, path);
    const bool asked = !items.isEmpty() || !write.kind.isEmpty();
    const QString question = Expected(write, write.file, w.GetDataSet(), items);

    for (const int answer : {int(QMessageBox::No), int(QMessageBox::Yes)}) {
        ModalSeam::ClearAsked();
        ErrorReporter::Clear();
        // Through another spelling of the same file.
        write.run(w, dir.path() + "/./" + write.file, answer, asked);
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
            // Told as the choice it was: in the status bar of the window
            // that asked for the write, else in a box of its own.
            const ModalSeam::Asked told = ModalSeam::AskedQuestions().last();
            if (write.statusBar) {
                QCOMPARE(told.kind, ModalSeam::Kind::Question);
                QCOMPARE(w.statusBar()->currentMessage(),
                         write.caption + " cancelled: nothing was written to " + write.file + ".");
            } else {
                QCOMPARE(told.kind, ModalSeam::Kind::Information);
                QCOMPARE(told.title, write.caption);
                QCOMPARE(told.text,
                         "Nothing was written: " + write.file + ", the file this data came from, was kept as it was.");
            }
        }
    }
    // Yes: the writer's whole file stands in its place, as it writes one
    // anywhere else.
    const QByteArray after = TestSupport::ReadFile(path);
    ModalSeam::ClearAsked();
    const QString elsewhere = dir.filePath("elsewhere." + QFileInfo(write.file).suffix());
    write.run(w, elsewhere, int(QMessageBox::No), false);
    QVERIFY(Questions().isEmpty());
    QCOMPARE(after, TestSupport::ReadFile(elsewhere));
    QVERIFY(after.endsWith('\n'));
    if (write.kind.isEmpty()) {
        // The data whole, and a save over it now loses nothing more.
        MainWindow again;
        TestSupport::AnswerImportWizardWith(path);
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
    TestSupport::AnswerImportWizardWith(path);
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
    TestSupport::AnswerImportWizardWith(path);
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
