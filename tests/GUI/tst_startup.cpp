// Starts the real program the way a user does and checks what start-up does
// with the pattern database.
#include "testsupport.h"
#include "testmain.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {

// Starts from the test's own environment and replaces what decides where the settings go. An empty
// configHome removes XDG_CONFIG_HOME, leaving HOME to decide. An empty home still sets HOME, to an
// empty text, so tests that want it absent remove it afterwards.
QProcessEnvironment Environment(const QString& home, const QString& configHome)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    if (configHome.isEmpty())
        env.remove("XDG_CONFIG_HOME");
    else
        env.insert("XDG_CONFIG_HOME", configHome);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KELVORA_TEST_MODE", "1");
    return env;
}

// Returns the sorted table names and sets collectionRows to the number of "Templates" rows, or to
// -1 if the query fails, for instance while the table does not exist yet. If the file cannot be
// opened, collectionRows keeps its old value. It is called repeatedly while the program is still
// writing.
QStringList Tables(const QString& file, int* collectionRows)
{
    QStringList tables;
    {
        // The inner block ends the lives of the connection object and the query before
        // removeDatabase, which would otherwise warn that the connection is still in use. Removing
        // it frees the name "probe" for the next call.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "probe");
        db.setDatabaseName(file);
        if (db.open()) {
            tables = db.tables();
            QSqlQuery q("SELECT COUNT(*) FROM pattern_collection WHERE name = 'Templates'", db);
            *collectionRows = q.next() ? q.value(0).toInt() : -1;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("probe");
    tables.sort();
    return tables;
}

} // namespace

// Each test starts the built program as a separate process and judges it from outside: by its
// exit, its error output and the files it leaves.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void freshAccountStartsAndCreatesTheDatabase();
    void partialSchemaEndsWithExitCodeOne();
    void noHomeEndsWithoutWritingAtTheRoot();
    void configHomeServesWithoutHome();
};

void TestStartup::freshAccountStartsAndCreatesTheDatabase()
{
    QTemporaryDir dir;
    const QString home = dir.path() + "/home"; // no ~/.config at all
    QVERIFY(QDir().mkpath(home));
    const QString file = home + "/.config/Kelvora/pattern_db.sqlite";
    // Both runs share one home: the first has to create the folder and the database, the second
    // finds them there.
    for (int run = 0; run < 2; ++run) {
        QProcess kelvora;
        kelvora.setProcessEnvironment(Environment(home, QString()));
        kelvora.setWorkingDirectory(dir.path());
        kelvora.start(QStringLiteral(KELVORA_BINARY), QStringList());
        QVERIFY(kelvora.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file), 60000);
        int templates = 0;
        // The file can appear before its tables are complete, so the count is polled until all
        // four are present.
        QTRY_COMPARE_WITH_TIMEOUT(Tables(file, &templates).size(), 4, 60000);
        // Still running: start-up went on into the event loop.
        QVERIFY(!kelvora.waitForFinished(500));
        QCOMPARE(kelvora.state(), QProcess::Running);
        kelvora.terminate();
        QVERIFY(kelvora.waitForFinished(30000));
        // Read again after the process has ended, so the count cannot be one taken halfway through
        // start-up.
        Tables(file, &templates);
        QCOMPARE(templates, 1); // the second start adds no second "Templates"
    }
}

// Prepares a database with one table where a complete one has four, and expects the program to
// stop with an error instead of completing the file.
void TestStartup::partialSchemaEndsWithExitCodeOne()
{
    QTemporaryDir dir;
    const QString config = dir.path() + "/config";
    const QString file = config + "/Kelvora/pattern_db.sqlite";
    QVERIFY(QDir().mkpath(config + "/Kelvora"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "setup");
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery("create table pattern_collection(id integer primary key, name varchar, desc varchar)", db)
                    .isActive());
        db.close();
    }
    QSqlDatabase::removeDatabase("setup");
    // Taken after the connection is closed, so these are the file's final bytes. Comparing them at
    // the end reveals any change, even one that leaves the tables as they were.
    const QByteArray before = TestSupport::ReadFile(file);

    QProcess kelvora;
    kelvora.setProcessEnvironment(Environment(dir.path(), config));
    kelvora.setWorkingDirectory(dir.path());
    kelvora.start(QStringLiteral(KELVORA_BINARY), QStringList());
    QVERIFY(kelvora.waitForFinished(120000));
    // Checked before the exit code, which has no meaning if the process crashed.
    QCOMPARE(kelvora.exitStatus(), QProcess::NormalExit);
    QCOMPARE(kelvora.exitCode(), 1);
    const QString log = QString::fromLocal8Bit(kelvora.readAllStandardError());
    QVERIFY2(log.contains("Error: ") && log.contains("pattern_collection"), qPrintable(log));
    QCOMPARE(TestSupport::ReadFile(file), before);
}

