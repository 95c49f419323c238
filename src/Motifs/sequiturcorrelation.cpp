/*
 * Decides when two digrams count as alike by correlating the data rows behind their words, and
 * keeps the registered digrams in a plain vector searched from the oldest on. The grammar's
 * check() first searches at the 0.6 threshold and registers the digram only when nothing matches;
 * registration and removal use the looser table equality at 0.5, which also demands the same
 * words. The table holds raw symbol pointers, so it must be emptied before the symbol pool is
 * freed. Window statistics are cached inside the symbols' values, which clones of a word share.
 */
#include "sequiturcorrelation.h"

#include "DataHandler/dataset.h"

#include <algorithm>
#include <cmath>

namespace {

qint64 g_SequiturCorrelationCount = 0;

// A word with rows to correlate: a terminal whose value carries a data set.
bool SequiturHasData(const SymbolCorrelation* s)
{
    return !s->isGuard() && !s->isNonTerminal() && s->GetValue()->data;
}

double SequiturWindowCorrelation(const SymbolValueCorrelation* a, const SymbolValueCorrelation* b)
{
    // Counts requests from digram comparisons, including those that end early with 0.0; direct
    // calls of WindowCorrelation are not counted.
    ++g_SequiturCorrelationCount;
    return SequiturCorrelationFamily::WindowCorrelation(a, b);
}

// The window's statistics over one column, as DataProcessor::Correlation
// computes them (sum in row order, mean, then the squared deviations).
const SymbolValueCorrelation::WindowStatistics&
SequiturStatistics(const SymbolValueCorrelation* value, const DataSet* data, int attribute, const double* column)
{
    SymbolValueCorrelation::WindowStatistics& statistics = value->statistics;
    // The rows are not part of this test, so from and to must not change once the statistics are
    // filled. A fresh value holds attribute -1, which the caller has already ruled out, so it
    // never passes for computed.
    if (statistics.data == data && statistics.attribute == attribute)
        return statistics;
    const size_t length = static_cast<size_t>(value->to - value->from);
    const double* v = column + value->from;
    double sum = 0.0;
    for (size_t k = 0; k < length; ++k)
        sum += v[k];
    // The caller guarantees at least one row. For the samples 1, 2, 3 the mean is 2, the squares
    // add up to 2 and the root is about 1.414.
    const double mean = sum / static_cast<double>(length);
    double squares = 0.0;
    for (size_t k = 0; k < length; ++k) {
        const double d = v[k] - mean;
        squares += d * d;
    }
    statistics.data = data;
    statistics.attribute = attribute;
    statistics.mean = mean;
    statistics.root = std::sqrt(squares);
    return statistics;
}

// An entry that still describes a digram of the grammar.
bool SequiturIsLiveDigram(const SymbolCorrelation* s)
{
    // IsLinked comes before the look at the next symbol because it also proves that pointer is not
    // null.
    return !s->isGuard() && s->IsLinked() && !s->GetNext()->isGuard();
}

} // namespace

std::vector<SymbolCorrelation*>& DigramCorrelationTable::Get()
{
    static std::vector<SymbolCorrelation*> table;
    return table;
}

qint64 DigramCorrelationTable::GetCorrelationCount()
{
    return g_SequiturCorrelationCount;
}

bool operator==(const DigramCorrelation& a, const DigramCorrelation& b)
{
    const SymbolCorrelation* a2 = a.s->GetNext();
    const SymbolCorrelation* b2 = b.s->GetNext();
    // Comparing the words first spares the correlations for most unequal keys.
    if (a.s->GetText() != b.s->GetText() || a2->GetText() != b2->GetText())
        return false;
    return SequiturCorrelationFamily::IsSimilarAbove(a.s, b.s, SequiturCorrelationFamily::kTableThreshold);
}

uint qHash(const DigramCorrelation& digram, uint seed)
{
    return (qHash(digram.s->GetNext()->GetText(), 0) * qHash(digram.s->GetText(), 0)) ^ seed;
}

double SequiturCorrelationFamily::SimilarThreshold()
{
    // The widened value lies slightly above the double 0.6, so a correlation of exactly 0.6 does
    // not pass.
    return static_cast<double>(0.6f);
}

bool SequiturCorrelationFamily::IsSimilarAbove(const SymbolCorrelation* a, const SymbolCorrelation* b, double threshold)
{
    const SymbolCorrelation* a2 = a->GetNext();
    const SymbolCorrelation* b2 = b->GetNext();
    if (SequiturHasData(a) && SequiturHasData(a2) && SequiturHasData(b) && SequiturHasData(b2)) {
        // B contributes only its rows; a correlation that is no number is never above.
        if (!(SequiturWindowCorrelation(a->GetValue(), b->GetValue()) > threshold))
            return false;
        // Reached only when the first windows passed, so a mismatch there costs one correlation
        // instead of two.
        return SequiturWindowCorrelation(a2->GetValue(), b2->GetValue()) > threshold;
    }
    return a->GetText() == b->GetText() && a2->GetText() == b2->GetText();
}

