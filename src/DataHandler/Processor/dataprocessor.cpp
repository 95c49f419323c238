/*
 * Computes new columns from the existing ones of a data set and appends them as attributes. A
 * Derive method checks its arguments, opens a WorkScope, lets ColumnMath fill fresh buffers,
 * appends them through AddColumn and ends with Finish, which updates ranges and the coverage note.
 * Appending starts only after the computation is complete, so cancelling leaves the data set as it
 * was. The two compute methods stop before Finish and return the new column's index. The helpers
 * at the end, for angles, distances and correlation, work without the processor's state.
 */
#include "dataprocessor.h"

#include "Common/hugepages.h"
#include "Common/progressreporter.h"
#include "DataHandler/Processor/columnmath.h"
#include "DataHandler/columnnames.h"
#include "DataHandler/dataset.h"
#include "DataHandler/geodesy.h"
#include "DataHandler/missingsamples.h"
#include "DataHandler/resultcoverage.h"

#include <QLocale>
#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>


namespace {

QString Refused(const QString& what)
{
    return QStringLiteral("Derive Attributes: %1").arg(what);
}

} // namespace

DataProcessor::DataProcessor() = default;

// The double ampersand in case 8 is for Qt's menu and label texts, which show "&&" as one "&" and
// would turn a single one into a shortcut mark. An id outside the list gives an empty string.
QString DataProcessor::GetOperationName(int id)
{
    switch (id) {
    case 0: return QStringLiteral("Moving Average");
    case 1: return QStringLiteral("ODBA");
    case 2: return QStringLiteral("Basic Function");
    case 3: return QStringLiteral("Derivative");
    case 4: return QStringLiteral("Normalize");
    case 5: return QStringLiteral("Normalize Vector");
    case 6: return QStringLiteral("VeDBA");
    case 7: return QStringLiteral("Pitch and Roll");
    case 8: return QStringLiteral("Static && Dynamic Acceleration");
    case GPSImportOp: return QStringLiteral("GPS Import");
    case ExportKMLOp: return QStringLiteral("KML Export");
    case CompassCorrection3DOp: return QStringLiteral("Compass Correction 3D");
    case CompassCorrectionOp: return QStringLiteral("Compass Correction");
    case CompassOffsetOp: return QStringLiteral("Compass Offset");
    case CompassSoftIronOp: return QStringLiteral("Compass Soft Iron");
    case ConstantValueOp: return QStringLiteral("Constant Value");
    case CorrectSpeedOp: return QStringLiteral("Speed Coefficients");
    case DeadReckoningOp: return QStringLiteral("Dead Reckoning");
    case EnergyOp: return QStringLiteral("Energy");
    case HeadingOp: return QStringLiteral("Heading");
    case RotateOp: return QStringLiteral("Rotate");
    case ThresholdOp: return QStringLiteral("Threshold");
    case PathCorrectionOp: return QStringLiteral("Path Correction");
    default: return QString();
    }
}

// ---------------------------------------------------------------------------
// Data-set side

bool DataProcessor::CheckDataSet()
{
    // Every operation starts with this check or the name's: an earlier
    // run's note is not this one's.
    m_CoverageText.clear();
    m_Overflows.clear();
    if (!m_DataSet) {
        qDebug() << "No data file specified. Returning.";
        m_ErrorText = Refused(QStringLiteral("no data set."));
        return false;
    }
    if (m_DataSet->GetItemCount() == 0 || m_DataSet->GetAttributeCount() == 0) {
        m_ErrorText = QStringLiteral("Invalid Data Set. Please load a valid data set into the application.");
        return false;
    }
    // Columns from this index on belong to the current run. With 12 columns in the set the first
    // new one gets index 12, and Finish reports on those from 12 up.
    m_FirstRunColumn = m_DataSet->GetAttributeCount();
    return true;
}

// Uses m_DataSet without a test, so CheckDataSet has to pass first; the || chains in the callers
// keep that order. The length must equal the row count because the computations read that many
// values through a raw pointer, and a shorter column would be read past its end.
bool DataProcessor::CheckAttribute(int attribute)
{
    if (attribute < 0 || attribute >= m_DataSet->GetAttributeCount()
        || m_DataSet->GetColumnLength(attribute) != m_DataSet->GetItemCount()) {
        m_ErrorText = Refused(QStringLiteral("attribute %1 does not exist.").arg(attribute));
        return false;
    }
    return true;
}

