// Every road that reads a file the user picked refuses a path that is no
// regular file before reading it, in the road's own words and naming what
// the path is, and changes nothing: a named pipe never holds the program in
// open() (were it to, this test would wait there), nor does an endless
// device, a folder or a symbolic link loop. Import Project, XML data,
// Chartleaf and compass matrix files tell a file that is no text as such,
// never as empty or malformed, and read text in UTF-16 or UTF-32.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/pickedfile.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/Wizard/DataImport/supplementaryimportform.h"
#include "DeadReckoningWizard/compassmatrix.h"
#include "FileHandler/FileImporter/fileimportwizard.h"
#include "FileHandler/FileImporter/filespecificationpage.h"
#include "FileHandler/delimitedimport.h"
#include "FileHandler/gpsfilereader.h"
#include "GUI/mainwindow.h"
#include "LabelHandler/labelcollection.h"
#include "TemporalLens/BookmarkScene/bookmarkmaingraphitem.h"
#include "TemporalLens/BookmarkScene/bookmarkscene.h"
#include "TemporalLens/BookmarkScene/chartsleafwindow.h"
#include "Visualizers/VideoVisualiser/videosequencecollection.h"
#include "testmain.h"
#include "testsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

namespace {

// Makes `path` a node of the kind named, as a user's disk may hold it.
bool MakeNode(const QString& kind, const QString& path)
{
    // mkfifo takes a plain C string, so the name goes through encodeName to become the bytes the
    // file system uses. The result is true only when the node was made, so the caller's QVERIFY
    // stops a row whose setup failed.
    if (kind == "named pipe")
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    // The node is a link to the device rather than a device of its own, so the refusal has to
    // describe what the link leads to, not the link.
    if (kind == "device")
        return QFile::link("/dev/zero", path);
    if (kind == "folder")
        return QDir().mkdir(path);
    // The first link dangles until the second is made, which symbolic links allow. After that path
    // leads to path.other and path.other back to path, so neither resolves to anything.
    if (kind == "symbolic link loop")
        return QFile::link(path + ".other", path) && QFile::link(path, path + ".other");
    // An unknown kind makes no node and fails the row, instead of testing a path that does not
    // exist.
    return false;
}

// Gives the end of the refusal sentence, without the file's name. "folder" becomes "is a folder,
// not a file.", while the link loop needs a sentence of its own because its kind does not fit that
// pattern.
QString What(const QString& kind)
{
    if (kind == "symbolic link loop")
        return "is a symbolic link that leads round in a loop, not a file.";
    return "is a " + kind + ", not a file.";
}

// Builds a title and text pair of the type ErrorReporter::Last() is compared with, so one QCOMPARE
// checks both. QCOMPARE wants the same type on both sides, which the QString parameters ensure
// even for literals.
QPair<QString, QString> Shown(const QString& title, const QString& text)
{
    return qMakePair(title, text);
}

// `text` in the encoding named ("UTF-16LE", ...), with its byte order mark
// or without one.
QByteArray Encoded(const QString& text, const char* codec, bool mark)
{
    // With the default flags Qt's UTF-16 and UTF-32 codecs put a byte order mark first, and
    // IgnoreHeader leaves it out. The state has to be passed, as a conversion without one writes
    // the mark.
    QTextCodec::ConverterState state(mark ? QTextCodec::DefaultConversion : QTextCodec::IgnoreHeader);
    return QTextCodec::codecForName(codec)->fromUnicode(text.constData(), text.size(), &state);
}

} // namespace

// Each test function runs once for each row its _data function adds, with init() before each run.
// Where a test branches on the road's name, that string is the key: a new road needs both a row
// and a branch, spelled alike.
class TestPickedFileRoads : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void noRegularFileIsRefused_data();
    void noRegularFileIsRefused();
    void importProjectTellsNoText_data();
    void importProjectTellsNoText();
    void pictureIsRefusedOnEveryPage_data();
    void pictureIsRefusedOnEveryPage();
    void noTextIsToldOnSmallerRoads_data();
    void noTextIsToldOnSmallerRoads();

private:
    // Held by pointer so that init() can put a new directory in place of the last one, which
    // deletes its files as it goes.
    std::unique_ptr<QTemporaryDir> m_Dir;
};

