#include "gpsfilereader.h"

#include "Common/pickedfile.h"
#include "DataHandler/geodesy.h"
#include "FileHandler/delimitedimport.h"
#include "FileHandler/delimiterdetector.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTextCodec>
#include <QTextDecoder>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Bytes decoded per read: the file is never whole in memory.
const int kBlockBytes = 64 * 1024;

// A coordinate as the file wrote it: the whole field as one number, else
// none (NaN). An empty field, `na` or a word is no coordinate, never 0.
double GpsCoordinate(const QStringList& row, int field)
{
    if (row.size() <= field)
        return std::numeric_limits<double>::quiet_NaN();
    bool ok = false;
    const double value = row.at(field).toDouble(&ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

// Whether the first bytes of a file are none that a text of this reader
// holds: bytes no text holds, or text of two or four bytes a character.
bool GpsNoText(const char* bytes, qint64 size)
{
    return PickedFile::FirstBinaryByte(bytes, size) >= 0 || PickedFile::WideTextCodec(bytes, size) != nullptr;
}
// A GPS fix file is comma-separated (the reader splits at commas only).
constexpr int kGpsCommaDelimiter = 1;

// The fields of one line of the proposal's sample at its delimiter, cut
// outside double quotes (between blanks, at each run of them), the quotes
// around a field taken off.
QStringList SampleFields(const QString& line, const DelimitedLayout& layout)
{
    const QString delimiter = DelimitedFileReader::GetDelimiter(layout.delimiter);
    const bool blanks = delimiter == QLatin1String(" ") && layout.blankRuns;
    const QString text = blanks ? line.simplified() : line;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (!quoted && !delimiter.isEmpty() && c == delimiter.at(0)) {
            fields.append(field);
            field.clear();
        } else {
            field.append(c);
        }
    }
    fields.append(field);
    for (QString& f : fields) {
        f = f.trimmed();
        if (f.size() >= 2 && f.startsWith(QLatin1Char('"')) && f.endsWith(QLatin1Char('"')))
            f = f.mid(1, f.size() - 2);
    }
    return fields;
}

// The median of the rises between neighbouring times (0 when none rises).
double MedianRise(const std::vector<double>& times)
{
    std::vector<double> rises;
    for (size_t i = 1; i < times.size(); ++i) {
        if (times[i] > times[i - 1])
            rises.push_back(times[i] - times[i - 1]);
    }
    if (rises.empty())
        return 0.0;
    // The lower median: of two rises, where one spans a gap, the other.
    const size_t middle = (rises.size() - 1) / 2;
    std::nth_element(rises.begin(), rises.begin() + middle, rises.end());
    return rises[middle];
}

} // namespace

GPSFileReader::GPSFileReader(const QString& fileName)
    : QFile(fileName)
    , m_FileName(fileName)
{
}

GPSFileReader::~GPSFileReader()
{
    DropPoints();
}

void GPSFileReader::DropPoints()
{
    if (m_OwnsPoints && m_Points) {
        qDeleteAll(*m_Points);
        delete m_Points;
    }
    m_Points = nullptr;
    m_OwnsPoints = false;
}

QList<QPointF*>* GPSFileReader::GetPoints()
{
    m_OwnsPoints = false;
    return m_Points;
}

QString GPSFileReader::FieldTooLongText(qint64 line)
{
    return QStringLiteral("Line %1 holds a field of more than %2 characters, more than a GPS fix can hold. Check "
                          "that the file is a comma-separated file of GPS fixes and that its quotes are closed.")
        .arg(line)
        .arg(kMaxFieldLength);
}

QString GPSFileReader::TooManyFixesText()
{
    return QStringLiteral("The file holds more than %1 GPS fixes, more than can be loaded.").arg(kMaxFixes);
}

QString GPSFileReader::NoFixText()
{
    return QStringLiteral("The file holds no GPS fix: no row after the start row has a latitude and a longitude "
                          "(the second and third comma-separated fields).");
}