QString DataProcessor::EmptyNameText()
{
    return QStringLiteral("An attribute name cannot be empty.");
}

// Needs no data set, so it can run before CheckDataSet. A name already in use is accepted here,
// because AddColumn finds a free variant of it.
bool DataProcessor::CheckName(const QString& name)
{
    m_CoverageText.clear();
    m_Overflows.clear();
    if (IsBlankName(name)) {
        m_ErrorText = Refused(EmptyNameText());
        return false;
    }
    return true;
}

// ColumnMath's row routines take a window below 1 as 1. Without this refusal, a moving average
// over 0 rows would return a copy of its input and pass for a result.
bool DataProcessor::CheckWindow(int window)
{
    if (window < 1) {
        m_ErrorText = Refused(QStringLiteral("the window size must be at least 1."));
        return false;
    }
    return true;
}

// The order of the three calls matters: reserve obtains the memory, the advice is given for it,
// and only resize writes zeros into it. Since resize stays within the reserved capacity, the
// advised block is the one the returned column uses.
std::vector<double> DataProcessor::NewColumn(size_t n)
{
    std::vector<double> column;
    column.reserve(n);
    AdviseHugePages(column.data(), n * sizeof(double));
    column.resize(n);
    return column;
}

// Joins Finish's note with one line for each column that lost values to overflow. The result is
// empty when there is nothing to report.
QString DataProcessor::GetCoverageText() const
{
    QStringList texts;
    if (!m_CoverageText.isEmpty())
        texts.append(m_CoverageText);
    for (const QPair<QString, qint64>& overflow : m_Overflows)
        texts.append(TooLargeText(overflow.first, overflow.second));
    return texts.join(QLatin1Char('\n'));
}

QString DataProcessor::TooLargeText(const QString& column, qint64 rows)
{
    return QStringLiteral("%1 has no value on %2 %3: the result there is too large to hold as a number.")
        .arg(column, ResultCoverage::Count(rows), rows == 1 ? QStringLiteral("row") : QStringLiteral("rows"));
}

// Counts infinities only. A NaN already there stands for a missing input and is left out, so the
// returned number is the count of results that were too large.
qint64 DataProcessor::DropInfinities(double* values, qint64 count)
{
    qint64 dropped = 0;
    for (qint64 i = 0; i < count; ++i) {
        if (std::isinf(values[i])) {
            values[i] = std::numeric_limits<double>::quiet_NaN();
            ++dropped;
        }
    }
    return dropped;
}

// Takes over the caller's buffer and returns the new column's index, or -1 with m_ErrorText set.
// Infinities are removed first because the values can no longer be read here once they have been
// moved into the data set.
int DataProcessor::AddColumn(const QString& requested, std::vector<double>&& values)
{
    // A result past the largest double (the square of an input near 1e300)
    // is no value: an infinity spoils every range and statistic, and a file
    // would hold "inf", which every reader takes for a missing sample. Said
    // with the result (GetCoverageText).
    const qint64 overflowed = DropInfinities(values.data(), qint64(values.size()));
    // A derived column never overwrites another, least of all a raw one the
    // file brought: a name the set holds already is named apart ("Speed_2"),
    // and the menu entry shows the name the column got.
    const QString name = ColumnNames::Apart(requested, *m_DataSet->GetAttributeNames());
    if (!m_DataSet->AddAttributeColumn(name, Other, std::move(values))) {
        m_ErrorText = Refused(QStringLiteral("the data set's columns are not complete."));
        return -1;
    }
    // Recorded only after the column was accepted, and under the name it really got, which may
    // differ from the requested one.
    if (overflowed > 0)
        m_Overflows.append(qMakePair(name, overflowed));
    DerivedAttribute added;
    // New columns go to the end, so the last index is the one just added.
    added.attributeIndex = m_DataSet->GetAttributeCount() - 1;
    added.name = name;
    m_NewAttributes.append(added);
    return added.attributeIndex;
}

// Adds in the order of the list and stops at the first refusal. The list holds pointers because
// the elements of an initializer_list are const and a vector in it could not be moved from. The
// vectors pointed to are used up by the call and must not be read afterwards.
bool DataProcessor::AddColumns(std::initializer_list<std::pair<QString, std::vector<double>*>> columns)
{
    for (const auto& column : columns) {
        if (AddColumn(column.first, std::move(*column.second)) < 0)
            return false;
    }
    return true;
}

