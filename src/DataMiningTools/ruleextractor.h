#ifndef RULEEXTRACTOR_H
#define RULEEXTRACTOR_H

#include <QList>
#include <QPair>
#include <QStringList>

class CutCollection;
class DataSet;
class LabelCollection;
class ProgressReporter;

// Finds where behaviour labels follow one another in the rule's order, each
// label's segment starting at the previous one's end or at most
// kChainDistance rows after it, and proposes [R.start, R.start + length)
// in the segment R that follows each chain (when R has the search state and
// is long enough). Each step keeps every reached segment once, and equal
// proposals are merged, so a dense label set cannot multiply the chains.
class RuleExtractor
{
public:
    static constexpr int kChainDistance = 600;

    RuleExtractor() = default;

    void SetDataSet(DataSet* data) { m_DataSet = data; }
    void SetLabelCollection(LabelCollection* labels) { m_Labels = labels; }
    void SetSearchLength(int length) { m_SearchLength = length; }
    void SetRule(const QStringList& rule) { m_Rule = rule; }

    // Progress is optional (the wizard shows a ProgressDialogReporter).
    void Extract(ProgressReporter* progress, CutCollection* cuts, int searchState);

    // Proposals [first, end), in the order their chains were found.
    const QList<QPair<int, int>>& GetResults() const { return m_Results; }
    QList<QPair<int, int>> TakeResults();
    // Chain ends left after the last step (for tests and benchmarks).
    int GetChainEndCount() const { return m_ChainEnds; }

private:
    QList<QPair<int, int>> m_Results;
    DataSet* m_DataSet = nullptr;
    LabelCollection* m_Labels = nullptr;
    int m_SearchLength = -1;
    QStringList m_Rule;
    int m_ChainEnds = 0;
};

#endif // RULEEXTRACTOR_H
