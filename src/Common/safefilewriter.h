#ifndef SAFEFILEWRITER_H
#define SAFEFILEWRITER_H

#include "Common/replacegate.h"

#include <QByteArray>
#include <QIODevice>
#include <QSaveFile>
#include <QString>
#include <memory>

// The one way the program writes a file. The bytes go into the temporary
// file of a QSaveFile; Commit() pushes Qt's write buffer out itself, checks
// the device, syncs the file to disk and checks the sync (a file system
// that cannot sync at all is no failure) and a close before
// the temporary file replaces the target, because QSaveFile::commit() on
// its own reports success after its final flush failed (a full disk) and
// ignores what fdatasync() and close() say (a full quota on a network
// folder), and then renames a short file over the old one.
//
// A save replaces whatever stands at the path, so the path is asked first
// what it is (PickedFile::InspectTarget): a folder, named pipe, device,
// socket or link loop, or a link to one, is refused by name before anything
// is written ("\"x\" is a named pipe, not a file."), and asked once more
// before the rename, so that the path keeps what it was. A regular file, a
// link to one (the file the link names is written, the link stays) and a
// new file are written.
//
// Any failure (the file cannot be created, a write, the flush, the sync, the
// rename, or a failure the caller reports with Fail(), such as a stream's status)
// cancels the write: the target is left exactly as it was, GetReason() holds
// what the system said ("No space left on device") and GetError() the text
// the program shows, "Error writing file: " followed by the reason. Once a
// write has failed, later writes are ignored and Commit() returns false. A
// writer destroyed without a successful Commit() leaves the target alone.
// Costs the QSaveFile, its 16 KB buffer and one sync of the file. A file
// given up loses its name at once; the space it took is given back on a
// thread of its own (freeing gigabytes can take the file system a good part
// of a second).
//
// A writer of a large file calls WriteBehind() as it goes: the bytes then
// reach the disk a piece at a time while the rest is written, so no write
// waits behind gigabytes the system holds in its cache, and Commit()'s sync
// finds little left to do.
//
// QSaveFile writes beside the target under the target's name and seven
// bytes more; a name within seven bytes of the file system's limit (255
// bytes) has no such name, and Qt then fails every save over the file with
// "Unknown error". Such a name is written through a finished file of a
// shorter name in the same folder, renamed over the target at the end (the
// permissions of an old file kept, as QSaveFile keeps them).
//
// A write of several files that must replace none until all are written
// (the label exports of a folder) gives each writer Replace::OnPlace:
// Commit() then leaves the whole file, synced and closed, beside its target
// without touching the target, and Place() replaces the target with it. A
// file committed but never placed goes with its writer.
//
// Before anything is written, Open() passes the one gate of a write over
// the file a data set was read from (ReplaceGate::Pass): a writer says what
// its file holds (SetContent, before Open; one that says nothing writes "a
// file of another kind"), the gate names what of that file the write will
// not hold and asks; a No fails the write with WasDeclined(), the file
// untouched. Once the file stands under its name the gate is told
// (ReplaceGate::Replaced).
//
// Tests make the flush, the sync, the commit or the placing fail without a
// full disk through SetFailureForTesting(stage, reason, after); it holds for
// every writer after the first `after` have passed that stage, until it is
// set back to Stage::None.
class SafeFileWriter
{
public:
    enum class Stage { None, Flush, Sync, Commit, Place };
    enum class Replace { OnCommit, OnPlace };

    explicit SafeFileWriter(const QString& fileName, Replace replace = Replace::OnCommit);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // What the file will hold, for the question before it replaces the file
    // a data set came from.
    void SetContent(const ReplaceGate::Content& content) { m_Content = content; }
    // False when the path is refused, the user kept the file the data came
    // from (WasDeclined), or the temporary file cannot be created; the
    // reason is kept.
    bool Open(QIODevice::OpenMode mode = QIODevice::WriteOnly);
    // False (and the write is failed) when not every byte was taken.
    bool Write(const char* data, qint64 size);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
    // For writers that stream into the device (a QTextStream must be flushed
    // and its status reported with Fail before Commit).
    // Null once the write was given up (a failed Commit).
    QIODevice* GetDevice() { return m_File.get(); }
    // Marks the write as failed for the given reason; the first reason wins.
    void Fail(const QString& reason);
    // Starts the bytes written so far on their way to the disk, once they
    // make a piece of kWriteBehindBytes, and waits for the piece started
    // the call before (Linux; elsewhere nothing). With `whole`, the rest
    // is started too and one piece waited for. Returns how many bytes
    // written are not yet known to be on disk (0 after a failure), so that
    // a caller that can stop asks between pieces; a wait takes about what
    // the disk needs for one piece.
    qint64 WriteBehind(bool whole = false);
    static constexpr qint64 kWriteBehindBytes = qint64(4) << 20;
    // Flush, check, then replace the target. True only when the whole file
    // is on disk under its name (with Replace::OnPlace: beside it, until
    // Place()).
    bool Commit();
    // Replaces the target with the file Commit() finished (Replace::OnPlace;
    // for any other writer it says whether Commit() succeeded). False, with
    // the reason, when the rename is refused; the target is then as it was.
    bool Place();

    bool HasFailed() const { return m_Failed; }
    // The write was refused at the gate: the user kept the file.
    bool WasDeclined() const { return m_Declined; }
    QString GetReason() const { return m_Reason; }
    QString GetError() const { return ErrorText(m_Reason); }
    QString GetFileName() const { return m_Target; }

    // "Error writing file: " + reason.
    static QString ErrorText(const QString& reason);
    // Writes `bytes` as the whole file. On failure `reason` (when given)
    // holds the system's reason.
    static bool WriteFile(const QString& fileName, const QByteArray& bytes, QString* reason,
                          const ReplaceGate::Content& content = ReplaceGate::Content());

    static void SetFailureForTesting(Stage stage, const QString& reason = QString(), int after = 0);

private:
    // A write the system takes only in part (a disk that fills up part way)
    // leaves no reason behind, and Qt then says "Unknown error". Asked once
    // more, the system refuses with its own ("No space left on device") or
    // takes the rest: a write cut short is tried once more for the rest.
    class File : public QSaveFile
    {
    public:
        using QSaveFile::QSaveFile;

    protected:
        qint64 writeData(const char* data, qint64 size) override;
    };

    // False, and the write failed with the refusal, when the path is no
    // file to replace.
    bool CheckTarget();
    // Where the bytes go first when they cannot go through QSaveFile's own
    // temporary file (a long name) or must wait for Place(): a new file of
    // a short name beside the target, made here so that no other file is
    // ever replaced by it. False, and the write failed, when it cannot be
    // made.
    bool MakeStage();
    void RemoveStage();
    void Cancel();
    void Sync();

    std::unique_ptr<File> m_File;
    QString m_Target;
    Replace m_Replace;
    // The file the target's links lead to, and the staged file renamed over
    // it; both empty while QSaveFile writes the target itself.
    QString m_RealTarget;
    QString m_Stage;
    bool m_Failed = false;
    bool m_Committed = false;
    bool m_Declined = false;
    ReplaceGate::Content m_Content;
    ReplaceGate::Ticket m_Ticket;
    // WriteBehind: bytes started towards the disk, and bytes known there.
    qint64 m_Started = 0;
    qint64 m_Landed = 0;
    QString m_Reason;
};

#endif // SAFEFILEWRITER_H
