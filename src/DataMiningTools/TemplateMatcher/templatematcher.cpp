#include "templatematcher.h"
#include "DataHandler/runningsums.h"

#include "Common/hugepages.h"
#include "Common/vectorkernels.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DataHandler/missingsamples.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "datatransformer.h"
#include "fftcorrelator.h"

#include <QElapsedTimer>
#include <QtDebug>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace {

// One template against one series, as both algorithms need it.
struct Kernel
{
    const double* series = nullptr; // n values
    int n = 0;
    const double* filter = nullptr; // m values: the template, centred for algorithm 1
    int m = 0;
    bool normalised = false;
    bool flat = false;       // algorithm 1: a template without shape; every window scores 0
    double sigma = 0.0;      // algorithm 1: the spread of the centred template about its own mean
    double filterSum = 0.0;  // algorithm 1: sum of the centred template (its mean's rounding)
    double filterNorm = 0.0; // algorithm 1: root of the sum of its squares
};

// A window whose spread is below this share of its level holds nothing but
// the rounding of its values (as a template does, IsFlat): it has no score.
const double kFlatShare = 1e-10;

// The template values minus the stored mean, and what algorithm 1 needs of
// them: their sum (not 0 where the mean is rounded), the norm and the spread
// about their own mean, so that a score is a Pearson correlation whatever
// the stored figures hold.
void SetCentredTemplate(Kernel& kernel, const std::vector<double>& centred)
{
    double sum = 0.0, squares = 0.0;
    for (double v : centred) {
        sum += v;
        squares += v * v;
    }
    const double m = static_cast<double>(centred.size());
    kernel.filter = centred.data();
    kernel.filterSum = sum;
    kernel.filterNorm = std::sqrt(squares);
    kernel.sigma = std::sqrt(std::max(0.0, squares / m - (sum / m) * (sum / m)));
    if (!(kernel.sigma > 0.0))
        kernel.flat = true;
}

// A template whose spread is nothing but rounding of its values has no shape
// to correlate with; its normalised scores would be noise divided by noise.
bool IsFlat(const SignalTemplateDataObject* signal)
{
    double largest = 0.0;
    for (int j = 0; j < signal->GetSignalLength(); ++j)
        largest = std::max(largest, std::abs(signal->GetData()[j]));
    return !(signal->GetStandardDeviation() > 1e-10 * largest);
}

// The template minus its mean, for algorithm 1.
std::vector<double> Centred(const SignalTemplateDataObject* signal)
{
    std::vector<double> centred(signal->GetData(), signal->GetData() + signal->GetSignalLength());
    for (double& v : centred)
        v -= signal->GetMean();
    return centred;
}

std::unique_ptr<double[]> NewDoubles(std::size_t n)
{
    return std::unique_ptr<double[]>(new (std::nothrow) double[std::max<std::size_t>(n, 1)]);
}

// What the kernel does with the score of a column.
enum class Sink {
    Store,     // scores[column] = score
    Accumulate // row[column] += max(0, score)
};

// The per-row loops below are compiled twice where the compiler can: for
// processors with AVX2 and for any x86-64, picked at run time by the loader
// (an indirect function, which needs ELF and the GNU C library; elsewhere
// only the plain build is made). Square roots, divisions and subtractions are
// exactly rounded at any vector width (and no multiply-add is fused: the
// AVX2 clone does not enable FMA), so both give the same numbers.
#if defined(KELVORA_X86_KERNELS) && !defined(__clang__) && defined(__linux__) && defined(__GLIBC__)                    \
    && !defined(__SANITIZE_ADDRESS__)
#define KELVORA_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define KELVORA_WIDE_VECTORS
#endif

// Whether a value of the block is missing (not finite: v - v is 0 exactly
// for every finite v). Without branches, so that it is vectorised: it runs
// over every block of every search, most of which hold none.
KELVORA_WIDE_VECTORS
bool AnyMissing(const double* values, std::int64_t count)
{
    unsigned missing = 0;
    for (std::int64_t i = 0; i < count; ++i)
        missing |= !(values[i] - values[i] == 0.0);
    return missing != 0;
}

