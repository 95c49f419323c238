#include "gpsfilereader.h"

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

void GPSFileReader::CloseField(QString* field, bool endsRow)
{
    QString text = *field;
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.mid(1, text.size() - 2);
    text.replace(QLatin1String("\"\""), QLatin1String("\""));
    m_CurrentRow.append(text.toLower());
    field->clear();
    if (endsRow) {
        m_Rows->append(m_CurrentRow);
        m_CurrentRow.clear();
    }
}

bool GPSFileReader::Parse()
{
    if (!QFile::exists(m_FileName)) {
        m_ErrorText = QStringLiteral("Unable to find data file.");
        return false;
    }
    if (!open(QIODevice::ReadOnly)) {
        m_ErrorText = QStringLiteral("Unable to open file");
        return false;
    }
    QString text = QString::fromUtf8(readAll());
    close();
    text.remove(QLatin1Char('\r'));

    m_Rows.reset(new QList<QStringList>());
    m_CurrentRow.clear();
    QString field;
    int quotes = 0; // double quotes in the field so far
    int quoteLine = 0;
    int line = 1;
    for (const QChar c : qAsConst(text)) {
        const bool separator = c == QLatin1Char(',') || c == QLatin1Char('\n');
        if (separator && quotes % 2 == 0) {
            CloseField(&field, c == QLatin1Char('\n'));
            quotes = 0;
        } else {
            if (c == QLatin1Char('"') && quotes++ % 2 == 0)
                quoteLine = line;
            field.append(c);
        }
        if (c == QLatin1Char('\n'))
            ++line;
    }
    if (quotes % 2 != 0) {
        // The open quote swallowed everything after it: say so rather than
        // quietly losing the rest of the file.
        m_ErrorText = QStringLiteral("Unterminated quoted field at the end of the file (opened on line %1).")
                          .arg(quoteLine);
        return false;
    }
    // The last line needs no line end; a last line ending in a comma keeps
    // its empty last field, as it would before a line end.
    if (!text.isEmpty() && (text.back() != QLatin1Char('\n')))
        CloseField(&field, true);
    return true;
}

bool GPSFileReader::Read(int startIndex, int step)
{
    m_ErrorText.clear();
    DropPoints();
    if (step < 1) {
        m_ErrorText = QStringLiteral("Invalid step: the step must be 1 or more.");
        return false;
    }
    if (startIndex < 0) {
        m_ErrorText = QStringLiteral("Invalid start index: the start index must be 0 or more.");
        return false;
    }
    if (!Parse())
        return false;

    auto* points = new QList<QPointF*>();
    const qint64 rows = m_Rows->size();
    for (qint64 i = qint64(startIndex) + 1; i < rows; i += step) {
        const QStringList& row = m_Rows->at(static_cast<int>(i));
        if (row.size() >= 3)
            points->append(new QPointF(row.at(1).toDouble(), row.at(2).toDouble()));
    }
    m_Points = points;
    m_OwnsPoints = true;
    return true;
}
