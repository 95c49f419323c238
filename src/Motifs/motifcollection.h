#ifndef MOTIFCOLLECTION_H
#define MOTIFCOLLECTION_H

#include <QList>

class MotifInstance;
class ProgressReporter;

// The motif finder's list of candidate motifs and the operations that
// resolve overlaps between them.
//
// Two occurrences a = (s1, e1) and b = (s2, e2) overlap when an end of one
// lies strictly between the ends of the other; identical ranges and ranges
// that only touch do not. "b within a" has both ends of b strictly inside
// a, "a within b" the reverse, anything else is a partial overlap.
//
// Every pair step walks the first candidate's occurrences from the last to
// the first and, for each, the second's from the last to the first, removing
// by index as it goes. The drivers hand every pair (i, j), i before j in the
// list, to the pair step; the three that make new candidates repeat passes
// until a pass adds none (each productive step removes more occurrences than
// it adds, so they end). All five then delete the candidates left without
// occurrences.
//
// The list borrows its motifs except where it says it deletes one: the
// minimisations delete candidates left empty and the empty results of their
// pair steps. The overlap steps only detach candidates; the caller decides
// what becomes of them.
class MotifCollection
{
public:
    MotifCollection() = default;
    MotifCollection(const MotifCollection&) = delete;
    MotifCollection& operator=(const MotifCollection&) = delete;

    void AddMotif(MotifInstance* motif) { m_Motifs.append(motif); }
    // Takes every entry of the motif out of the list (it is not deleted).
    void RemoveMotif(MotifInstance* motif) { m_Motifs.removeAll(motif); }
    int GetMotifCount() const { return m_Motifs.size(); }
    MotifInstance* GetMotif(int index) const { return m_Motifs.value(index); }
    const QList<MotifInstance*>& GetMotifs() const { return m_Motifs; }

    void MinimiseHybrid();
    void MinimiseSplit();
    void MinimiseCombine();
    void MinimiseAssign();
    void MinimiseMerge();

    // Pair steps. The three that return a candidate return a new one (length
    // 0) owned by the caller.
    static MotifInstance* HybridPair(MotifInstance* first, MotifInstance* second);
    static MotifInstance* SplitPair(MotifInstance* first, MotifInstance* second);
    static MotifInstance* MergePair(MotifInstance* first, MotifInstance* second);
    static void CombinePair(MotifInstance* first, MotifInstance* second);
    static void AssignPair(MotifInstance* first, MotifInstance* second);

    // After a motif was accepted: every other candidate loses the occurrences
    // that overlap one of the motif's; those left with at most one occurrence
    // are taken out of the list and returned, last list position first.
    // Costs (occurrences) x log(accepted occurrences); `progress` (optional)
    // hears how many candidates are done. It cannot be stopped halfway.
    QList<MotifInstance*> RemoveOverlappingWith(MotifInstance* accepted, ProgressReporter* progress = nullptr);
    // The same, but an occurrence that holds one of the accepted motif's
    // keeps the pieces before and after it as two new candidates (appended
    // when they get occurrences), and a partial overlap is cut back to the
    // part outside. Candidates left with at most one occurrence are taken out
    // of the list (not deleted).
    void SplitOverlappingWith(MotifInstance* accepted);

    // The overlap kinds, for the steps above and for tests.
    static bool Overlaps(int s1, int e1, int s2, int e2);
    static bool Within(int outerStart, int outerEnd, int innerStart, int innerEnd);

private:
    using PairStep = MotifInstance* (*)(MotifInstance*, MotifInstance*);
    void RepeatPasses(PairStep step);
    void DeleteEmpty();

    QList<MotifInstance*> m_Motifs;
};

#endif // MOTIFCOLLECTION_H