// The transform needs a value at every position: a missing sample goes in
// as 0, and every window that holds one has its score taken away afterwards
// (MarkHeldWindows), so the other windows keep the scores of clean data.
// Returns the block's missing samples: none for most blocks, which costs a
// vectorised look and no more.
MissingSamples CopyForTransform(double* to, const double* from, std::int64_t length)
{
    std::memcpy(to, from, sizeof(double) * static_cast<std::size_t>(length));
    if (!AnyMissing(to, length))
        return MissingSamples();
    MissingSamples missing(to, length);
    for (std::int64_t p : missing.Positions())
        to[p] = 0.0;
    return missing;
}

// Window i of a block reads positions i .. i + m - 1; the score of every
// window (i < count) that holds a missing sample has no value.
void MarkHeldWindows(const MissingSamples& missing, int m, std::int64_t count, float* destination)
{
    std::vector<unsigned char> held(static_cast<std::size_t>(count));
    missing.WindowMask(0, count, m, held.data());
    const float none = std::numeric_limits<float>::quiet_NaN();
    for (std::int64_t i = 0; i < count; ++i)
        if (held[static_cast<std::size_t>(i)])
            destination[i] = none;
}

KELVORA_WIDE_VECTORS
void StoreScores(float* target, const double* out, std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i)
        target[i] = static_cast<float>(out[i]);
}

KELVORA_WIDE_VECTORS
void AccumulateScores(float* target, const double* out, std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i)
        target[i] += std::max(0.0f, static_cast<float>(out[i]));
}

// Algorithm 1 scores each window w (start s) as the Pearson correlation of
// the template with the window's own rows: the centred template u against
// the rows minus the window's own mean, over the template's spread sigma,
// the window's spread r and m. The transform correlates u with the rows
// about a level of the stretch (a constant, which keeps a series far from
// zero from leaving its offset in the transform's rounding); the window's
// mean then takes (mean - level) times the sum of u (the rounding of the
// template's mean) from the product sum. Nothing outside the window reaches
// its score, so a missing sample takes away the m windows that hold it and
// no other.
KELVORA_WIDE_VECTORS
void Normalise(float* score, const double* out, const double* means, const double* spreads, std::int64_t count,
               double level, double filterSum, double scale)
{
    const float none = std::numeric_limits<float>::quiet_NaN();
    for (std::int64_t i = 0; i < count; ++i) {
        const double r = spreads[i];
        const double value = (out[i] - (means[i] - level) * filterSum) / (r > 0.0 ? scale * r : 1.0);
        const double clipped = std::min(std::max(value, -1.0), 1.0);
        // A window without spread (of its rounding alone) has no score.
        score[i] = r > kFlatShare * std::abs(means[i]) ? static_cast<float>(clipped) : none;
    }
}

// The transform's rounding reaches each of a block's product sums by up to
// about this share of the template's norm times the block's (a bound of
// the order of log2 of the block length in units of rounding, with room to
// spare). Where that is not far below a window's own scale (a quiet window
// in a block of large movement), its product sum is taken directly.
double TransformRounding(std::int64_t blockLength)
{
    return 16.0 * std::log2(static_cast<double>(std::max<std::int64_t>(blockLength, 2)))
           * std::numeric_limits<double>::epsilon();
}

KELVORA_WIDE_VECTORS
double SumOfSquares(const double* values, std::int64_t count)
{
    double sum = 0.0;
    for (std::int64_t i = 0; i < count; ++i)
        sum += values[i] * values[i];
    return sum;
}

// Product sums of the windows the transform cannot score to 1e-9 of their
// scale, summed directly about each window's own mean.
void ScoreQuietWindows(float* score, const double* x, const double* filter, int m, const double* means,
                       const double* spreads, std::int64_t count, double bound, double scale)
{
    for (std::int64_t i = 0; i < count; ++i) {
        const double r = spreads[i];
        if (!(r > kFlatShare * std::abs(means[i])) || bound <= 1e-9 * scale * r)
            continue;
        const double* window = x + i;
        double sum = 0.0;
        for (int j = 0; j < m; ++j)
            sum += filter[j] * (window[j] - means[i]);
        score[i] = static_cast<float>(std::min(std::max(sum / (scale * r), -1.0), 1.0));
    }
}

