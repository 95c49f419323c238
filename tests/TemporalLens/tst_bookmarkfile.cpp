/*
 * Checks that bookmark stacks survive being written to an XML file and read back, and that a file
 * the reader refuses leaves the scene as it was. Each test builds its own small scene over
 * generated rows, adds stacks by row range, and runs the writer or reader against a path in one
 * temporary folder. Results are compared either as file text or as a compact string of nested row
 * ranges, which leaves out position and size. The refusal cases come from a data table, with a
 * substring of the expected error beside each input.
 */
#include "DataHandler/dataset.h"
#include "TemporalLens/BookmarkScene/bookmarkchilditem.h"
#include "TemporalLens/BookmarkScene/bookmarkconnection.h"
#include "TemporalLens/BookmarkScene/bookmarkfile.h"
#include "TemporalLens/BookmarkScene/bookmarkmaingraphitem.h"
#include "TemporalLens/BookmarkScene/bookmarkscene.h"
#include "TemporalLens/studylabelcollection.h"
#include "testmain.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// The row count is what the tests rely on, as it bounds the ranges a stack may have. The values
// just cycle from 0 to 16.
std::unique_ptr<DataSet> FileRows(int rows)
{
    std::vector<double> values(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
        values[size_t(r)] = r % 17;
    return TestSupport::MakeColumnDataSet({"value"}, {values});
}

// Member order matters: scene is built with the address of labels, and members are destroyed in
// reverse, so scene goes before the labels and data it was given. The root pointer is borrowed
// from scene and must not outlive this struct.
struct Scene
{
    explicit Scene(int rows)
        : data(FileRows(rows))
    {
        scene.SetDataSet(data.get());
        root = scene.GetRoot();
    }
    std::unique_ptr<DataSet> data;
    StudyLabelCollection labels;
    BookmarkScene scene{&labels};
    BookmarkMainGraphItem* root = nullptr;
};

// The scene's tree as text: "(from,to[children])" per stack in list order.
QString Tree(const BookmarkChildItem* stack)
{
    // The closing bracket is added after the recursion, so nesting stays visible: 200-300 inside
    // 100-500 gives "(100,500(200,300))". A stack without children ends the recursion.
    QString text = QString("(%1,%2").arg(stack->GetFirstRow()).arg(stack->GetLastRow());
    for (const BookmarkConnection* connection : *stack->GetChildConnections())
        text += Tree(connection->GetChild());
    return text + ")";
}

// The root's own range is left out, so trees over 1000 and 5000 rows can compare equal.
QString Tree(const BookmarkMainGraphItem* root)
{
    QString text;
    for (const BookmarkBaseConnection* connection : *root->GetConnections())
        text += Tree(connection->GetChild());
    return text;
}

// Three levels: two first-level stacks, the first with a nested stack that
// holds one more.
void BuildThreeLevels(BookmarkMainGraphItem* root)
{
    BookmarkChildItem* a = root->AddChildPlot(100, 500);
    root->AddChildPlot(600, 700);
    // AddChildPlot returns the new stack, so the second call nests 220-260 inside 200-300 rather
    // than beside it.
    a->AddChildPlot(200, 300)->AddChildPlot(220, 260);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that can't be opened gives the same empty result as an empty file, so callers see a
    // failed comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // A short write counts as failure too. The file is closed when the local object goes out of
    // scope.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Compared character for character with the writer's output, so indentation, element order and the
// final newline all count. The root's ToIndex is the row count, 1000, not the last index 999.
const char* const kOneStack = R"(<?xml version="1.0" encoding="UTF-8"?>
<Chartleaf>
    <RootStack>
        <X>0</X>
        <Y>0</Y>
        <Width>700</Width>
        <Height>200</Height>
        <FromIndex>0</FromIndex>
        <ToIndex>1000</ToIndex>
        <ChildStacks>
            <Stack>
                <X>0</X>
                <Y>240</Y>
                <Width>695</Width>
                <Height>200</Height>
                <FromIndex>100</FromIndex>
                <ToIndex>200</ToIndex>
                <ChildStacks/>
            </Stack>
        </ChildStacks>
    </RootStack>
</Chartleaf>
)";

} // namespace

// The temporary folder is shared by all the tests, so each uses its own file names to avoid
// meeting another's output.
class TestBookmarkFile : public QObject
{
    Q_OBJECT

private slots:
    void writesEveryElement();
    void writesThreeLevelsNested();
    void roundTripIntoAnotherDataSet();
    void readTwiceAddsTwice();
    void emptyTreeReadsAsNothing();
    void refusedFilesLeaveTheSceneUnchanged_data();
    void refusedFilesLeaveTheSceneUnchanged();
    void writeIntoAMissingFolderLeavesNoFile();

private:
    QTemporaryDir m_Dir;
};

