/*
 * Checks how ChartleafDocument writes a tree of nested row ranges to XML and reads it back, and
 * what it refuses on either side. Small builders make trees and XML text, and Shape turns a tree
 * back into a short string, so a whole result compares in one line. Refusal tests start from a
 * sentinel tree and check that it survives, because a failed Parse or Read must not hand over a
 * half-read tree. Tests that touch the disk use relative file names of their own, so they need a
 * writable current directory but no particular order.
 */
#include "TemporalLens/chartleafdocument.h"
#include "testmain.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Sets the range and the children but leaves x, y, width and height as ChartleafStack initialises
// them, so tests that compare written geometry must fill those in themselves.
ChartleafStack Stack(int from, int to, std::vector<ChartleafStack> children = {})
{
    ChartleafStack s;
    s.fromIndex = from;
    s.toIndex = to;
    s.children = std::move(children);
    return s;
}

// The root spans 0 to rows, so its toIndex doubles as the row count: Root(100) holds 0 and 100.
ChartleafStack Root(int rows, std::vector<ChartleafStack> children = {})
{
    ChartleafStack root = Stack(0, rows, std::move(children));
    root.width = 700;
    root.height = 200;
    return root;
}

// "from-to" per stack, nesting in brackets: "10-50[12-20[13-14]] 60-90".
QString Shape(const ChartleafStack& node)
{
    // The node's own range is left out and its children alone are listed. For a root this means
    // that a changed toIndex goes unnoticed here and has to be compared separately.
    QStringList parts;
    for (const ChartleafStack& c : node.children) {
        QString part = QStringLiteral("%1-%2").arg(c.fromIndex).arg(c.toIndex);
        if (!c.children.empty())
            part += QLatin1Char('[') + Shape(c) + QLatin1Char(']');
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

// The geometry is fixed because the parsing tests look at ranges alone. inner goes in verbatim, so
// it may hold several stacks in a row, and the default leaves an empty ChildStacks pair.
QByteArray StackXml(int from, int to, const QByteArray& inner = QByteArray())
{
    return "<Stack><X>0</X><Y>240</Y><Width>300</Width><Height>200</Height><FromIndex>" + QByteArray::number(from)
           + "</FromIndex><ToIndex>" + QByteArray::number(to) + "</ToIndex><ChildStacks>" + inner
           + "</ChildStacks></Stack>";
}

QByteArray Document(const QByteArray& stacks)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Chartleaf><RootStack><X>0</X><Y>0</Y><Width>700</Width>"
           "<Height>200</Height><FromIndex>0</FromIndex><ToIndex>100</ToIndex><ChildStacks>"
           + stacks + "</ChildStacks></RootStack></Chartleaf>";
}

// A tree the refusals must leave alone.
ChartleafStack Sentinel()
{
    // Its shape is "1-2" and its root toIndex is 5. Document writes 100 for the root, so a root
    // that was overwritten shows up as well as replaced children.
    return Root(5, {Stack(1, 2)});
}

} // namespace

// QtTest runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. A new table must keep that naming or
// its test finds no data.
class TestChartleafDocument : public QObject
{
    Q_OBJECT

private slots:
    void writesTheLayoutElementByElement();
    void emptySceneWritesEmptyChildStacks();
    void roundTripThreeLevelsIntoAnotherDataSet();
    void readsAnyWellFormedLayout_data();
    void readsAnyWellFormedLayout();
    void refusesAndLeavesTheTree_data();
    void refusesAndLeavesTheTree();
    void malformedFilesAreParseErrors_data();
    void malformedFilesAreParseErrors();
    void capsDepthAndStackCount();
    void missingFileFailsToLoad();
    void writeIntoMissingFolderLeavesNoFile();
    void writeRefusesATreeItCouldNotReadBack();
    void failedWriteKeepsTheOldFile();
    void readsTheSavedFixtures();
};