template <Sink Mode>
inline void Deliver(float* target, const float* scores, std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i) {
        if (Mode == Sink::Store)
            target[i] = scores[i];
        else // a window without a score leaves its cell without one
            target[i] += std::isnan(scores[i]) ? scores[i] : std::max(0.0f, scores[i]);
    }
}

// Window starts that one task of algorithm 1 prepares at once: enough runs of
// the template's length for the window moments to interleave, few enough to
// stay in the caches.
const std::int64_t kStretch = 16384;

// Scores every column that has a window into target (indexed by column), each
// column once, the work shared out among threads. For algorithm 1 a task
// first takes the mean and spread of each window of a stretch of several
// blocks (RunningSums::WindowMoments: each window's own rows, the same
// numbers whichever task computes them) and the stretch about its level;
// then it correlates the stretch block by block.
// How a kernel run ended.
enum class KernelEnd { Done, OutOfMemory, Cancelled };

template <Sink Mode>
KernelEnd RunKernel(const Kernel& k, float* target, const std::function<bool()>& cancelled)
{
    const int m = k.m;
    if (m < 1 || m > k.n || !k.series || !k.filter || !target)
        return KernelEnd::OutOfMemory;
    const int h = (m - 1) / 2;
    const std::int64_t windows = std::int64_t(k.n) - m + 1; // window starts 0 .. n - m
    FftCorrelator correlator(m, FftCorrelator::ChooseBlockLength(m, k.n));
    if (!correlator.IsValid() || !correlator.SetTemplate(k.filter))
        return KernelEnd::OutOfMemory;
    const std::int64_t step = correlator.GetStep();
    const std::int64_t stretch = k.normalised ? step * std::max<std::int64_t>(1, kStretch / step) : step;
    const std::int64_t stretches = (windows + stretch - 1) / stretch;
    const std::size_t stretchLength = static_cast<std::size_t>(std::min(stretch, windows) + m - 1);
    const std::size_t stretchWindows = static_cast<std::size_t>(std::min(stretch, windows));
    const double rounding = TransformRounding(correlator.GetBlockLength()) * k.filterNorm;
    const double scale = k.sigma * static_cast<double>(m);
    std::atomic<bool> failed(false);
    std::atomic<bool> stop(false);
    // Asked at every stretch, block and transform: a block of a template of
    // hours is tens of milliseconds a transform.
    const std::function<bool()> stopping = [&stop, &cancelled]() {
        if (stop.load(std::memory_order_relaxed))
            return true;
        if (!cancelled || !cancelled())
            return false;
        stop = true;
        return true;
    };

#pragma omp parallel
    {
        std::unique_ptr<FftCorrelator::Workspace> workspace = correlator.NewWorkspace();
        std::unique_ptr<double[]> centred, means, spreads;
        if (k.normalised) {
            centred = NewDoubles(stretchLength);
            means = NewDoubles(stretchWindows);
            spreads = NewDoubles(stretchWindows);
        }
        std::unique_ptr<float[]> scores(new (std::nothrow) float[static_cast<std::size_t>(step)]);
        const bool ready = workspace && scores && (!k.normalised || (centred && means && spreads));
        if (!ready)
            failed = true;

#pragma omp for schedule(dynamic, 1)
        for (std::int64_t t = 0; t < stretches; ++t) {
            // The loop cannot be left: once cancelled, the stretches left
            // are passed over.
            if (!ready || stopping())
                continue;
            const std::int64_t first = t * stretch;
            const std::int64_t last = std::min(first + stretch, windows);
            const std::int64_t span = last - first + m - 1; // series positions first .. first + span - 1
            const double* x = k.series + first;
            double level = 0.0;
            if (k.normalised && !k.flat) {
                RunningSums::WindowMoments(k.series, 0, first, last, m, means.get(), spreads.get());
                for (std::int64_t i = 0; i < span; ++i) {
                    if (std::isfinite(x[i])) {
                        level = x[i];
                        break;
                    }
                }
                double* d = centred.get();
                for (std::int64_t i = 0; i < span; ++i)
                    d[i] = x[i] - level; // a missing sample stays missing
            }
            for (std::int64_t s0 = first; s0 < last && !stopping(); s0 += step) {
                const std::int64_t count = std::min(step, last - s0);
                const std::int64_t length = count + m - 1;
                const double* source = k.normalised && !k.flat ? centred.get() + (s0 - first) : x + (s0 - first);
                float* destination = target + s0 + h;
                const MissingSamples missing = CopyForTransform(workspace->Input(), source, length);
                if (k.flat) {
                    if (Mode == Sink::Store)
                        std::fill(destination, destination + count, 0.0f);
                } else if (!k.normalised) {
                    if (!correlator.CorrelateBlock(*workspace, static_cast<int>(length), stopping))
                        break;
                    if (Mode == Sink::Store)
                        StoreScores(destination, workspace->Output(), count);
                    else
                        AccumulateScores(destination, workspace->Output(), count);
                } else {
                    const double bound = rounding * std::sqrt(SumOfSquares(workspace->Input(), length));
                    if (!correlator.CorrelateBlock(*workspace, static_cast<int>(length), stopping))
                        break;
                    float* score = scores.get();
                    const double* blockMeans = means.get() + (s0 - first);
                    const double* blockSpreads = spreads.get() + (s0 - first);
                    Normalise(score, workspace->Output(), blockMeans, blockSpreads, count, level, k.filterSum, scale);
                    ScoreQuietWindows(score, x + (s0 - first), k.filter, m, blockMeans, blockSpreads, count, bound,
                                      scale);
                    Deliver<Mode>(destination, score, count);
                }
                if (missing.Any())
                    MarkHeldWindows(missing, m, count, destination);
            }
        }
    }
    if (stop)
        return KernelEnd::Cancelled;
    return failed ? KernelEnd::OutOfMemory : KernelEnd::Done;
}