// Call this after the run's columns have been added. It gives them their ranges and builds the
// note from the results and the inputs; reach tells the note how far around a row its result
// looks.
void DataProcessor::Finish(const QString& tool, ResultCoverage::Reach reach, const std::vector<int>& inputs)
{
    ResultCoverage coverage(tool, m_DataSet->GetItemCount(), reach);
    // Only the new columns changed: the others keep their ranges (a week of
    // rows in a dozen columns is not read again for one new column).
    for (const DerivedAttribute& added : m_NewAttributes) {
        // The record can name a column that the set no longer has, and such an index must not be
        // used to reach into it.
        if (added.attributeIndex >= m_DataSet->GetAttributeCount())
            continue;
        m_DataSet->ComputeMinMax(added.attributeIndex);
        // The record keeps earlier runs' columns until Process empties it.
        if (added.attributeIndex >= m_FirstRunColumn)
            coverage.AddResult(added.name, m_DataSet->GetColumnData(added.attributeIndex));
    }
    // A column of nothing shown as done would leave the user with an empty
    // strip and no reason: the result is kept, and said to be what it is.
    coverage.AddInputs(m_DataSet, inputs);
    m_CoverageText = coverage.Text();
}

// The total is counted in rows times passes: 1000 rows in 3 passes make 3000 steps. InBlocks goes
// on from m_WorkDone rather than restarting it, so several calls of it fill one progress range.
void DataProcessor::BeginWork(const QString& label, size_t rows, int passes)
{
    m_Cancelled = false;
    m_Working = true;
    m_WorkDone = 0;
    if (m_Progress)
        m_Progress->Start(label, qint64(rows) * std::max(passes, 1));
}

// Calls work with adjoining half-open ranges that cover all rows in ascending order. With blocks
// of 1000, 2500 rows become [0, 1000), [1000, 2000) and [2000, 2500). Without a progress reporter
// there is nothing to update or ask between blocks, so one call covers everything.
bool DataProcessor::InBlocks(size_t rows, const std::function<void(size_t from, size_t to)>& work)
{
    const size_t block = m_Progress ? size_t(m_BlockRows) : std::max<size_t>(rows, 1);
    for (size_t from = 0; from < rows; from += block) {
        const size_t to = std::min(rows, from + block);
        work(from, to);
        if (m_Progress) {
            m_WorkDone += qint64(to - from);
            m_Progress->Update(m_WorkDone);
            // The question comes after each block, the last one included. A false return can
            // therefore follow a fully written buffer, and the callers drop the buffer either way.
            if (m_Progress->Cancelled()) {
                m_Cancelled = true;
                return false;
            }
        }
    }
    return true;
}

// m_Working limits Finish to one call per BeginWork; calling this again, or without work begun,
// does not reach the reporter.
void DataProcessor::EndWork()
{
    if (m_Working && m_Progress)
        m_Progress->Finish();
    m_Working = false;
}

QString DataProcessor::LeftOutText(qint64 missing, qint64 count, const QString& what)
{
    // The C locale keeps the numbers in the text the same whatever language the user's system is
    // set to.
    const QLocale locale = QLocale::c();
    return QStringLiteral("%1 of %2 samples of %3 were missing and left out")
        .arg(locale.toString(missing), locale.toString(count), what);
}

// Returns false when the user cancels; out is then only partly filled and must be dropped.
bool DataProcessor::MovingAverageColumn(int attribute, int window, std::vector<double>& out)
{
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    const double* v = m_DataSet->GetColumnData(attribute);
    // Built once over the whole column and shared by the blocks, because a window crosses block
    // borders.
    const MissingSamples missing(v, std::int64_t(n));
    out = NewColumn(n);
    return InBlocks(n, [&](size_t from, size_t to) {
        // The routine gets the whole column but an output pointer moved to the block's first row.
        // With a window of 5, row 1000 averages rows 998 to 1002, two of which lie before a block
        // starting at 1000.
        ColumnMath::MovingAverageRows(v, n, window, missing, from, to, out.data() + from);
    });
}

// Returns the new column's index, or -1 on a refusal or a cancelled run. It does not call Finish,
// so ranges and coverage note are left to the caller.
int DataProcessor::computeMovingAverage(const QString& name, int attribute, int window)
{
    if (!CheckDataSet() || !CheckAttribute(attribute) || !CheckWindow(window))
        return -1;
    std::vector<double> out;
    if (!MovingAverageColumn(attribute, window, out))
        return -1;
    return AddColumn(name, std::move(out));
}