void TestChartleafDocument::writesTheLayoutElementByElement()
{
    // The tree is built from the inside out because Stack takes its children by value: middle gets
    // a copy of leaf, so geometry set on leaf after that point would not reach the file.
    ChartleafStack leaf = Stack(30, 40);
    leaf.x = -12.5;
    leaf.y = 240;
    leaf.width = 1234567;
    leaf.height = 200;
    ChartleafStack middle = Stack(20, 60, {leaf});
    // The odd values pin the number format at six significant digits: 123.456789 becomes 123.457,
    // 0.000012345678 becomes 1.23457e-05 and 1234567 becomes 1.23457e+06. A saved position can
    // therefore differ slightly from the one in memory.
    middle.x = 123.456789;
    middle.y = 240;
    middle.width = 0.000012345678;
    middle.height = 200;
    ChartleafStack first = Stack(10, 90, {middle});
    first.x = 0;
    first.y = 240;
    first.width = 695;
    first.height = 200;
    const ChartleafStack root = Root(100, {first});
    QString error;
    QVERIFY2(ChartleafDocument::Write("three.clf", root, error), qPrintable(error));
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<Chartleaf>\n"
                                "    <RootStack>\n"
                                "        <X>0</X>\n"
                                "        <Y>0</Y>\n"
                                "        <Width>700</Width>\n"
                                "        <Height>200</Height>\n"
                                "        <FromIndex>0</FromIndex>\n"
                                "        <ToIndex>100</ToIndex>\n"
                                "        <ChildStacks>\n"
                                "            <Stack>\n"
                                "                <X>0</X>\n"
                                "                <Y>240</Y>\n"
                                "                <Width>695</Width>\n"
                                "                <Height>200</Height>\n"
                                "                <FromIndex>10</FromIndex>\n"
                                "                <ToIndex>90</ToIndex>\n"
                                "                <ChildStacks>\n"
                                "                    <Stack>\n"
                                "                        <X>123.457</X>\n"
                                "                        <Y>240</Y>\n"
                                "                        <Width>1.23457e-05</Width>\n"
                                "                        <Height>200</Height>\n"
                                "                        <FromIndex>20</FromIndex>\n"
                                "                        <ToIndex>60</ToIndex>\n"
                                "                        <ChildStacks>\n"
                                "                            <Stack>\n"
                                "                                <X>-12.5</X>\n"
                                "                                <Y>240</Y>\n"
                                "                                <Width>1.23457e+06</Width>\n"
                                "                                <Height>200</Height>\n"
                                "                                <FromIndex>30</FromIndex>\n"
                                "                                <ToIndex>40</ToIndex>\n"
                                "                                <ChildStacks/>\n"
                                "                            </Stack>\n"
                                "                        </ChildStacks>\n"
                                "                    </Stack>\n"
                                "                </ChildStacks>\n"
                                "            </Stack>\n"
                                "        </ChildStacks>\n"
                                "    </RootStack>\n"
                                "</Chartleaf>\n";
    // Compared byte for byte, so element order, four-space indentation, the self-closed empty
    // ChildStacks and the final newline are all part of the format.
    QCOMPARE(TestSupport::ReadFile("three.clf"), expected);
}

void TestChartleafDocument::emptySceneWritesEmptyChildStacks()
{
    QString error;
    QVERIFY(ChartleafDocument::Write("empty.clf", Root(100), error));
    const QByteArray text = TestSupport::ReadFile("empty.clf");
    QVERIFY(text.contains("        <ToIndex>100</ToIndex>\n        <ChildStacks/>\n    </RootStack>\n"));
    // Reading into a tree that already has a child shows that an empty file clears the old
    // children instead of leaving them in place.
    ChartleafStack tree = Sentinel();
    QVERIFY(ChartleafDocument::Read("empty.clf", 100, tree, error));
    QVERIFY(tree.children.empty());
}

