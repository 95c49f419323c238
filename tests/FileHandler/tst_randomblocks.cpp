// Random files of blocks read on the import page's road and compared with
// what they were written from: joined tags with their metadata and byte
// order marks, sessions after notes and events in other orders, some of the
// channels or more, another table below, separator lines, aligned columns
// with unit names and blank places, and a glued last record; commas,
// semicolons with decimal commas, tabs and aligned blanks. CI reads a few
// small ones; KELVORA_RANDOM_BLOCKS="files,rows" reads more and larger
// (files of 20,000 to 200,000 rows as a user's downloads hold).
#include "DataHandler/dataset.h"
#include "FileHandler/delimitedimport.h"
#include "FileHandler/delimiterdetector.h"
#include "testmain.h"
#include "testsupport.h"

#include <QMap>
#include <QtTest>
#include <cmath>
#include <random>

namespace {

// Each seed fixes one file's layout, and the writer builds the text and the expected table side by
// side, so every data line written also appends one row to the expectation. RandomWriter::Write
// chooses the format and first columns, then alternates NextBlock, which may change the columns in
// force, with Row, which goes through Record, Join and Keep. The test puts the text on disk, lets
// the detector propose a layout, reads the file with it, and RandomDiffers compares the outcome by
// column name. Each column's expected values stay exactly as long as the row count, with NaN
// wherever a row has none.
const QStringList kRandomChannels{"Acc_X", "Acc_Y", "Acc_Z",   "Depth", "Temp",    "Mag_X",
                                  "Mag_Y", "Mag_Z", "Battery", "Light", "Pressure"};

// The names an instrument prints over aligned columns.
QString RandomUnits(const QString& name)
{
    static const QMap<QString, QString> units{
        {"Time", "Time (s)"},    {"Acc_X", "Acc X [g]"},     {"Acc_Y", "Acc Y [g]"},  {"Acc_Z", "Acc Z [g]"},
        {"Depth", "Depth (m)"},  {"Temp", "Temp [C]"},       {"Mag_X", "Mag X [uT]"}, {"Mag_Y", "Mag Y [uT]"},
        {"Mag_Z", "Mag Z [uT]"}, {"Battery", "Battery (V)"}, {"Light", "Light [lx]"}, {"Pressure", "Pressure (hPa)"}};
    // Names not in the map come back unchanged, which covers Timestamp and the names of the other
    // table.
    return units.value(name, name);
}

// A random file and what it was written from: the table's names (as the
// file writes them) and, per name, the values of its rows (NaN: none).
struct RandomFile
{
    QByteArray text;
    QString kind;
    // The choices made between blocks, in order; only the failure message uses them.
    QStringList ops;
    QStringList names;
    // Keyed by the name as the file shows it, so "Depth (m)" in an aligned file and "Depth"
    // elsewhere. Each vector holds `rows` entries.
    QMap<QString, QVector<double>> values;
    int rows = 0;
};

// Good for one Write per object: the file, the clock and the ended flag carry on from call to call
// and are not reset.
class RandomWriter
{
public:
    RandomWriter(unsigned seed, int rows)
        : m_Random(seed)
        , m_Rows(rows)
    {
    }

    RandomFile Write()
    {
        static const QStringList kinds{"comma", "semicolon", "tab", "aligned"};
        m_File.kind = kinds.at(Pick(4));
        m_Aligned = m_File.kind == QLatin1String("aligned");
        m_Delimiter = m_File.kind == QLatin1String("comma")       ? ','
                      : m_File.kind == QLatin1String("semicolon") ? ';'
                      : m_File.kind == QLatin1String("tab")       ? '\t'
                                                                  : ' ';
        m_Decimal = m_File.kind == QLatin1String("semicolon") ? ',' : '.';
        // Aligned files get no stamp, because a stamp holds a blank itself; of the others, six in
        // ten have one on average.
        m_Stamp = !m_Aligned && Pick(10) < 6;
        QStringList channels = kRandomChannels;
        std::shuffle(channels.begin(), channels.end(), m_Random);
        QStringList names{m_Stamp ? "Timestamp" : "Time"};
        // Three to six channels follow the time column, so the first names line has four to seven
        // names.
        names += channels.mid(0, 3 + Pick(4));
        for (const QString& name : names)
            AddName(name);
        const int blocks = 1 + Pick(4);
        if (!m_Aligned && Pick(2))
            Metadata(false);
        Line(NamesLine(names));
        QStringList current = names;
        const QStringList first = names;
        for (int b = 0; b < blocks && !m_Ended; ++b) {
            if (b > 0)
                current = NextBlock(current, first);
            // Integer division drops the remainder: 2000 rows in 3 blocks gives 666 each, 1998 in
            // all, which is why the expectation counts rows as they are written. In an aligned
            // file about one row in ten gets a blank place, not in the first column of the block's
            // order.
            for (int r = 0; r < m_Rows / blocks && !m_Ended; ++r)
                Row(current, m_Aligned && Pick(10) == 0 ? current.at(1 + Pick(current.size() - 1)) : QString());
        }
        // The glued record needs a stamp at its start to show where the next one begins, so a
        // block whose order moved or dropped Timestamp gets none. After another table the last
        // lines no longer belong to the expected one.
        if (!m_Ended && m_Stamp && current.first() == QLatin1String("Timestamp") && Pick(2))
            Glued(current);
        return m_File;
    }

private:
    // Needs n above zero. Every choice draws from the one generator, so adding, removing or moving
    // a call changes what all later choices give for the same seed.
    int Pick(int n) { return int(m_Random() % unsigned(n)); }

