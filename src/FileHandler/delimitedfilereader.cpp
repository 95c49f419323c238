#include "delimitedfilereader.h"

#include "Common/hugepages.h"
#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "textnumber.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <QTextStream>
#include <QtDebug>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kMismatchPrefix = "Attribute mis-match at line ";
const int kMaxMismatches = 10;
const qint64 kEventInterval = 50; // ms between two rounds of event processing
const size_t kChunk = size_t(4) << 20;

inline bool IsLineSpace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Blank after trimming, with the toolkit's idea of white space (which
// includes some non-ASCII spaces).
bool IsBlank(const char* begin, const char* end)
{
    for (const char* p = begin; p != end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (IsLineSpace(c))
            continue;
        if (c >= 0x80)
            return TextNumber::Decode(begin, end).trimmed().isEmpty();
        return false;
    }
    return true;
}

// Text-mode reading drops every carriage return, not only those before a
// line feed; a field keeps the same meaning here.
double FieldValue(const char* begin, const char* end, bool* ok)
{
    if (std::memchr(begin, '\r', static_cast<size_t>(end - begin))) {
        std::string text;
        text.reserve(static_cast<size_t>(end - begin));
        for (const char* p = begin; p != end; ++p) {
            if (*p != '\r')
                text.push_back(*p);
        }
        return TextNumber::ToDouble(text.data(), text.data() + text.size(), ok);
    }
    return TextNumber::ToDouble(begin, end, ok);
}

QString FieldText(const char* begin, const char* end)
{
    QString text = TextNumber::Decode(begin, end);
    text.remove(QLatin1Char('\r'));
    return text;
}

} // namespace

// The lines of the file as byte ranges, without their line feed. UTF-8 (the
// usual case) is cut straight out of a large buffer; a file that announces
// UTF-16 or UTF-32 with a byte order mark is decoded and handed on as UTF-8.
class DelimitedFileReader::LineSource
{
public:
    explicit LineSource(QFile* file)
        : m_File(file)
    {
    }

    bool Rewind()
    {
        m_Stream.reset();
        m_Begin = m_End = m_Scanned = 0;
        m_Eof = m_Failed = false;
        if (!m_File->seek(0))
            return false;
        char head[4] = {0, 0, 0, 0};
        const qint64 got = m_File->read(head, 4);
        if (got < 0)
            return false;
        auto starts = [&](const char* mark, int n) { return got >= n && std::memcmp(head, mark, size_t(n)) == 0; };
        const char* codec = nullptr;
        int skip = 0;
        if (starts("\xFF\xFE\x00\x00", 4)) {
            codec = "UTF-32LE";
            skip = 4;
        } else if (starts("\x00\x00\xFE\xFF", 4)) {
            codec = "UTF-32BE";
            skip = 4;
        } else if (starts("\xFF\xFE", 2)) {
            codec = "UTF-16LE";
            skip = 2;
        } else if (starts("\xFE\xFF", 2)) {
            codec = "UTF-16BE";
            skip = 2;
        } else if (starts("\xEF\xBB\xBF", 3)) {
            skip = 3;
        }
        if (!m_File->seek(skip))
            return false;
        if (codec) {
            m_Stream.reset(new QTextStream(m_File));
            m_Stream->setAutoDetectUnicode(false);
            m_Stream->setCodec(QTextCodec::codecForName(codec));
        } else if (m_Buffer.empty()) {
            // Small files get a small buffer; a line longer than the buffer
            // makes it grow.
            m_Buffer.resize(static_cast<size_t>(qBound<qint64>(qint64(1) << 16, m_File->size() + 1, qint64(kChunk))));
        }
        return true;
    }

    bool Next(const char** begin, const char** end)
    {
        if (m_Stream)
            return NextDecoded(begin, end);
        for (;;) {
            char* base = m_Buffer.data();
            const void* feed = std::memchr(base + m_Scanned, '\n', m_End - m_Scanned);
            if (feed) {
                const size_t at = static_cast<size_t>(static_cast<const char*>(feed) - base);
                *begin = base + m_Begin;
                *end = base + at;
                m_Begin = m_Scanned = at + 1;
                return true;
            }
            m_Scanned = m_End;
            if (m_Eof) {
                if (m_Begin < m_End) {
                    *begin = base + m_Begin;
                    *end = base + m_End;
                    m_Begin = m_Scanned = m_End;
                    if (EndsInsideCharacter(*begin, *end)) {
                        m_Line = CompleteCharacters(*begin, *end);
                        *begin = m_Line.constData();
                        *end = m_Line.constData() + m_Line.size();
                    }
                    return true;
                }
                return false;
            }
            if (m_Begin > 0) {
                std::memmove(base, base + m_Begin, m_End - m_Begin);
                m_End -= m_Begin;
                m_Scanned -= m_Begin;
                m_Begin = 0;
            }
            if (m_End == m_Buffer.size())
                m_Buffer.resize(m_Buffer.size() * 2); // one line longer than the buffer
            const qint64 got = m_File->read(m_Buffer.data() + m_End, qint64(m_Buffer.size() - m_End));
            if (got < 0) {
                m_Failed = true;
                return false;
            }
            if (got == 0)
                m_Eof = true;
            m_End += static_cast<size_t>(got);
        }
    }