int ResolveAttribute(const QHash<QString, int>& attributeMap, const QString& name)
{
    if (attributeMap.isEmpty())
        return 0;
    return attributeMap.value(name, 0);
}

} // namespace

TemplateMatcher::TemplateMatcher(DataSet* data, PatternsDataObject* pattern, int option, int algorithm)
    : m_Data(data)
    , m_Pattern(pattern)
    , m_Option(option)
    , m_Algorithm(algorithm)
    , m_Error(QStringLiteral("N/A"))
{
}

QString TemplateMatcher::GetAlgorithmName(int algorithm)
{
    switch (algorithm) {
    case 0: return QStringLiteral("Correlation");
    case 1: return QStringLiteral("Normalized Correlation");
    default: return QString();
    }
}

bool TemplateMatcher::Fail(const QString& error)
{
    m_Error = error;
    qDebug() << "TemplateMatcher:" << error;
    return false;
}

bool TemplateMatcher::Convolve(const QHash<QString, int>& attributeMap)
{
    return Convolve(0, m_Data ? m_Data->GetItemCount() : 0, attributeMap);
}

bool TemplateMatcher::Convolve(int from, int to, const QHash<QString, int>& attributeMap)
{
    // The previous matrix already belongs to the caller.
    m_Results = nullptr;
    m_ResultRows = 0;
    m_ResultColumns = 0;
    m_Cancelled = false;
    m_Error = QStringLiteral("N/A");
    if (!m_Data)
        return Fail(QStringLiteral("There is no data set to search."));
    if (!m_Pattern)
        return Fail(QStringLiteral("There is no pattern to search for."));
    if (m_Algorithm != 0 && m_Algorithm != 1)
        return Fail(QStringLiteral("Unknown matching algorithm %1.").arg(m_Algorithm));
    if (from < 0 || from > to || to > m_Data->GetItemCount())
        return Fail(QStringLiteral("The rows %1 to %2 lie outside the data set of %3 rows.")
                        .arg(from)
                        .arg(to)
                        .arg(m_Data->GetItemCount()));
    const int collections = m_Pattern->GetSignalCollectionCount();
    if (collections == 0)
        return Fail(QStringLiteral("The pattern \"%1\" holds no templates.").arg(m_Pattern->GetName()));
    const int n = to - from;
    int templateCount = 0;
    int fitting = 0; // templates that are scored
    int tooLong = 0; // templates that would be scored but are longer than the rows
    for (int r = 0; r < collections; ++r) {
        SignalTemplateCollectionDataObject* collection = m_Pattern->GetSignalCollection(r);
        if (!collection || collection->GetSignalCount() == 0)
            return Fail(QStringLiteral("The template collection at frequency factor %1 holds no templates.")
                            .arg(collection ? collection->GetFrequencyFactor() : 0.0));
        for (int i = 0; i < collection->GetSignalCount(); ++i) {
            SignalTemplateDataObject* signal = collection->GetSignalAt(i);
            if (!signal || !signal->GetData() || signal->GetSignalLength() < 1)
                return Fail(QStringLiteral("The template of attribute \"%1\" holds no values.")
                                .arg(signal ? signal->GetAttributeName() : QString()));
            const QString missing = signal->MissingSamplesText();
            if (!missing.isEmpty())
                return Fail(missing);
            const int attribute = ResolveAttribute(attributeMap, signal->GetAttributeName());
            if (attribute < 0)
                continue;
            if (signal->GetSignalLength() > n) {
                ++tooLong;
                continue;
            }
            ++fitting;
            if (attribute >= m_Data->GetAttributeCount() || m_Data->GetColumnLength(attribute) < to)
                return Fail(QStringLiteral("The template of attribute \"%1\" is matched with attribute %2, "
                                           "which the data set does not have.")
                                .arg(signal->GetAttributeName())
                                .arg(attribute));
        }
        templateCount += collection->GetSignalCount();
    }
    // One template too long for the rows only adds zeros to its row; when no
    // template fits at all, a matrix of zeros would pass for "no match here".
    if (fitting == 0 && tooLong > 0)
        return Fail(QStringLiteral("Every template of the pattern \"%1\" is longer than the %2 rows searched.")
                        .arg(m_Pattern->GetName())
                        .arg(n));

    qDebug() << "TemplateMatcher::Convolve()";
    float** results = new (std::nothrow) float*[static_cast<std::size_t>(collections)];
    if (!results)
        return Fail(QStringLiteral("There is not enough memory for the result matrix."));
    for (int r = 0; r < collections; ++r) {
        const std::size_t cells = static_cast<std::size_t>(std::max(n, 1));
        results[r] = new (std::nothrow) float[cells];
        if (!results[r]) {
            FreeResults(results, r);
            return Fail(QStringLiteral("There is not enough memory for the result matrix."));
        }
        // A row of a long search is tens of megabytes, filled once.
        AdviseHugePages(results[r], cells * sizeof(float));
        std::fill(results[r], results[r] + cells, 0.0f);
    }
    QElapsedTimer timer;
    timer.start();

    int done = 0;
    std::vector<double> centred;
    for (int r = 0; r < collections; ++r) {
        SignalTemplateCollectionDataObject* collection = m_Pattern->GetSignalCollection(r);
        float* row = results[r];
        for (int i = 0; i < collection->GetSignalCount(); ++i) {
            SignalTemplateDataObject* signal = collection->GetSignalAt(i);
            const int attribute = ResolveAttribute(attributeMap, signal->GetAttributeName());
            const int m = signal->GetSignalLength();
            if (attribute >= 0 && m <= n) {
                Kernel kernel;
                kernel.series = m_Data->GetColumnData(attribute) + from;
                kernel.n = n;
                kernel.m = m;
                kernel.filter = signal->GetData();
                if (m_Algorithm == 1) {
                    kernel.normalised = true;
                    qDebug() << "signal :" << signal->GetMean() << signal->GetStandardDeviation();
                    kernel.flat = IsFlat(signal); // adds zeros, and takes scores away where data is missing
                    centred = Centred(signal);
                    SetCentredTemplate(kernel, centred);
                }
                const KernelEnd end = RunKernel<Sink::Accumulate>(kernel, row, m_Cancel);
                if (end != KernelEnd::Done) {
                    FreeResults(results, collections);
                    m_Cancelled = end == KernelEnd::Cancelled;
                    return Fail(m_Cancelled ? QStringLiteral("The search was cancelled.")
                                            : QStringLiteral("There is not enough memory for the correlation."));
                }
            }
            ++done;
            if (m_Progress)
                m_Progress(done, templateCount);
        }
    }
    qDebug() << "Time taken:" << timer.elapsed();

    for (int r = 0; r < collections; ++r) {
        const int count = m_Pattern->GetSignalCollection(r)->GetSignalCount();
        qDebug() << "No Templates:" << count;
        const float divisor = static_cast<float>(count);
        float* row = results[r];
        for (int c = 0; c < n; ++c)
            row[c] /= divisor;
    }
    m_Results = results;
    m_ResultRows = collections;
    m_ResultColumns = n;
    return true;
}

