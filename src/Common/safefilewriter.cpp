#include "safefilewriter.h"

#include "Common/pickedfile.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

struct TestFailure
{
    SafeFileWriter::Stage stage = SafeFileWriter::Stage::None;
    QString reason;
    int after = 0;
};

TestFailure& InjectedFailure()
{
    static TestFailure failure;
    return failure;
}

bool Injected(SafeFileWriter::Stage stage, QString* reason)
{
    TestFailure& failure = InjectedFailure();
    if (failure.stage != stage)
        return false;
    if (failure.after > 0) {
        --failure.after;
        return false;
    }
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

// What QSaveFile adds to the target's name for its temporary file
// (".XXXXXX"), and what a staged file adds to its stem.
constexpr int kTemporarySuffix = 7;

// The longest file name, in bytes, that the folder's file system takes.
int NameMax(const QString& folder)
{
    const long max = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return max > 0 ? static_cast<int>(std::min<long>(max, 4096)) : 255;
}

// The file the path's symbolic links lead to, followed as QSaveFile follows
// them (a link to nothing: the file it names); the path itself when they
// lead round in a loop.
QString LinkedFile(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

bool TooLongForTemporary(const QString& path)
{
    const QFileInfo info(path);
    return QFile::encodeName(info.fileName()).size() + kTemporarySuffix > NameMax(info.absolutePath());
}

// The name cut, between characters, to at most `bytes` bytes.
QString Shortened(QString name, int bytes)
{
    while (!name.isEmpty() && QFile::encodeName(name).size() > bytes) {
        name.chop(1);
        if (!name.isEmpty() && QChar(name.back()).isHighSurrogate())
            name.chop(1);
    }
    return name;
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

SafeFileWriter::SafeFileWriter(const QString& fileName, Replace replace)
    : m_File(std::make_unique<File>(fileName))
    , m_Target(fileName)
    , m_Replace(replace)
{
}

SafeFileWriter::~SafeFileWriter()
{
    if (!m_Committed)
        Cancel();
    RemoveStage();
}

QString SafeFileWriter::ErrorText(const QString& reason)
{
    return QStringLiteral("Error writing file: ") + reason;
}

void SafeFileWriter::SetFailureForTesting(Stage stage, const QString& reason, int after)
{
    InjectedFailure().stage = stage;
    InjectedFailure().reason = reason;
    InjectedFailure().after = after;
}

bool SafeFileWriter::Open(QIODevice::OpenMode mode)
{
    if (!CheckTarget())
        return false;
    QString refusal;
    if (!ReplaceGate::Pass(m_Target, m_Content, &m_Ticket, &refusal)) {
        m_Declined = true;
        Fail(refusal);
        return false;
    }
    const QString real = LinkedFile(m_Target);
    if (m_Replace == Replace::OnPlace || TooLongForTemporary(real)) {
        m_RealTarget = real;
        if (!MakeStage())
            return false;
    }
    if (!m_File->open(mode | QIODevice::WriteOnly)) {
        Fail(m_File->errorString());
        RemoveStage();
        return false;
    }
    return true;
}

bool SafeFileWriter::MakeStage()
{
    const QFileInfo real(m_RealTarget);
    // QSaveFile refuses to replace a file the user may not write; so does
    // the rename of a staged file, which would not ask.
    if (real.exists() && !real.isWritable()) {
        Fail(QStringLiteral("Existing file %1 is not writable").arg(m_RealTarget));
        return false;
    }
    struct stat old = {};
    const bool keepMode = ::stat(QFile::encodeName(m_RealTarget).constData(), &old) == 0;
    const QString folder = real.absolutePath();
    // Room for the letters added here, and for QSaveFile's own temporary
    // file beside the staged one.
    const QString stem = Shortened(real.fileName(), NameMax(folder) - 2 * kTemporarySuffix);
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 16; ++attempt) {
        QString path = folder + QLatin1Char('/') + stem + QLatin1Char('.');
        for (int i = 0; i < kTemporarySuffix - 1; ++i)
            path += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof(kLetters) - 1))]);
        // Made here, never there before: the rename of QSaveFile's file
        // onto it replaces nothing of anyone's.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            Fail(qt_error_string(errno));
            return false;
        }
        // QSaveFile gives its file the permissions of the file it replaces.
        if (keepMode)
            ::fchmod(fd, old.st_mode & 07777);
        ::close(fd);
        m_Stage = path;
        m_File->setFileName(path);
        return true;
    }
    Fail(qt_error_string(EEXIST));
    return false;
}

void SafeFileWriter::RemoveStage()
{
    if (m_Stage.isEmpty())
        return;
    ::unlink(QFile::encodeName(m_Stage).constData());
    m_Stage.clear();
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
    if (m_File && m_File->isOpen() && reason == m_File->errorString() && !m_File->flush())
        m_Reason = m_File->errorString();
    if (m_Reason.isEmpty())
        m_Reason = QStringLiteral("Unknown error");
    qDebug() << "Not writing" << m_Target << ":" << m_Reason;
}