double SequiturCorrelationFamily::WindowCorrelation(const SymbolValueCorrelation* a, const SymbolValueCorrelation* b)
{
    DataSet* data = a->data;
    const int attribute = a->attribute;
    // Every rejection here yields 0.0, which lies below both thresholds, so unusable windows never
    // count as similar.
    if (!data || attribute < 0 || attribute >= data->GetAttributeCount())
        return 0.0;
    const int rows = std::min(data->GetItemCount(), data->GetColumnLength(attribute));
    if (a->to - a->from != b->to - b->from)
        return 0.0;
    // No separate test for b->from > b->to is needed: the lengths are equal and a's is not
    // negative.
    if (a->from < 0 || b->from < 0 || a->from > a->to || a->to > rows || b->to > rows)
        return 0.0;
    const double* column = data->GetColumnData(attribute);
    const size_t length = static_cast<size_t>(a->to - a->from);
    if (!column || length == 0)
        return 0.0;
    // Both windows' statistics are of a's column: b gives only its rows.
    const SymbolValueCorrelation::WindowStatistics& sa = SequiturStatistics(a, data, attribute, column);
    // Filling b's cache cannot disturb sa: if both symbols share one value, this call finds the
    // statistics just stored.
    const SymbolValueCorrelation::WindowStatistics& sb = SequiturStatistics(b, data, attribute, column);
    const double* va = column + a->from;
    const double* vb = column + b->from;
    double cov = 0.0;
    for (size_t k = 0; k < length; ++k)
        cov += (va[k] - sa.mean) * (vb[k] - sb.mean);
    const double denominator = sb.root * sa.root;
    // A constant window has root 0, and a missing sample makes the root NaN; both give 0.0, so two
    // identical flat windows are not similar.
    if (denominator == 0.0 || !std::isfinite(denominator))
        return 0.0;
    const double r = cov / denominator;
    return std::isfinite(r) ? r : 0.0;
}

bool SequiturCorrelationFamily::IsSimilar(const SymbolCorrelation* a, const SymbolCorrelation* b)
{
    return IsSimilarAbove(a, b, SimilarThreshold());
}

SymbolCorrelation* SequiturCorrelationFamily::FindSimilar(SymbolCorrelation* s)
{
    // A symbol at the end of its rule starts no digram.
    if (s->isGuard() || !s->GetNext() || s->GetNext()->isGuard())
        return nullptr;
    std::vector<SymbolCorrelation*>& table = DigramCorrelationTable::Get();
    // Entries that left the grammar never come back: drop them on the way.
    size_t kept = 0;
    SymbolCorrelation* found = nullptr;
    size_t i = 0;
    for (; i < table.size(); ++i) {
        SymbolCorrelation* entry = table[i];
        if (entry != s && !entry->IsLinked())
            continue;
        // Compacts in place: kept never passes i, so no unread entry is overwritten. With entries
        // dead, A, B and a match on A, A moves to slot 0, B follows to slot 1 and the size becomes
        // 2.
        table[kept++] = entry;
        // An entry that ends its rule is skipped but kept, since a later join can give it a
        // successor again.
        if (entry == s || entry->GetNext()->isGuard())
            continue;
        if (IsSimilar(s, entry)) {
            found = entry;
            ++i;
            break;
        }
    }
    // Entries behind the match move up untested; dead ones among them wait for a later search.
    for (; i < table.size(); ++i)
        table[kept++] = table[i];
    table.resize(kept);
    return found;
}

void SequiturCorrelationFamily::Register(SymbolCorrelation* s)
{
    if (s->isGuard() || !s->GetNext())
        return;
    std::vector<SymbolCorrelation*>& table = DigramCorrelationTable::Get();
    const DigramCorrelation key(s);
    for (SymbolCorrelation* entry : table) {
        // Testing for s itself first avoids needless correlations. A digram with the same words
        // whose windows both correlate at 0.55 is missed by the 0.6 search yet equals the entry
        // here, so it stays unregistered.
        if (entry == s || (SequiturIsLiveDigram(entry) && DigramCorrelation(entry) == key))
            return;
    }
    table.push_back(s);
}

void SequiturCorrelationFamily::Forget(SymbolCorrelation* s)
{
    std::vector<SymbolCorrelation*>& table = DigramCorrelationTable::Get();
    // Only when the first similar registered digram is s's own.
    SymbolCorrelation* first = nullptr;
    for (SymbolCorrelation* entry : table) {
        // Tested before liveness because unlink() calls this after the neighbours have been
        // joined, when s no longer counts as linked although its own next pointer still names the
        // digram.
        if (entry == s) {
            first = entry;
            break;
        }
        if (SequiturIsLiveDigram(entry) && IsSimilar(s, entry)) {
            first = entry;
            break;
        }
    }
    // Also covers an s that was never registered. If an older similar digram came first, s's entry
    // remains, and a search drops it once s has left the grammar.
    if (first != s)
        return;
    const DigramCorrelation key(s);
    // Live entries equal to s under the 0.5 table equality go too. remove_if keeps the survivors
    // in registration order, on which the choice of the first match rests.
    table.erase(std::remove_if(table.begin(), table.end(),
                               [s, &key](SymbolCorrelation* entry) {
                                   return entry == s
                                          || (SequiturIsLiveDigram(entry) && DigramCorrelation(entry) == key);
                               }),
                table.end());
}

void SequiturCorrelationFamily::Clear()
{
    DigramCorrelationTable::Get().clear();
}
