/*
 * Makes and caches FFTW plans and hands out aligned buffers for them. Plan requests and
 * allocations go through Cache(), which on first use sets up threading and loads the wisdom file.
 * Plan then looks up or creates the plan under the cache's mutex, and writes the wisdom back after
 * each new one. Returned plans stay owned by the cache, so callers must not destroy them.
 */
#include "fftengine.h"

#include "Common/safefilewriter.h"

#include <QFile>
#include <QFileInfo>
#include <QtDebug>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <omp.h>
#include <tuple>

namespace {

// Real wisdom files are a few kilobytes; anything far larger is not one.
const qint64 kMaxWisdomBytes = 16 * 1024 * 1024;

struct PlanCache
{
    // Recursive because Plan holds it while AllocReal and AllocComplex call Cache(), which locks
    // it again; a plain mutex would deadlock there.
    std::recursive_mutex mutex;
    bool initialised = false;
    int plansMade = 0;
    // Keyed by length, thread count and direction (true is forward).
    std::map<std::tuple<int, int, bool>, fftw_plan> plans;

    ~PlanCache()
    {
        for (auto& entry : plans)
            fftw_destroy_plan(entry.second);
    }
};

bool ImportWisdomText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() > kMaxWisdomBytes)
        return false;
    // Asks for one byte more than allowed, so a file that grew after the size check is still
    // noticed.
    QByteArray text = file.read(kMaxWisdomBytes + 1);
    if (file.error() != QFileDevice::NoError || text.size() > kMaxWisdomBytes)
        return false;
    // The import takes a C string and would silently stop at an embedded zero byte.
    if (text.contains('\0'))
        return false;
    return fftw_import_wisdom_from_string(text.constData()) != 0;
}

bool ExportWisdomText(const QString& path)
{
    char* text = fftw_export_wisdom_to_string();
    if (!text)
        return false;
    const QByteArray bytes(text);
    // FFTW leaves this string to the caller, who frees it with free; the bytes were copied before.
    std::free(text);
    return SafeFileWriter::WriteFile(path, bytes, nullptr);
}

// The cache, with FFTW's thread support switched on and the wisdom file read
// before anything else is asked of FFTW.
PlanCache& Cache()
{
    static PlanCache cache;
    std::lock_guard<std::recursive_mutex> lock(cache.mutex);
    if (!cache.initialised) {
        cache.initialised = true;
        // Must come before other FFTW calls, the wisdom import included.
        fftw_init_threads();
        const QString wisdom = QString::fromLatin1(FftEngine::WisdomFileName());
        if (QFileInfo::exists(wisdom) && !ImportWisdomText(wisdom))
            qDebug() << "ignoring unusable FFTW wisdom file" << wisdom;
    }
    // The lock ends here, so callers lock again before they touch the cache's members.
    return cache;
}

} // namespace

const char* FftEngine::WisdomFileName()
{
    return "wisdom3.txt";
}

int FftEngine::MaxThreads()
{
    return std::max(1, omp_get_max_threads());
}

fftw_plan FftEngine::ForwardPlan(int n, int threads)
{
    return Plan(n, threads, true);
}

fftw_plan FftEngine::BackwardPlan(int n, int threads)
{
    return Plan(n, threads, false);
}

int FftEngine::PlansMade()
{
    PlanCache& cache = Cache();
    std::lock_guard<std::recursive_mutex> lock(cache.mutex);
    return cache.plansMade;
}

fftw_plan FftEngine::Plan(int n, int threads, bool forward)
{
    if (n < 1)
        return nullptr;
    threads = std::max(1, threads);
    PlanCache& cache = Cache();
    std::lock_guard<std::recursive_mutex> lock(cache.mutex);
    const auto key = std::make_tuple(n, threads, forward);
    auto found = cache.plans.find(key);
    if (found != cache.plans.end())
        return found->second;

    // Plans are made on aligned scratch arrays: estimate mode does not touch
    // them, and every array later handed to the plan has the same alignment.
    const std::size_t bins = static_cast<std::size_t>(n) / 2 + 1;
    RealBuffer real = AllocReal(static_cast<std::size_t>(n));
    ComplexBuffer spectrum = AllocComplex(bins);
    if (!real || !spectrum)
        return nullptr;
    // This setting is global to the planner and affects plans made after it, so it is set under
    // the same lock right before planning.
    fftw_plan_with_nthreads(threads);
    fftw_plan plan = forward
        ? fftw_plan_dft_r2c_1d(n, real.get(), spectrum.get(), FFTW_ESTIMATE)
        : fftw_plan_dft_c2r_1d(n, spectrum.get(), real.get(), FFTW_ESTIMATE);
    // A failure is not cached; the next request for this key tries again.
    if (!plan)
        return nullptr;
    cache.plans.emplace(key, plan);
    ++cache.plansMade;
    // The plan is already cached, so a failed write costs only the saved knowledge and is just
    // logged.
    if (!ExportWisdomText(QString::fromLatin1(WisdomFileName())))
        qDebug() << "could not write FFTW wisdom file" << WisdomFileName();
    return plan;
}

bool FftEngine::ImportWisdom(const QString& path)
{
    PlanCache& cache = Cache();
    std::lock_guard<std::recursive_mutex> lock(cache.mutex);
    return ImportWisdomText(path);
}

bool FftEngine::ExportWisdom(const QString& path)
{
    PlanCache& cache = Cache();
    std::lock_guard<std::recursive_mutex> lock(cache.mutex);
    return ExportWisdomText(path);
}

FftEngine::RealBuffer FftEngine::AllocReal(std::size_t n)
{
    Cache();
    // A request for 0 elements still allocates one, so null means only that memory is short.
    return RealBuffer(fftw_alloc_real(std::max<std::size_t>(n, 1)));
}

FftEngine::ComplexBuffer FftEngine::AllocComplex(std::size_t n)
{
    Cache();
    return ComplexBuffer(fftw_alloc_complex(std::max<std::size_t>(n, 1)));
}
