/*
 * Cuts the first column into windows, turns each one kept into a SAX word, feeds the words to a
 * Sequitur grammar and reports where its rules occur as row ranges. Both Induce functions check
 * the parameters, build the words, lay them out with Sequence and append one symbol per entry. The
 * sequence holds word indexes, with -1 where missing samples part two words; rule occurrences are
 * positions in it, so the same words and sequence must serve for reading them back. The plain run
 * skips flat windows and sorts its rules, while the correlation run does neither and fixes the cut
 * and normalisation itself.
 */
#include "grammarinduction.h"

#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "DataHandler/missingsamples.h"
#include "Motifs/sequitur.h"
#include "Motifs/sequiturcorrelation.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

namespace {

// Reports "Processing element i of n" at a bounded rate.
class GrammarProgressThrottle
{
public:
    GrammarProgressThrottle(ProgressReporter* progress, int count)
        : m_Progress(progress)
        , m_Count(count)
    {
        if (m_Progress) {
            m_Progress->Start(Label(0), count);
            m_Timer.start();
        }
    }
    // The Induce functions put the throttle in a block of its own, so Finish comes before the
    // rules are collected and listed.
    ~GrammarProgressThrottle()
    {
        if (m_Progress)
            m_Progress->Finish();
    }
    void Step(int i)
    {
        // The reporter is tested first because the timer is started only when there is one.
        if (!m_Progress || m_Timer.elapsed() < 50)
            return;
        m_Timer.restart();
        // The text holds the element number and is handed over through Start, so a new number
        // takes another Start before the Update.
        m_Progress->Start(Label(i), m_Count);
        m_Progress->Update(i);
    }

private:
    QString Label(int i) const
    {
        return QCoreApplication::translate("GrammarInductionWindow", "Processing element ") + QString::number(i)
               + QCoreApplication::translate("GrammarInductionWindow", " of ") + QString::number(m_Count);
    }
    ProgressReporter* m_Progress;
    int m_Count;
    QElapsedTimer m_Timer;
};

// Works for the rule types of both runs, which need only toString and GetOccurrences; the listed
// rules keep the order of the input.
template <class RuleType>
QList<GrammarInduction::ListedRule> GrammarListRules(const QList<RuleType*>& rules, const SAXStringCollection& words,
                                                     const QVector<int>& sequence)
{
    QList<GrammarInduction::ListedRule> listed;
    for (const RuleType* rule : rules) {
        GrammarInduction::ListedRule entry;
        entry.text = rule->toString();
        if (!GrammarInduction::IsListed(entry.text))
            continue;
        for (const auto& occurrence : rule->GetOccurrences())
            entry.rows.append(GrammarInduction::OccurrenceRows(words, sequence, occurrence));
        listed.append(entry);
    }
    return listed;
}

} // namespace

// Returns the message of the first check that fails, or an empty string when the parameters can be
// used.
QString GrammarInduction::CheckParameters(const Parameters& parameters, bool correlation)
{
    if (parameters.windowSize < 2)
        return QCoreApplication::translate("GrammarInductionWindow", "The window size must be at least 2.");
    if (parameters.step < 1)
        return QCoreApplication::translate("GrammarInductionWindow", "The overlap size must be at least 1.");
    if (parameters.paaSize < 1)
        return QCoreApplication::translate("GrammarInductionWindow", "The PAA size must be at least 1.");
    // The correlation run replaces the caller's cut with the Gaussian one, so the alphabet is
    // checked against that limit whatever cutType says.
    const int cut = correlation ? int(SAXConverter::GaussianCut) : parameters.cutType;
    const int alphabet = parameters.alphabetSize;
    if (cut == SAXConverter::GaussianCut) {
        if (alphabet < 0 || alphabet > SAXConverter::kMaxGaussianBreakpoints)
            return QCoreApplication::translate("GrammarInductionWindow",
                                               "The alphabet size must be 0 to 19 with the Guassian Cut.");
    } else if (alphabet < 0 || alphabet == 1 || alphabet > SAXConverter::kMaxLinearBreakpoints) {
        // Unlike the Gaussian branch, this one also refuses an alphabet of 1.
        return QCoreApplication::translate("GrammarInductionWindow",
                                           "The alphabet size must be 0 or 2 to 25 with the Linear Cut.");
    }
    return QString();
}