bool SafeFileWriter::Write(const char* data, qint64 size)
{
    if (m_Failed)
        return false;
    if (!m_File || !m_File->isOpen()) {
        Fail(QStringLiteral("The file is not open"));
        return false;
    }
    if (m_File->write(data, size) != size) {
        Fail(m_File->errorString());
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
    const int fd = m_File->handle();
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
    const PickedFile::Check target = PickedFile::InspectTarget(m_File->fileName());
    if (target.refusal.isEmpty())
        return true;
    Fail(target.refusal);
    return false;
}

qint64 SafeFileWriter::WriteBehind(bool whole)
{
    if (m_Failed || !m_File || !m_File->isOpen())
        return 0;
#ifdef __linux__
    if (!m_File->flush()) {
        Fail(m_File->errorString());
        return 0;
    }
    const int fd = m_File->handle();
    const qint64 written = m_File->pos();
    if (fd < 0)
        return 0;
    // A file the system cannot write back this way is synced whole by
    // Commit() as before.
    const auto range = [this, fd](qint64 from, qint64 to, unsigned int flags) {
        if (from >= to || ::sync_file_range(fd, from, to - from, flags) == 0 || CannotSyncHere(errno)
            || errno == ESPIPE)
            return true;
        Fail(qt_error_string(errno));
        return false;
    };
    const unsigned int wait = SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
    if (whole) {
        if (!range(m_Started, written, SYNC_FILE_RANGE_WRITE))
            return 0;
        m_Started = qMax(m_Started, written);
        const qint64 landed = qMin(m_Started, m_Landed + kWriteBehindBytes);
        if (!range(m_Landed, landed, wait))
            return 0;
        m_Landed = landed;
    } else if (written - m_Started >= kWriteBehindBytes) {
        if (!range(m_Landed, m_Started, wait) || !range(m_Started, written, SYNC_FILE_RANGE_WRITE))
            return 0;
        m_Landed = m_Started;
        m_Started = written;
    }
    return qMax<qint64>(0, written - m_Landed);
#else
    Q_UNUSED(whole);
    return 0;
#endif
}

void SafeFileWriter::Cancel()
{
    // The temporary file goes with the QSaveFile, which leaves the target
    // untouched (commit() after cancelWriting() would first sync what was
    // written, a long wait for nothing). The file is held open past that,
    // so its name goes at once and the last close, which frees its space
    // (up to a second for gigabytes), is made on a thread of its own.
    if (m_File && m_File->isOpen()) {
        const int keep = m_File->handle() >= 0 ? ::fcntl(m_File->handle(), F_DUPFD_CLOEXEC, 0) : -1;
        m_File.reset();
        if (keep >= 0) {
            try {
                std::thread([keep]() { ::close(keep); }).detach();
            } catch (const std::system_error&) {
                ::close(keep);
            }
        }
    }
    RemoveStage();
}

bool SafeFileWriter::Commit()
{
    if (m_Committed)
        return !m_Failed;
    if (!m_Failed && (!m_File || !m_File->isOpen()))
        Fail(QStringLiteral("The file is not open"));
    QString injected;
    if (!m_Failed && (!m_File->flush() || m_File->error() != QFileDevice::NoError))
        Fail(m_File->errorString());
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
    if (!m_File->commit()) {
        Fail(m_File->errorString());
        RemoveStage();
        return false;
    }
    m_Committed = true;
    return m_Replace == Replace::OnPlace || Place();
}

bool SafeFileWriter::Place()
{
    if (m_Failed)
        return false;
    if (!m_Committed) {
        Fail(QStringLiteral("The file is not written"));
        return false;
    }
    if (m_Stage.isEmpty()) {
        ReplaceGate::Replaced(m_Target, m_Ticket);
        return true;
    }
    QString injected;
    if (Injected(Stage::Place, &injected))
        Fail(injected);
    if (!m_Failed)
        CheckTarget();
    if (!m_Failed
        && ::rename(QFile::encodeName(m_Stage).constData(), QFile::encodeName(m_RealTarget).constData()) != 0)
        Fail(qt_error_string(errno));
    if (m_Failed) {
        RemoveStage();
        return false;
    }
    m_Stage.clear();
    ReplaceGate::Replaced(m_Target, m_Ticket);
    return true;
}

bool SafeFileWriter::WriteFile(const QString& fileName, const QByteArray& bytes, QString* reason,
                               const ReplaceGate::Content& content)
{
    SafeFileWriter file(fileName);
    file.SetContent(content);
    const bool ok = file.Open() && file.Write(bytes) && file.Commit();
    if (!ok && reason)
        *reason = file.GetReason();
    return ok;
}
