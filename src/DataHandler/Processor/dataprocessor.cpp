#include "dataprocessor.h"

#include "Common/hugepages.h"
#include "DataHandler/geodesy.h"
#include "DataHandler/Processor/columnmath.h"
#include "DataHandler/columnnames.h"
#include "DataHandler/dataset.h"

#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <cstdint>


namespace {

std::vector<double> NewColumn(size_t n)
{
    std::vector<double> column;
    column.reserve(n);
    AdviseHugePages(column.data(), n * sizeof(double));
    column.resize(n);
    return column;
}

QString Refused(const QString& what)
{
    return QStringLiteral("Derive Attributes: %1").arg(what);
}

} // namespace

DataProcessor::DataProcessor() = default;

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
    if (!m_DataSet) {
        qDebug() << "No data file specified. Returning.";
        m_ErrorText = Refused(QStringLiteral("no data set."));
        return false;
    }
    if (m_DataSet->GetItemCount() == 0 || m_DataSet->GetAttributeCount() == 0) {
        m_ErrorText = QStringLiteral("Invalid Data Set. Please load a valid data set into the application.");
        return false;
    }
    return true;
}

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

bool DataProcessor::CheckName(const QString& name)
{
    if (IsBlankName(name)) {
        m_ErrorText = Refused(EmptyNameText());
        return false;
    }
    return true;
}

bool DataProcessor::CheckWindow(int window)
{
    if (window < 1) {
        m_ErrorText = Refused(QStringLiteral("the window size must be at least 1."));
        return false;
    }
    return true;
}

int DataProcessor::AddColumn(const QString& requested, std::vector<double>&& values)
{
    // A derived column never overwrites another, least of all a raw one the
    // file brought: a name the set holds already is named apart ("Speed_2"),
    // and the menu entry shows the name the column got.
    const QString name = ColumnNames::Apart(requested, *m_DataSet->GetAttributeNames());
    if (!m_DataSet->AddAttributeColumn(name, Other, std::move(values))) {
        m_ErrorText = Refused(QStringLiteral("the data set's columns are not complete."));
        return -1;
    }
    DerivedAttribute added;
    added.attributeIndex = m_DataSet->GetAttributeCount() - 1;
    added.name = name;
    m_NewAttributes.append(added);
    return added.attributeIndex;
}

void DataProcessor::Finish()
{
    m_DataSet->ComputeMinMax();
}

int DataProcessor::computeMovingAverage(const QString& name, int attribute, int window)
{
    if (!CheckDataSet() || !CheckAttribute(attribute) || !CheckWindow(window))
        return -1;
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    std::vector<double> out = NewColumn(n);
    ColumnMath::MovingAverage(m_DataSet->GetColumnData(attribute), n, window, out.data());
    return AddColumn(name, std::move(out));
}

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
    if (!CheckName(name) || computeMovingAverage(name, attribute, window) < 0)
        return false;
    Finish();
    return true;
}

bool DataProcessor::DeriveOdba(const QString& name, int x, int y, int z, int window)
{
    if (!CheckName(name) || !CheckDataSet() || !CheckAttribute(x) || !CheckAttribute(y) || !CheckAttribute(z) || !CheckWindow(window))
        return false;
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    std::vector<double> out = NewColumn(n);
    ColumnMath::Odba(m_DataSet->GetColumnData(x), m_DataSet->GetColumnData(y), m_DataSet->GetColumnData(z), n, window,
         out.data());
    if (AddColumn(name, std::move(out)) < 0)
        return false;
    Finish();
    return true;
}

bool DataProcessor::DeriveBasicFunction(const QString& name, int attributeA, int function, int attributeB)
{
    if (!CheckName(name) || !CheckDataSet() || !CheckAttribute(attributeA) || !CheckAttribute(attributeB))
        return false;
    if (function < Subtract || function > Division) {
        m_ErrorText = Refused(QStringLiteral("unknown function %1.").arg(function));
        return false;
    }
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    std::vector<double> out = NewColumn(n);
    ColumnMath::BasicFunction(m_DataSet->GetColumnData(attributeA), m_DataSet->GetColumnData(attributeB), n, function,
                  out.data());
    if (AddColumn(name, std::move(out)) < 0)
        return false;
    Finish();
    return true;
}

bool DataProcessor::DeriveDerivative(const QString& name, int attribute)
{
    if (!CheckName(name) || !CheckDataSet() || !CheckAttribute(attribute))
        return false;
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    std::vector<double> out = NewColumn(n);
    ColumnMath::Derivative(m_DataSet->GetColumnData(attribute), n, out.data());
    if (AddColumn(name, std::move(out)) < 0)
        return false;
    Finish();
    return true;
}

bool DataProcessor::DeriveNormalize(const QString& name, int attribute)
{
    if (!CheckName(name) || !CheckDataSet() || !CheckAttribute(attribute))
        return false;
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    std::vector<double> out = NewColumn(n);
    ColumnMath::Normalize(m_DataSet->GetColumnData(attribute), n, out.data());
    if (AddColumn(name, std::move(out)) < 0)
        return false;
    Finish();
    return true;
}

