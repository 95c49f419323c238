#ifndef GPSFILEREADER_H
#define GPSFILEREADER_H

#include <QFile>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <memory>

// Reads a comma-separated file of GPS fixes with double-quote quoting (quoted
// fields may hold commas and line breaks, "" stands for one quote) into
// latitude/longitude points: x = field 1, y = field 2 of every step-th row
// after the start row. Field texts are lower-cased.
//
// Every visited line but a blank one gives one point, so each fix keeps the
// place of its line (callers put fix k on a data row by k). A line without
// a fix gives the point (NaN, NaN): a coordinate that is empty, `NA`, `nan`
// or no number, a line of only a time, a position off the globe, and
// exactly 0 N 0 E, which GPS loggers write while they have no fix
// (Geodesy::IsFix). So no position is ever made of a coordinate the file
// did not write, and no point holds half a fix.
//
// The file is read a block at a time and the points made as the rows go by:
// memory stays near the size of the points, whatever the file holds. A field
// (of the first three) longer than kMaxFieldLength characters, or more than
// kMaxFixes points, ends the read with a message.
class GPSFileReader : public QFile
{
public:
    explicit GPSFileReader(const QString& fileName);
    ~GPSFileReader() override;

    // Parses the file and builds the points. False with an error text when
    // the file is missing or unreadable, its first bytes are no text (a
    // picture, an archive, NUL bytes, UTF-16 or UTF-32 text: told as the
    // delimited pages tell it, before anything else is said of the file), a
    // quoted field is still open at the end of the file, the start or step
    // cannot visit rows, the file is past the bounds above, or no visited
    // row holds a fix.
    bool Read(int startIndex, int step);
    // Read from row firstRow itself (0-based: 0 is the first line), then
    // every step-th row: for a file whose first line is a fix, as the
    // import's reading of the file (DelimiterDetector::Propose) decides.
    // Read(s, step) is ReadFromRow(s + 1, step).
    bool ReadFromRow(int firstRow, int step);
    // Points of the last Read that hold no fix.
    int GetNoFixCount() const { return m_NoFixes; }
    // The blank lines among those visited (1-based line numbers, the first
    // kMaxToldLines of them) and how many there were: no line of the
    // track, so no point.
    const QList<qint64>& GetBlankLines() const { return m_BlankLines; }
    qint64 GetBlankLineCount() const { return m_BlankLineCount; }
    static constexpr int kMaxToldLines = 10;
    // The list built by the last successful Read (null before and after a
    // failure). The caller takes over the list and its points.
    QList<QPointF*>* GetPoints();
    QString GetErrorText() const { return m_ErrorText; }

    static constexpr int kMaxFieldLength = 65536;
    static constexpr int kMaxFixes = 20000000;
    static QString FieldTooLongText(qint64 line);
    static QString TooManyFixesText();
    static QString NoFixText();

private:
    bool Parse();
    void CloseField(QString* field, bool endsRow);
    void CloseRow();
    void DropPoints();

    qint64 m_RowCount = 0;   // rows closed so far
    qint64 m_FieldIndex = 0; // fields closed in the current row
    qint64 m_Line = 1;         // the line being read, from 1
    qint64 m_RowFirstLine = 1; // the line on which the current row began
    QList<qint64> m_BlankLines;
    qint64 m_BlankLineCount = 0;
    qint64 m_FirstRow = 1;
    int m_Step = 1;
    int m_NoFixes = 0;
    int m_Fixes = 0;
    bool m_TooManyFixes = false;
    QStringList m_CurrentRow; // its first three fields
    QString m_FileName;
    QString m_ErrorText;
    QList<QPointF*>* m_Points = nullptr;
    bool m_OwnsPoints = false;
};

#endif // GPSFILEREADER_H