// Row by row A minus B, done in one pass without progress or cancelling. Like computeMovingAverage
// it leaves Finish to the caller.
int DataProcessor::computeDifference(const QString& name, int attributeA, int attributeB)
{
    if (!CheckDataSet() || !CheckAttribute(attributeA) || !CheckAttribute(attributeB))
        return -1;
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    std::vector<double> out = NewColumn(n);
    ColumnMath::Difference(m_DataSet->GetColumnData(attributeA), m_DataSet->GetColumnData(attributeB), n, out.data());
    return AddColumn(name, std::move(out));
}

bool DataProcessor::DeriveMovingAverage(const QString& name, int attribute, int window)
{
    if (!CheckName(name) || !CheckDataSet() || !CheckAttribute(attribute) || !CheckWindow(window))
        return false;
    const WorkScope work(this, QStringLiteral("Moving Average"), size_t(m_DataSet->GetItemCount()));
    // The checks run a second time inside this call. Nothing has been appended yet, so
    // m_FirstRunColumn gets the same value again.
    if (computeMovingAverage(name, attribute, window) < 0)
        return false;
    Finish(QStringLiteral("Moving Average"), ResultCoverage::Window, {attribute});
    return true;
}

bool DataProcessor::DeriveOdba(const QString& name, int x, int y, int z, int window)
{
    if (!CheckName(name) || !CheckDataSet() || !CheckAttribute(x) || !CheckAttribute(y) || !CheckAttribute(z) || !CheckWindow(window))
        return false;
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    const WorkScope work(this, QStringLiteral("ODBA"), n);
    const double* axes[3] = {m_DataSet->GetColumnData(x), m_DataSet->GetColumnData(y), m_DataSet->GetColumnData(z)};
    // Each axis has its own record because a sample can be missing on one axis and present on the
    // others. The array below must keep the order x, y, z that OdbaRows expects.
    const MissingSamples mx(axes[0], std::int64_t(n)), my(axes[1], std::int64_t(n)), mz(axes[2], std::int64_t(n));
    const MissingSamples* const missing[3] = {&mx, &my, &mz};
    std::vector<double> out = NewColumn(n);
    if (!InBlocks(n, [&](size_t from, size_t to) {
            ColumnMath::OdbaRows(axes[0], axes[1], axes[2], n, window, missing, from, to, out.data() + from);
        }))
        return false;
    if (AddColumn(name, std::move(out)) < 0)
        return false;
    // Window is the reach because one missing sample also empties its neighbours: with a window of
    // 5, up to five rows have no result.
    Finish(QStringLiteral("ODBA"), ResultCoverage::Window, {x, y, z});
    return true;
}

bool DataProcessor::DeriveBasicFunction(const QString& name, int attributeA, int function, int attributeB)
{
    if (!CheckName(name) || !CheckDataSet() || !CheckAttribute(attributeA) || !CheckAttribute(attributeB))
        return false;
    // Subtract and Division are the ends of the accepted range. ColumnMath would fill the column
    // with zeros for any other number, which would look like a real result.
    if (function < Subtract || function > Division) {
        m_ErrorText = Refused(QStringLiteral("unknown function %1.").arg(function));
        return false;
    }
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    const WorkScope work(this, QStringLiteral("Basic Function"), n);
    const double* a = m_DataSet->GetColumnData(attributeA);
    const double* b = m_DataSet->GetColumnData(attributeB);
    std::vector<double> out = NewColumn(n);
    if (!InBlocks(n, [&](size_t from, size_t to) {
            // The result of a row depends on that row alone, so inputs and output can be moved to
            // the block's start together. This would be wrong for an operation with a window.
            ColumnMath::BasicFunction(a + from, b + from, to - from, function, out.data() + from);
        }))
        return false;
    if (AddColumn(name, std::move(out)) < 0)
        return false;
    Finish(QStringLiteral("Basic Function"), ResultCoverage::OwnRow, {attributeA, attributeB});
    return true;
}