void TestChartleafDocument::roundTripThreeLevelsIntoAnotherDataSet()
{
    // Two top stacks, three levels and a pair of siblings at the bottom, so both nesting and
    // sibling order have to survive.
    const ChartleafStack root =
        Root(1000, {Stack(100, 400, {Stack(150, 300, {Stack(160, 170), Stack(200, 290)})}), Stack(500, 998)});
    QString error;
    QVERIFY(ChartleafDocument::Write("saved.clf", root, error));
    // Another data set, as long as its rows hold the ranges.
    for (int rows : {1000, 999, 5000}) {
        // 999 rows is the tight case: the last one is row 998, where the stack 500-998 ends. The
        // saved root still says 1000, which does not get in the way.
        ChartleafStack read;
        QVERIFY2(ChartleafDocument::Read("saved.clf", rows, read, error), qPrintable(error));
        QCOMPARE(Shape(read), QStringLiteral("100-400[150-300[160-170 200-290]] 500-998"));
        QCOMPARE(read.toIndex, 1000); // the root's own rows are kept, not examined
    }
    // With 997 rows the end 998 is past the data, and one stack that does not fit refuses the
    // whole file, although 100-400 would have fitted.
    ChartleafStack tooShort = Sentinel();
    QVERIFY(!ChartleafDocument::Read("saved.clf", 997, tooShort, error));
    QCOMPARE(error, QStringLiteral("The stack of rows 500 to 998 lies outside the data, which has rows 0 to 996."));
    QCOMPARE(Shape(tooShort), QStringLiteral("1-2"));
}

void TestChartleafDocument::readsAnyWellFormedLayout_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("shape");
    // Plain literals go into the QString column, since QtTest stores a char pointer as a QString.
    // The text column needs a real QByteArray.
    QTest::newRow("no whitespace at all")
        << Document(StackXml(10, 50, StackXml(12, 20)) + StackXml(60, 90)) << "10-50[12-20] 60-90";
    // Blanks and line breaks around a row number are trimmed, so " 5 " reads as 5. This file also
    // has no geometry and no rows on its root, so neither is required.
    QTest::newRow("CRLF and tabs") << QByteArray("<Chartleaf>\r\n\t<RootStack>\r\n\t\t<ChildStacks>\r\n\t\t\t<Stack>"
                                                 "\r\n\t\t\t\t<FromIndex> 5 </FromIndex>\r\n\t\t\t\t<ToIndex>\r\n7"
                                                 "\r\n</ToIndex>\r\n\t\t\t\t<ChildStacks/>\r\n\t\t\t</Stack>\r\n"
                                                 "\t\t</ChildStacks>\r\n\t</RootStack>\r\n</Chartleaf>\r\n")
                                   << "5-7";
    // The parent's range arrives after its child, so the check of 20-30 against 10-40 has to wait
    // until the parent has been read to its end.
    QTest::newRow("rows after the children") << Document("<Stack><ChildStacks>" + StackXml(20, 30)
                                                         + "</ChildStacks><ToIndex>40</ToIndex>"
                                                           "<FromIndex>10</FromIndex></Stack>")
                                             << "10-40[20-30]";
    // Unknown elements are skipped along with their content, both directly in a stack (Colour with
    // its Red) and among the child stacks (Other).
    QTest::newRow("unknown elements, comments, attributes")
        << Document("<!-- a note --><Stack note=\"x\"><Colour><Red>1</Red></Colour><FromIndex>1</FromIndex>"
                    "<?pi data?><ToIndex>9</ToIndex><ChildStacks><Other/></ChildStacks></Stack>")
        << "1-9";
    QTest::newRow("stack without ChildStacks")
        << Document("<Stack><FromIndex>3</FromIndex><ToIndex>4</ToIndex></Stack>") << "3-4";
    // RootStack is found at any depth and under any document element. The range also marks the
    // upper limit: with 100 rows an end of 100 is accepted, while the refusal table has 101 turned
    // down.
    QTest::newRow("root deeper, other document element")
        << QByteArray("<Workbench><Saved><RootStack><ChildStacks>" + StackXml(0, 100)
                      + "</ChildStacks></RootStack></Saved></Workbench>")
        << "0-100";
    // Children of a second RootStack are appended after those of the first, in file order.
    QTest::newRow("two root stacks join") << QByteArray("<C><RootStack><ChildStacks>" + StackXml(1, 2)
                                                        + "</ChildStacks></RootStack><RootStack><ChildStacks>"
                                                        + StackXml(3, 4) + "</ChildStacks></RootStack></C>")
                                          << "1-2 3-4";
    // The same "x" or a negative row would refuse an ordinary stack. The 0-0 child shows that a
    // range may start and end on the same row.
    QTest::newRow("root values are not examined")
        << QByteArray("<Chartleaf><RootStack><FromIndex>x</FromIndex><ToIndex>-5</ToIndex><X>y</X><ChildStacks>"
                      + StackXml(0, 0) + "</ChildStacks></RootStack></Chartleaf>")
        << "0-0";
    // Geometry is treated more leniently than rows: a bad X or an empty Width is passed over,
    // whereas a bad FromIndex refuses the file.
    QTest::newRow("stack geometry that is no number is ignored")
        << Document("<Stack><X>left</X><Width/><FromIndex>2</FromIndex><ToIndex>3</ToIndex></Stack>") << "2-3";
    // An entity declared in the file's own DOCTYPE is expanded before the number is read, so &n;
    // counts as 42. An undeclared one is a parse error, as the malformed table shows.
    QTest::newRow("entity in a row number") << QByteArray("<!DOCTYPE C [<!ENTITY n \"42\">]><C><RootStack><ChildStacks>"
                                                          "<Stack><FromIndex>&n;</FromIndex><ToIndex>50</ToIndex>"
                                                          "</Stack></ChildStacks></RootStack></C>")
                                            << "42-50";
}

