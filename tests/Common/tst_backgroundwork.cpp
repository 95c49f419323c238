#include "Common/backgroundwork.h"
#include "testmain.h"

#include <QtTest>
#include <omp.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

int ThreadNiceness()
{
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
}

// Shows nothing; only keeps the work on a thread of its own (without a
// reporter the work runs on the calling thread).
class SilentReporter : public ProgressReporter
{
public:
    void Start(const QString&, qint64) override {}
    void Update(qint64) override {}
    void Finish() override {}
};

// What the work saw of its own threads.
struct WorkThreads
{
    int caller = 0;
    int worker = 0;
    std::vector<int> team; // each OpenMP thread's niceness
    int teamLimit = 0;     // omp_get_max_threads() inside the work
    bool onCaller = true;
    int callerLimitAfter = 0;
};

// Runs BackgroundWork from a thread set `niceness` steps below the test's, so
// the test process itself keeps its priority.
WorkThreads RunFromThreadAt(int niceness)
{
    WorkThreads seen;
    std::thread caller([&seen, niceness]() {
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), ThreadNiceness() + niceness);
        seen.caller = ThreadNiceness();
        const std::thread::id callerId = std::this_thread::get_id();
        SilentReporter reporter;
        BackgroundWork::Run(&reporter, [&seen, callerId](ProgressReporter&) {
            seen.onCaller = std::this_thread::get_id() == callerId;
            seen.worker = ThreadNiceness();
            seen.teamLimit = omp_get_max_threads();
            seen.team.assign(size_t(seen.teamLimit), -100);
#pragma omp parallel
            seen.team[size_t(omp_get_thread_num())] = ThreadNiceness();
        });
        seen.callerLimitAfter = omp_get_max_threads();
    });
    caller.join();
    return seen;
}

} // namespace

class TestBackgroundWork : public QObject
{
    Q_OBJECT

private slots:
    void workRunsAtTheCallersNiceness_data();
    void workRunsAtTheCallersNiceness();
    void teamLeavesTheCallerACore_data();
    void teamLeavesTheCallerACore();
    void workerTeamIsItsOwn();
};

void TestBackgroundWork::workRunsAtTheCallersNiceness_data()
{
    QTest::addColumn<int>("niceness");
    QTest::newRow("as the test") << 0;
    QTest::newRow("three steps down") << 3;
}

// A lowered worker is starved by any other busy program on its cores; it
// and its OpenMP team run as the thread that started them.
void TestBackgroundWork::workRunsAtTheCallersNiceness()
{
    QFETCH(int, niceness);
    const WorkThreads seen = RunFromThreadAt(niceness);
    QVERIFY2(!seen.onCaller, "the work ran on the calling thread");
    QCOMPARE(seen.caller, ThreadNiceness() + niceness);
    QCOMPARE(seen.worker, seen.caller);
    QVERIFY(!seen.team.empty());
    for (int teamNiceness : seen.team)
        QCOMPARE(teamNiceness, seen.caller);
}

void TestBackgroundWork::teamLeavesTheCallerACore_data()
{
    QTest::addColumn<int>("cores");
    QTest::addColumn<int>("team");
    QTest::newRow("none reported") << 0 << 1;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("two") << 2 << 1;
    QTest::newRow("three") << 3 << 2;
    QTest::newRow("sixteen") << 16 << 15;
}

void TestBackgroundWork::teamLeavesTheCallerACore()
{
    QFETCH(int, cores);
    QFETCH(int, team);
    QCOMPARE(BackgroundWork::TeamSize(cores), team);
}

// The work's team is the smaller one; the caller's own OpenMP loops keep
// every core.
void TestBackgroundWork::workerTeamIsItsOwn()
{
    const int cores = omp_get_max_threads();
    const WorkThreads seen = RunFromThreadAt(0);
    QCOMPARE(seen.teamLimit, BackgroundWork::TeamSize(cores));
    QCOMPARE(int(seen.team.size()), seen.teamLimit);
    QCOMPARE(seen.callerLimitAfter, cores);
    QCOMPARE(omp_get_max_threads(), cores);
}

KELVORA_TEST_MAIN(TestBackgroundWork)
#include "tst_backgroundwork.moc"
