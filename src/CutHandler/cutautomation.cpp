#include "cutautomation.h"

#include "Common/backgroundwork.h"
#include "Common/progressreporter.h"
#include "CutHandler/PIPHandler/pipextractor.h"
#include "CutHandler/cutcollection.h"
#include "CutHandler/extremapersistence.h"
#include "CutHandler/localvariancesegmenter.h"
#include "DataHandler/dataset.h"
#include "DataHandler/missingsamples.h"
#include "DataHandler/resultcoverage.h"

#include <QDebug>
#include <algorithm>
#include <cmath>

namespace {

// Values present that a method needs before it can place a cut: a
// persistence pair is a maximum between two minima, and a perceptually
// important point lies between the two ends of the chord.
constexpr int kValuesForAPair = 3;
constexpr int kValuesForASplit = 3;

} // namespace

QString CutAutomation::GetMethodName(int id)
{
    switch (id) {
    case PiecewiseLinear: return QStringLiteral("Piecewise Linear Approximation");
    case PerceptuallyImportantPoints: return QStringLiteral("Perceptually Important Points");
    case Periodic: return QStringLiteral("Periodic");
    case SharpTransitions: return QStringLiteral("Sharp Transitions");
    case MinimaMaxima: return QStringLiteral("Local Minima and Maxima");
    default: return QStringLiteral("Error");
    }
}

bool CutAutomation::CheckInputs()
{
    // Every generator starts here: an earlier run's note is not this one's.
    m_Coverage.clear();
    m_Cancelled = false;
    m_Reading.End();
    if (!m_DataSet) {
        m_Error = QStringLiteral("No data set found");
        return false;
    }
    if (!m_CutCollection) {
        m_Error = QStringLiteral("No cut collection found");
        return false;
    }
    return true;
}

bool CutAutomation::CheckAttribute(int attribute)
{
    if (attribute < 0 || attribute >= m_DataSet->GetAttributeCount() || !m_DataSet->GetColumnData(attribute)
        || m_DataSet->GetColumnLength(attribute) < m_DataSet->GetItemCount()) {
        m_Error = QStringLiteral("Invalid attribute");
        return false;
    }
    if (!m_Reading.IsActive())
        m_Reading = DataReading(m_DataSet, QString(), {attribute});
    else
        m_Reading.Add(attribute);
    return true;
}

int CutAutomation::InsertCutRows(CutCollection* cuts, int rowCount, std::vector<int> rows, int* kept)
{
    if (kept)
        *kept = 0;
    if (!cuts)
        return 0;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [rowCount](int row) { return row <= 0 || row >= rowCount; }),
               rows.end());
    const int before = int(rows.size());
    KeepLabelledWork(*cuts, rows);
    if (kept)
        *kept = before - int(rows.size());
    return cuts->InsertCutRows(rows, CutSegment::UNLABELED);
}

void CutAutomation::KeepLabelledWork(const CutCollection& cuts, std::vector<int>& rows)
{
    // A cut inside a labelled segment or a search result would shrink it to
    // the rows before the cut and hand the rest to a new unlabelled segment:
    // the user's work would silently lose rows. Only the unlabelled
    // stretches are cut. Merged labels may overlap their neighbours, so the
    // guarded spans are gathered and sorted rather than read off the list.
    std::vector<std::pair<int, int>> guarded;
    for (int i = 0; i < cuts.GetSegmentCount(); ++i) {
        const CutSegment* segment = cuts.GetSegment(i);
        if (segment->GetState() != CutSegment::UNLABELED)
            guarded.emplace_back(segment->GetStart(), segment->GetEnd());
    }
    if (guarded.empty() || rows.empty())
        return;
    std::sort(guarded.begin(), guarded.end());
    size_t g = 0;
    int reach = 0; // the furthest end of the spans that start before the row
    size_t out = 0;
    for (int row : rows) {
        for (; g < guarded.size() && guarded[g].first < row; ++g)
            reach = std::max(reach, guarded[g].second);
        if (row >= reach)
            rows[out++] = row;
    }
    rows.resize(out);
}

QString CutAutomation::NoValueText(int attribute, int needed) const
{
    // A column of missing samples only has nothing to cut on, and one with
    // a value on a row or two too little; saying so is better than "found
    // no position" or a threshold that was never the cause.
    const int rows = m_DataSet->GetItemCount();
    const std::int64_t present = ResultCoverage::PresentCount(m_DataSet->GetColumnData(attribute), rows);
    if (rows == 0 || present >= needed || present == rows)
        return QString();
    if (present == 0)
        return QStringLiteral("\"%1\" holds no value").arg(m_DataSet->GetAttributeName(attribute));
    return ResultCoverage::TooFewValuesText(m_DataSet->GetAttributeName(attribute), present, rows, needed);
}

