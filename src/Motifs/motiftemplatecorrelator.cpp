#include "motiftemplatecorrelator.h"

#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/fftcorrelator.h"
#include "Motifs/centredseries.h"
#include "Motifs/motifinstance.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>

MotifTemplateCorrelator::MotifTemplateCorrelator(DataSet* data)
    : m_DataSet(data)
{
}

bool MotifTemplateCorrelator::Compute(DataSet* data, MotifInstance* motif, ProgressReporter* progress)
{
    m_Values.clear();
    m_Pointers.clear();
    m_Columns = 0;
    m_Window = 0;
    DataSet* source = m_DataSet ? m_DataSet : data;
    if (!source || !motif || source->GetAttributeCount() < 1 || !source->GetColumnData(0)
        || source->GetColumnLength(0) < source->GetItemCount()) {
        m_Error = QCoreApplication::translate("MotifWindow",
                                              "Invalid Data Set. Please load a valid data set into the application.");
        return false;
    }
    const int n = source->GetItemCount();
    const int count = motif->GetInstanceCount();
    if (count == 0)
        return true;
    int w = motif->GetLength();
    if (w < 1) {
        long long lengths = 0;
        for (const MotifInstance::Range& range : motif->GetInstances())
            lengths += std::max(range.second - range.first, 0);
        w = int(lengths / count);
    }
    if (w < 1) {
        m_Error = QCoreApplication::translate("MotifWindow", "The motif has no length to search with.");
        return false;
    }
    m_Window = w;
    const int h = w / 2;
    const double* x = source->GetColumnData(0);
    try {
        m_Values.assign(std::size_t(count) * std::size_t(n), 0.0f);
        m_Pointers.resize(std::size_t(count));
        for (int k = 0; k < count; ++k)
            m_Pointers[std::size_t(k)] = m_Values.data() + std::size_t(k) * std::size_t(n);
        m_Columns = n;

        CentredSeries centred;
        if (!centred.Compute(x, n))
            throw std::bad_alloc();
        const std::vector<double>& y = centred.values;
        const MissingSamples& missing = centred.missing;
        // Per occurrence length L: position p correlates the L rows from
        // p + h - w + 1 on, each window centred on its own mean and scaled by
        // its own spread (entry p of means and spreads).
        const int lead = w - 1 - h;
        int statisticsLength = 0;
        std::vector<double> means;
        std::vector<double> spreads;

        const QString label = QCoreApplication::translate("MotifWindow", "Processing %1 of %2");
        // p runs w - 1 - h .. n - 1 - h, so the dot products start at y[0]
        // and there are n - w + 1 of them.
        const int positions = n - w + 1;
        std::vector<double> series;
        std::vector<double> dots;
        std::vector<double> pattern;
        for (int k = 0; k < count; ++k) {
            if (progress) {
                progress->Start(label.arg(k).arg(count), count);
                progress->Update(k);
            }
            const MotifInstance::Range range = motif->GetInstance(k);
            const int s0 = range.first;
            const int length = range.second - range.first;
            if (length < 1 || s0 < 0 || range.second > n || positions < 1)
                continue;
            float* row = m_Pointers[std::size_t(k)];
            if (missing.Holds(s0, length)) {
                // A template over a missing sample matches nothing.
                std::fill(row + lead, row + lead + positions, std::numeric_limits<float>::quiet_NaN());
                continue;
            }
            if (length != statisticsLength) {
                if (!centred.WindowStatistics(length, lead, means, spreads))
                    throw std::bad_alloc();
                statisticsLength = length;
            }
            // The template's mean, values and spread in double, the mean
            // summed about the first row: at a barometer's offset a single
            // precision mean would be off by more than the changes it
            // centres.
            double sum = 0.0;
            for (int r = s0; r < s0 + length; ++r)
                sum += x[r] - x[s0];
            const double mu = x[s0] + sum / length;
            double squares = 0.0;
            double templateSum = 0.0;
            pattern.assign(std::size_t(length), 0.0);
            for (int j = 0; j < length; ++j) {
                const double centredValue = x[s0 + j] - mu;
                pattern[std::size_t(j)] = centredValue;
                templateSum += centredValue;
                squares += centredValue * centredValue;
            }
            const double sigma = std::sqrt(squares / length);
            if (!(sigma > 1e-10 * std::abs(mu))) {
                // A template without spread but its rounding matches nothing.
                std::fill(row + lead, row + lead + positions, std::numeric_limits<float>::quiet_NaN());
                continue;
            }

            // The series followed by length - 1 zeros, so that the transform
            // never wraps round; a window that runs past the last row has no
            // score.
            series.assign(std::size_t(n) + std::size_t(length) - 1, 0.0);
            std::copy(y.begin(), y.end(), series.begin());
            dots.assign(std::size_t(positions), 0.0);
            FftCorrelator correlator(length);
            if (!correlator.IsValid() || !correlator.SetTemplate(pattern.data())
                || !correlator.Correlate(series.data(), std::int64_t(positions) + length - 1, dots.data()))
                throw std::bad_alloc();
            const float lengthF = float(length);
            const int whole = std::min(positions, n - length + 1); // windows that lie in the rows
            for (int i = 0; i < whole; ++i) {
                const int p = i + lead;
                const double numerator = dots[std::size_t(i)] - means[std::size_t(p)] * templateSum;
                // No score where the window holds a missing sample (its mean
                // is NaN) or has no spread but its rounding.
                if (centred.WithoutSpread(means[std::size_t(p)], spreads[std::size_t(p)])) {
                    row[p] = std::numeric_limits<float>::quiet_NaN();
                    continue;
                }
                float d = float(sigma * spreads[std::size_t(p)]);
                if (d == 0.0f || !std::isfinite(d))
                    d = 1.0f;
                row[p] = std::min(std::max((float(numerator) / d) / lengthF, -1.0f), 1.0f);
            }
        }
    } catch (const std::bad_alloc&) {
        m_Values.clear();
        m_Pointers.clear();
        m_Columns = 0;
        m_Error = QCoreApplication::translate("MotifWindow", "Memory limits exceeded");
        if (progress)
            progress->Finish();
        return false;
    }
    if (progress)
        progress->Finish();
    return true;
}
