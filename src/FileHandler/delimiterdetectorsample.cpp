#include "delimiterdetector.h"
#include "delimiterdetectorparts.h"

#include "Common/pickedfile.h"
#include "delimitedfilereader.h"
#include "textnumber.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextCodec>
#include <QVector>
#include <algorithm>
#include <cstring>
#include <memory>

using namespace DetectorParts;

namespace {

const qint64 kSampleBytes = 64 * 1024;

// The sample's bounds past the first 64 KB: lines that tell something of
// the columns enough there, and at most so many bytes and lines.
const int kMinSampleLines = 8;

const qint64 kMaxSampleBytes = 16 * 1024 * 1024;

QTextCodec* Codec(const char* name)
{
    return QTextCodec::codecForName(name);
}

// A first line that does not end within the bytes read (`text`, from the
// first kMaxLineBytes of the file): its fields at the delimiter asked for,
// or else at the one it holds most of. Too many fields, or no end within
// the limit, is the sample's fault.
void CheckLongFirstLine(const QString& text, int delimiter, Sample* sample)
{
    const int candidates = delimiter >= 0 ? 1 : DelimiterDetector::kDelimiters - 1; // spaces stand in names
    qint64 most = 0;
    for (int k = 0; k < candidates; ++k) {
        const QChar mark = DelimitedFileReader::GetDelimiter(delimiter >= 0 ? delimiter : k).at(0);
        most = std::max<qint64>(most, text.count(mark));
    }
    sample->fault = most + 1 > DelimitedFileReader::kMaxColumns ? DelimitedLayout::Fault::kTooManyColumns
                                                                : DelimitedLayout::Fault::kLineTooLong;
}

// The bytes of the sample as text: decoded by the byte order mark, as wide
// text without one, as UTF-8, or as Windows-1252 where they are no UTF-8 (a
// character cut off at their end aside); whether they hold what no text
// holds.
struct SampleText
{
    QString text;
    bool binary = false;
};

// The NUL characters an SD-card logger leaves after its last line, at the
// end of a text that reached the file's end, are no text: they go, unless
// the text is nothing else (then no text at all).
void DropTrailingNuls(QString* text)
{
    int size = text->size();
    while (size > 0 && text->at(size - 1).isNull())
        --size;
    if (size > 0)
        text->truncate(size);
}

SampleText DecodeSample(const QByteArray& head, Sample* sample, bool ended)
{
    SampleText decoded;
    const DelimitedFileReader::ByteOrderMark mark = DelimitedFileReader::ByteOrderMarkOf(head.constData(), head.size());
    const char* codec = mark.codec;
    const int skip = mark.length;
    const char* bytes = head.constData() + skip;
    int size = head.size() - skip;
    sample->encoding = DelimitedFileReader::Encoding::kUtf8;
    sample->encodingName = QStringLiteral("UTF-8");
    if (!codec && skip == 0) {
        // Wide text without a mark: its zero bytes are no binary.
        codec = PickedFile::WideTextCodec(bytes, size);
        sample->encoding = DelimitedFileReader::WideEncodingOf(codec);
    }
    sample->codec = QByteArray(codec);
    sample->markLength = skip;
    if (codec) {
        std::unique_ptr<QTextDecoder> decoder(Codec(codec)->makeDecoder(QTextCodec::IgnoreHeader));
        decoded.text = decoder->toUnicode(bytes, size);
        if (ended)
            DropTrailingNuls(&decoded.text);
        sample->encodingName = QString::fromLatin1(codec).left(6);
        // Control characters keep their bytes in UTF-8.
        const QByteArray utf8 = decoded.text.toUtf8();
        decoded.binary = PickedFile::FirstBinaryByte(utf8.constData(), utf8.size()) >= 0;
        return decoded;
    }
    if (ended) {
        int text = size;
        while (text > 0 && bytes[text - 1] == '\0')
            --text;
        if (text > 0)
            size = text;
    }
    decoded.binary = PickedFile::FirstBinaryByte(bytes, size) >= 0;
    // With its size: a NUL byte is a character of the line, as the
    // reader reads it, not the end of the text.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    decoded.text = Codec("UTF-8")->toUnicode(bytes, size, &state);
    // Bytes that are no UTF-8 (a character cut off by the sample's
    // end aside): a spreadsheet on Windows wrote them.
    if (state.invalidChars > 0 && Codec("windows-1252")) {
        decoded.text = Codec("windows-1252")->toUnicode(bytes, size);
        sample->codec = QByteArrayLiteral("windows-1252");
        sample->encoding = DelimitedFileReader::Encoding::kWindows1252;
        sample->encodingName = QStringLiteral("Windows-1252");
    }
    return decoded;
}

// The text's line end: a line feed, or a carriage return where no line
// feed stands.
QChar LineEndOf(const QString& text)
{
    return !text.contains(QLatin1Char('\n')) && text.contains(QLatin1Char('\r')) ? QLatin1Char('\r')
                                                                                 : QLatin1Char('\n');
}

// The whole lines of the text (those a line end closes, all of them where
// the file ended), carriage returns before a line feed gone.
QStringList WholeLines(const QString& text, bool ended)
{
    const QChar end = LineEndOf(text);
    QStringList lines = text.split(end);
    if (!ended || (!text.isEmpty() && text.endsWith(end)))
        lines.removeLast(); // what the last line end leaves, or a line cut off
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

// How many of the lines tell something of the columns (MarkerLine: a run
// of "NA" lines says nothing), up to `enough`; and the number of lines up
// to and with the one that made it enough (all where it was not).
int TellingLines(const QStringList& lines, int enough, int* through)
{
    int telling = 0;
    *through = lines.size();
    for (int i = 0; i < lines.size(); ++i) {
        if (!IsBlank(lines.at(i)) && !MarkerLine(lines.at(i)) && ++telling == enough) {
            *through = i + 1;
            break;
        }
    }
    return telling;
}

// The lines as records: a line whose text in quotes is still open at its end
// (a quote at a field's start, after a tab, comma, semicolon or blank, not
// yet closed by a quote before one or the line's end) goes on with the next,
// as pandas and R write a text with a line break, for at most
// DelimitedFileReader::kMaxRecordLines lines. `first` gets the line each
// record starts on.

bool OpenAtEnd(const QString& line)
{
    auto separator = [](QChar c) {
        return c == QLatin1Char('\t') || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char(' ');
    };
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (!quoted) {
            quoted = c == QLatin1Char('"') && (i == 0 || separator(line.at(i - 1)));
            continue;
        }
        if (c != QLatin1Char('"'))
            continue;
        if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"'))
            ++i;
        else
            quoted = !(i + 1 == line.size() || separator(line.at(i + 1)));
    }
    return quoted;
}

QStringList Records(const QStringList& lines, QVector<int>* first, bool* joined)
{
    QStringList records;
    for (int i = 0; i < lines.size(); ++i) {
        QString record = lines.at(i);
        if (first)
            first->append(i);
        int taken = 1;
        while (OpenAtEnd(record) && i + taken < lines.size() && taken < DelimitedFileReader::kMaxRecordLines) {
            record += QLatin1Char('\n') + lines.at(i + taken);
            ++taken;
        }
        // A quote still open where the record may end no further (a stray
        // quote that never closes) joins nothing: the line stands as it is,
        // and the names and rows after it stay where they are.
        if (OpenAtEnd(record)) {
            record = lines.at(i);
            taken = 1;
        }
        *joined = *joined || taken > 1;
        i += taken - 1;
        records.append(record);
    }
    return records;
}

// Lines of the rest of a file, as many as the decision reads there: some
// spread evenly through it, and its last ones (a footer, a total line).
const int kSpreadLines = 128;

const int kEndLines = 24;

// A line that may name columns over the line after it: its first
// character a letter (after a quote or a byte order mark, as a second file
// joined on writes it), the next line with text starting as a number does.
bool NamesOverNumbers(const QString& line, const QString& next)
{
    auto first = [](const QString& text) {
        for (const QChar c : text) {
            if (!c.isSpace() && c != QLatin1Char('"') && c != QChar(0xFEFF) && c != QLatin1Char('#'))
                return c;
        }
        return QChar();
    };
    const QChar a = first(line);
    const QChar b = first(next);
    return a.isLetter() && (b.isDigit() || b == QLatin1Char('-') || b == QLatin1Char('+') || b == QLatin1Char('.'));
}

// The lines of the rest of a small file the decision reads (`follows`: for
// each, whether it is the line after the one before it): some spread evenly
// through it, its last ones (a footer, a total line), and every line that
// may name columns with the lines after it, so that no block of lines under
// later names is taken without its names line.
const int kNamesRunLines = 8;
const int kMaxNamesRuns = 32;

QStringList Spread(const QStringList& rest, QVector<bool>* follows)
{
    std::vector<int> taken;
    if (rest.size() <= kSpreadLines + kEndLines) {
        for (int i = 0; i < rest.size(); ++i)
            taken.push_back(i);
    } else {
        const int middle = rest.size() - kEndLines;
        for (int k = 0; k < kSpreadLines; ++k)
            taken.push_back(int(qint64(middle) * k / kSpreadLines));
        for (int i = middle; i < rest.size(); ++i)
            taken.push_back(i);
        int runs = 0;
        for (int i = 0; i + 1 < rest.size() && runs < kMaxNamesRuns; ++i) {
            int next = i + 1;
            while (next < rest.size() && IsBlank(rest.at(next)))
                ++next;
            if (next >= rest.size() || !NamesOverNumbers(rest.at(i), rest.at(next)))
                continue;
            ++runs;
            for (int k = i; k < rest.size() && k <= next + kNamesRunLines; ++k)
                taken.push_back(k);
        }
        std::sort(taken.begin(), taken.end());
        taken.erase(std::unique(taken.begin(), taken.end()), taken.end());
    }
    QStringList lines;
    for (size_t k = 0; k < taken.size(); ++k) {
        lines.append(rest.at(taken[k]));
        follows->append(k > 0 && taken[k] == taken[k - 1] + 1);
    }
    return lines;
}

// The whole lines of `bytes` read at a place inside the file (the first is
// cut off there, and unless the file ends there, the last).
QStringList LinesInside(const QByteArray& bytes, bool ended, const Sample& sample)
{
    QString text;
    if (sample.codec.isEmpty())
        text = TextNumber::Decode(bytes.constData(), bytes.constData() + bytes.size());
    else if (QTextCodec* codec = Codec(sample.codec.constData()))
        text = codec->toUnicode(bytes);
    const QChar end =
        sample.lineEnds == DelimitedFileReader::LineEnds::kCarriageReturn ? QLatin1Char('\r') : QLatin1Char('\n');
    if (ended)
        DropTrailingNuls(&text);
    const int first = text.indexOf(end);
    if (first < 0)
        return QStringList();
    bool joined = false;
    return Records(WholeLines(text.mid(first + 1), ended), nullptr, &joined);
}

// Lines taken through a large file past its first `from` bytes: a few from
// each of kWindows places spread evenly, and its last lines.
QStringList SpreadThrough(QFile& file, qint64 from, const Sample& sample, qint64 limit, QVector<bool>* follows)
{
    const int kWindows = 16;
    const qint64 kWindowBytes = 16 * 1024;
    const qint64 size = limit >= 0 ? std::min(limit, file.size()) : file.size();
    // Wide text is read from the start of a character.
    const qint64 unit = sample.codec.startsWith("UTF-32") ? 4 : sample.codec.startsWith("UTF-16") ? 2 : 1;
    QStringList lines;
    for (int w = 0; w <= kWindows; ++w) {
        const bool last = w == kWindows;
        qint64 at = last ? std::max(from, size - kWindowBytes / 2) : from + (size - from) * w / kWindows;
        at -= (at - sample.markLength) % unit;
        if (!file.seek(at))
            break;
        const QByteArray bytes = file.read(last ? size - at : std::min(kWindowBytes, size - at));
        const QStringList inside = LinesInside(bytes, last, sample);
        const QStringList window =
            last ? inside.mid(std::max(0, inside.size() - kEndLines)) : inside.mid(0, kSpreadLines / kWindows);
        for (int k = 0; k < window.size(); ++k)
            follows->append(k > 0);
        lines += window;
    }
    return lines;
}

} // namespace