bool TemplateMatcher::Search(const QHash<QString, int>& attributeMap, CutCollection* cuts,
                             CutSegment::SEGMENT_STATE searchState, const SearchProgress& progress)
{
    if (!m_Data || !m_Pattern) {
        m_Results = nullptr;
        m_ResultRows = 0;
        m_ResultColumns = 0;
        return Fail(m_Data ? QStringLiteral("There is no pattern to search for.")
                           : QStringLiteral("There is no data set to search."));
    }
    const int segments = cuts ? cuts->GetSegmentCount() : 0;
    if (progress.segments)
        progress.segments(0, segments);

    QElapsedTimer timer;
    timer.start();
    auto previous = m_Progress;
    m_Progress = [&](int done, int total) {
        if (previous)
            previous(done, total);
        if (progress.templates)
            progress.templates(done, total);
    };
    auto previousCancel = m_Cancel;
    if (progress.cancelled)
        m_Cancel = progress.cancelled;
    const bool ok = Convolve(0, m_Data->GetItemCount(), QHash<QString, int>(attributeMap));
    m_Progress = previous;
    m_Cancel = previousCancel;
    if (!ok)
        return false;
    qDebug() << "Time taken: " << timer.elapsed();

    // One report per segment, made about every hundredth of them.
    const int stride = std::max(1, segments / 100);
    for (int i = 0; i < segments; ++i) {
        CutSegment* segment = cuts->GetSegment(i);
        if (progress.segments && ((i + 1) % stride == 0 || i + 1 == segments))
            progress.segments(i + 1, segments);
        if (segment && segment->GetState() != searchState)
            MaskColumns(m_Results, m_ResultRows, m_ResultColumns, segment->GetStart(), segment->GetEnd());
    }
    return true;
}

