// Saves that fail part way (a flush, a sync or a commit refused, a full
// disk, a write cut short) keep the old file, say why, and leave the work
// marked unsaved; every writer the user reaches goes the same way.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/safefilewriter.h"
#include "CutHandler/cutfilewriter.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/compassmatrix.h"
#include "FileHandler/kmltrackwriter.h"
#include "GUI/DataProcessor/pathcorrectiondialog.h"
#include "GUI/behaviorclassstatisticswidget.h"
#include "GUI/classwidget.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/mainwindow.h"
#include "LabelHandler/labelcollection.h"
#include "LabelHandler/labelfilewriter.h"
#include "TemporalLens/Widgets/studysvgexport.h"
#include "TemporalLens/chartleafdocument.h"
#include "TemporalLens/rangestatistics.h"
#include "testmain.h"
#include "testsupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QByteArray kOldContent = "the file as it was before\n";
// With the project suffix, so Export Project writes to the name it is given.
const QString kTarget = QStringLiteral("target.fcr");

// What the user saw after one save.
struct SaveOutcome
{
    bool ok = false;
    QString message;     // the report shown, or the writer's error text
    int flagBefore = -1; // the unsaved-work flag the save would clear; -1: none
    int flagAfter = -1;
    bool shown = false; // the message is what the user was shown
};

// A window with data, a derived column and one labelled segment: both
// unsaved-work flags set.
std::unique_ptr<MainWindow> WindowWithWork()
{
    auto w = std::make_unique<MainWindow>();
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 40; ++i)
        rows.push_back({0.1 * i, 1.0 - 0.05 * i, 1.0});
    w->SetDataSet(TestSupport::MakeDataSet({"Acc_X", "Acc_Y", "Acc_Z"}, rows));
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        dialog->findChild<QComboBox*>()->setCurrentIndex(0);
        dialog->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)->setText("dx");
        return int(QDialog::Accepted);
    });
    w->processAttribute(3); // Derivative
    w->GetLabeledDataTab()->AddGroup("rest");
    std::unique_ptr<QMimeData> mime(CuttableLinePlotWidget::CreateSegmentMimeData(0));
    w->GetLabeledDataTab()->GetClassWidget(0)->DropSegment(mime.get(), w.get());
    return w;
}

SaveOutcome Reported(bool ok)
{
    SaveOutcome outcome;
    outcome.ok = ok && ErrorReporter::Shown().isEmpty();
    outcome.message = ErrorReporter::Last().second;
    outcome.shown = true;
    return outcome;
}

SaveOutcome Returned(bool ok, const QString& error)
{
    SaveOutcome outcome;
    outcome.ok = ok;
    outcome.message = error;
    return outcome;
}

using Writer = std::function<SaveOutcome(const QString& path)>;

