#include "Common/runtimesettings.h"
#include "testmain.h"
#include "testsupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

RuntimeSettings::Environment ToEnvironment(const QStringList& entries)
{
    RuntimeSettings::Environment env;
    for (const QString& entry : entries) {
        const int equals = entry.indexOf('=');
        env[entry.left(equals).toStdString()] = entry.mid(equals + 1).toStdString();
    }
    return env;
}

QStringList ToEntries(const RuntimeSettings::Environment& env)
{
    QStringList entries;
    for (const auto& variable : env)
        entries << QString::fromStdString(variable.first + "=" + variable.second);
    return entries;
}

QString Setting(const RuntimeSettings::Environment& env, const char* name)
{
    const auto value = env.find(name);
    return value == env.end() ? QStringLiteral("-") : QString::fromStdString(value->second);
}

// The dynamic loader this test runs under, to start a program through it as
// "ld.so ./program" does.
QString DynamicLoader()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = QString::fromLocal8Bit(maps.readAll()).split('\n');
    for (const QString& line : lines) {
        const int path = line.indexOf('/');
        if (path >= 0 && line.mid(path).contains(QStringLiteral("/ld-linux")))
            return line.mid(path).trimmed();
    }
    return QString();
}

} // namespace

// The OpenMP runtime reads its wait policy once, when the program loads it,
// so what counts is what the real program's runtime reports at start-up
// (OMP_DISPLAY_ENV=verbose): idle threads must sleep (a spin count of 0)
// unless the user chose otherwise. Where the program starts itself again
// with the policy set, both runtimes report; the last is the one it runs
// with. The program is made to stop at once: its pattern database cannot be
// opened.
class TestRuntimeSettings : public QObject
{
    Q_OBJECT
private slots:
    void idleThreadsSleepUnlessTheUserChose_data();
    void idleThreadsSleepUnlessTheUserChose();
    void largePagesAskedUnlessTheUserChose_data();
    void largePagesAskedUnlessTheUserChose();
    void startsAgainAtMostOnce_data();
    void startsAgainAtMostOnce();
    void realStartKeepsNameAndChildEnvironment_data();
    void realStartKeepsNameAndChildEnvironment();
};

void TestRuntimeSettings::idleThreadsSleepUnlessTheUserChose_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("spinCount");

    QTest::newRow("nothing chosen: sleep") << QString() << QString() << "0";
    QTest::newRow("active policy chosen") << "OMP_WAIT_POLICY" << "active" << "30000000000";
    QTest::newRow("spin count chosen") << "GOMP_SPINCOUNT" << "1234" << "1234";
}

void TestRuntimeSettings::idleThreadsSleepUnlessTheUserChose()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QString, spinCount);

    QTemporaryDir dir;
    const QString config = dir.path() + "/config";
    QVERIFY(QDir().mkpath(config + "/Kelvora/pattern_db.sqlite")); // a folder where the file should be
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("OMP_WAIT_POLICY");
    env.remove("GOMP_SPINCOUNT");
    if (!variable.isEmpty())
        env.insert(variable, value);
    env.insert("OMP_DISPLAY_ENV", "verbose");
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KELVORA_TEST_MODE", "1");
    QProcess kelvora;
    kelvora.setProcessEnvironment(env);
    kelvora.setWorkingDirectory(dir.path());
    kelvora.start(QStringLiteral(KELVORA_BINARY), QStringList());
    QVERIFY(kelvora.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(kelvora.readAllStandardError());
    QString last;
    QRegularExpressionMatchIterator reports =
        QRegularExpression(QStringLiteral("GOMP_SPINCOUNT = '(\\d+)'")).globalMatch(output);
    while (reports.hasNext())
        last = reports.next().captured(1);
    QVERIFY2(!last.isEmpty(), qPrintable(output));
    QCOMPARE(last, spinCount);
    // The program ran to its end as before: the database error stops it.
    QCOMPARE(kelvora.exitCode(), 1);
}

