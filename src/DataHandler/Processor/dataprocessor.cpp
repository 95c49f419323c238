#include "dataprocessor.h"

#include "Common/modalseam.h"
#include "DataHandler/Processor/basicfunctiondialog.h"
#include "DataHandler/Processor/derivativedialog.h"
#include "DataHandler/Processor/movingaveragedialog.h"
#include "DataHandler/Processor/normalizedialog.h"
#include "DataHandler/Processor/normalizevectordialog.h"
#include "DataHandler/Processor/odbadialog.h"
#include "DataHandler/Processor/pitchrolldialog.h"
#include "DataHandler/Processor/staticdynamicaccdialog.h"
#include "DataHandler/Processor/vedbadialog.h"
#include "Common/hugepages.h"
#include "DataHandler/dataset.h"

#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <cstdint>


namespace {

const double kPi = 3.14159265358979323846;

// Rows between two exact re-summations of a running window sum, so that the
// rounding of the add-and-subtract updates cannot drift over millions of rows.
const size_t kResumEvery = 4096;

double WindowSum(const double* v, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t k = from; k <= to; ++k)
        sum += v[k];
    return sum;
}

// Calls f(i, mean) for every row i whose centred window v[i - h .. i + h]
// lies inside the data, with the mean of those 2h + 1 values, using one
// running sum.
template <typename F>
void ForEachCentredMean(const double* v, size_t n, int window, F f)
{
    const size_t h = static_cast<size_t>(window / 2);
    const size_t span = 2 * h + 1;
    if (h == 0) {
        // The mean of one value is the value, bit for bit.
        for (size_t i = 0; i < n; ++i)
            f(i, v[i]);
        return;
    }
    if (n < span)
        return;
    const double count = static_cast<double>(span);
    double sum = WindowSum(v, 0, span - 1);
    for (size_t i = h; i + h < n; ++i) {
        f(i, sum / count);
        if (i + h + 1 >= n)
            break;
        sum += v[i + h + 1];
        sum -= v[i - h];
        // A non-finite sample poisons a running sum for good (inf - inf is
        // NaN); summing the next window afresh confines it to the rows whose
        // window holds it.
        if ((i - h) % kResumEvery == kResumEvery - 1 || !std::isfinite(sum))
            sum = WindowSum(v, i + 1 - h, i + 1 + h);
    }
}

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
    default: return QString();
    }
}

// ---------------------------------------------------------------------------
// Dialog side

bool DataProcessor::Process(int id)
{
    m_NewAttributes.clear();
    m_ErrorText.clear();
    if (!m_DataSet) {
        qDebug() << "No data file specified. Returning.";
        return false;
    }
    if (id < 0 || id >= kOperationCount)
        return false;
    // Every operation needs at least one row and one attribute; the dialogs
    // of an empty set would offer nothing to choose.
    if (!CheckDataSet())
        return false;
    switch (id) {
    case MovingAverageOp: return movingAverage();
    case OdbaOp: return odba();
    case BasicFunctionOp: return basicFunction();
    case DerivativeOp: return derivative();
    case NormalizeOp: return normalize();
    case NormalizeVectorOp: return normalizeVector();
    case VedbaOp: return vedba();
    case PitchRollOp: return pitchRoll();
    case StaticDynamicAccOp: return staticDynAcc();
    default: return false;
    }
}

bool DataProcessor::movingAverage()
{
    MovingAverageDialog dialog(m_DataSet, nullptr);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    return ComputeMovingAverage(dialog.GetAttributeName(), dialog.GetAttributeIndex(), dialog.GetWindowSize());
}

bool DataProcessor::odba()
{
    OdbaDialog dialog(m_DataSet, nullptr);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    return ComputeOdba(dialog.GetAttributeName(), dialog.GetXIndex(), dialog.GetYIndex(), dialog.GetZIndex(),
                       dialog.GetWindowSize());
}

bool DataProcessor::basicFunction()
{
    BasicFunctionDialog dialog(m_DataSet, nullptr);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    return ComputeBasicFunction(dialog.GetAttributeName(), dialog.GetFirstAttributeIndex(), dialog.GetFunction(),
                                dialog.GetSecondAttributeIndex());
}

bool DataProcessor::derivative()
{
    DerivativeDialog dialog(m_DataSet, nullptr);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    return ComputeDerivative(dialog.GetAttributeName(), dialog.GetAttributeIndex());
}