double GrammarInduction::ValueSpan(const double* values, int count)
{
    double lowest = 100.0;
    double highest = -100.0;
    for (int i = 0; i < count; ++i) {
        lowest = std::min(lowest, values[i]);
        highest = std::max(highest, values[i]);
    }
    return std::abs(highest - lowest);
}

bool GrammarInduction::IsFlat(const double* values, int count)
{
    return ValueSpan(values, count) < FlatSpan();
}

SAXStringCollection GrammarInduction::BuildWords(DataSet* data, const Parameters& parameters, bool skipFlat,
                                                 WindowCount* count)
{
    // Reset before the early returns, so a call that makes no words leaves no counts of an earlier
    // run behind.
    if (count)
        *count = WindowCount();
    SAXStringCollection words;
    if (!data || data->GetAttributeCount() < 1)
        return words;
    // The smaller of the two counts keeps reads through the column pointer inside the column.
    const int rows = std::min(data->GetItemCount(), data->GetColumnLength(0));
    const double* column = data->GetColumnData(0);
    // Odd window sizes are rounded down to even ones: 7 gives windows of 6 rows, and 1 gives 0,
    // which is turned away below.
    const int length = 2 * (parameters.windowSize / 2);
    // A step of 0 would keep the loop at one start for ever; this guards callers that did not run
    // CheckParameters.
    const int step = std::max(1, parameters.step);
    if (!column || length < 1)
        return words;
    const SAXConverter converter;
    const MissingSamples missing(column, rows);
    // Widened so that a start near the largest int cannot wrap.
    for (qint64 start = 0; start + length < rows; start += step) {
        const int s = static_cast<int>(start);
        if (count)
            ++count->windows;
        // Tested before flatness, so a window that is both is counted as missing only.
        if (missing.Any() && missing.Holds(s, length)) {
            if (count)
                ++count->missing;
            continue;
        }
        if (skipFlat) {
            // Measured here rather than through IsFlat because the span itself is needed for
            // widestFlatSpan.
            const double span = ValueSpan(column + s, length);
            if (span < FlatSpan()) {
                if (count) {
                    ++count->flat;
                    count->widestFlatSpan = std::max(count->widestFlatSpan, span);
                }
                // A skipped flat window leaves no break: the words on either side of it become
                // neighbours in the sequence.
                continue;
            }
        }
        words.Add(converter.Convert(data, 0, s, s + length, parameters.alphabetSize, parameters.paaSize,
                                    parameters.cutType, parameters.normalisation));
    }
    return words;
}

QList<GrammarInduction::ListedRule> GrammarInduction::InduceRules(DataSet* data, const Parameters& parameters,
                                                                  ProgressReporter* progress, WindowCount* count)
{
    // Refused parameters return before BuildWords, so count is then left untouched.
    if (!data || !CheckParameters(parameters, false).isEmpty())
        return {};
    qDebug() << "Extracting";
    const SAXStringCollection words = BuildWords(data, parameters, true, count);
    qDebug() << "Fin extracting";

    const QVector<int> sequence = Sequence(data, words);
    SequiturRun run;
    qDebug() << "Processing";
    {
        GrammarProgressThrottle throttle(progress, words.Count());
        int breaks = 0;
        for (const int i : sequence) {
            if (i < 0) {
                // Each break gets a new number, so no pair of symbols holding one can repeat and
                // no repeated rule can reach across missing samples.
                run.Append(std::make_shared<SymbolValue>(BreakText(++breaks)));
                continue;
            }
            throttle.Step(i);
            run.Append(std::make_shared<SymbolValue>(words.At(i)->GetString()));
        }
    }
    qDebug() << "Fin Processing";

    QList<Rule*> rules = run.CollectRules();
    // Most frequent rules come first; the stable sort keeps rules with equal counts in collected
    // order, so counts 3, 5, 3 become 5, then the first 3, then the second.
    std::stable_sort(rules.begin(), rules.end(), [](const Rule* a, const Rule* b) {
        return a->GetOccurrences().size() > b->GetOccurrences().size();
    });
    return GrammarListRules(rules, words, sequence);
}