// The huge-page request is added to what the user set, and a choice of the
// user's about malloc's huge pages is left as it is.
void TestRuntimeSettings::largePagesAskedUnlessTheUserChose_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("unset");
    QTest::addColumn<QString>("wanted");

    QTest::newRow("unset") << QString() << true << "glibc.malloc.hugetlb=1";
    QTest::newRow("empty") << QString() << false << "glibc.malloc.hugetlb=1";
    QTest::newRow("another tunable kept")
        << "glibc.malloc.arena_max=2" << false << "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1";
    QTest::newRow("huge pages refused") << "glibc.malloc.hugetlb=0" << false << "glibc.malloc.hugetlb=0";
    QTest::newRow("huge pages chosen among others")
        << "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2" << false
        << "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2";
}

void TestRuntimeSettings::largePagesAskedUnlessTheUserChose()
{
    QFETCH(QString, current);
    QFETCH(bool, unset);
    QFETCH(QString, wanted);
    const QByteArray bytes = current.toUtf8();
    QCOMPARE(QString::fromStdString(RuntimeSettings::TunablesWithLargePages(unset ? nullptr : bytes.constData())),
             wanted);
}

// The decision, start after start, as the program would take it: each start
// gets the environment the one before handed on, and what the last start
// runs with is what a program it starts inherits. "dropped on the way" is
// the C library removing the huge-page tunable between two starts, as it
// does in a secure start: the second start must not try again.
void TestRuntimeSettings::startsAgainAtMostOnce_data()
{
    QTest::addColumn<QStringList>("user");
    QTest::addColumn<bool>("secure");
    QTest::addColumn<bool>("canStartAgain");
    QTest::addColumn<bool>("tunablesDropped");
    QTest::addColumn<int>("starts");
    QTest::addColumn<QString>("waitPolicy"); // what the last start's runtime reads; "-": unset
    QTest::addColumn<QString>("tunables");
    QTest::addColumn<QStringList>("child");

    const QString large = "glibc.malloc.hugetlb=1";
    QTest::newRow("nothing set") << QStringList{"HOME=/home/u"} << false << true << false << 2 << "passive" << large
                                 << QStringList{"HOME=/home/u"};
    const QStringList userValues{"GLIBC_TUNABLES=glibc.malloc.arena_max=2", "OMP_WAIT_POLICY=active"};
    QTest::newRow("user values set") << userValues << false << true << false << 2 << "active"
                                     << "glibc.malloc.arena_max=2:" + large << userValues;
    const QStringList spinCount{"GLIBC_TUNABLES=", "GOMP_SPINCOUNT=1234"};
    QTest::newRow("spin count and empty tunables set")
        << spinCount << false << true << false << 2 << "-" << large << spinCount;
    const QStringList bothChosen{"GLIBC_TUNABLES=glibc.malloc.hugetlb=0", "OMP_WAIT_POLICY=active"};
    QTest::newRow("user chose both") << bothChosen << false << true << false << 1 << "active"
                                     << "glibc.malloc.hugetlb=0" << bothChosen;
    QTest::newRow("marker set") << QStringList{"KELVORA_STARTED_AGAIN=1"} << false << true << false << 1 << "-"
                                << "-" << QStringList();
    QTest::newRow("marker naming another variable")
        << QStringList{"HOME=/home/u", "KELVORA_STARTED_AGAIN=HOME"} << false << true << false << 1 << "-"
        << "-" << QStringList{"HOME=/home/u"};
    QTest::newRow("secure start") << QStringList() << true << true << false << 1 << "-"
                                  << "-" << QStringList();
    QTest::newRow("secure start, user tunables")
        << QStringList{"GLIBC_TUNABLES=glibc.malloc.arena_max=2"} << true << true << false << 1 << "-"
        << "glibc.malloc.arena_max=2" << QStringList{"GLIBC_TUNABLES=glibc.malloc.arena_max=2"};
    // A secure start never restarts: a marker there is the caller's, and so
    // are the values it would carry back. Neither reaches the program or a
    // program it starts.
    const QString carried = "KELVORA_USER_GLIBC_TUNABLES=glibc.malloc.arena_max=2";
    QTest::newRow("marker under a secure start")
        << QStringList{"HOME=/home/u", "KELVORA_STARTED_AGAIN=OMP_WAIT_POLICY:GLIBC_TUNABLES", carried,
                       "KELVORA_USER_OMP_WAIT_POLICY=active", "OMP_WAIT_POLICY=passive"}
        << true << true << false << 1 << "passive"
        << "-" << QStringList{"HOME=/home/u", "OMP_WAIT_POLICY=passive"};
    QTest::newRow("carried value under a secure start")
        << QStringList{"HOME=/home/u", carried} << true << true << false << 1 << "-"
        << "-" << QStringList{"HOME=/home/u"};
    QTest::newRow("executable not the program") << QStringList() << false << false << false << 1 << "-"
                                                << "-" << QStringList();
    QTest::newRow("tunables dropped on the way") << QStringList() << false << true << true << 2 << "passive"
                                                 << "-" << QStringList();
    QTest::newRow("user tunables dropped on the way")
        << QStringList{"GLIBC_TUNABLES=glibc.malloc.arena_max=2"} << false << true << true << 2 << "passive"
        << "-" << QStringList{"GLIBC_TUNABLES=glibc.malloc.arena_max=2"};
}

