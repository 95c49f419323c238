#include "datafilewriter.h"

#include "Common/backgroundwork.h"
#include "Common/csvcell.h"
#include "Common/numbertext.h"
#include "Common/progressreporter.h"
#include "Common/safefilewriter.h"
#include "DataHandler/datareading.h"
#include "DataHandler/dataset.h"
#include "FileHandler/exportsink.h"
#include "FileHandler/filereader.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <memory>
#include <omp.h>
#include <vector>

namespace {

// Text made per block: large enough that a thread spends its time on
// numbers, small enough that two rounds of blocks stay a few MB.
const size_t kTextPerBlock = size_t(1) << 20;

// A run of rows and their text.
struct RowBlock
{
    int from = 0;
    int to = 0;
    // Not zeroed: the thread that makes the text touches it first.
    std::unique_ptr<char[]> text;
    size_t room = 0;
    size_t size = 0;
};

// The rows of a data set as the file holds them. Reads the set only, so
// several threads may make blocks at once.
class RowText
{
public:
    RowText(const DataSet& data, int attributes)
        : m_Columns(static_cast<size_t>(attributes))
        , m_Lengths(static_cast<size_t>(attributes))
    {
        for (int j = 0; j < attributes; ++j) {
            m_Columns[static_cast<size_t>(j)] = data.GetColumnData(j);
            m_Lengths[static_cast<size_t>(j)] = m_Columns[static_cast<size_t>(j)] ? data.GetColumnLength(j) : 0;
        }
    }

    // The most text one row takes.
    size_t RowRoom() const { return m_Columns.size() * (NumberText::kMaxLength + 1) + 1; }

    void Make(RowBlock& block) const
    {
        const int attributes = static_cast<int>(m_Columns.size());
        char* const start = block.text.get();
        char* o = start;
        for (int i = block.from; i < block.to; ++i) {
            for (int j = 0; j < attributes; ++j) {
                if (j > 0)
                    *o++ = ',';
                // A value that is not there (a position before a track's
                // start, a column added to the first rows only) is a
                // missing sample: an empty field, never a 0 or "nan" that
                // would be read as data, and never a short line.
                const size_t c = static_cast<size_t>(j);
                o = NumberText::WriteField(i < m_Lengths[c] ? m_Columns[c][i] : kNoValue, attributes, o);
            }
            *o++ = '\n';
        }
        block.size = static_cast<size_t>(o - start);
    }

private:
    static constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