bool TemplateMatcher::CheckTemplate(SignalTemplateDataObject* signal, DataSet* data, int attribute, int startIndex,
                                    int endIndex)
{
    if (!data)
        return Fail(QStringLiteral("There is no data set to search."));
    if (!signal || !signal->GetData() || signal->GetSignalLength() < 1)
        return Fail(QStringLiteral("The template holds no values."));
    const QString missing = signal->MissingSamplesText();
    if (!missing.isEmpty())
        return Fail(missing);
    if (startIndex < 0 || startIndex > endIndex || endIndex > data->GetItemCount())
        return Fail(QStringLiteral("The rows %1 to %2 lie outside the data set of %3 rows.")
                        .arg(startIndex)
                        .arg(endIndex)
                        .arg(data->GetItemCount()));
    if (attribute < 0 || attribute >= data->GetAttributeCount() || data->GetColumnLength(attribute) < endIndex)
        return Fail(QStringLiteral("The data set has no attribute %1.").arg(attribute));
    if (signal->GetSignalLength() > endIndex - startIndex)
        return Fail(QStringLiteral("The template of %1 values is longer than the %2 rows searched.")
                        .arg(signal->GetSignalLength())
                        .arg(endIndex - startIndex));
    return true;
}

bool TemplateMatcher::fastCorrelation(DataSet* data, SignalTemplateDataObject* signal, int attribute, float* scores,
                                      int startIndex, int endIndex, int transformType)
{
    if (!scores)
        return Fail(QStringLiteral("There is no score array."));
    if (!CheckTemplate(signal, data, attribute, startIndex, endIndex))
        return false;
    DataTransformer transformer(transformType);
    if (transformType == 0) {
        // The copy transform: the column itself serves.
        return convolveFast(data->GetColumnData(attribute) + startIndex, endIndex - startIndex, signal->GetData(),
                            signal->GetSignalLength(), scores);
    }
    int n = 0, m = 0;
    std::unique_ptr<double[]> series(transformer.TransformData(data, startIndex, endIndex, attribute, n));
    std::unique_ptr<double[]> filter(transformer.TransformSignal(signal->GetData(), signal->GetSignalLength(), m));
    if (!series || !filter)
        return Fail(QStringLiteral("Unknown transform type %1.").arg(transformType));
    return convolveFast(series.get(), n, filter.get(), m, scores);
}

