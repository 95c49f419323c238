#include "gpsfilereader.h"

#include "Common/pickedfile.h"
#include "DataHandler/geodesy.h"
#include "FileHandler/delimitedimport.h"

#include <QTextCodec>
#include <QTextDecoder>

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
        m_ErrorText = check.kind == PickedFile::Kind::kMissing ? QStringLiteral("Unable to find data file.")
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
        m_ErrorText = QStringLiteral("Unterminated quoted field at the end of the file (opened on line %1).")
                          .arg(quoteLine);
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