// Every writer by the name of what the user does; each writes `path`.
const std::map<QString, Writer>& Writers()
{
    static const std::map<QString, Writer> writers = {
        {"Save Data File",
         [](const QString& path) {
             auto w = WindowWithWork();
             SaveOutcome outcome;
             outcome.flagBefore = w->HasUnsavedColumns();
             ModalSeam::PushAnswer(path);
             ModalSeam::ClearAsked();
             w->saveDataFile();
             outcome.flagAfter = w->HasUnsavedColumns();
             outcome.ok = ErrorReporter::Shown().isEmpty();
             outcome.message = ErrorReporter::Last().second;
             outcome.shown = true;
             // "File exported successfully" is shown only after a real save.
             for (const ModalSeam::Asked& asked : ModalSeam::AskedQuestions())
                 if (asked.kind == ModalSeam::Kind::Information && !outcome.ok)
                     outcome.message += " (and a success box)";
             return outcome;
         }},
        {"Export Project",
         [](const QString& path) {
             auto w = WindowWithWork();
             SaveOutcome outcome;
             outcome.flagBefore = w->HasUnsavedSegments();
             ModalSeam::PushAnswer(path);
             w->exportProject();
             outcome.flagAfter = w->HasUnsavedSegments();
             outcome.ok = ErrorReporter::Shown().isEmpty();
             outcome.message = ErrorReporter::Last().second;
             outcome.shown = true;
             return outcome;
         }},
        {"label tab export",
         [](const QString& path) {
             auto w = WindowWithWork();
             LabelFileWriter writer(path);
             writer.SetDataSet(w->GetDataSet());
             const bool ok = writer.WriteBehaviorLabel(w->GetLabelCollection()->GetBehaviorLabel(0));
             return Returned(ok, writer.GetError());
         }},
        {"label summary",
         [](const QString& path) {
             auto w = WindowWithWork();
             LabelFileWriter writer(path);
             writer.SetDataSet(w->GetDataSet());
             const bool ok = writer.WriteSummary(w->GetLabelCollection(), 0);
             return Returned(ok, writer.GetError());
         }},
        {"data with behaviours",
         [](const QString& path) {
             auto w = WindowWithWork();
             LabelFileWriter writer(path);
             writer.SetDataSet(w->GetDataSet());
             const bool ok = writer.WriteDataWithBehaviors(w->GetLabelCollection());
             return Returned(ok, writer.GetError());
         }},
        {"cut list",
         [](const QString& path) {
             auto w = WindowWithWork();
             CutFileWriter writer(path);
             writer.SetDataSet(w->GetDataSet());
             const bool ok = writer.WriteCutList(w->GetCutCollection());
             return Returned(ok, writer.GetError());
         }},
        {"segments side by side",
         [](const QString& path) {
             auto w = WindowWithWork();
             QString error;
             const bool ok = BehaviorClassStatisticsWidget::WriteSideBySide(
                 path, w->GetDataSet(), w->GetLabelCollection()->GetBehaviorLabel(0), 0, &error);
             return Returned(ok, error);
         }},
        {"KML track",
         [](const QString& path) {
             QString error;
             const bool ok = KmlTrackWriter::Write(path, {51.5, 51.6}, {-3.2, -3.1}, 1, error);
             return Returned(ok, error);
         }},
        {"compass matrix",
         [](const QString& path) {
             QString error;
             const bool ok = CompassMatrixFile::Write(path, CompassMatrix(), &error);
             return Returned(ok, error);
         }},
        {"compass values",
         [](const QString& path) {
             const double x[2] = {1, 2}, y[2] = {3, 4}, z[2] = {5, 6};
             QString error;
             const bool ok = CompassMatrixFile::WriteValues(path, x, y, z, 2, &error);
             return Returned(ok, error);
         }},
        {"Chartleaf",
         [](const QString& path) {
             ChartleafStack root;
             root.width = 800;
             root.height = 200;
             root.toIndex = 40;
             QString error;
             const bool ok = ChartleafDocument::Write(path, root, error);
             return Returned(ok, error);
         }},
        {"SVG drawing",
         [](const QString& path) {
             const bool ok = StudySvgExport::Write(nullptr, path, QSize(80, 40), QRect(0, 0, 80, 40),
                                                   [](QPainter& p) { p.drawLine(0, 0, 80, 40); });
             return Reported(ok);
         }},
        {"path correction CSV",
         [](const QString& path) {
             auto w = WindowWithWork();
             PathCorrectionDialog dialog(w->GetDataSet());
             ModalSeam::PushAnswer(path);
             dialog.exportPaths();
             return Reported(true);
         }},
        {"range CSV",
         [](const QString& path) {
             auto w = WindowWithWork();
             QString error;
             const bool ok = RangeStatistics::ExportCsv(path, w->GetDataSet(), 0, 40, error);
             return Returned(ok, error);
         }},
    };
    return writers;
}

// Fills the file system of `folder` to the last byte.
void FillUp(const QString& folder)
{
    QFile filler(folder + "/filler");
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {}
    const QByteArray byte(1, 'x');
    while (filler.write(byte) == 1) {}
}

// Lets no file grow beyond `bytes` while it lives. The room a disk has left
// comes in pages, more than any of these files needs, so a disk cannot be
// filled to end part way through one of them; a size limit cuts a write
// short at any byte, as a disk that fills during the write does: the
// system takes what fits and refuses the rest on the next write.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_Signal = std::signal(SIGXFSZ, SIG_IGN); // the refusal as an error, not a signal
        getrlimit(RLIMIT_FSIZE, &m_Old);
        rlimit limit = m_Old;
        limit.rlim_cur = bytes;
        m_Set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_Signal);
    }
    bool IsSet() const { return m_Set; }

