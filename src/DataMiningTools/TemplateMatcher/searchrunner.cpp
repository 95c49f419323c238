#include "searchrunner.h"

#include "DataHandler/resultcoverage.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "matchresult.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The columns where every template of a collection has a window, as the
// matcher aligns them: the others score 0 without comparing anything, and
// are neither a score nor a gap's doing.
std::pair<int, int> WindowedColumns(const PatternsDataObject* pattern, int row, int columns)
{
    int longest = 0;
    if (pattern && row < pattern->GetSignalCollectionCount()) {
        const SignalTemplateCollectionDataObject* collection = pattern->GetSignalCollection(row);
        for (int k = 0; collection && k < collection->GetSignalCount(); ++k)
            longest = std::max(longest, collection->GetSignalAt(k)->GetSignalLength());
    }
    return {std::max(longest - 1, 0) / 2, columns - 1 - longest / 2};
}

// Whether the scores tell of a search over a sparse channel: a row of the
// data has a score where any template collection scored it; masked rows
// were not searched, and rows without a window compared nothing, so neither
// counts.
QString CoverageNote(const MatchResult& result, const SearchRunner::Request& request)
{
    float** scores = result.GetScores();
    const int rows = result.GetRows();
    const int columns = result.GetColumns();
    if (!scores || rows <= 0 || columns <= 0)
        return QString();
    std::vector<std::pair<int, int>> windowed;
    for (int r = 0; r < rows; ++r)
        windowed.push_back(WindowedColumns(result.GetPattern(), r, columns));
    std::int64_t searched = 0;
    std::int64_t scored = 0;
    for (int c = 0; c < columns; ++c) {
        bool compared = false;
        bool any = false;
        for (int r = 0; r < rows; ++r) {
            const float v = scores[r][c];
            if (v == TemplateMatcher::MaskValue || c < windowed[size_t(r)].first || c > windowed[size_t(r)].second)
                continue;
            compared = true;
            any = any || std::isfinite(v);
        }
        searched += compared ? 1 : 0;
        scored += any ? 1 : 0;
    }
    ResultCoverage coverage(QStringLiteral("Template Search"), searched, ResultCoverage::Window);
    coverage.SetMeasure(QStringLiteral("a score"));
    coverage.AddResult(QStringLiteral("score"), scored);
    std::vector<int> inputs;
    for (int attribute : request.attributeMap)
        inputs.push_back(attribute);
    coverage.AddInputs(request.data, inputs);
    return coverage.Text();
}

} // namespace

std::unique_ptr<MatchResult> SearchRunner::Run(std::unique_ptr<PatternsDataObject> pattern, const Request& request,
                                               const TemplateMatcher::SearchProgress& progress)
{
    m_Error.clear();
    m_Coverage.clear();
    TemplateMatcher matcher(request.data, pattern.get(), 0, request.algorithm);
    if (!matcher.Search(request.attributeMap, request.cuts, request.searchState, progress)) {
        m_Error = matcher.GetError();
        return nullptr;
    }
    // The engine hands the matrix to its caller; it is owned from here on.
    auto result = std::make_unique<MatchResult>(matcher.GetResults(), matcher.GetResultRows(),
                                                matcher.GetResultColumns(), std::move(pattern),
                                                request.attributeMap);
    if (request.algorithm != 1) {
        float min = 0.0f;
        float max = 0.0f;
        TemplateMatcher::NormalizeResults(result->GetScores(), result->GetRows(), result->GetColumns(), &min, &max);
    }
    m_Coverage = CoverageNote(*result, request);
    return result;
}