void CutAutomation::Phase(const QString& label, qint64 maximum)
{
    if (m_Progress)
        m_Progress->Start(label, maximum);
}

bool CutAutomation::MeasureCancelled(const std::function<void(ProgressReporter&)>& work)
{
    m_Cancelled = false;
    BackgroundWork::Run(m_Progress, work);
    m_Reading.End();
    return StopIfCancelled();
}

bool CutAutomation::StopIfCancelled()
{
    if (!m_Progress || !m_Progress->Cancelled())
        return false;
    m_Cancelled = true;
    m_Inserted = 0;
    m_Found = 0;
    m_Kept = 0;
    m_Coverage.clear();
    m_Progress->Finish();
    return true;
}

QString CutAutomation::GetNoCutReason() const
{
    if (m_Cancelled || m_Inserted > 0)
        return QString();
    // One line of the status bar at a small screen, after the longest
    // method name.
    if (m_Kept > 0)
        return QStringLiteral("every position lies in a labelled segment or result, or on a boundary");
    if (m_Found > 0)
        return QStringLiteral("every position it found is already a segment boundary");
    return m_NothingFound.isEmpty() ? QStringLiteral("it found no position to cut") : m_NothingFound;
}

int CutAutomation::InsertRows(std::vector<int> rows)
{
    m_Found = int(rows.size());
    Phase(QStringLiteral("Inserting %1 cuts").arg(rows.size()));
    // The last moment a cancel keeps the segments as they were.
    if (StopIfCancelled())
        return 0;
    const int made = InsertCutRows(m_CutCollection, m_DataSet->GetItemCount(), std::move(rows), &m_Kept);
    if (m_Progress)
        m_Progress->Finish();
    return made;
}

bool CutAutomation::GeneratePeriodicCuts(int size)
{
    if (!CheckInputs())
        return false;
    if (size < 1) {
        m_Error = QStringLiteral("The cut size must be at least 1");
        return false;
    }
    const int rows = m_DataSet->GetItemCount();
    std::vector<int> at;
    at.reserve(static_cast<size_t>(rows / size));
    for (qint64 row = size; row < rows; row += size)
        at.push_back(static_cast<int>(row));
    m_NothingFound = QStringLiteral("the cut size %1 is not below the row count %2").arg(size).arg(rows);
    m_Inserted = InsertRows(std::move(at));
    return true;
}

bool CutAutomation::GenerateMinimaMaximaCuts(int attribute, double threshold)
{
    if (!CheckInputs() || !CheckAttribute(attribute))
        return false;
    if (threshold < 0.0) {
        m_Error = QStringLiteral("The persistence threshold must not be negative");
        return false;
    }
    const int rows = m_DataSet->GetItemCount();
    const double* column = m_DataSet->GetColumnData(attribute);
    Phase(QStringLiteral("Pairing minima and maxima"));
    std::vector<int> at;
    QString nothingFound;
    const bool cancelled = MeasureCancelled([&](ProgressReporter& progress) {
        std::vector<float> values(column, column + rows);
        ExtremaPersistence persistence;
        std::vector<ExtremaPersistence::Pair> pairs;
        if (persistence.RunPersistence(values, &progress)
            && persistence.GetPairedExtrema(pairs, float(threshold), false)) {
            // The first value present stands where row 0 stands without
            // missing samples: a cut there would only part the missing rows
            // before it.
            int first = 0;
            while (first < rows && !std::isfinite(values[size_t(first)]))
                ++first;
            at.reserve(pairs.size() * 2);
            for (const auto& pair : pairs) {
                for (int row : {pair.maxIndex, pair.minIndex})
                    if (row > first)
                        at.push_back(row);
            }
        }
        // A pass over the column: on this thread too.
        if (!progress.Cancelled())
            nothingFound = NoValueText(attribute, kValuesForAPair);
    });
    if (cancelled)
        return true;
    m_NothingFound = nothingFound;
    if (m_NothingFound.isEmpty())
        m_NothingFound = QStringLiteral("no minimum and maximum of %1 differ by the persistence %2 or more")
                             .arg(m_DataSet->GetAttributeName(attribute))
                             .arg(threshold);
    m_Inserted = InsertRows(std::move(at));
    return true;
}

