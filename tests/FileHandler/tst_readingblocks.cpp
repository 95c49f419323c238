// A file read as the tables it holds, on the import page's road (the
// proposal, then DelimitedImport::Read, then the note under the preview):
// every names line heads a block of lines whose fields stand under its own
// names, wherever it stands (after notes, events, blank lines, a metadata
// block, a byte order mark: two files joined end to end); aligned columns
// take their places from the data lines; every line kind is what it is
// wherever it stands; and what earlier readings read stays read. Each case
// checks the names over their own values, every row and gap, and the note's
// counts.
#include "DataHandler/dataset.h"
#include "FileHandler/delimitedimport.h"
#include "FileHandler/delimiterdetector.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>
#include <cmath>
#include <functional>

namespace {

using BlocksTable = QVector<QVector<double>>;

// A column left out as holding no number (a time text, words) reads so.
const double kBlocksText = -1e300;

// A file and what it holds: the table's names, its rows column by column
// (no value a NaN, a column of text kBlocksText).
struct BlocksFile
{
    QByteArray text;
    QStringList names;
    BlocksTable rows;
};

} // namespace

Q_DECLARE_METATYPE(BlocksFile)

namespace {

// A value of column `name` on data row `row` as a logger writes it.
QByteArray BlocksValue(const QString& name, int row, char decimal)
{
    QByteArray text;
    if (name == QLatin1String("Time"))
        text = QByteArray::number(row * 0.025, 'f', 3);
    else
        text = QByteArray::number(double((row * 37 + int(qHash(name) % 97) * 11) % 2001 - 1000) / 100.0, 'f', 2);
    return text.replace('.', decimal);
}

double BlocksNumber(const QString& name, int row)
{
    return BlocksValue(name, row, '.').toDouble();
}

QByteArray BlocksStamp(int row)
{
    return "2024-03-12 08:" + QByteArray::number(row / 2400).rightJustified(2, '0') + ':'
           + QByteArray::number(row / 40 % 60).rightJustified(2, '0') + '.'
           + QByteArray::number(row % 40 * 25).rightJustified(3, '0');
}

// A file of blocks as the steps say, one a string:
//   "meta <tag>"   a tag's metadata block ("Tag ID,<tag>", "Firmware,2.1.3",
//                  "Rate,40 Hz") and a blank line;
//   "bom"          a byte order mark before the next line (a file joined on);
//   "names A,B,C"  a names line, written with the file's delimiter;
//   "rows N"       N data lines under the names in force;
//   "note <text>", "events N" (event lines "EVENT,k surfacing"), "blank",
//   "dashes"       lines of no row;
//   "nofinal"      the last line without its line end (a file joined on next);
//   "glued"        a record cut inside its third field, the next written on.
// The table: the first names, and those later names add (in order); a names
// line of mostly other names ends it (its rows are not the table's).
BlocksFile Blocks(const QStringList& steps, char delimiter = ',', char decimal = '.')
{
    BlocksFile f;
    QStringList names;
    bool ended = false;
    int row = 0;
    auto add = [&](const QStringList& values) {
        QVector<double> out;
        for (const QString& name : f.names) {
            const int at = int(names.indexOf(name));
            if (name == QLatin1String("Timestamp"))
                out.append(kBlocksText);
            else
                out.append(at >= 0 && at < values.size() && !values.at(at).isEmpty() ? values.at(at).toDouble()
                                                                                     : qQNaN());
        }
        f.rows.append(out);
    };
    auto line = [&](const QStringList& fields) {
        QByteArrayList bytes;
        for (const QString& field : fields)
            bytes.append(field.toUtf8());
        f.text += bytes.join(delimiter) + '\n';
    };
    auto record = [&](int r) {
        QStringList fields;
        for (const QString& name : names)
            fields.append(name == QLatin1String("Timestamp") ? BlocksStamp(r) : BlocksValue(name, r, decimal));
        return fields;
    };
    auto numbers = [&](QStringList fields) {
        for (QString& field : fields)
            field.replace(QLatin1Char(decimal), QLatin1Char('.'));
        return fields;
    };
    for (const QString& step : steps) {
        const QString what = step.section(' ', 0, 0);
        const QString rest = step.section(' ', 1);
        if (what == QLatin1String("meta")) {
            line({"Tag ID", rest});
            line({"Firmware", "2.1.3"});
            line({"Rate", "40 Hz"});
            f.text += '\n';
        } else if (what == QLatin1String("bom")) {
            f.text += "\xEF\xBB\xBF";
        } else if (what == QLatin1String("names")) {
            names = rest.split(',');
            int shared = 0;
            for (const QString& name : names)
                shared += f.names.contains(name) ? 1 : 0;
            if (!f.names.isEmpty() && shared * 2 <= names.size())
                ended = true;
            for (const QString& name : names) {
                if (!ended && !f.names.contains(name)) {
                    f.names.append(name);
                    for (QVector<double>& earlier : f.rows)
                        earlier.append(qQNaN());
                }
            }
            line(names);
        } else if (what == QLatin1String("rows")) {
            for (int k = 0; k < rest.toInt(); ++k, ++row) {
                line(record(row));
                if (!ended)
                    add(numbers(record(row)));
            }
        } else if (what == QLatin1String("note")) {
            f.text += rest.toUtf8() + '\n';
        } else if (what == QLatin1String("events")) {
            for (int k = 0; k < rest.toInt(); ++k)
                line({"EVENT", QStringLiteral("%1 surfacing").arg(k)});
        } else if (what == QLatin1String("blank")) {
            f.text += '\n';
        } else if (what == QLatin1String("dashes")) {
            f.text += "------------------------------\n";
        } else if (what == QLatin1String("nofinal")) {
            f.text.chop(1);
        } else if (what == QLatin1String("glued")) {
            QStringList cut = record(row++);
            QStringList kept = numbers(cut.mid(0, 2));
            f.text += cut.mid(0, 2).join(QLatin1Char(delimiter)).toUtf8() + delimiter + cut.at(2).left(3).toUtf8();
            line(record(row));
            add(kept);
            add(numbers(record(row++)));
        }
    }
    return f;
}

// Columns aligned with blanks: each value right-aligned in `width`
// characters; `blank(row, column)` leaves a place blank; `texts` fills a
// column of text ("walk fast") where it names one.
BlocksFile AlignedBlocks(const QStringList& names, int rows, int width, const std::function<bool(int, int)>& blank,
                         const QStringList& texts = QStringList(), int textColumn = -1)
{
    BlocksFile f;
    f.names = names;
    QString head;
    for (const QString& name : names)
        head += name.rightJustified(width);
    f.text = head.toUtf8() + '\n';
    for (int r = 0; r < rows; ++r) {
        QString line;
        QVector<double> out;
        for (int j = 0; j < names.size(); ++j) {
            if (j == textColumn) {
                line += QLatin1String("  ") + texts.at(r % texts.size()).leftJustified(width - 2);
                out.append(kBlocksText);
                continue;
            }
            const QByteArray value = BlocksValue(names.at(j), r + j * 7, '.');
            line += blank(r, j) ? QString(width, QLatin1Char(' ')) : QString::fromLatin1(value).rightJustified(width);
            out.append(blank(r, j) ? qQNaN() : value.toDouble());
        }
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        f.text += line.toUtf8() + '\n';
        f.rows.append(out);
    }
    return f;
}

// Where the read set differs from the table, or empty.
QString BlocksDiffer(const DelimitedImport::Outcome& read, const BlocksFile& f)
{
    if (read.layout.names != f.names)
        return QStringLiteral("names %1, not %2").arg(read.layout.names.join('|'), f.names.join('|'));
    const DataSet& data = *read.data;
    if (data.GetItemCount() != f.rows.size() || data.GetAttributeCount() != f.names.size())
        return QStringLiteral("%1 rows of %2 columns, not %3 of %4")
            .arg(data.GetItemCount())
            .arg(data.GetAttributeCount())
            .arg(f.rows.size())
            .arg(f.names.size());
    for (int i = 0; i < f.rows.size(); ++i) {
        for (int j = 0; j < f.names.size(); ++j) {
            const double got = read.notes.withNumbers.at(size_t(j)) ? data.GetValue(i, j) : kBlocksText;
            const double want = f.rows.at(i).at(j);
            if (std::isnan(want) ? !std::isnan(got) : got != want)
                return QStringLiteral("row %1, %2: %3, not %4").arg(i).arg(f.names.at(j)).arg(got).arg(want);
        }
    }
    return QString();
}

// The page's road over the file, in small blocks on three threads where
// `small` (borders fall anywhere), else as the page reads it.
DelimitedImport::Outcome BlocksRead(const QString& path, bool small, int startRow = -1, int delimiter = -1)
{
    const DelimitedLayout layout = DelimiterDetector::Propose(path, delimiter, startRow);
    DelimitedFileReader reader(path);
    if (small) {
        reader.SetBlockBytes(4093);
        reader.SetThreadCount(3);
    }
    return DelimitedImport::Read(reader, layout);
}

} // namespace