void TestBookmarkFile::writesEveryElement()
{
    Scene s(1000);
    s.root->AddChildPlot(100, 200);
    BookmarkFileWriter writer(&s.scene);
    QCOMPARE(writer.errorString(), QString());
    const QString path = m_Dir.filePath("one.clf");
    QVERIFY(writer.write(path));
    QCOMPARE(QString::fromUtf8(ReadAll(path)), QString::fromUtf8(kOneStack));
}

void TestBookmarkFile::writesThreeLevelsNested()
{
    Scene s(1000);
    BuildThreeLevels(s.root);
    const QString path = m_Dir.filePath("three.clf");
    QVERIFY(BookmarkFileWriter(&s.scene).write(path));
    const QString text = QString::fromUtf8(ReadAll(path));
    // Stacks in list order, each with its rows, nested in ChildStacks.
    QStringList rows;
    // The \s* spans the line break and indentation between the two tags, so the pair must be
    // adjacent, FromIndex first. The root's pair matches too, hence the leading "0-1000" below.
    QRegularExpression range("<FromIndex>(\\d+)</FromIndex>\\s*<ToIndex>(\\d+)</ToIndex>");
    for (auto it = range.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        rows << match.captured(1) + "-" + match.captured(2);
    }
    QCOMPARE(rows, QStringList({"0-1000", "100-500", "200-300", "220-260", "600-700"}));
    QCOMPARE(text.count("<Stack>"), 4);
    // The two childless stacks, 220-260 and 600-700, are written with the self-closing form.
    QCOMPARE(text.count("<ChildStacks/>"), 2);
    // The deepest stack stands four levels of ChildStacks/Stack inside.
    QVERIFY(text.contains("\n                            <Stack>\n"));
    // Size and place are those of each stack itself.
    BookmarkChildItem* nested =
        s.root->GetConnections()->first()->GetChild()->GetChildConnections()->first()->GetChild();
    QVERIFY(text.contains(QString("<Width>%1</Width>").arg(nested->boundingRect().width())));
}

void TestBookmarkFile::roundTripIntoAnotherDataSet()
{
    Scene s(1000);
    BuildThreeLevels(s.root);
    s.root->OptimalSpaceUse(); // laid out as a loaded file is
    const QString path = m_Dir.filePath("round.clf");
    QVERIFY(BookmarkFileWriter(&s.scene).write(path));

    Scene other(5000);
    BookmarkFileReader reader(&other.scene);
    QCOMPARE(reader.errorString(), QString());
    QVERIFY(reader.read(path));
    // Checked against a literal first, since comparing the two trees alone would also pass if both
    // were empty.
    QCOMPARE(Tree(other.root), QString("(100,500(200,300(220,260)))(600,700)"));
    QCOMPARE(Tree(other.root), Tree(s.root));
    // Laid out as new stacks are, whatever the file said.
    BookmarkChildItem* first = other.root->GetConnections()->first()->GetChild();
    QCOMPARE(first->pos(), QPointF(0, 240));
    QCOMPARE(first->GetChildConnections()->first()->GetChild()->GetRect().width(), first->GetRect().width() - 5);
    // Written again, the file is the same but for the root's row count.
    const QString again = m_Dir.filePath("again.clf");
    QVERIFY(BookmarkFileWriter(&other.scene).write(again));
    // The root's range follows the scene being written, not the file it was read from, so it now
    // says 5000. The replacement touches any "5000" in the text.
    QCOMPARE(QString::fromUtf8(ReadAll(again)).replace("5000", "1000"), QString::fromUtf8(ReadAll(path)));
}

void TestBookmarkFile::readTwiceAddsTwice()
{
    Scene s(1000);
    BuildThreeLevels(s.root);
    const QString path = m_Dir.filePath("twice.clf");
    QVERIFY(BookmarkFileWriter(&s.scene).write(path));
    Scene other(1000);
    // Added first but last in row order, so list order and position on screen can be told apart.
    other.root->AddChildPlot(800, 900);
    BookmarkFileReader reader(&other.scene);
    QVERIFY(reader.read(path));
    QVERIFY(reader.read(path));
    QCOMPARE(Tree(other.root),
             QString("(800,900)(100,500(200,300(220,260)))(600,700)(100,500(200,300(220,260)))(600,700)"));
    // Side by side in row order.
    QList<double> xs;
    for (const BookmarkBaseConnection* connection : *other.root->GetConnections())
        xs << connection->GetChild()->x();
    QCOMPARE(xs.at(1), 0.0);
    // List indexes 1 and 3 are the two 100-500 stacks, 2 and 4 the two 600-700, and 0 is 800-900.
    // Equal ranges keep their list order, so 1 stands left of 3.
    QVERIFY(xs.at(3) > xs.at(1) && xs.at(2) > xs.at(3) && xs.at(0) > xs.at(4));
}

