#include "testsupport.h"
#include "testmain.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The line format is checked on the real program's output: a start-up that
// cannot open its pattern database writes its "Error: " line through the
// installed handler.
class TestDebugLog : public QObject
{
    Q_OBJECT
private slots:
    void linesCarryFileLineAndSignature();
};

void TestDebugLog::linesCarryFileLineAndSignature()
{
    QTemporaryDir dir;
    const QString config = dir.path() + "/config";
    QVERIFY(QDir().mkpath(config + "/Kelvora/pattern_db.sqlite")); // a folder where the file should be
    QProcess kelvora;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KELVORA_TEST_MODE", "1");
    kelvora.setProcessEnvironment(env);
    kelvora.setWorkingDirectory(dir.path());
    kelvora.start(QStringLiteral(KELVORA_BINARY), QStringList());
    QVERIFY(kelvora.waitForFinished(120000));
    QCOMPARE(kelvora.exitCode(), 1);
    const QStringList lines = QString::fromLocal8Bit(kelvora.readAllStandardError()).split('\n');
    const QRegularExpression format("^\\S*main\\.cpp:\\d+ int main\\(int, char\\*\\*\\): Error: .+");
    bool found = false;
    for (const QString& line : lines)
        found = found || format.match(line).hasMatch();
    QVERIFY2(found, qPrintable(lines.join('\n')));
}

KELVORA_TEST_MAIN(TestDebugLog)
#include "tst_debuglog.moc"