private:
    rlimit m_Old = {};
    void (*m_Signal)(int) = SIG_DFL;
    bool m_Set = false;
};

// Set when this program runs with tests/support/failingcalls.cpp preloaded:
// makes the system's fdatasync() or close() fail for the files of a folder,
// with the error given.
using FailCalls = void (*)(const char* call, const char* folder, int error);
FailCalls FailingCalls()
{
    return reinterpret_cast<FailCalls>(dlsym(RTLD_DEFAULT, "KelvoraFailCallsForTesting"));
}

// Makes `path` a node of the kind named, as a user's disk may hold it
// (never a real device: as root, a save would replace /dev/full itself).
// A link's target lies beside it under another name.
bool MakeTarget(const QString& kind, const QString& path)
{
    const QString other = QFileInfo(path).dir().filePath(kind.contains("file") ? "real.fcr" : "node");
    const QString node = kind.startsWith("link to") ? other : path;
    bool made = false;
    if (kind.endsWith("named pipe")) {
        made = ::mkfifo(QFile::encodeName(node).constData(), 0600) == 0;
    } else if (kind.endsWith("folder")) {
        made = QDir().mkdir(node);
    } else if (kind.endsWith("file")) {
        made = !TestSupport::WriteFile(node, kOldContent).isEmpty();
    } else if (kind == "socket") {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray local = QFile::encodeName(node);
        if (fd >= 0 && size_t(local.size()) < sizeof(address.sun_path)) {
            std::memcpy(address.sun_path, local.constData(), size_t(local.size()));
            made = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        }
        if (fd >= 0)
            ::close(fd);
    }
    return made && (node == path || QFile::link(node, path));
}

// What stands at a path: its own kind and, for a link, where it leads and
// the kind of what is there.
QString NodeAt(const QString& path)
{
    const auto kindOf = [](mode_t mode) {
        return S_ISFIFO(mode)   ? "pipe"
               : S_ISDIR(mode)  ? "folder"
               : S_ISSOCK(mode) ? "socket"
               : S_ISREG(mode)  ? "file"
               : S_ISLNK(mode)  ? "link"
                                : "other";
    };
    struct stat own;
    const QByteArray local = QFile::encodeName(path);
    if (::lstat(local.constData(), &own) != 0)
        return "nothing";
    QString node = kindOf(own.st_mode);
    struct stat named;
    if (S_ISLNK(own.st_mode))
        node += " to " + QFile::symLinkTarget(path) + ", a "
                + (::stat(local.constData(), &named) == 0 ? kindOf(named.st_mode) : "nothing");
    return node;
}

} // namespace

class TestSaveFailures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void writesWhenNothingFails_data();
    void writesWhenNothingFails();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void diskFillingPartWaySaysWhy_data();
    void diskFillingPartWaySaysWhy();
    void systemRefusingSyncOrCloseIsSeen();
    void targetThatIsNoFileIsRefused_data();
    void targetThatIsNoFileIsRefused();
    void longNameSavesOverItself_data();
    void longNameSavesOverItself();

private:
    std::unique_ptr<QTemporaryDir> m_Dir;
    QTemporaryDir m_MountPoint;
    bool m_Mounted = false;
};

void TestSaveFailures::initTestCase()
{
    // A real small disk where the machine lets the test mount one.
    QProcess mount;
    mount.start("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", m_MountPoint.path()});
    m_Mounted = mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
}

void TestSaveFailures::cleanupTestCase()
{
    if (m_Mounted)
        QProcess::execute("umount", {m_MountPoint.path()});
}

void TestSaveFailures::init()
{
    m_Dir = std::make_unique<QTemporaryDir>();
    QDir::setCurrent(m_Dir->path());
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
}