void GPSFileReader::CloseField(QString* field, bool endsRow)
{
    // Only the first three fields are ever used; the rest are not kept, so
    // that a line of millions of fields costs nothing.
    if (m_FieldIndex < 3) {
        QString& text = *field;
        if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))) {
            text.chop(1);
            text.remove(0, 1);
        }
        text.replace(QLatin1String("\"\""), QLatin1String("\""));
        m_CurrentRow.append(text.toLower());
    }
    ++m_FieldIndex;
    field->clear();
    if (endsRow)
        CloseRow();
}

void GPSFileReader::CloseRow()
{
    const qint64 row = m_RowCount++;
    const qint64 first = m_FirstRow;
    const qint64 rowLine = m_RowFirstLine;
    m_RowFirstLine = m_Line + 1; // a row ends at a line feed or the end
    // A blank line is no line of the track; any other keeps its place, with
    // its fix or none.
    const bool blank = m_FieldIndex == 1 && m_CurrentRow.at(0).trimmed().isEmpty();
    const bool visited = row >= first && (row - first) % m_Step == 0;
    if (visited && blank) {
        if (m_BlankLines.size() < kMaxToldLines)
            m_BlankLines.append(rowLine);
        ++m_BlankLineCount;
    }
    if (visited && !blank && m_KeepTimes) {
        int kind = 0;
        m_Times.push_back(FixTime(m_CurrentRow.value(0), &kind));
        m_TimeKinds.push_back(kind);
        m_PointLines.push_back(rowLine);
    }
    if (visited && !blank) {
        if (m_Points->size() >= kMaxFixes) {
            m_TooManyFixes = true;
        } else {
            double latitude = GpsCoordinate(m_CurrentRow, 1);
            double longitude = GpsCoordinate(m_CurrentRow, 2);
            if (Geodesy::IsFix(latitude, longitude)) {
                ++m_Fixes;
            } else {
                latitude = longitude = std::numeric_limits<double>::quiet_NaN();
                ++m_NoFixes;
            }
            m_Points->append(new QPointF(latitude, longitude));
        }
    }
    m_CurrentRow.clear();
    m_FieldIndex = 0;
}

bool GPSFileReader::Parse()
{
    PickedFile::Check check;
    if (!PickedFile::Open(*this, QIODevice::ReadOnly, &check)) {
        m_ErrorText = check.kind == PickedFile::Kind::kMissing
                          ? QStringLiteral("Unable to find data file.")
                          : QStringLiteral("Unable to open file: ") + check.refusal;
        return false;
    }

    m_RowCount = 0;
    m_FieldIndex = 0;
    m_Line = 1;
    m_RowFirstLine = 1;
    m_BlankLines.clear();
    m_BlankLineCount = 0;
    m_Fixes = 0;
    m_NoFixes = 0;
    m_TooManyFixes = false;
    m_CurrentRow.clear();
    std::unique_ptr<QTextDecoder> decoder(QTextCodec::codecForName("UTF-8")->makeDecoder());
    QString field;
    int quotes = 0; // double quotes in the field so far
    qint64 quoteLine = 0;
    QChar last; // the last character that was not a carriage return
    QByteArray bytes(kBlockBytes, Qt::Uninitialized);
    bool atEnd = false;
    bool firstBlock = true;
    while (!atEnd) {
        const qint64 got = read(bytes.data(), kBlockBytes);
        if (got < 0) {
            m_ErrorText = QStringLiteral("Unable to read file: ") + errorString();
            close();
            return false;
        }
        // Pictures, archives and wide text are refused as no text before
        // their bytes could read as an open quote or an endless field.
        if (firstBlock && GpsNoText(bytes.constData(), got)) {
            m_ErrorText = DelimitedImport::NotTextText();
            close();
            return false;
        }
        firstBlock = false;
        atEnd = got == 0;
        QString text = decoder->toUnicode(bytes.constData(), atEnd ? 0 : static_cast<int>(got));
        // Bytes of a character the file never finishes read as one
        // replacement character, as a decode of the whole file would.
        if (atEnd && decoder->needsMoreData())
            text = QString(QChar::ReplacementCharacter);
        for (const QChar c : qAsConst(text)) {
            if (c == QLatin1Char('\r'))
                continue;
            last = c;
            const bool separator = c == QLatin1Char(',') || c == QLatin1Char('\n');
            if (separator && quotes % 2 == 0) {
                CloseField(&field, c == QLatin1Char('\n'));
                quotes = 0;
            } else {
                if (c == QLatin1Char('"') && quotes++ % 2 == 0)
                    quoteLine = m_Line;
                // Fields past the third only count their quotes.
                if (m_FieldIndex < 3) {
                    if (field.size() >= kMaxFieldLength) {
                        m_ErrorText = FieldTooLongText(quotes % 2 != 0 ? quoteLine : m_Line);
                        close();
                        return false;
                    }
                    field.append(c);
                }
            }
            if (c == QLatin1Char('\n'))
                ++m_Line;
            if (m_TooManyFixes) {
                m_ErrorText = TooManyFixesText();
                close();
                return false;
            }
        }
    }
    close();
    if (quotes % 2 != 0) {
        // The open quote swallowed everything after it: say so rather than
        // quietly losing the rest of the file.
        m_ErrorText =
            QStringLiteral("Unterminated quoted field at the end of the file (opened on line %1).").arg(quoteLine);
        return false;
    }
    // The last line needs no line end; a last line ending in a comma keeps
    // its empty last field, as it would before a line end.
    if (!last.isNull() && last != QLatin1Char('\n'))
        CloseField(&field, true);
    if (m_TooManyFixes) {
        m_ErrorText = TooManyFixesText();
        return false;
    }
    return true;
}

