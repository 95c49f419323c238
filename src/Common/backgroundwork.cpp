#include "Common/backgroundwork.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>
#include <omp.h>

namespace {

// What the work reports, kept for the calling thread to pass on.
class BackgroundRelay : public ProgressReporter
{
public:
    void Start(const QString& label, qint64 maximum) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        phases.emplace_back(label, maximum);
        value = 0;
    }
    void Update(qint64 reached) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        value = reached;
    }
    void Finish() override {}
    bool Cancelled() const override { return cancel.load(std::memory_order_relaxed); }

    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::exception_ptr failure;
    std::vector<std::pair<QString, qint64>> phases;
    qint64 value = 0;
    std::atomic<bool> cancel{false};
};

class QuietRelay : public ProgressReporter
{
public:
    void Start(const QString&, qint64) override {}
    void Update(qint64) override {}
    void Finish() override {}
};

// Hands what the work reported since the last turn to the caller's reporter;
// a turn without news still lets the event loop run (Idle).
void BackgroundPassOn(BackgroundRelay& relay, ProgressReporter& progress, qint64& shown)
{
    std::vector<std::pair<QString, qint64>> phases;
    qint64 value = 0;
    {
        std::lock_guard<std::mutex> lock(relay.mutex);
        phases.swap(relay.phases);
        value = relay.value;
    }
    bool cancelled = false;
    for (const auto& phase : phases) {
        progress.Start(phase.first, phase.second);
        shown = 0;
    }
    if (!phases.empty() || value != shown) {
        progress.Update(value);
        shown = value;
        cancelled = progress.Cancelled();
    } else {
        cancelled = progress.Idle();
    }
    if (cancelled)
        relay.cancel.store(true, std::memory_order_relaxed);
}

} // namespace

int BackgroundWork::TeamSize(int cores)
{
    return cores > 1 ? cores - 1 : 1;
}

void BackgroundWork::Run(ProgressReporter* progress, const Work& work)
{
    if (!progress) {
        QuietRelay quiet;
        work(quiet);
        return;
    }
    // Shared with the worker, which is not waited for once the work
    // returned: a thread that ran OpenMP loops lets its team go as it ends,
    // which takes a busy machine up to a hundred milliseconds the dialog
    // would stand still for.
    const auto relay = std::make_shared<BackgroundRelay>();
    const int team = TeamSize(omp_get_max_threads());
    std::thread([relay, &work, team]() {
        // The work runs at the program's own priority, so that other busy
        // programs slow it no more than they slow the rest of the program;
        // the calling thread keeps its tick because the work's OpenMP team
        // leaves it a core (the setting is this thread's own).
        omp_set_num_threads(team);
        std::exception_ptr failure;
        try {
            work(*relay);
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(relay->mutex);
        relay->failure = failure;
        relay->finished = true;
        relay->done.notify_all();
    }).detach();
    qint64 shown = 0;
    for (;;) {
        bool finished = false;
        {
            std::unique_lock<std::mutex> lock(relay->mutex);
            finished = relay->done.wait_for(lock, std::chrono::milliseconds(kTickMilliseconds),
                                            [&relay]() { return relay->finished; });
        }
        BackgroundPassOn(*relay, *progress, shown);
        if (finished)
            break;
    }
    std::exception_ptr failure;
    {
        std::lock_guard<std::mutex> lock(relay->mutex);
        failure = relay->failure;
    }
    if (failure)
        std::rethrow_exception(failure);
}