void TestSaveFailures::cleanup()
{
    SafeFileWriter::SetFailureForTesting(SafeFileWriter::Stage::None);
    if (m_Mounted)
        for (const QString& name : QDir(m_MountPoint.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(m_MountPoint.path() + "/" + name);
}

// A file system that cannot sync at all (some FUSE and shared-folder
// drivers answer fdatasync() so) has not failed: the bytes are in the file,
// and the close check and the rename still decide. Those rows need the
// system's fdatasync() to answer so: only in the run of this program with a
// library preloaded that makes it (started by systemRefusingSyncOrCloseIsSeen).
void TestSaveFailures::writesWhenNothingFails_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<int>("syncError"); // what the system's fdatasync() says; 0: nothing
    for (const auto& entry : Writers()) {
        const QString& name = entry.first;
        QTest::newRow(qPrintable(name)) << name << 0;
        if (FailingCalls()) {
            QTest::newRow(qPrintable(name + ", sync not supported")) << name << int(EOPNOTSUPP);
            QTest::newRow(qPrintable(name + ", no sync call")) << name << int(ENOSYS);
        }
    }
    if (FailingCalls()) {
        // ENOTSUP is EOPNOTSUPP on Linux, not everywhere; EINVAL: a file
        // that cannot be synced.
        QTest::newRow("Save Data File, sync not supported (ENOTSUP)") << "Save Data File" << int(ENOTSUP);
        QTest::newRow("Save Data File, file cannot be synced") << "Save Data File" << int(EINVAL);
    }
}

void TestSaveFailures::writesWhenNothingFails()
{
    QFETCH(QString, writer);
    QFETCH(int, syncError);
    const QString path = TestSupport::WriteFile(m_Dir->filePath(kTarget), kOldContent);
    SaveOutcome outcome;
    if (syncError) {
        const FailCalls failCalls = FailingCalls();
        failCalls("fdatasync", qPrintable(QFileInfo(m_Dir->path()).canonicalFilePath()), syncError);
        outcome = Writers().at(writer)(path);
        failCalls(nullptr, nullptr, 0);
    } else {
        outcome = Writers().at(writer)(path);
    }
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    const QByteArray written = TestSupport::ReadFile(path);
    QVERIFY(!written.isEmpty());
    QVERIFY(written != kOldContent);
    if (outcome.flagBefore != -1) {
        QCOMPARE(outcome.flagBefore, 1);
        QCOMPARE(outcome.flagAfter, 0);
    }
}

void TestSaveFailures::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("medium");
    QTest::addColumn<QString>("reason");
    for (const auto& entry : Writers()) {
        const QString& name = entry.first;
        QTest::newRow(qPrintable(name + ", flush fails")) << name << "flush"
                                                          << "No space left on device";
        // A network folder (NFS, SMB) often reports a full quota only when
        // the file is synced or closed.
        QTest::newRow(qPrintable(name + ", sync fails")) << name << "sync"
                                                         << "Disk quota exceeded";
        QTest::newRow(qPrintable(name + ", commit fails")) << name << "commit"
                                                           << "Input/output error";
        // The system's own fdatasync() and close() refuse: only in the run
        // of this program with a library preloaded that makes them fail
        // (started by systemRefusingSyncOrCloseIsSeen).
        if (FailingCalls()) {
            QTest::newRow(qPrintable(name + ", system refuses sync")) << name << "fdatasync"
                                                                      << "Input/output error";
            QTest::newRow(qPrintable(name + ", system refuses close")) << name << "close"
                                                                       << "Input/output error";
        }
        // Four bytes fit, the rest is refused: not "Unknown error".
        QTest::newRow(qPrintable(name + ", write cut short")) << name << "cut short"
                                                              << "File too large";
        QTest::newRow(qPrintable(name + ", full disk")) << name << "full disk"
                                                        << "No space left on device";
    }
}

