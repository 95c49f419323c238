#ifndef GRAMMARINDUCTION_H
#define GRAMMARINDUCTION_H

#include "saxconverter.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

class DataSet;
class ProgressReporter;

// What the two grammar windows do with the first attribute of a data set,
// without the windows: slide a window over the rows, turn each window into a
// SAX word, induce a Sequitur grammar of the word sequence and list its
// rules with the rows of their occurrences.
//
// Windows are [s, s + len) with len = 2 * (windowSize / 2) for s = 0, step,
// 2 * step, ... while s + len < rows, so a window never reaches the last
// row. The plain grammar skips flat windows (lowest to highest value below
// 0.4 in single precision, the scan starting at 100 and -100) and sorts the
// rules by their number of occurrences, most first (equal counts keep their
// discovery order); the correlation grammar takes every window, always with
// the Gaussian cut and local normalisation, and keeps the discovery order.
// Rules whose text holds more than eight letters "c" are not listed.
//
// Missing samples (values that are not finite) are left out: a window that
// holds one makes no word, and where such windows lie between two words the
// word sequence is broken by a symbol of its own ("NA1", "NA2", ...: it never
// repeats, so no rule holds it and no occurrence spans a missing sample; only
// the start rule spells it out).
//
// Cost: one pass over each window's rows and amortised constant hash work per
// word for the plain grammar; the correlation grammar compares every new
// digram with every registered one (quadratic in the number of words).
// Progress goes to the reporter at most every 50 ms, not per word.
class GrammarInduction
{
public:
    struct Parameters
    {
        int windowSize = 300;
        int step = 300;       // "Overlap Size:": the distance between window starts
        int alphabetSize = 5; // the breakpoint count: 5 gives "a" to "f"
        int paaSize = 6;
        int cutType = SAXConverter::GaussianCut;
        int normalisation = SAXConverter::LocalNormalisation;
    };

    // One listed rule: its text and one row pair [start, end) per occurrence.
    struct ListedRule
    {
        QString text;
        QVector<QPair<int, int>> rows;
    };

    // Empty when the parameters can run; otherwise what is wrong with them
    // (a step or frame size below 1, a window below 2 rows, an alphabet size
    // the cut type has no breakpoints for). The correlation grammar always
    // uses the Gaussian cut.
    static QString CheckParameters(const Parameters& parameters, bool correlation);

    // How many windows a run looked at, how many it left out as flat, with
    // the widest span of values among those, and how many it left out for
    // holding missing samples.
    struct WindowCount
    {
        int windows = 0;
        int flat = 0;
        double widestFlatSpan = 0.0;
        int missing = 0;
    };
    // The span below which a window is flat: single-precision 0.4.
    static double FlatSpan() { return static_cast<double>(0.4f); }

    // The words of attribute 0 (flat windows left out when skipFlat, windows
    // holding missing samples always), the windows counted into `count`
    // when given.
    static SAXStringCollection BuildWords(DataSet* data, const Parameters& parameters, bool skipFlat,
                                          WindowCount* count = nullptr);
    // The symbol sequence a grammar is induced from: for each symbol the
    // index of its word, or -1 for a break where a missing sample lies
    // between two words.
    static QVector<int> Sequence(DataSet* data, const SAXStringCollection& words);
    // The text of the k-th break (from 1): "NA1", "NA2", ...
    static QString BreakText(int k);
    static bool IsFlat(const double* values, int count);
    // |highest - lowest| of the values, the scan starting at 100 and -100.
    static double ValueSpan(const double* values, int count);

    // Both return the listed rules; nothing without a data set or with
    // parameters CheckParameters refuses.
    static QList<ListedRule> InduceRules(DataSet* data, const Parameters& parameters,
                                         ProgressReporter* progress = nullptr, WindowCount* count = nullptr);
    static QList<ListedRule> InduceCorrelationRules(DataSet* data, const Parameters& parameters,
                                                    ProgressReporter* progress = nullptr, WindowCount* count = nullptr);

    // At most eight lower-case "c" letters.
    static bool IsListed(const QString& ruleText);
    // The row pair of an occurrence (w1, w2) of words: from the first row of
    // word w1 to the end of word w2 - 1.
    static QPair<int, int> OccurrenceRows(const SAXStringCollection& words, const QPair<int, int>& occurrence);
    // The same for an occurrence (s1, s2) of symbols of a Sequence.
    static QPair<int, int> OccurrenceRows(const SAXStringCollection& words, const QVector<int>& sequence,
                                          const QPair<int, int>& occurrence);
};

#endif // GRAMMARINDUCTION_H
