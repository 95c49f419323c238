#ifndef SEQUITURCORRELATION_H
#define SEQUITURCORRELATION_H

#include "sequitursymbol.h"

#include <QString>
#include <vector>

class DataSet;

// Sequitur over SAX words that remember the rows they encode, where two
// digrams count as the same when the data behind them is alike: two pairs of
// windows are similar when each window of one pair correlates (Pearson) with
// the corresponding window of the other above 0.6 (single precision, widened
// to double). Digrams that hold a non-terminal, or words without data, are
// compared by text.
//
// The digram table keeps its digrams in the order they were registered and
// searches them in that order, so the grammar never depends on a hash seed.
// A digram is registered once: a later digram with the same two words whose
// windows both correlate above 0.5 with a registered one's is not added.
// Searches skip entries whose symbol has left the grammar or now ends its
// rule, and never match a digram with itself.
//
// Cost: every check compares its digram with every registered one (two
// correlations over window-length rows each), so a run grows with the square
// of the number of words.

struct SequiturCorrelationFamily;

// A symbol's payload: the word and the rows [from, to) of the attribute it
// encodes; symbols that make their own value have no data set.
struct SymbolValueCorrelation
{
    SymbolValueCorrelation() = default;
    SymbolValueCorrelation(const QString& word, DataSet* dataSet, int attributeIndex, int fromRow, int toRow)
        : text(word)
        , data(dataSet)
        , attribute(attributeIndex)
        , from(fromRow)
        , to(toRow)
    {
    }
    QString text;
    DataSet* data = nullptr;
    int attribute = 0;
    int from = 0;
    int to = 0;

    // The window's mean and root of squared deviations over the rows
    // [from, to) of an attribute, computed once on first use (the window is
    // compared with many others); valid for the data set and attribute named.
    struct WindowStatistics
    {
        const DataSet* data = nullptr;
        int attribute = -1;
        double mean = 0.0;
        double root = 0.0;
    };
    mutable WindowStatistics statistics;
};

using SymbolCorrelation = SequiturSymbolT<SequiturCorrelationFamily>;
using GuardCorrelation = SequiturGuardT<SequiturCorrelationFamily>;
using NonTerminalCorrelation = SequiturNonTerminalT<SequiturCorrelationFamily>;
using TerminalCorrelation = SequiturTerminalT<SequiturCorrelationFamily>;
using RuleCorrelation = SequiturRuleT<SequiturCorrelationFamily>;
using SequiturCorrelationRun = SequiturRunT<SequiturCorrelationFamily>;

// The key of the correlation digram table: the pair (s, s.next).
struct DigramCorrelation
{
    explicit DigramCorrelation(SymbolCorrelation* first)
        : s(first)
    {
    }
    SymbolCorrelation* s;
};
// Table equality: the same two words in order and, when both digrams are
// words with data, both windows correlating above 0.5.
bool operator==(const DigramCorrelation& a, const DigramCorrelation& b);
uint qHash(const DigramCorrelation& digram, uint seed = 0);

// The process-wide table of registered digrams, in registration order.
class DigramCorrelationTable
{
public:
    static std::vector<SymbolCorrelation*>& Get();
    // Correlations computed since start-up (for benchmarks).
    static qint64 GetCorrelationCount();
};

struct SequiturCorrelationFamily
{
    using Value = SymbolValueCorrelation;

    // The similarity threshold, 0.6 in single precision; the table equality's.
    static double SimilarThreshold();
    static constexpr double kTableThreshold = 0.5;

    // Whether (a, a.next) and (b, b.next) are similar under a threshold; the
    // data set and attribute come from a's words, b gives only its rows.
    static bool IsSimilarAbove(const SymbolCorrelation* a, const SymbolCorrelation* b, double threshold);
    // DataProcessor::Correlation(a.data, a.attribute, a.from, a.to, b.from,
    // b.to), to the last bit: the same sums in the same order, with each
    // window's mean and root of squares kept in its value.
    static double WindowCorrelation(const SymbolValueCorrelation* a, const SymbolValueCorrelation* b);

    static SymbolCorrelation* FindSimilar(SymbolCorrelation* s);
    static bool IsSimilar(const SymbolCorrelation* a, const SymbolCorrelation* b);
    static void Register(SymbolCorrelation* s);
    static void Forget(SymbolCorrelation* s);
    static void Clear();
};

#endif // SEQUITURCORRELATION_H