    bool Failed() const { return m_Failed || (m_Stream && m_Stream->status() == QTextStream::ReadCorruptData); }

private:
    // A file cut off inside a multi-byte character: a text stream keeps the
    // started character waiting for bytes that never come, so it is not part
    // of the last line. (A carriage return after it reaches the stream and
    // breaks the character, which then reads as invalid like any other.)
    static bool EndsInsideCharacter(const char* begin, const char* end)
    {
        if (end == begin || end[-1] == '\r')
            return false;
        for (int k = 0; k < 4 && end != begin; ++k) {
            if (static_cast<unsigned char>(*--end) >= 0x80)
                return true;
        }
        return false;
    }

    static QByteArray CompleteCharacters(const char* begin, const char* end)
    {
        QByteArray line(begin, static_cast<int>(end - begin));
        line.replace('\r', QByteArray());
        QTextDecoder decoder(QTextCodec::codecForName("UTF-8"), QTextCodec::IgnoreHeader);
        return decoder.toUnicode(line).toUtf8();
    }

    bool NextDecoded(const char** begin, const char** end)
    {
        if (m_Stream->atEnd())
            return false;
        QString line = m_Stream->readLine();
        line.remove(QLatin1Char('\r'));
        m_Line = line.toUtf8();
        *begin = m_Line.constData();
        *end = m_Line.constData() + m_Line.size();
        return true;
    }

    QFile* m_File;
    std::unique_ptr<QTextStream> m_Stream;
    QByteArray m_Line;
    std::vector<char> m_Buffer;
    size_t m_Begin = 0;
    size_t m_End = 0;
    size_t m_Scanned = 0;
    bool m_Eof = false;
    bool m_Failed = false;
};

struct DelimitedFileReader::ParseState
{
    qint64 lineNumber = 0;
    qint64 lineCount = 0;
    int fieldCount = 0;     // fixed by the first accepted line
    std::vector<std::vector<double>> columns;
    std::vector<double> row;
    QByteArray delimiter;
    char delimiterByte = 0;
    bool singleByte = false; // one-byte delimiter that no number contains
    bool aborted = false;
    bool tooManyRows = false;
    bool tooManyColumns = false;
    // Which fields of the line being split read as numbers, and which
    // columns of the kept lines held one; watched only until every column has.
    std::vector<unsigned char> fieldIsNumber;
    std::vector<unsigned char> columnHasNumber;
    bool watchNumbers = true;
    QElapsedTimer clock;

    const char* FindDelimiter(const char* p, const char* end) const
    {
        if (delimiter.isEmpty())
            return end;
        if (singleByte || delimiter.size() == 1) {
            const void* at = std::memchr(p, delimiterByte, static_cast<size_t>(end - p));
            return at ? static_cast<const char*>(at) : end;
        }
        const size_t n = static_cast<size_t>(delimiter.size());
        for (const char* q = p; static_cast<size_t>(end - q) >= n; ++q) {
            if (std::memcmp(q, delimiter.constData(), n) == 0)
                return q;
        }
        return end;
    }
};

DelimitedFileReader::DelimitedFileReader(const QString& fileName)
    : m_FileName(fileName)
    , m_Delimiter(QStringLiteral("\t"))
{
}

// A dialog the reader made itself goes with it (the reporter closes it).
DelimitedFileReader::~DelimitedFileReader() = default;

void DelimitedFileReader::SetProgressReporter(ProgressReporter* progress)
{
    m_OwnProgress.reset();
    m_Progress = progress;
}

void DelimitedFileReader::SetDelimiter(const QString& delimiter)
{
    m_Delimiter = delimiter;
}

void DelimitedFileReader::SetStartRow(int row)
{
    m_StartRow = row;
}

void DelimitedFileReader::SetStartColumn(int column)
{
    m_StartColumn = column;
}

DataSet* DelimitedFileReader::GetDataSet()
{
    return m_DataSet.release();
}

std::unique_ptr<DataSet> DelimitedFileReader::TakeDataSet()
{
    return std::move(m_DataSet);
}

QString DelimitedFileReader::TooManyColumnsText()
{
    return QStringLiteral("The first data line holds more than %1 columns, more than can be loaded. Check the "
                          "delimiter, and that every line of the file ends with a line break.")
        .arg(kMaxColumns);
}