namespace {

// The file read on the import page's road holds `names` over `rows`, and
// its note says each of `notes` and imports nothing as 0.
void BlocksReadAs(const QString& file, const QByteArray& text, const QStringList& names, const BlocksTable& rows,
                  const QStringList& notes)
{
    const QString path = TestSupport::WriteFile(file, text);
    const DelimitedImport::Outcome read = BlocksRead(path, false);
    QVERIFY2(read.data, qPrintable(read.error));
    const QString differs = BlocksDiffer(read, BlocksFile{text, names, rows});
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    const QString note = DelimitedImport::NotesText(read.notes, read.layout.names, "Finish");
    for (const QString& part : notes)
        QVERIFY2(note.contains(part), qPrintable(note));
    QVERIFY2(!note.contains("imported as 0"), qPrintable(note));
}

} // namespace

class TestReadingBlocks : public QObject
{
    Q_OBJECT

private slots:
    void blocksFirst_data();
    void blocksFirst();
    void anotherTableFromItsLine();
    void alignedPlacesFromTheData_data();
    void alignedPlacesFromTheData();
    void everyLineKind_data();
    void everyLineKind();
    void proposalSaysEveryChoice_data();
    void proposalSaysEveryChoice();
    void readBeforeStaysRead_data();
    void readBeforeStaysRead();
};