bool GPSFileReader::Read(int startIndex, int step)
{
    if (startIndex < 0) {
        DropPoints();
        m_ErrorText = QStringLiteral("Invalid start index: the start index must be 0 or more.");
        return false;
    }
    return ReadFromRow(startIndex + 1, step);
}

bool GPSFileReader::ReadFromRow(int firstRow, int step)
{
    m_ErrorText.clear();
    DropPoints();
    m_Fixes = 0;
    m_NoFixes = 0;
    if (step < 1) {
        m_ErrorText = QStringLiteral("Invalid step: the step must be 1 or more.");
        return false;
    }
    if (firstRow < 0) {
        m_ErrorText = QStringLiteral("Invalid first row: the first row must be 0 or more.");
        return false;
    }
    m_FirstRow = firstRow;
    m_Step = step;
    // Points are made as the rows go by, so the rows themselves are never
    // all held at once.
    m_Points = new QList<QPointF*>();
    m_OwnsPoints = true;
    bool ok = Parse();
    if (ok && m_Fixes == 0) {
        // An answer of no points would pass for a read of an empty track.
        m_ErrorText = NoFixText();
        ok = false;
    }
    if (!ok)
        DropPoints();
    return ok;
}

double GPSFileReader::FixTime(const QString& field, int* kind)
{
    *kind = 0;
    const QString text = field.trimmed().toUpper();
    if (text.isEmpty())
        return std::numeric_limits<double>::quiet_NaN();
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (ok && std::isfinite(number)) {
        *kind = 1;
        return number;
    }
    static const QRegularExpression clock(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}(?:\\.\\d+)?))?$"));
    const QRegularExpressionMatch time = clock.match(text);
    if (time.hasMatch()) {
        *kind = 2;
        return time.captured(1).toInt() * 3600.0 + time.captured(2).toInt() * 60.0 + time.captured(3).toDouble();
    }
    // A date and time: ISO 8601, or with a blank between the two.
    QString iso = text;
    static const QRegularExpression blank(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}) +"));
    iso.replace(blank, QStringLiteral("\\1T"));
    QDateTime at = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!at.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    // Without a zone the clock is taken as it reads, never moved by the
    // local summer time.
    if (at.timeSpec() == Qt::LocalTime)
        at.setTimeSpec(Qt::UTC);
    *kind = 3;
    return double(at.toMSecsSinceEpoch()) / 1000.0;
}