    void AddName(const QString& name)
    {
        const QString shown = m_Aligned ? RandomUnits(name) : name;
        m_File.names.append(shown);
        // A column that joins late is filled with NaN for the rows already written: one added
        // after 500 rows starts with 500 of them. Without this, Keep would append its values at
        // the wrong row.
        m_File.values[shown] = QVector<double>(m_File.rows, qQNaN());
    }

    // The names line and the data lines share this width, so their right edges agree. "Pressure
    // (hPa)" has 14 characters and gets 16; "Temp [C]" has 8 and gets the minimum of 12.
    int Width(const QString& name) const { return std::max(int(RandomUnits(name).size()) + 2, 12); }

    QByteArray NamesLine(const QStringList& names) const
    {
        QString line;
        for (const QString& name : names)
            line += m_Aligned ? RandomUnits(name).rightJustified(Width(name))
                              : (line.isEmpty() ? QString() : QString(QLatin1Char(m_Delimiter))) + name;
        return line.toUtf8();
    }

    void Line(const QByteArray& line) { m_File.text += line + '\n'; }

    void Metadata(bool joined)
    {
        const QByteArray d(1, m_Delimiter);
        // The byte order mark goes only before a block joined on, where it lands in the middle of
        // the file.
        Line(QByteArray(joined ? "\xEF\xBB\xBF" : "") + "Tag ID" + d + "A" + QByteArray::number(10 + Pick(90)));
        Line("Firmware" + d + "2.1.3");
        Line("Rate" + d + (Pick(2) ? "40 Hz" : "40"));
        Line(QByteArray());
    }

    // The lines between two blocks, and the next block's names: the same
    // order, another, some of the table's channels, more, the first again,
    // or another table's.
    QStringList NextBlock(const QStringList& current, const QStringList& first)
    {
        // Operation and separator are drawn independently, so a names line can also follow
        // directly on data, or repeat the same names.
        static const QStringList ops{"reorder", "subset", "superset", "other", "same", "back"};
        static const QStringList separators{"blank", "notes", "events", "meta", "dashes", "none"};
        const QString op = ops.at(Pick(ops.size()));
        const QString separator = separators.at(Pick(separators.size()));
        m_File.ops << op << separator;
        if (separator == QLatin1String("blank"))
            Line(QByteArray());
        else if (separator == QLatin1String("notes"))
            m_File.text += "Logger restarted\nBattery low\n";
        else if (separator == QLatin1String("events")) {
            for (int k = 1 + Pick(16); k > 0; --k)
                Line(m_Aligned ? "EVENT surface" + QByteArray::number(k)
                               : "EVENT" + QByteArray(1, m_Delimiter) + "surface " + QByteArray::number(k));
        } else if (separator == QLatin1String("meta") && !m_Aligned) {
            // An aligned file that draws "meta" writes nothing here, though the operations still
            // list it.
            Metadata(true);
        } else if (separator == QLatin1String("dashes")) {
            Line(QByteArray(30, '-'));
        }
        QStringList table;
        for (const QString& name : m_File.names)
            table.append(name);
        // "same" keeps this as it is; "reorder" and "superset" start from it.
        QStringList next = current;
        if (op == QLatin1String("reorder")) {
            std::shuffle(next.begin(), next.end(), m_Random);
        } else if (op == QLatin1String("subset")) {
            // Drawn from all the table's columns, not just the current block's, so a channel
            // dropped earlier can return and the time column can be missing.
            QStringList all = Plain(table);
            std::shuffle(all.begin(), all.end(), m_Random);
            // Keeps at least half of the columns and leaves out at least one: of 7 it keeps 4 to
            // 6, of 4 exactly 3. Three is thus the smallest block, and Glued relies on a third
            // field being there.
            const int keep = std::max(2, int((all.size() + 2) / 2)) + Pick(std::max(1, int(all.size()) / 2));
            next = all.mid(0, std::min(keep, int(all.size()) - 1));
        } else if (op == QLatin1String("superset")) {
            for (const QString& channel : kRandomChannels) {
                // Adds at most two channels the table has never had; when none are left the names
                // stay as they were.
                if (!Plain(table).contains(channel) && next.size() < current.size() + 2) {
                    // The position starts at 1, so the first column stays first. The expected
                    // table appends the channel at its end instead, which does no harm because
                    // columns are compared by name.
                    next.insert(1 + Pick(next.size()), channel);
                    AddName(channel);
                }
            }
        } else if (op == QLatin1String("back")) {
            next = first;
        } else if (op == QLatin1String("other")) {
            // These lines go into the text but not into the expectation: the read has to stop
            // above them. Setting the ended flag makes Write add no rows, blocks or glued record
            // after it.
            Line(NamesLine({"Dive", "Duration", "MaxDepth"}));
            for (int k = 0; k < 12; ++k) {
                const QStringList dive{QString::number(k), QString::number(30 + k),
                                       QString::number(-40.5 - k, 'f', 1).replace('.', m_Decimal)};
                QString line;
                for (const QString& field : dive)
                    line += m_Aligned ? field.rightJustified(12)
                                      : (line.isEmpty() ? QString() : QString(QLatin1Char(m_Delimiter))) + field;
                Line(line.toUtf8());
            }
            m_Ended = true;
            return current;
        }
        Line(NamesLine(next));
        return next;
    }