bool TemplateMatcher::fastNormalizedRunningCorrelation(DataSet* data, SignalTemplateDataObject* signal, int attribute,
                                                       float* scores, int startIndex, int endIndex)
{
    if (!scores)
        return Fail(QStringLiteral("There is no score array."));
    if (!CheckTemplate(signal, data, attribute, startIndex, endIndex))
        return false;
    qDebug() << "signal :" << signal->GetMean() << signal->GetStandardDeviation();
    const int m = signal->GetSignalLength();
    const int n = endIndex - startIndex;
    const std::vector<double> centred = Centred(signal);
    Kernel kernel;
    kernel.series = data->GetColumnData(attribute) + startIndex;
    kernel.n = n;
    kernel.m = m;
    kernel.normalised = true;
    kernel.flat = IsFlat(signal);
    SetCentredTemplate(kernel, centred);
    if (RunKernel<Sink::Store>(kernel, scores, std::function<bool()>()) != KernelEnd::Done)
        return Fail(QStringLiteral("There is not enough memory for the correlation."));
    return true;
}

bool TemplateMatcher::convolveFast(const double* data, int dataLength, const double* filter, int filterLength,
                                   float* out)
{
    if (!data || !filter || !out || filterLength < 1 || filterLength > dataLength)
        return Fail(QStringLiteral("The template of %1 values does not fit the %2 values searched.")
                        .arg(filterLength)
                        .arg(dataLength));
    qDebug() << "starting fast convolve";
    QElapsedTimer timer;
    timer.start();
    Kernel kernel;
    kernel.series = data;
    kernel.n = dataLength;
    kernel.filter = filter;
    kernel.m = filterLength;
    if (RunKernel<Sink::Store>(kernel, out, std::function<bool()>()) != KernelEnd::Done)
        return Fail(QStringLiteral("There is not enough memory for the correlation."));
    qDebug() << "Time taken transform back: " << timer.elapsed();
    return true;
}

bool TemplateMatcher::correlation(DataSet* data, SignalTemplateDataObject* signal, int attribute, float* scores,
                                  int startIndex, int endIndex)
{
    if (!scores)
        return Fail(QStringLiteral("There is no score array."));
    if (!CheckTemplate(signal, data, attribute, startIndex, endIndex))
        return false;
    const double* x = data->GetColumnData(attribute) + startIndex;
    const double* t = signal->GetData();
    const int m = signal->GetSignalLength();
    const int h = (m - 1) / 2;
    const int n = endIndex - startIndex;
    for (int c = h; c < n - m / 2; ++c) {
        double sum = 0.0;
        for (int j = 0; j < m; ++j)
            sum += t[j] * x[c - h + j];
        scores[c] += static_cast<float>(sum);
    }
    return true;
}