// Without HOME the settings folder would be /.config/Kelvora. Start-up says
// so in the pattern database's message and ends before it makes anything.
// Run as root, the program runs as nobody here, so that even a start that
// went on could not write to the real root; the message tells a refusal
// from a folder that merely could not be made.
void TestStartup::noHomeEndsWithoutWritingAtTheRoot()
{
    QString program = QStringLiteral(KELVORA_BINARY);
    QStringList arguments;
    // Root may write anywhere regardless of permissions, so the program is started through setpriv
    // with user and group 65534 and no supplementary groups.
    if (::geteuid() == 0) {
        program = QStandardPaths::findExecutable("setpriv");
        if (program.isEmpty())
            QSKIP("setpriv is needed to run the program as nobody");
        arguments = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", QStringLiteral(KELVORA_BINARY)};
    } else if (QFileInfo(QStringLiteral("/")).isWritable()) {
        QSKIP("the root folder is writable for this user");
    }
    // Hidden entries are included because a folder made here by mistake would be called .config.
    const QStringList rootBefore = QDir(QStringLiteral("/")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    QProcessEnvironment env = Environment(QString(), QString());
    // Environment() has set HOME to an empty text; the case meant here is that the variable is
    // missing.
    env.remove("HOME");
    env.remove("XDG_CACHE_HOME");
    env.remove("XDG_DATA_HOME");
    QProcess kelvora;
    kelvora.setProcessEnvironment(env);
    kelvora.setWorkingDirectory(QStringLiteral("/"));
    kelvora.start(program, arguments);
    QVERIFY(kelvora.waitForFinished(120000));
    const QString log = QString::fromLocal8Bit(kelvora.readAllStandardError());
    QCOMPARE(kelvora.exitStatus(), QProcess::NormalExit);
    QVERIFY2(kelvora.exitCode() == 1, qPrintable(log));
    QVERIFY2(log.contains("Error: The pattern database \"/.config/Kelvora/pattern_db.sqlite\" cannot be used: "
                          "HOME is not set"),
             qPrintable(log));
    QCOMPARE(QDir(QStringLiteral("/")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), rootBefore);
}

// XDG_CONFIG_HOME names the settings folder by itself: without HOME the
// program starts and keeps its database there.
void TestStartup::configHomeServesWithoutHome()
{
    QTemporaryDir dir;
    const QString config = dir.path() + "/config";
    const QString file = config + "/Kelvora/pattern_db.sqlite";
    QProcessEnvironment env = Environment(QString(), config);
    env.remove("HOME");
    // These folders normally lie below HOME too, so they are pointed into the temporary folder.
    env.insert("XDG_DATA_HOME", dir.path() + "/data");
    env.insert("XDG_CACHE_HOME", dir.path() + "/cache");
    QProcess kelvora;
    kelvora.setProcessEnvironment(env);
    kelvora.setWorkingDirectory(dir.path());
    kelvora.start(QStringLiteral(KELVORA_BINARY), QStringList());
    QVERIFY(kelvora.waitForStarted());
    // The wait also ends when the program quits, so a failed start is reported at once with its
    // error output instead of after a minute.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file) || kelvora.state() == QProcess::NotRunning, 60000);
    QVERIFY2(QFile::exists(file), qPrintable(QString::fromLocal8Bit(kelvora.readAllStandardError())));
    int templates = 0;
    QTRY_COMPARE_WITH_TIMEOUT(Tables(file, &templates).size(), 4, 60000);
    // waitForFinished returns false when its time runs out, so the negation means that the program
    // is still running after half a second.
    QVERIFY2(!kelvora.waitForFinished(500), qPrintable(QString::fromLocal8Bit(kelvora.readAllStandardError())));
    QCOMPARE(kelvora.state(), QProcess::Running);
    kelvora.terminate();
    QVERIFY(kelvora.waitForFinished(30000));
    Tables(file, &templates);
    QCOMPARE(templates, 1);
}

KELVORA_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