void TestBookmarkFile::emptyTreeReadsAsNothing()
{
    Scene s(1000);
    const QString path = m_Dir.filePath("empty.clf");
    QVERIFY(BookmarkFileWriter(&s.scene).write(path));
    QVERIFY(QString::fromUtf8(ReadAll(path)).contains("<ChildStacks/>\n    </RootStack>"));
    // A file without stacks is a success that adds nothing, not an error.
    QVERIFY(BookmarkFileReader(&s.scene).read(path));
    QVERIFY(s.root->GetConnections()->isEmpty());
}

void TestBookmarkFile::refusedFilesLeaveTheSceneUnchanged_data()
{
    QTest::addColumn<QByteArray>("text"); // empty: no file at all
    QTest::addColumn<QString>("error");
    // The head holds one valid stack, 10-20, and leaves ChildStacks open for the bad one; the tail
    // closes it. A reader that built stacks while parsing would leave 10-20 behind.
    const QByteArray head = "<?xml version=\"1.0\"?><Chartleaf><RootStack><ChildStacks>"
                            "<Stack><FromIndex>10</FromIndex><ToIndex>20</ToIndex><ChildStacks/></Stack>";
    const QByteArray tail = "</ChildStacks></RootStack></Chartleaf>";
    auto stack = [](const QByteArray& body) { return "<Stack>" + body + "</Stack>"; };
    QTest::newRow("missing file") << QByteArray() << "Failed to load file";
    // The second Stack is never closed, so the tail's first end tag does not match.
    QTest::newRow("malformed XML") << head + "<Stack><FromIndex>1</FromIndex>" + tail << "Error parsing file";
    // 1001 is one past the 1000 rows of the scene used in the test.
    QTest::newRow("rows past the data")
        << head + stack("<FromIndex>900</FromIndex><ToIndex>1001</ToIndex><ChildStacks/>") + tail << "rows";
    QTest::newRow("reversed rows") << head + stack("<FromIndex>50</FromIndex><ToIndex>40</ToIndex>") + tail << "rows";
    QTest::newRow("negative rows") << head + stack("<FromIndex>-5</FromIndex><ToIndex>40</ToIndex>") + tail << "rows";
    QTest::newRow("missing ToIndex") << head + stack("<FromIndex>50</FromIndex><ChildStacks/>") + tail << "ToIndex";
    QTest::newRow("rows not a number") << head + stack("<FromIndex>5x</FromIndex><ToIndex>40</ToIndex>") + tail
                                       << "FromIndex";
    // 150-250 fits the data but runs past 200, where its parent ends, so the check has to be
    // against the enclosing stack.
    QTest::newRow("nested outside its parent")
        << head
               + stack("<FromIndex>100</FromIndex><ToIndex>200</ToIndex><ChildStacks>"
                       + stack("<FromIndex>150</FromIndex><ToIndex>250</ToIndex>") + "</ChildStacks>")
               + tail
        << "rows";
}

void TestBookmarkFile::refusedFilesLeaveTheSceneUnchanged()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    Scene s(1000);
    s.root->AddChildPlot(300, 400);
    const QString before = Tree(s.root);
    // The item count catches graphics items left in the scene that the tree text would not show.
    const int items = s.scene.items().size();
    const QString path = m_Dir.filePath(QString("refused-%1.clf").arg(QTest::currentDataTag()).replace(' ', '-'));
    // An empty text writes nothing, so the path does not exist when the reader opens it.
    if (!text.isEmpty())
        QVERIFY(WriteText(path, text));
    BookmarkFileReader reader(&s.scene);
    QVERIFY(!reader.read(path));
    QVERIFY2(reader.errorString().contains(error), qPrintable(reader.errorString()));
    // Nothing of the file was built: not even the good first stack.
    QCOMPARE(Tree(s.root), before);
    QCOMPARE(s.scene.items().size(), items);
}

void TestBookmarkFile::writeIntoAMissingFolderLeavesNoFile()
{
    Scene s(1000);
    s.root->AddChildPlot(100, 200);
    const QString path = m_Dir.filePath("no-such-folder/out.clf");
    BookmarkFileWriter writer(&s.scene);
    QVERIFY(!writer.write(path));
    QCOMPARE(writer.errorString(), QString("Unable to open file for writing: No such file or directory"));
    QVERIFY(!QFile::exists(path));
    // The writer must not create the folder either, which the check on the file alone would miss.
    QVERIFY(!QDir(m_Dir.filePath("no-such-folder")).exists());
}

// The moc file is included after this because the Q_OBJECT class is defined in a source file, not
// a header.
KELVORA_TEST_MAIN(TestBookmarkFile)
#include "tst_bookmarkfile.moc"