bool DataProcessor::DeriveDerivative(const QString& name, int attribute)
{
    if (!CheckName(name) || !CheckDataSet() || !CheckAttribute(attribute))
        return false;
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    const WorkScope work(this, QStringLiteral("Derivative"), n);
    const double* v = m_DataSet->GetColumnData(attribute);
    std::vector<double> out = NewColumn(n);
    // Only row 0 has no predecessor and gets 0. Calling Derivative on a block starting at row 1000
    // would put a 0 there too; Difference on the shifted pointers gives v[1000] - v[999] instead.
    if (!InBlocks(n, [&](size_t from, size_t to) {
            // A later block's first row takes its step from the row before it.
            if (from == 0)
                ColumnMath::Derivative(v, to, out.data());
            else
                ColumnMath::Difference(v + from, v + from - 1, to - from, out.data() + from);
        }))
        return false;
    if (AddColumn(name, std::move(out)) < 0)
        return false;
    // A missing sample empties two rows, its own and the next, hence this reach.
    Finish(QStringLiteral("Derivative"), ResultCoverage::RowAndPrevious, {attribute});
    return true;
}
bool DataProcessor::DeriveNormalize(const QString& name, int attribute)
{
    if (!CheckName(name) || !CheckDataSet() || !CheckAttribute(attribute))
        return false;
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    const WorkScope work(this, QStringLiteral("Normalize"), n);
    const double* v = m_DataSet->GetColumnData(attribute);
    // Centre and scale are of the values present: one missing sample must
    // not make the whole column no value.
    const PresentStatistics statistics = PresentStatistics::Of(v, std::int64_t(n));
    std::vector<double> out = NewColumn(n);
    if (!InBlocks(n, [&](size_t from, size_t to) {
            // Each block uses the mean and deviation of the whole column. Statistics taken per
            // block would put jumps at the block borders.
            ColumnMath::NormalizeWith(v + from, to - from, statistics.mean, statistics.StdDev(), out.data() + from);
        }))
        return false;
    if (AddColumn(name, std::move(out)) < 0)
        return false;
    if (statistics.missing > 0)
        m_DoneText = QStringLiteral("Normalize: ")
                     + LeftOutText(statistics.missing, qint64(n), m_DataSet->GetAttributeName(attribute))
                     + QStringLiteral("; the mean and standard deviation are of the values present.");
    Finish(QStringLiteral("Normalize"), ResultCoverage::OwnRow, {attribute});
    return true;
}

bool DataProcessor::DeriveNormalizeVector(int x, int y, int z)
{
    if (!CheckDataSet() || !CheckAttribute(x) || !CheckAttribute(y) || !CheckAttribute(z))
        return false;
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    const WorkScope work(this, QStringLiteral("Normalize Vector"), n);
    // The results are named after their sources, "X" giving "X_norm", so there is no name argument
    // to check.
    const QString suffix = QStringLiteral("_norm");
    QString nameX = m_DataSet->GetAttributeName(x) + suffix;
    QString nameY = m_DataSet->GetAttributeName(y) + suffix;
    QString nameZ = m_DataSet->GetAttributeName(z) + suffix;
    const double* vx = m_DataSet->GetColumnData(x);
    const double* vy = m_DataSet->GetColumnData(y);
    const double* vz = m_DataSet->GetColumnData(z);
    std::vector<double> outX = NewColumn(n), outY = NewColumn(n), outZ = NewColumn(n);
    if (!InBlocks(n, [&](size_t from, size_t to) {
            ColumnMath::NormalizeVector(vx + from, vy + from, vz + from, to - from, outX.data() + from,
                                        outY.data() + from, outZ.data() + from);
        }))
        return false;
    if (!AddColumns({{nameX, &outX}, {nameY, &outY}, {nameZ, &outZ}}))
        return false;
    Finish(QStringLiteral("Normalize Vector"), ResultCoverage::OwnRow, {x, y, z});
    return true;
}

// Nothing is smoothed here, so the three columns must already be dynamic parts, such as those
// DeriveStaticDynamicAcc adds; raw columns would leave gravity in the length. A row (3, 4, 0)
// gives 5.
bool DataProcessor::DeriveVedba(const QString& name, int x, int y, int z)
{
    if (!CheckName(name) || !CheckDataSet() || !CheckAttribute(x) || !CheckAttribute(y) || !CheckAttribute(z))
        return false;
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    const WorkScope work(this, QStringLiteral("VeDBA"), n);
    const double* vx = m_DataSet->GetColumnData(x);
    const double* vy = m_DataSet->GetColumnData(y);
    const double* vz = m_DataSet->GetColumnData(z);
    std::vector<double> out = NewColumn(n);
    if (!InBlocks(n, [&](size_t from, size_t to) {
            ColumnMath::Vedba(vx + from, vy + from, vz + from, to - from, out.data() + from);
        }))
        return false;
    if (AddColumn(name, std::move(out)) < 0)
        return false;
    Finish(QStringLiteral("VeDBA"), ResultCoverage::OwnRow, {x, y, z});
    return true;
}

