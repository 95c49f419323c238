#ifndef FILEREADER_H
#define FILEREADER_H

#include <QString>
#include <QStringList>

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
    QString m_FileName;
    DataSet* m_DataSet = nullptr;
    QString m_ErrorText = QStringLiteral("N/A");
};

#endif // FILEREADER_H
