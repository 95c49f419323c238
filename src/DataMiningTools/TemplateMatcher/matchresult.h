#ifndef MATCHRESULT_H
#define MATCHRESULT_H

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class PatternsDataObject;

// The outcome of one template search, owned in one place: the match-score
// matrix (one row per template collection of the pattern, one column per
// data row), the pattern that was searched, the map of template attribute
// names to data attributes used, and the hit centres of the last scan (and
// of the scan before it).
//
// Views and CutCollection::InsertCuts take the matrix and the centres in
// their float** / bool** form: GetScores() and GetCentres() are row-pointer
// views into storage this object owns. They stay valid as long as the
// result lives (moving the result, or the unique_ptr holding it, keeps
// them) and die with it; a view shows a result only while its owner
// (MatchResultState) keeps it.
//
// The score rows are the engine's own blocks, taken over without a copy
// (a week of 40 Hz data is about 100 MB per template collection); the
// centre flags are one contiguous block of rows x columns. Move-only.
class MatchResult
{
public:
    MatchResult();
    // Takes over a matrix in the form TemplateMatcher::GetResults hands out
    // (rows x columns, each row and the row array made with new[]; null for
    // none, then nothing is taken) and the pattern. The centres start all
    // clear; negative sizes count as 0.
    MatchResult(float** scores, int rows, int columns, std::unique_ptr<PatternsDataObject> pattern,
                QHash<QString, int> attributeMap);
    ~MatchResult();
    MatchResult(MatchResult&& other) noexcept;
    MatchResult& operator=(MatchResult&& other) noexcept;
    MatchResult(const MatchResult&) = delete;
    MatchResult& operator=(const MatchResult&) = delete;

    // The matrix; null when the result holds none.
    float** GetScores() const { return m_ScoreRowArray.get(); }
    int GetRows() const { return m_Rows; }
    int GetColumns() const { return m_Columns; }
    PatternsDataObject* GetPattern() const { return m_Pattern.get(); }
    const QHash<QString, int>& GetAttributeMap() const { return m_AttributeMap; }

    // The centre flags (rows x columns), null when there is no matrix or it
    // has no rows; GetPreviousCentres holds the flags of the scan before the
    // last one.
    bool** GetCentres() const { return m_CentreRows.empty() ? nullptr : m_CentreRows.data(); }
    bool** GetPreviousCentres() const
    {
        return m_PreviousCentreRows.empty() ? nullptr : m_PreviousCentreRows.data();
    }
    int GetCentreRowCount() const { return int(m_CentreRows.size()); }
    // The centre columns of a row, ascending; empty for a row out of range.
    const std::vector<int>& GetCentreColumns(int row) const;

    // Give up the matrix or the pattern without freeing it, for an owner
    // that is handed the same one again (TemplateMatcher::FreeResults frees
    // such a matrix). Releasing the matrix drops the centres.
    float** ReleaseScores();
    PatternsDataObject* ReleasePattern() { return m_Pattern.release(); }

    // Scans every row for hit centres at the threshold (CentrePointScanner,
    // half the length of the row's collection's first template as window;
    // a collection without templates gets none). The flags of the scan
    // before move to the previous centres.
    void ComputeCentres(float threshold);
    // Clears the centres and the previous centres.
    void ClearCentres();

private:
    void AllocateCentres();

    std::unique_ptr<float*[]> m_ScoreRowArray;
    std::vector<std::unique_ptr<float[]>> m_ScoreRows;
    int m_Rows = 0;
    int m_Columns = 0;
    std::unique_ptr<PatternsDataObject> m_Pattern;
    QHash<QString, int> m_AttributeMap;

    std::unique_ptr<bool[]> m_CentreCells;
    std::unique_ptr<bool[]> m_PreviousCentreCells;
    mutable std::vector<bool*> m_CentreRows;
    mutable std::vector<bool*> m_PreviousCentreRows;
    std::vector<std::vector<int>> m_CentreColumns;
};

#endif // MATCHRESULT_H