void TestChartleafDocument::readsAnyWellFormedLayout()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, shape);
    // Starting from the sentinel proves that the children are replaced: if they were appended, the
    // shape would begin with "1-2".
    ChartleafStack tree = Sentinel();
    QString error;
    QVERIFY2(ChartleafDocument::Parse(text, 100, tree, error), qPrintable(error));
    QCOMPARE(Shape(tree), shape);
    // And from a file, as the window reads it.
    const QString path = TestSupport::WriteFile("layout.clf", text);
    ChartleafStack fromFile;
    QVERIFY(ChartleafDocument::Read(path, 100, fromFile, error));
    QCOMPARE(Shape(fromFile), shape);
}

void TestChartleafDocument::refusesAndLeavesTheTree_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("beyond the last row") << Document(
        StackXml(50, 101)) << "The stack of rows 50 to 101 lies outside the data, which has rows 0 to 99.";
    // -1 is a valid integer, so it passes the number check and is stopped by the range check, with
    // that check's message.
    QTest::newRow("before row 0") << Document(StackXml(-1, 10))
                                  << "The stack of rows -1 to 10 lies outside the data, which has rows 0 to 99.";
    // Both values still fit a 32-bit int, so they reach the range check. 99999999999 further down
    // does not fit and is reported as no row number.
    QTest::newRow("far beyond") << Document(StackXml(2000000000, 2100000000))
                                << "The stack of rows 2000000000 to 2100000000 lies outside the data, which has rows "
                                   "0 to 99.";
    // Both ends lie inside the data, so the order of the two is the one thing wrong here.
    QTest::newRow("reversed") << Document(StackXml(60, 40)) << "The stack of rows 60 to 40 has its rows reversed.";
    QTest::newRow("nested outside its parent")
        << Document(StackXml(10, 50, StackXml(40, 60)))
        << "The stack of rows 40 to 60 lies outside its parent stack's rows 10 to 50.";
    // 15-30 lies within the outermost 10-90 but not within 20-50, so a stack is measured against
    // its direct parent and not just against some ancestor.
    QTest::newRow("third level outside the second")
        << Document(StackXml(10, 90, StackXml(20, 50, StackXml(15, 30))))
        << "The stack of rows 15 to 30 lies outside its parent stack's rows 20 to 50.";
    // Two valid stacks come first, so a reader that filled the caller's tree as it went would
    // leave 1-2 and 3-4 behind.
    QTest::newRow("bad stack after good ones")
        << Document(StackXml(1, 2) + StackXml(3, 4) + StackXml(5, 500))
        << "The stack of rows 5 to 500 lies outside the data, which has rows 0 to 99.";
    QTest::newRow("missing FromIndex") << Document("<Stack>\n<ToIndex>5</ToIndex><ChildStacks/></Stack>")
                                       << "Error parsing file: a stack without FromIndex (line 1)";
    QTest::newRow("missing ToIndex") << Document("<Stack><FromIndex>5</FromIndex><ChildStacks/></Stack>")
                                     << "Error parsing file: a stack without ToIndex (line 1)";
    // When both are absent, FromIndex is the one named.
    QTest::newRow("first stack with neither")
        << Document("<Stack><ChildStacks/></Stack>") << "Error parsing file: a stack without FromIndex (line 1)";
    QTest::newRow("not a number") << Document("<Stack><FromIndex>ten</FromIndex><ToIndex>20</ToIndex></Stack>")
                                  << "Error parsing file: FromIndex \"ten\" is not a row number (line 1)";
    QTest::newRow("a fraction") << Document("<Stack><FromIndex>1</FromIndex><ToIndex>2.5</ToIndex></Stack>")
                                << "Error parsing file: ToIndex \"2.5\" is not a row number (line 1)";
    QTest::newRow("too large for a row") << Document(
        "<Stack><FromIndex>1</FromIndex><ToIndex>99999999999</ToIndex></Stack>")
                                         << "Error parsing file: ToIndex \"99999999999\" is not a row number (line 1)";
    QTest::newRow("empty") << Document("<Stack><FromIndex/><ToIndex>2</ToIndex></Stack>")
                           << "Error parsing file: FromIndex \"\" is not a row number (line 1)";
    // This stack lacks ToIndex too, but the repeat is reported, so it is caught while reading,
    // before the check for absent elements.
    QTest::newRow("twice") << Document("<Stack><FromIndex>1</FromIndex><FromIndex>2</FromIndex></Stack>")
                           << "Error parsing file: a stack has two FromIndex elements (line 1)";
    // Well-formed, but no chart-annotation file.
    for (const char* other : {"<Chartleaf/>", "<Chartleaf><Stack><FromIndex>1</FromIndex></Stack></Chartleaf>",
                              "<html><body>RootStack</body></html>"})
        QTest::newRow(other) << QByteArray(other) << "Error parsing file: the file holds no RootStack element";
}