bool DataProcessor::DeriveNormalizeVector(int x, int y, int z)
{
    if (!CheckDataSet() || !CheckAttribute(x) || !CheckAttribute(y) || !CheckAttribute(z))
        return false;
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    const QString suffix = QStringLiteral("_norm");
    const QString nameX = m_DataSet->GetAttributeName(x) + suffix;
    const QString nameY = m_DataSet->GetAttributeName(y) + suffix;
    const QString nameZ = m_DataSet->GetAttributeName(z) + suffix;
    std::vector<double> outX = NewColumn(n), outY = NewColumn(n), outZ = NewColumn(n);
    ColumnMath::NormalizeVector(m_DataSet->GetColumnData(x), m_DataSet->GetColumnData(y), m_DataSet->GetColumnData(z), n,
                    outX.data(), outY.data(), outZ.data());
    if (AddColumn(nameX, std::move(outX)) < 0 || AddColumn(nameY, std::move(outY)) < 0
        || AddColumn(nameZ, std::move(outZ)) < 0)
        return false;
    Finish();
    return true;
}

bool DataProcessor::DeriveVedba(const QString& name, int x, int y, int z)
{
    if (!CheckName(name) || !CheckDataSet() || !CheckAttribute(x) || !CheckAttribute(y) || !CheckAttribute(z))
        return false;
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    std::vector<double> out = NewColumn(n);
    ColumnMath::Vedba(m_DataSet->GetColumnData(x), m_DataSet->GetColumnData(y), m_DataSet->GetColumnData(z), n, out.data());
    if (AddColumn(name, std::move(out)) < 0)
        return false;
    Finish();
    return true;
}

bool DataProcessor::DerivePitchRoll(int x, int y, int z)
{
    if (!CheckDataSet() || !CheckAttribute(x) || !CheckAttribute(y) || !CheckAttribute(z))
        return false;
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    std::vector<double> pitch = NewColumn(n), roll = NewColumn(n);
    ColumnMath::PitchRoll(m_DataSet->GetColumnData(x), m_DataSet->GetColumnData(y), m_DataSet->GetColumnData(z), n,
              pitch.data(), roll.data());
    if (AddColumn(QStringLiteral("Pitch"), std::move(pitch)) < 0
        || AddColumn(QStringLiteral("Roll"), std::move(roll)) < 0)
        return false;
    Finish();
    return true;
}

bool DataProcessor::DeriveStaticDynamicAcc(int x, int y, int z, int window)
{
    if (!CheckDataSet() || !CheckAttribute(x) || !CheckAttribute(y) || !CheckAttribute(z) || !CheckWindow(window))
        return false;
    const int staticX = computeMovingAverage(QStringLiteral("Static X Acc"), x, window);
    const int staticY = staticX < 0 ? -1 : computeMovingAverage(QStringLiteral("Static Y Acc"), y, window);
    const int staticZ = staticY < 0 ? -1 : computeMovingAverage(QStringLiteral("Static Z Acc"), z, window);
    if (staticZ < 0)
        return false;
    if (computeDifference(QStringLiteral("Dynamic X Acc"), x, staticX) < 0
        || computeDifference(QStringLiteral("Dynamic Y Acc"), y, staticY) < 0
        || computeDifference(QStringLiteral("Dynamic Z Acc"), z, staticZ) < 0)
        return false;
    Finish();
    return true;
}

// ---------------------------------------------------------------------------
// Helpers for other subsystems

double* DataProcessor::UnwrapAngles(DataSet* data, int attribute)
{
    if (!data || attribute < 0 || attribute >= data->GetAttributeCount())
        return nullptr;
    const int rows = data->GetItemCount();
    if (data->GetColumnLength(attribute) < rows)
        return nullptr;
    const size_t n = static_cast<size_t>(rows);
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
        if (std::fabs(d) >= ColumnMath::kPi) {
            double wrapped = (d + ColumnMath::kPi) - twoPi * std::floor((d + ColumnMath::kPi) / twoPi) - ColumnMath::kPi;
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

double DataProcessor::Correlation(DataSet* data, int attribute, int fromA, int toA, int fromB, int toB)
{
    if (!data || attribute < 0 || attribute >= data->GetAttributeCount())
        return 0.0;
    const int rows = std::min(data->GetItemCount(), data->GetColumnLength(attribute));
    if (toA - fromA != toB - fromB)
        return 0.0;
    if (fromA < 0 || fromB < 0 || fromA > toA || toA > rows || toB > rows)
        return 0.0;
    const double* v = data->GetColumnData(attribute);
    if (!v)
        return 0.0;
    return Correlation(v + fromA, v + fromB, static_cast<size_t>(toA - fromA));
}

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
    const double denominator = std::sqrt(ssB) * std::sqrt(ssA);
    // A window without variation has no correlation to speak of; 0 keeps it
    // below every positive threshold instead of a NaN that compares false.
    if (denominator == 0.0 || !std::isfinite(denominator))
        return 0.0;
    const double r = cov / denominator;
    return std::isfinite(r) ? r : 0.0;
}
