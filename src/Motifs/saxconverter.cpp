/*
 * Turns a stretch of one data column into a word of letters. Convert drives the chain: Normalise
 * copies and scales the rows, frames of them are averaged, and ToSymbols replaces each mean by the
 * letter of the interval it falls in. The breakpoints between intervals come from a fixed Gaussian
 * table or are computed for the linear cut. Missing samples stay among the values until the frame
 * means leave them out.
 */
#include "saxconverter.h"

#include "DataHandler/dataset.h"
#include "DataHandler/missingsamples.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// Row n - 1 holds the n equiprobable breakpoints of the standard normal
// distribution (the inverse distribution function at i / (n + 1)), rounded
// to two decimals; unused places are never read.
const double kSaxGaussianTable[SAXConverter::kMaxGaussianBreakpoints][SAXConverter::kMaxGaussianBreakpoints] = {
    {0.00},
    {-0.43, 0.43},
    {-0.67, 0.00, 0.67},
    {-0.84, -0.25, 0.25, 0.84},
    {-0.97, -0.43, 0.00, 0.43, 0.97},
    {-1.07, -0.57, -0.18, 0.18, 0.57, 1.07},
    {-1.15, -0.67, -0.32, 0.00, 0.32, 0.67, 1.15},
    {-1.22, -0.76, -0.43, -0.14, 0.14, 0.43, 0.76, 1.22},
    {-1.28, -0.84, -0.52, -0.25, 0.00, 0.25, 0.52, 0.84, 1.28},
    {-1.34, -0.91, -0.60, -0.35, -0.11, 0.11, 0.35, 0.60, 0.91, 1.34},
    {-1.38, -0.97, -0.67, -0.43, -0.21, 0.00, 0.21, 0.43, 0.67, 0.97, 1.38},
    {-1.43, -1.02, -0.74, -0.50, -0.29, -0.10, 0.10, 0.29, 0.50, 0.74, 1.02, 1.43},
    {-1.47, -1.07, -0.79, -0.57, -0.37, -0.18, 0.00, 0.18, 0.37, 0.57, 0.79, 1.07, 1.47},
    {-1.50, -1.11, -0.84, -0.62, -0.43, -0.25, -0.08, 0.08, 0.25, 0.43, 0.62, 0.84, 1.11, 1.50},
    {-1.53, -1.15, -0.89, -0.67, -0.49, -0.32, -0.16, 0.00, 0.16, 0.32, 0.49, 0.67, 0.89, 1.15, 1.53},
    {-1.56, -1.19, -0.93, -0.72, -0.54, -0.38, -0.22, -0.07, 0.07, 0.22, 0.38, 0.54, 0.72, 0.93, 1.19, 1.56},
    {-1.59, -1.22, -0.97, -0.76, -0.59, -0.43, -0.28, -0.14, 0.00, 0.14, 0.28, 0.43, 0.59, 0.76, 0.97, 1.22, 1.59},
    {-1.62, -1.25, -1.00, -0.80, -0.63, -0.48, -0.34, -0.20, -0.07, 0.07, 0.20, 0.34, 0.48, 0.63, 0.80, 1.00, 1.25,
     1.62},
    {-1.64, -1.28, -1.04, -0.84, -0.67, -0.52, -0.39, -0.25, -0.13, 0.00, 0.13, 0.25, 0.39, 0.52, 0.67, 0.84, 1.04,
     1.28, 1.64},
};

// Built once, on the first call, and shared from then on. It holds 26 letters, so 25 is the
// largest valid index.
const QStringList& SaxLetterTable()
{
    static const QStringList letters = [] {
        QStringList list;
        for (char c = 'a'; c <= 'z'; ++c)
            list.append(QString(QLatin1Char(c)));
        return list;
    }();
    return letters;
}

} // namespace

int SAXConverter::UsableBreakpointCount(int breakpointCount, int cutType)
{
    // Without breakpoints there is a single interval, and every frame becomes "a".
    if (breakpointCount <= 0)
        return 0;
    // The lower limits differ: asked for 1 breakpoint, the Gaussian cut keeps it and can use two
    // letters, while the linear cut raises it to 2 and can use three.
    if (cutType == GaussianCut)
        return std::min(breakpointCount, kMaxGaussianBreakpoints);
    // Linear breakpoints exist for 2 .. 25 (26 letters).
    return std::max(2, std::min(breakpointCount, kMaxLinearBreakpoints));
}

