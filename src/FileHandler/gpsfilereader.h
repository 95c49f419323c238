#ifndef GPSFILEREADER_H
#define GPSFILEREADER_H

#include <QFile>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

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
// ReadFixes is the one reading of a fix file that every road of the program
// takes ("GPS Import", "Path Correction"): the first data line is the one
// the import pages' proposal gives the file (DelimiterDetector::Propose at
// the comma), so a first line of numbers is a fix and a title above the
// names line is no fix; where the proposal takes a line of the data's kind
// (its time, as the data's lines hold one: "0,nofix,nofix") for the names,
// it is a line of the track. Where every line holds a time of one kind
// (seconds, a clock time, a date and time) rising by a common interval,
// each fix takes the place its time gives it, and a time the file has no
// line for is a place without a fix, counted (GetMissingTimes); elsewhere
// fixes keep their line order. Every line left out is named
// (GetLeftOutText).
//
// The file is read a block at a time and the points made as the rows go by:
// memory stays near the size of the points, whatever the file holds. A field
// (of the first three) longer than kMaxFieldLength characters, or more than
// kMaxFixes points, ends the read with a message.
struct DelimitedLayout;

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
    // The one reading of a fix file (see above): the places firstFix,
    // firstFix + step, ... of the track from its first data line on (line
    // k of the track at place k, or where its time puts it), each a point
    // (NaN where its line holds no fix or the file has no line for its
    // time). False, with an error text, as Read.
    bool ReadFixes(int firstFix, int step);
    // Of the last ReadFixes: the 0-based line of the file its track starts
    // on; whether the fixes were placed by their times, and the interval
    // of those times in seconds (0 otherwise); the places read that the
    // file has no line for, and the 1-based line after which the first of
    // them falls (0 for none).
    int GetFirstDataRow() const { return m_FirstRow; }
    bool PlacedByTime() const { return m_Interval > 0.0; }
    double GetInterval() const { return m_Interval; }
    qint64 GetMissingTimes() const { return m_MissingTimes; }
    qint64 GetFirstMissingAfterLine() const { return m_FirstMissingAfter; }
    // The lines the last ReadFixes left out, by number, for a message: the
    // lines above the track (a title, the names line, told with their text)
    // and the blank lines among the fixes ("left out line 1 (the names line
    // "time,lat,long")"); empty when it left out none.
    QString GetLeftOutText() const { return m_LeftOutText; }
    // What the last ReadFixes says of the places without a line, for a
    // message ("the file has no line for 1 time of its fixes (they come
    // every 1 s; the first after line 4): its place holds no fix"); empty
    // when there is none.
    QString GetMissingTimesText() const;
    // The first line of the track in a file of fixes as the import pages'
    // proposal reads it (0-based): its first data line, or a line above it
    // that the proposal took for the names but holds a time of the data
    // lines' kind in its first field ("0,nofix,nofix"). Every road that
    // reads a fix file starts there, the wizard's GPS page too.
    static int FirstFixLine(const DelimitedLayout& layout);
    // The time a fix line's first field holds, in seconds (a number, a
    // clock time "hh:mm:ss.s", or a date and time "yyyy-MM-dd hh:mm:ss" or
    // ISO 8601), with its kind (0 none, 1 a number, 2 a clock time, 3 a
    // date and time); NaN and kind 0 for any other text.
    static double FixTime(const QString& field, int* kind);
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
    int FirstDataRow();
    void PlaceByTime(int firstFix, int step);
    void CloseField(QString* field, bool endsRow);
    void CloseRow();
    void DropPoints();

    qint64 m_RowCount = 0;     // rows closed so far
    qint64 m_FieldIndex = 0;   // fields closed in the current row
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
    // Of every line of the track (ReadFixes): its time and its line.
    bool m_KeepTimes = false;
    std::vector<double> m_Times;
    std::vector<int> m_TimeKinds;
    std::vector<qint64> m_PointLines;
    double m_Interval = 0.0;
    int m_TimeKind = 0;
    qint64 m_MissingTimes = 0;
    qint64 m_FirstMissingAfter = 0;
    QString m_LeftOutText;
    QStringList m_HeadLines; // the lines above the track, as told
    qint64 m_HeadLineCount = 0;
};

#endif // GPSFILEREADER_H