// Works on the columns as given, without smoothing. A row (0, 0, 1) gives 0 for both angles, and
// (0, 1, 0) gives a pitch of 90 and a roll of 0.
bool DataProcessor::DerivePitchRoll(int x, int y, int z)
{
    if (!CheckDataSet() || !CheckAttribute(x) || !CheckAttribute(y) || !CheckAttribute(z))
        return false;
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    const WorkScope work(this, QStringLiteral("Pitch and Roll"), n);
    const double* vx = m_DataSet->GetColumnData(x);
    const double* vy = m_DataSet->GetColumnData(y);
    const double* vz = m_DataSet->GetColumnData(z);
    std::vector<double> pitch = NewColumn(n), roll = NewColumn(n);
    if (!InBlocks(n, [&](size_t from, size_t to) {
            ColumnMath::PitchRoll(vx + from, vy + from, vz + from, to - from, pitch.data() + from, roll.data() + from);
        }))
        return false;
    if (!AddColumns({{QStringLiteral("Pitch"), &pitch}, {QStringLiteral("Roll"), &roll}}))
        return false;
    Finish(QStringLiteral("Pitch and Roll"), ResultCoverage::OwnRow, {x, y, z});
    return true;
}

bool DataProcessor::DeriveStaticDynamicAcc(int x, int y, int z, int window)
{
    if (!CheckDataSet() || !CheckAttribute(x) || !CheckAttribute(y) || !CheckAttribute(z) || !CheckWindow(window))
        return false;
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    // Three passes, one for each moving average below. The subtractions are not counted as
    // progress.
    const WorkScope work(this, QStringLiteral("Static & Dynamic Acceleration"), n, 3);
    // All six columns are computed before the first is appended, so a
    // cancelled run leaves the data set as it was.
    const int axes[3] = {x, y, z};
    std::vector<double> still[3];
    std::vector<double> dynamic[3];
    for (int k = 0; k < 3; ++k) {
        if (!MovingAverageColumn(axes[k], window, still[k]))
            return false;
        dynamic[k] = NewColumn(n);
        // The dynamic part is the raw sample minus its static part. Near both ends the moving
        // average keeps the sample itself, so the dynamic part there is 0.
        ColumnMath::Difference(m_DataSet->GetColumnData(axes[k]), still[k].data(), n, dynamic[k].data());
    }
    if (!AddColumns({{QStringLiteral("Static X Acc"), &still[0]},
                     {QStringLiteral("Static Y Acc"), &still[1]},
                     {QStringLiteral("Static Z Acc"), &still[2]},
                     {QStringLiteral("Dynamic X Acc"), &dynamic[0]},
                     {QStringLiteral("Dynamic Y Acc"), &dynamic[1]},
                     {QStringLiteral("Dynamic Z Acc"), &dynamic[2]}}))
        return false;
    Finish(QStringLiteral("Static & Dynamic Acceleration"), ResultCoverage::Window, {x, y, z});
    return true;
}

// ---------------------------------------------------------------------------
// Helpers for other subsystems

double* DataProcessor::UnwrapAngles(DataSet* data, int attribute)
{
    // A null return means there is no such attribute or its column is shorter than the row count,
    // so a caller has to test for it.
    if (!data || attribute < 0 || attribute >= data->GetAttributeCount())
        return nullptr;
    const int rows = data->GetItemCount();
    if (data->GetColumnLength(attribute) < rows)
        return nullptr;
    const size_t n = static_cast<size_t>(rows);
    // Ownership passes to the caller, who has to release the array with delete[].
    auto* out = new double[n];
    AdviseHugePages(out, n * sizeof(double));
    UnwrapAngles(data->GetColumnData(attribute), n, out);
    return out;
}

std::vector<double> DataProcessor::UnwrapAngles(const double* values, size_t count)
{
    std::vector<double> out = NewColumn(count);
    UnwrapAngles(values, count, out.data());
    return out;
}