void TestSaveFailures::failedSaveKeepsTheOldFile()
{
    QFETCH(QString, writer);
    QFETCH(QString, medium);
    QFETCH(QString, reason);
    QString folder = m_Dir->path();
    if (medium == "full disk") {
        if (!m_Mounted)
            QSKIP("no small tmpfs could be mounted here (needs root and mount rights)");
        folder = m_MountPoint.path();
    }
    const QString path = TestSupport::WriteFile(folder + "/" + kTarget, kOldContent);
    if (medium == "flush")
        SafeFileWriter::SetFailureForTesting(SafeFileWriter::Stage::Flush, reason);
    else if (medium == "sync")
        SafeFileWriter::SetFailureForTesting(SafeFileWriter::Stage::Sync, reason);
    else if (medium == "commit")
        SafeFileWriter::SetFailureForTesting(SafeFileWriter::Stage::Commit, reason);
    else if (medium == "full disk")
        FillUp(folder);

    SaveOutcome outcome;
    if (medium == "cut short") {
        const FileSizeLimit limit(4);
        QVERIFY(limit.IsSet());
        outcome = Writers().at(writer)(path);
    } else if (medium == "fdatasync" || medium == "close") {
        const FailCalls failCalls = FailingCalls();
        failCalls(qPrintable(medium), qPrintable(QFileInfo(folder).canonicalFilePath()), EIO);
        outcome = Writers().at(writer)(path);
        failCalls(nullptr, nullptr, 0);
    } else {
        outcome = Writers().at(writer)(path);
    }
    QVERIFY(!outcome.ok);
    QCOMPARE(TestSupport::ReadFile(path), kOldContent);
    QVERIFY2(outcome.message.contains(reason), qPrintable(outcome.message));
    if (outcome.shown)
        QVERIFY2(outcome.message.contains("Error writing file: " + reason), qPrintable(outcome.message));
    QVERIFY2(!outcome.message.contains("success box"), qPrintable(outcome.message));
    if (outcome.flagBefore != -1) {
        QCOMPARE(outcome.flagBefore, 1);
        QCOMPARE(outcome.flagAfter, 1);
    }
    // No temporary file is left beside the old one.
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    left.removeAll("filler");
    QCOMPARE(left, QStringList{kTarget});
}

// The rows in which the system's own fdatasync() or close() fail or say
// that the file system cannot sync, run by this program started again with
// a library preloaded that makes them.
void TestSaveFailures::systemRefusingSyncOrCloseIsSeen()
{
    if (FailingCalls())
        QSKIP("already running with the failing calls preloaded");
    QStringList arguments{"-class", "TestSaveFailures"};
    for (const auto& entry : Writers()) {
        for (const char* refusal : {", system refuses sync", ", system refuses close"})
            arguments << "failedSaveKeepsTheOldFile:" + entry.first + refusal;
        for (const char* noSync : {", sync not supported", ", no sync call"})
            arguments << "writesWhenNothingFails:" + entry.first + noSync;
    }
    arguments << "writesWhenNothingFails:Save Data File, sync not supported (ENOTSUP)"
              << "writesWhenNothingFails:Save Data File, file cannot be synced";
    TestSupport::RunRowsWithFailingCalls(arguments);
}

// Files larger than the small disk: the system takes what fits of a write
// and refuses the rest, whichever way the bytes reach it (one write past
// Qt's buffer, many that fill the buffer, a text stream).
void TestSaveFailures::diskFillingPartWaySaysWhy_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("one long write") << "long";
    QTest::newRow("many short writes") << "short";
    QTest::newRow("text stream") << "stream";
}

void TestSaveFailures::diskFillingPartWaySaysWhy()
{
    QFETCH(QString, way);
    if (!m_Mounted)
        QSKIP("no small tmpfs could be mounted here (needs root and mount rights)");
    const QString folder = m_MountPoint.path();
    const QString path = TestSupport::WriteFile(folder + "/" + kTarget, kOldContent);
    const QByteArray line = QByteArray(99, 'x') + '\n';
    SafeFileWriter file(path);
    QVERIFY(file.Open());
    if (way == "long") {
        file.Write(line.repeated(2000));
    } else if (way == "short") {
        for (int i = 0; i < 2000; ++i)
            file.Write(line);
    } else {
        QTextStream stream(file.GetDevice());
        for (int i = 0; i < 2000; ++i)
            stream << line;
        stream.flush();
        if (stream.status() != QTextStream::Ok)
            file.Fail(file.GetDevice()->errorString());
    }
    QVERIFY(!file.Commit());
    QCOMPARE(file.GetError(), QStringLiteral("Error writing file: No space left on device"));
    QCOMPARE(TestSupport::ReadFile(path), kOldContent);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{kTarget});
}

// A save replaces what stands at its path: onto a pipe, a socket or a
// folder, or a link to one, it would put a regular file in its place and say
// it succeeded. Every writer refuses such a path by name, writes nothing and
// leaves the node as it was; a link to a file still writes the file it names
// (and a link to a pipe shows that links are followed to what they name).
void TestSaveFailures::targetThatIsNoFileIsRefused_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal"); // empty: the save goes through the link
    for (const auto& entry : Writers()) {
        const QString& name = entry.first;
        const QString quoted = "\"" + kTarget + "\" ";
        QTest::newRow(qPrintable(name + ", named pipe"))
            << name << "named pipe" << quoted + "is a named pipe, not a file.";
        QTest::newRow(qPrintable(name + ", link to a named pipe"))
            << name << "link to a named pipe" << quoted + "is a named pipe, not a file.";
        QTest::newRow(qPrintable(name + ", socket")) << name << "socket" << quoted + "is a socket, not a file.";
        QTest::newRow(qPrintable(name + ", folder")) << name << "folder" << quoted + "is a folder, not a file.";
        QTest::newRow(qPrintable(name + ", link to a file")) << name << "link to a file" << QString();
    }
}