bool DataProcessor::normalize()
{
    NormalizeDialog dialog(m_DataSet, nullptr);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    return ComputeNormalize(dialog.GetAttributeName(), dialog.GetAttributeIndex());
}

bool DataProcessor::normalizeVector()
{
    NormalizeVectorDialog dialog(m_DataSet, nullptr);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    return ComputeNormalizeVector(dialog.GetXIndex(), dialog.GetYIndex(), dialog.GetZIndex());
}

bool DataProcessor::vedba()
{
    VedbaDialog dialog(m_DataSet, nullptr);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    return ComputeVedba(dialog.GetAttributeName(), dialog.GetXIndex(), dialog.GetYIndex(), dialog.GetZIndex());
}

bool DataProcessor::pitchRoll()
{
    PitchRollDialog dialog(m_DataSet, false, nullptr);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    return ComputePitchRoll(dialog.GetXAccIndex(), dialog.GetYAccIndex(), dialog.GetZAccIndex());
}

bool DataProcessor::staticDynAcc()
{
    StaticDynamicAccDialog dialog(m_DataSet, nullptr);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    return ComputeStaticDynamicAcc(dialog.GetXIndex(), dialog.GetYIndex(), dialog.GetZIndex(),
                                   dialog.GetWindowSize());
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

bool DataProcessor::CheckWindow(int window)
{
    if (window < 1) {
        m_ErrorText = Refused(QStringLiteral("the window size must be at least 1."));
        return false;
    }
    return true;
}

int DataProcessor::AddColumn(const QString& name, std::vector<double>&& values)
{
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
    MovingAverage(m_DataSet->GetColumnData(attribute), n, window, out.data());
    return AddColumn(name, std::move(out));
}

int DataProcessor::computeDifference(const QString& name, int attributeA, int attributeB)
{
    if (!CheckDataSet() || !CheckAttribute(attributeA) || !CheckAttribute(attributeB))
        return -1;
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    std::vector<double> out = NewColumn(n);
    Difference(m_DataSet->GetColumnData(attributeA), m_DataSet->GetColumnData(attributeB), n, out.data());
    return AddColumn(name, std::move(out));
}

bool DataProcessor::ComputeMovingAverage(const QString& name, int attribute, int window)
{
    if (computeMovingAverage(name, attribute, window) < 0)
        return false;
    Finish();
    return true;
}

bool DataProcessor::ComputeOdba(const QString& name, int x, int y, int z, int window)
{
    if (!CheckDataSet() || !CheckAttribute(x) || !CheckAttribute(y) || !CheckAttribute(z) || !CheckWindow(window))
        return false;
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    std::vector<double> out = NewColumn(n);
    Odba(m_DataSet->GetColumnData(x), m_DataSet->GetColumnData(y), m_DataSet->GetColumnData(z), n, window,
         out.data());
    if (AddColumn(name, std::move(out)) < 0)
        return false;
    Finish();
    return true;
}

bool DataProcessor::ComputeBasicFunction(const QString& name, int attributeA, int function, int attributeB)
{
    if (!CheckDataSet() || !CheckAttribute(attributeA) || !CheckAttribute(attributeB))
        return false;
    if (function < Subtract || function > Division) {
        m_ErrorText = Refused(QStringLiteral("unknown function %1.").arg(function));
        return false;
    }
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    std::vector<double> out = NewColumn(n);
    BasicFunction(m_DataSet->GetColumnData(attributeA), m_DataSet->GetColumnData(attributeB), n, function,
                  out.data());
    if (AddColumn(name, std::move(out)) < 0)
        return false;
    Finish();
    return true;
}

bool DataProcessor::ComputeDerivative(const QString& name, int attribute)
{
    if (!CheckDataSet() || !CheckAttribute(attribute))
        return false;
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    std::vector<double> out = NewColumn(n);
    Derivative(m_DataSet->GetColumnData(attribute), n, out.data());
    if (AddColumn(name, std::move(out)) < 0)
        return false;
    Finish();
    return true;
}

bool DataProcessor::ComputeNormalize(const QString& name, int attribute)
{
    if (!CheckDataSet() || !CheckAttribute(attribute))
        return false;
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    std::vector<double> out = NewColumn(n);
    Normalize(m_DataSet->GetColumnData(attribute), n, out.data());
    if (AddColumn(name, std::move(out)) < 0)
        return false;
    Finish();
    return true;
}

bool DataProcessor::ComputeNormalizeVector(int x, int y, int z)
{
    if (!CheckDataSet() || !CheckAttribute(x) || !CheckAttribute(y) || !CheckAttribute(z))
        return false;
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    const QString suffix = QStringLiteral("_norm");
    const QString nameX = m_DataSet->GetAttributeName(x) + suffix;
    const QString nameY = m_DataSet->GetAttributeName(y) + suffix;
    const QString nameZ = m_DataSet->GetAttributeName(z) + suffix;
    std::vector<double> outX = NewColumn(n), outY = NewColumn(n), outZ = NewColumn(n);
    NormalizeVector(m_DataSet->GetColumnData(x), m_DataSet->GetColumnData(y), m_DataSet->GetColumnData(z), n,
                    outX.data(), outY.data(), outZ.data());
    if (AddColumn(nameX, std::move(outX)) < 0 || AddColumn(nameY, std::move(outY)) < 0
        || AddColumn(nameZ, std::move(outZ)) < 0)
        return false;
    Finish();
    return true;
}

bool DataProcessor::ComputeVedba(const QString& name, int x, int y, int z)
{
    if (!CheckDataSet() || !CheckAttribute(x) || !CheckAttribute(y) || !CheckAttribute(z))
        return false;
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    std::vector<double> out = NewColumn(n);
    Vedba(m_DataSet->GetColumnData(x), m_DataSet->GetColumnData(y), m_DataSet->GetColumnData(z), n, out.data());
    if (AddColumn(name, std::move(out)) < 0)
        return false;
    Finish();
    return true;
}

bool DataProcessor::ComputePitchRoll(int x, int y, int z)
{
    if (!CheckDataSet() || !CheckAttribute(x) || !CheckAttribute(y) || !CheckAttribute(z))
        return false;
    const size_t n = static_cast<size_t>(m_DataSet->GetItemCount());
    std::vector<double> pitch = NewColumn(n), roll = NewColumn(n);
    PitchRoll(m_DataSet->GetColumnData(x), m_DataSet->GetColumnData(y), m_DataSet->GetColumnData(z), n,
              pitch.data(), roll.data());
    if (AddColumn(QStringLiteral("Pitch"), std::move(pitch)) < 0
        || AddColumn(QStringLiteral("Roll"), std::move(roll)) < 0)
        return false;
    Finish();
    return true;
}

bool DataProcessor::ComputeStaticDynamicAcc(int x, int y, int z, int window)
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
    const double twoPi = 2.0 * kPi;
    // The correction is a running sum of whole turns; in double it stays
    // exact to far below a microradian even after millions of turns.
    double correction = 0.0;
    out[0] = values[0];
    for (size_t i = 1; i < count; ++i) {
        const double d = values[i] - values[i - 1];
        if (std::fabs(d) >= kPi) {
            double wrapped = (d + kPi) - twoPi * std::floor((d + kPi) / twoPi) - kPi;
            if (wrapped == -kPi && d > 0)
                wrapped = kPi;
            correction += wrapped - d;
        }
        out[i] = values[i] + correction;
    }
}

