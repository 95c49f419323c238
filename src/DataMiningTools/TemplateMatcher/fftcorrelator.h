#ifndef FFTCORRELATOR_H
#define FFTCORRELATOR_H

#include "fftengine.h"

#include <cstdint>
#include <functional>
#include <memory>

// Sliding dot products of a long real series with one short real template,
//     out[s] = sum over j = 0 .. m - 1 of t[j] * x[s + j],
// for every window start s whose m values all lie in the series, computed by
// overlap-save: the series is cut into blocks of N values that overlap by
// m - 1, each block is correlated through one forward and one backward
// transform of length N, and each yields N - m + 1 results. The template's
// spectrum is computed once. N is a small power of two chosen from m, so a
// search of 24 million rows needs a few hundred kilobytes of buffers per
// thread instead of full-length transforms.
//
// Every block is computed the same way whichever thread runs it, so the
// results do not depend on the number of threads.
class FftCorrelator
{
public:
    // templateLength >= 1. blockLength 0 picks the block length from the
    // template length; a given one (>= templateLength) is used as it is.
    explicit FftCorrelator(int templateLength, int blockLength = 0);

    // False when the plans could not be made or the arguments are unusable.
    bool IsValid() const { return m_Valid; }
    int GetTemplateLength() const { return m_TemplateLength; }
    int GetBlockLength() const { return m_BlockLength; }
    // Results per block: N - m + 1.
    int GetStep() const { return m_BlockLength - m_TemplateLength + 1; }

    // The template's m values; its spectrum is kept (conjugated and scaled
    // by 1 / N so that a block needs one multiplication per bin).
    bool SetTemplate(const double* values);

    // Buffers of one thread.
    class Workspace
    {
    public:
        // N values; the caller fills the first `length` of them before
        // CorrelateBlock.
        double* Input() { return m_Input.get(); }
        // After CorrelateBlock: Output()[i] is the dot product of the template
        // with Input()[i .. i + m - 1], for i = 0 .. length - m.
        const double* Output() const { return m_Output.get(); }
        bool IsValid() const { return m_Input && m_Spectrum && m_Output; }

    private:
        friend class FftCorrelator;
        FftEngine::RealBuffer m_Input;
        FftEngine::ComplexBuffer m_Spectrum;
        FftEngine::RealBuffer m_Output;
    };
    // A new workspace, or null when memory is short.
    std::unique_ptr<Workspace> NewWorkspace() const;

    // Correlates the first `length` input values (m <= length <= N) of the
    // workspace with the template; the rest of the input is cleared here.
    void CorrelateBlock(Workspace& workspace, int length) const;
    // The same, asking `stopped` between the forward and the backward
    // transform (a block of a long template is tens of milliseconds each):
    // false, the output not made, when it answers true.
    bool CorrelateBlock(Workspace& workspace, int length, const std::function<bool()>& stopped) const;

    // The whole series at once, blocks in parallel (OpenMP): out receives
    // n - m + 1 values. False when n < m or memory is short.
    bool Correlate(const double* series, std::int64_t n, double* out) const;

    // The block length for a template of m values over a series of n values
    // (0: not known): a power of two, no longer than the series needs.
    // 0 when m is too large for a block.
    static int ChooseBlockLength(int templateLength, std::int64_t seriesLength = 0);

private:
    int m_TemplateLength = 0;
    int m_BlockLength = 0;
    bool m_Valid = false;
    bool m_HasTemplate = false;
    fftw_plan m_Forward = nullptr;
    fftw_plan m_Backward = nullptr;
    FftEngine::ComplexBuffer m_TemplateSpectrum;
};

#endif // FFTCORRELATOR_H
