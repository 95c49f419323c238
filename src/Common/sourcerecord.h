#ifndef SOURCERECORD_H
#define SOURCERECORD_H

#include <QList>
#include <QString>
#include <QtGlobal>

// A file as a reading found it: which file it is (device and inode, so that
// a link or another spelling of its path is the same file), its size and
// when it was last modified. Of() costs one stat() and follows links; a
// path that names nothing gives a stamp that exists() not.
struct FileStamp
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0; // since the epoch

    static FileStamp Of(const QString& path);
    bool SameFile(const FileStamp& other) const
    {
        return exists && other.exists && device == other.device && inode == other.inode;
    }
    // Same size and modification time: nothing was added to or changed in
    // the file since the other stamp was taken.
    bool SameContent(const FileStamp& other) const
    {
        return SameFile(other) && size == other.size && modifiedNs == other.modifiedNs;
    }
};

// The record a reading of a data file leaves with the data set it made:
// the file (path and stamp, taken before the reading began), the form it
// is written in, and everything the reading did not take into the data,
// each as the sentence a question names it by: lines and tables left out,
// fields read as no number, cut numbers, columns left out, names written
// otherwise, the delimiter and decimal marks, elements of an XML document,
// the time column an XML file holds its row times in.
//
// An item names what a write would lose unless the write holds it
// (`heldBy`): most are held by no write of the program (the data set has
// no place for them); the row times only by a write that writes the rows'
// times, what only an XML data file holds (the columns' types) only by a
// write of one. The form (delimited text or an XML document) is no item: a
// write of the other form names it (ReplaceGate::NotHeld). The
// delimited import and the XML reader fill it (DelimitedImport::Read and
// the page's Finish, FileReader::GetRecord); the data set keeps it
// (DataSet::SetSource) and the write path asks it (ReplaceGate). Plain
// data: copying it copies a few sentences.
struct SourceRecord
{
    enum class Form { Delimited, Xml };
    enum class HeldBy { Nothing, RowTimes, XmlDocument };
    struct Item
    {
        QString text;
        HeldBy heldBy = HeldBy::Nothing;
    };

    QString path;
    FileStamp stamp;
    Form form = Form::Delimited;
    QList<Item> items;

    void Add(const QString& text, HeldBy heldBy = HeldBy::Nothing) { items.append({text, heldBy}); }
    // The record's items in front of the ones already there.
    void Prepend(const QList<Item>& first) { items = first + items; }
};

#endif // SOURCERECORD_H