void TestRuntimeSettings::startsAgainAtMostOnce()
{
    QFETCH(QStringList, user);
    QFETCH(bool, secure);
    QFETCH(bool, canStartAgain);
    QFETCH(bool, tunablesDropped);
    QFETCH(int, starts);
    QFETCH(QString, waitPolicy);
    QFETCH(QString, tunables);
    QFETCH(QStringList, child);

    RuntimeSettings::Environment env = ToEnvironment(user);
    RuntimeSettings::StartPlan plan;
    int started = 0;
    for (;;) {
        ++started;
        plan = RuntimeSettings::PlanStart(env, secure, canStartAgain);
        if (!plan.restart || started == 10)
            break;
        env = plan.environment;
        if (tunablesDropped)
            env.erase("GLIBC_TUNABLES");
    }
    QCOMPARE(started, starts);
    QCOMPARE(Setting(env, "OMP_WAIT_POLICY"), waitPolicy);
    QCOMPARE(Setting(env, "GLIBC_TUNABLES"), tunables);
    QCOMPARE(ToEntries(plan.environment), child);
}

// The same on a real process: a small program that starts as the program
// does, run as a user could run it. It reports each start with the two
// settings its runtime read, the name the process goes by, and the
// environment of a program it starts. It runs in a bare environment so that
// what its child gets can be compared whole.
void TestRuntimeSettings::realStartKeepsNameAndChildEnvironment_data()
{
    QTest::addColumn<QString>("way"); // "plain", "setgid", "loader"
    QTest::addColumn<QStringList>("user");
    QTest::addColumn<QStringList>("startLines");

    const QString large = "glibc.malloc.hugetlb=1";
    QTest::newRow("nothing set") << "plain" << QStringList() << QStringList{"start - -", "start passive " + large};
    QTest::newRow("user values set") << "plain"
                                     << QStringList{"GLIBC_TUNABLES=glibc.malloc.arena_max=2", "OMP_WAIT_POLICY=active"}
                                     << QStringList{"start active glibc.malloc.arena_max=2",
                                                    "start active glibc.malloc.arena_max=2:" + large};
    QTest::newRow("user chose both") << "plain"
                                     << QStringList{"GLIBC_TUNABLES=glibc.malloc.hugetlb=0", "OMP_WAIT_POLICY=active"}
                                     << QStringList{"start active glibc.malloc.hugetlb=0"};
    QTest::newRow("marker set") << "plain" << QStringList{"KELVORA_STARTED_AGAIN=1"} << QStringList{"start - -"};
    QTest::newRow("secure start (setgid)") << "setgid" << QStringList() << QStringList{"start - -"};
    QTest::newRow("marker under a secure start (setgid)")
        << "setgid"
        << QStringList{"KELVORA_STARTED_AGAIN=OMP_WAIT_POLICY:GLIBC_TUNABLES",
                       "KELVORA_USER_GLIBC_TUNABLES=glibc.malloc.arena_max=2", "KELVORA_USER_OMP_WAIT_POLICY=active"}
        << QStringList{"start - -"};
    QTest::newRow("through the dynamic loader") << "loader" << QStringList() << QStringList{"start - -"};
}

