/*
 * Correlates a long series with a short template through block transforms. The constructor fixes
 * the block length and fetches shared plans, SetTemplate then stores the prepared spectrum, and
 * from there on the object is only read, so threads can share it as long as each brings its own
 * Workspace. Correlate cuts the series into overlapping blocks and runs CorrelateBlock on them in
 * parallel; a caller can also fill a workspace and run single blocks itself.
 */
#include "fftcorrelator.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// Block lengths are held as int and passed to FFTW as int; this bound, 2^28, stays well inside
// that range.
const std::int64_t kMaxBlockLength = std::int64_t(1) << 28;

// The smallest power of two that is at least n; 1 for n below 1.
std::int64_t NextPowerOfTwo(std::int64_t n)
{
    std::int64_t p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

} // namespace

int FftCorrelator::ChooseBlockLength(int templateLength, std::int64_t seriesLength)
{
    if (templateLength < 1)
        return 0;
    const std::int64_t m = templateLength;
    // Small transforms stay in the caches; a block several times the template
    // keeps the m - 1 overlap a small share of the work.
    std::int64_t n = NextPowerOfTwo(std::max<std::int64_t>(4 * m, 2048));
    // A short series caps the block, but never below m. For m = 100 the first choice is 2048; a
    // series of 1000 values lowers it to 1024, which still gives 925 results and so covers all 901
    // window starts.
    if (seriesLength > 0)
        n = std::min(n, NextPowerOfTwo(std::max<std::int64_t>(seriesLength, m)));
    if (n > kMaxBlockLength)
        return 0;
    return static_cast<int>(n);
}

FftCorrelator::FftCorrelator(int templateLength, int blockLength)
    : m_TemplateLength(templateLength)
{
    if (blockLength == 0)
        blockLength = ChooseBlockLength(templateLength);
    m_BlockLength = blockLength;
    // A template too long for a block arrives here with length 0 and is refused by the second
    // test; m_Valid then stays false and the other methods decline to work.
    if (templateLength < 1 || blockLength < templateLength || blockLength > kMaxBlockLength)
        return;
    m_Forward = FftEngine::ForwardPlan(m_BlockLength);
    m_Backward = FftEngine::BackwardPlan(m_BlockLength);
    m_TemplateSpectrum = FftEngine::AllocComplex(static_cast<std::size_t>(m_BlockLength / 2 + 1));
    m_Valid = m_Forward && m_Backward && m_TemplateSpectrum;
}

bool FftCorrelator::SetTemplate(const double* values)
{
    if (!m_Valid || !values)
        return false;
    const std::size_t n = static_cast<std::size_t>(m_BlockLength);
    FftEngine::RealBuffer padded = FftEngine::AllocReal(n);
    if (!padded)
        return false;
    std::memcpy(padded.get(), values, sizeof(double) * static_cast<std::size_t>(m_TemplateLength));
    // The template is padded to the full block because both spectra must have the same length to
    // be multiplied bin by bin.
    std::fill(padded.get() + m_TemplateLength, padded.get() + n, 0.0);
    fftw_execute_dft_r2c(m_Forward, padded.get(), m_TemplateSpectrum.get());
    // conj(T) / N: the block product then is a correlation, already scaled.
    const double scale = 1.0 / static_cast<double>(m_BlockLength);
    const int bins = m_BlockLength / 2 + 1;
    for (int k = 0; k < bins; ++k) {
        m_TemplateSpectrum[k][0] *= scale;
        // Negating the imaginary part conjugates the spectrum, which turns the product from a
        // convolution into a correlation.
        m_TemplateSpectrum[k][1] *= -scale;
    }
    m_HasTemplate = true;
    return true;
}

std::unique_ptr<FftCorrelator::Workspace> FftCorrelator::NewWorkspace() const
{
    if (!m_Valid)
        return nullptr;
    std::unique_ptr<Workspace> workspace(new Workspace());
    const std::size_t n = static_cast<std::size_t>(m_BlockLength);
    workspace->m_Input = FftEngine::AllocReal(n);
    workspace->m_Spectrum = FftEngine::AllocComplex(n / 2 + 1);
    workspace->m_Output = FftEngine::AllocReal(n);
    if (!workspace->IsValid())
        return nullptr;
    return workspace;
}

void FftCorrelator::CorrelateBlock(Workspace& workspace, int length) const
{
    // An empty function is never asked, so this form always runs to the end and the result needs
    // no check.
    CorrelateBlock(workspace, length, std::function<bool()>());
}

bool FftCorrelator::CorrelateBlock(Workspace& workspace, int length, const std::function<bool()>& stopped) const
{
    double* input = workspace.m_Input.get();
    fftw_complex* spectrum = workspace.m_Spectrum.get();
    // A reused workspace still holds the tail of an earlier block, which would otherwise leak into
    // the last results.
    if (length < m_BlockLength)
        std::fill(input + std::max(length, 0), input + m_BlockLength, 0.0);
    fftw_execute_dft_r2c(m_Forward, input, spectrum);
    // On a stop the output buffer keeps whatever it held before, so the caller must not read it as
    // this block's result.
    if (stopped && stopped())
        return false;
    const fftw_complex* t = m_TemplateSpectrum.get();
    const int bins = m_BlockLength / 2 + 1;
    // The complex product is written over the input spectrum; both parts are computed first
    // because each needs the old values.
    for (int k = 0; k < bins; ++k) {
        const double re = spectrum[k][0] * t[k][0] - spectrum[k][1] * t[k][1];
        const double im = spectrum[k][0] * t[k][1] + spectrum[k][1] * t[k][0];
        spectrum[k][0] = re;
        spectrum[k][1] = im;
    }
    fftw_execute_dft_c2r(m_Backward, spectrum, workspace.m_Output.get());
    return true;
}

bool FftCorrelator::Correlate(const double* series, std::int64_t n, double* out) const
{
    if (!m_Valid || !m_HasTemplate || !series || !out || n < m_TemplateLength)
        return false;
    const std::int64_t results = n - m_TemplateLength + 1;
    const std::int64_t step = GetStep();
    // Rounded up, so a partial last block counts. With n = 5000, m = 100 and N = 2048 there are
    // 4901 results at 1949 per block, hence 3 blocks; the last starts at 3898, yields 1003 results
    // and reads 1102 values, ending exactly at 5000.
    const std::int64_t blocks = (results + step - 1) / step;
    std::atomic<bool> failed(false);
#pragma omp parallel
    {
        std::unique_ptr<Workspace> workspace = NewWorkspace();
        if (!workspace)
            failed = true;
#pragma omp for schedule(dynamic, 4)
        for (std::int64_t b = 0; b < blocks; ++b) {
            // Every thread of the team has to reach the loop and it cannot be left early, so a
            // thread without buffers skips its blocks; failed already makes the whole call return
            // false.
            if (!workspace)
                continue;
            const std::int64_t first = b * step;
            const std::int64_t count = std::min(step, results - first);
            const int length = static_cast<int>(count + m_TemplateLength - 1);
            std::memcpy(workspace->Input(), series + first, sizeof(double) * static_cast<std::size_t>(length));
            CorrelateBlock(*workspace, length);
            // Blocks write disjoint ranges of out, so no lock is needed. Results past count would
            // involve padding or wrapped values and are not copied.
            std::memcpy(out + first, workspace->Output(), sizeof(double) * static_cast<std::size_t>(count));
        }
    }
    return !failed;
}