QList<GrammarInduction::ListedRule> GrammarInduction::InduceCorrelationRules(DataSet* data,
                                                                             const Parameters& parameters,
                                                                             ProgressReporter* progress,
                                                                             WindowCount* count)
{
    if (!data || !CheckParameters(parameters, true).isEmpty())
        return {};
    // A copy, as the caller's parameters are const; these two settings override whatever cut and
    // normalisation were passed.
    Parameters fixed = parameters;
    fixed.cutType = SAXConverter::GaussianCut;
    fixed.normalisation = SAXConverter::LocalNormalisation;
    qDebug() << "Extracting";
    // Flat windows are kept here, so the flat count stays 0.
    const SAXStringCollection words = BuildWords(data, fixed, false, count);

    const QVector<int> sequence = Sequence(data, words);
    SequiturCorrelationRun run;
    qDebug() << "Processing";
    {
        GrammarProgressThrottle throttle(progress, words.Count());
        int breaks = 0;
        for (const int i : sequence) {
            if (i < 0) {
                // No data set: compared by its text, which no other symbol has.
                run.Append(std::make_shared<SymbolValueCorrelation>(BreakText(++breaks), nullptr, 0, 0, 0));
                continue;
            }
            throttle.Step(i);
            const SAXString* word = words.At(i);
            run.Append(
                std::make_shared<SymbolValueCorrelation>(word->GetString(), data, 0, word->GetStart(), word->GetEnd()));
        }
    }
    qDebug() << "Fin Processing";
    return GrammarListRules(run.CollectRules(), words, sequence);
}

// Counts lower-case c only: a text with eight of them is listed, one with nine is not.
bool GrammarInduction::IsListed(const QString& ruleText)
{
    return ruleText.count(QLatin1Char('c')) <= 8;
}

// Takes the pair as word indexes with the second exclusive: (2, 5) runs from the start of word 2
// to the end of word 4. The pair must not be empty, and this holds only for a sequence without
// breaks.
QPair<int, int> GrammarInduction::OccurrenceRows(const SAXStringCollection& words, const QPair<int, int>& occurrence)
{
    return qMakePair(words.At(occurrence.first)->GetStart(), words.At(occurrence.second - 1)->GetEnd());
}

QVector<int> GrammarInduction::Sequence(DataSet* data, const SAXStringCollection& words)
{
    QVector<int> sequence;
    sequence.reserve(words.Count());
    const MissingSamples missing =
        data && data->GetAttributeCount() > 0 ? MissingSamples(data, 0, 0, data->GetItemCount()) : MissingSamples();
    for (int i = 0; i < words.Count(); ++i) {
        if (i > 0 && missing.Any()) {
            const int from = words.At(i - 1)->GetStart();
            // BuildWords makes no word from a window with a missing sample, so a hit here lies
            // between the two words. However many samples are missing there, one break is added:
            // words 0 and 1 around a gap give 0, -1, 1.
            if (missing.CountIn(from, words.At(i)->GetEnd()) > 0)
                sequence.append(-1);
        }
        sequence.append(i);
    }
    return sequence;
}

QString GrammarInduction::BreakText(int k)
{
    return QStringLiteral("NA") + QString::number(k);
}

// Breaks shift positions away from word indexes, hence the detour through the sequence: in 0, -1,
// 1, 2 the occurrence (2, 4) means words 1 and 2.
QPair<int, int> GrammarInduction::OccurrenceRows(const SAXStringCollection& words, const QVector<int>& sequence,
                                                 const QPair<int, int>& occurrence)
{
    // An occurrence starts and ends with words (a break never repeats, so
    // only the start rule holds one, and it starts and ends with words).
    int first = occurrence.first;
    int last = occurrence.second - 1;
    // Both loops stop where first and last meet, so neither index leaves the occurrence.
    while (first < last && sequence.at(first) < 0)
        ++first;
    while (last > first && sequence.at(last) < 0)
        --last;
    return qMakePair(words.At(sequence.at(first))->GetStart(), words.At(sequence.at(last))->GetEnd());
}