void TestReadingBlocks::blocksFirst_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<char>("delimiter");
    QTest::addColumn<QStringList>("notes"); // each in the note under the preview

    const QString tag = "names Timestamp,Acc_X,Acc_Y,Depth,Temp";
    const QString more = "names Timestamp,Acc_X,Acc_Y,Depth,Temp,Battery";
    // Two tags' downloads joined with cat, each its metadata and names
    // line, the second with a channel more: far past the proposal's first
    // lines, met by the read.
    QTest::newRow("two tags joined, a channel more")
        << QStringList{"meta A17", tag, "rows 6000", "meta B22", more, "rows 6000"} << ','
        << QStringList{"Line 6010 names the columns anew", "Battery, which it adds, has no value on the rows above it",
                       "are left out: lines 6006, 6007, 6008, 6010."};
    QTest::newRow("two tags joined, a channel fewer, byte order marks")
        << QStringList{"bom", "meta A17", more, "rows 6000", "bom", "meta B22", tag, "rows 6000"} << ','
        << QStringList{"Battery has no value on them"};
    QTest::newRow("two tags joined, the first without a final line end")
        << QStringList{"meta A17", tag, "rows 6000", "nofinal", "meta B22", more, "rows 6000"} << ','
        << QStringList{"glued to the next record", "1 line, first on line 6005", "Line 6009 names the columns anew"};
    QTest::newRow("semicolons and decimal commas, joined")
        << QStringList{"meta A17", tag, "rows 3000", "meta B22", more, "rows 3000"} << ';'
        << QStringList{"Line 3010 names the columns anew"};
    // A session after logger notes or events, its columns in another order:
    // however many lines of no row stand before its names line.
    const QString session = "names Time,Depth,Temp,Acc_X,Acc_Y";
    QTest::newRow("a session after two notes, in another order")
        << QStringList{session,
                       "rows 5000",
                       "note Logger restarted",
                       "note Battery low",
                       "names Time,Acc_X,Acc_Y,Depth,Temp",
                       "rows 5000"}
        << ','
        << QStringList{"Line 5004 names the same columns in another order", "are left out: lines 5002, 5003, 5004."};
    QTest::newRow("a session after 16 events, in another order")
        << QStringList{session, "rows 5000", "events 16", "names Temp,Time,Depth,Acc_Y,Acc_X", "rows 5000"} << ','
        << QStringList{"Line 5018 names the same columns in another order", "and 7 more"};
    QTest::newRow("a session of some of the channels after a blank line")
        << QStringList{session, "rows 5000", "blank", "names Time,Depth,Acc_X", "rows 5000"} << ','
        << QStringList{"Line 5003 names the columns anew", "Temp, Acc_Y have no value on them"};
    QTest::newRow("a session with channels inserted, after a separator")
        << QStringList{session, "rows 5000", "dashes", "names Time,Mag_X,Depth,Temp,Acc_X,Mag_Z,Acc_Y", "rows 5000"}
        << ','
        << QStringList{"Separator lines (dashes) are no rows: 1 line, first on line 5002.",
                       "Mag_X, Mag_Z, which it adds, have no value on the rows above it"};
    QTest::newRow("a third session back in the first order")
        << QStringList{session,     "rows 3000", "blank", "names Acc_Y,Acc_X,Temp,Depth,Time",
                       "rows 3000", "blank",     session, "rows 3000"}
        << ','
        << QStringList{"Line 3003 names the same columns in another order",
                       "Line 6005 names the columns in their first order again"};
    QTest::newRow("a table of other names below")
        << QStringList{session, "rows 5000", "blank", "names Dive,Duration,MaxDepth", "rows 12"} << ','
        << QStringList{"A second table with its own names from line 5003: not read; import it from line 5003."};
    QTest::newRow("sessions between tabs, after notes and a blank")
        << QStringList{session,    "rows 4000", "note Logger restarted", "blank", "names Time,Temp,Acc_X,Depth",
                       "rows 4000"}
        << '\t' << QStringList{"Line 4004 names the columns anew", "Acc_Y has no value on them"};
}