void TestChartleafDocument::refusesAndLeavesTheTree()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    ChartleafStack tree = Sentinel();
    QString actual;
    QVERIFY(!ChartleafDocument::Parse(text, 100, tree, actual));
    QCOMPARE(actual, error);
    QCOMPARE(Shape(tree), QStringLiteral("1-2"));
    // Shape does not show the root's own range, so this line is what catches a root overwritten
    // with the document's 100.
    QCOMPARE(tree.toIndex, 5);
}

void TestChartleafDocument::malformedFilesAreParseErrors_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray good = Document(StackXml(10, 50, StackXml(12, 20)));
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("not XML") << QByteArray("FromIndex,ToIndex\n1,2\n");
    QTest::newRow("cut in the middle") << good.left(good.size() / 2);
    // Dropping three characters leaves "</Chartle" at the end. All the stacks have been read by
    // then, and the file must still be refused.
    QTest::newRow("cut before the last tag") << good.left(good.size() - 3);
    QTest::newRow("unclosed stack") << Document("<Stack><FromIndex>1</FromIndex><ToIndex>2</ToIndex>");
    QTest::newRow("crossed tags") << Document("<Stack><FromIndex>1<ToIndex>2</FromIndex></ToIndex></Stack>");
    // This is well-formed XML, yet it gives the same bare error as broken markup, because a row
    // number may hold text but no element.
    QTest::newRow("element inside a row number")
        << Document("<Stack><FromIndex><b>1</b></FromIndex><ToIndex>2</ToIndex></Stack>");
    // Here and in the last row a complete, valid tree comes before the fault, so the result may
    // not be handed over until the input has been read to its end.
    QTest::newRow("garbage after the document") << good + "<Extra>";
    QTest::newRow("undeclared entity") << Document("<Stack><FromIndex>&x;</FromIndex><ToIndex>2</ToIndex></Stack>");
    QTest::newRow("two document elements") << good + "<Chartleaf/>";
}

