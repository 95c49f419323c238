/*
 * Keeps a score matrix together with its pattern and the hit centres found in it. The constructor
 * adopts the raw rows and sets up cleared centre flags; ComputeCentres moves the current flags to
 * the previous ones and scans each row anew. Each flag matrix is one block with a vector of row
 * pointers into it, and the column lists mirror the current flags. Releasing the scores drops all
 * centres, since they describe that matrix.
 */
#include "matchresult.h"

#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "DataMiningTools/TemplateMatcher/centrepointscanner.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The length of the first template of a collection; 0 when it has none.
int FirstTemplateLength(const PatternsDataObject* pattern, int collection)
{
    // Each link is checked, so a missing pattern, collection or template gives 0, which
    // ComputeCentres takes as "no scan".
    if (!pattern || collection < 0 || collection >= pattern->GetSignalCollectionCount())
        return 0;
    SignalTemplateCollectionDataObject* c = pattern->GetSignalCollection(collection);
    if (!c || c->GetSignalCount() < 1 || !c->GetSignalAt(0))
        return 0;
    return c->GetSignalAt(0)->GetSignalLength();
}

} // namespace

MatchResult::MatchResult() = default;

MatchResult::MatchResult(float** scores, int rows, int columns, std::unique_ptr<PatternsDataObject> pattern,
                         QHash<QString, int> attributeMap)
    : m_ScoreRowArray(scores)
    , m_Rows(scores ? std::max(rows, 0) : 0)
    , m_Columns(scores ? std::max(columns, 0) : 0)
    , m_Pattern(std::move(pattern))
    , m_AttributeMap(std::move(attributeMap))
{
    // Every row gets its own owner besides the row array, because both levels were made with
    // separate new[] calls.
    m_ScoreRows.reserve(size_t(m_Rows));
    for (int r = 0; r < m_Rows; ++r)
        m_ScoreRows.emplace_back(scores[r]);
    AllocateCentres();
}

// Defined here, where PatternsDataObject is a complete type, as the unique_ptr needs that to
// delete it.
MatchResult::~MatchResult() = default;

MatchResult::MatchResult(MatchResult&& other) noexcept
{
    *this = std::move(other);
}

MatchResult& MatchResult::operator=(MatchResult&& other) noexcept
{
    if (this == &other)
        return *this;
    // Rows first: the row array points into them.
    m_ScoreRows = std::move(other.m_ScoreRows);
    m_ScoreRowArray = std::move(other.m_ScoreRowArray);
    // The source's sizes must drop to 0 along with its storage, or its methods would still count
    // rows it no longer has.
    m_Rows = std::exchange(other.m_Rows, 0);
    m_Columns = std::exchange(other.m_Columns, 0);
    m_Pattern = std::move(other.m_Pattern);
    m_AttributeMap = std::move(other.m_AttributeMap);
    other.m_AttributeMap.clear();
    m_CentreCells = std::move(other.m_CentreCells);
    m_PreviousCentreCells = std::move(other.m_PreviousCentreCells);
    // The row pointers stay valid after the move, because the flag blocks they point into change
    // owner but not address.
    m_CentreRows = std::move(other.m_CentreRows);
    // A moved-from vector has no guaranteed content; clearing it makes GetCentres of the source
    // return null.
    other.m_CentreRows.clear();
    m_PreviousCentreRows = std::move(other.m_PreviousCentreRows);
    other.m_PreviousCentreRows.clear();
    m_CentreColumns = std::move(other.m_CentreColumns);
    other.m_CentreColumns.clear();
    return *this;
}

void MatchResult::AllocateCentres()
{
    m_CentreRows.clear();
    m_PreviousCentreRows.clear();
    m_CentreColumns.clear();
    m_CentreCells.reset();
    m_PreviousCentreCells.reset();
    if (!m_ScoreRowArray || m_Rows <= 0)
        return;
    // Widened before multiplying: 100 rows of 24 million columns are 2.4 billion cells, too many
    // for an int.
    const size_t cells = size_t(m_Rows) * size_t(m_Columns);
    // The trailing parentheses set every flag to false.
    m_CentreCells.reset(new bool[cells]());
    m_PreviousCentreCells.reset(new bool[cells]());
    for (int r = 0; r < m_Rows; ++r) {
        m_CentreRows.push_back(m_CentreCells.get() + size_t(r) * size_t(m_Columns));
        m_PreviousCentreRows.push_back(m_PreviousCentreCells.get() + size_t(r) * size_t(m_Columns));
    }
    m_CentreColumns.assign(size_t(m_Rows), {});
}

float** MatchResult::ReleaseScores()
{
    // The row array keeps its pointers, so giving up the owners here leaves the matrix intact for
    // the caller.
    for (std::unique_ptr<float[]>& row : m_ScoreRows)
        (void)row.release(); // the caller frees them with the row array
    m_ScoreRows.clear();
    m_Rows = 0;
    m_Columns = 0;
    // With m_Rows now 0 this only discards the centres and allocates nothing.
    AllocateCentres();
    return m_ScoreRowArray.release();
}

const std::vector<int>& MatchResult::GetCentreColumns(int row) const
{
    // A shared empty list gives the returned reference something lasting to refer to when the row
    // is out of range.
    static const std::vector<int> kNone;
    return row >= 0 && row < int(m_CentreColumns.size()) ? m_CentreColumns[size_t(row)] : kNone;
}

void MatchResult::ComputeCentres(float threshold)
{
    if (!GetCentres())
        return;
    const size_t cells = size_t(m_Rows) * size_t(m_Columns);
    // The copy has to come before the clearing below, which would otherwise wipe the flags of the
    // last scan.
    std::memcpy(m_PreviousCentreCells.get(), m_CentreCells.get(), cells);
    std::memset(m_CentreCells.get(), 0, cells);
    for (int r = 0; r < m_Rows; ++r) {
        m_CentreColumns[size_t(r)].clear();
        // Row r of the matrix belongs to collection r. Its lists and flags are already cleared, so
        // a row skipped here ends up without centres.
        const int length = FirstTemplateLength(m_Pattern.get(), r);
        if (length <= 0)
            continue;
        // Integer division: a template of 41 samples gives a window argument of 20.
        CentrePointScanner::ScanRow(m_ScoreRowArray[r], m_Columns, threshold, length / 2, m_CentreRows[size_t(r)],
                                    &m_CentreColumns[size_t(r)]);
    }
}

void MatchResult::ClearCentres()
{
    if (!GetCentres())
        return;
    const size_t cells = size_t(m_Rows) * size_t(m_Columns);
    // Clears flags and column lists together so that they keep agreeing; the storage and row
    // pointers stay as they are.
    std::memset(m_CentreCells.get(), 0, cells);
    std::memset(m_PreviousCentreCells.get(), 0, cells);
    for (std::vector<int>& columns : m_CentreColumns)
        columns.clear();
}