// Blocks first: every names line heads a block of lines whose fields stand
// under its own names, whatever lines stand before it; a block of mostly the
// table's names continues it by names, one of other names ends it. Read in
// one pass where the later names lines lie past the proposal's sample.
void TestReadingBlocks::blocksFirst()
{
    QFETCH(QStringList, steps);
    QFETCH(char, delimiter);
    QFETCH(QStringList, notes);
    const BlocksFile f = Blocks(steps, delimiter, delimiter == ';' ? ',' : '.');
    const QString path = TestSupport::WriteFile("blocks.txt", f.text);
    for (const bool small : {false, true}) {
        const DelimitedImport::Outcome read = BlocksRead(path, small);
        QVERIFY2(read.data, qPrintable(read.error));
        QCOMPARE(read.layout.delimiter, delimiter == ',' ? 1 : delimiter == ';' ? 2 : 0);
        QCOMPARE(read.reads, 1);
        const QString differs = BlocksDiffer(read, f);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        QVERIFY2(read.warnings.isEmpty(), qPrintable(read.warnings.join('|')));
        const QString note = DelimitedImport::NotesText(read.notes, read.layout.names, "Finish");
        for (const QString& part : notes)
            QVERIFY2(note.contains(part), qPrintable(note));
    }
}

// The second table's names line can be given as the first data row however
// far down it stands: the page's box takes it, and the proposal names the
// table's columns from it.
void TestReadingBlocks::anotherTableFromItsLine()
{
    BlocksFile dives = Blocks({"names Dive,Duration,MaxDepth", "rows 40"});
    const BlocksFile f =
        Blocks({"names Time,Depth,Temp", "rows 5000", "blank", "names Dive,Duration,MaxDepth", "rows 40"});
    const QString path = TestSupport::WriteFile("tables.txt", f.text);
    const DelimitedImport::Outcome first = BlocksRead(path, false);
    QVERIFY2(first.data, qPrintable(first.error));
    QCOMPARE(first.data->GetItemCount(), 5000);
    QCOMPARE(first.notes.tableEnd, qint64(5003));
    const DelimitedLayout layout = DelimiterDetector::Propose(path, -1, 5003);
    QCOMPARE(layout.startRow, 5003);
    QCOMPARE(layout.headerLine, 5002);
    QCOMPARE(layout.names, (QStringList{"Dive", "Duration", "MaxDepth"}));
    QCOMPARE(DelimitedImport::ProposalNote(layout, true),
             QString("With the delimiter Comma: data from line 5004, column names from line 5003."));
    DelimitedFileReader reader(path);
    const DelimitedImport::Outcome read = DelimitedImport::Read(reader, layout);
    QVERIFY2(read.data, qPrintable(read.error));
    // The rows the second table's steps wrote, row numbers counted on.
    QCOMPARE(read.data->GetItemCount(), 40);
    for (int i = 0; i < 40; ++i)
        QCOMPARE(read.data->GetValue(i, 2), BlocksNumber("MaxDepth", 5000 + i));
}