    QStringList Plain(const QStringList& shown) const
    {
        // Turns shown names back into channel names, with or without units, so that aligned and
        // delimited files share the code that picks columns.
        QStringList plain;
        for (const QString& name : shown) {
            for (const QString& channel : QStringList{"Time", "Timestamp"} + kRandomChannels) {
                if (RandomUnits(channel) == name || channel == name)
                    plain.append(channel);
            }
        }
        return plain;
    }

    // A record of the names, `blank` left blank (aligned); its values kept.
    QStringList Record(const QStringList& names, const QString& blank, QMap<QString, double>* values)
    {
        QStringList fields;
        // The clock moves on for each record, even when the block has no time column, so times
        // keep rising across blocks.
        ++m_Time;
        for (const QString& name : names) {
            QString text;
            double value = qQNaN();
            if (name == QLatin1String("Timestamp")) {
                // The clock counts steps of 25 ms, 40 to a second and 2400 to a minute. Step 2441
                // gives minute 1, second 1 and 025 ms: "2024-03-01 00:01:01.025". The day wraps
                // after 28.
                text = QStringLiteral("2024-03-%1 %2:%3:%4.%5")
                           .arg(1 + m_Time / 3456000 % 28, 2, 10, QChar('0'))
                           .arg(m_Time / 144000 % 24, 2, 10, QChar('0'))
                           .arg(m_Time / 2400 % 60, 2, 10, QChar('0'))
                           .arg(m_Time / 40 % 60, 2, 10, QChar('0'))
                           .arg(m_Time % 40 * 25, 3, 10, QChar('0'));
            } else if (name == QLatin1String("Time")) {
                text = QString::number(m_Time * 0.025, 'f', 3);
            } else {
                const int decimals = 2 + Pick(3);
                const double scale = std::pow(10.0, decimals);
                // Values run from -300 to 300 with two to four decimals, at most nine characters,
                // so an aligned field always has blanks before it.
                text = QString::number(double(int(m_Random() % 600001) - 300000) / 1000.0, 'f', decimals);
                text = QString::number(std::round(text.toDouble() * scale) / scale, 'f', decimals);
            }
            // Taken from the printed text, not from the number behind it, so the expectation is
            // exactly what the file says and can be compared without a tolerance. A stamp stays
            // NaN.
            if (name != QLatin1String("Timestamp"))
                value = text.toDouble();
            if (name == blank) {
                text.clear();
                value = qQNaN();
            }
            (*values)[name] = value;
            fields.append(text.replace('.', m_Decimal));
        }
        return fields;
    }

    QByteArray Join(const QStringList& names, const QStringList& fields) const
    {
        QString line;
        for (int k = 0; k < fields.size(); ++k)
            line += m_Aligned ? fields.at(k).rightJustified(Width(names.at(k)))
                              : (k ? QString(QLatin1Char(m_Delimiter)) : QString()) + fields.at(k);
        return line.toUtf8();
    }

    void Keep(const QMap<QString, double>& values)
    {
        // Goes over the table's columns rather than the record's, so columns the block lacks get a
        // NaN and all stay equally long. Record's plain names are matched in their shown form.
        for (auto v = m_File.values.begin(); v != m_File.values.end(); ++v) {
            double value = qQNaN();
            for (auto at = values.begin(); at != values.end(); ++at) {
                if ((m_Aligned ? RandomUnits(at.key()) : at.key()) == v.key())
                    value = at.value();
            }
            v->append(value);
        }
        ++m_File.rows;
    }