void TestPickedFileRoads::init()
{
    // Rows reuse names such as picked.txt, and making a pipe, folder or link fails where the name
    // is already taken, so each row needs an empty directory.
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
    // The reports and queued answers are shared by the whole program, and a failed check returns
    // early from its test. Without clearing them, what one row left behind would be read by the
    // next.
    ErrorReporter::Clear();
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
}

void TestPickedFileRoads::noRegularFileIsRefused_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("kind");
    // Ten roads with four kinds each make 40 rows. These strings are compared letter for letter in
    // the test, odd spellings included.
    const QStringList roads{"Open Data File",
                            "Open Data File (XML)",
                            "Import VL Data",
                            "GPS Import",
                            "Import Project",
                            "Ground Truith Comparision",
                            "Load Chartleaf",
                            "Add video sequence",
                            "Compass matrix file",
                            "GPS track file"};
    for (const QString& road : roads) {
        for (const QString kind : {"named pipe", "device", "folder", "symbolic link loop"})
            QTest::newRow(qPrintable(road + ", " + kind)) << road << kind;
    }
}

void TestPickedFileRoads::noRegularFileIsRefused()
{
    QFETCH(QString, road);
    QFETCH(QString, kind);
    const QString name = road == "Open Data File (XML)" ? "picked.xml" : "picked.txt";
    const QString path = m_Dir->filePath(name);
    QVERIFY(MakeNode(kind, path));
    // For a folder this reads: "picked.txt" is a folder, not a file. It holds the bare name
    // without its directory, and most branches below only put their road's own words before it.
    const QString refusal = "\"" + name + "\" " + What(kind);
    const QString readError = "Error reading file";

    if (road.startsWith("Open Data File")) {
        FileImportWizard wizard;
        FileSpecificationPage* page = wizard.GetSpecificationPage();
        // The path has to be queued before the click, because the click asks for a file at once
        // and takes the queued answer in place of a user's choice.
        ModalSeam::PushAnswer(path);
        page->findChild<QPushButton*>("locateButton")->click();
        if (!name.endsWith(".xml")) {
            // Told as soon as it is picked.
            QCOMPARE(page->findChild<QLabel*>("proposalNote")->text(), "Can't open file: " + refusal);
        }
        page->findChild<QPushButton*>("importButton")->click();
        // The two readers behind this page word the failure differently, but the refusal after the
        // prefix must be the same.
        const QString cause = name.endsWith(".xml") ? "Failed to load file: " : "Can't open file: ";
        QCOMPARE(ErrorReporter::Last(), Shown(readError, "Error reading file: " + cause + refusal));
        QVERIFY(!wizard.GetDataSet());
    } else if (road == "Import VL Data" || road == "GPS Import") {
        // The form gets the address of this pointer to hand back what it read, so a pointer that
        // is still null shows that nothing was delivered.
        DataSet* field = nullptr;
        SupplementaryImportForm form(road == "GPS Import" ? SupplementaryImport::Gps : SupplementaryImport::Logger,
                                     &field, nullptr);
        ModalSeam::PushAnswer(path);
        form.locateFile();
        form.readFile();
        QCOMPARE(ErrorReporter::Last(), Shown(readError, "Error reading file: Can't open file: " + refusal));
        QVERIFY(!field);
    } else if (road == "Import Project" || road == "Ground Truith Comparision") {
        MainWindow w;
        // release() gives up the test's ownership, so the window has the set from here on. The
        // Chartleaf branch below passes get() instead and stays the owner.
        w.SetDataSet(TestSupport::ExampleDataSet().release());
        // Counted before the import rather than assumed, so the later comparison shows that the
        // refused file added or removed no segment, whatever the example set starts with.
        const int segments = w.GetCutCollection()->GetSegmentCount();
        ModalSeam::PushAnswer(path);
        if (road == "Import Project") {
            w.importLabels();
            QCOMPARE(w.statusBar()->currentMessage(), QString("Import Project: nothing was imported."));
        } else {
            w.showGroundTruith();
        }
        QCOMPARE(ErrorReporter::Last(), Shown(readError, "Error reading file: Unable to open data file: " + refusal));
        QCOMPARE(w.GetCutCollection()->GetSegmentCount(), segments);
        QCOMPARE(w.GetLabelCollection()->GetBehaviorLabelCount(), 0);
    } else if (road == "Load Chartleaf") {
        // Declared before the window so that it is destroyed after it, since the window is only
        // lent the set.
        std::unique_ptr<DataSet> data = TestSupport::ExampleDataSet();
        ChartsleafWindow window(nullptr);
        window.SetDataSet(data.get());
        ModalSeam::PushAnswer(path);
        window.loadFile();
        QCOMPARE(ErrorReporter::Last(), Shown(readError, "Error reading file: Failed to load file: " + refusal));
        QVERIFY(window.GetScene()->GetRoot()->GetConnections()->isEmpty());
    } else if (road == "Add video sequence") {
        MainWindow w;
        w.SetDataSet(TestSupport::ExampleDataSet().release());
        ModalSeam::PushAnswer(path);
        w.importVideo();
        QCOMPARE(ErrorReporter::Last(), Shown("Error adding video", refusal));
        QCOMPARE(w.GetVideoCollection()->GetVideoSequenceCount(), 0);
    } else if (road == "Compass matrix file") {
        // This reader is called directly, with no window or file chooser: no answer is queued, and
        // the refusal comes back through the error argument without any prefix.
        CompassMatrix matrix;
        QString error;
        QVERIFY(!CompassMatrixFile::Read(path, matrix, &error));
        QCOMPARE(error, refusal);
    } else if (road == "GPS track file") {
        GPSFileReader reader(path);
        QVERIFY(!reader.Read(0, 1));
        QCOMPARE(reader.GetErrorText(), "Unable to open file: " + refusal);
        QVERIFY(!reader.GetPoints());
    } else {
        // A row whose road has no branch fails here instead of passing without having tested
        // anything.
        QFAIL("no such road");
    }
    // An answer still queued would mean that the road never asked for a file, so the checks above
    // would not have been about the picked path.
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
}

