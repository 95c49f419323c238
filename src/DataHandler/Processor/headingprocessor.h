#ifndef HEADINGPROCESSOR_H
#define HEADINGPROCESSOR_H

class DataSet;

// Compass heading of every row after the tag's tilt has been taken out.
class HeadingProcessor
{
public:
    // compIndexes: the compass X, Y and Z attributes. Each row's compass
    // vector is levelled by its pitch and roll (degrees) the way the
    // dead-reckoning engine levels it (DRDataProcessor::TiltCorrection, mode
    // 0), with the inclination angle taken off the pitch; the heading is
    // atan2(y', -x') in degrees plus the declination angle. A new array of
    // one value per row that the caller frees with delete[]; null for a
    // missing data set, an attribute outside the data set or a column that
    // is shorter than the rows.
    static double* GetHeadingsOrientationCorrected(DataSet* dataSet, int* compIndexes, int pitchIndex, int rollIndex,
                                                   int decAngle, int incAngle);

    // Compass heading of one row, atan2(Y, -X) in degrees, from the
    // attributes compIndexes[0] (X), [1] (Y) and [2] (Z, not used). NaN for
    // a missing data set, an attribute outside it or a row outside a column.
    static double GetRowHeading(DataSet* dataSet, int row, const int* compIndexes);
    static double RadiansToDegrees(double radians);

    // Three-element vectors and 3-by-3 matrices stored row by row.
    // out = v M, that is out[j] = sum over i of v[i] * m[3 i + j]; out may
    // not be v.
    static void MultiplyVectorMatrix(const double v[3], const double m[9], double out[3]);
    static void CopyVector(const double from[3], double to[3]);
    static void CopyMatrix(const double from[9], double to[9]);
    static void SetUnitX(double v[3]);
    static void SetIdentity(double m[9]);
};

// A position of two values in degrees (latitude first, longitude second).
class LatLongPosition
{
public:
    LatLongPosition(double latitude, double longitude)
        : m_Latitude(latitude)
        , m_Longitude(longitude)
    {
    }

    double GetLatitude() const { return m_Latitude; }
    double GetLatitudeRadians() const;
    double GetLongitude() const { return m_Longitude; }
    double GetLongitudeRadians() const;

private:
    double m_Latitude;
    double m_Longitude;
};

#endif // HEADINGPROCESSOR_H