    void Row(const QStringList& names, const QString& blank)
    {
        QMap<QString, double> values;
        Line(Join(names, Record(names, blank, &values)));
        Keep(values);
    }

    // A record cut inside its third field by a power loss, the next record
    // written on.
    void Glued(const QStringList& names)
    {
        QMap<QString, double> cut;
        const QStringList fields = Record(names, QString(), &cut);
        QMap<QString, double> next;
        const QStringList nextFields = Record(names, QString(), &next);
        // A third field "-123.45" is cut to "-12" and runs straight into the next stamp:
        // "-122024-03-01 ...". One line of text therefore stands for two rows.
        m_File.text += Join(names.mid(0, 2), fields.mid(0, 2)) + m_Delimiter + fields.at(2).left(3).toUtf8()
                       + Join(names, nextFields) + '\n';
        // Only the first two fields of the cut record count; the third, though partly written, is
        // expected to have no value.
        for (int k = 2; k < names.size(); ++k)
            cut[names.at(k)] = qQNaN();
        Keep(cut);
        Keep(next);
        m_File.ops << "glued";
    }

    std::mt19937 m_Random;
    int m_Rows;
    RandomFile m_File;
    bool m_Aligned = false;
    bool m_Stamp = false;
    // Set once another table has been written; nothing after that belongs to the expected rows.
    bool m_Ended = false;
    char m_Delimiter = ',';
    char m_Decimal = '.';
    int m_Time = 0;
};

// Where the read differs from the file's table, or empty.
QString RandomDiffers(const DelimitedImport::Outcome& read, const RandomFile& f)
{
    if (!read.data)
        return read.error;
    const DataSet& data = *read.data;
    if (data.GetItemCount() != f.rows)
        return QStringLiteral("%1 rows, not %2").arg(data.GetItemCount()).arg(f.rows);
    for (const QString& name : f.names) {
        // Stamps are text with no expected number, so the column is not compared.
        if (name == QLatin1String("Timestamp"))
            continue;
        // Found by name because the read may order added columns differently from the writer.
        const int j = int(read.layout.names.indexOf(name));
        if (j < 0 || j >= data.GetAttributeCount())
            return QStringLiteral("no column %1 among %2").arg(name, read.layout.names.join('|'));
        const QVector<double>& want = f.values.value(name);
        for (int i = 0; i < f.rows; ++i) {
            const double got = data.GetValue(i, j);
            // NaN is unequal even to itself, so a missing value is tested apart; numbers must
            // match exactly.
            if (std::isnan(want.at(i)) ? !std::isnan(got) : got != want.at(i))
                return QStringLiteral("%1 row %2: %3, not %4").arg(name).arg(i).arg(got).arg(want.at(i));
        }
    }
    return QString();
}

} // namespace

// Qt Test runs the test slot once for each row its _data slot adds, so each seed passes or fails
// by its own name.
class TestRandomBlocks : public QObject
{
    Q_OBJECT

private slots:
    void randomFilesReadAsWritten_data();
    void randomFilesReadAsWritten();
};

void TestRandomBlocks::randomFilesReadAsWritten_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("rows");
    const QStringList asked = qEnvironmentVariable("KELVORA_RANDOM_BLOCKS").split(QLatin1Char(','));
    // An unset variable splits into a single empty part, so the defaults of 16 files and 2000 rows
    // apply unless exactly two parts are given.
    const int files = asked.size() == 2 ? asked.at(0).toInt() : 16;
    const int rows = asked.size() == 2 ? asked.at(1).toInt() : 2000;
    // With "4,20000" the files ask for 20000, 40000, 60000 and 80000 rows; the factor starts again
    // at 1 after ten files.
    for (int k = 0; k < files; ++k)
        QTest::addRow("seed %d", k + 1) << unsigned(k + 1) << (asked.size() == 2 ? rows * (1 + k % 10) : rows);
}

void TestRandomBlocks::randomFilesReadAsWritten()
{
    QFETCH(unsigned, seed);
    QFETCH(int, rows);
    const RandomFile f = RandomWriter(seed, rows).Write();
    const QString path = TestSupport::WriteFile("random.txt", f.text);
    DelimitedFileReader reader(path);
    // Odd seeds in small blocks on three threads, so borders fall anywhere.
    if (seed % 2) {
        reader.SetBlockBytes(8191);
        reader.SetThreadCount(3);
    }
    const DelimitedImport::Outcome read = DelimitedImport::Read(reader, DelimiterDetector::Propose(path));
    const QString differs = RandomDiffers(read, f);
    // The format, the operations and the first difference, together with the seed in the row's
    // name, are enough to find the failing file again.
    QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("%1 %2: %3").arg(f.kind, f.ops.join(' '), differs)));
}

KELVORA_TEST_MAIN(TestRandomBlocks)
#include "tst_randomblocks.moc"