    std::vector<const double*> m_Columns;
    std::vector<int> m_Lengths;
};

// Finish is told however the write ends.
class ProgressScope
{
public:
    explicit ProgressScope(ProgressReporter* progress)
        : m_Progress(progress)
    {
    }
    ~ProgressScope()
    {
        if (m_Progress)
            m_Progress->Finish();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    ProgressReporter* m_Progress;
};

} // namespace

DataFileWriter::DataFileWriter(const QString& fileName)
    : m_FileName(fileName)
{
}

bool DataFileWriter::Open(SafeFileWriter& file, ReplaceGate::Content::Form form)
{
    ReplaceGate::Content content;
    content.form = form;
    content.writer = QStringLiteral("Save Data File");
    file.SetContent(content);
    if (file.Open())
        return true;
    // The user kept the file the data came from: a choice, told as the
    // cancel it is, not as a failure.
    m_Cancelled = file.WasDeclined();
    if (!m_Cancelled)
        m_ErrorText = QStringLiteral("Unable to open file: ") + file.GetReason();
    return false;
}

bool DataFileWriter::Write(ProgressReporter* progress)
{
    m_ErrorText.clear();
    m_Cancelled = false;
    m_Refused = false;
    if (!m_DataSet) {
        m_ErrorText = QStringLiteral("Data set not initalized.");
        return false;
    }
    // The file holds one state of the set: no column or row changes while
    // the threads read it, whoever asks, until the write has returned.
    const DataReading reading(m_DataSet, QString());
    // A name that says XML is opened as XML: comma-separated text under it
    // would open as nothing.
    if (FileReader::IsXmlFile(m_FileName))
        return WriteXml(progress);
    SafeFileWriter file(m_FileName);
    if (!Open(file, ReplaceGate::Content::Form::DataText))
        return false;

    const int attributes = qMax(0, m_DataSet->GetAttributeCount());
    const int rows = m_DataSet->GetItemCount();
    QStringList names;
    for (int j = 0; j < attributes; ++j) {
        // In quotes where the import would not take it bare as a name.
        names.append(ExportSink::NameCell(m_DataSet->GetAttributeName(j)));
    }
    QByteArray header = names.join(QLatin1Char(',')).toUtf8();
    header.append('\n');
    bool stop = !file.Write(header);

    const RowText text(*m_DataSet, attributes);
    const int threads = qMax(1, m_Threads > 0 ? m_Threads : omp_get_max_threads());
    const int blockRows =
        m_BlockRows > 0 ? m_BlockRows : static_cast<int>(std::max<size_t>(1, kTextPerBlock / text.RowRoom()));
    // Two blocks a thread, so that a thread held up by another program
    // delays a round by at most one block.
    const size_t perRound = threads > 1 ? 2 * static_cast<size_t>(threads) : 1;
    std::vector<RowBlock> rounds[2] = {std::vector<RowBlock>(perRound), std::vector<RowBlock>(perRound)};
    int next = 0;
    // Gives the next rows to the blocks of a round; how many got rows.
    const auto assign = [&](std::vector<RowBlock>& round) {
        int count = 0;
        for (RowBlock& block : round) {
            if (next >= rows)
                break;
            block.from = next;
            block.to = next + std::min(blockRows, rows - next);
            next = block.to;
            const size_t room = static_cast<size_t>(block.to - block.from) * text.RowRoom();
            if (block.room < room) {
                block.text.reset(new char[room]);
                block.room = room;
            }
            ++count;
        }
        return count;
    };

    const ProgressScope finish(progress);
    if (progress)
        progress->Start(QStringLiteral("Writing ") + QFileInfo(m_FileName).fileName(), rows);
    // Progress in steps of a hundredth, not per round.
    const qint64 step = qMax<qint64>(1, rows / 100);
    qint64 shown = 0;

    // The calling thread (the GUI thread, which alone may show progress)
    // only keeps the dialog answering: each round is written, in row order,
    // on a thread of its own while the other threads of its team make the
    // next one (all below the dialog's thread, BackgroundWork), and a cancel
    // stops both between blocks. The system may hold a write up for a long
    // while (a disk behind its cache); the bytes go on to the disk as they
    // are written (WriteBehind), so none waits behind gigabytes.
    const auto writeRound = [&](const std::vector<RowBlock>* written, int writtenCount, std::vector<RowBlock>* made,
                                int madeCount) {
        BackgroundWork::Run(progress, [&](ProgressReporter& relay) {
#pragma omp parallel num_threads(threads) if (threads > 1)
            {
#pragma omp single nowait
                for (int b = 0; b < writtenCount && !stop; ++b) {
                    if (relay.Cancelled()) {
                        m_Cancelled = true;
                        stop = true;
                        break;
                    }
                    const RowBlock& block = (*written)[static_cast<size_t>(b)];
                    stop = !file.Write(block.text.get(), static_cast<qint64>(block.size));
                    file.WriteBehind();
                }
#pragma omp for schedule(dynamic, 1)
                for (int b = 0; b < madeCount; ++b) {
                    if (!relay.Cancelled())
                        text.Make((*made)[static_cast<size_t>(b)]);
                }
            }
            // Blocks left unmade are never written.
            if (relay.Cancelled())
                m_Cancelled = stop = true;
        });
    };
    int current = 0;
    int count = assign(rounds[0]);
    writeRound(nullptr, 0, &rounds[0], count);
    while (count > 0 && !stop) {
        const int following = 1 - current;
        const int followingCount = assign(rounds[following]);
        writeRound(&rounds[current], count, &rounds[following], followingCount);
        const int done = rounds[current][static_cast<size_t>(count - 1)].to;
        if (!stop && progress) {
            if (done - shown >= step || done == rows) {
                progress->Update(done);
                shown = done;
            }
            if (progress->Cancelled()) {
                m_Cancelled = true;
                stop = true;
            }
        }
        current = following;
        count = followingCount;
    }
    // The last pieces reach the disk while Cancel still stops the save;
    // the sync in Commit then has little left to wait for.
    if (!stop) {
        BackgroundWork::Run(progress, [&](ProgressReporter& relay) {
            while (file.WriteBehind(true) > 0 && !relay.Cancelled()) {
            }
        });
        if (progress && progress->Cancelled())
            m_Cancelled = true;
    }
    // The writer's destructor leaves the old file as it was.
    if (m_Cancelled)
        return false;
    // The caller shows "Error writing file: " before this text.
    bool committed = false;
    BackgroundWork::Run(progress, [&](ProgressReporter&) { committed = file.Commit(); });
    if (!committed) {
        m_ErrorText = file.GetReason();
        return false;
    }
    return true;
}

namespace {

// A text as the character data of an element.
QByteArray XmlText(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// Why a name or time text cannot stand in the XML data file: its fields
// are parted by commas with no quoting, and XML holds no control
// characters (a carriage return would come back as a line feed).
QString XmlUnfit(const QString& text)
{
    if (text.contains(QLatin1Char(',')))
        return QStringLiteral("it holds a comma, which parts the fields of that format");
    // Characters beyond U+FFFF (a name "Temp \U0001F422") stand as a pair
    // of surrogates, which XML holds as the one character; a surrogate
    // alone is no character.
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n')) || c.unicode() == 0xfffe
            || c.unicode() == 0xffff || c.isSurrogate())
            return QStringLiteral("it holds a character an XML file cannot hold");
    }
    return QString();
}

// The type texts the XML reader knows (DataItem::GetAttributeType); any
// other type reads back as Other, so it is written so.
QString XmlTypeText(AttributeType type)
{
    switch (type) {
    case AccX: return QStringLiteral("Acc X");
    case AccY: return QStringLiteral("Acc Y");
    case AccZ: return QStringLiteral("Acc Z");
    case MagX: return QStringLiteral("Com X");
    case MagY: return QStringLiteral("Com Y");
    case MagZ: return QStringLiteral("Com_Z");
    default: return QStringLiteral("Other");
    }
}

} // namespace

