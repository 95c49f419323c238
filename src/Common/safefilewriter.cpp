#include "safefilewriter.h"

#include "Common/pickedfile.h"

#include <QDebug>
#include <cerrno>
#include <unistd.h>

namespace {

struct TestFailure
{
    SafeFileWriter::Stage stage = SafeFileWriter::Stage::None;
    QString reason;
};

TestFailure& InjectedFailure()
{
    static TestFailure failure;
    return failure;
}

bool Injected(SafeFileWriter::Stage stage, QString* reason)
{
    const TestFailure& failure = InjectedFailure();
    if (failure.stage != stage)
        return false;
    *reason = failure.reason.isEmpty() ? QStringLiteral("No space left on device") : failure.reason;
    return true;
}

// What fdatasync() says when the file cannot be synced at all, not that
// syncing it failed: a special file (EINVAL), a file system without the call,
// as some FUSE and shared-folder drivers are (EOPNOTSUPP, ENOTSUP, ENOSYS).
// The bytes reached the file all the same; the close check still follows.
bool CannotSyncHere(int error)
{
    return error == EINVAL || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS;
}

} // namespace

qint64 SafeFileWriter::File::writeData(const char* data, qint64 size)
{
    const qint64 written = QSaveFile::writeData(data, size);
    if (written < 0 || written == size)
        return written;
    const qint64 more = QSaveFile::writeData(data + written, size - written);
    return more < 0 ? -1 : written + more;
}

SafeFileWriter::SafeFileWriter(const QString& fileName)
    : m_File(fileName)
{
}

SafeFileWriter::~SafeFileWriter()
{
    if (!m_Committed)
        Cancel();
}

QString SafeFileWriter::ErrorText(const QString& reason)
{
    return QStringLiteral("Error writing file: ") + reason;
}

void SafeFileWriter::SetFailureForTesting(Stage stage, const QString& reason)
{
    InjectedFailure().stage = stage;
    InjectedFailure().reason = reason;
}

bool SafeFileWriter::Open(QIODevice::OpenMode mode)
{
    if (!CheckTarget())
        return false;
    if (!m_File.open(mode | QIODevice::WriteOnly)) {
        Fail(m_File.errorString());
        return false;
    }
    return true;
}

void SafeFileWriter::Fail(const QString& reason)
{
    if (m_Failed)
        return;
    m_Failed = true;
    m_Reason = reason;
    // The device's own text (from a writer here or a stream's): when the
    // flush of Qt's buffer was cut short, that text is "Unknown error" and
    // the rest of the buffer is still there; pushed once more, it brings
    // the system's reason. The file is given up either way.
    if (m_File.isOpen() && reason == m_File.errorString() && !m_File.flush())
        m_Reason = m_File.errorString();
    if (m_Reason.isEmpty())
        m_Reason = QStringLiteral("Unknown error");
    qDebug() << "Not writing" << m_File.fileName() << ":" << m_Reason;
}

bool SafeFileWriter::Write(const char* data, qint64 size)
{
    if (m_Failed)
        return false;
    if (!m_File.isOpen()) {
        Fail(QStringLiteral("The file is not open"));
        return false;
    }
    if (m_File.write(data, size) != size) {
        Fail(m_File.errorString());
        return false;
    }
    return true;
}

void SafeFileWriter::Sync()
{
    // QSaveFile::commit() syncs and closes the file without looking at
    // what either said, and a network file system (NFS, SMB) often reports
    // a full quota or a failed write on the server only there. The file is
    // synced here, and a second descriptor of it closed to hear what close
    // says: such a file system writes back and reports at every close of a
    // descriptor, so the close in commit() has nothing left to fail on.
    const int fd = m_File.handle();
    if (fd < 0)
        return;
    if (::fdatasync(fd) != 0 && !CannotSyncHere(errno)) {
        Fail(qt_error_string(errno));
        return;
    }
    const int copy = ::dup(fd);
    if (copy < 0 || ::close(copy) != 0)
        Fail(qt_error_string(errno));
}

bool SafeFileWriter::CheckTarget()
{
    const PickedFile::Check target = PickedFile::InspectTarget(m_File.fileName());
    if (target.refusal.isEmpty())
        return true;
    Fail(target.refusal);
    return false;
}

void SafeFileWriter::Cancel()
{
    if (!m_File.isOpen())
        return;
    // commit() after cancelWriting() closes and removes the temporary file
    // and leaves the target untouched.
    m_File.cancelWriting();
    m_File.commit();
}

bool SafeFileWriter::Commit()
{
    if (m_Committed)
        return true;
    if (!m_Failed && !m_File.isOpen())
        Fail(QStringLiteral("The file is not open"));
    QString injected;
    if (!m_Failed && (!m_File.flush() || m_File.error() != QFileDevice::NoError))
        Fail(m_File.errorString());
    if (!m_Failed && Injected(Stage::Flush, &injected))
        Fail(injected);
    if (!m_Failed)
        Sync();
    if (!m_Failed && Injected(Stage::Sync, &injected))
        Fail(injected);
    if (!m_Failed && Injected(Stage::Commit, &injected))
        Fail(injected);
    // The rename would replace a node put at the path while the file was
    // written.
    if (!m_Failed)
        CheckTarget();
    if (m_Failed) {
        Cancel();
        return false;
    }
    if (!m_File.commit()) {
        Fail(m_File.errorString());
        return false;
    }
    m_Committed = true;
    return true;
}

bool SafeFileWriter::WriteFile(const QString& fileName, const QByteArray& bytes, QString* reason)
{
    SafeFileWriter file(fileName);
    const bool ok = file.Open() && file.Write(bytes) && file.Commit();
    if (!ok && reason)
        *reason = file.GetReason();
    return ok;
}
