#ifndef MOTIFSORTER_H
#define MOTIFSORTER_H

#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/oldmultiplelineplot.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include "Motifs/motifinstance.h"

#include <QList>
#include <QString>
#include <algorithm>

// The four orders of the motif finder's rows and the sort that applies them.
// A row is an overlay plot (any OldMultipleLinePlot, in practice the row's
// MotifInstanceLinePlotWidget) with one line per occurrence:
//   0 "Frequency"       most lines first;
//   1 "Average Length"  largest last index of the plot's time axis first
//                       (the line added last: to - from - 1);
//   2 "Variation", 3 "Overlaps": the list keeps its order.
// Rows with equal keys keep their given order (the sort is stable).
class MotifSorter
{
public:
    // "" for a code outside 0 .. 3.
    static QString GetOrderName(int order);

    static bool CompareFrequency(const OldMultipleLinePlot* a, const OldMultipleLinePlot* b)
    {
        return a->GetNumberOfLines() > b->GetNumberOfLines();
    }
    static bool CompareLength(const OldMultipleLinePlot* a, const OldMultipleLinePlot* b)
    {
        return a->GetTimeAxis()->GetLastIndex() > b->GetTimeAxis()->GetLastIndex();
    }

    // The same keys read from the motifs themselves, for rows that have no
    // plot yet: the number of occurrences, and (to - from - 1) of the last
    // occurrence drawn inside rows 0 .. rows - 1.
    static int FrequencyKey(const MotifInstance* motif) { return motif->GetInstanceCount(); }
    static int LengthKey(const MotifInstance* motif, int rows)
    {
        if (motif->GetInstanceCount() == 0)
            return -1;
        const MotifInstance::Range last = motif->GetInstances().last();
        return std::min(last.second, rows - 1) - std::max(last.first, 0) - 1;
    }
    static void SortMotifs(QList<MotifInstance*>& motifs, int order, int rows)
    {
        if (order == 0)
            std::stable_sort(motifs.begin(), motifs.end(), [](const MotifInstance* a, const MotifInstance* b) {
                return FrequencyKey(a) > FrequencyKey(b);
            });
        else if (order == 1)
            std::stable_sort(motifs.begin(), motifs.end(), [rows](const MotifInstance* a, const MotifInstance* b) {
                return LengthKey(a, rows) > LengthKey(b, rows);
            });
    }

    template <class Plot>
    static void Sort(QList<Plot*>& plots, int order)
    {
        if (order == 0)
            std::stable_sort(plots.begin(), plots.end(),
                             [](const Plot* a, const Plot* b) { return CompareFrequency(a, b); });
        else if (order == 1)
            std::stable_sort(plots.begin(), plots.end(),
                             [](const Plot* a, const Plot* b) { return CompareLength(a, b); });
    }
};

#endif // MOTIFSORTER_H
