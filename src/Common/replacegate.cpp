/*
 * Keeps a mutex-guarded list of which owner read which file, and decides from it whether a write
 * may replace a target. Pass stamps the target, matches it against the list, gathers what the
 * write would lose and, if need be, puts the question to the installed asker. The matched owners
 * travel in the ticket to Replaced, which must run after the new file is in place, because it
 * stamps that file again to update the records. The name of a declined file waits in a per-thread
 * string until TakeDeclined collects it.
 */
#include "replacegate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <sys/stat.h>

// Uses stat, not lstat, so a symbolic link yields the stamp of the file it leads to. An empty
// path, or one stat fails on, returns the stamp without exists being set.
FileStamp FileStamp::Of(const QString& path)
{
    FileStamp stamp;
    struct stat info = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = quint64(info.st_dev);
    stamp.inode = quint64(info.st_ino);
    stamp.size = qint64(info.st_size);
    // Whole seconds and the nanosecond rest become one number: 2 s and 5 ns give 2000000005.
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + qint64(info.st_mtim.tv_nsec);
    return stamp;
}

namespace ReplaceGate {

namespace {

struct Source
{
    // Serves as an identity only: it is compared, never dereferenced here.
    const void* owner = nullptr;
    SourceRecord record;
    FactsOf facts;
};

// The mutex guards both the list and the asker.
struct Register_
{
    QMutex mutex;
    QList<Source> sources;
    Asker asker;
};

// A function-local static is built on first use, so callers do not depend on the initialisation
// order of other files.
Register_& Sources()
{
    static Register_ sources;
    return sources;
}

thread_local QString t_Declined;

bool OnMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Whether the file at `target` (stamped `now`) is the one `record` was read
// from: the same file on disk, or the same path where another file has
// taken its place since the reading.
bool IsSource(const SourceRecord& record, const QString& target, const FileStamp& now)
{
    if (now.SameFile(record.stamp))
        return true;
    // Catches a file that was replaced by a new one under the same name, which has another inode.
    // canonicalFilePath is empty for a path that does not exist, so the empty test keeps two
    // missing paths from counting as equal.
    const QString canonical = QFileInfo(record.path).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(target).canonicalFilePath();
}

// Comma-separated text holds neither kind of item; row times also survive in a write of another
// form that sets holdsData.
bool Holds(const Content& content, SourceRecord::HeldBy heldBy)
{
    switch (heldBy) {
    case SourceRecord::HeldBy::Nothing: return false;
    case SourceRecord::HeldBy::XmlDocument: return content.form == Content::Form::DataXml;
    case SourceRecord::HeldBy::RowTimes:
        return content.form == Content::Form::DataXml || (content.form == Content::Form::Other && content.holdsData);
    }
    return false;
}

QString ChangedText(const SourceRecord& record, const FileStamp& now)
{
    // A differing size is told first, as both numbers can be shown; with equal sizes only the
    // modification time is left to name.
    if (record.stamp.size != now.size)
        return QStringLiteral("what it gained or changed since it was read (%1 bytes then, %2 bytes now)")
            .arg(record.stamp.size)
            .arg(now.size);
    const QDateTime modified = QDateTime::fromMSecsSinceEpoch(now.modifiedNs / 1000000);
    return QStringLiteral("what changed in it since it was read (modified %1)")
        .arg(modified.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

QString Capitalised(const QString& text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

// The sources `target` is the file of, with what each says.
QList<Source> SourcesOf(const QString& target, const FileStamp& now)
{
    // Returns copies, so the caller can run the facts callback and the asker after the lock is
    // released.
    QList<Source> found;
    Register_& sources = Sources();
    QMutexLocker lock(&sources.mutex);
    for (const Source& source : qAsConst(sources.sources))
        if (IsSource(source.record, target, now))
            found.append(source);
    return found;
}

} // namespace

void SetAsker(Asker asker)
{
    QMutexLocker lock(&Sources().mutex);
    Sources().asker = std::move(asker);
}

void Register(const void* owner, const SourceRecord& record, FactsOf facts)
{
    // Must come before the lock below: Unregister takes the same non-recursive mutex and would
    // deadlock under it. It also keeps an owner from having two records.
    Unregister(owner);
    QMutexLocker lock(&Sources().mutex);
    Sources().sources.append({owner, record, std::move(facts)});
}

void Unregister(const void* owner)
{
    QMutexLocker lock(&Sources().mutex);
    QList<Source>& sources = Sources().sources;
    // Runs backwards so that a removal does not shift entries still to be visited.
    for (int i = sources.size() - 1; i >= 0; --i)
        if (sources.at(i).owner == owner)
            sources.removeAt(i);
}

bool RecordOf(const void* owner, SourceRecord* record)
{
    QMutexLocker lock(&Sources().mutex);
    for (const Source& source : qAsConst(Sources().sources))
        if (source.owner == owner) {
            *record = source.record;
            return true;
        }
    return false;
}

// The order of the checks is the order in which the question lists the items. An empty list means
// nothing is lost.
QStringList NotHeld(const SourceRecord& record, const FileStamp& now, const Content& content, const DataFacts& facts)
{
    QStringList items;
    if (content.form == Content::Form::Other && !content.holdsData)
        items.append(DataText(facts));
    if (now.exists && !now.SameContent(record.stamp))
        items.append(ChangedText(record, now));
    if (record.form == SourceRecord::Form::Delimited && content.form == Content::Form::DataXml)
        items.append(QStringLiteral("its form: delimited text, which the save turns into an XML data file"));
    if (record.form == SourceRecord::Form::Xml && content.form == Content::Form::DataText)
        items.append(QStringLiteral("its form: an XML data file, which the save turns into comma-separated text"));
    for (const SourceRecord::Item& item : record.items)
        if (!Holds(content, item.heldBy))
            items.append(item.text);
    return items;
}

QString Title()
{
    return QStringLiteral("Replace the imported file?");
}

QString QuestionText(const QString& fileName, const Content& content, const QStringList& notHeld)
{
    const QString writer = content.writer.isEmpty() ? QStringLiteral("this write") : content.writer;
    QString text = QStringLiteral("%1 is the file this data came from. ").arg(fileName);
    // The two-argument arg fills both places in one pass, so a percent sign in the writer's name
    // is not taken for a place marker.
    if (content.form == Content::Form::Other)
        text += QStringLiteral("%1 replaces it with %2. ")
                    .arg(Capitalised(writer),
                         content.kind.isEmpty() ? QStringLiteral("a file of another kind") : content.kind);
    if (!notHeld.isEmpty())
        text += QStringLiteral("It holds what %1 will not write: %2. ").arg(writer, notHeld.join(QStringLiteral("; ")));
    return text + QStringLiteral("Replace it all the same?");
}

QString DataText(const DataFacts& facts)
{
    return QStringLiteral("its data (%1 %2 of %3 %4)")
        .arg(facts.rows)
        .arg(facts.rows == 1 ? QStringLiteral("row") : QStringLiteral("rows"))
        .arg(facts.columns)
        .arg(facts.columns == 1 ? QStringLiteral("column") : QStringLiteral("columns"));
}

QString KeptText(const QString& fileName)
{
    return QStringLiteral("nothing was written: %1, the file this data came from, was kept as it was").arg(fileName);
}

QString TakeDeclined()
{
    // The swap leaves the stored name empty, so a second call returns nothing.
    QString declined;
    declined.swap(t_Declined);
    return declined;
}

bool Pass(const QString& target, const Content& content, Ticket* ticket, QString* refusal)
{
    // Cleared first, so that a name left by an earlier refusal is not taken for this write's.
    t_Declined.clear();
    ticket->owners.clear();
    ticket->form = content.form;
    const FileStamp now = FileStamp::Of(target);
    if (!now.exists)
        return true;
    const QList<Source> sources = SourcesOf(target, now);
    if (sources.isEmpty())
        return true;
    for (const Source& source : sources)
        ticket->owners.append(source.owner);
    const Source& source = sources.first();
    // The facts are asked for on the main thread only. Elsewhere zeros stand in, which does no
    // harm: they change the wording of an item, not whether it is listed, and the refusal given
    // there does not show it.
    const QStringList notHeld =
        NotHeld(source.record, now, content, source.facts && OnMainThread() ? source.facts() : DataFacts());
    // A write of another kind of file says so even where it holds all the
    // file held (the data aligned with behaviours over a plain table).
    if (notHeld.isEmpty() && content.form != Content::Form::Other)
        return true;
    // Copied under the lock and called outside it, since an asker that reached back into the
    // register would otherwise deadlock.
    Asker asker;
    {
        QMutexLocker lock(&Sources().mutex);
        asker = Sources().asker;
    }
    // Tested before the thread, so without an asker a write from any thread goes on.
    if (!asker)
        return true;
    const QString fileName = QFileInfo(target).fileName();
    // Leaves t_Declined empty: nobody chose to keep the file, so this refusal is not reported as a
    // choice.
    if (!OnMainThread()) {
        *refusal = QStringLiteral("%1 is the file this data came from, and a write that cannot ask first does not "
                                  "replace it")
                       .arg(fileName);
        return false;
    }
    if (asker(Title(), QuestionText(fileName, content, notHeld)))
        return true;
    t_Declined = fileName;
    *refusal = KeptText(fileName);
    return false;
}

void Replaced(const QString& target, const Ticket& ticket)
{
    if (ticket.owners.isEmpty())
        return;
    const bool data = ticket.form != Content::Form::Other;
    const FileStamp now = FileStamp::Of(target);
    QMutexLocker lock(&Sources().mutex);
    QList<Source>& sources = Sources().sources;
    for (int i = sources.size() - 1; i >= 0; --i) {
        if (!ticket.owners.contains(sources.at(i).owner))
            continue;
        // Applies even where holdsData is set.
        if (!data) {
            sources.removeAt(i);
            continue;
        }
        // The file holds the set now, written in the program's own form.
        SourceRecord& record = sources[i].record;
        // With the fresh stamp, the new form and no items left, a later save in the same form
        // finds nothing to name and is not questioned, unless the file changes in between.
        record.stamp = now;
        record.form = ticket.form == Content::Form::DataXml ? SourceRecord::Form::Xml : SourceRecord::Form::Delimited;
        record.items.clear();
    }
}

} // namespace ReplaceGate