QString DelimitedFileReader::CancelledText()
{
    return QStringLiteral("Reading the file was cancelled.");
}

QString DelimitedFileReader::GetDelimiterName(int id)
{
    switch (id) {
    case 0: return QStringLiteral("Tabulated");
    case 1: return QStringLiteral("Comma Seperated (CSV)");
    default: return QString();
    }
}

QString DelimitedFileReader::GetDelimiter(int id)
{
    switch (id) {
    case 0: return QStringLiteral("\t");
    case 1: return QStringLiteral(",");
    default: return QString();
    }
}

bool DelimitedFileReader::OpenSource(LineSource* source)
{
    if (!source->Rewind()) {
        m_ErrorText = QStringLiteral("Can't open file");
        return false;
    }
    return true;
}

bool DelimitedFileReader::StartProgress(const QString& label, qint64 maximum)
{
    if (!m_Progress)
        return true;
    m_Progress->Start(label, maximum);
    return !m_Progress->Cancelled();
}

bool DelimitedFileReader::UpdateProgress(qint64 value)
{
    if (!m_Progress)
        return true;
    m_Progress->Update(value);
    return !m_Progress->Cancelled();
}

void DelimitedFileReader::EndProgress()
{
    if (m_Progress)
        m_Progress->Finish();
}

bool DelimitedFileReader::Cancel()
{
    m_ErrorText = CancelledText();
    m_Cancelled = true;
    m_Warnings.clear();
    EndProgress();
    return false;
}

bool DelimitedFileReader::Read()
{
    m_Cancelled = false;
    m_ErrorText.clear();
    m_Warnings.clear();
    m_DataSet.reset();
    m_ColumnHasNumber.clear();

    if (!QFileInfo::exists(m_FileName)) {
        m_ErrorText = QStringLiteral("File does not exist or is no longer present");
        return false;
    }
    QFile file(m_FileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        m_ErrorText = QStringLiteral("Can't open file");
        return false;
    }
    LineSource source(&file);
    if (!OpenSource(&source))
        return false;

    ParseState state;
    state.clock.start();

    // Count every line, blank or not: the progress range, and an upper bound
    // on the rows so that the columns never have to grow by copying.
    const char* begin = nullptr;
    const char* end = nullptr;
    bool going = StartProgress(QStringLiteral("Initalizing File Reader"), 0);
    while (going && source.Next(&begin, &end)) {
        if ((++state.lineCount & 1023) == 0 && state.clock.elapsed() >= kEventInterval) {
            going = UpdateProgress(0);
            state.clock.restart();
        }
    }
    if (!going)
        return Cancel();
    if (source.Failed() || !OpenSource(&source)) {
        m_ErrorText = QStringLiteral("Can't open file");
        EndProgress();
        return false;
    }
    if (!StartProgress(QStringLiteral("Reading file"), state.lineCount))
        return Cancel();

    for (int i = 0; i < m_StartRow; ++i) {
        if (!source.Next(&begin, &end))
            break;
    }
    state.lineNumber = qMax(0, m_StartRow);

    state.delimiter = m_Delimiter.toUtf8();
    if (state.delimiter.size() == 1) {
        state.delimiterByte = state.delimiter.at(0);
        // A number may not run over the delimiter, so the plain-number fast
        // path needs one that no number contains.
        state.singleByte = !std::strchr("0123456789+-.eE", state.delimiterByte);
    }

    while (source.Next(&begin, &end)) {
        if ((state.lineNumber & 1023) == 0 && state.clock.elapsed() >= kEventInterval) {
            if (!UpdateProgress(state.lineNumber))
                return Cancel();
            state.clock.restart();
        }
        ++state.lineNumber;
        ParseLine(state, begin, end);
        if (state.aborted)
            break;
    }

    if (!state.aborted && source.Failed()) {
        m_ErrorText = QStringLiteral("Can't read file");
        EndProgress();
        return false;
    }
    if (state.tooManyColumns) {
        m_ErrorText = TooManyColumnsText();
        EndProgress();
        return false;
    }
    if (state.tooManyRows) {
        m_ErrorText = QStringLiteral("The file holds more rows than can be loaded.");
        EndProgress();
        return false;
    }
    if (state.aborted) {
        m_ErrorText = QStringLiteral(
            "A large number of attriubte mis-matches have been found. Please check the data is in the correct "
            "format with the same number of columns are present on each row.");
        EndProgress();
        return false;
    }

    m_ColumnHasNumber.assign(state.columnHasNumber.begin(), state.columnHasNumber.end());
    m_ColumnHasNumber.resize(static_cast<size_t>(state.fieldCount), 0);
    auto data = std::make_unique<DataSet>();
    data->AdoptColumns(std::move(state.columns));
    data->SetAttributeCount(state.fieldCount);
    m_DataSet = std::move(data);
    EndProgress();
    return true;
}

