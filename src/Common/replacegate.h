#ifndef REPLACEGATE_H
#define REPLACEGATE_H

#include "Common/sourcerecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The one gate before a write replaces a file a data set was read from.
// Every file the program writes goes through SafeFileWriter, and
// SafeFileWriter::Open passes here before a byte is written, so every
// writer, one added later too, asks the same question in the same words.
//
// The data sets register the file they came from with the reading's
// record (Register, by DataSet::SetSource; a set deleted unregisters).
// Pass() finds whether the target is one of those files (the same file on
// disk: path, link, hard link or another spelling) and names what of it
// the write will not hold: what the file gained or changed since it was
// read, the data itself where the write is of another kind, and the
// record's items the write does not hold. With nothing to name it lets the
// write go on; otherwise it asks through the asker the program installed
// at start-up (SetAsker: the widget side's question, "Replace the imported
// file?", No the default). No refuses the write: nothing is written, the
// file stays byte for byte as it was, and TakeDeclined() says which file
// was kept, so that the window that asked for the write tells it as a
// choice, not as a failure. A program without an asker (a tool with no
// window) writes as asked; a write from another thread than the program's
// main thread, which could not ask, is refused when there is anything to
// name.
//
// After the write replaced the file (Replaced, from SafeFileWriter once
// the file stands under its name): a write of the data (Save Data File)
// leaves a file that holds the set, so the record becomes that file's,
// with nothing left out; a write of another kind leaves no file the data
// came from, and the set's record is let go.
//
// Thread-safe: the register is guarded; the asker and the sets' counts are
// called on the main thread only. Costs a stat() of the target per write
// while any set is registered.
namespace ReplaceGate {

// What a write puts in the file it writes. A writer that says nothing is
// a write of another kind of file.
struct Content
{
    enum class Form { Other, DataText, DataXml };
    Form form = Form::Other;
    // Who writes, as the user asked for it ("Save Data File", "Export
    // Project", "the KML export").
    QString writer;
    // What a write of another form puts in its place ("a KML track file").
    QString kind;
    // A write of another form that holds every value of the data and the
    // rows' times (the data aligned with behaviours).
    bool holdsData = false;
};

// A write of another kind of file, named as the user knows it.
inline Content OtherKind(const QString& writer, const QString& kind, bool holdsData = false)
{
    Content content;
    content.writer = writer;
    content.kind = kind;
    content.holdsData = holdsData;
    return content;
}

// What the question says of a data set's values.
struct DataFacts
{
    int rows = 0;
    int columns = 0;
};

using Asker = std::function<bool(const QString& title, const QString& text)>;
using FactsOf = std::function<DataFacts()>;

void SetAsker(Asker asker);

void Register(const void* owner, const SourceRecord& record, FactsOf facts);
void Unregister(const void* owner);
// The record `owner` registered, as it now stands; false where there is
// none (never set, or let go after another file took its place).
bool RecordOf(const void* owner, SourceRecord* record);

// What one Pass found, for Replaced after the write: the sets whose file
// the write replaces.
struct Ticket
{
    QList<const void*> owners;
    Content::Form form = Content::Form::Other;
};

// True to go on writing `target`. False when the user kept the file (No),
// or the write cannot ask; `refusal` then says so.
bool Pass(const QString& target, const Content& content, Ticket* ticket, QString* refusal);
// The write of a Pass stands under its name now.
void Replaced(const QString& target, const Ticket& ticket);

// The items a write of `content` does not hold of a file recorded as
// `record` whose stamp is now `now`, for a set of `facts`.
QStringList NotHeld(const SourceRecord& record, const FileStamp& now, const Content& content, const DataFacts& facts);
QString Title();
QString QuestionText(const QString& fileName, const Content& content, const QStringList& notHeld);
// "its data (20 rows of 2 columns)".
QString DataText(const DataFacts& facts);
// What a refused write says: nothing was written, the file was kept.
QString KeptText(const QString& fileName);
// The file the last No of this thread kept, once; empty when none since.
QString TakeDeclined();

} // namespace ReplaceGate

#endif // REPLACEGATE_H