void TestRuntimeSettings::realStartKeepsNameAndChildEnvironment()
{
    QFETCH(QString, way);
    QFETCH(QStringList, user);
    QFETCH(QStringList, startLines);

    QTemporaryDir dir;
    QString probe = QCoreApplication::applicationDirPath() + "/kelvora_startprobe";
    QVERIFY2(QFile::exists(probe), qPrintable(probe));
    QString program = probe;
    QStringList arguments{dir.filePath("starts")};
    if (way == "setgid") {
        // Installed setgid to a group the user is not running as: the
        // kernel flags the start as a secure one.
        if (::geteuid() != 0)
            QSKIP("making a setgid copy to another group needs root");
        struct statvfs volume = {};
        if (::statvfs(QFile::encodeName(dir.path()).constData(), &volume) != 0 || (volume.f_flag & ST_NOSUID))
            QSKIP("the temporary folder is mounted nosuid");
        program = dir.filePath("kelvora_startprobe");
        QVERIFY(QFile::copy(probe, program));
        const gid_t other = ::getgid() == 65534 ? 65533 : 65534;
        QVERIFY(::chown(QFile::encodeName(program).constData(), static_cast<uid_t>(-1), other) == 0);
        QVERIFY(::chmod(QFile::encodeName(program).constData(), 02755) == 0);
    } else if (way == "loader") {
        const QString loader = DynamicLoader();
        if (loader.isEmpty())
            QSKIP("no dynamic loader found among this test's mappings");
        arguments.prepend(probe);
        program = loader;
    }

    // Bare, but with the sanitizers' options; the probe's leaks are not
    // what is checked, and a setgid process cannot be traced for them.
    QStringList given{"PATH=/usr/bin:/bin", "ASAN_OPTIONS=detect_leaks=0"};
    for (const char* name : {"UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (qEnvironmentVariableIsSet(name))
            given << QString(name) + "=" + qEnvironmentVariable(name);
    given << user;
    QProcessEnvironment env;
    for (const QString& entry : given)
        env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    QProcess run;
    run.setProcessEnvironment(env);
    run.start(program, arguments);
    QVERIFY(run.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(run.readAllStandardOutput());
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
             qPrintable(output + QString::fromLocal8Bit(run.readAllStandardError())));

    QStringList starts;
    QStringList child;
    QString name;
    for (const QString& line : output.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith("start "))
            starts << line;
        else if (line.startsWith("name "))
            name = line.mid(5);
        else if (line.startsWith("child "))
            child << line.mid(6);
    }
    QCOMPARE(starts, startLines);
    // The name the user started it by (the kernel keeps 15 characters),
    // never "exe"; through the loader the process is the loader's.
    if (way != "loader")
        QCOMPARE(name, QFileInfo(program).fileName().left(15));
    // A program it starts gets what the user gave, without the marker and
    // the values it carries (no row here has them put back).
    QStringList expected;
    for (const QString& entry : given)
        if (!entry.startsWith("KELVORA_STARTED_AGAIN=") && !entry.startsWith("KELVORA_USER_"))
            expected << entry;
    expected.sort();
    child.sort();
    QCOMPARE(child, expected);
}

KELVORA_TEST_MAIN(TestRuntimeSettings)
#include "tst_runtimesettings.moc"
