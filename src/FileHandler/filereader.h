#ifndef FILEREADER_H
#define FILEREADER_H

#include "Common/sourcerecord.h"
#include "FileHandler/delimitedfilereader.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

class DataSet;
class QXmlStreamReader;

// Reads a data set stored as a small XML document: the text of the elements
// "attributenames" and "attributetypes" (comma-separated, the last of each
// counts) and one "item" element per row (comma-separated values), wherever
// they stand. A type entry "Time" marks the column that holds each row's
// time text.
//
// A field of an item that reads as no number (an empty field, as the
// program writes a missing sample; a word; "inf", "nan") is no value.
//
// The reading keeps its record (GetRecord, SourceRecord): the file's stamp
// before the read, and what of the document the data set does not hold:
// elements besides the names, types and items (a "tag", a
// "samplingrate", the root's own name), comments and attributes, fields
// that read as no number (a word, "ERR", "1e400"), by column with their
// count and first line (GetMissingFields, as the delimited import tells
// them), names the set keeps otherwise, type texts the program does not
// know, the column types and the time column of the rows' times.
//
// The stream reader resolves no external entities. A failed read leaves no
// data set; the error text says why ("Failed to load file", "Error parsing
// file" (with the cause for a file that is no text), "Error extracting
// data", the last with the reason when the document's parts do not fit
// together).
class FileReader
{
public:
    explicit FileReader(const QString& fileName);
    ~FileReader();

    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool ReadFile();
    // The set of the last successful read, or null; the caller takes it.
    DataSet* GetDataSet();
    QString GetErrorText() const { return m_ErrorText; }

    // After a successful read: the reading's record, the names as the file
    // writes them (the time column's left out), and each column's fields
    // that read as no number.
    SourceRecord GetRecord() const { return m_Record; }
    QStringList GetFileNames() const { return m_FileNames; }
    const std::vector<DelimitedFileReader::DigitFields>& GetMissingFields() const { return m_MissingFields; }

    bool ExtractData(QXmlStreamReader& reader);
    bool constructDataSet(QStringList* names, QStringList& types, QStringList& rows);

    // Whether a path names an XML data file (by its suffix): what a save
    // under it writes.
    static bool IsXmlFile(const QString& path);
    // Whether the file holds an XML document (its first markup, after any
    // byte order mark and blanks), whatever its name: what Open reads it
    // as. A file that cannot be looked at, or that holds no text, is taken
    // by its name, so the road that reads it says why.
    static bool HoldsXml(const QString& path);

private:
    // Elements, comments and attributes of the document that the set does
    // not hold, as the record names them.
    struct Extras
    {
        QString root;
        QStringList elements; // with text of their own, in the order first met
        QList<QPair<QString, bool>> open; // elements open, and whether they held text
        QHash<QString, int> counts;
        int comments = 0;
        QStringList attributes;
    };
    void NoteExtra(QXmlStreamReader& reader, Extras* extras) const;
    void RecordExtras(const Extras& extras);
    void RecordColumns(const QStringList& types, int timePos, const QString& timeName);
    void RecordMissing(const QStringList& names);

    QString m_FileName;
    SourceRecord m_Record;
    QStringList m_FileNames;
    std::vector<DelimitedFileReader::DigitFields> m_MissingFields;
    std::vector<qint64> m_ItemLines;
    DataSet* m_DataSet = nullptr;
    QString m_ErrorText = QStringLiteral("N/A");
};

#endif // FILEREADER_H