void TestPickedFileRoads::importProjectTellsNoText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("cause");
    // The length is given because the content holds NUL bytes, at which a plain C string would
    // end: 8 bytes of header and 5 of text make 13. The escaped quote also keeps the a that
    // follows from being taken as another hex digit of \x00.
    QTest::newRow("ZIP") << QByteArray("PK\x03\x04\x14\x00\x08\x00\"a,b\n", 13)
                         << "Line 1 holds bytes that no text file holds: the file is no text file.";
    QTest::newRow("NUL bytes") << QByteArray(1000, '\0')
                               << "Line 1 holds bytes that no text file holds: the file is no text file.";
    QTest::newRow("NUL bytes after a project line") << QByteArray("walk,1,5\n") + QByteArray(100, '\0')
                                                    << "Line 2 holds bytes that no text file holds: the file is no "
                                                       "text file.";
    const QString text = "walk,1,5\nrest,6,9\n";
    // utf16() gives the characters in the machine's own byte order, so the expected UTF-16LE holds
    // on a little-endian machine. The 18 characters take two bytes each, 36 in all.
    QTest::newRow("UTF-16 without a mark")
        << QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)
        << "The file is text in UTF-16LE, where a project file is UTF-8 text.";
}

void TestPickedFileRoads::importProjectTellsNoText()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, cause);
    MainWindow w;
    w.SetDataSet(TestSupport::ExampleDataSet().release());
    const int segments = w.GetCutCollection()->GetSegmentCount();
    ModalSeam::PushAnswer(TestSupport::WriteFile(m_Dir->filePath("p.fcr"), content));
    w.importLabels();
    QCOMPARE(w.statusBar()->currentMessage(), QString("Import Project: nothing was imported."));
    // The title differs from the "Error reading file" of a path that cannot be opened: here the
    // file was read and its content turned down.
    QCOMPARE(ErrorReporter::Last().first, QString("Import Project"));
    // Only the message up to the first line break is fixed, so what follows may change freely.
    // QVERIFY2 prints the whole text on failure, where QVERIFY would show just the expression.
    QVERIFY2(ErrorReporter::Last().second.startsWith("\"p.fcr\" is no project file. " + cause + "\n"),
             qPrintable(ErrorReporter::Last().second));
    QCOMPARE(w.GetCutCollection()->GetSegmentCount(), segments);
    QCOMPARE(w.GetLabelCollection()->GetBehaviorLabelCount(), 0);
}