double DataProcessor::HaversineDistance(const QPointF& a, const QPointF& b)
{
    const double toRad = kPi / 180.0;
    const double phi1 = a.x() * toRad;
    const double phi2 = b.x() * toRad;
    const double dPhi = phi2 - phi1;
    const double dLambda = b.y() * toRad - a.y() * toRad;
    const double sPhi = std::sin(dPhi / 2.0);
    const double sLambda = std::sin(dLambda / 2.0);
    double h = sPhi * sPhi + std::cos(phi1) * std::cos(phi2) * sLambda * sLambda;
    // Rounding can carry h a hair past 1 for nearly antipodal points, and the
    // square root of the negative 1 - h would be NaN.
    h = std::min(1.0, std::max(0.0, h));
    return 2.0 * std::atan2(std::sqrt(h), std::sqrt(1.0 - h)) * 6371.0;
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

// ---------------------------------------------------------------------------
// Arithmetic

bool DataProcessor::MovingAverage(const double* v, size_t n, int window, double* out)
{
    if (window < 1)
        return false;
    // Rows whose window does not fit keep their own value; every row is
    // written exactly once.
    std::copy(v, v + n, out);
    ForEachCentredMean(v, n, window, [out](size_t i, double mean) { out[i] = mean; });
    return true;
}

void DataProcessor::Difference(const double* a, const double* b, size_t n, double* out)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = a[i] - b[i];
}