void TestReadingBlocks::alignedPlacesFromTheData_data()
{
    QTest::addColumn<BlocksFile>("file");
    QTest::addColumn<QStringList>("notes");

    const QStringList units{"Time (s)", "Acc X [g]", "Acc Y [g]", "Acc Z [g]", "Depth (m)", "Temp [C]"};
    QTest::newRow("names with units, every place filled")
        << AlignedBlocks(units, 3000, 12, [](int, int) { return false; }) << QStringList();
    QTest::newRow("names with units, the depth blank on two lines of three")
        << AlignedBlocks(units, 3000, 12, [](int r, int j) { return j == 4 && r % 3 != 0; })
        << QStringList{"column 5 (Depth (m)): 2000 fields, first on line 3"};
    // Fixed width: the magnetometer blank on some lines, a depth on others
    // (every line in the proposal's sample).
    QTest::newRow("fixed width, the magnetometer blank on some lines, a depth on others")
        << AlignedBlocks({"Time", "Mag_X", "Mag_Y", "Mag_Z", "Depth", "Temp"}, 61, 10,
                         [](int r, int j) { return (j >= 1 && j <= 3 && r % 4 == 1) || (j == 4 && r % 5 != 2); })
        << QStringList{"column 2 (Mag_X): 15 fields", "column 5 (Depth): 49 fields"};
    // A column of text whose words hold a blank ("walk fast"), left-aligned,
    // beside a blank depth on some lines.
    QTest::newRow("a fixed-width text column holding a blank")
        << AlignedBlocks(
               {"Time", "Behaviour", "Acc_X", "Acc_Y", "Depth"}, 600, 12,
               [](int r, int j) { return j == 4 && r % 7 == 3; }, {"walk fast", "rest", "swim", "fly"}, 1)
        << QStringList{
               "Columns that hold no number (dates, times, text) are left out on Finish: column 2 (Behaviour)."};
}

// Aligned columns take their places from where the data lines' fields
// stand, and the names line is cut at them: names may hold blanks, a blank
// at a place is a missing sample, a text with a blank one field.
void TestReadingBlocks::alignedPlacesFromTheData()
{
    QFETCH(BlocksFile, file);
    QFETCH(QStringList, notes);
    const QString path = TestSupport::WriteFile("aligned.txt", file.text);
    for (const bool small : {false, true}) {
        const DelimitedImport::Outcome read = BlocksRead(path, small);
        QVERIFY2(read.data, qPrintable(read.error));
        QCOMPARE(read.layout.delimiter, 3);
        const QString differs = BlocksDiffer(read, file);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        QVERIFY2(read.warnings.isEmpty(), qPrintable(read.warnings.join('|')));
        const QString note = DelimitedImport::NotesText(read.notes, read.layout.names, "Finish");
        for (const QString& part : notes)
            QVERIFY2(note.contains(part), qPrintable(note));
        QVERIFY2(!note.contains("imported as 0"), qPrintable(note));
    }
}