// A picture whose bytes hold commas is refused on every delimited page as
// no text, not as "holds no numbers ... the lines hold commas".
void TestPickedFileRoads::pictureIsRefusedOnEveryPage_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("Open Data File") << "Open Data File";
    QTest::newRow("Import VL Data") << "Import VL Data";
    QTest::newRow("GPS Import") << "GPS Import";
}

void TestPickedFileRoads::pictureIsRefusedOnEveryPage()
{
    QFETCH(QString, page);
    const QString png = TestSupport::WriteFile(m_Dir->filePath("picture.png"),
                                               QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") + ",,\n1,2\n");
    const QString expected = "Error reading file: The file is not a text file: its first bytes hold bytes that no "
                             "text holds (a picture, an archive or another program's file).";
    if (page == "Open Data File") {
        FileImportWizard wizard;
        FileSpecificationPage* filePage = wizard.GetSpecificationPage();
        ModalSeam::PushAnswer(png);
        filePage->findChild<QPushButton*>("locateButton")->click();
        filePage->findChild<QPushButton*>("importButton")->click();
        QVERIFY(!wizard.GetDataSet());
    } else {
        DataSet* field = nullptr;
        SupplementaryImportForm form(page == "GPS Import" ? SupplementaryImport::Gps : SupplementaryImport::Logger,
                                     &field, nullptr);
        ModalSeam::PushAnswer(png);
        form.locateFile();
        form.readFile();
        QVERIFY(!field);
    }
    // One check serves all three pages, as each must use the same words. The report outlives the
    // wizard or form that raised it.
    QCOMPARE(ErrorReporter::Last(), Shown("Error reading file", expected));
}

// A picture, an archive or a file of NUL bytes is told as no text file, in
// the words of the delimited pages, never as a document without data, as
// malformed or as a line short of numbers; the same road's text written as
// UTF-16 or UTF-32 (an editor's "Unicode") reads as in UTF-8.
void TestPickedFileRoads::noTextIsToldOnSmallerRoads_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QByteArray>("content");
    // True where the content must be read, false where it must be refused; the test picks its
    // checks by it.
    QTest::addColumn<bool>("text");
    // The smallest valid text for each road, with values that can be told apart once read. QMap
    // goes through its keys in sorted order, so the rows do not follow the order written here.
    const QMap<QString, QString> texts{
        {"XML data",
         "<data>\n<attributenames>Time,Ax,Ay</attributenames>\n<attributetypes>Time,Acc X,Acc Y</attributetypes>\n"
         "<item>0.5,1,2</item>\n<item>1.0,3,4</item>\n</data>\n"},
        {"Load Chartleaf",
         "<Chartleaf>\n<RootStack>\n<ChildStacks>\n<Stack><FromIndex>2</FromIndex><ToIndex>10</ToIndex></Stack>\n"
         "</ChildStacks>\n</RootStack>\n</Chartleaf>\n"},
        {"Compass matrix file", "1, 0, 0\n0, 2, 0\n0, 0, 3\n4, 5, 6\n"},
    };
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d494844520000001000000010080600000000");
    // Seven rows for each of the three roads: three contents that must be refused and four
    // encodings of the same text that must be read.
    for (auto road = texts.cbegin(); road != texts.cend(); ++road) {
        const QString name = road.key();
        QTest::newRow(qPrintable(name + ", PNG")) << name << png << false;
        // The length of 14 keeps the bytes after the first NUL: 8 of header and 6 of text. That
        // text holds a tag and a comma, which an XML or a comma reader might otherwise try to
        // parse.
        QTest::newRow(qPrintable(name + ", ZIP"))
            << name << QByteArray("PK\x03\x04\x14\x00\x08\x00<a>,1\n", 14) << false;
        QTest::newRow(qPrintable(name + ", NUL bytes")) << name << QByteArray(1000, '\0') << false;
        QTest::newRow(qPrintable(name + ", UTF-8")) << name << road.value().toUtf8() << true;
        // Without a mark the encoding has to be told from the bytes alone. Plain letters in UTF-16
        // have a NUL as every second byte, so NUL bytes by themselves must not make a file count
        // as no text.
        QTest::newRow(qPrintable(name + ", UTF-16LE without a mark"))
            << name << Encoded(road.value(), "UTF-16LE", false) << true;
        QTest::newRow(qPrintable(name + ", UTF-16BE with a mark"))
            << name << Encoded(road.value(), "UTF-16BE", true) << true;
        QTest::newRow(qPrintable(name + ", UTF-32LE without a mark"))
            << name << Encoded(road.value(), "UTF-32LE", false) << true;
    }
}