void TestChartleafDocument::malformedFilesAreParseErrors()
{
    QFETCH(QByteArray, text);
    ChartleafStack tree = Sentinel();
    QString error;
    QVERIFY(!ChartleafDocument::Parse(text, 100, tree, error));
    // Broken XML gives this bare text without a reason or line, unlike the refusals above, which
    // add both a colon and a detail.
    QCOMPARE(error, QStringLiteral("Error parsing file"));
    QCOMPARE(Shape(tree), QStringLiteral("1-2"));
}

void TestChartleafDocument::capsDepthAndStackCount()
{
    // Wraps from the inside out, one stack per pass, so depth 3 gives three stacks inside one
    // another. All share the range 10-20, which is allowed because a child may fill its parent
    // exactly.
    auto nested = [](int depth) {
        QByteArray inner;
        for (int i = 0; i < depth; ++i)
            inner = StackXml(10, 20, inner);
        return Document(inner);
    };
    ChartleafStack tree;
    QString error;
    QVERIFY(ChartleafDocument::Parse(nested(ChartleafDocument::kMaxDepth), 100, tree, error));
    // The count equals the depth, so CountStacks leaves out the root, and the depth limit does not
    // count it either.
    QCOMPARE(ChartleafDocument::CountStacks(tree), ChartleafDocument::kMaxDepth);
    tree = Sentinel();
    QVERIFY(!ChartleafDocument::Parse(nested(ChartleafDocument::kMaxDepth + 1), 100, tree, error));
    // The 64 here and the 10000 below are spelled out in the expected text, so changing kMaxDepth
    // or kMaxStacks means changing these strings as well.
    QVERIFY2(error.startsWith("Error parsing file: stacks are nested more than 64 levels deep"), qPrintable(error));
    QCOMPARE(Shape(tree), QStringLiteral("1-2"));

    // Far deeper than any stack of the reader could hold.
    QByteArray deep = Document(QByteArray(200000, 'x'));
    // Opens 100000 levels and closes none of them. The expected error is still the depth one, so
    // reading has to stop at the first level too many, before the mismatched end tags and without
    // recursing that far.
    deep.replace(QByteArray(200000, 'x'), QByteArray("<Stack><ChildStacks>").repeated(100000));
    QVERIFY(!ChartleafDocument::Parse(deep, 100, tree, error));
    QVERIFY(error.startsWith("Error parsing file: stacks are nested"));

    const QByteArray one = StackXml(1, 2);
    // Identical siblings are accepted, so stacks side by side may overlap or repeat. The tree
    // still holds the sentinel here, and an exact count of kMaxStacks shows that its old child is
    // gone.
    QVERIFY(ChartleafDocument::Parse(Document(one.repeated(ChartleafDocument::kMaxStacks)), 100, tree, error));
    QCOMPARE(ChartleafDocument::CountStacks(tree), ChartleafDocument::kMaxStacks);
    tree = Sentinel();
    QVERIFY(!ChartleafDocument::Parse(Document(one.repeated(ChartleafDocument::kMaxStacks + 1)), 100, tree, error));
    QVERIFY2(error.startsWith("Error parsing file: more than 10000 stacks"), qPrintable(error));
    QCOMPARE(Shape(tree), QStringLiteral("1-2"));
}

void TestChartleafDocument::missingFileFailsToLoad()
{
    ChartleafStack tree = Sentinel();
    QString error;
    QVERIFY(!ChartleafDocument::Read("no-such-file.clf", 100, tree, error));
    QCOMPARE(error, QStringLiteral("Failed to load file"));
    QCOMPARE(Shape(tree), QStringLiteral("1-2"));
}

void TestChartleafDocument::writeIntoMissingFolderLeavesNoFile()
{
    QString error;
    QVERIFY(!ChartleafDocument::Write("missing-folder/out.clf", Root(100, {Stack(1, 2)}), error));
    // The part after the colon is the system's reason, passed on to the user.
    QCOMPARE(error, QStringLiteral("Unable to open file for writing: No such file or directory"));
    QVERIFY(!QDir("missing-folder").exists());
    // Looks in the current directory for the output or a temporary file named after it. The Hidden
    // flag is needed because names that begin with a dot are otherwise left out of the listing.
    QVERIFY(QDir().entryList({"out.clf*", ".out.clf*"}, QDir::Files | QDir::Hidden).isEmpty());
}