// Removes the jumps of angles in radians that wrap around, by adding whole turns until no step
// exceeds half a turn. The first value is kept as it is. out must not be the input array, because
// each step is measured between two original values and the earlier one would already be
// overwritten.
void DataProcessor::UnwrapAngles(const double* values, size_t count, double* out)
{
    if (count == 0)
        return;
    const double twoPi = 2.0 * ColumnMath::kPi;
    // The correction is a running sum of whole turns; in double it stays
    // exact to far below a microradian even after millions of turns.
    double correction = 0.0;
    out[0] = values[0];
    for (size_t i = 1; i < count; ++i) {
        const double d = values[i] - values[i - 1];
        // A NaN sample makes this comparison false on its own row and on the next. The row stays
        // NaN, and the correction gathered so far carries on behind it.
        if (std::fabs(d) >= ColumnMath::kPi) {
            // Brings the step into [-pi, pi). From 3.0 to -3.0 the step is -6, which wraps to
            // about 0.283; the correction grows by about 6.283 and the output goes on at about
            // 3.283.
            double wrapped = (d + ColumnMath::kPi) - twoPi * std::floor((d + ColumnMath::kPi) / twoPi) - ColumnMath::kPi;
            // A step of exactly +pi comes out of the formula as -pi. Turning it back keeps the
            // direction of the data and adds no correction.
            if (wrapped == -ColumnMath::kPi && d > 0)
                wrapped = ColumnMath::kPi;
            correction += wrapped - d;
        }
        out[i] = values[i] + correction;
    }
}

double DataProcessor::HaversineDistance(const QPointF& a, const QPointF& b)
{
    return Geodesy::HaversineDistance(a.x(), a.y(), b.x(), b.y());
}

// Compares two stretches of one column, both given as half-open row ranges. Unusable arguments
// give 0.0, the same as no correlation, so a caller cannot tell the two apart by the result.
double DataProcessor::Correlation(DataSet* data, int attribute, int fromA, int toA, int fromB, int toB)
{
    if (!data || attribute < 0 || attribute >= data->GetAttributeCount())
        return 0.0;
    // The smaller of row count and column length is the limit, so the ranges accepted below stay
    // inside the stored values.
    const int rows = std::min(data->GetItemCount(), data->GetColumnLength(attribute));
    if (toA - fromA != toB - fromB)
        return 0.0;
    // fromB > toB needs no test of its own: the lengths are equal, so fromA <= toA rules it out.
    if (fromA < 0 || fromB < 0 || fromA > toA || toA > rows || toB > rows)
        return 0.0;
    const double* v = data->GetColumnData(attribute);
    if (!v)
        return 0.0;
    return Correlation(v + fromA, v + fromB, static_cast<size_t>(toA - fromA));
}

// Pearson's coefficient in two passes, first the means and then the sums of squares and products
// around them. For (1, 2, 3) and (2, 4, 6) the means are 2 and 4, the squares sum to 2 and 8, the
// products to 4, and the result is 4 / 4 = 1. Missing samples are not skipped: a NaN in either
// window reaches the denominator, and the result is 0.
double DataProcessor::Correlation(const double* a, const double* b, size_t length)
{
    if (length == 0)
        return 0.0;
    double sumA = 0.0;
    double sumB = 0.0;
    for (size_t k = 0; k < length; ++k) {
        sumA += a[k];
        sumB += b[k];
    }
    const double meanA = sumA / static_cast<double>(length);
    const double meanB = sumB / static_cast<double>(length);
    double ssA = 0.0;
    double ssB = 0.0;
    double cov = 0.0;
    for (size_t k = 0; k < length; ++k) {
        const double da = a[k] - meanA;
        const double db = b[k] - meanB;
        ssA += da * da;
        ssB += db * db;
        cov += da * db;
    }
    // Two separate roots keep the numbers in range: sums of 1e200 each would overflow if
    // multiplied first, while their roots multiply to 1e200.
    const double denominator = std::sqrt(ssB) * std::sqrt(ssA);
    // A window without variation has no correlation to speak of; 0 keeps it
    // below every positive threshold instead of a NaN that compares false.
    if (denominator == 0.0 || !std::isfinite(denominator))
        return 0.0;
    const double r = cov / denominator;
    return std::isfinite(r) ? r : 0.0;
}