void TestReadingBlocks::everyLineKind_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<BlocksTable>("rows");
    QTest::addColumn<QStringList>("notes");
    const double N = qQNaN();
    const double T = kBlocksText;

    QTest::newRow("a separator line and a logger note are no rows")
        << QByteArray("Depth,Temp\n-1.5,13\n----------\n-2,12.5\nLogger restarted\n-2.5,12\n")
        << QStringList{"Depth", "Temp"} << BlocksTable{{-1.5, 13}, {-2, 12.5}, {-2.5, 12}}
        << QStringList{"Separator lines (dashes) are no rows: 1 line, first on line 3.", "are left out: lines 3, 5."};
    QTest::newRow("a glued record on the last line gives both rows")
        << QByteArray("Time,ax,ay,az\n2024-05-01 10:02:23.500,0.01,-0.1234,0.98\n"
                      "2024-05-01 10:02:23.525,0.02,-0.12024-05-01 10:02:23.550,0.03,-0.3734,0.985\n")
        << QStringList{"Time", "ax", "ay", "az"}
        << BlocksTable{{T, 0.01, -0.1234, 0.98}, {T, 0.02, N, N}, {T, 0.03, -0.3734, 0.985}}
        << QStringList{"glued to the next record", "1 line, first on line 3"};
    QTest::newRow("a last line cut short keeps its fields")
        << QByteArray("Depth,Temp,Acc_X\n-1.5,13,0.25\n-2,12.5,0.5\n-2.5,12") << QStringList{"Depth", "Temp", "Acc_X"}
        << BlocksTable{{-1.5, 13, 0.25}, {-2, 12.5, 0.5}, {-2.5, 12, N}}
        << QStringList{"Lines with fewer fields than the 3 columns", "1 line, first on line 4"};
    QTest::newRow("a line written with semicolons in a comma file")
        << QByteArray("Depth,Temp,Lat\n-1.5,13,51.1\n-2;12.5;51.2\n-2.5,12,51.3\n")
        << QStringList{"Depth", "Temp", "Lat"} << BlocksTable{{-1.5, 13, 51.1}, {-2, 12.5, 51.2}, {-2.5, 12, 51.3}}
        << QStringList{"Lines written with another delimiter are read at it, as rows of the 3 columns: 1 line, first "
                       "on line 3."};
    // Fortran's fixed widths: a value that fills its width touches the one
    // before it, each read in its own column.
    QTest::newRow("numbers touching in fixed widths")
        << QByteArray("    Temp   Depth   Light\n -20.000  12.500-100.000\n -19.000-699.125-101.000\n"
                      "  -1.000  -2.125  -2.000\n")
        << QStringList{"Temp", "Depth", "Light"}
        << BlocksTable{{-20, 12.5, -100}, {-19, -699.125, -101}, {-1, -2.125, -2}} << QStringList();
    // A line of dashes under aligned names is a separator, not the line
    // the columns take their places from.
    QTest::newRow("a separator line in an aligned file")
        << QByteArray("  Depth (m)   Temp [C]\n---------------------\n      -1.50      13.00\n"
                      "      -2.00      12.50\n      -2.50      12.00\n")
        << QStringList{"Depth (m)", "Temp [C]"} << BlocksTable{{-1.5, 13}, {-2, 12.5}, {-2.5, 12}}
        << QStringList{"Separator lines (dashes) are no rows: 1 line, first on line 2."};
    // A second tag's metadata block whose second line holds a number is no
    // table of its own: its third line holds none.
    QTest::newRow("a joined tag's metadata block of a number and a date")
        << QByteArray("Depth,Temp\n-1.5,13\n-2,12.5\nLogger,TDR-10\nSerial,12345\nStart,2024-03-12\n\n"
                      "Depth,Temp\n-2.5,12\n")
        << QStringList{"Depth", "Temp"} << BlocksTable{{-1.5, 13}, {-2, 12.5}, {-2.5, 12}} << QStringList();
    // A metadata block of a serial number and a date above the names.
    QByteArray serial = "Logger,TDR-10\nSerial,12345\nStart,2024-03-12\n\nDepth,Temp\n";
    BlocksTable serialRows;
    for (int i = 0; i < 40; ++i) {
        serial += QByteArray::number(-0.5 * i) + ',' + QByteArray::number(12 + 0.25 * i) + '\n';
        serialRows.append({-0.5 * i, 12 + 0.25 * i});
    }
    QTest::newRow("a metadata block of a serial number and a date above the names")
        << serial << QStringList{"Depth", "Temp"} << serialRows << QStringList();
    // A logger restarted twice, each time with a channel more.
    QByteArray restarted;
    BlocksTable restartedRows;
    const QStringList sessions{"Time,Depth", "Time,Depth,Temp", "Time,Depth,Temp,Light"};
    for (int k = 0; k < 3; ++k) {
        restarted += (k > 0 ? "Logger restarted\n" : "") + sessions.at(k).toUtf8() + '\n';
        for (int i = 0; i < 40; ++i) {
            const int t = k * 40 + i;
            QVector<double> row{double(t), -0.5 * t, N, N};
            restarted += QByteArray::number(t) + ',' + QByteArray::number(-0.5 * t);
            if (k >= 1) {
                row[2] = 14 + 0.25 * i;
                restarted += ',' + QByteArray::number(row[2]);
            }
            if (k == 2) {
                row[3] = 200 + i;
                restarted += ',' + QByteArray::number(row[3]);
            }
            restarted += '\n';
            restartedRows.append(row);
        }
    }
    QTest::newRow("a logger restarted twice with new channels")
        << restarted << QStringList{"Time", "Depth", "Temp", "Light"} << restartedRows
        << QStringList{"Temp, which it adds, has no value on the rows above it",
                       "Light, which it adds, has no value on the rows above it"};
    // Below a names line in another order the kinds are the block's: the
    // dates stay a column of dates, the empty fields are counted under
    // their own names.
    QTest::newRow("a names line in another order over a date column")
        << QByteArray(
               "Date,Depth,Temp\n2024-03-01,-1,14\n2024-03-02,-2,\nDepth,Temp,Date\n-3,15,2024-03-03\n,16,2024-03-04\n")
        << QStringList{"Date", "Depth", "Temp"} << BlocksTable{{T, -1, 14}, {T, -2, N}, {T, -3, 15}, {T, N, 16}}
        << QStringList{"column 2 (Depth): 1 field, first on line 6; column 3 (Temp): 1 field, first on line 3.",
                       "left out on Finish: column 1 (Date)."};
}