int GPSFileReader::FirstFixLine(const DelimitedLayout& layout)
{
    const bool decided = layout.fault == DelimitedLayout::Fault::kNone && layout.numbers;
    int first = decided ? layout.startRow : 1;
    // A line the proposal took for the names that holds a time as the data
    // lines do ("0,nofix,nofix": a logger's line before its first fix) is
    // a line of the track, as a data line is whatever marker stands in it.
    int kind = 0;
    if (decided && first < layout.sampleHead)
        FixTime(SampleFields(layout.sample.at(first), layout).value(0), &kind);
    while (kind != 0 && first > 0 && first - 1 < layout.sampleHead) {
        const QStringList fields = SampleFields(layout.sample.at(first - 1), layout);
        int above = 0;
        FixTime(fields.value(0), &above);
        if (fields.size() > std::max(layout.fields, 3) || above != kind)
            break;
        --first;
    }
    return first;
}

int GPSFileReader::FirstDataRow()
{
    // The import pages' reading of the file: its first data line.
    const DelimitedLayout layout = DelimiterDetector::Propose(m_FileName, kGpsCommaDelimiter);
    const bool decided = layout.fault == DelimitedLayout::Fault::kNone && layout.numbers;
    const int first = FirstFixLine(layout);
    // The lines above it, named for the message: the names line is the
    // proposal's where it stands above the track, else the last line above.
    int names = layout.headerLine >= 0 && layout.headerLine < first ? layout.headerLine : first - 1;
    while (names >= 0 && names < layout.sampleHead && layout.sample.at(names).trimmed().isEmpty())
        --names;
    m_HeadLines.clear();
    for (int i = 0; i < first && m_HeadLines.size() < kMaxToldLines; ++i) {
        const QString text = i < layout.sampleHead ? layout.sample.at(i).trimmed() : QString();
        if (i < layout.sampleHead && text.isEmpty()) {
            m_HeadLines.append(QStringLiteral("line %1 (blank)").arg(i + 1));
            continue;
        }
        const QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("...") : text;
        const QString what = !decided     ? QStringLiteral("taken as the names line")
                             : i == names ? QStringLiteral("the names line")
                                          : QStringLiteral("above the names and fixes");
        m_HeadLines.append(shown.isEmpty() ? QStringLiteral("line %1 (%2)").arg(i + 1).arg(what)
                                           : QStringLiteral("line %1 (%2 \"%3\")").arg(i + 1).arg(what, shown));
    }
    m_HeadLineCount = first;
    return first;
}

void GPSFileReader::PlaceByTime(int firstFix, int step)
{
    const qint64 n = m_Points->size();
    std::vector<qint64> place(static_cast<size_t>(n));
    for (qint64 i = 0; i < n; ++i)
        place[size_t(i)] = i;
    // Times of one kind on every line, a clock's day carried over midnight.
    bool timed =
        n >= 2 && m_TimeKinds.size() == size_t(n) && m_TimeKinds.front() != 0
        && std::all_of(m_TimeKinds.begin(), m_TimeKinds.end(), [this](int k) { return k == m_TimeKinds.front(); });
    std::vector<double> times = m_Times;
    for (size_t i = 1; timed && m_TimeKinds.front() == 2 && i < times.size(); ++i) {
        while (times[i] < times[i - 1] - 43200.0)
            times[i] += 86400.0;
    }
    const double interval = timed ? MedianRise(times) : 0.0;
    timed = timed && interval > 0.0;
    for (qint64 i = 0; timed && i < n; ++i) {
        const double at = (times[size_t(i)] - times.front()) / interval;
        const double nearest = std::round(at);
        // Every line on a place of its own, near it, and not past the
        // places a file could hold.
        timed = std::fabs(at - nearest) <= 0.25 && nearest < double(kMaxFixes)
                && (i == 0 || qint64(nearest) > place[size_t(i - 1)]);
        place[size_t(i)] = timed ? qint64(nearest) : i;
    }
    if (!timed) {
        for (qint64 i = 0; i < n; ++i)
            place[size_t(i)] = i;
    }
    m_Interval = timed ? interval : 0.0;
    m_TimeKind = timed ? m_TimeKinds.front() : 0;
    auto* selected = new QList<QPointF*>();
    std::vector<bool> taken(size_t(n), false);
    const qint64 last = n > 0 ? place.back() : -1;
    size_t i = 0;
    m_Fixes = 0;
    m_NoFixes = 0;
    for (qint64 at = firstFix; at <= last; at += step) {
        while (i < size_t(n) && place[i] < at)
            ++i;
        if (i < size_t(n) && place[i] == at) {
            QPointF* point = m_Points->at(int(i));
            taken[i] = true;
            selected->append(point);
            ++(std::isnan(point->x()) ? m_NoFixes : m_Fixes);
            continue;
        }
        // A time the file has no line for: its place holds no fix.
        selected->append(
            new QPointF(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()));
        if (m_MissingTimes++ == 0)
            m_FirstMissingAfter = i > 0 ? m_PointLines[i - 1] : 0;
    }
    for (qint64 k = 0; k < n; ++k) {
        if (!taken[size_t(k)])
            delete m_Points->at(int(k));
    }
    delete m_Points;
    m_Points = selected;
}

