#include "Common/runtimesettings.h"
#include "testmain.h"
#include "testsupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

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

KELVORA_TEST_MAIN(TestRuntimeSettings)
#include "tst_runtimesettings.moc"