void DelimitedFileReader::ParseLine(ParseState& state, const char* begin, const char* end)
{
    while (end != begin && end[-1] == '\r')
        --end;
    if (IsBlank(begin, end))
        return;

    const char* p = begin;
    const int delimiterLength = state.delimiter.size();
    for (int skip = m_StartColumn; skip > 0; --skip) {
        const char* at = state.FindDelimiter(p, end);
        // A line with no field from the start column on has nothing to store.
        if (at == end)
            return;
        p = at + delimiterLength;
    }

    size_t count = 0;
    for (;;) {
        double value;
        const char* fieldEnd;
        bool number = true;
        const char* stop = state.singleByte ? TextNumber::ParsePlain(p, end, &value) : nullptr;
        if (stop && (stop == end || *stop == state.delimiterByte)) {
            fieldEnd = stop;
        } else {
            fieldEnd = state.FindDelimiter(p, end);
            value = FieldValue(p, fieldEnd, &number);
        }
        if (count < state.row.size())
            state.row[count] = value;
        else
            state.row.push_back(value);
        if (state.watchNumbers) {
            if (count < state.fieldIsNumber.size())
                state.fieldIsNumber[count] = number;
            else
                state.fieldIsNumber.push_back(number);
        }
        ++count;
        if (fieldEnd == end || delimiterLength == 0)
            break;
        // The first line may not hold more columns than can be loaded, and
        // a later one is a mismatch as soon as it has more than the first:
        // neither is split further.
        if (state.fieldCount == 0 && count == static_cast<size_t>(kMaxColumns)) {
            state.tooManyColumns = true;
            state.aborted = true;
            return;
        }
        if (state.fieldCount > 0 && count > static_cast<size_t>(state.fieldCount))
            break;
        p = fieldEnd + delimiterLength;
    }

    if (state.fieldCount >= 1 && static_cast<size_t>(state.fieldCount) != count) {
        m_Warnings.append(QLatin1String(kMismatchPrefix) + QString::number(state.lineNumber));
        if (m_Warnings.size() > kMaxMismatches)
            state.aborted = true;
        return;
    }
    if (state.fieldCount == 0) {
        if (count > static_cast<size_t>(INT_MAX)) {
            state.tooManyRows = true;
            state.aborted = true;
            return;
        }
        state.fieldCount = static_cast<int>(count);
        state.columns.resize(count);
        const qint64 remaining = qMax<qint64>(1, state.lineCount - state.lineNumber + 1);
        for (std::vector<double>& column : state.columns) {
            column.reserve(static_cast<size_t>(remaining));
            AdviseHugePages(column.data(), column.capacity() * sizeof(double));
        }
    }
    if (state.columns.front().size() >= static_cast<size_t>(INT_MAX - 1)) {
        state.tooManyRows = true;
        state.aborted = true;
        return;
    }
    for (size_t i = 0; i < count; ++i)
        state.columns[i].push_back(state.row[i]);
    if (state.watchNumbers) {
        state.columnHasNumber.resize(count, 0);
        bool all = true;
        for (size_t i = 0; i < count; ++i) {
            state.columnHasNumber[i] |= state.fieldIsNumber[i];
            all = all && state.columnHasNumber[i];
        }
        state.watchNumbers = !all;
    }
}

QStringList* DelimitedFileReader::ReadColumn(int column)
{
    auto* values = new QStringList();
    m_ErrorText.clear();
    if (!QFileInfo::exists(m_FileName)) {
        m_ErrorText = QStringLiteral("File does not exist or is no longer present");
        return values;
    }
    QFile file(m_FileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        m_ErrorText = QStringLiteral("Can't open file");
        return values;
    }
    LineSource source(&file);
    if (!OpenSource(&source))
        return values;
    ParseState state;
    state.delimiter = m_Delimiter.toUtf8();
    if (state.delimiter.size() == 1)
        state.delimiterByte = state.delimiter.at(0);
    const char* begin = nullptr;
    const char* end = nullptr;
    for (int i = 0; i < m_StartRow; ++i) {
        if (!source.Next(&begin, &end))
            break;
    }
    while (source.Next(&begin, &end)) {
        while (end != begin && end[-1] == '\r')
            --end;
        if (IsBlank(begin, end))
            continue;
        const char* p = begin;
        const char* fieldEnd = state.FindDelimiter(p, end);
        bool present = column >= 0;
        for (int k = 0; present && k < column; ++k) {
            if (fieldEnd == end || state.delimiter.isEmpty()) {
                present = false;
                break;
            }
            p = fieldEnd + state.delimiter.size();
            fieldEnd = state.FindDelimiter(p, end);
        }
        values->append(present ? FieldText(p, fieldEnd) : QString());
    }
    if (source.Failed())
        m_ErrorText = QStringLiteral("Can't read file");
    return values;
}