bool GPSFileReader::ReadFixes(int firstFix, int step)
{
    m_ErrorText.clear();
    m_LeftOutText.clear();
    DropPoints();
    m_Fixes = 0;
    m_NoFixes = 0;
    m_Interval = 0.0;
    m_MissingTimes = 0;
    m_FirstMissingAfter = 0;
    if (step < 1) {
        m_ErrorText = QStringLiteral("Invalid step: the step must be 1 or more.");
        return false;
    }
    if (firstFix < 0) {
        m_ErrorText = QStringLiteral("Invalid start index: the start index must be 0 or more.");
        return false;
    }
    m_FirstRow = FirstDataRow();
    m_Step = 1;
    m_Times.clear();
    m_TimeKinds.clear();
    m_PointLines.clear();
    m_KeepTimes = true;
    m_Points = new QList<QPointF*>();
    m_OwnsPoints = true;
    bool ok = Parse();
    m_KeepTimes = false;
    if (ok)
        PlaceByTime(firstFix, step);
    if (ok && m_Fixes == 0) {
        m_ErrorText = NoFixText();
        ok = false;
    }
    if (!ok) {
        DropPoints();
        return false;
    }
    QStringList lines = m_HeadLines;
    for (qint64 line : qAsConst(m_BlankLines)) {
        if (lines.size() >= kMaxToldLines)
            break;
        lines.append(QStringLiteral("line %1 (blank)").arg(line));
    }
    if (!lines.isEmpty()) {
        const qint64 all = m_HeadLineCount + m_BlankLineCount;
        m_LeftOutText = QStringLiteral("left out ") + lines.join(QStringLiteral(", "));
        if (all > lines.size())
            m_LeftOutText += QStringLiteral(" and %1 more").arg(all - lines.size());
    }
    return true;
}

QString GPSFileReader::GetMissingTimesText() const
{
    if (m_MissingTimes == 0)
        return QString();
    const QString times =
        m_MissingTimes == 1 ? QStringLiteral("1 time") : QStringLiteral("%1 times").arg(m_MissingTimes);
    const QString where = m_FirstMissingAfter > 0 ? QStringLiteral("the first after line %1").arg(m_FirstMissingAfter)
                                                  : QStringLiteral("the first before its first line");
    // Times that are plain numbers have no unit the file tells.
    const QString interval = QString::number(m_Interval, 'g', 6) + (m_TimeKind == 1 ? QString() : QStringLiteral(" s"));
    return QStringLiteral("the file has no line for %1 of its fixes (they come every %2; %3): %4 no fix")
        .arg(times, interval, where,
             m_MissingTimes == 1 ? QStringLiteral("its place holds") : QStringLiteral("their places hold"));
}