bool TemplateMatcher::normalizedCorrelation(DataSet* data, SignalTemplateDataObject* signal, int attID, float* results,
                                            int startIndex, int endIndex)
{
    qDebug() << "void TemplateMatcher::normalizedCorrelation(DataSet *data, SignalTemplateDataObject * signal, "
                "int attID, float * results, int startIndex, int endIndex)"
             << startIndex << endIndex << (data ? data->GetItemCount() : 0);
    if (!results)
        return Fail(QStringLiteral("There is no score array."));
    if (!CheckTemplate(signal, data, attID, startIndex, endIndex))
        return false;
    const int rows = data->GetItemCount();
    const double* column = data->GetColumnData(attID);
    // The attribute's statistics are of the values present; a window that
    // holds a missing sample has no score of its own.
    const PresentStatistics present = PresentStatistics::Of(column, rows);
    const double mean = present.mean;
    const double sd = present.StdDev();
    const double* t = signal->GetData();
    const int m = signal->GetSignalLength();
    const int h = (m - 1) / 2;
    double divisor = sd * signal->GetStandardDeviation();
    if (divisor == 0.0)
        divisor = 1.0;
    const int left = startIndex + h;
    const int right = endIndex - 1 - m / 2;
    qDebug() << "left " << left << " right " << right;
    for (int k = left; k <= right; ++k) {
        double sum = 0.0;
        for (int j = 0; j < m; ++j)
            sum += (column[k - h + j] - mean) * (t[j] - signal->GetMean());
        results[k - left] = static_cast<float>(sum / divisor / m);
    }
    qDebug() << "Finished void TemplateMatcher::normalizedCorrelation(DataSet *data, SignalTemplateDataObject * "
                "signal, int attID, float * results, int startIndex, int endIndex)";
    return true;
}

bool TemplateMatcher::localNormalizedCorrelation(DataSet* data, SignalTemplateDataObject* signal, int attribute,
                                                 float* scores, int startIndex, int endIndex)
{
    if (!scores)
        return Fail(QStringLiteral("There is no score array."));
    if (!CheckTemplate(signal, data, attribute, startIndex, endIndex))
        return false;
    const double* x = data->GetColumnData(attribute) + startIndex;
    const double* t = signal->GetData();
    const int m = signal->GetSignalLength();
    const int h = (m - 1) / 2;
    const int n = endIndex - startIndex;
    for (int c = h; c < n - m / 2; ++c) {
        const double* window = x + c - h;
        double mean = 0.0;
        for (int j = 0; j < m; ++j)
            mean += window[j];
        mean /= m;
        double squares = 0.0, sum = 0.0;
        for (int j = 0; j < m; ++j) {
            const double d = window[j] - mean;
            squares += d * d;
            sum += d * (t[j] - signal->GetMean());
        }
        double divisor = std::sqrt(squares / m) * signal->GetStandardDeviation();
        if (divisor == 0.0)
            divisor = 1.0;
        scores[c] = static_cast<float>(sum / divisor / m);
    }
    return true;
}

void TemplateMatcher::NormalizeResults(float** results, int rows, int columns, float* min, float* max)
{
    float lo = MaskValue, hi = MaskValue;
    bool found = false;
    if (results) {
        for (int r = 0; r < rows; ++r) {
            const float* row = results[r];
            for (int c = 0; c < columns; ++c) {
                const float v = row[c];
                if (v == MaskValue || !std::isfinite(v))
                    continue;
                if (!found) {
                    lo = hi = v;
                    found = true;
                } else {
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            }
        }
    }
    if (found) {
        float span = hi - lo;
        if (span == 0.0f)
            span = 1.0f;
        for (int r = 0; r < rows; ++r) {
            float* row = results[r];
            for (int c = 0; c < columns; ++c) {
                if (row[c] != MaskValue)
                    row[c] = (row[c] - lo) / span;
            }
        }
    }
    if (min)
        *min = lo;
    if (max)
        *max = hi;
}

void TemplateMatcher::NormalizeResults(float* results, int count, float min, float max)
{
    if (!results)
        return;
    float span = max - min;
    if (span == 0.0f)
        span = 1.0f;
    for (int i = 0; i < count; ++i)
        results[i] = (results[i] - min) / span;
}

void TemplateMatcher::NormalizeResults(float** results, int rows, int columns, float min, float max)
{
    if (!results)
        return;
    for (int r = 0; r < rows; ++r)
        NormalizeResults(results[r], columns, min, max);
}

void TemplateMatcher::MaskColumns(float** results, int rows, int columns, int from, int to)
{
    if (!results)
        return;
    from = std::max(from, 0);
    to = std::min(to, columns);
    if (from >= to)
        return;
    for (int r = 0; r < rows; ++r)
        std::fill(results[r] + from, results[r] + to, MaskValue);
}

void TemplateMatcher::FreeResults(float** results, int rows)
{
    if (!results)
        return;
    for (int r = 0; r < rows; ++r)
        delete[] results[r];
    delete[] results;
}