// Every line kind wherever it stands, and the note's words for it.
void TestReadingBlocks::everyLineKind()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, names);
    QFETCH(BlocksTable, rows);
    QFETCH(QStringList, notes);
    BlocksReadAs("kinds.txt", text, names, rows, notes);
}

void TestReadingBlocks::proposalSaysEveryChoice_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("proposal");
    QByteArray tabs = "Depth\tTemp\tLat\n";
    QByteArray bare;
    for (int i = 0; i < 30; ++i) {
        tabs += QByteArray::number(-i * 0.5) + '\t' + QByteArray::number(10 + i % 4) + "\t51.1" + QByteArray::number(i)
                + '\n';
        bare += QByteArray::number(-i * 0.5) + ',' + QByteArray::number(10 + i % 4) + '\n';
    }
    QTest::newRow("a tab file under names")
        << tabs << "Proposed from the file: delimiter Tab, data from line 2, column names from line 1.";
    QTest::newRow("no names line")
        << bare << "Proposed from the file: delimiter Comma, data from line 1, no line of column names.";
    QTest::newRow("names again below")
        << Blocks({"names Time,Depth,Temp", "rows 10", "blank", "names Temp,Time,Depth", "rows 10"}).text
        << "Proposed from the file: delimiter Comma, data from line 2, column names from line 1, names again on 1 "
           "later line.";
}

// The proposal line says every choice it made: the delimiter (a tab file
// never "Space"), the first data line and the names line, or that there is
// none.
void TestReadingBlocks::proposalSaysEveryChoice()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, proposal);
    const DelimitedLayout layout = DelimiterDetector::Propose(TestSupport::WriteFile("proposed.txt", text));
    QCOMPARE(DelimitedImport::ProposalNote(layout, false), proposal);
}