QString DataFileWriter::XmlRefusal(const DataSet& data)
{
    const QString format = QStringLiteral(" cannot be written as an XML data file: ");
    for (int j = 0; j < data.GetAttributeCount(); ++j) {
        const QString why = XmlUnfit(data.GetAttributeName(j));
        if (!why.isEmpty())
            return QStringLiteral("The column name \"%1\"").arg(data.GetAttributeName(j)) + format + why
                   + QStringLiteral(". Save it under a name ending .csv.");
    }
    for (int i = 0; i < data.GetItemCount(); ++i) {
        const QString time = data.GetRowTime(i);
        const QString why = XmlUnfit(time);
        if (!why.isEmpty())
            return QStringLiteral("The time text \"%1\" of row %2").arg(time).arg(i + 1) + format + why
                   + QStringLiteral(". Save it under a name ending .csv.");
    }
    return QString();
}

bool DataFileWriter::WriteXml(ProgressReporter* progress)
{
    m_ErrorText = XmlRefusal(*m_DataSet);
    m_Refused = !m_ErrorText.isEmpty();
    if (m_Refused)
        return false;
    SafeFileWriter file(m_FileName);
    if (!Open(file, ReplaceGate::Content::Form::DataXml))
        return false;
    const int attributes = qMax(0, m_DataSet->GetAttributeCount());
    const int rows = m_DataSet->GetItemCount();
    // The first type entry "Time" marks the field that holds each row's
    // time text, written first.
    QStringList names{QStringLiteral("Time")};
    QStringList types{QStringLiteral("Time")};
    for (int j = 0; j < attributes; ++j) {
        names.append(m_DataSet->GetAttributeName(j));
        const QList<AttributeType>* known = m_DataSet->GetAttributeTypes();
        types.append(XmlTypeText(known && j < known->size() ? known->at(j) : Other));
    }
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dataset>\n<attributenames>";
    text += XmlText(names.join(QLatin1Char(','))) + "</attributenames>\n<attributetypes>";
    text += XmlText(types.join(QLatin1Char(','))) + "</attributetypes>\n";

    const ProgressScope finish(progress);
    if (progress)
        progress->Start(QStringLiteral("Writing ") + QFileInfo(m_FileName).fileName(), rows);
    std::vector<const double*> columns(static_cast<size_t>(attributes));
    std::vector<int> lengths(static_cast<size_t>(attributes));
    for (int j = 0; j < attributes; ++j) {
        columns[size_t(j)] = m_DataSet->GetColumnData(j);
        lengths[size_t(j)] = columns[size_t(j)] ? m_DataSet->GetColumnLength(j) : 0;
    }
    const int step = qMax(1, rows / 100);
    char number[NumberText::kMaxLength];
    for (int i = 0; i < rows; ++i) {
        text += "<item>";
        text += XmlText(m_DataSet->GetRowTime(i));
        for (int j = 0; j < attributes; ++j) {
            text += ',';
            // A missing sample is an empty field, which the reader takes
            // for no value.
            if (i < lengths[size_t(j)])
                text.append(number, int(NumberText::Write(columns[size_t(j)][i], number) - number));
        }
        text += "</item>\n";
        if (text.size() >= int(kTextPerBlock)) {
            if (!file.Write(text))
                break;
            file.WriteBehind();
            text.clear();
        }
        if (progress && (i + 1) % step == 0) {
            progress->Update(i + 1);
            if (progress->Cancelled()) {
                m_Cancelled = true;
                return false;
            }
        }
    }
    text += "</dataset>\n";
    file.Write(text);
    if (!file.Commit()) {
        m_ErrorText = file.GetReason();
        return false;
    }
    return true;
}