void TestSaveFailures::targetThatIsNoFileIsRefused()
{
    QFETCH(QString, writer);
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    // A folder of its own: the main window keeps its survey folder in the
    // working one.
    const QDir folder(m_Dir->filePath("saves"));
    QVERIFY(folder.mkpath("."));
    const QString path = folder.filePath(kTarget);
    QVERIFY(MakeTarget(kind, path));
    const QString before = NodeAt(path);
    const QStringList entries = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    const SaveOutcome outcome = Writers().at(writer)(path);
    QCOMPARE(NodeAt(path), before);
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), entries);
    if (refusal.isEmpty()) {
        QVERIFY2(outcome.ok, qPrintable(outcome.message));
        const QByteArray written = TestSupport::ReadFile(folder.filePath("real.fcr"));
        QVERIFY(!written.isEmpty());
        QVERIFY(written != kOldContent);
        return;
    }
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.message.contains(refusal), qPrintable(outcome.message));
    QVERIFY2(!outcome.message.contains("success box"), qPrintable(outcome.message));
    if (outcome.flagBefore != -1)
        QCOMPARE(outcome.flagAfter, outcome.flagBefore);
    if (kind.endsWith("folder"))
        QVERIFY(QDir(folder.filePath("node")).isEmpty());
}

void TestSaveFailures::longNameSavesOverItself_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<int>("bytes");
    for (const auto& entry : Writers())
        for (int bytes : {248, 249, 255})
            QTest::newRow(qPrintable(QString("%1, %2 bytes").arg(entry.first).arg(bytes))) << entry.first << bytes;
}

// A name within seven bytes of the file system's 255 left QSaveFile no name
// for its temporary file beside it: the file saved once, and every save over
// it failed with "Unknown error". Every writer saves over it, again and
// again, keeps its permissions, and leaves nothing else beside it; a save
// that fails keeps the old file as it was.
void TestSaveFailures::longNameSavesOverItself()
{
    QFETCH(QString, writer);
    QFETCH(int, bytes);
    const QDir folder(m_Dir->filePath("saves"));
    QVERIFY(folder.mkpath("."));
    // Two bytes a letter, so that a name cut for a shorter one must not
    // split a letter.
    const QString name = QString((bytes - kTarget.size()) / 2, QChar(0xe9)) + QString(bytes % 2, 'x') + kTarget;
    QCOMPARE(QFile::encodeName(name).size(), bytes);
    const QString path = TestSupport::WriteFile(folder.filePath(name), kOldContent);
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(path, permissions));
    for (int save = 0; save < 2; ++save) {
        QVERIFY(QFile::resize(path, 0));
        const SaveOutcome outcome = Writers().at(writer)(path);
        QVERIFY2(outcome.ok, qPrintable(outcome.message));
        const QByteArray written = TestSupport::ReadFile(path);
        QVERIFY(!written.isEmpty());
    }
    const QFile::Permissions owners = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                      | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                      | QFile::ExeOther;
    QCOMPARE(QFile::permissions(path) & owners, permissions);
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{name});

    const QByteArray saved = TestSupport::ReadFile(path);
    ErrorReporter::Clear();
    SafeFileWriter::SetFailureForTesting(SafeFileWriter::Stage::Commit, "Input/output error");
    const SaveOutcome failed = Writers().at(writer)(path);
    SafeFileWriter::SetFailureForTesting(SafeFileWriter::Stage::None);
    QVERIFY(!failed.ok);
    QVERIFY2(failed.message.contains("Input/output error"), qPrintable(failed.message));
    QCOMPARE(TestSupport::ReadFile(path), saved);
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{name});
}

KELVORA_TEST_MAIN(TestSaveFailures)
#include "tst_savefailures.moc"
