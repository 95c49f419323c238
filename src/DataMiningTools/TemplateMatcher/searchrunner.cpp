#include "searchrunner.h"

#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "matchresult.h"

std::unique_ptr<MatchResult> SearchRunner::Run(std::unique_ptr<PatternsDataObject> pattern, const Request& request,
                                               const TemplateMatcher::SearchProgress& progress)
{
    m_Error.clear();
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
    return result;
}