void TestReadingBlocks::readBeforeStaysRead_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<BlocksTable>("rows");
    QTest::addColumn<QStringList>("notes");
    const double N = qQNaN();
    const double T = kBlocksText;

    // A line of one field more in a semicolon file of decimal commas is no
    // record glued after a power loss: its numbers are read as the file
    // writes them.
    QByteArray semicolons = "Time;Depth;Speed\n";
    BlocksTable semicolonRows;
    for (int i = 0; i < 30; ++i) {
        if (i == 15) {
            semicolons += "58,0;-12,6;14,05;4,71\n";
            semicolonRows.append({58, -12.6, 14.05});
        }
        semicolons += QByteArray::number(i) + ';' + QByteArray::number(-i * 0.5, 'f', 1).replace('.', ',') + ';'
                      + QByteArray::number(-12.6 + i * 0.1, 'f', 1).replace('.', ',') + '\n';
        semicolonRows.append({double(i), -i * 0.5, QByteArray::number(-12.6 + i * 0.1, 'f', 1).toDouble()});
    }
    QTest::newRow("a line of a field more between semicolons, decimal commas")
        << semicolons << QStringList{"Time", "Depth", "Speed"} << semicolonRows
        << QStringList{"1 line holds more fields than the 3 columns", "(first on line 17)"};
    // A word on a line shorter than the names line: a missing sample in a
    // kept row, in the middle and right under the names line.
    QTest::newRow("a word on a short line")
        << QByteArray("Depth,Temp,GPS_Lat\n-1,14.1\nerror,14.5\n-3,14.3\n") << QStringList{"Depth", "Temp", "GPS_Lat"}
        << BlocksTable{{-1, 14.1, N}, {N, 14.5, N}, {-3, 14.3, N}}
        << QStringList{"column 1 (Depth): 1 field, first on line 3"};
    QTest::newRow("a word on a short line right under the names")
        << QByteArray("Depth,Temp,GPS_Lat\nerror,14.5\n-1,14.1\n-3,14.3\n") << QStringList{"Depth", "Temp", "GPS_Lat"}
        << BlocksTable{{N, 14.5, N}, {-1, 14.1, N}, {-3, 14.3, N}} << QStringList{"first on line 2"};
    QTest::newRow("a logger's no-fix words right under the names")
        << QByteArray("Hour,Min,Sec,Latitude,Longitude\n10,0,1,nofix,nofix\n10,0,4,51.6,-3.3\n10,0,7,51.7,-3.4\n")
        << QStringList{"Hour", "Min", "Sec", "Latitude", "Longitude"}
        << BlocksTable{{10, 0, 1, N, N}, {10, 0, 4, 51.6, -3.3}, {10, 0, 7, 51.7, -3.4}} << QStringList();
    QTest::newRow("a longer line right under the names")
        << QByteArray("Depth,Temp,Acc_X\n-1.0,14.0,0.1,99.5\n-2,14.1,0.2\n-3,14.2,0.3\n")
        << QStringList{"Depth", "Temp", "Acc_X"} << BlocksTable{{-1, 14, 0.1}, {-2, 14.1, 0.2}, {-3, 14.2, 0.3}}
        << QStringList{"its fields past column 3 left out (first on line 2)"};
    QTest::newRow("a glued record right under the names")
        << QByteArray("Time,ax,ay,az\n2024-05-01 10:02:00.000,0.01,-0.12024-05-01 10:02:00.025,0.02,-0.3734,0.985\n"
                      "2024-05-01 10:02:00.050,0.03,-0.1234,0.98\n")
        << QStringList{"Time", "ax", "ay", "az"}
        << BlocksTable{{T, 0.01, N, N}, {T, 0.02, -0.3734, 0.985}, {T, 0.03, -0.1234, 0.98}}
        << QStringList{"glued to the next record"};
    // Short firmware lines under a names line that repeats once.
    QByteArray firmware = "t,ax,ay,az,lat,lon,sats\n";
    BlocksTable firmwareRows;
    for (int i = 0; i < 300; ++i) {
        const double ax = 0.01 * (i % 7);
        firmware += QByteArray::number(i) + ',' + QByteArray::number(ax) + ",-0.2,0.98";
        if (i % 100 == 50) {
            firmware += ",-78.67,-22.5457,7";
            firmwareRows.append({double(i), ax, -0.2, 0.98, -78.67, -22.5457, 7});
        } else {
            firmwareRows.append({double(i), ax, -0.2, 0.98, N, N, N});
        }
        firmware += '\n';
        if (i == 150)
            firmware += "t,ax,ay,az,lat,lon,sats\n";
    }
    QTest::newRow("short firmware lines under a names line that repeats")
        << firmware << QStringList{"t", "ax", "ay", "az", "lat", "lon", "sats"} << firmwareRows
        << QStringList{"are left out: line 153."};
    QTest::newRow("a third session back in the first order")
        << QByteArray(
               "Time,Depth,Temp\n0,-1,10\n1,-2,10.5\nTemp,Time,Depth\n20,2,-3\n21,3,-4\nTime,Depth,Temp\n4,-5,30\n")
        << QStringList{"Time", "Depth", "Temp"}
        << BlocksTable{{0, -1, 10}, {1, -2, 10.5}, {2, -3, 20}, {3, -4, 21}, {4, -5, 30}}
        << QStringList{"Line 4 names the same columns", "Line 7 names the columns in their first order again"};
    QTest::newRow("names in another order over a text column")
        << QByteArray(
               "Behaviour,Depth,Temp\nwalk,-1,14\nrest,-2,14.5\nDepth,Behaviour,Temp\n-3,swim,15\n-4,walk,15.5\n")
        << QStringList{"Behaviour", "Depth", "Temp"}
        << BlocksTable{{T, -1, 14}, {T, -2, 14.5}, {T, -3, 15}, {T, -4, 15.5}}
        << QStringList{"Line 4 names the same columns in another order"};
    QTest::newRow("a named column no line fills")
        << QByteArray("Depth,Temp,GPS_Lat\n-1,14.1\n-2,14.2\n-3,14.3\n") << QStringList{"Depth", "Temp", "GPS_Lat"}
        << BlocksTable{{-1, 14.1, N}, {-2, 14.2, N}, {-3, 14.3, N}}
        << QStringList{"Columns the names line names but no line fills are kept, with no value: column 3 (GPS_Lat)."};
    QTest::newRow("a named column no line fills, between blanks")
        << QByteArray("Depth Temp GPS_Lat\n-1 14.1\n-2 14.2\n-3 14.3\n") << QStringList{"Depth", "Temp", "GPS_Lat"}
        << BlocksTable{{-1, 14.1, N}, {-2, 14.2, N}, {-3, 14.3, N}} << QStringList{"column 3 (GPS_Lat)."};
}

// What the round before read stays read.
void TestReadingBlocks::readBeforeStaysRead()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, names);
    QFETCH(BlocksTable, rows);
    QFETCH(QStringList, notes);
    BlocksReadAs("kept.txt", text, names, rows, notes);
}

KELVORA_TEST_MAIN(TestReadingBlocks)
#include "tst_readingblocks.moc"
