/*
 * Result changes all go through Replace, which swaps first and signals second, so receivers
 * already read the new result; threshold changes rescan the centres in place.
 */
#include "matchresultstate.h"

#include "matchresult.h"

MatchResultState::MatchResultState(QObject* parent)
    : QObject(parent)
{
}

MatchResultState::~MatchResultState()
{
    Clear();
}

std::unique_ptr<MatchResult> MatchResultState::Replace(std::unique_ptr<MatchResult> next)
{
    std::unique_ptr<MatchResult> previous = std::move(m_Result);
    m_Result = std::move(next);
    // The previous result is alive until the caller lets it go: the
    // receivers move off it here.
    emit ResultChanged();
    return previous;
}

void MatchResultState::SetResult(std::unique_ptr<MatchResult> result, float threshold)
{
    m_Threshold = threshold;
    // Scanned before the swap, so receivers of ResultChanged find the centres ready;
    // CentresChanged is not emitted here.
    if (result)
        result->ComputeCentres(threshold);
    Replace(std::move(result));
}

std::unique_ptr<MatchResult> MatchResultState::TakeResult()
{
    return Replace(nullptr);
}

void MatchResultState::Clear()
{
    // The discarded return value frees the old result as this statement ends, after the signal.
    Replace(nullptr);
}

void MatchResultState::SetThreshold(float threshold)
{
    m_Threshold = threshold;
    ComputeCentres();
}

void MatchResultState::ComputeCentres()
{
    if (m_Result)
        m_Result->ComputeCentres(m_Threshold);
    // Emitted even when there is no result to scan.
    emit CentresChanged();
}

void MatchResultState::ClearCentres()
{
    if (m_Result)
        m_Result->ClearCentres();
}