double DataProcessor::PerformFunction(double a, double b, int function)
{
    switch (function) {
    case Subtract: return a - b;
    case Add: return a + b;
    case Multiply: return a * b;
    case Division: return b == 0.0 ? 0.0 : a / b;
    default: return 0.0;
    }
}

void DataProcessor::BasicFunction(const double* a, const double* b, size_t n, int function, double* out)
{
    switch (function) {
    case Subtract:
        for (size_t i = 0; i < n; ++i)
            out[i] = a[i] - b[i];
        break;
    case Add:
        for (size_t i = 0; i < n; ++i)
            out[i] = a[i] + b[i];
        break;
    case Multiply:
        for (size_t i = 0; i < n; ++i)
            out[i] = a[i] * b[i];
        break;
    case Division:
        for (size_t i = 0; i < n; ++i)
            out[i] = b[i] == 0.0 ? 0.0 : a[i] / b[i];
        break;
    default:
        std::fill(out, out + n, 0.0);
        break;
    }
}

void DataProcessor::Derivative(const double* v, size_t n, double* out)
{
    if (n == 0)
        return;
    // Backwards, so that out may be v itself.
    for (size_t i = n - 1; i > 0; --i)
        out[i] = v[i] - v[i - 1];
    out[0] = 0.0;
}

void DataProcessor::Normalize(const double* v, size_t n, double* out)
{
    if (n == 0)
        return;
    // One pass over the values, summing deviations from the first value so
    // that a large offset does not swamp the spread; the sum of squares is
    // clamped so that rounding cannot make the variance negative.
    const double shift = v[0];
    double sum = 0.0;
    double sumSquares = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double d = v[i] - shift;
        sum += d;
        sumSquares += d * d;
    }
    const double count = static_cast<double>(n);
    const double mean = shift + sum / count;
    const double variance = std::max(0.0, (sumSquares - sum * sum / count) / count);
    const double deviation = std::sqrt(variance);
    if (deviation == 0.0 || !std::isfinite(deviation)) {
        std::fill(out, out + n, 0.0);
        return;
    }
    for (size_t i = 0; i < n; ++i)
        out[i] = (v[i] - mean) / deviation;
}

void DataProcessor::NormalizeVector(const double* x, const double* y, const double* z, size_t n, double* outX,
                                    double* outY, double* outZ)
{
    for (size_t i = 0; i < n; ++i) {
        const float fx = static_cast<float>(x[i]);
        const float fy = static_cast<float>(y[i]);
        const float fz = static_cast<float>(z[i]);
        const float squares = fx * fx + fy * fy + fz * fz;
        const float length = static_cast<float>(std::sqrt(static_cast<double>(squares)));
        if (length == 0.0f) {
            outX[i] = outY[i] = outZ[i] = 0.0;
            continue;
        }
        outX[i] = static_cast<double>(fx / length);
        outY[i] = static_cast<double>(fy / length);
        outZ[i] = static_cast<double>(fz / length);
    }
}

void DataProcessor::Vedba(const double* x, const double* y, const double* z, size_t n, double* out)
{
    for (size_t i = 0; i < n; ++i) {
        const double fx = static_cast<float>(x[i]);
        const double fy = static_cast<float>(y[i]);
        const double fz = static_cast<float>(z[i]);
        out[i] = std::sqrt(fx * fx + fy * fy + fz * fz);
    }
}

bool DataProcessor::Odba(const double* x, const double* y, const double* z, size_t n, int window, double* out)
{
    if (window < 1)
        return false;
    // Near both ends the static acceleration is the sample itself (as in the
    // moving average), so the dynamic part there is 0.
    std::fill(out, out + n, 0.0);
    for (const double* axis : {x, y, z})
        ForEachCentredMean(axis, n, window,
                           [out, axis](size_t i, double mean) { out[i] += std::fabs(axis[i] - mean); });
    return true;
}

void DataProcessor::PitchRoll(const double* x, const double* y, const double* z, size_t n, double* pitch,
                              double* roll)
{
    for (size_t i = 0; i < n; ++i) {
        const double ax = x[i];
        const double ay = y[i];
        const double az = z[i];
        pitch[i] = std::atan2(ay, std::sqrt(ax * ax + az * az)) * 180.0 / kPi;
        roll[i] = std::atan2(ax, std::sqrt(ay * ay + az * az)) * 180.0 / kPi;
    }
}