bool CutAutomation::GeneratePIPCuts(int attribute, int measure, int stopRule, double minimumDistance, int partitions)
{
    if (!CheckInputs() || !CheckAttribute(attribute))
        return false;
    Phase(QStringLiteral("Splitting at perceptually important points"));
    PIPExtractor extractor;
    extractor.SetDataSet(m_DataSet);
    extractor.SetDistanceMeasure(measure);
    std::vector<int> at;
    QString nothingFound;
    if (MeasureCancelled([&](ProgressReporter& progress) {
            extractor.Extract(attribute, partitions, minimumDistance, PIPExtractor::ParameterOptions(stopRule),
                              &progress);
            if (progress.Cancelled())
                return;
            // The pieces tile the rows; cutting at their inner boundaries
            // gives the same segments without the empty ones a range insert
            // leaves at each piece's start.
            at.reserve(extractor.GetSegments().size());
            // The first value present stands where row 0 stands without
            // missing samples: a piece starting there (a chord whose only
            // candidate left is its own start) would only part the missing
            // rows before it.
            const double* column = m_DataSet->GetColumnData(attribute);
            const int rows = m_DataSet->GetItemCount();
            int first = 0;
            while (first < rows && MissingSamples::IsMissing(column[first]))
                ++first;
            for (const PIPSegment& piece : extractor.GetSegments()) {
                // The first piece starts the rows; its start is found by no split.
                if (piece.GetStart() > first)
                    at.push_back(piece.GetStart());
            }
            // A pass over the column: on this thread too.
            nothingFound = NoValueText(attribute, kValuesForASplit);
        }))
        return true;
    m_NothingFound = nothingFound;
    if (m_NothingFound.isEmpty())
        m_NothingFound = QStringLiteral("the data has too few rows to split");
    m_Inserted = InsertRows(std::move(at));
    return true;
}

bool CutAutomation::GenerateSharpTransitionCuts(const int attributes[3], int smoothingWindow, int smoothingStep,
                                                int varianceWindow, double threshold)
{
    if (!CheckInputs())
        return false;
    for (int c = 0; c < 3; ++c) {
        if (!CheckAttribute(attributes[c]))
            return false;
    }
    const int rows = m_DataSet->GetItemCount();
    if (smoothingWindow < 1 || smoothingStep < 1 || varianceWindow < 1) {
        m_Error = QStringLiteral("Windows and the step must be at least 1");
        return false;
    }
    if (smoothingWindow >= rows || varianceWindow >= rows) {
        m_Error = QStringLiteral("The windows must be shorter than the data (%1 rows)").arg(rows);
        return false;
    }
    Phase(QStringLiteral("Computing local variance"), rows);
    LocalVarianceSegmenter segmenter;
    segmenter.SetDataSet(m_DataSet);
    QString sentence;
    QString nothingFound;
    if (MeasureCancelled([&](ProgressReporter& progress) {
            segmenter.Compute(attributes, smoothingWindow, smoothingStep, varianceWindow, threshold, &progress);
            if (progress.Cancelled())
                return;
            // What the result could not give, on this thread too: the
            // coverage and the reasons may read every input column.
            // The local variance has no value where its windows hold a
            // missing sample: on a sparse channel that is every row, and the
            // threshold was never the cause.
            ResultCoverage coverage(GetMethodName(SharpTransitions), rows, ResultCoverage::Window);
            coverage.SetMeasure(QStringLiteral("a local variance"));
            coverage.AddResult(QStringLiteral("local variance"), segmenter.GetMeasuredRows());
            coverage.AddInputs(m_DataSet, {attributes[0], attributes[1], attributes[2]});
            sentence = coverage.Sentence();
            const QString unreached =
                QStringLiteral("no change of local variance reached the threshold %1").arg(threshold);
            if (segmenter.GetMeasuredRows() == 0)
                nothingFound = coverage.Cause();
            else if (!sentence.isEmpty())
                nothingFound =
                    QStringLiteral("%1 on the %2 rows that have one; %3")
                        .arg(unreached, ResultCoverage::Count(segmenter.GetMeasuredRows()), coverage.Cause());
            else
                nothingFound = unreached;
            for (int c = 0; c < 3; ++c) {
                const QString none = NoValueText(attributes[c], 1);
                if (!none.isEmpty())
                    nothingFound = none;
            }
        }))
        return true;
    const QList<int>& cuts = *segmenter.GetCuts();
    m_Coverage = sentence;
    m_NothingFound = nothingFound;
    m_Inserted = InsertRows(std::vector<int>(cuts.begin(), cuts.end()));
    return true;
}