std::unique_ptr<SAXString> SAXConverter::Convert(DataSet* data, int attribute, int from, int to, int breakpointCount,
                                                 int frameSize, int cutType, int normalisation) const
{
    auto word = std::make_unique<SAXString>();
    // The word records the bounds as asked for, even when Normalise clips them to the rows that
    // exist.
    word->SetStart(from);
    word->SetEnd(to);

    const int count = UsableBreakpointCount(breakpointCount, cutType);
    // Declared out here because breakpoints points into its buffer until ToSymbols has run.
    std::vector<double> linear;
    const double* breakpoints = nullptr;
    if (count > 0) {
        // Any code other than GaussianCut is handled as linear, the same choice
        // UsableBreakpointCount makes.
        if (cutType == GaussianCut) {
            breakpoints = GaussianBreakpoints(count);
        } else {
            linear = LinearBreakpoints(count);
            breakpoints = linear.data();
        }
    }

    const std::vector<double> values = Normalise(data, from, to, attribute, normalisation);
    const int n = static_cast<int>(values.size());
    // Null data, an unknown attribute or an empty range ends here: the word has its bounds but is
    // given no symbols.
    if (n == 0)
        return word;
    // A frame size below 1 counts as 1, which also keeps the division below from dividing by zero.
    const int frame = std::max(1, frameSize);
    // Rounds up so that leftover rows get a frame of their own: 10 values in frames of 4 give 3
    // frames, the last one averaging only values 8 and 9.
    const int frames = (n + frame - 1) / frame;
    std::vector<double> means(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // Of the values present (a missing sample is left out, never a 0).
        const int first = i * frame;
        const int last = std::min(first + frame, n);
        double sum = 0.0;
        int present = 0;
        for (int k = first; k < last; ++k) {
            const double v = values[static_cast<size_t>(k)];
            if (!MissingSamples::IsMissing(v)) {
                sum += v;
                ++present;
            }
        }
        // A frame with no sample present gets NaN, which ToSymbols turns into "a".
        means[static_cast<size_t>(i)] = present > 0 ? sum / static_cast<double>(present) : std::nan("");
    }
    word->SetString(ToSymbols(breakpoints, means.data(), frames, breakpoints ? count : 0));
    return word;
}

std::vector<double> SAXConverter::Normalise(DataSet* data, int from, int to, int attribute, int normalisation) const
{
    std::vector<double> values;
    if (!data || attribute < 0 || attribute >= data->GetAttributeCount())
        return values;
    // The column can be shorter than the item count; the smaller of the two keeps the copy inside
    // it.
    const int rows = std::min(data->GetItemCount(), data->GetColumnLength(attribute));
    const int first = std::max(0, from);
    // The end is exclusive: from 2 to 5 copies rows 2, 3 and 4.
    const int last = std::min(to, rows);
    const double* column = data->GetColumnData(attribute);
    if (!column || last <= first)
        return values;
    values.assign(column + first, column + last);

    if (normalisation == LocalNormalisation) {
        // Of the values present; a missing sample stays one.
        const PresentStatistics present = PresentStatistics::Of(values.data(), std::int64_t(values.size()));
        const double mean = present.mean;
        // One row or no variation: not a number, which every frame turns into "a".
        const double s = present.SampleStdDev();
        for (double& v : values)
            v = (v - mean) / s;
    } else if (normalisation == GlobalNormalisation) {
        // The limits belong to the attribute, not to the copied rows, so words made from different
        // ranges share one scale.
        const double min = data->GetMinValue(attribute);
        const double max = data->GetMaxValue(attribute);
        // Maps the minimum to -1.5 and the maximum to 1.5: with limits 10 and 30, a value of 20
        // becomes 10 * 3 / 20 - 1.5 = 0. If both limits equal the value, 0 / 0 gives NaN and the
        // frame ends up as "a".
        for (double& v : values)
            v = (v - min) * 3.0 / (max - min) - 1.5;
    }
    // With any other code the values are returned as they were copied.
    return values;
}

QString SAXConverter::ToSymbols(const double* breakpoints, const double* frameMeans, int frameCount,
                                int breakpointCount)
{
    const QStringList& letters = SaxLetterTable();
    // One breakpoint fewer than there are letters at most, so k below cannot run past "z".
    const int count = breakpoints ? std::max(0, std::min(breakpointCount, letters.size() - 1)) : 0;
    QString text;
    text.reserve(std::max(0, frameCount));
    for (int i = 0; i < frameCount; ++i) {
        const double mean = frameMeans[i];
        int k = 0;
        // Counts the breakpoints at or below the mean, which needs them in ascending order. With
        // -0.43 and 0.43, a mean of -0.5 gives "a", -0.43 itself gives "b" and 0.5 gives "c". NaN
        // fails the comparison at once and stays at "a".
        while (k < count && mean >= breakpoints[k])
            ++k;
        text.append(letters.at(k));
    }
    return text;
}

const double* SAXConverter::GaussianBreakpoints(int n)
{
    if (n < 1 || n > kMaxGaussianBreakpoints)
        return nullptr;
    // Points into the static table, so the caller must not free it; just the first n places of the
    // row count.
    return kSaxGaussianTable[n - 1];
}

std::vector<double> SAXConverter::LinearBreakpoints(int n)
{
    std::vector<double> breakpoints;
    // Convert does not get this empty result, since UsableBreakpointCount has already raised its
    // linear count to 2 or more.
    if (n < 2)
        return breakpoints;
    const double step = 2.0 / (n + 1);
    breakpoints.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        breakpoints.push_back(i * step - 1.0);
    return breakpoints;
}

QString SAXConverter::GetCutTypeName(int code)
{
    switch (code) {
    case GaussianCut: return QStringLiteral("Guassian Cut");
    case LinearCut: return QStringLiteral("Linear Cut");
    default: return QString();
    }
}

QString SAXConverter::GetNormalisationName(int code)
{
    switch (code) {
    case LocalNormalisation: return QStringLiteral("Local Normalization");
    case GlobalNormalisation: return QStringLiteral("Global Normalization");
    case NoNormalisation: return QStringLiteral("No Normalization");
    default: return QString();
    }
}
