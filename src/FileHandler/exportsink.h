#ifndef EXPORTSINK_H
#define EXPORTSINK_H

#include "Common/safefilewriter.h"

#include <QByteArray>
#include <QString>

// A text file written as a whole or not at all: the text is gathered in a
// buffer, written through SafeFileWriter and only replaces an existing file
// when every write, the final flush and the commit succeeded. UTF-8, LF line
// ends.
class ExportSink
{
public:
    // Replace::OnPlace: Commit() leaves the whole file beside the target,
    // and Place() replaces the target with it (SafeFileWriter).
    explicit ExportSink(const QString& path, SafeFileWriter::Replace replace = SafeFileWriter::Replace::OnCommit);

    // What the file holds, for the question before it replaces the file the
    // data came from (SafeFileWriter::SetContent).
    void SetContent(const ReplaceGate::Content& content) { m_File.SetContent(content); }
    // False when the file cannot be created ("Unable to open file: " and
    // the reason), or the user kept the data's own file (WasDeclined).
    bool Open();
    bool WasDeclined() const { return m_File.WasDeclined(); }
    ExportSink& operator<<(const QString& text);
    ExportSink& operator<<(const char* text);
    ExportSink& operator<<(char c);
    ExportSink& operator<<(int value);
    ExportSink& operator<<(qint64 value);
    // A value of the data as the shortest text that reads back as the same
    // double (NumberText): nothing for a NaN, so its field stays empty.
    void AppendReal(double value);
    // The same for a field of a line of `fields` fields: a NaN alone on its
    // line is "NA" (NumberText::WriteField).
    void AppendField(double value, int fields);
    // Writes what is left and replaces the file. False, with GetError
    // ("Error writing file: " and the reason), when anything failed; the old
    // file is then left as it was.
    bool Commit();
    // After Commit() with Replace::OnPlace: replaces the target. False, with
    // GetError, when the rename is refused; the target is then as it was.
    bool Place();
    QString GetError() const { return m_Error; }
    QString GetFileName() const { return m_File.GetFileName(); }
    // What the system said, without the text around it.
    QString GetReason() const { return m_File.GetReason(); }

    // A column name as a cell of a names line (CsvCell::Text for the
    // separator), written in quotes where the program's reader would not
    // take it as written bare: a name with a blank at either end (the reader
    // trims bare fields) and one that reads as no word (a number such as
    // "10", a marker of a missing sample such as "NA", a date), which the
    // reader, R and pandas take as a name only in quotes over bare data.
    static QString NameCell(const QString& name, QChar separator = QLatin1Char(','));

private:
    void Flush();

    SafeFileWriter m_File;
    QByteArray m_Buffer;
    QString m_Error;
};

#endif // EXPORTSINK_H