void TestChartleafDocument::writeRefusesATreeItCouldNotReadBack()
{
    QString error;
    QVERIFY(!ChartleafDocument::Write("outside.clf", Root(100, {Stack(10, 50, {Stack(5, 20)})}), error));
    QCOMPARE(error,
             QStringLiteral("Not written: The stack of rows 5 to 20 lies outside its parent stack's rows 10 to 50."));
    QVERIFY(!QFile::exists("outside.clf"));
    ChartleafStack deep = Root(100);
    ChartleafStack* level = &deep;
    // The <= is deliberate: it runs kMaxDepth + 1 times and so builds one level more than is
    // allowed.
    for (int i = 0; i <= ChartleafDocument::kMaxDepth; ++i) {
        level->children.push_back(Stack(10, 20));
        // The pointer into the vector stays valid because each children vector gets a single
        // push_back and does not grow again afterwards.
        level = &level->children.back();
    }
    QVERIFY(!ChartleafDocument::Write("deep.clf", deep, error));
    QVERIFY(!QFile::exists("deep.clf"));
}

void TestChartleafDocument::failedWriteKeepsTheOldFile()
{
    TestSupport::WriteFile("kept.clf", "old content");
    QString error;
    // 120 lies beyond the root's 100, so the tree is refused, and the check must come before the
    // existing file is opened for writing or its content would be lost.
    QVERIFY(!ChartleafDocument::Write("kept.clf", Root(100, {Stack(90, 120)}), error));
    QCOMPARE(TestSupport::ReadFile("kept.clf"), QByteArray("old content"));
    // A good write replaces it whole.
    QVERIFY(ChartleafDocument::Write("kept.clf", Root(100), error));
    QVERIFY(TestSupport::ReadFile("kept.clf").startsWith("<?xml"));
}

void TestChartleafDocument::readsTheSavedFixtures()
{
    ChartleafStack tree;
    QString error;
    QVERIFY(ChartleafDocument::Read(TestSupport::Fixture("fuzz/fuzz_chartleaf/three-levels.clf"), 1000, tree, error));
    // This comparison also guards the indexing below: QCOMPARE leaves the test on a mismatch, so
    // children[1] and the deeper entries are known to exist.
    QCOMPARE(Shape(tree), QStringLiteral("100-400[150-300[160-170 200-290]] 500-998"));
    // The fixture is laid out as the writer lays it out.
    tree.width = 700;
    tree.height = 200;
    // These five are all the stacks in the tree. Their width is checked as read, while y, like the
    // root's size above, is set by hand so that the written file can match the fixture byte for
    // byte.
    for (ChartleafStack* level :
         {&tree.children[0], &tree.children[1], &tree.children[0].children[0],
          &tree.children[0].children[0].children[0], &tree.children[0].children[0].children[1]}) {
        QCOMPARE(level->width, 695.0);
        level->y = 240;
    }
    QVERIFY(ChartleafDocument::Write("again.clf", tree, error));
    QCOMPARE(TestSupport::ReadFile("again.clf"),
             TestSupport::ReadFile(TestSupport::Fixture("fuzz/fuzz_chartleaf/three-levels.clf")));
    // Reads into the tree still filled from the first fixture, so none of its stacks may remain in
    // the result.
    QVERIFY(ChartleafDocument::Read(TestSupport::Fixture("fuzz/fuzz_chartleaf/compact.clf"), 1000, tree, error));
    QCOMPARE(Shape(tree), QStringLiteral("1-9[2-3]"));
}

// The moc include after this line is needed because the Q_OBJECT class is declared in a .cpp file;
// without it the class's meta-object code would not be linked in.
KELVORA_TEST_MAIN(TestChartleafDocument)
#include "tst_chartleafdocument.moc"
