#ifndef EXPORTSINK_H
#define EXPORTSINK_H

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// A text file written as a whole or not at all: the text is gathered in a
// buffer, written through QSaveFile and only replaces an existing file when
// every write and the final commit succeeded. UTF-8, LF line ends.
class ExportSink
{
public:
    explicit ExportSink(const QString& path);

    // False when the file cannot be created ("Unable to open file").
    bool Open();
    ExportSink& operator<<(const QString& text);
    ExportSink& operator<<(const char* text);
    ExportSink& operator<<(char c);
    ExportSink& operator<<(int value);
    ExportSink& operator<<(qint64 value);
    // A real in the text stream's default form ('g', six significant digits).
    void AppendReal(double value);
    // Writes what is left and replaces the file. False, with GetError, when
    // anything failed; the old file is then left as it was.
    bool Commit();
    QString GetError() const { return m_Error; }

    // The text a QTextStream writes for a double by default.
    static void FormatReal(double value, QByteArray* out);

private:
    void Flush();

    QSaveFile m_File;
    QByteArray m_Buffer;
    bool m_Failed = false;
    QString m_Error;
};

#endif // EXPORTSINK_H
