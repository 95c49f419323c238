/*
 * Computes compass headings in degrees from the axis columns of a data set, either for all rows
 * with a tilt correction or for one row from x and y alone. Both take the angle as atan2(y, -x),
 * so they share the same zero direction and sense of turning. The vector and matrix helpers and
 * the degree conversions stand alone, and nothing here keeps state between calls.
 */
#include "headingprocessor.h"

#include "Common/mathconstants.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/drdataprocessor.h"

#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <vector>

// The caller owns the returned array and must free it with delete[]; it holds one heading for each
// row. The declination is added without wrapping: x = -1 and y = 1 give 45 degrees, 55 with a
// decAngle of 10, and results can pass 180.
double* HeadingProcessor::GetHeadingsOrientationCorrected(DataSet* dataSet, int* compIndexes, int pitchIndex,
                                                          int rollIndex, int decAngle, int incAngle)
{
    qDebug() << "    double * GetHeadingsOrientationCorrected(DataSet *dataSet, int * compIndexes, int pitchIndex, "
                "int rollIndex, int decAngle, int incAngle)";
    if (!dataSet || !compIndexes)
        return nullptr;
    const int rows = dataSet->GetItemCount();
    const int attributes[5] = {compIndexes[0], compIndexes[1], compIndexes[2], pitchIndex, rollIndex};
    for (int attribute : attributes) {
        // Equal lengths are required because the block copies below read every column up to the
        // same row.
        if (attribute < 0 || attribute >= dataSet->GetAttributeCount() || dataSet->GetColumnLength(attribute) != rows)
            return nullptr;
    }
    const double* cx = dataSet->GetColumnData(compIndexes[0]);
    const double* cy = dataSet->GetColumnData(compIndexes[1]);
    const double* cz = dataSet->GetColumnData(compIndexes[2]);
    const double* pitch = dataSet->GetColumnData(pitchIndex);
    const double* roll = dataSet->GetColumnData(rollIndex);

    auto* headings = new double[size_t(std::max(rows, 0))];
    // Blocks keep the copies small whatever the row count.
    const int block = 65536;
    std::vector<double> x(block), y(block), z(block), p(block);
    for (int from = 0; from < rows; from += block) {
        const int count = std::min(block, rows - from);
        std::copy(cx + from, cx + from + count, x.begin());
        std::copy(cy + from, cy + from + count, y.begin());
        std::copy(cz + from, cz + from + count, z.begin());
        // The inclination is taken off the pitch in a copy. The axes are copied too, since the
        // tilt correction writes its result over them.
        for (int i = 0; i < count; ++i)
            p[size_t(i)] = pitch[from + i] - incAngle;
        DRDataProcessor::TiltCorrection(p.data(), roll + from, x.data(), y.data(), z.data(), count, 0);
        for (int i = 0; i < count; ++i)
            headings[from + i] =
                std::atan2(y[size_t(i)], -x[size_t(i)]) * 180.0 / MathConstants::kPi + double(decAngle);
    }
    qDebug() << "Finished double * GetHeadingsOrientationCorrected(DataSet *dataSet, int * compIndexes, int "
                "pitchIndex, int rollIndex, int decAngle, int incAngle)";
    return headings;
}

// NaN is the answer for any bad argument. Only the first two indexes are read, and neither tilt
// nor declination enters.
double HeadingProcessor::GetRowHeading(DataSet* dataSet, int row, const int* compIndexes)
{
    if (!dataSet || !compIndexes || row < 0)
        return std::nan("");
    for (int axis = 0; axis < 2; ++axis) {
        const int attribute = compIndexes[axis];
        if (attribute < 0 || attribute >= dataSet->GetAttributeCount() || row >= dataSet->GetColumnLength(attribute))
            return std::nan("");
    }
    const double x = dataSet->GetColumnData(compIndexes[0])[row];
    const double y = dataSet->GetColumnData(compIndexes[1])[row];
    return RadiansToDegrees(std::atan2(y, -x));
}

double HeadingProcessor::RadiansToDegrees(double radians)
{
    return radians * 180.0 / MathConstants::kPi;
}

// Row vector times a matrix stored row by row. out must not be v, which is still read after out[0]
// is written.
void HeadingProcessor::MultiplyVectorMatrix(const double v[3], const double m[9], double out[3])
{
    for (int j = 0; j < 3; ++j)
        out[j] = v[0] * m[j] + v[1] * m[3 + j] + v[2] * m[6 + j];
}

void HeadingProcessor::CopyVector(const double from[3], double to[3])
{
    std::copy(from, from + 3, to);
}

void HeadingProcessor::CopyMatrix(const double from[9], double to[9])
{
    std::copy(from, from + 9, to);
}

void HeadingProcessor::SetUnitX(double v[3])
{
    v[0] = 1.0;
    v[1] = 0.0;
    v[2] = 0.0;
}

void HeadingProcessor::SetIdentity(double m[9])
{
    // Indexes 0, 4 and 8 are the diagonal.
    for (int i = 0; i < 9; ++i)
        m[i] = (i % 4 == 0) ? 1.0 : 0.0;
}

double LatLongPosition::GetLatitudeRadians() const
{
    return m_Latitude * MathConstants::kPi / 180.0;
}

double LatLongPosition::GetLongitudeRadians() const
{
    return m_Longitude * MathConstants::kPi / 180.0;
}