void TestPickedFileRoads::noTextIsToldOnSmallerRoads()
{
    QFETCH(QString, road);
    QFETCH(QByteArray, content);
    QFETCH(bool, text);
    // The two functions must return the same words, or the smaller roads and the delimited pages
    // would describe one file differently.
    QCOMPARE(PickedFile::NotTextText(), DelimitedImport::NotTextText());
    const QString parseError = "Error reading file: Error parsing file: " + PickedFile::NotTextText();
    if (road == "XML data") {
        const QString path = TestSupport::WriteFile(m_Dir->filePath("picked.xml"), content);
        FileImportWizard wizard;
        FileSpecificationPage* page = wizard.GetSpecificationPage();
        ModalSeam::PushAnswer(path);
        page->findChild<QPushButton*>("locateButton")->click();
        page->findChild<QPushButton*>("importButton")->click();
        if (text) {
            // Checks that nothing at all was reported, and so also catches an error shown before a
            // read that then succeeded.
            QVERIFY(ErrorReporter::Shown().isEmpty());
            // The test takes over the set from the wizard and deletes it when this block ends.
            const std::unique_ptr<DataSet> read(wizard.GetDataSet());
            QVERIFY(read);
            // The file names Time, Ax and Ay, but the time column is not kept among the
            // attributes.
            QCOMPARE(*read->GetAttributeNames(), (QStringList{"Ax", "Ay"}));
            // Indexes count from 0, so this is the second column of the second item: Ay in
            // "1.0,3,4".
            QCOMPARE(read->GetValue(1, 1), 4.0);
        } else {
            QCOMPARE(ErrorReporter::Last(), Shown("Error reading file", parseError));
            QVERIFY(!wizard.GetDataSet());
        }
    } else if (road == "Load Chartleaf") {
        const QString path = TestSupport::WriteFile(m_Dir->filePath("picked.clf"), content);
        std::unique_ptr<DataSet> data = TestSupport::ExampleDataSet();
        ChartsleafWindow window(nullptr);
        window.SetDataSet(data.get());
        ModalSeam::PushAnswer(path);
        window.loadFile();
        if (text) {
            QVERIFY(ErrorReporter::Shown().isEmpty());
            // The document holds a single Stack, which becomes the one connection of the root.
            QCOMPARE(window.GetScene()->GetRoot()->GetConnections()->size(), 1);
        } else {
            QCOMPARE(ErrorReporter::Last(), Shown("Error reading file", parseError));
            QVERIFY(window.GetScene()->GetRoot()->GetConnections()->isEmpty());
        }
    } else if (road == "Compass matrix file") {
        const QString path = TestSupport::WriteFile(m_Dir->filePath("picked.csv"), content);
        CompassMatrix matrix;
        QString error;
        // One comparison covers both outcomes: Read must return true for text and false for
        // anything else.
        QCOMPARE(CompassMatrixFile::Read(path, matrix, &error), text);
        if (text) {
            // The twelve values are copied into a vector so that they are compared together. The
            // file's last line, 4, 5, 6, comes first in the matrix, followed by its first three
            // lines in order.
            const std::vector<double> values(matrix.GetValues(), matrix.GetValues() + 12);
            QCOMPARE(values, (std::vector<double>{4, 5, 6, 1, 0, 0, 0, 2, 0, 0, 0, 3}));
        } else {
            QCOMPARE(error, PickedFile::NotTextText());
            QCOMPARE(matrix.GetValues()[4], 0.0);
        }
    } else {
        QFAIL("no such road");
    }
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
}

// The moc file has to be included after this, because a class with Q_OBJECT that is defined in a
// source file needs its generated code in the same unit.
KELVORA_TEST_MAIN(TestPickedFileRoads)
#include "tst_pickedfileroads.moc"