namespace DetectorParts {

// Where line `line` (counted from 1) of the file at path starts, in bytes,
// for text whose line ends are single bytes (UTF-8, Windows-1252); -1 for
// wide text or a file without so many lines.
qint64 LineStart(const QString& path, qint64 line, const Sample& sample)
{
    if (!sample.codec.isEmpty() || line < 1)
        return -1;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const char end = sample.lineEnds == DelimitedFileReader::LineEnds::kCarriageReturn ? '\r' : '\n';
    qint64 ends = 0;
    qint64 at = 0;
    if (line == 1)
        return 0;
    while (!file.atEnd()) {
        const QByteArray block = file.read(qint64(1) << 20);
        if (block.isEmpty())
            break;
        for (const char *p = block.constData(), *stop = p + block.size();;) {
            const void* found = std::memchr(p, end, size_t(stop - p));
            if (!found)
                break;
            p = static_cast<const char*>(found) + 1;
            if (++ends == line - 1)
                return at + (p - block.constData());
        }
        at += block.size();
    }
    return -1;
}

Sample ReadSample(const QString& path, int delimiter, qint64 limit, qint64 from)
{
    Sample sample;
    QFile file(path);
    PickedFile::Check check;
    if (!PickedFile::Open(file, QIODevice::ReadOnly, &check)) {
        // A missing file is the reader's to name, in its own words.
        if (check.kind != PickedFile::Kind::kMissing) {
            sample.fault = DelimitedLayout::Fault::kNotAFile;
            sample.faultDetail = check.refusal;
        }
        return sample;
    }
    // The first kSampleLines lines that tell something of the columns, read
    // in bytes that double until they hold them: a wide file's names line
    // and first data lines (10,000 columns are far past 64 KB), and the data
    // past a logger's first lines of missing samples. Past kSampleBytes a
    // few such lines do, so that a wide file costs few lines.
    // With a limit only the file's bytes before it are its (the first table's).
    // From a line far down the file where a start row picked by hand says
    // the data start.
    if (from > 0 && !file.seek(from))
        return sample;
    auto read = [&](qint64 bytes) {
        return file.read(limit >= 0 ? std::max<qint64>(0, std::min(bytes, limit - file.pos())) : bytes);
    };
    auto atEnd = [&] { return file.atEnd() || (limit >= 0 && file.pos() >= limit); };
    QByteArray head = read(kSampleBytes);
    SampleText decoded = DecodeSample(head, &sample, atEnd());
    for (;;) {
        const bool ended = atEnd();
        if (ended || decoded.binary || head.size() >= kMaxSampleBytes)
            break;
        const bool lineEnd = decoded.text.contains(QLatin1Char('\n')) || decoded.text.contains(QLatin1Char('\r'));
        if (!lineEnd && head.size() >= DelimiterDetector::kMaxLineBytes)
            break;
        int through = 0;
        const QStringList lines = WholeLines(decoded.text, false);
        const int telling = TellingLines(lines, DelimiterDetector::kSampleLines, &through);
        if (lineEnd
            && (telling >= DelimiterDetector::kSampleLines
                || (telling >= kMinSampleLines && head.size() >= kSampleBytes)
                || lines.size() >= DelimiterDetector::kMaxSampleLines))
            break;
        const QByteArray more = read(head.size());
        if (more.isEmpty())
            break;
        head += more;
        decoded = DecodeSample(head, &sample, atEnd());
    }
    const bool ended = atEnd();
    const QString& text = decoded.text;
    if (decoded.binary) {
        sample.fault = DelimitedLayout::Fault::kNotText;
    } else if (!ended && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        // Delimiters and line ends are ASCII: in UTF-8 or Windows-1252 each
        // byte of one is the character.
        CheckLongFirstLine(text, delimiter, &sample);
    }
    if (LineEndOf(text) == QLatin1Char('\r'))
        sample.lineEnds = DelimitedFileReader::LineEnds::kCarriageReturn;
    QStringList lines = Records(WholeLines(text, ended), &sample.firstLines, &sample.quotedLineBreaks);
    if (lines.isEmpty() && !text.isEmpty())
        lines.append(text); // one line cut off by the sample's end: all there is
    // Past 64 KB a few lines that tell something are enough: a wide file's
    // every line costs its thousands of fields in each reading.
    int through = 0;
    TellingLines(lines, head.size() > kSampleBytes ? kMinSampleLines : DelimiterDetector::kSampleLines, &through);
    through = std::min(through, DelimiterDetector::kMaxSampleLines);
    // The rest of the file decides with the first lines: lines taken through
    // it and at its end.
    QStringList rest;
    if (lines.size() > through) {
        rest = lines.mid(through);
        lines.erase(lines.begin() + through, lines.end());
    }
    sample.lines = lines;
    sample.head = lines.size();
    sample.firstLines.resize(std::min(sample.firstLines.size(), sample.head));
    for (int i = 0; i < sample.head; ++i)
        sample.follows.append(i > 0);
    if (sample.fault == DelimitedLayout::Fault::kNone) {
        QVector<bool> rests;
        sample.lines += ended ? Spread(rest, &rests) : SpreadThrough(file, from + head.size(), sample, limit, &rests);
        // The rest of a small file goes on from its first lines.
        if (ended && !rests.isEmpty() && !rest.isEmpty() && sample.lines.value(sample.head) == rest.first())
            rests[0] = true;
        sample.follows += rests;
    }
    return sample;
}

} // namespace DetectorParts
